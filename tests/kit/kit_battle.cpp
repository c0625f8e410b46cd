/*
 * Sets up small battles for tests, prints them and checks their state. A BattleBuilder gathers two
 * sides and an optional town, from a text or from chained calls; build then makes commanders,
 * world, armies and arena in that order and returns them in a TestBattle, which ends the battle
 * and resets the world when destroyed. World and arena are global, so build refuses to start while
 * another battle runs. The text reader reports mistakes as std::invalid_argument. The checking
 * functions at the end read the running battle without changing it.
 */
#include "kit_battle.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "artifact.h"
#include "battle_army.h"
#include "battle_board.h"
#include "battle_bridge.h"
#include "battle_cell.h"
#include "battle_grave.h"
#include "battle_interface.h"
#include "castle.h"
#include "kit_hero.h"
#include "kit_world.h"
#include "maps.h"
#include "monster.h"
#include "mp2.h"
#include "race.h"
#include "skill.h"
#include "spell.h"
#include "troop.h"
#include "world.h"

namespace {
    std::string trimmedText( const std::string & text )
    {
        const size_t first = text.find_first_not_of( " \t\r\n" );
        // Text of nothing but blanks ends here; further on, substr would throw for a start
        // position of npos.
        if ( first == std::string::npos ) {
            return {};
        }
        const size_t last = text.find_last_not_of( " \t\r\n" );
        return text.substr( first, last - first + 1 );
    }

    // Pieces are trimmed and empty ones kept: "a,,b" gives three pieces and "a," two. An empty
    // text gives none, so "attacker:" describes a side without stacks instead of failing on an
    // empty item.
    std::vector<std::string> splitText( const std::string & text, const char separator )
    {
        std::vector<std::string> pieces;
        std::string piece;
        std::istringstream stream( text );
        while ( std::getline( stream, piece, separator ) ) {
            pieces.push_back( trimmedText( piece ) );
        }
        // A separator at the very end leaves an empty last piece, as one in the middle does.
        if ( !text.empty() && text.back() == separator ) {
            pieces.emplace_back();
        }
        return pieces;
    }

    // A run of blanks of any length counts as one separator, so the result has no empty words.
    std::vector<std::string> wordsOf( const std::string & text )
    {
        std::vector<std::string> words;
        std::istringstream stream( text );
        for ( std::string word; stream >> word; ) {
            words.push_back( word );
        }
        return words;
    }

    // Joins with single spaces, so a name typed with uneven spacing still matches its table. A
    // start past the last word gives an empty text, which the callers report as a missing or
    // unknown name.
    std::string joinedWords( const std::vector<std::string> & words, const size_t first )
    {
        std::string text;
        for ( size_t i = first; i < words.size(); ++i ) {
            text += ( text.empty() ? "" : " " ) + words[i];
        }
        return text;
    }

    // Does not return, so the readers can go on below a call without an else branch.
    [[noreturn]] void unreadable( const std::string & item, const std::string & reason )
    {
        throw std::invalid_argument( "kit::BattleBuilder cannot read \"" + item + "\": " + reason );
    }

    // Digits alone count, so a sign or a decimal point makes the word no number. The cast matters
    // because isdigit is undefined for negative char values.
    bool isNumberWord( const std::string & word )
    {
        return !word.empty() &&
               std::all_of( word.begin(), word.end(), []( const char c ) { return std::isdigit( static_cast<unsigned char>( c ) ) != 0; } );
    }

    // A decimal number from low to high.
    uint64_t numberIn( const std::string & item, const std::string & word, const uint64_t low, const uint64_t high )
    {
        // Ten digits are enough for 4294967295 and can't overflow stoull. The limit is on length,
        // not value, so 00000000005 with its eleven digits is refused as well.
        if ( !isNumberWord( word ) || word.size() > 10 ) {
            unreadable( item, "\"" + word + "\" is not a number from " + std::to_string( low ) + " to " + std::to_string( high ) );
        }
        const uint64_t value = std::stoull( word );
        if ( value < low || value > high ) {
            unreadable( item, word + " is not a number from " + std::to_string( low ) + " to " + std::to_string( high ) );
        }
        return value;
    }

    // The id whose name, as its table gives it, is the text; 0 for none.
    int monsterNamed( const std::string & name )
    {
        // Singular and plural names both match, in exact spelling and case. The lowest id wins if
        // two monsters share a name.
        for ( int id = Monster::PEASANT; id <= Monster::WATER_ELEMENTAL; ++id ) {
            const Monster monster( id );
            if ( name == monster.GetName() || name == monster.GetMultiName() ) {
                return id;
            }
        }
        return 0;
    }

    // Compares the exact name from FIREBALL to PETRIFICATION; the 0 for no match becomes an error
    // in readSideItem.
    int spellNamed( const std::string & name )
    {
        for ( int id = Spell::FIREBALL; id <= Spell::PETRIFICATION; ++id ) {
            if ( name == Spell( id ).GetName() ) {
                return id;
            }
        }
        return 0;
    }

    int skillNamed( const std::string & name )
    {
        for ( int id = Skill::Secondary::PATHFINDING; id <= Skill::Secondary::ESTATES; ++id ) {
            if ( name == Skill::Secondary::String( id ) ) {
                return id;
            }
        }
        return 0;
    }

    // Whether the field holds nothing at all: no cover, no obstacle, no siege piece.
    bool isClearField( const Battle::Board & board )
    {
        return std::all_of( board.begin(), board.end(),
                            []( const Battle::Cell & cell ) { return cell.GetObject() == Battle::OBJECT_NONE; } );
    }

    // Starts at 1 because 0 is the answer for no match, so artifact 0 can't be named in a text.
    int artifactNamed( const std::string & name )
    {
        for ( int id = 1; id < Artifact::UNKNOWN; ++id ) {
            if ( name == Artifact( id ).GetName() ) {
                return id;
            }
        }
        return 0;
    }
} // namespace

// Sets up the armies and the generator; build fills in the commanders, the town, the tile and,
// last, the arena.
kit::TestBattle::TestBattle( const uint32_t seed ) : _attackerArmy( nullptr ), _defenderArmy( nullptr ), _generator( seed ) {}

// The text is cut at semicolons into parts, at a part's first colon into name and body, and at
// commas into items. Empty parts are passed over, so a closing semicolon is fine. A side that is
// not mentioned keeps its defaults and can still be filled through the chained calls.
kit::BattleBuilder::BattleBuilder( const std::string & text )
{
    bool attackerRead = false;
    bool defenderRead = false;
    for ( const std::string & part : splitText( text, ';' ) ) {
        if ( !part.empty() ) {
            readPart( part, attackerRead, defenderRead );
        }
    }
}

void kit::BattleBuilder::readPart( const std::string & part, bool & attackerRead, bool & defenderRead )
{
    const size_t colon = part.find( ':' );
    // Without a colon, find gives npos and the whole part becomes the name. That is accepted for
    // "castle" alone, which then means a siege with no extras.
    const std::string name = trimmedText( part.substr( 0, colon ) );
    const std::string body = colon == std::string::npos ? std::string() : part.substr( colon + 1 );

    if ( name == "castle" ) {
        if ( _siege ) {
            unreadable( part, "the castle is described twice" );
        }
        SiegeSpec siege;
        for ( const std::string & item : splitText( body, ',' ) ) {
            if ( !item.empty() || colon != std::string::npos ) {
                readCastleItem( item, siege );
            }
        }
        _siege = siege;
        // The described castle and a town handed in exclude each other. castle() and siege() clear
        // the other field in the same way, so makeTown finds at most one of them set.
        _castle = nullptr;
        return;
    }

    const bool isAttacker = name == "attacker";
    if ( ( !isAttacker && name != "defender" ) || colon == std::string::npos ) {
        unreadable( part, "a part starts with \"attacker:\", \"defender:\" or \"castle:\"" );
    }
    bool & read = isAttacker ? attackerRead : defenderRead;
    if ( read ) {
        unreadable( part, "the " + name + " is described twice" );
    }
    read = true;

    Side & side = isAttacker ? _attacker : _defender;
    for ( const std::string & item : splitText( body, ',' ) ) {
        readSideItem( item, side );
    }
    // The chained calls add stacks without this test, which is why fillArmy repeats it.
    if ( side.stacks.size() > Army::maximumTroopCount ) {
        unreadable( part, "an army holds at most five stacks" );
    }
}

// The item's first word decides: a number opens a stack, and a keyword adds to the side's
// commander. Anything else ends in an exception that lists the accepted forms.
void kit::BattleBuilder::readSideItem( const std::string & item, Side & side )
{
    std::vector<std::string> words = wordsOf( item );
    if ( words.empty() ) {
        unreadable( item, "an empty item" );
    }

    // A formation may close any stack.
    if ( words.back() == "spread" || words.back() == "grouped" ) {
        // With "10 X spread" the formation is set and "10 X" is read on as a stack; a lone
        // "spread" ends at the return below. If formation words disagree, the last one read
        // counts.
        side.spread = words.back() == "spread";
        words.pop_back();
        if ( words.empty() ) {
            return;
        }
    }

    const std::string & first = words.front();
    if ( isNumberWord( first ) ) {
        const uint32_t count = static_cast<uint32_t>( numberIn( item, first, 0, std::numeric_limits<uint32_t>::max() ) );
        const std::string name = joinedWords( words, 1 );
        const int monster = monsterNamed( name );
        if ( monster == 0 ) {
            unreadable( item, name.empty() ? "a count needs a monster" : "no monster is called \"" + name + "\"" );
        }
        // Head cell -1 leaves the unit where the arena puts it, since placeUnits moves units for
        // cells from 0 up. A count of 0 is accepted and keeps its slot.
        side.stacks.push_back( { monster, count, -1 } );
        return;
    }

    if ( first == "commander" ) {
        // Commander, spell, artifact and skill items add to one shared spec, created by whichever
        // comes first, so their order does not matter. A hero handed in earlier gives way to it.
        CommanderSpec & spec = side.ownCommander ? *side.ownCommander : side.ownCommander.emplace();
        side.commander = nullptr;
        // Goes through pairs of skill and value: "commander attack 5 power 3" has its pairs at
        // words 1 and 3. Skills not named keep the value they had in the spec.
        for ( size_t i = 1; i < words.size(); i += 2 ) {
            if ( i + 1 >= words.size() ) {
                unreadable( item, "\"" + words[i] + "\" needs a value" );
            }
            const std::string & skill = words[i];
            // The number is read before the skill's name is checked, so with both wrong the
            // message is about the number. Power starts at 1, the other three at 0.
            const int value = static_cast<int>( numberIn( item, words[i + 1], skill == "power" ? 1 : 0, 255 ) );
            if ( skill == "attack" ) {
                spec.attack = value;
            }
            else if ( skill == "defense" ) {
                spec.defense = value;
            }
            else if ( skill == "power" ) {
                spec.power = value;
            }
            else if ( skill == "knowledge" ) {
                spec.knowledge = value;
            }
            else {
                unreadable( item, "a commander has attack, defense, power and knowledge, not \"" + skill + "\"" );
            }
        }
        return;
    }

    if ( first == "spell" || first == "artifact" ) {
        const std::string name = joinedWords( words, 1 );
        const int id = first == "spell" ? spellNamed( name ) : artifactNamed( name );
        if ( id == 0 ) {
            unreadable( item, "no " + first + " is called \"" + name + "\"" );
        }
        CommanderSpec & spec = side.ownCommander ? *side.ownCommander : side.ownCommander.emplace();
        side.commander = nullptr;
        ( first == "spell" ? spec.spells : spec.artifacts ).push_back( id );
        return;
    }

    if ( first == "skill" ) {
        if ( words.size() < 3 ) {
            unreadable( item, "a skill needs a name and a level" );
        }
        // The last word is the level and the words between are the name: "skill A B 2" gives the
        // name "A B" and level 2. That lets skill names have several words.
        const std::string name = joinedWords( std::vector<std::string>( words.begin(), words.end() - 1 ), 1 );
        const int id = skillNamed( name );
        if ( id == 0 ) {
            unreadable( item, "no skill is called \"" + name + "\"" );
        }
        const int level = static_cast<int>( numberIn( item, words.back(), Skill::Level::BASIC, Skill::Level::EXPERT ) );
        CommanderSpec & spec = side.ownCommander ? *side.ownCommander : side.ownCommander.emplace();
        side.commander = nullptr;
        spec.skills.push_back( { id, level } );
        return;
    }

    unreadable( item, "a side has stacks (\"<count> <monster>\"), \"spread\", \"grouped\", \"commander\", \"spell <name>\", "
                      "\"artifact <name>\" and \"skill <name> <level>\"" );
}

void kit::BattleBuilder::readCastleItem( const std::string & item, SiegeSpec & siege )
{
    // Rebuilt with single spaces, so "left   turret" still matches. Building bits are ORed in, so
    // naming the same piece twice, or "towers" after "left turret", does no harm.
    const std::string words = joinedWords( wordsOf( item ), 0 );
    if ( words == "moat" ) {
        siege.buildings |= BUILD_MOAT;
    }
    else if ( words == "fortification" ) {
        siege.buildings |= BUILD_SPEC;
    }
    else if ( words == "left turret" ) {
        siege.buildings |= BUILD_LEFTTURRET;
    }
    else if ( words == "right turret" ) {
        siege.buildings |= BUILD_RIGHTTURRET;
    }
    else if ( words == "towers" ) {
        siege.buildings |= BUILD_LEFTTURRET | BUILD_RIGHTTURRET;
    }
    else if ( words == "bridge down" ) {
        siege.bridgeDown = true;
    }
    else if ( words == "bridge destroyed" ) {
        siege.bridgeDestroyed = true;
    }
    else {
        unreadable( item, "a castle has \"moat\", \"fortification\", \"left turret\", \"right turret\", \"towers\", \"bridge down\" and "
                          "\"bridge destroyed\"" );
    }
}

kit::TestBattle::~TestBattle()
{
    // The battle ends first, then its world goes, so that no later test finds its map or town.
    _arena.reset();
    world.Reset();
}

// Stacks take army slots in the order of these calls. Nothing is checked yet: a sixth stack is
// refused when build runs, and a negative head cell leaves the unit in its starting place.
kit::BattleBuilder & kit::BattleBuilder::attacker( const int monster, const uint32_t count, const int32_t headCell )
{
    _attacker.stacks.push_back( { monster, count, headCell } );
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::defender( const int monster, const uint32_t count, const int32_t headCell )
{
    _defender.stacks.push_back( { monster, count, headCell } );
    return *this;
}

// The hero is borrowed, not copied, so it must still exist when build runs. fillArmy then
// overwrites its colour and the troops of its army with those described here.
kit::BattleBuilder & kit::BattleBuilder::attackerCommander( HeroStub & hero )
{
    _attacker.commander = &hero;
    _attacker.ownCommander.reset();
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::defenderCommander( HeroStub & hero )
{
    _defender.commander = &hero;
    _defender.ownCommander.reset();
    return *this;
}

// The spec is copied and turned into a new hero by build, so several battles from one builder do
// not share a commander.
kit::BattleBuilder & kit::BattleBuilder::attackerCommander( const CommanderSpec & spec )
{
    _attacker.commander = nullptr;
    _attacker.ownCommander = spec;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::defenderCommander( const CommanderSpec & spec )
{
    _defender.commander = nullptr;
    _defender.ownCommander = spec;
    return *this;
}

// Just stored here; fillArmy passes it to the army and to the commander, if there is one.
kit::BattleBuilder & kit::BattleBuilder::attackerColor( const int color )
{
    _attacker.color = color;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::defenderColor( const int color )
{
    _defender.color = color;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::attackerGrouped()
{
    _attacker.spread = false;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::defenderGrouped()
{
    _defender.spread = false;
    return *this;
}

// Only the pointer is kept, so the town must live until build. makeTown copies its race, colour,
// name, place and buildings into a new Castle, which keeps the given town's colour whatever
// defenderColor says.
kit::BattleBuilder & kit::BattleBuilder::castle( Castle & town )
{
    _castle = &town;
    _siege.reset();
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::siege( const SiegeSpec & spec )
{
    _castle = nullptr;
    _siege = spec;
    return *this;
}

// Makes a hero from a spec in a fixed order: primary skills, spells, artifacts, secondary skills.
// The spells come before the artifacts so that the test for a second spell book below can see the
// book they brought.
std::unique_ptr<kit::HeroStub> kit::BattleBuilder::makeCommander( const CommanderSpec & spec )
{
    auto hero = std::make_unique<HeroStub>();
    hero->setPrimary( spec.attack, spec.defense, spec.power, spec.knowledge );
    if ( !spec.spells.empty() ) {
        hero->SpellBookActivate();
        for ( const int spell : spec.spells ) {
            hero->spellBook.Append( Spell( spell ) );
        }
        // As much mana as the knowledge gives a hero.
        hero->spellPoints = static_cast<uint32_t>( spec.knowledge ) * 10;
    }
    for ( const int artifact : spec.artifacts ) {
        // One spell book, however often it is named and whether or not the spells brought it.
        if ( artifact == Artifact::MAGIC_BOOK && hero->HaveSpellBook() ) {
            continue;
        }
        if ( !hero->bag.PushArtifact( Artifact( artifact ) ) ) {
            throw std::invalid_argument( "a commander carries at most 14 artifacts, a spell book included" );
        }
    }
    // Copies count as heroes count them: only some kinds stack.
    for ( const int artifact : spec.artifacts ) {
        // Done in a second pass, once the bag is full, so that the count takes in later copies
        // too. The qualified name calls the base class's count even if HeroStub defines its own.
        hero->artifacts[artifact] = hero->HeroBase::artifactCount( Artifact( artifact ) );
    }
    for ( const SkillSpec & skill : spec.skills ) {
        // The text reader has checked these ranges already, but a spec passed in from code has not
        // been through it.
        if ( skill.skill < Skill::Secondary::PATHFINDING || skill.skill > Skill::Secondary::ESTATES || skill.level < Skill::Level::BASIC ||
             skill.level > Skill::Level::EXPERT ) {
            throw std::invalid_argument( "a secondary skill is one of 1 to 14 at a level from 1 to 3, not " +
                                         std::to_string( skill.skill ) + " at " + std::to_string( skill.level ) );
        }
        hero->secondary.AddSkill( Skill::Secondary( skill.skill, skill.level ) );
    }
    return hero;
}

kit::BattleBuilder & kit::BattleBuilder::seed( const uint32_t value )
{
    _seed = value;
    return *this;
}

// Giving a seed turns off makeWorld's search for a clear field, so the battle may get obstacles or
// cover.
kit::BattleBuilder & kit::BattleBuilder::scenery( const uint32_t mapSeed )
{
    _mapSeed = mapSeed;
    return *this;
}

kit::BattleBuilder & kit::BattleBuilder::shown()
{
    _shown = true;
    return *this;
}

std::unique_ptr<Castle> kit::BattleBuilder::makeTown( const int defenderColor ) const
{
    if ( _siege ) {
        // BUILD_CASTLE is always included, so a siege with no extras still has a castle; "moat"
        // gives BUILD_CASTLE | BUILD_MOAT. The town belongs to the defender's colour.
        return std::make_unique<Castle>( Race::KNIGHT, defenderColor, "Keep", norvane::Point( 5, 5 ), BUILD_CASTLE | _siege->buildings );
    }
    if ( _castle != nullptr ) {
        return std::make_unique<Castle>( _castle->GetRace(), _castle->GetColor(), _castle->GetName(), _castle->GetCenter(),
                                         _castle->GetBuildings() );
    }
    return nullptr;
}

// Builds the smallest square map that holds the battle's tile, chooses the map seed and returns
// the tile's index. It takes over the town and passes it on to the world, so the town's centre is
// read before the move.
int32_t kit::BattleBuilder::makeWorld( std::unique_ptr<Castle> town ) const
{
    // The largest map the game knows.
    constexpr int32_t largestMapSide = 144;

    norvane::Point tile( 1, 1 );
    if ( town ) {
        tile = town->GetCenter();
        // A centre at 141 still fits, because the map's side is the larger coordinate plus 3, here
        // 144.
        if ( tile.x < 0 || tile.y < 0 || tile.x > largestMapSide - 3 || tile.y > largestMapSide - 3 ) {
            throw std::invalid_argument( "a town stands at 0 to " + std::to_string( largestMapSide - 3 ) + " on both axes" );
        }
    }

    // Room for the tile and the two tiles of a town's footprint beyond it.
    const int32_t side = std::max( tile.x, tile.y ) + 3;
    // A town at (5, 5) gives a side of 8 and index 5 * 8 + 5 = 45; with no town, tile (1, 1) gives
    // a side of 4 and index 5.
    const int32_t tileIndex = tile.y * side + tile.x;
    WorldBuilder map( side, side );
    if ( town ) {
        // A town's entrance is the tile of its castle object.
        map.object( tileIndex, MP2::OBJ_CASTLE );
    }
    map.build();
    if ( town ) {
        world.GetAllCastles().AddCastle( std::move( town ) );
    }

    if ( _mapSeed ) {
        world.SetMapSeed( *_mapSeed );
        return tileIndex;
    }

    // The field the arena will place from the map seed and the tile, tried on a board of
    // its own until one stays clear; about one seed in eight does on grass.
    for ( uint32_t mapSeed = 0; mapSeed < 1000; ++mapSeed ) {
        // The seed that passes stays set in the world, and the arena made afterwards uses it.
        // Counting up from 0 gives the same tile the same field in each run.
        world.SetMapSeed( mapSeed );
        Battle::Board field;
        if ( field.SetScenery( tileIndex ) == ICN::UNKNOWN && isClearField( field ) ) {
            return tileIndex;
        }
    }
    throw std::logic_error( "no map seed from 0 to 999 leaves the battle's field clear" );
}

// Returns the army that will fight: the commander's own if there is a commander, otherwise the one
// passed in. Earlier troops are removed first, since a borrowed hero may bring some.
Army & kit::BattleBuilder::fillArmy( const Side & side, Army & own )
{
    if ( side.stacks.size() > Army::maximumTroopCount ) {
        throw std::invalid_argument( "an army holds at most five stacks" );
    }

    Army & army = side.commander != nullptr ? side.commander->army : own;
    if ( side.commander != nullptr ) {
        side.commander->color = side.color;
    }
    army.Clean();
    army.SetColor( side.color );
    army.SetSpreadFormat( side.spread );
    for ( size_t slot = 0; slot < side.stacks.size(); ++slot ) {
        // Kept as given, so that a test can state an empty slot as a stack of 0.
        army.GetTroop( slot )->SetMonster( Monster( side.stacks[slot].monster ) );
        army.GetTroop( slot )->SetCount( side.stacks[slot].count );
    }
    return army;
}

void kit::BattleBuilder::placeUnits( const Side & attacker, Battle::Force & attackers, const Side & defender, Battle::Force & defenders )
{
    // The units of the valid stacks of both sides, in slot order, as the forces made them.
    std::vector<std::pair<Battle::Unit *, int32_t>> moves;
    const auto collect = [&moves]( const Side & side, Battle::Force & force ) {
        size_t unitIndex = 0;
        for ( const Stack & stack : side.stacks ) {
            if ( stack.count == 0 || !Monster( stack.monster ).isValid() ) {
                continue;
            }
            // unitIndex counts units, not stacks: with counts 10, 0 and 5 the third stack is unit
            // 1. The test above must skip the same stacks as the forces do, or head cells would go
            // to the wrong units.
            Battle::Unit * unit = force.at( unitIndex++ );
            if ( stack.headCell >= 0 ) {
                moves.emplace_back( unit, stack.headCell );
            }
        }
    };
    collect( attacker, attackers );
    collect( defender, defenders );

    // Every unit that moves, of either side, leaves first: a unit may be put where another stood at the start, and
    // a cell is never taken from a unit that still stands on it.
    for ( const auto & move : moves ) {
        move.first->SetPosition( -1 );
    }
    for ( const auto & move : moves ) {
        move.first->SetPosition( move.second );
    }
}

// Being const, it can be called again for another battle from the same description once the
// earlier one has been destroyed.
std::unique_ptr<kit::TestBattle> kit::BattleBuilder::build() const
{
    // Tested before anything is made, because makeWorld would replace the world under a running
    // battle.
    if ( Battle::GetArena() != nullptr ) {
        throw std::logic_error( "a battle is running already" );
    }

    std::unique_ptr<TestBattle> battle( new TestBattle( _seed ) );
    // Copies, so that the pointers to commanders made for this battle do not stay behind in the
    // builder.
    Side attacker = _attacker;
    Side defender = _defender;
    if ( attacker.ownCommander ) {
        battle->_commanders[0] = makeCommander( *attacker.ownCommander );
        attacker.commander = battle->_commanders[0].get();
    }
    if ( defender.ownCommander ) {
        battle->_commanders[1] = makeCommander( *defender.ownCommander );
        defender.commander = battle->_commanders[1].get();
    }

    std::unique_ptr<Castle> town = makeTown( defender.color );
    // A plain pointer, taken before the move below hands ownership to the world. It is null in an
    // open field, and no longer valid once the world drops its castles.
    battle->_town = town.get();
    battle->_tileIndex = makeWorld( std::move( town ) );

    Army & attackerArmy = fillArmy( attacker, battle->_attackerArmy );
    Army & defenderArmy = fillArmy( defender, battle->_defenderArmy );
    // World and armies must be complete by now, because the arena is built from them and from the
    // tile.
    battle->_arena = std::make_unique<Battle::Arena>( attackerArmy, defenderArmy, battle->_tileIndex, _shown, battle->_generator );

    // Applies to a described siege only; with a town given through castle() the bridge stays as
    // the arena set it. If both flags are set, the bridge is lowered first and then destroyed.
    if ( _siege && Battle::Arena::GetBridge() != nullptr ) {
        Battle::Arena::GetBridge()->SetDown( _siege->bridgeDown );
        if ( _siege->bridgeDestroyed ) {
            Battle::Arena::GetBridge()->SetDestroy();
        }
    }

    // Both sides leave before either is placed by hand.
    placeUnits( _attacker, battle->_arena->GetForce1(), _defender, battle->_arena->GetForce2() );
    return battle;
}

namespace {
    // Compares addresses within the first force; a unit not found there counts as the defender's
    // without a further look.
    const char * sideLetter( const Battle::Arena & arena, const Battle::Unit & unit )
    {
        for ( const Battle::Unit * own : arena.GetForce1() ) {
            if ( own == &unit ) {
                return "A";
            }
        }
        return "D";
    }

    // Attackers first, then defenders, dead units included as far as the forces still hold them.
    // The pointers are borrowed from the arena.
    std::vector<const Battle::Unit *> allUnits( const Battle::Arena & arena )
    {
        std::vector<const Battle::Unit *> units( arena.GetForce1().begin(), arena.GetForce1().end() );
        units.insert( units.end(), arena.GetForce2().begin(), arena.GetForce2().end() );
        return units;
    }

    std::string unitName( const Battle::Unit & unit )
    {
        return "unit " + std::to_string( unit.GetUID() ) + " (" + unit.GetMultiName() + ")";
    }
} // namespace

std::string kit::printBoard( const Battle::Arena & arena )
{
    // The cells come from the running battle but the unit list below from the arena passed in, so
    // the argument should be the running arena.
    const Battle::Board * board = Battle::Arena::GetBoard();
    if ( board == nullptr ) {
        return "no battle is running\n";
    }

    std::string text;
    for ( int32_t row = 0; row < Battle::Board::heightInCells; ++row ) {
        // Even rows lie half a cell to the right of odd rows.
        text += row % 2 == 0 ? "  " : "";
        for ( int32_t column = 0; column < Battle::Board::widthInCells; ++column ) {
            const Battle::Cell & cell = *board->cellAt( row * Battle::Board::widthInCells + column );
            std::string token = ".";
            if ( const Battle::Unit * unit = cell.GetUnit(); unit != nullptr ) {
                std::string letter = sideLetter( arena, *unit );
                // The tail cell gets the lower-case letter: attacker 7 reads A7 at its head and a7
                // at its tail, which shows the way a wide unit faces.
                if ( unit->GetTailIndex() == cell.GetIndex() ) {
                    letter[0] = static_cast<char>( letter[0] - 'A' + 'a' );
                }
                token = letter + std::to_string( unit->GetUID() );
            }
            else if ( cell.GetObject() != Battle::OBJECT_NONE ) {
                token = "#" + std::to_string( cell.GetObject() );
            }
            // Pads or cuts to four characters so that the columns line up; a token such as A1000
            // would show as A100. The list under the board gives the full numbers.
            token.resize( 4, ' ' );
            text += token;
        }
        text += "\n";
    }

    for ( const Battle::Unit * unit : allUnits( arena ) ) {
        text += sideLetter( arena, *unit ) + std::to_string( unit->GetUID() ) + ": " + std::to_string( unit->GetCount() ) + " " +
                unit->GetMultiName() + ", head " + std::to_string( unit->GetHeadIndex() ) + ", tail " +
                std::to_string( unit->GetTailIndex() ) + ", hp " + std::to_string( unit->GetHitPoints() ) + ", dead " +
                std::to_string( unit->GetDead() ) + ", modes " + std::to_string( unit->GetModes() ) + "\n";
    }
    return text;
}

// Compares each unit with the previous call and adds up creatures that came from nowhere; the
// first call just records. From 10 alive and 3 dead, raising two gives 12 and 1, still 13, so no
// gain. From 10 and 0 to 12 and 0 gains 2, unless the initial count also rose by 2. Call it after
// each change, because a gain and a drop between two calls could cancel out.
void kit::GainedCreatures::note( const Battle::Arena & arena )
{
    for ( const Battle::Unit * unit : allUnits( arena ) ) {
        // Added in 64 bits, so that two large 32-bit counts can't wrap around.
        const Tally now{ static_cast<uint64_t>( unit->GetCount() ) + unit->GetDead(), unit->GetInitialCount() };
        const auto last = _last.find( unit->GetUID() );
        if ( last != _last.end() ) {
            // Made-good losses leave count and losses together as they were; a raised initial
            // count already allows its creatures.
            const uint64_t allowed = last->second.countAndDead + ( now.initial - std::min( now.initial, last->second.initial ) );
            if ( now.countAndDead > allowed ) {
                _gained[unit->GetUID()] += now.countAndDead - allowed;
            }
        }
        // Stored after the comparison, gain or not, so that one rise is not counted again on the
        // next call.
        _last[unit->GetUID()] = now;
    }
}

// Returns one message per broken rule, and an empty list when the rules hold. It goes on after a
// finding, except when the arena is not the running battle. boardReset says that dead units should
// have left their cells by now; gained gives extra creatures by uid, and a missing uid counts as
// 0.
std::vector<std::string> kit::checkBattleInvariants( const Battle::Arena & arena, const bool boardReset,
                                                     const std::map<uint32_t, uint64_t> & gained )
{
    std::vector<std::string> errors;
    const Battle::Board * board = Battle::Arena::GetBoard();
    if ( board == nullptr || Battle::GetArena() != &arena ) {
        errors.emplace_back( "the arena is not the running battle" );
        return errors;
    }

    // Cells name units that stand on them.
    for ( const Battle::Cell & cell : *board ) {
        // This looks from cells to units and the loop over units looks back the other way. Both
        // are needed: a stale name on a cell shows up here, a cell that forgot its unit shows up
        // there.
        const Battle::Unit * unit = cell.GetUnit();
        if ( unit != nullptr && !unit->GetPosition().contains( cell.GetIndex() ) ) {
            errors.push_back( "cell " + std::to_string( cell.GetIndex() ) + " holds " + unitName( *unit ) + ", which stands elsewhere" );
        }
        if ( unit != nullptr && boardReset && !unit->isValid() ) {
            errors.push_back( "cell " + std::to_string( cell.GetIndex() ) + " still holds dead " + unitName( *unit ) );
        }
    }

    std::map<int32_t, const Battle::Unit *> occupied;
    std::set<uint32_t> uids;
    for ( const Battle::Unit * unit : allUnits( arena ) ) {
        const std::string name = unitName( *unit );

        // insert reports a uid seen before. Uids must differ because the graveyard and the gained
        // map find units by them.
        if ( unit->GetUID() == 0 || !uids.insert( unit->GetUID() ).second ) {
            errors.push_back( name + " does not have a uid of its own" );
        }

        if ( unit->isValid() ) {
            // Living units stand on the cells that name them, and on no other unit's cell.
            for ( const Battle::Cell * cell : { unit->GetPosition().GetHead(), unit->GetPosition().GetTail() } ) {
                if ( cell == nullptr ) {
                    continue;
                }
                if ( cell->GetUnit() != unit ) {
                    errors.push_back( name + " stands on cell " + std::to_string( cell->GetIndex() ) + ", which does not name it" );
                }
                // emplace keeps the first unit on the cell, so the message can name both units
                // that share it.
                const auto placed = occupied.emplace( cell->GetIndex(), unit );
                if ( !placed.second ) {
                    errors.push_back( name + " shares cell " + std::to_string( cell->GetIndex() ) + " with " +
                                      unitName( *placed.first->second ) );
                }
            }

            const uint64_t creatureHitPoints = Monster( unit->GetID() ).GetHitPoints();
            const uint64_t count = unit->GetCount();
            // Only the top creature may be hurt: three creatures of 10 hit points have 21 to 30
            // together, since 20 would mean that one of them is dead.
            if ( unit->GetHitPoints() <= ( count - 1 ) * creatureHitPoints || unit->GetHitPoints() > count * creatureHitPoints ) {
                errors.push_back( name + " has " + std::to_string( unit->GetHitPoints() ) + " hit points for " + std::to_string( count ) +
                                  " creatures" );
            }
        }
        else if ( unit->GetHitPoints() != 0 ) {
            errors.push_back( name + " is dead with " + std::to_string( unit->GetHitPoints() ) + " hit points" );
        }

        const auto gainedByUnit = gained.find( unit->GetUID() );
        const uint64_t unitGained = gainedByUnit == gained.end() ? 0 : gainedByUnit->second;
        // Creatures gained during the battle can die too: with 10 at the start and 2 gained, up to
        // 12 losses are accepted.
        if ( unit->GetDead() > unit->GetInitialCount() + unitGained ) {
            errors.push_back( name + " lost " + std::to_string( unit->GetDead() ) + " of " + std::to_string( unit->GetInitialCount() ) +
                              ( unitGained == 0 ? "" : " and " + std::to_string( unitGained ) + " gained" ) );
        }

        uint32_t timedBits = 0;
        for ( const Battle::ModeDuration & entry : unit->GetAffected() ) {
            // Modes are bits, and timedBits gathers those met so far, so an overlap means that two
            // durations run for one mode.
            if ( ( timedBits & entry.mode ) != 0 ) {
                errors.push_back( name + " has two timed entries for mode " + std::to_string( entry.mode & timedBits ) );
            }
            timedBits |= entry.mode;
        }
    }

    const Battle::Graveyard * graveyard = Battle::Arena::GetGraveyard();
    // A uid kept in a graveyard cell must belong to a unit of this battle that is dead and whose
    // position includes that cell. The tests run in this order, so one uid gives at most one
    // message per cell.
    for ( const int32_t index : graveyard->GetClosedCells() ) {
        for ( const uint32_t uid : graveyard->GetTroopUIDs( index ) ) {
            const Battle::Unit * corpse = nullptr;
            for ( const Battle::Unit * unit : allUnits( arena ) ) {
                if ( unit->GetUID() == uid ) {
                    corpse = unit;
                    break;
                }
            }
            if ( corpse == nullptr ) {
                errors.push_back( "the graveyard of cell " + std::to_string( index ) + " names uid " + std::to_string( uid ) +
                                  ", no unit of the battle" );
            }
            else if ( corpse->isValid() ) {
                errors.push_back( "the graveyard of cell " + std::to_string( index ) + " names living " + unitName( *corpse ) );
            }
            else if ( !corpse->GetPosition().contains( index ) ) {
                errors.push_back( "the graveyard of cell " + std::to_string( index ) + " names " + unitName( *corpse ) +
                                  ", which died elsewhere" );
            }
        }
    }

    return errors;
}

// Installs a maker that returns no interface. The setting is global, so it affects battles started
// anywhere while this object lives.
kit::UnshownBattles::UnshownBattles()
{
    Battle::Interface::SetMaker( []( Battle::Arena &, int32_t ) { return std::unique_ptr<Battle::Interface>(); } );
}

// Sets an empty maker and does not bring back an earlier one, so two of these objects should not
// overlap: the first to go ends the effect for both.
kit::UnshownBattles::~UnshownBattles()
{
    Battle::Interface::SetMaker( {} );
}
