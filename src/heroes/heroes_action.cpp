/*
 * Carries out a hero's visit to a map tile and holds the helpers that object handlers share for
 * messages, object removal and lost battles. Heroes::Action is the entry: it passes computer
 * heroes to the AI, and for other heroes it runs the tile's map events and then, if no event
 * cancels it, the one handler that a switch picks by object code. The music playing beforehand is
 * remembered and brought back once the visit is over. The fight helpers form a chain of their own,
 * in which a lost fight against a tile's guards fades the hero out, releases it and moves the
 * interface focus. A separate name table mirrors the switch for lookups and does not drive it.
 */
#include "heroes_action.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "agg_async.h"
#include "ai.h"
#include "battle_loader.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "game.h"
#include "game_fade.h"
#include "heroes.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kingdom.h"
#include "logging.h"
#include "m82.h"
#include "maps.h"
#include "maps_actions.h"
#include "maps_tiles.h"
#include "mus.h"
#include "resource.h"
#include "settings.h"
#include "ui_dialog.h"
#include "ui_dialog_element.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // These two fonts give the message overloads with dialog elements or funds a yellow header
    // above white text. The plain text overload does not use them, as it goes through
    // Dialog::Message with a legacy font.
    const norvane::FontType objectMessageHeaderFont{ norvane::FontSize::NORMAL, norvane::FontColor::YELLOW };
    const norvane::FontType objectMessageTextFont{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };

    // Object codes and the handler each one runs.
    constexpr std::pair<int, const char *> objectActionHandlers[] = {
        { MP2::OBJ_COAST, "ActionToCoast" },
        { MP2::OBJ_SEA_CHEST, "ActionToTreasureChest" },
        { MP2::OBJ_ALCHEMIST_LAB, "ActionToCaptureObject" },
        { MP2::OBJ_SIGN, "ActionToSign" },
        { MP2::OBJ_BUOY, "ActionToGoodMoraleObject" },
        { MP2::OBJ_SKELETON, "ActionToSkeleton" },
        { MP2::OBJ_DAEMON_CAVE, "ActionToDaemonCave" },
        { MP2::OBJ_TREASURE_CHEST, "ActionToTreasureChest" },
        { MP2::OBJ_FAERIE_RING, "ActionToGoodLuckObject" },
        { MP2::OBJ_CAMPFIRE, "ActionToPickupResource" },
        { MP2::OBJ_FOUNTAIN, "ActionToGoodLuckObject" },
        { MP2::OBJ_GAZEBO, "ActionToExperienceObject" },
        { MP2::OBJ_GENIE_LAMP, "ActionToAncientLamp" },
        { MP2::OBJ_GRAVEYARD, "ActionToPoorMoraleObject" },
        { MP2::OBJ_ARCHERS_HOUSE, "ActionToDwellingJoinMonster" },
        { MP2::OBJ_GOBLIN_HUT, "ActionToDwellingJoinMonster" },
        { MP2::OBJ_DWARF_COTTAGE, "ActionToDwellingJoinMonster" },
        { MP2::OBJ_PEASANT_HUT, "ActionToDwellingJoinMonster" },
        { MP2::OBJ_EVENT, "ActionToEvent" },
        { MP2::OBJ_DRAGON_CITY, "ActionToDwellingBattleMonster" },
        { MP2::OBJ_LIGHTHOUSE, "ActionToCaptureObject" },
        { MP2::OBJ_WATER_WHEEL, "ActionToObjectResource" },
        { MP2::OBJ_MINES, "ActionToCaptureObject" },
        { MP2::OBJ_MONSTER, "ActionToMonster" },
        { MP2::OBJ_OBELISK, "ActionToObelisk" },
        { MP2::OBJ_OASIS, "ActionToGoodMoraleObject" },
        { MP2::OBJ_RESOURCE, "ActionToPickupResource" },
        { MP2::OBJ_SAWMILL, "ActionToCaptureObject" },
        { MP2::OBJ_ORACLE, "ActionToOracle" },
        { MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE, "ActionToShrine" },
        { MP2::OBJ_SHIPWRECK, "ActionToPoorMoraleObject" },
        { MP2::OBJ_DESERT_TENT, "ActionToDwellingRecruitMonster" },
        { MP2::OBJ_CASTLE, "ActionToCastle" },
        { MP2::OBJ_STONE_LITHS, "ActionToTeleports" },
        { MP2::OBJ_WAGON_CAMP, "ActionToDwellingRecruitMonster" },
        { MP2::OBJ_WHIRLPOOL, "ActionToWhirlpools" },
        { MP2::OBJ_WINDMILL, "ActionToObjectResource" },
        { MP2::OBJ_ARTIFACT, "ActionToArtifact" },
        { MP2::OBJ_BOAT, "ActionToBoat" },
        { MP2::OBJ_HEROES, "ActionToHeroes" },
        { MP2::OBJ_WATCH_TOWER, "ActionToDwellingJoinMonster" },
        { MP2::OBJ_TREE_HOUSE, "ActionToDwellingJoinMonster" },
        { MP2::OBJ_TREE_CITY, "ActionToDwellingRecruitMonster" },
        { MP2::OBJ_RUINS, "ActionToDwellingRecruitMonster" },
        { MP2::OBJ_FORT, "ActionToPrimarySkillObject" },
        { MP2::OBJ_TRADING_POST, "ActionToTradingPost" },
        { MP2::OBJ_ABANDONED_MINE, "ActionToAbandoneMine" },
        { MP2::OBJ_THATCHED_HUT, "ActionToDwellingJoinMonster" },
        { MP2::OBJ_STANDING_STONES, "ActionToPrimarySkillObject" },
        { MP2::OBJ_IDOL, "ActionToGoodLuckObject" },
        { MP2::OBJ_TREE_OF_KNOWLEDGE, "ActionToTreeKnowledge" },
        { MP2::OBJ_WITCH_DOCTORS_HUT, "ActionToPrimarySkillObject" },
        { MP2::OBJ_TEMPLE, "ActionToGoodMoraleObject" },
        { MP2::OBJ_HILL_FORT, "ActionToUpgradeArmyObject" },
        { MP2::OBJ_HALFLING_HOLE, "ActionToDwellingJoinMonster" },
        { MP2::OBJ_MERCENARY_CAMP, "ActionToPrimarySkillObject" },
        { MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE, "ActionToShrine" },
        { MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE, "ActionToShrine" },
        { MP2::OBJ_PYRAMID, "ActionToPyramid" },
        { MP2::OBJ_CITY_OF_THE_DEAD, "ActionToDwellingBattleMonster" },
        { MP2::OBJ_EXCAVATION, "ActionToDwellingJoinMonster" },
        { MP2::OBJ_SPHINX, "ActionToSphinx" },
        { MP2::OBJ_WAGON, "ActionToWagon" },
        { MP2::OBJ_ARTESIAN_SPRING, "ActionToArtesianSpring" },
        { MP2::OBJ_TROLL_BRIDGE, "ActionToDwellingBattleMonster" },
        { MP2::OBJ_WATERING_HOLE, "ActionToGoodMoraleObject" },
        { MP2::OBJ_WITCHS_HUT, "ActionToWitchsHut" },
        { MP2::OBJ_XANADU, "ActionToXanadu" },
        { MP2::OBJ_CAVE, "ActionToDwellingJoinMonster" },
        { MP2::OBJ_LEAN_TO, "ActionToObjectResource" },
        { MP2::OBJ_MAGELLANS_MAPS, "ActionToMagellanMaps" },
        { MP2::OBJ_FLOTSAM, "ActionToFlotSam" },
        { MP2::OBJ_DERELICT_SHIP, "ActionToPoorMoraleObject" },
        { MP2::OBJ_SHIPWRECK_SURVIVOR, "ActionToShipwreckSurvivor" },
        { MP2::OBJ_BOTTLE, "ActionToPickupResource" },
        { MP2::OBJ_MAGIC_WELL, "ActionToMagicWell" },
        { MP2::OBJ_MAGIC_GARDEN, "ActionToObjectResource" },
        { MP2::OBJ_OBSERVATION_TOWER, "ActionToObservationTower" },
        { MP2::OBJ_FREEMANS_FOUNDRY, "ActionToUpgradeArmyObject" },
        { MP2::OBJ_MERMAID, "ActionToGoodLuckObject" },
        { MP2::OBJ_SIRENS, "ActionToSirens" },
        { MP2::OBJ_HUT_OF_THE_MAGI, "ActionToHutMagi" },
        { MP2::OBJ_EYE_OF_THE_MAGI, "ActionToEyeMagi" },
        { MP2::OBJ_ALCHEMISTS_TOWER, "ActionToAlchemistsTower" },
        { MP2::OBJ_STABLES, "ActionToStables" },
        { MP2::OBJ_ARENA, "ActionToArena" },
        { MP2::OBJ_BARROW_MOUNDS, "ActionToDwellingRecruitMonster" },
        { MP2::OBJ_BARRIER, "ActionToBarrier" },
        { MP2::OBJ_TRAVELLERS_TENT, "ActionToTravellersTent" },
        { MP2::OBJ_JAIL, "ActionToJail" },
        { MP2::OBJ_FIRE_SUMMONING_ALTAR, "ActionToDwellingRecruitMonster" },
        { MP2::OBJ_AIR_SUMMONING_ALTAR, "ActionToDwellingRecruitMonster" },
        { MP2::OBJ_EARTH_SUMMONING_ALTAR, "ActionToDwellingRecruitMonster" },
        { MP2::OBJ_WATER_SUMMONING_ALTAR, "ActionToDwellingRecruitMonster" },
    };

    // Turns the pair list into an array indexed by object code, so a lookup is a single read. The
    // names only describe the switch in runObjectHandler, so a handler added or moved there has to
    // be changed in the list as well, or the two will disagree.
    const std::array<const char *, 256> & objectActionHandlerTable()
    {
        // A function-local static runs the lambda on the first call only, and later calls return
        // the same array.
        static const std::array<const char *, 256> table = [] {
            // The empty braces set all 256 entries to null, which is how a code without a handler
            // is recognised later.
            std::array<const char *, 256> names{};
            for ( const auto & [code, name] : objectActionHandlers ) {
                // The index is not range checked here, so each code in the list has to lie in
                // 0..255. If a code were listed twice, the later name would replace the earlier
                // one.
                names[static_cast<size_t>( code )] = name;
            }
            return names;
        }();
        return table;
    }

    // Runs the map events of the tile in list order; false when one of them cancels the
    // object's own action (all of them still run).
    bool runTileMapEvents( Heroes & hero, const int32_t tileIndex, ListActions & list )
    {
        // Starts as true, so an empty list, or one holding only messages, resources and artifacts,
        // leaves the object's own action allowed.
        bool allowed = true;
        for ( const auto & action : list ) {
            if ( !action ) {
                continue;
            }
            // The type tag alone decides the static_cast below, so an action's GetType must match
            // its real class. Only the default and access kinds can change the answer, while the
            // other kinds just take effect.
            switch ( action->GetType() ) {
                case ActionSimple::ACTION_DEFAULT:
                    // The call stands on the left of && on purpose: with allowed first, an earlier
                    // false would short-circuit and skip the event. Results of true, false, true
                    // turn allowed into true, false, false, and all three events have run.
                    allowed = ActionDefault::Action( static_cast<const ActionDefault *>( action.get() ) ) && allowed;
                    break;
                case ActionSimple::ACTION_ACCESS:
                    // Keeps the same operand order as the default case, so the access check runs
                    // even after an earlier event has refused.
                    allowed = ActionAccess::Action( static_cast<const ActionAccess *>( action.get() ), tileIndex, hero ) && allowed;
                    break;
                case ActionSimple::ACTION_MESSAGE:
                    ActionMessage::Action( static_cast<const ActionMessage *>( action.get() ) );
                    break;
                case ActionSimple::ACTION_RESOURCES:
                    ActionResources::Action( static_cast<ActionResources *>( action.get() ), hero );
                    break;
                case ActionSimple::ACTION_ARTIFACT:
                    ActionArtifact::Action( static_cast<ActionArtifact *>( action.get() ), hero );
                    break;
                default:
                    break;
            }
        }
        return allowed;
    }

    // Puts back the track noted at the start of a visit. It leaves the player alone when that
    // track is still the current one, so a visit that changed no music does not restart it.
    void restoreVisitMusic( const int rememberedMusic )
    {
        // With 0 or UNKNOWN there is no track to play again, so only the record of the current
        // music is set back to the remembered value.
        if ( rememberedMusic == 0 || rememberedMusic == MUS::UNKNOWN ) {
            Game::SetCurrentMusic( rememberedMusic );
            return;
        }
        if ( Game::CurrentMusic() != rememberedMusic ) {
            // The current track is marked unknown before the remembered one is requested, so the
            // visit's music is no longer recorded as current when PlayMusic runs.
            Game::SetCurrentMusic( MUS::UNKNOWN );
            AGG::PlayMusic( rememberedMusic, true, true );
        }
    }

    // Dispatches on the object type that the caller read from the tile, not on the tile's present
    // state. Codes with the same behaviour share a handler, and most of those handlers also
    // receive the type so they can tell their objects apart. The isDestination flag matters to the
    // whirlpool case alone. A new case here needs a matching entry in objectActionHandlers.
    void runObjectHandler( Heroes & hero, const int32_t tileIndex, const MP2::MapObjectType objectType, const bool isDestination )
    {
        switch ( objectType ) {
            case MP2::OBJ_CASTLE:
                ActionToCastle( hero, tileIndex );
                break;
            case MP2::OBJ_HEROES:
                ActionToHeroes( hero, tileIndex );
                break;
            case MP2::OBJ_BOAT:
                ActionToBoat( hero, tileIndex );
                break;
            case MP2::OBJ_COAST:
                ActionToCoast( hero, tileIndex );
                break;
            case MP2::OBJ_STONE_LITHS:
                ActionToTeleports( hero, tileIndex );
                break;
            case MP2::OBJ_WHIRLPOOL:
                // Passing over a whirlpool in the middle of a route does not draw the ship in.
                if ( isDestination ) {
                    ActionToWhirlpools( hero, tileIndex );
                }
                break;
            // This handler gets no tile index because the market it opens depends only on the
            // hero's kingdom.
            case MP2::OBJ_TRADING_POST:
                ActionToTradingPost( hero );
                break;
            case MP2::OBJ_SEA_CHEST:
            case MP2::OBJ_TREASURE_CHEST:
                ActionToTreasureChest( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_ALCHEMIST_LAB:
            case MP2::OBJ_LIGHTHOUSE:
            case MP2::OBJ_MINES:
            case MP2::OBJ_SAWMILL:
                ActionToCaptureObject( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_SIGN:
                ActionToSign( hero, tileIndex );
                break;
            case MP2::OBJ_BUOY:
            case MP2::OBJ_OASIS:
            case MP2::OBJ_TEMPLE:
            case MP2::OBJ_WATERING_HOLE:
                ActionToGoodMoraleObject( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_SKELETON:
                ActionToSkeleton( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_DAEMON_CAVE:
                ActionToDaemonCave( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_FAERIE_RING:
            case MP2::OBJ_FOUNTAIN:
            case MP2::OBJ_IDOL:
            case MP2::OBJ_MERMAID:
                ActionToGoodLuckObject( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_CAMPFIRE:
            case MP2::OBJ_RESOURCE:
            case MP2::OBJ_BOTTLE:
                ActionToPickupResource( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_GAZEBO:
                ActionToExperienceObject( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_GENIE_LAMP:
                ActionToAncientLamp( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_GRAVEYARD:
            case MP2::OBJ_SHIPWRECK:
            case MP2::OBJ_DERELICT_SHIP:
                ActionToPoorMoraleObject( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_ARCHERS_HOUSE:
            case MP2::OBJ_GOBLIN_HUT:
            case MP2::OBJ_DWARF_COTTAGE:
            case MP2::OBJ_PEASANT_HUT:
            case MP2::OBJ_WATCH_TOWER:
            case MP2::OBJ_TREE_HOUSE:
            case MP2::OBJ_THATCHED_HUT:
            case MP2::OBJ_HALFLING_HOLE:
            case MP2::OBJ_EXCAVATION:
            case MP2::OBJ_CAVE:
                ActionToDwellingJoinMonster( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_EVENT:
                ActionToEvent( hero, tileIndex );
                break;
            case MP2::OBJ_DRAGON_CITY:
            case MP2::OBJ_CITY_OF_THE_DEAD:
            case MP2::OBJ_TROLL_BRIDGE:
                ActionToDwellingBattleMonster( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_WATER_WHEEL:
            case MP2::OBJ_WINDMILL:
            case MP2::OBJ_LEAN_TO:
            case MP2::OBJ_MAGIC_GARDEN:
                ActionToObjectResource( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_MONSTER:
                ActionToMonster( hero, tileIndex );
                break;
            case MP2::OBJ_OBELISK:
                ActionToObelisk( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_ORACLE:
                ActionToOracle( hero, objectType );
                break;
            // The three circles share one handler that is given only the tile index and not the
            // object type, so it has to tell them apart through the tile.
            case MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE:
            case MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE:
            case MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE:
                ActionToShrine( hero, tileIndex );
                break;
            case MP2::OBJ_DESERT_TENT:
            case MP2::OBJ_WAGON_CAMP:
            case MP2::OBJ_TREE_CITY:
            case MP2::OBJ_RUINS:
            case MP2::OBJ_BARROW_MOUNDS:
            case MP2::OBJ_FIRE_SUMMONING_ALTAR:
            case MP2::OBJ_AIR_SUMMONING_ALTAR:
            case MP2::OBJ_EARTH_SUMMONING_ALTAR:
            case MP2::OBJ_WATER_SUMMONING_ALTAR:
                ActionToDwellingRecruitMonster( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_ARTIFACT:
                ActionToArtifact( hero, tileIndex );
                break;
            case MP2::OBJ_FORT:
            case MP2::OBJ_STANDING_STONES:
            case MP2::OBJ_WITCH_DOCTORS_HUT:
            case MP2::OBJ_MERCENARY_CAMP:
                ActionToPrimarySkillObject( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_ABANDONED_MINE:
                ActionToAbandoneMine( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_TREE_OF_KNOWLEDGE:
                ActionToTreeKnowledge( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_HILL_FORT:
            case MP2::OBJ_FREEMANS_FOUNDRY:
                ActionToUpgradeArmyObject( hero, objectType, "" );
                break;
            case MP2::OBJ_PYRAMID:
                ActionToPyramid( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_SPHINX:
                ActionToSphinx( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_WAGON:
                ActionToWagon( hero, tileIndex );
                break;
            case MP2::OBJ_ARTESIAN_SPRING:
                ActionToArtesianSpring( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_WITCHS_HUT:
                ActionToWitchsHut( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_XANADU:
                ActionToXanadu( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_MAGELLANS_MAPS:
                ActionToMagellanMaps( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_FLOTSAM:
                ActionToFlotSam( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_SHIPWRECK_SURVIVOR:
                ActionToShipwreckSurvivor( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_MAGIC_WELL:
                ActionToMagicWell( hero, tileIndex );
                break;
            case MP2::OBJ_OBSERVATION_TOWER:
                ActionToObservationTower( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_SIRENS:
                ActionToSirens( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_HUT_OF_THE_MAGI:
                ActionToHutMagi( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_EYE_OF_THE_MAGI:
                ActionToEyeMagi( hero, objectType );
                break;
            case MP2::OBJ_ALCHEMISTS_TOWER:
                ActionToAlchemistsTower( hero );
                break;
            case MP2::OBJ_STABLES:
                ActionToStables( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_ARENA:
                ActionToArena( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_BARRIER:
                ActionToBarrier( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_TRAVELLERS_TENT:
                ActionToTravellersTent( hero, objectType, tileIndex );
                break;
            case MP2::OBJ_JAIL:
                ActionToJail( hero, objectType, tileIndex );
                break;
            default:
                // Codes outside the table have nothing to do.
                break;
        }
    }
} // namespace

// Returns the handler's name for an object type, or null when the code is outside 0..255 or has no
// entry. The result points to a string literal, so the caller must not free it. The name says
// which handler belongs to the code, not that a visit will run it: a whirlpool has a name even
// when the hero only passes over it.
const char * ObjectActionHandlerName( const MP2::MapObjectType objectType )
{
    const int code = static_cast<int>( objectType );
    // The range test has to come before the lookup, because a negative code cast to size_t would
    // become a huge index.
    if ( code < 0 || code > 255 ) {
        return nullptr;
    }
    return objectActionHandlerTable()[static_cast<size_t>( code )];
}

// Performs one visit in a fixed order: music, the ACTED bit, centring the map, map events, then
// the object's handler or its removal. Both the computer path and the player path end by restoring
// the music, while a bad index returns before any music has been touched.
void Heroes::Action( const int tileIndex, const bool isDestination )
{
    // Has to be read before anything below can start another track, since this value is what
    // restoreVisitMusic brings back.
    const int rememberedMusic = Game::CurrentMusic();

    // The index comes from movement, the adventure screen and the computer's moves.
    if ( !Maps::isValidAbsIndex( tileIndex ) ) {
        ERROR_LOG( "Hero " << GetName() << " cannot act on tile " << tileIndex << ": not on the map" );
        return;
    }

    // A computer hero leaves here, so the object music, the ACTED bit, the map centring and the
    // map events below are not run for it by this method.
    if ( world.GetKingdom( GetColor() ).isControlAI() ) {
        AI::HeroesAction( *this, tileIndex );
        restoreVisitMusic( rememberedMusic );
        return;
    }

    Maps::Tiles & tile = world.GetTiles( tileIndex );
    // On another tile the hero's own figure must not hide the object under it.
    const MP2::MapObjectType objectType = tile.GetObject( tileIndex != GetIndex() );

    // UNKNOWN means that the object has no music of its own, and the current track then plays on
    // through the visit.
    const int objectMusic = MUS::FromMapObject( objectType );
    if ( objectMusic != MUS::UNKNOWN ) {
        AGG::PlayMusic( objectMusic, false, false );
    }

    // Whether a code counts as an action object also depends on the hero being aboard a ship. The
    // ACTED bit has to be set before the redraw test below, which reads it through isAction.
    if ( MP2::isActionObject( objectType, isShipMaster() ) ) {
        Interface::Basic::Get().GetStatusWindow().ResetTimer();
        SetModes( ACTED );
    }

    bool objectActionAllowed = true;
    ListActions * mapEvents = world.GetListActions( tileIndex );
    // The map is centred and redrawn before events and handlers open their dialogs, so the player
    // sees the place they concern. This method does not clear ACTED, so a bit left set by an
    // earlier visit also leads to this redraw.
    if ( mapEvents != nullptr || isAction() ) {
        Interface::Basic & basic = Interface::Basic::Get();
        basic.getGameArea().SetCenter( GetCenter() );
        basic.SetRedraw( Interface::REDRAW_RADAR | Interface::REDRAW_GAMEAREA );
        basic.Redraw();
    }
    if ( mapEvents != nullptr ) {
        objectActionAllowed = runTileMapEvents( *this, tileIndex, *mapEvents );
    }

    // When an event refuses the action, the handler is skipped, but an object of the pickup kind
    // still disappears. A refused resource pile, for example, fades from the map without
    // ActionToPickupResource running. Other objects stay as they are.
    if ( !objectActionAllowed ) {
        if ( MP2::isPickupObject( objectType ) ) {
            RemoveObjectWithFade( tile );
        }
    }
    else {
        runObjectHandler( *this, tileIndex, objectType, isDestination );
    }

    // After the handler only the remembered music is used, not the hero's colour or position,
    // because the hero may have lost a battle during the visit and left its kingdom.
    restoreVisitMusic( rememberedMusic );
}

// Shows plain text and returns the code of the button pressed, which AskObjectQuestion compares
// with Dialog::YES.
int ShowObjectMessage( const std::string & header, const std::string & text, const int buttons )
{
    return Dialog::Message( header, text, LegacyFont::NORMAL, buttons );
}

// Shows the text together with dialog elements. The vector holds plain pointers, so the caller
// keeps ownership and the elements must live until the call returns.
int ShowObjectMessage( const std::string & header, const std::string & text, const std::vector<const norvane::DialogElement *> & elements,
                       const int buttons )
{
    return norvane::showMessage( norvane::Text( header, objectMessageHeaderFont ), norvane::Text( text, objectMessageTextFont ), buttons,
                                 elements );
}

// Shows the text together with an amount of resources, using the same fonts as the overload for
// dialog elements.
int ShowObjectMessage( const std::string & header, const std::string & text, const Funds & funds, const int buttons )
{
    return norvane::showResourceMessage( norvane::Text( header, objectMessageHeaderFont ), norvane::Text( text, objectMessageTextFont ),
                                         buttons, funds );
}

// Any answer other than YES counts as a refusal, so callers can treat false as leaving the object
// untouched.
bool AskObjectQuestion( const std::string & header, const std::string & text )
{
    return ShowObjectMessage( header, text, Dialog::BUTTONS_YES_NO ) == Dialog::YES;
}

// Takes an object off its tile with a fade. The fade is prepared while the object is still there,
// the tile is then emptied, and the animation plays last, so the map data is already final when
// the fade runs.
void RemoveObjectWithFade( Maps::Tiles & tile, const bool clearQuantities )
{
    // Must come first: the object type is read from the tile here, and after setAsEmpty it would
    // no longer be the type of the object being removed.
    Game::ObjectFadeAnimation::PrepareFadeTask( tile.GetObject( true ), tile.GetIndex(), -1, true, false );
    tile.RemoveObjectSprite();
    // With false, this function does not reset the quantities itself, which is for callers that
    // deal with that data on their own.
    if ( clearQuantities ) {
        tile.QuantityReset();
    }
    tile.setAsEmpty();
    Game::ObjectFadeAnimation::PerformFadeTask();
}

// Releases a beaten hero without sound, fade or focus change, which BattleLose adds around it. The
// caller must say which side the hero fought on, because the result keeps a separate outcome for
// each side and the wrong one would describe the winner.
void ReleaseBeatenHero( Heroes & hero, const Battle::Result & result, const bool isAttacker, const int killerColor )
{
    const uint32_t outcome = isAttacker ? result.AttackerResult() : result.DefenderResult();
    // The killer's colour is stored first, so it is already in place when SetFreeman takes the
    // hero out of its kingdom.
    hero.SetKillerColor( killerColor );
    // The outcome bits go on as the reason for leaving. A retreating attacker with outcome 2, for
    // instance, is released with FREEMAN_RETREAT.
    hero.SetFreeman( static_cast<int>( outcome ) );
}

// Fights the guards of a tile with the hero as attacker. True means that the hero won and has its
// experience. False means that BattleLose has already released it, so the caller must stop the
// visit there and give no reward.
bool FightTileGuards( Heroes & hero, const Maps::Tiles & tile, const int32_t tileIndex )
{
    // The guards are a local army built from the tile and vanish on return. The tile is const
    // here, so clearing it or updating its guards after the fight is up to the caller.
    Army guards( tile );
    // A named local lives until the function returns, so this scope covers the battle and also the
    // loss handling or experience gain after it. Without a name it would end on this very line.
    const HeroFightScope fight;
    const Battle::Result result = Battle::Loader( hero.GetArmy(), guards, tileIndex );
    if ( !result.AttackerWins() ) {
        // The hero was the attacker, hence true, and the killer colour is 0 because tile guards
        // belong to no player.
        BattleLose( hero, result, true, 0 );
        return false;
    }
    // With autoselect false, level-ups earned here are not chosen automatically. One large award
    // may pass several levels, and IncreaseExperience performs one level-up for each.
    hero.IncreaseExperience( result.GetExperienceAttacker(), false );
    return true;
}

// Shows the defeat and then applies it. The hero must still be on the map when this is called, and
// afterwards it has no kingdom, though the object itself still exists because the world's pool
// owns it.
void BattleLose( Heroes & hero, const Battle::Result & result, const bool isAttacker, const int killerColor )
{
    AGG::PlaySound( M82::KILLFADE, false );
    // The fade has to run before the release, since SetFreeman removes the hero from the map and
    // would leave nothing to fade. The zero offset keeps the view from scrolling meanwhile.
    hero.FadeOut( { 0, 0 } );

    ReleaseBeatenHero( hero, result, isAttacker, killerColor );

    Interface::Basic & basic = Interface::Basic::Get();
    // The focus is reset only after the release, so that the interface chooses anew once the
    // beaten hero is no longer one of the kingdom's heroes.
    basic.ResetFocus( 1 );
    basic.RedrawFocus();
}

// Opens the market for the kingdom of the hero's colour, so trades concern the kingdom's resources
// and not anything the hero carries. The visit is not recorded here, and the post can be used
// again.
void ActionToTradingPost( Heroes & hero )
{
    Dialog::Marketplace( world.GetKingdom( hero.GetColor() ), true );
}
