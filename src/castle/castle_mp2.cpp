// A town's record in a map file and the fix-ups that make the town it describes
// consistent: the record names buildings and troops in its own bit layout, and a
// race may not have every upgrade the record builds.

#include <array>
#include <utility>
#include <vector>

#include "castle.h"
#include "color.h"
#include "game.h"
#include "monster.h"
#include "race.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"

namespace {
    constexpr size_t townRecordBytes = 70;
    // Offsets in the town record.
    constexpr size_t townRecordOwner = 0;
    constexpr size_t townRecordRace = 38;

    // Record bit -> town building, for the buildings word and the dwellings word.
    constexpr std::array<std::pair<int, uint32_t>, 11> townRecordBuildingBits{ {
        { 1, BUILD_THIEVESGUILD },
        { 2, BUILD_TAVERN },
        { 3, BUILD_SHIPYARD },
        { 4, BUILD_WELL },
        { 7, BUILD_STATUE },
        { 8, BUILD_LEFTTURRET },
        { 9, BUILD_RIGHTTURRET },
        { 10, BUILD_MARKETPLACE },
        { 11, BUILD_WEL2 },
        { 12, BUILD_MOAT },
        { 13, BUILD_SPEC },
    } };

    constexpr std::array<std::pair<int, uint32_t>, 11> townRecordDwellingBits{ {
        { 3, DWELLING_MONSTER1 },
        { 4, DWELLING_MONSTER2 },
        { 5, DWELLING_MONSTER3 },
        { 6, DWELLING_MONSTER4 },
        { 7, DWELLING_MONSTER5 },
        { 8, DWELLING_MONSTER6 },
        // An upgraded dwelling in the record stands for the dwelling and its upgrade.
        { 9, DWELLING_MONSTER2 | DWELLING_UPGRADE2 },
        { 10, DWELLING_MONSTER3 | DWELLING_UPGRADE3 },
        { 11, DWELLING_MONSTER4 | DWELLING_UPGRADE4 },
        { 12, DWELLING_MONSTER5 | DWELLING_UPGRADE5 },
        { 13, DWELLING_MONSTER6 | DWELLING_UPGRADE6 },
    } };

    constexpr std::array<uint32_t, 5> mageGuildLevels{ BUILD_MAGEGUILD1, BUILD_MAGEGUILD2, BUILD_MAGEGUILD3, BUILD_MAGEGUILD4,
                                                       BUILD_MAGEGUILD5 };

    // Lowest form first, so that each population slot ends with the growth of the
    // highest form built.
    constexpr std::array<uint32_t, 12> dwellingsInGrowthOrder{ DWELLING_MONSTER1, DWELLING_MONSTER2, DWELLING_UPGRADE2, DWELLING_MONSTER3,
                                                               DWELLING_UPGRADE3, DWELLING_MONSTER4, DWELLING_UPGRADE4, DWELLING_MONSTER5,
                                                               DWELLING_UPGRADE5, DWELLING_MONSTER6, DWELLING_UPGRADE6, DWELLING_UPGRADE7 };

    // The upgrades a race has no creature for. The second upgrade of the sixth dwelling
    // is left to the building rules.
    uint32_t upgradesMissingForRace( const int race )
    {
        switch ( race ) {
            case Race::BARBARIAN:
                return DWELLING_UPGRADE3 | DWELLING_UPGRADE6;
            case Race::SORCERESS:
                return DWELLING_UPGRADE5 | DWELLING_UPGRADE6;
            case Race::WARLOCK:
                return DWELLING_UPGRADE2 | DWELLING_UPGRADE3 | DWELLING_UPGRADE5;
            case Race::WIZARD:
                return DWELLING_UPGRADE2 | DWELLING_UPGRADE4;
            case Race::NECROMANCER:
                return DWELLING_UPGRADE6;
            default:
                return 0;
        }
    }

    // Difficulty 0 to 3 gives the chance in percent that a town of default buildings
    // has its second dwelling; any other difficulty never has it.
    int secondDwellingChance( const int difficulty )
    {
        constexpr std::array<int, 4> chances{ 75, 50, 25, 10 };
        return ( difficulty >= 0 && difficulty < 4 ) ? chances[static_cast<size_t>( difficulty )] : 0;
    }

    uint32_t buildingsOfRecordWord( const uint32_t word, const std::array<std::pair<int, uint32_t>, 11> & bits )
    {
        uint32_t buildings = 0;
        for ( const std::pair<int, uint32_t> & bit : bits ) {
            if ( ( word & ( 1u << bit.first ) ) != 0 ) {
                buildings |= bit.second;
            }
        }
        return buildings;
    }

    // A record's byte for race bit: 0 Knight to 5 Necromancer; 0xFF (random) otherwise.
    uint8_t townRecordRaceByte( const int race )
    {
        for ( int i = 0; i < 6; ++i ) {
            if ( race == ( 1 << i ) ) {
                return static_cast<uint8_t>( i );
            }
        }
        return 0xFF;
    }

    bool isOneRace( const int race )
    {
        return townRecordRaceByte( race ) != 0xFF;
    }
} // namespace

void Castle::LoadFromMP2( StreamBuf & record )
{
    const uint32_t owner = record.get8();
    SetColor( owner < 6 ? ( 1 << owner ) : Color::NONE );

    if ( record.get8() != 0 ) {
        _building |= buildingsOfRecordWord( record.getLE16(), townRecordBuildingBits );
        _building |= buildingsOfRecordWord( record.getLE16(), townRecordDwellingBits );
        const uint32_t guildLevel = record.get8();
        for ( uint32_t level = 0; level < guildLevel && level < mageGuildLevels.size(); ++level ) {
            _building |= mageGuildLevels[level];
        }
    }
    else {
        record.skip( 5 );
        _building |= DWELLING_MONSTER1;
        const int chance = secondDwellingChance( Game::getDifficulty() );
        if ( chance > 0 && static_cast<int>( Rand::Get( 1, 100 ) ) <= chance ) {
            _building |= DWELLING_MONSTER2;
        }
    }

    if ( record.get8() != 0 ) {
        std::array<Troop, 5> troops;
        std::array<int, 5> monsters{};
        for ( int & monster : monsters ) {
            monster = static_cast<int>( record.get8() ) + 1;
        }
        for ( size_t i = 0; i < troops.size(); ++i ) {
            troops[i] = Troop( Monster( monsters[i] ), record.getLE16() );
        }
        _army.Assign( troops.data(), troops.data() + troops.size() );
        SetModes( CUSTOMARMY );
    }
    else {
        record.skip( 15 );
    }

    if ( record.get8() != 0 ) {
        _building |= BUILD_CAPTAIN;
    }
    record.skip( 1 );

    _name = record.toString( 13 );

    const uint8_t raceByte = static_cast<uint8_t>( record.get8() );
    if ( raceByte < 6 ) {
        _race = 1 << raceByte;
    }
    else {
        const int playerRace = ( _color & Color::ALL ) != 0 ? Players::GetPlayerRace( _color ) : Race::NONE;
        _race = isOneRace( playerRace ) ? playerRace : Race::Rand();
    }

    _building |= ( record.get8() != 0 ) ? BUILD_CASTLE : BUILD_TENT;

    if ( record.get8() == 0 ) {
        SetModes( ALLOWCASTLE );
    }
    else {
        ResetModes( ALLOWCASTLE );
    }

    PostLoad();
}

void Castle::PostLoad()
{
    // Populations are filled before the race's missing upgrades are removed: a slot keeps
    // the growth of the highest form the record built.
    for ( const uint32_t dwelling : dwellingsInGrowthOrder ) {
        uint32_t * population = isBuild( dwelling ) ? GetDwelling( dwelling ) : nullptr;
        if ( population != nullptr ) {
            *population = Monster( _race, dwelling ).GetGrown();
        }
    }
    _building &= ~upgradesMissingForRace( _race );

    _army.SetColor( _color );

    if ( isBuild( BUILD_CAPTAIN ) ) {
        _captain.LoadDefaults( HeroBase::CAPTAIN, _race );
    }

    _mageGuild.initialize( _race, _race == Race::WIZARD );
    EducateHeroes();

    if ( _color == Color::NONE && !Modes( CUSTOMARMY ) ) {
        for ( int i = 0; i < 4; ++i ) {
            JoinRNDArmy();
        }
    }

    if ( !HaveNearlySea() ) {
        _building &= ~BUILD_SHIPYARD;
    }

    if ( _race == Race::NECROMANCER && isBuild( BUILD_TAVERN ) ) {
        _building &= ~BUILD_TAVERN;
        if ( Settings::Get().isCurrentMapBrannock() ) {
            _building |= BUILD_SHRINE;
        }
    }

    SetModes( ALLOWBUILD );
}

std::vector<uint8_t> Castle::defaultMP2Record( const int race )
{
    std::vector<uint8_t> record( townRecordBytes, 0 );
    record[townRecordOwner] = 0xFF;
    record[townRecordRace] = townRecordRaceByte( race );
    return record;
}
