/*
 * Runs the window in which the player picks how many creatures of one kind to buy, and a pop-up
 * that shows the same creature and price while the right button is held. The buying window opens
 * at the largest count that stock and funds allow; each input turn changes the form or the count,
 * recomputes the total price and repaints everything from that state. The result is a troop, with
 * a count of zero when the player backs out; no funds are taken here, so paying is left to the
 * caller. Drawing goes straight to the display, so the area under a window is saved before the
 * first drawing and put back at the end.
 */
#include "dialog_recruit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "agg_image.h"
#include "bin_info.h"
#include "cursor.h"
#include "dialog_game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "icn_derived.h"
#include "image.h"
#include "keys.h"
#include "kingdom.h"
#include "localevent.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"
#include "ui_timed_event.h"
#include "world.h"

// Named, so that the unity build keeps these apart from the other dialogs' helpers.
namespace RecruitWindowParts {
    namespace {
        // Generated sheets: the Min button, and the Max button's look while nothing can be bought.
        constexpr int minButtonSheet = 883;
        constexpr int maxDisabledSheet = 907;

        // Up and Down repeat while held.
        constexpr uint64_t repeatFirstMs = 500;
        constexpr uint64_t repeatNextMs = 100;

        // The shadow lies 16 pixels to the left and below.
        constexpr int32_t shadowOffset = 16;

        // The gold icon of "RESOURCE.ICN".
        constexpr uint32_t goldIcon = 6;

        // The second resource of a price, looked for in this order, with its icon and where the icon goes in the
        // cost row and in the total row.
        struct SecondResource
        {
            int resource;
            uint32_t icon;
            norvane::Point costAt;
            norvane::Point totalAt;
        };

        // The table's order decides which resource is shown when a price has more than one besides
        // gold, since the search stops at the first match. The positions are relative to the
        // window's top-left corner and differ slightly between icons.
        constexpr SecondResource secondResources[] = {
            { Resource::CRYSTAL, 4, { 222, 69 }, { 177, 194 } }, { Resource::MERCURY, 1, { 225, 72 }, { 180, 197 } },
            { Resource::WOOD, 0, { 225, 72 }, { 180, 197 } },    { Resource::ORE, 2, { 225, 72 }, { 180, 197 } },
            { Resource::SULFUR, 3, { 225, 75 }, { 180, 200 } },  { Resource::GEMS, 5, { 225, 75 }, { 180, 200 } },
        };

        // Returns null for a price in gold alone, and callers must test for that. The pointer
        // leads into the constant table above, so it stays valid for the whole run of the program.
        const SecondResource * secondResourceOf( const Funds & cost )
        {
            for ( const SecondResource & entry : secondResources ) {
                if ( cost.Get( entry.resource ) != 0 ) {
                    return &entry;
                }
            }
            return nullptr;
        }

        const norvane::FontType smallWhite{ norvane::FontSize::SMALL, norvane::FontColor::WHITE };

        // The left edge is the centre less half the text's width, in whole pixels: a text 41 wide
        // centred on 160 starts at 160 - 20 = 140.
        void drawCentred( const std::string & text, const int font, const int32_t centreX, const int32_t top, norvane::Image & output )
        {
            const Text line( text, font );
            line.Blit( centreX - line.w() / 2, top, output );
        }

        // An icon and its amount below it.
        void RedrawResourceInfo( const norvane::Sprite & icon, const norvane::Point & origin, const int32_t amount, const int32_t iconDx,
                                 const int32_t iconDy, const int32_t amountCentreDx, const int32_t amountDy )
        {
            // The icon is placed by its left edge but the amount by its centre, so the number
            // stays under the icon whatever its digit count. All offsets count from the window's
            // corner.
            norvane::Display & display = norvane::Display::instance();
            norvane::Blit( icon, display, origin.x + iconDx, origin.y + iconDy );
            drawCentred( std::to_string( amount ), LegacyFont::SMALL, origin.x + amountCentreDx, origin.y + amountDy, display );
        }

        // The window's picture with the two plates of the cost row and their caption.
        void drawRecruitWindow( norvane::Image & output, const norvane::Point & origin, const int sheet )
        {
            // The background goes first because the plates and the caption lie on top of it.
            norvane::Blit( norvane::AGG::GetICN( sheet, 0 ), output, origin.x, origin.y );
            const norvane::Sprite & plates = norvane::AGG::GetICN( ICN::BLDGXTRA, 0 );
            norvane::Copy( plates, 6, 59, output, origin.x + 144, origin.y + 55, 60, 12 );
            norvane::Copy( plates, 71, 59, output, origin.x + 204, origin.y + 55, 60, 12 );

            // The caption is centred over both plates together, 2 x 60 = 120 pixels wide, so a
            // translation of another length stays in the middle.
            const norvane::Text caption( Translation::gettext( "Cost per troop:" ), smallWhite );
            caption.draw( origin.x + 144 + ( 120 - caption.width() ) / 2, origin.y + 57, output );
        }

        // Draws the first frame of the creature's standing animation. A creature without such a
        // frame gets no picture, and the rest of the window is drawn as usual.
        void drawMonsterPicture( const norvane::Rect & area, const Monster & monster )
        {
            const Bin_Info::MonsterAnimInfo info = Bin_Info::GetMonsterInfo( static_cast<uint32_t>( monster.GetID() ) );
            // The table may be too short to hold the standing entry, or that entry may be empty;
            // both are tested before front() is called, which is undefined on an empty list.
            if ( info.animationFrames.size() <= Bin_Info::STAND || info.animationFrames[Bin_Info::STAND].empty() ) {
                return;
            }
            const int frame = info.animationFrames[Bin_Info::STAND].front();
            // A negative frame would turn into a huge index in the unsigned cast below.
            if ( frame < 0 ) {
                return;
            }
            const norvane::Sprite & picture = norvane::AGG::GetICN( monster.GetMonsterSprite(), static_cast<uint32_t>( frame ) );
            // The sprite's own horizontal offset is kept, but its vertical one is not used: the
            // height alone sets the top edge further down.
            int32_t x = area.x + 80 + picture.x();
            // A wide creature is moved 22 pixels to the left to bring its longer body nearer the
            // middle of the picture area.
            if ( monster.isWide() ) {
                x -= 22;
            }
            // The champion's picture sits one pixel too far left.
            if ( monster.GetID() == Monster::CHAMPION ) {
                ++x;
            }
            // The picture's bottom edge lands 135 pixels below the window's top whatever its
            // height, so creatures share one ground line, right above the "Available" text.
            norvane::Blit( picture, norvane::Display::instance(), x, area.y + 135 - picture.height() );
        }

        // The part shared by the buying window and the pop-up. The icons of the total row are
        // drawn on request, as the pop-up has no total to show.
        void RedrawMonsterInfo( const norvane::Rect & area, const Monster & monster, const uint32_t available, const bool showTotalIcons )
        {
            norvane::Display & display = norvane::Display::instance();
            const norvane::Point origin{ area.x, area.y };

            std::string title = Translation::gettext( "Recruit %{name}" );
            StringReplace( title, "%{name}", monster.GetMultiName() );
            drawCentred( title, LegacyFont::YELLOW_NORMAL, area.x + area.width / 2, area.y + 25, display );

            drawMonsterPicture( area, monster );

            const Funds cost = monster.GetCost();
            // With two resources the gold moves to the left to make room: its icon goes from 175
            // to 150 and its amount from 205 to 183, with the second amount at 240.
            const bool twoResources = cost.GetValidItemsCount() == 2;
            const norvane::Sprite & gold = norvane::AGG::GetICN( ICN::RESOURCE, goldIcon );
            RedrawResourceInfo( gold, origin, cost.gold, twoResources ? 150 : 175, 75, twoResources ? 183 : 205, 103 );
            if ( showTotalIcons ) {
                norvane::Blit( gold, display, area.x + ( twoResources ? 105 : 130 ), area.y + 200 );
            }

            const SecondResource * second = secondResourceOf( cost );
            if ( second != nullptr ) {
                const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::RESOURCE, second->icon );
                RedrawResourceInfo( icon, origin, cost.Get( second->resource ), second->costAt.x, second->costAt.y, 240, 103 );
                if ( showTotalIcons ) {
                    norvane::Blit( icon, display, area.x + second->totalAt.x, area.y + second->totalAt.y );
                }
            }

            std::string availableText = Translation::gettext( "Available: %{count}" );
            StringReplace( availableText, "%{count}", std::to_string( available ) );
            drawCentred( availableText, LegacyFont::SMALL, area.x + 80, area.y + 135, display );
        }

        // Repaints the background too, which wipes the previous numbers. Without that, a shorter
        // number would leave parts of a longer one visible, so this must come before
        // RedrawCurrentInfo.
        void RedrawStaticInfo( const norvane::Rect & area, const Monster & monster, const uint32_t available )
        {
            norvane::Display & display = norvane::Display::instance();
            drawRecruitWindow( display, { area.x, area.y }, ICN::RECRBKG );
            RedrawMonsterInfo( area, monster, available, true );
            Text( Translation::gettext( "Number to buy:" ), LegacyFont::SMALL ).Blit( area.x + 29, area.y + 163, display );
        }

        // "spent (kept)" of one resource.
        std::string spentAndKept( const int32_t spent, const int32_t held )
        {
            // Subtracted in 64 bits so that a large cost against small holdings cannot overflow.
            // Spending 500 out of 2000 gives "500 (1500)".
            const int64_t kept = static_cast<int64_t>( held ) - static_cast<int64_t>( spent );
            return std::to_string( spent ) + " (" + std::to_string( kept ) + ")";
        }

        // Draws what changes with the count, over the fresh background from RedrawStaticInfo. An
        // empty label draws no word under the count.
        void RedrawCurrentInfo( const norvane::Point & origin, const uint32_t count, const Funds & unitCost, const Funds & totalCost,
                                const Funds & funds, const std::string & label )
        {
            norvane::Display & display = norvane::Display::instance();
            drawCentred( std::to_string( count ), LegacyFont::NORMAL, origin.x + 167, origin.y + 161, display );

            // The second resource is chosen by the unit price and not by the total: at a count of
            // zero the total is all zeros, and the second column would vanish.
            const SecondResource * second = secondResourceOf( unitCost );
            const std::string goldLine = spentAndKept( totalCost.gold, funds.gold );
            if ( second == nullptr ) {
                drawCentred( goldLine, LegacyFont::SMALL, origin.x + 160, origin.y + 228, display );
            }
            else {
                drawCentred( goldLine, LegacyFont::SMALL, origin.x + 133, origin.y + 228, display );
                drawCentred( spentAndKept( totalCost.Get( second->resource ), funds.Get( second->resource ) ), LegacyFont::SMALL,
                             origin.x + 195, origin.y + 228, display );
            }

            drawCentred( label, LegacyFont::SMALL, origin.x + 167, origin.y + 180, display );
        }

        Kingdom & currentKingdom()
        {
            return world.GetKingdom( Settings::Get().GetPlayers().getCurrentColor() );
        }

        // Both buttons follow the left button while it is held on them.
        void followLeftButton( norvane::ButtonBase & button, norvane::Display & display )
        {
            // Disabled and hidden buttons are left alone, so the hidden form arrows are not
            // painted by a press on their place.
            if ( button.isDisabled() || button.isHidden() ) {
                return;
            }
            LocalEvent::Get().MousePressLeft( button.area() ) ? button.drawOnPress( display ) : button.drawOnRelease( display );
        }

        // Lives for one showing of the window: the constructor saves the screen and draws, run()
        // handles input until a choice is made, and the destructor puts the screen back. The total
        // is kept equal to the unit price times the count, so each change of the count must update
        // both before redraw().
        class RecruitWindow
        {
        public:
            // Members are initialised in the order of their declaration, not of this list. The
            // area has to be known before the restorer and the buttons are built from it, and the
            // restorer must copy the screen before the body draws anything.
            RecruitWindow( const Monster & monster, const uint32_t available, const bool allowDowngrade, const int32_t yOffset )
                : _display( norvane::Display::instance() ),
                  _cursor( true, Cursor::POINTER ),
                  _kingdom( currentKingdom() ),
                  _forms( allowDowngrade ? Dialog::RecruitForms( monster ) : std::vector<Monster>{ monster } ),
                  _available( available ),
                  _area( placement( yOffset ) ),
                  _restorer( _display, _area.x - shadowOffset, _area.y, _area.width + shadowOffset, _area.height + shadowOffset ),
                  _ok( _area.x + 34, _area.y + 249, ICN::RECRUIT, 8, 9 ),
                  _cancel( _area.x + 187, _area.y + 249, ICN::RECRUIT, 6, 7 ),
                  _max( _area.x + 229, _area.y + 156, norvane::AGG::GetICN( ICN::RECRUIT, 4 ), norvane::AGG::GetICN( ICN::RECRUIT, 5 ),
                        norvane::AGG::GetICN( maxDisabledSheet, 0 ) ),
                  _min( _area.x + 229, _area.y + 156, norvane::AGG::GetICN( minButtonSheet, 0 ), norvane::AGG::GetICN( minButtonSheet, 1 ),
                        {} ),
                  _up( _area.x + 205, _area.y + 154, ICN::RECRUIT, 0, 1 ),
                  _down( _area.x + 205, _area.y + 169, ICN::RECRUIT, 2, 3 ),
                  _nextForm( _area.x + 24, _area.y + 80, norvane::AGG::TURNED_RECRUIT_ARROWS_FIRST, 0, 1 ),
                  _previousForm( _area.x + 121, _area.y + 80, norvane::AGG::TURNED_RECRUIT_ARROWS_SECOND, 0, 1 ),
                  _upRepeat( [this] { return _up.isPressed(); }, repeatFirstMs, repeatNextMs, Game::DelayClockNow ),
                  _downRepeat( [this] { return _down.isPressed(); }, repeatFirstMs, repeatNextMs, Game::DelayClockNow )
            {
                _up.subscribe( &_upRepeat );
                _down.subscribe( &_downRepeat );
                // With a single form there is nothing to switch to, so both arrows are disabled
                // and hidden; handleTurn() tests the same list size before it looks at their
                // clicks and keys.
                if ( _forms.size() < 2 ) {
                    for ( norvane::ButtonBase * button : { &_nextForm, &_previousForm } ) {
                        button->disable();
                        button->hide();
                    }
                }

                resetToMaximum();
                // Nothing can be bought, for lack of stock or of funds. With both Max and Min
                // disabled, the label helper leaves them so and the label stays empty.
                if ( _maximum == 0 ) {
                    _ok.disable();
                    _max.disable();
                    _min.disable();
                }
                // Has to follow the disabling above, because it reads the buttons' state to decide
                // whether there is a label at all.
                setAtMaximum();

                // The shadow is painted once, here; redraw() covers just the window itself, so a
                // second shadow is never laid over the first.
                norvane::Blit( norvane::AGG::GetICN( ICN::RECRBKG, 1 ), _display, _area.x - shadowOffset, _area.y + shadowOffset );
                redraw();
            }

            // The repeat timers' callbacks hold this object's address, and a copy's timers would
            // go on asking the original's buttons.
            RecruitWindow( const RecruitWindow & ) = delete;
            RecruitWindow & operator=( const RecruitWindow & ) = delete;

            ~RecruitWindow()
            {
                // The timers are destroyed with this object, so the buttons let go of them first.
                _up.unsubscribe();
                _down.unsubscribe();
                // Restoring changes the image in memory; the render call after it brings it to the
                // screen.
                _restorer.restore();
                _display.render();
            }

            // Returns the form on view with the chosen count. Cancel, the exit key and the end of
            // event handling all give a count of zero, which the caller must read as no purchase.
            Troop run()
            {
                LocalEvent & le = LocalEvent::Get();
                while ( le.HandleEvents( true, false ) ) {
                    const std::array<norvane::ButtonBase *, 8> buttons{ &_ok, &_cancel, &_up, &_down, &_nextForm, &_previousForm, &_max, &_min };
                    for ( norvane::ButtonBase * button : buttons ) {
                        followLeftButton( *button, _display );
                    }

                    // Runs before the closing tests, so that OK and the returned count reflect
                    // what was done in this same turn.
                    const bool monsterClicked = handleTurn();

                    if ( ( _ok.isEnabled() && le.MouseClickLeft( _ok.area() ) )
                         || ( _ok.isEnabled() && Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) ) {
                        return { currentMonster(), _count };
                    }
                    // The exit key is ignored in a turn in which the monster's own dialog was
                    // opened, so that the key press that closed that dialog does not close this
                    // window as well. A click on Cancel counts regardless.
                    if ( le.MouseClickLeft( _cancel.area() ) || ( !monsterClicked && Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) ) {
                        return { currentMonster(), 0 };
                    }
                }
                return { currentMonster(), 0 };
            }

        private:
            // Centres the window and then moves it by the offset; a positive one moves it down.
            static norvane::Rect placement( const int32_t yOffset )
            {
                const norvane::Display & display = norvane::Display::instance();
                const norvane::Sprite & background = norvane::AGG::GetICN( ICN::RECRBKG, 0 );
                return { ( display.width() - background.width() ) / 2, ( display.height() - background.height() ) / 2 + yOffset,
                         background.width(), background.height() };
            }

            const Monster & currentMonster() const { return _forms[_form]; }

            // The window's count moves to the current form's maximum.
            void resetToMaximum()
            {
                _unitCost = currentMonster().GetCost();
                _maximum = Dialog::CalculateMax( _unitCost, _kingdom.GetFunds(), _available );
                _count = _maximum;
                _total = _unitCost * _count;
            }

            bool maxOrMinEnabled() const { return _max.isEnabled() || _min.isEnabled(); }

            void setAtMaximum() { _label = maxOrMinEnabled() ? Dialog::SwitchMaxMinButtons( _max, _min, true ) : std::string(); }

            // Sets the label after a change of the count by keys, wheel or arrows. Between the
            // ends there is no label and the buttons stay as they were. The maximum is tested
            // first, so when it is 1 the label reads "Max" and not "Min".
            void applyLabelRule()
            {
                _label.clear();
                if ( !maxOrMinEnabled() ) {
                    return;
                }
                if ( _count == _maximum ) {
                    _label = Dialog::SwitchMaxMinButtons( _max, _min, true );
                }
                else if ( _count == 1 ) {
                    _label = Dialog::SwitchMaxMinButtons( _max, _min, false );
                }
            }

            // One turn's actions but the closing ones; true when the monster was left-clicked.
            bool handleTurn()
            {
                LocalEvent & le = LocalEvent::Get();

                if ( _forms.size() > 1 ) {
                    const bool next = le.MouseClickLeft( _nextForm.area() ) || le.KeyPress( KEY_LEFT );
                    // Previous is considered when next did not happen, so pressing both in one
                    // turn moves one way and not back and forth.
                    const bool previous = !next && ( le.MouseClickLeft( _previousForm.area() ) || le.KeyPress( KEY_RIGHT ) );
                    if ( next || previous ) {
                        // The index wraps at both ends. The size is added before subtracting
                        // because the index is unsigned: with three forms, previous from 0 gives
                        // (0 + 3 - 1) % 3 = 2.
                        _form = next ? ( _form + 1 ) % _forms.size() : ( _form + _forms.size() - 1 ) % _forms.size();
                        resetToMaximum();
                        setAtMaximum();
                        redraw();
                        return false;
                    }
                }

                const norvane::Rect monsterArea{ _area.x + 40, _area.y + 35, 75, 95 };
                // The creature's dialog shows the whole available stock, not the count chosen so
                // far. The window is redrawn when that dialog returns.
                if ( le.MousePressRight( monsterArea ) ) {
                    Dialog::ArmyInfo( Troop( currentMonster(), _available ), Dialog::ARMYINFO_DISMISS_DISABLED, false );
                    redraw();
                    return false;
                }
                if ( le.MouseClickLeft( monsterArea ) ) {
                    Dialog::ArmyInfo( Troop( currentMonster(), _available ), Dialog::ARMYINFO_DISMISS_DISABLED | Dialog::ARMYINFO_FULL, false );
                    redraw();
                    return true;
                }

                // A typed number can move the count by any distance, so the total is multiplied
                // out anew and not stepped by one unit price.
                if ( PressIntKey( _maximum, _count ) ) {
                    _total = _unitCost * _count;
                    applyLabelRule();
                    redraw();
                    return false;
                }

                const norvane::Rect countArea{ _area.x + 130, _area.y + 155, 100, 30 };
                // The conditions are tried from left to right and stop at the first that holds, so
                // the repeat timer is asked when no wheel, click or key has already called for a
                // step.
                const bool up = le.MouseWheelUp( countArea ) || le.MouseClickLeft( _up.area() ) || le.KeyPress( KEY_UP ) || _upRepeat.isDelayPassed();
                // At the maximum the step is not taken and the turn goes on to the tests below.
                if ( up && _count < _maximum ) {
                    ++_count;
                    _total += _unitCost;
                    applyLabelRule();
                    redraw();
                    return false;
                }

                const bool down
                    = le.MouseWheelDn( countArea ) || le.MouseClickLeft( _down.area() ) || le.KeyPress( KEY_DOWN ) || _downRepeat.isDelayPassed();
                // The test against zero also keeps the unsigned count from wrapping round to a
                // huge number.
                if ( down && _count > 0 ) {
                    --_count;
                    _total -= _unitCost;
                    applyLabelRule();
                    redraw();
                    return false;
                }

                // Max and Min lie on the same spot, and a click on one enables the other. The else
                // below matters: with two separate tests, the click that chose Max could be taken
                // at once as a click on Min and undo it.
                if ( _max.isEnabled() && le.MouseClickLeft( _max.area() ) && _count != _maximum ) {
                    _label = Dialog::SwitchMaxMinButtons( _max, _min, true );
                    _count = _maximum;
                    _total = _unitCost * _maximum;
                    redraw();
                }
                else if ( _min.isEnabled() && le.MouseClickLeft( _min.area() ) && _count != 1 ) {
                    _label = Dialog::SwitchMaxMinButtons( _max, _min, false );
                    _count = 1;
                    _total = _unitCost;
                    redraw();
                }
                return false;
            }

            // Paints the whole window from the current state, from the background up to the
            // buttons, and renders once at the end so that no half-drawn picture is shown. Call it
            // after the count, the total and the label have been brought into line.
            void redraw()
            {
                RedrawStaticInfo( _area, currentMonster(), _available );
                RedrawCurrentInfo( { _area.x, _area.y }, _count, _unitCost, _total, _kingdom.GetFunds(), _label );

                // OK follows the count: stepping down to zero disables it, and stepping up again
                // enables it. It is drawn after this, so its look matches.
                if ( _count > 0 ) {
                    _ok.enable();
                }
                else {
                    _ok.disable();
                }
                _ok.draw( _display );
                _cancel.draw( _display );
                // Max and Min share one place, so a Max that is disabled because the count stands
                // at the maximum is left out to make way for Min. When nothing can be bought it is
                // drawn in its disabled look.
                if ( _maximum == 0 || _max.isEnabled() ) {
                    _max.draw( _display );
                }
                if ( _min.isEnabled() ) {
                    _min.draw( _display );
                }
                _up.draw( _display );
                _down.draw( _display );
                _nextForm.draw( _display );
                _previousForm.draw( _display );
                _display.render();
            }

            norvane::Display & _display;
            const CursorRestorer _cursor;
            // A reference and not a copy, so the funds shown are those the kingdom has at each
            // redraw.
            const Kingdom & _kingdom;
            const std::vector<Monster> _forms;
            // Index into the forms; 0 is the monster the window was opened with.
            size_t _form{ 0 };
            const uint32_t _available;
            // Must stay declared ahead of the restorer and the buttons, whose initialisers read
            // it.
            const norvane::Rect _area;
            norvane::ImageRestorer _restorer;

            Funds _unitCost;
            // The unit price times the count.
            Funds _total;
            uint32_t _maximum{ 0 };
            uint32_t _count{ 0 };
            std::string _label;

            norvane::Button _ok;
            norvane::Button _cancel;
            norvane::ButtonSprite _max;
            norvane::ButtonSprite _min;
            norvane::Button _up;
            norvane::Button _down;
            norvane::Button _nextForm;
            norvane::Button _previousForm;
            // Both timers' callbacks read the Up and Down buttons, which are declared earlier and
            // therefore outlive them.
            norvane::TimedEventValidator _upRepeat;
            norvane::TimedEventValidator _downRepeat;
        };
    } // namespace
} // namespace RecruitWindowParts

// Takes the smallest of the stock and, for each resource in the price, how many units the funds
// cover. With 10 available at 1000 gold and 1 crystal each, and funds of 5500 gold and 3 crystals,
// the limits are 10, 3 and 5, so the result is 3. A price of nothing gives the whole stock.
uint32_t Dialog::CalculateMax( const Funds & unitCost, const Funds & funds, const uint32_t available )
{
    uint64_t most = available;
    for ( const int resource : { Resource::WOOD, Resource::MERCURY, Resource::ORE, Resource::SULFUR, Resource::CRYSTAL, Resource::GEMS, Resource::GOLD } ) {
        const int64_t asked = unitCost.Get( resource );
        // Skips resources the price does not ask for, which also keeps zero out of the division.
        if ( asked <= 0 ) {
            continue;
        }
        // Negative holdings count as none; cast to unsigned as they are, they would look like
        // enormous wealth.
        const int64_t held = std::max<int64_t>( funds.Get( resource ), 0 );
        most = std::min( most, static_cast<uint64_t>( held / asked ) );
    }
    // The value starts at the 32-bit stock and can only shrink, so the cast loses nothing.
    return static_cast<uint32_t>( most );
}

uint32_t Dialog::CalculateMax( const Monster & monster, const Kingdom & kingdom, const uint32_t available )
{
    return CalculateMax( monster.GetCost(), kingdom.GetFunds(), available );
}

// Enables the button that leads away from the current end and disables the other, then returns the
// translated name of the end where the count stands. So at the maximum Min can be clicked while
// the label reads "Max".
std::string Dialog::SwitchMaxMinButtons( norvane::ButtonBase & maxButton, norvane::ButtonBase & minButton, const bool atMax )
{
    // Both disabled means that nothing can be bought, and that state is kept: neither button is
    // revived and the label is empty.
    if ( maxButton.isDisabled() && minButton.isDisabled() ) {
        return {};
    }
    if ( atMax ) {
        maxButton.disable();
        minButton.enable();
        return Translation::gettext( "Max" );
    }
    minButton.disable();
    maxButton.enable();
    return Translation::gettext( "Min" );
}

// Lists the monster first and then its downgrades, step by step. The walk ends at the first
// monster already in the list, so one whose downgrade is itself ends it, and so would a longer
// circle. If A leads to B and B to itself, the result is A, B.
std::vector<Monster> Dialog::RecruitForms( const Monster & monster )
{
    std::vector<Monster> forms{ monster };
    for ( Monster next = monster.GetDowngrade(); std::find( forms.begin(), forms.end(), next ) == forms.end(); next = next.GetDowngrade() ) {
        forms.push_back( next );
    }
    return forms;
}

// Returns once the player has decided. The result is built before the window object is destroyed,
// and its destructor then puts the screen back.
Troop Dialog::Windows::RecruitMonster( const Monster & monster, const uint32_t available, const bool allowDowngrade, const int32_t yOffset )
{
    RecruitWindowParts::RecruitWindow window( monster, available, allowDowngrade, yOffset );
    return window.run();
}

// Shows the creature, its price and the stock, with no buttons and no total row, and returns
// nothing.
void Dialog::Windows::DwellingInfo( const Monster & monster, const uint32_t available )
{
    const CursorRestorer cursor( false, Cursor::POINTER );
    norvane::Display & display = norvane::Display::instance();

    const norvane::Sprite & background = norvane::AGG::GetICN( ICN::RECR2BKG, 0 );
    // Centred across the screen, but with its top fixed at 224 pixels above the middle: on a
    // screen 480 high that is 240 - 224 = 16.
    const norvane::Rect area{ ( display.width() - background.width() ) / 2, display.height() / 2 - 224, background.width(), background.height() };
    const int32_t shadow = RecruitWindowParts::shadowOffset;
    // The saved area is wider and taller than the window by the shadow's offset, so that the
    // shadow is removed with it. It has to be saved before the first drawing below.
    norvane::ImageRestorer restorer( display, area.x - shadow, area.y, area.width + shadow, area.height + shadow );

    norvane::Blit( norvane::AGG::GetICN( ICN::RECR2BKG, 1 ), display, area.x - shadow, area.y + shadow );
    RecruitWindowParts::drawRecruitWindow( display, { area.x, area.y }, ICN::RECR2BKG );
    RecruitWindowParts::RedrawMonsterInfo( area, monster, available, false );
    display.render();

    LocalEvent & le = LocalEvent::Get();
    // Events are handled before the button is tested, so each pass sees its current state. The
    // loop also ends when event handling does.
    while ( le.HandleEvents( true, false ) && le.MousePressRight() ) {
        // Only the release ends the pop-up.
    }

    // Put back and rendered explicitly, so that the pop-up is gone from the screen by the time the
    // function returns.
    restorer.restore();
    display.render();
}
