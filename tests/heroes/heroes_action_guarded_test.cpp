// Visits of the guarded sites, the daemon cave, the sphinx and map events through the
// dispatcher, on the shared object-visit stage: the answers given, the battles won or
// lost, and what the treasury, the hero, the tile, the visit lists and the boxes show
// afterwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "artifact.h"
#include "color.h"
#include "heroes.h"
#include "heroes_action.h"
#include "icn.h"
#include "kingdom.h"
#include "kit_dialogs.h"
#include "kit_map_objects.h"
#include "kit_mp2.h"
#include "kit_world.h"
#include "m82.h"
#include "maps.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "object_visit.h"
#include "resource.h"
#include "skill.h"
#include "spell.h"
#include "world.h"

namespace {
    // A 6 x 6 grass map: the site stands at 14, the hero beside it at 20.
    constexpr int32_t guardedSiteIndex = 14;
    // With six tiles to a row, 14 is column 2 of row 2 and 20 is column 2 of row 3, so the hero
    // stands directly below the site.
    constexpr int32_t guardedHeroIndex = 20;
    // Goes through the same setters as a real artifact, so a case without one needs no branch of
    // its own. The tile then reports an artifact that is not valid.
    constexpr int guardedNoArtifact = Artifact::UNKNOWN;
    // Differs from the 1000 points the demon gives, so a hero's experience tells which of the two
    // ways through the cave was taken.
    constexpr uint32_t guardedBattleExperience = 300;

    // The keys that close the boxes of a visit, one box (or typed key) per poll.
    enum class Key
    {
        // Sent as Return. It agrees to a question and also closes a plain notice, which is why the
        // key lists below often end with one more YES than there are questions.
        YES,
        NO
    };

    // Each case runs in the same order: stage() builds a new world, the case fills the site and
    // the hero, press() and type() queue the input, scriptBattles() sets the outcome, and visit()
    // runs it all. The helpers below then read the results from the world. Input has to be queued
    // before visit(), because the dialogs take it while the hero's action is still running.
    class GuardedVisit : public visit_test::ObjectVisit
    {
    protected:
        // A world with the one object and the Blue hero (a troop of peasants, an empty treasury)
        // beside it, or on it for an event. Battles give the winner a fixed experience.
        kit::HeroStub & stage( const MP2::MapObjectType type, const int32_t heroIndex = guardedHeroIndex )
        {
            // The map is built first and the hero placed afterwards, since placing a hero needs
            // the tiles to exist. Contents such as gold, variant or spell are left to the caller,
            // who sets them on the finished tile.
            kit::WorldBuilder builder( 6, 6 );
            builder.record( guardedSiteIndex ) = kit::objectRecord( type, 0, 9 );
            buildWorld( builder );
            // The returned reference belongs to the world just built, so a case must take a new
            // one from its own call to stage().
            kit::HeroStub & hero = placeHero( heroIndex, 1 );
            // Gives the hero an army to go into battle with. Its strength does not matter, because
            // the outcome of a fight comes from the script.
            hero.GetArmy().JoinTroop( Monster( Monster::PEASANT ), 20, true );
            // Starting from zero lets a case compare the treasury after the visit directly with
            // the amount gained.
            setTreasury( 0 );
            setBattleExperience( guardedBattleExperience );
            return hero;
        }

        // Sets the treasury to exactly this much gold and to zero of every other resource. It can
        // be called again in the middle of a test to forget earlier gains.
        static void setTreasury( const uint32_t gold )
        {
            Kingdom & kingdom = blue();
            // Taking away exactly what the kingdom owns leaves nothing, so the addition on the
            // next line sets the gold instead of adding to an unknown starting sum.
            kingdom.OddFundsResource( kingdom.GetFunds() );
            kingdom.AddFundsResource( Funds( Resource::GOLD, gold ) );
        }

        // Fills the slots that are still free. The filler differs from the necklace the cases ask
        // about, so hasArtifact() still answers false for a hero who was refused the reward.
        static void fillBag( kit::HeroStub & hero )
        {
            // The same artifact is pushed again and again, so the loop ends only because the bag
            // takes duplicates.
            while ( !hero.IsFullBagArtifacts() ) {
                hero.bag.PushArtifact( Artifact( Artifact::MEDAL_OF_COURAGE ) );
            }
        }

        // Looks in the bag itself, so it also works for a hero who has already left the map.
        static bool hasArtifact( const kit::HeroStub & hero, const int artifact )
        {
            return hero.bag.isPresentArtifact( Artifact( artifact ) );
        }

        // Adds to the end of the input queue, so calls to press() and type() must follow the order
        // in which the dialogs will open.
        void press( const std::vector<Key> & keys )
        {
            for ( const Key key : keys ) {
                // Each key is a poll of its own. Two keys in one poll could both reach the same
                // box and leave the next one without an answer.
                events().addPolls( { kit::keyStroke( key == Key::YES ? SDLK_RETURN : SDLK_ESCAPE ) } );
            }
        }

        // Typed into the line the sphinx asks for, then confirmed.
        void type( const std::string & letters )
        {
            // SDL key codes of lower-case letters and of the space equal their character codes, so
            // "a fire" can be sent letter by letter without a table. Capitals have no such key
            // codes.
            for ( const char letter : letters ) {
                events().addPolls( { kit::keyStroke( letter ) } );
            }
            // Sent for an empty string too, which is how a case confirms the line without having
            // typed anything.
            events().addPolls( { kit::keyStroke( SDLK_RETURN ) } );
        }

        // Runs the action to its end and returns the text of everything shown meanwhile. The index
        // is the tile being visited, which need not be the tile the hero stands on.
        std::string visit( Heroes & hero, const int32_t index = guardedSiteIndex )
        {
            // Has to be noted before the action starts, or heard() would miss the first sounds of
            // this visit.
            _heardBefore = audioRequests().size();
            return shown( [&hero, index] { hero.Action( index, true ); } );
        }

        // The sounds asked for since the last visit began, by name: any pick-up sound is "pickup".
        std::string heard() const
        {
            // The names are joined in the order of the requests, so an expected string checks the
            // order of the sounds as well as their presence.
            std::string names;
            for ( size_t i = _heardBefore; i < audioRequests().size(); ++i ) {
                const std::string & request = audioRequests()[i];
                std::string name = request;
                // The prefix is six characters long, so the number starts at position 6. A sound
                // without a name below keeps its raw request text and so shows up in a failed
                // comparison instead of vanishing.
                if ( request.compare( 0, 6, "sound " ) == 0 ) {
                    const int id = std::stoi( request.substr( 6 ) );
                    if ( id == M82::TREASURE ) {
                        name = "treasure";
                    }
                    else if ( id == M82::BADLUCK ) {
                        name = "bad luck";
                    }
                    else if ( id == M82::BADMRLE ) {
                        name = "bad morale";
                    }
                    else if ( id == M82::KILLFADE ) {
                        name = "killfade";
                    }
                    else if ( id >= M82::PICKUP01 && id <= M82::PICKUP07 ) {
                        // Seven sound numbers share one name, so an expectation does not depend on
                        // which of them was picked.
                        name = "pickup";
                    }
                }
                else {
                    // Tunes belong to the dispatcher.
                    continue;
                }
                // The first name goes in bare and later ones after a comma: "treasure" followed by
                // "pickup" gives "treasure, pickup".
                names += names.empty() ? name : ", " + name;
            }
            return names;
        }

        // The boxes of an echo, each as its header and text without the key hints.
        static std::vector<std::string> boxes( const std::string & echo )
        {
            // A box lies between two of these rules, so the rules are read in pairs, one opening
            // and one closing.
            static const std::string rule = "----------\n";
            std::vector<std::string> found;
            size_t start = echo.find( rule );
            while ( start != std::string::npos ) {
                const size_t end = echo.find( rule, start + rule.size() );
                if ( end == std::string::npos ) {
                    // An opening rule without a closing one is dropped, so an unfinished box at
                    // the end of the echo does not count.
                    break;
                }
                // Both ends leave out the rules themselves, and what remains starts with the
                // header line.
                std::string box = echo.substr( start + rule.size(), end - start - rule.size() );
                // If there is no hint, find() gives npos and substr() keeps the whole box.
                // Otherwise the text is cut at the first "Press ", so an expected message must not
                // contain that word itself.
                const size_t hints = box.find( "Press " );
                found.push_back( box.substr( 0, hints ) );
                // The search goes on behind the closing rule. Starting at it would take it for the
                // opening of the next box and return the text between two boxes.
                start = echo.find( rule, end + rule.size() );
            }
            return found;
        }

        // Whether the hero still stands on the map in its kingdom.
        static bool alive( const Heroes & hero, const int32_t index = guardedHeroIndex )
        {
            // Asks the tile and not the hero object, which still exists after a defeat. Pass the
            // hero's own tile if it is not the default one.
            return world.GetTiles( index ).GetHeroes() == &hero;
        }

        // Looks the tile up on each call, because stage() builds a new world for every case and a
        // kept reference would belong to the old one.
        static Maps::Tiles & site() { return world.GetTiles( guardedSiteIndex ); }

        // A kingdom's visits are stored by tile and object type together, so the question uses the
        // object that stands there now.
        static bool visitedByKingdom() { return blue().isVisited( guardedSiteIndex, site().GetObject( false ) ); }

        // Local visits belong to this one hero, unlike the kingdom's list above. In these tests
        // they mark the sites whose morale or luck penalty the hero has taken.
        static bool visitedByHero( const Heroes & hero ) { return hero.isVisited( site(), Visit::LOCAL ); }

    private:
        // An index into the list of audio requests, which keeps growing through the cases of one
        // test. Requests before it belong to earlier cases or to the staging.
        size_t _heardBefore{ 0 };
    };
} // namespace

// Three outcomes are told apart: a won search pays and marks the site for the kingdom, an empty
// site also marks the hero and costs morale, and a refusal or a defeat leaves both the contents
// and the visit lists untouched.
TEST_F( GuardedVisit, GraveyardsAndWrecksAreSearchedAfterABattleOrCostMoraleWhenEmpty )
{
    // The fields up to "win" set the stage and the rest are expectations. The rows below fill them
    // by position, so a new field has to be added to every row at the same place.
    struct Case
    {
        const char * name;
        MP2::MapObjectType type;
        // The site's gold, in whole coins; a shipwreck's comes from its variant instead.
        uint32_t gold;
        // Zero means that the site has no variant and that the setter is not called at all.
        uint8_t variant;
        int artifact;
        // Decides whether an artifact can be taken or is replaced by gold.
        bool fullBag;
        std::vector<Key> keys;
        // Has no effect in rows that expect no battle, such as a refusal or an empty site.
        bool win;
        // Expected.
        int32_t goldGained;
        // About the necklace alone. It stays false when a full bag turned the artifact into gold.
        bool artifactTaken;
        size_t battles;
        bool heroAlive;
        // True just for the two empty sites, where the hero has paid with morale.
        bool localVisit;
        bool kingdomVisit;
        // Also true of a site that held nothing from the start, since the check looks at the
        // contents and not at a change.
        bool siteEmptied;
        // Compared as a part of the last box, while the sounds in the next field must match in
        // full.
        std::string lastText;
        std::string sounds;
    };
    const std::string won = "Upon defeating the Zombies you search the graves and find something!";
    const std::string ghosts = "Upon defeating the Ghosts you sift through the debris and find something!";
    const std::string skeletons = "Upon defeating the Skeletons you sift through the debris and find something!";
    // The amounts are chosen so that each source of gold can be recognised. A graveyard with 1000
    // gold pays 1000 beside its artifact, but 2000 to a full bag, so a handler that added the two
    // would show 3000. The shipwreck holding just an artifact pays 0 or 5000 in the same way.
    const Case cases[] = {
        { "refusing the search changes nothing",
          MP2::OBJ_GRAVEYARD,
          1000,
          0,
          Artifact::ARCANE_NECKLACE_OF_MAGIC,
          false,
          { Key::NO },
          true,
          0,
          false,
          0,
          true,
          false,
          false,
          false,
          "Do you want to search the graves?",
          "" },
        { "a won graveyard gives its artifact and its gold",
          MP2::OBJ_GRAVEYARD,
          1000,
          0,
          Artifact::ARCANE_NECKLACE_OF_MAGIC,
          false,
          { Key::YES, Key::YES },
          true,
          1000,
          true,
          1,
          true,
          false,
          true,
          true,
          won,
          "" },
        { "a full bag gets 2000 gold at a graveyard in place of the artifact and its gold",
          MP2::OBJ_GRAVEYARD,
          1000,
          0,
          Artifact::ARCANE_NECKLACE_OF_MAGIC,
          true,
          { Key::YES, Key::YES },
          true,
          2000,
          false,
          1,
          true,
          false,
          true,
          true,
          won,
          "" },
        { "a shipwreck pays the gold of its variant",
          MP2::OBJ_SHIPWRECK,
          0,
          2,
          guardedNoArtifact,
          false,
          { Key::YES, Key::YES },
          true,
          2000,
          false,
          1,
          true,
          false,
          true,
          true,
          ghosts,
          "" },
        { "a shipwreck that holds only an artifact is fought for it",
          MP2::OBJ_SHIPWRECK,
          0,
          4,
          Artifact::ARCANE_NECKLACE_OF_MAGIC,
          false,
          { Key::YES, Key::YES },
          true,
          0,
          true,
          1,
          true,
          false,
          true,
          true,
          ghosts,
          "" },
        { "that shipwreck pays 5000 gold to a full bag",
          MP2::OBJ_SHIPWRECK,
          0,
          4,
          Artifact::ARCANE_NECKLACE_OF_MAGIC,
          true,
          { Key::YES, Key::YES },
          true,
          5000,
          false,
          1,
          true,
          false,
          true,
          true,
          ghosts,
          "" },
        // The ship's first content byte is its resource, not an artifact: nothing is ever paid in its place.
        { "a derelict ship pays its own gold to a full bag",
          MP2::OBJ_DERELICT_SHIP,
          5000,
          0,
          guardedNoArtifact,
          true,
          { Key::YES, Key::YES },
          true,
          5000,
          false,
          1,
          true,
          false,
          true,
          true,
          skeletons,
          "" },
        { "an empty graveyard costs morale without a fight",
          MP2::OBJ_GRAVEYARD,
          0,
          0,
          guardedNoArtifact,
          false,
          { Key::YES, Key::YES },
          true,
          0,
          false,
          0,
          true,
          true,
          true,
          true,
          "You spend several hours searching the graves and find nothing. Such a despicable act reduces your army's morale.",
          "bad morale" },
        { "an empty derelict ship says so in its own words",
          MP2::OBJ_DERELICT_SHIP,
          0,
          0,
          guardedNoArtifact,
          false,
          { Key::YES, Key::YES },
          true,
          0,
          false,
          0,
          true,
          true,
          true,
          true,
          "You spend several hours sifting through the debris and find nothing. Such a despicable act reduces your army's morale.",
          "bad morale" },
        { "a lost battle ends the hero and leaves the site as it was",
          MP2::OBJ_GRAVEYARD,
          1000,
          0,
          Artifact::ARCANE_NECKLACE_OF_MAGIC,
          false,
          { Key::YES },
          false,
          0,
          false,
          1,
          false,
          false,
          false,
          false,
          "Do you want to search the graves?",
          "killfade" },
    };

    // Every case starts from a world of its own, so an emptied site or a lost hero cannot affect
    // the next row.
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( c.type );
        if ( c.gold > 0 ) {
            // Written to the finished tile, because the contents are part of the tile and a new
            // stage would wipe them.
            site().QuantitySetResource( Resource::GOLD, c.gold );
        }
        // The variant shares its byte with the gold: only a shipwreck has one.
        if ( c.variant != 0 ) {
            site().QuantitySetVariant( c.variant );
        }
        // Done for every row, including those without an artifact, so the tile does not keep
        // whatever the build left in that place.
        site().QuantitySetArtifact( Artifact( c.artifact ) );
        if ( c.fullBag ) {
            fillBag( hero );
        }
        press( c.keys );
        scriptBattles( { c.win } );
        // The list of battles is not cleared between cases, so their number is taken as a
        // difference.
        const size_t battlesBefore = battleTiles().size();

        const std::vector<std::string> shownBoxes = boxes( visit( hero ) );

        EXPECT_EQ( blue().GetFunds().gold, c.goldGained );
        EXPECT_EQ( hasArtifact( hero, Artifact::ARCANE_NECKLACE_OF_MAGIC ), c.artifactTaken );
        EXPECT_EQ( battleTiles().size() - battlesBefore, c.battles );
        EXPECT_EQ( alive( hero ), c.heroAlive );
        // The fixed 300 points go to a hero who fought and survived. No fight gives 0 and so does
        // a lost one, so the expression needs both conditions.
        EXPECT_EQ( hero.GetExperience(), c.heroAlive && c.battles > 0 ? guardedBattleExperience : 0U );
        EXPECT_EQ( visitedByHero( hero ), c.localVisit );
        EXPECT_EQ( visitedByKingdom(), c.kingdomVisit );
        // Both parts must be gone. A graveyard that paid its gold but kept the artifact would
        // count as not emptied.
        EXPECT_EQ( site().QuantityGold() == 0 && !site().QuantityArtifact().isValid(), c.siteEmptied );
        EXPECT_EQ( site().GetObject( false ), c.type ) << "the site stays on the map";
        // Stops the whole test instead of going on, because front() and back() on an empty list
        // are undefined behaviour.
        ASSERT_FALSE( shownBoxes.empty() );
        // The first box carries the name of the site as its header. After a refusal or a defeat it
        // is the same box as the last one.
        EXPECT_TRUE( visit_test::echoHas( shownBoxes.front(), MP2::StringObject( c.type, 1 ) ) ) << shownBoxes.front();
        EXPECT_TRUE( visit_test::echoHas( shownBoxes.back(), c.lastText ) ) << shownBoxes.back();
        EXPECT_EQ( heard(), c.sounds );
    }
}

// Learning needs three things at once: a won battle, a book and expert wisdom. The rows take them
// away one by one. A won battle uses the spell up even when the hero could not learn it, while a
// refusal or a defeat keeps it.
TEST_F( GuardedVisit, APyramidTeachesItsSpellOnlyToAnExpertInWisdomWithABook )
{
    struct Case
    {
        const char * name;
        // Spell::NONE makes the pyramid empty from the start, which leads to the luck penalty
        // instead of a battle.
        int spell;
        bool book;
        // A level and not a yes or no, so that ADVANCED can test the step just below the one
        // required.
        int wisdom;
        std::vector<Key> keys;
        bool win;
        // Expected.
        bool learnt;
        bool heroAlive;
        // Set in the empty pyramid alone, where the hero has paid with luck.
        bool localVisit;
        bool kingdomVisit;
        // Tells whether the tile still has a spell, not whether it was learnt. For the advanced
        // wizard both are false.
        bool spellKept;
        // Every text listed must appear in the last box.
        std::vector<std::string> lastTexts;
        std::string sounds;
    };
    // Takes the spell's name from the spell itself, so the text follows the name the game uses.
    // The two failure rows append their reason after a line break, which also checks that both
    // parts share one box.
    const std::string glyph =
        std::string( "Upon defeating the monsters, you decipher an ancient glyph on the wall, telling the secret of the spell - '" ) +
        Spell( Spell::ARMAGEDDON ).GetName() + "'.";
    const Case cases[] = {
        { "refusing the search changes nothing",
          Spell::ARMAGEDDON,
          true,
          Skill::Level::EXPERT,
          { Key::NO },
          true,
          false,
          true,
          false,
          false,
          true,
          { "Will you search?" },
          "" },
        { "an expert with a book learns the spell",
          Spell::ARMAGEDDON,
          true,
          Skill::Level::EXPERT,
          { Key::YES, Key::YES },
          true,
          true,
          true,
          false,
          true,
          false,
          { glyph },
          "" },
        { "an advanced wizard cannot understand it",
          Spell::ARMAGEDDON,
          true,
          Skill::Level::ADVANCED,
          { Key::YES, Key::YES },
          true,
          false,
          true,
          false,
          true,
          false,
          { glyph + "\nUnfortunately, you do not have the wisdom to understand the spell, and you are unable to learn it." },
          "" },
        { "an expert without a book has nowhere to write it",
          Spell::ARMAGEDDON,
          false,
          Skill::Level::EXPERT,
          { Key::YES, Key::YES },
          true,
          false,
          true,
          false,
          true,
          false,
          { glyph + "\nUnfortunately, you have no Magic Book to record the spell with." },
          "" },
        { "a lost battle keeps the spell for the next visitor",
          Spell::ARMAGEDDON,
          true,
          Skill::Level::EXPERT,
          { Key::YES },
          false,
          false,
          false,
          false,
          false,
          true,
          { "Will you search?" },
          "killfade" },
        { "an empty pyramid costs luck",
          Spell::NONE,
          true,
          Skill::Level::EXPERT,
          { Key::YES, Key::YES },
          true,
          false,
          true,
          true,
          true,
          false,
          { "Routine exploration reveals that the pyramid is completely empty." },
          "bad luck" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( MP2::OBJ_PYRAMID );
        // Has to follow stage(), which replaces the tile.
        site().QuantitySetSpell( c.spell );
        if ( c.book ) {
            // The hero starts without a book, so a row that says false just skips this.
            hero.SpellBookActivate();
        }
        // Sets the level directly on the stub, so no skill has to be learnt step by step and no
        // dialog opens for it.
        hero.skillLevels[Skill::Secondary::WISDOM] = c.wisdom;
        press( c.keys );
        scriptBattles( { c.win } );

        const std::vector<std::string> shownBoxes = boxes( visit( hero ) );

        // Asks for the one spell used by the rows, so it is false for the empty pyramid as well.
        EXPECT_EQ( hero.spellBook.isPresentSpell( Spell( Spell::ARMAGEDDON ) ), c.learnt );
        EXPECT_EQ( alive( hero ), c.heroAlive );
        EXPECT_EQ( visitedByHero( hero ), c.localVisit );
        EXPECT_EQ( visitedByKingdom(), c.kingdomVisit );
        EXPECT_EQ( site().QuantitySpell().isValid(), c.spellKept );
        ASSERT_FALSE( shownBoxes.empty() );
        EXPECT_TRUE( visit_test::echoHas( shownBoxes.front(), "Pyramid" ) );
        for ( const std::string & text : c.lastTexts ) {
            EXPECT_TRUE( visit_test::echoHas( shownBoxes.back(), text ) ) << shownBoxes.back();
        }
        EXPECT_EQ( heard(), c.sounds );
    }
}

// The keys choose the path: the first enters, the second fights the servants (YES) or faces the
// demon (NO), and the third closes the result or answers the ransom. The servants pay the same for
// every variant, while the demon's reward depends on it. Entering is enough to empty the cave and
// record the visit, even if the hero dies inside.
TEST_F( GuardedVisit, TheDaemonCaveRewardsByItsVariantAndIsEmptyAfterAnyEntry )
{
    struct Case
    {
        const char * name;
        // Zero is the empty cave; 1 to 4 select what the demon does.
        uint8_t variant;
        int artifact;
        bool fullBag;
        // Matters for the ransom alone, so the other rows leave it at zero and read the gain
        // directly.
        uint32_t treasury;
        std::vector<Key> keys;
        bool win;
        // Expected.
        int32_t goldAfter;
        // 300 comes from a won battle with the servants and 1000 from the demon, who is beaten
        // without one. A row therefore cannot pass by taking the wrong path.
        uint32_t experience;
        bool artifactTaken;
        bool heroAlive;
        bool kingdomVisit;
        size_t battles;
        std::string lastText;
    };
    // Stops before the final punctuation, because variant 1 ends the sentence here and variant 2
    // goes on with " and 2500 gold."
    const std::string slain =
        "The Demon screams its challenge and attacks! After a short, desperate battle, you slay the monster and receive 1000 "
        "experience points";
    const std::string cache = "Upon defeating the daemon's servants, you find a hidden cache with 2500 gold.";
    const int necklace = Artifact::ARCANE_NECKLACE_OF_MAGIC;
    // The ransom rows sit on both sides of the price of 2500. With 3000 gold, paying leaves 500
    // and refusing leaves 3000 but ends the hero. With 2499, one coin short, there is no choice
    // and the last YES merely closes the notice.
    const Case cases[] = {
        { "staying outside records nothing",
          2,
          guardedNoArtifact,
          false,
          0,
          { Key::NO },
          true,
          0,
          0,
          false,
          true,
          false,
          0,
          "Will you enter?" },
        { "an empty cave still records the visit",
          0,
          guardedNoArtifact,
          false,
          0,
          { Key::YES, Key::YES },
          true,
          0,
          0,
          false,
          true,
          true,
          0,
          "Except for evidence of a terrible battle, the cave is empty." },
        { "the servants pay 2500 where the demon gives only experience",
          1,
          guardedNoArtifact,
          false,
          0,
          { Key::YES, Key::YES, Key::YES },
          true,
          2500,
          guardedBattleExperience,
          false,
          true,
          true,
          1,
          cache },
        { "the servants pay 2500 where the demon guards an artifact",
          3,
          necklace,
          false,
          0,
          { Key::YES, Key::YES, Key::YES },
          true,
          2500,
          guardedBattleExperience,
          false,
          true,
          true,
          1,
          cache },
        { "the servants pay 2500 where the demon asks a ransom",
          4,
          guardedNoArtifact,
          false,
          0,
          { Key::YES, Key::YES, Key::YES },
          true,
          2500,
          guardedBattleExperience,
          false,
          true,
          true,
          1,
          cache },
        { "a lost fight with the servants ends the hero",
          2,
          guardedNoArtifact,
          false,
          0,
          { Key::YES, Key::YES },
          false,
          0,
          0,
          false,
          false,
          true,
          1,
          "Do you prefer to fight my servants?" },
        { "the demon of variant 1 gives experience",
          1,
          guardedNoArtifact,
          false,
          0,
          { Key::YES, Key::NO, Key::YES },
          true,
          0,
          1000,
          false,
          true,
          true,
          0,
          slain + "." },
        { "the demon of variant 2 gives experience and gold",
          2,
          guardedNoArtifact,
          false,
          0,
          { Key::YES, Key::NO, Key::YES },
          true,
          2500,
          1000,
          false,
          true,
          true,
          0,
          slain + " and 2500 gold." },
        { "the demon of variant 3 leaves its artifact",
          3,
          necklace,
          false,
          0,
          { Key::YES, Key::NO, Key::YES },
          true,
          0,
          1000,
          true,
          true,
          true,
          0,
          "you slay the monster and find the " + std::string( Artifact( necklace ).GetName() ) + " in the back of the cave." },
        { "variant 3 with a full bag pays the 2500 gold of variant 2",
          3,
          necklace,
          true,
          0,
          { Key::YES, Key::NO, Key::YES },
          true,
          2500,
          1000,
          false,
          true,
          true,
          0,
          slain + " and 2500 gold." },
        { "a paid ransom saves the hero",
          4,
          guardedNoArtifact,
          false,
          3000,
          { Key::YES, Key::NO, Key::YES },
          true,
          500,
          0,
          false,
          true,
          true,
          0,
          "\"I will sell it back to you for 2500 gold.\"" },
        { "a payable ransom refused ends the hero",
          4,
          guardedNoArtifact,
          false,
          3000,
          { Key::YES, Key::NO, Key::NO },
          true,
          3000,
          0,
          false,
          false,
          true,
          0,
          "\"I will sell it back to you for 2500 gold.\"" },
        { "a ransom that cannot be paid ends the hero",
          4,
          guardedNoArtifact,
          false,
          2499,
          { Key::YES, Key::NO, Key::YES },
          true,
          2499,
          0,
          false,
          false,
          true,
          0,
          "Seeing that you do not have 2500 gold, the demon slashes you with its claws, and the last thing you see is a red haze." },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( MP2::OBJ_DAEMON_CAVE );
        // Set before the artifact, which matters to variant 3 alone; the other rows store an
        // invalid one.
        site().QuantitySetVariant( c.variant );
        site().QuantitySetArtifact( Artifact( c.artifact ) );
        if ( c.fullBag ) {
            fillBag( hero );
        }
        // Replaces the zero that stage() has just set, so it has to come after it.
        setTreasury( c.treasury );
        press( c.keys );
        scriptBattles( { c.win } );
        const size_t battlesBefore = battleTiles().size();

        const std::vector<std::string> shownBoxes = boxes( visit( hero ) );

        EXPECT_EQ( blue().GetFunds().gold, c.goldAfter );
        // The demon's 1000 points arrive with a battle count of 0, so they cannot come from the
        // scripted experience.
        EXPECT_EQ( hero.GetExperience(), c.experience );
        EXPECT_EQ( hasArtifact( hero, necklace ), c.artifactTaken );
        EXPECT_EQ( alive( hero ), c.heroAlive );
        // Stays true for a hero who died inside, because entering is what counts.
        EXPECT_EQ( visitedByKingdom(), c.kingdomVisit );
        EXPECT_EQ( battleTiles().size() - battlesBefore, c.battles );
        // The contents survive only if the hero turned away at the door of a cave that had any.
        // The row with variant 0 is entered and was empty before.
        EXPECT_EQ( site().QuantityIsValid(), c.keys.front() == Key::NO && c.variant != 0 ) << "entered caves are empty";
        ASSERT_FALSE( shownBoxes.empty() );
        EXPECT_TRUE( visit_test::echoHas( shownBoxes.back(), c.lastText ) ) << shownBoxes.back();
        // The one sound expected is that of the dying hero, whether the servants or the demon
        // caused it.
        EXPECT_EQ( heard(), c.heroAlive ? "" : "killfade" ) << "the cave itself is silent";
    }
}

// A right answer gives the reward once and silences the sphinx. A wrong one ends the hero and
// keeps the riddle and its reward for the next visitor. Without an active sphinx record the hero
// gets a quiet message and no question.
TEST_F( GuardedVisit, TheSphinxRewardsTheRightAnswerOnceAndEatsAWrongOne )
{
    // Says what the world holds under the tile's index while the tile itself shows a sphinx in
    // every case.
    enum class Record
    {
        NONE,
        SPHINX,
        // A sphinx record that has been silenced before the hero arrives.
        QUIET_SPHINX,
        EVENT
    };
    struct Case
    {
        const char * name;
        Record record;
        Funds reward;
        int artifact;
        std::vector<Key> keys;
        // Typed after the challenge is accepted.
        const char * answer;
        // Expected.
        Funds treasury;
        bool artifactTaken;
        bool heroAlive;
        // Also false when there is no record or one of another type, so it is not the same as "was
        // answered".
        bool sphinxActive;
        bool kingdomVisit;
        // Counts the question and the result. The line in which the answer is typed is not among
        // the boxes, so a rewarded answer gives 2 and one with nothing to give leaves 1.
        size_t boxCount;
        std::string lastText;
        std::string sounds;
    };
    const std::string quiet = "You come across a giant Sphinx. The Sphinx remains strangely quiet.";
    const std::string reward = "Looking somewhat disappointed, the Sphinx sighs.";
    const std::string eaten = "\"You guessed incorrectly,\" the Sphinx says, smiling.";
    const std::string challenge = "Do you accept the challenge?";
    const int necklace = Artifact::ARCANE_NECKLACE_OF_MAGIC;
    // A second resource beside the gold shows that the whole reward is paid and not the gold
    // alone.
    const Funds gems( Resource::GEMS, 5 );
    const Funds riches = Funds( Resource::GOLD, 1000 ) + gems;
    // The sound depends on the mixture: an artifact alone plays "treasure", but the same artifact
    // together with resources is silent. The answers "fire" and "a fire" are both used, so the
    // second entry of the list is tested too.
    const Case cases[] = {
        { "no record is a quiet sphinx",
          Record::NONE,
          riches,
          necklace,
          { Key::YES },
          nullptr,
          Funds(),
          false,
          true,
          false,
          false,
          1,
          quiet,
          "" },
        { "an event under the tile index is no sphinx",
          Record::EVENT,
          riches,
          necklace,
          { Key::YES },
          nullptr,
          Funds(),
          false,
          true,
          false,
          false,
          1,
          quiet,
          "" },
        { "an answered sphinx stays quiet",
          Record::QUIET_SPHINX,
          riches,
          necklace,
          { Key::YES },
          nullptr,
          Funds(),
          false,
          true,
          false,
          false,
          1,
          quiet,
          "" },
        { "declining the challenge changes nothing",
          Record::SPHINX,
          riches,
          necklace,
          { Key::NO },
          nullptr,
          Funds(),
          false,
          true,
          true,
          false,
          1,
          challenge,
          "" },
        { "resources and an artifact come in one silent box",
          Record::SPHINX,
          riches,
          necklace,
          { Key::YES },
          "fire",
          riches,
          true,
          true,
          false,
          true,
          2,
          reward,
          "" },
        { "an artifact alone is a treasure",
          Record::SPHINX,
          Funds(),
          necklace,
          { Key::YES },
          "a fire",
          Funds(),
          true,
          true,
          false,
          true,
          2,
          reward,
          "treasure" },
        { "resources alone come without a sound",
          Record::SPHINX,
          gems,
          guardedNoArtifact,
          { Key::YES },
          "fire",
          gems,
          false,
          true,
          false,
          true,
          2,
          reward,
          "" },
        { "nothing to give shows nothing after the answer",
          Record::SPHINX,
          Funds(),
          guardedNoArtifact,
          { Key::YES },
          "fire",
          Funds(),
          false,
          true,
          false,
          true,
          1,
          challenge,
          "" },
        { "a wrong answer ends the hero and the riddle waits",
          Record::SPHINX,
          riches,
          necklace,
          { Key::YES },
          "water",
          Funds(),
          false,
          false,
          true,
          false,
          2,
          eaten,
          "killfade" },
        { "no answer at all is a wrong one",
          Record::SPHINX,
          riches,
          necklace,
          { Key::YES },
          "",
          Funds(),
          false,
          false,
          true,
          false,
          2,
          eaten,
          "killfade" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( MP2::OBJ_SPHINX );
        if ( c.record == Record::EVENT ) {
            auto event = std::make_unique<MapEvent>();
            // The index and the UID are both the tile index, so the lookup under that number finds
            // this record and has to notice that its type is wrong.
            event->SetIndex( guardedSiteIndex );
            event->SetUID( guardedSiteIndex );
            // Open to every colour, so the hero's colour cannot be the reason why nothing happens.
            event->colors = Color::ALL;
            // The world owns the record from here on and the local pointer is empty. Later checks
            // have to look it up again.
            world.GetMapObjects().add( std::move( event ) );
        }
        else if ( c.record != Record::NONE ) {
            auto sphinx = std::make_unique<MapSphinx>();
            sphinx->SetIndex( guardedSiteIndex );
            sphinx->SetUID( guardedSiteIndex );
            sphinx->message = "What burns without a flame's end?";
            sphinx->answers = { "fire", "a fire" };
            sphinx->resources = c.reward;
            sphinx->artifact = Artifact( c.artifact );
            // Without this the sphinx would count as already answered and would not ask.
            sphinx->valid = true;
            if ( c.record == Record::QUIET_SPHINX ) {
                // Comes after the reward and the valid flag are set, because silencing has to undo
                // both: the checks below expect no reward in a sphinx that is not valid.
                sphinx->SetQuiet();
            }
            world.GetMapObjects().add( std::move( sphinx ) );
        }
        // The answer to the challenge is queued before the letters, in the order in which the two
        // dialogs open.
        press( c.keys );
        if ( c.answer != nullptr ) {
            // An empty answer still goes through here and sends just the confirming key. A null
            // one means that the line is never asked for.
            type( c.answer );
            // The box after the answer.
            if ( c.boxCount > 1 ) {
                press( { Key::YES } );
            }
        }

        const std::vector<std::string> shownBoxes = boxes( visit( hero ) );

        EXPECT_EQ( blue().GetFunds().gold, c.treasury.gold );
        EXPECT_EQ( blue().GetFunds().gems, c.treasury.gems );
        EXPECT_EQ( hasArtifact( hero, necklace ), c.artifactTaken );
        EXPECT_EQ( alive( hero ), c.heroAlive );
        // Gives null for a missing record and for the event, so both count as no active sphinx in
        // the next line.
        const MapSphinx * sphinx = asMapSphinx( world.GetMapObject( guardedSiteIndex ) );
        EXPECT_EQ( sphinx != nullptr && sphinx->valid, c.sphinxActive );
        // Covers the sphinx that was answered just now and the one that was quiet from the start.
        // Neither may keep anything to give away.
        if ( sphinx != nullptr && !sphinx->valid ) {
            EXPECT_FALSE( sphinx->artifact.isValid() ) << "the reward is given once";
            EXPECT_EQ( sphinx->resources.GetValidItems(), 0 );
        }
        EXPECT_EQ( visitedByKingdom(), c.kingdomVisit );
        // An exact count, so an extra box or a missing one fails here before the texts are
        // compared. It also protects front() and back().
        ASSERT_EQ( shownBoxes.size(), c.boxCount );
        EXPECT_TRUE( visit_test::echoHas( shownBoxes.front(), "Sphinx" ) );
        EXPECT_TRUE( visit_test::echoHas( shownBoxes.back(), c.lastText ) ) << shownBoxes.back();
        EXPECT_EQ( heard(), c.sounds );
    }
}

// An event fires when the hero's colour is among those it allows. It then pays, stops the hero and
// either leaves the world or loses that one colour. For a colour it does not allow, nothing at all
// may change.
TEST_F( GuardedVisit, MapEventsGiveTheirGiftsToTheColoursTheyAllow )
{
    struct Case
    {
        const char * name;
        Funds resources;
        int artifact;
        bool fullBag;
        // A set of bits, one for each colour, so several can be joined with "|".
        int colors;
        // True removes the event after it has fired. False takes the visitor's colour out of the
        // set and keeps the rest.
        bool singleVisit;
        // A sphinx record stands at the point instead of the event.
        bool sphinxInstead;
        // Expected.
        Funds treasury;
        bool artifactTaken;
        // Stands for "the event fired", so the check that the hero was stopped uses it as well.
        bool shown;
        bool eventKept;
        // Read only while the event still exists, so the zero in the rows of a spent event is just
        // a filler.
        int colorsAfter;
        std::string sounds;
    };
    const int necklace = Artifact::ARCANE_NECKLACE_OF_MAGIC;
    const Funds gift = Funds( Resource::GOLD, 750 ) + Funds( Resource::WOOD, 3 );
    // Blue visits in every row. An event for Blue and Red is left with Red alone, and an event for
    // Red keeps its colours and its gifts. The artifact that finds no room in the bag is simply
    // lost: the event goes and no gold replaces it.
    const Case cases[] = {
        { "a single visit gives everything and leaves the world", gift, necklace, false, Color::ALL, true, false, gift, true, true, false,
          0, "treasure, pickup" },
        { "nothing to give still shows the message", Funds(), guardedNoArtifact, false, Color::BLUE, true, false, Funds(), false, true,
          false, 0, "" },
        { "an artifact that does not fit is neither shown nor heard", Funds(), necklace, true, Color::BLUE, true, false, Funds(), false,
          true, false, 0, "" },
        { "an event for several colours stays for the others", gift, guardedNoArtifact, false, Color::BLUE | Color::RED, false, false, gift,
          false, true, true, Color::RED, "" },
        { "another colour's event does nothing", gift, necklace, false, Color::RED, true, false, Funds(), false, false, true, Color::RED,
          "" },
        { "a sphinx at the point is no event", gift, necklace, false, Color::ALL, true, true, Funds(), false, false, true, Color::ALL, "" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // The hero stands on the event's own tile, since an event is met by stepping on it and not
        // from beside it.
        kit::HeroStub & hero = stage( MP2::OBJ_EVENT, guardedSiteIndex );
        // Turned on so that the stop can be seen afterwards. Otherwise movement might have been
        // off before the visit.
        hero.SetMove( true );
        if ( c.fullBag ) {
            fillBag( hero );
        }
        if ( c.sphinxInstead ) {
            auto sphinx = std::make_unique<MapSphinx>();
            sphinx->SetIndex( guardedSiteIndex );
            sphinx->SetUID( guardedSiteIndex );
            sphinx->resources = c.resources;
            sphinx->artifact = Artifact( c.artifact );
            // An active sphinx with the same gifts, so the row shows that the type of the record
            // is checked and not merely whether it has something to give.
            sphinx->valid = true;
            world.GetMapObjects().add( std::move( sphinx ) );
        }
        else {
            auto event = std::make_unique<MapEvent>();
            event->SetIndex( guardedSiteIndex );
            event->SetUID( guardedSiteIndex );
            event->resources = c.resources;
            event->artifact = Artifact( c.artifact );
            event->colors = c.colors;
            event->isSingleTimeEvent = c.singleVisit;
            event->message = "A hermit leaves you a parting gift.";
            world.GetMapObjects().add( std::move( event ) );
        }
        // An event that stays silent opens no box, so no key is queued for it.
        if ( c.shown ) {
            // The full-bag notice comes first.
            press( c.fullBag ? std::vector<Key>{ Key::YES, Key::YES } : std::vector<Key>{ Key::YES } );
        }

        const std::vector<std::string> shownBoxes = boxes( visit( hero ) );

        EXPECT_EQ( blue().GetFunds().gold, c.treasury.gold );
        EXPECT_EQ( blue().GetFunds().wood, c.treasury.wood );
        EXPECT_EQ( hasArtifact( hero, necklace ), c.artifactTaken );
        // The flag was turned on above, so it stays true exactly when no event fired.
        EXPECT_EQ( hero.isMoveEnabled(), !c.shown ) << "a firing event stops the hero";
        // The line breaks in front belong to a box without a header. The whole box is compared, so
        // any added line, such as one about the artifact that did not fit, would fail.
        const std::string message = "\n\n\nA hermit leaves you a parting gift.\n";
        // The test for an empty list comes first and protects back(). A silent event passes
        // because there is no box at all.
        EXPECT_EQ( !shownBoxes.empty() && shownBoxes.back() == message, c.shown ) << ( shownBoxes.empty() ? "" : shownBoxes.back() );
        if ( !c.sphinxInstead ) {
            // Looked up again by position, because the record was moved into the world and may be
            // gone by now.
            const MapEvent * event = world.GetMapEvent( Maps::GetPoint( guardedSiteIndex ) );
            EXPECT_EQ( event != nullptr, c.eventKept );
            if ( event != nullptr ) {
                EXPECT_EQ( event->colors, c.colorsAfter );
            }
            // A spent event leaves nothing for the tile to show again when the hero walks on.
            EXPECT_EQ( hero.GetMapsObject(), c.eventKept ? MP2::OBJ_EVENT : MP2::OBJ_NONE );
        }
        EXPECT_EQ( heard(), c.sounds );
    }
}

// The tests above write the contents by hand; here they come from the map loader. Some are drawn
// by it and can differ, so they are read from the tile before each visit and the expectations
// follow from them.
TEST_F( GuardedVisit, SitesOfALoadedMapGiveTheContentsTheLoaderGaveThem )
{
    // Tiles are numbered row by row, so row 5, column 5 is 5 * 36 + 5 = 185. The sites are five
    // columns or more apart and do not touch.
    constexpr int32_t side = 36;
    constexpr int32_t graveyard = 5 * side + 5;
    constexpr int32_t derelictShip = 5 * side + 10;
    constexpr int32_t shipwreck = 5 * side + 15;
    constexpr int32_t daemonCave = 10 * side + 5;
    constexpr int32_t demonsCave = 10 * side + 15;
    constexpr int32_t pyramid = 10 * side + 10;
    constexpr int32_t sphinx = 15 * side + 5;
    constexpr int32_t event = 15 * side + 10;

    kit::Mp2Map map( side );
    // Writes the bare object without any contents, which are left to the loader.
    const auto put = [&map]( const int32_t index, const MP2::MapObjectType object ) {
        MP2::mp2tile_t & tile = map.tile( index );
        tile.objectType = object;
        tile.level1Tileset = kit::tilesetOf( ICN::OBJNGRAS );
        tile.level1Index = 10;
        // Different for every tile, so the loader does not take two sites for parts of one object.
        // The graveyard at 185 gets 685.
        tile.level1Uid = static_cast<uint32_t>( 500 + index );
    };
    put( graveyard, MP2::OBJ_GRAVEYARD );
    put( derelictShip, MP2::OBJ_DERELICT_SHIP );
    put( shipwreck, MP2::OBJ_SHIPWRECK );
    put( daemonCave, MP2::OBJ_DAEMON_CAVE );
    put( demonsCave, MP2::OBJ_DAEMON_CAVE );
    put( pyramid, MP2::OBJ_PYRAMID );
    // The last of the seven amounts is the gold, as the check for 1000 further down shows. The
    // sphinx and the event need a record beside the tile, so they do not go through put().
    map.tieRecord( sphinx, MP2::OBJ_SPHINX,
                   kit::mapSphinxRecord( { 0, 0, 0, 0, 0, 0, 1000 }, 0xFFFF, 1, { "fire", "", "", "", "", "", "", "" }, "What burns?" ) );
    map.tieRecord( event, MP2::OBJ_EVENT,
                   kit::mapEventRecord( { 0, 0, 0, 0, 0, 0, 500 }, 0xFFFF, false, true, { 1, 0, 0, 0, 0, 0 }, "A gift." ) );
    // Lies above every UID that put() hands out. The highest is 500 + 375 = 875, for the second
    // cave.
    map.uniq = 2000;
    ASSERT_TRUE( loadWorld( map ) );
    // Has to follow the loading, which sets up the kingdoms anew.
    setTreasury( 0 );
    // No outcomes are scripted in this test, and every fight below is expected to be won.
    setBattleExperience( guardedBattleExperience );

    // Each visitor stands on the site's entrance, as a move there leaves it; a wreck is searched from beside it.
    int heroId = 1;
    // Hands out the next hero on each call, so bags, experience and visits of one site cannot leak
    // into the next. The counter is captured by reference and moves on by itself.
    const auto hero = [&heroId]( const int32_t index ) -> kit::HeroStub & {
        kit::HeroStub & visitor = placeHero( index, heroId++ );
        visitor.GetArmy().JoinTroop( Monster( Monster::PEASANT ), 20, true );
        return visitor;
    };

    // The graveyard holds an artifact and 1000 gold.
    const Artifact buried = world.GetTiles( graveyard ).QuantityArtifact();
    // The artifact was read before the visit, because afterwards the tile no longer has it and
    // there would be nothing to compare the bag with.
    ASSERT_TRUE( buried.isValid() );
    kit::HeroStub & searcher = hero( graveyard );
    press( { Key::YES, Key::YES } );
    std::string echo = visit( searcher, graveyard );
    EXPECT_TRUE( visit_test::echoHas( echo, "Upon defeating the Zombies you search the graves and find something!" ) ) << echo;
    EXPECT_EQ( blue().GetFunds().gold, 1000 );
    EXPECT_TRUE( hasArtifact( searcher, buried.GetID() ) );
    EXPECT_TRUE( blue().isVisited( graveyard, MP2::OBJ_GRAVEYARD ) );
    EXPECT_EQ( world.GetTiles( graveyard ).QuantityGold(), 0U );
    EXPECT_FALSE( world.GetTiles( graveyard ).QuantityArtifact().isValid() );

    // Forgets the graveyard's 1000, so the next check sees the ship's gold alone.
    setTreasury( 0 );
    press( { Key::YES, Key::YES } );
    visit( hero( derelictShip ), derelictShip );
    EXPECT_EQ( blue().GetFunds().gold, 5000 );

    // A wreck's gold follows its variant; the last variant keeps an artifact instead.
    const uint8_t variant = world.GetTiles( shipwreck ).QuantityVariant();
    // These two bounds also protect wreckGold below, which is indexed by the variant and has five
    // entries.
    ASSERT_GE( variant, 1 );
    ASSERT_LE( variant, 4 );
    const Artifact wrecked = world.GetTiles( shipwreck ).QuantityArtifact();
    EXPECT_EQ( wrecked.isValid(), variant == 4 );
    setTreasury( 0 );
    // One tile to the left, 194 for a wreck at 195, so the visited tile and the hero's own tile
    // differ.
    kit::HeroStub & diver = hero( shipwreck - 1 );
    press( { Key::YES, Key::YES } );
    echo = visit( diver, shipwreck );
    EXPECT_TRUE( visit_test::echoHas( echo, "Upon defeating the Ghosts you sift through the debris and find something!" ) ) << echo;
    // Indexed by variant. The first entry is a filler that the bounds above rule out, and the last
    // is 0 because variant 4 pays with an artifact.
    const int32_t wreckGold[] = { 0, 1000, 2000, 5000, 0 };
    EXPECT_EQ( blue().GetFunds().gold, wreckGold[variant] );
    if ( wrecked.isValid() ) {
        EXPECT_TRUE( hasArtifact( diver, wrecked.GetID() ) );
    }

    // Whatever the cave's variant, its servants pay 2500 and the cave is empty afterwards.
    ASSERT_NE( world.GetTiles( daemonCave ).QuantityVariant(), 0 );
    setTreasury( 0 );
    // Enter, fight the servants, close the notice about the cache.
    press( { Key::YES, Key::YES, Key::YES } );
    echo = visit( hero( daemonCave ), daemonCave );
    EXPECT_TRUE( visit_test::echoHas( echo, "you find a hidden cache with 2500 gold." ) ) << echo;
    EXPECT_EQ( blue().GetFunds().gold, 2500 );
    EXPECT_EQ( world.GetTiles( daemonCave ).QuantityVariant(), 0 );
    EXPECT_TRUE( blue().isVisited( daemonCave, MP2::OBJ_DAEMON_CAVE ) );

    // The demon himself deals by the variant the loader drew.
    const uint8_t demon = world.GetTiles( demonsCave ).QuantityVariant();
    const Artifact kept = world.GetTiles( demonsCave ).QuantityArtifact();
    // As with the wreck, the bounds keep the index into goldAfterDemon valid.
    ASSERT_GE( demon, 1 );
    ASSERT_LE( demon, 4 );
    ASSERT_EQ( kept.isValid(), demon == 3 );
    // Enough for the ransom of 2500, so the hero survives whichever variant was drawn.
    setTreasury( 3000 );
    kit::HeroStub & challenger = hero( demonsCave );
    // Enter, refuse the fight, then agree. The last key pays the ransom for variant 4 and closes
    // the notice for the others.
    press( { Key::YES, Key::NO, Key::YES } );
    visit( challenger, demonsCave );
    // Starting from 3000, variants 1 and 3 leave the gold alone, variant 2 adds 2500 to make 5500,
    // and variant 4 takes 2500 and leaves 500.
    const int32_t goldAfterDemon[] = { 0, 3000, 5500, 3000, 500 };
    EXPECT_EQ( blue().GetFunds().gold, goldAfterDemon[demon] );
    // The ransom is the one way out that gives no experience.
    EXPECT_EQ( challenger.GetExperience(), demon == 4 ? 0U : 1000U );
    if ( kept.isValid() ) {
        EXPECT_TRUE( hasArtifact( challenger, kept.GetID() ) );
    }
    EXPECT_TRUE( alive( challenger, demonsCave ) );
    EXPECT_EQ( world.GetTiles( demonsCave ).QuantityVariant(), 0 );

    // The pyramid keeps a spell of the fifth circle for whoever can read it.
    const Spell glyph = world.GetTiles( pyramid ).QuantitySpell();
    // The spell is kept in a variable because its name is needed for the message after the tile
    // has lost it.
    ASSERT_TRUE( glyph.isValid() );
    EXPECT_EQ( glyph.Level(), 5 );
    press( { Key::YES, Key::YES } );
    echo = visit( hero( pyramid ), pyramid );
    EXPECT_TRUE( visit_test::echoHas( echo, "telling the secret of the spell - '" + std::string( glyph.GetName() ) +
                                                "'.\nUnfortunately, you have no Magic Book to record the spell with." ) )
        << echo;
    // Gone although the visitor had no book to write it in.
    EXPECT_FALSE( world.GetTiles( pyramid ).QuantitySpell().isValid() );

    setTreasury( 0 );
    kit::HeroStub & guesser = hero( sphinx );
    // Accept the challenge, type the answer, close the reward: three steps queued in the order in
    // which they are asked for.
    press( { Key::YES } );
    type( "fire" );
    press( { Key::YES } );
    echo = visit( guesser, sphinx );
    EXPECT_TRUE( visit_test::echoHas( echo, "You've answered my riddle so here's your reward." ) ) << echo;
    EXPECT_EQ( blue().GetFunds().gold, 1000 );
    EXPECT_TRUE( blue().isVisited( sphinx, MP2::OBJ_SPHINX ) );

    setTreasury( 0 );
    // Placed on the event's tile itself, as a hero who walked onto it.
    kit::HeroStub & wanderer = hero( event );
    press( { Key::YES } );
    echo = visit( wanderer, event );
    EXPECT_TRUE( visit_test::echoHas( echo, "A gift." ) ) << echo;
    EXPECT_EQ( blue().GetFunds().gold, 500 );
    // Together with the next line this shows that the single event is gone both from under the
    // hero and from the world's records.
    EXPECT_EQ( wanderer.GetMapsObject(), MP2::OBJ_NONE );
    EXPECT_EQ( world.GetMapEvent( Maps::GetPoint( event ) ), nullptr );
    // Checked once at the end, after all visits have changed tiles, heroes and records of the same
    // world.
    EXPECT_TRUE( kit::checkWorldInvariants().empty() );
}
