/*
 * Draws the battle screen's text bar, log window, turn-order strip and damage pop-up, and works
 * out the texts they show. A top message goes to the bar's upper line and on to the attached log,
 * while hover text stays in the lower line. The strip works in two steps: Redraw lays out one cell
 * per valid unit and remembers it, and the mouse handling then tests exactly those remembered
 * cells. The pop-up goes from SetInfo, which opens it, through Redraw, which sizes and places it,
 * to Reset, which closes it. Strip and pop-up hold plain pointers to units they do not own, so
 * those units must outlive their use here.
 */
#include "battle_status.h"

#include <algorithm>

#include "agg_image.h"
#include "battle_army.h"
#include "battle_cell.h"
#include "battle_troop.h"
#include "color.h"
#include "dialog_game.h"
#include "game_delays.h"
#include "icn.h"
#include "localevent.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "translations.h"
#include "ui_scrollbar.h"
#include "ui_text.h"

namespace {
    constexpr uint32_t statusUpperBackFrame = 8;
    constexpr uint32_t statusLowerBackFrame = 9;
    // The transform table row that darkens a unit that has moved already, after the gray palette.
    constexpr uint8_t statusMovedUnitTransform = 3;

    // The rectangle cut down to the image, so that in-place recolouring never leaves it.
    norvane::Rect statusClipToImage( const norvane::Rect & rect, const norvane::Image & image )
    {
        // Cuts each edge on its own. A 43-wide cell at x = -2 has its right edge at 41, so it
        // becomes x = 0 with width 41.
        const int32_t left = std::max( rect.x, 0 );
        const int32_t top = std::max( rect.y, 0 );
        const int32_t right = std::min( rect.x + rect.width, image.width() );
        const int32_t bottom = std::min( rect.y + rect.height, image.height() );
        // Without this a rectangle wholly outside the image would come out with a negative size.
        if ( right <= left || bottom <= top ) {
            return {};
        }
        return { left, top, right - left, bottom - top };
    }
}

Battle::Status::Status()
{
    const norvane::Sprite & upper = norvane::AGG::GetICN( ICN::TEXTBAR, statusUpperBackFrame );
    const norvane::Sprite & lower = norvane::AGG::GetICN( ICN::TEXTBAR, statusLowerBackFrame );
    // The width is taken from the upper image alone, while the height is the sum of both because
    // Redraw stacks them.
    _width = upper.width();
    _height = upper.height() + lower.height();
    _upperLine.Set( LegacyFont::NORMAL );
    _lowerLine.Set( LegacyFont::NORMAL );
}

void Battle::Status::SetPosition( const int32_t x, const int32_t y )
{
    _x = x;
    _y = y;
}

bool Battle::Status::SetMessage( const std::string & text, const bool top )
{
    // Logged text is not compared with the line before it, so the same text sent twice stands
    // twice in the log. It also leaves _message alone, which holds hover text only.
    if ( top ) {
        _upperLine.Set( text );
        if ( _log != nullptr ) {
            _log->AddMessage( text );
        }
        return true;
    }
    // False tells the caller that nothing changed on the bar.
    if ( text == _message ) {
        return false;
    }
    _lowerLine.Set( text );
    _message = text;
    return true;
}

void Battle::Status::ShowHoverText( const std::string & text )
{
    SetMessage( text, false );
    Redraw();
    // Only the bar's own rectangle is brought to the screen, and this happens even when the text
    // was unchanged.
    norvane::Display::instance().render( area() );
}

void Battle::Status::clear()
{
    _upperLine.Clear();
}

void Battle::Status::clearHover()
{
    // Both go together: if _message kept the old text, SetMessage would take the same hover text
    // as unchanged and the line would stay empty.
    _lowerLine.Clear();
    _message.clear();
}

void Battle::Status::Redraw() const
{
    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & upper = norvane::AGG::GetICN( ICN::TEXTBAR, statusUpperBackFrame );
    const norvane::Sprite & lower = norvane::AGG::GetICN( ICN::TEXTBAR, statusLowerBackFrame );
    norvane::Blit( upper, display, _x, _y );
    norvane::Blit( lower, display, _x, _y + upper.height() );

    // A line wider than the bar is cut at the bar's edges: beyond them lie the buttons, and
    // around the battle area whatever the screen covered, which nothing would draw again.
    const auto drawLine = [&display]( const Text & line, const int32_t x, const int32_t y, const int32_t width ) {
        if ( line.Size() > 0 ) {
            // Centres a line that fits: 200 pixels of text in a 640-wide bar start at 220. For a
            // wider line the difference is negative, so it starts at the bar's left edge.
            line.Blit( x + std::max( 0, ( width - line.w() ) / 2 ), y, width, display );
        }
    };
    // Both backgrounds are already drawn here. The lower line starts two pixels above the lower
    // image, so it reaches into the upper one.
    drawLine( _upperLine, _x, _y + 2, upper.width() );
    drawLine( _lowerLine, _x, _y + upper.height() - 2, lower.width() );
}

Battle::StatusListBox::StatusListBox()
{
    SetAreaMaxItems( visibleLines );
    getScrollbar().hide();
}

void Battle::StatusListBox::SetPosition( const int32_t x, const int32_t y )
{
    const int32_t border = _frame.BorderWidth();
    // The frame takes its outer corner but its inner size, hence the border is subtracted from the
    // position only.
    _frame.SetPosition( x - border, y - border, innerWidth, innerHeight );
    const norvane::Rect & inner = _frame.GetArea();

    SetTopLeft( { inner.x, inner.y } );
    // The list gives up 10 of the 608 pixels on the right, next to the scroll buttons and the bar.
    SetAreaItems( { inner.x, inner.y, inner.width - 10, inner.height } );
    SetScrollButtonUp( ICN::DROPLISL, 6, 7, { inner.x + inner.width - 12, inner.y - 10 } );
    SetScrollButtonDn( ICN::DROPLISL, 8, 9, { inner.x + inner.width - 12, inner.y + inner.height - 11 } );

    const norvane::Rect up = GetScrollButtonUp().area();
    const norvane::Rect down = GetScrollButtonDn().area();
    const int32_t upBottom = up.y + up.height;
    // The track starts 3 pixels below the upper button and ends 4 above the lower one, which makes
    // the 7. With the upper button ending at 20 and the lower one starting at 100, it runs from 23
    // to 96.
    setScrollBarArea( { inner.x + inner.width - 7, upBottom + 3, 12, down.y - upBottom - 7 } );
    // Has to follow the new track area, since the slider is built from the track's height.
    updateSlider();
}

void Battle::StatusListBox::updateSlider()
{
    const norvane::Sprite & slider = norvane::AGG::GetICN( ICN::DROPLISL, 13 );
    const norvane::Rect & track = getScrollbar().getArea();
    // The slider's length depends on the track height and on the number of messages, so this runs
    // again whenever either changes.
    setScrollBarImage( norvane::generateScrollbarSlider( slider, false, track.height, visibleLines, static_cast<int32_t>( _messages.size() ),
                                                         { 0, 0, slider.width(), 4 }, { 0, 4, slider.width(), 8 } ) );
}

void Battle::StatusListBox::AddMessage( const std::string & text )
{
    _messages.push_back( text );
    // The slider takes its new length before it is placed: placing it saves what lies under
    // it and draws it, and a closed log hides it again at once, which puts that back.
    updateSlider();
    SetListContent( _messages );
    // The newest line becomes current, so each new message brings the list back to its end. The
    // index cannot be -1, as a line has just been added.
    SetCurrent( static_cast<int32_t>( _messages.size() ) - 1 );
    SetCurrentVisible();
    if ( !_open ) {
        getScrollbar().hide();
    }
}

void Battle::StatusListBox::RedrawItem( const std::string & text, const int32_t x, const int32_t y, const bool /* current */ )
{
    Text( text, LegacyFont::NORMAL ).Blit( x, y, norvane::Display::instance() );
}

void Battle::StatusListBox::RedrawBackground( const norvane::Point & /* point */ )
{
    norvane::Display & display = norvane::Display::instance();
    Dialog::FrameBorder::RenderOther( norvane::AGG::GetICN( ICN::TEXTBAK2, 0 ), _frame.GetRect() );

    const norvane::Rect up = GetScrollButtonUp().area();
    const norvane::Rect down = GetScrollButtonDn().area();
    const int32_t upBottom = up.y + up.height;

    const norvane::Sprite & middle = norvane::AGG::GetICN( ICN::DROPLISL, 11 );
    // Guards the division below against an empty image.
    if ( middle.height() > 0 ) {
        // Only whole pieces are counted: a gap of 50 pixels with pieces 19 high gives 2 and leaves
        // 12 open. The end piece is drawn last, flush with the lower button, and falls over that
        // rest.
        const int32_t count = std::max( 0, ( down.y - upBottom ) / middle.height() );
        for ( int32_t i = 0; i < count; ++i ) {
            norvane::Blit( middle, display, up.x, upBottom + i * middle.height() );
        }
    }
    norvane::Blit( norvane::AGG::GetICN( ICN::DROPLISL, 10 ), display, up.x, upBottom );
    const norvane::Sprite & end = norvane::AGG::GetICN( ICN::DROPLISL, 12 );
    norvane::Blit( end, display, up.x, down.y - end.height() );
}

void Battle::StatusListBox::SetOpenLog( const bool open )
{
    // Opening only sets the flag, which stops AddMessage from hiding the scrollbar; closing hides
    // it at once.
    _open = open;
    if ( !open ) {
        getScrollbar().hide();
    }
}

uint8_t Battle::GetArmyOrderColor( const int color )
{
    switch ( color ) {
    case Color::BLUE:
        return 71;
    case Color::GREEN:
        return 103;
    case Color::RED:
        return 189;
    case Color::YELLOW:
        return 112;
    case Color::ORANGE:
        return 205;
    case Color::PURPLE:
        return 135;
    default:
        return 16;
    }
}

void Battle::ArmiesOrder::Set( const norvane::Rect & bounds, const Units * units, const int defenderColor )
{
    _bounds = bounds;
    // The list is kept by pointer, not copied, so later changes to it show at the next Redraw.
    _orders = units;
    _defenderColor = defenderColor;
    // The old cells point at units of the former list. Until the next Redraw the mouse therefore
    // finds nothing in the strip.
    _cells.clear();
    if ( units != nullptr ) {
        _cells.reserve( units->size() );
    }
}

void Battle::ArmiesOrder::Redraw( const Unit * acting, const uint8_t outlineColor, norvane::Image & output )
{
    _cells.clear();
    if ( _orders == nullptr ) {
        _area = {};
        return;
    }

    // The units are counted before drawing because the first cell's place depends on the total.
    // The test must match the one in the loop below, or the strip would sit off centre.
    const auto drawn = static_cast<int32_t>(
        std::count_if( _orders->begin(), _orders->end(), []( const Unit * unit ) { return unit != nullptr && unit->isValid(); } ) );

    // Ten units in 640 pixels take 430 and start at 105. Fifteen take 645 and start at -2, so the
    // strip can reach past the bounds on both sides.
    int32_t x = _bounds.x + ( _bounds.width - cellSize * drawn ) / 2;
    const int32_t y = _bounds.y;
    _area = { x, y, 0, cellSize };

    for ( const Unit * unit : *_orders ) {
        if ( unit == nullptr || !unit->isValid() ) {
            continue;
        }
        const norvane::Rect cell{ x, y, cellSize, cellSize };
        _cells.emplace_back( unit, cell );
        RedrawUnit( cell, *unit, unit->GetColor() == _defenderColor, unit == acting, outlineColor, output );
        x += cellSize;
        _area.width += cellSize;
    }
}

void Battle::ArmiesOrder::RedrawUnit( const norvane::Rect & rect, const Unit & unit, const bool mirrored, const bool acting, const uint8_t outlineColor,
                                      norvane::Image & output ) const
{
    // The 41 x 41 background leaves a one-pixel rim of the 43-pixel cell for the border drawn
    // later.
    norvane::Copy( norvane::AGG::GetICN( ICN::SWAPWIN, 0 ), 37, 268, output, rect.x + 1, rect.y + 1, 41, 41 );

    const norvane::Sprite & portrait = norvane::AGG::GetICN( ICN::MONS32, unit.GetSpriteIndex() );
    int32_t portraitY = rect.y + cellSize - portrait.height();
    // Portraits stand on the cell's bottom edge, and those up to 39 pixels high are lifted by 3.
    // One of 39 pixels goes from 4 to 1 below the cell's top, while one of 40 stays at 3.
    if ( portrait.height() + 3 < cellSize ) {
        portraitY -= 3;
    }
    norvane::Blit( portrait, output, rect.x + ( cellSize - portrait.width() ) / 2, portraitY, mirrored );

    // The count is unsigned, so it is capped at the largest int before the cast; a larger one
    // could turn negative.
    Text( GetStringShort( static_cast<int>( std::min<uint32_t>( unit.GetCount(), 0x7fffffff ) ) ), LegacyFont::SMALL ).Blit( rect.x + 2, rect.y + 2, output );

    if ( acting ) {
        norvane::DrawRect( output, rect, outlineColor );
        // Leaving here keeps the acting unit in full colour even if it is marked as moved.
        return;
    }

    norvane::DrawRect( output, rect, GetArmyOrderColor( unit.GetColor() ) );
    if ( unit.Modes( MODE_MOVED ) ) {
        // The border is already drawn, so the recolouring covers it as well.
        const norvane::Rect clipped = statusClipToImage( rect, output );
        if ( clipped.width > 0 ) {
            norvane::ApplyPalette( output, clipped.x, clipped.y, output, clipped.x, clipped.y, clipped.width, clipped.height,
                                   PAL::GetPalette( PAL::PaletteType::GRAY ) );
            norvane::ApplyPalette( output, clipped.x, clipped.y, output, clipped.x, clipped.y, clipped.width, clipped.height,
                                   statusMovedUnitTransform );
        }
    }
}

void Battle::ArmiesOrder::QueueEventProcessing( std::string & text, const norvane::Point & offset ) const
{
    if ( _orders == nullptr ) {
        return;
    }
    LocalEvent & le = LocalEvent::Get();
    for ( const auto & cell : _cells ) {
        // Cells are stored in battle-area coordinates and the mouse is tested on the display: a
        // cell at x = 105 with an offset of 80 is tested at 185.
        const norvane::Rect rect{ cell.second.x + offset.x, cell.second.y + offset.y, cell.second.width, cell.second.height };
        if ( !le.MouseCursor( rect ) ) {
            continue;
        }
        const Unit & unit = *cell.first;
        // The caller's text is replaced only when the mouse is over a cell; otherwise it stays as
        // it came.
        text = Translation::gettext( "View %{monster} info" );
        StringReplace( text, "%{monster}", unit.GetName() );

        if ( le.MouseClickLeft( rect ) ) {
            Dialog::ArmyInfo( unit, 0x200f, unit.isReflect() );
        }
        else if ( le.MousePressRight( rect ) ) {
            Dialog::ArmyInfo( unit, 0x2000, unit.isReflect() );
        }
    }
}

Battle::DamageInfoText Battle::GetDamageInfoText( const Unit & attacker, const Unit & defender )
{
    uint64_t minDamage = attacker.CalculateMinDamage( defender );
    uint64_t maxDamage = attacker.CalculateMaxDamage( defender );

    DamageInfoText info;
    // A blessed attacker always deals its maximum, a cursed one its minimum.
    if ( attacker.Modes( SPELL_BLESS ) ) {
        minDamage = maxDamage;
    }
    else if ( attacker.Modes( SPELL_CURSE ) ) {
        maxDamage = minDamage;
    }

    // Equal bounds give the one-number form. Both forms contain the maximum, so its replacement
    // after the branches serves either.
    if ( minDamage != maxDamage ) {
        info.damage = Translation::gettext( "Damage: %{min} - %{max}" );
        StringReplace( info.damage, "%{min}", std::to_string( minDamage ) );
    }
    else {
        info.damage = Translation::gettext( "Damage: %{max}" );
    }
    StringReplace( info.damage, "%{max}", std::to_string( maxDamage ) );

    const uint32_t count = defender.GetCount();
    // No more can perish than the stack holds. If 8 to 30 would fall in a stack of 5, both ends
    // become 5 and a single number is shown.
    const uint32_t killedMin = std::min( defender.HowManyWillKilled( minDamage ), count );
    const uint32_t killedMax = std::min( defender.HowManyWillKilled( maxDamage ), count );
    if ( killedMin != killedMax ) {
        info.perish = Translation::gettext( "Perish: %{min} - %{max}" );
        StringReplace( info.perish, "%{min}", std::to_string( killedMin ) );
    }
    else {
        info.perish = Translation::gettext( "Perish: %{max}" );
    }
    StringReplace( info.perish, "%{max}", std::to_string( killedMax ) );
    return info;
}

void Battle::PopupDamageInfo::SetInfo( const Cell * cell, const Unit * attacker, const Unit * defender, const norvane::Point & offset )
{
    // A refused request changes nothing: a pop-up already shown stays with its old target until
    // Reset.
    if ( cell == nullptr || attacker == nullptr || defender == nullptr || !Settings::Get().ExtBattleShowDamage() ) {
        return;
    }
    if ( !Game::validateAnimationDelay( Game::DELAY_BATTLE_POPUP ) ) {
        return;
    }

    _cell = cell;
    // Redraw reads both units again, so they must stay alive until Reset or the next SetInfo.
    _attacker = attacker;
    _defender = defender;
    _shown = true;

    const norvane::Rect & pos = cell->GetPos();
    _cellArea = { offset.x + pos.x, offset.y + pos.y, pos.width, pos.height };

    // The previous place is put back by moving the same window; a new one saves what it covers.
    if ( _frame == nullptr ) {
        _frame = std::make_unique<Dialog::FrameBorder>( 5 );
    }
    // The 20 x 20 size is provisional, as the texts are not measured until Redraw.
    _frame->SetPosition( _cellArea.x + _cellArea.width, _cellArea.y, 20, 20 );
}

void Battle::PopupDamageInfo::Reset()
{
    if ( _shown ) {
        // The window puts back what it covered as it goes.
        _frame.reset();
        _cell = nullptr;
        _attacker = nullptr;
        _defender = nullptr;
        _shown = false;
    }
    // Runs even when nothing was shown, so each call makes the next pop-up wait the full delay
    // again.
    Game::AnimateResetDelay( Game::DELAY_BATTLE_POPUP );
}

norvane::Rect Battle::PopupDamageInfo::area() const
{
    if ( !_shown || _frame == nullptr ) {
        return {};
    }
    return _frame->GetRect();
}

void Battle::PopupDamageInfo::Redraw( const int32_t limitX, const int32_t /* limitY */ )
{
    if ( !_shown || _frame == nullptr ) {
        return;
    }

    // Worked out afresh at each drawing, so a change in either unit shows at once.
    const DamageInfoText info = GetDamageInfoText( *_attacker, *_defender );
    const Text damage( info.damage, LegacyFont::SMALL );
    const Text perish( info.perish, LegacyFont::SMALL );

    const int32_t border = _frame->BorderWidth();
    const int32_t innerWidth = std::max( damage.w(), perish.w() ) + 5;
    const int32_t innerHeight = damage.h() + perish.h();
    const int32_t outerWidth = innerWidth + 2 * border;
    const int32_t outerHeight = innerHeight + 2 * border;

    // Placed from the target every time, so the window stays where it is until the target
    // or its size changes: beside the cell, or left of the limit one cell height above it.
    int32_t x = _cellArea.x + _cellArea.width;
    int32_t y = _cellArea.y;
    // With a limit of 640, a window 120 wide and a cell ending at 560, the right edge would be
    // 680, so the window moves to x = 515.
    if ( x + outerWidth > limitX ) {
        x = limitX - outerWidth - 5;
        y = _cellArea.y - _cellArea.height;
    }
    // Inside the display, so that what it saves and puts back lies on the display.
    const norvane::Display & display = norvane::Display::instance();
    // Zero is applied last, so a window larger than the display starts at its edge and not at a
    // negative place.
    x = std::max( 0, std::min( x, display.width() - outerWidth ) );
    y = std::max( 0, std::min( y, display.height() - outerHeight ) );

    const norvane::Rect & current = _frame->GetRect();
    // Compares outer sizes, whereas SetPosition below takes the inner ones. Skipping an unchanged
    // place avoids restoring and saving the background at each drawing.
    if ( current.x != x || current.y != y || current.width != outerWidth || current.height != outerHeight ) {
        _frame->SetPosition( x, y, innerWidth, innerHeight );
    }

    Dialog::FrameBorder::RenderOther( norvane::AGG::GetICN( ICN::CELLWIN, 1 ), _frame->GetRect() );
    const norvane::Rect & inner = _frame->GetArea();
    norvane::Display & output = norvane::Display::instance();
    damage.Blit( inner.x, inner.y, output );
    // The inner height is the sum of both lines, so with lines of equal height its half is where
    // the first one ends.
    perish.Blit( inner.x, inner.y + inner.height / 2, output );
}
