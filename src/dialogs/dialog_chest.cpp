/*
 * Runs the modal window in which the player picks a chest's gold or its experience.
 * SelectGoldOrExp switches the cursor and hands over to runChestChoice, which measures the texts,
 * opens a frame of the matching height, draws everything from the frame's area and then polls
 * input until there is an answer. The caption functions read the hero's kingdom and experience at
 * the moment of the call, so their text is a snapshot.
 */
#include "dialog_chest.h"

#include <limits>

#include "agg_image.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "kingdom.h"
#include "localevent.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"
#include "world.h"

namespace {
    constexpr int32_t chestTextWidth = 244;
    // The gap between texts, and between the message and the pictures.
    constexpr int32_t chestGap = 10;
    // How far the pictures and the buttons keep from the window's centre line.
    constexpr int32_t chestPictureFromCentre = 30;
    // Counted on both sides of the centre line, so the buttons stand 40 pixels apart and the
    // pictures 60.
    constexpr int32_t chestButtonFromCentre = 20;

    constexpr uint32_t chestGoldPictureFrame = 6;
    constexpr uint32_t chestExperiencePictureFrame = 4;
    // The YES and NO faces of the standard button sheets.
    constexpr uint32_t chestGoldButtonFrame = 5;
    // Each number is the released face; the pressed one is expected in the next frame, 6 for gold
    // and 8 for experience.
    constexpr uint32_t chestExperienceButtonFrame = 7;

    void drawChestCaption( const Text & caption, const norvane::Sprite & picture, const int32_t pictureX, const int32_t top,
                           norvane::Image & output )
    {
        // A caption wider than its picture gets a negative offset and sticks out evenly: 60 over a
        // picture of 40 starts 10 pixels to its left.
        caption.Blit( pictureX + ( picture.width() - caption.w() ) / 2, top, output );
    }

    bool runChestChoice( const std::string & header, const std::string & message, const uint32_t gold, const uint32_t experience,
                         const Heroes & hero )
    {
        norvane::Display & display = norvane::Display::instance();
        TextBox headerBox( header, LegacyFont::YELLOW_NORMAL, chestTextWidth );
        TextBox messageBox( message, LegacyFont::NORMAL, chestTextWidth );
        // The heights are needed before the frame exists, because its size depends on them.
        const int32_t headerHeight = headerBox.h();
        const int32_t messageHeight = messageBox.h();

        const norvane::Sprite & goldPicture = norvane::AGG::GetICN( ICN::RESOURCE, chestGoldPictureFrame );
        const norvane::Sprite & experiencePicture = norvane::AGG::GetICN( ICN::EXPMRL, chestExperiencePictureFrame );

        const int32_t treasury = world.GetKingdom( hero.GetColor() ).GetFunds().Get( Resource::GOLD );
        const Text goldCaption( std::to_string( gold ) + " (" + Translation::gettext( "Total: " ) + std::to_string( treasury ) + ")",
                                LegacyFont::SMALL );
        const Text experienceCaption( std::to_string( experience ) + " (" + Translation::gettext( "Need: " ) +
                                          std::to_string( Dialog::experienceNeeded( hero ) ) + ")",
                                      LegacyFont::SMALL );

        // The 22 is two gaps of 10 plus the 2 pixels above the captions, so it must change with
        // them. With heights 15, 30, 40 and 10 the sum is 117: the pictures end at 105 and the
        // captions run from 107 to 117.
        const Dialog::FrameBox box( headerHeight + messageHeight + experiencePicture.height() + experienceCaption.h() + 22, true );
        const norvane::Rect & area = box.area;
        const int32_t centreX = area.x + area.width / 2;

        // An empty text is not drawn, yet its gap stays.
        if ( !header.empty() ) {
            headerBox.Blit( area.x, area.y, display );
        }
        if ( !message.empty() ) {
            messageBox.Blit( area.x, area.y + headerHeight + chestGap, display );
        }

        // Both pictures stand on this line. Only the experience picture's height is counted, so a
        // taller gold picture would reach up towards the message.
        const int32_t pictureBottom = area.y + headerHeight + chestGap + messageHeight + chestGap + experiencePicture.height();
        const int32_t goldX = centreX - chestPictureFromCentre - goldPicture.width();
        const int32_t experienceX = centreX + chestPictureFromCentre;
        norvane::Blit( goldPicture, display, goldX, pictureBottom - goldPicture.height() );
        norvane::Blit( experiencePicture, display, experienceX, pictureBottom - experiencePicture.height() );
        drawChestCaption( goldCaption, goldPicture, goldX, pictureBottom + 2, display );
        drawChestCaption( experienceCaption, experiencePicture, experienceX, pictureBottom + 2, display );

        const int buttonSheet = Settings::Get().ExtGameEvilInterface() ? ICN::SYSTEME : ICN::SYSTEM;
        const norvane::Sprite & goldFace = norvane::AGG::GetICN( buttonSheet, chestGoldButtonFrame );
        const norvane::Sprite & experienceFace = norvane::AGG::GetICN( buttonSheet, chestExperienceButtonFrame );
        // The gold button's right edge and the experience button's left edge keep the same
        // distance from the centre, whatever the width of the faces.
        norvane::Button buttonGold( centreX - chestButtonFromCentre - goldFace.width(), area.y + area.height - goldFace.height(),
                                    buttonSheet, chestGoldButtonFrame, chestGoldButtonFrame + 1 );
        norvane::Button buttonExperience( centreX + chestButtonFromCentre, area.y + area.height - experienceFace.height(), buttonSheet,
                                          chestExperienceButtonFrame, chestExperienceButtonFrame + 1 );
        buttonGold.draw( display );
        buttonExperience.draw( display );
        display.render();

        LocalEvent & le = LocalEvent::Get();
        while ( le.HandleEvents( true, false ) ) {
            le.MousePressLeft( buttonGold.area() ) ? buttonGold.drawOnPress( display ) : buttonGold.drawOnRelease( display );
            le.MousePressLeft( buttonExperience.area() ) ? buttonExperience.drawOnPress( display )
                                                         : buttonExperience.drawOnRelease( display );

            // Gold is tested first, so it wins if both answers arrive in the same pass.
            if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) || le.MouseClickLeft( buttonGold.area() ) ) {
                return true;
            }
            if ( Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) || le.MouseClickLeft( buttonExperience.area() ) ) {
                return false;
            }
        }
        // Reached only when HandleEvents returns false; the caller cannot tell this from a chosen
        // experience.
        return false;
    }
} // namespace

uint32_t Dialog::experienceNeeded( const Heroes & hero )
{
    const uint32_t next = Heroes::GetExperienceFromLevel( hero.GetLevel() );
    const uint32_t current = hero.GetExperience();
    // The values are unsigned, so the comparison keeps the difference from wrapping round: 2000
    // against 1500 gives 500, 2000 against 2000 gives 0.
    return next > current ? next - current : 0;
}

std::string Dialog::chestGoldCaption( const uint32_t gold, const Heroes & hero )
{
    // The total is the treasury without the chest's gold: 1000 with 7500 in the treasury reads
    // "1000 (Total: 7500)" when untranslated.
    const int32_t treasury = world.GetKingdom( hero.GetColor() ).GetFunds().Get( Resource::GOLD );
    return std::to_string( gold ) + " (" + Translation::gettext( "Total: " ) + std::to_string( treasury ) + ")";
}

std::string Dialog::chestExperienceCaption( const uint32_t experience, const Heroes & hero )
{
    return std::to_string( experience ) + " (" + Translation::gettext( "Need: " ) + std::to_string( experienceNeeded( hero ) ) + ")";
}

bool Dialog::Windows::SelectGoldOrExp( const std::string & header, const std::string & message, const uint32_t gold,
                                       const uint32_t experience, const Heroes & hero )
{
    // Outlives the call below, so the cursor is put back only after the frame box is gone.
    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    // The frame box puts the screen back and presents it when it goes.
    return runChestChoice( header, message, gold, experience, hero );
}
