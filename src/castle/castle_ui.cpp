/*
 * Draws small town pictures onto an image the caller supplies: the race icon with its status mark,
 * the funds panel and the name banner. It also builds one framed button picture and returns it.
 * The drawing functions fetch sprites through AGG::GetICN and place them relative to the position
 * they are given, keeping no state between calls. Within each function later blits cover earlier
 * ones, so backgrounds come first.
 */
#include "castle_ui.h"

#include <cstdint>
#include <string>

#include "agg_image.h"
#include "castle.h"
#include "icn.h"
#include "icn_derived.h"
#include "image.h"
#include "race.h"
#include "resource.h"
#include "settings.h"
#include "ui_text.h"

namespace {
    // Adds the race's place in the list to the start of a run: 9 to 14 for castles, 15 to 20 for
    // towns. A Warlock is at place 3, so its castle gives 12 and its town 18. A race outside the
    // list gets frame 1.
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
    // Status -1 takes frame 0 of the marks and -6 takes frame 1; the conditional below relies on
    // no other status getting past this test.
    if ( status == -1 || status == -6 ) {
        const Sprite & mark = AGG::GetICN( AGG::TOWN_ICON_MARKS, status == -1 ? 0 : 1 );
        Blit( mark, output, position.x + 40, position.y );
    }
}

norvane::RectBase2D<int, int> norvane::drawResourcePanel( const Funds & kingdomResource, Image & output,
                                                          const PointBase2D<int> & screenOffset )
{
    const int32_t x = screenOffset.x;
    const int32_t y = screenOffset.y;
    const Rect panel( x + 552, y + 262, 82, 192 );
    Fill( output, panel.x, panel.y, panel.width, panel.height, 0 );

    const int32_t lineHeight = getFontHeight( FontSize::SMALL );
    // Both columns are 39 pixels wide: 553 to 591 and 594 to 632. Inside the panel's 552 to 633
    // that leaves one pixel at each edge and two between them.
    const int32_t leftColumn = x + 553;
    const int32_t rightColumn = x + 594;

    // Each amount stands under its icon, both centred in a column of their own.
    const auto drawAmount = [&output]( const uint32_t frame, const int32_t amount, const int32_t column, const int32_t columnWidth,
                                       const int32_t baseline, const int32_t textTop ) {
        const Sprite & icon = AGG::GetICN( ICN::RESOURCE, frame );
        // Subtracting the height lines up the icons of a row by their bottom edges, however tall
        // each one is.
        Blit( icon, output, column + ( columnWidth - icon.width() ) / 2, baseline - icon.height() );
        const Text text( std::to_string( amount ), { FontSize::SMALL, FontColor::WHITE } );
        text.draw( column + ( columnWidth - text.width() ) / 2, textTop, output );
    };

    // The rows follow the font height. With a line of 10 pixels the second row starts at y + 306
    // and the third at y + 345.
    const int32_t secondRow = y + 262 + lineHeight + 34;
    const int32_t thirdRow = y + 262 + 2 * ( lineHeight + 32 ) - 1;
    drawAmount( 0, kingdomResource.wood, leftColumn, 39, y + 294, y + 295 );
    drawAmount( 3, kingdomResource.sulfur, rightColumn, 39, y + 294, y + 295 );
    drawAmount( 4, kingdomResource.crystal, leftColumn, 39, secondRow + 32, secondRow + 33 );
    drawAmount( 1, kingdomResource.mercury, rightColumn, 39, secondRow + 32, secondRow + 33 );
    drawAmount( 2, kingdomResource.ore, leftColumn, 39, thirdRow + 32, thirdRow + 33 );
    drawAmount( 5, kingdomResource.gems, rightColumn, 39, thirdRow + 32, thirdRow + 33 );

    // Gold spans the whole panel, its top fixed rather than its bottom.
    const Sprite & goldIcon = AGG::GetICN( ICN::RESOURCE, 6 );
    const int32_t goldTop = y + 262 + 3 * ( lineHeight + 32 ) + 1;
    // drawAmount subtracts the icon's height again, so passing top plus height puts the icon's top
    // exactly at goldTop.
    drawAmount( 6, kingdomResource.gold, panel.x, panel.width, goldTop + goldIcon.height(), goldTop + goldIcon.height() + 1 );

    // The exit button's released picture: the calling screen places its button there.
    Blit( AGG::GetICN( ICN::TREASURY, 1 ), output, x + 553, y + 428 );
    return panel;
}

void norvane::drawCastleName( const Castle & castle, Image & output, const PointBase2D<int> & screenOffset )
{
    const Sprite & banner = AGG::GetICN( ICN::TOWNNAME, 0 );
    Blit( banner, output, screenOffset.x + 320 - banner.width() / 2, screenOffset.y + 248 );

    const Text name( castle.GetName(), { FontSize::SMALL, FontColor::WHITE } );
    name.draw( screenOffset.x + 320 - name.width() / 2, screenOffset.y + 250, output );
}

norvane::Sprite norvane::getHeroExchangeImage()
{
    const Sprite & arrows = AGG::GetICN( ICN::ADVMCO, 8 );
    // Four extra pixels each way leave a margin of two around the arrows for the border, which is
    // why they are drawn at 2, 2. The result is a new sprite, so the shared sheet picture stays
    // unchanged.
    Sprite result( arrows.width() + 4, arrows.height() + 4, 0, 0 );
    result.fill( 0 );
    DrawBorder( result, GetColorId( 0xE0, 0xB4, 0 ) );
    Blit( arrows, result, 2, 2 );
    return result;
}
