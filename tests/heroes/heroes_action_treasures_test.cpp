// Visits of treasures, pickups and resource sites through the dispatcher, on the shared
// object-visit stage: what the kingdom and the hero gain, what the boxes say, what is
// heard, and whether the object stays, is marked or leaves the map.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "artifact.h"
#include "color.h"
#include "heroes.h"
#include "heroes_action.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_mp2.h"
#include "kit_world.h"
#include "m82.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "mus.h"
#include "object_visit.h"
#include "players.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "world.h"

namespace {
    // A 6 x 6 grass map: the object lies at 14, the hero stands beside it at 20.
    constexpr int32_t treasureIndex = 14;
    // On a map 6 tiles wide, index 14 is column 2 of row 2 and index 20 is column 2 of row 3, so
    // the hero stands directly below the object.
    constexpr int32_t treasureHeroIndex = 20;
    // Stands for "holds no artifact" in the case tables. The tests narrow it to uint8_t when they
    // write it into the first content byte.
    constexpr int noArtifact = Artifact::UNKNOWN;

    // Shared stage for the visit tests. A test calls stage() once per case, scripts the replies
    // the visit will need, runs visit() and then compares the treasury, bag, tile, box text and
    // sounds. Each stage() builds a new world, so references to heroes or tiles from an earlier
    // case must not be used after it.
    class TreasureVisit : public visit_test::ObjectVisit
    {
    protected:
        // Settings is one object for the whole program, so a music type or capture option chosen
        // by a test would carry over into later tests. Restoring them in the destructor also
        // covers a test that returns early on a failed ASSERT.
        ~TreasureVisit() override
        {
            Settings::Get().SetMusicType( MUSIC_EXTERNAL );
            Settings::Get().ExtResetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
        }

        // A world with the one object on its tile (land unless `water`) and the Blue hero next to it,
        // with a small army and an empty treasury.
        kit::HeroStub & stage( const MP2::MapObjectType type, const uint8_t quantity1, const uint8_t quantity2, const bool water = false )
        {
            // The record gives the tile its object, uid 9 and ground; what the object holds is
            // written separately by setContents() once the world exists.
            kit::WorldBuilder builder( 6, 6 );
            builder.record( treasureIndex ) = kit::objectRecord( type, 0, 9, water ? kit::groundWater : kit::groundGrass );
            buildWorld( builder );
            // Must follow buildWorld(), because it writes to the tile of the built world and not
            // to the builder's record.
            setContents( quantity1, quantity2 );
            kit::HeroStub & hero = placeHero( treasureHeroIndex, 1 );
            hero.GetArmy().JoinTroop( Monster( Monster::PEASANT ), 20, true );
            // Removes whatever the kingdom started with, so that after a visit the treasury itself
            // equals the gain and needs no subtraction.
            setTreasury( Funds() );
            return hero;
        }

        // Both content bytes as a map stores them (the builder keeps the first byte's low bits for the sprite layer).
        static void setContents( const uint8_t quantity1, const uint8_t quantity2 )
        {
            // The count spans both content bytes, high byte first, so one call sets the pair: 5
            // and 2 become 5 * 256 + 2 = 1282, which reads back as 5 and 2.
            world.GetTiles( treasureIndex ).MonsterSetCount( quantity1 * 256U + quantity2 );
        }

        static void setTreasury( const Funds & funds )
        {
            // The treasury is changed by differences: taking away its own funds brings every
            // resource to zero, and adding `funds` then gives exactly the wanted amounts, whatever
            // was there before.
            Kingdom & kingdom = blue();
            kingdom.OddFundsResource( kingdom.GetFunds() );
            kingdom.AddFundsResource( funds );
        }

        // Fills the bag with copies of one artifact that no case looks for, so hasArtifact()
        // cannot mistake the filling for a find. The loop ends only if the bag accepts repeated
        // copies; with a spell book, whose second copy is refused, it would never finish.
        static void fillBag( kit::HeroStub & hero )
        {
            while ( !hero.IsFullBagArtifacts() ) {
                hero.bag.PushArtifact( Artifact( Artifact::MEDAL_OF_COURAGE ) );
            }
        }

        // Compares ids slot by slot over the whole bag, so it tells whether the artifact is there
        // but not how many copies there are.
        static bool hasArtifact( const kit::HeroStub & hero, const int artifact )
        {
            for ( size_t slot = 0; slot < BagArtifacts::size(); ++slot ) {
                if ( hero.bag[slot].GetID() == artifact ) {
                    return true;
                }
            }
            return false;
        }

        // Runs the action directly on the object's tile, without moving the hero there first, and
        // returns the text of the boxes shown meanwhile. An empty result means that no box was
        // shown. Keys and answers must be queued before the call, since the boxes are handled
        // inside it.
        std::string visit( Heroes & hero ) const
        {
            return shown( [&hero] { hero.Action( treasureIndex, true ); } );
        }

        // The sounds and tunes asked for, by name: any of the seven pick-up sounds is "pickup".
        std::vector<std::string> heard() const
        {
            // Sound requests are logged as this prefix and a number. Other requests, such as
            // "music " with a track number, do not match it and are passed on word for word.
            const std::string soundPrefix = "sound ";
            std::vector<std::string> names;
            for ( const std::string & request : audioRequests() ) {
                if ( request.compare( 0, soundPrefix.size(), soundPrefix ) != 0 ) {
                    names.push_back( request );
                    continue;
                }
                // What follows the prefix must start with a number; std::stoi throws otherwise,
                // and the test fails instead of hiding a malformed request.
                const int sound = std::stoi( request.substr( soundPrefix.size() ) );
                if ( sound == M82::TREASURE ) {
                    names.emplace_back( "treasure" );
                }
                else if ( sound == M82::EXPERNCE ) {
                    names.emplace_back( "experience" );
                }
                else if ( sound >= M82::PICKUP01 && sound <= M82::PICKUP07 ) {
                    // The range test needs the seven pick-up ids to be consecutive. Folding them
                    // into one name lets a case expect a pick-up without fixing which of the seven
                    // is played.
                    names.emplace_back( "pickup" );
                }
                else {
                    // A sound outside the known groups keeps its raw request, so an unexpected one
                    // spoils the comparison and shows its number in the failure message.
                    names.push_back( request );
                }
            }
            return names;
        }

        // The separator goes in front of each name but the first: "treasure" and "pickup" give
        // "treasure, pickup", and no names give an empty string, which the cases use for silence.
        static std::string joined( const std::vector<std::string> & names )
        {
            std::string text;
            for ( const std::string & name : names ) {
                text += text.empty() ? name : ", " + name;
            }
            return text;
        }

        // What was heard from the request numbered `first` on, joined with commas.
        std::string heardSince( const size_t first ) const
        {
            // heard() yields exactly one name per request, so a position counted in
            // audioRequests() is also valid here. `first` must not exceed the number of requests;
            // callers take it after staging, which leaves out anything requested during set-up.
            const std::vector<std::string> names = heard();
            return joined( std::vector<std::string>( names.begin() + static_cast<std::ptrdiff_t>( first ), names.end() ) );
        }

        // Looks for a whole line in the interface's request log, so part of a request does not
        // count. Clear the log before the visit, or an older line may satisfy the search.
        static bool recorded( const std::string & request )
        {
            for ( const std::string & line : Interface::Basic::Get().requests() ) {
                if ( line == request ) {
                    return true;
                }
            }
            return false;
        }

        // Looked up anew on each call, so it refers to the world of the current case even after
        // stage() has built another.
        static const Maps::Tiles & treasureTile() { return world.GetTiles( treasureIndex ); }
    };

    // Expected texts take the name from the game itself, so a case checks which artifact is named
    // and does not depend on how the name is spelled.
    std::string artifactName( const int artifact )
    {
        return Artifact( artifact ).GetName();
    }
} // namespace

// A land chest with gold asks whether to keep it or take experience, and a scripted answer stands
// in for the player. The other chests decide by themselves. Whatever the outcome, the chest leaves
// the map and no visit mark is kept.
TEST_F( TreasureVisit, ChestsGiveGoldExperienceOrTheirArtifactAndLeaveTheMap )
{
    struct Case
    {
        const char * name;
        MP2::MapObjectType type;
        bool water;
        // Written as the first content byte of the chest.
        int artifact;
        // Written as the second content byte and counted in hundreds: 15 stands for 1500 gold.
        uint8_t goldHundreds;
        bool fullBag;
        // The scripted reply to the choice between gold and experience: true keeps the gold. It
        // has no effect in cases where `asked` is false.
        bool keepGold;
        int32_t goldGained;
        uint32_t experienceGained;
        bool artifactTaken;
        // Whether the choice between gold and experience must be offered, checked by counting the
        // calls to the scripted answers.
        bool asked;
        // What the box said; empty when no box was shown.
        std::string text;
        // The sound names in order, joined as heardSince() returns them; empty when nothing may be
        // heard.
        std::string heard;
    };
    const std::string necklace = artifactName( Artifact::ARCANE_NECKLACE_OF_MAGIC );
    // The experience offered is not always the gold less 500: 1500 gold offers 1000, but 500 gold
    // still offers 500. With a full bag the two chests also differ: the land chest turns its
    // artifact into 1000 gold, while the sea chest pays 1500 in total, not its own 1000 with
    // something added.
    const Case cases[] = {
        { "a land chest of 500 gold offers 500 experience", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 5, false, false, 0, 500, false,
          true, "", "pickup" },
        { "a land chest of 1500 gold offers 1000 experience", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 15, false, false, 0, 1000, false,
          true, "", "pickup" },
        { "a land chest's gold can be kept", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 15, false, true, 1500, 0, false, true, "",
          "pickup" },
        { "a land chest with gold ignores its artifact", MP2::OBJ_TREASURE_CHEST, false, Artifact::ARCANE_NECKLACE_OF_MAGIC, 10, false,
          true, 1000, 0, false, true, "", "pickup" },
        { "a land chest without gold gives its artifact", MP2::OBJ_TREASURE_CHEST, false, Artifact::ARCANE_NECKLACE_OF_MAGIC, 0, false,
          false, 0, 0, true, false,
          "After scouring the area, you fall upon a hidden chest, containing the ancient artifact " + necklace + ".", "treasure, pickup" },
        { "a land chest's artifact becomes 1000 gold in a full bag", MP2::OBJ_TREASURE_CHEST, false, Artifact::ARCANE_NECKLACE_OF_MAGIC, 0,
          true, false, 1000, 0, false, false, "After scouring the area, you fall upon a hidden chest, containing the 1000 gold pieces.",
          "pickup" },
        { "an empty land chest is removed silently", MP2::OBJ_TREASURE_CHEST, false, noArtifact, 0, false, false, 0, 0, false, false, "",
          "pickup" },
        { "a sea chest with gold only gives its own gold", MP2::OBJ_SEA_CHEST, true, noArtifact, 12, false, false, 1200, 0, false, false,
          "After spending hours trying to fish the chest out of the sea, you open it and find 1200 gold pieces.", "pickup" },
        { "a sea chest gives its gold and its artifact", MP2::OBJ_SEA_CHEST, true, Artifact::ARCANE_NECKLACE_OF_MAGIC, 10, false, false,
          1000, 0, true, false,
          "After spending hours trying to fish the chest out of the sea, you open it and find 1000 gold and the " + necklace + ".",
          "pickup" },
        { "a sea chest with an artifact gives exactly 1500 gold to a full bag", MP2::OBJ_SEA_CHEST, true,
          Artifact::ARCANE_NECKLACE_OF_MAGIC, 10, true, false, 1500, 0, false, false,
          "After spending hours trying to fish the chest out of the sea, you open it and find 1500 gold pieces.", "pickup" },
        { "an empty sea chest says so", MP2::OBJ_SEA_CHEST, true, noArtifact, 0, false, false, 0, 0, false, false,
          "After spending hours trying to fish the chest out of the sea, you open it, only to find it empty.", "pickup" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( c.type, static_cast<uint8_t>( c.artifact ), c.goldHundreds, c.water );
        if ( c.fullBag ) {
            fillBag( hero );
        }
        // Assigning replaces the whole list, so an answer left unused by a case that asked nothing
        // cannot be taken by the next one.
        answers().selectGoldOrExp.assign( { c.keepGold } );
        // The call log outlives a case; emptying it lets the count below stand for this visit
        // alone.
        answers().calls.clear();
        // Experience is compared as a difference, so the hero may start with some of his own.
        const uint32_t experienceBefore = hero.GetExperience();
        const size_t heardBefore = audioRequests().size();

        const std::string echo = visit( hero );

        EXPECT_EQ( blue().GetFunds().gold, c.goldGained );
        EXPECT_EQ( hero.GetExperience() - experienceBefore, c.experienceGained );
        // Also covers the chest that holds both gold and the necklace on land: the gold wins and
        // the necklace must not turn up in the bag.
        EXPECT_EQ( hasArtifact( hero, Artifact::ARCANE_NECKLACE_OF_MAGIC ), c.artifactTaken );
        EXPECT_EQ( answers().calls.size(), c.asked ? 1U : 0U );
        // The choice between gold and experience is answered by the script and leaves no text, so
        // even a land chest that asks is expected to have an empty echo.
        if ( c.text.empty() ) {
            EXPECT_EQ( echo, "" );
        }
        else {
            // The box must carry the object's own name as well as the message; the echo is added
            // to the failure output because it holds the full text.
            EXPECT_NE( echo.find( MP2::StringObject( c.type, 1 ) ), std::string::npos ) << echo;
            EXPECT_NE( echo.find( c.text ), std::string::npos ) << echo;
        }
        EXPECT_EQ( heardSince( heardBefore ), c.heard );
        EXPECT_EQ( treasureTile().GetObject( false ), MP2::OBJ_NONE );
        // An object that is removed must not leave a visit mark behind on its tile.
        EXPECT_FALSE( blue().isVisited( treasureTile() ) );
    }
}

// The condition for taking an artifact sits in the upper half of the second content byte and an
// optional resource in the lower half. Each case writes that byte, scripts the key and the battle
// the condition may need, and checks that the artifact leaves the map exactly when it enters the
// bag.
TEST_F( TreasureVisit, ArtifactsAreTakenFreeBoughtEarnedByASkillOrWonFromTheirGuards )
{
    // The reply to a yes or no question. NONE means that no question is expected, so no key is
    // queued; YES is sent as Return and NO as Escape.
    enum Answer
    {
        NONE,
        YES,
        NO
    };
    struct Case
    {
        const char * name;
        // The condition: 0 and 14 are free, 1 to 3 are a leprechaun's price, 4 needs Leadership, 5
        // needs Wisdom, 6 is guarded by Rogues, and 7 and 8 by guards that ask before a fight.
        uint8_t variant;
        // The resource asked for besides gold, for the conditions that ask for one.
        int resource;
        int artifact;
        // The secondary skill taught to the hero before the visit, or 0 for none. The hermit is
        // tried once with the wrong skill and once with the right one.
        int skill;
        bool fullBag;
        Funds treasury;
        Answer answer;
        // The scripted outcome of a battle, if there is one. It is true throughout this table; a
        // lost battle is tested on its own below.
        bool attackerWins;
        bool taken;
        Funds treasuryAfter;
        // How many battles this visit alone must start. A refused guard starts none, and Rogues
        // start one without asking.
        size_t battles;
        uint32_t experienceGained;
        std::string text;
        std::string heard;
    };
    const std::string goose = artifactName( Artifact::GOLDEN_GOOSE );
    // The order is ore, wood, mercury, sulfur, crystal, gems, gold, so this is 10 crystal and 5000
    // gold. It covers the prices of variants 1 and 2: 2000 gold leaves 3000, and 2500 gold with 3
    // crystal leaves 2500 and 7.
    const Funds plenty( 0, 0, 0, 0, 10, 0, 5000 );
    // Each part of a price must be covered: with variant 3, 9000 gold does not help a kingdom that
    // has just 4 crystal, and nothing is taken. Selling an artifact and turning down an offer both
    // sound of experience, while a free or won artifact sounds of treasure.
    const Case cases[] = {
        { "a free artifact tells its discovery", 0, 0, Artifact::MEDAL_OF_VALOR, 0, false, plenty, NONE, true, true, plenty, 0, 0,
          Artifact::getDiscoveryDescription( Artifact( Artifact::MEDAL_OF_VALOR ) ), "treasure, pickup" },
        { "a free artifact without a story is named", 14, 0, Artifact::GOLDEN_GOOSE, 0, false, plenty, NONE, true, true, plenty, 0, 0,
          "You've found the artifact: \n" + goose, "treasure, pickup" },
        { "a full bag leaves the artifact", 0, 0, Artifact::GOLDEN_GOOSE, 0, true, plenty, NONE, true, false, plenty, 0, 0,
          "You cannot pick up this artifact, you already have a full load!", "" },
        { "a leprechaun sells for gold", 1, 0, Artifact::GOLDEN_GOOSE, 0, false, plenty, YES, true, true, Funds( 0, 0, 0, 0, 10, 0, 3000 ),
          0, 0, "A leprechaun offers you the " + goose + " for the small price of 2000 Gold.\nDo you wish to buy this artifact?",
          "experience, pickup" },
        { "a leprechaun sells for gold and another resource", 2, Resource::CRYSTAL, Artifact::GOLDEN_GOOSE, 0, false, plenty, YES, true,
          true, Funds( 0, 0, 0, 0, 7, 0, 2500 ), 0, 0,
          "A leprechaun offers you the " + goose + " for the small price of 2500 Gold and 3 Crystal.\nDo you wish to buy this artifact?",
          "experience, pickup" },
        { "a price that cannot be paid takes nothing", 3, Resource::CRYSTAL, Artifact::GOLDEN_GOOSE, 0, false,
          Funds( 0, 0, 0, 0, 4, 0, 9000 ), YES, true, false, Funds( 0, 0, 0, 0, 4, 0, 9000 ), 0, 0,
          "You try to pay the leprechaun, but realize that you can't afford it. The leprechaun stamps his foot and ignores you.",
          "experience" },
        { "a refused offer takes nothing", 1, 0, Artifact::GOLDEN_GOOSE, 0, false, plenty, NO, true, false, plenty, 0, 0,
          "Insulted by your refusal of his generous offer, the leprechaun stamps his foot and ignores you.", "experience" },
        { "a retired soldier waits for a leader", 4, 0, Artifact::GOLDEN_GOOSE, 0, false, plenty, NONE, true, false, plenty, 0, 0,
          "You've come across the spartan quarters of a retired soldier. The soldier tells you that he is willing to pass on the " + goose +
              " to the first true leader he meets.",
          "" },
        { "a hermit waits for a wise person", 5, 0, Artifact::GOLDEN_GOOSE, Skill::Secondary::LEADERSHIP, false, plenty, NONE, true, false,
          plenty, 0, 0,
          "You've found the humble dwelling of a withered hermit. The hermit tells you that he is willing to give the " + goose +
              " to the first wise person he meets.",
          "" },
        { "a wise hero is given the hermit's artifact", 5, 0, Artifact::GOLDEN_GOOSE, Skill::Secondary::WISDOM, false, plenty, NONE, true,
          true, plenty, 0, 0, "You've found the artifact: " + goose, "treasure, pickup" },
        { "Rogues fight without a question", 6, 0, Artifact::GOLDEN_GOOSE, 0, false, plenty, NONE, true, true, plenty, 1, 300,
          "You come upon an ancient artifact. As you reach for it, a pack of Rogues leap out of the brush to guard their stolen loot.",
          "treasure, pickup" },
        { "another guard asks first", 7, 0, Artifact::GOLDEN_GOOSE, 0, false, plenty, NO, true, false, plenty, 0, 0,
          "Through a clearing you observe an ancient artifact. Unfortunately, it's guarded by a nearby Genie. Do you want to fight the "
          "Genie "
          "for the artifact?",
          "" },
        { "a guard fought and beaten gives the artifact and experience", 8, 0, Artifact::GOLDEN_GOOSE, 0, false, plenty, YES, true, true,
          plenty, 1, 300, "Victorious, you take your prize, the " + goose + ".", "treasure, pickup" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // The resource is stored as its icon index plus one, which leaves 0 free to mean that no
        // resource is asked for besides gold.
        const uint8_t ext = c.resource == 0 ? 0 : static_cast<uint8_t>( Resource::getIconIcnIndex( c.resource ) + 1 );
        // The shift binds tighter than the bitwise or, so the variant fills the upper four bits
        // and the resource the lower four. With an icon index of 4, variant 2 would give 0x20 | 5
        // = 0x25.
        kit::HeroStub & hero = stage( MP2::OBJ_ARTIFACT, static_cast<uint8_t>( c.artifact ), static_cast<uint8_t>( c.variant << 4 | ext ) );
        if ( c.fullBag ) {
            fillBag( hero );
        }
        if ( c.skill != 0 ) {
            hero.LearnSkill( Skill::Secondary( c.skill, Skill::Level::BASIC ) );
        }
        // Must come after stage(), which empties the treasury.
        setTreasury( c.treasury );
        if ( c.answer != NONE ) {
            // The key is queued before the visit because the question waits for it inside the
            // action. It is queued just for cases that expect a question, so that no stray key is
            // left for a later box.
            events().addPolls( { kit::keyStroke( c.answer == YES ? SDLK_RETURN : SDLK_ESCAPE ) } );
        }
        // Set for each case, whether or not it fights, so a battle that should not happen still
        // has an outcome and is caught by the battle count.
        scriptBattles( { c.attackerWins } );
        // The amount a won battle must bring, matched by the 300 in the table; cases without a
        // battle must gain 0.
        setBattleExperience( 300 );
        // The lists of battles and sounds keep growing from case to case, so their sizes before
        // the visit are remembered and subtracted afterwards.
        const size_t battlesBefore = battleTiles().size();
        const uint32_t experienceBefore = hero.GetExperience();
        const size_t heardBefore = audioRequests().size();

        const std::string echo = visit( hero );

        EXPECT_NE( echo.find( c.text ), std::string::npos ) << echo;
        EXPECT_EQ( hasArtifact( hero, c.artifact ), c.taken );
        // The artifact is in the bag or on the map, never in both places and never in neither.
        EXPECT_EQ( treasureTile().GetObject( false ), c.taken ? MP2::OBJ_NONE : MP2::OBJ_ARTIFACT );
        // Comparing the text form covers all resources at once and lets a failure print both
        // treasuries in full.
        EXPECT_EQ( blue().GetFunds().String(), c.treasuryAfter.String() );
        EXPECT_EQ( battleTiles().size() - battlesBefore, c.battles );
        EXPECT_EQ( hero.GetExperience() - experienceBefore, c.experienceGained );
        // A question was asked exactly when an answer was scripted for it.
        EXPECT_EQ( echo.find( "to choose YES." ) != std::string::npos, c.answer != NONE ) << echo;
        EXPECT_EQ( heardSince( heardBefore ), c.heard );
    }
}

// Covers the outcome the table above leaves out: the hero accepts the fight and loses. He must
// leave the map, and the artifact must stay guarded for the next visitor.
TEST_F( TreasureVisit, AFightLostForAnArtifactEndsTheHeroAndLeavesTheGuardedArtifact )
{
    // 9 << 4 is 0x90: variant 9 in the upper half and no resource in the lower. This guard asks
    // first, hence the Return key queued below.
    kit::HeroStub & hero = stage( MP2::OBJ_ARTIFACT, Artifact::GOLDEN_GOOSE, 9 << 4 );
    events().addPolls( { kit::keyStroke( SDLK_RETURN ) } );
    scriptBattles( { false } );

    const std::string echo = visit( hero );

    // An ASSERT and not an EXPECT, because the next line reads the first element, which must
    // exist.
    ASSERT_EQ( battleTiles().size(), 1U );
    EXPECT_EQ( battleTiles()[0], treasureIndex );
    EXPECT_EQ( world.GetTiles( treasureHeroIndex ).GetHeroes(), nullptr );
    // The hero object is still read here although he has left his tile. The colour 0 belongs to no
    // kingdom, as the guards were neutral.
    EXPECT_EQ( hero.GetKillerColor(), 0 );
    EXPECT_EQ( echo.find( "Victorious" ), std::string::npos ) << echo;
    // The guards were a copy: the tile keeps its artifact and its guard.
    EXPECT_EQ( treasureTile().GetObject( false ), MP2::OBJ_ARTIFACT );
    EXPECT_EQ( treasureTile().QuantityArtifact().GetID(), Artifact::GOLDEN_GOOSE );
    EXPECT_EQ( treasureTile().QuantityVariant(), 9 );
    // An army built afresh from the tile still counts one guard, so the battle did not wear down
    // what the map stores.
    EXPECT_EQ( Army( treasureTile() ).GetFirstValid()->GetCount(), 1U );
}

// Remains stay on the map after a search, so their visit mark matters. It must reach each tile of
// the same object, found by uid, and must not spill over to a neighbour that merely looks alike.
TEST_F( TreasureVisit, SkeletonsGiveTheirArtifactOrGoldAndStayMarkedOnAllTheirTiles )
{
    struct Case
    {
        const char * name;
        int artifact;
        bool fullBag;
        // With a full bag the artifact is replaced by 1000 gold; in the other cases the treasury
        // stays empty.
        int32_t goldGained;
        bool taken;
        // The whole body of the box.
        std::string text;
        std::string heard;
    };
    const std::string opening = "You come upon the remains of an unfortunate adventurer.\n";
    // The outcomes differ in sound as well: treasure for an artifact, experience for the gold
    // given instead of one, and silence for remains already searched.
    const Case cases[] = {
        { "an artifact is found in the clothing", Artifact::GOLDEN_GOOSE, false, 0, true,
          opening + "Searching through the tattered clothing, you find the " + artifactName( Artifact::GOLDEN_GOOSE ) + ".", "treasure" },
        { "a full bag finds 1000 gold and only the word Treasure", Artifact::GOLDEN_GOOSE, true, 1000, false, "Treasure", "experience" },
        { "searched remains give nothing", noArtifact, false, 0, false,
          opening + "Searching through the tattered clothing, you find nothing.", "" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // The remains cover the tile left of the action tile too, under the same uid; the tile to the right is another object.
        kit::WorldBuilder builder( 6, 6 );
        // stage() places a single record, so this test builds its own map. Tile 14 is the one to
        // act on and tile 13 belongs to it through uid 9, while tile 15 has the same type as tile
        // 13 but uid 10.
        builder.record( treasureIndex ) = kit::objectRecord( MP2::OBJ_SKELETON, 0, 9 );
        builder.record( treasureIndex - 1 ) = kit::objectRecord( MP2::OBJ_NON_ACTION_SKELETON, 1, 9 );
        builder.record( treasureIndex + 1 ) = kit::objectRecord( MP2::OBJ_NON_ACTION_SKELETON, 1, 10 );
        buildWorld( builder );
        // The contents go to the action tile alone; the covering tile 13 is given none.
        setContents( static_cast<uint8_t>( c.artifact ), 0 );
        kit::HeroStub & hero = placeHero( treasureHeroIndex, 1 );
        if ( c.fullBag ) {
            fillBag( hero );
        }
        setTreasury( Funds() );
        const size_t heardBefore = audioRequests().size();

        const std::string echo = visit( hero );

        // The text is framed by the title with its blank lines and by a closing line break, so the
        // body must match from start to end. That is how the full bag case proves that "Treasure"
        // stands there alone.
        EXPECT_NE( echo.find( "Skeleton\n\n\n" + c.text + "\n" ), std::string::npos ) << echo;
        EXPECT_EQ( blue().GetFunds().gold, c.goldGained );
        EXPECT_EQ( hasArtifact( hero, Artifact::GOLDEN_GOOSE ), c.taken );
        EXPECT_EQ( treasureTile().GetObject( false ), MP2::OBJ_SKELETON );
        // The artifact must be gone from the tile even when the bag had no room and gold was paid,
        // or the next visitor could claim it again.
        EXPECT_FALSE( treasureTile().QuantityIsValid() );
        EXPECT_TRUE( blue().isVisited( world.GetTiles( treasureIndex ) ) );
        EXPECT_TRUE( blue().isVisited( world.GetTiles( treasureIndex - 1 ) ) );
        // The counter-check: this tile has the same object type as the marked tile on the left, so
        // marking by type and not by uid would fail here.
        EXPECT_FALSE( blue().isVisited( world.GetTiles( treasureIndex + 1 ) ) );
        EXPECT_EQ( heardSince( heardBefore ), c.heard );
    }
}

// A wagon stays on the map, emptied and marked. Unlike a skeleton or a chest, it pays nothing to a
// hero with a full bag: the artifact is simply lost.
TEST_F( TreasureVisit, WagonsGiveAnArtifactOrCargoOnceAndStayMarked )
{
    struct Case
    {
        const char * name;
        // An artifact when the second byte is 0, otherwise the resource of the cargo.
        uint8_t quantity1;
        // The amount of cargo: ORE with 4 here gives 4 ore. With an artifact, or with nothing
        // inside, it is 0.
        uint8_t quantity2;
        bool fullBag;
        Funds gained;
        bool taken;
        std::string text;
        std::string heard;
    };
    const std::string opening = "You come across an old wagon left by a trader who didn't quite make it to safe terrain.\n";
    const std::string empty = opening + "Unfortunately, others have found it first, and the wagon is empty.";
    // The full bag case shares its text with the emptied wagon, so the player is not told that an
    // artifact was there.
    const Case cases[] = {
        { "an artifact is found inside", Artifact::GOLDEN_GOOSE, 0, false, Funds(), true,
          opening + "Searching inside, you find the " + artifactName( Artifact::GOLDEN_GOOSE ) + ".", "treasure" },
        { "an artifact is lost to a full bag", Artifact::GOLDEN_GOOSE, 0, true, Funds(), false, empty, "" },
        { "cargo is found inside", Resource::ORE, 4, false, Funds( 4, 0, 0, 0, 0, 0, 0 ), false,
          opening + "Inside, you find some of the wagon's cargo still intact.", "experience" },
        { "an emptied wagon", noArtifact, 0, false, Funds(), false, empty, "" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::HeroStub & hero = stage( MP2::OBJ_WAGON, c.quantity1, c.quantity2 );
        if ( c.fullBag ) {
            fillBag( hero );
        }
        const size_t heardBefore = audioRequests().size();

        const std::string echo = visit( hero );

        EXPECT_NE( echo.find( "Wagon\n\n\n" + c.text + "\n" ), std::string::npos ) << echo;
        // The treasury started empty, so its text form can be compared directly with the gain.
        EXPECT_EQ( blue().GetFunds().String(), c.gained.String() );
        EXPECT_EQ( hasArtifact( hero, Artifact::GOLDEN_GOOSE ), c.taken );
        EXPECT_EQ( treasureTile().GetObject( false ), MP2::OBJ_WAGON );
        // Whatever it held is gone, the lost artifact too.
        EXPECT_FALSE( treasureTile().QuantityIsValid() );
        EXPECT_TRUE( blue().isVisited( treasureTile() ) );
        EXPECT_EQ( heardSince( heardBefore ), c.heard );
    }
}

// Both objects lie on water and are removed by the visit, whether or not they held anything, and
// they leave no visit mark.
TEST_F( TreasureVisit, FlotsamAndSurvivorsGiveWhatTheyHoldAndLeaveTheSea )
{
    struct Case
    {
        const char * name;
        MP2::MapObjectType type;
        // The amount of wood for flotsam, the artifact for a survivor.
        uint8_t quantity1;
        // Hundreds of gold for flotsam, so 5 and 2 mean 5 wood and 200 gold. A survivor has 0
        // here.
        uint8_t quantity2;
        bool fullBag;
        Funds gained;
        bool taken;
        std::string text;
        std::string heard;
    };
    const std::string survivor = "You've pulled a shipwreck survivor from certain death in an unforgiving ocean. Grateful, he ";
    // The box and the gain are checked separately because they may differ: flotsam with 0 wood and
    // 200 gold speaks of wood, and a survivor facing a full bag does not mention the 1000 gold he
    // pays.
    const Case cases[] = {
        { "flotsam with wood and gold", MP2::OBJ_FLOTSAM, 5, 2, false, Funds( 0, 5, 0, 0, 0, 0, 200 ), false,
          "You search through the flotsam, and find some wood and some gold.", "pickup" },
        { "flotsam with gold and no wood speaks of wood alone", MP2::OBJ_FLOTSAM, 0, 2, false, Funds( 0, 0, 0, 0, 0, 0, 200 ), false,
          "You search through the flotsam, and find some wood.", "pickup" },
        { "flotsam with wood only", MP2::OBJ_FLOTSAM, 7, 0, false, Funds( 0, 7, 0, 0, 0, 0, 0 ), false,
          "You search through the flotsam, and find some wood.", "pickup" },
        { "empty flotsam", MP2::OBJ_FLOTSAM, 0, 0, false, Funds(), false, "You search through the flotsam, but find nothing.", "pickup" },
        { "a survivor rewards with an artifact", MP2::OBJ_SHIPWRECK_SURVIVOR, Artifact::GOLDEN_GOOSE, 0, false, Funds(), true,
          survivor + "rewards you for your act of kindness by giving you the " + artifactName( Artifact::GOLDEN_GOOSE ) + ".",
          "treasure, pickup" },
        { "a survivor pays 1000 gold to a full bag, silently", MP2::OBJ_SHIPWRECK_SURVIVOR, Artifact::GOLDEN_GOOSE, 0, true,
          Funds( 0, 0, 0, 0, 0, 0, 1000 ), false, survivor + "says, \"I would give you an artifact as a reward, but you're all full.\"",
          "pickup" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // The last argument puts the object on a water tile; the hero's own tile is left as the
        // builder made it.
        kit::HeroStub & hero = stage( c.type, c.quantity1, c.quantity2, true );
        if ( c.fullBag ) {
            fillBag( hero );
        }
        const size_t heardBefore = audioRequests().size();

        const std::string echo = visit( hero );

        EXPECT_NE( echo.find( std::string( MP2::StringObject( c.type, 1 ) ) + "\n\n\n" + c.text + "\n" ), std::string::npos ) << echo;
        EXPECT_EQ( blue().GetFunds().String(), c.gained.String() );
        EXPECT_EQ( hasArtifact( hero, Artifact::GOLDEN_GOOSE ), c.taken );
        EXPECT_EQ( treasureTile().GetObject( false ), MP2::OBJ_NONE );
        EXPECT_FALSE( blue().isVisited( treasureTile() ) );
        EXPECT_EQ( heardSince( heardBefore ), c.heard );
    }
}

// Two pickups that leave the map but report differently: the campfire opens a box, while a loose
// resource shows its find in the status window.
TEST_F( TreasureVisit, CampfiresAndLooseResourcesAreCollectedAndLeaveTheMap )
{
    {
        SCOPED_TRACE( "campfire" );
        // The second byte counts twice for a campfire: 4 means 4 of the named resource and 4 * 100
        // = 400 gold.
        Heroes & hero = stage( MP2::OBJ_CAMPFIRE, Resource::SULFUR, 4 );
        const std::string echo = visit( hero );
        EXPECT_NE( echo.find( "Campfire\n\n\nRansacking an enemy camp, you discover a hidden cache of treasures.\n" ), std::string::npos )
            << echo;
        EXPECT_EQ( blue().GetFunds().String(), Funds( 0, 0, 0, 4, 0, 0, 400 ).String() );
        EXPECT_EQ( treasureTile().GetObject( false ), MP2::OBJ_NONE );
        // This is the first visit of the test, so everything heard so far belongs to it. The next
        // block has to remember where it starts.
        EXPECT_EQ( joined( heard() ), "pickup" );
    }
    {
        SCOPED_TRACE( "loose resource" );
        Heroes & hero = stage( MP2::OBJ_RESOURCE, Resource::GEMS, 6 );
        const size_t heardBefore = audioRequests().size();
        // Empties the interface's log so that the line looked for below can come from this visit
        // alone.
        Interface::Basic::Get().clearRequests();
        const std::string echo = visit( hero );
        // No box: the status window tells what was found.
        EXPECT_EQ( echo, "" );
        EXPECT_TRUE( recorded( "StatusWindow::SetResource " + std::to_string( Resource::GEMS ) + " 6" ) );
        // Setting the message is not enough; the status area must also be flagged for redrawing,
        // or the player would not see it.
        EXPECT_NE( Interface::Basic::Get().GetRedrawMask() & Interface::REDRAW_STATUS, 0 );
        EXPECT_EQ( blue().GetFunds().String(), Funds( 0, 0, 0, 0, 0, 6, 0 ).String() );
        EXPECT_EQ( treasureTile().GetObject( false ), MP2::OBJ_NONE );
        EXPECT_FALSE( blue().isVisited( treasureTile() ) );
        // Checks that there is exactly one request and leaves open which sound it is.
        EXPECT_EQ( audioRequests().size() - heardBefore, 1U );
    }
}

// The message is looked up by the bottle's tile index among the map's objects, and the record
// found must really be a sign. Any other kind, or none, falls back to a fixed text. The bottle is
// removed in each case.
TEST_F( TreasureVisit, ABottleReadsOnlyTheSignKeptUnderItsTile )
{
    struct Case
    {
        const char * name;
        // The record kept under the bottle's index: none, a sign or an event.
        int record;
        std::string text;
    };
    // The event case guards the type check: its record sits under the right index and has a
    // message of its own, which must not be shown.
    const Case cases[] = {
        { "a bottle with its sign", MP2::OBJ_SIGN, "Meet me at the old mill at dawn." },
        { "a bottle whose record is an event", MP2::OBJ_EVENT, "No message provided" },
        { "a bottle without a record", MP2::OBJ_NONE, "No message provided" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        Heroes & hero = stage( MP2::OBJ_BOTTLE, 0, 0, true );
        if ( c.record == MP2::OBJ_SIGN ) {
            auto sign = std::make_unique<MapSign>();
            // The uid is the key of the lookup, so it has to equal the index of the bottle's tile.
            sign->SetUID( treasureIndex );
            sign->message = c.text;
            // Ownership passes to the world here, so `sign` is empty afterwards. The record is
            // added after stage(), since it must go into the world the visit will use.
            world.GetMapObjects().add( std::move( sign ) );
        }
        else if ( c.record == MP2::OBJ_EVENT ) {
            auto event = std::make_unique<MapEvent>();
            event->SetUID( treasureIndex );
            event->message = "This is an event's message, not the bottle's.";
            world.GetMapObjects().add( std::move( event ) );
        }

        const std::string echo = visit( hero );

        EXPECT_NE( echo.find( "Bottle\n\n\n" + c.text + "\n" ), std::string::npos ) << echo;
        // Repeats for the whole table that an event's text never reaches the box, and so gives a
        // clear message if the type check is lost.
        EXPECT_EQ( echo.find( "event's message" ), std::string::npos ) << echo;
        EXPECT_EQ( blue().GetFunds().String(), Funds().String() );
        EXPECT_EQ( treasureTile().GetObject( false ), MP2::OBJ_NONE );
    }
}

// These sites stay on the map. A visit takes what they hold, marks them for the visitor's kingdom
// and leaves them empty. The cases also cover the two settings that change the outcome: the music
// type changes what is heard, and the capture option can silence an empty site.
TEST_F( TreasureVisit, ResourceSitesGiveTheirWeeksContentsAndAreMarkedForAllies )
{
    struct Case
    {
        const char * name;
        MP2::MapObjectType type;
        uint8_t resource;
        // Units of the resource, except for gold, which is counted in hundreds: the water wheel's
        // 10 gives 1000 gold.
        uint8_t amount;
        bool capture;
        // The colour that owns the site before the visit, or 0 to leave it unowned.
        int owner;
        // Chooses between MIDI and external music. It matters for the Magic Garden, which plays a
        // tune with external music and a sound with MIDI.
        bool midi;
        Funds gained;
        // The whole body of the box; empty when none is shown.
        std::string text;
        std::string heard;
    };
    const std::string mill = "The keeper of the mill announces:\n\"Milord, ";
    // The last three cases vary one condition at a time: an empty windmill is silent when capture
    // is on and the visitor owns it, but speaks when capture is off or when the owner is another
    // colour.
    const Case cases[] = {
        { "a windmill's resources", MP2::OBJ_WINDMILL, Resource::MERCURY, 2, false, 0, false, Funds( 0, 0, 2, 0, 0, 0, 0 ),
          mill + "I have been working very hard to provide you with these resources, come back next week for more.\"", "treasure" },
        { "a water wheel's gold", MP2::OBJ_WATER_WHEEL, Resource::GOLD, 10, false, 0, false, Funds( 0, 0, 0, 0, 0, 0, 1000 ),
          mill + "I have been working very hard to provide you with this gold, come back next week for more.\"", "treasure" },
        { "the Lean-To sounds of experience", MP2::OBJ_LEAN_TO, Resource::CRYSTAL, 3, false, 0, false, Funds( 0, 0, 0, 0, 3, 0, 0 ),
          "You've found an abandoned lean-to.\nPoking about, you discover some resources hidden nearby.", "experience" },
        { "the Magic Garden plays its tune outside MIDI", MP2::OBJ_MAGIC_GARDEN, Resource::GEMS, 5, false, 0, false,
          Funds( 0, 0, 0, 0, 0, 5, 0 ),
          "You catch a leprechaun foolishly sleeping amidst a cluster of magic mushrooms.\nIn exchange for his freedom, he guides you to a "
          "small pot filled with precious things.",
          "music " + std::to_string( MUS::TREEHOUSE ) },
        { "the Magic Garden sounds of treasure in MIDI", MP2::OBJ_MAGIC_GARDEN, Resource::GEMS, 5, false, 0, true,
          Funds( 0, 0, 0, 0, 0, 5, 0 ),
          "You catch a leprechaun foolishly sleeping amidst a cluster of magic mushrooms.\nIn exchange for his freedom, he guides you to a "
          "small pot filled with precious things.",
          "treasure" },
        { "an empty lean-to", MP2::OBJ_LEAN_TO, 0, 0, false, 0, false, Funds(),
          "The lean-to is long abandoned. There is nothing of value here.", "" },
        { "an empty magic garden", MP2::OBJ_MAGIC_GARDEN, Resource::GEMS, 0, false, 0, false, Funds(),
          "You've found a magic garden, the kind of place that leprechauns and faeries like to cavort in, but there is no one here "
          "today.\nPerhaps you should try again next week.",
          "" },
        { "an empty water wheel", MP2::OBJ_WATER_WHEEL, Resource::GOLD, 0, false, 0, false, Funds(),
          mill + "I am sorry, there is no gold currently available. Please try again next week.\"", "" },
        { "a windmill revisited by its owner with capture on says nothing", MP2::OBJ_WINDMILL, 0, 0, true, Color::BLUE, false, Funds(), "",
          "" },
        { "an owner's empty windmill speaks without capture", MP2::OBJ_WINDMILL, 0, 0, false, Color::BLUE, false, Funds(),
          mill + "I am sorry, there are no resources currently available. Please try again next week.\"", "" },
        { "another colour's empty windmill speaks with capture on", MP2::OBJ_WINDMILL, 0, 0, true, Color::RED, false, Funds(),
          mill + "I am sorry, there are no resources currently available. Please try again next week.\"", "" },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        Heroes & hero = stage( c.type, c.resource, c.amount );
        Settings & conf = Settings::Get();
        // The settings outlive a case, so the music type and the capture option are set explicitly
        // each time, in both directions.
        conf.SetMusicType( c.midi ? MUSIC_MIDI_ORIGINAL : MUSIC_EXTERNAL );
        if ( c.capture ) {
            conf.ExtSetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
        }
        else {
            conf.ExtResetModes( Settings::WORLD_EXT_OBJECTS_CAPTURED );
        }
        if ( c.owner != 0 ) {
            // Must follow stage(), because ownership belongs to the world that stage() has just
            // built.
            world.CaptureObject( treasureIndex, c.owner );
        }
        const size_t heardBefore = audioRequests().size();

        const std::string echo = visit( hero );

        if ( c.text.empty() ) {
            // An empty expected text demands complete silence, where a plain search for it would
            // succeed on any echo.
            EXPECT_EQ( echo, "" );
        }
        else {
            EXPECT_NE( echo.find( std::string( MP2::StringObject( c.type, 1 ) ) + "\n\n\n" + c.text + "\n" ), std::string::npos ) << echo;
        }
        EXPECT_EQ( blue().GetFunds().String(), c.gained.String() );
        EXPECT_EQ( heardSince( heardBefore ), c.heard );
        // The site stays, emptied until the calendar refills it, and is marked for the visitor's kingdom.
        EXPECT_EQ( treasureTile().GetObject( false ), c.type );
        EXPECT_FALSE( treasureTile().QuantityIsValid() );
        EXPECT_TRUE( blue().isVisited( treasureTile() ) );
        // Red is not an ally here, so it must still see the site as unvisited. The next test makes
        // the same check with an alliance.
        EXPECT_FALSE( world.GetKingdom( Color::RED ).isVisited( treasureTile() ) );
    }
}

TEST_F( TreasureVisit, AResourceSiteIsMarkedForEveryAlliedKingdom )
{
    Heroes & hero = stage( MP2::OBJ_LEAN_TO, Resource::ORE, 2 );
    // Friends are a set of colour bits, and Blue keeps its own bit in the set beside Red's. With
    // this alone, one visit by the Blue hero must mark the site for both kingdoms.
    Players::Get( Color::BLUE )->SetFriends( Color::BLUE | Color::RED );

    visit( hero );

    EXPECT_TRUE( blue().isVisited( treasureTile() ) );
    EXPECT_TRUE( world.GetKingdom( Color::RED ).isVisited( treasureTile() ) );
}

// Having room in the bag is not enough: the bag itself may refuse an artifact. The tile must
// follow what really happened in the bag, so the book stays on the map.
TEST_F( TreasureVisit, AnArtifactTheBagRefusesStaysOnTheMapEvenWhenPaidFor )
{
    // A hero holds one spell book at most: a second one is refused by the bag, not for lack of room.
    kit::HeroStub & hero = stage( MP2::OBJ_ARTIFACT, Artifact::MAGIC_BOOK, 1 << 4 );
    // The first book goes in before the visit, so that the one on the map is the second.
    hero.bag.PushArtifact( Artifact( Artifact::MAGIC_BOOK ) );
    setTreasury( Funds( Resource::GOLD, 2500 ) );
    events().addPolls( { kit::keyStroke( SDLK_RETURN ) } );

    visit( hero );

    // The offer was accepted and paid: 2500 - 2000 = 500.
    EXPECT_EQ( blue().GetFunds().gold, 500 );
    EXPECT_EQ( treasureTile().GetObject( false ), MP2::OBJ_ARTIFACT );
    EXPECT_EQ( treasureTile().QuantityArtifact().GetID(), Artifact::MAGIC_BOOK );
}

// The tests above write the content bytes by hand; here the map loader fills them. The contents
// are drawn at loading, so each kind is checked against the set of results its rules permit and
// not against one fixed value.
TEST_F( TreasureVisit, TreasuresOfALoadedMapGiveWhatTheLoaderPutInThem )
{
    // One object of the kind at (10, 10) of a loaded 36 x 36 map, its contents drawn by the
    // new-map pass. The Blue hero stands below it, or on it for the objects a hero walks onto.
    constexpr int32_t side = 36;
    // Row 10, column 10 of a map 36 tiles wide: 10 * 36 + 10 = 370. The tile below it is 11 * 36 +
    // 10 = 406.
    constexpr int32_t objectIndex = 10 * side + 10;
    constexpr int32_t belowIndex = 11 * side + 10;
    // What the kingdom or the hero gains, told by the rules that fill each kind on loading.
    enum class Gain
    {
        CAMPFIRE,
        GEMS_PILE,
        LAND_CHEST,
        SEA_CHEST,
        SKELETON,
        WAGON,
        FLOTSAM,
        SURVIVOR,
        LEAN_TO,
        WINDMILL,
        WATER_WHEEL,
        MAGIC_GARDEN,
        ARTIFACT
    };
    struct Case
    {
        const char * name;
        MP2::MapObjectType type;
        // The sprite matters where the loader reads the kind from it: 11 makes the pile gems, and
        // 2 * GOLDEN_GOOSE + 1 makes the artifact a golden goose.
        uint8_t sprite;
        bool water;
        Gain gain;
        // Whether the object stays on the map with a visit mark of the kingdom.
        bool stays;
        // Part of the expected box text. It is left empty where no box is shown or where the text
        // depends on what was drawn.
        std::string text;
    };
    const Case cases[] = {
        { "campfire", MP2::OBJ_CAMPFIRE, 0, false, Gain::CAMPFIRE, false, "Ransacking an enemy camp" },
        { "gems by their sprite", MP2::OBJ_RESOURCE, 11, false, Gain::GEMS_PILE, false, "" },
        { "land chest", MP2::OBJ_TREASURE_CHEST, 0, false, Gain::LAND_CHEST, false, "" },
        { "a chest on water is a sea chest", MP2::OBJ_TREASURE_CHEST, 0, true, Gain::SEA_CHEST, false,
          "After spending hours trying to fish the chest out of the sea" },
        { "skeleton", MP2::OBJ_SKELETON, 0, false, Gain::SKELETON, true, "You come upon the remains of an unfortunate adventurer." },
        { "wagon", MP2::OBJ_WAGON, 0, false, Gain::WAGON, true, "You come across an old wagon" },
        { "flotsam", MP2::OBJ_FLOTSAM, 0, true, Gain::FLOTSAM, false, "You search through the flotsam" },
        { "shipwreck survivor", MP2::OBJ_SHIPWRECK_SURVIVOR, 0, true, Gain::SURVIVOR, false, "You've pulled a shipwreck survivor" },
        { "lean-to", MP2::OBJ_LEAN_TO, 0, false, Gain::LEAN_TO, true, "You've found an abandoned lean-to." },
        { "windmill", MP2::OBJ_WINDMILL, 0, false, Gain::WINDMILL, true, "these resources, come back next week for more." },
        { "water wheel", MP2::OBJ_WATER_WHEEL, 0, false, Gain::WATER_WHEEL, true, "this gold, come back next week for more." },
        { "magic garden", MP2::OBJ_MAGIC_GARDEN, 0, false, Gain::MAGIC_GARDEN, true, "You catch a leprechaun foolishly sleeping" },
        { "golden goose by its sprite", MP2::OBJ_ARTIFACT, static_cast<uint8_t>( 2 * Artifact::GOLDEN_GOOSE + 1 ), false, Gain::ARTIFACT,
          false, "" },
    };
    // Enough of everything to pay a leprechaun. The gain is found by subtracting this amount from
    // the treasury after the visit.
    const Funds plenty( 20, 20, 20, 20, 20, 20, 5000 );

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::Mp2Map map( side );
        MP2::mp2tile_t & record = map.tile( objectIndex );
        record.objectType = c.type;
        record.level1Tileset = 0x40;
        record.level1Index = c.sprite;
        record.level1Uid = 500;
        if ( c.water ) {
            // Set before loading, because it is the loader that turns a treasure chest on water
            // into a sea chest.
            record.groundSprite = kit::groundWater;
        }
        // Without a loaded world nothing below can be read, so a failure here ends the test.
        ASSERT_TRUE( loadWorld( map ) );

        const Maps::Tiles & tile = world.GetTiles( objectIndex );
        // Can differ from the type in the record, as with the sea chest, so the later checks use
        // this type and not c.type.
        const MP2::MapObjectType loaded = tile.GetObject( false );
        // The contents are copied out before the visit, since the visit empties the tile. They
        // serve afterwards as the expected gain or price.
        const Funds funds = tile.QuantityFunds();
        const Artifact artifact = tile.QuantityArtifact();
        const uint8_t variant = tile.QuantityVariant();
        // Objects that are visited from the front get the hero on the tile below; the others have
        // him on their own tile.
        const int32_t heroIndex = MP2::isNeedStayFront( loaded ) ? belowIndex : objectIndex;
        kit::HeroStub & hero = placeHero( heroIndex, 1 );
        hero.GetArmy().JoinTroop( Monster( Monster::PEASANT ), 20, true );
        setTreasury( plenty );
        // Keeps the gold of a land chest, so the amount drawn can be checked in the treasury.
        answers().selectGoldOrExp.assign( { true } );
        // A leprechaun's offer and a guard's question are answered YES; every other box closes by itself.
        const bool asks =
            c.gain == Gain::ARTIFACT && ( ( variant >= 1 && variant <= 3 ) ||
                                          ( variant >= 6 && variant <= 13 && Army( tile ).GetFirstValid()->GetID() != Monster::ROGUE ) );
        // Variants 1 to 3 ask about a price and 6 to 13 about a fight, except that Rogues attack
        // at once. The guard is looked up after its variant has been checked, and no key is queued
        // for an artifact that asks nothing, as it would remain unread.
        if ( asks ) {
            events().addPolls( { kit::keyStroke( SDLK_RETURN ) } );
        }

        const std::string echo = shown( [&hero] { hero.Action( objectIndex, true ); } );

        Funds gained = blue().GetFunds();
        // Leaves the difference made by the visit. When a leprechaun has been paid it is negative,
        // which is why the artifact case compares the treasury itself.
        gained -= plenty;
        // Validity is tested first, so an object without an artifact never counts as taken,
        // whatever its id compares to.
        const bool taken = artifact.isValid() && hasArtifact( hero, artifact.GetID() );
        switch ( c.gain ) {
            case Gain::CAMPFIRE: {
                // A resource other than gold, 4 to 6 of it, and as many hundreds of gold.
                EXPECT_EQ( gained.GetValidItemsCount(), 2U ) << gained.String();
                // Together with the sum below this ties both amounts: 500 gold requires 5 of the
                // other resource. The count of two kinds ensures that those 5 are all of one sort.
                EXPECT_TRUE( gained.gold == 400 || gained.gold == 500 || gained.gold == 600 ) << gained.String();
                EXPECT_EQ( gained.wood + gained.mercury + gained.ore + gained.sulfur + gained.crystal + gained.gems, gained.gold / 100 );
                break;
            }
            case Gain::GEMS_PILE:
                EXPECT_EQ( gained.GetValidItemsCount(), 1U ) << gained.String();
                EXPECT_TRUE( gained.gems >= 3 && gained.gems <= 6 ) << gained.String();
                break;
            case Gain::LAND_CHEST:
                // 2000, 1500 or 1000 gold kept, or a treasure artifact without gold.
                EXPECT_TRUE( ( gained.gold == 2000 || gained.gold == 1500 || gained.gold == 1000 ) != taken ) << gained.String();
                EXPECT_EQ( gained.GetValidItemsCount(), taken ? 0U : 1U ) << gained.String();
                break;
            case Gain::SEA_CHEST:
                EXPECT_EQ( loaded, MP2::OBJ_SEA_CHEST );
                // Nothing, 1500 gold, or 1000 gold and a treasure artifact.
                EXPECT_TRUE( ( gained.gold == 0 && !taken ) || ( gained.gold == 1500 && !taken ) || ( gained.gold == 1000 && taken ) )
                    << gained.String();
                // Gold is the one resource a sea chest may give, so one kind is expected when
                // there was gold and none when there was not.
                EXPECT_EQ( gained.GetValidItemsCount(), gained.gold == 0 ? 0U : 1U ) << gained.String();
                break;
            case Gain::SKELETON:
                // The hero's bag has room, so whatever artifact was drawn must have reached it.
                EXPECT_EQ( taken, artifact.isValid() );
                EXPECT_EQ( gained.GetValidItemsCount(), 0U ) << gained.String();
                break;
            case Gain::WAGON: {
                // An artifact, nothing, or 2 to 5 of a resource other than gold.
                const int32_t cargo = gained.wood + gained.mercury + gained.ore + gained.sulfur + gained.crystal + gained.gems;
                EXPECT_EQ( taken, artifact.isValid() );
                EXPECT_EQ( gained.gold, 0 );
                EXPECT_LE( gained.GetValidItemsCount(), 1U );
                // No cargo is right both for an empty wagon and for one with an artifact. An
                // amount from 2 to 5 is right just when no artifact was taken, and the count above
                // keeps it to a single resource.
                EXPECT_TRUE( cargo == 0 || ( cargo >= 2 && cargo <= 5 && !taken ) ) << gained.String();
                break;
            }
            case Gain::FLOTSAM: {
                const bool known = ( gained.wood == 10 && gained.gold == 500 ) || ( gained.wood == 5 && gained.gold == 200 ) ||
                                   ( gained.wood == 5 && gained.gold == 0 ) || ( gained.wood == 0 && gained.gold == 0 );
                // One of four fixed lots: 10 wood with 500 gold, 5 wood with 200 gold, 5 wood
                // alone, or nothing.
                EXPECT_TRUE( known ) << gained.String();
                // Whichever lot was drawn, the kingdom must receive precisely what the tile held
                // before the visit.
                EXPECT_EQ( funds.String(), gained.String() );
                break;
            }
            case Gain::SURVIVOR:
                EXPECT_TRUE( taken ) << artifact.GetName();
                break;
            case Gain::LEAN_TO: {
                const int32_t found = gained.wood + gained.mercury + gained.ore + gained.sulfur + gained.crystal + gained.gems;
                EXPECT_EQ( gained.GetValidItemsCount(), 1U ) << gained.String();
                // The sum leaves gold out, and the count above allows one kind, so this means 1 to
                // 4 of a single resource.
                EXPECT_TRUE( found >= 1 && found <= 4 && gained.gold == 0 ) << gained.String();
                break;
            }
            case Gain::WINDMILL:
                // Two of a resource that is neither wood nor gold.
                EXPECT_EQ( gained.GetValidItemsCount(), 1U ) << gained.String();
                // Wood is left out of the sum. As just one kind may be gained, a sum of 2 also
                // proves that no wood came with it.
                EXPECT_EQ( gained.mercury + gained.ore + gained.sulfur + gained.crystal + gained.gems, 2 ) << gained.String();
                break;
            case Gain::WATER_WHEEL:
                // The first day's wheel holds half a week's gold.
                EXPECT_EQ( gained.String(), Funds( Resource::GOLD, 500 ).String() );
                break;
            case Gain::MAGIC_GARDEN:
                // The garden holds one of two fixed gifts, 5 gems or 500 gold, and the text form
                // rules out a mixture.
                EXPECT_TRUE( gained.String() == Funds( Resource::GEMS, 5 ).String() ||
                             gained.String() == Funds( Resource::GOLD, 500 ).String() )
                    << gained.String();
                break;
            case Gain::ARTIFACT: {
                // The sprite alone names the artifact; the condition for taking it is still drawn,
                // so the checks below depend on the variant.
                EXPECT_EQ( artifact.GetID(), Artifact::GOLDEN_GOOSE );
                // Only a hermit or a retired soldier keeps it from a hero without their skill.
                const bool skillBound = variant == 4 || variant == 5;
                // Guarded variants count as taken too. No battle is scripted in this test, so the
                // expectation relies on an unscripted battle being won by the hero.
                EXPECT_EQ( taken, !skillBound ) << "variant " << static_cast<int>( variant ) << "\n" << echo;
                // A leprechaun's price, read before the visit, is paid.
                EXPECT_EQ( blue().GetFunds().String(), ( variant >= 1 && variant <= 3 ) ? ( plenty - funds ).String() : plenty.String() )
                    << "variant " << static_cast<int>( variant );
                break;
            }
        }
        // An empty expected text is found in any echo, so for those cases this line checks
        // nothing.
        EXPECT_NE( echo.find( c.text ), std::string::npos ) << echo;
        // An artifact kept back by a hermit or a soldier stays on the map, apart from the general
        // rule that objects either stay with a mark or disappear.
        if ( c.gain == Gain::ARTIFACT && !taken ) {
            EXPECT_EQ( tile.GetObject( false ), MP2::OBJ_ARTIFACT );
        }
        else if ( c.stays ) {
            EXPECT_EQ( tile.GetObject( false ), loaded );
            EXPECT_FALSE( tile.QuantityIsValid() );
            // Asks by index and type, which also works in the branch below, where the tile no
            // longer holds the object.
            EXPECT_TRUE( blue().isVisited( objectIndex, loaded ) );
        }
        else {
            EXPECT_EQ( tile.GetObject( false ), MP2::OBJ_NONE );
            EXPECT_FALSE( blue().isVisited( objectIndex, loaded ) );
        }
        // Checked while the visited world still exists, to catch a visit that gave the right gain
        // but left the world inconsistent.
        EXPECT_TRUE( kit::checkWorldInvariants().empty() );

        // World and players are cleared so that the next map loads from a clean start. The
        // references to the tile and the hero must not be used after this point.
        world.Reset();
        Settings::Get().GetPlayers().clear();
    }
}
