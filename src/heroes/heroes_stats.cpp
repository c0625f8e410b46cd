// The statistics of a hero: move points and their scale, and vision.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "artifact.h"
#include "game.h"
#include "heroes.h"
#include "maps_tiles.h"
#include "skill.h"

namespace {
    uint32_t heroSaturatedPoints( const uint64_t points )
    {
        return static_cast<uint32_t>( std::min<uint64_t>( points, std::numeric_limits<uint32_t>::max() ) );
    }
} // namespace

void Heroes::IncreaseMovePoints( const uint32_t point )
{
    // Stables and morale objects add without a daily limit; only the field bounds it.
    _movePoints = heroSaturatedPoints( uint64_t{ _movePoints } + point );
}

int32_t Heroes::moveScaleFor( const uint32_t movePoints, const uint32_t maximum )
{
    // A hero on land without a valid troop or a mobility artifact has no full day to
    // measure against; -1 is also what a new record holds.
    if ( maximum == 0 ) {
        return -1;
    }
    const uint64_t scale = uint64_t{ movePoints } * 1000 / maximum;
    return static_cast<int32_t>( std::min<uint64_t>( scale, std::numeric_limits<int32_t>::max() ) );
}

uint32_t Heroes::UpdateMovementPoints( const uint32_t points, const int skill ) const
{
    if ( GetLevelSkill( skill ) == 0 ) {
        return points;
    }

    const uint64_t wide = points;
    const uint32_t value = GetSecondaryValues( skill );
    switch ( value ) {
        case 33:
            return heroSaturatedPoints( wide * 4 / 3 );
        case 66:
            return heroSaturatedPoints( wide * 5 / 3 );
        default:
            return heroSaturatedPoints( wide + wide * value / 100 );
    }
}

int Heroes::GetScoute() const
{
    // View distance kind 2 is a hero's own view, kind 3 what one telescope adds.
    const uint32_t telescopes = artifactCount( Artifact( Artifact::TELESCOPE ) );
    return static_cast<int>( telescopes ) * Game::GetViewDistance( 3 ) + Game::GetViewDistance( 2 ) +
           static_cast<int>( GetSecondaryValues( Skill::Secondary::SCOUTING ) );
}

void Heroes::Scoute( const int tileIndex ) const
{
    Maps::ClearFog( tileIndex, GetScoute(), GetColor() );
}

uint32_t Heroes::GetVisionsDistance() const
{
    return 8 * std::max<uint32_t>( 1, artifactCount( Artifact( Artifact::CRYSTAL_BALL ) ) );
}
