// The meeting of two heroes of one kingdom: both heroes side by side on the swap window, their troops and artifacts
// traded through the bars or all at once by the arrows. Every trade is written to the heroes as it is made.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "agg_image.h"
#include "army_bar.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "artifacts_bar.h"
#include "cursor.h"
#include "dialog.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "heroes_indicator.h"
#include "icn.h"
#include "icn_derived.h"
#include "image.h"
#include "interface_basic.h"
#include "localevent.h"
#include "math_base.h"
#include "screen.h"
#include "skill.h"
#include "skill_bar.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_dialog.h"
#include "ui_dialog_element.h"
#include "ui_text.h"

namespace {
    // The bars draw on the window's own artwork: the first cell drawn lends its background to every cell.
    void redrawMeetingCellBackground( norvane::Image & background, const norvane::Rect & cell, norvane::Image & dst )
    {
        // Captured on the first call for a bar, so the display must already show the window
        // picture there and no item yet. Later calls use the stored piece to wipe the old item
        // from a cell, which relies on the cells of one bar having the same size and the same
        // artwork.
        if ( background.empty() ) {
            background.resize( cell.width, cell.height );
            norvane::Copy( dst, cell.x, cell.y, background, 0, 0, cell.width, cell.height );
        }
        norvane::Blit( background, dst, cell.x, cell.y );
    }

    class MeetingPrimarySkillsBar final : public PrimarySkillsBar
    {
    public:
        using PrimarySkillsBar::PrimarySkillsBar;

        // Left empty because the values are not written inside the cells: they are shifted into
        // the space between the two bars, and redrawPrimarySkills restores that space as a whole.
        void RedrawBackground( const norvane::Rect & /* cell */, norvane::Image & /* dst */ ) override {}
    };

    class MeetingSecondarySkillsBar final : public SecondarySkillsBar
    {
    public:
        explicit MeetingSecondarySkillsBar( const Heroes & hero ) : SecondarySkillsBar( hero, true, false ) {}

        void RedrawBackground( const norvane::Rect & cell, norvane::Image & dst ) override
        {
            redrawMeetingCellBackground( _background, cell, dst );
        }

        void RedrawItem( Skill::Secondary & skill, const norvane::Rect & cell, norvane::Image & dst ) override
        {
            // An empty slot shows the bare background drawn before it.
            if ( !skill.isValid() ) {
                return;
            }
            const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::MINISS, static_cast<uint32_t>( skill.GetIndexSprite2() ) );
            norvane::Blit( icon, dst, cell.x + ( cell.width - icon.width() ) / 2, cell.y + ( cell.height - icon.height() ) / 2 );

            // The level stands in the lower right corner, 3 pixels from the right edge, and is
            // drawn after the icon so that it stays readable on top of it.
            const Text level( std::to_string( skill.Level() ), LegacyFont::SMALL );
            level.Blit( cell.x + cell.width - level.w() - 3, cell.y + cell.height - level.h(), dst );
        }

    private:
        // Held per bar, as the left and the right bar lie on different parts of the window
        // picture.
        norvane::Image _background;
    };

    class MeetingArmyBar final : public ArmyBar
    {
    public:
        explicit MeetingArmyBar( Army * army ) : ArmyBar( army, true, false, false ) {}

        void RedrawBackground( const norvane::Rect & cell, norvane::Image & dst ) override
        {
            redrawMeetingCellBackground( _background, cell, dst );
        }

        void RedrawItem( ArmyTroop & troop, const norvane::Rect & cell, const bool selected, norvane::Image & dst ) override
        {
            if ( !troop.isValid() ) {
                return;
            }

            const norvane::Sprite & picture = norvane::AGG::GetICN( ICN::MONS32, troop.GetSpriteIndex() );
            const norvane::Rect source = pictureMiddle( picture, { cell.width, cell.height } );
            // The picture is centred but starts at least 1 pixel inside the cell. In a cell 40
            // wide, a picture 30 wide starts at 5, while one 50 wide would start at -5 and is put
            // at 1 instead.
            const int32_t pictureX = cell.x + std::max( 1, ( cell.width - picture.width() ) / 2 );
            // The same lower limit applies at the top; a picture that fits ends 3 pixels above the
            // cell's bottom edge.
            const int32_t pictureY = cell.y + std::max( 1, cell.height - picture.height() - 3 );
            norvane::Blit( picture, source.x, source.y, dst, pictureX, pictureY, source.width, source.height );

            // The count stands under the cell, on the band the screen keeps clear.
            const Text count( std::to_string( troop.GetCount() ), LegacyFont::SMALL );
            // The text begins on the cell's last row and runs on below it, where RedrawBackground
            // does not reach. Redrawing a changed count without restoring its band first would
            // leave the old digits under the new ones.
            count.Blit( cell.x + ( cell.width - count.w() ) / 2, cell.y + cell.height - 1, dst );

            // The selection frame is a sprite of its own, moved to this cell and shown; the
            // ResetSelected calls of the screen end the selection.
            if ( selected ) {
                selectionSprite().setPosition( cell.x, cell.y );
                selectionSprite().show();
            }
        }

    private:
        norvane::Image _background;
    };

    class MeetingArtifactBar final : public ArtifactsBar
    {
    public:
        explicit MeetingArtifactBar( HeroBase * hero ) : ArtifactsBar( hero, true, false, false, false, nullptr ) {}

        void RedrawBackground( const norvane::Rect & cell, norvane::Image & dst ) override
        {
            redrawMeetingCellBackground( _background, cell, dst );
        }

        void RedrawItem( Artifact & artifact, const norvane::Rect & cell, const bool selected, norvane::Image & dst ) override
        {
            if ( !artifact.isValid() ) {
                return;
            }
            // Drawn 1 pixel in from the cell's upper left corner.
            norvane::Blit( norvane::AGG::GetICN( ICN::ARTFX, artifact.IndexSprite32() ), dst, cell.x + 1, cell.y + 1 );

            if ( selected ) {
                selectionSprite().setPosition( cell.x, cell.y );
                selectionSprite().show();
            }
        }

    private:
        norvane::Image _background;
    };

    // Every artifact but the Magic Book goes to the target's empty slots in slot order, while there are any; the arrows
    // trade whole bags and assemble no sets.
    void moveArtifacts( BagArtifacts & source, BagArtifacts & target )
    {
        // The index just moves forward and is kept between artifacts, so both bags are passed
        // once. With A, the Magic Book, B in the source and X, empty, Y, empty in the target, A
        // goes to slot 1 and B to slot 3, while the book stays where it was.
        size_t targetSlot = 0;
        for ( Artifact & artifact : source ) {
            if ( !artifact.isValid() || artifact.GetID() == Artifact::MAGIC_BOOK ) {
                continue;
            }
            // The bound is tested before the slot is read, so a full target ends the loop at
            // size().
            while ( targetSlot < target.size() && target[targetSlot].isValid() ) {
                ++targetSlot;
            }
            // The target is full: whatever has not been moved yet stays with the source.
            if ( targetSlot == target.size() ) {
                return;
            }
            // The target slot is empty here, so the swap leaves an empty slot behind in the source
            // and no artifact is lost or copied.
            std::swap( artifact, target[targetSlot] );
        }
    }

    // The arrow of the sheet as a button whose shadow falls on what the display shows now. Both frames stand at the
    // smaller of their offsets, so the pressed arrow moves within the button's area.
    norvane::ButtonSprite makeMeetingArrow( const int sheet, const int32_t x, const int32_t y, norvane::Image & display )
    {
        // Frame 0 of the sheet is the released arrow and frame 1 the pressed one.
        const norvane::Sprite & released = norvane::AGG::GetICN( sheet, 0 );
        const norvane::Sprite & pressed = norvane::AGG::GetICN( sheet, 1 );
        // If the released frame has offset 2 and the pressed one 1, the button starts at x + 1.
        // The display is passed in for the shadow, so the stone has to be drawn before this call.
        return norvane::makeButtonWithShadow( x + std::min( released.x(), pressed.x() ), y + std::min( released.y(), pressed.y() ),
                                              released, pressed, display, { -3, 3 } );
    }

    // The stone behind a pair of arrow buttons covers the arrows that the window's own picture shows there.
    void drawMeetingStone( const int32_t x, const int32_t y, const int32_t offsetX, const int32_t offsetY, norvane::Image & display )
    {
        constexpr int32_t stoneWidth = 48;
        constexpr int32_t stoneHeight = 44;
        // The same offsets are used in the stone picture and in the window, so the two stones are
        // cut from the places they would cover if the picture lay under the whole window.
        norvane::Copy( norvane::AGG::GetICN( ICN::STONEBAK, 0 ), offsetX, offsetY, display, x + offsetX, y + offsetY, stoneWidth,
                       stoneHeight );
    }

    // One message per artifact set either bag assembled, in the order of the combined artifacts' ids.
    void assembleMeetingArtifactSets( BagArtifacts & left, BagArtifacts & right )
    {
        // Both bags are assembled before the first message appears. Merging the results in a set
        // means that equal entries from the two bags are announced once.
        std::set<ArtifactSetData> assembled = left.assembleArtifactSetIfPossible();
        const std::set<ArtifactSetData> assembledRight = right.assembleArtifactSetIfPossible();
        assembled.insert( assembledRight.begin(), assembledRight.end() );

        const norvane::FontType bodyFont{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };
        for ( const ArtifactSetData & set : assembled ) {
            // The message box gets a pointer to this element, so it has to live until showMessage
            // returns.
            const norvane::ArtifactDialogElement element( Artifact( static_cast<int>( set.assembledArtifactId ) ) );
            norvane::showMessage( norvane::Text( "", bodyFont ),
                                  norvane::Text( Translation::gettext( set.assembleMessage.c_str() ), bodyFont ), Dialog::BUTTONS_OK,
                                  { &element } );
        }
    }

    // The size of the window picture that drawWindow copies. MeetingDialog centres and restores by
    // the sprite's own size, so the two have to agree.
    constexpr int32_t meetingWindowWidth = 640;
    constexpr int32_t meetingWindowHeight = 480;

    // The widgets of one meeting, drawn on the window at (x, y); the caller puts the display back once they are gone,
    // so that nothing a widget writes back on its way out is left on the screen.
    class MeetingScreen
    {
    public:
        // Draws the complete window at once. Both heroes must outlive the screen, as it keeps
        // references to them and its bars and indicators keep pointers.
        MeetingScreen( Heroes & left, Heroes & right, const norvane::Point & origin );
        MeetingScreen( const MeetingScreen & ) = delete;
        MeetingScreen & operator=( const MeetingScreen & ) = delete;
        ~MeetingScreen() = default;

        // Until the exit button, its hotkeys or the end of the program.
        void run();

    private:
        void drawWindow();
        // The first two flags choose the heroes whose morale is redrawn; the last one adds the
        // luck of those same heroes.
        void redrawIndicators( bool left, bool right, bool luck );
        void restoreCountBands();
        void redrawArmies();
        void redrawArtifacts();
        void redrawPrimarySkills();
        void drawButtonVisuals();

        // Returns true if a bar acted on the event, in which case everything that depends on it
        // has been redrawn and rendered.
        bool handleArmyBars();
        bool handleArtifactBars();
        void handleSkillBars();
        void handleIndicators();
        void openHeroScreen( bool left );
        void moveAllTroops( Army & source, Army & target );
        void moveAllArtifacts( BagArtifacts & source, BagArtifacts & target );
        void close();

        Heroes & _left;
        Heroes & _right;
        const int32_t _x;
        const int32_t _y;
        // Declared before the restorers because members are initialised in this order and the
        // restorers are constructed with this reference.
        norvane::Display & _display;

        // Empty until drawWindow sets them from the portrait sizes; run uses them as click areas.
        norvane::Rect _leftPortraitArea;
        norvane::Rect _rightPortraitArea;
        MoraleIndicator _leftMorale;
        LuckIndicator _leftLuck;
        MoraleIndicator _rightMorale;
        LuckIndicator _rightLuck;
        // The window picture behind the primary skill names and values, captured before they are
        // written for the first time.
        norvane::ImageRestorer _primarySkillArea;
        MeetingPrimarySkillsBar _leftPrimary;
        MeetingPrimarySkillsBar _rightPrimary;
        MeetingSecondarySkillsBar _leftSecondary;
        MeetingSecondarySkillsBar _rightSecondary;
        // Created by drawWindow and not in the initialiser list, because their shadows need the
        // stone to be on the display already.
        norvane::ButtonSprite _troopsToRight;
        norvane::ButtonSprite _troopsToLeft;
        // The strips under the army cells that hold the troop counts.
        norvane::ImageRestorer _leftCountBand;
        norvane::ImageRestorer _rightCountBand;
        MeetingArmyBar _leftArmy;
        MeetingArmyBar _rightArmy;
        MeetingArtifactBar _leftArtifacts;
        MeetingArtifactBar _rightArtifacts;
        norvane::ButtonSprite _artifactsToRight;
        norvane::ButtonSprite _artifactsToLeft;
        norvane::Button _buttonExit;
    };

    // The three restorers start with empty areas and the bars without positions; drawWindow gives
    // them their real places once the picture they capture is there.
    MeetingScreen::MeetingScreen( Heroes & left, Heroes & right, const norvane::Point & origin )
        : _left( left ), _right( right ), _x( origin.x ), _y( origin.y ), _display( norvane::Display::instance() ), _leftMorale( &left ),
          _leftLuck( &left ), _rightMorale( &right ), _rightLuck( &right ), _primarySkillArea( _display, 0, 0, 0, 0 ),
          _leftPrimary( &left, true ), _rightPrimary( &right, true ), _leftSecondary( left ), _rightSecondary( right ),
          _leftCountBand( _display, 0, 0, 0, 0 ), _rightCountBand( _display, 0, 0, 0, 0 ), _leftArmy( &left.GetArmy() ),
          _rightArmy( &right.GetArmy() ), _leftArtifacts( &left ), _rightArtifacts( &right ),
          _buttonExit( origin.x + 280, origin.y + 428, ICN::SWAPBTN, 0, 1 )
    {
        drawWindow();
    }

    // Works from back to front: the window picture first, then for each widget its place or
    // capture, then its drawing. A capture taken after the drawing would hold old symbols or
    // digits and bring them back at every redraw.
    void MeetingScreen::drawWindow()
    {
        const int32_t x = _x;
        const int32_t y = _y;
        norvane::Blit( norvane::AGG::GetICN( ICN::SWAPWIN, 0 ), 0, 0, _display, x, y, meetingWindowWidth, meetingWindowHeight );

        // The names are filled in after translation, so a language can put them in its own order.
        std::string title = Translation::gettext( "%{name1} meets %{name2}" );
        StringReplace( title, "%{name1}", _left.GetName() );
        StringReplace( title, "%{name2}", _right.GetName() );
        const Text titleText( title, LegacyFont::NORMAL );
        // 320 is half of the window's 640, so the title is centred whatever its length.
        titleText.Blit( x + 320 - titleText.w() / 2, y + 27, _display );

        const norvane::Image & leftPortrait = _left.GetPortrait( Heroes::PORT_BIG );
        const norvane::Image & rightPortrait = _right.GetPortrait( Heroes::PORT_BIG );
        // The areas take the portrait's actual size, so a click anywhere on the picture counts.
        _leftPortraitArea = { x + 93, y + 72, leftPortrait.width(), leftPortrait.height() };
        _rightPortraitArea = { x + 445, y + 72, rightPortrait.width(), rightPortrait.height() };
        _left.PortraitRedraw( _leftPortraitArea.x, _leftPortraitArea.y, Heroes::PORT_BIG, _display );
        _right.PortraitRedraw( _rightPortraitArea.x, _rightPortraitArea.y, Heroes::PORT_BIG, _display );

        // Morale above luck beside each portrait, the pair spread over that portrait's height.
        const int32_t indicatorHeight = _leftMorale.GetArea().height;
        // With an indicator 24 high and a portrait 93 high, morale starts 8 below the portrait's
        // top. Luck starts at 93 - 32 = 61 and ends at 85, which is 8 above the bottom.
        _leftMorale.SetPos( { x + 34, y + 72 + indicatorHeight / 3 } );
        _leftLuck.SetPos( { x + 34, y + 72 + leftPortrait.height() - 4 * indicatorHeight / 3 } );
        _rightMorale.SetPos( { x + 566, y + 72 + indicatorHeight / 3 } );
        _rightLuck.SetPos( { x + 566, y + 72 + rightPortrait.height() - 4 * indicatorHeight / 3 } );
        redrawIndicators( true, true, true );

        // The skill names and both heroes' values are written over the window here, so the window is kept to go back to.
        _primarySkillArea.update( x + 255, y + 50, 130, 135 );
        // The offsets mirror each other: the left hero's values move 70 pixels to the right and
        // the right hero's 70 to the left, so both land between the bars.
        _leftPrimary.SetTextOff( 70, -25 );
        _rightPrimary.SetTextOff( -70, -25 );
        for ( MeetingPrimarySkillsBar * bar : { &_leftPrimary, &_rightPrimary } ) {
            bar->SetGrid( 1, 4 );
            // A spacing of -1 lets neighbouring cells overlap by one pixel, so that they share a
            // border line.
            bar->SetVerticalSpace( -1 );
        }
        _leftPrimary.SetPos( x + 216, y + 51 );
        _rightPrimary.SetPos( x + 389, y + 51 );
        norvane::RedrawPrimarySkillInfo( { x, y }, &_leftPrimary, &_rightPrimary );

        for ( MeetingSecondarySkillsBar * bar : { &_leftSecondary, &_rightSecondary } ) {
            // Eight cells in one row, which matches the eight skills at which HasMaxSecondarySkill
            // becomes true.
            bar->SetGrid( 8, 1 );
            bar->SetHorizontalSpace( -1 );
        }
        _leftSecondary.SetContent( _left.GetSecondarySkills().ToVector() );
        _rightSecondary.SetContent( _right.GetSecondarySkills().ToVector() );
        _leftSecondary.SetPos( x + 22, y + 199 );
        _rightSecondary.SetPos( x + 353, y + 199 );
        // The first Redraw also captures the bar's cell background, so nothing else may be drawn
        // over these cells before it.
        _leftSecondary.Redraw( _display );
        _rightSecondary.Redraw( _display );

        // Has to come before the two arrows, whose shadows are made from what the display shows at
        // that moment.
        drawMeetingStone( x, y, 292, 270, _display );
        _troopsToRight = makeMeetingArrow( norvane::AGG::SWAP_ARROWS, x + 298, y + 267, _display );
        _troopsToLeft = makeMeetingArrow( norvane::AGG::SWAP_ARROWS_MIRRORED, x + 298, y + 290, _display );

        // The counts stand under the army cells, on bands that go back to the window's picture before every redraw.
        _leftCountBand.update( x + 36, y + 310, 223, 20 );
        // Each band starts at the x of its army bar, 36 and 381, and must move along with it. Both
        // are captured before the first army redraw, while they are still free of digits.
        _rightCountBand.update( x + 381, y + 310, 223, 20 );

        for ( MeetingArmyBar * bar : { &_leftArmy, &_rightArmy } ) {
            // One row of five cells. The army bars got their army in the constructor, so they need
            // no SetContent call as the artifact bars do.
            bar->SetGrid( 5, 1 );
            bar->SetHorizontalSpace( 2 );
        }
        _leftArmy.SetPos( x + 36, y + 267 );
        _rightArmy.SetPos( x + 381, y + 267 );
        _leftArmy.Redraw( _display );
        _rightArmy.Redraw( _display );

        for ( MeetingArtifactBar * bar : { &_leftArtifacts, &_rightArtifacts } ) {
            // Seven columns and two rows give 14 cells per hero.
            bar->SetGrid( 7, 2 );
            bar->SetHorizontalSpace( 2 );
            bar->SetVerticalSpace( 2 );
        }
        _leftArtifacts.SetContent( _left.GetBagArtifacts() );
        _rightArtifacts.SetContent( _right.GetBagArtifacts() );
        _leftArtifacts.SetPos( x + 23, y + 347 );
        _rightArtifacts.SetPos( x + 367, y + 347 );
        _leftArtifacts.Redraw( _display );
        _rightArtifacts.Redraw( _display );

        drawMeetingStone( x, y, 292, 363, _display );
        _artifactsToRight = makeMeetingArrow( norvane::AGG::SWAP_ARROWS, x + 298, y + 361, _display );
        _artifactsToLeft = makeMeetingArrow( norvane::AGG::SWAP_ARROWS_MIRRORED, x + 298, y + 384, _display );

        // The casts give the list a single element type, as the exit button is of another class
        // than the four arrows.
        for ( const norvane::ButtonBase * button :
              { static_cast<const norvane::ButtonBase *>( &_troopsToRight ), static_cast<const norvane::ButtonBase *>( &_troopsToLeft ),
                static_cast<const norvane::ButtonBase *>( &_artifactsToRight ),
                static_cast<const norvane::ButtonBase *>( &_artifactsToLeft ),
                static_cast<const norvane::ButtonBase *>( &_buttonExit ) } ) {
            button->draw( _display );
        }
        // The one render of this method, so the window appears complete instead of piece by piece.
        _display.render();

        _left.MovePointsScaleFixed();
        _right.MovePointsScaleFixed();
    }

    // The order of the calls does not matter: the four indicators have separate areas and restore
    // their own backgrounds.
    void MeetingScreen::redrawIndicators( const bool left, const bool right, const bool luck )
    {
        if ( left ) {
            _leftMorale.Redraw();
        }
        if ( right ) {
            _rightMorale.Redraw();
        }
        if ( luck && left ) {
            _leftLuck.Redraw();
        }
        if ( luck && right ) {
            _rightLuck.Redraw();
        }
    }

    // To be called right before redrawArmies; called after it, this would wipe the new counts.
    void MeetingScreen::restoreCountBands()
    {
        _leftCountBand.restore();
        _rightCountBand.restore();
    }

    void MeetingScreen::redrawArmies()
    {
        _leftArmy.Redraw( _display );
        _rightArmy.Redraw( _display );
    }

    void MeetingScreen::redrawArtifacts()
    {
        _leftArtifacts.Redraw( _display );
        _rightArtifacts.Redraw( _display );
    }

    void MeetingScreen::redrawPrimarySkills()
    {
        // Without this the new values would be written over the old ones, since the bars' own
        // backgrounds are empty.
        _primarySkillArea.restore();
        norvane::RedrawPrimarySkillInfo( { _x, _y }, &_leftPrimary, &_rightPrimary );
    }

    // Called at the start of each event round, so a button follows the mouse button even while no
    // other handler reacts.
    void MeetingScreen::drawButtonVisuals()
    {
        const LocalEvent & le = LocalEvent::Get();
        for ( norvane::ButtonBase * button :
              { static_cast<norvane::ButtonBase *>( &_buttonExit ), static_cast<norvane::ButtonBase *>( &_troopsToRight ),
                static_cast<norvane::ButtonBase *>( &_troopsToLeft ), static_cast<norvane::ButtonBase *>( &_artifactsToRight ),
                static_cast<norvane::ButtonBase *>( &_artifactsToLeft ) } ) {
            le.MousePressLeft( button->area() ) ? button->drawOnPress( _display ) : button->drawOnRelease( _display );
        }
    }

    bool MeetingScreen::handleArmyBars()
    {
        const LocalEvent & le = LocalEvent::Get();
        bool acted = false;
        if ( le.MouseCursor( _leftArmy.GetArea() ) ) {
            // The other bar is passed along so that a selection in one army can be traded with the
            // other.
            acted = _leftArmy.QueueEventProcessing( _rightArmy, nullptr );
        }
        else if ( le.MouseCursor( _rightArmy.GetArea() ) ) {
            acted = _rightArmy.QueueEventProcessing( _leftArmy, nullptr );
        }
        // Nothing happened, so the costly redraw and render are left out.
        if ( !acted ) {
            return false;
        }

        // Acting on troops ends a selection among the artifacts, so a later click there starts
        // anew. The else branch is enough as long as no more than one of the two artifact bars
        // holds a selection.
        if ( _leftArtifacts.isSelected() ) {
            _leftArtifacts.ResetSelected();
        }
        else if ( _rightArtifacts.isSelected() ) {
            _rightArtifacts.ResetSelected();
        }
        // The bands go first, the armies with their counts after them. Both heroes' indicators
        // follow, because a trade can change both armies.
        restoreCountBands();
        redrawArmies();
        redrawIndicators( true, true, true );
        _display.render();
        return true;
    }

    bool MeetingScreen::handleArtifactBars()
    {
        const LocalEvent & le = LocalEvent::Get();
        bool acted = false;
        if ( le.MouseCursor( _leftArtifacts.GetArea() ) ) {
            acted = _leftArtifacts.QueueEventProcessing( _rightArtifacts );
        }
        else if ( le.MouseCursor( _rightArtifacts.GetArea() ) ) {
            acted = _rightArtifacts.QueueEventProcessing( _leftArtifacts );
        }
        if ( !acted ) {
            return false;
        }

        // The counterpart of the reset in handleArmyBars: acting on artifacts ends a selection
        // among the troops.
        if ( _leftArmy.isSelected() ) {
            _leftArmy.ResetSelected();
        }
        else if ( _rightArmy.isSelected() ) {
            _rightArmy.ResetSelected();
        }
        // A set completed by a trade between the bars is assembled at once.
        assembleMeetingArtifactSets( _left.GetBagArtifacts(), _right.GetBagArtifacts() );
        // Comes after the assembly, so the bars show the combined artifact and not its parts. The
        // primary skills and indicators are redrawn too, as their values can depend on the
        // artifacts worn.
        redrawArtifacts();
        redrawPrimarySkills();
        redrawIndicators( true, true, true );
        _display.render();
        return true;
    }

    void MeetingScreen::handleSkillBars()
    {
        const LocalEvent & le = LocalEvent::Get();
        // Evaluation stops at the first bar that acted, and a bar handles input just while the
        // mouse is over it. The trades do not pass through here, so a render is all that is
        // needed.
        if ( ( le.MouseCursor( _leftPrimary.GetArea() ) && _leftPrimary.QueueEventProcessing() ) ||
             ( le.MouseCursor( _rightPrimary.GetArea() ) && _rightPrimary.QueueEventProcessing() ) ||
             ( le.MouseCursor( _leftSecondary.GetArea() ) && _leftSecondary.QueueEventProcessing() ) ||
             ( le.MouseCursor( _rightSecondary.GetArea() ) && _rightSecondary.QueueEventProcessing() ) ) {
            _display.render();
        }
    }

    void MeetingScreen::handleIndicators()
    {
        const LocalEvent & le = LocalEvent::Get();
        // The areas are tested one after another and at most one indicator gets the event. Nothing
        // is redrawn, since showing an explanation changes no value.
        if ( le.MouseCursor( _leftMorale.GetArea() ) ) {
            MoraleIndicator::QueueEventProcessing( _leftMorale );
        }
        else if ( le.MouseCursor( _rightMorale.GetArea() ) ) {
            MoraleIndicator::QueueEventProcessing( _rightMorale );
        }
        else if ( le.MouseCursor( _leftLuck.GetArea() ) ) {
            LuckIndicator::QueueEventProcessing( _leftLuck );
        }
        else if ( le.MouseCursor( _rightLuck.GetArea() ) ) {
            LuckIndicator::QueueEventProcessing( _rightLuck );
        }
    }

    void MeetingScreen::openHeroScreen( const bool left )
    {
        // The hero screen may change the hero's army, artifacts or formation, but may not dismiss the hero.
        Game::OpenHeroesDialog( left ? _left : _right, false, false, true );

        // Troop counts may differ after the hero screen, so the bands are cleared before
        // redrawArmies below.
        restoreCountBands();
        // A selection made before could point at a slot whose content has changed meanwhile, so
        // all four bars drop theirs.
        _leftArtifacts.ResetSelected();
        _rightArtifacts.ResetSelected();
        _leftArmy.ResetSelected();
        _rightArmy.ResetSelected();
        redrawArtifacts();
        redrawArmies();
        // Just the hero whose screen was open gets new indicators; for the right one the flags
        // become false, true, true.
        redrawIndicators( left, !left, true );
        _display.render();
    }

    void MeetingScreen::moveAllTroops( Army & source, Army & target )
    {
        // The receiving army does the moving; which hero it belongs to is decided by the arrow in
        // run.
        target.MoveTroops( source );

        restoreCountBands();
        // Both bars are reset because the selected troop may now stand in the other army.
        _leftArmy.ResetSelected();
        _rightArmy.ResetSelected();
        redrawArmies();
        // The last flag is false: moving troops redraws morale here and leaves the luck symbols as
        // they are.
        redrawIndicators( true, true, false );
        _display.render();
    }

    void MeetingScreen::moveAllArtifacts( BagArtifacts & source, BagArtifacts & target )
    {
        // Artifacts that find no free slot stay with the source. No set is assembled afterwards,
        // unlike after a trade between the bars.
        moveArtifacts( source, target );

        _leftArtifacts.ResetSelected();
        _rightArtifacts.ResetSelected();
        redrawArtifacts();
        // The primary skill values are written anew for both heroes, as one bag lost and the other
        // gained artifacts.
        redrawPrimarySkills();
        redrawIndicators( true, true, true );
        _display.render();
    }

    void MeetingScreen::run()
    {
        LocalEvent & le = LocalEvent::Get();
        // The end of the program closes the screen as its exit button does.
        while ( le.HandleEvents( true, true ) ) {
            // Before the exit test, so the buttons' state is drawn in the closing round too.
            drawButtonVisuals();

            if ( le.MouseClickLeft( _buttonExit.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
                 Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
                break;
            }

            // The returned flags are not used: all four handlers run in every round that does not
            // exit, and each checks the mouse position itself.
            handleArmyBars();
            handleArtifactBars();
            handleSkillBars();
            handleIndicators();

            // Portraits and arrows form one chain, so a click starts at most one of these actions.
            if ( le.MouseClickLeft( _leftPortraitArea ) ) {
                openHeroScreen( true );
            }
            else if ( le.MouseClickLeft( _rightPortraitArea ) ) {
                openHeroScreen( false );
            }
            else if ( le.MouseClickLeft( _troopsToRight.area() ) ) {
                // Source first, target second: the arrow to the right empties the left hero's army
                // into the right one's.
                moveAllTroops( _left.GetArmy(), _right.GetArmy() );
            }
            else if ( le.MouseClickLeft( _troopsToLeft.area() ) ) {
                moveAllTroops( _right.GetArmy(), _left.GetArmy() );
            }
            else if ( le.MouseClickLeft( _artifactsToRight.area() ) ) {
                moveAllArtifacts( _left.GetBagArtifacts(), _right.GetBagArtifacts() );
            }
            else if ( le.MouseClickLeft( _artifactsToLeft.area() ) ) {
                moveAllArtifacts( _right.GetBagArtifacts(), _left.GetBagArtifacts() );
            }
        }
        // Reached both from the exit test and when event handling ends, so the cleanup is the same
        // either way.
        close();
    }

    void MeetingScreen::close()
    {
        // Selections are dropped while the bars still exist, so no selection frame outlasts the
        // window.
        _leftArmy.ResetSelected();
        _rightArmy.ResetSelected();
        _leftArtifacts.ResetSelected();
        _rightArtifacts.ResetSelected();
        // What lies under them is the window, which goes as a whole.
        _leftCountBand.reset();
        // Reset gives up the captured picture instead of drawing it, as restore would.
        _rightCountBand.reset();
        _primarySkillArea.reset();
    }
} // namespace

void Heroes::MeetingDialog( Heroes & other )
{
    Interface::Basic::Get().record( "Heroes::MeetingDialog " + GetName() + " " + other.GetName() );

    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & window = norvane::AGG::GetICN( ICN::SWAPWIN, 0 );
    // On a display of 1024 by 768, a window of 640 by 480 starts at (192, 144).
    const norvane::Point origin( ( display.width() - window.width() ) / 2, ( display.height() - window.height() ) / 2 );

    // Lives until the method returns, so the previous cursor comes back after the window has gone.
    const CursorRestorer cursorRestorer( true, 0x1000 );
    // Must be created before the screen, whose constructor already draws over this area.
    norvane::ImageRestorer restorer( display, origin.x, origin.y, window.width(), window.height() );
    {
        // The inner block ends the screen's life before the restore below. The indicators still
        // hold captures that close does not reset, so whatever goes back to the display at their
        // destruction is covered afterwards.
        MeetingScreen screen( *this, other, origin );
        screen.run();
    }
    restorer.restore();
    // The restore changes the display's image; this call brings it to the screen.
    display.render();
}
