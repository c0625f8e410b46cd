/*
 * Checks what a picture shows and splits up what a run wrote. The three picture checks end in
 * showsSprite, which compares opaque pixels one by one: showsText first draws its text on an empty
 * image of its own, and showsDrawing passes on an image already drawn. The two text functions scan
 * a captured output from start to end and keep the parts of interest in order.
 */
#include "kit_picture_checks.h"

#include "text.h"

namespace kit {
    bool showsText( const norvane::Image & picture, const std::string & text, const int font, const int32_t x, const int32_t y )
    {
        const Text line( text, font );
        // An empty drawing has nothing to compare, so it counts as not shown.
        if ( line.w() <= 0 || line.h() <= 0 ) {
            return false;
        }
        norvane::Image drawn( line.w(), line.h() );
        drawn.reset();
        line.Blit( 0, 0, drawn );
        // The clip is the whole picture: text hanging over an edge is judged by its visible part.
        return showsSprite( picture, norvane::Sprite( drawn ), x, y, false, { 0, 0, picture.width(), picture.height() } );
    }

    bool showsSprite( const norvane::Image & picture, const norvane::Sprite & sprite, const int32_t x, const int32_t y, const bool mirrored,
                      const norvane::Rect & clip )
    {
        int32_t seen = 0;
        for ( int32_t row = 0; row < sprite.height(); ++row ) {
            for ( int32_t column = 0; column < sprite.width(); ++column ) {
                const int32_t px = x + column;
                const int32_t py = y + row;
                // The clip may reach past the picture, so the picture's own bounds are tested too;
                // they keep the index below within its pixels.
                if ( px < clip.x || py < clip.y || px >= clip.x + clip.width || py >= clip.y + clip.height || px < 0 || py < 0 ||
                     px >= picture.width() || py >= picture.height() ) {
                    continue;
                }
                // Only the source column is mirrored, not the place: in a sprite 10 wide, column 0
                // of the picture reads column 9 of the sprite.
                const int32_t source = mirrored ? sprite.width() - 1 - column : column;
                const size_t at = static_cast<size_t>( row ) * static_cast<size_t>( sprite.width() ) + static_cast<size_t>( source );
                // A non-zero transform marks a pixel that is not opaque, so whatever the picture
                // has there is accepted.
                if ( sprite.transform()[at] != 0 ) {
                    continue;
                }
                ++seen;
                if ( picture.image()[static_cast<size_t>( py ) * static_cast<size_t>( picture.width() ) + static_cast<size_t>( px )] !=
                     sprite.image()[at] ) {
                    return false;
                }
            }
        }
        // Without the count, a sprite wholly outside the clip or wholly transparent would pass
        // with no pixel compared.
        return seen > 0;
    }

    bool showsDrawing( const norvane::Image & picture, const norvane::Image & alone, const int32_t x, const int32_t y )
    {
        return showsSprite( picture, norvane::Sprite( alone ), x, y, false, { 0, 0, picture.width(), picture.height() } );
    }

    std::vector<std::string> boxesSaid( const std::string & said )
    {
        const std::string fence = "----------\n";
        std::vector<std::string> boxes;
        size_t start = said.find( fence );
        while ( start != std::string::npos ) {
            const size_t end = said.find( fence, start + fence.size() );
            if ( end == std::string::npos ) {
                break;
            }
            // The fence is 11 characters long with its line end. For a fence, "Hi\n" and a fence,
            // start is 0 and end is 14, so 3 characters are taken from 11 on: the box keeps its
            // own line end.
            boxes.push_back( said.substr( start + fence.size(), end - start - fence.size() ) );
            // The search resumes after the closing fence, so that fence is not taken for the next
            // box's opening one, and text between boxes is skipped. An opening fence without a
            // closing one ends the scan.
            start = said.find( fence, end + fence.size() );
        }
        return boxes;
    }

    std::vector<std::string> errorLinesSaid( const std::string & said )
    {
        std::vector<std::string> lines;
        size_t start = 0;
        while ( start < said.size() ) {
            size_t end = said.find( '\n', start );
            if ( end == std::string::npos ) {
                // A last line without a line end still counts; start then moves past the size and
                // ends the loop.
                end = said.size();
            }
            const std::string line = said.substr( start, end - start );
            if ( line.find( ": [ERROR]\t" ) != std::string::npos ) {
                lines.push_back( line );
            }
            start = end + 1;
        }
        return lines;
    }
} // namespace kit
