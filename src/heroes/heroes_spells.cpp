// Adventure spells a human player casts from the map: the map views, information, travel
// into towns and by Dimension Door, boats and mine guardians. Each action says whether the
// caller must charge the spell; Dimension Door charges itself in the middle of its travel
// so that the charge shows before the hero reappears.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "agg_async.h"
#include "army.h"
#include "castle.h"
#include "color.h"
#include "dialog.h"
#include "dialog_message.h"
#include "dialog_townportal.h"
#include "game_fade.h"
#include "heroes.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kingdom.h"
#include "logging.h"
#include "m82.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "resource.h"
#include "settings.h"
#include "spell.h"
#include "spell_formulas.h"
#include "tools.h"
#include "translations.h"
#include "troop.h"
#include "ui_text.h"
#include "view_world.h"
#include "world.h"

namespace {
    // What a jump by Dimension Door or into a town costs in move points.
    constexpr uint32_t teleportMovePoints = 225;

    // Every spell message has the same frame: a body in the normal font and the OK button.
    void spellMessage( const std::string & header, const std::string & text )
    {
        Dialog::Message( header, text, LegacyFont::NORMAL, Dialog::OK );
    }

    void DialogSpellFailed( const Spell & spell )
    {
        std::string text = Translation::gettext( "%{spell} failed!!!" );
        StringReplace( text, "%{spell}", spell.GetName() );
        spellMessage( "", text );
    }

    void townSpellFailed( const char * reason )
    {
        spellMessage( "", std::string( Translation::gettext( reason ) ) + '\n' + Translation::gettext( "Spell Failed!!!" ) );
    }

    void centreOnHero( Interface::Basic & interface, const Heroes & hero )
    {
        interface.getGameArea().SetCenter( hero.GetCenter() );
        interface.RedrawFocus();
        interface.Redraw( 0 );
    }

    // The mode picks what the map window shows: 1 artifacts, 2 mines, 3 resources, 4 heroes, 5
    // towns, 6 everything, as paired with the spells in Heroes::ActionSpellCast. Opening the
    // window is enough for the spell to be charged.
    bool ActionSpellViewWorld( const int mode )
    {
        ViewWorld::ViewWorldWindow( Settings::Get().GetPlayers().getCurrentColor(), mode, Interface::Basic::Get() );
        return true;
    }

    // The effect is a flag on the kingdom, not on the hero, so a second hero of the same colour is
    // refused while it is set, at no cost.
    bool ActionSpellIdentifyHero( const Heroes & hero )
    {
        Kingdom & kingdom = world.GetKingdom( hero.GetColor() );
        if ( kingdom.Modes( Kingdom::IDENTIFYHERO ) ) {
            spellMessage( "", Translation::gettext( "This spell is already in use." ) );
            return false;
        }
        kingdom.SetModes( Kingdom::IDENTIFYHERO );
        spellMessage( "", Translation::gettext( "Enemy heroes are now fully identifiable." ) );
        return true;
    }

    // The free water tile next to the hero that a boat may be brought to, -1 when none.
    int32_t summonBoatDestination( const Heroes & hero )
    {
        const int32_t center = hero.GetIndex();
        const norvane::Point centerPoint = Maps::GetPoint( center );
        const uint16_t passable = world.GetTiles( center ).GetPassable();

        MapsIndexes candidates;
        for ( const int32_t index : Maps::GetFreeIndexesAroundTile( center ) ) {
            // A free neighbour is not enough: the hero's own tile must also be open in that
            // direction. GetPassable is a set of direction bits, and the neighbour is kept when
            // its bit is present.
            if ( ( passable & Maps::GetDirection( center, index ) ) != 0 ) {
                candidates.push_back( index );
            }
        }
        // Straight neighbours come before diagonal ones; the stable sort keeps the
        // neighbourhood order among equals.
        const auto squaredDistance = [&centerPoint]( const int32_t index ) {
            // Squared distance needs no root and orders the same: a straight neighbour at offset
            // (1, 0) gives 1, a diagonal one at (1, 1) gives 2.
            const norvane::Point point = Maps::GetPoint( index );
            const int32_t dx = point.x - centerPoint.x;
            const int32_t dy = point.y - centerPoint.y;
            return dx * dx + dy * dy;
        };
        std::stable_sort( candidates.begin(), candidates.end(),
                          [&squaredDistance]( const int32_t a, const int32_t b ) { return squaredDistance( a ) < squaredDistance( b ); } );

        for ( const int32_t index : candidates ) {
            if ( world.GetTiles( index ).isWater() ) {
                return index;
            }
        }
        return -1;
    }

    // Two refusals are free: a hero already on a boat, and one with no suitable water beside it.
    // Past those the result is true whether or not a boat comes. The arrival tile is settled
    // before a boat is looked for.
    bool ActionSpellSummonBoat( const Heroes & hero )
    {
        if ( hero.isShipMaster() ) {
            spellMessage( "", Translation::gettext( "This spell cannot be used on a boat." ) );
            return false;
        }

        const int32_t destination = summonBoatDestination( hero );
        if ( destination < 0 ) {
            spellMessage( "", Translation::gettext( "This spell can be casted only nearby water." ) );
            return false;
        }

        // The first boat that qualifies is taken, in the order GetObjectPositions returns them.
        // One at distance 1 or less is passed over, as it is already beside the hero.
        for ( const int32_t boat : Maps::GetObjectPositions( hero.GetIndex(), MP2::OBJ_BOAT, false ) ) {
            if ( Maps::isValidAbsIndex( boat ) && Maps::GetApproximateDistance( boat, hero.GetIndex() ) > 1 ) {
                Game::ObjectFadeAnimation::PrepareFadeTask( MP2::OBJ_BOAT, boat, destination, true, true );
                Game::ObjectFadeAnimation::PerformFadeTask();
                return true;
            }
        }

        // The spell was spent looking for a boat: it is charged all the same.
        DialogSpellFailed( Spell( Spell::SUMMON_BOAT ) );
        return true;
    }

    // The hero vanishes from its tile and reappears on the destination, paying the travel.
    // The route is hidden during the jump and rebuilt for the new position afterwards. A
    // spell that charges itself is paid once the hero has vanished, before the travel.
    void teleportHero( Heroes & hero, const int32_t destination, Interface::Basic & interface, const Spell * charged = nullptr )
    {
        AGG::PlaySound( M82::KILLFADE, false );
        hero.ShowPath( false );
        hero.FadeOut();
        // Town travel passes no spell and leaves the payment to Heroes::ActionSpellCast, which
        // charges once the whole journey is over.
        if ( charged != nullptr ) {
            hero.SpellCasted( *charged );
        }
        hero.ApplyPenaltyMovement( teleportMovePoints );
        hero.Move2Dest( destination );
        centreOnHero( interface, hero );
        AGG::PlaySound( M82::KILLFADE, false );
        hero.FadeIn();
        // The old route began at the tile just left, so it is reset before paths are shown again;
        // otherwise the map could display a route that no longer starts at the hero.
        hero.GetPath().Reset();
        hero.ShowPath( true );
    }

    // Returns false on both ways out. Without a valid destination nothing was spent; after a jump
    // teleportHero has already paid, and true would make Heroes::ActionSpellCast charge a second
    // time. False therefore does not tell that the hero stayed in place.
    bool ActionSpellDimensionDoor( Heroes & hero )
    {
        Interface::Basic & interface = Interface::Basic::Get();
        centreOnHero( interface, hero );

        const int32_t from = hero.GetIndex();
        const int32_t destination =
            interface.GetDimensionDoorDestination( from, Spell::CalculateDimensionDoorDistance(), hero.isShipMaster() );
        if ( !Maps::isValidAbsIndex( from ) || !Maps::isValidAbsIndex( destination ) ) {
            return false;
        }

        const Spell spell( Spell::DIMENSION_DOOR );
        teleportHero( hero, destination, interface, &spell );
        // Guards next to the arrival tile and its events act as after any step.
        hero.ActionNewPosition( false );
        interface.ResetFocus( 1 );
        return false;
    }

    // Shows one dialog for each visible monster stack in reach, with the answer
    // Army::GetJoinSolution forecasts for this hero. No troop joins or flees here. With no monster
    // to report, the spell is refused and stays unpaid.
    bool ActionSpellVisions( Heroes & hero )
    {
        const uint32_t distance = hero.GetVisionsDistance();
        MapsIndexes monsters = Maps::ScanAroundObjectWithDistance( hero.GetIndex(), distance, MP2::OBJ_MONSTER );
        const int colors = hero.GetColor();
        // Monsters under fog for the hero's colour are dropped before the empty test. If all those
        // in range are fogged, the player gets the plain refusal, which does not betray that
        // something is there.
        monsters.erase( std::remove_if( monsters.begin(), monsters.end(),
                                        [colors]( const int32_t index ) { return world.GetTiles( index ).isFog( colors ); } ),
                        monsters.end() );

        if ( monsters.empty() ) {
            std::string text = Translation::gettext( "You must be within %{count} spaces of a monster for the Visions spell to work." );
            StringReplace( text, "%{count}", static_cast<int>( distance ) );
            spellMessage( "", text );
            return false;
        }

        for ( const int32_t index : monsters ) {
            const Maps::Tiles & tile = world.GetTiles( index );
            const Troop troop = tile.QuantityTroop();
            const JoinSolution join = Army::GetJoinSolution( hero, tile, troop );

            const std::string header = std::to_string( troop.GetCount() ) + ' ' + troop.GetPluralName( troop.GetCount() );
            std::string text;
            switch ( join.reason ) {
                case JoinSolution::FREE:
                case JoinSolution::ALLIANCE:
                    text = Translation::gettext( "The creatures are willing to join us!" );
                    break;
                case JoinSolution::FOR_GOLD: {
                    // With 20 creatures on the tile, a joining count of 20 takes the first text,
                    // while 7 reads as 7 of the creatures. The English singular has no %{count},
                    // so the replacement leaves it unchanged.
                    if ( join.joiningCount == troop.GetCount() ) {
                        text = Translation::gettext( "All the creatures will join us..." );
                    }
                    else {
                        text = Translation::ngettext( "The creature will join us...", "%{count} of the creatures will join us...",
                                                      join.joiningCount );
                        StringReplace( text, "%{count}", static_cast<int>( join.joiningCount ) );
                    }
                    text += '\n';
                    std::string fee = Translation::gettext( "\n for a fee of %{gold} gold." );
                    StringReplace( fee, "%{gold}", troop.GetCost().gold );
                    text += fee;
                    break;
                }
                case JoinSolution::FLEE:
                case JoinSolution::BANE:
                    text = Translation::gettext( "These weak creatures will surely flee before us." );
                    break;
                default:
                    text = Translation::gettext( "I fear these creatures are in the mood for a fight." );
                    break;
            }
            spellMessage( header, text );
        }

        hero.SetModes( Heroes::VISIONS_CAST );
        return true;
    }

    // Puts guards on the mine under the hero, their number worked out from the spell and the
    // hero's power. If that number is zero, the function leaves silently before the tile is
    // touched, and nothing is charged.
    bool ActionSpellSetGuardian( Heroes & hero, const Spell & spell )
    {
        // The object under the hero decides. Haunting turns it into OBJ_ABANDONED_MINE below, so a
        // further cast from the same spot is refused here.
        if ( hero.GetMapsObject() != MP2::OBJ_MINES ) {
            spellMessage(
                "", Translation::gettext(
                        "You must be standing on the entrance to a mine (sawmills and alchemists don't count) to cast this spell." ) );
            return false;
        }

        const uint32_t count = norvane::getGuardianMonsterCount( spell, static_cast<uint32_t>( hero.GetPower() ), &hero );
        if ( count == 0 ) {
            return false;
        }

        const int32_t index = hero.GetIndex();
        Maps::Tiles & tile = world.GetTiles( index );
        tile.setMineGuardianSpell( spell.GetID() );

        // Haunting also ends the ownership of the mine: the capture goes to Color::UNUSED and the
        // flags come off. The four elemental guardian spells skip this branch and leave the owner
        // as it is.
        if ( spell == Spell::HAUNT ) {
            world.CaptureObject( index, Color::UNUSED );
            tile.removeFlags();
            hero.SetMapsObject( MP2::OBJ_ABANDONED_MINE );
        }

        world.GetCapturedObject( index ).GetTroop().Set( Monster( spell ), count );
        return true;
    }
} // namespace

// The last step shared by Town Gate and Town Portal. It does not charge: true tells the caller
// that the hero arrived and the spell is due. A null castle or an invalid tile gives false before
// anything moves. Callers must have made sure that the town is free.
bool HeroesTownGate( Heroes & hero, const Castle * castle )
{
    if ( castle == nullptr || !Maps::isValidAbsIndex( hero.GetIndex() ) || !Maps::isValidAbsIndex( castle->GetIndex() ) ) {
        return false;
    }

    Interface::Basic & interface = Interface::Basic::Get();
    teleportHero( hero, castle->GetIndex(), interface );
    interface.SetFocus( &hero );
    castle->MageGuildEducateHero( hero );
    return true;
}

namespace {
    // Considers the nearest town alone: if another hero stands in it, the spell fails even when a
    // farther town is free. Both failures cost nothing. The caster's own presence does not count
    // as occupying the town.
    bool ActionSpellTownGate( Heroes & hero )
    {
        const Castle * castle = norvane::getNearestCastleTownGate( hero );
        centreOnHero( Interface::Basic::Get(), hero );

        if ( castle == nullptr ) {
            townSpellFailed( "No available towns." );
            return false;
        }
        const Heroes * guest = castle->GetHeroes().first;
        if ( guest != nullptr && guest != &hero ) {
            townSpellFailed( "Nearest town occupied." );
            return false;
        }
        return HeroesTownGate( hero, castle );
    }

    // Occupied towns are left out of the list beforehand, so unlike Town Gate this needs no test
    // after the choice. The chosen value is a map index, not a position in the list, and a
    // negative one ends the spell uncharged.
    bool ActionSpellTownPortal( Heroes & hero )
    {
        std::vector<int32_t> towns = townPortalCandidates( world.GetKingdom( hero.GetColor() ) );
        if ( towns.empty() ) {
            townSpellFailed( "No available towns." );
            return false;
        }

        const int32_t chosen = Dialog::SelectTownPortal( towns );
        if ( chosen < 0 ) {
            return false;
        }
        return HeroesTownGate( hero, world.getCastleEntrance( Maps::GetPoint( chosen ) ) );
    }
} // namespace

// A town with a hero in the first slot is left out, even if that hero is the caster. Null entries
// are skipped, and the result may be empty, which the caller has to handle.
std::vector<int32_t> townPortalCandidates( const Kingdom & kingdom )
{
    std::vector<int32_t> towns;
    for ( const Castle * castle : kingdom.GetCastles() ) {
        if ( castle != nullptr && castle->GetHeroes().first == nullptr ) {
            towns.push_back( castle->GetIndex() );
        }
    }
    return towns;
}

// Checks the spell, runs its action and then charges it if the action returned true; the caller
// gets that same value. A spell without a case in the switch does nothing and is free.
bool Heroes::ActionSpellCast( const Spell & spell )
{
    // The three spells that relocate the hero require one who can still move. This is tested
    // first, so a tired hero gets this message rather than one from CanCastSpell.
    const bool travel = spell == Spell::DIMENSION_DOOR || spell == Spell::TOWN_GATE || spell == Spell::TOWN_PORTAL;
    if ( travel && !CanMove() ) {
        spellMessage( "", Translation::gettext( "Your hero is too tired to cast this spell today. Try again tomorrow." ) );
        return false;
    }

    std::string error;
    // The tests stop at the first hit: for no spell or a combat spell CanCastSpell is not reached,
    // the error stays empty and the cast ends silently.
    if ( spell == Spell::NONE || spell.isCombat() || !CanCastSpell( spell, &error ) ) {
        if ( !error.empty() ) {
            spellMessage( "Error", error );
        }
        return false;
    }

    bool charge = false;
    switch ( spell.GetID() ) {
        case Spell::VIEW_MINES:
            charge = ActionSpellViewWorld( 2 );
            break;
        case Spell::VIEW_RESOURCES:
            charge = ActionSpellViewWorld( 3 );
            break;
        case Spell::VIEW_ARTIFACTS:
            charge = ActionSpellViewWorld( 1 );
            break;
        case Spell::VIEW_TOWNS:
            charge = ActionSpellViewWorld( 5 );
            break;
        case Spell::VIEW_HEROES:
            charge = ActionSpellViewWorld( 4 );
            break;
        case Spell::VIEW_ALL:
            charge = ActionSpellViewWorld( 6 );
            break;
        case Spell::IDENTIFY_HERO:
            charge = ActionSpellIdentifyHero( *this );
            break;
        case Spell::SUMMON_BOAT:
            charge = ActionSpellSummonBoat( *this );
            break;
        case Spell::DIMENSION_DOOR:
            charge = ActionSpellDimensionDoor( *this );
            break;
        case Spell::TOWN_GATE:
            // On a boat the action is not even called, so Town Gate ends without a message or a
            // charge. Town Portal below behaves the same way.
            charge = !isShipMaster() && ActionSpellTownGate( *this );
            break;
        case Spell::TOWN_PORTAL:
            charge = !isShipMaster() && ActionSpellTownPortal( *this );
            break;
        case Spell::VISIONS:
            charge = ActionSpellVisions( *this );
            break;
        case Spell::HAUNT:
        case Spell::SET_EARTH_GUARDIAN:
        case Spell::SET_AIR_GUARDIAN:
        case Spell::SET_FIRE_GUARDIAN:
        case Spell::SET_WATER_GUARDIAN:
            charge = ActionSpellSetGuardian( *this, spell );
            break;
        default:
            break;
    }

    if ( charge ) {
        SpellCasted( spell );
    }
    return charge;
}
