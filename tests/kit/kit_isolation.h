// One test's leftovers kept from the next: a test program runs all its tests in one
// process, and the program keeps much of its state in objects that live for the
// whole run (the world, the palettes, the display, the sprite store, the sound
// worker). The test programs' main notes that state before the first test and
// puts it back after every test, so that each test starts as it would alone,
// whatever ran before it and whether or not its fixture tidied up.
//
// What lies outside the list (the other settings, the hot keys, the files of a
// test's own folders) stays each fixture's own business.
#pragma once

namespace kit {
    // Notes the state restoreProgramState puts back; called before the first test (the first restore notes it
    // otherwise).
    void noteProgramStartState();

    // Puts back, as they were when the program started:
    // - the world: no map, the start-up kingdoms with their treasuries and puzzles,
    //   the unique id counter, no teleport groups, the settings' current map and
    //   players, the places of the adventure screen's floating panels, and that
    //   screen itself (built anew when next asked for); the settings' part of a
    //   game (difficulty, game type, rule options, language of the loaded file);
    //   the end-of-game state with its default check; no campaign progress; no
    //   saved game read or written;
    // - the pictures: the game palette, the nearest-colour cache (built again from
    //   the next palette used), the display (no window, no frame, no hooks, the game
    //   palette shown), the sprite store and the monsters' animation records;
    // - the data: the program's archives (closed), the container search, the
    //   translations (none bound, every catalogue read again at its next bind);
    // - the input: no key, button, pointer position or filter seen so far, no end
    //   signal waiting and polls that leave one waiting;
    // - the sound manager: no worker, no queued request, no request listener, empty
    //   sound caches.
    void restoreProgramState();
} // namespace kit
