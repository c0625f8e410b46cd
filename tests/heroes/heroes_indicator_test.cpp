/*
 * Tests a hero's morale, luck, experience and spell-point indicators by drawing them on the
 * display and decoding the pixels back into icon frames. The fixture builds a small world with a
 * hero stripped of skills and artifacts. A test then gives that hero an army or a skill, places an
 * indicator with SetPos, calls Redraw, and compares the picture, value or description. Dialog
 * boxes are tested by feeding scripted input polls to LocalEvent and reading the text echoed to
 * stderr. World, settings, display and event handler are global, so the fixture sets them up
 * before each test and the drawing tests clear the display between cases.
 */
#include "heroes_indicator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "army.h"
#include "artifact.h"
#include "color.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image_tool.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "luck_morale.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "world.h"

namespace {
    // The indicators stand here in every test; colour 0 never occurs in a coded frame.
    constexpr int32_t heroIndicatorX = 100;
    constexpr int32_t heroIndicatorY = 60;
    // Tile indexes run row by row, so on the 8 x 8 map of the fixture 9 is column 1, row 1 (1 * 8
    // + 1).
    constexpr int32_t heroIndicatorPyramidTile = 9;

    class HeroIndicators : public ::testing::Test
    {
    protected:
        // EXPECT is used here because the fatal ASSERT macros return from the function, which a
        // constructor does not allow.
        HeroIndicators()
        {
            EXPECT_TRUE( _video.isReady() );
            display().resize( 640, 480 );
            EXPECT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            Game::HotKeysDefaults();
            // Paired with ResumeCycling in the destructor, as the event handler outlives the
            // fixture.
            LocalEvent::Get().PauseCycling();
            Players & players = Settings::Get().GetPlayers();
            players.Init( Color::BLUE | Color::RED );
            // The current player, the hero and the players set up above must agree on Blue, since
            // the hero is given that colour below.
            players.setCurrentColor( Color::BLUE );
            // A pyramid that the luck cases raid.
            kit::WorldBuilder( 8, 8 ).object( heroIndicatorPyramidTile, MP2::OBJ_PYRAMID ).build();

            _hero = world.GetHeroes( 0 );
            EXPECT_NE( _hero, nullptr );
            _hero->SetColor( Color::BLUE );
            // Skills and artifacts are emptied so that the morale and luck a test sees come from
            // what it sets itself. A leftover modifier would shift the expected values in the case
            // tables.
            _hero->GetSecondarySkills() = Skill::SecSkills();
            for ( Artifact & artifact : _hero->GetBagArtifacts() ) {
                artifact = Artifact( Artifact::UNKNOWN );
            }
            // A single alignment gives neutral morale, the starting point that tests without an
            // army of their own rely on.
            setArmy( { Monster::PEASANT } );
            display().fill( 0 );
        }

        ~HeroIndicators() override
        {
            // boxesOf switches this mode on and leaves it on, so it is switched off here for
            // whichever test runs next.
            Logging::setTextSupportMode( false );
            LocalEvent::Get().ResumeCycling();
            world.Reset();
        }

        // The display is a singleton: its size and pixels carry over from test to test, which is
        // why the constructor resizes and clears it.
        static norvane::Display & display() { return norvane::Display::instance(); }

        // One troop of ten of each monster, in order.
        void setArmy( const std::vector<int> & monsters )
        {
            Army & army = _hero->GetArmy();
            // Without emptying the army first, troops of the preceding case would stay and add
            // their alignments to the count.
            army.Clean();
            for ( const int monster : monsters ) {
                army.JoinTroop( Monster( monster ), 10, true );
            }
        }

        void setSkill( const int skill, const int level )
        {
            // The whole skill set is replaced, so after a call the hero has at most this one
            // skill. Level 0 means no skill at all, and a second call drops the skill given by the
            // first.
            _hero->GetSecondarySkills() = Skill::SecSkills();
            if ( level > 0 ) {
                _hero->GetSecondarySkills().AddSkill( Skill::Secondary( skill, level ) );
            }
        }

        // The rectangle a row of `count` symbols of that frame takes in an indicator of 35 x 26 at the test's place.
        static norvane::Rect symbolRow( const uint32_t frame, const int32_t count )
        {
            const norvane::Sprite & symbol = norvane::AGG::GetICN( ICN::HSICONS, frame );
            // Neighbouring symbols start 6 pixels apart, so only the last one adds its full width.
            // For a symbol 13 pixels wide, say, three take 2 * 6 + 13 = 25 pixels.
            const int32_t width = ( count - 1 ) * 6 + symbol.width();
            // Integer division drops the half pixel, so an odd remainder leaves the extra pixel on
            // the right or at the bottom. A row 25 wide starts at 100 + (35 - 25) / 2 = 105.
            return { heroIndicatorX + ( 35 - width ) / 2, heroIndicatorY + ( 26 - symbol.height() ) / 2, width, symbol.height() };
        }

        // The header, body and buttons that the boxes opened by `open` wrote, as the text support mode echoes them.
        static std::string boxesOf( std::vector<std::vector<SDL_Event>> script, const std::function<void()> & open )
        {
            Logging::setTextSupportMode( true );
            // The scripted events must be in place before the first HandleEvents call, which takes
            // the first poll from them.
            kit::DialogEvents events( std::move( script ) );
            LocalEvent & le = LocalEvent::Get();
            // The input that the indicator's owner saw before it handed the event over.
            le.HandleEvents( false );
            // Two polls are used up before the box opens, so what the script holds from its third
            // entry on is left for the box itself. Scripts passed in must be laid out to match.
            le.HandleEvents( false );
            // Capturing starts only now, so that the returned text comes from `open` and not from
            // the polls before it.
            testing::internal::CaptureStderr();
            open();
            return testing::internal::GetCapturedStderr();
        }

        // Press and release fall into the two polls before the box opens, so the click is complete
        // when the indicator looks at it. The Return key in the third poll then closes the box.
        static std::vector<std::vector<SDL_Event>> clickOnIndicator()
        {
            // Ten pixels in from the corner, (110, 70), lies inside the area of each indicator
            // placed at the common position.
            const int32_t x = heroIndicatorX + 10;
            const int32_t y = heroIndicatorY + 10;
            return { { kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_LEFT, x, y ) },
                     { kit::mouseUp( SDL_BUTTON_LEFT, x, y ) },
                     kit::keyStroke( SDLK_RETURN ) };
        }

        // The motion has a poll to itself so that the press arrives in the second one and the
        // button is still down when the indicator is asked. The release in the third poll ends the
        // box, which needs no key.
        static std::vector<std::vector<SDL_Event>> rightPressOnIndicator()
        {
            const int32_t x = heroIndicatorX + 10;
            const int32_t y = heroIndicatorY + 10;
            return { { kit::mouseMotion( x, y ) },
                     { kit::mouseDown( SDL_BUTTON_RIGHT, x, y ) },
                     { kit::mouseUp( SDL_BUTTON_RIGHT, x, y ) } };
        }

        // Members are built in this order before the constructor body runs and destroyed in
        // reverse after the destructor body, so the video session is there for the whole life of
        // the fixture.
        kit::VideoSession _video;
        kit::IsolatedRoots _roots;
        // Points to a hero held by the world. The fixture does not delete it, and it is not to be
        // used after world.Reset().
        Heroes * _hero{ nullptr };
    };
} // namespace

TEST( HeroIndicatorNames, MoraleAndLuckNames )
{
    for ( int value = -3; value <= 3; ++value ) {
        // The top value is spelled out because its heading is not simply Morale::String followed
        // by the word Morale, as it is for the other six.
        const std::string morale = value == 3 ? "Blood Morale" : std::string( Morale::String( value ) ) + " Morale";
        EXPECT_EQ( norvane::MoraleString( value ), morale ) << value;
        EXPECT_EQ( norvane::LuckString( value ), std::string( Luck::String( value ) ) + " Luck" ) << value;
    }
    // A value beyond the range still gets a heading.
    EXPECT_EQ( norvane::MoraleString( 4 ), "Unknown Morale" );
}

TEST_F( HeroIndicators, MoraleSymbolsCountAndCentreFromMinusThreeToThree )
{
    struct Case
    {
        std::vector<int> army;
        int leadership;
        int morale;
        // The frame depends on the sign alone: 5 for bad morale, 7 for neutral, 4 for good. The
        // strength shows in how many symbols are drawn.
        uint32_t frame;
    };
    // Five, four and three alignments cost 3, 2 and 1; leadership adds its level.
    const std::vector<Case> cases{
        { { Monster::PEASANT, Monster::GOBLIN, Monster::SPRITE, Monster::CENTAUR, Monster::HALFLING }, 0, -3, 5 },
        { { Monster::PEASANT, Monster::GOBLIN, Monster::SPRITE, Monster::CENTAUR }, 0, -2, 5 },
        { { Monster::PEASANT, Monster::GOBLIN, Monster::SPRITE }, 0, -1, 5 },
        { { Monster::PEASANT }, 0, 0, 7 },
        { { Monster::PEASANT }, Skill::Level::BASIC, 1, 4 },
        { { Monster::PEASANT }, Skill::Level::ADVANCED, 2, 4 },
        { { Monster::PEASANT }, Skill::Level::EXPERT, 3, 4 },
    };
    for ( const Case & c : cases ) {
        setArmy( c.army );
        setSkill( Skill::Secondary::LEADERSHIP, c.leadership );
        // Clears the symbols of the preceding case, which would otherwise widen the bounds and add
        // frames below.
        display().fill( 0 );
        MoraleIndicator indicator( _hero );
        indicator.SetPos( { heroIndicatorX, heroIndicatorY } );
        indicator.Redraw();

        EXPECT_EQ( indicator.morale(), c.morale );
        const kit::DecodedPicture drawn( display() );
        // Zero still draws one symbol, so the count is 1 there and the absolute value elsewhere.
        // Morale -3 gives three symbols of frame 5 in a row 12 pixels wider than one symbol.
        EXPECT_EQ( drawn.bounds( ICN::HSICONS, c.frame ), symbolRow( c.frame, c.morale == 0 ? 1 : std::abs( c.morale ) ) ) << c.morale;
        // Bounds alone would miss a stray symbol of another kind, so the list of frames found must
        // hold just this one.
        EXPECT_EQ( drawn.framesOf( ICN::HSICONS ), std::vector<uint32_t>{ c.frame } ) << c.morale;
    }
}

TEST_F( HeroIndicators, LuckSymbolsCountAndCentre )
{
    struct Case
    {
        int skill;
        // Rows with false must come before those with true, because the visit is not undone
        // between cases.
        bool pyramid;
        int luck;
        uint32_t frame;
    };
    // A raided pyramid costs two; once raided it stays so for the later cases.
    const std::vector<Case> cases{ { 0, false, 0, 6 },
                                   { Skill::Level::BASIC, false, 1, 2 },
                                   { Skill::Level::EXPERT, false, 3, 2 },
                                   { 0, true, -2, 3 },
                                   { Skill::Level::EXPERT, true, 1, 2 } };
    // The last row shows both modifiers adding up: Expert gives 3, the pyramid takes 2, and the
    // result 1 is drawn as one symbol of frame 2.
    for ( const Case & c : cases ) {
        setSkill( Skill::Secondary::LUCK, c.skill );
        if ( c.pyramid ) {
            _hero->SetVisited( heroIndicatorPyramidTile );
        }
        display().fill( 0 );
        LuckIndicator indicator( _hero );
        indicator.SetPos( { heroIndicatorX, heroIndicatorY } );
        indicator.Redraw();

        EXPECT_EQ( indicator.luck(), c.luck );
        const kit::DecodedPicture drawn( display() );
        EXPECT_EQ( drawn.bounds( ICN::HSICONS, c.frame ), symbolRow( c.frame, c.luck == 0 ? 1 : std::abs( c.luck ) ) ) << c.luck;
        EXPECT_EQ( drawn.framesOf( ICN::HSICONS ), std::vector<uint32_t>{ c.frame } ) << c.luck;
    }
}

TEST_F( HeroIndicators, ASecondRedrawPutsTheBackgroundBackFirst )
{
    display().fill( 0 );
    // Fills exactly the indicator's 35 x 26 area with a colour that can be told from the cleared
    // display, so a restored background is recognisable.
    norvane::Fill( display(), heroIndicatorX, heroIndicatorY, 35, 26, 64 );
    setArmy( { Monster::PEASANT, Monster::GOBLIN, Monster::SPRITE, Monster::CENTAUR, Monster::HALFLING } );
    MoraleIndicator indicator( _hero );
    indicator.SetPos( { heroIndicatorX, heroIndicatorY } );
    indicator.Redraw();
    // Proves that the bad-morale symbols were there; otherwise finding none after the second
    // drawing would mean nothing.
    EXPECT_GT( kit::DecodedPicture( display() ).count( ICN::HSICONS, 5 ), 0U );

    setArmy( { Monster::PEASANT } );
    // The same indicator object must be drawn again, since it holds the background captured
    // earlier. Morale has gone from -3 to 0, so one centred symbol replaces a wider row.
    indicator.Redraw();
    const kit::DecodedPicture drawn( display() );
    EXPECT_EQ( drawn.count( ICN::HSICONS, 5 ), 0U );
    EXPECT_EQ( drawn.bounds( ICN::HSICONS, 7 ), symbolRow( 7, 1 ) );
    // Around the one symbol the captured background shows again.
    EXPECT_EQ( display().image()[static_cast<size_t>( heroIndicatorY ) * 640 + heroIndicatorX], 64 );
}

TEST_F( HeroIndicators, DescriptionsListModifiersOrNoneAndTheUndeadSentence )
{
    struct Case
    {
        std::vector<int> army;
        int leadership;
        // A null pointer means that the list must read None.
        const char * modifiers;
        bool undead;
    };
    const std::vector<Case> cases{ { { Monster::PEASANT }, 0, nullptr, false },
                                   { { Monster::PEASANT, Monster::GOBLIN, Monster::SPRITE }, 0, "Troops of 3 alignments -1", false },
                                   { { Monster::SKELETON, Monster::ZOMBIE }, 0, nullptr, true },
                                   { { Monster::PEASANT }, Skill::Level::BASIC, "Leadership", false } };
    for ( const Case & c : cases ) {
        setArmy( c.army );
        setSkill( Skill::Secondary::LEADERSHIP, c.leadership );
        MoraleIndicator morale( _hero );
        morale.SetPos( { heroIndicatorX, heroIndicatorY } );
        morale.Redraw();

        const std::string & text = morale.description();
        const std::string head = std::string( Morale::Description( morale.morale() ) ) + "\n \nCurrent Morale Modifiers:\n \n";
        // rfind with start 0 can match only at the beginning, so this is a prefix test. It is
        // fatal because substr below throws if the text is shorter than the head.
        ASSERT_EQ( text.rfind( head, 0 ), 0U ) << text;
        const std::string rest = text.substr( head.size() );
        if ( c.modifiers == nullptr ) {
            // The morale text goes on with a separator after None, whereas the luck text checked
            // at the end stops right there.
            EXPECT_EQ( rest.rfind( "None\n \n", 0 ), 0U ) << text;
        }
        else {
            EXPECT_NE( rest.find( c.modifiers ), std::string::npos ) << text;
        }
        const std::string undead = "\n \nEntire army is undead, so morale does not apply.";
        // The length is tested first: for a shorter text the unsigned subtraction would wrap round
        // and compare would throw.
        EXPECT_EQ( text.size() >= undead.size() && text.compare( text.size() - undead.size(), undead.size(), undead ) == 0, c.undead )
            << text;
    }

    LuckIndicator luck( _hero );
    luck.SetPos( { heroIndicatorX, heroIndicatorY } );
    luck.Redraw();
    // The hero still has Leadership from the last case, which leaves luck at zero and its list
    // empty.
    EXPECT_EQ( luck.description(), std::string( Luck::Description( 0 ) ) + "\n \nCurrent Luck Modifiers:\n \nNone" );
}

TEST_F( HeroIndicators, ExperienceAndSpellPointsTextsWithAndWithoutAHero )
{
    _hero->IncreaseExperience( 1500 );
    _hero->SetSpellPoints( 7 );
    // Read back rather than taken as 1500, so the expected text holds whatever experience the hero
    // had before.
    const uint32_t experience = _hero->GetExperience();
    const std::string next = std::to_string( Heroes::GetExperienceFromLevel( Heroes::GetLevelFromExperience( experience ) ) );

    struct Case
    {
        // With a null hero the placeholders stay in the text unfilled, and the second row expects
        // them literally.
        const Heroes * hero;
        std::string experience;
        std::string spellPoints;
    };
    const std::vector<Case> cases{
        { _hero, "Current experience " + std::to_string( experience ) + ".\n Next level " + next + ".",
          _hero->GetName() + " currently has 7 spell points out of a maximum of " + std::to_string( _hero->GetMaxSpellPoints() ) + "." },
        { nullptr, "Current experience %{exp1}.\n Next level %{exp2}.",
          "%{name} currently has %{point} spell points out of a maximum of %{max}." },
    };
    for ( const Case & c : cases ) {
        const ExperienceIndicator experienceIndicator( c.hero );
        const SpellPointsIndicator spellPointsIndicator( c.hero );
        EXPECT_EQ( experienceIndicator.description(), c.experience );
        // Only the beginning is compared, so the description may continue after this sentence.
        EXPECT_EQ( spellPointsIndicator.description().rfind( c.spellPoints, 0 ), 0U ) << spellPointsIndicator.description();
        EXPECT_EQ( experienceIndicator.GetArea().width, 35 );
        EXPECT_EQ( spellPointsIndicator.GetArea().height, 36 );
    }

    // The texts keep the figures of their construction while the drawing shows the current ones.
    SpellPointsIndicator spellPoints( _hero );
    _hero->SetSpellPoints( 3 );
    // The hero now has 3 points, but the text made while it had 7 is unchanged.
    EXPECT_NE( spellPoints.description().find( " 7 spell points" ), std::string::npos );
}

TEST_F( HeroIndicators, ExperienceAndSpellPointsDrawTheirPictureAndNumbersAndNothingWithoutAHero )
{
    ExperienceIndicator experience( _hero );
    experience.SetPos( { heroIndicatorX, heroIndicatorY } );
    SpellPointsIndicator spellPoints( _hero );
    // An offset of 40 leaves 5 pixels between this indicator and the 35 pixel wide one to its
    // left, so neither draws into the other's columns.
    spellPoints.SetPos( { heroIndicatorX + 40, heroIndicatorY } );
    experience.Redraw();
    spellPoints.Redraw();
    const kit::DecodedPicture drawn( display() );
    EXPECT_EQ( drawn.bounds( ICN::HSICONS, 1 ), norvane::Rect( heroIndicatorX, heroIndicatorY, 34, 22 ) );
    EXPECT_EQ( drawn.bounds( ICN::HSICONS, 8 ).x, heroIndicatorX + 40 );
    // The numbers go below the experience picture and over the spell-points picture's lower part.
    bool numberBelow = false;
    // Scans row 86 across the indicator's width. The picture is 22 pixels high and ends at row 81,
    // so a non-zero pixel here can only belong to the number.
    for ( int32_t x = heroIndicatorX; x < heroIndicatorX + 35; ++x ) {
        numberBelow = numberBelow || display().image()[static_cast<size_t>( heroIndicatorY + 26 ) * 640 + static_cast<size_t>( x )] != 0;
    }
    EXPECT_TRUE( numberBelow );

    display().fill( 0 );
    ExperienceIndicator noExperience( nullptr );
    noExperience.SetPos( { heroIndicatorX, heroIndicatorY } );
    SpellPointsIndicator noSpellPoints( nullptr );
    noSpellPoints.SetPos( { heroIndicatorX, heroIndicatorY } );
    MoraleIndicator noMorale( nullptr );
    noMorale.SetPos( { heroIndicatorX, heroIndicatorY } );
    noExperience.Redraw();
    noSpellPoints.Redraw();
    noMorale.Redraw();
    EXPECT_TRUE( kit::DecodedPicture( display() ).frames().empty() );
    // Frames are matched only against known icons, so the highest pixel value is checked too: it
    // would reveal digits or a background fill as well.
    EXPECT_EQ( *std::max_element( display().image(), display().image() + 640 * 480 ), 0 );
}

TEST_F( HeroIndicators, BoxesOpenOnAClickWithOkAndWhileTheRightButtonIsHeldWithout )
{
    // Expert Leadership makes the morale 3 at the drawing below, which is where the heading Blood
    // Morale comes from.
    setSkill( Skill::Secondary::LEADERSHIP, Skill::Level::EXPERT );
    MoraleIndicator morale( _hero );
    morale.SetPos( { heroIndicatorX, heroIndicatorY } );
    morale.Redraw();
    // The header is the value of the last drawing, not a new question.
    setSkill( Skill::Secondary::LEADERSHIP, 0 );

    const std::string clicked = boxesOf( clickOnIndicator(), [&morale] { MoraleIndicator::QueueEventProcessing( morale ); } );
    // In the echoed text the heading is followed by three line breaks and then the description, so
    // one search checks both and their order.
    EXPECT_NE( clicked.find( "Blood Morale\n\n\n" + morale.description() ), std::string::npos ) << clicked;
    EXPECT_NE( clicked.find( "OK" ), std::string::npos ) << clicked;

    LuckIndicator luck( _hero );
    luck.SetPos( { heroIndicatorX, heroIndicatorY } );
    luck.Redraw();
    const std::string held = boxesOf( rightPressOnIndicator(), [&luck] { LuckIndicator::QueueEventProcessing( luck ); } );
    EXPECT_NE( held.find( norvane::LuckString( 0 ) + "\n\n\n" + luck.description() ), std::string::npos ) << held;
    // A box held open by the right button has no buttons, so no OK is echoed.
    EXPECT_EQ( held.find( "OK" ), std::string::npos ) << held;

    ExperienceIndicator experience( _hero );
    // No Redraw is needed before the box here, as the description is already made by the
    // constructor.
    experience.SetPos( { heroIndicatorX, heroIndicatorY } );
    const std::string level = boxesOf( clickOnIndicator(), [&experience] { experience.QueueEventProcessing(); } );
    EXPECT_NE( level.find( "Level " + std::to_string( _hero->GetLevel() ) + "\n\n\n" + experience.description() ), std::string::npos )
        << level;

    SpellPointsIndicator spellPoints( _hero );
    spellPoints.SetPos( { heroIndicatorX, heroIndicatorY } );
    const std::string points = boxesOf( rightPressOnIndicator(), [&spellPoints] { spellPoints.QueueEventProcessing(); } );
    EXPECT_NE( points.find( "Spell Points\n\n\n" + spellPoints.description() ), std::string::npos ) << points;

    // The mouse elsewhere: nothing opens.
    const std::string elsewhere =
        boxesOf( { { kit::mouseMotion( 5, 5 ), kit::mouseDown( SDL_BUTTON_LEFT, 5, 5 ) }, { kit::mouseUp( SDL_BUTTON_LEFT, 5, 5 ) } },
                 [&morale] { MoraleIndicator::QueueEventProcessing( morale ); } );
    // The point (5, 5) is outside the area that starts at (100, 60). Two polls are enough for this
    // script, since no box opens that would wait for a third.
    EXPECT_EQ( elsewhere, "" );
}
