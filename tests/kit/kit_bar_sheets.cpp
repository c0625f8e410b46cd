/*
 * Draws the synthetic sheets from three basic shapes: a marked plate, a solid block and a hollow
 * frame. Each dataset function returns its sprites in index order, so a sprite's place in the
 * vector is its number in the sheet. datasetBarEntries turns the results into archive entries
 * under their ICN ids. Nothing is random or read from disk, so the pictures are the same on each
 * run.
 */
#include "kit_bar_sheets.h"

#include <algorithm>
#include <cstddef>

#include "icn.h"
#include "kit_hero_sheets.h"
#include "kit_icn_modified.h"

namespace {
    using norvane::Sprite;

    // A plate with dark edges, a face colour and a square mark whose place and colour follow the index.
    Sprite barPlate( const int32_t width, const int32_t height, const uint8_t face, const uint32_t index )
    {
        Sprite sprite( width, height );
        sprite.reset();
        // These two fills stop one pixel short of the corners, so the four corner pixels stay as
        // reset left them.
        norvane::Fill( sprite, 1, 0, width - 2, height, 32 );
        norvane::Fill( sprite, 0, 1, width, height - 2, 32 );
        norvane::Fill( sprite, 2, 2, width - 4, height - 4, face );

        // The mark is a quarter of the shorter side, but at least 3 pixels. On a 32 x 32 plate it
        // is 8 wide and steps through x 3, 9, 15, 21 while y goes 21, 15, 9, 3, from bottom left
        // to top right.
        const int32_t markSize = std::max( 3, std::min( width, height ) / 4 );
        const auto step = static_cast<int32_t>( index % 4 );
        // The place repeats after 4 indices, the colour after 50: indices 0 and 4 share a place
        // but have colours 70 and 114.
        norvane::Fill( sprite, 3 + ( width - 6 - markSize ) * step / 3, 3 + ( height - 6 - markSize ) * ( 3 - step ) / 3, markSize,
                       markSize, static_cast<uint8_t>( 70 + ( index * 11 ) % 50 ) );
        return sprite;
    }

    Sprite barSolid( const int32_t width, const int32_t height, const uint8_t colour )
    {
        Sprite sprite( width, height );
        sprite.fill( colour );
        return sprite;
    }

    Sprite hollowFrame( const int32_t width, const int32_t height, const uint8_t colour )
    {
        Sprite sprite( width, height );
        sprite.reset();
        norvane::Fill( sprite, 0, 0, width, 2, colour );
        norvane::Fill( sprite, 0, height - 2, width, 2, colour );
        norvane::Fill( sprite, 0, 0, 2, height, colour );
        norvane::Fill( sprite, width - 2, 0, 2, height, colour );
        return sprite;
    }
} // namespace

namespace kit {
    std::vector<Sprite> datasetStripSheet()
    {
        std::vector<Sprite> sprites{ barSolid( 8, 8, 59 ), hollowFrame( 82, 93, 214 ), barPlate( 82, 93, 24, 0 ), barSolid( 8, 8, 59 ) };
        for ( uint32_t race = 0; race < 7; ++race ) {
            sprites.push_back( barPlate( 82, 93, static_cast<uint8_t>( 160 + race * 9 ), race ) );
        }
        // The cell frame of the upgrade picture: a race background fits inside it 6 pixels in.
        sprites.push_back( barSolid( 8, 8, 59 ) );
        sprites.push_back( hollowFrame( 82 + 12, 93 + 12, 226 ) );
        return sprites;
    }

    std::vector<Sprite> datasetSmallMonsterSheet()
    {
        std::vector<Sprite> sprites;
        for ( uint32_t i = 0; i < 66; ++i ) {
            // 29 shares no factor with 7 or 5, so widths and heights each go through 29 values
            // before they repeat. Sprite 1 is 31 x 25 and sprite 5 is 30 x 45.
            Sprite sprite = barPlate( static_cast<int32_t>( 24 + ( i * 7 ) % 29 ), static_cast<int32_t>( 20 + ( i * 5 ) % 29 ),
                                      static_cast<uint8_t>( 100 + ( i * 3 ) % 90 ), i );
            sprite.setPosition( 1, -2 );
            sprites.push_back( sprite );
        }
        return sprites;
    }

    Sprite datasetMonsterPortrait( const uint32_t monsterIndex )
    {
        // The face colour follows the same formula as in the small sheet, so both pictures of a
        // monster match: index 10 gives 130 in each.
        Sprite portrait = barPlate( 70, 80, static_cast<uint8_t>( 100 + ( monsterIndex * 3 ) % 90 ), monsterIndex );
        portrait.setPosition( 6, 4 );
        return portrait;
    }

    std::vector<Sprite> datasetSmallArtifactSheet()
    {
        std::vector<Sprite> sprites;
        for ( uint32_t id = 0; id < 103; ++id ) {
            // Face colours repeat after 40 icons. Icons 0 and 40 share face 130 and the mark's
            // place, and differ in the mark's colour, 70 against 110.
            sprites.push_back( barPlate( 32, 32, static_cast<uint8_t>( 130 + id % 40 ), id ) );
        }
        return sprites;
    }

    std::vector<Sprite> datasetHeroIconSheet()
    {
        Sprite sheet = barSolid( 100, 80, 59 );
        norvane::Fill( sheet, 26, 21, 32, 32, 32 );
        // Inset by 2 pixels on each side, which leaves the first fill showing as the patch's
        // border.
        norvane::Fill( sheet, 28, 23, 28, 28, 90 );
        // The hero screen's icons follow the patch, as coded frames.
        return heroIconSheet( sheet );
    }

    std::vector<Sprite> datasetSmallSecondarySkillSheet()
    {
        std::vector<Sprite> sprites;
        for ( uint32_t i = 0; i < 14; ++i ) {
            sprites.push_back( barPlate( 30, 30, static_cast<uint8_t>( 140 + i * 3 ), i ) );
        }
        return sprites;
    }

    std::vector<Sprite> datasetSwapWindowSheet()
    {
        Sprite sheet = barSolid( 640, 480, 59 );
        for ( int32_t skill = 0; skill < 4; ++skill ) {
            const Sprite icon = barPlate( 32, 32, static_cast<uint8_t>( 200 + skill * 5 ), static_cast<uint32_t>( skill ) );
            // The step of 33 leaves one row of the window's colour between two icons.
            norvane::Copy( icon, 0, 0, sheet, 217, 52 + skill * 33, 32, 32 );
        }
        // The exchange arrows, cut from these four places (the second and the fourth pointing left): a bar with a
        // head on the side it points to.
        const int32_t arrowTops[] = { 270, 291, 363, 384 };
        for ( size_t i = 0; i < 4; ++i ) {
            const bool pointsLeft = i % 2 == 1;
            const int32_t top = arrowTops[i];
            norvane::Fill( sheet, 295 + 8, top + 8, 26, 4, 214 );
            // The head narrows to its tip, one column at a time.
            for ( int32_t column = 0; column < 8; ++column ) {
                // The tip lies at x 299 for a left arrow and at x 335 for a right one. The last
                // column, 16 pixels high from top + 2 to top + 17, overlaps the bar's end, so head
                // and bar join and stay inside the 20-pixel area.
                const int32_t x = pointsLeft ? 295 + 4 + column : 295 + 40 - column;
                norvane::Fill( sheet, x, top + 9 - column, 1, 2 + 2 * column, 214 );
            }
        }
        return { sheet };
    }

    std::vector<Sprite> datasetSpellBookSheet()
    {
        // The page darkens in bands towards the spine (its right edge), so that the mirrored left page shows.
        Sprite page = barSolid( 220, 270, 30 );
        for ( int32_t band = 0; band < 4; ++band ) {
            // The bands cover x 2 to 217 in shades 196, 190, 184 and 178, leaving a 2-pixel border
            // round the page.
            norvane::Fill( page, 2 + band * 54, 2, 54, 266, static_cast<uint8_t>( 196 - band * 6 ) );
        }
        return { page,
                 barSolid( 4, 4, 59 ),
                 barSolid( 4, 4, 59 ),
                 barPlate( 30, 20, 60, 0 ),
                 barPlate( 30, 18, 180, 1 ),
                 barPlate( 30, 22, 120, 2 ),
                 barPlate( 24, 36, 210, 3 ) };
    }

    std::vector<AggEntry> datasetBarEntries()
    {
        std::vector<AggEntry> entries{ sheetEntry( ICN::STRIP, datasetStripSheet() ),
                                       sheetEntry( ICN::MONS32, datasetSmallMonsterSheet() ),
                                       sheetEntry( ICN::ARTFX, datasetSmallArtifactSheet() ),
                                       sheetEntry( ICN::HSICONS, datasetHeroIconSheet() ),
                                       sheetEntry( ICN::MINISS, datasetSmallSecondarySkillSheet() ),
                                       sheetEntry( ICN::SWAPWIN, datasetSwapWindowSheet() ),
                                       sheetEntry( ICN::BOOK, datasetSpellBookSheet() ) };
        for ( uint32_t monster = 0; monster < 66; ++monster ) {
            // This relies on the 66 portrait sheets having consecutive ids that start at MONH0000.
            entries.push_back( sheetEntry( ICN::MONH0000 + static_cast<int>( monster ), { datasetMonsterPortrait( monster ) } ) );
        }
        return entries;
    }
} // namespace kit
