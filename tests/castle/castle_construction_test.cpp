// The construction window, the hire dialog and the town's map picture opened for real in
// a window under the dummy drivers: layout read back from the coded frames of the test
// kit, input given as clicks, keys and held buttons through the real input loop, time
// moved by hand.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "agg_image.h"
#include "army.h"
#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "kingdom.h"
#include "kit_agg.h"
#include "kit_clock.h"
#include "kit_construction_sheets.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "monster.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "ui_text.h"
#include "world.h"

namespace {
    constexpr int32_t mapSide = 16;
    const norvane::Point homeCenter{ 5, 5 };
    const norvane::Point secondCenter{ 11, 11 };

    // Places on the window, as offsets from its corner.
    const norvane::Point firstHireSpot{ 443 + 50, 260 + 40 };
    const norvane::Point secondHireSpot{ 443 + 50, 363 + 40 };
    const norvane::Point spreadSpot{ 550 + 31, 220 + 16 };
    const norvane::Point groupedSpot{ 585 + 10, 220 + 10 };
    const norvane::Point exitSpot{ 553 + 10, 428 + 10 };
    const norvane::Point nowhereSpot{ 440, 10 };

    // The sheets the window draws but that this kit does not hold yet get plain stand-ins of a fixed size, so that
    // the buttons can be pressed; a sheet the data set has keeps its own frames.
    std::vector<kit::AggEntry> withButtonSheets( std::vector<kit::AggEntry> entries )
    {
        const auto has = [&entries]( const int icn ) {
            const std::string name = ICN::GetString( icn );
            return std::any_of( entries.begin(), entries.end(), [&name]( const kit::AggEntry & entry ) { return entry.name == name; } );
        };
        const auto block = []( const int32_t width, const int32_t height, const uint8_t colour ) {
            norvane::Sprite sprite( width, height );
            sprite.fill( colour );
            std::fill( sprite.transform(), sprite.transform() + static_cast<size_t>( width ) * static_cast<size_t>( height ),
                       uint8_t{ 0 } );
            return sprite;
        };
        if ( !has( ICN::SMALLBAR ) ) {
            entries.push_back( kit::sheetEntry( ICN::SMALLBAR, { block( 598, 19, 101 ), block( 21, 19, 102 ), block( 21, 19, 103 ),
                                                                 block( 21, 19, 104 ), block( 21, 19, 105 ) } ) );
        }
        if ( !has( ICN::TREASURY ) ) {
            entries.push_back( kit::sheetEntry( ICN::TREASURY, { block( 82, 192, 106 ), block( 80, 28, 107 ), block( 80, 28, 108 ) } ) );
        }
        return entries;
    }

    class ConstructionTest : public ::testing::Test
    {
    protected:
        ConstructionTest()
        {
            EXPECT_TRUE( _video.isReady() );
            // The window covers the whole display: the status line's letters of the kit's font reach a few rows below
            // the bar, which the window's own area does not hold.
            display().resize( 640, 480 );
            EXPECT_TRUE( kit::makeDataset( _roots.first() ) );
            EXPECT_TRUE( kit::writeAgg( _roots.first() + "/data/valdrath.agg", withButtonSheets( kit::datasetBaseEntries() ) ) );
            EXPECT_TRUE( AGG::ReadDataDir() );
            // Sheets an earlier test loaded from another data set must not stand in for these.
            kit::emptySpriteStore();
            norvane::setGamePalette( AGG::ReadChunk( "KB.PAL" ) );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            Settings::Get().SetEvilInterface( false );
            kit::setBlueHumanRedComputerPlayers();
            kit::WorldBuilder( mapSide, mapSide ).build();
            Kingdom & kingdom = world.GetKingdom( Color::BLUE );
            kingdom.SetColor( Color::BLUE );
            kingdom.AddFundsResource( Funds( 50, 50, 50, 50, 50, 50, 50000 ) );
            _town = &addTown( homeCenter, Race::KNIGHT, BUILD_CASTLE | BUILD_CAPTAIN );
        }

        ~ConstructionTest() override
        {
            _events.reset();
            LocalEvent::Get().ResumeCycling();
            Settings::Get().SetEvilInterface( false );
            world.Reset();
        }

        static norvane::Display & display() { return norvane::Display::instance(); }

        static Castle & addTown( const norvane::Point & center, const int race, const uint32_t buildings )
        {
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( race, Color::BLUE, "Hold", center, buildings ) );
            Castle * town = world.GetAllCastles().Get( center );
            world.GetKingdom( Color::BLUE ).AddCastle( town );
            return *town;
        }

        // Only the heroes of the ids stay free to hire; the others sit in jail, where no kingdom finds them.
        static void freeOnly( const std::vector<int> & ids )
        {
            for ( int id = 0; id < static_cast<int>( Recruit::NONE ); ++id ) {
                Heroes * hero = world.GetHeroes( id );
                if ( hero != nullptr && std::find( ids.begin(), ids.end(), id ) == ids.end() ) {
                    hero->SetModes( Heroes::IN_JAIL );
                }
            }
            Recruits & recruits = world.GetKingdom( Color::BLUE ).GetCurrentRecruits();
            recruits.SetHero1( ids.empty() ? nullptr : world.GetHeroes( ids.front() ) );
            recruits.SetHero2( ids.size() < 2 ? nullptr : world.GetHeroes( ids[1] ) );
        }

        static norvane::Point origin() { return { ( display().width() - 640 ) / 2, ( display().height() - 480 ) / 2 }; }

        static norvane::Point at( const norvane::Point & offset ) { return { origin().x + offset.x, origin().y + offset.y }; }

        static std::vector<std::vector<SDL_Event>> click( const norvane::Point & offset )
        {
            const norvane::Point p = at( offset );
            return kit::leftClick( p.x, p.y );
        }

        static std::vector<SDL_Event> hover( const norvane::Point & offset )
        {
            const norvane::Point p = at( offset );
            return { kit::mouseMotion( p.x, p.y ) };
        }

        static norvane::Rect sprite( const int icn, const uint32_t frame, const int32_t dx, const int32_t dy )
        {
            const norvane::Sprite & picture = norvane::AGG::GetICN( icn, frame );
            return { origin().x + dx, origin().y + dy, picture.width(), picture.height() };
        }

        static norvane::Point prevSpot() { return { 10, 461 + 9 }; }

        static norvane::Point nextSpot()
        {
            return { norvane::AGG::GetICN( ICN::SMALLBAR, 1 ).width() + norvane::AGG::GetICN( ICN::SMALLBAR, 0 ).width() + 10, 461 + 9 };
        }

        // Runs the window with the script from a screen of one colour; the display, the cursor and the result are
        // checked as the window leaves them.
        int open( std::vector<std::vector<SDL_Event>> script, uint32_t & building, Castle * town = nullptr )
        {
            display().fill( 17 );
            norvane::cursor().show( true );
            Cursor::Get().SetThemes( 0x2000 );
            _events.reset();
            _events = std::make_unique<kit::DialogEvents>( std::move( script ) );
            const int result = ( town != nullptr ? *town : *_town ).openConstructionDialog( building );
            const norvane::Image & shown = display();
            const auto changed = std::find_if( shown.image(), shown.image() + shown.width() * shown.height(),
                                               []( const uint8_t pixel ) { return pixel != 17; } );
            const auto firstChanged = changed - shown.image();
            EXPECT_EQ( changed, shown.image() + shown.width() * shown.height() )
                << "changed at " << firstChanged % shown.width() << "," << firstChanged / shown.width();
            EXPECT_EQ( Cursor::Get().Themes(), 0x2000 );
            EXPECT_EQ( _events->overrun(), 0U );
            return result;
        }

        // The status bar shows the text: the bar's own picture with the text centred on it.
        static bool statusShows( const norvane::Image & screen, const std::string & text )
        {
            const norvane::Sprite & bar = norvane::AGG::GetICN( ICN::SMALLBAR, 0 );
            const int32_t barX = origin().x + norvane::AGG::GetICN( ICN::SMALLBAR, 1 ).width();
            const int32_t barY = origin().y + 461;
            norvane::Image expected( bar.width(), bar.height() );
            norvane::Copy( bar, expected );
            const Text line( text, LegacyFont::NORMAL );
            // The line's box is 5 rows taller than its text.
            line.Blit( bar.width() / 2 - line.w() / 2, 12 - ( line.h() + 5 ) / 2, expected );
            for ( int32_t y = 0; y < bar.height(); ++y ) {
                for ( int32_t x = 0; x < bar.width(); ++x ) {
                    if ( screen.image()[( barY + y ) * screen.width() + barX + x] != expected.image()[y * bar.width() + x] ) {
                        return false;
                    }
                }
            }
            return true;
        }

        // The town buttons can be pressed only where the data set's sheet gives them a size (a sheet an earlier test
        // of the program left empty in the resource cache keeps them empty).
        static bool townButtonsHaveASize() { return norvane::AGG::GetICN( ICN::SMALLBAR, 1 ).width() > 0; }

        kit::VideoSession _video;
        kit::IsolatedRoots _roots;
        std::unique_ptr<kit::DialogEvents> _events;
        Castle * _town{ nullptr };
    };

    // A script whose polls each move the test clock on by a step before they begin, the first one excepted.
    class TimedEvents : public kit::DialogEvents
    {
    public:
        TimedEvents( std::vector<std::vector<SDL_Event>> polls, kit::ManualClock & clock, const uint64_t stepMs )
            : DialogEvents( std::move( polls ) ), _clock( clock ), _stepMs( stepMs )
        {}

        bool poll( SDL_Event & event ) override
        {
            if ( !_inPoll ) {
                _inPoll = true;
                if ( _started ) {
                    _clock.advance( _stepMs );
                }
                _started = true;
            }
            if ( DialogEvents::poll( event ) ) {
                return true;
            }
            _inPoll = false;
            return false;
        }

    private:
        kit::ManualClock & _clock;
        const uint64_t _stepMs;
        bool _inPoll{ false };
        bool _started{ false };
    };
} // namespace

TEST_F( ConstructionTest, DrawsTheCaptainsCornerAndTheHireBoxesAsTheTownHasThem )
{
    struct Case
    {
        const char * name;
        uint32_t buildings;
        bool spread;
        std::vector<int> free;
    };
    const std::vector<Case> cases{
        { "captain, grouped, two heroes", BUILD_CASTLE | BUILD_CAPTAIN, false, { 3, 4 } },
        { "captain, spread, one hero", BUILD_CASTLE | BUILD_CAPTAIN, true, { 3 } },
        { "no captain, nobody to hire", BUILD_CASTLE, false, {} },
    };
    for ( const Case & c : cases ) {
        Castle & town = addTown( secondCenter, Race::KNIGHT, c.buildings );
        town.GetGarrison().SetSpreadFormat( c.spread );
        freeOnly( c.free );

        uint32_t building = 99;
        EXPECT_EQ( open( { {}, kit::keyStroke( SDLK_ESCAPE ) }, building, &town ), 0 ) << c.name;
        EXPECT_EQ( building, 0U ) << c.name;
        ASSERT_FALSE( _events->frames().empty() );
        const kit::DecodedPicture drawn( _events->frames().front() );
        const norvane::Point o = origin();
        const bool captain = ( c.buildings & BUILD_CAPTAIN ) != 0;

        EXPECT_TRUE( drawn.at( o.x + 436, o.y + 150 ).is( ICN::CASLWIND, 0 ) ) << c.name;
        EXPECT_EQ( drawn.bounds( ICN::STONEBAK, 0 ), captain ? norvane::Rect() : norvane::Rect( o.x + 530, o.y + 163, 110, 84 ) ) << c.name;
        // The marker frames the icon of the formation in force and, solid in the kit, hides it.
        EXPECT_EQ( drawn.bounds( ICN::HSICONS, 9 ), captain && !c.spread ? sprite( ICN::HSICONS, 9, 550, 220 ) : norvane::Rect() )
            << c.name;
        EXPECT_EQ( drawn.bounds( ICN::HSICONS, 10 ), captain && c.spread ? sprite( ICN::HSICONS, 10, 585, 220 ) : norvane::Rect() )
            << c.name;
        EXPECT_EQ( drawn.bounds( ICN::HSICONS, 11 ), captain ? sprite( ICN::HSICONS, 11, c.spread ? 549 : 584, 219 ) : norvane::Rect() )
            << c.name;

        // A slot without a hero is black and carries the refusal mark at its lower right; a hero who may be hired has
        // none.
        for ( size_t slot = 0; slot < 2; ++slot ) {
            const norvane::Rect mark( o.x + 443 + 99 - kit::refusalMarkWidth, o.y + ( slot == 0 ? 260 : 363 ) + 91 - kit::refusalMarkHeight,
                                      kit::refusalMarkWidth, kit::refusalMarkHeight );
            const bool empty = slot >= c.free.size();
            EXPECT_EQ( drawn.fills( mark, ICN::TOWNWIND, kit::townWindRefusalMark ), empty ) << c.name << " " << slot;
            if ( empty ) {
                EXPECT_EQ( _events->frames().front().image()[( mark.y - 20 ) * display().width() + o.x + 443 + 5], 0 ) << c.name;
            }
        }

        world.GetKingdom( Color::BLUE ).RemoveCastle( &town );
    }
}

TEST_F( ConstructionTest, ButtonsAndHotkeysGiveTheirResults )
{
    if ( !townButtonsHaveASize() ) {
        GTEST_SKIP() << "the town buttons have no picture in this data set";
    }
    struct Case
    {
        const char * name;
        bool secondTown;
        std::vector<std::vector<SDL_Event>> script;
        int result;
    };
    const std::vector<std::vector<SDL_Event>> escape{ kit::keyStroke( SDLK_ESCAPE ) };
    const std::vector<Case> cases{
        { "exit button", false, click( exitSpot ), 0 },
        { "ready key", false, { kit::keyStroke( SDLK_RETURN ) }, 0 },
        { "exit key", false, escape, 0 },
        { "next town key", true, { kit::keyStroke( SDLK_RIGHT ) }, 1 },
        { "previous town key", true, { kit::keyStroke( SDLK_LEFT ) }, 2 },
        { "next town button", true, click( nextSpot() ), 1 },
        { "previous town button", true, click( prevSpot() ), 2 },
        // A kingdom of one town: the town keys and buttons do nothing, the window waits for its exit.
        { "next town key alone", false, std::vector<std::vector<SDL_Event>>{ kit::keyStroke( SDLK_RIGHT ) } + escape, 0 },
        { "previous town button alone", false, click( prevSpot() ) + escape, 0 },
    };
    for ( const Case & c : cases ) {
        Castle * second = c.secondTown ? &addTown( secondCenter, Race::WIZARD, BUILD_CASTLE ) : nullptr;
        uint32_t building = 99;
        EXPECT_EQ( open( c.script, building ), c.result ) << c.name;
        EXPECT_EQ( building, 0U ) << c.name;
        if ( second != nullptr ) {
            world.GetKingdom( Color::BLUE ).RemoveCastle( second );
        }
    }
}

TEST_F( ConstructionTest, ATownWithoutCastleGetsNoWindow )
{
    Castle & tent = addTown( secondCenter, Race::KNIGHT, BUILD_TENT );
    uint32_t building = 99;
    _events = std::make_unique<kit::DialogEvents>( std::vector<std::vector<SDL_Event>>{ kit::keyStroke( SDLK_ESCAPE ) } );
    EXPECT_EQ( tent.openConstructionDialog( building ), 0 );
    EXPECT_EQ( building, 99U );
    EXPECT_EQ( _events->polls(), 0U );
}

TEST_F( ConstructionTest, HoldingATownButtonSwitchesAfterHalfASecond )
{
    if ( !townButtonsHaveASize() ) {
        GTEST_SKIP() << "the town buttons have no picture in this data set";
    }
    kit::ManualClock clock;
    for ( const bool secondTown : { true, false } ) {
        Castle * second = secondTown ? &addTown( secondCenter, Race::WIZARD, BUILD_CASTLE ) : nullptr;
        const norvane::Point p = at( nextSpot() );
        // Pressed and held: polls 100 milliseconds apart, the button never released.
        std::vector<std::vector<SDL_Event>> script{ { kit::mouseMotion( p.x, p.y ), kit::mouseDown( SDL_BUTTON_LEFT, p.x, p.y ) } };
        script.resize( 12 );
        script.push_back( kit::keyStroke( SDLK_ESCAPE ) );
        display().fill( 17 );
        _events.reset();
        auto events = std::make_unique<TimedEvents>( script, clock, 100 );
        TimedEvents & timed = *events;
        _events = std::move( events );
        uint32_t building = 99;
        EXPECT_EQ( _town->openConstructionDialog( building ), secondTown ? 1 : 0 );
        // Five steps of 100 milliseconds after the press.
        EXPECT_EQ( timed.polls(), secondTown ? 6U : script.size() );
        if ( second != nullptr ) {
            world.GetKingdom( Color::BLUE ).RemoveCastle( second );
        }
        LocalEvent::Get().GetClean();
    }
}

TEST_F( ConstructionTest, FormationClicksNeedTheCaptainsQuarters )
{
    struct Case
    {
        const char * name;
        uint32_t buildings;
        bool spread;
        norvane::Point spot;
        bool spreadAfter;
    };
    const std::vector<Case> cases{
        { "grouped to spread", BUILD_CASTLE | BUILD_CAPTAIN, false, spreadSpot, true },
        { "spread to grouped", BUILD_CASTLE | BUILD_CAPTAIN, true, groupedSpot, false },
        { "spread stays spread", BUILD_CASTLE | BUILD_CAPTAIN, true, spreadSpot, true },
        { "no quarters, no change", BUILD_CASTLE, false, spreadSpot, false },
    };
    for ( const Case & c : cases ) {
        Castle & town = addTown( secondCenter, Race::SORCERESS, c.buildings );
        town.GetGarrison().SetSpreadFormat( c.spread );
        uint32_t building = 0;
        EXPECT_EQ( open( click( c.spot ) + std::vector<std::vector<SDL_Event>>{ {}, kit::keyStroke( SDLK_ESCAPE ) }, building, &town ), 0 )
            << c.name;
        EXPECT_EQ( town.GetGarrison().isSpreadFormat(), c.spreadAfter ) << c.name;
        if ( ( c.buildings & BUILD_CAPTAIN ) != 0 ) {
            // The marker moved with the click, before the window closed.
            const kit::DecodedPicture drawn( _events->frames().at( 2 ) );
            EXPECT_EQ( drawn.bounds( ICN::HSICONS, 11 ), sprite( ICN::HSICONS, 11, c.spreadAfter ? 549 : 584, 219 ) ) << c.name;
        }
        world.GetKingdom( Color::BLUE ).RemoveCastle( &town );
    }
}

TEST_F( ConstructionTest, StatusBarNamesWhatTheMouseIsOver )
{
    freeOnly( { 3 } );
    Heroes & hero = *world.GetHeroes( 3 );
    std::string recruit = "Recruit " + hero.GetName() + " the " + Race::String( hero.GetRace() );
    struct Case
    {
        norvane::Point spot;
        std::string text;
    };
    const std::vector<Case> cases{
        { firstHireSpot, recruit },
        { spreadSpot, "Set garrison combat formation to 'Spread'" },
        { groupedSpot, "Set garrison combat formation to 'Grouped'" },
        { exitSpot, "Exit Castle Options" },
        { { 560, 300 }, "Show Income" },
        // The town buttons of a kingdom of one town say nothing of their own.
        { nextSpot(), "Castle Options" },
        { nowhereSpot, "Castle Options" },
    };
    std::vector<std::vector<SDL_Event>> script{ {} };
    for ( const Case & c : cases ) {
        script.push_back( hover( c.spot ) );
    }
    script.push_back( kit::keyStroke( SDLK_ESCAPE ) );
    uint32_t building = 0;
    EXPECT_EQ( open( script, building ), 0 );
    for ( size_t i = 0; i < cases.size(); ++i ) {
        // The frame kept as the poll after the hover began.
        EXPECT_TRUE( statusShows( _events->frames().at( i + 2 ), cases[i].text ) ) << cases[i].text;
    }
}

TEST_F( ConstructionTest, HiringFromTheWindowRecruitsTheHeroAndEndsIt )
{
    freeOnly( { 3 } );
    Heroes & hero = *world.GetHeroes( 3 );
    uint32_t building = 0;

    // A slot without a hero takes no click; the hero's box opens the dialog, whose OK hires.
    EXPECT_EQ(
        open( click( secondHireSpot ) + click( firstHireSpot ) + std::vector<std::vector<SDL_Event>>{ kit::keyStroke( SDLK_RETURN ) },
              building ),
        4 );
    EXPECT_EQ( building, 0U );
    EXPECT_EQ( hero.GetColor(), Color::BLUE );
    EXPECT_EQ( _town->GetHeroes().first, &hero );
}

TEST_F( ConstructionTest, ARefusedHireStaysRefused )
{
    freeOnly( { 3 } );
    Kingdom & kingdom = world.GetKingdom( Color::BLUE );
    kingdom.OddFundsResource( kingdom.GetFunds() );
    uint32_t building = 0;
    // The ready key does not confirm a hire whose OK is disabled; the exit key leaves the dialog, then the window.
    EXPECT_EQ(
        open( click( firstHireSpot ) + std::vector<std::vector<SDL_Event>>{ kit::keyStroke( SDLK_RETURN ), kit::keyStroke( SDLK_ESCAPE ),
                                                                            kit::keyStroke( SDLK_ESCAPE ) },
              building ),
        0 );
    EXPECT_FALSE( world.GetHeroes( 3 )->isValid() && world.GetHeroes( 3 )->GetColor() == Color::BLUE );
    EXPECT_EQ( _town->GetHeroes().first, nullptr );
}

TEST_F( ConstructionTest, HireDialogCountsArtifactsWithoutTheBook )
{
    // The dialog of a hero with the book and n other artifacts is the dialog of the same hero with those n alone:
    // "without artifacts.", "with 1 artifact." and "with %{count} artifacts." all leave the book out.
    Heroes & hero = *world.GetHeroes( 3 );
    const auto dialogOf = [&]( const bool book, const int others ) {
        hero.GetBagArtifacts() = BagArtifacts();
        if ( book ) {
            hero.SpellBookActivate();
        }
        for ( int i = 0; i < others; ++i ) {
            hero.PickupArtifact( Artifact( Artifact::LUCKY_RABBITS_FOOT ) );
        }
        display().fill( 17 );
        // The old source goes first: it puts back the source it found when it goes.
        _events.reset();
        _events = std::make_unique<kit::DialogEvents>( std::vector<std::vector<SDL_Event>>{ {}, kit::keyStroke( SDLK_ESCAPE ) } );
        EXPECT_EQ( _town->DialogBuyHero( &hero ), Dialog::CANCEL );
        EXPECT_EQ( _events->overrun(), 0U );
        norvane::Image shown( display().width(), display().height() );
        norvane::Copy( _events->frames().front(), shown );
        return shown;
    };
    const auto same = []( const norvane::Image & first, const norvane::Image & second ) {
        return std::equal( first.image(), first.image() + first.width() * first.height(), second.image() );
    };
    std::vector<norvane::Image> plain;
    for ( const int others : { 0, 1, 2, 3 } ) {
        plain.push_back( dialogOf( false, others ) );
        EXPECT_TRUE( same( dialogOf( true, others ), plain.back() ) ) << others;
    }
    for ( size_t i = 1; i < plain.size(); ++i ) {
        EXPECT_FALSE( same( plain[i - 1], plain[i] ) ) << i;
    }
    EXPECT_EQ( _town->DialogBuyHero( nullptr ), Dialog::CANCEL );
}

TEST_F( ConstructionTest, AConfirmedTileAnswersItsBuilding )
{
    struct Case
    {
        const char * name;
        int race;
        uint32_t buildings;
        bool expansion;
        norvane::Point spot;
        uint32_t answer;
    };
    const std::vector<Case> cases{
        // The guild tile of a town with the first level offers, and answers, the second.
        { "next guild level", Race::KNIGHT, BUILD_CASTLE | BUILD_MAGEGUILD1, false, { 5 + 60, 157 + 30 }, BUILD_MAGEGUILD2 },
        { "thieves' guild", Race::KNIGHT, BUILD_CASTLE, false, { 293 + 60, 157 + 30 }, BUILD_THIEVESGUILD },
        { "statue", Race::KNIGHT, BUILD_CASTLE, false, { 149 + 60, 232 + 30 }, BUILD_STATUE },
        // A dwelling tile answers what it resolved to: the upgrade of the dwelling that stands.
        { "dwelling upgrade",
          Race::KNIGHT,
          BUILD_CASTLE | DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3 | DWELLING_MONSTER4,
          false,
          { 149 + 60, 2 + 30 },
          DWELLING_UPGRADE2 },
        { "tavern", Race::WARLOCK, BUILD_CASTLE, true, { 149 + 60, 157 + 30 }, BUILD_TAVERN },
        // The Necromancer's tavern tile is the shrine, which only expansion maps know.
        { "shrine", Race::NECROMANCER, BUILD_CASTLE | BUILD_MAGEGUILD1, true, { 149 + 60, 157 + 30 }, BUILD_SHRINE },
    };
    const Maps::FileInfo mapBefore = Settings::Get().CurrentFileInfo();
    for ( const Case & c : cases ) {
        Maps::FileInfo map = mapBefore;
        map.version = c.expansion ? 1 : 0;
        Settings::Get().SetCurrentFileInfo( map );
        Castle & town = addTown( secondCenter, c.race, c.buildings );
        town.SetModes( Castle::ALLOWBUILD );
        uint32_t building = 0;
        const int result = open( click( c.spot ) + std::vector<std::vector<SDL_Event>>{ kit::keyStroke( SDLK_RETURN ) }, building, &town );
        EXPECT_EQ( result, 3 ) << c.name;
        EXPECT_EQ( building, c.answer ) << c.name;
        // The window only chooses: the town has not bought it.
        EXPECT_FALSE( town.isBuild( c.answer ) ) << c.name;
        world.GetKingdom( Color::BLUE ).RemoveCastle( &town );
    }
    Settings::Get().SetCurrentFileInfo( mapBefore );
}

namespace {
    // The pixel checksums of the construction gallery's pictures, by file name.
    const std::map<std::string, uint32_t> & constructionGalleryChecksums()
    {
        static const std::map<std::string, uint32_t> checksums{
            { "construction_knight_good.png", 1744008585U },
            { "construction_knight_evil.png", 1744008585U },
            { "construction_barbarian_good.png", 4282748556U },
            { "construction_barbarian_evil.png", 4282748556U },
            { "construction_sorceress_good.png", 2280832403U },
            { "construction_sorceress_evil.png", 2280832403U },
            { "construction_warlock_good.png", 162128830U },
            { "construction_warlock_evil.png", 162128830U },
            { "construction_wizard_good.png", 2209110794U },
            { "construction_wizard_evil.png", 2209110794U },
            { "construction_necromancer_good.png", 1731166058U },
            { "construction_necromancer_evil.png", 1731166058U },
            { "hire_hero_good.png", 2723841808U },
            { "hire_hero_evil.png", 1233569063U },
        };
        return checksums;
    }

    // Taken when the program starts, before a test moves the working folder.
    const std::string constructionGalleryFolder = [] {
        const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
        if ( folder != nullptr && folder[0] != '\0' ) {
            return std::string( folder );
        }
        return ( std::filesystem::current_path() / "gallery" ).string();
    }();
} // namespace

// The construction window of every race and the hire dialog, in the good and in the evil interface, written as PNGs
// for people to look at and checked against the checksum of their pixels: a change to their drawing shows up here
// and must be looked at. Only the hire dialog's buttons follow the interface; the window's two pictures of a race are
// kept apart all the same, so that a change that lets the interface in shows up.
TEST_F( ConstructionTest, GalleryOfTheWindowsOfEveryRaceInBothInterfaces )
{
    struct RaceCase
    {
        int race;
        const char * name;
    };
    const RaceCase races[] = { { Race::KNIGHT, "knight" },   { Race::BARBARIAN, "barbarian" }, { Race::SORCERESS, "sorceress" },
                               { Race::WARLOCK, "warlock" }, { Race::WIZARD, "wizard" },       { Race::NECROMANCER, "necromancer" } };
    // Some of everything: built tiles, tiles that may be built, a guild with a next level, the captain's corner and
    // one hero for hire beside an empty box.
    const uint32_t buildings = BUILD_CASTLE | BUILD_CAPTAIN | BUILD_TAVERN | BUILD_MAGEGUILD1 | DWELLING_MONSTER1 | DWELLING_MONSTER2;
    freeOnly( { 3 } );
    std::map<std::string, norvane::Image> pictures;
    const auto keep = [&pictures, this]( const std::string & name ) {
        ASSERT_FALSE( _events->frames().empty() ) << name;
        pictures[name] = _events->frames().front();
    };
    for ( const bool evil : { false, true } ) {
        Settings::Get().SetEvilInterface( evil );
        const std::string theme = evil ? "_evil.png" : "_good.png";
        for ( const RaceCase & r : races ) {
            Castle & town = addTown( secondCenter, r.race, buildings );
            town.SetModes( Castle::ALLOWBUILD );
            uint32_t building = 0;
            EXPECT_EQ( open( { {}, kit::keyStroke( SDLK_ESCAPE ) }, building, &town ), 0 ) << r.name;
            keep( std::string( "construction_" ) + r.name + theme );
            world.GetKingdom( Color::BLUE ).RemoveCastle( &town );
        }

        display().fill( 17 );
        _events.reset();
        _events = std::make_unique<kit::DialogEvents>( std::vector<std::vector<SDL_Event>>{ {}, kit::keyStroke( SDLK_ESCAPE ) } );
        EXPECT_EQ( _town->DialogBuyHero( world.GetHeroes( 3 ) ), Dialog::CANCEL );
        keep( "hire_hero" + theme );
    }

    std::filesystem::create_directories( constructionGalleryFolder );
    for ( const auto & expected : constructionGalleryChecksums() ) {
        const auto picture = pictures.find( expected.first );
        ASSERT_NE( picture, pictures.end() ) << expected.first;
        const std::string path = constructionGalleryFolder + "/" + expected.first;
        ASSERT_TRUE( norvane::Save( picture->second, path ) ) << path;
        const std::vector<uint8_t> pixels = kit::imageLayer( picture->second );
        EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), expected.second ) << "see " << path;
    }
}

TEST_F( ConstructionTest, InertPlacesTakeNoClick )
{
    // A click that opened anything would spend the exit key on it and leave the window waiting for more input.
    struct Case
    {
        const char * name;
        int race;
        norvane::Point spot;
    };
    const std::vector<Case> cases{
        { "black hire box", Race::KNIGHT, firstHireSpot },
        { "second black hire box", Race::KNIGHT, secondHireSpot },
        // Base maps have no shrine: the Necromancer's tavern tile is left empty.
        { "Necromancer tavern on a base map", Race::NECROMANCER, { 149 + 60, 157 + 30 } },
    };
    freeOnly( {} );
    const Maps::FileInfo mapBefore = Settings::Get().CurrentFileInfo();
    Maps::FileInfo map = mapBefore;
    map.version = 0;
    Settings::Get().SetCurrentFileInfo( map );
    for ( const Case & c : cases ) {
        Castle & town = addTown( secondCenter, c.race, BUILD_CASTLE | BUILD_MAGEGUILD1 );
        town.SetModes( Castle::ALLOWBUILD );
        uint32_t building = 99;
        EXPECT_EQ( open( click( c.spot ) + std::vector<std::vector<SDL_Event>>{ kit::keyStroke( SDLK_ESCAPE ) }, building, &town ), 0 )
            << c.name;
        EXPECT_EQ( building, 0U ) << c.name;
        world.GetKingdom( Color::BLUE ).RemoveCastle( &town );
    }
    Settings::Get().SetCurrentFileInfo( mapBefore );
}
