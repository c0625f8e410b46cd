/*
 * Holds the constant table of spells and answers questions about a spell from its row and from
 * fixed lists of ids. A Spell keeps nothing but an id, which the constructor and the stream reader
 * force into the table, so the other methods can look up their row without a check of their own.
 * Costs, strengths and texts come from the row; target, race and kind tests come from switches and
 * id ranges. The random draws walk the ids and filter them with those same tests.
 */
#include "spell.h"

#include <array>
#include <vector>

#include "artifact.h"
#include "heroes_base.h"
#include "logging.h"
#include "race.h"
#include "rand.h"
#include "serialize.h"
#include "translations.h"

namespace {
    // The position of a row in the array is the spell's id, and saved games store that id.
    // Inserting or reordering rows would therefore change the meaning of existing saves as well as
    // of the id ranges tested further down.
    struct SpellStats
    {
        // Translation keys.
        const char * name;
        // The cost before any artifact. SpellPoint() charges at least 1 even where this is 0.
        uint8_t spellPoints;
        // 0 in every row, so MovePoint() answers 0 for each spell.
        uint16_t movePoints;
        // Not tied to the id, and rows may share one: Dispel Magic and Mass Dispel both use 18.
        uint32_t imageId;
        // What the number measures depends on the spell: speed grades for Haste, hit points per
        // level of spell power for Cure. For the damage, restore and resurrect kinds a 0 also
        // switches the kind off, because isDamage(), isRestore() and isResurrect() test it. The
        // type limits it to 255.
        uint8_t extraValue;
        // 1 to 5 for castable spells. Row 0, the Random rows and Petrification carry 0, which
        // keeps them out of draws for levels 1 to 5.
        int level;
        // A translation key too. It may contain %{count}, which stays in the text GetDescription()
        // returns, so the caller has to fill it in.
        const char * description;
    };

    // A row: name, spell points, move points, sprite index, extra value, level, description.
    // clang-format off
    constexpr std::array<SpellStats, 73> spells{ {
        // 0
        { "Unknown", 0, 0, 0, 0, 0,
          "Unknown spell." },
        // 1
        { "Fireball", 9, 0, 8, 10, 3,
          "Causes a giant fireball to strike the selected area, damaging all nearby creatures." },
        // 2
        { "Fireblast", 15, 0, 9, 10, 4,
          "An improved version of fireball, fireblast affects two hexes around the center point of the spell, rather than one." },
        // 3
        { "Lightning Bolt", 7, 0, 4, 25, 2,
          "Causes a bolt of electrical energy to strike the selected creature." },
        // 4
        { "Chain Lightning", 15, 0, 5, 40, 4,
          "Causes a bolt of electrical energy to strike a selected creature, then strike the nearest creature with half damage, then strike the NEXT nearest creature with half again damage, and so on, until it becomes too weak to be harmful.  Warning:  This spell can hit your own creatures!" },
        // 5
        { "Teleport", 9, 0, 10, 0, 3,
          "Teleports the creature you select to any open position on the battlefield." },
        // 6
        { "Cure", 6, 0, 6, 5, 1,
          "Removes all negative spells cast upon one of your units, and restores up to %{count} HP per level of spell power." },
        // 7
        { "Mass Cure", 15, 0, 60, 5, 4,
          "Removes all negative spells cast upon your forces, and restores up to %{count} HP per level of spell power, per creature." },
        // 8
        { "Resurrect", 12, 0, 13, 50, 4,
          "Resurrects creatures from a damaged or dead unit until end of combat." },
        // 9
        { "Resurrect True", 15, 0, 12, 50, 5,
          "Resurrects creatures from a damaged or dead unit permanently." },
        // 10
        { "Haste", 3, 0, 14, 2, 1,
          "Increases the speed of any creature by %{count}." },
        // 11
        { "Mass Haste", 10, 0, 61, 2, 3,
          "Increases the speed of all of your creatures by %{count}." },
        // 12
        { "spell|Slow", 3, 0, 1, 0, 1,
          "Slows target to half movement rate." },
        // 13
        { "Mass Slow", 15, 0, 62, 0, 4,
          "Slows all enemies to half movement rate." },
        // 14
        { "spell|Blind", 6, 0, 21, 0, 2,
          "Clouds the affected creatures' eyes, preventing them from moving." },
        // 15
        { "Bless", 3, 0, 7, 0, 1,
          "Causes the selected creatures to inflict maximum damage." },
        // 16
        { "Mass Bless", 12, 0, 63, 0, 3,
          "Causes all of your units to inflict maximum damage." },
        // 17
        { "Stoneskin", 3, 0, 31, 3, 1,
          "Magically increases the defense skill of the selected creatures." },
        // 18
        { "Steelskin", 6, 0, 30, 5, 2,
          "Increases the defense skill of the targeted creatures.  This is an improved version of Stoneskin." },
        // 19
        { "Curse", 3, 0, 3, 0, 1,
          "Causes the selected creatures to inflict minimum damage." },
        // 20
        { "Mass Curse", 12, 0, 64, 0, 3,
          "Causes all enemy troops to inflict minimum damage." },
        // 21
        { "Holy Word", 9, 0, 22, 10, 3,
          "Damages all undead in the battle." },
        // 22
        { "Holy Shout", 12, 0, 23, 20, 4,
          "Damages all undead in the battle.  This is an improved version of Holy Word." },
        // 23
        { "Anti-Magic", 7, 0, 17, 0, 3,
          "Prevents harmful magic against the selected creatures." },
        // 24
        { "Dispel Magic", 5, 0, 18, 0, 1,
          "Removes all magic spells from a single target." },
        // 25
        { "Mass Dispel", 12, 0, 18, 0, 3,
          "Removes all magic spells from all creatures." },
        // 26
        { "Magic Arrow", 3, 0, 38, 10, 1,
          "Causes a magic arrow to strike the selected target." },
        // 27
        { "Berserker", 12, 0, 19, 0, 4,
          "Causes a creature to attack its nearest neighbor." },
        // 28
        { "Armageddon", 20, 0, 16, 50, 5,
          "Holy terror strikes the battlefield, causing severe damage to all creatures." },
        // 29
        { "Elemental Storm", 15, 0, 11, 25, 4,
          "Magical elements pour down on the battlefield, damaging all creatures." },
        // 30
        { "Meteor Shower", 15, 0, 24, 25, 4,
          "A rain of rocks strikes an area of the battlefield, damaging all nearby creatures." },
        // 31
        { "Paralyze", 9, 0, 20, 0, 3,
          "The targeted creatures are paralyzed, unable to move or retaliate." },
        // 32
        { "Hypnotize", 15, 0, 37, 25, 5,
          "Brings a single enemy unit under your control if its hits are less than %{count} times the caster's spell power." },
        // 33
        { "Cold Ray", 6, 0, 36, 20, 2,
          "Drains body heat from a single enemy unit." },
        // 34
        { "Cold Ring", 9, 0, 35, 10, 3,
          "Drains body heat from all units surrounding the center point, but not including the center point." },
        // 35
        { "Disrupting Ray", 7, 0, 34, 3, 2,
          "Reduces the defense rating of an enemy unit by three." },
        // 36
        { "Death Ripple", 6, 0, 28, 5, 2,
          "Damages all living (non-undead) units in the battle." },
        // 37
        { "Death Wave", 10, 0, 29, 10, 3,
          "Damages all living (non-undead) units in the battle.  This spell is an improved version of Death Ripple." },
        // 38
        { "Dragon Slayer", 6, 0, 32, 5, 2,
          "Greatly increases a unit's attack skill vs. Dragons." },
        // 39
        { "Blood Lust", 3, 0, 27, 3, 1,
          "Increases a unit's attack skill." },
        // 40
        { "Animate Dead", 10, 0, 25, 50, 3,
          "Resurrects creatures from a damaged or dead undead unit permanently." },
        // 41
        { "Mirror Image", 25, 0, 26, 0, 5,
          "Creates an illusionary unit that duplicates one of your existing units.  This illusionary unit does the same damages as the original, but will vanish if it takes any damage." },
        // 42
        { "Shield", 3, 0, 15, 2, 1,
          "Halves damage received from ranged attacks for a single unit." },
        // 43
        { "Mass Shield", 7, 0, 65, 0, 4,
          "Halves damage received from ranged attacks for all of your units." },
        // 44
        { "Summon Earth Elemental", 30, 0, 56, 3, 5,
          "Summons Earth Elementals to fight for your army." },
        // 45
        { "Summon Air Elemental", 30, 0, 57, 3, 5,
          "Summons Air Elementals to fight for your army." },
        // 46
        { "Summon Fire Elemental", 30, 0, 58, 3, 5,
          "Summons Fire Elementals to fight for your army." },
        // 47
        { "Summon Water Elemental", 30, 0, 59, 3, 5,
          "Summons Water Elementals to fight for your army." },
        // 48
        { "Earthquake", 15, 0, 33, 0, 3,
          "Damages castle walls." },
        // 49
        { "View Mines", 1, 0, 39, 0, 1,
          "Causes all mines across the land to become visible." },
        // 50
        { "View Resources", 1, 0, 40, 0, 1,
          "Causes all resources across the land to become visible." },
        // 51
        { "View Artifacts", 2, 0, 41, 0, 2,
          "Causes all artifacts across the land to become visible." },
        // 52
        { "View Towns", 2, 0, 42, 0, 3,
          "Causes all towns and castles across the land to become visible." },
        // 53
        { "View Heroes",
          2, 0, 43, 0, 3, "Causes all Heroes across the land to become visible." },
        // 54
        { "View All", 3, 0, 44, 0, 4,
          "Causes the entire land to become visible." },
        // 55
        { "Identify Hero", 3, 0, 45, 0, 3,
          "Allows the caster to view detailed information on enemy Heroes." },
        // 56
        { "Summon Boat", 5, 0, 46, 0, 2,
          "Summons the nearest unoccupied, friendly boat to an adjacent shore location.  A friendly boat is one which you just built or were the most recent player to occupy." },
        // 57
        { "Dimension Door", 10, 0, 47, 0, 5,
          "Allows the caster to magically transport to a nearby location." },
        // 58
        { "Town Gate", 10, 0, 48, 0, 4,
          "Returns the caster to any town or castle currently owned." },
        // 59
        { "Town Portal", 20, 0, 49, 0, 5,
          "Returns the hero to the town or castle of choice, provided it is controlled by you." },
        // 60
        { "Visions", 6, 0, 50, 3, 2,
          "Visions predicts the likely outcome of an encounter with a neutral army camp." },
        // 61
        { "Haunt", 8, 0, 51, 4, 2,
          "Haunts a mine you control with Ghosts.  This mine stops producing resources.  (If I can't keep it, nobody will!)" },
        // 62
        { "Set Earth Guardian", 15, 0, 52, 4, 4,
          "Sets Earth Elementals to guard a mine against enemy armies." },
        // 63
        { "Set Air Guardian", 15, 0, 53, 4, 4,
          "Sets Air Elementals to guard a mine against enemy armies." },
        // 64
        { "Set Fire Guardian", 15, 0, 54, 4, 4,
          "Sets Fire Elementals to guard a mine against enemy armies." },
        // 65
        { "Set Water Guardian", 15, 0, 55, 4, 4,
          "Sets Water Elementals to guard a mine against enemy armies." },
        // 66
        { "Random", 1, 0, 0, 0, 0,
          "Random" },
        // 67
        { "Random 1", 1, 0, 0, 0, 0,
          "Random 1" },
        // 68
        { "Random 2", 1, 0, 0, 0, 0,
          "Random 2" },
        // 69
        { "Random 3", 1, 0, 0, 0, 0,
          "Random 3" },
        // 70
        { "Random 4", 1, 0, 0, 0, 0,
          "Random 4" },
        // 71
        { "Random 5", 1, 0, 0, 0, 0,
          "Random 5" },
        // 72
        { "Petrification", 1, 0, 0, 0, 0,
          "Turns the affected creature into stone.  A petrified creature receives half damage from a direct attack." },
    } };
    // clang-format on

    constexpr int lastSpellId = static_cast<int>( spells.size() ) - 1;

    // The upper bound comes from the size of the array, so it follows when rows are added. With 73
    // rows, 72 passes while 73 and -1 do not.
    constexpr bool isTableId( const int id )
    {
        return id >= 0 && id <= lastSpellId;
    }

    // The reference points into the constant table and stays good for the whole run of the
    // program.
    const SpellStats & statsOf( const int id )
    {
        // Every Spell holds a table id; the guard keeps a look-up inside the table whatever happens.
        return spells[isTableId( id ) ? static_cast<size_t>( id ) : 0];
    }

    // The artifact that cuts the cost of a spell, or none.
    int costCuttingArtifact( const Spell & spell )
    {
        // The groups named here share no id with isMindInfluence(), which is asked last, so a
        // spell has at most one artifact that makes it cheaper.
        switch ( spell.GetID() ) {
            case Spell::BLESS:
            case Spell::MASS_BLESS:
                return Artifact::SNAKE_RING;
            case Spell::CURSE:
            case Spell::MASS_CURSE:
                return Artifact::EVIL_EYE;
            case Spell::SUMMON_EARTH_ELEMENTAL:
            case Spell::SUMMON_AIR_ELEMENTAL:
            case Spell::SUMMON_FIRE_ELEMENTAL:
            case Spell::SUMMON_WATER_ELEMENTAL:
                return Artifact::ELEMENTAL_RING;
            default:
                break;
        }
        // Reached by Blind, Berserker, Paralyze and Hypnotize for the first answer and by the
        // remaining spells for the second. UNKNOWN tells SpellPoint() to leave the cost alone. The
        // casts give both branches the same type.
        return spell.isMindInfluence() ? static_cast<int>( Artifact::SKULLCAP ) : static_cast<int>( Artifact::UNKNOWN );
    }
} // namespace

// An id outside the table, such as -1 or 73, becomes NONE without any message; the stream reader
// logs the same case.
Spell::Spell( const int id ) : _id( isTableId( id ) ? id : NONE ) {}

const char * Spell::GetName() const
{
    // The table holds keys, so the translation is looked up on each call. Keys such as
    // "spell|Slow" carry a prefix that keeps the spell apart from the speed grade "speed|Slow".
    return Translation::gettext( statsOf( _id ).name );
}

const char * Spell::GetDescription() const
{
    return Translation::gettext( statsOf( _id ).description );
}

// Without a hero this is the plain table cost. With one, the cost is divided by twice the number
// of matching artifacts, rounding down: Mass Curse at 12 costs 6 with one Evil Eye, 3 with two and
// 2 with three.
uint32_t Spell::SpellPoint( const HeroBase * hero ) const
{
    uint32_t cost = statsOf( _id ).spellPoints;

    if ( hero != nullptr ) {
        const int artifact = costCuttingArtifact( *this );
        if ( artifact != Artifact::UNKNOWN ) {
            const uint32_t copies = hero->artifactCount( Artifact( artifact ) );
            // Without this test a hero who carries no such artifact would cause a division by
            // zero.
            if ( copies > 0 ) {
                // Computed in 64 bits: a count from a damaged bag must not wrap the divisor to 0.
                cost = static_cast<uint32_t>( cost / ( 2 * static_cast<uint64_t>( copies ) ) );
            }
        }
    }

    // Rounding down can reach 0: Bless at 3 with two Snake Rings is 3 / 4. The floor of 1 keeps a
    // spell from being free, and it also makes the empty spell answer 1.
    return cost == 0 ? 1 : cost;
}

uint32_t Spell::MovePoint() const
{
    return statsOf( _id ).movePoints;
}

int Spell::Level() const
{
    return statsOf( _id ).level;
}

uint32_t Spell::IndexSprite() const
{
    return statsOf( _id ).imageId;
}

// The raw number, whatever it measures. Callers that want a strength of one kind should use
// Damage(), Restore() or Resurrect(), which give 0 for spells of another kind.
uint32_t Spell::ExtraValue() const
{
    return statsOf( _id ).extraValue;
}

uint32_t Spell::Damage() const
{
    // Haste has an extra value of 2 but is no damage spell, so it answers 0 here, while Fireball
    // answers 10.
    return isDamage() ? ExtraValue() : 0;
}

// Covers resurrection as well, since isRestore() includes it: Resurrect answers 50 both here and
// in Resurrect(), while Cure answers 5 here and 0 there.
uint32_t Spell::Restore() const
{
    return isRestore() ? ExtraValue() : 0;
}

uint32_t Spell::Resurrect() const
{
    return isResurrect() ? ExtraValue() : 0;
}

// The exact opposite of isAdventure(), so a spell is one or the other. The Random rows and
// Petrification lie outside the adventure range and count as combat spells.
bool Spell::isCombat() const
{
    return !isAdventure();
}

// Relies on the adventure spells having consecutive ids, 49 to 65 in the table. NONE is included,
// which makes isCombat() false for an empty spell.
bool Spell::isAdventure() const
{
    return _id == NONE || ( _id >= VIEW_MINES && _id <= SET_WATER_GUARDIAN );
}

// A new damage spell has to be listed here as well as given an extra value, otherwise Damage()
// keeps answering 0 for it.
bool Spell::isDamage() const
{
    switch ( _id ) {
        case FIREBALL:
        case FIREBLAST:
        case LIGHTNING_BOLT:
        case CHAIN_LIGHTNING:
        case HOLY_WORD:
        case HOLY_SHOUT:
        case MAGIC_ARROW:
        case ARMAGEDDON:
        case ELEMENTAL_STORM:
        case METEOR_SHOWER:
        case COLD_RAY:
        case COLD_RING:
        case DEATH_RIPPLE:
        case DEATH_WAVE:
            // A spell of the kind with no strength in the table does nothing.
            return ExtraValue() != 0;
        default:
            return false;
    }
}

bool Spell::isRestore() const
{
    switch ( _id ) {
        case CURE:
        case MASS_CURE:
            return ExtraValue() != 0;
        default:
            // Spells that bring back dead creatures count as restoring too, so the three
            // resurrection ids are listed in isResurrect() alone.
            return isResurrect();
    }
}

bool Spell::isResurrect() const
{
    switch ( _id ) {
        case RESURRECT:
        case RESURRECT_TRUE:
        case ANIMATE_DEAD:
            return ExtraValue() != 0;
        default:
            return false;
    }
}

bool Spell::isFire() const
{
    return _id == FIREBALL || _id == FIREBLAST;
}

bool Spell::isCold() const
{
    return _id == COLD_RAY || _id == COLD_RING;
}

// Ids 61 to 65, which must stay consecutive. They lie inside the range of isAdventure(), so each
// of them is an adventure spell too.
bool Spell::isGuardianType() const
{
    return _id >= HAUNT && _id <= SET_WATER_GUARDIAN;
}

// Besides describing the spell, this decides which costs the Skullcap cuts: an id added here also
// becomes cheaper for its bearer through costCuttingArtifact().
bool Spell::isMindInfluence() const
{
    switch ( _id ) {
        case BLIND:
        case BERSERKER:
        case PARALYZE:
        case HYPNOTIZE:
            return true;
        default:
            return false;
    }
}

// Shares no id with isALiveOnly(). A spell that answers false to both, such as Fireball, is not
// limited by either test.
bool Spell::isUndeadOnly() const
{
    switch ( _id ) {
        case HOLY_WORD:
        case HOLY_SHOUT:
        case ANIMATE_DEAD:
            return true;
        default:
            return false;
    }
}

bool Spell::isALiveOnly() const
{
    switch ( _id ) {
        case RESURRECT:
        case RESURRECT_TRUE:
        case BLESS:
        case MASS_BLESS:
        case CURSE:
        case MASS_CURSE:
        case DEATH_RIPPLE:
        case DEATH_WAVE:
            return true;
        default:
            return false;
    }
}

// Needs the four summoning spells to stay consecutive, 44 to 47 in the table.
bool Spell::isSummon() const
{
    return _id >= SUMMON_EARTH_ELEMENTAL && _id <= SUMMON_WATER_ELEMENTAL;
}

// The two Cure spells appear here and in isRestore(), so one cast has both effects and a caller
// must not treat the answers as exclusive.
bool Spell::isEffectDispel() const
{
    switch ( _id ) {
        case CURE:
        case MASS_CURE:
        case DISPEL_MAGIC:
        case MASS_DISPEL:
            return true;
        default:
            return false;
    }
}

// The two dispel spells are in neither isApplyToFriends() nor isApplyToEnemies(), so code that
// checks the side of a target has to ask this as well.
bool Spell::isApplyToAnyTroops() const
{
    return _id == DISPEL_MAGIC || _id == MASS_DISPEL;
}

// isApplyWithoutFocusObject() builds on this list, so a spell added here also stops needing a
// target.
bool Spell::isMassActions() const
{
    switch ( _id ) {
        case MASS_CURE:
        case MASS_HASTE:
        case MASS_SLOW:
        case MASS_BLESS:
        case MASS_CURSE:
        case MASS_DISPEL:
        case MASS_SHIELD:
            return true;
        default:
            return false;
    }
}

// No id is both here and in isApplyToEnemies(). False from both does not mean that the spell has
// no target: area spells such as Fireball and the dispel spells are in neither list.
bool Spell::isApplyToFriends() const
{
    switch ( _id ) {
        case TELEPORT:
        case CURE:
        case MASS_CURE:
        case RESURRECT:
        case RESURRECT_TRUE:
        case HASTE:
        case MASS_HASTE:
        case BLESS:
        case MASS_BLESS:
        case STONESKIN:
        case STEELSKIN:
        case ANTI_MAGIC:
        case DRAGON_SLAYER:
        case BLOOD_LUST:
        case ANIMATE_DEAD:
        case MIRROR_IMAGE:
        case SHIELD:
        case MASS_SHIELD:
            return true;
        default:
            return false;
    }
}

// True is no promise that friends are spared: Chain Lightning is listed, and its description warns
// that later strikes can hit the caster's own creatures.
bool Spell::isApplyToEnemies() const
{
    switch ( _id ) {
        case LIGHTNING_BOLT:
        case CHAIN_LIGHTNING:
        case SLOW:
        case MASS_SLOW:
        case BLIND:
        case CURSE:
        case MASS_CURSE:
        case MAGIC_ARROW:
        case BERSERKER:
        case PARALYZE:
        case HYPNOTIZE:
        case COLD_RAY:
        case DISRUPTING_RAY:
            return true;
        default:
            return false;
    }
}

// Not the opposite of isApplyWithoutFocusObject(). Chain Lightning and Fireball answer false to
// both, because they need a place or creature to start from but can hit more than one unit.
bool Spell::isSingleTarget() const
{
    switch ( _id ) {
        case LIGHTNING_BOLT:
        case TELEPORT:
        case CURE:
        case RESURRECT:
        case RESURRECT_TRUE:
        case HASTE:
        case SLOW:
        case BLIND:
        case BLESS:
        case STONESKIN:
        case STEELSKIN:
        case CURSE:
        case ANTI_MAGIC:
        case DISPEL_MAGIC:
        case MAGIC_ARROW:
        case BERSERKER:
        case PARALYZE:
        case HYPNOTIZE:
        case COLD_RAY:
        case DISRUPTING_RAY:
        case DRAGON_SLAYER:
        case BLOOD_LUST:
        case ANIMATE_DEAD:
        case MIRROR_IMAGE:
        case SHIELD:
            return true;
        default:
            return false;
    }
}

bool Spell::isApplyWithoutFocusObject() const
{
    // Mass and summoning spells are taken from their own tests, so the switch below only adds the
    // spells that those leave out.
    if ( isMassActions() || isSummon() ) {
        return true;
    }
    switch ( _id ) {
        case HOLY_WORD:
        case HOLY_SHOUT:
        case ARMAGEDDON:
        case ELEMENTAL_STORM:
        case DEATH_RIPPLE:
        case DEATH_WAVE:
        case EARTHQUAKE:
            return true;
        default:
            return false;
    }
}

// Compares with the Necromancer alone, so any other value, even one that is no race, gets the
// answers of the living races: Bless yes, Death Ripple no. Spells not listed suit everyone.
bool Spell::isRaceCompatible( const int race ) const
{
    switch ( _id ) {
        case CURE:
        case MASS_CURE:
        case BLESS:
        case MASS_BLESS:
        case HOLY_WORD:
        case HOLY_SHOUT:
            return race != Race::NECROMANCER;
        case DEATH_RIPPLE:
        case DEATH_WAVE:
        case ANIMATE_DEAD:
            return race == Race::NECROMANCER;
        default:
            return true;
    }
}

int32_t Spell::CalculateDimensionDoorDistance()
{
    return 14;
}

// Gathers the ids that match the level and the kind, then draws one index among them. For level 1
// adventure spells the list is View Mines and View Resources, so the index is 0 or 1.
Spell Spell::Rand( const int level, const bool adventure )
{
    // Petrification, the last id, is never drawn.
    std::vector<int> candidates;
    for ( int id = NONE; id < PETRIFICATION; ++id ) {
        const Spell spell( id );
        // The level test also keeps the Random rows out of combat draws for levels 1 to 5, as
        // isCombat() alone would let them in.
        if ( spell.isLevel( level ) && ( adventure ? spell.isAdventure() : spell.isCombat() ) ) {
            candidates.push_back( id );
        }
    }

    // Has to come before the draw: with an empty list, size() - 1 would wrap to a huge number and
    // the index would leave the vector.
    if ( candidates.empty() ) {
        return Spell( NONE );
    }
    // The leading :: is needed because inside this class plain Rand means this very function and
    // would hide the generator.
    return Spell( candidates[::Rand::Get( 0, static_cast<uint32_t>( candidates.size() - 1 ) )] );
}

Spell Spell::RandCombat( const int level )
{
    return Rand( level, false );
}

// Falls back to a combat spell of the same level when the adventure draw gives no valid one, so a
// caller must not assume that the result is an adventure spell. Levels 1 to 5 each have at least
// one adventure row.
Spell Spell::RandAdventure( const int level )
{
    const Spell spell = Rand( level, true );
    return spell.isValid() ? spell : RandCombat( level );
}

// Writes the id alone. Cost, strength and level are taken from the table after loading, so a
// changed row also applies to games saved before.
StreamBase & operator<<( StreamBase & stream, const Spell & spell )
{
    return stream << spell.GetID();
}

StreamBase & operator>>( StreamBase & stream, Spell & spell )
{
    // Noted before reading so that the early return below is taken only when this very read fails.
    // On a stream that had failed earlier, the value goes through the table check instead.
    const bool failedBefore = stream.fail();
    // Starts as no spell, so a read that leaves the variable untouched yields NONE.
    int32_t id = Spell::NONE;
    stream >> id;

    if ( !failedBefore && stream.fail() ) {
        // The bytes ran out: what was read is not an id.
        spell._id = Spell::NONE;
        return stream;
    }
    // The id is stored directly and bypasses the constructor, so its range check has to be
    // repeated here. A stored 73 is logged and becomes NONE; the fail bit is not set for it, and
    // loading can go on with the next record.
    if ( !isTableId( id ) ) {
        ERROR_LOG( "Spell id " << id << " is outside the spell table; it reads as no spell." );
        id = Spell::NONE;
    }
    spell._id = id;
    return stream;
}
