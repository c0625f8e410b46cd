// What map objects carry in the three content bytes of their action tile, and how a
// new map fills them and every new week refills them. See the Contents block of
// maps_tiles.h for the byte layouts.
#include "maps_tiles.h"

#include <algorithm>
#include <cstdint>

#include "artifact.h"
#include "icn.h"
#include "logging.h"
#include "monster.h"
#include "mp2.h"
#include "rand.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "week.h"
#include "world.h"

namespace {
    // A count or population never wraps: 16 bits hold it, and it stops at their top.
    constexpr uint32_t contentsMaxCount = 0xFFFF;

    // Bit 7 of quantity3 on a wandering monster: the count came from the map or from the
    // caller and does not grow.
    constexpr uint8_t contentsFixedCountBit = 0x80;

    // The tileset byte of the small monster sheet, not animated.
    constexpr uint8_t contentsMonsterTileset = 48;
    // The tileset byte of the boat sheet, and the boat facing right.
    constexpr uint8_t contentsBoatTileset = 27;
    constexpr uint8_t contentsBoatRightIndex = 18;

    // Variant 15 (quantity2 of 240 and above) marks a spell scroll on an artifact tile.
    constexpr uint8_t contentsScrollVariant = 15;

    // Values above 255 stop at 255 instead of wrapping, so a count of 300 is stored as 255, where
    // a bare cast would leave 44.
    uint8_t contentsByte( const uint32_t value )
    {
        return static_cast<uint8_t>( std::min<uint32_t>( value, 0xFF ) );
    }

    // The creature a monster sprite names: the sprite index is the id minus 1. Only real
    // creatures are named; a placeholder or a byte past the table names none, so that a
    // read never draws a creature.
    Monster contentsMonsterFromSprite( const uint8_t spriteIndex )
    {
        // The addition is done in int, so sprite 255 becomes id 256 and fails the bound check
        // instead of wrapping to 0. Sprite 0 gives id 1.
        const int id = spriteIndex + 1;
        return id <= Monster::WATER_ELEMENTAL ? Monster( id ) : Monster( Monster::UNKNOWN );
    }

    // The plain random monster has no case of its own and takes the default, so its creature is
    // drawn from the whole range of levels.
    Monster::LevelType contentsRandomMonsterLevel( const MP2::MapObjectType object )
    {
        switch ( object ) {
            case MP2::OBJ_RANDOM_MONSTER_WEAK:
                return Monster::LEVEL_1;
            case MP2::OBJ_RANDOM_MONSTER_MEDIUM:
                return Monster::LEVEL_2;
            case MP2::OBJ_RANDOM_MONSTER_STRONG:
                return Monster::LEVEL_3;
            case MP2::OBJ_RANDOM_MONSTER_VERY_STRONG:
                return Monster::LEVEL_4;
            default:
                return Monster::LEVEL_ANY;
        }
    }

    // UpdateMonsterInfo uses this to tell a placeholder that needs a draw from an object it must
    // leave alone. A new random monster type has to be listed here, in contentsRandomMonsterLevel
    // and in the switch of QuantityUpdate.
    bool contentsIsRandomMonster( const MP2::MapObjectType object )
    {
        switch ( object ) {
            case MP2::OBJ_RANDOM_MONSTER:
            case MP2::OBJ_RANDOM_MONSTER_WEAK:
            case MP2::OBJ_RANDOM_MONSTER_MEDIUM:
            case MP2::OBJ_RANDOM_MONSTER_STRONG:
            case MP2::OBJ_RANDOM_MONSTER_VERY_STRONG:
                return true;
            default:
                return false;
        }
    }

    // QuantityUpdate asks this again after the sprite update: a tile that still answers true got
    // no artifact, and filling it once more would recurse without end.
    bool contentsIsRandomArtifact( const MP2::MapObjectType object )
    {
        switch ( object ) {
            case MP2::OBJ_RANDOM_ARTIFACT:
            case MP2::OBJ_RANDOM_ARTIFACT_TREASURE:
            case MP2::OBJ_RANDOM_ARTIFACT_MINOR:
            case MP2::OBJ_RANDOM_ARTIFACT_MAJOR:
                return true;
            default:
                return false;
        }
    }

    // Objects whose quantity1 holds an artifact.
    bool contentsKeepsArtifact( const MP2::MapObjectType object )
    {
        // Artifact tiles and wagons are left out on purpose: whether their quantity1 is an
        // artifact depends on quantity2, so QuantityArtifact and QuantityReset handle them
        // separately.
        switch ( object ) {
            case MP2::OBJ_SEA_CHEST:
            case MP2::OBJ_SKELETON:
            case MP2::OBJ_DAEMON_CAVE:
            case MP2::OBJ_TREASURE_CHEST:
            case MP2::OBJ_GRAVEYARD:
            case MP2::OBJ_SHIPWRECK:
            case MP2::OBJ_SHIPWRECK_SURVIVOR:
                return true;
            default:
                return false;
        }
    }

    // For these objects quantity1 is a spell id whatever the other bytes hold. A scroll is not
    // listed because an artifact tile holds a spell only under variant 15, which QuantitySpell
    // checks itself.
    bool contentsKeepsSpell( const MP2::MapObjectType object )
    {
        switch ( object ) {
            case MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE:
            case MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE:
            case MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE:
            case MP2::OBJ_PYRAMID:
                return true;
            default:
                return false;
        }
    }

    // These two keep their colour in quantity1, taken from their sprite. For other objects the
    // colour is the owner recorded by the world, so QuantityColor and QuantitySetColor branch on
    // this test.
    bool contentsKeepsColorNumber( const MP2::MapObjectType object )
    {
        return object == MP2::OBJ_BARRIER || object == MP2::OBJ_TRAVELLERS_TENT;
    }

    // A resource with an even chance of being anything but gold.
    int contentsRandomResourceWithoutGold()
    {
        return Resource::Rand( false );
    }

    // A combat or an adventure spell of the level, with an even chance.
    int contentsRandomSpell( const int level )
    {
        // The coin toss comes first and just one of the two spell draws is made, so a call takes a
        // single spell of the level from one group.
        return Rand::Get( 0, 1 ) == 0 ? Spell::RandCombat( level ).GetID() : Spell::RandAdventure( level ).GetID();
    }

    // A fixed amount is no draw: only a range takes a number from the generator.
    uint32_t contentsAmount( const uint32_t from, const uint32_t to )
    {
        return from == to ? from : Rand::Get( from, to );
    }

    // The result goes straight into quantity1, so ids have to fit in eight bits. An id read back
    // from the tile is this byte, not the original int.
    uint8_t contentsArtifactByte( const int artifactId )
    {
        return static_cast<uint8_t>( Artifact( artifactId ).GetID() );
    }

    // The first-load population and the weekly addition of a dwelling. The weekly
    // addition of some dwellings needs an owner.
    struct DwellingGrowth
    {
        // Both pairs are ranges for contentsAmount, lower bound first. Equal bounds, such as the 2
        // and 2 of the dragon city, give that number without a random draw.
        uint32_t firstFrom;
        uint32_t firstTo;
        uint32_t weekFrom;
        uint32_t weekTo;
        bool weekOnlyWhenOwned;
    };

    // Returns false and leaves growth untouched for an object without a row here, and
    // UpdateDwellingPopulation then changes nothing. A new dwelling therefore needs a row here as
    // well as a creature in QuantityMonster.
    bool contentsDwellingGrowth( const MP2::MapObjectType object, DwellingGrowth & growth )
    {
        switch ( object ) {
            case MP2::OBJ_ARCHERS_HOUSE:
                growth = { 10, 25, 2, 4, false };
                return true;
            case MP2::OBJ_GOBLIN_HUT:
                growth = { 15, 40, 3, 6, false };
                return true;
            case MP2::OBJ_DWARF_COTTAGE:
                growth = { 10, 20, 3, 6, false };
                return true;
            case MP2::OBJ_PEASANT_HUT:
            case MP2::OBJ_THATCHED_HUT:
                growth = { 20, 50, 5, 10, false };
                return true;
            case MP2::OBJ_DRAGON_CITY:
                // Two dragons at first, then exactly one a week, and that one only while somebody
                // owns the city. An unowned city stays at its first population.
                growth = { 2, 2, 1, 1, true };
                return true;
            case MP2::OBJ_DESERT_TENT:
                growth = { 10, 20, 1, 3, false };
                return true;
            case MP2::OBJ_WAGON_CAMP:
                growth = { 30, 50, 3, 6, false };
                return true;
            case MP2::OBJ_WATCH_TOWER:
                growth = { 7, 10, 2, 4, false };
                return true;
            case MP2::OBJ_TREE_HOUSE:
                growth = { 10, 25, 4, 8, false };
                return true;
            case MP2::OBJ_TREE_CITY:
                growth = { 20, 40, 10, 20, false };
                return true;
            case MP2::OBJ_RUINS:
                growth = { 3, 5, 1, 3, false };
                return true;
            case MP2::OBJ_HALFLING_HOLE:
                growth = { 20, 40, 5, 10, false };
                return true;
            case MP2::OBJ_CITY_OF_THE_DEAD:
                growth = { 4, 6, 1, 3, true };
                return true;
            case MP2::OBJ_EXCAVATION:
                growth = { 10, 25, 4, 8, false };
                return true;
            case MP2::OBJ_TROLL_BRIDGE:
                growth = { 4, 6, 1, 3, true };
                return true;
            case MP2::OBJ_CAVE:
                growth = { 10, 20, 3, 6, false };
                return true;
            case MP2::OBJ_BARROW_MOUNDS:
            case MP2::OBJ_FIRE_SUMMONING_ALTAR:
            case MP2::OBJ_AIR_SUMMONING_ALTAR:
            case MP2::OBJ_EARTH_SUMMONING_ALTAR:
            case MP2::OBJ_WATER_SUMMONING_ALTAR:
                growth = { 2, 5, 2, 5, false };
                return true;
            default:
                return false;
        }
    }
} // namespace

// The variant lives in the high nibble of quantity2 and the low nibble is kept. Variant 2 over a
// byte of 0x04 gives 0x24. Values above 15 lose their upper bits in the cast.
void Maps::Tiles::QuantitySetVariant( const uint8_t variant )
{
    _quantity2 = static_cast<uint8_t>( ( _quantity2 & 0x0F ) | ( variant << 4 ) );
}

// The counterpart of QuantitySetVariant: it replaces the low nibble and keeps the variant, so the
// two may be called in either order.
void Maps::Tiles::QuantitySetExt( const uint8_t ext )
{
    _quantity2 = static_cast<uint8_t>( ( _quantity2 & 0xF0 ) | ( ext & 0x0F ) );
}

// A hut reads its skill from quantity1, while an artifact tile implies it by its variant: 4 asks
// for leadership and 5 for wisdom. Other objects and variants give a default-constructed skill,
// which callers must be ready for.
Skill::Secondary Maps::Tiles::QuantitySkill() const
{
    switch ( GetObject( false ) ) {
        case MP2::OBJ_WITCHS_HUT:
            return { _quantity1, Skill::Level::BASIC };
        case MP2::OBJ_ARTIFACT:
            switch ( QuantityVariant() ) {
                case 4:
                    return { Skill::Secondary::LEADERSHIP, Skill::Level::BASIC };
                case 5:
                    return { Skill::Secondary::WISDOM, Skill::Level::BASIC };
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return {};
}

void Maps::Tiles::QuantitySetSkill( const int skill )
{
    // The guard matters because quantity1 means something else on other objects; writing a skill
    // there would overwrite an artifact, a spell or a resource.
    if ( GetObject( false ) == MP2::OBJ_WITCHS_HUT ) {
        _quantity1 = static_cast<uint8_t>( Skill::Secondary( skill, Skill::Level::BASIC ).Skill() );
    }
}

Spell Maps::Tiles::QuantitySpell() const
{
    const MP2::MapObjectType object = GetObject( false );
    // The variant is tested before quantity1 is read as a spell, because under the other variants
    // of an artifact tile the same byte is the artifact's id.
    if ( contentsKeepsSpell( object ) || ( object == MP2::OBJ_ARTIFACT && QuantityVariant() == contentsScrollVariant ) ) {
        return { _quantity1 };
    }
    return { Spell::NONE };
}

void Maps::Tiles::QuantitySetSpell( const int spell )
{
    const MP2::MapObjectType object = GetObject( false );
    // Unlike the getter, this does not look at the variant. On an artifact tile the spell can be
    // read back only once the variant is 15, and writing it replaces the artifact id in quantity1.
    if ( contentsKeepsSpell( object ) || object == MP2::OBJ_ARTIFACT ) {
        _quantity1 = static_cast<uint8_t>( Spell( spell ).GetID() );
    }
}

Artifact Maps::Tiles::QuantityArtifact() const
{
    const MP2::MapObjectType object = GetObject( false );
    if ( contentsKeepsArtifact( object ) ) {
        return { _quantity1 };
    }

    if ( object == MP2::OBJ_ARTIFACT ) {
        // Below variant 15 quantity1 is the artifact itself. At 15 it is the spell, so the scroll
        // has to be built from the fixed scroll id and given that spell.
        if ( QuantityVariant() < contentsScrollVariant ) {
            return { _quantity1 };
        }
        Artifact scroll( Artifact::SPELL_SCROLL );
        scroll.SetSpell( QuantitySpell().GetID() );
        return scroll;
    }

    // A wagon holds either an artifact or a resource, both in quantity1. A zero quantity2 means
    // there is no resource count, so the byte is read as an artifact; with a count present it is a
    // resource type.
    if ( object == MP2::OBJ_WAGON && _quantity2 == 0 ) {
        return { _quantity1 };
    }
    return { Artifact::UNKNOWN };
}

// Writes the id without looking at the object type. It leaves quantity2 alone, so on an artifact
// tile or a wagon the caller must also see that quantity2 lets the byte be read as an artifact.
void Maps::Tiles::QuantitySetArtifact( const Artifact & artifact )
{
    _quantity1 = static_cast<uint8_t>( artifact.GetID() );
}

void Maps::Tiles::QuantitySetResource( const int resource, const uint32_t count )
{
    _quantity1 = static_cast<uint8_t>( resource );
    // Gold is kept in hundreds so that it fits a byte: 2000 becomes 20, and 1050 becomes 10 and
    // reads back as 1000. The byte tops out at 255, which is 25500 gold or 255 of another
    // resource.
    _quantity2 = contentsByte( resource == Resource::GOLD ? count / 100 : count );
}

// Turns the stored bytes back into gold in three ways: hundreds in quantity2, the same but only
// when quantity1 names gold, or a fixed sum chosen by the variant. Objects not listed give 0.
uint32_t Maps::Tiles::QuantityGold() const
{
    switch ( GetObject( false ) ) {
        case MP2::OBJ_SEA_CHEST:
        case MP2::OBJ_TREASURE_CHEST:
        case MP2::OBJ_CAMPFIRE:
        case MP2::OBJ_GRAVEYARD:
        case MP2::OBJ_FLOTSAM:
        case MP2::OBJ_DERELICT_SHIP:
            // These objects hold gold whatever quantity1 says, since that byte is an artifact,
            // wood or another resource here. A quantity2 of 15 is 1500 gold.
            return _quantity2 * 100u;

        case MP2::OBJ_WATER_WHEEL:
        case MP2::OBJ_RESOURCE:
        case MP2::OBJ_TREE_OF_KNOWLEDGE:
        case MP2::OBJ_MAGIC_GARDEN:
            // The type has to be checked because quantity2 counts units for other resources: 5
            // means 500 gold in one garden and 5 gems in another.
            return _quantity1 == Resource::GOLD ? _quantity2 * 100u : 0;

        case MP2::OBJ_DAEMON_CAVE:
            // Variant 3 is the artifact and pays no gold, and variant 1 yields nothing from this
            // method either. Quantity2 cannot be read as hundreds here because its high nibble is
            // the variant.
            return ( QuantityVariant() == 2 || QuantityVariant() == 4 ) ? 2500 : 0;

        case MP2::OBJ_SHIPWRECK:
            switch ( QuantityVariant() ) {
                case 1:
                    return 1000;
                case 2:
                    return 2000;
                case 3:
                    return 5000;
                default:
                    return 0;
            }

        case MP2::OBJ_ARTIFACT:
            // The price asked for the artifact.
            switch ( QuantityVariant() ) {
                case 1:
                    return 2000;
                case 2:
                    return 2500;
                case 3:
                    return 3000;
                default:
                    return 0;
            }

        default:
            return 0;
    }
}

ResourceCount Maps::Tiles::QuantityResourceCount() const
{
    switch ( GetObject( false ) ) {
        case MP2::OBJ_SEA_CHEST:
        case MP2::OBJ_TREASURE_CHEST:
            return { Resource::GOLD, static_cast<int32_t>( QuantityGold() ) };

        case MP2::OBJ_FLOTSAM:
            // Flotsam carries two things at once: quantity1 is the amount of wood, not a resource
            // type, and quantity2 is gold in hundreds. Only the wood is returned; QuantityFunds
            // adds the gold.
            return { Resource::WOOD, _quantity1 };

        case MP2::OBJ_ARTIFACT:
            switch ( QuantityVariant() ) {
                case 1:
                    return { Resource::GOLD, static_cast<int32_t>( QuantityGold() ) };
                case 2:
                case 3: {
                    // The low nibble is the resource's icon index plus 1; 0 names no resource.
                    const int iconIndex = QuantityExt() - 1;
                    if ( iconIndex < 0 ) {
                        return {};
                    }
                    const int resource = Resource::getResourceTypeFromIconIndex( static_cast<uint32_t>( iconIndex ) );
                    if ( resource == Resource::UNKNOWN ) {
                        return {};
                    }
                    // Variant 2 asks for 3 of the resource and variant 3 for 5, on top of the gold
                    // from QuantityGold. With quantity2 at 0x24 the variant is 2 and the icon
                    // index is 4 - 1 = 3.
                    return { resource, QuantityVariant() == 2 ? 3 : 5 };
                }
                default:
                    break;
            }
            break;

        default:
            break;
    }

    if ( _quantity1 == Resource::GOLD ) {
        return { Resource::GOLD, static_cast<int32_t>( QuantityGold() ) };
    }
    return { _quantity1, _quantity2 };
}

// Combines QuantityGold and QuantityResourceCount into one sum. Objects that hold gold and
// something else at once need their own case, because QuantityResourceCount returns a single
// resource.
Funds Maps::Tiles::QuantityFunds() const
{
    const ResourceCount resourceCount = QuantityResourceCount();

    switch ( GetObject( false ) ) {
        case MP2::OBJ_SEA_CHEST:
        case MP2::OBJ_DAEMON_CAVE:
        case MP2::OBJ_TREASURE_CHEST:
        case MP2::OBJ_GRAVEYARD:
        case MP2::OBJ_SHIPWRECK:
        case MP2::OBJ_DERELICT_SHIP:
            return { Resource::GOLD, QuantityGold() };

        case MP2::OBJ_ARTIFACT:
            if ( QuantityVariant() == 2 || QuantityVariant() == 3 ) {
                // Variant 2 gives 2500 gold plus 3 of a resource, and variant 3 gives 3000 gold
                // plus 5. The resource count holds just the resource part for these variants, so
                // no gold is counted twice.
                return Funds( Resource::GOLD, QuantityGold() ) + Funds( resourceCount );
            }
            return Funds( resourceCount );

        case MP2::OBJ_CAMPFIRE:
            // The same quantity2 is used twice: a value of 5 stands for 5 of the resource in
            // quantity1 and also for 500 gold. Changing how one is stored changes the other.
            return Funds( Resource::GOLD, QuantityGold() ) + Funds( resourceCount );

        case MP2::OBJ_FLOTSAM:
            return Funds( Resource::GOLD, QuantityGold() ) + Funds( Resource::WOOD, _quantity1 );

        default:
            return Funds( resourceCount );
    }
}

// Barriers and tents keep the number on the tile and return early, so they are not registered with
// the world as captured. For other objects the tile's bytes stay as they are.
void Maps::Tiles::QuantitySetColor( const int color )
{
    if ( contentsKeepsColorNumber( GetObject( false ) ) ) {
        _quantity1 = static_cast<uint8_t>( color );
        return;
    }
    world.CaptureObject( _tileIndex, color );
}

int Maps::Tiles::QuantityColor() const
{
    if ( contentsKeepsColorNumber( GetObject( false ) ) ) {
        return _quantity1;
    }
    return world.ColorCapturedObject( _tileIndex );
}

// The creature follows from the object type, or from the sprite on a monster tile. Objects with a
// case here are settled before the capture test, so what the world holds for them is not
// consulted.
Monster Maps::Tiles::QuantityMonster() const
{
    const MP2::MapObjectType object = GetObject( false );
    switch ( object ) {
        case MP2::OBJ_MONSTER:
            return contentsMonsterFromSprite( _objectIndex );
        case MP2::OBJ_GENIE_LAMP:
            return { Monster::GENIE };
        case MP2::OBJ_PEASANT_HUT:
        case MP2::OBJ_THATCHED_HUT:
            return { Monster::PEASANT };
        case MP2::OBJ_ARCHERS_HOUSE:
            return { Monster::ARCHER };
        case MP2::OBJ_GOBLIN_HUT:
            return { Monster::GOBLIN };
        case MP2::OBJ_WATCH_TOWER:
            return { Monster::ORC };
        case MP2::OBJ_TROLL_BRIDGE:
            return { Monster::TROLL };
        case MP2::OBJ_TREE_HOUSE:
        case MP2::OBJ_TREE_CITY:
            return { Monster::SPRITE };
        case MP2::OBJ_DWARF_COTTAGE:
            return { Monster::DWARF };
        case MP2::OBJ_CAVE:
            return { Monster::CENTAUR };
        case MP2::OBJ_DRAGON_CITY:
            return { Monster::RED_DRAGON };
        case MP2::OBJ_HALFLING_HOLE:
            return { Monster::HALFLING };
        case MP2::OBJ_EXCAVATION:
            return { Monster::SKELETON };
        case MP2::OBJ_CITY_OF_THE_DEAD:
            return { Monster::POWER_LICH };
        case MP2::OBJ_WAGON_CAMP:
            return { Monster::ROGUE };
        case MP2::OBJ_DESERT_TENT:
            return { Monster::NOMAD };
        case MP2::OBJ_BARROW_MOUNDS:
            return { Monster::GHOST };
        case MP2::OBJ_RUINS:
            return { Monster::MEDUSA };
        case MP2::OBJ_EARTH_SUMMONING_ALTAR:
            return { Monster::EARTH_ELEMENTAL };
        case MP2::OBJ_AIR_SUMMONING_ALTAR:
            return { Monster::AIR_ELEMENTAL };
        case MP2::OBJ_FIRE_SUMMONING_ALTAR:
            return { Monster::FIRE_ELEMENTAL };
        case MP2::OBJ_WATER_SUMMONING_ALTAR:
            return { Monster::WATER_ELEMENTAL };
        default:
            break;
    }

    if ( MP2::isCaptureObject( object ) ) {
        return { world.GetCapturedObject( _tileIndex ).GetTroop().GetID() };
    }
    return { Monster::UNKNOWN };
}

Troop Maps::Tiles::QuantityTroop() const
{
    // For objects that can be captured, the guards and their number live with the world, not in
    // the tile's count bytes. The bytes may hold a resource there, so they must not be read as a
    // count.
    if ( MP2::isCaptureObject( GetObject( false ) ) ) {
        return world.GetCapturedObject( _tileIndex ).GetTroop();
    }
    return { QuantityMonster(), MonsterCount() };
}

// Says whether something is left to take. Some objects answer true by type alone; for the others
// the bytes decide, which is why QuantityReset has to leave them in a state that fails these
// tests.
bool Maps::Tiles::QuantityIsValid() const
{
    switch ( GetObject( false ) ) {
        case MP2::OBJ_SEA_CHEST:
        case MP2::OBJ_TREASURE_CHEST:
        case MP2::OBJ_CAMPFIRE:
        case MP2::OBJ_RESOURCE:
        case MP2::OBJ_ARTIFACT:
        case MP2::OBJ_ABANDONED_MINE:
        case MP2::OBJ_FLOTSAM:
        case MP2::OBJ_SHIPWRECK_SURVIVOR:
            return true;

        case MP2::OBJ_SKELETON:
            return QuantityArtifact().isValid();

        case MP2::OBJ_DAEMON_CAVE:
            // The fill draws variants from 1 to 4, so 0 can only mean a cave that was emptied or
            // not filled yet.
            return QuantityVariant() != 0;

        case MP2::OBJ_GRAVEYARD:
        case MP2::OBJ_WATER_WHEEL:
        case MP2::OBJ_SHIPWRECK:
        case MP2::OBJ_WINDMILL:
        case MP2::OBJ_LEAN_TO:
        case MP2::OBJ_DERELICT_SHIP:
        case MP2::OBJ_MAGIC_GARDEN:
            // For the shipwreck quantity2 holds the variant in its high nibble, for the others an
            // amount. In both cases zero means nothing is left, so one test serves them.
            return _quantity2 != 0;

        case MP2::OBJ_PYRAMID:
            return QuantitySpell().isValid();

        case MP2::OBJ_WAGON:
            // QuantityArtifact answers for a wagon only while quantity2 is 0, so the two halves
            // cover the artifact and the resource without overlapping.
            return QuantityArtifact().isValid() || _quantity2 != 0;

        default:
            return false;
    }
}

// Empties the object after its contents are taken, or when a fill draws nothing for a skeleton or
// a wagon. Quantity3 is not touched.
void Maps::Tiles::QuantityReset()
{
    _quantity1 = 0;
    _quantity2 = 0;

    const MP2::MapObjectType object = GetObject( false );
    if ( contentsKeepsArtifact( object ) || object == MP2::OBJ_ARTIFACT || object == MP2::OBJ_WAGON ) {
        // Zero alone would be read back as artifact id 0, so these objects store the id that
        // stands for no artifact. The skeleton and the wagon depend on it to count as empty in
        // QuantityIsValid.
        _quantity1 = static_cast<uint8_t>( Artifact::UNKNOWN );
    }

    if ( MP2::isPickupObject( _mp2Object ) ) {
        setAsEmpty();
    }
}

// The high byte goes to quantity1 and the low byte to quantity2: 300 is stored as 1 and 44. This
// is not the order the map uses, which UpdateMonsterInfo decodes. A count of 70000 is stored as
// 65535.
void Maps::Tiles::MonsterSetCount( const uint32_t count )
{
    const uint32_t stored = std::min( count, contentsMaxCount );
    _quantity1 = static_cast<uint8_t>( stored >> 8 );
    _quantity2 = static_cast<uint8_t>( stored & 0xFF );
}

uint8_t Maps::Tiles::MonsterJoinCondition() const
{
    return _mp2Object == MP2::OBJ_MONSTER ? static_cast<uint8_t>( _quantity3 & 0x03 ) : 0;
}

// Only the low two bits change, so the fixed-count bit in the same byte survives and the two
// setters can be called in either order.
void Maps::Tiles::MonsterSetJoinCondition( const uint8_t condition )
{
    _quantity3 = static_cast<uint8_t>( ( _quantity3 & 0xFC ) | ( condition & 0x03 ) );
}

// The object type is checked as well as the bit, so the tile must already be a monster before this
// can answer true. setMonsterSprite therefore has to come before setJoinCondition.
bool Maps::Tiles::MonsterFixedCount() const
{
    return _mp2Object == MP2::OBJ_MONSTER && ( _quantity3 & contentsFixedCountBit ) != 0;
}

void Maps::Tiles::MonsterSetFixedCount()
{
    _quantity3 |= contentsFixedCountBit;
}

// A tile without a monster answers true here and false in MonsterJoinConditionFree, so for such a
// tile both methods say that nobody joins.
bool Maps::Tiles::MonsterJoinConditionSkip() const
{
    return _mp2Object != MP2::OBJ_MONSTER || MonsterJoinCondition() == JOIN_CONDITION_SKIP;
}

bool Maps::Tiles::MonsterJoinConditionFree() const
{
    return _mp2Object == MP2::OBJ_MONSTER && MonsterJoinCondition() == JOIN_CONDITION_FREE;
}

// Chooses the contents by object type. firstLoad matters only to genie lamps and dwellings; a
// wandering monster goes by the week number instead. An object that turns into another type calls
// this again, so that the bytes are filled for what it has become.
void Maps::Tiles::QuantityUpdate( const bool firstLoad )
{
    const MP2::MapObjectType object = GetObject( false );
    if ( object < 128 ) {
        return;
    }

    switch ( object ) {
        case MP2::OBJ_SEA_CHEST: {
            // Each Push pairs a result with its weight. Here 70 of 100 chests hold 1500 gold, 10
            // hold 1000 gold and a treasure artifact, and 20 are empty.
            Rand::Queue chest( 3 );
            chest.Push( 0, 20 );
            chest.Push( 1, 70 );
            chest.Push( 2, 10 );
            switch ( chest.Get() ) {
                case 1:
                    QuantitySetArtifact( Artifact::UNKNOWN );
                    _quantity2 = 15;
                    break;
                case 2:
                    _quantity1 = contentsArtifactByte( Artifact::Rand( Artifact::ART_LEVEL_TREASURE ) );
                    _quantity2 = 10;
                    break;
                default:
                    QuantitySetArtifact( Artifact::UNKNOWN );
                    _quantity2 = 0;
                    break;
            }
            break;
        }

        case MP2::OBJ_ALCHEMIST_LAB:
            QuantitySetResource( Resource::MERCURY, 1 );
            break;

        case MP2::OBJ_SKELETON: {
            Rand::Queue skeleton( 2 );
            skeleton.Push( 0, 80 );
            skeleton.Push( 1, 20 );
            if ( skeleton.Get() == 1 ) {
                _quantity1 = contentsArtifactByte( Artifact::Rand( Artifact::ART_LEVEL_ALL_NORMAL ) );
            }
            else {
                // Stores the no-artifact id, so that QuantityIsValid reports the skeleton as empty
                // rather than reading whatever byte was there before.
                QuantityReset();
            }
            break;
        }

        case MP2::OBJ_DAEMON_CAVE: {
            const uint32_t variant = Rand::Get( 1, 4 );
            QuantitySetVariant( static_cast<uint8_t>( variant ) );
            _quantity1 = variant == 3 ? contentsArtifactByte( Artifact::Rand( Artifact::ART_LEVEL_ALL_NORMAL ) )
                                      : static_cast<uint8_t>( Artifact::UNKNOWN );
            break;
        }

        case MP2::OBJ_TREASURE_CHEST: {
            if ( isWater() ) {
                // A chest on water has other odds and another layout of contents. The type is
                // changed before the nested call, which then takes the sea chest case and does not
                // recurse further.
                SetObject( MP2::OBJ_SEA_CHEST );
                QuantityUpdate( true );
                return;
            }

            // The drawn value is the gold in hundreds and goes straight into quantity2: 20, 15 or
            // 10 for 2000, 1500 or 1000 gold. The 5 in 100 that draw 0 get a treasure artifact
            // instead of gold.
            Rand::Queue chest( 4 );
            chest.Push( 20, 31 );
            chest.Push( 15, 32 );
            chest.Push( 10, 32 );
            chest.Push( 0, 5 );
            const int32_t goldHundreds = chest.Get();
            _quantity1 = goldHundreds == 0 ? contentsArtifactByte( Artifact::Rand( Artifact::ART_LEVEL_TREASURE ) )
                                           : static_cast<uint8_t>( Artifact::UNKNOWN );
            _quantity2 = static_cast<uint8_t>( goldHundreds );
            break;
        }

        case MP2::OBJ_CAMPFIRE: {
            const int resource = contentsRandomResourceWithoutGold();
            // The one number drawn sets both halves of the campfire: 4 means 4 of the resource and
            // 400 gold, as QuantityFunds reads it.
            QuantitySetResource( resource, Rand::Get( 4, 6 ) );
            break;
        }

        case MP2::OBJ_GENIE_LAMP:
            // The genies are counted once, when the map is new. A later call leaves the number as
            // it stands, so genies already hired do not come back.
            if ( firstLoad ) {
                MonsterSetCount( Rand::Get( 2, 4 ) );
            }
            break;

        case MP2::OBJ_GRAVEYARD:
            _quantity1 = contentsArtifactByte( Artifact::Rand( Artifact::ART_LEVEL_ALL_NORMAL ) );
            _quantity2 = 10;
            break;

        case MP2::OBJ_EVENT:
            resetObjectSprite();
            break;

        case MP2::OBJ_WATER_WHEEL:
            // The first fill happens at day 0 and gives 500 gold; fills after that give 1000,
            // stored as 5 and 10.
            QuantitySetResource( Resource::GOLD, world.CountDay() == 0 ? 500 : 1000 );
            break;

        case MP2::OBJ_MINES:
            // The sprite index tells which kind of mine this is. An index outside 0 to 4 leaves
            // the bytes as they were.
            switch ( _objectIndex ) {
                case 0:
                    QuantitySetResource( Resource::ORE, 2 );
                    break;
                case 1:
                    QuantitySetResource( Resource::SULFUR, 1 );
                    break;
                case 2:
                    QuantitySetResource( Resource::CRYSTAL, 1 );
                    break;
                case 3:
                    QuantitySetResource( Resource::GEMS, 1 );
                    break;
                case 4:
                    QuantitySetResource( Resource::GOLD, 1000 );
                    break;
                default:
                    break;
            }
            break;

        case MP2::OBJ_MONSTER:
            // In the first week the bytes still hold the map's own word and must be decoded. Later
            // they hold the count in the layout of MonsterSetCount, so the monster grows from it
            // instead.
            if ( world.CountWeek() <= 1 ) {
                UpdateMonsterInfo( *this );
            }
            else {
                UpdateMonsterPopulation( *this );
            }
            break;

        case MP2::OBJ_RESOURCE: {
            const int resource = Resource::FromIndexSprite( _objectIndex );
            switch ( resource ) {
                case Resource::WOOD:
                case Resource::ORE:
                    QuantitySetResource( resource, Rand::Get( 5, 10 ) );
                    break;
                case Resource::GOLD:
                    // The amount is built in full hundreds because QuantitySetResource divides
                    // gold by 100, so nothing is lost: 5 to 10 end up in quantity2.
                    QuantitySetResource( resource, 100 * Rand::Get( 5, 10 ) );
                    break;
                default:
                    QuantitySetResource( resource, Rand::Get( 3, 6 ) );
                    break;
            }
            break;
        }

        case MP2::OBJ_SAWMILL:
            QuantitySetResource( Resource::WOOD, 2 );
            break;

        case MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE:
            _quantity1 = static_cast<uint8_t>( contentsRandomSpell( 1 ) );
            break;
        case MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE:
            _quantity1 = static_cast<uint8_t>( contentsRandomSpell( 2 ) );
            break;
        case MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE:
            _quantity1 = static_cast<uint8_t>( contentsRandomSpell( 3 ) );
            break;
        case MP2::OBJ_PYRAMID:
            _quantity1 = static_cast<uint8_t>( contentsRandomSpell( 5 ) );
            break;

        case MP2::OBJ_SHIPWRECK: {
            Rand::Queue wreck( 4 );
            wreck.Push( 1, 40 );
            wreck.Push( 2, 30 );
            wreck.Push( 3, 20 );
            wreck.Push( 4, 10 );
            const int32_t variant = wreck.Get();
            // Variants 1 to 3 stand for 1000, 2000 and 5000 gold in QuantityGold, and variant 4
            // for the artifact. Storing a variant also makes quantity2 nonzero, which is what
            // QuantityIsValid looks for.
            QuantitySetVariant( static_cast<uint8_t>( variant ) );
            _quantity1 = variant == 4 ? contentsArtifactByte( Artifact::Rand( Artifact::ART_LEVEL_ALL_NORMAL ) )
                                      : static_cast<uint8_t>( Artifact::UNKNOWN );
            break;
        }

        case MP2::OBJ_WINDMILL: {
            int resource = contentsRandomResourceWithoutGold();
            // The draw already leaves out gold; wood is rejected by drawing again, which keeps the
            // chances of the remaining resources even.
            while ( resource == Resource::WOOD ) {
                resource = contentsRandomResourceWithoutGold();
            }
            QuantitySetResource( resource, 2 );
            break;
        }

        case MP2::OBJ_ARTIFACT:
            updateArtifactContents();
            break;

        case MP2::OBJ_BOAT:
            _objectTileset = contentsBoatTileset;
            _objectIndex = contentsBoatRightIndex;
            break;

        case MP2::OBJ_RANDOM_ARTIFACT:
        case MP2::OBJ_RANDOM_ARTIFACT_TREASURE:
        case MP2::OBJ_RANDOM_ARTIFACT_MINOR:
        case MP2::OBJ_RANDOM_ARTIFACT_MAJOR:
            UpdateRNDArtifactSprite( *this );
            if ( contentsIsRandomArtifact( GetObject( false ) ) ) {
                // No artifact of that level is left to draw: a placeholder must not stay on
                // the map, and filling it again would draw nothing again.
                ERROR_LOG( "No artifact can be drawn for the random artifact at tile " << _tileIndex << ": it is removed from the map" );
                removeUndrawableArtifact();
                return;
            }
            QuantityUpdate( true );
            return;

        case MP2::OBJ_RANDOM_RESOURCE:
            UpdateRNDResourceSprite( *this );
            // The nested call is made only when the sprite update gave the tile a real type. If it
            // is still the placeholder, calling again would land in this same case without end.
            if ( GetObject( false ) != MP2::OBJ_RANDOM_RESOURCE ) {
                QuantityUpdate( true );
            }
            return;

        case MP2::OBJ_RANDOM_MONSTER:
        case MP2::OBJ_RANDOM_MONSTER_WEAK:
        case MP2::OBJ_RANDOM_MONSTER_MEDIUM:
        case MP2::OBJ_RANDOM_MONSTER_STRONG:
        case MP2::OBJ_RANDOM_MONSTER_VERY_STRONG:
            // A placeholder becomes a real monster here, with its sprite, count and join
            // condition, so no second call to QuantityUpdate is needed.
            UpdateMonsterInfo( *this );
            break;

        case MP2::OBJ_ABANDONED_MINE:
            // The guards are 39, 42 or 45 ghosts. They are kept with the world's captured object
            // because both quantity bytes are taken by the resource set on the next line.
            world.GetCapturedObject( _tileIndex ).GetTroop().Set( Monster( Monster::GHOST ), 3 * Rand::Get( 13, 15 ) );
            QuantitySetResource( Resource::GOLD, 1000 );
            break;

        case MP2::OBJ_TREE_OF_KNOWLEDGE:
            switch ( Rand::Get( 1, 3 ) ) {
                case 1:
                    QuantitySetResource( Resource::GEMS, 10 );
                    break;
                case 2:
                    QuantitySetResource( Resource::GOLD, 2000 );
                    break;
                default:
                    // This tree asks nothing: the map's bytes stay.
                    break;
            }
            break;

        case MP2::OBJ_WAGON: {
            // This must come before the draw: the artifact case writes only quantity1, and a count
            // left over from an earlier resource would make QuantityArtifact take the artifact for
            // a resource type.
            _quantity2 = 0;

            Rand::Queue wagon( 3 );
            wagon.Push( 0, 20 );
            wagon.Push( 1, 10 );
            wagon.Push( 2, 50 );
            switch ( wagon.Get() ) {
                case 1:
                    _quantity1 = contentsArtifactByte(
                        Artifact::Rand( Rand::Get( 0, 1 ) == 0 ? Artifact::ART_LEVEL_TREASURE : Artifact::ART_LEVEL_MINOR ) );
                    break;
                case 2: {
                    const int resource = contentsRandomResourceWithoutGold();
                    QuantitySetResource( resource, Rand::Get( 2, 5 ) );
                    break;
                }
                default:
                    QuantityReset();
                    break;
            }
            break;
        }

        case MP2::OBJ_WITCHS_HUT:
            _quantity1 = static_cast<uint8_t>( Skill::Secondary::RandForWitchsHut() );
            break;

        case MP2::OBJ_LEAN_TO: {
            const int resource = contentsRandomResourceWithoutGold();
            QuantitySetResource( resource, Rand::Get( 1, 4 ) );
            break;
        }

        case MP2::OBJ_FLOTSAM:
            switch ( Rand::Get( 1, 4 ) ) {
                case 1:
                    // Ten wood and 500 gold; the next case is 5 wood and 200 gold. The type of
                    // resource is not stored because flotsam holds nothing but these two.
                    _quantity1 = 10;
                    _quantity2 = 5;
                    break;
                case 2:
                    _quantity1 = 5;
                    _quantity2 = 2;
                    break;
                case 3:
                    _quantity1 = 5;
                    break;
                default:
                    break;
            }
            break;

        case MP2::OBJ_DERELICT_SHIP:
            QuantitySetResource( Resource::GOLD, 5000 );
            break;

        case MP2::OBJ_SHIPWRECK_SURVIVOR: {
            Rand::Queue survivor( 3 );
            // The values pushed are artifact levels themselves, so the result is handed directly
            // to the artifact draw.
            survivor.Push( Artifact::ART_LEVEL_TREASURE, 55 );
            survivor.Push( Artifact::ART_LEVEL_MINOR, 30 );
            survivor.Push( Artifact::ART_LEVEL_MAJOR, 15 );
            _quantity1 = contentsArtifactByte( Artifact::Rand( survivor.Get() ) );
            break;
        }

        case MP2::OBJ_MAGIC_GARDEN:
            // Either way quantity2 ends up as 5; quantity1 alone tells whether that means 5 gems
            // or 500 gold.
            if ( Rand::Get( 0, 1 ) == 0 ) {
                QuantitySetResource( Resource::GEMS, 5 );
            }
            else {
                QuantitySetResource( Resource::GOLD, 500 );
            }
            break;

        case MP2::OBJ_BARROW_MOUNDS:
            // With the setting on, the population is neither set nor raised, so the mounds keep
            // the bytes they have.
            if ( !Settings::Get().ExtWorldDisableBarrowMounds() ) {
                UpdateDwellingPopulation( *this, firstLoad );
            }
            break;

        case MP2::OBJ_BARRIER:
            // The colour is worked out from the sprite, so it must be set while the sprite is
            // still the map's own. Repeating the fill gives the same colour. The tent below works
            // alike.
            _quantity1 = static_cast<uint8_t>( ColorFromBarrierSprite( _objectTileset, _objectIndex ) );
            break;

        case MP2::OBJ_TRAVELLERS_TENT:
            _quantity1 = static_cast<uint8_t>( ColorFromTravellerTentSprite( _objectTileset, _objectIndex ) );
            break;

        default:
            if ( MP2::isMonsterDwelling( object ) ) {
                UpdateDwellingPopulation( *this, firstLoad );
            }
            break;
    }
}

// Replaces the map's bytes with the variant layout that QuantityArtifact, QuantitySkill,
// QuantitySpell and the funds methods read. A sprite that names no artifact leaves the tile
// unchanged.
void Maps::Tiles::updateArtifactContents()
{
    const Artifact artifact = Artifact::FromMP2IndexSprite( _objectIndex );
    if ( !artifact.isValid() ) {
        return;
    }

    if ( artifact.GetID() == Artifact::SPELL_SCROLL ) {
        // The map names the scroll's spell in the bits the variant is about to take.
        const uint32_t spell = ( ( _quantity2 & 0x07u ) * 32u + _quantity1 / 8u + 1u ) & 0xFFu;
        QuantitySetVariant( contentsScrollVariant );
        _quantity1 = static_cast<uint8_t>( spell );
        return;
    }

    // Seven artifacts in ten lie free; the others ask a price or a condition.
    if ( Rand::Get( 1, 10 ) > 3 ) {
        QuantitySetVariant( 0 );
        _quantity1 = static_cast<uint8_t>( artifact.GetID() );
        return;
    }

    // Variants 1 to 3 ask for gold, the last two with a resource added, and 4 and 5 for a skill.
    // The range stops at 13, so an ordinary artifact cannot get 15 and be read as a scroll.
    const uint32_t variant = Rand::Get( 1, 13 );
    QuantitySetVariant( static_cast<uint8_t>( variant ) );
    _quantity1 = static_cast<uint8_t>( artifact.GetID() );
    if ( variant == 2 || variant == 3 ) {
        const int resource = contentsRandomResourceWithoutGold();
        // The index is stored plus 1 so that 0 can mean no resource; QuantityResourceCount takes
        // the 1 off again. Only variants 2 and 3 read this nibble, so for the others it is left as
        // it was.
        QuantitySetExt( static_cast<uint8_t>( Resource::getIconIcnIndex( resource ) + 1 ) );
    }
}

void Maps::Tiles::removeUndrawableArtifact()
{
    // The id is fetched before anything is removed, since both tiles are cleared by it. If no part
    // on the tile belongs to the artifact sheet, the tile's own id is used.
    uint32_t uid = getObjectIdByICNType( ICN::OBJNARTI );
    if ( uid == 0 ) {
        uid = _uniq;
    }

    // The shadow of an artifact lies on the tile to its left, in the same row.
    if ( _tileIndex % world.w() > 0 ) {
        world.GetTiles( _tileIndex - 1 ).Remove( uid );
    }
    Remove( uid );
    setAsEmpty();
}

// Decides whether a monster may join, from the most binding rule down: ghosts and elementals do
// not, a fixed count or the creature's own week asks for money, and the rest is drawn. The sprite
// and the fixed-count bit must already be set, because the second rule reads both.
void Maps::Tiles::setJoinCondition( Tiles & tile, const Monster & monster )
{
    if ( monster.GetID() == Monster::GHOST || monster.isElemental() ) {
        tile.MonsterSetJoinCondition( JOIN_CONDITION_SKIP );
        return;
    }

    if ( tile._mp2Object == MP2::OBJ_MONSTER && tile.MonsterFixedCount() ) {
        tile.MonsterSetJoinCondition( JOIN_CONDITION_MONEY );
        return;
    }

    const Week & week = world.GetWeekType();
    if ( week.GetType() == Week::MONSTERS && week.GetMonster() == monster.GetID() ) {
        tile.MonsterSetJoinCondition( JOIN_CONDITION_MONEY );
        return;
    }

    // Two values in ten, 1 and 2, make the monster join freely; the other eight make it ask for
    // money.
    tile.MonsterSetJoinCondition( Rand::Get( 1, 10 ) < 3 ? JOIN_CONDITION_FREE : JOIN_CONDITION_MONEY );
}

// Makes the tile a monster tile but sets no count or join condition; both callers do that
// afterwards.
void Maps::Tiles::setMonsterSprite( Tiles & tile, const Monster & monster )
{
    tile.SetObject( MP2::OBJ_MONSTER );

    // What the monster covers (a random monster's own picture excepted) stays drawn
    // under it.
    if ( tile._objectTileset != 0 && tile._objectTileset != contentsMonsterTileset && tile._objectIndex != 255 ) {
        // The old picture is pushed down before the three fields below are overwritten, as they
        // are the tile's record of it.
        tile.AddonsPushLevel1( TilesAddon( 0, tile._uniq, tile._objectTileset, tile._objectIndex ) );
    }

    tile._uniq = 0;
    tile._objectTileset = contentsMonsterTileset;
    tile._objectIndex = static_cast<uint8_t>( monster.GetSpriteIndex() );
}

// A count of 0 asks for a random group size and any other count is taken as fixed, so the group
// will not grow in later weeks.
void Maps::Tiles::PlaceMonsterOnTile( Tiles & tile, const Monster & monster, const uint32_t count )
{
    setMonsterSprite( tile, monster );

    if ( count == 0 ) {
        tile.MonsterSetCount( monster.GetRNDSize( true ) );
    }
    else {
        tile.MonsterSetFixedCount();
        tile.MonsterSetCount( count );
    }

    setJoinCondition( tile, monster );
}

// Meant to run once for a tile, on the bytes as the map gave them. A map count of 20 arrives as
// 160 and 0 and is stored back as 0 and 20; decoding that a second time would give 640.
void Maps::Tiles::UpdateMonsterInfo( Tiles & tile )
{
    Monster monster;
    if ( tile._mp2Object == MP2::OBJ_MONSTER ) {
        // Sprites past the creatures name the random placeholders of their level.
        monster = Monster( tile._objectIndex + 1 );
        if ( !monster.isValid() ) {
            ERROR_LOG( "The monster at tile " << tile._tileIndex << " names no creature (sprite " << static_cast<int>( tile._objectIndex )
                                              << "): a random monster is placed instead" );
            monster = Monster::Rand( Monster::LEVEL_ANY );
        }
    }
    else if ( contentsIsRandomMonster( tile._mp2Object ) ) {
        monster = Monster::Rand( contentsRandomMonsterLevel( tile._mp2Object ) );
    }
    else {
        return;
    }

    // The map keeps the count in the top 13 bits of a little-endian word.
    const uint32_t mapCount = ( tile._quantity1 + 256u * tile._quantity2 ) >> 3;

    setMonsterSprite( tile, monster );

    // A count from the map is fixed for good: the bit set here stops the weekly growth in
    // UpdateMonsterPopulation and makes setJoinCondition choose money.
    if ( mapCount > 0 ) {
        tile.MonsterSetFixedCount();
        tile.MonsterSetCount( mapCount );
    }
    else {
        tile.MonsterSetCount( monster.GetRNDSize( true ) );
    }

    setJoinCondition( tile, monster );
}

void Maps::Tiles::UpdateDwellingPopulation( Tiles & tile, const bool firstLoad )
{
    DwellingGrowth growth{};
    if ( !contentsDwellingGrowth( tile.GetObject( false ), growth ) ) {
        return;
    }

    uint32_t count = 0;
    if ( firstLoad ) {
        count = contentsAmount( growth.firstFrom, growth.firstTo );
    }
    else {
        // A colour of 0 means nobody has captured the dwelling. The types that need an owner then
        // add nothing, and no random number is drawn for them.
        const bool grows = !growth.weekOnlyWhenOwned || tile.QuantityColor() != 0;
        const uint32_t addition = grows ? contentsAmount( growth.weekFrom, growth.weekTo ) : 0;
        // The sum is taken in 32 bits, so a full dwelling of 65535 does not wrap here;
        // MonsterSetCount then holds it at that top.
        count = tile.MonsterCount() + addition;
    }

    if ( count != 0 ) {
        tile.MonsterSetCount( count );
    }
}

// Weekly growth of a wandering monster. A tile without a count gets a fresh random size before the
// fixed-count test, so even a fixed monster with 0 in its bytes is given one.
void Maps::Tiles::UpdateMonsterPopulation( Tiles & tile )
{
    const Monster monster = tile.QuantityMonster();
    const uint32_t count = tile.MonsterCount();

    if ( count == 0 ) {
        tile.MonsterSetCount( monster.GetRNDSize( false ) );
        return;
    }

    if ( tile._mp2Object == MP2::OBJ_MONSTER && tile.MonsterFixedCount() ) {
        return;
    }

    // One seventh more each week on average: the remainder grows by one with the chance
    // remainder in seven.
    const uint32_t bonus = Rand::Get( 1, 7 ) <= count % 7 ? 1 : 0;
    tile.MonsterSetCount( count + count / 7 + bonus );
}
