// Visits that deal in creatures and heroes: wandering stacks that join, scatter or fight,
// dwellings that give, sell or must first be conquered, the genie lamp, the jail, and the
// sites that upgrade the visiting army. Counts on tiles are 16-bit and every price is
// checked against the treasury before it is paid.
#include "heroes_action.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "army.h"
#include "battle_loader.h"
#include "color.h"
#include "dialog.h"
#include "dialog_game.h"
#include "game.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "logging.h"
#include "m82.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mus.h"
#include "race.h"
#include "resource.h"
#include "tools.h"
#include "translations.h"
#include "troop.h"
#include "ui_dialog_element.h"
#include "world.h"

namespace {
    // Kept in the source language; each place that shows it passes it through Translation::gettext
    // first.
    const char * const monstersRanksFullText = "You are unable to recruit at this time, your ranks are full.";

    // The frame sprite of "STRIP.ICN" that sets the size of one cell of the upgrade picture.
    constexpr uint32_t upgradeCellFrameSprite = 12;
    // The race backdrop sits this far inside the frame.
    constexpr int32_t upgradeCellInset = 6;
    // The gap lies between neighboring cells only, not around the edge of the picture, which is
    // why the size below counts one gap fewer than cells in each direction.
    constexpr int32_t upgradeCellGap = 4;
    constexpr int32_t upgradeCellsPerRow = 2;

    // The "STRIP.ICN" backdrop of each race in table column order (Knight to Necromancer);
    // anything else, neutral creatures among them, takes frame 10.
    constexpr std::array<uint32_t, 6> upgradeRaceBackdrops = { 4, 5, 6, 7, 8, 9 };
    // Chosen by upgradeBackdropOf when the race has no column in the table, which it learns from a
    // negative column number.
    constexpr uint32_t upgradeNeutralBackdrop = 10;

    void monstersRedrawStatus()
    {
        Interface::Basic::Get().GetStatusWindow().SetRedraw();
    }

    // A monster stack leaves the map: the kill sound, then the fade (which also clears the count).
    void removeMonsterStack( Maps::Tiles & tile )
    {
        AGG::PlaySound( M82::KILLFADE, false );
        RemoveObjectWithFade( tile );
    }

    // The creatures of the tile's stack left in the army after a battle. The middle stack of a
    // big wandering stack fights upgraded; its survivors still belong to the stack on the map.
    uint32_t survivorsOfStack( const Army & army, const Monster & monster )
    {
        // The two counts are added in 64 bits, so the sum cannot wrap before it is held at the
        // 32-bit limit. With 20 plain and 5 upgraded creatures left the result is 25.
        const uint64_t base = army.GetCountMonsters( monster );
        const Monster upgrade = monster.GetUpgrade();
        // A creature without an upgrade is its own upgrade here. Counting it a second time would
        // turn 20 survivors into 40, so the second count is 0 then.
        const uint64_t upgraded = ( upgrade != monster ) ? army.GetCountMonsters( upgrade ) : 0;
        return static_cast<uint32_t>( std::min<uint64_t>( base + upgraded, UINT32_MAX ) );
    }

    // The fight against a wandering stack; true when the hero won and the stack is to go.
    bool fightMonsterStack( Heroes & hero, Maps::Tiles & tile, const Troop & troop )
    {
        const int32_t tileIndex = tile.GetIndex();
        // The index is set before the redraw so that the map is drawn with the attacked stack
        // already known. ActionToMonster sets it back to -1 when the visit is over.
        hero.SetAttackedMonsterTileIndex( tileIndex );
        Interface::Basic::Get().Redraw( Interface::REDRAW_GAMEAREA );

        // The battle is fought with an army built from the tile, not with the tile's own count.
        // That is why the survivors have to be written back after a defeat.
        Army monsters( tile );
        // A named local lasts until the function returns, so this scope covers both the battle and
        // the handling of its result.
        const HeroFightScope fight;
        const Battle::Result result = Battle::Loader( hero.GetArmy(), monsters, tileIndex );
        // The tile is left alone after a victory: returning true tells ActionToMonster to take the
        // stack off the map.
        if ( result.AttackerWins() ) {
            hero.IncreaseExperience( result.GetExperienceAttacker(), false );
            return true;
        }

        BattleLose( hero, result, true, Color::NONE );
        // The creature passed is the one the tile held before the battle, so upgraded survivors
        // are counted back into it.
        KeepMonsterSurvivors( tile, monsters, troop.GetMonster() );
        return false;
    }

    bool insultedMonstersAttack( Heroes & hero, Maps::Tiles & tile, const Troop & troop )
    {
        // Shared by both offers. The outcome of the fight becomes the outcome of the visit, so a
        // declined offer still removes the stack when the hero wins.
        ShowObjectMessage( "", Translation::gettext( "Insulted by your refusal of their offer, the monsters attack!" ) );
        return fightMonsterStack( hero, tile, troop );
    }

    // The army sets the maximum of move points: the hero's share of them is kept across the change.
    void joinHeroArmy( Heroes & hero, const Monster & monster, const uint32_t count )
    {
        hero.MovePointsScaleFixed();
        hero.GetArmy().JoinTroop( monster, count, false );
        hero.MovePointsScaleFixed();
        monstersRedrawStatus();
    }

    // Creatures joining a hero whose ranks may be full: nothing joins and nobody pays then.
    bool joinIfRanksAllow( Heroes & hero, const Monster & monster, const uint32_t count )
    {
        // Asked before anything changes. On false the callers leave the tile alone, so the stack
        // stays with its full count and the hero can come back with a free slot.
        if ( !hero.GetArmy().CanJoinTroop( monster ) ) {
            ShowObjectMessage( "", Translation::gettext( monstersRanksFullText ) );
            return false;
        }
        joinHeroArmy( hero, monster, count );
        return true;
    }

    // The offer of a free join; true when the stack is to leave the map.
    bool monstersJoinForFree( Heroes & hero, Maps::Tiles & tile, const Troop & troop )
    {
        // Only the answer 1 accepts; anything else is taken as a refusal and leads to the fight.
        if ( Dialog::ArmyJoinFree( troop, hero ) != 1 ) {
            return insultedMonstersAttack( hero, tile, troop );
        }
        return joinIfRanksAllow( hero, troop.GetMonster(), troop.GetCount() );
    }

    // The offer of part of a stack for the gold of all of it; true when the stack is to leave the map.
    bool monstersJoinForGold( Heroes & hero, Maps::Tiles & tile, const Troop & troop, const uint32_t count )
    {
        // A negative sum is raised to 0 before it becomes unsigned, since -1 would otherwise turn
        // into 4294967295 gold.
        const uint32_t price = static_cast<uint32_t>( std::max( troop.GetCost().gold, 0 ) );
        Kingdom & kingdom = world.GetKingdom( hero.GetColor() );
        const Funds payment( Resource::GOLD, price );

        // Without the gold the offer can only be declined.
        if ( Dialog::ArmyJoinWithCost( troop, count, price, hero ) != 1 || !kingdom.AllowPayment( payment ) ) {
            // Reached by a refusal and also by a yes that the treasury cannot cover, as the dialog
            // is shown first and the gold is checked after it.
            return insultedMonstersAttack( hero, tile, troop );
        }
        // The creatures join before the gold is taken, so full ranks end the offer with the
        // treasury and the tile unchanged.
        if ( !joinIfRanksAllow( hero, troop.GetMonster(), count ) ) {
            return false;
        }
        kingdom.OddFundsResource( payment );
        // True sends the whole stack away, also those who did not join: of 30 creatures with 10
        // willing, 10 enter the army and the other 20 leave the map.
        return true;
    }

    // The texts of the dwellings that sell their creatures.
    struct RecruitDwellingTexts
    {
        // The search key: monsterDwellingTextsOf returns the first row with this type, so a type
        // should stand in one row only.
        MP2::MapObjectType type;
        const char * offer;
        // Set for the altars whose creature speaks: its words go in double quotes after the offer.
        const char * spoken;
        // Shown in place of the offer when the tile holds no valid troop.
        const char * empty;
    };

    // A new dwelling needs a row and a larger size. Too small a size does not compile, but too
    // large a size does, and leaves zeroed rows at the end whose texts are null.
    constexpr std::array<RecruitDwellingTexts, 9> recruitDwellingTexts = { {
        { MP2::OBJ_DESERT_TENT,
          "A group of tattered tents, billowing in the sandy wind, beckons you. Do you wish to have any Nomads join you during your "
          "travels?",
          nullptr,
          "A group of tattered tents, billowing in the sandy wind, beckons you. The tents are unoccupied. Perhaps more Nomads will be "
          "here later." },
        { MP2::OBJ_WAGON_CAMP,
          "Distant sounds of music and laughter draw you to a colorful wagon housing Rogues. Do you wish to have any Rogues join your "
          "army?",
          nullptr, "A colorful Rogues' wagon stands empty here. Perhaps more Rogues will be here later." },
        { MP2::OBJ_TREE_CITY,
          "Some of the Sprites living in the tree city are willing to join your army for a price. Do you want to recruit Sprites?", nullptr,
          "You've found a Sprite Tree City. Unfortunately, none of the Sprites living there wish to join an army. Maybe next week." },
        { MP2::OBJ_RUINS,
          "You've found some Medusas living in the ruins. They are willing to join your army for a price. Do you want to recruit "
          "Medusas?",
          nullptr, "You search the ruins, but the Medusas that used to live here are gone. Perhaps there will be more next week." },
        { MP2::OBJ_BARROW_MOUNDS,
          "Restless spirits of long dead warriors seeking their final resting place offer to join you in hopes of finding peace. Do you "
          "wish to recruit ghosts?",
          nullptr, "This burial site is deathly still." },
        { MP2::OBJ_FIRE_SUMMONING_ALTAR,
          "Beneath a structure that serves to hold in heat, Fire Elementals move about in a fiery pool of molten lava. A group of them "
          "approach you and offer their services. Would you like to recruit Fire Elementals?",
          nullptr, "No Fire Elementals approach you from the lava pool." },
        { MP2::OBJ_AIR_SUMMONING_ALTAR,
          "White stone pillars support a roof that rises up to the sky. As you enter the structure, the dead air of the outside gives "
          "way to a whirling gust that almost pushes you back out. The air current materializes into a barely visible form. The "
          "creature asks, in what can only be described as a loud whisper: ",
          "Why have you come? Are you here to call upon the forces of the air?",
          "You enter the structure of white stone pillars, and find nothing." },
        { MP2::OBJ_EARTH_SUMMONING_ALTAR,
          "As you approach the bubbling pit of mud, creatures begin to climb out and position themselves around it. In unison they say: ",
          "Mother Earth would like to offer you a few of her troops. Do you want to recruit Earth Elementals?",
          "The pit of mud bubbles for a minute and then lies still." },
        { MP2::OBJ_WATER_SUMMONING_ALTAR,
          "Crystalline structures cast shadows over a small reflective pool of water. You peer into the pool, and a face that is not "
          "your own peers back. It asks: ",
          "Would you like to call upon the powers of water?", "A face forms in the water for a moment, and then is gone." },
    } };

    // Dwellings that must be conquered before they sell.
    struct GuardedDwellingTexts
    {
        MP2::MapObjectType type;
        // Asked while the dwelling still has no owner color; a no leaves it as it is.
        const char * challenge;
        // Asked once, straight after the guards are beaten, and only if there are creatures to
        // sell.
        const char * victory;
        // Asked on visits to a dwelling that has already been conquered.
        const char * recruit;
        const char * empty;
    };

    constexpr std::array<GuardedDwellingTexts, 3> guardedDwellingTexts = { {
        { MP2::OBJ_DRAGON_CITY,
          "You stand before the Dragon City, a place off-limits to mere humans. Do you wish to violate this rule and challenge the "
          "Dragons to a fight?",
          "Having defeated the Dragon champions, the city's leaders agree to supply some Dragons to your army for a price. Do you wish "
          "to recruit Dragons?",
          "The Dragon city is willing to offer some Dragons for your army for a price. Do you wish to recruit Dragons?",
          "The Dragon city has no Dragons willing to join you this week. Perhaps a Dragon will become available next week." },
        { MP2::OBJ_CITY_OF_THE_DEAD, "You've found the ruins of an ancient city, now inhabited solely by the undead. Will you search?",
          "Some of the surviving Liches are impressed by your victory over their fellows, and offer to join you for a price. Do you want "
          "to recruit Liches?",
          "Some Liches living here are willing to join your army for a price. Do you want to recruit Liches?",
          "The City of the Dead is empty of life, and empty of unlife as well. Perhaps some undead will move in next week." },
        { MP2::OBJ_TROLL_BRIDGE, "Trolls living under the bridge challenge you. Will you fight them?",
          "A few Trolls remain, cowering under the bridge. They approach you and offer to join your forces as mercenaries. Do you want "
          "to buy any Trolls?",
          "Some Trolls living under a bridge are willing to join your army, but for a price. Do you want to recruit Trolls?",
          "You've found one of those bridges that Trolls are so fond of living under, but there are none here. Perhaps there will be "
          "some next week." },
    } };

    // Serves both tables, as it needs nothing from a row but its type. The pointer leads into the
    // table itself, which lives as long as the program, so callers may keep it; null means the
    // type has no row.
    template <class Texts, size_t Size>
    const Texts * monsterDwellingTextsOf( const std::array<Texts, Size> & table, const MP2::MapObjectType type )
    {
        const auto found = std::find_if( table.begin(), table.end(), [type]( const Texts & texts ) { return texts.type == type; } );
        return found == table.end() ? nullptr : &*found;
    }

    // The creatures each upgrade site trains, in the order their names are listed.
    struct MonsterUpgradeSite
    {
        MP2::MapObjectType type;
        // Holds the creatures before their upgrade; what they become is asked of
        // Monster::GetUpgrade when needed.
        std::vector<int> monsters;
        // A null text, here or in the failure below, makes ActionToUpgradeArmyObject show the text
        // its own caller handed in.
        const char * success;
        const char * failure;
    };

    const MonsterUpgradeSite * upgradeSiteOf( const MP2::MapObjectType type )
    {
        // Built on the first call and kept from then on, so the pointers returned stay valid
        // between calls.
        static const std::array<MonsterUpgradeSite, 3> sites = { {
            { MP2::OBJ_FREEMANS_FOUNDRY,
              { Monster::SWORDSMAN, Monster::PIKEMAN, Monster::IRON_GOLEM },
              "All of your %{monsters} have been upgraded into %{monsters2}.",
              "A blacksmith working at the foundry offers to convert all Pikemen and Swordsmen's weapons brought to him from iron to "
              "steel. "
              "He also says that he knows a process that will convert Iron Golems into Steel Golems. Unfortunately, you have none of these "
              "troops in your army, so he can't help you." },
            // The stables' texts come from its own visit.
            { MP2::OBJ_STABLES, { Monster::CAVALRY }, nullptr, nullptr },
            { MP2::OBJ_HILL_FORT,
              { Monster::OGRE, Monster::ORC, Monster::DWARF },
              "All of the %{monsters} you have in your army have been trained by the battle masters of the fort. Your army now contains "
              "%{monsters2}.",
              "An unusual alliance of Ogres, Orcs, and Dwarves offer to train (upgrade) any such troops brought to them. Unfortunately, "
              "you "
              "have none with you." },
        } };
        const auto found =
            std::find_if( sites.begin(), sites.end(), [type]( const MonsterUpgradeSite & site ) { return site.type == type; } );
        return found == sites.end() ? nullptr : &*found;
    }

    uint32_t upgradeBackdropOf( const int race )
    {
        const int column = Race::TableColumn( race );
        // The negative case must be caught before the cast, which would turn it into a huge index.
        // Column 0 gives frame 4 and column 5 gives frame 9.
        return column < 0 ? upgradeNeutralBackdrop : upgradeRaceBackdrops[static_cast<size_t>( column )];
    }
} // namespace

// Lays the creatures out in rows of two, in the order of the list. Cells take their size from the
// frame sprite, so the picture grows with that sprite and not with the portraits.
norvane::Image BuildUpgradedMonstersPicture( const std::vector<Monster> & monsters )
{
    const norvane::Sprite & frame = norvane::AGG::GetICN( ICN::STRIP, upgradeCellFrameSprite );
    const int32_t cellWidth = frame.width();
    const int32_t cellHeight = frame.height();
    const int32_t count = static_cast<int32_t>( monsters.size() );
    // With no creatures the formula below would give a negative width: no columns and minus one
    // gap make -4. An empty image is returned instead, as it is for a frame without a size.
    if ( count == 0 || cellWidth <= 0 || cellHeight <= 0 ) {
        return {};
    }

    const int32_t columns = std::min( count, upgradeCellsPerRow );
    // Division rounded up, so a half-filled row still gets its height: three creatures give (3 + 2
    // - 1) / 2 = 2 rows, and four give 5 / 2 = 2 as well.
    const int32_t rows = ( count + upgradeCellsPerRow - 1 ) / upgradeCellsPerRow;
    norvane::Image picture( columns * cellWidth + ( columns - 1 ) * upgradeCellGap, rows * cellHeight + ( rows - 1 ) * upgradeCellGap );
    // No cell covers the gaps or the space beside a lone last cell, so the image is cleared before
    // anything is drawn on it.
    picture.reset();

    for ( int32_t i = 0; i < count; ++i ) {
        // The fourth creature, i = 3, lands in row 1 and column 1, one cell and one gap from the
        // left and from the top.
        const int32_t row = i / upgradeCellsPerRow;
        const int32_t column = i % upgradeCellsPerRow;
        int32_t x = column * ( cellWidth + upgradeCellGap );
        // A lone cell in the last row stands in the middle of it.
        if ( row == rows - 1 && count % upgradeCellsPerRow == 1 && columns > 1 ) {
            // With three creatures and a frame 100 wide the picture is 204 wide, so the third cell
            // starts at (204 - 100) / 2 = 52. A single creature has just one column and stays at
            // 0.
            x = ( picture.width() - cellWidth ) / 2;
        }
        const int32_t y = row * ( cellHeight + upgradeCellGap );

        const Monster & monster = monsters[static_cast<size_t>( i )];
        // The order of drawing matters: the frame first, the backdrop inside it, and the portrait
        // last, so that it lies on top of both.
        norvane::Blit( frame, picture, x, y );
        const int32_t backdropX = x + upgradeCellInset;
        const int32_t backdropY = y + upgradeCellInset;
        norvane::Blit( norvane::AGG::GetICN( ICN::STRIP, upgradeBackdropOf( monster.GetRace() ) ), picture, backdropX, backdropY );
        const norvane::Sprite & portrait = norvane::AGG::GetICN( monster.ICNMonh(), 0 );
        // The portrait carries its own offset, which counts from the corner of the backdrop and
        // not from that of the frame.
        norvane::Blit( portrait, picture, backdropX + portrait.x(), backdropY + portrait.y() );
    }
    return picture;
}

// Takes the army as the battle left it and the creature the tile itself holds. With 60 of that
// creature and 12 of its upgrade alive, the tile is given 72.
void KeepMonsterSurvivors( Maps::Tiles & tile, const Army & monsters, const Monster & monster )
{
    // Counts on a tile are 16-bit: MonsterSetCount holds them at the limit.
    tile.MonsterSetCount( survivorsOfStack( monsters, monster ) );
    // A stack that beat the hero no longer offers itself for free.
    if ( tile.MonsterJoinConditionFree() ) {
        tile.MonsterSetJoinCondition( Maps::Tiles::JOIN_CONDITION_MONEY );
    }
}

void ConquerDwelling( const Heroes & hero, Maps::Tiles & tile )
{
    // This color is what ActionToDwellingBattleMonster tests on later visits to know that the
    // guards are already beaten.
    tile.QuantitySetColor( hero.GetColor() );
    tile.SetObjectPassable( true );
    // Paths worked out earlier still treat the tile as it was before, so the pathfinder has to be
    // reset after the passability changes.
    world.resetPathfinder();
}

// Lists the creatures a site accepts, not what they turn into. A type that is no upgrade site
// gives an empty list.
std::vector<Monster> MonstersUpgradedAt( const MP2::MapObjectType type )
{
    std::vector<Monster> monsters;
    const MonsterUpgradeSite * site = upgradeSiteOf( type );
    if ( site != nullptr ) {
        for ( const int id : site->monsters ) {
            monsters.emplace_back( id );
        }
    }
    return monsters;
}

void ActionToMonster( Heroes & hero, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    // The stack is read once, and the dialogs, the fight and the joining all work from this copy,
    // whatever happens to the tile meanwhile.
    const Troop troop = tile.QuantityTroop();
    const JoinSolution join = Army::GetJoinSolution( hero, tile, troop );

    // Each case only decides whether the stack goes; the removal itself stands in one place after
    // the switch. A new case should set this flag and not return, so that the cleanup at the end
    // still runs.
    bool removeStack = false;
    switch ( join.reason ) {
        case JoinSolution::FREE:
            removeStack = monstersJoinForFree( hero, tile, troop );
            break;
        case JoinSolution::FOR_GOLD:
            removeStack = monstersJoinForGold( hero, tile, troop, join.joiningCount );
            break;
        case JoinSolution::FLEE: {
            std::string text = Translation::gettext( "The %{monster}, awed by the power of your forces, begin to scatter.\nDo you wish to "
                                                     "pursue and engage them?" );
            StringReplace( text, "%{monster}", Translation::StringLower( troop.GetMultiName() ) );
            // Only Dialog::NO lets the creatures run, and they then leave the map without a fight
            // or experience. Any other answer starts the battle.
            if ( ShowObjectMessage( "", text, Dialog::BUTTONS_YES_NO ) == Dialog::NO ) {
                removeStack = true;
            }
            else {
                removeStack = fightMonsterStack( hero, tile, troop );
            }
            break;
        }
        case JoinSolution::ALLIANCE: {
            // Room in the army is tested before the message, so the text shown matches what
            // happens: the joining words when they can join, the fleeing words otherwise.
            const bool canJoin = hero.GetArmy().CanJoinTroop( troop.GetMonster() );
            const char * text = canJoin ? join.joiningMessage : join.fleeingMessage;
            // Campaign texts come translated.
            ShowObjectMessage( "", text != nullptr ? text : "" );
            if ( canJoin ) {
                joinHeroArmy( hero, troop.GetMonster(), troop.GetCount() );
            }
            // The allies leave the map in both cases, also when the army had no room for them.
            removeStack = true;
            break;
        }
        case JoinSolution::BANE:
            ShowObjectMessage( "", join.fleeingMessage != nullptr ? join.fleeingMessage : "" );
            removeStack = true;
            break;
        default:
            // Every reason not named above ends in a battle.
            removeStack = fightMonsterStack( hero, tile, troop );
            break;
    }

    if ( removeStack ) {
        removeMonsterStack( tile );
    }
    // Clears the mark that fightMonsterStack sets. It runs when there was no fight too, where it
    // changes nothing of note.
    hero.SetAttackedMonsterTileIndex( -1 );
}

// All checks come first: room, a chosen number, then the price. Only after them are the tile, the
// treasury and the army changed, so each early return leaves everything as it was. The caller
// marks the visit.
void RecruitMonsterFromTile( Heroes & hero, Maps::Tiles & tile, const std::string & header, const Troop & troop,
                             const bool removeWhenEmpty )
{
    const Monster monster = troop.GetMonster();
    if ( !hero.GetArmy().CanJoinTroop( monster ) ) {
        ShowObjectMessage( header, Translation::gettext( monstersRanksFullText ) );
        return;
    }

    const uint32_t available = troop.GetCount();
    // The number is held to what the tile offers, so the unsigned subtraction further down cannot
    // wrap below zero. A choice of 0 ends the hiring.
    const uint32_t chosen = std::min( Dialog::RecruitMonster( monster, available, false, 0 ).GetCount(), available );
    if ( chosen == 0 ) {
        return;
    }

    // The price of a big hire is held at the 32-bit limit per resource, never wrapped.
    const Funds cost = monster.GetCost() * chosen;
    Kingdom & kingdom = world.GetKingdom( hero.GetColor() );
    if ( !kingdom.AllowPayment( cost ) ) {
        return;
    }

    // Of 4 creatures, hiring 3 leaves 1 on the tile. Hiring all 4 takes the object off the map if
    // the flag is set, as for the lamp; a dwelling passes false and stays with a count of 0.
    if ( removeWhenEmpty && chosen == available ) {
        Game::PlayPickupSound();
        RemoveObjectWithFade( tile );
    }
    else {
        tile.MonsterSetCount( available - chosen );
    }

    kingdom.OddFundsResource( cost );
    joinHeroArmy( hero, monster, chosen );
}

void ActionToDwellingJoinMonster( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const Troop troop = tile.QuantityTroop();
    const std::string header = MP2::StringObject( type, 1 );

    if ( troop.isValid() ) {
        hero.MovePointsScaleFixed();
        AGG::PlaySound( M82::EXPERNCE, false );

        std::string text = Translation::gettext( "A group of %{monster} with a desire for greater glory wish to join you. Do you accept?" );
        StringReplace( text, "%{monster}", troop.GetMultiName() );
        if ( AskObjectQuestion( header, text ) ) {
            if ( hero.GetArmy().CanJoinTroop( troop.GetMonster() ) ) {
                // The tile is emptied before the creatures join. The count for the army comes from
                // the copy in "troop", so it is still the full one.
                tile.MonsterSetCount( 0 );
                joinHeroArmy( hero, troop.GetMonster(), troop.GetCount() );
            }
            else {
                // The tile keeps its creatures when the ranks are full, since its count is cleared
                // only in the other branch.
                ShowObjectMessage( troop.GetName(), Translation::gettext( monstersRanksFullText ) );
            }
        }
    }
    else {
        ShowObjectMessage( header, Translation::gettext( "As you approach the dwelling, you notice that there is no one here." ) );
    }

    // The visit is remembered whether the creatures joined, were declined or were not there.
    hero.SetVisited( tileIndex, Visit::GLOBAL );
}

void ActionToDwellingRecruitMonster( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const RecruitDwellingTexts * texts = monsterDwellingTextsOf( recruitDwellingTexts, type );
    // A type without a row in the table is ignored altogether: no message, and no visit
    // remembered.
    if ( texts == nullptr ) {
        return;
    }

    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const Troop troop = tile.QuantityTroop();
    const std::string header = MP2::StringObject( type, 1 );

    if ( troop.isValid() ) {
        std::string offer = Translation::gettext( texts->offer );
        // The offers that go with spoken words end in a colon and a space, so the quoted words
        // follow directly. The two parts are translated separately and the quotes are added here.
        if ( texts->spoken != nullptr ) {
            offer += '"';
            offer += Translation::gettext( texts->spoken );
            offer += '"';
        }
        if ( AskObjectQuestion( header, offer ) ) {
            RecruitMonsterFromTile( hero, tile, header, troop, false );
        }
    }
    else {
        ShowObjectMessage( header, Translation::gettext( texts->empty ) );
    }

    hero.SetVisited( tileIndex, Visit::GLOBAL );
}

void ActionToDwellingBattleMonster( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const GuardedDwellingTexts * texts = monsterDwellingTextsOf( guardedDwellingTexts, type );
    if ( texts == nullptr ) {
        return;
    }

    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const Troop troop = tile.QuantityTroop();
    const std::string header = MP2::StringObject( type, 1 );

    // Any owner color counts, not just that of this hero: once someone has beaten the guards,
    // other kingdoms may hire without a fight.
    if ( tile.QuantityColor() != Color::NONE ) {
        if ( !troop.isValid() ) {
            // Nothing to hire: the visit is not remembered, so the dwelling is looked at again next week.
            ShowObjectMessage( header, Translation::gettext( texts->empty ) );
            return;
        }
        if ( AskObjectQuestion( header, Translation::gettext( texts->recruit ) ) ) {
            RecruitMonsterFromTile( hero, tile, header, troop, false );
        }
        hero.SetVisited( tileIndex, Visit::GLOBAL );
        return;
    }

    if ( !AskObjectQuestion( header, Translation::gettext( texts->challenge ) ) ) {
        return;
    }

    // Without a victory the dwelling keeps having no owner, and the visit is not remembered.
    if ( !FightTileGuards( hero, tile, tileIndex ) ) {
        return;
    }
    // The dwelling changes hands before the hiring question, so it stays conquered even when the
    // player declines to buy.
    ConquerDwelling( hero, tile );

    if ( troop.isValid() && AskObjectQuestion( header, Translation::gettext( texts->victory ) ) ) {
        RecruitMonsterFromTile( hero, tile, header, troop, false );
    }
    hero.SetVisited( tileIndex, Visit::GLOBAL );
}

void ActionToAncientLamp( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const Troop troop = tile.QuantityTroop();
    // A lamp without a valid troop is passed over without a message.
    if ( !troop.isValid() ) {
        return;
    }

    const std::string header = MP2::StringObject( type, 1 );
    if ( AskObjectQuestion( header, Translation::gettext( "You stumble upon a dented and tarnished lamp lodged deep in the earth. Do you "
                                                          "wish to rub the lamp?" ) ) ) {
        // Passing true removes the lamp once its last creature is hired. No visit is recorded in
        // this method, so a lamp that was declined or only partly emptied makes the offer again.
        RecruitMonsterFromTile( hero, tile, header, troop, true );
    }
}

void ActionToJail( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const std::string header = MP2::StringObject( type, 1 );
    const int color = hero.GetColor();

    // Asked before the jail is touched, so with no place for another hero the prisoner stays where
    // he is and can be freed later.
    if ( !world.GetKingdom( color ).AllowRecruitHero( false, 0 ) ) {
        std::string text =
            Translation::gettext( "You already have %{count} heroes, and regretfully must leave the prisoner in this jail to "
                                  "languish in agony for untold days." );
        StringReplace( text, "%{count}", static_cast<int>( Kingdom::GetMaxHeroes() ) );
        ShowObjectMessage( header, text );
        return;
    }

    AGG::PlaySound( M82::EXPERNCE, false );
    ShowObjectMessage( header, Translation::gettext( "In a dazzling display of daring, you break into the local jail and free the hero "
                                                     "imprisoned there, who, in return, pledges loyalty to your cause." ) );

    // The jail fades away with its quantities as they are: nothing of it is a count to clear.
    RemoveObjectWithFade( world.GetTiles( tileIndex ), false );

    // The prisoner is found by the index of the jail's tile, which still identifies him after the
    // object has faded. He then enters the kingdom on that same tile.
    Heroes * prisoner = world.FromJailHeroes( tileIndex );
    if ( prisoner != nullptr ) {
        prisoner->Recruit( color, Maps::GetPoint( tileIndex ) );
    }
}

// Upgrades one kind of creature and adds its old and new names to the two lists. They are extended
// together, so the nth name in one belongs to the nth in the other. On false both the army and the
// lists are unchanged.
bool ActionToUpgradeArmy( Army & army, const Monster & monster, std::string & names, std::string & upgradedNames, const bool isLast )
{
    if ( !army.HasMonster( monster ) ) {
        return false;
    }

    army.UpgradeMonsters( monster );

    const char * separator = isLast ? Translation::gettext( " and " ) : ", ";
    // A separator goes only before a name that follows another. With all three kinds of a site
    // present the list reads as first, second and third, with the translated "and" before the
    // last.
    for ( std::string * list : { &names, &upgradedNames } ) {
        if ( !list->empty() ) {
            *list += separator;
        }
    }
    names += monster.GetMultiName();
    upgradedNames += monster.GetUpgrade().GetMultiName();
    return true;
}

void ActionToUpgradeArmyObject( Heroes & hero, const MP2::MapObjectType type, const std::string & text )
{
    hero.MovePointsScaleFixed();

    const MonsterUpgradeSite * site = upgradeSiteOf( type );
    if ( site == nullptr ) {
        ERROR_LOG( "Incorrect object type passed to ActionToUpgradeArmyObject" );
        return;
    }
    if ( site->monsters.empty() ) {
        ERROR_LOG( "monsToUpgrade mustn't be empty." );
        return;
    }

    Army & army = hero.GetArmy();
    std::string names;
    std::string upgradedNames;
    std::vector<Monster> upgraded;
    for ( size_t i = 0; i < site->monsters.size(); ++i ) {
        const Monster monster( site->monsters[i] );
        // The "and" belongs before the last creature of the site, and only when an earlier one was
        // upgraded.
        const bool isLast = ( i + 1 == site->monsters.size() ) && !upgraded.empty();
        if ( ActionToUpgradeArmy( army, monster, names, upgradedNames, isLast ) ) {
            // Kept in the same order as the names, so the cells of the picture follow the text.
            upgraded.push_back( monster.GetUpgrade() );
        }
    }

    const std::string header = MP2::StringObject( type, 1 );
    if ( upgraded.empty() ) {
        ShowObjectMessage( header, site->failure != nullptr ? Translation::gettext( site->failure ) : text );
        return;
    }

    std::string message = site->success != nullptr ? Translation::gettext( site->success ) : text;
    // The closing brace is part of the key, so this does not touch %{monsters2}, which is filled
    // in next.
    StringReplace( message, "%{monsters}", names );
    StringReplace( message, "%{monsters2}", upgradedNames );

    // The dialog gets the address of this element, so it has to be a local that outlives the call
    // below.
    const norvane::CustomImageDialogElement picture( BuildUpgradedMonstersPicture( upgraded ) );
    // The music waits until here, so a hill fort that had nothing to train stays without it.
    if ( type == MP2::OBJ_HILL_FORT ) {
        AGG::PlayMusic( MUS::HILLFORT, false, false );
    }
    ShowObjectMessage( header, message, { &picture } );
}
