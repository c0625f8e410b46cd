#include "icn_generated.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "agg_image.h"
#include "icn.h"
#include "image.h"
#include "image_tool.h"
#include "math_base.h"

// The movement cursors of the adventure map, each followed by copies that show the number of days a route takes:
// 2 to 7, and 7 with a plus sign for eight or more. The cursor theme picks entry 8 x group + (days - 1).

namespace {
    using norvane::Image;
    using norvane::Sprite;

    constexpr int movementCursorSheet = 904;

    constexpr uint8_t digitColour = 115;
    constexpr uint8_t digitOutlineColour = 35;

    struct GlyphPixel
    {
        int8_t x;
        int8_t y;
    };

    struct Glyph
    {
        int32_t width;
        int32_t height;
        const GlyphPixel * pixels;
        size_t count;
    };

    constexpr GlyphPixel glyphTwo[] = {
        { 2, 1 }, { 3, 1 }, { 1, 2 }, { 4, 2 }, { 3, 3 }, { 2, 4 }, { 1, 5 }, { 2, 5 }, { 3, 5 }, { 4, 5 }
    };
    constexpr GlyphPixel glyphThree[] = { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 1, 3 }, { 2, 3 },
                                          { 3, 3 }, { 4, 4 }, { 1, 5 }, { 2, 5 }, { 3, 5 } };
    constexpr GlyphPixel glyphFour[] = {
        { 1, 1 }, { 3, 1 }, { 1, 2 }, { 3, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 }, { 4, 3 }, { 3, 4 }, { 3, 5 }
    };
    constexpr GlyphPixel glyphFive[] = { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 1, 2 }, { 1, 3 },
                                         { 2, 3 }, { 3, 3 }, { 4, 4 }, { 1, 5 }, { 2, 5 }, { 3, 5 } };
    constexpr GlyphPixel glyphSix[] = {
        { 2, 1 }, { 3, 1 }, { 1, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 }, { 1, 4 }, { 4, 4 }, { 2, 5 }, { 3, 5 }
    };
    constexpr GlyphPixel glyphSeven[] = { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 4, 2 }, { 3, 3 }, { 2, 4 }, { 2, 5 } };
    constexpr GlyphPixel glyphPlus[] = { { 2, 1 }, { 1, 2 }, { 2, 2 }, { 3, 2 }, { 2, 3 } };

    template <size_t count>
    constexpr Glyph glyph( const int32_t width, const int32_t height, const GlyphPixel ( &pixels )[count] )
    {
        return { width, height, pixels, count };
    }

    // The digits 2 to 7, in the order of the days they stand for.
    constexpr std::array<Glyph, 6> digitGlyphs = { glyph( 6, 7, glyphTwo ),  glyph( 6, 7, glyphThree ), glyph( 6, 7, glyphFour ),
                                                   glyph( 6, 7, glyphFive ), glyph( 6, 7, glyphSix ),   glyph( 6, 7, glyphSeven ) };
    constexpr Glyph plusGlyph = glyph( 5, 5, glyphPlus );

    // A glyph in the digit colour with an outline that keeps it readable on any ground.
    Image numberPicture( const Glyph & shape )
    {
        Image picture( shape.width, shape.height );
        picture.reset();
        for ( size_t i = 0; i < shape.count; ++i ) {
            norvane::SetPixel( picture, shape.pixels[i].x, shape.pixels[i].y, digitColour );
        }
        const Sprite contour = norvane::CreateContour( picture, digitOutlineColour );
        norvane::Blit( contour, picture );
        return picture;
    }

    // 2, 3, 4, 5, 6, 7 and 7+; the plus sign overlaps the seven's last column.
    std::vector<Image> numberPictures()
    {
        std::vector<Image> pictures;
        pictures.reserve( digitGlyphs.size() + 1 );
        for ( const Glyph & digit : digitGlyphs ) {
            pictures.push_back( numberPicture( digit ) );
        }

        const Image & seven = pictures.back();
        const Image plus = numberPicture( plusGlyph );
        Image sevenPlus( seven.width() + plus.width() - 1, seven.height() );
        sevenPlus.reset();
        norvane::Copy( seven, 0, 0, sevenPlus, 0, 0, seven.width(), seven.height() );
        norvane::Blit( plus, 0, 0, sevenPlus, seven.width() - 1, sevenPlus.height() - plus.height() - 1, plus.width(), plus.height() );
        pictures.push_back( std::move( sevenPlus ) );
        return pictures;
    }

    // Appends the cursor itself, then the cursor with each number picture to its right. The offset moves a picture
    // from the cursor's right edge and its bottom edge; the combined sprites keep the cursor's hot spot in place,
    // since their offset is the room the picture added to the right and below.
    void populateCursorIcons( std::vector<Sprite> & icons, const Sprite & cursor, const std::vector<Image> & numbers,
                              const norvane::PointBase2D<int> & offset )
    {
        icons.push_back( cursor );

        const int32_t cursorWidth = cursor.width();
        const int32_t cursorHeight = cursor.height();
        for ( const Image & number : numbers ) {
            Image combined( number.width() + cursorWidth + offset.x, cursorHeight + std::max( offset.y, 0 ) );
            combined.reset();
            norvane::Copy( cursor, 0, 0, combined, 0, 0, cursorWidth, cursorHeight );
            norvane::Blit( number, 0, 0, combined, offset.x + cursorWidth, combined.height() + std::min( offset.y, 0 ) - number.height(),
                           number.width(), number.height() );

            Sprite & icon = icons.emplace_back( combined, 0, 0 );
            icon.setPosition( icon.width() - cursorWidth, icon.height() - cursorHeight );
        }
    }

    struct CursorGroup
    {
        uint32_t cursorIndex;
        norvane::PointBase2D<int> numberOffset;
    };

    // Movement cursors of the adventure map sheet, in the order of the cursor theme's groups.
    constexpr std::array<CursorGroup, 7> cursorGroups = { {
        { 4, { -2, 1 } },
        { 5, { 1, 1 } },
        { 6, { 0, 1 } },
        { 7, { -2, 1 } },
        { 8, { 1, 1 } },
        { 9, { -6, 1 } },
        { 28, { 0, 1 } },
    } };

    std::vector<Sprite> buildMovementCursors()
    {
        const std::vector<Image> numbers = numberPictures();

        std::vector<Sprite> icons;
        icons.reserve( cursorGroups.size() * ( numbers.size() + 1 ) );
        for ( const CursorGroup & group : cursorGroups ) {
            populateCursorIcons( icons, norvane::AGG::GetICN( ICN::ADVMCO, group.cursorIndex ), numbers, group.numberOffset );
        }
        return icons;
    }
} // namespace

namespace norvane::AGG {
    bool generateCursorSheet( const int icnId )
    {
        if ( icnId != movementCursorSheet ) {
            return false;
        }
        std::vector<Sprite> sprites = buildMovementCursors();
        icnSheet( icnId ) = std::move( sprites );
        return true;
    }
} // namespace norvane::AGG
