/*
 * Names, reflects and compares directions held as bits, and decides which way a turn is shorter.
 * The functions differ in what they accept: String and isDiagonal test the bits of a mask, while
 * Reflect and ShortDistanceClockWise compare whole values and refuse a mask of several directions.
 * The turn table serves both as the list of valid facings and as the answer for each turn.
 */
#include "direction.h"

#include <array>
#include <utility>

namespace {
    constexpr int diagonalDirections = Direction::TOP_LEFT | Direction::TOP_RIGHT | Direction::BOTTOM_RIGHT | Direction::BOTTOM_LEFT;

    // The order in which String lists the bits.
    constexpr std::array<std::pair<int, const char *>, 9> directionNames{ {
        { Direction::CENTER, "center" },
        { Direction::TOP, "top" },
        { Direction::TOP_RIGHT, "top-right" },
        { Direction::RIGHT, "right" },
        { Direction::BOTTOM_RIGHT, "bottom-right" },
        { Direction::BOTTOM, "bottom" },
        { Direction::BOTTOM_LEFT, "bottom-left" },
        { Direction::LEFT, "left" },
        { Direction::TOP_LEFT, "top-left" },
    } };

    // For each facing, the facings reached sooner by turning clockwise. The opposite
    // facing is among them for every facing but the bottom one: a hero facing down
    // turns back up the other way.
    constexpr std::array<std::pair<int, int>, 8> clockwiseTurnTable{ {
        { Direction::TOP_LEFT, Direction::TOP | Direction::TOP_RIGHT | Direction::RIGHT | Direction::BOTTOM_RIGHT },
        { Direction::TOP, Direction::TOP_RIGHT | Direction::RIGHT | Direction::BOTTOM_RIGHT | Direction::BOTTOM },
        { Direction::TOP_RIGHT, Direction::RIGHT | Direction::BOTTOM_RIGHT | Direction::BOTTOM | Direction::BOTTOM_LEFT },
        { Direction::RIGHT, Direction::BOTTOM_RIGHT | Direction::BOTTOM | Direction::BOTTOM_LEFT | Direction::LEFT },
        { Direction::BOTTOM_RIGHT, Direction::BOTTOM | Direction::BOTTOM_LEFT | Direction::LEFT | Direction::TOP_LEFT },
        { Direction::BOTTOM, Direction::BOTTOM_LEFT | Direction::LEFT | Direction::TOP_LEFT },
        { Direction::BOTTOM_LEFT, Direction::LEFT | Direction::TOP_LEFT | Direction::TOP | Direction::TOP_RIGHT },
        { Direction::LEFT, Direction::TOP_LEFT | Direction::TOP | Direction::TOP_RIGHT | Direction::RIGHT },
    } };

    // A turn target must be exactly one of the eight directions, not a mask of several.
    bool isSingleDirection( const int direction )
    {
        // This is equality, not a bit test, so 0, CENTER and combined masks all fail.
        for ( const auto & turn : clockwiseTurnTable ) {
            if ( turn.first == direction ) {
                return true;
            }
        }
        return false;
    }
} // namespace

std::string Direction::String( const int mask )
{
    std::string result;
    for ( const auto & name : directionNames ) {
        if ( ( mask & name.first ) != 0 ) {
            result += name.second;
            result += ", ";
        }
    }

    // Each name leaves a comma and a space behind, so the space has to go before the comma can:
    // TOP and RIGHT build "top, right, " and end as "top, right".
    if ( !result.empty() && result.back() == ' ' ) {
        result.pop_back();
    }
    if ( !result.empty() && result.back() == ',' ) {
        result.pop_back();
    }
    return result.empty() ? "unknown" : result;
}

// Straight bits in the mask do not spoil the answer: TOP with TOP_LEFT is 3 and gives true.
bool Direction::isDiagonal( const int mask )
{
    return ( mask & diagonalDirections ) != 0;
}

int Direction::Reflect( const int direction )
{
    switch ( direction ) {
        case TOP_LEFT:
            return BOTTOM_RIGHT;
        case TOP:
            return BOTTOM;
        case TOP_RIGHT:
            return BOTTOM_LEFT;
        case RIGHT:
            return LEFT;
        case BOTTOM_RIGHT:
            return TOP_LEFT;
        case BOTTOM:
            return TOP;
        case BOTTOM_LEFT:
            return TOP_RIGHT;
        case LEFT:
            return RIGHT;
        case CENTER:
            return CENTER;
        // Combined masks land here as well: TOP with LEFT is 130 and gives UNKNOWN, not the
        // reflected pair.
        default:
            return UNKNOWN;
    }
}

bool Direction::ShortDistanceClockWise( const int from, const int to )
{
    // Checked first because the bit test below would accept a mask of which only one bit matches.
    if ( !isSingleDirection( to ) ) {
        return false;
    }
    for ( const auto & turn : clockwiseTurnTable ) {
        if ( turn.first == from ) {
            // No row lists its own facing, so TOP to TOP gives false. TOP to BOTTOM gives true,
            // BOTTOM to TOP false.
            return ( turn.second & to ) != 0;
        }
    }
    return false;
}

const std::vector<int> & Direction::All()
{
    // Built on the first call and kept for the rest of the run, so callers may hold on to the
    // reference.
    static const std::vector<int> all{ TOP_LEFT, TOP, TOP_RIGHT, RIGHT, BOTTOM_RIGHT, BOTTOM, BOTTOM_LEFT, LEFT };
    return all;
}
