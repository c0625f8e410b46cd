/*
 * Makes the archive entries a credits screen draws from. Coded sprites are gathered into sheets,
 * and the sheets are laid over the dialogs' entries by name, together with recoloured fonts and
 * creature sheets picked from the map sheets. The merging goes in layers, where a later layer
 * replaces an earlier entry of the same name, so the order of the layers decides which picture is
 * seen.
 */
#include "kit_credits_sheets.h"

#include <cstring>
#include <string>
#include <utility>

#include "icn.h"
#include "image.h"
#include "kit_bar_sheets.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_icn.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"

namespace {
    // Each pixel's colour follows from the sheet, the frame and its own place, so a pixel seen on
    // the screen can be checked against the same function.
    norvane::Sprite creditsCodedSprite( const int sheet, const uint32_t frame, const int32_t width, const int32_t height, const int32_t x,
                                        const int32_t y )
    {
        norvane::Sprite sprite( width, height, x, y );
        for ( int32_t row = 0; row < height; ++row ) {
            for ( int32_t column = 0; column < width; ++column ) {
                sprite.image()[row * width + column] = kit::mapSheetColour( sheet, frame, column, row );
            }
        }
        // With transform 0 everywhere, each pixel shows its own colour and the frame is a solid
        // rectangle. The letters further down use the same value to tell which pixels to recolour.
        std::memset( sprite.transform(), 0, static_cast<size_t>( width ) * static_cast<size_t>( height ) );
        return sprite;
    }

    // All frames of a sheet share one size and offset; only the frame number in the colours tells
    // them apart.
    kit::AggEntry creditsSheet( const int sheet, const uint32_t count, const int32_t width, const int32_t height, const int32_t x,
                                const int32_t y )
    {
        std::vector<norvane::Sprite> sprites;
        for ( uint32_t frame = 0; frame < count; ++frame ) {
            sprites.push_back( creditsCodedSprite( sheet, frame, width, height, x, y ) );
        }
        return { ICN::GetString( sheet ), kit::icnSheetOf( sprites ) };
    }
} // namespace

namespace kit {
    std::vector<AggEntry> datasetCreditsEntries()
    {
        std::vector<AggEntry> entries;
        for ( const int backdrop : { ICN::CBKGLAVA, ICN::CBKGSWMP, ICN::CBKGWATR } ) {
            entries.push_back( creditsSheet( backdrop, 1, 640, creditsBackdropHeight, 0, 0 ) );
        }
        // The creatures' offsets are minus half the width and minus the height, here -40 and -60
        // for 80 x 60, which puts the origin at the middle of the bottom edge.
        entries.push_back( creditsSheet( ICN::DRAGBLAK, 6, 80, 60, -40, -60 ) );
        entries.push_back( creditsSheet( ICN::PALADIN2, 24, 36, 56, -18, -56 ) );
        entries.push_back( creditsSheet( ICN::MAGE1, 25, 32, 52, -16, -52 ) );
        entries.push_back( creditsSheet( ICN::VAMPIRE2, 23, 40, 50, -20, -50 ) );
        entries.push_back( creditsSheet( ICN::MAGE2, 5, 34, 54, -17, -54 ) );
        entries.push_back( creditsSheet( ICN::TWNWUP_3, 1, 60, 40, 0, 0 ) );
        return entries;
    }

    std::vector<AggEntry> creditsScreenEntries()
    {
        std::vector<AggEntry> entries = datasetDialogEntries();
        for ( const int sheet : { ICN::CYCLOPS, ICN::HYDRA, ICN::GOBLIN, ICN::ARCH_MSL, ICN::CMBTCAPZ } ) {
            const std::string name = ICN::GetString( sheet );
            // Entries are matched by name. A sheet that is not among the map sheets adds nothing
            // and raises no error.
            for ( const AggEntry & entry : datasetMapSheetEntries() ) {
                if ( entry.name == name ) {
                    entries.push_back( entry );
                }
            }
        }
        entries.push_back( sheetEntry( ICN::MONS32, datasetSmallMonsterSheet() ) );

        // The data set's letters are drawn in a colour that the yellow fonts' recolouring turns into 0, so yellow texts
        // would vanish on the pages' black: the same letters in the text colours the recolouring keeps.
        std::vector<AggEntry> fonts;
        for ( const bool small : { false, true } ) {
            std::vector<norvane::Sprite> letters;
            for ( uint32_t i = 0; i < datasetFontLetters; ++i ) {
                norvane::Sprite letter = datasetLetter( i, small );
                for ( int32_t pixel = 0; pixel < letter.width() * letter.height(); ++pixel ) {
                    if ( letter.transform()[pixel] == 0 ) {
                        // Moves any colour into 10 to 36: colour 40 becomes 10 + 40 % 27 = 23.
                        // Pixels with another transform keep theirs.
                        letter.image()[pixel] = static_cast<uint8_t>( 10 + letter.image()[pixel] % 27 );
                    }
                }
                letters.push_back( std::move( letter ) );
            }
            fonts.push_back( { small ? "SMALFONT.ICN" : "FONT.ICN", icnSheetOf( letters ) } );
        }
        // The fonts replace the dialogs' fonts of the same names, and the credits' own sheets go
        // on last, so they win over both.
        return withEntries( withEntries( entries, fonts ), datasetCreditsEntries() );
    }

    // The base is taken by value, so the caller's list stays unchanged. Replaced entries keep
    // their place and new ones go to the end.
    std::vector<AggEntry> withEntries( std::vector<AggEntry> base, const std::vector<AggEntry> & extra )
    {
        for ( const AggEntry & entry : extra ) {
            bool replaced = false;
            for ( AggEntry & old : base ) {
                if ( old.name == entry.name ) {
                    old = entry;
                    // The search goes on after a match, so every entry of that name in the base is
                    // replaced. If the extra list repeats a name, its last entry stays.
                    replaced = true;
                }
            }
            if ( !replaced ) {
                base.push_back( entry );
            }
        }
        return base;
    }
} // namespace kit
