// Adventure spells cast by a human player's hero on small built worlds. The message
// boxes run in text support mode with an empty script (each box ends as its input
// ends), so a test reads what was said from standard error; the screen's requests
// and the spell and move points show what was charged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../gui/dialog_screen.h"
#include "../gui/dialog_townportal_screen.h"
#include "agg_async.h"
#include "agg_image.h"
#include "castle.h"
#include "color.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_townportal.h"
#include "game_delays.h"
#include "heroes.h"
#include "icn.h"
#include "icn_derived.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_map_sheets.h"
#include "kit_world.h"
#include "logging.h"
#include "m82.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "spell_storage.h"
#include "tools.h"
#include "world.h"

namespace {
    constexpr int32_t spellMapWidth = 10;

    // The adventure screen's focus belongs to the player whose turn runs: Blue plays while it lives.
    class BlueIsPlaying
    {
    public:
        BlueIsPlaying()
        {
            Players & players = Settings::Get().GetPlayers();
            players.Init( Color::BLUE );
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            players.setCurrentColor( Color::BLUE );
        }
        BlueIsPlaying( const BlueIsPlaying & ) = delete;
        BlueIsPlaying & operator=( const BlueIsPlaying & ) = delete;
        ~BlueIsPlaying() { Settings::Get().GetPlayers().clear(); }
    };

    class AdventureSpellTest : public dialog_test::DialogScreen
    {
    protected:
        void SetUp() override
        {
            DialogScreen::SetUp();
            Logging::setTextSupportMode( true );
            Interface::Basic::Get().clearRequests();
            Interface::Basic::Get().SetDimensionDoorAnswerer( nullptr );
        }

        void TearDown() override
        {
            Logging::setTextSupportMode( false );
            Interface::Basic::Get().SetDimensionDoorAnswerer( nullptr );
            world.Reset();
            DialogScreen::TearDown();
        }

        static kit::HeroStub & caster( const int32_t index, const int id = 3 )
        {
            auto & hero = static_cast<kit::HeroStub &>( *kit::placeHero( index, id ) );
            hero.color = Color::BLUE;
            hero.SetColor( Color::BLUE );
            hero.control = CONTROL_HUMAN;
            hero.SpellBookActivate();
            for ( int spell = Spell::VIEW_MINES; spell <= Spell::SET_WATER_GUARDIAN; ++spell ) {
                hero.AppendSpellToBook( Spell( spell ), true );
            }
            hero.spellPoints = 200;
            hero.IncreaseMovePoints( 1500 );
            hero.power = 3;
            return hero;
        }

        static Castle & blueTown( const int32_t entrance, const char * name, const uint32_t buildings = 0 )
        {
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, name, Maps::GetPoint( entrance ), buildings ) );
            Castle & town = *world.getCastleEntrance( Maps::GetPoint( entrance ) );
            world.GetKingdom( Color::BLUE ).AddCastle( &town );
            return town;
        }

        // Casts and returns whether it took effect, with what the boxes said.
        static bool cast( Heroes & hero, const int spell, std::string & said )
        {
            kit::DialogEvents events;
            testing::internal::CaptureStderr();
            const bool result = hero.ActionSpellCast( Spell( spell ) );
            said = testing::internal::GetCapturedStderr();
            return result;
        }
    };
} // namespace

TEST_F( AdventureSpellTest, ATiredHeroIsRefusedOnlyTheTravelSpells )
{
    kit::WorldBuilder( spellMapWidth, spellMapWidth ).build();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    kit::HeroStub & hero = caster( 44 );
    hero.ResetMovePoints();

    const std::string tired = "Your hero is too tired to cast this spell today. Try again tomorrow.";
    for ( const int spell : { Spell::DIMENSION_DOOR, Spell::TOWN_GATE, Spell::TOWN_PORTAL } ) {
        std::string said;
        EXPECT_FALSE( cast( hero, spell, said ) ) << spell;
        EXPECT_NE( said.find( tired ), std::string::npos ) << spell;
        EXPECT_EQ( hero.spellPoints, 200u ) << spell;
    }

    // The map views need no move points; each opens the whole-map view in its mode and is charged.
    const struct
    {
        int spell;
        int mode;
    } views[] = { { Spell::VIEW_MINES, 2 }, { Spell::VIEW_RESOURCES, 3 }, { Spell::VIEW_ARTIFACTS, 1 },
                  { Spell::VIEW_TOWNS, 5 }, { Spell::VIEW_HEROES, 4 },    { Spell::VIEW_ALL, 6 } };
    for ( const auto & view : views ) {
        Interface::Basic::Get().clearRequests();
        const uint32_t before = hero.spellPoints;
        std::string said;
        EXPECT_TRUE( cast( hero, view.spell, said ) ) << view.spell;
        EXPECT_EQ( said.find( tired ), std::string::npos );
        EXPECT_LT( hero.spellPoints, before ) << view.spell;
        ASSERT_FALSE( Interface::Basic::Get().requests().empty() );
        const std::string & request = Interface::Basic::Get().requests().back();
        EXPECT_EQ( request.substr( request.rfind( ' ' ) + 1 ), std::to_string( view.mode ) ) << view.spell;
    }
}

TEST_F( AdventureSpellTest, IdentifyHeroWorksOncePerDay )
{
    kit::WorldBuilder( spellMapWidth, spellMapWidth ).build();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    kit::HeroStub & hero = caster( 44 );

    std::string said;
    EXPECT_TRUE( cast( hero, Spell::IDENTIFY_HERO, said ) );
    EXPECT_NE( said.find( "Enemy heroes are now fully identifiable." ), std::string::npos );
    EXPECT_TRUE( world.GetKingdom( Color::BLUE ).Modes( Kingdom::IDENTIFYHERO ) );
    const uint32_t afterFirst = hero.spellPoints;

    EXPECT_FALSE( cast( hero, Spell::IDENTIFY_HERO, said ) );
    EXPECT_NE( said.find( "This spell is already in use." ), std::string::npos );
    EXPECT_EQ( hero.spellPoints, afterFirst );
}

TEST_F( AdventureSpellTest, TownGateToAnOccupiedTownFailsWithoutCost )
{
    kit::WorldBuilder( spellMapWidth, spellMapWidth ).object( 22, MP2::OBJ_CASTLE ).object( 77, MP2::OBJ_CASTLE ).build();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    blueTown( 22, "Oakrest" );
    blueTown( 77, "Fenwick" );
    // The nearest town holds another hero.
    kit::HeroStub & guest = caster( 22, 1 );
    kit::HeroStub & hero = caster( 44 );
    ASSERT_EQ( world.getCastleEntrance( Maps::GetPoint( 22 ) )->GetHeroes().first, &guest );

    std::string said;
    EXPECT_FALSE( cast( hero, Spell::TOWN_GATE, said ) );
    EXPECT_NE( said.find( "Nearest town occupied.\nSpell Failed!!!" ), std::string::npos );
    EXPECT_EQ( hero.spellPoints, 200u );
    EXPECT_EQ( hero.GetIndex(), 44 );

    // Town Portal offers only the free town.
    EXPECT_EQ( townPortalCandidates( world.GetKingdom( Color::BLUE ) ), std::vector<int32_t>{ 77 } );
}

TEST_F( AdventureSpellTest, TownGateCarriesTheHeroIntoTheNearestFreeTown )
{
    const BlueIsPlaying blue;
    kit::WorldBuilder( spellMapWidth, spellMapWidth ).object( 22, MP2::OBJ_CASTLE ).build();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    blueTown( 22, "Oakrest" );
    kit::HeroStub & hero = caster( 88 );
    const uint32_t movePoints = hero.GetMovePoints();

    std::string said;
    EXPECT_TRUE( cast( hero, Spell::TOWN_GATE, said ) );
    EXPECT_EQ( hero.GetIndex(), 22 );
    EXPECT_EQ( world.GetTiles( 22 ).GetHeroes(), &hero );
    EXPECT_EQ( world.GetTiles( 88 ).GetHeroes(), nullptr );
    EXPECT_LT( hero.spellPoints, 200u );
    // The jump itself costs 225 move points; the spell's own charge comes on top.
    EXPECT_LE( hero.GetMovePoints(), movePoints - 225 );
    EXPECT_EQ( Interface::Basic::Get().GetFocusHeroes(), &hero );
}

TEST_F( AdventureSpellTest, TownPortalWithoutFreeTownsSaysSo )
{
    kit::WorldBuilder( spellMapWidth, spellMapWidth ).object( 22, MP2::OBJ_CASTLE ).build();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    blueTown( 22, "Oakrest" );
    caster( 22, 1 );
    kit::HeroStub & hero = caster( 44 );

    std::string said;
    EXPECT_FALSE( cast( hero, Spell::TOWN_PORTAL, said ) );
    EXPECT_NE( said.find( "No available towns.\nSpell Failed!!!" ), std::string::npos );
    EXPECT_EQ( hero.spellPoints, 200u );
}

TEST_F( AdventureSpellTest, SummonBoatWithoutAMovableBoatStillCostsTheSpell )
{
    kit::WorldBuilder builder( spellMapWidth, spellMapWidth );
    // Water east of the hero, and the only boat right next to it.
    for ( const int32_t water : { 45, 46, 55, 56 } ) {
        builder.ground( water, kit::groundWater );
    }
    builder.object( 55, MP2::OBJ_BOAT );
    builder.buildWithPassability();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    kit::HeroStub & hero = caster( 44 );

    std::string said;
    EXPECT_TRUE( cast( hero, Spell::SUMMON_BOAT, said ) );
    EXPECT_NE( said.find( "Summon Boat failed!!!" ), std::string::npos );
    EXPECT_LT( hero.spellPoints, 200u );
}

TEST_F( AdventureSpellTest, SummonBoatNeedsWaterNextToTheHero )
{
    kit::WorldBuilder( spellMapWidth, spellMapWidth ).buildWithPassability();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    kit::HeroStub & hero = caster( 44 );

    std::string said;
    EXPECT_FALSE( cast( hero, Spell::SUMMON_BOAT, said ) );
    EXPECT_NE( said.find( "This spell can be casted only nearby water." ), std::string::npos );
    EXPECT_EQ( hero.spellPoints, 200u );

    hero.SetShipMaster( true );
    EXPECT_FALSE( cast( hero, Spell::SUMMON_BOAT, said ) );
    EXPECT_NE( said.find( "This spell cannot be used on a boat." ), std::string::npos );
}

TEST_F( AdventureSpellTest, GuardianSpellsNeedAMineAndHauntAbandonsIt )
{
    kit::WorldBuilder( spellMapWidth, spellMapWidth ).object( 44, MP2::OBJ_SAWMILL ).object( 66, MP2::OBJ_MINES ).build();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    world.CaptureObject( 66, Color::BLUE );
    kit::HeroStub & hero = caster( 44 );
    hero.SetMapsObject( MP2::OBJ_SAWMILL );

    std::string said;
    EXPECT_FALSE( cast( hero, Spell::SET_EARTH_GUARDIAN, said ) );
    EXPECT_NE( said.find( "You must be standing on the entrance to a mine (sawmills and alchemists don't count) to cast this spell." ),
               std::string::npos );
    EXPECT_EQ( hero.spellPoints, 200u );

    hero.Move2Dest( 66 );
    hero.SetMapsObject( MP2::OBJ_MINES );
    EXPECT_TRUE( cast( hero, Spell::HAUNT, said ) );
    EXPECT_EQ( world.GetTiles( 66 ).GetQuantity3(), Spell::HAUNT );
    EXPECT_EQ( world.ColorCapturedObject( 66 ), Color::UNUSED );
    EXPECT_EQ( hero.GetMapsObject(), MP2::OBJ_ABANDONED_MINE );
    const Troop & guard = world.GetCapturedObject( 66 ).GetTroop();
    EXPECT_EQ( guard.GetID(), Monster::GHOST );
    EXPECT_GT( guard.GetCount(), 0u );
    EXPECT_LT( hero.spellPoints, 200u );
}

TEST_F( AdventureSpellTest, VisionsIgnoresFoggedMonsters )
{
    kit::WorldBuilder( spellMapWidth, spellMapWidth ).object( 46, MP2::OBJ_MONSTER ).build();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    kit::HeroStub & hero = caster( 44 );
    // A new map is fogged; the hero was placed without scouting.
    ASSERT_TRUE( world.GetTiles( 46 ).isFog( Color::BLUE ) );

    std::string said;
    EXPECT_FALSE( cast( hero, Spell::VISIONS, said ) );
    EXPECT_NE( said.find( "You must be within 8 spaces of a monster for the Visions spell to work." ), std::string::npos );
    EXPECT_FALSE( hero.Modes( Heroes::VISIONS_CAST ) );
    EXPECT_EQ( hero.spellPoints, 200u );
}

TEST_F( AdventureSpellTest, ACancelledDimensionDoorCostsNothing )
{
    kit::WorldBuilder( spellMapWidth, spellMapWidth ).build();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    kit::HeroStub & hero = caster( 44 );
    const uint32_t movePoints = hero.GetMovePoints();
    Interface::Basic::Get().SetDimensionDoorAnswerer( []( int32_t, int32_t, bool ) { return -1; } );

    std::string said;
    EXPECT_FALSE( cast( hero, Spell::DIMENSION_DOOR, said ) );
    EXPECT_EQ( hero.spellPoints, 200u );
    EXPECT_EQ( hero.GetMovePoints(), movePoints );
    EXPECT_EQ( hero.GetIndex(), 44 );

    // A chosen tile: the hero jumps and the spell is charged by the jump itself (the result stays false).
    Interface::Basic::Get().SetDimensionDoorAnswerer( []( int32_t, int32_t, bool ) { return 47; } );
    EXPECT_FALSE( cast( hero, Spell::DIMENSION_DOOR, said ) );
    EXPECT_EQ( hero.GetIndex(), 47 );
    EXPECT_LT( hero.spellPoints, 200u );
    EXPECT_LE( hero.GetMovePoints(), movePoints - 225 );
}

// The town list: the list area starts at (11, 49) inside the 290 x 252 window centred on
// the display; rows are 32 pixels tall.
class TownPortalWindowTest : public AdventureSpellTest
{
protected:
    void SetUp() override
    {
        AdventureSpellTest::SetUp();
        _sheets.replace( townportal_test::townPortalSheetEntries() );
        kit::emptySpriteStore();
        kit::WorldBuilder( spellMapWidth, spellMapWidth ).object( 22, MP2::OBJ_CASTLE ).object( 77, MP2::OBJ_CASTLE ).build();
        world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
        blueTown( 22, "Oakrest" );
        blueTown( 77, "Fenwick" );
        towns = { 22, 77 };
    }

    void TearDown() override
    {
        Dialog::SetAnswerer( nullptr );
        AdventureSpellTest::TearDown();
        kit::emptySpriteStore();
    }

    // The window's inner area.
    static norvane::Rect windowArea()
    {
        const norvane::Display & display = norvane::Display::instance();
        return { ( display.width() - 290 ) / 2, ( display.height() - 252 ) / 2, 290, 252 };
    }

    static norvane::Point rowPoint( const int row )
    {
        const norvane::Rect area = windowArea();
        return { area.x + 11 + 40, area.y + 49 + row * 32 + 10 };
    }

    // A point inside the OK or the CANCEL button, which stand 10 pixels in from the bottom corners.
    static norvane::Point buttonPoint( const bool ok )
    {
        const norvane::Rect area = windowArea();
        return { ok ? area.x + 10 + 20 : area.x + area.width - 10 - 20, area.y + area.height - 10 - 12 };
    }

    int32_t run( std::vector<std::vector<SDL_Event>> polls )
    {
        kit::DialogEvents events( std::move( polls ) );
        return Dialog::SelectTownPortal( towns );
    }

    std::vector<int32_t> towns;
};

TEST_F( TownPortalWindowTest, SingleClickSelectsDoubleClickConfirmsEscapeCancels )
{
    const norvane::Point second = rowPoint( 1 );
    const auto click = kit::leftClick( second.x, second.y );

    // A single click chooses a row but does not close the window: the script runs out.
    std::vector<std::vector<SDL_Event>> single = click;
    EXPECT_EQ( run( single ), -1 );

    // A second click on the chosen row confirms it.
    std::vector<std::vector<SDL_Event>> twice = click;
    twice.insert( twice.end(), click.begin(), click.end() );
    EXPECT_EQ( run( twice ), 77 );

    // Escape after choosing a row cancels.
    std::vector<std::vector<SDL_Event>> cancelled = click;
    cancelled.push_back( kit::keyStroke( SDLK_ESCAPE ) );
    EXPECT_EQ( run( cancelled ), -1 );

    // Enter confirms the chosen row as the OK button does; with no row chosen there is nothing to confirm.
    std::vector<std::vector<SDL_Event>> confirmed = click;
    confirmed.push_back( kit::keyStroke( SDLK_RETURN ) );
    EXPECT_EQ( run( confirmed ), 77 );
    EXPECT_EQ( run( { kit::keyStroke( SDLK_RETURN ) } ), -1 );
}

TEST_F( TownPortalWindowTest, TownPortalTakesTheHeroToTheTownChosenInTheList )
{
    kit::HeroStub & hero = caster( 44 );
    const norvane::Point second = rowPoint( 1 );
    std::vector<std::vector<SDL_Event>> twice = kit::leftClick( second.x, second.y );
    const auto click = kit::leftClick( second.x, second.y );
    twice.insert( twice.end(), click.begin(), click.end() );

    kit::DialogEvents events( twice );
    EXPECT_TRUE( hero.ActionSpellCast( Spell( Spell::TOWN_PORTAL ) ) );
    EXPECT_EQ( hero.GetIndex(), 77 );
    EXPECT_LT( hero.spellPoints, 200u );

    // Cancelled with Escape: the hero stays and nothing is charged.
    const uint32_t spellPoints = hero.spellPoints;
    kit::DialogEvents cancel( { kit::keyStroke( SDLK_ESCAPE ) } );
    EXPECT_FALSE( hero.ActionSpellCast( Spell( Spell::TOWN_PORTAL ) ) );
    EXPECT_EQ( hero.GetIndex(), 77 );
    EXPECT_EQ( hero.spellPoints, spellPoints );
}

TEST_F( AdventureSpellTest, VisionsTellsOfEachVisibleMonsterAndMarksTheHero )
{
    kit::WorldBuilder( spellMapWidth, spellMapWidth ).build();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    world.GetTiles( 46 ) = kit::monsterTile( 46, Monster::GHOST );
    world.GetTiles( 46 ).MonsterSetCount( 50 );
    world.GetTiles( 46 ).ClearFog( Color::BLUE );
    kit::HeroStub & hero = caster( 44 );

    std::string said;
    EXPECT_TRUE( cast( hero, Spell::VISIONS, said ) );
    EXPECT_NE( said.find( "50 Ghosts" ), std::string::npos ) << said;
    EXPECT_TRUE( hero.Modes( Heroes::VISIONS_CAST ) );
    EXPECT_LT( hero.spellPoints, 200u );
}

// A jump fades the hero out and in, each with the fade sound. Dimension Door pays for itself
// once the hero has vanished; the town spells are paid by the caster after the arrival.
TEST_F( AdventureSpellTest, TravelSpellsFadeOutPayAndFadeIn )
{
    struct Case
    {
        const char * name;
        int spell;
        // Where the hero stands and where a town is, -1 for none.
        int32_t start;
        int32_t town;
        int32_t arrival;
        bool result;
        // Whether the spell was paid when the first and when the second fade sound began.
        bool chargedAtFirstFade;
        bool chargedAtSecondFade;
    };
    const Case cases[] = {
        { "Dimension Door", Spell::DIMENSION_DOOR, 44, -1, 47, false, false, true },
        { "Town Gate", Spell::TOWN_GATE, 88, 22, 22, true, false, false },
        // The hero already stands in the nearest town: it is carried onto it again and pays.
        { "Town Gate from inside the town", Spell::TOWN_GATE, 22, 22, 22, true, false, false },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // Each case's world is new, and so is the player whose focus points into it.
        const BlueIsPlaying blue;
        kit::WorldBuilder builder( spellMapWidth, spellMapWidth );
        if ( c.town >= 0 ) {
            builder.object( c.town, MP2::OBJ_CASTLE );
        }
        builder.build();
        world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
        Castle * town = nullptr;
        if ( c.town >= 0 ) {
            town = &blueTown( c.town, "Oakrest", BUILD_CASTLE | BUILD_MAGEGUILD1 );
            town->GetMageGuild().initialize( Race::KNIGHT, false );
        }
        kit::HeroStub & hero = caster( c.start );
        const uint32_t movePoints = hero.GetMovePoints();
        Interface::Basic::Get().SetDimensionDoorAnswerer( [&c]( int32_t, int32_t, bool ) { return c.arrival; } );

        std::vector<uint32_t> pointsAtFade;
        AGG::SetAudioRequestListener( [&pointsAtFade, &hero]( const AGG::AudioRequest & request ) {
            if ( !request.music ) {
                EXPECT_EQ( request.id, M82::KILLFADE );
                pointsAtFade.push_back( hero.spellPoints );
            }
        } );
        std::string said;
        const bool result = cast( hero, c.spell, said );
        AGG::SetAudioRequestListener( {} );

        EXPECT_EQ( result, c.result );
        EXPECT_EQ( hero.GetIndex(), c.arrival );
        EXPECT_EQ( world.GetTiles( c.arrival ).GetHeroes(), &hero );
        const uint32_t charged = hero.spellPoints;
        EXPECT_LT( charged, 200u );
        const std::vector<uint32_t> expected{ c.chargedAtFirstFade ? charged : 200u, c.chargedAtSecondFade ? charged : 200u };
        EXPECT_EQ( pointsAtFade, expected );
        EXPECT_LE( hero.GetMovePoints(), movePoints - 225 );
        EXPECT_TRUE( hero.GetPath().empty() );

        if ( town != nullptr ) {
            EXPECT_EQ( Interface::Basic::Get().GetFocusHeroes(), &hero );
            // The town's guild teaches the arriving hero its spells.
            const SpellStorage taught = town->GetMageGuild().GetSpells( 1, false );
            ASSERT_FALSE( taught.empty() );
            for ( const Spell & spell : taught ) {
                EXPECT_TRUE( hero.HaveSpell( spell, true ) ) << spell.GetName();
            }
        }
        world.Reset();
    }
}

TEST_F( AdventureSpellTest, SummonBoatBringsTheNearestFarBoatBesideTheHero )
{
    kit::WorldBuilder builder( spellMapWidth, spellMapWidth );
    // The hero stands at (4, 4): water at the top-left corner and below it; two boats far away,
    // the one at (7, 0) nearer than the one at (9, 9).
    for ( const int32_t water : { 33, 54, 7, 99 } ) {
        builder.ground( water, kit::groundWater );
    }
    builder.object( 7, MP2::OBJ_BOAT ).object( 99, MP2::OBJ_BOAT );
    builder.buildWithPassability();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    kit::HeroStub & hero = caster( 44 );

    // The fade of the boat runs over polls of its own, each of its steps due at once.
    uint64_t now = 0;
    Game::setDelayClock( [&now]() { return now += 1000; } );
    Game::AnimateDelaysInitialize();
    kit::DialogEvents events( std::vector<std::vector<SDL_Event>>( 80 ) );
    const bool result = hero.ActionSpellCast( Spell( Spell::SUMMON_BOAT ) );
    Game::setDelayClock( {} );
    Game::AnimateDelaysInitialize();

    EXPECT_TRUE( result );
    EXPECT_LT( hero.spellPoints, 200u );
    // A straight neighbour comes before a diagonal one.
    EXPECT_EQ( world.GetTiles( 54 ).GetObject(), MP2::OBJ_BOAT );
    EXPECT_NE( world.GetTiles( 33 ).GetObject(), MP2::OBJ_BOAT );
    EXPECT_NE( world.GetTiles( 7 ).GetObject(), MP2::OBJ_BOAT );
    EXPECT_EQ( world.GetTiles( 99 ).GetObject(), MP2::OBJ_BOAT );
}

namespace {
    // Records the town quick information windows asked for.
    class QuickInfoRecorder : public Dialog::Answerer
    {
    public:
        explicit QuickInfoRecorder( std::vector<std::string> & shown ) : _shown( shown ) {}

        void QuickInfo( const Castle & castle ) override { _shown.push_back( castle.GetName() ); }

    private:
        std::vector<std::string> & _shown;
    };

    std::vector<std::vector<SDL_Event>> rightPress( const norvane::Point & point )
    {
        return { { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) },
                 { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } };
    }

    std::vector<std::vector<SDL_Event>> joined( std::vector<std::vector<SDL_Event>> first,
                                                const std::vector<std::vector<SDL_Event>> & second )
    {
        first.insert( first.end(), second.begin(), second.end() );
        return first;
    }
} // namespace

TEST_F( TownPortalWindowTest, ButtonsAndRightPress )
{
    const norvane::Point first = rowPoint( 0 );
    const norvane::Point second = rowPoint( 1 );
    const auto clickFirst = kit::leftClick( first.x, first.y );
    const auto clickOk = kit::leftClick( buttonPoint( true ).x, buttonPoint( true ).y );
    const auto clickCancel = kit::leftClick( buttonPoint( false ).x, buttonPoint( false ).y );

    // OK takes the chosen row, with no row chosen it takes nothing; CANCEL takes nothing.
    EXPECT_EQ( run( joined( clickFirst, clickOk ) ), 22 );
    EXPECT_EQ( run( clickOk ), -1 );
    EXPECT_EQ( run( joined( clickFirst, clickCancel ) ), -1 );

    // A right press shows the town under the mouse and neither chooses nor closes.
    std::vector<std::string> shown;
    Dialog::SetAnswerer( std::make_unique<QuickInfoRecorder>( shown ) );
    EXPECT_EQ( run( joined( rightPress( second ), clickOk ) ), -1 );
    EXPECT_EQ( shown, std::vector<std::string>{ "Fenwick" } );
}

// The list frame and the buttons come from the sheets of the interface in use.
TEST_F( TownPortalWindowTest, DrawsFromTheSheetsOfItsInterface )
{
    const norvane::Rect area = windowArea();
    for ( const bool evil : { false, true } ) {
        SCOPED_TRACE( evil ? "evil" : "good" );
        Settings::Get().SetEvilInterface( evil );
        kit::DialogEvents events( { {} } );
        EXPECT_EQ( Dialog::SelectTownPortal( towns ), -1 );
        ASSERT_FALSE( events.frames().empty() );
        const norvane::Image & shown = events.frames().front();

        // The top of the list frame, from the list box sheet of the interface (the evil one is its own gray copy).
        const norvane::Sprite & frameTop =
            norvane::AGG::GetICN( evil ? static_cast<int>( norvane::AGG::EVIL_LISTBOX ) : static_cast<int>( ICN::LISTBOX ), 0 );
        ASSERT_GT( frameTop.width(), 20 );
        EXPECT_EQ( widget_test::pixel( shown, area.x + 7 + 20, area.y + 45 + 2 ), widget_test::pixel( frameTop, 20, 2 ) );

        // The faces of OK and CANCEL, from the program's own button sheets of the interface.
        const norvane::Sprite & ok = norvane::AGG::GetICN( evil ? 894 : 891, 0 );
        const norvane::Sprite & cancel = norvane::AGG::GetICN( evil ? 895 : 892, 0 );
        ASSERT_GT( ok.height(), 10 );
        ASSERT_GT( cancel.height(), 10 );
        const int32_t okTop = area.y + area.height - 10 - ok.height();
        const int32_t cancelLeft = area.x + area.width - 10 - cancel.width();
        const int32_t cancelTop = area.y + area.height - 10 - cancel.height();
        EXPECT_EQ( widget_test::pixel( shown, area.x + 10 + 30, okTop + 10 ), widget_test::pixel( ok, 30, 10 ) );
        EXPECT_EQ( widget_test::pixel( shown, cancelLeft + 30, cancelTop + 10 ), widget_test::pixel( cancel, 30, 10 ) );
    }
    EXPECT_NE( widget_test::pixel( norvane::AGG::GetICN( ICN::LISTBOX, 0 ), 20, 2 ),
               widget_test::pixel( norvane::AGG::GetICN( norvane::AGG::EVIL_LISTBOX, 0 ), 20, 2 ) );
}

// What Visions tells of a monster depends on how it would meet the hero's army.
TEST_F( AdventureSpellTest, VisionsTellsHowEachMonsterWouldMeetTheHero )
{
    struct Case
    {
        const char * name;
        int monster;
        uint32_t count;
        uint8_t joinCondition;
        // The hero's army: a single stack.
        int heroMonster;
        uint32_t heroCount;
        // The share of hit points that Diplomacy buys, 0 without the skill.
        uint32_t diplomacy;
        const char * header;
        const char * text;
    };
    const Case cases[] = {
        { "too strong", Monster::GHOST, 50, Maps::Tiles::JOIN_CONDITION_MONEY, Monster::PEASANT, 1, 0, "50 Ghosts",
          "I fear these creatures are in the mood for a fight." },
        { "a single one", Monster::GHOST, 1, Maps::Tiles::JOIN_CONDITION_MONEY, Monster::PEASANT, 1, 0, "1 Ghost\n",
          "I fear these creatures are in the mood for a fight." },
        { "weak", Monster::PEASANT, 10, Maps::Tiles::JOIN_CONDITION_MONEY, Monster::BLACK_DRAGON, 20, 0, "10 Peasants",
          "These weak creatures will surely flee before us." },
        { "free", Monster::PEASANT, 10, Maps::Tiles::JOIN_CONDITION_FREE, Monster::BLACK_DRAGON, 20, 0, "10 Peasants",
          "The creatures are willing to join us!" },
        { "all for gold", Monster::PEASANT, 10, Maps::Tiles::JOIN_CONDITION_MONEY, Monster::BLACK_DRAGON, 20, 100, "10 Peasants",
          "All the creatures will join us...\n\n for a fee of %{gold} gold." },
        { "some for gold", Monster::PEASANT, 10, Maps::Tiles::JOIN_CONDITION_MONEY, Monster::BLACK_DRAGON, 20, 25, "10 Peasants",
          "2 of the creatures will join us...\n\n for a fee of %{gold} gold." },
        { "one for gold", Monster::PEASANT, 4, Maps::Tiles::JOIN_CONDITION_MONEY, Monster::BLACK_DRAGON, 20, 25, "4 Peasants",
          "The creature will join us...\n\n for a fee of %{gold} gold." },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::WorldBuilder( spellMapWidth, spellMapWidth ).build();
        world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
        world.GetTiles( 46 ) = kit::monsterTile( 46, c.monster );
        Maps::Tiles & tile = world.GetTiles( 46 );
        tile.MonsterSetCount( c.count );
        tile.MonsterSetJoinCondition( c.joinCondition );
        tile.ClearFog( Color::BLUE );
        kit::HeroStub & hero = caster( 44 );
        hero.army.Clean();
        hero.army.JoinTroop( Monster( c.heroMonster ), c.heroCount, true );
        if ( c.diplomacy > 0 ) {
            hero.skillLevels[Skill::Secondary::DIPLOMACY] = Skill::Level::BASIC;
            hero.skillValues[Skill::Secondary::DIPLOMACY] = c.diplomacy;
        }

        std::string said;
        EXPECT_TRUE( cast( hero, Spell::VISIONS, said ) );
        std::string text = c.text;
        // The fee is the whole stack's price.
        StringReplace( text, "%{gold}", static_cast<int>( Monster( c.monster ).GetCost().gold * c.count ) );
        EXPECT_NE( said.find( c.header ), std::string::npos ) << said;
        EXPECT_NE( said.find( text ), std::string::npos ) << said;
        world.Reset();
    }
}

TEST_F( AdventureSpellTest, ARefusedCastSaysWhyUnderError )
{
    struct Case
    {
        const char * name;
        int spell;
        uint32_t spellPoints;
        // Empty when nothing is said.
        const char * text;
    };
    const Case cases[] = {
        // The placeholders stay for the spell book window to fill.
        { "short of spell points", Spell::VIEW_ALL, 0,
          "That spell costs %{mana} mana. You only have %{point} mana, so you can't cast the spell." },
        { "a combat spell", Spell::FIREBALL, 200, "" },
        { "no spell", Spell::NONE, 200, "" },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::WorldBuilder( spellMapWidth, spellMapWidth ).build();
        world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
        kit::HeroStub & hero = caster( 44 );
        hero.spellPoints = c.spellPoints;
        if ( c.spell != Spell::NONE ) {
            hero.AppendSpellToBook( Spell( c.spell ), true );
        }

        Interface::Basic::Get().clearRequests();
        std::string said;
        EXPECT_FALSE( cast( hero, c.spell, said ) );
        EXPECT_EQ( hero.spellPoints, c.spellPoints );
        EXPECT_TRUE( Interface::Basic::Get().requests().empty() );
        if ( c.text[0] == '\0' ) {
            EXPECT_EQ( said, "" );
        }
        else {
            EXPECT_NE( said.find( std::string( "Error\n" ) ), std::string::npos ) << said;
            EXPECT_NE( said.find( c.text ), std::string::npos ) << said;
        }
        world.Reset();
    }
}

// The four elemental guardians keep the mine with its owner and guard it with their element.
TEST_F( AdventureSpellTest, SetGuardianSpellsGuardAMineWithTheirElement )
{
    const struct
    {
        int spell;
        int monster;
    } cases[] = { { Spell::SET_EARTH_GUARDIAN, Monster::EARTH_ELEMENTAL },
                  { Spell::SET_AIR_GUARDIAN, Monster::AIR_ELEMENTAL },
                  { Spell::SET_FIRE_GUARDIAN, Monster::FIRE_ELEMENTAL },
                  { Spell::SET_WATER_GUARDIAN, Monster::WATER_ELEMENTAL } };
    for ( const auto & c : cases ) {
        SCOPED_TRACE( c.spell );
        kit::WorldBuilder( spellMapWidth, spellMapWidth ).object( 66, MP2::OBJ_MINES ).build();
        world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
        world.CaptureObject( 66, Color::BLUE );
        kit::HeroStub & hero = caster( 66 );
        hero.SetMapsObject( MP2::OBJ_MINES );

        std::string said;
        EXPECT_TRUE( cast( hero, c.spell, said ) );
        EXPECT_EQ( world.GetTiles( 66 ).GetQuantity3(), c.spell );
        EXPECT_EQ( world.ColorCapturedObject( 66 ), Color::BLUE );
        EXPECT_EQ( hero.GetMapsObject(), MP2::OBJ_MINES );
        const Troop & guard = world.GetCapturedObject( 66 ).GetTroop();
        EXPECT_EQ( guard.GetID(), c.monster );
        EXPECT_GT( guard.GetCount(), 0u );
        EXPECT_LT( hero.spellPoints, 200u );
        world.Reset();
    }
}

TEST_F( AdventureSpellTest, TownSpellsDoNothingAboard )
{
    kit::WorldBuilder( spellMapWidth, spellMapWidth ).object( 22, MP2::OBJ_CASTLE ).build();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    blueTown( 22, "Oakrest" );
    kit::HeroStub & hero = caster( 44 );
    hero.SetShipMaster( true );

    for ( const int spell : { Spell::TOWN_GATE, Spell::TOWN_PORTAL } ) {
        Interface::Basic::Get().clearRequests();
        std::string said;
        EXPECT_FALSE( cast( hero, spell, said ) ) << spell;
        EXPECT_EQ( said, "" ) << spell;
        EXPECT_TRUE( Interface::Basic::Get().requests().empty() ) << spell;
        EXPECT_EQ( hero.GetIndex(), 44 );
        EXPECT_EQ( hero.spellPoints, 200u );
    }
}

TEST_F( AdventureSpellTest, TownPortalListsTheFreeTownsInTheKingdomsOrder )
{
    kit::WorldBuilder( spellMapWidth, spellMapWidth )
        .object( 22, MP2::OBJ_CASTLE )
        .object( 55, MP2::OBJ_CASTLE )
        .object( 77, MP2::OBJ_CASTLE )
        .build();
    world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
    // The kingdom's order, not the map's.
    blueTown( 77, "Fenwick" );
    blueTown( 55, "Marrowdale" );
    blueTown( 22, "Oakrest" );
    EXPECT_EQ( townPortalCandidates( world.GetKingdom( Color::BLUE ) ), ( std::vector<int32_t>{ 77, 55, 22 } ) );

    // A guest takes its town off the list, the caster's own town too.
    caster( 55, 1 );
    caster( 22 );
    EXPECT_EQ( townPortalCandidates( world.GetKingdom( Color::BLUE ) ), std::vector<int32_t>{ 77 } );
}

TEST_F( TownPortalWindowTest, RowsShowTheTownIcon )
{
    for ( const bool evil : { false, true } ) {
        SCOPED_TRACE( evil ? "evil" : "good" );
        Settings::Get().SetEvilInterface( evil );
        kit::DialogEvents events( { {} } );
        EXPECT_EQ( Dialog::SelectTownPortal( towns ), -1 );
        ASSERT_FALSE( events.frames().empty() );
        const kit::DecodedPicture picture( events.frames().front() );
        const norvane::Rect area = windowArea();
        const int sheet = evil ? ICN::LOCATORE : ICN::LOCATORS;
        // Four pixels into each row's frame, the icon of a Knight town without a castle (the town's build mark
        // covers its right end).
        for ( const int32_t row : { 0, 1 } ) {
            EXPECT_TRUE( picture.fills( { area.x + 11 + 4, area.y + 49 + row * 32 + 4, 40, 22 }, sheet, 15 ) ) << row;
        }
        EXPECT_EQ( picture.bounds( sheet, 15 ), norvane::Rect( area.x + 11 + 4, area.y + 49 + 4, 46, 32 + 22 ) );
    }
}
