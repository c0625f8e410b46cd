/*
 * Lets a town's captain act as a hero while owning little himself. Race, name, colour, control and
 * army are asked of the town on each call, so they follow the town when it changes hands, while
 * the primary skills are the base's stored values plus modificators. The object can exist without
 * the captain's building, and isValid() tells whether it counts. Portraits come from a small table
 * with one row per race.
 */
#include "captain.h"

#include <algorithm>
#include <array>

#include "agg_image.h"
#include "castle.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "interface_icons.h"
#include "luck_morale.h"
#include "race.h"

namespace {
    constexpr int captainMinPower = 1;
    constexpr int captainMaxPower = 255;
    constexpr uint32_t captainLastManaFrame = 25;
    constexpr int32_t captainBarWidth = 7;

    // Each race's big captain picture, the frame of its small and medium ones, and where the town's flag sits on the
    // big one, in race bit order.
    struct CaptainPicture
    {
        int race;
        int bigSheet;
        uint32_t miniFrame;
        norvane::Point flag;
    };

    constexpr std::array<CaptainPicture, 6> captainPictures{ {
        { Race::KNIGHT, ICN::PORT0090, 0, { 43, 9 } },
        { Race::BARBARIAN, ICN::PORT0091, 1, { 42, 8 } },
        { Race::SORCERESS, ICN::PORT0092, 2, { 43, 9 } },
        { Race::WARLOCK, ICN::PORT0093, 3, { 41, 9 } },
        { Race::WIZARD, ICN::PORT0094, 4, { 42, 10 } },
        { Race::NECROMANCER, ICN::PORT0095, 5, { 42, 9 } },
    } };

    // Compares race values, so the order of the rows does not matter. Returns null for a race
    // without a row, which the caller must test before use.
    const CaptainPicture * findCaptainPicture( const int race )
    {
        for ( const CaptainPicture & picture : captainPictures ) {
            if ( picture.race == race ) {
                return &picture;
            }
        }
        return nullptr;
    }
} // namespace

// The base receives race and center once, here; GetRace() asks the town afresh.
Captain::Captain( Castle & town ) : HeroBase( HeroBase::CAPTAIN, town.GetRace() ), _town( town )
{
    SetCenter( town.GetCenter() );
}

int Captain::GetAttack() const
{
    return attack + GetAttackModificator();
}

int Captain::GetDefense() const
{
    return defense + GetDefenseModificator();
}

int Captain::GetPower() const
{
    // The clamp keeps power from 1 to 255, so a sum of 0 or less still counts as 1.
    return std::clamp( power + GetPowerModificator(), captainMinPower, captainMaxPower );
}

int Captain::GetKnowledge() const
{
    return knowledge + GetKnowledgeModificator();
}

int Captain::GetMorale() const
{
    return Morale::Normalize( GetMoraleModificator() );
}

int Captain::GetLuck() const
{
    return Luck::Normalize( GetLuckModificator() );
}

int Captain::GetRace() const
{
    return _town.GetRace();
}

std::string Captain::GetName() const
{
    return _town.GetName();
}

int Captain::GetColor() const
{
    return _town.GetColor();
}

int Captain::GetControl() const
{
    return _town.GetControl();
}

bool Captain::isValid() const
{
    return _town.isBuild( BUILD_CAPTAIN );
}

const Army & Captain::GetArmy() const
{
    return _town.GetGarrison();
}

// Hands out the town's garrison itself, so changes made through it are changes to the town's
// defenders.
Army & Captain::GetArmy()
{
    return _town.GetGarrison();
}

uint32_t Captain::GetMaxSpellPoints() const
{
    // Ten points for each point of stored knowledge, so 3 gives 30. The test keeps a negative
    // value from becoming a huge unsigned number.
    return knowledge > 0 ? static_cast<uint32_t>( knowledge ) * 10 : 0;
}

void Captain::ActionPreBattle()
{
    SetSpellPoints( GetMaxSpellPoints() );
}

void Captain::ActionAfterBattle()
{
    SetSpellPoints( GetMaxSpellPoints() );
}

uint32_t Captain::GetManaIndexSprite() const
{
    // One frame for every 5 points, held at the last frame: knowledge 13 gives 130 points and
    // frame 26, which becomes 25.
    return std::min( GetMaxSpellPoints() / 5, captainLastManaFrame );
}

norvane::Image Captain::GetPortrait( const int type ) const
{
    const CaptainPicture * picture = findCaptainPicture( GetRace() );
    switch ( type ) {
        case Heroes::PORT_BIG: {
            if ( picture == nullptr ) {
                return {};
            }
            // A copy, so the flag is painted on this portrait alone and not on the loaded picture.
            norvane::Image portrait = norvane::AGG::GetICN( picture->bigSheet, 0 );
            const norvane::Sprite & flag = norvane::AGG::GetICN( ICN::GetFlagIcnId( GetColor() ), 0 );
            norvane::Blit( flag, portrait, picture->flag.x, picture->flag.y );
            return portrait;
        }
        case Heroes::PORT_MEDIUM:
        case Heroes::PORT_SMALL:
            if ( picture == nullptr ) {
                return norvane::AGG::GetICN( -1, 0 );
            }
            return norvane::AGG::GetICN( ICN::MINICAPT, picture->miniFrame );
        default:
            return norvane::AGG::GetICN( -1, 0 );
    }
}

void Captain::PortraitRedraw( const int32_t x, const int32_t y, const int type, norvane::Image & output ) const
{
    if ( !isValid() ) {
        return;
    }
    if ( type == Heroes::PORT_BIG || type == Heroes::PORT_MEDIUM ) {
        norvane::Blit( GetPortrait( type ), output, x, y );
        return;
    }
    if ( type != Heroes::PORT_SMALL ) {
        return;
    }

    // The cell of an icon list, as a hero's small portrait fills it, but with no movement to show: the left bar stays
    // empty and only the mana gauge is drawn over the right one.
    const int32_t cellHeight = Interface::IconsBar::GetItemHeight();
    const uint8_t barColour = norvane::GetColorId( 15, 30, 120 );
    // Clears the whole cell first, so the one-pixel gaps beside the portrait keep colour 0.
    norvane::Fill( output, x, y, Interface::IconsBar::GetItemWidth(), cellHeight, 0 );
    norvane::Fill( output, x, y, captainBarWidth, cellHeight, barColour );

    const norvane::Image portrait = GetPortrait( type );
    norvane::Blit( portrait, output, x + captainBarWidth + 1, y );

    // Skips the left bar, a gap, the portrait and a second gap. At x 0 with a portrait 50 wide,
    // the picture covers 8 to 57 and this bar begins at 59.
    const int32_t manaX = x + captainBarWidth + portrait.width() + 2;
    norvane::Fill( output, manaX, y, captainBarWidth, cellHeight, barColour );
    const norvane::Sprite & mana = norvane::AGG::GetICN( ICN::MANA, GetManaIndexSprite() );
    norvane::Blit( mana, output, manaX, y + mana.y() );
}
