// The construction tile of one building: which building it offers, its status and texts,
// its picture with the marks of its status, and the buy dialog behind it, run in a window
// under SDL's dummy drivers on the synthetic data set.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "building_info.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_tile_sheets.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "race.h"
#include "resource.h"
#include "resource_box.h"
#include "screen.h"
#include "serialize.h"
#include "settings.h"
#include "statusbar.h"
#include "text.h"
#include "ui_button.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // The palette index laid down before a drawing. A pixel that still holds it counts as
    // untouched, which is how frameRows tells a dialog's rows from the rest of the screen.
    constexpr uint8_t backdrop = 64;
    // Away from the origin, so the expected rectangles hold only when the tile honours SetPos.
    constexpr norvane::Point tilePosition{ 100, 120 };

    // Holds the process-wide state a tile depends on: the display, the settings, the world and the
    // event handler. The constructor saves what it overwrites and the destructor puts it back, so
    // a test may change the map kind or the kingdom's funds without undoing that itself.
    class BuildingTileTest : public ::testing::Test
    {
    protected:
        // ASSERT macros return from the function and so cannot be used in a constructor. A failed
        // check here is reported, but the rest of the setup and the test body still run.
        BuildingTileTest()
        {
            EXPECT_TRUE( _video.isReady() );
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            Settings & settings = Settings::Get();
            // Read before the next statement overwrites it; the destructor has no other source for
            // the earlier value.
            _evil = settings.ExtGameEvilInterface();
            settings.SetEvilInterface( false );
            // Kept because setExpansionMap replaces the current file info and leaves its change in
            // place when a test ends.
            _savedInfo = settings.CurrentFileInfo();
            kit::WorldBuilder( 10, 10 ).build();
            world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
        }

        // The body runs before the members are destroyed, so the video session and the data roots
        // still exist while the world and the settings are put back.
        ~BuildingTileTest() override
        {
            world.Reset();
            Settings & settings = Settings::Get();
            settings.SetEvilInterface( _evil );
            settings.SetCurrentFileInfo( _savedInfo );
            LocalEvent::Get().ResumeCycling();
        }

        BuildingTileTest( const BuildingTileTest & ) = delete;
        BuildingTileTest & operator=( const BuildingTileTest & ) = delete;

        // Switches the current map between base (version 0) and expansion (version 1). The choice
        // lasts until the next call or the end of the test, and it decides what a Necromancer's
        // tavern tile offers: a shrine on an expansion map, nothing on a base map.
        static void setExpansionMap( const bool expansion )
        {
            // Works on a copy, so all fields but the version go back as they were.
            Maps::FileInfo info = Settings::Get().CurrentFileInfo();
            info.version = expansion ? 1 : 0;
            Settings::Get().SetCurrentFileInfo( info );
        }

        // Sets the Blue kingdom's funds to exactly this amount. What it holds is taken away first;
        // with the addition alone, money from an earlier case would pile up and a case funded with
        // Funds() could still pay.
        static void fund( const Funds & funds )
        {
            Kingdom & kingdom = world.GetKingdom( Color::BLUE );
            kingdom.OddFundsResource( kingdom.GetFunds() );
            kingdom.AddFundsResource( funds );
        }

        // Enough for the cases here that expect a building to be allowed, so a refusal in them
        // points to some rule other than the price.
        static Funds plenty() { return Funds( 100, 100, 100, 100, 100, 100, 100000 ); }

        // A Blue town that may build today.
        static std::unique_ptr<Castle> town( const int race, const uint32_t buildings )
        {
            // The shipyard cases rely on this place: they expect a castle at 4, 4 to be too far
            // from water.
            auto castle = std::make_unique<Castle>( race, Color::BLUE, "Ardel", norvane::Point( 4, 4 ), buildings );
            // Without this mode the town counts as having built today. Tests of that refusal take
            // the mode away again after calling this helper.
            castle->SetModes( Castle::ALLOWBUILD );
            return castle;
        }

        // The tile drawn alone on a plain display, read back frame by frame.
        static kit::DecodedPicture drawn( const BuildingInfo & tile )
        {
            norvane::Display & display = norvane::Display::instance();
            // Wipes what the previous case left on the shared display, so the frames read back
            // belong to this tile.
            display.fill( backdrop );
            tile.Redraw();
            return kit::DecodedPicture( display );
        }

        // Declared ahead of the video session, so the roots are created first and destroyed last.
        kit::IsolatedRoots _roots;
        kit::VideoSession _video;
        bool _evil{ false };
        Maps::FileInfo _savedInfo;
    };

    // The castle with buildings that dwellings ask for; the Knight's Armory, for instance, lists
    // the Tavern among its requirements. Towns built on this set can reach a dwelling's own status
    // instead of stopping at a missing basic building.
    constexpr uint32_t castleAndBasics = BUILD_CASTLE | BUILD_TAVERN | BUILD_THIEVESGUILD | BUILD_WELL | BUILD_MARKETPLACE;
    // The six base dwellings without an upgrade. Adding DWELLING_UPGRADE6 to them moves a
    // Warlock's tower tile on from the red tower to the black one.
    constexpr uint32_t allDwellings =
        DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3 | DWELLING_MONSTER4 | DWELLING_MONSTER5 | DWELLING_MONSTER6;

    // The rows of the frame box the dialog opened: the rows of the picture that differ from the backdrop.
    int32_t frameRows( const norvane::Image & picture )
    {
        int32_t rows = 0;
        for ( int32_t y = 0; y < picture.height(); ++y ) {
            for ( int32_t x = 0; x < picture.width(); ++x ) {
                // One differing pixel is enough for a row, and the break then moves on to the next
                // row. The whole picture is scanned, so the count equals a frame's height only
                // when nothing else has been drawn on the backdrop.
                if ( picture.image()[y * picture.width() + x] != backdrop ) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
} // namespace

// A tile is asked for a base building and settles by itself on the one it offers, going by the
// race, what is built and the kind of map. Each row gives the request, the expected offer and the
// castle's verdict on that offer.
TEST_F( BuildingTileTest, BuiltBuildingsOfferTheirNextStep )
{
    fund( plenty() );
    struct Case
    {
        const char * name;
        int race;
        uint32_t built;
        building_t requested;
        bool expansion;
        // What the tile should settle on; the status below belongs to this building and not to the
        // requested one.
        building_t offered;
        int status;
    };
    const Case cases[] = {
        { "Knight archery range offers its upgrade", Race::KNIGHT, castleAndBasics | allDwellings, DWELLING_MONSTER2, false,
          DWELLING_UPGRADE2, Castle::BUILDING_ALLOWED },
        { "the upgrade waits for the other dwellings", Race::KNIGHT, castleAndBasics | DWELLING_MONSTER1 | DWELLING_MONSTER2,
          DWELLING_MONSTER2, false, DWELLING_UPGRADE2, Castle::BUILDING_REQUIRES },
        { "Warlock crypt has no upgrade", Race::WARLOCK, castleAndBasics | DWELLING_MONSTER1 | DWELLING_MONSTER2, DWELLING_MONSTER2, false,
          DWELLING_MONSTER2, Castle::BUILDING_ALREADY_BUILT },
        { "Wizard pen has no upgrade", Race::WIZARD, castleAndBasics | DWELLING_MONSTER1 | DWELLING_MONSTER2, DWELLING_MONSTER2, false,
          DWELLING_MONSTER2, Castle::BUILDING_ALREADY_BUILT },
        { "Warlock green tower, then red", Race::WARLOCK, castleAndBasics | allDwellings, DWELLING_MONSTER6, false, DWELLING_UPGRADE6,
          Castle::BUILDING_ALLOWED },
        { "Warlock red tower, then black", Race::WARLOCK, castleAndBasics | allDwellings | DWELLING_UPGRADE6, DWELLING_MONSTER6, false,
          DWELLING_UPGRADE7, Castle::BUILDING_ALLOWED },
        { "next guild level", Race::SORCERESS, castleAndBasics | BUILD_MAGEGUILD1, BUILD_MAGEGUILD1, false, BUILD_MAGEGUILD2,
          Castle::BUILDING_ALLOWED },
        { "Necromancer tavern on a base map", Race::NECROMANCER, castleAndBasics, BUILD_TAVERN, false, BUILD_NOTHING,
          Castle::BUILDING_ALLOWED },
        { "Necromancer tavern on an expansion map", Race::NECROMANCER, BUILD_CASTLE, BUILD_TAVERN, true, BUILD_SHRINE,
          Castle::BUILDING_ALLOWED },
        { "Knight tavern stays a tavern", Race::KNIGHT, castleAndBasics, BUILD_TAVERN, true, BUILD_TAVERN, Castle::BUILDING_ALREADY_BUILT },
        { "a plain town", Race::BARBARIAN, BUILD_TENT, BUILD_WELL, false, BUILD_WELL, Castle::BUILDING_NEEDS_CASTLE },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // Set for each row, since the kind of map chosen for one row would otherwise carry over
        // into the next.
        setExpansionMap( c.expansion );
        const auto castle = town( c.race, c.built );
        const BuildingInfo tile( *castle, c.requested );
        EXPECT_EQ( tile.getBuilding(), c.offered );
        // The expected value is the bit test itself: a building with any of the top twelve bits
        // set is a dwelling. It is applied to the offered building, so an empty tile must answer
        // false.
        EXPECT_EQ( tile.IsDwelling(), ( c.offered & 0xFFF00000u ) != 0 );
        // Asks about the offer, not the request: in the first row the archery range is already
        // built, while its upgrade is allowed. BUILD_NOTHING also comes back as BUILDING_ALLOWED,
        // so this status alone does not show that a tile has something to build.
        EXPECT_EQ( castle->CheckBuyBuilding( c.offered ), c.status );
    }
}

// The description follows the building the tile settled on. The same request for DWELLING_MONSTER2
// reads "archers" while the range is unbuilt and "rangers" once all base dwellings stand and the
// upgrade is on offer.
TEST_F( BuildingTileTest, DescriptionsNameTheCreatureAndFillTheirNumbers )
{
    fund( plenty() );
    struct Case
    {
        int race;
        uint32_t built;
        building_t requested;
        const char * description;
    };
    const Case cases[] = {
        { Race::KNIGHT, castleAndBasics | DWELLING_MONSTER1, DWELLING_MONSTER2, "The Archery Range produces archers." },
        { Race::KNIGHT, castleAndBasics | allDwellings, DWELLING_MONSTER2, "The Upg. Archery Range produces rangers." },
        { Race::WARLOCK, castleAndBasics | allDwellings | DWELLING_UPGRADE6, DWELLING_MONSTER6, "The Black Tower produces black dragons." },
        { Race::KNIGHT, castleAndBasics, BUILD_WEL2, "The Farm increases production of Peasants by 8 per week." },
        { Race::KNIGHT, BUILD_CASTLE, BUILD_WELL, "The Well increases the growth rate of all dwellings by 2 creatures per week." },
        { Race::SORCERESS, castleAndBasics, BUILD_STATUE, "The Statue increases your town's income by 250 per day." },
        { Race::WARLOCK, castleAndBasics, BUILD_SPEC, "The Dungeon increases the income of the town by 500 / day." },
        { Race::BARBARIAN, BUILD_TENT, BUILD_TENT, "The Castle improves town defense and increases income to 1000 gold per day." },
        // Disabled: the reason in place of the description.
        { Race::KNIGHT, castleAndBasics, BUILD_SHIPYARD, "Cannot build Shipyard because castle is too far from water." },
        { Race::KNIGHT, castleAndBasics, BUILD_TENT, "disable build." },
        { Race::NECROMANCER, castleAndBasics, BUILD_TAVERN, "" },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.description );
        const auto castle = town( c.race, c.built );
        // A plain town may become a castle.
        castle->SetModes( Castle::ALLOWCASTLE );
        // The tile is a temporary that lives to the end of this statement, so the text is compared
        // while both the tile and its castle exist.
        EXPECT_EQ( BuildingInfo( *castle, c.requested ).GetDescription(), c.description );
    }
}

// The same status reaches the player in two ways, as the text of GetConditionDescription and as
// the message in the status bar. Both are checked against one expected string, so a change to one
// wording must be made to the other as well.
TEST_F( BuildingTileTest, StatusTextsAndTheStatusBar )
{
    struct Case
    {
        const char * name;
        int race;
        uint32_t built;
        building_t requested;
        bool allowedToday;
        bool funded;
        // Null: the status bar keeps its text.
        const char * text;
    };
    const Case cases[] = {
        { "can build", Race::KNIGHT, BUILD_CASTLE, BUILD_STATUE, true, true, "Build Statue." },
        { "built today", Race::KNIGHT, BUILD_CASTLE, BUILD_STATUE, false, true, "Cannot build. You have already built here today." },
        { "already built", Race::WIZARD, castleAndBasics | DWELLING_MONSTER2, DWELLING_MONSTER2, true, true, "Pen is already built." },
        { "no castle", Race::KNIGHT, BUILD_TENT, BUILD_STATUE, true, true, "For this action it is necessary to build a castle first." },
        { "far from water", Race::KNIGHT, BUILD_CASTLE, BUILD_SHIPYARD, true, true,
          "Cannot build Shipyard because castle is too far from water." },
        { "disabled", Race::SORCERESS, BUILD_CASTLE, BUILD_TENT, true, true, "disable build." },
        { "requirement missing", Race::KNIGHT, BUILD_CASTLE, DWELLING_MONSTER2, true, true, "Cannot build Archery Range." },
        { "cannot afford", Race::KNIGHT, BUILD_CASTLE, BUILD_STATUE, true, false, "Cannot afford Statue." },
        { "upgrade the race lacks", Race::WARLOCK, BUILD_CASTLE, DWELLING_UPGRADE3, true, true, nullptr },
        { "empty tile", Race::NECROMANCER, BUILD_CASTLE, BUILD_TAVERN, true, true, nullptr },
    };
    // One bar serves all cases and keeps its last message between them, which is why each pass
    // writes a known text first.
    StatusBar bar;
    bar.SetCenter( 320, 400 );
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // Funds() empties the kingdom, which turns the Statue row from "Build Statue." into
        // "Cannot afford Statue."
        fund( c.funded ? plenty() : Funds() );
        const auto castle = town( c.race, c.built );
        if ( !c.allowedToday ) {
            castle->ResetModes( Castle::ALLOWBUILD );
        }
        const BuildingInfo tile( *castle, c.requested );
        // A marker text: if it is still there afterwards, SetStatusMessage left the bar alone,
        // which is what rows with a null text expect.
        bar.ShowMessage( "before" );
        tile.SetStatusMessage( bar );
        // An empty tile has no building to describe, so its condition text is not compared; the
        // bar check below still covers it.
        if ( tile.getBuilding() != BUILD_NOTHING ) {
            EXPECT_EQ( tile.GetConditionDescription(), c.text == nullptr ? "" : c.text );
        }
        EXPECT_EQ( bar.text().text(), c.text == nullptr ? "before" : c.text );
    }

    // These statuses have a fixed text that names no building, so the status number is enough to
    // find it. EXPECT_STREQ compares the characters, not the pointers.
    EXPECT_STREQ( GetBuildConditionDescription( Castle::BUILDING_NEEDS_CASTLE ),
                  "For this action it is necessary to build a castle first." );
    EXPECT_STREQ( GetBuildConditionDescription( Castle::BUILDING_NOT_TODAY ), "Cannot build. You have already built here today." );
    // These statuses have no fixed text and give a null pointer, so a caller has to test the
    // result before making a string of it.
    for ( const int status : { 1, 0, -2, -4, -5, -6, -7, -8 } ) {
        EXPECT_EQ( GetBuildConditionDescription( status ), nullptr ) << status;
    }
}

// A saved game may hold a building the town's race has no name for, such as a shrine in a Knight town: every text that
// names it shows an empty name.
TEST_F( BuildingTileTest, ABuildingWithoutANameShowsAnEmptyName )
{
    // The round trip through a stream reproduces the state a loaded game would have, with the
    // shrine bit set in a Knight town.
    StreamBuf stream;
    {
        const Castle original( Race::KNIGHT, Color::BLUE, "Ardel", norvane::Point( 4, 4 ), BUILD_CASTLE | BUILD_SHRINE );
        stream << original;
    }
    Castle loaded;
    stream >> loaded;
    // Stops the test here, because the checks below would mean nothing on a castle that was only
    // partly read.
    ASSERT_FALSE( stream.fail() );
    // Confirms that loading kept the shrine. If the bit were dropped, the tile would not be in the
    // state this test is about.
    ASSERT_TRUE( loaded.isBuild( BUILD_SHRINE ) );
    // Brings the loaded castle to the state in which town() hands out its castles.
    loaded.SetModes( Castle::ALLOWBUILD );

    const BuildingInfo tile( loaded, BUILD_SHRINE );
    EXPECT_EQ( tile.getBuilding(), BUILD_SHRINE );
    EXPECT_EQ( tile.GetName(), nullptr );
    // The leading space is what remains of "Pen is already built." when the name in front is
    // empty.
    EXPECT_EQ( tile.GetConditionDescription(), " is already built." );

    StatusBar bar;
    bar.SetCenter( 320, 400 );
    tile.SetStatusMessage( bar );
    EXPECT_EQ( bar.text().text(), " is already built." );

    // The tile's name strip is the background's own, with no letter on it.
    const kit::DecodedPicture picture = drawn( tile );
    // SetPos was not called, so the tile stands at the origin. The strip takes the last 11 of its
    // 70 rows, from row 59, and is checked across the full width of 135, where a single letter
    // would break the match.
    EXPECT_TRUE( picture.fills( { 0, 59, 135, 11 }, ICN::BLDGXTRA, 0 ) );

    // The right-button version of its dialog, with the empty name under the picture.
    kit::DialogEvents events( { { kit::mouseUp( SDL_BUTTON_RIGHT, 5, 5 ) } } );
    EXPECT_FALSE( tile.DialogBuyBuilding( false ) );
}

// Checks the tile's layers from the pixels: the background, the building's picture, the mark over
// it and the strip below. The status picks the mark and the strip, while the offered building
// picks the picture, as in the tavern row that shows the shrine.
TEST_F( BuildingTileTest, TilePictureMarkAndStripFollowTheStatus )
{
    // The mark and strip checks need the sheet's frames, so without them the test is skipped
    // instead of failing.
    if ( kit::mapSheetFrameCount( ICN::TOWNWIND ) == 0 ) {
        GTEST_SKIP() << "the data set has no marks and strips yet";
    }
    struct Case
    {
        const char * name;
        int race;
        uint32_t built;
        building_t requested;
        bool allowedToday;
        bool funded;
        int sheet;
        uint32_t picture;
        // -1: no mark; the mark stands by its right and bottom edges.
        int mark;
        // Both edges are counted from the tile's top left corner. With the tile at 100, 120, the
        // values 130 and 56 put the mark's right edge at 230 and its bottom edge at 176.
        int32_t markRight;
        int32_t markBottom;
        // -1: the background's own strip.
        int strip;
    };
    const Case cases[] = {
        { "can build", Race::KNIGHT, BUILD_CASTLE, BUILD_STATUE, true, true, ICN::CSTLKNGT, 7, -1, 0, 0, 1 },
        { "already built", Race::WARLOCK, castleAndBasics | DWELLING_MONSTER2, DWELLING_MONSTER2, true, true, ICN::CSTLWRLK, 20, 11, 130,
          56, -1 },
        { "cannot afford", Race::BARBARIAN, BUILD_CASTLE, BUILD_MOAT, true, false, ICN::CSTLBARB, 12, 13, 131, 55, 2 },
        { "requirement missing", Race::SORCERESS, BUILD_CASTLE, DWELLING_MONSTER6, true, true, ICN::CSTLSORC, 24, 12, 131, 56, 2 },
        { "built today", Race::WIZARD, BUILD_CASTLE, BUILD_LEFTTURRET, false, true, ICN::CSTLWZRD, 8, 12, 131, 56, 2 },
        { "no castle", Race::NECROMANCER, BUILD_TENT, BUILD_WEL2, true, true, ICN::CSTLNECR, 11, 12, 131, 56, 2 },
        { "shrine in the tavern's place", Race::NECROMANCER, BUILD_CASTLE, BUILD_TAVERN, true, true, ICN::CSTLNECR, 2, -1, 0, 0, 1 },
        { "black tower", Race::WARLOCK, castleAndBasics | allDwellings | DWELLING_UPGRADE6, DWELLING_MONSTER6, true, true, ICN::CSTLWRLK,
          30, -1, 0, 0, 1 },
    };
    // Needed by the shrine row, since on a base map that tile would be empty.
    setExpansionMap( true );
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        fund( c.funded ? plenty() : Funds() );
        const auto castle = town( c.race, c.built );
        if ( !c.allowedToday ) {
            castle->ResetModes( Castle::ALLOWBUILD );
        }
        BuildingInfo tile( *castle, c.requested );
        tile.SetPos( tilePosition.x, tilePosition.y );
        EXPECT_EQ( tile.GetArea(), norvane::Rect( tilePosition.x, tilePosition.y, 135, 70 ) );
        const kit::DecodedPicture picture = drawn( tile );
        const int32_t x = tilePosition.x;
        const int32_t y = tilePosition.y;

        // The top row of the background stays visible because the building's picture starts one
        // pixel further down and to the right.
        EXPECT_TRUE( picture.fills( { x, y, 135, 1 }, ICN::BLDGXTRA, 0 ) );
        // Covers 100 columns and 50 rows of the picture, not all of it, which leaves out the lower
        // right part where a mark may lie over it.
        EXPECT_TRUE( picture.fills( { x + 1, y + 1, 100, 50 }, c.sheet, c.picture ) );
        if ( c.mark < 0 ) {
            EXPECT_TRUE( picture.framesOf( ICN::TOWNWIND ).empty() );
        }
        else {
            const norvane::Rect mark = picture.bounds( ICN::TOWNWIND, static_cast<uint32_t>( c.mark ) );
            EXPECT_EQ( mark.x + mark.width, x + c.markRight );
            EXPECT_EQ( mark.y + mark.height, y + c.markBottom );
        }
        if ( c.strip < 0 ) {
            EXPECT_TRUE( picture.framesOf( ICN::CASLXTRA ).empty() );
            // Five columns at the left end are enough to recognise the strip and stay clear of the
            // name written across it.
            EXPECT_TRUE( picture.fills( { x, y + 59, 5, 11 }, ICN::BLDGXTRA, 0 ) );
        }
        else {
            // The strip is laid over the background's own, so a single pixel near its left end
            // shows which frame is on top.
            EXPECT_TRUE( picture.at( x + 2, y + 60 ).is( ICN::CASLXTRA, static_cast<uint32_t>( c.strip ) ) );
        }
    }
}

TEST_F( BuildingTileTest, DisabledEmptyAndCaptainTiles )
{
    if ( kit::mapSheetFrameCount( ICN::TOWNWIND ) == 0 ) {
        GTEST_SKIP() << "the data set has no marks and strips yet";
    }
    // With money at hand, the looks checked below cannot come from a price the kingdom is unable
    // to pay.
    fund( plenty() );
    const int32_t x = tilePosition.x;
    const int32_t y = tilePosition.y;

    // Disabled: the name strip and the mark are greyed, so neither reads as its frame any more; no strip is laid on.
    auto castle = town( Race::KNIGHT, BUILD_CASTLE );
    BuildingInfo shipyard( *castle, BUILD_SHIPYARD );
    shipyard.SetPos( x, y );
    kit::DecodedPicture picture = drawn( shipyard );
    EXPECT_TRUE( picture.fills( { x + 1, y + 1, 100, 50 }, ICN::CSTLKNGT, 3 ) );
    // The first six columns of the strip keep the background's pixels; the pixel checked next, 20
    // across and 62 down, no longer matches any frame.
    EXPECT_TRUE( picture.fills( { x, y + 59, 6, 11 }, ICN::BLDGXTRA, 0 ) );
    EXPECT_FALSE( picture.at( x + 20, y + 62 ).found() );
    EXPECT_TRUE( picture.framesOf( ICN::TOWNWIND ).empty() );
    EXPECT_TRUE( picture.framesOf( ICN::CASLXTRA ).empty() );

    // An empty tile: the background under the empty picture, nothing else.
    setExpansionMap( false );
    // The assignment destroys the Knight town that the shipyard tile was made from, so that tile
    // must not be used past this point.
    castle = town( Race::NECROMANCER, BUILD_CASTLE );
    BuildingInfo empty( *castle, BUILD_TAVERN );
    empty.SetPos( x, y );
    picture = drawn( empty );
    EXPECT_EQ( picture.bounds( ICN::CASLXTRA, 0 ).x, x );
    EXPECT_EQ( picture.bounds( ICN::CASLXTRA, 0 ).y, y );
    EXPECT_TRUE( picture.framesOf( ICN::CSTLNECR ).empty() );

    // The captain's quarters take the size of the built picture; once built they fly the owner's flag.
    for ( const bool built : { false, true } ) {
        SCOPED_TRACE( built ? "built" : "not built" );
        // The cast gives both arms of the conditional the same unsigned type before the result
        // joins the mask.
        castle = town( Race::SORCERESS, BUILD_CASTLE | ( built ? static_cast<uint32_t>( BUILD_CAPTAIN ) : 0U ) );
        BuildingInfo captain( *castle, BUILD_CAPTAIN );
        captain.SetPos( x, y );
        // Index 1 is used on both passes, so the area stays the same while the picture changes
        // from frame 0 to frame 1.
        EXPECT_EQ( captain.GetArea(), norvane::Rect( x, y, kit::tileCaptainWidth[1], kit::tileCaptainHeight[1] ) );
        picture = drawn( captain );
        const uint32_t frame = built ? 1 : 0;
        EXPECT_EQ( picture.bounds( ICN::CSTLCAPS, frame ).x, x );
        EXPECT_EQ( picture.bounds( ICN::CSTLCAPS, frame ).y, y );
        // This tile consists of its own picture: unlike the ordinary tiles it has neither the
        // shared background nor a status strip.
        EXPECT_TRUE( picture.framesOf( ICN::BLDGXTRA ).empty() );
        EXPECT_TRUE( picture.framesOf( ICN::CASLXTRA ).empty() );
        if ( built ) {
            EXPECT_TRUE( picture.at( x + 36, y + 10 ).is( ICN::HEROFL00, 0 ) );
            // The same mark frame as on other built buildings, but placed for this smaller
            // picture: it ends 79 across and 77 down, where an ordinary tile has it end at 130 and
            // 56.
            const norvane::Rect mark = picture.bounds( ICN::TOWNWIND, 11 );
            EXPECT_EQ( mark.x + mark.width, x + 79 );
            EXPECT_EQ( mark.y + mark.height, y + 77 );
        }
        else {
            EXPECT_TRUE( picture.framesOf( ICN::HEROFL00 ).empty() );
            EXPECT_TRUE( picture.framesOf( ICN::TOWNWIND ).empty() );
        }
    }
}

namespace {
    // What the dialog tests compare with: the inner area gives the positions of pictures and
    // buttons, and the row count shows whether the dialog made room for the same content.
    struct FrameShape
    {
        norvane::Rect area;
        int32_t rows;
    };

    // The frame of the buy dialog for its texts and price, as the frame box lays it out on a plain display: its inner
    // area and how many rows it covers.
    FrameShape buyDialogFrame( const std::string & message, const std::string & requirements, const Funds & price, const bool buttons )
    {
        // The height is the sum of the background picture, the message wrapped at 244 pixels, 30
        // pixels of gaps and the price box wrapped at the same width.
        int32_t height = kit::tileBackgroundHeight + TextBox( message, LegacyFont::NORMAL, 244 ).h() + 30 +
                         Resource::BoxSprite( price, 244 ).GetArea().height;
        // The heading, the wrapped list and 10 more pixels count only when there is a list; a
        // building without requirements gets a shorter frame.
        if ( !requirements.empty() ) {
            height += Text( "Requires:", LegacyFont::NORMAL ).h() + TextBox( requirements, LegacyFont::NORMAL, 244 ).h() + 10;
        }
        norvane::Display::instance().fill( backdrop );
        const Dialog::FrameBox frame( height, buttons );
        // The return value is built before the local frame is destroyed, so the rows are counted
        // while the frame is still on the screen.
        return { frame.area, frameRows( norvane::Display::instance() ) };
    }
} // namespace

// Opens the information version of the dialog, without buttons, and compares it with a frame made
// for the expected texts. A missing status, a repeated one or a lost requirement changes the
// height and shows up as a different row count.
TEST_F( BuildingTileTest, BuyDialogMessageRequirementsAndFrame )
{
    fund( plenty() );
    struct Case
    {
        const char * name;
        int race;
        uint32_t built;
        building_t building;
        // The full message, with the status as a paragraph of its own after "\n \n" where it adds
        // something. For the shipyard the description is already the reason, so the text stands
        // there once.
        const char * message;
        const char * requirements;
    };
    const Case cases[] = {
        { "requirements, whether built or not", Race::KNIGHT, castleAndBasics | DWELLING_MONSTER1, DWELLING_MONSTER4,
          "The Armory produces swordsmen.", "Tavern\nThatched Hut" },
        { "no requirements", Race::KNIGHT, castleAndBasics, BUILD_STATUE, "The Statue increases your town's income by 250 per day.", "" },
        { "the status once where it is the message", Race::KNIGHT, castleAndBasics, BUILD_SHIPYARD,
          "Cannot build Shipyard because castle is too far from water.", "" },
        { "the status after the message", Race::WIZARD, castleAndBasics | DWELLING_MONSTER1 | DWELLING_MONSTER2, DWELLING_MONSTER2,
          "The Pen produces boars.\n \nPen is already built.", "Habitat" },
    };
    norvane::Display & display = norvane::Display::instance();
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        const auto castle = town( c.race, c.built );
        const BuildingInfo tile( *castle, c.building );

        // The price is that of the building the tile offers, which may differ from the one the
        // case names, because the price box adds to the height.
        const FrameShape expected = buyDialogFrame( c.message, c.requirements, BuildingInfo::GetCost( tile.getBuilding(), c.race ), false );
        const norvane::Rect & area = expected.area;
        display.fill( backdrop );
        const norvane::Image before = display;
        // One poll with the right button released is the whole script: it closes the dialog, and
        // the screen captured during it is the picture to examine.
        kit::DialogEvents events( { { kit::mouseUp( SDL_BUTTON_RIGHT, 5, 5 ) } } );
        EXPECT_FALSE( tile.DialogBuyBuilding( false ) );
        // Stops the test before front() is called on an empty list, which would be undefined
        // behaviour.
        ASSERT_FALSE( events.frames().empty() );
        const norvane::Image & shown = events.frames().front();
        // The frame stands where a frame of that content stands: the message and the list add what they must.
        EXPECT_EQ( frameRows( shown ), expected.rows );
        const kit::DecodedPicture picture( shown );
        const norvane::Rect background = picture.bounds( ICN::BLDGXTRA, 0 );
        EXPECT_EQ( background.y, area.y + 10 );
        EXPECT_EQ( background.x, area.x + ( area.width - kit::tileBackgroundWidth ) / 2 );
        // Samples one pixel three columns inside the building's picture, which is centred in the
        // frame by its own width and not by that of the background.
        EXPECT_TRUE( picture.at( area.x + ( area.width - kit::tileBuildingWidth ) / 2 + 3, area.y + 14 )
                         .is( ICN::Get4Building( c.race ), GetIndexBuildingSprite( tile.getBuilding() ) ) );
        // Closed, the screen is as it was.
        EXPECT_EQ( kit::imageLayer( display ), kit::imageLayer( before ) );
    }
}

// Runs the version with buttons from a script of keys and clicks. It returns true on Enter or OK
// when the kingdom can pay; otherwise the dialog has to stay open until Escape.
TEST_F( BuildingTileTest, BuyDialogConfirmsOnlyWhatCanBeBought )
{
    const norvane::Sprite & okSprite = norvane::AGG::GetICN( ICN::SYSTEM, 1 );
    const norvane::Sprite & cancelSprite = norvane::AGG::GetICN( ICN::SYSTEM, 3 );
    // Guards the click points below: without a real button sprite, half its width and height would
    // not lead to a point inside a button.
    ASSERT_GT( okSprite.width(), 4 );
    const std::string message = "The Statue increases your town's income by 250 per day.";

    struct Case
    {
        const char * name;
        bool funded;
        // Which of the polls to run: 'E' Enter, 'X' Escape, 'O' a click on OK, 'C' a click on Cancel.
        const char * script;
        bool confirmed;
    };
    const Case cases[] = {
        { "Enter", true, "E", true },
        { "OK", true, "O", true },
        { "Cancel", true, "C", false },
        { "Escape", true, "X", false },
        // The kingdom cannot pay: OK is disabled, so neither its click nor Enter confirms.
        { "cannot afford", false, "EOX", false },
    };
    norvane::Display & display = norvane::Display::instance();
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        fund( c.funded ? plenty() : Funds() );
        const auto castle = town( Race::KNIGHT, BUILD_CASTLE );
        const BuildingInfo tile( *castle, BUILD_STATUE );
        // Money missing adds a status paragraph and makes the frame taller, so the expected frame,
        // and with it the click points at its bottom, must be worked out with that text.
        const std::string status = c.funded ? "" : "Cannot afford Statue.";
        const FrameShape frame = buyDialogFrame( status.empty() ? message : message + "\n \n" + status, "",
                                                 BuildingInfo::GetCost( BUILD_STATUE, Race::KNIGHT ), true );
        // The buttons stand in the frame's bottom corners, OK on the left and Cancel on the right.
        // Half a sprite inwards from both edges gives a point in the middle of the button.
        const norvane::Point ok{ frame.area.x + okSprite.width() / 2, frame.area.y + frame.area.height - okSprite.height() / 2 };
        const norvane::Point cancel{ frame.area.x + frame.area.width - cancelSprite.width() / 2,
                                     frame.area.y + frame.area.height - cancelSprite.height() / 2 };

        // Each element is the batch of events that one poll hands out. A key stroke is one poll
        // and a click is two, so the script "EOX" makes 1 + 2 + 1 = 4 polls.
        std::vector<std::vector<SDL_Event>> polls;
        for ( const char * step = c.script; *step != '\0'; ++step ) {
            switch ( *step ) {
                case 'E':
                    polls.push_back( kit::keyStroke( SDLK_RETURN ) );
                    break;
                case 'X':
                    polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );
                    break;
                // Takes both click letters; whatever is not 'O' becomes a click on Cancel.
                default: {
                    const norvane::Point & at = *step == 'O' ? ok : cancel;
                    for ( const auto & poll : kit::leftClick( at.x, at.y ) ) {
                        polls.push_back( poll );
                    }
                    break;
                }
            }
        }

        display.fill( backdrop );
        const norvane::Image before = display;
        // An unusual theme and a hidden cursor, so the checks at the end can tell a restored
        // cursor from one left in the dialog's state.
        Cursor::Get().SetThemes( Cursor::POINTER + 3 );
        norvane::cursor().show( false );
        kit::DialogEvents events( polls );
        EXPECT_EQ( tile.DialogBuyBuilding( true ), c.confirmed );
        EXPECT_EQ( events.overrun(), 0u );
        // The dialog used up the whole script and ended on its last poll. In the "cannot afford"
        // case this proves that neither Enter nor the click on OK closed it before Escape.
        EXPECT_EQ( events.polls(), polls.size() );

        ASSERT_FALSE( events.frames().empty() );
        EXPECT_EQ( frameRows( events.frames().front() ), frame.rows );
        EXPECT_TRUE( events.cursorVisible().front() );
        // A disabled OK shows its darkened look.
        const uint8_t okPixel = events.frames().front().image()[ok.y * display.width() + ok.x];
        const uint8_t releasedPixel = okSprite.image()[( okSprite.height() / 2 ) * okSprite.width() + okSprite.width() / 2];
        // Works both ways: with money the pixel must match the released sprite, and without money
        // it must differ from it.
        EXPECT_EQ( okPixel == releasedPixel, c.funded );

        EXPECT_EQ( kit::imageLayer( display ), kit::imageLayer( before ) );
        EXPECT_EQ( Cursor::Get().Themes(), Cursor::POINTER + 3 );
        EXPECT_FALSE( norvane::cursor().isVisible() );
    }
    // The cursor is shared by the whole process and the fixture does not restore it, so the test
    // does so here.
    norvane::cursor().show( true );
    Cursor::Get().SetThemes( Cursor::POINTER );
}

// Covers the step before the dialog: which mouse input on the tile opens it, and in which version.
// One event script feeds both stages, first the tile and then the dialog.
TEST_F( BuildingTileTest, TileInputOpensTheDialogByStatus )
{
    const int32_t x = tilePosition.x;
    const int32_t y = tilePosition.y;
    const norvane::Point inside{ x + 60, y + 30 };
    norvane::Display & display = norvane::Display::instance();
    norvane::Button exitButton( 500, 420, ICN::SYSTEM, 1, 2 );
    LocalEvent & le = LocalEvent::Get();

    struct Case
    {
        const char * name;
        bool funded;
        uint32_t built;
        // The tile's polls, then the dialog's.
        std::vector<std::vector<SDL_Event>> polls;
        // How many polls the test hands to the event handler itself; whatever is left in the
        // script is read by the dialog.
        size_t tilePolls;
        bool confirmed;
        // The total over both stages. When the kingdom cannot pay, the click takes 2 polls, Enter
        // is ignored as the third and Escape closes the dialog as the fourth.
        size_t expectedPolls;
        // A dialog with buttons greys the window's exit button out while it runs.
        bool greysExit;
    };
    const std::vector<std::vector<SDL_Event>> click = kit::leftClick( inside.x, inside.y );
    const Case cases[] = {
        { "a left click opens the dialog", true, BUILD_CASTLE, click + std::vector<std::vector<SDL_Event>>{ kit::keyStroke( SDLK_RETURN ) },
          2, true, 3, true },
        { "also when the kingdom cannot pay", false, BUILD_CASTLE,
          click + std::vector<std::vector<SDL_Event>>{ kit::keyStroke( SDLK_RETURN ), kit::keyStroke( SDLK_ESCAPE ) }, 2, false, 4, true },
        { "not when it is built", true, BUILD_CASTLE | BUILD_STATUE, click, 2, false, 2, false },
        // Held right: the information, which Enter does not confirm, until the button is let go.
        { "right button",
          true,
          BUILD_CASTLE,
          { { kit::mouseMotion( inside.x, inside.y ), kit::mouseDown( SDL_BUTTON_RIGHT, inside.x, inside.y ) },
            kit::keyStroke( SDLK_RETURN ),
            { kit::mouseUp( SDL_BUTTON_RIGHT, inside.x, inside.y ) } },
          1,
          false,
          3,
          false },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        fund( c.funded ? plenty() : Funds() );
        const auto castle = town( Race::KNIGHT, c.built );
        BuildingInfo tile( *castle, BUILD_STATUE );
        tile.SetPos( x, y );
        display.fill( backdrop );
        exitButton.draw( display );

        kit::DialogEvents events( c.polls );
        // Brings the event handler to the moment the window would look at its tiles: after a full
        // click, or, in the right button case, with the button still held down.
        for ( size_t i = 0; i < c.tilePolls; ++i ) {
            le.HandleEvents( false, false );
        }
        EXPECT_EQ( tile.QueueEventProcessing( exitButton ), c.confirmed );
        EXPECT_EQ( events.polls(), c.expectedPolls );
        EXPECT_EQ( events.overrun(), 0u );
        // Holds in all cases, so a dialog that greyed the exit button has to enable it again
        // before it returns.
        EXPECT_TRUE( exitButton.isEnabled() );
        // More polls than the tile's own mean that a dialog ran, and counting from zero its first
        // poll has the index tilePolls. For the built statue both numbers are 2, so there is no
        // such entry to read.
        if ( c.expectedPolls > c.tilePolls ) {
            // The cursor shows over a dialog with buttons and hides over the information.
            EXPECT_EQ( events.cursorVisible()[c.tilePolls], c.greysExit );
        }
        if ( c.greysExit ) {
            const norvane::Image & during = events.frames()[c.tilePolls];
            const norvane::Sprite & released = norvane::AGG::GetICN( ICN::SYSTEM, 1 );
            // Compares the pixel five across and five down inside the exit button, which stands at
            // 500, 420, with the same pixel of the released sprite. A difference shows that the
            // button was drawn greyed out while the dialog was open.
            EXPECT_NE( during.image()[( 420 + 5 ) * display.width() + 500 + 5], released.image()[5 * released.width() + 5] );
        }
    }
}
