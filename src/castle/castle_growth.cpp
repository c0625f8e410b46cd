// How a town's dwelling populations grow each week and month, how creatures are bought
// from them, the random reinforcements of neutral towns, and the town estimates the
// computer player asks for.
//
// Populations are unsigned 32-bit counts that saved games may carry at any value, so
// every addition saturates at the largest count instead of wrapping to a small one.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "castle.h"
#include "color.h"
#include "dialog.h"
#include "dialog_message.h"
#include "difficulty.h"
#include "game.h"
#include "game_static.h"
#include "heroes.h"
#include "kingdom.h"
#include "monster.h"
#include "rand.h"
#include "spell.h"
#include "translations.h"
#include "troop.h"
#include "ui_text.h"
#include "week.h"
#include "world.h"

namespace {
    // The sum is formed in 64 bits so it can exceed the 32-bit range before it is clamped:
    // 4294967290 plus 10 is stored as 4294967295, not 4. The largest addition comes from
    // ActionNewMonth, where a product of two 32-bit counts divided by 100 still leaves room for
    // the sum.
    void addToPopulation( uint32_t & population, const uint64_t added )
    {
        const uint64_t sum = static_cast<uint64_t>( population ) + added;
        population = static_cast<uint32_t>( std::min<uint64_t>( sum, std::numeric_limits<uint32_t>::max() ) );
    }

    // The bits that may receive the bonus of the week's or month's creature, in the order
    // they are tried; the sixth dwelling never does.
    constexpr std::array<uint32_t, 9> creatureBonusDwellings{ DWELLING_MONSTER1, DWELLING_UPGRADE2, DWELLING_UPGRADE3,
                                                              DWELLING_UPGRADE4, DWELLING_UPGRADE5, DWELLING_MONSTER2,
                                                              DWELLING_MONSTER3, DWELLING_MONSTER4, DWELLING_MONSTER5 };

    // The position in this list is also the index into _dwelling, as ActionNewWeek relies on it,
    // so the order must not change. The recruiting methods walk it backwards to spend on the
    // highest dwelling first.
    constexpr std::array<uint32_t, 6> baseDwellings{ DWELLING_MONSTER1, DWELLING_MONSTER2, DWELLING_MONSTER3,
                                                     DWELLING_MONSTER4, DWELLING_MONSTER5, DWELLING_MONSTER6 };

    // How many of the creature the funds cover, set by the resource that runs out first. A
    // negative quotient is raised to 0 before the cast, since -1 would otherwise turn into
    // 4294967295 creatures.
    uint32_t affordableCount( const Funds & funds, const Monster & monster )
    {
        return static_cast<uint32_t>( std::max( 0, funds.getLowestQuotient( monster.GetCost() ) ) );
    }
} // namespace

// Weekly growth that the well adds to every built dwelling, before the difficulty factor and the
// neutral halving.
uint32_t Castle::GetGrownWell()
{
    return GameStatic::GetCastleGrownWell();
}

uint32_t Castle::GetGrownWel2()
{
    return GameStatic::GetCastleGrownWel2();
}

// A flat number of creatures, unlike GetGrownMonthOf, which is a percentage of the current
// population.
uint32_t Castle::GetGrownWeekOf()
{
    return GameStatic::GetCastleGrownWeekOf();
}

uint32_t Castle::GetGrownMonthOf()
{
    return GameStatic::GetCastleGrownMonthOf();
}

// Maps a dwelling to the form whose creature is bought there now. A base dwelling moves up to its
// upgrade once that is built; the first dwelling and most upgrade bits come back unchanged,
// without a test that they are built, so callers check isBuild themselves where it matters.
uint32_t Castle::GetActualDwelling( const uint32_t building ) const
{
    switch ( building ) {
        case DWELLING_MONSTER1:
        case DWELLING_UPGRADE2:
        case DWELLING_UPGRADE3:
        case DWELLING_UPGRADE4:
        case DWELLING_UPGRADE5:
        case DWELLING_UPGRADE7:
            return building;
        case DWELLING_MONSTER2:
        case DWELLING_MONSTER3:
        case DWELLING_MONSTER4:
        case DWELLING_MONSTER5: {
            // The upgrade of dwelling n is five bits above it.
            const uint32_t upgrade = building << 5;
            return isBuild( upgrade ) ? upgrade : building;
        }
        // The sixth dwelling has two upgrades, and the higher one is asked first because it wins
        // when both are built.
        case DWELLING_MONSTER6:
            if ( isBuild( DWELLING_UPGRADE7 ) ) {
                return DWELLING_UPGRADE7;
            }
            return isBuild( DWELLING_UPGRADE6 ) ? DWELLING_UPGRADE6 : building;
        case DWELLING_UPGRADE6:
            return isBuild( DWELLING_UPGRADE7 ) ? DWELLING_UPGRADE7 : building;
        // Not a creature dwelling. RecruitMonsterFromDwelling takes this answer as nothing to buy.
        default:
            return BUILD_NOTHING;
    }
}

uint32_t Castle::getMonstersInDwelling( const uint32_t building ) const
{
    // GetDwelling only finds the slot; nothing is written through it here.
    const uint32_t * slot = const_cast<Castle *>( this )->GetDwelling( building );
    return slot != nullptr ? *slot : 0;
}

uint32_t Castle::getRecruitLimit( const Monster & monster, const Funds & funds ) const
{
    // Dwelling bits are the same for all races, so without this test a foreign creature would be
    // matched with the population of this town's own creature at that level.
    if ( monster.GetRace() != _race ) {
        return 0;
    }
    return std::min( getMonstersInDwelling( monster.GetDwelling() ), affordableCount( funds, monster ) );
}

namespace {
    // The defenders take a bought troop first, then the guest's army.
    bool placeBoughtTroop( Castle & castle, const Troop & troop )
    {
        if ( castle.GetArmy().JoinTroop( troop ) ) {
            return true;
        }
        Heroes * guest = castle.GetHeroes().first;
        return guest != nullptr && guest->GetArmy().JoinTroop( troop );
    }
} // namespace

// Checks come first, then the placing, and payment last, so a refusal at any step leaves both the
// treasury and the population as they were. The count is not compared with the population here;
// RecruitMonsterFromDwelling caps it before calling.
bool Castle::RecruitMonster( const Troop & troop, const bool showMessage )
{
    if ( !troop.isValid() ) {
        return false;
    }
    uint32_t * slot = GetDwelling( troop.GetDwelling() );
    if ( slot == nullptr ) {
        return false;
    }

    Kingdom & kingdom = world.GetKingdom( _color );
    const Funds cost = troop.GetCost();
    if ( !kingdom.AllowPayment( cost ) ) {
        return false;
    }

    if ( !placeBoughtTroop( *this, troop ) ) {
        if ( showMessage ) {
            Dialog::Message( "", Translation::gettext( "There is no room in the garrison for this army." ), LegacyFont::NORMAL,
                             Dialog::BUTTONS_OK );
        }
        return false;
    }

    kingdom.OddFundsResource( cost );
    *slot -= std::min( *slot, troop.GetCount() );
    return true;
}

bool Castle::RecruitMonsterFromDwelling( const uint32_t dwelling, const uint32_t count, const bool force )
{
    const uint32_t form = GetActualDwelling( dwelling );
    const Monster monster( _race, form );
    Kingdom & kingdom = world.GetKingdom( _color );

    uint32_t bought = 0;
    if ( form != BUILD_NOTHING && monster.GetRace() == _race ) {
        // The smallest of the three limits decides: asked for 20, with 12 living there and funds
        // for 9, the town buys 9. A true result therefore does not promise the full count.
        bought = std::min( { count, getMonstersInDwelling( form ), affordableCount( kingdom.GetFunds(), monster ) } );
    }

    const Troop troop( monster, bought );
    if ( troop.isValid() && RecruitMonster( troop, false ) ) {
        return true;
    }
    if ( !force ) {
        return false;
    }

    // Nothing could be bought: a stronger troop still takes the place of the weakest
    // defender, free of charge.
    Troop * weakest = GetArmy().GetWeakestTroop();
    if ( weakest == nullptr || troop.GetStrength() <= weakest->GetStrength() ) {
        return false;
    }
    weakest->Set( troop );
    return true;
}

// Goes from the sixth dwelling down, so the strongest creatures get the money first. With 1000
// gold and a price of 400, two are bought and 200 is left for the lower dwellings. The budget
// limits what is asked for, while the kingdom's own funds still limit what is bought.
void Castle::recruitBestAvailable( Funds budget )
{
    for ( auto it = baseDwellings.rbegin(); it != baseDwellings.rend(); ++it ) {
        if ( !isBuild( *it ) ) {
            continue;
        }
        const Monster monster( _race, GetActualDwelling( *it ) );
        const uint32_t wanted = getRecruitLimit( monster, budget );
        if ( RecruitMonsterFromDwelling( *it, wanted, true ) ) {
            budget -= monster.GetCost() * wanted;
        }
    }
}

// An estimate that buys nothing: the budget is a copy and populations are only read. The result
// starts from the present defenders, so its strength includes the garrison as well as the
// recruits.
Troops Castle::getAvailableArmy( Funds budget ) const
{
    Troops army( _army );
    for ( auto it = baseDwellings.rbegin(); it != baseDwellings.rend(); ++it ) {
        if ( !isBuild( *it ) ) {
            continue;
        }
        const Monster monster( _race, GetActualDwelling( *it ) );
        const uint32_t count = std::min( getMonstersInDwelling( *it ), affordableCount( budget, monster ) );
        if ( count > 0 ) {
            budget -= monster.GetCost() * count;
            army.PushBack( monster, count );
        }
    }
    return army;
}

double Castle::getArmyRecruitmentValue() const
{
    return getAvailableArmy( world.GetKingdom( _color ).GetFunds() ).GetStrength();
}

double Castle::getVisitValue( const Heroes & hero ) const
{
    double value = 0;
    // Each combat spell the hero could learn here and lacks counts 50 per level, so a missing
    // third-level spell adds 150.
    for ( const Spell & spell : _mageGuild.GetSpells( GetLevelMageGuild(), isLibraryBuild() ) ) {
        if ( !spell.isAdventure() && hero.CanLearnSpell( spell ) && !hero.HaveSpell( spell, true ) ) {
            value += 50.0 * spell.Level();
        }
    }

    // The hero's troops that the town can upgrade, while the treasury lasts.
    Troops army( hero.GetArmy() );
    const double strengthBefore = army.GetStrength();
    Funds treasury = world.GetKingdom( _color ).GetFunds();
    // Slots are served in order, so an early troop may use up funds a later one needed. What
    // remains afterwards is the budget for the recruits valued below.
    for ( size_t i = 0; i < army.Size(); ++i ) {
        Troop * troop = army.GetTroop( i );
        if ( troop == nullptr || !troop->isValid() || troop->GetRace() != _race || !isBuild( troop->GetUpgrade().GetDwelling() ) ) {
            continue;
        }
        const Funds cost = troop->GetUpgradeCost();
        if ( treasury >= cost ) {
            troop->Upgrade();
            treasury -= cost;
        }
    }
    value += army.GetStrength() - strengthBefore;
    value += army.getReinforcementValue( getAvailableArmy( treasury ) );
    return value;
}

void Castle::ActionNewDay()
{
    // A hero may have come by a spell book or more wisdom since the guild last taught it.
    EducateHeroes();
    SetModes( ALLOWBUILD );
}

void Castle::ActionNewWeek()
{
    const Week & week = world.GetWeekType();
    // Growth starts with the second week. A plague week ends here as well, so it brings neutral
    // towns no reinforcements either.
    if ( world.CountWeek() < 2 || week.GetType() == Week::PLAGUE ) {
        return;
    }

    const bool neutral = ( _color & Color::ALL ) == 0;
    const bool monthBegins = world.BeginMonth();
    const double growthFactor = isControlAI() ? Difficulty::GetUnitGrowthBonus( Game::getDifficulty() ) : 1.0;

    for ( size_t level = 0; level < baseDwellings.size(); ++level ) {
        const uint32_t dwelling = baseDwellings[level];
        if ( !isBuild( dwelling ) ) {
            continue;
        }
        uint64_t growth = Monster( _race, GetActualDwelling( dwelling ) ).GetGrown();
        if ( isBuild( BUILD_WELL ) ) {
            growth += GetGrownWell();
        }
        if ( dwelling == DWELLING_MONSTER1 && isBuild( BUILD_WEL2 ) ) {
            growth += GetGrownWel2();
        }
        // The bonuses are already included when the factor is applied, and the fraction is
        // dropped. The halving for neutral towns comes after and also rounds down, so 11 becomes
        // 5; the first week of a month is spared it.
        growth = static_cast<uint64_t>( static_cast<double>( growth ) * growthFactor );
        if ( neutral && !monthBegins ) {
            growth /= 2;
        }
        addToPopulation( _dwelling[level], growth );
    }

    // In a week that opens a month this flat bonus is withheld, and ActionNewMonth gives the
    // creature a percentage instead.
    if ( week.GetType() == Week::MONSTERS && !monthBegins ) {
        for ( const uint32_t dwelling : creatureBonusDwellings ) {
            const Monster monster( _race, dwelling );
            // Compares the creature of this exact bit, not of the form GetActualDwelling would
            // give, so a base creature and its upgrade are told apart. The first match ends the
            // search, and one dwelling at most gains.
            if ( isBuild( dwelling ) && monster.isValid() && monster.GetID() == week.GetMonster() ) {
                addToPopulation( *GetDwelling( dwelling ), GetGrownWeekOf() );
                break;
            }
        }
    }

    if ( neutral && !Modes( CUSTOMARMY ) ) {
        JoinRNDArmy();
        // A castle always draws a second group, a town in 40 of 100 cases.
        if ( isCastle() || Rand::Get( 1, 100 ) <= 40 ) {
            JoinRNDArmy();
        }
    }
}

void Castle::ActionNewMonth()
{
    if ( world.GetMonth() <= 1 ) {
        return;
    }

    const Week & week = world.GetWeekType();
    if ( week.GetType() == Week::PLAGUE ) {
        // Halves every slot, rounding down: 7 becomes 3 and a single creature is lost.
        for ( uint32_t & population : _dwelling ) {
            population /= 2;
        }
        return;
    }

    if ( week.GetType() != Week::MONSTERS ) {
        return;
    }
    for ( const uint32_t dwelling : creatureBonusDwellings ) {
        const Monster monster( _race, dwelling );
        if ( isBuild( dwelling ) && monster.isValid() && monster.GetID() == week.GetMonster() ) {
            uint32_t & population = *GetDwelling( dwelling );
            // The share is taken from the population as it stands at this call, so running before
            // or after ActionNewWeek changes the result. Widening first keeps the product from
            // overflowing; at 50 percent, 5 creatures gain 2.
            addToPopulation( population, static_cast<uint64_t>( population ) * GetGrownMonthOf() / 100 );
            break;
        }
    }
}

void Castle::JoinRNDArmy()
{
    const uint32_t day = world.CountDay();
    // The day shifts the roll upwards, making higher dwellings likelier over time. On day 40 a
    // draw of 12 gives 16, which means three creatures of the fifth dwelling. From day 50 the
    // first dwelling can no longer come up, and from day 150 even a draw of 1 reaches the fifth.
    const uint32_t roll = Rand::Get( 1, 15 ) + day / 10;

    uint32_t dwelling = DWELLING_MONSTER1;
    uint32_t count = 0;
    if ( roll > 15 ) {
        dwelling = DWELLING_MONSTER5;
        count = day / 20 + 1;
    }
    else if ( roll >= 14 ) {
        dwelling = DWELLING_MONSTER4;
        count = Rand::Get( 1, 3 ) + day / 20;
    }
    else if ( roll >= 11 ) {
        dwelling = DWELLING_MONSTER3;
        count = Rand::Get( 3, 5 ) + day / 20;
    }
    else if ( roll >= 6 ) {
        dwelling = DWELLING_MONSTER2;
        count = Rand::Get( 5, 7 ) + day / 20;
    }
    else {
        count = Rand::Get( 8, 15 ) + day / 20;
    }

    // A full garrison simply gets nothing.
    _army.JoinTroop( Monster( _race, dwelling ), count, false );
}
