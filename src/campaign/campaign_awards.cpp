/*
 * Maps a campaign and scenario number to the awards for winning it, and turns award records and
 * creature ids into translated text. The table is hard-coded in nested switches and builds fresh
 * records on each lookup, so no state is kept between calls. A record's type decides how its
 * subtype number is read, and both text methods switch on that type before handing the number to
 * the creature, artifact, spell, hero or resource tables. The three message lookups at the end
 * work from a creature id alone and don't consult the award table.
 */
#include "campaign_awards.h"

#include <set>

#include "artifact.h"
#include "heroes.h"
#include "monster.h"
#include "resource.h"
#include "spell.h"
#include "tools.h"
#include "translations.h"

namespace {
    using Campaign::CampaignAwardData;

    // Monster and hero ids, named for reading the table below.
    enum : uint32_t
    {
        // The first four values are creature numbers and the rest are hero numbers, two separate
        // numberings in one enum. The creature values have to match those of Monster, because
        // awardCreature casts them straight to a creature id.
        OGRE = 16,
        DWARF = 22,
        ELF = 24,
        GREEN_DRAGON = 36,
        SISTER_ELIZA = 56,
        LORD_CORLAGON = 55,
        BROTHER_BRAX = 59,
        DAINWIN = 61,
        UNCLE_IVAN = 63,
        JOSEPH = 64
    };

    // Award ids are unique only within one campaign: id 1 is a hero in campaign 0 and an artifact
    // in campaign 4. Code that stores or compares an award id therefore needs the campaign id
    // beside it. An unlisted campaign or scenario gives an empty list, not an error.
    std::vector<CampaignAwardData> awardsOfScenario( const int campaignId, const int scenarioId )
    {
        using A = CampaignAwardData;
        switch ( campaignId ) {
            case 0:
                switch ( scenarioId ) {
                    case 2:
                        return { A( 0, A::TYPE_CREATURE_ALLIANCE, DWARF, 1, 0, "Dwarven Alliance" ) };
                    case 5:
                        return { A( 1, A::TYPE_HIREABLE_HERO, SISTER_ELIZA, 0, 0, "Sorceress Guild" ) };
                    case 6:
                        // The last number is the start scenario, 9 here and in the next two
                        // entries, although they are granted by scenarios 6, 7 and 8. The lookup
                        // only stores it in the record and filters nothing by it.
                        return { A( 2, A::TYPE_CARRY_OVER_FORCES, 0, 0, 9 ) };
                    case 7:
                        return { A( 3, A::TYPE_GET_ARTIFACT, 6, 1, 9 ) };
                    case 8:
                        return { A( 4, A::TYPE_DEFEAT_ENEMY_HERO, LORD_CORLAGON, 0, 9 ) };
                    default:
                        return {};
                }
            case 1:
                switch ( scenarioId ) {
                    case 2:
                        return { A( 1, A::TYPE_HIREABLE_HERO, BROTHER_BRAX, 0, 0, "Necromancer Guild" ) };
                    case 3:
                        // One scenario may grant several awards, so callers have to handle the
                        // whole list. With no custom name given, getName builds these two from the
                        // creature's name and the " alliance" or " bane" suffix.
                        return { A( 2, A::TYPE_CREATURE_ALLIANCE, OGRE ), A( 3, A::TYPE_CREATURE_CURSE, DWARF ) };
                    case 6:
                        return { A( 4, A::TYPE_CREATURE_ALLIANCE, GREEN_DRAGON, 1, 0, "Dragon Alliance" ) };
                    case 8:
                        return { A( 5, A::TYPE_GET_ARTIFACT, 6 ) };
                    case 9:
                        return { A( 6, A::TYPE_CARRY_OVER_FORCES, 0 ) };
                    default:
                        return {};
                }
            case 2:
                switch ( scenarioId ) {
                    case 1:
                        return { A( 0, A::TYPE_GET_ARTIFACT, 88 ) };
                    case 2:
                        // The second record uses the four-argument constructor: subtype 1 picks
                        // the resource and 2 is the amount. Neither text method mentions the
                        // amount, so a caller that wants to show it must read the field.
                        return { A( 1, A::TYPE_CREATURE_ALLIANCE, ELF, 1, 0, "Elven Alliance" ), A( 2, A::TYPE_RESOURCE_BONUS, 1, 2 ) };
                    case 5:
                        return { A( 3, A::TYPE_GET_ARTIFACT, 94 ) };
                    case 6:
                        return { A( 4, A::TYPE_GET_ARTIFACT, 101 ), A( 5, A::TYPE_DEFEAT_ENEMY_HERO, DAINWIN, 1, 0, "Kraeger defeated" ) };
                    default:
                        return {};
                }
            case 3:
                switch ( scenarioId ) {
                    case 2:
                        return { A( 0, A::TYPE_HIREABLE_HERO, JOSEPH, 0, 0, "Wayward Son" ) };
                    case 3:
                        return { A( 1, A::TYPE_HIREABLE_HERO, UNCLE_IVAN, 0, 0, "Uncle Ivan" ) };
                    case 5:
                        return { A( 2, A::TYPE_GET_ARTIFACT, 96 ) };
                    case 6:
                        return { A( 3, A::TYPE_CREATURE_ALLIANCE, ELF, 1, 0, "Elven Alliance" ) };
                    default:
                        return {};
                }
            case 4:
                switch ( scenarioId ) {
                    case 1:
                        return { A( 0, A::TYPE_GET_SPELL, 62 ) };
                    case 2:
                        return { A( 1, A::TYPE_GET_ARTIFACT, 98 ) };
                    default:
                        return {};
                }
            default:
                return {};
        }
    }
    // The tables hold real creatures, but any caller may build a record: only real
    // creatures are named, since the creature type keeps a negative id as it is and
    // draws a random creature for the placeholder ids.
    Monster awardCreature( const uint32_t subtype )
    {
        // The comparison is made unsigned and before the cast, so a negative id stored as a
        // subtype is rejected too: -1 arrives as 4294967295, is above the limit and gives a
        // default Monster.
        return subtype <= static_cast<uint32_t>( Monster::WATER_ELEMENTAL ) ? Monster( static_cast<int>( subtype ) ) : Monster();
    }

    // The other rule tables answer "unknown" for negative ids, which a huge subtype becomes.
    int awardRuleId( const uint32_t value )
    {
        // For example, 4294967295 becomes -1 here, and smaller subtypes such as 88 pass unchanged.
        return static_cast<int>( value );
    }

    // The plural names of the creature and of every upgrade above it, as alliances and
    // curses act on the whole line. A creature seen twice ends the walk, so no upgrade
    // table can make it endless.
    std::string awardCreatureLine( const uint32_t subtype )
    {
        // The base creature is named and put in the set before the loop, so a creature whose
        // upgrade is itself yields one name with no trailing comma.
        Monster creature = awardCreature( subtype );
        std::string line = creature.GetMultiName();
        std::set<int> seen{ creature.GetID() };
        // The insert both records the creature and tests it: its second value is false for an id
        // already in the set. From DWARF, the set starts as {22}, a new upgrade id is added and
        // named, and the walk stops once GetUpgrade gives an id seen before.
        for ( Monster next = creature.GetUpgrade(); seen.insert( next.GetID() ).second; next = next.GetUpgrade() ) {
            line += ", ";
            line += next.GetMultiName();
        }
        return line;
    }
} // namespace

std::string CampaignAwardData::getName() const
{
    // The custom name is stored untranslated and looked up on each call, so the text in the table
    // is also the catalogue key: rewording it there loses its translation. It wins over the type,
    // even an unknown one.
    if ( !customName.empty() ) {
        return Translation::gettext( customName );
    }

    // Each suffix is a text of its own so that a catalogue translates it once for every name.
    switch ( type ) {
        case TYPE_CREATURE_CURSE:
            // The leading space belongs to the suffix and so to its catalogue key; a translation
            // without it would run the two words together. Wrapping the name in std::string gives
            // the + a string to append to.
            return std::string( awardCreature( subtype ).GetName() ) + Translation::gettext( " bane" );
        case TYPE_CREATURE_ALLIANCE:
            return std::string( awardCreature( subtype ).GetName() ) + Translation::gettext( " alliance" );
        case TYPE_GET_ARTIFACT:
            return Artifact( awardRuleId( subtype ) ).GetName();
        case TYPE_GET_SPELL:
            return Spell( awardRuleId( subtype ) ).GetName();
        case TYPE_CARRY_OVER_FORCES:
            return Translation::gettext( "Carry-over forces" );
        case TYPE_HIREABLE_HERO:
            // The hero awards of this type in the table all carry a custom name, so this branch
            // serves records built without one.
            return Heroes::GetName( awardRuleId( subtype ) );
        case TYPE_DEFEAT_ENEMY_HERO:
            return Heroes::GetName( awardRuleId( subtype ) ) + Translation::gettext( " defeated" );
        case TYPE_RESOURCE_BONUS:
            return std::string( Resource::String( awardRuleId( subtype ) ) ) + Translation::gettext( " bonus" );
        default:
            return {};
    }
}

std::string CampaignAwardData::getDescription() const
{
    // Declared ahead of the switch because several cases share it, and C++ doesn't let a jump to a
    // later case label skip an initialised local. The custom name plays no part here: "Sorceress
    // Guild" is described by the name of its hero.
    std::string text;
    switch ( type ) {
        case TYPE_CREATURE_CURSE:
            return awardCreatureLine( subtype ) + Translation::gettext( " will always run away from your army." );
        case TYPE_CREATURE_ALLIANCE:
            return awardCreatureLine( subtype ) + Translation::gettext( " will be willing to always join your army." );
        case TYPE_GET_ARTIFACT:
            text = Translation::gettext( "\"%{artifact}\" artifact will be carried over the scenario." );
            // The name is filled in after translation, so the catalogue holds one sentence for all
            // artifacts and a translator can move the placeholder. The token has to survive
            // unchanged in the translation, or the name won't be inserted.
            StringReplace( text, "%{artifact}", Artifact( awardRuleId( subtype ) ).GetName() );
            return text;
        case TYPE_GET_SPELL:
            text = Translation::gettext( "\"%{spell}\" spell will be carried over the scenario." );
            StringReplace( text, "%{spell}", Spell( awardRuleId( subtype ) ).GetName() );
            return text;
        case TYPE_CARRY_OVER_FORCES:
            return Translation::gettext( "The army will be carried over the scenario." );
        case TYPE_HIREABLE_HERO:
            text = Translation::gettext( "%{hero} hero can be hired in the scenario." );
            StringReplace( text, "%{hero}", Heroes::GetName( awardRuleId( subtype ) ) );
            return text;
        case TYPE_DEFEAT_ENEMY_HERO:
            text = Translation::gettext( "Defeated %{hero} hero will not appear in the subsequent scenarios." );
            StringReplace( text, "%{hero}", Heroes::GetName( awardRuleId( subtype ) ) );
            return text;
        case TYPE_RESOURCE_BONUS:
            text = Translation::gettext( "The kingdom will have additional %{resource} at the start of the scenario." );
            StringReplace( text, "%{resource}", Resource::String( awardRuleId( subtype ) ) );
            return text;
        default:
            return {};
    }
}

std::vector<CampaignAwardData> CampaignAwardData::getCampaignAwardData( const ScenarioInfoId & scenarioInfo )
{
    return awardsOfScenario( scenarioInfo.campaignId, scenarioInfo.scenarioId );
}

std::vector<CampaignAwardData> CampaignAwardData::getExtraCampaignAwardData( const int campaignId )
{
    // Id 10 stays clear of ids 0 to 5, which the scenarios of this campaign use, so both lists can
    // be searched together by id.
    if ( campaignId == 2 ) {
        // The assembled artifact set whose pieces are awards 0, 3 and 4.
        return { CampaignAwardData( 10, TYPE_GET_ARTIFACT, 90 ) };
    }
    return {};
}

const char * CampaignAwardData::getAllianceJoiningMessage( const int monsterId )
{
    // The cases cover the creatures allied in the award table, together with their upgrades. A new
    // alliance needs cases here and in getAllianceFleeingMessage, otherwise callers get null for
    // it, which they must check before showing the text.
    switch ( monsterId ) {
        case Monster::OGRE:
        case Monster::OGRE_LORD:
            return Translation::gettext( "The ogres remember the pact with your banner and march over to your army." );
        case Monster::DWARF:
        case Monster::BATTLE_DWARF:
            return Translation::gettext( "The dwarves cheer the ally who saved their halls and take their place in your army." );
        case Monster::ELF:
        case Monster::GRAND_ELF:
            return Translation::gettext( "The elves salute an old ally and fall in with your army." );
        case Monster::GREEN_DRAGON:
        case Monster::RED_DRAGON:
        case Monster::BLACK_DRAGON:
            return Translation::gettext( "The dragons honour the alliance and land beside your army to fight for you." );
        default:
            return nullptr;
    }
}

const char * CampaignAwardData::getAllianceFleeingMessage( const int monsterId )
{
    // Takes the same creatures as getAllianceJoiningMessage, so an ally with one text also has the
    // other.
    switch ( monsterId ) {
        case Monster::OGRE:
        case Monster::OGRE_LORD:
            return Translation::gettext( "The ogres remember the pact with your banner and step off the road to let you through." );
        case Monster::DWARF:
        case Monster::BATTLE_DWARF:
            return Translation::gettext( "The dwarves raise their axes in greeting and let their ally pass." );
        case Monster::ELF:
        case Monster::GRAND_ELF:
            return Translation::gettext( "The elves bow to an old ally and let you go your way." );
        case Monster::GREEN_DRAGON:
        case Monster::RED_DRAGON:
        case Monster::BLACK_DRAGON:
            return Translation::gettext( "The dragons would fight for their ally, but your army has no room for them, so they fly off." );
        default:
            return nullptr;
    }
}

const char * CampaignAwardData::getBaneFleeingMessage( const int monsterId )
{
    // Dwarves are the only creatures cursed in the award table, so they alone have a text; another
    // curse needs its creature and upgrades added here.
    switch ( monsterId ) {
        case Monster::DWARF:
        case Monster::BATTLE_DWARF:
            return Translation::gettext( "The dwarves see the bane of their people approach and scatter in terror." );
        default:
            return nullptr;
    }
}
