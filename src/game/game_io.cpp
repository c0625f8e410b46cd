#include "game_io.h"

#include "game.h"
#include "maps_fileinfo.h"
#include "serialize.h"
#include "settings.h"
#include "system.h"

namespace {
    bool readSaveHeader( StreamBase & stream, const std::string & path, Maps::FileInfo & info )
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

        uint16_t status = 0;
        Maps::FileInfo header;
        int32_t gameType = 0;
        stream >> status >> header >> gameType;

        // A header cut short or with a damaged map record cannot be listed.
        if ( stream.fail() ) {
            return false;
        }

        // The lists of one game type show only its own saved games.
        if ( ( gameType & Settings::Get().GameType() ) == 0 ) {
            return false;
        }

        info = header;
        info.file = path;
        return true;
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
