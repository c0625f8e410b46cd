// Visits of the objects that improve a hero rather than fill the treasury: wells and
// springs, schools, shrines, the witch's hut, luck and morale sites, the stables, the
// sirens and the objects that give experience. None of them leaves the map; whether one
// works again depends only on the visit records and on how long each kind of record
// lasts (a day, a week, until the next battle, or the whole game).
//
// Luck and morale are never stored here: the hero's luck and morale count the visited
// objects, so recording the visit is the whole bonus.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "army.h"
#include "dialog.h"
#include "dialog_game.h"
#include "heroes.h"
#include "heroes_action.h"
#include "icn.h"
#include "kingdom.h"
#include "m82.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "mus.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "tools.h"
#include "translations.h"
#include "troop.h"
#include "ui_dialog_element.h"
#include "world.h"

namespace {

    // A tune of its own played once; MIDI music has no such tunes, so the plain
    // experience sound stands in for it.
    void playBonusTune( const int tune )
    {
        // With MIDI music the function ends after the sound. Without that return PlayMusic would
        // be asked for the tune as well, which is the case this test exists to avoid.
        if ( Settings::Get().MusicMIDI() ) {
            AGG::PlaySound( M82::EXPERNCE, false );
            return;
        }
        AGG::PlayMusic( tune, false, false );
    }

    // The texts of an object that works once until something (a battle) resets it.
    struct BonusObjectTexts
    {
        // The key findBonusRow compares. Two rows with the same type would leave the later one
        // unreachable, because the search stops at the first match.
        MP2::MapObjectType type;
        // Shown when the visit gives its bonus. It holds the English text as the lookup key; the
        // handler passes it through gettext at the moment it is shown.
        const char * works;
        // Shown when the hero already carries a visit to this type of object. That path returns
        // before anything is recorded or played.
        const char * alreadyUsed;
    };

    // The rows decide which objects ActionToGoodLuckObject accepts: a type without a row makes it
    // return without a box or a record. The texts stay untranslated here because the table is a
    // compile-time constant, while the translation is looked up at run time.
    constexpr BonusObjectTexts luckObjectTexts[] = {
        { MP2::OBJ_FAERIE_RING, "Upon entering the mystical faerie ring, your army gains luck for its next battle.",
          "You enter the faerie ring, but nothing happens." },
        { MP2::OBJ_FOUNTAIN, "As you drink the sweet water, you gain luck for your next battle.",
          "You drink from the enchanted fountain, but nothing happens." },
        { MP2::OBJ_IDOL,
          "You've found an ancient and weathered stone idol.\nKissing it is supposed to be lucky, so you do. The stone is very cold to the "
          "touch.",
          "You've found an ancient and weathered stone idol.\nIt is supposed to grant luck to visitors, but since the stars are already "
          "smiling "
          "upon you, it does nothing." },
        { MP2::OBJ_MERMAID,
          "The magical, soothing beauty of the Mermaids reaches you and your crew.\nJust for a moment, you forget your worries and bask in "
          "the "
          "beauty of the moment.\nThe mermaids charms bless you with increased luck for your next combat.",
          "The mermaids silently entice you to return later and be blessed again." },
    };

    // One skill school. ActionToPrimarySkillObject and PrimarySkillOfObject both read these rows,
    // so changing the skill of a row changes what the visit teaches and what the query answers
    // together.
    struct PrimarySkillObject
    {
        MP2::MapObjectType type;
        // A Skill::Primary value. It goes unchanged to IncreasePrimarySkill and to the picture in
        // the box, so the skill shown is the one that was raised.
        int skill;
        const char * works;
        const char * alreadyUsed;
    };

    // Four objects, one per primary skill. For example, a visit to OBJ_FORT finds the first row,
    // raises DEFENSE by one and shows the soldiers' text with a "+1" picture.
    constexpr PrimarySkillObject primarySkillObjects[] = {
        { MP2::OBJ_FORT, Skill::Primary::DEFENSE, "The soldiers living in the fort teach you a few new defensive tricks.",
          "\"I'm sorry sir,\" The leader of the soldiers says, \"but you already know everything we have to teach.\"" },
        { MP2::OBJ_STANDING_STONES, Skill::Primary::POWER,
          "You've found a group of Druids worshipping at one of their strange stone edifices. Silently, they teach you new ways to cast "
          "spells.",
          "You've found a group of Druids worshipping at one of their strange stone edifices. Silently, the Druids turn you away, "
          "indicating "
          "they have nothing new to teach you." },
        { MP2::OBJ_WITCH_DOCTORS_HUT, Skill::Primary::KNOWLEDGE,
          "An Orcish witch doctor living in the hut deepens your knowledge of magic by showing you how to cast stones, read portents, and "
          "decipher the intricacies of chicken entrails.",
          "\"Go 'way!\", the witch doctor barks, \"you know all I know.\"" },
        { MP2::OBJ_MERCENARY_CAMP, Skill::Primary::ATTACK,
          "You've come upon a mercenary camp practicing their tactics. The mercenaries welcome you and your troops and invite you to train "
          "with them.",
          "You've come upon a mercenary camp practicing their tactics. \"You're too advanced for us,\" the mercenary captain says. \"We "
          "can "
          "teach nothing more.\"" },
    };

    // One morale site. The row holds no morale amount: the bonus itself comes from the recorded
    // visit, and what is stored here is the extra movement, the number of pictures and the two
    // texts.
    struct MoraleObject
    {
        MP2::MapObjectType type;
        // Added to the hero's move points on a visit that works. The Buoy and the Temple hold 0,
        // so the handler can add the value without a branch of its own for them.
        uint32_t movePoints;
        // The Temple blesses twice as much as the others, and shows it.
        int moraleSymbols;
        const char * works;
        const char * alreadyUsed;
    };

    // MovePointsOfMoraleObject reads the same rows as the visit handler, so the 800 points of the
    // Oasis and the 400 of the Watering Hole are set in this one place.
    constexpr MoraleObject moraleObjects[] = {
        { MP2::OBJ_BUOY, 0, 1, "Your men spot a navigational buoy, confirming that you are on course and increasing their morale.",
          "Your men spot a navigational buoy, confirming that you are on course." },
        { MP2::OBJ_OASIS, 800, 1,
          "A drink at the oasis fills your troops with strength and lifts their spirits.  You can travel a bit further today.",
          "The drink at the oasis is refreshing, but offers no further benefit. The oasis might help again if you fought a battle first." },
        { MP2::OBJ_TEMPLE, 0, 2, "A visit and a prayer at the temple raises the morale of your troops.",
          "It doesn't help to pray twice before a battle. Come back after you've fought." },
        { MP2::OBJ_WATERING_HOLE, 400, 1,
          "A drink at the watering hole fills your troops with strength and lifts their spirits. You can travel a bit further today.",
          "The drink at the watering hole is refreshing, but offers no further benefit. The watering hole might help again if you fought a "
          "battle first." },
    };

    // Linear search shared by the three object tables. Taking the array by reference lets the
    // compiler deduce its length, so a table can gain rows without a count to update. Any row type
    // with a `type` field fits. The result points into the table itself, which lives as long as
    // the program; null means the type has no row, and callers must test for it.
    template <typename Row, size_t count>
    const Row * findBonusRow( const Row ( &rows )[count], const MP2::MapObjectType type )
    {
        for ( const Row & row : rows ) {
            if ( row.type == type ) {
                return &row;
            }
        }
        return nullptr;
    }

    // Both fields are untranslated keys. The text still holds the %{spell} placeholder, which
    // ActionToShrine fills after translating, so a translation can put the spell's name where its
    // grammar needs it.
    struct ShrineTexts
    {
        const char * header;
        const char * text;
    };

    // Indexed by spell level minus one, so the order of the rows is part of the lookup: a level 2
    // spell reads index 1, the shrine of the 2nd Circle. ActionToShrine rejects levels outside 1
    // to 3 before it indexes; another row would need that check widened too.
    constexpr ShrineTexts shrineTexts[] = {
        { "Shrine of the 1st Circle", "You come across a small shrine attended by a group of novice acolytes.\nIn exchange for your "
                                      "protection, they agree to teach you a "
                                      "simple spell - '%{spell}'." },
        { "Shrine of the 2nd Circle", "You come across an ornate shrine attended by a group of rotund friars.\nIn exchange for your "
                                      "protection, they agree to teach you a "
                                      "spell - '%{spell}'." },
        { "Shrine of the 3rd Circle", "You come across a lavish shrine attended by a group of high priests.\nIn exchange for your "
                                      "protection, they agree to teach you a "
                                      "sophisticated spell - '%{spell}'." },
    };

    // The levels Xanadu's master asks of a hero, by its Diplomacy level (none, basic,
    // advanced, expert): the hero's level must exceed the bound.
    constexpr int xanaduLevelBounds[] = { 9, 7, 5, 3 };

    // Picks one of four untranslated texts from two independent facts: whether the hero has
    // already had its horse, and whether its army holds cavalry to improve. A repeat visit with
    // cavalry still offers better horses for the riders, so `used` alone cannot choose the text.
    // The caller translates the result.
    const char * stablesText( const bool used, const bool cavalry )
    {
        if ( !used ) {
            return cavalry
                       ? "As you approach the stables, the head groom appears, leading a fine looking war horse. \"This steed will help "
                         "speed you in your travels. Alas, he will grow tired in a week. You must also let me give better horses to "
                         "your mounted soldiers, their horses look shoddy and weak.\""
                       : "As you approach the stables, the head groom appears, leading a fine looking war horse. \"This steed will help "
                         "speed you in your travels. Alas, his endurance will wane with a lot of heavy riding, and you must return for "
                         "a fresh mount in a week. We also have many fine war horses which could benefit mounted soldiers, but you "
                         "have none we can help.\"";
        }
        return cavalry
                   ? "The head groom speaks to you, \"That is a fine looking horse you have. I am afraid we can give you no better, but "
                     "the "
                     "horses your cavalry are riding look to be of poor breeding stock. We have many trained war horses which would aid "
                     "your riders greatly. I insist you take them.\""
                   : "The head groom approaches you and speaks, \"You already have a fine horse, and have no inexperienced cavalry which "
                     "might make use of our trained war horses.\"";
    }
} // namespace

// Looks up the bound for the hero's Diplomacy level and compares strictly. With basic Diplomacy
// the bound is 7, so a level 7 hero is refused and a level 8 hero admitted; without the skill it
// takes level 10, with expert level 4.
bool IsAdmittedToXanadu( const Heroes & hero )
{
    // The clamped level is used directly as an index into the four bounds, which relies on the
    // skill levels running from NONE to EXPERT as 0 to 3. The clamp keeps an unexpected value from
    // reading outside the table.
    const int diplomacy = std::clamp( hero.GetLevelSkill( Skill::Secondary::DIPLOMACY ), static_cast<int>( Skill::Level::NONE ),
                                      static_cast<int>( Skill::Level::EXPERT ) );
    return hero.GetLevel() > xanaduLevelBounds[diplomacy];
}

// Subtracts the hero's experience from the threshold of its current level. With a threshold of
// 2000 and 1300 points held, the answer is 700. The result is a difference to add, not a total to
// set.
uint32_t ExperienceToNextLevel( const Heroes & hero )
{
    // A threshold beyond 32 bits reads as the largest 32-bit value, which no threshold
    // equals: a hero at the last reachable level has nothing left to learn.
    const uint32_t nextLevel = Heroes::GetExperienceFromLevel( hero.GetLevel() );
    const uint32_t experience = hero.GetExperience();
    // The second test also guards the unsigned subtraction below: if experience had reached or
    // passed the threshold, the difference would be zero or wrap round to a huge number.
    const bool reachable = nextLevel != std::numeric_limits<uint32_t>::max() && nextLevel > experience;
    return reachable ? nextLevel - experience : 0;
}

// Answers from the table the visit handler uses, without touching a hero. The 0 for a type without
// a row is a plain "no skill" mark that callers must check before raising anything.
int PrimarySkillOfObject( const MP2::MapObjectType type )
{
    const PrimarySkillObject * object = findBonusRow( primarySkillObjects, type );
    return object != nullptr ? object->skill : 0;
}

// A 0 has two meanings here: a morale object that adds no movement, such as the Temple, or a type
// that is no morale object at all. Callers that need to tell them apart cannot do it from this
// value.
uint32_t MovePointsOfMoraleObject( const MP2::MapObjectType type )
{
    const MoraleObject * object = findBonusRow( moraleObjects, type );
    return object != nullptr ? object->movePoints : 0;
}

// Finds the object's row, turns away a hero whose earlier visit still counts, and otherwise
// records the visit before it shows the box and adds the movement. An object without a row ends
// the call with nothing changed.
void ActionToGoodMoraleObject( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const MoraleObject * object = findBonusRow( moraleObjects, type );
    if ( object == nullptr ) {
        return;
    }

    const std::string header = MP2::StringObject( type, 1 );
    // The question names the object's type and no tile, so a drink at one oasis also uses up the
    // next oasis until the record lapses. Different types are asked about separately: an oasis
    // does not use up a temple.
    if ( hero.isObjectTypeVisited( type, Visit::LOCAL ) ) {
        ShowObjectMessage( header, Translation::gettext( object->alreadyUsed ) );
        return;
    }

    // This record is what raises the morale, so it belongs to the path that shows the `works`
    // text. Dropping it would leave the message without its bonus and let the hero collect the
    // move points again and again.
    hero.SetVisited( tileIndex, Visit::LOCAL );
    AGG::PlaySound( M82::GOODMRLE, false );
    const norvane::MoraleDialogElement morale( true );
    // The vector repeats a pointer to the same element, once per symbol: the Temple's 2 gives two
    // pictures from one object. The pointers own nothing, so `morale` has to stay alive until the
    // box below has closed.
    std::vector<const norvane::DialogElement *> elements( static_cast<size_t>( object->moraleSymbols ), &morale );
    ShowObjectMessage( header, Translation::gettext( object->works ), elements );
    hero.IncreaseMovePoints( object->movePoints );
    hero.SetVisitedWideTile( tileIndex, type, Visit::LOCAL );
}

// Follows the same path as the morale sites, but with nothing beyond the recorded visit to give:
// the hero's luck counts that record, so the sound and the box only announce it.
void ActionToGoodLuckObject( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const BonusObjectTexts * object = findBonusRow( luckObjectTexts, type );
    if ( object == nullptr ) {
        return;
    }

    const std::string header = MP2::StringObject( type, 1 );
    // Asked by type, not by tile: a second fountain does nothing while the first visit still
    // counts, but a faerie ring visited in the same stretch adds its own luck.
    if ( hero.isObjectTypeVisited( type, Visit::LOCAL ) ) {
        ShowObjectMessage( header, Translation::gettext( object->alreadyUsed ) );
        return;
    }

    hero.SetVisited( tileIndex, Visit::LOCAL );
    AGG::PlaySound( M82::GOODLUCK, false );
    const norvane::LuckDialogElement luck( true );
    ShowObjectMessage( header, Translation::gettext( object->works ), { &luck } );
}

// Handles the gazebo alone; any other type returns at once without a message or a record. The
// amount is fixed and does not depend on the hero's level.
void ActionToExperienceObject( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    if ( type != MP2::OBJ_GAZEBO ) {
        return;
    }

    const std::string header = MP2::StringObject( type, 1 );
    // Asked for this very tile, unlike the luck and morale sites: a hero taught at one gazebo can
    // still learn at another one on the map.
    if ( hero.isVisited( world.GetTiles( tileIndex ), Visit::LOCAL ) ) {
        ShowObjectMessage( header, Translation::gettext( "An old Knight appears on the steps of the gazebo. \"I am sorry, my liege, I have "
                                                         "taught you all I can.\"" ) );
        return;
    }

    // One constant feeds both the picture in the box and the experience granted after it, so the
    // number shown cannot drift from the number given.
    constexpr uint32_t gazeboExperience = 1000;
    playBonusTune( MUS::EXPERIENCE );
    const norvane::ExperienceDialogElement experience( static_cast<int32_t>( gazeboExperience ) );
    ShowObjectMessage( header,
                       Translation::gettext( "An old Knight appears on the steps of the gazebo. \"My liege, I will teach you all that I "
                                             "know to aid you in your travels.\"" ),
                       { &experience } );
    hero.SetVisited( tileIndex, Visit::LOCAL );
    hero.IncreaseExperience( gazeboExperience, false );
}

// Raises the skill named in the object's row by one, then records the tile and shows the result.
// The skill is already raised when the box opens.
void ActionToPrimarySkillObject( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const PrimarySkillObject * object = findBonusRow( primarySkillObjects, type );
    if ( object == nullptr ) {
        return;
    }

    const std::string header = MP2::StringObject( type, 1 );
    // The record is checked per tile, so two forts on a map teach the same hero one point of
    // defence each, while a second visit to either one gets the `alreadyUsed` text.
    if ( hero.isVisited( world.GetTiles( tileIndex ), Visit::LOCAL ) ) {
        ShowObjectMessage( header, Translation::gettext( object->alreadyUsed ) );
        return;
    }

    hero.IncreasePrimarySkill( object->skill );
    hero.SetVisited( tileIndex, Visit::LOCAL );
    const norvane::PrimarySkillDialogElement skill( object->skill, "+1" );
    ShowObjectMessage( header, Translation::gettext( object->works ), { &skill } );
    hero.SetVisitedWideTile( tileIndex, type, Visit::LOCAL );
}

// Builds one text step by step: the shrine's greeting with the spell's name, then a sentence for
// the reason the hero cannot learn it, if there is one. One box is shown per visit: either the
// book is missing, or one of the three branches for a hero with a book runs.
void ActionToShrine( Heroes & hero, const int32_t tileIndex )
{
    const Spell spell = world.GetTiles( tileIndex ).QuantitySpell();
    const int level = spell.Level();
    // Guards the table index below. A tile whose spell has another level ends the visit here,
    // without a box and without a record.
    if ( level < 1 || level > 3 ) {
        return;
    }

    const ShrineTexts & texts = shrineTexts[level - 1];
    const std::string header = Translation::gettext( texts.header );
    std::string text = Translation::gettext( texts.text );
    StringReplace( text, "%{spell}", spell.GetName() );

    if ( !hero.HaveSpellBook() ) {
        // The order of the tests matters: with the setting off, the purchase is not attempted at
        // all. With it on, BuySpellBook runs, and the "no Magic Book" text appears only if it
        // returns false.
        if ( !Settings::Get().ExtHeroBuySpellBookFromShrine() || !hero.BuySpellBook( nullptr, level ) ) {
            text += Translation::gettext( "\nUnfortunately, you have no Magic Book to record the spell with." );
            ShowObjectMessage( header, text );
        }
    }

    // Asked again rather than written as an else, because the purchase above may just have given
    // the hero its book. In that case the visit goes on and can teach the spell at once.
    if ( hero.HaveSpellBook() ) {
        // Only the book counts: a scroll carrying the spell does not teach it for good.
        if ( level == 3 && hero.GetLevelSkill( Skill::Secondary::WISDOM ) == Skill::Level::NONE ) {
            text += Translation::gettext(
                "\nUnfortunately, you do not have the wisdom to understand the spell, and you are unable to learn it." );
            ShowObjectMessage( header, text );
        }
        else if ( hero.HaveSpell( spell, true ) ) {
            text += Translation::gettext(
                "\nUnfortunately, you already have knowledge of this spell, so there is nothing more for them to teach you." );
            ShowObjectMessage( header, text );
        }
        else {
            AGG::PlaySound( M82::TREASURE, false );
            // The spell joins the book before the box is built, so the hero handed to the picture
            // already knows the spell.
            hero.AppendSpellToBook( spell, false );
            const norvane::SpellDialogElement spellElement( spell, &hero );
            ShowObjectMessage( header, text, { &spellElement } );
        }
    }

    // Reached whether or not the spell was learned. Nothing in this handler reads the record to
    // refuse a visit, so a hero turned away for want of a book or of Wisdom can come back later
    // and be taught.
    hero.SetVisited( tileIndex, Visit::GLOBAL );
}

// Takes the skill from the tile and chooses among three endings: no room for another skill, skill
// already known, or skill learned. The hut is recorded as visited after each of them, and that
// record does not stop a later visit from teaching.
void ActionToWitchsHut( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const Skill::Secondary skill = world.GetTiles( tileIndex ).QuantitySkill();
    // A hut without a valid skill has nothing to name in its text, so it is just recorded as
    // visited and no box opens.
    if ( !skill.isValid() ) {
        hero.SetVisited( tileIndex, Visit::GLOBAL );
        return;
    }

    const std::string header = MP2::StringObject( type, 1 );
    const char * skillName = Skill::Secondary::String( skill.Skill() );
    std::string text = Translation::gettext( "You approach the hut and observe a witch inside studying an ancient tome on %{skill}.\n \n" );
    StringReplace( text, "%{skill}", skillName );

    // Tested before the known-skill case, so a hero with no room left gets this answer even when
    // the witch's skill is among those it has.
    if ( hero.HasMaxSecondarySkill() ) {
        text += Translation::gettext( "As you approach, she turns and focuses her one glass eye on you.\n\"You already know everything you "
                                      "deserve to learn!\" the witch screeches. \"NOW GET OUT OF MY HOUSE!\"" );
        ShowObjectMessage( header, text );
    }
    else if ( hero.HasSecondarySkill( skill.Skill() ) ) {
        text +=
            Translation::gettext( "As you approach, she turns and speaks.\n\"You already know that which I would teach you. I can help you "
                                  "no further.\"" );
        ShowObjectMessage( header, text );
    }
    else {
        hero.LearnSkill( skill );
        text +=
            Translation::gettext( "An ancient and immortal witch living in a hut with bird's legs for stilts teaches you %{skill} for her "
                                  "own inscrutable purposes." );
        // The placeholder has to be replaced a second time: the first replacement ran before this
        // sentence was appended, and its own %{skill} would otherwise be shown to the player as
        // written.
        StringReplace( text, "%{skill}", skillName );
        const norvane::SecondarySkillDialogElement skillElement( skill, hero );
        ShowObjectMessage( header, text, { &skillElement } );
    }

    hero.SetVisited( tileIndex, Visit::GLOBAL );
}

// Raises the hero to its next level, for a price or for free. The visit is recorded only after the
// hero has paid or met a free offer, so a hero that cannot pay or says no may return to the same
// tree.
void ActionToTreeKnowledge( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const Maps::Tiles & tile = world.GetTiles( tileIndex );
    const std::string header = MP2::StringObject( type, 1 );
    if ( hero.isVisited( tile, Visit::LOCAL ) ) {
        ShowObjectMessage( header,
                           Translation::gettext( "Upon your approach, the tree opens its eyes in delight. \"It is good to see you, my "
                                                 "student. I hope my teachings have helped you.\"" ) );
        return;
    }

    const Funds price = tile.QuantityFunds();
    // The same price in a second form: `price` is what the kingdom is tested for and charged,
    // while this pair supplies the resource name and the count for the texts.
    const ResourceCount priceCount = tile.QuantityResourceCount();
    Kingdom & kingdom = world.GetKingdom( hero.GetColor() );
    const norvane::CustomImageDialogElement picture( norvane::AGG::GetICN( ICN::EXPMRL, 4 ) );

    // The tree asks a price only when there is an amount to pay: bytes that name a resource
    // with nothing of it (a map's own bytes kept on loading) make a free offer.
    if ( price.GetValidItemsCount() > 0 ) {
        // Checked before the question is asked, so YES is never offered to a kingdom that cannot
        // pay. This refusal leaves no record and takes nothing.
        if ( !kingdom.AllowPayment( price ) ) {
            std::string text = Translation::gettext( "Tears brim in the eyes of the tree." );
            text += '\n';
            text += Translation::gettext( "\"I need %{count} %{res}.\"" );
            text += '\n';
            text += Translation::gettext( "it whispers. (sniff) \"Well, come back when you can pay me.\"" );
            StringReplace( text, "%{res}", Resource::String( priceCount.resourceType ) );
            StringReplace( text, "%{count}", priceCount.count );
            ShowObjectMessage( header, text );
            return;
        }

        std::string text = Translation::gettext( "Upon your approach, the tree opens its eyes in delight." );
        text += '\n';
        text +=
            Translation::gettext( "\"Ahh, an adventurer! I will be happy to teach you a little of what I have learned over the ages for a "
                                  "mere %{count} %{res}.\"" );
        text += '\n';
        text += Translation::gettext( "(Just bury it around my roots.)" );
        StringReplace( text, "%{res}", Resource::String( priceCount.resourceType ) );
        StringReplace( text, "%{count}", priceCount.count );
        // Anything but YES leaves before the payment and the record below, so the tree stays open
        // to the hero at the same price.
        if ( ShowObjectMessage( header, text, { &picture }, Dialog::BUTTONS_YES_NO ) != Dialog::YES ) {
            return;
        }
    }
    else {
        ShowObjectMessage(
            header,
            Translation::gettext( "Upon your approach, the tree opens its eyes in delight. \"Ahh, an adventurer! Allow me to "
                                  "teach you a little of what I have learned over the ages.\"" ),
            { &picture } );
    }

    // Both kinds of offer come through here. For a free one the price has no valid items, so there
    // is nothing to charge and no separate branch is needed.
    kingdom.OddFundsResource( price );
    hero.SetVisited( tileIndex, Visit::LOCAL );

    // The amount is worked out from the hero's state at this moment and lands exactly on the
    // threshold: with 1500 points and a threshold of 2000, the hero gets 500. Experience already
    // gathered towards the level therefore shortens the gift.
    hero.IncreaseExperience( ExperienceToNextLevel( hero ), false );
}

// Fills the hero's spell points up to the maximum, unless it is full already or has drunk from a
// well whose record still counts.
void ActionToMagicWell( Heroes & hero, const int32_t tileIndex )
{
    const std::string header = MP2::StringObject( MP2::OBJ_MAGIC_WELL, 1 );
    const uint32_t maximum = hero.GetMaxSpellPoints();

    // Compared with >= because a hero can hold more than its maximum, for instance after an
    // artesian spring. With a maximum of 50 and 100 points held, the well leaves the 100 alone.
    // Since this test comes first and records nothing, a full hero keeps its drink for later the
    // same day.
    if ( hero.GetSpellPoints() >= maximum ) {
        ShowObjectMessage( header,
                           Translation::gettext( "A drink at the well is supposed to restore your spell points, but you are already at "
                                                 "maximum." ) );
        return;
    }
    if ( hero.isObjectTypeVisited( MP2::OBJ_MAGIC_WELL, Visit::LOCAL ) ) {
        ShowObjectMessage( header, Translation::gettext( "A second drink at the well in one day will not help you." ) );
        return;
    }

    hero.SetVisited( tileIndex, Visit::LOCAL );
    hero.SetSpellPoints( maximum );
    ShowObjectMessage( header, Translation::gettext( "A drink from the well has restored your spell points to maximum." ) );
}

// Sets the hero's spell points to twice their maximum, provided no kingdom has used this spring
// during the week. The three cases share the record at the end.
void ActionToArtesianSpring( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const std::string header = MP2::StringObject( type, 1 );
    // Doubled in 64 bits, since twice a large 32-bit maximum would wrap round. The comparison with
    // the hero's points below then works on the true value.
    const uint64_t target = uint64_t{ 2 } * hero.GetMaxSpellPoints();

    // Asks about every kingdom, not just the hero's own: a drink taken by one player closes the
    // spring to the others.
    if ( world.isAnyKingdomVisited( type, tileIndex ) ) {
        ShowObjectMessage( header,
                           Translation::gettext( "The spring only refills once a week, and someone's already been here this week." ) );
    }
    else if ( hero.GetSpellPoints() == target ) {
        ShowObjectMessage( header,
                           Translation::gettext( "A drink at the spring is supposed to give you twice your normal spell points, but you "
                                                 "are already at that level." ) );
    }
    else {
        playBonusTune( MUS::WATERSPRING );
        // Twice the maximum, also downwards: a hero holding more drinks its reserve away.
        hero.SetSpellPoints( static_cast<uint32_t>( std::min<uint64_t>( target, std::numeric_limits<uint32_t>::max() ) ) );
        ShowObjectMessage( header,
                           Translation::gettext( "A drink from the spring fills your blood with magic! You have twice your normal spell "
                                                 "points in reserve." ) );
    }

    // Runs after all three cases, so a hero already at the doubled level leaves the same record as
    // one that drank.
    hero.SetVisitedWideTile( tileIndex, type, Visit::GLOBAL );
}

// A visit ends in one of three ways: refused as a former student, refused as unworthy, or trained
// by one point in each primary skill. Only the training leaves a record, and it counts for this
// tile, so another Xanadu can still train the hero.
void ActionToXanadu( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const std::string header = MP2::StringObject( type, 1 );
    if ( hero.isVisited( world.GetTiles( tileIndex ), Visit::LOCAL ) ) {
        ShowObjectMessage( header,
                           Translation::gettext( "Recognizing you, the butler refuses to admit you. \"The master,\" he says, \"will not "
                                                 "see the same student twice.\"" ) );
        return;
    }

    if ( !IsAdmittedToXanadu( hero ) ) {
        // No record: the hero may come back once famous or diplomatic enough.
        ShowObjectMessage( header,
                           Translation::gettext( "The butler opens the door and looks you up and down. \"You are neither famous nor "
                                                 "diplomatic enough to be admitted to see my master,\" he sniffs. \"Come back when "
                                                 "you think yourself worthy.\"" ) );
        return;
    }

    ShowObjectMessage( header,
                       Translation::gettext( "The butler admits you to see the master of the house. He trains you in the four skills "
                                             "a hero should know." ) );
    hero.IncreasePrimarySkill( Skill::Primary::ATTACK );
    hero.IncreasePrimarySkill( Skill::Primary::DEFENSE );
    hero.IncreasePrimarySkill( Skill::Primary::KNOWLEDGE );
    hero.IncreasePrimarySkill( Skill::Primary::POWER );
    hero.SetVisited( tileIndex, Visit::LOCAL );
}

// Lets the player choose one primary skill to raise. The check goes by type, so a visit to one
// arena closes the others to this hero as long as the record lasts.
void ActionToArena( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    if ( hero.isObjectTypeVisited( type, Visit::LOCAL ) ) {
        ShowObjectMessage( MP2::StringObject( type, 1 ), Translation::gettext( "The Arena guards turn you away." ) );
        return;
    }

    hero.SetVisited( tileIndex, Visit::LOCAL );
    AGG::PlaySound( M82::EXPERNCE, false );
    // The dialog's answer goes straight to the hero with no branch for a refusal, and the visit is
    // recorded before it opens.
    hero.IncreasePrimarySkill( Dialog::SelectSkillFromArena() );
}

// Two separate gifts meet here: the hero's own horse, which depends on the visit record, and
// better horses for its cavalry, which do not. A hero that returns with new cavalry gets them
// upgraded without gaining move points again.
void ActionToStables( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const bool cavalry = hero.GetArmy().HasMonster( Monster( Monster::CAVALRY ) );
    // Read before the visit is recorded below. Taken afterwards, it would count the present visit
    // and the hero would never get its horse.
    const bool used = hero.isObjectTypeVisited( type, Visit::LOCAL );
    const std::string text = Translation::gettext( stablesText( used, cavalry ) );

    if ( !used ) {
        hero.SetVisited( tileIndex, Visit::LOCAL );
        AGG::PlaySound( M82::EXPERNCE, false );
        hero.IncreaseMovePoints( 400 );
    }

    if ( cavalry ) {
        // The text is handed on rather than shown here, so the upgrade and the groom's words come
        // from one call and no second box opens in this function.
        ActionToUpgradeArmyObject( hero, type, text );
    }
    else {
        ShowObjectMessage( MP2::StringObject( type, 1 ), text );
    }
}

// Trades part of the army for experience. The army reports what it lost, and that number, limited
// to what the types can hold, becomes the gain; a report of 0 brings the text about resisting the
// song instead.
void ActionToSirens( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const std::string header = MP2::StringObject( type, 1 );
    if ( hero.isObjectTypeVisited( type, Visit::LOCAL ) ) {
        ShowObjectMessage( header,
                           Translation::gettext( "You have your crew stop up their ears with wax before the sirens' eerie song has any "
                                                 "chance of luring them to a watery grave." ) );
        return;
    }

    hero.MovePointsScaleFixed();
    const uint64_t lost = hero.GetArmy().ActionToSirens();
    // Experience is 32-bit and the element's amount signed: both stop at their limits.
    const auto experience = static_cast<uint32_t>( std::min<uint64_t>( lost, std::numeric_limits<uint32_t>::max() ) );

    if ( experience > 0 ) {
        AGG::PlaySound( M82::EXPERNCE, false );
        std::string text =
            Translation::gettext( "An eerie wailing song emanates from the sirens perched upon the rocks. Many of your crew fall "
                                  "under its spell, and dive into the water where they drown. You are now wiser for the "
                                  "visit, and gain %{exp} experience." );
        StringReplace( text, "%{exp}", std::to_string( experience ) );
        const norvane::ExperienceDialogElement element(
            static_cast<int32_t>( std::min<uint32_t>( experience, std::numeric_limits<int32_t>::max() ) ) );
        ShowObjectMessage( header, text, { &element } );
        hero.IncreaseExperience( experience, false );
    }
    else {
        ShowObjectMessage( header,
                           Translation::gettext( "As the sirens sing their eerie song, your small, determined army manages to overcome "
                                                 "the urge to dive headlong into the sea." ) );
    }

    // Recorded also when the army lost nothing, so the next sirens meet a crew with wax in its
    // ears while the record lasts.
    hero.SetVisited( tileIndex, Visit::LOCAL );
}
