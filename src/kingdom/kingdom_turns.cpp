// What happens to a kingdom as the calendar moves: income, dated events, the days a
// kingdom survives without a town, visit records running out, the weekly tribute of
// captured mills and gardens, and taking a beaten kingdom out of the game.

#include <cstdint>
#include <string>
#include <vector>

#include "campaign_savedata.h"
#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "logging.h"
#include "maps.h"
#include "mp2.h"
#include "players.h"
#include "resource.h"
#include "settings.h"
#include "world.h"

void Kingdom::ActionNewDay()
{
    const uint32_t day = world.CountDay();

    if ( day > 1 && _castles.empty() && _lostTownDays > 0 ) {
        --_lostTownDays;
    }

    // Also on the first day: a kingdom that starts with nothing never plays.
    if ( isLoss() || _lostTownDays == 0 ) {
        LossPostActions();
        return;
    }

    ResetModes( IDENTIFYHERO );

    if ( day > 1 ) {
        AddFundsResource( GetIncome( INCOME_ALL ) );

        if ( isControlHuman() && Settings::Get().isCampaignGameType() ) {
            for ( const Campaign::CampaignAwardData & award : Campaign::CampaignSaveData::Get().getObtainedCampaignAwards() ) {
                if ( award.type == Campaign::CampaignAwardData::TYPE_RESOURCE_BONUS ) {
                    AddFundsResource( Funds( static_cast<int>( award.subtype ), award.amount ) );
                }
            }
        }
    }

    for ( const EventDate & event : world.GetEventsDate( _color ) ) {
        // The map's author marks events that the computer players do not receive.
        if ( isControlAI() && !event.computer ) {
            continue;
        }
        AddFundsResource( event.resource );
    }

    _visitObjects.remove_if( Visit::isDayLife );
}

void Kingdom::ActionNewWeek()
{
    if ( world.CountWeek() > 1 && IS_DEBUG( DBG_DEVEL, 2 ) && isControlHuman() ) {
        AddFundsResource( Funds( 20, 20, 10, 10, 10, 10, 5000 ) );
    }

    _visitObjects.remove_if( Visit::isWeekLife );
    GetRecruits();
}

void Kingdom::ActionNewMonth()
{
    _visitObjects.remove_if( Visit::isMonthLife );
}

void Kingdom::LossPostActions()
{
    if ( !isPlay() ) {
        return;
    }

    Players::SetPlayerInGame( _color, false );

    // Setting a hero free takes it off the list; work on a copy, from the last hero.
    const KingdomHeroes heroes = _heroes;
    for ( auto it = heroes.rbegin(); it != heroes.rend(); ++it ) {
        if ( *it != nullptr ) {
            ( *it )->SetFreeman( Heroes::FREEMAN_LOSS );
        }
    }
    _heroes.clear();

    _castles.ChangeColors( _color, Color::NONE );
    _castles.clear();

    world.ResetCapturedObjects( _color );
}

namespace {
    template <typename Action>
    void forEachKingdomInGame( Kingdoms & kingdoms, Action action )
    {
        for ( Kingdom & kingdom : kingdoms ) {
            if ( Players::GetPlayerInGame( kingdom.GetColor() ) ) {
                action( kingdom );
            }
        }
    }

    // "Windmill" for one, "3 Windmills" for three.
    std::string tributeTitle( const int objectType, const uint32_t count )
    {
        const MP2::MapObjectType type = static_cast<MP2::MapObjectType>( objectType );
        if ( count == 1 ) {
            return MP2::StringObject( type, 1 );
        }
        return std::to_string( count ) + ' ' + MP2::StringObject( type, static_cast<int>( count ) );
    }
} // namespace

void Kingdoms::NewDay()
{
    forEachKingdomInGame( *this, []( Kingdom & kingdom ) { kingdom.ActionNewDay(); } );
}

void Kingdoms::NewWeek()
{
    forEachKingdomInGame( *this, []( Kingdom & kingdom ) { kingdom.ActionNewWeek(); } );
}

void Kingdoms::NewMonth()
{
    forEachKingdomInGame( *this, []( Kingdom & kingdom ) { kingdom.ActionNewMonth(); } );
}

void Kingdoms::AddTributeEvents( CapturedObjects & objects, const uint32_t day, const int objectType )
{
    forEachKingdomInGame( *this, [&objects, day, objectType]( Kingdom & kingdom ) {
        const int color = kingdom.GetColor();
        Funds funds;
        uint32_t count = 0;
        objects.tributeCapturedObjects( color, objectType, funds, count );
        if ( count == 0 ) {
            return;
        }

        if ( funds.GetValidItemsCount() == 0 || !kingdom.isControlHuman() ) {
            kingdom.AddFundsResource( funds );
            return;
        }

        // The kingdom's new day of this same day pays the event, once; its message shows
        // the player what arrived.
        EventDate event;
        event.resource = funds;
        event.first = day;
        event.subsequent = 0;
        event.colors = color;
        event.computer = true;
        event.title = tributeTitle( objectType, count );
        world.AddEventDate( event );
    } );
}
