// "norvane.hgs" as any bytes: the input is the file itself when its first byte is odd,
// else the body of a well-formed compressed block, so that the rows' reader sees most of
// the inputs. A table that was read is drawn, takes a registry and is saved: after the
// registry it holds at most ten rows, and the saved file reads back to the same rows.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_screen_stage.h"
#include "fuzz_target.h"
#include "game_highscores.h"
#include "kit_block.h"
#include "kit_highscore_sheets.h"
#include "kit_highscores.h"
#include "system.h"
#include "tools.h"

namespace fuzz_highscores {
    namespace {
        std::string scoresFile()
        {
            return System::ConcatePath( System::GetConfigDirectory( "norvane" ), "fuzz.hgs" );
        }

        bool sameRows( const std::vector<hgs_t> & first, const std::vector<hgs_t> & second )
        {
            if ( first.size() != second.size() ) {
                return false;
            }
            for ( size_t i = 0; i < first.size(); ++i ) {
                if ( !( first[i] == second[i] ) || first[i].rating != second[i].rating || first[i].time != second[i].time ) {
                    return false;
                }
            }
            return true;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        kit::HighScoreFile rows;
        rows.rows = { { "Ann", "Vale", 5, 70, 150 }, { "Bo", "Hill", 6, 80, 500 }, { "", "", 0, 0, 0 } };
        kit::HighScoreFile many;
        for ( uint32_t i = 0; i < 12; ++i ) {
            many.rows.push_back( { "P", std::to_string( i ), i, i, i * 40 } );
        }
        kit::HighScoreFile huge = rows;
        huge.count = 0xFFFFFFF0U;
        const auto asBody = []( const kit::HighScoreFile & file ) {
            std::vector<uint8_t> input{ 0 };
            const std::vector<uint8_t> body = kit::highScoreBody( file );
            input.insert( input.end(), body.begin(), body.end() );
            return input;
        };
        const std::vector<uint8_t> block = kit::blockBytes( kit::highScoreBody( rows ) );
        std::vector<uint8_t> wholeFile;
        wholeFile.reserve( 1 + block.size() );
        wholeFile.push_back( 1 );
        wholeFile.insert( wholeFile.end(), block.begin(), block.end() );
        // Whole files damaged as they are met: cut in the block's header and in its data, a raw size of 0, a flipped
        // compressed byte.
        std::vector<uint8_t> cutHeader( wholeFile.begin(), wholeFile.begin() + 7 );
        std::vector<uint8_t> cutData( wholeFile.begin(), wholeFile.end() - 3 );
        std::vector<uint8_t> rawSizeZero = wholeFile;
        for ( size_t i = 1; i < 5; ++i ) {
            rawSizeZero.at( i ) = 0;
        }
        std::vector<uint8_t> flipped = wholeFile;
        flipped[wholeFile.size() / 2 + 6] ^= 0x10;
        return { asBody( rows ), asBody( many ), asBody( huge ), wholeFile, cutHeader, cutData, rawSizeZero, flipped };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size == 0 ) {
            return 0;
        }
        if ( !fuzz::prepareScreenStage( kit::datasetHighScoreEntries ) ) {
            std::abort();
        }
        const std::vector<uint8_t> rest( data + 1, data + size );
        const std::vector<uint8_t> file = ( data[0] & 1 ) != 0 ? rest : kit::blockBytes( rest );
        if ( !SaveMemToFile( file, scoresFile() ) ) {
            std::abort();
        }

        HGSData table;
        if ( table.Load( scoresFile() ) ) {
            table.RedrawList( 0, 0 );
            table.ScoreRegistry( "Fuzz", "Land", 1, 77 );
            if ( table.entries().size() > HGSData::rowCount ) {
                std::abort();
            }
            table.RedrawList( 3, 5 );
            if ( !table.Save( scoresFile() ) ) {
                std::abort();
            }
            HGSData again;
            if ( !again.Load( scoresFile() ) || !sameRows( again.entries(), table.entries() ) ) {
                std::abort();
            }
        }
        else if ( !table.entries().empty() ) {
            std::abort();
        }
        fuzz::endScreenStageAtExit();
        return 0;
    }
} // namespace fuzz_highscores
