// What a hero remembers from one step or day to the next: visited objects, meetings,
// what expires with the calendar or a battle, whether it may still move, its place on
// the map, its town, and the artifact and spell book it takes.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "artifact.h"
#include "artifact_bag.h"
#include "castle.h"
#include "color.h"
#include "dialog.h"
#include "dialog_message.h"
#include "direction.h"
#include "ground.h"
#include "heroes.h"
#include "kingdom.h"
#include "maps.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "payment.h"
#include "players.h"
#include "skill.h"
#include "tools.h"
#include "translations.h"
#include "ui_dialog.h"
#include "ui_dialog_element.h"
#include "ui_text.h"
#include "world.h"

namespace {
    const norvane::FontType heroMessageTitleFont{ norvane::FontSize::NORMAL, norvane::FontColor::YELLOW };
    const norvane::FontType heroMessageBodyFont{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };

    // Returns the button the player pressed, which BuySpellBook compares with Dialog::NO. The
    // picture element is a local passed by address, so it is valid only until this function
    // returns.
    int heroShowMessage( const std::string & title, const std::string & body, const int buttons, const Artifact & picture )
    {
        const norvane::ArtifactDialogElement element( picture );
        return norvane::showMessage( norvane::Text( title, heroMessageTitleFont ), norvane::Text( body, heroMessageBodyFont ), buttons,
                                     { &element } );
    }

    // The frame a hero stands in when it stops facing that way; -1 keeps the current one.
    int heroStandingFrame( const int direction )
    {
        switch ( direction ) {
            case Direction::TOP_LEFT:
            case Direction::TOP_RIGHT:
                return 9;
            case Direction::TOP:
                return 0;
            case Direction::RIGHT:
            case Direction::LEFT:
                return 18;
            case Direction::BOTTOM_RIGHT:
            case Direction::BOTTOM_LEFT:
                return 27;
            case Direction::BOTTOM:
                return 36;
            default:
                return -1;
        }
    }

    // Erases each entry equal to the pair of hero id and OBJ_HEROES, and does nothing when there
    // is none. Entries for map objects have another object type and stay, even if their tile index
    // equals the hero id.
    void heroForgetMeeting( std::list<IndexObject> & visits, const int heroId )
    {
        const IndexObject meeting( heroId, MP2::OBJ_HEROES );
        visits.remove( meeting );
    }
} // namespace

// GLOBAL asks the kingdom of the hero's colour, anything else searches the hero's own list. A
// local match needs both the tile index and the object type, so a tile whose object has since
// changed no longer counts as visited.
bool Heroes::isVisited( const Maps::Tiles & tile, const Visit::type_t type ) const
{
    const int32_t index = tile.GetIndex();
    const MP2::MapObjectType object = tile.GetObject( false );
    if ( type == Visit::GLOBAL ) {
        return world.GetKingdom( GetColor() ).isVisited( index, object );
    }
    const IndexObject visit( index, object );
    return std::find( _visitedObjects.begin(), _visitedObjects.end(), visit ) != _visitedObjects.end();
}

// Ignores the position: one remembered object of this type anywhere is enough. Meetings share the
// list, so OBJ_HEROES matches as soon as any hero has been met.
bool Heroes::isObjectTypeVisited( const MP2::MapObjectType object, const Visit::type_t type ) const
{
    if ( type == Visit::GLOBAL ) {
        return world.GetKingdom( GetColor() ).isVisited( object );
    }
    return std::any_of( _visitedObjects.begin(), _visitedObjects.end(),
                        [object]( const IndexObject & visit ) { return visit.object == object; } );
}

// Records whatever object the tile holds now, so a caller that changes or removes the object has
// to call this first. An invalid index is ignored.
void Heroes::SetVisited( const int32_t tileIndex, const Visit::type_t type )
{
    if ( !Maps::isValidAbsIndex( tileIndex ) ) {
        return;
    }
    const Maps::Tiles & tile = world.GetTiles( tileIndex );
    const MP2::MapObjectType object = tile.GetObject( false );
    if ( type == Visit::GLOBAL ) {
        world.GetKingdom( GetColor() ).SetVisited( tileIndex, object );
        return;
    }
    // The list does not reject duplicates itself, so this check keeps one entry per tile and
    // object. An empty tile is never remembered locally.
    if ( object == MP2::OBJ_NONE || isVisited( tile, type ) ) {
        return;
    }
    _visitedObjects.emplace_front( tileIndex, object );
}

// Writes to the kingdoms only; the hero's own list is untouched, which is why the method can be
// const.
void Heroes::setVisitedForAllies( const int32_t tileIndex ) const
{
    if ( !Maps::isValidAbsIndex( tileIndex ) ) {
        return;
    }
    const MP2::MapObjectType object = world.GetTiles( tileIndex ).GetObject( false );
    // The hero's own colour is always among its friends.
    const int friends = Players::GetPlayerFriends( GetColor() ) | GetColor();
    // Colours are single bits, so shifting left steps from BLUE to PURPLE and the mask test picks
    // the friends.
    for ( int color = Color::BLUE; color <= Color::PURPLE; color <<= 1 ) {
        if ( ( friends & color ) != 0 ) {
            world.GetKingdom( color ).SetVisited( tileIndex, object );
        }
    }
}

// Marks an object that spans several tiles in one row, so that stepping on another of its tiles
// later finds it visited. An object type not named in the switch marks nothing, not even the given
// tile.
void Heroes::SetVisitedWideTile( const int32_t tileIndex, const MP2::MapObjectType objectType, const Visit::type_t type )
{
    if ( !Maps::isValidAbsIndex( tileIndex ) ) {
        return;
    }

    // Tiles to look at on each side of the given one: 1 examines three tiles, 3 examines seven.
    int32_t width = 0;
    switch ( objectType ) {
        case MP2::OBJ_SKELETON:
        case MP2::OBJ_OASIS:
        case MP2::OBJ_STANDING_STONES:
        case MP2::OBJ_ARTESIAN_SPRING:
            width = 1;
            break;
        case MP2::OBJ_WATERING_HOLE:
            width = 3;
            break;
        default:
            return;
    }

    const Maps::Tiles & tile = world.GetTiles( tileIndex );
    if ( tile.GetObject( false ) != objectType ) {
        return;
    }
    const uint32_t uid = tile.GetObjectUID();
    // Plain index order, so that the tiles on both sides of the given one are marked.
    for ( int32_t index = tileIndex - width; index <= tileIndex + width; ++index ) {
        // Neighbouring indexes may belong to another row: on a map 36 tiles wide, index 35 ends
        // the first row and 36 begins the second. Comparing the UID leaves out such tiles and
        // other objects nearby, and the index check comes first because the range can run past
        // either end of the map.
        if ( Maps::isValidAbsIndex( index ) && world.GetTiles( index ).GetObjectUID() == uid ) {
            SetVisited( index, type );
        }
    }
}

// One-sided: only this hero remembers the meeting, and the other one needs its own call. The entry
// keeps a hero id where map visits keep a tile index. Ids outside 0 to UNKNOWN - 1 and repeated
// meetings are ignored.
void Heroes::markHeroMeeting( const int heroId )
{
    if ( heroId < 0 || heroId >= UNKNOWN || hasMetWithHero( heroId ) ) {
        return;
    }
    _visitedObjects.emplace_front( heroId, MP2::OBJ_HEROES );
}

// Clears both directions, since each hero keeps its own record of a meeting. The other heroes are
// found through the kingdom of the current colour, so this has to run before the hero loses that
// colour; afterwards it returns without doing anything.
void Heroes::unmarkHeroMeeting()
{
    if ( GetColor() == Color::NONE ) {
        return;
    }
    for ( Heroes * other : world.GetKingdom( GetColor() ).GetHeroes() ) {
        if ( other == nullptr || other == this ) {
            continue;
        }
        heroForgetMeeting( other->_visitedObjects, GetID() );
        heroForgetMeeting( _visitedObjects, other->GetID() );
    }
}

bool Heroes::hasMetWithHero( const int heroId ) const
{
    const IndexObject meeting( heroId, MP2::OBJ_HEROES );
    return std::find( _visitedObjects.begin(), _visitedObjects.end(), meeting ) != _visitedObjects.end();
}

void Heroes::ActionNewDay()
{
    // Assigned, not added: points left from the day before are not carried over.
    _movePoints = GetMaxMovePoints();
    MovePointsScaleFixed();
    ReplenishSpellPoints();
    // Each calendar method filters by its own lifespan alone, so the first day of a week needs
    // ActionNewWeek as well as this call, and the first day of a month ActionNewMonth too.
    _visitedObjects.remove_if( Visit::isDayLife );
    ResetModes( KEEP_MOVE_POINTS );
}

void Heroes::ActionNewWeek()
{
    _visitedObjects.remove_if( Visit::isWeekLife );
}

void Heroes::ActionNewMonth()
{
    _visitedObjects.remove_if( Visit::isMonthLife );
}

void Heroes::ActionAfterBattle()
{
    _visitedObjects.remove_if( Visit::isBattleLife );
    SetModes( ACTED );
}

void Heroes::ActionPreBattle() {}

// A town guardian or a hero without a kingdom is refused whatever the flags say; ignoreSleeper
// lifts only the sleeping check.
bool Heroes::MayStillMove( const bool ignorePath, const bool ignoreSleeper ) const
{
    if ( Modes( TOWN_GUARDIAN ) || isFreeman() ) {
        return false;
    }
    if ( Modes( SLEEPING ) && !ignoreSleeper ) {
        return false;
    }
    // A planned route decides by the cost of its own first step. With 100 points left and a first
    // step of 150 the answer is false, although CanMove could still accept the 100 points for the
    // tile underfoot.
    if ( _path.isValid() && !ignorePath ) {
        return _path.hasAllowedSteps();
    }
    return CanMove();
}

bool Heroes::CanMove() const
{
    const int32_t index = GetIndex();
    if ( !Maps::isValidAbsIndex( index ) ) {
        return false;
    }
    const Maps::Tiles & tile = world.GetTiles( index );
    // The price is that of the tile the hero stands on, not of the one it would enter. On a road
    // 75 points are enough and 74 are not; elsewhere the ground and the pathfinding skill set the
    // price.
    const uint32_t cost =
        tile.isRoad() ? 75 : static_cast<uint32_t>( Maps::Ground::GetPenalty( tile, GetLevelSkill( Skill::Secondary::PATHFINDING ) ) );
    return _movePoints >= cost;
}

// Enabling also wakes the hero, but disabling does not put it to sleep. Stopping swaps the walking
// frame for the standing one of the current direction.
void Heroes::SetMove( const bool enable )
{
    if ( enable ) {
        ResetModes( SLEEPING );
        SetModes( MOVE_ENABLED );
        return;
    }

    ResetModes( MOVE_ENABLED );
    const int frame = heroStandingFrame( GetDirection() );
    if ( frame >= 0 ) {
        SetSpriteIndex( frame );
    }
}

void Heroes::SetShipMaster( const bool on )
{
    on ? SetModes( SHIPMASTER ) : ResetModes( SHIPMASTER );
}

void Heroes::ApplyPenaltyMovement( const uint32_t penalty )
{
    // The points are unsigned, so a plain subtraction of 150 from 100 would wrap to a huge number;
    // here it gives 0.
    _movePoints = _movePoints > penalty ? _movePoints - penalty : 0;
}

void Heroes::Move2Dest( const int32_t destination )
{
    const int32_t current = GetIndex();
    // Staying in place or an invalid destination changes nothing, and no scouting takes place.
    if ( destination == current || !Maps::isValidAbsIndex( destination ) ) {
        return;
    }

    // A town's guardian stands above the entrance without marking that tile; only a
    // tile that shows this hero is given back.
    if ( Maps::isValidAbsIndex( current ) && world.GetTiles( current ).GetHeroes() == this ) {
        world.GetTiles( current ).SetHeroes( nullptr );
    }
    SetIndex( destination );
    Scoute( destination );
    world.GetTiles( destination ).SetHeroes( this );
}

void Heroes::ShowPath( const bool show )
{
    show ? _path.Show() : _path.Hide();
}

Castle * Heroes::inCastle() const
{
    return inCastleMutable();
}

// Returns null for a hero without a colour, away from a castle entrance, or not listed by the
// castle there.
Castle * Heroes::inCastleMutable() const
{
    if ( GetColor() == Color::NONE ) {
        return nullptr;
    }
    norvane::Point entrance = GetCenter();
    // A guardian stands on the tile above the entrance.
    if ( Modes( TOWN_GUARDIAN ) ) {
        // The map's y grows downwards: a guardian at (10, 7) is looked up at the entrance (10, 8).
        ++entrance.y;
    }
    Castle * castle = world.getCastleEntrance( entrance );
    if ( castle == nullptr ) {
        return nullptr;
    }
    const CastleHeroes heroes = world.GetHeroes( *castle );
    // Position alone is not enough: the castle has to name this hero as one of its two.
    return ( heroes.first == this || heroes.second == this ) ? castle : nullptr;
}

bool Heroes::MayCastAdventureSpells() const
{
    return !Modes( TOWN_GUARDIAN ) && !isFreeman();
}

bool Heroes::isLosingGame() const
{
    return world.GetKingdom( GetColor() ).isLosingGame();
}

// Returns true only when the bag took the artifact, so a caller can leave it in place otherwise.
// Only a human player sees messages.
bool Heroes::PickupArtifact( const Artifact & artifact )
{
    if ( !artifact.isValid() ) {
        return false;
    }

    const bool human = isControlHuman();
    if ( !_bagArtifacts.PushArtifact( artifact ) ) {
        if ( human ) {
            if ( artifact.GetID() == Artifact::MAGIC_BOOK ) {
                Dialog::Message(
                    GetName(),
                    Translation::gettext(
                        "You must purchase a spell book to use the mage guild, but you currently have no room for a spell book. "
                        "Try giving one of your artifacts to another hero." ),
                    LegacyFont::NORMAL, Dialog::BUTTONS_OK );
            }
            else {
                Dialog::Message( artifact.GetName(),
                                 Translation::gettext( "You cannot pick up this artifact, you already have a full load!" ),
                                 LegacyFont::NORMAL, Dialog::BUTTONS_OK );
            }
        }
        return false;
    }

    // Runs after the push because the new artifact may be the one that completes a set. Computer
    // heroes assemble sets too; only the messages are kept for people.
    const std::set<ArtifactSetData> assembled = _bagArtifacts.assembleArtifactSetIfPossible();
    if ( human ) {
        for ( const ArtifactSetData & set : assembled ) {
            heroShowMessage( "", Translation::gettext( set.assembleMessage.c_str() ), Dialog::BUTTONS_OK,
                             Artifact( static_cast<int>( set.assembledArtifactId ) ) );
        }
    }
    return true;
}

// Returns true only when the book was both received and paid for. The order is funds, consent,
// book, payment, so each refusal leaves the kingdom's funds as they were.
bool Heroes::BuySpellBook( const Castle * castle, const int shrine )
{
    if ( HaveSpellBook() || GetColor() == Color::NONE ) {
        return false;
    }

    const Funds payment = PaymentConditions::BuySpellBook( shrine );
    Kingdom & kingdom = world.GetKingdom( GetColor() );

    // Both dialogs below begin with this sentence and append their own ending.
    std::string text = Translation::gettext( "To cast spells, you must first buy a spell book for %{gold} gold." );
    StringReplace( text, "%{gold}", payment.gold );

    const bool human = isControlHuman();
    const Artifact book( Artifact::MAGIC_BOOK );
    if ( !kingdom.AllowPayment( payment ) ) {
        if ( human ) {
            text += " ";
            text += Translation::gettext( "Unfortunately, you seem to be a little short of cash at the moment." );
            heroShowMessage( GetName(), text, Dialog::BUTTONS_OK, book );
        }
        return false;
    }

    // A computer player is not asked and buys whenever the kingdom can pay.
    if ( human ) {
        text += " ";
        text += Translation::gettext( "Do you wish to buy one?" );
        if ( heroShowMessage( GetName(), text, Dialog::BUTTONS_YES_NO, book ) == Dialog::NO ) {
            return false;
        }
    }

    // A full bag refuses the book: then nothing is paid.
    if ( !SpellBookActivate() ) {
        return false;
    }
    kingdom.OddFundsResource( payment );
    // Teaching waits until the hero owns the book. Without a castle the purchase stands, but no
    // guild spells are taught here.
    if ( castle != nullptr ) {
        castle->MageGuildEducateHero( *this );
    }
    return true;
}
