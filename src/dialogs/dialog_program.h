// The answers of the running program: each dialog the rules ask for opens its real
// window. The program installs this answerer at start-up; the library's default
// answers stay the cancelling ones, so tests script only what they need.
//
// Main thread only.
#pragma once

#include "dialog_adventure_options.h"
#include "dialog_chest.h"
#include "dialog_file.h"
#include "dialog_game.h"
#include "dialog_game_info.h"
#include "dialog_gift.h"
#include "dialog_selectfile.h"
#include "dialog_selectitems.h"
#include "dialog_system_options.h"
#include "dialog_thieves_guild.h"

namespace Dialog {
    class ProgramAnswerer : public Answerer
    {
    public:
        // The item pickers of the battle-only setup and of its editable bars and spell book.
        Monster SelectMonster( const int preselected ) override { return Windows::SelectMonster( preselected ); }

        Artifact SelectArtifact( const int preselected ) override { return Windows::SelectArtifact( preselected ); }

        Skill::Secondary SelectSecondarySkill() override { return Windows::SelectSecondarySkill(); }

        Spell SelectSpell( const int preselected ) override { return Windows::SelectSpell( preselected ); }

        int SelectHeroes( const int preselected ) override { return Windows::SelectHeroes( preselected ); }

        // The adventure screen's file menu, and the save face of the saved-game chooser its save command opens.
        int FileOptions() override { return Windows::FileOptions(); }

        std::string SelectFileSave() override { return Windows::SelectFileSave(); }

        // The system options panel of the adventure screen.
        int SystemOptions() override { return Windows::SystemOptions(); }

        // The adventure options, game information, rankings, gift and treasure chest windows.
        int AdventureOptions( const bool digAllowed ) override { return Windows::AdventureOptions( digAllowed ); }

        void GameInfo() override { Windows::GameInfo(); }

        void ThievesGuild( const bool oracle ) override { Windows::ThievesGuild( oracle ); }

        void MakeGiftResource( Kingdom & giver ) override { Windows::MakeGiftResource( giver ); }

        bool SelectGoldOrExp( const std::string & header, const std::string & text, const uint32_t gold, const uint32_t experience,
                              const Heroes & hero ) override
        {
            return Windows::SelectGoldOrExp( header, text, gold, experience, hero );
        }
    };
} // namespace Dialog
