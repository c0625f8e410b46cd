/*
 * Builds the end-of-battle windows in two layers: functions that turn battle flags into texts,
 * music and a queue of picture sheets, and modal loops that draw these and wait for the player.
 * GetSummaryOutcome picks whose view to tell and fills the queue through GetSummaryParams;
 * ShowBattleSummary then opens a SummaryWindow, draws everything once and polls events. Every pass
 * of those loops may call animate, which takes one step from the queue when the frame delay has
 * elapsed. The artifact pages reuse the same window and queue, so they must run while the
 * summary's window still exists. Both are locals, and the window's destruction gives the screen
 * back.
 */
#include "battle_summary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "army.h"
#include "artifact.h"
#include "battle_arena.h"
#include "battle_army.h"
#include "battle_loader.h"
#include "battle_scene.h"
#include "cursor.h"
#include "dialog.h"
#include "game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "heroes_base.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "monster.h"
#include "mus.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_dialog_element.h"
#include "ui_text.h"

namespace {
    // Positions from the window's top-left corner.
    constexpr norvane::Point summaryPictureOffset{ 47, 36 };
    // The text area is 270 pixels wide from this offset; headline, message, loss lines and
    // artifact name share it, so a change here moves them together.
    constexpr int32_t summaryTextLeft = 25;
    constexpr uint32_t summaryTextWidth = 270;
    constexpr int32_t summaryTitleY = 175;
    constexpr int32_t summaryMessageY = 205;
    constexpr int32_t summaryCasualtiesY = 270;
    constexpr int32_t summaryAttackerY = 285;
    constexpr int32_t summaryAttackerLossesY = 303;
    // The "None" line stands 3 pixels higher than the loss line it replaces: 300 against 303 here,
    // 360 against 363 for the defender.
    constexpr int32_t summaryAttackerNoneY = 300;
    constexpr int32_t summaryDefenderY = 345;
    constexpr int32_t summaryDefenderLossesY = 363;
    constexpr int32_t summaryDefenderNoneY = 360;
    constexpr int32_t summaryButtonsY = 410;
    constexpr int32_t summaryOkX = 120;
    constexpr int32_t summaryShadowOkX = 39;
    constexpr int32_t summaryRestartX = 168;
    constexpr int32_t necromancyOkX = 121;
    constexpr norvane::Point summaryArtifactFrameOffset{ 119, 310 };
    constexpr norvane::Point summaryArtifactOffset{ 127, 318 };
    constexpr int32_t summaryArtifactNameGap = 5;
    constexpr int32_t necromancyCountBelowSprite = 30;
    // The window's shadow lies to its left and below it.
    constexpr int32_t summaryShadowLeft = 16;
    constexpr int32_t summaryShadowDown = 15;
    constexpr norvane::Point summaryButtonShadow{ -4, 6 };

    // The generated buttons of the summary with the restart offer.
    constexpr int summaryOkSheetGood = 891;
    constexpr int summaryRestartSheetGood = 893;
    constexpr int summaryOkSheetEvil = 894;
    constexpr int summaryRestartSheetEvil = 896;

    bool summaryEvil()
    {
        return Settings::Get().ExtGameEvilInterface();
    }

    // Frame 0 of this sheet serves as the released button and frame 1 as the pressed one. The
    // choice follows the interface setting at the time of the call.
    int summaryPlainOkSheet()
    {
        return summaryEvil() ? ICN::WINCMBBE : ICN::WINCMBTB;
    }

    // TextBox wraps the text to the shared width; the coordinates are those of the output image,
    // so callers add the window's corner first.
    void summaryBlitText( const std::string & text, const int font, const int32_t x, const int32_t y, norvane::Image & output )
    {
        TextBox box( text, font, summaryTextWidth );
        box.Blit( x, y, output );
    }

    // A line of the small white font centred on the window.
    void summaryCentredLine( const char * text, const int32_t windowX, const int32_t windowWidth, const int32_t y, norvane::Image & output )
    {
        // The text is translated here, so callers pass the untranslated string, and the centring
        // uses the width of the translated line.
        const Text line( Translation::gettext( text ), LegacyFont::SMALL );
        line.Blit( windowX + ( windowWidth - line.w() ) / 2, y, output );
    }

    // Either hotkey stands for the OK button in every loop below; restart has no key here and
    // needs a click.
    bool summaryClosedByKey()
    {
        return Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY );
    }

    // Called on every pass of an event loop, so the button follows the mouse: pressed while the
    // left button is held on it, released again otherwise. The click itself is tested separately
    // by the caller.
    void summaryDrawPressedWhileHeld( norvane::ButtonBase & button )
    {
        norvane::Display & display = norvane::Display::instance();
        LocalEvent::Get().MousePressLeft( button.area() ) ? button.drawOnPress( display ) : button.drawOnRelease( display );
    }

    // The window both end-of-battle dialogs stand in: centred, with its shadow, over a saved
    // area of the display that comes back, with the cursor, when it goes.
    class SummaryWindow
    {
    public:
        // The saved area is wider than the window by the shadow's shift. On a 640 pixel wide
        // display a window 320 wide would start at x 160, with the saved area starting at 144 and
        // 336 wide. The background is drawn in the body, after the restorer has taken its copy;
        // drawn earlier, it would become part of what is put back.
        SummaryWindow()
            : _cursor( true, Cursor::POINTER ), _sheet( summaryEvil() ? ICN::WINLOSEE : ICN::WINLOSE ),
              _window( norvane::AGG::GetICN( _sheet, 0 ) ), _topLeft( ( norvane::Display::instance().width() - _window.width() ) / 2,
                                                                      ( norvane::Display::instance().height() - _window.height() ) / 2 ),
              _restorer( norvane::Display::instance(), _topLeft.x - summaryShadowLeft, _topLeft.y, _window.width() + summaryShadowLeft,
                         _window.height() + summaryShadowDown )
        {
            drawBackground();
        }

        // Two copies would both hold a saved area for the same spot and put it back at different
        // times.
        SummaryWindow( const SummaryWindow & ) = delete;
        SummaryWindow & operator=( const SummaryWindow & ) = delete;

        const norvane::Point & topLeft() const { return _topLeft; }
        int32_t width() const { return _window.width(); }

        norvane::Point at( const int32_t dx, const int32_t dy ) const { return { _topLeft.x + dx, _topLeft.y + dy }; }

        // The display as it was before the window, then the shadow and the window.
        void redrawBackground()
        {
            // This must come before the update below, or the window itself with its old texts
            // would be saved as the background. It also wipes the picture and buttons, so callers
            // draw those again.
            _restorer.restore();
            // Written back, the area is what the window covered; taken again, it still comes back at the end.
            _restorer.update( _restorer.x(), _restorer.y(), _restorer.width(), _restorer.height() );
            drawBackground();
        }

        // The picture's background and one frame. Sheet 0 stands for no picture: the window's own
        // background stays.
        void drawPicture( const int sheet, const uint32_t frame ) const
        {
            if ( sheet == 0 ) {
                return;
            }
            norvane::Display & display = norvane::Display::instance();
            // Index 0 goes first to cover the previous frame, then the wanted frame goes on top.
            // Sprites carry their own offsets, which are added to the picture's corner.
            for ( const uint32_t index : { uint32_t{ 0 }, frame } ) {
                const norvane::Sprite & sprite = norvane::AGG::GetICN( sheet, index );
                norvane::Blit( sprite, display, _topLeft.x + summaryPictureOffset.x + sprite.x(),
                               _topLeft.y + summaryPictureOffset.y + sprite.y() );
            }
        }

        // One step of the picture when its time has come; the display is presented when it drew.
        void animate( Battle::LoopedAnimationSequence & sequence ) const
        {
            // The event loops turn faster than the picture should move, so a pass before the delay
            // has elapsed leaves the sequence untouched.
            if ( !Game::validateAnimationDelay( Game::DELAY_BATTLE_DIALOG_FRAME ) ) {
                return;
            }
            int sheet = 0;
            uint32_t frame = 0;
            // Once the sequence is complete, step gives nothing and the last picture drawn stays
            // on the display.
            if ( sequence.step( sheet, frame ) ) {
                drawPicture( sheet, frame );
                norvane::Display::instance().render();
            }
        }

    private:
        void drawBackground() const
        {
            norvane::Display & display = norvane::Display::instance();
            // The shadow goes first, so that the window covers the part where they overlap.
            norvane::Blit( norvane::AGG::GetICN( _sheet, 1 ), display, _topLeft.x - summaryShadowLeft, _topLeft.y + summaryShadowDown );
            norvane::Blit( _window, display, _topLeft.x, _topLeft.y );
        }

        // Declaration order matters, because members are initialised in it: the sheet selects the
        // sprite, its size gives the corner, and the corner fixes the area to save. Destruction
        // runs backwards, so the display area is released before the cursor.
        const CursorRestorer _cursor;
        const int _sheet;
        // A reference, not a copy: the sprite belongs to the AGG store and has to stay valid as
        // long as this window.
        const norvane::Sprite & _window;
        const norvane::Point _topLeft;
        norvane::ImageRestorer _restorer;
    };

    // Shows the front entry without advancing it, so the picture is there from the first render.
    // The first animate step then draws the same frame again before moving on.
    void summaryDrawFirstPicture( const SummaryWindow & window, const Battle::LoopedAnimationSequence & sequence )
    {
        const Battle::LoopedAnimation * front = sequence.front();
        if ( front != nullptr ) {
            window.drawPicture( front->sheet(), front->frame() );
        }
    }

    void summaryDrawLosses( const SummaryWindow & window, const Troops & losses, const int32_t linesY, const int32_t noneY )
    {
        if ( losses.isValid() ) {
            const norvane::Point at = window.at( summaryTextLeft, linesY );
            Army::DrawMons32Line( losses, at.x, at.y, summaryTextWidth, 0, losses.GetCount() );
        }
        else {
            summaryCentredLine( "None", window.topLeft().x, window.width(), window.topLeft().y + noneY, norvane::Display::instance() );
        }
    }

    // One artifact of the spoils over the window: its text, frame, picture and name. The frame's area.
    norvane::Rect summaryDrawArtifact( const SummaryWindow & window, const Artifact & artifact, const bool winnerHuman )
    {
        norvane::Display & display = norvane::Display::instance();
        std::string text;
        // An ultimate artifact vanishes instead of changing hands, so its text depends on who won
        // and no pickup sound is played. The other text speaks to the player as the winner, which
        // holds because the caller skips ordinary artifacts won by the computer.
        if ( artifact.isUltimate() ) {
            text = Translation::gettext( winnerHuman ? "As you reach for the %{name}, it mysteriously disappears."
                                                     : "As your enemy reaches for the %{name}, it mysteriously disappears." );
            // The name is put in after translation, since the translated string is looked up with
            // its placeholder.
            StringReplace( text, "%{name}", artifact.GetName() );
        }
        else {
            text = Translation::gettext( "You have captured an enemy artifact!" );
            Game::PlayPickupSound();
        }
        const norvane::Point textAt = window.at( summaryTextLeft, summaryTitleY );
        summaryBlitText( text, LegacyFont::YELLOW_NORMAL, textAt.x, textAt.y, display );

        const norvane::Sprite & frame = norvane::AGG::GetICN( ICN::WINLOSEB, 0 );
        const norvane::Point frameAt = window.at( summaryArtifactFrameOffset.x, summaryArtifactFrameOffset.y );
        norvane::Blit( frame, display, frameAt.x, frameAt.y );
        const norvane::Point spriteAt = window.at( summaryArtifactOffset.x, summaryArtifactOffset.y );
        norvane::Blit( norvane::AGG::GetICN( ICN::ARTIFACT, artifact.IndexSprite64() ), display, spriteAt.x, spriteAt.y );

        // The name follows the frame's real height: with a frame 80 pixels high it would stand at
        // 310 + 80 + 5 = 395, above the button at 410.
        const norvane::Point nameAt = window.at( summaryTextLeft, summaryArtifactFrameOffset.y + frame.height() + summaryArtifactNameGap );
        summaryBlitText( artifact.GetName(), LegacyFont::SMALL, nameAt.x, nameAt.y, display );
        // These are display coordinates, ready to be compared with the mouse position.
        return { frameAt.x, frameAt.y, frame.width(), frame.height() };
    }

    // The artifacts that change hands, one at a time, until each was acknowledged.
    void summaryShowArtifacts( SummaryWindow & window, Battle::LoopedAnimationSequence & sequence, const Battle::SummarySides & sides,
                               const Battle::Result & result, const std::vector<Artifact> & spoils )
    {
        const HeroBase * winner = result.AttackerWins() ? sides.attacker : ( result.DefenderWins() ? sides.defender : nullptr );
        // The loser is used just for the null test below. With a commander missing on either side,
        // or no winner at all, no artifact page opens.
        const HeroBase * loser = ( result.army1 & Battle::RESULT_LOSS ) != 0
                                     ? sides.attacker
                                     : ( ( result.army2 & Battle::RESULT_LOSS ) != 0 ? sides.defender : nullptr );
        if ( spoils.empty() || winner == nullptr || loser == nullptr ) {
            return;
        }
        const bool winnerHuman = winner->isControlHuman();

        norvane::Display & display = norvane::Display::instance();
        LocalEvent & le = LocalEvent::Get();
        const norvane::Point okAt = window.at( summaryOkX, summaryButtonsY );
        norvane::Button buttonOk( okAt.x, okAt.y, summaryPlainOkSheet(), 0, 1 );

        for ( const Artifact & artifact : spoils ) {
            // When the computer wins, ordinary artifacts pass without a page and only the loss of
            // an ultimate one is announced.
            if ( !artifact.isUltimate() && !winnerHuman ) {
                continue;
            }
            // Clears the summary or the previous artifact's page, including the button, which is
            // why the button is drawn anew for each artifact. The picture returns with the next
            // animation step.
            window.redrawBackground();
            buttonOk.draw( display );
            const norvane::Rect frameArea = summaryDrawArtifact( window, artifact, winnerHuman );
            display.render();

            // Drawing and sound stay outside this loop, so they happen once per artifact however
            // long the page is open.
            while ( le.HandleEvents( true, false ) ) {
                summaryDrawPressedWhileHeld( buttonOk );
                if ( le.MousePressRight( frameArea ) ) {
                    norvane::ArtifactDialogElement( artifact ).showPopup( Dialog::ZERO );
                }
                // The break leaves the event loop alone; the outer loop then moves to the next
                // artifact.
                if ( summaryClosedByKey() || le.MouseClickLeft( buttonOk.area() ) ) {
                    break;
                }
                window.animate( sequence );
            }
        }
    }
} // namespace

// Playback starts at the frame for counter 0, counted from index 1, because index 0 is the still
// background.
Battle::LoopedAnimation::LoopedAnimation( const int icn, const bool loop )
    : _icn( icn ), _frame( ICN::AnimationFrame( icn, 1, 0, false ) ), _loop( loop )
{}

// The end of a sheet is recognised by the frame number dropping. If the numbers run 1, 2, 3 and
// then 1 again, the third call sees 1 after 3: a looped entry returns to counter 0, any other
// keeps frame 3 and is marked finished. An equal number does not count as a drop, so a sheet that
// stays on one frame is not finished by this test.
void Battle::LoopedAnimation::advance()
{
    if ( _finished ) {
        return;
    }
    ++_counter;
    const uint32_t next = ICN::AnimationFrame( _icn, 1, _counter, false );
    if ( next >= _frame ) {
        _frame = next;
        return;
    }
    // The frames came round: the sheet has played through.
    if ( _loop ) {
        _counter = 0;
        _frame = ICN::AnimationFrame( _icn, 1, 0, false );
    }
    else {
        _finished = true;
    }
}

void Battle::LoopedAnimationSequence::push( const int icn, const bool loop )
{
    _queue.emplace_back( icn, loop );
}

// The pointer refers into the queue, and a later step may drop that entry, so it should be used at
// once and not kept.
const Battle::LoopedAnimation * Battle::LoopedAnimationSequence::front() const
{
    return _queue.empty() ? nullptr : &_queue.front();
}

// A sheet with frames 1, 2, 3 that does not loop gives 1, 2 and 3 in three calls, and the third
// call also marks it finished; the fourth drops it and gives the next entry's first frame. A
// looped entry does not finish, so anything pushed behind it would not be reached. On false both
// outputs keep their values.
bool Battle::LoopedAnimationSequence::step( int & sheet, uint32_t & frame )
{
    if ( !_queue.empty() && _queue.front().isFinished() ) {
        _queue.pop_front();
    }
    if ( _queue.empty() ) {
        return false;
    }
    LoopedAnimation & entry = _queue.front();
    // Sheet and frame are read before the entry advances; the other way round the first frame
    // would be skipped.
    sheet = entry.sheet();
    frame = entry.frame();
    entry.advance();
    return true;
}

// The own flags are tested in a fixed order: win, retreat, surrender, and anything else counts as
// defeat. Only a win sets a title and uses the experience; the other flags merely choose among the
// three headlines.
void Battle::GetSummaryParams( const int ownFlags, const int otherFlags, const HeroBase & hero, const uint32_t experience,
                               LoopedAnimationSequence & sequence, std::string & title, std::string & message )
{
    std::string text;
    if ( ownFlags & RESULT_WINS ) {
        sequence.push( ICN::WINCMBT, true );
        if ( otherFlags & RESULT_SURRENDER ) {
            title.append( Translation::gettext( "The enemy has surrendered!" ) );
        }
        else if ( otherFlags & RESULT_RETREAT ) {
            title.append( Translation::gettext( "The enemy has fled!" ) );
        }
        else {
            title.append( Translation::gettext( "A glorious victory!" ) );
        }
        // A town's captain gains no experience.
        if ( hero.isHeroes() ) {
            text = Translation::gettext( "For valor in combat, %{name} receives %{exp} experience." );
            StringReplace( text, "%{exp}", std::to_string( experience ) );
        }
    }
    else if ( ownFlags & RESULT_RETREAT ) {
        // None of the three sheets loops, so the flight plays through once and the sequence then
        // completes.
        sequence.push( ICN::CMBTFLE1, false );
        sequence.push( ICN::CMBTFLE2, false );
        sequence.push( ICN::CMBTFLE3, false );
        text = Translation::gettext( "The cowardly %{name} flees from battle." );
    }
    else if ( ownFlags & RESULT_SURRENDER ) {
        sequence.push( ICN::CMBTSURR, true );
        text = Translation::gettext( "%{name} surrenders to the enemy, and departs in shame." );
    }
    else {
        sequence.push( ICN::CMBTLOS1, false );
        sequence.push( ICN::CMBTLOS2, false );
        // Just the last sheet loops: the first two play once and this one repeats until the window
        // closes.
        sequence.push( ICN::CMBTLOS3, true );
        text = Translation::gettext( "Your force suffer a bitter defeat, and %{name} abandons your cause." );
    }
    // The text is still empty when a captain has won, and the message is then left as it was.
    // Every text set above contains the name placeholder, so it is filled in here once.
    if ( !text.empty() ) {
        StringReplace( text, "%{name}", hero.GetName() );
        message.append( text );
    }
}

Battle::SummaryOutcome Battle::GetSummaryOutcome( const Result & result, const HeroBase * attacker, const HeroBase * defender )
{
    SummaryOutcome outcome;
    const bool attackerHuman = attacker != nullptr && attacker->isControlHuman();
    const bool defenderHuman = defender != nullptr && defender->isControlHuman();
    const int attackerFlags = static_cast<int>( result.army1 );
    const int defenderFlags = static_cast<int>( result.army2 );

    // With two human commanders the winner's view is shown: if the defender won, this test fails
    // and the next branch takes over. If neither won, the attacker's view is used. A human
    // attacker beaten by the computer still passes and sees the defeat.
    if ( attackerHuman && ( result.AttackerWins() || !( result.DefenderWins() && defenderHuman ) ) ) {
        GetSummaryParams( attackerFlags, defenderFlags, *attacker, result.exp1, outcome.sequence, outcome.title, outcome.message );
        // Anything but a win, retreat and surrender included, gets the tune for a lost battle.
        outcome.music = result.AttackerWins() ? MUS::BATTLE_WON : MUS::BATTLE_LOST;
    }
    else if ( defenderHuman ) {
        GetSummaryParams( defenderFlags, attackerFlags, *defender, result.exp2, outcome.sequence, outcome.title, outcome.message );
        outcome.music = result.DefenderWins() ? MUS::BATTLE_WON : MUS::BATTLE_LOST;
    }
    else if ( attacker != nullptr ) {
        // The person's side has no commander (a town without a captain): the computer's hero
        // won or lost against it.
        if ( result.AttackerWins() ) {
            // From here the flags are read in reverse, as the attacker's win is the player's
            // defeat. No commander can be named and no music is set, so the field keeps 0.
            outcome.sequence.push( ICN::CMBTLOS1, false );
            outcome.sequence.push( ICN::CMBTLOS2, false );
            outcome.sequence.push( ICN::CMBTLOS3, true );
            outcome.message = Translation::gettext( "Your force suffer a bitter defeat." );
        }
        else if ( result.DefenderWins() ) {
            outcome.sequence.push( ICN::WINCMBT, true );
            // This goes into the message with the title left empty, so the summary draws it at the
            // headline's height.
            outcome.message = Translation::gettext( "A glorious victory!" );
        }
    }

    // An empty queue counts as finished, which happens when no branch above pushed a sheet, for
    // example with no commander on either side.
    if ( outcome.sequence.isFinished() ) {
        outcome.sequence.push( ICN::UNKNOWN, false );
    }
    return outcome;
}

bool Battle::ShowBattleSummary( const SummarySides & sides, const Result & result, const std::vector<Artifact> & spoils,
                                const bool allowToRestart )
{
    SummaryOutcome outcome = GetSummaryOutcome( result, sides.attacker, sides.defender );
    if ( outcome.music != 0 ) {
        AGG::PlayMusic( outcome.music, false, false );
    }

    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();
    // A local on purpose: each return below destroys it, which puts back the display, also when
    // restart is chosen.
    SummaryWindow window;
    const int32_t windowX = window.topLeft().x;
    const int32_t windowY = window.topLeft().y;

    summaryDrawFirstPicture( window, outcome.sequence );

    // Without a headline the message moves up into its place, offset 175; with one it starts at
    // 205.
    int32_t messageY = windowY + summaryTitleY;
    if ( !outcome.title.empty() ) {
        summaryBlitText( outcome.title, LegacyFont::YELLOW_NORMAL, windowX + summaryTextLeft, windowY + summaryTitleY, display );
        messageY = windowY + summaryMessageY;
    }
    if ( !outcome.message.empty() ) {
        summaryBlitText( outcome.message, LegacyFont::NORMAL, windowX + summaryTextLeft, messageY, display );
    }

    summaryCentredLine( "Battlefield Casualties", windowX, window.width(), windowY + summaryCasualtiesY, display );
    summaryCentredLine( "Attacker", windowX, window.width(), windowY + summaryAttackerY, display );
    summaryDrawLosses( window, sides.attackerLosses, summaryAttackerLossesY, summaryAttackerNoneY );
    summaryCentredLine( "Defender", windowX, window.width(), windowY + summaryDefenderY, display );
    summaryDrawLosses( window, sides.defenderLosses, summaryDefenderLossesY, summaryDefenderNoneY );

    const bool evil = summaryEvil();
    // The two layouts use different button classes, so the loop works through the base class. The
    // restart pointer stays null when no restart is offered, and that is what the loop tests.
    std::unique_ptr<norvane::ButtonBase> buttonOk;
    std::unique_ptr<norvane::ButtonBase> buttonRestart;
    if ( allowToRestart ) {
        // With restart offered, the two buttons stand side by side at offsets 39 and 168;
        // otherwise a single OK button stands at 120.
        const int okSheet = evil ? summaryOkSheetEvil : summaryOkSheetGood;
        const int restartSheet = evil ? summaryRestartSheetEvil : summaryRestartSheetGood;
        buttonOk = std::make_unique<norvane::ButtonSprite>(
            norvane::makeButtonWithShadow( windowX + summaryShadowOkX, windowY + summaryButtonsY, norvane::AGG::GetICN( okSheet, 0 ),
                                           norvane::AGG::GetICN( okSheet, 1 ), display, summaryButtonShadow ) );
        buttonRestart = std::make_unique<norvane::ButtonSprite>(
            norvane::makeButtonWithShadow( windowX + summaryRestartX, windowY + summaryButtonsY, norvane::AGG::GetICN( restartSheet, 0 ),
                                           norvane::AGG::GetICN( restartSheet, 1 ), display, summaryButtonShadow ) );
        buttonRestart->draw( display );
    }
    else {
        buttonOk = std::make_unique<norvane::Button>( windowX + summaryOkX, windowY + summaryButtonsY, summaryPlainOkSheet(), 0, 1 );
    }
    buttonOk->draw( display );
    display.render();

    // When HandleEvents returns false the loop ends as it does after OK: the artifact pages follow
    // and the result is false.
    while ( le.HandleEvents( true, false ) ) {
        summaryDrawPressedWhileHeld( *buttonOk );
        if ( buttonRestart ) {
            summaryDrawPressedWhileHeld( *buttonRestart );
        }
        if ( summaryClosedByKey() || le.MouseClickLeft( buttonOk->area() ) ) {
            break;
        }
        if ( buttonRestart && le.MouseClickLeft( buttonRestart->area() ) ) {
            // Leaves before the artifact pages, since the battle is to be fought again.
            return true;
        }
        window.animate( outcome.sequence );
    }

    // The sequence is handed on as it stands, so its animation continues from the current frame
    // instead of starting over.
    summaryShowArtifacts( window, outcome.sequence, sides, result, spoils );
    return false;
}

void Battle::ShowBattleNecromancy( const uint32_t raised, const int monster )
{
    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();
    SummaryWindow window;

    LoopedAnimationSequence sequence;
    // Looped and alone in the queue, this sheet keeps playing until the window closes.
    sequence.push( ICN::WINCMBT, true );
    summaryDrawFirstPicture( window, sequence );

    const norvane::Point titleAt = window.at( summaryTextLeft, summaryTitleY );
    summaryBlitText( Translation::gettext( "Necromancy!" ), LegacyFont::YELLOW_NORMAL, titleAt.x, titleAt.y, display );

    const Monster creature( monster );
    std::string text = Translation::gettext( "Practicing the dark arts of necromancy, you are able to raise %{count} of the enemy's "
                                             "dead to return under your service as %{monster}." );
    StringReplace( text, "%{count}", std::to_string( raised ) );
    StringReplace( text, "%{monster}", creature.GetPluralName( raised ) );
    // Built here instead of through summaryBlitText because the wrapped height is needed to place
    // the sprite beneath it.
    TextBox message( text, LegacyFont::NORMAL, summaryTextWidth );
    const norvane::Point messageAt = window.at( summaryTextLeft, summaryMessageY );
    message.Blit( messageAt.x, messageAt.y, display );

    const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::MONS32, creature.GetSpriteIndex() );
    // Leaves a gap of one sprite height under the message. A message 48 pixels high and a sprite
    // of 32 would give 205 + 48 + 32 = 285 below the window's top, and the count would follow at
    // 315.
    const int32_t spriteTop = messageAt.y + message.h() + sprite.height();
    // Centring on the display matches centring on the window, because the window itself is centred
    // there.
    norvane::Blit( sprite, display, ( display.width() - sprite.width() ) / 2, spriteTop );

    const Text count( std::to_string( raised ), LegacyFont::SMALL );
    count.Blit( ( display.width() - count.w() ) / 2, spriteTop + necromancyCountBelowSprite, static_cast<int32_t>( summaryTextWidth ),
                display );

    Game::PlayPickupSound();

    const norvane::Point okAt = window.at( necromancyOkX, summaryButtonsY );
    norvane::Button buttonOk( okAt.x, okAt.y, summaryPlainOkSheet(), 0, 1 );
    buttonOk.draw( display );
    display.render();

    while ( le.HandleEvents( true, false ) ) {
        summaryDrawPressedWhileHeld( buttonOk );
        if ( summaryClosedByKey() || le.MouseClickLeft( buttonOk.area() ) ) {
            break;
        }
        window.animate( sequence );
    }
}

bool Battle::BattleScreen::DialogBattleSummary( const Result & result, const std::vector<Artifact> & spoils, const bool allowToRestart )
{
    const Force & attackers = _arena.GetForce1();
    const Force & defenders = _arena.GetForce2();
    // The values must follow the field order of SummarySides: both commanders first, then both
    // losses, attacker before defender. A commander may be null, for a town without a captain for
    // instance, and the functions that receive it test for that.
    const SummarySides sides{ attackers.GetCommander(), defenders.GetCommander(), attackers.GetKilledTroops(),
                              defenders.GetKilledTroops() };
    return ShowBattleSummary( sides, result, spoils, allowToRestart );
}

void Battle::BattleScreen::DialogBattleNecromancy( const uint32_t raised, const int monster )
{
    ShowBattleNecromancy( raised, monster );
}
