/*
 * Sets up and tears down a battle and answers the questions its units, spells, siege machines and
 * screen ask about it. The constructor registers the arena in one file-wide pointer, builds the
 * attacker's and then the defender's force, and prepares either a siege or an open field, with a
 * screen if one was wanted and could be made. The static getters read that pointer, while the
 * member queries work on the arena's own forces, board, graveyard and pathfinder. Questions about
 * the current side go through the current colour, so the answers change as the turn passes. Path
 * queries read what the pathfinder last calculated, so it must have been run for the acting unit
 * first.
 */
#include "battle_arena.h"

#include <algorithm>
#include <vector>

#include "agg_async.h"
#include "army.h"
#include "audio.h"
#include "localevent.h"
#include "logging.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "timing.h"
#include "maps.h"
#include "artifact.h"
#include "battle_cell.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "castle.h"
#include "heroes.h"
#include "heroes_base.h"
#include "kingdom.h"
#include "monster.h"
#include "rand.h"
#include "skill.h"
#include "spell_formulas.h"
#include "tools.h"
#include "translations.h"
#include "world.h"

namespace {
    // The one battle running, if any.
    Battle::Arena * runningArena = nullptr;
    // Only tests install one.
    Battle::Arena::Observer * installedObserver = nullptr;

    // The adventure map's ambient loops, all stopped before a shown battle starts.
    constexpr size_t ambientLoopCount = 28;
    constexpr uint64_t openingSoundWaitMs = 3000;

    // The four walls the catapult attacks, in the order of their target numbers.
    constexpr int32_t wallIndexes[] = { 8, 29, 73, 96 };

    // Where the slot of each tower type lies in the arena's list.
    int towerSlot( const int type )
    {
        // An unknown type gives -1, which callers must test before indexing the tower list;
        // GetTower then answers null and towerStands answers false.
        switch ( type ) {
        case Battle::TOWER_LEFT:
            return 0;
        case Battle::TOWER_MAIN:
            return 1;
        case Battle::TOWER_RIGHT:
            return 2;
        default:
            return -1;
        }
    }

    // The elemental each summoning spell brings.
    int summonedMonster( const Spell & spell )
    {
        // A spell that summons nothing maps to UNKNOWN, so hasOtherElemental would count any
        // summoned elemental on that side as a different kind.
        switch ( spell.GetID() ) {
        case Spell::SUMMON_EARTH_ELEMENTAL:
            return Monster::EARTH_ELEMENTAL;
        case Spell::SUMMON_AIR_ELEMENTAL:
            return Monster::AIR_ELEMENTAL;
        case Spell::SUMMON_FIRE_ELEMENTAL:
            return Monster::FIRE_ELEMENTAL;
        case Spell::SUMMON_WATER_ELEMENTAL:
            return Monster::WATER_ELEMENTAL;
        default:
            return Monster::UNKNOWN;
        }
    }

    // A side may hold elementals of one kind only.
    bool hasOtherElemental( const Battle::Force & force, const Spell & spell )
    {
        // Looking at one summoned unit is enough, because a second kind is refused before it can
        // join. With Air Elementals present, another Air summons passes and a Fire summons is
        // refused.
        const Battle::Unit * elemental = force.FindMode( Battle::MODE_SUMMONED_ELEMENTAL );
        return elemental != nullptr && elemental->GetID() != summonedMonster( spell );
    }

    // The board of a siege: walls, tower foundations, the gate and the catapult's cell.
    void placeSiegeCells( Battle::Board & board, const Castle & castle )
    {
        // The object number doubles as the wall's target value: GetCastleTargetValue returns it
        // unchanged, so a fortified town starts with a different value in these four cells.
        const int wall = castle.isFortificationBuild() ? Battle::OBJECT_WALL_STRONG : Battle::OBJECT_WALL_WEAK;
        board.cellAt( 77 )->SetObject( Battle::OBJECT_BLOCKED );
        for ( const int32_t index : wallIndexes ) {
            board.cellAt( index )->SetObject( wall );
        }
        // These cells get the weak wall whatever the town has built. They are not in wallIndexes,
        // so the castle target methods neither read nor change them, and a gap here would not
        // count as a breach for IsShootingPenalty.
        for ( const int32_t index : { 40, 62, 19, 85 } ) {
            board.cellAt( index )->SetObject( Battle::OBJECT_WALL_WEAK );
        }
        board.cellAt( 50 )->SetObject( Battle::OBJECT_BLOCKED );
    }
} // namespace

Battle::Arena * Battle::GetArena()
{
    return runningArena;
}

void Battle::Arena::SetObserver( Observer * observer )
{
    // The pointer is borrowed, not owned. Whoever installs an observer has to pass null before
    // destroying it, or later calls would reach a dead object.
    installedObserver = observer;
}

Battle::Arena::Observer * Battle::Arena::GetObserver()
{
    return installedObserver;
}

Battle::Arena::Arena( Army & attacker, Army & defender, const int32_t tileIndex, const bool shown, Rand::DeterministicRandomGenerator & randomGenerator )
    : _tileIndex( tileIndex )
    , _randomGenerator( randomGenerator )
{
    Castle * town = Maps::isValidAbsIndex( tileIndex ) ? world.getCastleEntrance( Maps::GetPoint( tileIndex ) ) : nullptr;
    // This records that a town stands on the tile even when no siege follows, either because it
    // has no castle or because both heroes are there. _castle is the field that tells a siege.
    _isTown = town != nullptr;
    _usageSpells.reserve( 20 );

    // Units place themselves on the running battle's board, so the arena runs before they are made.
    runningArena = this;
    // Both forces draw from the same random and uid generators, so swapping these two lines would
    // renumber the units. Until the second line is done _army2 is null, and code reached from the
    // making of a force must allow for that.
    _army1 = std::make_unique<Force>( attacker, false, _randomGenerator, _uidGenerator );
    _army2 = std::make_unique<Force>( defender, true, _randomGenerator, _uidGenerator );

    if ( town != nullptr && town->isCastle() ) {
        const std::pair<Heroes *, Heroes *> heroes = world.GetHeroes( *town );
        // A town whose guest and guard both stand there is fought for in front of its gate.
        if ( heroes.first == nullptr || heroes.second == nullptr ) {
            _castle = town;
        }
    }

    if ( shown ) {
        // Create may return null, so everything below tests _interface rather than the shown flag.
        // A battle that was to be shown but got no screen takes the automatic path.
        _interface = Interface::Create( *this, tileIndex );
    }
    if ( _interface ) {
        _board.SetArea( _interface->GetArea() );
        _orderOfUnits = std::make_unique<Units>();
        _orderOfUnits->reserve( 25 );
        // The screen keeps working with a plain pointer to this list, which the arena owns. The
        // destructor therefore releases the screen first and the list after it.
        _interface->SetArmiesOrder( _orderOfUnits.get() );
    }
    else {
        // Nobody can give a human side its orders: the artificial opponent plays it.
        for ( const Force * force : { _army1.get(), _army2.get() } ) {
            if ( ( force->GetControl() & CONTROL_HUMAN ) != 0 ) {
                // Colours are combined as bits. If both sides are human with colours 1 and 4, the
                // mask becomes 1 | 4 = 5, and AutoBattleInProgress finds the second side with 5 &
                // 4.
                _autoBattleColors |= force->GetColor();
            }
        }
    }

    if ( _castle != nullptr ) {
        _bridge = std::make_unique<Bridge>();
        placeSiegeCells( _board, *_castle );
        // The turrets the town has built, the ballista and the attacking commander's catapult,
        // with the uids after the forces' (battle_siege_actions.cpp).
        createSiegeParts();
    }
    else {
        // No scenery is stored as 0, the same value a siege leaves in the field, so users of
        // GetICNCovr have one number to test for nothing to draw.
        const ICN::IcnId cover = _board.SetScenery( tileIndex );
        _covrIcnId = cover == ICN::UNKNOWN ? 0 : static_cast<int>( cover );
    }

    if ( _interface ) {
        if ( Settings::Get().ExtGameUseFade() ) {
            norvane::FadeDisplay( 500 );
        }
        _interface->fullRedraw();
        norvane::Display::instance().render();

        // The battle starts after its opening sound. The adventure map's ambient loops never
        // end by themselves, so they stop first, and a sound that keeps playing for any
        // other reason delays the battle by a few seconds at most.
        AGG::LoadLOOPXXSounds( std::vector<int>( ambientLoopCount, 0 ), false );
        const norvane::TimeDelay waited( openingSoundWaitMs );
        LocalEvent & le = LocalEvent::Get();
        // The condition does all the work, so the body is empty. The wait ends when nothing plays
        // any more, when 3000 ms have passed, or when HandleEvents returns false, and events go on
        // being handled meanwhile.
        while ( Mixer::isPlaying( -1 ) && !waited.isPassed() && le.HandleEvents( true, false ) ) {
        }
    }
}

Battle::Arena::~Arena()
{
    // The arena stays registered while its parts are released, so the static getters still answer
    // if a destructor calls them. From here on nothing may ask a question by colour or uid, since
    // those methods dereference the two forces without a test.
    _army1.reset();
    _army2.reset();
    for ( std::unique_ptr<Tower> & tower : _towers ) {
        tower.reset();
    }
    _catapult.reset();
    _interface.reset();
    _orderOfUnits.reset();
    _bridge.reset();
    // The test keeps a later arena registered if one was made before this one is destroyed;
    // clearing the pointer regardless would hide the battle that is still running.
    if ( runningArena == this ) {
        runningArena = nullptr;
    }
}

Battle::Board * Battle::Arena::GetBoard()
{
    return runningArena != nullptr ? &runningArena->_board : nullptr;
}

Battle::Graveyard * Battle::Arena::GetGraveyard()
{
    return runningArena != nullptr ? &runningArena->_graveyard : nullptr;
}

const Castle * Battle::Arena::GetCastle()
{
    return runningArena != nullptr ? runningArena->_castle : nullptr;
}

Battle::Bridge * Battle::Arena::GetBridge()
{
    return runningArena != nullptr ? runningArena->_bridge.get() : nullptr;
}

Battle::Interface * Battle::Arena::GetInterface()
{
    // This is null in a running battle without a screen as well, so callers have to test it even
    // when they know that a battle is on.
    return runningArena != nullptr ? runningArena->_interface.get() : nullptr;
}

Battle::Tower * Battle::Arena::GetTower( const int type )
{
    const int slot = towerSlot( type );
    // Unlike towerStands, this does not ask whether the tower is still valid. A tower that
    // isAnyTowerPresent no longer counts is still returned here.
    return runningArena != nullptr && slot >= 0 ? runningArena->_towers[slot].get() : nullptr;
}

bool Battle::Arena::isAnyTowerPresent()
{
    if ( runningArena == nullptr ) {
        return false;
    }
    for ( const int type : { TOWER_LEFT, TOWER_MAIN, TOWER_RIGHT } ) {
        if ( runningArena->towerStands( type ) ) {
            return true;
        }
    }
    return false;
}

bool Battle::Arena::towerStands( const int type ) const
{
    const int slot = towerSlot( type );
    // The order of the tests matters: the slot must be known to be 0 or more before it is used as
    // an index, and the pointer must be set before isValid is called.
    return slot >= 0 && _towers[slot] != nullptr && _towers[slot]->isValid();
}


Battle::Force & Battle::Arena::getForce( const int color )
{
    return color == GetArmyColor1() ? *_army1 : *_army2;
}

Battle::Force & Battle::Arena::getEnemyForce( const int color )
{
    return color == GetArmyColor1() ? *_army2 : *_army1;
}

const Battle::Force & Battle::Arena::getForce( const int color ) const
{
    return color == GetArmyColor1() ? *_army1 : *_army2;
}

const Battle::Force & Battle::Arena::getEnemyForce( const int color ) const
{
    return color == GetArmyColor1() ? *_army2 : *_army1;
}

const HeroBase * Battle::Arena::getCommander( const int color ) const
{
    return getForce( color ).GetCommander();
}

const HeroBase * Battle::Arena::getEnemyCommander( const int color ) const
{
    return getEnemyForce( color ).GetCommander();
}

int Battle::Arena::GetOppositeColor( const int color ) const
{
    return color == GetArmyColor1() ? GetArmyColor2() : GetArmyColor1();
}

bool Battle::Arena::IsShootingPenalty( const Unit & attacker, const Unit & defender ) const
{
    if ( _castle == nullptr || attacker.Modes( MODE_TOWER ) || defender.Modes( MODE_TOWER ) ) {
        return false;
    }

    const HeroBase * commander = attacker.GetCommander();
    // Any level of the skill above 0 lifts the penalty; the level makes no difference here. A
    // shooter without a commander goes on to the wall tests.
    if ( commander != nullptr &&
         ( commander->hasArtifact( Artifact( Artifact::GOLDEN_BOW ) ) || commander->GetLevelSkill( Skill::Secondary::ARCHERY ) > 0 ) ) {
        return false;
    }

    // Only a shot from outside the walls at a unit inside crosses them.
    if ( !attacker.OutOfWalls() || attacker.OutOfWalls() == defender.OutOfWalls() ) {
        return false;
    }

    // The line of fire is checked as a series of points between the two back points. One point
    // within the cell of a wall that is gone lifts the penalty; a wall that is damaged but still
    // has an object does not.
    for ( const norvane::Point & point : norvane::GetLinePoints( attacker.GetBackPoint(), defender.GetBackPoint(), 14 ) ) {
        for ( const int32_t index : wallIndexes ) {
            const Cell * wall = _board.cellAt( index );
            if ( wall->GetObject() == OBJECT_NONE && wall->GetPos().contains( point ) ) {
                return false;
            }
        }
    }
    return true;
}

Battle::Force & Battle::Arena::GetCurrentForce()
{
    // The current colour starts at 0, and a colour that is not the attacker's selects the
    // defender. Before a turn has set it, this gives the defender's force unless the attacker's
    // own colour is 0.
    return getForce( _currentColor );
}

const Battle::Force & Battle::Arena::GetCurrentForce() const
{
    return getForce( _currentColor );
}

const Battle::Force::Figures * Battle::Arena::GetFiguresOf( const Army * army ) const
{
    if ( army == nullptr ) {
        return nullptr;
    }
    // The forces are made one after the other while the arena already runs.
    for ( const Force * force : { _army1.get(), _army2.get() } ) {
        if ( force != nullptr && force->isBuiltFrom( *army ) ) {
            return &force->GetFigures();
        }
    }
    return nullptr;
}

const HeroBase * Battle::Arena::GetCurrentCommander() const
{
    return getCommander( _currentColor );
}

void Battle::Arena::FadeArena( const bool retreatOrSurrender ) const
{
    if ( _interface ) {
        _interface->FadeArena( retreatOrSurrender );
    }
}

bool Battle::Arena::DialogBattleSummary( const Result & result, const std::vector<Artifact> & spoils, const bool allowToRestart )
{
    if ( _interface ) {
        return _interface->DialogBattleSummary( result, spoils, allowToRestart );
    }
    // This screen lives for the length of the call and is not stored in _interface, so the battle
    // still counts as one without a screen afterwards.
    const std::unique_ptr<Interface> screen = Interface::Create( *this, _tileIndex );
    return screen != nullptr && screen->DialogBattleSummary( result, spoils, allowToRestart );
}

void Battle::Arena::DialogBattleNecromancy( const uint32_t raised, const int monster )
{
    if ( _interface ) {
        _interface->DialogBattleNecromancy( raised, monster );
        return;
    }
    if ( const std::unique_ptr<Interface> screen = Interface::Create( *this, _tileIndex ); screen != nullptr ) {
        screen->DialogBattleNecromancy( raised, monster );
    }
}

Battle::Unit * Battle::Arena::GetTroopUID( const uint32_t uid )
{
    Unit * unit = _army1->FindUID( uid );
    return unit != nullptr ? unit : _army2->FindUID( uid );
}

const Battle::Unit * Battle::Arena::GetTroopUID( const uint32_t uid ) const
{
    const Unit * unit = _army1->FindUID( uid );
    return unit != nullptr ? unit : _army2->FindUID( uid );
}

Battle::Unit * Battle::Arena::GetTroopBoard( const int32_t index )
{
    return Board::isValidIndex( index ) ? _board.cellAt( index )->GetUnit() : nullptr;
}

const Battle::Unit * Battle::Arena::GetTroopBoard( const int32_t index ) const
{
    return Board::isValidIndex( index ) ? _board.cellAt( index )->GetUnit() : nullptr;
}

bool Battle::Arena::CanRetreatOpponent( const int color ) const
{
    const HeroBase * commander = getCommander( color );
    // A commander who is not a hero cannot flee. The town test below applies to the defending side
    // alone, so an attacking hero may retreat whatever inCastle would say.
    if ( commander == nullptr || !commander->isHeroes() ) {
        return false;
    }
    // A hero defending from inside a town has nowhere to flee to.
    return color == GetArmyColor1() || commander->inCastle() == nullptr;
}

bool Battle::Arena::CanSurrenderOpponent( const int color ) const
{
    const HeroBase * commander = getCommander( color );
    const HeroBase * enemy = getEnemyCommander( color );
    // Surrender needs a hero on both sides, while retreat looks at the side's own commander alone.
    // A defender inside a town, who cannot retreat, may still surrender if the kingdom has a town.
    if ( commander == nullptr || !commander->isHeroes() || enemy == nullptr || !enemy->isHeroes() ) {
        return false;
    }
    // A surrendered hero returns to one of the kingdom's towns.
    return !world.GetKingdom( commander->GetColor() ).GetCastles().empty();
}

bool Battle::Arena::isSpellcastDisabled() const
{
    const Artifact sphere( Artifact::SPHERE_OF_NEGATION );
    const HeroBase * first = _army1->GetCommander();
    const HeroBase * second = _army2->GetCommander();
    // One sphere on either side silences both commanders, so the answer does not depend on whose
    // turn it is.
    return ( first != nullptr && first->hasArtifact( sphere ) ) || ( second != nullptr && second->hasArtifact( sphere ) );
}

bool Battle::Arena::isDisableCastSpell( const Spell & spell, std::string * message )
{
    // Writes the translated reason when the caller gave a place for it and returns true, so each
    // refusal is one return statement. The tests run in a fixed order and the first that fails
    // supplies the text; when the spell is allowed, message is left untouched.
    const auto refuse = [message]( const char * text ) {
        if ( message != nullptr ) {
            *message = Translation::gettext( text );
        }
        return true;
    };

    if ( isSpellcastDisabled() ) {
        return refuse( "The Sphere of Negation artifact is in effect for this battle, disabling all combat spells." );
    }

    const HeroBase * commander = GetCurrentCommander();
    // False here means merely that nothing forbids the spell. Callers must find out for themselves
    // whether the side has a commander to cast it.
    if ( commander == nullptr ) {
        return false;
    }
    if ( commander->Modes( HeroBase::SPELL_CAST_THIS_ROUND ) ) {
        return refuse( "You have already cast a spell this round." );
    }
    if ( spell.GetID() == Spell::EARTHQUAKE && _castle == nullptr ) {
        return refuse( "That spell will affect no one!" );
    }
    // A summons is decided completely in this block. It needs a free cell beside the commander
    // instead of a target, so the search of the board below would be the wrong question for it.
    if ( spell.isSummon() ) {
        if ( hasOtherElemental( GetCurrentForce(), spell ) ) {
            return refuse( "You may only summon one type of elemental per combat." );
        }
        if ( GetFreePositionNearHero( _currentColor ) >= 0 ) {
            return false;
        }
        return refuse( "There is no open space adjacent to your hero to summon an Elemental to." );
    }
    if ( !spell.isValid() ) {
        return false;
    }

    // One cell that accepts the spell is enough. An occupied cell is judged by its living unit and
    // an empty one by the body lying there, so a body beneath a living unit does not make a
    // resurrection castable.
    for ( int32_t index = 0; index < Board::sizeInCells; ++index ) {
        const Unit * unit = _board.cellAt( index )->GetUnit();
        if ( unit != nullptr ? unit->AllowApplySpell( spell, commander, nullptr, false ) : GraveyardAllowResurrect( index, spell ) ) {
            return false;
        }
    }
    return refuse( "That spell will affect no one!" );
}

Battle::Indexes Battle::Arena::GetPath( const Unit & unit, const Position & position )
{
    return _board.GetPath( unit, position );
}

uint32_t Battle::Arena::CalculateMoveDistance( const int32_t index ) const
{
    // An index off the board gets 65535, the same cost MoveToUnit starts with, so comparing for
    // the smaller cost discards it without a special case.
    return Board::isValidIndex( index ) ? _globalAIPathfinder.getDistance( index ) : 65535;
}

bool Battle::Arena::hexIsPassable( const int32_t index ) const
{
    return Board::isValidIndex( index ) && _globalAIPathfinder.hexIsPassable( index );
}

Battle::Indexes Battle::Arena::getAllAvailableMoves( const uint32_t moveRange ) const
{
    return _globalAIPathfinder.getAllAvailableMoves( moveRange );
}

Battle::Indexes Battle::Arena::CalculateTwoMoveOverlap( const int32_t index, const uint32_t moveRange ) const
{
    return _globalAIPathfinder.findTwoMovesOverlap( index, moveRange );
}

Battle::MoveToUnit Battle::Arena::CalculateMoveToUnit( const Unit & target ) const
{
    MoveToUnit result;
    const int32_t head = target.GetHeadIndex();
    if ( !Board::isValidIndex( head ) ) {
        return result;
    }

    const BattleNode & headNode = _globalAIPathfinder.getNode( head );
    // The target's cell is entered from _from, so that neighbour is where the acting unit would
    // stop; -1 means the search found no way there, and the result keeps its cost of 65535.
    if ( headNode._from != -1 ) {
        result.cell = headNode._from;
        result.cost = headNode._cost;
    }

    const int32_t tail = target.GetTailIndex();
    if ( Board::isValidIndex( tail ) ) {
        const BattleNode & tailNode = _globalAIPathfinder.getNode( tail );
        // The tail replaces the head only when it is strictly cheaper. With costs of 5 for the
        // head and 3 for the tail, the tail's neighbour wins; at 4 and 4 the head's stays. If the
        // head was not reached, any tail cost below 65535 wins.
        if ( tailNode._from != -1 && tailNode._cost < result.cost ) {
            result.cell = tailNode._from;
            result.cost = tailNode._cost;
        }
    }
    return result;
}

int32_t Battle::Arena::GetNearestReachableCell( const Unit & unit, const int32_t destination ) const
{
    const auto reachableHead = [&unit]( const int32_t index ) -> int32_t {
        const Position position = Position::GetReachable( unit, index );
        // A two-cell unit needs room for both halves, so a position with a head but no tail counts
        // as unreachable. The head returned may differ from the cell asked about, since the unit
        // may cover that cell with its tail.
        if ( position.GetHead() == nullptr || ( unit.isWide() && position.GetTail() == nullptr ) ) {
            return -1;
        }
        return position.GetHead()->GetIndex();
    };

    const int32_t direct = reachableHead( destination );
    if ( direct >= 0 ) {
        return direct;
    }

    const Indexes path = _globalAIPathfinder.buildPath( destination );
    // The path is tried from its last cell backwards, and the first cell the unit can stand on is
    // taken. For a path of 12, 13, 14 where 14 and 13 fail, the answer is 12's head cell. An empty
    // path gives -1.
    for ( auto it = path.rbegin(); it != path.rend(); ++it ) {
        const int32_t head = reachableHead( *it );
        if ( head >= 0 ) {
            return head;
        }
    }
    return -1;
}

Battle::Unit * Battle::Arena::GraveyardLastTroop( const int32_t index ) const
{
    const uint32_t uid = _graveyard.GetLastTroopUID( index );
    // A uid of 0 stands for a cell without a body. The cast lets a const arena hand out a unit
    // that can be changed, so callers must not take the const of this method as protection for the
    // unit.
    return uid != 0 ? const_cast<Arena *>( this )->GetTroopUID( uid ) : nullptr;
}

std::vector<Battle::Unit *> Battle::Arena::GetGraveyardTroops( const int32_t index ) const
{
    std::vector<Unit *> units;
    for ( const uint32_t uid : _graveyard.GetTroopUIDs( index ) ) {
        units.push_back( const_cast<Arena *>( this )->GetTroopUID( uid ) );
    }
    return units;
}

Battle::Indexes Battle::Arena::GraveyardClosedCells() const
{
    return _graveyard.GetClosedCells();
}

bool Battle::Arena::GraveyardAllowResurrect( const int32_t index, const Spell & spell ) const
{
    if ( !spell.isResurrect() || !Board::isValidIndex( index ) ) {
        return false;
    }
    const HeroBase * commander = GetCurrentCommander();
    const Unit * dead = GraveyardLastTroop( index );
    // The body is judged for the commander of the side whose turn it is, so the answer for one
    // cell can change when the turn passes to the other side.
    if ( commander == nullptr || dead == nullptr || !dead->AllowApplySpell( spell, commander, nullptr, false ) ) {
        return false;
    }
    if ( GetTroopBoard( index ) != nullptr ) {
        return false;
    }
    if ( dead->isWide() ) {
        // The body's other cell must be free too.
        const int32_t other = dead->GetHeadIndex() == index ? dead->GetTailIndex() : dead->GetHeadIndex();
        if ( GetTroopBoard( other ) != nullptr ) {
            return false;
        }
    }
    return true;
}

int Battle::Arena::GetCastleTargetValue( const int target ) const
{
    switch ( target ) {
    case CAT_WALL1:
    case CAT_WALL2:
    case CAT_WALL3:
    case CAT_WALL4:
        // Target numbers start at 1 and the list at 0, so CAT_WALL3 gives 3 - 1 = 2 and cell 73.
        // Walls answer with their object number, the other targets with 1 while standing and 0
        // once gone.
        return _board.cellAt( wallIndexes[target - CAT_WALL1] )->GetObject();
    case CAT_TOWER1:
        return towerStands( TOWER_LEFT ) ? 1 : 0;
    case CAT_TOWER2:
        return towerStands( TOWER_RIGHT ) ? 1 : 0;
    case CAT_CENTRAL_TOWER:
        return towerStands( TOWER_MAIN ) ? 1 : 0;
    case CAT_BRIDGE:
        return _bridge != nullptr && !_bridge->isDestroy() ? 1 : 0;
    default:
        return 0;
    }
}

void Battle::Arena::SetCastleTargetValue( const int target, const int value )
{
    // The value counts for walls alone. For a tower or the bridge, naming the target destroys it
    // whatever the value, and repeating the call on one already destroyed changes nothing.
    switch ( target ) {
    case CAT_WALL1:
    case CAT_WALL2:
    case CAT_WALL3:
    case CAT_WALL4:
        // A breached wall stays at 0, however hard a command says it was hit.
        _board.cellAt( wallIndexes[target - CAT_WALL1] )->SetObject( std::max( value, 0 ) );
        break;
    case CAT_TOWER1:
    case CAT_TOWER2:
    case CAT_CENTRAL_TOWER: {
        const int type = target == CAT_TOWER1 ? TOWER_LEFT : ( target == CAT_TOWER2 ? TOWER_RIGHT : TOWER_MAIN );
        if ( towerStands( type ) ) {
            _towers[towerSlot( type )]->SetDestroy();
        }
        break;
    }
    case CAT_BRIDGE:
        if ( _bridge != nullptr && !_bridge->isDestroy() ) {
            // A raised bridge is lowered before it is destroyed. The animation runs before the
            // state changes, and the state changes without a screen too, so shown and unshown
            // battles end up with the same bridge.
            if ( !_bridge->isDown() ) {
                if ( _interface ) {
                    _interface->RedrawBridgeAnimation( true );
                }
                _bridge->SetDown( true );
            }
            _bridge->SetDestroy();
        }
        break;
    default:
        break;
    }
}

std::vector<int> Battle::Arena::GetCastleTargets() const
{
    // The list holds standing walls first and then side towers, in a fixed order that a choice by
    // position depends on. The central tower and the bridge are left out although
    // GetCastleTargetValue knows them, so a caller that wants them must ask separately.
    std::vector<int> targets;
    targets.reserve( 8 );
    for ( const int target : { CAT_WALL1, CAT_WALL2, CAT_WALL3, CAT_WALL4 } ) {
        if ( GetCastleTargetValue( target ) != 0 ) {
            targets.push_back( target );
        }
    }
    for ( const int target : { CAT_TOWER1, CAT_TOWER2 } ) {
        if ( GetCastleTargetValue( target ) != 0 ) {
            targets.push_back( target );
        }
    }
    return targets;
}

int32_t Battle::Arena::GetFreePositionNearHero( const int color ) const
{
    static constexpr int32_t attackerCells[] = { 11, 22, 33 };
    static constexpr int32_t defenderCells[] = { 21, 32, 43 };

    const int32_t * cells = nullptr;
    // The colour rule of getForce does not hold here: a colour that belongs to neither side gets
    // -1 instead of the defender's cells.
    if ( color == GetArmyColor1() ) {
        cells = attackerCells;
    }
    else if ( color == GetArmyColor2() ) {
        cells = defenderCells;
    }
    else {
        return -1;
    }

    // The first suitable cell wins, so the order of the lists is the order of preference. With a
    // unit on 11, the attacker's next choice is 22.
    for ( int i = 0; i < 3; ++i ) {
        const Cell * cell = _board.cellAt( cells[i] );
        if ( cell->isPassable1( true ) && cell->GetUnit() == nullptr ) {
            return cells[i];
        }
    }
    return -1;
}

Battle::Unit * Battle::Arena::CreateElemental( const Spell & spell )
{
    HeroBase * commander = GetCurrentForce().GetCommander();
    const int32_t index = GetFreePositionNearHero( _currentColor );
    // Every refusal comes before the uid is drawn, so a failed summons does not shift the numbers
    // of units made later. The tests repeat those of isDisableCastSpell, since this method can be
    // called without it.
    if ( commander == nullptr || index < 0 || hasOtherElemental( GetCurrentForce(), spell ) ) {
        return nullptr;
    }

    const Monster monster( spell );
    if ( !monster.isValid() ) {
        return nullptr;
    }
    const uint32_t count = norvane::getSummonMonsterCount( spell, static_cast<uint32_t>( commander->GetPower() ), commander );
    // Elementals of the defending side are created reflected, those of the attacker are not.
    const bool reflect = commander == _army2->GetCommander();

    auto unit = std::make_unique<Unit>( Troop( monster, count ), index, reflect, _randomGenerator, _uidGenerator.GetUniqueId() );
    unit->SetModes( MODE_SUMMONED_ELEMENTAL );
    unit->SetArmy( commander->GetArmy() );
    // The smart pointer lets go here, and the force takes the unit over on the next line. The
    // plain pointer returned is for use, not for deletion by the caller.
    Unit * added = unit.release();
    GetCurrentForce().push_back( added );
    return added;
}

Battle::Unit * Battle::Arena::CreateMirrorImage( Unit & unit, const Position & position )
{
    // The image shares the unit's size, so the unit answers for it whether the place is free.
    // (Built on a cell, a two-cell creature would read it as its tail and stand one cell
    // further on, on whatever stands there, before it could be moved to its place.)
    if ( !position.isFreeFor( unit ) || position.contains( unit.GetHeadIndex() ) || position.contains( unit.GetTailIndex() ) ) {
        ERROR_LOG( "No room for a mirror image of unit " << unit.GetUID() << " at cell "
                                                          << ( position.GetHead() != nullptr ? position.GetHead()->GetIndex() : -1 ) );
        return nullptr;
    }
    // The image takes the unit's present count and starts with cell -1, off the board. SetPosition
    // then places it with the whole position at once.
    auto image = std::make_unique<Unit>( Troop( unit, unit.GetCount() ), -1, unit.isReflect(), _randomGenerator, _uidGenerator.GetUniqueId() );
    image->SetPosition( position );
    // The two units point at each other, and the two modes set below tell which is the image and
    // which the owner. Links and modes belong together, so a change to one of them has to cover
    // the other.
    image->SetMirror( &unit );
    unit.SetMirror( image.get() );
    if ( unit.GetArmy() != nullptr ) {
        image->SetArmy( *unit.GetArmy() );
    }
    image->SetModes( MODE_IS_MIRROR_IMAGE );
    unit.SetModes( MODE_HAS_MIRROR_IMAGE );
    Unit * added = image.release();
    // The image joins the force whose turn it is, not the force looked up from the unit. The unit
    // therefore has to belong to the current side.
    GetCurrentForce().push_back( added );
    return added;
}

bool Battle::Arena::CanToggleAutoBattle() const
{
    const HeroBase * commander = GetCurrentCommander();
    // A side without a commander cannot switch, and neither can one whose commander the computer
    // controls.
    return commander != nullptr && !commander->isControlAI();
}

bool Battle::Arena::AutoBattleInProgress() const
{
    // The colour's bit alone is not enough. A human side without a commander may have its bit set
    // in a battle without a screen, yet this still answers false for it.
    return ( _autoBattleColors & _currentColor ) != 0 && CanToggleAutoBattle();
}
