// The one-line names of a hero's morale and luck values ("Good Morale", "Irish
// Luck"), shown as the titles of their explanations by the hero screens and the
// dialog elements. Plain functions over ints: a value outside -3 to 3 is named
// "Unknown" as Morale::String and Luck::String name it. Main thread only, like the
// translation they go through.
#pragma once

#include <string>

namespace norvane {
    std::string MoraleString( int morale );
    std::string LuckString( int luck );
} // namespace norvane
