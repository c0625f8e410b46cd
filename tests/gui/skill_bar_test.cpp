/*
 * Puts primary and secondary skill bars on a test display and checks the pixels they draw, the
 * texts they hand out and the changes they make to the fixture's hero. Drawing is judged by
 * colour, because a letter of the test fonts has a colour computed from its character. Input is
 * queued first with a hover, click or right press, and the bar's QueueEventProcessing then
 * consumes it. The skill chooser is stood in for by _pickers, which counts its calls and answers
 * with the skill a test has put there.
 */
#include "skill_bar.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bar_screen.h"
#include "kit_hero.h"
#include "race.h"
#include "text.h"
#include "ui_text.h"

using norvane::Point;
using norvane::Rect;
using widget_test::pixel;

namespace {
    // The colour of a block letter of the test fonts.
    constexpr uint8_t letterColour( const char c )
    {
        // Has to match the colours of the test fonts, or the searches look for the wrong letter.
        // '7' is character 55 and gives 123, 'A' is 65 and gives 133.
        return static_cast<uint8_t>( 100 + c - 32 );
    }

    // Whether any pixel of the area has the colour.
    bool holdsColour( const norvane::Image & image, const Rect & area, const uint8_t colour )
    {
        for ( const uint8_t value : widget_test::areaColours( image, area ) ) {
            if ( value == colour ) {
                return true;
            }
        }
        return false;
    }

    class SkillBarTest : public bar_test::BarScreen
    {
    protected:
        SkillBarTest()
        {
            // Four different digits, so the colour of a digit tells which value was drawn: 7 is
            // the defense, 9 the last of the four.
            _hero.setPrimary( 3, 7, 2, 9 );
            _hero.secondary.AddSkill( Skill::Secondary( Skill::Secondary::ARCHERY, Skill::Level::ADVANCED ) );
            _hero.secondary.AddSkill( Skill::Secondary( Skill::Secondary::WISDOM, Skill::Level::BASIC ) );
            // Pads the list with empty skills behind the two real ones, which makes index 2 the
            // first empty cell.
            _hero.secondary.FillMax( Skill::Secondary() );
        }

        kit::HeroStub _hero{ Race::WIZARD };
    };
} // namespace

TEST_F( SkillBarTest, SmallPrimaryValuesFollowTheTextOffset )
{
    PrimarySkillsBar bar( &_hero, true );
    bar.SetGrid( 4, 1 );
    bar.SetHorizontalSpace( 100 );
    bar.SetPos( 40, 100 );
    bar.SetTextOff( 70, -25 );
    // Gaps count only between cells, so the width is 136 + 300 = 436 and the second cell starts at
    // 40 + 34 + 100 = 174.
    EXPECT_EQ( bar.GetArea(), Rect( 40, 100, 4 * 34 + 3 * 100, 34 ) );

    display().fill( 0 );
    bar.Redraw( display() );

    // The defense value 7 of the second cell (x 174) is centred 35 pixels right of the cell's centre line, its top 25
    // pixels above the cell's bottom edge.
    const int32_t width = Text( "7", LegacyFont::SMALL ).w();
    const int32_t left = 174 + ( 70 + 34 - width ) / 2;
    EXPECT_TRUE( holdsColour( display(), { left, 100 + 34 - 25, width, 8 }, letterColour( '7' ) ) );
    // The strip right under the cell must not hold the digit, so a value drawn there instead of at
    // the offset fails.
    EXPECT_FALSE( holdsColour( display(), { 174, 100 + 34, 34, 20 }, letterColour( '7' ) ) );
}

TEST_F( SkillBarTest, PrimaryBarWithoutAHeroShowsIconsAndNamesButNoValues )
{
    for ( const bool small : { false, true } ) {
        PrimarySkillsBar withHero( &_hero, small );
        PrimarySkillsBar withoutHero( nullptr, small );
        for ( PrimarySkillsBar * bar : { &withHero, &withoutHero } ) {
            bar->SetGrid( 4, 1 );
            bar->SetHorizontalSpace( 10 );
            bar->SetPos( 20, 20 );
        }
        display().fill( 0 );
        withHero.Redraw( display() );
        // Both bars draw onto the same display, so the first picture is copied before the display
        // is cleared for the second.
        const norvane::Image drawnWithHero = dialog_test::copyOf( display() );
        display().fill( 0 );
        withoutHero.Redraw( display() );

        const Rect area = { 0, 0, 640, 200 };
        // No other value holds a 9, so its colour, 125, shows whether values were drawn.
        EXPECT_TRUE( holdsColour( drawnWithHero, area, letterColour( '9' ) ) ) << small;
        EXPECT_FALSE( holdsColour( display(), area, letterColour( '9' ) ) ) << small;
        // Icons (and names with normal cells) stay.
        const uint8_t attackIcon = small ? 200 : static_cast<uint8_t>( pixel( drawnWithHero, 20 + 30, 20 + 26 ) );
        // A small cell is sampled at its centre, 17 of 34 pixels, against the fixed colour 200; a
        // normal cell is compared with what the bar with a hero drew at the same spot.
        EXPECT_EQ( pixel( display(), 20 + ( small ? 17 : 30 ), 20 + ( small ? 17 : 26 ) ), attackIcon ) << small;
        if ( !small ) {
            EXPECT_TRUE( holdsColour( display(), area, letterColour( 'A' ) ) );
        }
    }
}

TEST_F( SkillBarTest, HoverTextsAndExplanations )
{
    PrimarySkillsBar primary( &_hero, false );
    primary.SetGrid( 4, 1 );
    primary.SetPos( 20, 20 );
    const norvane::Size cell =
        primary.GetArea().width > 0 ? norvane::Size( primary.GetArea().width / 4, primary.GetArea().height ) : norvane::Size();

    std::string message;
    bar_test::hover( { 25, 25 } );
    primary.QueueEventProcessing( &message );
    EXPECT_EQ( message, "View Attack Skill Info" );

    // A click explains with OK, the right button without buttons.
    bar_test::click( { 25 + cell.width, 25 } );
    const std::string echo = bar_test::echoOf( [&primary]() { EXPECT_TRUE( primary.QueueEventProcessing() ); } );
    EXPECT_NE( echo.find( "Defense Skill" ), std::string::npos ) << echo;
    EXPECT_NE( echo.find( "choose OK" ), std::string::npos ) << echo;

    SecondarySkillsBar secondary( _hero, false );
    secondary.SetContent( _hero.secondary.ToVector() );
    secondary.SetGrid( 8, 1 );
    secondary.SetPos( 0, 200 );
    bar_test::hover( { 5, 205 } );
    secondary.QueueEventProcessing( &message );
    EXPECT_EQ( message, "View Advanced Archery Info" );

    // Outside edit mode an empty cell does nothing.
    const int32_t third = 2 * secondary.GetItemSize().width + 5;
    bar_test::click( { third, 205 } );
    EXPECT_FALSE( secondary.QueueEventProcessing( &message ) );
    // The text left from the Archery hover must be emptied, not merely left alone.
    EXPECT_EQ( message, "" );
    EXPECT_EQ( _pickers.skillCalls, 0 );
}

TEST_F( SkillBarTest, EditModeClearsWithTheRightButtonAndFillsByChoice )
{
    SecondarySkillsBar bar( _hero, true, true );
    bar.SetContent( _hero.secondary.ToVector() );
    bar.SetGrid( 8, 1 );
    bar.SetPos( 0, 200 );
    EXPECT_EQ( bar.GetItemSize(), norvane::Size( 34, 34 ) );

    bar_test::rightPress( { 5, 205 } );
    EXPECT_TRUE( bar.QueueEventProcessing() );
    // Read from the hero, not from the bar: the edit has to reach the hero's own skills. The
    // emptied cell is also what lets the next click open the chooser.
    EXPECT_FALSE( _hero.secondary.ToVector()[0].isValid() );

    // The chooser cancelled, then a skill chosen.
    bar_test::click( { 5, 205 } );
    // A cancelled chooser counts as no change, so the result is false although the chooser was
    // called.
    EXPECT_FALSE( bar.QueueEventProcessing() );
    EXPECT_EQ( _pickers.skillCalls, 1 );
    EXPECT_FALSE( _hero.secondary.ToVector()[0].isValid() );

    _pickers.skill = Skill::Secondary( Skill::Secondary::LOGISTICS, Skill::Level::EXPERT );
    bar_test::click( { 5, 205 } );
    EXPECT_TRUE( bar.QueueEventProcessing() );
    EXPECT_EQ( _hero.secondary.ToVector()[0].Skill(), Skill::Secondary::LOGISTICS );
    EXPECT_EQ( _hero.secondary.ToVector()[0].Level(), Skill::Level::EXPERT );
}
