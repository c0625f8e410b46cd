// The primary and secondary skill readers of saved games. The first input byte picks
// the byte order (bit 0); the rest is read as a primary skills record followed by a
// secondary skill list. Every skill and level read stays inside its table, a list
// holds at most eight entries, and the level-up offers of the list for every race
// stay valid.
#include <array>
#include <cstdlib>
#include <vector>

#include "fuzz_target.h"
#include "kit_hero.h"
#include "kit_rules.h"
#include "race.h"
#include "serialize.h"
#include "skill.h"

namespace fuzz_skill {
    namespace {
        void check( const bool condition )
        {
            if ( !condition ) {
                std::abort();
            }
        }

        void appendSwapped( std::vector<uint8_t> & seed, const std::vector<uint8_t> & bigEndian, const bool asBigEndian )
        {
            for ( size_t i = 0; i < bigEndian.size(); i += 4 ) {
                for ( size_t j = 0; j < 4; ++j ) {
                    seed.push_back( bigEndian[i + ( asBigEndian ? j : 3 - j )] );
                }
            }
        }
    } // namespace

    FuzzSeeds seeds()
    {
        FuzzSeeds seeds;
        const std::vector<std::vector<std::array<int32_t, 2>>> lists{
            { { 7, 1 }, { 11, 1 } },
            { { 1, 3 }, { 2, 3 }, { 3, 3 }, { 4, 3 }, { 5, 3 }, { 6, 3 }, { 7, 3 }, { 8, 2 }, { 9, 1 }, { 10, 1 } },
            { { 15, 2 }, { 3, 4 }, { -1, -1 }, { 0, 0 } },
        };
        for ( const bool bigEndian : { true, false } ) {
            for ( const auto & list : lists ) {
                std::vector<uint8_t> seed{ static_cast<uint8_t>( bigEndian ? 1 : 0 ) };
                appendSwapped( seed, kit::primarySkillsRecord( 2, 2, 1, 1 ), bigEndian );
                appendSwapped( seed, kit::secSkillsRecord( list ), bigEndian );
                seeds.push_back( seed );
            }
        }
        return seeds;
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        if ( size == 0 ) {
            return 0;
        }
        StreamBuf stream( data + 1, size - 1 );
        stream.setbigendian( ( data[0] & 1 ) != 0 );

        kit::HeroStub hero;
        stream >> hero;
        stream >> hero.secondary;

        const std::vector<Skill::Secondary> & skills = hero.secondary.ToVector();
        check( skills.size() <= Skill::SecSkills::maxSkills );
        for ( const Skill::Secondary & skill : skills ) {
            check( skill.Skill() >= 0 && skill.Skill() <= Skill::Secondary::ESTATES );
            check( skill.Level() >= Skill::Level::NONE && skill.Level() <= Skill::Level::EXPERT );
            check( skill.GetName() != nullptr );
            static_cast<void>( skill.GetDescription( hero ) );
            static_cast<void>( skill.GetValues() );
        }
        static_cast<void>( hero.secondary.String() );

        for ( const int race :
              { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER, Race::MULTI } ) {
            Skill::Secondary first;
            Skill::Secondary second;
            hero.secondary.FindSkillsForLevelUp( race, static_cast<uint32_t>( size ), data[0], first, second );
            check( first.Skill() == 0 || first.isValid() );
            check( second.Level() <= Skill::Level::EXPERT );
            check( hero.LevelUp( race, static_cast<int>( data[0] ), static_cast<uint32_t>( size ) ) <= Skill::Primary::KNOWLEDGE );
        }
        return 0;
    }
} // namespace fuzz_skill
