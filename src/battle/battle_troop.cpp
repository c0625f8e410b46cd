#include "battle_troop.h"

#include "rand.h"

Battle::ModesAffected::ModesAffected()
{
    _entries.reserve( 3 );
}

void Battle::ModesAffected::AddMode( const uint32_t /* mode */, const uint32_t /* duration */ ) {}

uint32_t Battle::ModesAffected::GetMode( const uint32_t /* mask */ ) const
{
    return 0;
}

void Battle::ModesAffected::RemoveMode( const uint32_t /* mask */ ) {}

void Battle::ModesAffected::DecreaseDuration() {}

uint32_t Battle::ModesAffected::FindZeroDuration() const
{
    return 0;
}

Battle::Unit::Unit( const Troop & troop, const int32_t /* index */, const bool reflect,
                    Rand::DeterministicRandomGenerator & randomGenerator, const uint32_t uid )
    : ArmyTroop( nullptr, troop ), _animation( troop.GetID() ), _uid( uid ), _hitPoints( troop.GetHitPoints() ),
      _initialCount( troop.GetCount() ), _shots( troop.GetShots() ), _isReflect( reflect ), _idleDelay( _animation.getIdleDelay() ),
      _randomGenerator( randomGenerator )
{}

Battle::Unit::~Unit() = default;

uint32_t Battle::Unit::GetHitPointsLeft() const
{
    return 0;
}

uint64_t Battle::Unit::GetMissingHitPoints() const
{
    return 0;
}

bool Battle::Unit::isHaveDamage() const
{
    return false;
}

int Battle::Unit::GetAttack() const
{
    return ArmyTroop::GetAttack();
}

int Battle::Unit::GetDefense() const
{
    return ArmyTroop::GetDefense() - static_cast<int>( _disruptingRaysNum );
}

int Battle::Unit::GetMorale() const
{
    return ArmyTroop::GetMorale();
}

uint32_t Battle::Unit::GetSpeed( const bool /* skipStandingCheck */, const bool /* skipMovedCheck */ ) const
{
    return 0;
}

uint32_t Battle::Unit::GetMoveRange() const
{
    return 0;
}

bool Battle::Unit::isFlying() const
{
    return false;
}

int Battle::Unit::GetColor() const
{
    return ArmyTroop::GetColor();
}

int Battle::Unit::GetArmyColor() const
{
    return ArmyTroop::GetColor();
}

int Battle::Unit::GetCurrentColor() const
{
    return GetArmyColor();
}

int Battle::Unit::GetCurrentOrArmyColor() const
{
    return GetArmyColor();
}

int Battle::Unit::GetControl() const
{
    return CONTROL_AI;
}

int Battle::Unit::GetCurrentControl() const
{
    return GetControl();
}

const HeroBase * Battle::Unit::GetCommander() const
{
    return nullptr;
}

const HeroBase * Battle::Unit::GetCurrentOrArmyCommander() const
{
    return nullptr;
}

int32_t Battle::Unit::GetHeadIndex() const
{
    return -1;
}

int32_t Battle::Unit::GetTailIndex() const
{
    return -1;
}

void Battle::Unit::SetPosition( const int32_t /* index */ ) {}

void Battle::Unit::SetPosition( const Position & /* position */ ) {}

void Battle::Unit::SetReflection( const bool reflect )
{
    _isReflect = reflect;
}

bool Battle::Unit::UpdateDirection()
{
    return _isReflect;
}

bool Battle::Unit::UpdateDirection( const norvane::Rect & /* area */ )
{
    return false;
}

bool Battle::Unit::OutOfWalls() const
{
    return true;
}

void Battle::Unit::NewTurn() {}

void Battle::Unit::PostKilledAction()
{
    _blindAnswer = false;
    _mirror = nullptr;
    (void)_randomGenerator;
}

std::string Battle::Unit::GetShotString() const
{
    return {};
}

std::string Battle::Unit::GetSpeedString() const
{
    return {};
}

std::string Battle::Unit::String( const bool /* more */ ) const
{
    return {};
}

bool Battle::Unit::isIdling() const
{
    return false;
}

bool Battle::Unit::SwitchAnimation( const int animationState, const bool reverse )
{
    return _animation.switchAnimation( animationState, reverse );
}

bool Battle::Unit::SwitchAnimation( const std::vector<int> & animationList, const bool reverse )
{
    return _animation.switchAnimation( animationList, reverse );
}

norvane::Point Battle::Unit::GetBackPoint() const
{
    return {};
}

norvane::Point Battle::Unit::GetCenterPoint() const
{
    return {};
}

int Battle::Unit::M82Kill() const
{
    return 0;
}

int Battle::Unit::M82Move() const
{
    return 0;
}

int Battle::Unit::M82Wnce() const
{
    return 0;
}

int Battle::Unit::M82Expl() const
{
    return 0;
}

int Battle::Unit::M82Tkof() const
{
    return 0;
}

int Battle::Unit::M82Land() const
{
    return 0;
}

void Battle::Unit::unlinkCells() {}

void Battle::Unit::linkCells() {}
