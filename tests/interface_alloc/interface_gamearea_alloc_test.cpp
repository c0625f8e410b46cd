// The map redraw runs for every frame of a walk or a scroll, so a view that was drawn once is drawn again without
// asking the heap for anything: the layer lists keep their storage and every sprite is already in the store. Only
// the monster facing test may build its short list of neighbouring heroes, once per visible monster. This program
// replaces the global operator new to count what a redraw asks for.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "image.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kit_dataset.h"
#include "kit_map_view.h"
#include "maps.h"

namespace {
    std::atomic<bool> countingAllocations{ false };
    std::atomic<size_t> allocationCount{ 0 };

    void * countedAllocation( const size_t size )
    {
        if ( countingAllocations.load( std::memory_order_relaxed ) ) {
            allocationCount.fetch_add( 1, std::memory_order_relaxed );
        }
        void * memory = std::malloc( size == 0 ? 1 : size );
        if ( memory == nullptr ) {
            throw std::bad_alloc();
        }
        return memory;
    }

    // Kept out of line: GCC takes every `new` expression for its own allocator, and would warn of a free of its
    // memory once one of the deletes below is inlined into the code that called `new`.
    __attribute__( ( noinline ) ) void countedRelease( void * memory ) noexcept
    {
        std::free( memory );
    }
} // namespace

void * operator new( const size_t size )
{
    return countedAllocation( size );
}

void * operator new[]( const size_t size )
{
    return countedAllocation( size );
}

void * operator new( const size_t size, const std::nothrow_t & /* tag */ ) noexcept
{
    try {
        return countedAllocation( size );
    }
    catch ( const std::bad_alloc & ) {
        return nullptr;
    }
}

void * operator new[]( const size_t size, const std::nothrow_t & /* tag */ ) noexcept
{
    try {
        return countedAllocation( size );
    }
    catch ( const std::bad_alloc & ) {
        return nullptr;
    }
}

void operator delete( void * memory ) noexcept
{
    countedRelease( memory );
}

void operator delete[]( void * memory ) noexcept
{
    countedRelease( memory );
}

void operator delete( void * memory, size_t /* size */ ) noexcept
{
    countedRelease( memory );
}

void operator delete[]( void * memory, size_t /* size */ ) noexcept
{
    countedRelease( memory );
}

void operator delete( void * memory, const std::nothrow_t & /* tag */ ) noexcept
{
    countedRelease( memory );
}

void operator delete[]( void * memory, const std::nothrow_t & /* tag */ ) noexcept
{
    countedRelease( memory );
}

namespace {
    size_t countRedrawAllocations( const Interface::GameArea & area, norvane::Image & frame )
    {
        allocationCount = 0;
        countingAllocations = true;
        area.Redraw( frame, Interface::LAYER_ALL );
        countingAllocations = false;
        return allocationCount;
    }
} // namespace

TEST( GameAreaAllocations, ARedrawOfAViewSeenBeforeAllocatesOnlyForTheMonsterFacingTest )
{
    kit::IsolatedRoots roots;
    ASSERT_TRUE( kit::openDatasetWithPalette( roots.first() ) );
    const kit::MapViewScene scene = kit::buildMapViewScene( 36, 10, 10 );

    Interface::GameArea & area = Interface::Basic::Get().getGameArea();
    area.SetAreaPosition( 0, 0, 640, 480 );
    norvane::Image frame( 640, 480 );
    frame._disableTransformLayer();

    // Near a corner (border and fog in view) and in the middle (lake, boat).
    for ( const norvane::Point centre : { norvane::Point( 9, 7 ), norvane::Point( 18, 18 ) } ) {
        area.SetCenter( centre );
        const norvane::Rect roi = area.GetVisibleTileROI();
        size_t visibleMonsters = 0;
        for ( const int32_t index : scene.monsters ) {
            visibleMonsters += roi.contains( Maps::GetPoint( index ) ) ? 1 : 0;
        }

        // The first redraw of a view may load sprites and grow the layer lists.
        countRedrawAllocations( area, frame );
        EXPECT_LE( countRedrawAllocations( area, frame ), visibleMonsters ) << centre.x << "," << centre.y;
        // And so it stays, frame after frame.
        EXPECT_LE( countRedrawAllocations( area, frame ), visibleMonsters ) << centre.x << "," << centre.y;
    }

    kit::clearMapViewScene();
}
