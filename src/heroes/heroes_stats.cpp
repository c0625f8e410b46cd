// The statistics of a hero: effective skills, morale and luck with their explanation
// lines, spell and move points, vision, and the values the computer opponent compares.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "army.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "castle.h"
#include "difficulty.h"
#include "game.h"
#include "game_static.h"
#include "heroes.h"
#include "luck_morale.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "settings.h"
#include "skill.h"
#include "tools.h"
#include "translations.h"
#include "troop.h"
#include "world.h"

namespace {
    // Visited objects that change morale, and those that change luck, in the order
    // their explanation lines appear.
    constexpr std::array<MP2::MapObjectType, 7> heroMoraleObjects{ MP2::OBJ_BUOY,     MP2::OBJ_OASIS,     MP2::OBJ_WATERING_HOLE,
                                                                   MP2::OBJ_TEMPLE,   MP2::OBJ_GRAVEYARD, MP2::OBJ_DERELICT_SHIP,
                                                                   MP2::OBJ_SHIPWRECK };
    constexpr std::array<MP2::MapObjectType, 5> heroLuckObjects{ MP2::OBJ_MERMAID, MP2::OBJ_FAERIE_RING, MP2::OBJ_FOUNTAIN, MP2::OBJ_IDOL,
                                                                 MP2::OBJ_PYRAMID };

    // Move points of a day on land by the speed of the slowest troop.
    uint32_t heroLandMovePointsBySpeed( const uint32_t speed )
    {
        // The speed is the index: speed 4 gives 1200 points, and speeds 7 to 9 share 1500. Speed 0
        // and speeds past the end of the table give 0, so no value reads outside the array.
        constexpr std::array<uint32_t, 10> bySpeed{ 0, 1000, 1000, 1100, 1200, 1300, 1400, 1500, 1500, 1500 };
        return speed < bySpeed.size() ? bySpeed[speed] : 0;
    }

    // The rule of Logistics and Navigation: a third, two thirds, or the value in percent.
    uint32_t heroMovementSkillBonus( const uint32_t points, const uint32_t value )
    {
        // Values 33 and 66 are treated as exact thirds, which a plain percentage would miss: 1500
        // points become 2000 and 2500, not 1995 and 2490. A value of 10 turns 1500 into 1650. The
        // products are taken in 64 bits, so a large result is capped below instead of wrapping.
        const uint64_t wide = points;
        uint64_t result = 0;
        switch ( value ) {
            case 33:
                result = wide * 4 / 3;
                break;
            case 66:
                result = wide * 5 / 3;
                break;
            default:
                result = wide + wide * value / 100;
                break;
        }
        return static_cast<uint32_t>( std::min<uint64_t>( result, std::numeric_limits<uint32_t>::max() ) );
    }

    uint32_t heroSaturatingAdd( const uint32_t a, const uint64_t b )
    {
        return static_cast<uint32_t>( std::min<uint64_t>( a + b, std::numeric_limits<uint32_t>::max() ) );
    }

    int32_t heroMoveScale( const uint32_t movePoints, const uint32_t maximum )
    {
        // A hero on land without a valid troop or a mobility artifact has no full day to
        // measure against; -1 is also what a new record holds.
        if ( maximum == 0 ) {
            return -1;
        }
        // Thousandths of a full day: 750 of 1500 points give 500. Bonus points can lift the scale
        // over 1000, as 1900 of 1500 give 1266. Widening before the multiplication keeps large
        // values from wrapping.
        const uint64_t scale = uint64_t{ movePoints } * 1000 / maximum;
        return static_cast<int32_t>( std::min<uint64_t>( scale, std::numeric_limits<int32_t>::max() ) );
    }

    std::string heroVisitedObjectLabel( const MP2::MapObjectType object )
    {
        std::string label;
        switch ( object ) {
            case MP2::OBJ_GRAVEYARD:
            case MP2::OBJ_DERELICT_SHIP:
            case MP2::OBJ_SHIPWRECK:
                label = Translation::gettext( "%{object} robber" );
                break;
            case MP2::OBJ_PYRAMID:
                label = Translation::gettext( "%{object} raided" );
                break;
            default:
                return MP2::StringObject( object, 1 );
        }
        StringReplace( label, "%{object}", MP2::StringObject( object, 1 ) );
        return label;
    }

    // With a list, each visited kind also appends a line of label and modifier; a null list gives
    // the same sum without text. The pointer pair lets one loop walk either table, since arrays of
    // different length are different types.
    int heroVisitedObjectsModifiers( const Heroes & hero, const bool luck, std::string * list )
    {
        const MP2::MapObjectType * begin = luck ? heroLuckObjects.data() : heroMoraleObjects.data();
        const MP2::MapObjectType * end = begin + ( luck ? heroLuckObjects.size() : heroMoraleObjects.size() );

        int sum = 0;
        for ( const MP2::MapObjectType * object = begin; object != end; ++object ) {
            // Every kind counts once, however many of them the hero visited.
            if ( !hero.isObjectTypeVisited( *object, Visit::LOCAL ) ) {
                continue;
            }
            const int32_t modifier = GameStatic::ObjectVisitedModifiers( *object );
            sum += modifier;
            if ( list != nullptr ) {
                list->append( heroVisitedObjectLabel( *object ) );
                Skill::StringAppendModifiers( *list, modifier );
                list->append( "\n" );
            }
        }
        return sum;
    }
} // namespace

int Heroes::GetAttack() const
{
    return GetAttack( nullptr );
}

int Heroes::GetDefense() const
{
    return GetDefense( nullptr );
}

int Heroes::GetPower() const
{
    return GetPower( nullptr );
}

int Heroes::GetKnowledge() const
{
    return GetKnowledge( nullptr );
}

// The limit applies after the modifiers are added: attack 3 with a modifier of -5 gives 0. The
// explanation lines are not limited, so they need not add up to the returned value. The same holds
// for the three getters below.
int Heroes::GetAttack( std::string * list ) const
{
    return std::clamp( attack + GetAttackModificator( list ), 0, 255 );
}

int Heroes::GetDefense( std::string * list ) const
{
    return std::clamp( defense + GetDefenseModificator( list ), 0, 255 );
}

int Heroes::GetPower( std::string * list ) const
{
    // Spells always have at least the power of one.
    return std::clamp( power + GetPowerModificator( list ), 1, 255 );
}

int Heroes::GetKnowledge( std::string * list ) const
{
    return std::clamp( knowledge + GetKnowledgeModificator( list ), 0, 255 );
}

// Raises the base value without an upper limit; the getters apply the 255 when they add the
// modifiers. An unknown skill changes nothing.
void Heroes::IncreasePrimarySkill( const int skill )
{
    switch ( skill ) {
        case Skill::Primary::ATTACK:
            ++attack;
            break;
        case Skill::Primary::DEFENSE:
            ++defense;
            break;
        case Skill::Primary::POWER:
            ++power;
            break;
        case Skill::Primary::KNOWLEDGE:
            ++knowledge;
            break;
        default:
            break;
    }
}

int Heroes::GetMorale() const
{
    return GetMoraleWithModificators( nullptr );
}

int Heroes::GetLuck() const
{
    return GetLuckWithModificators( nullptr );
}

// Explanation lines follow the order of the calls, with visited objects last. Normalising waits
// for the full sum, so a surplus from one source can still cancel a penalty from another.
// GetLuckWithModificators works the same way.
int Heroes::GetMoraleWithModificators( std::string * list ) const
{
    int result = GetMoraleModificator( list );
    result += Skill::GetLeadershipModifiers( GetLevelSkill( Skill::Secondary::LEADERSHIP ), list );
    result += heroVisitedObjectsModifiers( *this, false, list );
    return Morale::Normalize( result );
}

int Heroes::GetLuckWithModificators( std::string * list ) const
{
    int result = GetLuckModificator( list );
    result += Skill::GetLuckModifiers( GetLevelSkill( Skill::Secondary::LUCK ), list );
    result += heroVisitedObjectsModifiers( *this, true, list );
    return Luck::Normalize( result );
}

// Uses the effective knowledge, modifiers included. As that lies between 0 and 255, the result
// lies between 0 and 2550 and the cast cannot meet a negative number.
uint32_t Heroes::GetMaxSpellPoints() const
{
    return 10 * static_cast<uint32_t>( GetKnowledge() );
}

void Heroes::ReplenishSpellPoints()
{
    const uint32_t maximum = GetMaxSpellPoints();
    uint64_t points = GetSpellPoints();
    // A hero at or above the maximum keeps what it has; without this exit the final minimum would
    // cut a surplus down to the maximum.
    if ( points >= maximum ) {
        return;
    }

    const Castle * castle = inCastle();
    if ( castle != nullptr && castle->GetLevelMageGuild() > 0 ) {
        // The setting chooses between a share of the maximum and a full refill. With a maximum of
        // 80 and a share of 50 percent, 40 points are added, and the daily, ring and Mysticism
        // points still come on top.
        if ( Settings::Get().ExtCastleGuildRestorePointsTurn() ) {
            points += uint64_t{ maximum } * GameStatic::GetMageGuildRestoreSpellPointsPercentDay( castle->GetLevelMageGuild() ) / 100;
        }
        else {
            points = maximum;
        }
    }

    points += GameStatic::GetHeroesRestoreSpellPointsPerDay();
    const Artifact ring( Artifact::POWER_RING );
    points += uint64_t{ artifactCount( ring ) } * ring.ExtraValue();
    points += GetSecondaryValues( Skill::Secondary::MYSTICISM );

    // All sources are summed in 64 bits and cut once: 48 points plus 5 with a maximum of 50 end at
    // 50. The cut also makes the narrowing cast lossless.
    SetSpellPoints( static_cast<uint32_t>( std::min<uint64_t>( points, maximum ) ) );
}

uint32_t Heroes::UpdateMovementPoints( const uint32_t points, const int skill ) const
{
    if ( GetLevelSkill( skill ) == 0 ) {
        return points;
    }
    return heroMovementSkillBonus( points, GetSecondaryValues( skill ) );
}

// At sea the army's speed does not matter; on land the slowest troop sets the base. Fixed bonuses
// are added after the skill and so are not multiplied: speed 4 with a Logistics value of 33 gives
// 1600, and one pair of nomad boots makes it 2200.
uint32_t Heroes::GetMaxMovePoints() const
{
    uint64_t points = 0;

    if ( isShipMaster() ) {
        points = 1500;
        if ( GetLevelSkill( Skill::Secondary::NAVIGATION ) > 0 ) {
            const uint32_t value = GetSecondaryValues( Skill::Secondary::NAVIGATION );
            // The same thirds as in heroMovementSkillBonus, written out for the base of 1500; a
            // value of 10 would give 1650.
            points = ( value == 33 ) ? 2000 : ( value == 66 ) ? 2500 : 1500 + uint64_t{ 1500 } * value / 100;
        }
        points += uint64_t{ 1000 } * artifactCount( Artifact( Artifact::SAILORS_ASTROLABE_OF_MOBILITY ) );
        points += uint64_t{ 500 } * world.CountCapturedObject( MP2::OBJ_LIGHTHOUSE, GetColor() );
    }
    else {
        const Troop * slowest = GetArmy().GetSlowestTroop();
        const uint32_t base = slowest != nullptr ? heroLandMovePointsBySpeed( slowest->GetSpeed() ) : 0;
        points = UpdateMovementPoints( base, Skill::Secondary::LOGISTICS );
        points += uint64_t{ 600 } * artifactCount( Artifact( Artifact::NOMAD_BOOTS_OF_MOBILITY ) );
        points += uint64_t{ 300 } * artifactCount( Artifact( Artifact::TRAVELERS_BOOTS_OF_MOBILITY ) );
        if ( isObjectTypeVisited( MP2::OBJ_STABLES, Visit::LOCAL ) ) {
            points += 400;
        }
    }

    points += uint64_t{ 500 } * artifactCount( Artifact( Artifact::TRUE_COMPASS_OF_MOBILITY ) );

    if ( isControlAI() ) {
        points += static_cast<uint32_t>( Difficulty::GetHeroMovementBonus( Game::getDifficulty() ) );
    }

    return static_cast<uint32_t>( std::min<uint64_t>( points, std::numeric_limits<uint32_t>::max() ) );
}

void Heroes::IncreaseMovePoints( const uint32_t point )
{
    // Stables and morale objects add without limit; only the 32-bit field bounds it.
    _movePoints = heroSaturatingAdd( _movePoints, point );
}

// The scale is stored as well as returned and keeps its value until it is worked out again;
// IncreaseMovePoints, for one, does not refresh it.
int Heroes::MovePointsScaleFixed()
{
    _movePointsScale = heroMoveScale( _movePoints, GetMaxMovePoints() );
    return _movePointsScale;
}

int Heroes::GetScoute() const
{
    const uint32_t telescopes = artifactCount( Artifact( Artifact::TELESCOPE ) );
    return static_cast<int>( telescopes ) * Game::GetViewDistance( 3 ) + Game::GetViewDistance( 2 ) +
           static_cast<int>( GetSecondaryValues( Skill::Secondary::SCOUTING ) );
}

void Heroes::Scoute( const int tileIndex ) const
{
    Maps::ClearFog( tileIndex, GetScoute(), GetColor() );
}

// No ball and one ball both give 8, two give 16.
uint32_t Heroes::GetVisionsDistance() const
{
    const uint32_t balls = artifactCount( Artifact( Artifact::CRYSTAL_BALL ) );
    return 8 * std::max<uint32_t>( 1, balls );
}

// Reads the base fields rather than the getters, so modifiers stay out. getRecruitValue adds the
// artifacts separately and could otherwise count their bonuses twice.
double Heroes::getStatsValue() const
{
    return attack + defense + power + knowledge + GetSecondarySkills().GetTotalLevel();
}

// Estimates what the recipient gains from this hero: the reinforcement its army would get, plus
// the artifacts, where a point of artifact value weighs 5 times 100.
double Heroes::getMeetingValue( const Heroes & recipient ) const
{
    const BagArtifacts & bag = GetBagArtifacts();
    const uint32_t books = bag.Count( Artifact( Artifact::MAGIC_BOOK ) );
    const uint32_t carried = bag.CountArtifacts();
    // Magic books do not count as artifacts to hand over. The comparison protects the unsigned
    // subtraction from wrapping.
    const double artifacts = carried > books ? carried - books : 0;
    const double freeSlots = BagArtifacts::SLOT_COUNT - static_cast<double>( recipient.GetBagArtifacts().CountArtifacts() );

    // An artifact value of 40 makes 200 here; with 8 artifacts and 2 free slots, the scaling below
    // leaves 50.
    double value = 5.0 * bag.getArtifactValue();
    if ( artifacts > freeSlots ) {
        // Only as many artifacts as fit into the recipient's bag change hands.
        value = value / artifacts * freeSlots;
    }
    return recipient.GetArmy().getReinforcementValue( GetArmy() ) + 100 * value;
}

// Artifact value 3, stats 12 and army strength 500 give (30 + 12) * 100 + 500 = 4700, so a point
// of stats weighs as much as 100 of strength.
double Heroes::getRecruitValue() const
{
    return ( 10.0 * GetBagArtifacts().getArtifactValue() + getStatsValue() ) * 100 + GetArmy().GetStrength();
}
