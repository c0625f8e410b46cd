/*
 * Checks the two slots of heroes for hire: which one a beaten hero takes, how slots are set and
 * emptied, and how a slot is stored. The stubs supply only an ID here, and an empty slot shows as
 * ID 72. Stored slots are read under a global load version, which decides whether a surrender day
 * is expected in the bytes.
 */
#include "recruits.h"

#include <gtest/gtest.h>

#include "game.h"
#include "kit_hero.h"
#include "kit_kingdom_records.h"
#include "serialize.h"

namespace {
    // Hands back the same stub it was given, so that setting the ID fits inside a call's argument.
    kit::HeroStub & recruitStub( kit::HeroStub & hero, const int id )
    {
        hero.SetID( id );
        return hero;
    }

    // Sets the global load version for one scope. The destructor puts back the current save
    // version, not the one set before, so guards are not meant to be nested.
    class RecruitVersionGuard
    {
    public:
        explicit RecruitVersionGuard( const uint16_t version ) { Game::SetLoadVersion( version ); }
        ~RecruitVersionGuard() { Game::SetLoadVersion( Game::SAVE_FORMAT_VERSION ); }
    };
} // namespace

TEST( Recruits, ABeatenHeroReplacesTheOlderSlot )
{
    struct Case
    {
        uint32_t day1;
        uint32_t day2;
        bool replacesFirst;
    };
    // The first slot gives way when its day is not later than the second's: 5/5 replaces the
    // first, 7/6 the second.
    const Case cases[] = { { 0, 0, true }, { 0, 12, true }, { 12, 0, false }, { 5, 5, true }, { 7, 6, false } };
    for ( const Case & c : cases ) {
        kit::HeroStub first;
        kit::HeroStub second;
        kit::HeroStub beaten;
        Recruits recruits;
        recruits.first = Recruit( recruitStub( first, 1 ), c.day1 );
        recruits.second = Recruit( recruitStub( second, 2 ), c.day2 );

        // The new hero brings its own day, 20, while the other slot must keep its hero.
        recruits.appendSurrenderedHero( recruitStub( beaten, 9 ), 20 );
        if ( c.replacesFirst ) {
            EXPECT_EQ( recruits.GetID1(), 9 ) << c.day1 << "/" << c.day2;
            EXPECT_EQ( recruits.getSurrenderDayOfHero1(), 20U );
            EXPECT_EQ( recruits.GetID2(), 2 );
        }
        else {
            EXPECT_EQ( recruits.GetID2(), 9 ) << c.day1 << "/" << c.day2;
            EXPECT_EQ( recruits.getSurrenderDayOfHero2(), 20U );
            EXPECT_EQ( recruits.GetID1(), 1 );
        }
    }
}

TEST( Recruits, SettingAndResettingSlots )
{
    kit::HeroStub hero;
    Recruits recruits;
    EXPECT_EQ( recruits.GetID1(), 72 );
    EXPECT_EQ( recruits.GetID2(), 72 );

    recruits.SetHero2Tmp( &recruitStub( hero, 5 ), 12 );
    EXPECT_EQ( recruits.GetID2(), 5 );
    EXPECT_EQ( recruits.getSurrenderDayOfHero2(), 12U );
    // A null hero empties the slot, yet the day passed along is still stored.
    recruits.SetHero2Tmp( nullptr, 3 );
    EXPECT_EQ( recruits.GetID2(), 72 );
    EXPECT_EQ( recruits.getSurrenderDayOfHero2(), 3U );

    // The stub still has ID 5 from above; setting a hero without a day leaves the day at 0.
    recruits.SetHero1( &hero );
    EXPECT_EQ( recruits.GetID1(), 5 );
    EXPECT_EQ( recruits.getSurrenderDayOfHero1(), 0U );
    recruits.Reset();
    EXPECT_EQ( recruits.GetID1(), 72 );
    EXPECT_EQ( recruits.getSurrenderDayOfHero2(), 0U );
    // Nobody on offer gives no hero.
    EXPECT_EQ( recruits.GetHero1(), nullptr );
}

TEST( Recruits, SlotRecordsAcrossVersions )
{
    struct Case
    {
        uint16_t version;
        kit::RecruitRecord record;
        uint32_t id;
        uint32_t day;
    };
    const Case cases[] = {
        { Game::SAVE_FORMAT_VERSION, { 5, 14 }, 5, 14 },
        { 9801, { 5, 14 }, 5, 14 },
        // No day before 9801.
        { 9800, { 5, 14 }, 5, 0 },
        { 9700, { 71, 0 }, 71, 0 },
        // Ids past the last hero mean nobody.
        { Game::SAVE_FORMAT_VERSION, { 73, 2 }, 72, 2 },
        { Game::SAVE_FORMAT_VERSION, { 0xFFFFFFFF, 0 }, 72, 0 },
    };
    for ( const Case & c : cases ) {
        // Made anew for each case and before the read, as the reader looks at the load version to
        // choose the layout.
        const RecruitVersionGuard guard( c.version );
        const std::vector<uint8_t> bytes = kit::recruitRecord( c.record, c.version );
        StreamBuf stream( bytes );
        stream.setbigendian( true );
        Recruit recruit;
        stream >> recruit;
        EXPECT_FALSE( stream.fail() ) << c.version;
        // No byte may be left over: reading too little would shift whatever follows the slot in a
        // longer stream.
        EXPECT_EQ( stream.sizeg(), 0U ) << c.version;
        EXPECT_EQ( recruit.getID(), c.id ) << c.version;
        EXPECT_EQ( recruit.getSurrenderDay(), c.day ) << c.version;
    }

    // The program writes the id and the day.
    kit::HeroStub hero;
    StreamBuf written;
    written.setbigendian( true );
    written << Recruit( recruitStub( hero, 5 ), 14 );
    // Compares raw bytes, so the order of the fields, their widths and the byte order all have to
    // match.
    EXPECT_EQ( written.getRaw(), kit::recruitRecord( { 5, 14 }, Game::SAVE_FORMAT_VERSION ) );
}
