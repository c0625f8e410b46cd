/*
 * Builds the settings window afresh for every pass of a loop and turns the click that ends it into
 * a SettingsChoice. openGameSettings hands that value to the matching change function, after the
 * window object is already gone, so the dialogs never run on top of it. Nothing is carried between
 * passes: language and resolution are read again from Settings and the Display, which is how a
 * change shows up in the next window. The positions of the icons and of OK are kept relative to
 * the window's inner corner and turned into screen coordinates for both drawing and mouse tests.
 */
#include "dialog_game_settings.h"

#include <cstdint>
#include <string>
#include <vector>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_ext_settings.h"
#include "dialog_language_selection.h"
#include "dialog_resolution.h"
#include "game_hotkeys.h"
#include "game_mainmenu_ui.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "localevent.h"
#include "math_base.h"
#include "screen.h"
#include "settings.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_dialog.h"
#include "ui_language.h"
#include "ui_text.h"
#include "ui_window.h"

namespace {
    constexpr int32_t settingsWindowWidth = 289;
    // Taller than the 120 rows copied from the panel picture; the 43 rows left at the bottom are
    // the room for the OK button.
    constexpr int32_t settingsWindowHeight = 163;
    // The part of the panel picture the window shows.
    const norvane::Rect settingsPanelPiece{ 16, 16, 289, 120 };
    constexpr int32_t settingsIconSide = 65;
    constexpr int32_t settingsTitleAbove = 20;
    // With the icons at y 31 and 65 high, the value text starts at 31 + 65 + 10 = 106, still on
    // the panel piece, which ends at 120.
    constexpr int32_t settingsValueBelow = 10;
    constexpr int32_t settingsOkBottomGap = 6;
    const norvane::Point settingsOkShadowOffset{ -4, 6 };

    // The generated OK buttons of the two interfaces, released at 0 and pressed at 1.
    constexpr int settingsOkSheetGood = 891;
    constexpr int settingsOkSheetEvil = 894;

    constexpr norvane::FontType settingsFontSmallWhite( norvane::FontSize::SMALL, norvane::FontColor::WHITE );
    constexpr norvane::FontType settingsFontWhite( norvane::FontSize::NORMAL, norvane::FontColor::WHITE );
    constexpr norvane::FontType settingsFontYellow( norvane::FontSize::NORMAL, norvane::FontColor::YELLOW );

    // What ends one pass of the window. Leave also stands for the end of input, so the caller
    // needs no separate case for it.
    enum class SettingsChoice
    {
        Resolution = 1,
        Language = 2,
        Experimental = 3,
        Leave = 4
    };

    // One icon of the window, relative to the window's inner corner.
    struct SettingsIcon
    {
        norvane::Rect area;
        uint32_t frame;
        // The three texts are kept untranslated and go through gettext when they are shown, so
        // they follow a language change made while the program runs.
        const char * title;
        const char * helpHeader;
        const char * helpBody;
    };

    // The three icons are spread evenly over the 289 pixels: they cover 20 to 85, 112 to 177 and
    // 204 to 269, with gaps of 27 between them and margins of 20 at both sides.
    const SettingsIcon settingsLanguageIcon{
        { 20, 31, settingsIconSide, settingsIconSide }, 18, "Language", "Select Game Language", "Change language of the game."
    };
    const SettingsIcon settingsResolutionIcon{
        { 112, 31, settingsIconSide, settingsIconSide }, 16, "Resolution", "Select Game Resolution", "Change resolution of the game."
    };
    const SettingsIcon settingsExperimentalIcon{
        { 204, 31, settingsIconSide, settingsIconSide }, 14, "Experimental", "Settings", "Experimental game settings."
    };

    // Moves an area from window to screen coordinates and keeps its size: with the inner corner at
    // (100, 50), the language icon at (20, 31) lands at (120, 81).
    norvane::Rect settingsOnScreen( const norvane::Rect & area, const norvane::Rect & inner )
    {
        return { inner.x + area.x, inner.y + area.y, area.width, area.height };
    }

    // The value comes as a finished Text, so the caller decides on its language and font, while
    // the title is translated here.
    void drawSettingsIcon( const SettingsIcon & icon, const norvane::Text & value, const norvane::Rect & inner )
    {
        norvane::Display & display = norvane::Display::instance();
        const norvane::Rect area = settingsOnScreen( icon.area, inner );

        const norvane::Text title( Translation::gettext( icon.title ), settingsFontSmallWhite );
        // A text wider than the icon stays centred because the offset turns negative: 81 pixels
        // give (65 - 81) / 2 = -8, so it sticks out by 8 on each side.
        title.draw( area.x + ( settingsIconSide - title.width() ) / 2, area.y - settingsTitleAbove, display );
        value.draw( area.x + ( settingsIconSide - value.width() ) / 2, area.y + settingsIconSide + settingsValueBelow, display );

        norvane::Blit( norvane::AGG::GetICN( ICN::SPANEL, icon.frame ), display, area.x, area.y );
    }

    // Expects untranslated strings and translates them itself; callers must not pass text that has
    // already been through gettext.
    void showSettingsHelp( const char * header, const char * body )
    {
        norvane::showMessage( norvane::Text( Translation::gettext( header ), settingsFontYellow ),
                              norvane::Text( Translation::gettext( body ), settingsFontWhite ), Dialog::ZERO );
    }

    // Shows the window once and returns what the player chose in it; the screen under it is back afterwards.
    SettingsChoice runSettingsWindow()
    {
        norvane::Display & display = norvane::Display::instance();
        const bool isEvil = Settings::Get().ExtGameEvilInterface();

        // A local object, so every return below ends the window before the caller opens the next
        // dialog.
        norvane::StandardWindow window( settingsWindowWidth, settingsWindowHeight, display );
        const norvane::Rect & inner = window.activeArea();
        window.render();

        const norvane::Sprite & panel = norvane::AGG::GetICN( isEvil ? ICN::SPANBKGE : ICN::SPANBKG, 0 );
        // Copied after window.render(), since the panel has to cover the window's own interior.
        norvane::Copy( panel, settingsPanelPiece.x, settingsPanelPiece.y, display, inner.x, inner.y, settingsPanelPiece.width,
                       settingsPanelPiece.height );

        {
            // The name is written in its own alphabet.
            const norvane::SupportedLanguage language = norvane::getLanguageFromAbbreviation( Settings::Get().getGameLanguage() );
            // Lives only to the end of this block, so the other two icons are drawn after the
            // switch has ended.
            const norvane::LanguageSwitcher switcher( language );
            drawSettingsIcon( settingsLanguageIcon, norvane::Text( norvane::getLanguageName( language ), settingsFontWhite ), inner );
        }
        // Taken from the display and not from the settings, so it shows the size in use, such as
        // "1280x720".
        const std::string resolution = std::to_string( display.width() ) + "x" + std::to_string( display.height() );
        drawSettingsIcon( settingsResolutionIcon, norvane::Text( resolution, settingsFontWhite ), inner );
        // This icon has no single value to show, so a fixed word stands in its place.
        drawSettingsIcon( settingsExperimentalIcon, norvane::Text( Translation::gettext( "Settings" ), settingsFontWhite ), inner );

        const int okSheet = isEvil ? settingsOkSheetEvil : settingsOkSheetGood;
        const norvane::Sprite & okReleased = norvane::AGG::GetICN( okSheet, 0 );
        // The released sprite's size places the button: one 25 pixels high would start at 163 - 25
        // - 6 = 132, below the panel piece.
        norvane::ButtonSprite okButton =
            norvane::makeButtonWithShadow( inner.x + ( settingsWindowWidth - okReleased.width() ) / 2,
                                           inner.y + settingsWindowHeight - okReleased.height() - settingsOkBottomGap, okReleased,
                                           norvane::AGG::GetICN( okSheet, 1 ), display, settingsOkShadowOffset );
        okButton.draw( display );
        display.render();

        // Worked out once, as the window keeps its place for the whole loop.
        const norvane::Rect languageArea = settingsOnScreen( settingsLanguageIcon.area, inner );
        const norvane::Rect resolutionArea = settingsOnScreen( settingsResolutionIcon.area, inner );
        const norvane::Rect experimentalArea = settingsOnScreen( settingsExperimentalIcon.area, inner );

        LocalEvent & le = LocalEvent::Get();
        while ( le.HandleEvents( true, false ) ) {
            le.MousePressLeft( okButton.area() ) ? okButton.drawOnPress( display ) : okButton.drawOnRelease( display );

            // Both hotkeys simply leave: there is nothing to confirm or cancel here, because each
            // dialog's result has been applied by the time the window is open again.
            if ( le.MouseClickLeft( okButton.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
                 Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
                return SettingsChoice::Leave;
            }
            if ( le.MouseClickLeft( languageArea ) ) {
                return SettingsChoice::Language;
            }
            if ( le.MouseClickLeft( resolutionArea ) ) {
                return SettingsChoice::Resolution;
            }
            if ( le.MouseClickLeft( experimentalArea ) ) {
                return SettingsChoice::Experimental;
            }

            // Help does not end the pass: the loop goes on with the same window after the message.
            if ( le.MousePressRight( languageArea ) ) {
                showSettingsHelp( settingsLanguageIcon.helpHeader, settingsLanguageIcon.helpBody );
            }
            else if ( le.MousePressRight( resolutionArea ) ) {
                showSettingsHelp( settingsResolutionIcon.helpHeader, settingsResolutionIcon.helpBody );
            }
            else if ( le.MousePressRight( experimentalArea ) ) {
                showSettingsHelp( settingsExperimentalIcon.helpHeader, settingsExperimentalIcon.helpBody );
            }
            else if ( le.MousePressRight( okButton.area() ) ) {
                showSettingsHelp( "OK", "Exit this menu." );
            }
        }
        // Reached when HandleEvents returns false. Any other value would make openGameSettings
        // open the window again although the input has ended.
        return SettingsChoice::Leave;
    }

    void changeGameLanguage()
    {
        Settings & conf = Settings::Get();
        const norvane::SupportedLanguage current = norvane::getLanguageFromAbbreviation( conf.getGameLanguage() );
        const std::vector<norvane::SupportedLanguage> languages = norvane::getSupportedLanguages();

        // Holds when there is nothing to choose from: with fewer than two languages, English is
        // set and saved whatever the setting was before.
        norvane::SupportedLanguage chosen = norvane::SupportedLanguage::English;
        if ( languages.size() < 2 ) {
            norvane::showMessage(
                norvane::Text( Translation::gettext( "Attention" ), settingsFontYellow ),
                norvane::Text( Translation::gettext( "Your version of Valdrath II does not support any languages except English." ),
                               settingsFontWhite ),
                Dialog::OK );
        }
        else {
            chosen = norvane::selectLanguage( languages, current );
        }

        // A language without a catalogue still becomes the setting: the switch reports the missing file itself.
        conf.setGameLanguage( norvane::getLanguageAbbreviation( chosen ) );
        // The writer reports a failure itself; the window goes on either way.
        conf.Save( "norvane.cfg" );
    }

    // Only an accepted change touches the settings and the game interface; the size is stored
    // before Save so that the file receives it.
    void changeResolution()
    {
        if ( Dialog::SelectResolution() ) {
            Settings & conf = Settings::Get();
            const norvane::Display & display = norvane::Display::instance();
            // The file tells the size the game really runs at.
            conf.SetVideoMode( { display.width(), display.height() } );
            conf.Save( "norvane.cfg" );
            Interface::Basic::Get().Reset();
        }
        // Runs after a refused change too, so the next window always opens over a freshly drawn
        // menu.
        norvane::drawMainMenuScreen();
    }
} // namespace

void norvane::openGameSettings()
{
    // Held until the function returns, so it spans all passes of the window and the dialogs opened
    // between them.
    const CursorRestorer cursorRestorer( true, 0x1000 );

    // Must come before the first window, which puts back whatever was on the screen when it
    // opened.
    drawMainMenuScreen();

    // Leave is the only way out; the other choices break from the switch and open the window
    // again.
    while ( true ) {
        switch ( runSettingsWindow() ) {
            case SettingsChoice::Leave:
                return;
            case SettingsChoice::Language:
                changeGameLanguage();
                break;
            case SettingsChoice::Resolution:
                changeResolution();
                break;
            case SettingsChoice::Experimental:
                // The dialog saves its own file.
                Dialog::ExtSettings( false );
                break;
        }
    }
}
