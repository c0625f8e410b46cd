// The campaign tables as the scenario screen and the completion read them: the
// registry, the chains of scenarios, the names, and the map files found by name in
// the data roots' "maps" folders.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "agg.h"
#include "campaign_child_checks.h"
#include "campaign_data.h"
#include "game_campaign.h"
#include "kit_campaign.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_mp2.h"
#include "kit_translation.h"
#include "maps_fileinfo.h"
#include "settings.h"

namespace {
    using Campaign::CampaignData;
    using Campaign::ScenarioInfoId;

    // Formats an id for failure messages, so { 0, 11 } reads "(0, 11)".
    std::string scenarioIdText( const ScenarioInfoId & id )
    {
        return "(" + std::to_string( id.campaignId ) + ", " + std::to_string( id.scenarioId ) + ")";
    }

    // Writes a 36 x 36 map that differs from the kit's blank one only in its header name. The
    // result has to be checked by the caller, because a map that was not written would make the
    // "untouched" expectations pass for the wrong reason.
    bool writeIndexTestMap( const std::string & path, const std::string & name )
    {
        kit::Mp2Map map( 36 );
        map.header.name = name;
        return kit::writeFile( path, map.bytes() );
    }

    // Turns a lookup into one comparable value. The result of find() is not looked at; the preset
    // text survives a miss instead, so comparing with "untouched" also proves that a failed lookup
    // leaves the caller's string alone.
    std::string indexTestPath( const Campaign::MapFileIndex & index, const std::string & name )
    {
        std::string path = "untouched";
        index.find( name, path );
        return path;
    }
} // namespace

TEST( CampaignTables, TheRegistryHoldsSixCampaignsAndNothingElse )
{
    // Scenario counts indexed by campaign id. They add up to 47, the number of distinct map files
    // expected in ScenarioRecords below.
    const size_t sizes[] = { 11, 12, 8, 8, 4, 4 };
    for ( int id = 0; id < 6; ++id ) {
        const CampaignData & campaign = CampaignData::getCampaignData( id );
        // Addresses are compared, not contents: both calls have to return the same object, so
        // references taken from a campaign stay good between calls.
        EXPECT_EQ( &campaign, &CampaignData::getCampaignData( id ) ) << "built once";
        EXPECT_EQ( campaign.getCampaignID(), id );
        ASSERT_EQ( campaign.getAllScenarios().size(), sizes[id] ) << id;
        // Every lookup by scenario number relies on the position.
        for ( size_t i = 0; i < campaign.getAllScenarios().size(); ++i ) {
            // Position i must carry scenario number i. The other tests depend on it when they
            // write getAllScenarios()[7] for scenario 7.
            EXPECT_EQ( campaign.getAllScenarios()[i].getScenarioInfoId(), ScenarioInfoId( id, static_cast<int>( i ) ) );
        }
        EXPECT_EQ( campaign.getStartingScenarios(), ( std::vector<ScenarioInfoId>{ { id, 0 } } ) ) << id;
    }

    // One past the last campaign and one before the first. Neither is an error to the caller: both
    // get an empty campaign whose id reads 0, so the id alone does not tell it from campaign 0.
    for ( const int id : { 6, -1 } ) {
        const CampaignData & none = CampaignData::getCampaignData( id );
        EXPECT_EQ( none.getCampaignID(), 0 );
        EXPECT_TRUE( none.getAllScenarios().empty() );
        EXPECT_TRUE( none.getStartingScenarios().empty() );
        // With no scenarios there is no map to miss, so the answer is true. A caller that wants to
        // know whether a campaign can be played must not rely on this alone for an unknown id.
        EXPECT_TRUE( none.isAllCampaignMapsPresent() );
        EXPECT_FALSE( none.isLastScenario( { 0, 9 } ) );
        // A scenario counts as a starting one when no next list of the campaign names it. The
        // empty campaign has no lists, so even { 0, 1 } passes.
        EXPECT_TRUE( none.isStartingScenario( { 0, 1 } ) );
    }
}

TEST( CampaignTables, ChainsOfScenarios )
{
    struct Case
    {
        // The scenario that was won, and below it the scenarios it opens. The vectors are compared
        // whole, so the order of the choices matters too.
        ScenarioInfoId scenario;
        std::vector<ScenarioInfoId> next;
    };
    const Case cases[] = {
        { { 0, 3 }, { { 0, 4 }, { 0, 10 } } },
        // The two betrayals change sides.
        { { 0, 10 }, { { 1, 5 } } },
        { { 1, 11 }, { { 0, 5 } } },
        { { 1, 2 }, { { 1, 4 }, { 1, 11 } } },
        { { 0, 6 }, { { 0, 8 } } },
        { { 0, 7 }, { { 0, 8 } } },
        { { 0, 9 }, {} },
        { { 5, 1 }, { { 5, 2 }, { 5, 3 } } },
    };
    // getScenariosAfter() is static and picks the campaign from the id itself, which is how a
    // chain can be followed from campaign 0 into campaign 1 and back.
    for ( const Case & c : cases ) {
        EXPECT_EQ( CampaignData::getScenariosAfter( c.scenario ), c.next ) << scenarioIdText( c.scenario );
    }

    struct LastCase
    {
        // The campaign asked is kept apart from the campaign in the id, so that a row can ask
        // campaign 0 about a scenario of campaign 1.
        int campaign;
        ScenarioInfoId scenario;
        bool last;
    };
    // The whole id has to match: number 9 ends campaign 0, yet { 1, 9 } asked of campaign 0 is
    // false. { 0, 10 } is the highest number of its campaign but leads on to { 1, 5 }, so it is
    // not last. Campaign 5 has two ends, since { 5, 1 } branches to 2 and 3. { 0, 11 } does not
    // exist and is not last either, although nothing follows it.
    const LastCase lastCases[] = {
        { 0, { 0, 9 }, true },  { 0, { 0, 10 }, false }, { 0, { 1, 9 }, false }, { 1, { 1, 10 }, true },
        { 1, { 1, 9 }, false }, { 2, { 2, 7 }, true },   { 3, { 3, 7 }, true },  { 4, { 4, 3 }, true },
        { 5, { 5, 2 }, true },  { 5, { 5, 3 }, true },   { 5, { 5, 1 }, false }, { 0, { 0, 11 }, false },
    };
    for ( const LastCase & c : lastCases ) {
        EXPECT_EQ( CampaignData::getCampaignData( c.campaign ).isLastScenario( c.scenario ), c.last )
            << c.campaign << " " << scenarioIdText( c.scenario );
    }

    // Only this campaign's next lists are read, whatever campaign the id names.
    EXPECT_FALSE( CampaignData::getCampaignData( 0 ).isStartingScenario( { 1, 5 } ) );
    // True although { 1, 0 } belongs to another campaign: no list of campaign 0 names it. { 1, 5 }
    // above is false because { 0, 10 } leads there.
    EXPECT_TRUE( CampaignData::getCampaignData( 0 ).isStartingScenario( { 1, 0 } ) );
    EXPECT_TRUE( CampaignData::getCampaignData( 0 ).isStartingScenario( { 0, 0 } ) );
}

TEST( CampaignTables, AScenarioThatDoesNotExistHasNothingAfterIt )
{
    // Campaign 0 has 11 scenarios and campaign 4 has 4, so { 0, 11 } and { 4, 4 } are each one
    // past the end. The others cover a negative number, an unknown campaign and an id that is
    // negative in both parts.
    for ( const ScenarioInfoId & id : std::vector<ScenarioInfoId>{ { 0, 11 }, { 0, -1 }, { 7, 0 }, { -1, -1 }, { 4, 4 } } ) {
        // Captured anew for each id, so that an error logged for one cannot satisfy the check for
        // the next. Each capture has to be closed by GetCapturedStderr() before another begins.
        testing::internal::CaptureStderr();
        const std::vector<ScenarioInfoId> & next = CampaignData::getScenariosAfter( id );
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE( next.empty() ) << scenarioIdText( id );
        // An empty list is also the proper answer for a last scenario such as { 0, 9 }; the logged
        // error is what sets a bad id apart.
        EXPECT_NE( errors.find( "[ERROR]" ), std::string::npos ) << scenarioIdText( id );
        EXPECT_EQ( CampaignData::getScenario( id ), nullptr ) << scenarioIdText( id );
    }
}

TEST( CampaignTables, ScenarioRecords )
{
    const Campaign::ScenarioData & crown = CampaignData::getCampaignData( 0 ).getAllScenarios()[7];
    // File names come out in lower case whatever the table writes, which the lookup in the map
    // index needs.
    EXPECT_EQ( crown.getFileName(), "campg08.qxc" );
    EXPECT_STREQ( crown.getScenarioName(), "The Crown" );
    EXPECT_EQ( crown.getVictoryCondition(), Campaign::OBTAIN_ULTIMATE_CROWN );
    EXPECT_EQ( crown.getLossCondition(), Campaign::LOSS_NONE );
    EXPECT_TRUE( crown.getStartVideoPlayback().empty() );

    const Campaign::ScenarioData & dwarves = CampaignData::getCampaignData( 0 ).getAllScenarios()[2];
    EXPECT_EQ( dwarves.getLossCondition(), Campaign::LOSE_ALL_DWARF_TOWNS );
    const Campaign::ScenarioData & dragons = CampaignData::getCampaignData( 1 ).getAllScenarios()[6];
    EXPECT_EQ( dragons.getVictoryCondition(), Campaign::CAPTURE_DRAGON_CITY );
    // An ASSERT, because the lines below index the list and would read past its end if it were
    // empty.
    ASSERT_EQ( dragons.getEndVideoPlayback().size(), 1u );
    EXPECT_EQ( dragons.getEndVideoPlayback()[0].fileName, "EVIL08.SMK" );
    EXPECT_EQ( dragons.getEndVideoPlayback()[0].action, Video::PLAY_ONCE );
    EXPECT_EQ( CampaignData::getCampaignData( 4 ).getAllScenarios()[2].getVictoryCondition(), Campaign::OBTAIN_SPHERE_NEGATION );

    // Two pairs after the necromancers: the first file's sound under the second file's looping frames, twice.
    const Campaign::VideoSequence & after = CampaignData::getCampaignData( 1 ).getAllScenarios()[2].getEndVideoPlayback();
    ASSERT_EQ( after.size(), 4u );
    EXPECT_EQ( after[2].fileName, "SBETRAYV.SMK" );
    EXPECT_EQ( after[2].action, Video::SOUND_ONLY );
    // This entry plays for as long as the sound started by the entry before it, so the two have to
    // stay next to each other and in this order.
    EXPECT_EQ( after[3].action, Video::LOOP_UNTIL_SOUND_ENDS );

    // A set swallows repeats, so two scenarios that share a map file would lower the count to 46.
    std::set<std::string> files;
    for ( int id = 0; id < 6; ++id ) {
        for ( const Campaign::ScenarioData & scenario : CampaignData::getCampaignData( id ).getAllScenarios() ) {
            const std::string description = scenario.getDescription();
            // The bounds are in bytes and hold for the untranslated texts. They catch a
            // description that is empty, cut short or run together with its neighbour.
            EXPECT_GE( description.size(), 46u ) << scenarioIdText( scenario.getScenarioInfoId() );
            EXPECT_LE( description.size(), 280u ) << scenarioIdText( scenario.getScenarioInfoId() );
            files.insert( scenario.getFileName() );
        }
    }
    // 11 + 12 + 8 + 8 + 4 + 4 = 47.
    EXPECT_EQ( files.size(), 47u ) << "one map file per scenario";

    // The next list is taken over.
    std::vector<ScenarioInfoId> next = { { 3, 1 } };
    // The victory and loss conditions are left to their defaults here, and the mixed-case file
    // name is there to be lowered.
    const Campaign::ScenarioData made( { 3, 0 }, std::move( next ), "Camp2_01.KXC", "Conquer and Unify", "text", Campaign::emptyPlayback,
                                       Campaign::emptyPlayback );
    // A constructor that copied the list would leave { 3, 1 } behind in the caller's vector.
    EXPECT_TRUE( next.empty() );
    EXPECT_EQ( made.getNextScenarios(), ( std::vector<ScenarioInfoId>{ { 3, 1 } } ) );
    EXPECT_EQ( made.getFileName(), "camp2_01.kxc" );
    EXPECT_EQ( made.getVictoryCondition(), Campaign::VICTORY_NONE );
}

TEST( CampaignTables, NamesAreTranslatedAtEveryCall )
{
    // Indexed by campaign id. Without a catalogue bound, the names come back as written in the
    // table.
    const char * names[] = { "Duvizu", "Vivedadad", "The Brannock", "Vovadazarur", "Doraro'v Erav", "Virodu Rado" };
    for ( int id = 0; id < 6; ++id ) {
        EXPECT_STREQ( Campaign::getCampaignName( id ), names[id] );
    }
    EXPECT_STREQ( Campaign::getCampaignName( 6 ), "???" );
    EXPECT_STREQ( Campaign::getCampaignName( -1 ), "???" );

    const Campaign::ScenarioData & first = CampaignData::getCampaignData( 2 ).getAllScenarios()[0];
    EXPECT_STREQ( first.getScenarioName(), "Uprising" );
    // Read before the catalogue is bound, because this text becomes a key: read later, it would
    // already be the marked translation.
    const std::string description = first.getDescription();
    {
        // Lives only to the end of this block. The check after the block relies on its destructor
        // taking the translations away again.
        const kit::KeyCatalogue catalogue( "campaign-names", { "Uprising", description, "The Brannock", "???" } );
        // The skip leaves the whole test, including the check after the block; the checks above
        // have already run by then.
        if ( !catalogue.bound() ) {
            GTEST_SKIP() << "no catalogue compiler";
        }
        // The title was built before the catalogue was bound.
        EXPECT_EQ( first.getScenarioName(), kit::KeyCatalogue::marked( "Uprising" ) );
        EXPECT_EQ( first.getDescription(), kit::KeyCatalogue::marked( description ) );
        EXPECT_EQ( Campaign::getCampaignName( 2 ), kit::KeyCatalogue::marked( "The Brannock" ) );
        EXPECT_STREQ( Campaign::getCampaignName( 9 ), "???" );
    }
    // Back to the source text once the catalogue is gone, so no translated title was stored in the
    // scenario.
    EXPECT_STREQ( first.getScenarioName(), "Uprising" );
}

TEST( CampaignMapFiles, TheIndexMatchesFileNamesOnlyInAnyLetterCase )
{
    const kit::IsolatedRoots roots;
    const std::string maps = roots.first() + "/maps";
    ASSERT_TRUE( kit::makeDirs( maps + "/sub" ) );
    ASSERT_TRUE( writeIndexTestMap( maps + "/Campg01.Qxc", "Force of Arms" ) );
    ASSERT_TRUE( writeIndexTestMap( maps + "/campg02.qxc.bak", "Annexation" ) );
    ASSERT_TRUE( writeIndexTestMap( maps + "/sub/campg03.qxc", "Save the Dwarves" ) );
    // A folder that bears the name of a map file, to show that the name alone does not get an
    // entry into the index.
    ASSERT_TRUE( kit::makeDirs( maps + "/campg04.qxc" ) );

    // Built after the files are in place, since the index works from the list of paths it is given
    // here.
    const Campaign::MapFileIndex index( Settings::FindFiles( "maps", "", false ) );
    // Only the key is lowered. The path keeps the spelling on the disk, without which the file
    // could not be opened where letter case counts.
    EXPECT_EQ( indexTestPath( index, "campg01.qxc" ), maps + "/Campg01.Qxc" );
    EXPECT_EQ( indexTestPath( index, "campg02.qxc" ), "untouched" );
    // Found under its full name: the index does not look at the extension, it compares the entire
    // file name.
    EXPECT_EQ( indexTestPath( index, "campg02.qxc.bak" ), maps + "/campg02.qxc.bak" );
    EXPECT_EQ( indexTestPath( index, "campg03.qxc" ), "untouched" ) << "a file in a sub-folder";
    EXPECT_EQ( indexTestPath( index, "campg04.qxc" ), "untouched" ) << "a folder";
    // find() does not lower what it is asked for, so callers have to pass a lower-case name.
    // ScenarioData::getFileName() returns one.
    EXPECT_EQ( indexTestPath( index, "Campg01.Qxc" ), "untouched" ) << "the stored names are lower-case";

    // Each spelling serves the scenario whose table writes "CAMPG01.QXC".
    for ( const std::string name : { "campg01.qxc", "CAMPG01.QXC", "Campg01.Qxc" } ) {
        // No file is written for these paths; the index has to work from the strings alone.
        const Campaign::MapFileIndex one( { "/a/maps/" + name } );
        EXPECT_EQ( indexTestPath( one, CampaignData::getCampaignData( 0 ).getAllScenarios()[0].getFileName() ), "/a/maps/" + name );
    }
}

TEST( CampaignMapFiles, TheFirstRootHoldingANameWinsForTheWholeRun )
{
    // Run in a child process because the program builds its map index once, at the first lookup,
    // and keeps it. Inside the shared process another test's index could already be in place.
    CAMPAIGN_EXPECT_IN_CHILD( []( campaign_test::ChildChecks & checks ) {
        const kit::IsolatedRoots roots;
        // "./norvane" is searched before the data folder.
        const std::string firstMaps = roots.work() + "/norvane/maps";
        const std::string laterMaps = roots.first() + "/maps";
        checks.expect( kit::makeDirs( firstMaps ) && kit::makeDirs( laterMaps ), "folders" );
        checks.expect( writeIndexTestMap( firstMaps + "/camp1_01.kxc", "First Root" ), "first map" );
        // Same name in another letter case: both files have the same key in the index, so only one
        // of them can be served.
        checks.expect( writeIndexTestMap( laterMaps + "/CAMP1_01.KXC", "Later Root" ), "later map" );

        const Campaign::ScenarioData & uprising = CampaignData::getCampaignData( 2 ).getAllScenarios()[0];
        checks.expect( uprising.loadMap().name == "First Root", "the first root's file is read" );
        const std::string path = uprising.loadMap().file;
        // The tail "/norvane/maps/camp1_01.kxc" is 26 characters long. The size is tested first
        // because size() - 26 would wrap round for a shorter path and make compare() throw.
        checks.expect( path.size() > 26 && path.compare( path.size() - 26, 26, "/norvane/maps/camp1_01.kxc" ) == 0, "its path: " + path );

        // Deleted after the first lookup: the index still names it, the file is gone.
        checks.expect( std::remove( ( firstMaps + "/camp1_01.kxc" ).c_str() ) == 0, "remove" );
        // Presence is answered from the index, not from the disk.
        checks.expect( uprising.isMapFilePresent(), "still listed" );
        // The later root still has a file of this name, but there is no falling back to it: the
        // index holds one path for each name.
        checks.expect( uprising.loadMap().file.empty(), "a missing file gives an empty header" );

        // Added after the first lookup: not found until the program starts again.
        checks.expect( writeIndexTestMap( laterMaps + "/camp1_02.kxc", "Island of Chaos" ), "new map" );
        checks.expect( !CampaignData::getCampaignData( 2 ).getAllScenarios()[1].isMapFilePresent(), "a file added later" );
    } );
}

TEST( CampaignMapFiles, AFileThatIsNoMapGivesAnEmptyHeader )
{
    CAMPAIGN_EXPECT_IN_CHILD( []( campaign_test::ChildChecks & checks ) {
        const kit::IsolatedRoots roots;
        const std::string maps = roots.first() + "/maps";
        checks.expect( kit::makeDirs( maps ), "folder" );
        // One hundred equal bytes under the right name, enough to be listed but not to be read as
        // a map.
        checks.expect( kit::writeFile( maps + "/campe01.qxc", std::vector<uint8_t>( 100, 7 ) ), "file" );
        const Campaign::ScenarioData & scenario = CampaignData::getCampaignData( 1 ).getAllScenarios()[0];
        // Presence goes by the name alone, so a file that cannot be read still counts as present.
        // Only loadMap() tells the two apart, by its empty file field.
        checks.expect( scenario.isMapFilePresent(), "present" );
        checks.expect( scenario.loadMap().file.empty() && scenario.loadMap().name.empty(), "empty header" );
    } );
}

TEST( CampaignMapFiles, EveryScenarioReadsItsMapFromTheDataSet )
{
    CAMPAIGN_EXPECT_IN_CHILD( []( campaign_test::ChildChecks & checks ) {
        const kit::IsolatedRoots roots;
        kit::DatasetOptions options;
        options.expansion = true;
        checks.expect( kit::makeDataset( roots.first(), options ), "data set" );
        // Goes by the kit's own list of files, so the names in the program's tables are checked
        // against a second source. at() throws if the kit lists a scenario number the tables do
        // not hold.
        for ( const kit::CampaignMapFile & file : kit::campaignMapFiles() ) {
            const Campaign::ScenarioData & scenario =
                CampaignData::getCampaignData( file.campaignId ).getAllScenarios().at( static_cast<size_t>( file.scenarioId ) );
            const Maps::FileInfo info = scenario.loadMap();
            checks.expect( info.name == kit::campaignMapName( file ), std::string( file.fileName ) + ": " + info.name );
            checks.expect( info.file == roots.first() + "/maps/" + file.fileName, info.file );
            checks.expect( info.width == 36, std::string( file.fileName ) + " width" );
        }
        // Asked last, with every map of the set known to load.
        checks.expect( Game::isCairnholtCampaignPresent(), "base edition" );
    } );
}

TEST( CampaignMapFiles, TheEditionTests )
{
    struct Case
    {
        const char * what;
        // Whether the second archive is written; the base archive is written in every row.
        bool expansionArchive;
        // The campaigns whose maps are written, by id.
        std::vector<int32_t> campaigns;
        // The map of this scenario removed.
        ScenarioInfoId missing;
        // Expected answer for the base edition. By the rows it needs the maps of campaigns 0 and 1
        // and does not depend on the second archive.
        bool cairnholt;
        // Expected answer for the expansion. It needs the second archive as well as its own
        // campaigns' maps; a missing base map such as { 1, 11 } does not matter to it.
        bool brannock;
    };
    // Rows with an empty id for the missing map remove nothing, so that id has to equal none in
    // the kit's list.
    const std::vector<Case> cases = {
        { "nothing", false, {}, {}, false, false },
        { "all maps, no expansion archive", false, { 0, 1, 2, 3, 4, 5 }, {}, true, false },
        { "all maps and both archives", true, { 0, 1, 2, 3, 4, 5 }, {}, true, true },
        { "one of Vivedadad's maps missing", true, { 0, 1, 2, 3, 4, 5 }, { 1, 11 }, false, true },
        { "one of Duvizu's maps missing", true, { 0, 1, 2, 3, 4, 5 }, { 0, 1 }, false, true },
        { "Virodu Rado's last map missing", true, { 0, 1, 2, 3, 4, 5 }, { 5, 3 }, true, false },
        { "only the base campaigns", true, { 0, 1 }, {}, true, false },
    };
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.what );
        // A child for each row: with one shared process the index built for the first row, which
        // has no maps, would answer for all the others.
        CAMPAIGN_EXPECT_IN_CHILD( [&c]( campaign_test::ChildChecks & checks ) {
            const kit::IsolatedRoots roots;
            // Archives of the few entries the test reads: the base one must be good to be opened at all.
            checks.expect( kit::makeDirs( roots.first() + "/data" ) && kit::makeDirs( roots.first() + "/maps" ), "folders" );
            checks.expect( kit::writeAgg( roots.first() + "/data/valdrath.agg", { { "KB.PAL", kit::datasetPalette() } } ), "base archive" );
            if ( c.expansionArchive ) {
                checks.expect( kit::writeAgg( roots.first() + "/data/valdrathx.agg", kit::campaignExpansionEntries() ),
                               "expansion archive" );
            }
            checks.expect( kit::writeCampaignMaps( roots.first() + "/maps", c.campaigns ), "maps" );
            for ( const kit::CampaignMapFile & file : kit::campaignMapFiles() ) {
                // Removed before either edition test is asked, because the first question fixes
                // the index for the rest of the child.
                if ( ScenarioInfoId( file.campaignId, file.scenarioId ) == c.missing ) {
                    checks.expect( std::remove( ( roots.first() + "/maps/" + file.fileName ).c_str() ) == 0, "remove" );
                }
            }
            // Opens the archives, so it has to come after they are written and before the
            // expansion is asked about.
            checks.expect( AGG::ReadDataDir(), "archives" );
            checks.expect( Game::isCairnholtCampaignPresent() == c.cairnholt, "Cairnholt" );
            checks.expect( Game::isBrannockCampaignPresent() == c.brannock, "Brannock" );
        } );
    }
}
