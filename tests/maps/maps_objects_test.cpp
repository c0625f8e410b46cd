/*
 * Checks sphinxes, events and signs on the map, from their raw records to the table that owns them
 * and its saved form. LoadFromMP2 takes a tile index, which also becomes the object's uid, and a
 * record built by the kit. The table is keyed by uid but can be searched by point, and a point is
 * worked out from the index and the width of the global world. The fixture therefore has to create
 * that world before any object is placed.
 */
#include "maps_objects.h"

#include <memory>

#include <gtest/gtest.h>

#include "color.h"
#include "kit_map_objects.h"
#include "serialize.h"
#include "world.h"

namespace {
    // The last amount is the gold, which the sphinx test expects as 700.
    const kit::MapFunds mapObjectsTestFunds{ 1, 2, 3, 4, 5, 6, 700 };

    // The count is passed apart from the slots, so a test can claim fewer or more answers than the
    // record holds.
    MapSphinx sphinxFromMap( const uint8_t answerCount, const std::vector<std::string> & slots )
    {
        const std::vector<uint8_t> bytes = kit::mapSphinxRecord( mapObjectsTestFunds, 5, answerCount, slots, "What burns?" );
        StreamBuf record( bytes );
        MapSphinx sphinx;
        sphinx.LoadFromMP2( 0, record );
        return sphinx;
    }

    // Objects stand on a 5 x 5 map so that their tile indexes have points.
    class MapObjectsFixture : public ::testing::Test
    {
    protected:
        MapObjectsFixture() { world.NewMaps( 5, 5 ); }
        // The world is one global object, so it is reset to keep this test's objects out of the
        // next one.
        ~MapObjectsFixture() override { world.Reset(); }
    };
} // namespace

TEST_F( MapObjectsFixture, SphinxAnswersMatchOnFourLetters )
{
    const MapSphinx sphinx = sphinxFromMap( 1, { "Firestorm" } );
    ASSERT_TRUE( sphinx.valid );
    EXPECT_EQ( sphinx.answers, std::list<std::string>{ "firestorm" } );
    EXPECT_EQ( sphinx.message, "What burns?" );
    EXPECT_EQ( sphinx.GetUID(), 0u );

    struct Case
    {
        const char * answer;
        bool correct;
    };
    // Only the first four letters are compared, without regard to case: FIREBALL and the stored
    // firestorm share "fire". Three letters are too few, and "fiery" fails at its third letter.
    const Case cases[] = { { "fire", true }, { "FIREBALL", true }, { "Fires", true }, { "fir", false }, { "fiery", false }, { "", false } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( sphinx.AnswerCorrect( c.answer ), c.correct ) << c.answer;
    }
    // With no answers stored, even an empty reply is wrong.
    EXPECT_FALSE( MapSphinx().AnswerCorrect( "" ) );
}

TEST_F( MapObjectsFixture, SphinxKeepsTheFilledSlotsBelowItsCount )
{
    const std::vector<std::string> slots{ "one", "", "three", "four", "five", "", "seven", "eight" };
    // The empty slot among the first three is dropped, which leaves two answers.
    EXPECT_EQ( sphinxFromMap( 3, slots ).answers, ( std::list<std::string>{ "one", "three" } ) );
    // A count of 10 runs past the eight slots and must stop at their end; six of them hold text.
    EXPECT_EQ( sphinxFromMap( 10, slots ).answers.size(), 6u );

    MapSphinx sphinx = sphinxFromMap( 3, slots );
    EXPECT_EQ( sphinx.resources.gold, 700 );
    EXPECT_EQ( sphinx.artifact.GetID(), 5 );
    // The reward is cleared along with the valid flag, so a solved sphinx has nothing left to
    // give.
    sphinx.SetQuiet();
    EXPECT_FALSE( sphinx.valid );
    EXPECT_FALSE( sphinx.artifact.isValid() );
    EXPECT_EQ( sphinx.resources.gold, 0 );

    // Any first byte other than 0 leaves the sphinx as it was.
    const std::vector<uint8_t> bytes = kit::mapSphinxRecord( mapObjectsTestFunds, 5, 1, { "x" }, "?", 1 );
    StreamBuf record( bytes );
    MapSphinx untouched;
    untouched.LoadFromMP2( 7, record );
    EXPECT_FALSE( untouched.valid );
    // The index 7 is not taken over either, so the sphinx still has no place on the map.
    EXPECT_EQ( untouched.GetCenter(), norvane::Point( -1, -1 ) );
}

TEST_F( MapObjectsFixture, EventsFromTheMap )
{
    struct Case
    {
        bool singleVisit;
        uint16_t artifact;
        int afterBlue;
    };
    // A visit takes only the visitor's colour from an ordinary event, so Blue and Red become Red,
    // while a single-visit event loses all its colours at once. 0xFFFF gives no valid artifact.
    const Case cases[] = { { false, 12, Color::RED }, { true, 0xFFFF, 0 } };
    for ( const Case & c : cases ) {
        const std::vector<uint8_t> bytes =
            kit::mapEventRecord( mapObjectsTestFunds, c.artifact, true, c.singleVisit, { 1, 0, 1, 0, 0, 0 }, "Gift" );
        StreamBuf record( bytes );
        MapEvent event;
        // An event has no colours until its record is loaded, so it admits nobody.
        EXPECT_FALSE( event.isAllow( Color::BLUE ) );
        event.LoadFromMP2( 13, record );
        EXPECT_EQ( event.GetUID(), 13u );
        // On a map 5 wide, index 13 is 2 * 5 + 3, the point (3, 2).
        EXPECT_EQ( event.GetCenter(), norvane::Point( 3, 2 ) );
        EXPECT_EQ( event.colors, Color::BLUE | Color::RED );
        EXPECT_EQ( event.artifact.isValid(), c.artifact < 103 );
        EXPECT_TRUE( event.computer );
        EXPECT_EQ( event.message, "Gift" );
        event.SetVisited( Color::BLUE );
        EXPECT_EQ( event.colors, c.afterBlue );
    }
}

TEST_F( MapObjectsFixture, SignsWithoutTextGetAStockText )
{
    const std::vector<uint8_t> empty = kit::mapSignRecord( "" );
    StreamBuf record( empty );
    MapSign sign;
    sign.LoadFromMP2( 4, record );
    EXPECT_FALSE( sign.message.empty() );
    EXPECT_EQ( sign.GetUID(), 4u );

    const std::vector<uint8_t> written = kit::mapSignRecord( "Keep out" );
    StreamBuf second( written );
    sign.LoadFromMP2( 6, second );
    EXPECT_EQ( sign.message, "Keep out" );
}

TEST_F( MapObjectsFixture, TableOwnsObjectsByUidAndEventsAreFoundByType )
{
    MapObjects & objects = world.GetMapObjects();

    auto sign = std::make_unique<MapSign>();
    sign->SetIndex( 7 );
    // The uid differs from the index here, so a lookup by one cannot pass for a lookup by the
    // other.
    sign->SetUID( 3 );
    objects.add( std::move( sign ) );
    EXPECT_EQ( world.GetMapEvent( Maps::GetPoint( 7 ) ), nullptr ) << "a sign is no event";

    auto event = std::make_unique<MapEvent>();
    event->SetIndex( 7 );
    event->SetUID( 9 );
    objects.add( std::move( event ) );
    ASSERT_NE( world.GetMapEvent( Maps::GetPoint( 7 ) ), nullptr );
    EXPECT_EQ( world.GetMapEvent( Maps::GetPoint( 7 ) )->GetUID(), 9u );
    EXPECT_EQ( objects.get( Maps::GetPoint( 7 ) ).size(), 2u );
    EXPECT_EQ( objects.get( Maps::GetPoint( 7 ) ).front()->GetUID(), 3u );

    // A new object under a taken uid replaces the old one.
    auto replacement = std::make_unique<MapSphinx>();
    replacement->SetUID( 3 );
    objects.add( std::move( replacement ) );
    EXPECT_EQ( objects.size(), 2u );
    // The casts give null for an object of another type, so this pair shows that uid 3 now belongs
    // to the sphinx.
    EXPECT_EQ( asMapSign( objects.get( 3 ) ), nullptr );
    EXPECT_NE( asMapSphinx( objects.get( 3 ) ), nullptr );

    EXPECT_EQ( world.GetMapObject( 0 ), nullptr );
    // The table owns its objects, so a pointer obtained earlier must not be used after the
    // removal. Passing null is allowed and changes nothing.
    world.RemoveMapObject( world.GetMapObject( 9 ) );
    world.RemoveMapObject( nullptr );
    EXPECT_EQ( world.GetMapObject( 9 ), nullptr );
    EXPECT_EQ( objects.size(), 1u );
}

TEST_F( MapObjectsFixture, SavedObjectsReadBackAndDamagedCountsAreRefused )
{
    MapObjects objects;
    auto sphinx = std::make_unique<MapSphinx>();
    sphinx->SetIndex( 12 );
    sphinx->SetUID( 12 );
    sphinx->answers = { "fire", "flame" };
    sphinx->valid = true;
    objects.add( std::move( sphinx ) );
    auto event = std::make_unique<MapEvent>();
    event->SetUID( 20 );
    event->colors = Color::GREEN;
    event->message = "Hello";
    objects.add( std::move( event ) );

    StreamBuf stream;
    stream.setbigendian( true );
    stream << objects;

    MapObjects read;
    stream >> read;
    // ASSERT ends the test here, before the lookups below are dereferenced without a check.
    ASSERT_FALSE( stream.fail() );
    ASSERT_EQ( read.size(), 2u );
    EXPECT_EQ( asMapSphinx( read.get( 12 ) )->answers, ( std::list<std::string>{ "fire", "flame" } ) );
    EXPECT_EQ( asMapSphinx( read.get( 12 ) )->GetCenter(), norvane::Point( 2, 2 ) );
    EXPECT_EQ( asMapEvent( read.get( 20 ) )->message, "Hello" );

    // A sphinx that claims more answers than its bytes could hold is refused before any is made.
    StreamBuf damaged;
    damaged.setbigendian( true );
    MapSphinx claim;
    damaged << claim;
    std::vector<uint8_t> bytes = damaged.getRaw();
    // The answer count follows the base record, the funds and the artifact.
    StreamBuf prefix;
    // Writing the leading fields alone and measuring them finds the count without a fixed offset.
    // Byte order does not change the size, so it is left unset.
    prefix << static_cast<const MapObjectSimple &>( claim ) << claim.resources << claim.artifact;
    const size_t countOffset = prefix.size();
    // In big-endian order the first byte of the count is its highest, so 0x7F turns a count of
    // zero into a huge one.
    bytes[countOffset] = 0x7F;
    StreamBuf input( bytes );
    input.setbigendian( true );
    MapSphinx target;
    input >> target;
    EXPECT_TRUE( input.fail() );
    EXPECT_TRUE( target.answers.empty() );

    // An entry whose record names another uid is refused.
    StreamBuf mismatch;
    mismatch.setbigendian( true );
    // The table starts with its number of entries, and each entry is a uid, a type and the
    // object's own record. Here the entry says 5 while the sign inside says 6.
    mismatch.put32( 1 );
    mismatch << uint32_t{ 5 } << int32_t{ MP2::OBJ_SIGN };
    MapSign other;
    other.SetUID( 6 );
    mismatch << other;
    MapObjects refused;
    mismatch >> refused;
    EXPECT_TRUE( mismatch.fail() );
    EXPECT_EQ( refused.size(), 0u );
}
