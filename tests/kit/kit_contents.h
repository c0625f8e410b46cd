// A world whose tiles hold every kind of object whose contents a new map fills: the
// map objects, their random placeholders, the expansion's objects (by the codes a map
// file gives them) and reefs, laid out on land above a strip of sea. Also the steps a
// new map and a new week run over the tiles, so that tests and benchmarks play them
// the same way. Everything draws from the calling thread's generator.
#pragma once

#include <cstdint>

namespace kit {
    // Sizes the world (at least 12 x 12) and lays the objects out; the calendar stands
    // at day 0 and the map seed is fixed. The expansion edition must be supported for
    // the expansion's objects to be recognised.
    void buildContentsWorld( int32_t width, int32_t height );

    // The tile passes of a new map, in order: object code fixes, contents, coasts,
    // then both passability passes.
    void prepareNewMapTiles();

    // The weekly refresh: contents of week-life objects and wandering monsters.
    void refreshWeekContents();
} // namespace kit
