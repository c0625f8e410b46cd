// A hero's record in a map file: what the map customises of a hero of the pool (army,
// portrait, artifacts, experience, skills, name, patrol), and the settling that
// follows. What the record leaves out keeps the hero's defaults.

#include <array>

#include "ai.h"
#include "artifact.h"
#include "heroes.h"
#include "monster.h"
#include "race.h"
#include "rand.h"
#include "serialize.h"
#include "spell.h"

namespace {
    constexpr size_t heroRecordTroops = 5;
    constexpr size_t heroRecordSkills = 8;
    constexpr size_t heroRecordNameBytes = 13;
    // Portraits of the map file run from 0 to 71.
    constexpr uint32_t heroRecordLastPortrait = 71;
} // namespace

// Reads the fixed-layout record in order. Each optional block starts with a flag byte, and the
// branch for an unset flag skips exactly the bytes the other would have read; a different length
// would shift each later field.
void Heroes::LoadFromMP2( const int32_t tileIndex, const int color, const int race, StreamBuf & record )
{
    // Clears every mode first, because the blocks below and PostLoad only set modes.
    ResetModes( 0xFFFFFFFFu );
    SetIndex( tileIndex );
    SetColor( color );

    record.skip( 1 );

    if ( record.get8() != 0 ) {
        std::array<int, heroRecordTroops> monsters{};
        for ( int & monster : monsters ) {
            // File ids lie one below the game's, so byte 0 becomes monster 1. All five ids come
            // before the five counts, hence two loops.
            monster = static_cast<int>( record.get8() ) + 1;
        }
        std::array<Troop, heroRecordTroops> troops;
        for ( size_t i = 0; i < troops.size(); ++i ) {
            troops[i] = Troop( Monster( monsters[i] ), record.getLE16() );
        }
        _army.Assign( troops.data(), troops.data() + troops.size() );
    }
    else {
        // Five one-byte ids and five two-byte counts: 5 + 10 = 15.
        record.skip( 15 );
    }

    if ( record.get8() != 0 ) {
        SetModes( MAP_CUSTOMISED );
        const uint32_t portrait = record.get8();
        // A portrait byte of 72 or more falls back to the hero's own id.
        _portrait = portrait > heroRecordLastPortrait ? _id : static_cast<int32_t>( portrait );
        _race = race;
    }
    else {
        record.skip( 1 );
    }

    for ( int i = 0; i < 3; ++i ) {
        PickupArtifact( Artifact( static_cast<int>( record.get8() ) ) );
    }

    record.skip( 1 );
    _experience = record.getLE32();
    if ( _experience == 0 ) {
        _experience = Rand::Get( 40, 90 );
    }

    if ( record.get8() != 0 ) {
        // CUSTOM_SKILLS also tells PostLoad to leave the secondary skills alone while it raises
        // levels.
        SetModes( MAP_CUSTOMISED | CUSTOM_SKILLS );
        std::array<int, heroRecordSkills> skills{};
        for ( int & skill : skills ) {
            skill = static_cast<int>( record.get8() ) + 1;
        }
        _secSkills = Skill::SecSkills();
        for ( const int skill : skills ) {
            // The level byte is read before the pair is judged, so an empty slot still uses up its
            // byte and the following levels stay matched to their skills.
            const Skill::Secondary secondary( skill, static_cast<int>( record.get8() ) );
            if ( secondary.isValid() ) {
                _secSkills.AddSkill( secondary );
            }
        }
    }
    else {
        record.skip( 2 * heroRecordSkills );
    }

    record.skip( 1 );
    if ( record.get8() != 0 ) {
        SetModes( MAP_CUSTOMISED );
        _name = record.toString( heroRecordNameBytes );
    }
    else {
        record.skip( heroRecordNameBytes );
    }

    if ( record.get8() != 0 ) {
        SetModes( PATROL );
        // The centre comes from the position set by SetIndex above, so the tile must be set before
        // this.
        _patrolCenter = GetCenter();
    }
    _patrolDistance = static_cast<int32_t>( record.get8() );

    PostLoad();
}

// Settles a hero from the army, experience, race and modes already in place, so it has to run
// after they are filled in.
void Heroes::PostLoad()
{
    _killerColor = 0;
    _objectTypeUnderHero = MP2::OBJ_NONE;

    // The army itself decides, not the record's flag: a record whose troops are all invalid ends
    // with the Reset army and without CUSTOM_ARMY.
    if ( _army.isValid() ) {
        SetModes( CUSTOM_ARMY );
    }
    else {
        _army.Reset( false );
    }

    // At most 78 level-ups: every 32-bit experience has a level of 1 to 79.
    const int level = GetLevelFromExperience( _experience );
    if ( level > 1 ) {
        SetModes( MAP_CUSTOMISED );
        // A hero whose skills the map chose rises in primary skills only.
        const bool skipSecondary = Modes( CUSTOM_SKILLS );
        // Level 1 needs no rise; level 4 runs this three times, for i = 1, 2 and 3.
        for ( int i = 1; i < level; ++i ) {
            LevelUp( skipSecondary, true );
        }
    }

    if ( ( _race & ( Race::SORCERESS | Race::WARLOCK | Race::WIZARD | Race::NECROMANCER ) ) != 0 && !HaveSpellBook() ) {
        SpellBookActivate();
        const Spell spell( Skill::Primary::GetInitialSpell( _race ) );
        if ( spell.isValid() ) {
            AppendSpellToBook( spell, true );
        }
    }

    // Both pools are filled after the level-ups and the army, so that the maximums reflect what
    // those changed.
    _magicPoints = GetMaxSpellPoints();
    _movePoints = GetMaxMovePoints();

    if ( isControlAI() ) {
        AI::Get().HeroesPostLoad( *this );
    }
}
