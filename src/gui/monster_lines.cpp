// The monster lines of quick-information pop-ups, the adventure screen's status
// window and the battle screen: a troop set drawn as one or two rows of small
// monster pictures, each with a count under it as exact as the viewer may know it.
// They belong to Troops and Army but draw, so they live here with the widgets and
// the rules never call them. They draw straight onto the display and keep no state.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "agg_image.h"
#include "army.h"
#include "game.h"
#include "icn.h"
#include "screen.h"
#include "text.h"
#include "troops.h"
#include "ui_text.h"

void Troops::DrawMons32Line( const int32_t x, const int32_t y, const uint32_t width, uint32_t first, uint32_t count, const uint32_t level,
                             const bool compact, const bool scouting ) const
{
    if ( !isValid() ) {
        return;
    }
    if ( count == 0 ) {
        count = GetCount();
    }

    norvane::Display & display = norvane::Display::instance();
    const int32_t chunk = static_cast<int32_t>( width / count );
    int32_t pen = compact ? x : x + chunk / 2;

    for ( const std::unique_ptr<Troop> & troop : _troops ) {
        if ( count == 0 ) {
            break;
        }
        if ( !troop->isValid() ) {
            continue;
        }
        if ( first > 0 ) {
            --first;
            continue;
        }

        const norvane::Sprite & picture = norvane::AGG::GetICN( ICN::MONS32, troop->GetSpriteIndex() );
        const std::string countText = scouting ? Game::CountScoute( troop->GetCount(), static_cast<int>( level ), compact )
                                               : Game::CountThievesGuild( troop->GetCount(), static_cast<int>( level ) );
        const Text text( countText, LegacyFont::SMALL );

        if ( compact ) {
            const int32_t margin = std::max( 0, ( chunk - picture.width() - text.w() ) / 2 );
            // Short pictures stand on a common base line 37 pixels down.
            const int32_t top = picture.height() < 37 ? y + 37 - picture.height() : y;
            norvane::Blit( picture, display, pen + margin, top + picture.y() );
            pen += chunk;
            text.Blit( pen - text.w() - margin, y + 23, display );
        }
        else {
            norvane::Blit( picture, display, pen - picture.width() / 2 + picture.x(), y + 30 - picture.height() + picture.y() );
            text.Blit( pen - text.w() / 2, y + 29, display );
            pen += chunk;
        }
        --count;
    }
}

void Army::DrawMons32Line( const Troops & troops, const int32_t x, const int32_t y, const uint32_t width, const uint32_t first,
                           const uint32_t count )
{
    troops.DrawMons32Line( x, y, width, first, count, 3, false, true );
}

void Army::DrawMonsterLines( const Troops & troops, const int32_t x, const int32_t y, const uint32_t width, const uint32_t level,
                             const bool compact, const bool scouting )
{
    const uint32_t stacks = troops.GetCount();
    const int32_t middle = x + static_cast<int32_t>( width / 6 );
    const uint32_t middleWidth = 2 * width / 3;

    if ( stacks <= 2 ) {
        const int32_t offset = compact ? 15 : 25;
        troops.DrawMons32Line( middle, y + offset + 1, middleWidth, 0, 0, level, compact, scouting );
        return;
    }

    troops.DrawMons32Line( middle, y, middleWidth, 0, 2, level, compact, scouting );

    // Two stacks below two share the middle two thirds as the first row does; three take the full width.
    const int32_t distance = compact ? 31 : 50;
    if ( stacks == 4 ) {
        troops.DrawMons32Line( middle, y + distance, middleWidth, 2, stacks - 2, level, compact, scouting );
    }
    else {
        troops.DrawMons32Line( x, y + distance, width, 2, stacks - 2, level, compact, scouting );
    }
}
