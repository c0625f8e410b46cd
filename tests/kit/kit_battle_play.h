// A plain way of fighting a kit battle without the arena's round loop, for end-to-end
// tests and fuzz targets: every round both forces start their round, each commander
// casts one spell of its book, and then every unit in turn, fastest first, walks or flies
// towards the nearest enemy and strikes it (a shooter shoots from where it stands).
//
// The policy uses the units' own rules: their strikes, retaliation and second strikes,
// their spells, the pathfinder's costs and cells, the board's geometry. It makes the
// draws those rules make and no others, so a battle played from the same seed ends the
// same way. It is not the arena: no morale, no creature spells riding on strikes, no
// targets beside the one struck, no siege machines. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HeroBase;
class Spell;

namespace Battle {
    class AIBattlePathfinder;
    class Arena;
    class Unit;
} // namespace Battle

namespace kit {
    // The living unit nearest to the unit, by the cells both stand on, that the unit fights
    // on its current side; the first in force order among equals; null without one.
    Battle::Unit * nearestEnemy( const Battle::Arena & arena, const Battle::Unit & unit );

    // One attack as the arena runs it: luck, damage and the post-attack bookkeeping for the
    // strike, the answer of a defender that may strike back in melee, then a second strike
    // for those that strike twice. Nothing when the attacker fights on the defender's side.
    void strikeOnce( Battle::Unit & attacker, Battle::Unit & defender );

    // Moves the unit as far as it may this turn towards the nearest enemy and strikes,
    // or shoots; marks it as moved. Whether it struck.
    bool playUnitTurn( Battle::Arena & arena, Battle::AIBattlePathfinder & pathfinder, Battle::Unit & unit );

    // The combat spells whose target is plain, the only ones the kit casts (here and in its
    // battle policy): no summons, no Teleport, Mirror Image or Earthquake.
    bool isCastByTheKit( const Spell & spell );

    // The spell on the first unit it may affect on the side it is meant for (both sides for
    // the mass and field spells, every unit they may affect); a dead unit is raised only
    // where its cells are free. Summons, Teleport, Mirror Image and Earthquake are the
    // arena's and are never cast. Whether any unit took it.
    bool castSpell( Battle::Arena & arena, HeroBase & hero, const Spell & spell );

    // Rounds until a side can no longer fight or the rounds run out. After every spell and
    // every unit's turn the board is reset and the battle's invariants are checked; the first
    // break ends the battle and is written into errors with the board. The rounds played.
    uint32_t playBattle( Battle::Arena & arena, uint32_t maximumRounds, std::vector<std::string> & errors );
} // namespace kit
