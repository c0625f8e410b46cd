// The animations of what units do on the battle screen.
#include "battle_scene.h"
#include "battle_troop.h"

// Stand-ins: until the action animations exist, each step draws one frame of the scene.
void Battle::BattleScreen::AnimateUnitWithDelay( Unit & /* unit */, uint32_t /* totalMs */ )
{
    Redraw();
}

void Battle::BattleScreen::RedrawTroopDefaultDelay( Unit & /* unit */ )
{
    Redraw();
}

void Battle::BattleScreen::RedrawTroopWithFrameAnimation( Unit & /* unit */, int /* icn */, int /* m82 */, CreatueSpellAnimation /* mode */ )
{
    Redraw();
}

void Battle::BattleScreen::RedrawActionWincesKills( const TargetsInfo & /* targets */, Unit * /* attacker */ )
{
    Redraw();
}

void Battle::BattleScreen::RedrawMissileAnimation( const norvane::Point & /* start */, const norvane::Point & /* end */, double /* angle */,
                                                   uint32_t /* monsterId */ )
{
    Redraw();
}

norvane::Point Battle::CalculateSpellPosition( const Unit & unit, int /* icn */, const norvane::Sprite & /* sprite */ )
{
    const norvane::Rect pos = unit.GetRectPosition();
    return { pos.x, pos.y };
}
