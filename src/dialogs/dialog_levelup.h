// What a person's hero is shown on gaining a level: the primary skill raised and,
// when the rules found candidates, the secondary skill learnt or the choice between
// two. The window changes nothing itself; the hero rules add the skill returned.
//
// Main thread only.
#pragma once

#include <string>

#include "skill.h"

class Heroes;

namespace Dialog::Windows {
    // The id of the secondary skill learnt: 0 when no candidate is valid, the one valid candidate's id (`second`'s when
    // only it is valid), or the id chosen between two; 0 when the choice ends with the input.
    int LevelUpSelectSkill( const std::string & heroName, const std::string & primarySkillName, const Skill::Secondary & first,
                            const Skill::Secondary & second, Heroes & hero );
} // namespace Dialog::Windows
