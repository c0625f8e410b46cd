#include "kit_battle_sounds.h"

#include <cstdint>
#include <iterator>
#include <set>

#include "kit_m82.h"
#include "kit_sound.h"
#include "m82.h"
#include "monster.h"
#include "monster_info.h"
#include "mus.h"
#include "xmi.h"

namespace {
    // Sounds the animations play by name, beside those of the monsters and spells.
    constexpr int battleSoundNamed[] = { M82::PREBATTL, M82::RSBRYFZL, M82::GOODMRLE, M82::BADMRLE,  M82::GOODLUCK, M82::BADLUCK,
                                         M82::MAGCAROW, M82::LIGHTBLT, M82::CHAINLTE, M82::COLDRAY,  M82::DISRUPTR, M82::MASSCURS,
                                         M82::MNRDEATH, M82::ARMGEDN,  M82::PARALIZE, M82::BLOODLUS, M82::TELPTOUT, M82::TELPTIN,
                                         M82::SUMNELM,  M82::MIRRORIM, M82::ERTHQUAK, M82::CATSND00, M82::CATSND02, M82::KEEPSHOT,
                                         M82::DRAWBRG };

    // Spell ids are small; FromSpell answers UNKNOWN past its table.
    constexpr int battleSoundSpellIdBound = 128;

    // The random battle music draws one of these tracks.
    constexpr int battleSoundMusic[] = { MUS::BATTLE_1, MUS::BATTLE_2, MUS::BATTLE_3 };
} // namespace

namespace kit {
    const std::vector<int> & battleSoundIds()
    {
        static const std::vector<int> ids = [] {
            std::set<int> sounds( std::begin( battleSoundNamed ), std::end( battleSoundNamed ) );
            // Every monster, not only those with kit sheets: a test battle may field any of them.
            for ( int monster = Monster::PEASANT; monster <= Monster::WATER_ELEMENTAL; ++monster ) {
                const norvane::MonsterSound & heard = norvane::getMonsterData( monster ).sounds;
                sounds.insert( { heard.meleeAttack, heard.death, heard.movement, heard.wince, heard.rangeAttack, heard.takeoff, heard.landing,
                                 heard.explosion } );
            }
            for ( int spell = 0; spell < battleSoundSpellIdBound; ++spell ) {
                sounds.insert( M82::FromSpell( spell ) );
            }
            sounds.erase( M82::UNKNOWN );
            return std::vector<int>( sounds.begin(), sounds.end() );
        }();
        return ids;
    }

    const std::vector<int> & battleTuneIds()
    {
        static const std::vector<int> ids = [] {
            std::set<int> tunes;
            for ( const int music : battleSoundMusic ) {
                tunes.insert( XMI::FromMUS( music, false ) );
                tunes.insert( XMI::FromMUS( music, true ) );
            }
            tunes.erase( XMI::UNKNOWN );
            return std::vector<int>( tunes.begin(), tunes.end() );
        }();
        return ids;
    }

    std::vector<AggEntry> datasetBattleSoundEntries()
    {
        const std::vector<uint8_t> samples = m82Sound( m82SamplesFor( battleSoundMs ) );
        std::vector<AggEntry> entries;
        for ( const int sound : battleSoundIds() ) {
            entries.push_back( soundEntry( sound, samples ) );
        }
        // Each tune its own note, so that a test can tell which one plays.
        uint8_t key = 60;
        for ( const int tune : battleTuneIds() ) {
            entries.push_back( { XMI::GetString( tune ), xmiTune( battleTuneMs, key ) } );
            key = static_cast<uint8_t>( key + 2 );
        }
        return entries;
    }
} // namespace kit
