// The battle board. For now it holds only what the town screens need without a
// battle: the text that describes the castle moat.
//
// Main thread only (the text passes through the translation catalogue).
#pragma once

#include <string>

namespace Battle {
    class Board
    {
    public:
        // The moat's defence penalty and its slowing, in one sentence.
        static std::string GetMoatInfo();
    };
} // namespace Battle
