#include "dialog_selectitems.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "dialog_game.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "translations.h"
#include "troop.h"
#include "ui_button_group.h"
#include "ui_text.h"

// Named, so that the unity build keeps these apart from the other dialogs' helpers.
namespace ItemPicker {
    namespace {
        // What a picker answers when nothing was chosen; every real id is 0 or more.
        constexpr int noChoice = -1;

        // The scroll column's middle piece is repeated this often whatever the list's height: the window is always
        // pickerHeight high.
        constexpr int32_t trackMiddlePieces = 8;

        const norvane::FontType nameFont{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };
        const norvane::FontType currentNameFont{ norvane::FontSize::NORMAL, norvane::FontColor::YELLOW };

        // A row's icon at (row left + 5, row top + 3), as stored, without the sprite's offsets.
        void drawRowIcon( const norvane::Image & icon, const int32_t x, const int32_t y )
        {
            norvane::Blit( icon, norvane::Display::instance(), x + 5, y + 3 );
        }

        void drawRowName( const std::string & name, const int32_t x, const int32_t y, const bool current )
        {
            const norvane::Text text( name, current ? currentNameFont : nameFont );
            text.draw( x, y, norvane::Display::instance() );
        }

        std::vector<int> idsFrom( const int first, const int last )
        {
            std::vector<int> ids( static_cast<size_t>( last - first + 1 ) );
            std::iota( ids.begin(), ids.end(), first );
            return ids;
        }

        // The picking loop on a list box standing in its window: the given id highlighted and shown (none highlighted when
        // it is not listed), OK and Cancel below. The id of the highlighted row when accepted, noChoice otherwise.
        int runPicker( Dialog::SelectEnum & list, std::vector<int> & ids, const int current, const int noneId )
        {
            norvane::Display & display = norvane::Display::instance();

            list.SetListContent( ids );
            if ( current != noneId ) {
                const auto found = std::find( ids.begin(), ids.end(), current );
                if ( found != ids.end() ) {
                    list.SetCurrent( static_cast<int32_t>( found - ids.begin() ) );
                }
                else {
                    list.Unselect();
                }
                list.SetCurrentVisible();
            }
            list.Redraw();

            norvane::ButtonGroup buttons( list.area, Dialog::BUTTONS_OK_CANCEL );
            buttons.draw( display );
            display.render();

            LocalEvent & le = LocalEvent::Get();
            // A click on the highlighted row accepts it at the start of the next pass.
            while ( !list.selectOk ) {
                le.HandleEvents( true, false );

                const int pressed = buttons.processEvents();
                list.QueueEventProcessing();
                if ( list.IsNeedRedraw() ) {
                    list.Redraw();
                    display.render();
                }

                if ( pressed == Dialog::OK ) {
                    break;
                }
                if ( pressed != Dialog::ZERO && !list.selectOk ) {
                    return noChoice;
                }
            }
            // OK with no row highlighted chooses nothing: the given id was not listed and the player picked no row.
            return list.isSelected() ? list.GetCurrent() : noChoice;
        }

        // The whole procedure for one list class: the cursor, the window over the list's background picture, the list box
        // in its inner area. Everything is released in the reverse order, the window giving back the screen it covered.
        template <class List>
        int pick( std::vector<int> ids, const int32_t width, const int current, const int noneId )
        {
            const CursorRestorer cursorRestorer( true, Cursor::POINTER );
            const Dialog::FrameBorder frame( { width, Dialog::pickerHeight }, norvane::AGG::GetICN( ICN::TEXTBAK2, 0 ) );
            List list( frame.GetArea() );
            return runPicker( list, ids, current, noneId );
        }
    } // namespace
} // namespace ItemPicker

Dialog::SelectEnum::SelectEnum( const norvane::Rect & rect ) : Interface::ListBox<int>( { rect.x, rect.y } ), area( rect )
{
    SetAreaItems( { rect.x + 10, rect.y + 30, rect.width - 30, rect.height - 70 } );
    SetScrollButtonUp( ICN::LISTBOX, 3, 4, { rect.x + rect.width - 25, rect.y + 25 } );
    SetScrollButtonDn( ICN::LISTBOX, 5, 6, { rect.x + rect.width - 25, rect.y + rect.height - 55 } );
    setScrollBarArea( { rect.x + rect.width - 21, rect.y + 48, 14, rect.height - 107 } );
    setScrollBarImage( norvane::AGG::GetICN( ICN::LISTBOX, 10 ) );
    DisableHotkeys( false );
    SetAreaMaxItems( 5 );
}

void Dialog::SelectEnum::RedrawBackground( const norvane::Point & point )
{
    norvane::Display & display = norvane::Display::instance();

    FrameBorder::RenderOther( norvane::AGG::GetICN( ICN::CELLWIN, 1 ), { point.x, point.y + 25, area.width - 25, area.height - 59 } );

    const int32_t columnX = point.x + area.width - 25;
    norvane::Blit( norvane::AGG::GetICN( ICN::LISTBOX, 7 ), display, columnX, point.y + 45 );
    for ( int32_t piece = 1; piece <= ItemPicker::trackMiddlePieces; ++piece ) {
        norvane::Blit( norvane::AGG::GetICN( ICN::LISTBOX, 8 ), display, columnX, point.y + 44 + 19 * piece );
    }
    norvane::Blit( norvane::AGG::GetICN( ICN::LISTBOX, 9 ), display, columnX, point.y + area.height - 74 );
}

void Dialog::SelectEnum::redrawHeader( const char * header, const norvane::Point & point ) const
{
    const norvane::Text text( Translation::gettext( header ), ItemPicker::currentNameFont );
    text.draw( point.x + ( area.width - text.width() ) / 2, point.y, norvane::Display::instance() );
}

void Dialog::SelectEnumSecSkill::RedrawItem( const int & value, const int32_t x, const int32_t y, const bool current )
{
    const Skill::Secondary skill( value / 3 + 1, value % 3 + 1 );
    ItemPicker::drawRowIcon( norvane::AGG::GetICN( ICN::MINISS, static_cast<uint32_t>( skill.GetIndexSprite2() ) ), x, y );
    ItemPicker::drawRowName( skill.GetName(), x + 50, y + 10, current );
}

void Dialog::SelectEnumSecSkill::RedrawBackground( const norvane::Point & point )
{
    redrawHeader( "Select Skill:", point );
    SelectEnum::RedrawBackground( point );
}

Dialog::SelectEnumHeroes::SelectEnumHeroes( const norvane::Rect & rect ) : SelectEnum( rect )
{
    SetAreaMaxItems( 6 );
}

void Dialog::SelectEnumHeroes::RedrawItem( const int & heroId, const int32_t x, const int32_t y, const bool current )
{
    const norvane::Image & portrait = Heroes::GetPortrait( heroId, Heroes::PORT_SMALL );
    if ( !portrait.empty() ) {
        ItemPicker::drawRowIcon( portrait, x, y );
    }
    ItemPicker::drawRowName( Heroes::GetName( heroId ), x + 50, y + 5, current );
}

void Dialog::SelectEnumHeroes::RedrawBackground( const norvane::Point & point )
{
    redrawHeader( "Select Hero:", point );
    SelectEnum::RedrawBackground( point );
}

void Dialog::SelectEnumArtifact::RedrawItem( const int & artifactId, const int32_t x, const int32_t y, const bool current )
{
    const Artifact artifact( artifactId );
    ItemPicker::drawRowIcon( norvane::AGG::GetICN( ICN::ARTFX, artifact.IndexSprite32() ), x, y );
    ItemPicker::drawRowName( artifact.GetName(), x + 50, y + 10, current );
}

void Dialog::SelectEnumArtifact::RedrawBackground( const norvane::Point & point )
{
    redrawHeader( "Select Artifact:", point );
    SelectEnum::RedrawBackground( point );
}

void Dialog::SelectEnumMonster::RedrawItem( const int & monsterId, const int32_t x, const int32_t y, const bool current )
{
    const Monster monster( monsterId );
    ItemPicker::drawRowIcon( norvane::AGG::GetICN( ICN::MONS32, monster.GetSpriteIndex() ), x, y );
    ItemPicker::drawRowName( monster.GetName(), x + 50, y + 10, current );
}

void Dialog::SelectEnumMonster::RedrawBackground( const norvane::Point & point )
{
    redrawHeader( "Select Monster:", point );
    SelectEnum::RedrawBackground( point );
}

void Dialog::SelectEnumMonster::ActionListPressRight( int & monsterId )
{
    // Flags 0: the window without buttons, shown while the right button is held.
    Dialog::ArmyInfo( Troop( Monster( monsterId ), 1 ), 0, false );
}

Dialog::SelectEnumSpell::SelectEnumSpell( const norvane::Rect & rect ) : SelectEnum( rect )
{
    SetAreaMaxItems( 4 );
}

void Dialog::SelectEnumSpell::RedrawItem( const int & spellId, const int32_t x, const int32_t y, const bool current )
{
    const Spell spell( spellId );
    ItemPicker::drawRowIcon( norvane::AGG::GetICN( ICN::SPELLS, spell.IndexSprite() ), x, y );
    ItemPicker::drawRowName( spell.GetName(), x + 80, y + 10, current );
}

void Dialog::SelectEnumSpell::RedrawBackground( const norvane::Point & point )
{
    redrawHeader( "Select Spell:", point );
    SelectEnum::RedrawBackground( point );
}

Monster Dialog::Windows::SelectMonster( const int id )
{
    // The random monsters are never offered.
    const int chosen =
        ItemPicker::pick<SelectEnumMonster>( ItemPicker::idsFrom( Monster::PEASANT, Monster::WATER_ELEMENTAL ), 260, id, Monster::UNKNOWN );
    return chosen == ItemPicker::noChoice ? Monster( Monster::UNKNOWN ) : Monster( chosen );
}

Skill::Secondary Dialog::Windows::SelectSecondarySkill()
{
    // Three rows, basic to expert, for each of the 14 skills; the first row is highlighted.
    const int chosen =
        ItemPicker::pick<SelectEnumSecSkill>( ItemPicker::idsFrom( 0, 41 ), 310, ItemPicker::noChoice, ItemPicker::noChoice );
    return chosen == ItemPicker::noChoice ? Skill::Secondary() : Skill::Secondary( chosen / 3 + 1, chosen % 3 + 1 );
}

int Dialog::Windows::SelectHeroes( const int id )
{
    // The heroes of the expansion only on its maps; the developer's test hero never.
    const int last = Settings::Get().isCurrentMapBrannock() ? Heroes::DEBUG_HERO - 1 : 59;
    const int chosen = ItemPicker::pick<SelectEnumHeroes>( ItemPicker::idsFrom( 0, last ), 240, id, Heroes::UNKNOWN );
    return chosen == ItemPicker::noChoice ? static_cast<int>( Heroes::UNKNOWN ) : chosen;
}

Artifact Dialog::Windows::SelectArtifact( const int id )
{
    // The artifacts of the expansion, from the spell scroll on, only on its maps.
    const int last = Settings::Get().isCurrentMapBrannock() ? Artifact::UNKNOWN - 1 : Artifact::SPELL_SCROLL - 1;
    const int chosen = ItemPicker::pick<SelectEnumArtifact>( ItemPicker::idsFrom( 0, last ), 370, id, Artifact::UNKNOWN );
    return chosen == ItemPicker::noChoice ? Artifact( Artifact::UNKNOWN ) : Artifact( chosen );
}

Spell Dialog::Windows::SelectSpell( const int id )
{
    // The random spells are listed; Petrification is not.
    const int chosen = ItemPicker::pick<SelectEnumSpell>( ItemPicker::idsFrom( 1, Spell::RANDOM_5 ), 340, id, Spell::NONE );
    return chosen == ItemPicker::noChoice ? Spell( Spell::NONE ) : Spell( chosen );
}
