// The hero screen reached from a person's turn on the adventure screen, by the "open focus"
// key and by a click on the hero in focus: the script's clicks go on into the screen,
// rearrange troops and artifacts and switch the formation, the screen closes, and the hero
// and the adventure screen's pending redraw show the result.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "army.h"
#include "artifact.h"
#include "color.h"
#include "game_over.h"
#include "heroes.h"
#include "interface_basic.h"
#include "interface_turn.h"
#include "kingdom.h"
#include "kit_adventure_script.h"
#include "kit_clock.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_human_turn.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "maps.h"
#include "monster.h"
#include "players.h"
#include "world.h"

namespace {
    constexpr int32_t heroTurnMapSide = 32;
    constexpr int32_t heroTurnIndex = 10 * heroTurnMapSide + 10;
    // What the map must draw again once the screen has closed over it: the map, the radar and the hero icons.
    constexpr int32_t heroTurnFocusRedraw = Interface::REDRAW_GAMEAREA | Interface::REDRAW_RADAR | Interface::REDRAW_HEROES;

    class HeroScreenFromTheMap : public ::testing::Test
    {
    protected:
        HeroScreenFromTheMap()
        {
            EXPECT_TRUE( _video.isReady() );
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            kit::startHumanTurn( [this]() { return _now; } );
            kit::buildExploredWorld( heroTurnMapSide );
            world.SetCalendar( 1, 1, 1 );

            _hero = world.GetHeroes( 0 );
            _hero->SetCenter( Maps::GetPoint( heroTurnIndex ) );
            world.GetTiles( heroTurnIndex ).SetHeroes( _hero );
            _hero->SetColor( Color::BLUE );
            world.GetKingdom( Color::BLUE ).AddHeroes( _hero );
            for ( Artifact & artifact : _hero->GetBagArtifacts() ) {
                artifact = Artifact( Artifact::UNKNOWN );
            }
            _hero->GetBagArtifacts()[1] = Artifact( Artifact::LUCKY_RABBITS_FOOT );
            Army & army = _hero->GetArmy();
            army.Clean();
            army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
            army.SetSpreadFormat( true );

            layOut();
            basic().clearRequests();
            // The game never ends here: these tests are about the screen, not about winning.
            GameOver::Result::Get().SetCheck( [] { return norvane::GAME_NONE; } );
            Players::Get( Color::BLUE )->GetFocus().Set( _hero );
            basic().SetFocus( _hero );
        }

        ~HeroScreenFromTheMap() override
        {
            basic().SetFocus( static_cast<Heroes *>( nullptr ) );
            kit::endHumanTurn();
        }

        static void layOut()
        {
            kit::layOutAdventureScreen();
            basic().getGameArea().SetCenter( Maps::GetPoint( heroTurnIndex ) );
        }

        static Interface::Basic & basic() { return Interface::Basic::Get(); }

        // The flags of the first redraw of the adventure screen after the hero screen opened; 0 when none came.
        static int32_t redrawAfterTheScreen()
        {
            bool opened = false;
            for ( const std::string & request : basic().requests() ) {
                opened = opened || request.rfind( "Heroes::OpenDialog ", 0 ) == 0;
                if ( opened && request.rfind( "Redraw ", 0 ) == 0 ) {
                    return std::stoi( request.substr( 7 ) );
                }
            }
            return 0;
        }

        // The hero screen fills the 640 x 480 display: its places are screen points.
        void clickOnHeroScreen( const int32_t x, const int32_t y )
        {
            for ( std::vector<SDL_Event> & poll : kit::leftClick( x, y ) ) {
                _script.addEvents( std::move( poll ) );
            }
        }

        kit::VideoSession _video;
        kit::IsolatedRoots _roots;
        kit::ManualClock _clock;
        uint64_t _now{ 1000 };
        kit::AdventureScript _script;
        Heroes * _hero{ nullptr };
    };
} // namespace

TEST_F( HeroScreenFromTheMap, ChangesMadeOnTheScreenStayAndTheMapDrawsItselfAgain )
{
    Interface::HumanTurnLoop turn( basic(), world.GetKingdom( Color::BLUE ) );
    Army & army = _hero->GetArmy();
    BagArtifacts & bag = _hero->GetBagArtifacts();

    // By the key: a troop moves to the fourth cell, the charm to the second row, the formation to grouped.
    basic().clearRequests();
    ASSERT_TRUE( _script.play( "press open focus" ) );
    clickOnHeroScreen( 156 + 41, 130 + 46 );
    clickOnHeroScreen( 156 + 3 * 88 + 41, 130 + 46 );
    clickOnHeroScreen( 51 + 79 + 32, 308 + 32 );
    clickOnHeroScreen( 51 + 4 * 79 + 32, 308 + 79 + 32 );
    clickOnHeroScreen( 552 + 10, 63 + 10 );
    _script.addEvents( kit::keyStroke( SDLK_ESCAPE ) );
    turn.pass();

    EXPECT_TRUE( _script.finished() ) << _script.stepsLeft();
    EXPECT_EQ( army.GetTroop( 3 )->GetID(), Monster::PEASANT );
    EXPECT_FALSE( army.GetTroop( 0 )->isValid() );
    EXPECT_EQ( bag[11].GetID(), Artifact::LUCKY_RABBITS_FOOT );
    EXPECT_FALSE( army.isSpreadFormat() );
    EXPECT_EQ( redrawAfterTheScreen() & heroTurnFocusRedraw, heroTurnFocusRedraw );
    EXPECT_EQ( basic().GetFocusHeroes(), _hero );

    // By a click on the hero in focus: the formation goes back to spread.
    basic().clearRequests();
    _script.addEvents( kit::leftClickAt( kit::adventureTilePoint( heroTurnIndex ) ) );
    clickOnHeroScreen( 516 + 10, 63 + 10 );
    _script.addEvents( kit::keyStroke( SDLK_ESCAPE ) );
    turn.pass();

    EXPECT_TRUE( _script.finished() ) << _script.stepsLeft();
    EXPECT_TRUE( army.isSpreadFormat() );
    EXPECT_EQ( redrawAfterTheScreen() & heroTurnFocusRedraw, heroTurnFocusRedraw );
}
