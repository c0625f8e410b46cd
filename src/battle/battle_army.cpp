#include "battle_army.h"

#include <algorithm>
#include <memory>

#include "army.h"
#include "battle_troop.h"
#include "monster.h"
#include "troop.h"

namespace {
    // The start cell of an army slot: spread over every other row, or grouped in the middle rows.
    int32_t formationCell( const size_t slot, const bool spread, const bool reflect )
    {
        const int32_t row = static_cast<int32_t>( slot );
        const int32_t cell = spread ? 22 * row : 11 * row + 22;
        // The defender starts on the right edge.
        return reflect ? cell + 10 : cell;
    }
} // namespace

Battle::Units::Units()
{
    reserve( 16 );
}

Battle::Force::Force( Army & army, const bool reflect, Rand::DeterministicRandomGenerator & randomGenerator,
                      TroopsUidGenerator & uidGenerator )
    : _army( army )
{
    _uids.reserve( army.Size() );

    for ( size_t slot = 0; slot < army.Size(); ++slot ) {
        const Troop * troop = army.GetTroop( slot );
        if ( troop == nullptr || !troop->isValid() ) {
            _uids.push_back( 0 );
            continue;
        }

        const uint32_t uid = uidGenerator.GetUniqueId();
        auto unit = std::make_unique<Unit>( *troop, formationCell( slot, army.isSpreadFormat(), reflect ), reflect, randomGenerator, uid );
        unit->SetArmy( army );
        push_back( unit.release() );
        _uids.push_back( uid );
    }
}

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

bool Battle::Force::HasMonster( const Monster & monster ) const
{
    return std::any_of( begin(), end(), [&monster]( const Unit * unit ) { return unit->GetID() == monster.GetID(); } );
}
