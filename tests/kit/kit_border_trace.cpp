/*
 * Finds the source of each display pixel by drawing the same border from three coded pictures and
 * joining the three colours found at each position. The constructor does all the drawing and keeps
 * the decoded positions, so later queries read the stored result and not the display. Row and
 * column queries share one helper that merges neighbouring pixels into runs as long as their
 * sources advance in step.
 */
#include "kit_border_trace.h"

#include "icn.h"
#include "screen.h"

namespace {
    std::vector<uint8_t> drawPlane( kit::SheetDataSet & sheets, const int plane, const std::function<void()> & draw )
    {
        const norvane::Sprite picture = kit::borderTracePlane( plane );
        // Both entries get the same picture, so the trace works whichever of the two `draw` uses,
        // but does not tell them apart.
        sheets.replace( { kit::sheetEntry( ICN::ADVBORD, { picture } ), kit::sheetEntry( ICN::ADVBORDE, { picture } ) } );
        kit::emptySpriteStore();

        norvane::Display & display = norvane::Display::instance();
        display.fill( 0 );
        draw();
        return { display.image(), display.image() + static_cast<size_t>( display.width() ) * static_cast<size_t>( display.height() ) };
    }

    // `step` gives the source of a position. A pixel extends the last run if it is the one
    // expected next, and otherwise starts a new run of length 1; an empty range gives no runs.
    template <typename Step>
    std::vector<kit::SourceRun> runsAlong( const int32_t first, const int32_t last, const Step & step, const bool horizontal )
    {
        std::vector<kit::SourceRun> runs;
        for ( int32_t position = first; position < last; ++position ) {
            const kit::SourcePixel pixel = step( position );
            if ( !runs.empty() && pixel.found() ) {
                const kit::SourceRun & run = runs.back();
                // The run's length says how far the source has advanced: a horizontal run from
                // source x 5 with length 3 expects x 8 in the same source row.
                const int32_t expectedX = horizontal ? run.sourceX + run.length : run.sourceX;
                const int32_t expectedY = horizontal ? run.sourceY : run.sourceY + run.length;
                if ( run.sourceX >= 0 && pixel.x == expectedX && pixel.y == expectedY ) {
                    ++runs.back().length;
                    continue;
                }
            }
            runs.push_back( { position, 1, pixel.x, pixel.y } );
        }
        return runs;
    }
} // namespace

namespace kit {
    norvane::Sprite borderTracePlane( const int plane )
    {
        norvane::Sprite picture( 640, 480 );
        picture.reset();
        for ( int32_t y = 0; y < 480; ++y ) {
            for ( int32_t x = 0; x < 640; ++x ) {
                uint8_t colour = 0;
                if ( plane == 0 ) {
                    colour = static_cast<uint8_t>( x & 0xFF );
                }
                else if ( plane == 1 ) {
                    colour = static_cast<uint8_t>( y & 0xFF );
                }
                else {
                    // Bits 0-1 hold the high part of x and bits 2-3 that of y. For (600, 300) this
                    // is 0x80 | 2 | 4 = 0x86, while the other planes hold 88 and 44; decoding
                    // gives 2 * 256 + 88 = 600 and 256 + 44 = 300.
                    colour = static_cast<uint8_t>( 0x80 | ( x >> 8 ) | ( ( y >> 8 ) << 2 ) );
                }
                const size_t offset = static_cast<size_t>( y ) * 640 + static_cast<size_t>( x );
                picture.image()[offset] = colour;
                picture.transform()[offset] = 0;
            }
        }
        return picture;
    }

    BorderTrace::BorderTrace( SheetDataSet & sheets, const std::function<void()> & draw )
    {
        // The planes are matched by index, so `draw` must put the same things in the same places
        // each time and leave the display size alone.
        const std::vector<uint8_t> lowX = drawPlane( sheets, 0, draw );
        const std::vector<uint8_t> lowY = drawPlane( sheets, 1, draw );
        const std::vector<uint8_t> high = drawPlane( sheets, 2, draw );

        const norvane::Display & display = norvane::Display::instance();
        _width = display.width();
        _height = display.height();
        _pixels.resize( high.size() );
        for ( size_t i = 0; i < high.size(); ++i ) {
            // Without the marker bit nothing of the border was drawn here, and the pixel keeps its
            // default source of -1.
            if ( ( high[i] & 0x80 ) == 0 ) {
                continue;
            }
            _pixels[i].x = ( high[i] & 0x03 ) << 8 | lowX[i];
            _pixels[i].y = ( ( high[i] >> 2 ) & 0x03 ) << 8 | lowY[i];
        }
    }

    SourcePixel BorderTrace::at( const int32_t x, const int32_t y ) const
    {
        // Positions off the display count as having no source, so a run query may reach past the
        // edges.
        if ( x < 0 || y < 0 || x >= _width || y >= _height ) {
            return {};
        }
        return _pixels[static_cast<size_t>( y ) * static_cast<size_t>( _width ) + static_cast<size_t>( x )];
    }

    std::vector<SourceRun> BorderTrace::rowRuns( const int32_t y, const int32_t first, const int32_t last ) const
    {
        return runsAlong(
            first, last, [this, y]( const int32_t x ) { return at( x, y ); }, true );
    }

    std::vector<SourceRun> BorderTrace::columnRuns( const int32_t x, const int32_t first, const int32_t last ) const
    {
        return runsAlong(
            first, last, [this, x]( const int32_t y ) { return at( x, y ); }, false );
    }
} // namespace kit
