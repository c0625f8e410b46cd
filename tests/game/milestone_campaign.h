// The milestone's hot-seat duel and campaign, as script builders for the real program:
// a two-player hot-seat game on "Border Duel" won by Blue, a new campaign whose first
// scenario is won on its first day, and the load of the file saved at that win. Each
// builder starts and ends at a stated place, so that a longer walk can chain them.
#pragma once

#include <cstdint>
#include <string>

#include "kit_campaign.h"
#include "kit_campaign_screen_sheets.h"
#include "kit_program_script.h"
#include "kit_walk_maps.h"
#include "milestone_keys.h"
#include "walk_fixture.h"

namespace {
    const std::string milestoneRedVanquished = "Red player has been vanquished!";
    const std::string milestoneRedLostLastTown = "Red player, you have lost your last town.";
    const std::string milestoneDuelVictory = std::string( "You captured " ) + kit::walkDuelPrizeTownName + "!";
    // What the campaign's first scenario is saved as once won: its map's name, spaces made underscores.
    const std::string milestoneCompletedFile = "Force_of_Arms_Complete.savc";

    // The base campaign chooser's right-hand picture (Duvizu's), in the middle of its region.
    constexpr int32_t milestoneChooserRightX = 382 + 222 / 2;
    constexpr int32_t milestoneChooserRightY = 58 + 298 / 2;

    // The campaign scenario screen's second bonus: its radio button, the first at (590, 199), one row of 22 lower.
    constexpr int32_t milestoneSecondBonusX = 590 + kit::campaignRadioWidth / 2;
    constexpr int32_t milestoneSecondBonusY = 199 + 22 + kit::campaignRadioHeight / 2;

    // The hero steps `count` tiles by an arrow: the first press shows the way, the second sets off, and the polls after
    // it let the step end (the delay clock moves by the polls).
    inline kit::ProgramScript & milestoneSteps( kit::ProgramScript & script, const int32_t arrow, const int count )
    {
        for ( int i = 0; i < count; ++i ) {
            script.key( arrow ).waitPolls( 5 ).key( arrow ).waitPolls( 60 );
        }
        return script;
    }

    // A hot-seat hand-over: the next player's message, answered.
    inline kit::ProgramScript & milestoneHandOver( kit::ProgramScript & script, const std::string & colour )
    {
        return script.waitText( colour + " player's turn." ).key( milestoneReturn ).waitPolls( 60 );
    }

    // From the main menu (waitMode 2): N, M, H, "2": "Border Duel" is the first map for two. Red's class is stepped
    // from Random to Knight by the wheel, then a click on Red's colour and one on Blue's swap the seats: Blue plays
    // the Knight, Red the chance class. OK starts the game.
    inline kit::ProgramScript & milestoneHotSeatSetup( kit::ProgramScript & script )
    {
        script.waitMode( 2 ).key( 'n' ).waitMode( 3 ).key( 'm' ).waitMode( 11 ).key( 'h' ).waitMode( 12 ).waitPolls( 30 ).key( '2' );
        script.waitMode( 18 ).waitPolls( 30 );
        script.move( walkColumnMiddle( 1, 2 ), walkRaceY ).wheel( -1 ).waitPolls( 10 );
        script.click( walkColumnMiddle( 1, 2 ), walkColourY ).waitPolls( 10 );
        script.click( walkColumnMiddle( 0, 2 ), walkColourY ).waitPolls( 10 );
        return script.key( milestoneReturn ).waitMode( 20 );
    }

    // From the start of the duel (waitMode 20) to the main menu (waitMode 2). Day 1: Blue's hero walks north into
    // Red's town, which leaves Red with nothing: Red is out of the game at once. Escape closes the town's screen and
    // Red is told vanquished; no move is left, so "e" asks nothing. Red has no turn: day 2 begins with Blue's, who
    // walks round to the neutral town and takes it: the victory text, and a key ends "WIN.SMK".
    inline kit::ProgramScript & milestoneHotSeatDuel( kit::ProgramScript & script )
    {
        milestoneHandOver( script, "Blue" );
        milestoneSteps( script, milestoneUp, kit::walkDuelRise );
        script.waitPolls( 100 ).key( milestoneEscape ).waitText( milestoneRedVanquished ).key( milestoneReturn );
        script.waitPolls( 30 ).key( 'e' );
        milestoneHandOver( script, "Blue" );
        milestoneSteps( script, milestoneDown, kit::walkDuelDrop );
        milestoneSteps( script, milestoneRight, kit::walkDuelShift );
        milestoneSteps( script, milestoneUp, 1 );
        script.waitPolls( 100 ).key( milestoneEscape ).waitText( milestoneDuelVictory ).key( milestoneReturn );
        return script.waitPolls( 60 ).key( milestoneReturn ).waitMode( 2 );
    }

    // From the main menu (waitMode 2) to the first scenario's screen: New Game, Campaign; without the expansion the
    // selection goes straight on to the base chooser (mode 9). "INTRO.SMK" plays to its end before the click on the
    // right-hand picture of "CHOOSE.SMK" chooses Duvizu's campaign; the scenario's start videos play and the screen
    // lists its text.
    inline kit::ProgramScript & milestoneNewCampaign( kit::ProgramScript & script )
    {
        script.waitMode( 2 ).key( 'n' ).waitMode( 3 ).key( 'c' ).waitMode( 9 ).waitPolls( 200 );
        script.click( milestoneChooserRightX, milestoneChooserRightY );
        return script.waitMode( 23 ).waitText( "campaign, scenario 1: Force of Arms" );
    }

    // From the first scenario's screen to the next scenario's (waitMode 23): the second bonus, Okay (Enter); the hero
    // walks three tiles north into Red's only town, which takes Red out of the game at once. Escape closes the town's
    // screen and Red is told vanquished; with no enemy left the scenario is won at once (no text for that victory).
    // The win is saved and the screen of scenario 2 of the listing ("Annexation") opens.
    inline kit::ProgramScript & milestoneFirstScenario( kit::ProgramScript & script )
    {
        script.waitPolls( 30 ).click( milestoneSecondBonusX, milestoneSecondBonusY ).waitPolls( 10 ).key( milestoneReturn );
        script.waitMode( 20 ).waitPolls( 60 );
        milestoneSteps( script, milestoneUp, kit::campaignFirstRise );
        script.waitPolls( 100 ).key( milestoneEscape ).waitText( milestoneRedVanquished ).key( milestoneReturn );
        return script.waitMode( 24 ).waitMode( 23 ).waitText( "campaign, scenario 2: Annexation" );
    }

    // From the next scenario's screen (reached from a won scenario) to the main menu: Cancel.
    inline kit::ProgramScript & milestoneLeaveScenarioScreen( kit::ProgramScript & script )
    {
        return script.waitPolls( 30 ).key( milestoneEscape ).waitMode( 2 );
    }

    // From the main menu: Load Game, Campaign, and the only file in the list. The load completes the won scenario
    // (mode 25) and opens the next one's screen, whose Cancel leads to the campaign load menu (mode 15, its file
    // list); Escape leaves the list for the load menu and Escape again for the main menu (waitMode 2).
    inline kit::ProgramScript & milestoneLoadCompletedCampaign( kit::ProgramScript & script )
    {
        script.waitMode( 2 ).key( 'l' ).waitMode( 4 ).waitPolls( 10 ).key( 'c' ).waitMode( 15 ).waitPolls( 30 ).key( milestoneReturn );
        script.waitMode( 25 ).waitText( "campaign, scenario 2: Annexation" ).waitPolls( 30 ).key( milestoneEscape );
        script.waitMode( 15 ).waitPolls( 30 ).key( milestoneEscape );
        return script.waitMode( 4 ).waitPolls( 10 ).key( milestoneEscape ).waitMode( 2 );
    }
} // namespace
