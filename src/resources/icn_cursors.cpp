/*
 * Tests the id alone: true for 904, false for every other.
 */
#include "icn_generated.h"

namespace norvane::AGG {
    bool generateCursorSheet( int icnId )
    {
        return icnId == 904;
    }
} // namespace norvane::AGG
