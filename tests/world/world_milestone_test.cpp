#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "game.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_block.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_mp2_frontier.h"
#include "kit_world.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "tools.h"
#include "week.h"
#include "world.h"
#include "zzlib.h"

namespace {
    // The generator's seed before the map loads: the map's seed, and with it every week's
    // and month's type, follows from it. Chosen so that the 120 days hold months of a
    // creature (days 29 and 113) and a month of plague (day 85, after the saved day).
    constexpr uint32_t frontierRunSeed = 38;
    // The seed every replay from the saved day starts from.
    constexpr uint32_t frontierReplaySeed = 20261214;
    constexpr uint32_t frontierSaveDay = 60;
    constexpr uint32_t frontierLastDay = 120;
    // The world record on the last day of a replay.
    constexpr uint32_t frontierFinalDigest = 3403348937;

    enum class FrontierLoad
    {
        blockRefused,
        recordRefused,
        loaded
    };

    FrontierLoad frontierLoadFile( const std::string & path )
    {
        ZStreamFile block;
        block.setbigendian( true );
        if ( !block.read( path ) ) {
            return FrontierLoad::blockRefused;
        }
        block >> world;
        return block.fail() ? FrontierLoad::recordRefused : FrontierLoad::loaded;
    }

    bool frontierSaveFile( const std::string & path )
    {
        ZStreamFile block;
        block.setbigendian( true );
        block << world;
        return block.write( path );
    }

    // The creatures of a kind that stand on the map.
    size_t frontierMonsterTiles( const int monster )
    {
        size_t count = 0;
        for ( int32_t index = 0; index < world.getSize(); ++index ) {
            const Maps::Tiles & tile = world.GetTiles( index );
            if ( tile.GetObject() == MP2::OBJ_MONSTER && tile.QuantityMonster().GetID() == monster ) {
                ++count;
            }
        }
        return count;
    }

    std::vector<std::array<uint32_t, 6>> frontierTownPopulations()
    {
        std::vector<std::array<uint32_t, 6>> populations;
        for ( const auto & castle : world.GetAllCastles() ) {
            populations.push_back( castle->GetDwellingPopulations() );
        }
        return populations;
    }

    // The months that began after the first, with what they did on their first day.
    struct FrontierMonth
    {
        int32_t type;
        // A plague halved every town's every population, of which some were not 0.
        bool halved;
        // A month of a creature put that many more of its kind on the map.
        size_t creaturesPlaced;
    };

    struct FrontierMonths
    {
        std::vector<FrontierMonth> months;

        const FrontierMonth * find( const int32_t type ) const
        {
            for ( const FrontierMonth & month : months ) {
                if ( month.type == type ) {
                    return &month;
                }
            }
            return nullptr;
        }
    };

    // The data set with the map in its "maps" folder, the scenario list that finds it, and
    // four computer players on it; everything is put back afterwards.
    class FrontierRun : public ::testing::Test
    {
    protected:
        FrontierRun() : _savedInfo( Settings::Get().CurrentFileInfo() ) {}

        ~FrontierRun() override
        {
            world.Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
            Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
        }

        FrontierRun( const FrontierRun & ) = delete;
        FrontierRun & operator=( const FrontierRun & ) = delete;

        // Lists the data set's maps and loads the frontier map as a new game of computers.
        void startFrontier()
        {
            ASSERT_TRUE( kit::makeDataset( _roots.first() ) );
            ASSERT_TRUE( kit::writeFile( _roots.first() + "/maps/" + kit::frontierMapName, kit::mp2FrontierMap().bytes() ) );

            const Maps::MapsFileInfoList list = Maps::PrepareMapsFileInfoList( false );
            const Maps::FileInfo * found = nullptr;
            for ( const Maps::FileInfo & info : list ) {
                if ( info.name == kit::frontierMapTitle ) {
                    found = &info;
                }
            }
            ASSERT_NE( found, nullptr );
            EXPECT_EQ( found->kingdomColors, Color::BLUE | Color::GREEN | Color::RED | Color::YELLOW );
            EXPECT_EQ( found->colorsAvailableForHumans, Color::BLUE );
            EXPECT_EQ( found->colorsAvailableForComp, Color::GREEN | Color::RED | Color::YELLOW );

            // The game is set up twice: whatever draws random numbers only on its first use has
            // done so before the seed is set, so the run is the same first in a process or later.
            for ( int pass = 0; pass < 2; ++pass ) {
                newFrontierGame( *found );
            }
        }

        static void newFrontierGame( const Maps::FileInfo & info )
        {
            Rand::CurrentThreadRandomDevice().seed( frontierRunSeed );
            // A kingdom's puzzle is shuffled once, when the program starts, and a new map keeps
            // it, the last battle winner and the treasury of a slot without a player: this run
            // starts from its own, drawn from the seed.
            kit::resetKingdomsKeptByANewMap();
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( info );
            conf.GetPlayers().Init( info );
            for ( const int color : { Color::BLUE, Color::GREEN, Color::RED, Color::YELLOW } ) {
                Players::SetPlayerControl( color, CONTROL_AI );
            }
            conf.GetPlayers().SetStartGame();
            ASSERT_TRUE( world.LoadMapMP2( info.file ) );
        }

        // The world record read back into the world writes the same bytes.
        static void readBackTheSame()
        {
            const std::vector<uint8_t> record = kit::worldRecordBytes();
            StreamBuf stream( record );
            stream.setbigendian( true );
            stream >> world;
            ASSERT_FALSE( stream.fail() );
            ASSERT_EQ( kit::worldRecordBytes(), record );
        }

        // New days until the day; the invariants are checked every day, and the type of
        // each month that begins is noted. With `reloadEveryDay` the world is also saved and
        // read back every evening, which must change nothing that follows.
        static void advanceTo( const uint32_t lastDay, FrontierMonths & months, const bool reloadEveryDay = false )
        {
            while ( world.CountDay() < lastDay ) {
                const std::vector<std::array<uint32_t, 6>> before = frontierTownPopulations();
                std::vector<size_t> monstersBefore( Monster::WATER_ELEMENTAL + 1 );
                for ( int monster = 1; monster <= Monster::WATER_ELEMENTAL; ++monster ) {
                    monstersBefore[static_cast<size_t>( monster )] = frontierMonsterTiles( monster );
                }
                world.NewDay();
                if ( world.BeginMonth() && world.CountDay() > 1 ) {
                    const Week & week = world.GetWeekType();
                    FrontierMonth month{ week.GetType(), false, 0 };
                    bool halved = true;
                    const std::vector<std::array<uint32_t, 6>> after = frontierTownPopulations();
                    for ( size_t town = 0; town < after.size(); ++town ) {
                        for ( size_t level = 0; level < 6; ++level ) {
                            halved = halved && after[town][level] == before[town][level] / 2;
                            month.halved = month.halved || before[town][level] > 1;
                        }
                    }
                    month.halved = month.halved && halved;
                    if ( week.GetType() == Week::MONSTERS ) {
                        month.creaturesPlaced =
                            frontierMonsterTiles( week.GetMonster() ) - monstersBefore[static_cast<size_t>( week.GetMonster() )];
                    }
                    months.months.push_back( month );
                }
                const std::vector<std::string> errors = kit::checkWorldInvariants();
                ASSERT_EQ( errors, std::vector<std::string>() ) << "on day " << world.CountDay();
                if ( reloadEveryDay ) {
                    readBackTheSame();
                    ASSERT_FALSE( HasFatalFailure() ) << "on day " << world.CountDay();
                }
            }
        }

        kit::IsolatedRoots _roots;

    private:
        Maps::FileInfo _savedInfo;
    };
} // namespace

TEST_F( FrontierRun, TheMapLoadsWithEverythingItHolds )
{
    startFrontier();
    ASSERT_FALSE( HasFatalFailure() );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
    EXPECT_EQ( world.w(), kit::frontierSide );

    // Six towns, the four kingdoms' of the colour their record gives, none of race 0.
    EXPECT_EQ( world.GetAllCastles().size(), 6u );
    for ( const auto & castle : world.GetAllCastles() ) {
        SCOPED_TRACE( castle->GetName() );
        EXPECT_NE( castle->GetRace(), 0 );
        EXPECT_NE( castle->GetRace(), Race::RANDOM );
    }
    const struct
    {
        int32_t x;
        int32_t y;
        int color;
    } owners[] = { { 5, 5, Color::BLUE }, { 28, 5, Color::GREEN }, { 5, 26, Color::RED }, { 28, 26, Color::YELLOW }, { 17, 4, 0 },
                   { 17, 27, 0 } };
    for ( const auto & owner : owners ) {
        const Castle * castle = world.getCastleEntrance( { owner.x, owner.y } );
        ASSERT_NE( castle, nullptr ) << owner.x << ", " << owner.y;
        EXPECT_EQ( castle->GetColor(), owner.color ) << castle->GetName();
    }
    EXPECT_EQ( world.getCastleEntrance( { 5, 26 } )->GetRace(), Race::WARLOCK );

    // The three map heroes stand on their tiles in their kingdoms; the jailed one belongs to nobody.
    const struct
    {
        int32_t x;
        int32_t y;
        int color;
    } heroes[] = { { 8, 8, Color::BLUE }, { 8, 23, Color::RED }, { 25, 8, Color::GREEN } };
    for ( const auto & place : heroes ) {
        const Heroes * hero = world.GetTiles( kit::frontierIndex( place.x, place.y ) ).GetHeroes();
        ASSERT_NE( hero, nullptr ) << place.x << ", " << place.y;
        EXPECT_EQ( hero->GetColor(), place.color );
    }
    EXPECT_EQ( world.GetTiles( kit::frontierIndex( 8, 8 ) ).GetHeroes()->GetName(), "Aldric" );
    EXPECT_EQ( world.GetTiles( kit::frontierIndex( 8, 23 ) ).GetHeroes()->GetRace(), Race::WARLOCK );

    // The jailed hero waits in the jail, in no kingdom.
    const Heroes * prisoner = world.GetHeroes( Maps::GetPoint( kit::frontierJail ) );
    ASSERT_NE( prisoner, nullptr );
    EXPECT_TRUE( prisoner->Modes( Heroes::IN_JAIL ) );
    EXPECT_EQ( prisoner->GetColor(), 0 );

    // Monsters: the fixed count kept, the others counted by the new map.
    EXPECT_EQ( world.GetTiles( kit::frontierIndex( 12, 9 ) ).MonsterCount(), 40u );
    for ( int32_t x = 12; x < 17; ++x ) {
        const Maps::Tiles & tile = world.GetTiles( kit::frontierIndex( x, 11 ) );
        EXPECT_EQ( tile.GetObject(), MP2::OBJ_MONSTER ) << x;
        EXPECT_GT( tile.MonsterCount(), 0u ) << x;
    }

    // Teleports lead to each other; the abandoned mine is guarded by ghosts.
    EXPECT_EQ( world.GetTeleportEndPoints( kit::frontierLithsA ), MapsIndexes{ kit::frontierLithsB } );
    EXPECT_EQ( world.GetWhirlpoolEndPoints( kit::frontierWhirlpoolA ), MapsIndexes{ kit::frontierWhirlpoolB } );
    EXPECT_EQ( world.GetCapturedObject( kit::frontierAbandonedMine ).GetTroop().GetID(), Monster::GHOST );

    // Every dwelling has creatures waiting from the first day.
    for ( int32_t dwelling = 0; dwelling < kit::frontierDwellingCount; ++dwelling ) {
        const Maps::Tiles & tile = world.GetTiles( kit::frontierDwellingIndex( dwelling ) );
        EXPECT_TRUE( MP2::isWeekLife( tile.GetObject() ) ) << dwelling;
        EXPECT_GT( tile.MonsterCount(), 0u ) << dwelling;
    }
    EXPECT_EQ( world.CountObeliskOnMaps(), 2u );
    // The event, the sphinx, two signs and the bottle.
    EXPECT_EQ( world.GetMapObjects().size(), 5u );

    // The map's two dated events and rumours, and the new game's own rumours after them.
    EXPECT_EQ( world.GetEventsDate().size(), 2u );
    ASSERT_GE( world.GetRumorsList().size(), 2u );
    EXPECT_EQ( world.GetRumorsList()[0], "The ruins hold a dragon's hoard." );

    // The new game, saved before its first day, reads back whole.
    readBackTheSame();
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
}

TEST_F( FrontierRun, AHundredAndTwentyDaysReplayTheSameFromTheWorldSavedOnDaySixty )
{
    startFrontier();
    ASSERT_FALSE( HasFatalFailure() );
    // Up to the saved day, the world is saved and read back every evening: a world saved on
    // any day reads back to the same bytes.
    FrontierMonths months;
    advanceTo( frontierSaveDay, months, true );
    ASSERT_FALSE( HasFatalFailure() );

    // Saved and read back, the world writes the same bytes, and the file is the same again.
    const std::vector<uint8_t> played = kit::worldRecordBytes();
    const std::string path = _roots.work() + "/day60.sav";
    const std::string again = _roots.work() + "/day60again.sav";
    ASSERT_TRUE( frontierSaveFile( path ) );
    ASSERT_EQ( frontierLoadFile( path ), FrontierLoad::loaded );
    EXPECT_EQ( kit::worldRecordBytes(), played );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
    ASSERT_TRUE( frontierSaveFile( again ) );
    EXPECT_EQ( kit::readFile( again ), kit::readFile( path ) );

    // The third replay is saved and read back every day on the way.
    std::vector<uint32_t> digests;
    for ( int replay = 0; replay < 3; ++replay ) {
        SCOPED_TRACE( replay );
        ASSERT_EQ( frontierLoadFile( path ), FrontierLoad::loaded );
        Rand::CurrentThreadRandomDevice().seed( frontierReplaySeed );
        FrontierMonths later;
        advanceTo( frontierLastDay, later, replay == 2 );
        ASSERT_FALSE( HasFatalFailure() );
        if ( replay == 0 ) {
            months.months.insert( months.months.end(), later.months.begin(), later.months.end() );
        }
        const std::vector<uint8_t> bytes = kit::worldRecordBytes();
        digests.push_back( norvane::calculateCRC32( bytes.data(), bytes.size() ) );
    }
    EXPECT_EQ( digests[0], digests[1] );
    EXPECT_EQ( digests[0], digests[2] );
    EXPECT_EQ( digests[0], frontierFinalDigest );

    // On the last day: the one-shot dated event is gone and the repeating one stays; monsters
    // of a fixed count kept it through every week; every kingdom lived off its town.
    EXPECT_EQ( world.GetEventsDate().size(), 1u );
    EXPECT_EQ( world.GetTiles( kit::frontierIndex( 12, 9 ) ).MonsterCount(), 40u );
    EXPECT_EQ( world.GetTiles( kit::frontierIndex( 14, 9 ) ).MonsterCount(), 3u );
    for ( const int color : { Color::BLUE, Color::GREEN, Color::RED, Color::YELLOW } ) {
        const Kingdom & kingdom = world.GetKingdom( color );
        EXPECT_FALSE( kingdom.isLoss() ) << color;
        EXPECT_EQ( kingdom.GetCastles().size(), 1u ) << color;
        EXPECT_GT( kingdom.GetFunds().gold, 20000 ) << color;
    }

    // Months begin on days 29, 57, 85 and 113.
    ASSERT_EQ( months.months.size(), 4u );
    const FrontierMonth * plague = months.find( Week::PLAGUE );
    ASSERT_NE( plague, nullptr );
    EXPECT_TRUE( plague->halved );
    const FrontierMonth * creature = months.find( Week::MONSTERS );
    ASSERT_NE( creature, nullptr );
    EXPECT_GT( creature->creaturesPlaced, 0u );
}

TEST_F( FrontierRun, DamagedCopiesOfASavedDayAreRefusedAndTheGameStaysInPlay )
{
    startFrontier();
    ASSERT_FALSE( HasFatalFailure() );
    FrontierMonths months;
    advanceTo( 30, months );
    ASSERT_FALSE( HasFatalFailure() );

    const std::vector<uint8_t> record = kit::worldRecordBytes();
    const std::vector<uint8_t> block = kit::blockBytes( record );
    // Each damaged file, and whether it must be refused: a file or a record cut short always
    // is; a flipped byte may land in a field no check can doubt (a troop count, a name).
    std::vector<std::pair<std::vector<uint8_t>, bool>> corpus;
    for ( const size_t cut : { size_t( 5 ), size_t( 12 ), size_t( 40 ), block.size() / 3, block.size() / 2, block.size() - 1 } ) {
        corpus.emplace_back( std::vector<uint8_t>( block.begin(), block.begin() + static_cast<std::ptrdiff_t>( cut ) ), true );
    }
    for ( size_t position = 0; position < block.size(); position += block.size() / 23 + 1 ) {
        std::vector<uint8_t> flipped = block;
        flipped[position] ^= 0x44;
        corpus.emplace_back( flipped, false );
    }
    for ( size_t length = 1; length < record.size(); length += record.size() / 29 + 1 ) {
        corpus.emplace_back(
            kit::blockBytes( std::vector<uint8_t>( record.begin(), record.begin() + static_cast<std::ptrdiff_t>( length ) ) ), true );
    }
    for ( size_t position = 0; position < record.size(); position += record.size() / 41 + 1 ) {
        std::vector<uint8_t> flipped = record;
        flipped[position] ^= 0x81;
        corpus.emplace_back( kit::blockBytes( flipped ), false );
    }

    const std::string path = _roots.work() + "/damaged.sav";
    for ( size_t i = 0; i < corpus.size(); ++i ) {
        SCOPED_TRACE( i );
        ASSERT_TRUE( kit::writeFile( path, corpus[i].first ) );
        // Refused or not, a read leaves the generator as it was.
        const Rand::Generator generator = Rand::CurrentThreadRandomDevice();
        const FrontierLoad outcome = frontierLoadFile( path );
        EXPECT_TRUE( generator == Rand::CurrentThreadRandomDevice() );
        if ( outcome == FrontierLoad::loaded ) {
            EXPECT_FALSE( corpus[i].second );
            EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
            ASSERT_TRUE( kit::writeFile( path, block ) );
            ASSERT_EQ( frontierLoadFile( path ), FrontierLoad::loaded );
        }
        else {
            EXPECT_EQ( kit::worldRecordBytes(), record );
            EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
        }
    }

    // A game refused over an empty world leaves it empty.
    world.Reset();
    ASSERT_TRUE( kit::writeFile( path, kit::blockBytes( std::vector<uint8_t>( record.begin(), record.begin() + 100 ) ) ) );
    EXPECT_EQ( frontierLoadFile( path ), FrontierLoad::recordRefused );
    EXPECT_EQ( world.getSize(), 0 );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );

    // The sound file read over the empty world brings the game back, teleports working at once.
    ASSERT_TRUE( kit::writeFile( path, block ) );
    ASSERT_EQ( frontierLoadFile( path ), FrontierLoad::loaded );
    EXPECT_EQ( kit::worldRecordBytes(), record );
    EXPECT_EQ( world.GetTeleportEndPoints( kit::frontierLithsA ), MapsIndexes{ kit::frontierLithsB } );
    EXPECT_EQ( world.GetWhirlpoolEndPoints( kit::frontierWhirlpoolB ), MapsIndexes{ kit::frontierWhirlpoolA } );
    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
}

TEST_F( FrontierRun, OwnersWithoutAKingdomGiveNeutralTownsAndNoHeroes )
{
    // A map whose records name colours the game has no kingdom for, as a damaged header
    // gives: only Blue and Red play.
    Settings & conf = Settings::Get();
    conf.GetPlayers().Init( Color::BLUE | Color::RED );
    for ( const int color : { Color::BLUE, Color::RED } ) {
        Players::SetPlayerControl( color, CONTROL_AI );
        Players::SetPlayerInGame( color, true );
    }
    Maps::FileInfo info;
    info.width = kit::frontierSide;
    info.height = kit::frontierSide;
    conf.SetCurrentFileInfo( info );
    const std::vector<uint8_t> bytes = kit::mp2FrontierMap().bytes();
    ASSERT_TRUE( world.LoadMapMP2( bytes.data(), bytes.size() ) );

    EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
    // The Green and Yellow towns belong to nobody, and so do their captured entries.
    for ( const norvane::Point & entrance : { norvane::Point( 28, 5 ), norvane::Point( 28, 26 ) } ) {
        const Castle * castle = world.getCastleEntrance( entrance );
        ASSERT_NE( castle, nullptr );
        EXPECT_EQ( castle->GetColor(), Color::NONE ) << castle->GetName();
        EXPECT_EQ( world.ColorCapturedObject( castle->GetIndex() ), Color::NONE ) << castle->GetName();
    }
    EXPECT_EQ( world.getCastleEntrance( { 5, 26 } )->GetColor(), Color::RED );
    // The Green hero is not made; the Blue and Red ones are.
    EXPECT_EQ( world.GetTiles( kit::frontierIndex( 25, 8 ) ).GetHeroes(), nullptr );
    EXPECT_NE( world.GetTiles( kit::frontierIndex( 8, 8 ) ).GetHeroes(), nullptr );
    EXPECT_NE( world.GetTiles( kit::frontierIndex( 8, 23 ) ).GetHeroes(), nullptr );
}
