/*
 * Decides whether the running game has ended and tells the player how. The check first drops the
 * colours whose kingdoms are out of play, then follows one path for a single human and another for
 * several. Both ask the world for a condition code, pass it to the dialog functions, which pick a
 * text and start the music, and turn it into the next game mode. The colours, the last result and
 * the play-on flag live in one shared Result, which saved games carry. Two further functions put
 * the same condition codes into words without touching that state.
 */
#include "game_over.h"

#include "agg_async.h"
#include "artifact.h"
#include "campaign_savedata.h"
#include "castle.h"
#include "color.h"
#include "dialog.h"
#include "dialog_message.h"
#include "game.h"
#include "game_highscores.h"
#include "game_video.h"
#include "heroes.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "players.h"
#include "serialize.h"
#include "settings.h"
#include "tools.h"
#include "translations.h"
#include "turn_dialogs.h"
#include "ui_text.h"
#include "world.h"

namespace {
    constexpr int musicVictory = 43;
    constexpr int musicLostGame = 19;

    // The dragon city condition of a campaign scenario.
    constexpr int campaignVictoryDragonCity = 1;

    // Callers must test the result: null stands for no town at that position, and a map may name
    // such a place.
    const Castle * townAt( const norvane::Point & position )
    {
        return world.getCastleEntrance( position );
    }

    // Works on the text after translation, so a translation has to keep the %{name} marker for the
    // name to appear.
    void fillTownName( std::string & text, const norvane::Point & position )
    {
        // Without a town there the placeholder stays: the map's condition names a place that is gone.
        const Castle * town = townAt( position );
        if ( town != nullptr ) {
            StringReplace( text, "%{name}", town->GetName() );
        }
    }

    // An empty text is a normal case: the dialog functions have no wording for some codes,
    // WINS_ALL among them, and then only their music is heard.
    void showEndMessage( const std::string & text )
    {
        if ( !text.empty() ) {
            Dialog::Message( "", text, LegacyFont::NORMAL, Dialog::BUTTONS_OK );
        }
    }

    // The switch compares the whole code, so a text is found only for a single condition, not for
    // a set of several bits.
    void DialogWins( const uint32_t code )
    {
        const Settings & conf = Settings::Get();
        std::string body;

        // This campaign condition comes before the code: when it is the scenario's goal, the
        // dragon city text is shown whatever code the world reported.
        if ( conf.isCampaignGameType() && Campaign::getCurrentScenarioVictoryCondition() == campaignVictoryDragonCity ) {
            body = Translation::gettext( "Dragon city has fallen!  You are now the Master of the Dragons." );
        }
        else {
            switch ( code ) {
                case GameOver::WINS_TOWN:
                    body = Translation::gettext( "You captured %{name}!\nYou are victorious." );
                    fillTownName( body, conf.WinsMapsPositionObject() );
                    break;
                case GameOver::WINS_HERO: {
                    body = Translation::gettext( "You have captured the enemy hero %{name}!\nYour quest is complete." );
                    // Without a hero the marker stays in the text, as it does for a missing town.
                    const Heroes * hero = world.GetHeroesCondWins();
                    if ( hero != nullptr ) {
                        StringReplace( body, "%{name}", hero->GetName() );
                    }
                    break;
                }
                case GameOver::WINS_ARTIFACT:
                    body = Translation::gettext( "You have found the %{name}.\nYour quest is complete." );
                    // The ultimate artifact is told by a fixed name; the artifact id is read only
                    // when the map asks for an ordinary one.
                    if ( conf.WinsFindUltimateArtifact() ) {
                        StringReplace( body, "%{name}", Translation::gettext( "Ultimate Artifact" ) );
                    }
                    else {
                        StringReplace( body, "%{name}", Artifact( conf.WinsFindArtifactID() ).GetName() );
                    }
                    break;
                case GameOver::WINS_SIDE:
                    body = Translation::gettext( "The enemy is beaten.\nYour side has triumphed!" );
                    break;
                case GameOver::WINS_GOLD:
                    body = Translation::gettext( "You have built up over %{count} gold in your treasury.\nAll enemies bow before your wealth and power." );
                    StringReplace( body, "%{count}", static_cast<int>( conf.WinsAccumulateGold() ) );
                    break;
                default:
                    break;
            }
        }

        // The music starts first because the message waits for the player: the other way round it
        // would begin only after the text was closed.
        AGG::PlayMusic( musicVictory, false, true );
        showEndMessage( body );
    }

    // Covers two groups of codes: the player's own losses, and another kingdom reaching the map's
    // victory condition. The second group therefore fills its texts from the Wins settings, not
    // from the Loss ones.
    void DialogLoss( const uint32_t code )
    {
        const Settings & conf = Settings::Get();
        std::string body;

        switch ( code ) {
            case GameOver::LOSS_ALL:
                body = Translation::gettext( "You have been eliminated from the game!!!" );
                break;
            case GameOver::LOSS_TOWN:
                body = Translation::gettext( "The enemy has captured %{name}!\nThey are triumphant." );
                fillTownName( body, conf.LossMapsPositionObject() );
                break;
            case GameOver::LOSS_HERO: {
                body = Translation::gettext( "You have lost the hero %{name}.\nYour quest is over." );
                const Heroes * hero = world.GetHeroesCondLoss();
                // Here a missing hero gives an empty name, while the other hero texts in these two
                // functions keep the marker.
                StringReplace( body, "%{name}", hero != nullptr ? hero->GetName() : std::string() );
                break;
            }
            case GameOver::LOSS_TIME:
                body = Translation::gettext( "You have failed to complete your quest in time.\nAll is lost." );
                break;
            case GameOver::LOSS_ENEMY_WINS_TOWN:
                body = Translation::gettext( "The enemy has captured %{name}!\nThey are triumphant." );
                // The town lost here is the one the map sets as the goal of victory, hence the
                // victory position; LOSS_TOWN above uses the loss position.
                fillTownName( body, conf.WinsMapsPositionObject() );
                break;
            case GameOver::LOSS_ENEMY_WINS_HERO: {
                body = Translation::gettext( "The enemy has captured the hero %{name}!\nYour quest is a failure." );
                const Heroes * hero = world.GetHeroesCondWins();
                if ( hero != nullptr ) {
                    StringReplace( body, "%{name}", hero->GetName() );
                }
                break;
            }
            case GameOver::LOSS_ENEMY_WINS_ARTIFACT:
                body = Translation::gettext( "The enemy has found the %{name}.\nYour quest is a failure." );
                // A map that asks for the ultimate artifact names no artifact of its own: tell it as the victory does.
                if ( conf.WinsFindUltimateArtifact() ) {
                    StringReplace( body, "%{name}", Translation::gettext( "Ultimate Artifact" ) );
                }
                else {
                    StringReplace( body, "%{name}", Artifact( conf.WinsFindArtifactID() ).GetName() );
                }
                break;
            case GameOver::LOSS_ENEMY_WINS_GOLD:
                body = Translation::gettext(
                    "The enemy has built up over %{count} gold in his treasury.\nYou must bow done in defeat before his wealth and power." );
                StringReplace( body, "%{count}", static_cast<int>( conf.WinsAccumulateGold() ) );
                break;
            default:
                break;
        }

        AGG::PlayMusic( musicLostGame, false, true );
        showEndMessage( body );
    }

    // The audio is reset first so that the music begun by DialogWins or DialogLoss does not run on
    // under the video. Call it after the message, or that music is cut off while the text is still
    // being read.
    norvane::GameMode endWithVideo( const char * video, const Video::VideoAction action )
    {
        AGG::ResetAudio();
        Video::ShowVideo( video, action );
        return norvane::GAME_MAIN_MENU;
    }

    // Every defeat in this check ends here, with or without a message before it. The video repeats
    // until the player reacts, whereas the victory video plays once and then waits.
    norvane::GameMode endInDefeat()
    {
        return endWithVideo( "LOSE.SMK", Video::LOOP_UNTIL_INPUT );
    }
} // namespace

// Expects exactly one condition. A combined set such as WINS_TOWN with WINS_ALL matches no case
// and gives "None", and so do the codes for an enemy's victory.
const char * GameOver::GetString( const uint32_t code )
{
    switch ( code ) {
        case WINS_ALL:
            return Translation::gettext( "Defeat all enemy heroes and capture all enemy towns and castles." );
        case WINS_TOWN:
            return Translation::gettext( "Capture a specific town." );
        case WINS_HERO:
            return Translation::gettext( "Defeat a specific hero." );
        case WINS_ARTIFACT:
            return Translation::gettext( "Find a specific artifact." );
        case WINS_SIDE:
            return Translation::gettext( "Your side defeats the opposing side." );
        case WINS_GOLD:
            return Translation::gettext( "Accumulate a large amount of gold." );
        case LOSS_ALL:
            return Translation::gettext( "Lose all your heroes and towns." );
        case LOSS_TOWN:
            return Translation::gettext( "Lose a specific town." );
        case LOSS_HERO:
            return Translation::gettext( "Lose a specific hero." );
        case LOSS_TIME:
            return Translation::gettext( "Run out of time. (Fail to win by a certain point.)" );
        default:
            return "None";
    }
}

// Takes either a victory set or a loss set. Special conditions are tried in a fixed order and the
// first bit found is the one told, so a set with both a town and a hero names the town. The text
// has no wording for a condition whose town or hero is gone.
std::string GameOver::GetActualDescription( const uint32_t conditions )
{
    const Settings & conf = Settings::Get();
    std::string text;

    // Compares the whole value, not a bit: WINS_ALL alone is told here, while WINS_ALL together
    // with WINS_GOLD goes on to the gold branch and gets the general victory added below.
    if ( conditions == WINS_ALL || conditions == WINS_SIDE ) {
        text = Translation::gettext( "Defeat all enemy heroes and capture all enemy towns and castles." );
    }
    else if ( ( conditions & WINS_TOWN ) != 0 ) {
        const Castle * town = townAt( conf.WinsMapsPositionObject() );
        if ( town != nullptr ) {
            text = town->isCastle() ? Translation::gettext( "Capture the castle '%{name}'." ) : Translation::gettext( "Capture the town '%{name}'." );
            StringReplace( text, "%{name}", town->GetName() );
        }
    }
    else if ( ( conditions & WINS_HERO ) != 0 ) {
        const Heroes * hero = world.GetHeroesCondWins();
        if ( hero != nullptr ) {
            text = Translation::gettext( "Defeat the hero '%{name}'." );
            StringReplace( text, "%{name}", hero->GetName() );
        }
    }
    else if ( ( conditions & WINS_ARTIFACT ) != 0 ) {
        if ( conf.WinsFindUltimateArtifact() ) {
            text = Translation::gettext( "Find the ultimate artifact." );
        }
        else {
            text = Translation::gettext( "Find the '%{name}' artifact." );
            StringReplace( text, "%{name}", Artifact( conf.WinsFindArtifactID() ).GetName() );
        }
    }
    else if ( ( conditions & WINS_GOLD ) != 0 ) {
        text = Translation::gettext( "Accumulate %{count} gold." );
        StringReplace( text, "%{count}", static_cast<int>( conf.WinsAccumulateGold() ) );
    }

    // Only for a mixed set: with WINS_ALL alone the sentence above has already said this.
    if ( conditions != WINS_ALL && ( conditions & WINS_ALL ) != 0 ) {
        text += Translation::gettext( ", or you may win by defeating all enemy heroes and capturing all enemy towns and castles." );
    }

    // Also a whole-value test. A loss set with a special condition tells that condition alone;
    // unlike for victories, nothing is added about losing everything.
    if ( conditions == LOSS_ALL ) {
        text = Translation::gettext( "Lose all your heroes and towns." );
    }
    else if ( ( conditions & LOSS_TOWN ) != 0 ) {
        const Castle * town = townAt( conf.LossMapsPositionObject() );
        if ( town != nullptr ) {
            text = town->isCastle() ? Translation::gettext( "Lose the castle '%{name}'." ) : Translation::gettext( "Lose the town '%{name}'." );
            StringReplace( text, "%{name}", town->GetName() );
        }
    }
    else if ( ( conditions & LOSS_HERO ) != 0 ) {
        const Heroes * hero = world.GetHeroesCondLoss();
        if ( hero != nullptr ) {
            text = Translation::gettext( "Lose the hero: %{name}." );
            StringReplace( text, "%{name}", hero->GetName() );
        }
    }
    else if ( ( conditions & LOSS_TIME ) != 0 ) {
        // Days count from 1; a month is four weeks of seven days.
        const uint32_t day = conf.LossCountDays() - 1;
        text = Translation::gettext( "Fail to win by the end of month %{month}, week %{week}, day %{day}." );
        // For a count of 45, day is 44: 44 % 7 + 1 gives day 3, 44 % 28 / 7 + 1 gives week 3 and
        // 44 / 28 + 1 gives month 2. Without the subtraction a count of 28 would be told as the
        // first day of month 2. The count has to be at least 1.
        StringReplace( text, "%{day}", static_cast<int>( day % 7 + 1 ) );
        StringReplace( text, "%{week}", static_cast<int>( ( day % 28 ) / 7 + 1 ) );
        StringReplace( text, "%{month}", static_cast<int>( day / 28 + 1 ) );
    }

    return text;
}

// The instance is made on the first call and lives until the program ends; it cannot be copied, so
// everyone who asks shares the same state.
GameOver::Result & GameOver::Result::Get()
{
    static Result result;
    return result;
}

// Has to run once the players of the new game are known, because the colours are read here and the
// check afterwards only takes some away.
void GameOver::Result::Reset()
{
    // The installed check belongs to whoever installed it and stays.
    _colors = Game::GetKingdomColors();
    _result = 0;
    _continueAfterVictory = false;
}

// An installed check replaces the whole default one: no colour is removed and no message or video
// is shown unless it does so itself.
norvane::GameMode GameOver::Result::LocalCheckGameOver()
{
    return _check ? _check() : checkGameOver();
}

// The sweep over the colours runs before either path, so that a kingdom which has just fallen is
// announced and dropped even when the game goes on.
norvane::GameMode GameOver::Result::checkGameOver()
{
    const int humans = Players::HumanColors();
    // A number with one bit set shares no bit with itself minus one: 4 & 3 is 0, so one human,
    // while 5 & 4 is 4, so several. Zero would pass that test too and is excluded; with no human
    // at all the other path ends the game.
    const bool singleHuman = humans != 0 && ( humans & ( humans - 1 ) ) == 0;

    // The check runs after every action of a turn: walk the colour bits instead of building colour lists.
    bool humanInPlay = false;
    // Relies on the colours being neighbouring bits from BLUE to PURPLE, so that one shift reaches
    // the next.
    for ( int color = Color::BLUE; color <= Color::PURPLE; color <<= 1 ) {
        if ( ( _colors & color ) == 0 ) {
            continue;
        }
        if ( world.GetKingdom( color ).isPlay() ) {
            humanInPlay = humanInPlay || ( humans & color ) != 0;
            continue;
        }
        // The single human hears of his own end from the defeat message instead.
        if ( !singleHuman || color != humans ) {
            Game::DialogPlayers( color, Translation::gettext( "%{color} player has been vanquished!" ) );
        }
        // With the bit gone the colour is skipped from the next check on, which is why its
        // farewell appears only once.
        _colors &= ~color;
    }

    return singleHuman ? checkSingleHuman( humans ) : checkSeveralHumans( humanInPlay );
}

// Judges only the player whose turn it is. The codes stay in local variables, so the stored result
// is not changed by a game of several humans.
norvane::GameMode GameOver::Result::checkSeveralHumans( const bool humanInPlay )
{
    // Each colour that fell has been announced by the sweep, so the video follows without a defeat
    // text.
    if ( !humanInPlay ) {
        return endInDefeat();
    }

    const Kingdom & kingdom = world.GetKingdom( Settings::Get().GetPlayers().getCurrentColor() );
    // On a computer's turn, or for a player already out, there is nothing to tell; the game goes
    // on for the remaining humans.
    if ( !kingdom.isPlay() || !kingdom.isControlHuman() ) {
        return norvane::GAME_NONE;
    }

    // Victory is tested before loss, so it counts when both hold at once. One human's win ends the
    // game for all of them.
    const uint32_t wins = world.CheckKingdomWins( kingdom );
    if ( ( wins & WINS ) != 0 ) {
        DialogWins( wins );
        return endWithVideo( "WIN.SMK", Video::PLAY_THEN_WAIT );
    }

    // A lost town or the loss of everything does not end a game of several humans: the others play on.
    const uint32_t loss = world.CheckKingdomLoss( kingdom );
    // COND_NONE leaves here as well, since it equals neither code and has no bit of the mask. The
    // enemy's victories are tested by mask because they are four separate bits.
    if ( loss != LOSS_HERO && loss != LOSS_TIME && ( loss & LOSS_ENEMY_WINS ) == 0 ) {
        return norvane::GAME_NONE;
    }
    DialogLoss( loss );
    return endInDefeat();
}

// The argument must hold exactly one colour bit, as it is used directly to look up the kingdom.
norvane::GameMode GameOver::Result::checkSingleHuman( const int humanColor )
{
    const Kingdom & kingdom = world.GetKingdom( humanColor );
    // While the kingdom is not under human control nothing is judged, and the stored result keeps
    // its last value.
    if ( !kingdom.isControlHuman() ) {
        return norvane::GAME_NONE;
    }

    if ( !_continueAfterVictory ) {
        // The victory conditions are asked first, so a player who meets a victory and a loss
        // condition in the same check wins.
        _result = world.CheckKingdomWins( kingdom );

        if ( ( _result & WINS ) != 0 ) {
            DialogWins( _result );
            // A campaign leaves before the video and the offer to play on: the completion mode
            // takes over, with the winning code still in the stored result.
            if ( Settings::Get().isCampaignGameType() ) {
                return norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO;
            }

            AGG::ResetAudio();
            Video::ShowVideo( "WIN.SMK", Video::PLAY_THEN_WAIT );

            // Playing on needs both the setting and a kingdom still in play; otherwise the high
            // scores come at once, without a question.
            if ( !Settings::Get().ExtGameContinueAfterVictory() || !kingdom.isPlay() ) {
                return norvane::GAME_HIGHSCORES;
            }
            if ( Dialog::Message( "", Translation::gettext( "Do you wish to continue the game?" ), LegacyFont::NORMAL, Dialog::BUTTONS_YES_NO )
                 != Dialog::YES ) {
                return norvane::GAME_HIGHSCORES;
            }

            _continueAfterVictory = true;
            // The score is recorded now; the game goes on from where it stood.
            Game::HighScores();
            Interface::Basic & adventure = Interface::Basic::Get();
            // The high scores were shown over the adventure map, so the whole of it is marked for
            // drawing again.
            adventure.ResetFocus( 1 );
            adventure.SetRedraw( Interface::REDRAW_ALL );
            return norvane::GAME_NONE;
        }

        // A kingdom out of play counts as having lost everything, without asking the world for a
        // more particular loss.
        _result = kingdom.isPlay() ? world.CheckKingdomLoss( kingdom ) : LOSS_ALL;
    }
    else if ( !kingdom.isPlay() ) {
        _result = LOSS_ALL;
    }

    if ( _result == COND_NONE ) {
        return norvane::GAME_NONE;
    }
    if ( _result == LOSS_ALL ) {
        // The defeat text only while a town or days of grace remain; the video comes in any case.
        if ( kingdom.GetCountCastle() > 0 || kingdom.GetLostTownDays() != 0 ) {
            // DialogLoss also starts the defeat music, so where the text is left out the music is
            // too.
            DialogLoss( LOSS_ALL );
        }
        return endInDefeat();
    }

    DialogLoss( _result );
    return endInDefeat();
}

// The order of the three fields is the saved form: the reading operator has to take them in the
// same order, and a change to one side needs the same change to the other.
StreamBase & GameOver::operator<<( StreamBase & stream, const Result & result )
{
    return stream << result._colors << result._result << result._continueAfterVictory;
}

StreamBase & GameOver::operator>>( StreamBase & stream, Result & result )
{
    stream >> result._colors >> result._result >> result._continueAfterVictory;
    // The check looks up a kingdom for every colour it holds: only the six players' colours are taken.
    if ( ( result._colors & ~Color::ALL ) != 0 ) {
        // The fields have already been overwritten at this point, so whoever loads a game must
        // look at the stream's state before using the result.
        stream.setfail( true );
    }
    return stream;
}
