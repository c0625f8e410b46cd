// The calendar's moving parts: a new day, week and month, dated events, the week's
// rumour and the month of monsters.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "castle.h"
#include "heroes.h"
#include "kingdom.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "rand.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

// Moves the world on by one day and lets everything that follows the calendar react. NewDay
// advances the counters first, then calls the kingdoms, the castles and the heroes for each period
// that begins, after the world's own step when that period is a month or a week. NewMonth may hand
// over to MonthOfMonstersAction, which uses MonsterSpotFinder to gather free spots beside objects,
// roads and open ground and then fills a share of them. The functions at the end only read the
// state: dated events for a colour, a rumour and the date as text.
void World::NewDay()
{
    ++_day;

    // The month test sits inside the week test, so a month can only begin on a day that also
    // begins a week. On such a day the month's calls run before the week's, and the day's calls
    // come last.
    if ( BeginWeek() ) {
        ++_week;

        if ( FirstWeek() ) {
            ++_month;
            NewMonth();

            _kingdoms.NewMonth();
            for ( const std::unique_ptr<Castle> & castle : _castles ) {
                castle->ActionNewMonth();
            }
            for ( Heroes * hero : _heroes ) {
                if ( hero != nullptr ) {
                    hero->ActionNewMonth();
                }
            }
        }

        NewWeek();
        _kingdoms.NewWeek();
        for ( const std::unique_ptr<Castle> & castle : _castles ) {
            castle->ActionNewWeek();
        }
        for ( Heroes * hero : _heroes ) {
            if ( hero != nullptr ) {
                hero->ActionNewWeek();
            }
        }
    }

    _kingdoms.NewDay();
    for ( const std::unique_ptr<Castle> & castle : _castles ) {
        castle->ActionNewDay();
    }
    for ( Heroes * hero : _heroes ) {
        if ( hero != nullptr ) {
            hero->ActionNewDay();
        }
    }

    // One-shot events stay for a day after they fired, so the turn loop of a player who
    // moves after the day changed still finds yesterday's event.
    const uint32_t day = _day;
    // On day 5 the limit is 4: an event of day 3 with no repeat is dropped, one of day 4 stays.
    // Events with a non-zero subsequent are kept whatever their age.
    _eventsDate.remove_if( [day]( const EventDate & event ) { return event.subsequent == 0 && event.first < day - 1; } );
}

void World::NewWeek()
{
    // Nothing is refreshed when week 1 begins, only from the second week on.
    if ( _week > 1 ) {
        for ( Maps::Tiles & tile : _tiles ) {
            if ( MP2::isWeekLife( tile.GetObject( false ) ) || tile.GetObject( true ) == MP2::OBJ_MONSTER ) {
                tile.QuantityUpdate( false );
            }
        }
    }

    if ( Settings::Get().ExtWorldExtObjectsCaptured() ) {
        for ( const MP2::MapObjectType type : { MP2::OBJ_WATER_WHEEL, MP2::OBJ_WINDMILL, MP2::OBJ_MAGIC_GARDEN } ) {
            _kingdoms.AddTributeEvents( _capturedObjects, _day, type );
        }
    }

    // The mark is cleared on all heroes first and then set on the fresh recruits. The other way
    // round, the clearing would wipe out the marks just set.
    for ( Heroes * hero : _heroes ) {
        if ( hero != nullptr ) {
            hero->ResetModes( Heroes::OFFERED_FOR_HIRE );
        }
    }
    for ( Heroes * hero : _kingdoms.resetRecruits() ) {
        if ( hero != nullptr ) {
            hero->SetModes( Heroes::OFFERED_FOR_HIRE );
        }
    }
}

void World::NewMonth()
{
    // No monsters are added when month 1 begins. NewDay has already raised the day, week and month
    // counters before this call.
    if ( _month > 1 ) {
        const Week & week = GetWeekType();
        if ( week.GetType() == Week::MONSTERS ) {
            MonthOfMonstersAction( Monster( week.GetMonster() ) );
        }
    }
}

namespace {
    // The eight directions and the centre: a tile open on every side.
    constexpr uint16_t everyPassDirection = 511;

    // Castles and heroes count here too, not just monsters.
    bool calendarHoldsStandingMonster( const Maps::Tiles & tile )
    {
        const MP2::MapObjectType object = tile.GetObject( true );
        return object == MP2::OBJ_MONSTER || object == MP2::OBJ_CASTLE || object == MP2::OBJ_HEROES;
    }

    // Where the month's monsters may go: no tile near a spot already taken, a monster, a
    // town or a hero.
    class MonsterSpotFinder
    {
    public:
        explicit MonsterSpotFinder( const World & world ) : _world( world ), _claimed( static_cast<size_t>( world.getSize() ), 0 ) {}

        // The index is used unchecked, so it must belong to the world given to the constructor,
        // which sets up one byte per tile.
        void claim( const int32_t index ) { _claimed[static_cast<size_t>( index )] = 1; }

        bool isBlocked( const int32_t center, const int32_t distance ) const
        {
            for ( const int32_t index : Maps::getAroundIndexes( center, distance ) ) {
                if ( _claimed[static_cast<size_t>( index )] != 0 ) {
                    return true;
                }
                const Maps::Tiles & tile = _world.GetTiles( index );
                // Claims cover only tiles the scan has already passed. Looking at the tile itself
                // lets a monster, castle or hero further on block as well; those on water do not.
                if ( !tile.isWater() && calendarHoldsStandingMonster( tile ) ) {
                    return true;
                }
            }
            return false;
        }

        // Clear dry neighbours (only the row below unless every direction is open); a
        // tile by the coast needs coast beside it too. -1 when there is none.
        int32_t suitableNeighbour( const int32_t center, const bool allDirections ) const
        {
            MapsIndexes candidates;
            for ( const int32_t index : Maps::getAroundIndexes( center, 1 ) ) {
                // On a map 36 tiles wide with center 100 the limit is 134: the neighbour 101 is
                // skipped, while 135, 136 and 137 in the row below pass.
                if ( !allDirections && index < center + _world.w() - 2 ) {
                    continue;
                }
                const Maps::Tiles & tile = _world.GetTiles( index );
                if ( tile.isWater() || !tile.isClearGround() ) {
                    continue;
                }
                if ( tile.GetObject( false ) != MP2::OBJ_COAST || !Maps::ScanAroundObject( index, MP2::OBJ_COAST ).empty() ) {
                    candidates.push_back( index );
                }
            }
            // Returning here also protects the draw below, where size() - 1 of an empty list would
            // wrap round to a huge number.
            if ( candidates.empty() ) {
                return -1;
            }
            return candidates[Rand::Get( static_cast<uint32_t>( candidates.size() - 1 ), 0 )];
        }

        // Applies no coast rule, so a count above zero does not promise that suitableNeighbour
        // finds a tile.
        uint32_t clearDryNeighbours( const int32_t center ) const
        {
            uint32_t count = 0;
            for ( const int32_t index : Maps::getAroundIndexes( center, 1 ) ) {
                const Maps::Tiles & tile = _world.GetTiles( index );
                if ( !tile.isWater() && tile.isClearGround() ) {
                    ++count;
                }
            }
            return count;
        }

    private:
        const World & _world;
        std::vector<uint8_t> _claimed;
    };
} // namespace

// Works in two passes: the scan only collects spots, and monsters are placed after it has ended,
// so they cannot influence which spots are found. An invalid monster leaves the map as it is.
void World::MonthOfMonstersAction( const Monster & monster )
{
    if ( !monster.isValid() ) {
        return;
    }

    MapsIndexes objectSpots;
    MapsIndexes roadSpots;
    MapsIndexes groundSpots;
    MonsterSpotFinder finder( *this );

    for ( int32_t index = 0; index < getSize(); ++index ) {
        const Maps::Tiles & tile = GetTiles( index );
        if ( tile.isWater() ) {
            continue;
        }

        if ( calendarHoldsStandingMonster( tile ) ) {
            finder.claim( index );
            continue;
        }

        MapsIndexes * spots = nullptr;
        int32_t spot = -1;
        // Objects need only one suitable neighbour and a free radius of 3. Roads need a radius of
        // 4 and two clear neighbours; other ground must be clear itself and have four.
        if ( MP2::isActionObject( tile.GetObject( true ) ) ) {
            if ( finder.isBlocked( index, 3 ) ) {
                continue;
            }
            spot = finder.suitableNeighbour( index, tile.GetPassable() == everyPassDirection );
            spots = &objectSpots;
        }
        else if ( tile.isRoad() ) {
            if ( finder.isBlocked( index, 4 ) || finder.clearDryNeighbours( index ) < 2 ) {
                continue;
            }
            spot = finder.suitableNeighbour( index, true );
            spots = &roadSpots;
        }
        else {
            if ( !tile.isClearGround() || finder.isBlocked( index, 4 ) || finder.clearDryNeighbours( index ) < 4 ) {
                continue;
            }
            spot = finder.suitableNeighbour( index, true );
            spots = &groundSpots;
        }

        if ( spot >= 0 ) {
            spots->push_back( spot );
            // The scanned tile is claimed, not the spot beside it. Accepted tiles are therefore at
            // least 4 apart, and as a spot is one step from its tile, no spot can be listed twice.
            finder.claim( index );
        }
    }

    // The lists are in index order and placeOn takes them from the front. Without the shuffle the
    // monsters would crowd into the top rows.
    Rand::Shuffle( objectSpots );
    Rand::Shuffle( roadSpots );
    Rand::Shuffle( groundSpots );

    // About one monster per 360 tiles, more on a map crowded with objects.
    uint32_t base = static_cast<uint32_t>( getSize() ) / 360;
    const uint32_t thirdOfObjects = static_cast<uint32_t>( objectSpots.size() ) / 3;
    // A map of 72 x 72 tiles gives a base of 14. With 60 object spots the third is 20, so the base
    // is drawn from 15 to 25 instead; the map's seed makes the draw repeatable.
    if ( thirdOfObjects >= base ) {
        base = Rand::GetWithSeed( thirdOfObjects * 75 / 100, thirdOfObjects * 125 / 100, _mapSeed );
    }

    const auto placeOn = [this, &monster]( const MapsIndexes & spots, const uint32_t wanted ) {
        const size_t count = std::min( spots.size(), static_cast<size_t>( wanted ) );
        for ( size_t i = 0; i < count; ++i ) {
            Maps::Tiles::PlaceMonsterOnTile( GetTiles( spots[i] ), monster, 0 );
        }
    };
    // Each share is rounded down by itself: a base of 20 gives 17, 2 and 1, but a base of 14 gives
    // 11, 1 and 0. A list that is too short simply yields fewer monsters, as nothing passes to the
    // next one.
    placeOn( objectSpots, base * 85 / 100 );
    placeOn( roadSpots, base * 10 / 100 );
    placeOn( groundSpots, base * 5 / 100 );
}

// Returns copies, so the result stays valid when NewDay later removes events from the list.
std::vector<EventDate> World::GetEventsDate( const int color ) const
{
    std::vector<EventDate> events;
    for ( const EventDate & event : _eventsDate ) {
        if ( event.isAllow( color, _day ) ) {
            events.push_back( event );
        }
    }
    return events;
}

std::string World::GetRumors() const
{
    // Only a world without a map (the battle-only one, or a damaged save) has no rumour.
    if ( _rumors.empty() ) {
        return {};
    }
    // Rand::GetWithSeed depends only on its arguments, so the rumour stays the same while the
    // week's seed and the list do.
    const uint32_t last = static_cast<uint32_t>( _rumors.size() - 1 );
    return _rumors[Rand::GetWithSeed( 0, last, GetWeekSeed() )];
}

std::string World::DateString() const
{
    std::string output( "month: " );
    output += std::to_string( static_cast<int>( GetMonth() ) );
    output += ", week: ";
    output += std::to_string( static_cast<int>( GetWeek() ) );
    output += ", day: ";
    output += std::to_string( static_cast<int>( GetDay() ) );
    return output;
}
