/*
 * Keeps the rules and state of towns: what may be built, who may be recruited, which army defends,
 * and how all of it is saved. The building mask is the shared state, and prices, spell teaching,
 * bonuses and siege strength are worked out from it on demand. Visiting heroes are not stored in
 * the town but looked up in the world each time, as a pair of guest first and guard second.
 * AllCastles owns the towns and finds them by tile, while VecCastles holds plain pointers saved as
 * entrance indexes, so the towns must be loaded before such lists.
 */
#include "castle.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "agg_async.h"
#include "ai.h"
#include "battle_board.h"
#include "battle_tower.h"
#include "building_tables.h"
#include "color.h"
#include "direction.h"
#include "game.h"
#include "game_static.h"
#include "heroes.h"
#include "kingdom.h"
#include "logging.h"
#include "m82.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "payment.h"
#include "profit.h"
#include "race.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "skill.h"
#include "translations.h"
#include "troop.h"
#include "world.h"

namespace {
    // setName translates these before comparing them with the names in use. Once all 72
    // translations are taken, a further town finds no free name here.
    constexpr std::array<const char *, 72> defaultCastleNames{
        "Blackridge", "Pinehurst",    "Woodhaven",   "Hillstone",    "Whiteshield", "Bloodreign",  "Dragontooth", "Greywind",
        "Blackwind",  "Portsmith",    "Middle Gate", "Tundara",      "Vulcania",    "Sansobar",    "Atlantium",   "Baywatch",
        "Wildabar",   "Fountainhead", "Vertigo",     "Winterkill",   "Nightshadow", "Sandcaster",  "Lakeside",    "Olympus",
        "Ravenmoor",  "Thornwick",    "Caldrex",     "Dunmarrow",    "Elmsreach",   "Kestrelholm", "Greyfang",    "Bramblegate",
        "Algary",     "Sorpigal",     "New Dawn",    "Erliquin",     "Avone",       "Big Oak",     "Hampshire",   "Chandler",
        "South Mill", "Weed Patch",   "Roc Haven",   "Avalon",       "Antioch",     "Brownston",   "Weddington",  "Whittingham",
        "Westfork",   "Hilltop",      "Yorksford",   "Sherman",      "Roscomon",    "Elk's Head",  "Cathcart",    "Viper's Nest",
        "Pig's Eye",  "Blacksford",   "Burton",      "Blackburn",    "Lankershire", "Lombard",     "Timberhill",  "Fenton",
        "Troy",       "Forder Oaks",  "Meramec",     "Quick Silver", "Westmoor",    "Willow",      "Sheltemburg", "Corackston"
    };

    // The six basic dwellings without their upgrades. A purchased upgrade leaves the basic bit
    // set, so CountBuildings counts an upgraded dwelling once and getBuildingValue adds the
    // upgrade on its own.
    constexpr uint32_t dwellingBits =
        DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3 | DWELLING_MONSTER4 | DWELLING_MONSTER5 | DWELLING_MONSTER6;

    // Upgrades of each race: bits the race never has report -5 in a castle.
    uint32_t castleRaceUpgrades( const int race )
    {
        // GetUpgradeBuilding uses this mask to offer an upgrade and CheckBuyBuilding uses it to
        // refuse one, so the two agree. For example, a Knight may upgrade the third dwelling but a
        // Barbarian may not. A race outside the six gets 0 and therefore no upgrades.
        switch ( race ) {
            case Race::KNIGHT:
                return DWELLING_UPGRADE2 | DWELLING_UPGRADE3 | DWELLING_UPGRADE4 | DWELLING_UPGRADE5 | DWELLING_UPGRADE6;
            case Race::BARBARIAN:
                return DWELLING_UPGRADE2 | DWELLING_UPGRADE4 | DWELLING_UPGRADE5;
            case Race::SORCERESS:
                return DWELLING_UPGRADE2 | DWELLING_UPGRADE3 | DWELLING_UPGRADE4;
            case Race::WARLOCK:
                return DWELLING_UPGRADE4 | DWELLING_UPGRADE6 | DWELLING_UPGRADE7;
            case Race::WIZARD:
                return DWELLING_UPGRADE3 | DWELLING_UPGRADE5 | DWELLING_UPGRADE6;
            case Race::NECROMANCER:
                return DWELLING_UPGRADE2 | DWELLING_UPGRADE3 | DWELLING_UPGRADE4 | DWELLING_UPGRADE5;
            default:
                return 0;
        }
    }

    // One row of the prerequisite table: all bits of the race's mask must stand before the
    // building can be bought, and 0 asks for nothing. Only direct prerequisites need listing: the
    // Sorceress's D4 names D3 and the first mage guild but not D1, because D3 already demands D1.
    // The column order must match Race::TableColumn, which picks the entry.
    struct CastleRequirement
    {
        uint32_t building;
        // Knight, Barbarian, Sorceress, Warlock, Wizard, Necromancer.
        std::array<uint32_t, 6> race;
    };

    constexpr uint32_t D1 = DWELLING_MONSTER1;
    constexpr uint32_t D2 = DWELLING_MONSTER2;
    constexpr uint32_t D3 = DWELLING_MONSTER3;
    constexpr uint32_t D4 = DWELLING_MONSTER4;
    constexpr uint32_t D5 = DWELLING_MONSTER5;
    constexpr uint32_t D6 = DWELLING_MONSTER6;

    // clang-format off
    constexpr std::array<CastleRequirement, 12> castleRequirements{ {
        { BUILD_SPEC, { 0, 0, 0, 0, BUILD_MAGEGUILD1, 0 } },
        { D2, { D1, D1, D1 | BUILD_TAVERN, D1, D1, D1 } },
        { D3, { D1 | BUILD_WELL, D1, D1, D1, D1, D1 } },
        { D4, { D1 | BUILD_TAVERN, D1, D3 | BUILD_MAGEGUILD1, D2, D2, D3 | BUILD_THIEVESGUILD } },
        { D5, { D2 | D3 | D4, D2 | D3 | D4, D4, D3, D3 | BUILD_MAGEGUILD1, D2 | BUILD_MAGEGUILD1 } },
        { D6, { D2 | D3 | D4, D5, D5, D4 | D5, D4 | D5, D5 } },
        { DWELLING_UPGRADE2, { D2 | D3 | D4, D2 | D3 | D4, D2 | BUILD_WELL, 0, 0, D2 } },
        { DWELLING_UPGRADE3, { D2 | D3 | D4, 0, D3 | D4, 0, D3 | BUILD_WELL, D3 } },
        { DWELLING_UPGRADE4, { D2 | D3 | D4, D2 | D3 | D4, D4, D4, 0, D4 } },
        { DWELLING_UPGRADE5, { D5, D5, 0, 0, D5 | BUILD_SPEC, D5 | BUILD_MAGEGUILD2 } },
        { DWELLING_UPGRADE6, { D6, 0, 0, D6, D6, 0 } },
        { DWELLING_UPGRADE7, { 0, 0, 0, DWELLING_UPGRADE6, 0, 0 } },
    } };
    // clang-format on

    // At most three tiles, kept in place: the build checks ask for them often.
    struct ShipyardRow
    {
        // Only the first count entries are filled. The rest stay 0, which is itself a valid tile
        // index, so loops must go through begin() and end(), which stop at count.
        std::array<int32_t, 3> indexes{};
        size_t count{ 0 };

        const int32_t * begin() const { return indexes.data(); }
        const int32_t * end() const { return indexes.data() + count; }
    };

    // The shipyard row lies two rows below the entrance; only its tiles inside the map
    // count, so a town on the left or right edge never reaches into another row.
    ShipyardRow shipyardRowIndexes( const norvane::Point & center )
    {
        ShipyardRow row;
        // A town in the last two rows of the map has no shipyard row at all. The empty result
        // makes HaveNearlySea false, so a shipyard is unavailable there.
        if ( !Maps::isValidAbsPoint( center.x, center.y + 2 ) ) {
            return row;
        }
        // The order is the one a new boat looks for free water in: left, right, middle.
        for ( const int32_t dx : { -1, 1, 0 } ) {
            // For a town at (0, 5) the left tile (-1, 7) is skipped and the row holds (1, 7) and
            // then (0, 7), with count 2.
            if ( Maps::isValidAbsPoint( center.x + dx, center.y + 2 ) ) {
                row.indexes[row.count++] = Maps::GetIndexFromAbsPoint( center.x + dx, center.y + 2 );
            }
        }
        return row;
    }

    void appendCastleBonusLine( std::string * text, const char * name, const int value, const bool lineBreak )
    {
        // Callers that need only the number pass no text, so the bonus methods can serve both the
        // calculation and the explanation shown to the player.
        if ( text == nullptr ) {
            return;
        }
        text->append( name != nullptr ? name : "" );
        Skill::StringAppendModifiers( *text, value );
        if ( lineBreak ) {
            text->append( "\n" );
        }
    }
} // namespace

// The position (-1, -1) lies off the map and marks a town still to be filled in, as the list
// loader does before it reads a record.
Castle::Castle() : MapPosition( norvane::Point( -1, -1 ) )
{
    // The army is given the address of this very object's captain. Each constructor does this, and
    // so does the loader after reading the army, so that the link never points into another town.
    _army.SetCommander( &_captain );
}

Castle::Castle( const int32_t x, const int32_t y, const int race ) : MapPosition( norvane::Point( x, y ) ), _race( race )
{
    _army.SetCommander( &_captain );
}

Castle::Castle( const int race, const int color, std::string name, const norvane::Point & center, const uint32_t buildings )
    : MapPosition( center ), ColorBase( color ), _race( race ), _building( buildings ), _name( std::move( name ) )
{
    // The garrison has a colour of its own, which has to follow the town's here, in ChangeColor
    // and after loading.
    _army.SetColor( _color );
    _army.SetCommander( &_captain );
}

// The footprint is five tiles wide on the entrance row and three on the row above. With the
// entrance at (10, 10) it covers x 8 to 12 at y 10 and x 9 to 11 at y 9, so (8, 9) is outside.
bool Castle::isPosition( const norvane::Point & point ) const
{
    const norvane::Point & center = GetCenter();
    if ( point.y == center.y && ( point.x == center.x - 2 || point.x == center.x + 2 ) ) {
        return true;
    }
    return point.x >= center.x - 1 && point.x <= center.x + 1 && point.y >= center.y - 1 && point.y <= center.y;
}

int Castle::GetControl() const
{
    // A town without a player's colour counts as computer controlled, since there is no player to
    // ask.
    return ( _color & Color::ALL ) != 0 ? Players::GetPlayerControl( _color ) : CONTROL_AI;
}

void Castle::ChangeColor( const int color )
{
    SetColor( color );
    _army.SetColor( _color );
}

// A dwelling and its upgrade share one population slot, so upgrading keeps the creatures waiting
// there, and the Warlock's two upgrades of the sixth dwelling both lead to the last slot. Any
// value that is not a single dwelling or upgrade bit gives a null pointer, which a caller must
// rule out before dereferencing.
uint32_t * Castle::GetDwelling( const uint32_t building )
{
    switch ( building ) {
        case DWELLING_MONSTER1:
            return &_dwelling[0];
        case DWELLING_MONSTER2:
        case DWELLING_UPGRADE2:
            return &_dwelling[1];
        case DWELLING_MONSTER3:
        case DWELLING_UPGRADE3:
            return &_dwelling[2];
        case DWELLING_MONSTER4:
        case DWELLING_UPGRADE4:
            return &_dwelling[3];
        case DWELLING_MONSTER5:
        case DWELLING_UPGRADE5:
            return &_dwelling[4];
        case DWELLING_MONSTER6:
        case DWELLING_UPGRADE6:
        case DWELLING_UPGRADE7:
            return &_dwelling[5];
        default:
            return nullptr;
    }
}

CastleHeroes Castle::GetHeroes() const
{
    return world.GetHeroes( *this );
}

// Tests go from space in the town to the kingdom's hero limit and then its funds, and the first
// failure supplies the reason. Nothing is changed, so it can be called just to decide whether to
// offer a hero.
bool Castle::AllowBuyHero( const Heroes & hero, std::string * reason ) const
{
    const auto refuse = [reason]( const char * text ) {
        if ( reason != nullptr ) {
            *reason = Translation::gettext( text );
        }
        return false;
    };

    const CastleHeroes heroes = GetHeroes();
    // A newcomer needs the guest's place. A present guest blocks it unless guardians are allowed
    // and the guard's place is free, in which case RecruitHero moves the guest up. A guard alone
    // does not block recruiting.
    if ( heroes.first != nullptr && ( !Settings::Get().ExtCastleAllowGuardians() || heroes.second != nullptr ) ) {
        return refuse( "Cannot recruit - you already have a Hero in this town." );
    }
    // The guest will move up as guard and take the garrison along.
    if ( heroes.first != nullptr && !heroes.first->GetArmy().CanJoinTroops( _army ) ) {
        return refuse( "Cannot recruit - guest to guard automove error." );
    }
    const Kingdom & kingdom = world.GetKingdom( _color );
    // The two calls differ only in the first argument: without it a refusal is reported as too
    // many heroes, and with it as a lack of funds. Asking in this order keeps the two reasons
    // apart.
    if ( !kingdom.AllowRecruitHero( false, hero.GetLevel() ) ) {
        return refuse( "Cannot recruit - you have too many Heroes." );
    }
    if ( !kingdom.AllowRecruitHero( true, hero.GetLevel() ) ) {
        return refuse( "Cannot afford a Hero" );
    }
    return true;
}

Heroes * Castle::RecruitHero( Heroes * hero )
{
    if ( hero == nullptr || !AllowBuyHero( *hero ) ) {
        return nullptr;
    }

    // After the check above, a guest found here has no guard beside him, so the swap makes him the
    // guard and hands him the garrison. This has to come before Recruit, because the newcomer
    // takes the entrance.
    CastleHeroes heroes = GetHeroes();
    if ( heroes.first != nullptr ) {
        SwapCastleHeroes( heroes );
    }
    if ( !hero->Recruit( *this ) ) {
        return nullptr;
    }
    // Payment waits until Recruit has succeeded, so a failed recruitment costs nothing. The new
    // hero then learns from the guild at once, as EducateHeroes runs only when something is built.
    world.GetKingdom( _color ).OddFundsResource( PaymentConditions::RecruitHero( hero->GetLevel() ) );
    MageGuildEducateHero( *hero );
    return hero;
}

// Exchanges guest and guard, and also works with one of them missing, which then simply moves a
// hero up or down. Position, guardian mode and the entrance tile are changed together, and the
// caller's pair is rewritten to match. With no heroes, or no guard tile on the map, nothing
// changes.
void Castle::SwapCastleHeroes( CastleHeroes & heroes )
{
    Heroes * guest = heroes.first;
    Heroes * guard = heroes.second;
    if ( guest == nullptr && guard == nullptr ) {
        return;
    }

    const norvane::Point & center = GetCenter();
    // A town on the top row has no guard place on the map.
    if ( !Maps::isValidAbsPoint( center.x, center.y - 1 ) ) {
        return;
    }
    const norvane::Point guardPlace( center.x, center.y - 1 );
    Maps::Tiles & entrance = world.GetTiles( GetIndex() );

    if ( guest != nullptr ) {
        // Only a tile that names the guest gives it up; the entrance belongs to the town otherwise.
        if ( entrance.GetHeroes() == guest ) {
            entrance.SetHeroes( nullptr );
        }
        guest->ResetModes( Heroes::SLEEPING );
        guest->SetModes( Heroes::TOWN_GUARDIAN );
        guest->SetCenter( guardPlace );
        // A route planned from the old tile no longer starts where the hero stands, so it is
        // dropped. The same holds for the guard coming down.
        guest->GetPath().Reset();
    }
    if ( guard != nullptr ) {
        guard->ResetModes( Heroes::TOWN_GUARDIAN );
        guard->SetCenter( center );
        guard->GetPath().Reset();
        entrance.SetHeroes( guard );
    }
    // From now on GetArmy answers with the new guard's army, so troops left in the garrison would
    // drop out of its view. When two heroes trade places a guard was there already and the
    // garrison is left alone.
    if ( guest != nullptr && guard == nullptr ) {
        guest->GetArmy().JoinTroops( _army );
    }
    // The old guard becomes the guest and the old guest the guard, so a caller can go on using the
    // pair without another lookup.
    heroes = { guard, guest };
}

// Picks a random unused name by walking a shuffled copy of the list, which tries each name once
// and cannot loop forever. The comparison uses translated text, so the set passed in must hold
// names in the current language. If every name is taken, the present name stays as it is.
void Castle::setName( const std::set<std::string> & usedNames )
{
    std::vector<const char *> names( defaultCastleNames.begin(), defaultCastleNames.end() );
    std::shuffle( names.begin(), names.end(), Rand::CurrentThreadRandomDevice() );
    for ( const char * name : names ) {
        const std::string translated = Translation::gettext( name );
        if ( usedNames.count( translated ) == 0 ) {
            _name = translated;
            return;
        }
    }
}

void Castle::Scoute() const
{
    Maps::ClearFog( GetIndex(), Game::GetViewDistance( 1 ), _color );
}

std::string Castle::String() const
{
    std::ostringstream os;
    os << "name and type   : " << _name << ", " << Race::String( _race ) << std::endl;
    os << "color           : " << Color::String( _color ) << std::endl;
    os << "dwellings       : ";
    for ( size_t level = 0; level < _dwelling.size(); ++level ) {
        // Level 1, the second dwelling, maps to DWELLING_UPGRADE2 and level 5 to
        // DWELLING_UPGRADE6, which relies on the upgrade bits being adjacent. The first dwelling
        // has no upgrade. The Warlock's seventh upgrade needs the sixth, so its star is already
        // there.
        const uint32_t upgrade = level == 0 ? 0 : ( DWELLING_UPGRADE2 << ( level - 1 ) );
        os << _dwelling[level] << ( upgrade != 0 && isBuild( upgrade ) ? "* " : " " );
    }
    os << std::endl;
    os << "buildings       : " << CountBuildings() << " (mage guild: " << GetLevelMageGuild() << ")" << std::endl;
    os << "coast/has boat  : " << ( HaveNearlySea() ? "yes" : "no" ) << " / " << ( PresentBoat() ? "yes" : "no" ) << std::endl;
    os << "is castle       : " << ( isCastle() ? "yes" : "no" ) << " (" << getBuildingValue() << ")" << std::endl;
    os << "army            : " << _army.GetCount() << std::endl;
    const CastleHeroes heroes = GetHeroes();
    os << "army guard      : " << ( heroes.second != nullptr ? heroes.second->GetArmy().GetCount() : 0 ) << std::endl;
    os << "army guest      : " << ( heroes.first != nullptr ? heroes.first->GetArmy().GetCount() : 0 ) << std::endl;
    return os.str();
}

// Searches from the top, so the highest level built wins; 0 means no guild. The shift needs the
// five guild bits to be adjacent and in rising order.
int Castle::GetLevelMageGuild() const
{
    for ( int level = 5; level >= 1; --level ) {
        if ( isBuild( BUILD_MAGEGUILD1 << ( level - 1 ) ) ) {
            return level;
        }
    }
    return 0;
}

bool Castle::HaveLibraryCapability() const
{
    return _race == Race::WIZARD;
}

bool Castle::isLibraryBuild() const
{
    // BUILD_SPEC is one bit shared by all races with a different meaning for each, so it must be
    // tested together with the race, here and in the bonus methods below.
    return _race == Race::WIZARD && isBuild( BUILD_SPEC );
}

bool Castle::isFortificationBuild() const
{
    return _race == Race::KNIGHT && isBuild( BUILD_SPEC );
}

bool Castle::isNecromancyShrineBuild() const
{
    return _race == Race::NECROMANCER && isBuild( BUILD_SHRINE );
}

// Counts buildings for the town's value. Of the guild only the first level is counted and of the
// dwellings only the basic six; getBuildingValue adds weight for the higher ones. The tavern bit
// is dropped for a Necromancer, who cannot buy one, and the shrine takes part only on maps where
// it can be bought.
uint32_t Castle::CountBuildings() const
{
    uint32_t counted = _building & ( 0x1FFFu | BUILD_MAGEGUILD1 | dwellingBits );
    if ( _race == Race::NECROMANCER ) {
        counted &= ~static_cast<uint32_t>( BUILD_TAVERN );
        if ( Settings::Get().isCurrentMapBrannock() && isBuild( BUILD_SHRINE ) ) {
            counted |= BUILD_SHRINE;
        }
    }
    uint32_t count = 0;
    // Subtracting 1 and masking clears the lowest set bit, so the loop runs once per building:
    // 1011 becomes 1010, then 1000, then 0, which gives 3.
    for ( ; counted != 0; counted &= counted - 1 ) {
        ++count;
    }
    return count;
}

// A rough worth used to order towns, with extra weight on top of the plain count. A full mage
// guild gives 1 from the count and 1 + 2 + 3 + 4 here, 11 in all; the sixth dwelling gives 1 + 6 =
// 7.
uint32_t Castle::getBuildingValue() const
{
    uint32_t value = CountBuildings();
    value += isBuild( BUILD_CASTLE ) ? 5 : 0;
    value += isBuild( DWELLING_MONSTER6 ) ? 6 : 0;
    for ( const uint32_t upgrade : { DWELLING_UPGRADE2, DWELLING_UPGRADE3, DWELLING_UPGRADE4, DWELLING_UPGRADE5, DWELLING_UPGRADE6 } ) {
        value += isBuild( upgrade ) ? 1 : 0;
    }
    value += isBuild( DWELLING_UPGRADE7 ) ? 2 : 0;
    value += isBuild( BUILD_MAGEGUILD2 ) ? 1 : 0;
    value += isBuild( BUILD_MAGEGUILD3 ) ? 2 : 0;
    value += isBuild( BUILD_MAGEGUILD4 ) ? 3 : 0;
    value += isBuild( BUILD_MAGEGUILD5 ) ? 4 : 0;
    return value;
}

// Returns a mask in which every bit is needed. A race without a table column and a building
// without a row both give 0, which CheckBuyBuilding reads as no prerequisite.
uint32_t Castle::GetBuildingRequirement( const uint32_t building ) const
{
    const int column = Race::TableColumn( _race );
    if ( column < 0 ) {
        return 0;
    }
    for ( const CastleRequirement & requirement : castleRequirements ) {
        if ( requirement.building == building ) {
            return requirement.race[static_cast<size_t>( column )];
        }
    }
    return 0;
}

// Tells which building comes after the given one, and returns the same value when there is none,
// so callers can compare the two. For the guild and the tent the answer does not depend on what is
// built.
uint32_t Castle::GetUpgradeBuilding( const uint32_t building ) const
{
    switch ( building ) {
        case BUILD_MAGEGUILD1:
        case BUILD_MAGEGUILD2:
        case BUILD_MAGEGUILD3:
        case BUILD_MAGEGUILD4:
            return building << 1;
        case BUILD_TENT:
            return BUILD_CASTLE;
        default:
            break;
    }
    // Only a single basic dwelling bit passes. The middle test rejects combined masks, because a
    // power of two shares no bit with the number one below it.
    if ( ( building & dwellingBits ) == 0 || ( building & ( building - 1 ) ) != 0 || building == DWELLING_MONSTER1 ) {
        return building;
    }
    // Each upgrade bit lies five places above its dwelling's bit. Whether the race really has that
    // upgrade is checked at the end, and a Knight's second dwelling passes while a Warlock's does
    // not.
    const uint32_t upgrade = building << 5;
    // The Warlock's sixth dwelling has two upgrades, bought one after the other.
    if ( building == DWELLING_MONSTER6 && _race == Race::WARLOCK && isBuild( DWELLING_UPGRADE6 ) ) {
        return DWELLING_UPGRADE7;
    }
    return ( castleRaceUpgrades( _race ) & upgrade ) != 0 ? upgrade : building;
}

// The order of the tests decides which reason is reported. Lasting obstacles come first, then the
// daily limit, the missing castle, the prerequisites and finally the price. A Necromancer's tavern
// is therefore unavailable even on a day when building is over, and lack of funds is reported only
// when nothing else stands in the way.
int Castle::CheckBuyBuilding( const uint32_t building ) const
{
    if ( isBuild( building ) ) {
        return BUILDING_ALREADY_BUILT;
    }

    switch ( building ) {
        case BUILD_TAVERN:
            if ( _race == Race::NECROMANCER ) {
                return BUILDING_UNAVAILABLE;
            }
            break;
        case BUILD_SHIPYARD:
            if ( !HaveNearlySea() ) {
                return BUILDING_UNAVAILABLE;
            }
            break;
        case BUILD_CASTLE:
            if ( !Modes( ALLOWCASTLE ) ) {
                return BUILDING_UNAVAILABLE;
            }
            break;
        case BUILD_SHRINE:
            if ( _race != Race::NECROMANCER || !Settings::Get().isCurrentMapBrannock() ) {
                return BUILDING_UNAVAILABLE;
            }
            break;
        default:
            break;
    }

    if ( !Modes( ALLOWBUILD ) ) {
        return BUILDING_NOT_TODAY;
    }

    // A castle has replaced its tent, so the tent can't be bought again. A plain town can buy
    // nothing but the castle.
    if ( isCastle() ) {
        if ( building == BUILD_TENT ) {
            return BUILDING_UNAVAILABLE;
        }
        // This is a comparison of values, not of bits: everything from DWELLING_UPGRADE2 upwards
        // is treated as an upgrade. A building bit added above it would be refused for all races
        // unless castleRaceUpgrades lists it.
        if ( building >= DWELLING_UPGRADE2 && ( castleRaceUpgrades( _race ) & building ) == 0 ) {
            return BUILDING_NO_UPGRADE;
        }
    }
    else if ( building != BUILD_CASTLE ) {
        return BUILDING_NEEDS_CASTLE;
    }

    const uint32_t requirement = GetBuildingRequirement( building );
    // Comparing with the whole mask demands all prerequisites; a plain non-zero test would accept
    // a Knight's fourth dwelling with the first dwelling but no tavern.
    if ( ( _building & requirement ) != requirement ) {
        return BUILDING_REQUIRES;
    }

    if ( !world.GetKingdom( _color ).AllowPayment( PaymentConditions::BuyBuilding( _race, building ) ) ) {
        return BUILDING_NO_FUNDS;
    }
    return BUILDING_ALLOWED;
}

// Pays, sets the building bit, applies what the building brings at once and uses up the town's
// permission to build. A refused purchase changes nothing.
bool Castle::BuyBuilding( const uint32_t building )
{
    if ( !AllowBuyBuilding( building ) ) {
        return false;
    }

    world.GetKingdom( _color ).OddFundsResource( PaymentConditions::BuyBuilding( _race, building ) );
    // The bit has to be set before the switch, since the guild level and the library test read it.
    // Otherwise heroes would be taught at the old level.
    _building |= building;

    switch ( building ) {
        case BUILD_CASTLE:
            _building &= ~static_cast<uint32_t>( BUILD_TENT );
            Maps::UpdateCastleSprite( GetCenter(), _race, false, false );
            Maps::ClearFog( GetIndex(), Game::GetViewDistance( 1 ), _color );
            break;
        // A new dwelling opens with one growth's worth of creatures. Upgrades have no case here
        // because they go on using the basic dwelling's population.
        case DWELLING_MONSTER1:
        case DWELLING_MONSTER2:
        case DWELLING_MONSTER3:
        case DWELLING_MONSTER4:
        case DWELLING_MONSTER5:
        case DWELLING_MONSTER6:
            *GetDwelling( building ) = Monster( _race, building ).GetGrown();
            break;
        case BUILD_CAPTAIN:
            // A new captain starts from the race's skills and book, then learns what the guild offers.
            _captain.LoadDefaults( HeroBase::CAPTAIN, _race );
            MageGuildEducateHero( _captain );
            break;
        case BUILD_MAGEGUILD1:
        case BUILD_MAGEGUILD2:
        case BUILD_MAGEGUILD3:
        case BUILD_MAGEGUILD4:
        case BUILD_MAGEGUILD5:
            EducateHeroes();
            break;
        // A Wizard's library changes what the guild teaches, so everyone present is taught again.
        // For other races this building has no effect on spells.
        case BUILD_SPEC:
            if ( isLibraryBuild() ) {
                EducateHeroes();
            }
            break;
        default:
            break;
    }

    ResetModes( ALLOWBUILD );
    return true;
}

// Sums up the town in one status. Anything that can be bought now wins, then something that lacks
// only funds, then something that lacks prerequisites; BUILDING_NONE means nothing is left to wait
// for.
int Castle::GetAllBuildingStatus( const Castle & castle )
{
    if ( !castle.Modes( ALLOWBUILD ) ) {
        return BUILDING_NOT_TODAY;
    }
    if ( !castle.isCastle() ) {
        return BUILDING_NEEDS_CASTLE;
    }

    bool noFunds = false;
    bool requires = false;
    // Walks through all 32 bits. Shifting the top bit out of an unsigned value gives 0, which ends
    // the loop.
    for ( uint32_t bit = 1; bit != 0; bit <<= 1 ) {
        if ( castle.isBuild( bit ) ) {
            continue;
        }
        const int status = castle.CheckBuyBuilding( bit );
        if ( status == BUILDING_ALLOWED ) {
            return BUILDING_ALLOWED;
        }
        noFunds = noFunds || status == BUILDING_NO_FUNDS;
        requires = requires || status == BUILDING_REQUIRES;
    }
    if ( noFunds ) {
        return BUILDING_NO_FUNDS;
    }
    return requires ? BUILDING_REQUIRES : BUILDING_NONE;
}

const char * Castle::GetStringBuilding( const uint32_t building, const int race )
{
    return norvane::getBuildingName( race, static_cast<building_t>( building ) );
}

const char * Castle::GetDescriptionBuilding( const uint32_t building, const int race )
{
    return norvane::getBuildingDescription( race, static_cast<building_t>( building ) );
}

std::string Castle::GetDescriptionBuilding( const uint32_t building ) const
{
    // The lookup's result is tested for null because building a std::string from a null pointer is
    // undefined.
    const char * plain = GetDescriptionBuilding( building, _race );
    std::string text = plain != nullptr ? plain : "";

    // Puts the number in place of the first placeholder. A text without one, such as a special
    // building that yields no gold, stays unchanged.
    const auto fillCount = [&text]( const uint32_t count ) {
        const std::string placeholder = "%{count}";
        const size_t found = text.find( placeholder );
        if ( found != std::string::npos ) {
            text.replace( found, placeholder.size(), std::to_string( count ) );
        }
    };

    switch ( building ) {
        case BUILD_WELL:
            fillCount( GameStatic::GetCastleGrownWell() );
            break;
        case BUILD_WEL2:
            fillCount( GameStatic::GetCastleGrownWel2() );
            break;
        case BUILD_STATUE:
        case BUILD_SPEC:
            fillCount( static_cast<uint32_t>( ProfitConditions::FromBuilding( building, _race ).gold ) );
            break;
        case BUILD_CASTLE:
            fillCount( static_cast<uint32_t>( ProfitConditions::FromBuilding( BUILD_CASTLE, _race ).gold ) );
            // Tower and moat details describe standing defences, so a plain town looking at the
            // castle it could build sees just the income.
            if ( isCastle() ) {
                text += "\n \n";
                text += Battle::Tower::GetInfo( *this );
                if ( isBuild( BUILD_MOAT ) ) {
                    text += "\n \n";
                    text += Battle::Board::GetMoatInfo();
                }
            }
            break;
        default:
            break;
    }
    return text;
}

// No building raises attack, and the same goes for defense and knowledge below. The text is left
// untouched, so no empty line appears in an explanation.
int Castle::GetAttackModificator( std::string * /* text */ ) const
{
    return 0;
}

int Castle::GetDefenseModificator( std::string * /* text */ ) const
{
    return 0;
}

int Castle::GetKnowledgeModificator( std::string * /* text */ ) const
{
    return 0;
}

int Castle::GetPowerModificator( std::string * text ) const
{
    if ( _race != Race::NECROMANCER || !isBuild( BUILD_SPEC ) ) {
        return 0;
    }
    constexpr int stormBonus = 2;
    appendCastleBonusLine( text, GetStringBuilding( BUILD_SPEC ), stormBonus, false );
    return stormBonus;
}

// Bonuses add up, each with its own line: a Barbarian town with a tavern and its special building
// gives 1 + 2 = 3.
int Castle::GetMoraleModificator( std::string * text ) const
{
    int result = 0;
    if ( isBuild( BUILD_TAVERN ) ) {
        appendCastleBonusLine( text, GetStringBuilding( BUILD_TAVERN ), 1, true );
        result += 1;
    }
    if ( _race == Race::BARBARIAN && isBuild( BUILD_SPEC ) ) {
        appendCastleBonusLine( text, GetStringBuilding( BUILD_SPEC ), 2, true );
        result += 2;
    }
    return result;
}

int Castle::GetLuckModificator( std::string * text ) const
{
    if ( _race != Race::SORCERESS || !isBuild( BUILD_SPEC ) ) {
        return 0;
    }
    appendCastleBonusLine( text, GetStringBuilding( BUILD_SPEC ), 2, true );
    return 2;
}

// The guard's army stands for the town when there is a guard, otherwise the garrison does; a guest
// is ignored. The reference belongs to whoever holds the place now, so ask again after
// SwapCastleHeroes.
const Army & Castle::GetArmy() const
{
    const CastleHeroes heroes = GetHeroes();
    return heroes.second != nullptr ? heroes.second->GetArmy() : _army;
}

Army & Castle::GetArmy()
{
    const CastleHeroes heroes = GetHeroes();
    return heroes.second != nullptr ? heroes.second->GetArmy() : _army;
}

// Unlike GetArmy, this turns to the guest before the garrison, so it gives a hero's army whenever
// a hero is present.
const Army & Castle::GetActualArmy() const
{
    const CastleHeroes heroes = GetHeroes();
    if ( heroes.second != nullptr ) {
        return heroes.second->GetArmy();
    }
    return heroes.first != nullptr ? heroes.first->GetArmy() : _army;
}

Army & Castle::GetActualArmy()
{
    const CastleHeroes heroes = GetHeroes();
    if ( heroes.second != nullptr ) {
        return heroes.second->GetArmy();
    }
    return heroes.first != nullptr ? heroes.first->GetArmy() : _army;
}

// The guard defends if there is one, else the guest, and takes the strongest garrison troops into
// his army. The computer player's step comes last and so sees the armies after this transfer.
void Castle::ActionPreBattle()
{
    const CastleHeroes heroes = GetHeroes();
    Heroes * defender = heroes.second != nullptr ? heroes.second : heroes.first;
    if ( defender != nullptr && _army.isValid() ) {
        defender->GetArmy().JoinStrongestFromArmy( _army );
    }
    if ( isControlAI() ) {
        AI::Get().CastlePreBattle( *this );
    }
}

void Castle::ActionAfterBattle( const bool attackerWins )
{
    // A lost town keeps no garrison, and with the troops gone the mark of a custom army no longer
    // applies.
    if ( attackerWins ) {
        _army.Clean();
        ResetModes( CUSTOMARMY );
    }
    if ( isControlAI() ) {
        AI::Get().CastleAfterBattle( *this, attackerWins );
    }
}

// Estimates how hard the town is to take. Armies of 1000, a main tower worth 200 and both turrets
// give 1000 + 200 + 100 + 100 = 1400. A moat and a melee attacker without ballistics raise that to
// 2030, while an attacker who can deal with walls faces 1680. Without a moat the figures are 1750
// and 1610.
double Castle::GetGarrisonStrength( const Heroes * attacker ) const
{
    const CastleHeroes heroes = GetHeroes();
    double strength = heroes.first != nullptr ? heroes.first->GetArmy().GetStrength() : 0.0;
    // The guard's army is counted instead of the garrison, not in addition to it.
    if ( heroes.second != nullptr && Settings::Get().ExtCastleAllowGuardians() ) {
        strength += heroes.second->GetArmy().GetStrength();
    }
    else {
        strength += _army.GetStrength();
    }

    // An empty town, or a plain town without walls, is worth its armies alone.
    if ( !isCastle() || strength <= 1.0 ) {
        return strength;
    }

    const Battle::TowerStrength mainTower = Battle::GetTowerStrength( *this, Battle::TOWER_MAIN );
    const double towerStrength =
        Troop( Monster( Monster::ARCHER ), mainTower.count ).GetStrengthWithBonus( static_cast<int>( mainTower.bonus ), 0 );
    strength += towerStrength;
    // Each turret is counted at half the main tower, whatever its own count.
    if ( isBuild( BUILD_LEFTTURRET ) ) {
        strength += towerStrength * 0.5;
    }
    if ( isBuild( BUILD_RIGHTTURRET ) ) {
        strength += towerStrength * 0.5;
    }

    // Walls weigh most against an army that must close in and cannot batter them down.
    const bool moat = isBuild( BUILD_MOAT );
    // With no attacker given, the walls are assumed to hold, which yields the higher estimate.
    const bool wallsHold = attacker == nullptr ||
                           ( attacker->GetArmy().isMeleeDominantArmy() && !attacker->HasSecondarySkill( Skill::Secondary::BALLISTICS ) );
    if ( wallsHold ) {
        return strength * ( moat ? 1.45 : 1.25 );
    }
    return strength * ( moat ? 1.2 : 1.15 );
}

// Takes any commander, so heroes and the captain learn by the same rule from the present guild
// level and library.
void Castle::MageGuildEducateHero( HeroBase & commander ) const
{
    _mageGuild.educateHero( commander, GetLevelMageGuild(), isLibraryBuild() );
}

// Teaches everyone in the town after the guild or library has changed. The captain is included
// only while valid, since his object exists in every town, with or without his quarters.
void Castle::EducateHeroes()
{
    if ( GetLevelMageGuild() == 0 ) {
        return;
    }
    const CastleHeroes heroes = GetHeroes();
    if ( heroes.first != nullptr ) {
        MageGuildEducateHero( *heroes.first );
    }
    if ( heroes.second != nullptr ) {
        MageGuildEducateHero( *heroes.second );
    }
    if ( _captain.isValid() ) {
        MageGuildEducateHero( _captain );
    }
}

bool Castle::HaveNearlySea() const
{
    for ( const int32_t index : shipyardRowIndexes( GetCenter() ) ) {
        if ( world.GetTiles( index ).isWater() ) {
            return true;
        }
    }
    return false;
}

// A hero on a water tile is sailing, so his boat counts as present although the tile names the
// hero. The water test keeps heroes on land out.
bool TilePresentBoat( const Maps::Tiles & tile )
{
    const MP2::MapObjectType object = tile.GetObject( true );
    return tile.isWater() && ( object == MP2::OBJ_BOAT || object == MP2::OBJ_HEROES );
}

bool Castle::PresentBoat() const
{
    for ( const int32_t index : shipyardRowIndexes( GetCenter() ) ) {
        if ( TilePresentBoat( world.GetTiles( index ) ) ) {
            return true;
        }
    }
    return false;
}

// One boat at the shipyard is enough: another can be bought only when none of the row's tiles
// holds one.
bool Castle::AllowBuyBoat() const
{
    return HaveNearlySea() && isBuild( BUILD_SHIPYARD ) && world.GetKingdom( _color ).AllowPayment( PaymentConditions::BuyBoat() ) &&
           !PresentBoat();
}

bool Castle::BuyBoat() const
{
    if ( !AllowBuyBoat() ) {
        return false;
    }
    for ( const int32_t index : shipyardRowIndexes( GetCenter() ) ) {
        Maps::Tiles & tile = world.GetTiles( index );
        // AllowBuyBoat proves that there is water and no boat, but another object may still occupy
        // a tile, so each one is tested for being empty as well.
        if ( tile.GetObject( true ) != MP2::OBJ_NONE || !tile.isWater() ) {
            continue;
        }
        if ( isControlHuman() ) {
            AGG::PlaySound( M82::BUILDTWN, false );
        }
        // Paying inside the loop, once a tile is found, ties the cost to a boat that is really
        // placed.
        world.GetKingdom( _color ).OddFundsResource( PaymentConditions::BuyBoat() );
        // A new boat faces right.
        tile.setBoat( Direction::RIGHT );
        return true;
    }
    // No free water: nothing is paid and the player is told the purchase failed.
    return false;
}

void AllCastles::AddCastle( std::unique_ptr<Castle> && castle )
{
    if ( !castle ) {
        return;
    }

    // The centre and the position are taken before the move, after which the pointer is empty.
    // Towns sit behind unique_ptr, so their addresses stay the same as the vector grows and plain
    // pointers to them keep working.
    const norvane::Point center = castle->GetCenter();
    const size_t position = _castles.size();
    _castles.push_back( std::move( castle ) );

    // The five by five square around the entrance and the flag three rows above it.
    for ( int32_t dy = -2; dy <= 2; ++dy ) {
        // emplace leaves an existing entry alone, so a tile shared by two close towns stays with
        // the one added first. For an entrance at (10, 10) the square runs from (8, 8) to (12,
        // 12), and the flag is at (10, 7).
        for ( int32_t dx = -2; dx <= 2; ++dx ) {
            _castleTiles.emplace( tileKey( center.x + dx, center.y + dy ), position );
        }
    }
    _castleTiles.emplace( tileKey( center.x, center.y - 3 ), position );

    // Whatever a close neighbour claimed, the entrance and the guard's tile are this town's:
    // heroes enter, and saved kingdom lists find, a town by its entrance.
    _castleTiles[tileKey( center.x, center.y )] = position;
    _castleTiles[tileKey( center.x, center.y - 1 )] = position;
}

// Any claimed tile finds its town, not just the entrance; a tile no town claims gives a null
// pointer.
Castle * AllCastles::Get( const norvane::Point & point ) const
{
    const auto found = _castleTiles.find( tileKey( point.x, point.y ) );
    return found == _castleTiles.end() ? nullptr : _castles[found->second].get();
}

void AllCastles::Scoute( const int colors ) const
{
    for ( const std::unique_ptr<Castle> & castle : _castles ) {
        // The argument is a mask, so one call can scout for several colours.
        if ( ( castle->GetColor() & colors ) != 0 ) {
            castle->Scoute();
        }
    }
}

void AllCastles::Clear()
{
    // Both containers go together, because the tile map stores positions in the vector. Pointers
    // to the towns held elsewhere are dangling after this.
    _castleTiles.clear();
    _castles.clear();
}

Castle * VecCastles::GetFirstCastle() const
{
    const auto found = std::find_if( begin(), end(), []( const Castle * castle ) { return Castle::PredicateIsCastle( castle ); } );
    return found == end() ? nullptr : *found;
}

void VecCastles::SortByBuildingValue()
{
    // Sorts the most valuable first and puts null entries, which a loaded list may contain, at the
    // end. Two nulls compare as equal, as std::sort needs a strict ordering.
    std::sort( begin(), end(), []( const Castle * left, const Castle * right ) {
        if ( left == nullptr || right == nullptr ) {
            return right == nullptr && left != nullptr;
        }
        return left->getBuildingValue() > right->getBuildingValue();
    } );
}

void VecCastles::ChangeColors( const int oldColor, const int newColor )
{
    for ( Castle * castle : *this ) {
        // Here the colour must match exactly, unlike the mask in Scoute.
        if ( castle != nullptr && castle->GetColor() == oldColor ) {
            castle->ChangeColor( newColor );
        }
    }
}

// The order of fields is the save format and must match the reading operator step by step. The
// casts select the base class operators, so for the captain just the HeroBase part is written.
StreamBase & operator<<( StreamBase & stream, const Castle & castle )
{
    stream << static_cast<const MapPosition &>( castle ) << castle._modes << castle._race << castle._building;
    stream << static_cast<const HeroBase &>( castle._captain );
    stream << static_cast<const ColorBase &>( castle ) << castle._name << castle._mageGuild;
    // Writing the number of dwellings first lets the reader check it against its own array.
    stream << static_cast<uint32_t>( castle._dwelling.size() );
    for ( const uint32_t population : castle._dwelling ) {
        stream << population;
    }
    return stream << castle._army;
}

StreamBase & operator>>( StreamBase & stream, Castle & castle )
{
    stream >> static_cast<MapPosition &>( castle ) >> castle._modes >> castle._race >> castle._building;
    stream >> static_cast<HeroBase &>( castle._captain );
    stream >> static_cast<ColorBase &>( castle ) >> castle._name >> castle._mageGuild;

    uint32_t dwellings = 0;
    stream >> dwellings;
    // A larger count would write past the array, so the record is refused before any population is
    // read. With a smaller one, the remaining dwellings stay at the 0 set below.
    if ( dwellings > castle._dwelling.size() ) {
        ERROR_LOG( "Town record holds " << dwellings << " dwellings; at most " << castle._dwelling.size() << " exist" );
        stream.setfail( true );
        return stream;
    }
    castle._dwelling.fill( 0 );
    for ( uint32_t level = 0; level < dwellings; ++level ) {
        stream >> castle._dwelling[level];
    }
    stream >> castle._army;
    // Colour and commander are set after the army has been read, because reading fills the army
    // anew and the town's colour is known by then.
    castle._army.SetColor( castle._color );
    castle._army.SetCommander( &castle._captain );
    return stream;
}

StreamBase & operator<<( StreamBase & stream, const AllCastles & castles )
{
    stream << static_cast<uint32_t>( castles.size() );
    for ( const std::unique_ptr<Castle> & castle : castles ) {
        stream << *castle;
    }
    return stream;
}

namespace {
    // A town's entrance and the guard's tile above it belong to that town alone.
    bool isTownEntranceTaken( const AllCastles & castles, const norvane::Point & center )
    {
        // Two towns in one column clash if their entrances are at most one row apart, as one's
        // guard tile would be the other's entrance. An entrance at (20, 10) rules out (20, 9),
        // (20, 10) and (20, 11) but not (21, 10).
        return std::any_of( castles.begin(), castles.end(), [&center]( const std::unique_ptr<Castle> & castle ) {
            const norvane::Point & other = castle->GetCenter();
            return other.x == center.x && other.y >= center.y - 1 && other.y <= center.y + 1;
        } );
    }
} // namespace

StreamBase & operator>>( StreamBase & stream, AllCastles & castles )
{
    // The smallest town record: position, modes, race, buildings, colour, an empty name,
    // two empty spell lists, a dwelling count and an army count.
    constexpr uint64_t smallestCastleBytes = 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4;

    const uint32_t count = stream.get32();
    castles.Clear();
    // The count is checked before any town is created, so a damaged number cannot start a huge
    // load. The product needs 64 bits: 200 million towns of 40 bytes make 8,000,000,000, which
    // would wrap in 32.
    if ( static_cast<uint64_t>( count ) * smallestCastleBytes > stream.sizeg() ) {
        ERROR_LOG( "Town list of " << count << " towns is longer than its record" );
        stream.setfail( true );
        return stream;
    }
    for ( uint32_t i = 0; i < count && !stream.fail(); ++i ) {
        auto castle = std::make_unique<Castle>();
        stream >> *castle;
        // A town that was read only in part is dropped here, before it can enter the list. Towns
        // read earlier stay, so the caller must look at the stream's state.
        if ( stream.fail() ) {
            break;
        }
        // Every town stands inside the map on an entrance of its own, so that heroes and
        // kingdom lists find it there.
        const norvane::Point center = castle->GetCenter();
        if ( !Maps::isValidAbsPoint( center.x, center.y ) || isTownEntranceTaken( castles, center ) ) {
            ERROR_LOG( "Town record at " << center.x << ", " << center.y << " lies outside the map or on another town's entrance" );
            stream.setfail( true );
            break;
        }
        castles.AddCastle( std::move( castle ) );
    }
    return stream;
}

StreamBase & operator<<( StreamBase & stream, const VecCastles & castles )
{
    stream << static_cast<uint32_t>( castles.size() );
    for ( const Castle * castle : castles ) {
        // Pointers mean nothing in a saved game, so a town is stored as its entrance index, with
        // -1 for an empty entry.
        stream << ( castle != nullptr ? castle->GetIndex() : static_cast<int32_t>( -1 ) );
    }
    return stream;
}

StreamBase & operator>>( StreamBase & stream, VecCastles & castles )
{
    constexpr uint64_t indexBytes = 4;

    castles.clear();
    const uint32_t count = stream.get32();
    // As with the town list, the size is checked before resize reserves memory for it.
    if ( static_cast<uint64_t>( count ) * indexBytes > stream.sizeg() ) {
        ERROR_LOG( "Town reference list of " << count << " entries is longer than its record" );
        stream.setfail( true );
        return stream;
    }
    castles.resize( count, nullptr );
    for ( Castle *& castle : castles ) {
        int32_t index = -1;
        stream >> index;
        // An index turns back into a pointer by asking the world for the town at that entrance. A
        // negative or off-map index becomes null instead of failing the load, so the list keeps
        // its length and its users must expect null entries.
        castle = index >= 0 && Maps::isValidAbsPoint( Maps::GetPoint( index ).x, Maps::GetPoint( index ).y )
                     ? world.getCastleEntrance( Maps::GetPoint( index ) )
                     : nullptr;
    }
    return stream;
}
