/*
 * Builds a random battle from one seed, fights it with a given opponent and checks what the battle
 * did to both sides. The setup draws map, town, heroes and armies from a single generator, so an
 * added, removed or moved draw changes what later draws give for the same seed. A watcher stands
 * between the arena and the opponent: it passes turns on, counts draws, checks invariants and
 * records each slot when the battle ends. After the battle entry has returned, the armies and
 * artifact bags are compared with what those records and the earlier snapshots allow. The
 * resulting facts can be turned into a text row or into bytes for comparing runs.
 */
#include "kit_battle_soak.h"

#include <algorithm>
#include <cstddef>
#include <random>
#include <utility>

#include "ai.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "battle_arena.h"
#include "battle_army.h"
#include "battle_command.h"
#include "battle_troop.h"
#include "castle.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_battle.h"
#include "kit_battle_digest.h"
#include "kit_battle_policy.h"
#include "kit_world.h"
#include "maps.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "world.h"

namespace {
    constexpr int32_t mapSize = 8;
    // The town stands in the middle of the map; its attacker waits on the tile below.
    constexpr int32_t townIndex = 4 * mapSize + 4;
    // Tile indices run row by row, so the town is 4 * 8 + 4 = 36 and this tile, one row further
    // down, is 44.
    constexpr int32_t besiegerIndex = 5 * mapSize + 4;
    // Armies are filled by slot number up to this bound, so an army handed to fillArmy must have
    // at least this many slots.
    constexpr size_t armySlots = 5;
    // Standard heroes only: the campaign and expansion heroes are not in every pool.
    constexpr uint32_t lastStandardHero = 53;
    // Artifacts 0 to 80 exist in every map; the magic book (81) comes with a spell book only.
    constexpr uint32_t lastPlainArtifact = 80;
    // Every spell a book can hold; the adventure spells only take room.
    constexpr uint32_t lastBookSpell = 65;
    // Errors kept per battle: the first ones say what went wrong, the rest repeat it.
    constexpr size_t errorsPerBattle = 20;

    // The town's race is picked by a drawn index from 0 to 5, so the order here is part of the
    // corpus, and a longer or shorter list needs that range changed with it.
    const int races[] = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };

    // The town buildings a siege draws from, beyond the castle itself.
    const uint32_t siegeBuildings[] = { BUILD_LEFTTURRET, BUILD_RIGHTTURRET, BUILD_MOAT,         BUILD_SPEC,        BUILD_CAPTAIN,
                                        BUILD_MAGEGUILD1, BUILD_MAGEGUILD2,  BUILD_THIEVESGUILD, BUILD_MARKETPLACE, BUILD_WELL };

    // The corpus' own draws, made the project's fixed way so that every standard library
    // builds the same corpus.
    class Draws
    {
    public:
        explicit Draws( const uint32_t seed ) : _gen( seed ) {}

        // Both ends can be drawn: callers use 0 to size - 1 for an index, and chance( 5 ) below is
        // true for one value out of 1 to 5.
        uint32_t range( const uint32_t from, const uint32_t to ) { return Rand::GetWithGen( from, to, _gen ); }
        bool chance( const uint32_t inHowMany ) { return range( 1, inHowMany ) == 1; }

    private:
        Rand::Generator _gen;
    };

    void setComputerPlayers()
    {
        // These are the only two colours the soak battles use for kingdoms. Both are set to
        // computer control, so neither side's turns wait for a human.
        Settings::Get().GetPlayers().Init( Color::BLUE | Color::RED );
        for ( const int color : { Color::BLUE, Color::RED } ) {
            Players::SetPlayerControl( color, CONTROL_AI );
            Players::SetPlayerInGame( color, true );
        }
    }

    std::string describeArmy( const Army & army )
    {
        std::string text = "[";
        for ( size_t slot = 0; slot < army.Size(); ++slot ) {
            const Troop * troop = army.GetTroop( slot );
            if ( slot > 0 ) {
                text += " ";
            }
            // An empty slot is written as "-" so that the text keeps the stacks' positions, as in
            // "[12 Peasants - - 3 Ghosts -] spread".
            text += troop->isValid() ? std::to_string( troop->GetCount() ) + " " + troop->GetMultiName() : "-";
        }
        return text + ( army.isSpreadFormat() ? "] spread" : "] grouped" );
    }

    void fillArmy( Draws & draws, Army & army, const bool fullArmy = false )
    {
        // Only the slots drawn below are set, so whatever the hero or the town held before must go
        // first or it would stay in the others.
        army.Clean();
        // At least one stack, at most one per slot; empty slots may lie between them.
        const uint32_t stacks = fullArmy ? static_cast<uint32_t>( armySlots ) : draws.range( 1, armySlots );
        std::vector<size_t> slots( armySlots );
        for ( size_t slot = 0; slot < armySlots; ++slot ) {
            slots[slot] = slot;
        }
        // Slots are drawn without being put back, so no stack overwrites an earlier one. From {0,
        // 1, 2, 3, 4} a pick of 2 gives slot 2 and leaves {0, 1, 3, 4}; a second pick of 2 then
        // gives slot 3.
        for ( uint32_t stack = 0; stack < stacks; ++stack ) {
            const size_t pick = draws.range( 0, static_cast<uint32_t>( slots.size() - 1 ) );
            const size_t slot = slots[pick];
            slots.erase( slots.begin() + static_cast<std::ptrdiff_t>( pick ) );
            const int monster = static_cast<int>( draws.range( Monster::PEASANT, Monster::WATER_ELEMENTAL ) );
            army.GetTroop( slot )->Set( Monster( monster ), draws.range( 1, 500 ) );
        }
        // Two armies out of three are spread, one is grouped.
        army.SetSpreadFormat( !draws.chance( 3 ) );
    }

    std::string describeHero( const Heroes & hero )
    {
        std::string text = "hero " + std::to_string( hero.GetID() ) + " skills";
        for ( const Skill::Secondary & skill : hero.GetSecondarySkills().ToVector() ) {
            if ( skill.isValid() ) {
                text += " " + std::to_string( skill.Skill() ) + "/" + std::to_string( skill.Level() );
            }
        }
        text += " points " + std::to_string( hero.GetSpellPoints() ) + " artifacts";
        for ( const Artifact & artifact : hero.GetBagArtifacts() ) {
            if ( artifact.isValid() ) {
                text += " " + std::to_string( artifact.GetID() );
            }
        }
        return text;
    }

    // A hero of the pool joins the colour's kingdom on the tile and leads a drawn army.
    // Ten distinct combat spells, in the order drawn.
    void learnTenCombatSpells( Draws & draws, Heroes & hero )
    {
        std::vector<int> spells;
        // Adventure spells and repeats are thrown away and drawn again, so the number of draws
        // made here differs from seed to seed. The loop ends only because the range holds at least
        // ten combat spells.
        while ( spells.size() < 10 ) {
            const int id = static_cast<int>( draws.range( Spell::FIREBALL, lastBookSpell ) );
            if ( Spell( id ).isCombat() && std::find( spells.begin(), spells.end(), id ) == spells.end() ) {
                spells.push_back( id );
            }
        }
        hero.SpellBookActivate();
        for ( const int id : spells ) {
            hero.AppendSpellToBook( Spell( id ), true );
        }
    }

    // Puts one of the world's own heroes on the tile and in the kingdom, then draws its skills,
    // spells, artifacts, spell points and army in that order. The world keeps owning the hero; the
    // returned pointer is only a reference to it. The shape with ten spells differs in three
    // places: the spells are ten distinct combat spells, the spell points are at least 100, and
    // the army fills all five slots.
    Heroes * recruitHero( Draws & draws, const int id, const int color, const int32_t index, const kit::SoakShape shape )
    {
        const bool benchShape = shape == kit::SoakShape::HeroesWithTenSpells;
        Heroes * hero = world.GetHeroes( id );
        hero->SetColor( color );
        hero->SetCenter( Maps::GetPoint( index ) );
        world.GetTiles( index ).SetHeroes( hero );
        world.GetKingdom( color ).AddHeroes( hero );

        // Each raise draws its skill anew, so one primary skill may take several of them.
        const uint32_t raises = draws.range( 0, 10 );
        for ( uint32_t raise = 0; raise < raises; ++raise ) {
            hero->IncreasePrimarySkill( static_cast<int>( draws.range( Skill::Primary::ATTACK, Skill::Primary::KNOWLEDGE ) ) );
        }
        const uint32_t skills = draws.range( 0, 8 );
        for ( uint32_t skill = 0; skill < skills; ++skill ) {
            // One draw at a time: the order in which a call's arguments are worked out is the compiler's choice.
            const int kind = static_cast<int>( draws.range( Skill::Secondary::PATHFINDING, Skill::Secondary::ESTATES ) );
            const int level = static_cast<int>( draws.range( Skill::Level::BASIC, Skill::Level::EXPERT ) );
            hero->LearnSkill( Skill::Secondary( kind, level ) );
        }

        // The bag starts empty, so that what the battle hands over shows plainly.
        for ( Artifact & artifact : hero->GetBagArtifacts() ) {
            artifact = Artifact( Artifact::UNKNOWN );
        }
        // The spell book comes after the bag was emptied, because the magic book is itself an
        // artifact in the bag (checkBags looks for it there) and would be wiped with the rest.
        if ( benchShape ) {
            learnTenCombatSpells( draws, *hero );
        }
        else if ( !draws.chance( 4 ) ) {
            // Three heroes out of four get a book, with up to eight draws of spells. Repeats and
            // adventure spells are not drawn again here, so a book may hold fewer usable spells
            // than were drawn, or none.
            hero->SpellBookActivate();
            const uint32_t spells = draws.range( 0, 8 );
            for ( uint32_t spell = 0; spell < spells; ++spell ) {
                hero->AppendSpellToBook( Spell( static_cast<int>( draws.range( Spell::FIREBALL, lastBookSpell ) ) ), true );
            }
        }
        const uint32_t artifacts = draws.range( 0, 14 );
        for ( uint32_t artifact = 0; artifact < artifacts; ++artifact ) {
            hero->GetBagArtifacts().PushArtifact( Artifact( static_cast<int>( draws.range( 0, lastPlainArtifact ) ) ) );
        }
        // A drawn hero has anything from no points up to its maximum, but the upper end is never
        // below 10: a maximum of 30 gives 0 to 30, a maximum of 0 still gives 0 to 10. The shape
        // with ten spells makes no draw here.
        hero->SetSpellPoints( benchShape ? std::max<uint32_t>( hero->GetMaxSpellPoints(), 100 )
                                         : draws.range( 0, std::max<uint32_t>( hero->GetMaxSpellPoints(), 10 ) ) );

        fillArmy( draws, hero->GetArmy(), benchShape );
        return hero;
    }

    using Slots = std::vector<std::pair<int, uint32_t>>;

    // Empty slots stay in the list, so an entry's index is the slot's number; checkArmy compares
    // armies position by position and relies on that.
    Slots slotsOf( const Army & army )
    {
        Slots slots;
        for ( size_t slot = 0; slot < army.Size(); ++slot ) {
            const Troop * troop = army.GetTroop( slot );
            slots.emplace_back( troop->GetID(), troop->GetCount() );
        }
        return slots;
    }

    // Drops empty slots and sorts by monster, then count, so that two armies compare equal however
    // their stacks are arranged. Stacks of the same monster are not merged: 10 and 3 of one
    // monster remain two entries.
    Slots validSlotsSorted( const Army & army )
    {
        Slots slots;
        for ( const auto & slot : slotsOf( army ) ) {
            if ( slot.first != Monster::UNKNOWN && slot.second > 0 ) {
                slots.push_back( slot );
            }
        }
        std::sort( slots.begin(), slots.end() );
        return slots;
    }

    // One entry per place of the bag, with UNKNOWN for a free place, so the size tells the bag's
    // room and a moved artifact shows as a change. A side without a hero gives an empty list.
    std::vector<int> bagOf( const Heroes * hero )
    {
        std::vector<int> bag;
        if ( hero != nullptr ) {
            for ( const Artifact & artifact : hero->GetBagArtifacts() ) {
                bag.push_back( artifact.isValid() ? artifact.GetID() : Artifact::UNKNOWN );
            }
        }
        return bag;
    }

    size_t countValid( const std::vector<int> & bag )
    {
        return static_cast<size_t>( std::count_if( bag.begin(), bag.end(), []( const int id ) { return id != Artifact::UNKNOWN; } ) );
    }

    // What the battle left in each slot of a side when it ended, before the entry wrote anything back.
    struct SlotAtEnd
    {
        // Stays UNKNOWN for a slot that held no troop, which is how the later checks recognise an
        // empty slot.
        int monster{ Monster::UNKNOWN };
        // The slot's count when the battle began.
        uint32_t count{ 0 };
        // The unit's initial count at the end: the slot's count, raised by the Ghosts a Ghost stack made.
        uint32_t initial{ 0 };
        // The survivors are initial less dead: a stack that began with 50 and lost 20 must come
        // back as 30.
        uint32_t dead{ 0 };
    };

    // Follows the battle's generator through a battle to count its draws. The seed moves
    // on by one with every draw and jumps when a batch of commands is folded in: the
    // batches the opponent gives are seen before they are folded, and the one batch the
    // arena makes itself (a unit losing its turn to bad morale) is recognised after it ran.
    class DrawCounter
    {
    public:
        void start( const uint32_t seed ) { _segmentStart = seed; }

        // Called with the seed just before a batch is folded in, so the draws made since the last
        // known seed are counted before the jump hides them.
        void beforeBatch( const uint32_t seed ) { add( seed ); }
        void afterBatch( const uint32_t seed, const Battle::Actions & actions )
        {
            // The next stretch starts where the folded batch takes the seed, so the jump itself is
            // not counted as draws. This holds only if the arena folds the same commands, in the
            // same order, into the same seed.
            _segmentStart = Battle::FoldCommandsIntoSeed( seed, actions );
        }

        void afterCommand( const Battle::Arena & arena )
        {
            const uint32_t seed = arena.GetRandomGenerator().GetSeed();
            // A small step forward means plain draws: from 1000 to 1003 is 3 draws. A jump, or a
            // step backwards, which wraps to a huge unsigned difference, nearly always exceeds the
            // bound and is looked into below.
            if ( seed - _segmentStart <= plainDrawBound ) {
                add( seed );
                return;
            }
            // A bad-morale batch: a morale roll or so, MORALE (uid, 0) folded in, a draw or so after.
            for ( const Battle::Force * force : { &arena.GetForce1(), &arena.GetForce2() } ) {
                // The command just applied does not tell the counter whose morale failed, so each
                // unit of both forces is tried as the one named in the batch.
                for ( const Battle::Unit * unit : *force ) {
                    Battle::Actions batch;
                    batch.emplace_back( Battle::CommandType::MORALE, static_cast<int32_t>( unit->GetUID() ), 0, -1, -1 );
                    // Guesses how many draws came before the fold and accepts a guess if the seed
                    // now lies fewer than 64 steps past the folded one. With a start of 1000, one
                    // draw before and two after, the fold starts from 1001, the seed is two past
                    // its result, and 1 + 2 = 3 draws are added.
                    for ( uint32_t before = 0; before < moraleSearch; ++before ) {
                        const uint32_t folded = Battle::FoldCommandsIntoSeed( _segmentStart + before, batch );
                        if ( seed - folded < moraleSearch ) {
                            draws += before + ( seed - folded );
                            _segmentStart = seed;
                            return;
                        }
                    }
                }
            }
            // No draws are added for a jump that matches nothing, as their number can't be known.
            // The count goes on from the present seed, so the same jump is not reported again by
            // the next command; fightSoakBattle turns the total into an error.
            ++unexplainedJumps;
            _segmentStart = seed;
        }

        // Counts the draws made after the last batch or command, which no later call would pick
        // up.
        void end( const Battle::Arena & arena ) { add( arena.GetRandomGenerator().GetSeed() ); }

        uint64_t draws{ 0 };
        uint32_t unexplainedJumps{ 0 };

    private:
        // Must stay above the number of draws one command can make, yet small against the 32-bit
        // range, since a jump landing within it is taken for plain draws.
        static constexpr uint32_t plainDrawBound = 1U << 16;
        // Limits both the draws guessed before the fold and those accepted after it. A larger
        // value makes a chance match with the wrong unit more likely.
        static constexpr uint32_t moraleSearch = 64;

        void add( const uint32_t seed )
        {
            // The subtraction is in 32 bits, so a seed that wraps around is still counted right:
            // from 4294967294 to 1 is 3 draws.
            draws += seed - _segmentStart;
            _segmentStart = seed;
        }

        // The seed up to which draws have been counted.
        uint32_t _segmentStart{ 0 };
    };

    // The battle opponent and observer of one soak battle: passes the given opponent's
    // batches on, counts draws, checks the invariants after every command and notes how
    // the battle ended.
    class SoakWatch : public AI::Base, public Battle::Arena::Observer
    {
    public:
        // The inner opponent, the battle and the further observer are kept by reference or pointer
        // and must outlive the watch. The further observer may be null; it is told of each event
        // after the watch has done its own work.
        SoakWatch( AI::Base & inner, const bool checkInvariants, const kit::SoakBattle & battle, Battle::Arena::Observer * also )
            : _inner( inner ), _checkInvariants( checkInvariants ), _battle( battle ), _also( also )
        {}

        void BattleTurn( Battle::Arena & arena, const Battle::Unit & unit, Battle::Actions & actions ) override
        {
            // Noted before the opponent acts as well as after each command, so that the state
            // before the first command is known to the invariant check.
            if ( _checkInvariants ) {
                _gained.note( arena );
            }
            begin();
            _draws.beforeBatch( arena.GetRandomGenerator().GetSeed() );
            _inner.BattleTurn( arena, unit, actions );
            // An opponent may draw from the battle's generator while it plans (the computer's
            // planner does); those are plain draws, and the batch folds into the seed they left.
            const uint32_t planned = arena.GetRandomGenerator().GetSeed();
            _draws.beforeBatch( planned );
            _draws.afterBatch( planned, actions );
        }
        void resetPathfinder() override {}

        void commandApplied( const Battle::Arena & arena, const Battle::Command & command ) override
        {
            begin();
            // Counted before the check, so the first command is number 1 in the error texts.
            ++commands;
            _draws.afterCommand( arena );
            if ( _checkInvariants ) {
                _gained.note( arena );
                for ( const std::string & error : kit::checkBattleInvariants( arena, false, _gained.byUid() ) ) {
                    addError( "round " + std::to_string( arena.GetCurrentTurn() ) + ", command " + std::to_string( commands ) + ": " +
                              error );
                }
            }
            if ( _also != nullptr ) {
                _also->commandApplied( arena, command );
            }
        }

        void battleEnded( const Battle::Arena & arena ) override
        {
            begin();
            // The last draws are counted first, then the outcome is read while the arena still
            // exists and the armies still hold their counts from before the losses.
            _draws.end( arena );
            rounds = arena.GetCurrentTurn();
            digest = kit::battleDigest( arena );
            // Without this, rounds, digest and slots are still at their defaults and say nothing;
            // fightSoakBattle tests it before using the slots.
            ended = true;
            // Force 1 belongs to the attacker and force 2 to the defender. The slots are appended,
            // so a watch can serve one battle only; a second would leave twice as many entries.
            noteSlots( arena.GetForce1(), *_battle.attacker, slotsAtEnd[0] );
            noteSlots( arena.GetForce2(), *_battle.defender, slotsAtEnd[1] );
            if ( _also != nullptr ) {
                _also->battleEnded( arena );
            }
        }

        void addError( const std::string & error )
        {
            // The checks made after the battle share this limit, so a battle that already gave 20
            // errors in the arena keeps none of the later ones.
            if ( errors.size() < errorsPerBattle ) {
                errors.push_back( error );
            }
        }

        uint64_t draws() const { return _draws.draws; }
        uint32_t unexplainedJumps() const { return _draws.unexplainedJumps; }

        uint64_t commands{ 0 };
        uint32_t rounds{ 0 };
        uint32_t digest{ 0 };
        bool ended{ false };
        // Index 0 is the attacker and 1 the defender, the same order as the sides in
        // fightSoakBattle.
        std::vector<SlotAtEnd> slotsAtEnd[2];
        std::vector<std::string> errors;

    private:
        // The battle's seed follows from the armies as the entry leaves them after a computer
        // attacker put its own in battle order, so the count starts at the battle's first event.
        void begin()
        {
            // Each callback calls this before touching the counter, because any of them may be the
            // battle's first event; later calls do nothing.
            if ( !_begun ) {
                _begun = true;
                _draws.start( Battle::BattleSeed( *_battle.attacker, *_battle.defender, _battle.tile ) );
            }
        }

        // Each slot's unit must be the slot's monster with the slot's count when the battle
        // began; only Ghosts raise their initial count, by the victims they make Ghosts.
        void noteSlots( const Battle::Force & force, const Army & army, std::vector<SlotAtEnd> & slots )
        {
            const std::vector<uint32_t> & uids = force.getSlotUids();
            for ( size_t slot = 0; slot < army.Size(); ++slot ) {
                const Troop * troop = army.GetTroop( slot );
                // The entry is added before any test, so that an empty or faulty slot still takes
                // its place and the indices stay those of the army.
                SlotAtEnd & end = slots.emplace_back();
                if ( !troop->isValid() ) {
                    continue;
                }
                end.monster = troop->GetID();
                end.count = troop->GetCount();
                // Stands in when no matching unit is found below: with dead left at 0,
                // expectedArmy then expects the stack unharmed.
                end.initial = troop->GetCount();
                const Battle::Unit * unit = slot < uids.size() ? force.FindUID( uids[slot] ) : nullptr;
                // The unit must exist, be the same monster and have begun with no fewer creatures
                // than the slot. The list of unit ids may be shorter than the army, hence the
                // bounds test above.
                if ( unit == nullptr || unit->GetID() != troop->GetID() || unit->GetInitialCount() < troop->GetCount() ) {
                    addError( "slot " + std::to_string( slot ) + " of " + std::to_string( troop->GetCount() ) + " " +
                              troop->GetMultiName() + " has no unit of its own in the battle" );
                    continue;
                }
                // A Ghost stack of 10 that made 4 more ends with an initial count of 14 and
                // passes; the same growth in any other monster is an error.
                if ( unit->GetInitialCount() != troop->GetCount() && unit->GetID() != Monster::GHOST ) {
                    addError( std::string( "the " ) + troop->GetMultiName() + " of slot " + std::to_string( slot ) + " began with " +
                              std::to_string( troop->GetCount() ) + " and end with an initial count of " +
                              std::to_string( unit->GetInitialCount() ) );
                }
                end.initial = unit->GetInitialCount();
                end.dead = unit->GetDead();
            }
        }

        AI::Base & _inner;
        bool _checkInvariants;
        const kit::SoakBattle & _battle;
        Battle::Arena::Observer * _also;
        bool _begun{ false };
        DrawCounter _draws;
        kit::GainedCreatures _gained;
    };

    // Registers the observer with the arena class for the length of a scope, also when the scope
    // is left by an exception. The end sets no observer at all instead of the one before, so these
    // scopes must not be nested.
    class ScopedObserver
    {
    public:
        explicit ScopedObserver( Battle::Arena::Observer & observer ) { Battle::Arena::SetObserver( &observer ); }
        ScopedObserver( const ScopedObserver & ) = delete;
        ScopedObserver & operator=( const ScopedObserver & ) = delete;
        ~ScopedObserver() { Battle::Arena::SetObserver( nullptr ); }
    };

    // What is known of a side before the battle. The army and hero pointers lead to the live
    // objects, so after the battle they show its result, while the sorted slots and the bag are
    // copies from before it. The hero is null for a side without one.
    struct SideBefore
    {
        Army * army;
        Heroes * hero;
        Slots sorted;
        std::vector<int> bag;
        // Result bits of this side, filled in only after the battle has ended.
        uint32_t flags{ 0 };
    };

    std::string slotsText( const Slots & slots )
    {
        std::string text;
        for ( const auto & [monster, count] : slots ) {
            // Each entry begins with a space, so the text can follow directly on a message: " 1x20
            // 4x5". An empty army gives an empty text.
            text += " " + std::to_string( monster ) + "x" + std::to_string( count );
        }
        return text;
    }

    // The army a side must hold after the entry returned, from the slots at the battle's end.
    Slots expectedArmy( const SideBefore & side, const std::vector<SlotAtEnd> & atEnd )
    {
        Slots expected;
        bool survivors = false;
        for ( const SlotAtEnd & slot : atEnd ) {
            // The test keeps the unsigned subtraction from wrapping to a huge count should more
            // have died than the stack ever had.
            const uint32_t left = slot.initial > slot.dead ? slot.initial - slot.dead : 0;
            survivors = survivors || left > 0;
            // A hero's wiped-out slot must be cleared, while a neutral or town army may keep the
            // monster's name with a count of 0.
            expected.emplace_back( left > 0 || side.hero == nullptr ? slot.monster : Monster::UNKNOWN, left );
        }
        // A hero whose army fell or who fled comes back with one creature of its race's first dwelling.
        if ( side.hero != nullptr && ( !survivors || ( side.flags & Battle::RESULT_RETREAT ) ) ) {
            // A retreat gives up the survivors too: a hero who fled with 30 creatures left is
            // expected with a single one in the first slot. Surrender does not come here and keeps
            // them. The number of slots is kept, as checkArmy compares it.
            expected.assign( expected.size(), { Monster::UNKNOWN, 0 } );
            expected.front() = { Monster( side.hero->GetRace(), DWELLING_MONSTER1 ).GetID(), 1 };
        }
        return expected;
    }

    void checkArmy( const SideBefore & side, const std::vector<SlotAtEnd> & atEnd, const bool raisesSkeletons, const char * name,
                    SoakWatch & watch )
    {
        const Slots expected = expectedArmy( side, atEnd );
        // Read from the live army, which by now holds what the battle entry wrote back.
        const Slots actual = slotsOf( *side.army );
        if ( expected.size() != actual.size() ) {
            watch.addError( std::string( name ) + " army has " + std::to_string( actual.size() ) + " slots" );
            return;
        }
        uint32_t skeletonSlotsGrown = 0;
        for ( size_t slot = 0; slot < actual.size(); ++slot ) {
            const auto & [monster, count] = actual[slot];
            // Tested apart from the comparison below, which lets two empty slots pass whatever
            // monster they name.
            if ( side.hero != nullptr && monster != Monster::UNKNOWN && count == 0 ) {
                watch.addError( std::string( name ) + " hero's slot " + std::to_string( slot ) + " names monster " +
                                std::to_string( monster ) + " without creatures" );
            }
            const bool bothEmpty = count == 0 && expected[slot].second == 0;
            if ( actual[slot] == expected[slot] || bothEmpty ) {
                continue;
            }
            // Necromancy adds Skeletons to a stack of them or to a free slot.
            const bool skeletonsJoined = raisesSkeletons && monster == Monster::SKELETON && count > expected[slot].second &&
                                         ( expected[slot].first == Monster::SKELETON || expected[slot].second == 0 );
            // Only one slot may grow by necromancy. If 10 Skeletons were expected and 14 are
            // found, the first such slot passes; a second one raises the counter to 2 and is
            // reported. The counter moves only when the growth fits the rule.
            if ( skeletonsJoined && ++skeletonSlotsGrown == 1 ) {
                continue;
            }
            watch.addError( std::string( name ) + " slot " + std::to_string( slot ) + " holds " + std::to_string( count ) + " of monster " +
                            std::to_string( monster ) + ", expected " + std::to_string( expected[slot].second ) + " of monster " +
                            std::to_string( expected[slot].first ) );
        }
    }

    void checkBags( const SideBefore sides[2], const Battle::Result & result, SoakWatch & watch )
    {
        // Stays -1 when neither side has the bit, so a battle without a loser or winner falls
        // through to the case where bags must not change.
        const int loserSide = ( result.army1 & Battle::RESULT_LOSS ) ? 0 : ( ( result.army2 & Battle::RESULT_LOSS ) ? 1 : -1 );
        const int winnerSide = ( result.army1 & Battle::RESULT_WINS ) ? 0 : ( ( result.army2 & Battle::RESULT_WINS ) ? 1 : -1 );
        for ( int side = 0; side < 2; ++side ) {
            const SideBefore & before = sides[side];
            if ( before.hero == nullptr ) {
                continue;
            }
            const char * name = side == 0 ? "attacker" : "defender";
            const std::vector<int> after = bagOf( before.hero );
            const bool stayed = ( before.flags & ( Battle::RESULT_RETREAT | Battle::RESULT_SURRENDER ) ) == 0;
            // A hero who lost without fleeing or surrendering may keep its magic book and nothing
            // else.
            if ( side == loserSide && stayed ) {
                const bool hadBook = std::find( before.bag.begin(), before.bag.end(), Artifact::MAGIC_BOOK ) != before.bag.end();
                const size_t books = static_cast<size_t>( std::count( after.begin(), after.end(), Artifact::MAGIC_BOOK ) );
                // Equal numbers of artifacts and books mean that only books are left; the second
                // test wants exactly one if the hero had a book and none otherwise.
                if ( countValid( after ) != books || books != ( hadBook ? 1U : 0U ) ) {
                    watch.addError( std::string( name ) + " lost and stayed, yet keeps more than its magic book" );
                }
            }
            else if ( side == winnerSide && loserSide >= 0 && sides[loserSide].hero != nullptr ) {
                // Clamped at 0, so that a bag that shrank does not wrap to a huge gain; the
                // shrinking is caught by the second test below. With 14 places and 12 filled, up
                // to 2 artifacts may be gained.
                const size_t gained = countValid( after ) - std::min( countValid( after ), countValid( before.bag ) );
                const size_t freeSlots = before.bag.size() - countValid( before.bag );
                if ( gained > freeSlots || countValid( after ) < countValid( before.bag ) ) {
                    watch.addError( std::string( name ) + " won " + std::to_string( gained ) + " artifacts with " +
                                    std::to_string( freeSlots ) + " free slots" );
                }
            }
            else if ( after != before.bag ) {
                // Holds for a hero who fled or surrendered and for a winner over a side without a
                // hero: the whole bag must be the same, place by place.
                watch.addError( std::string( name ) + "'s bag changed though it neither won from a hero nor lost and stayed" );
            }
        }
    }
} // namespace

// Remembers whether the mode was already on, so that the destructor switches off only what this
// object switched on. Nested objects therefore leave the mode on until the outermost one ends.
kit::DeterministicBattleResults::DeterministicBattleResults() : _was( Settings::Get().ExtBattleDeterministicResult() )
{
    Settings::Get().ExtSetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
}

kit::DeterministicBattleResults::~DeterministicBattleResults()
{
    if ( !_was ) {
        Settings::Get().ExtResetModes( Settings::BATTLE_DETERMINISTIC_RESULT );
    }
}

kit::SoakBattle kit::soakBattle( const uint32_t seed, const SoakShape shape )
{
    SoakBattle battle;
    battle.seed = seed;
    Draws draws( seed );
    // The game's own random device is seeded as well, so that whatever draws from it while the
    // world is built repeats for the same seed.
    Rand::CurrentThreadRandomDevice().seed( seed );
    setComputerPlayers();

    // One battle in five is a siege. The draw for a town without a castle is made only for the
    // rest, so about 8 in 100 battles are such and 72 in 100 have no town at all.
    battle.siege = draws.chance( 5 );
    // A few open fields lie at the entrance of a town without a castle.
    const bool townWithoutCastle = !battle.siege && draws.chance( 10 );
    const bool withTown = battle.siege || townWithoutCastle;

    WorldBuilder builder( mapSize, mapSize );
    if ( withTown ) {
        builder.object( townIndex, MP2::OBJ_CASTLE );
    }
    builder.build();
    // Comes before any town or hero is added below, since those join the kingdoms this resets.
    resetKingdomsKeptByANewMap();
    world.SetMapSeed( draws.range( 0, 0xFFFFFFFF ) );

    // An open-field tile lies from 9 to 54 and its attacker one further, at 55 at most, so neither
    // touches the home towns in corners 0 and 63.
    battle.tile = withTown ? townIndex : static_cast<int32_t>( draws.range( mapSize + 1, mapSize * ( mapSize - 1 ) - 2 ) );
    const int32_t attackerIndex = withTown ? besiegerIndex : battle.tile + 1;

    Castle * town = nullptr;
    std::string townText;
    if ( withTown ) {
        const int race = races[draws.range( 0, 5 )];
        uint32_t buildings = battle.siege ? BUILD_CASTLE : BUILD_TENT;
        if ( battle.siege ) {
            // Each building is drawn by itself with an even chance, so a siege may have any mix of
            // them, from none to all.
            for ( const uint32_t building : siegeBuildings ) {
                if ( draws.chance( 2 ) ) {
                    buildings |= building;
                }
            }
        }
        // The world takes ownership of the castle; the plain pointer used from here on is looked
        // up again by its position.
        world.GetAllCastles().AddCastle( std::make_unique<Castle>( race, Color::RED, "Soakhold", Maps::GetPoint( townIndex ), buildings ) );
        town = world.getCastleEntrance( Maps::GetPoint( townIndex ) );
        world.GetKingdom( Color::RED ).AddCastle( town );
        townText = " town race " + std::to_string( race ) + " buildings " + std::to_string( buildings );
    }

    // Both kingdoms own a home town in a corner, away from every battle tile: a kingdom
    // without towns is losing the game, and a computer hero of such a kingdom never retreats.
    for ( const auto & [color, corner] : { std::make_pair( Color::BLUE, 0 ), std::make_pair( Color::RED, mapSize * mapSize - 1 ) } ) {
        world.GetAllCastles().AddCastle(
            std::make_unique<Castle>( Race::KNIGHT, color, "Soakhome", Maps::GetPoint( corner ), BUILD_TENT ) );
        world.GetKingdom( color ).AddCastle( world.getCastle( Maps::GetPoint( corner ) ) );
    }

    // At least one side has a hero; a side without one is a neutral stack, or the town's own army.
    const uint32_t leadership = draws.range( 0, 3 );
    // Of the four drawn values, 1 leaves the defender without a hero and 2 the attacker, while 0
    // and 3 give both one. The value is drawn even for the shape that always has two heroes.
    const bool bothLed = shape == SoakShape::HeroesWithTenSpells;
    const bool attackerLed = bothLed || leadership != 2;
    const bool defenderLed = bothLed || leadership != 1;
    const int attackerId = static_cast<int>( draws.range( 0, lastStandardHero ) );
    int defenderId = static_cast<int>( draws.range( 0, lastStandardHero - 1 ) );
    // Picks a different hero without drawing again. For attacker 10, draws 0 to 9 stand as they
    // are and 10 to 52 become 11 to 53, so each other hero is equally likely.
    if ( defenderId >= attackerId ) {
        ++defenderId;
    }

    std::string attackerText = "neutral";
    if ( attackerLed ) {
        battle.attackerHero = recruitHero( draws, attackerId, Color::BLUE, attackerIndex, shape );
        battle.attacker = &battle.attackerHero->GetArmy();
        attackerText = describeHero( *battle.attackerHero );
    }
    else {
        // The battle owns this army through a pointer, so the address stored as the attacker stays
        // valid when the battle is returned. One such army is enough, as at least one side always
        // has a hero.
        battle.neutral = std::make_unique<Army>();
        battle.neutral->SetColor( Color::BLUE );
        fillArmy( draws, *battle.neutral );
        battle.attacker = battle.neutral.get();
        attackerText = "no commander";
    }

    std::string defenderText;
    if ( defenderLed ) {
        battle.defenderHero = recruitHero( draws, defenderId, Color::RED, battle.tile, shape );
        battle.defender = &battle.defenderHero->GetArmy();
        defenderText = describeHero( *battle.defenderHero );
    }
    else if ( town != nullptr ) {
        // The town's own army defends and belongs to the castle, so only its address is kept.
        fillArmy( draws, town->GetArmy() );
        battle.defender = &town->GetArmy();
        defenderText = town->isBuild( BUILD_CAPTAIN ) ? "captain" : "garrison";
    }
    else {
        // Neutral monsters: the attacker has a hero, so the army need not be a Blue one.
        battle.neutral = std::make_unique<Army>();
        battle.neutral->SetColor( Color::NONE );
        fillArmy( draws, *battle.neutral );
        battle.defender = battle.neutral.get();
        defenderText = "monsters";
    }

    // Written before the battle, so it shows the armies as drawn and not what was left of them.
    battle.description = "seed " + std::to_string( seed ) + ( battle.siege ? " siege" : ( townWithoutCastle ? " town" : " field" ) ) +
                         townText + " tile " + std::to_string( battle.tile ) + "; attacker " + attackerText + " " +
                         describeArmy( *battle.attacker ) + "; defender " + defenderText + " " + describeArmy( *battle.defender );
    return battle;
}

kit::SoakFacts kit::fightSoakBattle( const uint32_t seed, AI::Base & opponent, const bool checkInvariants,
                                     Battle::Arena::Observer * alsoObserver )
{
    // Set before the battle is built and kept until the facts are complete, so that setup, battle
    // and checks run under the same setting.
    const DeterministicBattleResults deterministic;
    SoakBattle battle = soakBattle( seed );

    SoakFacts facts;
    facts.seed = seed;
    facts.siege = battle.siege;
    facts.description = battle.description;

    // Taken before the entry runs, because the entry changes these armies and bags in place.
    SideBefore sides[2] = { { battle.attacker, battle.attackerHero, validSlotsSorted( *battle.attacker ), bagOf( battle.attackerHero ) },
                            { battle.defender, battle.defenderHero, validSlotsSorted( *battle.defender ), bagOf( battle.defenderHero ) } };

    SoakWatch watch( opponent, checkInvariants, battle, alsoObserver );
    {
        // The watch is both opponent and observer for the length of this block only; the checks
        // below run with both taken away again.
        const ScopedBattleOpponent scopedOpponent( watch );
        const ScopedObserver scopedObserver( watch );
        facts.result = Battle::Loader( *battle.attacker, *battle.defender, battle.tile );
    }
    facts.rounds = watch.rounds;
    facts.digest = watch.digest;
    facts.draws = watch.draws();
    facts.commands = watch.commands;
    if ( watch.unexplainedJumps() > 0 ) {
        watch.addError( std::to_string( watch.unexplainedJumps() ) + " jumps of the battle's seed were no batch the counter knows" );
    }

    if ( !watch.ended ) {
        watch.addError( "the battle never ended in the arena" );
    }
    else {
        // Only an open-field battle is held to this; a siege may reach the cap without an error.
        if ( !battle.siege && facts.rounds >= battleRoundCap ) {
            watch.addError( "an open-field battle reached the round cap" );
        }
        sides[0].flags = facts.result.army1;
        sides[1].flags = facts.result.army2;
        // The armies the battle began with are the ones the slots held at its end, in any order.
        for ( int side = 0; side < 2; ++side ) {
            // Uses the counts the slots held at the end, not the survivors, so a difference means
            // that an army was altered during the battle and not that it had losses.
            Slots atEnd;
            for ( const SlotAtEnd & slot : watch.slotsAtEnd[side] ) {
                if ( slot.monster != Monster::UNKNOWN ) {
                    atEnd.emplace_back( slot.monster, slot.count );
                }
            }
            std::sort( atEnd.begin(), atEnd.end() );
            if ( atEnd != sides[side].sorted ) {
                watch.addError( std::string( side == 0 ? "attacker" : "defender" ) + " army changed before the battle ended:" +
                                slotsText( sides[side].sorted ) + " became" + slotsText( atEnd ) );
            }
        }
        const int winner = facts.result.AttackerWins() ? 0 : ( facts.result.DefenderWins() ? 1 : -1 );
        for ( int side = 0; side < 2; ++side ) {
            const Heroes * hero = sides[side].hero;
            // Skeletons may have joined only the winner, and only with a hero who knows necromancy
            // and when something was killed; in other cases checkArmy reports any growth.
            const bool raisesSkeletons =
                side == winner && hero != nullptr && hero->GetLevelSkill( Skill::Secondary::NECROMANCY ) > 0 && facts.result.killed > 0;
            checkArmy( sides[side], watch.slotsAtEnd[side], raisesSkeletons, side == 0 ? "attacker" : "defender", watch );
        }
        checkBags( sides, facts.result, watch );
    }

    for ( const Army * army : { battle.attacker, battle.defender } ) {
        for ( const auto & slot : slotsOf( *army ) ) {
            if ( slot.first != Monster::UNKNOWN && slot.second > 0 ) {
                facts.armiesAfter.push_back( slot );
            }
        }
        // Closes each army's list. If the attacker kept 20 of monster 1 and the defender has
        // nothing, the list is that stack followed by two of these entries.
        facts.armiesAfter.emplace_back( Monster::UNKNOWN, 0 );
    }
    // Moved out last, after each check has had its chance to add an error.
    facts.errors = std::move( watch.errors );
    return facts;
}

std::string kit::soakRow( const SoakFacts & facts )
{
    // A battle at a town without a castle is written as "field" too, since only the siege flag is
    // looked at; the full description tells them apart.
    return std::to_string( facts.seed ) + ( facts.siege ? " siege" : " field" ) + " | attacker " + std::to_string( facts.result.army1 ) +
           " defender " + std::to_string( facts.result.army2 ) + " | rounds " + std::to_string( facts.rounds ) + " | draws " +
           std::to_string( facts.draws ) + " | digest " + std::to_string( facts.digest );
}

void kit::appendSoakBytes( const SoakFacts & facts, std::vector<uint8_t> & bytes )
{
    const auto append = [&bytes]( const uint32_t value ) {
        // Lowest byte first on any machine: 0x01020304 becomes 04 03 02 01.
        for ( int shift = 0; shift < 32; shift += 8 ) {
            bytes.push_back( static_cast<uint8_t>( value >> shift ) );
        }
    };
    // These nine values take 36 bytes and each army entry 8 more. The number of entries varies,
    // and the closing entries mark where each army ends. The draws, commands and errors are left
    // out, so a difference in those alone does not change the bytes.
    for ( const uint32_t value : { facts.seed, facts.siege ? 1U : 0U, facts.result.army1, facts.result.army2, facts.result.exp1,
                                   facts.result.exp2, facts.result.killed, facts.rounds, facts.digest } ) {
        append( value );
    }
    for ( const auto & [monster, count] : facts.armiesAfter ) {
        append( static_cast<uint32_t>( monster ) );
        append( count );
    }
}
