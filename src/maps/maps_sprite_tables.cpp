/*
 * Answers whether a sprite index is a shadow by reading one bit of a 256-bit set that is built at
 * compile time from a readable list of indexes. A list feeds a SpriteIndexSet of the matching
 * name, and the isShadow query of the sheet class reads that set through contains. Two queries
 * need no list: ObjWat2::isShadow compares with a single index and ObjXlc2::isReefs tests a range.
 * To change what counts as a shadow, edit the list; the set and the query follow from it.
 */
#include "maps_sprite_tables.h"

#include <array>
#include <cstddef>

namespace {
    // A set of sprite indexes 0 to 255, one bit each.
    class SpriteIndexSet
    {
    public:
        // Takes the list by reference to an array, so its length is deduced and cannot drift from
        // the data. Elements are uint8_t, so a list entry above 255 fails to compile as a
        // narrowing conversion instead of wrapping to another sprite.
        template <size_t count>
        constexpr explicit SpriteIndexSet( const uint8_t ( &indexes )[count] )
        {
            for ( const uint8_t index : indexes ) {
                // The quotient picks the word and the remainder the bit: index 79 gives word 1 and
                // bit 15. The one must be 64 bits wide, since the shift goes up to 63 and would
                // overflow a plain int. Because bits are merged with OR, the order of the list
                // does not matter and a repeated index changes nothing.
                _words[index / 64] |= uint64_t{ 1 } << ( index % 64 );
            }
        }

        // Mirrors the constructor's split of the index, so both must change together. A uint8_t
        // divided by 64 is at most 3, which keeps the access within the four words for any
        // argument and makes a range check needless.
        constexpr bool contains( const uint8_t index ) const { return ( _words[index / 64] >> ( index % 64 ) ) & 1; }

    private:
        // Four words of 64 bits cover the whole uint8_t range. The braces zero them, which the
        // constructor relies on because it only ever sets bits.
        std::array<uint64_t, 4> _words{};
    };

    // The shadow sprites of each sheet family, in increasing index order.
    // clang-format off
    constexpr uint8_t objMnts1Shadows[] = { 0, 5, 11, 17, 21, 26, 32, 38, 42, 45, 49, 52, 55, 59, 62, 65, 68, 71, 74, 75, 79, 80 };
    // The same as the list above up to 42, then different: 45 is a shadow there and 46 is one
    // here. The two mountain tables therefore cannot stand in for each other.
    constexpr uint8_t objMnts2Shadows[] = { 0, 5, 11, 17, 21, 26, 32, 38, 42, 46, 47, 53, 57, 58, 62, 68, 72, 75, 79, 82, 85, 89, 92, 95, 98, 101, 104, 105, 109, 110 };
    constexpr uint8_t objCrckShadows[] = { 2, 9, 13, 15, 20, 23, 28, 33, 36, 39, 45, 48, 51, 54, 56, 73, 75, 79, 200, 201, 207, 237 };
    constexpr uint8_t objDirtShadows[] = { 0, 1, 5, 6, 14, 47, 52, 59, 62, 65, 68, 70, 72, 75, 78, 81, 84, 87, 91, 94, 97, 100, 103, 111, 114, 117, 126, 128, 136, 149, 150, 158, 161, 162, 163, 164, 165, 166, 167, 168, 177, 178, 179, 180, 181, 182, 183, 184, 193, 196, 200 };
    constexpr uint8_t objDsrtShadows[] = { 11, 13, 16, 19, 23, 25, 27, 29, 33, 35, 38, 41, 44, 46, 47, 50, 52, 54, 55, 56, 57, 58, 59, 60, 71, 75, 77, 80, 86, 103, 115, 118 };
    constexpr uint8_t objGrasShadows[] = { 0, 4, 29, 32, 36, 39, 42, 44, 46, 48, 50, 76, 79, 82, 88, 92, 94, 98, 102, 105, 108, 111, 113, 120, 124, 128, 134, 138, 141, 143, 145, 147 };
    constexpr uint8_t objGra2Shadows[] = { 5, 14, 19, 20, 28, 31, 32, 33, 34, 35, 36, 37, 38, 47, 48, 49, 50, 51, 52, 53, 54, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 91, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 121, 124, 128 };
    constexpr uint8_t objLavaShadows[] = { 10, 11, 45, 49, 79, 80, 81, 82, 109, 113, 116 };
    constexpr uint8_t objLav2Shadows[] = { 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 29, 34, 38, 39, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 72, 77, 78 };
    // Holds 243, the highest index in these lists. Index 255, which the tile code uses for "no
    // sprite", is in none of them, so a query for an empty slot gives false; keep it out when
    // extending a list.
    constexpr uint8_t objLav3Shadows[] = { 1, 2, 3, 4, 16, 17, 18, 19, 31, 32, 33, 34, 38, 46, 47, 48, 49, 50, 57, 58, 59, 61, 62, 63, 64, 76, 77, 91, 92, 93, 106, 107, 108, 109, 110, 111, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 136, 137, 138, 139, 142, 143, 144, 145, 146, 147, 148, 149, 166, 167, 168, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 243 };
    constexpr uint8_t objMultShadows[] = { 1, 3, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 57, 61, 67, 68, 75, 77, 79, 81, 83, 97, 98, 99, 100, 101, 102, 103, 105, 106, 107, 108, 109, 110, 113, 115, 121, 122, 124, 125, 126, 127, 128, 129, 130 };
    constexpr uint8_t objMul2Shadows[] = { 14, 17, 20, 24, 34, 36, 42, 43, 49, 50, 60, 71, 72, 113, 115, 118, 121, 123, 127, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 164, 180, 181, 182, 183, 184, 185, 186, 189, 199, 200, 202, 206 };
    constexpr uint8_t objSnowShadows[] = { 21, 25, 29, 31, 33, 36, 40, 48, 54, 59, 63, 67, 70, 73, 76, 79, 101, 104, 105, 106, 107, 108, 109, 110, 111, 120, 121, 122, 123, 124, 125, 126, 127, 137, 140, 142, 144, 148, 193, 203, 207 };
    constexpr uint8_t objSwmpShadows[] = { 2, 3, 14, 15, 16, 17, 18, 19, 20, 21, 31, 43, 44, 45, 46, 47, 48, 49, 66, 83, 125, 127, 130, 132, 136, 141, 163, 170, 175, 178, 195, 197, 202, 204, 207, 211, 215 };
    constexpr uint8_t objTownShadows[] = { 0, 16, 17, 48, 80, 81, 112, 144, 145, 161, 165, 176 };
    constexpr uint8_t objWatrShadows[] = { 12, 13, 14, 15, 16, 17, 18, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 52, 55, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 184, 188, 189, 190, 191, 192, 193, 194, 240 };
    constexpr uint8_t objTreeShadows[] = { 0, 3, 7, 10, 13, 17, 20, 23, 26, 29, 32, 34 };
    constexpr uint8_t objXlc1Shadows[] = { 1, 2, 32, 33, 34, 35, 36, 37, 38, 39, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 72, 78, 79, 83, 84, 112, 116, 120, 124, 125, 129, 133 };
    constexpr uint8_t objXlc2Shadows[] = { 2, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 47, 48, 49, 50, 51, 52, 53, 54, 55, 83, 84, 85, 86, 87, 88, 89, 90, 91 };
    constexpr uint8_t objXlc3Shadows[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 41, 42, 43, 44, 45, 46, 47, 48, 49, 59, 65, 71, 77, 83, 89, 95, 101, 108, 109, 112, 113, 116, 117, 120, 121, 124, 125, 128, 129, 132, 133, 136, 137 };
    // clang-format on

    constexpr SpriteIndexSet objMnts1ShadowSet( objMnts1Shadows );
    // Being constexpr, the sets exist before any dynamic initialisation, so a query is valid even
    // from the constructor of another global object.
    constexpr SpriteIndexSet objMnts2ShadowSet( objMnts2Shadows );
    constexpr SpriteIndexSet objCrckShadowSet( objCrckShadows );
    constexpr SpriteIndexSet objDirtShadowSet( objDirtShadows );
    constexpr SpriteIndexSet objDsrtShadowSet( objDsrtShadows );
    constexpr SpriteIndexSet objGrasShadowSet( objGrasShadows );
    constexpr SpriteIndexSet objGra2ShadowSet( objGra2Shadows );
    constexpr SpriteIndexSet objLavaShadowSet( objLavaShadows );
    constexpr SpriteIndexSet objLav2ShadowSet( objLav2Shadows );
    constexpr SpriteIndexSet objLav3ShadowSet( objLav3Shadows );
    constexpr SpriteIndexSet objMultShadowSet( objMultShadows );
    constexpr SpriteIndexSet objMul2ShadowSet( objMul2Shadows );
    constexpr SpriteIndexSet objSnowShadowSet( objSnowShadows );
    constexpr SpriteIndexSet objSwmpShadowSet( objSwmpShadows );
    constexpr SpriteIndexSet objTownShadowSet( objTownShadows );
    constexpr SpriteIndexSet objWatrShadowSet( objWatrShadows );
    constexpr SpriteIndexSet objTreeShadowSet( objTreeShadows );
    constexpr SpriteIndexSet objXlc1ShadowSet( objXlc1Shadows );
    constexpr SpriteIndexSet objXlc2ShadowSet( objXlc2Shadows );
    constexpr SpriteIndexSet objXlc3ShadowSet( objXlc3Shadows );
} // namespace

// An index that is not listed gives false, including one past the end of the sheet. Here 80 maps
// to word 1, bit 16, which is set, while 81 maps to bit 17, which is not.
bool ObjMnts1::isShadow( const uint8_t index )
{
    return objMnts1ShadowSet.contains( index );
}

bool ObjMnts2::isShadow( const uint8_t index )
{
    return objMnts2ShadowSet.contains( index );
}

bool ObjCrck::isShadow( const uint8_t index )
{
    return objCrckShadowSet.contains( index );
}

bool ObjDirt::isShadow( const uint8_t index )
{
    return objDirtShadowSet.contains( index );
}

bool ObjDsrt::isShadow( const uint8_t index )
{
    return objDsrtShadowSet.contains( index );
}

bool ObjGras::isShadow( const uint8_t index )
{
    return objGrasShadowSet.contains( index );
}

bool ObjGra2::isShadow( const uint8_t index )
{
    return objGra2ShadowSet.contains( index );
}

bool ObjLava::isShadow( const uint8_t index )
{
    return objLavaShadowSet.contains( index );
}

bool ObjLav2::isShadow( const uint8_t index )
{
    return objLav2ShadowSet.contains( index );
}

bool ObjLav3::isShadow( const uint8_t index )
{
    return objLav3ShadowSet.contains( index );
}

bool ObjMult::isShadow( const uint8_t index )
{
    return objMultShadowSet.contains( index );
}

bool ObjMul2::isShadow( const uint8_t index )
{
    return objMul2ShadowSet.contains( index );
}

bool ObjSnow::isShadow( const uint8_t index )
{
    return objSnowShadowSet.contains( index );
}

bool ObjSwmp::isShadow( const uint8_t index )
{
    return objSwmpShadowSet.contains( index );
}

bool ObjTown::isShadow( const uint8_t index )
{
    return objTownShadowSet.contains( index );
}

bool ObjWatr::isShadow( const uint8_t index )
{
    return objWatrShadowSet.contains( index );
}

// The highest listed index is 34, so the whole set lies in word 0 and any index from 64 up reads a
// word that stayed zero.
bool ObjTree::isShadow( const uint8_t index )
{
    return objTreeShadowSet.contains( index );
}

bool ObjXlc1::isShadow( const uint8_t index )
{
    return objXlc1ShadowSet.contains( index );
}

bool ObjXlc2::isShadow( const uint8_t index )
{
    return objXlc2ShadowSet.contains( index );
}

bool ObjXlc3::isShadow( const uint8_t index )
{
    return objXlc3ShadowSet.contains( index );
}

// A single shadow needs no set; index 0 and everything from 2 up give false.
bool ObjWat2::isShadow( const uint8_t index )
{
    return index == 1;
}

// Both ends belong to the range. The shadow list of this sheet stops at 91, so no sprite is a reef
// and a shadow at once; keep the two apart when changing either.
bool ObjXlc2::isReefs( const uint8_t index )
{
    return index >= 111 && index <= 135;
}
