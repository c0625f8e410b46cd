/*
 * Forwards every dialog call of the rules to one replaceable object that supplies the answer. That
 * object is created on first use as the plain Answerer, whose answers cancel, and SetAnswerer
 * swaps it for all later calls. Arguments and results pass through unchanged except in ArmyInfo,
 * which turns down answers its flags do not permit.
 */
#include "dialog_game.h"

#include <utility>

#include "dialog.h"
#include "math_base.h"

namespace {
    // Returns the owning pointer by reference so that SetAnswerer can replace it. As a local
    // static it is built on the first call, whatever order the program's globals are initialised
    // in.
    std::unique_ptr<Dialog::Answerer> & installedAnswerer()
    {
        static std::unique_ptr<Dialog::Answerer> answerer = std::make_unique<Dialog::Answerer>();
        return answerer;
    }

    // Needs no null check: the pointer starts out filled, and SetAnswerer never stores null.
    Dialog::Answerer & answerer()
    {
        return *installedAnswerer();
    }
} // namespace

void Dialog::SetAnswerer( std::unique_ptr<Answerer> answerer )
{
    // The assignment destroys the previous answerer, so this must not run while one of that
    // answerer's own methods is still executing.
    installedAnswerer() = answerer ? std::move( answerer ) : std::make_unique<Answerer>();
}

int Dialog::ArmyJoinFree( const Troop & troop, Heroes & hero )
{
    return answerer().ArmyJoinFree( troop, hero );
}

int Dialog::ArmyJoinWithCost( const Troop & troop, const uint32_t count, const uint32_t gold, Heroes & hero )
{
    return answerer().ArmyJoinWithCost( troop, count, gold, hero );
}

Troop Dialog::RecruitMonster( const Monster & monster, const uint32_t available, const bool allowDowngrade, const int32_t offset )
{
    return answerer().RecruitMonster( monster, available, allowDowngrade, offset );
}

bool Dialog::SetGuardian( Heroes & hero, Troop & troop, CapturedObject & object, const bool readOnly )
{
    return answerer().SetGuardian( hero, troop, object, readOnly );
}

bool Dialog::SelectGoldOrExp( const std::string & header, const std::string & text, const uint32_t gold, const uint32_t experience,
                              const Heroes & hero )
{
    return answerer().SelectGoldOrExp( header, text, gold, experience, hero );
}

int Dialog::SelectSkillFromArena()
{
    return answerer().SelectSkillFromArena();
}

int Dialog::LevelUpSelectSkill( const std::string & name, const std::string & primarySkill, const Skill::Secondary & first,
                                const Skill::Secondary & second, Heroes & hero )
{
    return answerer().LevelUpSelectSkill( name, primarySkill, first, second, hero );
}

void Dialog::Marketplace( Kingdom & kingdom, const bool tradingPost )
{
    answerer().Marketplace( kingdom, tradingPost );
}

void Dialog::ThievesGuild( const bool oracle )
{
    answerer().ThievesGuild( oracle );
}

void Dialog::DwellingInfo( const Monster & monster, const uint32_t available )
{
    answerer().DwellingInfo( monster, available );
}

// The plain answerer gives 8 here rather than 0, so a caller has to compare with the OK code and
// not merely test for non-zero.
int Dialog::BuyBoat( const bool canBuild )
{
    return answerer().BuyBoat( canBuild );
}

void Dialog::QuickInfo( const Maps::Tiles & tile )
{
    answerer().QuickInfo( tile );
}

// The base class passes this form on to the one taking only the castle, so an answerer that
// overrides just the short form is still reached.
void Dialog::QuickInfo( const Castle & castle, const norvane::RectBase2D<int, int> & area, const norvane::PointBase2D<int> & point )
{
    answerer().QuickInfo( castle, area, point );
}

void Dialog::QuickInfo( const HeroBase & hero, const norvane::RectBase2D<int, int> & area, const norvane::PointBase2D<int> & point )
{
    answerer().QuickInfo( hero, area, point );
}

Monster Dialog::SelectMonster( const int id )
{
    return answerer().SelectMonster( id );
}

Artifact Dialog::SelectArtifact( const int id )
{
    return answerer().SelectArtifact( id );
}

Skill::Secondary Dialog::SelectSecondarySkill()
{
    return answerer().SelectSecondarySkill();
}

Spell Dialog::SelectSpell( const int id )
{
    return answerer().SelectSpell( id );
}

int Dialog::SelectHeroes( const int id )
{
    return answerer().SelectHeroes( id );
}

int Dialog::ArmyInfo( const Troop & troop, const int flags, const bool reflected )
{
    const int result = answerer().ArmyInfo( troop, flags, reflected );
    // The two flags work in opposite senses: one forbids dismissal, the other permits the upgrade.
    // With flags 15, DISMISS passes and UPGRADE becomes ZERO; with 15 + 32 = 47 both pass; with 15
    // + 8192 = 8207 neither does.
    if ( ( result == DISMISS && ( flags & ARMYINFO_DISMISS_DISABLED ) != 0 ) ||
         ( result == UPGRADE && ( flags & ARMYINFO_UPGRADE ) == 0 ) ) {
        // ZERO matches neither code, so the caller, who carries out the action, leaves the troop
        // alone.
        return ZERO;
    }
    return result;
}

int Dialog::FileOptions()
{
    return answerer().FileOptions();
}

std::string Dialog::SelectFileSave()
{
    return answerer().SelectFileSave();
}

int Dialog::AdventureOptions( const bool digAllowed )
{
    return answerer().AdventureOptions( digAllowed );
}

void Dialog::GameInfo()
{
    answerer().GameInfo();
}

void Dialog::MakeGiftResource( Kingdom & giver )
{
    answerer().MakeGiftResource( giver );
}

// Declared outside Dialog, yet served by the same installed answerer as the rest.
int norvane::showSystemOptionsDialog()
{
    return answerer().SystemOptions();
}
