// The milestone's standard game, played through the real program by a script (kit::ProgramScript) on the data set's
// map "Wyrmfall" (kit_walk_maps): the first run's steps, a new standard game at Normal, three days of play by mouse
// clicks (a chest, a fight won by the auto-battle key and its level-up, recruits bought in the home town), the game saved
// through the file menu on the fourth day, and, in a later process, the saved game loaded and won.
//
// Each builder appends to the script it is given and returns it; its comment says where the program stands before and
// after. Map clicks aim at tile centres: at 640 x 480 the map view is 448 pixels square from (16, 16) and keeps the
// walking hero in its middle, so the tile (dx, dy) tiles from the hero's lies at (240 + 32 dx, 240 + 32 dy). Every wait
// counts polls or listed lines, never time: the delay clock advances by the polls (NORVANE_TEST_CLOCK_STEP).
#pragma once

#include <cstdint>
#include <string>

#include "building_tables.h"
#include "castle.h"
#include "kit_program_script.h"
#include "kit_walk_maps.h"
#include "milestone_keys.h"
#include "race.h"
#include "walk_fixture.h"

namespace {
    // The default keys of the hotkeys the script uses.
    constexpr int32_t milestoneEndTurnKey = 'e';
    constexpr int32_t milestoneAutoBattleKey = 'a';

    const std::string milestoneQuitQuestion = "Are you sure you want to quit?";
    const std::string milestoneMenuReady = "Press Escape to Quit the game.";
    const std::string milestoneHeroesMayMove = "One or more heroes may still move, are you sure you want to end your turn?";
    const std::string milestoneLevelUp = "has gained a level.";
    const std::string milestoneVictoryText = std::string( "You captured " ) + kit::walkMilestoneTargetTownName + "!";

    // The scenario chooser lists the single-player maps by name: "Sample", "Three Days", "Victory Road", "Wyrmfall".
    constexpr int milestoneMapRow = 3;

    // The screen point of the tile `dx`, `dy` tiles from the tile the map view is centred on.
    constexpr int32_t milestoneTileX( const int32_t dx )
    {
        return 240 + 32 * dx;
    }
    constexpr int32_t milestoneTileY( const int32_t dy )
    {
        return 240 + 32 * dy;
    }

    // Normal, the second of the scenario screen's five difficulty marks.
    constexpr int32_t milestoneNormalX = walkMarkX( 98 );

    // A map tile chosen by the mouse: the pointer rests on it first (the cursor's promise is what a click does), the
    // first click shows the route, the second sets off; `walkPolls` let the walk and what it meets begin.
    inline kit::ProgramScript & milestoneClickTile( kit::ProgramScript & script, const int32_t dx, const int32_t dy, const long walkPolls )
    {
        const int32_t x = milestoneTileX( dx );
        const int32_t y = milestoneTileY( dy );
        script.move( x, y ).waitPolls( 5 ).click( x, y ).waitPolls( 10 ).click( x, y );
        return script.waitPolls( walkPolls );
    }

    // "e" with the hero's move points left: YES to the question; the computers play and the next day begins.
    inline kit::ProgramScript & milestoneEndTurn( kit::ProgramScript & script )
    {
        script.key( milestoneEndTurnKey ).waitText( milestoneHeroesMayMove, 300 ).key( milestoneReturn );
        return script.waitPolls( 300 );
    }

    // From the program's start on its first run (a configuration holding only the text-support line) to the main menu:
    // the team screen and the intro, each cut short by a key, the language chooser and the resolution chooser answered
    // with what they propose, and the reminder. Ends in the main menu.
    inline kit::ProgramScript & milestoneFirstRunToMainMenu( kit::ProgramScript & script )
    {
        script.waitPolls( 30 ).key( milestoneReturn ).waitPolls( 30 ).key( milestoneReturn );
        script.waitText( "Greetings!" ).key( milestoneReturn );
        script.waitPolls( 30 ).key( milestoneReturn );
        script.waitText( "Please Remember" ).key( milestoneReturn );
        return script.waitText( milestoneMenuReady );
    }

    // From the main menu: New Game, Standard; the chooser ("s") takes "Wyrmfall", the Normal mark is clicked, and Enter
    // starts the game. Ends on the adventure screen on the first day, the hero in the view's middle.
    inline kit::ProgramScript & milestoneNewStandardGame( kit::ProgramScript & script )
    {
        script.key( 'n' ).waitMode( 3 ).key( 's' );
        script.waitMode( 18 ).waitPolls( 30 ).key( 's' ).waitPolls( 30 );
        for ( int i = 0; i < milestoneMapRow; ++i ) {
            script.key( milestoneDown ).waitPolls( 5 );
        }
        script.key( milestoneReturn ).waitPolls( 30 );
        script.click( milestoneNormalX, walkMarkY ).waitPolls( 10 ).key( milestoneReturn );
        return script.waitMode( 20 ).waitPolls( 60 );
    }

    // Day one, on the adventure screen: the chest two tiles to the right, kept as gold (YES); the ghosts three tiles
    // further, fought by a click on them. The battle waits on the hero's side to act, the auto-battle key plays it out,
    // Enter closes the result, and the level-up's single button is answered. Ends on the second day.
    inline kit::ProgramScript & milestoneFirstDay( kit::ProgramScript & script )
    {
        milestoneClickTile( script, 2, 0, 300 ).key( milestoneReturn ).waitPolls( 60 );
        milestoneClickTile( script, 3, 0, 1000 ).key( milestoneAutoBattleKey ).waitPolls( 3000 ).key( milestoneReturn );
        script.waitText( milestoneLevelUp, 3000 ).key( milestoneReturn ).waitPolls( 100 );
        return milestoneEndTurn( script );
    }

    // Day two: the hero, beside the ghosts' tile, walks into its town four tiles up and four left, whose screen opens;
    // a click on the Peasants' dwelling opens the recruit window at the largest count the gold pays, Enter buys them,
    // and Escape leaves the town, where the hero spends the night. Ends on the third day.
    inline kit::ProgramScript & milestoneSecondDay( kit::ProgramScript & script )
    {
        milestoneClickTile( script, -4, -4, 400 );
        const norvane::RectBase2D<int, int> dwelling = norvane::getCastleBuildingArea( Race::KNIGHT, DWELLING_MONSTER1 );
        const int32_t x = dwelling.x + dwelling.width / 2;
        const int32_t y = dwelling.y + dwelling.height / 2;
        script.move( x, y ).waitPolls( 5 ).click( x, y ).waitPolls( 60 ).key( milestoneReturn ).waitPolls( 60 );
        script.key( milestoneEscape ).waitPolls( 100 );
        return milestoneEndTurn( script );
    }

    // Day three: six tiles down to the right, towards the victory's town. Ends on the fourth day.
    inline kit::ProgramScript & milestoneThirdDay( kit::ProgramScript & script )
    {
        milestoneClickTile( script, 6, 6, 600 );
        return milestoneEndTurn( script );
    }

    // On the adventure screen: Escape asks, Enter answers YES; the program ends.
    inline kit::ProgramScript & milestoneQuitFromAdventure( kit::ProgramScript & script )
    {
        return script.key( milestoneEscape ).waitText( milestoneQuitQuestion ).key( milestoneReturn );
    }

    // In the main menu: Escape asks, Enter answers YES; the program ends.
    inline kit::ProgramScript & milestoneQuitFromMainMenu( kit::ProgramScript & script )
    {
        return script.key( milestoneEscape ).waitText( milestoneQuitQuestion ).key( milestoneReturn );
    }

    // From the start of a program that has run before: ends in the main menu.
    inline kit::ProgramScript & milestoneLaterRunToMainMenu( kit::ProgramScript & script )
    {
        return script.waitMode( 2 );
    }

    // From the main menu: Load Game, Standard; the chooser lists the saved games by name ("AUTOSAVE", then the game
    // saved by the first run) and `row` rows below the first is taken. Ends on the adventure screen of the loaded game.
    inline kit::ProgramScript & milestoneLoadStandardGame( kit::ProgramScript & script, const int row )
    {
        script.key( 'l' ).waitMode( 4 ).waitPolls( 10 ).key( 's' ).waitPolls( 30 );
        for ( int i = 0; i < row; ++i ) {
            script.key( milestoneDown ).waitPolls( 5 );
        }
        return script.key( milestoneReturn ).waitMode( 20 ).waitPolls( 60 );
    }

    // Day four of the loaded game: six tiles right, then two more into the victory's town, which is taken and whose
    // screen opens; Escape closes it and the victory is told. Ends with the victory text waiting for its OK.
    inline kit::ProgramScript & milestoneFourthDayVictory( kit::ProgramScript & script )
    {
        milestoneClickTile( script, 6, 0, 600 );
        milestoneClickTile( script, 2, 0, 400 );
        return script.key( milestoneEscape ).waitText( milestoneVictoryText );
    }

    // After the victory text: OK, a key ends "WIN.SMK", and the high-score screen asks the name, pre-filled with
    // "Unknown Hero" (twelve letters to erase); `name` is typed and the table shown. Escape (Exit) leaves it. Ends in
    // the main menu.
    inline kit::ProgramScript & milestoneVictoryToTable( kit::ProgramScript & script, const std::string & name )
    {
        return walkVictoryToTable( script, name ).key( milestoneEscape ).waitMode( 2 );
    }
} // namespace
