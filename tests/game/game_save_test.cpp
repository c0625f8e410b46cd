// Whole saved games: a game on the data set's frontier map written with Game::Save and
// read back with Game::Load, the special names of the autosave and of a completed
// campaign scenario, and files the loader must refuse or warn about, made by taking a
// real saved game apart (its header and its inflated game) and putting it together
// with one field changed. The message boxes are answered by the kit and read back in
// the text support mode.
#include "game_io.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "campaign_savedata.h"
#include "castle.h"
#include "color.h"
#include "dialog_game.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_init.h"
#include "game_mode.h"
#include "game_over.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_block.h"
#include "kit_box_answers.h"
#include "kit_bytes.h"
#include "kit_campaign.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_mp2_frontier.h"
#include "kit_picture_checks.h"
#include "kit_program_script.h"
#include "kit_sav_header.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "map_position.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "rand.h"
#include "screen.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"
#include "zzlib.h"

namespace {
    struct LoadOutcome
    {
        int result{ -1 };
        std::vector<std::string> boxes;
        std::vector<std::string> errors;
    };

    // What a refused file shows the player when nothing more particular is wrong with it.
    const char * const couldNotLoad = "The saved game could not be loaded. The file is damaged or incomplete.";

    bool anyBoxSays( const LoadOutcome & outcome, const std::string & text )
    {
        for ( const std::string & box : outcome.boxes ) {
            if ( box.find( text ) != std::string::npos ) {
                return true;
            }
        }
        return false;
    }

    // The frontier map in the data set's "maps" folder, played by Blue (a person) against three computers; settings,
    // world, campaign progress and the last saved game are put back afterwards.
    class SavedGames : public testing::Test
    {
    protected:
        SavedGames() : _savedInfo( Settings::Get().CurrentFileInfo() ), _savedType( Settings::Get().GameType() ) {}

        void SetUp() override
        {
            ASSERT_TRUE( _video.isReady() );
            // The loader's message boxes open on the display.
            norvane::Display::instance().resize( 640, 480 );
            Game::HotKeysDefaults();
            ASSERT_TRUE( kit::makeDataset( _roots.first() ) );
            _mapPath = _roots.first() + "/maps/" + kit::frontierMapName;
            ASSERT_TRUE( kit::writeFile( _mapPath, kit::mp2FrontierMap().bytes() ) );
            ASSERT_TRUE( kit::makeDirs( Game::GetSaveDir() ) );
            ASSERT_FALSE( Settings::Get().isBrannockSupported() );

            for ( const Maps::FileInfo & info : Maps::PrepareMapsFileInfoList( false ) ) {
                if ( info.name == kit::frontierMapTitle ) {
                    _map = info;
                }
            }
            ASSERT_EQ( _map.name, kit::frontierMapTitle );
            startGame();
        }

        void TearDown() override
        {
            world.Reset();
            Settings & conf = Settings::Get();
            conf.GetPlayers().clear();
            conf.SetCurrentFileInfo( _savedInfo );
            conf.SetGameType( _savedType );
            Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
            Game::SetLastSavename( "" );
            Campaign::CampaignSaveData::Get().reset();
        }

        void startGame( const int gameType = Settings::TYPE_STANDARD )
        {
            Settings & conf = Settings::Get();
            conf.SetCurrentFileInfo( _map );
            conf.GetPlayers().Init( _map );
            for ( const int color : { Color::GREEN, Color::RED, Color::YELLOW } ) {
                Players::SetPlayerControl( color, CONTROL_AI );
            }
            Players::SetPlayerControl( Color::BLUE, CONTROL_HUMAN );
            conf.GetPlayers().SetStartGame();
            ASSERT_TRUE( world.LoadMapMP2( _map.file ) );
            conf.SetGameType( gameType );
            GameOver::Result::Get().Reset();
        }

        static std::string inSaveDir( const std::string & name ) { return Game::GetSaveDir() + "/" + name; }

        // Loads with the boxes answered and their texts kept.
        static LoadOutcome load( const std::string & path )
        {
            LoadOutcome outcome;
            Logging::setTextSupportMode( true );
            testing::internal::CaptureStderr();
            {
                kit::BoxAnswers answers;
                outcome.result = Game::Load( path );
            }
            const std::string said = testing::internal::GetCapturedStderr();
            outcome.boxes = kit::boxesSaid( said );
            outcome.errors = kit::errorLinesSaid( said );
            Logging::setTextSupportMode( false );
            return outcome;
        }

        // A real saved game of the running game, taken apart.
        kit::SavedGameParts savedParts()
        {
            const std::string path = inSaveDir( "parts.sav" );
            EXPECT_TRUE( Game::Save( path ) );
            kit::SavedGameParts parts;
            EXPECT_TRUE( kit::splitSavedGame( kit::readFile( path ), parts ) );
            return parts;
        }

        std::string writeParts( const kit::SavedGameParts & parts, const std::string & name = "changed.sav" ) const
        {
            const std::string path = inSaveDir( name );
            EXPECT_TRUE( kit::writeFile( path, kit::joinSavedGame( parts ) ) );
            return path;
        }

        kit::IsolatedRoots _roots;
        kit::VideoSession _video;
        kit::SheetDataSet _sheets{ kit::datasetDialogEntries() };
        Maps::FileInfo _map;
        std::string _mapPath;

    private:
        Maps::FileInfo _savedInfo;
        int _savedType;
    };

    void setSavedGameBE16( std::vector<uint8_t> & bytes, const size_t at, const uint16_t value )
    {
        bytes[at] = static_cast<uint8_t>( value >> 8 );
        bytes[at + 1] = static_cast<uint8_t>( value );
    }

    // The program's start-up for the length of a scope; then the input filters, the dialog answers, the hotkeys and
    // the focus's map places are those of a test program again.
    class ProgramStartUp
    {
    public:
        ProgramStartUp() { Game::Init(); }

        ProgramStartUp( const ProgramStartUp & ) = delete;
        ProgramStartUp & operator=( const ProgramStartUp & ) = delete;

        ~ProgramStartUp()
        {
            LocalEvent & le = LocalEvent::Get();
            le.SetGlobalFilterMouseEvents( nullptr );
            le.SetGlobalFilterKeysEvents( nullptr );
            Dialog::SetAnswerer( nullptr );
            Game::HotKeysDefaults();
            SetFocusResolver( FocusResolver() );
        }
    };

    // The plain header: two marker bytes, the version text "9803" with its length, then the version and the status.
    constexpr size_t headerVersionAt = 10;
    constexpr size_t headerStatusAt = 12;
} // namespace

TEST_F( SavedGames, AGameSavedAndLoadedBackIsTheSameGame )
{
    world.SetCalendar( 17, 3, 1 );
    const std::vector<uint8_t> record = kit::worldRecordBytes();
    const size_t heroes = world.GetAllHeroes().size();
    const int colors = GameOver::Result::Get().GetColors();
    ASSERT_NE( colors, 0 );

    const std::string path = inSaveDir( "frontier.sav" );
    const uint32_t before = static_cast<uint32_t>( std::time( nullptr ) );
    ASSERT_TRUE( Game::Save( path ) );
    const uint32_t after = static_cast<uint32_t>( std::time( nullptr ) );
    EXPECT_EQ( Game::GetLastSavename(), path );

    // The file lists see the map with the moment of saving.
    Maps::FileInfo listed;
    ASSERT_TRUE( Game::LoadSAV2FileInfo( path, listed ) );
    EXPECT_EQ( listed.name, kit::frontierMapTitle );
    EXPECT_EQ( listed.file, path );
    EXPECT_GE( listed.timestamp, before );
    EXPECT_LE( listed.timestamp, after );

    // Another game meanwhile; the file brings the saved one back whole.
    Game::SetLastSavename( "" );
    world.SetCalendar( 2, 1, 1 );
    world.Reset();
    Maps::FileInfo other;
    other.name = "Elsewhere";
    other.file = "/nowhere/else.mp2";
    Settings::Get().SetCurrentFileInfo( other );
    GameOver::Result::Get().Reset();

    const LoadOutcome outcome = load( path );
    EXPECT_EQ( outcome.result, norvane::GAME_START_GAME );
    EXPECT_TRUE( outcome.boxes.empty() );
    EXPECT_EQ( world.CountDay(), 17u );
    EXPECT_EQ( world.GetAllHeroes().size(), heroes );
    EXPECT_EQ( kit::worldRecordBytes(), record );
    EXPECT_EQ( GameOver::Result::Get().GetColors(), colors );
    const Settings & conf = Settings::Get();
    EXPECT_EQ( conf.CurrentFileInfo().name, kit::frontierMapTitle );
    // The map is found again in this machine's data folders.
    EXPECT_EQ( conf.CurrentFileInfo().file, _mapPath );
    EXPECT_EQ( conf.GameType(), Settings::TYPE_STANDARD | Settings::TYPE_LOADFILE );
    EXPECT_EQ( Game::GetLastSavename(), path );
    EXPECT_EQ( Game::GetLoadVersion(), Game::SAVE_FORMAT_VERSION );

    // A loaded game saved again carries the loaded bit, and is still a game of its type.
    ASSERT_TRUE( Game::Save( path ) );
    Settings::Get().SetGameType( Settings::TYPE_STANDARD );
    EXPECT_EQ( load( path ).result, norvane::GAME_START_GAME );
}

TEST_F( SavedGames, OnlyTheAutosaveNameLeavesTheLastSavedGameAlone )
{
    startGame( Settings::TYPE_CAMPAIGN );
    const std::string elsewhere = _roots.home() + "/elsewhere";
    ASSERT_TRUE( kit::makeDirs( elsewhere ) );
    struct Case
    {
        std::string path;
        bool recorded;
    };
    const Case cases[] = {
        { inSaveDir( "AUTOSAVE.savc" ), false },
        { elsewhere + "/AUTOSAVE.savc", false },
        // The autosave of another game type is an ordinary name in a campaign.
        { inSaveDir( "AUTOSAVE.sav" ), true },
        { inSaveDir( "chapter one.savc" ), true },
    };
    for ( const Case & c : cases ) {
        Game::SetLastSavename( "earlier.savc" );
        EXPECT_TRUE( Game::Save( c.path ) ) << c.path;
        EXPECT_TRUE( std::filesystem::exists( c.path ) ) << c.path;
        EXPECT_EQ( Game::GetLastSavename(), c.recorded ? c.path : "earlier.savc" ) << c.path;
    }

    std::filesystem::remove( inSaveDir( "AUTOSAVE.savc" ) );
    Game::SetLastSavename( "earlier.savc" );
    EXPECT_TRUE( Game::AutoSave() );
    EXPECT_TRUE( std::filesystem::exists( inSaveDir( "AUTOSAVE.savc" ) ) );
    EXPECT_EQ( Game::GetLastSavename(), "earlier.savc" );
}

TEST_F( SavedGames, ACompletedScenarioIsSavedUnderItsMapsName )
{
    startGame( Settings::TYPE_CAMPAIGN );
    struct Case
    {
        const char * mapName;
        const char * file;
    };
    const Case cases[] = {
        { "Land of Lakes", "Land_of_Lakes_Complete.savc" },
        { "", "newgame_Complete.savc" },
        { "Tabs\tand\nlines", "Tabs_and_lines_Complete.savc" },
        // A name never leads out of the save folder, nor into a folder or a device.
        { "../../up", ".._.._up_Complete.savc" },
        { "a/b\\c:d", "a_b_c_d_Complete.savc" },
        { "bell\x07" "end", "bell_end_Complete.savc" },
    };
    for ( const Case & c : cases ) {
        Maps::FileInfo info = _map;
        info.name = c.mapName;
        Settings::Get().SetCurrentFileInfo( info );
        EXPECT_TRUE( Game::SaveCompletedCampaignScenario() ) << c.mapName;
        EXPECT_TRUE( std::filesystem::exists( inSaveDir( c.file ) ) ) << c.mapName;
    }
}

TEST_F( SavedGames, ACampaignGameCarriesItsProgressAndAWonScenarioCompletesOnLoading )
{
    struct Case
    {
        const char * what;
        bool justWon;
        int expected;
    };
    const Case cases[] = {
        { "saved while playing", false, norvane::GAME_START_GAME },
        { "saved at winning", true, norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD },
    };
    for ( const Case & c : cases ) {
        startGame( Settings::TYPE_CAMPAIGN );
        Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
        progress.reset();
        progress.setCurrentScenarioInfoId( { 1, 2 } );
        progress.addCurrentMapToFinished();
        progress.addDaysPassed( 40 );
        progress.addCampaignAward( 7 );
        progress.setCurrentScenarioBonus( { 2, 5, 1 } );
        if ( !c.justWon ) {
            progress.setCurrentScenarioInfoId( { 1, 3 } );
        }
        const std::string path = inSaveDir( "campaign.savc" );
        ASSERT_TRUE( Game::Save( path ) ) << c.what;

        progress.reset();
        progress.setCurrentScenarioBonus( {} );
        Settings::Get().SetGameType( Settings::TYPE_CAMPAIGN );
        EXPECT_EQ( load( path ).result, c.expected ) << c.what;
        EXPECT_EQ( progress.getFinishedMaps().size(), 1u ) << c.what;
        EXPECT_EQ( progress.getDaysPassed(), 40u ) << c.what;
        EXPECT_EQ( progress.getCurrentScenarioInfoId().scenarioId, c.justWon ? 2 : 3 ) << c.what;
        EXPECT_EQ( progress.getCurrentScenarioBonus().subtype, 5u ) << c.what;
    }
}

TEST_F( SavedGames, ACampaignFileOfTheOlderFormatReadsTheOlderProgressLayout )
{
    startGame( Settings::TYPE_CAMPAIGN );
    Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
    progress.reset();
    kit::SavedGameParts parts = savedParts();

    // The progress of the current layout sits right before the end marker; the older one replaces it.
    StreamBuf current;
    current.setbigendian( true );
    current << progress;
    const size_t progressAt = parts.game.size() - 2 - current.size();
    parts.game.resize( progressAt );
    std::vector<uint8_t> & game = parts.game;
    kit::appendBE32( game, 4 );     // current scenario number
    kit::appendBE32( game, 1 );     // bonus type
    kit::appendBE32( game, 2 );     // bonus subtype
    kit::appendBE32( game, 3 );     // bonus amount
    kit::appendBE32( game, 3 );     // won scenarios
    for ( const uint32_t won : { 0U, 1U, 2U } ) {
        kit::appendBE32( game, won );
    }
    kit::appendBE32( game, 1 );     // campaign id
    kit::appendBE32( game, 55 );    // days
    kit::appendBE32( game, 0 );     // awards
    kit::appendBE32( game, 0 );     // troops
    kit::appendBE16( game, 0xFF03 );
    setSavedGameBE16( game, 0, 9802 );

    EXPECT_EQ( load( writeParts( parts ) ).result, norvane::GAME_START_GAME );
    const std::vector<Campaign::ScenarioInfoId> expected{ { 1, 0 }, { 1, 1 }, { 1, 2 } };
    EXPECT_EQ( progress.getFinishedMaps(), expected );
    EXPECT_EQ( progress.getCurrentScenarioInfoId(), Campaign::ScenarioInfoId( 1, 4 ) );
    EXPECT_EQ( progress.getDaysPassed(), 55u );
    EXPECT_EQ( Game::GetLoadVersion(), Game::SAVE_FORMAT_VERSION );
}

TEST_F( SavedGames, AFileOfAnotherGameTypeIsRefusedWithAWarning )
{
    const std::string path = inSaveDir( "standard.sav" );
    ASSERT_TRUE( Game::Save( path ) );
    Settings::Get().SetGameType( Settings::TYPE_CAMPAIGN );

    Maps::FileInfo listed;
    EXPECT_FALSE( Game::LoadSAV2FileInfo( path, listed ) );
    const LoadOutcome outcome = load( path );
    EXPECT_EQ( outcome.result, norvane::GAME_NONE );
    ASSERT_EQ( outcome.boxes.size(), 1u );
    EXPECT_TRUE( anyBoxSays( outcome, "Invalid file game type. Please ensure that you are running the latest type of save files." ) );
}

// Every refusal says once, in an error line, which file was refused and why, and tells the player in a box: the
// game-type and format-version messages where those are the reason, else that the file could not be loaded.
TEST_F( SavedGames, DamagedOrForeignFilesAreRefusedWithOneErrorLineAndAMessage )
{
    const kit::SavedGameParts sound = savedParts();
    struct Case
    {
        const char * what;
        void ( *change )( kit::SavedGameParts & parts );
        int expected;
        // The one box shown, or null for none.
        const char * said;
    };
    const Case cases[] = {
        { "as saved", []( kit::SavedGameParts & ) {}, norvane::GAME_START_GAME, nullptr },
        { "the older markers", []( kit::SavedGameParts & parts ) {
             parts.header[1] = 0x02;
             setSavedGameBE16( parts.game, parts.game.size() - 2, 0xFF02 );
         },
          norvane::GAME_START_GAME, nullptr },
        { "an unknown marker", []( kit::SavedGameParts & parts ) { parts.header[1] = 0x04; }, norvane::GAME_NONE, couldNotLoad },
        { "a header version too old", []( kit::SavedGameParts & parts ) { setSavedGameBE16( parts.header, headerVersionAt, 9599 ); },
          norvane::GAME_NONE, couldNotLoad },
        { "a game version too old", []( kit::SavedGameParts & parts ) { setSavedGameBE16( parts.game, 0, 9599 ); }, norvane::GAME_NONE,
          "Usupported save format: 9599.\nCurrent game version: 9803.\nLast supported version: 9600.\n" },
        { "a game version too new", []( kit::SavedGameParts & parts ) { setSavedGameBE16( parts.game, 0, 9804 ); }, norvane::GAME_NONE,
          "Usupported save format: 9804." },
        { "a bad end marker", []( kit::SavedGameParts & parts ) { setSavedGameBE16( parts.game, parts.game.size() - 2, 0 ); },
          norvane::GAME_NONE, couldNotLoad },
        { "a game cut in half", []( kit::SavedGameParts & parts ) { parts.game.resize( parts.game.size() / 2 ); }, norvane::GAME_NONE,
          couldNotLoad },
        { "an expansion map without the expansion",
          []( kit::SavedGameParts & parts ) { setSavedGameBE16( parts.header, headerStatusAt, Game::SAVE_STATUS_EXPANSION_MAP ); },
          norvane::GAME_START_GAME, "This file is saved in the \"The Brannock\" version.\nSome items may be unavailable." },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        startGame();
        kit::SavedGameParts parts = sound;
        c.change( parts );
        const std::string path = writeParts( parts );
        const LoadOutcome outcome = load( path );
        EXPECT_EQ( outcome.result, c.expected );
        if ( c.said == nullptr ) {
            EXPECT_TRUE( outcome.boxes.empty() );
        }
        else {
            ASSERT_EQ( outcome.boxes.size(), 1u );
            EXPECT_TRUE( anyBoxSays( outcome, c.said ) ) << outcome.boxes[0];
        }
        if ( c.expected == norvane::GAME_NONE ) {
            ASSERT_EQ( outcome.errors.size(), 1u ) << kit::joinedLines( outcome.errors );
            EXPECT_TRUE( kit::contains( outcome.errors[0], path ) ) << outcome.errors[0];
        }
        else {
            EXPECT_TRUE( outcome.errors.empty() ) << kit::joinedLines( outcome.errors );
        }
        // Whatever was read, the next file is read and written in the current layouts.
        EXPECT_EQ( Game::GetLoadVersion(), Game::SAVE_FORMAT_VERSION );
    }

    // A file with the header only, one whose block does not inflate, and no file at all.
    std::vector<uint8_t> foreign = sound.header;
    const std::vector<uint8_t> block = kit::blockBytes( kit::Block( sound.game ).withPayload( { 0x78, 0x9C, 1, 2, 3, 4, 5 } ) );
    foreign.insert( foreign.end(), block.begin(), block.end() );
    const std::string foreignPath = inSaveDir( "foreign.sav" );
    ASSERT_TRUE( kit::writeFile( foreignPath, foreign ) );
    const std::string headerOnly = inSaveDir( "cut.sav" );
    ASSERT_TRUE( kit::writeFile( headerOnly, sound.header ) );
    for ( const std::string & path : { headerOnly, foreignPath, inSaveDir( "missing.sav" ) } ) {
        SCOPED_TRACE( path );
        const LoadOutcome outcome = load( path );
        EXPECT_EQ( outcome.result, norvane::GAME_NONE );
        ASSERT_EQ( outcome.boxes.size(), 1u );
        EXPECT_TRUE( anyBoxSays( outcome, couldNotLoad ) ) << outcome.boxes[0];
        ASSERT_EQ( outcome.errors.size(), 1u ) << kit::joinedLines( outcome.errors );
        EXPECT_TRUE( kit::contains( outcome.errors[0], path ) ) << outcome.errors[0];
    }
}

namespace {
    // What a refused file must leave of the running game: its saved form, the draws the free generator has next, the
    // next unique id and the campaign progress.
    struct RunningState
    {
        std::vector<uint8_t> game;
        std::vector<uint32_t> nextDraws;
        uint32_t uniq{ 0 };
        std::vector<uint8_t> campaign;
    };

    void setSavedGameBE32( std::vector<uint8_t> & bytes, const size_t at, const uint32_t value )
    {
        setSavedGameBE16( bytes, at, static_cast<uint16_t>( value >> 16 ) );
        setSavedGameBE16( bytes, at + 2, static_cast<uint16_t>( value ) );
    }

    // The offset of the map header's first field, the map file name's length, in the plain header.
    constexpr size_t headerMapAt = 14;

    std::string savedGamesNumbers( const std::initializer_list<int64_t> numbers )
    {
        std::string text;
        for ( const int64_t number : numbers ) {
            text += std::to_string( number ) + " ";
        }
        return text;
    }

    // Every field of the settings by name, each as it stands in the object (the saved-game record drops some of
    // them and carries others in another form), so that a failure names the field that changed.
    std::map<std::string, std::string> savedGamesSettingsFields()
    {
        const Settings & conf = Settings::Get();
        std::map<std::string, std::string> fields;
        // The text of the configuration file: display, sound, speeds, switches, debug and game language.
        fields["configuration"] = conf.String();
        fields["program path"] = conf.GetProgramPath();
        fields["loaded file language"] = conf.loadedFileLanguage();
        fields["switches outside the configuration"] =
            savedGamesNumbers( { conf.isBrannockSupported(), conf.ShowControlPanel(), conf.ShowRadar(), conf.ShowIcons(),
                                 conf.ShowButtons(), conf.ShowStatus() } );
        for ( const uint32_t set : { 1U, 2U, 3U, 4U } ) {
            uint32_t word = 0;
            for ( uint32_t bit = 0; bit < 28; ++bit ) {
                word |= conf.ExtModes( ( set << 28 ) | ( 1U << bit ) ) ? ( 1U << bit ) : 0;
            }
            fields["option set " + std::to_string( set )] = std::to_string( word );
        }
        for ( const auto & panel : { std::make_pair( "radar", conf.PosRadar() ), std::make_pair( "buttons", conf.PosButtons() ),
                                     std::make_pair( "icons", conf.PosIcons() ), std::make_pair( "status", conf.PosStatus() ) } ) {
            fields[std::string( "position of the " ) + panel.first] = savedGamesNumbers( { panel.second.x, panel.second.y } );
        }
        fields["game"] = savedGamesNumbers( { conf.GameDifficulty(), conf.GameType(), conf.PreferablyCountPlayers() } );

        const Maps::FileInfo & map = conf.CurrentFileInfo();
        fields["map file"] = map.file;
        fields["map name"] = map.name;
        fields["map description"] = map.description;
        fields["map numbers"] = savedGamesNumbers(
            { map.width, map.height, map.difficulty, map.kingdomColors, map.colorsAvailableForHumans, map.colorsAvailableForComp,
              map.colorsOfRandomRaces, map.victoryConditionType, map.compAlsoWins, map.allowNormalVictory, map.victoryConditionParams[0],
              map.victoryConditionParams[1], map.lossConditionType, map.lossConditionParams[0], map.lossConditionParams[1], map.timestamp,
              map.startWithHeroInEachCastle, map.version } );
        for ( size_t slot = 0; slot < map.races.size(); ++slot ) {
            fields["map slot " + std::to_string( slot )] = savedGamesNumbers( { map.races[slot], map.unions[slot] } );
        }

        const Players & players = conf.GetPlayers();
        fields["current colour"] = std::to_string( players.getCurrentColor() );
        for ( const auto & player : players.getVector() ) {
            const Focus & focus = player->GetFocus();
            const MapPosition * focused =
                focus.GetHeroes() != nullptr ? static_cast<const MapPosition *>( focus.GetHeroes() ) : focus.GetCastle();
            fields["player " + std::to_string( player->GetColor() )] =
                player->GetName() + ": " +
                savedGamesNumbers( { player->GetControl(), player->GetRace(), player->GetFriends(), player->GetID(), player->isPlay(),
                                     focus.GetType(), focused == nullptr ? -1 : focused->GetIndex() } );
        }
        return fields;
    }

    // The running game's saved form with the language it was saved in set to `code`. The settings follow the world
    // and open with the language, saved empty for English.
    kit::SavedGameParts savedGameInLanguage( kit::SavedGameParts parts, const std::string & code )
    {
        const size_t languageAt = 2 + kit::worldRecordBytes().size();
        EXPECT_GT( parts.game.size(), languageAt + 4 );
        EXPECT_EQ( std::vector<uint8_t>( parts.game.begin() + static_cast<std::ptrdiff_t>( languageAt ),
                                         parts.game.begin() + static_cast<std::ptrdiff_t>( languageAt + 4 ) ),
                   std::vector<uint8_t>( 4, 0 ) );
        std::vector<uint8_t> language{ 0, 0, 0, static_cast<uint8_t>( code.size() ) };
        language.insert( language.end(), code.begin(), code.end() );
        parts.game.erase( parts.game.begin() + static_cast<std::ptrdiff_t>( languageAt ),
                          parts.game.begin() + static_cast<std::ptrdiff_t>( languageAt + 4 ) );
        parts.game.insert( parts.game.begin() + static_cast<std::ptrdiff_t>( languageAt ), language.begin(), language.end() );
        return parts;
    }
} // namespace

// A damaged file refused at any step leaves the running game as it was, and says so in one error line and one box.
// The files come from another game, so that a file read part-way would leave something of itself behind: its
// world and players make ids and draw from the generator. Every setting stays as it was too, the language of the
// last file read among them, which a good load of a game saved in German has set first.
TEST_F( SavedGames, ARefusedFileLeavesTheRunningGameAsItWas )
{
    startGame();
    for ( int day = 0; day < 3; ++day ) {
        world.NewDay();
    }
    const kit::SavedGameParts other = savedParts();
    const std::vector<uint8_t> otherFile = kit::joinSavedGame( other );
    const std::vector<uint8_t> germanFile = kit::joinSavedGame( savedGameInLanguage( other, "de" ) );
    startGame( Settings::TYPE_CAMPAIGN );
    Campaign::CampaignSaveData & progress = Campaign::CampaignSaveData::Get();
    progress.reset();
    progress.setCurrentScenarioBonus( {} );
    progress.setCurrentScenarioInfoId( { 0, 1 } );
    const kit::SavedGameParts otherCampaign = savedParts();
    kit::CampaignProgressRecord written;
    written.currentCampaign = 0;
    written.currentScenario = 1;
    const std::vector<uint8_t> campaignEnd = kit::campaignProgressBytes( written );
    ASSERT_GE( otherCampaign.game.size(), campaignEnd.size() + 2 );
    ASSERT_TRUE( std::equal( campaignEnd.begin(), campaignEnd.end(), otherCampaign.game.end() - 2 - static_cast<std::ptrdiff_t>( campaignEnd.size() ) ) );
    progress.reset();

    const size_t headerSize = other.header.size();
    const size_t fileSize = otherFile.size();
    const size_t dataAt = headerSize + zlibBlockHeaderSize;
    ASSERT_GT( fileSize, dataAt + 16 );

    struct Case
    {
        std::string what;
        int gameType;
        std::vector<uint8_t> file;
        // The one box shown.
        std::string said;
    };
    std::vector<Case> cases;
    const auto fileCase = [&cases]( const std::string & what, std::vector<uint8_t> file, const std::string & said = couldNotLoad ) {
        cases.push_back( { what, Settings::TYPE_STANDARD, std::move( file ), said } );
    };
    const auto gameCase = [&cases, &other, &otherCampaign]( const std::string & what, const int gameType, std::vector<uint8_t> game ) {
        kit::SavedGameParts parts = gameType == Settings::TYPE_CAMPAIGN ? otherCampaign : other;
        parts.game = std::move( game );
        cases.push_back( { what, gameType, kit::joinSavedGame( parts ), couldNotLoad } );
    };

    // Files cut short anywhere: in the plain header, right after it, in the block's header and in its data.
    for ( const size_t cut : { size_t{ 1 }, size_t{ 5 }, headerMapAt + 2, headerSize - 2, headerSize, headerSize + 6, dataAt, dataAt + 1,
                               ( dataAt + fileSize ) / 2, fileSize - 1 } ) {
        fileCase( "file cut at " + std::to_string( cut ),
                  std::vector<uint8_t>( otherFile.begin(), otherFile.begin() + static_cast<std::ptrdiff_t>( cut ) ) );
    }
    // Flipped bytes of the plain header and of the compressed data.
    std::vector<uint8_t> flipped = otherFile;
    flipped[0] ^= 0xFF;
    fileCase( "a flipped marker byte", flipped );
    flipped = otherFile;
    for ( size_t i = headerMapAt; i < headerMapAt + 3; ++i ) {
        flipped[i] = 0xFF;
    }
    fileCase( "the map file name's length set to 0xFF", flipped );
    flipped = otherFile;
    flipped[headerSize - 1] ^= 0x01;
    fileCase( "another game type", flipped, "Invalid file game type. Please ensure that you are running the latest type of save files." );
    for ( const size_t at : { dataAt, ( dataAt + fileSize ) / 2, fileSize - 1 } ) {
        flipped = otherFile;
        flipped[at] ^= 0x10;
        fileCase( "a flipped compressed byte at " + std::to_string( at ), flipped );
    }
    // The block's sizes out of range.
    std::vector<uint8_t> sizes = otherFile;
    setSavedGameBE32( sizes, headerSize, 0 );
    fileCase( "a raw size of 0", sizes );
    sizes = otherFile;
    setSavedGameBE32( sizes, headerSize + 4, 0 );
    fileCase( "a compressed size of 0", sizes );
    sizes = otherFile;
    setSavedGameBE32( sizes, headerSize + 4, static_cast<uint32_t>( fileSize - dataAt + 1 ) );
    fileCase( "a compressed size one past the file", sizes );
    sizes = otherFile;
    setSavedGameBE32( sizes, headerSize + 4, 0xFFFFFFF0 );
    fileCase( "a compressed size of 2^32 - 16", sizes );
    fileCase(
        "a block version too old",
        [&other]() {
            kit::SavedGameParts parts = other;
            setSavedGameBE16( parts.game, 0, 9599 );
            return kit::joinSavedGame( parts );
        }(),
        "Usupported save format: 9599." );

    // Sound blocks of damaged games: cut at the version, in the world, in the game-over state, with a bad end marker,
    // and campaigns whose progress names no scenario or one the campaigns do not have.
    gameCase( "a game cut at its version", Settings::TYPE_STANDARD, { other.game.front() } );
    gameCase( "a game cut in its world", Settings::TYPE_STANDARD, std::vector<uint8_t>( other.game.begin(), other.game.begin() + 200 ) );
    std::vector<uint8_t> game = other.game;
    game.resize( game.size() - 4 );
    gameCase( "a game cut in the game-over state", Settings::TYPE_STANDARD, game );
    game = other.game;
    setSavedGameBE16( game, game.size() - 2, 0 );
    gameCase( "a bad end marker", Settings::TYPE_STANDARD, game );
    const size_t currentAt = otherCampaign.game.size() - 2 - campaignEnd.size();
    game = otherCampaign.game;
    for ( size_t i = 0; i < 8; ++i ) {
        game[currentAt + i] = 0xFF;
    }
    gameCase( "a campaign in no scenario", Settings::TYPE_CAMPAIGN, game );
    game = otherCampaign.game;
    setSavedGameBE16( game, currentAt + 2, 9 );
    gameCase( "a campaign in scenario (9, 0)", Settings::TYPE_CAMPAIGN, game );
    game = otherCampaign.game;
    setSavedGameBE16( game, game.size() - 2, 0 );
    gameCase( "a campaign with a bad end marker", Settings::TYPE_CAMPAIGN, game );

    const auto runningState = [this]() {
        RunningState state;
        state.game = savedParts().game;
        Rand::Generator generator = Rand::CurrentThreadRandomDevice();
        for ( int i = 0; i < 4; ++i ) {
            state.nextDraws.push_back( static_cast<uint32_t>( generator() ) );
        }
        state.uniq = GameStatic::uniq;
        StreamBuf campaign;
        campaign.setbigendian( true );
        campaign << Campaign::CampaignSaveData::Get();
        state.campaign.assign( campaign.data(), campaign.data() + campaign.size() );
        return state;
    };

    const std::string germanPath = inSaveDir( "german.sav" );
    ASSERT_TRUE( kit::writeFile( germanPath, germanFile ) );
    startGame();
    const LoadOutcome german = load( germanPath );
    ASSERT_EQ( german.result, norvane::GAME_START_GAME ) << kit::joinedLines( german.errors );
    ASSERT_EQ( Settings::Get().loadedFileLanguage(), "de" );

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        startGame( c.gameType );
        progress.reset();
        progress.setCurrentScenarioInfoId( { 1, 2 } );
        const RunningState before = runningState();
        const std::map<std::string, std::string> settingsBefore = savedGamesSettingsFields();

        const std::string path = inSaveDir( "damaged.sav" );
        ASSERT_TRUE( kit::writeFile( path, c.file ) );
        Game::SetLoadVersion( 9700 );
        const LoadOutcome outcome = load( path );
        EXPECT_EQ( outcome.result, norvane::GAME_NONE );
        ASSERT_EQ( outcome.errors.size(), 1u ) << kit::joinedLines( outcome.errors );
        EXPECT_TRUE( kit::contains( outcome.errors[0], path ) ) << outcome.errors[0];
        ASSERT_EQ( outcome.boxes.size(), 1u );
        EXPECT_TRUE( anyBoxSays( outcome, c.said ) ) << outcome.boxes[0];
        EXPECT_EQ( Game::GetLoadVersion(), Game::SAVE_FORMAT_VERSION );
        const RunningState after = runningState();
        EXPECT_EQ( after.game, before.game );
        EXPECT_EQ( after.nextDraws, before.nextDraws );
        EXPECT_EQ( after.uniq, before.uniq );
        EXPECT_EQ( after.campaign, before.campaign );
        const std::map<std::string, std::string> settingsAfter = savedGamesSettingsFields();
        ASSERT_EQ( settingsAfter.size(), settingsBefore.size() );
        for ( const auto & field : settingsBefore ) {
            EXPECT_EQ( settingsAfter.at( field.first ), field.second ) << field.first;
        }
    }
}

TEST_F( SavedGames, AGameOfAnotherLanguageLoadsWithAWarning )
{
    const LoadOutcome outcome = load( writeParts( savedGameInLanguage( savedParts(), "de" ) ) );
    EXPECT_EQ( outcome.result, norvane::GAME_START_GAME );
    ASSERT_EQ( outcome.boxes.size(), 1u );
    EXPECT_TRUE( anyBoxSays( outcome, "This saved game is localized to 'German' language, but the current language of the game is 'English'." ) )
        << outcome.boxes[0];
}

TEST_F( SavedGames, AFailedSaveLeavesTheOldFileAsItWas )
{
    // A name so long that no temporary file can be made beside it.
    const std::string longName = inSaveDir( std::string( 246, 'g' ) + ".sav" );
    ASSERT_TRUE( kit::writeFile( longName, { 'o', 'l', 'd' } ) );
    Game::SetLastSavename( "earlier.sav" );
    EXPECT_FALSE( Game::Save( longName ) );
    EXPECT_EQ( kit::readFile( longName ), ( std::vector<uint8_t>{ 'o', 'l', 'd' } ) );
    EXPECT_EQ( Game::GetLastSavename(), "earlier.sav" );

    // A folder that cannot be written; the super-user writes anywhere, so only others see the refusal.
    if ( geteuid() != 0 ) {
        const std::string folder = _roots.home() + "/locked";
        ASSERT_TRUE( kit::makeDirs( folder ) );
        const std::string path = folder + "/game.sav";
        ASSERT_TRUE( kit::writeFile( path, { 'o', 'l', 'd' } ) );
        std::filesystem::permissions( folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec );
        EXPECT_FALSE( Game::Save( path ) );
        std::filesystem::permissions( folder, std::filesystem::perms::owner_all );
        EXPECT_EQ( kit::readFile( path ), ( std::vector<uint8_t>{ 'o', 'l', 'd' } ) );
    }

    // Nothing is left behind in the save folder but the old file.
    size_t files = 0;
    for ( const auto & entry : std::filesystem::directory_iterator( Game::GetSaveDir() ) ) {
        ++files;
        EXPECT_EQ( entry.path().string(), longName );
    }
    EXPECT_EQ( files, 1u );
}

// The players of a loaded game are the saved ones, not the map's dealt out anew: the colour in play, the controls,
// the races and a custom name come back, so that no kingdom is taken for vanquished.
TEST_F( SavedGames, TheSavedPlayersComeBackWithTheGame )
{
    Settings & conf = Settings::Get();
    Players::Get( Color::BLUE )->SetName( "Aster" );
    const std::string path = inSaveDir( "players.sav" );
    ASSERT_TRUE( Game::Save( path ) );
    std::vector<std::string> saved;
    for ( const auto & player : conf.GetPlayers().getVector() ) {
        saved.push_back( std::to_string( player->GetColor() ) + " " + std::to_string( player->GetControl() ) + " "
                         + std::to_string( player->GetRace() ) + " " + player->GetName() + ( player->isPlay() ? " in play" : "" ) );
    }

    // The map's own players, as a new game would have them before it starts.
    conf.GetPlayers().Init( _map );
    ASSERT_EQ( load( path ).result, norvane::GAME_START_GAME );
    std::vector<std::string> loaded;
    for ( const auto & player : conf.GetPlayers().getVector() ) {
        loaded.push_back( std::to_string( player->GetColor() ) + " " + std::to_string( player->GetControl() ) + " "
                          + std::to_string( player->GetRace() ) + " " + player->GetName() + ( player->isPlay() ? " in play" : "" ) );
    }
    EXPECT_EQ( loaded, saved );
    EXPECT_TRUE( Players::GetPlayerInGame( Color::BLUE ) );
    EXPECT_EQ( Players::Get( Color::BLUE )->GetName(), "Aster" );
}

// A started program keeps each player's focus in the saved game as the tile of the hero or town, so a loaded game
// selects it again.
TEST_F( SavedGames, ThePlayersFocusOnAHeroOrATownComesBackWithTheGame )
{
    const ProgramStartUp program;
    Kingdom & blue = world.GetKingdom( Color::BLUE );
    ASSERT_FALSE( blue.GetHeroes().empty() );
    ASSERT_FALSE( blue.GetCastles().empty() );
    Heroes * hero = blue.GetHeroes().front();
    Castle * castle = blue.GetCastles().front();
    const int heroTile = hero->GetIndex();
    const int castleTile = castle->GetIndex();
    ASSERT_GE( heroTile, 0 );
    ASSERT_GE( castleTile, 0 );
    ASSERT_NE( heroTile, castleTile );
    const std::string heroName = hero->GetName();
    const std::string castleName = castle->GetName();

    struct Case
    {
        const char * what;
        int type;
        int tile;
    };
    const Case cases[] = { { "hero", Focus::HEROES, heroTile }, { "town", Focus::CASTLE, castleTile } };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        Focus & focus = Players::Get( Color::BLUE )->GetFocus();
        if ( c.type == Focus::HEROES ) {
            focus.Set( world.GetHeroes( Maps::GetPoint( heroTile ) ) );
        }
        else {
            focus.Set( world.getCastle( Maps::GetPoint( castleTile ) ) );
        }
        ASSERT_EQ( focus.GetType(), c.type );

        // The record is the type and the tile.
        StreamBuf record;
        record << focus;
        int type = -1;
        int tile = -2;
        record >> type >> tile;
        EXPECT_EQ( type, c.type );
        EXPECT_EQ( tile, c.tile );

        const std::string path = inSaveDir( std::string( "focus-" ) + c.what + ".sav" );
        ASSERT_TRUE( Game::Save( path ) );
        // Another focus meanwhile, and the world the focus pointed into is gone.
        focus.Reset();
        world.Reset();

        ASSERT_EQ( load( path ).result, norvane::GAME_START_GAME );
        const Focus & loaded = Players::Get( Color::BLUE )->GetFocus();
        EXPECT_EQ( loaded.GetType(), c.type );
        if ( c.type == Focus::HEROES ) {
            ASSERT_NE( loaded.GetHeroes(), nullptr );
            EXPECT_EQ( loaded.GetHeroes()->GetName(), heroName );
            EXPECT_EQ( loaded.GetHeroes()->GetIndex(), heroTile );
            EXPECT_EQ( loaded.GetHeroes(), world.GetHeroes( Maps::GetPoint( heroTile ) ) );
        }
        else {
            ASSERT_NE( loaded.GetCastle(), nullptr );
            EXPECT_EQ( loaded.GetCastle()->GetName(), castleName );
            EXPECT_EQ( loaded.GetCastle(), world.getCastle( Maps::GetPoint( castleTile ) ) );
        }
    }
}
