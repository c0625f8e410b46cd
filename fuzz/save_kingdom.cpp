// The seven kingdom slots of a saved game on any bytes, read big-endian on a small world
// with one blue town and the pool's heroes 0 to 2 blue and 3 red: the first byte picks
// the load version (9700, 9800, 9801 or the current one), the rest is the slot record
// with its hire slots and puzzles. A read that did not fail leaves kingdoms that pass
// the world's invariants, and writing them and reading them back gives the same bytes.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "castle.h"
#include "color.h"
#include "fuzz_target.h"
#include "game.h"
#include "kingdom.h"
#include "kit_kingdom_records.h"
#include "kit_world.h"
#include "mp2.h"
#include "race.h"
#include "serialize.h"
#include "world.h"

namespace fuzz_save_kingdom {
    namespace {
        constexpr std::array<uint16_t, 4> savedKingdomVersions{ 9700, 9800, 9801, Game::SAVE_FORMAT_VERSION };
        constexpr int32_t savedKingdomTownIndex = 26;

        void checkSavedKingdoms( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        void makeKingdomWorld()
        {
            kit::WorldBuilder( 8, 8 ).object( savedKingdomTownIndex, MP2::OBJ_CASTLE ).build();
            world.GetAllCastles().AddCastle(
                std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Oakrest", norvane::Point( 2, 3 ), BUILD_CASTLE ) );
            // Owned heroes stand on the second row, each on a tile that names it.
            for ( int id = 0; id < 4; ++id ) {
                Heroes * hero = world.GetHeroes( id );
                hero->SetColor( id < 3 ? Color::BLUE : Color::RED );
                hero->SetCenter( { id, 1 } );
                world.GetTiles( hero->GetIndex() ).SetHeroes( hero );
            }
        }

        std::vector<uint8_t> savedKingdomBytes()
        {
            StreamBuf stream;
            stream.setbigendian( true );
            stream << world.GetKingdoms();
            return stream.getRaw();
        }

        std::vector<uint8_t> savedKingdomSeed( const uint8_t versionChoice, const std::vector<kit::KingdomRecord> & slots )
        {
            std::vector<uint8_t> seed{ versionChoice };
            const std::vector<uint8_t> record = kit::kingdomsRecord( 7, slots, savedKingdomVersions[versionChoice] );
            seed.insert( seed.end(), record.begin(), record.end() );
            return seed;
        }
    } // namespace

    FuzzSeeds seeds()
    {
        std::vector<kit::KingdomRecord> slots( 7 );
        slots[0].color = Color::BLUE;
        slots[0].funds = { 20, 5, 20, 5, 5, 5, 7500 };
        slots[0].castles = { savedKingdomTownIndex, -1 };
        // A listed hero, an empty entry and the first hero of the pool.
        const int listedHero = 2;
        slots[0].heroes = { listedHero, 72, 0 };
        slots[0].recruit1 = { 4, 0 };
        slots[0].recruit2 = { 5, 13 };
        slots[0].oldHireHero = 7;
        slots[0].oldHireDay = 12;
        slots[0].visits = { { 40, MP2::OBJ_OBELISK }, { 12, MP2::OBJ_WINDMILL } };
        slots[0].puzzle.opened = std::string( 42, '0' ) + "111111";
        slots[0].lastBattleWinner = 2;
        slots[2].color = Color::RED;
        slots[2].heroes = { 3 };

        FuzzSeeds seeds;
        for ( uint8_t choice = 0; choice < savedKingdomVersions.size(); ++choice ) {
            seeds.push_back( savedKingdomSeed( choice, slots ) );
        }
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size < 1 ) {
            return 0;
        }
        makeKingdomWorld();

        const uint16_t version = savedKingdomVersions[data[0] % savedKingdomVersions.size()];
        Game::SetLoadVersion( version );
        StreamBuf stream( data + 1, size - 1 );
        stream.setbigendian( true );
        stream >> world.GetKingdoms();
        Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
        if ( stream.fail() ) {
            return 0;
        }

        // The towns' colours live in the towns' own records, which this target does not read:
        // a kingdom record may leave out a town that still carries the kingdom's colour.
        const std::vector<std::string> owners = kit::checkTownOwnerInvariants();
        for ( const std::string & error : kit::checkWorldInvariants() ) {
            if ( std::find( owners.begin(), owners.end(), error ) != owners.end() ) {
                continue;
            }
            std::fprintf( stderr, "%s\n", error.c_str() );
            std::abort();
        }
        for ( const Kingdom & kingdom : world.GetKingdoms() ) {
            // Queries over what was read stay inside their tables.
            kingdom.GetCurrentRecruits().GetHero1();
            kingdom.GetCurrentRecruits().GetHero2();
            kingdom.GetLastBattleWinHero();
            kingdom.GetCountCastle();
            kingdom.GetBestHero();
            for ( size_t piece = 0; piece < 50; ++piece ) {
                kingdom.PuzzleMaps().test( piece );
            }
        }

        // What was read writes back, and that reads back to the same bytes.
        const std::vector<uint8_t> written = savedKingdomBytes();
        StreamBuf again( written );
        again.setbigendian( true );
        again >> world.GetKingdoms();
        checkSavedKingdoms( !again.fail() );
        checkSavedKingdoms( again.sizeg() == 0 );
        checkSavedKingdoms( savedKingdomBytes() == written );
        return 0;
    }
} // namespace fuzz_save_kingdom
