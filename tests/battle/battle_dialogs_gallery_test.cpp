// The battle's settings, hero options and surrender windows in the good and in the evil
// interface, each written as a PNG under "gallery/" in the test's working folder (or in
// the folder NORVANE_GALLERY_DIR names) for people to look at, and checked against the
// checksum of its pixels. A change to any of these windows' drawing shows up here and
// must be looked at.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai.h"
#include "battle_arena.h"
#include "battle_command.h"
#include "battle_dialogs.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "image.h"
#include "image_file.h"
#include "kingdom.h"
#include "kit_battle.h"
#include "kit_battle_dialog_sheets.h"
#include "kit_commanded_battle.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_files.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "monster.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

namespace {
    // The pixel checksums of the pictures, by file name.
    const std::map<std::string, uint32_t> & galleryChecksums()
    {
        // This map is also the list of pictures the test must produce: six windows in two
        // interfaces. The final loop walks it, so a picture kept under a name that is not entered
        // here is neither saved nor compared.
        static const std::map<std::string, uint32_t> checksums{
            { "battle_settings_good.png", 2659089828U },        { "battle_settings_evil.png", 2928742715U },
            { "battle_hero_options_good.png", 1239297553U },    { "battle_hero_options_evil.png", 3110348574U },
            { "battle_captain_options_good.png", 1949018082U }, { "battle_captain_options_evil.png", 3542592121U },
            { "battle_hero_view_good.png", 544374236U },        { "battle_hero_view_evil.png", 3502798035U },
            { "battle_surrender_paid_good.png", 1998657788U },  { "battle_surrender_paid_evil.png", 2308894742U },
            { "battle_surrender_short_good.png", 156778741U },  { "battle_surrender_short_evil.png", 2150810673U },
        };
        return checksums;
    }

    // The display is filled with this before each window, so the pixels around the window are
    // fixed. They are part of the checksum: another value here changes the checksums.
    constexpr uint8_t galleryBackground = 40;

    // Taken when the program starts, before a test moves the working folder.
    const std::string dialogsGalleryFolder = [] {
        // An unset variable and an empty one both fall through to the default. A value that is set
        // is kept as given, so a relative path is resolved only when the pictures are written.
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return std::string( folder );
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }();

    // The hero options window needs a status line to write to. This one only remembers the latest
    // text, and the pictures do not depend on it.
    class GalleryStatusLine : public Battle::StatusLine
    {
    public:
        const std::string & GetMessage() const override { return _message; }
        void ShowHoverText( const std::string & text ) override { _message = text; }

    private:
        std::string _message;
    };

    // Prepares a display with fixed options for the pictures and puts back the program's settings
    // afterwards. The pictures are gathered by file name while the windows run and compared only
    // at the end of the test.
    class BattleDialogsGallery : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A failed assertion here returns from SetUp, and the test body is then not run.
            ASSERT_TRUE( _session.isReady() );
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            // Paired with ResumeCycling in TearDown.
            LocalEvent::Get().PauseCycling();
            Settings & settings = Settings::Get();
            _evil = settings.ExtGameEvilInterface();
            kit::makeDirs( _roots.last() );
            // The settings window shows these options: the pictures are of the program's defaults, whatever an
            // earlier test left.
            _options = { settings.BattleShowGrid(),      settings.BattleShowMoveShadow(), settings.BattleShowMouseShadow(),
                         settings.BattleAutoSpellcast(), settings.BattleShowArmyOrder(),  settings.BattleSpeed() };
            // The values follow the field order of ShownOptions: grid, both shadows and automatic
            // spell casting on, army order off, speed 4. This must come after the current options
            // are saved above, or TearDown would put back these instead.
            setOptions( { true, true, true, true, false, 4 } );
        }

        void TearDown() override
        {
            setOptions( _options );
            Settings::Get().SetEvilInterface( _evil );
            LocalEvent::Get().ResumeCycling();
        }

        // Runs the window on a plain display and keeps the picture it showed.
        template <typename Window>
        void keep( const std::string & name, const std::vector<std::vector<SDL_Event>> & script, const Window & window )
        {
            // The fill comes before the window opens, so nothing of the previous window shows in
            // the next picture. The events object must exist before the window runs, since the
            // window's loop is fed from it and its frames are recorded there.
            norvane::Display::instance().fill( galleryBackground );
            kit::DialogEvents events( script );
            window();
            // The assertion leaves only this function, not the test. A picture missing for this
            // reason is reported again by the lookup in the final loop.
            ASSERT_FALSE( events.frames().empty() ) << name;
            _pictures[name] = events.frames().front();
        }

        // The fields are filled by position in SetUp, so a change of their order must be made
        // there as well.
        struct ShownOptions
        {
            bool grid;
            bool moveShadow;
            bool mouseShadow;
            bool autoSpellcast;
            bool armyOrder;
            int speed;
        };

        static void setOptions( const ShownOptions & options )
        {
            Settings & settings = Settings::Get();
            settings.SetBattleGrid( options.grid );
            settings.SetBattleMovementShaded( options.moveShadow );
            settings.SetBattleMouseShaded( options.mouseShadow );
            settings.setBattleAutoSpellcast( options.autoSpellcast );
            settings.setBattleShowArmyOrder( options.armyOrder );
            settings.SetBattleSpeed( options.speed );
        }

        kit::IsolatedRoots _roots;
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::datasetBattleDialogEntries() };
        bool _evil{ false };
        ShownOptions _options{};
        std::map<std::string, norvane::Image> _pictures;
    };
} // namespace

TEST_F( BattleDialogsGallery, EveryWindowInBothInterfaces )
{
    // Each inner list is what one poll delivers. Escape needs a single poll; the right button is
    // pressed in one and released in the next, which keeps the held view open long enough to be
    // drawn.
    const std::vector<std::vector<SDL_Event>> escape{ kit::keyStroke( SDLK_ESCAPE ) };
    const std::vector<std::vector<SDL_Event>> rightHeld{ { kit::mouseMotion( 5, 5 ), kit::mouseDown( SDL_BUTTON_RIGHT, 5, 5 ) },
                                                         { kit::mouseUp( SDL_BUTTON_RIGHT, 5, 5 ) } };
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        const std::string theme = evil ? "_evil.png" : "_good.png";

        keep( "battle_settings" + theme, escape, [] { Battle::DialogBattleSettings(); } );

        // A hero of Blue against a captain of Red, whose wolves act first.
        kit::CommandedBattle fight( kit::CommandedBattle::Defence::CAPTAIN_WITH_WOLVES );
        Heroes knight( 5, Race::KNIGHT );
        knight.SetColor( Color::BLUE );
        // A hero's starting army is drawn at random, and its morale follows the army.
        knight.GetArmy().Clean();
        knight.GetArmy().JoinTroop( Monster( Monster::PEASANT ), 10, false );
        // The book and the 7 spell points are fixed because the window's picture depends on the
        // hero's state.
        knight.SpellBookActivate();
        knight.SetSpellPoints( 7 );
        // This town only supplies the captain to be shown. It is built separately from the battle,
        // with the colour of the side whose turn opens the window.
        Castle town( Race::SORCERESS, Color::RED, "Ardel", { 1, 1 }, BUILD_CASTLE | BUILD_CAPTAIN );
        bool blueShown = false;
        bool redShown = false;
        // The first turn of each side shows its windows, then the attacker retreats.
        kit::FunctionOpponent opponent( [&]( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) {
            GalleryStatusLine status;
            // The opponent is asked for every unit's turn, so the flags limit each side to its
            // first one.
            if ( unit.GetCurrentColor() == Color::RED && !redShown ) {
                redShown = true;
                keep( "battle_captain_options" + theme, escape, [&] { arena.DialogBattleHero( town.GetCaptain(), true, status ); } );
            }
            if ( unit.GetCurrentColor() == Color::BLUE && !blueShown ) {
                blueShown = true;
                keep( "battle_hero_options" + theme, escape, [&] { arena.DialogBattleHero( knight, true, status ); } );
                keep( "battle_hero_view" + theme, rightHeld, [&] { arena.DialogBattleHero( knight, false, status ); } );
                // The retreat is put ahead of the END_TURN that each call adds, and it brings the
                // battle loop below to its end.
                actions.emplace_back( Battle::CommandType::RETREAT, -1, -1, -1, -1 );
            }
            actions.emplace_back( Battle::CommandType::END_TURN, static_cast<int32_t>( unit.GetUID() ), -1, -1, -1 );
        } );
        while ( fight.battle->arena().BattleValid() ) {
            fight.battle->arena().Turns();
        }
        // If a side never had its turn, its pictures would be missing; this names the cause.
        EXPECT_TRUE( blueShown && redShown );
        // The battle is released before the world is built anew for the surrender window.
        fight.battle.reset();

        kit::WorldBuilder( 8, 8 ).build();
        Kingdom & kingdom = world.GetKingdom( Color::BLUE );
        kingdom.SetColor( Color::BLUE );
        Heroes enemy( 20, Race::WARLOCK );
        enemy.SetColor( Color::RED );
        enemy.GetArmy().Clean();
        // The price is 1000, so 5000 shows the window with a payment that can be made and 250 the
        // one with a shortfall.
        for ( const uint32_t gold : { 5000U, 250U } ) {
            // Taking away all the kingdom has makes the added gold the exact amount, also in the
            // second pass.
            kingdom.OddFundsResource( kingdom.GetFunds() );
            kingdom.AddFundsResource( Funds( Resource::GOLD, gold ) );
            keep( std::string( gold > 1000 ? "battle_surrender_paid" : "battle_surrender_short" ) + theme, escape,
                  [&] { Battle::DialogBattleSurrender( enemy, 1000, kingdom ); } );
        }
        world.Reset();
    }

    // An already existing folder is no error, so repeated runs write over the same files.
    std::filesystem::create_directories( dialogsGalleryFolder );
    for ( const auto & expected : galleryChecksums() ) {
        const auto picture = _pictures.find( expected.first );
        ASSERT_NE( picture, _pictures.end() ) << expected.first;
        const std::string path = dialogsGalleryFolder + "/" + expected.first;
        // The picture is saved before its checksum is compared, so a picture that differs is there
        // to be looked at.
        ASSERT_TRUE( norvane::Save( picture->second, path ) ) << path;
        const std::vector<uint8_t> pixels = kit::imageLayer( picture->second );
        EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected.second ) << "see " << path;
    }
}
