// The town screen: the animated town view above, the guard and guest rows, the treasury and the status bar below, and
// every town window reached from it. It pays for nothing itself except through the town model: the construction
// window only chooses, and the screen buys the chosen building once its fade-in ends.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "agg_async.h"
#include "agg_image.h"
#include "army.h"
#include "army_bar.h"
#include "building_tables.h"
#include "castle.h"
#include "castle_ui.h"
#include "castle_dialog_screen.h"
#include "castle_view.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_tool.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "localevent.h"
#include "m82.h"
#include "monster.h"
#include "mus.h"
#include "screen.h"
#include "screen_effects.h"
#include "settings.h"
#include "statusbar.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_button_group.h"
#include "ui_kingdom_income.h"
#include "ui_text.h"
#include "ui_timed_event.h"
#include "ui_window.h"
#include "world.h"

namespace {
    // The function-local static is built on the first call, and every caller gets a reference to
    // the same object. That is how SetOpenDialogAnswerer() can store a function that
    // Castle::OpenDialog() later finds. It starts empty, which OpenDialog() takes as "run the real
    // screen".
    Castle::OpenDialogAnswerer & castleDialogAnswerer()
    {
        static Castle::OpenDialogAnswerer answerer;
        return answerer;
    }

    constexpr int32_t townScreenWidth = 640;
    constexpr int32_t townScreenHeight = 480;
    constexpr int32_t townScreenFadeMs = 500;

    // The town-switch buttons repeat while held: first after half a second, then ten times a second.
    constexpr uint64_t townSwitchRepeatFirstMs = 500;
    constexpr uint64_t townSwitchRepeatNextMs = 100;

    // Places in the lower panel, relative to the window's inner corner.
    constexpr int32_t lowerPanelY = 256;
    constexpr norvane::Point guardPortraitPlace{ 5, 262 };
    constexpr norvane::Point topBarPlace{ 112, 262 };
    constexpr norvane::Point swapButtonPlace{ 4, 348 };
    constexpr norvane::Point meetingButtonPlace{ 88, 346 };
    constexpr norvane::Point guestAreaPlace{ 5, 361 };
    constexpr norvane::Size guestAreaSize{ 100, 92 };
    constexpr norvane::Point bottomBarPlace{ 112, 361 };
    // These numbers must agree with the places above. The picture's top row 356 plus its height
    // 105 gives 461, which is bottomBarY, and its width 552 equals treasuryPlace.x, so the fade
    // stays off the status bar and the treasury. Drawing 5 rows into the picture lands on row 361,
    // where guestAreaPlace and bottomBarPlace begin.
    constexpr norvane::Point guestPicturePlace{ 0, 356 };
    constexpr norvane::Size guestPictureSize{ 552, 105 };
    constexpr norvane::Point treasuryPlace{ 552, 262 };
    constexpr norvane::Point exitButtonPlace{ 553, 428 };
    constexpr int32_t bottomBarY = 461;
    constexpr int32_t statusTextY = 473;

    // Frames of the strip under the view: its background, the empty guest portrait and the empty guest row.
    constexpr uint32_t stripBackground = 0;
    constexpr uint32_t stripNoGuestPortrait = 3;
    constexpr uint32_t stripNoGuestArmy = 11;

    // The guest picture begins at this row of the strip, where the guest row lies.
    constexpr int32_t guestPictureStripRow = 100;

    // Frame numbers within the SMALLBAR sprite set. The constructor also measures frames 0 and 1
    // to lay out the bottom row, so these values affect positions as well as looks.
    enum : uint32_t
    {
        SMALLBAR_STATUS = 0,
        SMALLBAR_PREV_RELEASED = 1,
        SMALLBAR_PREV_PRESSED = 2,
        SMALLBAR_NEXT_RELEASED = 3,
        SMALLBAR_NEXT_PRESSED = 4
    };

    enum : uint32_t
    {
        TREASURY_EXIT_RELEASED = 1,
        TREASURY_EXIT_PRESSED = 2
    };

    // The building hotkeys in the order they are tested; the first pressed wins.
    struct TownHotkey
    {
        int event;
        uint32_t building;
    };

    constexpr int townMageGuildHotkey = 74;

    // An entry names one building bit, and handleInput() compares it exactly with the id of a
    // drawn building. The mage guild entry is the exception: it names level 1 but is matched
    // against all five levels.
    constexpr std::array<TownHotkey, 13> townHotkeys{ { { 66, DWELLING_MONSTER1 },
                                                        { 67, DWELLING_MONSTER2 },
                                                        { 68, DWELLING_MONSTER3 },
                                                        { 69, DWELLING_MONSTER4 },
                                                        { 70, DWELLING_MONSTER5 },
                                                        { 71, DWELLING_MONSTER6 },
                                                        { 73, BUILD_MARKETPLACE },
                                                        { 72, BUILD_WELL },
                                                        { townMageGuildHotkey, BUILD_MAGEGUILD1 },
                                                        { 75, BUILD_SHIPYARD },
                                                        { 76, BUILD_THIEVESGUILD },
                                                        { 77, BUILD_TAVERN },
                                                        { 78, BUILD_CASTLE } } };

    constexpr uint32_t townAnyMageGuild = BUILD_MAGEGUILD1 | BUILD_MAGEGUILD2 | BUILD_MAGEGUILD3 | BUILD_MAGEGUILD4 | BUILD_MAGEGUILD5;
    // Covers bits 20 to 31. For example, 0x00100000 passes the test in isTownDwelling(), while
    // 0x00080000 gives 0 and is treated as an ordinary building.
    constexpr uint32_t townAnyDwelling = 0xFFF00000;

    bool isTownDwelling( const uint32_t building )
    {
        return ( building & townAnyDwelling ) != 0;
    }

    bool isTownMageGuild( const uint32_t building )
    {
        return ( building & townAnyMageGuild ) != 0;
    }

    norvane::Rect townScreenRect( const norvane::Point & origin, const norvane::Point & place, const norvane::Size & size )
    {
        return { origin.x + place.x, origin.y + place.y, size.width, size.height };
    }

    std::string townBuildingName( const Castle & castle, const uint32_t building )
    {
        return norvane::textOrEmpty( castle.GetStringBuilding( building ) );
    }


    // The colour index of the town's owner picks the frame. The constructor measures this same
    // sprite to size the clickable guard area, so the area keeps the crest's size even when a
    // hero's portrait is drawn there.
    const norvane::Sprite & townCrest( const Castle & castle )
    {
        return norvane::AGG::GetICN( ICN::CREST, static_cast<uint32_t>( Color::GetIndex( castle.GetColor() ) ) );
    }

    // The lower panel's background, the guard's portrait (the guard, else the captain, else the town's crest) and the
    // guest's portrait or the empty guest row; the army bars are drawn by their owner.
    void RedrawIcons( const Castle & castle, const CastleHeroes & heroes, const norvane::Point & offset )
    {
        norvane::Display & display = norvane::Display::instance();
        // The background goes first and wipes whatever the panel held, including both army bars. A
        // caller that uses this after the bars were drawn has to draw them again.
        norvane::Blit( norvane::AGG::GetICN( ICN::STRIP, stripBackground ), display, offset.x, offset.y + lowerPanelY );

        const int32_t guardX = offset.x + guardPortraitPlace.x;
        const int32_t guardY = offset.y + guardPortraitPlace.y;
        if ( heroes.second != nullptr ) {
            heroes.second->PortraitRedraw( guardX, guardY, Heroes::PORT_BIG, display );
        }
        else if ( castle.isBuild( BUILD_CAPTAIN ) ) {
            castle.GetCaptain().PortraitRedraw( guardX, guardY, Heroes::PORT_BIG, display );
        }
        else {
            norvane::Blit( townCrest( castle ), display, guardX, guardY );
        }

        if ( heroes.first != nullptr ) {
            heroes.first->PortraitRedraw( offset.x + guestAreaPlace.x, offset.y + guestAreaPlace.y, Heroes::PORT_BIG, display );
        }
        else {
            norvane::Blit( norvane::AGG::GetICN( ICN::STRIP, stripNoGuestPortrait ), display, offset.x + guestAreaPlace.x,
                           offset.y + guestAreaPlace.y );
            norvane::Blit( norvane::AGG::GetICN( ICN::STRIP, stripNoGuestArmy ), display, offset.x + bottomBarPlace.x,
                           offset.y + bottomBarPlace.y );
        }
    }

    // The guest row as one picture, which fades in over the panel when a hero has just been hired.
    void generateHeroImage( norvane::Image & picture, CastleHeroes & heroes )
    {
        // Memory is set up only for an empty picture. startGuestFade() clears the picture first,
        // so each new fade begins with a fresh one.
        if ( picture.empty() ) {
            picture.resize( guestPictureSize.width, guestPictureSize.height );
            picture.reset();
        }

        const norvane::Sprite & strip = norvane::AGG::GetICN( ICN::STRIP, stripBackground );
        // The panel background is drawn at row 256 of the window, so its row 100 lies at row 356,
        // where the picture is later placed. Copying from that row makes the picture's background
        // match the panel under it.
        norvane::Blit( strip, 0, guestPictureStripRow, picture, 0, 0, guestPictureSize.width, 107 );
        if ( heroes.first == nullptr ) {
            return;
        }
        // Positions here are relative to the picture. Column 5, row 5 becomes column 5, row 361 in
        // the window, which is guestAreaPlace, so the portrait does not jump when the fade ends.
        heroes.first->PortraitRedraw( 5, 5, Heroes::PORT_BIG, picture );
        // A temporary bar used only to paint the troops. Its grid and spacing repeat those the
        // constructor gives _bottomBar, so the real bar can take over at the same pixels.
        ArmyBar army( &heroes.first->GetArmy(), false, false );
        army.SetGrid( 5, 1 );
        army.SetHorizontalSpace( 6 );
        army.SetPos( bottomBarPlace.x, 5 );
        army.Redraw( picture );
    }

    void drawTownScreenButton( norvane::ButtonBase & button, const bool held, norvane::Image & display )
    {
        if ( held ) {
            button.drawOnPress( display );
        }
        else {
            button.drawOnRelease( display );
        }
    }

} // namespace

namespace CastleDialog {

    // C++ initializes members in the order the class declares them, not in the order written here.
    // _origin reads _window, and the buttons and _cache read _origin, so the declarations must
    // keep that order. The two repeat events capture this to ask their button whether it is
    // pressed, so the object must stay at one address for its whole life.
    TownScreen::TownScreen( Castle & castle, const bool readOnly )
        : _castle( castle ), _kingdom( world.GetKingdom( castle.GetColor() ) ), _readOnly( readOnly ),
          _display( norvane::Display::instance() ), _cursor( true, Cursor::POINTER ),
          _window( townScreenWidth, townScreenHeight, _display ), _origin( _window.activeArea().x, _window.activeArea().y ),
          _heroes( world.GetHeroes( castle ) ), _topBar( nullptr, false, readOnly, false ), _bottomBar( nullptr, false, readOnly, false ),
          _prev( _origin.x, _origin.y + bottomBarY, ICN::SMALLBAR, SMALLBAR_PREV_RELEASED, SMALLBAR_PREV_PRESSED ),
          _next( _origin.x, _origin.y + bottomBarY, ICN::SMALLBAR, SMALLBAR_NEXT_RELEASED, SMALLBAR_NEXT_PRESSED ),
          _exit( _origin.x + exitButtonPlace.x, _origin.y + exitButtonPlace.y, ICN::TREASURY, TREASURY_EXIT_RELEASED,
                 TREASURY_EXIT_PRESSED ),
          _swap( _origin.x + swapButtonPlace.x, _origin.y + swapButtonPlace.y ),
          _meeting( _origin.x + meetingButtonPlace.x, _origin.y + meetingButtonPlace.y ),
          _prevRepeat( [this] { return _prev.isPressed(); }, townSwitchRepeatFirstMs, townSwitchRepeatNextMs, Game::DelayClockNow ),
          _nextRepeat( [this] { return _next.isPressed(); }, townSwitchRepeatFirstMs, townSwitchRepeatNextMs, Game::DelayClockNow ),
          _cache( castle, _origin )
    {
        // The status bar lies between the two town-switch buttons.
        const int32_t prevWidth = norvane::AGG::GetICN( ICN::SMALLBAR, SMALLBAR_PREV_RELEASED ).width();
        const int32_t barWidth = norvane::AGG::GetICN( ICN::SMALLBAR, SMALLBAR_STATUS ).width();
        // _next was built at the place of _prev because its offset depends on sprite widths; here
        // it gets its real place. With a button 20 wide and a bar 600 wide, it would go to column
        // 620 and the status text would be centred on 320.
        _next.setPosition( _origin.x + prevWidth + barWidth, _origin.y + bottomBarY );
        _status.SetCenter( _origin.x + prevWidth + barWidth / 2, _origin.y + statusTextY );
        _prev.subscribe( &_prevRepeat );
        _next.subscribe( &_nextRepeat );

        const norvane::Sprite & crest = townCrest( castle );
        _crestArea = townScreenRect( _origin, guardPortraitPlace, { crest.width(), crest.height() } );
        _guestArea = townScreenRect( _origin, guestAreaPlace, guestAreaSize );
        // The height works out as 428 - 3 - 262 = 163, so the area ends 3 pixels above the exit
        // button and a click on the button never counts as a click on the income.
        _incomeArea = townScreenRect( _origin, treasuryPlace, { 82, exitButtonPlace.y - 3 - treasuryPlace.y } );

        // Built once, as the text statusText() falls back on. The named placeholders let a
        // translation put month, week and day in another order.
        _dateText = Translation::gettext( "Month: %{month}, Week: %{week}, Day: %{day}" );
        StringReplace( _dateText, "%{month}", world.GetMonth() );
        StringReplace( _dateText, "%{week}", world.GetWeek() );
        StringReplace( _dateText, "%{day}", world.GetDay() );

        // Both bars get one row of five cells with 6 pixels between them. generateHeroImage() uses
        // the same values, so change them together or the guest's troops will shift when the fade
        // ends.
        for ( ArmyBar * bar : { &_topBar, &_bottomBar } ) {
            bar->SetGrid( 5, 1 );
            bar->SetHorizontalSpace( 6 );
        }
        _topBar.SetPos( _origin.x + topBarPlace.x, _origin.y + topBarPlace.y );
        _bottomBar.SetPos( _origin.x + bottomBarPlace.x, _origin.y + bottomBarPlace.y );
    }

    // A building still fading in is bought whichever way the screen is left; the window then puts back what it covered.
    TownScreen::~TownScreen()
    {
        // run() calls StopFadeBuilding() after its own purchase, and this test relies on
        // GetBuild() being 0 from then on. Otherwise a finished building would be bought a second
        // time here.
        if ( _fade.GetBuild() != 0 ) {
            _castle.BuyBuilding( _fade.GetBuild() );
        }
        // handleHeroes() switches this off before it opens a hero's screen and does not switch it
        // back. Doing so here covers every way out of the screen.
        Game::SetUpdateSoundsOnFocusUpdate( true );
    }

    // The bars are given pointers to armies, so this has to run again whenever _heroes changes.
    // With no guard the top bar works on the garrison. With no guest the bottom bar gets null,
    // which is why other methods ask isValid() before they use it.
    void TownScreen::setBarsToHeroes()
    {
        _topBar.SetArmy( _heroes.second != nullptr ? &_heroes.second->GetArmy() : &_castle.GetGarrison() );
        _bottomBar.SetArmy( _heroes.first != nullptr ? &_heroes.first->GetArmy() : nullptr );
    }

    void TownScreen::redrawTopBar()
    {
        _topBar.Redraw( _display );
    }

    // Paints into the display without showing it, so the caller must render. The frame shown comes
    // from the shared animation index, which only run() advances here.
    void TownScreen::redrawView()
    {
        CastleDialog::RedrawAllBuilding( _castle, _origin, _cache, _fade, castleAnimationIndex() );
    }

    // Setting the alpha to 0 does more than start the picture: until it is back at 255, run()
    // takes no input and paintLowerPanel() leaves out the guest's army bar.
    void TownScreen::startGuestFade()
    {
        _guestPicture.clear();
        generateHeroImage( _guestPicture, _heroes );
        _guestAlpha = 0;
    }

    // Turns the construction window's result into what the screen does next. Results 1 and 2 leave
    // for a neighbouring town's construction window and return before anything here is refreshed.
    // Result 4 brings in a new guest hero. Anything else stays on this screen, with a fade started
    // if a building was chosen.
    int TownScreen::afterConstruction( const int result, const uint32_t building, const bool atOpening )
    {
        if ( result == 1 ) {
            return NEXT_CONSTRUCTION;
        }
        if ( result == 2 ) {
            return PREVIOUS_CONSTRUCTION;
        }
        // Nothing is paid yet: the fade only remembers the building, and run() or the destructor
        // buys it. handleInput() is not called while a fade is running, so a pending building
        // cannot be replaced by another one here.
        if ( building != 0 ) {
            AGG::PlaySound( M82::BUILDTWN, false );
            _fade.StartFadeBuilding( building );
        }

        // Has to be read before the next statement, because the hire may already have moved the
        // old guest and GetHeroes() returns the new pair.
        const bool hadGuest = _heroes.first != nullptr;
        _heroes = world.GetHeroes( _castle );
        if ( result != 4 ) {
            return STAY;
        }

        // At opening the lower panel has not been painted, and drawOpening() will do it right
        // after. Later on, the old guest's portrait and troops are still on the display and must
        // be removed before the new picture fades in over them.
        if ( !atOpening && hadGuest ) {
            // The old guest stands guard at once; the new one fades in below.
            _topBar.SetArmy( _heroes.second != nullptr ? &_heroes.second->GetArmy() : &_castle.GetGarrison() );
            _bottomBar.SetArmy( nullptr );
            redrawTopBar();
            // Passing null as the guest paints the empty guest row even though _heroes.first
            // already holds the new hero.
            RedrawIcons( _castle, { nullptr, _heroes.second }, _origin );
        }
        AGG::PlaySound( M82::BUILDTWN, false );
        // The bar gets its army now but stays undrawn until the fade reaches 255, so the troops do
        // not appear at full strength ahead of the picture.
        _bottomBar.SetArmy( _heroes.first != nullptr ? &_heroes.first->GetArmy() : nullptr );
        startGuestFade();
        // Makes run() repaint the lower panel in this same pass, which also brings back the top
        // bar where the panel background has covered it.
        _redraw = true;
        return STAY;
    }

    // Paints the whole screen once, before the loop starts; from then on the loop repaints only
    // parts. It does not render, so run() does that after the call.
    void TownScreen::drawOpening()
    {
        const int32_t prevWidth = _prev.area().width;
        norvane::Blit( norvane::AGG::GetICN( ICN::SMALLBAR, SMALLBAR_STATUS ), _display, _origin.x + prevWidth, _origin.y + bottomBarY );

        RedrawIcons( _castle, _heroes, _origin );
        _topBar.SetArmy( _heroes.second != nullptr ? &_heroes.second->GetArmy() : &_castle.GetGarrison() );
        redrawTopBar();
        _bottomBar.SetArmy( nullptr );
        if ( _heroes.first != nullptr ) {
            _heroes.first->MovePointsScaleFixed();
            _bottomBar.SetArmy( &_heroes.first->GetArmy() );
            // If the construction window opened first and a hero was hired there, the fade is
            // still at 0 and the troops are left to the fading picture.
            if ( _guestAlpha == 255 ) {
                _bottomBar.Redraw( _display );
            }
        }

        norvane::drawResourcePanel( _kingdom.GetFunds(), _display, _origin );
        if ( swapAndMeetingShown() ) {
            _swap.draw( _display );
            _meeting.draw( _display );
        }

        redrawView();

        // With fewer than two towns there is nothing to switch to. This must come before the
        // buttons are drawn so that they are drawn as disabled. handleInput() and statusText() ask
        // isEnabled(), so hotkeys, repeats and hints stop working too.
        if ( _readOnly || _kingdom.GetCastles().size() < 2 ) {
            _prev.disable();
            _next.disable();
        }
        _prev.draw( _display );
        _next.draw( _display );
        _exit.draw( _display );
        Game::passAnimationDelay( Game::DELAY_TOWN_FRAME );
    }

    // The bars are matched to the current heroes first, because paintLowerPanel() draws whatever
    // armies they hold.
    void TownScreen::drawFrame()
    {
        setBarsToHeroes();
        redrawView();
        paintLowerPanel();
        // The status line repaints only when its message changes; it is put back and shown again so that the frame
        // pays for it as when the mouse moved.
        _status.ShowMessage( statusText() );
        _status.Hide();
        _status.Show();
    }

    // The painting is kept apart from the rendering so that drawFrame() can paint the same panel
    // as part of a larger frame.
    void TownScreen::drawLowerPanel()
    {
        paintLowerPanel();
        _display.render();
    }

    // Repaints what changes while the screen is open: troops, town name, funds and the hero
    // buttons. It does not restore the background or the portraits, so a change of heroes also
    // needs RedrawIcons().
    void TownScreen::paintLowerPanel()
    {
        redrawTopBar();
        if ( _bottomBar.isValid() && _guestAlpha == 255 ) {
            _bottomBar.Redraw( _display );
        }
        norvane::drawCastleName( _castle, _display, _origin );
        norvane::drawResourcePanel( _kingdom.GetFunds(), _display, _origin );
        if ( swapAndMeetingShown() ) {
            _swap.draw( _display );
            _meeting.draw( _display );
        }
        if ( _exit.isPressed() ) {
            _exit.draw( _display );
        }
    }

    // Runs the screen until it is left and returns where to go next; STAY is used only inside and
    // is never returned. Each pass of the loop handles one guest fade step or the input, then the
    // lower panel and status text, then the building fade and the animation.
    int TownScreen::run( const bool openConstructionWindow )
    {
        if ( Settings::Get().ExtGameUseFade() ) {
            norvane::FadeDisplay( townScreenFadeMs );
        }
        _window.render();
        AGG::PlayMusic( MUS::FromRace( _castle.GetRace() ), true, true );

        // A town without a castle ignores the request and opens as usual. If the construction
        // window asks for another town, run() returns before this town's screen has been drawn.
        if ( openConstructionWindow && _castle.isCastle() ) {
            uint32_t building = 0;
            const int result = _castle.openConstructionDialog( building );
            const int exit = afterConstruction( result, building, true );
            if ( exit != STAY ) {
                return exit;
            }
        }
        drawOpening();
        _display.render();

        LocalEvent & le = LocalEvent::Get();
        while ( le.HandleEvents( true, false ) ) {
            // Emptied on each pass so that the hint belongs to what is under the mouse now. During
            // a fade handleInput() is skipped and it stays empty, so the status bar falls back on
            // the date or a fixed hint.
            _frameText.clear();

            if ( _guestAlpha < 255 ) {
                if ( Game::validateAnimationDelay( Game::DELAY_TOWN_FADE ) ) {
                    // From 0 the alpha reaches 250 after 25 steps, and the 26th would give 260, so
                    // it is cut to 255. Landing on exactly 255 matters: the other methods test for
                    // that value, and a larger one would not fit the uint8_t passed below.
                    _guestAlpha = std::min( _guestAlpha + 10, 255 );
                    norvane::AlphaBlit( _guestPicture, _display, _origin.x + guestPicturePlace.x, _origin.y + guestPicturePlace.y,
                                        static_cast<uint8_t>( _guestAlpha ) );
                    // These buttons start at rows 348 and 346, just above the picture's first row
                    // 356, so they are drawn again to keep them on top of it.
                    if ( swapAndMeetingShown() ) {
                        _swap.draw( _display );
                        _meeting.draw( _display );
                    }
                    _display.render();
                }
            }
            else if ( _fade.GetBuild() == 0 || _fade.IsFadeDone() ) {
                // Reached only with no guest fade running and no building still fading in. Any
                // result but STAY ends the screen at once, and the destructor then does the
                // closing work.
                const int exit = handleInput();
                if ( exit != STAY ) {
                    return exit;
                }
            }

            // The flag is not cleared here but with the next town frame or fade step further down,
            // so the panel can be repainted on several passes in a row.
            if ( _redraw ) {
                drawLowerPanel();
            }

            // Comes after the input, because handleInput() is what fills _frameText for this pass.
            _status.ShowMessage( statusText() );

            // The fade moves on before it is tested, so a building is bought in the same pass in
            // which its fade ends.
            const bool fadeAdvanced = _fade.UpdateFadeBuilding();
            if ( _fade.IsFadeDone() && _fade.GetBuild() != 0 ) {
                // Kept in a local because it is needed after the purchase, and the fade is stopped
                // only at the end of this block.
                const uint32_t bought = _fade.GetBuild();
                _castle.BuyBuilding( bought );
                // The captain's portrait replaces the crest when no hero stands guard, so the
                // icons have to be painted again now that isBuild() can report him. That paints
                // over both army bars, which are then drawn again.
                if ( bought == BUILD_CAPTAIN ) {
                    RedrawIcons( _castle, _heroes, _origin );
                    redrawTopBar();
                    if ( _bottomBar.isValid() ) {
                        _bottomBar.Redraw( _display );
                    }
                }
                // The purchase has just changed the funds, so the panel is refreshed here without
                // waiting for _redraw. The name is drawn again as well.
                norvane::drawCastleName( _castle, _display, _origin );
                norvane::drawResourcePanel( _kingdom.GetFunds(), _display, _origin );
                _display.render();
                _fade.StopFadeBuilding();
            }

            if ( Game::validateAnimationDelay( Game::DELAY_TOWN_FRAME ) ) {
                redrawView();
                _display.render();
                // Advanced only after the frame is drawn and only when the town frame delay has
                // passed. Redraws caused by a fade step alone reuse the same index, so a fade does
                // not speed up the animation.
                ++castleAnimationIndex();
                // If a fade step fell in this same pass, the flag stays set and the lower panel is
                // painted once more on the next one.
                _redraw = fadeAdvanced;
            }
            else if ( fadeAdvanced ) {
                redrawView();
                _display.render();
                _redraw = false;
            }
        }
        return LEAVE;
    }

    // Handles one pass of mouse and keys. Leaving and switching towns come first, then the side
    // areas, the army bars, the heroes and at last the buildings. A hero click returns early, so
    // it cannot also open a building that lies under it.
    int TownScreen::handleInput()
    {
        LocalEvent & le = LocalEvent::Get();

        drawTownScreenButton( _exit, le.MousePressLeft( _exit.area() ), _display );
        for ( norvane::Button * button : { &_prev, &_next } ) {
            if ( button->isEnabled() ) {
                drawTownScreenButton( *button, le.MousePressLeft( button->area() ), _display );
            }
        }

        if ( le.MouseClickLeft( _exit.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
             Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            return LEAVE;
        }
        // isEnabled() stands first so that it guards the hotkey and the held-button repeat as well
        // as the click. The repeat lets the player run through the towns by holding the button
        // down.
        if ( _prev.isEnabled() &&
             ( le.MouseClickLeft( _prev.area() ) || Game::HotKeyPressEvent( Game::EVENT_MOVE_LEFT ) || _prevRepeat.isDelayPassed() ) ) {
            return PREVIOUS;
        }
        if ( _next.isEnabled() &&
             ( le.MouseClickLeft( _next.area() ) || Game::HotKeyPressEvent( Game::EVENT_MOVE_RIGHT ) || _nextRepeat.isDelayPassed() ) ) {
            return NEXT;
        }

        if ( le.MouseClickLeft( _incomeArea ) ) {
            // It has to be a named variable: a temporary would be destroyed at the end of its own
            // statement, before the window opens. As a local it lasts until the window has closed.
            const norvane::ButtonRestorer exitOff( _exit, _display );
            norvane::showKingdomIncome( _kingdom, Dialog::OK );
        }
        else if ( le.MousePressRight( _incomeArea ) ) {
            norvane::showKingdomIncome( _kingdom, 0 );
        }
        else if ( le.MousePressRight( _exit.area() ) ) {
            Dialog::Message( Translation::gettext( "Exit" ), Translation::gettext( "Exit this menu." ), LegacyFont::NORMAL );
        }
        else if ( le.MousePressRight( _next.area() ) ) {
            Dialog::Message( Translation::gettext( "Show next town" ), Translation::gettext( "Click to show next town." ),
                             LegacyFont::NORMAL );
        }
        else if ( le.MousePressRight( _prev.area() ) ) {
            Dialog::Message( Translation::gettext( "Show previous town" ), Translation::gettext( "Click to show previous town." ),
                             LegacyFont::NORMAL );
        }

        // The bars share one selection, so the bar under the mouse acts with the other as its partner.
        if ( _bottomBar.isValid() ) {
            if ( le.MouseCursor( _topBar.GetArea() ) ) {
                // The call stands to the left of || on purpose. With _redraw first, a flag that is
                // already set would skip the call and the bar would miss its events. The || keeps
                // a request made earlier.
                _redraw = _topBar.QueueEventProcessing( _bottomBar, &_frameText ) || _redraw;
            }
            else if ( le.MouseCursor( _bottomBar.GetArea() ) ) {
                _redraw = _bottomBar.QueueEventProcessing( _topBar, &_frameText ) || _redraw;
            }
        }
        else if ( le.MouseCursor( _topBar.GetArea() ) ) {
            _redraw = _topBar.QueueEventProcessing( &_frameText ) || _redraw;
        }

        // In a read-only view the heroes can be neither moved nor opened.
        if ( !_readOnly && handleHeroes() ) {
            return STAY;
        }

        uint32_t hotkeyBuilding = 0;
        for ( const TownHotkey & hotkey : townHotkeys ) {
            if ( Game::HotKeyPressEvent( hotkey.event ) ) {
                hotkeyBuilding = hotkey.building;
                break;
            }
        }

        // The picture painted last lies on top, so the walk goes from the back of the drawing order.
        for ( auto entry = _cache.rbegin(); entry != _cache.rend(); ++entry ) {
            const uint32_t building = entry->id;
            // The cache may list buildings that do not stand yet. They are passed over, so they
            // neither react to the mouse nor answer to a hotkey.
            if ( !_castle.isBuild( building ) ) {
                continue;
            }
            // The cached id is the bit of one guild level, so comparing with BUILD_MAGEGUILD1
            // alone would miss a guild drawn under a higher level.
            const bool hotkeyHit = hotkeyBuilding != 0 &&
                                   ( building == hotkeyBuilding || ( hotkeyBuilding == BUILD_MAGEGUILD1 && isTownMageGuild( building ) ) );
            // Only the first hit sets the text, which is the topmost building. A hint already left
            // by an army bar is also kept.
            if ( le.MouseCursor( entry->coord ) && _frameText.empty() ) {
                if ( isTownDwelling( building ) ) {
                    _frameText = Translation::gettext( "Recruit %{name}" );
                    StringReplace( _frameText, "%{name}", Monster( _castle.GetRace(), building ).GetMultiName() );
                }
                else {
                    _frameText = norvane::textOrEmpty( norvane::getBuildingName( _castle.GetRace(), static_cast<building_t>( building ) ) );
                }
            }

            if ( le.MousePressRight( entry->coord ) ) {
                if ( isTownDwelling( building ) ) {
                    Dialog::DwellingInfo( Monster( _castle.GetRace(), building ), _castle.getMonstersInDwelling( building ) );
                }
                else {
                    Dialog::Message( townBuildingName( _castle, building ),
                                     norvane::textOrEmpty( Castle::GetDescriptionBuilding( building, _castle.GetRace() ) ),
                                     LegacyFont::NORMAL );
                }
                // Stops the walk so that a building hidden behind this one does not open its own
                // description too.
                break;
            }
            if ( le.MouseClickLeft( entry->coord ) || hotkeyHit ) {
                // A troop still selected in a bar is let go before the building opens, as its
                // window may change the armies or the heroes.
                _topBar.ResetSelected();
                _bottomBar.ResetSelected();
                return handleBuilding( building );
            }
        }
        return STAY;
    }

    // Moves of a hero between the entrance and the guard post, and the heroes' own screens. True when a click was taken.
    bool TownScreen::handleHeroes()
    {
        // An area means different things depending on who is present. With guardians allowed and
        // only a guest in town, a click on the crest moves him to the guard post, while a click on
        // his own portrait opens his screen. With both heroes present, a click on either portrait
        // opens that hero, and moving is left to the swap button.
        LocalEvent & le = LocalEvent::Get();
        Heroes * guest = _heroes.first;
        Heroes * guard = _heroes.second;

        if ( Settings::Get().ExtCastleAllowGuardians() ) {
            if ( guest != nullptr && guard != nullptr ) {
                if ( le.MouseClickLeft( _swap.area() ) ) {
                    // The local guest and guard pointers describe the old places after a swap, so
                    // this branch works from _heroes and returns. The bars must be reset before
                    // the next repaint, or they would show the armies in their former rows.
                    _castle.SwapCastleHeroes( _heroes );
                    setBarsToHeroes();
                    RedrawIcons( _castle, _heroes, _origin );
                    _redraw = true;
                    return true;
                }
                if ( le.MouseClickLeft( _meeting.area() ) ) {
                    guest->MeetingDialog( *guard );
                    _redraw = true;
                    return true;
                }
            }
            else if ( guest != nullptr && le.MouseClickLeft( _crestArea ) ) {
                // With no guard hero the post is held by the garrison, and its troops have to fit
                // into the guest's army. If they do not, nothing moves and only the message
                // appears, but the click still counts as taken.
                if ( guest->GetArmy().CanJoinTroops( _castle.GetGarrison() ) ) {
                    _castle.SwapCastleHeroes( _heroes );
                    setBarsToHeroes();
                    RedrawIcons( _castle, _heroes, _origin );
                    _redraw = true;
                }
                else {
                    Dialog::Message( Translation::gettext( "Army joining" ),
                                     Translation::gettext( "Unable to merge two armies together. Rearrange monsters manually before moving "
                                                           "the hero to the garrison." ),
                                     LegacyFont::NORMAL, Dialog::OK );
                }
                return true;
            }
            else if ( guard != nullptr && le.MouseClickLeft( _guestArea ) ) {
                _castle.SwapCastleHeroes( _heroes );
                setBarsToHeroes();
                RedrawIcons( _castle, _heroes, _origin );
                _redraw = true;
                return true;
            }
        }

        Heroes * opened = nullptr;
        // Reached when no move took the click, or when guardians are not allowed; in that case a
        // portrait only opens its hero.
        if ( guard != nullptr && le.MouseClickLeft( _crestArea ) ) {
            opened = guard;
        }
        else if ( guest != nullptr && le.MouseClickLeft( _guestArea ) ) {
            opened = guest;
        }
        if ( opened == nullptr ) {
            return false;
        }
        // Has to be set before the hero's screen opens. It stays off until the town screen is
        // destroyed.
        Game::SetUpdateSoundsOnFocusUpdate( false );
        Game::OpenHeroesDialog( *opened, false, false, false );
        _topBar.ResetSelected();
        _bottomBar.ResetSelected();
        _redraw = true;
        return true;
    }

    // Offers a book to each hero present who has none, the guard first. The results are not
    // checked, since handleBuilding() opens the mage guild afterwards in any case.
    void TownScreen::offerSpellBooks()
    {
        bool guardHasNoRoom = false;
        bool guestHasNoRoom = false;
        for ( Heroes * hero : { _heroes.second, _heroes.first } ) {
            if ( hero == nullptr || hero->HaveSpellBook() ) {
                continue;
            }
            // The room is tested before the offer, so a hero with a full bag gets no offer and is
            // only remembered for the message below.
            if ( !hero->IsFullBagArtifacts() ) {
                hero->BuySpellBook( &_castle, 0 );
            }
            else {
                ( hero == _heroes.second ? guardHasNoRoom : guestHasNoRoom ) = true;
            }
        }
        if ( !guardHasNoRoom && !guestHasNoRoom ) {
            return;
        }
        // A flag is set only for a hero that exists, so neither dereference can meet null. When
        // both lack room, one message appears and names the guard.
        const Heroes & named = guardHasNoRoom ? *_heroes.second : *_heroes.first;
        Dialog::Message( named.GetName(),
                         Translation::gettext( "You must purchase a spell book to use the mage guild, but you currently have no room for a "
                                               "spell book. Try giving one of your artifacts to another hero." ),
                         LegacyFont::NORMAL, Dialog::OK );
    }

    // Opens the window that belongs to a building. Mage guilds and dwellings are handled before
    // the switch because each covers a group of bits, while a case label matches a single value.
    // Only the construction window can make this return something other than STAY.
    int TownScreen::handleBuilding( const uint32_t building )
    {
        const std::string name = townBuildingName( _castle, building );
        const std::string description = norvane::textOrEmpty( Castle::GetDescriptionBuilding( building, _castle.GetRace() ) );
        const int race = _castle.GetRace();

        // In a read-only view these five show their description instead of a window in which
        // something could be bought, traded or built. Dwellings are refused separately below,
        // without a message.
        if ( _readOnly && ( building == BUILD_SHIPYARD || building == BUILD_WELL || building == BUILD_MARKETPLACE ||
                            building == BUILD_CASTLE || building == BUILD_TENT ) ) {
            Dialog::Message( name, description, LegacyFont::NORMAL, Dialog::OK );
            return STAY;
        }
        if ( isTownMageGuild( building ) ) {
            const norvane::ButtonRestorer exitOff( _exit, _display );
            offerSpellBooks();
            _castle.OpenMageGuild( _heroes );
            return STAY;
        }
        if ( isTownDwelling( building ) ) {
            if ( _readOnly ) {
                return STAY;
            }
            const norvane::ButtonRestorer exitOff( _exit, _display );
            // The monster type comes from GetActualDwelling(), while the number on offer is looked
            // up with the building that was clicked.
            const Troop troop = Dialog::RecruitMonster( Monster( race, _castle.GetActualDwelling( building ) ),
                                                        _castle.getMonstersInDwelling( building ), true, -65 );
            if ( _castle.RecruitMonster( troop, true ) ) {
                // Recruiting changes both the funds and the troops, so the lower panel has to be
                // repainted.
                _redraw = true;
            }
            return STAY;
        }

        switch ( building ) {
            case BUILD_THIEVESGUILD:
                Dialog::ThievesGuild( false );
                break;
            case BUILD_TAVERN: {
                const norvane::ButtonRestorer exitOff( _exit, _display );
                _castle.OpenTavern();
                break;
            }
            case BUILD_SHIPYARD: {
                const norvane::ButtonRestorer exitOff( _exit, _display );
                // The && keeps the order: the boat is bought only after the player agrees, and the
                // fade starts only if the purchase succeeded.
                if ( Dialog::BuyBoat( _castle.AllowBuyBoat() ) == Dialog::OK && _castle.BuyBoat() ) {
                    _fade.StartFadeBuilding( BUILD_SHIPYARD );
                }
                break;
            }
            case BUILD_WELL:
                _castle.OpenWell();
                _redraw = true;
                break;
            case BUILD_MARKETPLACE: {
                const norvane::ButtonRestorer exitOff( _exit, _display );
                Dialog::Marketplace( _kingdom, false );
                _redraw = true;
                break;
            }
            case BUILD_CASTLE: {
                uint32_t chosen = 0;
                const int result = _castle.openConstructionDialog( chosen );
                // chosen stays 0 when no building was picked, and afterConstruction() then starts
                // no fade. Its result is passed on, so the construction window can take the player
                // straight to another town.
                return afterConstruction( result, chosen, false );
            }
            case BUILD_TENT: {
                const norvane::ButtonRestorer exitOff( _exit, _display );
                if ( !_castle.Modes( Castle::ALLOWCASTLE ) ) {
                    Dialog::Message( Translation::gettext( "Town" ), Translation::gettext( "This town may not be upgraded to a castle." ),
                                     LegacyFont::NORMAL, Dialog::OK );
                }
                else if ( _castle.DialogBuyCastle( true ) == Dialog::OK ) {
                    AGG::PlaySound( M82::BUILDTWN, false );
                    // The fade gets BUILD_CASTLE, not the clicked BUILD_TENT, because the building
                    // it holds is the one bought when it ends.
                    _fade.StartFadeBuilding( BUILD_CASTLE );
                }
                break;
            }
            // A left click on a turret does nothing. Its description is still available by right
            // press, which handleInput() deals with before coming here.
            case BUILD_LEFTTURRET:
            case BUILD_RIGHTTURRET:
                break;
            default: {
                const norvane::ButtonRestorer exitOff( _exit, _display );
                Dialog::Message( name, description, LegacyFont::NORMAL, Dialog::OK );
                break;
            }
        }
        return STAY;
    }

    // The first match wins: fixed buttons and areas, then the heroes' portraits, then the hint
    // handleInput() left for this pass, and the date when nothing else applies. It only reads
    // state, so it can be called at any point of a pass.
    std::string TownScreen::statusText() const
    {
        const LocalEvent & le = LocalEvent::Get();
        if ( le.MouseCursor( _exit.area() ) ) {
            return Translation::gettext( _castle.isCastle() ? "Exit Castle" : "Exit Town" );
        }
        if ( le.MouseCursor( _incomeArea ) ) {
            return Translation::gettext( "Show Income" );
        }
        if ( _prev.isEnabled() && le.MouseCursor( _prev.area() ) ) {
            return Translation::gettext( "Show previous town" );
        }
        if ( _next.isEnabled() && le.MouseCursor( _next.area() ) ) {
            return Translation::gettext( "Show next town" );
        }
        if ( swapAndMeetingShown() ) {
            if ( le.MouseCursor( _swap.area() ) ) {
                return Translation::gettext( "Swap Heroes" );
            }
            if ( le.MouseCursor( _meeting.area() ) ) {
                return Translation::gettext( "Meeting Heroes" );
            }
        }
        // Comes before _frameText, so a portrait shows this hint even if a building behind it has
        // set a text. An empty guard or guest place has no hint of its own.
        if ( ( _heroes.second != nullptr && le.MouseCursor( _crestArea ) ) ||
             ( _heroes.first != nullptr && le.MouseCursor( _guestArea ) ) ) {
            return Translation::gettext( "View Hero" );
        }
        return _frameText.empty() ? _dateText : _frameText;
    }
} // namespace CastleDialog

int Castle::OpenDialog( const bool readOnly, const bool openConstructionWindow )
{
    // Recorded before the answerer is asked, so the entry is made whether or not the screen opens.
    // std::to_string() turns the flags into digits: a read-only call without the construction
    // window ends in "1 0".
    Interface::Basic::Get().record( "Castle::OpenDialog " + _name + " " + std::to_string( readOnly ) + " " +
                                    std::to_string( openConstructionWindow ) );
    const OpenDialogAnswerer & answerer = castleDialogAnswerer();
    // A stored function replaces the screen completely: no TownScreen is built, and its return
    // value goes to the caller as if the screen had returned it.
    if ( answerer ) {
        return answerer( *this, readOnly, openConstructionWindow );
    }

    // The screen is a local, so its destructor runs after run() has given its result but before
    // the caller receives it. A building still fading in has therefore been bought by the time the
    // caller acts on the result.
    CastleDialog::TownScreen screen( *this, readOnly );
    return screen.run( openConstructionWindow );
}

// The function stays in force for all later calls, for every town. Storing an empty one brings the
// real screen back.
void Castle::SetOpenDialogAnswerer( OpenDialogAnswerer answerer )
{
    castleDialogAnswerer() = std::move( answerer );
}
