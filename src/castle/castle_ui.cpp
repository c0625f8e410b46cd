#include "castle_ui.h"

#include <cstdint>

#include "agg_image.h"
#include "castle.h"
#include "icn.h"
#include "icn_derived.h"
#include "image.h"
#include "race.h"
#include "settings.h"

namespace {
    uint32_t castleIconFrame( const int race, const bool hasCastle )
    {
        // The races' icons come in two runs of six, castles first, in this order.
        constexpr int races[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };
        for ( uint32_t i = 0; i < 6; ++i ) {
            if ( races[i] == race ) {
                return ( hasCastle ? 9 : 15 ) + i;
            }
        }
        return 1;
    }
} // namespace

void norvane::drawCastleIcon( const Castle & castle, Image & output, const PointBase2D<int> & position )
{
    const int sheet = Settings::Get().ExtGameEvilInterface() ? ICN::LOCATORE : ICN::LOCATORS;
    const Sprite & icon = AGG::GetICN( sheet, castleIconFrame( castle.GetRace(), castle.isCastle() ) );
    Blit( icon, output, position.x, position.y );

    // The other statuses, a town without a castle among them, carry no mark.
    const int status = Castle::GetAllBuildingStatus( castle );
    if ( status == -1 || status == -6 ) {
        const Sprite & mark = AGG::GetICN( AGG::TOWN_ICON_MARKS, status == -1 ? 0 : 1 );
        Blit( mark, output, position.x + 40, position.y );
    }
}

// Stand-ins until the town screens draw their panels.
norvane::RectBase2D<int, int> norvane::drawResourcePanel( const Funds & /* kingdomResource */, Image & /* output */,
                                                           const PointBase2D<int> & screenOffset )
{
    return { screenOffset.x + 552, screenOffset.y + 262, 82, 192 };
}

void norvane::drawCastleName( const Castle & /* castle */, Image & /* output */, const PointBase2D<int> & /* screenOffset */ ) {}

norvane::Sprite norvane::getHeroExchangeImage()
{
    return {};
}
