/*
 * Drives an ArtifactsBar with synthetic clicks, hovers and key strokes and checks the bag behind
 * it, the status texts and the text of the dialogs. A test fills the bag of a stub hero, attaches
 * it with SetContent, lays out the bar and processes one gesture at a time; the first click
 * selects an artifact and the second moves, exchanges or explains it. Two bars trade by passing
 * each other to QueueEventProcessing, the clicked bar doing the work. The Magic Book is the
 * exception throughout: it opens or is edited but never moves by a click. The artifact chooser is
 * answered from _pickers.
 */
#include "artifacts_bar.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bar_screen.h"
#include "kit_hero.h"
#include "race.h"
#include "settings.h"
#include "spell.h"
#include "statusbar.h"

using norvane::Point;

namespace {
    // Held as int so that they can be mixed in one list and compared with the ids that GetID
    // returns.
    constexpr int sword = Artifact::DRAGON_SWORD_OF_DOMINION;
    constexpr int book = Artifact::MAGIC_BOOK;
    constexpr int none = Artifact::UNKNOWN;

    // Lists the ids in slot order, empty slots included. A scroll's spell is not part of the id,
    // so tests about scrolls check the spell elsewhere.
    std::vector<int> idsOf( const BagArtifacts & bag )
    {
        std::vector<int> ids;
        for ( const Artifact & artifact : bag ) {
            ids.push_back( artifact.GetID() );
        }
        return ids;
    }

    // The bag's first slots, the rest empty.
    void fillBag( BagArtifacts & bag, const std::vector<int> & ids )
    {
        // Every slot is written, so old content is cleared as well. Ids beyond the size of the bag
        // are ignored.
        for ( size_t i = 0; i < bag.size(); ++i ) {
            bag[i] = Artifact( i < ids.size() ? ids[i] : none );
        }
    }

    // Pads a short list with empty slots to the full bag, so that tests name just the leading
    // cells. The list must not be longer than SLOT_COUNT, as std::copy does not check for the end
    // of the target.
    std::vector<int> expectedBag( const std::vector<int> & ids )
    {
        std::vector<int> all( BagArtifacts::SLOT_COUNT, none );
        std::copy( ids.begin(), ids.end(), all.begin() );
        return all;
    }

    class ArtifactsBarTest : public bar_test::BarScreen
    {
    protected:
        void TearDown() override
        {
            // The option lives in the global settings and would outlast the test that switches it
            // on, so it is reset after each test, even a failed one.
            Settings::Get().ExtResetModes( Settings::WORLD_ALLOW_TRANSCRIBING_SCROLL );
            BarScreen::TearDown();
        }

        // Seven columns of two rows, 4 pixels apart, at (10, 20); the cells are 64 x 64 on the hero screen, 34 x 34 small.
        static void layOut( ArtifactsBar & bar, const int32_t y = 20 )
        {
            bar.SetGrid( 7, 2 );
            bar.SetHorizontalSpace( 4 );
            bar.SetVerticalSpace( 4 );
            bar.SetPos( 10, y );
        }

        static Point cell( const ArtifactsBar & bar, const size_t index )
        {
            // The cell size is read from the bar, so the same index works for large and small
            // cells. Index 9 is column 2 of row 1: with small cells in a bar at (10, 200) that
            // gives x = 10 + 2 * 38 + 5 = 91 and y = 200 + 38 + 5 = 243.
            const norvane::Size & size = bar.GetItemSize();
            return { bar.GetArea().x + static_cast<int32_t>( index % 7 ) * ( size.width + 4 ) + 5,
                     bar.GetArea().y + static_cast<int32_t>( index / 7 ) * ( size.height + 4 ) + 5 };
        }

        kit::HeroStub _hero{ Race::WIZARD };
        kit::HeroStub _other{ Race::KNIGHT };
    };
} // namespace

TEST_F( ArtifactsBarTest, SelectedArtifactMovesToAnEmptyCellAndIsExplainedOnTheSecondClick )
{
    fillBag( _hero.bag, { book, sword } );
    ArtifactsBar bar( &_hero, false, false, false, true, nullptr );
    bar.SetContent( _hero.bag );
    layOut( bar );

    std::string message;
    bar_test::click( cell( bar, 1 ) );
    EXPECT_TRUE( bar.QueueEventProcessing( &message ) );
    // The text belongs to the state before the click, when nothing was selected, even though the
    // same call then selects the sword.
    EXPECT_EQ( message, "Select Dragon Sword of Dominion" );
    ASSERT_TRUE( bar.isSelected() );

    // While the sword is selected, the text tells what a click on the hovered cell would do with
    // it. The book can't be a partner for an exchange, but an empty cell can take the sword.
    bar_test::hover( cell( bar, 0 ) );
    bar.QueueEventProcessing( &message );
    EXPECT_EQ( message, "Cannot move the Spellbook" );
    bar_test::hover( cell( bar, 5 ) );
    bar.QueueEventProcessing( &message );
    EXPECT_EQ( message, "Move Dragon Sword of Dominion" );

    bar_test::click( cell( bar, 5 ) );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( idsOf( _hero.bag ), expectedBag( { book, none, none, none, none, sword } ) );
    EXPECT_FALSE( bar.isSelected() );

    // The move ended the selection, so the sword has to be selected in its new cell before a
    // further click there explains it.
    bar_test::click( cell( bar, 5 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::hover( cell( bar, 5 ) );
    bar.QueueEventProcessing( &message );
    EXPECT_EQ( message, "View Dragon Sword of Dominion Info" );
    bar_test::click( cell( bar, 5 ) );
    // The dialog opens inside the processing call, so the call runs within echoOf, which hands
    // back the dialog's text for the search below.
    const std::string echo = bar_test::echoOf( [&bar]() { EXPECT_TRUE( bar.QueueEventProcessing( nullptr ) ); } );
    EXPECT_NE( echo.find( "Dragon Sword of Dominion" ), std::string::npos ) << echo;
    EXPECT_FALSE( bar.isSelected() );

    // With the sword selected, a click on the book changes nothing and clears the selection.
    bar_test::click( cell( bar, 5 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::click( cell( bar, 0 ) );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( idsOf( _hero.bag ), expectedBag( { book, none, none, none, none, sword } ) );
    EXPECT_FALSE( bar.isSelected() );
    // A click on the book opens it when nothing is selected; with the sword selected the same
    // click merely ends the selection.
    EXPECT_TRUE( _hero.bookOpenings.empty() );
}

TEST_F( ArtifactsBarTest, MagicBookOpensTheBookOrCannotBeTraded )
{
    fillBag( _hero.bag, { book } );
    StatusBar status;
    ArtifactsBar heroScreen( &_hero, false, false, false, true, &status );
    ArtifactsBar meeting( &_hero, true, false, false, false, nullptr );
    // Both bars show the same bag at the same position. A queued click acts on the bar whose
    // QueueEventProcessing is called next, so they don't disturb each other.
    for ( ArtifactsBar * bar : { &heroScreen, &meeting } ) {
        bar->SetContent( _hero.bag );
        layOut( *bar );
    }

    std::string message;
    bar_test::hover( cell( heroScreen, 0 ) );
    heroScreen.QueueEventProcessing( &message );
    EXPECT_EQ( message, "View Spells" );

    bar_test::click( cell( heroScreen, 0 ) );
    EXPECT_TRUE( heroScreen.QueueEventProcessing( nullptr ) );
    // ASSERT stops the test here if the book was not opened, as the lines below read the first
    // entry.
    ASSERT_EQ( _hero.bookOpenings.size(), 1U );
    EXPECT_EQ( _hero.bookOpenings[0].filter, 3 );
    EXPECT_FALSE( _hero.bookOpenings[0].canSelect );
    EXPECT_TRUE( _hero.bookOpenings[0].withStatus );
    // The book's status texts go to the screen's status bar.
    EXPECT_EQ( status.text().text(), "book opened" );
    EXPECT_FALSE( heroScreen.isSelected() );

    bar_test::click( cell( meeting, 0 ) );
    const std::string echo = bar_test::echoOf( [&meeting]() { meeting.QueueEventProcessing( nullptr ); } );
    EXPECT_NE( echo.find( "This item can't be traded." ), std::string::npos ) << echo;
    // The count is still 1 from the hero screen: in the meeting bar the book brings up the refusal
    // and does not open.
    EXPECT_EQ( _hero.bookOpenings.size(), 1U );
}

TEST_F( ArtifactsBarTest, TwoHeroesTradeEverythingButTheBook )
{
    fillBag( _hero.bag, { book, sword, Artifact::GOLDEN_GOOSE } );
    fillBag( _other.bag, { book, Artifact::ANKH } );
    ArtifactsBar left( &_hero, true, false, false, false, nullptr );
    ArtifactsBar right( &_other, true, false, false, false, nullptr );
    left.SetContent( _hero.bag );
    right.SetContent( _other.bag );
    layOut( left );
    layOut( right, 200 );

    // The sword onto the other hero's Ankh, then the goose into an empty cell.
    bar_test::click( cell( left, 1 ) );
    left.QueueEventProcessing( right, nullptr );
    std::string message;
    bar_test::hover( cell( right, 1 ) );
    right.QueueEventProcessing( left, &message );
    EXPECT_EQ( message, "Exchange Dragon Sword of Dominion with Ankh" );
    bar_test::click( cell( right, 1 ) );
    right.QueueEventProcessing( left, nullptr );
    EXPECT_FALSE( left.isSelected() );
    EXPECT_FALSE( right.isSelected() );

    // Cell 9 lies in the second row. The goose goes to exactly that cell and not to the first free
    // one, so cells 2 to 8 of the other bag stay empty.
    bar_test::click( cell( left, 2 ) );
    left.QueueEventProcessing( right, nullptr );
    bar_test::click( cell( right, 9 ) );
    right.QueueEventProcessing( left, nullptr );
    EXPECT_EQ( idsOf( _hero.bag ), expectedBag( { book, Artifact::ANKH } ) );
    EXPECT_EQ( idsOf( _other.bag ), expectedBag( { book, sword, none, none, none, none, none, none, none, Artifact::GOLDEN_GOOSE } ) );

    // The book is never traded.
    bar_test::click( cell( left, 1 ) );
    left.QueueEventProcessing( right, nullptr );
    bar_test::hover( cell( right, 0 ) );
    right.QueueEventProcessing( left, &message );
    EXPECT_EQ( message, "Cannot move the Spellbook" );
    bar_test::click( cell( right, 0 ) );
    const std::string echo = bar_test::echoOf( [&]() { right.QueueEventProcessing( left, nullptr ); } );
    EXPECT_NE( echo.find( "This item can't be traded." ), std::string::npos ) << echo;
    EXPECT_EQ( idsOf( _hero.bag ), expectedBag( { book, Artifact::ANKH } ) );
    EXPECT_EQ( idsOf( _other.bag ), expectedBag( { book, sword, none, none, none, none, none, none, none, Artifact::GOLDEN_GOOSE } ) );
}

TEST_F( ArtifactsBarTest, ReadOnlyBarSelectsAndExplainsButMovesNothing )
{
    fillBag( _hero.bag, { book, sword } );
    ArtifactsBar bar( &_hero, false, true, false, true, nullptr );
    bar.SetContent( _hero.bag );
    layOut( bar );

    bar_test::click( cell( bar, 1 ) );
    EXPECT_TRUE( bar.QueueEventProcessing( nullptr ) );
    EXPECT_TRUE( bar.isSelected() );
    std::string message;
    // Cell 3 is empty, so a normal bar would offer to move the selected sword there. This one
    // shows no text, and the click below leaves the sword in cell 1.
    bar_test::hover( cell( bar, 3 ) );
    bar.QueueEventProcessing( &message );
    EXPECT_EQ( message, "" );
    bar_test::click( cell( bar, 3 ) );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( idsOf( _hero.bag ), expectedBag( { book, sword } ) );
}

TEST_F( ArtifactsBarTest, EditModeChoosesAndClearsByTheBagsRules )
{
    fillBag( _hero.bag, { sword } );
    ArtifactsBar bar( &_hero, true, false, true, true, nullptr );
    bar.SetContent( _hero.bag );
    layOut( bar );

    // The chooser opens with no preselection.
    _pickers.artifact = Artifact( Artifact::ANKH );
    bar_test::click( cell( bar, 3 ) );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( _pickers.artifactCalls, std::vector<int>{ none } );
    EXPECT_EQ( idsOf( _hero.bag ), expectedBag( { sword, none, none, Artifact::ANKH } ) );

    // A Magic Book goes into the first slot, and what stood there into the clicked cell.
    _pickers.artifact = Artifact( book );
    // The clicked cell 5 does not receive the book. The sword from slot 0 moves to cell 5, and the
    // book takes slot 0.
    bar_test::click( cell( bar, 5 ) );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( idsOf( _hero.bag ), expectedBag( { book, none, none, Artifact::ANKH, none, sword } ) );

    // A second book is refused.
    bar_test::click( cell( bar, 6 ) );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( idsOf( _hero.bag ), expectedBag( { book, none, none, Artifact::ANKH, none, sword } ) );

    // The right button empties a cell; the book opens its editor.
    bar_test::rightPress( cell( bar, 3 ) );
    EXPECT_TRUE( bar.QueueEventProcessing( nullptr ) );
    EXPECT_EQ( idsOf( _hero.bag ), expectedBag( { book, none, none, none, none, sword } ) );
    // In edit mode one click on the book is enough, and it goes to the editor instead of selecting
    // the book.
    bar_test::click( cell( bar, 0 ) );
    bar.QueueEventProcessing( nullptr );
    EXPECT_EQ( _hero.bookEdits, 1 );
}

TEST_F( ArtifactsBarTest, ScrollsAreTranscribedOnlyWithTheirOption )
{
    // fillBag takes ids alone and would lose the spell, so the scroll is prepared here and put
    // into slot 1 by itself.
    Artifact scroll( Artifact::SPELL_SCROLL );
    scroll.SetSpell( Spell::BLESS );
    fillBag( _hero.bag, { book } );
    _hero.bag[1] = scroll;
    _hero.spellPoints = 20;
    ArtifactsBar bar( &_hero, false, false, false, true, nullptr );
    bar.SetContent( _hero.bag );
    layOut( bar );

    std::string message;
    bar_test::click( cell( bar, 1 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::hover( cell( bar, 1 ) );
    bar.QueueEventProcessing( &message );
    EXPECT_EQ( message, "View Spell Scroll Info" );
    bar_test::click( cell( bar, 1 ) );
    std::string echo = bar_test::echoOf( [&bar]() { bar.QueueEventProcessing( nullptr ); } );
    // Without the option a second click on the scroll just explains it, as with other artifacts,
    // and the spell book stays empty.
    EXPECT_EQ( echo.find( "Transcribe" ), std::string::npos ) << echo;
    EXPECT_TRUE( _hero.spellBook.empty() );

    Settings::Get().ExtSetModes( Settings::WORLD_ALLOW_TRANSCRIBING_SCROLL );
    // The information dialog ended the selection, so the scroll is selected anew. The option is
    // read when the event is processed, so the existing bar follows the change without being
    // rebuilt.
    bar_test::click( cell( bar, 1 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::hover( cell( bar, 1 ) );
    bar.QueueEventProcessing( &message );
    EXPECT_EQ( message, "Transcribe Spell Scroll" );

    // Declined, then accepted.
    bar_test::click( cell( bar, 1 ) );
    // Escape answers the question with no. The text must name the scroll and warn that it will be
    // used up, and nothing is learned.
    echo = bar_test::echoOf( [&bar]() { bar.QueueEventProcessing( nullptr ); }, { kit::keyStroke( SDLK_ESCAPE ) } );
    EXPECT_NE( echo.find( "Transcribe Spell Scroll" ), std::string::npos ) << echo;
    EXPECT_NE( echo.find( "The Spell Scroll will be consumed." ), std::string::npos ) << echo;
    EXPECT_TRUE( _hero.spellBook.empty() );

    // Declining ended the selection too, so it takes two clicks again to get back to the question.
    bar_test::click( cell( bar, 1 ) );
    bar.QueueEventProcessing( nullptr );
    bar_test::click( cell( bar, 1 ) );
    // No answer is scripted here, and the default one of echoOf accepts. The returned text is not
    // needed.
    bar_test::echoOf( [&bar]() { bar.QueueEventProcessing( nullptr ); } );
    EXPECT_TRUE( _hero.spellBook.isPresentSpell( Spell( Spell::BLESS ) ) );
    // Learning the spell and using up the scroll belong together: Bless is in the spell book and
    // slot 1 no longer holds a valid artifact.
    EXPECT_FALSE( _hero.bag[1].isValid() );
}
