#include "route.h"

#include <array>

#include "heroes.h"
#include "logging.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "serialize.h"
#include "world.h"

namespace {
    // A saved step: source, direction and penalty, 32 bits each.
    constexpr uint64_t routeStepRecordBytes = 12;

    // The compass bits clockwise from the top; the arrow sheet is laid out in this order.
    constexpr std::array<int, 8> routeClockwise{ Direction::TOP,    Direction::TOP_RIGHT,   Direction::RIGHT, Direction::BOTTOM_RIGHT,
                                                 Direction::BOTTOM, Direction::BOTTOM_LEFT, Direction::LEFT,  Direction::TOP_LEFT };

    int routeClockwisePosition( const int direction )
    {
        for ( size_t i = 0; i < routeClockwise.size(); ++i ) {
            if ( routeClockwise[i] == direction ) {
                return static_cast<int>( i );
            }
        }
        return -1;
    }

    // The first arrow of the group drawn over ground of this penalty; roads, diagonal
    // costs and anything unusual share the first group.
    int routeArrowGroupBase( const uint32_t penalty )
    {
        switch ( penalty ) {
            case 100:
                return 24;
            case 125:
                return 48;
            case 150:
                return 72;
            case 175:
                return 96;
            case 200:
                return 120;
            default:
                return 0;
        }
    }
} // namespace

Route::Step::Step( const int32_t from_, const int direction_, const uint32_t penalty_ )
    : target( Maps::GetDirectionIndex( from_, direction_ ) ), from( from_ ), direction( direction_ ), penalty( penalty_ )
{}

void Route::Path::setPath( const std::list<Step> & steps, const int32_t destination )
{
    std::list<Step>::operator=( steps );
    _destination = destination;
}

void Route::Path::Reset()
{
    _destination = -1;
    if ( !empty() ) {
        _hide = true;
        clear();
    }
}

void Route::Path::PopFront()
{
    if ( !empty() ) {
        pop_front();
    }
}

int Route::Path::GetFrontDirection() const
{
    if ( !empty() ) {
        return front().direction;
    }
    return Maps::isValidAbsIndex( _destination ) ? Maps::GetDirection( _hero->GetIndex(), _destination ) : 0;
}

uint32_t Route::Path::GetFrontPenalty() const
{
    return empty() ? 0 : front().penalty;
}

int32_t Route::Path::GetDestinationIndex( const bool lastStep ) const
{
    return ( lastStep && !empty() ) ? back().target : _destination;
}

bool Route::Path::isValid() const
{
    return !empty() && front().direction != 0;
}

bool Route::Path::hasAllowedSteps() const
{
    return isValid() && _hero->GetMovePoints() >= front().penalty;
}

size_t Route::Path::GetAllowedSteps() const
{
    uint32_t movePoints = _hero->GetMovePoints();
    size_t count = 0;
    // A hero without points has nothing paid for today, not even a free jump.
    if ( movePoints == 0 ) {
        return count;
    }
    for ( const Step & step : *this ) {
        if ( movePoints < step.penalty ) {
            break;
        }
        ++count;
        movePoints -= step.penalty;
        if ( movePoints == 0 ) {
            break;
        }
    }
    return count;
}

int Route::Path::GetIndexSprite( const int from, const int to, const uint32_t penalty )
{
    const int fromPosition = routeClockwisePosition( from );
    const int toPosition = routeClockwisePosition( to );
    if ( fromPosition < 0 || toPosition < 0 ) {
        return 0;
    }

    // Eighths of a full turn, clockwise.
    const int turn = ( toPosition - fromPosition + 8 ) % 8;
    const int base = routeArrowGroupBase( penalty );
    if ( turn == 0 ) {
        return base + 9 + toPosition;
    }
    if ( turn < 4 ) {
        return base + 17 + toPosition;
    }
    if ( turn > 4 ) {
        return base + 1 + toPosition;
    }
    return 0;
}

std::string Route::Path::String() const
{
    const MP2::MapObjectType object = Maps::isValidAbsIndex( _destination ) ? world.GetTiles( _destination ).GetObject() : MP2::OBJ_NONE;

    std::string text = "from: " + std::to_string( _hero->GetIndex() ) + ", to: " + std::to_string( _destination ) +
                       ", obj: " + MP2::StringObject( object, 1 ) + ", dump: ";
    for ( const Step & step : *this ) {
        text += Direction::String( step.direction ) + "(" + std::to_string( step.penalty ) + ")";
    }
    text += "end";
    return text;
}

bool Route::Path::isChained() const
{
    int32_t expected = _hero->GetIndex();
    for ( const Step & step : *this ) {
        // isValidDirection refuses the centre, non-compass values, the map's border and
        // the step from the last tile of a row into the next row.
        if ( step.from != expected || !Maps::isValidAbsIndex( step.from ) || !Maps::isValidDirection( step.from, step.direction ) ) {
            return false;
        }
        expected = step.target;
    }
    return true;
}

StreamBase & Route::operator<<( StreamBase & stream, const Step & step )
{
    return stream << step.from << step.direction << step.penalty;
}

StreamBase & Route::operator>>( StreamBase & stream, Step & step )
{
    stream >> step.from >> step.direction >> step.penalty;
    step.target = Maps::GetDirectionIndex( step.from, step.direction );
    return stream;
}

StreamBase & Route::operator<<( StreamBase & stream, const Path & path )
{
    stream << path._destination << path._hide << static_cast<uint32_t>( path.size() );
    for ( const Step & step : path ) {
        stream << step;
    }
    return stream;
}

StreamBase & Route::operator>>( StreamBase & stream, Path & path )
{
    path.clear();
    stream >> path._destination;
    path._hide = stream.get8() != 0;

    const uint32_t count = stream.get32();
    if ( static_cast<uint64_t>( count ) * routeStepRecordBytes > stream.sizeg() ) {
        ERROR_LOG( "A saved route claims " << count << " steps, more than its record holds." );
        stream.setfail( true );
        path._destination = -1;
        path._hide = true;
        return stream;
    }

    for ( uint32_t i = 0; i < count; ++i ) {
        Step step;
        stream >> step;
        path.push_back( step );
    }

    // A route that does not lead on from the hero's tile would walk the hero through
    // walls or off the map; the hero simply plans again.
    if ( !path.isChained() ) {
        ERROR_LOG( "A saved route of " << count << " steps does not lead on from its hero's tile; it is dropped." );
        path.clear();
        path._destination = -1;
        path._hide = true;
    }
    return stream;
}
