// Visits of the one-shot treasures (loose resources, campfires, bottles, skeletons, wagons,
// flotsam, shipwreck survivors, artifacts and chests) and of the weekly resource sites.
// Each visit reads what the object holds from the tile's quantities, shows one box, hands
// the reward to the hero or its kingdom, and then either marks the object visited or takes
// it off the map.
#include <cstdint>
#include <string>

#include "agg_async.h"
#include "army.h"
#include "artifact.h"
#include "dialog.h"
#include "dialog_game.h"
#include "game.h"
#include "heroes.h"
#include "heroes_action.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "m82.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "mus.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "tools.h"
#include "translations.h"
#include "troop.h"
#include "ui_dialog_element.h"
#include "world.h"

namespace {

    // Artifact conditions of a tile: sold for gold (1), for gold and another resource (2, 3),
    // bound to a secondary skill (4, 5), guarded (6 to 13); anything else lies free.
    enum class ArtifactCondition
    {
        // Also the outcome for a variant outside the ranges below, such as 0 or 14, so an unlisted
        // condition lets the artifact be taken without a price, a skill or a fight.
        FREE,
        SOLD,
        SKILL_BOUND,
        GUARDED
    };

    // The ranges include both ends and do not overlap, so the order of the tests does not matter:
    // 3 is still SOLD, 4 starts SKILL_BOUND and 6 starts GUARDED.
    ArtifactCondition treasureArtifactCondition( const uint8_t variant )
    {
        if ( variant >= 1 && variant <= 3 ) {
            return ArtifactCondition::SOLD;
        }
        if ( variant == 4 || variant == 5 ) {
            return ArtifactCondition::SKILL_BOUND;
        }
        if ( variant >= 6 && variant <= 13 ) {
            return ArtifactCondition::GUARDED;
        }
        return ArtifactCondition::FREE;
    }

    // The opening of a story, a line break and its outcome.
    std::string treasureStory( const char * opening, const char * outcome )
    {
        // The halves are translated separately, so one opening can be joined to several outcomes.
        // Callers pass the English text untranslated and fill in placeholders such as %{artifact}
        // afterwards, in the joined and translated string.
        return std::string( Translation::gettext( opening ) ) + '\n' + Translation::gettext( outcome );
    }

    // Returns the button the player pressed, which matters for the leprechaun's yes or no
    // question; callers that announce a find ignore it. The picture is a local object handed over
    // by address, so it must not be used after this call returns.
    int treasureArtifactMessage( const std::string & header, const std::string & text, const Artifact & artifact, const int buttons )
    {
        const norvane::ArtifactDialogElement picture( artifact );
        return ShowObjectMessage( header, text, { &picture }, buttons );
    }

    // Announces the gold without paying it. Callers follow it with treasureGiveGold for the same
    // amount, so the box and the treasury agree; changing one call without the other would break
    // that.
    void treasureGoldMessage( const std::string & header, const std::string & text, const uint32_t gold )
    {
        const norvane::ResourceDialogElement coins( Resource::GOLD, std::to_string( gold ) );
        ShowObjectMessage( header, text, { &coins } );
    }

    // Gold belongs to the kingdom and not to the hero, who is needed here just for the colour that
    // finds the kingdom.
    void treasureGiveGold( const Heroes & hero, const uint32_t gold )
    {
        world.GetKingdom( hero.GetColor() ).AddFundsResource( Funds( Resource::GOLD, gold ) );
    }

    // The pick-up sound, then the object fades off the map with its quantities cleared.
    void treasurePickUpWithFade( Maps::Tiles & tile )
    {
        Game::PlayPickupSound();
        RemoveObjectWithFade( tile );
    }

    // The artifact goes into the bag; only then does it leave the map.
    void treasureTakeArtifact( Heroes & hero, Maps::Tiles & tile, const Artifact & artifact )
    {
        // When the pick-up is refused, the tile keeps both the object and its quantities, so the
        // artifact can be visited again.
        if ( hero.PickupArtifact( artifact ) ) {
            treasurePickUpWithFade( tile );
        }
    }

    // A leprechaun's offer; true when the hero bought the artifact.
    bool treasureBuyFromLeprechaun( Heroes & hero, const Maps::Tiles & tile, const std::string & header, const Artifact & artifact,
                                    const uint8_t variant )
    {
        // Read once and used for both the text and the payment, so the gold named is the gold
        // taken. For variants 2 and 3 the second resource is named from QuantityResourceCount, but
        // it too is paid through this value.
        const Funds price = tile.QuantityFunds();

        std::string text;
        if ( variant == 1 ) {
            text = Translation::gettext( "A leprechaun offers you the %{art} for the small price of %{gold} Gold." );
        }
        else {
            const ResourceCount other = tile.QuantityResourceCount();
            text = Translation::gettext( "A leprechaun offers you the %{art} for the small price of %{gold} Gold and %{count} %{res}." );
            StringReplace( text, "%{count}", other.count );
            StringReplace( text, "%{res}", Resource::String( other.resourceType ) );
        }
        // Both wordings contain these two placeholders, so they are filled in after the branches;
        // %{count} and %{res} occur just in the longer wording and are replaced there.
        StringReplace( text, "%{gold}", price.Get( Resource::GOLD ) );
        StringReplace( text, "%{art}", artifact.GetName() );
        text += '\n';
        text += Translation::gettext( "Do you wish to buy this artifact?" );

        AGG::PlaySound( M82::EXPERNCE, false );
        // Any answer other than YES is a refusal. Nothing has been paid by then, and the false
        // result makes ActionToArtifact leave the artifact on the map.
        if ( treasureArtifactMessage( header, text, artifact, Dialog::BUTTONS_YES_NO ) != Dialog::YES ) {
            ShowObjectMessage( header,
                               Translation::gettext( "Insulted by your refusal of his generous offer, the leprechaun stamps his foot and "
                                                     "ignores you." ) );
            return false;
        }

        Kingdom & kingdom = world.GetKingdom( hero.GetColor() );
        // Affordability is tested after the player agrees, so a poor kingdom still hears the
        // offer. The test has to precede the subtraction below, or the kingdom could be charged
        // more than it owns.
        if ( !kingdom.AllowPayment( price ) ) {
            ShowObjectMessage( header, Translation::gettext( "You try to pay the leprechaun, but realize that you can't afford it. The "
                                                             "leprechaun stamps his foot and ignores you." ) );
            return false;
        }
        // The price is taken before the artifact changes hands in ActionToArtifact, which is why
        // that function makes sure of room in the bag before it calls here.
        kingdom.OddFundsResource( price );
        return true;
    }

    // An artifact kept for a hero with a secondary skill; true when the hero has it.
    bool treasureHasSkillForArtifact( const Heroes & hero, const Maps::Tiles & tile, const std::string & header, const Artifact & artifact )
    {
        const Skill::Secondary skill = tile.QuantitySkill();
        // The skill alone is passed to the test, without its level, so the level plays no part in
        // this call.
        if ( hero.HasSecondarySkill( skill.Skill() ) ) {
            const std::string text = std::string( Translation::gettext( "You've found the artifact: " ) ) + artifact.GetName();
            AGG::PlaySound( M82::TREASURE, false );
            treasureArtifactMessage( header, text, artifact, Dialog::BUTTONS_OK );
            return true;
        }

        std::string text;
        // The wisdom and leadership texts hint at the skill in their own words. Other skills share
        // the default text, which has to name the skill through %{skill}. A new case with its own
        // story needs no such replacement, but should keep %{art}, which is filled in after the
        // switch.
        switch ( skill.Skill() ) {
            case Skill::Secondary::WISDOM:
                text = Translation::gettext(
                    "You've found the humble dwelling of a withered hermit. The hermit tells you that he is willing to "
                    "give the %{art} to the first wise person he meets." );
                break;
            case Skill::Secondary::LEADERSHIP:
                text =
                    Translation::gettext( "You've come across the spartan quarters of a retired soldier. The soldier tells you that he is "
                                          "willing to pass on the %{art} to the first true leader he meets." );
                break;
            default:
                text = Translation::gettext(
                    "You've encountered a strange person with a hat and an owl on it. He tells you that he is willing "
                    "to give %{art} if you have %{skill}." );
                StringReplace( text, "%{skill}", skill.GetName() );
                break;
        }
        StringReplace( text, "%{art}", artifact.GetName() );
        ShowObjectMessage( header, text );
        // The hero is told what is missing, and the artifact stays for a visitor who has the
        // skill.
        return false;
    }

    // A fight for a guarded artifact; true when the hero won it. The guards are built anew
    // from the tile for every visit, so a lost fight leaves the tile as it was.
    bool treasureWinGuardedArtifact( Heroes & hero, const int32_t tileIndex, const std::string & header, const Artifact & artifact )
    {
        const Maps::Tiles & tile = world.GetTiles( tileIndex );
        Army guards( tile );

        // An army without a troop starts its battle at once: the battle rules settle it.
        const Troop * guard = guards.GetFirstValid();
        if ( guard != nullptr ) {
            // Rogues attack without asking, so their box has no choice and leads straight to the
            // battle. Other guards can be declined, which returns before any fight and leaves the
            // artifact where it is.
            if ( guard->GetID() == Monster::ROGUE ) {
                ShowObjectMessage( header, Translation::gettext( "You come upon an ancient artifact. As you reach for it, a pack of Rogues "
                                                                 "leap out of the brush to guard their stolen loot." ) );
            }
            else {
                std::string text =
                    Translation::gettext( "Through a clearing you observe an ancient artifact. Unfortunately, it's guarded by "
                                          "a nearby %{monster}. Do you want to fight the %{monster} for the artifact?" );
                // The name is the plural form that fits the size of the first valid troop, so the
                // wording follows the number of guards met.
                StringReplace( text, "%{monster}", guard->GetPluralName( guard->GetCount() ) );
                if ( ShowObjectMessage( header, text, Dialog::BUTTONS_YES_NO ) != Dialog::YES ) {
                    ShowObjectMessage(
                        header,
                        Translation::gettext( "Discretion is the better part of valor, and you decide to avoid this fight for today." ) );
                    return false;
                }
            }
        }

        // The prize is announced after the fight is known to be won. On a false result the visit
        // ends here, and since this function does not remove anything itself, the artifact remains
        // on the tile.
        if ( !FightTileGuards( hero, tile, tileIndex ) ) {
            return false;
        }

        std::string text = Translation::gettext( "Victorious, you take your prize, the %{art}." );
        StringReplace( text, "%{art}", artifact.GetName() );
        AGG::PlaySound( M82::TREASURE, false );
        treasureArtifactMessage( header, text, artifact, Dialog::BUTTONS_OK );
        return true;
    }

    // What the keeper of a resource site says, with something to give or without.
    const char * treasureSiteText( const MP2::MapObjectType type, const bool present )
    {
        // The strings are returned untranslated and serve as keys for gettext in
        // ActionToObjectResource. A type without a case yields an empty string, which that caller
        // tests for before translating, so a new site needs both of its texts here.
        switch ( type ) {
            case MP2::OBJ_WATER_WHEEL:
                return present
                           ? "The keeper of the mill announces:\n\"Milord, I have been working very hard to provide you with this gold, "
                             "come back next week for more.\""
                           : "The keeper of the mill announces:\n\"Milord, I am sorry, there is no gold currently available. Please try "
                             "again next week.\"";
            case MP2::OBJ_WINDMILL:
                return present ? "The keeper of the mill announces:\n\"Milord, I have been working very hard to provide you with these "
                                 "resources, come back next week for more.\""
                               : "The keeper of the mill announces:\n\"Milord, I am sorry, there are no resources currently available. "
                                 "Please try again next week.\"";
            case MP2::OBJ_LEAN_TO:
                return present ? "You've found an abandoned lean-to.\nPoking about, you discover some resources hidden nearby."
                               : "The lean-to is long abandoned. There is nothing of value here.";
            case MP2::OBJ_MAGIC_GARDEN:
                return present ? "You catch a leprechaun foolishly sleeping amidst a cluster of magic mushrooms.\nIn exchange for his "
                                 "freedom, he guides you to a small pot filled with precious things."
                               : "You've found a magic garden, the kind of place that leprechauns and faeries like to cavort in, but "
                                 "there is no one here today.\nPerhaps you should try again next week.";
            default:
                return "";
        }
    }

    bool treasureSiteCanBeCaptured( const MP2::MapObjectType type )
    {
        // Capture needs both a listed type and the setting. A lean-to falls to the default and
        // cannot be captured even with the setting on.
        switch ( type ) {
            case MP2::OBJ_WATER_WHEEL:
            case MP2::OBJ_WINDMILL:
            case MP2::OBJ_MAGIC_GARDEN:
                return Settings::Get().ExtWorldExtObjectsCaptured();
            default:
                return false;
        }
    }
} // namespace

// Both sides of the choice use unsigned numbers, so the comparison keeps amounts below 500 from
// wrapping in the subtraction. A chest of 1500 gold is worth 1000 experience, and one of 1000 gold
// is worth 500.
uint32_t TreasureChestExperience( const uint32_t gold )
{
    // Giving the gold away earns its amount less 500 in experience, never less than 500.
    return gold > 500 ? gold - 500 : 500;
}

void ActionToPickupResource( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );

    // A bottle holds words alone: this branch adds nothing to the kingdom and then shares the
    // removal at the end with the resources.
    if ( type == MP2::OBJ_BOTTLE ) {
        // The text is kept as a sign record under the bottle's index; any other record there is not a message.
        const MapSign * sign = asMapSign( world.GetMapObject( static_cast<uint32_t>( tileIndex ) ) );
        // An index without a sign record gives null, and the default text is shown in its place,
        // so the box still opens and the bottle is still used up.
        const std::string text = sign != nullptr ? sign->message : std::string( Translation::gettext( "No message provided" ) );
        ShowObjectMessage( MP2::StringObject( type, 1 ), text );
    }
    else {
        // Copied out here because the removal at the end clears the tile's quantities; reading the
        // funds after it would give the kingdom nothing.
        const Funds funds = tile.QuantityFunds();
        if ( type == MP2::OBJ_CAMPFIRE ) {
            ShowObjectMessage( MP2::StringObject( type, 1 ),
                               Translation::gettext( "Ransacking an enemy camp, you discover a hidden cache of treasures." ), funds );
        }
        else {
            // A loose resource is told in the status window, not in a box.
            const ResourceCount found = tile.QuantityResourceCount();
            Interface::Basic & basic = Interface::Basic::Get();
            // The count is held at zero or above before the cast: a count of -1 would otherwise
            // show as 4294967295.
            basic.GetStatusWindow().SetResource( found.resourceType, static_cast<uint32_t>( found.count > 0 ? found.count : 0 ) );
            basic.SetRedraw( Interface::REDRAW_STATUS );
        }
        // Campfire and loose resource are both paid from the funds read above; the ResourceCount
        // serves the status window and does not affect what the kingdom receives.
        world.GetKingdom( hero.GetColor() ).AddFundsResource( funds );
    }

    treasurePickUpWithFade( tile );
}

void ActionToSkeleton( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const std::string header = MP2::StringObject( type, 1 );
    const char * opening = "You come upon the remains of an unfortunate adventurer.";

    // Valid quantities mean that the remains have not been searched yet. The reset at the end of
    // this branch turns later visits into the "find nothing" case.
    if ( tile.QuantityIsValid() ) {
        if ( hero.IsFullBagArtifacts() ) {
            // A hero with a full bag gets gold in place of the artifact. The amount depends on the
            // object's type and not on the artifact, which is not even read on this path.
            const uint32_t gold = GoldInsteadArtifact( type );
            AGG::PlaySound( M82::EXPERNCE, false );
            ShowObjectMessage( header, Translation::gettext( "Treasure" ), Funds( Resource::GOLD, gold ) );
            treasureGiveGold( hero, gold );
        }
        else {
            const Artifact artifact = tile.QuantityArtifact();
            std::string text = treasureStory( opening, "Searching through the tattered clothing, you find the %{artifact}." );
            StringReplace( text, "%{artifact}", artifact.GetName() );
            AGG::PlaySound( M82::TREASURE, false );
            treasureArtifactMessage( header, text, artifact, Dialog::BUTTONS_OK );
            hero.PickupArtifact( artifact );
        }
        // Comes after the artifact has been read and handed over, and covers the gold path too;
        // without it the same remains could be searched for a reward again and again.
        tile.QuantityReset();
    }
    else {
        ShowObjectMessage( header, treasureStory( opening, "Searching through the tattered clothing, you find nothing." ) );
    }

    // The remains stay on the map; every tile of them is spent for the whole kingdom.
    hero.SetVisitedWideTile( tileIndex, type, Visit::GLOBAL );
}

void ActionToWagon( Heroes & hero, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const std::string header = MP2::StringObject( MP2::OBJ_WAGON, 1 );
    const char * opening = "You come across an old wagon left by a trader who didn't quite make it to safe terrain.";
    // Used for a wagon that is really empty and for one whose artifact does not fit into the bag,
    // so the player sees the same words in both cases.
    const char * emptyWagon = "Unfortunately, others have found it first, and the wagon is empty.";

    if ( tile.QuantityIsValid() ) {
        const Artifact artifact = tile.QuantityArtifact();
        // A wagon gives either an artifact or cargo. A valid artifact decides the branch, and the
        // resources are looked at just when there is none.
        if ( artifact.isValid() ) {
            if ( hero.IsFullBagArtifacts() ) {
                // No room for it: the artifact is lost with the wagon's contents.
                ShowObjectMessage( header, treasureStory( opening, emptyWagon ) );
            }
            else {
                std::string text = treasureStory( opening, "Searching inside, you find the %{artifact}." );
                StringReplace( text, "%{artifact}", artifact.GetName() );
                AGG::PlaySound( M82::TREASURE, false );
                treasureArtifactMessage( header, text, artifact, Dialog::BUTTONS_OK );
                // The box comes before the pick-up, and the test for a full bag above makes sure
                // that there is room by the time the artifact is handed over.
                hero.PickupArtifact( artifact );
            }
        }
        else {
            const Funds cargo = tile.QuantityFunds();
            AGG::PlaySound( M82::EXPERNCE, false );
            ShowObjectMessage( header, treasureStory( opening, "Inside, you find some of the wagon's cargo still intact." ), cargo );
            world.GetKingdom( hero.GetColor() ).AddFundsResource( cargo );
        }
        // Runs for cargo, for a taken artifact and for one left behind through lack of room, so
        // the next visitor finds the wagon empty whatever happened here.
        tile.QuantityReset();
    }
    else {
        ShowObjectMessage( header, treasureStory( opening, emptyWagon ) );
    }

    // The wagon stays on the map, so an empty one is marked as visited too, and for the whole
    // kingdom.
    hero.SetVisited( tileIndex, Visit::GLOBAL );
}

void ActionToFlotSam( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const std::string header = MP2::StringObject( type, 1 );
    const Funds funds = tile.QuantityFunds();

    // Counts the kinds of resource present, so flotsam without any skips the payment and gets the
    // "find nothing" text.
    if ( funds.GetValidItemsCount() > 0 ) {
        // Picks the wording; the box draws its amounts from the funds themselves. With 5 wood and
        // 200 gold both parts are nonzero and the text names both, while 5 wood alone gives the
        // shorter text.
        const bool woodAndGold = funds.wood != 0 && funds.gold != 0;
        ShowObjectMessage( header,
                           woodAndGold ? Translation::gettext( "You search through the flotsam, and find some wood and some gold." )
                                       : Translation::gettext( "You search through the flotsam, and find some wood." ),
                           funds );
        world.GetKingdom( hero.GetColor() ).AddFundsResource( funds );
    }
    else {
        ShowObjectMessage( header, Translation::gettext( "You search through the flotsam, but find nothing." ) );
    }

    // Flotsam leaves the map even when it held nothing, unlike a wagon or a skeleton, so it needs
    // no visited mark.
    treasurePickUpWithFade( tile );
}

void ActionToShipwreckSurvivor( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const std::string header = MP2::StringObject( type, 1 );

    // The bag is tested before the artifact is read. With no room, the survivor's gift becomes
    // gold at a rate set by the object's type, and box and payment use that one value.
    if ( hero.IsFullBagArtifacts() ) {
        const uint32_t gold = GoldInsteadArtifact( type );
        treasureGoldMessage(
            header,
            Translation::gettext( "You've pulled a shipwreck survivor from certain death in an unforgiving ocean. Grateful, he "
                                  "says, \"I would give you an artifact as a reward, but you're all full.\"" ),
            gold );
        treasureGiveGold( hero, gold );
    }
    else {
        const Artifact artifact = tile.QuantityArtifact();
        std::string text =
            Translation::gettext( "You've pulled a shipwreck survivor from certain death in an unforgiving ocean. Grateful, he "
                                  "rewards you for your act of kindness by giving you the %{art}." );
        StringReplace( text, "%{art}", artifact.GetName() );
        AGG::PlaySound( M82::TREASURE, false );
        treasureArtifactMessage( header, text, artifact, Dialog::BUTTONS_OK );
        hero.PickupArtifact( artifact );
    }

    // Shared by both outcomes: the survivor is gone after one visit, whether he gave an artifact
    // or gold.
    treasurePickUpWithFade( tile );
}

void ActionToArtifact( Heroes & hero, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const std::string header = MP2::StringObject( MP2::OBJ_ARTIFACT, 1 );

    // Tested before the condition is looked at, so a hero without room neither pays a leprechaun
    // nor fights guards for an artifact he could not carry. The object stays on the map.
    if ( hero.IsFullBagArtifacts() ) {
        ShowObjectMessage( header, Translation::gettext( "You cannot pick up this artifact, you already have a full load!" ) );
        return;
    }

    const uint8_t variant = tile.QuantityVariant();
    const Artifact artifact = tile.QuantityArtifact();

    // Stays false unless the condition is met. The helpers settle the offer, the skill or the
    // fight and report back; the artifact itself is handed over in one place, after the switch.
    bool take = false;
    switch ( treasureArtifactCondition( variant ) ) {
        case ArtifactCondition::SOLD:
            take = treasureBuyFromLeprechaun( hero, tile, header, artifact, variant );
            break;
        case ArtifactCondition::SKILL_BOUND:
            take = treasureHasSkillForArtifact( hero, tile, header, artifact );
            break;
        case ArtifactCondition::GUARDED:
            take = treasureWinGuardedArtifact( hero, tileIndex, header, artifact );
            break;
        case ArtifactCondition::FREE: {
            const char * story = Artifact::getDiscoveryDescription( artifact );
            // The artifact's own story is used when there is one. A null pointer or an empty story
            // falls back to a plain line with the name; the null test has to come first, as the
            // second test reads through the pointer.
            const std::string text = ( story != nullptr && *story != '\0' )
                                         ? std::string( story )
                                         : std::string( Translation::gettext( "You've found the artifact: " ) ) + '\n' + artifact.GetName();
            AGG::PlaySound( M82::TREASURE, false );
            treasureArtifactMessage( header, text, artifact, Dialog::BUTTONS_OK );
            take = true;
            break;
        }
    }

    // Refusal, missing payment, missing skill and a declined or lost fight arrive here as false
    // and leave the tile untouched.
    if ( take ) {
        treasureTakeArtifact( hero, tile, artifact );
    }
}

void ActionToTreasureChest( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const std::string header = MP2::StringObject( type, 1 );
    // Not constant, because a full bag replaces the amount with the gold given for the artifact.
    uint32_t gold = tile.QuantityGold();

    if ( tile.isWater() ) {
        const char * found = "After spending hours trying to fish the chest out of the sea, you open it and find %{gold} gold pieces.";
        // A sea chest can hold gold alone or gold together with an artifact. The three cases below
        // differ in their box and in the value left in gold, and then share one payment.
        if ( gold > 0 ) {
            const Artifact artifact = tile.QuantityArtifact();
            if ( !artifact.isValid() ) {
                std::string text = Translation::gettext( found );
                StringReplace( text, "%{gold}", std::to_string( gold ) );
                treasureGoldMessage( header, text, gold );
            }
            else if ( !hero.IsFullBagArtifacts() ) {
                std::string text = Translation::gettext(
                    "After spending hours trying to fish the chest out of the sea, you open it and find %{gold} gold and the %{art}." );
                StringReplace( text, "%{gold}", std::to_string( gold ) );
                StringReplace( text, "%{art}", artifact.GetName() );
                const norvane::ArtifactDialogElement picture( artifact );
                const norvane::ResourceDialogElement coins( Resource::GOLD, std::to_string( gold ) );
                ShowObjectMessage( header, text, { &picture, &coins } );
                // Handed over here, while the gold shown in the same box is paid after the
                // branches.
                hero.PickupArtifact( artifact );
            }
            else {
                // The gold for the artifact replaces the chest's own gold.
                gold = GoldInsteadArtifact( type );
                std::string text = Translation::gettext( found );
                StringReplace( text, "%{gold}", std::to_string( gold ) );
                treasureGoldMessage( header, text, gold );
            }
            // Pays the chest's own gold, or the replacement set just above when the bag was full.
            // Paying inside the branches as well would give the gold twice.
            treasureGiveGold( hero, gold );
        }
        else {
            ShowObjectMessage( header,
                               Translation::gettext(
                                   "After spending hours trying to fish the chest out of the sea, you open it, only to find it empty." ) );
        }
    }
    else {
        const Artifact artifact = tile.QuantityArtifact();
        // On land gold comes first: when the chest has any, its artifact is not considered. Just
        // one of gold, experience, replacement gold or artifact is handed out.
        if ( gold > 0 ) {
            const uint32_t experience = TreasureChestExperience( gold );
            // The player sees both amounts before choosing, for example 1500 gold against 1000
            // experience. Gold goes to the kingdom, experience to this hero.
            const bool keepGold =
                Dialog::SelectGoldOrExp( header,
                                         Translation::gettext( "After scouring the area, you fall upon a hidden treasure cache. You "
                                                               "may take the gold or distribute the gold to the peasants for "
                                                               "experience. Do you wish to keep the gold?" ),
                                         gold, experience, hero );
            if ( keepGold ) {
                treasureGiveGold( hero, gold );
            }
            else {
                hero.IncreaseExperience( experience, false );
            }
        }
        else if ( artifact.isValid() && hero.IsFullBagArtifacts() ) {
            gold = GoldInsteadArtifact( type );
            std::string text =
                Translation::gettext( "After scouring the area, you fall upon a hidden chest, containing the %{gold} gold pieces." );
            StringReplace( text, "%{gold}", std::to_string( gold ) );
            treasureGoldMessage( header, text, gold );
            treasureGiveGold( hero, gold );
        }
        else if ( artifact.isValid() ) {
            std::string text =
                Translation::gettext( "After scouring the area, you fall upon a hidden chest, containing the ancient artifact %{art}." );
            StringReplace( text, "%{art}", artifact.GetName() );
            AGG::PlaySound( M82::TREASURE, false );
            treasureArtifactMessage( header, text, artifact, Dialog::BUTTONS_OK );
            hero.PickupArtifact( artifact );
        }
    }

    // Reached from all branches, on water and on land, so a chest disappears even when it held
    // nothing.
    treasurePickUpWithFade( tile );
}

void ActionToObjectResource( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const std::string header = MP2::StringObject( type, 1 );

    const ResourceCount content = tile.QuantityResourceCount();
    // The type is judged by its low seven bits, so a value of 0x80 alone counts as no resource,
    // just as 0 does. A count of zero also makes the site empty.
    const bool present = ( content.resourceType & 0x7F ) != 0 && content.count != 0;

    const bool capture = treasureSiteCanBeCaptured( type );
    // An owner coming back to its own empty site with capture on is told nothing.
    const bool showEmpty = !( Settings::Get().ExtWorldExtObjectsCaptured() && hero.GetColor() == tile.QuantityColor() );
    const char * siteText = treasureSiteText( type, present );
    // An empty site text is kept as it is and not looked up as a translation.
    const std::string text = *siteText != '\0' ? std::string( Translation::gettext( siteText ) ) : std::string();

    if ( present ) {
        // The garden has its own tune, unless MIDI music is set; in that case it falls back to the
        // treasure sound that the other sites use, apart from the lean-to.
        if ( type == MP2::OBJ_MAGIC_GARDEN && !Settings::Get().MusicMIDI() ) {
            AGG::PlayMusic( MUS::TREEHOUSE, false, false );
        }
        else {
            AGG::PlaySound( type == MP2::OBJ_LEAN_TO ? M82::EXPERNCE : M82::TREASURE, false );
        }

        // Box and payment share this value, built from the content read at the start, so the later
        // reset of the tile does not affect it.
        const Funds funds( content );
        ShowObjectMessage( header, text, funds );
        world.GetKingdom( hero.GetColor() ).AddFundsResource( funds );

        if ( capture ) {
            ActionToCaptureObject( hero, type, tileIndex );
        }
    }
    else {
        // An empty site still changes hands. The capture does not depend on a reward, so a hero
        // can claim a mill that was emptied earlier in the week.
        if ( capture ) {
            ActionToCaptureObject( hero, type, tileIndex );
        }
        if ( showEmpty ) {
            ShowObjectMessage( header, text );
        }
    }

    // Done after the reward and the capture, and also for a site that was already empty, so a
    // second visit finds nothing to collect.
    tile.QuantityReset();
    hero.setVisitedForAllies( tileIndex );
}
