/*
 * Works out what a commander's artifacts, castle and army add to skills, morale and luck, decides
 * which spells the commander may learn, teach, transcribe or cast, and saves and restores that
 * state. Bonus queries go through tables of artifacts that are matched against the bag by
 * artifactCount, which also decides whether duplicates add up. Spell rules combine the book
 * artifact in the bag, the stored spells, skill levels, and magic and move points. The Can...
 * methods change nothing, while SpellCasted and TranscribeScroll spend without asking, so the
 * matching check has to come first. The two stream operators must keep the same field order.
 */
#include "heroes_base.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "army.h"
#include "artifact.h"
#include "castle.h"
#include "logging.h"
#include "monster.h"
#include "race.h"
#include "serialize.h"
#include "settings.h"
#include "translations.h"

namespace {
    // One artifact of a bonus list: its id and the value it adds, or the table value
    // when `fixed` is false.
    struct HeroBonusEntry
    {
        int id;
        bool fixed;
        // Read only when `fixed` is true, so the zeros in the table-driven rows have no effect. It
        // may be negative, as in the power list.
        int value;
    };

    // An artifact that raises several skills has a row in the list of each one. Row order is also
    // the order of the lines in the explanation text.
    constexpr HeroBonusEntry heroAttackBonuses[] = { { Artifact::SPIKED_HELM, false, 0 },
                                                     { Artifact::THUNDER_MACE_OF_DOMINION, false, 0 },
                                                     { Artifact::GIANT_FLAIL_OF_DOMINION, false, 0 },
                                                     // Its table value is its defense bonus.
                                                     { Artifact::SWORD_BREAKER, true, 1 },
                                                     { Artifact::SPIKED_SHIELD, false, 0 },
                                                     { Artifact::POWER_AXE_OF_DOMINION, false, 0 },
                                                     { Artifact::LEGENDARY_SCEPTER, false, 0 },
                                                     { Artifact::DRAGON_SWORD_OF_DOMINION, false, 0 },
                                                     { Artifact::ULTIMATE_CROWN, false, 0 },
                                                     { Artifact::BATTLE_GARB_OF_ANDURAN, false, 0 },
                                                     { Artifact::SWORD_OF_ANDURAN, false, 0 },
                                                     { Artifact::HOLY_HAMMER, false, 0 },
                                                     { Artifact::ULTIMATE_SHIELD, false, 0 },
                                                     { Artifact::ULTIMATE_SWORD_OF_DOMINION, false, 0 } };

    constexpr HeroBonusEntry heroDefenseBonuses[] = { { Artifact::SPIKED_HELM, false, 0 },
                                                      { Artifact::ARMORED_GAUNTLETS_OF_PROTECTION, false, 0 },
                                                      { Artifact::DEFENDER_HELM_OF_PROTECTION, false, 0 },
                                                      { Artifact::SPIKED_SHIELD, false, 0 },
                                                      { Artifact::STEALTH_SHIELD_OF_PROTECTION, false, 0 },
                                                      { Artifact::LEGENDARY_SCEPTER, false, 0 },
                                                      { Artifact::DIVINE_BREASTPLATE_OF_PROTECTION, false, 0 },
                                                      { Artifact::ULTIMATE_CROWN, false, 0 },
                                                      { Artifact::SWORD_BREAKER, false, 0 },
                                                      { Artifact::BREASTPLATE_OF_ANDURAN, false, 0 },
                                                      { Artifact::BATTLE_GARB_OF_ANDURAN, false, 0 },
                                                      { Artifact::ULTIMATE_SHIELD, false, 0 },
                                                      { Artifact::ULTIMATE_CLOAK_OF_PROTECTION, false, 0 } };

    // The fixed -2 at the end makes this list able to lower power: a commander with that broach
    // and nothing else from the list gets -2, and no clamp is applied here.
    constexpr HeroBonusEntry heroPowerBonuses[] = { { Artifact::WHITE_PEARL, false, 0 },
                                                    { Artifact::BLACK_PEARL, false, 0 },
                                                    { Artifact::CASTERS_BRACELET_OF_MAGIC, false, 0 },
                                                    { Artifact::MAGES_RING_OF_POWER, false, 0 },
                                                    { Artifact::LEGENDARY_SCEPTER, false, 0 },
                                                    { Artifact::WITCHS_BROACH_OF_MAGIC, false, 0 },
                                                    { Artifact::ARM_OF_THE_MARTYR, false, 0 },
                                                    { Artifact::ULTIMATE_CROWN, false, 0 },
                                                    { Artifact::ARCANE_NECKLACE_OF_MAGIC, false, 0 },
                                                    { Artifact::BATTLE_GARB_OF_ANDURAN, false, 0 },
                                                    { Artifact::STAFF_OF_WIZARDRY, false, 0 },
                                                    { Artifact::HELMET_OF_ANDURAN, false, 0 },
                                                    { Artifact::ULTIMATE_STAFF, false, 0 },
                                                    { Artifact::ULTIMATE_WAND_OF_MAGIC, false, 0 },
                                                    // Its table value is its protection percentage.
                                                    { Artifact::BROACH_OF_SHIELDING, true, -2 } };

    constexpr HeroBonusEntry heroKnowledgeBonuses[] = { { Artifact::WHITE_PEARL, false, 0 },
                                                        { Artifact::BLACK_PEARL, false, 0 },
                                                        { Artifact::MINOR_SCROLL_OF_KNOWLEDGE, false, 0 },
                                                        { Artifact::MAJOR_SCROLL_OF_KNOWLEDGE, false, 0 },
                                                        { Artifact::SUPERIOR_SCROLL_OF_KNOWLEDGE, false, 0 },
                                                        { Artifact::FOREMOST_SCROLL_OF_KNOWLEDGE, false, 0 },
                                                        { Artifact::LEGENDARY_SCEPTER, false, 0 },
                                                        { Artifact::ULTIMATE_CROWN, false, 0 },
                                                        { Artifact::ULTIMATE_STAFF, false, 0 },
                                                        { Artifact::ULTIMATE_BOOK_OF_KNOWLEDGE, false, 0 } };

    // Walks the half-open range from first to last, asks artifactCount how often each entry
    // counts, and adds that many times its value. A null text gives the sum alone; otherwise lines
    // are appended, so whatever the string already holds is kept.
    int sumHeroBonuses( const HeroBase & base, const HeroBonusEntry * first, const HeroBonusEntry * last, std::string * text )
    {
        int sum = 0;
        for ( const HeroBonusEntry * entry = first; entry != last; ++entry ) {
            const Artifact artifact( entry->id );
            const uint32_t copies = base.artifactCount( artifact );
            if ( copies == 0 ) {
                continue;
            }
            const int value = entry->fixed ? entry->value : static_cast<int>( artifact.ExtraValue() );
            // The count is cast so that the product stays signed: one Broach of Shielding gives 1
            // * -2 = -2, and two stacking copies of an artifact worth 3 give 6.
            sum += static_cast<int>( copies ) * value;
            // A value of zero changes nothing in the sum, so it gets no line in the explanation
            // either.
            if ( text != nullptr && value != 0 ) {
                text->append( artifact.GetName() );
                Skill::StringAppendModifiers( *text, value );
                text->append( "\n" );
            }
        }
        return sum;
    }

    // Morale and luck share the medals' pattern: each listed artifact counts once, the
    // battle garb adds 10, and the masthead counts only aboard a boat.
    constexpr size_t moraleOrLuckArtifacts = 4;

    // Builds a short entry list from the four ids and the conditional extras, then hands it to
    // sumHeroBonuses. The morale flag matters only for the Fizbin, which luck ignores.
    int sumHeroMoraleOrLuck( const HeroBase & base, const std::array<int, moraleOrLuckArtifacts> & ids, const bool morale,
                             std::string * text )
    {
        // Kept off the heap: every round of a battle asks for both sums of both commanders.
        std::array<HeroBonusEntry, moraleOrLuckArtifacts + 2> entries{};
        // Tracks the filled part of the array. Four ids plus the garb make 5 entries, and the
        // masthead makes 6, the full capacity. Another extra needs a larger array.
        size_t count = 0;
        for ( const int id : ids ) {
            entries[count++] = { id, false, 0 };
        }
        // The garb's table value already serves the attack, defense and power lists, so its amount
        // here is given as a fixed one.
        entries[count++] = { Artifact::BATTLE_GARB_OF_ANDURAN, true, 10 };
        if ( base.Modes( 0x1 ) ) {
            entries[count++] = { Artifact::MASTHEAD, false, 0 };
        }
        // Passing data() + count rather than the array's end keeps an unfilled, zeroed last entry
        // from being looked up as an artifact.
        int sum = sumHeroBonuses( base, entries.data(), entries.data() + count, text );
        if ( morale ) {
            // Handled outside the list because its table value is subtracted: a table value of 2
            // lowers the sum by 2. It is applied once, however many copies are carried.
            const Artifact fizbin( Artifact::FIZBIN_OF_MISFORTUNE );
            if ( base.artifactCount( fizbin ) > 0 ) {
                const int value = -static_cast<int>( fizbin.ExtraValue() );
                sum += value;
                if ( text != nullptr && value != 0 ) {
                    text->append( fizbin.GetName() );
                    Skill::StringAppendModifiers( *text, value );
                    text->append( "\n" );
                }
            }
        }
        return sum;
    }

    // Eagle Eye level needed to teach or transcribe a spell of that level; 0 when it
    // cannot be done at all.
    int heroEagleEyeNeeded( const int spellLevel )
    {
        switch ( spellLevel ) {
            case 1:
            case 2:
                return Skill::Level::BASIC;
            case 3:
                return Skill::Level::ADVANCED;
            case 4:
                return Skill::Level::EXPERT;
            default:
                // Zero means impossible, not free. Callers must test for a result above 0 first,
                // since any skill level, even none, would pass a bare comparison with 0.
                return 0;
        }
    }

    // The six race bits; anything else loads no defaults.
    constexpr int heroRaceBits = Race::KNIGHT | Race::BARBARIAN | Race::SORCERESS | Race::WARLOCK | Race::WIZARD | Race::NECROMANCER;

    uint32_t subtractToZero( const uint32_t value, const uint32_t cost )
    {
        // The values are unsigned, so a plain 3 - 5 would wrap round to a huge number; here it
        // gives 0. Equal values also give 0.
        return cost < value ? value - cost : 0;
    }

    // Every record of this program holds exactly the bag's 14 slots.
    constexpr uint32_t heroBagSlots = static_cast<uint32_t>( BagArtifacts::SLOT_COUNT );
    // The reader at the end compares saved records with this count, so a change of the bag's size
    // stops the build here instead of silently making older records unreadable.
    static_assert( heroBagSlots == 14 );
} // namespace

HeroBase::HeroBase( const int type, const int race )
{
    // The bag has to be in its starting state before LoadDefaults, which may push a spell book
    // into it; resetting it afterwards would lose the book.
    _bagArtifacts = BagArtifacts();
    LoadDefaults( type, race );
}

// Sets primary skills, then the book and first spell. A race with none of the six bits returns
// before anything is touched. Captains get a book even without a valid initial spell, while heroes
// get one only together with a spell.
void HeroBase::LoadDefaults( const int type, const int race )
{
    if ( ( race & heroRaceBits ) == 0 ) {
        return;
    }

    Skill::Primary::LoadDefaults( type, race );

    const Spell spell( Skill::Primary::GetInitialSpell( race ) );
    if ( type == CAPTAIN ) {
        SpellBookActivate();
        if ( spell.isValid() ) {
            // Passing true skips the wisdom test, so the starting spell is stored whatever its
            // level and whatever skills the commander has.
            AppendSpellToBook( spell, true );
        }
    }
    else if ( type == HEROES && spell.isValid() ) {
        SpellBookActivate();
        AppendSpellToBook( spell, true );
    }
}

// Says how many times an artifact counts, which is not always how many are carried. Two copies of
// a primary skill artifact count as 2, or as 1 when the unique-artifacts setting for that type is
// on. Types outside the three cases count once at the most.
uint32_t HeroBase::artifactCount( const Artifact & artifact ) const
{
    const Settings & conf = Settings::Get();
    bool stacks = false;
    switch ( artifact.Type() ) {
        case Artifact::BONUS_PRIMARY_SKILL:
            stacks = !conf.ExtWorldUseUniqueArtifactsPS();
            break;
        case Artifact::BONUS_SECONDARY_SKILL:
            stacks = !conf.ExtWorldUseUniqueArtifactsSS();
            break;
        case Artifact::BONUS_INCOME:
            stacks = !conf.ExtWorldUseUniqueArtifactsRS();
            break;
        default:
            break;
    }
    if ( stacks ) {
        return GetBagArtifacts().Count( artifact );
    }
    return GetBagArtifacts().isPresentArtifact( artifact ) ? 1 : 0;
}

bool HeroBase::HaveSpellPoints( const Spell & spell ) const
{
    // Having exactly the cost is enough. The commander is passed along so that the cost is asked
    // for this caster.
    return GetSpellPoints() >= spell.SpellPoint( this );
}

bool HeroBase::HaveSpellBook() const
{
    return GetBagArtifacts().isPresentArtifact( Artifact( Artifact::MAGIC_BOOK ) );
}

bool HeroBase::SpellBookActivate()
{
    // True only when a book was added by this call. The presence test runs first, so a second call
    // does not push another book.
    return !HaveSpellBook() && GetBagArtifacts().PushArtifact( Artifact( Artifact::MAGIC_BOOK ) );
}

SpellStorage HeroBase::GetSpells( const int level ) const
{
    // Reads the stored spells only. Spells carried in the bag as artifacts are not part of the
    // result, unlike in HaveSpell.
    return _spellBook.GetSpells( level );
}

// Without the book artifact the answer is no, even for a spell carried in the bag. With bookOnly
// set, spells from the bag are left out and just the stored ones count.
bool HeroBase::HaveSpell( const Spell & spell, const bool bookOnly ) const
{
    if ( !HaveSpellBook() ) {
        return false;
    }
    if ( _spellBook.isPresentSpell( spell ) ) {
        return true;
    }
    return !bookOnly && GetBagArtifacts().ContainSpell( spell );
}

// A spell refused by CanLearnSpell is dropped without a report, so a caller that needs to know
// must ask HaveSpell afterwards.
void HeroBase::AppendSpellToBook( const Spell & spell, const bool withoutWisdom )
{
    if ( withoutWisdom || CanLearnSpell( spell ) ) {
        _spellBook.Append( spell );
    }
}

void HeroBase::AppendSpellsToBook( const SpellStorage & spells, const bool withoutWisdom )
{
    for ( const Spell & spell : spells ) {
        AppendSpellToBook( spell, withoutWisdom );
    }
}

// Tests run from book to spell to magic points to move points, and the first failure supplies the
// reason: a commander short of both kinds of points hears about the mana. A null text is allowed
// when only the answer matters.
bool HeroBase::CanCastSpell( const Spell & spell, std::string * text ) const
{
    const auto refuse = [text]( const char * reason ) {
        if ( text != nullptr ) {
            *text = Translation::gettext( reason );
        }
        return false;
    };

    if ( !HaveSpellBook() ) {
        return refuse( "Spell book is not present." );
    }
    if ( !HaveSpell( spell, false ) ) {
        return refuse( "The spell is not found." );
    }
    if ( !HaveSpellPoints( spell ) ) {
        return refuse( "That spell costs %{mana} mana. You only have %{point} mana, so you can't cast the spell." );
    }
    if ( _movePoints < spell.MovePoint() ) {
        return refuse( "Not enough move points." );
    }
    if ( text != nullptr ) {
        // Clears a reason left from an earlier refusal, so a reused string is empty exactly when
        // the cast is allowed.
        text->clear();
    }
    return true;
}

// Charges the cost without checking it, so CanCastSpell should have agreed beforehand. A shortfall
// ends at zero: 3 magic points and a cost of 5 leave 0.
void HeroBase::SpellCasted( const Spell & spell )
{
    _magicPoints = subtractToZero( _magicPoints, spell.SpellPoint( this ) );
    if ( spell.MovePoint() > 0 ) {
        _movePoints = subtractToZero( _movePoints, spell.MovePoint() );
    }
}

bool HeroBase::CanTranscribeScroll( const Artifact & scroll ) const
{
    const Spell spell( scroll.GetSpell() );
    // HaveSpell is asked with bookOnly off, so a scroll in the bag can itself satisfy the test and
    // the spell need not be in the book yet.
    if ( !spell.isValid() || isCaptain() || !HaveSpellBook() || !HaveSpell( spell, false ) ) {
        return false;
    }
    // Transcribing is charged like a cast, so both kinds of points must cover the spell's cost
    // before TranscribeScroll is called.
    if ( GetSpellPoints() < spell.SpellPoint( this ) || _movePoints < spell.MovePoint() ) {
        return false;
    }
    // Level 5 needs expert Eagle Eye here, like level 4.
    const int needed = spell.Level() == 5 ? Skill::Level::EXPERT : heroEagleEyeNeeded( spell.Level() );
    return needed > 0 && GetLevelSkill( Skill::Secondary::EAGLEEYE ) >= needed;
}

// Relies on CanTranscribeScroll having been asked first; only the validity of the spell is checked
// again here.
void HeroBase::TranscribeScroll( const Artifact & scroll )
{
    // The spell is copied out before the bag changes, because the scroll reference may name the
    // very slot that RemoveScroll works on.
    const Spell spell( scroll.GetSpell() );
    if ( !spell.isValid() ) {
        return;
    }
    // Wisdom is bypassed: the check for transcribing rests on Eagle Eye, and applying
    // CanLearnSpell here could use up the scroll without storing the spell.
    AppendSpellToBook( spell, true );
    GetBagArtifacts().RemoveScroll( scroll );
    SpellCasted( spell );
}

// Level 5 spells cannot be taught at any skill, since the helper returns 0 for them, although they
// can be transcribed. Whether the commander knows the spell is not tested here.
bool HeroBase::CanTeachSpell( const Spell & spell ) const
{
    if ( isCaptain() ) {
        return false;
    }
    const int needed = heroEagleEyeNeeded( spell.Level() );
    return needed > 0 && GetLevelSkill( Skill::Secondary::EAGLEEYE ) >= needed;
}

// Levels 1 and 2 are open to everyone, and each level above needs one more step of wisdom.
// Advanced wisdom, for example, admits level 4 and refuses level 5. Levels outside 1 to 5 are
// refused.
bool HeroBase::CanLearnSpell( const Spell & spell ) const
{
    const int wisdom = GetLevelSkill( Skill::Secondary::WISDOM );
    switch ( spell.Level() ) {
        case 1:
        case 2:
            return true;
        case 3:
            return wisdom >= Skill::Level::BASIC;
        case 4:
            return wisdom >= Skill::Level::ADVANCED;
        case 5:
            return wisdom >= Skill::Level::EXPERT;
        default:
            return false;
    }
}

int HeroBase::GetAttackModificator( std::string * text ) const
{
    // The artifacts' lines come before the town's.
    const int artifacts = ArtifactsModifiersAttack( *this, text );
    const Castle * castle = inCastle();
    // The artifact sum has its own statement because C++ does not fix which operand of + is
    // evaluated first; in a single expression the text lines could come out in either order.
    return artifacts + ( castle != nullptr ? castle->GetAttackModificator( text ) : 0 );
}

int HeroBase::GetDefenseModificator( std::string * text ) const
{
    // The artifacts' lines come before the town's.
    const int artifacts = ArtifactsModifiersDefense( *this, text );
    // Null when the commander is not in a castle; the castle then adds neither a value nor a line.
    const Castle * castle = inCastle();
    return artifacts + ( castle != nullptr ? castle->GetDefenseModificator( text ) : 0 );
}

int HeroBase::GetPowerModificator( std::string * text ) const
{
    // The artifacts' lines come before the town's.
    const int artifacts = ArtifactsModifiersPower( *this, text );
    const Castle * castle = inCastle();
    return artifacts + ( castle != nullptr ? castle->GetPowerModificator( text ) : 0 );
}

int HeroBase::GetKnowledgeModificator( std::string * text ) const
{
    // The artifacts' lines come before the town's.
    const int artifacts = ArtifactsModifiersKnowledge( *this, text );
    const Castle * castle = inCastle();
    return artifacts + ( castle != nullptr ? castle->GetKnowledgeModificator( text ) : 0 );
}

// The explanation lists the artifacts, then the town, then the army, the order the bonuses are summed in.
int HeroBase::GetMoraleModificator( std::string * text ) const
{
    // Each source is added in a separate statement, which fixes the order of the text lines as
    // well as the sum.
    int result = ArtifactsModifiersMorale( *this, text );
    const Castle * castle = inCastle();
    if ( castle != nullptr ) {
        result += castle->GetMoraleModificator( text );
    }
    return result + GetArmy().GetMoraleModificator( text );
}

int HeroBase::GetLuckModificator( std::string * text ) const
{
    int result = ArtifactsModifiersLuck( *this, text );
    const Castle * castle = inCastle();
    if ( castle != nullptr ) {
        result += castle->GetLuckModificator( text );
    }
    return result + GetArmy().GetLuckModificator( text );
}

// Estimates what magic is worth in battle by rating each affordable combat spell and keeping the
// best one, not the total. The result is 0 when no spell qualifies.
double HeroBase::GetSpellcastStrength( const double armyStrength ) const
{
    const SpellStorage spells = GetSpells( -1 );
    const uint32_t points = GetSpellPoints();
    const double power = GetPower();

    double best = 0;
    for ( const Spell & spell : spells ) {
        if ( !spell.isCombat() || points < spell.SpellPoint( nullptr ) ) {
            continue;
        }
        double worth = 0;
        if ( spell.isSummon() ) {
            // Grows linearly with power: a summoned monster of strength 10 with an extra value of
            // 3 and a power of 2 is worth 60.
            worth = Monster( spell ).GetMonsterStrength( -1, -1 ) * spell.ExtraValue() * power;
        }
        else if ( spell.isDamage() ) {
            // points / 2 is an integer division made before the cast, so 9 points count as 4 and
            // the root is 2. With damage 10 and power 3 that gives 10 * 0.5 * 3 * 2 = 30. A single
            // point gives 0.
            worth = spell.Damage() * 0.5 * power * std::sqrt( static_cast<double>( points / 2 ) );
        }
        else if ( spell.isResurrect() || spell.GetID() == Spell::BLIND || spell.GetID() == Spell::PARALYZE ) {
            // These spells are rated by the army they support, not by power: an army strength of
            // 1000 makes them worth 500, against 200 for the remaining combat spells below.
            worth = armyStrength * 0.5;
        }
        else {
            worth = armyStrength * 0.2;
        }
        best = std::max( best, worth );
    }
    return best;
}

// Covers artifacts alone; GetAttackModificator adds the castle's share on top. The same split
// holds for the other skill functions below.
int ArtifactsModifiersAttack( const HeroBase & base, std::string * text )
{
    return sumHeroBonuses( base, std::begin( heroAttackBonuses ), std::end( heroAttackBonuses ), text );
}

int ArtifactsModifiersDefense( const HeroBase & base, std::string * text )
{
    return sumHeroBonuses( base, std::begin( heroDefenseBonuses ), std::end( heroDefenseBonuses ), text );
}

int ArtifactsModifiersPower( const HeroBase & base, std::string * text )
{
    return sumHeroBonuses( base, std::begin( heroPowerBonuses ), std::end( heroPowerBonuses ), text );
}

int ArtifactsModifiersKnowledge( const HeroBase & base, std::string * text )
{
    return sumHeroBonuses( base, std::begin( heroKnowledgeBonuses ), std::end( heroKnowledgeBonuses ), text );
}

int ArtifactsModifiersMorale( const HeroBase & base, std::string * text )
{
    // The array's size is part of the helper's signature. A fifth medal needs a larger
    // moraleOrLuckArtifacts, which would also leave a zero id at the end of the luck list unless
    // that grows too.
    constexpr std::array<int, moraleOrLuckArtifacts> medals = { Artifact::MEDAL_OF_VALOR, Artifact::MEDAL_OF_COURAGE,
                                                                Artifact::MEDAL_OF_HONOR, Artifact::MEDAL_OF_DISTINCTION };
    return sumHeroMoraleOrLuck( base, medals, true, text );
}

int ArtifactsModifiersLuck( const HeroBase & base, std::string * text )
{
    constexpr std::array<int, moraleOrLuckArtifacts> charms = { Artifact::LUCKY_RABBITS_FOOT, Artifact::GOLDEN_HORSESHOE,
                                                                Artifact::GAMBLERS_LUCKY_COIN, Artifact::FOUR_LEAF_CLOVER };
    return sumHeroMoraleOrLuck( base, charms, false, text );
}

// The order written here is the saved format: primary skills, position, modes, both kinds of
// points, spells, bag. A change must be mirrored in operator>>.
StreamBase & operator<<( StreamBase & stream, const HeroBase & hero )
{
    stream << static_cast<const Skill::Primary &>( hero );
    hero.writePosition( stream );
    stream << static_cast<const BitModes &>( hero ) << hero._magicPoints << hero._movePoints;
    // The cast selects the operator for the spell storage base, and the reader uses the same cast
    // so that both sides agree on the layout.
    stream << static_cast<const SpellStorage &>( hero._spellBook );
    return stream << hero._bagArtifacts;
}

// Fields are read straight into the hero, so after a failure those before the bag have already
// been replaced. Failure is reported through the stream's state, which the caller has to test.
StreamBase & operator>>( StreamBase & stream, HeroBase & hero )
{
    stream >> static_cast<Skill::Primary &>( hero );
    hero.readPosition( stream );
    stream >> static_cast<BitModes &>( hero ) >> hero._magicPoints >> hero._movePoints;
    // The spell reader bounds the count by the bytes left and reads unknown ids as no spell.
    stream >> static_cast<SpellStorage &>( hero._spellBook );

    // The bag must come back whole: its slots are fixed, and a record with another
    // count was not written by this program.
    const uint32_t count = stream.get32();
    if ( count != heroBagSlots ) {
        ERROR_LOG( "A saved commander carries " << count << " artifact slots instead of " << heroBagSlots << "." );
        stream.setfail( true );
        // Without this reset the hero would keep the artifacts held before loading, mixed with
        // newly read skills and spells.
        hero._bagArtifacts = BagArtifacts();
        return stream;
    }
    // Each slot is an id and a spell, two 32-bit values; the bag's own reader checks
    // both and keeps a single book in the first slot.
    StreamBuf slots( static_cast<size_t>( 4 + heroBagSlots * 8 ) );
    // Byte order must be set before put32, so that the count is stored the same way as the raw
    // bytes copied after it. The buffer then holds 4 + 14 * 8 = 116 bytes.
    slots.setbigendian( stream.bigendian() );
    // The count was already taken from the main stream, so it is put back in front of the slots
    // for the bag's reader.
    slots.put32( count );
    const std::vector<uint8_t> raw = stream.getRaw( heroBagSlots * 8 );
    // A record cut short yields fewer than the expected 112 bytes and is rejected before the bag's
    // reader sees a partial slot.
    if ( raw.size() != heroBagSlots * 8 ) {
        stream.setfail( true );
        hero._bagArtifacts = BagArtifacts();
        return stream;
    }
    slots.putRaw( reinterpret_cast<const char *>( raw.data() ), raw.size() );
    slots >> hero._bagArtifacts;
    // The slots are parsed from a separate buffer, so a failure there would go unnoticed unless it
    // is copied to the stream the caller checks.
    if ( slots.fail() ) {
        stream.setfail( true );
    }
    return stream;
}

Spell HeroBase::OpenSpellBook( const int filter, const bool canSelect, const SpellBook::StatusCallback * statusCallback ) const
{
    // The filter arrives as a plain int and is cast as it is, so callers must pass a value of
    // SpellBook::Filter.
    return _spellBook.Open( *this, static_cast<SpellBook::Filter>( filter ), canSelect, statusCallback );
}

void HeroBase::EditSpellBook()
{
    _spellBook.Edit( *this );
}
