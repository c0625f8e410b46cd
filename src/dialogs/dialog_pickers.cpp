/*
 * Forwards the chooser calls to whichever answerer pickerAnswerer points at, starting with the
 * built-in leastPickers, so the pointer is never null and the calls need no check.
 */
#include "dialog_pickers.h"

#include "dialog.h"

namespace {
    Dialog::PickerAnswerer leastPickers;
    Dialog::PickerAnswerer * pickerAnswerer = &leastPickers;
} // namespace

void Dialog::setPickerAnswerer( PickerAnswerer * answerer )
{
    pickerAnswerer = answerer != nullptr ? answerer : &leastPickers;
}

Monster Dialog::SelectMonster( const int id )
{
    return pickerAnswerer->selectMonster( id );
}

Artifact Dialog::SelectArtifact( const int id )
{
    return pickerAnswerer->selectArtifact( id );
}

Skill::Secondary Dialog::SelectSecondarySkill()
{
    return pickerAnswerer->selectSecondarySkill();
}

Spell Dialog::SelectSpell( const int level )
{
    return pickerAnswerer->selectSpell( level );
}

int Dialog::ArmyInfo( const Troop & troop, const int flags, const bool reflected )
{
    // The answer is checked against the flags: with flags 15 a DISMISS passes, but an UPGRADE
    // turns into ZERO because bit 32 is not set.
    const int result = pickerAnswerer->armyInfo( troop, flags, reflected );
    // A dismissal or an upgrade the window did not offer is no answer.
    if ( ( result == DISMISS && ( flags & ARMYINFO_DISMISS_DISABLED ) != 0 ) ||
         ( result == UPGRADE && ( flags & ARMYINFO_UPGRADE ) == 0 ) ) {
        return ZERO;
    }
    return result;
}
