// The hero screen: one hero's portrait, skills, morale, luck, experience, spell points, formation, army, secondary
// skills and artifacts in a full-size window. Troop, artifact and formation changes write to the hero at once; the
// screen never dismisses or switches by itself but returns a dialog code that its caller acts on.
#include <string>
#include <utility>

#include "agg_image.h"
#include "army.h"
#include "army_bar.h"
#include "artifacts_bar.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "heroes_indicator.h"
#include "heroes_screen.h"
#include "icn.h"
#include "icn_generated.h"
#include "image.h"
#include "image_tool.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "localevent.h"
#include "race.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "skill_bar.h"
#include "statusbar.h"
#include "text.h"
#include "timing.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_movable_sprite.h"
#include "ui_text.h"
#include "ui_timed_event.h"
#include "ui_window.h"
#include "world.h"

namespace {
    // Holds the single answerer shared by all heroes. OpenDialog reads it and
    // SetOpenDialogAnswerer writes it through the returned reference. The static is made on the
    // first call, so it is ready whichever of the two runs first, and it stays empty until one is
    // set.
    Heroes::OpenDialogAnswerer & heroDialogAnswerer()
    {
        static Heroes::OpenDialogAnswerer answerer;
        return answerer;
    }

    // The offsets used below are counted from the top left corner of a window of this size: the
    // bottom row of buttons at 460, for example, starts 20 pixels above the lower edge.
    constexpr int32_t heroScreenWidth = 640;
    constexpr int32_t heroScreenHeight = 480;
    constexpr int32_t heroScreenFadeMs = 500;

    // The previous and next buttons repeat while held: first after half a second, then ten times a second.
    constexpr uint64_t heroScreenRepeatFirstMs = 500;
    constexpr uint64_t heroScreenRepeatNextMs = 100;

    // Frames of ICN::HSICONS. The first two mark places that can be clicked, the third is moved
    // between them.
    enum : uint32_t
    {
        HERO_SCREEN_SPREAD_ICON = 9,
        HERO_SCREEN_GROUPED_ICON = 10,
        HERO_SCREEN_FORMATION_CURSOR = 11
    };

    // Frames of ICN::HSBTNS. Each button has its released frame directly followed by its pressed
    // one; the status panel is a plain image from the same set.
    enum : uint32_t
    {
        HERO_SCREEN_DISMISS_RELEASED = 0,
        HERO_SCREEN_DISMISS_PRESSED = 1,
        HERO_SCREEN_EXIT_RELEASED = 2,
        HERO_SCREEN_EXIT_PRESSED = 3,
        HERO_SCREEN_PREV_RELEASED = 4,
        HERO_SCREEN_PREV_PRESSED = 5,
        HERO_SCREEN_NEXT_RELEASED = 6,
        HERO_SCREEN_NEXT_PRESSED = 7,
        HERO_SCREEN_STATUS_PANEL = 8
    };

    // The pattern must be the untranslated text, because it is looked up here before the
    // placeholders are filled. Any other placeholder, such as %{level} in the title, is left for
    // the caller to replace.
    std::string heroNameAndRace( const char * pattern, const Heroes & hero )
    {
        std::string text = Translation::gettext( pattern );
        StringReplace( text, "%{name}", hero.GetName() );
        StringReplace( text, "%{race}", Race::String( hero.GetRace() ) );
        return text;
    }

    // The flag of a hero without colour is the player's in turn; between turns that colour is -1, which has the
    // frame of no colour like any other value that is not a colour bit.
    uint32_t heroScreenCrestFrame( const Heroes & hero )
    {
        const int color = hero.GetColor() != 0 ? hero.GetColor() : Settings::Get().GetPlayers().getCurrentColor();
        return static_cast<uint32_t>( Color::GetIndex( color ) );
    }

    void drawHeroScreenButton( norvane::ButtonBase & button, const bool held, norvane::Image & display )
    {
        if ( held ) {
            button.drawOnPress( display );
        }
        else {
            button.drawOnRelease( display );
        }
    }

} // namespace

// Members are made in the order the class declares them, not the order written here, so the window
// has to be declared before the origin taken from it, and the origin before the buttons placed by
// it. Several members keep pointers to the hero, its army or the status bar, and the repeat
// lambdas capture this, so the hero must outlive the screen and the screen must stay at one
// address.
HeroScreen::HeroScreen( Heroes & hero, const bool readOnly, const bool disableDismiss, const bool disableSwitch )
    : _hero( hero ), _readOnly( readOnly ), _display( norvane::Display::instance() ),
      _window( heroScreenWidth, heroScreenHeight, _display ), _cursor( true, Cursor::POINTER ),
      _origin( _window.activeArea().x, _window.activeArea().y ), _primary( &hero, false ), _morale( &hero ), _luck( &hero ),
      _experience( &hero ), _spellPoints( &hero ), _army( &hero.GetArmy(), false, readOnly, false ), _secondary( hero, false ),
      _artifacts( &hero, false, readOnly, false, true, &_status ),
      _prev( _origin.x, _origin.y + 460, ICN::HSBTNS, HERO_SCREEN_PREV_RELEASED, HERO_SCREEN_PREV_PRESSED ),
      _next( _origin.x + 618, _origin.y + 460, ICN::HSBTNS, HERO_SCREEN_NEXT_RELEASED, HERO_SCREEN_NEXT_PRESSED ),
      _dismiss( _origin.x + 4, _origin.y + 318, norvane::AGG::GetICN( ICN::HSBTNS, HERO_SCREEN_DISMISS_RELEASED ),
                norvane::AGG::GetICN( ICN::HSBTNS, HERO_SCREEN_DISMISS_PRESSED ),
                norvane::AGG::GetICN( norvane::AGG::HERO_SCREEN_DISMISS_DISABLED, 0 ) ),
      _exit( _origin.x + 603, _origin.y + 318, ICN::HSBTNS, HERO_SCREEN_EXIT_RELEASED, HERO_SCREEN_EXIT_PRESSED ),
      _prevRepeat( [this] { return _prev.isPressed(); }, heroScreenRepeatFirstMs, heroScreenRepeatNextMs, repeatClock() ),
      _nextRepeat( [this] { return _next.isPressed(); }, heroScreenRepeatFirstMs, heroScreenRepeatNextMs, repeatClock() )
{
    _prev.subscribe( &_prevRepeat );
    _next.subscribe( &_nextRepeat );
    // The whole screen is on the display once the constructor ends, so run can start with events
    // straight away.
    draw( disableDismiss, disableSwitch );
}

// Members go in the reverse order of their making; the window then puts back what it covered.
HeroScreen::~HeroScreen() = default;

// The returned function reads the stopwatch when it is called, not when it is made. Both repeating
// buttons therefore measure their delays on the same running time.
norvane::TimedEventValidator::Clock HeroScreen::repeatClock() const
{
    return [this] { return _stopwatch.getMs(); };
}

// Takes an offset inside the window and gives display coordinates, with the size read from the
// sprite itself. The same rectangle can then place the icon and test the mouse.
norvane::Rect HeroScreen::iconArea( const uint32_t frame, const int32_t dx, const int32_t dy ) const
{
    const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::HSICONS, frame );
    return { _origin.x + dx, _origin.y + dy, icon.width(), icon.height() };
}

// Paints from back to front, since later images cover earlier ones, and fixes the areas that
// hoverText and run test the mouse against. Afterwards run redraws just the parts that change.
void HeroScreen::draw( const bool disableDismiss, const bool disableSwitch )
{
    const int32_t x = _origin.x;
    const int32_t y = _origin.y;
    _window.render();

    norvane::Blit( norvane::AGG::GetICN( ICN::HEROBKG, 0 ), _display, x, y );
    // Laid over the background at the same corner, so it has to come second; the interface setting
    // chooses between its two versions.
    norvane::Blit( norvane::AGG::GetICN( Settings::Get().ExtGameEvilInterface() ? ICN::HEROEXTE : ICN::HEROEXTG, 0 ), _display, x, y );

    _hero.PortraitRedraw( x + 49, y + 31, Heroes::PORT_BIG, _display );
    // Kept for the right press in run; its corner must match the place where the portrait is
    // drawn.
    _portraitArea = { x + 49, y + 31, 101, 93 };

    std::string title = heroNameAndRace( "%{name} the %{race} (Level %{level})", _hero );
    StringReplace( title, "%{level}", _hero.GetLevel() );
    const Text titleText( title, LegacyFont::NORMAL );
    // 320 is the middle of the 640 pixel window: a title 200 pixels wide starts at x + 220 and
    // ends at x + 420.
    titleText.Blit( x + 320 - titleText.w() / 2, y + 1, _display );

    _primary.SetGrid( 4, 1 );
    _primary.SetHorizontalSpace( 6 );
    _primary.SetPos( x + 156, y + 31 );
    _primary.Redraw( _display );

    _morale.SetPos( { x + 514, y + 35 } );
    _morale.Redraw();
    _luck.SetPos( { x + 552, y + 35 } );
    _luck.Redraw();

    // Both areas and the cursor image must be set before drawFormationCursor, which picks one of
    // the areas and moves that image to it.
    _spreadArea = iconArea( HERO_SCREEN_SPREAD_ICON, 516, 63 );
    _groupedArea = iconArea( HERO_SCREEN_GROUPED_ICON, 552, 63 );
    norvane::Blit( norvane::AGG::GetICN( ICN::HSICONS, HERO_SCREEN_SPREAD_ICON ), _display, _spreadArea.x, _spreadArea.y );
    norvane::Blit( norvane::AGG::GetICN( ICN::HSICONS, HERO_SCREEN_GROUPED_ICON ), _display, _groupedArea.x, _groupedArea.y );
    _formationCursor = norvane::AGG::GetICN( ICN::HSICONS, HERO_SCREEN_FORMATION_CURSOR );
    drawFormationCursor();

    _experience.SetPos( { x + 512, y + 86 } );
    _experience.Redraw();
    _spellPoints.SetPos( { x + 550, y + 88 } );
    _spellPoints.Redraw();

    norvane::Blit( norvane::AGG::GetICN( ICN::CREST, heroScreenCrestFrame( _hero ) ), _display, x + 49, y + 130 );

    _army.SetGrid( 5, 1 );
    _army.SetHorizontalSpace( 6 );
    _army.SetPos( x + 156, y + 130 );
    _army.Redraw( _display );

    _secondary.SetContent( _hero.GetSecondarySkills().ToVector() );
    _secondary.SetGrid( 8, 1 );
    _secondary.SetHorizontalSpace( 5 );
    _secondary.SetPos( x + 3, y + 233 );
    _secondary.Redraw( _display );

    const norvane::Sprite & statusPanel = norvane::AGG::GetICN( ICN::HSBTNS, HERO_SCREEN_STATUS_PANEL );
    norvane::Blit( statusPanel, _display, x + 22, y + 460 );
    // The text is centred on the panel rather than on the window: a panel 400 pixels wide would
    // put the centre at x + 222.
    _status.SetCenter( x + 22 + statusPanel.width() / 2, y + 473 );

    _artifacts.SetContent( _hero.GetBagArtifacts() );
    // Seven columns by two rows give the 14 slots of a bag.
    _artifacts.SetGrid( 7, 2 );
    _artifacts.SetHorizontalSpace( 15 );
    _artifacts.SetVerticalSpace( 15 );
    _artifacts.SetPos( x + 51, y + 308 );
    _artifacts.Redraw( _display );

    // Disabling has more causes than hiding. A hero in a castle, or one the scenario protects,
    // keeps a visible but dead button so that hoverText can explain the refusal.
    if ( _hero.inCastle() != nullptr || _readOnly || disableDismiss || _hero.Modes( Heroes::NOT_DISMISSABLE ) ) {
        _dismiss.disable();
    }
    // Both causes are also in the condition above, so a hidden button is a disabled one too. The
    // drawing loop in run relies on this when it checks just isEnabled.
    if ( _readOnly || disableDismiss ) {
        _dismiss.hide();
    }
    // With fewer than two heroes in the kingdom there is no other to step to. This is settled
    // before the buttons are drawn below, so their first picture shows the right state.
    if ( _readOnly || disableSwitch || world.GetKingdom( _hero.GetColor() ).GetHeroes().size() < 2 ) {
        _prev.disable();
        _next.disable();
    }

    _prev.draw( _display );
    _next.draw( _display );
    _dismiss.draw( _display );
    _exit.draw( _display );
    _display.render();
}

// One pixel up and to the left of the icon of the formation in force.
void HeroScreen::drawFormationCursor()
{
    const norvane::Rect & icon = _hero.GetArmy().isSpreadFormat() ? _spreadArea : _groupedArea;
    // With the spread icon at x + 516, y + 63 the cursor goes to x + 515, y + 62. The caller has
    // to render the display afterwards.
    _formationCursor.setPosition( icon.x - 1, icon.y - 1 );
}

// The first area under the mouse decides the text. An empty result means that no area here has
// anything to say, and run then falls back to the message of a bar or to the default title.
std::string HeroScreen::hoverText() const
{
    const LocalEvent & le = LocalEvent::Get();
    if ( le.MouseCursor( _morale.GetArea() ) ) {
        return norvane::MoraleString( _hero.GetArmy().GetMorale() );
    }
    if ( le.MouseCursor( _luck.GetArea() ) ) {
        return norvane::LuckString( _hero.GetArmy().GetLuck() );
    }
    if ( le.MouseCursor( _experience.GetArea() ) ) {
        return Translation::gettext( "View Experience Info" );
    }
    if ( le.MouseCursor( _spellPoints.GetArea() ) ) {
        return Translation::gettext( "View Spell Points Info" );
    }
    if ( le.MouseCursor( _spreadArea ) ) {
        return Translation::gettext( "Set army combat formation to 'Spread'" );
    }
    if ( le.MouseCursor( _groupedArea ) ) {
        return Translation::gettext( "Set army combat formation to 'Grouped'" );
    }
    if ( le.MouseCursor( _exit.area() ) ) {
        return Translation::gettext( "Exit Hero Screen" );
    }
    // Tests visibility, not whether the button is enabled, because a disabled button is the one
    // that needs a reason. The castle is checked first, so a hero who is both in a castle and
    // protected by the scenario gets the castle text.
    if ( _dismiss.isVisible() && le.MouseCursor( _dismiss.area() ) ) {
        if ( _hero.inCastle() != nullptr ) {
            return Translation::gettext( "You cannot dismiss a hero in a castle" );
        }
        if ( _hero.Modes( Heroes::NOT_DISMISSABLE ) ) {
            return heroNameAndRace( "Dismissal of %{name} the %{race} is prohibited by scenario", _hero );
        }
        return heroNameAndRace( "Dismiss %{name} the %{race}", _hero );
    }
    // Unlike the dismiss button, a disabled previous or next button gives no text.
    if ( _prev.isEnabled() && le.MouseCursor( _prev.area() ) ) {
        return Translation::gettext( "Show previous hero" );
    }
    if ( _next.isEnabled() && le.MouseCursor( _next.area() ) ) {
        return Translation::gettext( "Show next hero" );
    }
    return {};
}

// Runs until something closes the screen and returns CANCEL, PREV, NEXT or DISMISS. Each pass
// handles closing first, then the army and artifact bars, the buttons, the indicators, formation
// and skills, and last the status text.
int HeroScreen::run()
{
    LocalEvent & le = LocalEvent::Get();
    Army & army = _hero.GetArmy();
    std::string message;
    bool redrawMoraleAndLuck = false;

    while ( le.HandleEvents( true, true ) ) {
        // Set by a bar in the previous pass. Troops and artifacts both bear on morale and luck, so
        // the two indicators are refreshed once the change has been made.
        if ( redrawMoraleAndLuck ) {
            _morale.Redraw();
            _display.render();
            _luck.Redraw();
            _display.render();
            redrawMoraleAndLuck = false;
        }

        if ( le.MouseClickLeft( _exit.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
             Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            return Dialog::CANCEL;
        }

        // The two bars share one selection: acting on one drops the other's.
        if ( le.MouseCursor( _army.GetArea() ) && _army.QueueEventProcessing( &message ) ) {
            if ( _artifacts.isSelected() ) {
                _artifacts.ResetSelected();
            }
            _army.Redraw( _display );
            redrawMoraleAndLuck = true;
        }
        if ( le.MouseCursor( _artifacts.GetArea() ) && _artifacts.QueueEventProcessing( &message ) ) {
            if ( _army.isSelected() ) {
                _army.ResetSelected();
            }
            _artifacts.Redraw( _display );
            // Redrawn at once together with the bag, while morale and luck wait for the start of
            // the next pass.
            _spellPoints.Redraw();
            redrawMoraleAndLuck = true;
        }

        drawHeroScreenButton( _exit, le.MousePressLeft( _exit.area() ), _display );
        for ( norvane::ButtonBase * button :
              { static_cast<norvane::ButtonBase *>( &_dismiss ), static_cast<norvane::ButtonBase *>( &_prev ),
                static_cast<norvane::ButtonBase *>( &_next ) } ) {
            // Disabled buttons are skipped so that they keep the look draw gave them. The exit
            // button is never disabled here and is handled separately above.
            if ( button->isEnabled() ) {
                drawHeroScreenButton( *button, le.MousePressLeft( button->area() ), _display );
            }
        }

        // A click, the hotkey or holding the button down each lead to the same code. The hero
        // shown does not change here; the screen closes and the caller opens the next one.
        if ( _prev.isEnabled() &&
             ( le.MouseClickLeft( _prev.area() ) || Game::HotKeyPressEvent( Game::EVENT_MOVE_LEFT ) || _prevRepeat.isDelayPassed() ) ) {
            return Dialog::PREV;
        }
        if ( _next.isEnabled() &&
             ( le.MouseClickLeft( _next.area() ) || Game::HotKeyPressEvent( Game::EVENT_MOVE_RIGHT ) || _nextRepeat.isDelayPassed() ) ) {
            return Dialog::NEXT;
        }
        // The question is asked only after a click on a live button, because the conditions are
        // tested from left to right. Any answer but yes lets the pass go on.
        if ( _dismiss.isEnabled() && _dismiss.isVisible() && le.MouseClickLeft( _dismiss.area() ) &&
             Dialog::Message( _hero.GetName(), Translation::gettext( "Are you sure you want to dismiss this Hero?" ), LegacyFont::NORMAL,
                              Dialog::BUTTONS_YES_NO ) == Dialog::YES ) {
            return Dialog::DISMISS;
        }

        if ( le.MouseCursor( _morale.GetArea() ) ) {
            MoraleIndicator::QueueEventProcessing( _morale );
        }
        else if ( le.MouseCursor( _luck.GetArea() ) ) {
            LuckIndicator::QueueEventProcessing( _luck );
        }
        else if ( le.MouseCursor( _experience.GetArea() ) ) {
            _experience.QueueEventProcessing();
        }
        else if ( le.MouseCursor( _spellPoints.GetArea() ) ) {
            _spellPoints.QueueEventProcessing();
        }

        bool formationChanged = false;
        if ( !_readOnly ) {
            // The two flags need opposite current formations, so they cannot both be true, and a
            // click on the formation already in force does nothing.
            const bool toSpread = !army.isSpreadFormat() && le.MouseClickLeft( _spreadArea );
            const bool toGrouped = army.isSpreadFormat() && le.MouseClickLeft( _groupedArea );
            if ( toSpread || toGrouped ) {
                // One flag is enough: for a grouped army clicked on the spread icon it is true, in
                // the opposite case false. The army must be changed before the cursor is drawn,
                // since drawFormationCursor reads the formation back from it.
                army.SetSpreadFormat( toSpread );
                drawFormationCursor();
                _display.render();
                formationChanged = true;
            }
        }

        // The skill bars get no turn in a pass that changed the formation.
        if ( !formationChanged ) {
            if ( le.MouseCursor( _secondary.GetArea() ) && _secondary.QueueEventProcessing( &message ) ) {
                _display.render();
            }
            else if ( le.MouseCursor( _primary.GetArea() ) && _primary.QueueEventProcessing( &message ) ) {
                _display.render();
            }
        }

        // In a read-only screen the portrait gives no quick info, whereas the help for both
        // formations remains available.
        if ( !_readOnly && le.MousePressRight( _portraitArea ) ) {
            Dialog::QuickInfo( _hero, { 0, 0, _display.width(), _display.height() }, { 0, 0 } );
        }
        else if ( le.MousePressRight( _spreadArea ) ) {
            Dialog::Message(
                Translation::gettext( "Spread Formation" ),
                Translation::gettext( "'Spread' combat formation spreads your armies from the top to the bottom of the battlefield, "
                                      "with at least one empty space between each army." ),
                LegacyFont::NORMAL );
        }
        else if ( le.MousePressRight( _groupedArea ) ) {
            Dialog::Message(
                Translation::gettext( "Grouped Formation" ),
                Translation::gettext( "'Grouped' combat formation bunches your army together in the center of your side of the "
                                      "battlefield." ),
                LegacyFont::NORMAL );
        }

        // Worked out after all input, so it reflects a formation or artifact changed in this pass.
        // It takes precedence over a message left by one of the bars.
        const std::string hover = hoverText();
        if ( !hover.empty() ) {
            message = hover;
        }
        _status.ShowMessage( message.empty() ? Translation::gettext( "Hero Screen" ) : message );
        // Emptied so that a bar's text lasts only for the pass that produced it; without this the
        // default title would not come back when the mouse leaves the bar.
        message.clear();
    }

    // Reached when HandleEvents ends the loop; the caller sees the same code as for the exit
    // button.
    return Dialog::CANCEL;
}

// Either passes the question to the answerer or shows the real screen. In both cases the caller
// gets a dialog code and has to carry out the dismissal or switch itself.
int Heroes::OpenDialog( const bool readOnly, const bool fade, const bool disableDismiss, const bool disableSwitch )
{
    // Recorded before the answerer is consulted, so both ways leave an entry. Flags appear as 1 or
    // 0: a read-only call with fade and nothing disabled ends in "1 1 0 0".
    Interface::Basic::Get().record( "Heroes::OpenDialog " + GetName() + " " + std::to_string( readOnly ) + " " + std::to_string( fade ) +
                                    " " + std::to_string( disableDismiss ) + " " + std::to_string( disableSwitch ) );
    const OpenDialogAnswerer & answerer = heroDialogAnswerer();
    // With an answerer set there is no fade and no window, and its result is returned unchanged.
    if ( answerer ) {
        return answerer( *this, readOnly, fade, disableDismiss, disableSwitch );
    }

    // Needs both the caller's wish and the player's setting. It comes before the screen is made,
    // because the constructor already draws.
    if ( fade && Settings::Get().ExtGameUseFade() ) {
        norvane::FadeDisplay( heroScreenFadeMs );
    }
    HeroScreen screen( *this, readOnly, disableDismiss, disableSwitch );
    // The code is worked out before the screen is destroyed, so the covered picture is back by the
    // time the caller acts on it.
    return screen.run();
}

// Replaces the answerer for every hero until the next call. Passing an empty one brings the real
// screen back.
void Heroes::SetOpenDialogAnswerer( OpenDialogAnswerer answerer )
{
    heroDialogAnswerer() = std::move( answerer );
}
