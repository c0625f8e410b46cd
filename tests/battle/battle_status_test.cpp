// The battle screen's status lines, battle log, turn-order strip and damage pop-up, on
// the real screen of a shown battle under the dummy video driver. Frames are read back
// with the kit's decoder, so each test says which frame covers which pixels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "battle_army.h"
#include "battle_board.h"
#include "battle_cell.h"
#include "battle_scene.h"
#include "battle_status.h"
#include "battle_troop.h"
#include "bin_info.h"
#include "color.h"
#include "game_delays.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_bar_sheets.h"
#include "kit_battle.h"
#include "kit_dataset.h"
#include "kit_events.h"
#include "kit_frm.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_monster_records.h"
#include "kit_screen.h"
#include "kit_widget_sheets.h"
#include "localevent.h"
#include "monster.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"

namespace {
    using Battle::BattleScreen;

    std::vector<kit::AggEntry> statusEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetWidgetEntries();
        const std::vector<kit::AggEntry> & sheets = kit::datasetMapSheetEntries();
        entries.insert( entries.end(), sheets.begin(), sheets.end() );
        const std::vector<kit::AggEntry> bars = kit::datasetBarEntries();
        entries.insert( entries.end(), bars.begin(), bars.end() );
        entries.push_back( { Bin_Info::GetFilename( Monster::PEASANT ), kit::frmBytes( kit::datasetPeasantRecord() ) } );
        return entries;
    }

    void statusPoll( const std::vector<SDL_Event> & events )
    {
        const kit::ScriptedEvents script( { events } );
        LocalEvent::Get().HandleEvents( false, false );
    }

    class BattleStatusTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            norvane::Display::instance().resize( 640, 480 );
            Settings & settings = Settings::Get();
            _armyOrderWas = settings.BattleShowArmyOrder();
            _showDamageWas = settings.ExtBattleShowDamage();
            settings.SetBattleGrid( false );
            settings.SetBattleMouseShaded( false );
            settings.SetBattleMovementShaded( false );
            settings.setBattleShowArmyOrder( false );
            settings.ExtResetModes( Settings::BATTLE_SOFT_WAITING );
            settings.ExtSetModes( Settings::GAME_BATTLE_SHOW_DAMAGE );
            Game::setDelayClock( [this]() { return _now; } );
            Game::AnimateDelaysInitialize();
            Battle::Interface::SetMaker(
                []( Battle::Arena & arena, const int32_t tileIndex ) { return std::make_unique<BattleScreen>( arena, tileIndex ); } );
        }

        void TearDown() override
        {
            Battle::Interface::SetMaker( {} );
            Settings & settings = Settings::Get();
            // Later tests see the options as they were.
            settings.setBattleShowArmyOrder( _armyOrderWas );
            if ( _showDamageWas ) {
                settings.ExtSetModes( Settings::GAME_BATTLE_SHOW_DAMAGE );
            }
            else {
                settings.ExtResetModes( Settings::GAME_BATTLE_SHOW_DAMAGE );
            }
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
            norvane::Display::instance().resize( 640, 480 );
        }

        static BattleScreen & screen()
        {
            auto * shown = dynamic_cast<BattleScreen *>( Battle::Arena::GetInterface() );
            EXPECT_NE( shown, nullptr );
            return *shown;
        }

        uint64_t _now{ 100000 };
        bool _armyOrderWas{ false };
        bool _showDamageWas{ false };
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ statusEntries() };
    };

    std::string statusGalleryFolder()
    {
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return folder;
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }

    // A list of 15 valid entries out of the battle's units, with a gap and a dead unit that the strip skips.
    Battle::Units stripOf15( kit::TestBattle & battle, Battle::Unit & dead )
    {
        Battle::Units units;
        units.push_back( nullptr );
        units.push_back( &dead );
        for ( size_t i = 0; i < 15; ++i ) {
            units.push_back( i % 2 == 0 ? &battle.attacker( i % 4 / 2 ) : &battle.defender( 0 ) );
        }
        return units;
    }
} // namespace

TEST_F( BattleStatusTest, TheStatusBarShowsTheLoggedLineAboveAndTheHoverTextBelow )
{
    auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10 ).defender( Monster::GOBLIN, 5 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Status & status = shown.status();

    // Between the settings button and the skip button, from the auto button's top to the bottom edge.
    const norvane::Rect bar = status.area();
    EXPECT_EQ( bar, ( norvane::Rect{ 48, 444, 48, 36 } ) );
    EXPECT_EQ( status.GetLogs(), &shown.statusLog() );

    // The same hover text twice leaves the lower line alone.
    EXPECT_TRUE( status.SetMessage( "View Peasants info", false ) );
    EXPECT_FALSE( status.SetMessage( "View Peasants info", false ) );
    EXPECT_EQ( status.GetMessage(), "View Peasants info" );
    EXPECT_EQ( status.lowerLine().text(), "View Peasants info" );

    // A logged line goes above, into the log (twice when logged twice), and empties the hover text.
    shown.SetStatus( "Peasants move.", true );
    shown.SetStatus( "Peasants move.", true );
    EXPECT_EQ( status.upperLine().text(), "Peasants move." );
    EXPECT_TRUE( status.lowerLine().text().empty() );
    EXPECT_TRUE( status.GetMessage().empty() );
    EXPECT_EQ( shown.statusLog().messages(), ( std::vector<std::string>{ "Peasants move.", "Peasants move." } ) );

    // A hover text through the screen; the upper line stays.
    shown.SetStatus( "Move Peasants here", false );
    EXPECT_EQ( status.lowerLine().text(), "Move Peasants here" );
    EXPECT_EQ( status.upperLine().text(), "Peasants move." );
    status.clear();
    EXPECT_TRUE( status.upperLine().text().empty() );
    EXPECT_EQ( status.GetMessage(), "Move Peasants here" );

    // The two backs fill the bar where no letter lies: the upper one's top row, the lower one's bottom row.
    shown.Redraw();
    const kit::DecodedPicture picture( norvane::Display::instance() );
    EXPECT_TRUE( picture.fills( { bar.x, bar.y, bar.width, 1 }, ICN::TEXTBAR, 8 ) );
    EXPECT_TRUE( picture.fills( { bar.x, bar.y + bar.height - 1, bar.width, 1 }, ICN::TEXTBAR, 9 ) );
    // The hover text is written over the lower back.
    EXPECT_GT( status.lowerLine().w(), 0 );
    EXPECT_FALSE( picture.fills( { bar.x, bar.y + 16, bar.width, 18 }, ICN::TEXTBAR, 9 ) );

    // Without a log only the upper line changes.
    status.SetLogs( nullptr );
    status.SetMessage( "Goblins wait.", true );
    EXPECT_EQ( status.upperLine().text(), "Goblins wait." );
    EXPECT_EQ( shown.statusLog().messages().size(), 2U );
    status.SetLogs( &shown.statusLog() );
}

TEST_F( BattleStatusTest, TheLogShowsTheNewestSixLinesAndScrollsBackToTheFirst )
{
    auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10 ).defender( Monster::GOBLIN, 5 ).shown().build();
    BattleScreen & shown = screen();
    Battle::StatusListBox & log = shown.statusLog();
    norvane::Display & display = norvane::Display::instance();

    // The window's inner area sits above the status bar: 122 pixels plus the bar's height over the bottom.
    EXPECT_EQ( log.innerArea(), ( norvane::Rect{ 0, 480 - 36 - 122, 608, 90 } ) );
    EXPECT_FALSE( log.isOpenLog() );

    // Logging into a closed log leaves the display as it is.
    shown.Redraw();
    const norvane::Image before = display;
    for ( int line = 1; line <= 7; ++line ) {
        shown.SetStatus( "Line " + std::to_string( line ), true );
    }
    EXPECT_TRUE( kit::imageLayer( display ) == kit::imageLayer( before ) );

    EXPECT_EQ( log.messages().size(), 7U );
    EXPECT_EQ( log.getTopId(), 1 );
    EXPECT_EQ( log.getCurrentId(), 6 );
    EXPECT_EQ( log.getScrollbar().maxIndex(), 1 );
    EXPECT_EQ( log.getScrollbar().currentIndex(), 1 );
    EXPECT_TRUE( log.getScrollbar().isHidden() );

    // Open, it is drawn over the field: its background over the whole window.
    log.SetOpenLog( true );
    shown.Redraw();
    {
        const kit::DecodedPicture picture( display );
        const norvane::Rect outer = log.outerArea();
        // The window reaches 16 pixels past the display's left edge, as its border does.
        EXPECT_EQ( outer.x, -16 );
        EXPECT_TRUE( picture.at( 2, outer.y + 2 ).is( ICN::TEXTBAK2, 0 ) );
        EXPECT_TRUE( picture.at( outer.x + 200, outer.y + outer.height - 2 ).is( ICN::TEXTBAK2, 0 ) );
        const norvane::Rect up = log.GetScrollButtonUp().area();
        EXPECT_TRUE( picture.fills( up, ICN::DROPLISL, 6 ) );
        EXPECT_TRUE( picture.fills( log.GetScrollButtonDn().area(), ICN::DROPLISL, 8 ) );
        EXPECT_TRUE( picture.at( up.x + 1, up.y + up.height ).is( ICN::DROPLISL, 10 ) );
    }

    // The wheel over the lines goes back to the first line and no further; a click on a line does nothing.
    const norvane::Rect items = log.getAreaItems();
    statusPoll( { kit::mouseMotion( items.x + 20, items.y + 20 ), kit::mouseWheel( 0, 1 ) } );
    EXPECT_TRUE( log.QueueEventProcessing() );
    EXPECT_EQ( log.getTopId(), 0 );
    EXPECT_EQ( log.getScrollbar().currentIndex(), 0 );
    statusPoll( { kit::mouseMotion( items.x + 20, items.y + 20 ), kit::mouseWheel( 0, 1 ) } );
    log.QueueEventProcessing();
    EXPECT_EQ( log.getTopId(), 0 );
    statusPoll( { kit::mouseWheel( 0, -1 ) } );
    log.QueueEventProcessing();
    EXPECT_EQ( log.getTopId(), 1 );
    EXPECT_EQ( log.messages().size(), 7U );

    // A new line scrolls back to the newest six.
    statusPoll( { kit::mouseWheel( 0, 1 ) } );
    log.QueueEventProcessing();
    shown.SetStatus( "Line 8", true );
    EXPECT_EQ( log.getTopId(), 2 );
    EXPECT_EQ( log.getScrollbar().maxIndex(), 2 );

    // Closed again, the slider leaves the display.
    log.SetOpenLog( false );
    EXPECT_TRUE( log.getScrollbar().isHidden() );
}

TEST_F( BattleStatusTest, TheStripCentresItsValidUnitsAndGraysThoseThatMoved )
{
    Settings::Get().setBattleShowArmyOrder( true );
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::PEASANT, 10 )
                      .attacker( Monster::ARCHER, 4 )
                      .attacker( Monster::WOLF, 2 )
                      .defender( Monster::GOBLIN, 5 )
                      .shown()
                      .build();
    BattleScreen & shown = screen();
    Battle::Unit & dead = battle->attacker( 2 );
    dead.SetCount( 0 );
    const Battle::Units units = stripOf15( *battle, dead );

    // Without a list nothing is drawn and the mouse finds nothing.
    shown.SetArmiesOrder( nullptr );
    shown.Redraw();
    EXPECT_TRUE( shown.armiesOrder().cells().empty() );

    // 15 cells of 43 from x = -2: the surface is 640 wide, so nothing may be written outside it (the sanitizer
    // watches), and nothing below the strip's row is touched by it.
    shown.SetArmiesOrder( &units );
    const norvane::Image field = shown.battleSurface();
    shown.Redraw();
    const Battle::ArmiesOrder & strip = shown.armiesOrder();
    EXPECT_EQ( strip.area(), ( norvane::Rect{ -2, 0, 645, 43 } ) );
    ASSERT_EQ( strip.cells().size(), 15U );
    for ( size_t i = 0; i < 15; ++i ) {
        EXPECT_EQ( strip.cells()[i].second, ( norvane::Rect{ -2 + 43 * static_cast<int32_t>( i ), 0, 43, 43 } ) );
        EXPECT_NE( strip.cells()[i].first, &dead );
    }
    const norvane::Image & surface = shown.battleSurface();
    const std::vector<uint8_t> after = kit::imageLayer( surface );
    const std::vector<uint8_t> ground = kit::imageLayer( field );
    const size_t stripEnd = static_cast<size_t>( 43 ) * 640;
    EXPECT_TRUE( std::equal( after.begin() + static_cast<std::ptrdiff_t>( stripEnd ), after.end(), ground.begin() + static_cast<std::ptrdiff_t>( stripEnd ) ) );

    // Outlines: the acting unit in the outline colour, the others in their side's colour.
    Battle::Unit & peasants = battle->attacker( 0 );
    shown.focus().actingUnit = &peasants;
    shown.Redraw();
    const norvane::Rect first = strip.cells()[0].second;
    const norvane::Rect second = strip.cells()[1].second;
    EXPECT_EQ( surface.image()[first.x + 21 + 0 * 640], shown.contourColor() );
    EXPECT_EQ( surface.image()[second.x + 21 + 0 * 640], Battle::GetArmyOrderColor( battle->defender( 0 ).GetColor() ) );

    // A defender that has moved is grayed: its cell is its unmoved picture through the gray palette, then darkened.
    std::vector<uint8_t> expected( static_cast<size_t>( 43 * 43 ) );
    for ( int32_t y = 0; y < 43; ++y ) {
        for ( int32_t x = 0; x < 43; ++x ) {
            expected[static_cast<size_t>( y * 43 + x )] = surface.image()[y * 640 + second.x + x];
        }
    }
    norvane::Image cell( 43, 43 );
    cell.reset();
    norvane::Fill( cell, 0, 0, 43, 43, 0 );
    std::copy( expected.begin(), expected.end(), cell.image() );
    norvane::ApplyPalette( cell, PAL::GetPalette( PAL::PaletteType::GRAY ) );
    norvane::ApplyPalette( cell, 3 );

    battle->defender( 0 ).SetModes( Battle::MODE_MOVED );
    // The acting unit is never grayed, moved or not.
    peasants.SetModes( Battle::MODE_MOVED );
    shown.Redraw();
    for ( int32_t y = 0; y < 43; ++y ) {
        for ( int32_t x = 0; x < 43; ++x ) {
            ASSERT_EQ( surface.image()[y * 640 + second.x + x], cell.image()[y * 43 + x] ) << x << ", " << y;
        }
    }
    EXPECT_EQ( surface.image()[first.x + 21], shown.contourColor() );
    shown.focus().actingUnit = nullptr;

    // With the setting off the strip is not drawn.
    Settings::Get().setBattleShowArmyOrder( false );
    shown.Redraw();
    EXPECT_TRUE( kit::imageLayer( shown.battleSurface() ) == ground );
}

TEST_F( BattleStatusTest, TheStripNamesTheUnitUnderTheMouse )
{
    Settings::Get().setBattleShowArmyOrder( true );
    norvane::Display::instance().resize( 1024, 768 );
    auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10 ).defender( Monster::GOBLIN, 5 ).shown().build();
    BattleScreen & shown = screen();
    Battle::Units units;
    units.push_back( &battle->attacker( 0 ) );
    units.push_back( &battle->defender( 0 ) );
    shown.SetArmiesOrder( &units );
    shown.Redraw();

    const norvane::Point offset{ shown.screenPosition().x, shown.screenPosition().y };
    const norvane::Rect goblins = shown.armiesOrder().cells()[1].second;
    std::string text;
    statusPoll( { kit::mouseMotion( offset.x + goblins.x + 5, offset.y + goblins.y + 5 ) } );
    shown.armiesOrder().QueueEventProcessing( text, offset );
    EXPECT_EQ( text, "View Goblins info" );

    // Over the same place of the battle area but without the offset: nothing.
    text.clear();
    statusPoll( { kit::mouseMotion( goblins.x + 5, goblins.y + 5 ) } );
    shown.armiesOrder().QueueEventProcessing( text, offset );
    EXPECT_TRUE( text.empty() );
    Settings::Get().setBattleShowArmyOrder( false );
}

TEST( BattleDamageInfo, TheDamageAndPerishLinesFollowBlessCurseAndTheDefendersCount )
{
    struct Case
    {
        const char * name;
        int defender;
        uint32_t attackers;
        uint32_t defenders;
        uint32_t modes;
        const char * damage;
        const char * perish;
    };
    // One rider against iron golems deals 5 to 10, five riders 25 to 50; a hundred against three peasants kill them
    // all and no more.
    for ( const Case & test : { Case{ "plain", Monster::IRON_GOLEM, 1, 5, 0, "Damage: 5 - 10", "Perish: 0" },
                                Case{ "blessed", Monster::IRON_GOLEM, 1, 5, Battle::SPELL_BLESS, "Damage: 10", "Perish: 0" },
                                Case{ "cursed", Monster::IRON_GOLEM, 1, 5, Battle::SPELL_CURSE, "Damage: 5", "Perish: 0" },
                                Case{ "range", Monster::IRON_GOLEM, 5, 5, 0, "Damage: 25 - 50", "Perish: 0 - 1" },
                                Case{ "capped", Monster::PEASANT, 100, 3, 0, nullptr, "Perish: 3" } } ) {
        SCOPED_TRACE( test.name );
        auto battle = kit::BattleBuilder().attacker( Monster::CAVALRY, test.attackers ).defender( test.defender, test.defenders ).build();
        Battle::Unit & attacker = battle->attacker( 0 );
        const Battle::Unit & defender = battle->defender( 0 );
        attacker.SetModes( test.modes );
        const Battle::DamageInfoText info = Battle::GetDamageInfoText( attacker, defender );
        if ( test.damage != nullptr ) {
            EXPECT_EQ( info.damage, test.damage );
        }
        EXPECT_EQ( info.perish, test.perish );
    }
}

TEST_F( BattleStatusTest, ThePopUpWaitsForTheCursorToRestAndStaysOnTheDisplay )
{
    struct Case
    {
        int32_t width;
        int32_t height;
        int32_t cell;
    };
    // The right edge over row 0, the right edge lower down, a middle cell; on the smallest display and a larger one.
    for ( const Case & test : { Case{ 640, 480, 10 }, Case{ 640, 480, 54 }, Case{ 640, 480, 49 }, Case{ 1024, 768, 10 }, Case{ 1024, 768, 49 } } ) {
        SCOPED_TRACE( std::to_string( test.width ) + " x " + std::to_string( test.height ) + ", cell " + std::to_string( test.cell ) );
        norvane::Display & display = norvane::Display::instance();
        display.resize( test.width, test.height );
        auto battle = kit::BattleBuilder().attacker( Monster::CAVALRY, 1 ).defender( Monster::PEASANT, 5 ).defender( Monster::GOBLIN, 5 ).shown().build();
        BattleScreen & shown = screen();
        Battle::PopupDamageInfo & popup = shown.popupDamageInfo();
        const norvane::Point offset{ shown.screenPosition().x, shown.screenPosition().y };
        const Battle::Cell * target = Battle::Board::GetCell( test.cell );
        const Battle::Unit * attacker = &battle->attacker( 0 );
        const Battle::Unit * defender = &battle->defender( 0 );

        shown.Redraw();
        const norvane::Image before = display;

        // Only after the cursor has rested 800 ms since the last reset, and never without all three.
        popup.Reset();
        _now += 799;
        popup.SetInfo( target, attacker, defender, offset );
        EXPECT_FALSE( popup.isShown() );
        _now += 1;
        popup.SetInfo( nullptr, attacker, defender, offset );
        popup.SetInfo( target, nullptr, defender, offset );
        popup.SetInfo( target, attacker, nullptr, offset );
        EXPECT_FALSE( popup.isShown() );
        popup.SetInfo( target, attacker, defender, offset );
        ASSERT_TRUE( popup.isShown() );

        shown.RedrawInterface();
        const norvane::Rect frame = popup.area();
        const norvane::Rect cell = target->GetPos();
        // Wholly on the display.
        EXPECT_GE( frame.x, 0 );
        EXPECT_GE( frame.y, 0 );
        EXPECT_LE( frame.x + frame.width, test.width );
        EXPECT_LE( frame.y + frame.height, test.height );
        const int32_t limitX = offset.x + 640 + 60;
        if ( offset.x + cell.x + cell.width + frame.width <= limitX ) {
            // Beside the cell, at its top, unless that leaves the display.
            EXPECT_EQ( frame.x, std::min( offset.x + cell.x + cell.width, test.width - frame.width ) );
            EXPECT_EQ( frame.y, offset.y + cell.y );
        }
        else {
            // Left of the limit, a cell's height higher, again inside the display.
            EXPECT_EQ( frame.y, std::max( 0, offset.y + cell.y - cell.height ) );
            EXPECT_EQ( frame.x, std::min( limitX - frame.width - 5, test.width - frame.width ) );
        }
        {
            const kit::DecodedPicture picture( display );
            EXPECT_TRUE( picture.at( frame.x + 1, frame.y + 1 ).is( ICN::CELLWIN, 1 ) );
            EXPECT_TRUE( picture.at( frame.x + frame.width - 2, frame.y + frame.height - 2 ).is( ICN::CELLWIN, 1 ) );
        }
        // Drawn again, it stays.
        shown.RedrawInterface();
        EXPECT_EQ( popup.area(), frame );

        // To another enemy without a reset: still shown where it was until the next step of 800 ms.
        const Battle::Cell * other = Battle::Board::GetCell( 60 );
        _now += 400;
        popup.SetInfo( other, attacker, &battle->defender( 1 ), offset );
        EXPECT_TRUE( popup.isShown() );
        shown.RedrawInterface();
        EXPECT_EQ( popup.area(), frame );
        _now += 400;
        popup.SetInfo( other, attacker, &battle->defender( 1 ), offset );
        shown.RedrawInterface();
        EXPECT_EQ( popup.area().x, offset.x + other->GetPos().x + other->GetPos().width );
        EXPECT_EQ( popup.area().y, offset.y + other->GetPos().y );

        // Hidden, it puts back what it covered.
        popup.Reset();
        EXPECT_FALSE( popup.isShown() );
        EXPECT_TRUE( kit::imageLayer( display ) == kit::imageLayer( before ) );
    }
}

TEST_F( BattleStatusTest, ThePopUpNeverShowsWithTheDamageSettingOff )
{
    Settings::Get().ExtResetModes( Settings::GAME_BATTLE_SHOW_DAMAGE );
    auto battle = kit::BattleBuilder().attacker( Monster::CAVALRY, 1 ).defender( Monster::PEASANT, 5 ).shown().build();
    Battle::PopupDamageInfo & popup = screen().popupDamageInfo();
    popup.Reset();
    _now += 5000;
    popup.SetInfo( Battle::Board::GetCell( 49 ), &battle->attacker( 0 ), &battle->defender( 0 ), {} );
    EXPECT_FALSE( popup.isShown() );
}

TEST_F( BattleStatusTest, GalleryOfLogStripAndPopUp )
{
    const std::string folder = statusGalleryFolder();
    std::filesystem::create_directories( folder );
    std::vector<uint8_t> pixels;
    const auto keep = [&]( const norvane::Image & image, const std::string & name ) {
        const std::string path = folder + "/battle_status_" + name + ".png";
        EXPECT_TRUE( norvane::Save( image, path ) ) << path;
        const std::vector<uint8_t> layer = kit::imageLayer( image );
        pixels.insert( pixels.end(), layer.begin(), layer.end() );
    };
    norvane::Display & display = norvane::Display::instance();

    {
        Settings::Get().setBattleShowArmyOrder( true );
        auto battle = kit::BattleBuilder()
                          .attacker( Monster::PEASANT, 10 )
                          .attacker( Monster::ARCHER, 4 )
                          .attacker( Monster::WOLF, 2 )
                          .defender( Monster::GOBLIN, 5 )
                          .shown()
                          .build();
        BattleScreen & shown = screen();
        Battle::Unit & dead = battle->attacker( 2 );
        dead.SetCount( 0 );
        const Battle::Units units = stripOf15( *battle, dead );
        battle->defender( 0 ).SetModes( Battle::MODE_MOVED );
        shown.SetArmiesOrder( &units );
        shown.focus().actingUnit = &battle->attacker( 0 );
        for ( int line = 1; line <= 7; ++line ) {
            shown.SetStatus( "The log keeps line " + std::to_string( line ), true );
        }
        shown.SetStatus( "View Peasants info", false );
        shown.statusLog().SetOpenLog( true );
        shown.Redraw();
        keep( display, "strip_and_log" );
        shown.focus().actingUnit = nullptr;
        Settings::Get().setBattleShowArmyOrder( false );
    }

    for ( const int32_t cell : { 10, 54 } ) {
        auto battle = kit::BattleBuilder().attacker( Monster::CAVALRY, 3 ).defender( Monster::PEASANT, 5 ).shown().build();
        BattleScreen & shown = screen();
        shown.popupDamageInfo().Reset();
        _now += 800;
        shown.popupDamageInfo().SetInfo( Battle::Board::GetCell( cell ), &battle->attacker( 0 ), &battle->defender( 0 ), {} );
        shown.Redraw();
        keep( display, "popup_" + std::to_string( cell ) );
    }

    // A change to any of these pictures must be looked at, then the checksum updated.
    constexpr uint32_t galleryChecksum = 647074759U;
    EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), galleryChecksum ) << "see " << folder << "/battle_status_*.png";
}
