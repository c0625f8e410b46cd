// Visits of the objects a kingdom owns until someone takes them: mines, sawmills,
// alchemist labs, lighthouses and haunted or abandoned mines. The owner and the guards
// left there live in the world's captured-object record of the tile; the tile's own
// content bytes hold what a mine produces.
#include <cstdint>
#include <string>

#include "army.h"
#include "battle_loader.h"
#include "dialog.h"
#include "dialog_game.h"
#include "heroes.h"
#include "heroes_action.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "profit.h"
#include "resource.h"
#include "settings.h"
#include "spell.h"
#include "tools.h"
#include "translations.h"
#include "troop.h"
#include "ui_dialog_element.h"
#include "world.h"

namespace {

    // What the player is told after taking the object, and the resource it yields daily
    // (0 for none).
    struct CaptureReport
    {
        std::string header;
        std::string text;
        int resource{ 0 };
    };

    std::string mineCaptureText( const int resource )
    {
        switch ( resource ) {
            case Resource::ORE:
                return Translation::gettext( "You gain control of an ore mine. It will provide you with %{count} units of ore per day." );
            case Resource::SULFUR:
                return Translation::gettext(
                    "You gain control of a sulfur mine. It will provide you with %{count} unit of sulfur per day." );
            case Resource::CRYSTAL:
                return Translation::gettext(
                    "You gain control of a crystal mine. It will provide you with %{count} unit of crystal per day." );
            case Resource::GEMS:
                return Translation::gettext( "You gain control of a gem mine. It will provide you with %{count} unit of gems per day." );
            case Resource::GOLD:
                return Translation::gettext( "You gain control of a gold mine. It will provide you with %{count} gold per day." );
            default:
                return {};
        }
    }

    CaptureReport captureReportOf( const MP2::MapObjectType type, const Maps::Tiles & tile )
    {
        // A regular mine that the Haunt spell turned into an abandoned one still digs what it dug.
        const bool hauntedMine = ( type == MP2::OBJ_ABANDONED_MINE && tile.GetQuantity3() == Spell::HAUNT );
        if ( type == MP2::OBJ_MINES || hauntedMine ) {
            const int resource = tile.QuantityResourceCount().resourceType;
            return { Maps::GetMinesName( resource ), mineCaptureText( resource ), resource };
        }

        switch ( type ) {
            case MP2::OBJ_SAWMILL:
                return { MP2::StringObject( type, 1 ),
                         Translation::gettext( "You gain control of a sawmill. It will provide you with %{count} units of wood per day." ),
                         Resource::WOOD };
            case MP2::OBJ_ALCHEMIST_LAB:
                return {
                    MP2::StringObject( type, 1 ),
                    Translation::gettext(
                        "You have taken control of the local Alchemist shop. It will provide you with %{count} unit of Mercury per day." ),
                    Resource::MERCURY
                };
            case MP2::OBJ_LIGHTHOUSE:
                return { MP2::StringObject( type, 1 ),
                         Translation::gettext(
                             "The lighthouse is now under your control, and all of your ships will now move further each day." ),
                         0 };
            case MP2::OBJ_ABANDONED_MINE:
                return { "", Translation::gettext( "You beat the Ghosts and are able to restore the mine to production." ), 0 };
            default: {
                std::string text = Translation::gettext( "You gain control of a %{name}." );
                StringReplace( text, "%{name}", MP2::StringObject( type, 1 ) );
                return { MP2::StringObject( type, 1 ), text, 0 };
            }
        }
    }

    // Small daily amounts read as words in the texts.
    std::string dailyAmountWords( const int32_t amount )
    {
        switch ( amount ) {
            case 1:
                return Translation::gettext( "one" );
            case 2:
                return Translation::gettext( "two" );
            default:
                return std::to_string( amount );
        }
    }

    void showCaptureReport( const CaptureReport & report )
    {
        if ( report.resource == 0 ) {
            ShowObjectMessage( report.header, report.text );
            return;
        }

        const int32_t amount = ProfitConditions::FromMine( report.resource ).Get( report.resource );
        std::string text = report.text;
        StringReplace( text, "%{count}", dailyAmountWords( amount ) );
        std::string caption = Translation::gettext( "%{count} / day" );
        StringReplace( caption, "%{count}", amount );

        const norvane::ResourceDialogElement element( report.resource, caption );
        ShowObjectMessage( report.header, text, { &element } );
    }

    // An owner may change the guards it left at its own object (or an ally's).
    void offerGuardians( Heroes & hero, const Maps::Tiles & tile )
    {
        if ( !Settings::Get().ExtWorldAllowSetGuardian() ) {
            return;
        }

        CapturedObject & record = world.GetCapturedObject( tile.GetIndex() );
        Troop troop = record.GetTroop();
        // The dialog moves creatures between the hero and the guard.
        hero.MovePointsScaleFixed();
        if ( Dialog::SetGuardian( hero, troop, record, tile.GetQuantity3() != 0 ) ) {
            record.GetTroop().Set( troop, troop.GetCount() );
        }
    }
} // namespace

void ActionToCaptureObject( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const CaptureReport report = captureReportOf( type, tile );

    if ( hero.isFriends( tile.QuantityColor() ) ) {
        offerGuardians( hero, tile );
        return;
    }

    if ( tile.isCaptureObjectProtected() ) {
        Army guards( tile );
        const HeroFightScope fight;
        const Battle::Result result = Battle::Loader( hero.GetArmy(), guards, tileIndex );
        if ( !result.AttackerWins() ) {
            // The survivors stay on guard in the object's record. The tile's content
            // bytes are the mine's production and are not touched.
            KeepCaptureGuardSurvivors( tileIndex, guards );
            BattleLose( hero, result, true, 0 );
            return;
        }

        hero.IncreaseExperience( result.GetExperienceAttacker(), false );
        tile.setMineGuardianSpell( 0 );
    }

    showCaptureReport( report );
    CaptureObjectForHero( hero, type, tile );
}

void KeepCaptureGuardSurvivors( const int32_t tileIndex, const Army & guards )
{
    Troop & guard = world.GetCapturedObject( tileIndex ).GetTroop();
    guard.SetCount( guards.GetCountMonsters( guard ) );
}

void CaptureObjectForHero( Heroes & hero, const MP2::MapObjectType type, Maps::Tiles & tile )
{
    if ( type == MP2::OBJ_ABANDONED_MINE ) {
        Maps::Tiles::UpdateAbandoneMineSprite( tile );
        // The visitor stands on the entrance and covers its code.
        if ( hero.GetIndex() == tile.GetIndex() ) {
            hero.SetMapsObject( MP2::OBJ_MINES );
        }
        else {
            tile.SetObject( MP2::OBJ_MINES );
        }
    }
    // Also records the new owner of a lighthouse: nothing else is needed for it.
    tile.QuantitySetColor( hero.GetColor() );
}

void ActionToAbandoneMine( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    if ( AskObjectQuestion(
             MP2::StringObject( type, 1 ),
             Translation::gettext( "You come upon an abandoned gold mine. The mine appears to be haunted. Do you wish to enter?" ) ) ) {
        ActionToCaptureObject( hero, type, tileIndex );
    }
}
