// The troop information window: its effect table, the order and layout of the effect
// icons, the statistics rows and ability lines as plain functions, and the real window
// and pop-up driven through the test event source under SDL's dummy drivers. The
// window draws from coded sheets, so a test reads back which frame lies where. Every
// run checks that the display and the cursor come back. A gallery keeps the window,
// a battle unit with three and with nine effects, and the pop-up in both looks.
#include "dialog_armyinfo.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL_keycode.h>
#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_program.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kit_adventure_script.h"
#include "kit_armyinfo_sheets.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "localevent.h"
#include "logging.h"
#include "monster.h"
#include "rand.h"
#include "screen.h"
#include "settings.h"
#include "spell.h"
#include "text.h"
#include "tools.h"
#include "troop.h"
#include "ui_text.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace armyinfo_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;
        using Dialog::ArmyInfoParts::SpellInfo;

        // One bit for each effect. The table checked further down starts at this value and shifts
        // it left by one for each entry: Slow is 0x00020000 << 9 = 0x04000000. Three of its
        // fifteen bits have no constant here because no test needs them by name.
        constexpr uint32_t bloodLust = 0x00020000;
        constexpr uint32_t bless = 0x00040000;
        constexpr uint32_t haste = 0x00080000;
        constexpr uint32_t shield = 0x00100000;
        constexpr uint32_t dragonSlayer = 0x00400000;
        constexpr uint32_t steelskin = 0x00800000;
        constexpr uint32_t antiMagic = 0x01000000;
        constexpr uint32_t curse = 0x02000000;
        constexpr uint32_t slow = 0x04000000;
        constexpr uint32_t berserker = 0x08000000;
        constexpr uint32_t blind = 0x20000000;
        // The highest bit, which is why these are unsigned: as a signed number the value would be
        // negative.
        constexpr uint32_t petrification = 0x80000000;

        constexpr uint8_t armyInfoBackdrop = 40;
        // windowCorner() centres the window with these two figures, and SetUp() gives the display
        // the same size. Changing one without the other would move each click off its button.
        constexpr int32_t armyInfoScreenWidth = 800;
        constexpr int32_t armyInfoScreenHeight = 600;

        // Taken when the program starts, before a test moves the working folder.
        const std::string armyInfoGalleryFolder = [] {
            // An unset variable gives null and is tested before its text is read; an empty one
            // falls through to the default folder.
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // A unit in battle as the window reads one: effect bits with their rounds left.
        class EffectTroop : public Troop
        {
        public:
            // `effects` pairs a mode bit with the rounds left. It is taken by value and moved into
            // the member, so a caller can pass a temporary list.
            EffectTroop( const int monster, const uint32_t count, std::vector<std::pair<uint32_t, uint32_t>> effects )
                : Troop( Monster( monster ), count ), _effects( std::move( effects ) )
            {}

            bool isBattle() const override { return true; }

            // True when the mask shares a bit with a listed effect, whatever its duration: an
            // effect listed with 0 rounds is active too. That is how the tests make an effect
            // whose duration is not known.
            bool isModes( const uint32_t mask ) const override
            {
                for ( const auto & effect : _effects ) {
                    if ( ( effect.first & mask ) != 0 ) {
                        return true;
                    }
                }
                return false;
            }

            // Wants exactly one mode, unlike isModes(): a mask of two bits equals no entry and
            // gives 0. The result 0 therefore stands both for an effect that is not listed and for
            // one listed without a duration.
            uint32_t GetAffectedDuration( const uint32_t mode ) const override
            {
                for ( const auto & effect : _effects ) {
                    if ( effect.first == mode ) {
                        return effect.second;
                    }
                }
                return 0;
            }

            // Fixed, and different from the archer's own 10 hit points, so a test can tell which
            // of the two numbers a row shows.
            uint32_t GetHitPointsLeft() const override { return 17; }

        private:
            std::vector<std::pair<uint32_t, uint32_t>> _effects;
        };

        // The test event source that also marks one pixel of the display as each poll begins, after the picture of that
        // moment was kept: the next picture shows the mark unless the window was drawn again in between.
        class MarkingEvents : public kit::DialogEvents
        {
        public:
            // A mark with a negative x switches the marking off, which leaves plain DialogEvents
            // behaviour.
            MarkingEvents( const std::vector<std::vector<SDL_Event>> & polls, const norvane::Point & mark )
                : kit::DialogEvents( polls ), _mark( mark )
            {}

            bool poll( SDL_Event & event ) override
            {
                // poll() is called once for each event, while polls() counts the script's steps.
                // Comparing the count before and after finds the calls that start a new step.
                const size_t before = polls();
                const bool result = kit::DialogEvents::poll( event );
                norvane::Display & display = norvane::Display::instance();
                if ( polls() != before && _mark.x >= 0 ) {
                    // The picture has one byte a pixel, stored row by row. The base class has kept
                    // its picture by now, so the mark cannot appear in the picture of this poll,
                    // only in the next.
                    display.image()[static_cast<size_t>( _mark.y * display.width() + _mark.x )] = markColour;
                }
                return result;
            }

            // Has to differ from the colour the window itself draws at the marked spot; otherwise
            // a redraw could not be told from a mark that stayed.
            static constexpr uint8_t markColour = 0;

        private:
            norvane::Point _mark;
        };

        // Reduces the effects to their modes, so that an order can be compared with a plain list.
        std::vector<uint32_t> modesOf( const std::vector<SpellInfo> & effects )
        {
            std::vector<uint32_t> modes;
            for ( const SpellInfo & effect : effects ) {
                modes.push_back( effect.mode );
            }
            return modes;
        }

        // Builds the effects in the order given, without sorting them. The icon size of 20 by 16
        // is a round default for tests in which the size plays no part or is worked out in the
        // comments.
        std::vector<SpellInfo> infos( const std::vector<std::pair<uint32_t, uint32_t>> & effects, const int32_t width = 20,
                                      const int32_t height = 16 )
        {
            std::vector<SpellInfo> list;
            for ( const auto & effect : effects ) {
                list.push_back( Dialog::ArmyInfoParts::makeSpellInfo( effect.first, effect.second, width, height ) );
            }
            return list;
        }

        std::string rowValue( const Troop & troop, const std::string & label )
        {
            for ( const auto & row : Dialog::ArmyInfoParts::statisticsRows( troop ) ) {
                if ( row.first == label ) {
                    return row.second;
                }
            }
            // A text that no real row has, so a missing label fails the comparison with a readable
            // message.
            return "(none)";
        }
    } // namespace

    TEST( ArmyInfoEffects, GapAndSpaceFollowTheModeAndTheDuration )
    {
        struct Case
        {
            uint32_t mode;
            uint32_t duration;
            // Pixels from the icon's right edge to the right edge of its number: room for the
            // digits, so it grows with their count.
            int32_t gap;
            // Pixels from the number's right edge to the next icon.
            int32_t space;
        };
        // Bless and Dragon Slayer have narrow numbers: one digit takes a gap of 2 and a space of
        // 10, two digits 7 and 5. Blood Lust, Steelskin and Curse take 7 for one digit and 12 for
        // two, with 5 after it. No duration means no gap. Three digits or more get no extra room:
        // Haste at 123 has the gap of Bless at 10, and the largest duration has that of Curse at
        // 10.
        const std::vector<Case> cases{
            { bless, 0, 0, 5 },
            { bless, 1, 2, 10 },
            { bless, 9, 2, 10 },
            { bless, 10, 7, 5 },
            { dragonSlayer, 9, 2, 10 },
            { haste, 123, 7, 5 },
            { bloodLust, 0, 0, 5 },
            { bloodLust, 1, 7, 5 },
            { steelskin, 9, 7, 5 },
            { curse, 10, 12, 5 },
            { petrification, 4294967295U, 12, 5 },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( std::to_string( c.mode ) + " for " + std::to_string( c.duration ) );
            const SpellInfo info = Dialog::ArmyInfoParts::makeSpellInfo( c.mode, c.duration, 20, 16 );
            EXPECT_EQ( info.gap, c.gap );
            EXPECT_EQ( info.space, c.space );
        }
    }

    TEST( ArmyInfoEffects, TheShortestComeFirstAndTheUnknownDurationsStay )
    {
        struct Case
        {
            const char * what;
            // Mode and rounds in the order in which the effects were collected.
            std::vector<std::pair<uint32_t, uint32_t>> collected;
            std::vector<uint32_t> shown;
        };
        // Two moves explain the rows. An effect shorter than a first one of known duration goes
        // straight to the front, even past a 0 on the way: 5, 0, 2 becomes 2, 5, 0. Otherwise it
        // moves left while its neighbour lasts longer, and a 0 stops it: 0, 5, 2 becomes 0, 2, 5.
        // Equal durations do not pass each other. Read as a signed number, 4294967295 would be -1
        // and stay in front of 1.
        const std::vector<Case> cases{
            { "Bless 3, Curse 1, Slow 2", { { bless, 3 }, { curse, 1 }, { slow, 2 } }, { curse, slow, bless } },
            { "a shorter one jumps to the front past a 0", { { bloodLust, 5 }, { bless, 0 }, { haste, 2 } }, { haste, bloodLust, bless } },
            { "a 0 in front stops the move", { { bless, 0 }, { haste, 5 }, { curse, 2 } }, { bless, curse, haste } },
            { "equal durations keep their order", { { bless, 2 }, { haste, 2 }, { curse, 2 } }, { bless, haste, curse } },
            { "a 0 in the middle is never passed by moving left",
              { { bless, 1 }, { haste, 4 }, { shield, 0 }, { curse, 3 } },
              { bless, haste, shield, curse } },
            { "durations compare unsigned", { { bless, 4294967295U }, { curse, 1 } }, { curse, bless } },
            { "one effect", { { blind, 3 } }, { blind } },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            std::vector<SpellInfo> effects = infos( c.collected );
            // Sorts in place, so the list is built anew for each row.
            Dialog::ArmyInfoParts::orderEffects( effects );
            EXPECT_EQ( modesOf( effects ), c.shown );
        }
    }

    TEST( ArmyInfoEffects, ShortRowsAreCentredWithTheirGaps )
    {
        const norvane::Point centre{ 100, 50 };
        // Bless (narrow numbers) for 3 and Curse for 1: 32 + 30 pixels, less Curse's last 5.
        std::vector<SpellInfo> effects = infos( { { bless, 3 } } );
        // Another icon size than Bless on purpose: with 18 against 16 in height, aligning tops and
        // aligning bottoms give different results.
        effects.push_back( Dialog::ArmyInfoParts::makeSpellInfo( curse, 1, 18, 18 ) );
        // The row is 32 + 30 - 5 = 57 wide and starts at 100 - 57 / 2 = 72. Bless ends at 92 and
        // its number at 94. Curse starts 32 further on, at 104, ends at 122 and has its number at
        // 129. Both stand on y 82, so their tops lie at 66 and 64.
        const auto placed = Dialog::ArmyInfoParts::layoutEffects( effects, centre );
        ASSERT_EQ( placed.size(), 2U );
        EXPECT_EQ( placed[0].mode, bless );
        EXPECT_EQ( placed[0].icon, ( norvane::Rect{ 72, 66, 20, 16 } ) );
        EXPECT_EQ( placed[0].numberRight, 94 );
        EXPECT_EQ( placed[1].mode, curse );
        EXPECT_EQ( placed[1].icon, ( norvane::Rect{ 104, 64, 18, 18 } ) );
        EXPECT_EQ( placed[1].numberRight, 129 );

        // No duration: no gap after the icon.
        const auto alone = Dialog::ArmyInfoParts::layoutEffects( infos( { { slow, 0 } } ), centre );
        ASSERT_EQ( alone.size(), 1U );
        // The icon's 20 pixels are the whole row, as the trailing space is taken off: it starts at
        // 100 - 10 = 90, and the number's edge is the icon's edge, 110.
        EXPECT_EQ( alone[0].icon.x, 90 );
        EXPECT_EQ( alone[0].numberRight, 110 );

        // No effects, no places; there is no last icon whose space could be taken off.
        EXPECT_TRUE( Dialog::ArmyInfoParts::layoutEffects( {}, centre ).empty() );
    }

    TEST( ArmyInfoEffects, LongRowsArePressedAndDrawnFromTheLast )
    {
        const norvane::Point centre{ 100, 50 };
        struct Case
        {
            const char * what;
            std::vector<SpellInfo> effects;
            // The right edges of the icons in the order drawn (last record first).
            std::vector<int32_t> rights;
        };
        // Nine icons of 20 for 1 round: 283 pixels laid out; 32 free over 8 steps of 4.
        std::vector<SpellInfo> nine;
        // Haste has a narrow number, yet takes as much room for 1 round as the others: 20 + 2 + 10
        // against 20 + 7 + 5, both 32. Nine times 32 less the last 5 is 283.
        for ( const uint32_t mode : { bloodLust, haste, shield, steelskin, antiMagic, curse, slow, berserker, blind } ) {
            nine.push_back( Dialog::ArmyInfoParts::makeSpellInfo( mode, 1, 20, 16 ) );
        }
        // Nine icons of 10 for 10 rounds: 238 laid out; 122 free would give steps of 15, held at 10.
        std::vector<SpellInfo> narrow;
        for ( const SpellInfo & effect : nine ) {
            narrow.push_back( Dialog::ArmyInfoParts::makeSpellInfo( effect.mode, 10, 10, 16 ) );
        }
        // Two icons wider together than the row: the step is negative and they overlap from 106 right of the centre.
        const std::vector<SpellInfo> overlapping{ Dialog::ArmyInfoParts::makeSpellInfo( curse, 2, 120, 16 ),
                                                  Dialog::ArmyInfoParts::makeSpellInfo( slow, 2, 100, 16 ) };
        // The row reaches from 106 left to 106 right of the centre, 212 pixels. Nine icons of 20
        // leave 32, a step of 4, so right edges lie 24 apart from 206 down to 14. Nine of 10 with
        // steps of 10 fill 170 and are centred, from 185. Icons of 120 and 100 leave -8: the first
        // drawn ends at 206, the next at 206 - 100 + 8 = 114.
        const std::vector<Case> cases{
            { "nine effects", nine, { 206, 182, 158, 134, 110, 86, 62, 38, 14 } },
            { "the step is at most 10", narrow, { 185, 165, 145, 125, 105, 85, 65, 45, 25 } },
            { "icons overlap when the row has no room", overlapping, { 206, 114 } },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            const auto placed = Dialog::ArmyInfoParts::layoutEffects( c.effects, centre );
            // Both lists are indexed side by side below, so their lengths have to agree first.
            ASSERT_EQ( placed.size(), c.effects.size() );
            std::vector<int32_t> rights;
            for ( size_t i = 0; i < placed.size(); ++i ) {
                rights.push_back( placed[i].icon.x + placed[i].icon.width );
                // Numbers end on the icon's right edge, every bottom on the line 32 below the centre.
                EXPECT_EQ( placed[i].numberRight, rights.back() );
                EXPECT_EQ( placed[i].icon.y + placed[i].icon.height, 82 );
                // The placed list runs backwards through the effects: with nine of them, the first
                // one placed is the ninth.
                EXPECT_EQ( placed[i].mode, c.effects[c.effects.size() - 1 - i].mode );
            }
            EXPECT_EQ( rights, c.rights );
        }
    }

    TEST( ArmyInfoEffects, ASingleIconWiderThanTheRowIsCentred )
    {
        // 220 pixels with its gap of 7 would be pressed; with nothing to press it against the step would divide by zero.
        const auto placed = Dialog::ArmyInfoParts::layoutEffects( infos( { { petrification, 2 } }, 220, 18 ), { 100, 50 } );
        ASSERT_EQ( placed.size(), 1U );
        // Laid out like a short row instead: 220 + 7 = 227 wide, from 100 - 113 = -13. The
        // number's edge is -13 + 220 + 7 = 214, and the top is 82 - 18 = 64. A negative x is
        // accepted here.
        EXPECT_EQ( placed[0].icon, ( norvane::Rect{ -13, 64, 220, 18 } ) );
        EXPECT_EQ( placed[0].numberRight, 214 );
    }

    TEST( ArmyInfoStatistics, RowsFollowTheTroopAndTheBattle )
    {
        struct Case
        {
            const char * what;
            // A function that makes the troop, not the troop itself: the table is filled from a
            // braced list, which copies its elements, and a unique_ptr cannot be copied. The
            // pointer to the base keeps an EffectTroop whole.
            std::function<std::unique_ptr<Troop>()> troop;
            std::vector<std::string> labels;
            // One number when the least and the greatest damage are equal, otherwise both with a
            // dash.
            std::string damage;
        };
        // The order counts as much as the labels: the window draws the rows from top to bottom in
        // this order, and other tests find a value by its row number.
        const std::vector<std::string> plain{ "Attack Skill:", "Defense Skill:", "Damage:", "Hit Points:", "Speed:", "Morale:", "Luck:" };
        const std::vector<std::string> shooter{ "Attack Skill:", "Defense Skill:", "Shots:",  "Damage:",
                                                "Hit Points:",   "Speed:",         "Morale:", "Luck:" };
        // Battle changes two things for a shooter: "Shots" becomes "Shots Left", and the row for
        // what is left of the hit points appears below the hit points.
        const std::vector<std::string> battleShooter{ "Attack Skill:",    "Defense Skill:", "Shots Left:", "Damage:", "Hit Points:",
                                                      "Hit Points Left:", "Speed:",         "Morale:",     "Luck:" };
        // The same labels as outside battle, because a count of 0 drops the one row that battle
        // adds for a unit without shots.
        const std::vector<std::string> battleEmpty{ "Attack Skill:", "Defense Skill:", "Damage:", "Hit Points:",
                                                    "Speed:",        "Morale:",        "Luck:" };
        const std::vector<Case> cases{
            { "peasants: one damage number", [] { return std::make_unique<Troop>( Monster( Monster::PEASANT ), 10 ); }, plain, "1" },
            { "archers outside battle", [] { return std::make_unique<Troop>( Monster( Monster::ARCHER ), 10 ); }, shooter, "2-3" },
            { "archers in battle",
              [] { return std::make_unique<EffectTroop>( Monster::ARCHER, 10, std::vector<std::pair<uint32_t, uint32_t>>{} ); },
              battleShooter, "2-3" },
            { "a unit of 0 in battle has no hit points left",
              [] { return std::make_unique<EffectTroop>( Monster::PEASANT, 0, std::vector<std::pair<uint32_t, uint32_t>>{} ); },
              battleEmpty, "1" },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            const std::unique_ptr<Troop> troop = c.troop();
            std::vector<std::string> labels;
            for ( const auto & row : Dialog::ArmyInfoParts::statisticsRows( *troop ) ) {
                labels.push_back( row.first );
            }
            EXPECT_EQ( labels, c.labels );
            EXPECT_EQ( rowValue( *troop, "Damage:" ), c.damage );
        }
        // The monster's own hit points, not the stack's; what is left comes from the unit.
        EXPECT_EQ( rowValue( Troop( Monster( Monster::ARCHER ), 10 ), "Hit Points:" ), "10" );
        // 17 is what EffectTroop reports, so the value is asked of the unit and not computed from
        // the monster.
        EXPECT_EQ( rowValue( EffectTroop( Monster::ARCHER, 10, {} ), "Hit Points Left:" ), "17" );
    }

    TEST( ArmyInfoEffects, TheTableOutsideIsEmpty )
    {
        const std::vector<uint32_t> & modes = Dialog::ArmyInfoParts::effectModes();
        ASSERT_EQ( modes.size(), 15U );
        // In the order of the bits, so index i of this list belongs to the bit 0x00020000 << i.
        const std::vector<int> spells{ Spell::BLOOD_LUST,    Spell::BLESS,     Spell::HASTE,      Spell::SHIELD,   Spell::STONESKIN,
                                       Spell::DRAGON_SLAYER, Spell::STEELSKIN, Spell::ANTI_MAGIC, Spell::CURSE,    Spell::SLOW,
                                       Spell::BERSERKER,     Spell::HYPNOTIZE, Spell::BLIND,      Spell::PARALYZE, Spell::PETRIFICATION };
        for ( size_t i = 0; i < modes.size(); ++i ) {
            // The last of the fifteen is 0x00020000 << 14 = 0x80000000, so the table runs up to
            // the top bit without a hole.
            EXPECT_EQ( modes[i], 0x00020000U << i );
            EXPECT_EQ( Dialog::ArmyInfoParts::modeToSpell( modes[i] ).GetID(), spells[i] );
        }
        // Five masks that are not one bit of the table: none, the bit just below its first, its
        // first two bits together, a low bit, and all bits. The lookup wants an exact match, so a
        // combination that contains known bits is still unknown.
        for ( const uint32_t other : { 0U, 0x00010000U, 0x00060000U, 0x100U, 0xFFFFFFFFU } ) {
            EXPECT_EQ( Dialog::ArmyInfoParts::modeToSpell( other ).GetID(), Spell::NONE ) << other;
            EXPECT_TRUE( Dialog::ArmyInfoParts::GetModesSprite( other ).empty() ) << other;
        }
    }

    namespace {
        // The data set with its coded sheets, a display larger than the window so that what lies around it shows, and
        // an animation clock that moves on by `_tick` at every poll.
        class ArmyInfoWindowTest : public testing::Test
        {
        protected:
            // Ends with the clock, because the animation delays are initialised from whatever
            // clock is set at that moment. A failed ASSERT at the top keeps the test body from
            // running.
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                display().resize( armyInfoScreenWidth, armyInfoScreenHeight );
                Settings::Get().SetEvilInterface( false );
                Game::HotKeysDefaults();
                LocalEvent::Get().PauseCycling();
                // Time stands at 0 outside run() and otherwise grows with the polls: with `_tick`
                // at 150 the third poll sees 450. Nothing depends on how fast the machine is.
                Game::setDelayClock( [this]() { return _events != nullptr ? _events->polls() * _tick : 0; } );
                Game::AnimateDelaysInitialize();
            }

            // Undoes SetUp() while the fixture still exists.
            void TearDown() override
            {
                Dialog::SetAnswerer( nullptr );
                Settings::Get().SetEvilInterface( false );
                Logging::setTextSupportMode( false );
                // The clock's function refers to this fixture and has to go with it. The delays
                // are initialised again afterwards, so that they do not keep times of the test's
                // clock.
                Game::setDelayClock( {} );
                Game::AnimateDelaysInitialize();
                LocalEvent::Get().ResumeCycling();
                kit::emptySpriteStore();
            }

            static norvane::Display & display() { return norvane::Display::instance(); }

            static bool evil() { return Settings::Get().ExtGameEvilInterface(); }

            // The window is centred on the display, 3 pixels lower in the evil look. The result
            // follows the look set at the time of the call.
            static norvane::Point windowCorner()
            {
                return { ( armyInfoScreenWidth - kit::armyInfoWindowWidth ) / 2,
                         ( armyInfoScreenHeight - kit::armyInfoWindowHeight ) / 2 + ( evil() ? 3 : 0 ) };
            }

            // Where the contents are placed from.
            static norvane::Point origin()
            {
                // In the evil look the contents start 9 right of and 1 above the window's corner.
                // With the corner's own 3 pixels, everything inside lies 9 right and 2 down from
                // where the good look has it.
                const norvane::Point corner = windowCorner();
                return evil() ? norvane::Point{ corner.x + 9, corner.y - 1 } : corner;
            }

            // Takes the button's corner relative to origin(), as the layout test below also checks
            // it.
            static norvane::Point buttonCentre( const int32_t x, const int32_t y )
            {
                return { origin().x + x + kit::armyInfoButtonWidth / 2, origin().y + y + kit::armyInfoButtonHeight / 2 };
            }

            static Script clickAt( const norvane::Point & point ) { return kit::leftClick( point.x, point.y ); }

            // These three places are the corners at which the layout test finds the buttons. A
            // button moved in the window has to be moved in both.
            static Script clickUpgrade() { return clickAt( buttonCentre( 280, 192 ) ); }

            static Script clickDismiss() { return clickAt( buttonCentre( 280, 221 ) ); }

            static Script clickExit() { return clickAt( buttonCentre( 415, 221 ) ); }

            static Script key( const int32_t code ) { return { kit::keyStroke( code ) }; }

            static Script enter() { return key( SDLK_RETURN ); }

            static Script escape() { return key( SDLK_ESCAPE ); }

            // `polls` counts the polls that begin and continue the press; the release comes as one
            // more. With 3 the script is a press, two empty polls and the release, four in all.
            static Script rightHeld( const norvane::Point & at, const size_t polls )
            {
                Script script{ { kit::mouseMotion( at.x, at.y ), kit::mouseDown( SDL_BUTTON_RIGHT, at.x, at.y ) } };
                for ( size_t i = 1; i < polls; ++i ) {
                    script.push_back( {} );
                }
                script.push_back( { kit::mouseUp( SDL_BUTTON_RIGHT, at.x, at.y ) } );
                return script;
            }

            // Runs the window with the script and every box's text captured; checks that it ended with its script and
            // gave back the display and the cursor it found.
            int run( const Troop & troop, const int flags, const Script & script, const bool reflected = false )
            {
                // Gives the display a known state and keeps a copy of it, which the last check
                // compares with what the window leaves behind.
                display().fill( armyInfoBackdrop );
                const norvane::Image before( display() );
                Cursor & cursor = Cursor::Get();
                // Set by the test so that the checks below can see whether the window puts back a
                // theme and a visibility other than its own.
                cursor.SetThemes( 0x2000 );
                norvane::cursor().show( false );

                Logging::setTextSupportMode( true );
                MarkingEvents events( script, _mark );
                // The creature's moves are drawn at random: the same seed gives the same pictures.
                Rand::CurrentThreadRandomDevice().seed( 11 );
                // From here the clock counts the polls of this source. It is a local object, so
                // the pointer is cleared below before the function ends.
                _events = &events;
                testing::internal::CaptureStderr();
                // `_open` lets one test enter through the general function; the others call the
                // window directly, which needs no answerer.
                const int result = _open ? _open( troop, flags, reflected ) : Dialog::Windows::ArmyInfo( troop, flags, reflected );
                _boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
                Logging::setTextSupportMode( false );
                _events = nullptr;
                // The pictures and the cursor's states are copied, as the source that holds them
                // ends here.
                _frames = events.frames();
                _cursorVisible = events.cursorVisible();

                // No poll was asked for beyond the script, so the window closed at its last step
                // at the latest; the next check says it did not close earlier.
                EXPECT_EQ( events.overrun(), 0U );
                // Every poll of the script was taken: the window did not end before its script did.
                EXPECT_EQ( events.polls(), script.size() );
                EXPECT_EQ( cursor.Themes(), 0x2000 );
                EXPECT_FALSE( norvane::cursor().isVisible() );
                EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( before ) ) << "the screen under the window is not back";
                return result;
            }

            // Finds the text anywhere in a box, so a caller need not know the title or how many
            // boxes opened.
            bool said( const std::string & text ) const
            {
                for ( const std::string & box : _boxes ) {
                    if ( box.find( text ) != std::string::npos ) {
                        return true;
                    }
                }
                return false;
            }

            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            kit::DialogEvents * _events{ nullptr };
            // Milliseconds added for each poll. At 0 the clock stands still and nothing is
            // animated.
            uint64_t _tick{ 0 };
            // Marks nothing until a test sets a place on the display.
            norvane::Point _mark{ -1, -1 };
            std::function<int( const Troop &, int, bool )> _open;
            // Picture i was taken as poll i began, before its events were handled.
            std::vector<norvane::Image> _frames;
            std::vector<bool> _cursorVisible;
            std::vector<std::string> _boxes;
        };
    } // namespace

    TEST_F( ArmyInfoWindowTest, ButtonsHotkeysAndTheirConfirmations )
    {
        const Troop archers( Monster( Monster::ARCHER ), 10 );
        const Troop peasants( Monster( Monster::PEASANT ), 10 );
        const EffectTroop archerUnit( Monster::ARCHER, 10, {} );
        const int window = Dialog::ARMYINFO_FULL;
        // Flags are added to those of the full window. The one for a price that cannot be paid is
        // used together with the upgrade, not in place of it.
        const int upgrade = window | Dialog::ARMYINFO_UPGRADE;
        const int unaffordable = upgrade | Dialog::ARMYINFO_CANNOT_AFFORD;
        const int noDismiss = window | Dialog::ARMYINFO_DISMISS_DISABLED;
        const Script upgradeKey{ kit::hotKeyPress( 64 ) };
        const Script dismissKey{ kit::hotKeyPress( 65 ) };
        const std::string upgradeQuestion = "Your troops can be upgraded, but it will cost you dearly. Do you wish to upgrade them?";
        const std::string cannotAfford = "You can't afford to upgrade your troops!";
        const std::string dismissQuestion = "Are you sure you want to dismiss this army?";

        struct Case
        {
            const char * what;
            // A reference, for two reasons: a Troop by value would cut the battle unit down to its
            // base and lose isBattle(), and the table needs no copies. The troops above have to
            // outlive the table.
            const Troop & troop;
            int flags;
            Script script;
            int result;
            // A text some box said, or empty when no box may open.
            std::string box;
        };
        // The scripts are made once, here, while the good look is set. In the evil look the
        // buttons lie 9 right and 2 down, and the same clicks at the middle of a button still have
        // to hit it. A declined question takes its Escape for itself: for "upgradeKey + escape() +
        // escape()" a window that also obeyed the first would close with one poll left, and run()
        // would report it.
        const std::vector<Case> cases{
            { "Escape", archers, window, escape(), Dialog::CANCEL, "" },
            { "Enter", archers, window, enter(), Dialog::CANCEL, "" },
            { "the exit button", archers, window, clickExit(), Dialog::CANCEL, "" },
            { "upgrade confirmed", archers, upgrade, clickUpgrade() + enter(), Dialog::UPGRADE, upgradeQuestion },
            { "upgrade by hotkey, declined: the window stays", archers, upgrade, upgradeKey + escape() + escape(), Dialog::CANCEL,
              upgradeQuestion },
            { "upgrade that cannot be paid: the cost is shown and the window stays", archers, unaffordable,
              clickUpgrade() + enter() + clickExit(), Dialog::CANCEL, cannotAfford },
            { "a monster without an upgrade", peasants, upgrade, clickUpgrade() + upgradeKey + escape(), Dialog::CANCEL, "" },
            { "upgrade not offered", archers, window, clickUpgrade() + upgradeKey + escape(), Dialog::CANCEL, "" },
            { "no upgrade in battle", archerUnit, upgrade, clickUpgrade() + upgradeKey + escape(), Dialog::CANCEL, "" },
            { "dismiss confirmed", archers, window, clickDismiss() + enter(), Dialog::DISMISS, dismissQuestion },
            { "dismiss by hotkey, declined", archers, window, dismissKey + escape() + enter(), Dialog::CANCEL, dismissQuestion },
            { "dismiss not allowed", archers, noDismiss, clickDismiss() + dismissKey + escape(), Dialog::CANCEL, "" },
            // The key that answers a confirmation is the confirmation's: the window stays.
            { "upgrade declined by Escape, then the exit button", archers, upgrade, upgradeKey + escape() + clickExit(), Dialog::CANCEL,
              upgradeQuestion },
            { "the cost acknowledged by Enter, then dismiss", archers, unaffordable, clickUpgrade() + enter() + clickDismiss() + enter(),
              Dialog::DISMISS, cannotAfford },
        };
        for ( const bool evilLook : { false, true } ) {
            Settings::Get().SetEvilInterface( evilLook );
            for ( const Case & c : cases ) {
                SCOPED_TRACE( std::string( c.what ) + ( evilLook ? " (evil)" : "" ) );
                // Besides the answer compared here, run() checks that the script was used up
                // exactly. That is what catches a click or key which ought to do nothing but
                // closed the window.
                EXPECT_EQ( run( c.troop, c.flags, c.script ), c.result );
                if ( c.box.empty() ) {
                    EXPECT_TRUE( _boxes.empty() );
                }
                else {
                    EXPECT_TRUE( said( c.box ) );
                }
                // The cursor was hidden before the window opened, so being visible at the first
                // poll is the window's doing.
                ASSERT_FALSE( _cursorVisible.empty() );
                EXPECT_TRUE( _cursorVisible.front() );
            }
        }
    }

    TEST_F( ArmyInfoWindowTest, TheDismissQuestionNamesTheTroop )
    {
        EXPECT_EQ( run( Troop( Monster( Monster::ARCHER ), 1 ), Dialog::ARMYINFO_FULL, clickDismiss() + enter() ), Dialog::DISMISS );
        ASSERT_EQ( _boxes.size(), 1U );
        // rfind() with position 0 tests the beginning of the text: the title is the first line,
        // and the line break after it keeps "Archer" from matching "Archers".
        EXPECT_EQ( _boxes[0].rfind( "Archer\n", 0 ), 0U ) << _boxes[0];
        EXPECT_EQ( run( Troop( Monster( Monster::ARCHER ), 7 ), Dialog::ARMYINFO_FULL, clickDismiss() + enter() ), Dialog::DISMISS );
        ASSERT_EQ( _boxes.size(), 1U );
        EXPECT_EQ( _boxes[0].rfind( "Archers\n", 0 ), 0U ) << _boxes[0];
    }

    TEST_F( ArmyInfoWindowTest, WindowPlacesItsPartsInBothLooks )
    {
        for ( const bool evilLook : { false, true } ) {
            SCOPED_TRACE( evilLook ? "evil" : "good" );
            Settings::Get().SetEvilInterface( evilLook );
            const int sheet = evilLook ? ICN::VIEWARME : ICN::VIEWARMY;
            // Escape ends the window at its first poll, so the one picture shows it as it opened.
            run( Troop( Monster( Monster::ARCHER ), 10 ), Dialog::ARMYINFO_FULL | Dialog::ARMYINFO_UPGRADE, escape() );
            ASSERT_FALSE( _frames.empty() );
            const kit::DecodedPicture picture( _frames[0] );
            const norvane::Point corner = windowCorner();
            const norvane::Point at = origin();
            // The shadow 16 to the left and 16 below, under the window.
            EXPECT_TRUE( picture.at( corner.x - 1, corner.y + kit::armyInfoWindowHeight + 15 ).is( sheet, 7 ) );
            // The same column at the height of the window's top is bare: the shadow begins lower
            // than the window, and this pixel is just above it.
            EXPECT_FALSE( picture.at( corner.x - 1, corner.y + 15 ).found() );
            EXPECT_TRUE( picture.at( corner.x + 1, corner.y + 1 ).is( sheet, 0 ) );
            // bounds() gives the smallest rectangle around a frame's pixels, so place and size of
            // each button are checked at once.
            EXPECT_EQ( picture.bounds( sheet, 5 ),
                       ( norvane::Rect{ at.x + 280, at.y + 192, kit::armyInfoButtonWidth, kit::armyInfoButtonHeight } ) );
            EXPECT_EQ( picture.bounds( sheet, 1 ),
                       ( norvane::Rect{ at.x + 280, at.y + 221, kit::armyInfoButtonWidth, kit::armyInfoButtonHeight } ) );
            EXPECT_EQ( picture.bounds( sheet, 3 ),
                       ( norvane::Rect{ at.x + 415, at.y + 221, kit::armyInfoButtonWidth, kit::armyInfoButtonHeight } ) );
            // The name in yellow centred over the picture, the count centred below it.
            const Text name( "Archers", LegacyFont::YELLOW_NORMAL );
            // The middle of the name is 140 pixels from the origin, that of the count 142. The two
            // differ, so one cannot be used for the other.
            EXPECT_TRUE( kit::showsText( _frames[0], "Archers", LegacyFont::YELLOW_NORMAL, at.x + 140 - name.w() / 2, at.y + 40 ) );
            const Text count( "10", LegacyFont::NORMAL );
            // The count is centred in both directions about its point, the name sideways only.
            EXPECT_TRUE( kit::showsText( _frames[0], "10", LegacyFont::NORMAL, at.x + 142 - count.w() / 2, at.y + 234 - count.h() / 2 ) );
            // Statistics: labels end on the dividing line, values start 6 pixels right of it, 16 pixels a row.
            const Text attack( "Attack Skill:", LegacyFont::NORMAL );
            EXPECT_TRUE( kit::showsText( _frames[0], "Attack Skill:", LegacyFont::NORMAL, at.x + 400 - attack.w(), at.y + 37 ) );
            // Damage is the fourth row of a shooter, after attack, defence and shots, so it lies
            // three rows of 16 below the first, at 37 + 48 = 85.
            EXPECT_TRUE( kit::showsText( _frames[0], "2-3", LegacyFont::NORMAL, at.x + 406, at.y + 37 + 3 * 16 ) );
        }
    }

    TEST_F( ArmyInfoWindowTest, ACountOfZeroIsNotWritten )
    {
        // Measured although it must not be drawn: its size gives the spot where a 0 would stand,
        // and that is where the test has to look.
        const Text count( "0", LegacyFont::NORMAL );
        const norvane::Point at{ origin().x + 142 - count.w() / 2, origin().y + 234 - count.h() / 2 };
        run( Troop( Monster( Monster::ARCHER ), 0 ), Dialog::ARMYINFO_FULL, escape() );
        EXPECT_FALSE( kit::showsText( _frames.at( 0 ), "0", LegacyFont::NORMAL, at.x, at.y ) );
        run( EffectTroop( Monster::ARCHER, 0, {} ), 0x200F, escape() );
        EXPECT_FALSE( kit::showsText( _frames.at( 0 ), "0", LegacyFont::NORMAL, at.x, at.y ) );
        const Text hitPoints( "Hit Points Left:", LegacyFont::NORMAL );
        // For a shooter in battle this would be the sixth row, five rows of 16 below the first. A
        // battle unit with a count of 0 has no such row.
        EXPECT_FALSE( kit::showsText( _frames.at( 0 ), "Hit Points Left:", LegacyFont::NORMAL, origin().x + 400 - hitPoints.w(),
                                      origin().y + 37 + 5 * 16 ) );
        // The same place shows the count when there is one.
        run( Troop( Monster( Monster::ARCHER ), 9 ), Dialog::ARMYINFO_FULL, escape() );
        const Text nine( "9", LegacyFont::NORMAL );
        // Uses the same formula for the place as the checks for 0. It shows that they look at the
        // right spot and do not pass merely by missing it.
        EXPECT_TRUE(
            kit::showsText( _frames.at( 0 ), "9", LegacyFont::NORMAL, origin().x + 142 - nine.w() / 2, origin().y + 234 - nine.h() / 2 ) );
    }

    TEST_F( ArmyInfoWindowTest, ButtonsShownFollowTheFlagsAndTheBattle )
    {
        struct Case
        {
            const char * what;
            bool battle;
            int flags;
            bool upgrade;
            bool dismiss;
        };
        // Comparing the rows, 0x20 is what adds the upgrade and 0x2000 what takes the dismissal
        // away. Neither button appears for a battle unit, even with flags that would allow both.
        const std::vector<Case> cases{
            { "upgrade offered", false, 0x2F, true, true },
            { "plain window", false, 0x0F, false, true },
            { "dismiss not allowed", false, 0x200F, false, false },
            { "a battle unit", true, 0x202F, false, false },
            { "a battle unit that may be dismissed", true, 0x2F, false, false },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            const Troop plain( Monster( Monster::ARCHER ), 10 );
            const EffectTroop unit( Monster::ARCHER, 10, {} );
            // One poll moves the clock by a full animation step, so the two empty polls bring two
            // redraws.
            _tick = 150;
            // The cast gives both branches the same reference type, so the battle unit reaches the
            // window as itself.
            run( c.battle ? static_cast<const Troop &>( unit ) : plain, c.flags, Script{ {}, {} } + escape() );
            ASSERT_GE( _frames.size(), 3U );
            // As opened and after two redraws.
            for ( const norvane::Image & frame : _frames ) {
                // The buttons are looked for in the later pictures as well, since a redraw of the
                // whole window could lose them or bring back one that should be absent.
                const kit::DecodedPicture picture( frame );
                EXPECT_EQ( picture.count( ICN::VIEWARMY, 5 ) > 0, c.upgrade );
                EXPECT_EQ( picture.count( ICN::VIEWARMY, 1 ) > 0, c.dismiss );
                EXPECT_GT( picture.count( ICN::VIEWARMY, 3 ), 0U );
            }
        }
    }

    TEST_F( ArmyInfoWindowTest, EffectIconsOfABattleUnitAndTheirHelp )
    {
        const EffectTroop unit( Monster::PEASANT, 5, { { bless, 3 }, { curse, 1 }, { slow, 0 } } );
        const EffectTroop outside( Monster::PEASANT, 5, {} );
        _tick = 150;
        // The middle of the effect row, relative to the contents; the layout hangs the icons below
        // it.
        const norvane::Point centre{ origin().x + 395, origin().y + 184 };
        // Shown as Curse, Bless, Slow (a 0 never moves): icons 4, 3 and 1 of the sheet.
        std::vector<SpellInfo> expected{
            Dialog::ArmyInfoParts::makeSpellInfo( curse, 1, kit::armyInfoEffectWidth( 4 ), kit::armyInfoEffectHeight( 4 ) ),
            Dialog::ArmyInfoParts::makeSpellInfo( bless, 3, kit::armyInfoEffectWidth( 3 ), kit::armyInfoEffectHeight( 3 ) ),
            Dialog::ArmyInfoParts::makeSpellInfo( slow, 0, kit::armyInfoEffectWidth( 1 ), kit::armyInfoEffectHeight( 1 ) )
        };
        // Written above in the order in which they are shown, because layoutEffects() places what
        // it is given and does not sort. Curse with 1 has gone ahead of Bless with 3.
        const auto placed = Dialog::ArmyInfoParts::layoutEffects( expected, centre );
        ASSERT_EQ( placed.size(), 3U );
        // Two pixels inside the icon, so that the press hits it whatever the other icons are.
        const norvane::Point onBless{ placed[1].icon.x + 2, placed[1].icon.y + 2 };

        // A right press on Bless after a redraw: its help stays while the button is held.
        EXPECT_EQ( run( unit, 0x200F, Script{ {} } + rightHeld( onBless, 3 ) + escape() ), Dialog::CANCEL );
        ASSERT_FALSE( _frames.empty() );
        const kit::DecodedPicture picture( _frames[0] );
        // Sheet positions in the order of `placed`; the loop below pairs the two lists by index.
        const uint32_t icons[] = { 4, 3, 1 };
        for ( size_t i = 0; i < placed.size(); ++i ) {
            EXPECT_EQ( picture.bounds( ICN::SPELLINL, icons[i] ), placed[i].icon ) << i;
        }
        const Text one( "1", LegacyFont::SMALL );
        // Numbers end at numberRight and their lower edge is 33 below the centre, one pixel under
        // the line on which the icons stand.
        EXPECT_TRUE( kit::showsText( _frames[0], "1", LegacyFont::SMALL, placed[0].numberRight - one.w(), centre.y + 33 - one.h() ) );
        // One box for a press held over several polls, so the help is not opened again while the
        // button is down.
        ASSERT_EQ( _boxes.size(), 1U );
        EXPECT_EQ( _boxes[0].rfind( "Bless\n", 0 ), 0U ) << _boxes[0];

        // The same bits outside battle show nothing.
        const Troop plain( Monster( Monster::PEASANT ), 5 );
        run( plain, 0x0F, escape() );
        EXPECT_EQ( kit::DecodedPicture( _frames[0] ).framesOf( ICN::SPELLINL ).size(), 0U );
        // A battle unit without effects: being in battle is not enough to bring up an icon.
        run( outside, 0x200F, escape() );
        EXPECT_EQ( kit::DecodedPicture( _frames[0] ).framesOf( ICN::SPELLINL ).size(), 0U );
    }

    TEST_F( ArmyInfoWindowTest, OnlyTheAnimationSlotRedraws )
    {
        const Troop peasants( Monster( Monster::PEASANT ), 10 );
        const Script idle{ {}, {}, {}, {}, {}, {}, {}, {} };
        // A spot inside the window's border, where no animation step would touch it unless the
        // whole window is drawn again.
        _mark = { windowCorner().x + 3, windowCorner().y + 3 };
        // No time at all, one millisecond too little for a step, and exactly one step for each
        // poll.
        for ( const uint64_t tick : { 0U, 149U, 150U } ) {
            SCOPED_TRACE( tick );
            _tick = tick;
            run( peasants, Dialog::ARMYINFO_FULL, idle + escape() );
            ASSERT_EQ( _frames.size(), 9U );
            // Every 150 ms the whole window is drawn again, and with it the spot the last poll marked.
            size_t redrawn = 0;
            // Starts at 1: the first picture was taken before there was a mark and would count as
            // redrawn.
            for ( size_t i = 1; i < _frames.size(); ++i ) {
                const norvane::Image & frame = _frames[i];
                redrawn += frame.image()[static_cast<size_t>( _mark.y * frame.width() + _mark.x )] != MarkingEvents::markColour ? 1 : 0;
            }
            // At 149 a single poll is too short, and the second brings 298, so every other poll
            // redraws: 4 of 8. At 150 each one does. At 0 the mark stays for good once it is set.
            EXPECT_EQ( redrawn, tick == 0 ? 0U : ( tick == 149 ? 4U : 8U ) );
        }
    }

    TEST_F( ArmyInfoWindowTest, ThePopupStaysWhileTheRightButtonIsHeld )
    {
        const Troop peasants( Monster( Monster::PEASANT ), 10 );
        // Enough for a redraw at each poll in the full window, so pictures that stay equal show
        // that the pop-up is not animated.
        _tick = 150;
        for ( const int flags :
              std::vector<int>{ 0, Dialog::ARMYINFO_DISMISS_DISABLED, Dialog::ARMYINFO_DISMISS_DISABLED | Dialog::ARMYINFO_UPGRADE } ) {
            SCOPED_TRACE( flags );
            // The press goes to a corner of the screen, away from the window: holding the button
            // is what counts, not where. Releasing it ends the pop-up with ZERO, not with the
            // answer of a button.
            EXPECT_EQ( run( peasants, flags, rightHeld( { 10, 10 }, 4 ) ), Dialog::ZERO );
            ASSERT_EQ( _frames.size(), 5U );
            // No buttons, the cursor hidden, and the picture never moves.
            for ( size_t i = 1; i < _frames.size(); ++i ) {
                EXPECT_FALSE( _cursorVisible[i] );
                EXPECT_EQ( kit::imageLayer( _frames[i] ), kit::imageLayer( _frames[1] ) );
            }
            const kit::DecodedPicture picture( _frames[1] );
            // The second picture is examined, as in the comparison above. The window's background
            // is there and the exit and dismiss buttons are not, even with the flag for an upgrade
            // set.
            EXPECT_GT( picture.count( ICN::VIEWARMY, 0 ), 0U );
            EXPECT_EQ( picture.count( ICN::VIEWARMY, 3 ), 0U );
            EXPECT_EQ( picture.count( ICN::VIEWARMY, 1 ), 0U );
        }
    }

    TEST_F( ArmyInfoWindowTest, TheProgramsAnswererOpensTheWindow )
    {
        Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
        // Replaces the direct call inside run(), so the request passes through the answerer to the
        // same window.
        _open = []( const Troop & troop, const int flags, const bool reflected ) { return Dialog::ArmyInfo( troop, flags, reflected ); };
        EXPECT_EQ( run( Troop( Monster( Monster::ARCHER ), 3 ), Dialog::ARMYINFO_FULL, clickDismiss() + enter() ), Dialog::DISMISS );
        EXPECT_FALSE( _frames.empty() );

        Dialog::SetAnswerer( nullptr );
        // Nobody answers, so the call returns at once. The empty script would turn a single poll
        // into an overrun.
        EXPECT_EQ( run( Troop( Monster( Monster::ARCHER ), 3 ), Dialog::ARMYINFO_FULL, {} ), Dialog::ZERO );
        EXPECT_TRUE( _frames.empty() );
    }

    TEST_F( ArmyInfoWindowTest, AbilityLinesEndOnTheThirdRow )
    {
        const std::string shortOne = "Flies.";
        // Wider than the 210 pixels of a line and without a space to break at. The assertion after
        // it makes sure of that for the font in use, since the case would otherwise test something
        // else.
        const std::string wide( 60, 'w' );
        const norvane::FontType small{ norvane::FontSize::SMALL, norvane::FontColor::WHITE };
        ASSERT_GT( norvane::Text( wide, small ).width(), 210 );
        const std::string wideJoined = shortOne + " " + wide;
        // Asked of the text itself, because the number of rows depends on the font's widths.
        const int32_t wideRows = norvane::Text( wideJoined, small ).rows( 210 );
        ASSERT_GT( wideRows, 1 );
        struct Case
        {
            const char * what;
            std::vector<std::string> sentences;
            // Each line's text and row.
            std::vector<std::pair<std::string, int32_t>> lines;
        };
        // A line's number is its first row, and the block ends on row 2. One short sentence goes
        // to row 2 and three to 0, 1 and 2. Four do not fit one to a row, so they are joined, and
        // the joined text takes one row, 3 - 1 = 2. The wide one starts at 3 minus its rows: 1 if
        // it takes two.
        const std::vector<Case> cases{
            { "none", {}, {} },
            { "one", { shortOne }, { { shortOne, 2 } } },
            { "three", { "A.", "B.", "C." }, { { "A.", 0 }, { "B.", 1 }, { "C.", 2 } } },
            { "four are joined", { "A.", "B.", "C.", "D." }, { { "A. B. C. D.", 2 } } },
            { "a sentence wider than a line joins them all", { shortOne, wide }, { { wideJoined, 3 - wideRows } } },
        };
        for ( const Case & c : cases ) {
            SCOPED_TRACE( c.what );
            std::vector<std::pair<std::string, int32_t>> lines;
            for ( const auto & line : Dialog::ArmyInfoParts::abilityLines( c.sentences ) ) {
                // Copied into pairs, which can be compared as a whole list and printed by the test
                // when they differ.
                lines.emplace_back( line.text, line.row );
            }
            EXPECT_EQ( lines, c.lines );
        }
    }

    TEST_F( ArmyInfoWindowTest, Gallery )
    {
        static const std::map<std::string, uint32_t> checksums{
            { "armyinfo_battle_nine_evil.png", 1829908688U },
            { "armyinfo_battle_nine_good.png", 969901526U },
            { "armyinfo_battle_three_evil.png", 896370171U },
            { "armyinfo_battle_three_good.png", 3600400740U },
            { "armyinfo_battle_wide_icon_evil.png", 3996345031U },
            { "armyinfo_battle_wide_icon_good.png", 279381644U },
            { "armyinfo_popup_evil.png", 2757940140U },
            { "armyinfo_popup_good.png", 2188014594U },
            { "armyinfo_window_evil.png", 2311865340U },
            { "armyinfo_window_good.png", 1458387458U },
        };
        std::map<std::string, norvane::Image> pictures;
        std::vector<std::pair<uint32_t, uint32_t>> nineEffects;
        for ( const uint32_t mode : { bloodLust, bless, haste, shield, dragonSlayer, steelskin, curse, slow, blind } ) {
            // The size is read before the new entry is added, so it is the index of the effect.
            // The durations come out as 0, 2, 3, 0, 5, 6, 0, 8 and 9: known and unknown ones
            // mixed, so the order and the pressed row are both seen.
            nineEffects.emplace_back( mode, nineEffects.size() % 3 == 0 ? 0 : static_cast<uint32_t>( nineEffects.size() + 1 ) );
        }
        const Troop archers( Monster( Monster::ARCHER ), 25 );
        // Two narrow numbers and a wide one, with one and with two digits, so the picture shows
        // several of the gaps next to each other.
        const EffectTroop three( Monster::ARCHER, 12, { { bless, 3 }, { curse, 1 }, { haste, 12 } } );
        const EffectTroop nine( Monster::PEASANT, 40, nineEffects );
        const EffectTroop petrified( Monster::PEASANT, 40, { { petrification, 2 } } );
        for ( const bool evilLook : { false, true } ) {
            Settings::Get().SetEvilInterface( evilLook );
            const std::string look = evilLook ? "_evil" : "_good";
            run( archers, 0x2F, escape() );
            pictures["armyinfo_window" + look + ".png"] = _frames.at( 0 );
            // The one picture made with the creature reflected.
            run( three, 0x200F, escape(), true );
            pictures["armyinfo_battle_three" + look + ".png"] = _frames.at( 0 );
            run( nine, 0x200F, escape() );
            pictures["armyinfo_battle_nine" + look + ".png"] = _frames.at( 0 );
            run( petrified, 0x200F, escape() );
            pictures["armyinfo_battle_wide_icon" + look + ".png"] = _frames.at( 0 );
            run( archers, 0x2000, rightHeld( { 5, 5 }, 1 ) );
            // The second picture, the one taken after the press has been handled; the windows
            // above are complete in their first.
            pictures["armyinfo_popup" + look + ".png"] = _frames.at( 1 );
        }

        std::filesystem::create_directories( armyInfoGalleryFolder );
        for ( const auto & picture : pictures ) {
            const std::string path = armyInfoGalleryFolder + "/" + picture.first;
            // The file is written before the sums are compared, so a picture that differs is there
            // to be looked at.
            ASSERT_TRUE( norvane::Save( picture.second, path ) ) << path;
            const std::vector<uint8_t> pixels = kit::imageLayer( picture.second );
            // The sum covers the pixels of the image layer, not the bytes of the saved file, so
            // the way the file is packed has no influence on it.
            const uint32_t sum = norvane::calculateCRC32( pixels.data(), pixels.size() );
            const auto expected = checksums.find( picture.first );
            if ( expected == checksums.end() ) {
                // A picture without an entry is a failure that prints its sum, which is what a new
                // picture needs in the table. The loop then goes on, since there is no entry to
                // compare with.
                ADD_FAILURE() << "no checksum for " << picture.first << ": " << sum;
                continue;
            }
            EXPECT_EQ( sum, expected->second ) << "see " << path;
        }
    }
} // namespace armyinfo_test
