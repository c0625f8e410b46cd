// The choosers that the editing modes of the bars and of the spell book open, and
// the troop information window of the army bar, in their least form: each answers
// "nothing chosen" (no monster, no artifact, no skill, the Unknown spell; the
// information window closes without a dismissal or an upgrade) until the real
// dialogs take their place behind the same calls.
//
// An answerer may be installed in their place: the calls then hand their arguments
// to it and return its answers, so that a test can script what the player picks.
// The answerer is not owned and must outlive its installation. Main thread only.
#pragma once

#include "artifact.h"
#include "monster.h"
#include "skill.h"
#include "spell.h"

class Troop;

namespace Dialog {
    // The flags of the troop information window that the army bar passes.
    enum : int
    {
        // Any of the low four bits shows the full window with its buttons; 0 the quick pop-up.
        ARMYINFO_FULL = 15,
        ARMYINFO_UPGRADE = 32,
        ARMYINFO_CANNOT_AFFORD = 64,
        ARMYINFO_DISMISS_DISABLED = 8192
    };

    // Every answer defaults to "nothing chosen".
    class PickerAnswerer
    {
    public:
        virtual ~PickerAnswerer() = default;

        virtual Monster selectMonster( int /* preselected */ ) { return Monster( Monster::UNKNOWN ); }
        virtual Artifact selectArtifact( int /* preselected */ ) { return Artifact( Artifact::UNKNOWN ); }
        virtual Skill::Secondary selectSecondarySkill() { return {}; }
        virtual Spell selectSpell( int /* level */ ) { return Spell( Spell::NONE ); }
        virtual int armyInfo( const Troop & /* troop */, int /* flags */, bool /* reflected */ ) { return 0; }
    };

    // Null puts the least dialogs back.
    void setPickerAnswerer( PickerAnswerer * answerer );

    // A monster of the whole table with `id` preselected; an invalid monster when none is chosen.
    Monster SelectMonster( int id );

    // An artifact with `id` preselected (Artifact::UNKNOWN for none); the empty artifact (103) when none is chosen.
    Artifact SelectArtifact( int id );

    // A secondary skill with its level; an invalid skill when none is chosen.
    Skill::Secondary SelectSecondarySkill();

    // A spell of the level (0 for every level); the Unknown spell when none is chosen.
    Spell SelectSpell( int level );

    // The information window of a troop (flags above). Returns DISMISS when the player dismissed the troop, UPGRADE
    // when the player chose to upgrade it, another code otherwise; the caller carries out the dismissal or upgrade.
    int ArmyInfo( const Troop & troop, int flags, bool reflected );
} // namespace Dialog
