// The sounds of a shown battle: the data set holds a short sound for each one the battle
// plays and a tune for each battle track; a sound of it plays under SDL's dummy audio
// driver; a wait for a sound ends by its bound on a driven clock even while another
// channel never stops; and the screen stops what played before and opens with its own
// sound, played at once.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "agg_async.h"
#include "agg_sound.h"
#include "audio.h"
#include "battle_arena.h"
#include "battle_scene.h"
#include "battle_sound_wait.h"
#include "bin_info.h"
#include "game_delays.h"
#include "kit_battle.h"
#include "kit_battle_sounds.h"
#include "kit_dataset.h"
#include "kit_frm.h"
#include "kit_icn_modified.h"
#include "kit_m82.h"
#include "kit_map_sheets.h"
#include "kit_screen.h"
#include "kit_sound.h"
#include "kit_widget_sheets.h"
#include "m82.h"
#include "monster.h"
#include "monster_info.h"
#include "mus.h"
#include "screen.h"
#include "spell.h"
#include "xmi.h"

namespace {
    // The delay slots' clock, moved only by the test.
    class DrivenDelayClock
    {
    public:
        DrivenDelayClock()
        {
            Game::setDelayClock( [this]() { return _nowMs; } );
        }
        DrivenDelayClock( const DrivenDelayClock & ) = delete;
        DrivenDelayClock & operator=( const DrivenDelayClock & ) = delete;
        ~DrivenDelayClock() { Game::setDelayClock( {} ); }

        void advance( const uint64_t ms ) { _nowMs += ms; }
        uint64_t now() const { return _nowMs; }

    private:
        uint64_t _nowMs{ 1000000 };
    };

    // How many sounds have ended on all channels so far: a sound that was started either
    // still plays or has raised this count.
    uint64_t soundsEndedSoFar()
    {
        uint64_t ended = 0;
        for ( int channel = 0; channel < Mixer::getChannelCount(); ++channel ) {
            ended += Mixer::getChannelEnds( channel );
        }
        return ended;
    }

    bool soundStarted( const uint64_t endedBefore )
    {
        return Mixer::isPlaying( -1 ) || soundsEndedSoFar() > endedBefore;
    }

    // An endless sound on a channel of its own, as an ambient loop of the map would be.
    int startEndlessChannel()
    {
        const std::vector<uint8_t> & wav = AGG::GetWAV( M82::CATSND00 );
        return Mixer::Play( wav.data(), static_cast<uint32_t>( wav.size() ), -1, true );
    }
} // namespace

TEST( BattleKitSounds, TheDataSetHoldsEveryBattleSoundAndTune )
{
    const std::vector<int> & sounds = kit::battleSoundIds();
    // Spot checks of each source of the list: the screen's opening sound, a named animation
    // sound, a spell's sound, a monster's move and a flyer's take-off and landing.
    const std::vector<int> expected{ M82::PREBATTL,
                                     M82::DRAWBRG,
                                     M82::FromSpell( Spell::FIREBALL ),
                                     norvane::getMonsterData( Monster::PEASANT ).sounds.movement,
                                     norvane::getMonsterData( Monster::VAMPIRE ).sounds.takeoff,
                                     norvane::getMonsterData( Monster::VAMPIRE ).sounds.landing };
    for ( const int sound : expected ) {
        EXPECT_NE( sound, M82::UNKNOWN );
        EXPECT_NE( std::find( sounds.begin(), sounds.end(), sound ), sounds.end() ) << M82::GetString( sound );
    }
    EXPECT_EQ( std::find( sounds.begin(), sounds.end(), M82::UNKNOWN ), sounds.end() );

    // Read back through the program's sound archives from the whole data set.
    kit::SoundArchives archives{ kit::datasetBaseEntries() };
    const std::vector<uint8_t> samples = kit::m82Sound( kit::m82SamplesFor( kit::battleSoundMs ) );
    for ( const int sound : sounds ) {
        EXPECT_EQ( AGG::ReadMusicChunk( M82::GetString( sound ), false ), samples ) << M82::GetString( sound );
    }
    for ( const int music : { MUS::BATTLE_1, MUS::BATTLE_2, MUS::BATTLE_3 } ) {
        for ( const bool expansionTunes : { false, true } ) {
            const std::string name = XMI::GetString( XMI::FromMUS( music, expansionTunes ) );
            EXPECT_FALSE( AGG::ReadMusicChunk( name, false ).empty() ) << name;
        }
    }
}

TEST( BattleKitSounds, ASoundPlaysAndItsWaitEndsWithinItsBound )
{
    kit::AudioDevice device;
    kit::SoundArchives archives{ kit::datasetBattleSoundEntries() };
    kit::SoundState state;
    DrivenDelayClock clock;
    ASSERT_TRUE( Audio::isValid() );

    // The sound lasts 49 ms of samples; the wait may add half a second to it.
    EXPECT_EQ( Battle::SoundLengthMs( M82::GOODLUCK ), 49U );

    const uint64_t endedBefore = soundsEndedSoFar();
    AGG::PlaySound( M82::GOODLUCK, false );
    EXPECT_TRUE( soundStarted( endedBefore ) );

    // The animations' loop: step the clock until the sound is over or its bound has run out.
    const Battle::SoundWait wait( M82::GOODLUCK );
    EXPECT_EQ( wait.boundMs(), 549U );
    const uint64_t start = clock.now();
    while ( wait.soundPlaying() ) {
        clock.advance( 10 );
    }
    EXPECT_LE( clock.now() - start, wait.boundMs() + 10 );
}

TEST( BattleKitSounds, AWaitEndsAtItsBoundWhileAnotherChannelPlaysOn )
{
    kit::AudioDevice device;
    kit::SoundArchives archives{ kit::datasetBattleSoundEntries() };
    kit::SoundState state;
    DrivenDelayClock clock;
    ASSERT_TRUE( Audio::isValid() );

    const int endless = startEndlessChannel();
    ASSERT_GE( endless, 0 );

    AGG::PlaySound( M82::ARMGEDN, false );
    const Battle::SoundWait wait( M82::ARMGEDN );
    ASSERT_EQ( wait.boundMs(), 549U );
    clock.advance( wait.boundMs() - 1 );
    EXPECT_TRUE( wait.soundPlaying() );
    clock.advance( 1 );
    EXPECT_FALSE( wait.soundPlaying() );
    EXPECT_TRUE( Mixer::isPlaying( endless ) );
    Mixer::Stop( endless );
}

TEST( BattleKitSounds, TheScreenStopsEarlierSoundsAndPlaysItsOwnAtOnce )
{
    kit::VideoSession session;
    ASSERT_TRUE( session.isReady() );
    norvane::Display::instance().resize( 640, 480 );
    std::vector<kit::AggEntry> sheets = kit::datasetWidgetEntries();
    const std::vector<kit::AggEntry> & mapSheets = kit::datasetMapSheetEntries();
    sheets.insert( sheets.end(), mapSheets.begin(), mapSheets.end() );
    // Every test of the program serves the Peasant the data set's record (the program keeps the first it reads).
    sheets.push_back( { Bin_Info::GetFilename( Monster::PEASANT ), kit::frmBytes( kit::datasetPeasantRecord() ) } );
    kit::SheetDataSet data{ sheets };

    kit::AudioDevice device;
    kit::SoundArchives archives{ kit::datasetBattleSoundEntries() };
    kit::SoundState state;
    ASSERT_TRUE( Audio::isValid() );

    const int endless = startEndlessChannel();
    ASSERT_GE( endless, 0 );
    const uint64_t endlessEndsBefore = Mixer::getChannelEnds( endless );
    const uint64_t endedBefore = soundsEndedSoFar();

    std::vector<AGG::AudioRequest> heard;
    AGG::SetAudioRequestListener( [&heard]( const AGG::AudioRequest & request ) { heard.push_back( request ); } );
    Battle::Interface::SetMaker(
        []( Battle::Arena & arena, const int32_t tileIndex ) { return std::make_unique<Battle::BattleScreen>( arena, tileIndex ); } );

    bool endlessHalted = false;
    bool ownSoundStarted = false;
    {
        auto battle = kit::BattleBuilder().attacker( Monster::PEASANT, 10 ).defender( Monster::GOBLIN, 5 ).shown().build();
        EXPECT_NE( dynamic_cast<Battle::BattleScreen *>( Battle::Arena::GetInterface() ), nullptr );
        endlessHalted = Mixer::getChannelEnds( endless ) > endlessEndsBefore;
        // Played, not queued: as the constructor returns the sound is on a channel, or over
        // already, beside the halted endless one.
        ownSoundStarted = Mixer::isPlaying( -1 ) || soundsEndedSoFar() >= endedBefore + 2;
    }
    Battle::Interface::SetMaker( {} );
    AGG::SetAudioRequestListener( nullptr );

    ASSERT_FALSE( heard.empty() );
    EXPECT_FALSE( heard.front().music );
    EXPECT_EQ( heard.front().id, M82::PREBATTL );
    EXPECT_FALSE( heard.front().loop );
    EXPECT_EQ( std::count_if( heard.begin(), heard.end(),
                              []( const AGG::AudioRequest & request ) { return !request.music && request.id == M82::PREBATTL; } ),
               1 );
    EXPECT_TRUE( endlessHalted );
    EXPECT_TRUE( ownSoundStarted );
}
