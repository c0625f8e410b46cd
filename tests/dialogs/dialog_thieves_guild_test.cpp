// The player rankings: the ten rankings and the hero list computed without a display
// from kingdoms the test fills, then the window that draws them for a guild count, run
// through its real input loop. Flags, portraits and monsters are coded frames, so a
// test reads back which row shows what.
#include "dialog_thieves_guild.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adventure_dialogs_fixture.h"
#include "castle.h"
#include "color.h"
#include "dialog_program.h"
#include "icn.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "world.h"

namespace {
    // Each pair is a value and the mask of all colours that share it, so a tie is written as one
    // entry with its colours joined by |.
    std::vector<ValueColors> guildEntries( std::initializer_list<std::pair<int, int>> entries )
    {
        std::vector<ValueColors> made;
        for ( const auto & entry : entries ) {
            made.emplace_back( entry.first, entry.second );
        }
        return made;
    }

    // Turns a ranking into text so that one string comparison covers values, colours, order and
    // length, and a failure prints both lists whole.
    std::string guildDescribe( const std::vector<ValueColors> & ranking )
    {
        std::string text;
        for ( const ValueColors & entry : ranking ) {
            text += "(" + std::to_string( entry.value ) + ", " + std::to_string( entry.color ) + ") ";
        }
        return text;
    }

    constexpr int guildFourColours = Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW;
    // One y per ranking row, 24 pixels apart: row i is at 29 + 24 * i, so the tenth is at 245. The
    // tests sample two pixels above these.
    constexpr int32_t guildFlagsFirstLabelY[] = { 29, 53, 77, 101, 125, 149, 173, 197, 221, 245 };

    // A 36 x 36 world whose kingdoms the tests fill with towns, heroes and treasure; the players of the colours given
    // are in the game, Blue played by a person.
    class ThievesGuild : public advkit::Fixture
    {
    protected:
        void SetUp() override
        {
            advkit::Fixture::SetUp();
            kit::WorldBuilder( 36, 36 ).build();
            // A new map keeps the treasuries of earlier games.
            kit::resetKingdomsKeptByANewMap();
        }

        // The kingdoms are reset before the world, and the base fixture goes last, mirroring
        // SetUp. The castles in _towns are still alive here, because members are destroyed only
        // after TearDown has run.
        void TearDown() override
        {
            kit::resetKingdomsKeptByANewMap();
            world.Reset();
            Settings::Get().GetPlayers().clear();
            advkit::Fixture::TearDown();
        }

        // Computer players draw their personality at random: the gallery makes everybody a person.
        static void setPlayers( const int colors, const int humans = Color::BLUE )
        {
            // Colours in the humans mask become people and the rest computer players. Blue is made
            // the current player even if it is not among the colours, and a test that needs
            // another one sets it afterwards.
            Players & players = Settings::Get().GetPlayers();
            players.Init( colors );
            for ( const int color : Colors( colors ) ) {
                Players::SetPlayerControl( color, ( color & humans ) != 0 ? CONTROL_HUMAN : CONTROL_AI );
                Players::SetPlayerInGame( color, true );
            }
            players.setCurrentColor( Color::BLUE );
        }

        // Adds a town to a kingdom and keeps it alive for the test. The buildings decide how it is
        // ranked: BUILD_TENT gives a town, BUILD_CASTLE a castle.
        Castle & addTown( const int color, const uint32_t buildings )
        {
            // The place follows from how many towns the test has made so far, so no two share a
            // tile: the first is at (2, 2), the thirty-first at (2, 3).
            const norvane::Point place{ 2 + static_cast<int32_t>( _towns.size() % 30 ), 2 + static_cast<int32_t>( _towns.size() / 30 ) };
            _towns.push_back( std::make_unique<Castle>( Race::KNIGHT, color, "Town", place, buildings ) );
            world.GetKingdom( color ).AddCastle( _towns.back().get() );
            return *_towns.back();
        }

        // Places the hero with this id and makes it fully belong to the kingdom: its colour is set
        // both ways, and it joins the kingdom's hero list. The id also picks the tile, so ids must
        // differ within a test: id 5 stands at (5, 20), id 40 at (4, 21).
        static kit::HeroStub & addHero( const int color, const int id, const int monster, const uint32_t count )
        {
            auto & hero = static_cast<kit::HeroStub &>( *kit::placeHero( Maps::GetIndexFromAbsPoint( id % 36, 20 + id / 36 ), id ) );
            hero.color = color;
            hero.SetColor( color );
            // A count of 0 adds no troop, for callers that fill the army slots themselves.
            if ( count > 0 ) {
                hero.GetArmy().JoinTroop( Monster( monster ), count, true );
            }
            world.GetKingdom( color ).AddHeroes( &hero );
            return hero;
        }

        // Plays the script against the window and hands back the run, whose first frame the tests
        // decode. The default script is the Escape key, because the window's loop has to be told
        // to close.
        static advkit::Run runWindow( const bool oracle, const advkit::Script & script = advkit::press( SDLK_ESCAPE ) )
        {
            advkit::Run run = advkit::play( script, [oracle] { Dialog::Windows::ThievesGuild( oracle ); } );
            EXPECT_EQ( run.overrun, 0u );
            return run;
        }

        // Owns the towns, while the kingdoms hold plain pointers to them. Each is allocated
        // separately, so growing the vector does not move a town that a kingdom or a caller refers
        // to.
        std::vector<std::unique_ptr<Castle>> _towns;
    };
} // namespace

TEST_F( ThievesGuild, TiedKingdomsShareAPlaceAndTheNextValueTakesTheNextPlace )
{
    // Towns 2, 2, 1, 0 (castles do not count as towns); castles 1, 0, 0, 0; all four kingdoms hold 1000 gold.
    for ( const int color : { Color::BLUE, Color::BLUE, Color::GREEN, Color::GREEN, Color::RED } ) {
        addTown( color, BUILD_TENT );
    }
    // Blue now owns three places, but only the two tents may count in the towns row, so its value
    // there stays 2 and it still ties with Green.
    addTown( Color::BLUE, BUILD_CASTLE );
    for ( const int color : Colors( guildFourColours ) ) {
        world.GetKingdom( color ).AddFundsResource( Funds( Resource::GOLD, 1000 ) );
    }
    // Visits are told apart by tile index: 40 and 41 give Red two obelisks, 42 gives Yellow one.
    world.GetKingdom( Color::RED ).SetVisited( 40, MP2::OBJ_OBELISK );
    world.GetKingdom( Color::RED ).SetVisited( 41, MP2::OBJ_OBELISK );
    world.GetKingdom( Color::YELLOW ).SetVisited( 42, MP2::OBJ_OBELISK );

    const Rankings::Table table = Rankings::Compute( Colors( guildFourColours ) );
    struct Case
    {
        Rankings::Row row;
        std::vector<ValueColors> expected;
    };
    // Tied colours fold into a single entry, so a row has as many entries as distinct values:
    // equal gold gives one entry, towns 2, 2, 1, 0 give three. Kingdoms with 0 are still listed.
    const Case cases[] = {
        { Rankings::TOWNS, guildEntries( { { 2, Color::BLUE | Color::GREEN }, { 1, Color::RED }, { 0, Color::YELLOW } } ) },
        { Rankings::CASTLES, guildEntries( { { 1, Color::BLUE }, { 0, Color::GREEN | Color::RED | Color::YELLOW } } ) },
        { Rankings::GOLD, guildEntries( { { 1000, guildFourColours } } ) },
        { Rankings::OBELISKS, guildEntries( { { 2, Color::RED }, { 1, Color::YELLOW }, { 0, Color::BLUE | Color::GREEN } } ) },
        // No kingdom has a hero.
        { Rankings::HEROES, guildEntries( { { 0, guildFourColours } } ) },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( guildDescribe( table.rankings[c.row] ), guildDescribe( c.expected ) ) << c.row;
    }
    // Each builder empties what it is given first.
    std::vector<ValueColors> reused = guildEntries( { { 7, Color::PURPLE } } );
    // The leftover Purple entry would show up in the text if the builder appended to the list.
    Rankings::GetTownsInfo( reused, Colors( guildFourColours ) );
    EXPECT_EQ( guildDescribe( reused ), guildDescribe( cases[0].expected ) );
}

TEST_F( ThievesGuild, TheHeroListKeepsColourOrderWithNoHeroForAKingdomWithoutOne )
{
    addHero( Color::RED, 5, Monster::PEASANT, 10 );
    // Red's stronger hero has the higher id and is added second, so taking the first hero found
    // would give 5 instead of 9.
    kit::HeroStub & strong = addHero( Color::RED, 9, Monster::BLACK_DRAGON, 3 );
    addHero( Color::BLUE, 2, Monster::PEASANT, 1 );

    const Rankings::Table table = Rankings::Compute( Colors( Color::BLUE | Color::GREEN | Color::RED ) );
    // Here the value is a hero id, not a score, so the list must be neither sorted by it nor
    // merged. Green keeps its place with NO_HERO, which lets a reader pair entries with kingdoms.
    EXPECT_EQ( guildDescribe( table.bestHeroes ),
               guildDescribe( guildEntries( { { 2, Color::BLUE }, { World::NO_HERO, Color::GREEN }, { strong.GetID(), Color::RED } } ) ) );
    EXPECT_EQ( guildDescribe( table.rankings[Rankings::HEROES] ),
               guildDescribe( guildEntries( { { 2, Color::RED }, { 1, Color::BLUE }, { 0, Color::GREEN } } ) ) );
}

TEST_F( ThievesGuild, StrengthsAreTruncatedAndHeldToTheIntRange )
{
    struct Case
    {
        double strength;
        int value;
    };
    // Converting a double outside the int range, or a NaN, to int is undefined in C++, so those
    // cases need an explicit answer. 2147483646.7 lies just inside and must still be truncated,
    // not raised to the maximum. 10.9 and 10.2 both become 10, so such kingdoms tie.
    const Case cases[] = { { 10.9, 10 },
                           { 10.2, 10 },
                           { 0.0, 0 },
                           { 2147483646.7, 2147483646 },
                           { 3.0e9, std::numeric_limits<int>::max() },
                           { 1.0e300, std::numeric_limits<int>::max() },
                           { -3.0e9, std::numeric_limits<int>::min() },
                           { std::numeric_limits<double>::quiet_NaN(), 0 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Rankings::strengthValue( c.strength ), c.value ) << c.strength;
    }

    // Two kingdoms of four heroes with five slots of half a million dragons each: both beyond the int range, so both
    // are first, above a kingdom of peasants.
    for ( const int color : { Color::BLUE, Color::GREEN } ) {
        for ( int i = 0; i < 4; ++i ) {
            // Blue takes ids 0 to 3 and Green 4 to 7, which keeps heroes and tiles distinct. Red's
            // hero uses 20, clear of both.
            kit::HeroStub & hero = addHero( color, ( color == Color::BLUE ? 0 : 4 ) + i, Monster::BLACK_DRAGON, 0 );
            for ( int slot = 0; slot < 5; ++slot ) {
                // Sets each slot directly, so all five hold dragons: 5 * 500000 per hero, ten
                // million per kingdom.
                hero.GetArmy().GetTroop( static_cast<size_t>( slot ) )->Set( Monster( Monster::BLACK_DRAGON ), 500000 );
            }
        }
    }
    addHero( Color::RED, 20, Monster::PEASANT, 5 );
    // Checks the premise first: with a total inside the int range, the expectations below would
    // not exercise the limit.
    ASSERT_GT( world.GetKingdom( Color::BLUE ).GetArmiesStrength(), static_cast<double>( std::numeric_limits<int>::max() ) );
    std::vector<ValueColors> army;
    Rankings::GetArmyInfo( army, Colors( Color::BLUE | Color::GREEN | Color::RED ) );
    // Must be an assertion, since the entries are indexed next. Three kingdoms give two entries
    // because Blue and Green share the first.
    ASSERT_EQ( army.size(), 2u );
    EXPECT_EQ( army[0].value, std::numeric_limits<int>::max() );
    EXPECT_EQ( army[0].color, Color::BLUE | Color::GREEN );
    EXPECT_EQ( army[1].color, Color::RED );
}

TEST_F( ThievesGuild, ResourceSumsNearTheLimitRankFirstInsteadOfWrapping )
{
    Funds hoard;
    // In 32 bits wood plus ore would wrap to -2 and the four rare resources to -4, which would
    // rank Blue below Red.
    hoard.wood = hoard.ore = hoard.gems = hoard.crystal = hoard.sulfur = hoard.mercury = std::numeric_limits<int32_t>::max();
    world.GetKingdom( Color::BLUE ).AddFundsResource( hoard );
    world.GetKingdom( Color::RED ).AddFundsResource( Funds( 5, 5, 5, 5, 5, 5, 0 ) );
    const Rankings::Table table = Rankings::Compute( Colors( Color::BLUE | Color::RED ) );
    for ( const Rankings::Row row : { Rankings::WOOD_ORE, Rankings::GEMS_CRYSTAL_SULFUR_MERCURY } ) {
        ASSERT_EQ( table.rankings[row].size(), 2u ) << row;
        EXPECT_EQ( table.rankings[row][0].value, std::numeric_limits<int>::max() ) << row;
        EXPECT_EQ( table.rankings[row][0].color, Color::BLUE ) << row;
        // Red holds 5 of each: wood and ore make 10, the four others 20.
        EXPECT_EQ( table.rankings[row][1].value, row == Rankings::WOOD_ORE ? 10 : 20 ) << row;
    }
}

TEST_F( ThievesGuild, TheGuildCountIsTheCurrentPlayersGuildsOr255ForTheOracle )
{
    setPlayers( Color::BLUE | Color::RED );
    // Blue has three places but two guilds, one in a town and one in a castle, so the answer shows
    // that guilds are counted and not places. Red's guild must not be added to Blue's.
    addTown( Color::BLUE, BUILD_TENT | BUILD_THIEVESGUILD );
    addTown( Color::BLUE, BUILD_CASTLE | BUILD_THIEVESGUILD );
    addTown( Color::BLUE, BUILD_CASTLE );
    addTown( Color::RED, BUILD_CASTLE | BUILD_THIEVESGUILD );
    EXPECT_EQ( Rankings::guildCount( false ), 2u );
    EXPECT_EQ( Rankings::guildCount( true ), 255u );
    // Nothing but the current colour changes, so the count has to follow it from Blue's 2 to Red's
    // 1.
    Settings::Get().GetPlayers().setCurrentColor( Color::RED );
    EXPECT_EQ( Rankings::guildCount( false ), 1u );
}

TEST_F( ThievesGuild, FlagsOfTiedKingdomsStandSideBySideInTheirPlace )
{
    setPlayers( guildFourColours );
    for ( const int color : { Color::BLUE, Color::BLUE, Color::GREEN, Color::GREEN, Color::RED } ) {
        addTown( color, BUILD_TENT );
    }
    const advkit::Run run = runWindow( false );
    const kit::DecodedPicture picture( run.firstFrame );
    // The window's inner area fills the 640 x 480 display.
    ASSERT_EQ( picture.bounds( ICN::STONEBAK, 0 ).x, 0 );
    // The first row, which ranks towns: Blue and Green have 2, Red 1, Yellow 0, filling three
    // places.
    const int32_t top = 29 - 2;
    struct Case
    {
        int color;
        int32_t x;
    };
    // Place i is centred near 264 + 68 i: two flags in the first place, one in each of the next two, none in the fourth.
    const Case cases[] = { { Color::BLUE, 264 - kit::rankingsFlagWidth + 3 },
                           { Color::GREEN, 264 + 3 },
                           { Color::RED, 264 + 68 - kit::rankingsFlagWidth / 2 + 3 },
                           { Color::YELLOW, 264 + 136 - kit::rankingsFlagWidth / 2 + 3 } };
    for ( const Case & c : cases ) {
        // Flag frames start at 22 and follow the colour's index.
        const uint32_t frame = 22 + static_cast<uint32_t>( Color::GetIndex( c.color ) );
        EXPECT_TRUE( picture.fills( { c.x, top, kit::rankingsFlagWidth, 1 }, ICN::TOWNWIND, frame ) ) << c.color;
    }
    // The fourth place stays empty.
    for ( int32_t x = 264 + 3 * 68 - 30; x < 264 + 3 * 68 + 30; ++x ) {
        EXPECT_NE( picture.at( x, top ).sheet, ICN::TOWNWIND ) << x;
    }
    expectAllBack( "flags" );
}

TEST_F( ThievesGuild, TheGuildCountDecidesWhichRowsAreFilled )
{
    setPlayers( Color::BLUE | Color::GREEN | Color::RED );
    addHero( Color::BLUE, 3, Monster::PEASANT, 4 );
    addHero( Color::RED, 7, Monster::BLACK_DRAGON, 1 );

    struct Case
    {
        uint32_t guilds;
        bool oracle;
        size_t rankedRows;
        bool monsters;
    };
    // Each guild from the second to the fourth adds two rows, the fifth adds the last one, and
    // none shows the same three rows as one. The oracle fills all ten without any guild.
    const Case cases[] = { { 0, false, 3, false }, { 1, false, 3, false }, { 2, false, 5, false }, { 3, false, 7, false },
                           { 4, false, 9, true },  { 5, false, 10, true }, { 0, true, 10, true } };
    for ( const Case & c : cases ) {
        // Empties only the kingdom's list. The earlier towns stay owned by _towns, and each case
        // starts again from no guilds.
        world.GetKingdom( Color::BLUE ).GetCastles().clear();
        for ( uint32_t i = 0; i < c.guilds; ++i ) {
            addTown( Color::BLUE, BUILD_TENT | BUILD_THIEVESGUILD );
        }
        const advkit::Run run = runWindow( c.oracle );
        const kit::DecodedPicture picture( run.firstFrame );
        size_t filled = 0;
        for ( const int32_t labelY : guildFlagsFirstLabelY ) {
            bool any = false;
            for ( int32_t x = 200; x < 640 && !any; ++x ) {
                // A row counts as filled once one pixel of any flag, frames 22 to 27, is found on
                // its line. The scan starts at x 200, left of the first place.
                const kit::SheetFrame found = picture.at( x, labelY - 2 );
                any = found.sheet == ICN::TOWNWIND && found.frame >= 22 && found.frame < 28;
            }
            filled += any ? 1 : 0;
        }
        EXPECT_EQ( filled, c.rankedRows ) << c.guilds << " guilds, oracle " << c.oracle;
        // The best heroes' frames are always there; the strongest monsters from four guilds on.
        EXPECT_GT( picture.count( ICN::LOCATORS, 22 ), 0u ) << c.guilds;
        // Counts pixels in the monster strip that are not bare background, so anything drawn there
        // makes it positive.
        uint32_t overStone = 0;
        for ( int32_t y = 418; y < 440; ++y ) {
            for ( int32_t x = 230; x < 640; ++x ) {
                overStone += picture.at( x, y ).is( ICN::STONEBAK, 0 ) ? 0 : 1;
            }
        }
        EXPECT_EQ( overStone > 0, c.monsters ) << c.guilds;
        expectAllBack( std::to_string( c.guilds ) );
    }
}

TEST_F( ThievesGuild, OnlyKingdomsInPlayGetAColumnAndAKingdomWithoutMonstersShowsNone )
{
    // Three kingdoms: the fourth column stays empty in every row; Green has no army, so no monster.
    setPlayers( Color::BLUE | Color::GREEN | Color::RED );
    addHero( Color::BLUE, 3, Monster::PEASANT, 4 );
    addHero( Color::RED, 7, Monster::BLACK_DRAGON, 1 );
    const advkit::Run run = runWindow( true );
    const kit::DecodedPicture picture( run.firstFrame );
    // Counts the pixels in a column's band that something covers. Callers use a narrow width to
    // show that the middle is drawn, and a wide one to show that a column is empty: 30 to each
    // side still fits between centres 68 apart.
    const auto drawnIn = [&picture]( const int column, const int32_t halfWidth, const int32_t top, const int32_t bottom ) {
        uint32_t drawn = 0;
        const int32_t centre = 264 + 68 * column;
        for ( int32_t y = top; y < bottom; ++y ) {
            for ( int32_t x = centre - halfWidth; x < centre + halfWidth; ++x ) {
                drawn += picture.at( x, y ).is( ICN::STONEBAK, 0 ) ? 0 : 1;
            }
        }
        return drawn;
    };
    struct Band
    {
        const char * what;
        int32_t top;
        int32_t bottom;
    };
    const Band bands[] = { { "place header", 1, 18 }, { "colour name", 278, 295 }, { "monster", 418, 440 } };
    for ( const Band & band : bands ) {
        EXPECT_GT( drawnIn( 0, 10, band.top, band.bottom ), 0u ) << band.what;
        EXPECT_GT( drawnIn( 2, 10, band.top, band.bottom ), 0u ) << band.what;
        EXPECT_EQ( drawnIn( 3, 30, band.top, band.bottom ), 0u ) << band.what;
    }
    // Green is the second column. Its colour name is expected just below, so the missing monster
    // comes from its empty army and not from a missing column.
    EXPECT_EQ( drawnIn( 1, 16, 418, 440 ), 0u );
    EXPECT_GT( drawnIn( 1, 10, 278, 295 ), 0u );
    expectAllBack( "three kingdoms" );
}

TEST_F( ThievesGuild, TheExitButtonAndBothDefaultKeysClose )
{
    setPlayers( Color::BLUE | Color::RED );
    const norvane::Point exit{ 578 + 10, 461 + 5 };
    for ( const advkit::Script & script : { advkit::click( exit ), advkit::press( SDLK_RETURN ), advkit::press( SDLK_ESCAPE ) } ) {
        const advkit::Run run = runWindow( true, script );
        // Proves that the point lies on the exit button, so the click run closes through the
        // button and not by some other route.
        EXPECT_TRUE( kit::DecodedPicture( run.firstFrame ).at( exit.x, exit.y ).is( ICN::WELLXTRA, 0 ) );
        expectAllBack( "closed" );
    }
    // Through the program's answers, as a town and an oracle ask for it.
    Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
    // This call bypasses runWindow, so the overrun is checked by hand. The picture's width of 640
    // shows that the answerer opened the same window.
    const advkit::Run run = advkit::play( advkit::press( SDLK_ESCAPE ), [] { Dialog::ThievesGuild( false ); } );
    EXPECT_EQ( run.overrun, 0u );
    EXPECT_EQ( kit::DecodedPicture( run.firstFrame ).bounds( ICN::STONEBAK, 0 ).width, 640 );
    expectAllBack( "answerer" );
}

TEST_F( ThievesGuild, GalleryOfGuildCountsAndTheOracle )
{
    setPlayers( Color::BLUE | Color::GREEN | Color::RED | Color::ORANGE, Color::ALL );
    addHero( Color::BLUE, 3, Monster::PEASANT, 4 ).setPrimary( 2, 3, 1, 1 );
    addHero( Color::GREEN, 11, Monster::BLACK_DRAGON, 1 ).setPrimary( 5, 4, 3, 2 );
    addHero( Color::ORANGE, 17, Monster::PEASANT, 40 ).setPrimary( 1, 1, 1, 1 );
    addTown( Color::GREEN, BUILD_CASTLE );
    addTown( Color::RED, BUILD_TENT );
    world.GetKingdom( Color::GREEN ).AddFundsResource( Funds( 3, 7, 1, 0, 2, 0, 4500 ) );
    world.GetKingdom( Color::BLUE ).AddFundsResource( Funds( 0, 2, 0, 0, 0, 0, 1500 ) );

    struct Case
    {
        uint32_t guilds;
        bool oracle;
        const char * name;
        uint32_t checksum;
    };
    // Each checksum belongs to one exact picture, so a change to the kingdoms above or to the
    // drawing changes it. The guild towns also move Blue in the towns row: one ties it with Red,
    // three put it ahead.
    const Case cases[] = { { 1, false, "thieves_guild_1.png", 3302521943U },
                           { 3, false, "thieves_guild_3.png", 2089419153U },
                           { 5, false, "thieves_guild_5.png", 2731794760U },
                           { 0, true, "thieves_guild_oracle.png", 3110687334U } };
    for ( const Case & c : cases ) {
        world.GetKingdom( Color::BLUE ).GetCastles().clear();
        for ( uint32_t i = 0; i < c.guilds; ++i ) {
            addTown( Color::BLUE, BUILD_TENT | BUILD_THIEVESGUILD );
        }
        // Starts each case from the same plain display, so nothing left from the previous picture
        // can reach the checksum.
        norvane::Display::instance().fill( 40 );
        const advkit::Run run = runWindow( c.oracle );
        advkit::expectGallery( run.firstFrame, c.name, c.checksum );
    }
}
