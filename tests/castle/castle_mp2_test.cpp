/*
 * Loads towns from map records and checks what they turn into. Each test fills a
 * kit::Mp2TownRecord, has it encoded to bytes and lets Castle::LoadFromMP2() read them, then looks
 * at the buildings, dwellings, garrison, captain, race and owner of the town. The result also
 * depends on global state, namely the map edition, the difficulty, the players and the terrain, so
 * the fixture sets these before each test and a test that needs others changes them before it
 * reads the town.
 */
#include "castle.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "color.h"
#include "kit_mp2.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "monster.h"
#include "players.h"
#include "race.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

namespace {
    // A dry 12 x 12 world (or one of open water), a blue Sorceress player and a base
    // edition map at normal difficulty; everything is put back afterwards.
    class TownRecordFixture : public ::testing::Test
    {
    protected:
        // The current file info and difficulty are saved first, because setEdition() and
        // SetGameDifficulty() overwrite them. The Sorceress race given to Blue is what the random
        // race test expects to find.
        TownRecordFixture()
        {
            Settings & conf = Settings::Get();
            _savedInfo = conf.CurrentFileInfo();
            _savedDifficulty = conf.GameDifficulty();
            conf.GetPlayers().Init( Color::BLUE );
            Players::SetPlayerControl( Color::BLUE, CONTROL_AI );
            Players::SetPlayerRace( Color::BLUE, Race::SORCERESS );
            setEdition( 0 );
            conf.SetGameDifficulty( 1 );
            kit::WorldBuilder( 12, 12 ).build();
        }

        ~TownRecordFixture() override
        {
            world.Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
            conf.SetGameDifficulty( _savedDifficulty );
        }

        // Replaces the whole file info, so nothing but the size and the edition is set: 0 is the
        // base game and 1 the expansion. It affects towns read after the call.
        static void setEdition( const int32_t edition )
        {
            Maps::FileInfo info;
            info.width = 12;
            info.height = 12;
            info.version = edition;
            Settings::Get().SetCurrentFileInfo( info );
        }

        // A town of the race at (5, 5) that has read the record.
        static std::unique_ptr<Castle> readTown( const kit::Mp2TownRecord & record, const int race = Race::KNIGHT )
        {
            auto town = std::make_unique<Castle>( 5, 5, race );
            const std::vector<uint8_t> bytes = kit::mp2TownRecord( record );
            StreamBuf stream( bytes );
            town->LoadFromMP2( stream );
            return town;
        }

        // The customBuildings flag makes the loader take the two bit masks as they are. Without it
        // the town gets default buildings that depend on the difficulty, so masks of zero still
        // differ from a plain record.
        static kit::Mp2TownRecord customBuildings( const uint16_t buildings, const uint16_t dwellings, const uint8_t race = 0 )
        {
            kit::Mp2TownRecord record;
            record.customBuildings = 1;
            record.buildings = buildings;
            record.dwellings = dwellings;
            record.race = race;
            return record;
        }

    private:
        Maps::FileInfo _savedInfo;
        int _savedDifficulty{ 0 };
    };
} // namespace

TEST_F( TownRecordFixture, RecordBitsMapOntoTheTownsBuildings )
{
    // Every building bit the record knows, the ignored ones (0, 5, 6, 14, 15) and the
    // captain; the Shipyard needs water and is checked elsewhere.
    const std::unique_ptr<Castle> town = readTown( customBuildings( 0xFFFF & ~( 1 << 3 ), 0x01F8, 0 ) );
    // The low twelve bits are compared as a whole, so an ignored record bit that turned into a
    // building there would fail the test too.
    EXPECT_EQ( town->GetBuildings() & 0xFFF,
               static_cast<uint32_t>( BUILD_THIEVESGUILD | BUILD_TAVERN | BUILD_WELL | BUILD_STATUE | BUILD_LEFTTURRET | BUILD_RIGHTTURRET |
                                      BUILD_MARKETPLACE | BUILD_WEL2 | BUILD_MOAT | BUILD_SPEC ) );
    for ( const uint32_t dwelling :
          { DWELLING_MONSTER1, DWELLING_MONSTER2, DWELLING_MONSTER3, DWELLING_MONSTER4, DWELLING_MONSTER5, DWELLING_MONSTER6 } ) {
        EXPECT_TRUE( town->isBuild( dwelling ) ) << dwelling;
    }
    EXPECT_FALSE( town->isBuild( DWELLING_UPGRADE2 | DWELLING_UPGRADE3 | DWELLING_UPGRADE4 | DWELLING_UPGRADE5 | DWELLING_UPGRADE6 ) );
    EXPECT_TRUE( town->Modes( Castle::ALLOWBUILD ) );
}

TEST_F( TownRecordFixture, GuildLevelsAboveFiveBuildAllFive )
{
    struct Case
    {
        uint8_t level;
        uint32_t expected;
    };
    // Levels are cumulative: 3 builds the first three guilds, not just the third. The byte can
    // hold more than five, and 9 has to end up the same as 5.
    const Case cases[] = { { 0, 0 },
                           { 1, BUILD_MAGEGUILD1 },
                           { 3, BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 | BUILD_MAGEGUILD3 },
                           { 5, BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 | BUILD_MAGEGUILD3 | BUILD_MAGEGUILD4 | BUILD_MAGEGUILD5 },
                           { 9, BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 | BUILD_MAGEGUILD3 | BUILD_MAGEGUILD4 | BUILD_MAGEGUILD5 } };
    for ( const Case & c : cases ) {
        kit::Mp2TownRecord record = customBuildings( 0, 0 );
        record.guildLevel = c.level;
        const std::unique_ptr<Castle> town = readTown( record );
        // Masks out the other buildings of the town, so that just the five guild bits are
        // compared.
        constexpr uint32_t guild = BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 | BUILD_MAGEGUILD3 | BUILD_MAGEGUILD4 | BUILD_MAGEGUILD5;
        // The cast to int makes a failure print the level as a number, as a uint8_t would be
        // printed as a character.
        EXPECT_EQ( town->GetBuildings() & guild, c.expected ) << int{ c.level };
        EXPECT_EQ( town->GetLevelMageGuild(), c.level > 5 ? 5 : c.level );
    }
}

TEST_F( TownRecordFixture, UpgradesTheRaceLacksAreRemovedAfterThePopulationIsSet )
{
    struct Case
    {
        uint8_t raceByte;
        int race;
        uint32_t removed;
    };
    // The record's race byte counts from 0 to 5, while the Race constants are separate values, so
    // each row names both. The last column holds the upgrades that the race does not have.
    const Case cases[] = { { 0, Race::KNIGHT, 0 },
                           { 1, Race::BARBARIAN, DWELLING_UPGRADE3 | DWELLING_UPGRADE6 },
                           { 2, Race::SORCERESS, DWELLING_UPGRADE5 | DWELLING_UPGRADE6 },
                           { 3, Race::WARLOCK, DWELLING_UPGRADE2 | DWELLING_UPGRADE3 | DWELLING_UPGRADE5 },
                           { 4, Race::WIZARD, DWELLING_UPGRADE2 | DWELLING_UPGRADE4 },
                           { 5, Race::NECROMANCER, DWELLING_UPGRADE6 } };
    constexpr uint32_t allUpgrades = DWELLING_UPGRADE2 | DWELLING_UPGRADE3 | DWELLING_UPGRADE4 | DWELLING_UPGRADE5 | DWELLING_UPGRADE6;
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.race );
        // Bits 9 to 13: every dwelling from 2 up with its upgrade.
        const std::unique_ptr<Castle> town = readTown( customBuildings( 0, 0x3E00, c.raceByte ) );
        EXPECT_EQ( town->GetRace(), c.race );
        // For the Warlock, for example, upgrades 2, 3 and 5 go and 4 and 6 stay.
        EXPECT_EQ( town->GetBuildings() & allUpgrades, allUpgrades & ~c.removed );
        // The mask 0x3E00 leaves bit 4 clear, so the second dwelling comes from its upgrade bit
        // alone and must outlast the removal of that upgrade.
        EXPECT_TRUE( town->isBuild( DWELLING_MONSTER2 ) );
        // The slot keeps the growth of the upgrade the record built, removed or not.
        EXPECT_EQ( town->GetDwellingPopulations()[1], Monster( c.race, DWELLING_UPGRADE2 ).GetGrown() );
        EXPECT_EQ( town->GetDwellingPopulations()[5], Monster( c.race, DWELLING_UPGRADE6 ).GetGrown() );
        // Neither the first dwelling's bit 3 nor an upgrade bit of its own is in the mask, so its
        // slot stays at zero.
        EXPECT_EQ( town->GetDwellingPopulations()[0], 0u );
    }
}

TEST_F( TownRecordFixture, DefaultBuildingsDependOnTheDifficulty )
{
    // At difficulty 4 no second dwelling is ever drawn.
    Settings::Get().SetGameDifficulty( 4 );
    kit::Mp2TownRecord knight;
    knight.race = 0;
    // Building is partly random, so the town is read twenty times to show that the second dwelling
    // stays away.
    for ( int i = 0; i < 20; ++i ) {
        const std::unique_ptr<Castle> town = readTown( knight );
        EXPECT_TRUE( town->isBuild( DWELLING_MONSTER1 ) );
        EXPECT_FALSE( town->isBuild( DWELLING_MONSTER2 ) );
        EXPECT_EQ( town->GetDwellingPopulations()[0], Monster( Race::KNIGHT, DWELLING_MONSTER1 ).GetGrown() );
        EXPECT_EQ( town->GetColor(), Color::NONE );
        EXPECT_FALSE( town->Modes( Castle::CUSTOMARMY ) );
        // Four random troops join the empty garrison of a neutral town.
        EXPECT_TRUE( town->GetGarrison().isValid() );
    }

    // At difficulty 0 three towns in four have it: among 200 both outcomes occur.
    Settings::Get().SetGameDifficulty( 0 );
    int withSecond = 0;
    for ( int i = 0; i < 200; ++i ) {
        withSecond += readTown( knight )->isBuild( DWELLING_MONSTER2 ) ? 1 : 0;
    }
    // With a chance of three in four, 200 equal results have odds of about 0.75 to the power of
    // 200, roughly 1 in 10^25, so these strict bounds do not fail by bad luck.
    EXPECT_GT( withSecond, 0 );
    EXPECT_LT( withSecond, 200 );
}

TEST_F( TownRecordFixture, ARandomRaceFollowsTheOwnersPlayer )
{
    kit::Mp2TownRecord blue;
    blue.owner = 0;
    // Race byte 6 asks for a random race. Owner byte 0 is Blue, so the town takes the Sorceress
    // race of the blue player instead of drawing one.
    blue.race = 6;
    const std::unique_ptr<Castle> blueTown = readTown( blue, Race::NONE );
    EXPECT_EQ( blueTown->GetColor(), Color::BLUE );
    EXPECT_EQ( blueTown->GetRace(), Race::SORCERESS );

    std::set<int> neutralRaces;
    for ( int i = 0; i < 60; ++i ) {
        kit::Mp2TownRecord neutral;
        neutral.race = 6;
        const int race = readTown( neutral, Race::NONE )->GetRace();
        // One of the low six bits must be set, so the town ended up with a real race and not with
        // Race::NONE.
        EXPECT_NE( race & 0x3F, 0 );
        neutralRaces.insert( race );
    }
    // More than one race among 60 neutral towns shows that the race is drawn for each town and not
    // fixed.
    EXPECT_GT( neutralRaces.size(), 1u );
}

TEST_F( TownRecordFixture, CastleAndCastleForbiddenBytes )
{
    struct Case
    {
        uint8_t castle;
        uint8_t forbidden;
        bool isCastle;
        bool allowCastle;
    };
    // The two bytes are independent of each other, and values other than 1 count as set: 2 makes a
    // castle and 7 forbids one.
    const Case cases[] = { { 0, 0, false, true }, { 0, 1, false, false }, { 1, 0, true, true }, { 2, 7, true, false } };
    for ( const Case & c : cases ) {
        kit::Mp2TownRecord record;
        record.castle = c.castle;
        record.castleForbidden = c.forbidden;
        const std::unique_ptr<Castle> town = readTown( record );
        EXPECT_EQ( town->isCastle(), c.isCastle );
        // A town has either the castle or the tent, never both and never neither.
        EXPECT_EQ( town->isBuild( BUILD_TENT ), !c.isCastle );
        EXPECT_EQ( town->Modes( Castle::ALLOWCASTLE ), c.allowCastle );
    }
}

TEST_F( TownRecordFixture, ANecromancerTavernBecomesAShrineOnTheExpansionOnly )
{
    for ( const int32_t edition : { 0, 1 } ) {
        setEdition( edition );
        // Bit 2 is the Tavern and race byte 5 the Necromancer. On the base edition the bit is
        // dropped and leaves neither building.
        const std::unique_ptr<Castle> town = readTown( customBuildings( 1 << 2, 0, 5 ) );
        EXPECT_FALSE( town->isBuild( BUILD_TAVERN ) );
        EXPECT_EQ( town->isBuild( BUILD_SHRINE ), edition == 1 );
    }
    // Any other race keeps its Tavern.
    EXPECT_TRUE( readTown( customBuildings( 1 << 2, 0, 4 ) )->isBuild( BUILD_TAVERN ) );
}

TEST_F( TownRecordFixture, AShipyardNeedsWaterBelowTheTown )
{
    EXPECT_FALSE( readTown( customBuildings( 1 << 3, 0 ) )->isBuild( BUILD_SHIPYARD ) );
    // A new map without the builder's dry land is open water, so the same record now passes the
    // water check.
    world.NewMaps( 12, 12 );
    EXPECT_TRUE( readTown( customBuildings( 1 << 3, 0 ) )->isBuild( BUILD_SHIPYARD ) );
}

TEST_F( TownRecordFixture, GarrisonCaptainAndName )
{
    kit::Mp2TownRecord record;
    record.owner = 0;
    record.customGarrison = 1;
    // Peasants (id 1), an empty byte, Archers (id 2).
    record.monsters = { 0, 255, 1, 255, 255 };
    record.counts = { 20, 5, 7, 0, 0 };
    record.captain = 1;
    record.name = "Thirteen char";
    const std::unique_ptr<Castle> town = readTown( record );

    EXPECT_TRUE( town->Modes( Castle::CUSTOMARMY ) );
    const Army & garrison = town->GetGarrison();
    // Owned: no random troops join.
    EXPECT_EQ( garrison.GetCount(), 2u );
    EXPECT_EQ( garrison.GetTroop( 0 )->GetCount(), 20u );
    EXPECT_EQ( garrison.GetTroop( 2 )->GetCount(), 7u );
    EXPECT_EQ( garrison.GetColor(), Color::BLUE );
    EXPECT_TRUE( town->isBuild( BUILD_CAPTAIN ) );
    EXPECT_TRUE( town->GetCaptain().isValid() );
    EXPECT_EQ( town->GetName(), "Thirteen char" );
}

TEST_F( TownRecordFixture, TheGuildChoosesItsSpellsAndTeachesTheCaptain )
{
    kit::Mp2TownRecord record = customBuildings( 0, 0, 2 );
    // Level 2 matches what a captain can learn, so the whole offer should reach it. While loading,
    // the spells have to be drawn before the captain is taught, or it would have nothing to learn
    // from.
    record.guildLevel = 2;
    record.captain = 1;
    const std::unique_ptr<Castle> town = readTown( record );

    const SpellStorage offered = town->GetMageGuild().GetSpells( 2, false );
    ASSERT_FALSE( offered.empty() );
    ASSERT_TRUE( town->GetCaptain().isValid() );
    for ( const Spell & spell : offered ) {
        EXPECT_TRUE( town->GetCaptain().HaveSpell( spell, true ) ) << spell.GetID();
    }
}

TEST_F( TownRecordFixture, ANeutralTownWithItsOwnGarrisonGetsNoRandomTroops )
{
    kit::Mp2TownRecord record;
    record.customGarrison = 1;
    record.monsters = { 0, 255, 255, 255, 255 };
    record.counts = { 3, 0, 0, 0, 0 };
    const std::unique_ptr<Castle> town = readTown( record );
    // A default neutral town is filled up with random troops. The customGarrison flag has to
    // prevent that, even though four of the five slots are empty.
    EXPECT_EQ( town->GetGarrison().GetCount(), 1u );
    EXPECT_EQ( town->GetGarrison().GetTroop( 0 )->GetCount(), 3u );
}

TEST_F( TownRecordFixture, TheRecordAddsToBuildingsAlreadyThere )
{
    // Built with a Statue before the record is read. The record names just bit 1, the Thieves'
    // Guild, so a loader that assigned the buildings instead of adding them would lose the Statue.
    Castle town( Race::WIZARD, Color::NONE, "", { 5, 5 }, BUILD_STATUE );
    const std::vector<uint8_t> bytes = kit::mp2TownRecord( customBuildings( 1 << 1, 0, 4 ) );
    StreamBuf stream( bytes );
    town.LoadFromMP2( stream );
    EXPECT_TRUE( town.isBuild( BUILD_STATUE ) );
    EXPECT_TRUE( town.isBuild( BUILD_THIEVESGUILD ) );
}

TEST_F( TownRecordFixture, TheDefaultRecordKeepsAKnownRaceAndDrawsOneForNone )
{
    for ( const int race : { Race::KNIGHT, Race::NECROMANCER } ) {
        const std::vector<uint8_t> bytes = Castle::defaultMP2Record( race );
        // The default record is fed to the same loader as one from a map, so its length has to
        // fit; ASSERT stops here before a short one is read.
        ASSERT_EQ( bytes.size(), 70u );
        Castle town( 5, 5, race );
        StreamBuf stream( bytes );
        town.LoadFromMP2( stream );
        EXPECT_EQ( town.GetRace(), race );
        EXPECT_EQ( town.GetColor(), Color::NONE );
    }
    const std::vector<uint8_t> bytes = Castle::defaultMP2Record( Race::NONE );
    // Here both the record and the town start without a race, so the loader itself has to draw
    // one.
    Castle town( 5, 5, Race::NONE );
    StreamBuf stream( bytes );
    town.LoadFromMP2( stream );
    EXPECT_NE( town.GetRace() & 0x3F, 0 );
}
