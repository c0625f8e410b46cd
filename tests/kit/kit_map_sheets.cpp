/*
 * Draws test sprites whose pixels spell their own sheet and frame number, and reads those numbers
 * back from a finished picture. Sheet and frame are packed with a check value, scrambled into one
 * word and split into four colours that repeat along rows and columns, so four neighbouring pixels
 * of a row carry the whole word. One table of frame counts settles which sheets are generated and
 * which decoded numbers are believed. DecodedPicture does its decoding in the constructor; its
 * queries just read the stored result for each pixel.
 */
#include "kit_map_sheets.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "icn.h"
// The adventure options, game information, rankings, gift and chest windows.
#include "kit_adventure_dialog_sheets.h"
// The troop information window's sheets.
#include "kit_armyinfo_sheets.h"
#include "kit_battle_action_sheets.h"
#include "kit_battle_dialog_sheets.h"
#include "kit_battle_figure_sheets.h"
#include "kit_battle_only_sheets.h"
#include "kit_battle_scene_sheets.h"
#include "kit_battle_siege_sheets.h"
#include "kit_battle_spell_sheets.h"
#include "kit_battle_status_sheets.h"
#include "kit_battle_summary_sheets.h"
#include "kit_buttons_sheets.h"
#include "kit_cache.h"
#include "kit_campaign.h"
#include "kit_campaign_chooser_sheets.h"
#include "kit_campaign_screen_sheets.h"
#include "kit_construction_sheets.h"
#include "kit_extsettings_sheets.h"
#include "kit_filemenu_sheets.h"
#include "kit_gamesettings_sheets.h"
#include "kit_guild_sheets.h"
#include "kit_hero_sheets.h"
#include "kit_highscore_sheets.h"
#include "kit_icn.h"
#include "kit_icons_sheets.h"
// The trading window and the arena.
#include "kit_market_sheets.h"
#include "kit_meeting_sheets.h"
#include "kit_newgame_sheets.h"
#include "kit_overview_sheets.h"
// The quick information boxes.
#include "kit_quickinfo_sheets.h"
#include "kit_radar_sheets.h"
#include "kit_recruit_sheets.h"
#include "kit_scenario_sheets.h"
#include "kit_scenarioinfo_sheets.h"
#include "kit_screen_sheets.h"
#include "kit_selectfile_sheets.h"
#include "kit_status_sheets.h"
#include "kit_sysopts_sheets.h"
#include "kit_til.h"
#include "kit_tile_sheets.h"
#include "kit_town_sheets.h"
#include "kit_townscreen_sheets.h"
#include "kit_viewworld_sheets.h"
#include "kit_well_sheets.h"

namespace {
    // Words are four base-63 digits, each stored as 1 to 63 beside its 2-bit tag, so that the colours 0, 64, 128 and
    // 192 never occur in a frame: a picture filled with one of them shows no frame anywhere.
    constexpr uint64_t codeRange = 63ULL * 63 * 63 * 63;
    // The number of values the check can take, 0 to 14. The 2^20 pairs of sheet and frame times 15
    // need 15728640 words, just under the 63^4 = 15752961 there are, so even 16 would not fit.
    constexpr uint64_t codeChecks = 15;
    constexpr uint64_t codeFactor = 0x9E3779; // coprime with 3 and 7, the factors of the range
    constexpr uint64_t codeOffset = 0x51ED27;

    // Each step keeps oldR equal to oldS * value modulo codeRange. When r reaches 0, oldR is the
    // greatest common divisor, which is 1 for a coprime value, and oldS is then the inverse. A
    // value that shares a factor with the range has no inverse; the static_assert below catches
    // that for codeFactor.
    constexpr uint64_t inverseModRange( const uint64_t value )
    {
        // Extended Euclid over signed values.
        int64_t oldR = static_cast<int64_t>( value % codeRange );
        int64_t r = static_cast<int64_t>( codeRange );
        int64_t oldS = 1;
        int64_t t = 0;
        while ( r != 0 ) {
            const int64_t q = oldR / r;
            const int64_t nextR = oldR - q * r;
            oldR = r;
            r = nextR;
            const int64_t nextS = oldS - q * t;
            oldS = t;
            t = nextS;
        }
        // oldS can end up negative and % keeps the sign, so the range is added before the second
        // reduction: -5 becomes codeRange - 5.
        return static_cast<uint64_t>( ( oldS % static_cast<int64_t>( codeRange ) + static_cast<int64_t>( codeRange ) ) %
                                      static_cast<int64_t>( codeRange ) );
    }

    constexpr uint64_t codeInverse = inverseModRange( codeFactor );
    static_assert( ( codeFactor * codeInverse ) % codeRange == 1, "the scrambling factor has an inverse" );
    static_assert( ( uint64_t{ 1 } << 20 ) * codeChecks <= codeRange, "sheet, frame and check fit in a word" );

    // Folds higher bits onto lower ones before taking the remainder, so that sheet and frame both
    // weigh in. mapCodeWord stores the result and mapCodeWindow computes it again to compare, so
    // both sides must go on using this one function.
    uint64_t mapCodeCheck( const uint64_t data )
    {
        return ( data ^ ( data >> 7 ) ^ ( data >> 13 ) ) % codeChecks;
    }

    // Sheet and frame keep ten bits each, so a number from 1024 up would be spelled as a smaller
    // one. Sheet 2, frame 1 gives data 2 * 1024 + 1 = 2049, check 10 and plain word 2049 * 15 + 10
    // = 30745. Multiplying by a factor coprime with the range and adding the offset then maps
    // plain words one to one, so no two frames share a word.
    uint64_t mapCodeWord( const int sheet, const uint32_t frame )
    {
        const uint64_t data = ( static_cast<uint64_t>( sheet ) & 0x3FF ) << 10 | ( frame & 0x3FF );
        const uint64_t plain = data * codeChecks + mapCodeCheck( data );
        return ( plain * codeFactor + codeOffset ) % codeRange;
    }

    // Divides away `tag` base-63 digits and puts the next one, plus 1, in the low six bits under
    // the tag. The word 64 has the digits 1, 1, 0, 0 from the lowest up, so its four colours are
    // 2, 66, 129 and 193.
    uint8_t mapCodeColour( uint64_t word, const uint32_t tag )
    {
        for ( uint32_t i = 0; i < tag; ++i ) {
            word /= 63;
        }
        return static_cast<uint8_t>( tag << 6 | ( 1 + word % 63 ) );
    }

    const std::vector<int> & mapObjectSheets()
    {
        static const std::vector<int> sheets{ ICN::BOAT32,   ICN::EXTRAOVR, ICN::FLAG32,   ICN::MINIHERO, ICN::MTNCRCK,  ICN::MTNDIRT,
                                              ICN::MTNDSRT,  ICN::MTNGRAS,  ICN::MTNLAVA,  ICN::MTNMULT,  ICN::MTNSNOW,  ICN::MTNSWMP,
                                              ICN::OBJNARTI, ICN::OBJNCRCK, ICN::OBJNDIRT, ICN::OBJNDSRT, ICN::OBJNGRA2, ICN::OBJNGRAS,
                                              ICN::OBJNLAV2, ICN::OBJNLAV3, ICN::OBJNLAVA, ICN::OBJNMUL2, ICN::OBJNMULT, ICN::OBJNRSRC,
                                              ICN::OBJNSNOW, ICN::OBJNSWMP, ICN::OBJNTOWN, ICN::OBJNTWBA, ICN::OBJNTWRD, ICN::OBJNTWSH,
                                              ICN::OBJNWAT2, ICN::OBJNWATR, ICN::OBJNXTRA, ICN::ROAD,     ICN::STREAM,   ICN::TREDECI,
                                              ICN::TREEVIL,  ICN::TREFALL,  ICN::TREFIR,   ICN::TREJNGL,  ICN::TRESNOW,  ICN::X_LOC1,
                                              ICN::X_LOC2,   ICN::X_LOC3,   ICN::ROUTE };
        return sheets;
    }

    // Built once, on first use, by plain assignments, so a later line replaces an earlier count
    // for the same sheet. A count set too low does harm twice: the frames past it are not
    // generated, and the decoder refuses them.
    const std::map<int, uint32_t> & mapSheetCounts()
    {
        static const std::map<int, uint32_t> counts = [] {
            std::map<int, uint32_t> table;
            for ( const int sheet : mapObjectSheets() ) {
                table[sheet] = 256;
            }
            // The boat sheet is an object sheet too, but holds boats only.
            for ( const int sheet :
                  { ICN::BOAT32,   ICN::BOATSHAD, ICN::FROTH,    ICN::SHADOW32, ICN::KNGT32,   ICN::BARB32,   ICN::SORC32,   ICN::WRLK32,
                    ICN::WZRD32,   ICN::NECR32,   ICN::B_FLAG32, ICN::G_FLAG32, ICN::R_FLAG32, ICN::Y_FLAG32, ICN::O_FLAG32, ICN::P_FLAG32,
                    ICN::B_BFLG32, ICN::G_BFLG32, ICN::R_BFLG32, ICN::Y_BFLG32, ICN::O_BFLG32, ICN::P_BFLG32 } ) {
                // Has to come after the loop over the object sheets, which has already given
                // ICN::BOAT32 256 frames.
                table[sheet] = 128;
            }
            table[kit::mapTilSheet( kit::mapTilGround )] = 432;
            table[kit::mapTilSheet( kit::mapTilStone )] = 36;
            table[kit::mapTilSheet( kit::mapTilFog )] = 4;
            table[ICN::CLOP32] = 34;
            // 594 frames, the largest count set directly here, and still within the 1024 that the
            // ten frame bits of a code can number.
            table[ICN::MINIMON] = 66 * 9;
            table[ICN::OBJNHAUN] = 15;
            table[ICN::PUZZLE] = 48;
            table[ICN::VIEWPUZL] = 1;
            table[ICN::EVIWPUZL] = 1;
            // These calls all work on the same table, so their order matters wherever two of them
            // set the same sheet.
            kit::addScreenSheetCounts( table );
            kit::addRadarSheetCounts( table );
            kit::addIconsPanelSheetCounts( table );
            kit::addButtonsSheetCounts( table );
            kit::addBattleDialogSheetCounts( table );
            kit::addMeetingSheetCounts( table );
            kit::addBattleSceneSheetCounts( table );
            kit::addBattleSiegeSheetCounts( table );
            kit::addBattleSpellSheetCounts( table );
            kit::addBattleActionSheetCounts( table );
            kit::addBattleStatusSheetCounts( table );
            kit::addBattleOnlySheetCounts( table );
            kit::addBattleSummarySheetCounts( table );
            kit::addBattleFigureSheetCounts( table );
            kit::addViewWorldSheetCounts( table );
            kit::addOverviewSheetCounts( table );
            kit::addHeroSheetCounts( table );
            kit::addTownSheetCounts( table );
            kit::addTileSheetCounts( table );
            kit::addGuildSheetCounts( table );
            kit::addCampaignSheetCounts( table );
            kit::addWellSheetCounts( table );
            kit::addFileMenuSheetCounts( table );
            kit::addHighScoreSheetCounts( table );
            kit::addConstructionSheetCounts( table );
            kit::addTownScreenSheetCounts( table );
            kit::addScenarioSheetCounts( table );
            kit::addSelectFileSheetCounts( table );
            kit::addExtSettingsSheetCounts( table );
            kit::addSysOptsSheetCounts( table );
            kit::addGameSettingsSheetCounts( table );
            kit::addNewGameMenuSheetCounts( table );
            kit::addScenarioInfoSheetCounts( table );
            // The recruit, dwelling, guardian and shipyard windows.
            kit::addRecruitSheetCounts( table );
            // The quick information boxes.
            kit::addQuickInfoSheetCounts( table );
            // The adventure options, game information, rankings, gift and chest windows.
            kit::addAdventureDialogSheetCounts( table );
            // The campaign choosers' buttons and picture.
            kit::addCampaignChooserSheetCounts( table );
            // The troop information window's sheets.
            kit::addArmyInfoSheetCounts( table );
            // The trading window and the arena.
            kit::addMarketSheetCounts( table );
            // The campaign scenario screen.
            kit::addCampaignScreenSheetCounts( table );
            for ( const auto & sheet : kit::statusSheetCounts() ) {
                // Assigned last, so these counts win over those set above for the same sheet.
                table[sheet.first] = sheet.second;
            }
            return table;
        }();
        return counts;
    }

    // The base id itself is not a tile sheet; the three ids after it are. Subtracting the base
    // gives back the tile set's own number, as datasetMapSheetEntries does.
    bool isMapTilSheet( const int sheet )
    {
        return sheet > kit::mapTilSheetBase && sheet <= kit::mapTilSheetBase + 3;
    }

    // The sheet and frame (sheet << 10 | frame) a window of four pixels spells, or -1; `falling` is set when the tags
    // fall from left to right.
    int64_t mapCodeWindow( const uint8_t * pixels, bool & falling )
    {
        // The first two tags settle the direction. 2 then 3 rises; 2 then 1 falls, and so does 0
        // then 3, because a step of 3 is a step of -1 modulo 4. Equal tags or tags two apart
        // cannot be neighbours in a row of one coded frame.
        const uint32_t firstTag = pixels[0] >> 6;
        const uint32_t secondTag = pixels[1] >> 6;
        uint32_t step = 0;
        if ( secondTag == ( ( firstTag + 1 ) & 3 ) ) {
            step = 1;
        }
        else if ( secondTag == ( ( firstTag + 3 ) & 3 ) ) {
            step = 3;
        }
        else {
            return -1;
        }
        uint64_t digits[4] = { 0, 0, 0, 0 };
        for ( uint32_t i = 0; i < 4; ++i ) {
            const uint32_t tag = pixels[i] >> 6;
            const uint32_t digit = pixels[i] & 0x3F;
            // Holding all four pixels to one step also makes their tags distinct, so each digit is
            // filled exactly once. Low bits of zero belong to the four colours that mapCodeColour
            // does not produce.
            if ( tag != ( ( firstTag + i * step ) & 3 ) || digit == 0 ) {
                return -1;
            }
            // Filed by tag and not by position, so the window may start anywhere in the pattern
            // and run either way: tags 2, 3, 0, 1 and 1, 0, 3, 2 both fill all four digits.
            digits[tag] = digit - 1;
        }
        // The digit of tag 3 is the highest. Digits are 0 to 62 here, so the word stays below
        // codeRange.
        const uint64_t word = ( ( digits[3] * 63 + digits[2] ) * 63 + digits[1] ) * 63 + digits[0];
        // Undoes mapCodeWord backwards: the offset first, with codeRange added so that the
        // unsigned subtraction cannot wrap below zero, then the factor, by multiplying with its
        // inverse.
        const uint64_t plain = ( ( word + codeRange - codeOffset % codeRange ) % codeRange ) * codeInverse % codeRange;
        const uint64_t data = plain / codeChecks;
        // Plain words from 15728640 up stand for no sheet and frame and are refused by the first
        // test. Below that, one of the 15 possible remainders fits each data value, so about 14 in
        // 15 chance words fail the second.
        if ( data >= ( uint64_t{ 1 } << 20 ) || plain % codeChecks != mapCodeCheck( data ) ) {
            return -1;
        }
        falling = ( step == 3 );
        return static_cast<int64_t>( data );
    }
} // namespace

namespace kit {
    // The ids are the keys of a map, so they come in ascending order without repeats, and
    // datasetMapSheetEntries makes its entries in that order.
    std::vector<int> mapSheetIds()
    {
        std::vector<int> ids;
        for ( const auto & entry : mapSheetCounts() ) {
            ids.push_back( entry.first );
        }
        return ids;
    }

    // An unknown sheet has 0 frames, so the decoder's test of frame against count refuses whatever
    // frame is read for it.
    uint32_t mapSheetFrameCount( const int sheet )
    {
        // Decoding a picture asks for every window of four pixels that spells a frame: the ids a code can hold (ten
        // bits) are answered from a plain table.
        static const std::vector<uint32_t> codable = [] {
            std::vector<uint32_t> table( 1024, 0 );
            for ( const auto & [id, count] : mapSheetCounts() ) {
                if ( id >= 0 && id < static_cast<int>( table.size() ) ) {
                    table[static_cast<size_t>( id )] = count;
                }
            }
            return table;
        }();
        if ( sheet >= 0 && sheet < static_cast<int>( codable.size() ) ) {
            return codable[static_cast<size_t>( sheet )];
        }
        // Reached just for ids outside 0 to 1023, which a decoded window cannot yield.
        const auto found = mapSheetCounts().find( sheet );
        return found == mapSheetCounts().end() ? 0 : found->second;
    }

    // The colour mapSheetSprite fills in at (x, y) before its touch-ups, found without building
    // the sprite. The unsigned cast keeps the pattern going for negative positions: x + y = -1
    // gives tag 3.
    uint8_t mapSheetColour( const int sheet, const uint32_t frame, const int32_t x, const int32_t y )
    {
        return mapCodeColour( mapCodeWord( sheet, frame ), static_cast<uint32_t>( x + y ) & 3 );
    }

    // Settles the size and offsets first, then fills the whole frame from a single code word. In
    // the chain below the first sheet test that matches gives the base shape; a tile sheet matched
    // by none of them keeps 32 by 32 without offsets.
    norvane::Sprite mapSheetSprite( const int sheet, const uint32_t frame )
    {
        int32_t width = 32;
        int32_t height = 32;
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        FrameGeometry geometry;
        if ( statusSheetGeometry( sheet, frame, geometry ) ) {
            width = geometry.width;
            height = geometry.height;
            offsetX = geometry.offsetX;
            offsetY = geometry.offsetY;
        }
        else if ( sheet == ICN::VIEWPUZL || sheet == ICN::EVIWPUZL ) {
            width = 640;
            height = 480;
        }
        else if ( radarSheetFrameSize( sheet, width, height ) ) {
            // Panel pictures are placed whole, without offsets.
        }
        else if ( screenSheetFrameShape( sheet, frame, width, height, offsetX, offsetY ) ) {
            // The screen's own pictures and its exit button have their drawn sizes.
        }
        else if ( !isMapTilSheet( sheet ) ) {
            // Sizes run from 8 to 32 and offsets from -2 to 2 and -3 to 3, so consecutive frames
            // differ in shape and a mix-up of frames shows. With sheet plus frame equal to 10, the
            // frame is 28 by 18 at offset (-2, -1). The least width of 8 also leaves the decoder
            // more than the five pixels in a row it needs.
            const auto mix = static_cast<uint32_t>( sheet ) + frame;
            width = static_cast<int32_t>( 8 + ( mix * 7 ) % 25 );
            height = static_cast<int32_t>( 8 + ( mix * 11 ) % 25 );
            offsetX = static_cast<int32_t>( mix % 5 ) - 2;
            offsetY = static_cast<int32_t>( ( mix * 3 ) % 7 ) - 3;
        }

        // Unlike the chain above, these calls all run, one after another on the same four values.
        // A later one can therefore replace the shape that an earlier one set, and moving a call
        // can change a sheet that two of them handle.
        viewWorldSheetShape( sheet, frame, width, height, offsetX, offsetY );
        iconsPanelSheetShape( sheet, frame, width, height, offsetX, offsetY );
        buttonsSheetShape( sheet, frame, width, height, offsetX, offsetY );
        meetingSheetShape( sheet, frame, width, height, offsetX, offsetY );
        battleDialogSheetShape( sheet, frame, width, height, offsetX, offsetY );
        battleSceneSheetShape( sheet, frame, width, height, offsetX, offsetY );
        battleSiegeSheetShape( sheet, frame, width, height, offsetX, offsetY );
        battleSpellSheetShape( sheet, frame, width, height, offsetX, offsetY );
        battleActionSheetShape( sheet, frame, width, height, offsetX, offsetY );
        battleStatusSheetShape( sheet, frame, width, height, offsetX, offsetY );
        battleOnlySheetShape( sheet, frame, width, height, offsetX, offsetY );
        battleSummarySheetShape( sheet, frame, width, height, offsetX, offsetY );
        battleFigureSheetShape( sheet, frame, width, height, offsetX, offsetY );
        overviewSheetShape( sheet, frame, width, height, offsetX, offsetY );
        heroSheetShape( sheet, frame, width, height, offsetX, offsetY );
        townSheetShape( sheet, frame, width, height, offsetX, offsetY );
        tileSheetShape( sheet, frame, width, height, offsetX, offsetY );
        guildSheetShape( sheet, frame, width, height, offsetX, offsetY );
        wellSheetShape( sheet, frame, width, height, offsetX, offsetY );
        fileMenuSheetShape( sheet, frame, width, height, offsetX, offsetY );
        highScoreSheetShape( sheet, frame, width, height, offsetX, offsetY );
        constructionSheetShape( sheet, frame, width, height, offsetX, offsetY );
        townScreenSheetShape( sheet, frame, width, height, offsetX, offsetY );
        scenarioSheetShape( sheet, frame, width, height, offsetX, offsetY );
        selectFileSheetShape( sheet, frame, width, height, offsetX, offsetY );
        // After the scenario chooser's: the track takes over frame 1 of its scroll sheet.
        extSettingsSheetShape( sheet, frame, width, height, offsetX, offsetY );
        sysOptsSheetShape( sheet, frame, width, height, offsetX, offsetY );
        gameSettingsSheetShape( sheet, frame, width, height, offsetX, offsetY );
        newGameMenuSheetShape( sheet, frame, width, height, offsetX, offsetY );
        scenarioInfoSheetShape( sheet, frame, width, height, offsetX, offsetY );
        // The recruit, dwelling, guardian and shipyard windows.
        recruitSheetShape( sheet, frame, width, height, offsetX, offsetY );
        // The quick information boxes.
        quickInfoSheetShape( sheet, frame, width, height, offsetX, offsetY );
        // The adventure options, game information, rankings, gift and chest windows.
        adventureDialogSheetShape( sheet, frame, width, height, offsetX, offsetY );
        // The campaign choosers' buttons and picture.
        campaignChooserSheetShape( sheet, frame, width, height, offsetX, offsetY );
        // The troop information window's sheets.
        armyInfoSheetShape( sheet, frame, width, height, offsetX, offsetY );
        // The trading window and the arena.
        marketSheetShape( sheet, frame, width, height, offsetX, offsetY );
        // The campaign scenario screen.
        campaignScreenSheetShape( sheet, frame, width, height, offsetX, offsetY );

        norvane::Sprite sprite( width, height, offsetX, offsetY );
        const uint64_t word = mapCodeWord( sheet, frame );
        uint8_t * pixels = sprite.image();
        for ( int32_t y = 0; y < height; ++y ) {
            for ( int32_t x = 0; x < width; ++x ) {
                // The tag goes up by one with each step right and each step down. The decoder
                // relies on both: the direction along a row tells mirroring, the direction between
                // rows tells flipping.
                pixels[y * width + x] = mapCodeColour( word, static_cast<uint32_t>( x + y ) & 3 );
            }
        }
        // Fill and transform are complete before the touch-ups run; done later, they would
        // overwrite what those calls put in the sprite.
        std::memset( sprite.transform(), 0, static_cast<size_t>( width ) * static_cast<size_t>( height ) );
        touchUpIconsPanelSheet( sheet, frame, sprite );
        touchUpConstructionSheet( sheet, frame, sprite );
        return sprite;
    }

    // Turns the count table into archive entries, apart from the two sheets skipped below. The
    // static keeps the list for the rest of the run, so repeated calls return copies of it without
    // coding the frames again.
    std::vector<AggEntry> datasetMapSheetEntries()
    {
        // Coding every frame takes seconds under the sanitizers: the list is made once per build of the program.
        static const std::vector<AggEntry> entries = cachedEntries( "map-sheets", [] {
            std::vector<AggEntry> made;
            for ( const int sheet : mapSheetIds() ) {
                // The item bars' sheets bring it, with the coded frames after their own.
                if ( sheet == ICN::HSICONS ) {
                    // Just the archive entry is left out here: the sheet's count stays in the
                    // table, so the decoder can still name its frames.
                    continue;
                }
                // The dialogs' sheets bring their own, with the split pictures; the base archive takes the scenario
                // chooser's (kit_scenario_sheets).
                if ( sheet == ICN::REQUESTS ) {
                    continue;
                }
                const uint32_t count = mapSheetFrameCount( sheet );
                if ( isMapTilSheet( sheet ) ) {
                    std::vector<std::vector<uint8_t>> tiles;
                    for ( uint32_t frame = 0; frame < count; ++frame ) {
                        const norvane::Sprite tile = mapSheetSprite( sheet, frame );
                        // Copies 32 * 32 bytes whatever size the sprite has, so none of the shape
                        // functions may make a tile sheet's frames smaller than that.
                        tiles.emplace_back( tile.image(), tile.image() + 32 * 32 );
                    }
                    const int tilId = sheet - mapTilSheetBase;
                    // isMapTilSheet lets three ids through, so one that is neither fog nor ground
                    // is the stone set.
                    const char * name = tilId == mapTilFog ? "CLOF32.TIL" : ( tilId == mapTilGround ? "GROUND32.TIL" : "STON.TIL" );
                    made.push_back( { name, tilSet( 32, 32, tiles ) } );
                    continue;
                }
                std::vector<norvane::Sprite> sprites;
                sprites.reserve( count );
                for ( uint32_t frame = 0; frame < count; ++frame ) {
                    sprites.push_back( mapSheetSprite( sheet, frame ) );
                }
                made.push_back( { ICN::GetString( sheet ), icnSheetOf( sprites ) } );
            }
            return made;
        } );
        return entries;
    }

    // Works in two passes. The first reads rows and gives pixels their sheet, frame and mirroring;
    // the second compares neighbouring rows to find frames drawn upside down, and needs the names
    // from the first pass to know that both pixels belong to the same frame.
    DecodedPicture::DecodedPicture( const norvane::Image & picture )
        : _width( picture.width() ), _height( picture.height() ),
          _pixels( static_cast<size_t>( picture.width() ) * static_cast<size_t>( picture.height() ) )
    {
        // Leaves the pixels as default entries, so the queries find no frame in an empty picture.
        if ( picture.empty() ) {
            return;
        }
        const uint8_t * pixels = picture.image();
        for ( int32_t y = 0; y < _height; ++y ) {
            const uint8_t * row = pixels + static_cast<size_t>( y ) * static_cast<size_t>( _width );
            // The window moves by one pixel at a time, since a frame can start at any column and
            // be partly covered. In a picture less than five pixels wide nothing is named, because
            // the repeat test below needs a fifth pixel.
            for ( int32_t start = 0; start + 4 <= _width; ++start ) {
                bool falling = false;
                const int64_t plain = mapCodeWindow( row + start, falling );
                if ( plain < 0 ) {
                    continue;
                }
                // A frame repeats every four pixels: a window that mixes a frame with what lies beside it almost never
                // repeats on the pixel before or after it, and almost never names a frame the data set has.
                const bool repeatsAfter = start + 4 < _width && row[start + 4] == row[start];
                // One side is enough, so that both ends of a run are named: in a run of five
                // pixels the window at 0 repeats after it and the window at 1 repeats before it. A
                // visible run of just four pixels is not accepted unless the pixel beside it
                // happens to match.
                const bool repeatsBefore = start > 0 && row[start - 1] == row[start + 3];
                if ( !repeatsAfter && !repeatsBefore ) {
                    continue;
                }
                SheetFrame found;
                // Takes apart what mapCodeWord packed: 2049 gives sheet 2 and frame 1.
                found.sheet = static_cast<int>( plain >> 10 );
                found.frame = static_cast<uint32_t>( plain & 0x3FF );
                if ( found.frame >= mapSheetFrameCount( found.sheet ) ) {
                    continue;
                }
                // Sprites are coded with tags rising to the right, so falling tags mean a mirrored
                // drawing. Turning a frame upside down does not change the direction along its
                // rows.
                found.mirrored = falling;
                for ( int32_t x = start; x < start + 4; ++x ) {
                    SheetFrame & pixel = _pixels[static_cast<size_t>( y ) * static_cast<size_t>( _width ) + static_cast<size_t>( x )];
                    // The leftmost accepted window over a pixel names it; later windows that
                    // overlap it fill just the pixels still without a frame.
                    if ( !pixel.found() ) {
                        pixel = found;
                    }
                }
            }
        }
        // Upside down: the tag one row further down is one less.
        for ( int32_t y = 0; y < _height; ++y ) {
            for ( int32_t x = 0; x < _width; ++x ) {
                SheetFrame & pixel = _pixels[static_cast<size_t>( y ) * static_cast<size_t>( _width ) + static_cast<size_t>( x )];
                if ( !pixel.found() ) {
                    continue;
                }
                // The bottom row has nothing below it and looks at the row above instead. In a
                // picture of one row that gives -1, and the direction cannot be told.
                const int32_t otherY = y + 1 < _height ? y + 1 : y - 1;
                if ( otherY < 0 ) {
                    continue;
                }
                const SheetFrame & other =
                    _pixels[static_cast<size_t>( otherY ) * static_cast<size_t>( _width ) + static_cast<size_t>( x )];
                // Tags of two different frames say nothing about each other, so at such a border
                // the flag is left as it was.
                if ( !other.is( pixel.sheet, pixel.frame ) ) {
                    continue;
                }
                const uint32_t tag = pixels[static_cast<size_t>( y ) * static_cast<size_t>( _width ) + static_cast<size_t>( x )] >> 6;
                const uint32_t otherTag =
                    pixels[static_cast<size_t>( otherY ) * static_cast<size_t>( _width ) + static_cast<size_t>( x )] >> 6;
                // The tag the neighbour has when the frame stands upright. Around a pixel of tag 2
                // that is 3 below and 1 above; finding 1 below means the frame is flipped.
                const uint32_t rising = otherY > y ? ( ( tag + 1 ) & 3 ) : ( ( tag + 3 ) & 3 );
                pixel.flipped = otherTag != rising;
            }
        }
    }

    // A position outside the picture gives a default entry, the same as a pixel in which no frame
    // was recognised, so callers may probe past the edges.
    SheetFrame DecodedPicture::at( const int32_t x, const int32_t y ) const
    {
        if ( x < 0 || y < 0 || x >= _width || y >= _height ) {
            return {};
        }
        return _pixels[static_cast<size_t>( y ) * static_cast<size_t>( _width ) + static_cast<size_t>( x )];
    }

    // The smallest rectangle around all pixels of the frame, so two separate copies give one
    // rectangle that spans both. Left and top start past the picture and right and bottom at -1,
    // which still stands if nothing matched and then gives an empty default. Both edges are
    // inclusive, hence the + 1: columns 10 to 17 make a width of 8.
    norvane::Rect DecodedPicture::bounds( const int sheet, const uint32_t frame ) const
    {
        int32_t left = _width;
        int32_t top = _height;
        int32_t right = -1;
        int32_t bottom = -1;
        for ( int32_t y = 0; y < _height; ++y ) {
            for ( int32_t x = 0; x < _width; ++x ) {
                if ( at( x, y ).is( sheet, frame ) ) {
                    left = std::min( left, x );
                    right = std::max( right, x );
                    top = std::min( top, y );
                    bottom = std::max( bottom, y );
                }
            }
        }
        if ( right < 0 ) {
            return {};
        }
        return { left, top, right - left + 1, bottom - top + 1 };
    }

    // Counts visible pixels and not drawings: covered parts are missing, and several copies of the
    // frame add up.
    uint32_t DecodedPicture::count( const int sheet, const uint32_t frame ) const
    {
        return static_cast<uint32_t>( std::count_if( _pixels.begin(), _pixels.end(),
                                                     [sheet, frame]( const SheetFrame & pixel ) { return pixel.is( sheet, frame ); } ) );
    }

    // Tests just the part of the area inside the picture: x = -5 with width 10 looks at columns 0
    // to 4. With no pixel to test, as for an area wholly outside, the answer is true, so a caller
    // who needs the frame to be present must check that separately.
    bool DecodedPicture::fills( const norvane::Rect & area, const int sheet, const uint32_t frame ) const
    {
        const int32_t left = std::max( area.x, 0 );
        const int32_t top = std::max( area.y, 0 );
        const int32_t right = std::min( area.x + area.width, _width );
        const int32_t bottom = std::min( area.y + area.height, _height );
        for ( int32_t y = top; y < bottom; ++y ) {
            for ( int32_t x = left; x < right; ++x ) {
                if ( !at( x, y ).is( sheet, frame ) ) {
                    return false;
                }
            }
        }
        return true;
    }

    // One entry for each sheet and frame, in the order their first pixels are met, row by row from
    // the top. Drawings that differ just in mirroring or flipping are merged, and the entry keeps
    // the flags of the first pixel met.
    std::vector<SheetFrame> DecodedPicture::frames() const
    {
        std::vector<SheetFrame> seen;
        for ( const SheetFrame & pixel : _pixels ) {
            if ( !pixel.found() ) {
                continue;
            }
            const bool known = std::any_of( seen.begin(), seen.end(),
                                            [&pixel]( const SheetFrame & other ) { return other.is( pixel.sheet, pixel.frame ); } );
            if ( !known ) {
                seen.push_back( pixel );
            }
        }
        return seen;
    }

    // Keeps the order of frames(), so the numbers come by first appearance in the picture and are
    // not sorted.
    std::vector<uint32_t> DecodedPicture::framesOf( const int sheet ) const
    {
        std::vector<uint32_t> result;
        for ( const SheetFrame & frame : frames() ) {
            if ( frame.sheet == sheet ) {
                result.push_back( frame.frame );
            }
        }
        return result;
    }
} // namespace kit
