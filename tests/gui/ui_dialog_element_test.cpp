/*
 * Checks dialog elements, the small pictures with captions that message boxes show, by their size,
 * their pixels and the text of their explanations. Most tests build an element, draw it at a fixed
 * offset on a fresh canvas and probe single pixels, because the kit's sprites and block letters
 * have known flat colours that identify them. Explanations are checked through what they write to
 * stderr in text support mode, or through the frames recorded while scripted events drive the
 * dialog. The expected positions repeat the layout arithmetic, so a change to a gap, a font or a
 * kit sprite has to be followed here.
 */
#include "ui_dialog_element.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg_image.h"
#include "dialog.h"
#include "element_screen.h"
#include "game_static.h"
#include "heroes_indicator.h"
#include "icn.h"
#include "kit_dialogs.h"
#include "kit_hero.h"
#include "logging.h"
#include "luck_morale.h"
#include "resource.h"
#include "skill.h"
#include "spell_formulas.h"
#include "text_test_fonts.h"

using element_test::smallLetter;
using element_test::white;
using element_test::yellow;
using norvane::Point;
using norvane::Size;
using widget_test::pixel;

namespace {

    // The colour of a block letter.
    constexpr uint8_t letter( const char c )
    {
        // Each character has its own colour, so one pixel tells which letter was drawn: '5' is
        // code 53 and gives 100 + 53 - 32 = 121.
        return static_cast<uint8_t>( 100 + c - 32 );
    }

    // The width of a line of the small block font, whose space advances 4 pixels.
    int32_t smallTextWidth( const std::string & text )
    {
        // Only a space differs from the fixed letter width of 5: "a b" is 5 + 4 + 5 = 14 pixels.
        int32_t width = 0;
        for ( const char c : text ) {
            width += c == ' ' ? 4 : smallLetter;
        }
        return width;
    }

    // The face colour of the kit's plates: sprite i of "RESOURCE.ICN" (i below 7), "PRIMSKIL.ICN" (below 4), "SECSKILL.ICN".
    uint8_t resourceFace( const int resource )
    {
        // Neighbouring sprites differ by 3 in colour, so an icon with the wrong index fails the
        // comparison.
        return static_cast<uint8_t>( 200 + 3 * Resource::getIconIcnIndex( resource ) );
    }

    // Where a test draws an element.
    const Point at{ 10, 10 };

    // The helpers are static because they need only the element; the hero is the one piece of
    // state a test can alter.
    class DialogElementTest : public element_test::ElementScreen
    {
    protected:
        // The element drawn at `at` on a plain canvas.
        static norvane::Image drawn( const norvane::DialogElement & element )
        {
            // The largest element probed is a card of 100 x 100, which ends at 110 with the offset
            // of 10 and so fits. Each call starts from a new canvas, so two results can be
            // compared as whole images.
            norvane::Image canvas = textkit::canvas( 160, 160 );
            element.draw( canvas, at );
            return canvas;
        }

        // What the element's explanation writes in text support mode.
        static std::string popupEcho( const norvane::DialogElement & element )
        {
            // The mode is switched through a static call and outlives the element, so it is reset
            // before returning; otherwise later dialogs would echo their texts too.
            Logging::setTextSupportMode( true );
            // One empty poll is enough: a box without buttons stays only while the right mouse
            // button is held, and here it is not. The script has to exist before the popup starts
            // polling.
            const kit::DialogEvents events( { {} } );
            testing::internal::CaptureStderr();
            element.showPopup( Dialog::BUTTONS_NONE );
            Logging::setTextSupportMode( false );
            return testing::internal::GetCapturedStderr();
        }

        // Builds the whole expected echo: a rule of ten dashes, the title, two blank lines, the
        // body and a closing rule. A popup without buttons adds no lines about keys.
        static std::string echoOf( const std::string & title, const std::string & body )
        {
            return "----------\n" + title + "\n\n\n" + body + "\n----------\n";
        }

        // GoogleTest makes a new fixture object for every test, so artifacts given to the hero in
        // one test do not reach the next.
        kit::HeroStub hero;
    };
} // namespace

TEST_F( DialogElementTest, AreasComeFromTheSpritesAndCaptions )
{
    const Spell fireball( Spell::FIREBALL );
    // The cost is asked for without a hero, which gives the base cost that the caption shows.
    const std::string fireballCaption = std::string( fireball.GetName() ) + " [" + std::to_string( fireball.SpellPoint() ) + "]";
    // The spell's expected size is taken from its sprite, as the caption may be wider or narrower
    // than the icon.
    const norvane::Sprite & fireballIcon = norvane::AGG::GetICN( ICN::SPELLS, fireball.IndexSprite() );

    const norvane::CustomImageDialogElement image( textkit::canvas( 33, 17 ) );
    const norvane::ArtifactDialogElement artifact{ Artifact( Artifact::GOLDEN_GOOSE ) };
    const norvane::LuckDialogElement goodLuck( true );
    const norvane::LuckDialogElement badLuck( false );
    const norvane::MoraleDialogElement goodMorale( true );
    const norvane::ExperienceDialogElement noExperience( 0 );
    const norvane::ExperienceDialogElement lostExperience( -5 );
    // Nine digits with no sign or separators take 9 x 5 = 45 pixels, more than the 36 of the
    // symbol, so the caption sets the width.
    const norvane::ExperienceDialogElement muchExperience( 123456789 );
    const norvane::ResourceDialogElement woodWithoutCaption( Resource::WOOD, std::string() );
    // Ten letters take 50 pixels against the icon's 40, the opposite case to the empty caption,
    // where the icon sets the width.
    const norvane::ResourceDialogElement woodWithWideCaption( Resource::WOOD, "1234567890" );
    const norvane::SpellDialogElement spell( fireball, nullptr );
    // The text lies inside the card, so it must not add to the 100 x 100 area.
    const norvane::PrimarySkillDialogElement primary( Skill::Primary::ATTACK, "+1" );
    const norvane::SecondarySkillDialogElement secondary( Skill::Secondary( Skill::Secondary::WISDOM, 1 ), hero );

    struct Case
    {
        const char * name;
        // Only a reference is kept, so the elements are named locals above that outlive the table.
        const norvane::DialogElement & element;
        Size expected;
    };
    // A caption is one small line: 2 rows below the icon and 11 rows high, also when it is empty.
    const Case cases[] = {
        { "custom image", image, { 33, 17 } },
        { "artifact: the frame", artifact, { 76, 76 } },
        { "good luck", goodLuck, { 28, 30 } },
        { "bad luck", badLuck, { 28, 30 } },
        { "good morale", goodMorale, { 30, 28 } },
        { "experience 0: the bare symbol", noExperience, { 36, 32 } },
        { "experience -5", lostExperience, { 36, 32 + 2 + 11 } },
        { "a caption wider than the symbol", muchExperience, { 9 * smallLetter, 32 + 2 + 11 } },
        { "an empty caption keeps its line", woodWithoutCaption, { 40, 26 + 2 + 11 } },
        { "a caption wider than the icon", woodWithWideCaption, { 10 * smallLetter, 26 + 2 + 11 } },
        { "spell", spell, { std::max( fireballIcon.width(), smallTextWidth( fireballCaption ) ), fireballIcon.height() + 2 + 11 } },
        { "primary skill: the card", primary, { 100, 100 } },
        { "secondary skill: the card", secondary, { 80, 72 } },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( c.element.area(), c.expected ) << c.name;
    }
}

TEST_F( DialogElementTest, CaptionsAreCentredUnderTheirIcons )
{
    // "-5" under the 36-pixel symbol: 10 pixels of letters, 13 in; a small letter starts one row below its line.
    const norvane::Image lost = drawn( norvane::ExperienceDialogElement( -5 ) );
    // 170 is the face of the experience symbol, read 2 pixels in to get past the sprite's edge.
    EXPECT_EQ( pixel( lost, at.x + 2, at.y + 2 ), 170 );
    // The row is 36 wide: (36 - 10) / 2 = 13 empty pixels on either side of two letters of 5.
    // Checking the full row also rules out stray pixels beside the number.
    EXPECT_EQ( textkit::rowText( lost, at.y + 32 + 2 + 1, at.x, 36 ), std::string( 13, '.' ) + "#####" + "#####" + std::string( 13, '.' ) );
    EXPECT_EQ( pixel( lost, at.x + 13, at.y + 35 ), letter( '-' ) );
    EXPECT_EQ( pixel( lost, at.x + 18, at.y + 35 ), letter( '5' ) );

    // No experience, no number: nothing below the symbol.
    const norvane::Image none = drawn( norvane::ExperienceDialogElement( 0 ) );
    // This is the same row in which the "-5" above was found, so a drawn "0" would show up here.
    EXPECT_EQ( textkit::rowText( none, at.y + 35, at.x, 36 ), std::string( 36, '.' ) );

    // A caption wider than the icon: the icon moves to the middle.
    const norvane::Image wide = drawn( norvane::ResourceDialogElement( Resource::WOOD, "1234567890" ) );
    // The area is 50 wide and the icon 40, so the icon begins (50 - 40) / 2 = 5 pixels in; the
    // next check finds background one pixel to its left.
    EXPECT_EQ( pixel( wide, at.x + 5 + 2, at.y + 2 ), resourceFace( Resource::WOOD ) );
    EXPECT_EQ( pixel( wide, at.x + 4, at.y + 2 ), textkit::background );
    // The caption is as wide as the area and therefore starts at its left edge.
    EXPECT_EQ( pixel( wide, at.x, at.y + 26 + 2 + 1 ), letter( '1' ) );
}

TEST_F( DialogElementTest, PicturesGoWhereTheirKindPutsThem )
{
    // The artifact's picture sits 6 pixels into its frame.
    const norvane::Image artifact = drawn( norvane::ArtifactDialogElement( Artifact( Artifact::GOLDEN_GOOSE ) ) );
    // 3 pixels in is still the frame, whose colour is 188; the picture begins only at 6.
    EXPECT_EQ( pixel( artifact, at.x + 3, at.y + 3 ), 188 );
    EXPECT_EQ( pixel( artifact, at.x + 6 + 2, at.y + 6 + 2 ), 130 + Artifact::GOLDEN_GOOSE );

    struct Case
    {
        const char * name;
        norvane::Image image;
        uint8_t face;
    };
    // The five faces are all different, so swapping good with bad, or luck with morale, cannot
    // pass.
    const Case symbols[] = {
        { "good luck: sprite 0", drawn( norvane::LuckDialogElement( true ) ), 226 },
        { "bad luck: sprite 1", drawn( norvane::LuckDialogElement( false ) ), 94 },
        { "good morale: sprite 2", drawn( norvane::MoraleDialogElement( true ) ), 214 },
        { "bad morale: sprite 3", drawn( norvane::MoraleDialogElement( false ) ), 82 },
        { "experience: sprite 4", drawn( norvane::ExperienceDialogElement( 0 ) ), 170 },
    };
    for ( const Case & c : symbols ) {
        EXPECT_EQ( pixel( c.image, at.x + 2, at.y + 2 ), c.face ) << c.name;
    }
}

TEST_F( DialogElementTest, PrimarySkillCardsShowTheirIconNameAndText )
{
    struct Case
    {
        int skill;
        uint8_t iconFace;
    };
    // Unknown skills draw the attack icon.
    const Case cases[] = { { Skill::Primary::ATTACK, 230 },
                           { Skill::Primary::DEFENSE, 234 },
                           { Skill::Primary::POWER, 238 },
                           { Skill::Primary::KNOWLEDGE, 242 },
                           { 7, 230 },
                           { -1, 230 } };
    for ( const Case & c : cases ) {
        // The empty text leaves the bottom of the card free, which the loop below relies on.
        const norvane::Image card = drawn( norvane::PrimarySkillDialogElement( c.skill, "" ) );
        // The 60 x 52 icon in the middle of the 100 x 100 card.
        EXPECT_EQ( pixel( card, at.x + 20 + 2, at.y + 24 + 2 ), c.iconFace ) << c.skill;
        // The name, centred, 10 rows down.
        const std::string name = Skill::Primary::String( c.skill );
        // Integer division rounds an odd remainder down: a name 55 pixels wide starts at (100 -
        // 55) / 2 = 22. The name comes from the same lookup for unknown skills, so this checks its
        // place and first letter, not its wording.
        const int32_t nameX = ( 100 - smallTextWidth( name ) ) / 2;
        EXPECT_EQ( pixel( card, at.x + nameX, at.y + 10 + 1 ), letter( name[0] ) ) << c.skill;
        // No text: the bottom of the card is bare.
        for ( int32_t x = at.x + 2; x < at.x + 98; ++x ) {
            // 20 is the card's inner colour, and the 2 pixels at each side are left out as its
            // edge. Row 82 + 1 is where letters of a text would begin. The assertion ends the test
            // at the first wrong pixel instead of reporting up to 96 of them.
            ASSERT_EQ( pixel( card, x, at.y + 82 + 1 ), 20 ) << c.skill << " " << x;
        }
    }

    // A text goes at the bottom in the normal font: "+2" is 16 pixels wide.
    const norvane::Image withText = drawn( norvane::PrimarySkillDialogElement( Skill::Primary::DEFENSE, "+2" ) );
    // Letters of the normal font are 8 wide here: (100 - 16) / 2 = 42 for the '+', and 42 + 8 = 50
    // for the '2'.
    EXPECT_EQ( pixel( withText, at.x + 42, at.y + 82 + 1 ), letter( '+' ) );
    EXPECT_EQ( pixel( withText, at.x + 50, at.y + 82 + 1 ), letter( '2' ) );
}

TEST_F( DialogElementTest, SecondarySkillCardsShowTheSkillAndItsLevel )
{
    // The level is passed as 1 and has to appear as the name of the basic level further down.
    const norvane::Image card = drawn( norvane::SecondarySkillDialogElement( Skill::Secondary( Skill::Secondary::LOGISTICS, 1 ), hero ) );
    // The 44 x 40 icon of the skill in the middle of the 80 x 72 card.
    EXPECT_EQ( pixel( card, at.x + 18 + 2, at.y + 16 + 2 ), 140 + 3 * Skill::Secondary::LOGISTICS );
    const std::string name = Skill::Secondary::String( Skill::Secondary::LOGISTICS );
    EXPECT_EQ( pixel( card, at.x + ( 80 - smallTextWidth( name ) ) / 2, at.y + 8 + 1 ), letter( name[0] ) );
    const std::string level = Skill::Level::String( Skill::Level::BASIC );
    EXPECT_EQ( pixel( card, at.x + ( 80 - smallTextWidth( level ) ) / 2, at.y + 56 + 1 ), letter( level[0] ) );
}

TEST_F( DialogElementTest, SpellsShowTheirBaseCostWhateverTheHeroPays )
{
    const Spell bless( Spell::BLESS );
    hero.artifacts[Artifact::SNAKE_RING] = 1;
    // Guards the premise: if the ring did not lower the cost, the comparisons below would hold
    // even for a caption showing the hero's cost.
    ASSERT_LT( bless.SpellPoint( &hero ), bless.SpellPoint() );

    const norvane::SpellDialogElement forHero( bless, &hero );
    const norvane::SpellDialogElement plain( bless, nullptr );
    EXPECT_EQ( forHero.area(), plain.area() );
    EXPECT_TRUE( textkit::sameImage( drawn( forHero ), drawn( plain ) ) );

    // The caption ends in the base cost in brackets.
    const std::string caption = std::string( bless.GetName() ) + " [" + std::to_string( bless.SpellPoint() ) + "]";
    // When the caption is the wider part, the area is exactly as wide and this offset is 0;
    // otherwise the caption is centred under the icon.
    int32_t x = at.x + ( forHero.area().width - smallTextWidth( caption ) ) / 2;
    // The caption is the last 11 rows of the area, and its letters start one row into them.
    const int32_t captionY = at.y + forHero.area().height - 11 + 1;
    const norvane::Image image = drawn( forHero );
    for ( const char c : caption ) {
        // A space leaves no pixels to probe, but x still has to move past it.
        if ( c != ' ' ) {
            EXPECT_EQ( pixel( image, x, captionY ), letter( c ) ) << c;
        }
        // Reusing the width function for one character advances 4 for a space and 5 for a letter,
        // in step with the centring above.
        x += smallTextWidth( std::string( 1, c ) );
    }
}

TEST_F( DialogElementTest, FundsGiveOneCaptionedElementPerPositiveAmountInResourceOrder )
{
    // Ore comes first in the funds' constructor: 5 wood and 2000 gold.
    const std::vector<norvane::ResourceDialogElement> woodAndGold = norvane::getResourceDialogElements( Funds( 0, 5, 0, 0, 0, 0, 2000 ) );
    ASSERT_EQ( woodAndGold.size(), 2U );
    const norvane::Image wood = drawn( woodAndGold[0] );
    EXPECT_EQ( pixel( wood, at.x + 2, at.y + 2 ), resourceFace( Resource::WOOD ) );
    // 35 pixels are left over beside the 5-pixel digit, an odd number: 35 / 2 gives 17 on the left
    // and leaves 18 on the right.
    EXPECT_EQ( textkit::rowText( wood, at.y + 26 + 2 + 1, at.x, 40 ), std::string( 17, '.' ) + "#####" + std::string( 18, '.' ) );
    EXPECT_EQ( pixel( wood, at.x + 17, at.y + 29 ), letter( '5' ) );
    const norvane::Image gold = drawn( woodAndGold[1] );
    const Size & goldSize = woodAndGold[1].area();
    const int32_t goldIconWidth = norvane::AGG::GetICN( ICN::RESOURCE, Resource::getIconIcnIndex( Resource::GOLD ) ).width();
    // "2000" takes 20 pixels and must not widen the element, so the icon's width is the whole
    // width.
    EXPECT_EQ( goldSize.width, goldIconWidth );
    EXPECT_EQ( pixel( gold, at.x + 2, at.y + 2 ), resourceFace( Resource::GOLD ) );
    const int32_t goldCaptionX = at.x + ( goldIconWidth - 4 * smallLetter ) / 2;
    EXPECT_EQ( pixel( gold, goldCaptionX, goldSize.height - 11 + at.y + 1 ), letter( '2' ) );
    // The second digit stands one letter, 5 pixels, to the right of the first.
    EXPECT_EQ( pixel( gold, goldCaptionX + 5, goldSize.height - 11 + at.y + 1 ), letter( '0' ) );

    // Every resource, in the order wood, mercury, ore, sulfur, crystal, gems, gold.
    const std::vector<norvane::ResourceDialogElement> all = norvane::getResourceDialogElements( Funds( 3, 1, 2, 4, 5, 6, 7 ) );
    const int order[] = { Resource::WOOD,    Resource::MERCURY, Resource::ORE, Resource::SULFUR,
                          Resource::CRYSTAL, Resource::GEMS,    Resource::GOLD };
    // Besides the count, this keeps the index below within the seven entries of the order table.
    ASSERT_EQ( all.size(), 7U );
    for ( size_t i = 0; i < all.size(); ++i ) {
        // The icon is centred in case its one-digit caption were wider; when the icon is the wider
        // part the offset is 0 and only the 2 pixels into its face remain.
        EXPECT_EQ(
            pixel( drawn( all[i] ),
                   at.x +
                       ( all[i].area().width - norvane::AGG::GetICN( ICN::RESOURCE, Resource::getIconIcnIndex( order[i] ) ).width() ) / 2 +
                       2,
                   at.y + 2 ),
            resourceFace( order[i] ) )
            << i;
    }

    // Nothing for amounts of 0 or below.
    const std::vector<norvane::ResourceDialogElement> gems = norvane::getResourceDialogElements( Funds( 0, -3, 0, 0, 0, 7, -100 ) );
    // The negative wood and gold are dropped along with the zeros, leaving the gems alone.
    ASSERT_EQ( gems.size(), 1U );
    EXPECT_EQ( pixel( drawn( gems[0] ), at.x + 2, at.y + 2 ), resourceFace( Resource::GEMS ) );
    EXPECT_TRUE( norvane::getResourceDialogElements( Funds( 0, -3, 0, 0, 0, 0, 0 ) ).empty() );
}

TEST_F( DialogElementTest, AResourceMessageWithoutPositiveAmountsIsTitleAndBodyAlone )
{
    const norvane::Text title( "Lost", yellow );
    const norvane::Text body( "Nothing found.", white );

    norvane::Image plain;
    {
        // The empty first poll lets the open box be recorded as frame 0 before the key closes it.
        kit::DialogEvents events( { {}, kit::keyStroke( SDLK_RETURN ) } );
        EXPECT_EQ( norvane::showMessage( title, body, Dialog::BUTTONS_OK ), Dialog::OK );
        ASSERT_FALSE( events.frames().empty() );
        // The frames belong to the event script, which ends with this block, so the picture is
        // copied out for the later comparisons.
        plain = dialog_test::copyOf( events.frames()[0] );
    }
    kit::DialogEvents events( { {}, kit::keyStroke( SDLK_RETURN ) } );
    // An amount of -5 yields no element, and the box must then match the plain message pixel for
    // pixel, with no empty row left for resources.
    EXPECT_EQ( norvane::showResourceMessage( title, body, Dialog::BUTTONS_OK, Funds( 0, -5, 0, 0, 0, 0, 0 ) ), Dialog::OK );
    ASSERT_FALSE( events.frames().empty() );
    EXPECT_TRUE( dialog_test::sameImage( events.frames()[0], plain ) );

    // With an amount, the box grows by the element's row.
    kit::DialogEvents more( { {}, kit::keyStroke( SDLK_RETURN ) } );
    EXPECT_EQ( norvane::showResourceMessage( title, body, Dialog::BUTTONS_OK, Funds( 0, 5, 0, 0, 0, 0, 0 ) ), Dialog::OK );
    ASSERT_FALSE( more.frames().empty() );
    EXPECT_FALSE( dialog_test::sameImage( more.frames()[0], plain ) );
}

TEST_F( DialogElementTest, EachKindExplainsItselfWithItsOwnTexts )
{
    hero.artifacts[Artifact::SNAKE_RING] = 1;
    const Artifact goose( Artifact::GOLDEN_GOOSE );
    const Spell bless( Spell::BLESS );
    const Skill::Secondary wisdom( Skill::Secondary::WISDOM, Skill::Level::ADVANCED );

    const norvane::ArtifactDialogElement artifact( goose );
    // The caption "3", like the "+2" and the -5 below, is absent from the expected texts: an
    // explanation describes the kind of thing, not the amount.
    const norvane::ResourceDialogElement gems( Resource::GEMS, "3" );
    const norvane::SpellDialogElement spell( bless, &hero );
    const norvane::LuckDialogElement badLuck( false );
    const norvane::MoraleDialogElement goodMorale( true );
    const norvane::ExperienceDialogElement experience( -5 );
    const norvane::PrimarySkillDialogElement knowledge( Skill::Primary::KNOWLEDGE, "+2" );
    const norvane::SecondarySkillDialogElement secondary( wisdom, hero );
    const norvane::CustomImageDialogElement image( textkit::canvas( 20, 20 ) );

    struct Case
    {
        const char * name;
        const norvane::DialogElement & element;
        // Held by value, since the expected echoes are built as temporaries while the table is
        // filled.
        std::string expected;
    };
    const Case cases[] = {
        { "artifact", artifact, echoOf( goose.GetName(), goose.GetDescription() ) },
        { "resource", gems, echoOf( Resource::String( Resource::GEMS ), Resource::getDescription() ) },
        // The spell's description is the hero's.
        { "spell", spell, echoOf( bless.GetName(), norvane::getSpellDescription( bless, &hero ) ) },
        { "bad luck explains luck -1", badLuck, echoOf( "Bad Luck", Luck::Description( -1 ) ) },
        { "good morale explains morale +1", goodMorale, echoOf( "Good Morale", Morale::Description( 1 ) ) },
        { "experience", experience, echoOf( norvane::getExperienceName(), norvane::getExperienceDescription() ) },
        { "primary skill", knowledge,
          echoOf( Skill::Primary::String( Skill::Primary::KNOWLEDGE ),
                  Skill::Primary::StringDescription( Skill::Primary::KNOWLEDGE, nullptr ) ) },
        { "secondary skill", secondary, echoOf( wisdom.GetNameWithBonus( hero ), wisdom.GetDescription( hero ) ) },
        { "custom image: nothing", image, "" },
    };
    for ( const Case & c : cases ) {
        // The whole output is compared, so additional lines fail as well; the custom image must
        // write nothing at all.
        EXPECT_EQ( popupEcho( c.element ), c.expected ) << c.name;
    }
}

TEST_F( DialogElementTest, MoraleAndLuckHaveOneLineNames )
{
    EXPECT_EQ( norvane::LuckString( 1 ), "Good Luck" );
    EXPECT_EQ( norvane::LuckString( 3 ), "Irish Luck" );
    EXPECT_EQ( norvane::MoraleString( -1 ), "Poor Morale" );
    EXPECT_EQ( norvane::MoraleString( 2 ), "Great Morale" );
    // The highest morale has its own name.
    EXPECT_EQ( norvane::MoraleString( 3 ), "Blood Morale" );
    // A value beyond the known levels gets a fallback name.
    EXPECT_EQ( norvane::MoraleString( 9 ), "Unknown Morale" );
}

TEST_F( DialogElementTest, APrimarySkillsExplanationShowsTheBareCard )
{
    // Clears the screen so that leftovers of colour 20 cannot be mistaken for the card in the
    // search below.
    display().fill( 0 );
    const norvane::PrimarySkillDialogElement knowledge( Skill::Primary::KNOWLEDGE, "+2" );
    kit::DialogEvents events( { {} } );
    knowledge.showPopup( Dialog::BUTTONS_NONE );
    // Without a held right button the popup ends after its first poll, so exactly one frame is
    // recorded.
    ASSERT_EQ( events.frames().size(), 1U );
    const norvane::Image & shown = events.frames()[0];

    // The card's inner colour 20 begins 2 pixels into the card.
    Point card{ -1, -1 };
    // Scanning row by row makes the first hit the top-left pixel of the card's inner field. The
    // break leaves only the inner loop; the condition on card.x then stops the outer one.
    for ( int32_t y = 0; y < shown.height() && card.x < 0; ++y ) {
        for ( int32_t x = 0; x < shown.width(); ++x ) {
            if ( pixel( shown, x, y ) == 20 ) {
                card = { x - 2, y - 2 };
                break;
            }
        }
    }
    // A negative x means the colour was never found, and the probes below would read at
    // meaningless positions.
    ASSERT_GE( card.x, 0 );
    // The icon starts at 20, 24 in the card, and 2 more each way reaches its face; 242 is the
    // knowledge icon.
    EXPECT_EQ( pixel( shown, card.x + 22, card.y + 26 ), 242 );
    for ( int32_t x = card.x + 2; x < card.x + 98; ++x ) {
        // Row 83 is where the letters of "+2" would begin, so a bare row shows that the popup
        // leaves out the text the element was built with.
        EXPECT_EQ( pixel( shown, x, card.y + 83 ), 20 ) << x;
    }
}
