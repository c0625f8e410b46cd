// Small pieces of game state that many parts of the program share: the music track
// now playing, the animation counter of the adventure map, the difficulty in force and
// its rating, the final score, the format version of the saved game being read and the
// last saved game, rule values passed through from the static tables, the troop-size
// texts a viewer with limited information sees, the pick-up sound, and the player
// setup remembered for a map. They live until the program exits.
//
// The current music is read and written by the main thread and by the background
// sound thread, so it is atomic; everything else belongs to the main thread.
#pragma once

#include <cstdint>
#include <string>

class Players;

namespace Game {
    // The music id of the track last started; MUS::UNKNOWN until one starts.
    int CurrentMusic();
    void SetCurrentMusic( int mus );

    // The animation step of the adventure map. Loops that animate the map advance
    // it; drawing passes its value as the tick of ICN::AnimationFrame. It wraps at
    // 2^32.
    uint32_t & MapsAnimationFrame();

    // The format version the program writes, and the one assumed whenever no saved game is being read.
    constexpr uint16_t SAVE_FORMAT_VERSION = 9803;

    // The format version of the saved game being read: the loader sets it to the file's version before it reads
    // the body and back to SAVE_FORMAT_VERSION after a successful load. Readers choose a record layout by it.
    uint16_t GetLoadVersion();
    void SetLoadVersion( uint16_t version );

    // The difficulty in force, 0 (Easy) to 4 (Impossible): a campaign plays at the difficulty of its current map,
    // any other game at the one the player chose.
    int getDifficulty();
    // Stores the difficulty the player chose.
    void saveDifficulty( int difficulty );

    // The path of the last saved or loaded game; empty after a new game starts.
    void SetLastSavename( const std::string & name );
    const std::string & GetLastSavename();

    // Whether a change of the adventure focus restarts the ambient sounds.
    void SetUpdateSoundsOnFocusUpdate( bool update );
    bool UpdateSoundsOnFocusUpdate();

    // The difficulty rating in percent: the map's difficulty and the difficulty in force.
    int GetRating();
    // The score of a won game: fewer days on a larger map score more, times the rating.
    int GetGameOverScores();

    // Days a kingdom without a town keeps playing.
    int GetLostTownDays();
    // Viewer kinds: whose fog-clearing radius GetViewDistance gives.
    enum : uint32_t
    {
        VIEW_TOWN = 1,
        VIEW_HERO = 2,
        VIEW_TELESCOPE = 3,
        VIEW_OBSERVATION_TOWER = 4,
        VIEW_MAGI_EYES = 5
    };

    // The fog-clearing radius of a viewer kind (0 none, 1 town, 2 hero, 3 per scouting
    // artifact, 4 observation tower, 5 hut or eye of the magi); 0 for any other kind.
    int GetViewDistance( uint32_t kind );
    // The percentage of a troop a whirlpool takes.
    int GetWhirlpoolPercent();

    // The colours of every player of the map, and of those still in the game.
    int GetKingdomColors();
    int GetActualKingdomColors();

    // Remembers the player setup of a map, and puts it back when the same map comes
    // back with the same number of players and of human players.
    void SavePlayers( const std::string & mapFileName, const Players & players );
    void LoadPlayers( const std::string & mapFileName, Players & players );

    // A troop's size as a viewer sees it: "???" with exactly one thieves' guild, else the size word.
    std::string CountThievesGuild( uint32_t count, int guilds );
    // The exact count at scouting level 3 (short form on request), a range around the
    // count at levels 1 and 2, the size word otherwise.
    std::string CountScoute( uint32_t count, int scoutingLevel, bool shortForm = false );

    // One of the seven pick-up sounds at random, started at once.
    void PlayPickupSound();

    // The ambient sounds of the sound-making objects around the adventure focus (nothing without audio channels),
    // and the ground music and ambient sounds of a focus on the map restarted after the audio was reset (game_env_sounds.h).
    // Both also record the request on the adventure screen.
    void EnvironmentSoundMixer();
    void restoreSoundsForCurrentFocus();
} // namespace Game
