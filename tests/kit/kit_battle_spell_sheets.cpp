/*
 * A single table of sheet ids and frame counts decides which sheets belong here. The count query
 * reads it, the adder copies it into the caller's map, and the shape function asks the query
 * before its switch. A sheet added only to the table gets the default 30 x 36 shape, while a
 * switch case without a table row is never reached.
 */
#include "kit_battle_spell_sheets.h"

#include <utility>

#include "icn.h"
#include "kit_battle_scene_sheets.h"

namespace {
    // Frame counts differ from sheet to sheet, so a count of frames seen names the sheet's plays.
    const std::map<int, uint32_t> & spellSheetTable()
    {
        static const std::map<int, uint32_t> table{
            { ICN::SHIELD, 6 },   { ICN::BLIND, 5 },    { ICN::STELSKIN, 6 }, { ICN::STONSKIN, 6 }, { ICN::FIREBALL, 7 },
            { ICN::FIREBAL2, 8 }, { ICN::MAGIC01, 6 },  { ICN::MAGIC02, 6 },  { ICN::MAGIC06, 6 },  { ICN::MAGIC07, 6 },
            { ICN::MAGIC08, 5 },  { ICN::HASTE, 6 },    { ICN::BLESS, 6 },    { ICN::CURSE, 6 },    { ICN::METEOR, 9 },
            { ICN::BERZERK, 6 },  { ICN::PARALYZE, 6 }, { ICN::HYPNOTIZ, 6 }, { ICN::COLDRAY, 6 },  { ICN::ICECLOUD, 7 },
            { ICN::DISRRAY, 6 },  { ICN::DRAGSLAY, 6 }, { ICN::YINYANG, 8 },  { ICN::SPARKS, 4 },   { ICN::COLDRING, 5 },
            { ICN::REDDEATH, 6 }, { ICN::STORM, 4 } };
        return table;
    }
}

namespace kit {
    uint32_t battleSpellSheetFrames( const int sheet )
    {
        // Looked up with find, since the table is const and an absent sheet must answer 0 rather
        // than gain a row.
        const auto found = spellSheetTable().find( sheet );
        return found == spellSheetTable().end() ? 0 : found->second;
    }

    void addBattleSpellSheetCounts( std::map<int, uint32_t> & counts )
    {
        for ( const auto & entry : spellSheetTable() ) {
            // Assignment replaces a count the map already holds for the same sheet; its other
            // entries stay.
            counts[entry.first] = entry.second;
        }
    }

    bool battleSpellSheetShape( const int sheet, const uint32_t frame, int32_t & width, int32_t & height, int32_t & offsetX, int32_t & offsetY )
    {
        // Returns before any output is written. The frame itself is not checked against the count,
        // so a frame past the end still gets a shape.
        if ( battleSpellSheetFrames( sheet ) == 0 ) {
            return false;
        }
        // Signed, because -15 + f % 3 in unsigned arithmetic would wrap round to a huge number.
        const auto f = static_cast<int32_t>( frame );
        switch ( sheet ) {
        case ICN::COLDRAY:
        case ICN::DISRRAY:
            setBattleSheetShape( width, height, offsetX, offsetY, 16, 16, 0, 0 );
            break;
        case ICN::SPARKS:
            setBattleSheetShape( width, height, offsetX, offsetY, 24, 20, 0, 0 );
            break;
        case ICN::BLIND:
            setBattleSheetShape( width, height, offsetX, offsetY, 12, 8, 0, 0 );
            break;
        case ICN::COLDRING:
            // Moves one pixel right per frame: frames 0 to 4 give x offsets 10 to 14.
            setBattleSheetShape( width, height, offsetX, offsetY, 40, 30, 10 + f, -15 );
            break;
        case ICN::STORM:
            setBattleSheetShape( width, height, offsetX, offsetY, 54, 54, 0, 0 );
            break;
        default:
            // The pair of offsets repeats only after 12 frames, more than the longest sheet's 9,
            // so each frame of a sheet has its own pair: frame 5 gives -13 and -29.
            setBattleSheetShape( width, height, offsetX, offsetY, 30, 36, -15 + f % 3, -30 + f % 4 );
            break;
        }
        return true;
    }
} // namespace kit
