// The answers of the running program: each dialog the rules ask for opens its real
// window. The program installs this answerer at start-up; the library's default
// answers stay the cancelling ones, so tests script only what they need.
//
// Main thread only.
#pragma once

#include "dialog_adventure_options.h"
#include "dialog_arena.h"
#include "dialog_army_join.h"
#include "dialog_armyinfo.h"
#include "dialog_chest.h"
#include "dialog_file.h"
#include "dialog_game.h"
#include "dialog_game_info.h"
#include "dialog_gift.h"
#include "dialog_guardian.h"
#include "dialog_levelup.h"
#include "dialog_marketplace.h"
#include "dialog_quickinfo.h"
#include "dialog_recruit.h"
#include "dialog_selectfile.h"
#include "dialog_selectitems.h"
#include "dialog_shipyard.h"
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

        // The recruit and dwelling windows of towns and map dwellings, the guard of a captured object, the shipyard.
        Troop RecruitMonster( const Monster & monster, const uint32_t available, const bool allowDowngrade, const int32_t offset ) override
        {
            return Windows::RecruitMonster( monster, available, allowDowngrade, offset );
        }

        void DwellingInfo( const Monster & monster, const uint32_t available ) override { Windows::DwellingInfo( monster, available ); }

        bool SetGuardian( Heroes & hero, Troop & troop, CapturedObject & object, const bool readOnly ) override
        {
            return Windows::SetGuardian( hero, troop, object, readOnly );
        }

        int BuyBoat( const bool canBuild ) override { return Windows::BuyBoat( canBuild ); }

        // The quick information boxes of the map, the icon lists, the kingdom overview and the hero screen.
        void QuickInfo( const Maps::Tiles & tile ) override { Windows::QuickInfo( tile ); }

        void QuickInfo( const Castle & castle, const norvane::Rect & area, const norvane::Point & point ) override
        {
            Windows::QuickInfo( castle, area, point );
        }

        void QuickInfo( const HeroBase & hero, const norvane::Rect & area, const norvane::Point & point ) override
        {
            Windows::QuickInfo( hero, area, point );
        }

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

        // The troop information window and the offers of creatures to join a hero.
        int ArmyInfo( const Troop & troop, const int flags, const bool reflected ) override
        {
            return Windows::ArmyInfo( troop, flags, reflected );
        }

        int ArmyJoinFree( const Troop & troop, Heroes & hero ) override { return Windows::ArmyJoinFree( troop, hero ); }

        int ArmyJoinWithCost( const Troop & troop, const uint32_t join, const uint32_t gold, Heroes & hero ) override
        {
            return Windows::ArmyJoinWithCost( troop, join, gold, hero );
        }

        // The trading window, and a hero's level-up and arena choices.
        void Marketplace( Kingdom & kingdom, const bool tradingPost ) override { Windows::Marketplace( kingdom, tradingPost ); }

        int LevelUpSelectSkill( const std::string & name, const std::string & primarySkill, const Skill::Secondary & first,
                                const Skill::Secondary & second, Heroes & hero ) override
        {
            return Windows::LevelUpSelectSkill( name, primarySkill, first, second, hero );
        }

        int SelectSkillFromArena() override { return Windows::SelectSkillFromArena(); }
    };
} // namespace Dialog
