/*
 * Checks the artifact table and the rules around single artifacts: valid ids, carried spells,
 * descriptions, random choice, map sprites and streaming. Levels and random choice depend on
 * shared state, namely the current map and expansion support in Settings and the marks of
 * artifacts already drawn or excluded. Tests that draw artifacts therefore open an
 * ArtifactMapScope first, which sets this state and cleans it up at the end. As no id repeats
 * before its group is used up, drawing as many times as the group has members must give the whole
 * group, and longer runs show that an id stays out.
 */
#include "artifact.h"

#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_artifact.h"
#include "kit_golden.h"
#include "maps_fileinfo.h"
#include "mp2.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "spell.h"
#include "translations.h"

namespace {
    // Plays the tests on a map of the chosen edition, with or without the expansion's data,
    // and gives the settings back as they were.
    class ArtifactMapScope
    {
    public:
        // The old settings are copied in the initializer list, before the body overwrites them.
        // The marks are cleared too, so the first draw in a scope has the full group to choose
        // from.
        ArtifactMapScope( const bool expansionMap, const bool expansionSupported )
            : _info( Settings::Get().CurrentFileInfo() ), _supported( Settings::Get().isBrannockSupported() )
        {
            Maps::FileInfo info;
            info.version = expansionMap ? 1 : 0;
            Settings::Get().SetCurrentFileInfo( info );
            Settings::Get().EnableBrannockSupport( expansionSupported );
            norvane::ResetArtifactStats();
        }

        // A copy would restore the settings and clear the marks at its own end, possibly while the
        // first scope is still in use.
        ArtifactMapScope( const ArtifactMapScope & ) = delete;
        ArtifactMapScope & operator=( const ArtifactMapScope & ) = delete;

        // Draws and exclusions made inside the scope would otherwise reduce what a later test can
        // draw.
        ~ArtifactMapScope()
        {
            Settings::Get().SetCurrentFileInfo( _info );
            Settings::Get().EnableBrannockSupport( _supported );
            norvane::ResetArtifactStats();
        }

    private:
        // Held by value, because the constructor replaces the current file info in Settings.
        Maps::FileInfo _info;
        bool _supported;
    };

    // The ids random choice may give for each group on a map without the expansion. The set sizes
    // also serve as draw counts, so a wrong member here breaks the exact comparisons below.
    const std::set<int> majorArtifacts{ 8, 11, 21, 23, 25, 27, 28, 29, 30, 31, 33, 34, 39, 62, 66, 71, 72, 73, 76, 78, 80 };
    const std::set<int> ultimateArtifacts{ 0, 1, 2, 3, 4, 5, 6, 7 };

    // Several levels can be combined in levelBits. The set swallows repeats, so a result smaller
    // than the number of draws means some id came twice. Every call also uses up ids in the shared
    // marks.
    std::set<int> drawArtifacts( const int levelBits, const size_t draws )
    {
        std::set<int> ids;
        for ( size_t i = 0; i < draws; ++i ) {
            ids.insert( Artifact::Rand( levelBits ) );
        }
        return ids;
    }

    // One record per id: the table columns on maps of both editions and the filled description.
    std::string artifactTable()
    {
        struct Columns
        {
            int level = 0;
            int worth = 0;
        };
        // One row more than the highest id, so that UNKNOWN itself gets a record.
        std::vector<Columns> base( Artifact::UNKNOWN + 1 );
        std::vector<Columns> expansion( Artifact::UNKNOWN + 1 );
        // Level and worth depend on the current map, so they are collected in two passes, each
        // under its own scope, before any text is built.
        for ( const bool expansionMap : { true, false } ) {
            const ArtifactMapScope scope( expansionMap, true );
            for ( int id = 0; id <= Artifact::UNKNOWN; ++id ) {
                const Artifact artifact( id );
                ( expansionMap ? expansion : base )[id] = { artifact.Level(), artifact.getArtifactValue() };
            }
        }

        std::string text;
        for ( int id = 0; id <= Artifact::UNKNOWN; ++id ) {
            // The remaining columns are read once, outside both scopes, and so are treated as the
            // same for either edition.
            const Artifact artifact( id );
            text += std::to_string( id ) + " | " + artifact.GetName() + " | level " + std::to_string( base[id].level ) +
                    " | expansion level " + std::to_string( expansion[id].level ) + " | type " + std::to_string( artifact.Type() ) +
                    " | extra " + std::to_string( artifact.ExtraValue() ) + " | worth " + std::to_string( base[id].worth ) +
                    " | expansion worth " + std::to_string( expansion[id].worth ) + " | sprites " +
                    std::to_string( artifact.IndexSprite() ) + " " + std::to_string( artifact.IndexSprite32() ) + " " +
                    std::to_string( artifact.IndexSprite64() );
            text += artifact.isAlchemistRemove() ? " | alchemist removes" : " | alchemist keeps";
            // Only the presence of a story is recorded. Two of the texts themselves are compared
            // in a separate test.
            text += Artifact::getDiscoveryDescription( artifact ) != nullptr ? " | story\n" : " | no story\n";
            text += "    " + artifact.GetDescription() + "\n";
        }
        return text;
    }
} // namespace

TEST( Artifact, TableMatchesTheGoldenText )
{
    // Names and descriptions go through translation, and the golden text is compared with the
    // untranslated ones.
    Translation::reset();
    kit::expectGoldenText( artifactTable(), NORVANE_TEST_DATA_DIR, "artifact_table.txt" );
}

TEST( Artifact, IdsOutsideTheTableAreNoArtifact )
{
    // 103 is the first value past the last artifact, 102. Any such number is turned into UNKNOWN
    // already on construction, so GetID() never gives the raw value back.
    for ( const int id : { 103, 104, 200, -1, INT32_MIN } ) {
        const Artifact artifact( id );
        EXPECT_EQ( artifact.GetID(), Artifact::UNKNOWN ) << id;
        EXPECT_FALSE( artifact.isValid() ) << id;
        EXPECT_STREQ( artifact.GetName(), "Unknown" ) << id;
        EXPECT_EQ( artifact.GetDescription(), "Unknown" ) << id;
        EXPECT_EQ( artifact.IndexSprite(), 0U ) << id;
    }
    // Both ends of the valid range. Zero is a real artifact and cannot be used to mean none.
    EXPECT_TRUE( Artifact( 0 ).isValid() );
    EXPECT_EQ( Artifact( 102 ).GetID(), 102 );
}

TEST( Artifact, ComparesByIdAndCarriesTheSpellsOfScrollsGarbAndCrystalBall )
{
    Artifact bless( Artifact::SPELL_SCROLL );
    bless.SetSpell( Spell::BLESS );
    Artifact haste( Artifact::SPELL_SCROLL );
    haste.SetSpell( Spell::HASTE );
    // Equality looks at the id alone, so two scrolls with different spells are equal. Code that
    // has to tell scrolls apart must compare the spell as well.
    EXPECT_TRUE( bless == haste );
    EXPECT_FALSE( bless != haste );
    EXPECT_EQ( bless.GetSpell(), Spell::BLESS );

    struct Case
    {
        Artifact artifact;
        int spell;
        bool carries;
    };
    // A scroll carries the one spell it was given, while the garb and the ball carry fixed spells
    // that depend on their id. Town Gate and View All are close relatives of carried spells and
    // must not match.
    const Case cases[] = {
        { bless, Spell::BLESS, true },
        { bless, Spell::HASTE, false },
        { Artifact( Artifact::BATTLE_GARB_OF_ANDURAN ), Spell::TOWN_PORTAL, true },
        { Artifact( Artifact::BATTLE_GARB_OF_ANDURAN ), Spell::TOWN_GATE, false },
        { Artifact( Artifact::CRYSTAL_BALL ), Spell::IDENTIFY_HERO, true },
        { Artifact( Artifact::CRYSTAL_BALL ), Spell::VISIONS, true },
        { Artifact( Artifact::CRYSTAL_BALL ), Spell::VIEW_ALL, false },
        // Only a scroll keeps a spell in its extra value.
        { Artifact( Artifact::MAGIC_BOOK ), Spell::NONE, false },
        { Artifact( Artifact::UNKNOWN ), Spell::NONE, false },
    };
    for ( const Case & c : cases ) {
        EXPECT_EQ( c.artifact == Spell( c.spell ), c.carries ) << c.artifact.GetID() << " " << c.spell;
    }
    // GetSpell() reports a stored spell only. The ball gives NONE although it carries two spells,
    // so asking whether an artifact carries a spell needs the comparison with a Spell.
    EXPECT_EQ( Artifact( Artifact::CRYSTAL_BALL ).GetSpell(), Spell::NONE );
}

TEST( Artifact, GoldArtifactsCountInGoldPieces )
{
    const Artifact lien( Artifact::TAX_LIEN );
    // The amount is positive even though the artifact takes gold away. That it is a cost shows
    // only in the description here.
    EXPECT_EQ( lien.ExtraValue(), 250U );
    EXPECT_EQ( lien.GetDescription(), "The Tax Lien costs you 250 gold pieces per day." );
    EXPECT_EQ( Artifact( Artifact::GOLDEN_GOOSE ).ExtraValue(), 10000U );
    EXPECT_EQ( Artifact( Artifact::ENDLESS_PURSE_OF_GOLD ).ExtraValue(), 500U );
}

TEST( Artifact, DescriptionsFillTheNameTheAmountAndTheScrollSpell )
{
    Translation::reset();
    Artifact scroll( Artifact::SPELL_SCROLL );
    scroll.SetSpell( Spell::BLESS );
    EXPECT_EQ( scroll.GetDescription(), "This Spell Scroll gives your hero the ability to cast the Bless spell." );
    EXPECT_EQ( Artifact( Artifact::MEDAL_OF_VALOR ).GetDescription(), "The Medal of Valor increases your morale." );
    // Both the name and the amount are filled in: a worth of 1 becomes "by 1 extra square".
    EXPECT_EQ( Artifact( Artifact::TELESCOPE ).GetDescription(),
               "The Telescope increases the amount of terrain your hero reveals when adventuring by 1 extra square." );
}

TEST( Artifact, DiscoveryStoriesExistForMapArtifactsOnly )
{
    Translation::reset();
    EXPECT_STREQ( Artifact::getDiscoveryDescription( Artifact( Artifact::FOUR_LEAF_CLOVER ) ),
                  "In the middle of a patch of dead and dry vegetation, to your surprise you find a healthy green four-leaf clover." );
    EXPECT_STREQ(
        Artifact::getDiscoveryDescription( Artifact( Artifact::BATTLE_GARB_OF_ANDURAN ) ),
        "Out of pity for a poor peasant, you purchase a chest of old junk they are hawking for too much gold. Later, as you search "
        "through it, you find it contains the 3 pieces of the legendary battle garb of Anduran!" );
    // The result is a null pointer for ids without a story, so callers have to check it before
    // use. 0 and 7 are the first and last ultimate artifacts.
    for ( const int id : { 0, 7, 81, 82, 85, 103 } ) {
        EXPECT_EQ( Artifact::getDiscoveryDescription( Artifact( id ) ), nullptr ) << id;
    }
    for ( const int id : { 8, 80, 86, 102 } ) {
        EXPECT_NE( Artifact::getDiscoveryDescription( Artifact( id ) ), nullptr ) << id;
    }
}

TEST( Artifact, RandHandsOutEveryEligibleIdOnceBeforeAnyRepeat )
{
    const ArtifactMapScope scope( false, true );

    // As many draws as there are major artifacts give each of them exactly once.
    std::vector<int> drawn;
    // Twenty-one draws that produce all twenty-one ids leave no room for a repeat.
    for ( size_t i = 0; i < majorArtifacts.size(); ++i ) {
        drawn.push_back( Artifact::Rand( Artifact::ART_LEVEL_MAJOR ) );
    }
    EXPECT_EQ( std::set<int>( drawn.begin(), drawn.end() ), majorArtifacts );
    EXPECT_EQ( drawn.size(), majorArtifacts.size() );

    // Then they repeat.
    EXPECT_EQ( majorArtifacts.count( Artifact::Rand( Artifact::ART_LEVEL_MAJOR ) ), 1U );

    // A fresh game starts over.
    norvane::ResetArtifactStats();
    // After the reset eight draws must again yield all eight ultimate artifacts.
    EXPECT_EQ( drawArtifacts( Artifact::ART_ULTIMATE, ultimateArtifacts.size() ), ultimateArtifacts );
}

TEST( Artifact, RandNeverGivesAnExcludedIdAndNoArtifactWhenAllAre )
{
    const ArtifactMapScope scope( false, true );

    for ( const int id : { 0, 1, 2, 3, 4, 5 } ) {
        norvane::ExcludeArtifactFromRandom( id );
    }
    // Only two ids are left for 40 draws, so the group is used up many times over. Starting to
    // repeat must bring back the drawn ids but not the excluded ones.
    EXPECT_EQ( drawArtifacts( Artifact::ART_ULTIMATE, 40 ), ( std::set<int>{ 6, 7 } ) );

    norvane::ExcludeArtifactFromRandom( 6 );
    norvane::ExcludeArtifactFromRandom( 7 );
    // With the whole group excluded the answer is UNKNOWN, not an excluded id, so a caller has to
    // be ready for an invalid artifact.
    EXPECT_EQ( Artifact::Rand( Artifact::ART_ULTIMATE ), Artifact::UNKNOWN );

    // Ids outside the table, as a damaged map header may name, change nothing.
    norvane::ExcludeArtifactFromRandom( -1 );
    norvane::ExcludeArtifactFromRandom( 103 );
    norvane::ExcludeArtifactFromRandom( 65534 );
    // All major artifacts still come out, so the three odd ids neither marked a row nor disturbed
    // the choice.
    EXPECT_EQ( drawArtifacts( Artifact::ART_LEVEL_MAJOR, majorArtifacts.size() ), majorArtifacts );
}

TEST( Artifact, RandomLevelsLeaveOutTheRestrictedAndReservedRows )
{
    const ArtifactMapScope scope( false, true );
    // The three levels hold 27 + 22 + 21 = 70 ids. 400 draws go through them more than five times,
    // so an id that does not show up is not eligible.
    const std::set<int> drawn = drawArtifacts( Artifact::ART_LEVEL_ALL_NORMAL, 400 );
    EXPECT_EQ( drawn.size(), 27U + 22U + 21U );
    // Some of these are out on this map only: 100, for example, joins the major artifacts once the
    // map is an expansion one.
    for ( const int id : { 16, 69, 70, 81, 82, 85, 86, 94, 100 } ) {
        EXPECT_EQ( drawn.count( id ), 0U ) << id;
    }
}

TEST( Artifact, ExpansionArtifactsJoinRandomChoiceOnExpansionMapsOnly )
{
    // Created before any scope on purpose: the level is looked up at each call, so the same object
    // answers differently once the map changes.
    const Artifact helmet( Artifact::HELMET_OF_ANDURAN );
    const Artifact breaker( Artifact::SWORD_BREAKER );
    {
        // The braces end this scope before the next one begins, so the second saves the original
        // settings and not those of the first.
        const ArtifactMapScope scope( false, true );
        EXPECT_EQ( helmet.Level(), 16 );
        EXPECT_EQ( breaker.Level(), 16 );
        EXPECT_EQ( breaker.getArtifactValue(), 0 );
        EXPECT_EQ( drawArtifacts( Artifact::ART_LEVEL_MAJOR, majorArtifacts.size() ), majorArtifacts );
    }
    {
        const ArtifactMapScope scope( true, true );
        // Levels are sums of flags: 48 is 32 + 16 and 20 is 16 + 4. Both artifacts keep the 16
        // they had on the other map. The helmet is still worth 0 and not drawn, while the breaker
        // is now worth 3.
        EXPECT_EQ( helmet.Level(), 48 );
        EXPECT_EQ( helmet.getArtifactValue(), 0 );
        EXPECT_EQ( breaker.Level(), 20 );
        EXPECT_EQ( breaker.getArtifactValue(), 3 );

        // Six expansion ids join the twenty-one, so 27 draws must give exactly these 27.
        std::set<int> expected = majorArtifacts;
        expected.insert( { 87, 91, 95, 96, 99, 100 } );
        EXPECT_EQ( drawArtifacts( Artifact::ART_LEVEL_MAJOR, expected.size() ), expected );
        EXPECT_EQ( drawArtifacts( Artifact::ART_LEVEL_ALL_NORMAL, 400 ).count( Artifact::HELMET_OF_ANDURAN ), 0U );
    }
}

TEST( Artifact, MapSpritesGiveTheirArtifact )
{
    struct Case
    {
        uint32_t sprite;
        bool expansionSupported;
        int id;
    };
    // Two neighbouring sprites share an artifact: 1 and 2 give id 0, and 161 gives ( 161 - 1 ) / 2
    // = 80. The even sprites from 162 to 170 listed here give nothing. From 172 to 205 an artifact
    // appears only with expansion support, and 206 is past the end.
    const Case cases[] = {
        { 0, true, Artifact::UNKNOWN },
        { 1, false, 0 },
        { 2, false, 0 },
        { 77, false, Artifact::FOUR_LEAF_CLOVER },
        { 161, false, 80 },
        { 162, true, Artifact::UNKNOWN },
        { 165, true, Artifact::UNKNOWN },
        { 166, true, Artifact::UNKNOWN },
        { 168, true, Artifact::UNKNOWN },
        { 170, true, Artifact::UNKNOWN },
        { 172, false, Artifact::UNKNOWN },
        { 173, false, Artifact::UNKNOWN },
        { 205, false, Artifact::UNKNOWN },
        { 172, true, Artifact::DUMMY_4 },
        { 173, true, Artifact::SPELL_SCROLL },
        { 205, true, Artifact::SPADE_OF_NECROMANCY },
        { 206, true, Artifact::UNKNOWN },
        { 0xFFFFFFFF, true, Artifact::UNKNOWN },
    };
    for ( const Case & c : cases ) {
        // Support changes from case to case, so each gets its own scope. The map itself is never
        // an expansion one, which shows that sprites depend on the support flag and not on the
        // edition of the map.
        const ArtifactMapScope scope( false, c.expansionSupported );
        const Artifact artifact = Artifact::FromMP2IndexSprite( c.sprite );
        EXPECT_EQ( artifact.GetID(), c.id ) << c.sprite << ( c.expansionSupported ? " with" : " without" ) << " the expansion";
        // Even the scroll of sprite 173 comes without a spell, which has to be set afterwards.
        EXPECT_EQ( artifact.GetSpell(), 0 ) << c.sprite;
    }
}

TEST( Artifact, RandomArtifactSpritesDrawTheirLevel )
{
    const ArtifactMapScope scope( false, false );
    struct Case
    {
        uint32_t sprite;
        int level;
    };
    for ( const Case & c :
          { Case{ 163, Artifact::ART_LEVEL_ALL_NORMAL }, Case{ 164, Artifact::ART_ULTIMATE }, Case{ 167, Artifact::ART_LEVEL_TREASURE },
            Case{ 169, Artifact::ART_LEVEL_MINOR }, Case{ 171, Artifact::ART_LEVEL_MAJOR } } ) {
        // Thirty draws are more than any single level holds, so for those sprites the check also
        // covers the repeats after a group is used up.
        for ( int i = 0; i < 30; ++i ) {
            const Artifact artifact = Artifact::FromMP2IndexSprite( c.sprite );
            // Stops the test here, since the level of an invalid artifact would say nothing about
            // the sprite.
            ASSERT_TRUE( artifact.isValid() ) << c.sprite;
            // One common flag is enough, as ART_LEVEL_ALL_NORMAL stands for several levels at
            // once.
            EXPECT_NE( artifact.Level() & c.level, 0 ) << c.sprite << " gave " << artifact.GetID();
        }
    }
}

TEST( Artifact, SetSpellResolvesRandomSpellsAndAlwaysDrawsOneCoin )
{
    // The spell is picked at random, so one pass could succeed by luck.
    for ( int i = 0; i < 50; ++i ) {
        Artifact scroll( Artifact::SPELL_SCROLL );
        scroll.SetSpell( Spell::RANDOM_3 );
        EXPECT_EQ( Spell( scroll.GetSpell() ).Level(), 3 );

        // Setting a spell again replaces the earlier one: the scroll held a level 3 spell and may
        // now hold one of any level from 1 to 5.
        scroll.SetSpell( Spell::RANDOM );
        EXPECT_GE( Spell( scroll.GetSpell() ).Level(), 1 );
        EXPECT_LE( Spell( scroll.GetSpell() ).Level(), 5 );
    }

    // An ordinary spell is kept as it is, and one draw is still used up.
    Rand::CurrentThreadRandomDevice().seed( 1234 );
    Artifact scroll( Artifact::SPELL_SCROLL );
    scroll.SetSpell( Spell::BLESS );
    // The next number from the generator reveals how far SetSpell() moved it on.
    const uint32_t afterSetSpell = Rand::Get( 0, 1000000 );

    Rand::CurrentThreadRandomDevice().seed( 1234 );
    // Stands for the draw made inside SetSpell(), and its value is not needed. If an ordinary
    // spell skipped that draw, every later result from the same seed would shift.
    static_cast<void>( Rand::Get( 1, 0 ) );
    EXPECT_EQ( Rand::Get( 0, 1000000 ), afterSetSpell );
    EXPECT_EQ( scroll.GetSpell(), Spell::BLESS );
}

TEST( Artifact, GoldInsteadOfAnArtifactDependsOnTheObject )
{
    struct Case
    {
        int object;
        uint32_t gold;
    };
    // Objects that give no gold yield 0, and so do numbers that are no such object. The two
    // graveyard types differ: only the one with an action pays.
    const Case cases[] = { { MP2::OBJ_SEA_CHEST, 1500 },
                           { MP2::OBJ_SKELETON, 1000 },
                           { MP2::OBJ_TREASURE_CHEST, 1000 },
                           { MP2::OBJ_SHIPWRECK_SURVIVOR, 1000 },
                           { MP2::OBJ_GRAVEYARD, 2000 },
                           { MP2::OBJ_SHIPWRECK, 5000 },
                           { MP2::OBJ_NON_ACTION_GRAVEYARD, 0 },
                           { 0, 0 },
                           { -1, 0 } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( GoldInsteadArtifact( c.object ), c.gold ) << c.object;
    }
}

TEST( Artifact, AGameExcludesTheArtifactItsVictoryConditionAsksFor )
{
    const ArtifactMapScope scope( false, true );

    Maps::FileInfo map;
    map.victoryConditionType = Maps::FileInfo::VICTORY_OBTAIN_ARTIFACT;
    // The header keeps the id plus one.
    map.victoryConditionParams[0] = Artifact::GOLDEN_GOOSE + 1;

    // Marks left from an earlier game (or none at all, as after loading a saved game) are replaced.
    drawArtifacts( Artifact::ART_ULTIMATE, 3 );
    norvane::ResetArtifactsForGame( map );
    // The stored value 8 means id 7, so seven ultimate artifacts remain. Sixty draws repeat them
    // many times without the excluded one coming back.
    EXPECT_EQ( drawArtifacts( Artifact::ART_ULTIMATE, 60 ), ( std::set<int>{ 0, 1, 2, 3, 4, 5, 6 } ) );

    // The ultimate artifact as the goal, another victory condition, or an id beyond the table exclude nothing.
    struct Case
    {
        uint8_t type;
        uint16_t parameter;
    };
    // The parameter 0 names no single artifact. The 8 is the very value that excluded the goose
    // above, but under another victory condition it must not be read as an artifact. 60000 is far
    // outside the table.
    for ( const Case & c : { Case{ Maps::FileInfo::VICTORY_OBTAIN_ARTIFACT, 0 }, Case{ Maps::FileInfo::VICTORY_CAPTURE_TOWN, 8 },
                             Case{ Maps::FileInfo::VICTORY_OBTAIN_ARTIFACT, 60000 } } ) {
        map.victoryConditionType = c.type;
        map.victoryConditionParams[0] = c.parameter;
        // Each call also replaces the marks of the round before. Without that the goose would stay
        // excluded and eight draws could not give all eight ids.
        norvane::ResetArtifactsForGame( map );
        EXPECT_EQ( drawArtifacts( Artifact::ART_ULTIMATE, ultimateArtifacts.size() ), ultimateArtifacts ) << c.parameter;
    }
}

TEST( Artifact, StreamKeepsIdAndSpellAndRefusesIdsOutsideTheTable )
{
    Artifact scroll( Artifact::SPELL_SCROLL );
    scroll.SetSpell( Spell::HASTE );
    StreamBuf out;
    out.setbigendian( true );
    out << scroll;
    const std::vector<uint8_t> written( out.data(), out.data() + out.size() );
    EXPECT_EQ( written, kit::artifactRecord( { Artifact::SPELL_SCROLL, Spell::HASTE } ) );

    struct Case
    {
        std::vector<uint8_t> bytes;
        int id;
        int spell;
        bool fails;
    };
    const std::vector<uint8_t> whole = kit::artifactRecord( { Artifact::SPELL_SCROLL, Spell::HASTE } );
    // An id outside the table is read as no artifact and its spell is dropped, but the stream
    // stays good, so whatever follows can still be read. Only missing bytes make it fail.
    const Case cases[] = {
        { whole, Artifact::SPELL_SCROLL, Spell::HASTE, false },
        { kit::artifactRecord( { 103, 0 } ), Artifact::UNKNOWN, 0, false },
        { kit::artifactRecord( { 104, 5 } ), Artifact::UNKNOWN, 0, false },
        { kit::artifactRecord( { -1, 5 } ), Artifact::UNKNOWN, 0, false },
        // A record cut short is no artifact rather than the zero id it would read as.
        { std::vector<uint8_t>( whole.begin(), whole.begin() + 6 ), Artifact::UNKNOWN, 0, true },
        { {}, Artifact::UNKNOWN, 0, true },
    };
    for ( const Case & c : cases ) {
        StreamBuf in( c.bytes.data(), c.bytes.size() );
        in.setbigendian( true );
        // Starts as a valid artifact, so a failed read that left the object untouched would be
        // noticed.
        Artifact artifact( Artifact::MAGIC_BOOK );
        in >> artifact;
        EXPECT_EQ( artifact.GetID(), c.id ) << c.bytes.size();
        EXPECT_EQ( artifact.GetSpell(), c.spell ) << c.bytes.size();
        EXPECT_EQ( in.fail(), c.fails ) << c.bytes.size();
    }
}
