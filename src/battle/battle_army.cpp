#include "battle_army.h"

#include "army.h"
#include "battle_troop.h"
#include "monster.h"

Battle::Units::Units()
{
    reserve( 16 );
}

Battle::Force::Force( Army & army, const bool /* reflect */, Rand::DeterministicRandomGenerator & /* randomGenerator */,
                      TroopsUidGenerator & /* uidGenerator */ )
    : _army( army )
{}

Battle::Force::~Force()
{
    for ( Unit * unit : *this ) {
        delete unit;
    }
}

HeroBase * Battle::Force::GetCommander()
{
    return _army.GetCommander();
}

const HeroBase * Battle::Force::GetCommander() const
{
    return _army.GetCommander();
}

int Battle::Force::GetColor() const
{
    return _army.GetColor();
}

int Battle::Force::GetControl() const
{
    return _army.GetControl();
}

bool Battle::Force::HasMonster( const Monster & /* monster */ ) const
{
    return false;
}
