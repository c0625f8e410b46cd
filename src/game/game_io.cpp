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

    // False when the markers, the version or the header's fields cannot be right; the game type is not judged here.
    bool readSaveHeader( StreamBase & stream, SaveFileHeader & header )
    {
        stream.setbigendian( true );

        const uint32_t marker = stream.getBE16();
        if ( marker != Game::SAVE_FILE_MARKER && marker != Game::SAVE_FILE_MARKER_OLD ) {
            return false;
        }

        // The version as text is only for a person looking at the file; the number after it counts.
        std::string versionText;
        stream >> versionText;
        const uint32_t version = stream.getBE16();
        if ( version < Game::SAVE_FORMAT_VERSION_OLDEST || version > Game::SAVE_FORMAT_VERSION ) {
            return false;
        }

        stream >> header.status >> header.map;
        // A file's fixed-size reads give 0 at its end without a failure: a header cut before its game type is
        // damaged, not a game of no type.
        if ( stream.sizeg() < sizeof( header.gameType ) ) {
            stream.setfail( true );
        }
        stream >> header.gameType;

        // A header cut short or with a damaged map record cannot be used.
        return !stream.fail();
    }

    bool readSaveHeader( StreamBase & stream, const std::string & path, Maps::FileInfo & info )
    {
        SaveFileHeader header;
        if ( !readSaveHeader( stream, header ) ) {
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
        showLoadMessage( "Warning", Translation::gettext( "This saved game is localized to '" ) + savedName
                                        + Translation::gettext( "' language, but the current language of the game is '" ) + currentName + "'." );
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
        if ( std::isspace( static_cast<unsigned char>( letter ) ) || std::iscntrl( static_cast<unsigned char>( letter ) ) || letter == '/'
             || letter == '\\' || letter == ':' ) {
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

    // The running game as a saved game holds it, taken before a file is read and put back when the file is refused
    // part-way, so that a damaged file never leaves half of another game behind.
    class RunningGameSnapshot
    {
    public:
        RunningGameSnapshot() { _taken = writeSaveBody( _body, Game::SAVE_FORMAT_VERSION ); }

        void restore()
        {
            if ( !_taken ) {
                return;
            }
            Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION );
            Settings & conf = Settings::Get();
            uint16_t version = 0;
            _body >> version >> world >> conf >> GameOver::Result::Get();
            if ( conf.isCampaignGameType() ) {
                _body >> Campaign::CampaignSaveData::Get();
            }
            if ( _body.fail() ) {
                ERROR_LOG( "The running game could not be put back after a refused load" );
            }
        }

    private:
        StreamBuf _body;
        bool _taken{ false };
    };
} // namespace

int Game::Load( const std::string & path )
{
    const LoadVersionGuard versionGuard;

    SaveFileHeader header;
    size_t blockOffset = 0;
    {
        StreamFile file;
        if ( !file.open( path, "rb" ) || !readSaveHeader( file, header ) ) {
            return norvane::GAME_NONE;
        }
        blockOffset = file.tell();
    }

    Settings & conf = Settings::Get();
    if ( ( header.gameType & conf.GameType() ) == 0 ) {
        showLoadMessage( "Warning", Translation::gettext( "Invalid file game type. Please ensure that you are running the latest type of save files." ) );
        return norvane::GAME_NONE;
    }

    // A block whose data do not inflate reads as no data at all.
    ZStreamFile block;
    if ( !block.read( path, blockOffset ) || block.size() == 0 ) {
        return norvane::GAME_NONE;
    }
    block.setbigendian( true );

    if ( ( header.status & SAVE_STATUS_EXPANSION_MAP ) && !conf.isBrannockSupported() ) {
        showLoadMessage( "Warning", Translation::gettext( "This file is saved in the \"The Brannock\" version.\nSome items may be unavailable." ) );
    }

    const uint16_t version = static_cast<uint16_t>( block.getBE16() );
    if ( version < SAVE_FORMAT_VERSION_OLDEST || version > SAVE_FORMAT_VERSION ) {
        showLoadMessage( "Error", Translation::gettext( "Usupported save format: " ) + std::to_string( version ) + ".\n"
                                      + Translation::gettext( "Current game version: " ) + std::to_string( SAVE_FORMAT_VERSION ) + ".\n"
                                      + Translation::gettext( "Last supported version: " ) + std::to_string( SAVE_FORMAT_VERSION_OLDEST )
                                      + ".\n" );
        return norvane::GAME_NONE;
    }

    RunningGameSnapshot runningGame;

    // The readers of every object choose their layout by the version of the file while it is read.
    SetLoadVersion( version );
    block >> world >> conf >> GameOver::Result::Get();
    // A damaged game is refused before anything is said about settings that were never read.
    if ( block.fail() ) {
        runningGame.restore();
        ERROR_LOG( "The saved game " << path << " is damaged" );
        return norvane::GAME_NONE;
    }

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
        // A campaign game is always in some scenario of the campaign.
        if ( !block.fail() && campaign.getCurrentScenarioInfoId() == Campaign::ScenarioInfoId() ) {
            ERROR_LOG( "The saved campaign game " << path << " names no current scenario" );
            block.setfail( true );
        }
        // A file saved at winning a scenario continues with that scenario's completion.
        const std::vector<Campaign::ScenarioInfoId> & finished = campaign.getFinishedMaps();
        if ( !finished.empty() && finished.back() == campaign.getCurrentScenarioInfoId() ) {
            result = norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD;
        }
    }

    const uint32_t endMarker = block.getBE16();
    if ( block.fail() || ( endMarker != SAVE_FILE_MARKER && endMarker != SAVE_FILE_MARKER_OLD ) ) {
        runningGame.restore();
        ERROR_LOG( "The saved game " << path << " is damaged" );
        return norvane::GAME_NONE;
    }

    SetLastSavename( path );
    conf.SetGameType( conf.GameType() | Settings::TYPE_LOADFILE );
    return result;
}
