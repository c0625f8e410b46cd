/*
 * Exercises armies through stub heroes, hand-built map tiles and raw save records: commander
 * bonuses, morale, strength, starting troops, serialization, the guards a tile produces, and
 * whether a stack joins, flees or fights. Tests commonly load slots with fillArmy and compare the
 * result of armySlots with a literal list. A stub hero is the commander of its own army, so
 * changing a field of the stub changes what the army and its troops answer next. Settings, the
 * campaign data and the world are global, so tests that change them put them back, through
 * GameTypeGuard or by clearing the record.
 */
#include "army.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "campaign_savedata.h"
#include "color.h"
#include "kit_army.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "monster_shorthand.h"
#include "race.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

using namespace monster_shorthand;

namespace {
    using Slots = std::vector<std::pair<int, uint32_t>>;

    // An invalid slot is reported as { 0, 0 } whatever id or count it still holds. Tests that care
    // about a leftover id must therefore ask the troop itself.
    Slots armySlots( const Army & army )
    {
        Slots result;
        for ( size_t i = 0; i < army.Size(); ++i ) {
            const Troop * troop = army.GetTroop( i );
            result.emplace_back( troop->isValid() ? troop->GetID() : 0, troop->isValid() ? troop->GetCount() : 0 );
        }
        return result;
    }

    // Cleaning first means that slots past the end of the list stay empty. The list must not be
    // longer than the army, because the result of GetTroop is dereferenced unchecked. A pair of {
    // 0, 0 } leaves a gap.
    void fillArmy( Army & army, const Slots & slots )
    {
        army.Clean();
        for ( size_t i = 0; i < slots.size(); ++i ) {
            army.GetTroop( i )->Set( Monster( slots[i].first ), slots[i].second );
        }
    }

    // The byte order has to be set before the army is written. The expected records and the
    // streams that read them back are big-endian too.
    std::vector<uint8_t> writtenArmy( const Army & army )
    {
        StreamBuf stream;
        stream.setbigendian( true );
        stream << army;
        return { stream.data(), stream.data() + stream.size() };
    }

    // Leaves the game type and the campaign as a test found them.
    class GameTypeGuard
    {
    public:
        // Only the game type is remembered, so the guard must be built before the test calls
        // SetGameType. The campaign data is not copied but reset at the end. As this happens in
        // the destructor, it also runs when a test returns early.
        GameTypeGuard() : _gameType( Settings::Get().GameType() ) {}
        GameTypeGuard( const GameTypeGuard & ) = delete;
        GameTypeGuard & operator=( const GameTypeGuard & ) = delete;
        ~GameTypeGuard()
        {
            Settings::Get().SetGameType( _gameType );
            Campaign::CampaignSaveData::Get().reset();
        }

    private:
        int _gameType;
    };

} // namespace

TEST( Army, TroopsFightWithTheirCommandersSkills )
{
    kit::HeroStub hero;
    hero.attack = 2;
    hero.defense = 1;
    fillArmy( hero.army, { { A, 5 } } );
    // The reference stays bound to the same slot, so the later checks see the effect of changing
    // the hero without fetching the troop again.
    const Troop & archers = *hero.army.GetTroop( 0 );
    EXPECT_EQ( archers.GetAttack(), 7 );
    // The bonus form appears when the commander adds something: 5 of the Archer's own plus 2 from
    // the hero gives "5 (7)". Without a bonus the string is the plain number.
    EXPECT_EQ( archers.GetAttackString(), "5 (7)" );
    EXPECT_EQ( archers.GetDefenseString(), "3 (4)" );

    Army alone;
    fillArmy( alone, { { A, 5 } } );
    EXPECT_EQ( alone.GetTroop( 0 )->GetAttackString(), "5" );

    // A captain of a town without quarters does not lead.
    hero.type = HeroBase::CAPTAIN;
    // An invalid captain makes GetCommander return null, so the hero's attack of 2 drops out and
    // the same Archers show 5 again.
    hero.valid = false;
    EXPECT_EQ( hero.army.GetCommander(), nullptr );
    EXPECT_EQ( archers.GetAttackString(), "5" );
}

TEST( Army, TroopsTakeTheArmysMoraleUnlessMoraleDoesNotTouchThem )
{
    kit::HeroStub hero;
    hero.morale = 2;
    hero.luck = -1;
    hero.color = Color::RED;
    // By mix alone, Skeletons beside Peasants would cost 1 morale. The Peasants still report 2,
    // since with a commander the hero's figure is taken as it stands. The Skeletons stay at 0.
    fillArmy( hero.army, { { Monster::SKELETON, 5 }, { P, 5 } } );
    EXPECT_EQ( hero.army.GetTroop( 0 )->GetMorale(), 0 );
    EXPECT_EQ( hero.army.GetTroop( 1 )->GetMorale(), 2 );
    EXPECT_EQ( hero.army.GetTroop( 1 )->GetLuck(), -1 );
    EXPECT_EQ( hero.army.GetTroop( 1 )->GetColor(), Color::RED );
}

TEST( Army, MoraleFromTheMixOfCreatures )
{
    struct Case
    {
        Slots slots;
        bool martyrsArm;
        int morale;
        std::string explanation;
    };
    // Two different creatures of one alignment earn +1, but two stacks of the same creature do
    // not, nor do two kinds of undead. Two alignments cancel out at 0 and four cost 2. Undead
    // among the living cost 1 more, so the row with Skeletons and three other alignments reaches
    // -2 - 1 = -3.
    const Case cases[] = {
        { { { P, 5 }, { A, 5 } }, false, 1, "All Knight troops +1\n" },
        { { { P, 5 } }, false, 0, "" },
        { { { P, 5 }, { P, 3 } }, false, 0, "" },
        { { { Monster::ROGUE, 5 }, { Monster::NOMAD, 5 } }, false, 1, "All Multiple troops +1\n" },
        { { { P, 5 }, { Monster::GOBLIN, 5 } }, false, 0, "" },
        { { { P, 5 }, { Monster::GOBLIN, 5 }, { Monster::SPRITE, 5 }, { Monster::CENTAUR, 5 } }, false, -2, "Troops of 4 alignments -2\n" },
        { { { P, 5 }, { Monster::GOBLIN, 5 }, { Monster::SPRITE, 5 }, { Monster::SKELETON, 5 } },
          false,
          -3,
          "Troops of 4 alignments -2\nSome undead in group -1\n" },
        { { { Monster::SKELETON, 5 }, { Monster::ZOMBIE, 5 } }, false, 0, "" },
        { { { Monster::SKELETON, 5 }, { P, 5 } }, false, -1, "Some undead in group -1\n" },
        { { { P, 5 } }, true, -1, "Some undead in group -1\n" },
        { {}, true, 0, "" },
    };
    for ( const Case & c : cases ) {
        kit::HeroStub hero;
        if ( c.martyrsArm ) {
            // The artifact makes an army of the living count as having undead in it: Peasants
            // alone go from 0 to -1. An empty army is not penalized.
            hero.artifacts[87] = 1;
        }
        fillArmy( hero.army, c.slots );
        std::string explanation;
        EXPECT_EQ( hero.army.GetMoraleModificator( &explanation ), c.morale ) << c.explanation;
        EXPECT_EQ( explanation, c.explanation );
        // The explanation is optional. Passing null must give the same number as the call that
        // collects the text.
        EXPECT_EQ( hero.army.GetMoraleModificator( nullptr ), c.morale );
    }

    // Without a commander the army's morale is the mix's; luck is 0.
    Army army;
    fillArmy( army, { { P, 5 }, { A, 5 } } );
    EXPECT_EQ( army.GetMorale(), 1 );
    EXPECT_EQ( army.GetLuck(), 0 );
    EXPECT_EQ( army.GetLuckModificator( nullptr ), 0 );
}

TEST( Army, StrengthWithCommanderSkillsMoraleLuckAndSpells )
{
    Army empty;
    EXPECT_EQ( empty.GetStrength(), 0.0 );

    kit::HeroStub hero;
    hero.spellcastStrength = 12.5;
    // The strength of the hero's spells is added to that of the troops, so an empty army with a
    // casting hero is still worth 12.5. The stub records the troop strength it was asked with,
    // here 0.
    EXPECT_EQ( hero.army.GetStrength(), 12.5 );
    EXPECT_EQ( hero.spellcastAskedWith, 0.0 );

    hero.spellcastStrength = 0;
    hero.attack = 2;
    hero.defense = 1;
    hero.morale = -3;
    hero.luck = 2;
    // A skill value of 50 becomes the factor sqrt( 1 + 50 / 100 ) for the Archers; the Skeletons
    // do not get it.
    hero.skillValues[2] = 50;
    fillArmy( hero.army, { { A, 10 }, { Monster::SKELETON, 10 } } );
    // Morale -3 scales the Archers by 1 - 3 / 12 = 0.75 and luck 2 scales by 1 + 2 / 24, about
    // 1.083. The Skeletons take the luck factor but not the morale one.
    const double archers = Troop( Monster( A ), 10 ).GetStrengthWithBonus( 2, 1 ) * std::sqrt( 1.5 ) * ( 1 - 3 / 12.0 ) * ( 1 + 2 / 24.0 );
    const double skeletons = Troop( Monster( Monster::SKELETON ), 10 ).GetStrengthWithBonus( 2, 1 ) * ( 1 + 2 / 24.0 );
    EXPECT_NEAR( hero.army.GetStrength(), archers + skeletons, 1e-9 );
    // The spell estimate must be given the finished troop sum, after skills, morale and luck, and
    // before spells are added.
    EXPECT_NEAR( hero.spellcastAskedWith, archers + skeletons, 1e-9 );

    Army weaker;
    fillArmy( weaker, { { A, 1 } } );
    EXPECT_TRUE( hero.army.isStrongerThan( weaker, 2.0 ) );
    EXPECT_FALSE( weaker.isStrongerThan( hero.army, 1.0 ) );
    // A single Archer beats an empty army even at a required ratio of 100, since a hundred times
    // nothing is still nothing.
    EXPECT_TRUE( weaker.isStrongerThan( empty, 100.0 ) );
}

TEST( Army, ControlColourAndLogLine )
{
    Army army;
    // An army without a commander counts as the computer's and keeps the colour set on it. With a
    // commander, control and colour come from the hero.
    EXPECT_EQ( army.GetControl(), CONTROL_AI );
    army.SetColor( Color::BLUE );
    EXPECT_EQ( army.GetColor(), Color::BLUE );

    kit::HeroStub hero;
    hero.color = Color::RED;
    hero.control = CONTROL_HUMAN;
    hero.name = "Ilsa";
    fillArmy( hero.army, { { P, 3 }, { A, 1 } } );
    EXPECT_EQ( hero.army.GetControl(), CONTROL_HUMAN );
    EXPECT_EQ( hero.army.GetColor(), Color::RED );
    // The name follows the count, "3 Peasants" but "1 Archer", and the separator is also written
    // after the last troop.
    EXPECT_EQ( hero.army.String(), "color(Red), commander(Ilsa), : 3 Peasants, 1 Archer, " );
    EXPECT_TRUE( hero.army.SaveLastTroop() == false );
    // SaveLastTroop reports whether just one stack is left, so it turns true once the Archers are
    // gone and the Peasants stand alone.
    hero.army.GetTroop( 1 )->Reset();
    EXPECT_TRUE( hero.army.SaveLastTroop() );
    EXPECT_EQ( hero.army.getTotalCount(), 3u );
}

TEST( Army, StartingTroopsOfAHero )
{
    kit::HeroStub hero;
    hero.race = Race::BARBARIAN;
    std::set<uint32_t> goblins;
    std::set<uint32_t> orcs;
    int withoutOrcs = 0;
    // The many rolls make the exact sets below dependable: with eleven Goblin counts, missing one
    // in 2000 tries is practically impossible if they are equally likely. One in ten without Orcs
    // means about 200 heroes with a spread near 13, so the limits of 100 and 330 lie far outside
    // chance.
    for ( int i = 0; i < 2000; ++i ) {
        hero.army.Reset( true );
        goblins.insert( hero.army.GetCountMonsters( Monster( Monster::GOBLIN ) ) );
        const uint32_t orcCount = hero.army.GetCountMonsters( Monster( Monster::ORC ) );
        if ( orcCount == 0 ) {
            ++withoutOrcs;
        }
        else {
            orcs.insert( orcCount );
        }
    }
    EXPECT_EQ( goblins, ( std::set<uint32_t>{ 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25 } ) );
    EXPECT_EQ( orcs, ( std::set<uint32_t>{ 3, 4, 5 } ) );
    // One hero in ten comes without Orcs.
    EXPECT_GT( withoutOrcs, 100 );
    EXPECT_LT( withoutOrcs, 330 );

    // Without the full set of troops the army is not left empty: it gets one Goblin in the first
    // slot.
    hero.army.Reset( false );
    EXPECT_EQ( armySlots( hero.army ), ( Slots{ { Monster::GOBLIN, 1 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } ) );

    // A captain's army is only emptied.
    hero.type = HeroBase::CAPTAIN;
    hero.army.Reset( true );
    EXPECT_FALSE( hero.army.isValid() );
}

TEST( Army, TheSirensToll )
{
    Army army;
    // The losses fit 30 percent rounded down, but at least one creature: 2 Archers give 0.6,
    // raised to 1, and 6 give 1.8, cut to 1. A lone Peasant is spared. The returned figure is the
    // hit points lost, not the creatures.
    fillArmy( army, { { P, 1 }, { A, 2 }, { A, 6 }, { P, 10 }, { P, 100 } } );
    // Archers lose 1 and 1 (10 hit points each), Peasants 3 and 30 (1 each).
    EXPECT_EQ( army.ActionToSirens(), 10u + 10u + 3u + 30u );
    EXPECT_EQ( armySlots( army ), ( Slots{ { P, 1 }, { A, 1 }, { A, 5 }, { P, 7 }, { P, 70 } } ) );
}

TEST( Army, StrongestMonsterMeleeDominanceAndInvalidSlots )
{
    Army army;
    // An empty army still answers, with the UNKNOWN monster, and does not count as dominated by
    // melee troops.
    EXPECT_EQ( army.GetStrongestMonster().GetID(), Monster::UNKNOWN );
    EXPECT_FALSE( army.isMeleeDominantArmy() );

    fillArmy( army, { { P, 100 }, { Monster::BLACK_DRAGON, 1 }, { A, 1 } } );
    EXPECT_EQ( army.GetStrongestMonster().GetID(), Monster::BLACK_DRAGON );
    EXPECT_FALSE( army.isMeleeDominantArmy() );
    fillArmy( army, { { P, 1000 }, { A, 1 } } );
    EXPECT_TRUE( army.isMeleeDominantArmy() );

    // Slot 3 was not filled, so it now has a monster but a count of 0. Such a slot is invalid, and
    // resetInvalidMonsters must clear its id as well. armySlots would hide the difference, hence
    // the direct look at GetID.
    army.GetTroop( 3 )->SetMonster( Monster( Monster::TITAN ) );
    army.resetInvalidMonsters();
    EXPECT_EQ( army.GetTroop( 3 )->GetID(), Monster::UNKNOWN );
}

TEST( Army, SizeWords )
{
    struct Case
    {
        uint32_t count;
        const char * word;
        uint32_t size;
    };
    // The rows probe both sides of several steps, such as 4 and 5 or 19 and 20. The size is the
    // lower end of the bracket the count falls in, so 999 gives 500; the lowest bracket gives 1
    // even for a count of 0.
    const Case cases[] = { { 0, "Few", 1 },        { 4, "Few", 1 },       { 5, "Several", 5 },    { 9, "Several", 5 },
                           { 10, "Pack", 10 },     { 19, "Pack", 10 },    { 20, "Lots", 20 },     { 50, "Horde", 50 },
                           { 100, "Throng", 100 }, { 250, "Swarm", 250 }, { 999, "Zounds", 500 }, { 1000, "Legion", 1000 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( Army::SizeString( c.count ), c.word ) << c.count;
        EXPECT_EQ( ArmyGetSize( c.count ), c.size ) << c.count;
    }
    EXPECT_EQ( Army::TroopSizeString( Troop( Monster( Monster::BLACK_DRAGON ), 12 ) ), "A pack of\nblack dragons" );
}

TEST( Army, RecordBytesAndReadingBack )
{
    kit::HeroStub hero;
    fillArmy( hero.army, { { Monster::BLACK_DRAGON, 3 }, { 0, 0 }, { P, 10 } } );
    hero.army.SetSpreadFormat( false );
    // The record must carry the colour set on the army itself. It is what the loaded army reports,
    // having no commander to ask.
    hero.army.SetColor( Color::GREEN );
    const std::vector<uint8_t> bytes = writtenArmy( hero.army );
    // Five slots are written even though two were left unfilled, and the gap keeps its place as {
    // 0, 0 }. The last two values are the spread flag, here 0 for grouped, and the colour.
    EXPECT_EQ( bytes, kit::armyRecord( 5, { { 38, 3 }, { 0, 0 }, { 1, 10 }, { 0, 0 }, { 0, 0 } }, 0, Color::GREEN ) );

    Army loaded;
    StreamBuf stream( bytes );
    stream.setbigendian( true );
    stream >> loaded;
    ASSERT_FALSE( stream.fail() );
    EXPECT_EQ( armySlots( loaded ), armySlots( hero.army ) );
    EXPECT_FALSE( loaded.isSpreadFormat() );
    EXPECT_EQ( loaded.GetColor(), Color::GREEN );
    // The commander is not part of the record, so a loaded army has none until one is set.
    EXPECT_EQ( loaded.GetCommander(), nullptr );
    // Each troop points back to its army. Reading must leave those pointers on the loaded army, or
    // troops would ask the wrong one for morale and commander.
    for ( size_t i = 0; i < loaded.Size(); ++i ) {
        EXPECT_EQ( static_cast<const ArmyTroop *>( loaded.GetTroop( i ) )->GetArmy(), &loaded );
    }
}

TEST( Army, SlotsSavedWithoutCreaturesReadAsEmpty )
{
    // A damaged record may name a monster, a placeholder or no known id in a slot of 0.
    const std::vector<uint8_t> bytes =
        kit::armyRecord( 5, { { Monster::OGRE, 0 }, { P, 4 }, { 33024, 0 }, { Monster::RANDOM_MONSTER, 0 }, { A, 2 } }, 1, 0 );
    Army army;
    StreamBuf stream( bytes );
    stream.setbigendian( true );
    stream >> army;
    ASSERT_FALSE( stream.fail() );
    // These slots are read directly because armySlots would show { 0, 0 } even if the stray id had
    // been kept.
    for ( const size_t empty : { 0, 2, 3 } ) {
        EXPECT_EQ( army.GetTroop( empty )->GetID(), Monster::UNKNOWN ) << empty;
        EXPECT_EQ( army.GetTroop( empty )->GetCount(), 0U ) << empty;
    }
    EXPECT_EQ( armySlots( army ), ( Slots{ { 0, 0 }, { P, 4 }, { 0, 0 }, { 0, 0 }, { A, 2 } } ) );
    // Writing the army again gives zeros in the emptied slots, so the stray ids do not travel into
    // the next save.
    EXPECT_EQ( writtenArmy( army ), kit::armyRecord( 5, { { 0, 0 }, { P, 4 }, { 0, 0 }, { 0, 0 }, { A, 2 } }, 1, 0 ) );
}

TEST( Army, DamagedRecordsAreRefusedWhole )
{
    // The counts differ so that a partly applied record shows: a four-slot record of single
    // Peasants would turn the second slot from 2 into 1.
    const Slots five{ { P, 1 }, { P, 2 }, { P, 3 }, { P, 4 }, { P, 5 } };
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char * what;
    };
    const Case cases[] = {
        { kit::armyRecord( 4, { { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }, 1, 0 ), "four slots" },
        { kit::armyRecord( 6, { { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }, 1, 0 ), "six slots" },
        { kit::armyRecord( 0xFFFFFFFF, {}, 1, 0 ), "a huge slot count" },
        { kit::armyRecord( 5, { { 1, 1 }, { 1, 0x80000000 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }, 1, 0 ), "a negative count" },
        { { 0, 0, 0, 5, 0, 0, 0, 1 }, "cut short" },
    };
    for ( const Case & c : cases ) {
        Army army;
        fillArmy( army, five );
        StreamBuf stream( c.bytes );
        stream.setbigendian( true );
        stream >> army;
        // A refused record must do two things: mark the stream as failed, so that the caller can
        // tell, and leave the army's earlier troops untouched.
        EXPECT_TRUE( stream.fail() ) << c.what;
        EXPECT_EQ( armySlots( army ), five ) << c.what;
    }
}

TEST( ArmyFromTile, FixedGuardsOfObjects )
{
    struct Case
    {
        MP2::MapObjectType object;
        uint8_t variant;
        Slots slots;
    };
    constexpr int E = Monster::EARTH_ELEMENTAL;
    constexpr int VL = Monster::VAMPIRE_LORD;
    constexpr int RM = Monster::ROYAL_MUMMY;
    const Case cases[] = {
        { MP2::OBJ_DAEMON_CAVE, 0, { { E, 2 }, { E, 2 }, { E, 2 }, { E, 2 }, { 0, 0 } } },
        { MP2::OBJ_GRAVEYARD, 0, { { 50, 20 }, { 50, 20 }, { 50, 20 }, { 50, 20 }, { 50, 20 } } },
        { MP2::OBJ_DRAGON_CITY, 0, { { 36, 1 }, { 36, 1 }, { 36, 1 }, { 37, 1 }, { 38, 1 } } },
        // A shipwreck of variant 1 with low nibble 2: its whole byte, 18 Ghosts, in the middle.
        { MP2::OBJ_SHIPWRECK, 1, { { 0, 0 }, { 0, 0 }, { Monster::GHOST, 18 }, { 0, 0 }, { 0, 0 } } },
        { MP2::OBJ_ARTIFACT, 6, { { 58, 10 }, { 58, 10 }, { 58, 10 }, { 58, 10 }, { 58, 10 } } },
        { MP2::OBJ_ARTIFACT, 7, { { 0, 0 }, { 0, 0 }, { Monster::GENIE, 1 }, { 0, 0 }, { 0, 0 } } },
        { MP2::OBJ_ARTIFACT, 9, { { 0, 0 }, { 0, 0 }, { Monster::CYCLOPS, 1 }, { 0, 0 }, { 0, 0 } } },
        { MP2::OBJ_ARTIFACT, 13, { { 0, 0 }, { 0, 0 }, { Monster::BONE_DRAGON, 1 }, { 0, 0 }, { 0, 0 } } },
        { MP2::OBJ_ARTIFACT, 5, { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } },
        { MP2::OBJ_PYRAMID, 0, { { VL, 10 }, { RM, 10 }, { RM, 10 }, { RM, 10 }, { VL, 10 } } },
        { MP2::OBJ_CITY_OF_THE_DEAD, 0, { { 49, 20 }, { VL, 5 }, { 56, 5 }, { VL, 5 }, { 49, 20 } } },
        { MP2::OBJ_TROLL_BRIDGE, 0, { { 18, 4 }, { 19, 4 }, { 18, 4 }, { 19, 4 }, { 18, 4 } } },
        { MP2::OBJ_DERELICT_SHIP, 0, { { 48, 40 }, { 48, 40 }, { 48, 40 }, { 48, 40 }, { 48, 40 } } },
    };
    for ( const Case & c : cases ) {
        Maps::Tiles tile;
        tile.SetObject( c.object );
        // Variant and extension are the two halves of one byte, with the variant on top: 1 * 16 +
        // 2 makes the 18 Ghosts of the shipwreck. Objects with fixed guards ignore the low half,
        // which is 2 in each row.
        tile.QuantitySetVariant( c.variant );
        tile.QuantitySetExt( 2 );
        const Army army( tile );
        EXPECT_EQ( armySlots( army ), c.slots ) << static_cast<int>( c.object ) << " " << static_cast<int>( c.variant );
        EXPECT_EQ( army.GetColor(), Color::NONE );
    }
}

TEST( ArmyFromTile, TheDragonCityOfTheDragonCampaignIsGuardedTwice )
{
    // Built before the game type changes, so that it remembers the value from before the test.
    const GameTypeGuard guard;
    Settings::Get().SetGameType( Settings::TYPE_CAMPAIGN );
    Campaign::CampaignSaveData::Get().setCurrentScenarioInfoId( { 1, 6 } );

    Maps::Tiles tile;
    tile.SetObject( MP2::OBJ_DRAGON_CITY );
    EXPECT_EQ( armySlots( Army( tile ) ), ( Slots{ { 36, 2 }, { 36, 2 }, { 36, 2 }, { 37, 2 }, { 38, 2 } } ) );

    // The scenario before it in the same campaign has the ordinary guard, so a campaign game alone
    // is not enough to double the dragons.
    Campaign::CampaignSaveData::Get().setCurrentScenarioInfoId( { 1, 5 } );
    EXPECT_EQ( armySlots( Army( tile ) )[0], std::make_pair( 36, 1u ) );
}

TEST( ArmyFromTile, WanderingStacksAreArrangedAndTheirMiddleUpgraded )
{
    struct Case
    {
        int monster;
        uint32_t count;
        Slots slots;
    };
    // The count decides the number of stacks: 15 stay together in the middle, 30 make three stacks
    // and 50 make five. The upgrade replaces creatures and adds none, so 30 remain 10 + 10 + 10. A
    // count of 0 gives an empty army.
    const Case cases[] = { { A, 15, { { 0, 0 }, { 0, 0 }, { A, 15 }, { 0, 0 }, { 0, 0 } } },
                           { A, 30, { { 0, 0 }, { A, 10 }, { Monster::RANGER, 10 }, { A, 10 }, { 0, 0 } } },
                           { A, 50, { { A, 10 }, { A, 10 }, { Monster::RANGER, 10 }, { A, 10 }, { A, 10 } } },
                           { A, 0, { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } } };
    for ( const Case & c : cases ) {
        Maps::Tiles tile = kit::monsterTile( 0, c.monster );
        tile.MonsterSetCount( c.count );
        EXPECT_EQ( armySlots( Army( tile ) ), c.slots ) << c.count;
    }
}

TEST( ArmyFromTile, CapturedObjectsKeepTheirOwnersGuards )
{
    struct Case
    {
        int32_t split;
        uint32_t count;
        Slots slots;
    };
    constexpr int G = Monster::GHOST;
    // The count is divided by the split and the remainder goes to the middle: 11 in 3 gives 3 each
    // with 2 left over, so 3, 5, 3 with gaps between. With fewer creatures than stacks, as with 4
    // in 5, they stay together in the first slot.
    const Case cases[] = { { 3, 11, { { G, 3 }, { 0, 0 }, { G, 5 }, { 0, 0 }, { G, 3 } } },
                           { 5, 4, { { G, 4 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } },
                           { 5, 12, { { G, 2 }, { G, 2 }, { G, 4 }, { G, 2 }, { G, 2 } } },
                           { 3, 2, { { G, 2 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } },
                           { 1, 40, { { G, 40 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } } };
    for ( const Case & c : cases ) {
        constexpr int32_t index = 4242;
        // This is a reference into the global world, so the record has to be filled before the
        // army is built from a tile with the same index.
        CapturedObject & record = world.GetCapturedObject( index );
        record.objCol.objectType = MP2::OBJ_MINES;
        record.objCol.color = Color::YELLOW;
        record.guardians = Troop( Monster( G ), c.count );
        record.split = c.split;

        const Maps::Tiles tile = kit::objectTile( index, MP2::OBJ_MINES );
        const Army army( tile );
        EXPECT_EQ( armySlots( army ), c.slots ) << c.split << " " << c.count;
        EXPECT_EQ( army.GetColor(), Color::YELLOW );
        // Clears the shared record, so that neither the next row nor a later test finds these
        // guardians.
        record = CapturedObject();
    }
}

namespace {
    // A hero whose army is the given number of Peasants, meeting Peasants on a monster tile.
    struct Meeting
    {
        // The join condition defaults to money, the case most likely to need a hero's skill, and
        // the tile holds ten Peasants.
        explicit Meeting( const uint32_t heroPeasants, const uint8_t joinCondition = Maps::Tiles::JOIN_CONDITION_MONEY )
            : tile( kit::monsterTile( 0, Monster::PEASANT ) )
        {
            hero.army.GetTroop( 0 )->Set( Monster( Monster::PEASANT ), heroPeasants );
            tile.MonsterSetCount( 10 );
            tile.MonsterSetJoinCondition( joinCondition );
        }

        // The stack to be judged is passed in separately, so a test can pit the hero against
        // creatures other than the tile's while keeping its join condition.
        JoinSolution solve( const Troop & troop ) const { return Army::GetJoinSolution( hero, tile, troop ); }

        kit::HeroStub hero;
        Maps::Tiles tile;
    };
} // namespace

TEST( ArmyJoining, RatiosCompareStrictly )
{
    const Troop stack( Monster( Monster::PEASANT ), 10 );
    struct Case
    {
        uint32_t heroPeasants;
        uint8_t joinCondition;
        int control;
        int reason;
    };
    // A free join needs a strength ratio above 2, so 20 Peasants against 10 fail and 21 succeed.
    // Fleeing needs more than 5: 50 are not enough, 60 are. Stacks flee from a human but not from
    // the computer, and not under the skip condition.
    const Case cases[] = {
        { 20, Maps::Tiles::JOIN_CONDITION_FREE, CONTROL_HUMAN, JoinSolution::NONE },
        { 21, Maps::Tiles::JOIN_CONDITION_FREE, CONTROL_HUMAN, JoinSolution::FREE },
        { 21, Maps::Tiles::JOIN_CONDITION_FREE, CONTROL_AI, JoinSolution::FREE },
        { 50, Maps::Tiles::JOIN_CONDITION_MONEY, CONTROL_HUMAN, JoinSolution::NONE },
        { 60, Maps::Tiles::JOIN_CONDITION_MONEY, CONTROL_HUMAN, JoinSolution::FLEE },
        { 60, Maps::Tiles::JOIN_CONDITION_MONEY, CONTROL_AI, JoinSolution::NONE },
        { 60, Maps::Tiles::JOIN_CONDITION_SKIP, CONTROL_HUMAN, JoinSolution::NONE },
    };
    for ( const Case & c : cases ) {
        Meeting meeting( c.heroPeasants, c.joinCondition );
        meeting.hero.control = c.control;
        const JoinSolution solution = meeting.solve( stack );
        EXPECT_EQ( solution.reason, c.reason ) << c.heroPeasants << " " << c.control;
        if ( solution.reason == JoinSolution::FREE ) {
            EXPECT_EQ( solution.joiningCount, 10u );
        }
        EXPECT_EQ( solution.joiningMessage, nullptr );
        EXPECT_EQ( solution.fleeingMessage, nullptr );
    }

    // The thresholds above are met exactly by these armies.
    EXPECT_EQ( Meeting( 20 ).hero.army.GetStrength() / stack.GetStrength(), 2.0 );
    EXPECT_EQ( Meeting( 50 ).hero.army.GetStrength() / stack.GetStrength(), 5.0 );
}

TEST( ArmyJoining, DiplomacyOffersWhatItsShareOfHitPointsHolds )
{
    const Troop stack( Monster( Monster::PALADIN ), 10 );
    // The army is made huge so that the strength ratio is met and the outcome depends on the skill
    // alone.
    Meeting meeting( 10000 );
    meeting.hero.skillLevels[5] = 1;
    meeting.hero.skillValues[5] = 25;
    JoinSolution solution = meeting.solve( stack );
    EXPECT_EQ( solution.reason, JoinSolution::FOR_GOLD );
    // A quarter of 500 hit points is 125: three Paladins.
    EXPECT_EQ( solution.joiningCount, 3u );

    // Too small a share for one creature falls through to the flee test.
    meeting.hero.skillValues[5] = 1;
    // One percent of a single Paladin's 50 hit points is half a point, which comes to 0 in whole
    // numbers, so there is nobody to offer.
    EXPECT_EQ( meeting.solve( Troop( Monster( Monster::PALADIN ), 1 ) ).reason, JoinSolution::FLEE );

    // The hit point product of a huge stack does not wrap.
    meeting.hero.skillValues[5] = 100;
    // The hero gets ten times the stack's number so that strength does not decide. For the stack,
    // 200000000 times 100 percent is already 20000000000, beyond 32 bits before hit points are
    // counted.
    meeting.hero.army.GetTroop( 0 )->Set( Monster( Monster::BLACK_DRAGON ), 2000000000 );
    solution = meeting.solve( Troop( Monster( Monster::BLACK_DRAGON ), 200000000 ) );
    EXPECT_EQ( solution.reason, JoinSolution::FOR_GOLD );
    EXPECT_EQ( solution.joiningCount, 200000000u );
}

TEST( ArmyJoining, TheMaskAndStacksWorthNothingAlwaysFight )
{
    Meeting meeting( 1000, Maps::Tiles::JOIN_CONDITION_FREE );
    // At 1000 Peasants against 10 the stack would join for free, so the artifact alone accounts
    // for the refusal.
    meeting.hero.artifacts[70] = 1;
    EXPECT_EQ( meeting.solve( Troop( Monster( Monster::PEASANT ), 10 ) ).reason, JoinSolution::NONE );

    // The mask has to come off first, or the checks below would pass because of it and say nothing
    // about worthless stacks.
    meeting.hero.artifacts.clear();
    EXPECT_EQ( meeting.solve( Troop() ).reason, JoinSolution::NONE );
    // A stray id reads the empty row: a stack of no strength is never divided by.
    EXPECT_EQ( meeting.solve( Troop( Monster( -5 ), 10 ) ).reason, JoinSolution::NONE );
    // Nor is a hero without creatures ever feared.
    Meeting unarmed( 0 );
    EXPECT_EQ( unarmed.solve( Troop( Monster( Monster::PEASANT ), 10 ) ).reason, JoinSolution::NONE );
}

TEST( ArmyJoining, CampaignAlliancesAndBanesFollowTheUpgradeChain )
{
    const GameTypeGuard guard;
    Settings::Get().SetGameType( Settings::TYPE_CAMPAIGN );
    Campaign::CampaignSaveData & campaign = Campaign::CampaignSaveData::Get();
    // The campaign data is shared by the whole program, so maps and awards from elsewhere are
    // dropped before this test adds its own.
    campaign.reset();
    // "Dragon Master" grants the dragon alliance, "Slay the Dwarves" the curse on dwarves.
    campaign.setCurrentScenarioInfoId( { 1, 6 } );
    // Marks the map that is current at this moment, so each scenario must be selected before it is
    // added as finished.
    campaign.addCurrentMapToFinished();
    campaign.setCurrentScenarioInfoId( { 1, 3 } );
    campaign.addCurrentMapToFinished();
    campaign.addCampaignAward( 4 );
    campaign.addCampaignAward( 3 );

    // One Peasant is far too weak to be joined or feared, so an answer other than NONE must come
    // from the awards.
    Meeting meeting( 1 );
    meeting.hero.artifacts[70] = 1;
    // The Green Dragon's alliance reaches the Black Dragon two upgrades on, mask or not.
    JoinSolution solution = meeting.solve( Troop( Monster( Monster::BLACK_DRAGON ), 4 ) );
    EXPECT_EQ( solution.reason, JoinSolution::ALLIANCE );
    EXPECT_EQ( solution.joiningCount, 4u );
    EXPECT_NE( solution.joiningMessage, nullptr );
    // An alliance carries both texts, as the player may accept the stack or turn it away; a bane
    // carries only the fleeing one.
    EXPECT_NE( solution.fleeingMessage, nullptr );

    solution = meeting.solve( Troop( Monster( Monster::BATTLE_DWARF ), 7 ) );
    EXPECT_EQ( solution.reason, JoinSolution::BANE );
    EXPECT_EQ( solution.joiningCount, 7u );
    EXPECT_EQ( solution.joiningMessage, nullptr );
    EXPECT_NE( solution.fleeingMessage, nullptr );

    // Not the award's creature nor an upgrade of it; and never for the computer.
    EXPECT_EQ( meeting.solve( Troop( Monster( Monster::OGRE ), 7 ) ).reason, JoinSolution::NONE );
    // Only the control changes here; awards, artifact and stack are the same as in the alliance
    // above.
    meeting.hero.control = CONTROL_AI;
    EXPECT_EQ( meeting.solve( Troop( Monster( Monster::BLACK_DRAGON ), 4 ) ).reason, JoinSolution::NONE );

    // Outside a campaign game the awards do not count.
    meeting.hero.control = CONTROL_HUMAN;
    // The awards are still stored at this point, so it is the game type that switches them off.
    Settings::Get().SetGameType( Settings::TYPE_STANDARD );
    EXPECT_EQ( meeting.solve( Troop( Monster( Monster::BLACK_DRAGON ), 4 ) ).reason, JoinSolution::NONE );
}
