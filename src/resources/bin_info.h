// The monster animation records of the data archives: one 821-byte "FRM.BIN" entry
// per monster that says which sprites of its sheet make up each of its 34 animation
// sequences, how far moving frames shift, how fast it moves and shoots, where its
// missiles leave and at which angles, and where its troop count and a blinding
// effect are drawn.
//
// A record is parsed into a MonsterAnimInfo, corrected where the data set's values
// are known to be off, and kept in a cache for the rest of the run. A record that
// is missing, too short or unusable gives the default record (no frames, move
// speed 450); the damage never goes further than that. An entry with bytes after
// the record is read like the record alone. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "math_base.h"

class AnimationReference;

namespace Bin_Info {
    // The frame lists of an animation record. A walk is a begin, steps across cells
    // (each a begin, the step and an end) and a finish; a flyer's begin and finish are
    // its take-off and landing.
    enum FrameList : int
    {
        MOVE_BEGIN = 0,
        MOVE_CELL_BEGIN = 1,
        MOVE_CELL = 2,
        MOVE_CELL_END = 3,
        MOVE_FINISH = 4,
        // A walk of one cell.
        MOVE_SINGLE_CELL = 5,
        // Never played; only its x offset list is kept.
        UNUSED = 6,
        STAND = 7,
        IDLE_1 = 8,
        IDLE_2 = 9,
        IDLE_3 = 10,
        IDLE_4 = 11,
        IDLE_5 = 12,
        DEATH = 13,
        WINCE = 14,
        WINCE_RETURN = 15,
        MELEE_UP = 16,
        MELEE_UP_RETURN = 17,
        // The melee attacks that also hit the cell behind the target.
        TWO_CELL_MELEE_UP = 18,
        TWO_CELL_MELEE_UP_RETURN = 19,
        MELEE_FRONT = 20,
        MELEE_FRONT_RETURN = 21,
        TWO_CELL_MELEE_FRONT = 22,
        TWO_CELL_MELEE_FRONT_RETURN = 23,
        MELEE_DOWN = 24,
        MELEE_DOWN_RETURN = 25,
        TWO_CELL_MELEE_DOWN = 26,
        TWO_CELL_MELEE_DOWN_RETURN = 27,
        SHOOT_UP = 28,
        SHOOT_UP_RETURN = 29,
        SHOOT_FRONT = 30,
        SHOOT_FRONT_RETURN = 31,
        SHOOT_DOWN = 32,
        SHOOT_DOWN_RETURN = 33
    };

    // The number of frame lists of a record.
    constexpr int frameListCount = 34;

    class MonsterAnimInfo
    {
    public:
        // The record is the first 821 bytes; fewer give the default record, more are ignored.
        explicit MonsterAnimInfo( const int monsterID = 0, const std::vector<uint8_t> & bytes = {} );

        // Whether the sequence has frames; false for an id outside the 34 sequences.
        bool hasAnim( const int animationId ) const;
        // All 34 sequences, frames in those the battle screen cannot do without, one
        // priority per idle animation.
        bool isValid() const;
        // The projectile sprite for a shot at this angle in degrees: that of the nearest
        // stored angle when the angles descend; 0 without angles.
        uint32_t getProjectileID( const double angle ) const;

        // Horizontal shifts per frame, in pixels: 7 lists; lists 0 to 5 belong to sequences 0 to 5.
        std::vector<std::vector<int>> frameXOffsets;
        // Milliseconds per animation.
        uint32_t moveSpeed{ 450 };
        uint32_t shootingSpeed{ 0 };
        uint32_t flightSpeed{ 0 };
        // Where a blinding effect is drawn, relative to the monster.
        norvane::Point blindOffset;
        int32_t troopCountOffsetNormal{ 0 };
        int32_t troopCountOffsetMirrored{ 0 };
        // Where missiles leave for shots up, straight and down.
        std::vector<norvane::Point> projectileOffsets;
        // Degrees, one per projectile sprite.
        std::vector<float> projectileAngles;
        // The relative chance of each idle animation.
        std::vector<float> idlePriorities;
        // Kept as the record holds them; nothing reads them.
        std::vector<uint32_t> idleSecondValues;
        uint32_t idleAnimationCount{ 0 };
        // Milliseconds.
        uint32_t idleAnimationDelay{ 0 };
        // Sprite indexes of each sequence, indexed by FrameList.
        std::vector<std::vector<int>> animationFrames;
    };

    class MonsterAnimCache
    {
    public:
        // Reads a named entry; empty when it is missing.
        using Reader = std::function<std::vector<uint8_t>( const char * name )>;

        // Reads the records from the data archives.
        MonsterAnimCache();
        explicit MonsterAnimCache( Reader reader );

        AnimationReference createAnimReference( const int monsterID ) const;

        // The cached record, or the record read, parsed and cached now. A record that is not
        // valid gives the default record and is read again on the next request.
        MonsterAnimInfo getAnimInfo( const int monsterID );

    private:
        Reader _reader;
        std::map<int, MonsterAnimInfo> _animMap;
    };

    MonsterAnimInfo GetMonsterInfo( const uint32_t monsterID );

    // The name of the monster's animation record in the data archives.
    const char * GetFilename( const int monsterId );

    // Reads and caches the records of every monster; once, after the archives are open.
    void InitBinInfo();

    // Drops every record and animation reference read so far, so that the next request reads the archives again. For
    // tests, which serve one data set after another in one process; the game never calls it.
    void forgetRecords();
} // namespace Bin_Info
