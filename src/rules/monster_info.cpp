/*
 * Holds the fixed statistics of the monster kinds in one constant table, indexed by monster id,
 * and derives two things from a row: how far the creature resists a spell, and how its traits read
 * as text. Lookups go through getMonsterData, so the functions after it share one rule for ids
 * outside the table. getSpellResistance first tests what the creature is, then weighs the
 * percentages its abilities list. The two descriptions walk the same ability and weakness lists
 * and share the wording functions, in a short form for sentences and a long form for the full
 * listing. Nothing here is modified at run time, so the calls need no particular order.
 */
#include "monster_info.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "icn.h"
#include "m82.h"
#include "race.h"
#include "speed.h"
#include "spell.h"
#include "tools.h"
#include "translations.h"

namespace {
    using norvane::MonsterAbility;
    using norvane::MonsterAbilityType;
    using norvane::MonsterWeakness;
    using norvane::MonsterWeaknessType;

    // A row: battle sprite sheet, animation record;
    //   sounds: melee attack, death, movement, wince, shot, take-off, landing, missile explosion;
    //   attack, defense, minimum and maximum damage, hit points, speed, shots, abilities, weaknesses;
    //   name, plural name, weekly growth, race, level, cost: gold, wood, mercury, ore, sulfur, crystal, gems.
    // Rows 67 to 70 stand for a random monster of level 1 to 4 and row 71 for one of any
    // level, the order in which a Monster resolves these ids; they hold no creature.
    // clang-format off
    constexpr std::array<norvane::MonsterData, 72> monsterData{ {
        // 0
        { ICN::UNKNOWN, "UNKNOWN",
          { M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 0, 0, 0, 0, 0, 2, 0,
            {},
            {} },
          { "Unknown Monster", "Unknown Monsters", 0, Race::NONE, 0, { 0, 0, 0, 0, 0, 0, 0 } } },
        // 1
        { ICN::PEASANT, "PEAS_FRM.BIN",
          { M82::PSNTATTK, M82::PSNTKILL, M82::PSNTMOVE, M82::PSNTWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 1, 1, 1, 1, 1, 2, 0,
            {},
            {} },
          { "Peasant", "Peasants", 12, Race::KNIGHT, 1, { 20, 0, 0, 0, 0, 0, 0 } } },
        // 2
        { ICN::ARCHER, "ARCHRFRM.BIN",
          { M82::ARCHATTK, M82::ARCHKILL, M82::ARCHMOVE, M82::ARCHWNCE, M82::ARCHSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 5, 3, 2, 3, 10, 2, 12,
            {},
            {} },
          { "Archer", "Archers", 8, Race::KNIGHT, 2, { 150, 0, 0, 0, 0, 0, 0 } } },
        // 3
        { ICN::ARCHER2, "ARCHRFRM.BIN",
          { M82::ARCHATTK, M82::ARCHKILL, M82::ARCHMOVE, M82::ARCHWNCE, M82::ARCHSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 5, 3, 2, 3, 10, 4, 24,
            { MonsterAbility( MonsterAbilityType::DOUBLE_SHOT ) },
            {} },
          { "Ranger", "Rangers", 8, Race::KNIGHT, 2, { 200, 0, 0, 0, 0, 0, 0 } } },
        // 4
        { ICN::PIKEMAN, "PIKMNFRM.BIN",
          { M82::PIKEATTK, M82::PIKEKILL, M82::PIKEMOVE, M82::PIKEWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 5, 9, 3, 4, 15, 4, 0,
            {},
            {} },
          { "Pikeman", "Pikemen", 5, Race::KNIGHT, 3, { 200, 0, 0, 0, 0, 0, 0 } } },
        // 5
        { ICN::PIKEMAN2, "PIKMNFRM.BIN",
          { M82::PIKEATTK, M82::PIKEKILL, M82::PIKEMOVE, M82::PIKEWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 5, 9, 3, 4, 20, 5, 0,
            {},
            {} },
          { "Veteran Pikeman", "Veteran Pikemen", 5, Race::KNIGHT, 3, { 250, 0, 0, 0, 0, 0, 0 } } },
        // 6
        { ICN::SWORDSMN, "SWRDSFRM.BIN",
          { M82::SWDMATTK, M82::SWDMKILL, M82::SWDMMOVE, M82::SWDMWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 7, 9, 4, 6, 25, 4, 0,
            {},
            {} },
          { "Swordsman", "Swordsmen", 4, Race::KNIGHT, 4, { 250, 0, 0, 0, 0, 0, 0 } } },
        // 7
        { ICN::SWORDSM2, "SWRDSFRM.BIN",
          { M82::SWDMATTK, M82::SWDMKILL, M82::SWDMMOVE, M82::SWDMWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 7, 9, 4, 6, 30, 5, 0,
            {},
            {} },
          { "Master Swordsman", "Master Swordsmen", 4, Race::KNIGHT, 4, { 300, 0, 0, 0, 0, 0, 0 } } },
        // 8
        { ICN::CAVALRYR, "CVLRYFRM.BIN",
          { M82::CAVLATTK, M82::CAVLKILL, M82::CAVLMOVE, M82::CAVLWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 10, 9, 5, 10, 30, 6, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ) },
            {} },
          { "Cavalry", "Cavalries", 3, Race::KNIGHT, 5, { 300, 0, 0, 0, 0, 0, 0 } } },
        // 9
        { ICN::CAVALRYB, "CVLR2FRM.BIN",
          { M82::CAVLATTK, M82::CAVLKILL, M82::CAVLMOVE, M82::CAVLWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 10, 9, 5, 10, 40, 7, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ) },
            {} },
          { "Champion", "Champions", 3, Race::KNIGHT, 5, { 375, 0, 0, 0, 0, 0, 0 } } },
        // 10
        { ICN::PALADIN, "PALADFRM.BIN",
          { M82::PLDNATTK, M82::PLDNKILL, M82::PLDNMOVE, M82::PLDNWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 11, 12, 10, 20, 50, 5, 0,
            { MonsterAbility( MonsterAbilityType::DOUBLE_STRIKE ) },
            {} },
          { "Paladin", "Paladins", 2, Race::KNIGHT, 6, { 600, 0, 0, 0, 0, 0, 0 } } },
        // 11
        { ICN::PALADIN2, "PALADFRM.BIN",
          { M82::PLDNATTK, M82::PLDNKILL, M82::PLDNMOVE, M82::PLDNWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 11, 12, 10, 20, 65, 6, 0,
            { MonsterAbility( MonsterAbilityType::DOUBLE_STRIKE ),
              MonsterAbility( MonsterAbilityType::DOUBLE_DAMAGE_TO_UNDEAD ),
              MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 100, Spell::CURSE ),
              MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 100, Spell::MASS_CURSE ) },
            {} },
          { "Crusader", "Crusaders", 2, Race::KNIGHT, 6, { 1000, 0, 0, 0, 0, 0, 0 } } },
        // 12
        { ICN::GOBLIN, "GOBLNFRM.BIN",
          { M82::GBLNATTK, M82::GBLNKILL, M82::GBLNMOVE, M82::GBLNWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 3, 1, 1, 2, 3, 4, 0,
            {},
            {} },
          { "Goblin", "Goblins", 10, Race::BARBARIAN, 1, { 40, 0, 0, 0, 0, 0, 0 } } },
        // 13
        { ICN::ORC, "ORC__FRM.BIN",
          { M82::ORC_ATTK, M82::ORC_KILL, M82::ORC_MOVE, M82::ORC_WNCE, M82::ORC_SHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 3, 4, 2, 3, 10, 2, 8,
            {},
            {} },
          { "Orc", "Orcs", 8, Race::BARBARIAN, 2, { 140, 0, 0, 0, 0, 0, 0 } } },
        // 14
        { ICN::ORC2, "ORC__FRM.BIN",
          { M82::ORC_ATTK, M82::ORC_KILL, M82::ORC_MOVE, M82::ORC_WNCE, M82::ORC_SHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 3, 4, 3, 4, 15, 3, 16,
            {},
            {} },
          { "Orc Chief", "Orc Chiefs", 8, Race::BARBARIAN, 2, { 175, 0, 0, 0, 0, 0, 0 } } },
        // 15
        { ICN::WOLF, "WOLF_FRM.BIN",
          { M82::WOLFATTK, M82::WOLFKILL, M82::WOLFMOVE, M82::WOLFWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 6, 2, 3, 5, 20, 6, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ), MonsterAbility( MonsterAbilityType::DOUBLE_STRIKE ) },
            {} },
          { "Wolf", "Wolves", 5, Race::BARBARIAN, 3, { 200, 0, 0, 0, 0, 0, 0 } } },
        // 16
        { ICN::OGRE, "OGRE_FRM.BIN",
          { M82::OGREATTK, M82::OGREKILL, M82::OGREMOVE, M82::OGREWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 9, 5, 4, 6, 40, 2, 0,
            {},
            {} },
          { "Ogre", "Ogres", 4, Race::BARBARIAN, 4, { 300, 0, 0, 0, 0, 0, 0 } } },
        // 17
        { ICN::OGRE2, "OGRE_FRM.BIN",
          { M82::OGREATTK, M82::OGREKILL, M82::OGREMOVE, M82::OGREWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 9, 5, 5, 7, 60, 4, 0,
            {},
            {} },
          { "Ogre Lord", "Ogre Lords", 4, Race::BARBARIAN, 4, { 500, 0, 0, 0, 0, 0, 0 } } },
        // 18
        { ICN::TROLL, "TROLLFRM.BIN",
          { M82::TRLLATTK, M82::TRLLKILL, M82::TRLLMOVE, M82::TRLLWNCE, M82::TRLLSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 10, 5, 5, 7, 40, 4, 8,
            { MonsterAbility( MonsterAbilityType::REGENERATION ) },
            {} },
          { "Troll", "Trolls", 3, Race::BARBARIAN, 5, { 600, 0, 0, 0, 0, 0, 0 } } },
        // 19
        { ICN::TROLL2, "TROLLFRM.BIN",
          { M82::TRLLATTK, M82::TRLLKILL, M82::TRLLMOVE, M82::TRLLWNCE, M82::TRLLSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 10, 5, 7, 9, 40, 5, 16,
            { MonsterAbility( MonsterAbilityType::REGENERATION ) },
            {} },
          { "War Troll", "War Trolls", 3, Race::BARBARIAN, 5, { 700, 0, 0, 0, 0, 0, 0 } } },
        // 20
        { ICN::CYCLOPS, "CYCLOFRM.BIN",
          { M82::CYCLATTK, M82::CYCLKILL, M82::CYCLMOVE, M82::CYCLWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 12, 9, 12, 24, 80, 5, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELL_ATTACK ),
              MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 20, Spell::PARALYZE ) },
            {} },
          { "Cyclops", "Cyclopes", 2, Race::BARBARIAN, 6, { 750, 0, 0, 0, 0, 1, 0 } } },
        // 21
        { ICN::SPRITE, "SPRITFRM.BIN",
          { M82::SPRTATTK, M82::SPRTKILL, M82::SPRTMOVE, M82::SPRTWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 4, 2, 1, 2, 2, 4, 0,
            { MonsterAbility( MonsterAbilityType::NO_ENEMY_RETALIATION ), MonsterAbility( MonsterAbilityType::FLYER ) },
            {} },
          { "Sprite", "Sprites", 8, Race::SORCERESS, 1, { 50, 0, 0, 0, 0, 0, 0 } } },
        // 22
        { ICN::DWARF, "DWARFFRM.BIN",
          { M82::DWRFATTK, M82::DWRFKILL, M82::DWRFMOVE, M82::DWRFWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 6, 5, 2, 4, 20, 2, 0,
            { MonsterAbility( MonsterAbilityType::MAGIC_RESISTANCE, 25, 0 ) },
            {} },
          { "Dwarf", "Dwarves", 6, Race::SORCERESS, 2, { 200, 0, 0, 0, 0, 0, 0 } } },
        // 23
        { ICN::DWARF2, "DWARFFRM.BIN",
          { M82::DWRFATTK, M82::DWRFKILL, M82::DWRFMOVE, M82::DWRFWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 6, 6, 2, 4, 20, 4, 0,
            { MonsterAbility( MonsterAbilityType::MAGIC_RESISTANCE, 25, 0 ) },
            {} },
          { "Battle Dwarf", "Battle Dwarves", 6, Race::SORCERESS, 2, { 250, 0, 0, 0, 0, 0, 0 } } },
        // 24
        { ICN::ELF, "ELF__FRM.BIN",
          { M82::ELF_ATTK, M82::ELF_KILL, M82::ELF_MOVE, M82::ELF_WNCE, M82::ELF_SHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 4, 3, 2, 3, 15, 4, 24,
            { MonsterAbility( MonsterAbilityType::DOUBLE_SHOT ) },
            {} },
          { "Elf", "Elves", 4, Race::SORCERESS, 3, { 250, 0, 0, 0, 0, 0, 0 } } },
        // 25
        { ICN::ELF2, "ELF__FRM.BIN",
          { M82::ELF_ATTK, M82::ELF_KILL, M82::ELF_MOVE, M82::ELF_WNCE, M82::ELF_SHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 5, 5, 2, 3, 15, 6, 24,
            { MonsterAbility( MonsterAbilityType::DOUBLE_SHOT ) },
            {} },
          { "Grand Elf", "Grand Elves", 4, Race::SORCERESS, 3, { 300, 0, 0, 0, 0, 0, 0 } } },
        // 26
        { ICN::DRUID, "DRUIDFRM.BIN",
          { M82::DRUIATTK, M82::DRUIKILL, M82::DRUIMOVE, M82::DRUIWNCE, M82::DRUISHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 7, 5, 5, 8, 25, 5, 8,
            {},
            {} },
          { "Druid", "Druids", 3, Race::SORCERESS, 4, { 350, 0, 0, 0, 0, 0, 0 } } },
        // 27
        { ICN::DRUID2, "DRUIDFRM.BIN",
          { M82::DRUIATTK, M82::DRUIKILL, M82::DRUIMOVE, M82::DRUIWNCE, M82::DRUISHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 7, 7, 5, 8, 25, 6, 16,
            {},
            {} },
          { "Greater Druid", "Greater Druids", 3, Race::SORCERESS, 4, { 400, 0, 0, 0, 0, 0, 0 } } },
        // 28
        { ICN::UNICORN, "UNICOFRM.BIN",
          { M82::UNICATTK, M82::UNICKILL, M82::UNICMOVE, M82::UNICWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 10, 9, 7, 14, 40, 5, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ), MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 20, Spell::BLIND ) },
            {} },
          { "Unicorn", "Unicorns", 2, Race::SORCERESS, 5, { 500, 0, 0, 0, 0, 0, 0 } } },
        // 29
        { ICN::PHOENIX, "PHOENFRM.BIN",
          { M82::PHOEATTK, M82::PHOEKILL, M82::PHOEMOVE, M82::PHOEWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 12, 10, 20, 40, 100, 7, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ),
              MonsterAbility( MonsterAbilityType::TWO_CELL_ATTACK ),
              MonsterAbility( MonsterAbilityType::FLYER ),
              MonsterAbility( MonsterAbilityType::ELEMENTAL_SPELL_IMMUNITY ) },
            {} },
          { "Phoenix", "Phoenixes", 1, Race::SORCERESS, 6, { 1500, 0, 1, 0, 0, 0, 0 } } },
        // 30
        { ICN::CENTAUR, "CENTRFRM.BIN",
          { M82::CNTRATTK, M82::CNTRKILL, M82::CNTRMOVE, M82::CNTRWNCE, M82::CNTRSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 3, 1, 1, 2, 5, 4, 8,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ) },
            {} },
          { "Centaur", "Centaurs", 8, Race::WARLOCK, 1, { 60, 0, 0, 0, 0, 0, 0 } } },
        // 31
        { ICN::GARGOYLE, "GARGLFRM.BIN",
          { M82::GARGATTK, M82::GARGKILL, M82::GARGMOVE, M82::GARGWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 4, 7, 2, 3, 15, 6, 0,
            { MonsterAbility( MonsterAbilityType::FLYER ) },
            {} },
          { "Gargoyle", "Gargoyles", 6, Race::WARLOCK, 2, { 200, 0, 0, 0, 0, 0, 0 } } },
        // 32
        { ICN::GRIFFIN, "GRIFFFRM.BIN",
          { M82::GRIFATTK, M82::GRIFKILL, M82::GRIFMOVE, M82::GRIFWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 6, 6, 3, 5, 25, 4, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ),
              MonsterAbility( MonsterAbilityType::FLYER ),
              MonsterAbility( MonsterAbilityType::ALWAYS_RETALIATES ) },
            {} },
          { "Griffin", "Griffins", 4, Race::WARLOCK, 3, { 300, 0, 0, 0, 0, 0, 0 } } },
        // 33
        { ICN::MINOTAUR, "MINOTFRM.BIN",
          { M82::MINOATTK, M82::MINOKILL, M82::MINOMOVE, M82::MINOWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 9, 8, 5, 10, 35, 4, 0,
            {},
            {} },
          { "Minotaur", "Minotaurs", 3, Race::WARLOCK, 4, { 400, 0, 0, 0, 0, 0, 0 } } },
        // 34
        { ICN::MINOTAU2, "MINOTFRM.BIN",
          { M82::MINOATTK, M82::MINOKILL, M82::MINOMOVE, M82::MINOWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 9, 8, 5, 10, 45, 6, 0,
            {},
            {} },
          { "Minotaur King", "Minotaur Kings", 3, Race::WARLOCK, 4, { 500, 0, 0, 0, 0, 0, 0 } } },
        // 35
        { ICN::HYDRA, "HYDRAFRM.BIN",
          { M82::HYDRATTK, M82::HYDRKILL, M82::HYDRMOVE, M82::HYDRWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 8, 9, 6, 12, 75, 2, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ),
              MonsterAbility( MonsterAbilityType::ALL_ADJACENT_ATTACK ),
              MonsterAbility( MonsterAbilityType::NO_ENEMY_RETALIATION ) },
            {} },
          { "Hydra", "Hydras", 2, Race::WARLOCK, 5, { 800, 0, 0, 0, 0, 0, 0 } } },
        // 36
        { ICN::DRAGGREE, "DRAGGFRM.BIN",
          { M82::DRGNATTK, M82::DRGNKILL, M82::DRGNMOVE, M82::DRGNWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 12, 12, 25, 50, 200, 4, 0,
            { MonsterAbility( MonsterAbilityType::DRAGON ),
              MonsterAbility( MonsterAbilityType::TWO_CELLS ),
              MonsterAbility( MonsterAbilityType::FLYER ),
              MonsterAbility( MonsterAbilityType::MAGIC_RESISTANCE, 100, 0 ),
              MonsterAbility( MonsterAbilityType::TWO_CELL_ATTACK ) },
            {} },
          { "Green Dragon", "Green Dragons", 1, Race::WARLOCK, 6, { 3000, 0, 0, 0, 1, 0, 0 } } },
        // 37
        { ICN::DRAGRED, "DRAGRFRM.BIN",
          { M82::DRGNATTK, M82::DRGNKILL, M82::DRGNMOVE, M82::DRGNWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 13, 13, 25, 50, 250, 5, 0,
            { MonsterAbility( MonsterAbilityType::DRAGON ),
              MonsterAbility( MonsterAbilityType::TWO_CELLS ),
              MonsterAbility( MonsterAbilityType::FLYER ),
              MonsterAbility( MonsterAbilityType::MAGIC_RESISTANCE, 100, 0 ),
              MonsterAbility( MonsterAbilityType::TWO_CELL_ATTACK ) },
            {} },
          { "Red Dragon", "Red Dragons", 1, Race::WARLOCK, 6, { 3500, 0, 0, 0, 1, 0, 0 } } },
        // 38
        { ICN::DRAGBLAK, "DRAGBFRM.BIN",
          { M82::DRGNATTK, M82::DRGNKILL, M82::DRGNMOVE, M82::DRGNWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 14, 14, 25, 50, 300, 6, 0,
            { MonsterAbility( MonsterAbilityType::DRAGON ),
              MonsterAbility( MonsterAbilityType::TWO_CELLS ),
              MonsterAbility( MonsterAbilityType::FLYER ),
              MonsterAbility( MonsterAbilityType::MAGIC_RESISTANCE, 100, 0 ),
              MonsterAbility( MonsterAbilityType::TWO_CELL_ATTACK ) },
            {} },
          { "Black Dragon", "Black Dragons", 1, Race::WARLOCK, 6, { 4000, 0, 0, 0, 2, 0, 0 } } },
        // 39
        { ICN::HALFLING, "HALFLFRM.BIN",
          { M82::HALFATTK, M82::HALFKILL, M82::HALFMOVE, M82::HALFWNCE, M82::HALFSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 2, 1, 1, 3, 3, 3, 12,
            {},
            {} },
          { "Halfling", "Halflings", 8, Race::WIZARD, 1, { 50, 0, 0, 0, 0, 0, 0 } } },
        // 40
        { ICN::BOAR, "BOAR_FRM.BIN",
          { M82::BOARATTK, M82::BOARKILL, M82::BOARMOVE, M82::BOARWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 5, 4, 2, 3, 15, 6, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ) },
            {} },
          { "Boar", "Boars", 6, Race::WIZARD, 2, { 150, 0, 0, 0, 0, 0, 0 } } },
        // 41
        { ICN::GOLEM, "GOLEMFRM.BIN",
          { M82::GOLMATTK, M82::GOLMKILL, M82::GOLMMOVE, M82::GOLMWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 5, 10, 4, 5, 30, 2, 0,
            { MonsterAbility( MonsterAbilityType::REDUCED_ELEMENTAL_SPELL_DAMAGE, 50, 0 ) },
            {} },
          { "Iron Golem", "Iron Golems", 4, Race::WIZARD, 3, { 300, 0, 0, 0, 0, 0, 0 } } },
        // 42
        { ICN::GOLEM2, "GOLEMFRM.BIN",
          { M82::GOLMATTK, M82::GOLMKILL, M82::GOLMMOVE, M82::GOLMWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 7, 10, 4, 5, 35, 3, 0,
            { MonsterAbility( MonsterAbilityType::REDUCED_ELEMENTAL_SPELL_DAMAGE, 50, 0 ) },
            {} },
          { "Steel Golem", "Steel Golems", 4, Race::WIZARD, 3, { 350, 0, 0, 0, 0, 0, 0 } } },
        // 43
        { ICN::ROC, "ROC__FRM.BIN",
          { M82::ROC_ATTK, M82::ROC_KILL, M82::ROC_MOVE, M82::ROC_WNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 7, 7, 4, 8, 40, 4, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ), MonsterAbility( MonsterAbilityType::FLYER ) },
            {} },
          { "Roc", "Rocs", 3, Race::WIZARD, 4, { 400, 0, 0, 0, 0, 0, 0 } } },
        // 44
        { ICN::MAGE1, "MAGE1FRM.BIN",
          { M82::MAGEATTK, M82::MAGEKILL, M82::MAGEMOVE, M82::MAGEWNCE, M82::MAGESHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 11, 7, 7, 9, 30, 5, 12,
            { MonsterAbility( MonsterAbilityType::NO_MELEE_PENALTY ) },
            {} },
          { "Mage", "Magi", 2, Race::WIZARD, 5, { 600, 0, 0, 0, 0, 0, 0 } } },
        // 45
        { ICN::MAGE2, "MAGE1FRM.BIN",
          { M82::MAGEATTK, M82::MAGEKILL, M82::MAGEMOVE, M82::MAGEWNCE, M82::MAGESHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 12, 8, 7, 9, 35, 6, 24,
            { MonsterAbility( MonsterAbilityType::NO_MELEE_PENALTY ),
              MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 20, Spell::DISPEL_MAGIC ) },
            {} },
          { "Archmage", "Archmagi", 2, Race::WIZARD, 5, { 700, 0, 0, 0, 0, 0, 0 } } },
        // 46
        { ICN::TITANBLU, "TITANFRM.BIN",
          { M82::TITNATTK, M82::TITNKILL, M82::TITNMOVE, M82::TITNWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 13, 10, 20, 30, 150, 4, 0,
            { MonsterAbility( MonsterAbilityType::MIND_SPELL_IMMUNITY ) },
            {} },
          { "Giant", "Giants", 1, Race::WIZARD, 6, { 2000, 0, 0, 0, 0, 0, 1 } } },
        // 47
        { ICN::TITANBLA, "TITA2FRM.BIN",
          { M82::TITNATTK, M82::TITNKILL, M82::TITNMOVE, M82::TITNWNCE, M82::TITNSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 15, 15, 20, 30, 300, 6, 24,
            { MonsterAbility( MonsterAbilityType::NO_MELEE_PENALTY ), MonsterAbility( MonsterAbilityType::MIND_SPELL_IMMUNITY ) },
            {} },
          { "Titan", "Titans", 1, Race::WIZARD, 6, { 5000, 0, 0, 0, 0, 0, 2 } } },
        // 48
        { ICN::SKELETON, "SKEL_FRM.BIN",
          { M82::SKELATTK, M82::SKELKILL, M82::SKELMOVE, M82::SKELWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 4, 3, 2, 3, 4, 4, 0,
            { MonsterAbility( MonsterAbilityType::UNDEAD ) },
            {} },
          { "Skeleton", "Skeletons", 8, Race::NECROMANCER, 1, { 75, 0, 0, 0, 0, 0, 0 } } },
        // 49
        { ICN::ZOMBIE, "ZOMB_FRM.BIN",
          { M82::ZOMBATTK, M82::ZOMBKILL, M82::ZOMBMOVE, M82::ZOMBWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 5, 2, 2, 3, 15, 2, 0,
            { MonsterAbility( MonsterAbilityType::UNDEAD ) },
            {} },
          { "Zombie", "Zombies", 6, Race::NECROMANCER, 2, { 150, 0, 0, 0, 0, 0, 0 } } },
        // 50
        { ICN::ZOMBIE2, "ZOMB_FRM.BIN",
          { M82::ZOMBATTK, M82::ZOMBKILL, M82::ZOMBMOVE, M82::ZOMBWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 5, 2, 2, 3, 20, 4, 0,
            { MonsterAbility( MonsterAbilityType::UNDEAD ) },
            {} },
          { "Mutant Zombie", "Mutant Zombies", 6, Race::NECROMANCER, 2, { 200, 0, 0, 0, 0, 0, 0 } } },
        // 51
        { ICN::MUMMYW, "MUMMYFRM.BIN",
          { M82::MUMYATTK, M82::MUMYKILL, M82::MUMYMOVE, M82::MUMYWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 6, 6, 3, 4, 25, 4, 0,
            { MonsterAbility( MonsterAbilityType::UNDEAD ), MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 20, Spell::CURSE ) },
            {} },
          { "Mummy", "Mummies", 4, Race::NECROMANCER, 3, { 250, 0, 0, 0, 0, 0, 0 } } },
        // 52
        { ICN::MUMMY2, "MUMMYFRM.BIN",
          { M82::MUMYATTK, M82::MUMYKILL, M82::MUMYMOVE, M82::MUMYWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 6, 6, 3, 4, 30, 5, 0,
            { MonsterAbility( MonsterAbilityType::UNDEAD ), MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 30, Spell::CURSE ) },
            {} },
          { "Royal Mummy", "Royal Mummies", 4, Race::NECROMANCER, 3, { 300, 0, 0, 0, 0, 0, 0 } } },
        // 53
        { ICN::VAMPIRE, "VAMPIFRM.BIN",
          { M82::VAMPATTK, M82::VAMPKILL, M82::VAMPMOVE, M82::VAMPWNCE, M82::UNKNOWN, M82::VAMPEXT1, M82::VAMPEXT2, M82::UNKNOWN },
          { 8, 6, 5, 7, 30, 4, 0,
            { MonsterAbility( MonsterAbilityType::UNDEAD ),
              MonsterAbility( MonsterAbilityType::FLYER ),
              MonsterAbility( MonsterAbilityType::NO_ENEMY_RETALIATION ) },
            {} },
          { "Vampire", "Vampires", 3, Race::NECROMANCER, 4, { 500, 0, 0, 0, 0, 0, 0 } } },
        // 54
        { ICN::VAMPIRE2, "VAMPIFRM.BIN",
          { M82::VAMPATTK, M82::VAMPKILL, M82::VAMPMOVE, M82::VAMPWNCE, M82::UNKNOWN, M82::VAMPEXT1, M82::VAMPEXT2, M82::UNKNOWN },
          { 8, 6, 5, 7, 40, 5, 0,
            { MonsterAbility( MonsterAbilityType::UNDEAD ),
              MonsterAbility( MonsterAbilityType::FLYER ),
              MonsterAbility( MonsterAbilityType::NO_ENEMY_RETALIATION ),
              MonsterAbility( MonsterAbilityType::HP_DRAIN ) },
            {} },
          { "Vampire Lord", "Vampire Lords", 3, Race::NECROMANCER, 4, { 650, 0, 0, 0, 0, 0, 0 } } },
        // 55
        { ICN::LICH, "LICH_FRM.BIN",
          { M82::LICHATTK, M82::LICHKILL, M82::LICHMOVE, M82::LICHWNCE, M82::LICHSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::LICHEXPL },
          { 7, 12, 8, 10, 25, 5, 12,
            { MonsterAbility( MonsterAbilityType::UNDEAD ), MonsterAbility( MonsterAbilityType::CLOUD_ATTACK ) },
            {} },
          { "Lich", "Liches", 2, Race::NECROMANCER, 5, { 750, 0, 0, 0, 0, 0, 0 } } },
        // 56
        { ICN::LICH2, "LICH_FRM.BIN",
          { M82::LICHATTK, M82::LICHKILL, M82::LICHMOVE, M82::LICHWNCE, M82::LICHSHOT, M82::UNKNOWN, M82::UNKNOWN, M82::LICHEXPL },
          { 7, 13, 8, 10, 35, 6, 24,
            { MonsterAbility( MonsterAbilityType::UNDEAD ), MonsterAbility( MonsterAbilityType::CLOUD_ATTACK ) },
            {} },
          { "Power Lich", "Power Liches", 2, Race::NECROMANCER, 5, { 900, 0, 0, 0, 0, 0, 0 } } },
        // 57
        { ICN::DRAGBONE, "DRABNFRM.BIN",
          { M82::BONEATTK, M82::BONEKILL, M82::BONEMOVE, M82::BONEWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 11, 9, 25, 45, 150, 4, 0,
            { MonsterAbility( MonsterAbilityType::UNDEAD ),
              MonsterAbility( MonsterAbilityType::DRAGON ),
              MonsterAbility( MonsterAbilityType::TWO_CELLS ),
              MonsterAbility( MonsterAbilityType::FLYER ),
              MonsterAbility( MonsterAbilityType::LOWERS_MORALE, 100, 1 ) },
            {} },
          { "Bone Dragon", "Bone Dragons", 1, Race::NECROMANCER, 6, { 1500, 0, 0, 0, 0, 0, 0 } } },
        // 58
        { ICN::ROGUE, "ROGUEFRM.BIN",
          { M82::ROGUATTK, M82::ROGUKILL, M82::ROGUMOVE, M82::ROGUWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 6, 1, 1, 2, 4, 5, 0,
            { MonsterAbility( MonsterAbilityType::NO_ENEMY_RETALIATION ) },
            {} },
          { "Rogue", "Rogues", 8, Race::NONE, 1, { 50, 0, 0, 0, 0, 0, 0 } } },
        // 59
        { ICN::NOMAD, "NOMADFRM.BIN",
          { M82::NMADATTK, M82::NMADKILL, M82::NMADMOVE, M82::NMADWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 7, 6, 2, 5, 20, 6, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ) },
            {} },
          { "Nomad", "Nomads", 4, Race::NONE, 2, { 200, 0, 0, 0, 0, 0, 0 } } },
        // 60
        { ICN::GHOST, "GHOSTFRM.BIN",
          { M82::GHSTATTK, M82::GHSTKILL, M82::GHSTMOVE, M82::GHSTWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 8, 7, 4, 6, 20, 5, 0,
            { MonsterAbility( MonsterAbilityType::SOUL_EATER ),
              MonsterAbility( MonsterAbilityType::FLYER ),
              MonsterAbility( MonsterAbilityType::UNDEAD ) },
            {} },
          { "Ghost", "Ghosts", 3, Race::NONE, 3, { 1000, 0, 0, 0, 0, 0, 0 } } },
        // 61
        { ICN::GENIE, "GENIEFRM.BIN",
          { M82::GENIATTK, M82::GENIKILL, M82::GENIMOVE, M82::GENIWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 10, 9, 20, 30, 50, 6, 0,
            { MonsterAbility( MonsterAbilityType::HALVES_ENEMY, 10, 0 ), MonsterAbility( MonsterAbilityType::FLYER ) },
            {} },
          { "Genie", "Genies", 2, Race::NONE, 6, { 650, 0, 0, 0, 0, 0, 1 } } },
        // 62
        { ICN::MEDUSA, "MEDUSFRM.BIN",
          { M82::MEDSATTK, M82::MEDSKILL, M82::MEDSMOVE, M82::MEDSWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 8, 9, 6, 10, 35, 4, 0,
            { MonsterAbility( MonsterAbilityType::TWO_CELLS ),
              MonsterAbility( MonsterAbilityType::SPELL_ON_ATTACK, 20, Spell::PETRIFICATION ) },
            {} },
          { "Medusa", "Medusas", 5, Race::NONE, 4, { 500, 0, 0, 0, 0, 0, 0 } } },
        // 63
        { ICN::EELEM, "FELEMFRM.BIN",
          { M82::EELMATTK, M82::EELMKILL, M82::EELMMOVE, M82::EELMWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 8, 8, 4, 5, 50, 3, 0,
            { MonsterAbility( MonsterAbilityType::ELEMENTAL ),
              MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 100, Spell::LIGHTNING_BOLT ),
              MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 100, Spell::CHAIN_LIGHTNING ),
              MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 100, Spell::ELEMENTAL_STORM ) },
            { MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 100, Spell::METEOR_SHOWER ) } },
          { "Earth Elemental", "Earth Elementals", 4, Race::NONE, 4, { 500, 0, 0, 0, 0, 0, 0 } } },
        // 64
        { ICN::AELEM, "FELEMFRM.BIN",
          { M82::AELMATTK, M82::AELMKILL, M82::AELMMOVE, M82::AELMWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 7, 7, 2, 8, 35, 6, 0,
            { MonsterAbility( MonsterAbilityType::ELEMENTAL ),
              MonsterAbility( MonsterAbilityType::SPELL_RESISTANCE, 100, Spell::METEOR_SHOWER ) },
            { MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 100, Spell::LIGHTNING_BOLT ),
              MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 100, Spell::CHAIN_LIGHTNING ),
              MonsterWeakness( MonsterWeaknessType::EXTRA_SPELL_DAMAGE, 100, Spell::ELEMENTAL_STORM ) } },
          { "Air Elemental", "Air Elementals", 4, Race::NONE, 4, { 500, 0, 0, 0, 0, 0, 0 } } },
        // 65
        { ICN::FELEM, "FELEMFRM.BIN",
          { M82::FELMATTK, M82::FELMKILL, M82::FELMMOVE, M82::FELMWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 8, 6, 4, 6, 40, 5, 0,
            { MonsterAbility( MonsterAbilityType::ELEMENTAL ), MonsterAbility( MonsterAbilityType::FIRE_SPELL_IMMUNITY ) },
            { MonsterWeakness( MonsterWeaknessType::DOUBLE_COLD_DAMAGE ) } },
          { "Fire Elemental", "Fire Elementals", 4, Race::NONE, 4, { 500, 0, 0, 0, 0, 0, 0 } } },
        // 66
        { ICN::WELEM, "FELEMFRM.BIN",
          { M82::WELMATTK, M82::WELMKILL, M82::WELMMOVE, M82::WELMWNCE, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 6, 8, 3, 7, 45, 4, 0,
            { MonsterAbility( MonsterAbilityType::ELEMENTAL ), MonsterAbility( MonsterAbilityType::COLD_SPELL_IMMUNITY ) },
            { MonsterWeakness( MonsterWeaknessType::DOUBLE_FIRE_DAMAGE ) } },
          { "Water Elemental", "Water Elementals", 4, Race::NONE, 4, { 500, 0, 0, 0, 0, 0, 0 } } },
        // 67
        { ICN::UNKNOWN, "UNKNOWN",
          { M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 0, 0, 0, 0, 0, 2, 0,
            {},
            {} },
          { "Random Monster 1", "Random Monsters 1", 0, Race::NONE, 1, { 0, 0, 0, 0, 0, 0, 0 } } },
        // 68
        { ICN::UNKNOWN, "UNKNOWN",
          { M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 0, 0, 0, 0, 0, 2, 0,
            {},
            {} },
          { "Random Monster 2", "Random Monsters 2", 0, Race::NONE, 2, { 0, 0, 0, 0, 0, 0, 0 } } },
        // 69
        { ICN::UNKNOWN, "UNKNOWN",
          { M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 0, 0, 0, 0, 0, 2, 0,
            {},
            {} },
          { "Random Monster 3", "Random Monsters 3", 0, Race::NONE, 3, { 0, 0, 0, 0, 0, 0, 0 } } },
        // 70
        { ICN::UNKNOWN, "UNKNOWN",
          { M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 0, 0, 0, 0, 0, 2, 0,
            {},
            {} },
          { "Random Monster 4", "Random Monsters 4", 0, Race::NONE, 4, { 0, 0, 0, 0, 0, 0, 0 } } },
        // 71
        { ICN::UNKNOWN, "UNKNOWN",
          { M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN, M82::UNKNOWN },
          { 0, 0, 0, 0, 0, 2, 0,
            {},
            {} },
          { "Random Monster", "Random Monsters", 0, Race::NONE, 0, { 0, 0, 0, 0, 0, 0, 0 } } },
    } };
    // clang-format on
} // namespace

namespace {
    // Accepts 0 to 71, the indexes of the table. The no-monster row 0 and the random placeholders
    // 67 to 71 therefore pass as well; a caller that wants real creatures only has to exclude them
    // itself.
    bool isTableId( const int monsterId )
    {
        // The sign is tested before the cast, because size_t would turn -1 into a huge number. The
        // upper bound comes from the table itself, so it follows when a row is added: now 71
        // passes and 72 does not.
        return monsterId >= 0 && static_cast<size_t>( monsterId ) < monsterData.size();
    }

    // Gives the decimal digits of a table number. The value has to be 0 or more: 25 becomes "25",
    // but -1 would wrap and read "4294967295".
    std::string number( const int value )
    {
        // Table numbers are written as unsigned values, as everywhere in the game's texts.
        return std::to_string( static_cast<uint32_t>( value ) );
    }

    // Builds a translated sentence around a spell's name. The text passed in must contain the
    // %{spell} marker, and so must its translation, which may move the marker to wherever the name
    // belongs in that language.
    std::string withSpellName( const char * text, const int spellId )
    {
        // The translation is looked up while the marker is still in the text. With the name filled
        // in first, the sentence would differ for each spell and no longer match the one entry
        // that translators work on.
        std::string result( Translation::gettext( text ) );
        StringReplace( result, "%{spell}", Spell( spellId ).GetName() );
        return result;
    }

    // The text of a spell-on-attack ability after its chance: the common effects have words of their own.
    std::string spellOnAttackText( const int spellId )
    {
        // The returned words begin with the percent sign because the caller writes the number
        // directly in front of them. A Cyclops, with 20 and PARALYZE in its row, reads "20% chance
        // to Paralyze".
        switch ( spellId ) {
            case Spell::BLIND:
                return Translation::gettext( "% chance to Blind" );
            case Spell::CURSE:
                return Translation::gettext( "% chance to Curse" );
            case Spell::DISPEL_MAGIC:
                return Translation::gettext( "% chance to Dispel beneficial spells" );
            case Spell::PARALYZE:
                return Translation::gettext( "% chance to Paralyze" );
            case Spell::PETRIFICATION:
                return Translation::gettext( "% chance to Petrify" );
            // The rows of the table use only the five spells above. This general sentence keeps a
            // row with another spell readable without a new case, since it takes the name from the
            // spell itself.
            default:
                return withSpellName( "% chance to cast %{spell} spell", spellId );
        }
    }

    // One bit per ability type the row lists, so that the rules below test each type without a search.
    uint32_t abilityTypes( const norvane::MonsterData & row )
    {
        // A row without abilities, such as the Peasant's, leaves this at 0, and every later test
        // for an ability is then false.
        uint32_t types = 0;
        // Only the type of an entry survives in the mask; its percentage and value are lost, and
        // repeated types fall on the same bit, like the two spell resistances of the Crusader.
        // Rules that need the numbers have to read the ability list again.
        for ( const MonsterAbility & ability : row.battleStats.abilities ) {
            const int type = static_cast<int>( ability.type );
            // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so a
            // type outside 0 to 31 is left out. An ability type numbered 32 or higher would need a
            // wider mask here and in the test below.
            if ( type >= 0 && type < 32 ) {
                // The literal is unsigned so that type 31 can use the top bit without overflowing
                // a signed int.
                types |= 1u << type;
            }
        }
        return types;
    }

    // Tests one bit of a mask made by abilityTypes. The type must be numbered 0 to 31, since
    // nothing here guards the shift as the function above does.
    bool has( const uint32_t types, const MonsterAbilityType type )
    {
        return ( types & ( 1u << static_cast<int>( type ) ) ) != 0;
    }

    // The spells covered by the ELEMENTAL_SPELL_IMMUNITY ability, which only the Phoenix has in
    // the table. The list goes by spell id and is independent of isCold and isFire, so a new spell
    // of this kind has to be added here by hand. A spell that is not listed, such as
    // METEOR_SHOWER, is not stopped by that immunity.
    bool isElementalSchoolSpell( const Spell & spell )
    {
        switch ( spell.GetID() ) {
            case Spell::COLD_RAY:
            case Spell::COLD_RING:
            case Spell::FIREBALL:
            case Spell::FIREBLAST:
            case Spell::LIGHTNING_BOLT:
            case Spell::CHAIN_LIGHTNING:
            case Spell::ELEMENTAL_STORM:
                return true;
            default:
                return false;
        }
    }

    // Whether a spell cannot touch the creature at all because of what the creature is.
    bool isImmuneByNature( const uint32_t types, const Spell & spell )
    {
        // These two natures decide several of the rules below. They come from separate ability
        // entries, and the elementals of the table are not marked undead, so a rule meant for both
        // has to name both.
        const bool undead = has( types, MonsterAbilityType::UNDEAD );
        const bool elemental = has( types, MonsterAbilityType::ELEMENTAL );

        // Undead and elemental creatures are immune to mind spells through their nature alone, and
        // their rows do not list MIND_SPELL_IMMUNITY. Giants and Titans are neither, so for them
        // the entry in the row is what makes the difference.
        if ( spell.isMindInfluence() && ( undead || elemental || has( types, MonsterAbilityType::MIND_SPELL_IMMUNITY ) ) ) {
            return true;
        }
        // For this rule whatever is not undead counts as alive, elementals included. A Zombie is
        // immune to a spell for the living, while a Fire Elemental passes on to the next tests.
        if ( spell.isALiveOnly() && undead ) {
            return true;
        }
        // The reverse of the rule before: a Peasant is immune to a spell that works on the undead
        // only. It holds for a row without abilities as well, because a missing UNDEAD entry is
        // enough.
        if ( spell.isUndeadOnly() && !undead ) {
            return true;
        }
        // Elementals got past the rule for the living, so the spells that bring back the fallen
        // are named one by one. Without this test, RESURRECT could count as working on an
        // elemental.
        if ( elemental && ( spell == Spell::RESURRECT || spell == Spell::RESURRECT_TRUE || spell == Spell::ANIMATE_DEAD ) ) {
            return true;
        }
        // In the table this protects the Water Elemental, and the next test the Fire Elemental.
        // The double damage each of them takes from the opposite kind of spell is a weakness entry
        // and plays no part in this function.
        if ( spell.isCold() && has( types, MonsterAbilityType::COLD_SPELL_IMMUNITY ) ) {
            return true;
        }
        if ( spell.isFire() && has( types, MonsterAbilityType::FIRE_SPELL_IMMUNITY ) ) {
            return true;
        }
        // The last rule gives the answer directly: when it fails as well, the creature's nature
        // does not stop the spell, and only the percentages in its row can still do so.
        return isElementalSchoolSpell( spell ) && has( types, MonsterAbilityType::ELEMENTAL_SPELL_IMMUNITY );
    }

    // A list of spells for a sentence; Lightning Bolt goes by a shorter name there.
    std::string spellListText( const std::vector<int> & spellIds )
    {
        // Stays empty for an empty list; the callers below pass only groups that hold at least one
        // spell.
        std::string text;
        // The list comes back without duplicates and in ascending order of spell id, so the names
        // follow the ids and not the order of the table row. A mass form whose single-target form
        // is also present has been dropped.
        for ( const int spellId : norvane::replaceMassSpells( spellIds ) ) {
            // The comma goes in front of each name but the first, so the sentence does not end
            // with a stray separator before its full stop.
            if ( !text.empty() ) {
                text += ", ";
            }
            text += spellId == Spell::LIGHTNING_BOLT ? Translation::gettext( "Lightning" ) : Spell( spellId ).GetName();
        }
        return text;
    }

    // Spell ids grouped by percentage, in ascending percentage order.
    using SpellGroups = std::map<int, std::vector<int>>;
} // namespace

namespace norvane {
    // Looks up the row of a monster id and never fails: -1 or 72 gives row 0, a creature with no
    // hit points and no abilities. The reference points into the constant table, so it stays valid
    // for the whole run and nobody has to free it. A caller that must tell a bad id from id 0 has
    // to check the id itself, as getMonsterDescription does.
    const MonsterData & getMonsterData( const int monsterId )
    {
        if ( !isTableId( monsterId ) ) {
            return monsterData[0];
        }
        // The range check above makes the cast exact: the id is 0 to 71 here, so it cannot wrap
        // and the index stays within the array.
        return monsterData[static_cast<size_t>( monsterId )];
    }

    // Puts one ability into words, without a full stop. The short form is for the sentences shown
    // to a player and returns an empty text for traits it leaves out; the long form names each
    // ability type handled here. Only some types read the percentage or the value of the entry, so
    // changing those numbers in a row alters the text of just those types.
    std::string getMonsterAbilityDescription( const MonsterAbility & ability, const bool shortForm )
    {
        // There is no default case, so a compiler with the matching warning turned on can point
        // out an ability type that has no words yet.
        switch ( ability.type ) {
            case MonsterAbilityType::NONE:
                return shortForm ? "" : Translation::gettext( "None" );
            // Size, flight and being a dragon are left out of the short form. The empty text is a
            // signal: getMonsterPropertiesDescription skips it, so a Griffin, with TWO_CELLS,
            // FLYER and ALWAYS_RETALIATES, gets the single sentence "Always retaliates."
            case MonsterAbilityType::TWO_CELLS:
                return shortForm ? "" : Translation::gettext( "2-hex monster" );
            case MonsterAbilityType::FLYER:
                return shortForm ? "" : Translation::gettext( "Flyer" );
            case MonsterAbilityType::DRAGON:
                return shortForm ? "" : Translation::gettext( "Dragon" );
            case MonsterAbilityType::UNDEAD:
                return Translation::gettext( "Undead" );
            // The only type with two different wordings: the short form gives the effect on the
            // battlefield, the long form names the kind of creature.
            case MonsterAbilityType::ELEMENTAL:
                return shortForm ? Translation::gettext( "No Morale" ) : Translation::gettext( "Elemental" );
            case MonsterAbilityType::DOUBLE_SHOT:
                return Translation::gettext( "Double shot" );
            case MonsterAbilityType::DOUBLE_STRIKE:
                return Translation::gettext( "Double strike" );
            case MonsterAbilityType::DOUBLE_DAMAGE_TO_UNDEAD:
                return Translation::gettext( "Double damage to Undead" );
            // The translated part begins with the percent sign and the number is set in front of
            // it, so 25 in the Dwarf's row reads "25% magic resistance".
            case MonsterAbilityType::MAGIC_RESISTANCE:
                return number( ability.percentage ) + Translation::gettext( "% magic resistance" );
            case MonsterAbilityType::MIND_SPELL_IMMUNITY:
                return Translation::gettext( "Immune to Mind spells" );
            case MonsterAbilityType::ELEMENTAL_SPELL_IMMUNITY:
                return Translation::gettext( "Immune to Elemental spells" );
            case MonsterAbilityType::FIRE_SPELL_IMMUNITY:
                return Translation::gettext( "Immune to Fire spells" );
            case MonsterAbilityType::COLD_SPELL_IMMUNITY:
                return Translation::gettext( "Immune to Cold spells" );
            case MonsterAbilityType::SPELL_RESISTANCE:
                // Full resistance is worded as immunity and needs no number. All spell resistances
                // in the table are 100 at present; an entry of 40 would take the other sentence
                // and read "40% immunity to" followed by the spell.
                if ( ability.percentage == 100 ) {
                    return std::string( Translation::gettext( "Immune to " ) ) + Spell( ability.value ).GetName();
                }
                return number( ability.percentage ) + withSpellName( "% immunity to %{spell} spell", ability.value );
            // The percentage is presented as the share of the damage that still lands, not as the
            // share taken away: 50 reads "50% damage from Elemental spells", and 25 would read
            // "25% damage from Elemental spells".
            case MonsterAbilityType::REDUCED_ELEMENTAL_SPELL_DAMAGE:
                return number( ability.percentage ) + Translation::gettext( "% damage from Elemental spells" );
            // The number is added here and the rest comes from spellOnAttackText, which picks the
            // words by spell id. The Mummy with 20 and the Royal Mummy with 30 share the words for
            // CURSE and differ only in the number.
            case MonsterAbilityType::SPELL_ON_ATTACK:
                return number( ability.percentage ) + spellOnAttackText( ability.value );
            case MonsterAbilityType::REGENERATION:
                return Translation::gettext( "HP regeneration" );
            case MonsterAbilityType::TWO_CELL_ATTACK:
                return Translation::gettext( "Two hexes attack" );
            case MonsterAbilityType::ALWAYS_RETALIATES:
                return Translation::gettext( "Always retaliates" );
            case MonsterAbilityType::ALL_ADJACENT_ATTACK:
                return Translation::gettext( "Attacks all adjacent enemies" );
            case MonsterAbilityType::NO_MELEE_PENALTY:
                return Translation::gettext( "No melee penalty" );
            case MonsterAbilityType::NO_ENEMY_RETALIATION:
                return Translation::gettext( "No enemy retaliation" );
            case MonsterAbilityType::HP_DRAIN:
                return Translation::gettext( "HP drain" );
            case MonsterAbilityType::CLOUD_ATTACK:
                return Translation::gettext( "Cloud attack" );
            // This type shows the value of the entry and ignores its percentage. The Bone Dragon's
            // row holds 100 and 1, and the text ends in "by 1".
            case MonsterAbilityType::LOWERS_MORALE:
                return Translation::gettext( "Decreases enemy's morale by " ) + number( ability.value );
            case MonsterAbilityType::HALVES_ENEMY:
                return number( ability.percentage ) + Translation::gettext( "% chance to halve enemy" );
            case MonsterAbilityType::SOUL_EATER:
                return Translation::gettext( "Soul Eater" );
        }
        // Reached only with a type that has no case above. The empty text makes
        // getMonsterPropertiesDescription skip such an entry, while the full listing would show a
        // blank line for it.
        return {};
    }

    // The counterpart of the ability wording for weaknesses. The short form differs only for NONE,
    // which it leaves empty; the other weaknesses read the same in both forms.
    std::string getMonsterWeaknessDescription( const MonsterWeakness & weakness, const bool shortForm )
    {
        switch ( weakness.type ) {
            case MonsterWeaknessType::NONE:
                return shortForm ? "" : Translation::gettext( "None" );
            // The 200% is part of the fixed text here and in the next case, so these two types
            // need no numbers in their row entries and would ignore them.
            case MonsterWeaknessType::DOUBLE_FIRE_DAMAGE:
                return Translation::gettext( "200% damage from Fire spells" );
            case MonsterWeaknessType::DOUBLE_COLD_DAMAGE:
                return Translation::gettext( "200% damage from Cold spells" );
            // The entry stores the extra damage, while the text shows the total, hence the added
            // 100. The Earth Elemental's METEOR_SHOWER entry of 100 becomes "200% damage from"
            // that spell; an entry of 50 would read 150%.
            case MonsterWeaknessType::EXTRA_SPELL_DAMAGE:
                return number( weakness.percentage + 100 ) + withSpellName( "% damage from %{spell} spell", weakness.value );
        }
        return {};
    }

    // Works out the resistance of a creature kind to a spell as a percentage from 0 to 100. It
    // asks in turn about the creature's nature, its general magic resistance and its entries for
    // this very spell; partial results are not added up, the largest counts. Weaknesses are not
    // looked at. An id outside the table reads row 0, which has no abilities, so the answer is 100
    // for a spell that works on the undead only and 0 for the others.
    uint32_t getSpellResistance( const int monsterId, const int spellId )
    {
        const MonsterData & row = getMonsterData( monsterId );
        const Spell spell( spellId );

        // Nature is checked first because it settles the matter whatever the percentages say. A
        // Battle Dwarf has only 25% magic resistance, yet a spell for the undead gives 100 here.
        if ( isImmuneByNature( abilityTypes( row ), spell ) ) {
            return 100;
        }

        // Kept signed like the percentages in the table, so that the largest value can be taken
        // and the range corrected before the result becomes unsigned.
        int resistance = 0;

        // Magic resistance: only the first entry counts; a full one turns every spell away,
        // a partial one only harm.
        const MonsterAbilities & abilities = row.battleStats.abilities;
        // The result is held as a plain pointer into the row's own list, so it is valid as long as
        // the table and equals end() when the creature has no such entry.
        const MonsterAbility * magicResistance = std::find_if( abilities.begin(), abilities.end(), []( const MonsterAbility & ability ) {
            return ability.type == MonsterAbilityType::MAGIC_RESISTANCE;
        } );
        // The pointer may be read only after this check, since most rows have no magic resistance
        // and end() points past the last ability.
        if ( magicResistance != abilities.end() ) {
            // The dragons of the Warlock leave here with 100 for any spell, helpful ones included.
            // Any other percentage goes on to the test below, which looks at the kind of spell.
            if ( magicResistance->percentage == 100 ) {
                return 100;
            }
            // A Dwarf resists a damage spell with 25, while a helpful spell that does no damage
            // leaves the resistance at 0, so a partial resistance does not work against the
            // Dwarf's own side.
            if ( spell.isDamage() || spell.isApplyToEnemies() ) {
                resistance = magicResistance->percentage;
            }
        }

        // The whole list is read, because a row may hold several spell resistances: the Earth
        // Elemental has three. For LIGHTNING_BOLT the first of them matches and raises the result
        // from 0 to 100.
        for ( const MonsterAbility & ability : abilities ) {
            if ( ability.type == MonsterAbilityType::SPELL_RESISTANCE && ability.value == spell.GetID() ) {
                // Taking the larger value keeps a small entry for one spell from lowering the
                // general resistance: 25 and 10 would give 25, while 25 and 40 would give 40.
                resistance = std::max( resistance, ability.percentage );
            }
        }

        // The clamp comes before the cast: a negative percentage in a row would otherwise turn
        // into a huge unsigned number. Values above 100 are cut back, so callers can rely on the
        // range.
        return static_cast<uint32_t>( std::clamp( resistance, 0, 100 ) );
    }

    // Lists a creature's traits as separate sentences, each with its full stop: first the plain
    // abilities in row order, then the spell resistances, the plain weaknesses and the extra spell
    // damage. Entries for single spells are collected by percentage so that spells with the same
    // number share one sentence. A creature without traits, like the Peasant, gives an empty list,
    // and so does an id outside the table.
    std::vector<std::string> getMonsterPropertiesDescription( const int monsterId )
    {
        const MonsterData & row = getMonsterData( monsterId );
        std::vector<std::string> sentences;

        // The percentage is the key, so spells with equal resistance meet in one group. The map is
        // sorted, which puts partial resistances before full immunity.
        SpellGroups resistances;
        for ( const MonsterAbility & ability : row.battleStats.abilities ) {
            // These entries are only collected here; their sentences can be written once the whole
            // list has been read, which is why they follow the other abilities even when the row
            // lists them earlier.
            if ( ability.type == MonsterAbilityType::SPELL_RESISTANCE ) {
                resistances[ability.percentage].push_back( ability.value );
                continue;
            }
            const std::string text = getMonsterAbilityDescription( ability, true );
            // Traits that the short form leaves out must not produce a sentence that is only a
            // full stop. The Cavalry has just TWO_CELLS, so nothing is added for it.
            if ( !text.empty() ) {
                sentences.push_back( text + '.' );
            }
        }
        // The Crusader has CURSE and MASS_CURSE at 100, which makes one group; spellListText drops
        // the mass form, and the sentence names only the single spell.
        for ( const auto & [percentage, spellIds] : resistances ) {
            // The first branch is made a std::string explicitly because the second one is a string
            // sum, and both branches of the choice need a common type.
            const std::string start = percentage == 100 ? std::string( Translation::gettext( "Immune to " ) )
                                                        : number( percentage ) + Translation::gettext( "% immunity to " );
            sentences.push_back( start + spellListText( spellIds ) + '.' );
        }

        // Works like the resistance groups, but the key is the extra damage as stored in the row;
        // the 100 for the normal damage is added only when the sentence is written.
        SpellGroups extraDamage;
        for ( const MonsterWeakness & weakness : row.battleStats.weaknesses ) {
            if ( weakness.type == MonsterWeaknessType::EXTRA_SPELL_DAMAGE ) {
                extraDamage[weakness.percentage].push_back( weakness.value );
                continue;
            }
            const std::string text = getMonsterWeaknessDescription( weakness, true );
            if ( !text.empty() ) {
                sentences.push_back( text + '.' );
            }
        }
        // The Air Elemental has three spells at 100. CHAIN_LIGHTNING is dropped because
        // LIGHTNING_BOLT is in the same group, so the sentence starts with "200% damage from " and
        // names two spells.
        for ( const auto & [percentage, spellIds] : extraDamage ) {
            sentences.push_back( number( percentage + 100 ) + Translation::gettext( "% damage from " ) + spellListText( spellIds ) + '.' );
        }

        return sentences;
    }

    // Writes a row out as plain text, one field per line, with the abilities and weaknesses in
    // their long form. An id outside the table gives an empty text, whereas row 0 and the random
    // placeholders are described like any other row. The labels are fixed English, while the
    // ability texts go through the translation.
    std::string getMonsterDescription( const int monsterId )
    {
        // Has to come before the lookup: getMonsterData would answer a bad id with row 0, and the
        // text would then describe the unknown monster as if it had been asked for.
        if ( !isTableId( monsterId ) ) {
            return {};
        }

        const MonsterData & row = getMonsterData( monsterId );
        const MonsterBattleStats & battle = row.battleStats;
        const MonsterGeneralStats & general = row.generalStats;

        // Each description opens with this separator and ends each line with a line break, so
        // several of them can be joined without anything in between.
        std::string text = "----------\n";
        // The label is wrapped in a std::string because it and the name are both plain character
        // pointers, which cannot be added. Labels followed by number() need no wrapping, since
        // number() already returns a string.
        text += std::string( "Name: " ) + general.name + '\n';
        text += std::string( "Plural name: " ) + general.pluralName + '\n';
        text += "Base growth: " + number( general.baseGrowth ) + '\n';
        text += std::string( "Race: " ) + Race::String( general.race ) + '\n';
        text += "Level: " + number( general.level ) + '\n';
        text += "Cost: " + Funds( general.cost ).String() + '\n';
        text += "Attack: " + number( battle.attack ) + '\n';
        text += "Defense: " + number( battle.defense ) + '\n';
        text += "Min damage: " + number( battle.damageMin ) + '\n';
        text += "Max damage: " + number( battle.damageMax ) + '\n';
        text += "Hit Points: " + number( battle.hp ) + '\n';
        // The speed is shown by its name and not as a number, unlike the other battle statistics.
        text += std::string( "Speed: " ) + Speed::String( battle.speed ) + '\n';
        text += "Number of shots: " + number( battle.shots ) + '\n';

        // The heading is written only when something follows it. A Peasant's text therefore ends
        // with the number of shots, without an empty section.
        if ( !battle.abilities.empty() ) {
            text += "Abilities:\n";
            for ( const MonsterAbility & ability : battle.abilities ) {
                // The long form keeps the traits that the short sentences omit: a Griffin gets
                // three lines here, among them "2-hex monster" and "Flyer". Spell resistances are
                // not grouped either, so each has a line of its own.
                text += "   " + getMonsterAbilityDescription( ability, false ) + '\n';
            }
        }
        if ( !battle.weaknesses.empty() ) {
            text += "Weaknesses:\n";
            for ( const MonsterWeakness & weakness : battle.weaknesses ) {
                text += "   " + getMonsterWeaknessDescription( weakness, false ) + '\n';
            }
        }
        return text;
    }

    // Shortens a list of spell ids by removing a mass spell when the single-target spell it
    // belongs to is also listed, because naming the single one is enough in a sentence. The result
    // has no duplicates and is sorted by id; the list passed in stays as it was, and an empty list
    // gives an empty result.
    std::vector<int> replaceMassSpells( const std::vector<int> & spellIds )
    {
        // The set does three jobs: it drops repeated ids, gives the result its order and makes the
        // lookups in the loop below cheap.
        std::set<int> spells( spellIds.begin(), spellIds.end() );

        // Each pair is a mass form and its single-target form.
        constexpr std::pair<int, int> massForms[] = { { Spell::CHAIN_LIGHTNING, Spell::LIGHTNING_BOLT },
                                                      { Spell::MASS_CURE, Spell::CURE },
                                                      { Spell::MASS_CURSE, Spell::CURSE },
                                                      { Spell::MASS_BLESS, Spell::BLESS },
                                                      { Spell::MASS_HASTE, Spell::HASTE },
                                                      { Spell::MASS_SHIELD, Spell::SHIELD },
                                                      { Spell::MASS_DISPEL, Spell::DISPEL_MAGIC },
                                                      { Spell::MASS_SLOW, Spell::SLOW } };
        // The order of the pairs does not matter, since no single-target form in one pair is the
        // mass form of another. Removing one spell therefore cannot change what a later pair
        // finds.
        for ( const auto & [mass, single] : massForms ) {
            // Both forms have to be present. CURSE with MASS_CURSE leaves CURSE, but MASS_CURSE
            // alone stays in the list; otherwise a creature that resists only the mass form would
            // lose its entry without a trace.
            if ( spells.count( mass ) > 0 && spells.count( single ) > 0 ) {
                spells.erase( mass );
            }
        }

        // The braces build the vector from the range between the two iterators. They are not read
        // as a list of two elements, because a set iterator does not convert to int.
        return { spells.begin(), spells.end() };
    }
} // namespace norvane
