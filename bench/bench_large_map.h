// The 144 x 144 map file that the map-loading benches read, before the records each
// bench adds of its own: about 20000 addons (two on every other tile of the first
// 20000), 72 towns (every other one with its record), 144 captured objects, 100 signs
// and 40 events. The map's unique id trailer holds the last object id used.
#pragma once

#include <cstdint>

#include "kit_mp2.h"

namespace bench {
    kit::Mp2Map largeMp2Map( int32_t side );

    // The tail of such a map: 40 dated events and 40 rumours.
    void addDatedEventsAndRumours( kit::Mp2Map & map );
}
