/*
 * Drives the shared world object through its calendar and checks what follows from it: counters,
 * week types, dated events, rumours and months of monsters. The fixture tests first build a small
 * map, then set the calendar or the map seed, or call NewDay, and read the results back from the
 * world. Since that object outlives each test, the fixture resets it at the end. The map record
 * test stands apart and feeds handmade bytes straight to an EventDate.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "serialize.h"
#include "week.h"
#include "world.h"

namespace {
    class CalendarFixture : public ::testing::Test
    {
    protected:
        // Runs even when an ASSERT leaves the test early, so no map, seed or calendar is carried
        // into the next test.
        ~CalendarFixture() override { world.Reset(); }

        // The first map seed whose week at the current counters passes the test.
        static Week seedCalendarWeek( const std::function<bool( const Week & )> & wanted )
        {
            // The search changes the world: the seed that passes stays set, and callers rely on it
            // when they ask for the week type again. If none passes, the test is marked as failed
            // but continues with a default Week and the last seed tried.
            for ( uint32_t seed = 1; seed < 20000; ++seed ) {
                world.SetMapSeed( seed );
                if ( wanted( world.GetWeekType() ) ) {
                    return world.GetWeekType();
                }
            }
            ADD_FAILURE() << "no seed gives the week wanted";
            return {};
        }

        static size_t countCalendarMonsters()
        {
            size_t count = 0;
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                if ( world.GetTiles( index ).GetObject( true ) == MP2::OBJ_MONSTER ) {
                    ++count;
                }
            }
            return count;
        }
    };
} // namespace

TEST_F( CalendarFixture, DaysWeeksAndMonthsFollowTheNewDays )
{
    kit::WorldBuilder( 8, 8 ).build();

    // The week and month fields count from the start of the game, while dayOfWeek and weekOfMonth
    // start again. Day 29 has 28 days before it: four full weeks make it week 5, one full month
    // makes it month 2, and both inner counters return to 1.
    struct Case
    {
        uint32_t days;
        uint32_t week;
        uint32_t month;
        uint32_t dayOfWeek;
        uint32_t weekOfMonth;
        bool beginMonth;
        const char * date;
    };
    const Case cases[] = {
        { 1, 1, 1, 1, 1, true, "month: 1, week: 1, day: 1" },   { 7, 1, 1, 7, 1, false, "month: 1, week: 1, day: 7" },
        { 8, 2, 1, 1, 2, false, "month: 1, week: 2, day: 1" },  { 14, 2, 1, 7, 2, false, "month: 1, week: 2, day: 7" },
        { 28, 4, 1, 7, 4, false, "month: 1, week: 4, day: 7" }, { 29, 5, 2, 1, 1, true, "month: 2, week: 1, day: 1" },
        { 57, 9, 3, 1, 1, true, "month: 3, week: 1, day: 1" },
    };
    // Carried over from case to case, so the cases must be in rising order of days. The first
    // NewDay leads to day 1, and going from day 1 to day 7 takes six more calls.
    uint32_t days = 0;
    for ( const Case & c : cases ) {
        for ( ; days < c.days; ++days ) {
            world.NewDay();
        }
        EXPECT_EQ( world.CountDay(), c.days );
        EXPECT_EQ( world.CountWeek(), c.week ) << c.days;
        EXPECT_EQ( world.GetMonth(), c.month ) << c.days;
        EXPECT_EQ( world.GetDay(), c.dayOfWeek ) << c.days;
        EXPECT_EQ( world.GetWeek(), c.weekOfMonth ) << c.days;
        EXPECT_EQ( world.BeginMonth(), c.beginMonth ) << c.days;
        EXPECT_EQ( world.DateString(), c.date );
    }
}

TEST_F( CalendarFixture, AMonthBeginsWithTheMonthsActionsThenTheWeeksThenTheDays )
{
    kit::WorldBuilder( 12, 12 ).build();
    // Sets the week and month that the coming day will have, so that the creature of that month
    // can be known before it begins.
    world.SetCalendar( 28, 5, 2 );
    // Month 2 is always some creature's: pick one and build its dwelling.
    const Week month = seedCalendarWeek( []( const Week & week ) { return week.GetType() == Week::MONSTERS; } );
    // Back to the last day of month 1 with the found seed kept, so the NewDay below crosses into
    // week 5 and month 2 by itself.
    world.SetCalendar( 28, 4, 1 );
    const Monster creature( month.GetMonster() );
    const uint32_t dwelling = creature.GetDwelling();
    world.GetAllCastles().AddCastle(
        std::make_unique<Castle>( creature.GetRace(), Color::BLUE, "Fernwick", norvane::Point( 5, 5 ), BUILD_CASTLE | dwelling ) );
    Castle & town = *world.GetAllCastles().Get( { 5, 5 } );
    *town.GetDwelling( dwelling ) = 10;
    // Cleared so that finding it set again at the end proves that the day's own actions ran as
    // well.
    town.ResetModes( Castle::ALLOWBUILD );

    world.NewDay();
    // The growth check makes sense only if the new month picked the creature whose dwelling was
    // built. With a growth of g, the 10 in the dwelling become 2 x 10 + g; growth first would give
    // 2 x (10 + g).
    ASSERT_EQ( world.GetWeekType().GetMonster(), creature.GetID() );
    // Doubled by the month, then the week's growth: the other order would double both.
    EXPECT_EQ( town.getMonstersInDwelling( dwelling ), 20 + creature.GetGrown() );
    EXPECT_TRUE( town.Modes( Castle::ALLOWBUILD ) );
}

TEST_F( CalendarFixture, DatedEventsFireOnTheirDaysAndOneShotsLeaveTwoDaysLater )
{
    kit::WorldBuilder( 8, 8 ).build();
    const auto makeEvent = []( const uint32_t first, const uint32_t subsequent, const int colors, const int32_t gold ) {
        EventDate event;
        event.first = first;
        event.subsequent = subsequent;
        event.colors = colors;
        event.resource.gold = gold;
        return event;
    };
    // The gold amounts serve as labels: 1, 2 and 4 are single digits, so the text joined for a day
    // shows which events fired and in what order.
    world.AddEventDate( makeEvent( 3, 0, Color::BLUE, 1 ) );
    world.AddEventDate( makeEvent( 3, 7, Color::BLUE | Color::RED, 2 ) );
    // Nobody receives an event without colours.
    world.AddEventDate( makeEvent( 3, 0, 0, 4 ) );

    std::vector<std::string> fired;
    std::vector<size_t> kept;
    // Seventeen days take in the first date, 3, and two repeats of the seven-day event, on days 10
    // and 17.
    for ( uint32_t day = 1; day <= 17; ++day ) {
        world.NewDay();
        std::string today;
        for ( const EventDate & event : world.GetEventsDate( Color::BLUE | Color::RED | Color::GREEN ) ) {
            today += std::to_string( event.resource.gold );
        }
        fired.push_back( today );
        // Counts the whole list, not just the events of the day, so the event without colours is
        // included until it is dropped.
        kept.push_back( world.GetEventsDate().size() );
    }
    EXPECT_EQ( fired, ( std::vector<std::string>{ "", "", "12", "", "", "", "", "", "", "2", "", "", "", "", "", "", "2" } ) );
    // The one-shot events are still listed on day 4 and gone from day 5 on.
    EXPECT_EQ( kept, ( std::vector<size_t>{ 3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } ) );
    // The event left repeats on day 10, so the date fits and the refusal can come only from green
    // missing in its colours.
    EXPECT_FALSE( world.GetEventsDate().front().isAllow( Color::GREEN, 10 ) );
}

TEST( EventDate, MapRecordFillsTheEventAndAnotherKindLeavesItAlone )
{
    // The leading byte is the kind of record: 0 is read as an event, and the second half of the
    // test changes it to 1.
    std::vector<uint8_t> bytes{ 0 };
    // Low byte first whatever the host's byte order: -500 becomes 0C FE FF FF.
    const auto le32 = [&bytes]( const uint32_t value ) {
        for ( int shift = 0; shift < 32; shift += 8 ) {
            bytes.push_back( static_cast<uint8_t>( value >> shift ) );
        }
    };
    const auto le16 = [&bytes]( const uint16_t value ) {
        bytes.push_back( static_cast<uint8_t>( value ) );
        bytes.push_back( static_cast<uint8_t>( value >> 8 ) );
    };
    // Wood, mercury, ore, sulfur, crystal, gems, gold.
    for ( const uint32_t amount : { 1u, 2u, 3u, 4u, 5u, 6u, static_cast<uint32_t>( -500 ) } ) {
        le32( amount );
    }
    le16( 0xFFFF );
    le16( 1 );
    // The distinct values 3 and 7 tell the first day and the repeat interval apart if they were
    // read in the wrong order.
    le16( 3 );
    le16( 7 );
    bytes.insert( bytes.end(), { 0, 0, 0, 0, 0, 1 } );
    // Blue and red.
    bytes.insert( bytes.end(), { 1, 0, 9, 0, 0, 0 } );
    // In the colour bytes above, the 9 has to give red just as the 1 gives blue, so a value other
    // than 1 also counts as set.
    for ( const char letter : std::string( "Harvest" ) ) {
        bytes.push_back( static_cast<uint8_t>( letter ) );
    }
    bytes.push_back( 0 );

    EventDate event;
    StreamBuf record( bytes );
    event.LoadFromMP2( record );
    // Funds takes ore before wood and mercury, unlike the record, so the record's 1, 2, 3 appear
    // here as 3, 1, 2.
    EXPECT_EQ( event.resource.String(), Funds( 3, 1, 2, 4, 5, 6, -500 ).String() );
    EXPECT_TRUE( event.computer );
    EXPECT_EQ( event.first, 3u );
    EXPECT_EQ( event.subsequent, 7u );
    EXPECT_EQ( event.colors, Color::BLUE | Color::RED );
    EXPECT_EQ( event.message, "Harvest" );
    EXPECT_EQ( event.title, "" );

    // The rest of the bytes stay valid, so the kind alone must stop the loading. A new stream is
    // needed because the first one has already been read.
    bytes[0] = 1;
    EventDate untouched;
    StreamBuf other( bytes );
    untouched.LoadFromMP2( other );
    EXPECT_EQ( untouched.resource.String(), Funds().String() );
    EXPECT_EQ( untouched.colors, 0 );
    EXPECT_EQ( untouched.message, "" );
}

TEST_F( CalendarFixture, TheSameSeedAndWeekGiveTheSameWeekTypeAndRumour )
{
    kit::WorldBuilder( 8, 8 ).build();
    // No rumour at all gives an empty text.
    EXPECT_EQ( world.GetRumors(), "" );

    // Each rumour is one letter long, which lets the text gathered below hold exactly one
    // character per seed.
    for ( const char * rumour : { "a", "b", "c", "d", "e", "f", "g" } ) {
        world.GetRumorsList().push_back( rumour );
    }
    world.SetCalendar( 15, 3, 1 );
    world.SetMapSeed( 12345 );
    const Week week = world.GetWeekType();
    const std::string rumour = world.GetRumors();
    // Asking twice must not move the draw on: the rumour depends on the seed and calendar, not on
    // the number of calls.
    EXPECT_EQ( world.GetRumors(), rumour );

    // Other weeks and seeds change the draws; coming back gives the same ones.
    std::string others;
    for ( uint32_t seed = 1; seed <= 20; ++seed ) {
        world.SetMapSeed( seed );
        others += world.GetRumors();
        static_cast<void>( world.GetWeekType() );
    }
    world.SetCalendar( 22, 4, 1 );
    static_cast<void>( world.GetWeekType() );
    // The two texts would be equal only if all 20 seeds gave the first rumour again, which would
    // mean that the seed has no effect.
    EXPECT_NE( others, std::string( 20, rumour[0] ) );

    // Both the calendar and the seed were changed above, so both must be put back before the draws
    // can match.
    world.SetCalendar( 15, 3, 1 );
    world.SetMapSeed( 12345 );
    EXPECT_EQ( world.GetRumors(), rumour );
    EXPECT_EQ( world.GetWeekType().GetType(), week.GetType() );
    EXPECT_EQ( world.GetWeekType().GetMonster(), week.GetMonster() );
}

namespace {
    // A 72 x 72 wood with one clearing under each of the objects: each object has exactly
    // one spot for a monster beside it, and nothing else on the map is open ground.
    void buildCalendarWood( const size_t objects )
    {
        constexpr int32_t size = 72;
        kit::WorldBuilder builder( size, size );
        std::vector<int32_t> clear;
        for ( size_t n = 0; n < objects; ++n ) {
            // Objects stand eight tiles apart both ways, so no two share a clearing. For n = 9 the
            // object is at (12, 10), index 732, and its clearing at (12, 11), index 804. At most
            // 72 objects fit: the next row would start at y = 74, off the map.
            const int32_t x = 4 + 8 * static_cast<int32_t>( n % 8 );
            const int32_t y = 2 + 8 * static_cast<int32_t>( n / 8 );
            builder.object( y * size + x, MP2::OBJ_TREASURE_CHEST );
            clear.push_back( y * size + x );
            clear.push_back( ( y + 1 ) * size + x );
        }
        for ( int32_t index = 0; index < size * size; ++index ) {
            if ( std::find( clear.begin(), clear.end(), index ) == clear.end() ) {
                // Adding 1 gives each tree its own nonzero id, starting at 1 for tile 0.
                builder.object( index, MP2::OBJ_TREES ).spriteByTileset( index, 0x40, 0, static_cast<uint32_t>( index + 1 ) );
            }
        }
        builder.build();
    }
} // namespace

TEST_F( CalendarFixture, MonthOfMonstersCountsItsSpotsAgainstTheMapSize )
{
    struct Case
    {
        size_t objects;
        // For 45 objects the bounds are 85% of the smallest and largest base, rounded down: 11
        // gives 9 and 18 gives 15. With 5 objects the 11 wanted exceed the spots, so exactly 5 are
        // placed.
        size_t fewest;
        size_t most;
    };
    // 72 x 72 makes a base of 14: with 30 object spots (a third is 10, below 14) the base
    // stays and 85% of it, 11, go beside objects; 10% of it, 1, would go on a road and 5%,
    // 0, on open ground. With 45 spots a third is 15: the base is drawn from 11 to 18.
    const Case cases[] = { { 30, 11, 11 }, { 45, 9, 15 }, { 5, 5, 5 } };
    for ( const Case & c : cases ) {
        // The wood is built anew for each case, as monsters left from the case before would be
        // counted again.
        buildCalendarWood( c.objects );
        world.SetMapSeed( 77 );
        world.MonthOfMonstersAction( Monster( Monster::ORC ) );

        const size_t placed = countCalendarMonsters();
        EXPECT_GE( placed, c.fewest ) << c.objects;
        EXPECT_LE( placed, c.most ) << c.objects;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            const Maps::Tiles & tile = world.GetTiles( index );
            if ( tile.GetObject( true ) == MP2::OBJ_MONSTER ) {
                // One row is 72 tiles, so this is the tile straight above. The index cannot go
                // negative here, because the first clearings lie in row 3.
                EXPECT_EQ( world.GetTiles( index - 72 ).GetObject( true ), MP2::OBJ_TREASURE_CHEST ) << index;
                // The sprite index is one less than the monster's ID.
                EXPECT_EQ( Monster( tile.GetObjectSpriteIndex() + 1 ).GetID(), Monster::ORC );
            }
        }
    }

    // No monster at all for an invalid one.
    buildCalendarWood( 30 );
    // The 30 free spots are the same as in the first case, so a count of 0 is due to the monster
    // and not to a lack of room.
    world.MonthOfMonstersAction( Monster( Monster::UNKNOWN ) );
    EXPECT_EQ( countCalendarMonsters(), 0u );
}
