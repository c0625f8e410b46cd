/*
 * Assembles whole saved games in memory, sound or damaged. smallSavedGame() fills a
 * SavedGameRecord, savedGameData() writes its parts in order and notes where each ends, and
 * savedGameFile() joins that data to the file's header. Tiles, heroes and castles come from the
 * global world, which is built, serialized and reset on first use, so a test must ask for its
 * first small game before it sets up a world of its own. damagedSavedGames() copies a sound record
 * or its bytes and spoils one thing at a time.
 */
#include "kit_saved_game.h"

#include "color.h"
#include "heroes.h"
#include "kit_bytes.h"
#include "kit_world.h"
#include "maps.h"
#include "players.h"
#include "serialize.h"
#include "world.h"

namespace {
    constexpr int32_t savedGameSide = 6;

    // The records of the small world that no format version changed, as its own writers give them.
    struct SavedGameWorldSections
    {
        std::vector<uint8_t> tiles;
        std::vector<uint8_t> heroPool;
        std::vector<uint8_t> castles;
    };

    template <class Record>
    std::vector<uint8_t> savedGameSectionBytes( const Record & record )
    {
        // The byte order is set before the record is streamed, so that these bytes match the
        // big-endian ones the kit writes by hand around them.
        StreamBuf stream;
        stream.setbigendian( true );
        stream << record;
        return stream.getRaw();
    }

    // Links hero and tile both ways: the hero gets its position and colour, the tile its hero. The
    // world must be built already and the hero must exist, as the pointer is used unchecked. On
    // the 6 x 6 world tile 14 is column 2, row 2, and tile 33 is column 3, row 5.
    void placeSavedGameHero( const int heroId, const int32_t tile, const int color )
    {
        Heroes * hero = world.GetHeroes( heroId );
        hero->SetCenter( Maps::GetPoint( tile ) );
        hero->SetColor( color );
        world.GetTiles( tile ).SetHeroes( hero );
    }

    // Built once for each of the two worlds: the world is filled, taken down to its records and emptied again.
    const SavedGameWorldSections & savedGameWorldSections( const bool withRedHero )
    {
        static const auto build = []( const bool redHero ) {
            kit::WorldBuilder( savedGameSide, savedGameSide ).build();
            placeSavedGameHero( 0, kit::smallSavedGameHeroTile, Color::BLUE );
            if ( redHero ) {
                placeSavedGameHero( 1, kit::smallSavedGameRedHeroTile, Color::RED );
            }

            SavedGameWorldSections made;
            // Tiles are joined in index order with nothing between them, 36 records for the 6 x 6
            // world.
            for ( int32_t index = 0; index < world.getSize(); ++index ) {
                const std::vector<uint8_t> tile = savedGameSectionBytes( world.GetTiles( index ) );
                made.tiles.insert( made.tiles.end(), tile.begin(), tile.end() );
            }
            made.heroPool = savedGameSectionBytes( world.GetAllHeroes() );
            made.castles = savedGameSectionBytes( world.GetAllCastles() );
            // The bytes are taken before this reset, which leaves the running world empty for the
            // test that follows.
            world.Reset();
            return made;
        };
        // Each branch has its own static, so a world is built only when it is first asked for, and
        // later calls do not touch the running world. The returned references stay valid until the
        // program ends.
        if ( withRedHero ) {
            static const SavedGameWorldSections sections = build( true );
            return sections;
        }
        static const SavedGameWorldSections sections = build( false );
        return sections;
    }

    // Blue the person and Red the computer, with the player modes given.
    std::vector<uint8_t> smallSavedGamePlayers( const uint32_t modes )
    {
        const auto player = [modes]( const int32_t control, const int32_t color, const int32_t race, const std::string & name ) {
            kit::PlayerRecord record;
            record.modes = modes;
            record.control = control;
            record.color = color;
            record.race = race;
            // Each player's friends are its own colour alone, so the two stand against each other.
            record.friends = color;
            record.name = name;
            return record;
        };
        return kit::playersRecord( Color::BLUE | Color::RED, Color::BLUE,
                                   { player( 1, Color::BLUE, 1, "Lady Wren" ), player( 4, Color::RED, 8, "" ) } );
    }

    // Overwrites two bytes in place, high byte first, without changing the size; both must exist
    // already. 9804 becomes 38 and 76, as 38 * 256 + 76 = 9804.
    void setSavedGameBE16( std::vector<uint8_t> & bytes, const size_t at, const uint16_t value )
    {
        bytes[at] = static_cast<uint8_t>( value >> 8 );
        bytes[at + 1] = static_cast<uint8_t>( value );
    }

    std::vector<uint8_t> savedGameJoin( const std::vector<uint8_t> & header, const std::vector<uint8_t> & data )
    {
        // The block's writer lives with the header's.
        return kit::joinSavedGame( { header, data } );
    }
} // namespace

namespace kit {
    // Always nine bytes: two 32-bit values and a flag of 0 or 1.
    std::vector<uint8_t> gameOverRecord( const GameOverRecord & record )
    {
        std::vector<uint8_t> bytes;
        appendBE32( bytes, static_cast<uint32_t>( record.colors ) );
        appendBE32( bytes, record.result );
        bytes.push_back( record.continueAfterVictory ? 1 : 0 );
        return bytes;
    }

    SavedGameData savedGameData( const SavedGameRecord & record )
    {
        SavedGameData data;
        std::vector<uint8_t> & bytes = data.bytes;
        // Each part goes through here so that its end is noted right after its bytes; the
        // positions in recordEnds are what the cutting functions rely on.
        const auto add = [&data, &bytes]( const std::vector<uint8_t> & part ) {
            bytes.insert( bytes.end(), part.begin(), part.end() );
            data.recordEnds.push_back( bytes.size() );
        };

        appendBE16( bytes, record.version );
        // The version is appended directly, so its end is noted by hand. It is always entry 0,
        // with the value 2.
        data.recordEnds.push_back( bytes.size() );
        add( worldRecord( record.world, record.version ) );
        add( settingsRecord( record.settings ) );
        add( gameOverRecord( record.gameOver ) );
        if ( record.campaign ) {
            // An explicit choice wins over the version. Without one, 9802 gives the old layout and
            // 9803 the new, and a test can still pair a version with the other layout.
            const bool oldLayout = record.oldCampaignLayout.value_or( record.version <= 9802 );
            add( oldLayout ? campaignProgressOldBytes( *record.campaign ) : campaignProgressBytes( *record.campaign ) );
        }
        std::vector<uint8_t> marker;
        appendBE16( marker, record.endMarker );
        add( marker );
        return data;
    }

    std::vector<uint8_t> savedGameFile( const SavedGameRecord & record )
    {
        return savedGameJoin( savHeader( record.header ), savedGameData( record ).bytes );
    }

    std::vector<uint8_t> savedGameCutInGameOver( const SavedGameRecord & record )
    {
        SavedGameData data = savedGameData( record );
        // Entry 2 is the end of the settings, after the version (0) and the world (1). Two bytes
        // more reach halfway into the 32-bit colours that open the game-over record. The resize
        // always shrinks, since nine bytes of that record and the end marker follow.
        data.bytes.resize( data.recordEnds[2] + 2 );
        return savedGameJoin( savHeader( record.header ), data.bytes );
    }

    SavedGameRecord smallSavedGame( const int32_t gameType, const uint16_t version, const bool justWon )
    {
        const SavedGameWorldSections & sections = savedGameWorldSections( false );

        SavedGameRecord record;
        record.version = version;

        // One map header is filled and then copied into both the file's header and the settings,
        // so the two cannot disagree.
        MapHeaderRecord map;
        map.file = "small.mp2";
        map.name = "Small Meadow";
        map.description = "Two kingdoms on a meadow.";
        map.width = savedGameSide;
        map.height = savedGameSide;
        map.kingdomColors = Color::BLUE | Color::RED;
        map.humanColors = Color::BLUE | Color::RED;
        map.computerColors = Color::RED;

        record.header.versionText = std::to_string( version );
        record.header.version = version;
        record.header.map = map;
        record.header.gameType = gameType;

        // A reference, so what is set here lands in the record that is returned.
        WorldRecord & w = record.world;
        w.width = savedGameSide;
        w.height = savedGameSide;
        w.tiles = sections.tiles;
        w.heroPool = sections.heroPool;
        w.castles = sections.castles;
        w.kingdoms[0].color = Color::BLUE;
        w.kingdoms[0].funds = { 10, 5, 10, 5, 5, 5, 7500 };
        // Hero 0 is the one placed on Blue's tile when the sections were built; this list, the
        // hero pool and the tiles must name the same hero.
        w.kingdoms[0].heroes = { 0 };
        w.kingdoms[2].color = Color::RED;
        w.kingdoms[2].funds = { 20, 10, 20, 10, 10, 10, 9000 };
        w.rumors = { "A ford lies to the east" };
        // Day 15 is the first day of the third seven-day week, which agrees with the week and
        // month below.
        w.day = smallSavedGameDay;
        w.week = 3;
        w.month = 1;
        w.oldWeeks = { { { 2, 0 }, { 3, 0 } } };
        w.mapSeed = 4242;

        record.settings.map = map;
        record.settings.gameType = gameType;
        record.settings.players = smallSavedGamePlayers( 0 );

        record.gameOver.colors = Color::BLUE | Color::RED;

        // A bit test: type 2 gets a campaign record, while for 1 and 4 the optional stays empty
        // and nothing is written for it.
        if ( gameType & 2 ) {
            CampaignProgressRecord campaign;
            campaign.currentCampaign = 0;
            campaign.currentScenario = 1;
            campaign.won = { { 0, 0 } };
            if ( justWon ) {
                campaign.won.emplace_back( 0, 1 );
            }
            campaign.days = 40;
            record.campaign = campaign;
        }
        return record;
    }

    SavedGameRecord smallSavedGameToPlay( const int32_t gameType )
    {
        SavedGameRecord record = smallSavedGame( gameType, 9803 );
        // The two built worlds differ only in Red's hero, so the tiles and the hero pool are
        // replaced together and the castles of the first are kept. Red's kingdom then lists hero 1
        // to match.
        const SavedGameWorldSections & sections = savedGameWorldSections( true );
        record.world.tiles = sections.tiles;
        record.world.heroPool = sections.heroPool;
        record.world.kingdoms[2].heroes = { 1 };
        record.settings.players = smallSavedGamePlayers( Player::PLAYER_IN_GAME );
        return record;
    }

    // A campaign record gives 19 files. Without a campaign there are 16: one boundary cut fewer
    // and neither of the two campaign cases.
    std::vector<DamagedSavedGame> damagedSavedGames( const SavedGameRecord & sound )
    {
        const int32_t type = sound.settings.gameType;
        const std::vector<uint8_t> header = savHeader( sound.header );
        const SavedGameData data = savedGameData( sound );
        std::vector<DamagedSavedGame> damaged;

        // The file cut at the end of its header, inside the block's own header, and the block's data cut at every
        // record boundary (the end marker's end is the whole, sound file).
        damaged.push_back( { "the header alone", type, header, "" } );
        {
            std::vector<uint8_t> file = savedGameJoin( header, data.bytes );
            // The joined file begins with the header's bytes, so this keeps them and six bytes of
            // the block.
            file.resize( header.size() + 6 );
            damaged.push_back( { "cut inside the block's header", type, file, "" } );
        }
        damaged.push_back( { "an empty block", type, savedGameJoin( header, {} ), "" } );
        static const char * const boundaryNames[] = { "after the version", "after the world", "after the settings",
                                                      "after the game-over state", "after the campaign progress" };
        // The last end is left out because cutting there removes nothing. With a campaign there
        // are six ends and five cuts, one per name; without, five ends and four cuts, so the
        // campaign name is not reached and the others still fit.
        for ( size_t i = 0; i + 1 < data.recordEnds.size(); ++i ) {
            const std::vector<uint8_t> cut( data.bytes.begin(), data.bytes.begin() + static_cast<std::ptrdiff_t>( data.recordEnds[i] ) );
            damaged.push_back( { std::string( "the block cut " ) + boundaryNames[i], type, savedGameJoin( header, cut ), "" } );
        }

        // Takes the record by value and encodes it anew, so the caller can go on changing its copy
        // for the next case.
        const auto changed = [&damaged, type]( const char * what, SavedGameRecord record, const char * said = "" ) {
            damaged.push_back( { what, type, savedGameFile( record ), said } );
        };
        {
            SavedGameRecord record = sound;
            record.header.marker = 0xFF04;
            changed( "the header marker 0xFF04", record );
            // Overwrites the marker of the case before, so this file too differs from the sound
            // one in a single field.
            record.header.marker = 0xFE03;
            changed( "the header marker 0xFE03", record );
        }
        // The two versions lie just outside the accepted range of 9600 to 9803. Only the header's
        // number changes here; the block keeps the sound one.
        for ( const uint16_t version : { 9599, 9804 } ) {
            SavedGameRecord record = sound;
            record.header.version = version;
            changed( version == 9599 ? "the header version 9599" : "the header version 9804", record );
        }
        for ( const uint16_t version : { 9599, 9804 } ) {
            // The block alone says the version: the world record keeps the sound layout.
            std::vector<uint8_t> bytes = data.bytes;
            // The version is the first field of the block, hence offset 0. The header in front
            // keeps its sound version.
            setSavedGameBE16( bytes, 0, version );
            damaged.push_back( { version == 9599 ? "the block version 9599" : "the block version 9804", type,
                                 savedGameJoin( header, bytes ),
                                 "Usupported save format: " + std::to_string( version ) +
                                     ".\nCurrent game version: 9803.\nLast supported version: 9600.\n" } );
        }
        {
            // Loaded as a game of a type that shares no bit with the file's.
            const int32_t other = ( type & 1 ) != 0 ? 4 : 1;
            damaged.push_back( { "a game of another type", other, savedGameFile( sound ),
                                 "Invalid file game type. Please ensure that you are running the latest type of save files." } );
        }
        if ( sound.campaign ) {
            SavedGameRecord record = sound;
            // The block then goes straight from the game-over state to the end marker, while the
            // header and settings still state their game type.
            record.campaign.reset();
            changed( "a campaign game without its progress", record );

            // The copy has to be renewed first: the reset above left its campaign empty, and the
            // next lines write through it.
            record = sound;
            record.campaign->currentCampaign = 9;
            record.campaign->currentScenario = 0;
            changed( "a campaign progress in scenario (9, 0)", record );
        }
        {
            SavedGameRecord record = sound;
            record.endMarker = 0xFF04;
            changed( "the end marker 0xFF04", record );
            record.endMarker = 0;
            changed( "the end marker 0", record );
        }
        return damaged;
    }
} // namespace kit
