// The largest game a map holds, for the benches of whole-game operations: a 144 x 144
// world with six kingdoms (Blue played by a person, the others by the computer), 72
// towns shared among them and a neutral owner, 48 heroes and captured windmills, and
// the map's header and players in the settings, the game-over state reset to all six
// colours. A standard game that neither side has won or lost.
#pragma once

namespace bench {
    void buildLargeGame();
}
