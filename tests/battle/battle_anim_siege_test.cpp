// The siege on the battle screen: the catapult's swing, flight and impact, the drawbridge's
// three frames each way with its sound, the towers' shots and their log lines, and where
// the rules call these animations. Every presented frame is caught by the display's
// presentation hook and read back with the kit's decoder; the animation delays run on a
// clock that moves only when it is read, and the engine's clock stands still.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "agg_image.h"
#include "battle_arena.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_catapult.h"
#include "battle_cell.h"
#include "battle_command.h"
#include "battle_scene.h"
#include "battle_tower.h"
#include "battle_troop.h"
#include "bin_info.h"
#include "castle.h"
#include "color.h"
#include "color_cycling.h"
#include "cursor.h"
#include "game_delays.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_battle.h"
#include "kit_battle_digest.h"
#include "kit_battle_scene_setup.h"
#include "kit_clock.h"
#include "kit_dataset.h"
#include "kit_frm.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_monster_records.h"
#include "kit_screen.h"
#include "kit_widget_sheets.h"
#include "m82.h"
#include "monster.h"
#include "race.h"
#include "skill.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"

namespace {
    // A presented frame, and the catapult frame the screen meant to show in it.
    struct SiegeFrame
    {
        norvane::Image picture;
        int catapultState{ 0 };
    };

    // Sounds asked for and frames presented, in the order they came.
    std::vector<std::string> siegeEvents;
    std::vector<SiegeFrame> siegeFrames;
    Battle::BattleScreen * siegeShownScreen = nullptr;
    // Off for long walks, which only count their frames.
    bool siegeKeepPictures = true;

    void siegeRecordPresentation()
    {
        const norvane::Display & display = norvane::Display::instance();
        SiegeFrame frame;
        if ( siegeKeepPictures ) {
            frame.picture.resize( display.width(), display.height() );
            norvane::Copy( display, frame.picture );
        }
        if ( siegeShownScreen != nullptr ) {
            frame.catapultState = siegeShownScreen->focus().catapultFrame;
        }
        siegeFrames.push_back( std::move( frame ) );
        siegeEvents.emplace_back( "frame" );
    }

    // The decoder read over a part of a frame only, since the whole of every frame would take long; frame
    // rectangles come back in the frame's coordinates.
    class SiegeFramePart
    {
    public:
        SiegeFramePart( const norvane::Image & picture, const norvane::Rect & area )
            : _origin( std::max( area.x, 0 ), std::max( area.y, 0 ) )
            , _decoded( crop( picture, area, _origin ) )
        {}

        std::vector<uint32_t> framesOf( const int sheet ) const { return _decoded.framesOf( sheet ); }

        norvane::Rect bounds( const int sheet, const uint32_t frame ) const
        {
            norvane::Rect found = _decoded.bounds( sheet, frame );
            if ( found.width > 0 ) {
                found.x += _origin.x;
                found.y += _origin.y;
            }
            return found;
        }

    private:
        static norvane::Image crop( const norvane::Image & picture, const norvane::Rect & area, const norvane::Point & origin )
        {
            const int32_t width = std::min( area.x + area.width, picture.width() ) - origin.x;
            const int32_t height = std::min( area.y + area.height, picture.height() ) - origin.y;
            norvane::Image part( width, height );
            norvane::Copy( picture, origin.x, origin.y, part, 0, 0, width, height );
            return part;
        }

        norvane::Point _origin;
        kit::DecodedPicture _decoded;
    };

    // Where the scene draws the catapult and, in the kit's castle sheets, the bridge's frames 21 to 23.
    const norvane::Rect siegeCatapultArea{ 10, 380, 60, 60 };
    const norvane::Rect siegeBridgeArea{ 390, 150, 170, 60 };

    std::vector<uint32_t> siegeBridgeFrames( const norvane::Image & picture )
    {
        std::vector<uint32_t> shown;
        for ( const uint32_t frame : SiegeFramePart( picture, siegeBridgeArea ).framesOf( ICN::CASTLEK ) ) {
            if ( frame >= 21 && frame <= 23 ) {
                shown.push_back( frame );
            }
        }
        return shown;
    }

    norvane::Rect siegeAround( const norvane::Point & point, const int32_t margin )
    {
        return { point.x - margin, point.y - margin, 2 * margin, 2 * margin };
    }

    std::string siegeSound( const int m82 )
    {
        return "sound " + std::to_string( m82 );
    }

    class SiegeAnimationTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE( _session.isReady() );
            norvane::Display::instance().resize( 640, 480 );
            Settings & settings = Settings::Get();
            settings.SetBattleGrid( false );
            settings.SetBattleMouseShaded( false );
            settings.SetBattleMovementShaded( false );
            settings.setBattleShowArmyOrder( false );
            settings.ExtResetModes( Settings::BATTLE_SOFT_WAITING );
            Battle::Interface::SetMaker( []( Battle::Arena & arena, const int32_t tileIndex ) {
                return std::make_unique<Battle::BattleScreen>( arena, tileIndex );
            } );

            // Every read of the delay clock moves it on, so each slot passes after a fixed number of passes.
            Game::setDelayClock( [this]() { return _now += 10; } );
            Game::AnimateDelaysInitialize();

            // No idle presentation of the colour cycling: every frame counted is one an animation drew.
            norvane::pauseColorCycling();
            norvane::Display::instance().subscribe( nullptr, siegeRecordPresentation );
            AGG::SetAudioRequestListener( []( const AGG::AudioRequest & request ) {
                if ( !request.music ) {
                    siegeEvents.push_back( siegeSound( request.id ) );
                }
            } );
            forget();
        }

        void TearDown() override
        {
            AGG::SetAudioRequestListener( nullptr );
            norvane::Display::instance().subscribe( nullptr, nullptr );
            siegeShownScreen = nullptr;
            siegeKeepPictures = true;
            forget();
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
            Battle::Interface::SetMaker( {} );
        }

        static void forget()
        {
            siegeEvents.clear();
            siegeFrames.clear();
        }

        // A siege of a knight's town with both turrets, the attacker's commander bringing the catapult; the units
        // stand clear of the catapult, the bridge and the clouds.
        static std::unique_ptr<kit::TestBattle> buildSiege( Castle & town )
        {
            kit::CommanderSpec commander;
            auto battle = kit::BattleBuilder()
                              .attacker( Monster::PEASANT, 5, 22 )
                              .attackerCommander( commander )
                              .defender( Monster::GOBLIN, 5, 51 )
                              .castle( town )
                              .shown()
                              .build();
            siegeShownScreen = dynamic_cast<Battle::BattleScreen *>( Battle::Arena::GetInterface() );
            EXPECT_NE( siegeShownScreen, nullptr );
            forget();
            return battle;
        }

        static Battle::BattleScreen & screen() { return *siegeShownScreen; }

        static std::vector<std::string> sounds()
        {
            std::vector<std::string> found;
            std::copy_if( siegeEvents.begin(), siegeEvents.end(), std::back_inserter( found ),
                          []( const std::string & event ) { return event != "frame"; } );
            return found;
        }

        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::battleFieldEntries() };
        const kit::ManualClock _clock;
        uint64_t _now{ 0 };
    };

    std::string siegeGalleryFolder()
    {
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return folder;
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }

    // A screen of the rules' call points only: what each call saw of the battle when it came.
    class SiegeCallRecorder : public Battle::Interface
    {
    public:
        explicit SiegeCallRecorder( Battle::Arena & arena, std::vector<std::string> & log )
            : _arena( arena )
            , _log( log )
        {}

        void RedrawActionTowerPart1( const Battle::Tower & tower, const Battle::Unit & defender ) override
        {
            _log.push_back( "tower " + std::to_string( tower.GetType() ) + " aims at " + std::to_string( defender.GetUID() ) + " of "
                            + std::to_string( defender.GetCount() ) );
        }

        void RedrawActionTowerPart2( const Battle::Tower & tower, const Battle::TargetInfo & target ) override
        {
            _log.push_back( "tower " + std::to_string( tower.GetType() ) + " killed " + std::to_string( target.killed ) + " leaving "
                            + std::to_string( target.unit != nullptr ? target.unit->GetCount() : 0 ) );
        }

        void RedrawActionCatapult( const int target, const bool hit ) override
        {
            _log.push_back( "catapult " + std::to_string( target ) + ( hit ? " hit" : " miss" ) + " at "
                            + std::to_string( _arena.GetCastleTargetValue( target ) ) );
        }

        void RedrawBridgeAnimation( const bool down ) override
        {
            _log.push_back( down ? "bridge down" : "bridge up" );
        }

    private:
        Battle::Arena & _arena;
        std::vector<std::string> & _log;
    };
} // namespace

TEST_F( SiegeAnimationTest, ACatapultShotSwingsFliesAndEndsInTheCloudOfItsOutcome )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_LEFTTURRET | BUILD_RIGHTTURRET );
    const auto battle = buildSiege( town );
    const norvane::Sprite & boulder = norvane::AGG::GetICN( ICN::BOULDER, 0 );

    for ( const bool hit : { false, true } ) {
        SCOPED_TRACE( hit ? "hit" : "miss" );
        forget();
        screen().RedrawActionCatapult( Battle::CAT_WALL1, hit );

        const norvane::Point end = Battle::Catapult::GetTargetPosition( Battle::CAT_WALL1, hit );
        const std::vector<norvane::Point> path = norvane::GetArcPoints( { 90, 220 }, end, { 300, 20 }, boulder.width() );
        const int cloudSheet = hit ? ICN::LICHCLOD : ICN::SMALCLOD;
        const uint32_t cloudFrames = norvane::AGG::GetICNCount( cloudSheet );
        ASSERT_GT( cloudFrames, 1U );
        ASSERT_EQ( siegeFrames.size(), 6 + path.size() + cloudFrames );

        // The swing's sound first, the impact's sound between the last flight frame and the first cloud.
        const std::vector<std::string> expectedSounds{ siegeSound( M82::CATSND00 ), siegeSound( M82::CATSND02 ) };
        EXPECT_EQ( sounds(), expectedSounds );
        EXPECT_EQ( siegeEvents.front(), siegeSound( M82::CATSND00 ) );
        EXPECT_EQ( siegeEvents[1 + 6 + path.size()], siegeSound( M82::CATSND02 ) );

        // The catapult: its swing frames 0 to 5 one by one, then counting on through the flight and the impact to 9.
        std::vector<int> shownStates;
        for ( size_t index = 0; index < siegeFrames.size(); ++index ) {
            const SiegeFrame & frame = siegeFrames[index];
            shownStates.push_back( frame.catapultState );
            EXPECT_EQ( SiegeFramePart( frame.picture, siegeCatapultArea ).framesOf( ICN::CATAPULT ),
                       std::vector<uint32_t>{ static_cast<uint32_t>( frame.catapultState ) } )
                << "frame " << index;
        }
        const std::vector<int> swing( shownStates.begin(), shownStates.begin() + 6 );
        EXPECT_EQ( swing, ( std::vector<int>{ 0, 1, 2, 3, 4, 5 } ) );
        EXPECT_TRUE( std::is_sorted( shownStates.begin(), shownStates.end() ) );
        EXPECT_EQ( shownStates.back(), 9 );
        EXPECT_EQ( screen().focus().catapultFrame, 0 );

        // The boulder: not yet during the swing, then at every point of the arc with its top-left corner there.
        for ( size_t index = 0; index < 6; ++index ) {
            EXPECT_TRUE( SiegeFramePart( siegeFrames[index].picture, siegeAround( path.front(), 24 ) ).framesOf( ICN::BOULDER ).empty() )
                << "frame " << index;
        }
        for ( size_t point = 0; point < path.size(); ++point ) {
            const SiegeFramePart part( siegeFrames[6 + point].picture, siegeAround( path[point], 24 ) );
            EXPECT_EQ( part.bounds( ICN::BOULDER, 0 ), norvane::Rect( path[point].x, path[point].y, boulder.width(), boulder.height() ) )
                << "point " << point;
        }

        // The cloud of the outcome, frame by frame at the landing point shifted by its offsets; never the other one, and
        // the boulder gone.
        for ( uint32_t cloud = 0; cloud < cloudFrames; ++cloud ) {
            const SiegeFramePart part( siegeFrames[6 + path.size() + cloud].picture, siegeAround( end, 48 ) );
            EXPECT_EQ( part.framesOf( cloudSheet ), std::vector<uint32_t>{ cloud } ) << "cloud " << cloud;
            EXPECT_TRUE( part.framesOf( hit ? ICN::SMALCLOD : ICN::LICHCLOD ).empty() );
            EXPECT_TRUE( part.framesOf( ICN::BOULDER ).empty() );
            const norvane::Sprite & sprite = norvane::AGG::GetICN( cloudSheet, cloud );
            EXPECT_EQ( part.bounds( cloudSheet, cloud ), norvane::Rect( end.x + sprite.x(), end.y + sprite.y(), sprite.width(), sprite.height() ) );
        }
    }

    // Between shots the catapult stands on its first frame.
    forget();
    screen().Redraw();
    ASSERT_EQ( siegeFrames.size(), 1U );
    EXPECT_EQ( SiegeFramePart( siegeFrames[0].picture, siegeCatapultArea ).framesOf( ICN::CATAPULT ), std::vector<uint32_t>{ 0 } );
}

TEST_F( SiegeAnimationTest, TheBridgeLowersWithItsSoundFirstAndRisesWithItsSoundLast )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE );
    const auto battle = buildSiege( town );
    Battle::Bridge & bridge = *Battle::Arena::GetBridge();
    const Battle::Unit & goblins = battle->defender( 0 );
    ASSERT_EQ( goblins.GetHeadIndex(), 51 );
    ASSERT_FALSE( bridge.isDown() );

    const auto bridgeFramesShown = []() {
        std::vector<uint32_t> shown;
        for ( const SiegeFrame & frame : siegeFrames ) {
            const std::vector<uint32_t> bridgeFrames = siegeBridgeFrames( frame.picture );
            EXPECT_EQ( bridgeFrames.size(), 1U );
            shown.insert( shown.end(), bridgeFrames.begin(), bridgeFrames.end() );
        }
        return shown;
    };

    // The castle's own walker steps into the gate: the bridge comes down through the screen, then is down.
    bridge.Action( goblins, 50 );
    EXPECT_EQ( siegeEvents, ( std::vector<std::string>{ siegeSound( M82::DRAWBRG ), "frame", "frame", "frame" } ) );
    EXPECT_EQ( bridgeFramesShown(), ( std::vector<uint32_t>{ 23, 22, 21 } ) );
    EXPECT_TRUE( bridge.isDown() );
    EXPECT_FALSE( screen().focus().bridgeAnimating );

    // Down and still: the scene draws the lowered bridge by itself.
    forget();
    screen().Redraw();
    EXPECT_EQ( bridgeFramesShown(), std::vector<uint32_t>{ 21 } );

    // Nobody needs it: it goes up again, and the sound comes as it closes.
    forget();
    bridge.Action( goblins, 40 );
    EXPECT_EQ( siegeEvents, ( std::vector<std::string>{ "frame", "frame", "frame", siegeSound( M82::DRAWBRG ) } ) );
    EXPECT_EQ( bridgeFramesShown(), ( std::vector<uint32_t>{ 21, 22, 23 } ) );
    EXPECT_FALSE( bridge.isDown() );
    EXPECT_FALSE( screen().focus().bridgeAnimating );

    // Up: no bridge frame at all.
    forget();
    screen().Redraw();
    ASSERT_EQ( siegeFrames.size(), 1U );
    EXPECT_TRUE( siegeBridgeFrames( siegeFrames[0].picture ).empty() );
}

TEST_F( SiegeAnimationTest, ATowerShootsTheOrcsMissileAndLogsItsDamageUnlessItHitAnImage )
{
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_LEFTTURRET | BUILD_RIGHTTURRET );
    const auto battle = buildSiege( town );
    Battle::BattleScreen & shown = screen();
    Battle::Unit & peasants = battle->attacker( 0 );
    const Battle::Tower & ballista = *Battle::Arena::GetTower( Battle::TOWER_MAIN );
    const Battle::Tower & left = *Battle::Arena::GetTower( Battle::TOWER_LEFT );

    // The shot: the pointer, no outlined unit, the keep's sound, then the flight.
    shown.focus().actingUnit = &peasants;
    Cursor::Get().SetThemes( Battle::BATTLE_CURSOR_SHOOT );
    shown.RedrawActionTowerPart1( ballista, peasants );
    EXPECT_EQ( Cursor::Get().Themes(), Battle::BATTLE_CURSOR_POINTER );
    EXPECT_EQ( shown.focus().actingUnit, nullptr );
    EXPECT_EQ( siegeEvents.front(), siegeSound( M82::KEEPSHOT ) );
    EXPECT_GE( siegeEvents.size(), 2U );

    struct Case
    {
        const Battle::Tower * tower;
        uint64_t damage;
        uint32_t killed;
        bool image;
        const char * logged;
    };
    const Case cases[] = {
        { &ballista, 7, 0, false, "Ballista does 7 damage." },
        { &left, 3, 1, false, "Left Turret does 3 damage. 1 Peasant perishes." },
        { &left, 30, 12, false, "Left Turret does 30 damage. 12 Peasants perish." },
        // An image's losses are not the army's: no damage line. The hit image fades out as every
        // struck image does, and that removal is what the log tells.
        { &ballista, 30, 4, true, "The mirror image is destroyed!" },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( std::to_string( test.damage ) + " damage, " + std::to_string( test.killed ) + " killed" );
        if ( test.image ) {
            peasants.SetModes( Battle::MODE_IS_MIRROR_IMAGE );
        }
        shown.status().SetMessage( "View Peasants info", false );
        shown.focus().walkingUnit = &peasants;
        const std::vector<std::string> logBefore = shown.statusLog().messages();

        Battle::TargetInfo target( &peasants );
        target.damage = test.damage;
        target.killed = test.killed;
        shown.RedrawActionTowerPart2( *test.tower, target );

        std::vector<std::string> logAfter = logBefore;
        logAfter.emplace_back( test.logged );
        EXPECT_EQ( shown.status().upperLine().text(), test.logged );
        if ( test.image ) {
            // The tower's own message never reached the bottom line; the image is left faded for the rules.
            EXPECT_EQ( shown.status().lowerLine().text(), "View Peasants info" );
            EXPECT_EQ( peasants.GetCustomAlpha(), 25U );
        }
        else {
            EXPECT_TRUE( shown.status().lowerLine().text().empty() );
            EXPECT_EQ( peasants.GetCustomAlpha(), 255U );
        }
        EXPECT_EQ( shown.statusLog().messages(), logAfter );
        EXPECT_EQ( shown.focus().walkingUnit, nullptr );
        peasants.ResetModes( Battle::MODE_IS_MIRROR_IMAGE );
        peasants.SetCustomAlpha( 255 );
    }

    // A record without a unit tells nothing and touches nothing.
    const std::vector<std::string> logBefore = shown.statusLog().messages();
    shown.focus().walkingUnit = &peasants;
    Battle::TargetInfo nobody;
    nobody.damage = 5;
    nobody.killed = 2;
    shown.RedrawActionTowerPart2( ballista, nobody );
    EXPECT_EQ( shown.statusLog().messages(), logBefore );
    EXPECT_EQ( shown.focus().walkingUnit, nullptr );
}

TEST_F( SiegeAnimationTest, TheRulesShowEachShotBeforeItsDamageAndTheBridgeBeforeItBreaks )
{
    std::vector<std::string> calls;
    Battle::Interface::SetMaker( [&calls]( Battle::Arena & arena, const int32_t /* tileIndex */ ) {
        return std::make_unique<SiegeCallRecorder>( arena, calls );
    } );
    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_LEFTTURRET );
    kit::CommanderSpec commander;
    auto battle = kit::BattleBuilder()
                      .attacker( Monster::PEASANT, 50, 22 )
                      .attackerCommander( commander )
                      .defender( Monster::GOBLIN, 5, 51 )
                      .castle( town )
                      .shown()
                      .build();
    Battle::Arena & arena = battle->arena();
    const Battle::Unit & peasants = battle->attacker( 0 );

    // A tower: aimed while the unit is whole, told of the losses after them.
    Battle::Command shot( Battle::CommandType::TOWER, Battle::TOWER_LEFT, static_cast<int32_t>( peasants.GetUID() ), -1, -1 );
    arena.ApplyAction( shot );
    ASSERT_EQ( calls.size(), 2U );
    EXPECT_EQ( calls[0], "tower 1 aims at " + std::to_string( peasants.GetUID() ) + " of 50" );
    const uint32_t killed = 50 - peasants.GetCount();
    EXPECT_GT( killed, 0U );
    EXPECT_EQ( calls[1], "tower 1 killed " + std::to_string( killed ) + " leaving " + std::to_string( peasants.GetCount() ) );

    // A round of shots: each shown while its target still stands as it was; a shot at nothing is not shown, and a
    // hit on the raised bridge shows the bridge coming down before it breaks.
    calls.clear();
    Battle::Command volley( Battle::CommandType::CATAPULT );
    volley << 4 << Battle::CAT_WALL1 << 1 << 1 << 0 << 2 << 1 << Battle::CAT_WALL2 << 1 << 0 << Battle::CAT_BRIDGE << 1 << 1;
    volley.ReverseParameters();
    const int firstWall = arena.GetCastleTargetValue( Battle::CAT_WALL1 );
    const int secondWall = arena.GetCastleTargetValue( Battle::CAT_WALL2 );
    arena.ApplyAction( volley );
    EXPECT_EQ( calls, ( std::vector<std::string>{ "catapult 1 hit at " + std::to_string( firstWall ),
                                                  "catapult 2 miss at " + std::to_string( secondWall ), "catapult 7 hit at 1",
                                                  "bridge down" } ) );
    EXPECT_EQ( arena.GetCastleTargetValue( Battle::CAT_WALL1 ), firstWall - 1 );
    EXPECT_EQ( arena.GetCastleTargetValue( Battle::CAT_WALL2 ), secondWall );
    EXPECT_TRUE( Battle::Arena::GetBridge()->isDestroy() );
}

TEST_F( SiegeAnimationTest, GalleryOfCatapultShotsAndTheBridgeMidWay )
{
    const std::string folder = siegeGalleryFolder();
    std::filesystem::create_directories( folder );
    std::vector<uint8_t> pixels;
    const auto keep = [&]( const norvane::Image & surface, const std::string & name ) {
        const std::string path = folder + "/siege_" + name + ".png";
        EXPECT_TRUE( norvane::Save( surface, path ) ) << path;
        const std::vector<uint8_t> layer = kit::imageLayer( surface );
        pixels.insert( pixels.end(), layer.begin(), layer.end() );
    };

    Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_MOAT | BUILD_LEFTTURRET | BUILD_RIGHTTURRET );
    const auto battle = buildSiege( town );

    // The frame of each shot where its cloud is half way through.
    const norvane::Sprite & boulder = norvane::AGG::GetICN( ICN::BOULDER, 0 );
    for ( const bool hit : { true, false } ) {
        const norvane::Point end = Battle::Catapult::GetTargetPosition( Battle::CAT_WALL2, hit );
        const size_t flight = norvane::GetArcPoints( { 90, 220 }, end, { 300, 20 }, boulder.width() ).size();
        const size_t middle = 6 + flight + norvane::AGG::GetICNCount( hit ? ICN::LICHCLOD : ICN::SMALCLOD ) / 2;
        forget();
        screen().RedrawActionCatapult( Battle::CAT_WALL2, hit );
        ASSERT_GT( siegeFrames.size(), middle );
        keep( siegeFrames[middle].picture, hit ? "catapult_hit" : "catapult_miss" );
    }

    screen().focus().bridgeAnimating = true;
    screen().focus().bridgeFrame = 22;
    screen().Redraw();
    screen().focus().bridgeAnimating = false;
    keep( norvane::Display::instance(), "bridge_midway" );

    // A change to any of these pictures must be looked at, then the checksum updated.
    constexpr uint32_t galleryChecksum = 1349206218U;
    EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), galleryChecksum ) << "see " << folder << "/siege_*.png";
}

TEST_F( SiegeAnimationTest, ASiegeFoughtOnTheScreenEndsAsTheSameBatchesFoughtWithoutIt )
{
    struct Walk
    {
        std::vector<std::vector<int32_t>> commands;
        std::vector<uint32_t> digests;
        std::vector<std::string> events;
    };
    // Two rounds of the siege machines: the catapult's two sure shots breach the last wall and fell the turret,
    // then break the raised bridge and the keep; each standing tower shoots after the catapult.
    const auto fight = []( const bool shown ) {
        Castle town( Race::KNIGHT, Color::RED, "Keep", { 5, 5 }, BUILD_CASTLE | BUILD_LEFTTURRET );
        kit::CommanderSpec commander;
        commander.skills.push_back( { Skill::Secondary::BALLISTICS, Skill::Level::EXPERT } );
        kit::BattleBuilder builder;
        builder.attacker( Monster::PEASANT, 40, 22 ).attacker( Monster::GOBLIN, 20, 66 ).attackerCommander( commander );
        builder.defender( Monster::ARCHER, 5, 51 ).castle( town ).seed( 91 );
        if ( shown ) {
            builder.shown();
        }
        auto battle = builder.build();
        siegeShownScreen = dynamic_cast<Battle::BattleScreen *>( Battle::Arena::GetInterface() );
        EXPECT_EQ( siegeShownScreen != nullptr, shown );
        for ( const int32_t wall : { 8, 29, 96 } ) {
            battle->board().cellAt( wall )->SetObject( 0 );
        }
        battle->board().cellAt( 73 )->SetObject( 1 );
        forget();

        Walk walk;
        Battle::Arena & arena = battle->arena();
        for ( int round = 0; round < 2; ++round ) {
            const std::optional<Battle::Command> volley = arena.CatapultAction();
            EXPECT_TRUE( volley.has_value() );
            if ( volley.has_value() ) {
                walk.commands.push_back( volley->GetParameters() );
            }
            for ( const int type : { Battle::TOWER_LEFT, Battle::TOWER_MAIN } ) {
                const Battle::Tower * tower = Battle::Arena::GetTower( type );
                if ( tower != nullptr && tower->isValid() ) {
                    const std::optional<Battle::Command> shot = arena.TowerAction( *tower );
                    if ( shot.has_value() ) {
                        walk.commands.push_back( shot->GetParameters() );
                    }
                }
            }
            walk.digests.push_back( kit::battleDigest( arena ) );
        }
        EXPECT_TRUE( Battle::Arena::GetBridge()->isDestroy() );
        EXPECT_FALSE( Battle::Arena::isAnyTowerPresent() );
        walk.events = siegeEvents;
        siegeShownScreen = nullptr;
        return walk;
    };

    siegeKeepPictures = false;
    const Walk onScreen = fight( true );
    const Walk unseen = fight( false );

    EXPECT_EQ( onScreen.commands, unseen.commands );
    EXPECT_EQ( onScreen.digests, unseen.digests );
    EXPECT_TRUE( unseen.events.empty() );

    // Everything animated: four catapult shots, the keep's one shot (the turret falls first) and the bridge.
    const auto heard = [&onScreen]( const int m82 ) {
        return std::count( onScreen.events.begin(), onScreen.events.end(), siegeSound( m82 ) );
    };
    EXPECT_EQ( heard( M82::CATSND00 ), 4 );
    EXPECT_EQ( heard( M82::CATSND02 ), 4 );
    EXPECT_EQ( heard( M82::DRAWBRG ), 1 );
    EXPECT_EQ( heard( M82::KEEPSHOT ), 1 );
    EXPECT_GT( std::count( onScreen.events.begin(), onScreen.events.end(), "frame" ), 4 * 6 + 3 );
}
