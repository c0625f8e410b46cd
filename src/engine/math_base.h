// Plain geometry used for screen pixels and map tile coordinates alike: a point,
// a size and a rectangle. A point lies inside a rectangle when
// x <= px < x + width and y <= py < y + height.
#pragma once

#include <algorithm>

namespace norvane
{
    // Arithmetic works on each coordinate separately and returns a new point, except += and -=,
    // which change this one. The braced returns forbid narrowing, so + does not compile for a T
    // smaller than int, such as short.
    template <typename T>
    struct PointBase2D
    {
        constexpr PointBase2D() = default;
        constexpr PointBase2D( T x_, T y_ )
            : x( x_ )
            , y( y_ )
        {}

        constexpr bool operator==( const PointBase2D & other ) const { return x == other.x && y == other.y; }
        constexpr bool operator!=( const PointBase2D & other ) const { return !( *this == other ); }

        constexpr PointBase2D & operator+=( const PointBase2D & other )
        {
            x += other.x;
            y += other.y;
            return *this;
        }

        constexpr PointBase2D & operator-=( const PointBase2D & other )
        {
            x -= other.x;
            y -= other.y;
            return *this;
        }

        constexpr PointBase2D operator+( const PointBase2D & other ) const { return { x + other.x, y + other.y }; }
        constexpr PointBase2D operator-( const PointBase2D & other ) const { return { x - other.x, y - other.y }; }
        constexpr PointBase2D operator*( const T factor ) const { return { x * factor, y * factor }; }
        // With an integer T the quotient is cut toward zero: (-1, 33) / 32 gives (0, 1), so -1 and
        // 0 end up on the same value. An integer divisor must not be 0.
        constexpr PointBase2D operator/( const T divisor ) const { return { x / divisor, y / divisor }; }

        // The initialisers make a default-constructed point (0, 0); the defaulted constructor
        // alone would leave an int indeterminate.
        T x{ 0 };
        T y{ 0 };
    };

    template <typename T>
    struct SizeBase2D
    {
        constexpr SizeBase2D() = default;
        constexpr SizeBase2D( T width_, T height_ )
            : width( width_ )
            , height( height_ )
        {}

        constexpr bool operator==( const SizeBase2D & other ) const { return width == other.width && height == other.height; }
        constexpr bool operator!=( const SizeBase2D & other ) const { return !( *this == other ); }

        constexpr bool isEmpty() const { return width == 0 && height == 0; }

        T width{ 0 };
        T height{ 0 };
    };

    // Holds the corner with the smallest coordinates and the lengths, whose type may differ from
    // that of the coordinates. Lengths are stored as given, without a check for negative values.
    template <typename Coord, typename Length>
    struct RectBase2D
    {
        constexpr RectBase2D() = default;
        constexpr RectBase2D( Coord x_, Coord y_, Length width_, Length height_ )
            : x( x_ )
            , y( y_ )
            , width( width_ )
            , height( height_ )
        {}
        constexpr RectBase2D( const PointBase2D<Coord> & point, const SizeBase2D<Length> & size )
            : x( point.x )
            , y( point.y )
            , width( size.width )
            , height( size.height )
        {}

        constexpr bool operator==( const RectBase2D & other ) const
        {
            // Two rectangles without area are still unequal when their positions or lengths
            // differ.
            return x == other.x && y == other.y && width == other.width && height == other.height;
        }
        constexpr bool operator!=( const RectBase2D & other ) const { return !( *this == other ); }

        // Whether the point lies inside: the right and bottom edges are outside.
        constexpr bool contains( const PointBase2D<Coord> & point ) const
        {
            // With x = 10 and width = 5, 10 to 14 are inside and 15 is not, so rectangles side by
            // side share no point. A width or height of 0 contains nothing. For int, x + width and
            // y + height must not overflow.
            return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
        }

        constexpr PointBase2D<Coord> getPosition() const { return { x, y }; }
        constexpr SizeBase2D<Length> getSize() const { return { width, height }; }

        Coord x{ 0 };
        Coord y{ 0 };
        Length width{ 0 };
        Length height{ 0 };
    };

    using Point = PointBase2D<int>;
    using Size = SizeBase2D<int>;
    using Rect = RectBase2D<int, int>;
}
