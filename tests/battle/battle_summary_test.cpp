// The windows that close a battle: which pictures, texts and tune the summary chooses
// for the human side, how the picture plays, and the summary and necromancy windows
// run through their real input loops on a 640 x 480 display under SDL's dummy drivers,
// fed by the kit's dialog events. The windows draw from coded sheets, so a test reads
// back which frame lies where; texts are compared with the same texts drawn where they
// belong. What the windows covered and the cursor must be as before once they close.
#include "battle_summary.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg_async.h"
#include "agg_image.h"
#include "artifact.h"
#include "battle_arena.h"
#include "battle_loader.h"
#include "battle_scene.h"
#include "bin_info.h"
#include "cursor.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes_base.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_battle.h"
#include "kit_battle_summary_sheets.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_frm.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_monster_records.h"
#include "kit_screen.h"
#include "localevent.h"
#include "logging.h"
#include "monster.h"
#include "mus.h"
#include "players.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"

namespace {
    using Script = std::vector<std::vector<SDL_Event>>;

    // Colour 64 never occurs in a coded frame: what is left of it was never drawn over.
    constexpr uint8_t summaryUntouchedColour = 64;
    constexpr int32_t summaryScreenWidth = 640;
    constexpr int32_t summaryScreenHeight = 480;
    // Halving what the display has left over centres the window. Every expected place in the tests
    // is an offset from this corner, so a change of either screen size moves them together.
    constexpr norvane::Point summaryTopLeft{ ( summaryScreenWidth - kit::summaryWindowWidth ) / 2,
                                             ( summaryScreenHeight - kit::summaryWindowHeight ) / 2 };

    // Turns an offset inside the window into a display point. summaryTopLeft is constexpr, so the
    // points defined below at namespace scope can already call this while they are being
    // initialised.
    norvane::Point summaryAt( const int32_t dx, const int32_t dy )
    {
        return { summaryTopLeft.x + dx, summaryTopLeft.y + dy };
    }

    // The area of the window's texts: headline, message and the artifact's text.
    const norvane::Rect summaryTextBand{ summaryTopLeft.x + 25, summaryTopLeft.y + 170, 270, 95 };


    // A Script holds one inner list of events for each poll of a window's loop; an empty list is a
    // poll on which nothing happens.
    Script summaryClick( const norvane::Point & at )
    {
        return kit::leftClick( at.x, at.y );
    }

    // The whole stroke is one entry, so it is used up in a single poll. The tests that count
    // frames or polls rely on that.
    Script summaryKey( const int32_t keyCode )
    {
        return { kit::keyStroke( keyCode ) };
    }

    // A right press held for one poll, then released.
    Script summaryRightHold( const norvane::Point & at )
    {
        // The motion comes before the press so that the pointer already lies over the target when
        // the button goes down. The empty entry keeps the button down for one more pass of the
        // loop before the release.
        return { { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ) },
                 {},
                 { kit::mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } };
    }

    // The plain OK button has its corner at (120, 410) in the window. The button that comes with a
    // restart offer starts at 39 instead, so a script has to pick the centre that fits the offer.
    const norvane::Point plainOkCentre = summaryAt( 120 + kit::summaryButtonWidth / 2, 410 + kit::summaryButtonHeight / 2 );
    // The generated buttons are 25 pixels high, 96 (OK) and 108 (restart) wide.
    const norvane::Point shadowOkCentre = summaryAt( 39 + 48, 410 + 12 );
    // Half of 108 is 54, and half of 25 is rounded down to 12.
    const norvane::Point restartCentre = summaryAt( 168 + 54, 410 + 12 );
    // The same corner, (119, 310), is expected for the frame in the artifact tests, so the right
    // press lands in the middle of what they look for.
    const norvane::Point artifactFrameCentre =
        summaryAt( 119 + kit::summaryArtifactFrameSide / 2, 310 + kit::summaryArtifactFrameSide / 2 );

    // The caller owns the commander and must keep it for as long as a SummarySides or a table row
    // points to it, because the tests hand those only the raw pointer. The control value decides
    // whether the side counts as human.
    std::unique_ptr<kit::HeroStub> summaryCommander( const std::string & name, const int control, const bool captain = false )
    {
        auto hero = std::make_unique<kit::HeroStub>( Race::KNIGHT );
        hero->name = name;
        hero->control = control;
        if ( captain ) {
            hero->type = HeroBase::CAPTAIN;
        }
        return hero;
    }

    // Each side has its own flags and its own experience: army1 and exp1 are the attacker's, army2
    // and exp2 the defender's. With ( lost, won, 0, 300 ) the defender has won and has 300 to be
    // told about.
    Battle::Result summaryResult( const uint32_t attacker, const uint32_t defender, const uint32_t attackerExperience = 0,
                                  const uint32_t defenderExperience = 0 )
    {
        Battle::Result result;
        result.army1 = attacker;
        result.army2 = defender;
        result.exp1 = attackerExperience;
        result.exp2 = defenderExperience;
        return result;
    }

    constexpr uint32_t won = Battle::RESULT_WINS;
    constexpr uint32_t lost = Battle::RESULT_LOSS;
    // A side that retreats or surrenders carries the loss too.
    constexpr uint32_t fled = Battle::RESULT_RETREAT | Battle::RESULT_LOSS;
    constexpr uint32_t surrendered = Battle::RESULT_SURRENDER | Battle::RESULT_LOSS;

    // Reduces a sequence to plain pairs of sheet and loop flag, in playing order, so that the
    // tests can compare it with a literal list and get readable output from a mismatch.
    std::vector<std::pair<int, bool>> summaryEntries( const Battle::LoopedAnimationSequence & sequence )
    {
        std::vector<std::pair<int, bool>> entries;
        for ( const Battle::LoopedAnimation & entry : sequence.entries() ) {
            entries.emplace_back( entry.sheet(), entry.isLooped() );
        }
        return entries;
    }

    // The picture as the window would show it: the window on the untouched display, with the texts drawn at the given
    // places (yellow headline, white message).
    norvane::Image summaryExpectedTexts( const std::vector<std::pair<std::string, int32_t>> & yellow,
                                         const std::vector<std::pair<std::string, int32_t>> & white )
    {
        // The result has the size of the display, so a captured frame and this picture can be
        // compared at the same coordinates. Neither the shadow nor the buttons are drawn here, so
        // only areas that hold nothing but texts will match.
        norvane::Image picture( summaryScreenWidth, summaryScreenHeight );
        picture.fill( summaryUntouchedColour );
        // The sheet follows the interface setting at the moment of the call. Build the expected
        // picture under the same setting as the run it is compared with.
        const int sheet = Settings::Get().ExtGameEvilInterface() ? ICN::WINLOSEE : ICN::WINLOSE;
        norvane::Blit( norvane::AGG::GetICN( sheet, 0 ), picture, summaryTopLeft.x, summaryTopLeft.y );
        for ( const auto & text : yellow ) {
            // The width of 270 and the left edge of 25 are those of summaryTextBand. With another
            // width the lines would break at other words and the comparison would fail even for
            // the right text.
            TextBox box( text.first, LegacyFont::YELLOW_NORMAL, 270 );
            box.Blit( summaryTopLeft.x + 25, summaryTopLeft.y + text.second, picture );
        }
        for ( const auto & text : white ) {
            TextBox box( text.first, LegacyFont::NORMAL, 270 );
            box.Blit( summaryTopLeft.x + 25, summaryTopLeft.y + text.second, picture );
        }
        return picture;
    }

    // Compares the colour layer only. The offset is worked out from the width of the actual
    // picture and used for both, so the two must be equally wide and the area must lie inside
    // both. At 640 pixels a row, the point (10, 2) is offset 1290.
    bool summarySameArea( const norvane::Image & actual, const norvane::Image & expected, const norvane::Rect & area )
    {
        for ( int32_t y = area.y; y < area.y + area.height; ++y ) {
            for ( int32_t x = area.x; x < area.x + area.width; ++x ) {
                const size_t at = static_cast<size_t>( y ) * static_cast<size_t>( actual.width() ) + static_cast<size_t>( x );
                if ( actual.image()[at] != expected.image()[at] ) {
                    return false;
                }
            }
        }
        return true;
    }

    // What is left of one run after its event feed has gone: the pictures and counters are copied
    // out, so a test can look at them after the next run has begun.
    struct SummaryRun
    {
        // True when the player asked for the battle to be fought again, false when the windows
        // were simply closed.
        bool answer{ false };
        // The display as it stood at each poll, oldest first. The front one shows the window as it
        // opened, the back one the last state before it closed.
        std::vector<norvane::Image> frames;
        size_t polls{ 0 };
        // Stays zero when the windows closed within the script. Anything else means that a window
        // was still waiting for input after the last entry.
        size_t overrun{ 0 };
    };

    // A fresh display, the windows' sheets, the default hotkeys, a delay clock on which every animation slot has
    // elapsed at each pass, and every audio request recorded.
    class BattleSummaryWindows : public testing::Test
    {
    protected:
        // Sets up process-wide state, which TearDown has to undo point by point. Whatever is added
        // here needs its counterpart there, or later tests in the same program inherit it.
        void SetUp() override
        {
            // A fatal failure here skips the body of the test, but GoogleTest still runs TearDown.
            ASSERT_TRUE( _session.isReady() );
            norvane::Display & display = norvane::Display::instance();
            display.resize( summaryScreenWidth, summaryScreenHeight );
            // This fill is the baseline for expectPutBack(), which counts the pixels that differ
            // from it.
            display.fill( summaryUntouchedColour );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            // expectPutBack() looks for this same theme value, so the two must change together.
            Cursor::Get().SetThemes( 0x2005, true );
            // Read after the theme has been set, so that it describes the cursor as a window will
            // find it on opening.
            _cursorVisible = norvane::cursor().isVisible();
            // Must be read before the setting is overwritten on the next line; otherwise TearDown
            // would restore the test's own value.
            _evil = Settings::Get().ExtGameEvilInterface();
            Settings::Get().SetEvilInterface( false );
            // Each reading moves the time on by 100, so the first is 100 and the second 200, and
            // no test has to wait for real time to pass. The function holds a pointer to the
            // fixture and must be taken out before the fixture dies.
            Game::setDelayClock( [this] { return _delayNow += 100; } );
            // Follows the change of clock here and again in TearDown, so that the delays are not
            // left measured against the clock that has just been replaced.
            Game::AnimateDelaysInitialize();
            AGG::SetAudioRequestListener( [this]( const AGG::AudioRequest & request ) { _audio.push_back( request ); } );
        }

        // The listener and the clock both point into this fixture, so they are replaced by empty
        // functions while it still exists.
        void TearDown() override
        {
            // Just one test installs a maker, but clearing it here also covers the case where a
            // fatal assertion ends that test early.
            Battle::Interface::SetMaker( {} );
            AGG::SetAudioRequestListener( {} );
            Game::setDelayClock( {} );
            Game::AnimateDelaysInitialize();
            Settings::Get().SetEvilInterface( _evil );
            LocalEvent::Get().ResumeCycling();
        }

        // Opens the summary against a script and returns only when the windows have closed, since
        // the call runs its own input loop. Each run begins with an empty audio record and a clean
        // display, so several runs in one test don't affect each other.
        SummaryRun runSummary( const Battle::SummarySides & sides, const Battle::Result & result, const std::vector<Artifact> & spoils,
                               const bool restart, const Script & script )
        {
            // musicAsked() and soundsAsked() therefore speak of the latest run alone; ask them
            // before starting another.
            _audio.clear();
            norvane::Display::instance().fill( summaryUntouchedColour );
            // Has to exist before the window opens, because from then until it closes nothing else
            // here gets to run. It lives to the end of the function, which is why its findings are
            // copied into the result.
            kit::DialogEvents events( script );
            SummaryRun run;
            run.answer = Battle::ShowBattleSummary( sides, result, spoils, restart );
            run.frames = events.frames();
            run.polls = events.polls();
            run.overrun = events.overrun();
            return run;
        }

        // Lists the tunes in the order they were asked for, so a comparison with a list of one
        // also proves that no second tune was started. Each tune is checked on the way to be a
        // request without looping.
        std::vector<int> musicAsked() const
        {
            std::vector<int> tunes;
            for ( const AGG::AudioRequest & request : _audio ) {
                if ( request.music ) {
                    EXPECT_FALSE( request.loop );
                    tunes.push_back( request.id );
                }
            }
            return tunes;
        }

        // Counts the requests that are not music. The tests use it to tell a captured artifact,
        // which makes one sound, from one that vanishes silently.
        size_t soundsAsked() const
        {
            size_t sounds = 0;
            for ( const AGG::AudioRequest & request : _audio ) {
                sounds += request.music ? 0 : 1;
            }
            return sounds;
        }

        // Every pixel is the colour the test began with, and the cursor is as it was.
        void expectPutBack() const
        {
            // The differing pixels are counted first and checked once, so a window that was not
            // cleared away gives one message with the size of the damage and not one for each of
            // up to 307200 pixels.
            const norvane::Display & display = norvane::Display::instance();
            int32_t touched = 0;
            for ( int32_t i = 0; i < display.width() * display.height(); ++i ) {
                touched += display.image()[i] != summaryUntouchedColour ? 1 : 0;
            }
            EXPECT_EQ( touched, 0 );
            EXPECT_EQ( Cursor::Get().Themes(), 0x2005 );
            EXPECT_EQ( norvane::cursor().isVisible(), _cursorVisible );
        }

        // Declared first, so it is built before the sheets and destroyed after them.
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ kit::datasetBattleSummaryEntries() };
        std::vector<AGG::AudioRequest> _audio;
        // The time told by the clock set in SetUp; it only grows, and each test starts again from
        // zero with a new fixture.
        uint64_t _delayNow{ 0 };
        bool _cursorVisible{ false };
        bool _evil{ false };
    };
} // namespace

// Asks for the outcome directly, so no display or input is needed. The rows show whose side is
// told: the human commander's, the winner's when both are human, and the town's when a computer
// hero attacks a place without commander. In the remaining rows there is nobody to address.
TEST( BattleSummaryOutcome, EachRowOfTheHumanSideTableChoosesItsPicturesTextsAndMusic )
{
    const auto human = summaryCommander( "Ardan", CONTROL_HUMAN );
    const auto otherHuman = summaryCommander( "Belis", CONTROL_HUMAN );
    const auto computer = summaryCommander( "Corvo", CONTROL_AI );
    // A captain is human here too, but the row with 500 experience expects an empty message: the
    // headline stays and the line about valor is left out.
    const auto captain = summaryCommander( "Dene", CONTROL_HUMAN, true );

    const std::vector<std::pair<int, bool>> victory{ { ICN::WINCMBT, true } };
    // The first two pictures play once and lead into the third, which repeats until the window
    // closes.
    const std::vector<std::pair<int, bool>> defeat{ { ICN::CMBTLOS1, false }, { ICN::CMBTLOS2, false }, { ICN::CMBTLOS3, true } };
    // The flags of a fleeing side include the loss, and still the flight is expected here, not the
    // defeat. The retreat therefore has to be looked at before the loss; the same goes for a
    // surrender.
    const std::vector<std::pair<int, bool>> flight{ { ICN::CMBTFLE1, false }, { ICN::CMBTFLE2, false }, { ICN::CMBTFLE3, false } };
    const std::vector<std::pair<int, bool>> surrender{ { ICN::CMBTSURR, true } };
    // A single entry with no real sheet, for a battle in which there is no side to tell. Text and
    // tune stay empty along with it.
    const std::vector<std::pair<int, bool>> filler{ { ICN::UNKNOWN, false } };

    // The commanders are borrowed from the owners above, which outlive the table. A music of 0
    // stands for no tune.
    struct Case
    {
        const char * name;
        const HeroBase * attacker;
        const HeroBase * defender;
        Battle::Result result;
        std::vector<std::pair<int, bool>> entries;
        std::string title;
        std::string message;
        int music;
    };
    // The first two rows check that the experience belongs to the side that is told: 1200 is taken
    // from the attacker's value, 75 from the defender's, and Ardan is named both times. In the
    // town rows the verdict arrives as the message and the title stays empty, because there is no
    // commander to name.
    const Case cases[] = {
        { "human attacker wins against a fleeing hero", human.get(), computer.get(), summaryResult( won, fled, 1200 ), victory,
          "The enemy has fled!", "For valor in combat, Ardan receives 1200 experience.", MUS::BATTLE_WON },
        { "human defender wins against a surrender", computer.get(), human.get(), summaryResult( surrendered, won, 0, 75 ), victory,
          "The enemy has surrendered!", "For valor in combat, Ardan receives 75 experience.", MUS::BATTLE_WON },
        { "two humans: the defender won", human.get(), otherHuman.get(), summaryResult( lost, won, 0, 300 ), victory, "A glorious victory!",
          "For valor in combat, Belis receives 300 experience.", MUS::BATTLE_WON },
        { "a captain wins without experience", computer.get(), captain.get(), summaryResult( lost, won, 0, 500 ), victory,
          "A glorious victory!", "", MUS::BATTLE_WON },
        { "human attacker flees", human.get(), computer.get(), summaryResult( fled, won ), flight, "",
          "The cowardly Ardan flees from battle.", MUS::BATTLE_LOST },
        { "human attacker surrenders", human.get(), computer.get(), summaryResult( surrendered, won ), surrender, "",
          "Ardan surrenders to the enemy, and departs in shame.", MUS::BATTLE_LOST },
        { "human defender loses", computer.get(), human.get(), summaryResult( won, lost ), defeat, "",
          "Your force suffer a bitter defeat, and Ardan abandons your cause.", MUS::BATTLE_LOST },
        { "a town without captain falls to a computer hero", computer.get(), nullptr, summaryResult( won, lost ), defeat, "",
          "Your force suffer a bitter defeat.", 0 },
        { "a town without captain holds against a computer hero", computer.get(), nullptr, summaryResult( lost, won ), victory, "",
          "A glorious victory!", 0 },
        { "a computer hero and nobody won", computer.get(), nullptr, summaryResult( 0, 0 ), filler, "", "", 0 },
        { "no commander anywhere", nullptr, nullptr, summaryResult( won, lost ), filler, "", "", 0 },
    };
    for ( const Case & test : cases ) {
        const Battle::SummaryOutcome outcome = Battle::GetSummaryOutcome( test.result, test.attacker, test.defender );
        EXPECT_EQ( summaryEntries( outcome.sequence ), test.entries ) << test.name;
        EXPECT_EQ( outcome.title, test.title ) << test.name;
        EXPECT_EQ( outcome.message, test.message ) << test.name;
        EXPECT_EQ( outcome.music, test.music ) << test.name;
    }
}

// One entry is already in the sequence and a flight adds its three pictures, which makes four. A
// flight has no headline, so the title stays as it was, while the message grows behind the
// caller's own text.
TEST( BattleSummaryOutcome, TheSidesTextsAreAppendedToWhatTheCallerHas )
{
    const auto hero = summaryCommander( "Ardan", CONTROL_HUMAN );
    Battle::LoopedAnimationSequence sequence;
    sequence.push( ICN::WINCMBT, true );
    std::string title = "T.";
    std::string message = "M.";
    // The first value is the flags of the side being told, the second those of its enemy. The 10
    // experience leaves no trace in the text, as the side has fled.
    Battle::GetSummaryParams( static_cast<int>( fled ), static_cast<int>( won ), *hero, 10, sequence, title, message );
    EXPECT_EQ( sequence.size(), 4u );
    EXPECT_EQ( title, "T." );
    EXPECT_EQ( message, "M.The cowardly Ardan flees from battle." );
}

TEST( BattleSummaryOutcome, FlightPlaysEachPictureOnceThenStandsStillAndDefeatLoopsItsLast )
{
    // The frames each step draws, as (sheet, frame); an empty sequence draws nothing.
    const auto play = []( Battle::LoopedAnimationSequence & sequence, const int steps ) {
        // Records only the steps that report something to draw. A sequence that has come to rest
        // therefore adds nothing, however many steps are still asked for.
        std::vector<std::pair<int, uint32_t>> drawn;
        for ( int step = 0; step < steps; ++step ) {
            int sheet = -1;
            uint32_t frame = 0;
            if ( sequence.step( sheet, frame ) ) {
                drawn.emplace_back( sheet, frame );
            }
        }
        return drawn;
    };
    // Both ends are included: run( sheet, 1, 3 ) gives the frames 1, 2 and 3.
    const auto run = []( const int sheet, const uint32_t first, const uint32_t last ) {
        std::vector<std::pair<int, uint32_t>> frames;
        for ( uint32_t frame = first; frame <= last; ++frame ) {
            frames.emplace_back( sheet, frame );
        }
        return frames;
    };
    // The first list is taken by value and extended, so a list that is joined several times, such
    // as the loop below, is not changed by it.
    const auto join = []( std::vector<std::pair<int, uint32_t>> first, const std::vector<std::pair<int, uint32_t>> & second ) {
        first.insert( first.end(), second.begin(), second.end() );
        return first;
    };

    Battle::LoopedAnimationSequence flight;
    flight.push( ICN::CMBTFLE1, false );
    flight.push( ICN::CMBTFLE2, false );
    flight.push( ICN::CMBTFLE3, false );
    // The three pictures have 43 + 26 + 25 = 94 frames. With 200 steps asked for, the other 106
    // must draw nothing. Frame 0 is missing from each list: it is the background, which the steps
    // leave to the window.
    EXPECT_EQ( play( flight, 200 ), join( join( run( ICN::CMBTFLE1, 1, 43 ), run( ICN::CMBTFLE2, 1, 26 ) ), run( ICN::CMBTFLE3, 1, 25 ) ) );
    EXPECT_TRUE( flight.isFinished() );

    Battle::LoopedAnimationSequence defeat;
    defeat.push( ICN::CMBTLOS1, false );
    defeat.push( ICN::CMBTLOS2, false );
    defeat.push( ICN::CMBTLOS3, true );
    const auto loop = run( ICN::CMBTLOS3, 1, 22 );
    // 30 + 29 + 66 = 125 steps, which ends exactly with the third round of the last picture. A
    // frame too many or too few at any change of picture would shift the rest of the list.
    EXPECT_EQ( play( defeat, 30 + 29 + 22 * 3 ),
               join( join( join( join( run( ICN::CMBTLOS1, 1, 30 ), run( ICN::CMBTLOS2, 1, 29 ) ), loop ), loop ), loop ) );
    // The last entry loops, so the sequence does not count as finished after any number of rounds.
    EXPECT_FALSE( defeat.isFinished() );

    Battle::LoopedAnimationSequence victory;
    victory.push( ICN::WINCMBT, true );
    const auto victoryLoop = run( ICN::WINCMBT, 1, 20 );
    // Forty steps are two rounds of twenty. After frame 20 the picture goes back to frame 1, not
    // to the background frame 0.
    EXPECT_EQ( play( victory, 40 ), join( victoryLoop, victoryLoop ) );
}

// Runs the same outcome once for each way of closing it, and each time checks the answer, the
// tune, the restored display and the layout of the window as it opened.
TEST_F( BattleSummaryWindows, TheSummaryClosesOnOkReadyOrExitAndPutsEverythingBack )
{
    const auto hero = summaryCommander( "Ardan", CONTROL_HUMAN );
    const auto enemy = summaryCommander( "Corvo", CONTROL_AI );
    // The two empty entries are the losses, so neither side has creatures to show.
    const Battle::SummarySides sides{ hero.get(), enemy.get(), {}, {} };
    const Script closers[] = { summaryClick( plainOkCentre ), summaryKey( SDLK_RETURN ), summaryKey( SDLK_ESCAPE ) };
    for ( const Script & closer : closers ) {
        const SummaryRun run = runSummary( sides, summaryResult( won, lost, 100 ), {}, false, closer );
        EXPECT_FALSE( run.answer );
        EXPECT_EQ( run.overrun, 0u );
        EXPECT_EQ( musicAsked(), std::vector<int>{ MUS::BATTLE_WON } );
        expectPutBack();

        ASSERT_FALSE( run.frames.empty() );
        // Reads back which sheet and frame each pixel came from, so the places can be checked
        // without comparing whole pictures.
        const kit::DecodedPicture picture( run.frames.front() );
        // The shadow peeps out on the left and below, the window stands centred, the picture's background and its
        // first frame lie at their offsets from (47, 36), and the plain OK button at (120, 410).
        EXPECT_TRUE( picture.at( summaryTopLeft.x - 8, summaryTopLeft.y + 100 ).is( ICN::WINLOSE, 1 ) );
        EXPECT_TRUE( picture.at( summaryTopLeft.x + 100, summaryTopLeft.y + kit::summaryWindowHeight + 8 ).is( ICN::WINLOSE, 1 ) );
        EXPECT_TRUE( picture.at( summaryTopLeft.x + 5, summaryTopLeft.y + 5 ).is( ICN::WINLOSE, 0 ) );
        EXPECT_EQ( picture.bounds( ICN::WINCMBT, 0 ).x, summaryTopLeft.x + 47 );
        EXPECT_EQ( picture.bounds( ICN::WINCMBT, 0 ).y, summaryTopLeft.y + 36 );
        EXPECT_EQ( picture.bounds( ICN::WINCMBT, 1 ),
                   norvane::Rect( summaryTopLeft.x + 47 + kit::summaryFrameOffsetX, summaryTopLeft.y + 36 + kit::summaryFrameOffsetY,
                                  kit::summaryFrameWidth, kit::summaryFrameHeight ) );
        EXPECT_EQ( picture.bounds( ICN::WINCMBTB, 0 ),
                   norvane::Rect( summaryTopLeft.x + 120, summaryTopLeft.y + 410, kit::summaryButtonWidth, kit::summaryButtonHeight ) );
        // Nothing of the window reaches past its saved area.
        EXPECT_EQ( picture.bounds( ICN::WINLOSE, 1 ).x, summaryTopLeft.x - 16 );
    }
}

// The fixture's clock lets the dialog delay run out on every pass, so the number of the pass tells
// which frame must be on show.
TEST_F( BattleSummaryWindows, ThePictureStepsOnTheDialogDelayAndTheFillerKeepsTheWindowsBackground )
{
    const auto enemy = summaryCommander( "Corvo", CONTROL_AI );
    // A victory animates from frame 1 on, one frame a pass.
    const Battle::SummarySides victorySides{ enemy.get(), nullptr, {}, {} };
    // Script( 4 ) is four empty polls, so the loop goes round four times before the key closes it.
    // The computer's hero has lost to a town without commander, which counts as a victory for the
    // town.
    const SummaryRun victory = runSummary( victorySides, summaryResult( lost, won ), {}, false, Script( 4 ) + summaryKey( SDLK_ESCAPE ) );
    ASSERT_GE( victory.frames.size(), 4u );
    // The window already shows frame 1 when it opens, so frames[0] is left out and frames[1] to
    // frames[3] are expected to show 1, 2 and 3. Background and current frame must be the whole
    // list, which also proves that the frame before was wiped.
    for ( uint32_t pass = 1; pass < 4; ++pass ) {
        EXPECT_EQ( kit::DecodedPicture( victory.frames[pass] ).framesOf( ICN::WINCMBT ), ( std::vector<uint32_t>{ 0, pass } ) ) << pass;
    }

    // Nobody's side to tell: the picture area shows the window itself at every pass.
    const Battle::SummarySides nobody{ nullptr, nullptr, {}, {} };
    const SummaryRun empty = runSummary( nobody, summaryResult( won, lost ), {}, false, Script( 3 ) + summaryKey( SDLK_ESCAPE ) );
    EXPECT_TRUE( musicAsked().empty() );
    ASSERT_GE( empty.frames.size(), 4u );
    for ( const norvane::Image & frame : empty.frames ) {
        const kit::DecodedPicture picture( frame );
        // The whole picture area must come from the window's own sheet. A leftover of any picture
        // sheet, even a single readable spot, would break the fill.
        EXPECT_TRUE( picture.fills( { summaryTopLeft.x + 47, summaryTopLeft.y + 36, kit::summaryPictureWidth, kit::summaryPictureHeight },
                                    ICN::WINLOSE, 0 ) );
    }
    expectPutBack();
}

// The headline stands at 175 and the message at 205. Without a headline the message moves up to
// 175 but keeps its white font, as the flight and the town show.
TEST_F( BattleSummaryWindows, TheHeadlineComesFirstAndTheMessageThirtyPixelsLowerOrInItsPlace )
{
    const auto hero = summaryCommander( "Ardan", CONTROL_HUMAN );
    const auto captain = summaryCommander( "Dene", CONTROL_HUMAN, true );
    const auto enemy = summaryCommander( "Corvo", CONTROL_AI );
    struct Case
    {
        const char * name;
        const HeroBase * attacker;
        const HeroBase * defender;
        Battle::Result result;
        // Each text comes with its distance from the top of the window.
        std::vector<std::pair<std::string, int32_t>> yellow;
        std::vector<std::pair<std::string, int32_t>> white;
    };
    const Case cases[] = {
        { "a win against a fleeing hero",
          hero.get(),
          enemy.get(),
          summaryResult( won, fled, 1200 ),
          { { "The enemy has fled!", 175 } },
          { { "For valor in combat, Ardan receives 1200 experience.", 205 } } },
        { "a captain's win", enemy.get(), captain.get(), summaryResult( lost, won, 0, 500 ), { { "A glorious victory!", 175 } }, {} },
        { "a flight", hero.get(), enemy.get(), summaryResult( fled, won ), {}, { { "The cowardly Ardan flees from battle.", 175 } } },
        { "a town without captain holds", enemy.get(), nullptr, summaryResult( lost, won ), {}, { { "A glorious victory!", 175 } } },
    };
    for ( const Case & test : cases ) {
        const SummaryRun run = runSummary( { test.attacker, test.defender, {}, {} }, test.result, {}, false, summaryKey( SDLK_ESCAPE ) );
        ASSERT_FALSE( run.frames.empty() ) << test.name;
        // The full band is compared, so a text that should not be there fails as well: the
        // captain's win has nothing below its headline, and an extra message would show up.
        EXPECT_TRUE( summarySameArea( run.frames.front(), summaryExpectedTexts( test.yellow, test.white ), summaryTextBand ) ) << test.name;
    }
}

// Tests for the word "None" by drawing it: a copy of the frame gets its strip wiped and the word
// put in, and the strip must then look the same as before. For the side with losses the same trick
// has to give a difference.
TEST_F( BattleSummaryWindows, EachSideShowsItsLostCreaturesOrNone )
{
    const auto hero = summaryCommander( "Ardan", CONTROL_HUMAN );
    const auto enemy = summaryCommander( "Corvo", CONTROL_AI );
    Battle::SummarySides sides{ hero.get(), enemy.get(), {}, {} };
    // Only the defender gets losses, so one run shows both cases.
    sides.defenderLosses.PushBack( Monster( Monster::GOBLIN ), 12 );
    const SummaryRun run = runSummary( sides, summaryResult( won, lost ), {}, false, summaryKey( SDLK_ESCAPE ) );
    ASSERT_FALSE( run.frames.empty() );

    // "None" centred at 300 for the attacker; the defender's goblins from 363 with no "None" at 360.
    norvane::Image none( summaryScreenWidth, summaryScreenHeight );
    norvane::Copy( run.frames.front(), none );
    // The strips begin two rows above the text, at 298 for a word at 300 and 358 for one at 360,
    // and span the width of the window, so anything drawn beside the word is noticed too.
    const norvane::Rect attackerBand{ summaryTopLeft.x, summaryTopLeft.y + 298, kit::summaryWindowWidth, 20 };
    const norvane::Rect defenderBand{ summaryTopLeft.x, summaryTopLeft.y + 358, kit::summaryWindowWidth, 20 };
    // Copies the strip from the same rows of the empty window and so removes whatever the summary
    // had drawn there. Without this the word would be laid over the old contents and the
    // comparison would prove nothing.
    norvane::Blit( norvane::AGG::GetICN( ICN::WINLOSE, 0 ), 0, 298, none, attackerBand.x, attackerBand.y, attackerBand.width, 20 );
    const Text word( "None", LegacyFont::SMALL );
    word.Blit( summaryTopLeft.x + ( kit::summaryWindowWidth - word.w() ) / 2, summaryTopLeft.y + 300, none );
    EXPECT_TRUE( summarySameArea( run.frames.front(), none, attackerBand ) );

    norvane::Image defenderNone( summaryScreenWidth, summaryScreenHeight );
    norvane::Copy( run.frames.front(), defenderNone );
    norvane::Blit( norvane::AGG::GetICN( ICN::WINLOSE, 0 ), 0, 358, defenderNone, defenderBand.x, defenderBand.y, defenderBand.width, 20 );
    word.Blit( summaryTopLeft.x + ( kit::summaryWindowWidth - word.w() ) / 2, summaryTopLeft.y + 360, defenderNone );
    EXPECT_FALSE( summarySameArea( run.frames.front(), defenderNone, defenderBand ) );
    const kit::DecodedPicture picture( run.frames.front() );
    // The strip above differs from "None", but it would also differ if nothing had been drawn.
    // This check rules that out: something must cover the background where the creatures belong.
    EXPECT_FALSE( picture.fills( { summaryTopLeft.x + 25, summaryTopLeft.y + 363, 270, 30 }, ICN::WINLOSE, 0 ) );
}

// Covers both buttons of the restart offer: restart has to leave at once with a true answer, and
// OK has to go on as if no offer had been made.
TEST_F( BattleSummaryWindows, AnAutomaticBattleOffersRestartWhichReturnsAtOnceWithoutArtifacts )
{
    const auto hero = summaryCommander( "Ardan", CONTROL_HUMAN );
    const auto enemy = summaryCommander( "Corvo", CONTROL_AI );
    const Battle::SummarySides sides{ hero.get(), enemy.get(), {}, {} };
    // The human winner does have artifacts to see, so their absence after a restart can only come
    // from the choice of restart.
    const std::vector<Artifact> spoils{ Artifact( Artifact::SPIKED_HELM ), Artifact( Artifact::ULTIMATE_CROWN ) };

    for ( const bool evil : { false, true } ) {
        // Set before the run, since the window picks its sheets by this setting. TearDown brings
        // back the earlier value.
        Settings::Get().SetEvilInterface( evil );
        // The script has the one click and nothing more. If an artifact were shown after it, the
        // window would go on polling and the overrun would tell.
        const SummaryRun run = runSummary( sides, summaryResult( won, lost ), spoils, true, summaryClick( restartCentre ) );
        EXPECT_TRUE( run.answer ) << evil;
        EXPECT_EQ( run.overrun, 0u ) << evil;
        EXPECT_EQ( soundsAsked(), 0u ) << evil;
        expectPutBack();
        ASSERT_FALSE( run.frames.empty() );
        for ( const norvane::Image & frame : run.frames ) {
            EXPECT_TRUE( kit::DecodedPicture( frame ).framesOf( ICN::WINLOSEB ).empty() ) << evil;
        }
        // Both generated buttons, cut from the campaign buttons of the interface, and no plain OK.
        const kit::DecodedPicture picture( run.frames.front() );
        const int campaign = evil ? ICN::CAMPXTRE : ICN::CAMPXTRG;
        EXPECT_TRUE( picture.at( shadowOkCentre.x, shadowOkCentre.y ).is( campaign, 4 ) ) << evil;
        EXPECT_TRUE( picture.at( restartCentre.x, restartCentre.y ).is( campaign, 2 ) ) << evil;
        EXPECT_TRUE( picture.framesOf( evil ? ICN::WINCMBBE : ICN::WINCMBTB ).empty() ) << evil;
    }

    // OK with the restart offer goes on to the artifacts, with the plain OK button.
    Settings::Get().SetEvilInterface( false );
    // Three closings for three phases: the OK of the offer ends the outcome, the plain OK the
    // first artifact and the key the second. The second click uses the other centre because the
    // button has changed places by then.
    const SummaryRun ok = runSummary( sides, summaryResult( won, lost ), spoils, true,
                                      summaryClick( shadowOkCentre ) + summaryClick( plainOkCentre ) + summaryKey( SDLK_RETURN ) );
    EXPECT_FALSE( ok.answer );
    EXPECT_EQ( ok.overrun, 0u );
    const kit::DecodedPicture artifactPhase( ok.frames.back() );
    EXPECT_FALSE( artifactPhase.framesOf( ICN::WINLOSEB ).empty() );
    EXPECT_TRUE( artifactPhase.framesOf( ICN::CAMPXTRG ).empty() );
    EXPECT_TRUE( artifactPhase.at( plainOkCentre.x, plainOkCentre.y ).is( ICN::WINCMBTB, 0 ) );
    expectPutBack();
}

// One run through the outcome and two spoils, of which the first is captured and the second
// vanishes. Frames, sounds and the text written to stderr together tell what was shown when.
TEST_F( BattleSummaryWindows, TheArtifactsPhaseShowsEachSpoilUntilOkAndItsDescriptionWhileTheRightButtonIsHeld )
{
    const auto hero = summaryCommander( "Ardan", CONTROL_HUMAN );
    const auto enemy = summaryCommander( "Corvo", CONTROL_AI );
    const Battle::SummarySides sides{ hero.get(), enemy.get(), {}, {} };
    const Artifact helm( Artifact::SPIKED_HELM );
    const Artifact crown( Artifact::ULTIMATE_CROWN );

    // In this mode the text of the description window is also written to stderr, where the test
    // can search it. Capture and mode are both ended right after the run.
    Logging::setTextSupportMode( true );
    testing::internal::CaptureStderr();
    // The key ends the outcome, the empty poll lets the picture step once, the right press opens
    // the description of the helm, the click ends the helm and the last key the crown.
    const SummaryRun run = runSummary( sides, summaryResult( won, lost ), { helm, crown }, false,
                                       summaryKey( SDLK_RETURN ) + Script( 1 ) + summaryRightHold( artifactFrameCentre ) +
                                           summaryClick( plainOkCentre ) + summaryKey( SDLK_RETURN ) );
    const std::string said = testing::internal::GetCapturedStderr();
    Logging::setTextSupportMode( false );
    EXPECT_FALSE( run.answer );
    EXPECT_EQ( run.overrun, 0u );
    expectPutBack();
    EXPECT_NE( said.find( helm.GetDescription() ), std::string::npos ) << said;
    // The right button was pressed over the helm only, so the crown's description must not turn
    // up.
    EXPECT_EQ( said.find( crown.GetDescription() ), std::string::npos ) << said;
    // A captured artifact sounds the pick-up; a vanishing one does not.
    EXPECT_EQ( soundsAsked(), 1u );

    // Poll 1 closes the outcome; polls 2 and 3 begin with the helm shown, the last one with the crown.
    ASSERT_GE( run.frames.size(), 4u );
    const norvane::Image & helmFrame = run.frames[2];
    const norvane::Image & crownFrame = run.frames.back();
    for ( const norvane::Image * frame : { &helmFrame, &crownFrame } ) {
        const kit::DecodedPicture picture( *frame );
        EXPECT_EQ( picture.bounds( ICN::WINLOSEB, 0 ), norvane::Rect( summaryTopLeft.x + 119, summaryTopLeft.y + 310,
                                                                      kit::summaryArtifactFrameSide, kit::summaryArtifactFrameSide ) );
        EXPECT_TRUE( picture.at( plainOkCentre.x, plainOkCentre.y ).is( ICN::WINCMBTB, 0 ) );
        // The casualties are not drawn again.
        EXPECT_TRUE( picture.fills( { summaryTopLeft.x + 25, summaryTopLeft.y + 270, 270, 25 }, ICN::WINLOSE, 0 ) );
    }
    // The picture is gone with the window drawn again for an artifact, and comes back at the next step.
    EXPECT_TRUE( kit::DecodedPicture( crownFrame ).framesOf( ICN::WINCMBT ).empty() );
    // Two frames are the background and one frame of the animation. The crown is closed on its
    // first poll, before a step could draw them again.
    EXPECT_EQ( kit::DecodedPicture( helmFrame ).framesOf( ICN::WINCMBT ).size(), 2u );
    // Draws the sprite once more over a copy of the frame. If it was already there at that place,
    // nothing changes and the areas stay equal. The place (127, 318) lies 8 pixels inside the
    // artifact's frame at (119, 310).
    const auto artifactDrawn = []( const norvane::Image & frame, const Artifact & artifact ) {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::ARTIFACT, artifact.IndexSprite64() );
        norvane::Image expected( summaryScreenWidth, summaryScreenHeight );
        norvane::Copy( frame, expected );
        norvane::Blit( sprite, expected, summaryTopLeft.x + 127, summaryTopLeft.y + 318 );
        return summarySameArea( frame, expected, { summaryTopLeft.x + 127, summaryTopLeft.y + 318, sprite.width(), sprite.height() } );
    };
    EXPECT_TRUE( artifactDrawn( helmFrame, helm ) );
    EXPECT_TRUE( artifactDrawn( crownFrame, crown ) );

    std::string vanished = "As you reach for the %{name}, it mysteriously disappears.";
    StringReplace( vanished, "%{name}", crown.GetName() );
    // Compares the first 60 rows of the band, 170 to 229 in the window. The artifact's own text
    // follows further down and is not part of the expected picture.
    EXPECT_TRUE( summarySameArea( helmFrame, summaryExpectedTexts( { { "You have captured an enemy artifact!", 175 } }, {} ),
                                  { summaryTextBand.x, summaryTextBand.y, summaryTextBand.width, 60 } ) );
    EXPECT_TRUE( summarySameArea( crownFrame, summaryExpectedTexts( { { vanished, 175 } }, {} ),
                                  { summaryTextBand.x, summaryTextBand.y, summaryTextBand.width, 60 } ) );
}

// The human defender has lost, so the outcome and its tune are those of a defeat, and the spoils
// belong to the computer. Of the three, only the one that vanishes is worth a window.
TEST_F( BattleSummaryWindows, AComputerWinnerShowsOnlyTheUltimateArtifactsWithTheEnemysText )
{
    const auto hero = summaryCommander( "Ardan", CONTROL_HUMAN );
    const auto enemy = summaryCommander( "Corvo", CONTROL_AI );
    const Battle::SummarySides sides{ enemy.get(), hero.get(), {}, {} };
    const Artifact crown( Artifact::ULTIMATE_CROWN );
    // The ultimate artifact stands between two ordinary ones, so both an artifact before it and
    // one after it have to be passed over.
    const std::vector<Artifact> spoils{ Artifact( Artifact::SPIKED_HELM ), crown, Artifact( Artifact::MAGIC_BOOK ) };

    // The outcome, then one artifact: a second one would overrun the script.
    const SummaryRun run =
        runSummary( sides, summaryResult( won, lost ), spoils, false, summaryKey( SDLK_ESCAPE ) + summaryKey( SDLK_RETURN ) );
    EXPECT_FALSE( run.answer );
    EXPECT_EQ( run.overrun, 0u );
    EXPECT_EQ( musicAsked(), std::vector<int>{ MUS::BATTLE_LOST } );
    EXPECT_EQ( soundsAsked(), 0u );
    expectPutBack();
    // One poll for the outcome and one for the crown, so the back frame is the crown's.
    ASSERT_EQ( run.frames.size(), 2u );
    std::string vanished = "As your enemy reaches for the %{name}, it mysteriously disappears.";
    StringReplace( vanished, "%{name}", crown.GetName() );
    EXPECT_TRUE( summarySameArea( run.frames.back(), summaryExpectedTexts( { { vanished, 175 } }, {} ),
                                  { summaryTextBand.x, summaryTextBand.y, summaryTextBand.width, 60 } ) );

    // Without a loser (both fled sides are not losers here: nobody won) there is no artifacts phase at all.
    const SummaryRun noWinner = runSummary( sides, summaryResult( 0, 0 ), spoils, false, summaryKey( SDLK_RETURN ) );
    EXPECT_EQ( noWinner.overrun, 0u );
    // A single poll means that the one key ended everything, although the spoils were handed over
    // here as well.
    EXPECT_EQ( noWinner.polls, 1u );
}

// This window is opened directly and not through runSummary(), so each round clears the audio
// record itself. It relies on the display still being untouched, which expectPutBack() has
// confirmed for the round before.
TEST_F( BattleSummaryWindows, NecromancyNamesTheRaisedCountAndClosesOnReady )
{
    struct Case
    {
        uint32_t raised;
        Script script;
    };
    // One raised creature calls for the singular name and seven for the plural. The two rows also
    // close the window in different ways, by key and by a click on the button, which here starts
    // at 121.
    const Case cases[] = { { 1, summaryKey( SDLK_RETURN ) }, { 7, summaryClick( summaryAt( 121 + 40, 410 + 15 ) ) } };
    for ( const Case & test : cases ) {
        _audio.clear();
        kit::DialogEvents events( test.script );
        Battle::ShowBattleNecromancy( test.raised, Monster::SKELETON );
        EXPECT_EQ( events.overrun(), 0u ) << test.raised;
        EXPECT_EQ( soundsAsked(), 1u );
        EXPECT_TRUE( musicAsked().empty() );
        expectPutBack();

        const Monster skeleton( Monster::SKELETON );
        std::string message = "Practicing the dark arts of necromancy, you are able to raise %{count} of the enemy's dead to return under "
                              "your service as %{monster}.";
        StringReplace( message, "%{count}", std::to_string( test.raised ) );
        StringReplace( message, "%{monster}", test.raised == 1 ? skeleton.GetName() : skeleton.GetMultiName() );
        ASSERT_FALSE( events.frames().empty() );
        const norvane::Image & frame = events.frames().front();
        EXPECT_TRUE( summarySameArea( frame, summaryExpectedTexts( { { "Necromancy!", 175 } }, { { message, 205 } } ),
                                      { summaryTextBand.x, summaryTextBand.y, summaryTextBand.width, 80 } ) )
            << test.raised;

        // The small picture centred on the display below the message, by its own height once more.
        TextBox box( message, LegacyFont::NORMAL, 270 );
        const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::MONS32, skeleton.GetSpriteIndex() );
        // With a message 40 rows high and a sprite of 30, for example, the picture would begin 205
        // + 40 + 30 = 275 rows below the top of the window.
        const int32_t top = summaryTopLeft.y + 205 + box.h() + sprite.height();
        norvane::Image expected( summaryScreenWidth, summaryScreenHeight );
        norvane::Copy( frame, expected );
        // The window's own picture under the sprite, then the sprite: a shadow in it darkens what lies below.
        const int32_t left = ( summaryScreenWidth - sprite.width() ) / 2;
        // The source corner is the same point counted from the window, so the sheet's own pixels
        // return to where they came from and the background matches before the sprite is laid over
        // it.
        norvane::Blit( norvane::AGG::GetICN( ICN::WINLOSE, 0 ), left - summaryTopLeft.x, top - summaryTopLeft.y, expected, left, top,
                       sprite.width(), sprite.height() );
        norvane::Blit( sprite, expected, left, top );
        // The count lies over the picture from 30 rows down.
        EXPECT_TRUE( summarySameArea(
            frame, expected, { ( summaryScreenWidth - sprite.width() ) / 2, top, sprite.width(), std::min( sprite.height(), 30 ) } ) );
        // The count centred 30 rows below the sprite's top: whatever hides the window there lies within its box (and
        // the few window pixels beside a letter that are too few to read).
        const Text count( std::to_string( test.raised ), LegacyFont::SMALL );
        const kit::DecodedPicture decoded( frame );
        // Starts with the left edge at the far right and the right edge at -1. If nothing hides
        // the window, both range checks below would pass with these values, and only the last one,
        // right not less than left, fails.
        norvane::Rect covered{ summaryScreenWidth, 0, 0, 0 };
        int32_t right = -1;
        for ( int32_t y = top + 30; y < top + 30 + count.h(); ++y ) {
            for ( int32_t x = summaryTopLeft.x; x < summaryTopLeft.x + kit::summaryWindowWidth; ++x ) {
                if ( !decoded.at( x, y ).is( ICN::WINLOSE, 0 ) ) {
                    covered.x = std::min( covered.x, x );
                    right = std::max( right, x );
                }
            }
        }
        const int32_t countLeft = ( summaryScreenWidth - count.w() ) / 2;
        // Four pixels are allowed on either side of the count's box.
        EXPECT_GE( covered.x, countLeft - 4 ) << test.raised;
        EXPECT_LT( right, countLeft + count.w() + 4 ) << test.raised;
        EXPECT_GE( right, covered.x ) << test.raised;

        const kit::DecodedPicture picture( frame );
        EXPECT_EQ( picture.framesOf( ICN::WINCMBT ), ( std::vector<uint32_t>{ 0, 1 } ) );
        EXPECT_TRUE( picture.at( summaryTopLeft.x + 121 + 5, summaryTopLeft.y + 415 ).is( ICN::WINCMBTB, 0 ) );
    }
}

// Takes the way through the arena and a real battle screen, to check that the commanders and
// losses of the two forces reach the windows. The background is a drawn scene this time, so it is
// compared with a copy and not by expectPutBack().
TEST_F( BattleSummaryWindows, TheBattleScreenOpensTheWindowsWithItsForcesCommanders )
{
    std::vector<kit::AggEntry> entries = kit::datasetBattleSummaryEntries();
    // The screen draws the peasants of the attacking force and needs their animation record. The
    // list begins with the summary sheets because the windows opened later still draw from them.
    entries.push_back( { Bin_Info::GetFilename( Monster::PEASANT ), kit::frmBytes( kit::datasetPeasantRecord() ) } );
    _sheets.replace( entries );
    // Must be installed before the battle is built, as the arena gets its interface from here.
    Battle::Interface::SetMaker(
        []( Battle::Arena & arena, const int32_t tileIndex ) { return std::make_unique<Battle::BattleScreen>( arena, tileIndex ); } );

    // Declared outside the block below, so the commander outlives the battle that refers to it.
    auto hero = summaryCommander( "Ardan", CONTROL_HUMAN );
    {
        const auto battle = kit::BattleBuilder()
                                .attacker( Monster::PEASANT, 10, 0 )
                                .attackerCommander( *hero )
                                .defender( Monster::GOBLIN, 5, 10 )
                                .shown()
                                .build();
        Battle::Arena & arena = battle->arena();
        // Makes sure that the maker was used. With another interface the windows below would not
        // be those of the battle screen.
        ASSERT_NE( dynamic_cast<Battle::BattleScreen *>( Battle::Arena::GetInterface() ), nullptr );

        // The scene stays as the screen drew it; the window comes and goes over it.
        norvane::Display & display = norvane::Display::instance();
        norvane::Image scene( display.width(), display.height() );
        norvane::Copy( display, scene );
        // Forgets what was asked for while the battle was being built, so that the tune checked
        // below is the window's own.
        _audio.clear();
        kit::DialogEvents summary( summaryKey( SDLK_ESCAPE ) );
        EXPECT_FALSE( arena.DialogBattleSummary( summaryResult( won, lost, 40 ), {}, false ) );
        EXPECT_EQ( musicAsked(), std::vector<int>{ MUS::BATTLE_WON } );
        // No spoils were given, so one key and one poll are enough.
        ASSERT_EQ( summary.frames().size(), 1u );
        // The attacking force's commander is the human side; neither force has lost anything yet.
        const norvane::Image expected =
            summaryExpectedTexts( { { "A glorious victory!", 175 } }, { { "For valor in combat, Ardan receives 40 experience.", 205 } } );
        EXPECT_TRUE( summarySameArea( summary.frames().front(), expected, summaryTextBand ) );
        // No creature pictures left of the centred "None".
        EXPECT_TRUE( kit::DecodedPicture( summary.frames().front() )
                         .fills( { summaryTopLeft.x + 25, summaryTopLeft.y + 303, 90, 20 }, ICN::WINLOSE, 0 ) );
        EXPECT_TRUE( summarySameArea( display, scene, { 0, 0, display.width(), display.height() } ) );

        kit::DialogEvents necromancy( summaryKey( SDLK_RETURN ) );
        arena.DialogBattleNecromancy( 3, Monster::SKELETON );
        EXPECT_EQ( necromancy.overrun(), 0u );
        EXPECT_TRUE( summarySameArea( display, scene, { 0, 0, display.width(), display.height() } ) );
    }
}

namespace {
    // The folder for the pictures comes from the environment. A variable that is set but empty
    // counts as unset, and then the folder "gallery" under the working directory is used.
    std::string summaryGalleryFolder()
    {
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return folder;
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }
} // namespace

// Collects the pictures for both interfaces first and checks them afterwards. Each file is written
// before its checksum is compared, so a picture that has changed can be opened at the path given
// in the failure.
TEST_F( BattleSummaryWindows, GalleryOfTheEndOfBattleWindowsInBothInterfaces )
{
    // A change to any of these pictures must be looked at, then its checksum updated.
    const std::map<std::string, uint32_t> checksums{
        { "battle_summary_win_good.png", 2012248113U },        { "battle_summary_win_evil.png", 280323740U },
        { "battle_summary_flight_good.png", 51918654U },       { "battle_summary_flight_evil.png", 2094106357U },
        { "battle_summary_surrender_good.png", 1311208879U },  { "battle_summary_surrender_evil.png", 3511892282U },
        { "battle_summary_loss_good.png", 1731353457U },       { "battle_summary_loss_evil.png", 82810607U },
        { "battle_summary_no_captain_good.png", 2998207323U }, { "battle_summary_no_captain_evil.png", 2102637353U },
        { "battle_summary_artifact_good.png", 3620373756U },   { "battle_summary_artifact_evil.png", 626902216U },
        { "battle_necromancy_good.png", 3445881261U },         { "battle_necromancy_evil.png", 114319086U },
    };

    const auto hero = summaryCommander( "Ardan", CONTROL_HUMAN );
    const auto enemy = summaryCommander( "Corvo", CONTROL_AI );
    Battle::SummarySides sides{ hero.get(), enemy.get(), {}, {} };
    // One kind of creature on one side and two on the other, so the gallery shows rows of
    // different lengths.
    sides.attackerLosses.PushBack( Monster( Monster::PEASANT ), 4 );
    sides.defenderLosses.PushBack( Monster( Monster::GOBLIN ), 12 );
    sides.defenderLosses.PushBack( Monster( Monster::ORC ), 3 );
    const Battle::SummarySides townSides{ enemy.get(), nullptr, {}, {} };

    std::map<std::string, norvane::Image> pictures;
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        // Completes the names used as keys; they have to match the keys of the checksums letter
        // for letter.
        const std::string theme = evil ? "_evil.png" : "_good.png";
        const Script escape = summaryKey( SDLK_ESCAPE );
        // The run is a temporary, and its first frame is copied into the map before the statement
        // ends.
        pictures["battle_summary_win" + theme] = runSummary( sides, summaryResult( won, fled, 350 ), {}, false, escape ).frames.front();
        pictures["battle_summary_flight" + theme] = runSummary( sides, summaryResult( fled, won ), {}, false, escape ).frames.front();
        // The only picture taken with the restart offer, so this pair also shows the two generated
        // buttons. Escape closes the window without choosing a restart.
        pictures["battle_summary_surrender" + theme] =
            runSummary( sides, summaryResult( surrendered, won ), {}, true, escape ).frames.front();
        pictures["battle_summary_loss" + theme] = runSummary( sides, summaryResult( lost, won ), {}, false, escape ).frames.front();
        pictures["battle_summary_no_captain" + theme] =
            runSummary( townSides, summaryResult( lost, won ), {}, false, escape ).frames.front();
        // The artifact as it stands after one step of the picture.
        const SummaryRun artifact = runSummary( sides, summaryResult( won, lost ), { Artifact( Artifact::SPIKED_HELM ) }, false,
                                                summaryKey( SDLK_RETURN ) + Script( 1 ) + escape );
        // Outcome, empty poll and closing key make three polls. The index 2 below is the frame at
        // the last of them, after the picture has stepped.
        ASSERT_EQ( artifact.frames.size(), 3u );
        pictures["battle_summary_artifact" + theme] = artifact.frames[2];

        // The necromancy window does not go through runSummary(), so the clean background has to
        // be laid here.
        norvane::Display::instance().fill( summaryUntouchedColour );
        kit::DialogEvents events( escape );
        Battle::ShowBattleNecromancy( 25, Monster::SKELETON );
        pictures["battle_necromancy" + theme] = events.frames().front();
    }

    const std::string folder = summaryGalleryFolder();
    std::filesystem::create_directories( folder );
    // The loop follows the checksums, not the pictures: a picture added above is saved and checked
    // only when it has a row in that table.
    for ( const auto & expected : checksums ) {
        const auto picture = pictures.find( expected.first );
        ASSERT_NE( picture, pictures.end() ) << expected.first;
        const std::string path = folder + "/" + expected.first;
        ASSERT_TRUE( norvane::Save( picture->second, path ) ) << path;
        // The checksum covers the raw colour layer, so it does not depend on how the file was
        // compressed.
        const std::vector<uint8_t> pixels = kit::imageLayer( picture->second );
        EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected.second ) << "see " << path;
    }
}
