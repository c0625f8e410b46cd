// The game's part of start-up, run once the archives and the palette are ready, and
// the small rules of start-up that turn configured values into what the engine takes.
// Main thread only.
#pragma once

namespace Game {
    // Input filters, animation delays, the default hotkeys and the user's hotkey file, the map places through which a
    // player's focus is saved and found again, and the real dialog windows as the answers to the rules' questions.
    void Init();

    // The mixer volume of a configured volume 0 to 10: a tenth of the mixer's full volume per step, truncated.
    int mixerVolume( int setting );

    // Sixteen channels at the configured sound volume, the configured music volume and a 900 ms music fade-in.
    // Without an open audio device nothing happens and the game runs silent.
    void initSound();

    // The input's controller pointer factor from the configured speed; a speed of 0 or less keeps the factor in force.
    void applyControllerPointerSpeed( int speed );
} // namespace Game
