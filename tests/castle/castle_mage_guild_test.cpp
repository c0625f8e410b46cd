#include "castle_mage_guild.h"

#include <set>

#include <gtest/gtest.h>

#include "race.h"
#include "serialize.h"

TEST( MageGuild, ChoosesDistinctSpellsWithTheGuaranteedPairOverManySeeds )
{
    const std::set<int> damage{ Spell::MAGIC_ARROW, Spell::COLD_RAY, Spell::LIGHTNING_BOLT, Spell::COLD_RING, Spell::FIREBALL };
    const std::set<int> other{ Spell::DISPEL_MAGIC, Spell::MASS_DISPEL, Spell::CURE, Spell::MASS_CURE, Spell::ANTI_MAGIC };
    for ( const int race : { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER } ) {
        for ( int round = 0; round < 50; ++round ) {
            MageGuild guild;
            const bool library = race == Race::WIZARD;
            guild.initialize( race, library );
            const SpellStorage all = guild.GetSpells( 5, true );
            EXPECT_EQ( all.size(), library ? 16u : 11u ) << race;
            EXPECT_EQ( guild.GetLibrarySpells().empty(), !library );
            std::set<int> ids;
            for ( const Spell & spell : all ) {
                ids.insert( spell.GetID() );
            }
            EXPECT_EQ( ids.size(), all.size() ) << race;
            EXPECT_TRUE( damage.count( guild.GetGeneralSpells()[0].GetID() ) == 1 );
            EXPECT_TRUE( other.count( guild.GetGeneralSpells()[1].GetID() ) == 1 );
        }
    }
}

TEST( MageGuild, SpellsByGuildLevelAndLibrary )
{
    MageGuild guild;
    guild.initialize( Race::WIZARD, true );
    EXPECT_TRUE( guild.GetSpells( 2, true, 3 ).empty() );
    EXPECT_EQ( guild.GetSpells( 5, false ).size() + guild.GetLibrarySpells().size(), guild.GetSpells( 5, true ).size() );
    for ( const Spell & spell : guild.GetSpells( 3, false, 3 ) ) {
        EXPECT_EQ( spell.Level(), 3 );
    }
    EXPECT_TRUE( guild.GetSpells( 0, true ).empty() );
}

TEST( MageGuild, RecordRefusesUnknownSpellsAndCountsPastItsBytes )
{
    MageGuild guild;
    guild.initialize( Race::WIZARD, true );
    StreamBuf bytes;
    bytes.setbigendian( true );
    bytes << guild;
    MageGuild copy;
    bytes >> copy;
    EXPECT_FALSE( bytes.fail() );
    EXPECT_EQ( copy.GetSpells( 5, true ).size(), 16u );

    struct Case
    {
        uint32_t count;
        int32_t spell;
    };
    const Case cases[] = { { 1, 500 }, { 1, 0 }, { 1000000, 1 } };
    for ( const Case & c : cases ) {
        StreamBuf damaged;
        damaged.setbigendian( true );
        damaged << c.count << c.spell << static_cast<uint32_t>( 0 );
        MageGuild reader;
        damaged >> reader;
        EXPECT_TRUE( damaged.fail() ) << c.count << " " << c.spell;
        EXPECT_TRUE( reader.GetGeneralSpells().empty() );
    }
}
