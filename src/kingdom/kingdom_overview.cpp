// The kingdom overview screen: the heroes list or the towns list, the income line,
// the treasury and the three buttons, in a 640 x 480 window over the adventure map.
#include "kingdom_overview.h"

#include <algorithm>
#include <string>

#include "agg_image.h"
#include "castle.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "interface_icons.h"
#include "localevent.h"
#include "mp2.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_kingdom_income.h"
#include "ui_scrollbar.h"
#include "ui_text.h"
#include "ui_window.h"
#include "world.h"

namespace {
    // The pointer of the adventure map.
    constexpr int overviewCursorTheme = 0x1000;

    // The fixed offsets in the drawing and layout code below are counted from the corner of an
    // area of this size, so changing it means moving the columns, lists and buttons by hand.
    constexpr int32_t overviewWidth = 640;
    constexpr int32_t overviewHeight = 480;

    // Frame numbers inside ICN::OVERVIEW. They must match the order of the pictures in that set,
    // so they cannot be renumbered to close the gaps at 9 and 12, frames that this screen does not
    // draw.
    enum : uint32_t
    {
        OVERVIEW_HEROES_RELEASED = 0,
        OVERVIEW_HEROES_PRESSED = 1,
        OVERVIEW_TOWNS_RELEASED = 2,
        OVERVIEW_TOWNS_PRESSED = 3,
        OVERVIEW_EXIT_RELEASED = 4,
        OVERVIEW_EXIT_PRESSED = 5,
        OVERVIEW_HEROES_HEADER = 6,
        OVERVIEW_TOWNS_HEADER = 7,
        OVERVIEW_EMPTY_ROW = 8,
        OVERVIEW_HERO_ROW = 10,
        OVERVIEW_TOWN_ROW = 11,
        OVERVIEW_TRACK = 13,
        OVERVIEW_LIGHTHOUSE = 14
    };

    // Frame numbers inside ICN::SCROLL, a different set from the one above: 0 is the up arrow here
    // but the released heroes button there, so the two enums must not be mixed.
    enum : uint32_t
    {
        OVERVIEW_SCROLL_UP = 0,
        OVERVIEW_SCROLL_UP_PRESSED = 1,
        OVERVIEW_SCROLL_DOWN = 2,
        OVERVIEW_SCROLL_DOWN_PRESSED = 3,
        OVERVIEW_SLIDER = 4
    };

    // Artifacts and the estates skill: what a kingdom earns beyond its mines and towns.
    constexpr int overviewExtraIncomeParts = Kingdom::INCOME_ARTIFACTS | Kingdom::INCOME_HEROES;

    // Resources in the order of the income and treasury columns, with the centre of each column.
    struct OverviewColumn
    {
        int resource;
        // Centre of the text in the income line, which RedrawIncomeInfo draws 408 pixels below the
        // window's origin.
        int32_t incomeX;
        // Centre of the amount in the treasury line, which RedrawFundsInfo draws 448 pixels below
        // the window's origin.
        int32_t fundsX;
    };

    // The two centres of a column differ by at most 2 pixels (wood has 54 and 56), because each
    // follows its own row of the background picture; one shared value would shift the text in some
    // columns.
    constexpr OverviewColumn overviewColumns[] = {
        { Resource::WOOD, 54, 56 },      { Resource::MERCURY, 146, 146 }, { Resource::ORE, 228, 226 },  { Resource::SULFUR, 294, 294 },
        { Resource::CRYSTAL, 360, 362 }, { Resource::GEMS, 428, 428 },    { Resource::GOLD, 494, 496 },
    };

    // The left and top edges belong to the area, the right and bottom ones do not: x 10 with width
    // 5 covers 10 to 14. Two areas that touch therefore never both claim a point, and an area
    // without width or height holds none.
    bool overviewInside( const norvane::Rect & area, const norvane::Point & point )
    {
        return area.x <= point.x && point.x < area.x + area.width && area.y <= point.y && point.y < area.y + area.height;
    }

    // Takes a position on the screen, not in the window, so callers add the window's origin first.
    void drawOverviewText( const std::string & text, const int font, const int32_t x, const int32_t y )
    {
        const Text line( text, font );
        line.Blit( x, y, norvane::Display::instance() );
    }

    void drawOverviewTextCentred( const std::string & text, const int font, const int32_t centreX, const int32_t y )
    {
        // The text must be built before its place is known, since its width decides the left edge.
        // Half the width is rounded down: a text 31 pixels wide around centre 100 starts at 85.
        const Text line( text, font );
        line.Blit( centreX - line.w() / 2, y, norvane::Display::instance() );
    }

    struct OverviewColumnTitle
    {
        const char * text;
        // Counted from the left edge of the point handed to drawOverviewListHeader, not from the
        // header picture, which starts 30 pixels further right.
        int32_t centreX;
    };

    // A list's header with its three column titles, and the scroll track beside the rows.
    void drawOverviewListHeader( const norvane::Point & point, const uint32_t headerFrame, const OverviewColumnTitle ( &titles )[3] )
    {
        norvane::Display & display = norvane::Display::instance();
        norvane::Blit( norvane::AGG::GetICN( ICN::OVERVIEW, headerFrame ), display, point.x + 30, point.y );
        for ( const OverviewColumnTitle & title : titles ) {
            drawOverviewTextCentred( title.text, LegacyFont::SMALL, point.x + title.centreX, point.y + 1 );
        }
        norvane::Blit( norvane::AGG::GetICN( ICN::OVERVIEW, OVERVIEW_TRACK ), display, point.x + 627, point.y + 17 );
    }

    // Shared by both lists: the scroll buttons, the track, the slider and the rows area.
    template <class Item>
    void setUpOverviewList( Interface::ListBox<Item> & list, const norvane::Point & origin )
    {
        // The track's height places the parts below it: the track is drawn from 17 pixels below
        // the origin, so the down button, at its height plus 20, begins 3 pixels under its end.
        const norvane::Sprite & track = norvane::AGG::GetICN( ICN::OVERVIEW, OVERVIEW_TRACK );
        list.SetScrollButtonUp( ICN::SCROLL, OVERVIEW_SCROLL_UP, OVERVIEW_SCROLL_UP_PRESSED, { origin.x + 626, origin.y } );
        list.SetScrollButtonDn( ICN::SCROLL, OVERVIEW_SCROLL_DOWN, OVERVIEW_SCROLL_DOWN_PRESSED,
                                { origin.x + 626, origin.y + track.height() + 20 } );
        // The slider moves one pixel inside the drawn track, hence 628 and 18 against the track's
        // 627 and 17. The length, the track's height less 2, must stay the same as in
        // makeOverviewSlider, or the slider no longer fits its path.
        list.setScrollBarArea( { origin.x + 628, origin.y + 18, track.width(), track.height() - 2 } );
        list.SetAreaMaxItems( KingdomOverview::visibleRows );
        // The corner of the rows, 30 to the right and 17 down, is also where both RedrawBackground
        // methods put the first empty row. The height of 344 comes to 86 pixels for each of the
        // four rows.
        list.SetAreaItems( { origin.x + 30, origin.y + 17, 594, 344 } );
    }

    // The slider's length shows how much of the list four rows are.
    norvane::Image makeOverviewSlider( const int32_t total )
    {
        const norvane::Sprite & track = norvane::AGG::GetICN( ICN::OVERVIEW, OVERVIEW_TRACK );
        const norvane::Sprite & slider = norvane::AGG::GetICN( ICN::SCROLL, OVERVIEW_SLIDER );
        // The two rectangles are strips of the slider picture, each 8 pixels high, from which a
        // slider of the needed length is put together. The image depends on the number of rows, so
        // it has to be made again when that number changes.
        return norvane::generateScrollbarSlider( slider, false, track.height() - 2, KingdomOverview::visibleRows, total,
                                                 { 0, 0, slider.width(), 8 }, { 0, 7, slider.width(), 8 } );
    }

    // The list can only scroll so that its current row shows: making the row three below the wanted top current puts
    // that top in place, and the selection goes back afterwards.
    template <class Item>
    void restoreOverviewTop( Interface::ListBox<Item> & list, const int32_t rows, const int32_t remembered )
    {
        // An empty list has no row to make current; without this return the index below would be
        // -1.
        if ( rows <= 0 ) {
            return;
        }
        // With 10 rows and a remembered top of 5, row 8 is made current, and scrolling down just
        // far enough to show it leaves rows 5 to 8 on the page. With 2 rows the top is 0 and the
        // index is held at the last row, 1, instead of 3.
        const int32_t top = KingdomOverview::restoredTopRow( remembered, rows );
        // The selection has to be read before the helper row replaces it, and is set back only
        // after the scroll, which follows whichever row is current at that moment.
        const int32_t selected = list.getCurrentId();
        list.SetCurrent( std::min( top + KingdomOverview::visibleRows - 1, rows - 1 ) );
        list.SetCurrentVisible();
        list.SetCurrent( selected );
    }

    // List indices are signed 32-bit numbers. Sizes above the largest of them are cut to it, so
    // that the conversion cannot give a negative count.
    int32_t overviewCount( const size_t size )
    {
        return static_cast<int32_t>( std::min<size_t>( size, 0x7FFFFFFF ) );
    }

    // The second hero of the pair wins over the first, which CstlRow::Init takes as the guest.
    // When both are there, the guest's portrait is not shown, but his army still has its own bar.
    // Null when the town has neither, which callers must check.
    Heroes * shownTownHero( const Castle & castle )
    {
        const CastleHeroes heroes = castle.GetHeroes();
        return heroes.second != nullptr ? heroes.second : heroes.first;
    }

    // Taking the base class lets the same line serve heroes and captains. Attack 2, defense 1,
    // power 0 and knowledge 3 give "2-1-0-3".
    std::string overviewSkillsLine( const HeroBase & hero )
    {
        return std::to_string( hero.GetAttack() ) + "-" + std::to_string( hero.GetDefense() ) + "-" + std::to_string( hero.GetPower() ) +
               "-" + std::to_string( hero.GetKnowledge() );
    }

    // The click areas are built with the same offsets at which the icons are drawn: 5 and 4 in a
    // hero row, 17 and 19 for a town, 82 and 19 for its hero. Moving an icon means changing both
    // places.
    norvane::Rect overviewIconArea( const int32_t x, const int32_t y )
    {
        return { x, y, Interface::IconsBar::GetItemWidth(), Interface::IconsBar::GetItemHeight() };
    }
} // namespace

// Binds the row to a hero. The bars get pointers into that hero, so they may be used only while
// the hero exists. A null hero leaves the row without bars, which is why the list's methods test
// the hero before they touch one.
void HeroRow::Init( Heroes * hero_ )
{
    hero = hero_;
    armyBar.reset();
    artifactsBar.reset();
    secondarySkillsBar.reset();
    primarySkillsBar.reset();
    if ( hero == nullptr ) {
        return;
    }

    armyBar = std::make_unique<ArmyBar>( &hero->GetArmy(), true, false, false );
    armyBar->SetBackground( { 41, 53 }, norvane::GetColorId( 72, 28, 0 ) );
    // One line of five slots. The spacing of -1 lets neighbours overlap by a pixel, so five slots
    // of 41 take 5 * 41 - 4 = 201 pixels.
    armyBar->SetGrid( 5, 1 );
    armyBar->SetHorizontalSpace( -1 );

    artifactsBar = std::make_unique<ArtifactsBar>( hero, true, false, false, true, nullptr );
    // Two lines of seven, room for fourteen artifacts.
    artifactsBar->SetGrid( 7, 2 );
    artifactsBar->SetHorizontalSpace( 1 );
    artifactsBar->SetVerticalSpace( 8 );
    artifactsBar->SetContent( hero->GetBagArtifacts() );

    secondarySkillsBar = std::make_unique<SecondarySkillsBar>( *hero, true, false );
    // Two lines of four, room for eight skills.
    secondarySkillsBar->SetGrid( 4, 2 );
    secondarySkillsBar->SetHorizontalSpace( -1 );
    secondarySkillsBar->SetVerticalSpace( 8 );
    secondarySkillsBar->SetContent( hero->GetSecondarySkills().ToVector() );

    primarySkillsBar = std::make_unique<PrimarySkillsBar>( hero, true );
    primarySkillsBar->SetGrid( 4, 1 );
    primarySkillsBar->SetHorizontalSpace( 2 );
    primarySkillsBar->SetTextOff( 20, -13 );
}

// Runs again on a row in use, after a town or hero screen was opened from it. All bars are
// therefore dropped first: a guest who has left must not leave a bar behind that points to his
// army.
void CstlRow::Init( Castle * castle_ )
{
    castle = castle_;
    armyBar.reset();
    heroArmyBar.reset();
    dwellingsBar.reset();
    if ( castle == nullptr ) {
        return;
    }

    const uint8_t fill = norvane::GetColorId( 40, 12, 0 );

    armyBar = std::make_unique<ArmyBar>( &castle->GetArmy(), true, false, false );
    armyBar->SetBackground( { 41, 41 }, fill );
    armyBar->SetGrid( 5, 1 );
    armyBar->SetHorizontalSpace( -1 );

    // Only the first hero of the pair gets a bar of his own. Whether that bar exists is the sign
    // by which RedrawItem and ActionListCursor know that there are two armies to lay out and to
    // serve.
    Heroes * guest = castle->GetHeroes().first;
    if ( guest != nullptr ) {
        heroArmyBar = std::make_unique<ArmyBar>( &guest->GetArmy(), true, false, false );
        heroArmyBar->SetBackground( { 41, 41 }, fill );
        heroArmyBar->SetGrid( 5, 1 );
        heroArmyBar->SetHorizontalSpace( -1 );
    }

    dwellingsBar = std::make_unique<DwellingsBar>( *castle, norvane::SizeBase2D<int>{ 39, 52 } );
    // Six slots of 39 with 2 between them take 6 * 39 + 5 * 2 = 244 pixels. Drawn from 349 they
    // end at 593, just inside the 594 pixels of a row.
    dwellingsBar->SetGrid( 6, 1 );
    dwellingsBar->SetHorizontalSpace( 2 );
}

// The slider is made from the number of heroes handed in, so the constructor and Refresh both have
// to give the list an image that fits its content.
StatsHeroesList::StatsHeroesList( const norvane::Rect & windowArea, const norvane::Point & origin, const KingdomHeroes & heroes )
    : Interface::ListBox<HeroRow>( origin ), _windowArea( windowArea ), _origin( origin )
{
    setUpOverviewList( *this, origin );
    setScrollBarImage( makeOverviewSlider( overviewCount( heroes.size() ) ) );
    SetContent( heroes );
}

// Builds every row anew. The old bars go with their rows, and with them any selection the player
// had made in one, so callers should rebuild only when the heroes have really changed.
void StatsHeroesList::SetContent( const KingdomHeroes & heroes )
{
    _content.clear();
    _content.reserve( heroes.size() );
    for ( Heroes * hero : heroes ) {
        _content.emplace_back( hero );
    }
    // Handed over after the vector is complete, so the list never works with a half-filled one.
    SetListContent( _content );
}

// Brings the rows in line with the kingdom's heroes and tells whether anything changed. The same
// heroes in the same order keep their rows, so a selected troop or artifact survives an ordinary
// redraw. Old rows are only compared by address here, so a hero who has left is not read.
bool StatsHeroesList::Refresh( KingdomHeroes & heroes )
{
    // The sizes must be equal before std::equal runs, because it reads as many rows as there are
    // heroes and would pass the end of a shorter list.
    if ( heroes.size() == _content.size() ) {
        const bool same = std::equal( heroes.begin(), heroes.end(), _content.begin(),
                                      []( const Heroes * hero, const HeroRow & row ) { return hero == row.hero; } );
        if ( same ) {
            return false;
        }
    }
    else {
        // Only the number of rows shapes the slider: going from three heroes to two needs a new
        // one, swapping one hero for another does not.
        setScrollBarImage( makeOverviewSlider( overviewCount( heroes.size() ) ) );
    }
    SetContent( heroes );
    return true;
}

// Places the bars as well as drawing them. A row's position changes as the list scrolls, and
// ActionListCursor asks the bars for the areas set here, so a row has to be drawn before its bars
// can answer the mouse.
void StatsHeroesList::RedrawItem( const HeroRow & row, const int32_t x, const int32_t y, const bool /* current */ )
{
    if ( row.hero == nullptr ) {
        return;
    }
    norvane::Display & display = norvane::Display::instance();
    const Heroes & hero = *row.hero;

    norvane::Blit( norvane::AGG::GetICN( ICN::OVERVIEW, OVERVIEW_HERO_ROW ), display, x, y );
    Interface::RedrawHeroesIcon( hero, x + 5, y + 4 );

    const int skills[] = { hero.GetAttack(), hero.GetDefense(), hero.GetPower(), hero.GetKnowledge() };
    // Right edges counted from the row's left side, 35 pixels apart. The numbers end there
    // whatever their length: an attack text 12 pixels wide starts at x + 78.
    const int32_t rightEdges[] = { 90, 125, 160, 195 };
    for ( size_t i = 0; i < std::size( skills ); ++i ) {
        const Text value( std::to_string( skills[i] ), LegacyFont::SMALL );
        value.Blit( x + rightEdges[i] - value.w(), y + 20, display );
    }

    row.primarySkillsBar->SetPos( x + 56, y - 3 );
    row.primarySkillsBar->Redraw( display );
    row.secondarySkillsBar->SetPos( x + 206, y + 3 );
    row.secondarySkillsBar->Redraw( display );
    row.artifactsBar->SetPos( x + 348, y + 3 );
    row.artifactsBar->Redraw( display );
    // The army bar begins one pixel left of the row. The towns list, which shares this place on
    // the screen, has to clean that column when it is shown.
    row.armyBar->SetPos( x - 1, y + 30 );
    row.armyBar->Redraw( display );
}

void StatsHeroesList::RedrawBackground( const norvane::Point & point )
{
    drawOverviewListHeader( point, OVERVIEW_HEROES_HEADER,
                            { { Translation::gettext( "Hero/Stats" ), 130 },
                              { Translation::gettext( "Skills" ), 300 },
                              { Translation::gettext( "Artifacts" ), 500 } } );

    norvane::Display & display = norvane::Display::instance();

    const norvane::Sprite & empty = norvane::AGG::GetICN( ICN::OVERVIEW, OVERVIEW_EMPTY_ROW );
    // All four empty rows are drawn even when there are fewer heroes, so the unused places look
    // empty. Each begins the picture's height plus 4 pixels below the one before.
    for ( int32_t i = 0; i < KingdomOverview::visibleRows; ++i ) {
        norvane::Blit( empty, display, point.x + 30, point.y + 17 + i * ( empty.height() + 4 ) );
    }
}

// Handled like a single click, so that a quick second click on a portrait is not lost.
void StatsHeroesList::ActionListDoubleClick( HeroRow & row, const norvane::Point & cursor, const int32_t x, const int32_t y )
{
    ActionListSingleClick( row, cursor, x, y );
}

// Only the portrait opens the hero screen. The hero may be dismissed there, but the rows are left
// alone here, since a rebuild would destroy the row this method was given; openOverviewDialog
// calls Refresh once the list has finished with the event.
void StatsHeroesList::ActionListSingleClick( HeroRow & row, const norvane::Point & cursor, const int32_t x, const int32_t y )
{
    if ( row.hero != nullptr && overviewInside( overviewIconArea( x + 5, y + 4 ), cursor ) ) {
        Game::OpenHeroesDialog( *row.hero, false, false, false );
    }
}

void StatsHeroesList::ActionListPressRight( HeroRow & row, const norvane::Point & cursor, const int32_t x, const int32_t y )
{
    if ( row.hero != nullptr && overviewInside( overviewIconArea( x + 5, y + 4 ), cursor ) ) {
        Dialog::QuickInfo( *row.hero, _windowArea, { 0, 0 } );
    }
}

// Offers the event to the bar under the cursor and returns true when that bar used it. A bar that
// did not use it lets the checks go on.
bool StatsHeroesList::ActionListCursor( HeroRow & row, const norvane::Point & cursor )
{
    if ( row.hero == nullptr ) {
        return false;
    }
    if ( overviewInside( row.armyBar->GetArea(), cursor ) && row.armyBar->QueueEventProcessing( nullptr ) ) {
        // A new action in the army ends a selection among the artifacts, and the block below does
        // the reverse, so the two bars do not both keep a selection.
        if ( row.artifactsBar->isSelected() ) {
            row.artifactsBar->ResetSelected();
        }
        return true;
    }
    if ( overviewInside( row.artifactsBar->GetArea(), cursor ) && row.artifactsBar->QueueEventProcessing( nullptr ) ) {
        if ( row.armyBar->isSelected() ) {
            row.armyBar->ResetSelected();
        }
        return true;
    }
    if ( overviewInside( row.primarySkillsBar->GetArea(), cursor ) && row.primarySkillsBar->QueueEventProcessing( nullptr ) ) {
        return true;
    }
    if ( overviewInside( row.secondarySkillsBar->GetArea(), cursor ) ) {
        return row.secondarySkillsBar->QueueEventProcessing( nullptr );
    }
    return false;
}

// The rows are made once, for as long as the screen is open. Unlike the heroes list there is no
// Refresh: a single row is renewed through CstlRow::Init after a screen was opened from it.
StatsCastlesList::StatsCastlesList( const norvane::Rect & windowArea, const norvane::Point & origin, const KingdomCastles & castles )
    : Interface::ListBox<CstlRow>( origin ), _windowArea( windowArea )
{
    setUpOverviewList( *this, origin );
    setScrollBarImage( makeOverviewSlider( overviewCount( castles.size() ) ) );
    _content.reserve( castles.size() );
    for ( Castle * castle : castles ) {
        _content.emplace_back( castle );
    }
    SetListContent( _content );
}

void StatsCastlesList::RedrawItem( const CstlRow & row, const int32_t x, const int32_t y, const bool /* current */ )
{
    if ( row.castle == nullptr ) {
        return;
    }
    norvane::Display & display = norvane::Display::instance();
    const Castle & castle = *row.castle;

    norvane::Blit( norvane::AGG::GetICN( ICN::OVERVIEW, OVERVIEW_TOWN_ROW ), display, x, y );
    Interface::RedrawCastleIcon( castle, x + 17, y + 19 );

    // The place beside the town icon shows one leader: a hero if there is one, otherwise the
    // captain if he is valid, otherwise nothing. Clicks and right presses use the same choice of
    // hero.
    const Heroes * hero = shownTownHero( castle );
    const Captain & captain = castle.GetCaptain();
    if ( hero != nullptr ) {
        Interface::RedrawHeroesIcon( *hero, x + 82, y + 19 );
        drawOverviewTextCentred( overviewSkillsLine( *hero ), LegacyFont::SMALL, x + 104, y + 43 );
    }
    else if ( captain.isValid() ) {
        captain.PortraitRedraw( x + 82, y + 19, Heroes::PORT_SMALL, display );
        drawOverviewTextCentred( overviewSkillsLine( captain ), LegacyFont::SMALL, x + 104, y + 43 );
    }

    drawOverviewTextCentred( castle.GetName(), LegacyFont::SMALL, x + 72, y + 62 );

    // Two bars, each 41 high, are stacked at y and y + 41 and fill 82 pixels. A garrison alone is
    // put at y + 20, the middle of that space.
    if ( row.heroArmyBar ) {
        row.armyBar->SetPos( x + 146, y );
        row.heroArmyBar->SetPos( x + 146, y + 41 );
        row.heroArmyBar->Redraw( display );
    }
    else {
        row.armyBar->SetPos( x + 146, y + 20 );
    }
    // Drawn after the branches because both of them only set its place.
    row.armyBar->Redraw( display );

    row.dwellingsBar->SetPos( x + 349, y + 15 );
    row.dwellingsBar->Redraw( display );
}

void StatsCastlesList::RedrawBackground( const norvane::Point & point )
{
    drawOverviewListHeader( point, OVERVIEW_TOWNS_HEADER,
                            { { Translation::gettext( "Town/Castle" ), 105 },
                              { Translation::gettext( "Garrison" ), 275 },
                              { Translation::gettext( "Available" ), 500 } } );

    norvane::Display & display = norvane::Display::instance();

    // The rows are copied whole and the strips between them taken from the background, so that nothing of the heroes
    // list shows through.
    const norvane::Sprite & empty = norvane::AGG::GetICN( ICN::OVERVIEW, OVERVIEW_EMPTY_ROW );
    // Holds the window's background, the same picture openOverviewDialog draws, so the pieces
    // copied from it below match what surrounds them.
    const norvane::Sprite & back = norvane::AGG::GetICN( ICN::OVERBACK, 0 );
    for ( int32_t i = 0; i < KingdomOverview::visibleRows; ++i ) {
        const int32_t step = i * ( empty.height() + 4 );
        norvane::Copy( empty, 0, 0, display, point.x + 30, point.y + 17 + step, empty.width(), empty.height() );
        // For the first row this strip covers 13 to 16, right above the row at 17; for each later
        // one it fills the 4 pixels between two rows. The same piece of the background serves all
        // four strips.
        norvane::Copy( back, 29, 13, display, point.x + 29, point.y + 13 + step, 595, 4 );
    }
    // The single column left of the rows, at 29, where the army bars of the heroes list reach out
    // by one pixel. Without this copy their edge would stay visible beside the towns.
    norvane::Copy( back, 29, 12, display, point.x + 29, point.y + 12, 1, 357 );
}

void StatsCastlesList::ActionListDoubleClick( CstlRow & row, const norvane::Point & cursor, const int32_t x, const int32_t y )
{
    ActionListSingleClick( row, cursor, x, y );
}

// The town icon opens the town, the portrait beside it the hero. Control reaches the end of the
// method only after one of these screens was shown, and the row is then bound anew.
void StatsCastlesList::ActionListSingleClick( CstlRow & row, const norvane::Point & cursor, const int32_t x, const int32_t y )
{
    if ( row.castle == nullptr ) {
        return;
    }
    Castle & castle = *row.castle;
    if ( overviewInside( overviewIconArea( x + 17, y + 19 ), cursor ) ) {
        Game::OpenCastleDialog( castle, false );
    }
    else if ( overviewInside( overviewIconArea( x + 82, y + 19 ), cursor ) ) {
        Heroes * hero = shownTownHero( castle );
        // The portrait may be the captain's or the place may be empty; a left click then opens
        // nothing.
        if ( hero == nullptr ) {
            return;
        }
        Game::OpenHeroesDialog( *hero, false, false, false );
    }
    else {
        // A click elsewhere in the row must not reach Init, which would throw away the bars and
        // the selection in them.
        return;
    }
    // The guest may have come or gone, and the armies and dwellings changed.
    row.Init( &castle );
}

void StatsCastlesList::ActionListPressRight( CstlRow & row, const norvane::Point & cursor, const int32_t x, const int32_t y )
{
    if ( row.castle == nullptr ) {
        return;
    }
    // A right press only shows information, so the row keeps its bars, unlike after a left click.
    const Castle & castle = *row.castle;
    if ( overviewInside( overviewIconArea( x + 17, y + 19 ), cursor ) ) {
        Dialog::QuickInfo( castle, _windowArea, { 0, 0 } );
        return;
    }
    if ( !overviewInside( overviewIconArea( x + 82, y + 19 ), cursor ) ) {
        return;
    }
    // Follows the order in which the portrait is chosen for drawing: a hero hides the captain, who
    // is looked up only when there is no hero.
    const Heroes * hero = shownTownHero( castle );
    if ( hero != nullptr ) {
        Dialog::QuickInfo( *hero, _windowArea, { 0, 0 } );
    }
    else if ( castle.isBuild( BUILD_CAPTAIN ) ) {
        Dialog::QuickInfo( castle.GetCaptain(), _windowArea, { 0, 0 } );
    }
}

// Serves the garrison, then the guest's army, then the dwellings. Whichever bar uses the event,
// the selections in the other army bars are dropped, so that a later click does not act on an old
// choice.
bool StatsCastlesList::ActionListCursor( CstlRow & row, const norvane::Point & cursor )
{
    if ( row.castle == nullptr ) {
        return false;
    }
    if ( overviewInside( row.armyBar->GetArea(), cursor ) ) {
        // With a guest, each army bar is handed the other one, so that an action can involve both
        // armies; without a guest the garrison works alone.
        const bool handled =
            row.heroArmyBar ? row.armyBar->QueueEventProcessing( *row.heroArmyBar, nullptr ) : row.armyBar->QueueEventProcessing( nullptr );
        if ( handled ) {
            if ( row.heroArmyBar && row.heroArmyBar->isSelected() ) {
                row.heroArmyBar->ResetSelected();
            }
            return true;
        }
    }
    if ( row.heroArmyBar && overviewInside( row.heroArmyBar->GetArea(), cursor ) &&
         row.heroArmyBar->QueueEventProcessing( *row.armyBar, nullptr ) ) {
        if ( row.armyBar->isSelected() ) {
            row.armyBar->ResetSelected();
        }
        return true;
    }
    if ( overviewInside( row.dwellingsBar->GetArea(), cursor ) && row.dwellingsBar->QueueEventProcessing() ) {
        // Using a dwelling ends the selection in both armies, the guest's only if he has a bar.
        if ( row.heroArmyBar && row.heroArmyBar->isSelected() ) {
            row.heroArmyBar->ResetSelected();
        }
        if ( row.armyBar->isSelected() ) {
            row.armyBar->ResetSelected();
        }
        return true;
    }
    return false;
}

// The upper bound is applied first and 0 last. With 10 rows a remembered 8 becomes 6, so that the
// last page is full; the -1 of a kingdom that has never stored a position becomes 0. In the
// opposite order, a list of 2 rows would give -2.
int32_t KingdomOverview::restoredTopRow( const int32_t remembered, const int32_t rows )
{
    // With fewer rows than a page the upper bound falls below 0, and the top is the first row.
    return std::max( 0, std::min( remembered, rows - visibleRows ) );
}

// The number of mines, followed by the extra income in brackets when there is some: 2 mines and
// 500 extra give "2 (+500)", a loss of 250 gives "2 (-250)", no extra gives "2". The minus comes
// from the number itself, so only the plus has to be added.
std::string KingdomOverview::CapturedExtInfoString( const int resource, const int color, const Funds & funds )
{
    std::string text = std::to_string( world.CountCapturedMines( resource, color ) );
    const int32_t extra = funds.Get( resource );
    if ( extra != 0 ) {
        text += " (";
        if ( extra > 0 ) {
            text += '+';
        }
        text += std::to_string( extra ) + ')';
    }
    return text;
}

void KingdomOverview::RedrawIncomeInfo( const norvane::Point & origin, const Kingdom & kingdom )
{
    // Asked once for all columns. Mines are left out of these parts because the text already shows
    // their number; the income of towns appears only in the gold per day below the treasury.
    const Funds extra = kingdom.GetIncome( overviewExtraIncomeParts );
    for ( const OverviewColumn & column : overviewColumns ) {
        drawOverviewTextCentred( CapturedExtInfoString( column.resource, kingdom.GetColor(), extra ), LegacyFont::SMALL,
                                 origin.x + column.incomeX, origin.y + 408 );
    }
}

void KingdomOverview::RedrawFundsInfo( const norvane::Point & origin, const Kingdom & kingdom )
{
    norvane::Display & display = norvane::Display::instance();
    // The treasury can change while the screen is open, so the background is put back first;
    // otherwise new numbers would be drawn over the old ones. The strip spans 422 to 477 down,
    // enough for both text lines, and ends at 533 across, short of the buttons at 540.
    norvane::Copy( norvane::AGG::GetICN( ICN::OVERBACK, 0 ), 4, 422, display, origin.x + 4, origin.y + 422, 530, 56 );

    const Funds & funds = kingdom.GetFunds();
    for ( const OverviewColumn & column : overviewColumns ) {
        drawOverviewTextCentred( std::to_string( funds.Get( column.resource ) ), LegacyFont::SMALL, origin.x + column.fundsX,
                                 origin.y + 448 );
    }

    // Here every part of the income counts, mines and towns included, so this number is usually
    // not the one in brackets in the gold column.
    const int32_t gold = kingdom.GetIncome( Kingdom::INCOME_ALL ).Get( Resource::GOLD );
    drawOverviewText( std::string( Translation::gettext( "Gold Per Day:" ) ) + " " + std::to_string( gold ), LegacyFont::SMALL,
                      origin.x + 180, origin.y + 462 );

    std::string day = Translation::gettext( "Day: %{day}" );
    // The number goes in after the translation, which lets each language choose where it stands in
    // the phrase.
    StringReplace( day, "%{day}", static_cast<int>( world.GetDay() ) );
    drawOverviewText( day, LegacyFont::SMALL, origin.x + 360, origin.y + 462 );

    drawOverviewText( std::to_string( world.CountCapturedObject( MP2::OBJ_LIGHTHOUSE, kingdom.GetColor() ) ), LegacyFont::SMALL,
                      origin.x + 105, origin.y + 462 );
    const norvane::Sprite & lighthouse = norvane::AGG::GetICN( ICN::OVERVIEW, OVERVIEW_LIGHTHOUSE );
    // Placed by its right edge, at 100, so that the picture ends 5 pixels before its number
    // whatever its width.
    norvane::Blit( lighthouse, display, origin.x + 100 - lighthouse.width(), origin.y + 459 );
}

// Draws the window, builds both lists, then handles events until the player leaves. Two things
// outlive the screen: OVERVIEWCSTL tells which list was shown and _overviewPosition which row
// stood on top of it. Both always belong to the same list, so one position is enough, and the next
// opening starts from them.
void Kingdom::openOverviewDialog()
{
    Interface::Basic & basic = Interface::Basic::Get();
    basic.record( "Kingdom::openOverviewDialog " + std::to_string( GetColor() ) );

    norvane::Display & display = norvane::Display::instance();
    const CursorRestorer cursorRestorer( true, overviewCursorTheme );

    norvane::StandardWindow window( overviewWidth, overviewHeight, display );
    const norvane::Rect & inner = window.activeArea();
    const norvane::Point origin{ inner.x, inner.y };

    // Needed a second time when the map has been redrawn over the window.
    const auto drawBackground = [&display, &origin]() {
        norvane::Blit( norvane::AGG::GetICN( ICN::OVERBACK, 0 ), display, origin.x, origin.y );
    };
    drawBackground();
    KingdomOverview::RedrawIncomeInfo( origin, *this );
    KingdomOverview::RedrawFundsInfo( origin, *this );

    // Both lists are built although one is shown, so that switching back and forth keeps the place
    // each was scrolled to.
    StatsHeroesList listHeroes( window.windowArea(), origin, _heroes );
    StatsCastlesList listCastles( window.windowArea(), origin, _castles );

    norvane::Button buttonHeroes( origin.x + 540, origin.y + 360, ICN::OVERVIEW, OVERVIEW_HEROES_RELEASED, OVERVIEW_HEROES_PRESSED );
    norvane::Button buttonCastles( origin.x + 540, origin.y + 405, ICN::OVERVIEW, OVERVIEW_TOWNS_RELEASED, OVERVIEW_TOWNS_PRESSED );
    norvane::Button buttonExit( origin.x + 540, origin.y + 453, ICN::OVERVIEW, OVERVIEW_EXIT_RELEASED, OVERVIEW_EXIT_PRESSED );
    // Covers the income line at 408 and ends above the treasury at 448; a left or right press
    // there shows the income in detail.
    const norvane::Rect incomeArea{ origin.x + 1, origin.y + 360, 535, 60 };

    // Used only to tell which list is shown. The calls go to the lists themselves, chosen through
    // currentIsTowns.
    Interface::ListBasic * listCurrent = nullptr;
    // The pressed button marks the list on show. Only that list is scrolled to the remembered row,
    // since the position was taken from it.
    if ( Modes( OVERVIEWCSTL ) ) {
        buttonCastles.press();
        buttonHeroes.release();
        listCurrent = &listCastles;
        restoreOverviewTop( listCastles, overviewCount( _castles.size() ), _overviewPosition );
    }
    else {
        buttonHeroes.press();
        buttonCastles.release();
        listCurrent = &listHeroes;
        restoreOverviewTop( listHeroes, overviewCount( _heroes.size() ), _overviewPosition );
    }

    // The pointer is captured by reference, so the answer follows each later switch; a copy would
    // stay with the list shown first.
    const auto currentIsTowns = [&listCurrent, &listCastles]() { return listCurrent == &listCastles; };
    const auto redrawList = [&]() {
        if ( currentIsTowns() ) {
            listCastles.Redraw();
        }
        else {
            listHeroes.Redraw();
        }
    };
    const auto drawButtons = [&display, &buttonHeroes, &buttonCastles, &buttonExit]() {
        buttonHeroes.draw( display );
        buttonCastles.draw( display );
        buttonExit.draw( display );
    };

    redrawList();
    drawButtons();
    display.render();

    LocalEvent & le = LocalEvent::Get();
    // Collects what the adventure map still has to draw, over every redraw made while the window
    // is open.
    int32_t savedRedraw = 0;
    bool forceRedraw = true;

    // A quit request does not end this loop: the screen closes by its own button and hotkeys only.
    while ( le.HandleEvents( true, false ) ) {
        if ( le.MousePressLeft( buttonExit.area() ) ) {
            buttonExit.drawOnPress( display );
        }
        else {
            buttonExit.drawOnRelease( display );
        }

        if ( le.MousePressRight( buttonHeroes.area() ) ) {
            Dialog::Message( Translation::gettext( "Heroes" ), Translation::gettext( "View Heroes." ), LegacyFont::NORMAL );
        }
        else if ( le.MousePressRight( buttonCastles.area() ) ) {
            Dialog::Message( Translation::gettext( "Towns/Castles" ), Translation::gettext( "View Towns and Castles." ),
                             LegacyFont::NORMAL );
        }
        else if ( le.MousePressRight( buttonExit.area() ) ) {
            Dialog::Message( Translation::gettext( "Exit" ), Translation::gettext( "Exit this menu." ), LegacyFont::NORMAL );
        }
        else if ( le.MousePressRight( incomeArea ) ) {
            // No button is asked for here, while the left click further down passes Dialog::OK.
            norvane::showKingdomIncome( *this, 0 );
        }

        // Checked before the lists get the event, so the click or key that closes the screen does
        // nothing else. Leaving the loop this way still stores the position below.
        if ( le.MouseClickLeft( buttonExit.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
             Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            break;
        }

        // The button of the list on show is pressed, not released, so clicking it again does
        // nothing. A switch changes the buttons, the remembered mode and the pointer together; the
        // list itself is drawn later in this pass because of forceRedraw.
        if ( buttonHeroes.isReleased() && le.MouseClickLeft( buttonHeroes.area() ) ) {
            buttonHeroes.press();
            buttonCastles.release();
            buttonHeroes.draw( display );
            buttonCastles.draw( display );
            ResetModes( OVERVIEWCSTL );
            listCurrent = &listHeroes;
            forceRedraw = true;
        }
        else if ( buttonCastles.isReleased() && le.MouseClickLeft( buttonCastles.area() ) ) {
            buttonCastles.press();
            buttonHeroes.release();
            buttonHeroes.draw( display );
            buttonCastles.draw( display );
            SetModes( OVERVIEWCSTL );
            listCurrent = &listCastles;
            forceRedraw = true;
        }

        // Only the list on show gets the event, since both occupy the same place. This comes after
        // the switch above, so the newly chosen list is already the one asked.
        const bool listHandled = currentIsTowns() ? listCastles.QueueEventProcessing() : listHeroes.QueueEventProcessing();

        if ( le.MouseClickLeft( incomeArea ) ) {
            norvane::showKingdomIncome( *this, Dialog::OK );
        }

        // Asked after the event was handled, because handling it may be what calls for a redraw.
        const bool listNeedsRedraw = currentIsTowns() ? listCastles.IsNeedRedraw() : listHeroes.IsNeedRedraw();
        if ( listHandled || forceRedraw || listNeedsRedraw ) {
            // A hero dismissed on the hero screen leaves the kingdom: its row must go even while the towns show.
            if ( listHeroes.Refresh( _heroes ) ) {
                // The mask has to be read before the redraw below uses it up. Adding to it keeps
                // the requests of earlier rounds when several heroes are dismissed in one visit.
                savedRedraw |= basic.GetRedrawMask();
                basic.Redraw( 0 );
                // The map has just been drawn across the screen, so the window's frame, the
                // background and the buttons are put back from the bottom layer up; the list and
                // the numbers follow below.
                window.render();
                drawBackground();
                drawButtons();
            }
            redrawList();
            KingdomOverview::RedrawIncomeInfo( origin, *this );
            KingdomOverview::RedrawFundsInfo( origin, *this );
            // Shown once, after everything is drawn, so the player sees no half-finished picture.
            display.render();
        }
        // Cleared in every pass, so one switch of lists causes one forced redraw.
        forceRedraw = false;
    }

    // The list may be shorter at the next opening, after towns or heroes were lost; restoredTopRow
    // then trims this value.
    SetOverviewPosition( currentIsTowns() ? listCastles.getTopId() : listHeroes.getTopId() );

    // What was redrawn under the window shows again once the window puts back what it covered.
    if ( savedRedraw != 0 ) {
        // Only a request, not a drawing: the window still exists at this point and puts back the
        // old picture when the method ends, which would cover whatever was drawn now.
        basic.SetRedraw( savedRedraw );
    }
}
