// The dispatch of computer heroes' visits, the visits that move heroes or fight other
// heroes and towns, and the rules the computer applies after battles, at meetings, in
// arenas and in whirlpools.
#include "ai_object_actions.h"

#include <cstdint>
#include <vector>

#include "agg_async.h"
#include "ai.h"
#include "ai_hero_move.h"
#include "army.h"
#include "artifact_bag.h"
#include "battle_loader.h"
#include "castle.h"
#include "game_delays.h"
#include "heroes.h"
#include "heroes_action.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kingdom.h"
#include "m82.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "race.h"
#include "rand.h"
#include "skill.h"
#include "troop.h"
#include "world.h"

namespace {
    // The list is a function-local static, so it is built on first use and then lives for the
    // whole run. HeroesAction, GetHeroesActionCalls and ClearHeroesActionCalls share this one
    // list, and it grows with every visit until it is cleared.
    std::vector<AI::HeroesActionCall> & aiHeroesActionCalls()
    {
        static std::vector<AI::HeroesActionCall> calls;
        return calls;
    }

    // The answer holds only for the moment it is asked: it depends on the tile the hero stands on,
    // the first step of its route, the fog and the AI speed. Visits that move a hero therefore ask
    // again after the move and do not keep the first result.
    bool isSeenByHumans( const Heroes & hero )
    {
        return AIHeroesShowAnimation( hero, static_cast<uint32_t>( AIGetAllianceColors() ) );
    }

    void centreViewOn( const norvane::Point & point )
    {
        Interface::Basic::Get().getGameArea().SetCenter( point );
    }

    // Null stands for a defence without a hero, such as a town held by troops alone, and counts as
    // not human.
    bool isHumanControlled( const Heroes * hero )
    {
        return hero != nullptr && ( hero->GetControl() & CONTROL_HUMAN ) != 0;
    }

    // Stone liths and whirlpools: the hero vanishes, reappears at the exit and looks around.
    // False when the object has no other exit.
    bool travelThroughPortal( Heroes & hero, const int32_t entrance, const int32_t exit, const bool whirlpool )
    {
        // Tested before any fade or move, so a portal without another exit leaves the hero, its
        // route and its army as they were.
        if ( exit == entrance ) {
            return false;
        }

        // Entrance and exit are judged separately. A hero may vanish in plain sight and reappear
        // in fog, or the other way round, and only the visible half is drawn.
        if ( isSeenByHumans( hero ) ) {
            hero.FadeOut( { 0, 0 } );
        }
        hero.Move2Dest( exit );
        // The stored steps start from the entrance and mean nothing at the exit. With the route
        // gone, the visibility check below depends on the exit tile's own fog alone, because a
        // fogged hero without a route is not shown.
        hero.GetPath().Reset();
        // The toll is taken at the exit, after the move and before the hero is shown again. Stone
        // liths share the rest of this path but cost no troops.
        if ( whirlpool ) {
            AI::AIWhirlpoolTroopLoseEffect( hero );
        }
        if ( isSeenByHumans( hero ) ) {
            centreViewOn( hero.GetCenter() );
            hero.FadeIn( { 0, 0 } );
        }
        hero.ActionNewPosition( false );
        return true;
    }

    // Runs the handler of the object type; false when the type has none.
    bool runHandler( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
    {
        // A result of true means that the type has a handler, not that the visit changed anything.
        // AIToBoat, for example, returns at once for a hero already at sea, and the visit still
        // counts as handled.
        switch ( type ) {
            case MP2::OBJ_COAST:
                AI::AIToCoast( hero, index );
                return true;
            case MP2::OBJ_SEA_CHEST:
            case MP2::OBJ_TREASURE_CHEST:
                AI::AIToTreasureChest( hero, type, index );
                return true;
            case MP2::OBJ_ALCHEMIST_LAB:
            case MP2::OBJ_LIGHTHOUSE:
            case MP2::OBJ_MINES:
            case MP2::OBJ_SAWMILL:
            case MP2::OBJ_ABANDONED_MINE:
                AI::AIToCaptureObject( hero, type, index );
                return true;
            case MP2::OBJ_SIGN:
                AI::AIToSign( hero, index );
                return true;
            case MP2::OBJ_BUOY:
            case MP2::OBJ_OASIS:
            case MP2::OBJ_TEMPLE:
            case MP2::OBJ_WATERING_HOLE:
                AI::AIToGoodMoraleObject( hero, type, index );
                return true;
            case MP2::OBJ_SKELETON:
                AI::AIToSkeleton( hero, type, index );
                return true;
            case MP2::OBJ_DAEMON_CAVE:
                AI::AIToDaemonCave( hero, index );
                return true;
            case MP2::OBJ_FAERIE_RING:
            case MP2::OBJ_FOUNTAIN:
            case MP2::OBJ_IDOL:
            case MP2::OBJ_MERMAID:
                AI::AIToGoodLuckObject( hero, index );
                return true;
            case MP2::OBJ_CAMPFIRE:
            case MP2::OBJ_RESOURCE:
            case MP2::OBJ_BOTTLE:
                AI::AIToPickupResource( hero, type, index );
                return true;
            case MP2::OBJ_GAZEBO:
                AI::AIToExperienceObject( hero, index );
                return true;
            case MP2::OBJ_GENIE_LAMP:
            case MP2::OBJ_DESERT_TENT:
            case MP2::OBJ_WAGON_CAMP:
            case MP2::OBJ_TREE_CITY:
            case MP2::OBJ_RUINS:
            case MP2::OBJ_BARROW_MOUNDS:
            case MP2::OBJ_FIRE_SUMMONING_ALTAR:
            case MP2::OBJ_AIR_SUMMONING_ALTAR:
            case MP2::OBJ_EARTH_SUMMONING_ALTAR:
            case MP2::OBJ_WATER_SUMMONING_ALTAR:
                AI::AIToDwellingRecruitMonster( hero, type, index );
                return true;
            case MP2::OBJ_GRAVEYARD:
            case MP2::OBJ_SHIPWRECK:
            case MP2::OBJ_DERELICT_SHIP:
                AI::AIToPoorMoraleObject( hero, type, index );
                return true;
            case MP2::OBJ_ARCHERS_HOUSE:
            case MP2::OBJ_GOBLIN_HUT:
            case MP2::OBJ_DWARF_COTTAGE:
            case MP2::OBJ_PEASANT_HUT:
            case MP2::OBJ_WATCH_TOWER:
            case MP2::OBJ_TREE_HOUSE:
            case MP2::OBJ_THATCHED_HUT:
            case MP2::OBJ_HALFLING_HOLE:
            case MP2::OBJ_EXCAVATION:
            case MP2::OBJ_CAVE:
                AI::AIToDwellingJoinMonster( hero, index );
                return true;
            case MP2::OBJ_EVENT:
                AI::AIToEvent( hero, index );
                return true;
            case MP2::OBJ_DRAGON_CITY:
            case MP2::OBJ_CITY_OF_THE_DEAD:
            case MP2::OBJ_TROLL_BRIDGE:
                AI::AIToDwellingBattleMonster( hero, index );
                return true;
            case MP2::OBJ_WATER_WHEEL:
            case MP2::OBJ_WINDMILL:
            case MP2::OBJ_LEAN_TO:
            case MP2::OBJ_MAGIC_GARDEN:
                AI::AIToObjectResource( hero, type, index );
                return true;
            case MP2::OBJ_MONSTER:
                AI::AIToMonster( hero, index );
                return true;
            case MP2::OBJ_OBELISK:
                AI::AIToObelisk( hero, index );
                return true;
            case MP2::OBJ_ORACLE:
            case MP2::OBJ_TRADING_POST:
            case MP2::OBJ_SPHINX:
            case MP2::OBJ_EYE_OF_THE_MAGI:
                // Nothing there serves the computer; the visit still completes like any other.
                return true;
            case MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE:
            case MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE:
            case MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE:
                AI::AIToShrine( hero, index );
                return true;
            case MP2::OBJ_CASTLE:
                AI::AIToCastle( hero, index );
                return true;
            case MP2::OBJ_STONE_LITHS:
                AI::AIToTeleports( hero, index );
                return true;
            case MP2::OBJ_WHIRLPOOL:
                AI::AIToWhirlpools( hero, index );
                return true;
            case MP2::OBJ_ARTIFACT:
                AI::AIToArtifact( hero, index );
                return true;
            case MP2::OBJ_BOAT:
                AI::AIToBoat( hero, index );
                return true;
            case MP2::OBJ_HEROES:
                AI::AIToHeroes( hero, index );
                return true;
            case MP2::OBJ_FORT:
            case MP2::OBJ_STANDING_STONES:
            case MP2::OBJ_WITCH_DOCTORS_HUT:
            case MP2::OBJ_MERCENARY_CAMP:
            case MP2::OBJ_ARENA:
                AI::AIToPrimarySkillObject( hero, type, index );
                return true;
            case MP2::OBJ_TREE_OF_KNOWLEDGE:
                AI::AIToTreeKnowledge( hero, index );
                return true;
            case MP2::OBJ_HILL_FORT:
            case MP2::OBJ_FREEMANS_FOUNDRY:
                AI::AIToUpgradeArmyObject( hero, type );
                return true;
            case MP2::OBJ_PYRAMID:
                AI::AIToPyramid( hero, index );
                return true;
            case MP2::OBJ_WAGON:
                AI::AIToWagon( hero, index );
                return true;
            case MP2::OBJ_ARTESIAN_SPRING:
                AI::AIToArtesianSpring( hero, type, index );
                return true;
            case MP2::OBJ_WITCHS_HUT:
                AI::AIToWitchsHut( hero, index );
                return true;
            case MP2::OBJ_XANADU:
                AI::AIToXanadu( hero, index );
                return true;
            case MP2::OBJ_MAGELLANS_MAPS:
                AI::AIToMagellanMaps( hero, type, index );
                return true;
            case MP2::OBJ_FLOTSAM:
                AI::AIToFlotSam( hero, index );
                return true;
            case MP2::OBJ_SHIPWRECK_SURVIVOR:
                AI::AIToShipwreckSurvivor( hero, type, index );
                return true;
            case MP2::OBJ_MAGIC_WELL:
                AI::AIToMagicWell( hero, index );
                return true;
            case MP2::OBJ_OBSERVATION_TOWER:
                AI::AIToObservationTower( hero, index );
                return true;
            case MP2::OBJ_SIRENS:
                AI::AIToSirens( hero, type, index );
                return true;
            case MP2::OBJ_HUT_OF_THE_MAGI:
                AI::AIToHutMagi( hero, type, index );
                return true;
            case MP2::OBJ_ALCHEMISTS_TOWER:
                AI::AIToAlchemistTower( hero );
                return true;
            case MP2::OBJ_STABLES:
                AI::AIToStables( hero, type, index );
                return true;
            case MP2::OBJ_BARRIER:
                AI::AIToBarrier( hero, index );
                return true;
            case MP2::OBJ_TRAVELLERS_TENT:
                AI::AIToTravellersTent( hero, index );
                return true;
            case MP2::OBJ_JAIL:
                AI::AIToJail( hero, index );
                return true;
            // For these types HeroesAction skips the completion step, so the visit neither adds to
            // the count of completed actions nor reinforces the hero.
            default:
                return false;
        }
    }

    // What a race's hero needs most at an arena: the skills in order, each with the value
    // below which it is chosen.
    struct ArenaNeed
    {
        int skill;
        // An exclusive bound: with 5 here a skill of 4 is chosen and a skill of 5 is passed over.
        int below;
    };

    struct RaceArenaNeeds
    {
        int race;
        // The order matters, because the first need that is not yet met wins.
        ArenaNeed needs[4];
    };

    // Each race brings its two main skills to 5 before it looks at the other two, which it wants
    // only at 3. A race without a row gets a random skill from AISelectPrimarySkill.
    constexpr RaceArenaNeeds raceArenaNeeds[] = {
        { Race::KNIGHT,
          { { Skill::Primary::DEFENSE, 5 },
            { Skill::Primary::ATTACK, 5 },
            { Skill::Primary::KNOWLEDGE, 3 },
            { Skill::Primary::POWER, 3 } } },
        { Race::BARBARIAN,
          { { Skill::Primary::ATTACK, 5 },
            { Skill::Primary::DEFENSE, 5 },
            { Skill::Primary::POWER, 3 },
            { Skill::Primary::KNOWLEDGE, 3 } } },
        { Race::SORCERESS,
          { { Skill::Primary::KNOWLEDGE, 5 },
            { Skill::Primary::POWER, 5 },
            { Skill::Primary::DEFENSE, 3 },
            { Skill::Primary::ATTACK, 3 } } },
        { Race::WARLOCK,
          { { Skill::Primary::POWER, 5 },
            { Skill::Primary::KNOWLEDGE, 5 },
            { Skill::Primary::ATTACK, 3 },
            { Skill::Primary::DEFENSE, 3 } } },
        { Race::WIZARD,
          { { Skill::Primary::KNOWLEDGE, 5 },
            { Skill::Primary::POWER, 5 },
            { Skill::Primary::DEFENSE, 3 },
            { Skill::Primary::ATTACK, 3 } } },
        { Race::NECROMANCER,
          { { Skill::Primary::POWER, 5 },
            { Skill::Primary::KNOWLEDGE, 5 },
            { Skill::Primary::ATTACK, 3 },
            { Skill::Primary::DEFENSE, 3 } } },
    };

} // namespace

// The object type is read once, before the handler runs, and every later decision uses that value.
// The handler may move the hero or change the tile, so reading the type again afterwards could
// give a different object.
void AI::HeroesAction( Heroes & hero, const int32_t index )
{
    // Recorded before the object is looked at, so tiles whose type has no handler are listed too.
    // The entry refers to the hero by address and does not keep it alive.
    aiHeroesActionCalls().push_back( { &hero, index } );

    // On another tile a standing hero shows as itself; on its own tile the hero looks at
    // what it stands on.
    const MP2::MapObjectType type = world.GetTiles( index ).GetObject( index != hero.GetIndex() );

    // This has to come before the handler, since the test depends on whether the hero is at sea
    // and AIToBoat and AIToCoast switch exactly that.
    if ( MP2::isActionObject( type, hero.isShipMaster() ) ) {
        hero.SetModes( Heroes::ACTED );
    }

    const bool handled = runHandler( hero, type, index );

    if ( MP2::isNeedStayFront( type ) ) {
        hero.GetPath().Reset();
    }

    // Completion adds to the count that moveHeroToTarget compares before and after a walk. A visit
    // that leaves position, movement points and route unchanged thus still counts as progress, and
    // the hero is not taken out of the turn for it. It is also where a hero standing in a town is
    // reinforced.
    if ( handled ) {
        Get().HeroesActionComplete( hero );
    }
}

// This is the live list, not a copy: a later HeroesAction appends to it and may move its storage,
// so do not hold iterators or element references across visits.
const std::vector<AI::HeroesActionCall> & AI::GetHeroesActionCalls()
{
    return aiHeroesActionCalls();
}

void AI::ClearHeroesActionCalls()
{
    aiHeroesActionCalls().clear();
}

// The fade has to come first, while the beaten hero still stands on the map. ReleaseBeatenHero
// runs whether or not anybody watched.
void AI::AIBattleLose( Heroes & hero, const Battle::Result & result, const bool attacker, const int killerColor,
                       const norvane::Point * centre, const bool playSound )
{
    if ( isSeenByHumans( hero ) ) {
        // The fights in this file pass null for a beaten defender and the defender's position for
        // a beaten attacker, so only the attacker's loss moves the view.
        if ( centre != nullptr ) {
            centreViewOn( *centre );
        }
        // The sound needs both conditions: the caller asks for it and the hero is in sight.
        if ( playSound ) {
            AGG::PlaySound( M82::KILLFADE, false );
        }
        hero.FadeOut( { 0, 0 } );
    }

    ReleaseBeatenHero( hero, result, attacker, killerColor );
}

void AI::AIMeeting( Heroes & hero1, Heroes & hero2 )
{
    // The meeting is noted on both heroes, each with the other's id, before anything changes
    // hands.
    hero1.markHeroMeeting( hero2.GetID() );
    hero2.markHeroMeeting( hero1.GetID() );

    // The stronger hero by its stats gathers the army and the better artifacts.
    if ( hero2.getStatsValue() < hero1.getStatsValue() ) {
        hero1.GetArmy().JoinStrongestFromArmy( hero2.GetArmy() );
        hero1.GetBagArtifacts().exchangeArtifacts( hero2.GetBagArtifacts() );
    }
    else {
        // Equal stats end up here as well, so in a tie the visited hero gathers everything and the
        // visitor gives.
        hero2.GetArmy().JoinStrongestFromArmy( hero1.GetArmy() );
        hero2.GetBagArtifacts().exchangeArtifacts( hero1.GetBagArtifacts() );
    }
}

// Walks the needs of the hero's race in order. A knight with defense 5 and attack 4 gets attack;
// with defense 5, attack 5, knowledge 3 and power 2 it gets power. Once all four bounds are met
// the choice is left to chance.
int AI::AISelectPrimarySkill( const Heroes & hero )
{
    for ( const RaceArenaNeeds & row : raceArenaNeeds ) {
        if ( row.race != hero.GetRace() ) {
            continue;
        }
        for ( const ArenaNeed & need : row.needs ) {
            if ( hero.GetSkillValue( need.skill ) < need.below ) {
                return need.skill;
            }
        }
        // A race has one row, so nothing further down can match; leaving the loop leads to the
        // random draw.
        break;
    }
    // Reached when every need of the race is met or the race has no row. The bounds are enum
    // values, so the draw relies on the primary skills being numbered without gaps from attack to
    // knowledge.
    return static_cast<int>( Rand::Get( Skill::Primary::ATTACK, Skill::Primary::KNOWLEDGE ) );
}

void AI::AIWhirlpoolTroopLoseEffect( Heroes & hero )
{
    Army & army = hero.GetArmy();
    // The army is rearranged on every passage, even when no loss follows.
    army.ArrangeForWhirlpool();

    // Chosen only after the rearrangement, because the pointer refers to a troop of the army as it
    // is now arranged.
    Troop * weakest = army.GetWeakestTroop();
    if ( weakest == nullptr ) {
        return;
    }
    // A lone last creature is spared, since losing it would leave the hero without an army. The
    // test comes before the draw, so such a passage takes no number from the generator.
    if ( army.GetCount() == 1 && weakest->GetCount() == 1 ) {
        return;
    }
    // Two times in three the ship gets through whole.
    if ( Rand::Get( 1, 3 ) != 1 ) {
        return;
    }
    // The loss is applied in place, to the hero's own troop.
    ApplyWhirlpoolLoss( *weakest );
}

void AI::AIToBoat( Heroes & hero, const int32_t index )
{
    // A hero already at sea cannot board a second boat; nothing is changed.
    if ( hero.isShipMaster() ) {
        return;
    }

    // The beaches near the boat stop counting as places to land from this spot.
    const int32_t from = hero.GetIndex();
    // The scan is centred on the tile the hero is leaving, not on the boat, and reaches 4 tiles
    // from it.
    for ( const int32_t beach : Maps::ScanAroundObjectWithDistance( from, 4, MP2::OBJ_COAST ) ) {
        hero.SetVisited( beach, Visit::LOCAL );
    }
    // The departure tile is marked separately, whether or not it is a coast tile.
    hero.SetVisited( from, Visit::LOCAL );
    // Taken from the departure tile while the hero is still ashore, because afterwards its own
    // tile is water.
    hero.setLastGroundRegion( world.GetTiles( from ).GetRegion() );

    // The fade runs before the move and drifts towards the boat by the difference of the two
    // tiles: from (10, 5) to a boat at (11, 5) the offset is (1, 0).
    if ( isSeenByHumans( hero ) ) {
        const norvane::Point heroPoint = Maps::GetPoint( from );
        const norvane::Point boatPoint = Maps::GetPoint( index );
        hero.FadeOut( { boatPoint.x - heroPoint.x, boatPoint.y - heroPoint.y } );
    }

    Maps::Tiles & boatTile = world.GetTiles( index );
    // The hero takes over the boat's heading, which must be read before the boat's sprite is
    // cleared from the tile below.
    hero.setDirection( boatTile.getBoatDirection() );
    hero.ResetMovePoints();
    hero.Move2Dest( index );
    // The boat has become the hero's ship. HeroesMove treats this value as the object on the
    // hero's own tile, so a boat left here would still count as lying beneath the ship.
    hero.SetMapsObject( MP2::OBJ_NONE );
    boatTile.resetObjectSprite();
    hero.SetShipMaster( true );
    // Asked again because the hero now stands on the boat's tile, which may be visible when the
    // shore was not.
    if ( isSeenByHumans( hero ) ) {
        centreViewOn( hero.GetCenter() );
    }
    // The old route was planned for a hero on land and does not suit a ship.
    hero.GetPath().Reset();
    Get().HeroesClearTask( hero );
}

void AI::AIToCoast( Heroes & hero, const int32_t index )
{
    // Only a hero at sea can land; one already ashore is left unchanged.
    if ( !hero.isShipMaster() ) {
        return;
    }

    // Kept before the move, because the boat is left on this tile and the fade-in starts from its
    // direction.
    const int32_t from = hero.GetIndex();
    const norvane::Point fromPoint = Maps::GetPoint( from );

    hero.ResetMovePoints();
    // The hero has to leave the tile before the boat is put back on it.
    hero.Move2Dest( index );
    // The boat stays behind, facing the step the hero took off it.
    world.GetTiles( from ).setBoat( Maps::GetDirection( from, index ) );
    hero.SetShipMaster( false );
    hero.GetPath().Reset();

    if ( isSeenByHumans( hero ) ) {
        const norvane::Point coastPoint = Maps::GetPoint( index );
        const int32_t skip = Game::AIHeroAnimSkip();
        centreViewOn( coastPoint );
        // The offset is the landing step times the animation skip: a step from (10, 5) to (11, 5)
        // with a skip of 4 gives (4, 0).
        hero.FadeIn( { ( coastPoint.x - fromPoint.x ) * skip, ( coastPoint.y - fromPoint.y ) * skip } );
    }

    // Called once the ship flag, the boat and the route are settled, so whatever follows from the
    // new position finds the hero already ashore.
    hero.ActionNewPosition( true );
    Get().HeroesClearTask( hero );
}

void AI::AIToTeleports( Heroes & hero, const int32_t index )
{
    // The result is dropped on purpose: without another exit the hero stays where it is and the
    // visit still completes.
    travelThroughPortal( hero, index, world.NextTeleport( index ), false );
}

void AI::AIToWhirlpools( Heroes & hero, const int32_t index )
{
    travelThroughPortal( hero, index, world.NextWhirlpool( index ), true );
}

void AI::AIToHeroes( Heroes & hero, const int32_t index )
{
    Heroes * other = world.GetTiles( index ).GetHeroes();
    // The tile may hold no hero, or the visitor itself when it acts on its own tile.
    if ( other == nullptr || other == &hero ) {
        return;
    }

    // The own colour is tested before friendship: heroes of one kingdom meet and trade, while a
    // hero of an allied kingdom is left alone.
    if ( other->GetColor() == hero.GetColor() ) {
        AIMeeting( hero, *other );
        return;
    }
    if ( hero.isFriends( other->GetColor() ) ) {
        return;
    }

    // The hero that defends a town stands for the town: the visit is a siege.
    const Castle * town = other->inCastle();
    if ( town != nullptr ) {
        const CastleHeroes heroes = town->GetHeroes();
        // The second hero of the pair defends the town when there is one, otherwise the first
        // does.
        const Heroes * defender = heroes.second != nullptr ? heroes.second : heroes.first;
        // With both heroes present the first is not the defender, so the fight against it
        // continues below as an open battle. AIToCastle relies on this when it hands such a visit
        // back here; otherwise the two functions would call each other without end.
        if ( defender == other ) {
            AIToCastle( hero, index );
            return;
        }
    }

    // Colour, position and control are copied before the battle, because the attacker's defeat
    // below still needs them after the other hero may have been released.
    const int otherColor = other->GetColor();
    const norvane::Point otherPosition = other->GetCenter();
    const bool otherIsHuman = isHumanControlled( other );

    const Battle::Result result = Battle::Loader( hero.GetArmy(), other->GetArmy(), index );

    // Both tests are negative on purpose: when neither side wins, both conditions hold and both
    // heroes are released.
    if ( !result.DefenderWins() ) {
        AIBattleLose( *other, result, false, hero.GetColor(), nullptr, otherIsHuman );
    }
    if ( !result.AttackerWins() ) {
        AIBattleLose( hero, result, true, otherColor, &otherPosition, otherIsHuman );
    }

    // Only a surviving winner learns from the battle. If both heroes were lost, neither branch
    // runs.
    if ( result.AttackerWins() ) {
        hero.IncreaseExperience( result.GetExperienceAttacker(), false );
    }
    else if ( result.DefenderWins() ) {
        other->IncreaseExperience( result.GetExperienceDefender(), false );
    }
}

void AI::AIToCastle( Heroes & hero, const int32_t index )
{
    Castle * town = world.getCastleEntrance( Maps::GetPoint( index ) );
    if ( town == nullptr ) {
        return;
    }

    // In an own town the visit itself only teaches spells and marks the tile; upgrades and
    // recruits follow when HeroesAction reports the visit complete. As in AIToHeroes, the own
    // colour must be tested before friendship.
    if ( town->GetColor() == hero.GetColor() ) {
        town->MageGuildEducateHero( hero );
        hero.SetVisited( index, Visit::LOCAL );
        return;
    }
    if ( hero.isFriends( town->GetColor() ) ) {
        return;
    }

    // The pair holds the guest first and the guard second, and either may be null.
    const CastleHeroes heroes = town->GetHeroes();
    Heroes * guest = heroes.first;
    Heroes * guard = heroes.second;
    if ( guest != nullptr && guard != nullptr ) {
        // The guest stands in front of the gate: it is fought in the open first.
        AIToHeroes( hero, index );
        return;
    }

    Army & defenders = town->GetActualArmy();
    // Without troops to fight, or when the defending army already has the hero's colour, the town
    // changes hands without a battle.
    if ( !defenders.isValid() || defenders.GetColor() == hero.GetColor() ) {
        CaptureTown( hero, *town, index );
        return;
    }

    // At most one of the two is present here, since the case with both has returned above. Null
    // means that the garrison fights without a hero.
    Heroes * defendingHero = guard != nullptr ? guard : guest;
    // Read before the battle, because the defending hero may be released before the attacker's
    // defeat is handled.
    const int townColor = town->GetColor();
    const norvane::Point townPosition = town->GetCenter();
    const bool defenderIsHuman = isHumanControlled( defendingHero );

    // The two town calls bracket the battle. The second runs whatever the outcome and before any
    // beaten hero is released.
    town->ActionPreBattle();
    const Battle::Result result = Battle::Loader( hero.GetArmy(), defenders, index );
    town->ActionAfterBattle( result.AttackerWins() );

    // A garrison without a hero has nobody to release.
    if ( defendingHero != nullptr && !result.DefenderWins() ) {
        AIBattleLose( *defendingHero, result, false, hero.GetColor(), nullptr, defenderIsHuman );
    }
    // Also true when neither side wins, so an attacker that destroys the defence but does not
    // survive is lost as well.
    if ( !result.AttackerWins() ) {
        AIBattleLose( hero, result, true, townColor, &townPosition, defenderIsHuman );
    }

    // The town is taken only by an attacker that won, after the beaten defender has been released.
    // When neither side wins, no capture and no experience follow.
    if ( result.AttackerWins() ) {
        CaptureTown( hero, *town, index );
        hero.IncreaseExperience( result.GetExperienceAttacker(), false );
    }
    else if ( result.DefenderWins() && defendingHero != nullptr ) {
        // A garrison that wins without a hero has nobody to receive the experience.
        defendingHero->IncreaseExperience( result.GetExperienceDefender(), false );
    }
}
