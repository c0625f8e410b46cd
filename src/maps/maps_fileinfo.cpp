/*
 * Builds the summary of a map from the header of a map file or from a saved game, answers
 * questions about it and lists the maps that suit a game. One template reads the header from
 * either a file or a byte buffer, resetting the summary first so that a reused one keeps nothing
 * of an earlier map. Each win or loss condition is a type plus two parameters whose meaning
 * depends on that type, so the type has to be known before a position, gold or day accessor is
 * used. Sides are worked out while the header is read and are then stored with the summary.
 */
#include "maps_fileinfo.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <map>
#include <sstream>

#include "color.h"
#include "difficulty.h"
#include "game_io.h"
#include "maps_tiles.h"
#include "mp2_records.h"
#include "race.h"
#include "serialize.h"
#include "settings.h"
#include "system.h"
#include "tools.h"

namespace {
    // The type matters as well as the value: this constant is written to the stream as the slot
    // count, and the reader takes it back as a single uint8_t.
    constexpr uint8_t slotCount = 6;

    // The first four bytes of every map file, read as one big-endian number.
    constexpr uint32_t mp2Signature = 0x5C000000;
    // Offsets count from the first byte of the file, signature included.
    constexpr size_t mp2NameOffset = 58;
    constexpr size_t mp2NameSize = 16;
    constexpr size_t mp2DescriptionOffset = 118;
    constexpr size_t mp2DescriptionSize = 200;
    constexpr size_t mp2TilesOffset = 428;

    // Map files name races by a number; anything above Random is no race.
    constexpr std::array<uint8_t, 8> mp2Races = { Race::KNIGHT, Race::BARBARIAN,   Race::SORCERESS, Race::WARLOCK,
                                                  Race::WIZARD, Race::NECROMANCER, Race::MULTI,     Race::RANDOM };

    // Seek and read on either stream: past the end of the data both read zeros, which is how a short map file reads.
    template <class Stream>
    uint8_t mp2ByteAt( Stream & stream, const size_t offset )
    {
        // Each helper seeks for itself, so header fields can be read in any order and adding a
        // read does not shift the ones after it.
        stream.seek( offset );
        return static_cast<uint8_t>( stream.get8() );
    }

    template <class Stream>
    uint16_t mp2WordAt( Stream & stream, const size_t offset )
    {
        stream.seek( offset );
        return static_cast<uint16_t>( stream.getLE16() );
    }

    // The bytes of a fixed-size text field up to its first zero byte.
    template <class Stream>
    std::string mp2TextAt( Stream & stream, const size_t offset, const size_t size )
    {
        stream.seek( offset );
        std::string text;
        // The size bounds the loop, so a field filled to its last byte needs no terminator: 16
        // letters without a zero give a 16-letter name.
        for ( size_t i = 0; i < size; ++i ) {
            const char letter = static_cast<char>( stream.get8() );
            if ( letter == '\0' ) {
                break;
            }
            text.push_back( letter );
        }
        return text;
    }

    // A row of one byte per colour, Blue to Purple: the mask of the colours whose byte is not zero.
    template <class Stream>
    uint8_t mp2ColourRowAt( Stream & stream, const size_t offset )
    {
        stream.seek( offset );
        uint8_t mask = 0;
        // Bit i stands for byte i, so the bytes 1, 0, 1, 0, 0, 0 give 1 + 4 = 5.
        for ( int i = 0; i < slotCount; ++i ) {
            if ( stream.get8() != 0 ) {
                mask |= static_cast<uint8_t>( 1 << i );
            }
        }
        return mask;
    }

    // A map tile record as the map body stores it, little-endian.
    template <class Stream>
    MP2::mp2tile_t mp2TileAt( Stream & stream, const size_t offset )
    {
        // One seek serves the whole record. The reads below consume its 20 bytes in sequence, so
        // their order is the layout and must not change.
        stream.seek( offset );
        MP2::mp2tile_t tile;
        tile.groundSprite = static_cast<uint16_t>( stream.getLE16() );
        tile.level1Tileset = static_cast<uint8_t>( stream.get8() );
        tile.level1Index = static_cast<uint8_t>( stream.get8() );
        tile.quantity1 = static_cast<uint8_t>( stream.get8() );
        tile.quantity2 = static_cast<uint8_t>( stream.get8() );
        tile.level2Tileset = static_cast<uint8_t>( stream.get8() );
        tile.level2Index = static_cast<uint8_t>( stream.get8() );
        tile.flipFlags = static_cast<uint8_t>( stream.get8() );
        tile.objectType = static_cast<uint8_t>( stream.get8() );
        tile.nextAddon = static_cast<uint16_t>( stream.getLE16() );
        tile.level1Uid = stream.getLE32();
        tile.level2Uid = stream.getLE32();
        return tile;
    }

    // The edition a file name stands for: the expansion's maps and campaign scenarios have extensions of their own.
    int32_t mp2EditionOfPath( const std::string & path )
    {
        // Only the text after the last dot counts, in any letter case: "isle.MX2" gives 1, while
        // "isle.mp2" or a name without a dot gives 0.
        const size_t dot = path.rfind( '.' );
        if ( dot == std::string::npos ) {
            return 0;
        }
        const std::string extension = StringLower( path.substr( dot + 1 ) );
        return extension == "mx2" || extension == "kxc" ? 1 : 0;
    }

    template <class Stream>
    bool readMp2Header( Maps::FileInfo & info, Stream & stream, const std::string & path )
    {
        // Resetting before the signature test means a rejected file leaves an empty summary that
        // holds only its path. The mask of random races also needs this, as the loop below only
        // ever adds bits to it.
        info.Reset();
        info.file = path;

        stream.seek( 0 );
        if ( stream.getBE32() != mp2Signature ) {
            return false;
        }

        // A difficulty above Expert does not reject the map; it is read as Normal.
        const uint16_t difficulty = mp2WordAt( stream, 4 );
        info.difficulty =
            difficulty <= Difficulty::EXPERT ? static_cast<uint8_t>( difficulty ) : static_cast<uint8_t>( Difficulty::NORMAL );
        info.width = mp2ByteAt( stream, 6 );
        info.height = mp2ByteAt( stream, 7 );
        info.kingdomColors = mp2ColourRowAt( stream, 8 );
        info.colorsAvailableForHumans = mp2ColourRowAt( stream, 14 );
        info.colorsAvailableForComp = mp2ColourRowAt( stream, 20 );

        info.victoryConditionType = mp2ByteAt( stream, 29 );
        info.compAlsoWins = mp2ByteAt( stream, 30 ) != 0;
        info.allowNormalVictory = mp2ByteAt( stream, 31 ) != 0;
        // The two parameters of a condition are not adjacent in the header: victory keeps its
        // words at 32 and 44, loss at 35 and 46.
        info.victoryConditionParams[0] = mp2WordAt( stream, 32 );
        info.victoryConditionParams[1] = mp2WordAt( stream, 44 );
        info.lossConditionType = mp2ByteAt( stream, 34 );
        info.lossConditionParams[0] = mp2WordAt( stream, 35 );
        info.lossConditionParams[1] = mp2WordAt( stream, 46 );
        // Stored the other way round: a zero byte turns the rule on.
        info.startWithHeroInEachCastle = mp2ByteAt( stream, 37 ) == 0;

        for ( int i = 0; i < slotCount; ++i ) {
            // A byte of 7 in slot 2 makes that race Random and sets bit 4 in colorsOfRandomRaces;
            // a byte of 8 or more gives no race and sets nothing.
            const uint8_t raceByte = mp2ByteAt( stream, 38 + static_cast<size_t>( i ) );
            info.races[static_cast<size_t>( i )] = raceByte < mp2Races.size() ? mp2Races[raceByte] : static_cast<uint8_t>( Race::NONE );
            if ( info.races[static_cast<size_t>( i )] == Race::RANDOM ) {
                info.colorsOfRandomRaces |= static_cast<uint8_t>( 1 << i );
            }
        }

        // A map where the one human must keep a hero of another colour alive is played as two sides: the human
        // with that hero's colour against the computers. The hero's colour comes from its sprite on the map.
        bool unionsSet = false;
        // This reads the loss parameters, so it must stay after the lines that fill them. The
        // bounds test that follows matters because an x past the width would address a tile of a
        // later row.
        const norvane::Point heroPoint = info.LossMapsPositionObject();
        const bool heroOnMap = heroPoint.x < info.width && heroPoint.y < info.height;
        if ( info.lossConditionType == Maps::FileInfo::LOSS_HERO && info.victoryConditionType == Maps::FileInfo::VICTORY_DEFEAT_EVERYONE &&
             Color::Count( info.colorsAvailableForHumans ) == 1 && heroOnMap ) {
            // On a map 36 tiles wide, the hero at (3, 2) stands on tile 3 + 2 * 36 = 75, so 75
            // whole records are skipped.
            const size_t tileIndex = static_cast<size_t>( heroPoint.x ) + static_cast<size_t>( heroPoint.y ) * info.width;
            Maps::Tiles tile;
            tile.Init( 0, mp2TileAt( stream, mp2TilesOffset + MP2::mp2tileRecordSize * tileIndex ) );
            const int heroColor = Maps::Tiles::ColorRaceFromHeroSprite( tile.GetObjectSpriteIndex() ).first;
            // A hero of the human's own colour needs no alliance, and the map keeps its ordinary
            // victory.
            if ( ( heroColor & info.colorsAvailableForHumans ) == 0 ) {
                // With human colour 1, computer colours 62 and a hero of colour 2, the sides
                // become 1 | 2 = 3 and 62 ^ 2 = 60: the hero's colour moves from the computers to
                // the human.
                info.FillUnions( info.colorsAvailableForHumans | heroColor, info.colorsAvailableForComp ^ heroColor );
                info.victoryConditionType = Maps::FileInfo::VICTORY_DEFEAT_OTHER_SIDE;
                unionsSet = true;
            }
        }

        info.name = mp2TextAt( stream, mp2NameOffset, mp2NameSize );
        info.description = mp2TextAt( stream, mp2DescriptionOffset, mp2DescriptionSize );

        // A side victory splits the colours on the map in their bit order: the first parameter-1 colours are one side.
        if ( !unionsSet && info.victoryConditionType == Maps::FileInfo::VICTORY_DEFEAT_OTHER_SIDE ) {
            const Colors colors( info.kingdomColors );
            const size_t firstSideCount = info.victoryConditionParams[0];
            // Both sides need at least one colour: with four colours on the map, sizes 1 to 3
            // pass, while 0 or 4 rejects it.
            if ( colors.empty() || firstSideCount == 0 || firstSideCount >= colors.size() ) {
                return false;
            }
            int side1 = 0;
            int side2 = 0;
            // Colours 1, 4, 8 and 32 with a first side of 2 give the sides 1 + 4 = 5 and 8 + 32 =
            // 40.
            for ( size_t i = 0; i < colors.size(); ++i ) {
                ( i < firstSideCount ? side1 : side2 ) |= colors[i];
            }
            info.FillUnions( side1, side2 );
        }

        info.version = mp2EditionOfPath( path );
        return true;
    }

    // Lower-cased letter by letter with the default locale; at the first difference the smaller signed byte comes
    // first, so bytes above 0x7F sort before plain letters.
    bool isLessWithoutCase( const std::string & first, const std::string & second )
    {
        const size_t common = std::min( first.size(), second.size() );
        for ( size_t i = 0; i < common; ++i ) {
            const auto lower = []( const char letter ) {
                // The inner cast is needed because std::tolower is undefined for negative values
                // other than EOF, and a char above 0x7F may be negative.
                return static_cast<signed char>( std::tolower( static_cast<unsigned char>( letter ) ) );
            };
            const signed char a = lower( first[i] );
            const signed char b = lower( second[i] );
            if ( a != b ) {
                return a < b;
            }
        }
        // When one text begins with the other, the shorter comes first. Equal texts give false
        // both ways, which std::sort requires of its comparison.
        return first.size() < second.size();
    }
} // namespace

Maps::FileInfo::FileInfo()
{
    Reset();
}

void Maps::FileInfo::Reset()
{
    file.clear();
    name.clear();
    description.clear();
    width = 0;
    height = 0;
    difficulty = 0;

    races.fill( 0 );
    // Every colour starts as a side of its own, holding just its own bit: 1, 2, 4 and so on. A map
    // without alliances needs nothing more.
    for ( size_t i = 0; i < unions.size(); ++i ) {
        unions[i] = static_cast<uint8_t>( 1 << i );
    }

    kingdomColors = 0;
    colorsAvailableForHumans = 0;
    colorsAvailableForComp = 0;
    colorsOfRandomRaces = 0;

    victoryConditionType = VICTORY_DEFEAT_EVERYONE;
    compAlsoWins = false;
    allowNormalVictory = false;
    victoryConditionParams.fill( 0 );

    lossConditionType = LOSS_EVERYTHING;
    lossConditionParams.fill( 0 );

    timestamp = 0;
    startWithHeroInEachCastle = false;
    version = 0;
}

bool Maps::FileInfo::ReadMP2( const std::string & path )
{
    StreamFile stream;
    if ( !stream.open( path, "rb" ) ) {
        // A file that cannot be opened leaves even the path empty, unlike one with a wrong
        // signature, which keeps it.
        Reset();
        return false;
    }
    return readMp2Header( *this, stream, path );
}

bool Maps::FileInfo::ReadMP2( const std::string & path, const std::vector<uint8_t> & data )
{
    // The path is not opened here: it only becomes the summary's file name, and its extension
    // decides the edition.
    StreamBuf stream( data );
    return readMp2Header( *this, stream, path );
}

bool Maps::FileInfo::ReadSAV( const std::string & path )
{
    // Clearing first means that any field the loader leaves alone holds its default, not a value
    // from an earlier map.
    Reset();
    return Game::LoadSAV2FileInfo( path, *this );
}

bool Maps::FileInfo::isAllowCountPlayers( const int count ) const
{
    // Colours that only humans may play must all be taken, and those open to both may be. With one
    // of the first and three of the second, 1 to 4 players fit.
    const int humanOnly = Color::Count( HumanOnlyColors() );
    const int either = Color::Count( colorsAvailableForHumans & colorsAvailableForComp );
    return humanOnly <= count && count <= humanOnly + either;
}

bool Maps::FileInfo::isMultiPlayerMap() const
{
    return Color::Count( HumanOnlyColors() ) > 1;
}

void Maps::FileInfo::FillUnions( const int side1, const int side2 )
{
    // Each slot stores the mask of its whole side, so side1 = 5 puts 5 in slots 0 and 2. A colour
    // in neither side stands alone, and one in both goes to side1, which is tested first.
    for ( size_t i = 0; i < unions.size(); ++i ) {
        const int color = 1 << i;
        if ( side1 & color ) {
            unions[i] = static_cast<uint8_t>( side1 );
        }
        else if ( side2 & color ) {
            unions[i] = static_cast<uint8_t>( side2 );
        }
        else {
            unions[i] = static_cast<uint8_t>( color );
        }
    }
}

std::string Maps::FileInfo::String() const
{
    const auto flag = []( const bool on ) { return on ? "true" : "false"; };
    std::ostringstream os;
    // The casts to int matter for byte-sized fields, which a stream would otherwise print as
    // characters.
    os << "file: " << file << ", name: " << name << ", kingdom colors: " << static_cast<int>( kingdomColors )
       << ", allow human colors: " << static_cast<int>( colorsAvailableForHumans )
       << ", allow comp colors: " << static_cast<int>( colorsAvailableForComp )
       << ", rnd races: " << static_cast<int>( colorsOfRandomRaces ) << ", conditions wins: " << static_cast<int>( victoryConditionType )
       << ", comp also wins: " << flag( compAlsoWins ) << ", allow normal victory: " << flag( allowNormalVictory )
       << ", wins1: " << victoryConditionParams[0] << ", wins2: " << victoryConditionParams[1]
       << ", conditions loss: " << static_cast<int>( lossConditionType ) << ", loss1: " << lossConditionParams[0]
       << ", loss2: " << lossConditionParams[1];
    return os.str();
}

bool Maps::FileInfo::NameSorting( const FileInfo & first, const FileInfo & second )
{
    return isLessWithoutCase( first.name, second.name );
}

bool Maps::FileInfo::FileSorting( const FileInfo & first, const FileInfo & second )
{
    // The file field may hold a whole path, in which case the directory is compared before the
    // name.
    return isLessWithoutCase( first.file, second.file );
}

int Maps::FileInfo::KingdomRace( const int color ) const
{
    const int index = Color::GetIndex( color );
    // An index past the last slot gives 0 instead of reading beyond the array.
    return index < slotCount ? races[index] : 0;
}

int Maps::FileInfo::ConditionWins() const
{
    // Joined to a special condition so that either one wins: capturing a town with this set gives
    // GAME_OVER_WINS_TOWN | GAME_OVER_WINS_ALL. Defeating the other side ignores it.
    const int normal = allowNormalVictory ? GAME_OVER_WINS_ALL : 0;

    switch ( victoryConditionType ) {
        case VICTORY_DEFEAT_EVERYONE:
            return GAME_OVER_WINS_ALL;
        case VICTORY_CAPTURE_TOWN:
            return GAME_OVER_WINS_TOWN | normal;
        case VICTORY_KILL_HERO:
            return GAME_OVER_WINS_HERO | normal;
        case VICTORY_OBTAIN_ARTIFACT:
            return GAME_OVER_WINS_ARTIFACT | normal;
        case VICTORY_DEFEAT_OTHER_SIDE:
            return GAME_OVER_WINS_SIDE;
        case VICTORY_COLLECT_ENOUGH_GOLD:
            return GAME_OVER_WINS_GOLD | normal;
        default:
            return 0;
    }
}

int Maps::FileInfo::ConditionLoss() const
{
    // Exactly one loss flag comes back, and 0 for a type not listed.
    switch ( lossConditionType ) {
        case LOSS_EVERYTHING:
            return GAME_OVER_LOSS_ALL;
        case LOSS_TOWN:
            return GAME_OVER_LOSS_TOWN;
        case LOSS_HERO:
            return GAME_OVER_LOSS_HERO;
        case LOSS_OUT_OF_TIME:
            return GAME_OVER_LOSS_TIME;
        default:
            return 0;
    }
}

bool Maps::FileInfo::WinsCompAlsoWins() const
{
    // The flag read from the map counts only for capturing a town or collecting gold; under any
    // other victory it has no effect.
    return compAlsoWins && ( victoryConditionType == VICTORY_CAPTURE_TOWN || victoryConditionType == VICTORY_COLLECT_ENOUGH_GOLD );
}

int Maps::FileInfo::WinsFindArtifactID() const
{
    // The map stores the artifact id plus one so that 0 can name the ultimate artifact.
    return victoryConditionParams[0] == 0 ? NO_ARTIFACT_ID : victoryConditionParams[0] - 1;
}

// The partner of WinsFindArtifactID: a stored 0 is true here and gives NO_ARTIFACT_ID there, while
// a stored 1 is false here and gives id 0. Neither checks that the victory is about an artifact.
bool Maps::FileInfo::WinsFindUltimateArtifact() const
{
    return victoryConditionParams[0] == 0;
}

// A stored 200 means 200,000 gold. Even the largest 16-bit word, 65,535, gives a product that fits
// the unsigned 32-bit result.
uint32_t Maps::FileInfo::WinsAccumulateGold() const
{
    // The map counts gold in thousands.
    return victoryConditionParams[0] * 1000U;
}

norvane::Point Maps::FileInfo::WinsMapsPositionObject() const
{
    // The parameters are taken as x and y whatever the victory type is, so the result is a tile
    // only for conditions that name one.
    return { victoryConditionParams[0], victoryConditionParams[1] };
}

norvane::Point Maps::FileInfo::LossMapsPositionObject() const
{
    return { lossConditionParams[0], lossConditionParams[1] };
}

uint32_t Maps::FileInfo::LossCountDays() const
{
    // The same parameter serves as the x of LossMapsPositionObject, so it is a number of days only
    // under LOSS_OUT_OF_TIME.
    return lossConditionParams[0];
}

Maps::MapsFileInfoList Maps::PrepareMapsFileInfoList( const bool multiplayer )
{
    const Settings & conf = Settings::Get();

    ListFiles files = Settings::FindFiles( "maps", ".mp2", false );
    if ( conf.isBrannockSupported() ) {
        files.Append( Settings::FindFiles( "maps", ".mx2", false ) );
    }

    const int preferredPlayers = conf.PreferablyCountPlayers();

    // Keyed by the file name alone, so that a map in a later root (a user's own copy) replaces a shipped one.
    std::map<std::string, FileInfo> byName;
    for ( const std::string & file : files ) {
        FileInfo info;
        if ( !info.ReadMP2( file ) ) {
            continue;
        }
        // A multiplayer list needs a preferred count above one that the map can seat. A
        // single-player list drops maps with two or more human-only colours, since one player
        // could not fill them.
        const bool suits = multiplayer ? preferredPlayers > 1 && info.isAllowCountPlayers( preferredPlayers )
                                       : Color::Count( info.HumanOnlyColors() ) <= 1;
        if ( suits ) {
            byName[System::GetBasename( file )] = std::move( info );
        }
    }

    MapsFileInfoList list;
    list.reserve( byName.size() );
    for ( auto & entry : byName ) {
        list.push_back( std::move( entry.second ) );
    }
    // The table was ordered by file name, so the list is sorted again by map name. Maps with equal
    // names come out in no fixed order, as std::sort is not stable.
    std::sort( list.begin(), list.end(), &FileInfo::NameSorting );
    return list;
}

StreamBase & Maps::operator<<( StreamBase & stream, const FileInfo & info )
{
    // Only the base name is stored, so a summary read back has no directory in its file field.
    stream << System::GetBasename( info.file ) << info.name << info.description << info.width << info.height << info.difficulty
           << slotCount;

    // Race and side alternate per slot.
    for ( size_t i = 0; i < slotCount; ++i ) {
        stream << info.races[i] << info.unions[i];
    }

    // The order here is the format: operator>> reads the same fields in the same sequence, so a
    // change must be made in both.
    return stream << info.kingdomColors << info.colorsAvailableForHumans << info.colorsAvailableForComp << info.colorsOfRandomRaces
                  << info.victoryConditionType << info.compAlsoWins << info.allowNormalVictory << info.victoryConditionParams[0]
                  << info.victoryConditionParams[1] << info.lossConditionType << info.lossConditionParams[0] << info.lossConditionParams[1]
                  << info.timestamp << info.startWithHeroInEachCastle << info.version;
}

StreamBase & Maps::operator>>( StreamBase & stream, FileInfo & info )
{
    uint8_t slots = 0;
    stream >> info.file >> info.name >> info.description >> info.width >> info.height >> info.difficulty >> slots;

    // Runs over whichever is larger, the stored count or six, so every slot gets a value. A record
    // with 4 slots yields four pairs from the stream, and slots 4 and 5 get no race and the sides
    // 16 and 32.
    for ( size_t i = 0; i < std::max<size_t>( slots, slotCount ); ++i ) {
        if ( i >= slots ) {
            info.races[i] = Race::NONE;
            info.unions[i] = static_cast<uint8_t>( 1 << i );
            continue;
        }
        if ( i < slotCount ) {
            stream >> info.races[i] >> info.unions[i];
            continue;
        }
        // We always write six slots: more can only come from a damaged record.
        stream.skip( 2 );
        stream.setfail( true );
    }

    return stream >> info.kingdomColors >> info.colorsAvailableForHumans >> info.colorsAvailableForComp >> info.colorsOfRandomRaces >>
           info.victoryConditionType >> info.compAlsoWins >> info.allowNormalVictory >> info.victoryConditionParams[0] >>
           info.victoryConditionParams[1] >> info.lossConditionType >> info.lossConditionParams[0] >> info.lossConditionParams[1] >>
           info.timestamp >> info.startWithHeroInEachCastle >> info.version;
}
