/*
 * Asks for one language out of a list and returns the one marked when the window closes. Lists of
 * none or one are answered before anything is drawn. Otherwise the current language is turned into
 * an index, the buttons and names are laid out one row per language, and the event loop moves that
 * index as rows are pressed. The button group, the click areas and the list share the same
 * indices, so they must be filled in the same order.
 */
#include "dialog_language_selection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "agg_image.h"
#include "cursor.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "math_base.h"
#include "screen.h"
#include "settings.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_button_group.h"
#include "ui_text.h"
#include "ui_window.h"

namespace {
    constexpr int32_t languageWindowWidth = 220;
    constexpr int32_t languageRowHeight = 25;
    // Room for the title above the rows and the OK button below them: four languages make a window
    // 4 * 25 + 90 = 190 high.
    constexpr int32_t languageWindowExtraHeight = 90;
    constexpr int32_t languageTitleTop = 10;
    constexpr int32_t languageFirstButtonTop = 40;
    constexpr int32_t languageFirstNameTop = 42;
    constexpr int32_t languageButtonLeft = 10;
    constexpr int32_t languageNameGap = 25;
    constexpr int32_t languageOkBottomGap = 10;
    // A click on the name beside a radio button chooses it too.
    constexpr int32_t languageClickWidening = 215;
    const norvane::Point languageOkShadowOffset{ -4, 6 };

    constexpr norvane::FontType languageFontYellow( norvane::FontSize::NORMAL, norvane::FontColor::YELLOW );
    constexpr norvane::FontType languageFontWhite( norvane::FontSize::NORMAL, norvane::FontColor::WHITE );

    // The generated OK buttons of the two interfaces, released at 0 and pressed at 1.
    constexpr int languageOkSheetGood = 891;
    constexpr int languageOkSheetEvil = 894;

    // Asked once per window, so both states of the OK button come from the same sheet.
    int languageOkSheet()
    {
        return Settings::Get().ExtGameEvilInterface() ? languageOkSheetEvil : languageOkSheetGood;
    }
} // namespace

norvane::SupportedLanguage norvane::selectLanguage( const std::vector<SupportedLanguage> & languages, const SupportedLanguage current )
{
    if ( languages.empty() ) {
        return SupportedLanguage::English;
    }
    if ( languages.size() == 1 ) {
        return languages.front();
    }

    const auto found = std::find( languages.begin(), languages.end(), current );
    // A current language missing from the list falls back to index 0, which exists because shorter
    // lists have already returned.
    size_t selected = found == languages.end() ? 0 : static_cast<size_t>( found - languages.begin() );

    const CursorRestorer cursorRestorer( true, 0x1000 );

    Display & display = Display::instance();
    const int32_t count = static_cast<int32_t>( languages.size() );
    StandardWindow window( languageWindowWidth, languageRowHeight * count + languageWindowExtraHeight, display );
    const Rect & area = window.activeArea();

    const int okSheet = languageOkSheet();
    const Sprite & okReleased = AGG::GetICN( okSheet, 0 );
    ButtonSprite okButton = makeButtonWithShadow( area.x + ( area.width - okReleased.width() ) / 2,
                                                  area.y + area.height - okReleased.height() - languageOkBottomGap, okReleased,
                                                  AGG::GetICN( okSheet, 1 ), display, languageOkShadowOffset );

    const Sprite & radioReleased = AGG::GetICN( ICN::CELLWIN, 4 );
    const Sprite & radioMark = AGG::GetICN( ICN::CELLWIN, 5 );
    // The pressed look is the released button with the mark laid on at the mark's own offset. It
    // is built on a copy, so the released sprite stays unmarked.
    Sprite radioPressed( radioReleased );
    Blit( radioMark, radioPressed, radioMark.x(), radioMark.y() );

    ButtonGroup radios;
    OptionButtonGroup options;
    for ( int32_t i = 0; i < count; ++i ) {
        radios.createButton( area.x + languageButtonLeft + radioReleased.width() / 2,
                             area.y + languageFirstButtonTop + languageRowHeight * i, radioReleased, radioPressed, i );
    }
    // A second loop, so that the addresses are taken only when the group is complete and no later
    // createButton() can disturb them.
    for ( int32_t i = 0; i < count; ++i ) {
        options.addButton( &radios.button( static_cast<size_t>( i ) ) );
    }

    window.render();
    okButton.draw( display );
    // The button is pressed before the group is drawn, so the first picture already shows the
    // preselected row.
    radios.button( selected ).press();
    options.draw( display );

    const Text title( Translation::gettext( "Choose game language:" ), languageFontYellow );
    title.draw( area.x + ( area.width - title.width() ) / 2, area.y + languageTitleTop, display );

    for ( int32_t i = 0; i < count; ++i ) {
        // The switcher lasts for one pass of the loop. The name has to be built, measured and
        // drawn while it lives, and the title above was drawn before any switch.
        const LanguageSwitcher switcher( languages[static_cast<size_t>( i )] );
        const Text name( getLanguageName( languages[static_cast<size_t>( i )] ), languageFontWhite );
        name.draw( area.x + radioPressed.width() + languageNameGap,
                   area.y + languageFirstNameTop + languageRowHeight * i + ( radioPressed.height() - name.height() ) / 2, display );
    }
    display.render();

    std::vector<Rect> clickAreas;
    for ( int32_t i = 0; i < count; ++i ) {
        // This is a copy of the button's area; widening it leaves the button itself as it was.
        Rect clickArea = radios.button( static_cast<size_t>( i ) ).area();
        clickArea.width += languageClickWidening;
        clickAreas.push_back( clickArea );
    }

    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents( true, false ) ) {
        le.MousePressLeft( okButton.area() ) ? okButton.drawOnPress( display ) : okButton.drawOnRelease( display );

        // The exit key closes the window just as OK does and keeps the marked row.
        if ( le.MouseClickLeft( okButton.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
             Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            break;
        }

        for ( size_t i = 0; i < clickAreas.size(); ++i ) {
            // A row reacts as soon as the mouse goes down, without waiting for the release. The
            // first row that matches ends the search.
            if ( le.MousePressLeft( clickAreas[i] ) ) {
                radios.button( i ).press();
                options.draw( display );
                display.render();
                selected = i;
                break;
            }
        }
    }

    // The group lives shorter than the buttons but is told nothing more.
    options.unsubscribeAll();
    // The index is in range: it began as a found position or 0, and later values come from the
    // click areas, one per language.
    return languages[selected];
}
