// A synthetic data set in a folder of the test's choice: the folder "data" with
// the base archive "valdrath.agg" and, on request, the expansion archive
// "valdrathx.agg", holding what the program needs to reach its next screen.
// Point NORVANE_DATA (or a working directory's "norvane" folder) at the folder
// and the program finds it as it finds an installed data set.
//
// The base archive holds:
//   "KB.PAL"        the game palette: 256 colours of red, green, blue, 6 bits each.
//   "HEROES.ICN"    the main menu background: one 640 x 480 sample picture
//                   (kit_icn) at offset 0, 0.
//   "FONT.ICN"      the normal font: datasetFontLetters legible letters, letter i
//   "SMALFONT.ICN"  for character code i + 32 (datasetLetter, drawn by the
//                   kit's pixel font); the small font likewise.
//   "GROUND32.TIL", "STON.TIL", "CLOF32.TIL" and the sprite sheets the adventure
//                   map is drawn from (kit_map_sheets): datasetGroundTiles ground
//                   tiles of 32 x 32, every frame coded with its sheet and number.
//   "PEAS_FRM.BIN", "ARCHRFRM.BIN"   the animation records of the Peasant and the
//                   Archer and Ranger (datasetPeasantRecord, datasetArcherRecord).
//   "BUYBUILD.ICN", "BUYBUILE.ICN", "SURDRBKG.ICN", "SURDRBKE.ICN", "SYSTEM.ICN",
//   "SYSTEME.ICN", "ADVMCO.ICN", "CMSECO.ICN", "SPELCO.ICN"   the message frames,
//                   window textures, standard buttons and cursors of both
//                   interface skins (kit_widget_sheets).
//   "LISTBOX.ICN", "ARTIFACT.ICN", "RESOURCE.ICN", "EXPMRL.ICN", "PRIMSKIL.ICN",
//   "SECSKILL.ICN", "SPELLS.ICN"   the list box pieces and the pictures of the
//                   dialog elements (kit_element_sheets).
//   "STRIP.ICN", "MONS32.ICN", "MONH0000.ICN" to "MONH0065.ICN", "ARTFX.ICN",
//   "HSICONS.ICN", "MINISS.ICN", "SWAPWIN.ICN", "BOOK.ICN"   what the item bars,
//                   the spell book and the monster lines draw (kit_bar_sheets).
//   "PREBATTL.82M", the monsters' sounds, the battle animations' and spells' sounds
//                   and the battle music's tunes: short sounds and one-note tunes
//                   (kit_battle_sounds).
//   "BUILDTWN.82M" and the six town tunes (kit_town_sheets); the town view's sheets
//                   are among the map sheets.
//   "REQUESTS.ICN"  the scenario chooser's buttons and icons (kit_scenario_sheets); its
//                   background "REQSBKG.ICN" and the slider of "ESCROLL.ICN" are among the
//                   map sheets.
// The expansion archive holds its own "KB.PAL" (datasetExpansionPalette), its own
// "PEAS_FRM.BIN" (datasetExpansionPeasantRecord, which moves at another speed) and the
// campaign choosers' "X_LOADCM.ICN" and "X_IVY.ICN" (kit_campaign).
//
// Beside "data", the folder "maps" holds a small standard map (datasetMapName: the
// kit's 36 x 36 sample map with a journey laid over it, datasetMap) and, with the
// expansion, an expansion map (datasetExpansionMapName, the sample map itself), so that
// the scenario list finds them through the data roots. It also holds the map file of
// every scenario of the base edition's campaigns and, with the expansion, of the
// expansion's (kit_campaign), so that the campaigns can be offered and played.
//
// The journey of the standard map, from the Blue hero's tile southward: a road, then a
// band of desert and a band of swamp across the whole map, then a strait of sea across
// the whole map with a boat at its northern shore and two whirlpools in it, then two
// lands split by a channel. The western land holds the landing beach with a ghost
// guarding it and one of a pair of Stone Liths; the eastern land the other Stone Liths,
// a Green town with a garrison and a Green hero.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "kit_agg.h"
#include "kit_files.h"
#include "kit_frm.h"
#include "kit_mp2.h"

namespace kit {
    struct DatasetOptions
    {
        bool expansion{ false };
        // The file names as written; the program must find them in any letter case.
        std::string baseName{ "valdrath.agg" };
        std::string expansionName{ "valdrathx.agg" };
        // Also the program's own container "files/data/norvane.qxd" with the town pictures it serves
        // (kit_town_sheets). Off by default: the program searches for it once per run, so a container written by
        // one test would be served to every later test of the same program.
        bool programContainer{ false };
    };

    constexpr uint32_t datasetFontLetters = 96;
    constexpr const char * datasetMapName = "meadow.mp2";
    constexpr const char * datasetExpansionMapName = "meadowx.mx2";
    constexpr uint16_t datasetGroundTiles = 432;

    // The standard map's journey, as map indexes.
    constexpr int32_t datasetMapSide = 36;
    constexpr int32_t datasetMapIndex( const int32_t x, const int32_t y )
    {
        return y * datasetMapSide + x;
    }
    constexpr int32_t datasetBlueHero = datasetMapIndex( 8, 8 );
    constexpr int32_t datasetBlueTown = datasetMapIndex( 5, 5 );
    // Road tiles run down column 7 from row datasetRoadFirstRow to datasetRoadLastRow.
    constexpr int32_t datasetRoadColumn = 7;
    constexpr int32_t datasetRoadFirstRow = 9;
    constexpr int32_t datasetRoadLastRow = 13;
    // Rows of the bands that cross the map.
    constexpr int32_t datasetDesertFirstRow = 15;
    constexpr int32_t datasetSwampFirstRow = 17;
    constexpr int32_t datasetStraitFirstRow = 19;
    constexpr int32_t datasetStraitLastRow = 23;
    // Below the strait, the columns of the channel between the western and eastern land.
    constexpr int32_t datasetChannelFirstColumn = 18;
    constexpr int32_t datasetChannelLastColumn = 19;
    // A boat facing south on the strait's northern row.
    constexpr int32_t datasetBoat = datasetMapIndex( 7, 19 );
    constexpr int32_t datasetWhirlpoolWest = datasetMapIndex( 8, 21 );
    constexpr int32_t datasetWhirlpoolEast = datasetMapIndex( 30, 21 );
    // A beach of the western land straight south of the boat, guarded by the ghosts.
    constexpr int32_t datasetLanding = datasetMapIndex( 7, 24 );
    constexpr int32_t datasetGhosts = datasetMapIndex( 6, 25 );
    constexpr uint16_t datasetGhostCount = 5;
    constexpr int32_t datasetLithsWest = datasetMapIndex( 4, 29 );
    constexpr int32_t datasetLithsEast = datasetMapIndex( 23, 29 );
    // Green's town, held by a garrison of datasetGreenGarrison Peasants, and Green's hero.
    constexpr int32_t datasetGreenTown = datasetMapIndex( 28, 27 );
    constexpr uint16_t datasetGreenGarrison = 10;
    constexpr int32_t datasetGreenHero = datasetMapIndex( 32, 33 );

    // Letter i of a font (i from 0): kit_font's letter, with its shadow and offsets; letter 0 is a hollow box.
    norvane::Sprite datasetLetter( uint32_t index, bool small );

    // 768 bytes: a ramp of colours that tells its palettes apart (seed 0 for the base archive).
    std::vector<uint8_t> datasetPalette( uint8_t seed = 0 );
    std::vector<uint8_t> datasetExpansionPalette();

    // A walking monster without missiles.
    FrmRecord datasetPeasantRecord();
    FrmRecord datasetExpansionPeasantRecord();
    // A shooter: shooting frames, speed and five projectile angles from 90 down to -90 degrees.
    FrmRecord datasetArcherRecord();

    // The standard map of the folder "maps".
    Mp2Map datasetMap();

    // The entries of each archive, for tests that want to add to them.
    std::vector<AggEntry> datasetBaseEntries();
    std::vector<AggEntry> datasetExpansionEntries();

    // Writes root/data/ with its archives and root/maps/ with its maps; false when a file
    // cannot be written.
    bool makeDataset( const std::string & root, const DatasetOptions & options = {} );

    // Makes the data set under root, opens its archives through the program's own search and makes its "KB.PAL" the
    // game palette, as start-up does; false at the first step that fails.
    bool openDatasetWithPalette( const std::string & root );

    // The program's file search confined to temporary folders for the lifetime of the object. The
    // working directory is an empty folder (so "./norvane" holds nothing until a test makes it),
    // NORVANE_DATA names first(), HOME a temporary home whose user folder last() is the last root,
    // APPDATA is unset and no program path is stored. Everything is put back afterwards.
    class IsolatedRoots
    {
    public:
        IsolatedRoots();
        IsolatedRoots( const IsolatedRoots & ) = delete;
        IsolatedRoots & operator=( const IsolatedRoots & ) = delete;
        ~IsolatedRoots();

        const std::string & work() const { return _work.path(); }
        const std::string & first() const { return _data.path(); }
        // Not made until a test writes into it.
        std::string last() const { return _home.path() + "/.norvane"; }
        const std::string & home() const { return _home.path(); }

    private:
        TempDir _work;
        TempDir _data;
        TempDir _home;
        ScopedWorkingDir _workingDir{ _work.path() };
        ScopedEnv _dataEnv{ "NORVANE_DATA", _data.path().c_str() };
        ScopedEnv _homeEnv{ "HOME", _home.path().c_str() };
        ScopedEnv _appDataEnv{ "APPDATA", nullptr };
        std::string _programPath;
    };
} // namespace kit
