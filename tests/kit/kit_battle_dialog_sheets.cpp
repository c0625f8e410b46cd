#include "kit_battle_dialog_sheets.h"

#include <cstring>
#include <string>

#include "icn.h"
#include "image.h"
#include "kit_dialogs.h"
#include "kit_icn.h"
#include "kit_map_sheets.h"

namespace {
    struct BattleDialogFrameSize
    {
        int32_t width;
        int32_t height;
    };

    constexpr int firstCaptainPortrait = ICN::PORT0090;
    constexpr int lastCaptainPortrait = ICN::PORT0095;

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

    const std::map<int, uint32_t> & battleDialogSheetCounts()
    {
        static const std::map<int, uint32_t> counts = [] {
            std::map<int, uint32_t> table{ { ICN::CSPANBKG, 2 }, { ICN::CSPANBKE, 2 }, { ICN::CSPANBTN, 2 }, { ICN::CSPANBTE, 2 },
                                           { ICN::CSPANEL, 14 }, { ICN::VGENBKG, 1 },  { ICN::VGENBKGE, 1 }, { ICN::VIEWGEN, 17 },
                                           { ICN::SURRENDR, 5 }, { ICN::SURRENDE, 5 } };
            for ( int sheet = ICN::PORT0000; sheet <= ICN::PORT0070; ++sheet ) {
                table[sheet] = 1;
            }
            for ( int sheet = firstCaptainPortrait; sheet <= lastCaptainPortrait; ++sheet ) {
                table[sheet] = 1;
            }
            return table;
        }();
        return counts;
    }

    norvane::Sprite battleDialogSprite( const int sheet, const uint32_t frame )
    {
        const BattleDialogFrameSize size = battleDialogFrameSize( sheet, frame );
        norvane::Sprite sprite( size.width, size.height, 0, 0 );
        uint8_t * pixels = sprite.image();
        for ( int32_t y = 0; y < size.height; ++y ) {
            for ( int32_t x = 0; x < size.width; ++x ) {
                pixels[y * size.width + x] = kit::mapSheetColour( sheet, frame, x, y );
            }
        }
        std::memset( sprite.transform(), 0, static_cast<size_t>( size.width ) * static_cast<size_t>( size.height ) );
        return sprite;
    }
} // namespace

namespace kit {
    void addBattleDialogSheetCounts( std::map<int, uint32_t> & counts )
    {
        for ( const auto & sheet : battleDialogSheetCounts() ) {
            counts[sheet.first] = sheet.second;
        }
    }

    std::vector<AggEntry> datasetBattleDialogEntries()
    {
        static const std::vector<AggEntry> entries = [] {
            std::map<std::string, int> ownSheets;
            for ( const auto & sheet : battleDialogSheetCounts() ) {
                ownSheets[ICN::GetString( sheet.first )] = sheet.first;
            }
            // The map sheets hold these sheets too, at the decoder's default sizes: they are made again at the sizes
            // the windows need, under the same names, so that the archive never holds a name twice.
            std::vector<AggEntry> made = datasetMapSheetEntries();
            for ( AggEntry & entry : made ) {
                const auto own = ownSheets.find( entry.name );
                if ( own == ownSheets.end() ) {
                    continue;
                }
                std::vector<norvane::Sprite> sprites;
                for ( uint32_t frame = 0; frame < battleDialogSheetCounts().at( own->second ); ++frame ) {
                    sprites.push_back( battleDialogSprite( own->second, frame ) );
                }
                entry.data = icnSheetOf( sprites );
            }
            const std::vector<AggEntry> dialogs = datasetDialogEntries();
            made.insert( made.end(), dialogs.begin(), dialogs.end() );
            return made;
        }();
        return entries;
    }
} // namespace kit
