// The grid of a hero's artifact slots on the hero screen, the meeting screen, the
// kingdom overview and the battle-only set-up. The player looks at artifacts,
// selects one and moves or swaps it within the bag or with another hero's bag,
// opens the spell book through the Magic Book and copies spell scrolls into the
// book; in the edit mode of the battle-only set-up any artifact can be put into an
// empty cell and any cell cleared.
//
// The Magic Book never moves: it is never selected, never swapped and never
// traded, and a bag keeps at most one, in its first slot, also in edit mode. A
// read-only bar explains but moves nothing.
//
// The bar points into the hero's bag (SetContent with HeroBase::GetBagArtifacts);
// it owns neither the hero nor the status bar, which must outlive it. The
// selection frame is drawn on the display. Main thread only.
#pragma once

#include <string>

#include "artifact.h"
#include "image.h"
#include "interface_itemsbar.h"
#include "ui_movable_sprite.h"

class HeroBase;
class StatusBar;

class ArtifactsBar : public Interface::ItemsActionBar<Artifact>
{
public:
    ArtifactsBar( HeroBase * hero, bool mini, bool ro, bool change, bool allowOpeningMagicBook, StatusBar * bar );
    ArtifactsBar( const ArtifactsBar & ) = delete;
    ArtifactsBar & operator=( const ArtifactsBar & ) = delete;

    using ItemsActionBar<Artifact>::RedrawItem;
    using ItemsActionBar<Artifact>::ActionBarCursor;
    using ItemsActionBar<Artifact>::ActionBarLeftMouseSingleClick;
    using ItemsActionBar<Artifact>::ActionBarRightMouseHold;

    void RedrawBackground( const norvane::Rect & cell, norvane::Image & dst ) override;
    void RedrawItem( Artifact & artifact, const norvane::Rect & cell, bool selected, norvane::Image & dst ) override;

    bool ActionBarLeftMouseSingleClick( Artifact & artifact ) override;
    bool ActionBarLeftMouseSingleClick( Artifact & artifact, Artifact & selectedInOther ) override;
    bool ActionBarLeftMouseDoubleClick( Artifact & artifact ) override;
    bool ActionBarRightMouseHold( Artifact & artifact ) override;
    bool ActionBarCursor( Artifact & artifact ) override;
    bool ActionBarCursor( Artifact & artifact, Artifact & selectedInOther ) override;

    void Redraw( norvane::Image & dst );
    void ResetSelected();

    // One event for the cell under the mouse, alone or against the other hero's bar; the status text goes into
    // `msg` when it is not null.
    bool QueueEventProcessing( std::string * msg = nullptr );
    bool QueueEventProcessing( ArtifactsBar & other, std::string * msg = nullptr );

    static bool isMagicBook( const Artifact & artifact );

    // "This item can't be traded."
    void messageMagicBookAbortTrading() const;

protected:
    // For bars that draw their cells their own way but keep the selection frame's behaviour.
    norvane::MovableSprite & selectionSprite() { return _spriteCursor; }

private:
    // The selected scroll would be copied into the book by a second click.
    bool canTranscribe( const Artifact & artifact ) const;
    // Edit mode: the chosen artifact goes into the empty cell by the bag's rules.
    void putIntoEmptyCell( Artifact & cell, const Artifact & chosen );

    norvane::MovableSprite _spriteCursor;
    HeroBase * _hero;
    norvane::Image _backgroundSmall;
    bool _useSmallSize;
    bool _isReadOnly;
    bool _isEditMode;
    bool _allowOpeningMagicBook;
    StatusBar * _statusBar;
    std::string _msg;
};
