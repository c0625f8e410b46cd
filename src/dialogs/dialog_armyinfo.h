// The troop information window: the animated creature, its name, count, abilities and
// statistics and, for a unit in battle, the spell effects acting on it. It opens in two
// forms. With any of the low four flag bits set it is a window with upgrade, dismiss and
// exit buttons that returns the player's choice; without them it is a pop-up that stays
// only while the right mouse button is held. The window never changes the troop: the
// caller carries out an upgrade or a dismissal.
//
// The layout of the effect icons, the order they are shown in, the statistics rows and
// the placing of the ability lines are plain functions, so that they can be checked
// without a display. Drawing goes onto the display; the window puts back what it
// covered. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "math_base.h"
#include "spell.h"

class Troop;

namespace norvane {
    class Image;
    class RandomMonsterAnimation;
    class Sprite;
} // namespace norvane

namespace Dialog::ArmyInfoParts {
    // The spell of an effect bit of a battle unit; the empty spell for any value that is not one bit of the table.
    Spell modeToSpell( uint32_t mode );

    // A copy of the effect's icon, empty for any value that is not one bit of the table.
    norvane::Sprite GetModesSprite( uint32_t mode );

    // The effect bits in the order the window collects them.
    const std::vector<uint32_t> & effectModes();

    // One effect as it is laid out: its bit, the rounds left (0 when unknown), the room between the icon's right edge
    // and the right edge of its number, the room after that, and the icon's size.
    struct SpellInfo
    {
        uint32_t mode{ 0 };
        uint32_t duration{ 0 };
        int32_t gap{ 0 };
        int32_t space{ 0 };
        int32_t width{ 0 };
        int32_t height{ 0 };
    };

    // The record of an effect with its duration and icon size; gap and space follow from the mode and the duration.
    SpellInfo makeSpellInfo( uint32_t mode, uint32_t duration, int32_t width, int32_t height );

    // The shortest duration first, as the window shows them: each record after the first, in turn, jumps to the front
    // when it is shorter than the front record, or else moves left past the longer ones just before it. Records
    // without a duration never move and never count as longer.
    void orderEffects( std::vector<SpellInfo> & effects );

    // Where one effect lands.
    struct PlacedEffect
    {
        norvane::Rect icon;
        uint32_t mode{ 0 };
        uint32_t duration{ 0 };
        // The right edge of the duration number; its bottom is on the reference line plus 33.
        int32_t numberRight{ 0 };
    };

    // The icons centred on `centre.x` with their bottoms on `centre.y` + 32, in the order drawn. Rows that would be
    // wider than 212 pixels are pressed together and drawn from the last to the first; a single icon is centred
    // whatever its width.
    std::vector<PlacedEffect> layoutEffects( const std::vector<SpellInfo> & effects, const norvane::Point & centre );

    // The statistics column: a label (with its colon) and a value per row.
    std::vector<std::pair<std::string, std::string>> statisticsRows( const Troop & troop );

    // The ability lines below the picture: each text with its top, counted in rows of the small font from the top of the
    // block, so that the last line always ends on the third row. Up to three sentences of at most 210 pixels each get a
    // line each; otherwise they are joined into one text wrapped at 210 pixels.
    struct AbilityLine
    {
        std::string text;
        int32_t row{ 0 };
    };
    std::vector<AbilityLine> abilityLines( const std::vector<std::string> & sentences );

    // The drawing steps of the window, each from its own anchor (see the window's layout in the source).
    void DrawMonsterStats( const norvane::Point & dst, const Troop & troop );
    std::vector<std::pair<norvane::Rect, Spell>> DrawBattleStats( const norvane::Point & dst, const Troop & troop );
    void DrawMonsterInfo( const norvane::Point & dst, const Troop & troop );
    void DrawMonster( norvane::RandomMonsterAnimation & animation, const Troop & troop, const norvane::Point & pos, bool reflected,
                      bool animated, const norvane::Rect & roi );
} // namespace Dialog::ArmyInfoParts

namespace Dialog::Windows {
    // The troop information window or pop-up (Dialog::ARMYINFO_* flags). UPGRADE (32) or DISMISS (16) when the player
    // confirmed one, CANCEL (8) when the window was closed, 0 from the pop-up or when input ends.
    int ArmyInfo( const Troop & troop, int flags, bool reflected );
} // namespace Dialog::Windows
