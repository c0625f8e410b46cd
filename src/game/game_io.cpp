#include "game_io.h"

#include <cctype>
#include <ctime>

#include "campaign_savedata.h"
#include "dialog.h"
#include "dialog_message.h"
#include "game.h"
#include "game_mode.h"
#include "game_over.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "system.h"
#include "translations.h"
#include "ui_language.h"
#include "ui_text.h"
#include "world.h"
#include "zzlib.h"

namespace {
    // The plain header of a saved game as read.
    struct SaveFileHeader
    {
        uint16_t status{ 0 };
        Maps::FileInfo map;
        int32_t gameType{ 0 };
    };

    // What is wrong with the plain header, or an empty text when it can be used; the game type is not judged here.
    std::string readSaveHeader( StreamBase & stream, SaveFileHeader & header )
    {
        stream.setbigendian( true );

        const uint32_t marker = stream.getBE16();
        if ( stream.fail() ) {
            return "it is cut short before its markers";
        }
        if ( marker != Game::SAVE_FILE_MARKER && marker != Game::SAVE_FILE_MARKER_OLD ) {
            return "it does not open with the markers of a saved game";
        }

        // The version as text is only for a person looking at the file; the number after it counts.
        std::string versionText;
        stream >> versionText;
        const uint32_t version = stream.getBE16();
        if ( stream.fail() ) {
            return "its header is cut short or damaged at the format version";
        }
        if ( version < Game::SAVE_FORMAT_VERSION_OLDEST || version > Game::SAVE_FORMAT_VERSION ) {
            return "its format version " + std::to_string( version ) + " is not one this game reads";
        }

        stream >> header.status >> header.map;
        // A file's fixed-size reads give 0 at its end without a failure: a header cut before its game type is
        // damaged, not a game of no type.
        if ( stream.sizeg() < sizeof( header.gameType ) ) {
            stream.setfail( true );
        }
        stream >> header.gameType;

        if ( stream.fail() ) {
            return "its map header is cut short or damaged";
        }
        return {};
    }

    bool readSaveHeader( StreamBase & stream, const std::string & path, Maps::FileInfo & info )
    {
        SaveFileHeader header;
        const std::string problem = readSaveHeader( stream, header );
        if ( !problem.empty() ) {
            ERROR_LOG( "The saved game " << path << " is refused: " << problem );
            return false;
        }

        // The lists of one game type show only its own saved games.
        if ( ( header.gameType & Settings::Get().GameType() ) == 0 ) {
            return false;
        }

        info = header.map;
        info.file = path;
        return true;
    }

    std::string autoSaveName()
    {
        return "AUTOSAVE" + Game::GetSaveFileExtension();
    }

    // The last component of a path, after its final "/".
    std::string lastPathComponent( const std::string & path )
    {
        const size_t slash = path.find_last_of( '/' );
        return slash == std::string::npos ? path : path.substr( slash + 1 );
    }

    // A file of the save directory; empty when no per-user folder is known, so that nothing lands at the root.
    std::string savePath( const std::string & name )
    {
        const std::string folder = Game::GetSaveDir();
        return folder.empty() ? std::string() : System::ConcatePath( folder, name );
    }

    void showLoadMessage( const char * header, const std::string & text )
    {
        Dialog::Message( Translation::gettext( header ), text, LegacyFont::NORMAL, Dialog::BUTTONS_OK );
    }

    // The game written after the plain header: everything a game needs to go on, closed by the end marker.
    bool writeSaveBody( StreamBase & stream, const uint16_t version )
    {
        const Settings & conf = Settings::Get();
        stream.setbigendian( true );
        stream << version << world << conf << GameOver::Result::Get();
        if ( conf.isCampaignGameType() ) {
            stream << Campaign::CampaignSaveData::Get();
        }
        stream << Game::SAVE_FILE_MARKER;
        return !stream.fail();
    }

    // Campaign progress of this version and older is kept in the older layout.
    constexpr uint16_t LAST_VERSION_WITH_OLD_CAMPAIGN_PROGRESS = 9802;

    // Tells the player when the game was saved in another language than the one in force now; English (the empty
    // code or "en") never warns, since every data set reads it.
    void warnAboutLanguage()
    {
        const Settings & conf = Settings::Get();
        const std::string & saved = conf.loadedFileLanguage();
        if ( saved.empty() || saved == "en" || saved == conf.getGameLanguage() ) {
            return;
        }
        const std::string savedName = norvane::getLanguageName( norvane::getLanguageFromAbbreviation( saved ) );
        const std::string currentName = norvane::getLanguageName( norvane::getLanguageFromAbbreviation( conf.getGameLanguage() ) );
        showLoadMessage( "Warning", Translation::gettext( "This saved game is localized to '" ) + savedName +
                                        Translation::gettext( "' language, but the current language of the game is '" ) + currentName +
                                        "'." );
    }
} // namespace

std::string Game::GetSaveDir()
{
    const std::string dataDir = System::GetDataDirectory( "norvane" );
    if ( dataDir.empty() ) {
        return {};
    }
    return System::ConcatePath( System::ConcatePath( dataDir, "files" ), "save" );
}

std::string Game::GetSaveFileExtension( const int gameType )
{
    if ( gameType & Settings::TYPE_STANDARD ) {
        return ".sav";
    }
    if ( gameType & Settings::TYPE_CAMPAIGN ) {
        return ".savc";
    }
    if ( gameType & Settings::TYPE_HOTSEAT ) {
        return ".savh";
    }
    return ".savm";
}

std::string Game::GetSaveFileExtension()
{
    return GetSaveFileExtension( Settings::Get().GameType() );
}

bool Game::LoadSAV2FileInfo( const std::string & path, Maps::FileInfo & info )
{
    StreamFile stream;
    if ( !stream.open( path, "rb" ) ) {
        return false;
    }
    return readSaveHeader( stream, path, info );
}

bool Game::LoadSAV2FileInfo( const std::string & path, const std::vector<uint8_t> & data, Maps::FileInfo & info )
{
    StreamBuf stream( data );
    return readSaveHeader( stream, path, info );
}

bool Game::Save( const std::string & path )
{
    const bool isAutoSave = lastPathComponent( path ) == autoSaveName();
    const Settings & conf = Settings::Get();

    // Every object is written in its current layout, so the file carries the current version, whatever file was
    // read last.
    const uint16_t version = SAVE_FORMAT_VERSION;

    StreamBuf header;
    header.setbigendian( true );
    header.put8( static_cast<uint8_t>( SAVE_FILE_MARKER >> 8 ) );
    header.put8( static_cast<uint8_t>( SAVE_FILE_MARKER & 0xFF ) );
    Maps::FileInfo map = conf.CurrentFileInfo();
    map.timestamp = static_cast<uint32_t>( std::time( nullptr ) );
    header << std::to_string( version ) << version << static_cast<uint16_t>( map.version == 1 ? SAVE_STATUS_EXPANSION_MAP : 0 ) << map
           << static_cast<int32_t>( conf.GameType() );

    ZStreamFile body;
    if ( header.fail() || !writeSaveBody( body, version ) ) {
        ERROR_LOG( "The game could not be prepared for saving to " << path );
        return false;
    }

    const std::vector<uint8_t> headerBytes( header.data(), header.data() + header.size() );
    if ( !body.writeAfter( path, headerBytes ) ) {
        return false;
    }

    if ( !isAutoSave ) {
        SetLastSavename( path );
    }
    return true;
}

bool Game::AutoSave()
{
    const std::string path = savePath( autoSaveName() );
    return !path.empty() && Save( path );
}

bool Game::SaveCompletedCampaignScenario()
{
    std::string name = Settings::Get().CurrentFileInfo().name;
    if ( name.empty() ) {
        name = "newgame";
    }
    for ( char & letter : name ) {
        // A map's name comes from its file: it must not lead the save out of the save directory either.
        if ( std::isspace( static_cast<unsigned char>( letter ) ) || std::iscntrl( static_cast<unsigned char>( letter ) ) ||
             letter == '/' || letter == '\\' || letter == ':' ) {
            letter = '_';
        }
    }
    const std::string path = savePath( name + "_Complete" + GetSaveFileExtension() );
    return !path.empty() && Save( path );
}

namespace {
    // Every way out of a load leaves the readers at the current layouts, so that the next save writes what it claims.
    class LoadVersionGuard
    {
    public:
        LoadVersionGuard() = default;
        LoadVersionGuard( const LoadVersionGuard & ) = delete;
        LoadVersionGuard & operator=( const LoadVersionGuard & ) = delete;
        ~LoadVersionGuard() { Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION ); }
    };

    // The running game, kept aside while a file is read and put back whole when the file is refused: its world,
    // settings and game-over state as a saved game holds them, its campaign progress, and what no saved game holds,
    // the free random generator and the unique-id counter, which the readers move when they make players and
    // objects. A refused file leaves nothing of itself behind, not even later draws or ids.
    //
    // The settings record of a saved game does not give back all that reading one replaces: it carries the game
    // language where its reader fills the language of the last file read, and the map file's name without its
    // folder. Both are kept as they are and put back after the record.
    //
    // The player's own rule sets are set aside before a file is read; the running game's type, set again last,
    // decides whether they come back in force.
    class RunningGame
    {
    public:
        RunningGame()
            : _generator( Rand::CurrentThreadRandomDevice() ), _uniq( GameStatic::uniq ), _gameType( Settings::Get().GameType() ),
              _campaign( Campaign::CampaignSaveData::Get() )
        {}

        // Keeps the game's records; called right before the file's records are read over them.
        void keepRecords()
        {
            _records = StreamBuf();
            _records.setbigendian( true );
            _withWorld = world.w() > 0;
            if ( _withWorld ) {
                _records << world;
            }
            const Settings & conf = Settings::Get();
            _records << conf << GameOver::Result::Get();
            _loadedFileLanguage = conf.loadedFileLanguage();
            _mapFile = conf.MapsFile();
            _kept = !_records.fail();
        }

        void restore()
        {
            if ( _kept ) {
                // The running game's records were sound when they were written: only a failure to read them back
                // is worth a line.
                Logging::ErrorLineCollector readersSay;
                Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
                if ( _withWorld ) {
                    _records >> world;
                }
                else {
                    world.Reset();
                }
                Settings & conf = Settings::Get();
                _records >> conf >> GameOver::Result::Get();
                conf.setLoadedFileLanguage( _loadedFileLanguage );
                conf.SetMapsFile( _mapFile );
                _kept = false;
                _restoreFailed = _records.fail();
                readersSay.discard();
            }
            Campaign::CampaignSaveData::Get() = _campaign;
            Rand::CurrentThreadRandomDevice() = _generator;
            GameStatic::uniq = _uniq;
            restoreGameType();
            if ( _restoreFailed ) {
                ERROR_LOG( "The running game could not be put back after a refused load" );
            }
        }

        // Also when the records could not be put back: the player's own rule sets are in force again unless the
        // running game was itself read from a file.
        void restoreGameType() const { Settings::Get().SetGameType( _gameType ); }

    private:
        const Rand::Generator _generator;
        const uint32_t _uniq;
        const int _gameType;
        const Campaign::CampaignSaveData _campaign;
        StreamBuf _records;
        std::string _loadedFileLanguage;
        std::string _mapFile;
        bool _withWorld{ false };
        bool _kept{ false };
        bool _restoreFailed{ false };
    };

    // One load of a saved game. A refusal puts the running game back and says once what was wrong: one error line
    // naming the file, with what the readers found, and a message box for the player who picked the file.
    class SavedGameReading
    {
    public:
        explicit SavedGameReading( const std::string & path ) : _path( path ) {}
        SavedGameReading( const SavedGameReading & ) = delete;
        SavedGameReading & operator=( const SavedGameReading & ) = delete;

        // An exception out of the load (the program's end asked for in one of its boxes) leaves the file's game half
        // taken, for the program's teardown alone; the player's own rule sets are in force for it all the same.
        ~SavedGameReading()
        {
            if ( !_settled ) {
                _running.restoreGameType();
            }
        }

        RunningGame & runningGame() { return _running; }

        // The file is the running game now.
        void accept() { _settled = true; }

        // Gives the game mode of a refusal. `header` and `text` replace the general message when the player is to
        // hear more than that the file could not be loaded.
        int refuse( const std::string & problem, const char * header = nullptr, const std::string & text = {} )
        {
            _settled = true;
            std::string line = "The saved game " + _path + " is refused: " + problem;
            const std::string found = _readersSay.take();
            if ( !found.empty() ) {
                line += " (" + found + ")";
            }
            _readersSay.stop();
            _running.restore();
            ERROR_LOG( line );
            if ( header == nullptr ) {
                showLoadMessage( "Error",
                                 Translation::gettext( "The saved game could not be loaded. The file is damaged or incomplete." ) );
            }
            else {
                showLoadMessage( header, text );
            }
            return norvane::GAME_NONE;
        }

    private:
        const std::string & _path;
        RunningGame _running;
        // Taken from the start, so that the readers' own lines join the one line of a refusal.
        Logging::ErrorLineCollector _readersSay;
        bool _settled{ false };
    };
} // namespace

int Game::Load( const std::string & path )
{
    const LoadVersionGuard versionGuard;
    SavedGameReading reading( path );

    SaveFileHeader header;
    size_t blockOffset = 0;
    {
        StreamFile file;
        if ( !file.open( path, "rb" ) ) {
            return reading.refuse( "it cannot be opened" );
        }
        const std::string problem = readSaveHeader( file, header );
        if ( !problem.empty() ) {
            return reading.refuse( problem );
        }
        blockOffset = file.tell();
    }

    Settings & conf = Settings::Get();
    if ( ( header.gameType & conf.GameType() ) == 0 ) {
        return reading.refuse(
            "it holds a game of type " + std::to_string( header.gameType ) + ", not of type " + std::to_string( conf.GameType() ),
            "Warning",
            Translation::gettext( "Invalid file game type. Please ensure that you are running the latest type of save files." ) );
    }

    // A block whose data do not inflate reads as no data at all.
    ZStreamFile block;
    if ( !block.read( path, blockOffset ) || block.size() == 0 ) {
        return reading.refuse( "its compressed game is missing, cut short or damaged" );
    }
    block.setbigendian( true );

    if ( ( header.status & SAVE_STATUS_EXPANSION_MAP ) && !conf.isBrannockSupported() ) {
        showLoadMessage( "Warning",
                         Translation::gettext( "This file is saved in the \"The Brannock\" version.\nSome items may be unavailable." ) );
    }

    const uint16_t version = static_cast<uint16_t>( block.getBE16() );
    if ( block.fail() ) {
        return reading.refuse( "its compressed game is cut short before its format version" );
    }
    if ( version < SAVE_FORMAT_VERSION_OLDEST || version > SAVE_FORMAT_VERSION ) {
        return reading.refuse( "its game's format version " + std::to_string( version ) + " is not one this game reads", "Error",
                               Translation::gettext( "Usupported save format: " ) + std::to_string( version ) + ".\n" +
                                   Translation::gettext( "Current game version: " ) + std::to_string( SAVE_FORMAT_VERSION ) + ".\n" +
                                   Translation::gettext( "Last supported version: " ) + std::to_string( SAVE_FORMAT_VERSION_OLDEST ) +
                                   ".\n" );
    }

    reading.runningGame().keepRecords();
    // The file's rule sets are the game's alone. The player's own go aside before the file's can replace them, so
    // that "norvane.bin" gets them however the load ends: the program may end in any box shown from here on.
    const Settings::RuleSets playerRuleSets = conf.playerRuleSets();
    conf.SetLoadedGame( playerRuleSets );

    // The readers of every object choose their layout by the version of the file while it is read.
    SetLoadVersion( version );
    block >> world >> conf >> GameOver::Result::Get();
    // A damaged game is refused before anything is said about settings that were never read.
    if ( block.fail() ) {
        return reading.refuse( "its world, settings or game-over state are damaged" );
    }
    // The record's game type took the place of the mark of a game read from a file.
    conf.SetLoadedGame( playerRuleSets );

    // The map is found again among this machine's data folders by its file name. Only the path changes: setting the
    // whole header again would deal out the map's players anew over the saved ones.
    conf.SetMapsFile( Settings::GetLastFile( "maps", lastPathComponent( conf.MapsFile() ) ) );

    warnAboutLanguage();

    int result = norvane::GAME_START_GAME;
    if ( conf.isCampaignGameType() ) {
        Campaign::CampaignSaveData & campaign = Campaign::CampaignSaveData::Get();
        if ( version > LAST_VERSION_WITH_OLD_CAMPAIGN_PROGRESS ) {
            block >> campaign;
        }
        else {
            Campaign::CampaignSaveData::loadOldSaveSata( block, campaign );
        }
        if ( block.fail() ) {
            return reading.refuse( "its campaign progress is damaged" );
        }
        // A campaign game is always in some scenario of the campaign.
        if ( campaign.getCurrentScenarioInfoId() == Campaign::ScenarioInfoId() ) {
            return reading.refuse( "its campaign progress names no current scenario" );
        }
        // A file saved at winning a scenario continues with that scenario's completion.
        const std::vector<Campaign::ScenarioInfoId> & finished = campaign.getFinishedMaps();
        if ( !finished.empty() && finished.back() == campaign.getCurrentScenarioInfoId() ) {
            result = norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD;
        }
    }

    const uint32_t endMarker = block.getBE16();
    if ( block.fail() || ( endMarker != SAVE_FILE_MARKER && endMarker != SAVE_FILE_MARKER_OLD ) ) {
        return reading.refuse( "its game does not close with the end marker" );
    }

    SetLastSavename( path );
    reading.accept();
    return result;
}
