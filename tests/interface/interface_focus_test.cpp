// The current player's focus and the cursor over map tiles, on small built worlds. Blue
// is played by a person and is the current player; Red plays against it. Clicks and
// right presses go through the real input as a player gives them, at the screen pixel
// of the tile in the map view.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "army.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog_game.h"
#include "heroes.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_hero_screen.h"
#include "kit_screen.h"
#include "kit_townscreen_sheets.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "settings.h"
#include "world.h"

namespace {
    // The world of the cursor table: land in rows 0 to 7, sea in rows 8 to 11.
    constexpr int32_t width = 20;
    constexpr int32_t height = 12;
    constexpr int32_t firstWaterRow = 8;

    // Tile indexes run row by row, so on this 20-wide world at( 13, 2 ) is 2 * 20 + 13 = 53.
    // Nothing checks the range: a column of 20 or more would silently name a tile in the next row.
    constexpr int32_t at( const int32_t x, const int32_t y )
    {
        return y * width + x;
    }

    // What lies where.
    constexpr int32_t blueHeroTile = at( 2, 2 );
    constexpr int32_t blueFriendTile = at( 0, 0 );
    constexpr int32_t redHeroTile = at( 13, 2 );
    constexpr int32_t sailorTile = at( 10, 9 );
    constexpr int32_t monsterTile = at( 6, 2 );
    // Directly left of the monster at ( 6, 2 ). The tile itself stays empty, so a fight cursor
    // here can only come from the neighbour.
    constexpr int32_t guardedTile = at( 5, 2 );
    constexpr int32_t grassTile = at( 2, 4 );
    constexpr int32_t chestTile = at( 10, 1 );
    constexpr int32_t barrierTile = at( 12, 4 );
    // Column 2 of the first water row, so the boat touches the land in row 7 and a hero ashore can
    // reach it.
    constexpr int32_t landBoatTile = at( 2, firstWaterRow );
    constexpr int32_t blueTownCenter = at( 4, 6 );
    // One column left and one row up from the gate at ( 4, 6 ), so it is the left end of the upper
    // row that townTiles lays.
    constexpr int32_t blueTownWall = at( 3, 5 );
    constexpr int32_t redTownCenter = at( 16, 6 );
    constexpr int32_t emptyTownCenter = at( 10, 6 );
    // In the last land row, with the sea in row 8 just below it. A hero at sea can only land where
    // shore and water meet.
    constexpr int32_t beachTile = at( 12, 7 );
    constexpr int32_t seaMonsterTile = at( 15, 10 );
    constexpr int32_t seaBoatTile = at( 6, 10 );
    constexpr int32_t flotsamTile = at( 12, 11 );
    constexpr int32_t openSeaTile = at( 8, 10 );
    constexpr int32_t foggedTile = at( 19, 0 );

    // Records what the quick information windows were asked to show.
    class QuickInfoLog : public Dialog::Answerer
    {
    public:
        // The log is held by reference and belongs to the fixture, so this answerer must be taken
        // out of Dialog before the fixture's members are destroyed.
        explicit QuickInfoLog( std::vector<std::string> & log ) : _log( log ) {}

        // The three overloads write different prefixes, so one string tells a test both which
        // window was asked for and for what. A press on the monster at ( 6, 2 ) gives "tile 46".
        void QuickInfo( const Maps::Tiles & tile ) override { _log.push_back( "tile " + std::to_string( tile.GetIndex() ) ); }
        void QuickInfo( const Castle & castle ) override { _log.push_back( "town " + castle.GetName() ); }
        void QuickInfo( const HeroBase & hero ) override { _log.push_back( "hero " + hero.GetName() ); }

    private:
        std::vector<std::string> & _log;
    };

    // Fixture for all focus tests. The constructor brings up video, palette and the quick
    // information log. A test then builds a world, sets a focus, and either asks for cursor themes
    // directly or calls showMap and mapInput to act through real input. The interface, world,
    // settings and cursor are shared by the whole process, so the destructor has to put back what
    // a test changed.
    class FocusTest : public ::testing::Test
    {
    protected:
        FocusTest()
        {
            // The ASSERT macros return from the function they stand in and so cannot be used in a
            // constructor. A failure here is recorded, and the test body may still run after it.
            EXPECT_TRUE( _video.isReady() );
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            Settings::Get().SetHideInterface( false );
            Dialog::SetAnswerer( std::make_unique<QuickInfoLog>( _shown ) );
            // Taken before a test can call showMap, which gives the view another size. The
            // destructor hands this rectangle back.
            _mapView = basic().getGameArea().GetROI();
        }

        ~FocusTest() override
        {
            // The answerer goes first because it refers to _shown, which is destroyed right after
            // this body.
            Dialog::SetAnswerer( nullptr );
            Players & players = Settings::Get().GetPlayers();
            // Some tests end with Red or nobody as the current player. Blue is put back before the
            // panels are reset, and the players and the world are cleared only after that.
            players.setCurrentColor( Color::BLUE );
            // The panels outlive the test: they must not keep pointing into this test's kingdoms.
            basic().GetIconsPanel().ResetIcons( Interface::ICON_ANY );
            players.clear();
            world.Reset();
            basic().clearRequests();
            // Later tests find the map view where this one found it.
            basic().getGameArea().SetAreaPosition( _mapView.x, _mapView.y, _mapView.width, _mapView.height );
        }

        static Interface::Basic & basic() { return Interface::Basic::Get(); }

        // Every tile seen by both players but those the test names.
        static void buildWorld( const kit::WorldBuilder & builder, const std::vector<int32_t> & fogged = {} )
        {
            // The order matters: tiles first, then the players, then the kingdoms made for those
            // players. Heroes and towns can be added only after this, since addHero and addTown
            // look up a kingdom by colour.
            builder.buildWithPassability();
            kit::setBlueHumanRedComputerPlayers();
            world.InitKingdoms();
            for ( int32_t i = 0; i < world.getSize(); ++i ) {
                if ( std::find( fogged.begin(), fogged.end(), i ) == fogged.end() ) {
                    world.GetTiles( i ).ClearFog( Color::ALL );
                }
            }
            // Fog was lifted after the tiles were built, so the pathfinder starts afresh. A caller
            // that adds heroes or towns afterwards has to reset it once more.
            world.resetPathfinder();
            Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
        }

        // A hero of the colour with slow Peasants: 1000 move points a day, all of them left today.
        static kit::HeroStub & addHero( const int32_t index, const int id, const int color, const char * name )
        {
            // The cast is unchecked: it relies on kit::placeHero handing out a HeroStub. The world
            // keeps the hero, and callers only borrow the reference.
            auto & hero = static_cast<kit::HeroStub &>( *kit::placeHero( index, id ) );
            hero.name = name;
            // The stub's own field and SetColor are both given the colour and have to agree. A
            // test that changes a hero's owner later must set both again.
            hero.color = color;
            hero.SetColor( color );
            hero.control = color == Color::BLUE ? CONTROL_HUMAN : CONTROL_AI;
            // The troop joins before the points are filled, because the day's maximum depends on
            // the army. Filling first would leave the hero with points worked out for another
            // army.
            hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
            hero.ResetMovePoints();
            hero.IncreaseMovePoints( hero.GetMaxMovePoints() );
            // The order of addHero calls is the order of the kingdom's list, and the ResetFocus
            // tests count on it: the first hero is the one added first.
            world.GetKingdom( color ).AddHeroes( &hero );
            return hero;
        }

        static Castle & addTown( const int32_t center, const int color, const char * name )
        {
            // The castle is moved into the world's list, so no pointer to it is left here. It is
            // looked up again by its entrance point, which therefore has to be different for each
            // town. The kingdom receives only a pointer.
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( Race::KNIGHT, color, name, Maps::GetPoint( center ), BUILD_CASTLE ) );
            Castle & town = *world.GetAllCastles().Get( Maps::GetPoint( center ) );
            world.GetKingdom( color ).AddCastle( &town );
            return town;
        }

        // A town's picture: the entrance in the middle of its bottom row of five, three tiles above.
        static void townTiles( kit::WorldBuilder & builder, const int32_t center )
        {
            // For the gate at ( 4, 6 ), index 124, the bottom row gets 122, 123, 125 and 126 and
            // the upper row 103 to 105. The upper row is found by subtracting the constant width,
            // so this fits only worlds 20 tiles wide.
            for ( const int32_t dx : { -2, -1, 1, 2 } ) {
                builder.object( center + dx, MP2::OBJ_NON_ACTION_CASTLE );
            }
            for ( const int32_t dx : { -1, 0, 1 } ) {
                builder.object( center - width + dx, MP2::OBJ_NON_ACTION_CASTLE );
            }
            // Only the entrance is an action object. The other seven tiles are mere picture, which
            // is why a hero's cursor differs between gate and wall.
            builder.object( center, MP2::OBJ_CASTLE );
        }

        // The cursor table's world; the heroes of the table are H (Blue), F (Blue), E (Red) and S (Blue, at sea).
        void buildCursorWorld()
        {
            kit::WorldBuilder builder( width, height );
            for ( int32_t y = firstWaterRow; y < height; ++y ) {
                for ( int32_t x = 0; x < width; ++x ) {
                    builder.ground( at( x, y ), kit::groundWater );
                }
            }
            // The sprite index is the monster's number less one, since the numbering of monsters
            // keeps 0 for none.
            builder.object( monsterTile, MP2::OBJ_MONSTER ).sprite( monsterTile, ICN::MONS32, Monster::GOBLIN - 1, 901 );
            builder.object( seaMonsterTile, MP2::OBJ_MONSTER ).sprite( seaMonsterTile, ICN::MONS32, Monster::GOBLIN - 1, 902 );
            builder.record( chestTile ) = kit::objectRecord( MP2::OBJ_TREASURE_CHEST, 0, 903 );
            builder.object( barrierTile, MP2::OBJ_BARRIER );
            builder.object( landBoatTile, MP2::OBJ_BOAT );
            builder.object( seaBoatTile, MP2::OBJ_BOAT );
            builder.object( beachTile, MP2::OBJ_COAST );
            builder.object( flotsamTile, MP2::OBJ_FLOTSAM );
            builder.object( foggedTile, MP2::OBJ_MONSTER ).sprite( foggedTile, ICN::MONS32, Monster::GOBLIN - 1, 904 );
            townTiles( builder, blueTownCenter );
            townTiles( builder, redTownCenter );
            townTiles( builder, emptyTownCenter );
            // The world has to exist before the counts below can be set, as they are written to
            // its tiles and not to the builder. The fogged tile holds a monster too, so a wrong
            // look through the fog would show as a fight cursor.
            buildWorld( builder, { foggedTile } );
            world.GetTiles( monsterTile ).MonsterSetCount( 5 );
            world.GetTiles( seaMonsterTile ).MonsterSetCount( 5 );
            world.GetTiles( foggedTile ).MonsterSetCount( 5 );

            // H is added before F and S, which makes it the front of Blue's hero list.
            _hero = &addHero( blueHeroTile, 1, Color::BLUE, "H" );
            _friend = &addHero( blueFriendTile, 2, Color::BLUE, "F" );
            _enemy = &addHero( redHeroTile, 3, Color::RED, "E" );
            _sailor = &addHero( sailorTile, 4, Color::BLUE, "S" );
            // The hero stands on a water tile, and this flag is what makes it count as aboard a
            // ship.
            _sailor->SetShipMaster( true );
            _blueTown = &addTown( blueTownCenter, Color::BLUE, "Bluehold" );
            Castle & redTown = addTown( redTownCenter, Color::RED, "Redhold" );
            // This garrison is the difference between the two Red towns: Redhold has to be fought
            // for, while Emptyhold, added without troops, can be walked into.
            redTown.GetArmy().JoinTroop( Monster( Monster::PIKEMAN ), 20, true );
            addTown( emptyTownCenter, Color::RED, "Emptyhold" );
            // buildWorld reset the pathfinder before these heroes and towns existed, so it is
            // reset again now that they stand in the way of routes.
            world.resetPathfinder();
            basic().GetIconsPanel().ResetIcons( Interface::ICON_ANY );
        }

        // The map view as the fixed layout has it at 640 by 480, centred on the tile.
        static void showMap( const int32_t centerTile )
        {
            Interface::GameArea & area = basic().getGameArea();
            area.generate( { 640, 480 }, false );
            area.SetCenter( Maps::GetPoint( centerTile ) );
        }

        // The screen pixel in the middle of a tile of the map view.
        static norvane::Point pixelOf( const int32_t index )
        {
            // A tile is 32 pixels square, so adding 16 lands in its middle. The result holds only
            // for the present view: move the map and the pixel must be asked for again.
            const norvane::Point position = basic().getGameArea().GetRelativeTilePosition( Maps::GetPoint( index ) );
            return { position.x + 16, position.y + 16 };
        }

        // One poll with the mouse at the tile's pixel and the button's press and release, then the map view's share
        // of the screen's work: the cursor of the tile under the mouse, and the click or the press.
        // The map view's own input handling is wired by the screen; until then this does its part.
        static void mapInput( const int32_t index, const uint8_t button )
        {
            const norvane::Point pixel = pixelOf( index );
            // Two batches of events, one for each pass of the loop below: the mouse arrives and
            // the button goes down, then the button comes up.
            const kit::ScriptedEvents script( { { kit::mouseMotion( pixel.x, pixel.y ), kit::mouseDown( button, pixel.x, pixel.y ) },
                                                { kit::mouseUp( button, pixel.x, pixel.y ) } } );
            LocalEvent & le = LocalEvent::Get();
            Interface::Basic & screen = basic();
            const Interface::GameArea & area = screen.getGameArea();
            for ( int pass = 0; pass < 2; ++pass ) {
                le.HandleEvents( false, false );
                const int32_t tile = area.GetValidTileIdFromPoint( le.GetMouseCursor() );
                // A failure here returns from mapInput only, not from the test. It usually means
                // that showMap was not called, or that the tile is outside the view it set.
                ASSERT_EQ( tile, index ) << "the layout puts the tile under its pixel";
                // The cursor is chosen once, before the click takes effect. A theme read after
                // mapInput is thus the one the tile had under the old focus, unless the handler
                // itself changed it.
                if ( pass == 0 ) {
                    Cursor::Get().SetThemes( Interface::Basic::GetCursorTileIndex( tile ) );
                }
                // A right press counts while the button is held, so it acts in the first pass. A
                // left click needs press and release, so it acts in the second.
                if ( button == SDL_BUTTON_RIGHT && le.MousePressRight( area.GetROI() ) ) {
                    screen.MouseCursorAreaPressRight( tile );
                }
                if ( button == SDL_BUTTON_LEFT && le.MouseClickLeft( area.GetROI() ) ) {
                    screen.MouseCursorAreaClickLeft( tile );
                }
            }
        }

        static std::vector<std::string> requestsStartingWith( const std::string & prefix )
        {
            std::vector<std::string> lines;
            for ( const std::string & line : basic().requests() ) {
                // A line shorter than the prefix compares as unequal and is left out. An empty
                // prefix would match every line. Matches keep the order in which they were
                // recorded.
                if ( line.compare( 0, prefix.size(), prefix ) == 0 ) {
                    lines.push_back( line );
                }
            }
            return lines;
        }

        // Members are destroyed in reverse order, so the video session, declared first, outlives
        // the rest, and _pointer restores the cursor while video is still up.
        kit::VideoSession _video;
        kit::IsolatedRoots _roots;
        std::vector<std::string> _shown;
        // The screen sets the pointer as the mouse moves; the next test finds the one this test found.
        const CursorRestorer _pointer;
        norvane::Rect _mapView;

        // Borrowed pointers into the world, set by buildCursorWorld alone. Tests that call only
        // buildWorld find them null.
        kit::HeroStub * _hero{ nullptr };
        kit::HeroStub * _friend{ nullptr };
        kit::HeroStub * _enemy{ nullptr };
        kit::HeroStub * _sailor{ nullptr };
        Castle * _blueTown{ nullptr };
    };

    // One row of a cursor table. As the rows below show, themes of the 0x4000 range come in groups
    // of eight, one for each kind of action, and the place within the group is the days of travel
    // less one: 0x4008 is a fight today, 0x4009 a fight in 2 days. In the 0x1000 range, 0x1000
    // offers nothing, 0x1002 selects a hero and 0x1003 a town.
    struct CursorCase
    {
        const char * name;
        int32_t tile;
        int theme;
    };

    void expectCursors( const CursorCase * begin, const CursorCase * end )
    {
        for ( const CursorCase * c = begin; c != end; ++c ) {
            // EXPECT and not ASSERT, so one run reports each wrong row, with the row's name.
            EXPECT_EQ( Interface::Basic::GetCursorTileIndex( c->tile ), c->theme ) << c->name;
        }
    }

    // Takes the length from the array's type, so no caller passes a count. It accepts real arrays
    // only, not pointers.
    template <size_t count>
    void expectCursors( const CursorCase ( &cases )[count] )
    {
        expectCursors( cases, cases + count );
    }
} // namespace

TEST_F( FocusTest, AHeroOnLandShowsTheFamilyOfWhatLiesOnTheTile )
{
    buildCursorWorld();
    basic().SetFocus( _hero );
    ASSERT_EQ( Interface::GetFocusType(), Focus::HEROES );

    // The hero stands at ( 2, 2 ) and makes ten straight steps a day. The enemy hero is eleven
    // columns away, hence a second day and 0x4009. The last two rows try the indexes on either
    // side of the valid range 0 to 239.
    const CursorCase cases[] = {
        { "free grass: walk", grassTile, 0x4000 },
        { "next to a monster: fight", guardedTile, 0x4008 },
        { "a monster: fight", monsterTile, 0x4008 },
        { "a chest: visit", chestTile, 0x4028 },
        { "a barrier: visit in 2 days", barrierTile, 0x4029 },
        { "a boat: board", landBoatTile, 0x4010 },
        { "an own hero: meet", blueFriendTile, 0x4020 },
        { "the hero itself", blueHeroTile, 0x1002 },
        { "an enemy hero: fight in 2 days", redHeroTile, 0x4009 },
        { "an own town's gate: visit", blueTownCenter, 0x4028 },
        { "a garrisoned enemy town: fight in 2 days", redTownCenter, 0x4009 },
        { "an empty enemy town: walk in, in 2 days", emptyTownCenter, 0x4029 },
        { "the open side of a town: walk", blueTownWall, 0x4000 },
        { "the sea: nothing", openSeaTile, 0x1000 },
        { "under fog: nothing, whatever lies there", foggedTile, 0x1000 },
        { "off the map", -1, 0x1000 },
        { "past the map's end", width * height, 0x1000 },
    };
    expectCursors( cases );
}

TEST_F( FocusTest, AnAllyIsNeitherMetNorFought )
{
    buildCursorWorld();
    // Each side's mask names both colours, its own included, and the alliance is set in both
    // directions. Without it these two tiles give the fight cursor 0x4009.
    Players::Get( Color::BLUE )->SetFriends( Color::BLUE | Color::RED );
    Players::Get( Color::RED )->SetFriends( Color::BLUE | Color::RED );
    basic().SetFocus( _hero );

    const CursorCase cases[] = {
        { "an allied hero", redHeroTile, 0x1000 },
        { "an allied town", redTownCenter, 0x1000 },
    };
    expectCursors( cases );
}

TEST_F( FocusTest, AGuardianPointsAtNothingButItsOwnAndBarriers )
{
    buildCursorWorld();
    // Compared with an ordinary hero on the same tiles, an own hero is selected ( 0x1002 ) and not
    // met ( 0x4020 ), and an own gate gives 0x1003 and not 0x4028. Only the barrier keeps its
    // theme.
    _hero->SetModes( Heroes::TOWN_GUARDIAN );
    basic().SetFocus( _hero );

    const CursorCase cases[] = {
        { "a monster", monsterTile, 0x1000 },
        { "a boat", landBoatTile, 0x1000 },
        { "free grass", grassTile, 0x1000 },
        { "a chest", chestTile, 0x1000 },
        { "a barrier, 2 days away", barrierTile, 0x4029 },
        { "an own hero", blueFriendTile, 0x1002 },
        { "an enemy hero", redHeroTile, 0x1000 },
        { "an own town's gate", blueTownCenter, 0x1003 },
        { "an enemy town's gate", redTownCenter, 0x1000 },
    };
    expectCursors( cases );
}

TEST_F( FocusTest, AHeroAtSeaGoesAshoreOnBeachesAndSailsOnOpenWater )
{
    buildCursorWorld();
    basic().SetFocus( _sailor );

    // From the ship, own heroes and towns on land can be selected but not visited, so they give
    // 0x1002 and 0x1003 where a hero ashore gets 0x4020 and 0x4028.
    const CursorCase cases[] = {
        { "a beach: go ashore", beachTile, 0x4018 },
        { "a boat: nothing", seaBoatTile, 0x1000 },
        { "open water: sail", openSeaTile, 0x4010 },
        { "flotsam: act from the boat", flotsamTile, 0x4030 },
        { "a monster at sea: fight", seaMonsterTile, 0x4008 },
        { "a monster on land: nothing", monsterTile, 0x1000 },
        { "free land: nothing", grassTile, 0x1000 },
        { "an own hero on land: select", blueHeroTile, 0x1002 },
        { "an enemy hero on land: nothing", redHeroTile, 0x1000 },
        { "the sailor itself", sailorTile, 0x1002 },
        { "an own town: select", blueTownCenter, 0x1003 },
        { "an enemy town: nothing", redTownCenter, 0x1000 },
    };
    expectCursors( cases );
}

TEST_F( FocusTest, ATownInFocusSelectsOnlyItsOwnHeroesAndTowns )
{
    buildCursorWorld();
    basic().SetFocus( _blueTown );
    ASSERT_EQ( Interface::GetFocusType(), Focus::CASTLE );

    // A town cannot travel, so no theme of the 0x4000 range appears. The wall answers like the
    // gate here, though for a hero the same tile is a plain walk.
    const CursorCase cases[] = {
        { "its own gate", blueTownCenter, 0x1003 }, { "its own wall", blueTownWall, 0x1003 },   { "an own hero", blueHeroTile, 0x1002 },
        { "an enemy hero", redHeroTile, 0x1000 },   { "an enemy town", redTownCenter, 0x1000 }, { "free grass", grassTile, 0x1000 },
        { "a monster", monsterTile, 0x1000 },
    };
    expectCursors( cases );

    // Without a focus, and without a current player, the map has nothing to offer.
    basic().SetFocus( static_cast<Castle *>( nullptr ) );
    // The tile holds an own hero, which a focused town could select; with the focus gone even that
    // is not offered.
    EXPECT_EQ( Interface::Basic::GetCursorTileIndex( blueHeroTile ), 0x1000 );
    Settings::Get().GetPlayers().setCurrentColor( Color::NONE );
    EXPECT_EQ( Interface::GetFocusType(), Focus::NONE );
    EXPECT_EQ( Interface::Basic::GetCursorTileIndex( grassTile ), 0x1000 );
}

TEST_F( FocusTest, TheCursorShowsTheDaysOfTheRouteUpToEight )
{
    // One row of grass 128 tiles long, cut by a strait of two water tiles near its end.
    constexpr int32_t length = 128;
    kit::WorldBuilder builder( length, 1 );
    // The hero starts on tile 0 of a single row, so a tile's index is also its distance in steps,
    // and there is no way round the water. The monster on 123 is on the last land tile before it.
    builder.ground( 124, kit::groundWater ).ground( 125, kit::groundWater );
    builder.object( 123, MP2::OBJ_MONSTER ).sprite( 123, ICN::MONS32, Monster::GOBLIN - 1, 905 );
    buildWorld( builder );
    world.GetTiles( 123 ).MonsterSetCount( 5 );
    kit::HeroStub & hero = addHero( 0, 1, Color::BLUE, "H" );
    // The rows below are worked out from 1000 points a day, so the test stops here if that no
    // longer holds.
    ASSERT_EQ( hero.GetMaxMovePoints(), 1000u );
    world.resetPathfinder();
    basic().SetFocus( &hero );

    // A step on grass costs 100 points: ten steps a day.
    const CursorCase cases[] = {
        { "1 step: 1 day", 1, 0x4000 },
        { "10 steps: 1 day", 10, 0x4000 },
        { "11 steps: 2 days", 11, 0x4001 },
        { "35 steps: 4 days", 35, 0x4003 },
        { "70 steps: 7 days", 70, 0x4006 },
        { "71 steps: 8 days", 71, 0x4007 },
        { "a fight 123 steps away", 123, 0x400f },
        { "115 steps: 12 days show 8", 115, 0x4007 },
        { "beyond the strait: unreachable", 127, 0x1000 },
    };
    // Days are the points rounded up to whole days: 35 steps cost 3500, so 4 days and 0x4000 + 3.
    // The fight costs 12300, 13 days, shown as 8: 0x4008 + 7 = 0x400f. Without the limit the
    // number would run into the next group of themes.
    expectCursors( cases );
}

TEST_F( FocusTest, WhileAHeroWalksTheCursorStaysAsItWas )
{
    buildCursorWorld();
    basic().SetFocus( _hero );
    // No tile of this world gives 0x1001 by itself, so getting it back proves that the present
    // cursor was returned and not worked out anew.
    Cursor::Get().SetThemes( 0x1001 );
    _hero->SetMove( true );
    EXPECT_EQ( Interface::Basic::GetCursorTileIndex( monsterTile ), 0x1001 );
    EXPECT_EQ( Interface::Basic::GetCursorTileIndex( grassTile ), 0x1001 );
    _hero->SetMove( false );
    EXPECT_EQ( Interface::Basic::GetCursorTileIndex( grassTile ), 0x4000 );
}

TEST_F( FocusTest, AFocusChangeStopsTheOldHeroAndSetsThePanels )
{
    buildCursorWorld();
    basic().SetFocus( _hero );
    EXPECT_TRUE( basic().GetIconsPanel().IsSelected( Interface::ICON_HEROES ) );
    EXPECT_EQ( basic().GetStatusWindow().GetState(), Interface::STATUS_ARMY );
    EXPECT_EQ( Interface::GetFocusCenter(), Maps::GetPoint( blueHeroTile ) );
    _hero->SetMove( true );

    // Drops what focusing the hero had recorded, so that the check on "Game::" requests below sees
    // the town's focus alone.
    basic().clearRequests();
    basic().SetFocus( _blueTown );
    EXPECT_FALSE( _hero->isMoveEnabled() );
    EXPECT_EQ( basic().GetFocusHeroes(), nullptr );
    EXPECT_EQ( basic().GetFocusCastle(), _blueTown );
    EXPECT_TRUE( basic().GetIconsPanel().IsSelected( Interface::ICON_CASTLES ) );
    EXPECT_EQ( basic().GetStatusWindow().GetState(), Interface::STATUS_FUNDS );
    EXPECT_EQ( Interface::GetFocusCenter(), Maps::GetPoint( blueTownCenter ) );
    EXPECT_EQ( requestsStartingWith( "Game::" ), std::vector<std::string>{ "Game::EnvironmentSoundMixer" } );

    // The redraw brings the map, the radar and the status window in line.
    basic().Redraw();
    basic().RedrawFocus();
    // Masked to the three parts of interest, so further redraw flags may be set without failing
    // the test.
    EXPECT_EQ( basic().GetRedrawMask() & ( Interface::REDRAW_GAMEAREA | Interface::REDRAW_RADAR | Interface::REDRAW_STATUS ),
               Interface::REDRAW_GAMEAREA | Interface::REDRAW_RADAR | Interface::REDRAW_STATUS );

    // Another player's focus is its own.
    Settings::Get().GetPlayers().setCurrentColor( Color::RED );
    EXPECT_EQ( Interface::GetFocusType(), Focus::NONE );
    // With no focus the centre falls back to the middle of the map, here ( 10, 6 ).
    EXPECT_EQ( Interface::GetFocusCenter(), norvane::Point( width / 2, height / 2 ) );
}

TEST_F( FocusTest, ResetFocusFallsBackFromHeroesToTownsToNothing )
{
    struct Case
    {
        const char * name;
        bool heroes;
        bool towns;
        // Puts both heroes to sleep; it has no effect in a row without heroes.
        bool asleep;
        // What held the focus before: 0 nothing, 1 the second hero, 2 the second town.
        int before;
        // The rows show 1 trying heroes first, 2 towns first, and 3 an awake hero before towns;
        // another number, such as 7, clears the focus.
        int priority;
        // 1 the first hero, 2 the second hero, 3 the first town, 4 the second town, 0 nothing.
        int expected;
    };
    // A row whose before or expected names a hero must have heroes set, and likewise for towns,
    // because the loop indexes the lists without a check. The two rows with all asleep differ only
    // in the old focus: a focused second town is kept, while a focused hero leads to the first
    // town.
    const Case cases[] = {
        { "towns only, hero first", false, true, false, 0, 1, 3 },
        { "towns only, town first", false, true, false, 0, 2, 3 },
        { "nothing at all", false, false, false, 0, 1, 0 },
        { "nothing at all, town first", false, false, false, 0, 2, 0 },
        { "nothing at all, awake first", false, false, false, 0, 3, 0 },
        { "heroes only, town first", true, false, false, 0, 2, 1 },
        { "the focused hero is kept", true, true, false, 1, 1, 2 },
        { "the focused town is kept", true, true, false, 2, 2, 4 },
        { "a hero focus gives way to the first town", true, true, false, 1, 2, 3 },
        { "the first awake hero", true, true, false, 0, 3, 1 },
        { "all asleep: the remembered town", true, true, true, 2, 3, 4 },
        { "all asleep: the first town", true, true, true, 1, 3, 3 },
        { "any other priority clears", true, true, false, 1, 7, 0 },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // Each row gets a world of its own, torn down at the end of the pass, so that heroes,
        // towns and focus do not leak into the next.
        buildWorld( kit::WorldBuilder( 16, 16 ) );
        std::vector<Heroes *> heroes;
        std::vector<Castle *> towns;
        if ( c.heroes ) {
            heroes.push_back( &addHero( at( 2, 2 ), 1, Color::BLUE, "First" ) );
            heroes.push_back( &addHero( at( 4, 2 ), 2, Color::BLUE, "Second" ) );
            for ( Heroes * hero : heroes ) {
                if ( c.asleep ) {
                    hero->SetModes( Heroes::SLEEPING );
                }
            }
        }
        if ( c.towns ) {
            towns.push_back( &addTown( at( 4, 8 ), Color::BLUE, "Firsthold" ) );
            towns.push_back( &addTown( at( 10, 8 ), Color::BLUE, "Secondhold" ) );
        }
        if ( c.before == 1 ) {
            basic().SetFocus( heroes[1] );
        }
        if ( c.before == 2 ) {
            basic().SetFocus( towns[1] );
        }
        basic().clearRequests();

        basic().ResetFocus( c.priority );
        // Stops before front(), which must not be called on an empty list.
        ASSERT_FALSE( basic().requests().empty() );
        EXPECT_EQ( basic().requests().front(), "ResetFocus " + std::to_string( c.priority ) );
        // Turns the row's number into a list position: 2 is heroes[1] and 4 is towns[1]. At most
        // one of the two pointers is set, so the checks also prove that the other kind of focus is
        // empty.
        Heroes * expectedHero = c.expected == 1 || c.expected == 2 ? heroes[static_cast<size_t>( c.expected - 1 )] : nullptr;
        Castle * expectedTown = c.expected == 3 || c.expected == 4 ? towns[static_cast<size_t>( c.expected - 3 )] : nullptr;
        EXPECT_EQ( basic().GetFocusHeroes(), expectedHero );
        EXPECT_EQ( basic().GetFocusCastle(), expectedTown );
        EXPECT_EQ( Interface::GetFocusType(), expectedHero != nullptr   ? Focus::HEROES
                                              : expectedTown != nullptr ? Focus::CASTLE
                                                                        : Focus::NONE );

        // The same order as in the destructor: the panels let go of the kingdoms' lists while
        // these still exist, and only then are players and world cleared.
        Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
        basic().GetIconsPanel().ResetIcons( Interface::ICON_ANY );
        Settings::Get().GetPlayers().clear();
        world.Reset();
    }
}

TEST_F( FocusTest, ResetFocusDropsAHeroThatChangedOwner )
{
    buildCursorWorld();
    basic().SetFocus( _friend );
    // The test changes only the colour and does not take the hero off Blue's list itself. With
    // priority 1 a focused hero would otherwise be kept, so the change of owner has to be noticed
    // for H, the front of the list, to be chosen.
    _friend->color = Color::RED;
    _friend->SetColor( Color::RED );
    basic().ResetFocus( 1 );
    EXPECT_EQ( basic().GetFocusHeroes(), world.GetKingdom( Color::BLUE ).GetHeroes().front() );
    EXPECT_NE( basic().GetFocusHeroes(), _friend );
}

TEST_F( FocusTest, ClicksOnTheMapSelectOpenAndStop )
{
    buildCursorWorld();
    basic().SetFocus( _blueTown );
    // Follows SetFocus, so the view is the one asked for here whatever the focus did to it.
    // mapInput needs each clicked tile to be in view.
    showMap( blueHeroTile );
    basic().clearRequests();

    // With the town in focus a click on it opens its screen, and a click on an own hero selects the hero.
    const kit::TownScreenAnswer townScreen;
    mapInput( blueTownCenter, SDL_BUTTON_LEFT );
    EXPECT_EQ( requestsStartingWith( "Game::Open" ), std::vector<std::string>{ "Game::OpenCastleDialog Bluehold from map" } );
    EXPECT_EQ( Cursor::Get().Themes(), 0x1003 );
    mapInput( blueFriendTile, SDL_BUTTON_LEFT );
    EXPECT_EQ( basic().GetFocusHeroes(), _friend );

    // A click on the focused hero's own tile opens its screen.
    basic().clearRequests();
    const kit::HeroScreenAnswer heroScreen;
    mapInput( blueFriendTile, SDL_BUTTON_LEFT );
    EXPECT_EQ( requestsStartingWith( "Game::Open" ), std::vector<std::string>{ "Game::OpenHeroesDialog F 1 1 0" } );
    EXPECT_EQ( Cursor::Get().Themes(), 0x1002 );
    EXPECT_EQ( basic().GetFocusHeroes(), _friend );

    // Another own hero is met rather than selected: the click is a route's, and the focus stays.
    basic().SetFocus( _hero );
    showMap( blueHeroTile );
    mapInput( blueFriendTile, SDL_BUTTON_LEFT );
    EXPECT_EQ( basic().GetFocusHeroes(), _hero );

    // A walking hero keeps the cursor it set out with, and stops at a click on a tile of any family and on nothing.
    const CursorCase walks[] = {
        { "a walk", grassTile, 0x4002 },
        { "a fight", monsterTile, 0x4008 },
        { "the sea", openSeaTile, 0x1000 },
    };
    for ( const CursorCase & c : walks ) {
        // Set again on each pass, since the click before has stopped the hero.
        _hero->SetMove( true );
        Cursor::Get().SetThemes( c.theme );
        mapInput( c.tile, SDL_BUTTON_LEFT );
        EXPECT_FALSE( _hero->isMoveEnabled() ) << c.name;
        EXPECT_EQ( basic().GetFocusHeroes(), _hero ) << c.name;
    }
}

TEST_F( FocusTest, RightPressesExplainTilesAndStopAWalkingHero )
{
    buildCursorWorld();
    basic().SetFocus( _hero );
    showMap( at( 14, 4 ) );

    struct Case
    {
        const char * name;
        int32_t tile;
        std::string shown;
    };
    // The wall tile is one left and one up from Redhold's gate and has to lead to the same town.
    // The monsters are reported by tile, under fog as well, so for the fogged one the text is
    // "tile 19".
    const Case cases[] = {
        { "a town", redTownCenter, "town Redhold" },
        { "a town's wall", at( 15, 5 ), "town Redhold" },
        { "a hero", redHeroTile, "hero E" },
        { "a monster", monsterTile, "tile " + std::to_string( monsterTile ) },
        { "a fogged monster", foggedTile, "tile " + std::to_string( foggedTile ) },
    };
    for ( const Case & c : cases ) {
        // Emptied for each row, so the comparison also fails if one press opens two windows.
        _shown.clear();
        showMap( c.tile );
        mapInput( c.tile, SDL_BUTTON_RIGHT );
        EXPECT_EQ( _shown, std::vector<std::string>{ c.shown } ) << c.name;
    }

    // While the hero walks, a right press stops it and shows nothing; the cursor is the tile's own again.
    _shown.clear();
    showMap( blueHeroTile );
    _hero->SetMove( true );
    // A theme the grass would not give. The first pass keeps it because the hero still walks, so
    // the 0x4000 found at the end must come from the right press having stopped the hero and set
    // the cursor anew.
    Cursor::Get().SetThemes( 0x1001 );
    mapInput( grassTile, SDL_BUTTON_RIGHT );
    EXPECT_FALSE( _hero->isMoveEnabled() );
    EXPECT_TRUE( _shown.empty() );
    EXPECT_EQ( Cursor::Get().Themes(), 0x4000 );
}
