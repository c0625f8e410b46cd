/*
 * Runs a modal picker in which one picture of a row of skills is highlighted until the player
 * confirms it. A change of choice repaints the row in two passes, first the plain pictures and
 * then the selected one over them, so the painting code needs no memory of the previous choice.
 * Hotkey moves go through the next and previous functions, which return 0 at the ends of the row,
 * while clicks map a picture's place straight to a skill id. One game option decides whether the
 * row has three or four places, and painting, moving and clicking all follow it.
 */
#include "dialog_arena.h"

#include <array>
#include <cstdint>

#include "agg_image.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "text.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"

namespace {
    // The hotkey events that move a choice to the left and to the right.
    constexpr int hotKeyDefaultLeft = 16;
    constexpr int hotKeyDefaultRight = 17;


    // "XPRIMARY.ICN": the four skills unselected, then the same four selected.
    constexpr uint32_t selectedOffset = 4;
    constexpr uint32_t knowledgeIndex = 3;

    using SkillAreas = std::array<norvane::Rect, 4>;

    bool anySkillAllowed()
    {
        return Settings::Get().ExtHeroArenaCanChoiseAnySkills();
    }

    // The knowledge picture's inner part sits one pixel too far right inside its border in the data set: it is drawn
    // again one pixel to the left, and its left border column closes the right edge.
    void drawKnowledgePicture( const uint32_t index, const norvane::Rect & area, norvane::Image & output )
    {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::XPRIMARY, index );
        norvane::Blit( sprite, output, area.x, area.y );
        // For a picture 34 pixels wide, source columns 3 to 31 land on columns 2 to 30. That
        // leaves column 31 stale, and the next call fills it with source column 2.
        norvane::Blit( sprite, 3, 2, output, area.x + 2, area.y + 2, area.width - 5, area.height - 4 );
        norvane::Blit( sprite, 2, 0, output, area.x + area.width - 3, area.y, 1, sprite.height() );
    }

    void drawSkillPicture( const uint32_t index, const norvane::Rect & area, norvane::Image & output )
    {
        // Catches both states of the knowledge picture, since 3 % 4 and 7 % 4 are both 3.
        if ( index % selectedOffset == knowledgeIndex ) {
            drawKnowledgePicture( index, area, output );
            return;
        }
        norvane::Blit( norvane::AGG::GetICN( ICN::XPRIMARY, index ), output, area.x, area.y );
    }

    // Paints the plain pictures over whatever stands there, which also removes an earlier
    // highlight. It must therefore run before InfoSkillSelect, never after it.
    void InfoSkillClear( const norvane::Rect & attack, const norvane::Rect & defense, const norvane::Rect & power,
                         const norvane::Rect & knowledge )
    {
        norvane::Display & display = norvane::Display::instance();
        drawSkillPicture( 0, attack, display );
        drawSkillPicture( 1, defense, display );
        drawSkillPicture( 2, power, display );
        if ( anySkillAllowed() ) {
            drawSkillPicture( 3, knowledge, display );
        }
    }

    // Paints only the selected form of one skill and leaves the other pictures as they are. An id
    // outside the four skills, such as 0, draws nothing.
    void InfoSkillSelect( const int skill, const norvane::Rect & attack, const norvane::Rect & defense, const norvane::Rect & power,
                          const norvane::Rect & knowledge )
    {
        norvane::Display & display = norvane::Display::instance();
        switch ( skill ) {
            case Skill::Primary::ATTACK:
                drawSkillPicture( selectedOffset, attack, display );
                break;
            case Skill::Primary::DEFENSE:
                drawSkillPicture( selectedOffset + 1, defense, display );
                break;
            case Skill::Primary::POWER:
                drawSkillPicture( selectedOffset + 2, power, display );
                break;
            case Skill::Primary::KNOWLEDGE:
                // Without the option the fourth place lies outside the row, so nothing may be
                // painted there.
                if ( anySkillAllowed() ) {
                    drawSkillPicture( selectedOffset + 3, knowledge, display );
                }
                break;
            default:
                break;
        }
    }
} // namespace

// The option is read on each call, so the end of the row is power (3) or knowledge (4) as the
// setting stands. A result of 0 means there is no further place, not a skill.
int Dialog::InfoSkillNext( const int skill )
{
    switch ( skill ) {
        case Skill::Primary::ATTACK:
            return Skill::Primary::DEFENSE;
        case Skill::Primary::DEFENSE:
            return Skill::Primary::POWER;
        case Skill::Primary::POWER:
            return anySkillAllowed() ? Skill::Primary::KNOWLEDGE : 0;
        default:
            return 0;
    }
}

int Dialog::InfoSkillPrev( const int skill )
{
    switch ( skill ) {
        case Skill::Primary::DEFENSE:
            return Skill::Primary::ATTACK;
        case Skill::Primary::POWER:
            return Skill::Primary::DEFENSE;
        // Needs no look at the option: knowledge can only be the current choice where it was on
        // offer.
        case Skill::Primary::KNOWLEDGE:
            return Skill::Primary::POWER;
        default:
            return 0;
    }
}

int Dialog::Windows::SelectSkillFromArena()
{
    const bool evil = Settings::Get().ExtGameEvilInterface();
    const int systemSheet = evil ? ICN::SYSTEME : ICN::SYSTEM;
    const CursorRestorer cursorRestorer( true, 0x1000 );
    const bool fourChoices = anySkillAllowed();

    TextBox header( Translation::gettext( "Arena" ), LegacyFont::YELLOW_NORMAL, Dialog::BOXAREA_WIDTH );
    TextBox message( Translation::gettext( "You step into the arena and beat a pack of hungry lions before a roaring crowd. The old "
                                           "master of gladiators is impressed and offers to train you in one skill of your choice." ),
                     LegacyFont::NORMAL, Dialog::BOXAREA_WIDTH );

    const norvane::Sprite & picture = norvane::AGG::GetICN( ICN::XPRIMARY, 0 );
    const Dialog::FrameBox box( message.h() + header.h() + picture.height() + 35, true );
    const norvane::Rect & area = box.area;
    norvane::Display & display = norvane::Display::instance();

    header.Blit( area.x, area.y, display );
    const int32_t messageTop = area.y + header.h() + 10;
    message.Blit( area.x, messageTop, display );
    const int32_t yy = messageTop + message.h() + 10;

    const int32_t pw = picture.width();
    // The gaps are equal on both sides of each picture. In an area 244 wide with pictures of 34,
    // three choices give (244 - 102) / 4 = 35 and four give (244 - 136) / 5 = 21.
    const int32_t gap = fourChoices ? ( area.width - 4 * pw ) / 5 : ( area.width - 3 * pw ) / 4;
    SkillAreas areas;
    for ( int32_t i = 0; i < 4; ++i ) {
        // All four places are computed even when three are offered. The fourth then starts near
        // the right edge of the area (4 * 35 + 3 * 34 = 242 of 244), so the drawing and the click
        // test both have to leave it out.
        areas[static_cast<size_t>( i )] = { area.x + ( i + 1 ) * gap + i * pw, yy, pw, picture.height() };
    }

    InfoSkillClear( areas[0], areas[1], areas[2], areas[3] );
    InfoSkillSelect( Skill::Primary::ATTACK, areas[0], areas[1], areas[2], areas[3] );

    // Bounds the names and the click test below, so that the unused fourth place neither shows a
    // name nor reacts.
    const size_t shown = fourChoices ? 4 : 3;
    for ( size_t i = 0; i < shown; ++i ) {
        const int skill = static_cast<int>( i ) + Skill::Primary::ATTACK;
        const uint32_t nameWidth = skill == Skill::Primary::KNOWLEDGE ? 66 : 60;
        TextBox name( Skill::Primary::String( skill ), LegacyFont::SMALL, nameWidth );
        // The name box is centred under its picture and may be wider than it: 60 against 34 starts
        // 13 pixels to the left. The cast keeps the difference signed; in unsigned arithmetic the
        // -26 would wrap to a huge offset.
        name.Blit( areas[i].x + ( areas[i].width - static_cast<int32_t>( nameWidth ) ) / 2, areas[i].y + areas[i].height + 5, display );
    }

    const norvane::Sprite & okSprite = norvane::AGG::GetICN( systemSheet, 1 );
    norvane::Button buttonOk( area.x + ( area.width - okSprite.width() ) / 2, area.y + area.height - okSprite.height(), systemSheet, 1, 2 );
    buttonOk.draw( display );
    display.render();

    // Has to match the skill highlighted before the loop, as it is the answer if the player
    // confirms at once.
    int choice = Skill::Primary::ATTACK;
    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents( true, false ) ) {
        le.MousePressLeft( buttonOk.area() ) ? buttonOk.drawOnPress( display ) : buttonOk.drawOnRelease( display );

        int chosen = 0;
        // The move is tested as well as the key, so at the left end of the row the key changes
        // nothing and the pass goes on to the other inputs.
        if ( Game::HotKeyPressEvent( hotKeyDefaultLeft ) && InfoSkillPrev( choice ) != 0 ) {
            chosen = InfoSkillPrev( choice );
        }
        else if ( Game::HotKeyPressEvent( hotKeyDefaultRight ) && InfoSkillNext( choice ) != 0 ) {
            chosen = InfoSkillNext( choice );
        }
        else {
            for ( size_t i = 0; i < shown; ++i ) {
                if ( le.MouseClickLeft( areas[i] ) ) {
                    chosen = static_cast<int>( i ) + Skill::Primary::ATTACK;
                    break;
                }
            }
        }

        if ( chosen != 0 ) {
            // The row is repainted only on a choice, plain pictures first, so that exactly one
            // highlight remains.
            InfoSkillClear( areas[0], areas[1], areas[2], areas[3] );
            InfoSkillSelect( chosen, areas[0], areas[1], areas[2], areas[3] );
            display.render();
            choice = chosen;
        }

        // Checked after the choice has been updated, so a move and a confirmation in the same pass
        // return the new skill.
        if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) || le.MouseClickLeft( buttonOk.area() ) ) {
            break;
        }
    }
    return choice;
}
