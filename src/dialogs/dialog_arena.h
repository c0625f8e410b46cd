// The arena's training: a hero on a first visit picks one primary skill to raise by
// a point. Attack, defense and spell power are offered, and knowledge too when the
// game option allows any skill. There is no cancel: the hero is always trained.
//
// Main thread only.
#pragma once

#include "math_base.h"

namespace Dialog {
    // The next or the previous choice from a primary skill id (1 attack, 2 defense, 3 power, 4 knowledge); 0 when the
    // choice does not move. Knowledge follows power only with the option that allows any skill.
    int InfoSkillNext( int skill );
    int InfoSkillPrev( int skill );
} // namespace Dialog

namespace Dialog::Windows {
    // The primary skill chosen: 1 to 3, or 1 to 4 with the option; the choice made so far when the input ends.
    int SelectSkillFromArena();
} // namespace Dialog::Windows
