/*
 * Draws stand-alone test versions of the interface's sheets (message frames, window textures,
 * system buttons and cursors) out of plain rectangles, and packs them as named archive entries.
 * datasetWidgetEntries calls each of the dataset functions, twice where a sheet has a good and an
 * evil look; the skin changes colours only, so both looks share sizes and frame order. Later fills
 * cover earlier ones, so the order of drawing matters throughout. The two constant skins are the
 * only shared data.
 */
#include "kit_widget_sheets.h"

#include <string>

#include "icn.h"
#include "kit_font.h"
#include "kit_icn.h"

namespace {
    using norvane::Sprite;

    // The colours that make up one look. On a released button ornament is the light edge and edge
    // the dark one; a pressed button swaps the two and takes stripe for its face.
    struct Skin
    {
        uint8_t face;
        uint8_t edge;
        uint8_t ornament;
        uint8_t stripe;
    };

    constexpr Skin goodSkin{ 176, 40, 188, 112 };
    constexpr Skin evilSkin{ 98, 12, 31, 100 };

    const Skin & skinOf( const bool evil )
    {
        return evil ? evilSkin : goodSkin;
    }

    Sprite filled( const int32_t width, const int32_t height, const uint8_t colour, const int32_t x = 0, const int32_t y = 0 )
    {
        Sprite sprite( width, height, x, y );
        sprite.fill( colour );
        return sprite;
    }

    void fillArea( Sprite & sprite, const int32_t x, const int32_t y, const int32_t width, const int32_t height, const uint8_t colour )
    {
        norvane::Fill( sprite, x, y, width, height, colour );
    }

    // One side of the message frame: parchment with the edge and an ornament line along the outer side, and along the
    // top or the bottom for the end pieces. `rightSide` mirrors the outer side.
    Sprite framePiece( const Skin & skin, const int32_t height, const bool rightSide, const bool top, const bool bottom,
                       const int32_t firstRow )
    {
        constexpr int32_t width = 140;
        Sprite sprite = filled( width, height, skin.face );
        const int32_t edgeX = rightSide ? width - 6 : 0;
        const int32_t ornamentX = rightSide ? width - 10 : 8;
        fillArea( sprite, edgeX, 0, 6, height, skin.edge );
        fillArea( sprite, ornamentX, 0, 2, height, skin.ornament );
        // Faint stripes every seven rows show where the middle strips repeat.
        for ( int32_t row = firstRow + 3; row < height; row += 7 ) {
            // The stripe is 128 pixels long and stops two pixels short of the ornament line on
            // either side. A middle piece (firstRow 10, height 50) gets stripes at rows 13, 20,
            // 27, 34, 41 and 48.
            fillArea( sprite, rightSide ? 0 : 12, row, width - 12, 1, skin.stripe );
        }
        if ( top ) {
            fillArea( sprite, 0, 0, width, 6, skin.edge );
            fillArea( sprite, 0, 8, width, 2, skin.ornament );
        }
        if ( bottom ) {
            fillArea( sprite, 0, height - 6, width, 6, skin.edge );
            fillArea( sprite, 0, height - 10, width, 2, skin.ornament );
        }
        if ( firstRow > 0 ) {
            // Painted last, so that the marker also covers the edge and ornament columns in these
            // rows. If they are ever copied to a window, the marker colour shows it.
            fillArea( sprite, 0, 0, width, firstRow, kit::widgetMarkerColour );
        }
        return sprite;
    }

    // Measures the caption first so that it can be centred, then draws it letter by letter. The
    // shift moves it both right and down: a caption 40 pixels wide on a 96-pixel button starts at
    // column 28, or 29 with a shift of 1.
    void drawCaption( Sprite & sprite, const std::string & caption, const int32_t shift )
    {
        int32_t width = 0;
        for ( const char c : caption ) {
            // Letters are counted from the space character, so 'O' (79) is letter 47. A caption
            // must not hold characters below 32, for which the unsigned number would wrap round.
            width += kit::fontLetter( static_cast<uint32_t>( c - 32 ), false ).width();
        }
        int32_t x = ( sprite.width() - width ) / 2 + shift;
        const int32_t baseline = 5 + shift;
        for ( const char c : caption ) {
            const Sprite letter = kit::fontLetter( static_cast<uint32_t>( c - 32 ), false );
            norvane::Blit( letter, sprite, x + letter.x(), baseline + letter.y() );
            // Advances by the width alone, as the measuring loop did; the letter's own offset
            // moves only its drawing.
            x += letter.width();
        }
    }

    // A bevelled button: light top-left edges when released, dark when pressed, the caption one pixel down and right
    // when pressed.
    Sprite systemButton( const Skin & skin, const std::string & caption, const bool pressed )
    {
        constexpr int32_t width = 96;
        constexpr int32_t height = 25;
        Sprite sprite = filled( width, height, pressed ? skin.stripe : skin.face );
        const uint8_t light = pressed ? skin.edge : skin.ornament;
        const uint8_t dark = pressed ? skin.ornament : skin.edge;
        fillArea( sprite, 0, 0, width, 2, light );
        fillArea( sprite, 0, 0, 2, height, light );
        // The dark edges come after the light ones and so take the corners they share, top right
        // and bottom left.
        fillArea( sprite, 0, height - 2, width, 2, dark );
        fillArea( sprite, width - 2, 0, 2, height, dark );
        drawCaption( sprite, caption, pressed ? 1 : 0 );
        return sprite;
    }

    // A hollow box with a cross, its shadow on the transform layer below and to the left.
    Sprite cursorShape( const int32_t width, const int32_t height, const uint8_t colour, const int32_t x = 0, const int32_t y = 0 )
    {
        Sprite sprite( width, height, x, y );
        sprite.reset();
        // The box fills all but the last column and the bottom row, which are kept for the shadow.
        // In a 14 x 14 sprite it covers 0 to 12 both ways, with the cross at row 6 and column 6.
        fillArea( sprite, 0, 0, width - 1, 1, colour );
        fillArea( sprite, 0, height - 2, width - 1, 1, colour );
        fillArea( sprite, 0, 0, 1, height - 1, colour );
        fillArea( sprite, width - 2, 0, 1, height - 1, colour );
        fillArea( sprite, 0, ( height - 1 ) / 2, width - 1, 1, colour );
        fillArea( sprite, ( width - 1 ) / 2, 0, 1, height - 1, colour );
        // Both strips start one pixel in, so the shadow looks shifted diagonally from the box.
        norvane::FillTransform( sprite, 1, height - 1, width - 1, 1, 2 );
        norvane::FillTransform( sprite, width - 1, 1, 1, height - 1, 2 );
        return sprite;
    }

    // The plain pointer: an arrow whose tip is the top-left pixel.
    Sprite arrowPointer()
    {
        constexpr int32_t width = 13;
        constexpr int32_t height = 20;
        Sprite sprite( width, height );
        sprite.reset();
        for ( int32_t row = 0; row < 14; ++row ) {
            // The head widens by two pixels every three rows, from 1 at row 0 to 9 at row 13. Rows
            // shorter than three pixels have no room for the inner colour and stay all outline.
            const int32_t length = row * 2 / 3 + 1;
            fillArea( sprite, 0, row, length, 1, 40 );
            if ( length > 2 ) {
                fillArea( sprite, 1, row, length - 2, 1, 226 );
            }
        }
        // The stem.
        for ( int32_t row = 14; row < height; ++row ) {
            // The stem moves one pixel right every two rows, from columns 4 to 7 at row 14 to
            // columns 6 to 9 at row 19.
            fillArea( sprite, 4 + ( row - 14 ) / 2, row, 4, 1, 40 );
            fillArea( sprite, 5 + ( row - 14 ) / 2, row, 2, 1, 226 );
        }
        return sprite;
    }

    // Makes frames that tests can tell apart: widths cycle through 14, 18, 22 and 26, heights
    // through 14, 18 and 22, so a size returns after 12 frames, while the colour rises by one each
    // frame. The seed shifts both cycles, so sheets start at different sizes. firstColour + count
    // - 1 must stay within 255 or the colours wrap.
    std::vector<Sprite> cursorSheet( const uint32_t count, const uint8_t firstColour, const uint32_t seed )
    {
        std::vector<Sprite> sprites;
        for ( uint32_t i = 0; i < count; ++i ) {
            const auto width = static_cast<int32_t>( 14 + ( ( i + seed ) % 4 ) * 4 );
            const auto height = static_cast<int32_t>( 14 + ( ( i + seed ) % 3 ) * 4 );
            sprites.push_back( cursorShape( width, height, static_cast<uint8_t>( firstColour + i ) ) );
        }
        return sprites;
    }
} // namespace

namespace kit {
    std::vector<Sprite> datasetMessageFrame( const bool evil )
    {
        const Skin & skin = skinOf( evil );
        // Frames 0 to 2 are the right side's top, middle and bottom, and 4 to 6 the left side's.
        // Frame 3 is marker colour only and keeps the left pieces at their numbers. The middle
        // pieces have 40 usable rows below 10 marked ones.
        return { framePiece( skin, 60, true, true, false, 0 ),  framePiece( skin, 50, true, false, false, 10 ),
                 framePiece( skin, 60, true, false, true, 0 ),  filled( 146, 10, widgetMarkerColour ),
                 framePiece( skin, 60, false, true, false, 0 ), framePiece( skin, 50, false, false, false, 10 ),
                 framePiece( skin, 60, false, false, true, 0 ) };
    }

    Sprite datasetWindowTexture( const bool evil )
    {
        const Skin & skin = skinOf( evil );
        constexpr int32_t size = 176;
        constexpr int32_t unused = 16;
        constexpr int32_t used = size - unused;

        // The left 16 columns and the bottom 16 rows keep the marker colour; the picture itself is
        // the 160 x 160 area at the top right.
        Sprite texture = filled( size, size, widgetMarkerColour );
        // A stone pattern of 8 x 8 tiles.
        for ( int32_t y = 0; y < used; y += 8 ) {
            for ( int32_t x = unused; x < size; x += 8 ) {
                fillArea( texture, x, y, 8, 8, ( ( x + y ) / 8 ) % 2 == 0 ? skin.face : skin.stripe );
            }
        }
        // The border: an outer edge, a band of ornament and an inner edge, 16 pixels in all.
        const auto ring = [&texture]( const int32_t inset, const int32_t thickness, const uint8_t colour ) {
            fillArea( texture, unused + inset, inset, used - 2 * inset, thickness, colour );
            fillArea( texture, unused + inset, used - inset - thickness, used - 2 * inset, thickness, colour );
            fillArea( texture, unused + inset, inset, thickness, used - 2 * inset, colour );
            fillArea( texture, size - inset - thickness, inset, thickness, used - 2 * inset, colour );
        };
        // The rings lie at insets 0 to 2, 3 to 12 and 13 to 15 without overlapping. They cover the
        // outer tiles and leave 128 x 128 pixels of pattern.
        ring( 0, 3, skin.edge );
        ring( 3, 10, skin.ornament );
        ring( 13, 3, skin.edge );
        return texture;
    }

    std::vector<Sprite> datasetSystemButtons( const bool evil )
    {
        const Skin & skin = skinOf( evil );
        std::vector<Sprite> sprites{ systemButton( skin, "", false ) };
        for ( const char * caption : { "OKAY", "CANCEL", "YES", "NO" } ) {
            // Each caption takes two frames, released then pressed: OKAY is 1 and 2, NO is 7 and
            // 8. The blank button at 0 makes released frames odd.
            sprites.push_back( systemButton( skin, caption, false ) );
            sprites.push_back( systemButton( skin, caption, true ) );
        }
        // Blank buttons fill frames 9 to 12.
        while ( sprites.size() < 13 ) {
            sprites.push_back( systemButton( skin, "", false ) );
        }
        return sprites;
    }

    std::vector<Sprite> datasetAdventureCursors()
    {
        std::vector<Sprite> sprites = cursorSheet( 41, 120, 0 );
        sprites[0] = arrowPointer();
        // Keeps the colour cursorSheet gave this frame (120 + 38) but replaces its 22 x 22 size
        // and adds an offset, which cursorSheet never sets.
        sprites[38] = cursorShape( 24, 16, 158, 2, -4 );
        return sprites;
    }

    std::vector<Sprite> datasetBattleCursors()
    {
        return cursorSheet( 16, 200, 1 );
    }

    std::vector<Sprite> datasetSpellCursors()
    {
        // A frame for every spell cursor of the battle: frames up to 38.
        return cursorSheet( 39, 60, 2 );
    }

    std::vector<AggEntry> datasetWidgetEntries()
    {
        const auto entry = []( const int icnId, const std::vector<Sprite> & sprites ) {
            return AggEntry{ ICN::GetString( icnId ), icnSheetOf( sprites ) };
        };
        // In each pair the good look comes first, and the flag must match the sheet it is stored
        // under; the cursor sheets have one look for both.
        return { entry( ICN::BUYBUILD, datasetMessageFrame( false ) ),
                 entry( ICN::BUYBUILE, datasetMessageFrame( true ) ),
                 entry( ICN::SURDRBKG, { datasetWindowTexture( false ) } ),
                 entry( ICN::SURDRBKE, { datasetWindowTexture( true ) } ),
                 entry( ICN::SYSTEM, datasetSystemButtons( false ) ),
                 entry( ICN::SYSTEME, datasetSystemButtons( true ) ),
                 entry( ICN::ADVMCO, datasetAdventureCursors() ),
                 entry( ICN::CMSECO, datasetBattleCursors() ),
                 entry( ICN::SPELCO, datasetSpellCursors() ) };
    }
} // namespace kit
