/*
 * Turns the raw bytes of a monster's animation record into a corrected MonsterAnimInfo and keeps
 * the usable ones in memory. A request goes from GetMonsterInfo to the shared cache, which on a
 * miss asks its reader for the entry named by GetFilename and hands the bytes to the
 * MonsterAnimInfo constructor. The constructor checks the length, reads the fields through
 * RecordReader, and applies the speed, Wolf and x offset corrections last, because they work on
 * the parsed values. A record enters the cache only if it passes isValid. The cache and the
 * reference map are file-wide state without a lock.
 */
#include "bin_info.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

#include "agg.h"
#include "battle_animation.h"
#include "monster.h"
#include "monster_info.h"

namespace {
    static_assert( sizeof( float ) == 4 && std::numeric_limits<float>::is_iec559, "records store IEEE 754 single floats" );

    // The record layout: every field at a fixed offset of an 821-byte entry, little-endian.
    constexpr size_t animationRecordBytes = AGG::animationRecordSize;
    // Byte 0 is not read. From here the fields follow each other without gaps: five 4-byte
    // priorities from 118 end at 138, where the second values begin.
    constexpr size_t blindOffsetAt = 1;
    constexpr size_t frameXOffsetsAt = 5;
    constexpr size_t idleCountAt = 117;
    constexpr size_t idlePrioritiesAt = 118;
    constexpr size_t idleSecondValuesAt = 138;
    constexpr size_t idleDelayAt = 158;
    constexpr size_t moveSpeedAt = 162;
    constexpr size_t shootingSpeedAt = 166;
    constexpr size_t flightSpeedAt = 170;
    constexpr size_t projectileOffsetsAt = 174;
    constexpr size_t projectileAngleCountAt = 186;
    constexpr size_t projectileAnglesAt = 187;
    constexpr size_t troopCountOffsetNormalAt = 235;
    constexpr size_t troopCountOffsetMirroredAt = 239;
    constexpr size_t frameCountsAt = 243;
    constexpr size_t framesAt = 277;

    constexpr size_t frameXOffsetListCount = 7;
    constexpr size_t maxFramesPerList = 16;
    constexpr uint32_t maxIdleAnimations = 5;
    constexpr uint32_t maxProjectileAngles = 12;
    constexpr size_t projectileOffsetCount = 3;

    // 5 + 7 * 16 = 117.
    static_assert( frameXOffsetsAt + frameXOffsetListCount * maxFramesPerList == idleCountAt, "record layout" );
    // 277 + 34 * 16 = 821, so the last frame list ends exactly with the record.
    static_assert( framesAt + Bin_Info::frameListCount * maxFramesPerList == animationRecordBytes, "record layout" );

    // Every read lies inside the record: the parser reads only after the size check.
    class RecordReader
    {
    public:
        // Keeps a reference only, so the byte vector must outlive the reader.
        explicit RecordReader( const std::vector<uint8_t> & bytes ) : _bytes( bytes ) {}

        uint8_t u8( const size_t offset ) const { return _bytes[offset]; }
        // The byte 0xFB reads as -5.
        int8_t s8( const size_t offset ) const { return static_cast<int8_t>( _bytes[offset] ); }
        int16_t s16( const size_t offset ) const { return static_cast<int16_t>( u16( offset ) ); }
        int32_t s32( const size_t offset ) const { return static_cast<int32_t>( u32( offset ) ); }

        // The bytes 0x34 0x12 give 0x1234 on a host of either byte order.
        uint16_t u16( const size_t offset ) const
        {
            return static_cast<uint16_t>( _bytes[offset] | ( static_cast<uint16_t>( _bytes[offset + 1] ) << 8 ) );
        }

        uint32_t u32( const size_t offset ) const
        {
            // Each byte is widened before the shift: a top byte of 0x80 or more, shifted by 24 as
            // a plain int, would run into the sign bit.
            return static_cast<uint32_t>( _bytes[offset] ) | ( static_cast<uint32_t>( _bytes[offset + 1] ) << 8 ) |
                   ( static_cast<uint32_t>( _bytes[offset + 2] ) << 16 ) | ( static_cast<uint32_t>( _bytes[offset + 3] ) << 24 );
        }

        float f32( const size_t offset ) const
        {
            const uint32_t bits = u32( offset );
            float value;
            // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0.
            std::memcpy( &value, &bits, sizeof( value ) );
            return value;
        }

    private:
        const std::vector<uint8_t> & _bytes;
    };

    // A speed times a factor, truncated towards zero. A record's speed can be any 32-bit
    // value, so the product is held to what a speed can be.
    uint32_t scaledSpeed( const uint32_t speed, const double factor )
    {
        // A speed of 455 with factor 0.88 gives 400.4, which ends as 400.
        const double product = speed * factor;
        // Written as a negation so that NaN would also end here. Large speed leads make the factor
        // negative: a lead of 9 gives 1 - 1.08 = -0.08.
        if ( !( product > 0 ) ) {
            return 0;
        }
        // 2^32 is the first value that does not fit, and converting a double outside the target's
        // range is undefined behaviour.
        if ( product >= 4294967296.0 ) {
            return std::numeric_limits<uint32_t>::max();
        }
        return static_cast<uint32_t>( product );
    }

    // The upgraded monsters move and shoot faster than the plain ones by how much faster
    // they are on the board, the elementals than the Fire Elemental whose record they share.
    int speedReferenceMonster( const int monsterID )
    {
        switch ( monsterID ) {
            case Monster::RANGER:
            case Monster::VETERAN_PIKEMAN:
            case Monster::MASTER_SWORDSMAN:
            case Monster::CHAMPION:
            case Monster::CRUSADER:
            case Monster::ORC_CHIEF:
            case Monster::OGRE_LORD:
            case Monster::WAR_TROLL:
            case Monster::BATTLE_DWARF:
            case Monster::GRAND_ELF:
            case Monster::GREATER_DRUID:
            case Monster::MINOTAUR_KING:
            case Monster::STEEL_GOLEM:
            case Monster::ARCHMAGE:
            case Monster::MUTANT_ZOMBIE:
            case Monster::ROYAL_MUMMY:
            case Monster::VAMPIRE_LORD:
            case Monster::POWER_LICH:
                // Relies on every monster listed above having the id directly after its plain
                // form; an id inserted between the two would silently change the reference.
                return monsterID - 1;
            case Monster::EARTH_ELEMENTAL:
            case Monster::AIR_ELEMENTAL:
            case Monster::WATER_ELEMENTAL:
                return Monster::FIRE_ELEMENTAL;
            default:
                return Monster::UNKNOWN;
        }
    }

    // The values are durations, so a factor below 1 makes the monster faster. The flight speed
    // stays as read.
    void correctSpeeds( Bin_Info::MonsterAnimInfo & info, const int monsterID )
    {
        const int reference = speedReferenceMonster( monsterID );
        if ( reference == Monster::UNKNOWN ) {
            return;
        }

        // Subtracted as signed numbers, so a monster slower than its reference gets a negative
        // difference and a factor above 1.
        const int speedDifference =
            static_cast<int>( Monster( monsterID ).GetSpeed() ) - static_cast<int>( Monster( reference ).GetSpeed() );
        // With equal speeds both durations stay as read, the Ranger's included.
        if ( speedDifference == 0 ) {
            return;
        }

        // A lead of 2 gives the factors 0.76 for moving and 0.84 for shooting.
        info.moveSpeed = scaledSpeed( info.moveSpeed, 1 - 0.12 * speedDifference );
        // The Ranger's shots are sped up by a fixed share, whatever its speed.
        info.shootingSpeed = scaledSpeed( info.shootingSpeed, monsterID == Monster::RANGER ? 0.78 : 1 - 0.08 * speedDifference );
    }

    // Two of the Wolf's attack frames point at a sprite that is not the attack's.
    void correctWolfFrames( Bin_Info::MonsterAnimInfo & info )
    {
        std::vector<int> & down = info.animationFrames[Bin_Info::MELEE_DOWN];
        // Size and value are both tested, so a record with other frames here is left untouched.
        if ( down.size() == 3 && down[0] == 16 ) {
            down[0] = 2;
        }
        std::vector<int> & downReturn = info.animationFrames[Bin_Info::MELEE_DOWN_RETURN];
        // The return sequence has the frame at its end instead of its start.
        if ( downReturn.size() == 3 && downReturn[2] == 16 ) {
            downReturn[2] = 2;
        }
    }

    // Gives 0 for an empty list and also for one with several offsets.
    int onlyOffsetOrZero( const std::vector<int> & offsets )
    {
        return offsets.size() == 1 ? offsets[0] : 0;
    }

    // Expects the seven raw lists of 16 offsets and the frame lists already filled, since it cuts
    // the former to the lengths of the latter.
    void correctFrameXOffsets( Bin_Info::MonsterAnimInfo & info, const int monsterID )
    {
        std::vector<std::vector<int>> & offsets = info.frameXOffsets;
        std::vector<int> & finish = offsets[Bin_Info::MOVE_FINISH];

        // A finish that does not move starts where the last cell step ends.
        if ( finish[0] == 0 && offsets[Bin_Info::MOVE_CELL_END][0] != 0 ) {
            // Done before the resize below, while index 0 exists in every list; afterwards a list
            // may be empty.
            finish[0] = offsets[Bin_Info::MOVE_CELL_END][0];
        }

        // One offset per frame of the moving sequences; the unused list keeps its 16.
        for ( int list = Bin_Info::MOVE_BEGIN; list <= Bin_Info::MOVE_SINGLE_CELL; ++list ) {
            // A sequence of 3 frames keeps the first 3 of its 16 stored offsets.
            offsets[list].resize( info.animationFrames[list].size(), 0 );
        }

        // The size test comes first because a finish without frames is now an empty list.
        if ( finish.size() == 1 && finish[0] == 0 ) {
            const int cellEnd = onlyOffsetOrZero( offsets[Bin_Info::MOVE_CELL_END] );
            const int cellBegin = onlyOffsetOrZero( offsets[Bin_Info::MOVE_CELL_BEGIN] );
            const std::vector<int> & cell = offsets[Bin_Info::MOVE_CELL];
            if ( cellEnd != 0 ) {
                finish[0] = cellEnd;
            }
            else if ( cellBegin != 0 ) {
                // A single begin offset of -4 gives a finish of 40.
                finish[0] = cellBegin + 44;
            }
            else if ( !cell.empty() ) {
                // Taken before the golem shift below, so the finish gets the unshifted offset.
                finish[0] = cell.back();
            }
        }

        std::vector<int> & begin = offsets[Bin_Info::MOVE_BEGIN];
        const bool golem = monsterID == Monster::IRON_GOLEM || monsterID == Monster::STEEL_GOLEM;
        const bool swordsman = monsterID == Monster::SWORDSMAN || monsterID == Monster::MASTER_SWORDSMAN;
        if ( golem && begin.size() == 4 ) {
            // Four values for four frames: the replacement keeps the one offset per frame rule.
            begin = { 0, 5, 11, 16 };
            for ( int & offset : offsets[Bin_Info::MOVE_CELL] ) {
                offset += 22;
            }
        }
        else if ( swordsman && begin.size() == 2 && finish.size() == 1 ) {
            // The finish size was tested as well because its only element is written below.
            begin = { 0, 5 };
            for ( int & offset : offsets[Bin_Info::MOVE_CELL] ) {
                offset += 11;
            }
            finish[0] = 44;
        }
    }
} // namespace

namespace Bin_Info {
    namespace {
        // Every valid record read so far, and the animation references built at start-up.
        MonsterAnimCache _infoCache;
        // Keyed by monster id; filled by InitBinInfo and emptied by forgetRecords.
        std::map<int, AnimationReference> animRefs;
    } // namespace

    MonsterAnimInfo::MonsterAnimInfo( const int monsterID, const std::vector<uint8_t> & bytes )
    {
        // An entry longer than a record keeps it in its first bytes; what follows is not ours to read.
        if ( bytes.size() < animationRecordBytes ) {
            // Leaves the member defaults in place; without frame lists isValid then fails.
            return;
        }
        const RecordReader record( bytes );

        // Two 16-bit values, x and then y.
        blindOffset = { record.s16( blindOffsetAt ), record.s16( blindOffsetAt + 2 ) };

        for ( size_t list = 0; list < frameXOffsetListCount; ++list ) {
            std::vector<int> offsets( maxFramesPerList );
            for ( size_t frame = 0; frame < maxFramesPerList; ++frame ) {
                offsets[frame] = record.s8( frameXOffsetsAt + maxFramesPerList * list + frame );
            }
            frameXOffsets.push_back( std::move( offsets ) );
        }

        // The record has room for five values, so a stored count of 200 is taken as 5 and the
        // reads below stay inside their fields.
        idleAnimationCount = std::min<uint32_t>( record.u8( idleCountAt ), maxIdleAnimations );
        for ( uint32_t i = 0; i < idleAnimationCount; ++i ) {
            idlePriorities.push_back( record.f32( idlePrioritiesAt + 4 * i ) );
        }
        for ( uint32_t i = 0; i < idleAnimationCount; ++i ) {
            idleSecondValues.push_back( record.u32( idleSecondValuesAt + 4 * i ) );
        }

        idleAnimationDelay = record.u32( idleDelayAt );
        moveSpeed = record.u32( moveSpeedAt );
        shootingSpeed = record.u32( shootingSpeedAt );
        flightSpeed = record.u32( flightSpeedAt );

        for ( size_t i = 0; i < projectileOffsetCount; ++i ) {
            // Each offset is a pair of 16-bit values: the third has x at 182 and y at 184.
            projectileOffsets.emplace_back( record.s16( projectileOffsetsAt + 4 * i ), record.s16( projectileOffsetsAt + 4 * i + 2 ) );
        }
        // The elves' straight-down missile would leave from their feet.
        if ( ( monsterID == Monster::ELF || monsterID == Monster::GRAND_ELF ) && projectileOffsets[2].y == -1 ) {
            // Index 2 exists because the loop above has just added three offsets.
            projectileOffsets[2].y = -32;
        }

        const uint32_t angleCount = std::min<uint32_t>( record.u8( projectileAngleCountAt ), maxProjectileAngles );
        for ( uint32_t i = 0; i < angleCount; ++i ) {
            projectileAngles.push_back( record.f32( projectileAnglesAt + 4 * i ) );
        }

        troopCountOffsetNormal = record.s32( troopCountOffsetNormalAt );
        troopCountOffsetMirrored = record.s32( troopCountOffsetMirroredAt );

        for ( size_t list = 0; list < static_cast<size_t>( Bin_Info::frameListCount ); ++list ) {
            // A count above 16 would otherwise run into the next list's bytes.
            const size_t count = std::min<size_t>( record.u8( frameCountsAt + list ), maxFramesPerList );
            std::vector<int> frames( count );
            for ( size_t frame = 0; frame < count; ++frame ) {
                frames[frame] = record.u8( framesAt + maxFramesPerList * list + frame );
            }
            animationFrames.push_back( std::move( frames ) );
        }

        // The corrections come after all reading: the offsets are cut to the frame counts, which
        // must be final by then.
        correctSpeeds( *this, monsterID );
        if ( monsterID == Monster::WOLF ) {
            correctWolfFrames( *this );
        }
        correctFrameXOffsets( *this, monsterID );
    }

    // The size test makes every id answer false on a default record, which has no lists at all.
    bool MonsterAnimInfo::hasAnim( const int animationId ) const
    {
        if ( animationFrames.size() != static_cast<size_t>( Bin_Info::frameListCount ) ) {
            return false;
        }
        if ( animationId < 0 || animationId >= Bin_Info::frameListCount ) {
            return false;
        }
        return !animationFrames[static_cast<size_t>( animationId )].empty();
    }

    bool MonsterAnimInfo::isValid() const
    {
        if ( animationFrames.size() != static_cast<size_t>( Bin_Info::frameListCount ) ) {
            return false;
        }

        // The battle screen cannot show a monster without these.
        for ( const int required : { Bin_Info::MOVE_CELL, Bin_Info::STAND, Bin_Info::DEATH, Bin_Info::WINCE, Bin_Info::MELEE_UP,
                                     Bin_Info::MELEE_FRONT, Bin_Info::MELEE_DOWN } ) {
            if ( animationFrames[static_cast<size_t>( required )].empty() ) {
                return false;
            }
        }

        // The constructor adds exactly this many; the test matters for records filled in by hand
        // through the public fields.
        return idlePriorities.size() == idleAnimationCount;
    }

    uint32_t MonsterAnimInfo::getProjectileID( const double angle ) const
    {
        const size_t count = projectileAngles.size();
        if ( count == 0 ) {
            return 0;
        }

        for ( size_t i = 0; i + 1 < count; ++i ) {
            // The limit is halfway between neighbours, and a tie goes to the earlier one. With
            // angles 90, 45 and 0 the limits are 67.5 and 22.5, so 50 gives index 1.
            if ( angle >= ( projectileAngles[i] + projectileAngles[i + 1] ) * 0.5 ) {
                return static_cast<uint32_t>( i );
            }
        }
        return static_cast<uint32_t>( count - 1 );
    }

    // Only stores the reader and opens nothing, so the file-wide cache can be built before the
    // archives are.
    MonsterAnimCache::MonsterAnimCache() : _reader( []( const char * name ) { return AGG::LoadBINFRM( name ); } ) {}

    MonsterAnimCache::MonsterAnimCache( Reader reader ) : _reader( std::move( reader ) ) {}

    // Passes on the id alone; this cache's reader and records are not handed over.
    AnimationReference MonsterAnimCache::createAnimReference( const int monsterID ) const
    {
        return AnimationReference( monsterID );
    }

    // Returns a copy, so callers may change it without affecting the cached record.
    MonsterAnimInfo MonsterAnimCache::getAnimInfo( const int monsterID )
    {
        const auto cached = _animMap.find( monsterID );
        if ( cached != _animMap.end() ) {
            return cached->second;
        }

        MonsterAnimInfo info( monsterID, _reader( GetFilename( monsterID ) ) );
        if ( !info.isValid() ) {
            // Returned without being stored, which is why the next request reads the entry again.
            return MonsterAnimInfo();
        }

        _animMap.emplace( monsterID, info );
        return info;
    }

    MonsterAnimInfo GetMonsterInfo( const uint32_t monsterID )
    {
        return _infoCache.getAnimInfo( static_cast<int>( monsterID ) );
    }

    const char * GetFilename( const int monsterId )
    {
        return norvane::getMonsterData( monsterId ).binFileName;
    }

    void InitBinInfo()
    {
        for ( int monsterId = Monster::UNKNOWN; monsterId <= Monster::WATER_ELEMENTAL; ++monsterId ) {
            // Assigning replaces an existing reference, so a second run refreshes the map.
            animRefs.insert_or_assign( monsterId, AnimationReference( monsterId ) );
        }
    }

    void forgetRecords()
    {
        // A new cache also brings back the default archive reader.
        _infoCache = MonsterAnimCache();
        animRefs.clear();
    }
} // namespace Bin_Info
