// A human hero's journey across the data set's standard map, played headless by the
// kit's scripted player: over road, grass, desert and swamp to a boat, across the strait
// past a whirlpool to a guarded beach, through a pair of Stone Liths, to the siege of an
// enemy town, and home again by Town Portal, with the days passing between its turns.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "game_hotkeys.h"
#include "ground.h"
#include "heroes.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_icn_modified.h"
#include "kit_screen.h"
#include "kit_scripted_player.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "puzzle.h"
#include "rand.h"
#include "screen.h"
#include "serialize.h"
#include "settings.h"
#include "spell.h"
#include "tools.h"
#include "world.h"
#include "world_pathfinding.h"
#include "zzlib.h"

namespace {
    // The generator's seed when the map loads, and the seed it is set to again on the evening
    // of the first day, where the game is saved: a game loaded from there goes on alike.
    constexpr uint32_t journeySeed = 20261214;
    constexpr uint32_t journeySeedAfterSave = 77;
    // The world record when the hero is home again.
    constexpr uint32_t journeyFinalDigest = 664737570;
    // New days until the hero is home: its first day ends halfway to the boat, the second on
    // the boat, the third on the beach and the fourth beyond the Stone Liths.
    constexpr uint32_t journeyDaysPassed = 4;

    // Blue's only hero.
    Heroes * journeyBlueHero()
    {
        const VecHeroes & heroes = world.GetKingdom( Color::BLUE ).GetHeroes();
        return heroes.empty() ? nullptr : heroes.front();
    }

    // What the runs compare: the hero's place, points and boat, what Blue sees, every tile
    // as it would be saved, Blue's treasury and the whole world record.
    struct JourneyState
    {
        int32_t heroIndex{ -1 };
        uint32_t movePoints{ 0 };
        uint32_t spellPoints{ 0 };
        bool shipMaster{ false };
        std::vector<uint8_t> fog;
        uint32_t tilesDigest{ 0 };
        std::vector<int32_t> treasury;
        uint32_t worldDigest{ 0 };
    };

    uint32_t journeyDigest( const std::vector<uint8_t> & bytes )
    {
        return norvane::calculateCRC32( bytes.data(), bytes.size() );
    }

    JourneyState journeyState()
    {
        JourneyState state;
        const Heroes * hero = journeyBlueHero();
        if ( hero != nullptr ) {
            state.heroIndex = hero->GetIndex();
            state.movePoints = hero->GetMovePoints();
            state.spellPoints = hero->GetSpellPoints();
            state.shipMaster = hero->isShipMaster();
        }
        StreamBuf tiles;
        tiles.setbigendian( true );
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            const Maps::Tiles & tile = world.GetTiles( index );
            state.fog.push_back( tile.GetFogColors() );
            tiles << tile;
        }
        state.tilesDigest = journeyDigest( tiles.getRaw() );
        const Funds & funds = world.GetKingdom( Color::BLUE ).GetFunds();
        state.treasury = { funds.wood, funds.mercury, funds.ore, funds.sulfur, funds.crystal, funds.gems, funds.gold };
        state.worldDigest = journeyDigest( kit::worldRecordBytes() );
        return state;
    }

    void expectSameState( const JourneyState & first, const JourneyState & second )
    {
        EXPECT_EQ( first.heroIndex, second.heroIndex );
        EXPECT_EQ( first.movePoints, second.movePoints );
        EXPECT_EQ( first.spellPoints, second.spellPoints );
        EXPECT_EQ( first.shipMaster, second.shipMaster );
        EXPECT_EQ( first.fog, second.fog );
        EXPECT_EQ( first.tilesDigest, second.tilesDigest );
        EXPECT_EQ( first.treasury, second.treasury );
        EXPECT_EQ( first.worldDigest, second.worldDigest );
    }

    bool journeyOnLandBelowTheStrait( const int32_t index, const bool east )
    {
        const int32_t x = index % kit::datasetMapSide;
        const int32_t y = index / kit::datasetMapSide;
        if ( y <= kit::datasetStraitLastRow ) {
            return false;
        }
        return east ? x > kit::datasetChannelLastColumn : x < kit::datasetChannelFirstColumn;
    }

    // Where the hero goes next from where it is: the boat, the beach, the western Stone
    // Liths, Green's town, and once the town is Blue's, home by Town Portal (-1).
    int32_t journeyNextDestination( const Heroes & hero )
    {
        const Castle * greenTown = world.getCastleEntrance( Maps::GetPoint( kit::datasetGreenTown ) );
        if ( greenTown != nullptr && greenTown->GetColor() == Color::BLUE ) {
            return -1;
        }
        if ( hero.isShipMaster() ) {
            return kit::datasetLanding;
        }
        if ( journeyOnLandBelowTheStrait( hero.GetIndex(), true ) ) {
            return kit::datasetGreenTown;
        }
        if ( journeyOnLandBelowTheStrait( hero.GetIndex(), false ) ) {
            return kit::datasetLithsWest;
        }
        return kit::datasetBoat;
    }

    // The Town Portal list is a 290 x 252 window centred on the display, its rows 32 pixels
    // tall from (11, 49) inside it: a row is chosen by a double click on it.
    std::vector<std::vector<SDL_Event>> journeyChooseTownRow( const int row )
    {
        const norvane::Display & display = norvane::Display::instance();
        const int32_t x = ( display.width() - 290 ) / 2 + 11 + 40;
        const int32_t y = ( display.height() - 252 ) / 2 + 49 + row * 32 + 10;
        std::vector<std::vector<SDL_Event>> polls = kit::leftClick( x, y );
        const std::vector<std::vector<SDL_Event>> again = kit::leftClick( x, y );
        polls.insert( polls.end(), again.begin(), again.end() );
        return polls;
    }

    struct JourneyLog
    {
        std::vector<kit::WalkedTile> walked;
        // The destinations in the order they were set, one entry per route planned.
        std::vector<int32_t> destinations;
        bool home{ false };
    };

    constexpr uint32_t journeyLastDay = 15;

    // Plays Blue's turns until the hero is home or the last day has passed. Each turn the
    // hero goes on to its next destination for as long as it gets anywhere; the evening
    // hook runs before every new day. A game loaded from an evening begins with the new day.
    JourneyLog playJourney( kit::ScriptedPlayer & player, const kit::WalkMode mode, const std::function<void()> & evening,
                            bool startWithNewDay )
    {
        JourneyLog log;
        while ( world.CountDay() <= journeyLastDay ) {
            if ( startWithNewDay ) {
                kit::ScriptedPlayer::endDay( Color::BLUE );
            }
            startWithNewDay = true;

            Heroes * hero = journeyBlueHero();
            if ( hero == nullptr ) {
                return log;
            }
            for ( int move = 0; move < 10; ++move ) {
                const int32_t destination = journeyNextDestination( *hero );
                if ( destination < 0 ) {
                    if ( !hero->CanMove() ) {
                        break;
                    }
                    const int32_t start = hero->GetIndex();
                    player.addPolls( journeyChooseTownRow( 0 ) );
                    log.home = player.cast( *hero, Spell( Spell::TOWN_PORTAL ) ) && hero->GetIndex() != start;
                    if ( log.home ) {
                        return log;
                    }
                    break;
                }
                log.destinations.push_back( destination );
                const int32_t before = hero->GetIndex();
                const bool wasShipMaster = hero->isShipMaster();
                if ( !player.setDestination( *hero, destination ) ) {
                    break;
                }
                const std::vector<kit::WalkedTile> walked = player.walk( *hero, mode );
                log.walked.insert( log.walked.end(), walked.begin(), walked.end() );
                // The hero got somewhere: to another tile, aboard or ashore, or through a visit that changed its next
                // destination (a won siege, fought from the tile in front of the town).
                if ( hero->GetIndex() == before && hero->isShipMaster() == wasShipMaster &&
                     journeyNextDestination( *hero ) == destination ) {
                    break;
                }
            }
            if ( evening ) {
                evening();
            }
        }
        return log;
    }

    class HeroJourney : public ::testing::Test
    {
    protected:
        HeroJourney() : _savedInfo( Settings::Get().CurrentFileInfo() )
        {
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
            for ( kit::AggEntry & entry : kit::datasetElementEntries() ) {
                entries.push_back( std::move( entry ) );
            }
            _sheets.replace( entries );
        }

        ~HeroJourney() override
        {
            world.Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
            LocalEvent::Get().ResumeCycling();
        }

        HeroJourney( const HeroJourney & ) = delete;
        HeroJourney & operator=( const HeroJourney & ) = delete;

        void newGame()
        {
            ASSERT_TRUE( kit::makeDataset( _roots.first() ) );
            const Maps::MapsFileInfoList list = Maps::PrepareMapsFileInfoList( false );
            ASSERT_EQ( list.size(), 1u );
            const Maps::FileInfo info = list.front();
            for ( int pass = 0; pass < 2; ++pass ) {
                Rand::CurrentThreadRandomDevice().seed( journeySeed );
                kit::resetKingdomsKeptByANewMap();
                Settings & conf = Settings::Get();
                conf.SetCurrentFileInfo( info );
                conf.GetPlayers().Init( info );
                Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
                Players::SetPlayerControl( Color::GREEN, CONTROL_AI );
                conf.GetPlayers().SetStartGame();
                // Blue's turn runs: its hero's focus is kept by the current player.
                conf.GetPlayers().setCurrentColor( Color::BLUE );
                ASSERT_TRUE( world.LoadMapMP2( info.file ) );
            }
        }

        // The hero learns Visions and Town Portal, and Blue knows the lands of the journey: the
        // pathfinder keeps a human hero out of the fog.
        static void prepareJourney()
        {
            Heroes * hero = journeyBlueHero();
            ASSERT_NE( hero, nullptr );
            hero->SpellBookActivate();
            hero->AppendSpellToBook( Spell( Spell::VISIONS ), true );
            hero->AppendSpellToBook( Spell( Spell::TOWN_PORTAL ), true );
            hero->SetSpellPoints( 100 );
            const struct
            {
                int32_t left;
                int32_t top;
                int32_t right;
                int32_t bottom;
            } known[] = { { 3, 0, 10, 30 }, { 21, 25, 30, 31 } };
            for ( const auto & area : known ) {
                for ( int32_t y = area.top; y <= area.bottom; ++y ) {
                    for ( int32_t x = area.left; x <= area.right; ++x ) {
                        world.GetTiles( kit::datasetMapIndex( x, y ) ).ClearFog( Color::BLUE );
                    }
                }
            }
            world.resetPathfinder();
        }

        std::string savePath() const { return _roots.work() + "/journey.sav"; }

        // The whole journey from a new game; the game is saved on the first evening when asked.
        JourneyLog playNewGame( kit::ScriptedPlayer & player, const kit::WalkMode mode, const bool save )
        {
            newGame();
            prepareJourney();
            // Before setting out, the player asks Visions about the Peasants near the start.
            Heroes * hero = journeyBlueHero();
            EXPECT_TRUE( hero != nullptr && player.cast( *hero, Spell( Spell::VISIONS ) ) );
            const std::string path = savePath();
            const uint32_t firstDay = world.CountDay();
            return playJourney(
                player, mode,
                [save, &path, firstDay]() {
                    if ( world.CountDay() != firstDay ) {
                        return;
                    }
                    if ( save ) {
                        ZStreamFile block;
                        block.setbigendian( true );
                        block << world;
                        EXPECT_TRUE( block.write( path ) );
                    }
                    Rand::CurrentThreadRandomDevice().seed( journeySeedAfterSave );
                },
                false );
        }

        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::datasetDialogEntries() };
        kit::IsolatedRoots _roots;

    private:
        Maps::FileInfo _savedInfo;
    };

} // namespace

TEST_F( HeroJourney, AHumanHeroCrossesLandAndSeaTakesAnEnemyTownAndComesHomeAndALoadedGameEndsTheSame )
{
    kit::ScriptedPlayer player;
    newGame();
    ASSERT_FALSE( HasFatalFailure() );
    Heroes * hero = journeyBlueHero();
    ASSERT_NE( hero, nullptr );
    ASSERT_EQ( hero->GetIndex(), kit::datasetBlueHero );
    // No route leads to the enemy town over land: it lies beyond the strait.
    EXPECT_FALSE( player.setDestination( *hero, kit::datasetGreenTown ) );

    const uint32_t firstDay = world.CountDay();
    const JourneyLog log = playNewGame( player, kit::WalkMode::fast, true );
    ASSERT_FALSE( HasFatalFailure() );
    EXPECT_NE( player.takeShown().find( "20 Peasants" ), std::string::npos );
    EXPECT_TRUE( log.home );
    EXPECT_EQ( world.CountDay(), firstDay + journeyDaysPassed );
    hero = journeyBlueHero();
    ASSERT_NE( hero, nullptr );
    EXPECT_EQ( hero->GetIndex(), kit::datasetBlueTown );
    EXPECT_FALSE( hero->isShipMaster() );
    EXPECT_EQ( Interface::Basic::Get().GetFocusHeroes(), hero ) << "Town Portal gives the hero the focus";
    // A town won by siege is not entered: its screen never opened.
    for ( const std::string & request : kit::ScriptedPlayer::takeRequests() ) {
        EXPECT_EQ( request.find( "Game::OpenCastleDialog" ), std::string::npos ) << request;
    }

    // The legs in order: the boat (two days away), the beach, the Stone Liths and the town.
    const std::vector<int32_t> legs = { kit::datasetBoat, kit::datasetLanding, kit::datasetLithsWest, kit::datasetGreenTown };
    std::vector<int32_t> destinations = log.destinations;
    destinations.erase( std::unique( destinations.begin(), destinations.end() ), destinations.end() );
    EXPECT_EQ( destinations, legs );

    // The hero walked road, grass, desert and swamp before it boarded, sailed past the whirlpool
    // without entering it, and came out of the eastern Stone Liths.
    std::vector<int> landBeforeTheBoat;
    bool road = false;
    bool sailedPastTheWhirlpool = false;
    size_t boarded = log.walked.size();
    size_t throughTheLiths = log.walked.size();
    for ( size_t i = 0; i < log.walked.size(); ++i ) {
        const kit::WalkedTile & tile = log.walked[i];
        EXPECT_NE( tile.index, kit::datasetWhirlpoolWest );
        if ( tile.index == kit::datasetBoat && boarded == log.walked.size() ) {
            boarded = i;
        }
        if ( tile.index == kit::datasetLithsEast ) {
            throughTheLiths = i;
        }
        if ( boarded == log.walked.size() ) {
            road = road || tile.road;
            if ( std::find( landBeforeTheBoat.begin(), landBeforeTheBoat.end(), tile.ground ) == landBeforeTheBoat.end() ) {
                landBeforeTheBoat.push_back( tile.ground );
            }
        }
        if ( tile.water && Maps::GetApproximateDistance( tile.index, kit::datasetWhirlpoolWest ) == 1 ) {
            sailedPastTheWhirlpool = true;
        }
    }
    EXPECT_TRUE( road );
    EXPECT_EQ( landBeforeTheBoat, ( std::vector<int>{ Maps::Ground::GRASS, Maps::Ground::DESERT, Maps::Ground::SWAMP } ) );
    ASSERT_LT( boarded, log.walked.size() );
    const auto landed = std::find_if( log.walked.begin() + static_cast<std::ptrdiff_t>( boarded ), log.walked.end(),
                                      []( const kit::WalkedTile & tile ) { return !tile.water; } );
    ASSERT_NE( landed, log.walked.end() );
    EXPECT_EQ( landed->index, kit::datasetLanding ) << "the first land after the boat is the beach";
    EXPECT_TRUE( sailedPastTheWhirlpool );
    ASSERT_LT( throughTheLiths, log.walked.size() );
    EXPECT_EQ( log.walked[throughTheLiths - 1].index, kit::datasetMapIndex( 5, 29 ) ) << "the step onto the western Stone Liths";

    // The ghosts attacked on the beach and the town was besieged, both won; the ghosts are gone,
    // the town is Blue's and the boat waits at the beach.
    ASSERT_EQ( player.battles().size(), 2u );
    EXPECT_EQ( player.battles()[0].mapIndex, kit::datasetGhosts );
    EXPECT_EQ( player.battles()[1].mapIndex, kit::datasetGreenTown );
    EXPECT_NE( world.GetTiles( kit::datasetGhosts ).GetObject(), MP2::OBJ_MONSTER );
    const Castle * town = world.getCastleEntrance( Maps::GetPoint( kit::datasetGreenTown ) );
    ASSERT_NE( town, nullptr );
    EXPECT_EQ( town->GetColor(), Color::BLUE );
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetCastles().size(), 2u );
    EXPECT_EQ( world.GetTiles( kit::datasetLanding - kit::datasetMapSide ).GetObject(), MP2::OBJ_BOAT );
    EXPECT_EQ( world.GetTiles( kit::datasetBoat ).GetObject(), MP2::OBJ_NONE );

    // Scouting on the way uncovered land Blue did not know.
    EXPECT_FALSE( world.GetTiles( kit::datasetMapIndex( 12, 24 ) ).isFog( Color::BLUE ) );
    EXPECT_TRUE( world.GetTiles( kit::datasetMapIndex( 34, 12 ) ).isFog( Color::BLUE ) );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    const JourneyState played = journeyState();
    EXPECT_EQ( played.worldDigest, journeyFinalDigest );

    // The game saved on the first evening: the hero is halfway to the boat with the rest of its route. It is read
    // with the id counter of a program that starts with the file, not past the ids the game played on handed out.
    GameStatic::uniq = 0;
    ZStreamFile block;
    block.setbigendian( true );
    ASSERT_TRUE( block.read( savePath() ) );
    block >> world;
    ASSERT_FALSE( block.fail() );
    // Only the world is read back: Blue's focus, which a saved game's players would bring along, still names the
    // hero of the game played, which the reading freed.
    Players::Get( Color::BLUE )->GetFocus().Reset();
    Rand::CurrentThreadRandomDevice().seed( journeySeedAfterSave );
    EXPECT_EQ( world.CountDay(), firstDay );
    hero = journeyBlueHero();
    ASSERT_NE( hero, nullptr );
    EXPECT_FALSE( hero->GetPath().empty() );
    EXPECT_EQ( hero->GetPath().GetDestinationIndex( false ), kit::datasetBoat );
    EXPECT_NE( hero->GetIndex(), kit::datasetBlueHero );

    const JourneyLog loaded = playJourney( player, kit::WalkMode::fast, {}, true );
    EXPECT_TRUE( loaded.home );
    expectSameState( journeyState(), played );
}

TEST_F( HeroJourney, FastAndAnimatedWalksEndInTheSameState )
{
    JourneyState fast;
    size_t fastTicks = 0;
    {
        kit::ScriptedPlayer player;
        EXPECT_TRUE( playNewGame( player, kit::WalkMode::fast, false ).home );
        fast = journeyState();
        fastTicks = player.moveTicks();
    }
    ASSERT_FALSE( HasFatalFailure() );

    kit::ScriptedPlayer player;
    const JourneyLog log = playNewGame( player, kit::WalkMode::animated, false );
    ASSERT_FALSE( HasFatalFailure() );
    EXPECT_TRUE( log.home );
    expectSameState( journeyState(), fast );
    // An animated step takes nine ticks where a fast one takes one; a visit made from the tile in front, or a call
    // that finds the hero too tired, takes one in both.
    EXPECT_GT( player.moveTicks(), 6 * fastTicks );
}

// The computer's pathfinder for Green's hero on the same map, where Green knows the lands
// below the strait but their south-western corner: the answers are committed.
TEST_F( HeroJourney, ComputerPathfinderQueriesGiveTheCommittedAnswers )
{
    newGame();
    ASSERT_FALSE( HasFatalFailure() );
    const VecHeroes & greenHeroes = world.GetKingdom( Color::GREEN ).GetHeroes();
    ASSERT_EQ( greenHeroes.size(), 1u );
    Heroes & hero = *greenHeroes.front();
    ASSERT_EQ( hero.GetIndex(), kit::datasetGreenHero );
    for ( int32_t y = kit::datasetStraitFirstRow; y < kit::datasetMapSide; ++y ) {
        for ( int32_t x = 0; x < kit::datasetMapSide; ++x ) {
            if ( x > 8 || y < 30 ) {
                world.GetTiles( kit::datasetMapIndex( x, y ) ).ClearFog( Color::GREEN );
            }
        }
    }
    world.resetPathfinder();
    AIWorldPathfinder finder;
    finder.reset();

    // The western Stone Liths look over the unknown corner: the jump leads there.
    EXPECT_EQ( finder.getFogDiscoveryTile( hero ), kit::datasetLithsWest );

    struct Case
    {
        int32_t target;
        bool checkAdjacent;
        uint32_t distance;
        std::vector<IndexObject> objects;
    };
    const IndexObject lithsWest( kit::datasetLithsWest, MP2::OBJ_STONE_LITHS );
    const IndexObject lithsEast( kit::datasetLithsEast, MP2::OBJ_STONE_LITHS );
    const IndexObject jail( kit::datasetMapIndex( 30, 30 ), MP2::OBJ_JAIL );
    const Case cases[] = {
        // Over the Stone Liths to the western land, where the jump costs nothing.
        { kit::datasetMapIndex( 8, 26 ), false, 1650, { lithsWest, lithsEast } },
        { kit::datasetMapIndex( 8, 26 ), true, 1650, { lithsWest, lithsEast } },
        { kit::datasetMapIndex( 10, 28 ), false, 1750, { lithsWest, lithsEast } },
        // The target's own object is not reported.
        { kit::datasetLithsWest, false, 1100, { lithsEast } },
        // To Green's own town: nothing on the way, the jail only beside it.
        { kit::datasetGreenTown, false, 800, {} },
        { kit::datasetGreenTown, true, 800, { jail } },
    };
    finder.reEvaluateIfNeeded( hero );
    for ( const Case & c : cases ) {
        SCOPED_TRACE( std::to_string( c.target ) + ( c.checkAdjacent ? " with the tiles beside" : "" ) );
        EXPECT_EQ( finder.getDistance( c.target ), c.distance );
        EXPECT_EQ( finder.getObjectsOnTheWay( c.target, c.checkAdjacent ), c.objects );
    }

    // The free neighbour is drawn with the thread's generator.
    Rand::CurrentThreadRandomDevice().seed( journeySeed );
    EXPECT_EQ( finder.getNearestTileToMove( hero ), kit::datasetMapIndex( 32, 34 ) );

    // In the open the hero blocks nobody; on Stone Liths it may.
    EXPECT_FALSE( finder.isHeroPossiblyBlockingWay( hero ) );
    hero.Move2Dest( kit::datasetLithsEast );
    EXPECT_TRUE( finder.isHeroPossiblyBlockingWay( hero ) );
}
