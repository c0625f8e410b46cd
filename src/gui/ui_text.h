// The names by which text code chooses a font: a size and a colour for the newer
// text system, one plain integer flag for the legacy one. Both name the same seven
// letter sheets (small and normal in white, gray and yellow, large in white only);
// the letters themselves come from the font store of the game resources.
//
// Plain values; nothing here owns or draws anything.
#pragma once

#include <cstdint>

namespace norvane {
    enum class FontSize : uint8_t
    {
        SMALL = 0,
        NORMAL = 1,
        LARGE = 2
    };

    enum class FontColor : uint8_t
    {
        WHITE = 0,
        GRAY = 1,
        YELLOW = 2
    };

    // Two bytes, size first. Callers that keep a font as one 16-bit number hold the size in the low byte and the
    // colour in the high byte (0x0201 is normal yellow).
    struct FontType
    {
        constexpr FontType( const FontSize size_, const FontColor color_ ) : size( size_ ), color( color_ ) {}

        constexpr bool operator==( const FontType & other ) const { return size == other.size && color == other.color; }

        constexpr bool operator!=( const FontType & other ) const { return !( *this == other ); }

        FontSize size;
        FontColor color;
    };

    static_assert( sizeof( FontType ) == 2, "A font type is two bytes" );
} // namespace norvane

// The fonts of the legacy text classes, one flag per text, never combined.
namespace LegacyFont {
    enum : uint32_t
    {
        SMALL = 1,
        NORMAL = 2,
        YELLOW_NORMAL = 4,
        YELLOW_SMALL = 8,
        GRAY_NORMAL = 16,
        GRAY_SMALL = 32,
        LARGE = 64
    };
} // namespace LegacyFont
