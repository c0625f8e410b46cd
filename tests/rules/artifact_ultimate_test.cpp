/*
 * Checks the buried ultimate artifact: its empty state, how Set places it and picks its puzzle
 * offset, how it travels through a stream at different save versions, and the puzzle picture made
 * from it. The stream tests compare or build bytes with kit::ultimateArtifactRecord and read them
 * through readUltimate, which switches the load version only for the read. State outside the
 * objects is shared here: the random device, the artifact statistics, the load version and the
 * world. Tests that change the statistics or the world therefore reset them at their end.
 */
#include "artifact_ultimate.h"

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "game.h"
#include "kit_artifact.h"
#include "rand.h"
#include "serialize.h"
#include "world.h"

namespace {
    // Reads as the loader of a saved game of that version would, and puts the version back.
    UltimateArtifact readUltimate( const std::vector<uint8_t> & bytes, const uint16_t version, StreamBuf & stream )
    {
        // The stream is the caller's, so a test can still ask it afterwards for the fail bit and
        // the bytes left unread.
        stream = StreamBuf( bytes.data(), bytes.size() );
        stream.setbigendian( true );
        Game::SetLoadVersion( version );
        UltimateArtifact ultimate;
        // Filled before the read, so a field that the reader forgets to overwrite shows up as tile
        // 77 or a leftover offset instead of passing as a default.
        ultimate.Set( 77, Artifact( Artifact::GOLDEN_GOOSE ) );
        stream >> ultimate;
        Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
        return ultimate;
    }

    // Both -1 and 0 are probed because 0 is a real tile index: an artifact that is nowhere must
    // not claim the first tile, nor match a negative index.
    void expectNone( const UltimateArtifact & ultimate )
    {
        EXPECT_EQ( ultimate.GetArtifact().GetID(), Artifact::UNKNOWN );
        EXPECT_EQ( ultimate.getPuzzleOffset(), norvane::Point( 0, 0 ) );
        EXPECT_FALSE( ultimate.isFound() );
        EXPECT_FALSE( ultimate.isPosition( -1 ) );
        EXPECT_FALSE( ultimate.isPosition( 0 ) );
    }
} // namespace

TEST( UltimateArtifact, StartsAndResetsToNone )
{
    UltimateArtifact ultimate;
    expectNone( ultimate );

    ultimate.Set( 5, Artifact( Artifact::ULTIMATE_CROWN ) );
    // Sets the found flag too, so that Reset has every checked field to clear.
    ultimate.markAsFound();
    ultimate.Reset();
    expectNone( ultimate );
}

TEST( UltimateArtifact, SetBuriesTheArtifactWithAnOffsetOfAtMostTwoTiles )
{
    // The fixed seed makes the 200 draws below the same on each run.
    Rand::CurrentThreadRandomDevice().seed( 2024 );
    std::set<int> offsets;
    for ( int i = 0; i < 200; ++i ) {
        UltimateArtifact ultimate;
        // Marked as found before Set, which shows that burying an artifact also clears the flag.
        ultimate.markAsFound();
        ultimate.Set( 300, Artifact( Artifact::ULTIMATE_CROWN ) );
        EXPECT_EQ( ultimate.GetArtifact().GetID(), Artifact::ULTIMATE_CROWN );
        EXPECT_FALSE( ultimate.isFound() );
        EXPECT_TRUE( ultimate.isPosition( 300 ) );
        EXPECT_FALSE( ultimate.isPosition( 301 ) );
        const norvane::Point offset = ultimate.getPuzzleOffset();
        ASSERT_TRUE( offset.x >= -2 && offset.x <= 2 && offset.y >= -2 && offset.y <= 2 );
        // Gives each pair its own number, since y stays within -2 and 2: (0, 2) becomes 2 and (1,
        // -2) becomes 8. There are 25 pairs in all, and if just one coordinate varied the set
        // could hold no more than 5.
        offsets.insert( offset.x * 10 + offset.y );
    }
    // Both coordinates are drawn.
    EXPECT_GT( offsets.size(), 15U );

    UltimateArtifact ultimate;
    ultimate.markAsFound();
    EXPECT_TRUE( ultimate.isFound() );
}

TEST( UltimateArtifact, SetChoosesARandomUltimateArtifactForAnInvalidOne )
{
    // Exclusions left by an earlier test would shrink the choice, so the statistics start afresh.
    norvane::ResetArtifactStats();
    std::set<int> chosen;
    for ( int i = 0; i < 8; ++i ) {
        UltimateArtifact ultimate;
        ultimate.Set( 10, Artifact( Artifact::UNKNOWN ) );
        chosen.insert( ultimate.GetArtifact().GetID() );
    }
    // Eight calls give eight different ids, so an artifact once chosen is not chosen again until
    // the statistics are reset.
    EXPECT_EQ( chosen, ( std::set<int>{ 0, 1, 2, 3, 4, 5, 6, 7 } ) );

    // Takes all eight ids out of the choice, which leaves Set nothing to pick.
    for ( int id = 0; id <= 7; ++id ) {
        norvane::ExcludeArtifactFromRandom( id );
    }
    UltimateArtifact ultimate;
    ultimate.Set( 10, Artifact( Artifact::UNKNOWN ) );
    EXPECT_EQ( ultimate.GetArtifact().GetID(), Artifact::UNKNOWN );
    // The tile is stored even when no artifact could be chosen.
    EXPECT_TRUE( ultimate.isPosition( 10 ) );
    norvane::ResetArtifactStats();
}

TEST( UltimateArtifact, StreamCarriesTheOffsetFromVersion9700 )
{
    UltimateArtifact buried;
    buried.Set( 1234, Artifact( Artifact::ULTIMATE_STAFF ) );
    // A found flag of 1 differs from the default, so its byte is really tested.
    buried.markAsFound();
    StreamBuf out;
    out.setbigendian( true );
    out << buried;
    const std::vector<uint8_t> written( out.data(), out.data() + out.size() );

    kit::UltimateArtifactRecord record;
    record.artifact = { Artifact::ULTIMATE_STAFF, 0 };
    record.tileIndex = 1234;
    record.found = 1;
    // The offset is random, so the expected record copies it from the object instead of naming
    // fixed numbers.
    record.offsetX = buried.getPuzzleOffset().x;
    record.offsetY = buried.getPuzzleOffset().y;
    EXPECT_EQ( written, kit::ultimateArtifactRecord( record ) );

    StreamBuf in;
    const UltimateArtifact read = readUltimate( written, 9700, in );
    EXPECT_FALSE( in.fail() );
    // Nothing left unread means that the reader took exactly the bytes the writer produced.
    EXPECT_EQ( in.sizeg(), 0U );
    EXPECT_EQ( read.GetArtifact().GetID(), Artifact::ULTIMATE_STAFF );
    EXPECT_TRUE( read.isPosition( 1234 ) );
    EXPECT_TRUE( read.isFound() );
    EXPECT_EQ( read.getPuzzleOffset(), buried.getPuzzleOffset() );
}

TEST( UltimateArtifact, StreamOfVersion9699HasNoOffset )
{
    kit::UltimateArtifactRecord record;
    record.artifact = { Artifact::ULTIMATE_SHIELD, 0 };
    record.tileIndex = 99;
    record.withOffset = false;
    std::vector<uint8_t> bytes = kit::ultimateArtifactRecord( record );
    // Whatever follows belongs to the next record.
    bytes.insert( bytes.end(), { 0, 0, 0, 1, 0, 0, 0, 1 } );

    StreamBuf in;
    const UltimateArtifact read = readUltimate( bytes, 9699, in );
    EXPECT_FALSE( in.fail() );
    // Read as two big-endian 32-bit numbers, the eight added bytes would be the offset (1, 1). All
    // eight must remain, or the next record would be read from the wrong place.
    EXPECT_EQ( in.sizeg(), 8U );
    EXPECT_EQ( read.GetArtifact().GetID(), Artifact::ULTIMATE_SHIELD );
    EXPECT_TRUE( read.isPosition( 99 ) );
    EXPECT_FALSE( read.isFound() );
    EXPECT_EQ( read.getPuzzleOffset(), norvane::Point( 0, 0 ) );
}

TEST( UltimateArtifact, StreamRefusesWhatIsOutsideItsRange )
{
    struct Case
    {
        kit::UltimateArtifactRecord record;
        int id;
        norvane::Point offset;
    };
    // Id 8 lies just past the eight that Set draws from and is still kept, while 500 becomes
    // UNKNOWN without failing the stream. Offsets are clamped to two tiles either way: 7 becomes 2
    // and INT32_MIN becomes -2.
    const Case cases[] = {
        { { { 8, 0 }, 5, 0, 1, -1, true }, 8, { 1, -1 } },
        { { { 500, 0 }, 5, 0, 1, -1, true }, Artifact::UNKNOWN, { 1, -1 } },
        { { { 3, 0 }, 5, 0, 7, INT32_MIN, true }, 3, { 2, -2 } },
    };
    for ( const Case & c : cases ) {
        StreamBuf in;
        const UltimateArtifact read = readUltimate( kit::ultimateArtifactRecord( c.record ), 9803, in );
        EXPECT_FALSE( in.fail() );
        EXPECT_EQ( read.GetArtifact().GetID(), c.id );
        EXPECT_EQ( read.getPuzzleOffset(), c.offset );
    }

    // A record cut short sets the fail bit.
    const std::vector<uint8_t> whole = kit::ultimateArtifactRecord( {} );
    StreamBuf in;
    const UltimateArtifact read = readUltimate( std::vector<uint8_t>( whole.begin(), whole.begin() + 12 ), 9803, in );
    EXPECT_TRUE( in.fail() );
    EXPECT_FALSE( read.isFound() );
}

TEST( UltimateArtifact, TheWorldHoldsOneAndItsPuzzlePictureNeedsItsTileOnTheMap )
{
    world.GetUltimateArtifact().Set( 42, Artifact( Artifact::GOLDEN_GOOSE ) );
    // Set through `world` and read through World::Get(), so both must lead to the same artifact.
    EXPECT_TRUE( World::Get().GetUltimateArtifact().isPosition( 42 ) );
    // Without a map the tile is nowhere.
    EXPECT_TRUE( world.GetUltimateArtifact().GetPuzzleMapSurface().empty() );

    // A new map starts without one.
    world.NewMaps( 36, 36 );
    world.GetUltimateArtifact().Set( 42, Artifact( Artifact::GOLDEN_GOOSE ) );
    // On a map 36 tiles wide, tile 42 is column 6 of row 1. That is close to the top edge, yet the
    // picture keeps its full size.
    const norvane::Image picture = world.GetUltimateArtifact().GetPuzzleMapSurface();
    EXPECT_EQ( picture.width(), 448 );
    EXPECT_EQ( picture.height(), 448 );
    world.GetUltimateArtifact().Reset();
    EXPECT_TRUE( world.GetUltimateArtifact().GetPuzzleMapSurface().empty() );
    // Leaves no map behind for tests that run later in this program.
    world.Reset();
}
