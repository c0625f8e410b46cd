/*
 * Describes the sheets of the battle's dialog windows: how many frames each has and how large they
 * are. The count table also decides which sheets belong here, so the shape lookup consults it
 * before choosing a size. A separate function joins the map sheet entries and the dialog entries
 * into one list for a data set.
 */
#include "kit_battle_dialog_sheets.h"


#include "icn.h"
#include "kit_dialogs.h"
#include "kit_map_sheets.h"

namespace {
    struct BattleDialogFrameSize
    {
        int32_t width;
        int32_t height;
    };

    constexpr int firstCaptainPortrait = ICN::PORT0090;
    constexpr int lastCaptainPortrait = ICN::PORT0095;

    // The sheets' frame counts; the heroes' big portraits come with the meeting screen's sheets.
    const std::map<int, uint32_t> & battleDialogSheetCounts()
    {
        // Built on the first call and kept, so the reference returned stays valid for later
        // callers.
        static const std::map<int, uint32_t> counts = [] {
            std::map<int, uint32_t> table{ { ICN::CSPANBKG, 2 }, { ICN::CSPANBKE, 2 }, { ICN::CSPANBTN, 2 }, { ICN::CSPANBTE, 2 },
                                           { ICN::CSPANEL, 14 }, { ICN::VGENBKG, 1 },  { ICN::VGENBKGE, 1 }, { ICN::VIEWGEN, 17 },
                                           { ICN::SURRENDR, 5 }, { ICN::SURRENDE, 5 } };
            // Relies on the portrait ids being consecutive from first to last.
            for ( int sheet = firstCaptainPortrait; sheet <= lastCaptainPortrait; ++sheet ) {
                table[sheet] = 1;
            }
            return table;
        }();
        return counts;
    }

    // Expects a sheet from the count table: the default case hands the portrait size to whatever
    // the other cases do not name.
    BattleDialogFrameSize battleDialogFrameSize( const int sheet, const uint32_t frame )
    {
        switch ( sheet ) {
            case ICN::CSPANBKG:
            case ICN::CSPANBKE:
                return { kit::settingsPictureWidth, kit::settingsPictureHeight };
            case ICN::CSPANBTN:
            case ICN::CSPANBTE:
                return { kit::settingsButtonWidth, kit::settingsButtonHeight };
            case ICN::CSPANEL:
                return { kit::settingsIconSide, kit::settingsIconSide };
            case ICN::VGENBKG:
            case ICN::VGENBKGE:
                return { kit::heroOptionsWidth, kit::heroOptionsHeight };
            case ICN::VIEWGEN:
                // Frames 1 to 7 are flags and 9 upwards buttons; 0 and 8 fall between these groups
                // and get a 16 x 16 filler size.
                if ( frame >= 1 && frame <= 7 ) {
                    return { kit::heroFlagWidth, kit::heroFlagHeight };
                }
                return frame >= 9 ? BattleDialogFrameSize{ kit::heroButtonWidth, kit::heroButtonHeight } : BattleDialogFrameSize{ 16, 16 };
            case ICN::SURRENDR:
            case ICN::SURRENDE:
                return frame == 4 ? BattleDialogFrameSize{ kit::surrenderPortraitFrameWidth, kit::surrenderPortraitFrameHeight }
                                  : BattleDialogFrameSize{ kit::surrenderButtonWidth, kit::surrenderButtonHeight };
            default:
                return { kit::bigPortraitWidth, kit::bigPortraitHeight };
        }
    }
} // namespace

namespace kit {
    void addBattleDialogSheetCounts( std::map<int, uint32_t> & counts )
    {
        for ( const auto & sheet : battleDialogSheetCounts() ) {
            counts[sheet.first] = sheet.second;
        }
    }

    bool battleDialogSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX,
                                 int32_t & offsetY )
    {
        // Tested before anything is written, which keeps the outputs untouched for foreign sheets
        // and keeps them away from the default size. The frame itself is not checked against the
        // count.
        if ( battleDialogSheetCounts().count( sheet ) == 0 ) {
            return false;
        }
        const BattleDialogFrameSize size = battleDialogFrameSize( sheet, frame );
        width = size.width;
        height = size.height;
        offsetX = 0;
        offsetY = 0;
        return true;
    }

    std::vector<AggEntry> datasetBattleDialogEntries()
    {
        static const std::vector<AggEntry> entries = [] {
            std::vector<AggEntry> made = datasetMapSheetEntries();
            // Held in a variable so that begin() and end() below belong to the same vector.
            const std::vector<AggEntry> dialogs = datasetDialogEntries();
            made.insert( made.end(), dialogs.begin(), dialogs.end() );
            return made;
        }();
        // Returned by value: the caller gets its own copy and can change it without affecting the
        // list kept here.
        return entries;
    }
} // namespace kit
