/*
 * Keeps small shared values in file-local variables behind getters and setters, and computes the
 * rating, the final score and the troop-size texts on request. The score multiplies a day score by
 * GetRating, which in turn asks getDifficulty, so a change to either carries through to the score.
 * SavePlayers and LoadPlayers share one remembered setup: a later save replaces the earlier one,
 * and a load must name the same map to get it back. The rest passes on values from Settings and
 * GameStatic or starts a sound.
 */
#include "game.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "agg_async.h"
#include "army.h"
#include "difficulty.h"
#include "game_static.h"
#include "interface_basic.h"
#include "m82.h"
#include "mus.h"
#include "players.h"
#include "rand.h"
#include "settings.h"
#include "skill.h"
#include "tools.h"
#include "world.h"

namespace {
    std::atomic<int> currentMusic{ MUS::UNKNOWN };

    uint32_t mapsAnimationFrame = 0;

    uint16_t loadVersion = Game::SAVE_FORMAT_VERSION;

    bool updateSoundsOnFocusUpdate = true;

    // The static inside the function is built on first use, so a call made while globals of other
    // files are still being constructed finds a valid string.
    std::string & lastSaveName()
    {
        static std::string name;
        return name;
    }
} // namespace

int Game::CurrentMusic()
{
    return currentMusic.load();
}

void Game::SetCurrentMusic( const int mus )
{
    currentMusic.store( mus, std::memory_order_seq_cst );
}

// Gives the counter itself, not a copy: an increment through the reference is seen by later
// readers, and a caller that needs a fixed step has to copy the value.
uint32_t & Game::MapsAnimationFrame()
{
    return mapsAnimationFrame;
}

uint16_t Game::GetLoadVersion()
{
    return loadVersion;
}

void Game::SetLoadVersion( const uint16_t version )
{
    loadVersion = version;
}

// In a campaign the stored GameDifficulty is not consulted; the file info of the current map
// decides.
int Game::getDifficulty()
{
    const Settings & conf = Settings::Get();
    return conf.isCampaignGameType() ? conf.CurrentFileInfo().difficulty : conf.GameDifficulty();
}

void Game::saveDifficulty( const int difficulty )
{
    Settings::Get().SetGameDifficulty( difficulty );
}

void Game::SetLastSavename( const std::string & name )
{
    lastSaveName() = name;
}

const std::string & Game::GetLastSavename()
{
    return lastSaveName();
}

void Game::SetUpdateSoundsOnFocusUpdate( const bool update )
{
    updateSoundsOnFocusUpdate = update;
}

bool Game::UpdateSoundsOnFocusUpdate()
{
    return updateSoundsOnFocusUpdate;
}

// Adds a map part of 50 to 130 and a part of 0 to 90 for the difficulty in force, so the result
// runs from 50 to 220. A hard map played at expert gives 90 + 70 = 160. Values not listed take the
// default branches: 50 for the map, nothing added for the other.
int Game::GetRating()
{
    int rating = 50;
    switch ( Settings::Get().MapsDifficulty() ) {
        case Difficulty::NORMAL:
            rating = 70;
            break;
        case Difficulty::HARD:
            rating = 90;
            break;
        case Difficulty::EXPERT:
        case Difficulty::IMPOSSIBLE:
            rating = 130;
            break;
        default:
            break;
    }

    switch ( getDifficulty() ) {
        case Difficulty::NORMAL:
            rating += 30;
            break;
        case Difficulty::HARD:
            rating += 50;
            break;
        case Difficulty::EXPERT:
            rating += 70;
            break;
        case Difficulty::IMPOSSIBLE:
            rating += 90;
            break;
        default:
            break;
    }
    return rating;
}

// Scales the days by the map size, turns them into a day score between 200 and 20, then applies
// the rating. Day 90 on a map 72 wide gives b = 9000 and c = 90, so the day score is 170 - 45 =
// 125; with a rating of 160 the result is 125 * 160 / 100 = 200.
int Game::GetGameOverScores()
{
    uint32_t sizeFactor = 0;
    switch ( Settings::Get().MapsSize().width ) {
        case 36:
            sizeFactor = 140;
            break;
        case 72:
            sizeFactor = 100;
            break;
        case 108:
            sizeFactor = 80;
            break;
        case 144:
            sizeFactor = 60;
            break;
        // Any other width leaves the factor at 0, which makes c 0 and the day score 200 on every
        // day.
        default:
            break;
    }

    const uint32_t b = sizeFactor * World::Get().CountDay();
    const uint32_t c = b / 100;

    // The pieces meet without jumps: 140 at c = 60, 110 at 120, 50 at 360, 20 at 600.
    uint32_t dayScore = 20;
    if ( c <= 60 ) {
        dayScore = 200 - c;
    }
    else if ( c <= 120 ) {
        dayScore = 170 - b / 200;
    }
    else if ( c <= 360 ) {
        dayScore = 140 - b / 400;
    }
    else if ( c <= 600 ) {
        dayScore = 95 - b / 800;
    }

    // The product comes before the division, since 160 / 100 alone would truncate to 1.
    return static_cast<int>( dayScore * static_cast<uint32_t>( GetRating() ) / 100 );
}

int Game::GetLostTownDays()
{
    return static_cast<int>( GameStatic::GetGameOverLostDays() );
}

int Game::GetViewDistance( const uint32_t kind )
{
    return static_cast<int>( GameStatic::GetOverViewDistance( kind ) );
}

int Game::GetWhirlpoolPercent()
{
    return static_cast<int>( GameStatic::GetLostOnWhirlpoolPercent() );
}

int Game::GetKingdomColors()
{
    return Settings::Get().GetPlayers().GetColors();
}

int Game::GetActualKingdomColors()
{
    return Settings::Get().GetPlayers().GetActualColors();
}

namespace {
    struct SavedPlayer
    {
        int color;
        int race;
        int control;
        int friends;
        std::string name;
    };

    std::string & lastMapFileName()
    {
        static std::string name;
        return name;
    }

    std::vector<SavedPlayer> & savedPlayers()
    {
        static std::vector<SavedPlayer> players;
        return players;
    }

    // Compares whole values, so a control value that combines CONTROL_HUMAN with another bit is
    // not counted.
    size_t countHumanControlled( const std::vector<int> & controls )
    {
        return static_cast<size_t>( std::count( controls.begin(), controls.end(), CONTROL_HUMAN ) );
    }
} // namespace

void Game::SavePlayers( const std::string & mapFileName, const Players & players )
{
    lastMapFileName() = mapFileName;
    std::vector<SavedPlayer> & saved = savedPlayers();
    // Without this the size check in LoadPlayers would also count the players of an earlier map.
    saved.clear();
    for ( const std::unique_ptr<Player> & player : players.getVector() ) {
        saved.push_back( { player->GetColor(), player->GetRace(), player->GetControl(), player->GetFriends(), player->GetName() } );
    }
}

// Makes all its checks before it touches `players`, so a mismatch leaves the list as it was given.
// Until the first SavePlayers the remembered name is empty and a named map matches nothing.
void Game::LoadPlayers( const std::string & mapFileName, Players & players )
{
    const std::vector<SavedPlayer> & saved = savedPlayers();
    if ( mapFileName != lastMapFileName() || players.getVector().size() != saved.size() ) {
        return;
    }

    std::vector<int> savedControls;
    std::vector<int> givenControls;
    for ( const SavedPlayer & player : saved ) {
        savedControls.push_back( player.control );
    }
    for ( const std::unique_ptr<Player> & player : players.getVector() ) {
        givenControls.push_back( player->GetControl() );
    }
    if ( countHumanControlled( savedControls ) != countHumanControlled( givenControls ) ) {
        return;
    }

    // The remembered players were listed in colour order, as Init makes them again.
    int colors = 0;
    for ( const SavedPlayer & player : saved ) {
        // Init takes one mask of colours: 1 and 4 give 5.
        colors |= player.color;
    }
    players.Init( colors );
    for ( const SavedPlayer & copy : saved ) {
        // Looked up by colour after Init, because the fields have to go to the players it has just
        // set up.
        Player * player = Players::Get( copy.color );
        if ( player == nullptr ) {
            continue;
        }
        player->SetRace( copy.race );
        player->SetControl( copy.control );
        player->SetFriends( copy.friends );
        player->SetName( copy.name );
    }
}

std::string Game::CountThievesGuild( const uint32_t count, const int guilds )
{
    return guilds == 1 ? "???" : Army::SizeString( count );
}

std::string Game::CountScoute( const uint32_t count, const int scoutingLevel, const bool shortForm )
{
    switch ( scoutingLevel ) {
        case Skill::Level::EXPERT:
            if ( !shortForm ) {
                return std::to_string( count );
            }
            // Counts past the largest int would turn negative on their way to the short form, which has only one
            // form for them.
            return count > static_cast<uint32_t>( std::numeric_limits<int>::max() ) ? std::to_string( count / 1000000 ) + "M"
                                                                                    : GetStringShort( static_cast<int>( count ) );
        case Skill::Level::BASIC:
        case Skill::Level::ADVANCED: {
            // The shown range always holds the true count; where it lies around it changes each time. The upper end of
            // a count near the top of its type lies past it, so the ends are 64-bit.
            const double spread = static_cast<double>( count ) * ( scoutingLevel == Skill::Level::BASIC ? 30 : 15 ) / 100;
            // Adding 0.5 before the floor rounds to the nearest number. A count of 100 at the
            // basic level has a spread of 30 and the ends 70 and 130; a count of 1 gives 1.2 and
            // 1.8, both 1, and is shown as a single number.
            const uint64_t low = static_cast<uint64_t>( std::floor( count - spread + 0.5 ) );
            const uint64_t high = static_cast<uint64_t>( std::floor( count + spread + 0.5 ) );
            // The draw picks a place within the range: its offset from the low end, which fits 32 bits.
            const uint64_t drawn = low + Rand::Get( 0, static_cast<uint32_t>( high - low ) );
            // The draw replaces the end on its own side of the count and the other end stays. For
            // 100, a draw of 85 gives 85-130, a draw of 110 gives 70-110, and a draw of exactly
            // 100 becomes the low end, 100-130.
            const uint64_t first = drawn > count ? low : drawn;
            const uint64_t second = drawn > count ? drawn : high;
            return first == second ? std::to_string( first ) : std::to_string( first ) + "-" + std::to_string( second );
        }
        default:
            return Army::SizeString( count );
    }
}

void Game::PlayPickupSound()
{
    // Needs seven consecutive sound ids from PICKUP01 on, for the offsets 0 to 6.
    const int sound = M82::PICKUP01 + static_cast<int>( Rand::Get( 0, 6 ) );
    AGG::PlaySound( sound, false );
}
