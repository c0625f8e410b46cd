// A commander's combat spell: the checks, the payment and record, the units the spell
// strikes with their resistance draws, and the spells that do not work through a unit's
// own spell operations (Teleport, Mirror Image, Earthquake and the summons). A cast that
// passes the checks is paid for and recorded whatever it then achieves, so a spell aimed
// badly by the screen or the opponent costs the caster and changes nothing else.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle_arena.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_target.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "heroes_base.h"
#include "logging.h"
#include "rand.h"
#include "spell.h"
#include "translations.h"

namespace {
    bool isRingSpell( const int spell )
    {
        return spell == Spell::FIREBALL || spell == Spell::FIREBLAST || spell == Spell::METEOR_SHOWER || spell == Spell::COLD_RING;
    }

    bool isMassSpell( const int spell )
    {
        switch ( spell ) {
        case Spell::MASS_CURE:
        case Spell::MASS_HASTE:
        case Spell::MASS_SLOW:
        case Spell::MASS_BLESS:
        case Spell::MASS_CURSE:
        case Spell::HOLY_WORD:
        case Spell::HOLY_SHOUT:
        case Spell::MASS_DISPEL:
        case Spell::ARMAGEDDON:
        case Spell::ELEMENTAL_STORM:
        case Spell::DEATH_RIPPLE:
        case Spell::DEATH_WAVE:
        case Spell::MASS_SHIELD:
            return true;
        default:
            return false;
        }
    }

    uint32_t spellPowerOf( const HeroBase * hero )
    {
        return hero != nullptr ? static_cast<uint32_t>( hero->GetPower() ) : 0;
    }

    std::string casterName( const HeroBase * hero )
    {
        return hero != nullptr ? hero->GetName() : std::string();
    }

    // The damage range of Earthquake by the caster's power.
    std::pair<uint32_t, uint32_t> earthquakeRange( const uint32_t power )
    {
        if ( power == 0 ) {
            return { 0, 0 };
        }
        if ( power <= 2 ) {
            return { 0, 1 };
        }
        if ( power <= 5 ) {
            return { 0, 2 };
        }
        if ( power <= 9 ) {
            return { 0, 3 };
        }
        return { 1, 3 };
    }
} // namespace

void Battle::Arena::ApplyActionSpellCast( Command & command )
{
    const Spell spell( command.GetValue() );

    HeroBase * commander = GetCurrentForce().GetCommander();
    if ( commander == nullptr || !commander->HaveSpellBook() || commander->Modes( HeroBase::SPELL_CAST_THIS_ROUND ) || !commander->CanCastSpell( spell, nullptr )
         || !spell.isCombat() ) {
        return;
    }

    switch ( spell.GetID() ) {
    case Spell::TELEPORT:
        ApplyActionSpellTeleport( command );
        break;
    case Spell::MIRROR_IMAGE:
        ApplyActionSpellMirrorImage( command );
        break;
    case Spell::SUMMON_EARTH_ELEMENTAL:
    case Spell::SUMMON_AIR_ELEMENTAL:
    case Spell::SUMMON_FIRE_ELEMENTAL:
    case Spell::SUMMON_WATER_ELEMENTAL:
        ApplyActionSpellSummonElemental( command, spell );
        break;
    case Spell::EARTHQUAKE:
        ApplyActionSpellEarthQuake( command );
        break;
    default:
        ApplyActionSpellDefaults( command, spell );
        break;
    }

    // Paid and recorded also when the spell found nothing to do.
    commander->SetModes( HeroBase::SPELL_CAST_THIS_ROUND );
    commander->SpellCasted( spell );
    _usageSpells.push_back( spell );
}

void Battle::Arena::ApplyActionSpellDefaults( Command & command, const Spell & spell )
{
    const HeroBase * commander = GetCurrentCommander();
    const int32_t index = command.GetValue();

    bool playResistSound = false;
    TargetsInfo targets = GetTargetsForSpells( commander, spell, index, &playResistSound );

    Interface * screen = _interface.get();
    if ( screen != nullptr ) {
        screen->RedrawActionSpellCastStatus( spell, index, casterName( commander ), targets );
    }

    TargetsInfo resisted;
    const auto firstResisted = std::stable_partition( targets.begin(), targets.end(), []( const TargetInfo & info ) { return !info.resisted; } );
    resisted.assign( firstResisted, targets.end() );
    targets.erase( firstResisted, targets.end() );

    if ( screen != nullptr ) {
        screen->RedrawActionSpellCastPart1( spell, index, commander, targets );
        for ( const TargetInfo & info : resisted ) {
            if ( info.unit != nullptr ) {
                screen->RedrawActionResistSpell( *info.unit, playResistSound );
            }
        }
    }

    for ( TargetInfo & info : targets ) {
        if ( info.unit != nullptr ) {
            info.unit->ApplySpell( spell, commander, info );
        }
    }

    if ( screen != nullptr ) {
        screen->RedrawActionSpellCastPart2( spell, targets );
    }
}

Battle::TargetsInfo Battle::Arena::GetTargetsForSpells( const HeroBase * hero, const Spell & spell, const int32_t index, bool * playResistSound )
{
    TargetsInfo targets;
    targets.reserve( 8 );

    const auto listed = [&targets]( const Unit * unit ) {
        return std::any_of( targets.begin(), targets.end(), [unit]( const TargetInfo & info ) { return info.unit == unit; } );
    };
    const auto addIfAccepts = [&targets, &listed, &spell, hero]( Unit * unit ) {
        if ( unit != nullptr && !listed( unit ) && unit->AllowApplySpell( spell, hero, nullptr, false ) ) {
            targets.emplace_back( unit );
        }
    };

    if ( playResistSound != nullptr ) {
        *playResistSound = true;
    }

    const int id = spell.GetID();
    Unit * unit = GetTroopBoard( index );
    bool drawResistance = true;

    bool areaSpell = true;
    if ( unit != nullptr && id != Spell::CHAIN_LIGHTNING && id != Spell::COLD_RING ) {
        addIfAccepts( unit );
    }
    else if ( GraveyardAllowResurrect( index, spell ) ) {
        addIfAccepts( GetTroopUID( _graveyard.GetLastTroopUID( index ) ) );
        areaSpell = false;
    }

    if ( areaSpell && isRingSpell( id ) ) {
        // The centre is not part of the ring, so Cold Ring spares the unit standing on it.
        const uint32_t radius = id == Spell::FIREBLAST ? 2 : 1;
        for ( const int32_t around : Board::GetDistanceIndexes( index, radius ) ) {
            addIfAccepts( GetTroopBoard( around ) );
        }
        if ( playResistSound != nullptr ) {
            *playResistSound = false;
        }
    }
    else if ( areaSpell && id == Spell::CHAIN_LIGHTNING ) {
        // The chain draws its own resistances.
        for ( const TargetInfo & info : TargetsForChainLightning( hero, index ) ) {
            if ( !listed( info.unit ) ) {
                targets.push_back( info );
            }
        }
        if ( playResistSound != nullptr ) {
            *playResistSound = false;
        }
        drawResistance = false;
    }
    else if ( areaSpell && isMassSpell( id ) ) {
        for ( int32_t cell = 0; cell < Board::sizeInCells; ++cell ) {
            addIfAccepts( GetTroopBoard( cell ) );
        }
        if ( playResistSound != nullptr ) {
            *playResistSound = false;
        }
    }

    if ( drawResistance ) {
        const uint32_t power = spellPowerOf( hero );
        for ( TargetInfo & info : targets ) {
            const uint32_t resist = info.unit->GetMagicResist( spell, power );
            if ( resist > 0 && resist < 100 && resist >= _randomGenerator.Get( 1, 100 ) ) {
                info.resisted = true;
            }
        }
    }
    return targets;
}

Battle::TargetsInfo Battle::Arena::TargetsForChainLightning( const HeroBase * hero, const int32_t index )
{
    TargetsInfo targets;
    targets.reserve( 8 );

    // A chain needs a first link; aimed at an empty cell it strikes nobody.
    Unit * first = GetTroopBoard( index );
    if ( first == nullptr ) {
        return targets;
    }

    uint64_t place = 0;
    for ( Unit * unit : FindChainLightningTargetIndexes( hero, first ) ) {
        TargetInfo info( unit );
        info.damage = place++;
        targets.push_back( info );
    }
    return targets;
}

std::vector<Battle::Unit *> Battle::Arena::FindChainLightningTargetIndexes( const HeroBase * hero, Unit * firstUnit )
{
    std::vector<Unit *> chain;
    if ( firstUnit == nullptr ) {
        return chain;
    }

    const Spell lightning( Spell::CHAIN_LIGHTNING );
    const uint32_t power = spellPowerOf( hero );

    chain.push_back( firstUnit );
    Units excluded;
    excluded.push_back( firstUnit );
    Units candidates = _board.GetNearestTroops( *firstUnit, excluded );

    // Only the first candidates are sorted out for full immunity; later ones may still carry the chain.
    for ( auto it = candidates.begin(); it != candidates.end(); ) {
        if ( ( *it )->GetMagicResist( lightning, power ) > 99 ) {
            excluded.push_back( *it );
            it = candidates.erase( it );
        }
        else {
            ++it;
        }
    }

    while ( chain.size() < 4 && !candidates.empty() ) {
        auto chosen = candidates.begin();
        for ( auto it = candidates.begin(); it != candidates.end(); ++it ) {
            const uint32_t resist = ( *it )->GetMagicResist( lightning, power );
            if ( resist < _randomGenerator.Get( 1, 100 ) ) {
                chosen = it;
                break;
            }
        }

        Unit * link = *chosen;
        chain.push_back( link );
        excluded.push_back( link );
        candidates.erase( chosen );

        if ( chain.size() < 4 ) {
            candidates = _board.GetNearestTroops( *link, excluded );
        }
    }
    return chain;
}

void Battle::Arena::ApplyActionSpellTeleport( Command & command )
{
    const int32_t source = command.GetValue();
    const int32_t destination = command.GetValue();

    Unit * unit = GetTroopBoard( source );
    if ( unit == nullptr ) {
        return;
    }

    // An invalid or occupied destination would take the unit off the board or overwrite
    // another unit's cell, so the unit must accept the spell and be able to stand there.
    const HeroBase * commander = GetCurrentCommander();
    if ( !unit->AllowApplySpell( Spell( Spell::TELEPORT ), commander, nullptr, false ) || !Board::isValidIndex( destination )
         || !_board.cellAt( destination )->isPassable3( *unit, false ) ) {
        return;
    }

    Position position = Position::GetPositionWhenMoved( *unit, destination );
    if ( position.GetHead() == nullptr ) {
        return;
    }
    if ( position.isReflect() != unit->GetPosition().isReflect() ) {
        position.Swap();
    }
    // Sent to its own head, a two-cell unit lands one cell further on, where another may stand.
    if ( !position.isFreeFor( *unit ) ) {
        ERROR_LOG( "Unit " << unit->GetUID() << " cannot be teleported to cell " << destination << ": its landing place is taken" );
        return;
    }

    if ( _interface != nullptr ) {
        TargetsInfo targets;
        targets.emplace_back( unit );
        _interface->RedrawActionSpellCastStatus( Spell( Spell::TELEPORT ), source, casterName( commander ), targets );
        _interface->RedrawActionTeleportSpell( *unit, position.GetHead()->GetIndex() );
    }

    unit->SetPosition( position );
    unit->UpdateDirection();
}

void Battle::Arena::ApplyActionSpellMirrorImage( Command & command )
{
    const int32_t index = command.GetValue();

    Unit * unit = GetTroopBoard( index );
    if ( unit == nullptr ) {
        return;
    }

    // A second image would orphan the first, and an enemy's image would fight for the caster.
    const HeroBase * commander = GetCurrentCommander();
    if ( !unit->AllowApplySpell( Spell( Spell::MIRROR_IMAGE ), commander, nullptr, false ) ) {
        return;
    }

    const int32_t head = unit->GetHeadIndex();
    Indexes candidates = Board::GetDistanceIndexes( head, 4 );
    // Ties go to the lower index, so a replay puts the image where the original did.
    std::sort( candidates.begin(), candidates.end() );
    std::stable_sort( candidates.begin(), candidates.end(),
                      [head]( const int32_t left, const int32_t right ) { return Board::GetDistance( head, left ) < Board::GetDistance( head, right ); } );

    const auto found
        = std::find_if( candidates.begin(), candidates.end(), [unit]( const int32_t cell ) { return Board::isValidMirrorImageIndex( cell, unit ); } );
    if ( found == candidates.end() ) {
        if ( _interface != nullptr ) {
            _interface->SetStatus( Translation::gettext( "Spell failed!" ), true );
        }
        return;
    }

    // The found cell and the one behind it, on the unit's tail side, are both free
    // (Board::isValidMirrorImageIndex), so the landing position is that pair.
    const Position position = Position::GetPositionWhenMoved( *unit, *found );
    if ( !position.isFreeFor( *unit ) ) {
        ERROR_LOG( "No room for a mirror image of unit " << unit->GetUID() << " at cell " << *found );
        return;
    }

    if ( _interface != nullptr ) {
        TargetsInfo targets;
        targets.emplace_back( unit );
        _interface->RedrawActionSpellCastStatus( Spell( Spell::MIRROR_IMAGE ), index, casterName( commander ), targets );
        _interface->RedrawActionMirrorImageSpell( *unit, position );
    }

    // Made on its place at once: made on its head cell and only then moved, a two-cell
    // image would first take the cell ahead from whoever stood there.
    CreateMirrorImage( *unit, position );
}

void Battle::Arena::ApplyActionSpellEarthQuake( Command & /* command */ )
{
    const HeroBase * commander = GetCurrentCommander();
    if ( _interface != nullptr ) {
        _interface->RedrawActionSpellCastStatus( Spell( Spell::EARTHQUAKE ), -1, casterName( commander ), TargetsInfo() );
        _interface->RedrawActionEarthQuakeSpell( GetCastleTargets() );
    }

    const auto range = earthquakeRange( spellPowerOf( commander ) );
    for ( const int32_t wall : { 8, 29, 73, 96 } ) {
        Cell * cell = _board.cellAt( wall );
        const int strength = cell->GetObject();
        if ( strength > 0 ) {
            const int damage = static_cast<int>( _randomGenerator.Get( range.first, range.second ) );
            cell->SetObject( strength - std::min( damage, strength ) );
        }
    }

    for ( const int type : { 1, 4 } ) {
        Tower * tower = GetTower( type );
        if ( tower != nullptr && tower->isValid() && _randomGenerator.Get( 0, 1 ) == 1 ) {
            tower->SetDestroy();
        }
    }
}

void Battle::Arena::ApplyActionSpellSummonElemental( Command & /* command */, const Spell & spell )
{
    Unit * elemental = CreateElemental( spell );
    // Nothing was summoned, so there is nothing to show.
    if ( elemental == nullptr || _interface == nullptr ) {
        return;
    }
    _interface->RedrawActionSpellCastStatus( spell, -1, casterName( GetCurrentCommander() ), TargetsInfo() );
    _interface->RedrawActionSummonElementalSpell( *elemental );
}
