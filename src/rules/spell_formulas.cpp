/*
 * Turns a spell's table value and a caster's spell power into final amounts: damage, hit points or
 * creature counts. Each amount is the product of the two in 64 bits, raised in some formulas by an
 * artifact the hero carries, then capped to 32 bits. The description builder calls these same
 * formulas, so the numbers in its text match what they return. The search for the closest castle
 * likewise serves both the Town Gate lookup and the description. Nothing here keeps state between
 * calls.
 */
#include "spell_formulas.h"

#include <algorithm>
#include <limits>

#include "artifact.h"
#include "castle.h"
#include "heroes.h"
#include "kingdom.h"
#include "monster.h"
#include "monster_info.h"
#include "spell.h"
#include "tools.h"
#include "translations.h"
#include "world.h"

namespace {
    // Saturates instead of wrapping: 5,000,000,000 becomes 4,294,967,295, where a plain cast would
    // give 705,032,704.
    uint32_t clampCount( const uint64_t value )
    {
        return static_cast<uint32_t>( std::min<uint64_t>( value, std::numeric_limits<uint32_t>::max() ) );
    }

    // The artifact that strengthens a damage spell, or the empty artifact.
    int damageArtifact( const Spell & spell )
    {
        switch ( spell.GetID() ) {
            case Spell::FIREBALL:
            case Spell::FIREBLAST:
                return Artifact::EVERHOT_LAVA_ROCK;
            case Spell::LIGHTNING_BOLT:
            case Spell::CHAIN_LIGHTNING:
                return Artifact::LIGHTNING_ROD;
            case Spell::COLD_RAY:
            case Spell::COLD_RING:
                return Artifact::EVERCOLD_ICICLE;
            default:
                return Artifact::UNKNOWN;
        }
    }

    // The base amount, doubled for every counted copy of the artifact.
    uint32_t withDoublingArtifact( const uint64_t base, const int artifact, const HeroBase * hero )
    {
        // Without a hero there is nobody to carry the artifact, so the base amount is only capped.
        if ( hero == nullptr ) {
            return clampCount( base );
        }
        // The factor is twice the number of copies, not a power of two: a base of 10 gives 20 with
        // one copy, 40 with two and 60 with three. Zero copies must return early, since the
        // product would otherwise be 0.
        const uint32_t copies = hero->artifactCount( Artifact( artifact ) );
        if ( copies == 0 ) {
            return clampCount( base );
        }
        // Both factors are below 2^32, so the product fits in 64 bits.
        return clampCount( static_cast<uint64_t>( clampCount( base * 2 ) ) * copies );
    }

    // Finds the closest castle of the hero's own kingdom by squared straight-line distance, which
    // orders castles as the true distance would without a square root. Returns null when the
    // kingdom has none.
    Castle * nearestTown( const Heroes & hero )
    {
        const norvane::Point & center = hero.GetCenter();
        Castle * nearest = nullptr;
        uint32_t best = std::numeric_limits<uint32_t>::max();
        for ( Castle * castle : world.GetKingdom( hero.GetColor() ).GetCastles() ) {
            if ( castle == nullptr ) {
                continue;
            }
            // Unsigned on purpose: the square of a difference is the same either way round.
            const uint32_t dx = static_cast<uint32_t>( center.x ) - static_cast<uint32_t>( castle->GetCenter().x );
            // A castle at 5 seen from 3 gives 4,294,967,294, whose square wraps to 4, the same as
            // for a difference of 2.
            const uint32_t dy = static_cast<uint32_t>( center.y ) - static_cast<uint32_t>( castle->GetCenter().y );
            const uint32_t distance = dx * dx + dy * dy;
            // The null test accepts the first castle whatever its distance. The strict comparison
            // means that, of equally distant castles, the earliest in the list wins.
            if ( nearest == nullptr || distance < best ) {
                nearest = castle;
                best = distance;
            }
        }
        return nearest;
    }
} // namespace

// The artifact bonus is a percentage and applies once, however many copies the hero has, because
// only possession is tested. A spell that is not a damage spell yields 0.
uint32_t norvane::getSpellDamage( const Spell & spell, const uint32_t spellPower, const HeroBase * hero )
{
    const uint64_t damage = static_cast<uint64_t>( spellPower ) * spell.Damage();
    const int artifact = damageArtifact( spell );
    if ( hero == nullptr || artifact == Artifact::UNKNOWN || !hero->hasArtifact( Artifact( artifact ) ) ) {
        return clampCount( damage );
    }
    // Multiplying before dividing keeps the precision, and the fraction is dropped: 75 damage with
    // a bonus of 50 gives 75 + 37 = 112.
    return clampCount( damage + damage * Artifact( artifact ).ExtraValue() / 100 );
}

// The spell's kind is not checked here, so the caller must pass a summoning spell; another spell's
// extra value would be multiplied just the same.
uint32_t norvane::getSummonMonsterCount( const Spell & spell, const uint32_t spellPower, const HeroBase * hero )
{
    return withDoublingArtifact( static_cast<uint64_t>( spellPower ) * spell.ExtraValue(), Artifact::BOOK_OF_ELEMENTS, hero );
}

uint32_t norvane::getHPRestorePoints( const Spell & spell, const uint32_t spellPower, const HeroBase * /* hero */ )
{
    return clampCount( static_cast<uint64_t>( spellPower ) * spell.Restore() );
}

// Gives 0 for a spell that does not resurrect, with or without the artifact.
uint32_t norvane::getResurrectPoints( const Spell & spell, const uint32_t spellPower, const HeroBase * hero )
{
    return withDoublingArtifact( static_cast<uint64_t>( spellPower ) * spell.Resurrect(), Artifact::ANKH, hero );
}

uint32_t norvane::getGuardianMonsterCount( const Spell & spell, const uint32_t spellPower, const HeroBase * /* hero */ )
{
    return clampCount( static_cast<uint64_t>( spellPower ) * spell.ExtraValue() );
}

uint32_t norvane::getHypnorizeMonsterHPPoints( const Spell & spell, const uint32_t spellPower, const HeroBase * /* hero */ )
{
    return clampCount( static_cast<uint64_t>( spellPower ) * spell.ExtraValue() );
}

// The result is null when the hero's kingdom has no castle, so callers must test it.
Castle * norvane::getNearestCastleTownGate( const Heroes & hero )
{
    return nearestTown( hero );
}

// Fills in the description's placeholder and, when a hero is given, appends a sentence with the
// amount that hero would achieve.
std::string norvane::getSpellDescription( const Spell & spell, const HeroBase * hero )
{
    std::string description = spell.GetDescription();

    // A monster is built from the spell only for the two kinds that bring creatures. If none
    // results, the text is returned with its placeholder still in it.
    const int monster = spell.isSummon() || spell.isGuardianType() ? Monster( spell ).GetID() : Monster::UNKNOWN;
    if ( ( spell.isSummon() || spell.isGuardianType() ) && monster == Monster::UNKNOWN ) {
        return description;
    }

    const uint32_t extra = spell.ExtraValue();
    if ( extra == 1 ) {
        StringReplace( description, "%{count}", Translation::gettext( "one" ) );
    }
    else if ( extra == 2 ) {
        StringReplace( description, "%{count}", Translation::gettext( "two" ) );
    }
    else {
        StringReplace( description, "%{count}", std::to_string( extra ) );
    }

    if ( hero == nullptr ) {
        return description;
    }

    // A negative power is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const uint32_t power = static_cast<uint32_t>( std::max( hero->GetPower(), 0 ) );
    std::string sentence;

    // The first matching kind decides the sentence, so the order matters for a spell that answers
    // to more than one test.
    if ( spell.isDamage() ) {
        sentence = Translation::gettext( "This spell does %{damage} points of damage." );
        StringReplace( sentence, "%{damage}", std::to_string( getSpellDamage( spell, power, hero ) ) );
    }
    else if ( spell.isSummon() ) {
        const uint32_t count = getSummonMonsterCount( spell, power, hero );
        sentence = Translation::gettext( "This spell summons\n%{count} %{monster}." );
        StringReplace( sentence, "%{count}", std::to_string( count ) );
        StringReplace( sentence, "%{monster}", Monster( monster ).GetPluralName( count ) );
    }
    else if ( spell.isResurrect() ) {
        sentence = Translation::gettext( "This spell restores %{hp} HP." );
        StringReplace( sentence, "%{hp}", std::to_string( getResurrectPoints( spell, power, hero ) ) );
    }
    else if ( spell.isRestore() ) {
        sentence = Translation::gettext( "This spell restores %{hp} HP." );
        StringReplace( sentence, "%{hp}", std::to_string( getHPRestorePoints( spell, power, hero ) ) );
    }
    else if ( spell.isGuardianType() ) {
        const uint32_t count = getGuardianMonsterCount( spell, power, hero );
        sentence = Translation::gettext( "This spell summons %{count} %{monster} to guard the mine." );
        StringReplace( sentence, "%{count}", std::to_string( count ) );
        StringReplace( sentence, "%{monster}", Monster( monster ).GetPluralName( count ) );
    }
    else if ( spell == Spell( Spell::TOWN_GATE ) ) {
        // The distance search needs a Heroes object, so any other kind of HeroBase gives null here
        // and no town is named.
        const Heroes * adventureHero = hero->isHeroes() ? dynamic_cast<const Heroes *>( hero ) : nullptr;
        const Castle * town = adventureHero != nullptr ? nearestTown( *adventureHero ) : nullptr;
        if ( town != nullptr ) {
            sentence = Translation::gettext( "The nearest town is %{town}." );
            StringReplace( sentence, "%{town}", town->GetName() );
        }
    }
    else if ( spell == Spell( Spell::HYPNOTIZE ) ) {
        sentence = Translation::gettext( "This spell controls up to\n%{hp} HP." );
        StringReplace( sentence, "%{hp}", std::to_string( getHypnorizeMonsterHPPoints( spell, power, hero ) ) );
    }

    // The sentence stays empty for spells of other kinds and for Town Gate without a town; the
    // separator is then left out too.
    if ( !sentence.empty() ) {
        description += "\n \n";
        description += sentence;
    }
    return description;
}
