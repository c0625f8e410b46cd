// The adventure options panel run through its real input loop, fed by the kit's dialog
// events. The sheets are coded, so a test reads back which frame lies where; what the
// panel covered and the cursor must be as before once it closes.
#include "dialog_adventure_options.h"

#include <string>

#include <gtest/gtest.h>

#include "adventure_dialogs_fixture.h"
#include "dialog.h"
#include "dialog_program.h"
#include "icn.h"

namespace {
    // The order matters: a value indexes optionsOffsets, and its doubled value is the button's
    // released frame, with the pressed one right after it. OPT_DIG is 3, so its frames are 6 and
    // 7. The loops below run from OPT_WORLD to OPT_CANCEL, so those two must stay first and last.
    enum OptionsButtonIndex
    {
        OPT_WORLD,
        OPT_PUZZLE,
        OPT_INFO,
        OPT_DIG,
        OPT_CANCEL
    };

    // Top left corners relative to optionsOrigin(), in the order of OptionsButtonIndex: two
    // columns of two buttons, then the cancel button by itself on the lowest row.
    constexpr norvane::Point optionsOffsets[] = { { 62, 30 }, { 195, 30 }, { 62, 107 }, { 195, 107 }, { 128, 184 } };

    norvane::Point optionsOrigin()
    {
        // The 16 is taken in before the halving, so it moves the panel by 8 pixels. The size is
        // read at each call, so positions worked out before a resize no longer fit after it.
        const norvane::Display & display = norvane::Display::instance();
        return { ( display.width() - kit::adventureOptionsWidth - 16 ) / 2, ( display.height() - kit::adventureOptionsHeight + 16 ) / 2 };
    }

    norvane::Rect optionsButtonRect( const int button )
    {
        // The cancel button has a size of its own; the other four share one.
        const bool cancel = button == OPT_CANCEL;
        const norvane::Point origin = optionsOrigin();
        return { origin.x + optionsOffsets[button].x, origin.y + optionsOffsets[button].y,
                 cancel ? kit::adventureOptionsCancelWidth : kit::adventureOptionsButtonWidth,
                 cancel ? kit::adventureOptionsCancelHeight : kit::adventureOptionsButtonHeight };
    }

    // Gives the scripts a point well inside the button, so clicks and held presses do not depend
    // on how its border is treated.
    norvane::Point optionsButtonCentre( const int button )
    {
        const norvane::Rect rect = optionsButtonRect( button );
        return { rect.x + rect.width / 2, rect.y + rect.height / 2 };
    }

    class AdventureOptions : public advkit::Fixture
    {
    protected:
        // Runs the window function itself, without an answerer. A script must contain whatever
        // closes the panel, since an overrun fails the test. The frames and boxes are handed over
        // only when a caller passes `run`.
        static int runOptions( const advkit::Script & script, const bool digAllowed, advkit::Run * run = nullptr )
        {
            int result = -1;
            advkit::Run played =
                advkit::play( script, [&result, digAllowed] { result = Dialog::Windows::AdventureOptions( digAllowed ); } );
            EXPECT_EQ( played.overrun, 0u );
            if ( run != nullptr ) {
                *run = std::move( played );
            }
            return result;
        }
    };
} // namespace

// The script positions are worked out while the table is built, at the 640 x 480 that SetUp has
// set. The information row passes false for digging, so it also shows that a disabled dig button
// leaves its neighbour working.
TEST_F( AdventureOptions, EachButtonGivesItsCodeAndTheDefaultKeysCancel )
{
    struct Case
    {
        const char * what;
        advkit::Script script;
        bool digAllowed;
        int expected;
    };
    const Case cases[] = {
        { "world", advkit::click( optionsButtonCentre( OPT_WORLD ) ), true, Dialog::WORLD },
        { "puzzle", advkit::click( optionsButtonCentre( OPT_PUZZLE ) ), true, Dialog::PUZZLE },
        { "information", advkit::click( optionsButtonCentre( OPT_INFO ) ), false, Dialog::INFO },
        { "dig", advkit::click( optionsButtonCentre( OPT_DIG ) ), true, Dialog::DIG },
        { "cancel", advkit::click( optionsButtonCentre( OPT_CANCEL ) ), true, Dialog::CANCEL },
        // Neither key chooses a button, not even the one under the mouse.
        { "enter",
          advkit::Script{ { kit::mouseMotion( optionsButtonCentre( OPT_DIG ).x, optionsButtonCentre( OPT_DIG ).y ) } } +
              advkit::press( SDLK_RETURN ),
          true, Dialog::CANCEL },
        { "escape", advkit::press( SDLK_ESCAPE ), true, Dialog::CANCEL },
        // Without a focused hero the dig button ignores its click and the panel stays open.
        { "dig disabled", advkit::click( optionsButtonCentre( OPT_DIG ) ) + advkit::press( SDLK_ESCAPE ), false, Dialog::CANCEL },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( runOptions( c.script, c.digAllowed ), c.expected ) << c.what;
        // The display is not refilled between cases, so each one starts from what the last one
        // left. Checking here ties a leftover pixel to the case that caused it.
        expectAllBack( c.what );
    }
}

// Each right hold should produce one box, so five holds in enum order give five boxes in the order
// of `helps`. Escape comes last because a right hold does not close the panel.
TEST_F( AdventureOptions, EveryButtonExplainsItselfWhileTheRightButtonIsHeldEvenTheDisabledDig )
{
    advkit::Script script;
    for ( int button = OPT_WORLD; button <= OPT_CANCEL; ++button ) {
        script = script + advkit::rightHold( optionsButtonCentre( button ) );
    }
    advkit::Run run;
    EXPECT_EQ( runOptions( script + advkit::press( SDLK_ESCAPE ), false, &run ), Dialog::CANCEL );
    const char * helps[] = { "View the entire world.", "View the obelisk puzzle.",
                             "View information on the scenario you are currently playing.", "Dig for the Ultimate Artifact.",
                             "Exit this menu without doing anything." };
    // This has to stop the test on a mismatch, because the loop below indexes five boxes without
    // looking at the size again.
    ASSERT_EQ( run.boxes.size(), 5u );
    for ( size_t i = 0; i < 5; ++i ) {
        EXPECT_NE( run.boxes[i].find( helps[i] ), std::string::npos ) << run.boxes[i];
    }
    expectAllBack( "help" );
}

// The interface and the display size are set before the panel opens, and the button rectangles are
// worked out after that, so they follow the new size. The resize also refills the display with the
// untouched colour that expectAllBack counts against.
TEST_F( AdventureOptions, EachInterfaceDrawsFromItsOwnSheetsEightPixelsOffTheCentreAtAnySize )
{
    struct Case
    {
        bool evil;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = { { false, 640, 480 }, { true, 640, 480 }, { false, 1024, 768 } };
    for ( const Case & c : cases ) {
        Settings::Get().SetEvilInterface( c.evil );
        resizeDisplay( c.width, c.height );
        advkit::Run run;
        runOptions( advkit::press( SDLK_ESCAPE ), true, &run );
        const kit::DecodedPicture picture( run.firstFrame );
        const int background = c.evil ? ICN::APANBKGE : ICN::APANBKG;
        const int buttons = c.evil ? ICN::APANELE : ICN::APANEL;
        // The panel's centre lies 8 pixels left of and below the display's.
        const norvane::Rect panel = picture.bounds( background, 0 );
        // At 640 x 480 the panel's centre is expected at 312, 248; at 1024 x 768 it is expected at
        // 504, 392.
        EXPECT_EQ( panel.x + kit::adventureOptionsWidth / 2, c.width / 2 - 8 ) << c.width;
        EXPECT_EQ( panel.y + kit::adventureOptionsHeight / 2, c.height / 2 + 8 ) << c.width;
        for ( int button = OPT_WORLD; button <= OPT_CANCEL; ++button ) {
            // Even frames are the released looks: 0 for the world button up to 8 for cancel.
            EXPECT_TRUE( picture.fills( optionsButtonRect( button ), buttons, static_cast<uint32_t>( 2 * button ) ) )
                << c.evil << " " << button;
        }
        expectAllBack( c.evil ? "evil" : "good" );
    }
}

// Both passes play the same script and differ only in `allowed`, which is also the expected answer
// of both frame checks.
TEST_F( AdventureOptions, ADisabledDigButtonIsDrawnDarkAndNeverPressed )
{
    const norvane::Point dig = optionsButtonCentre( OPT_DIG );
    // The empty second step keeps the button down for another round, so that a frame of the held
    // state exists.
    const advkit::Script holdDig{ { kit::mouseMotion( dig.x, dig.y ), kit::mouseDown( SDL_BUTTON_LEFT, dig.x, dig.y ) }, {} };
    for ( const bool allowed : { true, false } ) {
        advkit::Run run;
        // The mouse leaves the button before it is released, so the press does not count as a
        // click on dig and the panel stays open until Escape.
        runOptions( holdDig + advkit::Script{ { kit::mouseMotion( 5, 5 ), kit::mouseUp( SDL_BUTTON_LEFT, 5, 5 ) } } +
                        advkit::press( SDLK_ESCAPE ),
                    allowed, &run );
        ASSERT_GE( run.frames.size(), 3u );
        const kit::DecodedPicture first( run.frames[0] );
        const kit::DecodedPicture held( run.frames[2] );
        // Enabled: the released frame, then the pressed one while held. Disabled: a darkened look, which shows no frame.
        EXPECT_EQ( first.at( dig.x, dig.y ).is( ICN::APANEL, 6 ), allowed );
        EXPECT_EQ( held.at( dig.x, dig.y ).is( ICN::APANEL, 7 ), allowed );
        expectAllBack( allowed ? "enabled" : "disabled" );
    }
}

TEST_F( AdventureOptions, GalleryWithDigEnabledAndDisabledInBothLooks )
{
    struct Case
    {
        bool evil;
        bool dig;
        const char * name;
        uint32_t checksum;
    };
    const Case cases[] = { { false, true, "adventure_options_good.png", 3891366083U },
                           { false, false, "adventure_options_good_nodig.png", 456140836U },
                           { true, true, "adventure_options_evil.png", 1905302814U },
                           { true, false, "adventure_options_evil_nodig.png", 3440379941U } };
    for ( const Case & c : cases ) {
        Settings::Get().SetEvilInterface( c.evil );
        // The checksum covers the whole display, so this background colour is part of all four
        // golden values. It is not the untouched colour, which is why expectAllBack cannot be used
        // in this test.
        norvane::Display::instance().fill( 40 );
        advkit::Run run;
        runOptions( advkit::press( SDLK_ESCAPE ), c.dig, &run );
        advkit::expectGallery( run.firstFrame, c.name, c.checksum );
    }
}

// Goes through Dialog::AdventureOptions and the installed answerer, where runOptions calls the
// window directly; the overrun therefore has to be checked here. TearDown removes the answerer
// again.
TEST_F( AdventureOptions, TheProgramsAnswerOpensThePanel )
{
    Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
    int result = -1;
    const advkit::Run run =
        advkit::play( advkit::click( optionsButtonCentre( OPT_PUZZLE ) ), [&result] { result = Dialog::AdventureOptions( true ); } );
    EXPECT_EQ( result, Dialog::PUZZLE );
    EXPECT_EQ( run.overrun, 0u );
    expectAllBack( "answerer" );
}
