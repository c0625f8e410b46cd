// The stage of the object visit tests: a world with a Blue human and a Red computer
// kingdom, a Blue hero, the sheets every message box draws from, message boxes that
// echo their texts (text support) and close from the kit's event source, game dialogs
// answered from scripted queues, battles decided by a scripted list, and every fade and
// animation step due at once so that a visit never waits on the clock.
//
// A test builds its own tiles with kit::WorldBuilder (or uses `buildWorld`), places the
// hero next to the object and runs `Heroes::Action` or the handler itself inside
// `shown`, which returns what the boxes echoed.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "army.h"
#include "battle_loader.h"
#include "color.h"
#include "dialog_game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_mp2.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "players.h"
#include "rand.h"
#include "screen.h"
#include "settings.h"
#include "world.h"

namespace visit_test {
    // Whether the boxes echoed the text.
    inline bool echoHas( const std::string & echo, const std::string & text )
    {
        return echo.find( text ) != std::string::npos;
    }

    // The answers of the game dialogs, taken in order from their queues; an empty queue
    // answers with the dialog's cancel. Every call is recorded by the dialog's name.
    class ScriptedAnswerer : public Dialog::Answerer
    {
    public:
        struct Script
        {
            std::deque<int> armyJoinFree;
            std::deque<int> armyJoinWithCost;
            // The count recruited (the dialog's monster is kept).
            std::deque<uint32_t> recruitCounts;
            std::deque<bool> selectGoldOrExp;
            std::deque<int> arenaSkills;
            std::vector<std::string> calls;
            // Capturable objects: the guard an owner leaves ("SetGuardian" is recorded with
            // " read-only" when the object carries a guardian spell); an empty queue keeps the guard.
            std::deque<Troop> guardians;
        };

        explicit ScriptedAnswerer( std::shared_ptr<Script> script ) : _script( std::move( script ) ) {}

        int ArmyJoinFree( const Troop & /* troop */, Heroes & /* hero */ ) override
        {
            return next( "ArmyJoinFree", _script->armyJoinFree, 0 );
        }

        int ArmyJoinWithCost( const Troop & /* troop */, uint32_t /* count */, uint32_t /* gold */, Heroes & /* hero */ ) override
        {
            return next( "ArmyJoinWithCost", _script->armyJoinWithCost, 0 );
        }

        Troop RecruitMonster( const Monster & monster, uint32_t available, bool /* allowDowngrade */, int32_t /* offset */ ) override
        {
            const uint32_t count = next( "RecruitMonster", _script->recruitCounts, 0U );
            return Troop( monster, count < available ? count : available );
        }

        bool SelectGoldOrExp( const std::string & /* header */, const std::string & /* text */, uint32_t /* gold */,
                              uint32_t /* experience */, const Heroes & /* hero */ ) override
        {
            return next( "SelectGoldOrExp", _script->selectGoldOrExp, false );
        }

        int SelectSkillFromArena() override { return next( "SelectSkillFromArena", _script->arenaSkills, 0 ); }

        void Marketplace( Kingdom & /* kingdom */, bool tradingPost ) override
        {
            _script->calls.emplace_back( tradingPost ? "Marketplace trading post" : "Marketplace" );
        }

        void ThievesGuild( bool oracle ) override { _script->calls.emplace_back( oracle ? "ThievesGuild oracle" : "ThievesGuild" ); }

        bool SetGuardian( Heroes & /* hero */, Troop & troop, CapturedObject & /* object */, bool readOnly ) override
        {
            _script->calls.emplace_back( readOnly ? "SetGuardian read-only" : "SetGuardian" );
            if ( _script->guardians.empty() ) {
                return false;
            }
            troop.Set( _script->guardians.front(), _script->guardians.front().GetCount() );
            _script->guardians.pop_front();
            return true;
        }

    private:
        template <typename T>
        T next( const char * name, std::deque<T> & queue, const T cancel )
        {
            _script->calls.emplace_back( name );
            if ( queue.empty() ) {
                return cancel;
            }
            const T answer = queue.front();
            queue.pop_front();
            return answer;
        }

        std::shared_ptr<Script> _script;
    };

    class ObjectVisit : public testing::Test
    {
    protected:
        ObjectVisit()
        {
            norvane::Display::instance().resize( 640, 480 );
            // Boxes close on Enter (OK, YES) and Escape (NO, cancel) with the default hotkeys.
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            Game::setDelayClock( [this]() {
                _now += 1000;
                return _now;
            } );
            Game::AnimateDelaysInitialize();
            Dialog::SetAnswerer( std::make_unique<ScriptedAnswerer>( _answers ) );
            Battle::SetResolver( [this]( Army & attacker, Army & defender, int32_t mapIndex, Battle::Result & result ) {
                resolveBattle( attacker, defender, mapIndex, result );
            } );
            std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
            for ( kit::AggEntry & entry : kit::datasetElementEntries() ) {
                entries.push_back( std::move( entry ) );
            }
            _sheets.replace( entries );
            Logging::setTextSupportMode( true );
        }

        ~ObjectVisit() override
        {
            Logging::setTextSupportMode( false );
            Battle::SetResolver( {} );
            Dialog::SetAnswerer( nullptr );
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
            LocalEvent::Get().ResumeCycling();
            Settings::Get().GetPlayers().clear();
            world.Reset();
        }

        // A grass world of the size with the two kingdoms; objects come from the builder's calls.
        static void buildWorld( const kit::WorldBuilder & builder )
        {
            builder.build();
            setUpVisitKingdoms();
        }

        // A hero of the colour's kingdom standing on the tile.
        static kit::HeroStub & placeHero( const int32_t index, const int id, const int color = Color::BLUE )
        {
            auto & hero = static_cast<kit::HeroStub &>( *kit::placeHero( index, id ) );
            hero.color = color;
            hero.SetColor( color );
            hero.control = ( color == Color::BLUE ) ? CONTROL_HUMAN : CONTROL_AI;
            world.GetKingdom( color ).AddHeroes( &hero );
            return hero;
        }

        // Runs the visit and returns what the message boxes echoed.
        template <class Visit>
        static std::string shown( const Visit & visit )
        {
            testing::internal::CaptureStderr();
            visit();
            return testing::internal::GetCapturedStderr();
        }

        // The next battles: true lets the attacker win (the defender loses every creature), false lets the defender
        // win (the attacker loses every creature). Battles beyond the list are won by the attacker.
        void scriptBattles( std::vector<bool> attackerWins ) { _battleScript.assign( attackerWins.begin(), attackerWins.end() ); }

        // The experience the next won battles give the winner.
        void setBattleExperience( const uint32_t experience ) { _battleExperience = experience; }

        const std::vector<int32_t> & battleTiles() const { return _battleTiles; }

        ScriptedAnswerer::Script & answers() { return *_answers; }

        kit::DialogEvents & events() { return _events; }

        // The Blue kingdom.
        static Kingdom & blue() { return world.GetKingdom( Color::BLUE ); }

    private:
        void resolveBattle( Army & attacker, Army & defender, const int32_t mapIndex, Battle::Result & result )
        {
            _battleTiles.push_back( mapIndex );
            bool attackerWins = true;
            if ( !_battleScript.empty() ) {
                attackerWins = _battleScript.front();
                _battleScript.pop_front();
            }
            Army & loser = attackerWins ? defender : attacker;
            loser.Clean();
            result.army1 = attackerWins ? Battle::RESULT_WINS : Battle::RESULT_LOSS;
            result.army2 = attackerWins ? Battle::RESULT_LOSS : Battle::RESULT_WINS;
            result.exp1 = attackerWins ? _battleExperience : 0;
            result.exp2 = attackerWins ? 0 : _battleExperience;
        }

        uint64_t _now{ 0 };
        std::shared_ptr<ScriptedAnswerer::Script> _answers{ std::make_shared<ScriptedAnswerer::Script>() };
        std::deque<bool> _battleScript;
        uint32_t _battleExperience{ 0 };
        std::vector<int32_t> _battleTiles;
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::datasetDialogEntries() };
        kit::DialogEvents _events;

        // Sounds and tunes: every PlaySound and PlayMusic request made during the test, in
        // order, as "sound <id>" or "music <id>", with " loop" for a looping tune.
    protected:
        const std::vector<std::string> & audioRequests() const { return _audio.requests; }

    private:
        struct AudioLog
        {
            AudioLog()
            {
                AGG::SetAudioRequestListener( [this]( const AGG::AudioRequest & request ) {
                    requests.push_back( std::string( request.music ? "music " : "sound " ) + std::to_string( request.id ) +
                                        ( request.loop ? " loop" : "" ) );
                } );
            }
            AudioLog( const AudioLog & ) = delete;
            AudioLog & operator=( const AudioLog & ) = delete;
            ~AudioLog() { AGG::SetAudioRequestListener( {} ); }

            std::vector<std::string> requests;
        };
        AudioLog _audio;

        // Worlds read by the map loader, so that objects hold what the new-map pass drew for them.
    protected:
        // The Blue human and Red computer kingdoms of every stage world.
        static void setUpVisitKingdoms()
        {
            kit::setBlueHumanRedComputerPlayers();
            world.InitKingdoms();
        }

        // The world of the map file with the two kingdoms; false when the loader refuses the file.
        // The loader draws the contents of many objects: a fixed seed makes every run draw the
        // same, so a failure shows again when the test is run again.
        static bool loadWorld( const kit::Mp2Map & map, const uint32_t seed = 20261214 )
        {
            Rand::CurrentThreadRandomDevice().seed( seed );
            const std::vector<uint8_t> bytes = map.bytes();
            if ( !world.LoadMapMP2( bytes.data(), bytes.size() ) ) {
                return false;
            }
            setUpVisitKingdoms();
            return true;
        }
    };
} // namespace visit_test
