// A new game of computer players only, started from map file bytes the way the scenario
// screen starts one: the players from the map's header, every colour played by the
// computer, the thread's generator seeded before the map loads. Battles resolve from
// their own seed and no hero walk is ever drawn, so a run follows from its seeds alone.
// Everything the game changes in the settings is put back afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "color.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_world.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

namespace kit {
    class ComputerGame : public ::testing::Test
    {
    protected:
        ComputerGame()
            : _savedInfo( Settings::Get().CurrentFileInfo() )
            , _savedAISpeed( Settings::Get().AIMoveSpeed() )
            , _savedDeterministic( Settings::Get().ExtBattleDeterministicResult() )
        {
            Settings & conf = Settings::Get();
            conf.SetAIMoveSpeed( 0 );
            conf.ExtSetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
        }

        ~ComputerGame() override
        {
            world.Reset();
            AI::Get().Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
            conf.SetAIMoveSpeed( _savedAISpeed );
            if ( !_savedDeterministic ) {
                conf.ExtResetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
            }
            Interface::Basic::Get().clearRequests();
        }

        ComputerGame( const ComputerGame & ) = delete;
        ComputerGame & operator=( const ComputerGame & ) = delete;

        // The shared opponent's personality is drawn once per process: a run sets its own.
        static void setPersonality( const int personality )
        {
            StreamBuf stream;
            stream << personality;
            AI::operator>>( stream, AI::Get() );
        }

        // Players for the map `header` (the bytes of a sound map whose header the game's
        // map list would show), every one a computer but those of `humanColors`; then `bytes` load as the new game.
        static bool startGame( const std::vector<uint8_t> & header, const std::vector<uint8_t> & bytes, const uint32_t seed,
                               const int humanColors = 0 )
        {
            Maps::FileInfo info;
            if ( !info.ReadMP2( "computer.mp2", header ) ) {
                ADD_FAILURE() << "the map header does not read";
                return false;
            }
            Rand::CurrentThreadRandomDevice().seed( seed );
            kit::resetKingdomsKeptByANewMap();
            AI::Get().Reset();
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( info );
            conf.GetPlayers().Init( info );
            for ( const int color : Colors( info.kingdomColors ) ) {
                Players::SetPlayerControl( color, ( color & humanColors ) != 0 ? CONTROL_HUMAN : CONTROL_AI );
            }
            conf.GetPlayers().SetStartGame();
            return world.LoadMapMP2( bytes.data(), bytes.size() );
        }

        static bool startGame( const std::vector<uint8_t> & bytes, const uint32_t seed, const int humanColors = 0 )
        {
            return startGame( bytes, bytes, seed, humanColors );
        }

        // The invariants after a kingdom's turn; what the screen was asked is dropped, as
        // nobody looks at it.
        static void checkAfterTurn( const Kingdom & kingdom, const std::string & where )
        {
            const std::vector<std::string> errors = kit::checkWorldInvariants();
            EXPECT_EQ( errors, std::vector<std::string>() ) << where << ", day " << world.CountDay() << ", after the turn of colour "
                                                            << kingdom.GetColor();
            Interface::Basic::Get().clearRequests();
        }

    private:
        Maps::FileInfo _savedInfo;
        int _savedAISpeed;
        bool _savedDeterministic;
    };
} // namespace kit
