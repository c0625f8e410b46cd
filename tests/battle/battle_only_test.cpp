// The battle-only mode, played through the real input loop of its set-up screen on a
// display larger than the screen: clicks on the pixels of the screen's layout, keys
// bound to the hotkeys, the number dialog answered with typed digits, message boxes
// read back from their echo in text support mode. The item pickers answer from a
// script in their place; the battle itself is decided by a recording resolver, except
// in the walks, which fight it on the battle screen or unshown.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "agg_image.h"
#include "army.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "battle_arena.h"
#include "battle_army.h"
#include "battle_command.h"
#include "battle_interface.h"
#include "battle_loader.h"
#include "battle_only.h"
#include "battle_troop.h"
#include "color.h"
#include "cursor.h"
#include "dialog_game.h"
#include "dialog_program.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_mode.h"
#include "game_newgame.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_battle_walk.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_image.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "localevent.h"
#include "logging.h"
#include "monster.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "troop.h"
#include "turn_dialogs.h"
#include "ui_text.h"
#include "world.h"

namespace battle_only_test {
    namespace {
        using Polls = std::vector<std::vector<SDL_Event>>;

        // The display is wider and taller than the 640 by 480 set-up area, which leaves a margin
        // of 80 columns on the left and right and 60 rows above and below. Drawing that strays out
        // of the area lands in that margin, where walkWholeGame looks for it.
        constexpr int32_t onlyDisplayWidth = 800;
        constexpr int32_t onlyDisplayHeight = 600;
        // Colour 64 never occurs in a coded frame.
        constexpr uint8_t onlyUntouchedColour = 64;
        // Another theme than the screen's own pointer, so that putting it back shows.
        constexpr int onlyCursorTheme = 0x2000;
        // Serves in two roles: as the answer of a cancelled hero picker, and as the preselected id
        // the tests expect when the side has no hero yet.
        constexpr int noHero = 72;
        // Besides naming the hero, this id is the number of Down presses that reach its row in the
        // real hero picker, so a new value changes the length of that script as well.
        constexpr int rightHeroId = 5;

        // Screen points of the set-up screen, whose inner area is centred on the display.
        struct OnlyLayout
        {
            // Comes to (80, 60). All the other points are offsets from it, so a new display size
            // moves them together.
            norvane::Point origin{ ( onlyDisplayWidth - 640 ) / 2, ( onlyDisplayHeight - 480 ) / 2 };

            // The offsets 50 and 46 lead to the middle of the 101 by 93 portrait area. The right
            // portrait is clicked at (80 + 445 + 50, 60 + 72 + 46), which is (575, 178).
            norvane::Point portrait( const bool right ) const { return { origin.x + ( right ? 445 : 93 ) + 50, origin.y + 72 + 46 }; }

            // Rows 0 to 3: attack, defense, power, knowledge.
            norvane::Point primaryCell( const bool right, const int row ) const
            {
                // Rows are 33 pixels apart and 16 steps into the cell. The left attack cell is hit
                // at (311, 126), the left knowledge cell, row 3, at (311, 225).
                return { origin.x + ( right ? 390 : 215 ) + 16, origin.y + 50 + row * 33 + 16 };
            }

            norvane::Point secondaryCell( const bool right, const int slot ) const
            {
                // Slots run from 0 to 7 in a single row. Left slot 7, which the whole-game walk
                // uses, is hit at x = 80 + 22 + 231 + 16 = 349 and y = 275.
                return { origin.x + ( right ? 353 : 22 ) + slot * 33 + 16, origin.y + 199 + 16 };
            }

            norvane::Point armyCell( const bool right, const int slot ) const
            {
                // Left slot 4, where the whole-game walk adds its troop, is hit at x = 80 + 36 +
                // 180 + 21 = 317 and y = 348.
                return { origin.x + ( right ? 381 : 36 ) + slot * 45 + 21, origin.y + 267 + 21 };
            }

            norvane::Point artifactCell( const bool right, const int slot ) const
            {
                // Seven cells make a row, so the remainder gives the column and the quotient the
                // row. Left slot 8 is column 1 of row 1, hit at (80 + 23 + 36 + 17, 60 + 347 + 36
                // + 17), which is (156, 460).
                return { origin.x + ( right ? 367 : 23 ) + ( slot % 7 ) * 36 + 17, origin.y + 347 + ( slot / 7 ) * 36 + 17 };
            }

            // Unlike the cell helpers, this and aiBox give the top left corner of the box, because
            // the picture checks compare sprites from there. A caller that wants to click the box
            // has to step inside first; the tests add 12 both ways.
            norvane::Point humanBox() const { return { origin.x + 500, origin.y + 425 }; }
            norvane::Point aiBox() const { return { origin.x + 575, origin.y + 425 }; }
            norvane::Point startButton() const { return { origin.x + 320, origin.y + 440 }; }
        };

        // A click takes up two polls. Tests that pick frames by number count on this: after one
        // click at the start of a script, the next batch is frame 2.
        void addOnlyClick( Polls & polls, const norvane::Point & point )
        {
            for ( std::vector<SDL_Event> & poll : kit::leftClick( point.x, point.y ) ) {
                polls.push_back( std::move( poll ) );
            }
        }

        void addRightPress( Polls & polls, const norvane::Point & point )
        {
            // Motion and press share one batch, so the pointer is already over the point when the
            // button goes down. The release waits for the next poll, which gives the screen one
            // pass with the button held.
            polls.push_back( { kit::mouseMotion( point.x, point.y ), kit::mouseDown( SDL_BUTTON_RIGHT, point.x, point.y ) } );
            polls.push_back( { kit::mouseUp( SDL_BUTTON_RIGHT, point.x, point.y ) } );
        }

        // The number dialog: the shown number erased, the digits typed one key per poll, then Enter.
        void addTypedNumber( Polls & polls, const std::string & digits )
        {
            // The loop does not know what number is shown, so it sends six erasing presses, enough
            // for any number of up to six digits. Typing "20" therefore costs 6 + 2 + 1 = 9 polls.
            for ( int i = 0; i < 6; ++i ) {
                polls.push_back( kit::keyStroke( SDLK_BACKSPACE ) );
            }
            for ( const char digit : digits ) {
                // SDL gives the digit keys consecutive codes, so '7' becomes SDLK_0 + 7, which is
                // SDLK_7. The string must hold digits and nothing else.
                polls.push_back( kit::keyStroke( SDLK_0 + ( digit - '0' ) ) );
            }
            polls.push_back( kit::keyStroke( SDLK_RETURN ) );
        }

        // What the pickers answer, in order; each empty list answers with the picker's cancel.
        struct PickerScript
        {
            std::deque<int> heroes;
            std::deque<int> monsters;
            std::deque<int> artifacts;
            std::deque<Skill::Secondary> skills;
            std::deque<int> spells;
            // Runs the other way from the queues above: SelectHeroes writes here the id it was
            // opened with, so a test can check which hero the screen meant to highlight.
            std::vector<int> heroPresets;
        };

        // Keeps a reference to the script and not a copy, so the fixture can refill or reset its
        // script between cases without installing new pickers. The script must outlive this
        // object, which is why TearDown removes the answerer while the fixture still exists.
        class ScriptedPickers : public Dialog::Answerer
        {
        public:
            explicit ScriptedPickers( PickerScript & script ) : _script( script ) {}

            int SelectHeroes( const int preselected ) override
            {
                // The preset is noted before the answer is taken, so a cancelled picker leaves its
                // trace too.
                _script.heroPresets.push_back( preselected );
                return next( _script.heroes, noHero );
            }
            Monster SelectMonster( int /* preselected */ ) override { return Monster( next( _script.monsters, Monster::UNKNOWN ) ); }
            Artifact SelectArtifact( int /* preselected */ ) override { return Artifact( next( _script.artifacts, Artifact::UNKNOWN ) ); }
            Skill::Secondary SelectSecondarySkill() override
            {
                // Skills are queued as whole objects and not as ids, so next() cannot serve them.
                // A default-made skill stands for the cancel here.
                if ( _script.skills.empty() ) {
                    return {};
                }
                const Skill::Secondary skill = _script.skills.front();
                _script.skills.pop_front();
                return skill;
            }
            Spell SelectSpell( int /* preselected */ ) override { return Spell( next( _script.spells, Spell::NONE ) ); }

        private:
            // Takes answers from the front, and falls back to the cancel value when none are left.
            // With the heroes queue holding just 5, the first picker answers 5 and any further one
            // answers 72. A picker that opens unexpectedly is thus cancelled without stopping the
            // test.
            static int next( std::deque<int> & answers, const int cancel )
            {
                if ( answers.empty() ) {
                    return cancel;
                }
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            }

            PickerScript & _script;
        };

        // What the battle entry was asked to fight.
        struct Fight
        {
            // Pairs of monster id and count in slot order, as stacksOf makes them; empty slots do
            // not appear.
            std::vector<std::pair<int, uint32_t>> attacker;
            std::vector<std::pair<int, uint32_t>> defender;
            bool attackerHuman{ false };
            bool defenderHuman{ false };
            // Tells the two kinds of right side apart: a hero's army has a commander, the plain
            // monster army has none.
            bool defenderHasCommander{ false };
        };

        // Reduces an army to the pairs that matter for comparing. Empty slots are passed over, so
        // the position is lost: pikemen alone in slot 1 give the same list as pikemen alone in
        // slot 0.
        std::vector<std::pair<int, uint32_t>> stacksOf( const Army & army )
        {
            std::vector<std::pair<int, uint32_t>> stacks;
            for ( size_t slot = 0; slot < army.Size(); ++slot ) {
                const Troop * troop = army.GetTroop( slot );
                if ( troop->isValid() ) {
                    stacks.emplace_back( troop->GetID(), troop->GetCount() );
                }
            }
            return stacks;
        }

        // A result of zero means the whole picture has that one colour. Filling the display
        // beforehand with a colour no drawn frame contains turns this into a test that everything
        // drawn was taken away again.
        size_t pixelsOutside( const norvane::Image & image, const uint8_t colour )
        {
            size_t count = 0;
            for ( int32_t i = 0; i < image.width() * image.height(); ++i ) {
                count += image.image()[i] != colour ? 1 : 0;
            }
            return count;
        }

        // Whether the picture shows, in rows [top, bottom) of the screen's width, exactly the window's own picture with
        // the text written centred on the screen at y + 29.
        bool showsTitle( const norvane::Image & picture, const OnlyLayout & layout, const std::string & title )
        {
            // The expected picture is built anew from the window sprite and the title, then
            // compared with the display. This tests the text, its font and its centring together,
            // without a stored image.
            norvane::Image expected( 640, 480 );
            expected.fill( 0 );
            norvane::Blit( norvane::AGG::GetICN( ICN::SWAPWIN, 0 ), 0, 0, expected, 0, 0, 640, 480 );
            const Text text( title, LegacyFont::NORMAL );
            text.Blit( 320 - text.w() / 2, 29, expected );
            // Rows 20 to 49 enclose the title, and they are compared over the full width, so the
            // rest of a longer earlier title would fail as well. Row 29, column 0 is pixel (60 +
            // 29) * 800 + 80 = 71280 of the display and 29 * 640 = 18560 of the expected picture.
            for ( int32_t y = 20; y < 50; ++y ) {
                for ( int32_t x = 0; x < 640; ++x ) {
                    if ( picture.image()[( layout.origin.y + y ) * picture.width() + layout.origin.x + x] != expected.image()[y * 640 + x] ) {
                        return false;
                    }
                }
            }
            return true;
        }

        // The empty portrait area: colour 0 with "N/A" in the middle.
        bool showsNoHero( const norvane::Image & picture, const norvane::Point & corner )
        {
            // The size must match the portrait area on the screen, because all 101 by 93 pixels
            // are compared and one difference is enough for false. The text starts at row 93 / 2 -
            // 8 = 38, with the half rounded down to 46.
            norvane::Image expected( 101, 93 );
            expected.fill( 0 );
            const Text text( "N/A", LegacyFont::NORMAL );
            text.Blit( ( 101 - text.w() ) / 2, 93 / 2 - 8, expected );
            for ( int32_t y = 0; y < 93; ++y ) {
                for ( int32_t x = 0; x < 101; ++x ) {
                    if ( picture.image()[( corner.y + y ) * picture.width() + corner.x + x] != expected.image()[y * 101 + x] ) {
                        return false;
                    }
                }
            }
            return true;
        }

        // A box of the Human/AI choice at its corner: its left edge, which neither the tick nor the label covers.
        bool showsBox( const norvane::Image & picture, const norvane::Point & corner )
        {
            // The last argument limits the comparison to a strip 3 wide and 24 high. It ends just
            // before column corner.x + 3, where showsTick expects the tick to begin, so the answer
            // is the same for a ticked and an unticked box.
            return kit::showsSprite( picture, norvane::AGG::GetICN( ICN::CELLWIN, 1 ), corner.x, corner.y, false, { corner.x, corner.y, 3, 24 } );
        }

        // The tick in the box of that corner.
        bool showsTick( const norvane::Image & picture, const norvane::Point & corner )
        {
            return kit::showsSprite( picture, norvane::AGG::GetICN( ICN::CELLWIN, 2 ), corner.x + 3, corner.y + 2, false,
                                     { 0, 0, picture.width(), picture.height() } );
        }

        // The race, a space and the name, put together as the screen's title does it. Tests join
        // this with " vs " and the other side, and showsTitle compares the result pixel by pixel.
        std::string heroTitle( const Heroes & hero )
        {
            return std::string( Race::String( hero.GetRace() ) ) + " " + hero.GetName();
        }

        // The state of a battle as its first command was applied, and its result.
        class OnlyArenaRecorder : public Battle::Arena::Observer
        {
        public:
            // The observer is a single process-wide slot, held for as long as this object lives.
            // It has to be made before the battle starts and stay in scope until the battle ends.
            // Copying is forbidden because the destructor of a copy would empty the slot while the
            // first recorder was still in use.
            OnlyArenaRecorder() { Battle::Arena::SetObserver( this ); }
            OnlyArenaRecorder( const OnlyArenaRecorder & ) = delete;
            OnlyArenaRecorder & operator=( const OnlyArenaRecorder & ) = delete;
            ~OnlyArenaRecorder() override { Battle::Arena::SetObserver( nullptr ); }

            void commandApplied( const Battle::Arena & arena, const Battle::Command & /* command */ ) override
            {
                // Without this return each later command would overwrite the opening state. The
                // flag also proves that a battle took place at all, so tests assert it before they
                // read the other fields.
                if ( started ) {
                    return;
                }
                started = true;
                force1 = unitsOf( arena.GetForce1() );
                force2 = unitsOf( arena.GetForce2() );
                // The commanders are kept as bare addresses, so a test can check that the arena
                // was given the very hero objects of the world and not copies of them.
                commander1 = arena.GetForce1().GetCommander();
                commander2 = arena.GetForce2().GetCommander();
                surrender1 = arena.GetForce1().GetSurrenderCost();
                surrender2 = arena.GetForce2().GetSurrenderCost();
                // A side without a hero has no commander. In that case attack1 keeps its -1, which
                // cannot be mistaken for a skill value read from a hero.
                if ( commander1 != nullptr ) {
                    attack1 = commander1->GetOwnSkillValue( Skill::Primary::ATTACK );
                }
            }

            void battleEnded( const Battle::Arena & arena ) override
            {
                // Counted and not just flagged, so that a test can demand exactly one ending for
                // one battle.
                ++ended;
                result = arena.GetResult();
                left1 = survivorsOf( arena.GetForce1() );
                left2 = survivorsOf( arena.GetForce2() );
            }

            static uint64_t survivorsOf( const Battle::Force & force )
            {
                uint64_t survivors = 0;
                for ( const Battle::Unit * unit : force ) {
                    // The counts are unsigned, so the dead are capped at the initial count before
                    // subtracting. A unit that began with 10 and has 12 dead adds 0 in place of a
                    // huge wrapped number.
                    survivors += unit->GetInitialCount() - std::min( unit->GetDead(), unit->GetInitialCount() );
                }
                return survivors;
            }

            // Reads the initial counts, so the list shows the armies as they entered the battle,
            // even if the first command has already killed some of them.
            static std::vector<std::pair<int, uint32_t>> unitsOf( const Battle::Force & force )
            {
                std::vector<std::pair<int, uint32_t>> units;
                for ( const Battle::Unit * unit : force ) {
                    units.emplace_back( unit->GetID(), unit->GetInitialCount() );
                }
                return units;
            }

            bool started{ false };
            size_t ended{ 0 };
            std::vector<std::pair<int, uint32_t>> force1;
            std::vector<std::pair<int, uint32_t>> force2;
            const HeroBase * commander1{ nullptr };
            const HeroBase * commander2{ nullptr };
            int attack1{ -1 };
            uint32_t surrender1{ 0 };
            uint32_t surrender2{ 0 };
            uint64_t left1{ 0 };
            uint64_t left2{ 0 };
            Battle::Result result;
        };

        // The set-up script first, one batch a poll; once it is played out the battle walk takes over. Should the
        // set-up outlive its script before any battle screen exists, Escape ends it, counted as an overrun.
        class SetupThenWalk : public LocalEvent::EventSource
        {
        public:
            // The walk must be made first and outlive this object: it is held by reference, polled
            // during the battle and made the event source again on destruction.
            SetupThenWalk( kit::BattleWalk & walk, Polls setup )
                : _walk( walk )
                , _setup( std::move( setup ) )
            {
                LocalEvent::Get().setEventSource( this );
            }
            SetupThenWalk( const SetupThenWalk & ) = delete;
            SetupThenWalk & operator=( const SetupThenWalk & ) = delete;
            // Hands the input back to the walk and not to an empty source, since the walk is still
            // alive when this object goes.
            ~SetupThenWalk() override { LocalEvent::Get().setEventSource( &_walk ); }

            bool poll( SDL_Event & event ) override
            {
                // The walk takes over when three things hold: no batch is half read, the script is
                // used up and a battle screen exists. The first keeps the last set-up keys from
                // being mixed with the walk's own events.
                if ( !_pollStarted && _next >= _setup.size() && _walk.screensMade() > 0 ) {
                    return _walk.poll( event );
                }
                // A poll spans several calls. The first pushes one batch into SDL's queue, the
                // following calls return its events one at a time, and the call that finds the
                // queue empty returns false and ends the poll.
                if ( !_pollStarted ) {
                    _pollStarted = true;
                    if ( _next < _setup.size() ) {
                        kit::pushEvents( _setup[_next] );
                        ++_next;
                    }
                    else {
                        // The script has run out and no battle screen exists yet. Overruns 1, 3, 5
                        // press Escape and 2, 4, 6 press Enter, so a window that answers to just
                        // one of the two keys still closes. The test ends with a count to report
                        // and does not hang.
                        ++_overrun;
                        kit::pushEvents( kit::keyStroke( ( _overrun % 2 == 1 ) ? SDLK_ESCAPE : SDLK_RETURN ) );
                    }
                }
                if ( SDL_PollEvent( &event ) != 0 ) {
                    return true;
                }
                // Clearing the flag here makes the next call start a new poll, and with it the
                // next batch.
                _pollStarted = false;
                return false;
            }

            size_t played() const { return _next; }
            size_t overrun() const { return _overrun; }

        private:
            kit::BattleWalk & _walk;
            Polls _setup;
            size_t _next{ 0 };
            size_t _overrun{ 0 };
            bool _pollStarted{ false };
        };

        // Taken when the program starts, before a test moves the working folder.
        const std::string onlyGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            // A variable that is set but empty counts as unset. Otherwise the picture paths, built
            // as folder + "/" + name, would begin at the root of the file system.
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // SetUp replaces process-wide state: settings, delay clock, dialog answerer, battle
        // resolver and world. TearDown puts these back for the next test. A test that changes
        // another global hook must restore it itself, as the half-million battle does with the
        // maker of the battle interface.
        class BattleOnlyTest : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // The rest of the set-up needs the video session and the dataset. A fatal failure
                // here leaves SetUp at once, and GoogleTest then skips the test body.
                ASSERT_TRUE( _session.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                ASSERT_TRUE( kit::makeDirs( _roots.last() ) );

                norvane::Display::instance().resize( onlyDisplayWidth, onlyDisplayHeight );
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
                Logging::setTextSupportMode( true );
                // Every reading of the delay clock moves it on a little: waits end after a fixed number of passes.
                Game::setDelayClock( [this]() { return _clockMs += 7; } );
                Game::UpdateGameSpeed();

                Settings & conf = Settings::Get();
                // The old values have to be read before the calls below change them, as TearDown
                // writes them back.
                _gameType = conf.GameType();
                _evil = conf.ExtGameEvilInterface();
                _speed = conf.BattleSpeed();
                _autoResolve = conf.BattleAutoResolve();
                conf.SetEvilInterface( false );
                conf.SetBattleSpeed( 4 );
                conf.setBattleAutoResolve( false );
                conf.SetGameType( Settings::TYPE_BATTLEONLY );
                // Makes the heroes exist before the set-up screen opens, so that a test can
                // prepare their armies and skills first. On a 10 by 10 map the middle is tile (5,
                // 5), where the left hero is later expected.
                world.NewMaps( 10, 10 );

                auto pickers = std::make_unique<ScriptedPickers>( _picks );
                Dialog::SetAnswerer( std::move( pickers ) );
                // Stands in for the whole battle. It copies what it needs from both armies, leaves
                // them as they are and declares the attacker the winner. Since no troops are lost,
                // a test may compare the recorded stacks with the hero's army after the mode has
                // returned.
                Battle::SetResolver( [this]( Army & attacker, Army & defender, int32_t, Battle::Result & result ) {
                    Fight fight;
                    fight.attacker = stacksOf( attacker );
                    fight.defender = stacksOf( defender );
                    fight.attackerHuman = attacker.isControlHuman();
                    fight.defenderHuman = defender.isControlHuman();
                    fight.defenderHasCommander = defender.GetCommander() != nullptr;
                    _fights.push_back( fight );
                    result.army1 = Battle::RESULT_WINS;
                    result.army2 = Battle::RESULT_LOSS;
                } );
            }

            void TearDown() override
            {
                // The resolver captures this fixture and the pickers refer to its script, so both
                // have to be removed before the fixture is destroyed.
                Battle::SetResolver( {} );
                Dialog::SetAnswerer( nullptr );
                Settings & conf = Settings::Get();
                conf.SetGameType( _gameType );
                conf.SetEvilInterface( _evil );
                conf.SetBattleSpeed( _speed );
                conf.setBattleAutoResolve( _autoResolve );
                conf.GetPlayers().setCurrentColor( -1 );
                world.Reset();
                // The clock function counts in a member of this fixture, so it too must go first.
                // The speed is then updated again, as it was in SetUp after the clock was changed.
                Game::setDelayClock( {} );
                Game::UpdateGameSpeed();
                Logging::setTextSupportMode( false );
                LocalEvent::Get().ResumeCycling();
            }

            struct Run
            {
                // What ChangeSettings returned: true when the person asked for the battle, false
                // when the screen was left.
                bool started{ false };
                std::vector<std::string> boxes;
                // The display as each poll began.
                std::vector<norvane::Image> frames;
            };

            // Runs the set-up screen with the polls on an untouched display, checks that it used them all and left the
            // display and the cursor as they were.
            static Run settle( Battle::Only & only, const Polls & polls )
            {
                norvane::Display & display = norvane::Display::instance();
                // One colour all over and a pointer theme foreign to the screen: whatever the
                // screen fails to put back then shows in the checks at the end.
                display.fill( onlyUntouchedColour );
                Cursor::Get().SetThemes( onlyCursorTheme, true );

                Run run;
                {
                    kit::DialogEvents events( polls );
                    // GoogleTest allows a single capture of the error stream at a time, so each
                    // start has to be paired with the read that ends it. The message boxes are
                    // found in the captured text.
                    testing::internal::CaptureStderr();
                    run.started = only.ChangeSettings();
                    run.boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
                    // Together with the next check this pins the script to the screen exactly: the
                    // screen closed on the last batch, neither earlier nor later. A dialog that
                    // opens unexpectedly swallows a batch and so fails here, even if the test does
                    // not look for it.
                    EXPECT_EQ( events.overrun(), 0u );
                    EXPECT_EQ( events.polls(), polls.size() );
                    run.frames = events.frames();
                }
                EXPECT_EQ( pixelsOutside( display, onlyUntouchedColour ), 0u );
                EXPECT_EQ( Cursor::Get().Themes(), onlyCursorTheme );
                // Once the screen is closed no control information may remain, even after a run in
                // which a right hero made the Human/AI boxes appear.
                EXPECT_EQ( only.controlInfo(), nullptr );
                return run;
            }

            // The mode from its entry with the polls; the mode that comes next.
            int runMode( const Polls & polls )
            {
                // Works like settle but enters through Game::StartBattleOnly, so the set-up and
                // the battle both run. The frames are not kept; the boxes go to _boxes and the
                // fights to _fights through the resolver.
                norvane::Display::instance().fill( onlyUntouchedColour );
                Cursor::Get().SetThemes( onlyCursorTheme, true );
                kit::DialogEvents events( polls );
                testing::internal::CaptureStderr();
                const int mode = Game::StartBattleOnly();
                _boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
                EXPECT_EQ( events.overrun(), 0u );
                EXPECT_EQ( events.polls(), polls.size() );
                // The resolver draws nothing: the screen and its boxes left the display as they found it.
                EXPECT_EQ( pixelsOutside( norvane::Display::instance(), onlyUntouchedColour ), 0u );
                EXPECT_EQ( Cursor::Get().Themes(), onlyCursorTheme );
                return mode;
            }

            void walkWholeGame( bool realPickers );

            // Members are built in this order and destroyed in reverse, so the video session ends
            // before the folders it was opened in are given up.
            kit::IsolatedRoots _roots;
            kit::VideoSession _session;
            // Grows by 7 with each reading of the clock, so the first reading is 7, the second 14.
            // Time passes without any real waiting, and the same in each run.
            uint64_t _clockMs{ 0 };
            PickerScript _picks;
            std::vector<Fight> _fights;
            std::vector<std::string> _boxes;
            OnlyLayout _layout;
            int _gameType{ 0 };
            bool _evil{ false };
            int _speed{ 4 };
            bool _autoResolve{ false };
        };
    } // namespace

    TEST_F( BattleOnlyTest, TheScreenOpensWithHeroZeroAgainstAHundredPeasants )
    {
        Battle::Only only;
        // The heroes are not chosen by the constructor. Hero zero appears when the set-up screen
        // opens, so the same getter is checked again after the run.
        EXPECT_EQ( only.hero1(), nullptr );
        EXPECT_EQ( only.player1().GetControl(), CONTROL_HUMAN );
        EXPECT_EQ( only.player2().GetControl(), CONTROL_AI );

        const Run run = settle( only, { kit::keyStroke( SDLK_ESCAPE ) } );
        EXPECT_FALSE( run.started );
        EXPECT_TRUE( run.boxes.empty() );
        ASSERT_NE( only.hero1(), nullptr );
        EXPECT_EQ( only.hero1(), world.GetHeroes( 0 ) );
        EXPECT_EQ( only.hero2(), nullptr );
        // Eight entries match the slots 0 to 7 that secondaryCell can click.
        EXPECT_EQ( only.hero1()->GetSecondarySkills().ToVector().size(), 8u );
        EXPECT_EQ( stacksOf( only.monsters() ), ( std::vector<std::pair<int, uint32_t>>{ { Monster::PEASANT, 100 } } ) );
        EXPECT_EQ( only.player1().GetRace(), only.hero1()->GetRace() );

        // One batch gives one frame. It was taken as the poll began, so it shows the finished
        // opening screen before Escape was handled.
        ASSERT_EQ( run.frames.size(), 1u );
        const norvane::Image & opened = run.frames.front();
        EXPECT_TRUE( showsTitle( opened, _layout, heroTitle( *only.hero1() ) + " vs Monsters" ) );
        EXPECT_TRUE( showsNoHero( opened, { _layout.origin.x + 445, _layout.origin.y + 72 } ) );
        // The left portrait is tested with the same function to show that it can also answer no: a
        // picture differing in a single pixel is enough.
        EXPECT_FALSE( showsNoHero( opened, { _layout.origin.x + 93, _layout.origin.y + 72 } ) );
        EXPECT_FALSE( showsBox( opened, _layout.humanBox() ) );
        EXPECT_FALSE( showsBox( opened, _layout.aiBox() ) );
        EXPECT_TRUE( _fights.empty() );
    }

    TEST_F( BattleOnlyTest, ARightHeroBringsItsArmyAndTheControlBoxesWithTheComputerTicked )
    {
        Heroes * right = world.GetHeroes( rightHeroId );
        ASSERT_NE( right, nullptr );
        // After the cleaning, the archers join into the first slot and the pikemen into the
        // second, so it is known which troop a press on slot 0 will take.
        right->GetArmy().Clean();
        right->GetArmy().JoinTroop( Monster( Monster::ARCHER ), 7, true );
        right->GetArmy().JoinTroop( Monster( Monster::PIKEMAN ), 3, true );
        _picks.heroes = { rightHeroId };

        Battle::Only only;
        Polls polls;
        addOnlyClick( polls, _layout.portrait( true ) );
        // An empty batch does nothing but produce a frame. This one is frame 2 and shows the
        // screen with the right hero chosen and his army still whole.
        polls.push_back( {} );
        // The right army bar now edits the hero's army: a right press takes the first troop away.
        addRightPress( polls, _layout.armyCell( true, 0 ) );
        polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );
        const Run run = settle( only, polls );

        EXPECT_EQ( _picks.heroPresets, std::vector<int>{ noHero } );
        EXPECT_EQ( only.hero2(), right );
        EXPECT_EQ( only.player2().GetColor(), Color::RED );
        EXPECT_EQ( only.player2().GetRace(), right->GetRace() );
        EXPECT_EQ( stacksOf( right->GetArmy() ), ( std::vector<std::pair<int, uint32_t>>{ { Monster::PIKEMAN, 3 } } ) );
        // The hundred peasants are still there, which proves that the right press changed the
        // hero's army and not the monster army behind it.
        EXPECT_EQ( stacksOf( only.monsters() ), ( std::vector<std::pair<int, uint32_t>>{ { Monster::PEASANT, 100 } } ) );
        EXPECT_EQ( right->GetSecondarySkills().ToVector().size(), 8u );

        const norvane::Image & before = run.frames.at( 0 );
        const norvane::Image & after = run.frames.at( 2 );
        EXPECT_FALSE( showsBox( before, _layout.aiBox() ) );
        EXPECT_TRUE( showsBox( after, _layout.humanBox() ) );
        EXPECT_TRUE( showsBox( after, _layout.aiBox() ) );
        EXPECT_TRUE( showsTick( after, _layout.aiBox() ) );
        EXPECT_FALSE( showsTick( after, _layout.humanBox() ) );
        EXPECT_TRUE( showsTitle( after, _layout, heroTitle( *only.hero1() ) + " vs " + heroTitle( *right ) ) );
        EXPECT_FALSE( showsNoHero( after, { _layout.origin.x + 445, _layout.origin.y + 72 } ) );
    }

    TEST_F( BattleOnlyTest, TheHeroOfTheOtherSideIsRefusedButACancelledPickerChangesNothingQuietly )
    {
        struct Pick
        {
            bool right;
            int answer;
        };
        struct Case
        {
            const char * name;
            std::vector<Pick> picks;
            int expectedLeft;
            // noHero here means that hero2() must still be null.
            int expectedRight;
            size_t expectedRefusals;
            std::vector<int> expectedPresets;
        };
        const Case cases[] = {
            { "the left hero for the right side", { { true, 0 } }, 0, noHero, 1, { noHero } },
            { "the right hero for the left side", { { true, rightHeroId }, { false, rightHeroId } }, 0, rightHeroId, 1, { noHero, 0 } },
            { "the left side cancelled before a right hero exists", { { false, noHero } }, 0, noHero, 0, { 0 } },
            { "the right side cancelled before it has a hero", { { true, noHero } }, 0, noHero, 0, { noHero } },
            { "another left hero", { { false, 3 } }, 3, noHero, 0, { 0 } },
            { "a right hero, then another", { { true, rightHeroId }, { true, 7 } }, 0, 7, 0, { noHero, rightHeroId } },
        };
        for ( const Case & test : cases ) {
            // The assignment clears the queues and the recorded presets left by the previous case.
            // The installed pickers keep working, since they refer to this same object.
            _picks = {};
            Polls polls;
            for ( const Pick & pick : test.picks ) {
                _picks.heroes.push_back( pick.answer );
                addOnlyClick( polls, _layout.portrait( pick.right ) );
            }
            // The refusal's box is answered by the poll after it.
            for ( size_t i = 0; i < test.expectedRefusals; ++i ) {
                // In the cases above the refused pick is the last one, so Enter may follow all the
                // clicks; a refusal earlier in a case would need it in between. If no box opened,
                // Enter would reach the set-up screen as its ready hotkey and leave Escape
                // unplayed, which settle reports.
                polls.push_back( kit::keyStroke( SDLK_RETURN ) );
            }
            polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );

            // A new object starts with hero zero on the left again, whatever the previous case
            // chose, so the cases do not depend on their order.
            Battle::Only only;
            const Run run = settle( only, polls );
            ASSERT_NE( only.hero1(), nullptr ) << test.name;
            EXPECT_EQ( only.hero1()->GetID(), test.expectedLeft ) << test.name;
            EXPECT_EQ( only.hero2() != nullptr ? only.hero2()->GetID() : noHero, test.expectedRight ) << test.name;
            EXPECT_EQ( _picks.heroPresets, test.expectedPresets ) << test.name;
            ASSERT_EQ( run.boxes.size(), test.expectedRefusals ) << test.name;
            for ( const std::string & box : run.boxes ) {
                EXPECT_NE( box.find( "Error" ), std::string::npos ) << test.name << ": " << box;
                EXPECT_NE( box.find( "Please select another hero." ), std::string::npos ) << test.name << ": " << box;
            }
        }
    }

    TEST_F( BattleOnlyTest, APrimarySkillTakesAnyValueFromZeroToTwenty )
    {
        struct Case
        {
            const char * name;
            bool right;
            int row;
            int skill;
            // Empty: the dialog is cancelled.
            std::string typed;
            // -1 means unchanged: the skill must keep the 2 it is given before the screen opens.
            int expected;
        };
        const Case cases[] = {
            { "attack 0", false, 0, Skill::Primary::ATTACK, "0", 0 },
            { "attack 20", false, 0, Skill::Primary::ATTACK, "20", 20 },
            { "defense 7", false, 1, Skill::Primary::DEFENSE, "7", 7 },
            { "power typed past the maximum", false, 2, Skill::Primary::POWER, "25", 20 },
            { "knowledge cancelled", false, 3, Skill::Primary::KNOWLEDGE, "", -1 },
            { "the right hero's knowledge 13", true, 3, Skill::Primary::KNOWLEDGE, "13", 13 },
        };
        for ( const Case & test : cases ) {
            // The new world comes before the lookup, so the hero pointer belongs to it, and before
            // the skill is set, so that nothing of an earlier case remains.
            world.NewMaps( 10, 10 );
            Heroes * hero = world.GetHeroes( test.right ? rightHeroId : 0 );
            ASSERT_NE( hero, nullptr );
            // A known starting value. None of the typed cases expects 2, so a dialog without
            // effect cannot pass for one that worked.
            hero->SetOwnSkillValue( test.skill, 2 );
            _picks = {};
            Polls polls;
            if ( test.right ) {
                _picks.heroes = { rightHeroId };
                addOnlyClick( polls, _layout.portrait( true ) );
            }
            addOnlyClick( polls, _layout.primaryCell( test.right, test.row ) );
            if ( test.typed.empty() ) {
                // This Escape cancels the number dialog and the one after the branch leaves the
                // set-up screen, so a cancelled case ends with two of them.
                polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );
            }
            else {
                addTypedNumber( polls, test.typed );
            }
            polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );

            Battle::Only only;
            const Run run = settle( only, polls );
            EXPECT_EQ( hero->GetOwnSkillValue( test.skill ), test.expected < 0 ? 2 : test.expected ) << test.name;
            EXPECT_TRUE( run.boxes.empty() ) << test.name;
        }
    }

    TEST_F( BattleOnlyTest, TheReadyHotkeyAndTheStartButtonStartTheBattleAndTheExitHotkeyLeaves )
    {
        struct Case
        {
            const char * name;
            bool byButton;
            int32_t key;
            size_t expectedFights;
        };
        const Case cases[] = {
            { "ready hotkey", false, SDLK_RETURN, 1 },
            { "start button", true, 0, 1 },
            { "exit hotkey", false, SDLK_ESCAPE, 0 },
        };
        for ( const Case & test : cases ) {
            world.NewMaps( 10, 10 );
            _fights.clear();
            Polls polls;
            if ( test.byButton ) {
                addOnlyClick( polls, _layout.startButton() );
            }
            else {
                polls.push_back( kit::keyStroke( test.key ) );
            }
            // Leaving and fighting return the same mode, so the number of recorded fights is what
            // tells the two apart.
            EXPECT_EQ( runMode( polls ), norvane::GAME_MAIN_MENU ) << test.name;
            ASSERT_EQ( _fights.size(), test.expectedFights ) << test.name;
            if ( test.expectedFights == 0 ) {
                continue;
            }
            const Heroes * left = world.GetHeroes( 0 );
            EXPECT_EQ( _fights.front().attacker, stacksOf( left->GetArmy() ) ) << test.name;
            EXPECT_EQ( _fights.front().defender, ( std::vector<std::pair<int, uint32_t>>{ { Monster::PEASANT, 100 } } ) ) << test.name;
            EXPECT_TRUE( _fights.front().attackerHuman ) << test.name;
            EXPECT_FALSE( _fights.front().defenderHuman ) << test.name;
            EXPECT_FALSE( _fights.front().defenderHasCommander ) << test.name;
            // The left hero was recruited by Blue at (5, 5) with full spell points.
            EXPECT_EQ( left->GetColor(), Color::BLUE ) << test.name;
            // The middle of the 10 by 10 map: 10 / 2 in both directions.
            EXPECT_EQ( left->GetCenter(), norvane::Point( 5, 5 ) ) << test.name;
            EXPECT_EQ( left->GetSpellPoints(), left->GetMaxSpellPoints() ) << test.name;
            EXPECT_EQ( Settings::Get().GetPlayers().getCurrentColor(), Color::BLUE ) << test.name;
        }
    }

    TEST_F( BattleOnlyTest, TheRightSideSetToHumanMakesBothSidesHuman )
    {
        struct Case
        {
            const char * name;
            // The boxes clicked in order: true for the human box, false for the computer's. An
            // empty list leaves the boxes as the right hero's arrival set them.
            std::vector<bool> boxClicks;
            bool expectedRightHuman;
        };
        const Case cases[] = {
            { "left as it was", {}, false },
            { "human", { true }, true },
            { "human, then the computer again", { true, false }, false },
            { "the computer box while the computer plays", { false }, false },
        };
        for ( const Case & test : cases ) {
            world.NewMaps( 10, 10 );
            _fights.clear();
            _picks = {};
            _picks.heroes = { rightHeroId };
            Polls polls;
            addOnlyClick( polls, _layout.portrait( true ) );
            for ( const bool human : test.boxClicks ) {
                const norvane::Point corner = human ? _layout.humanBox() : _layout.aiBox();
                // The corner plus 12 is inside the box, which is 24 pixels high.
                addOnlyClick( polls, { corner.x + 12, corner.y + 12 } );
            }
            polls.push_back( kit::keyStroke( SDLK_RETURN ) );
            EXPECT_EQ( runMode( polls ), norvane::GAME_MAIN_MENU ) << test.name;
            ASSERT_EQ( _fights.size(), 1u ) << test.name;
            EXPECT_TRUE( _fights.front().attackerHuman ) << test.name;
            EXPECT_EQ( _fights.front().defenderHuman, test.expectedRightHuman ) << test.name;
            EXPECT_TRUE( _fights.front().defenderHasCommander ) << test.name;
            // Read after the mode has returned, so it shows that the choice reached the global
            // players and not just the armies handed to the battle.
            EXPECT_EQ( Players::GetPlayerControl( Color::RED ), test.expectedRightHuman ? CONTROL_HUMAN : CONTROL_AI ) << test.name;
            EXPECT_EQ( Players::GetPlayerControl( Color::BLUE ), CONTROL_HUMAN ) << test.name;
            const Heroes * right = world.GetHeroes( rightHeroId );
            EXPECT_EQ( right->GetColor(), Color::RED ) << test.name;
            // One tile below the left hero at (5, 5), so the two do not share a tile.
            EXPECT_EQ( right->GetCenter(), norvane::Point( 5, 6 ) ) << test.name;
        }
    }

    TEST_F( BattleOnlyTest, AMonsterArmyEmptiedOnTheScreenLosesWithoutAFight )
    {
        Polls polls;
        // The monsters stand in a single stack of peasants in slot 0, so one right press leaves
        // the army with nothing.
        addRightPress( polls, _layout.armyCell( true, 0 ) );
        polls.push_back( kit::keyStroke( SDLK_RETURN ) );
        // Taken before the mode runs, as the comparison below has to show that the win cost the
        // left hero no troops.
        const std::vector<std::pair<int, uint32_t>> leftBefore = stacksOf( world.GetHeroes( 0 )->GetArmy() );
        EXPECT_EQ( runMode( polls ), norvane::GAME_MAIN_MENU );
        // Nobody fights an army that is not there: the battle entry gives the left side the win at once.
        EXPECT_TRUE( _fights.empty() );
        EXPECT_EQ( stacksOf( world.GetHeroes( 0 )->GetArmy() ), leftBefore );
        EXPECT_TRUE( _boxes.empty() );
    }

    TEST_F( BattleOnlyTest, NewHotSeatOpensTheModeOnlyForTheBattleOnlyType )
    {
        Settings & conf = Settings::Get();
        conf.SetPreferablyCountPlayers( 4 );
        {
            // The inner scope ends this event source before the second half of the test installs
            // its own. The single Escape is for the set-up screen itself, since the battle-only
            // type asks no question first.
            kit::DialogEvents events( { kit::keyStroke( SDLK_ESCAPE ) } );
            EXPECT_EQ( Game::NewHotSeat(), norvane::GAME_MAIN_MENU );
            EXPECT_EQ( events.polls(), 1u );
        }
        // The new world's map information resets the preferred player count that was set before it.
        EXPECT_EQ( world.w(), 10 );
        EXPECT_EQ( world.h(), 10 );

        // Any other type asks for the number of players; Escape cancels that question, back to the main menu, and
        // the world stays as it was.
        world.NewMaps( 12, 12 );
        conf.SetGameType( Settings::TYPE_HOTSEAT );
        // Set again because the first half reset it. This time the 4 has to survive the cancelled
        // question.
        conf.SetPreferablyCountPlayers( 4 );
        kit::DialogEvents events( { kit::keyStroke( SDLK_ESCAPE ) } );
        EXPECT_EQ( Game::NewHotSeat(), norvane::GAME_MAIN_MENU );
        EXPECT_EQ( conf.PreferablyCountPlayers(), 4 );
        EXPECT_EQ( world.w(), 12 );
    }

    // The whole mode from the hot-seat entry: a right hero, the left hero's attack, an added troop, the Magic Book and
    // another artifact, a skill and a spell, each chosen through its picker, then the battle on the battle screen with
    // the person's side handed to the computer by the hotkey and the summary answered. With `realPickers` the
    // program's answerer opens the real picker windows, which the script steers with the arrow keys and Enter;
    // otherwise the scripted pickers answer.
    void BattleOnlyTest::walkWholeGame( const bool realPickers )
    {
        // The battle is fought on the battle screen by the rules, not decided by the recording resolver.
        Battle::SetResolver( {} );
        constexpr uint32_t addedArchers = 15;
        // Read by both variants: the scripted picker returns this object, while the real window is
        // steered to the row worked out from its skill and level.
        const Skill::Secondary addedSkill( Skill::Secondary::LUCK, Skill::Level::EXPERT );
        if ( realPickers ) {
            // Replaces the scripted pickers that SetUp installed. The script's queues stay empty
            // in this variant, so its proof that the choices arrived lies in the checks of the
            // arena and the heroes.
            Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
        }
        else {
            _picks.heroes = { rightHeroId };
            _picks.monsters = { Monster::ARCHER };
            _picks.artifacts = { Artifact::MAGIC_BOOK, Artifact::THUNDER_MACE_OF_DOMINION };
            _picks.skills = { addedSkill };
            _picks.spells = { Spell::BLESS };
        }
        // Every picker opens on a highlighted row: the given id's, or its first row when given its none id (and the
        // skill picker always); each Down moves one row on.
        const auto pick = [realPickers]( Polls & polls, const int downs ) {
            // A scripted picker answers without opening a window and uses up no polls. Keys meant
            // for it would reach the set-up screen, where Enter starts the battle too early.
            if ( !realPickers ) {
                return;
            }
            for ( int i = 0; i < downs; ++i ) {
                polls.push_back( kit::keyStroke( SDLK_DOWN ) );
            }
            polls.push_back( kit::keyStroke( SDLK_RETURN ) );
        };

        Polls setup;
        addOnlyClick( setup, _layout.portrait( true ) );
        // The right side has no hero yet, so the window opens on its first row, hero 0, and five
        // presses of Down reach hero 5.
        pick( setup, rightHeroId );
        addOnlyClick( setup, _layout.primaryCell( false, 0 ) );
        addTypedNumber( setup, "20" );
        // Slot 4 is the last of the five, so the added archers come last in the arena's first
        // force, where the check on force1.back() looks for them.
        addOnlyClick( setup, _layout.armyCell( false, 4 ) );
        // The first row is the peasant, so the distance between the two ids is the number of rows
        // to go down.
        pick( setup, Monster::ARCHER - Monster::PEASANT );
        addTypedNumber( setup, std::to_string( addedArchers ) );
        addOnlyClick( setup, _layout.artifactCell( false, 3 ) );
        pick( setup, Artifact::MAGIC_BOOK );
        addOnlyClick( setup, _layout.artifactCell( false, 4 ) );
        pick( setup, Artifact::THUNDER_MACE_OF_DOMINION );
        addOnlyClick( setup, _layout.secondaryCell( false, 7 ) );
        // Each skill fills three rows, one per level, beginning with skill 1 at level 1 in row 0.
        // Skill 2 at level 3, for example, is (2 - 1) * 3 + 3 - 1 = 5 rows down.
        pick( setup, ( addedSkill.Skill() - 1 ) * 3 + addedSkill.Level() - 1 );
        // The book goes into the first cell; a click on it opens the editor, a click on the book's pages the spell
        // picker, and Escape closes the editor.
        addOnlyClick( setup, _layout.artifactCell( false, 0 ) );
        addOnlyClick( setup, { onlyDisplayWidth / 2, onlyDisplayHeight / 2 } );
        // Spell ids in the list start at 1, so row 0 holds id 1 and the spell is found one row
        // less than its id down.
        pick( setup, Spell::BLESS - 1 );
        setup.push_back( kit::keyStroke( SDLK_ESCAPE ) );
        // The set-up screen's ready hotkey. It has to be the last batch: from here on the battle
        // walk supplies the input.
        setup.push_back( kit::keyStroke( SDLK_RETURN ) );

        norvane::Display & display = norvane::Display::instance();
        display.fill( onlyUntouchedColour );
        Cursor::Get().SetThemes( onlyCursorTheme, true );

        // In place before the mode starts, because the opening state is taken at the first command
        // of the battle.
        OnlyArenaRecorder recorder;
        // No steps are planned for the walk. Its one action is the hotkey requested next, and that
        // appears as AUTO_BATTLE in the list of steps checked below.
        kit::BattleWalk walk( std::vector<kit::BattleWalk::Step>{} );
        walk.autoBattleByKey();
        int mode = norvane::GAME_NONE;
        size_t played = 0;
        size_t overrun = 0;
        {
            // Lives just for the length of the mode, so its counters are copied out before the
            // scope closes.
            SetupThenWalk events( walk, setup );
            mode = Game::NewHotSeat();
            played = events.played();
            overrun = events.overrun();
        }
        EXPECT_EQ( mode, norvane::GAME_MAIN_MENU );
        EXPECT_EQ( played, setup.size() );
        // Zero means that the set-up asked for no input between its last key and the first battle
        // screen.
        EXPECT_EQ( overrun, 0u );
        EXPECT_TRUE( _picks.heroes.empty() && _picks.monsters.empty() && _picks.artifacts.empty() && _picks.skills.empty()
                     && _picks.spells.empty() );
        // The set-up screen and every window it opened gave back what they covered; only the battle area shows the
        // battle.
        size_t touched = 0;
        // The battle stays visible in the inner 640 by 480 area, so just the margin is searched:
        // columns 0 to 79 and 720 to 799, rows 0 to 59 and 540 to 599.
        for ( int32_t y = 0; y < display.height(); ++y ) {
            for ( int32_t x = 0; x < display.width(); ++x ) {
                const bool inBattle = x >= _layout.origin.x && x < _layout.origin.x + 640 && y >= _layout.origin.y && y < _layout.origin.y + 480;
                touched += ( !inBattle && display.image()[y * display.width() + x] != onlyUntouchedColour ) ? 1 : 0;
            }
        }
        EXPECT_EQ( touched, 0u );

        // The battle ran on one screen, the person's side switched to the computer by the hotkey, and the summary
        // was answered.
        EXPECT_EQ( walk.screensMade(), 1u );
        EXPECT_EQ( walk.stepsDone(), std::vector<kit::BattleWalk::Step>{ kit::BattleWalk::Step::AUTO_BATTLE } );
        EXPECT_EQ( walk.summaries().size(), 1u );
        EXPECT_EQ( walk.turnsForcedClosed(), 0u );
        EXPECT_EQ( Cursor::Get().Themes(), onlyCursorTheme );

        // The arena began with what the screen set.
        const Heroes * left = world.GetHeroes( 0 );
        const Heroes * right = world.GetHeroes( rightHeroId );
        ASSERT_TRUE( recorder.started );
        EXPECT_EQ( recorder.ended, 1u );
        EXPECT_EQ( recorder.commander1, left );
        EXPECT_EQ( recorder.commander2, right );
        // The 20 typed into the attack cell, read from the commander while the battle was under
        // way.
        EXPECT_EQ( recorder.attack1, 20 );
        ASSERT_FALSE( recorder.force1.empty() );
        EXPECT_EQ( recorder.force1.back(), std::make_pair( static_cast<int>( Monster::ARCHER ), addedArchers ) );
        EXPECT_FALSE( recorder.force2.empty() );
        EXPECT_TRUE( left->HaveSpellBook() );
        EXPECT_TRUE( left->hasArtifact( Artifact( Artifact::THUNDER_MACE_OF_DOMINION ) ) );
        EXPECT_TRUE( left->HaveSpell( Spell( Spell::BLESS ), true ) );
        EXPECT_EQ( left->GetLevelSkill( Skill::Secondary::LUCK ), Skill::Level::EXPERT );
        EXPECT_EQ( left->GetColor(), Color::BLUE );
        EXPECT_EQ( right->GetColor(), Color::RED );
    }

    TEST_F( BattleOnlyTest, AWholeGameFromTheHotSeatEntryFightsWhatTheScreenSet )
    {
        walkWholeGame( false );
    }

    TEST_F( BattleOnlyTest, AWholeGameThroughTheRealPickerWindows )
    {
        walkWholeGame( true );
    }

    TEST_F( BattleOnlyTest, ArmiesOfHalfAMillionOfTheStrongestCreatureFightToTheEndWithoutOverflow )
    {
        Battle::SetResolver( {} );
        Settings::Get().setBattleAutoResolve( true );
        // A resolved battle gets no screen, and neither does its summary.
        Battle::Interface::SetMaker( []( Battle::Arena &, int32_t ) { return std::unique_ptr<Battle::Interface>(); } );

        int strongest = Monster::PEASANT;
        // Looks for the monster with the greatest strength. Ids that are not valid monsters are
        // skipped, and the strict comparison keeps the first of several equals. Searching, and not
        // naming a monster, keeps the test at the extreme if the strengths change.
        for ( int id = Monster::PEASANT; id <= Monster::BONE_DRAGON + 9; ++id ) {
            if ( Monster( id ).isValid() && Monster( id ).GetMonsterStrength() > Monster( strongest ).GetMonsterStrength() ) {
                strongest = id;
            }
        }
        constexpr uint32_t stack = 500000;
        // Both heroes get the same army: five slots of 500000, which is 2500000 creatures a side.
        // It is set before the screen opens, which keeps the armies it finds.
        for ( const int id : { 0, rightHeroId } ) {
            Army & army = world.GetHeroes( id )->GetArmy();
            for ( size_t slot = 0; slot < army.Size(); ++slot ) {
                army.GetTroop( slot )->Set( Monster( strongest ), stack );
            }
        }
        _picks.heroes = { rightHeroId };
        Polls polls;
        addOnlyClick( polls, _layout.portrait( true ) );
        polls.push_back( kit::keyStroke( SDLK_RETURN ) );

        Battle::Only only;
        // ChangeSettings carries the set-up only and does not fight, so the checks in settle about
        // the display still hold. The battle is started separately below, after the experience has
        // been read.
        const Run run = settle( only, polls );
        ASSERT_TRUE( run.started );
        const Heroes * left = world.GetHeroes( 0 );
        const Heroes * right = world.GetHeroes( rightHeroId );
        // Both sides are noted because the winner is not known yet.
        const uint32_t experience1 = left->GetExperience();
        const uint32_t experience2 = right->GetExperience();

        OnlyArenaRecorder recorder;
        {
            // Whatever box the end of the battle shows is closed.
            kit::DialogEvents events( Polls{} );
            // The event source above has an empty script, so any poll made here counts as an
            // overrun and is answered by it. The overrun is not checked, as the number of boxes
            // does not matter.
            only.StartBattle();
        }
        // The maker is process-wide and TearDown does not touch it, so it is given back here,
        // straight after the battle.
        Battle::Interface::SetMaker( {} );

        ASSERT_TRUE( recorder.started );
        EXPECT_EQ( recorder.ended, 1u );
        const std::vector<std::pair<int, uint32_t>> full( 5, { strongest, stack } );
        EXPECT_EQ( recorder.force1, full );
        EXPECT_EQ( recorder.force2, full );
        // Two and a half million creatures cost more than any treasury holds: the price stops at the largest amount.
        // (even at the lowest rate, four tenths of the cost of the army).
        ASSERT_GT( static_cast<uint64_t>( Monster( strongest ).GetCost().gold ) * stack * 5 * 2 / 5, static_cast<uint64_t>( 2147483647 ) );
        // The largest signed 32-bit number. The condition above makes sure the limit is really
        // reached: 500000 * 5 * 2 / 5 is 1000000, so one creature must cost at least 2148 gold.
        // The product is formed in 64 bits, so the condition itself cannot wrap.
        EXPECT_EQ( recorder.surrender1, 2147483647U );
        EXPECT_EQ( recorder.surrender2, 2147483647U );

        const Battle::Result & result = recorder.result;
        // Exactly one side must have won. With a draw the choices of winner and loser below would
        // have no meaning.
        ASSERT_NE( result.AttackerWins(), result.DefenderWins() );
        const Heroes * winner = result.AttackerWins() ? left : right;
        const uint32_t winnerExperience = result.AttackerWins() ? result.exp1 : result.exp2;
        const uint32_t winnerBefore = result.AttackerWins() ? experience1 : experience2;
        // Every creature of the loser died: their hit points, three quarters of a billion, and the bonus for a beaten
        // hero are the winner's experience.
        const uint64_t loserHitPoints = static_cast<uint64_t>( Monster( strongest ).GetHitPoints() ) * stack * 5;
        // The hit points are multiplied in 64 bits, so a wrapped experience value in the result
        // would differ from this sum. The 500 is the bonus for the beaten hero.
        EXPECT_EQ( winnerExperience, loserHitPoints + 500 );
        // Just a lower bound: a total that had wrapped round would fall below the experience the
        // hero had before.
        EXPECT_GE( winner->GetExperience(), winnerBefore );
        // Equal to the loser's whole army, 2500000, so the winner's own dead are not part of this
        // number.
        EXPECT_EQ( result.killed, stack * 5 );
        EXPECT_EQ( result.AttackerWins() ? recorder.left2 : recorder.left1, 0u );
        const uint64_t survivors = result.AttackerWins() ? recorder.left1 : recorder.left2;
        EXPECT_GT( survivors, 0u );
        EXPECT_LE( survivors, uint64_t{ stack } * 5 );
        // The winner's army holds the survivors.
        uint64_t counted = 0;
        // Slots that lost their whole stack are left out by stacksOf, so there may be fewer than
        // five entries. The sum is what must agree with the survivors the recorder counted when
        // the battle ended.
        for ( const auto & stackLeft : stacksOf( winner->GetArmy() ) ) {
            EXPECT_EQ( stackLeft.first, strongest );
            EXPECT_LE( stackLeft.second, stack );
            counted += stackLeft.second;
        }
        EXPECT_EQ( counted, survivors );
    }

    TEST_F( BattleOnlyTest, Gallery )
    {
        // The names are also the keys of the pictures map below, so an entry added here needs its
        // frame there. The values depend on the seed, the armies and the script that follow.
        const std::map<std::string, uint32_t> checksums{
            { "battle_only_opening.png", 3003980655U },
            { "battle_only_two_heroes.png", 3837665822U },
            { "battle_only_human_right.png", 2215264302U },
        };
        // The same heroes with the same armies every time.
        Rand::CurrentThreadRandomDevice().seed( 20261216 );
        // SetUp has already made a world, but before the seed was set. It is made again so that
        // the heroes come from the fixed random sequence.
        world.NewMaps( 10, 10 );
        for ( const int id : { 0, rightHeroId } ) {
            Army & army = world.GetHeroes( id )->GetArmy();
            army.Clean();
            army.JoinTroop( Monster( Monster::ARCHER ), id == 0 ? 12 : 7, true );
            army.JoinTroop( Monster( Monster::PEASANT ), id == 0 ? 40 : 55, true );
        }
        _picks.heroes = { rightHeroId };
        Polls polls;
        // An empty batch before the first click gives a frame of the untouched opening screen; the
        // one after the click does the same for the two heroes.
        polls.push_back( {} );
        addOnlyClick( polls, _layout.portrait( true ) );
        polls.push_back( {} );
        const norvane::Point human = _layout.humanBox();
        addOnlyClick( polls, { human.x + 12, human.y + 12 } );
        polls.push_back( kit::keyStroke( SDLK_ESCAPE ) );
        Battle::Only only;
        const Run run = settle( only, polls );
        // One empty batch, two for the click on the portrait, one empty, two for the click on the
        // box and one Escape: 1 + 2 + 1 + 2 + 1 = 7.
        ASSERT_EQ( run.frames.size(), 7u );
        // Each frame shows the display before its own batch took effect: 0 is the opening, 3
        // follows the portrait click and 6 follows the click on the human box. The pointers lead
        // into run.frames, which must stay unchanged while they are in use.
        const std::map<std::string, const norvane::Image *> pictures{ { "battle_only_opening.png", &run.frames[0] },
                                                                      { "battle_only_two_heroes.png", &run.frames[3] },
                                                                      { "battle_only_human_right.png", &run.frames[6] } };

        std::filesystem::create_directories( onlyGalleryFolder );
        for ( const auto & expected : checksums ) {
            const norvane::Image & picture = *pictures.at( expected.first );
            const std::string path = onlyGalleryFolder + "/" + expected.first;
            // Saved before it is compared, so a picture with a wrong checksum is on disk to be
            // looked at.
            ASSERT_TRUE( norvane::Save( picture, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture );
            // The sum covers the pixel layer and not the bytes of the saved file, so the way PNG
            // files are packed has no influence. A mismatch does not stop the loop, and the
            // remaining pictures are still saved and checked.
            EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected.second ) << "see " << path;
        }
    }
} // namespace battle_only_test
