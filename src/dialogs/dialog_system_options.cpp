/*
 * Runs the options panel as a loop of separate openings. Within one opening, a click or wheel step
 * goes straight into the shared settings, and the panel is then redrawn from those settings, so no
 * second copy of the values exists. The two interface switches end the opening instead: the panel
 * leaves the display, the adventure screen is rebuilt, and a new panel is laid out for the new
 * look. The settings file is written once, when the panel is finally closed and something was
 * changed.
 */
#include "dialog_system_options.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "audio.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_message.h"
#include "game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "localevent.h"
#include "mus.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"

namespace {
    // The nine cells, in the order they are drawn and hit-tested: three rows of three.
    enum : size_t
    {
        // These values index both the cell rectangles and the help texts, so a new order here
        // needs the same order in the help table and in the grid.
        CELL_MUSIC_VOLUME,
        CELL_SOUND_VOLUME,
        CELL_MUSIC_TYPE,
        CELL_HERO_SPEED,
        CELL_AI_SPEED,
        CELL_SCROLL_SPEED,
        CELL_INTERFACE_TYPE,
        CELL_INTERFACE_VISIBILITY,
        CELL_BATTLES,
        // Also serves as the index of the OK button's help text, which follows the last cell.
        CELL_COUNT
    };

    // What one run of the panel asks of the function that opened it.
    enum class PanelResult
    {
        // The two switch results make the caller rebuild the screen and open the panel again; the
        // two closed results end the dialog and differ only in whether this run asks for a save.
        SwitchInterfaceType,
        SwitchInterfaceVisibility,
        ClosedAfterChange,
        ClosedUnchanged
    };

    // Places on the panel, from its top-left corner.
    constexpr std::array<int32_t, 3> cellColumns{ 36, 128, 220 };
    // Combined with the columns row by row: cell 5, the scroll speed, is in row 1 and column 2, so
    // its offset is (220, 157).
    constexpr std::array<int32_t, 3> cellRows{ 47, 157, 267 };
    constexpr norvane::Point okButtonOffset{ 112, 362 };
    constexpr int32_t shadowSize = 16;
    // Titles stand this far above a cell and values this far below it.
    constexpr int32_t textGap = 2;

    constexpr int maximumVolume = 10;
    constexpr int maximumSpeed = 10;
    constexpr int maximumScrollSpeed = 4;

    constexpr int musicTypeMidi = 0;
    constexpr int musicTypeExpansionMidi = 1;
    constexpr int musicTypeExternal = 2;
    // Track 0 is no music at all.
    constexpr int noMusic = 0;

    struct HelpText
    {
        const char * header;
        const char * body;
    };

    // The cells' titles are the help headers; the OK button's help comes last.
    constexpr std::array<HelpText, CELL_COUNT + 1> helpTexts{ {
        { "Music", "Toggle ambient music level." },
        { "Effects", "Toggle foreground sounds level." },
        { "Music Type", "Change the type of music." },
        { "Hero Speed", "Change the speed at which your heroes move on the main screen." },
        { "Enemy Speed", "Sets the speed that A.I. heroes move at.  You can also elect not to view A.I. movement at all." },
        { "Scroll Speed", "Sets the speed at which you scroll the window." },
        { "Interface Type", "Toggle the type of interface you want to use." },
        { "Interface", "Toggle interface visibility." },
        { "Battles", "Toggle instant battle mode." },
        { "OK", "Exit this menu." },
    } };

    // The same frame for the hero and the enemy speed: 0 is "not shown", then one frame for 1 to 3 and one for each
    // pair above.
    uint32_t speedIconFrame( const int speed )
    {
        // The hidden state has the highest frame number, although it is the lowest speed, so it
        // cannot come out of the formula below.
        if ( speed <= 0 ) {
            return 9;
        }
        if ( speed < 4 ) {
            return 4;
        }
        // Integer division makes the pairs: 4 and 5 give frame 5, 6 and 7 give 6, 8 and 9 give 7,
        // and 10 gives 8.
        return static_cast<uint32_t>( speed / 2 + 3 );
    }

    uint32_t scrollSpeedIconFrame( const int speed )
    {
        // Speeds 1 to 4 map to frames 4 to 7; anything lower or higher takes the nearest end.
        if ( speed <= 1 ) {
            return 4;
        }
        return speed == 2 ? 5 : ( speed == 3 ? 6 : 7 );
    }

    std::string volumeText( const int volume, const bool audio )
    {
        // Without working audio the cell reads "off" whatever the stored volume is; the setting
        // itself is not touched.
        if ( volume == 0 || !audio ) {
            return Translation::gettext( "off" );
        }
        return std::to_string( volume );
    }

    std::string musicTypeText( const int type )
    {
        switch ( type ) {
            case musicTypeMidi:
                return Translation::gettext( "MIDI" );
            case musicTypeExpansionMidi:
                return Translation::gettext( "MIDI Expansion" );
            // Takes the external type and also any value outside the three constants.
            default:
                return Translation::gettext( "External" );
        }
    }

    std::string speedText( const int speed, const bool zeroHides )
    {
        // Only the enemy cell asks for this wording; for the hero cell a speed of 0 would be
        // printed as a number.
        if ( zeroHides && speed == 0 ) {
            return Translation::gettext( "Don't Show" );
        }
        if ( speed == maximumSpeed ) {
            return Translation::gettext( "Jump" );
        }
        return std::to_string( speed );
    }

    void drawOption( const norvane::Rect & cell, const norvane::Sprite & icon, const std::string & title, const std::string & value )
    {
        // Title and value lie outside the cell rectangle, so clicks on them do not count as clicks
        // on the cell. Each is centred on its own width: a text 40 wide over a cell 60 wide starts
        // 10 pixels in, and a wider text sticks out equally on both sides.
        norvane::Display & display = norvane::Display::instance();
        norvane::Blit( icon, display, cell.x, cell.y );

        const Text titleText( title, LegacyFont::SMALL );
        titleText.Blit( cell.x + ( cell.width - titleText.w() ) / 2, cell.y - titleText.h() - textGap, display );

        const Text valueText( value, LegacyFont::SMALL );
        valueText.Blit( cell.x + ( cell.width - valueText.w() ) / 2, cell.y + cell.height + textGap, display );
    }

    void drawDialog( const std::vector<norvane::Rect> & cells )
    {
        // Every value is read afresh from the settings, so the panel shows what the setters
        // actually stored, not what the event handlers asked for.
        const Settings & conf = Settings::Get();
        const bool audio = Audio::isValid();
        const auto title = []( const size_t cell ) { return std::string( Translation::gettext( helpTexts[cell].header ) ); };

        // Both volume cells have one frame for working audio and one for missing audio; a volume
        // of 0 changes the text but not the icon.
        drawOption( cells[CELL_MUSIC_VOLUME], norvane::AGG::GetICN( ICN::SPANEL, audio ? 1 : 0 ), title( CELL_MUSIC_VOLUME ),
                    volumeText( conf.MusicVolume(), audio ) );
        drawOption( cells[CELL_SOUND_VOLUME], norvane::AGG::GetICN( ICN::SPANEL, audio ? 3 : 2 ), title( CELL_SOUND_VOLUME ),
                    volumeText( conf.SoundVolume(), audio ) );
        drawOption( cells[CELL_MUSIC_TYPE], norvane::AGG::GetICN( ICN::SPANEL, conf.MusicType() == musicTypeExternal ? 11 : 10 ),
                    title( CELL_MUSIC_TYPE ), musicTypeText( conf.MusicType() ) );
        drawOption( cells[CELL_HERO_SPEED], norvane::AGG::GetICN( ICN::SPANEL, speedIconFrame( conf.HeroesMoveSpeed() ) ),
                    title( CELL_HERO_SPEED ), speedText( conf.HeroesMoveSpeed(), false ) );
        drawOption( cells[CELL_AI_SPEED], norvane::AGG::GetICN( ICN::SPANEL, speedIconFrame( conf.AIMoveSpeed() ) ), title( CELL_AI_SPEED ),
                    speedText( conf.AIMoveSpeed(), true ) );
        drawOption( cells[CELL_SCROLL_SPEED], norvane::AGG::GetICN( ICN::SPANEL, scrollSpeedIconFrame( conf.ScrollSpeed() ) ),
                    title( CELL_SCROLL_SPEED ), std::to_string( conf.ScrollSpeed() ) );

        const bool evil = conf.ExtGameEvilInterface();
        drawOption( cells[CELL_INTERFACE_TYPE], norvane::AGG::GetICN( ICN::SPANEL, evil ? 17 : 16 ), title( CELL_INTERFACE_TYPE ),
                    Translation::gettext( evil ? "Evil" : "Good" ) );

        const bool hidden = conf.ExtGameHideInterface();
        drawOption( cells[CELL_INTERFACE_VISIBILITY],
                    hidden ? norvane::AGG::GetICN( ICN::ESPANEL, 4 ) : norvane::AGG::GetICN( ICN::SPANEL, 16 ),
                    title( CELL_INTERFACE_VISIBILITY ), Translation::gettext( hidden ? "Hide" : "Show" ) );

        const bool autoResolve = conf.BattleAutoResolve();
        const bool autoSpellcast = conf.BattleAutoSpellcast();
        // The spell flag matters only while auto resolve is on; in manual mode neither the icon
        // nor the text looks at it.
        const norvane::Sprite & battleIcon =
            autoResolve ? norvane::AGG::GetICN( ICN::CSPANEL, autoSpellcast ? 7 : 6 ) : norvane::AGG::GetICN( ICN::SPANEL, 18 );
        const char * battleMode = autoResolve ? ( autoSpellcast ? "Auto Resolve" : "Auto, No Spells" ) : "Manual";
        drawOption( cells[CELL_BATTLES], battleIcon, title( CELL_BATTLES ), Translation::gettext( battleMode ) );
    }

    // A click steps a volume round from 10 to 0, the wheel moves it one step within 0..10. True when the cell handled
    // the event, also a wheel step the setting's range stopped.
    bool handleVolumeCell( LocalEvent & le, const norvane::Rect & cell, const int volume, void ( Settings::*setVolume )( int ) )
    {
        Settings & conf = Settings::Get();
        // The click wraps by itself: 3 becomes 4, and 10 becomes 11 % 11 = 0. The wheel values are
        // not limited here, so the setter can be handed 11 or -1 and has to keep the range.
        if ( le.MouseClickLeft( cell ) ) {
            ( conf.*setVolume )( ( volume + 1 ) % ( maximumVolume + 1 ) );
        }
        else if ( le.MouseWheelUp( cell ) ) {
            ( conf.*setVolume )( volume + 1 );
        }
        else if ( le.MouseWheelDn( cell ) ) {
            ( conf.*setVolume )( volume - 1 );
        }
        else {
            return false;
        }
        // The caller redraws and later saves on this result without comparing the old and new
        // values.
        return true;
    }

    // The same for a speed; `next` is the click's value.
    bool handleSpeedCell( LocalEvent & le, const norvane::Rect & cell, const int speed, const int next,
                          void ( Settings::*setSpeed )( int ) )
    {
        Settings & conf = Settings::Get();
        // The caller works out the click's value because the cells wrap differently: hero and
        // scroll speed return to 1, enemy speed to 0. As with the volumes, wheel steps rely on the
        // setter for their limits.
        if ( le.MouseClickLeft( cell ) ) {
            ( conf.*setSpeed )( next );
        }
        else if ( le.MouseWheelUp( cell ) ) {
            ( conf.*setSpeed )( speed + 1 );
        }
        else if ( le.MouseWheelDn( cell ) ) {
            ( conf.*setSpeed )( speed - 1 );
        }
        else {
            return false;
        }
        return true;
    }

    // The track that plays is started again, so that it comes in the new music type; with no track playing the
    // record is left as it was.
    void switchMusicType()
    {
        Settings & conf = Settings::Get();
        const int type = conf.MusicType();
        // The cycle is MIDI, expansion, external and back to MIDI; the expansion step is left out
        // when the settings report no support for it.
        if ( type == musicTypeMidi ) {
            conf.SetMusicType( conf.isBrannockSupported() ? musicTypeExpansionMidi : musicTypeExternal );
        }
        else if ( type == musicTypeExpansionMidi ) {
            conf.SetMusicType( musicTypeExternal );
        }
        else {
            conf.SetMusicType( musicTypeMidi );
        }

        // Must be read before the record is overwritten below, or the track to restart would be
        // lost. The new type is already stored by now, ahead of the restart.
        const int playing = Game::CurrentMusic();
        // The sound thread skips a track that is already current, so the record must not name it any more.
        Game::SetCurrentMusic( MUS::UNKNOWN );
        if ( playing != noMusic && playing != MUS::UNKNOWN ) {
            AGG::PlayMusic( playing, true, true );
        }
        else {
            // Nothing is restarted, so the record gets back its earlier value, be it "no music" or
            // "unknown".
            Game::SetCurrentMusic( playing );
        }
    }

    // The "auto resolve" mode comes with spells first; a second click takes the spells away, a third goes back to
    // manual battles.
    void switchBattleMode()
    {
        Settings & conf = Settings::Get();
        // The spell flag is set explicitly, since the previous round through the modes left it
        // off.
        if ( !conf.BattleAutoResolve() ) {
            conf.setBattleAutoResolve( true );
            conf.setBattleAutoSpellcast( true );
        }
        else if ( conf.BattleAutoSpellcast() ) {
            conf.setBattleAutoSpellcast( false );
        }
        else {
            // Reached only with the spell flag already off, so both flags are off in manual mode
            // after a full round.
            conf.setBattleAutoResolve( false );
        }
    }

    // Where the panel of the current interface type stands on the display, and its cells.
    struct PanelLayout
    {
        // Both sheets are fixed when the layout is made. A layout kept across a change of
        // interface type would go on drawing the old look, so each opening makes its own.
        int backgroundSheet;
        int buttonSheet;
        norvane::Point topLeft;
        std::vector<norvane::Rect> cells;
    };

    PanelLayout makePanelLayout()
    {
        const norvane::Display & display = norvane::Display::instance();
        const bool evil = Settings::Get().ExtGameEvilInterface();

        PanelLayout layout;
        layout.backgroundSheet = evil ? ICN::SPANBKGE : ICN::SPANBKG;
        layout.buttonSheet = evil ? ICN::SPANBTNE : ICN::SPANBTN;
        const norvane::Sprite & panel = norvane::AGG::GetICN( layout.backgroundSheet, 0 );
        // Centres the panel by its own size: a panel 288 wide on a display 640 wide would start at
        // x = 176.
        layout.topLeft = { ( display.width() - panel.width() ) / 2, ( display.height() - panel.height() ) / 2 };

        // All nine cells take the size of this one frame, whichever icon they show later; it sets
        // the clickable area and where the texts go.
        const norvane::Sprite & cellIcon = norvane::AGG::GetICN( ICN::SPANEL, 0 );
        // Rows are the outer loop, so a cell's index is 3 * row + column, which is the order of
        // the enumeration.
        for ( const int32_t row : cellRows ) {
            for ( const int32_t column : cellColumns ) {
                layout.cells.emplace_back( layout.topLeft.x + column, layout.topLeft.y + row, cellIcon.width(), cellIcon.height() );
            }
        }
        return layout;
    }

    // The panel without its shadow, the nine cells from the current settings and the button; nothing is presented.
    void redrawPanel( const PanelLayout & layout, norvane::Button & buttonOk )
    {
        norvane::Display & display = norvane::Display::instance();
        // The background goes first because it wipes the old icons and texts; without it a new
        // value would be drawn over the previous one. Callers have to render afterwards if the
        // result should be seen at once.
        norvane::Blit( norvane::AGG::GetICN( layout.backgroundSheet, 0 ), display, layout.topLeft.x, layout.topLeft.y );
        drawDialog( layout.cells );
        buttonOk.draw( display );
    }

    // One opening of the panel, from drawing it to the player's closing or switching. The objects
    // that hold the old cursor and screen content are local, so returning is what takes the panel
    // away; the caller may rebuild the screen only after that.
    PanelResult openSystemOptionsDialog()
    {
        const CursorRestorer cursorRestorer( true, Cursor::POINTER );
        norvane::Display & display = norvane::Display::instance();
        Settings & conf = Settings::Get();
        LocalEvent & le = LocalEvent::Get();

        const PanelLayout layout = makePanelLayout();
        const std::vector<norvane::Rect> & cells = layout.cells;
        const norvane::Point & topLeft = layout.topLeft;
        const norvane::Sprite & panel = norvane::AGG::GetICN( layout.backgroundSheet, 0 );
        const norvane::Sprite & shadow = norvane::AGG::GetICN( layout.backgroundSheet, 1 );

        // Has to be made before the first drawing, while the display still holds what the panel
        // will cover. The area reaches 16 pixels further left and down than the panel, because
        // that is where the shadow falls.
        const norvane::ImageRestorer restorer( display, topLeft.x - shadowSize, topLeft.y, panel.width() + shadowSize,
                                               panel.height() + shadowSize );
        norvane::Fill( display, topLeft.x, topLeft.y, panel.width(), panel.height(), 0 );
        norvane::Blit( shadow, display, topLeft.x - shadowSize, topLeft.y + shadowSize );

        norvane::Button buttonOk( topLeft.x + okButtonOffset.x, topLeft.y + okButtonOffset.y, layout.buttonSheet, 0, 1 );
        redrawPanel( layout, buttonOk );
        display.render();

        // Gathers changes over all passes of this opening. A return for an interface switch drops
        // it, which loses nothing, since the caller then saves in any case.
        bool changed = false;

        while ( le.HandleEvents( true, false ) ) {
            le.MousePressLeft( buttonOk.area() ) ? buttonOk.drawOnPress( display ) : buttonOk.drawOnRelease( display );

            // Both hotkeys and the button do the same. There is no way to cancel: changes have
            // already taken effect, and closing does not undo them.
            if ( le.MouseClickLeft( buttonOk.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
                 Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
                break;
            }

            bool handled = false;
            // Asked again on each pass. While it is false the two volume cells ignore clicks and
            // wheel, because the check stands before the handler.
            const bool audio = Audio::isValid();

            if ( audio && handleVolumeCell( le, cells[CELL_MUSIC_VOLUME], conf.MusicVolume(), &Settings::SetMusicVolume ) ) {
                // Reads the volume again after the setter, so a limited wheel step is used as
                // stored. Multiplying before dividing matters in integers: 3 / 10 alone would be 0
                // and silence the music.
                Music::Volume( Mixer::MaxVolume() * conf.MusicVolume() / maximumVolume );
                handled = true;
            }
            if ( audio && handleVolumeCell( le, cells[CELL_SOUND_VOLUME], conf.SoundVolume(), &Settings::SetSoundVolume ) ) {
                Game::EnvironmentSoundMixer();
                handled = true;
            }

            // This cell, like the interface and battle cells, reacts to clicks only and has no
            // wheel step.
            if ( le.MouseClickLeft( cells[CELL_MUSIC_TYPE] ) ) {
                switchMusicType();
                handled = true;
            }

            // Shared by the hero and enemy cells, so the game speed is updated once, after the new
            // values are stored.
            bool speedChanged = false;
            const int heroSpeed = conf.HeroesMoveSpeed();
            // A click leads from 4 to 5 and from 10 to 10 % 10 + 1 = 1, so clicking does not bring
            // the hero speed to 0.
            if ( handleSpeedCell( le, cells[CELL_HERO_SPEED], heroSpeed, heroSpeed % maximumSpeed + 1, &Settings::SetHeroesMoveSpeed ) ) {
                speedChanged = true;
            }
            const int aiSpeed = conf.AIMoveSpeed();
            // Here 0 belongs to the cycle: 10 leads to 11 % 11 = 0, which hides enemy moves, and
            // the next click gives 1.
            if ( handleSpeedCell( le, cells[CELL_AI_SPEED], aiSpeed, ( aiSpeed + 1 ) % ( maximumSpeed + 1 ), &Settings::SetAIMoveSpeed ) ) {
                speedChanged = true;
            }
            if ( speedChanged ) {
                Game::UpdateGameSpeed();
                handled = true;
            }

            const int scrollSpeed = conf.ScrollSpeed();
            // Clicks run through 1, 2, 3 and 4, then back to 1.
            if ( handleSpeedCell( le, cells[CELL_SCROLL_SPEED], scrollSpeed, scrollSpeed % maximumScrollSpeed + 1,
                                  &Settings::SetScrollSpeed ) ) {
                handled = true;
            }

            // The adventure screen has to be rebuilt for these two, which the panel cannot do while it covers it.
            if ( le.MouseClickLeft( cells[CELL_INTERFACE_TYPE] ) ) {
                return PanelResult::SwitchInterfaceType;
            }
            if ( le.MouseClickLeft( cells[CELL_INTERFACE_VISIBILITY] ) ) {
                return PanelResult::SwitchInterfaceVisibility;
            }

            if ( le.MouseClickLeft( cells[CELL_BATTLES] ) ) {
                switchBattleMode();
                handled = true;
            }

            // Only the first target under the held button speaks.
            for ( size_t target = 0; target <= CELL_COUNT; ++target ) {
                // The index just past the cells stands for the OK button, matching the extra last
                // entry of the help table.
                const norvane::Rect & area = target < CELL_COUNT ? cells[target] : buttonOk.area();
                if ( le.MousePressRight( area ) ) {
                    Dialog::Message( Translation::gettext( helpTexts[target].header ), Translation::gettext( helpTexts[target].body ),
                                     LegacyFont::NORMAL, Dialog::BUTTONS_NONE );
                    break;
                }
            }

            // One redraw serves whatever was handled in this pass. It comes after all setters so
            // that the panel shows their final values.
            if ( handled ) {
                redrawPanel( layout, buttonOk );
                display.render();
                changed = true;
            }
        }

        return changed ? PanelResult::ClosedAfterChange : PanelResult::ClosedUnchanged;
    }

    // The new layout keeps the same map pixel under the middle of the map view.
    void switchInterfaceVisibility()
    {
        Settings & conf = Settings::Get();
        Interface::Basic & basic = Interface::Basic::Get();
        Interface::GameArea & gameArea = basic.getGameArea();

        const bool hide = !conf.ExtGameHideInterface();
        // The centre and the old view rectangle are copied before the reset, because the rebuilt
        // layout changes the view and the old numbers are needed for the shift below.
        const norvane::Point centre = gameArea.getCurrentCenterInPixels();
        const norvane::Rect before = gameArea.GetROI();

        basic.SetHideInterface( hide );
        basic.Reset();

        const norvane::Rect & after = gameArea.GetROI();
        // Moves the centre by as much as the middle of the view moved on the display, so the
        // terrain stays in place on the screen. If the view's middle goes from x = 240 to 320, a
        // centre of 1000 becomes 1080, and map pixel 1000 is still shown at 240.
        gameArea.SetCenterInPixels( { centre.x + ( after.x + after.width / 2 ) - ( before.x + before.width / 2 ),
                                      centre.y + ( after.y + after.height / 2 ) - ( before.y + before.height / 2 ) } );
        basic.Redraw( Interface::REDRAW_RADAR );
        basic.Redraw( Interface::REDRAW_ALL );
    }

    void switchInterfaceType()
    {
        Settings & conf = Settings::Get();
        Interface::Basic & basic = Interface::Basic::Get();
        Interface::GameArea & gameArea = basic.getGameArea();

        // The new type is stored before the reset, so that the rebuild already finds it in the
        // settings.
        conf.SetEvilInterface( !conf.ExtGameEvilInterface() );
        const norvane::Point centre = gameArea.getCurrentCenterInPixels();
        basic.Reset();
        // The centre read before the reset is put back unchanged; unlike the visibility switch, no
        // shift is worked out here.
        gameArea.SetCenterInPixels( centre );
        basic.Redraw( Interface::REDRAW_ALL );
    }
} // namespace

// Draws the panel for the current settings without opening it: no shadow, no events, nothing kept
// for restoring and nothing rendered. It computes the same places as an open panel as long as the
// interface type and display size are the same, so it can repaint that panel in position.
void Dialog::RedrawSystemOptions()
{
    const PanelLayout layout = makePanelLayout();
    norvane::Button buttonOk( layout.topLeft.x + okButtonOffset.x, layout.topLeft.y + okButtonOffset.y, layout.buttonSheet, 0, 1 );
    redrawPanel( layout, buttonOk );
}

int Dialog::Windows::SystemOptions()
{
    // A rebuilt screen counts as a change even when the last panel closes untouched.
    bool saveNeeded = false;

    // Each turn is one opening of the panel. Only the closed results leave the loop, and both
    // return 0, so the return value tells the caller nothing about changes.
    while ( true ) {
        switch ( openSystemOptionsDialog() ) {
            case PanelResult::SwitchInterfaceType:
                switchInterfaceType();
                // Also covers changes made earlier in the same opening: after a new hero speed
                // followed by this switch, closing the next panel untouched still writes both.
                saveNeeded = true;
                break;
            case PanelResult::SwitchInterfaceVisibility:
                switchInterfaceVisibility();
                saveNeeded = true;
                break;
            case PanelResult::ClosedAfterChange:
                // A failed write has logged its error line; the options stay changed for this run.
                Settings::Get().Save( "norvane.cfg" );
                return 0;
            case PanelResult::ClosedUnchanged:
                if ( saveNeeded ) {
                    Settings::Get().Save( "norvane.cfg" );
                }
                return 0;
        }
    }
}
