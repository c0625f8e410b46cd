/*
 * Shows a hero's spells as a two-page book in the middle of the screen, either to pick a spell and
 * read about it or to add spells to the book. Both windows work on a filtered, sorted copy of the
 * book and on the index of its first visible spell. BookLayout fixes the mouse areas, redrawView
 * paints the view and records where the spells lie, and the event loop looks clicks up in those
 * areas. List, index and areas belong together, so a change to the first two has to be followed by
 * a redraw before the next lookup.
 */
#include "spell_book.h"

#include <algorithm>
#include <vector>

#include "agg_image.h"
#include "artifact_bag.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_message.h"
#include "dialog_game.h"
#include "game_hotkeys.h"
#include "heroes_base.h"
#include "icn.h"
#include "image_tool.h"
#include "localevent.h"
#include "screen.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_dialog_element.h"
#include "ui_text.h"

namespace {
    // Frames of "BOOK.ICN".
    constexpr uint32_t bookPage = 0;
    constexpr uint32_t bookmarkAdventure = 3;
    constexpr uint32_t bookmarkCombat = 4;
    constexpr uint32_t bookmarkClose = 5;
    constexpr uint32_t bookmarkInfo = 6;

    // Added to the column positions of the left page: 84 and 165 become 304 and 385.
    constexpr int32_t rightPageOrigin = 220;
    constexpr int32_t spellTextWidth = 80;

    // The close bookmark of the editing window reacts a little right of and below where it is drawn.
    constexpr norvane::Point editCloseOffset{ 420, 284 };

    // Tested by exclusion, so that ALL counts as showing adventure spells here and combat spells
    // in showsCombat.
    bool showsAdventure( const SpellBook::Filter filter )
    {
        return filter != SpellBook::Filter::CMBT;
    }

    bool showsCombat( const SpellBook::Filter filter )
    {
        return filter != SpellBook::Filter::ADVN;
    }

    const norvane::Sprite & bookSprite( const uint32_t index )
    {
        return norvane::AGG::GetICN( ICN::BOOK, index );
    }

    // Turns a bookmark's offset within the book into a screen area of the sprite's size, so the
    // area matches the drawing as long as redrawView uses the same offset.
    norvane::Rect bookmarkArea( const norvane::Point & corner, const norvane::Point & offset, const uint32_t index )
    {
        const norvane::Sprite & sprite = bookSprite( index );
        return { corner.x + offset.x, corner.y + offset.y, sprite.width(), sprite.height() };
    }

    std::string spellPointsText( const HeroBase & hero )
    {
        std::string text = Translation::gettext( "Your hero has %{point} spell points remaining." );
        // The limit is the largest 32-bit signed value; without it a bigger number would turn
        // negative in the cast.
        StringReplace( text, "%{point}", static_cast<int>( std::min<uint32_t>( hero.GetSpellPoints(), 0x7FFFFFFF ) ) );
        return text;
    }

    void showBookMessage( const std::string & header, const std::string & text, const int buttons )
    {
        Dialog::Message( header, text, LegacyFont::NORMAL, buttons );
    }

    // Where the window puts its parts on the screen.
    struct BookLayout
    {
        // Computed once per window. The areas are in screen coordinates and do not follow a later
        // change of the display size.
        BookLayout( const SpellBook::Filter filter, const norvane::Point & closeOffset )
        {
            const norvane::Display & display = norvane::Display::instance();
            const norvane::Sprite & page = bookSprite( bookPage );
            size = SpellBook::getSpellBookSize( filter );
            // Centres the two pages. The height of a single page is used rather than size.height,
            // which is measured down to the lowest bookmark.
            corner = { ( display.width() - 2 * page.width() ) / 2, ( display.height() - page.height() ) / 2 };

            previousPage = { corner.x + 30, corner.y + 8, 30, 25 };
            nextPage = { corner.x + 410, corner.y + 8, 30, 25 };
            info = bookmarkArea( corner, SpellBook::bookmarkInfoOffset, bookmarkInfo );
            adventure = bookmarkArea( corner, SpellBook::bookmarkAdvOffset, bookmarkAdventure );
            combat = bookmarkArea( corner, SpellBook::bookmarkCombatoOffset, bookmarkCombat );
            // The offset comes from the caller because the two windows react at different places,
            // although redrawView draws the bookmark at bookmarkCloseOffset for both.
            close = bookmarkArea( corner, closeOffset, bookmarkClose );
            book = { corner.x, corner.y, size.width, size.height };
        }

        // The screen under the book and its shadow.
        norvane::Rect savedArea() const
        {
            // The left edge moves by the shadow's x and the width shrinks by the same x, so the
            // right edge stays at the book's own. A negative x therefore widens the area to the
            // left, and a positive y extends it downwards.
            return { corner.x + SpellBook::spellBookShadow.x, corner.y, size.width - SpellBook::spellBookShadow.x,
                     size.height + SpellBook::spellBookShadow.y };
        }

        // Size of the book picture with its bookmarks, without the shadow.
        norvane::Size size;
        // Screen position of the book picture's top left corner; redrawView adds it to turn book
        // coordinates into screen ones.
        norvane::Point corner;
        norvane::Rect previousPage;
        norvane::Rect nextPage;
        norvane::Rect info;
        norvane::Rect adventure;
        norvane::Rect combat;
        norvane::Rect close;
        norvane::Rect book;
    };

    // The spell points written down the spell-points bookmark, one digit per line: hundreds, tens and units, the
    // leading ones blank; anything above 999 reads 999.
    void drawSpellPoints( const uint32_t points, norvane::Image & book )
    {
        // With 57 points the lines are blank, 5 and 7; with 105 they are 1, 0 and 5, since 105 /
        // 10 % 10 is 0 and the middle line is blank only below 10.
        const uint32_t shown = std::min<uint32_t>( points, 999 );
        const std::string lines[3] = { shown >= 100 ? std::to_string( shown / 100 ) : std::string(),
                                       shown >= 10 ? std::to_string( shown / 10 % 10 ) : std::string(), std::to_string( shown % 10 ) };

        const int32_t centre = SpellBook::bookmarkInfoOffset.x + 11;
        int32_t top = SpellBook::bookmarkInfoOffset.y + 9;
        // Measured on a real digit and used for the blank lines too, so that the units stay on the
        // third line whatever the number.
        const int32_t lineHeight = Text( "0", LegacyFont::SMALL ).h();
        for ( const std::string & line : lines ) {
            const Text digit( line, LegacyFont::SMALL );
            digit.Blit( centre - digit.w() / 2, top, book );
            top += lineHeight;
        }
    }

    // Draws the view of the shown spells from `first` on and records the area of each drawn spell, in drawing order.
    void redrawView( const SpellStorage & spells, const size_t first, const HeroBase & hero, const SpellBook::Filter filter,
                     const BookLayout & layout, std::vector<norvane::Rect> & spellAreas )
    {
        // The book is composed off screen in its own coordinates and reaches the display in a
        // single blit at the end; presenting it is left to the caller.
        norvane::Sprite book( layout.size.width, layout.size.height );
        book.reset();

        const norvane::Sprite & page = bookSprite( bookPage );
        norvane::Blit( page, book, 0, 0, true );
        norvane::Blit( page, book, page.width(), 0 );

        norvane::Blit( bookSprite( bookmarkInfo ), book, SpellBook::bookmarkInfoOffset.x, SpellBook::bookmarkInfoOffset.y );
        // The filter here is the one the window was opened with, not the view currently listed, so
        // a book opened for ALL keeps both bookmarks while it lists one kind.
        if ( showsAdventure( filter ) ) {
            norvane::Blit( bookSprite( bookmarkAdventure ), book, SpellBook::bookmarkAdvOffset.x, SpellBook::bookmarkAdvOffset.y );
        }
        if ( showsCombat( filter ) ) {
            norvane::Blit( bookSprite( bookmarkCombat ), book, SpellBook::bookmarkCombatoOffset.x, SpellBook::bookmarkCombatoOffset.y );
        }
        norvane::Blit( bookSprite( bookmarkClose ), book, SpellBook::bookmarkCloseOffset.x, SpellBook::bookmarkCloseOffset.y );

        const uint32_t points = hero.GetSpellPoints();
        drawSpellPoints( points, book );

        // Area n must belong to spell first + n. The lookups below depend on it, so the areas are
        // rebuilt from scratch with each drawing and added in list order.
        spellAreas.clear();
        // Six spells go on each page, in three rows of two. With 8 spells the left page takes 0 to
        // 5 and the right one 6 and 7.
        for ( int32_t side = 0; side < 2; ++side ) {
            const int32_t origin = side * rightPageOrigin;
            for ( int32_t k = 0; k < 6; ++k ) {
                const size_t index = first + static_cast<size_t>( side * 6 + k );
                if ( index >= spells.size() ) {
                    // Leaves the inner loop alone; if the list ended on the left page, the right
                    // page starts at a higher index and stops at once.
                    break;
                }
                const Spell & spell = spells[index];

                // On each page the column nearer the spine sits 5 pixels higher.
                const int32_t column = origin + ( k % 2 == 0 ? 84 : 165 );
                // Example for the fourth spell of a page, k = 3: on the left page it stands at
                // column 165, row 78 + 71 - 5 = 144, and on the right page at column 385, row 149.
                // The row is the top of the text; the icon sits above it.
                const int32_t row = ( k / 2 ) * 78 + 71 - 5 * ( ( k + side ) % 2 );

                const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::SPELLS, spell.IndexSprite() );
                // An odd width is rounded up before halving, so an icon 33 pixels wide starts 17
                // pixels left of the column.
                const int32_t iconX = column - ( icon.width() + icon.width() % 2 ) / 2;
                // Icons less than 43 pixels high end 4 pixels above the row: a height of 40 gives
                // row + 2 - 40 - 6 = row - 44 as the top. From 43 up the last term shrinks as the
                // height grows and the top stays at row - 47, so tall icons reach down instead of
                // up.
                const int32_t iconY = row + 2 - icon.height() - std::min( 49 - icon.height(), 6 );
                norvane::Blit( icon, book, iconX, iconY );

                const uint32_t cost = spell.SpellPoint( &hero );
                const std::string name = spell.GetName();
                // A name that fits on one line gets its cost on a second line. A name that already
                // wraps has the cost appended after a space, to avoid forcing another line.
                const bool oneLine = TextBox( name, LegacyFont::SMALL, spellTextWidth ).lineCount() == 1;
                // Grey marks a spell that costs more than the hero has left; a cost equal to the
                // remaining points is still drawn normally.
                TextBox text( name + ( oneLine ? "\n" : " " ) + "[" + std::to_string( cost ) + "]",
                              points < cost ? LegacyFont::GRAY_SMALL : LegacyFont::SMALL, spellTextWidth );
                text.Blit( column - spellTextWidth / 2, row, book );

                // Stored in screen coordinates, ready for comparison with the mouse. The extra 10
                // pixels let the area reach into the text below the icon.
                spellAreas.emplace_back( layout.corner.x + iconX, layout.corner.y + iconY, icon.width(), icon.height() + 10 );
            }
        }

        const norvane::Sprite shadowed = norvane::addShadow( book, SpellBook::spellBookShadow, 3 );
        // The blit is shifted by the shadow's x, so that the book itself stays at layout.corner,
        // where the mouse areas expect it.
        norvane::Blit( shadowed, norvane::Display::instance(), layout.corner.x + SpellBook::spellBookShadow.x, layout.corner.y );
    }

    // The shown spell whose area holds the point, or null.
    const Spell * spellAt( const norvane::Point & point, const std::vector<norvane::Rect> & areas, const SpellStorage & spells,
                           const size_t first )
    {
        for ( size_t n = 0; n < areas.size(); ++n ) {
            // The returned pointer leads into the given list and must not be kept once that list
            // is assigned anew, as a change of view does.
            if ( areas[n].contains( point ) && first + n < spells.size() ) {
                return &spells[first + n];
            }
        }
        return nullptr;
    }

    // The spell clicked with the left button, or null.
    const Spell * clickedSpell( const std::vector<norvane::Rect> & areas, const SpellStorage & spells, const size_t first )
    {
        // Asks the event handler about the areas in drawing order, so the earlier spell wins where
        // two areas overlap.
        LocalEvent & le = LocalEvent::Get();
        for ( size_t n = 0; n < areas.size() && first + n < spells.size(); ++n ) {
            if ( le.MouseClickLeft( areas[n] ) ) {
                return &spells[first + n];
            }
        }
        return nullptr;
    }

    // The spell the right button is held on, or null.
    const Spell * heldSpell( const std::vector<norvane::Rect> & areas, const SpellStorage & spells, const size_t first )
    {
        LocalEvent & le = LocalEvent::Get();
        for ( size_t n = 0; n < areas.size() && first + n < spells.size(); ++n ) {
            if ( le.MousePressRight( areas[n] ) ) {
                return &spells[first + n];
            }
        }
        return nullptr;
    }

    // The first matching area decides, so the bookmarks and page corners take precedence over a
    // spell beneath them. Elsewhere on the book the text names what the window was opened for.
    std::string statusTextAt( const norvane::Point & cursor, const BookLayout & layout, const SpellBook::Filter filter,
                              const HeroBase & hero, const std::vector<norvane::Rect> & areas, const SpellStorage & spells,
                              const size_t first )
    {
        if ( layout.info.contains( cursor ) ) {
            return spellPointsText( hero );
        }
        if ( showsAdventure( filter ) && layout.adventure.contains( cursor ) ) {
            return Translation::gettext( "View Adventure Spells" );
        }
        if ( showsCombat( filter ) && layout.combat.contains( cursor ) ) {
            return Translation::gettext( "View Combat Spells" );
        }
        if ( layout.previousPage.contains( cursor ) ) {
            return Translation::gettext( "View previous page" );
        }
        if ( layout.nextPage.contains( cursor ) ) {
            return Translation::gettext( "View next page" );
        }
        if ( layout.close.contains( cursor ) ) {
            return Translation::gettext( "Close Spellbook" );
        }
        if ( const Spell * spell = spellAt( cursor, areas, spells, first ) ) {
            std::string text = Translation::gettext( "View %{spell}" );
            StringReplace( text, "%{spell}", spell->GetName() );
            return text;
        }
        switch ( filter ) {
            case SpellBook::Filter::CMBT:
                return Translation::gettext( "View Combat Spells" );
            case SpellBook::Filter::ADVN:
                return Translation::gettext( "View Adventure Spells" );
            default:
                return Translation::gettext( "View Spells" );
        }
    }
} // namespace

// Works on a copy, so spells lent by artifacts and the ones filtered out leave the book itself
// untouched. With a null hero neither the artifacts nor the boat rule applies.
SpellStorage SpellBook::SetFilter( const Filter filter, const HeroBase * hero ) const
{
    SpellStorage shown;
    shown.assign( begin(), end() );

    if ( hero != nullptr ) {
        shown.Append( hero->GetBagArtifacts() );
    }

    // A spell that is not a combat spell counts as an adventure one, and ALL passes both tests.
    // The boat rule comes last and holds for whichever filter is set.
    const auto dropped = [filter, hero]( const Spell & spell ) {
        if ( filter == Filter::ADVN && spell.isCombat() ) {
            return true;
        }
        if ( filter == Filter::CMBT && !spell.isCombat() ) {
            return true;
        }
        // No town to reach from a boat.
        return hero != nullptr && hero->isShipMaster() && ( spell.GetID() == Spell::TOWN_GATE || spell.GetID() == Spell::TOWN_PORTAL );
    };
    shown.erase( std::remove_if( shown.begin(), shown.end(), dropped ), shown.end() );

    // Ordering by id makes a spell's place independent of when it was learned or whether an
    // artifact supplied it.
    std::sort( shown.begin(), shown.end(), []( const Spell & first, const Spell & second ) { return first.GetID() < second.GetID(); } );
    return shown;
}

// The width is that of two pages and the height reaches down to the lowest bookmark shown.
// Bookmarks hidden by the filter do not count, so the height can differ between filters.
norvane::Size SpellBook::getSpellBookSize( const Filter filter )
{
    const norvane::Sprite & page = bookSprite( bookPage );

    int32_t height = bookmarkInfoOffset.y + bookSprite( bookmarkInfo ).height();
    if ( showsAdventure( filter ) ) {
        height = std::max( height, bookmarkAdvOffset.y + bookSprite( bookmarkAdventure ).height() );
    }
    if ( showsCombat( filter ) ) {
        height = std::max( height, bookmarkCombatoOffset.y + bookSprite( bookmarkCombat ).height() );
    }
    height = std::max( height, bookmarkCloseOffset.y + bookSprite( bookmarkClose ).height() );

    return { 2 * page.width(), height };
}

// Runs the window until a spell is chosen or the book is closed. Returns the chosen spell, or
// Spell::NONE when the hero has no book, there is nothing to cast, or the window is closed without
// a choice. Without canSelect a click explains the spell instead, so the result is then NONE.
Spell SpellBook::Open( const HeroBase & hero, const Filter displayableSpells, const bool canSelect,
                       const StatusCallback * statusCallback ) const
{
    const std::string noSpell = Translation::gettext( "No spell to cast." );
    if ( !hero.HaveSpellBook() ) {
        showBookMessage( "", noSpell, Dialog::BUTTONS_OK );
        return Spell( Spell::NONE );
    }

    // Two filters are at work from here on: displayableSpells decides which bookmarks exist and
    // stays fixed, while currentView decides which spells are listed. ALL starts with the
    // adventure spells.
    Filter currentView = displayableSpells == Filter::ALL ? Filter::ADVN : displayableSpells;
    SpellStorage shown = SetFilter( currentView, &hero );
    // An empty list matters for casting alone; for mere reading the book opens with blank pages.
    // The check looks at the view that would open first.
    if ( canSelect && shown.empty() ) {
        showBookMessage( "", noSpell, Dialog::BUTTONS_OK );
        return Spell( Spell::NONE );
    }

    const CursorRestorer cursorRestorer( true, 0x1000 );
    norvane::Display & display = norvane::Display::instance();
    const BookLayout layout( displayableSpells, bookmarkCloseOffset );
    const norvane::Rect saved = layout.savedArea();
    // Has to be created before the first redrawView, otherwise it would keep the book's picture
    // instead of the screen beneath it.
    norvane::ImageRestorer restorer( display, saved.x, saved.y, saved.width, saved.height );

    // Index of the first spell on the left page. It starts at 0 and moves in steps of
    // spellsPerView, so it remains a multiple of that step, and the test for first > 0 is enough
    // to keep the unsigned subtraction from wrapping.
    size_t first = 0;
    std::vector<norvane::Rect> spellAreas;
    redrawView( shown, first, hero, displayableSpells, layout, spellAreas );
    display.render();

    // Captures by reference, so it draws the list and index as they are at the time of the call;
    // branches change them first and call it afterwards.
    const auto redraw = [&]() {
        redrawView( shown, first, hero, displayableSpells, layout, spellAreas );
        display.render();
    };

    Spell result( Spell::NONE );
    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents() ) {
        // One branch at most runs per round of events, so the order of the conditions decides
        // which reaction wins.
        if ( ( le.MouseClickLeft( layout.previousPage ) || Game::HotKeyPressEvent( Game::EVENT_MOVE_LEFT ) ) && first > 0 ) {
            first -= spellsPerView;
            redraw();
        }
        else if ( ( le.MouseClickLeft( layout.nextPage ) || Game::HotKeyPressEvent( Game::EVENT_MOVE_RIGHT ) ) &&
                  first + spellsPerView < shown.size() ) {
            // Reached only if at least one spell lies beyond this view, so turning never leads to
            // an empty pair of pages.
            first += spellsPerView;
            redraw();
        }
        else if ( le.MouseClickLeft( layout.info ) ) {
            showBookMessage( "", spellPointsText( hero ), Dialog::BUTTONS_OK );
        }
        else if ( currentView != Filter::ADVN && showsAdventure( displayableSpells ) && le.MouseClickLeft( layout.adventure ) ) {
            // A click on the bookmark of the view already listed is skipped. After a switch the
            // index goes back to 0, since the other list may be shorter than the old position.
            currentView = Filter::ADVN;
            shown = SetFilter( currentView, &hero );
            first = 0;
            redraw();
        }
        else if ( currentView != Filter::CMBT && showsCombat( displayableSpells ) && le.MouseClickLeft( layout.combat ) ) {
            currentView = Filter::CMBT;
            shown = SetFilter( currentView, &hero );
            first = 0;
            redraw();
        }
        else if ( le.MousePressRight( layout.info ) ) {
            showBookMessage( "", spellPointsText( hero ), Dialog::BUTTONS_NONE );
        }
        else if ( showsAdventure( displayableSpells ) && le.MousePressRight( layout.adventure ) ) {
            showBookMessage( "", Translation::gettext( "View Adventure Spells" ), Dialog::BUTTONS_NONE );
        }
        else if ( showsCombat( displayableSpells ) && le.MousePressRight( layout.combat ) ) {
            showBookMessage( "", Translation::gettext( "View Combat Spells" ), Dialog::BUTTONS_NONE );
        }
        else if ( le.MousePressRight( layout.previousPage ) ) {
            showBookMessage( "", Translation::gettext( "View previous page" ), Dialog::BUTTONS_NONE );
        }
        else if ( le.MousePressRight( layout.nextPage ) ) {
            showBookMessage( "", Translation::gettext( "View next page" ), Dialog::BUTTONS_NONE );
        }
        else if ( le.MouseClickLeft( layout.close ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
                  Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            // Leaves result at NONE, which callers have to read as closed without a choice.
            break;
        }
        else if ( const Spell * spell = clickedSpell( spellAreas, shown, first ) ) {
            if ( canSelect ) {
                std::string reason;
                if ( hero.CanCastSpell( *spell, &reason ) ) {
                    // Copied by value, because the pointer leads into the local list, which is
                    // gone once the method returns.
                    result = *spell;
                    break;
                }
                // The refusal text may hold placeholders, filled here with the spell's cost for
                // this hero and the points the hero has left.
                StringReplace( reason, "%{mana}", static_cast<int>( spell->SpellPoint( &hero ) ) );
                StringReplace( reason, "%{point}", static_cast<int>( std::min<uint32_t>( hero.GetSpellPoints(), 0x7FFFFFFF ) ) );
                showBookMessage( spell->GetName(), reason, Dialog::BUTTONS_OK );
            }
            else {
                norvane::SpellDialogElement( *spell, &hero ).showPopup( Dialog::OK );
            }
        }

        // Covers both a null pointer and an empty callable. The text is sent again in each round
        // while the mouse is over the book, and nothing is sent once it leaves.
        if ( statusCallback != nullptr && *statusCallback && le.MouseCursor( layout.book ) ) {
            ( *statusCallback )( statusTextAt( le.GetMouseCursor(), layout, displayableSpells, hero, spellAreas, shown, first ) );
        }

        // Stands outside the chain above, so it is tested in the same round as the other
        // reactions. If a page was turned just before, redrawView has already replaced the areas
        // and they fit the new index.
        if ( const Spell * spell = heldSpell( spellAreas, shown, first ) ) {
            norvane::SpellDialogElement( *spell, &hero ).showPopup( Dialog::ZERO );
        }
    }

    // Reached after a choice, after closing, and when event handling ends the loop, so the screen
    // is put back in these cases alike.
    restorer.restore();
    display.render();
    return result;
}

// Lets the player add spells to this book: a click on a free part of the pages opens the spell
// choice, while a click on a spell explains it. The hero is read for artifacts, costs and points
// but not changed. The window lists both kinds of spells together, so it has no change of view.
void SpellBook::Edit( const HeroBase & hero )
{
    const CursorRestorer cursorRestorer( true, 0x1000 );
    norvane::Display & display = norvane::Display::instance();
    const BookLayout layout( Filter::ALL, editCloseOffset );
    const norvane::Rect saved = layout.savedArea();
    norvane::ImageRestorer restorer( display, saved.x, saved.y, saved.width, saved.height );

    SpellStorage shown = SetFilter( Filter::ALL, &hero );
    size_t first = 0;
    std::vector<norvane::Rect> spellAreas;
    redrawView( shown, first, hero, Filter::ALL, layout, spellAreas );
    display.render();

    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents() ) {
        // Assumes that a branch will act and is taken back in the final else, which saves
        // redrawing the book in rounds where nothing happened.
        bool acted = true;
        if ( le.MouseClickLeft( layout.previousPage ) && first > 0 ) {
            first -= spellsPerView;
        }
        else if ( le.MouseClickLeft( layout.nextPage ) && first + spellsPerView < shown.size() ) {
            first += spellsPerView;
        }
        else if ( le.MouseClickLeft( layout.close ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
            break;
        }
        else if ( const Spell * spell = clickedSpell( spellAreas, shown, first ) ) {
            norvane::SpellDialogElement( *spell, &hero ).showPopup( Dialog::OK );
        }
        else if ( const Spell * held = heldSpell( spellAreas, shown, first ) ) {
            norvane::SpellDialogElement( *held, &hero ).showPopup( Dialog::ZERO );
        }
        else if ( le.MouseClickLeft( layout.book ) ) {
            Append( Dialog::SelectSpell( 0 ) );
            // The list on show is a copy, so it must be rebuilt to include the addition. The new
            // spell is sorted in by id and the index stays where it is, so the spell may turn up
            // on another pair of pages.
            shown = SetFilter( Filter::ALL, &hero );
        }
        else {
            acted = false;
        }

        if ( acted ) {
            redrawView( shown, first, hero, Filter::ALL, layout, spellAreas );
            display.render();
        }
    }

    // Puts back the screen under the book and presents it; the spells added meanwhile are already
    // in the book, as there is no step to confirm them.
    restorer.restore();
    display.render();
}
