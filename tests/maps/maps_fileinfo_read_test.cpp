/*
 * Checks how the header of a map file becomes a Maps::FileInfo, and how the files on disk become
 * the lists of maps to choose from. The header cases fill a kit::Mp2Header, turn it into bytes and
 * pass them to ReadMP2, mostly through readHeader. Cases about a hero who must stay alive also
 * need a tile in the map body, which putHeroSpriteTile adds once the header bytes exist. The list
 * cases write files into isolated roots and call PrepareMapsFileInfoList, whose result depends on
 * the shared Settings.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "color.h"
#include "kit_bytes.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_mp2_header.h"
#include "maps_fileinfo.h"
#include "mp2.h"
#include "race.h"
#include "settings.h"

namespace {
    // A tile record in the body of a map of the given width: the object code and its sprite index, the fields a hero
    // sprite needs. The rest of the map body is not written.
    void putHeroSpriteTile( std::vector<uint8_t> & bytes, const int x, const int y, const int width, const uint8_t spriteIndex )
    {
        // Tiles lie row by row in records of 20 bytes. On a map 36 wide, tile (3, 4) has index 3 +
        // 4 * 36 = 147 and starts 2940 bytes after the first tile.
        const size_t offset =
            kit::mp2offset::tiles + 20 * ( static_cast<size_t>( x ) + static_cast<size_t>( y ) * static_cast<size_t>( width ) );
        // Growing the vector fills the gap with zeros. The size is checked first because an
        // unconditional resize would cut off bytes that already lie further on.
        if ( bytes.size() < offset + 20 ) {
            bytes.resize( offset + 20 );
        }
        bytes[offset + 2] = 0x54;
        bytes[offset + 3] = spriteIndex;
        bytes[offset + 7] = 0xFF;
        bytes[offset + 9] = MP2::OBJ_HEROES;
    }

    // The extension of the path decides the version. A refused header is reported with EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    Maps::FileInfo readHeader( const kit::Mp2Header & header, const std::string & path = "maps/test.mp2" )
    {
        Maps::FileInfo info;
        EXPECT_TRUE( info.ReadMP2( path, kit::mp2Header( header ) ) );
        return info;
    }

    // Colour sprites of heroes come in runs of seven, one per race, in colour order.
    constexpr uint8_t redKnightSprite = 14;
    // Blue's run starts at 0, and two runs of seven come before Red's, which gives 2 * 7 = 14.
    // Both constants are the first sprite of their run.
    constexpr uint8_t blueKnightSprite = 0;
} // namespace

// Width and height differ, and the two-byte parameters have unequal bytes, so a swapped field or a
// reversed byte order gives a wrong value: 0x1234 would come out as 0x3412.
TEST( MapFileHeader, EveryFieldIsReadFromItsPlace )
{
    kit::Mp2Header header;
    header.difficulty = 3;
    header.width = 72;
    header.height = 108;
    header.setColors( Color::BLUE | Color::RED | Color::PURPLE, Color::BLUE, Color::RED | Color::PURPLE );
    header.victory = 5;
    // The byte is a flag, and a value other than 1 must still read as true.
    header.computerAlsoWins = 7;
    header.normalVictory = 1;
    header.victoryParam1 = 0x1234;
    header.victoryParam2 = 0xFEDC;
    header.loss = 3;
    header.lossParam1 = 0x0102;
    header.lossParam2 = 0xA0B0;
    header.races = { 0, 1, 2, 3, 4, 5 };
    header.name = "Twin Rivers";
    header.description = "Two kingdoms, one ford.";

    const Maps::FileInfo info = readHeader( header );
    EXPECT_EQ( info.file, "maps/test.mp2" );
    EXPECT_EQ( info.difficulty, 3 );
    EXPECT_EQ( info.width, 72 );
    EXPECT_EQ( info.height, 108 );
    EXPECT_EQ( info.kingdomColors, Color::BLUE | Color::RED | Color::PURPLE );
    EXPECT_EQ( info.colorsAvailableForHumans, Color::BLUE );
    EXPECT_EQ( info.colorsAvailableForComp, Color::RED | Color::PURPLE );
    // The mask collects the slots whose race byte is 7, and the bytes 0 to 5 above include none.
    EXPECT_EQ( info.colorsOfRandomRaces, 0 );
    EXPECT_EQ( info.victoryConditionType, 5 );
    EXPECT_TRUE( info.compAlsoWins );
    EXPECT_TRUE( info.allowNormalVictory );
    EXPECT_EQ( info.victoryConditionParams[0], 0x1234 );
    EXPECT_EQ( info.victoryConditionParams[1], 0xFEDC );
    EXPECT_EQ( info.lossConditionType, 3 );
    EXPECT_EQ( info.lossConditionParams[0], 0x0102 );
    EXPECT_EQ( info.lossConditionParams[1], 0xA0B0 );
    EXPECT_FALSE( info.startWithHeroInEachCastle );
    EXPECT_EQ( info.races, ( std::array<uint8_t, 6>{ Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD,
                                                     Race::NECROMANCER } ) );
    EXPECT_EQ( info.name, "Twin Rivers" );
    EXPECT_EQ( info.description, "Two kingdoms, one ford." );
    EXPECT_EQ( info.timestamp, 0u );
    EXPECT_EQ( info.version, 0 );
    // Victory type 5 and loss type 3 form no sides, so each slot holds just the bit of its own
    // colour.
    EXPECT_EQ( info.unions, ( std::array<uint8_t, 6>{ 1, 2, 4, 8, 16, 32 } ) );
}

TEST( MapFileHeader, DifficultyRaceAndStartingHeroBytes )
{
    // Pairs of the stored value and the expected one. Values above 3 fall back to 1 and are not
    // clamped to 3.
    const uint16_t difficulties[][2] = { { 0, 0 }, { 2, 2 }, { 3, 3 }, { 4, 1 }, { 0xFFFF, 1 } };
    for ( const auto & c : difficulties ) {
        kit::Mp2Header header;
        header.difficulty = c[0];
        EXPECT_EQ( readHeader( header ).difficulty, c[1] ) << c[0];
    }

    struct RaceCase
    {
        uint8_t byte;
        int race;
    };
    // Bytes from 8 up name no race and become Race::NONE; the map itself is still accepted.
    const RaceCase races[] = { { 5, Race::NECROMANCER }, { 6, Race::MULTI }, { 7, Race::RANDOM },
                               { 8, Race::NONE },        { 9, Race::NONE },  { 255, Race::NONE } };
    for ( const RaceCase & c : races ) {
        kit::Mp2Header header;
        // The byte goes into the fourth and sixth slots, Yellow and Purple, and the rest stay 0
        // for Knight. Byte 7 must therefore set both bits of the random mask, 8 | 32 = 40.
        header.races = { 0, 0, 0, c.byte, 0, c.byte };
        const Maps::FileInfo info = readHeader( header );
        EXPECT_EQ( info.KingdomRace( Color::YELLOW ), c.race ) << int( c.byte );
        EXPECT_EQ( info.KingdomRace( Color::PURPLE ), c.race ) << int( c.byte );
        EXPECT_EQ( info.KingdomRace( Color::BLUE ), Race::KNIGHT );
        EXPECT_EQ( info.colorsOfRandomRaces, c.race == Race::RANDOM ? Color::YELLOW | Color::PURPLE : 0 ) << int( c.byte );
    }

    // The stored byte works in reverse: 0 turns the starting heroes on, while 1 and 255 turn them
    // off.
    const uint8_t startBytes[][2] = { { 0, 1 }, { 1, 0 }, { 255, 0 } };
    for ( const auto & c : startBytes ) {
        kit::Mp2Header header;
        header.startWithHero = c[0];
        EXPECT_EQ( readHeader( header ).startWithHeroInEachCastle, c[1] != 0 ) << int( c[0] );
    }
}

TEST( MapFileHeader, TextsEndAtTheirFirstZeroOrTheirField )
{
    kit::Mp2Header header;
    // Sixteen characters fill the name field and leave no room for a closing zero, so the field's
    // length has to end the text.
    header.name = std::string( "Sixteen letters!" ) + "and more";
    // The zero is added as a string of its own because a literal with a zero inside would be cut
    // there when converted to std::string.
    header.description = std::string( "Short", 5 ) + std::string( 1, '\0' ) + "hidden";
    const Maps::FileInfo info = readHeader( header );
    EXPECT_EQ( info.name, "Sixteen letters!" );
    EXPECT_EQ( info.description, "Short" );
}

TEST( MapFileHeader, WrongSignatureOrNoBytesAreRefusedAndAShortFileReadsAsZeros )
{
    Maps::FileInfo info;
    kit::Mp2Header header;
    header.signature = { 0x5D, 0, 0, 0 };
    EXPECT_FALSE( info.ReadMP2( "a.mp2", kit::mp2Header( header ) ) );
    // The right byte at the wrong end is refused too, so the signature is valid in one byte order
    // only.
    header.signature = { 0, 0, 0, 0x5C };
    EXPECT_FALSE( info.ReadMP2( "a.mp2", kit::mp2Header( header ) ) );
    EXPECT_FALSE( info.ReadMP2( "a.mp2", {} ) );
    EXPECT_FALSE( info.ReadMP2( "a.mp2", { 0, 0x5C } ) );

    // A header cut after its size reads the rest as zeros: no colours, every town with a hero, no name.
    header = kit::Mp2Header();
    header.difficulty = 2;
    header.name = "Cut";
    std::vector<uint8_t> bytes = kit::mp2Header( header );
    // Four bytes of signature, two of difficulty and one each for width and height make 8. The
    // name lies beyond them, so it must come out empty.
    bytes.resize( 8 );
    ASSERT_TRUE( info.ReadMP2( "a.mp2", bytes ) );
    EXPECT_EQ( info.width, 36 );
    EXPECT_EQ( info.kingdomColors, 0 );
    EXPECT_EQ( info.difficulty, 2 );
    EXPECT_TRUE( info.startWithHeroInEachCastle );
    EXPECT_TRUE( info.name.empty() );
}

// Two colours are joined only when there is a single human colour, the victory type is 0, and loss
// type 2 names a tile on the map that holds a hero of another colour. The first case meets all of
// this, and each later one breaks one condition.
TEST( MapFileHeader, AHumanWhoKeepsAnotherColoursHeroAlivePlaysWithThatColourAsOneSide )
{
    struct Case
    {
        const char * what;
        int humans;
        int heroX;
        int heroY;
        // Where the Red hero sprite actually lies.
        int spriteX;
        int spriteY;
        uint8_t sprite;
        uint8_t victory;
        bool twoSides;
    };
    // Points off the map must be caught by comparing x and y with the size, not by the bytes
    // available. On a 36 x 36 map the last tile is 1295, and (0, 36) would be 1296, where a Red
    // sprite is placed on purpose.
    const Case cases[] = {
        { "red hero kept by blue", Color::BLUE, 3, 4, 3, 4, redKnightSprite, 0, true },
        { "own hero", Color::BLUE, 3, 4, 3, 4, blueKnightSprite, 0, false },
        { "two humans", Color::BLUE | Color::YELLOW, 3, 4, 3, 4, redKnightSprite, 0, false },
        { "another victory", Color::BLUE, 3, 4, 3, 4, redKnightSprite, 1, false },
        // (36, 0) is no tile of a 36-wide map, though its record would be that of (0, 1).
        { "point right of the map", Color::BLUE, 36, 0, 0, 1, redKnightSprite, 0, false },
        { "point below the map", Color::BLUE, 0, 36, 0, 36, redKnightSprite, 0, false },
        { "point far off", Color::BLUE, 65535, 65535, 0, 0, redKnightSprite, 0, false },
    };
    for ( const Case & c : cases ) {
        kit::Mp2Header header;
        header.setColors( Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW, c.humans, Color::GREEN | Color::RED );
        header.victory = c.victory;
        // No side of four colours can hold 9, so the read succeeds only if this parameter is not
        // taken as the size of a side when the victory type is replaced.
        header.victoryParam1 = 9;
        header.loss = 2;
        header.lossParam1 = static_cast<uint16_t>( c.heroX );
        header.lossParam2 = static_cast<uint16_t>( c.heroY );
        std::vector<uint8_t> bytes = kit::mp2Header( header );
        // The tile index depends on the width, so the sprite is placed with the same width that
        // the header declares.
        putHeroSpriteTile( bytes, c.spriteX, c.spriteY, header.width, c.sprite );

        Maps::FileInfo info;
        ASSERT_TRUE( info.ReadMP2( "hero.mp2", bytes ) ) << c.what;
        if ( !c.twoSides ) {
            EXPECT_EQ( info.victoryConditionType, c.victory ) << c.what;
            EXPECT_EQ( info.unions, ( std::array<uint8_t, 6>{ 1, 2, 4, 8, 16, 32 } ) ) << c.what;
            continue;
        }
        // The stored type 0 is replaced by the side victory, whose mask is 16. Blue and Red share
        // one side, 1 | 4 = 5 in both slots, and the other two colours stay alone.
        EXPECT_EQ( info.victoryConditionType, Maps::FileInfo::VICTORY_DEFEAT_OTHER_SIDE ) << c.what;
        EXPECT_EQ( info.ConditionWins(), 16 ) << c.what;
        EXPECT_EQ( info.unions[Color::GetIndex( Color::BLUE )], Color::BLUE | Color::RED ) << c.what;
        EXPECT_EQ( info.unions[Color::GetIndex( Color::RED )], Color::BLUE | Color::RED ) << c.what;
        EXPECT_EQ( info.unions[Color::GetIndex( Color::GREEN )], Color::GREEN ) << c.what;
        EXPECT_EQ( info.unions[Color::GetIndex( Color::YELLOW )], Color::YELLOW ) << c.what;
    }

    // A file that ends before the hero's tile reads that tile as zeros: a Blue sprite, so nothing changes.
    kit::Mp2Header header;
    header.setColors( Color::BLUE | Color::RED, Color::BLUE, Color::RED );
    header.loss = 2;
    // Tile (20, 20) is on the map, so the bounds check lets it through. Its index is 20 + 20 * 36
    // = 740, and its record would start 14800 bytes into the tiles.
    header.lossParam1 = 20;
    header.lossParam2 = 20;
    Maps::FileInfo info;
    ASSERT_TRUE( info.ReadMP2( "short.mp2", kit::mp2Header( header ) ) );
    EXPECT_EQ( info.victoryConditionType, 0 );
}

// Victory type 4 takes its first parameter as the number of colours on the first side, counted
// from the lowest bit. Of Blue, Green, Yellow and Purple, 1 + 2 + 8 + 32, a count of 2 puts 3 on
// the first side and 40 on the second.
TEST( MapFileHeader, SideVictorySplitsTheColoursInBitOrder )
{
    struct Case
    {
        int kingdoms;
        uint16_t firstSide;
        bool accepted;
        int side1;
        int side2;
    };
    const int four = Color::BLUE | Color::GREEN | Color::YELLOW | Color::PURPLE;
    // Both sides need a colour, so the count must be at least 1 and less than the number of
    // kingdoms. This refuses 0 and 4 for four kingdoms, and 1 for a single kingdom or none.
    const Case cases[] = {
        { four, 2, true, Color::BLUE | Color::GREEN, Color::YELLOW | Color::PURPLE },
        { four, 1, true, Color::BLUE, Color::GREEN | Color::YELLOW | Color::PURPLE },
        { four, 3, true, Color::BLUE | Color::GREEN | Color::YELLOW, Color::PURPLE },
        { four, 0, false, 0, 0 },
        { four, 4, false, 0, 0 },
        { four, 65535, false, 0, 0 },
        { 0, 1, false, 0, 0 },
        { Color::RED, 1, false, 0, 0 },
    };
    for ( const Case & c : cases ) {
        kit::Mp2Header header;
        header.setColors( c.kingdoms, 0, c.kingdoms );
        header.victory = 4;
        header.victoryParam1 = c.firstSide;
        header.name = "Sides";
        Maps::FileInfo info;
        EXPECT_EQ( info.ReadMP2( "sides.mp2", kit::mp2Header( header ) ), c.accepted ) << c.kingdoms << " " << c.firstSide;
        // The fields read before the refusal stay.
        EXPECT_EQ( info.name, "Sides" );
        if ( !c.accepted ) {
            continue;
        }
        // Colours out of play are checked as well: Red is on neither side in the accepted cases
        // and must keep its own bit.
        for ( const int color : Colors( Color::ALL ) ) {
            const int expected = ( c.side1 & color ) ? c.side1 : ( c.side2 & color ) ? c.side2 : color;
            EXPECT_EQ( info.unions[Color::GetIndex( color )], expected ) << c.firstSide << " colour " << color;
        }
    }
}

TEST( MapFileHeader, TheExpansionsExtensionsGiveItsEdition )
{
    // Only the last extension of the file name counts, in upper or lower case. A dot in a folder
    // name, an extension before .bak and an empty extension all give 0.
    const std::pair<const char *, int> cases[] = { { "map.MX2", 1 }, { "/maps/map.kxc", 1 }, { "map.Kxc", 1 },     { "map.mp2", 0 },
                                                   { "map", 0 },     { "maps.mx2/map", 0 },  { "map.mx2.bak", 0 }, { "map.", 0 } };
    for ( const auto & c : cases ) {
        EXPECT_EQ( readHeader( kit::Mp2Header(), c.first ).version, c.second ) << c.first;
    }
}

TEST( MapFileHeader, FromAFileAsFromItsBytes )
{
    const kit::TempDir dir;
    kit::Mp2Header header;
    header.setColors( Color::BLUE | Color::RED, Color::BLUE, Color::RED );
    header.loss = 2;
    header.lossParam1 = 1;
    header.lossParam2 = 2;
    header.name = "On disk";
    std::vector<uint8_t> bytes = kit::mp2Header( header );
    // A reader that loaded only the header from disk would see zeros at (1, 2), take them for a
    // Blue sprite and leave the victory type at 0.
    putHeroSpriteTile( bytes, 1, 2, header.width, redKnightSprite );
    ASSERT_TRUE( kit::writeFile( dir.file( "disk.MX2" ), bytes ) );

    Maps::FileInfo fromFile;
    ASSERT_TRUE( fromFile.ReadMP2( dir.file( "disk.MX2" ) ) );
    Maps::FileInfo fromBytes;
    ASSERT_TRUE( fromBytes.ReadMP2( dir.file( "disk.MX2" ), bytes ) );
    EXPECT_EQ( fromFile.String(), fromBytes.String() );
    EXPECT_EQ( fromFile.victoryConditionType, 4 );
    EXPECT_EQ( fromFile.version, 1 );
    // String() does not print the sides, so they are compared separately.
    EXPECT_EQ( fromFile.unions, fromBytes.unions );

    Maps::FileInfo missing;
    // A read that finds no file still clears the info, so a reused object cannot show the previous
    // map's name.
    missing.name = "stale";
    EXPECT_FALSE( missing.ReadMP2( dir.file( "none.mp2" ) ) );
    EXPECT_TRUE( missing.name.empty() );
}

// The line prints the stored condition codes, not the masks of ConditionWins and ConditionLoss:
// loss type 3 appears as 3, not 2048. The random races are a colour mask, so race byte 7 in the
// first slot prints as 1.
TEST( MapFileHeader, OneLineForLogs )
{
    kit::Mp2Header header;
    header.setColors( 5, 1, 4 );
    header.races = { 7, 0, 0, 0, 0, 0 };
    header.victory = 1;
    header.computerAlsoWins = 1;
    header.victoryParam1 = 10;
    header.victoryParam2 = 11;
    header.loss = 3;
    header.lossParam1 = 90;
    header.name = "Log";
    EXPECT_EQ( readHeader( header, "x.mp2" ).String(),
               "file: x.mp2, name: Log, kingdom colors: 5, allow human colors: 1, allow comp colors: 4, rnd races: 1, conditions wins: 1, "
               "comp also wins: true, allow normal victory: false, wins1: 10, wins2: 11, conditions loss: 3, loss1: 90, loss2: 0" );
}

TEST( MapFileHeader, WantedArtifactIdAndOneBeyondTheTable )
{
    Maps::FileInfo info;
    info.victoryConditionType = Maps::FileInfo::VICTORY_OBTAIN_ARTIFACT;
    // The parameter counts artifacts from 1, so 5 means id 4. The value 0 is reserved for the
    // ultimate artifact, which has no id of its own here.
    const int cases[][2] = { { 5, 4 }, { 1, 0 }, { 0, Maps::FileInfo::NO_ARTIFACT_ID }, { 201, 200 } };
    for ( const auto & c : cases ) {
        info.victoryConditionParams[0] = static_cast<uint16_t>( c[0] );
        EXPECT_EQ( info.WinsFindArtifactID(), c[1] ) << c[0];
    }

    // An id beyond the artifact table names no artifact: nothing is kept from random choice for it.
    info.victoryConditionParams[0] = 201;
    EXPECT_FALSE( Artifact( info.WinsFindArtifactID() ).isValid() );
    EXPECT_FALSE( info.WinsFindUltimateArtifact() );
}

TEST( MapFileHeader, PlayerCountsAndSides )
{
    struct Case
    {
        int humans;
        int computers;
        int count;
        bool allowed;
    };
    // Blue only for humans, Red and Green for either, Yellow only for the computer.
    const int humans = Color::BLUE | Color::RED | Color::GREEN;
    const int computers = Color::RED | Color::GREEN | Color::YELLOW;
    // Human-only colours must all be taken, so they set the lowest count, and all human colours
    // together set the highest. The first group has one human-only colour and allows 1 to 3
    // players; without computer colours Blue and Red are both human-only, and just 2 fits.
    const Case cases[] = { { humans, computers, 0, false },
                           { humans, computers, 1, true },
                           { humans, computers, 3, true },
                           { humans, computers, 4, false },
                           { Color::BLUE | Color::RED, 0, 1, false },
                           { Color::BLUE | Color::RED, 0, 2, true } };
    for ( const Case & c : cases ) {
        Maps::FileInfo info;
        info.colorsAvailableForHumans = static_cast<uint8_t>( c.humans );
        info.colorsAvailableForComp = static_cast<uint8_t>( c.computers );
        EXPECT_EQ( info.isAllowCountPlayers( c.count ), c.allowed ) << c.humans << " " << c.computers << " " << c.count;
    }

    Maps::FileInfo info;
    info.colorsAvailableForHumans = static_cast<uint8_t>( humans );
    info.colorsAvailableForComp = static_cast<uint8_t>( computers );
    EXPECT_EQ( info.AllowCompHumanColors(), humans | computers );
    EXPECT_EQ( info.ComputerOnlyColors(), Color::YELLOW );
    // A multiplayer map needs more than one human-only colour. Blue is the only one until the
    // computer's mask shrinks to Yellow below.
    EXPECT_FALSE( info.isMultiPlayerMap() );
    info.colorsAvailableForComp = Color::YELLOW;
    EXPECT_TRUE( info.isMultiPlayerMap() );

    // Purple is in both masks, and the first one wins for its slot: Blue and Purple get 1 | 32 =
    // 33. Red still gets its whole side, 4 | 32 = 36, and the colours in neither mask stay alone.
    info.FillUnions( Color::BLUE | Color::PURPLE, Color::RED | Color::PURPLE );
    EXPECT_EQ( info.unions, ( std::array<uint8_t, 6>{ 33, 2, 36, 8, 16, 33 } ) );
}

TEST( MapFileHeader, NamesAndFilesSortWithoutRegardToCase )
{
    struct Case
    {
        const char * first;
        const char * second;
        bool less;
    };
    // Names that differ only in case are less in neither direction, as a sort requires of equal
    // elements. The byte 0x80 comes before "a", which is the order of signed values, -128 against
    // 97.
    const Case cases[] = {
        { "apple", "Banana", true }, { "Banana", "apple", false }, { "abc", "abcd", true }, { "abcd", "abc", false },
        { "Same", "sAME", false },   { "sAME", "Same", false },    { "", "a", true },       { "\x80", "a", true },
    };
    for ( const Case & c : cases ) {
        Maps::FileInfo a;
        Maps::FileInfo b;
        a.name = c.first;
        b.name = c.second;
        EXPECT_EQ( Maps::FileInfo::NameSorting( a, b ), c.less ) << c.first << " < " << c.second;
        a.file = c.first;
        b.file = c.second;
        // With equal names, FileSorting can tell the two apart only by their files.
        a.name = b.name = "x";
        EXPECT_EQ( Maps::FileInfo::FileSorting( a, b ), c.less ) << c.first << " < " << c.second;
    }
}

namespace {
    // Gives each list test roots of its own and puts back the two settings that the tests change,
    // because Settings::Get() is shared by the whole test program.
    class MapListRoots : public testing::Test
    {
    protected:
        MapListRoots() : _expansion( Settings::Get().isBrannockSupported() ), _players( Settings::Get().PreferablyCountPlayers() ) {}

        // The body runs before the members are destroyed, so the settings are restored while the
        // isolated roots still exist.
        ~MapListRoots() override
        {
            Settings::Get().EnableBrannockSupport( _expansion );
            Settings::Get().SetPreferablyCountPlayers( _players );
        }

        // A map with one colour for the computer and the given human-only colours.
        static void putMap( const std::string & folder, const std::string & fileName, const std::string & name,
                            const int humans = Color::BLUE )
        {
            kit::Mp2Header header;
            // The computer gets Purple alone, so every colour in humans is human-only, and their
            // number fixes the player count that the map allows.
            header.setColors( humans | Color::PURPLE, humans, Color::PURPLE );
            header.name = name;
            kit::makeDirs( folder + "/maps" );
            // A failed ASSERT leaves only this function; the calling test goes on, with the
            // failure recorded.
            ASSERT_TRUE( kit::writeFile( folder + "/maps/" + fileName, kit::mp2Header( header ) ) );
        }

        static std::vector<std::string> names( const Maps::MapsFileInfoList & list )
        {
            std::vector<std::string> result;
            for ( const Maps::FileInfo & info : list ) {
                result.push_back( info.name );
            }
            return result;
        }

        kit::IsolatedRoots roots;

    private:
        bool _expansion;
        int _players;
    };
} // namespace

TEST_F( MapListRoots, TheLaterRootWinsAndTheListIsSortedByName )
{
    Settings::Get().EnableBrannockSupport( false );
    putMap( roots.first(), "x.mp2", "Early copy" );
    putMap( roots.last(), "x.mp2", "Late copy" );
    putMap( roots.first(), "b.MP2", "apple" );
    putMap( roots.last(), "a.mp2", "Banana" );
    putMap( roots.first(), "c.mx2", "Expansion" );
    // Two files that must stay out of the list: one has the right extension but no valid header,
    // the other a valid signature but the wrong extension.
    kit::writeFile( roots.first() + "/maps/broken.mp2", { 1, 2, 3 } );
    kit::writeFile( roots.first() + "/maps/notes.txt", { 0x5C, 0, 0, 0 } );

    const Maps::MapsFileInfoList list = Maps::PrepareMapsFileInfoList( false );
    // By plain byte values Banana would come first, as capitals precede small letters.
    EXPECT_EQ( names( list ), ( std::vector<std::string>{ "apple", "Banana", "Late copy" } ) );
    ASSERT_EQ( list.size(), 3u );
    EXPECT_EQ( list[2].file, roots.last() + "/maps/x.mp2" );

    // The expansion's maps join when it is there; the same base name with another extension is another map.
    Settings::Get().EnableBrannockSupport( true );
    // Both x maps now carry the same name, so the list must keep two equal entries and not merge
    // them.
    putMap( roots.last(), "x.MX2", "Late copy" );
    const Maps::MapsFileInfoList withExpansion = Maps::PrepareMapsFileInfoList( false );
    EXPECT_EQ( names( withExpansion ), ( std::vector<std::string>{ "apple", "Banana", "Expansion", "Late copy", "Late copy" } ) );
    EXPECT_EQ( withExpansion[1].version, 0 );
    EXPECT_EQ( withExpansion[2].version, 1 );
}

TEST_F( MapListRoots, SingleAndMultiPlayerListsKeepTheMapsThatSuit )
{
    putMap( roots.first(), "one.mp2", "One human" );
    putMap( roots.first(), "two.mp2", "Two humans", Color::BLUE | Color::RED );
    putMap( roots.first(), "three.mp2", "Three humans", Color::BLUE | Color::RED | Color::GREEN );

    EXPECT_EQ( names( Maps::PrepareMapsFileInfoList( false ) ), ( std::vector<std::string>{ "One human" } ) );

    // All human colours of these maps are human-only, so each multiplayer map fits one count
    // exactly. The map for one human is missing even at a count of 1, since it is no multiplayer
    // map.
    const std::pair<int, std::vector<std::string>> cases[] = { { 1, {} }, { 2, { "Two humans" } }, { 3, { "Three humans" } }, { 4, {} } };
    for ( const auto & c : cases ) {
        Settings::Get().SetPreferablyCountPlayers( c.first );
        EXPECT_EQ( names( Maps::PrepareMapsFileInfoList( true ) ), c.second ) << c.first;
    }
}

TEST_F( MapListRoots, NoMapsFolderGivesAnEmptyList )
{
    // The roots have no maps folder until putMap makes one, and a missing folder must count as no
    // maps.
    EXPECT_TRUE( Maps::PrepareMapsFileInfoList( false ).empty() );
    EXPECT_TRUE( Maps::PrepareMapsFileInfoList( true ).empty() );
}
