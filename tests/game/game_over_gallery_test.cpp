// Pictures of the end of a game, written under "gallery/" and checked against the
// checksums of their pixels: each victory and defeat text as the game-over check shows
// it on a small world set up to meet that condition (with the game mode that follows),
// a vanquished player's message, the question to play on after a victory, and the
// high-score screen's name entry and the table with the winner's new row.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keyboard.h>

#include <gtest/gtest.h>

#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "game.h"
#include "game_highscores.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_over.h"
#include "heroes.h"
#include "image.h"
#include "image_file.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_highscore_sheets.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "localevent.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "world.h"

namespace game_over_gallery_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        // Worked out once, when the program's statics are initialised, so changing the directory
        // or the variable later has no effect. A variable that is set but empty counts as not set
        // and gives the folder under the current directory.
        const std::string endGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // The town and the heroes the conditions name.
        const norvane::Point endTownPoint{ 10, 10 };
        // Must stay outside the ids 1 to 3 that startEndGame recruits: the hero conditions are
        // then met only through the condition id and the killer colour, not through a hero already
        // serving one of the three kingdoms.
        constexpr int endWantedHero = 10;
        // The map header counts artifacts from one, so the cases pass endArtifact + 1, which is 6,
        // as the victory parameter and use 5 itself for the Artifact object.
        constexpr int endArtifact = 5;
        constexpr int bluesHero = 1;
        // startEndGame hands out ids counting up from bluesHero in the order Blue, Red, Green, so
        // this has to remain bluesHero + 1 for the artifact to reach Red's hero.
        constexpr int redsHero = 2;

        // One Return keystroke for each box to be closed, so the count has to equal the number of
        // boxes the check will open.
        Script endReturns( const size_t count )
        {
            return Script( count, kit::keyStroke( SDLK_RETURN ) );
        }

        // As long as each box is answered by a single keystroke, boxes[i] and frames[i] belong to
        // the same box. The tests rely on this when they check a text and keep its picture under
        // one index.
        struct EndRun
        {
            norvane::GameMode mode{ 0 };
            std::vector<std::string> boxes;
            std::vector<norvane::Image> frames;
        };

        // Keeps the picture and checks its pixels; the checksum of a missing entry is reported as 0.
        void keepEndPicture( const norvane::Image & picture, const std::string & name, const std::map<std::string, uint32_t> & checksums )
        {
            // Creating a folder that already exists is not an error, so this can run before each
            // picture.
            std::filesystem::create_directories( endGalleryFolder );
            const std::string path = endGalleryFolder + "/" + name;
            // The picture is saved before its checksum is compared, so a mismatch leaves the new
            // picture on disk to look at. A fatal failure here returns only from this helper; the
            // calling test carries on.
            ASSERT_TRUE( norvane::Save( picture, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture );
            const auto expected = checksums.find( name );
            // A name without an entry is compared with 0, so a new picture fails and the failure
            // message prints the checksum it really has.
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected == checksums.end() ? 0U : expected->second )
                << "see " << path;
        }

        // The defaults describe a plain game won by beating everyone and lost by losing
        // everything. The cases fill this by position, so the order of the fields matters: a case
        // that sets only the loss still has to spell out the victory, its parameters and the
        // computer flag first.
        struct EndMap
        {
            uint8_t victory{ Maps::FileInfo::VICTORY_DEFEAT_EVERYONE };
            // The meaning depends on the condition: { 10, 10 } is the position of the town, { 6, 0
            // } holds the artifact number plus one, and { 50, 0 } is gold in thousands, shown in
            // the text as 50000.
            std::array<uint16_t, 2> victoryParams{};
            bool computerAlsoWins{ false };
            uint8_t loss{ Maps::FileInfo::LOSS_EVERYTHING };
            std::array<uint16_t, 2> lossParams{};
        };

        // A test calls startEndGame for a fresh world, changes that world until a condition is
        // met, and then lets check run the game-over test with scripted keys. Settings, world and
        // GameOver::Result are globals shared by the whole program, so SetUp and TearDown bring
        // them back to a known state around each test.
        class GameOverGalleryTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // A fatal failure in SetUp skips the test body, but TearDown still runs.
                ASSERT_TRUE( _session.isReady() );
                // The checksums cover the pixels of whole pictures, so the screen size has to be
                // the same on each run.
                norvane::Display::instance().resize( 640, 480 );
                ASSERT_TRUE( kit::makeDirs( Game::GetSaveDir() ) );
                Game::HotKeysDefaults();
                // Colour cycling would change the pixels with time and make the checksums
                // unstable; TearDown resumes it.
                LocalEvent::Get().PauseCycling();
                // The cursor gets a fixed theme and is hidden so that it does not end up in the
                // pictures.
                Cursor::Get().SetThemes( 0x2000, true );
                norvane::cursor().show( false );
                Settings & conf = Settings::Get();
                // Kept so that TearDown can give the settings back the game type they had before
                // this test.
                _gameType = conf.GameType();
                conf.SetGameType( Settings::TYPE_STANDARD );
                // With this option on, a victory ends in one more box, the question to play on.
                // Only the test of that question switches it on.
                conf.ExtResetModes( Settings::GAME_CONTINUE_AFTER_VICTORY );
            }

            void TearDown() override
            {
                Settings & conf = Settings::Get();
                conf.SetGameType( _gameType );
                conf.ExtResetModes( Settings::GAME_CONTINUE_AFTER_VICTORY );
                conf.SetCurrentFileInfo( Maps::FileInfo() );
                // The castles, heroes and funds a test added live in the global world and would
                // otherwise still be there for the next test.
                world.Reset();
                GameOver::Result::Get().Reset();
                LocalEvent::Get().ResumeCycling();
            }

            // Blue (a person), Red and Green (the computer) on a fresh 36 x 36 map with the conditions, each with a hero.
            static void startEndGame( const EndMap & conditions )
            {
                Maps::FileInfo map;
                map.name = "Vale of Ends";
                map.width = 36;
                map.height = 36;
                map.victoryConditionType = conditions.victory;
                map.victoryConditionParams = conditions.victoryParams;
                map.compAlsoWins = conditions.computerAlsoWins;
                map.lossConditionType = conditions.loss;
                map.lossConditionParams = conditions.lossParams;
                map.kingdomColors = Color::BLUE | Color::RED | Color::GREEN;
                // The new world takes its kingdoms from the map header, and starts a header of its own: the test's is
                // put back.
                Settings::Get().SetCurrentFileInfo( map );
                world.NewMaps( 36, 36 );
                Settings::Get().SetCurrentFileInfo( map );
                const int all = Color::BLUE | Color::RED | Color::GREEN;
                // The players have to exist before the loop below can set who controls them and
                // that they are in the game.
                Settings::Get().GetPlayers().Init( all );
                int heroId = bluesHero;
                for ( const int color : { Color::BLUE, Color::RED, Color::GREEN } ) {
                    Players::SetPlayerControl( color, color == Color::BLUE ? CONTROL_HUMAN : CONTROL_AI );
                    Players::SetPlayerInGame( color, true );
                    Heroes * hero = world.GetHeroes( heroId );
                    // The assertions leave only this function, since it returns void; the caller
                    // then goes on with a half-prepared world, and the first failure reported is
                    // the one to look at.
                    ASSERT_NE( hero, nullptr );
                    // The ids 1, 2 and 3 give the columns 3, 6 and 9 on row 1, so no two heroes
                    // share a tile and none stands on the town at 10, 10.
                    ASSERT_TRUE( hero->Recruit( color, { heroId * 3, 1 } ) );
                    ++heroId;
                }
                // Blue is the only human here, and the expected texts are worded from Blue's side.
                Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
                // The result is a single object that outlives each world, so what an earlier case
                // left in it must be cleared before the next check.
                GameOver::Result::Get().Reset();
            }

            static void addEndTown( const int color )
            {
                // The tile and the castle list both have to know of the town: the map object is
                // set by hand because the castle is added directly and not read from a map.
                world.GetTiles( endTownPoint.x, endTownPoint.y ).SetObject( MP2::OBJ_CASTLE );
                world.GetAllCastles().AddCastle(
                    std::make_unique<Castle>( Race::KNIGHT, color, "Brightwater", endTownPoint, BUILD_CASTLE ) );
                // The unique_ptr was handed over to the castle list above, so the kingdom is given
                // the castle found again by its position.
                world.GetKingdom( color ).AddCastle( world.GetAllCastles().Get( endTownPoint ) );
            }

            static void vanquish( const int color )
            {
                Kingdom & kingdom = world.GetKingdom( color );
                // Removing a hero shortens the list being emptied, so the first one is fetched
                // anew each time instead of walking the list with an iterator. Towns are left
                // alone: a kingdom given one by addEndTown would keep it.
                while ( !kingdom.GetHeroes().empty() ) {
                    kingdom.RemoveHeroes( kingdom.GetHeroes().front() );
                }
                Players::SetPlayerInGame( color, false );
            }

            static EndRun check( const Script & script )
            {
                // The boxes open over whatever the display held: a known screen makes their pictures repeat.
                norvane::Display::instance().fill( 0 );
                EndRun run;
                // In this mode the dialogs write their texts to stderr, which is captured here and
                // split into boxes below. It is switched off again before returning so that later
                // output is not affected.
                Logging::setTextSupportMode( true );
                testing::internal::CaptureStderr();
                {
                    // The inner block ends the scripted events before the captured text is read,
                    // so the frames have to be copied out while the object still exists.
                    kit::DialogEvents events( script );
                    run.mode = GameOver::Result::Get().LocalCheckGameOver();
                    run.frames = events.frames();
                    // Catches a check that wanted more input than the script holds, such as one
                    // box more than the test expected.
                    EXPECT_EQ( events.overrun(), 0U );
                }
                run.boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
                Logging::setTextSupportMode( false );
                return run;
            }

            // Members are built in this order and destroyed in reverse: the isolated folders are
            // in place before the video session and the data set start, and go away last.
            kit::IsolatedRoots _roots;
            kit::VideoSession _session;
            kit::SheetDataSet _sheets{ kit::datasetHighScoreEntries() };
            int _gameType{ 0 };
        };

        // The keys must match the names given to keepEndPicture letter for letter. The values hold
        // for a 640 x 480 screen that was cleared before the boxes opened.
        const std::map<std::string, uint32_t> endChecksums{
            { "end_win_town.png", 888647191U },
            { "end_win_hero.png", 1534357427U },
            { "end_win_artifact.png", 2619610375U },
            { "end_win_side.png", 3482574286U },
            { "end_win_gold.png", 63654726U },
            { "end_loss_all.png", 3105668339U },
            { "end_loss_town.png", 3941862134U },
            { "end_loss_hero.png", 4043207428U },
            { "end_loss_time.png", 1766133151U },
            // The same text as the town lost by the map's own loss condition.
            { "end_loss_enemy_town.png", 3941862134U },
            { "end_loss_enemy_hero.png", 1831023207U },
            { "end_loss_enemy_artifact.png", 3189567135U },
            { "end_loss_enemy_gold.png", 1052198674U },
            { "end_vanquished.png", 3717864843U },
            { "end_continue_question.png", 1520403164U },
            { "end_name_entry.png", 2286784175U },
            { "end_high_scores_new_row.png", 3551985294U },
        };
    } // namespace

    // Each victory and defeat code of a single player's game, shown as its own text, then the high scores after a
    // victory and the main menu after a defeat.
    TEST_F( GameOverGalleryTest, EveryVictoryAndDefeatText )
    {
        const auto heroName = []( const int id ) { return world.GetHeroes( id )->GetName(); };
        // setUp runs after startEndGame has made the world for the case. The expected text is a
        // function too, because a hero's name has to be read from that world and not while the
        // table is being built.
        struct Case
        {
            const char * picture;
            EndMap conditions;
            std::function<void()> setUp;
            // Boxes before the one pictured (vanquished players).
            size_t before;
            std::function<std::string()> text;
            norvane::GameMode mode;
        };
        const std::vector<Case> cases{
            { "end_win_town.png",
              { Maps::FileInfo::VICTORY_CAPTURE_TOWN, { 10, 10 } },
              [] { addEndTown( Color::BLUE ); },
              0,
              [] { return std::string( "You captured Brightwater!\nYou are victorious." ); },
              norvane::GAME_HIGHSCORES },
            { "end_win_hero.png",
              { Maps::FileInfo::VICTORY_KILL_HERO },
              [] {
                  world.SetHeroIdAsWinCondition( endWantedHero );
                  // The victory is reached through the killer's colour: Blue here, while the
                  // defeat further down uses the same condition with Red as the killer.
                  world.GetHeroes( endWantedHero )->SetKillerColor( Color::BLUE );
              },
              0,
              [&heroName] { return "You have captured the enemy hero " + heroName( endWantedHero ) + "!\nYour quest is complete."; },
              norvane::GAME_HIGHSCORES },
            { "end_win_artifact.png",
              { Maps::FileInfo::VICTORY_OBTAIN_ARTIFACT, { endArtifact + 1, 0 } },
              [] { world.GetHeroes( bluesHero )->PickupArtifact( Artifact( endArtifact ) ); },
              0,
              [] { return "You have found the " + std::string( Artifact( endArtifact ).GetName() ) + ".\nYour quest is complete."; },
              norvane::GAME_HIGHSCORES },
            { "end_win_side.png",
              { Maps::FileInfo::VICTORY_DEFEAT_OTHER_SIDE },
              [] {
                  // Both players get the same friends mask, so the alliance holds from either
                  // side. Green is then the only enemy, and its fall brings one vanquished message
                  // before the victory text, hence 1 box before the pictured one.
                  Players::Get( Color::BLUE )->SetFriends( Color::BLUE | Color::RED );
                  Players::Get( Color::RED )->SetFriends( Color::BLUE | Color::RED );
                  vanquish( Color::GREEN );
              },
              1,
              [] { return std::string( "The enemy is beaten.\nYour side has triumphed!" ); },
              norvane::GAME_HIGHSCORES },
            { "end_win_gold.png",
              { Maps::FileInfo::VICTORY_COLLECT_ENOUGH_GOLD, { 50, 0 } },
              [] { world.GetKingdom( Color::BLUE ).AddFundsResource( Funds( Resource::GOLD, 60000 ) ); },
              0,
              [] {
                  return std::string(
                      "You have built up over 50000 gold in your treasury.\nAll enemies bow before your wealth and power." );
              },
              norvane::GAME_HIGHSCORES },
            { "end_loss_all.png",
              {},
              [] { vanquish( Color::BLUE ); },
              0,
              [] { return std::string( "You have been eliminated from the game!!!" ); },
              norvane::GAME_MAIN_MENU },
            { "end_loss_town.png",
              { Maps::FileInfo::VICTORY_DEFEAT_EVERYONE, {}, false, Maps::FileInfo::LOSS_TOWN, { 10, 10 } },
              [] { addEndTown( Color::RED ); },
              0,
              [] { return std::string( "The enemy has captured Brightwater!\nThey are triumphant." ); },
              norvane::GAME_MAIN_MENU },
            { "end_loss_hero.png",
              { Maps::FileInfo::VICTORY_DEFEAT_EVERYONE, {}, false, Maps::FileInfo::LOSS_HERO },
              [] { world.SetHeroIdAsLossCondition( endWantedHero ); },
              0,
              [&heroName] { return "You have lost the hero " + heroName( endWantedHero ) + ".\nYour quest is over."; },
              norvane::GAME_MAIN_MENU },
            { "end_loss_time.png",
              { Maps::FileInfo::VICTORY_DEFEAT_EVERYONE, {}, false, Maps::FileInfo::LOSS_OUT_OF_TIME, { 1, 0 } },
              [] {
                  // Two new days take the date beyond the limit of 1 given in the loss parameters.
                  world.NewDay();
                  world.NewDay();
              },
              0,
              [] { return std::string( "You have failed to complete your quest in time.\nAll is lost." ); },
              norvane::GAME_MAIN_MENU },
            { "end_loss_enemy_town.png",
              { Maps::FileInfo::VICTORY_CAPTURE_TOWN, { 10, 10 }, true },
              [] { addEndTown( Color::RED ); },
              0,
              [] { return std::string( "The enemy has captured Brightwater!\nThey are triumphant." ); },
              norvane::GAME_MAIN_MENU },
            { "end_loss_enemy_hero.png",
              { Maps::FileInfo::VICTORY_KILL_HERO },
              [] {
                  // This row and the artifact row below leave computerAlsoWins at false and still
                  // expect a defeat, while the town and gold rows set it to true.
                  world.SetHeroIdAsWinCondition( endWantedHero );
                  world.GetHeroes( endWantedHero )->SetKillerColor( Color::RED );
              },
              0,
              [&heroName] { return "The enemy has captured the hero " + heroName( endWantedHero ) + "!\nYour quest is a failure."; },
              norvane::GAME_MAIN_MENU },
            { "end_loss_enemy_artifact.png",
              { Maps::FileInfo::VICTORY_OBTAIN_ARTIFACT, { endArtifact + 1, 0 } },
              [] { world.GetHeroes( redsHero )->PickupArtifact( Artifact( endArtifact ) ); },
              0,
              [] { return "The enemy has found the " + std::string( Artifact( endArtifact ).GetName() ) + ".\nYour quest is a failure."; },
              norvane::GAME_MAIN_MENU },
            { "end_loss_enemy_gold.png",
              { Maps::FileInfo::VICTORY_COLLECT_ENOUGH_GOLD, { 50, 0 }, true },
              [] { world.GetKingdom( Color::RED ).AddFundsResource( Funds( Resource::GOLD, 60000 ) ); },
              0,
              [] {
                  return std::string(
                      "The enemy has built up over 50000 gold in his treasury.\nYou must bow done in defeat before his wealth and power." );
              },
              norvane::GAME_MAIN_MENU },
        };

        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.picture );
            startEndGame( c.conditions );
            c.setUp();
            // One Return for each earlier message and one for the pictured box: the allied victory
            // needs 1 + 1 = 2 strokes, the others need one.
            const EndRun run = check( endReturns( c.before + 1 ) );
            EXPECT_EQ( run.mode, c.mode );
            // Has to be fatal, because the next line indexes the boxes; the frames get their own
            // size check before they are indexed.
            ASSERT_EQ( run.boxes.size(), c.before + 1 );
            // Looks for the text inside the box instead of comparing the whole, so anything else
            // reported with the box does not matter.
            EXPECT_NE( run.boxes[c.before].find( c.text() ), std::string::npos ) << run.boxes[c.before];
            ASSERT_GT( run.frames.size(), c.before );
            keepEndPicture( run.frames[c.before], c.picture, endChecksums );
        }
    }

    // A computer's vanquished message, and the question to play on after a victory over all (which has no text of its
    // own), refused.
    TEST_F( GameOverGalleryTest, VanquishedMessageAndTheContinueQuestion )
    {
        // startEndGame leaves this option as it is, so it may be set first; TearDown clears it
        // again.
        Settings::Get().ExtSetModes( Settings::GAME_CONTINUE_AFTER_VICTORY );
        startEndGame( {} );
        vanquish( Color::RED );
        vanquish( Color::GREEN );
        // The two Returns close the messages for Red and Green, and Escape answers the question
        // with no, so the game goes on to the high scores as it would without the option.
        const EndRun run = check( endReturns( 2 ) + Script{ kit::keyStroke( SDLK_ESCAPE ) } );
        EXPECT_EQ( run.mode, norvane::GAME_HIGHSCORES );
        ASSERT_EQ( run.boxes.size(), 3U );
        EXPECT_NE( run.boxes[0].find( "player has been vanquished!" ), std::string::npos );
        EXPECT_NE( run.boxes[2].find( "Do you wish to continue the game?" ), std::string::npos );
        ASSERT_GE( run.frames.size(), 3U );
        // Index 0 is Red's message and index 2 the question; Green's message at index 1 is not
        // kept.
        keepEndPicture( run.frames[0], "end_vanquished.png", endChecksums );
        keepEndPicture( run.frames[2], "end_continue_question.png", endChecksums );
    }

    // The winner types a name: the name box as it stands before Enter, and the table with the new row afterwards.
    TEST_F( GameOverGalleryTest, TheWinnersNameAndTheNewRow )
    {
        startEndGame( {} );
        // An old table would change the rows in the picture. If there is no file, std::remove only
        // reports a failure, which is ignored.
        std::remove( ( Game::GetSaveDir() + "/norvane.hgs" ).c_str() );
        // The victory over all, through the state's saved form.
        vanquish( Color::RED );
        vanquish( Color::GREEN );
        // This check is not just a test step: it leaves WINS_ALL in the shared result, and the
        // high-score screen below starts from that state.
        ASSERT_EQ( check( endReturns( 2 ) ).mode, norvane::GAME_HIGHSCORES );
        ASSERT_EQ( GameOver::Result::Get().GetResult(), GameOver::WINS_ALL );

        Script typing;
        // Empties the name box before typing, for any name of up to twelve characters it may open
        // with.
        for ( int i = 0; i < 12; ++i ) {
            typing.push_back( kit::keyStroke( SDLK_BACKSPACE ) );
        }
        for ( const int32_t key : { SDLK_t, SDLK_e, SDLK_s, SDLK_t, SDLK_e, SDLK_r } ) {
            typing.push_back( kit::keyStroke( key ) );
        }
        // Twelve backspaces and six letters make this 18, the index of the Return that follows. A
        // frame shows the screen before its stroke takes effect, so frames[18] holds the finished
        // name with the box still open.
        const size_t typed = typing.size();
        typing.push_back( kit::keyStroke( SDLK_RETURN ) );
        typing.push_back( kit::keyStroke( SDLK_ESCAPE ) );

        std::vector<norvane::Image> frames;
        norvane::GameMode mode = norvane::GAME_NONE;
        {
            kit::DialogEvents events( typing );
            // Called directly instead of through check, because here the screen itself is run and
            // not the game-over test.
            mode = Game::HighScores();
            frames = events.frames();
            EXPECT_EQ( events.overrun(), 0U );
        }
        EXPECT_EQ( mode, norvane::GAME_MAIN_MENU );
        // The result is spent once the score is recorded, so the same victory cannot be entered
        // twice.
        EXPECT_EQ( GameOver::Result::Get().GetResult(), 0U );
        // One frame for each stroke, 20 in all, is what makes the index 18 below point at the
        // right picture.
        ASSERT_EQ( frames.size(), typing.size() );
        keepEndPicture( frames[typed], "end_name_entry.png", endChecksums );
        // The last frame belongs to the Escape that leaves the screen, so it shows the table after
        // the name was accepted.
        keepEndPicture( frames.back(), "end_high_scores_new_row.png", endChecksums );
    }
} // namespace game_over_gallery_test
