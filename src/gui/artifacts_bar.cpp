/*
 * Draws a hero's artifacts as a row of cells and lets the player view, swap and trade them.
 * QueueEventProcessing clears _msg, has the base bar call the ActionBar handlers, and passes on
 * the status text they wrote. Handlers with one artifact act within this bar, those with two act
 * between this bar and another. The Magic Book is singled out in nearly every path because it may
 * not be moved like other artifacts. The selection frame is a separate sprite that RedrawItem
 * places and ResetSelected removes.
 */
#include "artifacts_bar.h"

#include <functional>
#include <utility>

#include "agg_image.h"
#include "artifact_bag.h"
#include "dialog.h"
#include "dialog_message.h"
#include "dialog_game.h"
#include "heroes_base.h"
#include "icn.h"
#include "settings.h"
#include "skill_bar.h"
#include "spell.h"
#include "statusbar.h"
#include "tools.h"
#include "translations.h"
#include "ui_dialog_element.h"
#include "ui_text.h"

namespace {
    constexpr int32_t smallArtifactCell = 34;
    constexpr int32_t largeSelectionFrame = 70;
    constexpr int SHOW_ALL_SPELLS = 3;

    std::string artifactText( const char * text, const Artifact & artifact )
    {
        std::string message = Translation::gettext( text );
        StringReplace( message, "%{name}", artifact.GetName() );
        return message;
    }

    std::string exchangeArtifactsText( const Artifact & artifact, const Artifact & other )
    {
        std::string message = Translation::gettext( "Exchange %{name2} with %{name}" );
        StringReplace( message, "%{name}", artifact.GetName() );
        StringReplace( message, "%{name2}", other.GetName() );
        return message;
    }

    // Three nested outlines, each one pixel further in than the last, which is why the sides
    // shrink by 2: 70, 68, 66. The rest of the sprite stays as reset() left it, so that the
    // artifact shows through the middle.
    norvane::Sprite largeSelectionSprite()
    {
        norvane::Sprite frame( largeSelectionFrame, largeSelectionFrame );
        frame.reset();
        norvane::DrawRect( frame, { 0, 0, 70, 70 }, 190 );
        norvane::DrawRect( frame, { 1, 1, 68, 68 }, 180 );
        norvane::DrawRect( frame, { 2, 2, 66, 66 }, 190 );
        return frame;
    }

    norvane::Sprite smallSelectionSprite()
    {
        norvane::Sprite frame( smallArtifactCell, smallArtifactCell );
        frame.reset();
        norvane::DrawBorder( frame, 214 );
        return frame;
    }
} // namespace

// Cell size and frame are chosen together. The small frame is exactly as large as its cell, while
// the large one is meant to reach beyond the cell, an offset that RedrawItem applies.
ArtifactsBar::ArtifactsBar( HeroBase * hero, const bool mini, const bool ro, const bool change, const bool allowOpeningMagicBook,
                            StatusBar * bar )
    : _hero( hero ), _useSmallSize( mini ), _isReadOnly( ro ), _isEditMode( change ), _allowOpeningMagicBook( allowOpeningMagicBook ),
      _statusBar( bar )
{
    if ( _useSmallSize ) {
        _backgroundSmall = makeSmallItemCellBackground();
        SetItemSize( smallArtifactCell, smallArtifactCell );
        _spriteCursor = smallSelectionSprite();
    }
    else {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::ARTIFACT, 0 );
        SetItemSize( sprite.width(), sprite.height() );
        _spriteCursor = largeSelectionSprite();
    }
}

bool ArtifactsBar::isMagicBook( const Artifact & artifact )
{
    return artifact.GetID() == Artifact::MAGIC_BOOK;
}

void ArtifactsBar::messageMagicBookAbortTrading() const
{
    Dialog::Message( "", Translation::gettext( "This item can't be traded." ), LegacyFont::NORMAL, Dialog::BUTTONS_OK );
}

void ArtifactsBar::RedrawBackground( const norvane::Rect & cell, norvane::Image & dst )
{
    if ( _useSmallSize ) {
        norvane::Blit( _backgroundSmall, dst, cell.x, cell.y );
    }
    else {
        norvane::Blit( norvane::AGG::GetICN( ICN::ARTIFACT, 0 ), dst, cell.x, cell.y );
    }
}

void ArtifactsBar::RedrawItem( Artifact & artifact, const norvane::Rect & cell, const bool selected, norvane::Image & dst )
{
    if ( !artifact.isValid() ) {
        return;
    }

    const norvane::Sprite & icon = _useSmallSize ? norvane::AGG::GetICN( ICN::ARTFX, artifact.IndexSprite32() )
                                                 : norvane::AGG::GetICN( ICN::ARTIFACT, artifact.IndexSprite64() );
    const int32_t offset = _useSmallSize ? 1 : 0;
    // The area under the icon is painted over first, so that the empty-cell picture does not show
    // through transparent parts of the icon. Small icons sit one pixel in, leaving the cell's
    // border visible.
    norvane::Fill( dst, cell.x + offset, cell.y + offset, icon.width(), icon.height(), 0 );
    norvane::Blit( icon, dst, cell.x + offset, cell.y + offset );

    if ( selected ) {
        // The large frame starts 3 pixels up and left of the cell; around a cell of 64 it reaches
        // 3 pixels past each side, as 64 + 2 * 3 = 70. The small one lies right on its cell.
        const int32_t frameOffset = _useSmallSize ? 0 : -3;
        _spriteCursor.setPosition( cell.x + frameOffset, cell.y + frameOffset );
    }
}

void ArtifactsBar::Redraw( norvane::Image & dst )
{
    // RedrawItem places the frame again once it draws the selected artifact; with no valid
    // artifact selected it remains hidden.
    _spriteCursor.hide();
    ItemsActionBar<Artifact>::Redraw( dst );
}

void ArtifactsBar::ResetSelected()
{
    _spriteCursor.hide();
    ClearSelection();
}

bool ArtifactsBar::QueueEventProcessing( std::string * msg )
{
    // Without this, a text from the previous event would be reported again when no handler writes
    // a new one.
    _msg.clear();
    const bool result = ItemsActionBar<Artifact>::QueueEventProcessing();
    if ( msg != nullptr ) {
        *msg = _msg;
    }
    return result;
}

bool ArtifactsBar::QueueEventProcessing( ArtifactsBar & other, std::string * msg )
{
    // A read-only bar on either side takes no part in trades between the bags.
    if ( _isReadOnly || other._isReadOnly ) {
        return QueueEventProcessing( msg );
    }

    _msg.clear();
    const bool result = ItemsActionBar<Artifact>::QueueEventProcessing( other );
    if ( msg != nullptr ) {
        *msg = _msg;
    }
    return result;
}

// The null check on the hero comes before the call on it, and the order of the conditions depends
// on that. Both the status text and the double click ask this method, so the text announces the
// same action the click takes.
bool ArtifactsBar::canTranscribe( const Artifact & artifact ) const
{
    return artifact.GetID() == Artifact::SPELL_SCROLL && Settings::Get().ExtHeroAllowTranscribingScroll() && !_isReadOnly &&
           _hero != nullptr && _hero->CanTranscribeScroll( artifact );
}

// An invalid choice, as after a cancelled dialog, leaves the cell alone. Ordinary artifacts go
// straight into the cell, and only the Magic Book needs the hero's bag.
void ArtifactsBar::putIntoEmptyCell( Artifact & cell, const Artifact & chosen )
{
    if ( !chosen.isValid() ) {
        return;
    }
    if ( !isMagicBook( chosen ) ) {
        cell = chosen;
        return;
    }

    // A bag holds one Magic Book, always in its first slot; what stood there moves into the chosen cell.
    BagArtifacts & bag = _hero->GetBagArtifacts();
    // Checked before anything is written, so that a second book changes neither the cell nor the
    // first slot.
    if ( bag.isPresentArtifact( chosen ) ) {
        return;
    }
    // The first slot must be saved into the cell before the book overwrites it. If the chosen cell
    // is itself the first slot, the copy changes nothing and the book still lands there.
    cell = bag[0];
    bag[0] = chosen;
}

// The Magic Book is dealt with first and each of its branches returns false, so it is not handled
// as an ordinary selected artifact. Otherwise a click with a selection swaps, a click on an empty
// cell may fill it in edit mode, and a click on an artifact without a selection returns true.
bool ArtifactsBar::ActionBarLeftMouseSingleClick( Artifact & artifact )
{
    Artifact * selected = GetSelectedItem();

    if ( isMagicBook( artifact ) ) {
        // With another artifact selected, a click on the book does nothing; the swap below would
        // move the book out of its slot.
        if ( selected != nullptr ) {
            return false;
        }
        if ( _isEditMode ) {
            _hero->EditSpellBook();
        }
        else if ( _allowOpeningMagicBook ) {
            if ( _statusBar != nullptr ) {
                // The lambda captures this copy of the pointer and so does not depend on the bar
                // object. The function object is local and handed over by address, so it is valid
                // only during the OpenSpellBook call.
                StatusBar * statusBar = _statusBar;
                const std::function<void( const std::string & )> showStatus = [statusBar]( const std::string & text ) {
                    statusBar->ShowMessage( text );
                };
                _hero->OpenSpellBook( SHOW_ALL_SPELLS, false, &showStatus );
            }
            else {
                _hero->OpenSpellBook( SHOW_ALL_SPELLS, false, nullptr );
            }
        }
        else {
            messageMagicBookAbortTrading();
        }
        return false;
    }

    if ( selected != nullptr ) {
        if ( !_isReadOnly ) {
            // Moving to an empty cell is a swap too: the empty value goes back to where the
            // selected artifact stood.
            std::swap( *selected, artifact );
        }
        return false;
    }

    if ( !artifact.isValid() ) {
        if ( _isEditMode && !_isReadOnly ) {
            putIntoEmptyCell( artifact, Dialog::SelectArtifact( Artifact::UNKNOWN ) );
        }
        return false;
    }

    if ( !_isReadOnly ) {
        _spriteCursor.hide();
    }
    return true;
}

bool ArtifactsBar::ActionBarLeftMouseSingleClick( Artifact & artifact, Artifact & selectedInOther )
{
    // The book is refused on either side, since a swap would move it whether it is the clicked
    // artifact or the selected one.
    if ( isMagicBook( artifact ) || isMagicBook( selectedInOther ) ) {
        messageMagicBookAbortTrading();
    }
    else {
        std::swap( artifact, selectedInOther );
    }
    return false;
}

bool ArtifactsBar::ActionBarLeftMouseDoubleClick( Artifact & artifact )
{
    if ( canTranscribe( artifact ) ) {
        const Spell spell( artifact.GetSpell() );
        if ( spell.isValid() && _hero->CanLearnSpell( spell ) ) {
            std::string text =
                Translation::gettext( "Do you want to use your knowledge of magical secrets to transcribe the %{spell} Scroll into your "
                                      "Magic Book?\nThe Spell Scroll will be consumed.\n Cost in spell points: %{sp}" );
            StringReplace( text, "%{spell}", spell.GetName() );
            StringReplace( text, "%{sp}", static_cast<int>( spell.SpellPoint() ) );

            // The line about move points is added only for spells that cost some, so that the
            // question does not mention a cost of 0.
            if ( spell.MovePoint() > 0 ) {
                text += '\n';
                text += Translation::gettext( "Move points: %{mp}" );
                StringReplace( text, "%{mp}", static_cast<int>( spell.MovePoint() ) );
            }

            if ( Dialog::Message( Translation::gettext( "Transcribe Spell Scroll" ), text, LegacyFont::NORMAL, Dialog::BUTTONS_YES_NO ) ==
                 Dialog::YES ) {
                // The hero empties the scroll's slot: hand it a copy.
                const Artifact scroll = artifact;
                _hero->TranscribeScroll( scroll );
            }
        }
    }
    else if ( artifact.isValid() ) {
        norvane::ArtifactDialogElement( artifact ).showPopup( Dialog::OK );
    }

    // The selection is dropped whatever the dialogs returned; after a transcription, the selected
    // cell may no longer hold the scroll.
    ResetSelected();
    return true;
}

bool ArtifactsBar::ActionBarRightMouseHold( Artifact & artifact )
{
    // Done before the cell is examined, so that holding the button on an empty cell also clears
    // the selection.
    ResetSelected();
    if ( !artifact.isValid() ) {
        return true;
    }

    if ( _isEditMode && !_isReadOnly ) {
        artifact.Reset();
    }
    else {
        norvane::ArtifactDialogElement( artifact ).showPopup( Dialog::ZERO );
    }
    return true;
}

bool ArtifactsBar::ActionBarCursor( Artifact & artifact )
{
    const Artifact * selected = GetSelectedItem();

    if ( selected == nullptr ) {
        // The book is also a valid artifact, so it has to be asked about before isValid() or it
        // would get the ordinary "Select" text.
        if ( isMagicBook( artifact ) ) {
            _msg = Translation::gettext( "View Spells" );
        }
        else if ( artifact.isValid() ) {
            _msg = artifactText( "Select %{name}", artifact );
        }
    }
    else if ( selected == &artifact ) {
        if ( isMagicBook( artifact ) ) {
            _msg = Translation::gettext( "View Spells" );
        }
        else if ( canTranscribe( artifact ) ) {
            _msg = Translation::gettext( "Transcribe Spell Scroll" );
        }
        else {
            _msg = artifactText( "View %{name} Info", artifact );
        }
    }
    else if ( !_isReadOnly ) {
        if ( !artifact.isValid() ) {
            _msg = artifactText( "Move %{name}", *selected );
        }
        else if ( isMagicBook( artifact ) ) {
            _msg = Translation::gettext( "Cannot move the Spellbook" );
        }
        else {
            _msg = exchangeArtifactsText( artifact, *selected );
        }
    }
    return false;
}

bool ArtifactsBar::ActionBarCursor( Artifact & artifact, Artifact & selectedInOther )
{
    // Follows the same rule as the click between two bars, so the text refuses the move in exactly
    // the cases where the click does.
    if ( isMagicBook( artifact ) || isMagicBook( selectedInOther ) ) {
        _msg = Translation::gettext( "Cannot move the Spellbook" );
    }
    else if ( !artifact.isValid() ) {
        _msg = artifactText( "Move %{name}", selectedInOther );
    }
    else {
        _msg = exchangeArtifactsText( artifact, selectedInOther );
    }
    return false;
}
