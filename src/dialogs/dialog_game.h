// The game dialogs that map objects, armies and heroes open, as the rules call them.
// Each asks the installed answerer, which the dialog screens replace and tests script;
// without one every dialog answers with its cancel: 0, false, a troop of 0 creatures,
// no skill, no monster, no artifact, the Unknown spell.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "artifact.h"
#include "math_base.h"
#include "monster.h"
#include "skill.h"
#include "spell.h"
#include "troop.h"

class Castle;
class HeroBase;
class Heroes;
class Kingdom;
struct CapturedObject;

namespace Maps {
    class Tiles;
}

namespace Dialog {
    // The answers of the dialogs; every default is the dialog's cancel.
    class Answerer
    {
    public:
        virtual ~Answerer() = default;

        virtual int ArmyJoinFree( const Troop & /* troop */, Heroes & /* hero */ ) { return 0; }
        virtual int ArmyJoinWithCost( const Troop & /* troop */, uint32_t /* count */, uint32_t /* gold */, Heroes & /* hero */ )
        {
            return 0;
        }
        virtual Troop RecruitMonster( const Monster & monster, uint32_t /* available */, bool /* allowDowngrade */, int32_t /* offset */ )
        {
            return Troop( monster, 0 );
        }
        virtual bool SetGuardian( Heroes & /* hero */, Troop & /* troop */, CapturedObject & /* object */, bool /* readOnly */ )
        {
            return false;
        }
        virtual bool SelectGoldOrExp( const std::string & /* header */, const std::string & /* text */, uint32_t /* gold */,
                                      uint32_t /* experience */, const Heroes & /* hero */ )
        {
            return false;
        }
        virtual int SelectSkillFromArena() { return 0; }
        virtual int LevelUpSelectSkill( const std::string & /* name */, const std::string & /* primarySkill */,
                                        const Skill::Secondary & /* first */, const Skill::Secondary & /* second */, Heroes & /* hero */ )
        {
            return Skill::Secondary::UNKNOWN;
        }
        virtual void Marketplace( Kingdom & /* kingdom */, bool /* tradingPost */ ) {}
        virtual void ThievesGuild( bool /* oracle */ ) {}
        // The town's read-only dwelling window (shown while the right button is held) and the shipyard's offer.
        virtual void DwellingInfo( const Monster & /* monster */, uint32_t /* available */ ) {}
        virtual int BuyBoat( bool /* canBuild */ ) { return 8; }
        // The choosers of the editing modes of the bars and of the spell book, and the troop information window of
        // the army bar.
        virtual Monster SelectMonster( int /* preselected */ ) { return Monster( Monster::UNKNOWN ); }
        virtual Artifact SelectArtifact( int /* preselected */ ) { return Artifact( Artifact::UNKNOWN ); }
        virtual Skill::Secondary SelectSecondarySkill() { return {}; }
        virtual Spell SelectSpell( int /* preselected */ ) { return Spell( Spell::NONE ); }
        // The hero picker of the battle-only setup; 72 (no hero) when cancelled.
        virtual int SelectHeroes( int /* preselected */ ) { return 72; }
        virtual int ArmyInfo( const Troop & /* troop */, int /* flags */, bool /* reflected */ ) { return 0; }
        virtual void QuickInfo( const Maps::Tiles & /* tile */ ) {}
        virtual void QuickInfo( const Castle & /* castle */ ) {}
        // A hero of the map or a town's captain.
        virtual void QuickInfo( const HeroBase & /* hero */ ) {}
        // The town and hero boxes with the screen part the radar must spare and the box's top-right corner (placed
        // by the mouse unless both coordinates are at least 1). By default they answer as the forms above.
        virtual void QuickInfo( const Castle & castle, const norvane::RectBase2D<int, int> & /* area */,
                                const norvane::PointBase2D<int> & /* point */ )
        {
            QuickInfo( castle );
        }
        virtual void QuickInfo( const HeroBase & hero, const norvane::RectBase2D<int, int> & /* area */,
                                const norvane::PointBase2D<int> & /* point */ )
        {
            QuickInfo( hero );
        }
        // The menus of the adventure screen: the file menu's game mode, the save file chosen, the system options
        // (applied by the dialog itself), the adventure options' return code and the scenario information.
        virtual int FileOptions() { return 0; }
        virtual std::string SelectFileSave() { return {}; }
        virtual int SystemOptions() { return 0; }
        virtual int AdventureOptions( bool /* digAllowed */ ) { return ADVENTURE_OPTIONS_CANCEL; }
        virtual void GameInfo() {}
        // The gift window of the marketplace: the giver's treasury shared out as gifts to other kingdoms.
        virtual void MakeGiftResource( Kingdom & /* giver */ ) {}

        // The return codes of the adventure options.
        enum : int
        {
            ADVENTURE_OPTIONS_CANCEL = 8,
            ADVENTURE_OPTIONS_WORLD = 512,
            ADVENTURE_OPTIONS_PUZZLE = 1024,
            ADVENTURE_OPTIONS_INFO = 2048,
            ADVENTURE_OPTIONS_DIG = 4096
        };
    };

    // The flags of the troop information window that the army bar passes.
    enum : int
    {
        // Any of the low four bits shows the full window with its buttons; 0 the quick pop-up.
        ARMYINFO_FULL = 15,
        ARMYINFO_UPGRADE = 32,
        ARMYINFO_CANNOT_AFFORD = 64,
        ARMYINFO_DISMISS_DISABLED = 8192
    };

    // Installs the answerer (null puts the cancelling one back).
    void SetAnswerer( std::unique_ptr<Answerer> answerer );

    // 1 lets creatures that offer to join for free join.
    int ArmyJoinFree( const Troop & troop, Heroes & hero );
    // 1 buys count creatures of the stack for the gold.
    int ArmyJoinWithCost( const Troop & troop, uint32_t count, uint32_t gold, Heroes & hero );
    // The troop recruited; a count of 0 when cancelled.
    Troop RecruitMonster( const Monster & monster, uint32_t available, bool allowDowngrade, int32_t offset );
    // True when the guard troop of the captured object was changed (and written into the troop).
    bool SetGuardian( Heroes & hero, Troop & troop, CapturedObject & object, bool readOnly );
    // True keeps the gold, false takes the experience.
    bool SelectGoldOrExp( const std::string & header, const std::string & text, uint32_t gold, uint32_t experience, const Heroes & hero );
    // The primary skill chosen: 1 attack, 2 defense, 3 spell power, 4 knowledge.
    int SelectSkillFromArena();
    // The id of the secondary skill taken, 0 when none was offered.
    int LevelUpSelectSkill( const std::string & name, const std::string & primarySkill, const Skill::Secondary & first,
                            const Skill::Secondary & second, Heroes & hero );
    void Marketplace( Kingdom & kingdom, bool tradingPost );
    void ThievesGuild( bool oracle );
    // The creature of a dwelling and how many wait there, without any choice.
    void DwellingInfo( const Monster & monster, uint32_t available );
    // The shipyard's offer of a boat: OK (2) when one is to be built, CANCEL (8) when declined.
    int BuyBoat( bool canBuild );
    void QuickInfo( const Maps::Tiles & tile );
    void QuickInfo( const Castle & castle, const norvane::RectBase2D<int, int> & area, const norvane::PointBase2D<int> & point );
    void QuickInfo( const HeroBase & hero, const norvane::RectBase2D<int, int> & area, const norvane::PointBase2D<int> & point );

    // A monster of the whole table with `id` preselected; an invalid monster when none is chosen.
    Monster SelectMonster( int id );
    // An artifact with `id` preselected (Artifact::UNKNOWN for none); the empty artifact (103) when none is chosen.
    Artifact SelectArtifact( int id );
    // A secondary skill with its level; an invalid skill when none is chosen.
    Skill::Secondary SelectSecondarySkill();
    // A spell with `id` preselected (0 for none); the spell 0 when none is chosen.
    Spell SelectSpell( int id );
    // A hero id of the hero pool with `id` preselected (72 for none); 72 when none is chosen.
    int SelectHeroes( int id );
    // The information window of a troop (flags above). Returns DISMISS (16) when the player dismissed the troop, UPGRADE
    // (32) when the player chose to upgrade it, another code otherwise; the caller carries out the dismissal or upgrade.
    // A dismissal or an upgrade the window did not offer is no answer.
    int ArmyInfo( const Troop & troop, int flags, bool reflected );

    // The file menu during a game: 0 keep playing, 1 quit, 3 new game, 4 load game.
    int FileOptions();
    // The path of the save file chosen, empty when cancelled.
    std::string SelectFileSave();
    // WORLD 512, PUZZLE 1024, INFO 2048, DIG 4096, or another code for cancel.
    int AdventureOptions( bool digAllowed );
    // The scenario information window.
    void GameInfo();
    // Resources sent from the giver's treasury to other kingdoms: on OK a dated event brings them tomorrow and the whole
    // amount leaves the treasury at once; cancelled, nothing changes.
    void MakeGiftResource( Kingdom & giver );
} // namespace Dialog

namespace norvane {
    // The system options; they apply interface changes themselves. Callers ignore the result.
    int showSystemOptionsDialog();
} // namespace norvane
