/*
 * Turns pictures written as text into the letters of a small pixel font. glyphOf picks the string
 * for an index, parseGlyph cuts it down to its inked box and keeps the grid row where that box
 * began, and fontLetter scales the box, adds the shadow and turns the kept row into the sprite's y
 * offset. fontSheet repeats this for a run of indexes, while sameLetter and hasInk examine
 * finished pictures. Nothing is cached, so a glyph is parsed anew on each call.
 */
#include "kit_font.h"

#include <algorithm>
#include <iterator>

#include "image_tool.h"

namespace {
    // Glyphs of codes 33 to 127, rows from the top of a capital down, separated by '/'. Rows left out at the end are
    // empty; row 6 sits on the baseline, rows 7 and 8 hold descenders.
    constexpr const char * glyphs[] = {
        /* ! */ "#/#/#/#/#/./#",
        /* " */ "#.#/#.#/#.#",
        /* # */ ".#.#./.#.#./#####/.#.#./#####/.#.#./.#.#.",
        /* $ */ "..#../.####/#.#../.###./..#.#/####./..#..",
        /* % */ "##...#/##..#./...#../..#.../.#..##/#...##",
        /* & */ ".##../#..#./#.#../.#.../#.#.#/#..#./.##.#",
        /* ' */ "#/#/#",
        /* ( */ "..#/.#./#../#../#../.#./..#",
        /* ) */ "#../.#./..#/..#/..#/.#./#..",
        /* * */ "...../..#../#.#.#/.###./#.#.#/..#..",
        /* + */ "...../..#../..#../#####/..#../..#..",
        /* , */ "../../../../../.#/.#/#.",
        /* - */ "..../..../..../####",
        /* . */ "./././././#/#",
        /* / */ "....#/...#./...#./..#../.#.../.#.../#....",
        /* 0 */ ".###./#...#/#..##/#.#.#/##..#/#...#/.###.",
        /* 1 */ "..#/.##/#.#/..#/..#/..#/..#",
        /* 2 */ ".###./#...#/....#/...#./..#../.#.../#####",
        /* 3 */ ".###./#...#/....#/..##./....#/#...#/.###.",
        /* 4 */ "...#./..##./.#.#./#..#./#####/...#./...#.",
        /* 5 */ "#####/#..../####./....#/....#/#...#/.###.",
        /* 6 */ "..##./.#.../#..../####./#...#/#...#/.###.",
        /* 7 */ "#####/....#/...#./..#../.#.../.#.../.#...",
        /* 8 */ ".###./#...#/#...#/.###./#...#/#...#/.###.",
        /* 9 */ ".###./#...#/#...#/.####/....#/...#./.##..",
        /* : */ "./././#/././#",
        /* ; */ "../../.#/../../.#/.#/#.",
        /* < */ "...#/..#./.#../#.../.#../..#./...#",
        /* = */ "...../...../#####/...../#####",
        /* > */ "#.../.#../..#./...#/..#./.#../#...",
        /* ? */ ".###./#...#/....#/...#./..#../...../..#..",
        /* @ */ ".###./#...#/#.###/#.#.#/#.###/#..../.###.",
        /* A */ ".###./#...#/#...#/#####/#...#/#...#/#...#",
        /* B */ "####./#...#/#...#/####./#...#/#...#/####.",
        /* C */ ".###./#...#/#..../#..../#..../#...#/.###.",
        /* D */ "####./#...#/#...#/#...#/#...#/#...#/####.",
        /* E */ "#####/#..../#..../####./#..../#..../#####",
        /* F */ "#####/#..../#..../####./#..../#..../#....",
        /* G */ ".###./#...#/#..../#.###/#...#/#...#/.####",
        /* H */ "#...#/#...#/#...#/#####/#...#/#...#/#...#",
        /* I */ "###/.#./.#./.#./.#./.#./###",
        /* J */ "..###/...#./...#./...#./...#./#..#./.##..",
        /* K */ "#...#/#..#./#.#../##.../#.#../#..#./#...#",
        /* L */ "#..../#..../#..../#..../#..../#..../#####",
        /* M */ "#.....#/##...##/#.#.#.#/#..#..#/#.....#/#.....#/#.....#",
        /* N */ "#...#/#...#/##..#/#.#.#/#..##/#...#/#...#",
        /* O */ ".###./#...#/#...#/#...#/#...#/#...#/.###.",
        /* P */ "####./#...#/#...#/####./#..../#..../#....",
        /* Q */ ".###./#...#/#...#/#...#/#.#.#/#..#./.##.#",
        /* R */ "####./#...#/#...#/####./#.#../#..#./#...#",
        /* S */ ".####/#..../#..../.###./....#/....#/####.",
        /* T */ "#####/..#../..#../..#../..#../..#../..#..",
        /* U */ "#...#/#...#/#...#/#...#/#...#/#...#/.###.",
        /* V */ "#...#/#...#/#...#/#...#/#...#/.#.#./..#..",
        /* W */ "#.....#/#.....#/#.....#/#..#..#/#.#.#.#/##...##/#.....#",
        /* X */ "#...#/#...#/.#.#./..#../.#.#./#...#/#...#",
        /* Y */ "#...#/#...#/.#.#./..#../..#../..#../..#..",
        /* Z */ "#####/....#/...#./..#../.#.../#..../#####",
        /* [ */ "###/#../#../#../#../#../###",
        /* \ */ "#..../.#.../.#.../..#../...#./...#./....#",
        /* ] */ "###/..#/..#/..#/..#/..#/###",
        /* ^ */ "..#../.#.#./#...#",
        /* _ */ "...../...../...../...../...../...../...../#####",
        /* ` */ "#../.#./..#",
        /* a */ "...../...../.###./....#/.####/#...#/.####",
        /* b */ "#..../#..../####./#...#/#...#/#...#/####.",
        /* c */ "...../...../.###./#...#/#..../#...#/.###.",
        /* d */ "....#/....#/.####/#...#/#...#/#...#/.####",
        /* e */ "...../...../.###./#...#/#####/#..../.###.",
        /* f */ "..##/.#../####/.#../.#../.#../.#..",
        /* g */ "...../...../.####/#...#/#...#/#...#/.####/....#/.###.",
        /* h */ "#..../#..../####./#...#/#...#/#...#/#...#",
        /* i */ ".#./.../##./.#./.#./.#./###",
        /* j */ "..#/.../.##/..#/..#/..#/..#/#.#/.#.",
        /* k */ "#..../#..../#...#/#..#./###../#..#./#...#",
        /* l */ "##./.#./.#./.#./.#./.#./###",
        /* m */ "........./........./########./#...#...#/#...#...#/#...#...#/#...#...#",
        /* n */ "...../...../####./#...#/#...#/#...#/#...#",
        /* o */ "...../...../.###./#...#/#...#/#...#/.###.",
        /* p */ "...../...../####./#...#/#...#/#...#/####./#..../#....",
        /* q */ "...../...../.####/#...#/#...#/#...#/.####/....#/....#",
        /* r */ "..../..../#.##/##../#.../#.../#...",
        /* s */ "...../...../.####/#..../.###./....#/####.",
        /* t */ ".#../.#../####/.#../.#../.#../..##",
        /* u */ "...../...../#...#/#...#/#...#/#...#/.####",
        /* v */ "...../...../#...#/#...#/#...#/.#.#./..#..",
        /* w */ "......./......./#.....#/#.....#/#..#..#/#..#..#/.##.##.",
        /* x */ "...../...../#...#/.#.#./..#../.#.#./#...#",
        /* y */ "...../...../#...#/#...#/#...#/#...#/.####/....#/.###.",
        /* z */ "...../...../#####/...#./..#../.#.../#####",
        /* { */ "..##/.#../.#../#.../.#../.#../..##",
        /* | */ "#/#/#/#/#/#/#/#/#",
        /* } */ "##../..#./..#./...#/..#./..#./##..",
        /* ~ */ "...../...../.#.../#.#.#/...#.",
        /* 127 */ "#.#.#/.#.#./#.#.#/.#.#./#.#.#/.#.#./#.#.#",
    };

    // Index 0 has no string in the table, so 96 letters need 95 strings. The check sees just the
    // total: two swapped strings would still pass and draw the wrong codes.
    static_assert( std::size( glyphs ) == kit::fontLetterCount - 1, "One glyph per code from 33 to 127" );

    // The space slot: a hollow box as tall as a capital.
    constexpr const char * boxGlyph = "####/#..#/#..#/#..#/#..#/#..#/####";

    struct Glyph
    {
        // The grid rows, cropped to the glyph's columns; the first row is topRow of the grid.
        std::vector<std::string> rows;
        // Cropping loses the glyph's height in the line, so it is kept here: 3 for '-', whose
        // single inked row is the fourth of its grid.
        int32_t topRow{ 0 };
    };

    // Splits the text at each '/', pads the rows to one width, then copies out the box around the
    // ink. For ':' the ink lies in rows 3 and 6, so topRow is 3 and the rows are "#", ".", "." and
    // "#": empty rows between inked ones stay.
    Glyph parseGlyph( const char * text )
    {
        std::vector<std::string> grid( 1 );
        for ( const char * c = text; *c != '\0'; ++c ) {
            if ( *c == '/' ) {
                grid.emplace_back();
            }
            else {
                grid.back().push_back( *c );
            }
        }

        size_t width = 0;
        for ( const std::string & row : grid ) {
            width = std::max( width, row.size() );
        }
        // Short rows are filled up with empty cells, because substr below throws when it starts
        // past a row's end and fontLetter reads each row as far as the first one is wide.
        for ( std::string & row : grid ) {
            row.resize( width, '.' );
        }

        // The start values are extremes, so the first inked row replaces both. For 'i', row 0
        // (".#.") gives 1 and 1, row 2 ("##.") moves first to 0 and row 6 ("###") moves last to 2.
        size_t first = width;
        size_t last = 0;
        int32_t top = -1;
        int32_t bottom = -1;
        for ( size_t y = 0; y < grid.size(); ++y ) {
            const size_t left = grid[y].find( '#' );
            if ( left == std::string::npos ) {
                continue;
            }
            first = std::min( first, left );
            last = std::max( last, grid[y].rfind( '#' ) );
            if ( top < 0 ) {
                top = static_cast<int32_t>( y );
            }
            bottom = static_cast<int32_t>( y );
        }

        Glyph glyph;
        // A text without '#' ends here with no rows. Further on, the -1 in top would be cast to a
        // huge grid index.
        if ( top < 0 ) {
            return glyph;
        }
        glyph.topRow = top;
        for ( int32_t y = top; y <= bottom; ++y ) {
            glyph.rows.push_back( grid[static_cast<size_t>( y )].substr( first, last - first + 1 ) );
        }
        return glyph;
    }

    // Takes a letter index, not a character code: 'A' is code 65, so index 33 and glyphs[32].
    Glyph glyphOf( const uint32_t index )
    {
        // Has to be caught before the subtraction below, where an unsigned 0 - 1 would wrap to a
        // huge table index.
        if ( index == 0 ) {
            return parseGlyph( boxGlyph );
        }
        // Index 95 reads the last string, glyphs[94]; from 96 on the result is a glyph without
        // rows, not an error.
        if ( index >= kit::fontLetterCount ) {
            return {};
        }
        return parseGlyph( glyphs[index - 1] );
    }
} // namespace

namespace kit {
    // The sizes are compared before the pixels because the pixel comparison takes its length from
    // the first sprite alone. Offsets count too: the same pixels placed one row lower are a
    // different letter.
    bool sameLetter( const norvane::Sprite & first, const norvane::Sprite & second )
    {
        if ( first.width() != second.width() || first.height() != second.height() || first.x() != second.x() || first.y() != second.y() ) {
            return false;
        }
        if ( first.empty() ) {
            return true;
        }
        const size_t size = static_cast<size_t>( first.width() ) * static_cast<size_t>( first.height() );
        return std::equal( first.image(), first.image() + size, second.image() ) &&
               std::equal( first.transform(), first.transform() + size, second.transform() );
    }

    // Looks at the transform layer, not at colours. A shadow has the value 2 there, so a picture
    // of shadow alone has no ink.
    bool hasInk( const norvane::Image & image )
    {
        if ( image.empty() ) {
            return false;
        }
        const size_t size = static_cast<size_t>( image.width() ) * static_cast<size_t>( image.height() );
        return std::find( image.transform(), image.transform() + size, 0 ) != image.transform() + size;
    }

    std::vector<std::string> fontGlyphRows( const uint32_t index )
    {
        return glyphOf( index ).rows;
    }

    // For '-' (index 13, a glyph of 4 x 1 cells in grid row 3) the normal font gives a sprite of 1
    // + 4 * 2 = 9 by 1 * 2 + 2 = 4 pixels at y 3 * 2 + 1 = 7; the small font gives 5 x 2 at y 4.
    norvane::Sprite fontLetter( const uint32_t index, const bool small )
    {
        const Glyph glyph = glyphOf( index );
        if ( glyph.rows.empty() ) {
            return {};
        }

        // The same factor scales the cells and topRow, which keeps the baseline common. In the
        // small font 'H' starts at y 1 with 7 rows and 'a' at y 3 with 5, so the ink of both ends
        // just above y 8.
        const int32_t scale = small ? 1 : 2;
        const int32_t shadowRows = small ? 1 : 2;
        const int32_t glyphWidth = static_cast<int32_t>( glyph.rows.front().size() );
        const int32_t glyphHeight = static_cast<int32_t>( glyph.rows.size() );

        // One free column on the left for the shadow, the shadow's rows below.
        norvane::Sprite letter( 1 + glyphWidth * scale, glyphHeight * scale + shadowRows, 0, glyph.topRow * scale + 1 );
        letter.reset();
        for ( int32_t y = 0; y < glyphHeight; ++y ) {
            for ( int32_t x = 0; x < glyphWidth; ++x ) {
                if ( glyph.rows[static_cast<size_t>( y )][static_cast<size_t>( x )] == '#' ) {
                    // The 1 skips the shadow's column; the spare rows are at the bottom, so y
                    // needs no such shift. In the normal font cell (2, 1) fills the 2 x 2 block at
                    // (5, 2).
                    norvane::Fill( letter, 1 + x * scale, y * scale, scale, scale, fontInkColour );
                }
            }
        }
        // Has to follow the last Fill, since the shadow is derived from ink already drawn. Its
        // shift matches the spare column and rows in the sprite's size, so a larger shift needs a
        // larger sprite.
        norvane::updateShadow( letter, { -1, shadowRows }, 2 );
        return letter;
    }

    std::vector<norvane::Sprite> fontSheet( const bool small, const uint32_t count )
    {
        std::vector<norvane::Sprite> letters;
        letters.reserve( count );
        for ( uint32_t i = 0; i < count; ++i ) {
            // From 96 on fontLetter would return an empty sprite, so index 0 is drawn instead: a
            // sheet of 100 ends with four hollow boxes.
            letters.push_back( fontLetter( i < fontLetterCount ? i : 0, small ) );
        }
        return letters;
    }
} // namespace kit
