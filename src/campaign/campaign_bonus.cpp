/*
 * Keeps the fixed tables of start bonuses and turns a bonus record into the texts the player
 * reads. getCampaignBonusData() chooses a table by campaign id and a row by scenario id, and
 * returns records of type, subtype and amount. getName() and getDescription() work on one such
 * record, from a table or from a saved game, and let its type decide which rule class reads the
 * subtype. Both share small helpers that cast the unsigned numbers for the rule classes and keep
 * odd creature ids out. The functions change no shared state, so they can be called in any order.
 */
#include "campaign_bonus.h"

#include <cstddef>

#include "artifact.h"
#include "monster.h"
#include "race.h"
#include "resource.h"
#include "skill.h"
#include "spell.h"
#include "tools.h"
#include "translations.h"

namespace {
    using Campaign::ScenarioBonusData;

    // Ties a rule id to the key of its short name. Only the pointer to the text is kept, so an
    // entry has to use a string that outlives the table, as the literals below do.
    struct BonusShortName
    {
        // Signed like the ids the rule classes take; findBonusShortName() casts it before
        // comparing it with a record's unsigned subtype.
        int id;
        // The untranslated key with its context before the bar. It is translated at each lookup
        // and not when the table is built, so the table itself is tied to no language.
        const char * text;
    };

    // The bonus list is narrow: long artifact and spell names are shortened there. The
    // context keeps a catalogue free to shorten them differently from the full names;
    // without an entry of its own the context is dropped and the English short form shows.
    const BonusShortName shortArtifactNames[] = { { Artifact::CASTERS_BRACELET_OF_MAGIC, "campaignBonus|Caster's Bracelet" },
                                                  { Artifact::MAGES_RING_OF_POWER, "campaignBonus|Mage's Ring" },
                                                  { Artifact::MEDAL_OF_VALOR, "campaignBonus|Medal of Valor" },
                                                  { Artifact::MEDAL_OF_HONOR, "campaignBonus|Medal of Honor" },
                                                  { Artifact::FIZBIN_OF_MISFORTUNE, "campaignBonus|Fizbin Medal" },
                                                  { Artifact::THUNDER_MACE_OF_DOMINION, "campaignBonus|Thunder Mace" },
                                                  { Artifact::DEFENDER_HELM_OF_PROTECTION, "campaignBonus|Defender Helm" },
                                                  { Artifact::BALLISTA_OF_QUICKNESS, "campaignBonus|Ballista" },
                                                  { Artifact::STEALTH_SHIELD_OF_PROTECTION, "campaignBonus|Stealth Shield" },
                                                  { Artifact::DRAGON_SWORD_OF_DOMINION, "campaignBonus|Dragon Sword" },
                                                  { Artifact::POWER_AXE_OF_DOMINION, "campaignBonus|Power Axe" },
                                                  { Artifact::DIVINE_BREASTPLATE_OF_PROTECTION, "campaignBonus|Breastplate" },
                                                  { Artifact::MINOR_SCROLL_OF_KNOWLEDGE, "campaignBonus|Minor Scroll" },
                                                  { Artifact::MAJOR_SCROLL_OF_KNOWLEDGE, "campaignBonus|Major Scroll" },
                                                  { Artifact::FOREMOST_SCROLL_OF_KNOWLEDGE, "campaignBonus|Foremost Scroll" },
                                                  { Artifact::NOMAD_BOOTS_OF_MOBILITY, "campaignBonus|Nomad Boots" },
                                                  { Artifact::TRAVELERS_BOOTS_OF_MOBILITY, "campaignBonus|Traveler's Boots" },
                                                  { Artifact::TAX_LIEN, "campaignBonus|Tax Lien" },
                                                  { Artifact::HIDEOUS_MASK, "campaignBonus|Hideous Mask" },
                                                  { Artifact::SPIKED_SHIELD, "campaignBonus|Spiked Shield" },
                                                  { Artifact::WHITE_PEARL, "campaignBonus|White Pearl" },
                                                  { Artifact::BLACK_PEARL, "campaignBonus|Black Pearl" } };

    // Some of these equal the spell's full name; they take the context all the same so
    // that the whole list translates alike.
    const BonusShortName shortSpellNames[] = { { Spell::FIREBLAST, "campaignBonus|Fireblast" },
                                               { Spell::CHAIN_LIGHTNING, "campaignBonus|Chain Lightning" },
                                               { Spell::RESURRECT, "campaignBonus|Resurrect" },
                                               { Spell::MASS_HASTE, "campaignBonus|Mass Haste" },
                                               { Spell::STEELSKIN, "campaignBonus|Steelskin" },
                                               { Spell::MASS_CURSE, "campaignBonus|Mass Curse" },
                                               { Spell::ANIMATE_DEAD, "campaignBonus|Animate Dead" },
                                               { Spell::MIRROR_IMAGE, "campaignBonus|Mirror Image" },
                                               { Spell::SUMMON_EARTH_ELEMENTAL, "campaignBonus|Summon Earth" },
                                               { Spell::VIEW_HEROES, "campaignBonus|View Heroes" } };

    // Walks the table from the start and translates the first entry whose id matches; with a
    // duplicate id the later entry would never be reached. N is deduced from the array, so a table
    // can grow without a count to keep in step. Null means that the id has no short form, and the
    // caller then takes the full name.
    template <size_t N>
    const char * findBonusShortName( const BonusShortName ( &names )[N], const uint32_t id )
    {
        for ( const BonusShortName & name : names ) {
            // The table's id is cast, not the record's, so both sides are unsigned. A subtype of
            // 4294967295 could match only an entry with the id -1, and ends as "not found" with
            // the present tables.
            if ( static_cast<uint32_t>( name.id ) == id ) {
                return Translation::gettext( name.text );
            }
        }
        // A missing entry is a normal result: only names that need shortening, or a context of
        // their own, have to be listed.
        return nullptr;
    }

    // A subtype read from a saved game may hold any value. The rule types check their
    // own ranges except the creature, which would take a negative id as it is and turns
    // the random-creature placeholders into a random draw; only real creatures are named.
    Monster bonusCreature( const uint32_t subtype )
    {
        // The comparison is unsigned, so one upper bound also stops negative ids: -1 read from a
        // file is 4294967295 here, lies above the bound and gives a default Monster. The bound is
        // inclusive and relies on the order of the creature ids, with the real ones up to
        // WATER_ELEMENTAL and the placeholders after it. A creature added behind it would lose its
        // name here until the bound moves.
        return subtype <= static_cast<uint32_t>( Monster::WATER_ELEMENTAL ) ? Monster( static_cast<int>( subtype ) ) : Monster();
    }

    // The rule tables take signed ids and answer "unknown" for negative ones, which is
    // what a huge subtype from a file becomes.
    int bonusRuleId( const uint32_t value )
    {
        // Values up to 2147483647 pass unchanged, while larger ones wrap into the negative range:
        // 4294967295 becomes -1. getName() and getDescription() also use it for the level of a
        // secondary skill, which is kept in the amount.
        return static_cast<int>( value );
    }

    // The full name. getName() uses it only for artifacts without a short form, getDescription()
    // for every artifact, as the help text has room for it.
    std::string bonusArtifactName( const uint32_t subtype )
    {
        return Artifact( bonusRuleId( subtype ) ).GetName();
    }

    // The spell counterpart of bonusArtifactName(): the fallback of the list and the regular name
    // of the help text.
    std::string bonusSpellName( const uint32_t subtype )
    {
        return Spell( bonusRuleId( subtype ) ).GetName();
    }

    // Covers scenarios 0 to 10 with three choices each, in the order they are displayed. The third
    // number of a record is a quantity for resources. For artifacts, spells and races it is 1
    // here, which adds no number to the list name.
    std::vector<ScenarioBonusData> getDuvizuCampaignBonusData( const int scenarioId )
    {
        using B = ScenarioBonusData;

        switch ( scenarioId ) {
            case 0:
                return { { B::RESOURCES, Resource::GOLD, 2000 },
                         { B::ARTIFACT, Artifact::THUNDER_MACE_OF_DOMINION, 1 },
                         { B::ARTIFACT, Artifact::MINOR_SCROLL_OF_KNOWLEDGE, 1 } };
            // These scenarios share one offer, and 7 belongs to the group although it is out of
            // sequence: it gets the same three races as scenario 1. Changing the row for one of
            // them means giving that scenario a case of its own.
            case 1:
            case 2:
            case 3:
            case 4:
            case 7:
                return { { B::STARTING_RACE, Race::WIZARD, 1 },
                         { B::STARTING_RACE, Race::SORCERESS, 1 },
                         { B::STARTING_RACE, Race::KNIGHT, 1 } };
            case 5:
                return { { B::SPELL, Spell::MIRROR_IMAGE, 1 },
                         { B::SPELL, Spell::SUMMON_EARTH_ELEMENTAL, 1 },
                         { B::SPELL, Spell::RESURRECT, 1 } };
            case 6:
                return { { B::ARTIFACT, Artifact::BLACK_PEARL, 1 },
                         { B::ARTIFACT, Artifact::DRAGON_SWORD_OF_DOMINION, 1 },
                         { B::ARTIFACT, Artifact::DIVINE_BREASTPLATE_OF_PROTECTION, 1 } };
            // With 20 as the amount the list shows the number before the resource name, while the
            // artifact rows above show the name alone.
            case 8:
                return { { B::RESOURCES, Resource::CRYSTAL, 20 },
                         { B::RESOURCES, Resource::GEMS, 20 },
                         { B::RESOURCES, Resource::MERCURY, 20 } };
            case 9:
                return { { B::ARTIFACT, Artifact::TAX_LIEN, 1 },
                         { B::ARTIFACT, Artifact::HIDEOUS_MASK, 1 },
                         { B::ARTIFACT, Artifact::FIZBIN_OF_MISFORTUNE, 1 } };
            case 10:
                return { { B::STARTING_RACE, Race::NECROMANCER, 1 },
                         { B::STARTING_RACE, Race::WARLOCK, 1 },
                         { B::STARTING_RACE, Race::BARBARIAN, 1 } };
            // An id outside the table, negative ones included, leaves the switch and gets the
            // empty list below, which callers have to expect as a valid answer.
            default:
                break;
        }
        return {};
    }

    // Covers scenarios 0 to 11 in the same form as the table above. The ids are those within this
    // campaign, so scenario 1 here has nothing to do with scenario 1 of another table.
    std::vector<ScenarioBonusData> getVivedadadCampaignBonusData( const int scenarioId )
    {
        using B = ScenarioBonusData;

        switch ( scenarioId ) {
            case 0:
                return { { B::RESOURCES, Resource::GOLD, 2000 },
                         { B::ARTIFACT, Artifact::MAGES_RING_OF_POWER, 1 },
                         { B::ARTIFACT, Artifact::MINOR_SCROLL_OF_KNOWLEDGE, 1 } };
            case 1:
            case 3:
            case 4:
            case 5:
            case 8:
                return { { B::STARTING_RACE, Race::NECROMANCER, 1 },
                         { B::STARTING_RACE, Race::WARLOCK, 1 },
                         { B::STARTING_RACE, Race::BARBARIAN, 1 } };
            case 2:
                return { { B::RESOURCES, Resource::GOLD, 2000 },
                         { B::SPELL, Spell::MASS_CURSE, 1 },
                         { B::ARTIFACT, Artifact::DEFENDER_HELM_OF_PROTECTION, 1 } };
            // Offers the same races as scenario 1 but under the type that also stands for the
            // army. The name and the help text treat both types alike, so only the stored type, 7
            // instead of 4, tells the two offers apart.
            case 6:
                return { { B::STARTING_RACE_AND_ARMY, Race::NECROMANCER, 1 },
                         { B::STARTING_RACE_AND_ARMY, Race::WARLOCK, 1 },
                         { B::STARTING_RACE_AND_ARMY, Race::BARBARIAN, 1 } };
            // For a secondary skill the third number is a level and not a quantity, hence the
            // Skill::Level constant. A bare count in this place would be read as a level by
            // getName() and getDescription().
            case 7:
                return { { B::SKILL_SECONDARY, Skill::Secondary::LOGISTICS, Skill::Level::BASIC },
                         { B::ARTIFACT, Artifact::POWER_AXE_OF_DOMINION, 1 },
                         { B::ARTIFACT, Artifact::WHITE_PEARL, 1 } };
            case 9:
                return { { B::ARTIFACT, Artifact::BLACK_PEARL, 1 },
                         { B::ARTIFACT, Artifact::DRAGON_SWORD_OF_DOMINION, 1 },
                         { B::ARTIFACT, Artifact::DIVINE_BREASTPLATE_OF_PROTECTION, 1 } };
            case 10:
                return { { B::ARTIFACT, Artifact::TAX_LIEN, 1 },
                         { B::ARTIFACT, Artifact::HIDEOUS_MASK, 1 },
                         { B::ARTIFACT, Artifact::FIZBIN_OF_MISFORTUNE, 1 } };
            case 11:
                return { { B::STARTING_RACE, Race::WIZARD, 1 },
                         { B::STARTING_RACE, Race::SORCERESS, 1 },
                         { B::STARTING_RACE, Race::KNIGHT, 1 } };
            default:
                break;
        }
        return {};
    }

    // Covers scenarios 0 to 7. The rows mix types freely, since every record carries its own type
    // and nothing reads a row as a whole by kind.
    std::vector<ScenarioBonusData> getBrannockCampaignBonusData( const int scenarioId )
    {
        using B = ScenarioBonusData;

        switch ( scenarioId ) {
            case 0:
                return { { B::ARTIFACT, Artifact::MEDAL_OF_VALOR, 1 },
                         { B::ARTIFACT, Artifact::STEALTH_SHIELD_OF_PROTECTION, 1 },
                         { B::ARTIFACT, Artifact::MINOR_SCROLL_OF_KNOWLEDGE, 1 } };
            case 1:
                return { { B::ARTIFACT, Artifact::WHITE_PEARL, 1 },
                         { B::ARTIFACT, Artifact::BALLISTA_OF_QUICKNESS, 1 },
                         { B::RESOURCES, Resource::GOLD, 2000 } };
            case 2:
                return { { B::ARTIFACT, Artifact::MAGES_RING_OF_POWER, 1 },
                         { B::ARTIFACT, Artifact::MAJOR_SCROLL_OF_KNOWLEDGE, 1 },
                         { B::SKILL_SECONDARY, Skill::Secondary::LOGISTICS, Skill::Level::ADVANCED } };
            case 3:
                return { { B::ARTIFACT, Artifact::MEDAL_OF_HONOR, 1 },
                         { B::ARTIFACT, Artifact::CASTERS_BRACELET_OF_MAGIC, 1 },
                         { B::ARTIFACT, Artifact::DEFENDER_HELM_OF_PROTECTION, 1 } };
            // The Defense bonus is a real quantity: an amount of 2 puts "2" before the skill's
            // name in the list, unlike the secondary skill two rows above, whose level never
            // appears as a number.
            case 4:
                return { { B::RESOURCES, Resource::GOLD, 2000 },
                         { B::ARTIFACT, Artifact::POWER_AXE_OF_DOMINION, 1 },
                         { B::SKILL_PRIMARY, Skill::Primary::DEFENSE, 2 } };
            // The 3 is the size of the troop. It is used twice in the texts, as the number shown
            // and as the count that selects the form of the creature's name.
            case 5:
                return { { B::RESOURCES, Resource::GOLD, 2000 },
                         { B::TROOP, Monster::CRUSADER, 3 },
                         { B::ARTIFACT, Artifact::TRAVELERS_BOOTS_OF_MOBILITY, 1 } };
            case 6:
                return { { B::RESOURCES, Resource::SULFUR, 10 },
                         { B::ARTIFACT, Artifact::POWER_AXE_OF_DOMINION, 1 },
                         { B::SPELL, Spell::ANIMATE_DEAD, 1 } };
            case 7:
                return { { B::SPELL, Spell::VIEW_HEROES, 1 },
                         { B::TROOP, Monster::MAGE, 5 },
                         { B::SKILL_SECONDARY, Skill::Secondary::LOGISTICS, Skill::Level::ADVANCED } };
            default:
                break;
        }
        return {};
    }

    // Covers scenarios 0 to 7. Several skills and resources return in later rows with other
    // amounts, so a change to one row does not carry over to the others.
    std::vector<ScenarioBonusData> getVovadazarurCampaignBonusData( const int scenarioId )
    {
        using B = ScenarioBonusData;

        switch ( scenarioId ) {
            case 0:
                return { { B::RESOURCES, Resource::GOLD, 1000 },
                         { B::RESOURCES, Resource::WOOD, 50 },
                         { B::RESOURCES, Resource::CRYSTAL, 10 } };
            // An amount of 1 for a primary skill is left out of the list name, but the help text
            // still states it.
            case 1:
                return { { B::SKILL_PRIMARY, Skill::Primary::ATTACK, 1 },
                         { B::SKILL_PRIMARY, Skill::Primary::DEFENSE, 1 },
                         { B::RESOURCES, Resource::GOLD, 1000 } };
            case 2:
                return { { B::SKILL_SECONDARY, Skill::Secondary::LOGISTICS, Skill::Level::BASIC },
                         { B::SPELL, Spell::STEELSKIN, 1 },
                         { B::ARTIFACT, Artifact::MAGES_RING_OF_POWER, 1 } };
            case 3:
                return { { B::SKILL_SECONDARY, Skill::Secondary::LOGISTICS, Skill::Level::BASIC },
                         { B::SKILL_SECONDARY, Skill::Secondary::SCOUTING, Skill::Level::BASIC },
                         { B::ARTIFACT, Artifact::POWER_AXE_OF_DOMINION, 1 } };
            case 4:
                return { { B::SKILL_SECONDARY, Skill::Secondary::LUCK, Skill::Level::BASIC },
                         { B::SKILL_SECONDARY, Skill::Secondary::LEADERSHIP, Skill::Level::BASIC },
                         { B::ARTIFACT, Artifact::SPIKED_SHIELD, 1 } };
            case 5:
                return { { B::RESOURCES, Resource::GOLD, 1000 },
                         { B::RESOURCES, Resource::WOOD, 10 },
                         { B::RESOURCES, Resource::MERCURY, 2 } };
            case 6:
                return { { B::RESOURCES, Resource::GOLD, 1000 },
                         { B::SKILL_SECONDARY, Skill::Secondary::SCOUTING, Skill::Level::BASIC },
                         { B::RESOURCES, Resource::WOOD, 20 } };
            case 7:
                return { { B::SKILL_SECONDARY, Skill::Secondary::LEADERSHIP, Skill::Level::BASIC },
                         { B::SKILL_SECONDARY, Skill::Secondary::ARCHERY, Skill::Level::BASIC },
                         { B::SKILL_PRIMARY, Skill::Primary::POWER, 1 } };
            default:
                break;
        }
        return {};
    }
} // namespace

// Works in two passes over the type: the first finds the bare name, the second decides whether the
// amount goes in front of it. A new bonus type needs a case in the first switch, and one in the
// second only if its amount is a quantity. The result is a copy, independent of the record.
std::string Campaign::ScenarioBonusData::getName() const
{
    std::string name;
    switch ( type ) {
        case RESOURCES:
            name = Resource::String( bonusRuleId( subtype ) );
            break;
        case ARTIFACT: {
            const char * shortName = findBonusShortName( shortArtifactNames, subtype );
            // One side is a C string and the other a std::string, so the expression yields a
            // std::string and the short text is copied at once. The null test has to come first,
            // as a string cannot be built from a null pointer.
            name = shortName != nullptr ? shortName : bonusArtifactName( subtype );
            break;
        }
        case TROOP:
            // The creature's name is chosen for the same amount that the second switch prints, so
            // number and noun agree: 3 Crusaders pass 3 in both places.
            name = bonusCreature( subtype ).GetPluralName( amount );
            break;
        case SPELL: {
            const char * shortName = findBonusShortName( shortSpellNames, subtype );
            name = shortName != nullptr ? shortName : bonusSpellName( subtype );
            break;
        }
        // The two race types differ in what they stand for but not in their name, which is that of
        // the race alone.
        case STARTING_RACE:
        case STARTING_RACE_AND_ARMY:
            name = Race::String( bonusRuleId( subtype ) );
            break;
        case SKILL_PRIMARY:
            name = Skill::Primary::String( bonusRuleId( subtype ) );
            break;
        case SKILL_SECONDARY:
            // Subtype and amount together make the skill, so the level belongs to the object that
            // is asked for its name. This is why the type is absent from the second switch: an
            // advanced skill would otherwise get its level as a number in front.
            name = Skill::Secondary( bonusRuleId( subtype ), bonusRuleId( amount ) ).GetName();
            break;
        default:
            // An unknown type from a saved game ends here with an empty name, before any amount
            // could be put in front of it.
            return {};
    }

    // Only types whose amount counts something are listed. Gold with 2000 gives "2000 " and the
    // resource name; one artifact gives the name alone, and so does an amount of 0. Spells, races
    // and secondary skills go to the default and never show a number.
    switch ( type ) {
        case RESOURCES:
        case ARTIFACT:
        case TROOP:
        case SKILL_PRIMARY:
            if ( amount > 1 ) {
                return std::to_string( amount ) + ' ' + name;
            }
            break;
        default:
            break;
    }
    return name;
}

// Translates a whole sentence first and fills the placeholders afterwards, so a translation may
// move them to wherever its grammar wants them. The placeholder in the sentence and the one passed
// to StringReplace() have to be spelled alike, or the raw mark would stay in the text.
std::string Campaign::ScenarioBonusData::getDescription() const
{
    std::string text;
    switch ( type ) {
        case RESOURCES:
            text = Translation::gettext( "The kingdom will have additional %{amount} %{resource} at the start of the scenario." );
            // The amount is always written out here, even 1 or 0, whereas getName() drops it below
            // 2.
            StringReplace( text, "%{amount}", std::to_string( amount ) );
            StringReplace( text, "%{resource}", Resource::String( bonusRuleId( subtype ) ) );
            break;
        case ARTIFACT:
            text = Translation::gettext( "The main hero will have \"%{artifact}\" artifact at the start of the scenario." );
            // Takes the full name on purpose of the longer text: the list may say "Thunder Mace"
            // where this sentence carries the name the artifact itself reports.
            StringReplace( text, "%{artifact}", bonusArtifactName( subtype ) );
            break;
        case TROOP:
            text = Translation::gettext( "The main hero will have %{count} %{monster} at the start of the scenario." );
            StringReplace( text, "%{count}", std::to_string( amount ) );
            // The same checked creature and the same amount as in getName(), so a damaged record
            // shows the same creature in both texts.
            StringReplace( text, "%{monster}", bonusCreature( subtype ).GetPluralName( amount ) );
            break;
        case SPELL:
            text = Translation::gettext( "The main hero will have \"%{spell}\" spell at the start of the scenario." );
            StringReplace( text, "%{spell}", bonusSpellName( subtype ) );
            break;
        case STARTING_RACE:
        case STARTING_RACE_AND_ARMY:
            text = Translation::gettext( "The starting race of the scenario will be %{race}." );
            StringReplace( text, "%{race}", Race::String( bonusRuleId( subtype ) ) );
            break;
        case SKILL_PRIMARY:
            text = Translation::gettext( "The main hero will have additional %{count} %{skill} at the start of the scenario." );
            StringReplace( text, "%{count}", std::to_string( amount ) );
            StringReplace( text, "%{skill}", Skill::Primary::String( bonusRuleId( subtype ) ) );
            break;
        // There is no count to fill in: the level is part of the skill from which the name is
        // taken.
        case SKILL_SECONDARY:
            text = Translation::gettext( "The main hero will have %{skill} at the start of the scenario." );
            StringReplace( text, "%{skill}", Skill::Secondary( bonusRuleId( subtype ), bonusRuleId( amount ) ).GetName() );
            break;
        // For an unknown type the text stays as it was created, empty, matching the empty name
        // from getName().
        default:
            break;
    }
    return text;
}

// Dispatches in two steps, campaign first and scenario second. Every call builds a new vector, so
// a caller may change or keep the result without touching the tables. Campaigns 0 to 3 have
// functions of their own, and the two with four scenarios each are written out in place.
std::vector<Campaign::ScenarioBonusData> Campaign::ScenarioBonusData::getCampaignBonusData( const ScenarioInfoId & scenarioInfo )
{
    using B = ScenarioBonusData;

    // Counted from 0 within the campaign: a newly started campaign asks for scenario 0.
    const int scenarioId = scenarioInfo.scenarioId;
    // The ids must agree with those the campaign choosers store. Game::NewCairnholtCampaign()
    // stores the index of the clicked region, so the first region leads to case 0 and the second
    // to case 1.
    switch ( scenarioInfo.campaignId ) {
        case 0:
            return getDuvizuCampaignBonusData( scenarioId );
        case 1:
            return getVivedadadCampaignBonusData( scenarioId );
        case 2:
            return getBrannockCampaignBonusData( scenarioId );
        case 3:
            return getVovadazarurCampaignBonusData( scenarioId );
        case 4:
            switch ( scenarioId ) {
                case 0:
                    return { { B::RESOURCES, Resource::GOLD, 2000 },
                             { B::ARTIFACT, Artifact::POWER_AXE_OF_DOMINION, 1 },
                             { B::ARTIFACT, Artifact::STEALTH_SHIELD_OF_PROTECTION, 1 } };
                case 1:
                    return { { B::ARTIFACT, Artifact::MAGES_RING_OF_POWER, 1 },
                             { B::ARTIFACT, Artifact::FOREMOST_SCROLL_OF_KNOWLEDGE, 1 },
                             { B::SPELL, Spell::FIREBLAST, 1 } };
                case 2:
                    return { { B::SPELL, Spell::MASS_HASTE, 1 },
                             { B::SPELL, Spell::SUMMON_EARTH_ELEMENTAL, 1 },
                             { B::SPELL, Spell::CHAIN_LIGHTNING, 1 } };
                case 3:
                    return { { B::RESOURCES, Resource::WOOD, 5 },
                             { B::RESOURCES, Resource::ORE, 5 },
                             { B::RESOURCES, Resource::GOLD, 1000 } };
                default:
                    break;
            }
            // Ends the case for scenario ids above 3. Without this return control would fall into
            // the next campaign's switch, and an unlisted scenario would go on being looked up
            // there.
            return {};
        case 5:
            switch ( scenarioId ) {
                case 0:
                    return { { B::ARTIFACT, Artifact::NOMAD_BOOTS_OF_MOBILITY, 1 },
                             { B::RESOURCES, Resource::GOLD, 500 },
                             { B::SKILL_SECONDARY, Skill::Secondary::SCOUTING, Skill::Level::BASIC } };
                case 1:
                    return { { B::SKILL_SECONDARY, Skill::Secondary::PATHFINDING, Skill::Level::BASIC },
                             { B::SKILL_SECONDARY, Skill::Secondary::NAVIGATION, Skill::Level::BASIC },
                             { B::RESOURCES, Resource::SULFUR, 15 } };
                case 2:
                    return { { B::SKILL_SECONDARY, Skill::Secondary::ARCHERY, Skill::Level::BASIC },
                             { B::RESOURCES, Resource::GOLD, 3000 },
                             { B::SKILL_PRIMARY, Skill::Primary::ATTACK, 1 } };
                case 3:
                    return { { B::SKILL_SECONDARY, Skill::Secondary::NECROMANCY, Skill::Level::BASIC },
                             { B::SKILL_SECONDARY, Skill::Secondary::LOGISTICS, Skill::Level::BASIC },
                             { B::RESOURCES, Resource::GOLD, 2000 } };
                default:
                    break;
            }
            return {};
        // An unknown campaign is answered like an unknown scenario, with an empty list.
        default:
            return {};
    }
}
