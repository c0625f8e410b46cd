/*
 * Tells the player that a hero gained a level and settles which secondary skill comes with it.
 * LevelUpSelectSkill() looks at which of the two offered skills are valid and goes to a plain
 * message, a message with one skill's picture, or a window with two choices. The answer is the
 * chosen skill's id, or UNKNOWN when there is none. The three ways share the opening text, and the
 * two with pictures share the icon and caption helpers.
 */
#include "dialog_levelup.h"

#include <string>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "dialog_message.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_dialog.h"
#include "ui_dialog_element.h"
#include "ui_text.h"

namespace {
    // The hotkey events that pick the left and the right of two choices.
    constexpr int hotKeyDefaultLeft = 16;
    constexpr int hotKeyDefaultRight = 17;

    // The small hero button of the good and of the evil interface.
    constexpr int heroButtonSheetGood = 914;
    constexpr int heroButtonSheetEvil = 916;

    // In "SECSKILL.ICN": the frame around a skill's large icon.
    constexpr uint32_t skillFrameIndex = 15;
    // The icon lies this far right of and below the frame's corner.
    constexpr int32_t iconInset = 3;

    // A hero learns at most this many secondary skills.
    constexpr int maximumSecondarySkills = 8;

    // The translated templates are joined first and filled in afterwards, so a translation may put
    // the placeholders where its grammar needs them. For "Attack" the last line reads "Attack +1".
    std::string levelText( const std::string & heroName, const std::string & primarySkillName )
    {
        std::string text = Translation::gettext( "%{name} has gained a level." );
        // The line holding a single space makes an empty row between the two sentences.
        text += "\n \n";
        text += Translation::gettext( "%{skill} +1" );
        StringReplace( text, "%{name}", heroName );
        StringReplace( text, "%{skill}", primarySkillName );
        return text;
    }

    const norvane::Sprite & skillIcon( const Skill::Secondary & skill )
    {
        return norvane::AGG::GetICN( ICN::SECSKILL, static_cast<uint32_t>( skill.GetIndexSprite1() ) );
    }

    // The skill's name and level word centred on its icon, whose left edge is at x.
    void drawSkillCaptions( const Skill::Secondary & skill, const int32_t iconX, const int32_t nameY, const int32_t levelY,
                            norvane::Image & output )
    {
        // The icon's width sets the centre, not the wider frame's: on an icon 80 wide, a name of
        // 30 starts 25 from its left edge. A text wider than the icon sticks out on both sides.
        const int32_t iconWidth = skillIcon( skill ).width();
        const Text name( Skill::Secondary::String( skill.Skill() ), LegacyFont::SMALL );
        name.Blit( iconX + ( iconWidth - name.w() ) / 2, nameY, output );
        const Text level( Skill::Level::String( skill.Level() ), LegacyFont::SMALL );
        level.Blit( iconX + ( iconWidth - level.w() ) / 2, levelY, output );
    }

    // UNKNOWN tells the caller that there is no secondary skill to give.
    int DialogPrimaryOnly( const std::string & heroName, const std::string & primarySkillName )
    {
        Dialog::Message( "", levelText( heroName, primarySkillName ), LegacyFont::NORMAL, Dialog::OK );
        return Skill::Secondary::UNKNOWN;
    }

    // The player is only informed here. The skill is returned however the message is closed.
    int DialogOneSecondary( const std::string & heroName, const std::string & primarySkillName, const Skill::Secondary & skill )
    {
        std::string text = levelText( heroName, primarySkillName );
        text += "\n \n";
        std::string learnt = Translation::gettext( "You have learned %{skill}." );
        StringReplace( learnt, "%{skill}", skill.GetName() );
        text += learnt;

        const norvane::Sprite & frame = norvane::AGG::GetICN( ICN::SECSKILL, skillFrameIndex );
        // The frame is copied before anything is drawn on it, because the sprite from AGG is
        // shared with other users.
        norvane::Image picture( frame );
        const norvane::Sprite & icon = skillIcon( skill );
        norvane::Blit( icon, picture, iconInset, iconInset );
        drawSkillCaptions( skill, iconInset, 6, icon.height() - 12, picture );

        // The picture is moved into the element and must not be used after this. The element has
        // to live until showMessage() returns, as only its address is passed.
        const norvane::CustomImageDialogElement element( std::move( picture ) );
        norvane::showMessage( norvane::Text( "", { norvane::FontSize::NORMAL, norvane::FontColor::WHITE } ),
                              norvane::Text( text, { norvane::FontSize::NORMAL, norvane::FontColor::WHITE } ), Dialog::OK, { &element } );
        return skill.Skill();
    }

    int DialogSelectSecondary( const std::string & heroName, const std::string & primarySkillName, const Skill::Secondary & first,
                               const Skill::Secondary & second, Heroes & hero )
    {
        // Both texts are laid out before the frame exists, because their heights decide how tall
        // it must be.
        TextBox levelBox( levelText( heroName, primarySkillName ), LegacyFont::NORMAL, Dialog::BOXAREA_WIDTH );
        std::string choice = Translation::gettext( "You may learn either:" );
        choice += "\n%{skill1}\n";
        choice += " ";
        choice += Translation::gettext( "or" );
        choice += " ";
        choice += "\n%{skill2}";
        StringReplace( choice, "%{skill1}", first.GetName() );
        StringReplace( choice, "%{skill2}", second.GetName() );
        TextBox choiceBox( choice, LegacyFont::NORMAL, Dialog::BOXAREA_WIDTH );

        const CursorRestorer cursorRestorer( true, 0x1000 );
        const bool evil = Settings::Get().ExtGameEvilInterface();
        const int systemSheet = evil ? ICN::SYSTEME : ICN::SYSTEM;
        norvane::Display & display = norvane::Display::instance();

        const norvane::Sprite & skillFrame = norvane::AGG::GetICN( ICN::SECSKILL, skillFrameIndex );
        // The extra 20 are the two gaps of 10, one below each text. The positions further down add
        // up the same heights, so a change to one needs the other.
        const Dialog::FrameBox box( levelBox.h() + choiceBox.h() + skillFrame.height() + 20, true );
        const norvane::Rect & area = box.area;
        const int32_t centre = area.x + area.width / 2;

        int32_t yy = area.y;
        if ( levelBox.lineCount() > 0 ) {
            levelBox.Blit( area.x, yy, display );
        }
        yy += levelBox.h() + 10;
        if ( choiceBox.lineCount() > 0 ) {
            choiceBox.Blit( area.x, yy, display );
        }
        yy += choiceBox.h() + 10;

        // The two pictures, left and right of the centre, each clickable over its icon.
        const norvane::Sprite & firstIcon = skillIcon( first );
        // The two frames leave 20 on each side of the centre, 40 between them. The choice buttons
        // below use the same distance.
        const int32_t firstFrameX = centre - skillFrame.width() - 20;
        norvane::Blit( skillFrame, display, firstFrameX, yy );
        norvane::Blit( firstIcon, display, firstFrameX + iconInset, yy + iconInset );
        drawSkillCaptions( first, firstFrameX + iconInset, yy + 5, yy + firstIcon.height() - 12, display );
        const norvane::Rect firstArea{ firstFrameX + iconInset, yy, firstIcon.width(), firstIcon.height() };

        const norvane::Sprite & secondIcon = skillIcon( second );
        const int32_t secondFrameX = centre + 20;
        norvane::Blit( skillFrame, display, secondFrameX, yy );
        norvane::Blit( secondIcon, display, secondFrameX + iconInset, yy + iconInset );
        drawSkillCaptions( second, secondFrameX + iconInset, yy + 5, yy + secondIcon.height() - 12, display );
        const norvane::Rect secondArea{ secondFrameX + iconInset, yy, secondIcon.width(), secondIcon.height() };

        // Index 9 is the released picture of both choice buttons, so its size serves to place
        // them.
        const norvane::Sprite & chooseSprite = norvane::AGG::GetICN( systemSheet, 9 );
        const int32_t buttonsTop = area.y + area.height - chooseSprite.height();
        norvane::Button buttonFirst( centre - chooseSprite.width() - 20, buttonsTop, systemSheet, 9, 10 );
        norvane::Button buttonSecond( centre + 20, buttonsTop, systemSheet, 9, 10 );

        const int heroSheet = evil ? heroButtonSheetEvil : heroButtonSheetGood;
        // The button takes the display as its background, so it is made after the frame has been
        // drawn there.
        norvane::ButtonSprite buttonHero = norvane::makeButtonWithBackground(
            centre - 18, area.y + area.height - 36, norvane::AGG::GetICN( heroSheet, 0 ), norvane::AGG::GetICN( heroSheet, 1 ), display );

        // Shows how many skills the hero has against the limit, such as "3/8". It is written once
        // and not refreshed in the loop.
        const Text skillCount( std::to_string( hero.GetSecondarySkills().Count() ) + "/" + std::to_string( maximumSecondarySkills ),
                               LegacyFont::NORMAL );
        skillCount.Blit( area.x + ( area.width - skillCount.w() ) / 2, area.y + area.height - 51, display );

        buttonFirst.draw( display );
        buttonSecond.draw( display );
        buttonHero.draw( display );
        display.render();

        LocalEvent & le = LocalEvent::Get();
        while ( le.HandleEvents( true, false ) ) {
            // The buttons are drawn each turn to follow the mouse. This is only their look; the
            // choice is made by the click tests below.
            le.MousePressLeft( buttonFirst.area() ) ? buttonFirst.drawOnPress( display ) : buttonFirst.drawOnRelease( display );
            le.MousePressLeft( buttonSecond.area() ) ? buttonSecond.drawOnPress( display ) : buttonSecond.drawOnRelease( display );
            le.MousePressLeft( buttonHero.area() ) ? buttonHero.drawOnPress( display ) : buttonHero.drawOnRelease( display );

            // The choice leaves as the skill's id alone, without its level.
            if ( le.MouseClickLeft( buttonFirst.area() ) || Game::HotKeyPressEvent( hotKeyDefaultLeft ) ) {
                return first.Skill();
            }
            if ( le.MouseClickLeft( buttonSecond.area() ) || Game::HotKeyPressEvent( hotKeyDefaultRight ) ) {
                return second.Skill();
            }
            // The ready key opens the hero here and picks neither skill, so a choice needs a
            // button or the left or right key.
            if ( le.MouseClickLeft( buttonHero.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
                // The events are cleared first, so that the click or key that opened the hero
                // screen is not read again inside it.
                LocalEvent::GetClean();
                hero.OpenDialog( false, true, true, true );
                display.render();
            }

            // A left click opens the skill's description with an OK button, a right press one
            // without buttons. The chain lets at most one popup open per turn, and none of them
            // makes a choice.
            if ( le.MouseClickLeft( firstArea ) ) {
                norvane::SecondarySkillDialogElement( first, hero ).showPopup( Dialog::OK );
                display.render();
            }
            else if ( le.MouseClickLeft( secondArea ) ) {
                norvane::SecondarySkillDialogElement( second, hero ).showPopup( Dialog::OK );
                display.render();
            }
            else if ( le.MousePressRight( firstArea ) ) {
                norvane::SecondarySkillDialogElement( first, hero ).showPopup( Dialog::ZERO );
                display.render();
            }
            else if ( le.MousePressRight( secondArea ) ) {
                norvane::SecondarySkillDialogElement( second, hero ).showPopup( Dialog::ZERO );
                display.render();
            }
            else if ( le.MousePressRight( buttonHero.area() ) ) {
                Dialog::Message( "", Translation::gettext( "View Hero" ), LegacyFont::NORMAL, Dialog::ZERO );
                display.render();
            }
        }
        // Reached only when the event loop itself ends, as the window has no cancel. The caller
        // gets the same answer as when no skill was offered.
        return Skill::Secondary::UNKNOWN;
    }
} // namespace

// The hero is used only when there are two skills to choose from; the other ways need just the
// names.
int Dialog::Windows::LevelUpSelectSkill( const std::string & heroName, const std::string & primarySkillName, const Skill::Secondary & first,
                                         const Skill::Secondary & second, Heroes & hero )
{
    if ( first.isValid() && second.isValid() ) {
        return DialogSelectSecondary( heroName, primarySkillName, first, second, hero );
    }
    if ( first.isValid() ) {
        return DialogOneSecondary( heroName, primarySkillName, first );
    }
    // A lone second skill is treated just like a lone first one, so the caller may leave either
    // place empty.
    if ( second.isValid() ) {
        return DialogOneSecondary( heroName, primarySkillName, second );
    }
    return DialogPrimaryOnly( heroName, primarySkillName );
}
