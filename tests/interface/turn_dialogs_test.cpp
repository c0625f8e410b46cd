// The turn messages and the screen openers of the adventure map. The message boxes run
// in text support mode and are answered by the kit's dialog events (each box ends when
// its script does), so a test reads what was said from standard error; the town and hero
// screens are answered in their place and leave their recorded lines.
#include "turn_dialogs.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "agg_async.h"
#include "castle.h"
#include "color.h"
#include "dialog.h"
#include "game.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_adventure_script.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "maps.h"
#include "monster.h"
#include "mus.h"
#include "players.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "week.h"
#include "world.h"

namespace {
    // Towns are placed by tile index as row * side + column: with a side of 16, 3 * 16 + 9 = 57 is
    // column 9 of row 3. The heroes get bare indices such as 20, 40 and 60, which must stay below
    // 16 * 16 = 256 if the side is changed.
    constexpr int32_t turnDialogMapSide = 16;

    std::vector<kit::AggEntry> turnDialogEntries()
    {
        // The map sheets come first, then the dialog and element sheets are appended in that
        // order. Nothing is filtered, so a name that occurs in two of the lists stays in the
        // result twice.
        std::vector<kit::AggEntry> entries = kit::datasetMapSheetEntries();
        for ( auto list : { kit::datasetDialogEntries(), kit::datasetElementEntries() } ) {
            entries.insert( entries.end(), list.begin(), list.end() );
        }
        return entries;
    }

    // A plain substring search, since a box holds more than the sentence a test looks for, such as
    // its title. An empty text would match any box, so an expectation needs real words to mean
    // something.
    bool says( const std::string & box, const std::string & text )
    {
        return box.find( text ) != std::string::npos;
    }

    // Blue, played by a person and the current player, and Red by the computer, on a small grass map; towns and heroes
    // join the kingdoms as a test places them. The town and hero screens answer from the lists a test gives, and
    // answer 1 and CANCEL once their list is used up.
    class TurnDialogTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A failed assertion here leaves SetUp at once and the test body is skipped, but
            // TearDown still runs, so TearDown has to cope with a half-prepared stage.
            ASSERT_TRUE( _session.isReady() );
            norvane::Display::instance().resize( 640, 480 );
            Settings::Get().SetEvilInterface( false );
            Game::HotKeysDefaults();
            LocalEvent::Get().PauseCycling();
            // In this mode the message boxes are written to standard error, which is where boxesOf
            // and the crest test read them. TearDown switches it off again because the setting is
            // global.
            Logging::setTextSupportMode( true );

            kit::setBlueHumanAgainstRedComputer( false );
            kit::WorldBuilder( turnDialogMapSide, turnDialogMapSide ).build();
            world.GetKingdom( Color::BLUE ).SetColor( Color::BLUE );
            world.GetKingdom( Color::RED ).SetColor( Color::RED );

            // The answerer is global and captures this fixture, so TearDown must remove it before
            // the fixture goes. An unplanned extra screen gets 1, which closes it; the loop under
            // test therefore ends, and the surplus screen shows up in the recorded lines instead
            // of hanging the test.
            Castle::SetOpenDialogAnswerer( [this]( Castle & town, bool, bool ) {
                if ( _townAnswers.empty() ) {
                    return 1;
                }
                // Answers are used from the front, one for each screen: { 2, 1 } gives 2 to the
                // first town shown and 1 to the next. The vector is left empty when as many
                // screens opened as the test planned, which some tests check afterwards.
                const int answer = _townAnswers.front();
                _townAnswers.erase( _townAnswers.begin() );
                // The flag drops before the hero is added, so the hiring happens once even if more
                // towns are shown. It needs a planned answer too: with an empty list the function
                // has already returned. The new hero, id 9, stands on the town's own tile, as a
                // hired hero would.
                if ( _hireOnFirstTown ) {
                    _hireOnFirstTown = false;
                    addHero( Maps::GetIndexFromAbsPoint( town.GetCenter() ), 9 );
                }
                return answer;
            } );
            Heroes::SetOpenDialogAnswerer( [this]( Heroes &, bool, bool, bool, bool ) {
                if ( _heroAnswers.empty() ) {
                    // The cast makes both returns an int; a lambda without a declared return type
                    // cannot mix an enumerator with an int.
                    return static_cast<int>( Dialog::CANCEL );
                }
                const int answer = _heroAnswers.front();
                _heroAnswers.erase( _heroAnswers.begin() );
                return answer;
            } );
            // The cast gives the null pointer a type, so the call is settled on the hero form of
            // SetFocus. The requests are cleared after it, so what a test finds recorded comes
            // from its own calls.
            basic().SetFocus( static_cast<Heroes *>( nullptr ) );
            basic().clearRequests();
        }

        void TearDown() override
        {
            // The answerers capture the fixture and the audio listener refers to a vector local to
            // a test. They are global, so they are taken down first, before anything they point to
            // disappears.
            Castle::SetOpenDialogAnswerer( nullptr );
            Heroes::SetOpenDialogAnswerer( nullptr );
            AGG::SetAudioRequestListener( nullptr );
            // The focus is dropped while the world still stands. The world owns the towns, so a
            // focus kept past Reset could point at one that no longer exists.
            basic().SetFocus( static_cast<Heroes *>( nullptr ) );
            // The screen outlives the test: what the openers asked of it must not reach the next one.
            basic().Redraw();
            basic().clearRequests();
            world.Reset();
            Settings::Get().GetPlayers().setCurrentColor( -1 );
            Logging::setTextSupportMode( false );
            LocalEvent::Get().ResumeCycling();
            kit::emptySpriteStore();
        }

        static Interface::Basic & basic() { return Interface::Basic::Get(); }

        static Castle * addTown( const int32_t index, const std::string & name, const int color = Color::BLUE )
        {
            // Ownership of the town goes to the world with the unique pointer. That is why the
            // next line fetches the town back by its map point: the kingdom and the tests hold
            // plain pointers that stay good until the world is reset.
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, color, name, Maps::GetPoint( index ), BUILD_CASTLE ) );
            Castle * town = world.getCastle( Maps::GetPoint( index ) );
            world.GetKingdom( color ).AddCastle( town );
            return town;
        }

        static Heroes * addHero( const int32_t index, const int id, const int color = Color::BLUE )
        {
            // A hero is not created here but taken from those the world already has, so the id
            // must be one of them: the pointer is used right after the check. Use a different id
            // for each hero in a test, or the same hero is moved and listed again.
            Heroes * hero = world.GetHeroes( id );
            EXPECT_NE( hero, nullptr );
            hero->SetCenter( Maps::GetPoint( index ) );
            // Position, tile and kingdom are three separate records of the same hero, and they
            // have to agree: the dismissal test checks the tile and the kingdom list, the town
            // test finds its guest by the tile. Setting the colour alone does not put a hero in
            // the kingdom's list.
            world.GetTiles( index ).SetHeroes( hero );
            hero->SetColor( color );
            world.GetKingdom( color ).AddHeroes( hero );
            return hero;
        }

        // Runs the call with its boxes answered and returns what they said, box by box.
        template <typename Call>
        static std::vector<std::string> boxesOf( const Call & call )
        {
            // The events must live until the call has returned, since they answer its boxes.
            // Standard error can have one capture at a time, so the call must not start another,
            // and the capture has to be closed before the next one begins.
            kit::DialogEvents events;
            testing::internal::CaptureStderr();
            call();
            return kit::boxesSaid( testing::internal::GetCapturedStderr() );
        }

        // The recorded lines of the screens that were opened, in order.
        static std::vector<std::string> screensOpened()
        {
            std::vector<std::string> screens;
            for ( const std::string & request : basic().requests() ) {
                // Finding the text at position 0 is a prefix test. The screens share one log with
                // other requests such as "ResetFocus 1", which are passed over here. A kept line
                // holds the name and then the flags, so "Castle::OpenDialog Third 0 1" is the town
                // Third, not read-only, with its construction window.
                if ( request.rfind( "Castle::OpenDialog ", 0 ) == 0 || request.rfind( "Heroes::OpenDialog ", 0 ) == 0 ) {
                    screens.push_back( request );
                }
            }
            return screens;
        }

        // Compares whole lines, flags included, so "ResetFocus 1" is not met by a line with
        // another argument. It tells neither how often nor when the line was recorded; clear the
        // requests before the call under test, or an older line will answer.
        static bool recorded( const std::string & line )
        {
            for ( const std::string & request : basic().requests() ) {
                if ( request == line ) {
                    return true;
                }
            }
            return false;
        }

        // Members are built in the order they are declared and destroyed in reverse, so the video
        // session is ready before the sheets are loaded and outlives them. Keep it first.
        kit::VideoSession _session;
        kit::SheetDataSet _sheets{ turnDialogEntries() };
        std::vector<int> _townAnswers;
        std::vector<int> _heroAnswers;
        bool _hireOnFirstTown{ false };
    };

    // Sets the calendar to the first day of a week (of a month when asked) and the map seed to the first that makes
    // that week of the type; false when none of the tried weeks and seeds does.
    bool setWeekOfType( const int type, const bool monthStart )
    {
        // A month has four weeks, so weeks 5, 9 and 13 open one and the other weeks from 2 to 12
        // do not. Week 1 would also pass the remainder test, but the search starts after it.
        for ( uint32_t week = 2; week <= 13; ++week ) {
            if ( ( week % 4 == 1 ) != monthStart ) {
                continue;
            }
            // Weeks count from 1 and so do days and months: week 5 gives day 7 * 4 + 1 = 29 and
            // month 4 / 4 + 1 = 2, the first day of the second month. The day, week and month must
            // agree, or the world would answer for a mixed date.
            world.SetCalendar( 7 * ( week - 1 ) + 1, week, ( week - 1 ) / 4 + 1 );
            // The type of a week depends on the map seed, so seeds are tried in turn until one
            // gives it. On success the world keeps that date and seed for the caller; on failure
            // it is left at the last pair tried.
            for ( uint32_t seed = 0; seed < 2000; ++seed ) {
                world.SetMapSeed( seed );
                if ( world.GetWeekType().GetType() == type ) {
                    return true;
                }
            }
        }
        return false;
    }
} // namespace

TEST( TurnDialogText, TheWeekTextFollowsTheTypeTheCreatureAndItsGrowth )
{
    // The names are read from the game rather than spelled out, because the week may call the
    // creature differently from the plural in the growth sentence. The test then checks how the
    // text is put together, not the wording of the names.
    const std::string peasants = Monster( Monster::PEASANT ).GetMultiName();
    const std::string peasantName = Week( Week::MONSTERS, Monster::PEASANT ).GetName();
    const std::string dwellings = " All dwellings increase population.";
    struct Case
    {
        const char * name;
        Week week;
        bool isMonth;
        uint32_t growth;
        std::string expected;
    };
    // For a month the growth is a percentage: 100 reads "is doubled", 50 reads "increases by 50
    // percent". For a week it is a number of creatures, so 5 reads "+5". Growth 0 or an unknown
    // creature drops the sentence, and a plague puts the halving in place of the line about the
    // dwellings.
    const Case cases[] = {
        { "monster month at 100 percent", Week( Week::MONSTERS, Monster::PEASANT ), true, 100,
          "Astrologers proclaim Month of the " + peasantName + ".\n \nAfter regular growth, the population of " + peasants +
              " is doubled!\n \n" + dwellings },
        { "monster month at 50 percent", Week( Week::MONSTERS, Monster::PEASANT ), true, 50,
          "Astrologers proclaim Month of the " + peasantName + ".\n \nAfter regular growth, the population of " + peasants +
              " increases by 50 percent!\n \n" + dwellings },
        { "monster week", Week( Week::MONSTERS, Monster::PEASANT ), false, 5,
          "Astrologers proclaim Week of the " + peasantName + ".\n \n" + peasants + " population increases by +5.\n \n" + dwellings },
        { "monster month without growth", Week( Week::MONSTERS, Monster::PEASANT ), true, 0,
          "Astrologers proclaim Month of the " + peasantName + ".\n \n" + dwellings },
        { "monster week of no creature", Week( Week::MONSTERS, Monster::UNKNOWN ), false, 5,
          std::string( "Astrologers proclaim Week of the " ) + Week( Week::MONSTERS, Monster::UNKNOWN ).GetName() + ".\n \n" + dwellings },
        { "plague month", Week( Week::PLAGUE, Monster::UNKNOWN ), true, 100,
          std::string( "Astrologers proclaim Month of the " ) + Week( Week::PLAGUE, 0 ).GetName() + ".\n \n All populations are halved." },
        { "named week", Week( Week::ANT, Monster::UNKNOWN ), false, 5,
          std::string( "Astrologers proclaim Week of the " ) + Week( Week::ANT, 0 ).GetName() + ".\n \n" + dwellings },
        // The growth sentence belongs to creature weeks alone.
        { "named month with growth", Week( Week::EAGLE, Monster::PEASANT ), true, 100,
          std::string( "Astrologers proclaim Month of the " ) + Week( Week::EAGLE, 0 ).GetName() + ".\n \n" + dwellings },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( GetNewWeekText( c.week, c.isMonth, c.growth ), c.expected ) << c.name;
    }
}

TEST_F( TurnDialogTest, TheNewWeekMessagePlaysItsMusicOnceAndPutsTheOldBack )
{
    struct Case
    {
        const char * name;
        int type;
        bool monthStart;
        int music;
        const char * sentence;
    };
    const Case cases[] = {
        { "monster month", Week::MONSTERS, true, MUS::NEW_MONTH, " is doubled!" },
        { "monster week", Week::MONSTERS, false, MUS::NEW_WEEK, " population increases by +5." },
        { "plague month", Week::PLAGUE, true, MUS::NEW_MONTH, " All populations are halved." },
    };
    for ( const Case & c : cases ) {
        // The dialog takes no arguments and reads the week from the world, so the calendar and
        // seed must be set first. Stopping here when no seed was found avoids judging the message
        // of some other week.
        ASSERT_TRUE( setWeekOfType( c.type, c.monthStart ) ) << c.name;
        ASSERT_EQ( world.BeginMonth(), c.monthStart ) << c.name;
        std::vector<AGG::AudioRequest> heard;
        AGG::SetAudioRequestListener( [&heard]( const AGG::AudioRequest & request ) { heard.push_back( request ); } );
        // A known starting value makes the later check mean something: the dialog has to put this
        // one back after its own music.
        Game::SetCurrentMusic( MUS::UNKNOWN );

        const std::vector<std::string> boxes = boxesOf( [] { ShowNewWeekDialog(); } );

        AGG::SetAudioRequestListener( nullptr );
        ASSERT_EQ( boxes.size(), 1u ) << c.name;
        // The expected text is built from the same growth values the dialog should use. The fixed
        // sentence checked after it pins the values themselves: "is doubled" holds only while the
        // monthly growth is 100, and "+5" only while the weekly growth is 5.
        const uint32_t growth = c.monthStart ? Castle::GetGrownMonthOf() : Castle::GetGrownWeekOf();
        EXPECT_TRUE( says( boxes[0], GetNewWeekText( world.GetWeekType(), c.monthStart, growth ) ) ) << c.name << ": " << boxes[0];
        EXPECT_TRUE( says( boxes[0], c.sentence ) ) << c.name;
        EXPECT_EQ( says( boxes[0], "All dwellings increase population." ), c.type != Week::PLAGUE ) << c.name;
        // One request and no more: the music of the new week or month, played once without
        // looping. Putting MUS::UNKNOWN back must not show up as a second request.
        ASSERT_EQ( heard.size(), 1u ) << c.name;
        EXPECT_TRUE( heard[0].music );
        EXPECT_EQ( heard[0].id, c.music ) << c.name;
        EXPECT_FALSE( heard[0].loop );
        EXPECT_EQ( Game::CurrentMusic(), MUS::UNKNOWN ) << c.name;
    }
}

TEST_F( TurnDialogTest, TodaysEventsShowTheirResourcesOrTheirTextOrNothing )
{
    world.SetCalendar( 3, 1, 1 );
    // Each later event is a copy with a few fields changed, so one difference decides whether it
    // shows. The event with neither text nor resources still has a title, which proves that a
    // title alone opens no box; the one for tomorrow differs from a shown event by its day and
    // words.
    EventDate withBoth;
    withBoth.resource = Funds( Resource::GOLD, 500 );
    withBoth.first = 3;
    withBoth.colors = Color::BLUE;
    withBoth.title = "Tax day";
    withBoth.message = "The collectors return.";
    EventDate textOnly = withBoth;
    textOnly.resource = Funds();
    textOnly.title = "Rumours";
    textOnly.message = "Wolves in the hills.";
    EventDate neither = textOnly;
    neither.message.clear();
    neither.title = "Silence";
    EventDate forRed = withBoth;
    forRed.colors = Color::RED;
    forRed.message = "Red's own news.";
    EventDate tomorrow = textOnly;
    tomorrow.first = 4;
    tomorrow.message = "Not yet.";
    // The two events that should show are kept apart by two that should not, and another follows
    // them. A loop that stopped at the first event it skips would lose the second box.
    for ( const EventDate & event : { withBoth, neither, forRed, textOnly, tomorrow } ) {
        world.AddEventDate( event );
    }
    // Taken after the events are added and before they are shown, so a payment of the 500 gold by
    // the dialog would be seen as a difference at the end.
    const int32_t gold = world.GetKingdom( Color::BLUE ).GetFunds().gold;

    const std::vector<std::string> boxes = boxesOf( [] { ShowEventDayDialog(); } );

    // In list order: the resources with the text in one message, then the text alone; the empty event shows nothing.
    ASSERT_EQ( boxes.size(), 2u );
    EXPECT_TRUE( says( boxes[0], "Tax day" ) );
    EXPECT_TRUE( says( boxes[0], "The collectors return." ) );
    EXPECT_TRUE( says( boxes[1], "Rumours" ) );
    EXPECT_TRUE( says( boxes[1], "Wolves in the hills." ) );
    for ( const std::string & box : boxes ) {
        EXPECT_FALSE( says( box, "Silence" ) );
        EXPECT_FALSE( says( box, "Red's own news." ) );
        EXPECT_FALSE( says( box, "Not yet." ) );
    }
    // Showing an event pays nothing: the new day did that already.
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetFunds().gold, gold );
}

TEST_F( TurnDialogTest, TheCountdownWarnsFromSevenDaysToTheLastDay )
{
    Players::Get( Color::BLUE )->SetName( "Aldric" );
    // A kingdom with a hero and no town counts its days down from the second day.
    addHero( 20, 3 );
    world.SetCalendar( 2, 1, 1 );
    struct Case
    {
        uint32_t days;
        const char * expected;
    };
    // The cases must run from more days to fewer, because one kingdom serves them all and its
    // counter is only moved down. 8 and 0 lie just outside the range that warns, 7 and 1 are its
    // ends, and 1 has its own wording instead of "1 days".
    const Case cases[] = {
        { 8, nullptr },
        { 7, "Aldric player, you only have 7 days left to capture a town, or you will be banished from this land." },
        { 2, "Aldric player, you only have 2 days left to capture a town, or you will be banished from this land." },
        { 1, "Aldric player, this is your last day to capture a town, or you will be banished from this land." },
        { 0, nullptr },
    };
    Kingdom & kingdom = world.GetKingdom( Color::BLUE );
    for ( const Case & c : cases ) {
        while ( kingdom.GetLostTownDays() > c.days ) {
            kingdom.ActionNewDay();
        }
        // The loop above can stop below the wanted number if the counter started lower, so the
        // value is confirmed before the message is judged.
        ASSERT_EQ( kingdom.GetLostTownDays(), c.days );
        const std::vector<std::string> boxes = boxesOf( [] { ShowWarningLostTownsDialog(); } );
        if ( c.expected == nullptr ) {
            EXPECT_TRUE( boxes.empty() ) << c.days;
            continue;
        }
        ASSERT_EQ( boxes.size(), 1u ) << c.days;
        EXPECT_TRUE( says( boxes[0], c.expected ) ) << boxes[0];
    }
}

TEST_F( TurnDialogTest, TheCrestMessageNamesThePlayerOrTheColourAndShowsTheCrest )
{
    Players::Get( Color::RED )->SetName( "Morwen" );
    struct Case
    {
        int color;
        const char * name;
        // -1: the frame stays empty.
        int crest;
    };
    // Green has no player in this game; colour 0 is no colour at all.
    const Case cases[] = {
        { Color::RED, "Morwen", 2 }, { Color::GREEN, "Green", 1 }, { Color::PURPLE, "Purple", 5 }, { Color::NONE, "None", -1 }
    };
    for ( const Case & c : cases ) {
        // The steps of boxesOf are written out here because the events are needed after the call:
        // they hold the frames in which the crest is looked up.
        kit::DialogEvents events;
        testing::internal::CaptureStderr();
        Game::DialogPlayers( c.color, "%{color} player, your turn." );
        const std::vector<std::string> boxes = kit::boxesSaid( testing::internal::GetCapturedStderr() );
        ASSERT_EQ( boxes.size(), 1u ) << c.name;
        EXPECT_TRUE( says( boxes[0], std::string( c.name ) + " player, your turn." ) ) << boxes[0];

        ASSERT_FALSE( events.frames().empty() );
        const kit::DecodedPicture picture( events.frames().front() );
        // Frame 6 of the sheet is the empty border, 24 by 24. The crest is 16 by 16 and sits in
        // its middle, which gives the offset of (24 - 16) / 2 = 4 used in the checks below.
        const norvane::Rect frame = picture.bounds( ICN::BRCREST, 6 );
        ASSERT_EQ( frame.width, 24 ) << c.name;
        EXPECT_EQ( frame.height, 24 ) << c.name;
        const std::vector<uint32_t> crests = picture.framesOf( ICN::BRCREST );
        if ( c.crest < 0 ) {
            // With no colour the border must be the single picture from this sheet. Checking that
            // it also fills the inner 16 by 16 area rules out something else drawn where the crest
            // would be.
            EXPECT_EQ( crests, std::vector<uint32_t>{ 6 } );
            EXPECT_TRUE( picture.fills( { frame.x + 4, frame.y + 4, 16, 16 }, ICN::BRCREST, 6 ) );
            continue;
        }
        EXPECT_EQ( picture.bounds( ICN::BRCREST, static_cast<uint32_t>( c.crest ) ), norvane::Rect( frame.x + 4, frame.y + 4, 16, 16 ) )
            << c.name;
    }
}

TEST_F( TurnDialogTest, GalleryOfTheCrestMessage )
{
    std::filesystem::create_directories( NORVANE_GALLERY_DIR );
    // The gallery picture is made with the text mode off, unlike the other tests here. It need not
    // be restored, since TearDown turns it off as well.
    Logging::setTextSupportMode( false );
    kit::GamePaletteGuard palette;
    kit::DialogEvents events;
    Game::DialogPlayers( Color::BLUE, "%{color} player, this is your last day to capture a town, or you will be banished from this land." );
    ASSERT_FALSE( events.frames().empty() );
    EXPECT_TRUE( norvane::Save( events.frames().front(), std::string( NORVANE_GALLERY_DIR ) + "/turn_dialogs_crest.png" ) );
}

TEST_F( TurnDialogTest, TheTownScreenStepsAroundTheKingdomsTowns )
{
    struct Case
    {
        const char * name;
        int first;
        std::vector<int> answers;
        std::vector<std::string> opened;
    };
    // Answer 2 goes to the next town and 3 to the previous; 4 and 5 do the same but open the
    // construction window there. 1 closes and 7 stands for anything else. For { 5, 3, 1 } from
    // First: 5 shows Third with the last flag 1, 3 shows Second with it back at 0, and 1 ends it.
    const Case cases[] = {
        { "next on the last opens the first", 2, { 2, 1 }, { "Castle::OpenDialog Third 0 0", "Castle::OpenDialog First 0 0" } },
        { "previous on the first opens the last", 0, { 3, 1 }, { "Castle::OpenDialog First 0 0", "Castle::OpenDialog Third 0 0" } },
        { "4 opens the next with its construction window",
          0,
          { 4, 1 },
          { "Castle::OpenDialog First 0 0", "Castle::OpenDialog Second 0 1" } },
        { "5 then 3 go back twice, the construction window only after 5",
          0,
          { 5, 3, 1 },
          { "Castle::OpenDialog First 0 0", "Castle::OpenDialog Third 0 1", "Castle::OpenDialog Second 0 0" } },
        { "another answer opens the same town again", 1, { 7, 1 }, { "Castle::OpenDialog Second 0 0", "Castle::OpenDialog Second 0 0" } },
    };
    // The towns are stepped through in the order they join the kingdom, so the order of these
    // calls is what the cases mean by first and last.
    const std::vector<Castle *> towns{ addTown( 3 * turnDialogMapSide + 3, "First" ), addTown( 3 * turnDialogMapSide + 9, "Second" ),
                                       addTown( 9 * turnDialogMapSide + 3, "Third" ) };
    // A hero stands in the second town.
    Heroes * guest = addHero( 3 * turnDialogMapSide + 9, 5 );
    for ( const Case & c : cases ) {
        _townAnswers = c.answers;
        basic().clearRequests();
        Game::OpenCastleDialog( *towns[static_cast<size_t>( c.first )] );
        EXPECT_EQ( screensOpened(), c.opened ) << c.name;
        // Together with the list of screens this shows that the planned answers were used up. By
        // itself an equal list could not tell a closing answer from the 1 that is given once the
        // answers have run out.
        EXPECT_TRUE( _townAnswers.empty() ) << c.name;
        EXPECT_TRUE( recorded( "StatusWindow::ResetTimer" ) ) << c.name;

        // The focus goes to the hero in the last town shown, else to that town.
        const std::string & last = c.opened.back();
        if ( last.find( "Second" ) != std::string::npos ) {
            EXPECT_EQ( basic().GetFocusHeroes(), guest ) << c.name;
        }
        else {
            ASSERT_NE( basic().GetFocusCastle(), nullptr ) << c.name;
            EXPECT_NE( last.find( basic().GetFocusCastle()->GetName() ), std::string::npos ) << c.name;
        }
    }
}

TEST_F( TurnDialogTest, TownsOfOthersOpenReadOnlyForAlliesAndNotAtAll )
{
    Castle * red = addTown( 5 * turnDialogMapSide + 5, "Redhold", Color::RED );
    // Blue has a town of its own, so answer 2 would have somewhere to go. The single recorded line
    // for the ally's town shows that the stepping does not lead there.
    addTown( 3 * turnDialogMapSide + 3, "Bluehold" );
    struct Case
    {
        const char * name;
        int friends;
        std::vector<std::string> opened;
    };
    // The friends are a mask of colours: with Blue in Red's mask the town opens with the read-only
    // flag 1, without it no screen opens. Both ways the focus is reset.
    const Case cases[] = { { "an ally's town", Color::BLUE | Color::RED, { "Castle::OpenDialog Redhold 1 0" } },
                           { "an enemy's town", Color::RED, {} } };
    for ( const Case & c : cases ) {
        Players::Get( Color::RED )->SetFriends( c.friends );
        basic().clearRequests();
        // Even a screen that asks for the next town leaves a town of another kingdom at once.
        _townAnswers = { 2 };
        Game::OpenCastleDialog( *red );
        EXPECT_EQ( screensOpened(), c.opened ) << c.name;
        EXPECT_TRUE( recorded( "ResetFocus 1" ) ) << c.name;
        // For the enemy's town no screen asks, so the answer is still waiting and would reach the
        // next screen opened.
        _townAnswers.clear();
    }

    // Without the map's focus to set, the focus sounds start again instead.
    basic().clearRequests();
    // Red is still the enemy from the last case, so this call opens no screen either; what is
    // checked is what happens after.
    Game::OpenCastleDialog( *red, false );
    EXPECT_TRUE( recorded( "Game::restoreSoundsForCurrentFocus" ) );
    EXPECT_FALSE( recorded( "ResetFocus 1" ) );
}

TEST_F( TurnDialogTest, AHeroHiredInATownOpenedFromTheMapTakesTheFocus )
{
    Castle * town = addTown( 3 * turnDialogMapSide + 3, "First" );
    addTown( 3 * turnDialogMapSide + 9, "Second" );
    // Blue starts with one hero, so the hired one becomes the second in the kingdom's list and is
    // found as heroes[1].
    addHero( 9 * turnDialogMapSide + 9, 5 );
    _hireOnFirstTown = true;
    // The hero is hired in the first town, then the player steps to the second and closes it.
    _townAnswers = { 2, 1 };
    Game::OpenCastleDialog( *town );
    const KingdomHeroes & heroes = world.GetKingdom( Color::BLUE ).GetHeroes();
    ASSERT_EQ( heroes.size(), 2u );
    EXPECT_EQ( basic().GetFocusHeroes(), heroes[1] );
    EXPECT_EQ( heroes[1]->GetID(), 9 );
}

TEST_F( TurnDialogTest, TheHeroScreenStepsAroundTheKingdomsHeroes )
{
    const std::vector<Heroes *> heroes{ addHero( 20, 3 ), addHero( 40, 4 ), addHero( 60, 5 ) };
    std::vector<std::string> names;
    for ( const Heroes * hero : heroes ) {
        names.push_back( hero->GetName() );
    }
    struct Case
    {
        const char * name;
        size_t first;
        std::vector<int> answers;
        std::vector<size_t> opened;
        size_t focused;
    };
    // The opened and focused numbers are positions in the list of heroes above. From the first,
    // PREV wraps to 2 and PREV again goes to 1, where CANCEL closes and leaves the focus.
    const Case cases[] = {
        { "next on the last opens the first", 2, { Dialog::NEXT, Dialog::CANCEL }, { 2, 0 }, 0 },
        { "previous on the first opens the last", 0, { Dialog::PREV, Dialog::PREV, Dialog::CANCEL }, { 0, 2, 1 }, 1 },
        { "another answer opens the same hero again", 1, { Dialog::OK, Dialog::CANCEL }, { 1, 1 }, 1 },
    };
    for ( const Case & c : cases ) {
        _heroAnswers = c.answers;
        basic().clearRequests();
        // The focus of the previous case is removed, so a hero found in focus afterwards was put
        // there by this call.
        basic().SetFocus( static_cast<Heroes *>( nullptr ) );
        Game::OpenHeroesDialog( *heroes[c.first], true, true, false );
        std::vector<std::string> expected;
        for ( const size_t k : c.opened ) {
            expected.push_back( "Heroes::OpenDialog " + names[k] + " 0 0 0 0" );
        }
        EXPECT_EQ( screensOpened(), expected ) << c.name;
        EXPECT_TRUE( recorded( "StatusWindow::ResetTimer" ) ) << c.name;
        // Closing focuses the hero shown last.
        EXPECT_EQ( basic().GetFocusHeroes(), heroes[c.focused] ) << c.name;
    }

    // From the icons panel the focus stays; from the meeting screen dismissal is disabled on every screen shown.
    _heroAnswers = { Dialog::NEXT, Dialog::CANCEL };
    basic().clearRequests();
    basic().SetFocus( static_cast<Heroes *>( nullptr ) );
    Game::OpenHeroesDialog( *heroes[0], false, false, true );
    // The third flag is the disabled dismissal. It is 1 on the second line too, so stepping to
    // another hero must pass it on.
    EXPECT_EQ( screensOpened(), ( std::vector<std::string>{ "Heroes::OpenDialog " + names[0] + " 0 0 1 0",
                                                            "Heroes::OpenDialog " + names[1] + " 0 0 1 0" } ) );
    EXPECT_EQ( basic().GetFocusHeroes(), nullptr );
}

TEST_F( TurnDialogTest, DismissingAHeroFreesItAndLeavesTheFocusToTheReset )
{
    Castle * town = addTown( 3 * turnDialogMapSide + 3, "First" );
    Heroes * first = addHero( 20, 3 );
    Heroes * last = addHero( 40, 4 );
    struct Case
    {
        const char * name;
        Heroes * hero;
        size_t heroesLeft;
    };
    // The order matters: both cases work on the same kingdom, which goes from two heroes to one
    // and then to none. The town stays throughout and is checked after the loop.
    const Case cases[] = { { "one of two", first, 1 }, { "the last hero", last, 0 } };
    for ( const Case & c : cases ) {
        // The tile is noted before the dismissal, since the hero is freed by the call and its own
        // position can no longer be relied on to find the tile.
        const int32_t index = c.hero->GetIndex();
        _heroAnswers = { Dialog::DISMISS };
        basic().clearRequests();
        basic().SetFocus( c.hero );
        Game::OpenHeroesDialog( *c.hero, true, false, false );
        EXPECT_TRUE( c.hero->isFreeman() ) << c.name;
        EXPECT_EQ( world.GetTiles( index ).GetHeroes(), nullptr ) << c.name;
        EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetHeroes().size(), c.heroesLeft ) << c.name;
        EXPECT_TRUE( recorded( "ResetFocus 1" ) ) << c.name;
        EXPECT_NE( basic().GetRedrawMask() & Interface::REDRAW_GAMEAREA, 0 ) << c.name;
    }
    EXPECT_EQ( world.GetKingdom( Color::BLUE ).GetCastles().front(), town );

    // A hero its kingdom does not list opens nothing.
    Heroes * stray = world.GetHeroes( 6 );
    ASSERT_NE( stray, nullptr );
    // The colour is set but the hero is not added to the kingdom, so a search of the kingdom's
    // list fails although the colour matches. Had a screen opened, it would have been answered
    // with CANCEL and left a line, which the check below would catch.
    stray->SetColor( Color::BLUE );
    basic().clearRequests();
    Game::OpenHeroesDialog( *stray, true, true, false );
    EXPECT_TRUE( screensOpened().empty() );
    EXPECT_TRUE( recorded( "ResetFocus 1" ) );
}

TEST_F( TurnDialogTest, TheBattleOnlyModeReturnsToTheMainMenu )
{
    // Its set-up screen left at once: no battle, and the main menu is next.
    kit::DialogEvents events( { kit::keyStroke( SDLK_ESCAPE ) } );
    EXPECT_EQ( Game::StartBattleOnly(), norvane::GAME_MAIN_MENU );
    // The script holds one key: one poll means it was taken, and no overrun means that nothing
    // more was asked for after it, such as a second dialog.
    EXPECT_EQ( events.polls(), 1u );
    EXPECT_EQ( events.overrun(), 0u );
}
