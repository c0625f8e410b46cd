// Visits of the objects that tell the player something or open the way: signs, the
// observation tower, the captain's maps, obelisks, the oracle, the huts and eyes of the
// magi, barriers with their tents, and the alchemist who takes cursed artifacts away.
#include <cstdint>
#include <string>

#include "agg_async.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "dialog.h"
#include "dialog_game.h"
#include "game.h"
#include "game_delays.h"
#include "game_fade.h"
#include "heroes.h"
#include "heroes_action.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kingdom.h"
#include "localevent.h"
#include "m82.h"
#include "maps.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "payment.h"
#include "resource.h"
#include "screen.h"
#include "tools.h"
#include "translations.h"
#include "world.h"

namespace {
    // Map animation steps the view rests on each eye a hut reveals (250 ms each).
    constexpr int magiEyeRestSteps = 7;

    // The question in ActionToMagellanMaps spells out "1,000 gold" in its own words, not from this
    // constant, so a new price here needs a new text there, translations included.
    constexpr int32_t magellanMapsGold = 1000;

    // Puts the object's own name above the text and hands back the button pressed. Callers that
    // only inform ignore the result; those that pass BUTTONS_YES_NO compare it with Dialog::YES.
    int showInfoMessage( const MP2::MapObjectType type, const std::string & text, const int buttons = Dialog::BUTTONS_OK )
    {
        return ShowObjectMessage( MP2::StringObject( type, 1 ), text, buttons );
    }

    // Holds the view on a revealed eye for a few animation steps; input is still handled,
    // so the program stays responsive and a quit ends the wait early.
    void restViewOnMagiEye()
    {
        // The loop may go round many times within one animation step, so it counts steps and not
        // rounds: seven steps of 250 ms hold the view for about 1.75 seconds. The step count is
        // tested first, so no more input is taken once the last step is done.
        LocalEvent & le = LocalEvent::Get();
        int steps = 0;
        while ( steps < magiEyeRestSteps && le.HandleEvents( Game::isDelayNeeded( { Game::DELAY_MAP_ANIMATION } ) ) ) {
            if ( Game::validateAnimationDelay( Game::DELAY_MAP_ANIMATION ) ) {
                ++steps;
            }
        }
    }
} // namespace

// Uses the same test as RemoveAlchemistArtifacts, and the two must stay alike: this number decides
// whether the alchemist makes an offer and whether his texts speak of one item or several. An
// empty bag gives 0.
uint32_t CountAlchemistArtifacts( const BagArtifacts & bag )
{
    uint32_t count = 0;
    for ( const Artifact & artifact : bag ) {
        if ( artifact.isAlchemistRemove() ) {
            ++count;
        }
    }
    return count;
}

void RemoveAlchemistArtifacts( BagArtifacts & bag )
{
    // Each matching slot is overwritten in place, through a reference, and nothing is erased. The
    // bag keeps its size and the other artifacts keep their slots.
    for ( Artifact & artifact : bag ) {
        if ( artifact.isAlchemistRemove() ) {
            artifact = Artifact( Artifact::UNKNOWN );
        }
    }
}

void ActionToSign( Heroes & /* hero */, const int32_t tileIndex )
{
    // Signs are registered under their tile's index; anything else stored there is not a sign.
    const MapSign * sign = asMapSign( world.GetMapObject( static_cast<uint32_t>( tileIndex ) ) );
    // A tile without a sign still gets its window, with the name on top and no text, so the null
    // pointer is never read.
    showInfoMessage( MP2::OBJ_SIGN, sign != nullptr ? sign->message : std::string() );
}

void ActionToObservationTower( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    showInfoMessage( type, Translation::gettext( "From the observation tower, you are able to see distant lands." ) );
    // The fog is cleared once the message has been answered. No visit is recorded or tested here,
    // so a later call shows the text and clears the same circle again.
    Maps::ClearFog( tileIndex, Game::GetViewDistance( Game::VIEW_OBSERVATION_TOWER ), hero.GetColor() );
}

void ActionToMagellanMaps( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    // The test goes by object type and not by this tile, so maps already bought at another such
    // object end the visit here too.
    if ( hero.isObjectTypeVisited( type, Visit::GLOBAL ) ) {
        showInfoMessage( type,
                         Translation::gettext( "The captain looks at you with surprise and says:\n\"You already have all the maps I know "
                                               "about. Let me fish in peace now.\"" ) );
        return;
    }

    Kingdom & kingdom = world.GetKingdom( hero.GetColor() );
    const Funds price( Resource::GOLD, magellanMapsGold );
    // The treasury is checked before the question is asked, so the offer is put only to a kingdom
    // that can pay, and the yes branch below can take the gold without a second check.
    if ( !kingdom.AllowPayment( price ) ) {
        showInfoMessage( type,
                         Translation::gettext( "The captain sighs. \"You don't have enough money, eh?  You can't expect me to give my "
                                               "maps away for free!\"" ) );
        return;
    }

    const int answer =
        showInfoMessage( type,
                         Translation::gettext( "A retired captain living on this refurbished fishing platform offers to sell you "
                                               "maps of the sea he made in his younger days for 1,000 gold. Do you wish to buy "
                                               "the maps?" ),
                         Dialog::BUTTONS_YES_NO );
    // The maps, the payment and the visit marks go together. Any other answer changes nothing, and
    // since the object stays unvisited, the next visit makes the offer again.
    if ( answer == Dialog::YES ) {
        world.ActionForMagellanMaps( hero.GetColor() );
        kingdom.OddFundsResource( price );
        hero.SetVisited( tileIndex, Visit::GLOBAL );
        hero.setVisitedForAllies( tileIndex );
    }
    // Reached after a yes and after a no alike; the two refusals above return before it.
    Interface::Basic::Get().RedrawFocus();
}

void ActionToObelisk( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const Maps::Tiles & tile = world.GetTiles( tileIndex );
    // Here the tile itself is tested, unlike the object type in ActionToMagellanMaps, because each
    // obelisk counts on its own towards the puzzle.
    if ( hero.isVisited( tile, Visit::GLOBAL ) ) {
        showInfoMessage( type, Translation::gettext( "You have already been to this obelisk." ) );
        return;
    }

    // The mark has to come before the count below, or this obelisk would be missing from it. On a
    // map with four obelisks the first visit passes 1 and 4 to the puzzle, the second 2 and 4.
    hero.SetVisited( tileIndex, Visit::GLOBAL );
    Kingdom & kingdom = world.GetKingdom( hero.GetColor() );
    // Each visited obelisk opens its share of the 48 pieces: visited first, then the total.
    kingdom.PuzzleMaps().Update( kingdom.CountVisitedObjects( MP2::OBJ_OBELISK ), world.CountObeliskOnMaps() );

    AGG::PlaySound( M82::EXPERNCE, false );
    showInfoMessage( type,
                     Translation::gettext( "You come upon an obelisk made from a type of stone you have never seen before. Staring at "
                                           "it intensely, the smooth surface suddenly changes to an inscription. The inscription is a "
                                           "piece of a lost ancient map. Quickly you copy down the piece and the inscription vanishes "
                                           "as abruptly as it appeared." ) );
    // The puzzle was updated above, before the message, so the map opened here already includes
    // this obelisk's share.
    kingdom.PuzzleMaps().ShowMapsDialog();
}

void ActionToOracle( Heroes & /* hero */, const MP2::MapObjectType type )
{
    showInfoMessage( type, Translation::gettext( "Nestled among the trees sits a blind seer. After you explain the intent of your journey, "
                                                 "the seer activates his crystal ball, allowing you to see the strengths and weaknesses of "
                                                 "your opponents." ) );
    // Nothing is remembered about the visit, so the comparison of the kingdoms opens again each
    // time the oracle is called on.
    Dialog::ThievesGuild( true );
}

void ActionToHutMagi( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    // The magician's greeting comes before the visited test, so it is shown on later visits too;
    // only the tour of the eyes is left out then.
    showInfoMessage( type, Translation::gettext( "You enter a rickety hut and talk to the magician who lives there. He tells you of places "
                                                 "near and far which may aid you in your journeys." ) );

    // One hut shows every eye of the map; later huts have nothing new to tell.
    if ( hero.isObjectTypeVisited( type, Visit::GLOBAL ) ) {
        return;
    }
    // The mark is set before the tour, which can be long: with ten eyes on the map the view rests
    // for about 17.5 seconds in all.
    hero.SetVisited( tileIndex, Visit::GLOBAL );

    Interface::Basic & basic = Interface::Basic::Get();
    const int radius = Game::GetViewDistance( Game::VIEW_MAGI_EYES );
    // The fog around an eye is cleared before the view moves there and is drawn, so the player
    // sees the land already open. Without eyes on the map the loop does nothing.
    for ( const int32_t eye : Maps::GetObjectPositions( MP2::OBJ_EYE_OF_THE_MAGI, true ) ) {
        Maps::ClearFog( eye, radius, hero.GetColor() );
        basic.getGameArea().SetCenter( Maps::GetPoint( eye ) );
        basic.RedrawFocus();
        basic.Redraw();
        // The finished picture must reach the screen before the wait, because restViewOnMagiEye
        // draws nothing itself.
        norvane::Display::instance().render();
        restViewOnMagiEye();
    }

    // The tour leaves the view on the last eye, so it is brought back to the hero.
    basic.getGameArea().SetCenter( hero.GetCenter() );
}

void ActionToEyeMagi( Heroes & /* hero */, const MP2::MapObjectType type )
{
    showInfoMessage( type, Translation::gettext( "This eye seems to be intently studying its surroundings." ) );
}

void ActionToBarrier( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    // The color is the key shared with the tents: ActionToTravellersTent stores its tile's color
    // in the kingdom, and the barrier opens when the kingdom holds the same one.
    const int barrierColor = tile.QuantityColor();
    const std::string riddle =
        Translation::gettext( "A magical barrier stands tall before you, blocking your way. Runes on the arch read,\n"
                              "\"Speak the key and you may pass.\"\n" );

    // A kingdom without the matching tent leaves the tile as it was, so the barrier can be tried
    // again after the tent has been found.
    if ( !world.GetKingdom( hero.GetColor() ).IsVisitTravelersTent( barrierColor ) ) {
        showInfoMessage( type, riddle + Translation::gettext( "You speak, and nothing happens." ) );
        return;
    }

    showInfoMessage( type,
                     riddle + Translation::gettext( "As you speak the magic word, the glowing barrier dissolves into nothingness." ) );

    // The barrier's number stays in the tile: only its sprites and code go. The sound
    // starts with the fade, once the tile is already empty underneath.
    Game::ObjectFadeAnimation::PrepareFadeTask( tile.GetObject( true ), tileIndex, -1, true, false );
    // The fade task above has to be prepared first, since it is given the tile's object, which is
    // gone once the tile is emptied here.
    tile.RemoveObjectSprite();
    tile.setAsEmpty();
    AGG::PlaySound( M82::KILLFADE, false );
    Game::ObjectFadeAnimation::PerformFadeTask();
}

void ActionToTravellersTent( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    // There is no visited test: a repeated visit tells the same story and stores the same color
    // again.
    AGG::PlaySound( M82::EXPERNCE, false );
    showInfoMessage( type,
                     Translation::gettext( "You enter the tent and see an old woman gazing into a magic gem. She looks up and says,\n"
                                           "\"In my travels, I have learned much in the way of arcane magic. A great oracle taught me "
                                           "his skill. I have the answer you seek.\"" ) );
    // The kingdom remembers the tent's number, not the tile: every barrier of it opens.
    world.GetKingdom( hero.GetColor() ).SetVisitTravelersTent( world.GetTiles( tileIndex ).QuantityColor() );
}

void ActionToAlchemistsTower( Heroes & hero )
{
    const MP2::MapObjectType type = MP2::OBJ_ALCHEMISTS_TOWER;
    BagArtifacts & bag = hero.GetBagArtifacts();
    const uint32_t cursed = CountAlchemistArtifacts( bag );

    // With nothing to remove the visit ends before any price is looked at, so the texts below can
    // count on at least one item.
    if ( cursed == 0 ) {
        showInfoMessage( type, Translation::gettext( "You hear a voice from high above in the tower, \"Go away! I can't help you!\"" ) );
        return;
    }

    // One price for any number of cursed items.
    Kingdom & kingdom = world.GetKingdom( hero.GetColor() );
    const Funds price = PaymentConditions::ForAlchemist();
    if ( !kingdom.AllowPayment( price ) ) {
        showInfoMessage( type,
                         Translation::gettext( "You hear a voice from behind the locked door, \"You don't have enough gold to pay for my "
                                               "services.\"" ) );
        return;
    }

    std::string text = Translation::gettext( "As you enter the Alchemist's Tower, a hobbled, graying man in a brown cloak makes his way "
                                             "towards you." );
    text += '\n';
    text += Translation::ngettext( "He checks your pack, and sees that you have 1 cursed item.",
                                   "He checks your pack, and sees that you have %{count} cursed items.", cursed );
    // The singular English text has no %{count} in it, so for one item this finds nothing to
    // replace there. With three items the plural form gets a 3.
    StringReplace( text, "%{count}", static_cast<int>( cursed ) );
    text += '\n';
    text += Translation::ngettext( "For %{gold} gold, the alchemist will remove it for you. Do you pay?",
                                   "For %{gold} gold, the alchemist will remove them for you. Do you pay?", cursed );
    StringReplace( text, "%{gold}", price.gold );

    // Anything but a clear yes ends the visit with both the gold and the bag untouched.
    if ( showInfoMessage( type, text, Dialog::BUTTONS_YES_NO ) != Dialog::YES ) {
        return;
    }

    AGG::PlaySound( M82::GOODLUCK, false );
    kingdom.OddFundsResource( price );
    // The number in "cursed" was taken before this, so the closing message can still choose
    // between one item and several although the bag no longer holds them.
    RemoveAlchemistArtifacts( bag );

    // This message follows the count itself, not a language's plural forms: one item or all of them.
    showInfoMessage( type, cursed == 1 ? Translation::gettext( "After you consent to pay the requested amount of gold, the alchemist grabs "
                                                               "the cursed artifact and throws it into his magical cauldron." )
                                       : Translation::gettext( "After you consent to pay the requested amount of gold, the alchemist grabs "
                                                               "all cursed artifacts and throws them into his magical cauldron." ) );
}
