// A walk through the town screen on the data set's map: Blue's town is built up, stocked and visited through the
// screen's own windows, in a real window under the dummy drivers, and every step is checked against the town model's
// own answers.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "army.h"
#include "artifact.h"
#include "building_info.h"
#include "castle.h"
#include "castle_ui.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "image.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_human_turn.h"
#include "kit_screen.h"
#include "kit_townscreen_sheets.h"
#include "localevent.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "monster.h"
#include "payment.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace {
    // The recruit window takes every creature offered.
    class TakeAllAnswerer : public Dialog::Answerer
    {
    public:
        Troop RecruitMonster( const Monster & monster, const uint32_t available, bool /* allowDowngrade */, int32_t /* offset */ ) override
        {
            return Troop( monster, available );
        }
    };

    // The script's polls each move the delay clock on by the step before they begin, so that every fade and held
    // button advances without waiting.
    class WalkEvents : public kit::DialogEvents
    {
    public:
        WalkEvents( std::vector<std::vector<SDL_Event>> polls, uint64_t & now ) : DialogEvents( std::move( polls ) ), _now( now ) {}

        bool poll( SDL_Event & event ) override
        {
            if ( !_inPoll ) {
                _now += 130;
                _inPoll = true;
            }
            _inPoll = DialogEvents::poll( event );
            return _inPoll;
        }

    private:
        uint64_t & _now;
        bool _inPoll{ false };
    };

    std::vector<SDL_Event> walkClickAt( const int32_t x, const int32_t y )
    {
        return { kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_LEFT, x, y ), kit::mouseUp( SDL_BUTTON_LEFT, x, y ) };
    }

    std::vector<SDL_Event> walkHotkey( const int event )
    {
        return kit::keyStroke( Game::HotKeyCode( event ) );
    }

    std::vector<std::vector<SDL_Event>> walkRepeated( const std::vector<SDL_Event> & poll, const size_t count )
    {
        return std::vector<std::vector<SDL_Event>>( count, poll );
    }

    class TownWalk : public ::testing::Test
    {
    protected:
        TownWalk() : _savedInfo( Settings::Get().CurrentFileInfo() )
        {
            EXPECT_TRUE( _video.isReady() );
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            kit::startHumanTurn( [this]() { return _now; } );
            LocalEvent::Get().PauseCycling();
            _guardians = Settings::Get().ExtCastleAllowGuardians();
            Settings::Get().ExtSetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            Dialog::SetAnswerer( std::make_unique<TakeAllAnswerer>() );
            Heroes::SetOpenDialogAnswerer( []( Heroes &, bool, bool, bool, bool ) { return Dialog::CANCEL; } );
        }

        ~TownWalk() override
        {
            Heroes::SetOpenDialogAnswerer( {} );
            Dialog::SetAnswerer( nullptr );
            if ( !_guardians ) {
                Settings::Get().ExtResetModes( Settings::CASTLE_ALLOW_GUARDIANS );
            }
            LocalEvent::Get().ResumeCycling();
            kit::endHumanTurn();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
        }

        TownWalk( const TownWalk & ) = delete;
        TownWalk & operator=( const TownWalk & ) = delete;

        static void newGame()
        {
            const Maps::MapsFileInfoList list = Maps::PrepareMapsFileInfoList( false );
            ASSERT_EQ( list.size(), 1u );
            const Maps::FileInfo info = list.front();
            Rand::CurrentThreadRandomDevice().seed( 38 );
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( info );
            conf.GetPlayers().Init( info );
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            Players::SetPlayerControl( Color::GREEN, CONTROL_AI );
            conf.GetPlayers().SetStartGame();
            conf.GetPlayers().setCurrentColor( Color::BLUE );
            ASSERT_TRUE( world.LoadMapMP2( info.file ) );
        }

        kit::VideoSession _video;
        kit::IsolatedRoots _roots;
        Maps::FileInfo _savedInfo;
        uint64_t _now{ 1000 };
        bool _guardians{ false };
    };
} // namespace

TEST_F( TownWalk, ATownIsBuiltStockedAndVisitedThroughItsScreen )
{
    newGame();
    Kingdom & blue = world.GetKingdom( Color::BLUE );
    Castle * town = world.getCastleEntrance( Maps::GetPoint( kit::datasetBlueTown ) );
    Castle * second = world.getCastleEntrance( Maps::GetPoint( kit::datasetGreenTown ) );
    ASSERT_NE( town, nullptr );
    ASSERT_NE( second, nullptr );

    // Green's town becomes Blue's second town.
    world.GetKingdom( second->GetColor() ).RemoveCastle( second );
    second->ChangeColor( Color::BLUE );
    blue.AddCastle( second );
    ASSERT_EQ( blue.GetCastles().size(), 2u );
    ASSERT_EQ( blue.GetCastles()[0], town );

    // Blue's own town gets a castle, the first dwelling with five creatures, the guild's first level and a guest.
    blue.AddFundsResource( Funds( 100, 100, 100, 100, 100, 100, 100000 ) );
    for ( const uint32_t building : { BUILD_CASTLE, DWELLING_MONSTER1, BUILD_MAGEGUILD1, BUILD_WELL } ) {
        if ( !town->isBuild( building ) ) {
            town->SetModes( Castle::ALLOWCASTLE | Castle::ALLOWBUILD );
            ASSERT_TRUE( town->BuyBuilding( building ) ) << building;
        }
    }
    town->SetModes( Castle::ALLOWBUILD );
    // The dwelling to buy: the first the town may build now, with its tile in the construction window.
    struct DwellingTile
    {
        uint32_t building;
        int32_t x;
        int32_t y;
    };
    const DwellingTile tiles[] = { { DWELLING_MONSTER2, 149, 2 },
                                   { DWELLING_MONSTER3, 293, 2 },
                                   { DWELLING_MONSTER4, 5, 77 },
                                   { DWELLING_MONSTER5, 149, 77 },
                                   { DWELLING_MONSTER6, 293, 77 } };
    const DwellingTile * target = nullptr;
    for ( const DwellingTile & tile : tiles ) {
        if ( town->CheckBuyBuilding( tile.building ) == Castle::BUILDING_ALLOWED ) {
            target = &tile;
            break;
        }
    }
    ASSERT_NE( target, nullptr );
    *town->GetDwelling( DWELLING_MONSTER1 ) = 5;

    Heroes * guest = world.GetHeroes( Maps::GetPoint( kit::datasetBlueHero ) );
    ASSERT_NE( guest, nullptr );
    world.GetTiles( kit::datasetBlueHero ).SetHeroes( nullptr );
    guest->SetCenter( town->GetCenter() );
    world.GetTiles( town->GetIndex() ).SetHeroes( guest );
    Heroes * hired = blue.GetRecruits().GetHero1();
    ASSERT_NE( hired, nullptr );
    for ( Heroes * hero : { guest, hired } ) {
        for ( Artifact & artifact : hero->GetBagArtifacts() ) {
            artifact = Artifact( Artifact::UNKNOWN );
        }
    }
    ASSERT_EQ( world.GetHeroes( *town ), CastleHeroes( guest, nullptr ) );

    const int race = town->GetRace();
    const auto creatures = [&]( const Monster & monster ) {
        return town->GetGarrison().GetCountMonsters( monster ) + guest->GetArmy().GetCountMonsters( monster ) +
               hired->GetArmy().GetCountMonsters( monster );
    };
    // The creatures of every level in the town's armies, by the level's best built form at the end.
    const uint32_t levels[] = { DWELLING_MONSTER1, DWELLING_MONSTER2, DWELLING_MONSTER3,
                                DWELLING_MONSTER4, DWELLING_MONSTER5, DWELLING_MONSTER6 };
    std::vector<uint32_t> before;
    for ( const uint32_t level : levels ) {
        before.push_back( creatures( Monster( race, town->GetActualDwelling( level ) != 0 ? town->GetActualDwelling( level ) : level ) ) );
    }
    const Funds fundsBefore = blue.GetFunds();

    const norvane::Sprite exchange = norvane::getHeroExchangeImage();
    const int32_t nextX = kit::townSwitchButtonWidth + kit::townStatusBarWidth + 10;
    const std::vector<SDL_Event> none;
    std::vector<std::vector<SDL_Event>> script;
    // 1. The construction window's dwelling tile, its buy dialog's OK, then the other 16 steps of the fade.
    script = script + std::vector<std::vector<SDL_Event>>{ walkHotkey( 78 ), walkClickAt( target->x + 60, target->y + 30 ),
                                                           kit::keyStroke( SDLK_RETURN ) };
    script = script + walkRepeated( none, 16 );
    // 2. Recruiting from the first dwelling.
    script = script + std::vector<std::vector<SDL_Event>>{ walkHotkey( 66 ) };
    // 3. A hero hired from the construction window's first box, then the 26 steps of the guest's fade.
    script =
        script + std::vector<std::vector<SDL_Event>>{ walkHotkey( 78 ), walkClickAt( 443 + 50, 260 + 40 ), kit::keyStroke( SDLK_RETURN ) };
    script = script + walkRepeated( none, 26 );
    // 4. The heroes swapped.
    script = script + std::vector<std::vector<SDL_Event>>{ walkClickAt( 4 + exchange.height() / 2, 348 + exchange.width() / 2 ) };
    // 5. The well's buy-all with YES, and the well closed.
    script = script + std::vector<std::vector<SDL_Event>>{ walkHotkey( 72 ), walkHotkey( 79 ), kit::keyStroke( SDLK_RETURN ),
                                                           kit::keyStroke( SDLK_ESCAPE ) };
    // 6. The guild: both heroes buy a book, then the guild window is closed.
    script = script + std::vector<std::vector<SDL_Event>>{ walkHotkey( 74 ), kit::keyStroke( SDLK_RETURN ), kit::keyStroke( SDLK_RETURN ),
                                                           kit::keyStroke( SDLK_ESCAPE ) };
    // 7. The next-town button held until it repeats after half a second.
    script =
        script + std::vector<std::vector<SDL_Event>>{ { kit::mouseMotion( nextX, 470 ), kit::mouseDown( SDL_BUTTON_LEFT, nextX, 470 ) } };
    script = script + walkRepeated( none, 4 );
    // 8. The button let go away from it, and the second town's screen left with the exit hotkey.
    script = script + std::vector<std::vector<SDL_Event>>{ { kit::mouseMotion( 300, 470 ), kit::mouseUp( SDL_BUTTON_LEFT, 300, 470 ) },
                                                           kit::keyStroke( SDLK_ESCAPE ) };

    norvane::Display & display = norvane::Display::instance();
    display.fill( 17 );
    Cursor::Get().SetThemes( Cursor::POINTER + 6 );
    Interface::Basic::Get().clearRequests();
    {
        WalkEvents events( script, _now );
        Game::OpenCastleDialog( *town, false );
        EXPECT_EQ( events.overrun(), 0U );
        EXPECT_EQ( events.polls(), script.size() );
    }
    EXPECT_EQ( Cursor::Get().Themes(), Cursor::POINTER + 6 );
    norvane::Image plain( display.width(), display.height() );
    plain.fill( 17 );
    EXPECT_TRUE( std::equal( display.image(), display.image() + display.width() * display.height(), plain.image() ) );

    std::vector<std::string> opened;
    for ( const std::string & line : Interface::Basic::Get().requests() ) {
        if ( line.rfind( "Castle::OpenDialog", 0 ) == 0 ) {
            opened.push_back( line );
        }
    }
    EXPECT_EQ( opened, ( std::vector<std::string>{ "Castle::OpenDialog " + town->GetName() + " 0 0",
                                                   "Castle::OpenDialog " + second->GetName() + " 0 0" } ) );

    // 1. The dwelling stands, and nothing more may be built today.
    EXPECT_TRUE( town->isBuild( target->building ) );
    EXPECT_EQ( town->CheckBuyBuilding( BUILD_STATUE ), Castle::BUILDING_NOT_TODAY );
    // 2. and 5. Every dwelling is empty and its creatures stand in the town's armies: the five of the first level and
    // the new dwelling's among them.
    Funds spent = BuildingInfo::GetCost( target->building, race );
    for ( size_t i = 0; i < 6; ++i ) {
        const Monster monster( race, town->GetActualDwelling( levels[i] ) != 0 ? town->GetActualDwelling( levels[i] ) : levels[i] );
        const uint32_t bought = creatures( monster ) - before[i];
        EXPECT_EQ( town->getMonstersInDwelling( levels[i] ), 0u ) << i;
        if ( levels[i] == DWELLING_MONSTER1 ) {
            EXPECT_EQ( bought, 5u );
        }
        if ( levels[i] == target->building ) {
            EXPECT_GT( bought, 0u );
        }
        spent += monster.GetCost() * bought;
    }
    // 3. and 4. The hired hero stands guard after the swap, the first guest is back in the entrance.
    EXPECT_EQ( world.GetHeroes( *town ), CastleHeroes( guest, hired ) );
    // 6. Both carry a book.
    EXPECT_TRUE( guest->HaveSpellBook() );
    EXPECT_TRUE( hired->HaveSpellBook() );

    spent += PaymentConditions::RecruitHero( hired->GetLevel() );
    spent += PaymentConditions::BuySpellBook();
    spent += PaymentConditions::BuySpellBook();
    Funds expected = fundsBefore;
    expected -= spent;
    EXPECT_EQ( blue.GetFunds().gold, expected.gold );
    EXPECT_EQ( blue.GetFunds().wood, expected.wood );
    EXPECT_EQ( blue.GetFunds().ore, expected.ore );
}
