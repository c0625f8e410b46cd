/*
 * Checks the kingdom income window by its pixels. Input is scripted as a list of polls, the window
 * runs until that input closes it, and the picture is compared with one drawn by the general
 * message functions or with the display as it was before. The script has to exist before the
 * window opens, because the call returns only once the window has closed.
 */
#include "ui_kingdom_income.h"

#include <gtest/gtest.h>

#include "castle.h"
#include "dialog.h"
#include "element_screen.h"
#include "kingdom.h"
#include "kit_dialogs.h"
#include "localevent.h"
#include "race.h"
#include "resource.h"
#include "ui_dialog_element.h"

namespace {
    class KingdomIncomeTest : public element_test::ElementScreen
    {
    protected:
        // The first frame of a window that closes on Enter.
        template <class Show>
        static norvane::Image incomeFrame( Show show )
        {
            // The first poll is empty and the second brings Enter.
            kit::DialogEvents events( { {}, kit::keyStroke( SDLK_RETURN ) } );
            show();
            EXPECT_EQ( events.overrun(), 0U );
            EXPECT_FALSE( events.frames().empty() );
            // The frames belong to the local events object, so the picture is copied before it
            // goes. With no frame, an empty image avoids indexing an empty list.
            return events.frames().empty() ? norvane::Image() : dialog_test::copyOf( events.frames()[0] );
        }

        const norvane::Text title{ "Kingdom Income", element_test::yellow };
        const norvane::Text body{ "Kingdom Income per day.", element_test::white };
    };
} // namespace

TEST_F( KingdomIncomeTest, ShowsTheDailyIncomeOfTheKingdomAsResourceElements )
{
    struct Case
    {
        const char * name;
        uint32_t buildings;
        Funds shown;
    };
    // A neutral kingdom: no player, so no computer's gold factor.
    const Case cases[] = {
        { "no towns earns nothing", 0, Funds() },
        { "a castle earns gold only", BUILD_CASTLE, Funds( Resource::GOLD, 1000 ) },
        { "a tent with a statue", BUILD_TENT | BUILD_STATUE, Funds( Resource::GOLD, 500 ) },
    };
    for ( const Case & c : cases ) {
        Kingdom kingdom;
        Castle town( Race::KNIGHT, 0, "Harrowgate", { 3, 3 }, c.buildings );
        // With 0 buildings the town is never added, so the kingdom owns none.
        if ( c.buildings != 0 ) {
            kingdom.AddCastle( &town );
        }

        const norvane::Image shown = incomeFrame( [&kingdom]() { norvane::showKingdomIncome( kingdom, Dialog::BUTTONS_OK ); } );
        const norvane::Image expected = incomeFrame(
            [this, &c]() { EXPECT_EQ( norvane::showResourceMessage( title, body, Dialog::BUTTONS_OK, c.shown ), Dialog::OK ); } );
        EXPECT_TRUE( dialog_test::sameImage( shown, expected ) ) << c.name;
    }

    // Without income the window is the title and the body alone.
    const Kingdom poor;
    const norvane::Image shown = incomeFrame( [&poor]() { norvane::showKingdomIncome( poor, Dialog::BUTTONS_OK ); } );
    const norvane::Image plain = incomeFrame( [this]() { norvane::showMessage( title, body, Dialog::BUTTONS_OK ); } );
    EXPECT_TRUE( dialog_test::sameImage( shown, plain ) );
}

TEST_F( KingdomIncomeTest, WithoutButtonsItClosesWhenTheRightButtonIsReleased )
{
    const norvane::Image before = dialog_test::copyOf( display() );
    kit::DialogEvents events( { { kit::mouseMotion( 300, 200 ), kit::mouseDown( SDL_BUTTON_RIGHT, 300, 200 ) } } );
    LocalEvent::Get().HandleEvents( false, false );
    // The button has to count as held before the window opens; the call above takes the first
    // scripted poll for that.
    ASSERT_TRUE( LocalEvent::Get().MousePressRight() );

    // Enter changes nothing while the button is held.
    events.addPolls( { {}, kit::keyStroke( SDLK_RETURN ), {}, { kit::mouseUp( SDL_BUTTON_RIGHT, 300, 200 ) } } );
    const Kingdom kingdom;
    norvane::showKingdomIncome( kingdom, 0 );
    EXPECT_EQ( events.overrun(), 0U );
    // One poll went to HandleEvents and four to the window. Had Enter closed it, the count would
    // be 3.
    EXPECT_EQ( events.polls(), 5U );
    EXPECT_TRUE( dialog_test::sameImage( display(), before ) );
}
