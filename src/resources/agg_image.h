// The store of every sprite and ground tile the game draws, requested by id.
//
// Sprite sheets are addressed by their ICN id (0 to 917: the archives' sheets and
// the sheets the program builds itself), tile sets by their TIL id (0 to 3). A
// sheet or tile set is read and decoded on its first request and kept for the
// whole run; a sheet that loads nothing is tried again at its next request (a
// damaged one is reported once, not at every try), a tile set is read once
// whatever comes of it. Three sheets that fill the screen
// (50, 279 and 588) are handed out as copies scaled to the display when the
// display is not 640 x 480.
//
// Every bad request (an id, index or shape out of range, a sheet or tile set
// that could not be loaded) gets the empty error sprite, never a crash. Sprites
// and tiles are returned by reference into the store: a reference stays valid
// until that id's list is replaced (CopyICNWithPalette, the sprite builders) or,
// for a scaled copy, until it is rebuilt for another display size.
//
// Main thread only; nothing here locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "pal.h"

namespace norvane {
    namespace AGG {
        // Decodes the archive entry of the id into its list, replacing what the list held; an entry that is missing or
        // holds no sprites leaves the list as it was. Ids without an archive entry (0, 872 and the generated sheets)
        // load nothing.
        void LoadOriginalICN( int icnId );

        // Builds or corrects the sheet of an id that the program makes or mends itself and answers true; false, without
        // touching anything, for an id it does not handle, which is then decoded as the archives hold it.
        bool LoadModifiedICN( int icnId );

        // The id's list itself, for the code that builds, corrects, replaces or empties sheets; loads nothing. An id
        // out of range gets a scratch list that is never served.
        std::vector<Sprite> & icnSheet( int icnId );

        // The sprite, or the error sprite. Loads the sheet on first use.
        const Sprite & GetICN( int icnId, uint32_t index );

        // The number of sprites of the sheet, loading it on first use; 0 for an id out of range.
        uint32_t GetICNCount( int icnId );
        uint32_t GetMaximumICNIndex( int icnId );

        // How far the sheet's sprites reach above their anchor: the largest -y offset, at least 0.
        int32_t GetAbsoluteICNHeight( int icnId );

        bool IsScalableICN( int icnId );

        // The sprite scaled from 640 x 480 to the display size (the sprite itself at that size), rebuilt when the
        // display's size changes the scaled size. The error sprite for a sheet not loaded or an index out of range.
        const Sprite & GetScaledICN( int icnId, uint32_t index );

        // Makes icnId's sheet a copy of sourceId's (loading it first) recoloured through the palette's remap table.
        void CopyICNWithPalette( int icnId, int sourceId, PAL::PaletteType paletteType );

        // Tile `index` of a tile set in one of four shapes: 0 as stored, 1 upside down, 2 mirrored left to right, 3
        // both. Loads the tile set on first use.
        const Image & GetTIL( int tilId, uint32_t index, uint32_t shapeId );

        // The number of tiles of the set, loading it on first use; 0 for an id out of range.
        uint32_t GetMaximumTILIndex( int tilId );

        // Every sheet, scaled copy and tile set dropped, and every damage report forgotten, so that each is loaded
        // again at its next request. For tests, which serve one data set after another in one process; the game never
        // calls it.
        void emptyStore();
    } // namespace AGG

    constexpr size_t tileShapeCount = 4;

    struct TILSet
    {
        // Every shape list holds every tile; all four are empty when the entry is no tile set.
        std::array<std::vector<Image>, tileShapeCount> shapes;
        // What is wrong with the entry, for one error line; empty when nothing is.
        std::string damage;
    };

    // The tiles of a TIL entry: a little-endian u16 tile count N, width W and height H, then N x W x H colour indices,
    // tile after tile, row after row. Any other length is refused, and so are tiles without width or height, or larger
    // than any picture. Stored tiles are opaque single-layer images; the mirrored shapes are built from them.
    TILSet decodeTILSet( const uint8_t * data, size_t size );
} // namespace norvane
