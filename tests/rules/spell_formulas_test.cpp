/*
 * Checks the numbers behind spells (damage, summoned and guarding creatures, hit points) and the
 * description texts that quote them. The cases build a stub hero with chosen artifact counts and
 * pass it, or a null pointer, to the free functions. Where a formula takes the power as an
 * argument, the hero's own power stays 0; the description tests set it on the hero instead. The
 * Town Gate test also registers towns in the global world, which its fixture clears afterwards.
 */
#include "spell_formulas.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle.h"
#include "color.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "race.h"
#include "spell.h"
#include "world.h"

namespace {
    // Artifact ids, used as the keys of the count maps below.
    constexpr int evercoldIcicle = 48;
    constexpr int everhotLavaRock = 49;
    constexpr int lightningRod = 50;
    constexpr int ankh = 52;
    constexpr int bookOfElements = 53;

    // A hero with the given artifact counts and spell power.
    struct HeroWith : kit::HeroStub
    {
        // Only the third primary value, the spell power, is set. It can stay 0 where a test hands
        // the power to the formula directly.
        explicit HeroWith( const std::map<int, uint32_t> & artifacts_, const int power_ = 0 )
        {
            artifacts = artifacts_;
            setPrimary( 0, 0, power_, 0 );
        }

        // Counts written in braces come here: without it GCC also weighs the copy constructor and finds the call
        // ambiguous.
        explicit HeroWith( const std::initializer_list<std::map<int, uint32_t>::value_type> artifacts_ )
            : HeroWith( std::map<int, uint32_t>( artifacts_ ) )
        {}
    };

    // Towns of the green kingdom, listed in the order given, removed again after the test.
    class TownGateFixture : public ::testing::Test
    {
    protected:
        // The kingdoms hold pointers into towns and outlive the test. This body runs before the
        // member is destroyed, so the pointers are gone before the towns are.
        ~TownGateFixture() override { world.GetKingdoms().clear(); }

        void addTowns( const std::vector<std::pair<std::string, norvane::Point>> & places )
        {
            for ( const auto & [name, point] : places ) {
                towns.emplace_back( Race::KNIGHT, Color::GREEN, name, point, BUILD_CASTLE );
            }
            // Walks over every town held so far, so a second call in one test would hand the
            // earlier towns to the kingdom again.
            for ( Castle & town : towns ) {
                world.GetKingdom( Color::GREEN ).AddCastle( &town );
            }
        }

        // A deque leaves its elements in place when it grows at the end, so addresses given to the
        // kingdom stay valid; a vector could move them.
        std::deque<Castle> towns;
    };
} // namespace

TEST( SpellFormulas, DamageWithAndWithoutTheElementArtifacts )
{
    struct Case
    {
        int spell;
        uint32_t power;
        std::map<int, uint32_t> artifacts;
        uint32_t expected;
    };
    // The matching artifact adds half of the damage, and fractions are dropped: Fireball goes from
    // 50 to 75, and Lightning Bolt from 75 to 112, not 112.5.
    const Case cases[] = {
        { Spell::FIREBALL, 5, {}, 50 },
        { Spell::FIREBALL, 5, { { everhotLavaRock, 1 } }, 75 },
        // Further copies add nothing.
        { Spell::FIREBALL, 5, { { everhotLavaRock, 2 } }, 75 },
        { Spell::FIREBLAST, 1, { { everhotLavaRock, 1 } }, 15 },
        // The artifact of another element does nothing.
        { Spell::FIREBALL, 5, { { lightningRod, 1 }, { evercoldIcicle, 1 } }, 50 },
        { Spell::CHAIN_LIGHTNING, 3, { { lightningRod, 1 } }, 180 },
        { Spell::LIGHTNING_BOLT, 3, { { lightningRod, 1 } }, 112 },
        { Spell::COLD_RAY, 2, { { evercoldIcicle, 1 } }, 60 },
        { Spell::COLD_RING, 2, { { evercoldIcicle, 1 } }, 30 },
        { Spell::MAGIC_ARROW, 4, { { everhotLavaRock, 1 }, { lightningRod, 1 }, { evercoldIcicle, 1 } }, 40 },
        { Spell::HASTE, 9, { { everhotLavaRock, 1 } }, 0 },
        { Spell::FIREBALL, 0, { { everhotLavaRock, 1 } }, 0 },
        // Held at the 32-bit limit rather than wrapping round.
        { Spell::FIREBALL, 0xFFFFFFFFu, { { everhotLavaRock, 1 } }, 0xFFFFFFFFu },
    };
    for ( const Case & c : cases ) {
        const HeroWith hero( c.artifacts );
        EXPECT_EQ( norvane::getSpellDamage( Spell( c.spell ), c.power, &hero ), c.expected )
            << "spell " << c.spell << ", power " << c.power;
    }
    // A null hero counts as having no artifacts, so this is the plain 50 of the first case.
    EXPECT_EQ( norvane::getSpellDamage( Spell( Spell::FIREBALL ), 5, nullptr ), 50u );
}

TEST( SpellFormulas, CountsAndHitPointsWithAndWithoutTheirArtifacts )
{
    const kit::HeroStub none;
    const HeroWith twoBooks( { { bookOfElements, 2 } } );
    const HeroWith oneAnkh( { { ankh, 1 } } );
    const HeroWith everything( { { bookOfElements, 3 }, { ankh, 3 } } );

    EXPECT_EQ( norvane::getSummonMonsterCount( Spell( Spell::SUMMON_FIRE_ELEMENTAL ), 4, &none ), 12u );
    // The factor is twice the number of books: 12 * 2 * 2 = 48.
    EXPECT_EQ( norvane::getSummonMonsterCount( Spell( Spell::SUMMON_FIRE_ELEMENTAL ), 4, &twoBooks ), 48u );
    EXPECT_EQ( norvane::getSummonMonsterCount( Spell( Spell::SUMMON_EARTH_ELEMENTAL ), 1, nullptr ), 3u );

    EXPECT_EQ( norvane::getResurrectPoints( Spell( Spell::RESURRECT ), 2, &none ), 100u );
    EXPECT_EQ( norvane::getResurrectPoints( Spell( Spell::RESURRECT ), 2, &oneAnkh ), 200u );
    // Three ankhs give a factor of 2 * 3 = 6, and 50 * 6 = 300. Doubling once per copy would be a
    // factor of 8, which cannot reach 300 from a whole number.
    EXPECT_EQ( norvane::getResurrectPoints( Spell( Spell::ANIMATE_DEAD ), 1, &everything ), 300u );
    // Cure does not resurrect, so the result is 0 whatever the hero carries.
    EXPECT_EQ( norvane::getResurrectPoints( Spell( Spell::CURE ), 3, &oneAnkh ), 0u );

    // These never consult the hero's artifacts.
    EXPECT_EQ( norvane::getHPRestorePoints( Spell( Spell::CURE ), 3, &everything ), 15u );
    EXPECT_EQ( norvane::getGuardianMonsterCount( Spell( Spell::SET_AIR_GUARDIAN ), 3, &everything ), 12u );
    EXPECT_EQ( norvane::getGuardianMonsterCount( Spell( Spell::HAUNT ), 2, nullptr ), 8u );
    EXPECT_EQ( norvane::getHypnorizeMonsterHPPoints( Spell( Spell::HYPNOTIZE ), 4, &everything ), 100u );

    // With these counts the products go far past 32 bits, and the results have to stop at the
    // limit. For Resurrect True a power of 1000 is enough, because the ankh count alone is already
    // at the limit.
    const HeroWith endless( { { bookOfElements, 0xFFFFFFFFu }, { ankh, 0xFFFFFFFFu } } );
    EXPECT_EQ( norvane::getSummonMonsterCount( Spell( Spell::SUMMON_AIR_ELEMENTAL ), 0xFFFFFFFFu, &endless ), 0xFFFFFFFFu );
    EXPECT_EQ( norvane::getResurrectPoints( Spell( Spell::RESURRECT_TRUE ), 1000, &endless ), 0xFFFFFFFFu );
}

TEST( SpellFormulas, DescriptionsWithoutAHeroFillTheCount )
{
    EXPECT_EQ( norvane::getSpellDescription( Spell( Spell::MASS_HASTE ), nullptr ),
               "Increases the speed of all of your creatures by two." );
    EXPECT_EQ( norvane::getSpellDescription( Spell( Spell::STONESKIN ), nullptr ),
               "Magically increases the defense skill of the selected creatures." );
    // Without a hero the text quotes the amount for one point of power. The 25 here and the 5 of
    // Cure are the same rates that give 100 for power 4 and 15 for power 3 in the test above.
    EXPECT_EQ( norvane::getSpellDescription( Spell( Spell::HYPNOTIZE ), nullptr ),
               "Brings a single enemy unit under your control if its hits are less than 25 times the caster's spell power." );
    EXPECT_EQ( norvane::getSpellDescription( Spell( Spell::CURE ), nullptr ),
               "Removes all negative spells cast upon one of your units, and restores up to 5 HP per level of spell power." );
}

TEST( SpellFormulas, DescriptionsForAHeroNameWhatTheSpellWouldDo )
{
    struct Case
    {
        int spell;
        int power;
        std::map<int, uint32_t> artifacts;
        // Only the part that follows the description given without a hero.
        std::string ending;
    };
    // Mass Cure shows that healing ignores the ankh: 3 * 5 stays 15, while Resurrect doubles from
    // 100 to 200.
    const Case cases[] = {
        { Spell::RESURRECT, 2, {}, "\n \nThis spell restores 100 HP." },
        { Spell::RESURRECT, 2, { { ankh, 1 } }, "\n \nThis spell restores 200 HP." },
        { Spell::MASS_CURE, 3, { { ankh, 1 } }, "\n \nThis spell restores 15 HP." },
        { Spell::FIREBALL, 5, { { everhotLavaRock, 1 } }, "\n \nThis spell does 75 points of damage." },
        { Spell::SUMMON_FIRE_ELEMENTAL, 4, { { bookOfElements, 2 } }, "\n \nThis spell summons\n48 Fire Elementals." },
        { Spell::HAUNT, 1, {}, "\n \nThis spell summons 4 Ghosts to guard the mine." },
        { Spell::SET_WATER_GUARDIAN, 2, {}, "\n \nThis spell summons 8 Water Elementals to guard the mine." },
        { Spell::HYPNOTIZE, 3, {}, "\n \nThis spell controls up to\n75 HP." },
        // Nothing is added for a spell without numbers of its own.
        { Spell::SLOW, 3, { { ankh, 1 } }, "" },
        { Spell::VIEW_ALL, 3, {}, "" },
    };
    for ( const Case & c : cases ) {
        // The description function takes no power argument, so the power has to come from the
        // hero.
        const HeroWith hero( c.artifacts, c.power );
        const std::string text = norvane::getSpellDescription( Spell( c.spell ), &hero );
        const std::string plain = norvane::getSpellDescription( Spell( c.spell ), nullptr );
        EXPECT_EQ( text.substr( 0, plain.size() ), plain ) << c.spell;
        // If the text were shorter than plain, substr would throw std::out_of_range, and the test
        // would fail by exception instead of by comparison.
        EXPECT_EQ( text.substr( plain.size() ), c.ending ) << c.spell;
    }
}

TEST_F( TownGateFixture, NearestTownOfTheKingdomWinsAndTheFirstListedBreaksATie )
{
    // Squared distances 25, 25 and 26 from (10, 10).
    addTowns( { { "Eastwatch", { 13, 14 } }, { "Westwatch", { 5, 10 } }, { "Farwatch", { 11, 15 } } } );
    kit::HeroStub hero;
    // The colour selects the kingdom whose towns are searched, so it must match the one used by
    // addTowns.
    hero.color = Color::GREEN;
    hero.SetCenter( { 10, 10 } );

    EXPECT_EQ( norvane::getNearestCastleTownGate( hero ), &towns[0] );
    EXPECT_EQ( norvane::getSpellDescription( Spell( Spell::TOWN_GATE ), &hero ),
               "Returns the caster to any town or castle currently owned.\n \nThe nearest town is Eastwatch." );

    // Now the squared distances are 8, 72 and 1, so the town listed last wins and the order no
    // longer matters.
    hero.SetCenter( { 11, 16 } );
    EXPECT_EQ( norvane::getNearestCastleTownGate( hero ), &towns[2] );

    // A captain is told nothing more.
    hero.type = HeroBase::CAPTAIN;
    // Colour and position are unchanged, so only the hero type can account for the missing
    // sentence.
    EXPECT_EQ( norvane::getSpellDescription( Spell( Spell::TOWN_GATE ), &hero ),
               "Returns the caster to any town or castle currently owned." );

    // A kingdom without towns has no nearest town.
    hero.type = HeroBase::HEROES;
    // addTowns fills the green kingdom only. The type was set back first, so the sentence is
    // missing here for lack of a town and not because of a captain.
    hero.color = Color::RED;
    EXPECT_EQ( norvane::getNearestCastleTownGate( hero ), nullptr );
    EXPECT_EQ( norvane::getSpellDescription( Spell( Spell::TOWN_GATE ), &hero ),
               "Returns the caster to any town or castle currently owned." );
}
