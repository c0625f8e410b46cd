/*
 * Keeps what a player owns and has done: treasury, towns, heroes, hire offers and visited places,
 * with one kingdom per slot and the slot found from the colour. Init wipes the lists, so it has to
 * run before AddCastles and AddHeroes fill them, and ApplyPlayWithStartingHero works on the filled
 * lists. The lists hold plain pointers that may be null, which the loops skip, and nothing here
 * deletes a town or a hero. Removing a town or a hero also tests for defeat. Saving and loading go
 * through the stream operators at the end, which must keep the same field order, and the loader
 * refuses records that contradict themselves.
 */
#include "kingdom.h"

#include <algorithm>

#include "ai.h"
#include "army.h"
#include "artifact.h"
#include "campaign_savedata.h"
#include "castle.h"
#include "color.h"
#include "difficulty.h"
#include "game.h"
#include "game_static.h"
#include "interface_basic.h"
#include "logging.h"
#include "maps_tiles.h"
#include "payment.h"
#include "profit.h"
#include "race.h"
#include "serialize.h"
#include "settings.h"
#include "skill.h"
#include "world.h"

namespace {
    // The treasury a kingdom starts with at a difficulty; computer kingdoms always get the
    // first row.
    Funds kingdomStartingResources( const int difficulty )
    {
        switch ( difficulty ) {
            case Difficulty::EASY:
                return { 30, 30, 10, 10, 10, 10, 10000 };
            case Difficulty::HARD:
                return { 10, 10, 2, 2, 2, 2, 5000 };
            case Difficulty::EXPERT:
                return { 5, 5, 0, 0, 0, 0, 2500 };
            case Difficulty::IMPOSSIBLE:
                return { 0, 0, 0, 0, 0, 0, 0 };
            default:
                return { 20, 20, 5, 5, 5, 5, 7500 };
        }
    }

    // One more than the configured number of days, so a setting of 7 starts the countdown at 8.
    // The constructor, clear and AddCastle all take the full value from here and so cannot drift
    // apart.
    uint32_t kingdomFullLostTownDays()
    {
        return static_cast<uint32_t>( Game::GetLostTownDays() ) + 1;
    }

    // Null entries are dropped before the predicate runs, so a predicate can take a reference and
    // need not test it.
    template <class Predicate>
    uint32_t countKingdomCastles( const KingdomCastles & castles, Predicate predicate )
    {
        return static_cast<uint32_t>( std::count_if(
            castles.begin(), castles.end(), [&predicate]( const Castle * castle ) { return castle != nullptr && predicate( *castle ); } ) );
    }

    // False when there is no current player. With humanOnly set, a computer player of that colour
    // gives false too, even during its own turn.
    bool isCurrentPlayerColor( const int color, const bool humanOnly )
    {
        const Player * player = Settings::Get().GetPlayers().GetCurrent();
        return player != nullptr && player->GetColor() == color && ( !humanOnly || player->isControlHuman() );
    }

    // Points into the player's own focus, so a Reset through it changes what that player has
    // selected. Null when the colour has no player, which callers must test.
    Focus * focusOfKingdomPlayer( const int color )
    {
        Player * player = Settings::Get().GetPlayers().Get( color );
        return player != nullptr ? &player->GetFocus() : nullptr;
    }
} // namespace

// Nobody has won a battle for a new kingdom, so a campaign never carries over the
// troops of a hero that never fought for it.
Kingdom::Kingdom() : _lastBattleWinHeroID( Heroes::UNKNOWN ), _lostTownDays( kingdomFullLostTownDays() ) {}

// Leaves the treasury alone: Init and the stream reader set it themselves, and the loader of all
// kingdoms assigns a fresh Kingdom where the old amounts have to go.
void Kingdom::clear()
{
    _modes = 0;
    _color = 0;
    _lastBattleWinHeroID = Heroes::UNKNOWN;
    _visitedTents = 0;
    _lostTownDays = kingdomFullLostTownDays();
    _castles.clear();
    _heroes.clear();
    _visitObjects.clear();
    _heroesCondLoss.clear();
    _recruits.Reset();
    _puzzle.reset();
    // -1 stands for no stored position; the loader uses the same value for saves that have none.
    _overviewPosition = -1;
}

// The old state goes first and the colour is set right after, because the control, race and
// in-play lookups all go by _color.
void Kingdom::Init( const int color )
{
    clear();
    _color = color;

    // A colour outside the player colours, such as 0, is kept as the colour, but the kingdom gets
    // no starting treasury.
    if ( ( color & Color::ALL ) == 0 ) {
        return;
    }
    // These only set memory aside. The limit on heroes is enforced in AllowRecruitHero, and a list
    // of more than 15 towns simply grows.
    _heroes.reserve( GetMaxHeroes() );
    _castles.reserve( 15 );
    _funds = kingdomStartingResources( isControlAI() ? Difficulty::EASY : Game::getDifficulty() );
}

int Kingdom::GetControl() const
{
    return Players::GetPlayerControl( _color );
}

int Kingdom::GetRace() const
{
    return Players::GetPlayerRace( _color );
}

// The answer comes from the player list and not from a flag of the kingdom, so it changes as soon
// as the player is marked out of the game.
bool Kingdom::isPlay() const
{
    return Players::GetPlayerInGame( _color );
}

// Having exactly the asked amount is enough: a cost of 5 wood and 1000 gold passes with 5 and 1000
// but fails with 4 and 9000, since each resource is judged by itself.
bool Kingdom::AllowPayment( const Funds & cost ) const
{
    // Only what the cost asks for is compared: a resource it leaves at 0 never refuses.
    for ( const int resource :
          { Resource::WOOD, Resource::MERCURY, Resource::ORE, Resource::SULFUR, Resource::CRYSTAL, Resource::GEMS, Resource::GOLD } ) {
        const int32_t asked = cost.Get( resource );
        if ( asked != 0 && _funds.Get( resource ) < asked ) {
            return false;
        }
    }
    return true;
}

void Kingdom::AddFundsResource( const Funds & funds )
{
    _funds = _funds + funds;
    _funds.Trim();
}

// Does not ask AllowPayment first; a caller that must not overspend has to do so before calling.
void Kingdom::OddFundsResource( const Funds & funds )
{
    _funds = _funds - funds;
    _funds.Trim();
}

// The parts argument is a set of bits, so INCOME_MINES | INCOME_HEROES adds up just those two
// sources. Nothing is paid out here; the caller gets the sum and the treasury stays as it is.
Funds Kingdom::GetIncome( const int parts ) const
{
    Funds income;

    if ( parts & INCOME_MINES ) {
        for ( const int resource :
              { Resource::WOOD, Resource::ORE, Resource::MERCURY, Resource::SULFUR, Resource::CRYSTAL, Resource::GEMS, Resource::GOLD } ) {
            // Mines are counted on the world map by owner colour, as the kingdom keeps no list of
            // them. Three mines of one kind give three times the profit of one.
            income += ProfitConditions::FromMine( resource ) * world.CountCapturedMines( resource, _color );
        }
    }

    if ( parts & INCOME_CASTLES ) {
        for ( const Castle * castle : _castles ) {
            if ( castle == nullptr ) {
                continue;
            }
            // A town earns either the castle or the tent amount, never both. The statue and the
            // special building come on top, and the race is passed along because the profit may
            // depend on it.
            income += ProfitConditions::FromBuilding( castle->isBuild( BUILD_CASTLE ) ? BUILD_CASTLE : BUILD_TENT, castle->GetRace() );
            if ( castle->isBuild( BUILD_STATUE ) ) {
                income += ProfitConditions::FromBuilding( BUILD_STATUE, castle->GetRace() );
            }
            if ( castle->isBuild( BUILD_SPEC ) ) {
                income += ProfitConditions::FromBuilding( BUILD_SPEC, castle->GetRace() );
            }
        }
    }

    if ( parts & INCOME_ARTIFACTS ) {
        // An artifact earns only if it is named here. Each copy counts, so a hero with two of the
        // same adds its profit twice.
        static constexpr int incomeArtifacts[] = { Artifact::GOLDEN_GOOSE,
                                                   Artifact::ENDLESS_SACK_OF_GOLD,
                                                   Artifact::ENDLESS_BAG_OF_GOLD,
                                                   Artifact::ENDLESS_PURSE_OF_GOLD,
                                                   Artifact::ENDLESS_POUCH_OF_SULFUR,
                                                   Artifact::ENDLESS_VIAL_OF_MERCURY,
                                                   Artifact::ENDLESS_POUCH_OF_GEMS,
                                                   Artifact::ENDLESS_CORD_OF_WOOD,
                                                   Artifact::ENDLESS_CART_OF_ORE,
                                                   Artifact::ENDLESS_POUCH_OF_CRYSTAL };
        for ( const Heroes * hero : _heroes ) {
            if ( hero == nullptr ) {
                continue;
            }
            for ( const int artifact : incomeArtifacts ) {
                income += ProfitConditions::FromArtifact( artifact ) * hero->artifactCount( Artifact( artifact ) );
            }
            // The one artifact that costs its owner: its amount is taken off for each copy, so a
            // kingdom with few other sources can end up with a negative sum.
            income -= ProfitConditions::FromArtifact( Artifact::TAX_LIEN ) * hero->artifactCount( Artifact( Artifact::TAX_LIEN ) );
        }
    }

    if ( parts & INCOME_HEROES ) {
        for ( const Heroes * hero : _heroes ) {
            if ( hero != nullptr ) {
                income.gold += static_cast<int32_t>( hero->GetSecondaryValues( Skill::Secondary::ESTATES ) );
            }
        }
    }

    // Applied last, so the factor covers the gold of all requested parts together and no other
    // resource. The cast drops the fraction: 1001 gold at a factor of 1.5 is 1501.5 and becomes
    // 1501.
    if ( isControlAI() ) {
        income.gold = static_cast<int32_t>( income.gold * Difficulty::GetGoldIncomeBonus( Game::getDifficulty() ) );
    }
    return income;
}

// Adding a town twice is harmless: the list, the icons and the AI are touched only the first time.
// The countdown is restored in every case, even for a null pointer.
void Kingdom::AddCastle( Castle * castle )
{
    if ( castle != nullptr && std::find( _castles.begin(), _castles.end(), castle ) == _castles.end() ) {
        _castles.push_back( castle );
        // Asks for the current player of either kind, while AddHeroes refreshes its icons for a
        // human only.
        if ( isCurrentPlayerColor( _color, false ) ) {
            Interface::Basic::Get().GetIconsPanel().ResetIcons( Interface::ICON_CASTLES );
        }
        AI::Get().CastleAdd( *castle );
    }
    // Winning back a town, or being told of one, restores the full countdown.
    _lostTownDays = kingdomFullLostTownDays();
}

// The town leaves the list before the defeat test at the end, otherwise the kingdom would still
// seem to own it. A null pointer removes nothing but still runs that test.
void Kingdom::RemoveCastle( const Castle * castle )
{
    if ( castle != nullptr ) {
        const auto it = std::find( _castles.begin(), _castles.end(), castle );
        if ( it != _castles.end() ) {
            _castles.erase( it );
        }
        // A focus left on the lost town would let the player go on acting on a town that is no
        // longer theirs. A focus on anything else stays.
        Focus * focus = focusOfKingdomPlayer( _color );
        if ( focus != nullptr && focus->GetCastle() == castle ) {
            focus->Reset();
        }
        AI::Get().CastleRemove( *castle );
    }
    // A kingdom left with nothing is out at once, not at its next day: the other players
    // must not wait a day for the news, nor a beaten person sit through an empty turn.
    if ( isLoss() ) {
        LossPostActions();
    }
}

// Only the list is protected against a second entry. Unlike AddCastle, a repeated call still
// refreshes the icons and tells the AI again.
void Kingdom::AddHeroes( Heroes * hero )
{
    if ( hero == nullptr ) {
        return;
    }
    if ( std::find( _heroes.begin(), _heroes.end(), hero ) == _heroes.end() ) {
        _heroes.push_back( hero );
    }
    if ( isCurrentPlayerColor( _color, true ) ) {
        Interface::Basic::Get().GetIconsPanel().ResetIcons( Interface::ICON_HEROES );
    }
    AI::Get().HeroesAdd( *hero );
}

// Same order as RemoveCastle: list, focus, AI, then the defeat test, which must see the list
// without this hero.
void Kingdom::RemoveHeroes( const Heroes * hero )
{
    if ( hero != nullptr ) {
        const auto it = std::find( _heroes.begin(), _heroes.end(), hero );
        if ( it != _heroes.end() ) {
            _heroes.erase( it );
        }
        Focus * focus = focusOfKingdomPlayer( _color );
        if ( focus != nullptr && focus->GetHeroes() == hero ) {
            focus->Reset();
        }
        AI::Get().HeroesRemove( *hero );
    }
    // Setting the heroes free on the way out comes back here; by then the kingdom is out
    // of play and LossPostActions does nothing.
    if ( isLoss() ) {
        LossPostActions();
    }
}

// Together with GetCountTown this splits the list in two: with 5 entries of which 2 have a castle,
// this gives 2 and the other 3.
uint32_t Kingdom::GetCountCastle() const
{
    return countKingdomCastles( _castles, []( const Castle & castle ) { return castle.isBuild( BUILD_CASTLE ); } );
}

uint32_t Kingdom::GetCountTown() const
{
    return countKingdomCastles( _castles, []( const Castle & castle ) { return !castle.isBuild( BUILD_CASTLE ); } );
}

uint32_t Kingdom::GetCountMarketplace() const
{
    return GetCountBuilding( BUILD_MARKETPLACE );
}

uint32_t Kingdom::GetCountThievesGuild() const
{
    return GetCountBuilding( BUILD_THIEVESGUILD );
}

// Both the race and the building must match, so the building bit on a town of another race does
// not count.
uint32_t Kingdom::GetCountNecromancyShrineBuild() const
{
    return countKingdomCastles(
        _castles, []( const Castle & castle ) { return castle.GetRace() == Race::NECROMANCER && castle.isBuild( BUILD_SHRINE ); } );
}

uint32_t Kingdom::GetCountBuilding( const uint32_t building ) const
{
    return countKingdomCastles( _castles, [building]( const Castle & castle ) { return castle.isBuild( building ); } );
}

// Null for a kingdom without heroes. The army alone decides; level and skills are not looked at
// directly here.
Heroes * Kingdom::GetBestHero() const
{
    Heroes * best = nullptr;
    for ( Heroes * hero : _heroes ) {
        // Among equal armies the earliest hired keeps its place.
        if ( hero != nullptr && ( best == nullptr || hero->GetArmy().isStrongerThan( best->GetArmy(), 1 ) ) ) {
            best = hero;
        }
    }
    return best;
}

// Searches hero armies first and garrisons after. The comparison is strict, so of two equally
// strong monsters the first one met stays, and with no troops at all the result is
// Monster::UNKNOWN.
Monster Kingdom::GetStrongestMonster() const
{
    Monster strongest( Monster::UNKNOWN );
    const auto consider = [&strongest]( const Army & army ) {
        const Monster monster = army.GetStrongestMonster();
        if ( monster.GetMonsterStrength( -1, -1 ) > strongest.GetMonsterStrength( -1, -1 ) ) {
            strongest = monster;
        }
    };
    for ( const Heroes * hero : _heroes ) {
        if ( hero != nullptr ) {
            consider( hero->GetArmy() );
        }
    }
    for ( const Castle * castle : _castles ) {
        if ( castle != nullptr ) {
            consider( castle->GetArmy() );
        }
    }
    return strongest;
}

// Sums the armies of heroes and the garrisons of towns; 0 when there are none.
double Kingdom::GetArmiesStrength() const
{
    double strength = 0;
    for ( const Heroes * hero : _heroes ) {
        if ( hero != nullptr ) {
            strength += hero->GetArmy().GetStrength();
        }
    }
    for ( const Castle * castle : _castles ) {
        if ( castle != nullptr ) {
            strength += castle->GetArmy().GetStrength();
        }
    }
    return strength;
}

uint32_t Kingdom::GetMaxHeroes()
{
    return GameStatic::GetKingdomMaxHeroes();
}

// The limit on heroes comes first and holds even when no payment is asked for. The level matters
// only for the price, so it is ignored when checkPayment is false.
bool Kingdom::AllowRecruitHero( const bool checkPayment, const int level ) const
{
    if ( _heroes.size() >= GetMaxHeroes() ) {
        return false;
    }
    return !checkPayment || AllowPayment( PaymentConditions::RecruitHero( level ) );
}

Heroes * Kingdom::GetLastBattleWinHero() const
{
    return _lastBattleWinHeroID == Heroes::UNKNOWN ? nullptr : world.GetHeroes( _lastBattleWinHeroID );
}

// More than a getter: it fills slots that are empty or whose hero has been hired meanwhile, and
// leaves a slot with a free hero alone. The returned reference is to the kingdom's own record, so
// changes made through it stay.
Recruits & Kingdom::GetRecruits()
{
    // Worked out before either slot is touched, since filling slot 1 would make it false. It holds
    // only in the first week with both slots empty.
    const bool firstRefresh = world.CountWeek() <= 1 && _recruits.GetID1() == Heroes::UNKNOWN && _recruits.GetID2() == Heroes::UNKNOWN;

    // A free hero the campaign awarded takes slot 1 at the start of a scenario; the last
    // one found wins.
    Heroes * awardHero = nullptr;
    if ( firstRefresh && isControlHuman() && Settings::Get().isCampaignGameType() ) {
        for ( const Campaign::CampaignAwardData & award : Campaign::CampaignSaveData::Get().getObtainedCampaignAwards() ) {
            if ( award.type != Campaign::CampaignAwardData::TYPE_HIREABLE_HERO ) {
                continue;
            }
            Heroes * hero = world.GetHeroes( static_cast<int>( award.subtype ) );
            // An awarded hero who already serves somebody is passed over, and slot 1 then falls
            // back to the usual choice.
            if ( hero != nullptr && hero->isFreeman() ) {
                awardHero = hero;
            }
        }
    }

    // A slot whose id names no hero of the pool is left as it is.
    const auto needsRefill = []( const int id, const Heroes * hero ) {
        return id == Heroes::UNKNOWN || ( hero != nullptr && !hero->isFreeman() );
    };

    if ( needsRefill( _recruits.GetID1(), _recruits.GetHero1() ) ) {
        Heroes * hero = awardHero;
        if ( hero == nullptr ) {
            // The first offer of the game asks for the kingdom's own race; later ones pass
            // Race::NONE.
            hero = world.GetFreemanHeroes( firstRefresh ? GetRace() : Race::NONE, _recruits.GetID2() );
        }
        _recruits.SetHero1( hero );
    }
    // Slot 2 comes after slot 1 because it passes the id slot 1 holds now, not the one it held
    // before the refill.
    if ( needsRefill( _recruits.GetID2(), _recruits.GetHero2() ) ) {
        _recruits.SetHero2( world.GetFreemanHeroes( Race::NONE, _recruits.GetID1() ) );
    }
    return _recruits;
}

// Heroes placed right below a town's entrance are brought into it. Only when that happened for no
// town, and the settings ask for starting heroes, does the kingdom get one for free.
void Kingdom::ApplyPlayWithStartingHero()
{
    if ( !isPlay() ) {
        return;
    }

    bool heroMovedIn = false;
    for ( Castle * castle : _castles ) {
        if ( castle == nullptr ) {
            continue;
        }
        const norvane::Point & entrance = castle->GetCenter();
        // For a town centred at (10, 20) the hero is looked for at (10, 21). A town on the bottom
        // row has no such tile and is skipped.
        if ( !Maps::isValidAbsPoint( entrance.x, entrance.y + 1 ) ) {
            continue;
        }
        Heroes * hero = world.GetHeroes( norvane::Point( entrance.x, entrance.y + 1 ) );
        if ( hero == nullptr || hero->GetColor() != _color ) {
            continue;
        }

        // Read before the hero is moved or hired and set again afterwards, so that the patrol
        // order survives either way. Its centre then becomes the entrance, not the tile where the
        // hero stood.
        const bool patrol = hero->Modes( Heroes::PATROL );
        if ( hero->isValid() ) {
            hero->Move2Dest( Maps::GetIndexFromAbsPoint( entrance ) );
        }
        else {
            hero->SetFreeman( 0 );
            hero->Recruit( *castle );
        }
        if ( patrol ) {
            hero->SetModes( Heroes::PATROL );
            hero->SetCenterPatrol( entrance );
        }
        heroMovedIn = true;
    }

    // One hero moved into any town is enough to rule out the free one.
    if ( heroMovedIn || !Settings::Get().GameStartWithHeroes() ) {
        return;
    }

    // A town with a castle is preferred if GetFirstCastle finds one; otherwise the first non-null
    // entry serves.
    Castle * first = _castles.GetFirstCastle();
    if ( first == nullptr ) {
        const auto found = std::find_if( _castles.begin(), _castles.end(), []( const Castle * castle ) { return castle != nullptr; } );
        first = found == _castles.end() ? nullptr : *found;
    }
    // Payment is not checked, so the treasury may be empty, but the limit on heroes still applies.
    if ( first == nullptr || !AllowRecruitHero( false, 0 ) ) {
        return;
    }
    Heroes * hero = world.GetFreemanHeroes( first->GetRace(), Heroes::UNKNOWN );
    if ( hero != nullptr ) {
        hero->Recruit( *first );
    }
}

// The day is stored along with the hero, and resetRecruits uses it to decide how long the offer
// lasts.
void Kingdom::appendSurrenderedHero( Heroes & hero )
{
    _recruits.appendSurrenderedHero( hero, world.CountDay() );
}

// New records go to the front, so the latest visit to a tile is the first one a search finds.
// Recording the same visit again changes nothing.
void Kingdom::SetVisited( const int32_t index, const int32_t object )
{
    if ( object == MP2::OBJ_NONE || isVisited( index, object ) ) {
        return;
    }
    _visitObjects.emplace_front( index, object );
}

bool Kingdom::isVisited( const Maps::Tiles & tile ) const
{
    return isVisited( tile.GetIndex(), tile.GetObject( false ) );
}

// Only the newest record of the tile counts. If tile 100 was recorded with object A and later with
// B, the answer is true for B and false for A.
bool Kingdom::isVisited( const int32_t index, const int32_t object ) const
{
    const auto it =
        std::find_if( _visitObjects.begin(), _visitObjects.end(), [index]( const IndexObject & visit ) { return visit.index == index; } );
    return it != _visitObjects.end() && it->object == object;
}

bool Kingdom::isVisited( const int32_t object ) const
{
    return CountVisitedObjects( object ) > 0;
}

// Counts every record, including older ones of a tile that has since been recorded with another
// object.
uint32_t Kingdom::CountVisitedObjects( const int32_t object ) const
{
    return static_cast<uint32_t>( std::count_if( _visitObjects.begin(), _visitObjects.end(),
                                                 [object]( const IndexObject & visit ) { return visit.object == object; } ) );
}

// Tells whether the object is still worth a visit for this kingdom. The tests go from general to
// specific, and the first one that applies decides.
bool Kingdom::isValidKingdomObject( const Maps::Tiles & tile, const int32_t object ) const
{
    const MP2::MapObjectType type = static_cast<MP2::MapObjectType>( object );
    if ( type != MP2::OBJ_COAST && !MP2::isActionObject( type ) ) {
        return false;
    }
    if ( isVisited( tile.GetIndex(), object ) ) {
        return false;
    }

    // Goes by the tile's own object, not by the one asked about. The kingdom's own towns and those
    // of opponents pass, those of allies do not.
    if ( tile.GetObject( false ) == MP2::OBJ_CASTLE ) {
        const int owner = tile.QuantityColor();
        return !Players::isFriends( _color, owner ) || owner == _color;
    }

    if ( type == MP2::OBJ_HEROES ) {
        // The tile index is turned into a position by the map width: on a map 36 tiles wide, index
        // 75 is x 3, y 2.
        const Heroes * hero = world.GetHeroes( norvane::Point( tile.GetIndex() % world.w(), tile.GetIndex() / world.w() ) );
        if ( hero == nullptr ) {
            return false;
        }
        return hero->GetColor() == _color || !Players::isFriends( _color, hero->GetColor() );
    }

    // Unlike towns and heroes, there is no exception here for the kingdom's own colour; only the
    // friends test decides.
    if ( MP2::isCaptureObject( type ) ) {
        return !Players::isFriends( _color, tile.QuantityColor() );
    }
    if ( MP2::isQuantityObject( type ) ) {
        return tile.QuantityIsValid();
    }
    return true;
}

// The colour's index must agree with the loader, which accepts only colour 0 or 1 << slot in a
// slot.
Kingdom & Kingdoms::GetKingdom( const int color )
{
    return _kingdoms[static_cast<size_t>( Color::GetIndex( color ) )];
}

const Kingdom & Kingdoms::GetKingdom( const int color ) const
{
    return _kingdoms[static_cast<size_t>( Color::GetIndex( color ) )];
}

void Kingdoms::clear()
{
    for ( Kingdom & kingdom : _kingdoms ) {
        kingdom.clear();
    }
}

// All slots are cleared, but only colours taking part are set up. The others stay at colour 0,
// which the loops over the kingdoms use to skip them.
void Kingdoms::Init()
{
    clear();
    const int colors = Settings::Get().GetPlayers().GetColors();
    for ( const int color : Colors( colors ) ) {
        GetKingdom( color ).Init( color );
    }
}

// Empties the hire slots except for heroes who surrendered today or yesterday, and returns those
// who stay so that the caller knows they are still on offer.
std::set<Heroes *> Kingdoms::resetRecruits()
{
    const uint32_t today = world.CountDay();
    const auto stays = [today]( const Kingdom & kingdom, const uint32_t day ) {
        // On day 8 the surrender days 8 and 7 stay and day 6 goes. Adding 1 to the day avoids
        // today - 1, which would wrap around at 0. A kingdom out of play keeps no offer.
        return kingdom.isPlay() && ( day == today || day + 1 == today );
    };

    std::set<Heroes *> offered;
    for ( Kingdom & kingdom : _kingdoms ) {
        Recruits & recruits = kingdom.GetCurrentRecruits();
        if ( stays( kingdom, recruits.getSurrenderDayOfHero1() ) ) {
            if ( Heroes * hero = recruits.GetHero1() ) {
                offered.insert( hero );
            }
        }
        else {
            recruits.SetHero1( nullptr );
        }
        if ( stays( kingdom, recruits.getSurrenderDayOfHero2() ) ) {
            if ( Heroes * hero = recruits.GetHero2() ) {
                offered.insert( hero );
            }
        }
        else {
            recruits.SetHero2( nullptr );
        }
    }
    return offered;
}

void Kingdoms::ApplyPlayWithStartingHero()
{
    for ( Kingdom & kingdom : _kingdoms ) {
        if ( kingdom.GetColor() != 0 && kingdom.isPlay() ) {
            kingdom.ApplyPlayWithStartingHero();
        }
    }
}

// The result is a set of colour bits: kingdoms of colours 1 and 4 still standing give 5.
int Kingdoms::GetNotLossColors() const
{
    int colors = 0;
    for ( const Kingdom & kingdom : _kingdoms ) {
        if ( kingdom.GetColor() != 0 && !kingdom.isLoss() ) {
            colors |= kingdom.GetColor();
        }
    }
    return colors;
}

// Colour 0 marks a free hero, who belongs to no kingdom's list.
void Kingdoms::AddHeroes( const AllHeroes & heroes )
{
    for ( Heroes * hero : heroes ) {
        if ( hero != nullptr && hero->GetColor() != 0 ) {
            GetKingdom( hero->GetColor() ).AddHeroes( hero );
        }
    }
}

void Kingdoms::AddCastles( const std::vector<Castle *> & castles )
{
    for ( Castle * castle : castles ) {
        if ( castle != nullptr && castle->GetColor() != 0 ) {
            GetKingdom( castle->GetColor() ).AddCastle( castle );
        }
    }
}

uint32_t Kingdom::GetCountArtifacts() const
{
    uint32_t count = 0;
    for ( const Heroes * hero : _heroes ) {
        if ( hero != nullptr ) {
            count += hero->GetCountArtifacts();
        }
    }
    return count;
}

bool Kingdom::HeroesMayStillMove() const
{
    return std::any_of( _heroes.begin(), _heroes.end(),
                        []( const Heroes * hero ) { return hero != nullptr && hero->MayStillMove( false, false ); } );
}

// Each hero must meet both conditions alone: carry the artifact and have the tile within reach.
// The bound is inclusive, so a reach of 8 covers a distance of 8.
bool Kingdom::IsTileVisibleFromCrystalBall( const int32_t index ) const
{
    const Artifact crystalBall( Artifact::CRYSTAL_BALL );
    return std::any_of( _heroes.begin(), _heroes.end(), [index, &crystalBall]( const Heroes * hero ) {
        return hero != nullptr && hero->hasArtifact( crystalBall ) &&
               hero->GetVisionsDistance() >= Maps::GetApproximateDistance( hero->GetIndex(), index );
    } );
}

// Returns one colour, not a set: when several kingdoms meet the condition, the lowest slot wins. 0
// means that none does.
int Kingdoms::FindWins( const int condition, const std::function<bool( const Kingdom &, int )> & isWins ) const
{
    for ( const Kingdom & kingdom : _kingdoms ) {
        if ( kingdom.GetColor() != 0 && isWins( kingdom, condition ) ) {
            return kingdom.GetColor();
        }
    }
    return 0;
}

namespace {
    // Saves of these versions and older carry an old hire record after the two slots.
    constexpr uint16_t LAST_VERSION_WITH_OLD_HIRE_RECORD = 9800;
    // Saves of this version and older have no overview position.
    constexpr uint16_t LAST_VERSION_WITHOUT_OVERVIEW_POSITION = 9700;

    // Towns named twice in a list would be counted and paid twice.
    bool kingdomCastlesListedOnce( const VecCastles & castles )
    {
        // Each entry is compared with those after it, so a pair is looked at once. Null entries
        // may repeat.
        for ( auto it = castles.begin(); it != castles.end(); ++it ) {
            if ( *it != nullptr && std::find( std::next( it ), castles.end(), *it ) != castles.end() ) {
                return false;
            }
        }
        return true;
    }
} // namespace

// Always writes the newest layout: the overview position is included and the old hire record is
// not. Any change of order here needs the same change in the reader.
StreamBase & operator<<( StreamBase & stream, const Kingdom & kingdom )
{
    stream << static_cast<const BitModes &>( kingdom ) << static_cast<int32_t>( kingdom._color ) << kingdom._funds << kingdom._lostTownDays
           << kingdom._castles << kingdom._heroes;
    stream << kingdom._recruits.first << kingdom._recruits.second;

    stream.put32( static_cast<uint32_t>( kingdom._visitObjects.size() ) );
    // Written from front to back and read back the same way, which keeps the newest visit of a
    // tile ahead of older ones, as isVisited needs.
    for ( const IndexObject & visit : kingdom._visitObjects ) {
        stream << visit;
    }

    stream << kingdom._puzzle << kingdom._visitedTents << kingdom._heroesCondLoss;
    return stream << kingdom._lastBattleWinHeroID << kingdom._overviewPosition;
}

// The checks ask towns and heroes for their colours, so those must be loaded before the kingdoms.
// On failure the stream is marked and the kingdom stays partly filled, so the caller has to test
// the stream.
StreamBase & operator>>( StreamBase & stream, Kingdom & kingdom )
{
    const uint16_t version = Game::GetLoadVersion();

    // Nothing of the kingdom held before may survive a read, whatever the record holds.
    kingdom.clear();

    int32_t color = 0;
    stream >> static_cast<BitModes &>( kingdom ) >> color >> kingdom._funds >> kingdom._lostTownDays >> kingdom._castles >> kingdom._heroes;
    kingdom._color = color;
    // Stops before the checks below, which would otherwise judge values that were never read.
    if ( stream.fail() ) {
        return stream;
    }

    // A treasury is never negative after any change, so a debt can only be damage.
    const Funds & funds = kingdom._funds;
    for ( const int32_t amount : { funds.wood, funds.mercury, funds.ore, funds.sulfur, funds.crystal, funds.gems, funds.gold } ) {
        if ( amount < 0 ) {
            ERROR_LOG( "Kingdom of colour " << color << " holds a negative amount " << amount );
            stream.setfail( true );
            return stream;
        }
    }

    for ( const Castle * castle : kingdom._castles ) {
        if ( castle != nullptr && castle->GetColor() != color ) {
            ERROR_LOG( "Kingdom of colour " << color << " lists a town of colour " << castle->GetColor() );
            stream.setfail( true );
            return stream;
        }
    }
    if ( !kingdomCastlesListedOnce( kingdom._castles ) ) {
        ERROR_LOG( "Kingdom of colour " << color << " lists a town twice" );
        stream.setfail( true );
        return stream;
    }
    for ( const Heroes * hero : kingdom._heroes ) {
        // The neutral kingdom owns no hero: a hero of colour 0 is free.
        if ( hero != nullptr && ( color == 0 || hero->GetColor() != color ) ) {
            ERROR_LOG( "Kingdom of colour " << color << " lists hero " << hero->GetID() << " of colour " << hero->GetColor() );
            stream.setfail( true );
            return stream;
        }
    }

    stream >> kingdom._recruits.first >> kingdom._recruits.second;

    // Version 9800 still has the record, 9801 does not. Both values are read even if they turn out
    // to be unused, otherwise everything after them would be read from the wrong place.
    if ( version <= LAST_VERSION_WITH_OLD_HIRE_RECORD ) {
        int32_t id = Heroes::UNKNOWN;
        uint32_t day = 0;
        stream >> id >> day;
        if ( id != Heroes::UNKNOWN && day != 0 ) {
            kingdom._recruits.SetHero2Tmp( world.GetHeroes( id ), day );
        }
    }

    constexpr uint64_t visitBytes = 8;
    const uint32_t visits = stream.get32();
    // Tested before the resize, so that a damaged count cannot ask for a huge amount of memory.
    // The product needs 64 bits: 536870913 entries times 8 would wrap to 8 in 32 bits and pass.
    if ( static_cast<uint64_t>( visits ) * visitBytes > stream.sizeg() ) {
        ERROR_LOG( "Kingdom visit list of " << visits << " entries is longer than its record" );
        stream.setfail( true );
        return stream;
    }
    kingdom._visitObjects.resize( visits );
    for ( IndexObject & visit : kingdom._visitObjects ) {
        stream >> visit;
    }

    stream >> kingdom._puzzle >> kingdom._visitedTents >> kingdom._heroesCondLoss;

    stream >> kingdom._lastBattleWinHeroID;
    // A bad id here is replaced and not treated as damage, because having no such hero is a normal
    // state. Heroes::UNKNOWN itself is the upper end of the valid range.
    if ( kingdom._lastBattleWinHeroID < 0 || kingdom._lastBattleWinHeroID > Heroes::UNKNOWN ) {
        kingdom._lastBattleWinHeroID = Heroes::UNKNOWN;
    }

    kingdom._overviewPosition = -1;
    if ( version > LAST_VERSION_WITHOUT_OVERVIEW_POSITION ) {
        stream >> kingdom._overviewPosition;
    }
    return stream;
}

StreamBase & operator<<( StreamBase & stream, const Kingdoms & kingdoms )
{
    stream.put32( static_cast<uint32_t>( kingdoms._kingdoms.size() ) );
    for ( const Kingdom & kingdom : kingdoms._kingdoms ) {
        stream << kingdom;
    }
    return stream;
}

// Reads the slots in order and stops at the first bad one; the slots after it stay freshly
// constructed.
StreamBase & operator>>( StreamBase & stream, Kingdoms & kingdoms )
{
    // Slots keep nothing of the previous game, not even a treasury, whatever the record holds.
    for ( Kingdom & kingdom : kingdoms._kingdoms ) {
        kingdom = Kingdom();
    }

    const uint32_t count = stream.get32();
    // The slot count is fixed, so any other number means that the records cannot be matched to the
    // slots.
    if ( count != Kingdoms::SLOTS ) {
        ERROR_LOG( "Saved game holds " << count << " kingdoms instead of " << Kingdoms::SLOTS );
        stream.setfail( true );
        return stream;
    }

    for ( size_t slot = 0; slot < Kingdoms::SLOTS; ++slot ) {
        Kingdom & kingdom = kingdoms._kingdoms[slot];
        stream >> kingdom;
        if ( stream.fail() ) {
            return stream;
        }
        // Two kingdoms claiming one colour would share its heroes and towns.
        const int slotColor = 1 << slot;
        // Slot 2 may hold colour 4 or the unused colour 0. As each slot has its own bit, this
        // alone rules out a colour appearing twice.
        if ( kingdom.GetColor() != 0 && kingdom.GetColor() != slotColor ) {
            ERROR_LOG( "Kingdom slot " << slot << " holds colour " << kingdom.GetColor() );
            stream.setfail( true );
            return stream;
        }
    }
    return stream;
}
