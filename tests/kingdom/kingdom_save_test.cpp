/*
 * Checks how kingdoms are read from and written to a save, using byte records that the kit builds
 * field by field. A record goes through a big-endian stream into one Kingdom or into all seven
 * slots, and the result is compared by field, written back, or expected to be refused. Towns are
 * stored as tile indexes and heroes as ids, so the global world must already hold them with
 * matching colours before anything is read. The load version is global too: the read helpers set
 * it for one read and put the current one back.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "game.h"
#include "kingdom.h"
#include "kit_golden.h"
#include "kit_kingdom_records.h"
#include "kit_world.h"
#include "mp2.h"
#include "race.h"
#include "serialize.h"
#include "world.h"

namespace {
    // An 8 x 8 world with a blue town whose entrance is (2, 3) (index 26) and the pool's
    // heroes 0 to 2 blue, 3 red, the rest free.
    class KingdomSaveFixture : public testing::Test
    {
    protected:
        // On a map 8 wide, 3 * 8 + 2 gives 26.
        static constexpr int32_t townIndex = 26;

        KingdomSaveFixture()
        {
            // The map object and the Castle added next must share one tile, because the record
            // names the town by its index alone.
            kit::WorldBuilder( 8, 8 ).object( townIndex, MP2::OBJ_CASTLE ).build();
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Oakrest", norvane::Point( 2, 3 ), BUILD_CASTLE ) );
            for ( int id = 0; id < 4; ++id ) {
                // The colours decide which heroes a record may list: 0 to 2 suit a blue kingdom, 3
                // a red one, and from 4 on nobody owns them.
                world.GetHeroes( id )->SetColor( id < 3 ? Color::BLUE : Color::RED );
            }
        }

        ~KingdomSaveFixture() override
        {
            Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
            world.Reset();
        }

        // A valid blue record with a distinct value in many fields, so that a field read from the
        // wrong place shows up. The other tests change a copy of it.
        static kit::KingdomRecord blueRecord()
        {
            kit::KingdomRecord record;
            record.modes = Kingdom::OVERVIEWCSTL;
            record.color = Color::BLUE;
            // Gold is the last of the seven amounts, at index 6; wood comes first.
            record.funds = { 20, 5, 20, 5, 5, 5, 7500 };
            record.lostTownDays = 6;
            // An index of -1 is an emptied entry. It is read as a null pointer and keeps its place
            // in the list.
            record.castles = { townIndex, -1 };
            const int listedHero = 2;
            // Id 72 is an emptied entry here, as -1 is among the towns, so hero 0 stays third.
            record.heroes = { listedHero, 72, 0 };
            record.recruit1 = { 4, 0 };
            // The hero id, then the day of his surrender; day 0 in the first slot marks an
            // ordinary offer.
            record.recruit2 = { 5, 13 };
            record.visits = { { 40, MP2::OBJ_OBELISK }, { 12, MP2::OBJ_WINDMILL } };
            // One character for each of the 48 pieces, with the piece number as position: 42
            // zeros, then pieces 42 to 47 opened. The text form of std::bitset runs the other way,
            // highest bit first.
            record.puzzle.opened = std::string( 42, '0' ) + "111111";
            record.visitedTents = 1u << Color::RED;
            record.lastBattleWinner = 2;
            record.overviewPosition = 3;
            return record;
        }

        // Succeeds only when the stream did not fail and no byte is left over, so a version that
        // reads too little is caught as well as one that reads too much.
        static bool readKingdom( const std::vector<uint8_t> & bytes, Kingdom & kingdom, const uint16_t version )
        {
            Game::SetLoadVersion( version );
            StreamBuf stream( bytes );
            stream.setbigendian( true );
            stream >> kingdom;
            Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
            return !stream.fail() && stream.sizeg() == 0;
        }

        // Reads into the global kingdoms. Unlike readKingdom it accepts leftover bytes, so a
        // caller who cares about the length has to compare the written bytes.
        static bool readKingdoms( const std::vector<uint8_t> & bytes, const uint16_t version = Game::SAVE_FORMAT_VERSION )
        {
            Game::SetLoadVersion( version );
            StreamBuf stream( bytes );
            stream.setbigendian( true );
            stream >> world.GetKingdoms();
            Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
            return !stream.fail();
        }

        static std::vector<uint8_t> written( const Kingdom & kingdom )
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << kingdom;
            return stream.getRaw();
        }

        // Blue has slot 0 and red slot 2. The others keep the defaults of the record, with colour
        // 0 for a slot without a player.
        static std::vector<kit::KingdomRecord> sevenSlots()
        {
            std::vector<kit::KingdomRecord> slots( 7 );
            slots[0] = blueRecord();
            slots[2].color = Color::RED;
            slots[2].heroes = { 3 };
            return slots;
        }
    };
} // namespace

TEST_F( KingdomSaveFixture, KingdomRecordReadsAndWritesBackByteForByte )
{
    const std::vector<uint8_t> bytes = kit::kingdomRecord( blueRecord(), Game::SAVE_FORMAT_VERSION );
    Kingdom kingdom;
    ASSERT_TRUE( readKingdom( bytes, kingdom, Game::SAVE_FORMAT_VERSION ) );

    EXPECT_EQ( kingdom.GetColor(), Color::BLUE );
    EXPECT_TRUE( kingdom.Modes( Kingdom::OVERVIEWCSTL ) );
    EXPECT_EQ( kingdom.GetFunds().gold, 7500 );
    EXPECT_EQ( kingdom.GetFunds().mercury, 5 );
    EXPECT_EQ( kingdom.GetLostTownDays(), 6U );
    ASSERT_EQ( kingdom.GetCastles().size(), 2U );
    EXPECT_EQ( kingdom.GetCastles()[0], world.getCastle( { 2, 3 } ) );
    EXPECT_EQ( kingdom.GetCastles()[1], nullptr );
    ASSERT_EQ( kingdom.GetHeroes().size(), 3U );
    EXPECT_EQ( kingdom.GetHeroes()[0], world.GetHeroes( 2 ) );
    // The null entry must survive reading, or writing the list back would give a shorter record.
    EXPECT_EQ( kingdom.GetHeroes()[1], nullptr );
    EXPECT_EQ( kingdom.GetCurrentRecruits().GetID2(), 5 );
    EXPECT_EQ( kingdom.GetCurrentRecruits().getSurrenderDayOfHero2(), 13U );
    // The visits keep their order, newest first.
    ASSERT_EQ( kingdom.GetVisitedObjects().size(), 2U );
    EXPECT_EQ( kingdom.GetVisitedObjects().front(), IndexObject( 40, MP2::OBJ_OBELISK ) );
    EXPECT_EQ( kingdom.PuzzleMaps().count(), 6U );
    EXPECT_TRUE( kingdom.IsVisitTravelersTent( Color::RED ) );
    EXPECT_EQ( kingdom.GetLastBattleWinHero(), world.GetHeroes( 2 ) );
    EXPECT_EQ( kingdom.GetOverviewPosition(), 3 );

    const std::vector<uint8_t> again = written( kingdom );
    // The sizes are compared first, so the loop cannot run past the end, and it then names the
    // first byte that differs.
    ASSERT_EQ( again.size(), bytes.size() );
    for ( size_t i = 0; i < bytes.size(); ++i ) {
        ASSERT_EQ( again[i], bytes[i] ) << "byte " << i;
    }
}

TEST_F( KingdomSaveFixture, OlderVersionsReadTheirOwnLayouts )
{
    struct Case
    {
        uint16_t version;
        int slot2Hero;
        uint32_t slot2Day;
        int32_t overview;
    };
    // The old hire record (hero 5, day 12) goes to slot 2 up to 9800; days of the slots
    // themselves exist from 9801 on, the overview position from 9701 on.
    const Case cases[] = {
        { 9700, 5, 12, -1 },
        { 9800, 5, 12, 3 },
        { 9801, 5, 13, 3 },
        { Game::SAVE_FORMAT_VERSION, 5, 13, 3 },
    };
    for ( const Case & c : cases ) {
        kit::KingdomRecord record = blueRecord();
        // Slot 2 offers nobody in the old layouts, so hero 5 with day 12 can only come from the
        // old hire record.
        record.recruit2 = { 72, 0 };
        if ( c.version > 9800 ) {
            // Day 13 differs from the 12 of the old record, so the result tells which of the two
            // was used.
            record.recruit2 = { 5, 13 };
        }
        record.oldHireHero = 5;
        record.oldHireDay = 12;
        Kingdom kingdom;
        ASSERT_TRUE( readKingdom( kit::kingdomRecord( record, c.version ), kingdom, c.version ) ) << c.version;
        EXPECT_EQ( kingdom.GetCurrentRecruits().GetID1(), 4 ) << c.version;
        EXPECT_EQ( kingdom.GetCurrentRecruits().getSurrenderDayOfHero1(), 0U ) << c.version;
        EXPECT_EQ( kingdom.GetCurrentRecruits().GetID2(), c.slot2Hero ) << c.version;
        EXPECT_EQ( kingdom.GetCurrentRecruits().getSurrenderDayOfHero2(), c.slot2Day ) << c.version;
        EXPECT_EQ( kingdom.GetOverviewPosition(), c.overview ) << c.version;
    }

    // An old hire record of day 0 puts nobody anywhere.
    kit::KingdomRecord record = blueRecord();
    record.recruit2 = { 72, 0 };
    // Only the hero is given; the day keeps its default of 0, which makes the old record void.
    record.oldHireHero = 5;
    Kingdom kingdom;
    ASSERT_TRUE( readKingdom( kit::kingdomRecord( record, 9800 ), kingdom, 9800 ) );
    EXPECT_EQ( kingdom.GetCurrentRecruits().GetID2(), 72 );
}

TEST_F( KingdomSaveFixture, DamagedKingdomRecordsAreRefused )
{
    struct Case
    {
        const char * name;
        kit::KingdomRecord record;
    };
    std::vector<Case> cases;
    // Each case starts from the valid record and changes just enough to break one rule, so a
    // refusal can be put down to that rule.
    const auto add = [&cases]( const char * name, auto change ) {
        kit::KingdomRecord record = blueRecord();
        change( record );
        cases.push_back( { name, record } );
    };
    add( "a hero of another colour", []( kit::KingdomRecord & r ) { r.heroes = { 3 }; } );
    add( "a free hero", []( kit::KingdomRecord & r ) { r.heroes = { 4 }; } );
    add( "a hero twice", []( kit::KingdomRecord & r ) { r.heroes = { 1, 1 }; } );
    // 72 still means an emptied entry; 73 is the first id above it and spoils the whole record.
    add( "a hero id of 73", []( kit::KingdomRecord & r ) { r.heroes = { 73 }; } );
    add( "a negative hero id", []( kit::KingdomRecord & r ) { r.heroes = { -1 }; } );
    add( "a town twice", []( kit::KingdomRecord & r ) { r.castles = { townIndex, townIndex }; } );
    add( "a town of another colour", []( kit::KingdomRecord & r ) {
        r.color = Color::RED;
        // Hero 3 is red, so the hero list fits the new colour and only the blue town is wrong.
        r.heroes = { 3 };
    } );
    add( "a hero list longer than the record", []( kit::KingdomRecord & r ) {
        // One hero is left and the second list is emptied, so few bytes follow the count that is
        // raised further down.
        r.heroes.assign( 1, 0 );
        r.heroesCondLoss.clear();
    } );
    add( "a negative treasury", []( kit::KingdomRecord & r ) { r.funds[6] = -1; } );
    // Pieces are numbered 0 to 47, so 48 is the first number out of range.
    add( "a puzzle piece of 48", []( kit::KingdomRecord & r ) { r.puzzle.zones[3][0] = 48; } );
    add( "an empty puzzle text", []( kit::KingdomRecord & r ) { r.puzzle.opened.clear(); } );
    // The neutral kingdom owns no hero.
    add( "a neutral kingdom with a hero", []( kit::KingdomRecord & r ) {
        r.color = 0;
        // With the towns gone and a hero without an owner, no colour clashes: the hero's mere
        // presence has to be refused.
        r.castles.clear();
        r.heroes = { 4 };
    } );
    for ( const Case & c : cases ) {
        std::vector<uint8_t> bytes = kit::kingdomRecord( c.record, Game::SAVE_FORMAT_VERSION );
        if ( std::string( c.name ) == "a hero list longer than the record" ) {
            // The count of the hero list (after modes, colour, funds, days and the town list).
            const size_t at = 4 + 4 + 28 + 4 + 4 + 4 * c.record.castles.size();
            // The stream is big-endian, so the first byte is the highest: a count of 1 becomes
            // 0x40000001, far more than the bytes that follow.
            bytes[at] = 0x40;
        }
        Kingdom kingdom;
        EXPECT_FALSE( readKingdom( bytes, kingdom, Game::SAVE_FORMAT_VERSION ) ) << c.name;
    }

    // A huge visit count is refused before anything is made of it.
    kit::KingdomRecord record = blueRecord();
    // Without visits nothing stands between their count and the fields after it, so its place can
    // be found from the end.
    record.visits.clear();
    std::vector<uint8_t> bytes = kit::kingdomRecord( record, Game::SAVE_FORMAT_VERSION );
    const std::vector<uint8_t> tail = kit::puzzleRecord( record.puzzle );
    // Counted back from the end: the puzzle's bytes and twenty more, among them the four of the
    // count itself.
    const size_t countAt = bytes.size() - tail.size() - 4 - 4 - 4 - 4 - 4;
    // The lowest byte of the count must be 0 with no visits listed, which guards the offset
    // against a changed layout.
    ASSERT_EQ( bytes[countAt + 3], 0 );
    // The count becomes 0x7f000000, which stays positive even as a signed 32-bit number, so a
    // check for negative values alone would not stop it.
    bytes[countAt] = 0x7f;
    Kingdom kingdom;
    EXPECT_FALSE( readKingdom( bytes, kingdom, Game::SAVE_FORMAT_VERSION ) );
}

TEST_F( KingdomSaveFixture, IdsPastTheLastHeroMeanNobody )
{
    kit::KingdomRecord record = blueRecord();
    // In the hire slots and for the last winner, an id that is too high is read as nobody. The
    // hero list is stricter and refuses the record.
    record.recruit1 = { 500, 0 };
    record.lastBattleWinner = 900;
    Kingdom kingdom;
    ASSERT_TRUE( readKingdom( kit::kingdomRecord( record, Game::SAVE_FORMAT_VERSION ), kingdom, Game::SAVE_FORMAT_VERSION ) );
    EXPECT_EQ( kingdom.GetCurrentRecruits().GetID1(), 72 );
    EXPECT_EQ( kingdom.GetLastBattleWinHeroID(), 72 );
    EXPECT_EQ( kingdom.GetLastBattleWinHero(), nullptr );
}

TEST_F( KingdomSaveFixture, SevenSlotsRoundTripAndNothingOfThePreviousGameStays )
{
    // Yellow has no player in the records read below, so whatever is still in its slot afterwards
    // would be left from here.
    Kingdom & stale = world.GetKingdom( Color::YELLOW );
    stale.SetColor( Color::YELLOW );
    stale.AddFundsResource( Funds( Resource::GOLD, 999 ) );
    stale.AddHeroes( world.GetHeroes( 1 ) );
    stale.PuzzleMaps().set( 3 );

    const std::vector<uint8_t> bytes = kit::kingdomsRecord( 7, sevenSlots(), Game::SAVE_FORMAT_VERSION );
    ASSERT_TRUE( readKingdoms( bytes ) );
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetHeroes().size(), 3U );
    // Get looks a hero up by id, not by position: red lists a single hero, with id 3.
    EXPECT_EQ( world.GetKingdom( Color::RED ).GetHeroes().Get( 3 ), world.GetHeroes( 3 ) );
    const Kingdom & yellow = world.GetKingdom( Color::YELLOW );
    EXPECT_EQ( yellow.GetColor(), 0 );
    EXPECT_EQ( yellow.GetFunds().gold, 0 );
    EXPECT_TRUE( yellow.GetHeroes().empty() );
    EXPECT_EQ( yellow.PuzzleMaps().count(), 0U );
    EXPECT_TRUE( kit::checkKingdomInvariants().empty() );

    StreamBuf again;
    again.setbigendian( true );
    again << world.GetKingdoms();
    EXPECT_EQ( again.getRaw(), bytes );
}

TEST_F( KingdomSaveFixture, SlotsOfAnotherCountOrColourAreRefused )
{
    struct Case
    {
        const char * name;
        uint32_t count;
        size_t slot;
        int32_t color;
    };
    // Green and red together contain the colour of slot 1 and are refused all the same: a slot
    // takes its own colour or none.
    const Case cases[] = {
        { "no kingdom", 0, 0, Color::BLUE },
        { "six kingdoms", 6, 0, Color::BLUE },
        { "eight kingdoms", 8, 0, Color::BLUE },
        { "blue in the green slot", 7, 1, Color::BLUE },
        { "two colours in one", 7, 1, Color::GREEN | Color::RED },
        { "a colour past the last player", 7, 6, 128 },
    };
    for ( const Case & c : cases ) {
        std::vector<kit::KingdomRecord> slots = sevenSlots();
        // Slot 0 marks the cases about the count, in which the colours stay as they are.
        if ( c.slot != 0 ) {
            slots[c.slot].color = c.color;
        }
        // For a count of 8 only seven records follow; for 0 and 6 the records match the count, so
        // the number itself is what gets refused.
        slots.resize( std::min<size_t>( c.count, 7 ), kit::KingdomRecord() );
        // Reading does not restore anything on failure: a refused save leaves the kingdoms
        // emptied, not as they were, and this gold makes that visible.
        world.GetKingdom( Color::ORANGE ).AddFundsResource( Funds( Resource::GOLD, 500 ) );
        EXPECT_FALSE( readKingdoms( kit::kingdomsRecord( c.count, slots, Game::SAVE_FORMAT_VERSION ) ) ) << c.name;
        // The slots were emptied before anything was read.
        EXPECT_EQ( world.GetKingdom( Color::ORANGE ).GetFunds().gold, 0 ) << c.name;
    }
}

// The golden record states the layout of the current version field by field; reading it
// gives each field its place, and writing the kingdom back gives the same bytes.
TEST_F( KingdomSaveFixture, GoldenRecordReadsIntoItsFieldsAndWritesBack )
{
    const std::vector<uint8_t> golden = kit::goldenBytes( NORVANE_TEST_DATA_DIR, "kingdom_record_golden.txt" );
    // Everything below needs the bytes, so the test stops here when there are none.
    ASSERT_FALSE( golden.empty() );
    Kingdom kingdom;
    ASSERT_TRUE( readKingdom( golden, kingdom, Game::SAVE_FORMAT_VERSION ) );

    EXPECT_TRUE( kingdom.Modes( Kingdom::OVERVIEWCSTL ) );
    EXPECT_EQ( kingdom.GetColor(), Color::BLUE );
    EXPECT_EQ( kingdom.GetFunds().wood, 20 );
    EXPECT_EQ( kingdom.GetFunds().gems, 5 );
    EXPECT_EQ( kingdom.GetFunds().gold, 7500 );
    EXPECT_EQ( kingdom.GetLostTownDays(), 6U );
    EXPECT_EQ( kingdom.GetCastles(), ( VecCastles{ { world.getCastle( { 2, 3 } ), nullptr } } ) );
    ASSERT_EQ( kingdom.GetHeroes().size(), 3U );
    EXPECT_EQ( kingdom.GetHeroes()[2], world.GetHeroes( 0 ) );
    EXPECT_EQ( kingdom.GetCurrentRecruits().GetID1(), 4 );
    EXPECT_EQ( kingdom.GetCurrentRecruits().getSurrenderDayOfHero2(), 13U );
    EXPECT_TRUE( kingdom.isVisited( 12, MP2::OBJ_WINDMILL ) );
    EXPECT_TRUE( kingdom.PuzzleMaps().test( 47 ) );
    EXPECT_TRUE( kingdom.PuzzleMaps().test( 42 ) );
    // Piece 41 is the last closed one and 42 the first opened, so a shift by one or a reversed
    // order would show.
    EXPECT_FALSE( kingdom.PuzzleMaps().test( 41 ) );
    EXPECT_TRUE( kingdom.IsVisitTravelersTent( Color::RED ) );
    EXPECT_EQ( kingdom.GetLastBattleWinHeroID(), 2 );
    EXPECT_EQ( kingdom.GetOverviewPosition(), 3 );

    kit::expectGoldenBytes( written( kingdom ), NORVANE_TEST_DATA_DIR, "kingdom_record_golden.txt" );
}
