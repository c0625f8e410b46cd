// The maps and videos the program's end-to-end walks play through, written by the
// data set tool beside its other maps (not by makeDataset: the tests that count the
// maps of that one keep their count).
//
// walkVictoryMap ("Victory Road"): 36 x 36 grass split by a channel of water down
// column walkChannelColumn from the top to row walkChannelLastRow. West of it a Blue
// Knight hero (the only colour a person may play) and a Blue town; east of it, straight
// across from the hero, the neutral town walkTargetTown with no garrison: capturing it
// wins. The way round the channel's southern end takes the hero three days. Green and
// Red, for the computer only, each hold a town on an island of their own in the eastern
// corners that no hero can leave or reach, so they never meet Blue or each other.
//
// walkDayLimitMap ("Three Days"): the same land; no victory but the usual one, and the
// game is lost once the third day is over. Blue (by default) or Green may be played by a
// person, and Green's class is free to choose.
//
// walkHotSeatMap ("Crossing"): the same land for four: Blue and Green for people only,
// Red and Yellow for either (Yellow's class to choose), Yellow holding the town across the
// channel; every colour has a town, so nobody is vanquished at the start.
//
// walkDuelMap ("Border Duel"): grass for two people only, Blue and Red, both with a
// class to choose. Blue holds a town in the north-west and a Knight hero walkDuelRise
// tiles (a day's walk) straight south of Red's only town walkDuelRedTown; Red has no
// hero and its town no garrison, so the hero walks in on the first day and Red is
// vanquished at the next day's start. Capturing the neutral town walkDuelPrizeTown,
// south-east of Red's, wins; a win by defeating everyone is not allowed, so that Red is
// out before Blue wins.
//
// "WIN.SMK" and "LOSE.SMK" in "anim": short plain videos.
//
// walkMilestoneMap: the milestone's standard game, described at its constants.
#pragma once

#include <cstdint>
#include <string>

#include "kit_mp2.h"

namespace kit {
    constexpr const char * walkVictoryMapFile = "road.mp2";
    constexpr const char * walkVictoryMapName = "Victory Road";
    constexpr const char * walkDayLimitMapFile = "threedays.mp2";
    constexpr const char * walkDayLimitMapName = "Three Days";
    constexpr const char * walkHotSeatMapFile = "crossing.mp2";
    constexpr const char * walkHotSeatMapName = "Crossing";
    constexpr const char * walkTargetTownName = "Ashford";
    constexpr uint16_t walkDayLimit = 3;

    constexpr int32_t walkMapSide = 36;
    constexpr int32_t walkChannelColumn = 14;
    constexpr int32_t walkChannelLastRow = 20;
    constexpr int32_t walkIndex( const int32_t x, const int32_t y )
    {
        return y * walkMapSide + x;
    }
    constexpr int32_t walkBlueHero = walkIndex( 11, 10 );
    constexpr int32_t walkBlueTown = walkIndex( 6, 4 );
    constexpr int32_t walkTargetTown = walkIndex( 17, 10 );

    // The two-player hot-seat duel.
    constexpr const char * walkDuelMapFile = "duel.mp2";
    constexpr const char * walkDuelMapName = "Border Duel";
    constexpr const char * walkDuelRedTownName = "Redmarch";
    constexpr const char * walkDuelPrizeTownName = "Kingsford";
    constexpr int32_t walkDuelRise = 10;
    constexpr int32_t walkDuelRedTown = walkIndex( 17, 10 );
    // From Red's town: walkDuelDrop tiles south, walkDuelShift east, one north into the gate.
    constexpr int32_t walkDuelDrop = 4;
    constexpr int32_t walkDuelShift = 3;
    constexpr int32_t walkDuelPrizeTown = walkIndex( 17 + walkDuelShift, 10 + walkDuelDrop - 1 );
    constexpr int32_t walkDuelBlueHero = walkIndex( 17, 10 + walkDuelRise );
    Mp2Map walkDuelMap();

    Mp2Map walkVictoryMap();
    Mp2Map walkDayLimitMap();
    Mp2Map walkHotSeatMap();

    // The milestone's standard game (walkMilestoneMap): "Wyrmfall", sorted after the walks' other single-player maps.
    // 36 x 36 grass. Blue (the only colour a person may play) holds the Knight town walkMilestoneBlueTown, built with
    // its castle, its first dwelling and the first level of its mage guild only; its Knight hero, with an empty spell
    // book, stands below the town with a treasure chest two tiles to its right and two ghosts (which never join nor
    // flee) three tiles beyond the chest. The hero starts 10 experience short of the second level, with all eight
    // skills at Expert and five Cavalry: the ghosts' defeat brings a level-up with nothing to choose. The neutral town
    // walkMilestoneTargetTown, east of the others and without a garrison, is the victory's town: two days' walk from
    // Blue's town. Red, Green and Yellow, for the computer only, each hold a town on an island of their own in the
    // north-eastern, south-eastern and south-western corners.
    constexpr const char * walkMilestoneMapFile = "wyrmfall.mp2";
    constexpr const char * walkMilestoneMapName = "Wyrmfall";
    constexpr const char * walkMilestoneTargetTownName = "Stonegate";
    constexpr int32_t walkMilestoneBlueTown = walkIndex( 8, 8 );
    constexpr int32_t walkMilestoneHero = walkIndex( 8, 12 );
    constexpr int32_t walkMilestoneChest = walkIndex( 10, 12 );
    constexpr int32_t walkMilestoneGhosts = walkIndex( 13, 12 );
    constexpr uint16_t walkMilestoneGhostCount = 2;
    constexpr uint32_t walkMilestoneHeroExperience = 990;
    constexpr int32_t walkMilestoneTargetTown = walkIndex( 22, 14 );

    Mp2Map walkMilestoneMap();

    // Writes the maps into root/maps and both videos into root/anim; false when a file cannot be written.
    bool writeWalkDataset( const std::string & root );
} // namespace kit
