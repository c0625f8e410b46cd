// The stage of the item bar tests: the element tests' stage with the bar sheets of
// the synthetic data set, the default hotkeys, an answerer that plays the player's
// picks to the choosers and records what they were opened with, and helpers that
// play one poll of input before a bar handles it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL_events.h>
#include <gtest/gtest.h>

#include "dialog_game.h"
#include "element_screen.h"
#include "kit_bar_sheets.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "localevent.h"
#include "logging.h"
#include "troop.h"

namespace bar_test {
    // Scripted answers for the choosers, with a record of every call.
    class ScriptedPickers : public Dialog::Answerer
    {
    public:
        Monster SelectMonster( const int preselected ) override
        {
            monsterCalls.push_back( preselected );
            return monster;
        }

        Artifact SelectArtifact( const int preselected ) override
        {
            artifactCalls.push_back( preselected );
            return artifact;
        }

        Skill::Secondary SelectSecondarySkill() override
        {
            ++skillCalls;
            return skill;
        }

        Spell SelectSpell( const int level ) override
        {
            spellCalls.push_back( level );
            return spell;
        }

        int ArmyInfo( const Troop & troop, const int flags, const bool reflected ) override
        {
            armyInfoCalls.push_back( { flags, reflected } );
            armyInfoTroops.push_back( troop );
            return armyInfoAnswer;
        }

        Monster monster;
        Artifact artifact;
        Skill::Secondary skill;
        Spell spell;
        int armyInfoAnswer{ 0 };

        std::vector<int> monsterCalls;
        std::vector<int> artifactCalls;
        int skillCalls{ 0 };
        std::vector<int> spellCalls;
        std::vector<std::pair<int, bool>> armyInfoCalls;
        std::vector<Troop> armyInfoTroops;
    };

    // Installs a new scripted answerer for the game's dialogs; the dialogs own it until another is installed.
    inline ScriptedPickers & installScriptedPickers()
    {
        auto pickers = std::make_unique<ScriptedPickers>();
        ScriptedPickers & installed = *pickers;
        Dialog::SetAnswerer( std::move( pickers ) );
        return installed;
    }

    inline std::vector<kit::AggEntry> barSheets()
    {
        std::vector<kit::AggEntry> entries = element_test::elementSheets();
        for ( kit::AggEntry & entry : kit::datasetBarEntries() ) {
            entries.push_back( std::move( entry ) );
        }
        return entries;
    }

    class BarScreen : public element_test::ElementScreen
    {
    protected:
        void SetUp() override
        {
            ElementScreen::SetUp();
            _sheets.replace( barSheets() );
        }

        void TearDown() override
        {
            SDL_SetModState( KMOD_NONE );
            ElementScreen::TearDown();
        }

        ~BarScreen() override { Dialog::SetAnswerer( nullptr ); }

        ScriptedPickers & _pickers{ installScriptedPickers() };
    };

    // One poll with these events, outside any dialog.
    inline void poll( const std::vector<SDL_Event> & events )
    {
        element_test::poll( events );
    }

    inline void hover( const norvane::Point & at )
    {
        bar_test::poll( { kit::mouseMotion( at.x, at.y ) } );
    }

    // A left click within one poll, with a key held down first when one is given.
    inline void click( const norvane::Point & at, const int32_t heldKey = 0 )
    {
        std::vector<SDL_Event> events;
        if ( heldKey != 0 ) {
            events.push_back( kit::keyDown( heldKey ) );
        }
        for ( const SDL_Event & event : element_test::click( at.x, at.y ) ) {
            events.push_back( event );
        }
        bar_test::poll( events );
    }

    inline void releaseKey( const int32_t key )
    {
        bar_test::poll( { kit::keyUp( key ) } );
    }

    inline void rightClick( const norvane::Point & at )
    {
        bar_test::poll( { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ),
                          kit::mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } );
    }

    inline void rightPress( const norvane::Point & at )
    {
        bar_test::poll( { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ) } );
    }

    // The left button pressed at one point and released at another, over two polls.
    inline void drag( const norvane::Point & from, const norvane::Point & to )
    {
        bar_test::poll( { kit::mouseMotion( from.x, from.y ), kit::mouseDown( SDL_BUTTON_LEFT, from.x, from.y ) } );
        bar_test::poll( { kit::mouseMotion( to.x, to.y ), kit::mouseUp( SDL_BUTTON_LEFT, to.x, to.y ) } );
    }

    // What the message boxes opened by `action` wrote in text support mode, each box closed with the key.
    template <class Action>
    std::string echoOf( Action && action, const std::vector<std::vector<SDL_Event>> & script = { kit::keyStroke( SDLK_RETURN ) } )
    {
        Logging::setTextSupportMode( true );
        kit::DialogEvents events( script );
        testing::internal::CaptureStderr();
        action();
        std::string echo = testing::internal::GetCapturedStderr();
        Logging::setTextSupportMode( false );
        return echo;
    }
} // namespace bar_test
