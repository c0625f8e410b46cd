/*
 * Judges map objects for a computer hero in two separate steps: whether a visit is possible and
 * sensible now, and how much it is worth. HeroesValidObject answers the first by object type, from
 * the hero's army, skills, spell points, visit records and the funds of his kingdom.
 * AI::Normal::getObjectValue answers the second, turning the hero's role into a flag by which
 * objectValue and its helpers pick the hunter or the fighter number. The value step does not
 * repeat the checks of the first, so a monster too strong to beat still gets its full worth. No
 * state is kept here between calls.
 */
#include "ai_object_values.h"

#include <algorithm>
#include <cstdint>

#include "ai.h"
#include "army.h"
#include "artifact.h"
#include "castle.h"
#include "game.h"
#include "heroes.h"
#include "kingdom.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "payment.h"
#include "players.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "troop.h"
#include "world.h"
#include "world_pathfinding.h"

namespace {
    // The hero's AI roles.
    constexpr int hunterRole = 0;
    constexpr int fighterRole = 1;

    // Low enough to outweigh any reward and any distance, so that no hero heads there.
    constexpr double avoidValue = -20000;

    // Two values this close count as equal to the opponent.
    constexpr double equalityMargin = 0.001;

    // Below this a town has too little to give a hero to be worth the walk.
    constexpr double ownTownVisitThreshold = 500;
    // Below this a meeting with an own hero changes too little to be worth the walk.
    constexpr double meetingValueThreshold = 250;

    // An enemy must outweigh its guards by these ratios before a hero takes them on.
    constexpr double capturedGuardsRatio = 1.3;
    constexpr double abandonedMineGuardsRatio = 1.8;
    constexpr double millGuardsRatio = 1.5;
    // The strictest of these ratios, used for graveyards, shipwrecks and derelict ships.
    constexpr double treasureGuardsRatio = 2.0;
    constexpr double daemonCaveRatio = 1.5;
    constexpr double pyramidRatio = 1.8;
    constexpr double monsterRatio = 1.5;
    constexpr double dwellingGuardsRatio = 1.5;
    constexpr double artifactGuardsRatio = 1.8;
    constexpr double enemyHeroRatio = 1.3;
    constexpr double enemyTownRatio = 1.5;
    // A kingdom without towns has nothing to lose and fights at any odds it can win.
    constexpr double losingMonsterRatio = 1.0;
    // Serves for enemy heroes and enemy towns alike. Being below 1, it lets a hero attack a
    // somewhat stronger side: against a garrison of 1000 he needs just over 800, where
    // enemyTownRatio asks for just over 1500.
    constexpr double losingEnemyRatio = 0.8;

    // A pair of worths, so that the code below needs only a flag to choose. The hunter's number
    // stands first in the initialisers: { 1500, 10000 } gives 1500 to a hunter and 10000 to a
    // fighter.
    struct RoleValue
    {
        double hunter;
        double fighter;

        constexpr double of( const bool isFighter ) const { return isFighter ? fighter : hunter; }
    };

    // Objects whose worth is the same wherever they stand, by role; ordered by object code.
    struct FixedObjectValue
    {
        MP2::MapObjectType object;
        RoleValue value;
    };

    // A row here wins over the hero-upgrade and dwelling tests of objectValue, but not over the
    // mine, artifact, pickup and capture tests, which run earlier. The types with avoidValue have
    // no case in HeroesValidObject either, so its default refuses them as well.
    constexpr FixedObjectValue fixedObjectValues[] = {
        { MP2::OBJ_COAST, { avoidValue, avoidValue } },
        { MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE, { 100, 100 } },
        { MP2::OBJ_STONE_LITHS, { avoidValue, avoidValue } },
        { MP2::OBJ_WHIRLPOOL, { avoidValue, avoidValue } },
        { MP2::OBJ_BOAT, { avoidValue, avoidValue } },
        { MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE, { 250, 250 } },
        { MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE, { 500, 500 } },
        { MP2::OBJ_PYRAMID, { 1500, 10000 } },
        { MP2::OBJ_XANADU, { 3000, 2000 } },
        { MP2::OBJ_MAGELLANS_MAPS, { 5000, 5000 } },
        { MP2::OBJ_TRAVELLERS_TENT, { 1000, 1000 } },
        { MP2::OBJ_JAIL, { 3000, 3000 } },
    };

    constexpr RoleValue monsterValue{ 1000, 8000 };
    constexpr RoleValue enemyHeroValue{ 5000, 12000 };
    // The most a meeting with an own hero is worth.
    constexpr RoleValue meetingValueCap{ 10000, 5000 };
    constexpr RoleValue goldMineValue{ 4000, 2000 };
    constexpr RoleValue mineValue{ 2000, 1000 };
    constexpr RoleValue abandonedMineValue{ 3000, 5000 };
    // Per worth class of the artifact.
    constexpr RoleValue artifactValue{ 1000, 1500 };
    constexpr RoleValue pickupValue{ 850, 100 };
    constexpr RoleValue capturedContentsValue{ 500, 100 };
    constexpr RoleValue heroUpgradeValue{ 500, 750 };
    constexpr RoleValue lighthouseValue{ 500, 250 };
    // An enemy town: building value times the factor plus the base, then the losing bonus,
    // all multiplied when no army defends it.
    constexpr RoleValue enemyTownBuildingFactor{ 150, 500 };
    constexpr RoleValue enemyTownBase{ 3000, 15000 };
    // Added before the undefended factor, so for a fighter facing an empty town it grows to 15000
    // * 2.5 = 37500.
    constexpr double enemyTownLosingBonus = 15000;
    constexpr RoleValue undefendedTownFactor{ 1.25, 2.5 };
    constexpr RoleValue negativeMoraleTempleValue{ 100, 200 };

    // Returns a pointer into the constant table, valid for the whole run, or null for a type
    // without a row, in which case objectValue goes on to its later tests. The scan does not
    // depend on the order of the rows.
    const FixedObjectValue * findFixedValue( const MP2::MapObjectType object )
    {
        for ( const FixedObjectValue & row : fixedObjectValues ) {
            if ( row.object == object ) {
                return &row;
            }
        }
        return nullptr;
    }

    // Null when no castle has its entrance at this index; both callers test for that before using
    // the result.
    const Castle * castleAt( const int32_t index )
    {
        return world.getCastleEntrance( Maps::GetPoint( index ) );
    }

    // Compares with the hero's own colour alone, unlike isFriendOf, which asks the alliance test.
    // The value step uses it to put own mines and lighthouses at avoidValue.
    bool isOwnedBy( const Maps::Tiles & tile, const Heroes & hero )
    {
        return tile.QuantityColor() == hero.GetColor();
    }

    bool isFriendOf( const Heroes & hero, const int color )
    {
        return Players::isFriends( hero.GetColor(), color );
    }

    // Builds the guards from the tile as a temporary army on every call and does not ask whether
    // that army is valid. The graveyard and pyramid cases, which need that check, build the army
    // themselves.
    bool isStrongerThanGuards( const Heroes & hero, const Maps::Tiles & tile, const double ratio )
    {
        return hero.GetArmy().isStrongerThan( Army( tile ), ratio );
    }

    bool holdsAnyOf( const Army & army, const std::initializer_list<int> monsters )
    {
        return std::any_of( monsters.begin(), monsters.end(), [&army]( const int id ) { return army.HasMonster( Monster( id ) ); } );
    }

    // The army has room for the troop: it already holds that monster or has a free slot.
    bool hasRoomFor( const Army & army, const Troop & troop )
    {
        return army.HasMonster( troop ) || !army.isFullHouse();
    }

    // A dwelling that sells its creatures: the kingdom must be able to buy out the whole
    // population.
    bool canBuyOut( const Heroes & hero, const Maps::Tiles & tile )
    {
        // The cost is that of the whole troop, so a kingdom able to pay for only a part of the
        // population is turned away. An empty dwelling yields an invalid troop and is refused
        // before any price is asked.
        const Troop troop = tile.QuantityTroop();
        return troop.isValid() && world.GetKingdom( hero.GetColor() ).AllowPayment( troop.GetCost() ) &&
               hasRoomFor( hero.GetArmy(), troop );
    }

    // A bonus of this kind helps only while the hero is below the highest level.
    constexpr int highestMoraleOrLuck = 3;

    bool isLearnableShrineSpell( const Heroes & hero, const Maps::Tiles & tile, const MP2::MapObjectType type )
    {
        const Spell spell = tile.QuantitySpell();
        // Without a spell book the hero has nowhere to write the spell, and one he already knows
        // would teach him nothing.
        if ( !spell.isValid() || !hero.HaveSpellBook() || hero.HaveSpell( spell, false ) ) {
            return false;
        }
        // Only the third level asks for Wisdom, and any degree of the skill is enough; spells of
        // lower levels pass this test without it.
        if ( spell.Level() == 3 && hero.GetLevelSkill( Skill::Secondary::WISDOM ) == Skill::Level::NONE ) {
            return false;
        }
        // The record is kept by object type, not by tile. Until the kingdom has visited a shrine
        // of this circle every learnable spell is worth the walk, the ones listed below included;
        // after that, those are refused at the other shrines of the same circle.
        if ( !hero.isObjectTypeVisited( type, Visit::GLOBAL ) ) {
            return true;
        }
        // A kingdom that has seen what shrines of this kind teach does not walk to another
        // one for a spell that only shows the map.
        switch ( spell.GetID() ) {
            case Spell::VIEW_MINES:
            case Spell::VIEW_RESOURCES:
            case Spell::VIEW_ARTIFACTS:
            case Spell::VIEW_TOWNS:
            case Spell::VIEW_HEROES:
            case Spell::VIEW_ALL:
            case Spell::IDENTIFY_HERO:
            case Spell::VISIONS:
                return false;
            default:
                return true;
        }
    }

    bool isUsableArtifactSite( const Heroes & hero, const Maps::Tiles & tile )
    {
        // A full bag has no place for the artifact, and a hero aboard a ship is refused whatever
        // the variant.
        if ( hero.IsFullBagArtifacts() || hero.isShipMaster() ) {
            return false;
        }
        // The variant tells what stands between the hero and the artifact: 1 to 3 ask for payment,
        // 4 and 5 for a secondary skill, 6 to 13 for a fight at artifactGuardsRatio. With any
        // other number, 0 included, the artifact is free to take.
        const uint8_t variant = tile.QuantityVariant();
        if ( variant >= 1 && variant <= 3 ) {
            return world.GetKingdom( hero.GetColor() ).AllowPayment( tile.QuantityFunds() );
        }
        if ( variant == 4 || variant == 5 ) {
            return hero.HasSecondarySkill( tile.QuantitySkill().Skill() );
        }
        if ( variant >= 6 && variant <= 13 ) {
            return isStrongerThanGuards( hero, tile, artifactGuardsRatio );
        }
        return true;
    }

    bool isFreeOrAffordable( const Heroes & hero, const Maps::Tiles & tile )
    {
        const ResourceCount price = tile.QuantityResourceCount();
        // Either sign alone means that nothing is asked: none of the low seven bits of the type
        // set, or a count of zero. The payment test is then skipped.
        if ( ( price.resourceType & 0x7f ) == 0 || price.count == 0 ) {
            return true;
        }
        return world.GetKingdom( hero.GetColor() ).AllowPayment( tile.QuantityFunds() );
    }

    // The better the hero's Diplomacy, the lower the level he needs: 10 without the skill, 8 with
    // basic, 6 with advanced, 4 with expert. The comparisons are strict, so a hero of level 7 with
    // basic Diplomacy is still refused.
    bool isXanaduWorthIt( const Heroes & hero )
    {
        const int diplomacy = hero.GetLevelSkill( Skill::Secondary::DIPLOMACY );
        const int level = hero.GetLevel();
        return ( diplomacy == Skill::Level::BASIC && level > 7 ) || ( diplomacy == Skill::Level::ADVANCED && level > 5 ) ||
               ( diplomacy == Skill::Level::EXPERT && level > 3 ) || level > 9;
    }

    bool canLearnWitchSkill( const Heroes & hero, const Maps::Tiles & tile )
    {
        const Skill::Secondary skill = tile.QuantitySkill();
        // The hut can only add a new skill: a hero with no slot left, or one who has this skill
        // already, gains nothing.
        if ( !skill.isValid() || hero.HasMaxSecondarySkill() || hero.HasSecondarySkill( skill.Skill() ) ) {
            return false;
        }
        // Leadership works through morale, which an army made up wholly of undead does not feel.
        if ( skill.Skill() == Skill::Secondary::LEADERSHIP && hero.GetArmy().AllTroopsAreUndead() ) {
            return false;
        }
        // Mysticism restores spell points and so needs a spell book to be of use; every other
        // skill that got this far is accepted.
        return skill.Skill() != Skill::Secondary::MYSTICISM || hero.HaveSpellBook();
    }

    // One such artifact in the bag is enough. The alchemist's price is a separate test in
    // HeroesValidObject.
    bool carriesAlchemistArtifact( const Heroes & hero )
    {
        const BagArtifacts & bag = hero.GetBagArtifacts();
        return std::any_of( bag.begin(), bag.end(), []( const Artifact & artifact ) { return artifact.isAlchemistRemove(); } );
    }

    // The stables' extra move points last to the end of the week; the walk there eats into them.
    int64_t stablesWeekTerm( const uint32_t distance )
    {
        // Both operands are made signed 64-bit first, so that a long walk gives a negative number
        // instead of wrapping round. With a distance of 500, day 1 gives 7 * 400 - 1000 = 1800 and
        // day 7 gives 400 - 1000 = -600. HeroesValidObject wants the term above zero; objectValue
        // clamps it at zero.
        return ( 8 - static_cast<int64_t>( world.GetDay() ) ) * 400 - 2 * static_cast<int64_t>( distance );
    }

    // Shared by both steps, so that a tower is accepted and valued by the same count of tiles
    // still hidden from the hero's colour.
    int32_t observationTowerReveal( const Heroes & hero, const int32_t index )
    {
        return Maps::getFogTileCountToBeRevealed( index, Game::GetViewDistance( Game::VIEW_OBSERVATION_TOWER ), hero.GetColor() );
    }

    bool isValidHeroTarget( const Heroes & hero, const Maps::Tiles & tile )
    {
        const Heroes * other = tile.GetHeroes();
        if ( other == nullptr ) {
            return false;
        }
        // An own hero is a target for a meeting only: not one this hero has already met, and not
        // one who stands in a castle.
        if ( other->GetColor() == hero.GetColor() ) {
            return !hero.hasMetWithHero( other->GetID() ) && other->inCastle() == nullptr;
        }
        // The own colour is settled above, so this turns away allies.
        if ( isFriendOf( hero, other->GetColor() ) ) {
            return false;
        }
        // The question is then about the town, so its own test decides, with the garrison's
        // strength and enemyTownRatio in place of enemyHeroRatio. AIShouldVisitCastle does not
        // call back into this function, so the two cannot loop.
        if ( other->inCastle() != nullptr ) {
            return AIShouldVisitCastle( hero, tile.GetIndex() );
        }
        return hero.GetArmy().isStrongerThan( other->GetArmy(), hero.isLosingGame() ? losingEnemyRatio : enemyHeroRatio );
    }

    double castleValue( const Heroes & hero, const int32_t index, const double ignoreValue, const bool isFighter )
    {
        const Castle * castle = castleAt( index );
        if ( castle == nullptr ) {
            return ignoreValue;
        }
        if ( castle->GetColor() == hero.GetColor() ) {
            return AI::ownTownValue( castle->getVisitValue( hero ), ignoreValue, isFighter );
        }

        // For a fighter and a building value of 10 this is 10 * 500 + 15000 = 20000. A losing
        // kingdom raises it to 35000, and with no defending army the 2.5 factor makes that 87500.
        // A hunter gets 4500 for the same town, or 5625 when it is undefended and his kingdom is
        // not losing.
        double value = castle->getBuildingValue() * enemyTownBuildingFactor.of( isFighter ) + enemyTownBase.of( isFighter );
        if ( hero.isLosingGame() ) {
            value += enemyTownLosingBonus;
        }
        if ( !castle->GetActualArmy().isValid() ) {
            value *= undefendedTownFactor.of( isFighter );
        }
        return value;
    }

    double heroValue( const Heroes & hero, const Maps::Tiles & tile, const double ignoreValue, const bool isFighter )
    {
        const Heroes * other = tile.GetHeroes();
        if ( other == nullptr ) {
            return ignoreValue;
        }
        // A flat worth for any hero of another colour, an ally included; keeping allies and
        // stronger enemies out is the task of isValidHeroTarget.
        if ( other->GetColor() != hero.GetColor() ) {
            return enemyHeroValue.of( isFighter );
        }
        // A weaker hero brings what he has to a clearly stronger one.
        const double meetingValue = hero.getMeetingValue( *other );
        // The lead must be more than one point, so two equal heroes do not set out for each other
        // and of an unequal pair only the weaker one walks: 20 against 21 stays, 20 against 22
        // goes. The cap then applies by role, so a meeting worth 7000 counts 7000 for a hunter and
        // 5000 for a fighter.
        if ( other->getStatsValue() > hero.getStatsValue() + 1 && meetingValue > meetingValueThreshold - equalityMargin ) {
            return std::min( meetingValue, meetingValueCap.of( isFighter ) );
        }
        return ignoreValue;
    }

    // The higher the hero's morale, the less a temple is wanted: neutral morale gives 0, 1 and 2
    // give growing penalties, and above 2 the temple is ruled out. Only negative morale earns a
    // positive worth, double for a fighter. An undead army gets 0 whatever its morale reads.
    double templeValue( const Heroes & hero, const bool isFighter )
    {
        if ( hero.GetArmy().AllTroopsAreUndead() ) {
            return 0;
        }
        const int morale = hero.GetMorale();
        if ( morale > 2 ) {
            return avoidValue;
        }
        if ( morale == 2 ) {
            return -4000;
        }
        if ( morale == 1 ) {
            return -2000;
        }
        if ( morale == 0 ) {
            return 0;
        }
        return negativeMoraleTempleValue.of( isFighter );
    }

    double magicWellValue( const Heroes & hero )
    {
        if ( !hero.HaveSpellBook() ) {
            return avoidValue;
        }
        // The well is neutral only while less than half of the points are left. With a maximum of
        // 20, 9 points give 18 < 20 and a worth of 0, while 10 points already give -2000.
        return hero.GetSpellPoints() * 2 < hero.GetMaxSpellPoints() ? 0 : -2000;
    }

    // Adds up what each eye on the map would uncover for the hero's colour. No eyes, or nothing
    // left to uncover, gives 0. The fighter's half is an integer division: 151 tiles count as 75.
    double magiHutValue( const Heroes & hero, const bool isFighter )
    {
        const int radius = Game::GetViewDistance( Game::VIEW_MAGI_EYES );
        int64_t revealed = 0;
        for ( const int32_t eye : Maps::GetObjectPositions( MP2::OBJ_EYE_OF_THE_MAGI, true ) ) {
            revealed += Maps::getFogTileCountToBeRevealed( eye, radius, hero.GetColor() );
        }
        return static_cast<double>( isFighter ? revealed / 2 : revealed );
    }

    // Runs from special cases to general kinds, and the first test that matches decides, so moving
    // a test changes values. The ignoreValue of the caller comes back unchanged for a missing
    // castle or hero, an own town with too little to give and a meeting of too little use. The
    // distance matters only to the stables, the oasis and the watering hole.
    double objectValue( const Heroes & hero, const int32_t index, const double ignoreValue, const uint32_t distance, const bool isFighter )
    {
        const Maps::Tiles & tile = world.GetTiles( index );
        const MP2::MapObjectType type = tile.GetObject( true );

        // Towns, heroes, monsters and mines come before the kinds below, which some of them
        // also belong to.
        switch ( type ) {
            case MP2::OBJ_CASTLE:
                return castleValue( hero, index, ignoreValue, isFighter );
            case MP2::OBJ_HEROES:
                return heroValue( hero, tile, ignoreValue, isFighter );
            case MP2::OBJ_MONSTER:
                return monsterValue.of( isFighter );
            case MP2::OBJ_ALCHEMIST_LAB:
            case MP2::OBJ_MINES:
            case MP2::OBJ_SAWMILL:
                if ( isOwnedBy( tile, hero ) ) {
                    return avoidValue;
                }
                // The resource type is read as a set of bits, so the mine counts as a gold mine as
                // soon as the gold bit is among them.
                return ( tile.QuantityResourceCount().resourceType & Resource::GOLD ) != 0 ? goldMineValue.of( isFighter )
                                                                                           : mineValue.of( isFighter );
            case MP2::OBJ_ABANDONED_MINE:
                return isOwnedBy( tile, hero ) ? avoidValue : abandonedMineValue.of( isFighter );
            default:
                break;
        }

        if ( MP2::isArtifactObject( type ) ) {
            const Artifact artifact = tile.QuantityArtifact();
            // An invalid artifact does not end the search; the object goes on to the tests below,
            // the pickup one first.
            if ( artifact.isValid() ) {
                return artifact.getArtifactValue() * artifactValue.of( isFighter );
            }
        }
        if ( MP2::isPickupObject( type ) ) {
            return pickupValue.of( isFighter );
        }
        // The mines, the sawmill and the alchemist lab have already returned above, so this lower
        // worth cannot replace theirs.
        if ( MP2::isCaptureObject( type ) && MP2::isQuantityObject( type ) ) {
            return capturedContentsValue.of( isFighter );
        }
        // None of the objects of fixed worth is a hero-upgrade object or a dwelling but
        // Xanadu and the shrines, whose own worth comes first.
        if ( const FixedObjectValue * fixed = findFixedValue( type ); fixed != nullptr ) {
            return fixed->value.of( isFighter );
        }
        if ( MP2::isHeroUpgradeObject( type ) ) {
            return heroUpgradeValue.of( isFighter );
        }
        if ( MP2::isMonsterDwelling( type ) ) {
            // The strength of the troop waiting there, the same for both roles. An emptied
            // dwelling is therefore not singled out here; HeroesValidObject does that.
            return tile.QuantityTroop().GetStrength();
        }

        switch ( type ) {
            case MP2::OBJ_OBSERVATION_TOWER: {
                const int32_t revealed = observationTowerReveal( hero, index );
                if ( revealed <= 0 ) {
                    return avoidValue;
                }
                // The integer division means that a single hidden tile is worth 1 to a hunter but
                // 0 to a fighter.
                return isFighter ? revealed / 2 : revealed;
            }
            case MP2::OBJ_MAGIC_WELL:
                return magicWellValue( hero );
            case MP2::OBJ_TEMPLE:
                return templeValue( hero, isFighter );
            case MP2::OBJ_STABLES:
                // The clamp covers the week term alone. Cavalry in the army makes the stables
                // valid even late in the week, and a negative term must not eat into the gain from
                // upgrading them.
                return static_cast<double>( std::max<int64_t>( 0, stablesWeekTerm( distance ) ) ) +
                       3 * getMonsterUpgradeValue( hero.GetArmy(), Monster::CAVALRY );
            case MP2::OBJ_FREEMANS_FOUNDRY:
                // The gains of the three kinds are added and then tripled; a kind the army lacks
                // adds 0. These are the same three that HeroesValidObject looks for at the
                // foundry.
                return 3 * ( getMonsterUpgradeValue( hero.GetArmy(), Monster::PIKEMAN ) +
                             getMonsterUpgradeValue( hero.GetArmy(), Monster::SWORDSMAN ) +
                             getMonsterUpgradeValue( hero.GetArmy(), Monster::IRON_GOLEM ) );
            case MP2::OBJ_HILL_FORT:
                return 3 *
                       ( getMonsterUpgradeValue( hero.GetArmy(), Monster::DWARF ) + getMonsterUpgradeValue( hero.GetArmy(), Monster::ORC ) +
                         getMonsterUpgradeValue( hero.GetArmy(), Monster::OGRE ) );
            case MP2::OBJ_OASIS:
                // Each step of distance costs 2, so the worth reaches zero at a distance of 400;
                // the watering hole below starts from half as much and reaches it at 200. The
                // signed type keeps longer walks negative until the clamp.
                return static_cast<double>( std::max<int64_t>( 0, 800 - 2 * static_cast<int64_t>( distance ) ) );
            case MP2::OBJ_WATERING_HOLE:
                return static_cast<double>( std::max<int64_t>( 0, 400 - 2 * static_cast<int64_t>( distance ) ) );
            case MP2::OBJ_HUT_OF_THE_MAGI:
                return magiHutValue( hero, isFighter );
            case MP2::OBJ_LIGHTHOUSE:
                return isOwnedBy( tile, hero ) ? avoidValue : lighthouseValue.of( isFighter );
            default:
                // Types without a rule of their own are neutral: neither sought nor avoided, and
                // not set to ignoreValue.
                return 0;
        }
    }
} // namespace

// Each case lists the conditions for one kind of object, and a type without a case is refused, so
// a new object needs a case here before any hero will consider it. The pathfinder serves only the
// stables, whose benefit depends on the length of the walk.
bool HeroesValidObject( const Heroes & hero, const int32_t index, const AIWorldPathfinder & pathfinder )
{
    const Maps::Tiles & tile = world.GetTiles( index );
    const MP2::MapObjectType type = tile.GetObject( true );
    // Only the entrance of an object is visited; its other tiles carry codes below 128.
    if ( !MP2::isActionObject( type ) || ( type & 0x80 ) == 0 ) {
        return false;
    }

    const Army & army = hero.GetArmy();
    const Kingdom & kingdom = world.GetKingdom( hero.GetColor() );

    switch ( type ) {
        case MP2::OBJ_SEA_CHEST:
        case MP2::OBJ_FLOTSAM:
        case MP2::OBJ_SHIPWRECK_SURVIVOR:
        case MP2::OBJ_BOTTLE:
            return hero.isShipMaster();

        case MP2::OBJ_TREASURE_CHEST:
        case MP2::OBJ_CAMPFIRE:
        case MP2::OBJ_RESOURCE:
            return !hero.isShipMaster();

        case MP2::OBJ_ALCHEMIST_LAB:
        case MP2::OBJ_LIGHTHOUSE:
        case MP2::OBJ_MINES:
        case MP2::OBJ_SAWMILL:
            // Unprotected objects are taken without a fight. The strength test, and with it the
            // building of the guard army, runs only when a guard is there.
            return !isFriendOf( hero, tile.QuantityColor() ) &&
                   ( !tile.isCaptureObjectProtected() || isStrongerThanGuards( hero, tile, capturedGuardsRatio ) );

        case MP2::OBJ_ABANDONED_MINE:
            return !isFriendOf( hero, tile.QuantityColor() ) &&
                   ( !tile.isCaptureObjectProtected() || isStrongerThanGuards( hero, tile, abandonedMineGuardsRatio ) );

        case MP2::OBJ_WATER_WHEEL:
        case MP2::OBJ_WINDMILL:
        case MP2::OBJ_MAGIC_GARDEN:
            // With the setting on, an object not in friendly hands is judged as something to
            // capture, even when it has nothing to collect. In the other cases only its contents
            // count.
            if ( Settings::Get().ExtWorldExtObjectsCaptured() && !isFriendOf( hero, tile.QuantityColor() ) ) {
                return !tile.isCaptureObjectProtected() || isStrongerThanGuards( hero, tile, millGuardsRatio );
            }
            return tile.QuantityIsValid();

        case MP2::OBJ_SKELETON:
        case MP2::OBJ_WAGON:
        case MP2::OBJ_LEAN_TO:
            return tile.QuantityIsValid();

        case MP2::OBJ_BUOY:
        case MP2::OBJ_TEMPLE:
            // The bonus is one of morale, so a hero at the highest level and an army wholly of
            // undead are both turned away.
            return !hero.isObjectTypeVisited( type ) && hero.GetMorale() < highestMoraleOrLuck && !army.AllTroopsAreUndead();

        case MP2::OBJ_FAERIE_RING:
        case MP2::OBJ_FOUNTAIN:
        case MP2::OBJ_IDOL:
        case MP2::OBJ_MERMAID:
            return !hero.isObjectTypeVisited( type ) && hero.GetLuck() < highestMoraleOrLuck;

        case MP2::OBJ_OASIS:
        case MP2::OBJ_WATERING_HOLE:
            // Undead armies are not excluded here, unlike at the buoy and the temple; objectValue
            // also rates these two by distance and not by morale.
            return !hero.isObjectTypeVisited( type ) && hero.GetMorale() < highestMoraleOrLuck;

        case MP2::OBJ_GAZEBO:
        case MP2::OBJ_FORT:
        case MP2::OBJ_STANDING_STONES:
        case MP2::OBJ_WITCH_DOCTORS_HUT:
        case MP2::OBJ_MERCENARY_CAMP:
        case MP2::OBJ_ARENA:
            return !hero.isVisited( tile );

        case MP2::OBJ_OBELISK:
            return !hero.isVisited( tile, Visit::GLOBAL );

        case MP2::OBJ_GRAVEYARD:
        case MP2::OBJ_SHIPWRECK:
        case MP2::OBJ_DERELICT_SHIP: {
            if ( hero.isVisited( tile, Visit::GLOBAL ) || !tile.QuantityIsValid() ) {
                return false;
            }
            // The guards must form a valid army before strengths are compared, so a site that
            // yields no guards is refused rather than counted as an easy win.
            const Army guards( tile );
            return guards.isValid() && army.isStrongerThan( guards, treasureGuardsRatio );
        }

        case MP2::OBJ_DAEMON_CAVE:
            // The fourth kind of cave only asks for money.
            return tile.QuantityIsValid() && tile.QuantityVariant() != 4 && isStrongerThanGuards( hero, tile, daemonCaveRatio );

        case MP2::OBJ_PYRAMID: {
            if ( hero.isVisited( tile, Visit::GLOBAL ) || !tile.QuantityIsValid() ) {
                return false;
            }
            const Army guards( tile );
            // Only expert Wisdom will do, and it is tested before the strengths: without it the
            // hero stays away however strong he is.
            return guards.isValid() && hero.GetLevelSkill( Skill::Secondary::WISDOM ) == Skill::Level::EXPERT &&
                   army.isStrongerThan( guards, pyramidRatio );
        }

        case MP2::OBJ_MONSTER:
            return isStrongerThanGuards( hero, tile, hero.isLosingGame() ? losingMonsterRatio : monsterRatio );

        case MP2::OBJ_HEROES:
            return isValidHeroTarget( hero, tile );

        case MP2::OBJ_CASTLE:
            return AIShouldVisitCastle( hero, index );

        case MP2::OBJ_ARCHERS_HOUSE:
        case MP2::OBJ_GOBLIN_HUT:
        case MP2::OBJ_DWARF_COTTAGE:
        case MP2::OBJ_WATCH_TOWER:
        case MP2::OBJ_TREE_HOUSE:
        case MP2::OBJ_THATCHED_HUT:
        case MP2::OBJ_HALFLING_HOLE:
        case MP2::OBJ_EXCAVATION:
        case MP2::OBJ_CAVE: {
            // No funds are checked in this group, unlike for the dwellings that use canBuyOut;
            // room in the army is all that is needed.
            const Troop troop = tile.QuantityTroop();
            return troop.isValid() && hasRoomFor( army, troop );
        }

        case MP2::OBJ_PEASANT_HUT: {
            const Troop troop = tile.QuantityTroop();
            if ( !troop.isValid() ) {
                return false;
            }
            // Peasants already in the army take no new slot, so they are accepted at once.
            // Otherwise a slot must be free and ten times their strength must exceed that of the
            // army: peasants of strength 50 join an army of 499 but not one of 500.
            if ( army.HasMonster( troop ) ) {
                return true;
            }
            if ( army.isFullHouse() ) {
                return false;
            }
            // Peasants are worth a slot only to an army that is weak itself.
            return 10 * troop.GetStrength() - army.GetStrength() > equalityMargin;
        }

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
            return canBuyOut( hero, tile );

        case MP2::OBJ_DRAGON_CITY:
        case MP2::OBJ_CITY_OF_THE_DEAD:
        case MP2::OBJ_TROLL_BRIDGE:
            // Unconquered, the dwelling must be fought for first.
            if ( tile.QuantityColor() == 0 ) {
                // Neither funds nor room in the army matter yet, as this visit is about the fight
                // alone; once the dwelling has an owner colour, canBuyOut decides.
                return isStrongerThanGuards( hero, tile, dwellingGuardsRatio );
            }
            return canBuyOut( hero, tile );

        case MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE:
        case MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE:
        case MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE:
            return isLearnableShrineSpell( hero, tile, type );

        case MP2::OBJ_ARTIFACT:
            return isUsableArtifactSite( hero, tile );

        case MP2::OBJ_TREE_OF_KNOWLEDGE:
            return !hero.isVisited( tile ) && isFreeOrAffordable( hero, tile );

        case MP2::OBJ_HILL_FORT:
            return holdsAnyOf( army, { Monster::DWARF, Monster::ORC, Monster::OGRE } );

        case MP2::OBJ_FREEMANS_FOUNDRY:
            return holdsAnyOf( army, { Monster::PIKEMAN, Monster::SWORDSMAN, Monster::IRON_GOLEM } );

        case MP2::OBJ_ARTESIAN_SPRING:
            // The limit is twice the normal maximum, so a hero with full points still qualifies:
            // with a maximum of 20 he goes at 39 points but not at 40. The visit record is the
            // kingdom's, so one visit closes the spring to its other heroes.
            return !hero.isVisited( tile, Visit::GLOBAL ) && hero.HaveSpellBook() && hero.GetSpellPoints() < 2 * hero.GetMaxSpellPoints();

        case MP2::OBJ_MAGIC_WELL:
            return !hero.isObjectTypeVisited( type ) && hero.HaveSpellBook() && hero.GetSpellPoints() < hero.GetMaxSpellPoints();

        case MP2::OBJ_MAGELLANS_MAPS:
            // The visit is recorded for the whole kingdom and by type, so once one hero has the
            // maps, no other hero pays for them again.
            return hero.isShipMaster() && !hero.isObjectTypeVisited( type, Visit::GLOBAL ) &&
                   kingdom.AllowPayment( Funds( Resource::GOLD, 1000 ) );

        case MP2::OBJ_XANADU:
            return !hero.isVisited( tile ) && isXanaduWorthIt( hero );

        case MP2::OBJ_WITCHS_HUT:
            return canLearnWitchSkill( hero, tile );

        case MP2::OBJ_OBSERVATION_TOWER:
            return observationTowerReveal( hero, index ) > 0;

        case MP2::OBJ_HUT_OF_THE_MAGI:
            // The hut shows what the eyes see, so a map without any eye makes the visit useless.
            return !hero.isObjectTypeVisited( type, Visit::GLOBAL ) && !Maps::GetObjectPositions( MP2::OBJ_EYE_OF_THE_MAGI, true ).empty();

        case MP2::OBJ_ALCHEMISTS_TOWER:
            return carriesAlchemistArtifact( hero ) && kingdom.AllowPayment( PaymentConditions::ForAlchemist() );

        case MP2::OBJ_STABLES:
            // Cavalry can be upgraded at any time, so neither an earlier visit nor a late day in
            // the week rules the stables out.
            if ( army.HasMonster( Monster( Monster::CAVALRY ) ) ) {
                return true;
            }
            return !hero.isObjectTypeVisited( type ) && stablesWeekTerm( pathfinder.getDistance( index ) ) > 0;

        case MP2::OBJ_BARRIER:
            // The barrier and the tent ask the same question with opposite answers: a tent is
            // worth visiting until its colour is known to the kingdom, and a barrier of that
            // colour only afterwards.
            return kingdom.IsVisitTravelersTent( tile.QuantityColor() );

        case MP2::OBJ_TRAVELLERS_TENT:
            return !kingdom.IsVisitTravelersTent( tile.QuantityColor() );

        case MP2::OBJ_JAIL:
            // The freed hero joins the kingdom, so one place must still be open.
            return kingdom.GetHeroes().size() < Kingdom::GetMaxHeroes();

        default:
            return false;
    }
}

// Also decides for enemy heroes found inside a castle, through isValidHeroTarget. An index without
// a castle gives false.
bool AIShouldVisitCastle( const Heroes & hero, const int32_t index )
{
    const Castle * castle = castleAt( index );
    if ( castle == nullptr ) {
        return false;
    }
    if ( castle->GetColor() == hero.GetColor() ) {
        // An own town is open only while no hero stands at its entrance, which also rules out the
        // town the hero himself is standing in.
        return world.GetTiles( index ).GetHeroes() == nullptr;
    }
    if ( isFriendOf( hero, castle->GetColor() ) ) {
        return false;
    }
    const double ratio = hero.isLosingGame() ? losingEnemyRatio : enemyTownRatio;
    // With the margin, a strength equal to the required one is not enough: against a garrison of
    // 1000 at the ratio 1.5 the hero needs more than 1500.001. An empty garrison still asks for an
    // army of some strength.
    return hero.GetArmy().GetStrength() - castle->GetGarrisonStrength( &hero ) * ratio > equalityMargin;
}

// The strength the army would gain if all its creatures of this kind were upgraded. Ten creatures
// going from strength 5 to 7 give (7 - 5) * 10 = 20; none in the army gives 0.
double getMonsterUpgradeValue( const Army & army, const int monsterId )
{
    const Monster monster( monsterId );
    const uint32_t count = army.GetCountMonsters( monster );
    if ( count == 0 ) {
        return 0;
    }
    const Monster upgrade = monster.GetUpgrade();
    // A monster without a better form is returned as its own upgrade, and there is nothing to
    // gain.
    if ( upgrade == monster ) {
        return 0;
    }
    return ( upgrade.GetMonsterStrength() - monster.GetMonsterStrength() ) * count;
}

double AI::ownTownValue( const double visitValue, const double ignoreValue, const bool isFighter )
{
    // The threshold is applied before the fighter's halving, so a visit worth 600 gives a hunter
    // 600 and a fighter 300, although 300 is below the threshold. The margin lets a value a hair
    // under 500 pass as 500.
    if ( visitValue < ownTownVisitThreshold - equalityMargin ) {
        return ignoreValue;
    }
    return isFighter ? visitValue / 2 : visitValue;
}

double AI::Normal::getObjectValue( const Heroes & hero, const int index, const double ignoreValue, const uint32_t distanceToObject ) const
{
    // A role other than these two makes every object worth 0, whatever ignoreValue the caller
    // passed.
    switch ( hero.getAIRole() ) {
        case hunterRole:
            return getHunterObjectValue( hero, index, ignoreValue, distanceToObject );
        case fighterRole:
            return getFighterObjectValue( hero, index, ignoreValue, distanceToObject );
        default:
            return 0;
    }
}

// Differs from the fighter's method only in the flag, so a change to the rules in objectValue
// reaches both roles.
double AI::Normal::getHunterObjectValue( const Heroes & hero, const int index, const double ignoreValue,
                                         const uint32_t distanceToObject ) const
{
    return objectValue( hero, index, ignoreValue, distanceToObject, false );
}

double AI::Normal::getFighterObjectValue( const Heroes & hero, const int index, const double ignoreValue,
                                          const uint32_t distanceToObject ) const
{
    return objectValue( hero, index, ignoreValue, distanceToObject, true );
}
