// The message boxes a human player's hero shows when its bag is full and when it is
// offered a spell book, played through the scripted event source of the dialog tests.
// Each box is compared with the box the toolkit draws for the expected texts.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../gui/dialog_screen.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "color.h"
#include "dialog.h"
#include "dialog_message.h"
#include "kingdom.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "payment.h"
#include "players.h"
#include "ui_dialog.h"
#include "ui_dialog_element.h"
#include "ui_text.h"
#include "world.h"

using dialog_test::copyOf;
using dialog_test::sameImage;

namespace {
    // Yellow title and white body are the fonts bookBox gives the expected spell book boxes. The
    // full bag test draws its expected boxes through Dialog::Message instead.
    const norvane::FontType heroTitleFont{ norvane::FontSize::NORMAL, norvane::FontColor::YELLOW };
    const norvane::FontType heroBodyFont{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };

    // Both spell book tests replace the seven characters of %{gold} with the price and then append
    // their own last sentence, so a price of 500 would read "for 500 gold." followed by the offer
    // or the refusal.
    const std::string bookPrice = "To cast spells, you must first buy a spell book for %{gold} gold.";

    class HeroMessagesTest : public dialog_test::DialogScreen
    {
    protected:
        void SetUp() override
        {
            // The base screen is set up first, and TearDown undoes things in the opposite order:
            // the world is reset before the base screen goes.
            DialogScreen::SetUp();
            std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
            for ( kit::AggEntry & entry : kit::datasetElementEntries() ) {
                entries.push_back( std::move( entry ) );
            }
            // The dialog and element entries are joined beforehand because a single replace call
            // takes the whole list.
            _sheets.replace( std::move( entries ) );
            kit::WorldBuilder( 8, 8 ).build();
            world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
        }

        void TearDown() override
        {
            world.Reset();
            DialogScreen::TearDown();
        }

        // The name becomes the title of the expected boxes, and human control is what makes a
        // refusal show a box: the full bag test switches it to CONTROL_AI to check for silence.
        static kit::HeroStub & humanHero()
        {
            // The downcast is unchecked, so it relies on placeHero having created a HeroStub.
            auto & hero = static_cast<kit::HeroStub &>( *kit::placeHero( 20, 3 ) );
            hero.color = Color::BLUE;
            hero.SetColor( Color::BLUE );
            hero.control = CONTROL_HUMAN;
            hero.name = "Brannoc";
            return hero;
        }

        // The bag must start empty, since SLOT_COUNT pushes have to succeed. A failed ASSERT here
        // leaves only this helper, and the calling test carries on.
        static void fillBag( HeroBase & hero )
        {
            for ( size_t slot = 0; slot < BagArtifacts::SLOT_COUNT; ++slot ) {
                ASSERT_TRUE( hero.GetBagArtifacts().PushArtifact( Artifact( Artifact::TELESCOPE ) ) );
            }
        }

        // The first picture of a box answered by one key, and the answer.
        template <typename Show>
        static std::pair<norvane::Image, int> shownWith( const int key, Show show )
        {
            // The script holds an empty entry and then the key, so show must finish on that one
            // key.
            kit::DialogEvents events( { {}, kit::keyStroke( key ) } );
            const int answer = show();
            // These are EXPECT checks because ASSERT cannot be used in a function that returns a
            // value.
            EXPECT_EQ( events.overrun(), 0U );
            EXPECT_FALSE( events.frames().empty() );
            // Execution continues after a failed check, so an empty frame list must not be
            // indexed; a blank image is returned instead. The frame is copied because events ends
            // with this call.
            return { events.frames().empty() ? norvane::Image() : copyOf( events.frames()[0] ), answer };
        }

        // The key has to be one that closes a box with the given buttons. The answer is dropped
        // and only the picture is kept.
        static norvane::Image bookBox( const std::string & title, const std::string & body, const int buttons, const int key )
        {
            const norvane::ArtifactDialogElement book{ Artifact( Artifact::MAGIC_BOOK ) };
            return shownWith( key,
                              [&]() {
                                  return norvane::showMessage( norvane::Text( title, heroTitleFont ), norvane::Text( body, heroBodyFont ),
                                                               buttons, { &book } );
                              } )
                .first;
        }
    };
} // namespace

TEST_F( HeroMessagesTest, AFullBagRefusesWithTheBooksOwnTextOrTheFullLoadText )
{
    kit::HeroStub & hero = humanHero();
    fillBag( hero );

    // The expected title varies: the refused book is headed by the hero's name, the crystal ball
    // by the artifact's own name.
    struct Case
    {
        int artifact;
        std::string title;
        const char * text;
    };
    const Case cases[] = {
        { Artifact::MAGIC_BOOK, "Brannoc",
          "You must purchase a spell book to use the mage guild, but you currently have no room for a spell book. Try giving one of "
          "your artifacts to another hero." },
        { Artifact::CRYSTAL_BALL, Artifact( Artifact::CRYSTAL_BALL ).GetName(),
          "You cannot pick up this artifact, you already have a full load!" },
    };
    // The comparison sees a single letter changed in the text.
    const auto okBox = []( const std::string & title, const std::string & text ) {
        return shownWith( SDLK_RETURN, [&]() { return Dialog::Message( title, text, LegacyFont::NORMAL, Dialog::BUTTONS_OK ); } ).first;
    };
    // "load" against "lead" must give different pictures. Otherwise the comparisons below could
    // pass whatever text was shown, so the test stops here.
    ASSERT_FALSE( sameImage( okBox( "Brannoc", cases[1].text ),
                             okBox( "Brannoc", "You cannot pick up this artifact, you already have a full lead!" ) ) );

    for ( const Case & c : cases ) {
        const norvane::Image expected = okBox( c.title, c.text );
        // Starting from true means the later EXPECT_FALSE holds only if PickupArtifact really ran
        // and refused.
        bool picked = true;
        const norvane::Image shown = shownWith( SDLK_RETURN, [&]() {
                                         picked = hero.PickupArtifact( Artifact( c.artifact ) );
                                         // shownWith needs an int from the callable; this one is a
                                         // filler, as the real result travels through picked.
                                         return 0;
                                     } ).first;
        EXPECT_FALSE( picked ) << c.artifact;
        EXPECT_TRUE( sameImage( shown, expected ) ) << c.artifact;
    }

    // A computer hero is refused without a box.
    hero.control = CONTROL_AI;
    // The bag is still full after the two refusals. The script is empty, and zero polls shows that
    // no dialog waited for input.
    kit::DialogEvents silent( {} );
    EXPECT_FALSE( hero.PickupArtifact( Artifact( Artifact::CRYSTAL_BALL ) ) );
    EXPECT_EQ( silent.polls(), 0U );
}

TEST_F( HeroMessagesTest, TheSpellBookOfferIsBoughtOnYesAndLeftOnNo )
{
    kit::HeroStub & hero = humanHero();
    Kingdom & kingdom = world.GetKingdom( Color::BLUE );
    kingdom.AddFundsResource( Funds( 0, 0, 0, 0, 0, 0, 5000 ) );
    // The price comes from the game's own payment conditions, so the expected text and the gold
    // check follow it if it changes.
    const int32_t price = PaymentConditions::BuySpellBook().gold;

    std::string offer = bookPrice;
    offer.replace( offer.find( "%{gold}" ), 7, std::to_string( price ) );
    offer += " Do you wish to buy one?";

    struct Case
    {
        int key;
        bool bought;
    };
    // Refusal comes first because it leaves the hero without a book and the gold untouched, so the
    // same offer can be made again. After a purchase the hero would already own one.
    const Case cases[] = { { SDLK_ESCAPE, false }, { SDLK_RETURN, true } };
    for ( const Case & c : cases ) {
        const norvane::Image expected = bookBox( "Brannoc", offer, Dialog::BUTTONS_YES_NO, c.key );
        const int32_t gold = kingdom.GetFunds().gold;
        // Starting from the opposite of the expected answer makes the check fail if BuySpellBook
        // never assigns it.
        bool bought = !c.bought;
        const norvane::Image shown = shownWith( c.key, [&]() {
                                         bought = hero.BuySpellBook( nullptr );
                                         return 0;
                                     } ).first;
        EXPECT_TRUE( sameImage( shown, expected ) ) << c.key;
        EXPECT_EQ( bought, c.bought ) << c.key;
        EXPECT_EQ( hero.HaveSpellBook(), c.bought ) << c.key;
        // Gold is read anew before each offer, so Escape must leave that amount as it was and
        // Return must lower it by exactly one price.
        EXPECT_EQ( kingdom.GetFunds().gold, c.bought ? gold - price : gold ) << c.key;
    }
}

TEST_F( HeroMessagesTest, TheSpellBookOfferTellsAPoorKingdomItIsShortOfCash )
{
    kit::HeroStub & hero = humanHero();
    Kingdom & kingdom = world.GetKingdom( Color::BLUE );
    // Subtracting the kingdom's funds from themselves leaves no gold, whatever it started with, so
    // the price cannot be met.
    kingdom.OddFundsResource( kingdom.GetFunds() );

    std::string refusal = bookPrice;
    refusal.replace( refusal.find( "%{gold}" ), 7, std::to_string( PaymentConditions::BuySpellBook().gold ) );
    refusal += " Unfortunately, you seem to be a little short of cash at the moment.";

    // The refusal has only an OK button, unlike the yes or no offer, and Return closes it.
    const norvane::Image expected = bookBox( "Brannoc", refusal, Dialog::BUTTONS_OK, SDLK_RETURN );
    bool bought = true;
    const norvane::Image shown = shownWith( SDLK_RETURN, [&]() {
                                     bought = hero.BuySpellBook( nullptr );
                                     return 0;
                                 } ).first;
    EXPECT_TRUE( sameImage( shown, expected ) );
    // The return value and the hero's book are checked separately, so a refusal that still handed
    // over the book would be caught.
    EXPECT_FALSE( bought );
    EXPECT_FALSE( hero.HaveSpellBook() );
}
