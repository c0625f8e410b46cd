/*
 * Shows the scenario window over the display: facts of the map and the running game, the players,
 * the victory and loss conditions and the score. Positions are offsets from the window's top-left
 * corner, added to an origin worked out once. The window is drawn whole, then an event loop waits
 * for OK or a closing key, with a second button that opens the experimental settings on top. The
 * covered pixels come back when the inner function returns, and the outer one presents them
 * afterwards.
 */
#include "dialog_game_info.h"

#include <algorithm>

#include "agg_image.h"
#include "cursor.h"
#include "dialog_ext_settings.h"
#include "difficulty.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_over.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "maps.h"
#include "players.h"
#include "players_info.h"
#include "screen.h"
#include "settings.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"

namespace {
    // The program's game-options button: the OK button's face with the configuration label.
    constexpr int infoGameOptionsButtonSheet = 879;
    constexpr norvane::Point gameInfoButtonShadow{ -4, 6 };

    // The description's room between the map's facts and the opponents.
    constexpr int32_t infoDescriptionX = 52;
    // Together with the height of 45 this ends at 152, exactly where the Opponents caption begins,
    // so a taller box would run into it.
    constexpr int32_t infoDescriptionY = 107;
    constexpr int32_t infoDescriptionWidth = 350;
    constexpr int32_t infoDescriptionHeight = 45;

    const norvane::FontType infoSmallWhite{ norvane::FontSize::SMALL, norvane::FontColor::WHITE };
    const norvane::FontType infoNormalWhite{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };
    const norvane::FontType infoSmallYellow{ norvane::FontSize::SMALL, norvane::FontColor::YELLOW };

    // Takes window offsets, not display positions; the text wraps at `width` and each line is
    // centred within it.
    void drawInfoText( const std::string & text, const norvane::FontType font, const norvane::Point & origin, const int32_t x,
                       const int32_t y, const int32_t width, norvane::Image & output )
    {
        norvane::Text( text, font ).draw( origin.x + x, origin.y + y, width, output );
    }

    // A caption whose last line ends at `bottom`, however many lines it needs.
    void drawInfoBottomAligned( const std::string & text, const norvane::Point & origin, const int32_t x, const int32_t bottom,
                                const int32_t width, norvane::Image & output )
    {
        // The height is measured at the same width as the drawing, so the wrapping agrees. If rows
        // were 11 pixels high, a bottom of 78 would start one line at 67 and two lines at 56.
        const norvane::Text caption( text, infoSmallWhite );
        caption.draw( origin.x + x, origin.y + bottom - caption.height( width ), width, output );
    }

    // Only paints, so the window's background must already be on the output.
    void drawGameInfoWindow( const norvane::Point & origin, norvane::Image & output )
    {
        const Settings & conf = Settings::Get();
        drawInfoText( conf.MapsName(), infoNormalWhite, origin, 52, 32, 350, output );

        drawInfoText( Translation::gettext( "Map\nDifficulty" ), infoSmallWhite, origin, 50, 56, 80, output );
        drawInfoText( Translation::gettext( "Game\nDifficulty" ), infoSmallWhite, origin, 140, 56, 80, output );
        drawInfoBottomAligned( Translation::gettext( "Rating" ), origin, 230, 78, 80, output );
        drawInfoBottomAligned( Translation::gettext( "Map Size" ), origin, 322, 78, 80, output );

        // The values share the x offsets and the width of 80 with the captions above; moving a
        // column means changing both rows.
        drawInfoText( Difficulty::String( conf.MapsDifficulty() ), infoSmallWhite, origin, 50, 84, 80, output );
        drawInfoText( Difficulty::String( Game::getDifficulty() ), infoSmallWhite, origin, 140, 84, 80, output );
        drawInfoText( std::to_string( static_cast<unsigned>( Game::GetRating() ) ) + " %", infoSmallWhite, origin, 230, 84, 80, output );
        drawInfoText( Maps::SizeString( conf.MapsSize().width ), infoSmallWhite, origin, 322, 84, 80, output );

        Dialog::drawWholeLines( conf.MapsDescription(), origin.x + infoDescriptionX, origin.y + infoDescriptionY, infoDescriptionWidth,
                                infoDescriptionHeight, output );

        drawInfoText( Translation::gettext( "Opponents" ), infoSmallWhite, origin, 52, 152, 350, output );
        drawInfoText( Translation::gettext( "Class" ), infoSmallWhite, origin, 52, 227, 350, output );

        drawInfoText( Translation::gettext( "Victory\nConditions" ), infoSmallWhite, origin, 40, 347, 80, output );
        // Starts at 130 and is 272 wide, ending at 402, the same right edge as the map name and
        // the description (52 + 350).
        drawInfoText( GameOver::GetActualDescription( static_cast<uint32_t>( conf.ConditionWins() ) ), infoSmallWhite, origin, 130, 350,
                      272, output );
        drawInfoText( Translation::gettext( "Loss\nConditions" ), infoSmallWhite, origin, 40, 392, 80, output );
        drawInfoText( GameOver::GetActualDescription( static_cast<uint32_t>( conf.ConditionLoss() ) ), infoSmallWhite, origin, 130, 398,
                      272, output );

        // Built before drawing because its width decides where it starts: a text 60 pixels wide
        // begins at 325 and ends at 385.
        const norvane::Text score( Translation::gettext( "Score: " ) + std::to_string( static_cast<unsigned>( Game::GetGameOverScores() ) ),
                                   infoSmallYellow );
        // Drawn as one line from its left edge: centred in a box it would not end at 385 unless exactly as wide.
        score.draw( origin.x + 385 - score.width(), origin.y + 436, output );
    }

    void infoRunGameInfo()
    {
        norvane::Display & display = norvane::Display::instance();
        const norvane::Sprite & background = norvane::AGG::GetICN( ICN::SCENIBKG, 0 );
        // Both corrections are halved, so the window sits 8 pixels left of the centre and 2 pixels
        // below it.
        const norvane::Point origin{ ( display.width() - background.width() - 16 ) / 2,
                                     ( display.height() - background.height() + 4 ) / 2 };
        // Saves the screen before the background covers it and holds it until this function
        // returns, which is when the pixels go back.
        const norvane::ImageRestorer restorer( display, origin.x, origin.y, background.width(), background.height() );
        norvane::Blit( background, display, origin.x, origin.y );

        drawGameInfoWindow( origin, display );

        Interface::PlayersInfo players( true, true, false );
        // The two points are the opponents' row and the class row, each 13 pixels below its
        // caption (152 to 165, 227 to 240).
        players.UpdateInfo( Settings::Get().GetPlayers(), { origin.x + 40, origin.y + 165 }, { origin.x + 40, origin.y + 240 } );
        players.RedrawInfo( true );

        norvane::Button buttonOk( origin.x + 178, origin.y + 426, ICN::REQUESTS, 1, 2 );
        // Is handed the display to work with, so it has to be made after the background has been
        // drawn there.
        norvane::ButtonSprite buttonOptions =
            norvane::makeButtonWithShadow( origin.x + 50, origin.y + 426, norvane::AGG::GetICN( infoGameOptionsButtonSheet, 0 ),
                                           norvane::AGG::GetICN( infoGameOptionsButtonSheet, 1 ), display, gameInfoButtonShadow );
        buttonOk.draw( display );
        buttonOptions.draw( display );
        // The first presentation, made once everything is in place, so the window appears
        // complete.
        display.render();

        LocalEvent & le = LocalEvent::Get();
        while ( le.HandleEvents( true, false ) ) {
            le.MousePressLeft( buttonOk.area() ) ? buttonOk.drawOnPress( display ) : buttonOk.drawOnRelease( display );
            le.MousePressLeft( buttonOptions.area() ) ? buttonOptions.drawOnPress( display ) : buttonOptions.drawOnRelease( display );

            if ( le.MouseClickLeft( buttonOk.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
                 Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
                break;
            }
            if ( le.MouseClickLeft( buttonOptions.area() ) ) {
                // The options window puts back what it covered; the facts shown here do not depend on it.
                Dialog::ExtSettings( true );
                // ExtSettings restores the display without presenting it; without this call its
                // window would stay visible.
                display.render();
            }
        }
    }
} // namespace

// Draws as many whole rows as fit into `height` and returns their number, 0 when nothing is drawn.
// If rows were 11 pixels high, a height of 45 would give 45 / 11 = 4, so a text of six rows would
// show its first four on a canvas 44 pixels high.
int32_t Dialog::drawWholeLines( const std::string & text, const int32_t x, const int32_t y, const int32_t width, const int32_t height,
                                norvane::Image & output )
{
    const norvane::Text description( text, infoSmallWhite );
    const int32_t rowHeight = norvane::getFontHeight( infoSmallWhite.size );
    // The row height is a divisor below, so zero has to be turned away here.
    if ( text.empty() || width <= 0 || rowHeight <= 0 ) {
        return 0;
    }
    const int32_t rows = description.height( width ) / rowHeight;
    const int32_t shown = std::min( rows, height / rowHeight );
    // Reached when the box is lower than one row; a canvas without rows is never created.
    if ( shown <= 0 ) {
        return 0;
    }
    // Drawn on a transparent canvas of the rows that fit, so that the rows below it are cut off whole.
    norvane::Image canvas( width, shown * rowHeight );
    // Clears the canvas to transparent, so the blit copies just the letters and the window's
    // background shows between them.
    canvas.reset();
    description.draw( 0, 0, width, canvas );
    norvane::Blit( canvas, output, x, y );
    return shown;
}

void Dialog::Windows::GameInfo()
{
    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    infoRunGameInfo();
    // Has to follow the call above, whose restorer puts the covered pixels back only as it
    // returns; presenting inside it would still show the window.
    norvane::Display::instance().render();
}
