/*
 * Runs three windows that take over input during a battle: the battle settings, the hero options
 * and the surrender offer. Each computes its place from the display and sprite sizes, draws itself
 * on the display and then loops on the shared LocalEvent state until the player chooses, leaves or
 * the events end. The settings window writes straight into Settings and saves once after its loop.
 * The other two return the player's choice and leave casting, retreating, surrendering and paying
 * to their caller. The on/off options come from one table that drawing, clicking and help all walk
 * through.
 */
#include "battle_dialogs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "agg_image.h"
#include "battle_arena.h"
#include "captain.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "heroes_base.h"
#include "icn.h"
#include "image.h"
#include "kingdom.h"
#include "localevent.h"
#include "luck_morale.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"

namespace {
    // The battle settings window: where its option cells and its OK button lie from its top-left corner, and how far
    // its drop shadow reaches to the left and below.
    constexpr std::array<norvane::Point, 6> settingsCellOffsets{
        { { 36, 47 }, { 128, 47 }, { 220, 47 }, { 36, 157 }, { 128, 157 }, { 220, 157 } }
    };
    constexpr norvane::Point settingsOkOffset{ 112, 252 };
    // The shadow is drawn this far left of and below the picture, so the area restored on closing
    // has to be larger than the picture by the same amount.
    constexpr int32_t settingsShadowSize = 16;

    // Indexes into settingsCellOffsets and the rectangles built from it, so the two orders must
    // match: CELL_GRID is 3 and lands on the fourth offset, { 36, 157 }, the start of the lower
    // row. The enum is unscoped so that its values can be used as indexes without a cast.
    enum SettingsCell : size_t
    {
        CELL_SPEED,
        CELL_ARMY_ORDER,
        CELL_AUTO_SPELLCAST,
        CELL_GRID,
        CELL_MOVE_SHADOW,
        CELL_CURSOR_SHADOW
    };

    // Both limits stop the mouse wheel; a click instead wraps from the maximum round to the
    // minimum.
    constexpr int minimumBattleSpeed = 1;
    constexpr int maximumBattleSpeed = 10;

    // One on/off option of the settings window: how it reads and writes the settings, its icons and its texts.
    struct BattleToggle
    {
        // Where the option is drawn and clicked: the index of its rectangle in the window's cell
        // list.
        SettingsCell cell;
        // Member function pointers, so one loop can serve options that have differently named
        // accessors; they are called on the Settings object as ( conf.*read )().
        bool ( Settings::*read )() const;
        void ( Settings::*write )( bool );
        // The icon for "off"; the one for "on" must be the next frame of the same sheet. Army
        // order, for example, uses frame 3 when off and frame 4 when on.
        uint32_t offIcon;
        // Title and help are kept as untranslated keys and go through gettext when they are shown.
        const char * title;
        const char * help;
    };

    // The five on/off options. Speed is not among them, as it has ten values instead of two, so
    // code that handles the whole window must treat its cell separately.
    const std::array<BattleToggle, 5> & battleToggles()
    {
        // Built on the first call and kept for the rest of the run, which is why a reference can
        // be returned. A further option needs the array size raised, a cell in SettingsCell and an
        // offset for that cell.
        static const std::array<BattleToggle, 5> toggles{ {
            { CELL_ARMY_ORDER, &Settings::BattleShowArmyOrder, &Settings::setBattleShowArmyOrder, 3, "Army Order",
              "Toggle to display army order during the battle." },
            { CELL_AUTO_SPELLCAST, &Settings::BattleAutoSpellcast, &Settings::setBattleAutoSpellcast, 6, "Auto Spell Casting",
              "Toggle whether or not the computer will cast spells for you when auto combat is on. (Note: This does not affect "
              "spell casting for computer players in any way, nor does it affect quick combat.)" },
            { CELL_GRID, &Settings::BattleShowGrid, &Settings::SetBattleGrid, 8, "Grid",
              "Toggle the hex grid on or off. The hex grid always underlies movement, even if turned off. This switch only "
              "determines if the grid is visible." },
            { CELL_MOVE_SHADOW, &Settings::BattleShowMoveShadow, &Settings::SetBattleMovementShaded, 10, "Shadow Movement",
              "Toggle on or off shadows showing where your creatures can move and attack." },
            { CELL_CURSOR_SHADOW, &Settings::BattleShowMouseShadow, &Settings::SetBattleMouseShaded, 12, "Shadow Cursor",
              "Toggle on or off a shadow showing the current hex location of the mouse cursor." },
        } };
        return toggles;
    }

    const char * const speedTitle = "Speed";
    const char * const speedHelp = "Set the speed of combat actions and animations.";

    // The speed icon shows three steps of the ten speeds.
    uint32_t speedIcon( const int speed )
    {
        // Speeds 1 to 4 give frame 0, 5 to 7 give frame 1 and 8 to 10 give frame 2. These are the
        // frames just before the first toggle's icon, frame 3.
        if ( speed < 5 ) {
            return 0;
        }
        return speed < 8 ? 1 : 2;
    }

    // Sets the speed and the delays that follow from it; true when the speed changed.
    bool changeBattleSpeed( const int speed )
    {
        Settings & conf = Settings::Get();
        // The old value is compared with what Settings reports afterwards, not with the argument.
        // Turning the wheel up at speed 10 sets 10 again and returns false, so it causes neither a
        // redraw nor a save.
        const int before = conf.BattleSpeed();
        conf.SetBattleSpeed( speed );
        Game::UpdateGameSpeed();
        return conf.BattleSpeed() != before;
    }

    // The hero options window, from its top-left corner.
    constexpr norvane::Point heroPortraitOffset{ 27, 42 };
    // The clickable area is larger than the picture's corner suggests: it starts 5 pixels left of
    // and 7 above heroPortraitOffset, which places the portrait itself.
    constexpr norvane::Rect heroPortraitArea{ 22, 35, 113, 108 };
    constexpr norvane::Point heroFlagOffset{ 148, 36 };
    constexpr int32_t heroTitleLeft = 15;
    constexpr int32_t heroTitleY = 11;
    // The statistics have no common left edge; each line is centred on this column.
    constexpr int32_t heroStatsCentreX = 205;
    constexpr int32_t heroButtonsY = 148;
    constexpr int32_t heroCastX = 30;
    constexpr int32_t heroRetreatX = 89;
    constexpr int32_t heroSurrenderX = 148;
    constexpr int32_t heroCancelX = 207;
    // The window's own shadow lies inside its picture, so the picture is centred without it.
    constexpr int32_t heroWindowShadow = 15;

    // "VIEWGEN.ICN": the six colour flags from frame 1 in colour order, then the buttons, released and pressed.
    constexpr uint32_t firstFlagFrame = 1;
    // Must equal the number of flag frames from firstFlagFrame on: colour index 0 takes frame 1
    // and index 5 takes frame 6, with the buttons starting later, at frame 9.
    constexpr int playerColours = 6;

    uint32_t heroFlagFrame( const int color )
    {
        // Turns the colour value into a position in the flag order. The range check below keeps
        // any other result from selecting a button frame or a negative one.
        const int index = Color::GetIndex( color );
        // A commander without a player colour shows the first flag.
        if ( index < 0 || index >= playerColours ) {
            return firstFlagFrame;
        }
        return firstFlagFrame + static_cast<uint32_t>( index );
    }

    // The concrete type has to be asked for before the cast, because captains and heroes each draw
    // their own portrait. A commander that is neither draws nothing.
    void drawBigPortrait( const HeroBase & commander, const int32_t x, const int32_t y, norvane::Image & output )
    {
        if ( commander.isCaptain() ) {
            static_cast<const Captain &>( commander ).PortraitRedraw( x, y, Heroes::PORT_BIG, output );
        }
        else if ( commander.isHeroes() ) {
            static_cast<const Heroes &>( commander ).PortraitRedraw( x, y, Heroes::PORT_BIG, output );
        }
    }

    // The whole phrase is translated before its placeholders are filled, so a translation may put
    // name and race in another order. Only the hero's phrase carries a race.
    std::string heroTitle( const HeroBase & commander )
    {
        std::string title;
        if ( commander.isCaptain() ) {
            title = Translation::gettext( "Captain of %{name}" );
        }
        else {
            title = Translation::gettext( "%{name} the %{race}" );
            StringReplace( title, "%{race}", Race::String( commander.GetRace() ) );
        }
        StringReplace( title, "%{name}", commander.GetName() );
        return title;
    }

    // Draws seven centred lines at fixed heights below the window's top. The first six are 11
    // pixels apart, from 40 to 95; spell points sit at 117, 22 below luck, which sets them apart
    // as a group.
    void drawHeroStatistics( const HeroBase & commander, const norvane::Point & topLeft, norvane::Image & output )
    {
        struct Line
        {
            int32_t y;
            const char * label;
            // An owned string, because most values are temporaries made by std::to_string that
            // would be gone before the drawing loop reads them.
            std::string value;
        };
        const Line lines[] = {
            { 40, "Attack", std::to_string( commander.GetAttack() ) },
            { 51, "Defense", std::to_string( commander.GetDefense() ) },
            { 62, "Spell Power", std::to_string( commander.GetPower() ) },
            { 73, "Knowledge", std::to_string( commander.GetKnowledge() ) },
            { 84, "Morale", Morale::String( commander.GetMorale() ) },
            { 95, "Luck", Luck::String( commander.GetLuck() ) },
            { 117, "Spell Points", std::to_string( commander.GetSpellPoints() ) + "/" + std::to_string( commander.GetMaxSpellPoints() ) },
        };
        for ( const Line & line : lines ) {
            const Text text( std::string( Translation::gettext( line.label ) ) + ": " + line.value, LegacyFont::SMALL );
            // Half the text's width is taken off the centre column: a text 60 pixels wide starts
            // at 205 - 30 = 175 from the window's left edge.
            text.Blit( topLeft.x + heroStatsCentreX - text.w() / 2, topLeft.y + line.y, output );
        }
    }

    // A right press held on an element of the hero options window shows its help until released.
    void showHeldHelp( const char * header, const char * body )
    {
        // Takes untranslated keys and translates them here, so callers pass the plain English
        // literals. With BUTTONS_NONE the message has no button to close it.
        Dialog::Message( Translation::gettext( header ), Translation::gettext( body ), LegacyFont::NORMAL, Dialog::BUTTONS_NONE );
    }

    // The surrender window, from its top-left corner.
    constexpr int32_t surrenderAcceptX = 91;
    constexpr int32_t surrenderDeclineX = 295;
    constexpr int32_t surrenderButtonsY = 152;
    constexpr int32_t surrenderMarketY = 145;
    constexpr norvane::Point surrenderPortraitFrameOffset{ 55, 32 };
    constexpr norvane::Point surrenderPortraitOffset{ 60, 38 };
    constexpr int32_t surrenderNameCentreX = 320;
    constexpr int32_t surrenderNameY = 30;
    constexpr norvane::Point surrenderOfferOffset{ 175, 50 };
    constexpr uint32_t surrenderOfferWidth = 275;
    // Shares a sheet with the window's buttons: frames 0 and 1 are the accept button, 2 and 3 the
    // decline button, and 4 the border around the portrait.
    constexpr uint32_t surrenderPortraitFrame = 4;
    constexpr int32_t shortfallAboveButton = 15;
    constexpr int marketButtonSheetGood = 915;
    constexpr int marketButtonSheetEvil = 917;
    constexpr norvane::Point surrenderButtonShadow{ -4, 6 };

    // "Not enough gold (...)" centred over the accept button with its top 15 pixels above it.
    void drawShortfall( const uint32_t cost, const Kingdom & kingdom, const norvane::Rect & acceptArea, norvane::Image & output )
    {
        // Both amounts are widened to signed 64 bits before subtracting, since mixing the unsigned
        // cost with a signed amount could wrap. A cost of 2000 with 500 gold gives 1500. Call this
        // only when the payment is not possible, otherwise the number shown is zero or negative.
        const int64_t gold = kingdom.GetFunds().Get( Resource::GOLD );
        std::string text = Translation::gettext( "Not enough gold (%{gold})" );
        StringReplace( text, "%{gold}", std::to_string( static_cast<int64_t>( cost ) - gold ) );
        const Text line( text, LegacyFont::SMALL );
        // A text wider than the button hangs over evenly on both sides: 120 pixels over an 80
        // pixel button start at ( 80 - 120 ) / 2 = -20 from its left edge.
        line.Blit( acceptArea.x + ( acceptArea.width - line.w() ) / 2, acceptArea.y - shortfallAboveButton, output );
    }
} // namespace

// Draws one option around its cell: title above, icon inside, state below. Nothing is erased
// first, so when the state changes the caller must repaint the background, or "On" and "Off" would
// be printed over each other. The caller also has to render the display.
void Battle::RedrawOnOffSetting( const norvane::Rect & cell, const std::string & title, const uint32_t iconIndex, const bool on )
{
    norvane::Display & display = norvane::Display::instance();

    TextBox titleBox( title, LegacyFont::SMALL, static_cast<uint32_t>( cell.width ) );
    // Placed by its own height, so a title that wraps to more lines grows upwards and its lower
    // edge stays 2 pixels above the icon.
    titleBox.Blit( cell.x, cell.y - titleBox.h() - 2, display );

    const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::CSPANEL, on ? iconIndex + 1 : iconIndex );
    norvane::Blit( icon, display, cell.x, cell.y );

    const Text state( Translation::gettext( on ? "On" : "Off" ), LegacyFont::SMALL );
    state.Blit( cell.x + ( cell.width - state.w() ) / 2, cell.y + cell.height + 2, display );
}

// Draws the current state of all six options. The rectangles must come in SettingsCell order; a
// list with fewer than six draws nothing, and rectangles beyond the sixth are ignored. As with the
// single option, clearing the background and rendering are left to the caller.
void Battle::RedrawBattleSettings( const std::vector<norvane::Rect> & cells )
{
    // The highest index used below is CELL_CURSOR_SHADOW, 5, so this one check covers every access
    // to the list.
    if ( cells.size() < settingsCellOffsets.size() ) {
        return;
    }
    norvane::Display & display = norvane::Display::instance();
    const Settings & conf = Settings::Get();

    const norvane::Rect & speedCell = cells[CELL_SPEED];
    const Text title( Translation::gettext( speedTitle ), LegacyFont::SMALL );
    title.Blit( speedCell.x + ( speedCell.width - title.w() ) / 2, speedCell.y - 13, display );
    // The icon shows just three levels, so the exact speed is also written out underneath.
    const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::CSPANEL, speedIcon( conf.BattleSpeed() ) );
    norvane::Blit( icon, display, speedCell.x, speedCell.y );
    std::string speedText = Translation::gettext( "Speed: %{speed}" );
    StringReplace( speedText, "%{speed}", conf.BattleSpeed() );
    const Text speed( speedText, LegacyFont::SMALL );
    speed.Blit( speedCell.x + ( speedCell.width - speed.w() ) / 2, speedCell.y + icon.height() + 3, display );

    for ( const BattleToggle & toggle : battleToggles() ) {
        RedrawOnOffSetting( cells[toggle.cell], Translation::gettext( toggle.title ), toggle.offIcon, ( conf.*toggle.read )() );
    }
}

// Each change takes effect in Settings at once and there is no way to cancel: leaving by a key or
// by the OK button keeps what was changed.
void Battle::DialogBattleSettings()
{
    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    norvane::Display & display = norvane::Display::instance();
    Settings & conf = Settings::Get();
    LocalEvent & le = LocalEvent::Get();

    const bool evil = conf.ExtGameEvilInterface();
    const int backgroundSheet = evil ? ICN::CSPANBKE : ICN::CSPANBKG;
    const norvane::Sprite & picture = norvane::AGG::GetICN( backgroundSheet, 0 );
    const norvane::Sprite & shadow = norvane::AGG::GetICN( backgroundSheet, 1 );
    // Only the picture is centred; the shadow sticks out to the left and below without shifting
    // it.
    const norvane::Point topLeft{ ( display.width() - picture.width() ) / 2, ( display.height() - picture.height() ) / 2 };

    // Has to be created before the first drawing call, because it keeps the pixels that the window
    // and its shadow are about to cover and puts them back when the function ends.
    const norvane::ImageRestorer restorer( display, topLeft.x - settingsShadowSize, topLeft.y, picture.width() + settingsShadowSize,
                                           picture.height() + settingsShadowSize );
    norvane::Fill( display, topLeft.x, topLeft.y, picture.width(), picture.height(), 0 );
    // Drawn from back to front: the shifted shadow overlaps the window's rectangle, so the picture
    // must come after it.
    norvane::Blit( shadow, display, topLeft.x - settingsShadowSize, topLeft.y + settingsShadowSize );
    norvane::Blit( picture, display, topLeft.x, topLeft.y );

    // The sheet's first icon gives the size of all the cells, which are both the drawing positions
    // and the mouse areas.
    const norvane::Sprite & cellIcon = norvane::AGG::GetICN( ICN::CSPANEL, 0 );
    std::vector<norvane::Rect> cells;
    for ( const norvane::Point & offset : settingsCellOffsets ) {
        cells.emplace_back( topLeft.x + offset.x, topLeft.y + offset.y, cellIcon.width(), cellIcon.height() );
    }

    norvane::Button buttonOk( topLeft.x + settingsOkOffset.x, topLeft.y + settingsOkOffset.y, evil ? ICN::CSPANBTE : ICN::CSPANBTN, 0, 1 );

    RedrawBattleSettings( cells );
    buttonOk.draw( display );
    display.render();

    // Written once on closing, so that several changes cost one write and looking costs none.
    bool saveConfiguration = false;

    // The loop also ends when HandleEvents returns false. Saving stands after the loop, so changes
    // are written in that case too.
    while ( le.HandleEvents( true, false ) ) {
        le.MousePressLeft( buttonOk.area() ) ? buttonOk.drawOnPress( display ) : buttonOk.drawOnRelease( display );

        bool changed = false;
        const norvane::Rect & speedCell = cells[CELL_SPEED];
        if ( le.MouseClickLeft( speedCell ) ) {
            // Steps up by one and wraps: 4 % 10 + 1 = 5, while 10 % 10 + 1 = 1.
            changed = changeBattleSpeed( conf.BattleSpeed() % maximumBattleSpeed + 1 );
        }
        else if ( le.MouseWheelUp( speedCell ) ) {
            // The wheel stops at the limits instead of wrapping: at speed 10, min( 11, 10 ) stays
            // 10 and counts as no change.
            changed = changeBattleSpeed( std::min( conf.BattleSpeed() + 1, maximumBattleSpeed ) );
        }
        else if ( le.MouseWheelDn( speedCell ) ) {
            changed = changeBattleSpeed( std::max( conf.BattleSpeed() - 1, minimumBattleSpeed ) );
        }

        for ( const BattleToggle & toggle : battleToggles() ) {
            if ( le.MouseClickLeft( cells[toggle.cell] ) ) {
                ( conf.*toggle.write )( !( conf.*toggle.read )() );
                // Set without comparing values, since a click flips the option to the opposite of
                // what was just read.
                changed = true;
            }
        }

        // The speed cell needs its own test here, as it is not in the toggle table.
        if ( le.MousePressRight( speedCell ) ) {
            showHeldHelp( speedTitle, speedHelp );
        }
        for ( const BattleToggle & toggle : battleToggles() ) {
            if ( le.MousePressRight( cells[toggle.cell] ) ) {
                showHeldHelp( toggle.title, toggle.help );
            }
        }

        // A change in the pass that closes the window is saved too.
        saveConfiguration = saveConfiguration || changed;

        if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ||
             le.MouseClickLeft( buttonOk.area() ) ) {
            break;
        }

        if ( changed ) {
            // The picture goes first because it wipes the old icons and texts. It covers the OK
            // button as well, which is why the button is drawn again.
            norvane::Blit( picture, display, topLeft.x, topLeft.y );
            RedrawBattleSettings( cells );
            buttonOk.draw( display );
            display.render();
        }
    }

    // A failed write has logged its error line; the options stay changed for this run.
    if ( saveConfiguration ) {
        conf.Save( "norvane.cfg" );
    }
}

// Shows a commander and returns which action the player picked, or HERO_OPTIONS_NONE for leaving
// without one. With buttons set it stays open as a menu; without, it is a view that lasts as long
// as the right mouse button is held. The action itself is the caller's to carry out.
int Battle::Arena::DialogBattleHero( const HeroBase & hero, const bool buttons, StatusLine & status ) const
{
    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();

    const int currentColor = GetCurrentColor();
    const bool ownColor = hero.GetColor() == currentColor;
    // Looking at the opponent's commander, or at anyone in the held view, leaves the three action
    // buttons disabled; Cancel stays enabled.
    const bool active = buttons && ownColor;
    const bool isHero = hero.isHeroes();
    // The hero screen opens read-only; it is reached through the hero as it stands in the world.
    Heroes * ownHero = ownColor && isHero ? const_cast<Heroes *>( static_cast<const Heroes *>( &hero ) ) : nullptr;

    const norvane::Sprite & window = norvane::AGG::GetICN( Settings::Get().ExtGameEvilInterface() ? ICN::VGENBKGE : ICN::VGENBKG, 0 );
    // With a display 640 wide and a picture 335 wide, the left edge is ( 640 - 335 - 15 ) / 2 =
    // 145 instead of 152.
    const norvane::Point topLeft{ ( display.width() - window.width() - heroWindowShadow ) / 2,
                                  ( display.height() - window.height() - heroWindowShadow ) / 2 };
    const norvane::ImageRestorer restorer( display, topLeft.x, topLeft.y, window.width(), window.height() );
    norvane::Blit( window, display, topLeft.x, topLeft.y );

    drawBigPortrait( hero, topLeft.x + heroPortraitOffset.x, topLeft.y + heroPortraitOffset.y, display );
    // Moved to display coordinates, as the mouse tests below compare against the whole screen.
    const norvane::Rect portraitArea{ topLeft.x + heroPortraitArea.x, topLeft.y + heroPortraitArea.y, heroPortraitArea.width,
                                      heroPortraitArea.height };

    norvane::Blit( norvane::AGG::GetICN( ICN::VIEWGEN, heroFlagFrame( hero.GetColor() ) ), display, topLeft.x + heroFlagOffset.x,
                   topLeft.y + heroFlagOffset.y );

    const Text title( heroTitle( hero ), LegacyFont::SMALL );
    // Centred in the space right of the 15 pixel margin: in a window 335 wide, a title of 100
    // starts at 15 + ( 335 - 15 - 100 ) / 2 = 125.
    title.Blit( topLeft.x + heroTitleLeft + ( window.width() - heroTitleLeft - title.w() ) / 2, topLeft.y + heroTitleY, display );
    drawHeroStatistics( hero, topLeft, display );

    const int32_t buttonsY = topLeft.y + heroButtonsY;
    norvane::Button buttonCast( topLeft.x + heroCastX, buttonsY, ICN::VIEWGEN, 9, 10 );
    norvane::Button buttonRetreat( topLeft.x + heroRetreatX, buttonsY, ICN::VIEWGEN, 11, 12 );
    norvane::Button buttonSurrender( topLeft.x + heroSurrenderX, buttonsY, ICN::VIEWGEN, 13, 14 );
    norvane::Button buttonCancel( topLeft.x + heroCancelX, buttonsY, ICN::VIEWGEN, 15, 16 );

    // Casting needs the commander's own turn in menu mode, a spell book, and no spell cast yet in
    // this round.
    if ( !active || !hero.HaveSpellBook() || hero.Modes( HeroBase::SPELL_CAST_THIS_ROUND ) ) {
        buttonCast.disable();
    }
    if ( !active || !CanRetreatOpponent( hero.GetColor() ) ) {
        buttonRetreat.disable();
    }
    if ( !active || !CanSurrenderOpponent( hero.GetColor() ) ) {
        buttonSurrender.disable();
    }

    buttonCast.draw( display );
    buttonRetreat.draw( display );
    buttonSurrender.draw( display );
    buttonCancel.draw( display );
    display.render();

    // Doubles as the loop condition: the pass that sets an action still runs to its end, and then
    // the loop stops.
    int result = HERO_OPTIONS_NONE;
    // In the held view this text is not changed again, so the status line shows it for as long as
    // the view is open.
    std::string statusText = Translation::gettext( "Hero's Options" );

    while ( result == HERO_OPTIONS_NONE && le.HandleEvents( true, false ) ) {
        for ( norvane::Button * button : { &buttonCast, &buttonRetreat, &buttonSurrender, &buttonCancel } ) {
            // Disabled buttons are skipped, so pressing on one leaves its disabled look from the
            // first drawing untouched.
            if ( button->isEnabled() ) {
                le.MousePressLeft( button->area() ) ? button->drawOnPress( display ) : button->drawOnRelease( display );
            }
        }

        // Only the menu follows the pointer. Retreat and Surrender are named for heroes alone, so
        // over those buttons a captain gets the general text from the last branch.
        if ( buttons ) {
            if ( le.MouseCursor( buttonCast.area() ) && ownColor ) {
                statusText = Translation::gettext( "Cast Spell" );
            }
            else if ( le.MouseCursor( buttonRetreat.area() ) && ownColor && isHero ) {
                statusText = Translation::gettext( "Retreat" );
            }
            else if ( le.MouseCursor( buttonSurrender.area() ) && ownColor && isHero ) {
                statusText = Translation::gettext( "Surrender" );
            }
            else if ( le.MouseCursor( buttonCancel.area() ) ) {
                statusText = Translation::gettext( "Cancel" );
            }
            else if ( le.MouseCursor( portraitArea ) && ownHero != nullptr && active ) {
                statusText = Translation::gettext( "Hero Screen" );
            }
            else {
                statusText = Translation::gettext( "Hero's Options" );
            }
        }
        else if ( !le.MousePressRight() ) {
            // Releasing the right button ends the held view before any action is looked at, so the
            // result stays HERO_OPTIONS_NONE.
            break;
        }

        if ( Game::HotKeyPressEvent( Game::EVENT_BATTLE_CASTSPELL ) ||
             ( buttonCast.isEnabled() && le.MouseClickLeft( buttonCast.area() ) ) ) {
            result = HERO_OPTIONS_CAST_SPELL;
        }
        if ( Game::HotKeyPressEvent( Game::EVENT_BATTLE_RETREAT ) ||
             ( buttonRetreat.isEnabled() && le.MouseClickLeft( buttonRetreat.area() ) ) ) {
            result = HERO_OPTIONS_RETREAT;
        }
        // These are three separate tests, not a chain: if more than one holds in the same pass,
        // the last one wins and the result is surrender.
        if ( Game::HotKeyPressEvent( Game::EVENT_BATTLE_SURRENDER ) ||
             ( buttonSurrender.isEnabled() && le.MouseClickLeft( buttonSurrender.area() ) ) ) {
            result = HERO_OPTIONS_SURRENDER;
        }

        if ( ownHero != nullptr && le.MouseClickLeft( portraitArea ) ) {
            // Clears the event state first, so that the click on the portrait is not taken up a
            // second time once the hero screen is open.
            LocalEvent::GetClean();
            ownHero->OpenDialog( true, false, true, true );
        }

        // A chain, so at most one help message opens in a pass.
        if ( le.MousePressRight( buttonCast.area() ) && ownColor ) {
            showHeldHelp( "Cast Spell", "Cast a magical spell. You may only cast one spell per combat round. The "
                                        "round is reset when every creature has had a turn." );
        }
        else if ( le.MousePressRight( buttonRetreat.area() ) && ownColor && isHero ) {
            showHeldHelp( "Retreat", "Retreat your hero, abandoning your creatures. Your hero will be available "
                                     "for you to recruit again, however, the hero will have only a novice "
                                     "hero's forces." );
        }
        else if ( le.MousePressRight( buttonSurrender.area() ) && ownColor && isHero ) {
            showHeldHelp( "Surrender", "Surrendering costs gold. However if you pay the ransom, the hero and all of "
                                       "his or her surviving creatures will be available to recruit again." );
        }
        else if ( le.MousePressRight( portraitArea ) && ownHero != nullptr ) {
            showHeldHelp( "Hero Screen", "Open Hero Screen to view full information about the hero." );
        }
        else if ( le.MousePressRight( buttonCancel.area() ) ) {
            showHeldHelp( "Cancel", "Return to the battle." );
        }

        // Comes after the action tests: an action chosen in this same pass is still in result and
        // gets returned despite the break.
        if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ||
             le.MouseClickLeft( buttonCancel.area() ) ) {
            break;
        }

        // The status line is touched only when its text differs, instead of on each pass of the
        // loop.
        if ( status.GetMessage() != statusText ) {
            status.ShowHoverText( statusText );
        }
    }

    return result;
}

// Shows the opposing commander's price and returns true if the player accepts. Declining, the exit
// key or the end of events gives false. No gold is taken here; the kingdom is passed as changeable
// because the marketplace may trade its resources.
bool Battle::DialogBattleSurrender( const HeroBase & hero, const uint32_t cost, Kingdom & kingdom )
{
    // The commander must be the opponent of the kingdom that would pay; for the same colour no
    // window opens and the answer is no.
    if ( hero.GetColor() == kingdom.GetColor() ) {
        return false;
    }

    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();

    const bool evil = Settings::Get().ExtGameEvilInterface();
    const norvane::Sprite & window = norvane::AGG::GetICN( evil ? ICN::SURDRBKE : ICN::SURDRBKG, 0 );
    // The added 16 moves the window 8 pixels right and down from the exact centre: ( 640 - 485 +
    // 16 ) / 2 = 85 instead of 77.
    const norvane::Rect windowArea{ ( display.width() - window.width() + 16 ) / 2, ( display.height() - window.height() + 16 ) / 2,
                                    window.width(), window.height() };
    norvane::Blit( window, display, windowArea.x, windowArea.y );

    const int buttonSheet = evil ? ICN::SURRENDE : ICN::SURRENDR;
    const int marketSheet = evil ? marketButtonSheetEvil : marketButtonSheetGood;
    const norvane::Sprite & marketReleased = norvane::AGG::GetICN( marketSheet, 0 );
    norvane::ButtonSprite buttonAccept = norvane::makeButtonWithShadow(
        windowArea.x + surrenderAcceptX, windowArea.y + surrenderButtonsY, norvane::AGG::GetICN( buttonSheet, 0 ),
        norvane::AGG::GetICN( buttonSheet, 1 ), display, surrenderButtonShadow );
    norvane::ButtonSprite buttonDecline = norvane::makeButtonWithShadow(
        windowArea.x + surrenderDeclineX, windowArea.y + surrenderButtonsY, norvane::AGG::GetICN( buttonSheet, 2 ),
        norvane::AGG::GetICN( buttonSheet, 3 ), display, surrenderButtonShadow );
    norvane::ButtonSprite buttonMarket =
        norvane::makeButtonWithShadow( windowArea.x + ( windowArea.width - 16 ) / 2, windowArea.y + surrenderMarketY, marketReleased,
                                       norvane::AGG::GetICN( marketSheet, 1 ), display, surrenderButtonShadow );

    const Funds price( Resource::GOLD, cost );
    if ( !kingdom.AllowPayment( price ) ) {
        buttonAccept.disable();
    }
    // The marketplace is offered only when it can help: the kingdom owns one and cannot pay yet.
    // At a price of 2000, a kingdom with 500 gold and a marketplace gets the button; with 2500
    // gold it does not. A disabled market button is not drawn at all, unlike a disabled accept
    // button.
    if ( kingdom.GetCountMarketplace() == 0 || kingdom.AllowPayment( price ) ) {
        buttonMarket.disable();
    }
    else {
        buttonMarket.draw( display );
    }
    buttonAccept.draw( display );
    buttonDecline.draw( display );

    // The border goes first and the portrait on top of it, 5 pixels further right and 6 further
    // down.
    norvane::Blit( norvane::AGG::GetICN( buttonSheet, surrenderPortraitFrame ), display, windowArea.x + surrenderPortraitFrameOffset.x,
                   windowArea.y + surrenderPortraitFrameOffset.y );
    drawBigPortrait( hero, windowArea.x + surrenderPortraitOffset.x, windowArea.y + surrenderPortraitOffset.y, display );

    std::string states = Translation::gettext( "%{name} states:" );
    StringReplace( states, "%{name}", hero.GetName() );
    const Text name( states, LegacyFont::NORMAL );
    name.Blit( windowArea.x + surrenderNameCentreX - name.w() / 2, windowArea.y + surrenderNameY, display );

    std::string offer = Translation::gettext(
        "\"I will accept your surrender and grant you and your troops safe passage for the price of %{price} gold.\"" );
    StringReplace( offer, "%{price}", std::to_string( cost ) );
    TextBox offerBox( offer, LegacyFont::NORMAL, surrenderOfferWidth );
    offerBox.Blit( windowArea.x + surrenderOfferOffset.x, windowArea.y + surrenderOfferOffset.y, display );

    // The window as it stands, to start again from after the marketplace.
    norvane::Image windowPicture( windowArea.width, windowArea.height );
    // Must be taken before the shortfall is drawn. Otherwise the old amount would be part of the
    // copy, and the new one would be printed over it after trading.
    norvane::Copy( display, windowArea.x, windowArea.y, windowPicture, 0, 0, windowArea.width, windowArea.height );

    if ( buttonAccept.isDisabled() ) {
        drawShortfall( cost, kingdom, buttonAccept.area(), display );
    }
    display.render();

    bool result = false;
    while ( !result && le.HandleEvents( true, false ) ) {
        if ( buttonAccept.isEnabled() ) {
            le.MousePressLeft( buttonAccept.area() ) ? buttonAccept.drawOnPress( display ) : buttonAccept.drawOnRelease( display );
        }
        le.MousePressLeft( buttonDecline.area() ) ? buttonDecline.drawOnPress( display ) : buttonDecline.drawOnRelease( display );
        if ( buttonMarket.isEnabled() ) {
            le.MousePressLeft( buttonMarket.area() ) ? buttonMarket.drawOnPress( display ) : buttonMarket.drawOnRelease( display );
        }

        if ( buttonAccept.isEnabled() && le.MouseClickLeft( buttonAccept.area() ) ) {
            // Accepting takes a click on the button; there is no key for it in this loop.
            result = true;
        }
        else if ( buttonMarket.isEnabled() && le.MouseClickLeft( buttonMarket.area() ) ) {
            Dialog::Marketplace( kingdom, false );

            // Repaints the window with the accept button as it first looked and without the
            // shortfall, so both have to be brought up to date afterwards.
            norvane::Copy( windowPicture, 0, 0, display, windowArea.x, windowArea.y, windowArea.width, windowArea.height );
            // Checked anew after each visit, in both directions: trading may raise enough gold,
            // fall short, or spend gold again that had already sufficed. The market button stays
            // enabled, so the player can return.
            if ( kingdom.AllowPayment( price ) ) {
                buttonAccept.enable();
            }
            else {
                buttonAccept.disable();
                drawShortfall( cost, kingdom, buttonAccept.area(), display );
            }
            // Drawn after enabling or disabling, so that it shows the new state over the one in
            // the copied picture.
            buttonAccept.draw( display );
            display.render();
        }
        else if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) || le.MouseClickLeft( buttonDecline.area() ) ) {
            break;
        }
    }

    return result;
}
