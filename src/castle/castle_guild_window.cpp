// The two read-only windows of a town's buildings: the mage guild, which shows the spells
// of every guild level (with the library's extra spell in a Wizard town) beside the
// guild's picture, and the tavern, which shows the week's rumour over an animated picture.
// The guild taught its spells before the window opens; both windows change nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "agg_image.h"
#include "building_tables.h"
#include "castle.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_tool.h"
#include "interface_basic.h"
#include "localevent.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "spell.h"
#include "spell_storage.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_dialog_element.h"
#include "ui_text.h"
#include "world.h"

namespace {
    constexpr int32_t windowWidth = 640;
    constexpr int32_t windowHeight = 480;

    // Slot pictures of "TOWNWIND.ICN"; the closed slot is the narrower one.
    constexpr uint32_t openSlotFrame = 0;
    constexpr uint32_t closedSlotFrame = 1;

    constexpr int32_t slotSpacing = 110;
    constexpr int32_t rowAnchorX = 250;
    constexpr int32_t spellNameWidth = 78;

    struct GuildRowPlace
    {
        int level;
        int32_t top;
        // The general slots; a Wizard town adds the library's slot after them.
        int32_t slots;
    };

    // Drawn from the top of the window down: the highest level stands alone at the top.
    constexpr size_t guildRowCount = 5;
    constexpr GuildRowPlace guildRowPlaces[guildRowCount] = { { 5, 5, 1 }, { 4, 95, 2 }, { 3, 185, 2 }, { 2, 275, 3 }, { 1, 365, 3 } };

    int guildPictureSheet( const int race )
    {
        switch ( race ) {
            case Race::KNIGHT:
                return ICN::MAGEGLDK;
            case Race::BARBARIAN:
                return ICN::MAGEGLDB;
            case Race::SORCERESS:
                return ICN::MAGEGLDS;
            case Race::WARLOCK:
                return ICN::MAGEGLDW;
            case Race::WIZARD:
                return ICN::MAGEGLDZ;
            case Race::NECROMANCER:
                return ICN::MAGEGLDN;
            default:
                return ICN::UNKNOWN;
        }
    }

    norvane::Rect slotRect( const int32_t centreX, const int32_t top, const bool open )
    {
        const norvane::Sprite & frame = norvane::AGG::GetICN( ICN::TOWNWIND, open ? openSlotFrame : closedSlotFrame );
        return { centreX - frame.width() / 2, top, frame.width(), frame.height() };
    }

    // One guild level's slots, each holding one spell or the empty spell.
    class RowSpells
    {
    public:
        RowSpells( const norvane::Point & anchor, const Castle & castle, const int level )
        {
            const int guildLevel = castle.GetLevelMageGuild();
            const bool open = guildLevel >= level;
            const bool libraryBuilt = castle.isLibraryBuild();

            int32_t slots = 0;
            for ( const GuildRowPlace & place : guildRowPlaces ) {
                if ( place.level == level ) {
                    slots = place.slots;
                }
            }
            for ( int32_t slot = 0; slot < slots; ++slot ) {
                _coords.push_back( slotRect( anchor.x + slot * slotSpacing, anchor.y, open ) );
            }
            if ( castle.HaveLibraryCapability() ) {
                _coords.push_back( slotRect( anchor.x + slots * slotSpacing, anchor.y, open && libraryBuilt ) );
            }

            _spells = castle.GetMageGuild().GetSpells( guildLevel, libraryBuilt, level );
            _spells.resize( _coords.size(), Spell( Spell::NONE ) );
        }

        void Redraw() const
        {
            norvane::Display & display = norvane::Display::instance();
            const norvane::Sprite & openSlot = norvane::AGG::GetICN( ICN::TOWNWIND, openSlotFrame );
            const norvane::Sprite & closedSlot = norvane::AGG::GetICN( ICN::TOWNWIND, closedSlotFrame );

            for ( size_t i = 0; i < _coords.size(); ++i ) {
                const norvane::Rect & slot = _coords[i];
                const Spell & spell = _spells[i];
                if ( slot.width < openSlot.width() || !spell.isValid() ) {
                    norvane::Blit( closedSlot, display, slot.x, slot.y );
                    continue;
                }

                norvane::Blit( openSlot, display, slot.x, slot.y );
                const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::SPELLS, spell.IndexSprite() );
                norvane::Blit( icon, display, slot.x + 3 + ( slot.width - icon.width() ) / 2, slot.y + 31 - icon.height() / 2 );
                TextBox name( spell.GetName(), LegacyFont::SMALL, spellNameWidth );
                name.Blit( slot.x + 18, slot.y + 55, display );
            }
        }

        // Whether the pointer is over one of the row's slots; a click or a held right button on a slot with a spell
        // shows that spell.
        bool QueueEventProcessing() const
        {
            LocalEvent & le = LocalEvent::Get();
            const int32_t index = norvane::GetRectIndex( _coords, le.GetMouseCursor() );
            if ( index < 0 ) {
                return false;
            }

            const norvane::Rect & slot = _coords[static_cast<size_t>( index )];
            const Spell & spell = _spells[static_cast<size_t>( index )];
            const bool clicked = le.MouseClickLeft( slot );
            if ( ( clicked || le.MousePressRight( slot ) ) && spell.isValid() ) {
                const norvane::SpellDialogElement element( spell, nullptr );
                element.showPopup( clicked ? Dialog::BUTTONS_OK : Dialog::BUTTONS_NONE );
                norvane::Display::instance().render();
            }
            return true;
        }

    private:
        std::vector<norvane::Rect> _coords;
        SpellStorage _spells;
    };

    // The guild's picture of the built level, centred on its visible part over the window's left column.
    void drawGuildPicture( const int race, const int guildLevel, const norvane::Point & origin )
    {
        const int sheet = guildPictureSheet( race );
        // A town without a guild has no picture of it.
        if ( guildLevel < 1 || sheet == ICN::UNKNOWN ) {
            return;
        }

        norvane::Display & display = norvane::Display::instance();
        const norvane::Sprite & picture = norvane::AGG::GetICN( sheet, static_cast<uint32_t>( guildLevel - 1 ) );
        // Faint shadow pixels at the picture's edges do not count as the building.
        const norvane::Rect visible = norvane::GetActiveROI( picture, 6 );

        norvane::Point inPos( 0, 0 );
        norvane::Point outPos( origin.x + 100 - visible.x - visible.width / 2, origin.y + 290 - picture.height() );
        norvane::Size size( picture.width(), picture.height() );
        const norvane::Rect column( origin.x, origin.y, 200, windowHeight );
        if ( norvane::FitToRoi( picture, inPos, display, outPos, size, column ) ) {
            norvane::Blit( picture, inPos, display, outPos, size );
        }
    }

    // The status line stands so low that tall letters would reach below the window, where nothing is saved to put
    // back: they are cut at the window's edge.
    void drawClipped( const Text & text, const norvane::Point & position, const norvane::Rect & clip )
    {
        norvane::Display & display = norvane::Display::instance();
        norvane::Image strip( clip.width, clip.height );
        norvane::Copy( display, clip.x, clip.y, strip, 0, 0, clip.width, clip.height );
        text.Blit( position.x - clip.x, position.y - clip.y, strip );
        norvane::Copy( strip, 0, 0, display, clip.x, clip.y, clip.width, clip.height );
    }

    bool hasSpellBook( const Heroes * hero )
    {
        return hero != nullptr && hero->HaveSpellBook();
    }

    void drawTavernAnimation( const norvane::Point & picture, const uint32_t tick )
    {
        norvane::Display & display = norvane::Display::instance();
        const int32_t x = picture.x + 3;
        const int32_t y = picture.y + 3;
        norvane::Blit( norvane::AGG::GetICN( ICN::TAVWIN, 1 ), display, x, y );
        const uint32_t frame = ICN::AnimationFrame( ICN::TAVWIN, 0, tick );
        if ( frame > 0 ) {
            const norvane::Sprite & scene = norvane::AGG::GetICN( ICN::TAVWIN, frame );
            norvane::Blit( scene, display, x + scene.x(), y + scene.y() );
        }
    }

    bool isCloseRequested( const norvane::ButtonBase & button )
    {
        return LocalEvent::Get().MouseClickLeft( button.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
               Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY );
    }
} // namespace

void Castle::OpenMageGuild( const CastleHeroes & heroes ) const
{
    Interface::Basic::Get().record( "Castle::OpenMageGuild " + _name );

    norvane::Display & display = norvane::Display::instance();
    const CursorRestorer cursorRestorer( true, 0x1000 );
    const norvane::Point origin( ( display.width() - windowWidth ) / 2, ( display.height() - windowHeight ) / 2 );
    norvane::ImageRestorer restorer( display, origin.x, origin.y, windowWidth, windowHeight );

    norvane::Blit( norvane::AGG::GetICN( ICN::STONEBAK, 0 ), display, origin.x, origin.y );
    norvane::Blit( norvane::AGG::GetICN( ICN::WELLXTRA, 2 ), display, origin.x, origin.y + 461 );

    // The heroes in town learnt the spells already when they carry a book.
    const bool learnt = hasSpellBook( heroes.first ) || hasSpellBook( heroes.second );
    const Text status(
        Translation::gettext( learnt ? "The above spells have been added to your book." : "The above spells are available here." ),
        LegacyFont::NORMAL );
    drawClipped( status, { origin.x + 280 - status.w() / 2, origin.y + 463 },
                 { origin.x, origin.y + 461, windowWidth, windowHeight - 461 } );

    drawGuildPicture( _race, GetLevelMageGuild(), origin );

    std::vector<RowSpells> rows;
    rows.reserve( guildRowCount );
    for ( const GuildRowPlace & place : guildRowPlaces ) {
        rows.emplace_back( norvane::Point( origin.x + rowAnchorX, origin.y + place.top ), *this, place.level );
        rows.back().Redraw();
    }

    norvane::Button buttonExit( origin.x + 578, origin.y + 461, ICN::WELLXTRA, 0, 1 );
    buttonExit.draw( display );
    display.render();

    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents( true, false ) ) {
        le.MousePressLeft( buttonExit.area() ) ? buttonExit.drawOnPress( display ) : buttonExit.drawOnRelease( display );
        if ( isCloseRequested( buttonExit ) ) {
            break;
        }
        for ( const RowSpells & row : rows ) {
            if ( row.QueueEventProcessing() ) {
                break;
            }
        }
    }

    restorer.restore();
    display.render();
}

void Castle::OpenTavern() const
{
    Interface::Basic::Get().record( "Castle::OpenTavern " + _name );

    norvane::Display & display = norvane::Display::instance();
    // Released last: the cursor comes back after the frame put the screen back.
    const CursorRestorer cursorRestorer( true, 0x1000 );

    const Text header( norvane::textOrEmpty( GetStringBuilding( BUILD_TAVERN ) ), LegacyFont::YELLOW_NORMAL );
    TextBox message( Translation::gettext( "A generous tip for the barkeep yields the following rumor:" ), LegacyFont::NORMAL, 244 );
    TextBox rumour( world.GetRumors(), LegacyFont::NORMAL, 244 );
    const norvane::Sprite & picture = norvane::AGG::GetICN( ICN::TAVWIN, 0 );

    const Dialog::FrameBox frame( header.h() + picture.height() + message.h() + rumour.h() + 43, true );
    const norvane::Rect & area = frame.area;

    header.Blit( area.x + ( area.width - header.w() ) / 2, area.y, display );
    const norvane::Point picturePos( area.x + ( area.width - picture.width() ) / 2, area.y + header.h() + 10 );
    norvane::Blit( picture, display, picturePos.x, picturePos.y );
    uint32_t tick = 0;
    drawTavernAnimation( picturePos, tick );
    message.Blit( area.x, picturePos.y + 3 + picture.height() + 10, display );
    rumour.Blit( area.x, picturePos.y + 3 + picture.height() + 30 + message.h(), display );

    const int buttonSheet = Settings::Get().ExtGameEvilInterface() ? ICN::SYSTEME : ICN::SYSTEM;
    const norvane::Sprite & released = norvane::AGG::GetICN( buttonSheet, 1 );
    norvane::Button buttonOk( area.x + ( area.width - released.width() ) / 2, area.y + area.height - released.height(), buttonSheet, 1, 2 );
    buttonOk.draw( display );
    display.render();

    // The first scene keeps the screen for a whole step, however long ago the tavern was last opened.
    Game::AnimateResetDelay( Game::DELAY_TAVERN_FRAME );

    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents( true, false ) ) {
        le.MousePressLeft( buttonOk.area() ) ? buttonOk.drawOnPress( display ) : buttonOk.drawOnRelease( display );
        if ( isCloseRequested( buttonOk ) ) {
            break;
        }
        if ( Game::validateAnimationDelay( Game::DELAY_TAVERN_FRAME ) ) {
            ++tick;
            drawTavernAnimation( picturePos, tick );
            display.render();
        }
    }
}
