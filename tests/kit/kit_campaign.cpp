/*
 * Builds the campaign files that tests read: small maps for each scenario, videos, and progress
 * records as bytes, sound or damaged. One table drives the maps, giving each scenario its file
 * name and title, and only the first two scenarios of campaign 0 get towns and a hero. Progress
 * records are written in two layouts that share their bonus, award and troop parts and differ in
 * how they name scenarios. The damaged records all start from one sound record, are changed in a
 * chosen spot and are then written in both layouts.
 */
#include "kit_campaign.h"

#include <algorithm>

#include "icn.h"
#include "kit_bytes.h"
#include "kit_campaign_chooser_sheets.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"
#include "kit_mp2.h"
#include "kit_smk.h"
#include "kit_video_screen.h"
#include "mp2.h"

namespace {
    // Each row is campaign, scenario, file name and title. Scenario numbers start at 0 within each
    // campaign, and the file number is usually one higher; the "05b" maps break this, being
    // scenario 10 of campaign 0 and 11 of campaign 1. The damaged records below rely on these last
    // numbers. File names reach the disk in just this mix of upper and lower case.
    const std::vector<kit::CampaignMapFile> kitCampaignFiles = {
        { 0, 0, "CAMPG01.QXC", "Force of Arms" },
        { 0, 1, "campg02.qxc", "Annexation" },
        { 0, 2, "CAMPG03.QXC", "Save the Dwarves" },
        { 0, 3, "Campg04.qxc", "Carator Mines" },
        { 0, 4, "CAMPG05.QXC", "Turning Point" },
        { 0, 5, "CAMPG06.QXC", "Defender" },
        { 0, 6, "campg07.qxc", "The Gauntlet" },
        { 0, 7, "CAMPG08.QXC", "The Crown" },
        { 0, 8, "CAMPG09.QXC", "Corlagon's Defense" },
        { 0, 9, "CAMPG10.QXC", "Final Justice" },
        { 0, 10, "Campg05b.qxc", "Betrayal" },
        { 1, 0, "campe01.qxc", "First Blood" },
        { 1, 1, "CAMPE02.QXC", "Barbarian Wars" },
        { 1, 2, "CAMPE03.QXC", "Necromancers" },
        { 1, 3, "CAMPE04.QXC", "Slay the Dwarves" },
        { 1, 4, "CAMPE05.QXC", "Turning Point" },
        { 1, 5, "campe06.qxc", "Rebellion" },
        { 1, 6, "Campe07.qxc", "Dragon Master" },
        { 1, 7, "CAMPE08.QXC", "Country Lords" },
        { 1, 8, "CAMPE09.QXC", "The Crown" },
        { 1, 9, "CAMPE10.QXC", "Greater Glory" },
        { 1, 10, "campe11.qxc", "Apocalypse" },
        { 1, 11, "CAMPE05B.QXC", "Betrayal" },
        { 2, 0, "CAMP1_01.KXC", "Uprising" },
        { 2, 1, "Camp1_02.kxc", "Island of Chaos" },
        { 2, 2, "CAMP1_03.KXC", "Arrow's Flight" },
        { 2, 3, "camp1_04.kxc", "The Abyss" },
        { 2, 4, "CAMP1_05.KXC", "The Giant's Pass" },
        { 2, 5, "CAMP1_06.KXC", "Aurora Borealis" },
        { 2, 6, "CAMP1_07.KXC", "Betrayal's End" },
        { 2, 7, "CAMP1_08.KXC", "Corruption's Heart" },
        { 3, 0, "camp2_01.kxc", "Conquer and Unify" },
        { 3, 1, "CAMP2_02.KXC", "Border Towns" },
        { 3, 2, "CAMP2_03.KXC", "The Wayward Son" },
        { 3, 3, "CAMP2_04.KXC", "Crazy Uncle Ivan" },
        { 3, 4, "CAMP2_05.KXC", "The Southern War" },
        { 3, 5, "camp2_06.kxc", "Ivory Gates" },
        { 3, 6, "CAMP2_07.KXC", "The Elven Lands" },
        { 3, 7, "Camp2_08.kxc", "The Epic Battle" },
        { 4, 0, "CAMP3_01.KXC", "The Shrouded Isles" },
        { 4, 1, "CAMP3_02.KXC", "The Eternal Scrolls" },
        { 4, 2, "camp3_03.kxc", "Power's End" },
        { 4, 3, "CAMP3_04.KXC", "Fount of Wizardry" },
        { 5, 0, "CAMP4_01.KXC", "Stranded" },
        { 5, 1, "CAMP4_02.KXC", "Pirate Isles" },
        { 5, 2, "Camp4_03.kxc", "King and Country" },
        { 5, 3, "camp4_04.kxc", "Blood is Thicker" },
    };

    // A winnable scenario: the enemy's only town and Blue's hero `rise` tiles below it, a Blue town of its own far
    // away. The enemy is a colour index of the map (1 Green, 2 Red) with the race of the same index.
    void addWinnableArmies( kit::Mp2Map & map, const uint8_t enemy, const int32_t enemyTown, const int32_t rise,
                            const char * enemyTownName )
    {
        // Clears all six races first, so only the enemy's entry can differ from 0.
        map.header.races = { 0, 0, 0, 0, 0, 0 };
        map.header.races[enemy] = enemy;
        // No free heroes at the start: the enemy stays without one.
        map.header.startWithHero = 1;
        // Tiles are numbered row by row, so this is row 4, column 6. The row length used here must
        // equal the side of the map that campaignMapBytes creates, or towns and hero land
        // elsewhere.
        kit::addOpenTown( map, 0, 4 * kit::campaignFirstSide + 6, 0, 0, true, "Goldenfield" );
        kit::addOpenTown( map, 1, enemyTown, enemy, enemy, false, enemyTownName );
        kit::Mp2HeroRecord hero;
        hero.experience = 100;
        // Blue Knight: colour x 7 + race.
        map.tieRecord( enemyTown + rise * kit::campaignFirstSide, MP2::OBJ_HEROES, kit::mp2HeroRecord( hero ), 0 );
        map.uniq = 100;
    }

    // Campaign first, then scenario, four bytes each. A negative number keeps its bit pattern: -1
    // is written as FF FF FF FF.
    void appendProgressScenario( std::vector<uint8_t> & bytes, const std::pair<int32_t, int32_t> & scenario )
    {
        kit::appendBE32( bytes, static_cast<uint32_t>( scenario.first ) );
        kit::appendBE32( bytes, static_cast<uint32_t>( scenario.second ) );
    }

    void appendProgressBonus( std::vector<uint8_t> & bytes, const kit::CampaignProgressRecord & record )
    {
        kit::appendBE32( bytes, record.bonusType );
        kit::appendBE32( bytes, record.bonusSubtype );
        kit::appendBE32( bytes, record.bonusAmount );
    }

    // A count set in the record replaces the true one in the bytes, while the entries written are
    // still those really held. That is how a record can state more than it contains. Awards take 4
    // bytes each, troops 8.
    void appendAwardsAndTroops( std::vector<uint8_t> & bytes, const kit::CampaignProgressRecord & record )
    {
        kit::appendBE32( bytes, record.awardCount.value_or( static_cast<uint32_t>( record.awards.size() ) ) );
        for ( const int32_t award : record.awards ) {
            kit::appendBE32( bytes, static_cast<uint32_t>( award ) );
        }
        kit::appendBE32( bytes, record.troopCount.value_or( static_cast<uint32_t>( record.troops.size() ) ) );
        for ( const auto & [monster, count] : record.troops ) {
            kit::appendBE32( bytes, static_cast<uint32_t>( monster ) );
            kit::appendBE32( bytes, count );
        }
    }

    // A sound record to damage: Vivedadad's scenario 3 being played after 0 to 2 were won.
    kit::CampaignProgressRecord soundCampaignProgress()
    {
        kit::CampaignProgressRecord record;
        record.currentCampaign = 1;
        record.currentScenario = 3;
        record.won = { { 1, 0 }, { 1, 1 }, { 1, 2 } };
        record.days = 40;
        record.awards = { 1 };
        // All five places are written, the two { 0, 0 } ones included, so the troops take 4 + 5 x
        // 8 = 44 bytes and one more troop makes a sixth.
        record.troops = { { 1, 10 }, { 0, 0 }, { 3, 5 }, { 0, 0 }, { 5, 2 } };
        return record;
    }
} // namespace

namespace kit {
    const std::vector<CampaignMapFile> & campaignMapFiles()
    {
        return kitCampaignFiles;
    }

    std::string campaignMapName( const CampaignMapFile & file )
    {
        // Cuts after 16 characters: "Conquer and Unify" becomes "Conquer and Unif", while shorter
        // titles stay whole.
        return std::string( file.title ).substr( 0, 16 );
    }

    std::vector<uint8_t> campaignMapBytes( const CampaignMapFile & file )
    {
        Mp2Map map( 36 );
        map.header.name = file.title;
        map.header.description =
            std::string( "Scenario " ) + std::to_string( file.scenarioId ) + " of campaign " + std::to_string( file.campaignId );
        if ( file.campaignId == 0 && file.scenarioId == 0 ) {
            // Colours are bits here but an index in the next call, and the two must name the same
            // enemy: Red is bit 4 and index 2, as 1 << 2 is 4. In the second scenario Green is bit
            // 2 and index 1.
            map.header.setColors( 1 | 4, 1, 4 );
            addWinnableArmies( map, 2, campaignFirstRedTown, campaignFirstRise, campaignFirstRedTownName );
        }
        else if ( file.campaignId == 0 && file.scenarioId == 1 ) {
            map.header.setColors( 1 | 2, 1, 2 );
            addWinnableArmies( map, 1, campaignSecondGreenTown, campaignSecondRise, campaignSecondGreenTownName );
        }
        else {
            // The other scenarios get colours, a name and a description, but no town or hero is
            // added.
            map.header.setColors( 1 | 2, 1, 2 );
        }
        return map.bytes();
    }

    // Stops at the first file that cannot be written and leaves the earlier ones in place. Ids
    // that are not in the table, or an empty list of ids, write nothing and still give true.
    bool writeCampaignMaps( const std::string & mapsDir, const std::vector<int32_t> & campaignIds )
    {
        for ( const CampaignMapFile & file : kitCampaignFiles ) {
            if ( std::find( campaignIds.begin(), campaignIds.end(), file.campaignId ) == campaignIds.end() ) {
                continue;
            }
            if ( !writeFile( mapsDir + "/" + file.fileName, campaignMapBytes( file ) ) ) {
                return false;
            }
        }
        return true;
    }

    bool writeCampaignVideos( const std::string & root )
    {
        const std::string anim = root + "/anim";
        if ( !makeDirs( anim ) ) {
            return false;
        }
        // The first scenario's start, and the second scenario's end.
        for ( const char * name : { "GOOD01V.SMK", "GOOD01.SMK", "GOOD03QW.SMK", "GOOD03.SMK" } ) {
            // Every name gets the same picture data, so a test can tell the videos apart by file
            // name only.
            if ( !writeFile( anim + "/" + name, makeSmk( plainVideo( 64, 48, 4, 100 ) ) ) ) {
                return false;
            }
        }
        return true;
    }

    const std::vector<int32_t> & baseCampaignIds()
    {
        // With expansionCampaignIds this covers each campaign of the table once; a new campaign
        // there needs its id in one of the two lists.
        static const std::vector<int32_t> ids = { 0, 1 };
        return ids;
    }

    const std::vector<int32_t> & expansionCampaignIds()
    {
        static const std::vector<int32_t> ids = { 2, 3, 4, 5 };
        return ids;
    }

    std::vector<AggEntry> campaignExpansionEntries()
    {
        // The choosers' own frames: the buttons of the selection and the picture with its video windows.
        return campaignChooserEntries();
    }

    void addCampaignSheetCounts( std::map<int, uint32_t> & counts )
    {
        // Assignment replaces a count the table may already hold for the sheet.
        counts[ICN::X_LOADCM] = 1;
        counts[ICN::X_IVY] = 1;
    }

    // Order: current campaign and scenario, bonus, won scenarios as pairs, days, awards, troops.
    // The sound record takes 8 + 12 + 28 + 4 + 8 + 44 = 104 bytes.
    std::vector<uint8_t> campaignProgressBytes( const CampaignProgressRecord & record )
    {
        std::vector<uint8_t> bytes;
        appendProgressScenario( bytes, { record.currentCampaign, record.currentScenario } );
        appendProgressBonus( bytes, record );
        appendBE32( bytes, record.wonCount.value_or( static_cast<uint32_t>( record.won.size() ) ) );
        for ( const auto & scenario : record.won ) {
            appendProgressScenario( bytes, scenario );
        }
        appendBE32( bytes, record.days );
        appendAwardsAndTroops( bytes, record );
        return bytes;
    }

    // Here the record opens with the scenario alone, and the campaign follows only after the won
    // list. Won scenarios are bare numbers, so the campaign stored with each in the record is
    // lost. The sound record takes 4 + 12 + 16 + 4 + 4 + 8 + 44 = 92 bytes.
    std::vector<uint8_t> campaignProgressOldBytes( const CampaignProgressRecord & record )
    {
        std::vector<uint8_t> bytes;
        appendBE32( bytes, static_cast<uint32_t>( record.currentScenario ) );
        appendProgressBonus( bytes, record );
        appendBE32( bytes, record.wonCount.value_or( static_cast<uint32_t>( record.won.size() ) ) );
        for ( const auto & scenario : record.won ) {
            appendBE32( bytes, static_cast<uint32_t>( scenario.second ) );
        }
        appendBE32( bytes, static_cast<uint32_t>( record.currentCampaign ) );
        appendBE32( bytes, record.days );
        appendAwardsAndTroops( bytes, record );
        return bytes;
    }

    // Gives 24 records: ten kinds of damage and two cuts, each in both layouts. Every block takes
    // a fresh sound record, so one kind of damage does not leak into the next.
    std::vector<DamagedCampaignProgress> damagedCampaignProgressRecords()
    {
        std::vector<std::pair<std::string, CampaignProgressRecord>> records;
        {
            CampaignProgressRecord record = soundCampaignProgress();
            record.won.clear();
            // More won scenarios than the two sides hold, each of them real.
            for ( int32_t i = 0; i < 49; ++i ) {
                // The remainder keeps every number within 0 to 11, the scenarios of campaign 1:
                // four full rounds make 48, and the last entry is 0 again.
                record.won.emplace_back( 1, i % 12 );
            }
            records.emplace_back( "49 won scenarios", record );
        }
        {
            CampaignProgressRecord record = soundCampaignProgress();
            record.troops.emplace_back( 1, 1 );
            records.emplace_back( "6 troops", record );
        }
        {
            CampaignProgressRecord record = soundCampaignProgress();
            record.awards.assign( 65, 1 );
            records.emplace_back( "65 award ids", record );
        }
        {
            CampaignProgressRecord record = soundCampaignProgress();
            record.currentCampaign = 9;
            record.currentScenario = 0;
            // Emptied so that the current campaign, which the table does not have, is the only
            // thing wrong.
            record.won.clear();
            records.emplace_back( "current (9, 0)", record );
        }
        {
            CampaignProgressRecord record = soundCampaignProgress();
            // One past the end, as the last scenario of campaign 1 is 11.
            record.currentScenario = 12;
            records.emplace_back( "current scenario beyond its campaign", record );
        }
        {
            CampaignProgressRecord record = soundCampaignProgress();
            // The old layout writes no campaign for a won scenario, so the current one has to be 0
            // as well for 40 to belong to campaign 0, whose last scenario is 10.
            record.currentCampaign = 0;
            record.won = { { 0, 40 } };
            records.emplace_back( "won (0, 40)", record );
        }
        {
            CampaignProgressRecord record = soundCampaignProgress();
            record.won = { { 1, 0 }, { 1, -1 } };
            records.emplace_back( "a won scenario numbered -1", record );
        }
        {
            CampaignProgressRecord record = soundCampaignProgress();
            record.won.clear();
            // States over four billion entries with none behind it; the days follow straight after
            // the count.
            record.wonCount = 0xFFFFFFFF;
            records.emplace_back( "won count 0xFFFFFFFF", record );
        }
        {
            CampaignProgressRecord record = soundCampaignProgress();
            record.awards.clear();
            // With the troops gone too, only the four bytes of a zero troop count follow the huge
            // award count.
            record.troops.clear();
            record.awardCount = 0xFFFFFFFF;
            records.emplace_back( "award count 0xFFFFFFFF", record );
        }
        {
            CampaignProgressRecord record = soundCampaignProgress();
            record.troops.clear();
            // The bytes end right after this count, so the first troop is already missing.
            record.troopCount = 3;
            records.emplace_back( "3 troops stated, none written", record );
        }

        std::vector<DamagedCampaignProgress> damaged;
        for ( const auto & [what, record] : records ) {
            // The flag tells a test which layout the bytes are in: false for the newer one, true
            // for the old.
            damaged.push_back( { what, false, campaignProgressBytes( record ) } );
            damaged.push_back( { what, true, campaignProgressOldBytes( record ) } );
        }
        // Cut inside the troops, and inside the bonus.
        for ( const bool oldLayout : { false, true } ) {
            const std::vector<uint8_t> whole =
                oldLayout ? campaignProgressOldBytes( soundCampaignProgress() ) : campaignProgressBytes( soundCampaignProgress() );
            // Drops the last four bytes, which are the count of the fifth troop; its monster is
            // still there.
            damaged.push_back( { "cut inside the troops", oldLayout, std::vector<uint8_t>( whole.begin(), whole.end() - 4 ) } );
            // Fourteen bytes end inside a number in either layout: after 8 bytes of scenario, 6 of
            // the bonus remain, half of the subtype; in the old layout, after 4 bytes, 10 remain,
            // half of the amount.
            damaged.push_back( { "cut inside the bonus", oldLayout, std::vector<uint8_t>( whole.begin(), whole.begin() + 14 ) } );
        }
        return damaged;
    }
} // namespace kit
