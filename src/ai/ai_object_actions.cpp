// The visits of computer heroes to objects that stay where they are: treasures, resource
// sites, mines, monsters, dwellings, guarded sites, schools, shrines and the like. Each
// changes the world as the human visit does; where the human player gets a choice, the
// computer's answer is fixed here.
#include "ai_object_actions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ai.h"
#include "army.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "battle_loader.h"
#include "color.h"
#include "game.h"
#include "heroes.h"
#include "heroes_action.h"
#include "kingdom.h"
#include "maps.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "monster.h"
#include "payment.h"
#include "puzzle.h"
#include "rand.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "troop.h"
#include "world.h"

namespace {
    constexpr int32_t magellanMapsGold = 1000;
    constexpr uint32_t gazeboExperience = 1000;
    constexpr uint32_t stablesMovePoints = 400;

    // The kingdom is found by the hero's present colour, so this must not be asked for a hero that
    // has just lost a fight.
    Kingdom & kingdomOf( const Heroes & hero )
    {
        return world.GetKingdom( hero.GetColor() );
    }

    void giveGold( const Heroes & hero, const uint32_t gold )
    {
        kingdomOf( hero ).AddFundsResource( Funds( Resource::GOLD, gold ) );
    }

    // The object leaves the map with its contents; a pickup's tile is empty afterwards.
    void removeObject( Maps::Tiles & tile )
    {
        tile.RemoveObjectSprite();
        tile.QuantityReset();
    }

    // A fight against the army the tile stands for, the hero attacking. A won fight gives
    // its experience; a lost one frees the hero.
    bool winFight( Heroes & hero, Army & defenders, const int32_t index )
    {
        // The battle works on both armies in place, so callers read what they need from the tile
        // beforehand.
        const Battle::Result result = Battle::Loader( hero.GetArmy(), defenders, index );
        if ( !result.AttackerWins() ) {
            // After this the hero is out of play; a caller that gets false must give it no reward.
            AI::AIBattleLose( hero, result, true, Color::NONE, nullptr, false );
            return false;
        }
        hero.IncreaseExperience( result.GetExperienceAttacker(), false );
        return true;
    }

    // A wandering stack leaves the map, and the hero's meetings count again.
    void removeMonsterStack( Heroes & hero, Maps::Tiles & tile )
    {
        // Sprite, count and object type are cleared together; a leftover type or count would let
        // the tile still pass for a stack of monsters.
        tile.RemoveObjectSprite();
        tile.MonsterSetCount( 0 );
        tile.setAsEmpty();
        hero.unmarkHeroMeeting();
    }

    // The computer buys a dwelling's whole troop or nothing; true when it bought.
    bool recruitWholeTroop( Heroes & hero, Maps::Tiles & tile, const Troop & troop )
    {
        if ( !troop.isValid() ) {
            return false;
        }
        Kingdom & kingdom = kingdomOf( hero );
        const Funds cost = troop.GetCost();
        // The order matters: JoinTroop changes the army, so it is tried only once the price is
        // known to be affordable. If the army has no room, nothing is paid and the troop stays.
        if ( !kingdom.AllowPayment( cost ) || !hero.GetArmy().JoinTroop( troop ) ) {
            return false;
        }
        // The dwelling is emptied, so the same troop cannot be bought twice.
        tile.MonsterSetCount( 0 );
        kingdom.OddFundsResource( cost );
        return true;
    }

    int arenaSkill( const Heroes & hero )
    {
        if ( Settings::Get().ExtHeroArenaCanChoiseAnySkills() ) {
            return AI::AISelectPrimarySkill( hero );
        }
        // Power one time in three, otherwise attack or defense alike.
        if ( Rand::Get( 1, 3 ) == 3 ) {
            return Skill::Primary::POWER;
        }
        return Rand::Get( 0, 1 ) == 0 ? Skill::Primary::DEFENSE : Skill::Primary::ATTACK;
    }
} // namespace

// Takes the contents of a chest on land or at sea. At sea an artifact comes along with gold, while
// on land gold is looked at first and an artifact matters only when there is none. The object
// disappears in each case.
void AI::AIToTreasureChest( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    uint32_t gold = tile.QuantityGold();
    const Artifact artifact = tile.QuantityArtifact();

    if ( tile.isWater() ) {
        if ( gold > 0 ) {
            // PickupArtifact both tries and performs the pickup. When it fails, the substitute sum
            // replaces the chest's gold and is not added to it.
            if ( artifact.isValid() && !hero.PickupArtifact( artifact ) ) {
                gold = GoldInsteadArtifact( type );
            }
            giveGold( hero, gold );
        }
    }
    else if ( gold > 0 ) {
        // Fighters need levels more than hunters do: they take the experience more often.
        const uint32_t draw = hero.getAIRole() != 0 ? Rand::Get( 1, 2 ) : Rand::Get( 1, 10 );
        if ( draw == 1 ) {
            hero.IncreaseExperience( TreasureChestExperience( gold ), false );
        }
        else {
            giveGold( hero, gold );
        }
    }
    else if ( artifact.isValid() && !hero.PickupArtifact( artifact ) ) {
        giveGold( hero, GoldInsteadArtifact( type ) );
    }

    removeObject( tile );
}

// The funds must be read before removeObject, which wipes the tile's contents.
void AI::AIToPickupResource( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    // A bottle holds only a message.
    if ( type != MP2::OBJ_BOTTLE ) {
        kingdomOf( hero ).AddFundsResource( tile.QuantityFunds() );
    }
    removeObject( tile );
    // The path led to an object that is gone now, so it is dropped and the hero has to be given a
    // new target.
    hero.GetPath().Reset();
}

void AI::AIToSkeleton( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    // Only the first visitor finds something; the reset below makes this false for those who
    // follow, who merely record the visit.
    if ( tile.QuantityIsValid() ) {
        if ( !hero.PickupArtifact( tile.QuantityArtifact() ) ) {
            giveGold( hero, GoldInsteadArtifact( type ) );
        }
        tile.QuantityReset();
    }
    // Marked across the object's whole width, so that its other tiles do not look unvisited.
    hero.SetVisitedWideTile( index, type, Visit::GLOBAL );
}

// A wagon holds either an artifact or resources, and the artifact is looked at first. An empty one
// is only marked as visited.
void AI::AIToWagon( Heroes & hero, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    if ( tile.QuantityIsValid() ) {
        const Artifact artifact = tile.QuantityArtifact();
        if ( artifact.isValid() ) {
            // With a full bag the artifact is lost with the wagon's contents.
            hero.PickupArtifact( artifact );
        }
        else {
            kingdomOf( hero ).AddFundsResource( tile.QuantityFunds() );
        }
        tile.QuantityReset();
    }
    hero.SetVisited( index, Visit::GLOBAL );
}

void AI::AIToObjectResource( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    const ResourceCount content = tile.QuantityResourceCount();
    if ( ( content.resourceType & 0x7F ) != 0 && content.count > 0 ) {
        kingdomOf( hero ).AddFundsResource( Funds( content ) );
    }
    if ( MP2::isCaptureObject( type ) ) {
        AIToCaptureObject( hero, type, index );
    }
    tile.QuantityReset();
    // Allies learn of the visit as well, so they need not send a hero to an emptied site.
    hero.setVisitedForAllies( index );
}

void AI::AIToFlotSam( Heroes & hero, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    kingdomOf( hero ).AddFundsResource( tile.QuantityFunds() );
    removeObject( tile );
}

void AI::AIToShipwreckSurvivor( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    // The bag is checked first, so the hero gets either the artifact or gold in its place, and the
    // survivor leaves the map either way.
    if ( hero.IsFullBagArtifacts() ) {
        giveGold( hero, GoldInsteadArtifact( type ) );
    }
    else {
        hero.PickupArtifact( tile.QuantityArtifact() );
    }
    removeObject( tile );
}

// Some variants must be paid for or fought over before the artifact is taken. When any step fails
// the object stays on the map for a later visit.
void AI::AIToArtifact( Heroes & hero, const int32_t index )
{
    // Checked before payment and fight: a hero without room must neither spend resources nor risk
    // its army for something it cannot carry.
    if ( hero.IsFullBagArtifacts() ) {
        return;
    }

    Maps::Tiles & tile = world.GetTiles( index );
    const Artifact artifact = tile.QuantityArtifact();
    const uint8_t variant = tile.QuantityVariant();

    if ( variant >= 1 && variant <= 3 ) {
        Kingdom & kingdom = kingdomOf( hero );
        // Variants 1 to 3 have a price. It is tested in full first, and a kingdom that cannot pay
        // leaves without loss.
        const Funds price = tile.QuantityFunds();
        if ( !kingdom.AllowPayment( price ) ) {
            return;
        }
        kingdom.OddFundsResource( price );
    }
    else if ( variant >= 6 && variant <= 13 ) {
        // Variants 6 to 13 are guarded. The artifact was read above, ahead of the battle, and a
        // beaten hero gets no further than this.
        Army guards( tile );
        if ( !winFight( hero, guards, index ) ) {
            return;
        }
    }

    if ( hero.PickupArtifact( artifact ) ) {
        removeObject( tile );
    }
}

void AI::AIToCaptureObject( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    // Objects of the hero's own side are left alone, so an ally's mine is never taken over.
    if ( hero.isFriends( tile.QuantityColor() ) ) {
        return;
    }

    // Unprotected objects change hands at once; protected ones only after a won battle.
    if ( tile.isCaptureObjectProtected() ) {
        Army guards( tile );
        const Battle::Result result = Battle::Loader( hero.GetArmy(), guards, index );
        if ( !result.AttackerWins() ) {
            // winFight is not used here because a lost battle has one step more: the guards that
            // survived are stored back, so the next attacker meets what is left of them.
            KeepCaptureGuardSurvivors( index, guards );
            AIBattleLose( hero, result, true, Color::NONE, nullptr, false );
            return;
        }
        hero.IncreaseExperience( result.GetExperienceAttacker(), false );
        // The guardian spell ends with its defenders; the new owner does not inherit it.
        tile.setMineGuardianSpell( 0 );
    }

    CaptureObjectForHero( hero, type, tile );
}

// The answer of Army::GetJoinSolution decides between joining, leaving and fighting. Every outcome
// but a lost fight ends with the stack removed from the map.
void AI::AIToMonster( Heroes & hero, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    const Troop troop = tile.QuantityTroop();
    const JoinSolution join = Army::GetJoinSolution( hero, tile, troop );
    Army & army = hero.GetArmy();

    bool fight = false;
    switch ( join.reason ) {
        case JoinSolution::ALLIANCE:
            // Allied monsters without room in the army are let go: they neither join nor fight,
            // and the stack still vanishes.
            if ( army.CanJoinTroop( troop.GetMonster() ) ) {
                army.JoinTroop( troop );
            }
            break;
        case JoinSolution::FLEE:
        case JoinSolution::BANE:
            break;
        case JoinSolution::FREE:
            if ( army.CanJoinTroop( troop.GetMonster() ) ) {
                army.JoinTroop( troop );
            }
            else {
                // Unlike allies, monsters that offer to join freely are fought when the army has
                // no room for them.
                fight = true;
            }
            break;
        case JoinSolution::FOR_GOLD: {
            // The whole stack's gold, whatever part of it joins.
            const Funds price( Resource::GOLD, static_cast<uint32_t>( std::max( troop.GetCost().gold, 0 ) ) );
            Kingdom & kingdom = kingdomOf( hero );
            // Both conditions are tested before anything changes, so gold is taken only when the
            // troop joins. If either fails, the offer turns into a fight.
            if ( kingdom.AllowPayment( price ) && army.CanJoinTroop( troop.GetMonster() ) ) {
                army.JoinTroop( troop.GetMonster(), join.joiningCount, false );
                kingdom.OddFundsResource( price );
            }
            else {
                fight = true;
            }
            break;
        }
        default:
            fight = true;
            break;
    }

    if ( fight ) {
        Army monsters( tile );
        const Battle::Result result = Battle::Loader( army, monsters, index );
        if ( !result.AttackerWins() ) {
            AIBattleLose( hero, result, true, Color::NONE, nullptr, false );
            // The survivors are written back to the tile, so the stack remains at its reduced size
            // instead of being removed below.
            KeepMonsterSurvivors( tile, monsters, troop.GetMonster() );
            hero.unmarkHeroMeeting();
            return;
        }
        hero.IncreaseExperience( result.GetExperienceAttacker(), false );
    }

    removeMonsterStack( hero, tile );
}

void AI::AIToDwellingJoinMonster( Heroes & hero, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    const Troop troop = tile.QuantityTroop();
    // Free troops join whole or not at all. Without room the count is left alone, and the dwelling
    // can serve a later visitor.
    if ( troop.isValid() && hero.GetArmy().JoinTroop( troop ) ) {
        tile.MonsterSetCount( 0 );
        hero.unmarkHeroMeeting();
    }
}

void AI::AIToDwellingRecruitMonster( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    // When nothing is bought the dwelling stays as it is and the hero's meetings are not reset, as
    // its army has not changed.
    if ( !recruitWholeTroop( hero, tile, tile.QuantityTroop() ) ) {
        return;
    }
    // A genie's lamp serves once.
    if ( type == MP2::OBJ_GENIE_LAMP ) {
        tile.RemoveObjectSprite();
        tile.setAsEmpty();
    }
    hero.unmarkHeroMeeting();
}

void AI::AIToDwellingBattleMonster( Heroes & hero, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    const Troop troop = tile.QuantityTroop();

    // Recorded before the fight: a beaten hero belongs to no kingdom afterwards.
    hero.SetVisited( index, Visit::GLOBAL );

    // An owned dwelling has lost its guards already, so the visit is a plain purchase.
    if ( tile.QuantityColor() != Color::NONE ) {
        recruitWholeTroop( hero, tile, troop );
        return;
    }

    Army guards( tile );
    if ( !winFight( hero, guards, index ) ) {
        return;
    }
    ConquerDwelling( hero, tile );
    hero.unmarkHeroMeeting();
    // The troop was read before the battle. Buying is a separate step: the dwelling stays
    // conquered even if the kingdom cannot pay.
    recruitWholeTroop( hero, tile, troop );
}

// Gold on the tile tells whether the site is still guarded. With gold there is a fight for it;
// without gold the visit only leaves its marks.
void AI::AIToPoorMoraleObject( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    uint32_t gold = tile.QuantityGold();

    if ( gold == 0 ) {
        // Asked by type, so a hero already marked by one such site gets no second mark from
        // another of the same kind.
        if ( !hero.isObjectTypeVisited( type, Visit::LOCAL ) ) {
            hero.SetVisited( index, Visit::LOCAL );
            hero.SetVisited( index, Visit::GLOBAL );
        }
        return;
    }

    const Artifact artifact = tile.QuantityArtifact();
    Army guards( tile );
    if ( !winFight( hero, guards, index ) ) {
        return;
    }
    if ( artifact.isValid() && !hero.PickupArtifact( artifact ) ) {
        // As with a chest at sea, the substitute sum replaces the site's gold.
        gold = GoldInsteadArtifact( type );
    }
    giveGold( hero, gold );
    // Sets the gold to 0, which sends later visitors into the branch above.
    tile.QuantityReset();
}

void AI::AIToPyramid( Heroes & hero, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    const Spell spell = tile.QuantitySpell();

    // No spell left means that the pyramid was plundered before. The hero then gets the local
    // mark, which a successful raid does not set.
    if ( !spell.isValid() ) {
        hero.SetVisited( index, Visit::LOCAL );
        hero.SetVisited( index, Visit::GLOBAL );
        return;
    }

    Army guards( tile );
    if ( !winFight( hero, guards, index ) ) {
        return;
    }
    // Only a hero with a book and expert wisdom learns the spell. For others it is lost, because
    // the pyramid is emptied below all the same.
    if ( hero.HaveSpellBook() && hero.GetLevelSkill( Skill::Secondary::WISDOM ) == Skill::Level::EXPERT ) {
        hero.AppendSpellToBook( spell, false );
    }
    tile.QuantityReset();
    hero.SetVisited( index, Visit::GLOBAL );
}

void AI::AIToDaemonCave( Heroes & hero, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    if ( !tile.QuantityIsValid() ) {
        return;
    }

    // Read before the battle, as the reset at the end clears it.
    const Funds cache = tile.QuantityFunds();
    Army daemon( tile );
    // The kingdom is looked up only after a victory, when the hero still has its colour.
    if ( winFight( hero, daemon, index ) ) {
        kingdomOf( hero ).AddFundsResource( cache );
    }
    // Whoever won, the cave is empty from now on.
    tile.QuantityReset();
}

void AI::AIToUpgradeArmyObject( Heroes & hero, const MP2::MapObjectType type )
{
    Army & army = hero.GetArmy();
    // The list depends on the kind of object; monsters the army does not have are passed over, and
    // no payment is taken.
    for ( const Monster & monster : MonstersUpgradedAt( type ) ) {
        if ( army.HasMonster( monster ) ) {
            army.UpgradeMonsters( monster );
        }
    }
}

void AI::AIToJail( Heroes & hero, const int32_t index )
{
    const int color = hero.GetColor();
    // With the hero limit reached the jail is left closed, prisoner inside, so it can be opened on
    // a later visit.
    if ( kingdomOf( hero ).GetHeroes().size() >= Kingdom::GetMaxHeroes() ) {
        return;
    }

    Maps::Tiles & tile = world.GetTiles( index );
    // The jail is cleared before the prisoner is recruited, as he appears on that very tile.
    tile.RemoveObjectSprite();
    tile.setAsEmpty();

    Heroes * prisoner = world.FromJailHeroes( index );
    if ( prisoner != nullptr ) {
        prisoner->Recruit( color, Maps::GetPoint( index ) );
    }
}

void AI::AIToSign( Heroes & hero, const int32_t index )
{
    hero.SetVisited( index, Visit::GLOBAL );
}

void AI::AIToGoodMoraleObject( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    // Asked by type, so a second object of the same kind gives no further move points until the
    // local mark is gone.
    if ( hero.isObjectTypeVisited( type, Visit::LOCAL ) ) {
        return;
    }
    hero.SetVisited( index, Visit::LOCAL );
    hero.IncreaseMovePoints( MovePointsOfMoraleObject( type ) );
    hero.SetVisitedWideTile( index, type, Visit::LOCAL );
}

void AI::AIToGoodLuckObject( Heroes & hero, const int32_t index )
{
    hero.SetVisited( index, Visit::LOCAL );
}

void AI::AIToExperienceObject( Heroes & hero, const int32_t index )
{
    // Asked for this very tile and not by type: each gazebo teaches a hero once, and a different
    // one teaches again.
    if ( hero.isVisited( world.GetTiles( index ), Visit::LOCAL ) ) {
        return;
    }
    hero.SetVisited( index, Visit::LOCAL );
    hero.IncreaseExperience( gazeboExperience, false );
}

void AI::AIToPrimarySkillObject( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    const bool arena = ( type == MP2::OBJ_ARENA );
    const int skill = arena ? arenaSkill( hero ) : PrimarySkillOfObject( type );

    // An arena teaches once per hero whichever arena it is; the schools once each.
    const bool visited = arena ? hero.isObjectTypeVisited( type, Visit::LOCAL ) : hero.isVisited( world.GetTiles( index ), Visit::LOCAL );
    // A skill of 0 means that the object type teaches nothing; no visit is recorded then.
    if ( visited || skill == 0 ) {
        return;
    }
    hero.IncreasePrimarySkill( skill );
    hero.SetVisited( index, Visit::LOCAL );
    hero.SetVisitedWideTile( index, type, Visit::LOCAL );
}

void AI::AIToShrine( Heroes & hero, const int32_t index )
{
    const Spell spell = world.GetTiles( index ).QuantitySpell();
    // Three conditions guard the spell, and a spell already known is not added again. The visit is
    // recorded even when the hero learns nothing, as the kingdom now knows what the shrine offers.
    if ( spell.isValid() && hero.HaveSpellBook() && !hero.HaveSpell( spell, true ) ) {
        // A third-circle spell needs some wisdom to be understood.
        if ( spell.Level() != 3 || hero.GetLevelSkill( Skill::Secondary::WISDOM ) != Skill::Level::NONE ) {
            hero.AppendSpellToBook( spell, false );
        }
    }
    hero.SetVisited( index, Visit::GLOBAL );
}

void AI::AIToXanadu( Heroes & hero, const int32_t index )
{
    // A refused hero leaves no record: it may come back when worthy.
    if ( hero.isVisited( world.GetTiles( index ), Visit::LOCAL ) || !IsAdmittedToXanadu( hero ) ) {
        return;
    }
    hero.IncreasePrimarySkill( Skill::Primary::ATTACK );
    hero.IncreasePrimarySkill( Skill::Primary::DEFENSE );
    hero.IncreasePrimarySkill( Skill::Primary::KNOWLEDGE );
    hero.IncreasePrimarySkill( Skill::Primary::POWER );
    hero.SetVisited( index, Visit::LOCAL );
}

// Raises the hero by one level, for a price or for free. A hero who cannot pay is not marked, so
// it may return with the means.
void AI::AIToTreeKnowledge( Heroes & hero, const int32_t index )
{
    const Maps::Tiles & tile = world.GetTiles( index );
    if ( hero.isVisited( tile, Visit::LOCAL ) ) {
        return;
    }

    Kingdom & kingdom = kingdomOf( hero );
    const Funds price = tile.QuantityFunds();
    if ( price.GetValidItemsCount() > 0 && !kingdom.AllowPayment( price ) ) {
        return;
    }
    // For a free tree the price is empty and this takes nothing.
    kingdom.OddFundsResource( price );
    hero.SetVisited( index, Visit::LOCAL );
    // The amount is worked out from the hero's present experience, so it brings exactly the next
    // level.
    hero.IncreaseExperience( ExperienceToNextLevel( hero ), false );
}

void AI::AIToArtesianSpring( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    // Twice the maximum: with 50 points at most, the spring fills up to 100. The doubling is done
    // in 64 bits and cut back to the 32-bit limit below.
    const uint64_t target = uint64_t{ 2 } * hero.GetMaxSpellPoints();
    // The spring works for one kingdom's visit only, and a hero already at or above the target
    // keeps its points. The test has to precede the mark set below.
    if ( !world.isAnyKingdomVisited( type, index ) && hero.GetSpellPoints() < target ) {
        hero.SetSpellPoints( static_cast<uint32_t>( std::min<uint64_t>( target, std::numeric_limits<uint32_t>::max() ) ) );
    }
    hero.SetVisitedWideTile( index, type, Visit::GLOBAL );
}

void AI::AIToWitchsHut( Heroes & hero, const int32_t index )
{
    const Skill::Secondary skill = world.GetTiles( index ).QuantitySkill();
    // The skill is learned only with a free place for it and when the hero lacks it; an existing
    // skill is not raised. The hut counts as visited in either case.
    if ( skill.isValid() && !hero.HasMaxSecondarySkill() && !hero.HasSecondarySkill( skill.Skill() ) ) {
        hero.LearnSkill( skill );
    }
    hero.SetVisited( index, Visit::LOCAL );
}

void AI::AIToMagicWell( Heroes & hero, const int32_t index )
{
    const uint32_t maximum = hero.GetMaxSpellPoints();
    // Points above the maximum, as a spring can give, are not cut down to it. The check by type
    // limits the hero to one well until the local mark is cleared.
    if ( hero.GetSpellPoints() < maximum && !hero.isObjectTypeVisited( MP2::OBJ_MAGIC_WELL, Visit::LOCAL ) ) {
        hero.SetSpellPoints( maximum );
    }
    hero.SetVisited( index, Visit::LOCAL );
}

void AI::AIToStables( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    if ( !hero.isObjectTypeVisited( type, Visit::LOCAL ) ) {
        hero.SetVisited( index, Visit::LOCAL );
        hero.IncreaseMovePoints( stablesMovePoints );
    }
    const Monster cavalry( Monster::CAVALRY );
    // Outside the visit check on purpose: the move points come once, while cavalry recruited since
    // the last visit is still upgraded.
    if ( hero.GetArmy().HasMonster( cavalry ) ) {
        hero.GetArmy().UpgradeMonsters( cavalry );
    }
}

void AI::AIToSirens( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    if ( hero.isObjectTypeVisited( type, Visit::LOCAL ) ) {
        return;
    }
    // This call changes the army and returns what the loss is worth, so it must run once per
    // visit; the type check above sees to that.
    const uint64_t lost = hero.GetArmy().ActionToSirens();
    // Experience is 32-bit: the hit points lost count up to its limit.
    hero.IncreaseExperience( static_cast<uint32_t>( std::min<uint64_t>( lost, std::numeric_limits<uint32_t>::max() ) ), false );
    hero.SetVisited( index, Visit::LOCAL );
}

void AI::AIToObelisk( Heroes & hero, const int32_t index )
{
    if ( hero.isVisited( world.GetTiles( index ), Visit::GLOBAL ) ) {
        return;
    }
    // The mark is set before the count is taken below, otherwise the puzzle would lag one obelisk
    // behind.
    hero.SetVisited( index, Visit::GLOBAL );
    Kingdom & kingdom = kingdomOf( hero );
    kingdom.PuzzleMaps().Update( kingdom.CountVisitedObjects( MP2::OBJ_OBELISK ), world.CountObeliskOnMaps() );
}

void AI::AIToMagellanMaps( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    Kingdom & kingdom = kingdomOf( hero );
    const Funds price( Resource::GOLD, magellanMapsGold );
    // Asked by type at kingdom level: the maps are bought once, whichever of these objects sells
    // them.
    if ( hero.isObjectTypeVisited( type, Visit::GLOBAL ) || !kingdom.AllowPayment( price ) ) {
        return;
    }
    hero.SetVisited( index, Visit::GLOBAL );
    hero.setVisitedForAllies( index );
    world.ActionForMagellanMaps( hero.GetColor() );
    kingdom.OddFundsResource( price );
}

void AI::AIToObservationTower( Heroes & hero, const int32_t index )
{
    // No check for earlier visits: clearing the same area again does no harm.
    Maps::ClearFog( index, Game::GetViewDistance( Game::VIEW_OBSERVATION_TOWER ), hero.GetColor() );
    hero.SetVisited( index, Visit::GLOBAL );
}

void AI::AIToHutMagi( Heroes & hero, const MP2::MapObjectType type, const int32_t index )
{
    // Every eye on the map is uncovered at once, so a second hut would show the kingdom nothing
    // new and is skipped.
    if ( hero.isObjectTypeVisited( type, Visit::GLOBAL ) ) {
        return;
    }
    hero.SetVisited( index, Visit::GLOBAL );
    const int radius = Game::GetViewDistance( Game::VIEW_MAGI_EYES );
    for ( const int32_t eye : Maps::GetObjectPositions( MP2::OBJ_EYE_OF_THE_MAGI, true ) ) {
        Maps::ClearFog( eye, radius, hero.GetColor() );
    }
}

void AI::AIToAlchemistTower( Heroes & hero )
{
    BagArtifacts & bag = hero.GetBagArtifacts();
    // Without a matching artifact the hero leaves before any payment is considered.
    if ( CountAlchemistArtifacts( bag ) == 0 ) {
        return;
    }
    Kingdom & kingdom = kingdomOf( hero );
    const Funds price = PaymentConditions::ForAlchemist();
    if ( !kingdom.AllowPayment( price ) ) {
        return;
    }
    // The price does not depend on the number of artifacts: it is paid once and the removal covers
    // the whole bag.
    kingdom.OddFundsResource( price );
    RemoveAlchemistArtifacts( bag );
}

void AI::AIToBarrier( Heroes & hero, const int32_t index )
{
    Maps::Tiles & tile = world.GetTiles( index );
    // The barrier opens only to a kingdom that has visited the tent of the same colour;
    // AIToTravellersTent records that. Once opened, it is gone for everybody.
    if ( !kingdomOf( hero ).IsVisitTravelersTent( tile.QuantityColor() ) ) {
        return;
    }
    tile.RemoveObjectSprite();
    tile.setAsEmpty();
}

void AI::AIToTravellersTent( Heroes & hero, const int32_t index )
{
    // The colour is stored with the kingdom, not the hero, so any of its heroes can then pass the
    // matching barriers.
    kingdomOf( hero ).SetVisitTravelersTent( world.GetTiles( index ).QuantityColor() );
}

void AI::AIToEvent( Heroes & hero, const int32_t index )
{
    MapEvent * event = world.GetMapEvent( Maps::GetPoint( index ) );
    // An event has to exist here, admit this colour and be meant for computer players; otherwise
    // it stays untouched and unvisited.
    if ( event == nullptr || !event->isAllow( hero.GetColor() ) || !event->computer ) {
        return;
    }

    if ( event->resources.GetValidItems() != 0 ) {
        kingdomOf( hero ).AddFundsResource( event->resources );
    }
    if ( event->artifact.isValid() ) {
        hero.PickupArtifact( event->artifact );
    }
    // Must come before the removal below, after which the event is no longer to be used.
    event->SetVisited( hero.GetColor() );
    if ( event->isSingleTimeEvent ) {
        // Nothing is put back on the tile when the hero walks on.
        hero.SetMapsObject( MP2::OBJ_NONE );
        world.RemoveMapObject( event );
    }
}
