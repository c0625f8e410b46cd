/*
 * Lays out and draws cells for primary and secondary skills on top of the ItemsBar templates, and
 * answers the mouse on them. The constructors choose the cell size, either a fixed small square or
 * the size of a sprite frame, and the overridden methods then work on one cell's item at a time
 * through a reference. The cursor handlers leave their text in _msg, which QueueEventProcessing
 * clears before the base class handles the event and copies out afterwards. In edit mode the
 * secondary bar writes through that reference, so the change lands in the caller's list.
 */
#include "skill_bar.h"

#include "agg_image.h"
#include "dialog.h"
#include "dialog_message.h"
#include "dialog_game.h"
#include "heroes.h"
#include "icn.h"
#include "screen.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_dialog_element.h"
#include "ui_text.h"

namespace {
    // A 32 pixel icon plus a border of one pixel on both sides.
    constexpr int32_t smallCellSize = 34;

    std::string viewInfoText( const std::string & name )
    {
        std::string text = Translation::gettext( "View %{skill} Info" );
        StringReplace( text, "%{skill}", name );
        return text;
    }

    // Uses the sprite's size but not its own drawing offset. A sprite larger than the cell gets a
    // negative shift and hangs over both edges.
    void blitCentred( const norvane::Sprite & sprite, const norvane::Rect & cell, norvane::Image & dst )
    {
        norvane::Blit( sprite, dst, cell.x + ( cell.width - sprite.width() ) / 2, cell.y + ( cell.height - sprite.height() ) / 2 );
    }

    void showPrimarySkillInfo( const int skill, const Heroes * hero, const int buttons )
    {
        Dialog::Message( Skill::Primary::String( skill ), Skill::Primary::StringDescription( skill, hero ), LegacyFont::NORMAL, buttons );
    }
} // namespace

norvane::Image makeSmallItemCellBackground()
{
    norvane::Image background( smallCellSize, smallCellSize );
    background.reset();
    norvane::DrawBorder( background, norvane::GetColorId( 208, 192, 72 ) );
    // Starts at (1, 1) and is two pixels smaller than the cell, so the border drawn before it
    // stays visible.
    norvane::Copy( norvane::AGG::GetICN( ICN::HSICONS, 0 ), 26, 21, background, 1, 1, smallCellSize - 2, smallCellSize - 2 );
    return background;
}

PrimarySkillsBar::PrimarySkillsBar( const Heroes * hero, const bool useSmallSize )
    : _hero( hero ), _useSmallSize( useSmallSize ), _content{ Skill::Primary::ATTACK, Skill::Primary::DEFENSE, Skill::Primary::POWER,
                                                              Skill::Primary::KNOWLEDGE }
{
    // The small background is built once here because RedrawBackground needs it for every cell; at
    // full size _backgroundSmall stays empty and unused.
    if ( _useSmallSize ) {
        _backgroundSmall = makeSmallItemCellBackground();
        SetItemSize( smallCellSize, smallCellSize );
    }
    else {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::PRIMSKIL, 0 );
        SetItemSize( sprite.width(), sprite.height() );
    }
    SetContent( _content );
}

void PrimarySkillsBar::RedrawBackground( const norvane::Rect & cell, norvane::Image & dst )
{
    // At full size nothing is drawn here: the cell has the size of a PRIMSKIL frame, and
    // RedrawItem puts such a frame on it.
    if ( _useSmallSize ) {
        norvane::Blit( _backgroundSmall, dst, cell.x, cell.y );
    }
}

void PrimarySkillsBar::RedrawItem( int & skill, const norvane::Rect & cell, norvane::Image & dst )
{
    // The frame and row numbers below are computed from skill - 1, so an id outside the four
    // skills must not get past this point.
    if ( skill < Skill::Primary::ATTACK || skill > Skill::Primary::KNOWLEDGE ) {
        return;
    }

    if ( _useSmallSize ) {
        // The icons of the four skills lie one above the other in the swap window's picture.
        constexpr int32_t iconSize = 32;
        // Rows are 33 pixels apart: skill 1 is read from y = 52 and skill 4 from 52 + 3 * 33 =
        // 151. In a 34 pixel cell the icon lands one pixel in from the corner.
        norvane::Blit( norvane::AGG::GetICN( ICN::SWAPWIN, 0 ), 217, 52 + ( skill - 1 ) * 33, dst, cell.x + ( cell.width - iconSize ) / 2,
                       cell.y + ( cell.height - iconSize ) / 2, iconSize, iconSize );
        if ( _hero != nullptr ) {
            const Text value( std::to_string( _hero->GetSkillValue( skill ) ), LegacyFont::SMALL );
            // The horizontal offset is added before halving, so an offset of 10 moves the value by
            // 5 pixels, while the vertical one counts in full. With a vertical offset of 0 the
            // text starts right below the cell; a negative one pulls it up into the cell.
            value.Blit( cell.x + ( _textOffset.x + cell.width - value.w() ) / 2, cell.y + cell.height + _textOffset.y, dst );
        }
        return;
    }

    blitCentred( norvane::AGG::GetICN( ICN::PRIMSKIL, static_cast<uint32_t>( skill - 1 ) ), cell, dst );

    const Text name( Skill::Primary::String( skill ), LegacyFont::SMALL );
    name.Blit( cell.x + ( cell.width - name.w() ) / 2, cell.y + 4, dst );

    if ( _hero != nullptr ) {
        const Text value( std::to_string( _hero->GetSkillValue( skill ) ), LegacyFont::NORMAL );
        value.Blit( cell.x + ( cell.width - value.w() ) / 2, cell.y + cell.height - value.h() - 2, dst );
    }
}

// The result tells the base class whether the click was used; an unknown skill leaves it unused.
bool PrimarySkillsBar::ActionBarLeftMouseSingleClick( int & skill )
{
    if ( skill == Skill::Primary::UNKNOWN ) {
        return false;
    }
    showPrimarySkillInfo( skill, _hero, Dialog::BUTTONS_OK );
    return true;
}

bool PrimarySkillsBar::ActionBarRightMouseHold( int & skill )
{
    if ( skill == Skill::Primary::UNKNOWN ) {
        return false;
    }
    showPrimarySkillInfo( skill, _hero, Dialog::BUTTONS_NONE );
    return true;
}

// Returns false even when it has set a text: hovering fills _msg but does not count as a handled
// action.
bool PrimarySkillsBar::ActionBarCursor( int & skill )
{
    if ( skill != Skill::Primary::UNKNOWN ) {
        _msg = viewInfoText( Skill::Primary::String( skill ) );
    }
    return false;
}

bool PrimarySkillsBar::QueueEventProcessing( std::string * msg )
{
    // Cleared first, so that the text of a cell the mouse has left does not linger; the caller
    // then receives an empty string.
    _msg.clear();
    // The base class must be named: a plain call would find this method again, with its default
    // argument, and recurse without end.
    const bool result = ItemsBar<int>::QueueEventProcessing();
    if ( msg != nullptr ) {
        *msg = _msg;
    }
    return result;
}

// Sets no content, unlike the primary bar: the caller has to pass the skill list to SetContent.
SecondarySkillsBar::SecondarySkillsBar( const Heroes & hero, const bool useSmallSize, const bool editMode )
    : _useSmallSize( useSmallSize ), _editMode( editMode ), _hero( hero )
{
    if ( _useSmallSize ) {
        _backgroundSmall = makeSmallItemCellBackground();
        SetItemSize( smallCellSize, smallCellSize );
    }
    else {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::SECSKILL, 0 );
        SetItemSize( sprite.width(), sprite.height() );
    }
}

void SecondarySkillsBar::RedrawBackground( const norvane::Rect & cell, norvane::Image & dst )
{
    if ( _useSmallSize ) {
        norvane::Blit( _backgroundSmall, dst, cell.x, cell.y );
    }
    else {
        // Frame 0 also gave the cell its size in the constructor, so it covers the cell exactly
        // and is what an empty slot shows.
        norvane::Blit( norvane::AGG::GetICN( ICN::SECSKILL, 0 ), dst, cell.x, cell.y );
    }
}

void SecondarySkillsBar::RedrawItem( Skill::Secondary & skill, const norvane::Rect & cell, norvane::Image & dst )
{
    if ( !skill.isValid() ) {
        return;
    }

    if ( _useSmallSize ) {
        blitCentred( norvane::AGG::GetICN( ICN::MINISS, static_cast<uint32_t>( skill.GetIndexSprite2() ) ), cell, dst );
        const Text level( std::to_string( skill.Level() ), LegacyFont::SMALL );
        level.Blit( cell.x + cell.width - level.w() - 3, cell.y + cell.height - 12, dst );
        return;
    }

    blitCentred( norvane::AGG::GetICN( ICN::SECSKILL, static_cast<uint32_t>( skill.GetIndexSprite1() ) ), cell, dst );

    const Text name( Skill::Secondary::String( skill.Skill() ), LegacyFont::SMALL );
    name.Blit( cell.x + ( cell.width - name.w() ) / 2, cell.y + 3, dst );

    const Text level( Skill::Level::StringWithBonus( _hero, skill ), LegacyFont::SMALL );
    level.Blit( cell.x + ( cell.width - level.w() ) / 2, cell.y + 51, dst );
}

// A filled cell explains its skill in both modes. An empty one reacts in edit mode alone, where a
// cancelled choice returns false and leaves the cell as it was.
bool SecondarySkillsBar::ActionBarLeftMouseSingleClick( Skill::Secondary & skill )
{
    if ( skill.isValid() ) {
        norvane::SecondarySkillDialogElement( skill, _hero ).showPopup( Dialog::OK );
        return true;
    }

    if ( !_editMode ) {
        return false;
    }

    const Skill::Secondary chosen = Dialog::SelectSecondarySkill();
    if ( !chosen.isValid() ) {
        return false;
    }
    skill.Set( chosen );
    return true;
}

// In edit mode holding the right button empties the cell at once, without asking, so the
// explanation is then reached by the left click.
bool SecondarySkillsBar::ActionBarRightMouseHold( Skill::Secondary & skill )
{
    if ( !skill.isValid() ) {
        return false;
    }

    if ( _editMode ) {
        skill.Reset();
    }
    else {
        norvane::SecondarySkillDialogElement( skill, _hero ).showPopup( Dialog::ZERO );
    }
    return true;
}

bool SecondarySkillsBar::ActionBarCursor( Skill::Secondary & skill )
{
    if ( skill.isValid() ) {
        _msg = viewInfoText( skill.GetName() );
    }
    return false;
}

bool SecondarySkillsBar::QueueEventProcessing( std::string * msg )
{
    _msg.clear();
    const bool result = ItemsBar<Skill::Secondary>::QueueEventProcessing();
    if ( msg != nullptr ) {
        *msg = _msg;
    }
    return result;
}

void norvane::RedrawPrimarySkillInfo( const Point & pos, PrimarySkillsBar * bar1, PrimarySkillsBar * bar2 )
{
    Display & display = Display::instance();

    // The loop relies on the ids being consecutive: 1 to 4 give rows at 64, 96, 128 and 160 below
    // pos.y.
    for ( int skill = Skill::Primary::ATTACK; skill <= Skill::Primary::KNOWLEDGE; ++skill ) {
        // The leading colons pick the global Text, because names in this function's body are
        // looked up in norvane first.
        const ::Text name( Skill::Primary::String( skill ), LegacyFont::SMALL );
        name.Blit( pos.x + 320 - name.w() / 2, pos.y + 32 + 32 * skill, display );
    }

    if ( bar1 != nullptr ) {
        bar1->Redraw( display );
    }
    if ( bar2 != nullptr ) {
        bar2->Redraw( display );
    }
}
