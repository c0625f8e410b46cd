/*
 * Plays scripted input into the count, text and army split dialogs and checks what they return,
 * what they leave in the caller's variables and what they leave on screen. A script is a list of
 * polls, each a list of SDL events, and a dialog takes one poll per turn of its own loop. The
 * run() of each fixture loads the script, opens the dialog, which blocks until the input closes
 * it, and then checks through expectClosedCleanly() that screen and cursor are back. Click points
 * are computed from the same frame sizes the dialogs use, so a layout change moves them too. The
 * held arrow test has no dialog: it drives a spinner poll by poll with a clock of its own.
 */
#include "dialog_input.h"

#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_screen.h"
#include "icn.h"
#include "localevent.h"
#include "screen.h"

using dialog_test::copyOf;
using dialog_test::sameImage;

namespace {
    using Script = std::vector<std::vector<SDL_Event>>;


    // Gives each key a poll of its own, so a dialog handles one key per turn and the script's size
    // equals the number of keys.
    Script keys( const std::vector<int32_t> & codes )
    {
        Script script;
        for ( const int32_t code : codes ) {
            script.push_back( kit::keyStroke( code ) );
        }
        return script;
    }

    // One poll with one wheel event. A positive amount raises the value: from 10 in steps of 5,
    // two turns of 1 and one of -1 end at 15.
    Script wheel( const int32_t amount )
    {
        return { { kit::mouseWheel( 0, amount ) } };
    }

    class InputDialogTest : public dialog_test::DialogScreen
    {
    protected:
        void SetUp() override
        {
            DialogScreen::SetUp();
            // A theme and visibility set here are what a dialog has to bring back. The cursor
            // starts hidden, so the check that it is visible at the first poll proves that the
            // dialog itself showed it.
            Cursor::Get().SetThemes( 0x3002 );
            norvane::cursor().show( false );
            // Taken last, once the base class has set up the screen, as the picture each closed
            // dialog is compared with.
            _before = copyOf( display() );
        }

        void TearDown() override
        {
            // The modifier state belongs to SDL, not to the fixture. Left set, the shift key of
            // one test would turn the letters typed in the next into capitals.
            SDL_SetModState( KMOD_NONE );
            DialogScreen::TearDown();
        }

        // Everything the dialog drew over is back, and so are the cursor's theme and visibility; the script was used up
        // exactly.
        void expectClosedCleanly( const kit::DialogEvents & events, const Script & script, const std::string & what ) const
        {
            EXPECT_TRUE( sameImage( display(), _before ) ) << what;
            EXPECT_EQ( Cursor::Get().Themes(), 0x3002 ) << what;
            EXPECT_FALSE( norvane::cursor().isVisible() ) << what;
            EXPECT_EQ( events.overrun(), 0U ) << what;
            // Fewer polls than the script holds mean that the dialog closed early, for example on
            // a click that should have done nothing.
            EXPECT_EQ( events.polls(), script.size() ) << what;
            // Guards front(), which must not be called on an empty vector. The assertion leaves
            // this helper but not the test that called it.
            ASSERT_FALSE( events.cursorVisible().empty() ) << what;
            EXPECT_TRUE( events.cursorVisible().front() ) << what;
        }

        // Taken once per test and compared after each run of a table, which works because each
        // dialog has to restore the screen before the next one opens.
        norvane::Image _before;
    };

    // Where the count dialog puts its parts for a one-line header.
    struct CountLayout
    {
        // The frame's inner area, not its outer border. The points below are offsets from it and
        // lie inside the controls, so a click there hits.
        norvane::Rect area;

        norvane::Point up() const { return { area.x + 158, area.y + 37 }; }
        norvane::Point down() const { return { area.x + 158, area.y + 53 }; }
        norvane::Point max() const { return { area.x + 176, area.y + 42 }; }
        // The buttons are measured from the bottom edge and the arrows from the top edge, so a
        // taller header moves the two groups apart.
        norvane::Point ok() const { return { area.x + 48, area.y + area.height - 12 }; }
        norvane::Point cancel() const { return { area.x + area.width - 48, area.y + area.height - 12 }; }
    };

    // The press and the release come in separate polls, so a click adds more than one poll to the
    // count that expectClosedCleanly() compares.
    Script click( const norvane::Point & point )
    {
        return kit::leftClick( point.x, point.y );
    }

    const std::string countHeader = "How many?";
} // namespace

// Plays Dialog::SelectCount with a fixed header, so that one layout serves all the rows of a
// table.
class SelectCountTest : public InputDialogTest
{
protected:
    // The content height must match what the dialog asks for: the header's text height plus 40,
    // with a button row. Any other height shifts the frame and the clicks miss.
    CountLayout layout() const { return { frameArea( textHeight( countHeader, LegacyFont::NORMAL ) + 40, true ) }; }

    // The result and the value after a count dialog played with the script.
    std::pair<bool, uint32_t> run( const uint32_t min, const uint32_t max, const uint32_t start, const int step, const Script & script,
                                   const std::string & what )
    {
        // The dialog takes the start value and hands back the result through this one variable, so
        // it has to be read after the call. A cancelled dialog leaves 0 in it, not the start
        // value.
        uint32_t value = start;
        kit::DialogEvents events( script );
        const bool confirmed = Dialog::SelectCount( countHeader, min, max, value, step );
        expectClosedCleanly( events, script, what );
        return { confirmed, value };
    }
};

TEST_F( SelectCountTest, ArrowsWheelAndMaxStepWithinTheRange )
{
    const CountLayout at = layout();
    const Script ok = click( at.ok() );

    struct Case
    {
        const char * name;
        uint32_t min;
        uint32_t max;
        uint32_t start;
        int step;
        Script script;
        bool confirmed;
        uint32_t value;
    };

    // Steps stop at the ends of the range: 17 + 5 gives 20, not 22, and 3 - 5 gives 0. Near the
    // top, 4294967290 + 100 would wrap to 94 in 32 bits, so the expected 4294967295 shows that the
    // step is limited without overflow. A start of 50 in the range 2 to 20 falls back to the
    // minimum, not to the nearer end. With the minimum above the maximum, the value ends at the
    // maximum, 3.
    const Case cases[] = {
        { "min above max: nothing moves", 5, 3, 9, 1, click( at.up() ) + click( at.down() ) + wheel( 1 ) + ok, true, 3 },
        { "up from 17 stops at 20", 0, 20, 17, 5, click( at.up() ) + ok, true, 20 },
        { "down from 3 stops at 0", 0, 20, 3, 5, click( at.down() ) + ok, true, 0 },
        { "down from 20 by a step", 0, 20, 20, 5, click( at.down() ) + ok, true, 15 },
        { "wheel both ways", 0, 20, 10, 5, wheel( 1 ) + wheel( 1 ) + wheel( -1 ) + ok, true, 15 },
        { "start above the range gives the minimum", 2, 20, 50, 1, ok, true, 2 },
        { "up near the top of the range", 0, 4294967295U, 4294967290U, 100, click( at.up() ) + ok, true, 4294967295U },
        { "MAX then CANCEL", 0, 20, 4, 1, click( at.max() ) + click( at.cancel() ), false, 0 },
        { "MAX then OK", 0, 20, 4, 1, click( at.max() ) + ok, true, 20 },
        { "exit key", 0, 20, 4, 1, keys( { SDLK_ESCAPE } ), false, 0 },
        { "ready key", 0, 20, 4, 1, keys( { SDLK_RETURN } ), true, 4 },
    };

    for ( const Case & c : cases ) {
        const std::pair<bool, uint32_t> result = run( c.min, c.max, c.start, c.step, c.script, c.name );
        EXPECT_EQ( result.first, c.confirmed ) << c.name;
        EXPECT_EQ( result.second, c.value ) << c.name;
    }
}

// Digits are added behind the number already shown: 7 typed after 10 makes 107, which comes back
// as 50. A number below the minimum, such as 3 or an erased field, may stand while typing, and the
// confirmed result is then raised to 5.
TEST_F( SelectCountTest, TypedNumbersAreCappedAndConfirmedWithinTheRange )
{
    struct Case
    {
        const char * name;
        uint32_t start;
        Script script;
        uint32_t value;
    };

    // Range 5 to 50.
    const Case cases[] = {
        { "digits replace an erased number", 10, keys( { SDLK_BACKSPACE, SDLK_BACKSPACE, SDLK_4, SDLK_2, SDLK_RETURN } ), 42 },
        { "a typed number is capped at the maximum", 10, keys( { SDLK_7, SDLK_RETURN } ), 50 },
        { "erased below the minimum, OK gives the minimum", 10, keys( { SDLK_BACKSPACE, SDLK_BACKSPACE, SDLK_RETURN } ), 5 },
        { "typed below the minimum", 10, keys( { SDLK_BACKSPACE, SDLK_BACKSPACE, SDLK_3, SDLK_RETURN } ), 5 },
        { "letters are no digits", 10, keys( { SDLK_a, SDLK_RETURN } ), 10 },
    };
    for ( const Case & c : cases ) {
        const std::pair<bool, uint32_t> result = run( 5, 50, c.start, 1, c.script, c.name );
        EXPECT_TRUE( result.first ) << c.name;
        EXPECT_EQ( result.second, c.value ) << c.name;
    }
}

// Steps are due 500 ms after the press and then 100 ms after the step before. The test checks the
// poll 1 ms before the first two of these moments and the poll exactly on them.
TEST_F( InputDialogTest, HeldArrowRepeatsAfterHalfASecondThenEveryTenth )
{
    // The spinner reads this variable through the lambda's reference, so time moves only where the
    // test adds to it and the delays can be checked to the millisecond.
    uint64_t now = 5000;
    SelectValue spinner( 0, 100, 0, 1, [&now]() { return now; } );
    spinner.SetPos( 100, 100 );
    spinner.Redraw();

    // One turn of a dialog's loop: the events are taken in first, then the spinner reacts and
    // tells whether its value changed. An empty list is still a turn, in which the button stays
    // held.
    const auto pass = [&spinner]( const std::vector<SDL_Event> & events ) {
        kit::ScriptedEvents script( { events } );
        LocalEvent::Get().HandleEvents( false, false );
        return spinner.QueueEventProcessing();
    };

    // Pressed on the up arrow: the press alone steps nothing.
    EXPECT_FALSE( pass( { kit::mouseMotion( 175, 105 ), kit::mouseDown( SDL_BUTTON_LEFT, 175, 105 ) } ) );
    // Time is now 499 ms after the press, one short of the first step.
    now += 499;
    EXPECT_FALSE( pass( {} ) );
    now += 1;
    EXPECT_TRUE( pass( {} ) );
    EXPECT_EQ( spinner.getCur(), 1U );
    // The wait is counted anew from the step at 500 ms, so 599 is still too early and 600 brings
    // the second step.
    now += 99;
    EXPECT_FALSE( pass( {} ) );
    now += 1;
    EXPECT_TRUE( pass( {} ) );
    EXPECT_EQ( spinner.getCur(), 2U );
    now += 100;
    EXPECT_TRUE( pass( {} ) );
    EXPECT_EQ( spinner.getCur(), 3U );

    // Let go on the arrow: that is a click, one more step; then nothing repeats.
    EXPECT_TRUE( pass( { kit::mouseUp( SDL_BUTTON_LEFT, 175, 105 ) } ) );
    EXPECT_EQ( spinner.getCur(), 4U );
    // Far longer than either delay, so a spinner that still took the arrow as held would step
    // here.
    now += 1000;
    EXPECT_FALSE( pass( {} ) );
    EXPECT_EQ( spinner.getCur(), 4U );
}

// Plays Dialog::InputString and keeps the screen as it was at each poll, for tests that compare
// what the field showed.
class InputStringTest : public InputDialogTest
{
protected:
    std::pair<bool, std::string> run( const Script & script, const size_t limit, const std::string & what, const std::string & title = "" )
    {
        // Text that no case expects back, so an empty result proves that the dialog cleared the
        // caller's string rather than left it alone.
        std::string result = "old text";
        kit::DialogEvents events( script );
        const bool confirmed = Dialog::InputString( "Your name:", result, title, limit );
        expectClosedCleanly( events, script, what );
        // Copied out because the event source ends with this call. The next run replaces the
        // frames, so a test has to look at them before it calls run() again.
        _frames = events.frames();
        return { confirmed, result };
    }

    std::vector<norvane::Image> _frames;
};

TEST_F( InputStringTest, TypedLineWithinTheLimit )
{
    struct Case
    {
        const char * name;
        Script script;
        size_t limit;
        bool confirmed;
        std::string result;
    };

    // One letter more than the limit of 15 used below, so the p is the one refused.
    const Script sixteen = keys( { SDLK_a, SDLK_b, SDLK_c, SDLK_d, SDLK_e, SDLK_f, SDLK_g, SDLK_h, SDLK_i, SDLK_j, SDLK_k, SDLK_l, SDLK_m,
                                   SDLK_n, SDLK_o, SDLK_p } );
    // A limit of 0 means no limit. With the limit reached, backspace removes the o and z takes its
    // place. Confirming an empty line counts as cancelled. In the last row a, c, left and b give
    // "abc", home and delete leave "bc", and end and d make "bcd".
    const Case cases[] = {
        { "the 16th character is not taken", sixteen + keys( { SDLK_RETURN } ), 15, true, "abcdefghijklmno" },
        { "backspace works at the limit", sixteen + keys( { SDLK_BACKSPACE, SDLK_z, SDLK_RETURN } ), 15, true, "abcdefghijklmnz" },
        { "no limit", sixteen + keys( { SDLK_RETURN } ), 0, true, "abcdefghijklmnop" },
        { "an empty line confirmed", keys( { SDLK_RETURN } ), 15, false, "" },
        { "erased to nothing and confirmed", keys( { SDLK_a, SDLK_BACKSPACE, SDLK_RETURN } ), 15, false, "" },
        { "exit key clears", keys( { SDLK_a, SDLK_b, SDLK_ESCAPE } ), 15, false, "" },
        { "editing keys move the insertion point",
          keys( { SDLK_a, SDLK_c, SDLK_LEFT, SDLK_b, SDLK_HOME, SDLK_DELETE, SDLK_END, SDLK_d, SDLK_RETURN } ), 15, true, "bcd" },
    };
    for ( const Case & c : cases ) {
        const std::pair<bool, std::string> result = run( c.script, c.limit, c.name );
        EXPECT_EQ( result.first, c.confirmed ) << c.name;
        EXPECT_EQ( result.second, c.result ) << c.name;
    }
}

TEST_F( InputStringTest, ShiftTypesCapitalsAndShiftedCharacters )
{
    // The engine reads the modifiers from SDL's keyboard state, which pushed events do not change.
    SDL_SetModState( KMOD_LSHIFT );
    const std::pair<bool, std::string> result = run( keys( { SDLK_a, SDLK_1, SDLK_RETURN } ), 0, "shifted" );
    EXPECT_TRUE( result.first );
    EXPECT_EQ( result.second, "A!" );
}

TEST_F( InputStringTest, OkIsClickableOnlyWithText )
{
    // The field's height comes from its picture, and the frame is sized from header, field and 20
    // rows more, as the dialog does it. Otherwise the clicks would miss the buttons.
    const int32_t fieldHeight = norvane::AGG::GetICN( ICN::BUYBUILE, 3 ).height();
    const int32_t headerHeight = textHeight( "Your name:", LegacyFont::NORMAL );
    const norvane::Rect area = frameArea( headerHeight + fieldHeight + 20, true );
    const norvane::Point ok = leftButton( area );
    const norvane::Point cancel = rightButton( area );

    // The first click comes while the line is empty. Had it closed the dialog, polls would be left
    // over and the result would be empty. Frame i shows the screen before poll i is handled, so
    // frame 1 follows the press and frame 2 the release.
    const std::pair<bool, std::string> clickedTooSoon = run( click( ok ) + keys( { SDLK_x } ) + click( ok ), 0, "OK disabled at first" );
    EXPECT_TRUE( clickedTooSoon.first );
    EXPECT_EQ( clickedTooSoon.second, "x" );
    // The release of the first click changed nothing: the OK button stayed released and greyed.
    EXPECT_TRUE( sameImage( _frames[1], _frames[2] ) );

    const std::pair<bool, std::string> cancelled = run( keys( { SDLK_x } ) + click( cancel ), 0, "CANCEL clicked" );
    EXPECT_FALSE( cancelled.first );
    EXPECT_EQ( cancelled.second, "" );
}

TEST_F( InputStringTest, TooWideATextIsKeptButNotShown )
{
    // The field is 146 wide and takes texts narrower than 122 pixels; wide letters pass that after a few.
    Script script;
    // With one letter per poll, frame i shows the field after i letters.
    for ( int i = 0; i < 20; ++i ) {
        script.push_back( kit::keyStroke( SDLK_w ) );
    }
    script.push_back( kit::keyStroke( SDLK_RETURN ) );

    const std::pair<bool, std::string> result = run( script, 0, "wide text", "A title" );
    EXPECT_TRUE( result.first );
    EXPECT_EQ( result.second.size(), 20U );

    // The field changes with the first letters and then stays as it was when the last letter that fitted was typed.
    EXPECT_FALSE( sameImage( _frames[1], _frames[2] ) );
    // Both frames come after the text has outgrown the field, so the 20th letter changes the
    // string but not the picture.
    EXPECT_TRUE( sameImage( _frames[19], _frames[20] ) );
}

// Plays Dialog::ArmySplitTroop, which answers in three ways at once: the return value, the count
// and the fast split flag.
class ArmySplitTest : public InputDialogTest
{
protected:
    // The result is 0 for a cancelled dialog and otherwise the number of parts: 2 for a plain
    // count, 2 to 4 for a picture. The other two are passed in and come back changed by the
    // dialog.
    struct Outcome
    {
        int result;
        uint32_t count;
        bool fastSplit;
    };

    Outcome run( const uint32_t freeSlots, const uint32_t max, const uint32_t count, const bool fastSplit, const Script & script,
                 const std::string & what )
    {
        Outcome outcome{ 0, count, fastSplit };
        kit::DialogEvents events( script );
        outcome.result = Dialog::ArmySplitTroop( freeSlots, max, outcome.count, outcome.fastSplit );
        expectClosedCleanly( events, script, what );
        _frames = events.frames();
        return outcome;
    }

    // The inner area of the split dialog's frame for a number of free slots.
    static norvane::Rect splitArea( const uint32_t freeSlots )
    {
        // From two free slots on, the dialog needs room for a row of pictures. The two arguments
        // add up to 160 either way: 45 and 115, or 100 and 60.
        const int32_t height = freeSlots < 2 ? 45 : 100;
        // Built just to learn its area, which is copied out. The frame is gone again when the
        // function returns, before the dialog under test opens.
        const Dialog::NonFixedFrameBox frame( height, 160 - height, true );
        return frame.area;
    }

    // The centre of split picture i of k.
    static norvane::Point picture( const norvane::Rect & area, const int32_t i, const int32_t k )
    {
        // The pictures are 44 wide with gaps of 10, centred as a row. For k = 3 the offsets are
        // -3, -1 and 1, which puts the centres at -54, 0 and 54 from the middle of the area.
        const int32_t centre = area.x + area.width / 2;
        const int32_t offset = 2 * i - k;
        return { centre + ( offset * 44 ) / 2 + 5 * offset + 5 + 22, area.y + 95 + 10 };
    }

    std::vector<norvane::Image> _frames;
};

TEST_F( ArmySplitTest, OneFreeSlotMovesACount )
{
    const norvane::Rect area = splitArea( 1 );
    const norvane::Point ok = leftButton( area );
    const norvane::Point up = { area.x + 148, area.y + 37 };

    struct Case
    {
        const char * name;
        uint32_t max;
        uint32_t count;
        Script script;
        int result;
        uint32_t countAfter;
        bool fastAfter;
    };

    // MIN and MAX share one place, so the second click on it finds MAX, as the count is then 1,
    // and gives 10. Confirming without a picture clears the fast split flag, while cancelling
    // leaves both count and flag as they came in.
    const Case cases[] = {
        { "OK at once", 10, 5, click( ok ), 2, 5, false },
        { "up arrow", 10, 5, click( up ) + click( ok ), 2, 6, false },
        { "typed digits", 10, 5, keys( { SDLK_BACKSPACE, SDLK_8 } ) + click( ok ), 2, 8, false },
        // The MIN button stands where MAX would, while the count is above 1.
        { "MIN", 10, 5, click( { area.x + 170, area.y + 35 } ) + click( ok ), 2, 1, false },
        { "MAX after MIN", 10, 5, click( { area.x + 170, area.y + 35 } ) + click( { area.x + 170, area.y + 35 } ) + click( ok ), 2, 10,
          false },
        { "nothing to move", 0, 0, click( { area.x + 170, area.y + 35 } ) + click( up ) + click( ok ), 2, 0, false },
        { "fast split asked without pictures", 10, 3, click( ok ), 2, 3, false },
        { "cancelled", 10, 5, keys( { SDLK_ESCAPE } ), 0, 5, true },
    };
    for ( const Case & c : cases ) {
        // All rows but the first enter with the fast split flag set, so a false afterwards shows
        // that the dialog cleared it.
        const Outcome outcome = run( 1, c.max, c.count, std::string( c.name ) != "OK at once", c.script, c.name );
        EXPECT_EQ( outcome.result, c.result ) << c.name;
        EXPECT_EQ( outcome.count, c.countAfter ) << c.name;
        EXPECT_EQ( outcome.fastSplit, c.fastAfter ) << c.name;
    }
}

TEST_F( ArmySplitTest, PicturesChooseAFastSplitUntilTheCountChanges )
{
    const norvane::Rect area = splitArea( 4 );
    const norvane::Point ok = leftButton( area );
    const norvane::Point up = { area.x + 148, area.y + 37 };

    struct Case
    {
        const char * name;
        bool fastOnEntry;
        Script script;
        int result;
        bool fastAfter;
        uint32_t countAfter;
    };

    // Picture i stands for a split into i + 2 parts, so the third one returns 4. The arrow raises
    // the count from 5 to 6 and drops the chosen picture, which brings the result back to 2. A
    // picture clicked after the arrow sets the fast split again but keeps the 6.
    const Case cases[] = {
        { "preselected split into 2", true, click( ok ), 2, true, 5 },
        { "third picture", true, click( picture( area, 2, 3 ) ) + click( ok ), 4, true, 5 },
        { "second picture without preselection", false, click( picture( area, 1, 3 ) ) + click( ok ), 3, true, 5 },
        { "an arrow after a picture", true, click( picture( area, 2, 3 ) ) + click( up ) + click( ok ), 2, false, 6 },
        { "a picture after an arrow", false, click( up ) + click( picture( area, 0, 3 ) ) + click( ok ), 2, true, 6 },
        { "nothing chosen", false, click( ok ), 2, false, 5 },
    };
    for ( const Case & c : cases ) {
        const Outcome outcome = run( 4, 10, 5, c.fastOnEntry, c.script, c.name );
        EXPECT_EQ( outcome.result, c.result ) << c.name;
        EXPECT_EQ( outcome.fastSplit, c.fastAfter ) << c.name;
        EXPECT_EQ( outcome.count, c.countAfter ) << c.name;
    }
}
