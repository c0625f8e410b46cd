#include "kit_mp2_generator.h"

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "kit_mp2_gallery.h"
#include "kit_world.h"
#include "monster.h"

namespace {
    // Within every cell: the corridor column and row.
    constexpr int32_t corridorColumn = 4;
    constexpr int32_t corridorRow = 7;

    // Sheet bytes of the sprites the generator places itself; the rules read the object code
    // and the sprite index (a teleport's group, a monster's id).
    constexpr uint8_t plainTileset = 0x40;
    constexpr uint8_t monsterTileset = 48;
    constexpr uint8_t boatTileset = 24;
    // The boat facing right.
    constexpr uint8_t boatSprite = 18;
    constexpr uint8_t randomMonsterSprite = 66;

    // How many tries an object gets to find a tile before it is left out.
    constexpr int spotTries = 600;
    // Wandering monsters and guards keep this far (in tiles, either axis) from a town's
    // square and from the heroes, so that no kingdom must fight its way home.
    constexpr int32_t calmRadius = 3;
    // A kingdom's own town and heroes, and a single jail's prisoners, come from the hero
    // pool: the jails stay few.
    constexpr int maxJails = 2;

    enum class Ground : uint8_t
    {
        grass,
        snow,
        swamp,
        lava,
        desert,
        dirt,
        wasteland,
        beach,
        water
    };

    constexpr int landGrounds = 8;

    // One ground sprite of each kind, in the order of Ground.
    constexpr std::array<uint16_t, 9> groundSprites = { 40, 100, 160, 220, 270, 330, 370, 418, kit::groundWater };

    // Creatures of wandering groups and guards, weakest first.
    constexpr std::array<int, 16> wanderingMonsters = { Monster::PEASANT,  Monster::GOBLIN, Monster::SPRITE, Monster::HALFLING,
                                                        Monster::SKELETON, Monster::ARCHER, Monster::WOLF,   Monster::ORC,
                                                        Monster::ELF,      Monster::ZOMBIE, Monster::BOAR,   Monster::DWARF,
                                                        Monster::NOMAD,    Monster::OGRE,   Monster::TROLL,  Monster::MINOTAUR };

    constexpr std::array<MP2::MapObjectType, 5> randomMonsterKinds = { MP2::OBJ_RANDOM_MONSTER, MP2::OBJ_RANDOM_MONSTER_WEAK,
                                                                       MP2::OBJ_RANDOM_MONSTER_MEDIUM, MP2::OBJ_RANDOM_MONSTER_STRONG,
                                                                       MP2::OBJ_RANDOM_MONSTER_VERY_STRONG };

    constexpr std::array<MP2::MapObjectType, 6> randomPickupKinds = { MP2::OBJ_RANDOM_RESOURCE,       MP2::OBJ_RANDOM_RESOURCE,
                                                                      MP2::OBJ_RANDOM_ARTIFACT,       MP2::OBJ_RANDOM_ARTIFACT_TREASURE,
                                                                      MP2::OBJ_RANDOM_ARTIFACT_MINOR, MP2::OBJ_RANDOM_ARTIFACT_MAJOR };

    // Sites worth a guard of their own.
    bool isValuable( const MP2::MapObjectType object )
    {
        switch ( object ) {
            case MP2::OBJ_TREASURE_CHEST:
            case MP2::OBJ_ARTIFACT:
            case MP2::OBJ_MINES:
            case MP2::OBJ_SAWMILL:
            case MP2::OBJ_ALCHEMIST_LAB:
            case MP2::OBJ_DRAGON_CITY:
            case MP2::OBJ_TREE_OF_KNOWLEDGE:
            case MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE:
            case MP2::OBJ_WITCHS_HUT:
            case MP2::OBJ_XANADU:
            case MP2::OBJ_ARENA:
            case MP2::OBJ_GENIE_LAMP:
                return true;
            default:
                return false;
        }
    }

    // Uniform draws from a seed, the same with every standard library.
    class SeededDraws
    {
    public:
        explicit SeededDraws( const uint32_t seed ) : _engine( seed ) {}

        // A number in [0, count); count must not be 0.
        uint32_t below( const uint32_t count )
        {
            const uint32_t limit = std::numeric_limits<uint32_t>::max() - std::numeric_limits<uint32_t>::max() % count;
            uint32_t value = 0;
            do {
                value = static_cast<uint32_t>( _engine() );
            } while ( value >= limit );
            return value % count;
        }

        int32_t between( const int32_t low, const int32_t high )
        {
            return low + static_cast<int32_t>( below( static_cast<uint32_t>( high - low + 1 ) ) );
        }

        template <class T>
        void shuffle( std::vector<T> & items )
        {
            for ( size_t i = items.size(); i > 1; --i ) {
                std::swap( items[i - 1], items[below( static_cast<uint32_t>( i ) )] );
            }
        }

    private:
        std::mt19937 _engine;
    };

    struct Town
    {
        int32_t cell;
        // Index of the kingdom, -1 for a neutral town.
        int kingdom;
        bool castle;
        uint8_t race;
    };

    class MapGenerator
    {
    public:
        explicit MapGenerator( const kit::GeneratedMapOptions & options )
            : _options( options ), _side( options.side ), _cells( options.side / kit::generatedCellSide ), _draws( options.seed ),
              _map( options.side ), _ground( area(), Ground::grass ), _keepLand( area(), 0 ), _noObject( area(), 0 ), _calm( area(), 0 ),
              _taken( area(), 0 )
        {}

        kit::Mp2Map build()
        {
            chooseRaces();
            chooseTowns();
            paintGrounds();
            reserveNetworkAndTowns();
            paintCoasts();
            writeGrounds();
            writeTownsAndHeroes();
            placeTeleports();
            placeBoats();
            placeGallery();
            placeWanderers();
            placePickups();
            writeHeader();
            _map.uniq = _uid + 10;
            return std::move( _map );
        }

    private:
        size_t area() const { return static_cast<size_t>( _side ) * static_cast<size_t>( _side ); }
        int32_t index( const int32_t x, const int32_t y ) const { return y * _side + x; }
        bool inside( const int32_t x, const int32_t y ) const { return x >= 0 && y >= 0 && x < _side && y < _side; }
        bool isWater( const int32_t i ) const { return _ground[static_cast<size_t>( i )] == Ground::water; }
        int32_t cellX( const int32_t cell ) const { return cell % _cells * kit::generatedCellSide; }
        int32_t cellY( const int32_t cell ) const { return cell / _cells * kit::generatedCellSide; }
        int32_t townEntrance( const Town & town ) const
        {
            return index( cellX( town.cell ) + kit::generatedTownColumn, cellY( town.cell ) + kit::generatedTownRow );
        }

        template <class Visit>
        void forSquare( const int32_t centreX, const int32_t centreY, const int32_t radius, Visit visit ) const
        {
            for ( int32_t y = centreY - radius; y <= centreY + radius; ++y ) {
                for ( int32_t x = centreX - radius; x <= centreX + radius; ++x ) {
                    if ( inside( x, y ) ) {
                        visit( index( x, y ) );
                    }
                }
            }
        }

        void chooseRaces()
        {
            for ( int k = 0; k < _options.kingdoms; ++k ) {
                _races[static_cast<size_t>( k )] = static_cast<uint8_t>( _draws.below( 6 ) );
            }
        }

        // Kingdoms' home towns lie as far apart as the cells allow: each next one in the cell
        // farthest from those chosen. Larger maps give each kingdom a village in the free cell
        // nearest its home, and put neutral towns in cells drawn at random.
        void chooseTowns()
        {
            const int32_t cellCount = _cells * _cells;
            std::vector<uint8_t> used( static_cast<size_t>( cellCount ), 0 );
            const auto distance = [this]( const int32_t a, const int32_t b ) {
                const int32_t dx = a % _cells - b % _cells;
                const int32_t dy = a / _cells - b / _cells;
                return dx * dx + dy * dy;
            };
            const auto take = [this, &used]( const int32_t cell, const int kingdom, const bool castle, const uint8_t race ) {
                used[static_cast<size_t>( cell )] = 1;
                _towns.push_back( { cell, kingdom, castle, race } );
            };

            std::vector<int32_t> homes{ static_cast<int32_t>( _draws.below( static_cast<uint32_t>( cellCount ) ) ) };
            while ( static_cast<int>( homes.size() ) < _options.kingdoms ) {
                int32_t best = -1;
                int32_t bestDistance = -1;
                for ( int32_t cell = 0; cell < cellCount; ++cell ) {
                    int32_t nearest = std::numeric_limits<int32_t>::max();
                    for ( const int32_t home : homes ) {
                        nearest = std::min( nearest, distance( cell, home ) );
                    }
                    if ( nearest > bestDistance ) {
                        best = cell;
                        bestDistance = nearest;
                    }
                }
                homes.push_back( best );
            }
            for ( int k = 0; k < _options.kingdoms; ++k ) {
                take( homes[static_cast<size_t>( k )], k, true, _races[static_cast<size_t>( k )] );
            }

            if ( _side >= 72 ) {
                for ( int k = 0; k < _options.kingdoms; ++k ) {
                    int32_t best = -1;
                    for ( int32_t cell = 0; cell < cellCount; ++cell ) {
                        if ( used[static_cast<size_t>( cell )] == 0 &&
                             ( best < 0 ||
                               distance( cell, homes[static_cast<size_t>( k )] ) < distance( best, homes[static_cast<size_t>( k )] ) ) ) {
                            best = cell;
                        }
                    }
                    take( best, k, false, _races[static_cast<size_t>( k )] );
                }
            }

            std::vector<int32_t> free;
            for ( int32_t cell = 0; cell < cellCount; ++cell ) {
                if ( used[static_cast<size_t>( cell )] == 0 ) {
                    free.push_back( cell );
                }
            }
            _draws.shuffle( free );
            const size_t neutrals = std::min( free.size(), static_cast<size_t>( cellCount / 12 ) );
            for ( size_t n = 0; n < neutrals; ++n ) {
                // Drawn one after the other: the order in which a call's arguments are
                // worked out differs between compilers.
                const bool castle = _draws.below( 2 ) == 0;
                const uint8_t race = static_cast<uint8_t>( _draws.below( 6 ) );
                take( free[n], -1, castle, race );
            }
        }

        // Every tile takes the ground of its nearest seed. The first eight seeds bring the
        // eight land grounds and the next two water, each in a cell of its own; the others
        // draw their ground, one in five of them water.
        void paintGrounds()
        {
            struct Seed
            {
                int32_t x;
                int32_t y;
                Ground ground;
            };
            const int32_t cellCount = _cells * _cells;
            std::vector<int32_t> cells( static_cast<size_t>( cellCount ) );
            for ( int32_t cell = 0; cell < cellCount; ++cell ) {
                cells[static_cast<size_t>( cell )] = cell;
            }
            _draws.shuffle( cells );

            const size_t seedCount = std::max<size_t>( 13, area() / 100 );
            std::vector<Seed> seeds;
            for ( size_t n = 0; n < seedCount; ++n ) {
                Ground ground = Ground::water;
                if ( n < landGrounds ) {
                    ground = static_cast<Ground>( n );
                }
                else if ( n >= landGrounds + 2 ) {
                    ground = _draws.below( 5 ) == 0 ? Ground::water : static_cast<Ground>( _draws.below( landGrounds ) );
                }
                int32_t x = _draws.between( 0, _side - 1 );
                int32_t y = _draws.between( 0, _side - 1 );
                if ( n < cells.size() && n < landGrounds + 2 ) {
                    x = cellX( cells[n] ) + _draws.between( 2, kit::generatedCellSide - 3 );
                    y = cellY( cells[n] ) + _draws.between( 2, kit::generatedCellSide - 3 );
                }
                seeds.push_back( { x, y, ground } );
            }

            for ( int32_t y = 0; y < _side; ++y ) {
                for ( int32_t x = 0; x < _side; ++x ) {
                    int32_t nearest = std::numeric_limits<int32_t>::max();
                    Ground ground = Ground::grass;
                    for ( const Seed & seed : seeds ) {
                        const int32_t d = ( seed.x - x ) * ( seed.x - x ) + ( seed.y - y ) * ( seed.y - y );
                        if ( d < nearest ) {
                            nearest = d;
                            ground = seed.ground;
                        }
                    }
                    _ground[static_cast<size_t>( index( x, y ) )] = ground;
                }
            }
        }

        // The corridors, every town's square with its flag tile, and the heroes' tiles stay
        // land and free of objects; a ring around the squares and heroes too, so that a hero
        // leaves its town on any side. Monsters keep a wider distance.
        void reserveNetworkAndTowns()
        {
            const auto keep = [this]( const int32_t i ) {
                _keepLand[static_cast<size_t>( i )] = 1;
                _noObject[static_cast<size_t>( i )] = 1;
            };
            const auto calm = [this]( const int32_t i ) { _calm[static_cast<size_t>( i )] = 1; };
            for ( int32_t c = 0; c < _cells; ++c ) {
                const int32_t line = c * kit::generatedCellSide;
                for ( int32_t t = 0; t < _side; ++t ) {
                    keep( index( t, line + corridorRow ) );
                    keep( index( line + corridorColumn, t ) );
                    // No monster guards a corridor: the way between the towns stays open.
                    forSquare( t, line + corridorRow, 1, calm );
                    forSquare( line + corridorColumn, t, 1, calm );
                }
            }
            for ( const Town & town : _towns ) {
                const int32_t entrance = townEntrance( town );
                const int32_t x = entrance % _side;
                const int32_t y = entrance / _side;
                forSquare( x, y, 3, keep );
                keep( index( x, y - 3 ) );
                forSquare( x, y, 2 + calmRadius, calm );
                // The heroes' row and the one below it.
                for ( int32_t dx = -1; dx <= 2; ++dx ) {
                    for ( int32_t dy = 3; dy <= 4; ++dy ) {
                        keep( index( x + dx, y + dy ) );
                    }
                }
                forSquare( x, y + 3, 1 + calmRadius, calm );
                _taken[static_cast<size_t>( entrance )] = 1;
            }
            for ( size_t i = 0; i < area(); ++i ) {
                if ( _keepLand[i] != 0 && _ground[i] == Ground::water ) {
                    _ground[i] = Ground::dirt;
                }
            }
        }

        void paintCoasts()
        {
            std::vector<Ground> painted = _ground;
            for ( int32_t y = 0; y < _side; ++y ) {
                for ( int32_t x = 0; x < _side; ++x ) {
                    if ( isWater( index( x, y ) ) ) {
                        continue;
                    }
                    bool coast = false;
                    forSquare( x, y, 1, [this, &coast]( const int32_t i ) { coast = coast || isWater( i ); } );
                    if ( coast ) {
                        painted[static_cast<size_t>( index( x, y ) )] = Ground::beach;
                    }
                }
            }
            _ground = std::move( painted );
        }

        void writeGrounds()
        {
            for ( size_t i = 0; i < area(); ++i ) {
                _map.tiles[i].groundSprite = groundSprites[static_cast<size_t>( _ground[i] )];
            }
        }

        void writeTownsAndHeroes()
        {
            for ( const Town & town : _towns ) {
                const int32_t entrance = townEntrance( town );
                const uint8_t x = static_cast<uint8_t>( entrance % _side );
                const uint8_t y = static_cast<uint8_t>( entrance / _side );
                _map.town( _townSlot++, x, y, static_cast<uint8_t>( town.race + ( town.castle ? 128 : 0 ) ) );
                kit::Mp2TownRecord record;
                record.owner = town.kingdom < 0 ? 255 : static_cast<uint8_t>( town.kingdom );
                record.race = town.race;
                record.castle = town.castle ? 1 : 0;
                _map.tieRecord( entrance, MP2::OBJ_CASTLE, kit::mp2TownRecord( record ) );

                if ( town.kingdom < 0 || !town.castle ) {
                    continue;
                }
                // The kingdom's heroes below its home town; a colour and race in the sprite.
                const uint8_t sprite = static_cast<uint8_t>( town.kingdom * 7 + town.race );
                const int heroes = _side >= 72 ? 2 : 1;
                for ( int h = 0; h < heroes; ++h ) {
                    const int32_t tile = index( x + h, y + 3 );
                    _map.tieRecord( tile, MP2::OBJ_HEROES, kit::mp2HeroRecord( {} ), sprite );
                    _taken[static_cast<size_t>( tile )] = 1;
                }
            }
        }

        bool freeAround( const int32_t x, const int32_t y, const int32_t except = -1 ) const
        {
            bool free = true;
            forSquare( x, y, 1, [this, &free, except]( const int32_t i ) {
                free = free && ( i == except || _taken[static_cast<size_t>( i )] == 0 );
            } );
            return free;
        }

        // A tile for an object on that surface: off the border, off reserved tiles, no object
        // next to it, and below it a free tile of the same surface to visit from. -1 when the
        // tries run out.
        int32_t findSpot( const bool sea, const bool monster = false )
        {
            for ( int attempt = 0; attempt < spotTries; ++attempt ) {
                const int32_t x = _draws.between( 1, _side - 2 );
                const int32_t y = _draws.between( 1, _side - 3 );
                const int32_t i = index( x, y );
                const int32_t below = index( x, y + 1 );
                if ( isWater( i ) != sea || isWater( below ) != sea || _noObject[static_cast<size_t>( i )] != 0 ||
                     ( monster && _calm[static_cast<size_t>( i )] != 0 ) || !freeAround( x, y ) ) {
                    continue;
                }
                // The tile to visit from may be a corridor, never a town's or a hero's tile.
                if ( _taken[static_cast<size_t>( below )] != 0 ||
                     ( _noObject[static_cast<size_t>( below )] != 0 && !isCorridor( x, y + 1 ) ) ) {
                    continue;
                }
                return i;
            }
            return -1;
        }

        bool isCorridor( const int32_t x, const int32_t y ) const
        {
            return x % kit::generatedCellSide == corridorColumn || y % kit::generatedCellSide == corridorRow;
        }

        MP2::mp2tile_t & placeObject( const int32_t i, const MP2::MapObjectType object, const uint8_t tileset, const uint8_t sprite )
        {
            MP2::mp2tile_t & tile = _map.tile( i );
            tile.objectType = object;
            tile.level1Tileset = tileset;
            tile.level1Index = sprite;
            tile.level1Uid = ++_uid;
            _taken[static_cast<size_t>( i )] = 1;
            return tile;
        }

        void placeMonster( const int32_t i, const int monster, const uint16_t count )
        {
            MP2::mp2tile_t & tile = placeObject( i, MP2::OBJ_MONSTER, monsterTileset, static_cast<uint8_t>( monster - 1 ) );
            const uint16_t word = static_cast<uint16_t>( count << 3 );
            tile.quantity1 = static_cast<uint8_t>( word & 0xFF );
            tile.quantity2 = static_cast<uint8_t>( word >> 8 );
        }

        // Stone Liths on land and whirlpools at sea, in pairs; the sprite index names the pair.
        void placeTeleports()
        {
            const int lithPairs = std::max( 1, _side / 36 );
            const int whirlpoolPairs = std::max( 1, _side / 72 );
            for ( int pair = 0; pair < lithPairs + whirlpoolPairs; ++pair ) {
                const bool sea = pair >= lithPairs;
                const int32_t first = findSpot( sea );
                if ( first < 0 ) {
                    continue;
                }
                const MP2::MapObjectType object = sea ? MP2::OBJ_WHIRLPOOL : MP2::OBJ_STONE_LITHS;
                const uint8_t sprite = static_cast<uint8_t>( 1 + ( sea ? pair - lithPairs : pair ) );
                // Taken before the second end is sought, so that the two do not touch.
                _taken[static_cast<size_t>( first )] = 1;
                const int32_t second = findSpot( sea );
                if ( second < 0 ) {
                    _taken[static_cast<size_t>( first )] = 0;
                    continue;
                }
                placeObject( first, object, plainTileset, sprite );
                placeObject( second, object, plainTileset, sprite );
            }
        }

        // Boats on water beside land, where a hero steps aboard.
        void placeBoats()
        {
            const int boats = std::max( 2, _side / 18 );
            for ( int placed = 0, attempt = 0; placed < boats && attempt < spotTries; ++attempt ) {
                const int32_t x = _draws.between( 1, _side - 2 );
                const int32_t y = _draws.between( 1, _side - 2 );
                const int32_t i = index( x, y );
                if ( !isWater( i ) || _noObject[static_cast<size_t>( i )] != 0 || !freeAround( x, y ) ) {
                    continue;
                }
                bool shore = false;
                forSquare( x, y, 1, [this, &shore]( const int32_t n ) { shore = shore || !isWater( n ); } );
                if ( shore ) {
                    placeObject( i, MP2::OBJ_BOAT, boatTileset, boatSprite );
                    ++placed;
                }
            }
        }

        // Every gallery site, as many times as the map's size allows, in an order drawn from the
        // seed; the valuable ones get a guard beside them half of the time.
        void placeGallery()
        {
            const std::vector<kit::GallerySite> & sites = kit::gallerySites();
            std::vector<size_t> order;
            const int copies = std::max( 1, _side / 36 );
            for ( int copy = 0; copy < copies; ++copy ) {
                for ( size_t s = 0; s < sites.size(); ++s ) {
                    order.push_back( s );
                }
            }
            _draws.shuffle( order );

            int jails = 0;
            for ( const size_t s : order ) {
                const kit::GallerySite & site = sites[s];
                if ( site.object == MP2::OBJ_JAIL && jails >= maxJails ) {
                    continue;
                }
                const int32_t spot = findSpot( kit::gallerySiteAtSea( site ), site.object == MP2::OBJ_MONSTER );
                if ( spot < 0 || !kit::mp2PlaceGallerySite( _map, site, spot, _uid + 1, _capture ) ) {
                    continue;
                }
                ++_uid;
                _taken[static_cast<size_t>( spot )] = 1;
                jails += site.object == MP2::OBJ_JAIL ? 1 : 0;
                if ( isValuable( site.object ) && _draws.below( 2 ) == 0 ) {
                    placeGuard( spot );
                }
            }
        }

        // A monster on a land tile beside the site (never the tile below it, from which the
        // site is visited) that touches no other object.
        void placeGuard( const int32_t site )
        {
            const int32_t x = site % _side;
            const int32_t y = site / _side;
            std::vector<int32_t> candidates;
            forSquare( x, y, 1, [this, site, &candidates]( const int32_t i ) {
                if ( i != site && i != site + _side && !isWater( i ) && _noObject[static_cast<size_t>( i )] == 0 &&
                     _calm[static_cast<size_t>( i )] == 0 ) {
                    candidates.push_back( i );
                }
            } );
            _draws.shuffle( candidates );
            for ( const int32_t i : candidates ) {
                const int32_t gx = i % _side;
                const int32_t gy = i / _side;
                if ( gx < 1 || gy < 1 || gx > _side - 2 || gy > _side - 2 || !freeAround( gx, gy, site ) ) {
                    continue;
                }
                const size_t level = _draws.below( static_cast<uint32_t>( wanderingMonsters.size() ) );
                placeMonster( i, wanderingMonsters[level],
                              static_cast<uint16_t>( _draws.between( 4, 24 - static_cast<int32_t>( level ) ) ) );
                return;
            }
        }

        // Wandering groups of fixed creatures and counts, and random ones the new map settles.
        void placeWanderers()
        {
            const size_t count = area() / 300;
            for ( size_t n = 0; n < count; ++n ) {
                const int32_t spot = findSpot( false, true );
                if ( spot < 0 ) {
                    continue;
                }
                if ( n % 2 == 0 ) {
                    const size_t level = _draws.below( static_cast<uint32_t>( wanderingMonsters.size() ) );
                    placeMonster( spot, wanderingMonsters[level],
                                  static_cast<uint16_t>( _draws.between( 3, 30 - static_cast<int32_t>( level ) ) ) );
                }
                else {
                    // A count of 0 leaves the count to the new map.
                    placeObject( spot, randomMonsterKinds[_draws.below( static_cast<uint32_t>( randomMonsterKinds.size() ) )], plainTileset,
                                 randomMonsterSprite );
                }
            }
        }

        void placePickups()
        {
            const size_t count = area() / 400;
            for ( size_t n = 0; n < count; ++n ) {
                const int32_t spot = findSpot( false );
                if ( spot >= 0 ) {
                    placeObject( spot, randomPickupKinds[_draws.below( static_cast<uint32_t>( randomPickupKinds.size() ) )], plainTileset,
                                 0 );
                }
            }
        }

        void writeHeader()
        {
            const int kingdoms = ( 1 << _options.kingdoms ) - 1;
            const int humans = ( 1 << _options.humans ) - 1;
            _map.header.setColors( kingdoms, humans, kingdoms );
            for ( size_t k = 0; k < _races.size(); ++k ) {
                _map.header.races[k] = static_cast<int>( k ) < _options.kingdoms ? _races[k] : static_cast<uint8_t>( 8 );
            }
            _map.header.name = "Seed " + std::to_string( _options.seed );
            _map.header.description = "Drawn from seed " + std::to_string( _options.seed ) + ": " + std::to_string( _options.kingdoms ) +
                                      " kingdoms on " + std::to_string( _side ) + " x " + std::to_string( _side ) + " tiles.";
        }

        const kit::GeneratedMapOptions _options;
        const int32_t _side;
        const int32_t _cells;
        SeededDraws _draws;
        kit::Mp2Map _map;
        std::vector<Ground> _ground;
        // Tiles that stay land; tiles no object may take; tiles no monster may take.
        std::vector<uint8_t> _keepLand;
        std::vector<uint8_t> _noObject;
        std::vector<uint8_t> _calm;
        // Tiles holding a town entrance, a hero or an object.
        std::vector<uint8_t> _taken;
        std::array<uint8_t, 6> _races{};
        std::vector<Town> _towns;
        uint32_t _uid{ 0 };
        size_t _townSlot{ 0 };
        size_t _capture{ 0 };
    };
} // namespace

kit::Mp2Map kit::mp2GeneratedMap( const GeneratedMapOptions & options )
{
    if ( options.side < 36 || options.side > 144 || options.side % generatedCellSide != 0 || options.side % 36 != 0 ) {
        throw std::invalid_argument( "a generated map is 36, 72, 108 or 144 tiles wide" );
    }
    if ( options.kingdoms < 2 || options.kingdoms > 6 ) {
        throw std::invalid_argument( "a generated map holds 2 to 6 kingdoms" );
    }
    if ( options.humans < 0 || options.humans > options.kingdoms ) {
        throw std::invalid_argument( "more human colours than kingdoms" );
    }
    return MapGenerator( options ).build();
}

std::vector<uint8_t> kit::generateMap( const uint32_t seed, const int32_t side, const int kingdoms, const int humans )
{
    GeneratedMapOptions options;
    options.seed = seed;
    options.side = side;
    options.kingdoms = kingdoms;
    options.humans = humans;
    return mp2GeneratedMap( options ).bytes();
}
