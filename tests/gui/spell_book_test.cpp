/*
 * Runs a hero's spell book with scripted input and checks its spell lists, status texts, page
 * turning, bookmarks, mana digits and the spell it returns. A script is a list of polls, each
 * holding the events delivered together, and the dialog has to be closed by its last entry. The
 * fixture's open() plays a script, collects the status texts and keeps the first frame for pixel
 * checks. Messages and explanations are read from the error stream, where text support mode echoes
 * them. The tests share fixed points on the 640 x 480 screen, derived from the book's corner.
 */
#include "spell_book.h"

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
    using Script = std::vector<std::vector<SDL_Event>>;

    // The book's corner on the 640 x 480 screen: two 220 x 270 pages centred.
    constexpr Point corner{ 100, 105 };
    // Inside the area of the first spell of the left page and of the first of the right page.
    constexpr Point firstSpell{ corner.x + 84, corner.y + 70 };
    // A page holds six spells, so index 6 of a view is the first on the right page, which begins
    // at x 320. The point is (404, 170).
    constexpr Point seventhSpell{ corner.x + 220 + 84, corner.y + 65 };

    // Collects ids in ascending order, and the paging tests expect the book to show them in that
    // order. The result is shorter than count when the ids run out, so callers assert its size
    // before indexing.
    std::vector<int> spellsOfKind( const bool combat, const size_t count )
    {
        std::vector<int> ids;
        for ( int id = 1; id < 66 && ids.size() < count; ++id ) {
            const Spell spell( id );
            if ( spell.isValid() && spell.isCombat() == combat ) {
                ids.push_back( id );
            }
        }
        return ids;
    }

    std::string viewText( const int spell )
    {
        return std::string( "View " ) + Spell( spell ).GetName();
    }

    // A single poll with a single mouse event; scripts are joined from such pieces.
    Script move( const Point & at )
    {
        return { { kit::mouseMotion( at.x, at.y ) } };
    }


    class SpellBookTest : public bar_test::BarScreen
    {
    protected:
        SpellBookTest()
        {
            // Without this artifact the book does not open for casting, as the last test shows by
            // removing it.
            _hero.bag[0] = Artifact( Artifact::MAGIC_BOOK );
            _hero.spellPoints = 50;
        }

        // Opens the hero's book with the script and returns the spell and the status texts it handed on.
        Spell open( const SpellBook::Filter filter, const bool canSelect, const Script & script,
                    std::vector<std::string> * texts = nullptr )
        {
            // The callback keeps a copy of the pointer, so the caller's vector must outlive the
            // call to Open. With null the texts are dropped.
            const SpellBook::StatusCallback record = [texts]( const std::string & text ) {
                if ( texts != nullptr ) {
                    texts->push_back( text );
                }
            };
            kit::DialogEvents events( script );
            const Spell result = _hero.spellBook.Open( _hero, filter, canSelect, &record );
            // Together these two checks demand that the dialog closes exactly on the last scripted
            // poll. Closing early leaves polls unused, and staying open runs past the script.
            EXPECT_EQ( events.overrun(), 0U );
            EXPECT_EQ( events.polls(), script.size() );
            // When no frame was shown, _firstFrame keeps the picture of the previous call.
            if ( !events.frames().empty() ) {
                _firstFrame = dialog_test::copyOf( events.frames().front() );
            }
            return result;
        }

        kit::HeroStub _hero{ Race::WIZARD };
        norvane::Image _firstFrame;
    };
} // namespace

TEST_F( SpellBookTest, ShownListAddsArtifactSpellsFiltersSortsAndDropsTownSpellsAtSea )
{
    // Added out of order on purpose of the check below: portal, Bless, gate, and Cure only through
    // the scroll in the bag.
    _hero.spellBook.Append( Spell( Spell::TOWN_PORTAL ) );
    _hero.spellBook.Append( Spell( Spell::BLESS ) );
    _hero.spellBook.Append( Spell( Spell::TOWN_GATE ) );
    Artifact scroll( Artifact::SPELL_SCROLL );
    scroll.SetSpell( Spell::CURE );
    _hero.bag[3] = scroll;

    const auto ids = []( const SpellStorage & spells ) {
        std::vector<int> result;
        for ( const Spell & spell : spells ) {
            result.push_back( spell.GetID() );
        }
        return result;
    };

    EXPECT_EQ( ids( _hero.spellBook.SetFilter( SpellBook::Filter::ALL, &_hero ) ),
               ( std::vector<int>{ Spell::CURE, Spell::BLESS, Spell::TOWN_GATE, Spell::TOWN_PORTAL } ) );
    EXPECT_EQ( ids( _hero.spellBook.SetFilter( SpellBook::Filter::CMBT, &_hero ) ), ( std::vector<int>{ Spell::CURE, Spell::BLESS } ) );
    // Without a hero the list is built from the book alone; the scroll's Cure would be filtered
    // out here anyway.
    EXPECT_EQ( ids( _hero.spellBook.SetFilter( SpellBook::Filter::ADVN ) ), ( std::vector<int>{ Spell::TOWN_GATE, Spell::TOWN_PORTAL } ) );

    // Both adventure spells in the book are town spells, so at sea nothing remains.
    _hero.SetShipMaster( true );
    EXPECT_TRUE( _hero.spellBook.SetFilter( SpellBook::Filter::ADVN, &_hero ).empty() );
}

TEST_F( SpellBookTest, ThirteenCombatSpellsTurnToASecondView )
{
    const std::vector<int> combat = spellsOfKind( true, 13 );
    ASSERT_EQ( combat.size(), 13U );
    for ( const int id : combat ) {
        _hero.spellBook.Append( Spell( id ) );
    }

    std::vector<std::string> texts;
    // Yields one status text per poll, so texts[i] belongs to entry i. The right key is entry 2:
    // the mouse still rests on the seventh place, which is empty in the second view, and the text
    // falls back to the view's own.
    const Script script = move( firstSpell ) + move( seventhSpell ) + Script{ kit::keyStroke( SDLK_RIGHT ) } + move( seventhSpell ) +
                          Script{ kit::keyStroke( SDLK_LEFT ) } + Script{ kit::keyStroke( SDLK_ESCAPE ) };
    EXPECT_FALSE( open( SpellBook::Filter::CMBT, true, script, &texts ).isValid() );
    ASSERT_GE( texts.size(), 5U );
    EXPECT_EQ( texts[0], viewText( combat[0] ) );
    EXPECT_EQ( texts[1], viewText( combat[6] ) );
    // The second view holds the thirteenth spell alone, on the left page.
    EXPECT_EQ( texts[2], "View Combat Spells" );
    EXPECT_EQ( texts[3], "View Combat Spells" );
    EXPECT_EQ( texts[4], viewText( combat[6] ) );
}

TEST_F( SpellBookTest, ScrollOfAThirteenthSpellReachesTheSecondViewInOpenAndEdit )
{
    const std::vector<int> adventure = spellsOfKind( false, 13 );
    ASSERT_EQ( adventure.size(), 13U );
    // Only twelve spells go into the book, which fills one view. The thirteenth comes from the
    // scroll, so the second view exists only if scroll spells are counted.
    for ( size_t i = 0; i < 12; ++i ) {
        _hero.spellBook.Append( Spell( adventure[i] ) );
    }
    Artifact scroll( Artifact::SPELL_SCROLL );
    scroll.SetSpell( adventure[12] );
    _hero.bag[1] = scroll;

    std::vector<std::string> texts;
    open( SpellBook::Filter::ADVN, true,
          Script{ kit::keyStroke( SDLK_RIGHT ) } + move( firstSpell ) + Script{ kit::keyStroke( SDLK_ESCAPE ) }, &texts );
    // The key is handled wherever the mouse is; the move shows the second view's first spell.
    ASSERT_FALSE( texts.empty() );
    EXPECT_EQ( texts.back(), viewText( adventure[12] ) );

    // The editor turns with the page corner; a click on the first spell there shows its explanation, on a free place
    // it asks for a new spell.
    const Script edit = kit::leftClick( corner.x + 420, corner.y + 15 ) + kit::leftClick( firstSpell.x, firstSpell.y ) +
                        Script{ kit::keyStroke( SDLK_RETURN ) } + kit::leftClick( corner.x + 200, corner.y + 250 ) +
                        Script{ kit::keyStroke( SDLK_ESCAPE ) };
    // The answer has to be ready before the script runs, because the chooser is called in the
    // middle of Edit.
    _pickers.spell = Spell( Spell::BLESS );
    Logging::setTextSupportMode( true );
    testing::internal::CaptureStderr();
    {
        // The inner block ends the scripted events before the captured text is read.
        kit::DialogEvents events( edit );
        _hero.spellBook.Edit( _hero );
        EXPECT_EQ( events.overrun(), 0U );
    }
    const std::string echo = testing::internal::GetCapturedStderr();
    Logging::setTextSupportMode( false );
    EXPECT_NE( echo.find( Spell( adventure[12] ).GetName() ), std::string::npos ) << echo;
    // The chooser is called once, with 0. The earlier click on an occupied place must therefore
    // not have called it.
    EXPECT_EQ( _pickers.spellCalls, std::vector<int>{ 0 } );
    EXPECT_TRUE( _hero.spellBook.isPresentSpell( Spell( Spell::BLESS ) ) );
}

TEST_F( SpellBookTest, CombatFilterHasNoAdventureBookmark )
{
    _hero.spellBook.Append( Spell( Spell::BLESS ) );
    _hero.spellBook.Append( Spell( Spell::TOWN_GATE ) );

    // The two points are (376, 382) and (409, 389), each a few pixels inside its bookmark.
    const Point adventureBookmark{ corner.x + 266 + 10, corner.y + 269 + 8 };
    const Point combatBookmark{ corner.x + 299 + 10, corner.y + 276 + 8 };
    std::vector<std::string> texts;
    open( SpellBook::Filter::CMBT, false,
          move( adventureBookmark ) + kit::leftClick( adventureBookmark.x, adventureBookmark.y ) + move( firstSpell ) +
              Script{ kit::keyStroke( SDLK_ESCAPE ) },
          &texts );
    ASSERT_GE( texts.size(), 4U );
    // The mouse is where the adventure bookmark would be, yet the text is the general one. Entries
    // 1 and 2 are the click's two polls, so texts[3] shows that the view did not change either.
    EXPECT_EQ( texts[0], "View Combat Spells" );
    EXPECT_EQ( texts[3], viewText( Spell::BLESS ) );

    // With all spells both bookmarks switch the view.
    texts.clear();
    open( SpellBook::Filter::ALL, false,
          move( firstSpell ) + kit::leftClick( combatBookmark.x, combatBookmark.y ) + move( firstSpell ) + move( adventureBookmark ) +
              Script{ kit::keyStroke( SDLK_RETURN ) },
          &texts );
    // One text for the first move, two for the click and two for the last moves make five; the
    // closing Return adds none.
    ASSERT_EQ( texts.size(), 5U );
    EXPECT_EQ( texts[0], viewText( Spell::TOWN_GATE ) );
    EXPECT_EQ( texts[3], viewText( Spell::BLESS ) );
    EXPECT_EQ( texts[4], "View Adventure Spells" );
}

TEST_F( SpellBookTest, SpellPointsAreWrittenDownTheBookmark )
{
    _hero.spellBook.Append( Spell( Spell::BLESS ) );
    const int32_t lineHeight = Text( "0", LegacyFont::SMALL ).h();
    // Tries every digit's colour within 4 pixels of the column at x 234, since digits differ in
    // width, and gives a blank when none matches. It reads _firstFrame when called, so open() must
    // run before it.
    const auto digitAt = [this, lineHeight]( const int line ) {
        for ( char digit = '0'; digit <= '9'; ++digit ) {
            const uint8_t colour = static_cast<uint8_t>( 100 + digit - 32 );
            for ( int32_t dx = -4; dx <= 4; ++dx ) {
                if ( pixel( _firstFrame, corner.x + 134 + dx, corner.y + 282 + line * lineHeight + 3 ) == colour ) {
                    return digit;
                }
            }
        }
        return ' ';
    };

    struct Case
    {
        uint32_t points;
        const char * lines;
    };
    // Three lines are checked. Values above 999 show as 999, and shorter numbers sit at the
    // bottom: 7 leaves the two upper lines blank, and 0 still shows a digit.
    for ( const Case & c : { Case{ 1234, "999" }, Case{ 7, "  7" }, Case{ 0, "  0" }, Case{ 305, "305" } } ) {
        _hero.spellPoints = c.points;
        // The book holds only a combat spell, but with canSelect false it opens on the empty
        // adventure view all the same.
        open( SpellBook::Filter::ADVN, false, { kit::keyStroke( SDLK_ESCAPE ) } );
        const std::string lines{ digitAt( 0 ), digitAt( 1 ), digitAt( 2 ) };
        EXPECT_EQ( lines, c.lines ) << c.points;
    }
}

TEST_F( SpellBookTest, ChoosingASpellTooCostlyShowsTheReasonAndKeepsTheBookOpen )
{
    _hero.spellBook.Append( Spell( Spell::BLESS ) );
    _hero.spellBook.Append( Spell( Spell::CURE ) );
    _hero.spellPoints = 0;

    // Cure (id 5) comes first; with no spell points it cannot be cast.
    const norvane::Image before = dialog_test::copyOf( display() );
    Logging::setTextSupportMode( true );
    testing::internal::CaptureStderr();
    // The click brings up the message, Return closes it and Escape closes the book. Had the book
    // closed with the message, the poll count in open() would not match.
    const Spell chosen = open( SpellBook::Filter::CMBT, true,
                               kit::leftClick( firstSpell.x, firstSpell.y ) + Script{ kit::keyStroke( SDLK_RETURN ) } +
                                   Script{ kit::keyStroke( SDLK_ESCAPE ) } );
    const std::string echo = testing::internal::GetCapturedStderr();
    Logging::setTextSupportMode( false );
    EXPECT_FALSE( chosen.isValid() );
    EXPECT_NE( echo.find( "That spell costs" ), std::string::npos ) << echo;
    EXPECT_NE( echo.find( "You only have 0 mana" ), std::string::npos ) << echo;
    EXPECT_TRUE( dialog_test::sameImage( display(), before ) );

    _hero.spellPoints = 100;
    // The script is just the click, because choosing an affordable spell closes the book by
    // itself.
    EXPECT_EQ( open( SpellBook::Filter::CMBT, true, kit::leftClick( firstSpell.x, firstSpell.y ) ).GetID(), Spell::CURE );
    // The close bookmark and "default ready" choose nothing.
    EXPECT_FALSE( open( SpellBook::Filter::CMBT, true, kit::leftClick( corner.x + 416 + 5, corner.y + 280 + 5 ) ).isValid() );
    EXPECT_FALSE( open( SpellBook::Filter::CMBT, true, { kit::keyStroke( SDLK_RETURN ) } ).isValid() );
}

TEST_F( SpellBookTest, NothingToCastShowsOnlyTheMessage )
{
    const auto run = [this]( const SpellBook::Filter filter ) {
        const std::string echo = bar_test::echoOf( [this, filter]() {
            const SpellBook::StatusCallback none;
            EXPECT_FALSE( _hero.spellBook.Open( _hero, filter, true, &none ).isValid() );
        } );
        EXPECT_NE( echo.find( "No spell to cast." ), std::string::npos ) << echo;
    };

    // No combat spell in the book.
    _hero.spellBook.Append( Spell( Spell::TOWN_GATE ) );
    run( SpellBook::Filter::CMBT );

    // No book at all.
    _hero.bag[0].Reset();
    run( SpellBook::Filter::ADVN );
}
