// Sheets the program mends or makes itself. The sheet store asks LoadModifiedICN
// first whenever it loads a sheet; for an id handled here the id's list is filled
// here (a data-set sheet decoded and then corrected, or a sheet assembled from
// other sheets) and the answer is true, for every other id the answer is false
// and nothing is touched, so that the store decodes the sheet as the archives
// hold it.
//
// A correction touches a sheet only when the sheet has the sprite count and the
// sprite sizes it was made for; a sheet of another data version is left as
// decoded. Nothing here reports an error and nothing throws: a missing sheet
// leaves its list empty (and the whole rule runs again at the next request),
// a missing source sprite contributes nothing.
//
// Main thread only, inside the store's lazy loading; builders may load other
// sheets (always in their corrected or generated form) along the way.
#pragma once

#include "image.h"

namespace norvane::AGG {
    // True, after building or correcting the id's list, for every id the program mends or makes; false at once for
    // every other id.
    bool LoadModifiedICN( int icnId );

    // Decodes and corrects a sheet of the data set; true for the ids corrected here, false, touching nothing, for
    // every other id.
    bool correctDataSetSheet( int icnId );

    // The two stray transparent pixels of the troll missile, made opaque when both are fully transparent. Its
    // recoloured copy needs the same repair.
    void repairTrollMissile( Image & missile );
} // namespace norvane::AGG
