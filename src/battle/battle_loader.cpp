/*
 * Runs one battle from two armies to a Result and settles what follows from it. Loader returns
 * early for an invalid army or an installed resolver; otherwise it builds an Arena, turns it until
 * the fight is decided, and may go round once more to fight the same seed on screen. Spoils,
 * survivor counts and after-battle skills wait until that loop has ended, because a replay starts
 * from the armies and bags as they stood. The skills still need the arena and its generator, so
 * the arena is destroyed after them and the army slots are tidied last.
 */
#include "battle_loader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai.h"
#include "army.h"
#include "artifact.h"
#include "artifact_bag.h"
#include "battle_arena.h"
#include "dialog.h"
#include "game.h"
#include "heroes.h"
#include "heroes_base.h"
#include "kingdom.h"
#include "logging.h"
#include "monster.h"
#include "rand.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "spell_storage.h"
#include "tools.h"
#include "translations.h"
#include "ui_dialog.h"
#include "ui_dialog_element.h"
#include "ui_text.h"
#include "world.h"

namespace {
    const norvane::FontType eagleEyeFont{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };

    Battle::Resolver & installedResolver()
    {
        static Battle::Resolver resolver;
        return resolver;
    }

    uint32_t combineSeed( const uint32_t seed, const uint32_t value )
    {
        // The old seed is shifted into the sum, so the order of the values matters as well as the
        // values. Unsigned arithmetic wraps by definition: seed 0 with value 1 gives 0x9e3779ba.
        return seed ^ ( value + 0x9e3779b9U + ( seed << 6 ) + ( seed >> 2 ) );
    }

    void combineArmy( uint32_t & seed, const Army & army )
    {
        for ( size_t slot = 0; slot < army.Size(); ++slot ) {
            const Troop * troop = army.GetTroop( slot );
            if ( troop != nullptr && troop->isValid() ) {
                seed = combineSeed( seed, static_cast<uint32_t>( troop->GetID() ) );
                seed = combineSeed( seed, troop->GetCount() );
            }
            else {
                // An empty slot is mixed in too, so the position of a troop counts and not just
                // its kind and number.
                seed = combineSeed( seed, 0 );
            }
        }
    }

    bool isEligibleSpoil( const Artifact & artifact )
    {
        // The spell book stays with its owner, and ultimate artifacts are listed separately by
        // collectSpoils.
        return artifact.isValid() && artifact.GetID() != Artifact::MAGIC_BOOK && !artifact.isUltimate();
    }

    std::vector<Artifact> collectSpoils( const HeroBase & winner, const HeroBase & loser )
    {
        const BagArtifacts & winnerBag = winner.GetBagArtifacts();
        // An invalid artifact marks a free bag slot. With two free slots and a loser carrying a
        // sword, the book, an ultimate, a shield and a ring, the list becomes sword, shield,
        // ultimate; the ring finds no room.
        size_t freeSlots = static_cast<size_t>( std::count_if( winnerBag.begin(), winnerBag.end(), []( const Artifact & art ) { return !art.isValid(); } ) );

        std::vector<Artifact> spoils;
        for ( const Artifact & artifact : loser.GetBagArtifacts() ) {
            if ( freeSlots == 0 ) {
                break;
            }
            if ( isEligibleSpoil( artifact ) ) {
                spoils.push_back( artifact );
                --freeSlots;
            }
        }
        // The summary names every ultimate artifact the loser carried, room or not.
        for ( const Artifact & artifact : loser.GetBagArtifacts() ) {
            if ( artifact.isUltimate() ) {
                spoils.push_back( artifact );
            }
        }
        return spoils;
    }

    void transferSpoils( HeroBase * winner, HeroBase & loser, const std::vector<Artifact> & spoils )
    {
        // The loser's bag is emptied of all but the book, including what the winner has no room
        // for and even when there is no winning commander. The spoils list holds copies, so
        // clearing the originals first loses nothing that is handed over.
        for ( Artifact & artifact : loser.GetBagArtifacts() ) {
            if ( artifact.isValid() && artifact.GetID() != Artifact::MAGIC_BOOK ) {
                artifact = Artifact( Artifact::UNKNOWN );
            }
        }
        if ( winner == nullptr ) {
            return;
        }

        auto next = spoils.begin();
        for ( Artifact & slot : winner->GetBagArtifacts() ) {
            // Ultimate artifacts are in the list only to be named in the summary; they are passed
            // over here and never reach the winner's bag.
            while ( next != spoils.end() && next->isUltimate() ) {
                ++next;
            }
            if ( next == spoils.end() ) {
                break;
            }
            if ( !slot.isValid() ) {
                slot = *next;
                ++next;
            }
        }
    }

    // The window of each spell learned by watching the enemy cast it.
    void showEagleEyeMessage( const HeroBase & hero, const Spell & spell )
    {
        Game::PlayPickupSound();

        std::string text = Translation::gettext( "Through eagle-eyed observation, %{name} is able to learn the magic spell %{spell}." );
        StringReplace( text, "%{name}", hero.GetName() );
        StringReplace( text, "%{spell}", spell.GetName() );
        const norvane::SpellDialogElement element( spell, &hero );
        norvane::showMessage( norvane::Text( "", eagleEyeFont ), norvane::Text( text, eagleEyeFont ), Dialog::OK, { &element } );
    }
} // namespace

uint32_t Battle::BattleSeed( const Army & attacker, const Army & defender, const int32_t mapIndex )
{
    // The attacker is mixed in before the defender, so swapping the two armies gives another seed.
    // The troop counts go in as well, so this has to run before a battle changes them.
    uint32_t seed = world.GetMapSeed() + static_cast<uint32_t>( mapIndex );
    combineArmy( seed, attacker );
    combineArmy( seed, defender );
    return seed;
}

void Battle::NecromancySkillAction( HeroBase & hero, const uint32_t killed, const bool showMessage, Arena & arena )
{
    if ( killed == 0 ) {
        return;
    }

    Army & army = hero.GetArmy();
    const Monster skeleton( Monster::SKELETON );
    // A full army without Skeletons has no slot for a new stack; a full one that has them can
    // still grow that stack.
    if ( army.isFullHouse() && !army.HasMonster( skeleton ) ) {
        return;
    }

    // In 64 bits: a huge loss must raise more Skeletons, not wrap to a few.
    const uint64_t raisedHitPoints = static_cast<uint64_t>( Skill::GetNecromancyPercent( hero ) ) * skeleton.GetHitPoints() * killed / 100;
    // The division by 100 truncates: 10 percent of 4 hit points for 2 killed is 80 / 100, or 0.
    // The lower bound of 1 makes at least one rise from any loss.
    uint32_t raised = std::max<uint32_t>( Monster::GetCountFromHitPoints( skeleton, raisedHitPoints ), 1 );

    // A stack holds at most Troop::maxCount creatures; the rest stay dead.
    for ( size_t slot = 0; slot < army.Size(); ++slot ) {
        const Troop * troop = army.GetTroop( slot );
        if ( troop != nullptr && troop->isValid() && *troop == skeleton ) {
            // A stack 5 short of the limit takes at most 5. The inner min keeps the unsigned
            // subtraction from wrapping if the stack is already above the limit.
            raised = std::min( raised, Troop::maxCount - std::min( troop->GetCount(), Troop::maxCount ) );
            break;
        }
    }
    // With the stack at its limit nothing joins and no window opens.
    if ( raised == 0 ) {
        return;
    }

    army.JoinTroop( skeleton, raised, false );
    if ( showMessage ) {
        arena.DialogBattleNecromancy( raised, Monster::SKELETON );
    }
}

void Battle::EagleEyeSkillAction( HeroBase & hero, const std::vector<Spell> & spellsCast, const bool showMessage,
                                  Rand::DeterministicRandomGenerator & randomGenerator )
{
    if ( spellsCast.empty() || !hero.HaveSpellBook() ) {
        return;
    }

    const int level = hero.GetLevelSkill( Skill::Secondary::EAGLEEYE );
    const uint32_t chance = Skill::Secondary( Skill::Secondary::EAGLEEYE, level ).GetValues();
    int highestLevel = 0;
    // Each skill level caps the spell level: at Advanced a level 3 spell can be learned and a
    // level 4 one cannot. Without the skill the function leaves before drawing any random number.
    switch ( level ) {
    case Skill::Level::BASIC:
        highestLevel = 2;
        break;
    case Skill::Level::ADVANCED:
        highestLevel = 3;
        break;
    case Skill::Level::EXPERT:
        highestLevel = 4;
        break;
    default:
        return;
    }

    SpellStorage learned;
    for ( const Spell & spell : spellsCast ) {
        // Known or too high spells are dropped before the roll and use up no random number. Moving
        // this test after the roll would change every later draw of a deterministic battle.
        if ( hero.HaveSpell( spell, false ) || spell.Level() > highestLevel ) {
            continue;
        }
        // With a chance of 20, a roll of 20 learns the spell and a roll of 21 does not.
        if ( randomGenerator.Get( 1, 100 ) <= chance ) {
            learned.push_back( spell );
        }
    }

    if ( showMessage ) {
        for ( const Spell & spell : learned ) {
            showEagleEyeMessage( hero, spell );
        }
    }
    if ( !learned.empty() ) {
        hero.AppendSpellsToBook( learned, true );
    }
}

uint32_t Battle::Result::sideResult( const uint32_t flags )
{
    // The order matters because a side that left carries the loss flag too: 0x03 (loss and
    // retreat) must return 0x02, and testing loss first would hide how the battle ended.
    if ( flags & RESULT_SURRENDER ) {
        return RESULT_SURRENDER;
    }
    if ( flags & RESULT_RETREAT ) {
        return RESULT_RETREAT;
    }
    if ( flags & RESULT_LOSS ) {
        return RESULT_LOSS;
    }
    return flags & RESULT_WINS;
}

void Battle::SetResolver( Resolver resolver )
{
    installedResolver() = std::move( resolver );
}

Battle::Result Battle::Loader( Army & attacker, Army & defender, const int32_t mapIndex )
{
    Result result;

    // Nobody fights an army that is not there.
    if ( !attacker.isValid() || !defender.isValid() ) {
        // Only the defender is tested, so when both armies are invalid the attacker gets the win.
        // No loss flag, experience or losses are set for either side.
        if ( defender.isValid() ) {
            result.army2 = RESULT_WINS;
        }
        else {
            result.army1 = RESULT_WINS;
        }
        return result;
    }

    const Resolver & resolver = installedResolver();
    // A resolver replaces everything below: no commander hooks, spoils, skills or slot clean-up
    // run after it.
    if ( resolver ) {
        resolver( attacker, defender, mapIndex, result );
        return result;
    }

    HeroBase * commander1 = attacker.GetCommander();
    HeroBase * commander2 = defender.GetCommander();
    uint32_t spellPoints1 = 0;
    uint32_t spellPoints2 = 0;
    if ( commander1 != nullptr ) {
        commander1->ActionPreBattle();
        if ( attacker.isControlAI() ) {
            AI::Get().HeroesPreBattle( *commander1, true );
        }
        // Recorded after the pre-battle hooks, which run once and are not repeated for a replay,
        // so a replay starts with the points the first fight started with.
        spellPoints1 = commander1->GetSpellPoints();
    }
    if ( commander2 != nullptr ) {
        commander2->ActionPreBattle();
        if ( defender.isControlAI() ) {
            AI::Get().HeroesPreBattle( *commander2, false );
        }
        spellPoints2 = commander2->GetSpellPoints();
    }

    // Battles between two computer sides are never shown and bring up no summary window.
    const bool isHumanBattle = attacker.isControlHuman() || defender.isControlHuman();
    bool showBattle = isHumanBattle && !Settings::Get().BattleAutoResolve();

    // Chosen once, outside the loop, so a replay draws from the same random sequence; the player's
    // own commands can still lead to another outcome.
    const uint32_t seed = Settings::Get().ExtBattleDeterministicResult() ? BattleSeed( attacker, defender, mapIndex )
                                                                         : Rand::Get( 0, std::numeric_limits<uint32_t>::max() );

    // Declared before the arena so that it is destroyed after it, since the arena is built with
    // this generator.
    std::unique_ptr<Rand::DeterministicRandomGenerator> randomGenerator;
    std::unique_ptr<Arena> arena;
    HeroBase * winner = nullptr;
    HeroBase * loser = nullptr;
    bool loserStayed = false;
    std::vector<Artifact> spoils;

    while ( true ) {
        // The previous arena goes first, before the generator it was built with is replaced.
        arena.reset();
        randomGenerator = std::make_unique<Rand::DeterministicRandomGenerator>( seed );
        arena = std::make_unique<Arena>( attacker, defender, mapIndex, showBattle, *randomGenerator );

        while ( arena->BattleValid() ) {
            arena->Turns();
        }
        result = arena->GetResult();
        // The observer hears of each pass, so a resolved battle that is then replayed is reported
        // twice.
        if ( Arena::Observer * observer = Arena::GetObserver(); observer != nullptr ) {
            observer->battleEnded( *arena );
        }

        // Either pointer stays null when that side fought without a commander, so the code below
        // tests both before using them.
        winner = ( result.army1 & RESULT_WINS ) ? commander1 : ( ( result.army2 & RESULT_WINS ) ? commander2 : nullptr );
        loser = ( result.army1 & RESULT_LOSS ) ? commander1 : ( ( result.army2 & RESULT_LOSS ) ? commander2 : nullptr );
        const uint32_t loserFlags = ( loser == commander1 ) ? result.army1 : result.army2;
        // A commander who retreated or surrendered keeps the artifacts. When there is no loser,
        // the flags picked above are not looked at.
        loserStayed = loser != nullptr && ( loserFlags & ( RESULT_RETREAT | RESULT_SURRENDER ) ) == 0;

        // A first pass may have filled the list, and a replay can end with another winner.
        spoils.clear();
        if ( winner != nullptr && loserStayed && winner->isHeroes() && loser->isHeroes() ) {
            spoils = collectSpoils( *winner, *loser );
        }

        if ( showBattle ) {
            arena->FadeArena( ( ( result.army1 | result.army2 ) & ( RESULT_RETREAT | RESULT_SURRENDER ) ) != 0 );
        }

        // For a human battle the summary call below is the first operand, so the window opens even
        // when the battle was shown and no restart is on offer.
        if ( !isHumanBattle ) {
            break;
        }
        // A battle already shown is never offered again, whatever the window answers.
        if ( !arena->DialogBattleSummary( result, spoils, !showBattle ) || showBattle ) {
            break;
        }

        // The player replays the resolved battle on screen from where it began.
        if ( commander1 != nullptr ) {
            commander1->SetSpellPoints( spellPoints1 );
        }
        if ( commander2 != nullptr ) {
            commander2->SetSpellPoints( spellPoints2 );
        }
        // The next pass is therefore the last one: a shown battle always leaves the loop.
        showBattle = true;
    }

    // The winner may be null here, and the spoils are empty unless both commanders are heroes; the
    // loser's bag is cleared all the same.
    if ( loserStayed ) {
        transferSpoils( winner, *loser, spoils );
    }

    // The survivors must be in the armies before the hooks and skills below look at them.
    // Necromancy in particular adds to the Skeleton count that is left, not to the one before the
    // battle.
    arena->GetForce1().SyncArmyCount();
    arena->GetForce2().SyncArmyCount();

    if ( commander1 != nullptr ) {
        // Unlike before the battle, a computer side gets only the AI hook here, in place of
        // ActionAfterBattle.
        if ( attacker.isControlAI() ) {
            AI::Get().HeroesAfterBattle( *commander1, true );
        }
        else {
            commander1->ActionAfterBattle();
        }
    }
    if ( commander2 != nullptr ) {
        if ( defender.isControlAI() ) {
            AI::Get().HeroesAfterBattle( *commander2, false );
        }
        else {
            commander2->ActionAfterBattle();
        }
    }

    // Spells are learned only from a battle against a hero. The draws carry on from the battle's
    // own generator, so a deterministic battle teaches the same spells each time.
    if ( winner != nullptr && loser != nullptr && loser->isHeroes() && winner->GetLevelSkill( Skill::Secondary::EAGLEEYE ) > 0 ) {
        EagleEyeSkillAction( *winner, arena->GetUsageSpells(), winner->GetArmy().isControlHuman(), *randomGenerator );
    }

    if ( winner != nullptr ) {
        if ( winner->GetLevelSkill( Skill::Secondary::NECROMANCY ) > 0 ) {
            NecromancySkillAction( *winner, result.killed, winner->GetArmy().isControlHuman(), *arena );
        }
        if ( const Heroes * hero = dynamic_cast<const Heroes *>( winner ); hero != nullptr ) {
            world.GetKingdom( hero->GetColor() ).SetLastBattleWinHero( *hero );
        }
    }

    // The necromancy window above was the last use of the arena, and it is gone before the army
    // slots are reset.
    arena.reset();

    // The pairs hold pointers, so the loop changes the caller's armies and not copies.
    const std::pair<Army *, uint32_t> sides[] = { { &attacker, result.army1 }, { &defender, result.army2 } };
    for ( const auto & [army, flags] : sides ) {
        // A stack wiped out leaves no slot behind in any army: a garrison or a guard that keeps
        // a named slot of no creatures would take its next troops elsewhere than one without.
        army->resetInvalidMonsters();
        const HeroBase * commander = army->GetCommander();
        // Armies not led by a hero stop here, so a beaten garrison stays empty instead of getting
        // new troops.
        if ( commander == nullptr || !commander->isHeroes() ) {
            continue;
        }
        // A retreating hero comes back with fresh troops; a surrendering one paid to keep its own.
        if ( !army->isValid() || ( flags & RESULT_RETREAT ) ) {
            army->Reset( false );
        }
    }

    return result;
}
