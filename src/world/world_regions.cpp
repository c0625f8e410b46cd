#include "world_regions.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "castle.h"
#include "direction.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "world.h"

MapRegion::MapRegion( const uint32_t regionId, const int32_t mapIndex, const bool isWater, const size_t expectedSize )
    : _id( regionId ), _isWater( isWater )
{
    _nodes.reserve( expectedSize );
    _nodes.emplace_back( mapIndex, regionId );
}

namespace {
    // Seeds stay this far apart (approximate distance), so that regions come out of a
    // size the computer player can reason about.
    constexpr uint32_t regionTownSeedSpacing = 17;
    constexpr uint32_t regionCrossingSeedSpacing = 18;
    // Two chosen columns (or rows) of one pass lie more than this apart.
    constexpr int32_t regionLineSpacing = 6;

    // (column or row number, obstacle count)
    using RegionLineCount = std::pair<int32_t, uint32_t>;

    // The least obstructed lines first; lines of equal count keep their order.
    std::vector<int32_t> chooseRegionLines( std::vector<RegionLineCount> counts )
    {
        std::stable_sort( counts.begin(), counts.end(),
                          []( const RegionLineCount & first, const RegionLineCount & second ) { return first.second < second.second; } );

        std::vector<int32_t> chosen;
        for ( const RegionLineCount & line : counts ) {
            const bool farFromChosen = std::all_of( chosen.begin(), chosen.end(), [&line]( const int32_t other ) {
                return std::abs( line.first - other ) > regionLineSpacing;
            } );
            if ( farFromChosen ) {
                chosen.push_back( line.first );
            }
        }
        return chosen;
    }

    bool farFromEverySeed( const std::vector<int32_t> & seeds, const int32_t candidate, const uint32_t spacing )
    {
        return std::all_of( seeds.begin(), seeds.end(), [candidate, spacing]( const int32_t seed ) {
            return Maps::GetApproximateDistance( seed, candidate ) >= spacing;
        } );
    }

    // The seed a crossing of a chosen column and row offers, -1 for none. Passable water
    // is taken as it is in both passes; a crossing on the other surface than its pass
    // looks for the first passable neighbour instead.
    int32_t regionCrossingCandidate( const World & map, const int32_t crossing, const bool waterPass )
    {
        const Maps::Tiles & tile = map.GetTiles( crossing );
        if ( tile.isWater() && tile.GetPassable() != 0 ) {
            return crossing;
        }
        if ( tile.isWater() == waterPass ) {
            return -1;
        }
        for ( const int direction : Direction::All() ) {
            if ( !Maps::isValidDirection( crossing, direction ) ) {
                continue;
            }
            const int32_t neighbour = Maps::GetDirectionIndex( crossing, direction );
            if ( map.GetTiles( neighbour ).GetPassable() != 0 ) {
                return neighbour;
            }
        }
        return -1;
    }

    // The map with a ring of blocked nodes around it, so that growth needs no bounds
    // tests: tile (x, y) sits at (y + 1) * stride + x + 1.
    class RegionGrid
    {
    public:
        RegionGrid( const World & map )
            : _width( map.w() ), _stride( map.w() + 2 ), _nodes( static_cast<size_t>( map.w() + 2 ) * static_cast<size_t>( map.h() + 2 ) )
        {
            // Offsets in Direction::All order: top-left, top, top-right, right,
            // bottom-right, bottom, bottom-left, left.
            const int32_t offsets[8] = { -_stride - 1, -_stride, -_stride + 1, 1, _stride + 1, _stride, _stride - 1, -1 };
            const std::vector<int> & directions = Direction::All();
            for ( size_t i = 0; i < 8; ++i ) {
                _offsets[i] = offsets[i];
                _facing[i] = static_cast<uint16_t>( Direction::Reflect( directions[i] ) );
            }

            for ( int32_t index = 0; index < map.getSize(); ++index ) {
                const Maps::Tiles & tile = map.GetTiles( index );
                MapRegionNode & node = at( index );
                node.index = index;
                node.passable = tile.GetPassable();
                node.water = tile.isWater();
                node.type = node.passable != 0 ? MapRegionNode::OPEN : MapRegionNode::BLOCKED;
                const MP2::MapObjectType object = tile.GetObject( true );
                node.object = MP2::isActionObject( object, node.water ) ? static_cast<uint16_t>( object ) : 0;
            }
        }

        MapRegionNode & at( const int32_t mapIndex ) { return _nodes[position( mapIndex )]; }

        // The region takes every open neighbour of the node that can be entered from its
        // side on the region's own surface, and notes the other regions it touches.
        void expand( MapRegion & region, const int32_t mapIndex )
        {
            const size_t from = position( mapIndex );
            for ( size_t i = 0; i < 8; ++i ) {
                MapRegionNode & next = _nodes[static_cast<size_t>( static_cast<int64_t>( from ) + _offsets[i] )];
                if ( ( next.passable & _facing[i] ) == 0 || next.water != region._isWater ) {
                    continue;
                }
                if ( next.type == MapRegionNode::OPEN ) {
                    next.type = region._id;
                    region._nodes.push_back( next );
                }
                else if ( next.type >= MapRegion::FIRST_REAL_REGION && next.type != region._id ) {
                    region._neighbours.insert( next.type );
                }
            }
        }

        // Expands the nodes the region held when its turn came; true when it grew.
        bool grow( MapRegion & region )
        {
            const size_t end = region._nodes.size();
            for ( size_t i = region._lastProcessedNode; i < end; ++i ) {
                expand( region, region._nodes[i].index );
            }
            region._lastProcessedNode = end;
            return region._nodes.size() > end;
        }

    private:
        size_t position( const int32_t mapIndex ) const
        {
            return static_cast<size_t>( ( mapIndex / _width + 1 ) * _stride + mapIndex % _width + 1 );
        }

        int32_t _width;
        int32_t _stride;
        std::vector<MapRegionNode> _nodes;
        int32_t _offsets[8]{};
        // The side of the neighbour that faces the node being expanded.
        uint16_t _facing[8]{};
    };
} // namespace

void World::ComputeStaticAnalysis()
{
    for ( Maps::Tiles & tile : _tiles ) {
        tile.UpdateRegion( 0 );
    }

    _regions.clear();
    for ( uint32_t id = 0; id < MapRegion::FIRST_REAL_REGION; ++id ) {
        _regions.emplace_back( id, 0, false, 0 );
    }

    if ( _width <= 0 || _height <= 0 || getSize() != _width * _height ) {
        return;
    }

    // Obstacles per column and row. Land blocks the water pass and water the land pass.
    std::vector<RegionLineCount> waterColumns( static_cast<size_t>( _width ) );
    std::vector<RegionLineCount> waterRows( static_cast<size_t>( _height ) );
    std::vector<RegionLineCount> landColumns( static_cast<size_t>( _width ) );
    std::vector<RegionLineCount> landRows( static_cast<size_t>( _height ) );
    for ( int32_t x = 0; x < _width; ++x ) {
        waterColumns[static_cast<size_t>( x )].first = x;
        landColumns[static_cast<size_t>( x )].first = x;
    }
    for ( int32_t y = 0; y < _height; ++y ) {
        waterRows[static_cast<size_t>( y )].first = y;
        landRows[static_cast<size_t>( y )].first = y;
    }
    for ( int32_t index = 0; index < getSize(); ++index ) {
        const Maps::Tiles & tile = GetTiles( index );
        const size_t x = static_cast<size_t>( index % _width );
        const size_t y = static_cast<size_t>( index / _width );
        const bool impassable = tile.GetPassable() == 0;
        if ( impassable || !tile.isWater() ) {
            ++waterColumns[x].second;
            ++waterRows[y].second;
        }
        if ( impassable || tile.isWater() ) {
            ++landColumns[x].second;
            ++landRows[y].second;
        }
    }

    // Seeds: in front of every town, the towns of higher colours first, then near the
    // crossings of the least obstructed lines.
    std::vector<std::pair<int32_t, int>> towns;
    for ( const std::unique_ptr<Castle> & castle : _castles ) {
        if ( castle != nullptr ) {
            towns.emplace_back( castle->GetIndex(), castle->GetColor() );
        }
    }
    std::sort( towns.begin(), towns.end(), []( const std::pair<int32_t, int> & first, const std::pair<int32_t, int> & second ) {
        return first.second != second.second ? first.second > second.second : first.first < second.first;
    } );

    std::vector<int32_t> seeds;
    for ( const std::pair<int32_t, int> & town : towns ) {
        if ( !Maps::isValidAbsIndex( town.first ) ) {
            continue;
        }
        const int32_t candidate = Maps::isValidAbsIndex( town.first + _width ) ? town.first + _width : town.first;
        if ( farFromEverySeed( seeds, candidate, regionTownSeedSpacing ) ) {
            seeds.push_back( candidate );
        }
    }

    for ( const bool waterPass : { true, false } ) {
        const std::vector<int32_t> columns = chooseRegionLines( waterPass ? waterColumns : landColumns );
        const std::vector<int32_t> rows = chooseRegionLines( waterPass ? waterRows : landRows );
        for ( const int32_t column : columns ) {
            for ( const int32_t row : rows ) {
                const int32_t candidate = regionCrossingCandidate( *this, row * _width + column, waterPass );
                if ( candidate >= 0 && farFromEverySeed( seeds, candidate, regionCrossingSeedSpacing ) ) {
                    seeds.push_back( candidate );
                }
            }
        }
    }

    RegionGrid grid( *this );

    // One region per seed.
    const size_t expectedSize = seeds.empty() ? 0 : 2 * static_cast<size_t>( getSize() ) / seeds.size();
    for ( const int32_t seed : seeds ) {
        const uint32_t id = static_cast<uint32_t>( _regions.size() );
        _regions.emplace_back( id, seed, GetTiles( seed ).isWater(), expectedSize );
        grid.at( seed ).type = id;
    }

    // The seeded regions grow side by side, one ring at a time, so that they meet
    // halfway rather than the first one taking everything it can reach.
    bool grew = true;
    while ( grew ) {
        grew = false;
        for ( size_t id = MapRegion::FIRST_REAL_REGION; id < _regions.size(); ++id ) {
            grew = grid.grow( _regions[id] ) || grew;
        }
    }

    // Whatever no seed reached founds a region of its own.
    for ( int32_t index = 0; index < getSize(); ++index ) {
        const MapRegionNode & node = grid.at( index );
        if ( node.type != MapRegionNode::OPEN ) {
            continue;
        }
        const uint32_t id = static_cast<uint32_t>( _regions.size() );
        _regions.emplace_back( id, index, node.water, static_cast<size_t>( _width ) + 2 );
        grid.at( index ).type = id;
        while ( grid.grow( _regions.back() ) ) {
        }
    }

    for ( size_t id = MapRegion::FIRST_REAL_REGION; id < _regions.size(); ++id ) {
        for ( const MapRegionNode & node : _regions[id]._nodes ) {
            GetTiles( node.index ).UpdateRegion( static_cast<uint32_t>( id ) );
        }
    }

    // Teleports join the regions of their ends; the tile ids above must be in place.
    for ( size_t id = MapRegion::FIRST_REAL_REGION; id < _regions.size(); ++id ) {
        MapRegion & region = _regions[id];
        for ( const MapRegionNode & node : region._nodes ) {
            MapsIndexes ends;
            if ( node.object == MP2::OBJ_STONE_LITHS ) {
                ends = GetTeleportEndPoints( node.index );
            }
            else if ( node.object == MP2::OBJ_WHIRLPOOL ) {
                ends = GetWhirlpoolEndPoints( node.index );
            }
            for ( const int32_t end : ends ) {
                region._neighbours.insert( GetTiles( end ).GetRegion() );
            }
        }
    }
}

uint32_t World::getRegionCount() const
{
    return static_cast<uint32_t>( _regions.size() );
}

const MapRegion & World::getRegion( const size_t id ) const
{
    static const MapRegion noRegion;
    return id < _regions.size() ? _regions[id] : noRegion;
}
