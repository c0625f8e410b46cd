/*
 * Holds the rules of an army: a row of troop slots with an optional commander and a colour of its
 * own for when nobody leads it. An army starts empty, from a hero's race, from the guards of a map
 * tile or from a saved stream, and the slots point back to it so that each troop can add the
 * commander's skills to its own. Morale and strength are worked out from the slots on every call,
 * nothing being cached. Strength in turn decides whether a wandering stack joins, flees or fights.
 */
#include "army.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>

#include "artifact.h"
#include "campaign_savedata.h"
#include "castle.h"
#include "color.h"
#include "heroes_base.h"
#include "maps_tiles.h"
#include "race.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "skill.h"
#include "tools.h"
#include "translations.h"
#include "world.h"

namespace {
    // GetCommander hides such a captain, so attack, defense, luck and morale asked through it
    // behave as if nobody led the army. Code that reads _commander directly still sees the
    // captain.
    bool isInvalidCaptain( const HeroBase & commander )
    {
        return commander.isCaptain() && !commander.isValid();
    }

    // Puts a fixed guard stack into a slot.
    void setSlot( Troop & slot, const int monsterId, const uint32_t count )
    {
        slot.Set( Monster( monsterId ), count );
    }

    // Whether the stack's creature is the award's creature or one it upgrades into.
    bool isInUpgradeChainOf( const int awardMonsterId, const int stackMonsterId )
    {
        Monster monster( awardMonsterId );
        if ( monster.GetID() == stackMonsterId ) {
            return true;
        }
        // The walk goes upwards only, from the award's creature to the end of its upgrades. A
        // stack of a lower creature than the award names is therefore not matched.
        while ( monster.isAllowUpgrade() ) {
            monster = monster.GetUpgrade();
            if ( monster.GetID() == stackMonsterId ) {
                return true;
            }
        }
        return false;
    }

    struct GuardStack
    {
        // Monster id; rows with a count of 0 carry 0 here and their id is not used.
        int monster;
        // 0 leaves the slot as the preceding Reset left it, that is, empty.
        uint32_t count;
    };

    // The garrisons of guarded sites, slot by slot; an arranged garrison is spread over
    // the slots for battle like a wandering stack.
    struct SiteGuards
    {
        MP2::MapObjectType object;
        std::array<GuardStack, 5> slots;
        bool arranged;
    };

    constexpr int EARTH = Monster::EARTH_ELEMENTAL;
    constexpr int VAMPIRE_LORD = Monster::VAMPIRE_LORD;
    constexpr int MUMMY = Monster::ROYAL_MUMMY;
    constexpr int TROLL = Monster::TROLL;
    constexpr int WAR_TROLL = Monster::WAR_TROLL;

    // clang-format off
    constexpr std::array<SiteGuards, 6> siteGuards{ {
        { MP2::OBJ_DAEMON_CAVE, { { { EARTH, 2 }, { EARTH, 2 }, { EARTH, 2 }, { EARTH, 2 }, { 0, 0 } } }, false },
        { MP2::OBJ_GRAVEYARD, { { { Monster::MUTANT_ZOMBIE, 100 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } }, true },
        { MP2::OBJ_PYRAMID, { { { VAMPIRE_LORD, 10 }, { MUMMY, 10 }, { MUMMY, 10 }, { MUMMY, 10 }, { VAMPIRE_LORD, 10 } } }, false },
        { MP2::OBJ_CITY_OF_THE_DEAD, { { { Monster::ZOMBIE, 20 }, { VAMPIRE_LORD, 5 }, { Monster::POWER_LICH, 5 }, { VAMPIRE_LORD, 5 }, { Monster::ZOMBIE, 20 } } }, false },
        { MP2::OBJ_TROLL_BRIDGE, { { { TROLL, 4 }, { WAR_TROLL, 4 }, { TROLL, 4 }, { WAR_TROLL, 4 }, { TROLL, 4 } } }, false },
        { MP2::OBJ_DERELICT_SHIP, { { { Monster::SKELETON, 200 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } } }, true },
    } };

    // The guards of artifact variants 6 to 13.
    constexpr std::array<GuardStack, 8> artifactGuards{ { { Monster::ROGUE, 50 }, { Monster::GENIE, 1 }, { Monster::PALADIN, 1 },
                                                          { Monster::CYCLOPS, 1 }, { Monster::PHOENIX, 1 }, { Monster::GREEN_DRAGON, 1 },
                                                          { Monster::TITAN, 1 }, { Monster::BONE_DRAGON, 1 } } };
    // clang-format on

    struct SizeWords
    {
        // Smallest count the row applies to, inclusive. The rows must stay in descending order,
        // because the first one that fits is taken.
        uint32_t from;
        const char * word;
        // TroopSizeString fills in %{monster} after translating, so a translation has to keep the
        // placeholder.
        const char * phrase;
    };

    // From the largest count down.
    constexpr std::array<SizeWords, 9> sizeWords{ { { 1000, "army|Legion", "A legion of\n%{monster}" },
                                                    { 500, "army|Zounds", "Zounds of\n%{monster}" },
                                                    { 250, "army|Swarm", "A swarm of\n%{monster}" },
                                                    { 100, "army|Throng", "A throng of\n%{monster}" },
                                                    { 50, "army|Horde", "A horde of\n%{monster}" },
                                                    { 20, "army|Lots", "Lots of\n%{monster}" },
                                                    { 10, "army|Pack", "A pack of\n%{monster}" },
                                                    { 5, "army|Several", "Several\n%{monster}" },
                                                    { 0, "army|Few", "A few\n%{monster}" } } };

    // Returns the first row whose lower bound the count reaches: 60 fails at 1000, 500, 250 and
    // 100 and stops at 50, a horde. The last row starts at 0 and so takes any count left, which
    // means the return after the loop is not reached.
    const SizeWords & sizeWordsOf( const uint32_t count )
    {
        for ( const SizeWords & words : sizeWords ) {
            if ( count >= words.from ) {
                return words;
            }
        }
        return sizeWords.back();
    }

} // namespace

// Copies the creature and count but only points to the army, which must outlive the troop or be
// replaced through SetArmy.
ArmyTroop::ArmyTroop( const Army * army, const Troop & troop ) : Troop( troop, troop.GetCount() ), _army( army ) {}

int ArmyTroop::GetAttack() const
{
    // Asked through GetCommander, so a captain who is not valid adds nothing. A troop without an
    // army shows the bare creature's value.
    const HeroBase * commander = _army != nullptr ? _army->GetCommander() : nullptr;
    return Monster::GetAttack() + ( commander != nullptr ? commander->GetAttack() : 0 );
}

int ArmyTroop::GetDefense() const
{
    const HeroBase * commander = _army != nullptr ? _army->GetCommander() : nullptr;
    return Monster::GetDefense() + ( commander != nullptr ? commander->GetDefense() : 0 );
}

int ArmyTroop::GetColor() const
{
    return _army != nullptr ? _army->GetColor() : 0;
}

int ArmyTroop::GetMorale() const
{
    // Creatures untouched by morale report 0 whatever the army's morale is, so a good or bad
    // leader makes no difference to them.
    return ( _army != nullptr && isAffectedByMorale() ) ? _army->GetMorale() : 0;
}

int ArmyTroop::GetLuck() const
{
    return _army != nullptr ? _army->GetLuck() : 0;
}

std::string ArmyTroop::GetAttackString() const
{
    const int own = Monster::GetAttack();
    const int withCommander = GetAttack();
    // The bracketed total appears only when the commander changes the value: 5 alone, or "5 (8)"
    // with a commander who adds 3.
    return own == withCommander ? std::to_string( own ) : std::to_string( own ) + " (" + std::to_string( withCommander ) + ")";
}

std::string ArmyTroop::GetDefenseString() const
{
    const int own = Monster::GetDefense();
    const int withCommander = GetDefense();
    return own == withCommander ? std::to_string( own ) : std::to_string( own ) + " (" + std::to_string( withCommander ) + ")";
}

Army::Army( HeroBase * commander ) : _commander( commander )
{
    // All slots are created here and then reused: setFromTile and the stream reader index them
    // directly without checking that they exist.
    for ( uint32_t i = 0; i < maximumTroopCount; ++i ) {
        pushSlot( std::make_unique<ArmyTroop>( this ) );
    }
}

// Delegates first so that the slots exist before setFromTile writes to them.
Army::Army( const Maps::Tiles & tile ) : Army( nullptr )
{
    setFromTile( tile );
}

void Army::bindSlots()
{
    // Points every slot at this army again. The cast is unchecked and relies on the slots being
    // ArmyTroop objects, as the constructor makes them.
    for ( const auto & troop : _troops ) {
        static_cast<ArmyTroop *>( troop.get() )->SetArmy( *this );
    }
}

HeroBase * Army::GetCommander()
{
    return ( _commander == nullptr || isInvalidCaptain( *_commander ) ) ? nullptr : _commander;
}

const HeroBase * Army::GetCommander() const
{
    return ( _commander == nullptr || isInvalidCaptain( *_commander ) ) ? nullptr : _commander;
}

int Army::GetColor() const
{
    // The army's own colour counts only while no usable commander is there; a commander's colour
    // takes precedence over it.
    const HeroBase * commander = GetCommander();
    return commander != nullptr ? commander->GetColor() : _color;
}

int Army::GetControl() const
{
    // Reads _commander itself, so even a captain who is not valid decides who controls the army.
    // Without a commander the colour's player does, and a colourless army belongs to the computer.
    if ( _commander != nullptr ) {
        return _commander->GetControl();
    }
    return _color != Color::NONE ? Players::GetPlayerControl( _color ) : CONTROL_AI;
}

int Army::GetLuck() const
{
    const HeroBase * commander = GetCommander();
    return commander != nullptr ? commander->GetLuck() : 0;
}

int Army::GetLuckModificator( const std::string * /* explanation */ ) const
{
    // The slots have no influence on luck, whatever they hold, and the explanation text is left
    // untouched.
    return 0;
}

int Army::GetMorale() const
{
    const HeroBase * commander = GetCommander();
    // Without a usable commander the mix of troops is the whole morale.
    return commander != nullptr ? commander->GetMorale() : GetMoraleModificator( nullptr );
}

// Counts the races among the valid slots and notes whether the monsters differ and whether undead
// are present, then picks one case. Three living races give 2 - 3 = -1, two give 0, and one race
// gives +1 if it has at least two kinds of monster. Undead among the living cost one point more
// and rule out the bonus. Each sentence is appended to the explanation with a line break, so the
// caller's earlier text stays.
int Army::GetMoraleModificator( std::string * explanation ) const
{
    // Counted in place, without sets or sentences unless an explanation is asked for: every
    // round of a battle asks for the morale of both armies.
    const Troop * first = nullptr;
    int raceCount = 0;
    bool severalMonsters = false;
    bool someUndead = false;
    // Stays true for an army without valid troops as well; the test on raceCount covers that case.
    bool allUndead = true;
    for ( size_t slot = 0; slot < _troops.size(); ++slot ) {
        const Troop & troop = *_troops[slot];
        if ( !troop.isValid() ) {
            continue;
        }
        const int race = troop.GetRace();
        // A race is new when no valid earlier slot has it, so each race is counted at its first
        // slot only. Empty slots are left out, as a leftover monster there must not hide a race.
        const bool newRace =
            std::none_of( _troops.begin(), _troops.begin() + static_cast<std::ptrdiff_t>( slot ),
                          [race]( const std::unique_ptr<Troop> & earlier ) { return earlier->isValid() && earlier->GetRace() == race; } );
        if ( newRace ) {
            ++raceCount;
        }
        if ( first == nullptr ) {
            first = &troop;
        }
        else if ( troop.GetID() != first->GetID() ) {
            // Comparing with the first troop is enough: if all equal the first, they equal one
            // another.
            severalMonsters = true;
        }
        if ( troop.isUndead() ) {
            someUndead = true;
        }
        else {
            allUndead = false;
        }
    }

    // Has to come before the undead penalty, or a purely undead army would be charged for its own
    // kind. It also keeps such an army at 0 when the commander carries the Arm of the Martyr.
    if ( raceCount == 0 || allUndead ) {
        return 0;
    }

    const auto explain = [explanation]( const char * sentence ) {
        if ( explanation != nullptr ) {
            explanation->append( sentence );
            explanation->append( "\n" );
        }
    };
    const auto alignments = [explanation, &explain]( const int count ) {
        if ( explanation == nullptr ) {
            return;
        }
        std::string sentence = Translation::gettext( "Troops of %{count} alignments -%{penalty}" );
        StringReplace( sentence, "%{count}", count );
        // Shows the penalty as a positive number behind the minus sign of the sentence: four
        // alignments print as -2, matching 2 - raceCount below.
        StringReplace( sentence, "%{penalty}", count - 2 );
        explain( sentence.c_str() );
    };

    const HeroBase * commander = GetCommander();
    // The artifact counts as undead in the ranks, so an army of living troops gets the same
    // penalty while its commander carries it.
    const bool carriesUndead =
        someUndead || ( commander != nullptr && commander->artifactCount( Artifact( Artifact::ARM_OF_THE_MARTYR ) ) > 0 );

    if ( carriesUndead ) {
        if ( raceCount <= 2 ) {
            explain( Translation::gettext( "Some undead in group -1" ) );
            return -1;
        }
        alignments( raceCount );
        explain( Translation::gettext( "Some undead in group -1" ) );
        // The two penalties add up: three races with undead among them give (2 - 3) - 1 = -2.
        return ( 2 - raceCount ) - 1;
    }

    if ( raceCount == 1 ) {
        // A single kind of monster, even split over several slots, earns no bonus.
        if ( !severalMonsters ) {
            return 0;
        }
        if ( explanation != nullptr ) {
            const int race = first->GetRace();
            std::string sentence = Translation::gettext( "All %{race} troops +1" );
            StringReplace( sentence, "%{race}", race == Race::NONE ? Translation::gettext( "Multiple" ) : Race::String( race ) );
            explain( sentence.c_str() );
        }
        return 1;
    }
    if ( raceCount == 2 ) {
        return 0;
    }

    alignments( raceCount );
    return 2 - raceCount;
}

// Sums the valid troops, each valued with the commander's attack and defense and then scaled for
// archery, morale and luck, and adds the commander's spells last. Scaling is done per troop
// because archery and morale do not apply to all of them.
double Army::GetStrength() const
{
    const int archery = _commander != nullptr ? static_cast<int>( _commander->GetSecondaryValues( Skill::Secondary::ARCHERY ) ) : 0;
    const int attack = _commander != nullptr ? _commander->GetAttack() : 0;
    const int defense = _commander != nullptr ? _commander->GetDefense() : 0;

    const bool leads = _commander != nullptr && !isInvalidCaptain( *_commander );
    // An army without a usable leader still has the morale of its troop mix, but its luck is 0.
    const int morale = leads ? _commander->GetMorale() : GetMoraleModificator( nullptr );
    const int luck = leads ? _commander->GetLuck() : 0;

    double strength = 0;
    for ( const auto & troop : _troops ) {
        if ( !troop->isValid() ) {
            continue;
        }

        double value = troop->GetStrengthWithBonus( attack, defense );
        if ( archery != 0 && troop->isArchers() ) {
            // The square root softens the bonus: an archery value of 50 multiplies by about 1.22,
            // not 1.5.
            value *= std::sqrt( 1 + archery / 100.0 );
        }
        if ( troop->isAffectedByMorale() ) {
            // Bad morale weighs twice as much as good: -3 gives a factor of 0.75, +3 gives 1.125.
            value *= morale < 0 ? 1 + morale / 12.0 : 1 + morale / 24.0;
        }
        value *= 1 + luck / 24.0;
        strength += value;
    }

    if ( _commander != nullptr ) {
        // The spell strength is worked out from the total of the troops, so this must follow the
        // loop.
        strength += _commander->GetSpellcastStrength( strength );
    }
    return strength;
}

uint32_t Army::getTotalCount() const
{
    uint32_t total = 0;
    for ( const auto & troop : _troops ) {
        if ( troop->isValid() ) {
            total += troop->GetCount();
        }
    }
    return total;
}

Castle * Army::inCastle() const
{
    return _commander != nullptr ? _commander->inCastle() : nullptr;
}

bool Army::SaveLastTroop() const
{
    return _commander != nullptr && _commander->isHeroes() && GetCount() == 1;
}

void Army::Reset( const bool defaultArmy )
{
    // Happens for every army, while the refill below is for heroes only: garrisons, captains and
    // leaderless armies stay empty.
    Clean();

    if ( _commander == nullptr || !_commander->isHeroes() ) {
        return;
    }

    const int race = _commander->GetRace();
    const Monster first( race, DWELLING_MONSTER1 );
    const Monster second( race, DWELLING_MONSTER2 );

    // The small variant gives one creature of the first dwelling, and nothing when the hero's race
    // has no valid monster there.
    if ( !defaultArmy ) {
        if ( first.isValid() ) {
            JoinTroop( first, 1, false );
        }
        return;
    }

    switch ( first.GetID() ) {
        case Monster::PEASANT:
            JoinTroop( first, Rand::Get( 30, 50 ), false );
            break;
        case Monster::GOBLIN:
            JoinTroop( first, Rand::Get( 15, 25 ), false );
            break;
        case Monster::SPRITE:
            JoinTroop( first, Rand::Get( 10, 20 ), false );
            break;
        default:
            JoinTroop( first, Rand::Get( 6, 10 ), false );
            break;
    }

    // Nine heroes in ten also bring a few creatures of the second dwelling.
    if ( Rand::Get( 1, 10 ) != 1 ) {
        if ( second.GetID() == Monster::ARCHER || second.GetID() == Monster::ORC ) {
            JoinTroop( second, Rand::Get( 3, 5 ), false );
        }
        else {
            JoinTroop( second, Rand::Get( 2, 4 ), false );
        }
    }
}

// Fills the slots from the object on the tile, trying the sources from the most specific to the
// most general: the table of fixed garrisons, the sites with a rule of their own, the guards of a
// captured object, then the tile's wandering troop. The first match ends the search, so an object
// listed in the table never reaches the switch.
void Army::setFromTile( const Maps::Tiles & tile )
{
    // On a tile army, which has no commander, this only empties the slots. The branches below rely
    // on it, since they write just the slots they need.
    Reset( false );

    // A hero visiting a mine stands on its entrance: the object under the hero decides, or
    // the owner's guards would be lost behind the visitor's figure.
    const bool captured = MP2::isCaptureObject( tile.GetObject( false ) );
    if ( captured ) {
        _color = tile.QuantityColor();
    }

    Troop & slot0 = *_troops[0];
    Troop & slot1 = *_troops[1];
    Troop & slot2 = *_troops[2];
    Troop & slot3 = *_troops[3];
    Troop & slot4 = *_troops[4];

    const MP2::MapObjectType object = tile.GetObject( false );
    for ( const SiteGuards & site : siteGuards ) {
        if ( site.object != object ) {
            continue;
        }
        for ( size_t i = 0; i < site.slots.size(); ++i ) {
            if ( site.slots[i].count > 0 ) {
                setSlot( *_troops[i], site.slots[i].monster, site.slots[i].count );
            }
        }
        if ( site.arranged ) {
            ArrangeForBattle( false );
        }
        return;
    }

    switch ( object ) {
        case MP2::OBJ_DRAGON_CITY: {
            // The campaign scenario won by taking the dragon city doubles its guards.
            const uint32_t count = ( Settings::Get().isCampaignGameType() && Campaign::getCurrentScenarioVictoryCondition() == 1 ) ? 2 : 1;
            // The usual garrison is three green dragons, one red and one black; with the doubled
            // count it is ten dragons in the same order.
            setSlot( slot0, Monster::GREEN_DRAGON, count );
            setSlot( slot1, Monster::GREEN_DRAGON, count );
            setSlot( slot2, Monster::GREEN_DRAGON, count );
            setSlot( slot3, Monster::RED_DRAGON, count );
            setSlot( slot4, Monster::BLACK_DRAGON, count );
            return;
        }

        case MP2::OBJ_SHIPWRECK:
            setSlot( slot0, Monster::GHOST, tile.GetQuantity2() );
            ArrangeForBattle( false );
            return;

        case MP2::OBJ_ARTIFACT: {
            const uint8_t variant = tile.QuantityVariant();
            // Variant 6 is index 0 and variant 13 index 7, so variant 10 takes index 4, one
            // phoenix. Other variants leave the army empty; the range test also keeps the
            // subtraction from running out of the table.
            if ( variant >= 6 && variant <= 13 ) {
                const GuardStack & guard = artifactGuards[variant - 6u];
                setSlot( slot0, guard.monster, guard.count );
            }
            ArrangeForBattle( false );
            return;
        }

        default:
            break;
    }

    if ( captured ) {
        // A player's guards stand as they were left: spread over three or five stacks, or as one.
        const CapturedObject & record = world.GetCapturedObject( tile.GetIndex() );
        const Troop & guard = record.GetTroop();
        const uint32_t count = guard.GetCount();

        // The middle stack takes the remainder so that no creature is lost: 11 guards stand as 3,
        // 5 and 3. With fewer than three guards a third would be 0, so those stay in one stack.
        if ( record.split == 3 && count >= 3 ) {
            const uint32_t third = count / 3;
            slot0.SetMonster( guard );
            slot0.SetCount( third );
            slot2.SetMonster( guard );
            slot2.SetCount( count - 2 * third );
            slot4.SetMonster( guard );
            slot4.SetCount( third );
        }
        else if ( record.split == 5 && count >= 5 ) {
            // Same rule with five stacks: 13 guards stand as 2, 2, 5, 2 and 2.
            const uint32_t fifth = count / 5;
            for ( Troop * slot : { &slot0, &slot1, &slot3, &slot4 } ) {
                slot->SetMonster( guard );
                slot->SetCount( fifth );
            }
            slot2.SetMonster( guard );
            slot2.SetCount( count - 4 * fifth );
        }
        else {
            slot0.SetMonster( guard );
            slot0.SetCount( count );
        }
        return;
    }

    const Troop wanderers = tile.QuantityTroop();
    slot0.SetMonster( wanderers );
    slot0.SetCount( wanderers.GetCount() );
    // A tile without a usable troop leaves nothing to spread out, so the arrangement is skipped.
    if ( wanderers.isValid() ) {
        ArrangeForBattle( true );
    }
}

bool Army::isStrongerThan( const Army & other, const double ratio ) const
{
    // Any army, even an empty one, counts as stronger than an army that is not valid. Otherwise
    // the other's strength is multiplied by the ratio: with 1.5 against 100, more than 150 is
    // needed, and exactly 150 is not enough.
    if ( !other.isValid() ) {
        return true;
    }
    return GetStrength() > other.GetStrength() * ratio;
}

bool Army::isMeleeDominantArmy() const
{
    double melee = 0;
    double rangedOrFlying = 0;
    for ( const auto & troop : _troops ) {
        if ( !troop->isValid() ) {
            continue;
        }
        if ( troop->isArchers() || troop->isFlying() ) {
            rangedOrFlying += troop->GetStrength();
        }
        else {
            melee += troop->GetStrength();
        }
    }
    // Archers and flyers are weighed together against the rest. A tie gives false, and so does an
    // army without valid troops.
    return melee > rangedOrFlying;
}

Monster Army::GetStrongestMonster() const
{
    const Troop * strongest = nullptr;
    double strongestValue = 0;
    for ( const auto & troop : _troops ) {
        if ( !troop->isValid() ) {
            continue;
        }
        const double value = troop->GetMonsterStrength( -1, -1 );
        // Only a greater value replaces the choice, so of equal monsters the one in the lowest
        // slot wins. The null test lets the first valid troop in whatever its value.
        if ( strongest == nullptr || value > strongestValue ) {
            strongest = troop.get();
            strongestValue = value;
        }
    }
    return strongest != nullptr ? Monster( strongest->GetID() ) : Monster( Monster::UNKNOWN );
}

void Army::resetInvalidMonsters()
{
    for ( const auto & troop : _troops ) {
        // Clears slots that still name a monster but hold no valid troop, so that later checks by
        // id find them empty.
        if ( troop->GetID() != Monster::UNKNOWN && !troop->isValid() ) {
            troop->Reset();
        }
    }
}

// Takes three tenths of every stack, rounded down but at least one creature, and returns the hit
// points of those lost. A stack of 25 loses 7; a stack of 2 would lose 0 by the fraction and so
// loses 1. Single creatures are spared, hence no stack is wiped out.
uint64_t Army::ActionToSirens()
{
    uint64_t hitPointsLost = 0;
    for ( const auto & troop : _troops ) {
        const uint32_t count = troop->GetCount();
        if ( !troop->isValid() || count == 1 ) {
            continue;
        }
        // The product is formed in 64 bits, as a count above 1431655765 times 3 would wrap in 32.
        const uint32_t lost = std::max<uint32_t>( 1, static_cast<uint32_t>( static_cast<uint64_t>( count ) * 3 / 10 ) );
        troop->SetCount( count - lost );
        // The qualified call asks for the hit points of the bare monster, which are then
        // multiplied by the number lost.
        hitPointsLost += static_cast<uint64_t>( lost ) * troop->Monster::GetHitPoints();
    }
    return hitPointsLost;
}

void Army::JoinStrongestFromArmy( Army & giver )
{
    // Only a giver led by a hero is made to keep something back; captains and leaderless armies
    // pass false.
    const bool keepOne = giver._commander != nullptr && giver._commander->isHeroes();
    JoinStrongest( giver, keepOne );
}

std::string Army::String() const
{
    std::string text = "color(";
    // The colour comes from any commander, while the name below is added only for one that
    // GetCommander accepts.
    text += Color::String( _commander != nullptr ? _commander->GetColor() : _color );
    text += "), ";

    const HeroBase * commander = GetCommander();
    if ( commander != nullptr ) {
        text += "commander(" + commander->GetName() + "), ";
    }

    text += ": ";
    for ( const auto & troop : _troops ) {
        if ( troop->isValid() ) {
            text += std::to_string( troop->GetCount() ) + " " + troop->GetName() + ", ";
        }
    }
    return text;
}

// This and the three orderings below are strict, so equal troops compare false both ways, as
// std::sort requires. Both pointers are dereferenced unchecked and must not be null.
bool Army::WeakestTroop( const Troop * first, const Troop * second )
{
    return second->GetStrength() > first->GetStrength();
}

bool Army::StrongestTroop( const Troop * first, const Troop * second )
{
    return second->GetStrength() < first->GetStrength();
}

bool Army::SlowestTroop( const Troop * first, const Troop * second )
{
    return first->GetSpeed() < second->GetSpeed();
}

bool Army::FastestTroop( const Troop * first, const Troop * second )
{
    return second->GetSpeed() < first->GetSpeed();
}

void Army::SwapTroops( Troop & first, Troop & second )
{
    // The copy must be taken before the first troop is overwritten. Only monster and count change
    // places; the slots themselves stay where they are.
    const Troop kept( first, first.GetCount() );
    first.SetMonster( second );
    first.SetCount( second.GetCount() );
    second.SetMonster( kept );
    second.SetCount( kept.GetCount() );
}

std::string Army::SizeString( const uint32_t count )
{
    return Translation::gettext( sizeWordsOf( count ).word );
}

std::string Army::TroopSizeString( const Troop & troop )
{
    std::string text = Translation::gettext( sizeWordsOf( troop.GetCount() ).phrase );
    // The name goes in after the phrase is translated and is lower-cased to sit inside it: 12
    // creatures read as "A pack of" and the plural name on the next line.
    StringReplace( text, "%{monster}", Translation::StringLower( troop.GetMultiName() ) );
    return text;
}

// Decides what a wandering stack does when the hero meets it. Campaign awards come first and
// override everything else, then come the reasons for a plain fight, then free joining, joining
// for gold and flight, in that order. A result returned without a reason set keeps the defaults of
// JoinSolution.
JoinSolution Army::GetJoinSolution( const HeroBase & hero, const Maps::Tiles & tile, const Troop & troop )
{
    JoinSolution result;

    const int control = hero.GetControl();
    // Awards count for human players only; a computer hero in a campaign falls through to the
    // ordinary rules.
    if ( Settings::Get().isCampaignGameType() && ( control & CONTROL_HUMAN ) != 0 ) {
        for ( const Campaign::CampaignAwardData & award : Campaign::CampaignSaveData::Get().getObtainedCampaignAwards() ) {
            const bool alliance = award.type == Campaign::CampaignAwardData::TYPE_CREATURE_ALLIANCE;
            const bool bane = award.type == Campaign::CampaignAwardData::TYPE_CREATURE_CURSE;
            // The first award that fits the stack decides, so the order in which awards were
            // obtained matters if an alliance and a bane cover the same creature.
            if ( ( !alliance && !bane ) || !isInUpgradeChainOf( static_cast<int>( award.subtype ), troop.GetID() ) ) {
                continue;
            }

            result.joiningCount = troop.GetCount();
            if ( alliance ) {
                result.reason = JoinSolution::ALLIANCE;
                result.joiningMessage = Campaign::CampaignAwardData::getAllianceJoiningMessage( troop.GetID() );
                result.fleeingMessage = Campaign::CampaignAwardData::getAllianceFleeingMessage( troop.GetID() );
            }
            else {
                result.reason = JoinSolution::BANE;
                result.fleeingMessage = Campaign::CampaignAwardData::getBaneFleeingMessage( troop.GetID() );
            }
            return result;
        }
    }

    // These tests come after the awards on purpose of order: an allied stack joins even a hero
    // wearing the mask.
    if ( hero.artifactCount( Artifact( Artifact::HIDEOUS_MASK ) ) > 0 || tile.MonsterJoinConditionSkip() || !troop.isValid() ) {
        return result;
    }

    // A stack the rules cannot value is fought: no ratio is taken against a strength of 0.
    const double stackStrength = troop.GetStrength();
    // The negated comparison also catches a strength that is not a number, which "<= 0" would let
    // through.
    if ( !( stackStrength > 0 ) ) {
        return result;
    }
    const double ratio = hero.GetArmy().GetStrength() / stackStrength;

    // Exactly twice the stack's strength is not enough to make it join.
    if ( ratio > 2 ) {
        if ( tile.MonsterJoinConditionFree() ) {
            result.reason = JoinSolution::FREE;
            result.joiningCount = troop.GetCount();
            return result;
        }

        if ( hero.GetLevelSkill( Skill::Secondary::DIPLOMACY ) > 0 ) {
            // Diplomacy's value is a percentage of the stack's hit points: 1000 hit points at 50
            // percent offer 500, which are then turned back into a number of creatures.
            const uint64_t hitPoints = troop.GetHitPoints() * hero.GetSecondaryValues( Skill::Secondary::DIPLOMACY ) / 100;
            const uint32_t offered = Monster::GetCountFromHitPoints( troop, hitPoints );
            // When the share does not make up one creature, no offer is made and the stack may
            // still flee below.
            if ( offered > 0 ) {
                result.reason = JoinSolution::FOR_GOLD;
                result.joiningCount = offered;
                return result;
            }
        }
    }

    // Reached only if the stack neither joins nor offers to. A computer hero gets no flight and
    // has to fight.
    if ( ratio > 5 && ( control & CONTROL_AI ) == 0 ) {
        result.reason = JoinSolution::FLEE;
    }
    return result;
}

uint32_t ArmyGetSize( const uint32_t count )
{
    // Reduces a count to the lower bound of its size word: 60 gives 50 and 7 gives 5. Counts of 0
    // to 4 would give 0 and are raised to 1.
    return std::max<uint32_t>( 1, sizeWordsOf( count ).from );
}

StreamBase & operator<<( StreamBase & stream, const Army & army )
{
    // The slot count leads so that the reader can reject a record of another shape. The commander
    // is not written; the reader clears that link.
    stream << static_cast<uint32_t>( army.Size() );
    for ( const auto & troop : army._troops ) {
        stream << *troop;
    }
    return stream << army._spreadFormat << army._color;
}

StreamBase & operator>>( StreamBase & stream, Army & army )
{
    uint32_t slots = 0;
    stream >> slots;
    // Fails before any slot is read, since with another count the fields after the slots would be
    // read from the wrong place.
    if ( slots != Army::maximumTroopCount ) {
        stream.setfail( true );
        return stream;
    }

    // Everything is read into locals first, so that a record that breaks off leaves the army as it
    // was.
    std::array<Troop, Army::maximumTroopCount> troops;
    for ( Troop & troop : troops ) {
        stream >> troop;
    }
    bool spreadFormat = true;
    int color = 0;
    stream >> spreadFormat >> color;
    if ( stream.fail() ) {
        return stream;
    }

    for ( size_t i = 0; i < troops.size(); ++i ) {
        // A slot saved without creatures is an empty slot, whatever monster a damaged record
        // names there: nothing may take it for a troop of that monster.
        if ( troops[i].GetCount() == 0 ) {
            army._troops[i]->Reset();
            continue;
        }
        army._troops[i]->SetMonster( troops[i] );
        army._troops[i]->SetCount( troops[i].GetCount() );
    }
    army._spreadFormat = spreadFormat;
    army._color = color;
    // The slots must report to this army, whose commander and colour they ask for.
    army.bindSlots();
    // The record names no commander, and an old pointer could belong to the state before loading.
    // Whoever owns the army has to attach its leader afterwards.
    army._commander = nullptr;
    return stream;
}
