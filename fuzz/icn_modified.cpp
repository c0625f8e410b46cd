// Sheets of any shape through the corrections and derived sheets. The first input
// byte picks a mended or built sheet; the rest is the ICN entry stored under the
// name of that sheet and of every sheet it takes pieces from. Whatever the sprite
// counts and sizes, every rule must stay inside the sheets and sprites it reads.
#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

#include "agg.h"
#include "agg_image.h"
#include "fuzz_target.h"
#include "icn.h"
#include "icn_modified.h"
#include "kit_agg.h"
#include "kit_files.h"
#include "kit_icn.h"
#include "kit_icn_modified.h"

namespace fuzz_icn_modified {
    namespace {
        struct Rule
        {
            int icnId;
            // The sheets the rule reads besides its own (up to two).
            int firstSource;
            int secondSource;
        };

        constexpr Rule rules[] = {
            { ICN::CAVALRYR, 0, 0 },
            { ICN::CSPANBTE, 0, 0 },
            { ICN::CSTLCAPK, 0, 0 },
            { ICN::CSTLCAPW, 0, 0 },
            { ICN::CSTLSORC, 0, 0 },
            { ICN::CSTLWZRD, 0, 0 },
            { ICN::ESCROLL, 0, 0 },
            { ICN::FONT, 0, 0 },
            { ICN::HEROES, 0, 0 },
            { ICN::HSBTNS, 0, 0 },
            { ICN::HSICONS, 0, 0 },
            { ICN::LOCATORS, 0, 0 },
            { ICN::MONH0028, ICN::PHOENIX, 0 },
            { ICN::MONS32, 0, 0 },
            { ICN::NGEXTRA, 0, 0 },
            { ICN::PHOENIX, 0, 0 },
            { ICN::PORT0090, 0, 0 },
            { ICN::RECRUIT, 0, 0 },
            { ICN::SMALFONT, 0, 0 },
            { ICN::SPELLS, 0, 0 },
            { ICN::SURRENDR, 0, 0 },
            { ICN::TOWNBKG2, 0, 0 },
            { ICN::TOWNBKG3, 0, 0 },
            { ICN::TRADPOSE, ICN::SYSTEME, 0 },
            { ICN::TROLLMSL, 0, 0 },
            { ICN::TWNWCAPT, 0, 0 },
            { ICN::TWNWUP_5, 0, 0 },
            { ICN::TWNWWEL2, 0, 0 },
            { 873, ICN::ROUTE, 0 },
            { 874, ICN::FONT, 0 },
            { 875, ICN::SMALFONT, 0 },
            { 884, ICN::LOCATORS, 0 },
            { 887, ICN::TROLLMSL, 0 },
            { 888, ICN::LISTBOX, 0 },
            { 889, ICN::RECRUIT, 0 },
            { 890, ICN::RECRUIT, 0 },
            { 901, ICN::FONT, 0 },
            { 902, ICN::SWAPWIN, 0 },
            { 903, ICN::SWAPWIN, 0 },
            { 908, ICN::TWNKWEL2, 0 },
            { 910, ICN::TWNNCAPT, ICN::TWNNCSTL },
            { 911, ICN::TWNNCAPT, 0 },
            { 912, ICN::ARTFX, 0 },
        };
        constexpr size_t ruleCount = sizeof( rules ) / sizeof( rules[0] );

        // One archive file per fuzzing process, removed when it ends.
        class ArchiveFile
        {
        public:
            ArchiveFile() : _path( "/tmp/norvane-fuzz-icn-modified-" + std::to_string( getpid() ) + ".agg" ) {}
            ArchiveFile( const ArchiveFile & ) = delete;
            ArchiveFile & operator=( const ArchiveFile & ) = delete;
            ~ArchiveFile() { unlink( _path.c_str() ); }

            const std::string & path() const { return _path; }

        private:
            std::string _path;
        };

        std::vector<uint8_t> input( const uint8_t rule, const std::vector<uint8_t> & sheet )
        {
            // Copied into place: GCC 12 at -O3 warns, wrongly, of an append to a vector this small.
            std::vector<uint8_t> bytes( 1 + sheet.size() );
            bytes[0] = rule;
            std::copy( sheet.begin(), sheet.end(), bytes.begin() + 1 );
            return bytes;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        std::vector<norvane::Sprite> castle( 29, kit::samplePicture( 135, 57, 1 ) );
        std::vector<norvane::Sprite> monsters( 64, kit::samplePicture( 19, 37, 2, -2, -30 ) );
        std::vector<norvane::Sprite> letters( 162, kit::samplePicture( 12, 11, 3 ) );
        return {
            input( 5, kit::icnSheetOf( castle ) ),
            input( 13, kit::icnSheetOf( monsters ) ),
            input( 18, kit::icnSheetOf( letters ) ),
            input( 9, kit::icnSheetOf( { kit::samplePicture( 40, 130, 4 ), kit::samplePicture( 40, 130, 5 ),
                                         kit::samplePicture( 27, 120, 6 ), kit::samplePicture( 27, 120, 7 ) } ) ),
            input( 38, kit::icnSheetOf( { kit::samplePicture( 400, 420, 8 ) } ) ),
            input( 40, kit::icnSheetOf( { kit::samplePicture( 420, 140, 9 ) } ) ),
            input( 19, kit::icnSheet( kit::icnSmallSprites() ) ),
        };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        static const ArchiveFile archive;
        if ( size < 1 ) {
            return 0;
        }

        const Rule & rule = rules[data[0] % ruleCount];
        const std::vector<uint8_t> sheet( data + 1, data + size );
        std::vector<kit::AggEntry> entries = { { "KB.PAL", std::vector<uint8_t>( 768 ) } };
        for ( const int id : { rule.icnId, rule.firstSource, rule.secondSource } ) {
            if ( id > 0 && id <= ICN::ZOMBIE ) {
                entries.push_back( { ICN::GetString( id ), sheet } );
            }
        }
        if ( !kit::writeAgg( archive.path(), entries ) || !AGG::valdrath_agg.open( archive.path() ) ) {
            return 0;
        }

        kit::emptySpriteStore();
        norvane::AGG::LoadModifiedICN( rule.icnId );
        return 0;
    }
} // namespace fuzz_icn_modified
