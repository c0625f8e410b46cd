// Which sprites of the map object sheets are shadows: a hero walks over a shadow, and
// a shadow never counts as the object it belongs to. One query class per sheet family
// (several terrain variants of the mountain and tree sheets share one table), each with
// a fixed set of sprite indexes; the reefs of the expansion's second location sheet
// are told apart the same way.
//
// The sets are compile-time constants: every query is pure, constant time and safe
// from any thread. The tile code picks the class by the sprite's sheet.
#pragma once

#include <cstdint>

// "MTNDSRT", "MTNGRAS", "MTNLAVA", "MTNMULT", "MTNSNOW" and "MTNSWMP".
struct ObjMnts1
{
    static bool isShadow( const uint8_t index );
};

// "MTNCRCK" and "MTNDIRT".
struct ObjMnts2
{
    static bool isShadow( const uint8_t index );
};

struct ObjCrck
{
    static bool isShadow( const uint8_t index );
};

struct ObjDirt
{
    static bool isShadow( const uint8_t index );
};

struct ObjDsrt
{
    static bool isShadow( const uint8_t index );
};

struct ObjGras
{
    static bool isShadow( const uint8_t index );
};

struct ObjGra2
{
    static bool isShadow( const uint8_t index );
};

struct ObjLava
{
    static bool isShadow( const uint8_t index );
};

struct ObjLav2
{
    static bool isShadow( const uint8_t index );
};

struct ObjLav3
{
    static bool isShadow( const uint8_t index );
};

struct ObjMult
{
    static bool isShadow( const uint8_t index );
};

struct ObjMul2
{
    static bool isShadow( const uint8_t index );
};

struct ObjSnow
{
    static bool isShadow( const uint8_t index );
};

struct ObjSwmp
{
    static bool isShadow( const uint8_t index );
};

struct ObjTown
{
    static bool isShadow( const uint8_t index );
};

struct ObjWatr
{
    static bool isShadow( const uint8_t index );
};

// "OBJNWAT2": only sprite 1 is a shadow.
struct ObjWat2
{
    static bool isShadow( const uint8_t index );
};

// "TREDECI", "TREEVIL", "TREFALL", "TREFIR", "TREJNGL" and "TRESNOW".
struct ObjTree
{
    static bool isShadow( const uint8_t index );
};

struct ObjXlc1
{
    static bool isShadow( const uint8_t index );
};

struct ObjXlc2
{
    static bool isShadow( const uint8_t index );
    // Sprites 111 to 135 are reefs.
    static bool isReefs( const uint8_t index );
};

struct ObjXlc3
{
    static bool isShadow( const uint8_t index );
};
