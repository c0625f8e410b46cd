// Experience, levels and secondary skills of a hero.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "ai.h"
#include "dialog_game.h"
#include "heroes.h"
#include "maps_tiles.h"
#include "rand.h"
#include "world.h"

namespace {
    // E(n) is the experience at which level n ends: with E(1) = 1000, a hero with 999 is at level
    // 1 and one with 1000 at level 2. The values have to stay in ascending order, because the
    // level lookup is a binary search.
    constexpr std::array<uint32_t, 40> heroFirstThresholds = { 0,      1000,    2000,    3200,    4500,    6000,    7700,    9000,
                                                               11000,  13200,   15500,   18500,   22100,   26400,   31600,   37800,
                                                               45300,  54200,   65000,   78000,   93600,   112300,  134700,  161600,
                                                               193900, 232700,  279300,  335200,  402300,  482800,  579400,  695300,
                                                               834400, 1001300, 1201600, 1442000, 1730500, 2076700, 2492100, 2990600 };

    // E(0) up to the first threshold above every 32-bit experience (E(79)), so that any
    // experience has a level. Past E(39) each step is 1.2 times the previous one,
    // rounded to hundreds (half away from zero).
    const std::vector<uint64_t> & heroExperienceThresholds()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid.
        static const std::vector<uint64_t> thresholds = [] {
            std::vector<uint64_t> values( heroFirstThresholds.begin(), heroFirstThresholds.end() );
            while ( values.back() <= std::numeric_limits<uint32_t>::max() ) {
                // The first computed step: 2990600 - 2492100 = 498500, times 1.2 is 598200, so
                // E(40) = 2990600 + 598200 = 3588800.
                const uint64_t step = values[values.size() - 1] - values[values.size() - 2];
                values.push_back( values.back() + static_cast<uint64_t>( std::round( static_cast<double>( step ) * 1.2 / 100 ) ) * 100 );
            }
            return values;
        }();
        return thresholds;
    }

    // The usual hash-combine step in unsigned 32-bit arithmetic.
    void heroSeedCombine( uint32_t & seed, const uint32_t value )
    {
        seed ^= value + 0x9E3779B9 + ( seed << 6 ) + ( seed >> 2 );
    }
} // namespace

uint32_t Heroes::GetExperienceFromLevel( const int level )
{
    const std::vector<uint64_t> & thresholds = heroExperienceThresholds();
    if ( level < 0 ) {
        return 0;
    }
    // The size test comes first because it guards the index. A threshold that does not fit 32 bits
    // is answered with the largest value instead of a wrapped one.
    if ( static_cast<size_t>( level ) >= thresholds.size() ||
         thresholds[static_cast<size_t>( level )] > std::numeric_limits<uint32_t>::max() ) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>( thresholds[static_cast<size_t>( level )] );
}

int Heroes::GetLevelFromExperience( const uint32_t experience )
{
    // The level is the smallest n with experience < E(n); the last threshold lies above
    // every 32-bit value, so one is always found.
    const std::vector<uint64_t> & thresholds = heroExperienceThresholds();
    // The threshold found is strictly greater than the experience, so reaching one exactly already
    // counts as the next level: 2000 passes E(2) and finds E(3) = 3200, level 3.
    const auto next = std::upper_bound( thresholds.begin() + 1, thresholds.end(), static_cast<uint64_t>( experience ) );
    return static_cast<int>( next - thresholds.begin() );
}

uint32_t Heroes::GetStartingXp()
{
    // Both bounds lie below E(1) = 1000, so this amount alone leaves a hero at level 1.
    return Rand::Get( 40, 90 );
}

void Heroes::IncreaseExperience( const uint32_t amount, const bool autoselect )
{
    // Added in 64 bits and then capped: 4294967000 + 1000 would wrap in 32 bits, but gives
    // 4294967295 here.
    const uint64_t sum = static_cast<uint64_t>( _experience ) + amount;
    const uint32_t experience = static_cast<uint32_t>( std::min<uint64_t>( sum, std::numeric_limits<uint32_t>::max() ) );

    // One gain can cross several thresholds: 900 plus 2500 makes 3400, which leads from level 1 to
    // level 4 and runs the loop three times.
    const int oldLevel = GetLevelFromExperience( _experience );
    const int newLevel = GetLevelFromExperience( experience );
    // The experience changes only after the level-ups: each of them works with the old level.
    for ( int level = oldLevel; level < newLevel; ++level ) {
        LevelUp( false, autoselect );
    }
    _experience = experience;
}

// Mixes the map seed with the hero's identity and skills, without drawing a random number, so an
// unchanged hero on the same map gets the same seeds again. Changing the order of the steps
// changes the result.
HeroSeedsForLevelUp Heroes::GetSeedsForLevelUp() const
{
    uint32_t seed = world.GetMapSeed();
    heroSeedCombine( seed, static_cast<uint32_t>( _id ) );
    heroSeedCombine( seed, static_cast<uint32_t>( _race ) );
    heroSeedCombine( seed, static_cast<uint32_t>( attack ) );
    heroSeedCombine( seed, static_cast<uint32_t>( defense ) );
    heroSeedCombine( seed, static_cast<uint32_t>( power ) );
    heroSeedCombine( seed, static_cast<uint32_t>( knowledge ) );
    for ( int skill = Skill::Secondary::PATHFINDING; skill <= Skill::Secondary::ESTATES; ++skill ) {
        heroSeedCombine( seed, static_cast<uint32_t>( _secSkills.GetLevel( skill ) ) );
    }

    HeroSeedsForLevelUp seeds;
    seeds.seedPrimarySkill = seed;
    seeds.seedSecondarySkill1 = seed + 1;
    seeds.seedSecondarySkill2 = seed + 2;
    seeds.seedSecondarySkillRandomChoose = seed + 3;
    return seeds;
}

void Heroes::LevelUp( const bool skipSecondary, const bool autoselect )
{
    // Taken before any skill changes, so the seeds describe the hero as he stood before this
    // level-up.
    const HeroSeedsForLevelUp seeds = GetSeedsForLevelUp();
    const int primary = Skill::Primary::LevelUp( _race, GetLevelFromExperience( _experience ), seeds.seedPrimarySkill );

    if ( !skipSecondary ) {
        // A computer-controlled hero is forced to autoselect, which keeps the dialog from opening
        // for him.
        LevelUpSecondarySkill( seeds, primary, autoselect || isControlAI() );
    }
    if ( isControlAI() ) {
        AI::Get().HeroesLevelUp( *this );
    }
}

void Heroes::LevelUpSecondarySkill( const HeroSeedsForLevelUp & seeds, const int primary, const bool autoselect )
{
    Skill::Secondary first;
    Skill::Secondary second;
    _secSkills.FindSkillsForLevelUp( _race, seeds.seedSecondarySkill1, seeds.seedSecondarySkill2, first, second );

    Skill::Secondary chosen;
    if ( autoselect ) {
        if ( first.isValid() && second.isValid() ) {
            chosen = Rand::GetWithSeed( 0, 1, seeds.seedSecondarySkillRandomChoose ) == 1 ? first : second;
        }
        else {
            // With one valid offer, that one is taken. With none, chosen becomes the invalid
            // second and the method returns below.
            chosen = first.isValid() ? first : second;
        }
    }
    else {
        const int taken = Dialog::LevelUpSelectSkill( _name, Skill::Primary::String( primary ), first, second, *this );
        if ( taken != Skill::Secondary::UNKNOWN ) {
            chosen = second.isSkill( taken ) ? second : first;
        }
    }

    if ( !chosen.isValid() ) {
        return;
    }
    // Just the kind of the chosen skill counts from here: one already held goes up from its own
    // level, a new one starts at BASIC.
    Skill::Secondary * held = _secSkills.FindSkill( chosen.Skill() );
    if ( held != nullptr ) {
        held->NextLevel();
    }
    else {
        _secSkills.AddSkill( Skill::Secondary( chosen.Skill(), Skill::Level::BASIC ) );
    }

    // A wider scouting radius shows at once, without a step.
    if ( chosen.isSkill( Skill::Secondary::SCOUTING ) ) {
        Scoute( GetIndex() );
    }
}

void Heroes::LearnSkill( const Skill::Secondary & skill )
{
    // Unlike at a level-up, the skill is added with the level it carries; an invalid one is
    // ignored.
    if ( skill.isValid() ) {
        _secSkills.AddSkill( skill );
    }
}

bool Heroes::HasSecondarySkill( const int skill ) const
{
    return _secSkills.GetLevel( skill ) != Skill::Level::NONE;
}

bool Heroes::HasMaxSecondarySkill() const
{
    // True from eight skills on.
    return _secSkills.Count() > 7;
}

int Heroes::GetLevelSkill( const int skill ) const
{
    return _secSkills.GetLevel( skill );
}

uint32_t Heroes::GetSecondaryValues( const int skill ) const
{
    return _secSkills.GetValues( skill );
}
