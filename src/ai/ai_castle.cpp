/*
 * Decides what a computer-run town buys on its turn and how a visiting hero is strengthened there.
 * In peace, a turn walks ordered lists of buildings and stops at the first purchase, so one call
 * adds at most one building; a boat may be bought as well when nothing came of the earlier lists.
 * Under threat, the defensive list is tried at its own priorities and the kingdom's funds then go
 * to recruits. Each list entry pairs a building with a wealth factor, which sets how rich the
 * kingdom must be, not what it pays. The building lists are shared constants, while funds are read
 * from the kingdom again at each check, so earlier spending counts.
 */
#include "ai_castle.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai.h"
#include "army.h"
#include "castle.h"
#include "heroes.h"
#include "kingdom.h"
#include "maps_tiles.h"
#include "payment.h"
#include "race.h"
#include "rand.h"
#include "resource.h"
#include "world.h"
#include "world_regions.h"

namespace {
    // A kingdom never waits for a fortune this many times a price: such a factor is a mistake.
    constexpr uint32_t maximumMultiplier = 99;
    // Defensive buildings outside a threat are luxuries: they wait for ten times the wealth.
    constexpr int peacetimeDefenceScale = 10;

    // A town reached by water alone or from one neighbour needs boats: its shipyard comes
    // early and pays for boats sooner.
    constexpr size_t landlockedNeighbours = 2;
    // The factor gates the purchase: a coastal town buys a boat once the kingdom holds twice its
    // price, an inland one at four times.
    constexpr uint32_t coastalBoatFactor = 2;
    constexpr uint32_t inlandBoatFactor = 4;

    // Two strengths within this of each other are the same army.
    constexpr double strengthEpsilon = 0.001;

    Kingdom & kingdomOf( const Castle & castle )
    {
        return world.GetKingdom( castle.GetColor() );
    }

    // A factor of 1 buys at the plain price as soon as the town may build; any other asks the
    // kingdom for that much more wealth, a non-capital town drawing it between q and q + 1.
    bool tryEntry( Castle & castle, const AI::BuildOrder & entry, const int scale )
    {
        // Priority and scale multiply: an entry of 2 at scale 10 becomes 20, so an ordinary town
        // needs 20 to 21 times the price. In the capital every factor above 1 falls back to a
        // single price.
        const int factor = entry.priority * scale;
        if ( factor == 1 ) {
            return AI::BuildIfAvailable( castle, entry.building );
        }
        const uint32_t wealth = static_cast<uint32_t>( factor );
        return AI::BuildIfEnoughResources( castle, entry.building, AI::GetResourceMultiplier( castle, wealth, wealth + 1 ) );
    }

    // List order is preference, not a queue: an entry that cannot be bought is passed over, and a
    // later one may be built the same day. False means that nothing was bought, as with an empty
    // list.
    bool tryList( Castle & castle, const std::vector<AI::BuildOrder> & list, const int scale = 1 )
    {
        for ( const AI::BuildOrder & entry : list ) {
            if ( tryEntry( castle, entry, scale ) ) {
                return true;
            }
        }
        return false;
    }
} // namespace

const std::vector<AI::BuildOrder> & AI::GetIncomeStructures( const int race )
{
    static const std::vector<BuildOrder> standard = { { BUILD_CASTLE, 1 }, { BUILD_STATUE, 1 } };
    // The Warlock's special building is a source of income of its own.
    static const std::vector<BuildOrder> warlock = { { BUILD_CASTLE, 1 }, { BUILD_STATUE, 1 }, { BUILD_SPEC, 1 } };

    return race == Race::WARLOCK ? warlock : standard;
}

// The order matters most under threat, where one building at most is added. There BUILD_SPEC asks
// an ordinary town for 2 to 3 times its price, and in peacetime for 20 to 21 times.
const std::vector<AI::BuildOrder> & AI::GetDefensiveStructures()
{
    static const std::vector<BuildOrder> defensive = { { BUILD_LEFTTURRET, 1 }, { BUILD_RIGHTTURRET, 1 }, { BUILD_MOAT, 1 },
                                                       { BUILD_CAPTAIN, 1 },    { BUILD_MAGEGUILD1, 1 },  { BUILD_SPEC, 2 },
                                                       { BUILD_TAVERN, 1 } };
    return defensive;
}

// An upgrade may stand ahead of its own dwelling, as DWELLING_UPGRADE6 does before
// DWELLING_MONSTER6, because a failed entry does not stop the scan. Only the Knight's list names
// BUILD_WELL; other races get it through the last-day rule in CastleDevelopment.
const std::vector<AI::BuildOrder> & AI::GetBuildOrder( const int race )
{
    static const std::vector<BuildOrder> knightBuildOrder = {
        { BUILD_CASTLE, 2 },      { BUILD_STATUE, 1 },        { DWELLING_UPGRADE6, 2 }, { DWELLING_MONSTER6, 1 }, { DWELLING_UPGRADE5, 2 },
        { DWELLING_MONSTER5, 2 }, { DWELLING_UPGRADE4, 2 },   { DWELLING_MONSTER4, 1 }, { DWELLING_UPGRADE3, 2 }, { DWELLING_MONSTER3, 1 },
        { DWELLING_UPGRADE2, 1 }, { DWELLING_MONSTER2, 3 },   { DWELLING_MONSTER1, 4 }, { BUILD_WELL, 1 },        { BUILD_TAVERN, 1 },
        { BUILD_MAGEGUILD1, 2 },  { BUILD_MAGEGUILD2, 3 },    { BUILD_MAGEGUILD3, 5 },  { BUILD_MAGEGUILD4, 5 },  { BUILD_MAGEGUILD5, 5 },
        { BUILD_SPEC, 5 },        { BUILD_THIEVESGUILD, 10 }, { BUILD_WEL2, 20 },       { BUILD_SHIPYARD, 4 },    { BUILD_MARKETPLACE, 10 }
    };

    static const std::vector<BuildOrder> barbarianBuildOrder = {
        { BUILD_CASTLE, 2 },      { BUILD_STATUE, 1 },      { DWELLING_MONSTER6, 1 }, { DWELLING_UPGRADE5, 1 }, { DWELLING_MONSTER5, 1 },
        { DWELLING_UPGRADE4, 1 }, { DWELLING_MONSTER4, 1 }, { DWELLING_MONSTER3, 1 }, { DWELLING_UPGRADE2, 2 }, { DWELLING_MONSTER2, 2 },
        { DWELLING_MONSTER1, 4 }, { BUILD_MAGEGUILD1, 3 },  { BUILD_WEL2, 10 },       { BUILD_TAVERN, 5 },      { BUILD_THIEVESGUILD, 10 },
        { BUILD_MAGEGUILD2, 4 },  { BUILD_MAGEGUILD3, 5 },  { BUILD_MAGEGUILD4, 6 },  { BUILD_MAGEGUILD5, 7 },  { BUILD_SHIPYARD, 4 },
        { BUILD_MARKETPLACE, 10 }
    };

    static const std::vector<BuildOrder> sorceressBuildOrder = {
        { BUILD_CASTLE, 2 },      { BUILD_STATUE, 1 },      { DWELLING_MONSTER6, 1 }, { DWELLING_MONSTER5, 1 }, { DWELLING_MONSTER4, 1 },
        { BUILD_MAGEGUILD1, 1 },  { DWELLING_MONSTER3, 1 }, { DWELLING_UPGRADE4, 1 }, { DWELLING_UPGRADE3, 2 }, { DWELLING_UPGRADE2, 5 },
        { DWELLING_MONSTER2, 2 }, { BUILD_TAVERN, 2 },      { DWELLING_MONSTER1, 4 }, { BUILD_WEL2, 10 },       { BUILD_THIEVESGUILD, 10 },
        { BUILD_MAGEGUILD2, 3 },  { BUILD_MAGEGUILD3, 4 },  { BUILD_MAGEGUILD4, 5 },  { BUILD_MAGEGUILD5, 5 },  { BUILD_SHIPYARD, 4 },
        { BUILD_MARKETPLACE, 10 }
    };

    static const std::vector<BuildOrder> wizardBuildOrder = {
        { BUILD_CASTLE, 2 },      { BUILD_STATUE, 1 },      { DWELLING_UPGRADE6, 1 }, { DWELLING_MONSTER6, 1 }, { DWELLING_UPGRADE5, 1 },
        { DWELLING_MONSTER5, 1 }, { DWELLING_MONSTER4, 1 }, { DWELLING_MONSTER3, 1 }, { DWELLING_MONSTER2, 1 }, { DWELLING_MONSTER1, 1 },
        { BUILD_MAGEGUILD1, 1 },  { DWELLING_UPGRADE3, 4 }, { BUILD_SPEC, 2 },        { BUILD_WEL2, 8 },        { BUILD_MAGEGUILD2, 3 },
        { BUILD_MAGEGUILD3, 4 },  { BUILD_MAGEGUILD4, 4 },  { BUILD_MAGEGUILD5, 4 },  { BUILD_TAVERN, 10 },     { BUILD_THIEVESGUILD, 10 },
        { BUILD_SHIPYARD, 4 },    { BUILD_MARKETPLACE, 10 }
    };

    static const std::vector<BuildOrder> necromancerBuildOrder = {
        { BUILD_CASTLE, 2 },       { BUILD_STATUE, 1 },      { DWELLING_UPGRADE6, 1 }, { DWELLING_MONSTER6, 1 }, { DWELLING_UPGRADE5, 2 },
        { DWELLING_MONSTER5, 1 },  { BUILD_MAGEGUILD1, 1 },  { DWELLING_UPGRADE4, 2 }, { DWELLING_MONSTER4, 1 }, { DWELLING_UPGRADE3, 3 },
        { DWELLING_MONSTER3, 3 },  { DWELLING_UPGRADE2, 4 }, { DWELLING_MONSTER2, 2 }, { DWELLING_MONSTER1, 3 }, { BUILD_MAGEGUILD2, 2 },
        { BUILD_THIEVESGUILD, 2 }, { BUILD_WEL2, 8 },        { BUILD_MAGEGUILD3, 4 },  { BUILD_MAGEGUILD4, 5 },  { BUILD_MAGEGUILD5, 5 },
        { BUILD_SHRINE, 10 },      { BUILD_SHIPYARD, 4 },    { BUILD_MARKETPLACE, 10 }
    };

    static const std::vector<BuildOrder> genericBuildOrder = {
        { BUILD_CASTLE, 2 },      { BUILD_STATUE, 1 },      { DWELLING_UPGRADE7, 1 },   { DWELLING_UPGRADE6, 1 }, { DWELLING_MONSTER6, 1 },
        { DWELLING_UPGRADE5, 1 }, { DWELLING_MONSTER5, 1 }, { DWELLING_UPGRADE4, 1 },   { DWELLING_MONSTER4, 1 }, { DWELLING_UPGRADE3, 2 },
        { DWELLING_MONSTER3, 2 }, { DWELLING_UPGRADE2, 3 }, { DWELLING_MONSTER2, 3 },   { DWELLING_MONSTER1, 4 }, { BUILD_MAGEGUILD1, 2 },
        { BUILD_WEL2, 10 },       { BUILD_TAVERN, 5 },      { BUILD_THIEVESGUILD, 10 }, { BUILD_MAGEGUILD2, 3 },  { BUILD_MAGEGUILD3, 4 },
        { BUILD_MAGEGUILD4, 5 },  { BUILD_MAGEGUILD5, 5 },  { BUILD_SHIPYARD, 4 },      { BUILD_MARKETPLACE, 10 }
    };

    switch ( race ) {
        case Race::KNIGHT:
            return knightBuildOrder;
        case Race::BARBARIAN:
            return barbarianBuildOrder;
        case Race::SORCERESS:
            return sorceressBuildOrder;
        case Race::WIZARD:
            return wizardBuildOrder;
        case Race::NECROMANCER:
            return necromancerBuildOrder;
        default:
            // The Warlock builds by the generic order too.
            return genericBuildOrder;
    }
}

bool AI::BuildIfAvailable( Castle & castle, const uint32_t building )
{
    // A building that already stands counts as a failure, which lets a list scan move on to the
    // next entry.
    if ( castle.isBuild( building ) ) {
        return false;
    }
    return castle.BuyBuilding( building );
}

bool AI::BuildIfEnoughResources( Castle & castle, const uint32_t building, const uint32_t multiplier )
{
    // Zero must be refused, since it would make the wanted sum nothing and let any treasury pass.
    // 99 is still accepted and 100 is not, so keep priority times scale below 99 to leave room for
    // the random extra 1.
    if ( multiplier < 1 || multiplier > maximumMultiplier ) {
        return false;
    }
    if ( castle.isBuild( building ) ) {
        return false;
    }
    const Funds wanted = PaymentConditions::BuyBuilding( castle.GetRace(), building ) * multiplier;
    // Keep the negated >= here: if Funds compares resource by resource, < would be a different
    // test.
    if ( !( kingdomOf( castle ).GetFunds() >= wanted ) ) {
        return false;
    }
    // The multiplier is not passed on. With a price of 1000 gold and a multiplier of 3, the
    // kingdom must own 3000, yet the purchase itself is the ordinary one.
    return castle.BuyBuilding( building );
}

uint32_t AI::GetResourceMultiplier( const Castle & castle, const uint32_t min, const uint32_t max )
{
    // The capital ignores the range given. Elsewhere each call draws anew, so two entries with the
    // same priority can face different thresholds on the same day.
    return castle.isCapital() ? 1 : Rand::Get( min, max );
}

bool AI::CastleDevelopment( Castle & castle )
{
    // The Well's growth is counted at the week's end: on the last day nothing else is worth the building slot.
    if ( !castle.isBuild( BUILD_WELL ) && world.LastDay() ) {
        // This returns even if the Well cannot be bought, so no other building or boat is tried
        // that day.
        return BuildIfAvailable( castle, BUILD_WELL );
    }

    if ( tryList( castle, GetIncomeStructures( castle.GetRace() ) ) ) {
        return true;
    }

    const uint32_t regionId = world.GetTiles( castle.GetIndex() ).GetRegion();
    const size_t neighbours = world.getRegion( regionId ).getNeighboursCount();

    uint32_t boatFactor = inlandBoatFactor;
    if ( neighbours <= landlockedNeighbours ) {
        // The fewer the neighbours, the lower the bar: 0, 1 or 2 neighbours ask for 1, 2 or 3
        // times the price. The value goes straight to the check, without a random draw or the
        // capital's exemption, and stays below the 4 that the build orders give the shipyard.
        if ( BuildIfEnoughResources( castle, BUILD_SHIPYARD, static_cast<uint32_t>( neighbours ) + 1 ) ) {
            return true;
        }
        // The lower boat factor applies whether the shipyard already stands or just could not be
        // afforded.
        boatFactor = coastalBoatFactor;
    }
    if ( tryList( castle, GetBuildOrder( castle.GetRace() ) ) ) {
        return true;
    }

    // Whether a boat could be placed does not matter to the day's building.
    if ( kingdomOf( castle ).GetFunds() >= PaymentConditions::BuyBoat() * boatFactor ) {
        castle.BuyBoat();
    }

    return tryList( castle, GetDefensiveStructures(), peacetimeDefenceScale );
}

void AI::Normal::CastleTurn( Castle & castle, const bool underThreat )
{
    if ( !underThreat ) {
        CastleDevelopment( castle );
        return;
    }

    // Defences come before recruits: the funds are read after this call, so recruiting gets what
    // the building left over.
    tryList( castle, GetDefensiveStructures() );
    castle.recruitBestAvailable( kingdomOf( castle ).GetFunds() );
    // Sorting comes last so that it covers the troops just recruited.
    OptimizeTroopsOrder( castle.GetArmy() );
}

void AI::ReinforceHeroInCastle( Heroes & hero, Castle & castle, const Funds & budget )
{
    // The book is sought only if the hero lacks one, the town has a mage guild and the artifact
    // bag has a free place.
    if ( !hero.HaveSpellBook() && castle.GetLevelMageGuild() > 0 && !hero.IsFullBagArtifacts() ) {
        hero.BuySpellBook( &castle, 0 );
    }

    Army & army = hero.GetArmy();
    // Taken before any change, so the comparison at the end covers upgrades, recruits and joined
    // troops together.
    const double strengthBefore = army.GetStrength();

    army.UpgradeTroops( castle );
    // The budget limits recruiting only; the upgrade before it is not given one. Recruiting
    // precedes the join so that new garrison troops can be among those the hero takes.
    castle.recruitBestAvailable( budget );
    army.JoinStrongestFromArmy( castle.GetArmy() );
    OptimizeTroopsOrder( army );

    // A changed army may be worth trading again with the kingdom's other heroes.
    if ( std::fabs( army.GetStrength() - strengthBefore ) > strengthEpsilon ) {
        hero.unmarkHeroMeeting();
    }
}
