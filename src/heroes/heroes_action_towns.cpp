/*
 * Carries out a hero's visits to towns, other heroes, boats, the coast and portals on the
 * adventure map. Fights around a town are shared by two handlers that can call each other: one
 * besieges the town, the other fights a hero in the open, and a battle without a winner counts as
 * lost for both sides. Trips by boat or portal change the hero's position through Move2Dest, so
 * whatever depends on the old tile is read before that call, and the planned path is reset after
 * it.
 */
#include <cstdint>

#include "agg_async.h"
#include "army.h"
#include "battle_loader.h"
#include "castle.h"
#include "dialog.h"
#include "dialog_message.h"
#include "game_delays.h"
#include "game_static.h"
#include "heroes.h"
#include "heroes_action.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kingdom.h"
#include "m82.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "rand.h"
#include "translations.h"
#include "troop.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // Shared by the walk-in and the siege, so either way the castles are marked for redraw after
    // the change of owner.
    void takeTownOver( Heroes & hero, Castle & town, const int32_t tileIndex )
    {
        CaptureTown( hero, town, tileIndex );
        Interface::Basic::Get().SetRedraw( Interface::REDRAW_CASTLES );
    }

    void enterTown( Heroes & hero, Castle & town )
    {
        // The guild comes before the dialog, so the town opens on a hero who has already been
        // taught.
        town.MageGuildEducateHero( hero );
        Game::OpenCastleDialog( town, true );
    }

    // The fade out, the move to the exit and the fade in of a stone liths or whirlpool
    // trip; false when the object has no free exit.
    bool travelThroughPortal( Heroes & hero, const int32_t entrance, const int32_t exit )
    {
        // An exit equal to the entrance stands for no way out: a sound is played, and the hero,
        // its path and the view stay as they were.
        if ( exit == entrance ) {
            AGG::PlaySound( M82::RSBRYFZL, false );
            return false;
        }

        AGG::PlaySound( M82::KILLFADE, false );
        hero.GetPath().Hide();
        hero.FadeOut( { 0, 0 } );

        hero.Move2Dest( exit );

        Interface::Basic & basic = Interface::Basic::Get();
        // The view is centred on the exit and redrawn between the two fades; otherwise the hero
        // would fade in while the screen still showed the entrance.
        basic.getGameArea().SetCenter( hero.GetCenter() );
        basic.RedrawFocus();
        basic.Redraw();

        AGG::PlaySound( M82::KILLFADE, false );
        hero.FadeIn( { 0, 0 } );
        return true;
    }

    void finishPortalTrip( Heroes & hero )
    {
        // The route was planned from the entrance and is void at the exit, so it is dropped before
        // the path hidden by travelThroughPortal is shown again.
        hero.GetPath().Reset();
        hero.GetPath().Show();
        hero.ActionNewPosition( false );
    }

    void loseTroopsToWhirlpool( Heroes & hero )
    {
        Army & army = hero.GetArmy();
        Troop * weakest = army.GetWeakestTroop();
        // A lone last creature is spared, since losing it would leave the hero without an army. A
        // single troop of 5 can still suffer a loss.
        if ( weakest == nullptr || ( army.GetCount() == 1 && weakest->GetCount() == 1 ) ) {
            return;
        }
        // Of the rolls 1 to 3, just the 1 costs troops.
        if ( Rand::Get( 1, 3 ) != 1 ) {
            return;
        }

        Dialog::Message( Translation::gettext( "A whirlpool engulfs your ship." ),
                         Translation::gettext( "Some of your army has fallen overboard." ), LegacyFont::NORMAL, Dialog::OK );

        ApplyWhirlpoolLoss( *weakest );
        Interface::Basic::Get().GetStatusWindow().SetRedraw();
    }
} // namespace

void CaptureTown( const Heroes & hero, Castle & town, const int32_t tileIndex )
{
    // The old owner is found through the town's present colour, so this has to run before the town
    // changes hands.
    world.GetKingdom( town.GetColor() ).RemoveCastle( &town );
    world.GetKingdom( hero.GetColor() ).AddCastle( &town );
    world.CaptureObject( tileIndex, hero.GetColor() );
    town.Scoute();
}

void ApplyWhirlpoolLoss( Troop & troop )
{
    // One creature cannot be cut by a percentage, so the troop is emptied.
    if ( troop.GetCount() == 1 ) {
        troop.Reset();
        return;
    }
    // Counted in 64 bits: a big stack's total hit points do not fit in 32.
    const uint64_t hitPoints = troop.GetHitPoints();
    // Multiplying before dividing keeps the precision, and the division rounds the loss down: 99
    // hit points at 50 percent lose 49 and keep 50. A percentage above 100 would make the unsigned
    // subtraction wrap.
    const uint64_t kept = hitPoints - hitPoints * GameStatic::GetLostOnWhirlpoolPercent() / 100;
    troop.SetCount( Monster::GetCountFromHitPoints( troop, kept ) );
}

void ActionToCastle( Heroes & hero, const int32_t tileIndex )
{
    Castle * town = world.getCastleEntrance( Maps::GetPoint( tileIndex ) );
    if ( town == nullptr ) {
        return;
    }

    if ( town->GetColor() == hero.GetColor() ) {
        enterTown( hero, *town );
        return;
    }
    // An ally's town is neither entered nor attacked.
    if ( hero.isFriends( town->GetColor() ) ) {
        return;
    }

    const CastleHeroes heroes = town->GetHeroes();
    Heroes * guest = heroes.first;
    Heroes * guard = heroes.second;
    if ( guest != nullptr && guard != nullptr ) {
        // The guest stands in front of the gate: it is fought in the open first.
        ActionToHeroes( hero, tileIndex );
        return;
    }

    Army & defenders = town->GetActualArmy();
    // Without valid troops, or with an army of the hero's own colour, there is no fight: the town
    // changes hands and is entered at once.
    if ( !defenders.isValid() || defenders.GetColor() == hero.GetColor() ) {
        takeTownOver( hero, *town, tileIndex );
        enterTown( hero, *town );
        return;
    }

    // At most one of the two heroes is present here. Null means a garrison without a hero, which
    // skips the hero's loss and experience below.
    Heroes * defendingHero = guard != nullptr ? guard : guest;
    // Kept from before the battle, so a beaten attacker is charged to the colour that held the
    // town when the fight began.
    const int townColor = town->GetColor();

    const HeroFightScope fight;
    town->ActionPreBattle();
    const Battle::Result result = Battle::Loader( hero.GetArmy(), defenders, tileIndex );
    town->ActionAfterBattle( result.AttackerWins() );

    // Testing for "did not win" instead of "the other side won" lets a battle without a winner
    // cost both heroes.
    if ( !result.DefenderWins() && defendingHero != nullptr ) {
        BattleLose( *defendingHero, result, false, hero.GetColor() );
    }
    if ( !result.AttackerWins() ) {
        BattleLose( hero, result, true, townColor );
    }

    if ( result.AttackerWins() ) {
        // A town won by siege is not entered the same day.
        takeTownOver( hero, *town, tileIndex );
        hero.IncreaseExperience( result.GetExperienceAttacker(), false );
    }
    else if ( result.DefenderWins() && defendingHero != nullptr ) {
        defendingHero->IncreaseExperience( result.GetExperienceDefender(), false );
    }
}

void ActionToHeroes( Heroes & hero, const int32_t tileIndex )
{
    Heroes * other = world.GetTiles( tileIndex ).GetHeroes();
    if ( other == nullptr || other == &hero ) {
        return;
    }

    if ( other->GetColor() == hero.GetColor() ) {
        hero.MeetingDialog( *other );
        return;
    }
    if ( hero.isFriends( other->GetColor() ) ) {
        return;
    }

    // The hero who defends a town is fought as a siege. A guard takes precedence over a guest, so
    // a guest with a guard behind him falls through to the open battle below; this also keeps the
    // two handlers from sending the visit back and forth.
    const Castle * town = other->inCastle();
    if ( town != nullptr ) {
        const CastleHeroes heroes = town->GetHeroes();
        const Heroes * defender = heroes.second != nullptr ? heroes.second : heroes.first;
        if ( defender == other ) {
            ActionToCastle( hero, tileIndex );
            return;
        }
    }

    // Read early, because BattleLose may already have dealt with the other hero when the colour is
    // needed.
    const int otherColor = other->GetColor();
    const HeroFightScope fight;
    const Battle::Result result = Battle::Loader( hero.GetArmy(), other->GetArmy(), tileIndex );

    if ( !result.DefenderWins() ) {
        BattleLose( *other, result, false, hero.GetColor() );
    }
    if ( !result.AttackerWins() ) {
        BattleLose( hero, result, true, otherColor );
    }

    if ( result.AttackerWins() ) {
        hero.IncreaseExperience( result.GetExperienceAttacker(), false );
    }
    else if ( result.DefenderWins() ) {
        other->IncreaseExperience( result.GetExperienceDefender(), false );
    }
}

void ActionToBoat( Heroes & hero, const int32_t tileIndex )
{
    if ( hero.isShipMaster() ) {
        return;
    }

    const int32_t from = hero.GetIndex();
    // Taken from the land tile, so it must happen before the hero moves onto the water.
    hero.setLastGroundRegion( world.GetTiles( from ).GetRegion() );

    const norvane::Point heroPoint = Maps::GetPoint( from );
    const norvane::Point boatPoint = Maps::GetPoint( tileIndex );
    AGG::PlaySound( M82::KILLFADE, false );
    hero.GetPath().Hide();
    // The offset is the step towards the boat: from (10, 5) to a boat at (11, 5) it is (1, 0).
    hero.FadeOut( { boatPoint.x - heroPoint.x, boatPoint.y - heroPoint.y } );

    Maps::Tiles & boatTile = world.GetTiles( tileIndex );
    // The boat's heading is read off its sprite before the sprite goes.
    const int boatDirection = boatTile.getBoatDirection();

    hero.ResetMovePoints();
    hero.Move2Dest( tileIndex );
    hero.setDirection( boatDirection );
    // From here the boat lives on as the hero's ship master state, so its object and sprite are
    // cleared.
    hero.SetMapsObject( MP2::OBJ_NONE );
    boatTile.resetObjectSprite();
    hero.SetShipMaster( true );
    hero.GetPath().Reset();
}

void ActionToCoast( Heroes & hero, const int32_t tileIndex )
{
    if ( !hero.isShipMaster() ) {
        return;
    }

    // Saved before the move, since the boat is later put on this tile and the fade offset starts
    // from it.
    const int32_t from = hero.GetIndex();
    const norvane::Point fromPoint = Maps::GetPoint( from );
    const norvane::Point coastPoint = Maps::GetPoint( tileIndex );

    hero.ResetMovePoints();
    hero.Move2Dest( tileIndex );
    // The boat stays behind, facing the step the hero took off it.
    world.GetTiles( from ).setBoat( Maps::GetDirection( from, tileIndex ) );
    hero.SetShipMaster( false );

    AGG::PlaySound( M82::KILLFADE, false );
    hero.GetPath().Hide();
    // The step is scaled by the animation skip: one tile to the left with a skip of 4 gives (-4,
    // 0).
    hero.FadeIn(
        { ( coastPoint.x - fromPoint.x ) * Game::HumanHeroAnimSkip(), ( coastPoint.y - fromPoint.y ) * Game::HumanHeroAnimSkip() } );
    hero.GetPath().Reset();
    hero.ActionNewPosition( true );
}

void ActionToTeleports( Heroes & hero, const int32_t tileIndex )
{
    if ( !travelThroughPortal( hero, tileIndex, world.NextTeleport( tileIndex ) ) ) {
        return;
    }
    finishPortalTrip( hero );
}

void ActionToWhirlpools( Heroes & hero, const int32_t tileIndex )
{
    if ( !travelThroughPortal( hero, tileIndex, world.NextWhirlpool( tileIndex ) ) ) {
        return;
    }
    // Reached after a completed trip; a whirlpool without an exit costs no troops.
    loseTroopsToWhirlpool( hero );
    finishPortalTrip( hero );
}
