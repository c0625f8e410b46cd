/*
 * Draws the sheets that the toolkit's dialogs need as archive entries, and plays a scripted run of
 * SDL events to a dialog's input loop. A DialogEvents registers itself with LocalEvent when built
 * and detaches when destroyed, so it must be alive while the dialog runs. Events travel through
 * SDL's own queue: the first call of a poll pushes one batch of the script, the calls after it
 * drain the queue, and the call that finds it empty returns false and so ends the poll.
 */
#include "kit_dialogs.h"

#include <utility>

#include "icn.h"
#include "kit_dataset.h"
#include "kit_icn.h"
#include "kit_icn_modified.h"
#include "kit_widget_sheets.h"
#include "screen.h"

namespace kit {
    namespace {
        // A framed block: a border of one colour around a fill of another, so that its edges show on a picture.
        norvane::Sprite framedBlock( const int32_t width, const int32_t height, const uint8_t border, const uint8_t fill )
        {
            // The border is one pixel wide because the second fill leaves out the outermost row
            // and column on each side, so both sides must be longer than 2 for a face to remain.
            norvane::Sprite block( width, height );
            block.fill( border );
            norvane::Fill( block, 1, 1, width - 2, height - 2, fill );
            return block;
        }

        // An arrow of the spinner: a triangle pointing up or down over its button face.
        norvane::Sprite arrowButton( const bool up, const bool pressed )
        {
            norvane::Sprite arrow = framedBlock( 16, 14, 60, pressed ? 70 : 80 );
            for ( int32_t row = 0; row < 6; ++row ) {
                // Row 0 is the tip, one pixel at x 8, and row 5 the base, 11 pixels from x 3 to
                // 13. Up puts the tip at y 4 and the base at y 9; down mirrors this.
                const int32_t y = up ? 4 + row : 9 - row;
                norvane::Fill( arrow, 8 - row, y, 2 * row + 1, 1, 30 );
            }
            return arrow;
        }
    } // namespace

    std::vector<norvane::Sprite> datasetSpinnerSheet()
    {
        // Four empty sprites come first so that the field lands at index 4 and the arrows at 5 to
        // 8.
        std::vector<norvane::Sprite> sheet( 4 );
        sheet.push_back( framedBlock( 70, 22, 60, 200 ) );
        sheet.push_back( arrowButton( true, false ) );
        sheet.push_back( arrowButton( true, true ) );
        sheet.push_back( arrowButton( false, false ) );
        sheet.push_back( arrowButton( false, true ) );
        return sheet;
    }

    std::vector<norvane::Sprite> datasetSplitPictures()
    {
        // With 21 empty sprites in front, the picture for n slots gets index 19 + n.
        std::vector<norvane::Sprite> sheet( 21 );
        for ( int32_t slots = 2; slots <= 5; ++slots ) {
            // One bar per slot the picture stands for.
            norvane::Sprite picture = framedBlock( 44, 20, 60, 190 );
            // The division rounds down, so the bars stay inside the border: 3 slots give 13, with
            // bars 11 wide at x 3, 16 and 29.
            const int32_t barWidth = 40 / slots;
            for ( int32_t bar = 0; bar < slots; ++bar ) {
                norvane::Fill( picture, 2 + bar * barWidth + 1, 4, barWidth - 2, 12, 120 );
            }
            sheet.push_back( std::move( picture ) );
        }
        return sheet;
    }

    std::vector<AggEntry> datasetDialogEntries()
    {
        std::vector<AggEntry> entries = datasetWidgetEntries();
        // The text field of the line input is the spacer of the other interface's message frame, which the frame itself
        // only measures: here it is an opaque field of the spacer's width.
        for ( const bool evil : { false, true } ) {
            std::vector<norvane::Sprite> frame = datasetMessageFrame( evil );
            // The width is read from the old sprite before the assignment replaces it.
            frame[3] = framedBlock( frame[3].width(), 28, 60, 201 );
            const std::string name = ICN::GetString( evil ? ICN::BUYBUILE : ICN::BUYBUILD );
            for ( AggEntry & entry : entries ) {
                if ( entry.name == name ) {
                    // Replaced in place, so the list keeps its order and gains no second entry of
                    // the same name.
                    entry = sheetEntry( evil ? ICN::BUYBUILE : ICN::BUYBUILD, frame );
                }
            }
        }
        std::vector<norvane::Sprite> normalFont;
        std::vector<norvane::Sprite> smallFont;
        for ( uint32_t i = 0; i < datasetFontLetters; ++i ) {
            normalFont.push_back( datasetLetter( i, false ) );
            smallFont.push_back( datasetLetter( i, true ) );
        }
        entries.push_back( sheetEntry( ICN::FONT, normalFont ) );
        entries.push_back( sheetEntry( ICN::SMALFONT, smallFont ) );
        entries.push_back( sheetEntry( ICN::TOWNWIND, datasetSpinnerSheet() ) );
        entries.push_back( sheetEntry( ICN::REQUESTS, datasetSplitPictures() ) );
        return entries;
    }

    std::vector<std::vector<SDL_Event>> leftClick( const int32_t x, const int32_t y )
    {
        // The motion precedes the press in the same batch, so the pointer is already at the spot
        // when the button goes down.
        return { { mouseMotion( x, y ), mouseDown( SDL_BUTTON_LEFT, x, y ) }, { mouseUp( SDL_BUTTON_LEFT, x, y ) } };
    }

    std::vector<SDL_Event> keyStroke( const int32_t keyCode, const uint16_t modifiers )
    {
        return { keyDown( keyCode, modifiers ), keyUp( keyCode, modifiers ) };
    }

    DialogEvents::DialogEvents( std::vector<std::vector<SDL_Event>> polls ) : _script( std::move( polls ) )
    {
        // Drops events left in the queue before, which the first poll would otherwise deliver
        // ahead of the script.
        SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
        LocalEvent::Get().setEventSource( this );
    }

    DialogEvents::DialogEvents( std::initializer_list<std::vector<SDL_Event>> polls )
        : DialogEvents( std::vector<std::vector<SDL_Event>>( polls ) )
    {}

    DialogEvents::~DialogEvents()
    {
        // Detaching comes first so that LocalEvent keeps no pointer to a dead object. An earlier
        // source is not restored, so the lifetimes of two such objects must not overlap.
        LocalEvent::Get().setEventSource( nullptr );
        SDL_FlushEvents( SDL_FIRSTEVENT, SDL_LASTEVENT );
    }

    void DialogEvents::addPolls( const std::vector<std::vector<SDL_Event>> & polls )
    {
        // The place in the script is an index, so it survives the vector growing. Polls added
        // after the script ran out are played from the next poll on, and the overrun count stays
        // as it was.
        _script.insert( _script.end(), polls.begin(), polls.end() );
    }

    bool DialogEvents::poll( SDL_Event & event )
    {
        // True only on the first call of a poll; the later calls skip to the queue, so a batch is
        // pushed once.
        if ( !_pollStarted ) {
            _pollStarted = true;
            // The copy is taken before the batch is pushed, so frame n shows the effect of the
            // batches before n and frame 0 that of none. After 64 frames only the cursor record
            // and the poll count go on growing.
            if ( _pollCount < _keptFrames ) {
                const norvane::Display & display = norvane::Display::instance();
                norvane::Image copy( display.width(), display.height() );
                norvane::Copy( display, copy );
                _frames.push_back( std::move( copy ) );
            }
            _cursorVisible.push_back( norvane::cursor().isVisible() );
            ++_pollCount;

            if ( _next < _script.size() ) {
                pushEvents( _script[_next] );
                ++_next;
            }
            else {
                // Ends any dialog: Escape cancels, Enter confirms a box that has only OK, and the right button's
                // release closes an explanation. Every other poll brings the other key.
                ++_overrun;
                const int32_t key = ( _overrun % 2 == 1 ) ? SDLK_ESCAPE : SDLK_RETURN;
                pushEvents( { keyDown( key ), keyUp( key ), mouseUp( SDL_BUTTON_RIGHT, 0, 0 ) } );
            }
        }

        if ( SDL_PollEvent( &event ) != 0 ) {
            return true;
        }
        // Reached only with an empty queue; the next call then starts a new poll.
        _pollStarted = false;
        return false;
    }
} // namespace kit

std::vector<std::vector<SDL_Event>> operator+( std::vector<std::vector<SDL_Event>> first, const std::vector<std::vector<SDL_Event>> & second )
{
    // The first script arrives by value, so appending leaves the caller's own untouched. Batches
    // are not merged: the last poll of one is followed by the first poll of the other.
    first.insert( first.end(), second.begin(), second.end() );
    return first;
}
