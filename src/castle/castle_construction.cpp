// The town's build menu and the two small dialogs that belong to it: hiring a hero and buying the castle of a plain
// town. None of them changes the town by itself (only the garrison's formation changes at once): the window tells the
// town screen what the player chose, and the town screen pays for it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "agg_image.h"
#include "army.h"
#include "building_info.h"
#include "building_tables.h"
#include "captain.h"
#include "castle.h"
#include "castle_ui.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "dialog_message.h"
#include "game_hotkeys.h"
#include "ground.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "kingdom.h"
#include "localevent.h"
#include "maps.h"
#include "maps_tiles.h"
#include "payment.h"
#include "race.h"
#include "resource_box.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "statusbar.h"
#include "text.h"
#include "timing.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_button_group.h"
#include "ui_kingdom_income.h"
#include "ui_movable_sprite.h"
#include "ui_text.h"
#include "ui_timed_event.h"
#include "world.h"

namespace {
    // The window keeps this size on any display; a larger screen only moves its corner. Offsets in
    // the grid and in the drawing code count from that corner.
    constexpr int32_t constructionWidth = 640;
    constexpr int32_t constructionHeight = 480;

    // Holding a town button switches towns after half a second, then ten times a second.
    constexpr uint64_t townRepeatFirstMs = 500;
    constexpr uint64_t townRepeatNextMs = 100;

    constexpr uint32_t spreadIconFrame = 9;
    constexpr uint32_t groupedIconFrame = 10;
    constexpr uint32_t formationMarkerFrame = 11;
    // Unlike the three frames above, which come from the HSICONS sheet, this one is a frame of
    // TOWNWIND.
    constexpr uint32_t refusalMarkFrame = 12;

    // How a confirmed tile names its building to the town screen.
    enum class TileAnswer
    {
        // What the tile resolved to: the upgrade of a standing dwelling, the next guild level.
        RESOLVED,
        // The shrine for a Necromancer town, the tavern for any other.
        TAVERN,
        // The requested bit itself.
        FIXED
    };

    // One place of the grid. Its x and y count from the window's corner, so the constructor adds
    // the origin before it places the tile.
    struct TileSpot
    {
        uint32_t building;
        int32_t x;
        int32_t y;
        TileAnswer answer;
    };

    // The grid, in the order the tiles are drawn, clicked and described. The guild's request is filled in per town.
    constexpr std::array<TileSpot, 18> constructionGrid{ {
        { DWELLING_MONSTER1, 5, 2, TileAnswer::RESOLVED },
        { DWELLING_MONSTER2, 149, 2, TileAnswer::RESOLVED },
        { DWELLING_MONSTER3, 293, 2, TileAnswer::RESOLVED },
        { DWELLING_MONSTER4, 5, 77, TileAnswer::RESOLVED },
        { DWELLING_MONSTER5, 149, 77, TileAnswer::RESOLVED },
        { DWELLING_MONSTER6, 293, 77, TileAnswer::RESOLVED },
        { BUILD_MAGEGUILD1, 5, 157, TileAnswer::RESOLVED },
        { BUILD_TAVERN, 149, 157, TileAnswer::TAVERN },
        { BUILD_THIEVESGUILD, 293, 157, TileAnswer::FIXED },
        { BUILD_SHIPYARD, 5, 232, TileAnswer::FIXED },
        { BUILD_STATUE, 149, 232, TileAnswer::FIXED },
        { BUILD_MARKETPLACE, 293, 232, TileAnswer::FIXED },
        { BUILD_WELL, 5, 307, TileAnswer::FIXED },
        { BUILD_WEL2, 149, 307, TileAnswer::FIXED },
        { BUILD_SPEC, 293, 307, TileAnswer::FIXED },
        { BUILD_LEFTTURRET, 5, 387, TileAnswer::FIXED },
        { BUILD_RIGHTTURRET, 149, 387, TileAnswer::FIXED },
        { BUILD_MOAT, 293, 387, TileAnswer::FIXED },
    } };

    // The captain's tile stands apart from the grid: the constructor appends it after the 18 grid
    // tiles, which gives it index 18.
    constexpr int32_t captainTileX = 444;
    constexpr int32_t captainTileY = 165;

    // The next guild level to offer; a town with all five shows the fifth as built.
    uint32_t guildRequest( const int builtLevel )
    {
        // A level of 2 asks for BUILD_MAGEGUILD3. The default serves both level 4, where the fifth
        // is next, and level 5, where nothing is left to offer.
        switch ( builtLevel ) {
            case 0:
                return BUILD_MAGEGUILD1;
            case 1:
                return BUILD_MAGEGUILD2;
            case 2:
                return BUILD_MAGEGUILD3;
            case 3:
                return BUILD_MAGEGUILD4;
            default:
                return BUILD_MAGEGUILD5;
        }
    }

    std::string translated( const char * text )
    {
        return Translation::gettext( text );
    }

    // Called on every pass of an event loop, so a button goes back to its released picture as soon
    // as the mouse lets go or leaves it.
    void drawHeld( norvane::ButtonBase & button, const bool held, norvane::Image & output )
    {
        if ( held ) {
            button.drawOnPress( output );
        }
        else {
            button.drawOnRelease( output );
        }
    }

    // A hero on offer in one of the two hire boxes; a box may be empty.
    struct HireBox
    {
        // Points at one of the kingdom's recruits and is not owned here; null marks an empty box.
        Heroes * hero{ nullptr };
        // Worked out once when the window opens and not refreshed while it is open. It stays false
        // for an empty box.
        bool allowed{ false };
        // Filled by AllowBuyHero when it refuses, and shown in the status bar while the mouse is
        // over the box.
        std::string refusal;
        norvane::Rect area;
    };

    // The constructor lays out and paints the whole window once; run() then polls events and
    // repaints only what changes. Member order matters: the origin must be ready before the
    // restorer and the buttons that are placed by it. Copying is off because the repeat timers
    // hold lambdas that capture this, and the buttons hold pointers to those timers.
    class ConstructionWindow
    {
    public:
        explicit ConstructionWindow( Castle & castle );
        ConstructionWindow( const ConstructionWindow & ) = delete;
        ConstructionWindow & operator=( const ConstructionWindow & ) = delete;
        ~ConstructionWindow() = default;

        int run( uint32_t & building );

    private:
        // Held town buttons are timed on the stopwatch, which tests move by hand.
        norvane::TimedEventValidator::Clock repeatClock() const
        {
            // The lambda reads the stopwatch through this, so it is valid only as long as the
            // window stays where it was made.
            return [this] { return _stopwatch.getMs(); };
        }

        norvane::Rect iconArea( uint32_t frame, int32_t dx, int32_t dy ) const;
        void draw();
        void drawCaptainSkills();
        void drawHireBox( const HireBox & box );
        // Reads the formation from the garrison itself, so it must be called after the formation
        // has been changed, not before.
        void placeFormationMarker();

        // The building a confirmed tile stands for.
        uint32_t answerOf( size_t tile ) const;
        bool isActive( size_t tile ) const { return _active[tile]; }
        // The first active tile under the mouse, or the count of tiles for none.
        size_t tileUnderMouse() const;

        bool handleHireClicks();
        bool handleFormationClicks();
        void handleRightButtonHelp();
        void updateStatus();

        Castle & _castle;
        Kingdom & _kingdom;
        norvane::Display & _display;
        const norvane::Time _stopwatch;
        const norvane::Point _origin;
        const CursorRestorer _cursor;
        // Made in the initializer list, before draw() paints anything, so it is given the screen
        // area while the old picture is still there.
        norvane::ImageRestorer _restorer;
        // Fixed for the life of the window. The captain's skills, the formation icons, and their
        // clicks, help and hints all depend on it.
        const bool _captainBuilt;

        // Runs parallel to the active flags: the 18 grid tiles in grid order, then the captain.
        // Index i must mean the same tile in both lists and, below 18, in constructionGrid.
        std::vector<BuildingInfo> _tiles;
        std::vector<bool> _active;
        std::array<HireBox, 2> _hire;

        // Both icon areas are set even when there is no captain, so every use of them has to test
        // _captainBuilt first.
        norvane::Rect _spreadArea;
        norvane::Rect _groupedArea;
        norvane::MovableSprite _formationMarker;

        norvane::Button _prev;
        norvane::Button _next;
        norvane::Button _exit;
        norvane::TimedEventValidator _prevRepeat;
        norvane::TimedEventValidator _nextRepeat;
        StatusBar _status;
        // Set by draw(), because it depends on where the resource panel lands.
        norvane::Rect _treasuryArea;
    };

    // The origin centres the window: a 1024 by 768 display gives (1024 - 640) / 2 = 192 and (768 -
    // 480) / 2 = 144. The next button starts at the same x as the previous one, as its real place
    // depends on the width of the bar between them; draw() moves it there.
    ConstructionWindow::ConstructionWindow( Castle & castle )
        : _castle( castle ), _kingdom( world.GetKingdom( castle.GetColor() ) ), _display( norvane::Display::instance() ),
          _origin( ( _display.width() - constructionWidth ) / 2, ( _display.height() - constructionHeight ) / 2 ),
          _cursor( true, Cursor::POINTER ), _restorer( _display, _origin.x, _origin.y, constructionWidth, constructionHeight ),
          _captainBuilt( castle.isBuild( BUILD_CAPTAIN ) ), _prev( _origin.x, _origin.y + 461, ICN::SMALLBAR, 1, 2 ),
          _next( _origin.x, _origin.y + 461, ICN::SMALLBAR, 3, 4 ), _exit( _origin.x + 553, _origin.y + 428, ICN::TREASURY, 1, 2 ),
          _prevRepeat( [this] { return _prev.isPressed(); }, townRepeatFirstMs, townRepeatNextMs, repeatClock() ),
          _nextRepeat( [this] { return _next.isPressed(); }, townRepeatFirstMs, townRepeatNextMs, repeatClock() )
    {
        // The buttons keep the addresses of these members, which is why the subscription waits
        // until both sides have been made.
        _prev.subscribe( &_prevRepeat );
        _next.subscribe( &_nextRepeat );

        _tiles.reserve( constructionGrid.size() + 1 );
        for ( const TileSpot & spot : constructionGrid ) {
            // The grid names only the first guild level, so that entry is replaced by the level
            // the town needs next; all other entries pass through unchanged.
            const uint32_t request = spot.building == BUILD_MAGEGUILD1 ? guildRequest( castle.GetLevelMageGuild() ) : spot.building;
            _tiles.emplace_back( castle, static_cast<building_t>( request ) );
            _tiles.back().SetPos( _origin.x + spot.x, _origin.y + spot.y );
            // A Necromancer's tavern is drawn as an empty tile on a base-edition map and takes no input.
            const bool deadTavern =
                spot.building == BUILD_TAVERN && castle.GetRace() == Race::NECROMANCER && !Settings::Get().isCurrentMapBrannock();
            // A flag is pushed for an inactive tile too, so the indices stay in step. Such a tile
            // is still drawn; only tileUnderMouse() passes over it.
            _active.push_back( !deadTavern );
        }
        // Must stay the last tile: answerOf() takes any index past the grid to be the captain.
        _tiles.emplace_back( castle, BUILD_CAPTAIN );
        _tiles.back().SetPos( _origin.x + captainTileX, _origin.y + captainTileY );
        _active.push_back( true );

        const Recruits & recruits = _kingdom.GetRecruits();
        _hire[0].hero = recruits.GetHero1();
        _hire[1].hero = recruits.GetHero2();
        _hire[0].area = { _origin.x + 443, _origin.y + 260, 102, 93 };
        _hire[1].area = { _origin.x + 443, _origin.y + 363, 102, 94 };
        for ( HireBox & box : _hire ) {
            // The null test comes first, so the hiring rules are asked only about a real hero. The
            // same call stores the refusal text for the status bar.
            box.allowed = box.hero != nullptr && castle.AllowBuyHero( *box.hero, &box.refusal );
        }

        _spreadArea = iconArea( spreadIconFrame, 550, 220 );
        _groupedArea = iconArea( groupedIconFrame, 585, 220 );

        // Comes last because painting needs the tiles, the hire boxes and the icon areas to be
        // filled in.
        draw();
    }

    norvane::Rect ConstructionWindow::iconArea( const uint32_t frame, const int32_t dx, const int32_t dy ) const
    {
        // The size comes from the sprite itself, so the clickable area matches the picture that
        // draw() puts there.
        const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::HSICONS, frame );
        return { _origin.x + dx, _origin.y + dy, icon.width(), icon.height() };
    }

    // Paints from back to front: the background first, then the town picture, tiles, captain's
    // part, hire boxes, bottom bar and treasury. It also settles positions that depend on sprite
    // sizes, namely the next button, the status text and the treasury area, so it has to run
    // before any event is handled.
    void ConstructionWindow::draw()
    {
        const int32_t x = _origin.x;
        const int32_t y = _origin.y;

        norvane::Blit( norvane::AGG::GetICN( ICN::CASLWIND, 0 ), _display, x, y );
        // Without a captain, plain stone covers the 110 by 84 corner where the skills and the
        // formation icons would be. Source and target use the same offset, so the stone's pattern
        // lines up with the window.
        if ( !_captainBuilt ) {
            norvane::Blit( norvane::AGG::GetICN( ICN::STONEBAK, 0 ), 530, 163, _display, x + 530, y + 163, 110, 84 );
        }

        _castle.DrawImageCastle( { x + 459, y + 5 } );
        const Text name( _castle.GetName(), LegacyFont::SMALL );
        // Half the text width is taken off to centre the name: one 60 pixels wide starts at 538 -
        // 30 = 508.
        name.Blit( x + 538 - name.w() / 2, y + 1, _display );

        for ( const BuildingInfo & tile : _tiles ) {
            tile.Redraw();
        }

        if ( _captainBuilt ) {
            drawCaptainSkills();
            norvane::Blit( norvane::AGG::GetICN( ICN::HSICONS, spreadIconFrame ), _display, _spreadArea.x, _spreadArea.y );
            norvane::Blit( norvane::AGG::GetICN( ICN::HSICONS, groupedIconFrame ), _display, _groupedArea.x, _groupedArea.y );
            _formationMarker = norvane::AGG::GetICN( ICN::HSICONS, formationMarkerFrame );
            placeFormationMarker();
        }

        for ( const HireBox & box : _hire ) {
            drawHireBox( box );
        }

        const norvane::Sprite & bar = norvane::AGG::GetICN( ICN::SMALLBAR, 0 );
        const int32_t buttonWidth = norvane::AGG::GetICN( ICN::SMALLBAR, 1 ).width();
        // The bottom row is built from left to right: previous button, bar, next button. The bar
        // starts where the first button ends, and the next button where the bar ends.
        norvane::Blit( bar, _display, x + buttonWidth, y + 461 );
        _status.SetCenter( x + buttonWidth + bar.width() / 2, y + 473 );
        _next.setPosition( x + buttonWidth + bar.width(), y + 461 );

        // With fewer than two towns there is nowhere to switch to. run() tests isEnabled(), so
        // disabling the buttons also turns off their hot keys and the repeat.
        if ( _kingdom.GetCastles().size() < 2 ) {
            _prev.disable();
            _next.disable();
        }
        _prev.draw( _display );
        _next.draw( _display );
        _exit.draw( _display );

        const norvane::Rect panel = norvane::drawResourcePanel( _kingdom.GetFunds(), _display, _origin );
        // The panel reaches under the exit button, which keeps its own clicks.
        _treasuryArea = { panel.x, panel.y, panel.width, _exit.area().y - panel.y - 3 };

        _display.render();
    }

    void ConstructionWindow::drawCaptainSkills()
    {
        const Captain & captain = _castle.GetCaptain();
        // The values must stand in the order of the skill numbers, since the loop reads them at
        // skill - 1. That index relies on ATTACK being 1 and KNOWLEDGE being 4.
        const std::array<int, 4> values{ captain.GetAttack(), captain.GetDefense(), captain.GetPower(), captain.GetKnowledge() };
        for ( int skill = Skill::Primary::ATTACK; skill <= Skill::Primary::KNOWLEDGE; ++skill ) {
            // Rows are 12 pixels apart: skill 1 is written at 168 and skill 4 at 168 + 36 = 204.
            const int32_t rowY = _origin.y + 168 + 12 * ( skill - 1 );
            const Text label( std::string( Skill::Primary::String( skill ) ) + " ", LegacyFont::SMALL );
            label.Blit( _origin.x + 535, rowY, _display );
            const Text value( std::to_string( values[static_cast<size_t>( skill - 1 )] ), LegacyFont::SMALL );
            value.Blit( _origin.x + 625, rowY, _display );
        }
    }

    void ConstructionWindow::drawHireBox( const HireBox & box )
    {
        if ( box.hero != nullptr ) {
            box.hero->PortraitRedraw( box.area.x, box.area.y, Heroes::PORT_BIG, _display );
        }
        else {
            // An empty box is painted over with colour 0, so the background does not show through.
            norvane::Fill( _display, box.area.x, box.area.y, 102, 93, 0 );
        }
        // An empty box is never allowed, so it gets the mark as well.
        if ( !box.allowed ) {
            const norvane::Sprite & mark = norvane::AGG::GetICN( ICN::TOWNWIND, refusalMarkFrame );
            // The mark is placed by its lower right corner, at 99 and 91 within the box: a mark 20
            // pixels wide starts at 79.
            norvane::Blit( mark, _display, box.area.x + 99 - mark.width(), box.area.y + 91 - mark.height() );
        }
    }

    // One pixel up and to the left of the icon of the formation in force.
    void ConstructionWindow::placeFormationMarker()
    {
        const norvane::Rect & icon = _castle.GetGarrison().isSpreadFormat() ? _spreadArea : _groupedArea;
        _formationMarker.setPosition( icon.x - 1, icon.y - 1 );
    }

    // Turns a tile index into the bit that run() hands to the town screen. The grid's answer kind
    // decides whether the tile's own building, the race or the grid entry gives the bit.
    uint32_t ConstructionWindow::answerOf( const size_t tile ) const
    {
        if ( tile >= constructionGrid.size() ) {
            return BUILD_CAPTAIN;
        }
        switch ( constructionGrid[tile].answer ) {
            case TileAnswer::RESOLVED:
                return _tiles[tile].getBuilding();
            case TileAnswer::TAVERN:
                // The grid asks for BUILD_TAVERN for every race, so the Necromancer's shrine has
                // to be put in here, or the town screen would be told to build a tavern.
                return _castle.GetRace() == Race::NECROMANCER ? BUILD_SHRINE : BUILD_TAVERN;
            case TileAnswer::FIXED:
                break;
        }
        return constructionGrid[tile].building;
    }

    size_t ConstructionWindow::tileUnderMouse() const
    {
        // Looks through the tiles in grid order and stops at the first hit. Callers must compare
        // the result with the tile count before using it as an index, as a miss gives one past the
        // end.
        const LocalEvent & le = LocalEvent::Get();
        for ( size_t i = 0; i < _tiles.size(); ++i ) {
            if ( isActive( i ) && le.MouseCursor( _tiles[i].GetArea() ) ) {
                return i;
            }
        }
        return _tiles.size();
    }

    // True only when a hero was really hired. A cancelled dialog, a refused hire and no click at
    // all give false, and the window stays open.
    bool ConstructionWindow::handleHireClicks()
    {
        LocalEvent & le = LocalEvent::Get();
        for ( const HireBox & box : _hire ) {
            if ( box.hero == nullptr || !le.MouseClickLeft( box.area ) ) {
                continue;
            }
            int answer = Dialog::CANCEL;
            {
                // The inner block limits the restorer to the time the dialog is up, so it is gone
                // before the hire is attempted.
                const norvane::ButtonRestorer exitDisabled( _exit, _display );
                answer = _castle.DialogBuyHero( box.hero );
            }
            // A hire the town refuses after all reports nothing hired and leaves the window open.
            return answer == Dialog::OK && _castle.RecruitHero( box.hero ) != nullptr;
        }
        return false;
    }

    bool ConstructionWindow::handleFormationClicks()
    {
        if ( !_captainBuilt ) {
            return false;
        }
        LocalEvent & le = LocalEvent::Get();
        Army & garrison = _castle.GetGarrison();
        // Only a click on the formation not in force counts; a click on the current one does
        // nothing. The two flags therefore cannot both be true.
        const bool toSpread = !garrison.isSpreadFormat() && le.MouseClickLeft( _spreadArea );
        const bool toGrouped = !toSpread && garrison.isSpreadFormat() && le.MouseClickLeft( _groupedArea );
        if ( !toSpread && !toGrouped ) {
            return false;
        }
        // One of the flags is set by now, so a false toSpread means grouped. The garrison changes
        // at once and keeps the new formation however the window is closed.
        garrison.SetSpreadFormat( toSpread );
        placeFormationMarker();
        _display.render();
        return true;
    }

    // The first area that matches ends the search, so one press opens at most one help text or
    // hero screen.
    void ConstructionWindow::handleRightButtonHelp()
    {
        LocalEvent & le = LocalEvent::Get();
        if ( _captainBuilt && le.MousePressRight( _spreadArea ) ) {
            Dialog::Message( translated( "Spread Formation" ),
                             translated( "'Spread' combat formation spreads your armies from the top to the bottom of the battlefield, "
                                         "with at least one empty space between each army." ),
                             LegacyFont::NORMAL );
            return;
        }
        if ( _captainBuilt && le.MousePressRight( _groupedArea ) ) {
            Dialog::Message( translated( "Grouped Formation" ),
                             translated( "'Grouped' combat formation bunches your army toget her in the center of your side of the "
                                         "battlefield." ),
                             LegacyFont::NORMAL );
            return;
        }
        for ( const HireBox & box : _hire ) {
            if ( box.hero != nullptr && le.MousePressRight( box.area ) ) {
                LocalEvent::GetClean();
                box.hero->OpenDialog( true, false, false, false );
                _display.render();
                return;
            }
        }
        // Help is given for the town buttons even when they are disabled, unlike the status bar,
        // which ignores them then.
        if ( le.MousePressRight( _next.area() ) ) {
            Dialog::Message( translated( "Show next town" ), translated( "Click to show next town." ), LegacyFont::NORMAL );
        }
        else if ( le.MousePressRight( _prev.area() ) ) {
            Dialog::Message( translated( "Show previous town" ), translated( "Click to show previous town." ), LegacyFont::NORMAL );
        }
    }

    // Runs on each pass and shows one message, chosen by priority: tiles first, then the hire
    // boxes, then the other controls. The plain window title is the fallback, and it replaces an
    // old hint once the mouse has moved off.
    void ConstructionWindow::updateStatus()
    {
        const LocalEvent & le = LocalEvent::Get();
        const size_t tile = tileUnderMouse();
        if ( tile < _tiles.size() ) {
            _tiles[tile].SetStatusMessage( _status );
            return;
        }
        for ( const HireBox & box : _hire ) {
            if ( box.hero == nullptr || !le.MouseCursor( box.area ) ) {
                continue;
            }
            if ( box.allowed ) {
                // Names are put in after translation, so a translation may place them in its own
                // order.
                std::string text = translated( "Recruit %{name} the %{race}" );
                StringReplace( text, "%{name}", box.hero->GetName() );
                StringReplace( text, "%{race}", Race::String( box.hero->GetRace() ) );
                _status.ShowMessage( text );
            }
            else {
                _status.ShowMessage( box.refusal );
            }
            return;
        }

        std::string text;
        if ( _captainBuilt && le.MouseCursor( _spreadArea ) ) {
            text = translated( "Set garrison combat formation to 'Spread'" );
        }
        else if ( _captainBuilt && le.MouseCursor( _groupedArea ) ) {
            text = translated( "Set garrison combat formation to 'Grouped'" );
        }
        else if ( le.MouseCursor( _exit.area() ) ) {
            text = translated( "Exit Castle Options" );
        }
        else if ( le.MouseCursor( _treasuryArea ) ) {
            text = translated( "Show Income" );
        }
        else if ( _prev.isEnabled() && le.MouseCursor( _prev.area() ) ) {
            text = translated( "Show previous town" );
        }
        else if ( _next.isEnabled() && le.MouseCursor( _next.area() ) ) {
            text = translated( "Show next town" );
        }
        else {
            text = translated( "Castle Options" );
        }
        _status.ShowMessage( text );
    }

    // Handles events until something ends the window, and the value returned tells the town screen
    // what that was. The building is written only together with 3; every other result leaves it as
    // it was passed in.
    int ConstructionWindow::run( uint32_t & building )
    {
        LocalEvent & le = LocalEvent::Get();
        while ( le.HandleEvents( true, false ) ) {
            // Button pictures are updated before any click is examined, so a press shows even on a
            // pass that goes on to leave the loop.
            drawHeld( _exit, le.MousePressLeft( _exit.area() ), _display );
            for ( norvane::ButtonBase * button : { &_prev, &_next } ) {
                if ( button->isEnabled() ) {
                    drawHeld( *button, le.MousePressLeft( button->area() ), _display );
                }
            }

            if ( le.MouseClickLeft( _exit.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
                 Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
                return 0;
            }
            // A click, the hot key and a long hold all lead to the same result. The enabled test
            // guards all three, so a kingdom with a single town cannot leave this way.
            if ( _prev.isEnabled() &&
                 ( le.MouseClickLeft( _prev.area() ) || Game::HotKeyPressEvent( Game::EVENT_MOVE_LEFT ) || _prevRepeat.isDelayPassed() ) ) {
                return 2;
            }
            if ( _next.isEnabled() && ( le.MouseClickLeft( _next.area() ) || Game::HotKeyPressEvent( Game::EVENT_MOVE_RIGHT ) ||
                                        _nextRepeat.isDelayPassed() ) ) {
                return 1;
            }

            if ( le.MouseClickLeft( _treasuryArea ) ) {
                const norvane::ButtonRestorer exitDisabled( _exit, _display );
                // A left click opens the income window with an OK button; the right press below
                // passes 0 and asks for no button.
                norvane::showKingdomIncome( _kingdom, Dialog::OK );
            }
            else if ( le.MousePressRight( _treasuryArea ) ) {
                norvane::showKingdomIncome( _kingdom, 0 );
            }
            else if ( le.MousePressRight( _exit.area() ) ) {
                Dialog::Message( translated( "Exit" ), translated( "Exit this menu." ), LegacyFont::NORMAL );
            }

            const size_t tile = tileUnderMouse();
            if ( tile < _tiles.size() && _tiles[tile].QueueEventProcessing( _exit ) ) {
                // Only the choice is reported here. Nothing has been bought yet, so the caller
                // still has to make the purchase.
                building = answerOf( tile );
                return 3;
            }

            if ( handleHireClicks() ) {
                // Here, unlike with a building, the deal is already done: RecruitHero has run, and
                // the caller must not hire again.
                return 4;
            }
            // The result is not needed, as the method has already moved the marker and shown it.
            handleFormationClicks();
            handleRightButtonHelp();
            updateStatus();
        }
        // Reached when the event loop itself ends, which counts as closing the window.
        return 0;
    }

    // The first ground frame of the town's entrance in the town-base sheet; none for water.
    bool townBaseFrame( const int ground, uint32_t & frame )
    {
        struct GroundFrame
        {
            int ground;
            uint32_t frame;
        };
        // Each ground owns ten frames, five for each of the two rows DrawImageCastle paints; that
        // is why the starts are ten apart.
        constexpr std::array<GroundFrame, 8> frames{ { { Maps::Ground::DESERT, 40 },
                                                       { Maps::Ground::SNOW, 10 },
                                                       { Maps::Ground::SWAMP, 20 },
                                                       { Maps::Ground::WASTELAND, 60 },
                                                       { Maps::Ground::BEACH, 70 },
                                                       { Maps::Ground::LAVA, 30 },
                                                       { Maps::Ground::DIRT, 50 },
                                                       { Maps::Ground::GRASS, 0 } } };
        for ( const GroundFrame & entry : frames ) {
            if ( entry.ground == ground ) {
                frame = entry.frame;
                return true;
            }
        }
        // The frame is left untouched on failure, so callers have to check the result before using
        // it.
        return false;
    }

    // The first frame of the race's town in the town sheet: castles, then the same race without one 16 frames on.
    uint32_t townFrame( const int race, const bool hasCastle )
    {
        struct RaceFrame
        {
            int race;
            uint32_t frame;
        };
        // Starts are 32 apart, because each race has 16 frames with a castle and 16 without. A
        // Wizard town without a castle starts at 128 + 16 = 144.
        constexpr std::array<RaceFrame, 6> frames{ { { Race::KNIGHT, 0 },
                                                     { Race::BARBARIAN, 32 },
                                                     { Race::SORCERESS, 64 },
                                                     { Race::WARLOCK, 96 },
                                                     { Race::WIZARD, 128 },
                                                     { Race::NECROMANCER, 160 } } };
        // A race missing from the table keeps 0 and so gets the Knight's pictures.
        uint32_t first = 0;
        for ( const RaceFrame & entry : frames ) {
            if ( entry.race == race ) {
                first = entry.frame;
            }
        }
        return hasCastle ? first : first + 16;
    }

    void blitAtOffset( const int icn, const uint32_t frame, norvane::Image & output, const int32_t x, const int32_t y )
    {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( icn, frame );
        // Each sprite carries its own offset inside its 32-pixel cell. Without adding it, trimmed
        // sprites would shift towards the upper left and the pieces would not join.
        norvane::Blit( sprite, output, x + sprite.x(), y + sprite.y() );
    }
} // namespace

int Castle::openConstructionDialog( uint32_t & building )
{
    // Leaves before the building is cleared, so in a town without a castle the caller's value
    // stays as it was.
    if ( !isCastle() ) {
        return 0;
    }
    // A caller that gets any result but 3 from the window finds BUILD_NOTHING here rather than an
    // earlier choice.
    building = 0;
    ConstructionWindow window( *this );
    return window.run( building );
}

// Measures the title, text and price first, because the frame's height depends on them, then
// paints everything relative to the frame and waits for an answer. It changes nothing in the town;
// the caller hires the hero after an OK.
int Castle::DialogBuyHero( const Heroes * hero ) const
{
    if ( hero == nullptr ) {
        return Dialog::CANCEL;
    }

    const int buttonSheet = Settings::Get().ExtGameEvilInterface() ? ICN::SYSTEME : ICN::SYSTEM;
    const CursorRestorer cursor( true, Cursor::POINTER );
    norvane::Display & display = norvane::Display::instance();

    TextBox title( translated( "Recruit Hero" ), LegacyFont::YELLOW_NORMAL, 244 );

    // The spell book is not counted as an artifact.
    uint32_t artifacts = hero->GetCountArtifacts();
    // The count is unsigned, so it is lowered only when it is above zero. A hero with three
    // artifacts, one of them the book, is described as having two.
    if ( artifacts > 0 && hero->hasArtifact( Artifact( Artifact::MAGIC_BOOK ) ) ) {
        --artifacts;
    }
    std::string text = translated( "%{name} is a level %{value} %{race} " );
    if ( artifacts == 0 ) {
        text += translated( "without artifacts." );
    }
    else if ( artifacts == 1 ) {
        text += translated( "with 1 artifact." );
    }
    else {
        text += translated( "with %{count} artifacts." );
    }
    // Replacement happens once the sentence is complete. The count marker occurs only in the
    // plural form, so for none or one artifact its replacement finds nothing.
    StringReplace( text, "%{name}", hero->GetName() );
    StringReplace( text, "%{value}", hero->GetLevel() );
    StringReplace( text, "%{race}", Race::String( hero->GetRace() ) );
    StringReplace( text, "%{count}", static_cast<int>( artifacts ) );
    TextBox body( text, LegacyFont::NORMAL, 244 );

    // The price depends on the hero's level and wraps to the same 244 pixels as the texts.
    Resource::BoxSprite price( PaymentConditions::RecruitHero( hero->GetLevel() ), 244 );
    const norvane::Sprite & portraitFrame = norvane::AGG::GetICN( ICN::SURRENDR, 4 );

    const Dialog::FrameBox frame( title.h() + portraitFrame.height() + body.h() + 30 + price.GetArea().height, true );
    const norvane::Rect & area = frame.area;

    title.Blit( area.x + ( area.width - title.w() ) / 2, area.y, display );
    const int32_t frameX = area.x + ( area.width - portraitFrame.width() ) / 2;
    norvane::Blit( portraitFrame, display, frameX, area.y + title.h() + 10 );
    // The frame is painted first and the portrait over it, 5 pixels in from the left and 6 from
    // the top (16 - 10).
    hero->PortraitRedraw( frameX + 5, area.y + title.h() + 16, Heroes::PORT_BIG, display );
    const int32_t bodyY = area.y + title.h() + 16 + portraitFrame.height() + 10;
    body.Blit( area.x, bodyY, display );
    price.SetPos( area.x, bodyY + body.h() + 10 );
    price.Redraw();

    const norvane::Sprite & okSprite = norvane::AGG::GetICN( buttonSheet, 1 );
    const norvane::Sprite & cancelSprite = norvane::AGG::GetICN( buttonSheet, 3 );
    // Both buttons sit on the bottom edge of the area, OK at the left and Cancel at the right,
    // placed by the size of their released pictures.
    norvane::Button okButton( area.x, area.y + area.height - okSprite.height(), buttonSheet, 1, 2 );
    norvane::Button cancelButton( area.x + area.width - cancelSprite.width(), area.y + area.height - cancelSprite.height(), buttonSheet, 3,
                                  4 );
    // A hero who cannot be hired still gets the dialog, with his price and description, but only
    // Cancel works.
    if ( !AllowBuyHero( *hero ) ) {
        okButton.disable();
    }
    okButton.draw( display );
    cancelButton.draw( display );
    display.render();

    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents( true, false ) ) {
        if ( okButton.isEnabled() ) {
            drawHeld( okButton, le.MousePressLeft( okButton.area() ), display );
        }
        drawHeld( cancelButton, le.MousePressLeft( cancelButton.area() ), display );

        // The ready key confirms only what the OK button would: a refused hire stays refused.
        if ( okButton.isEnabled() && ( le.MouseClickLeft( okButton.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) ) {
            return Dialog::OK;
        }
        if ( le.MouseClickLeft( cancelButton.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
            return Dialog::CANCEL;
        }
    }
    // An event loop that ends without an answer counts as a refusal, so no hire follows from it.
    return Dialog::CANCEL;
}

int Castle::DialogBuyCastle( const bool buttons ) const
{
    // The building's own dialog does the asking; this method only turns its yes or no into the
    // dialog codes. The object is temporary, and the town is not changed.
    const BuildingInfo castle( *this, BUILD_CASTLE );
    return castle.DialogBuyBuilding( buttons ) ? Dialog::OK : Dialog::CANCEL;
}

// Builds the picture from 32-pixel pieces, five across: two rows of ground, then the town over
// them. The order matters, because the town's lowest row lies on the upper ground row at 96 and
// would be hidden if the ground came later.
void Castle::DrawImageCastle( const norvane::Point & point ) const
{
    const int32_t index = GetIndex();
    uint32_t ground = 0;
    // A town outside the world's map has no ground to stand on.
    if ( !Maps::isValidAbsIndex( index ) || !townBaseFrame( world.GetTiles( index ).GetGround(), ground ) ) {
        return;
    }

    norvane::Display & display = norvane::Display::instance();
    for ( uint32_t i = 0; i < 5; ++i ) {
        const int32_t x = point.x + 32 * static_cast<int32_t>( i );
        // On snow, whose frames start at 10, the upper row takes frames 10 to 14 and the lower row
        // 15 to 19.
        blitAtOffset( ICN::OBJNTWBA, ground + i, display, x, point.y + 96 );
        blitAtOffset( ICN::OBJNTWBA, ground + 5 + i, display, x, point.y + 128 );
    }

    const uint32_t town = townFrame( _race, isCastle() );
    // The single top piece stands over the middle of the five columns: 64 is two cells of 32.
    blitAtOffset( ICN::OBJNTOWN, town, display, point.x + 64, point.y );
    for ( uint32_t i = 0; i < 5; ++i ) {
        const int32_t x = point.x + 32 * static_cast<int32_t>( i );
        // After the top piece come three rows of five, 16 frames in all. For a Sorceress castle,
        // which starts at 64, they are 65 to 69, 70 to 74 and 75 to 79.
        blitAtOffset( ICN::OBJNTOWN, town + 1 + i, display, x, point.y + 32 );
        blitAtOffset( ICN::OBJNTOWN, town + 6 + i, display, x, point.y + 64 );
        blitAtOffset( ICN::OBJNTOWN, town + 11 + i, display, x, point.y + 96 );
    }
}
