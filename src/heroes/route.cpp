#include "route.h"

#include "direction.h"
#include "heroes.h"
#include "logging.h"
#include "maps.h"
#include "serialize.h"

Route::Step::Step( const int32_t from, const int32_t direction, const uint32_t penalty )
    : _currentIndex( Maps::GetDirectionIndex( from, direction ) ), _from( from ), _direction( direction ), _penalty( penalty )
{}

Route::Path::Path( const Heroes & hero ) : _hero( &hero ) {}

void Route::Path::setPath( const std::list<Step> & path, const int32_t destIndex )
{
    std::list<Step>::operator=( path );
    _dst = destIndex;
}

void Route::Path::Reset()
{
    _dst = -1;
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
        return front().GetDirection();
    }
    return Maps::isValidAbsIndex( _dst ) ? Maps::GetDirection( _hero->GetIndex(), _dst ) : 0;
}

uint32_t Route::Path::GetFrontPenalty() const
{
    return empty() ? 0 : front().GetPenalty();
}

int32_t Route::Path::GetDestinationIndex( const bool returnLastStep ) const
{
    return ( returnLastStep && !empty() ) ? back().GetIndex() : _dst;
}

bool Route::Path::isValid() const
{
    return !empty() && front().GetDirection() != 0;
}

bool Route::Path::isChained() const
{
    int32_t from = _hero->GetIndex();
    for ( const Step & step : *this ) {
        if ( step.GetFrom() != from || !Maps::isValidDirection( from, step.GetDirection() ) ) {
            return false;
        }
        from = step.GetIndex();
    }
    return true;
}

StreamBase & Route::operator<<( StreamBase & stream, const Step & step )
{
    return stream << step._from << step._direction << step._penalty;
}

StreamBase & Route::operator>>( StreamBase & stream, Step & step )
{
    stream >> step._from >> step._direction >> step._penalty;
    step._currentIndex = Maps::GetDirectionIndex( step._from, step._direction );
    return stream;
}

StreamBase & Route::operator<<( StreamBase & stream, const Path & path )
{
    stream << path._dst << path._hide;
    stream.put32( static_cast<uint32_t>( path.size() ) );
    for ( const Step & step : path ) {
        stream << step;
    }
    return stream;
}

StreamBase & Route::operator>>( StreamBase & stream, Path & path )
{
    // Each step is three 32-bit fields.
    constexpr uint64_t stepBytes = 12;

    stream >> path._dst >> path._hide;
    path.clear();
    const uint32_t count = stream.get32();
    if ( count * stepBytes > stream.sizeg() ) {
        ERROR_LOG( "A saved route claims " << count << " steps, more than its record holds." );
        stream.setfail( true );
        return stream;
    }
    for ( uint32_t i = 0; i < count; ++i ) {
        Step step;
        stream >> step;
        path.push_back( step );
    }

    // A route is only a plan: one that does not lead step by step from the hero's tile
    // across the map is dropped, and the hero plans it again.
    if ( !path.isChained() ) {
        ERROR_LOG( "A saved route does not chain from its hero's tile; it is dropped." );
        path.clear();
        path._dst = -1;
        path._hide = true;
    }
    return stream;
}
