/*
 * Drives the level-up dialog with scripted SDL input and checks the skill it returns, the texts
 * and pictures it shows and the state it leaves behind. The fixture prepares the dataset, the
 * hotkeys and a hero without secondary skills, and answers requests for the hero screen itself.
 * Tests go through runLevelUp, which replaces _boxes and _frames on each run, while _heroScreens
 * keeps growing until a test clears it. Clicks and picture checks are placed from choiceArea,
 * which depends on the size the display has when it is called.
 */
#include "dialog_levelup.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "interface_basic.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_hotkeys.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"
#include "world.h"

namespace levelup_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // The keys the test's hotkey file binds to the two choice events, which have no default key.
        constexpr int32_t levelUpLeftKey = SDLK_LEFT;
        constexpr int32_t levelUpRightKey = SDLK_RIGHT;

        // Worked out once, during static initialisation, so setting the variable later has no
        // effect. An empty value counts as unset and falls back to "gallery" under the directory
        // the tests were started in.
        const std::string levelUpGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // The flags of one request for the hero screen, in the order the answerer receives them,
        // so that SetUp can fill it with a plain brace list.
        struct HeroScreenCall
        {
            bool readOnly;
            bool fade;
            bool disableDismiss;
            bool disableSwitch;

            bool operator==( const HeroScreenCall & other ) const
            {
                return readOnly == other.readOnly && fade == other.fade && disableDismiss == other.disableDismiss &&
                       disableSwitch == other.disableSwitch;
            }
        };

        // Looks for a part of the text, because a captured box also holds the hint for its button.
        bool levelUpSays( const std::string & box, const std::string & text )
        {
            return box.find( text ) != std::string::npos;
        }

        class LevelUpTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // A failed ASSERT here skips the test body, but TearDown still runs, so TearDown
                // must cope with a half-finished setup.
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                display().resize( 800, 600 );
                Settings::Get().SetEvilInterface( false );
                // Defaults come first and the file is loaded over them, so that bindings left by
                // an earlier test cannot mix with the two added here.
                Game::HotKeysDefaults();
                const std::string keys = _roots.work() + "/levelup.key";
                ASSERT_TRUE( kit::writeHotKeyFile(
                    keys, { kit::hotKeyLine( "default left", levelUpLeftKey ), kit::hotKeyLine( "default right", levelUpRightKey ) } ) );
                Game::HotKeysLoad( keys );
                LocalEvent::Get().PauseCycling();
                // The hero screen's requests are recorded by the adventure screen, which the game has made long before.
                Interface::Basic::Get();
                kit::WorldBuilder( 8, 8 ).build();
                _hero = kit::placeHero( 10, 3 );
                // The same name is passed to the dialog in runLevelUp and written out in the
                // expected texts; the three have to agree.
                _hero->SetName( "Tarlan" );
                // Starts the skill count from zero, which the "7/8" test relies on when it adds
                // exactly seven.
                _hero->GetSecondarySkills().ToVector().clear();
                // Stands in for the hero screen: it records the flags and returns at once, so the
                // dialog's own loop goes on with the next scripted input. The lambda holds this,
                // which is why TearDown has to remove it.
                Heroes::SetOpenDialogAnswerer(
                    [this]( Heroes & hero, const bool readOnly, const bool fade, const bool disableDismiss, const bool disableSwitch ) {
                        EXPECT_EQ( &hero, _hero );
                        _heroScreens.push_back( { readOnly, fade, disableDismiss, disableSwitch } );
                        return 8;
                    } );
            }

            void TearDown() override
            {
                // Removed before the fixture is destroyed, since the lambda would otherwise keep a
                // dangling this for the next test.
                Heroes::SetOpenDialogAnswerer( nullptr );
                Logging::setTextSupportMode( false );
                // The gallery test switches the evil interface on and leaves it to this line to
                // switch it off.
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                world.Reset();
                LocalEvent::Get().ResumeCycling();
                kit::emptySpriteStore();
            }

            static norvane::Display & display() { return norvane::Display::instance(); }

            static Script key( const int32_t code ) { return { kit::keyStroke( code ) }; }

            // Runs the dialog with every box's text captured; checks that it gives back the display and the cursor.
            int runLevelUp( const Skill::Secondary & first, const Skill::Secondary & second, const Script & script )
            {
                // A uniform background makes whatever the dialog fails to restore stand out in the
                // comparison with the copy taken next.
                display().fill( 40 );
                const norvane::Image before( display() );
                Cursor & cursor = Cursor::Get();
                // The theme and the hidden state are set to known values only so that they can be
                // compared after the dialog returns.
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                // Text mode has to be on before the dialog opens, because boxesSaid rebuilds the
                // boxes from what is written to stderr between the start and the end of the
                // capture.
                Logging::setTextSupportMode( true );
                kit::DialogEvents events( script );
                testing::internal::CaptureStderr();
                const int result = Dialog::Windows::LevelUpSelectSkill( "Tarlan", "Spell Power", first, second, *_hero );
                _boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
                Logging::setTextSupportMode( false );
                _frames = events.frames();

                // The script has to be enough to close the dialog, so it must end with input that
                // does so.
                EXPECT_EQ( events.overrun(), 0U );
                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                EXPECT_TRUE( kit::imageLayer( display() ) == kit::imageLayer( before ) );
                return result;
            }

            // The choice window's content area, found as the window finds it.
            norvane::Rect choiceArea( const Skill::Secondary & first, const Skill::Secondary & second ) const
            {
                // These two texts repeat the dialog's wording and its wrapping width of 244. A
                // changed word could wrap differently, alter a height and move every position
                // derived from the area.
                const TextBox level( "Tarlan has gained a level.\n \nSpell Power +1", LegacyFont::NORMAL, 244 );
                const TextBox choice( std::string( "You may learn either:\n" ) + first.GetName() + "\n or \n" + second.GetName(),
                                      LegacyFont::NORMAL, 244 );
                const norvane::Sprite & frame = norvane::AGG::GetICN( ICN::SECSKILL, 15 );
                // The 20 is two gaps of 10, one below each text. The probe exists only to be
                // measured: its area is returned by value and the frame is gone when the function
                // ends.
                const Dialog::FrameBox probe( level.h() + choice.h() + frame.height() + 20, true );
                return probe.area;
            }

            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            // Set anew by SetUp for each test's world; the fixture never deletes it.
            Heroes * _hero{ nullptr };
            // Not emptied by runLevelUp, so a test that counts requests over several runs clears
            // it first.
            std::vector<HeroScreenCall> _heroScreens;
            std::vector<std::string> _boxes;
            // One picture for each poll of the script: _frames[0] shows the dialog before any
            // input was handled, _frames[1] after the first step.
            std::vector<norvane::Image> _frames;
        };

        // The two real candidates used throughout; a default-constructed Skill::Secondary stands
        // for a missing one.
        const Skill::Secondary basicPathfinding( Skill::Secondary::PATHFINDING, Skill::Level::BASIC );
        const Skill::Secondary advancedWisdom( Skill::Secondary::WISDOM, Skill::Level::ADVANCED );
    } // namespace

    TEST_F( LevelUpTest, TheCandidatesChooseTheMessageAndTheSkillLearnt )
    {
        struct Case
        {
            const char * name;
            Skill::Secondary first;
            Skill::Secondary second;
            int result;
            const char * learnt;
        };
        // With fewer than two candidates there is nothing to choose, so Enter closes a plain
        // message box. The result is the id of the only candidate, on whichever side it came, or 0
        // without one.
        const Case cases[] = {
            { "no candidate", Skill::Secondary(), Skill::Secondary(), 0, nullptr },
            { "only the first", basicPathfinding, Skill::Secondary(), Skill::Secondary::PATHFINDING,
              "You have learned Basic Pathfinding." },
            { "only the second", Skill::Secondary(), advancedWisdom, Skill::Secondary::WISDOM, "You have learned Advanced Wisdom." },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            EXPECT_EQ( runLevelUp( c.first, c.second, key( SDLK_RETURN ) ), c.result );
            ASSERT_EQ( _boxes.size(), 1U );
            EXPECT_TRUE( levelUpSays( _boxes[0], "Tarlan has gained a level.\n \nSpell Power +1" ) ) << _boxes[0];
            // The && keeps the null of the first case away from levelUpSays, which would build a
            // std::string from it; that case compares false with false.
            EXPECT_EQ( c.learnt != nullptr && levelUpSays( _boxes[0], c.learnt ), c.learnt != nullptr ) << _boxes[0];
            EXPECT_TRUE( levelUpSays( _boxes[0], "to choose OK." ) ) << _boxes[0];
        }
    }

    TEST_F( LevelUpTest, TheChoiceKeysPickEachSideAndTheHeroKeyOpensTheHeroScreenAndStays )
    {
        struct Case
        {
            const char * name;
            Script script;
            int result;
            size_t heroScreens;
        };
        // Enter opens the hero screen here instead of closing the window, so each script ends with
        // a choice key. In the third case the two Enter strokes, parted by an empty poll, give two
        // requests before the right key returns Wisdom.
        const Case cases[] = {
            { "left", key( levelUpLeftKey ), Skill::Secondary::PATHFINDING, 0 },
            { "right", key( levelUpRightKey ), Skill::Secondary::WISDOM, 0 },
            { "hero screen twice, then right", key( SDLK_RETURN ) + Script{ {} } + key( SDLK_RETURN ) + key( levelUpRightKey ),
              Skill::Secondary::WISDOM, 2 },
            { "escape does nothing", key( SDLK_ESCAPE ) + key( levelUpLeftKey ), Skill::Secondary::PATHFINDING, 0 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.name );
            // Without this the escape case would still see the two requests of the case before it
            // and fail its expected 0.
            _heroScreens.clear();
            EXPECT_EQ( runLevelUp( basicPathfinding, advancedWisdom, c.script ), c.result );
            // The choice window itself is not reported as a box; only message boxes opened from it
            // are.
            EXPECT_TRUE( _boxes.empty() );
            ASSERT_EQ( _heroScreens.size(), c.heroScreens );
            for ( const HeroScreenCall & call : _heroScreens ) {
                // The extra parentheses keep the commas of the brace list from being read as
                // separate macro arguments.
                EXPECT_TRUE( ( call == HeroScreenCall{ false, true, true, true } ) );
            }
        }
    }

    TEST_F( LevelUpTest, ButtonsAndPicturesAnswerClicksAndRightPresses )
    {
        const norvane::Rect area = choiceArea( basicPathfinding, advancedWisdom );
        const int32_t centre = area.x + area.width / 2;
        const norvane::Sprite & button = norvane::AGG::GetICN( ICN::SYSTEM, 9 );
        // The button's left edge lies its own width plus 20 left of the centre, and the second
        // one's 20 right of it. The final 5 moves the point from the corner into the button.
        const norvane::Point firstButton{ centre - button.width() - 20 + 5, area.y + area.height - button.height() + 5 };
        const norvane::Point secondButton{ centre + 20 + 5, firstButton.y };
        const norvane::Point heroButton{ centre - 18 + 5, area.y + area.height - 36 + 5 };
        const norvane::Sprite & frame = norvane::AGG::GetICN( ICN::SECSKILL, 15 );
        const TextBox level( "Tarlan has gained a level.\n \nSpell Power +1", LegacyFont::NORMAL, 244 );
        const TextBox choice( std::string( "You may learn either:\n" ) + basicPathfinding.GetName() + "\n or \n" + advancedWisdom.GetName(),
                              LegacyFont::NORMAL, 244 );
        // Follows the window from the top: the level text, a gap of 10, the choice text and
        // another gap of 10.
        const int32_t picturesTop = area.y + level.h() + 10 + choice.h() + 10;
        // The pictures are not symmetrical about the centre: the first ends 17 pixels before it
        // and the second begins 23 after it.
        const norvane::Point firstPicture{ centre - frame.width() - 17 + 10, picturesTop + 10 };
        const norvane::Point secondPicture{ centre + 23 + 10, picturesTop + 10 };

        EXPECT_EQ( runLevelUp( basicPathfinding, advancedWisdom, kit::leftClick( firstButton.x, firstButton.y ) ),
                   Skill::Secondary::PATHFINDING );
        EXPECT_EQ( runLevelUp( basicPathfinding, advancedWisdom, kit::leftClick( secondButton.x, secondButton.y ) ),
                   Skill::Secondary::WISDOM );

        _heroScreens.clear();
        // The left key after the click shows that the window is still open once the hero screen
        // has returned.
        EXPECT_EQ( runLevelUp( basicPathfinding, advancedWisdom, kit::leftClick( heroButton.x, heroButton.y ) + key( levelUpLeftKey ) ),
                   Skill::Secondary::PATHFINDING );
        EXPECT_EQ( _heroScreens.size(), 1U );

        // A left click shows a skill's box with OK, which Enter closes; a right press one without buttons while held.
        const Script rightHold{ { kit::mouseMotion( secondPicture.x, secondPicture.y ),
                                  kit::mouseDown( SDL_BUTTON_RIGHT, secondPicture.x, secondPicture.y ) },
                                {},
                                { kit::mouseUp( SDL_BUTTON_RIGHT, secondPicture.x, secondPicture.y ) } };
        const Script heroHold{ { kit::mouseMotion( heroButton.x, heroButton.y ),
                                 kit::mouseDown( SDL_BUTTON_RIGHT, heroButton.x, heroButton.y ) },
                               { kit::mouseUp( SDL_BUTTON_RIGHT, heroButton.x, heroButton.y ) } };
        // Three boxes open in this order: the clicked picture's, closed by Enter, then the held
        // picture's and the held hero button's, which close on release. The right key then ends
        // the dialog itself.
        EXPECT_EQ( runLevelUp( basicPathfinding, advancedWisdom,
                               kit::leftClick( firstPicture.x, firstPicture.y ) + key( SDLK_RETURN ) + rightHold + heroHold +
                                   key( levelUpRightKey ) ),
                   Skill::Secondary::WISDOM );
        ASSERT_EQ( _boxes.size(), 3U );
        EXPECT_TRUE( levelUpSays( _boxes[0], "Basic Pathfinding" ) ) << _boxes[0];
        EXPECT_TRUE( levelUpSays( _boxes[0], "to choose OK." ) ) << _boxes[0];
        EXPECT_TRUE( levelUpSays( _boxes[1], "Advanced Wisdom" ) ) << _boxes[1];
        EXPECT_FALSE( levelUpSays( _boxes[1], "Press" ) ) << _boxes[1];
        // Compared whole, so a button hint after the text would fail the check.
        EXPECT_EQ( _boxes[2], "View Hero\n" );
    }

    TEST_F( LevelUpTest, TheHeroesSkillCountShowsUnderThePictures )
    {
        // Neither candidate is among these seven, and seven different skills are needed for the
        // count to read 7.
        for ( const int skill :
              { Skill::Secondary::ARCHERY, Skill::Secondary::LOGISTICS, Skill::Secondary::SCOUTING, Skill::Secondary::DIPLOMACY,
                Skill::Secondary::NAVIGATION, Skill::Secondary::LEADERSHIP, Skill::Secondary::LUCK } ) {
            _hero->GetSecondarySkills().AddSkill( Skill::Secondary( skill, Skill::Level::BASIC ) );
        }
        ASSERT_EQ( _hero->GetSecondarySkills().Count(), 7 );
        const norvane::Rect area = choiceArea( basicPathfinding, advancedWisdom );

        runLevelUp( basicPathfinding, advancedWisdom, Script{ {} } + key( levelUpLeftKey ) );

        ASSERT_FALSE( _frames.empty() );
        // The hero button, drawn after the count, may reach over its lowest rows: only the upper twelve are compared.
        const Text count( "7/8", LegacyFont::NORMAL );
        norvane::Image alone( count.w(), 12 );
        alone.reset();
        count.Blit( 0, 0, alone );
        // The count starts 51 pixels above the bottom of the area and the hero button 36 above it,
        // which leaves 15 rows free, enough for the twelve compared.
        EXPECT_TRUE( kit::showsDrawing( _frames[0], alone, area.x + ( area.width - count.w() ) / 2, area.y + area.height - 51 ) );
    }

    TEST_F( LevelUpTest, Gallery )
    {
        display().resize( 640, 480 );
        struct Shot
        {
            const char * name;
            bool evil;
            Skill::Secondary first;
            Skill::Secondary second;
            uint32_t checksum;
        };
        // Each checksum covers the whole 640 by 480 picture, so a change of a single pixel, or of
        // the display size above, calls for a new value.
        const Shot shots[] = {
            { "levelup_primary_only", false, Skill::Secondary(), Skill::Secondary(), 3799391230U },
            { "levelup_one_skill", false, Skill::Secondary(), advancedWisdom, 490739070U },
            { "levelup_choice", false, basicPathfinding, advancedWisdom, 2776754739U },
            { "levelup_choice_evil", true, basicPathfinding, advancedWisdom, 99151615U },
        };
        std::filesystem::create_directories( levelUpGalleryFolder );
        for ( const Shot & shot : shots ) {
            Settings::Get().SetEvilInterface( shot.evil );
            // The empty poll yields the second picture, the one saved. A choice closes with the
            // left key, since Enter would open the hero screen; the shots without a first
            // candidate are plain boxes that Enter closes.
            runLevelUp( shot.first, shot.second, Script{ {} } + key( shot.first.isValid() ? levelUpLeftKey : SDLK_RETURN ) );
            ASSERT_GE( _frames.size(), 2U );
            const std::string path = levelUpGalleryFolder + "/" + shot.name + ".png";
            // Saved before the checksum is compared, so a failing shot leaves its picture to look
            // at.
            ASSERT_TRUE( norvane::Save( _frames[1], path ) );
            const std::vector<uint8_t> pixels = kit::imageLayer( _frames[1] );
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), shot.checksum ) << "see " << path;
        }
    }
} // namespace levelup_test
