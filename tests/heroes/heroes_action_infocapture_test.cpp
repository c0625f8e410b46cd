// Visits of information and passage objects (signs, towers, maps, obelisks, the magi,
// barriers and tents, the alchemist) and of capturable objects (mines, mills, labs,
// lighthouses, abandoned mines), through the dispatcher on the shared visit stage.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "agg_async.h"
#include "army.h"
#include "artifact.h"
#include "battle_loader.h"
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
#include "players.h"
#include "resource.h"
#include "settings.h"
#include "spell.h"
#include "troop.h"
#include "world.h"

namespace {
    using visit_test::echoHas;

    // Fixture for the visits below. On top of the shared stage it adds an exact treasury, heroes
    // fit to fight, scripted key answers and a check of who is still in the kingdom. The tests
    // follow one order: build the world, place the hero, queue answers and battle results, run the
    // visit inside shown(), then compare the collected text and the world's state.
    class InfoCaptureVisit : public visit_test::ObjectVisit
    {
    protected:
        // The settings object is a singleton that outlives the test, and the guard-changing test
        // ends with this option switched on. Resetting it here keeps the option from reaching
        // later tests, also when an ASSERT leaves a test early.
        ~InfoCaptureVisit() override { Settings::Get().ExtResetModes( Settings::WORLD_ALLOW_SET_GUARDIAN ); }

        // Sets the treasury to exactly this much gold and nothing else, so that prices can be
        // tested to a single coin: 999 is refused where 1000 is enough. The amount must not be
        // negative, because it is cast to an unsigned count.
        static void setGold( const int32_t gold )
        {
            Kingdom & kingdom = blue();
            // Paying out the kingdom's own funds brings every resource to zero first; without this
            // step the gold would be added to whatever the kingdom already holds.
            kingdom.OddFundsResource( kingdom.GetFunds() );
            kingdom.AddFundsResource( Funds( Resource::GOLD, static_cast<uint32_t>( gold ) ) );
        }

        // A hero with an army, so that its battles are fought.
        static kit::HeroStub & armedHero( const int32_t index, const int id )
        {
            // The stub is returned by reference, so a test can go on to use its army, bag and
            // experience.
            kit::HeroStub & hero = placeHero( index, id );
            hero.army.GetTroop( 0 )->Set( Monster( Monster::SWORDSMAN ), 20 );
            return hero;
        }

        // Queues one key press for a question that a visit will ask. It has to be called before
        // the visit, since the dialog reads its input while Action is still running.
        void answer( const SDL_Keycode key ) { events().addPolls( { kit::keyStroke( key ) } ); }

        // Compares addresses, so it asks about this very hero object and not about one that merely
        // looks equal. A hero who lost his battle is expected to be gone from this list.
        static bool kingdomHasHero( const Heroes & hero )
        {
            const auto & heroes = blue().GetHeroes();
            return std::find( heroes.begin(), heroes.end(), &hero ) != heroes.end();
        }
    };

    // Every battle is lost by the attacker; the defenders end with the given survivors in one stack.
    void loseBattlesLeaving( const Monster & survivor, const uint32_t count )
    {
        // The survivor and the count are captured by value because the resolver is called later,
        // during a visit, when this function's parameters no longer exist.
        Battle::SetResolver( [survivor, count]( Army & attacker, Army & defender, int32_t /* mapIndex */, Battle::Result & result ) {
            attacker.Clean();
            // All stacks go before slot 0 is filled, so a guard that was spread over several slots
            // still ends as one stack. Forty ghosts with a count of 12 leave exactly 12.
            defender.Clean();
            defender.GetTroop( 0 )->Set( survivor, count );
            result.army1 = Battle::RESULT_LOSS;
            result.army2 = Battle::RESULT_WINS;
        } );
    }
} // namespace

// Objects that only inform: the visitor gets a text, a guild window or a wider view, and neither
// the kingdom nor the hero records a visit, so they can be used again and again.
TEST_F( InfoCaptureVisit, SignsTowersTheOracleAndTheEyeOnlyTellTheirText )
{
    buildWorld( kit::WorldBuilder( 48, 48 )
                    .object( 1, MP2::OBJ_SIGN )
                    .object( 2, MP2::OBJ_SIGN )
                    .object( 3, MP2::OBJ_ORACLE )
                    .object( 4, MP2::OBJ_EYE_OF_THE_MAGI )
                    .object( 48 * 2 + 2, MP2::OBJ_OBSERVATION_TOWER ) );
    // A sign's text is found through the map object registered under the tile's index, so the UID
    // has to be the index of the sign's tile.
    auto sign = std::make_unique<MapSign>();
    sign->SetUID( 1 );
    sign->message = "Keep to the road.";
    world.GetMapObjects().add( std::move( sign ) );
    // An event registered under the second sign's index is no sign.
    auto event = std::make_unique<MapEvent>();
    event->SetUID( 2 );
    event->message = "An event text";
    world.GetMapObjects().add( std::move( event ) );
    // The hero stands well away from the objects. Action takes the index of the object to visit,
    // so no walking is involved.
    Heroes & hero = placeHero( 48 * 10, 1 );

    std::string echo = shown( [&] { hero.Action( 1, true ); } );
    // The title is followed by an empty part and then the message. For the second sign the same
    // layout must appear with nothing in the message's place.
    EXPECT_TRUE( echoHas( echo, "Sign\n\n\nKeep to the road.\n" ) ) << echo;
    echo = shown( [&] { hero.Action( 2, true ); } );
    EXPECT_TRUE( echoHas( echo, "Sign\n\n\n\n" ) ) << echo;
    EXPECT_FALSE( echoHas( echo, "An event text" ) ) << echo;

    echo = shown( [&] { hero.Action( 3, true ); } );
    EXPECT_TRUE( echoHas( echo, "the seer activates his crystal ball" ) ) << echo;
    // The oracle opens the thieves' guild window, which the stage logs instead of showing.
    // Comparing the whole log also proves that the two sign visits before it opened no such
    // window.
    EXPECT_EQ( answers().calls, std::vector<std::string>{ "ThievesGuild oracle" } );

    echo = shown( [&] { hero.Action( 4, true ); } );
    EXPECT_TRUE( echoHas( echo, "This eye seems to be intently studying its surroundings." ) ) << echo;

    // The tower sees 20 tiles far, for its visitor only.
    const int32_t tower = 48 * 2 + 2;
    // Makes sure the tile is hidden beforehand, otherwise the check after the visit would prove
    // nothing. The tower is at column 2, row 2, so this tile is 19 rows below it and in range,
    // while the one in row 30 is 28 rows away and out of range.
    ASSERT_TRUE( world.GetTiles( 48 * 21 + 2 ).isFog( Color::BLUE ) );
    echo = shown( [&] { hero.Action( tower, true ); } );
    EXPECT_TRUE( echoHas( echo, "From the observation tower, you are able to see distant lands." ) ) << echo;
    EXPECT_FALSE( world.GetTiles( 48 * 21 + 2 ).isFog( Color::BLUE ) );
    EXPECT_TRUE( world.GetTiles( 48 * 30 + 2 ).isFog( Color::BLUE ) );
    EXPECT_TRUE( world.GetTiles( 48 * 21 + 2 ).isFog( Color::RED ) );

    // None of them marks a visit.
    EXPECT_TRUE( blue().GetVisitedObjects().empty() );
    // The kingdom's list was checked just above; this loop checks the hero's own memory, which is
    // a separate record.
    for ( const int32_t index : { 1, 2, 3, 4, tower } ) {
        EXPECT_FALSE( hero.isVisited( world.GetTiles( index ) ) ) << index;
    }
}

// The maps cost 1000 gold and uncover water, not land. The purchase counts for the whole kingdom:
// once one hero has bought, another platform has nothing more to sell, even to a different hero.
TEST_F( InfoCaptureVisit, MagellansMapsSellTheSeaOncePerKingdom )
{
    struct Case
    {
        const char * name;
        int32_t gold;
        // When set, a second hero first buys at the other platform, so the tested visit meets a
        // kingdom that already owns the maps.
        bool kingdomBoughtElsewhere;
        // 0: no answer is scripted, the visit must not ask.
        SDL_Keycode key;
        int32_t goldAfter;
        const char * text;
        // Whether the buying question may appear. It must stay away both when the gold is short
        // and when the maps are already owned.
        bool asked;
        // Whether the tested platform itself ends up marked as visited. It stays false for the
        // second maps of the kingdom, as the mark belongs to the platform where the purchase was
        // made.
        bool bought;
    };
    const std::vector<Case> cases = {
        { "buys", 1000, false, SDLK_RETURN, 0, "offers to sell you maps of the sea he made in his younger days for 1,000 gold.", true,
          true },
        { "declines", 5000, false, SDLK_ESCAPE, 5000, "Do you wish to buy the maps?", true, false },
        { "lacks one gold", 999, false, 0, 999,
          "The captain sighs. \"You don't have enough money, eh?  You can't expect me to give my maps away for free!\"", false, false },
        { "second maps of the kingdom", 5000, true, 0, 5000,
          "The captain looks at you with surprise and says:\n\"You already have all the maps I know about. Let me fish in peace now.\"",
          false, false },
    };

    constexpr int32_t maps = 14;
    constexpr int32_t otherMaps = 20;
    // Column 3 of the bottom row, the one row that is turned into water below. Tile 0 in the
    // opposite corner is land and serves as the counter-check.
    constexpr int32_t water = 7 * 8 + 3;
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        kit::WorldBuilder builder( 8, 8 );
        for ( int32_t x = 0; x < 8; ++x ) {
            builder.ground( 7 * 8 + x, kit::groundWater );
        }
        buildWorld( builder.object( maps, MP2::OBJ_MAGELLANS_MAPS ).object( otherMaps, MP2::OBJ_MAGELLANS_MAPS ) );
        Heroes & hero = placeHero( 13, 1 );
        if ( c.kingdomBoughtElsewhere ) {
            // Another hero of the kingdom bought the maps at the other platform.
            Heroes & other = placeHero( 21, 2 );
            // Exactly the price, so the other hero's purchase empties the treasury. The amount for
            // the tested visit is set afterwards.
            setGold( 1000 );
            answer( SDLK_RETURN );
            shown( [&] { other.Action( otherMaps, true ); } );
            // If the preparing purchase failed, the case would test a first purchase instead, so
            // it must stop here.
            ASSERT_TRUE( blue().isVisited( otherMaps, MP2::OBJ_MAGELLANS_MAPS ) );
        }
        // This has to follow the other hero's purchase. Otherwise his 1000 gold would be taken
        // from this amount and goldAfter would not match.
        setGold( c.gold );
        if ( c.key != 0 ) {
            answer( c.key );
        }

        const std::string echo = shown( [&] { hero.Action( maps, true ); } );

        EXPECT_TRUE( echoHas( echo, c.text ) ) << echo;
        EXPECT_EQ( echoHas( echo, "Do you wish to buy the maps?" ), c.asked ) << echo;
        EXPECT_EQ( blue().GetFunds().gold, c.goldAfter );
        EXPECT_EQ( blue().isVisited( maps, MP2::OBJ_MAGELLANS_MAPS ), c.bought );
        // The sea is open if either platform sold its maps. In the case of the second maps this
        // visit buys nothing, yet the water is already visible through the other hero's purchase.
        EXPECT_EQ( world.GetTiles( water ).isFog( Color::BLUE ), !( c.bought || c.kingdomBoughtElsewhere ) );
        EXPECT_TRUE( world.GetTiles( 0 ).isFog( Color::BLUE ) ) << "land stays hidden";
    }
}

// The puzzle has 48 pieces, shared out evenly among the obelisks on the map: 8 obelisks give 6
// pieces each, 3 give 16, and a single one gives all 48. A repeated visit opens nothing, whichever
// hero of the kingdom makes it.
TEST_F( InfoCaptureVisit, ObelisksOpenTheirShareOfThePuzzleOncePerKingdom )
{
    struct Case
    {
        uint32_t obelisksOnMap;
        // Obelisks visited in turn by the first and second hero; a repeat is a visit already made.
        std::vector<int> visits;
        // The pieces open after all visits: different obelisks visited times 48 divided by the
        // obelisks on the map. The visits 0, 1, 1, 2 on a map of 8 reach three different ones, so
        // 3 * 6 = 18.
        size_t openPieces;
        // How many of the visits go to an obelisk the kingdom already knows, and so how often the
        // refusal text must appear.
        size_t repeats;
    };
    const std::vector<Case> cases = {
        { 8, { 0 }, 6, 0 },  { 8, { 0, 1 }, 12, 0 }, { 3, { 0 }, 16, 0 },
        { 1, { 0 }, 48, 0 }, { 8, { 0, 0 }, 6, 1 },  { 8, { 0, 1, 1, 2 }, 18, 1 },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( testing::Message() << c.obelisksOnMap << " obelisks, " << c.visits.size() << " visits" );
        kit::WorldBuilder builder( 10, 10 );
        for ( uint32_t i = 0; i < c.obelisksOnMap; ++i ) {
            // The obelisks fill the second row from its first column, so the numbers in visits are
            // offsets from index 10.
            builder.object( static_cast<int32_t>( 10 + i ), MP2::OBJ_OBELISK );
        }
        buildWorld( builder );
        Heroes & first = placeHero( 50, 1 );
        Heroes & second = placeHero( 60, 2 );

        std::string echo;
        for ( size_t i = 0; i < c.visits.size(); ++i ) {
            // The heroes take turns: even steps belong to the first, odd ones to the second. In
            // the case 0, 0 the second hero is therefore turned away from an obelisk that only the
            // first has seen.
            Heroes & hero = ( i % 2 == 0 ) ? first : second;
            // The texts of all visits are joined, since the refusals are counted over the whole
            // sequence.
            echo += shown( [&] { hero.Action( 10 + c.visits[i], true ); } );
        }

        EXPECT_EQ( blue().PuzzleMaps().count(), c.openPieces );
        // Repeats must not be recorded twice: four visits with one repeat leave three entries.
        EXPECT_EQ( blue().CountVisitedObjects( MP2::OBJ_OBELISK ), c.visits.size() - c.repeats );
        size_t repeats = 0;
        // Counts the occurrences by searching on from just behind the start of the last hit. The
        // loop ends when find reports npos.
        for ( size_t at = echo.find( "You have already been to this obelisk." ); at != std::string::npos;
              at = echo.find( "You have already been to this obelisk.", at + 1 ) ) {
            ++repeats;
        }
        EXPECT_EQ( repeats, c.repeats ) << echo;
        EXPECT_TRUE( echoHas( echo, "The inscription is a piece of a lost ancient map." ) ) << echo;
        // The other kingdom must gain nothing from blue's discoveries.
        EXPECT_EQ( world.GetKingdom( Color::RED ).PuzzleMaps().count(), 0U );
    }
}

// The first hut a kingdom enters uncovers the surroundings of all the eyes on the map and moves
// the view to each of them. Once the kingdom has a hut on record, a further one shows its greeting
// but neither uncovers tiles nor records itself.
TEST_F( InfoCaptureVisit, TheFirstHutOfTheMagiShowsEveryEyeAndLaterOnesNothing )
{
    constexpr int32_t width = 40;
    constexpr int32_t hut = 2 * width + 2;
    constexpr int32_t otherHut = 2 * width + 6;
    constexpr int32_t eyeFar = 30 * width + 30;
    constexpr int32_t eyeNear = 3 * width + 30;

    // Input polls used by each run: entry 0 for the first hut, entry 1 for the later one. Their
    // difference is the cost of showing the eyes.
    std::vector<size_t> pollsPerVisit;
    for ( const bool kingdomSawAHut : { false, true } ) {
        SCOPED_TRACE( kingdomSawAHut ? "a hut seen before" : "the first hut" );
        buildWorld( kit::WorldBuilder( width, width )
                        .object( hut, MP2::OBJ_HUT_OF_THE_MAGI )
                        .object( otherHut, MP2::OBJ_HUT_OF_THE_MAGI )
                        .object( eyeFar, MP2::OBJ_EYE_OF_THE_MAGI )
                        .object( eyeNear, MP2::OBJ_EYE_OF_THE_MAGI ) );
        Heroes & hero = placeHero( hut + 1, 1 );
        if ( kingdomSawAHut ) {
            // Records the other hut directly instead of visiting it, so the eyes are still hidden
            // and the checks below can tell that this visit uncovers nothing.
            blue().SetVisited( otherHut, MP2::OBJ_HUT_OF_THE_MAGI );
        }

        // The poll counter keeps running over both rounds, so each visit is measured as a
        // difference.
        const size_t pollsBefore = events().polls();
        const std::string echo = shown( [&] { hero.Action( hut, true ); } );
        pollsPerVisit.push_back( events().polls() - pollsBefore );

        EXPECT_TRUE( echoHas( echo, "You enter a rickety hut and talk to the magician who lives there." ) ) << echo;
        const bool reveals = !kingdomSawAHut;
        // Only the hut that does the revealing is marked. A later one stays unmarked, since its
        // visit had no effect.
        EXPECT_EQ( blue().isVisited( hut, MP2::OBJ_HUT_OF_THE_MAGI ), reveals );
        // Each eye sees 9 tiles around it.
        for ( const int32_t eye : { eyeFar, eyeNear } ) {
            EXPECT_EQ( world.GetTiles( eye ).isFog( Color::BLUE ), !reveals ) << eye;
            // Eight tiles to the left in the same row, just inside the eye's range of 9.
            EXPECT_EQ( world.GetTiles( eye - 8 ).isFog( Color::BLUE ), !reveals ) << eye;
            EXPECT_TRUE( world.GetTiles( eye ).isFog( Color::RED ) ) << eye;
        }
        // Column 15, row 15 is 15 columns away from both eyes, so it must stay hidden. This shows
        // that the visit opens circles around the eyes and not the whole map.
        EXPECT_TRUE( world.GetTiles( 15 * width + 15 ).isFog( Color::BLUE ) );
    }
    // The view rests on each eye for seven map animation steps, handling input at each;
    // the stage's clock lets every step fall due at the next poll.
    ASSERT_EQ( pollsPerVisit.size(), 2U );
    // Both runs show the same greeting, so the polls spent on it cancel out. What remains is two
    // eyes at seven steps each, 14 polls.
    EXPECT_EQ( pollsPerVisit[0] - pollsPerVisit[1], 2U * 7U );
}

// The number stored in a barrier must match that of a tent the kingdom has visited. One hero
// learns the word and another uses it, which shows that the knowledge belongs to the kingdom. An
// opened barrier disappears from the map.
TEST_F( InfoCaptureVisit, ABarrierOpensForTheKingdomThatVisitedTheTentOfItsNumber )
{
    constexpr int32_t barrier = 14;
    constexpr int32_t tent = 22;
    constexpr int32_t otherTent = 26;
    buildWorld( kit::WorldBuilder( 8, 8 )
                    .object( barrier, MP2::OBJ_BARRIER )
                    .object( tent, MP2::OBJ_TRAVELLERS_TENT )
                    .object( otherTent, MP2::OBJ_TRAVELLERS_TENT ) );
    // The number sits in the tile's quantity data. Barrier and first tent share 3, while the
    // second tent gets 5 as the wrong key.
    world.GetTiles( barrier ).QuantitySetColor( 3 );
    world.GetTiles( tent ).QuantitySetColor( 3 );
    world.GetTiles( otherTent ).QuantitySetColor( 5 );
    // The scout visits the tents and the traveller stands directly left of the barrier; neither
    // ever does the other's part.
    Heroes & scout = placeHero( 30, 1 );
    Heroes & traveller = placeHero( 13, 2 );
    const std::string riddle = "A magical barrier stands tall before you, blocking your way. Runes on the arch read,\n"
                               "\"Speak the key and you may pass.\"\n";

    std::string echo = shown( [&] { traveller.Action( barrier, true ); } );
    EXPECT_TRUE( echoHas( echo, riddle + "You speak, and nothing happens." ) ) << echo;
    EXPECT_EQ( world.GetTiles( barrier ).GetObject( true ), MP2::OBJ_BARRIER );

    // A tent of another number does not help.
    shown( [&] { scout.Action( otherTent, true ); } );
    echo = shown( [&] { traveller.Action( barrier, true ); } );
    EXPECT_TRUE( echoHas( echo, "You speak, and nothing happens." ) ) << echo;
    EXPECT_EQ( world.GetTiles( barrier ).GetObject( true ), MP2::OBJ_BARRIER );

    echo = shown( [&] { scout.Action( tent, true ); } );
    EXPECT_TRUE( echoHas( echo, "She looks up and says,\n\"In my travels, I have learned much in the way of arcane magic." ) ) << echo;
    EXPECT_TRUE( blue().IsVisitTravelersTent( 3 ) );
    // Blue's visit must not teach red the word.
    EXPECT_FALSE( world.GetKingdom( Color::RED ).IsVisitTravelersTent( 3 ) );
    // The tent leaves no mark on its tile.
    EXPECT_TRUE( blue().GetVisitedObjects().empty() );
    EXPECT_FALSE( scout.isVisited( world.GetTiles( tent ) ) );

    // The other hero of the kingdom now passes. The barrier's sound comes once its tile is already empty.
    std::vector<MP2::MapObjectType> underTheSound;
    // The listener looks at the tile at the very moment the sound is requested, because a check
    // after the visit could not show which of the two came first. Other sounds and music are
    // ignored.
    AGG::SetAudioRequestListener( [&underTheSound]( const AGG::AudioRequest & request ) {
        if ( !request.music && request.id == M82::KILLFADE ) {
            underTheSound.push_back( world.GetTiles( barrier ).GetObject( true ) );
        }
    } );
    echo = shown( [&] { traveller.Action( barrier, true ); } );
    // The listener refers to the local vector, so it has to be removed before the test ends and
    // the vector goes away.
    AGG::SetAudioRequestListener( {} );
    // A vector with a single entry also pins the number of requests: the sound is played once.
    EXPECT_EQ( underTheSound, std::vector<MP2::MapObjectType>{ MP2::OBJ_NONE } );
    EXPECT_TRUE( echoHas( echo, riddle + "As you speak the magic word, the glowing barrier dissolves into nothingness." ) ) << echo;
    EXPECT_NE( world.GetTiles( barrier ).GetObject( true ), MP2::OBJ_BARRIER );
    EXPECT_TRUE( kit::checkWorldInvariants().empty() );
}

// The alchemist asks a flat 750 gold, however many cursed artifacts he removes, and leaves the
// others in the bag. Too little gold or nothing cursed means a refusal without a question. The
// wording differs between one item and several.
TEST_F( InfoCaptureVisit, TheAlchemistTakesEveryCursedArtifactForOnePrice )
{
    struct Case
    {
        const char * name;
        // Artifacts put into the bag in this order. The same kind may occur twice, and both copies
        // count: two masks and a lien make 3 cursed items.
        std::vector<int> bag;
        int32_t gold;
        // 0: no answer is scripted, the visit must not ask.
        SDL_Keycode key;
        std::vector<const char *> texts;
        // The artifacts left after the visit, in bag order. What is not cursed must keep its place
        // relative to the others.
        std::vector<int> bagAfter;
        int32_t goldAfter;
    };
    const std::vector<Case> cases = {
        { "three cursed items",
          { Artifact::HIDEOUS_MASK, Artifact::TAX_LIEN, Artifact::HIDEOUS_MASK },
          750,
          SDLK_RETURN,
          { "a brown cloak makes his way towards you.\nHe checks your pack, and sees that you have 3 cursed items.\n"
            "For 750 gold, the alchemist will remove them for you. Do you pay?",
            "the alchemist grabs all cursed artifacts and throws them into his magical cauldron." },
          {},
          0 },
        { "one cursed item among others",
          { Artifact::MEDAL_OF_VALOR, Artifact::FIZBIN_OF_MISFORTUNE, Artifact::MAGES_RING_OF_POWER },
          1000,
          SDLK_RETURN,
          { "sees that you have 1 cursed item.\nFor 750 gold, the alchemist will remove it for you. Do you pay?",
            "the alchemist grabs the cursed artifact and throws it into his magical cauldron." },
          { Artifact::MEDAL_OF_VALOR, Artifact::MAGES_RING_OF_POWER },
          250 },
        { "refused",
          { Artifact::HEART_OF_FIRE, Artifact::ARM_OF_THE_MARTYR },
          1000,
          SDLK_ESCAPE,
          { "you have 2 cursed items." },
          { Artifact::HEART_OF_FIRE, Artifact::ARM_OF_THE_MARTYR },
          1000 },
        { "too poor",
          { Artifact::HEART_OF_ICE },
          749,
          0,
          { "You hear a voice from behind the locked door, \"You don't have enough gold to pay for my services.\"" },
          { Artifact::HEART_OF_ICE },
          749 },
        { "nothing cursed",
          { Artifact::MEDAL_OF_VALOR },
          1000,
          0,
          { "You hear a voice from high above in the tower, \"Go away! I can't help you!\"" },
          { Artifact::MEDAL_OF_VALOR },
          1000 },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        buildWorld( kit::WorldBuilder( 6, 6 ).object( 14, MP2::OBJ_ALCHEMISTS_TOWER ) );
        kit::HeroStub & hero = placeHero( 13, 1 );
        for ( const int id : c.bag ) {
            // An artifact that did not fit would change the count named in the dialog, so the case
            // stops at once.
            ASSERT_TRUE( hero.bag.PushArtifact( Artifact( id ) ) );
        }
        setGold( c.gold );
        if ( c.key != 0 ) {
            answer( c.key );
        }

        const std::string echo = shown( [&] { hero.Action( 14, true ); } );

        for ( const char * text : c.texts ) {
            EXPECT_TRUE( echoHas( echo, text ) ) << echo;
        }
        // A scripted key and a question belong together: the question must appear exactly in those
        // cases that queue an answer for it.
        EXPECT_EQ( echoHas( echo, "Do you pay?" ), c.key != 0 ) << echo;
        std::vector<int> carried;
        for ( const Artifact & artifact : hero.bag ) {
            // Empty places in the bag are passed over, so a gap left by a removed artifact does
            // not matter for the comparison.
            if ( artifact.isValid() ) {
                carried.push_back( artifact.GetID() );
            }
        }
        EXPECT_EQ( carried, c.bagAfter );
        EXPECT_EQ( blue().GetFunds().gold, c.goldAfter );
    }
}

// Objects without owner or guards fall to the visitor at once, without a battle. The dialog names
// the yield stored in the tile, the world records blue as owner, and the tile's own data stays as
// it was.
TEST_F( InfoCaptureVisit, TakingAnObjectTellsWhatItYieldsAndRecordsTheOwner )
{
    struct Case
    {
        MP2::MapObjectType object;
        // Zero for the lighthouse, which yields no resource; its tile then gets no resource data
        // at all.
        int resource;
        uint32_t amount;
        const char * header;
        const char * text;
    };
    const std::vector<Case> cases = {
        { MP2::OBJ_MINES, Resource::GOLD, 1000, "Gold Mine",
          "You gain control of a gold mine. It will provide you with 1000 gold per day." },
        { MP2::OBJ_MINES, Resource::ORE, 2, "Ore Mine",
          "You gain control of an ore mine. It will provide you with two units of ore per day." },
        { MP2::OBJ_MINES, Resource::SULFUR, 1, "Sulfur Mine", "It will provide you with one unit of sulfur per day." },
        { MP2::OBJ_MINES, Resource::CRYSTAL, 1, "Crystal Mine", "It will provide you with one unit of crystal per day." },
        { MP2::OBJ_MINES, Resource::GEMS, 1, "Gems Mine",
          "You gain control of a gem mine. It will provide you with one unit of gems per day." },
        { MP2::OBJ_SAWMILL, Resource::WOOD, 2, "Sawmill",
          "You gain control of a sawmill. It will provide you with two units of wood per day." },
        { MP2::OBJ_ALCHEMIST_LAB, Resource::MERCURY, 1, "Alchemist Lab",
          "You have taken control of the local Alchemist shop. It will provide you with one unit of Mercury per day." },
        { MP2::OBJ_LIGHTHOUSE, 0, 0, "Lighthouse",
          "The lighthouse is now under your control, and all of your ships will now move further each day." },
    };

    constexpr int32_t site = 14;
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.header );
        buildWorld( kit::WorldBuilder( 6, 6 ).object( site, c.object ) );
        Maps::Tiles & tile = world.GetTiles( site );
        if ( c.resource != 0 ) {
            tile.QuantitySetResource( c.resource, c.amount );
        }
        // Taken before the visit, because the tile goes on holding the yield after the capture.
        // Had the visit used these values up, the new owner's mine would have lost its resource.
        const uint8_t quantity1 = tile.GetQuantity1();
        const uint8_t quantity2 = tile.GetQuantity2();
        Heroes & hero = placeHero( site, 1 );

        const std::string echo = shown( [&] { hero.Action( site, true ); } );

        EXPECT_TRUE( echoHas( echo, std::string( c.header ) + "\n\n\n" ) ) << echo;
        EXPECT_TRUE( echoHas( echo, c.text ) ) << echo;
        EXPECT_EQ( world.ColorCapturedObject( site ), Color::BLUE );
        // The capture record keeps the object's type as well as its colour, and the two are
        // checked separately.
        EXPECT_EQ( world.GetCapturedObject( site ).objCol.objectType, c.object );
        EXPECT_TRUE( battleTiles().empty() );
        EXPECT_EQ( tile.GetQuantity1(), quantity1 );
        EXPECT_EQ( tile.GetQuantity2(), quantity2 );
    }
}

// A mine that is already blue tells nothing and starts no battle. With the guardian option on, the
// owner gets the guard dialog, which is read-only when a spell placed the guards; with the option
// off, nothing opens.
TEST_F( InfoCaptureVisit, AnOwnersVisitOnlyOffersToChangeTheGuards )
{
    struct Case
    {
        const char * name;
        bool guardianOption;
        // Zero for ordinary guards, otherwise the spell that set them. The visit must leave the
        // mark as it is.
        uint8_t spellMark;
        // What the scripted dialog hands back. An empty list stands for a cancelled dialog, after
        // which the old guard must remain.
        std::vector<Troop> chosen;
        // The dialogs expected in the log. With the option off the list is empty, although a
        // choice of 7 peasants is ready and would show up in the guard if the dialog opened.
        std::vector<std::string> calls;
        Troop guardAfter;
    };
    const std::vector<Case> cases = {
        { "option off", false, 0, { Troop( Monster( Monster::PEASANT ), 7 ) }, {}, Troop( Monster( Monster::GHOST ), 5 ) },
        { "option on, guard changed",
          true,
          0,
          { Troop( Monster( Monster::PEASANT ), 7 ) },
          { "SetGuardian" },
          Troop( Monster( Monster::PEASANT ), 7 ) },
        { "option on, cancelled", true, 0, {}, { "SetGuardian" }, Troop( Monster( Monster::GHOST ), 5 ) },
        { "option on, spell guard",
          true,
          Spell::SET_EARTH_GUARDIAN,
          {},
          { "SetGuardian read-only" },
          Troop( Monster( Monster::GHOST ), 5 ) },
    };

    constexpr int32_t mine = 14;
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        buildWorld( kit::WorldBuilder( 6, 6 ).object( mine, MP2::OBJ_MINES ).quantities( mine, Resource::ORE, 2 ) );
        // The mine is blue's before the hero arrives, which makes this an owner's visit and not a
        // capture.
        world.CaptureObject( mine, Color::BLUE );
        world.GetCapturedObject( mine ).GetTroop().Set( Monster( Monster::GHOST ), 5 );
        world.GetTiles( mine ).setMineGuardianSpell( c.spellMark );
        if ( c.guardianOption ) {
            // The option is set or reset explicitly in both branches, since the settings keep
            // their value from one case to the next.
            Settings::Get().ExtSetModes( Settings::WORLD_ALLOW_SET_GUARDIAN );
        }
        else {
            Settings::Get().ExtResetModes( Settings::WORLD_ALLOW_SET_GUARDIAN );
        }
        // Entries from the previous case would otherwise be compared as if this visit had made
        // them.
        answers().calls.clear();
        answers().guardians.assign( c.chosen.begin(), c.chosen.end() );
        Heroes & hero = armedHero( mine, 1 );

        const std::string echo = shown( [&] { hero.Action( mine, true ); } );

        EXPECT_EQ( echo, "" );
        EXPECT_EQ( answers().calls, c.calls );
        EXPECT_TRUE( battleTiles().empty() );
        const Troop & guard = world.GetCapturedObject( mine ).GetTroop();
        EXPECT_EQ( guard.GetID(), c.guardAfter.GetID() );
        EXPECT_EQ( guard.GetCount(), c.guardAfter.GetCount() );
        EXPECT_EQ( world.ColorCapturedObject( mine ), Color::BLUE );
        // The third quantity is where the tile keeps the spell mark.
        EXPECT_EQ( world.GetTiles( mine ).GetQuantity3(), c.spellMark );
    }
}

// A hero does not take over an ally's object: no text, no battle, no new owner, and the ally's
// guards are untouched.
TEST_F( InfoCaptureVisit, AnAllysLighthouseStaysTheAllys )
{
    constexpr int32_t lighthouse = 14;
    buildWorld( kit::WorldBuilder( 6, 6 ).object( lighthouse, MP2::OBJ_LIGHTHOUSE ) );
    // Both players get the same set of friends, so the alliance holds from either side.
    Players::Get( Color::BLUE )->SetFriends( Color::BLUE | Color::RED );
    Players::Get( Color::RED )->SetFriends( Color::BLUE | Color::RED );
    world.CaptureObject( lighthouse, Color::RED );
    // With guards in place, a visit that treated red as an enemy would lead to a battle and show
    // in battleTiles.
    world.GetCapturedObject( lighthouse ).GetTroop().Set( Monster( Monster::PIKEMAN ), 5 );
    Heroes & hero = armedHero( lighthouse, 1 );

    const std::string echo = shown( [&] { hero.Action( lighthouse, true ); } );

    EXPECT_EQ( echo, "" );
    EXPECT_TRUE( battleTiles().empty() );
    EXPECT_EQ( world.ColorCapturedObject( lighthouse ), Color::RED );
    EXPECT_EQ( world.GetCapturedObject( lighthouse ).GetTroop().GetCount(), 5U );
}

// After a lost battle the object keeps its owner, its type and its yield, while the capture record
// takes over what is left of the guards. The losing hero is gone from his kingdom.
TEST_F( InfoCaptureVisit, LosingToTheGuardsKeepsTheOwnerAndLeavesTheSurvivorsInTheRecord )
{
    struct Case
    {
        const char * name;
        MP2::MapObjectType object;
        int owner;
        // For the mines the first quantity is the resource and the second its amount; the
        // lighthouse leaves both at zero.
        uint8_t quantity1;
        uint8_t quantity2;
        int guard;
        // The abandoned mine asks before it lets the hero in, so an answer has to be waiting. The
        // other two go straight to battle.
        bool asks;
    };
    const std::vector<Case> cases = {
        { "a red ore mine", MP2::OBJ_MINES, Color::RED, Resource::ORE, 2, Monster::EARTH_ELEMENTAL, false },
        { "an abandoned gold mine", MP2::OBJ_ABANDONED_MINE, Color::NONE, Resource::GOLD, 10, Monster::GHOST, true },
        { "a red lighthouse", MP2::OBJ_LIGHTHOUSE, Color::RED, 0, 0, Monster::PIKEMAN, false },
    };

    constexpr int32_t site = 14;
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        buildWorld( kit::WorldBuilder( 6, 6 ).object( site, c.object ).quantities( site, c.quantity1, c.quantity2 ) );
        // Ownership is set before the guards, so the record that receives the 40 defenders already
        // belongs to the right colour. For the abandoned mine the owner is Color::NONE.
        world.CaptureObject( site, c.owner );
        world.GetCapturedObject( site ).GetTroop().Set( Monster( c.guard ), 40 );
        kit::HeroStub & hero = armedHero( site, 1 );
        if ( c.asks ) {
            answer( SDLK_RETURN );
        }
        // Forty guards go in and 12 come out. The different number proves that the record is
        // written back after the battle and not merely left alone.
        loseBattlesLeaving( Monster( c.guard ), 12 );

        const std::string echo = shown( [&] { hero.Action( site, true ); } );

        EXPECT_FALSE( echoHas( echo, "gain control" ) ) << echo;
        EXPECT_FALSE( echoHas( echo, "restore the mine" ) ) << echo;
        EXPECT_FALSE( kingdomHasHero( hero ) );
        const Maps::Tiles & tile = world.GetTiles( site );
        EXPECT_EQ( tile.GetObject( false ), c.object );
        EXPECT_EQ( world.ColorCapturedObject( site ), c.owner );
        const Troop & guard = world.GetCapturedObject( site ).GetTroop();
        EXPECT_EQ( guard.GetID(), c.guard );
        EXPECT_EQ( guard.GetCount(), 12U );
        // What the mine produces stays in the tile.
        EXPECT_EQ( tile.GetQuantity1(), c.quantity1 );
        EXPECT_EQ( tile.GetQuantity2(), c.quantity2 );
    }
}

TEST_F( InfoCaptureVisit, TheVisitorOnTheEntranceFightsTheGuardsAsTheOwnerLeftThem )
{
    // The visitor stands on the mine's entrance and covers its code: the guards still come from the record, in the
    // owner's colour and spread as the owner left them.
    constexpr int32_t mine = 14;
    buildWorld( kit::WorldBuilder( 6, 6 ).object( mine, MP2::OBJ_MINES ).quantities( mine, Resource::ORE, 2 ) );
    world.CaptureObject( mine, Color::RED );
    // A reference to the stored record, so the two changes below act on the world's own entry.
    CapturedObject & record = world.GetCapturedObject( mine );
    record.GetTroop().Set( Monster( Monster::GHOST ), 10 );
    // The owner's guard is to stand in three stacks. Ten ghosts divide into 3, 4 and 3, placed in
    // slots 0, 2 and 4 with a gap between them.
    record.split = 3;
    kit::HeroStub & hero = armedHero( mine, 1 );
    // The test is about a hero standing on the mine's own tile, so it must fail early if the stage
    // put him elsewhere.
    ASSERT_EQ( hero.GetIndex(), mine );

    std::vector<uint32_t> counts;
    int defenderColor = Color::NONE;
    // The resolver serves as a probe: it notes the defenders as they enter the battle, then lets
    // the attacker win.
    Battle::SetResolver( [&]( Army & /* attacker */, Army & defender, int32_t /* mapIndex */, Battle::Result & result ) {
        for ( size_t slot = 0; slot < defender.Size(); ++slot ) {
            const Troop * troop = defender.GetTroop( slot );
            // An empty slot or another monster is noted as 0, so the positions in the list match
            // the army's slots.
            counts.push_back( troop->isValid() && troop->GetID() == Monster::GHOST ? troop->GetCount() : 0 );
        }
        defenderColor = defender.GetColor();
        // Must come after the loop, since it removes the stacks that have just been counted.
        defender.Clean();
        result.army1 = Battle::RESULT_WINS;
        result.army2 = Battle::RESULT_LOSS;
    } );

    shown( [&] { hero.Action( mine, true ); } );

    EXPECT_EQ( counts, ( std::vector<uint32_t>{ 3, 0, 4, 0, 3 } ) );
    EXPECT_EQ( defenderColor, Color::RED );
    EXPECT_EQ( world.ColorCapturedObject( mine ), Color::BLUE );
}

// Two visits in a row to one abandoned mine. The first hero loses and leaves 25 of 40 ghosts
// behind; the second beats them, and the object turns into an ordinary gold mine owned by blue.
TEST_F( InfoCaptureVisit, AnAbandonedMineLostOnceIsRestoredAsTheMineItWasLater )
{
    constexpr int32_t mine = 14;
    buildWorld( kit::WorldBuilder( 6, 6 ).object( mine, MP2::OBJ_ABANDONED_MINE ).quantities( mine, Resource::GOLD, 10 ) );
    world.GetCapturedObject( mine ).GetTroop().Set( Monster( Monster::GHOST ), 40 );

    kit::HeroStub & loser = armedHero( mine, 1 );
    answer( SDLK_RETURN );
    loseBattlesLeaving( Monster( Monster::GHOST ), 25 );
    shown( [&] { loser.Action( mine, true ); } );
    // Confirms the starting point of the second visit: the survivors are on record before the next
    // hero arrives.
    ASSERT_EQ( world.GetCapturedObject( mine ).GetTroop().GetCount(), 25U );

    // The next hero beats the ghosts and digs gold.
    Battle::SetResolver( []( Army & /* attacker */, Army & defender, int32_t /* mapIndex */, Battle::Result & result ) {
        defender.Clean();
        result.army1 = Battle::RESULT_WINS;
        result.army2 = Battle::RESULT_LOSS;
        result.exp1 = 300;
    } );
    // Stands on the same tile as the loser did, under another hero id.
    kit::HeroStub & winner = armedHero( mine, 2 );
    // The second visit asks again, so it needs an answer of its own.
    answer( SDLK_RETURN );
    const std::string echo = shown( [&] { winner.Action( mine, true ); } );

    // The text has to follow directly on the line of dashes, so no title may stand between them.
    EXPECT_TRUE( echoHas( echo, "----------\nYou beat the Ghosts and are able to restore the mine to production.\n" ) ) << echo;
    EXPECT_EQ( winner.GetExperience(), 300U );
    // The object the hero stands on must change along with the record. Otherwise the old abandoned
    // mine would still be what the hero remembers beneath him.
    EXPECT_EQ( winner.GetMapsObject(), MP2::OBJ_MINES );
    EXPECT_EQ( world.ColorCapturedObject( mine ), Color::BLUE );
    EXPECT_EQ( world.GetCapturedObject( mine ).objCol.objectType, MP2::OBJ_MINES );
    EXPECT_FALSE( world.GetCapturedObject( mine ).GetTroop().isValid() );
    const Maps::Tiles & tile = world.GetTiles( mine );
    EXPECT_EQ( tile.QuantityResourceCount().resourceType, Resource::GOLD );
    // The amount set by the builder survives both the defeat and the conversion.
    EXPECT_EQ( tile.GetQuantity2(), 10 );
}

// Winning clears both the guards and the spell mark, gives the hero the experience and makes the
// mine blue's. A mine haunted by the spell becomes a working mine again and yields its old ore.
// Refusing to enter leaves everything as it was.
TEST_F( InfoCaptureVisit, BeatingTheGuardsCapturesTheMineAndClearsItsSpellMark )
{
    struct Case
    {
        const char * name;
        MP2::MapObjectType object;
        // The owner before the visit. It is also the expected owner afterwards if the hero turns
        // away.
        int owner;
        uint8_t spellMark;
        // Escape refuses to enter a haunted mine.
        SDL_Keycode key;
        const char * text;
        bool captured;
    };
    const std::vector<Case> cases = {
        { "earth guardians of a red mine", MP2::OBJ_MINES, Color::RED, Spell::SET_EARTH_GUARDIAN, 0,
          "Ore Mine\n\n\nYou gain control of an ore mine. It will provide you with two units of ore per day.", true },
        { "a mine haunted by the spell", MP2::OBJ_ABANDONED_MINE, Color::UNUSED, Spell::HAUNT, SDLK_RETURN,
          "Ore Mine\n\n\nYou gain control of an ore mine. It will provide you with two units of ore per day.", true },
        { "a haunted mine left alone", MP2::OBJ_ABANDONED_MINE, Color::UNUSED, Spell::HAUNT, SDLK_ESCAPE,
          "The mine appears to be haunted. Do you wish to enter?", false },
    };

    constexpr int32_t mine = 14;
    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        buildWorld( kit::WorldBuilder( 6, 6 ).object( mine, c.object ).quantities( mine, Resource::ORE, 2 ) );
        world.CaptureObject( mine, c.owner );
        world.GetCapturedObject( mine ).GetTroop().Set( Monster( Monster::GHOST ), 10 );
        world.GetTiles( mine ).setMineGuardianSpell( c.spellMark );
        // Scripts one battle, won by the visitor. In the case where he refuses, it must remain
        // unused.
        scriptBattles( { true } );
        setBattleExperience( 500 );
        kit::HeroStub & hero = armedHero( mine, 1 );
        if ( c.key != 0 ) {
            answer( c.key );
        }
        // The list of battles may already hold entries from earlier cases, so the increase is what
        // counts.
        const size_t battlesBefore = battleTiles().size();

        const std::string echo = shown( [&] { hero.Action( mine, true ); } );

        EXPECT_TRUE( echoHas( echo, c.text ) ) << echo;
        EXPECT_EQ( battleTiles().size() - battlesBefore, c.captured ? 1U : 0U );
        EXPECT_EQ( hero.GetExperience(), c.captured ? 500U : 0U );
        EXPECT_EQ( world.ColorCapturedObject( mine ), c.captured ? Color::BLUE : c.owner );
        // A mark left behind would make the new owner's mine look guarded by a spell. It drops to
        // 0 with the capture and stays when the hero refuses.
        EXPECT_EQ( world.GetTiles( mine ).GetQuantity3(), c.captured ? 0 : c.spellMark );
        EXPECT_EQ( hero.GetMapsObject(), c.captured ? MP2::OBJ_MINES : c.object );
        EXPECT_EQ( world.GetCapturedObject( mine ).GetTroop().isValid(), !c.captured );
        // Drops the scripted result, which the refusing case has not used up.
        scriptBattles( {} );
    }
}

// The other tests fill the tiles by hand; here a map in the game's own format is loaded, and the
// visits must work with what the loader derived from sprites and records. One world serves all the
// visits, so their order matters, above all barrier, tent, barrier.
TEST_F( InfoCaptureVisit, ObjectsOfALoadedMapActOnTheContentsTheLoaderGaveThem )
{
    constexpr int32_t side = 36;
    constexpr int32_t goldMine = 5 * side + 5;
    constexpr int32_t oreMine = 5 * side + 9;
    constexpr int32_t abandonedMine = 5 * side + 13;
    constexpr int32_t sawmill = 5 * side + 17;
    constexpr int32_t tent = 10 * side + 5;
    constexpr int32_t barrier = 10 * side + 10;
    constexpr int32_t obelisk = 15 * side + 5;
    constexpr int32_t otherObelisk = 15 * side + 10;
    constexpr int32_t sign = 20 * side + 5;
    constexpr int32_t alchemistLab = 20 * side + 10;
    constexpr int32_t lighthouse = 20 * side + 15;
    constexpr int32_t hut = 25 * side + 5;
    constexpr int32_t eye = 30 * side + 30;

    // Barriers and tents are objects of the expansion's sheets.
    struct ExpansionSheets
    {
        ExpansionSheets() { Settings::Get().EnableBrannockSupport( true ); }
        ~ExpansionSheets() { Settings::Get().EnableBrannockSupport( wasOn ); }
        // Member initializers run before the constructor's body, so this reads the setting before
        // it is switched on.
        const bool wasOn{ Settings::Get().isBrannockSupported() };
    } expansion;
    kit::Mp2Map map( side );
    // Writes an object into the raw map tile the way a map file holds it: type, sheet and sprite,
    // with no ready-made contents.
    const auto put = [&map]( const int32_t index, const MP2::MapObjectType object, const ICN::IcnId icn, const uint8_t sprite ) {
        MP2::mp2tile_t & tile = map.tile( index );
        tile.objectType = object;
        tile.level1Tileset = kit::tilesetOf( icn );
        tile.level1Index = sprite;
        // Adding the index gives every object placed here its own uid. The highest is the eye's:
        // 500 + 1110 = 1610.
        tile.level1Uid = static_cast<uint32_t>( 500 + index );
    };
    // Mines tell their resource by their sprite: 0 ore, 4 gold.
    put( goldMine, MP2::OBJ_MINES, ICN::MTNGRAS, 4 );
    put( oreMine, MP2::OBJ_MINES, ICN::MTNGRAS, 0 );
    put( abandonedMine, MP2::OBJ_ABANDONED_MINE, ICN::OBJNGRAS, 6 );
    put( sawmill, MP2::OBJ_SAWMILL, ICN::OBJNGRAS, 30 );
    // Tent and barrier of the third number.
    put( tent, MP2::OBJ_TRAVELLERS_TENT, ICN::X_LOC3, 118 );
    put( barrier, MP2::OBJ_BARRIER, ICN::X_LOC3, 72 );
    put( obelisk, MP2::OBJ_OBELISK, ICN::OBJNGRAS, 40 );
    put( otherObelisk, MP2::OBJ_OBELISK, ICN::OBJNGRAS, 40 );
    put( alchemistLab, MP2::OBJ_ALCHEMIST_LAB, ICN::OBJNGRAS, 50 );
    put( lighthouse, MP2::OBJ_LIGHTHOUSE, ICN::OBJNGRAS, 60 );
    put( hut, MP2::OBJ_HUT_OF_THE_MAGI, ICN::X_LOC3, 30 );
    put( eye, MP2::OBJ_EYE_OF_THE_MAGI, ICN::X_LOC3, 40 );
    // The sign's text is a separate record tied to its tile, which is why the sign does not go
    // through put.
    map.tieRecord( sign, MP2::OBJ_SIGN, kit::mapSignRecord( "Mines to the north." ) );
    // Higher than the uids handed out by put, which end at 1610.
    map.uniq = 2000;
    ASSERT_TRUE( loadWorld( map ) );
    // The number 3 was written nowhere in this test; the loader has to work it out from the
    // sprites. Both must agree, or the barrier could not be opened later on.
    ASSERT_EQ( world.GetTiles( barrier ).QuantityColor(), 3 );
    ASSERT_EQ( world.GetTiles( tent ).QuantityColor(), 3 );

    // Every visitor stands on the object's entrance, as a move there leaves it, but at the barrier.
    int heroId = 1;
    // Each call places a new armed hero with the next id, so no visit depends on what an earlier
    // hero did, except through their common kingdom.
    const auto visit = [&heroId]( const int32_t index, const int32_t standAt ) {
        kit::HeroStub & hero = armedHero( standAt, heroId++ );
        return shown( [&hero, index] { hero.Action( index, true ); } );
    };

    std::string echo = visit( goldMine, goldMine );
    EXPECT_TRUE( echoHas( echo, "Gold Mine\n\n\nYou gain control of a gold mine. It will provide you with 1000 gold per day." ) ) << echo;
    EXPECT_EQ( world.ColorCapturedObject( goldMine ), Color::BLUE );
    echo = visit( oreMine, oreMine );
    EXPECT_TRUE( echoHas( echo, "It will provide you with two units of ore per day." ) ) << echo;
    echo = visit( sawmill, sawmill );
    EXPECT_TRUE( echoHas( echo, "It will provide you with two units of wood per day." ) ) << echo;
    EXPECT_EQ( world.ColorCapturedObject( sawmill ), Color::BLUE );

    // The loader's ghosts guard the abandoned mine; beaten, it digs the loader's gold.
    const uint32_t ghosts = world.GetCapturedObject( abandonedMine ).GetTroop().GetCount();
    // The test does not fix how many ghosts the loader sets, so it checks bounds and not one
    // number.
    EXPECT_GE( ghosts, 39U );
    EXPECT_LE( ghosts, 45U );
    // The answer to the abandoned mine's question, queued before visit runs the action.
    answer( SDLK_RETURN );
    const size_t battles = battleTiles().size();
    echo = visit( abandonedMine, abandonedMine );
    EXPECT_EQ( battleTiles().size(), battles + 1 );
    EXPECT_TRUE( echoHas( echo, "You beat the Ghosts and are able to restore the mine to production." ) ) << echo;
    EXPECT_EQ( world.ColorCapturedObject( abandonedMine ), Color::BLUE );
    EXPECT_EQ( world.GetCapturedObject( abandonedMine ).objCol.objectType, MP2::OBJ_MINES );
    EXPECT_EQ( world.GetTiles( abandonedMine ).QuantityResourceCount().resourceType, Resource::GOLD );
    // Its picture is a working mine's now.
    EXPECT_EQ( MP2::GetICNObject( world.GetTiles( abandonedMine ).GetObjectTileset() ), ICN::MTNGRAS );
    EXPECT_EQ( world.GetTiles( abandonedMine ).GetObjectSpriteIndex(), 82 );

    // The first try comes before the tent is visited, so the barrier must stay closed.
    echo = visit( barrier, barrier - 1 );
    EXPECT_TRUE( echoHas( echo, "You speak, and nothing happens." ) ) << echo;
    visit( tent, tent );
    EXPECT_TRUE( blue().IsVisitTravelersTent( 3 ) );
    // The hero of the first try still stands to the left of the barrier, so this one comes from
    // the tile below.
    echo = visit( barrier, barrier + side );
    EXPECT_TRUE( echoHas( echo, "the glowing barrier dissolves into nothingness." ) ) << echo;
    EXPECT_NE( world.GetTiles( barrier ).GetObject( true ), MP2::OBJ_BARRIER );

    // One of the two obelisks opens half the puzzle.
    visit( obelisk, obelisk );
    // Two obelisks share the 48 pieces, so one visit opens 24.
    EXPECT_EQ( blue().PuzzleMaps().count(), 24U );
    EXPECT_TRUE( blue().isVisited( obelisk, MP2::OBJ_OBELISK ) );

    echo = visit( sign, sign );
    EXPECT_TRUE( echoHas( echo, "Sign\n\n\nMines to the north.\n" ) ) << echo;

    echo = visit( alchemistLab, alchemistLab );
    EXPECT_TRUE( echoHas( echo, "It will provide you with one unit of Mercury per day." ) ) << echo;
    EXPECT_EQ( world.ColorCapturedObject( alchemistLab ), Color::BLUE );
    echo = visit( lighthouse, lighthouse );
    EXPECT_TRUE( echoHas( echo, "The lighthouse is now under your control" ) ) << echo;
    EXPECT_EQ( world.ColorCapturedObject( lighthouse ), Color::BLUE );

    // None of the earlier visits may have uncovered the eye, otherwise the check after the hut
    // would prove nothing.
    ASSERT_TRUE( world.GetTiles( eye ).isFog( Color::BLUE ) );
    visit( hut, hut );
    EXPECT_FALSE( world.GetTiles( eye ).isFog( Color::BLUE ) );
    EXPECT_TRUE( kit::checkWorldInvariants().empty() );
}

// Pins which visits request a sound effect, and which one. A closed barrier, a refused alchemist
// and a peaceful capture stay silent, so the sound goes with the outcome and not with the object.
TEST_F( InfoCaptureVisit, OnlyTheObeliskTheTentAnOpenedBarrierAndAPaidAlchemistSound )
{
    struct Case
    {
        const char * name;
        MP2::MapObjectType object;
        // Applied to the world before the visit.
        void ( *prepare )( kit::HeroStub & hero );
        SDL_Keycode key;
        // The complete list in order of request. An empty list means that the visit must be
        // silent.
        std::vector<std::string> sounds;
    };
    constexpr int32_t site = 14;
    const std::vector<Case> cases = {
        { "obelisk", MP2::OBJ_OBELISK, nullptr, 0, { "sound 74" } },
        { "tent", MP2::OBJ_TRAVELLERS_TENT, nullptr, 0, { "sound 74" } },
        { "closed barrier", MP2::OBJ_BARRIER, nullptr, 0, {} },
        { "opened barrier",
          MP2::OBJ_BARRIER,
          []( kit::HeroStub & ) { blue().SetVisitTravelersTent( world.GetTiles( site ).QuantityColor() ); },
          0,
          { "sound 119" } },
        { "paid alchemist",
          MP2::OBJ_ALCHEMISTS_TOWER,
          []( kit::HeroStub & hero ) { hero.bag.PushArtifact( Artifact( Artifact::TAX_LIEN ) ); },
          SDLK_RETURN,
          { "sound 100" } },
        { "refused alchemist",
          MP2::OBJ_ALCHEMISTS_TOWER,
          []( kit::HeroStub & hero ) { hero.bag.PushArtifact( Artifact( Artifact::TAX_LIEN ) ); },
          SDLK_ESCAPE,
          {} },
        { "sign", MP2::OBJ_SIGN, nullptr, 0, {} },
        { "oracle", MP2::OBJ_ORACLE, nullptr, 0, {} },
        { "eye", MP2::OBJ_EYE_OF_THE_MAGI, nullptr, 0, {} },
        { "hut", MP2::OBJ_HUT_OF_THE_MAGI, nullptr, 0, {} },
        { "tower", MP2::OBJ_OBSERVATION_TOWER, nullptr, 0, {} },
        { "bought maps", MP2::OBJ_MAGELLANS_MAPS, nullptr, SDLK_RETURN, {} },
        { "captured mine", MP2::OBJ_MINES, nullptr, 0, {} },
        { "mine lost to its guards",
          MP2::OBJ_MINES,
          []( kit::HeroStub & ) {
              // Red owns this mine and 9 orcs guard it, so the visit leads to the battle that is
              // scripted as lost. The mine in the case before has no guards and is simply taken.
              world.CaptureObject( site, Color::RED );
              world.GetCapturedObject( site ).GetTroop().Set( Monster( Monster::ORC ), 9 );
          },
          0,
          { "sound 119" } },
    };

    for ( const Case & c : cases ) {
        SCOPED_TRACE( c.name );
        // The same quantities go to whichever object is tested. They make the mine an ore mine,
        // and the preparation of the opened barrier reads its number back from the tile instead of
        // assuming one.
        buildWorld( kit::WorldBuilder( 6, 6 ).object( site, c.object ).quantities( site, Resource::ORE, 2 ) );
        // Enough for the 1000 gold of the maps as well as the 750 of the alchemist.
        setGold( 5000 );
        // The barrier stands in the hero's way; the others are entered.
        kit::HeroStub & hero = armedHero( c.object == MP2::OBJ_BARRIER ? site - 1 : site, 1 );
        if ( c.prepare != nullptr ) {
            // Runs after the hero is placed, because some preparations put an artifact into his
            // bag.
            c.prepare( hero );
        }
        if ( c.key != 0 ) {
            answer( c.key );
        }
        // The battle is lost, if there is one at all; of these cases, only the guarded mine uses
        // it.
        scriptBattles( { false } );
        // The log also holds requests from before this visit, so the reading starts at its current
        // end.
        const size_t before = audioRequests().size();

        shown( [&] { hero.Action( site, true ); } );

        std::vector<std::string> sounds;
        for ( size_t i = before; i < audioRequests().size(); ++i ) {
            // Tunes belong to the dispatcher.
            if ( audioRequests()[i].compare( 0, 6, "sound " ) == 0 ) {
                sounds.push_back( audioRequests()[i] );
            }
        }
        // Comparing the lists as a whole catches a wrong sound as well as a missing or repeated
        // one.
        EXPECT_EQ( sounds, c.sounds );
        // Most of the cases fight no battle, so the scripted defeat is dropped here before the
        // next round.
        scriptBattles( {} );
    }
}
