// Visits of the objects that improve a hero: wells and springs, schools, shrines, the
// witch's hut, luck and morale sites, the tree of knowledge, the arena, the stables and
// the sirens. Every visit goes through Heroes::Action on a small world, the way a walk
// reaches the object.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "army.h"
#include "artifact.h"
#include "color.h"
#include "heroes.h"
#include "kingdom.h"
#include "kit_dialogs.h"
#include "kit_hero.h"
#include "kit_mp2.h"
#include "kit_world.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "object_visit.h"
#include "payment.h"
#include "players.h"
#include "resource.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "troop.h"
#include "world.h"

namespace {
    // The object's action tile, the tiles beside it that belong to it, a second object of
    // the same kind elsewhere, and where the hero stands (below the object).
    constexpr int32_t bonusObjectTile = 14;
    // On a map six tiles wide, tile 14 is column 2 of row 2 and tile 33 is column 3 of row 5. The
    // two objects share no tile, so a mark left on one cannot be mistaken for a mark on the other.
    constexpr int32_t bonusOtherObjectTile = 33;
    // Tile 20 is 14 + 6, one row down in the same column. The fixture doesn't move the hero from
    // here, not even for a visit to tile 33, because the tests hand the target tile straight to
    // Action.
    constexpr int32_t bonusHeroTile = 20;
    // The action tile and both side tiles carry this uid, which makes them one object. The second
    // object gets the next number, 8, and so counts as a separate one.
    constexpr uint32_t bonusObjectUid = 7;

    // Counts matches that don't overlap, since each search resumes after the end of the last
    // match. The part must not be empty: the position would then stand still and the loop would
    // not end. Tests expect exactly 1 where a text must appear once, and 0 where it must be
    // absent.
    int countOf( const std::string & text, const std::string & part )
    {
        int count = 0;
        for ( size_t at = text.find( part ); at != std::string::npos; at = text.find( part, at + part.size() ) ) {
            ++count;
        }
        return count;
    }

    // The first spell of the level, which the shrines of that circle teach.
    Spell bonusSpellOfLevel( const int level )
    {
        // Ids are tried in ascending order from FIREBALL up to, but not including, RANDOM, so the
        // same level gives the same spell on each run. A level that no spell has yields
        // Spell::NONE.
        for ( int id = Spell::FIREBALL; id < Spell::RANDOM; ++id ) {
            const Spell spell( id );
            if ( spell.Level() == level ) {
                return spell;
            }
        }
        return Spell( Spell::NONE );
    }

    // The good-morale symbol of the data set is a 30 x 28 plate: a face of colour 214,
    // 26 x 24 pixels, inside an edge of colour 40. A symbol is counted where a face's
    // top-left corner has the edge on its left and above and the face ends where the
    // plate says.
    int countMoraleSymbols( const norvane::Image & screen )
    {
        // These four values repeat the plate described above, so they must change together with
        // the symbol in the data set; otherwise the count drops to 0 with no other sign of the
        // cause.
        constexpr uint8_t face = 214;
        constexpr uint8_t edge = 40;
        constexpr int32_t faceWidth = 26;
        constexpr int32_t faceHeight = 24;
        const int32_t width = screen.width();
        const uint8_t * pixels = screen.image();
        // Pixels are stored row by row with the image width as the stride. The lambda doesn't
        // check bounds; the loop limits below keep its arguments inside the picture.
        auto at = [pixels, width]( const int32_t x, const int32_t y ) { return pixels[y * width + x]; };
        int count = 0;
        // Both loops start at 1 because the test looks one pixel left and one pixel up. They stop
        // while y + 24 and x + 26 are still inside the screen, because those are the edge pixels
        // read past the face.
        for ( int32_t y = 1; y + faceHeight < screen.height(); ++y ) {
            for ( int32_t x = 1; x + faceWidth < width; ++x ) {
                // Seven probes decide a match: the corner, the edge left of it and above it, then
                // the last face pixel and the first edge pixel to the right and downwards. For a
                // corner at (100, 50) these last are x 125 and 126, and y 73 and 74. Requiring the
                // corner's own edges lets one plate match at a single position, so it is counted
                // once.
                if ( at( x, y ) == face && at( x - 1, y ) == edge && at( x, y - 1 ) == edge && at( x + faceWidth - 1, y ) == face &&
                     at( x + faceWidth, y ) == edge && at( x, y + faceHeight - 1 ) == face && at( x, y + faceHeight ) == edge ) {
                    ++count;
                }
            }
        }
        return count;
    }

    // Fixture shared by the tests below. A case calls stage() to build a fresh world and hero,
    // adjusts the hero, the tile or the treasury, calls visit() to run the action and collect the
    // box texts, and then checks the hero's and the kingdom's records. The adjustments have to
    // come after stage(), which replaces the world they apply to.
    class BonusVisit : public visit_test::ObjectVisit
    {
    protected:
        // A 6 x 6 world with the object at its action tile and, for a wide object, its
        // parts on both sides with the same uid; a second object of the type elsewhere.
        // The Blue hero stands below the object with a knowledge of 5 (50 spell points).
        kit::HeroStub & stage( const MP2::MapObjectType type )
        {
            // All three tiles are laid out for every type, including kinds that occupy only one
            // tile. Tests use this to check that a narrow kind leaves its neighbours unmarked. The
            // second object gets its action tile only.
            kit::WorldBuilder builder( 6, 6 );
            builder.object( bonusObjectTile, type ).spriteByTileset( bonusObjectTile, 0x40, 3, bonusObjectUid );
            // The type of a part that isn't the action tile is the action type less 128, so the
            // argument has to be an action type; a part's own type would give a wrong value here.
            const auto part = static_cast<MP2::MapObjectType>( type - 128 );
            builder.object( bonusObjectTile - 1, part ).spriteByTileset( bonusObjectTile - 1, 0x40, 2, bonusObjectUid );
            builder.object( bonusObjectTile + 1, part ).spriteByTileset( bonusObjectTile + 1, 0x40, 4, bonusObjectUid );
            builder.object( bonusOtherObjectTile, type ).spriteByTileset( bonusOtherObjectTile, 0x40, 3, bonusObjectUid + 1 );
            buildWorld( builder );

            // The hero can be placed only once the world exists, so this follows buildWorld(). The
            // last primary value is the knowledge of 5 on which the spell point figures of the
            // tests rest.
            kit::HeroStub & hero = placeHero( bonusHeroTile, 1 );
            hero.setPrimary( 1, 1, 1, 5 );
            return hero;
        }

        // Visits the object, closing one box per key (Enter for OK and YES, Escape for
        // NO); returns what the boxes showed. Every key must close a box, and no box may
        // be left waiting for one.
        std::string visit( Heroes & hero, const int32_t tileIndex, const std::vector<SDL_Keycode> & keys = { SDLK_RETURN } )
        {
            // Each key becomes two polls, an empty one and then the key stroke, so a box sees one
            // round without input before it is closed. Two keys therefore make four polls, and an
            // empty key list makes none.
            std::vector<std::vector<SDL_Event>> polls;
            for ( const SDL_Keycode key : keys ) {
                polls.push_back( {} );
                polls.push_back( kit::keyStroke( key ) );
            }
            events().addPolls( polls );
            // Both counters run on across visits, so they are noted before the action and compared
            // as differences.
            const size_t pollsBefore = events().polls();
            const size_t overrunBefore = events().overrun();
            std::string echo = shown( [&hero, tileIndex] { hero.Action( tileIndex, true ); } );
            // Fewer polls than listed means a box that was expected did not open; a higher overrun
            // means something went on asking after the list was spent. With no keys, the pair
            // proves that the visit opened no box that waits for input. Both are EXPECTs, so the
            // texts are still returned for the caller's own checks.
            EXPECT_EQ( events().polls() - pollsBefore, polls.size() ) << echo;
            EXPECT_EQ( events().overrun(), overrunBefore ) << echo;
            return echo;
        }

        // Takes away all that the kingdom owns before adding, so the treasury ends at exactly the
        // given funds, whatever it held before. Tests can then compare it with a fixed amount
        // after a purchase.
        static void setTreasury( const Funds & funds )
        {
            blue().OddFundsResource( blue().GetFunds() );
            blue().AddFundsResource( funds );
        }

        // GetExperienceFromLevel( n ) is the experience at which level n + 1 begins, hence the
        // level - 1. The amount is added to what the hero already has, and the check catches a sum
        // that lands on another level. A failing ASSERT leaves only this helper, and the calling
        // test goes on.
        static void setLevel( Heroes & hero, const int level )
        {
            hero.IncreaseExperience( Heroes::GetExperienceFromLevel( level - 1 ), false );
            ASSERT_EQ( hero.GetLevel(), level );
        }
    };
} // namespace

TEST_F( BonusVisit, WellsAndSpringsSetSpellPointsAndRecordTheirVisits )
{
    // What happened before the visit, set up with marks alone and without a real earlier visit.
    enum Earlier
    {
        NONE,
        // The mark is put on the other well, not on the one visited. It still blocks the drink,
        // because the hero's record for wells goes by kind and not by tile.
        HERO_DRANK_AT_ANOTHER_WELL,
        // A spring is used up for all kingdoms, so a mark of Red's kingdom is enough to turn
        // Blue's hero away.
        RED_DRANK_HERE
    };
    struct Case
    {
        MP2::MapObjectType type;
        uint32_t points;
        Earlier earlier;
        // A well only lifts the points to the maximum of 50, so 70 stays 70. A spring sets them to
        // twice the maximum, so 10 rises to 100 and 250 falls to 100.
        uint32_t pointsAfter;
        const char * text;
        // Whether the visit leaves a mark: the hero's for a well, the Blue kingdom's for a spring.
        // A spring is marked even when it gives nothing, while a well is marked only when it was
        // of use.
        bool recorded;
    };
    // Knowledge 5: a maximum of 50 spell points.
    const Case cases[] = {
        { MP2::OBJ_MAGIC_WELL, 50, NONE, 50, "but you are already at maximum.", false },
        { MP2::OBJ_MAGIC_WELL, 70, NONE, 70, "but you are already at maximum.", false },
        { MP2::OBJ_MAGIC_WELL, 10, HERO_DRANK_AT_ANOTHER_WELL, 10, "A second drink at the well in one day will not help you.", false },
        { MP2::OBJ_MAGIC_WELL, 10, NONE, 50, "A drink from the well has restored your spell points to maximum.", true },
        { MP2::OBJ_ARTESIAN_SPRING, 10, NONE, 100, "A drink from the spring fills your blood with magic!", true },
        { MP2::OBJ_ARTESIAN_SPRING, 250, NONE, 100, "A drink from the spring fills your blood with magic!", true },
        { MP2::OBJ_ARTESIAN_SPRING, 100, NONE, 100, "but you are already at that level.", true },
        { MP2::OBJ_ARTESIAN_SPRING, 10, RED_DRANK_HERE, 10, "someone's already been here this week.", true },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( std::string( MP2::StringObject( test.type, 1 ) ) + " with " + std::to_string( test.points ) );
        kit::HeroStub & hero = stage( test.type );
        hero.spellPoints = test.points;
        if ( test.earlier == HERO_DRANK_AT_ANOTHER_WELL ) {
            hero.SetVisited( bonusOtherObjectTile, Visit::LOCAL );
        }
        else if ( test.earlier == RED_DRANK_HERE ) {
            // Only the action tile is marked for Red, and that alone has to be enough for the
            // spring to count as empty.
            world.GetKingdom( Color::RED ).SetVisited( bonusObjectTile, test.type );
        }

        const std::string echo = visit( hero, bonusObjectTile );

        EXPECT_NE( echo.find( MP2::StringObject( test.type, 1 ) ), std::string::npos ) << echo;
        EXPECT_EQ( countOf( echo, test.text ), 1 ) << echo;
        EXPECT_EQ( hero.spellPoints, test.pointsAfter );
        // The two kinds keep their records in different places. A well belongs to the hero's own
        // list and must leave the kingdom's untouched; a spring is the reverse, which is why the
        // hero's list has to stay empty below.
        if ( test.type == MP2::OBJ_MAGIC_WELL ) {
            EXPECT_EQ( hero.isVisited( world.GetTiles( bonusObjectTile ), Visit::LOCAL ), test.recorded );
            EXPECT_FALSE( blue().isVisited( bonusObjectTile, test.type ) );
        }
        else {
            // A spring is the kingdom's for the week, all three of its tiles.
            EXPECT_EQ( blue().isVisited( bonusObjectTile, test.type ), test.recorded );
            // The side tiles are recorded under their own type, not under that of the action tile,
            // so the lookup has to name the part.
            EXPECT_TRUE( blue().isVisited( bonusObjectTile - 1, MP2::OBJ_NON_ACTION_ARTESIAN_SPRING ) );
            EXPECT_TRUE( blue().isVisited( bonusObjectTile + 1, MP2::OBJ_NON_ACTION_ARTESIAN_SPRING ) );
            EXPECT_TRUE( hero.getVisitedObjects().empty() );
        }
    }
}

TEST_F( BonusVisit, XanaduAdmitsByLevelAndDiplomacyAndTeachesOnce )
{
    struct Case
    {
        int level;
        int diplomacy;
        bool admitted;
    };
    // The rows come in pairs on either side of a limit. Without Diplomacy the hero needs level 10,
    // and each step of the skill lowers that by two: 8 with Basic, 6 with Advanced, 4 with Expert.
    // The second row of each pair is one level short.
    const Case cases[] = {
        { 10, Skill::Level::NONE, true },  { 9, Skill::Level::NONE, false },    { 8, Skill::Level::BASIC, true },
        { 7, Skill::Level::BASIC, false }, { 6, Skill::Level::ADVANCED, true }, { 5, Skill::Level::ADVANCED, false },
        { 4, Skill::Level::EXPERT, true }, { 3, Skill::Level::EXPERT, false },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( "level " + std::to_string( test.level ) + ", diplomacy " + std::to_string( test.diplomacy ) );
        kit::HeroStub & hero = stage( MP2::OBJ_XANADU );
        setLevel( hero, test.level );
        hero.skillLevels[Skill::Secondary::DIPLOMACY] = test.diplomacy;
        // Taken after the level is set, so that anything the hero may gain by rising in level is
        // not mistaken for the lesson.
        const int before[] = { hero.attack, hero.defense, hero.power, hero.knowledge };

        const std::string echo = visit( hero, bonusObjectTile );

        const int gain = test.admitted ? 1 : 0;
        EXPECT_EQ( hero.attack, before[0] + gain );
        EXPECT_EQ( hero.defense, before[1] + gain );
        EXPECT_EQ( hero.power, before[2] + gain );
        EXPECT_EQ( hero.knowledge, before[3] + gain );
        // A hero who is turned away is not recorded, which leaves the way open to come back with a
        // higher level or more Diplomacy.
        EXPECT_EQ( hero.isVisited( world.GetTiles( bonusObjectTile ), Visit::LOCAL ), test.admitted );
        EXPECT_EQ( countOf( echo, test.admitted ? "He trains you in the four skills" : "neither famous nor diplomatic enough" ), 1 )
            << echo;

        // Only a hero who was admitted can be recognised. The second visit must show the other
        // text and leave attack at one above its starting value, not two.
        if ( test.admitted ) {
            const std::string again = visit( hero, bonusObjectTile );
            EXPECT_EQ( countOf( again, "will not see the same student twice." ), 1 ) << again;
            EXPECT_EQ( hero.attack, before[0] + 1 );
        }
    }
}

TEST_F( BonusVisit, MoraleObjectsShowTheirSymbolsAddMovePointsOncePerBattle )
{
    struct Case
    {
        MP2::MapObjectType type;
        // Points added on top of what the hero has left: 800 for the oasis, 400 for the watering
        // hole and none for the buoy and the temple.
        uint32_t movePoints;
        // Morale symbols expected in the box: two for the temple, one for each of the others.
        int symbols;
        const char * works;
        const char * alreadyUsed;
        // A list that isn't empty marks a wide object, whose two side tiles must be recorded along
        // with the action tile. For the buoy and the temple it is empty, and the same tiles must
        // stay unmarked.
        std::vector<MP2::MapObjectType> wideParts;
    };
    const Case cases[] = {
        { MP2::OBJ_BUOY, 0, 1, "increasing their morale.", "confirming that you are on course.\n", {} },
        { MP2::OBJ_OASIS,
          800,
          1,
          "lifts their spirits.  You can travel a bit further today.",
          "The oasis might help again",
          { MP2::OBJ_NON_ACTION_OASIS } },
        { MP2::OBJ_TEMPLE,
          0,
          2,
          "A visit and a prayer at the temple raises the morale of your troops.",
          "It doesn't help to pray twice before a battle.",
          {} },
        { MP2::OBJ_WATERING_HOLE,
          400,
          1,
          "You can travel a bit further today.",
          "The watering hole might help again",
          { MP2::OBJ_NON_ACTION_WATERING_HOLE } },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( MP2::StringObject( test.type, 1 ) );
        kit::HeroStub & hero = stage( test.type );
        // Starts from exactly 100 points, so the gain can be read off: an oasis must leave 900, a
        // watering hole 500 and a temple 100.
        hero.ResetMovePoints();
        hero.IncreaseMovePoints( 100 );
        // Frames pile up over the whole test. The count before the visit is the index of the first
        // frame that the visit will draw.
        const size_t firstFrame = events().frames().size();

        const std::string echo = visit( hero, bonusObjectTile );

        EXPECT_EQ( countOf( echo, test.works ), 1 ) << echo;
        EXPECT_EQ( hero.GetMovePoints(), 100 + test.movePoints );
        EXPECT_TRUE( hero.isVisited( world.GetTiles( bonusObjectTile ), Visit::LOCAL ) );
        for ( const int32_t part : { bonusObjectTile - 1, bonusObjectTile + 1 } ) {
            EXPECT_EQ( hero.isVisited( world.GetTiles( part ), Visit::LOCAL ), !test.wideParts.empty() ) << part;
        }
        // Has to be fatal, because the next line indexes the list with firstFrame and would read
        // past its end if the visit had drawn nothing.
        ASSERT_GT( events().frames().size(), firstFrame );
        EXPECT_EQ( countMoraleSymbols( events().frames()[firstFrame] ), test.symbols );

        // Any object of the kind refuses until the next battle ends the record.
        const std::string again = visit( hero, bonusOtherObjectTile );
        EXPECT_EQ( countOf( again, test.alreadyUsed ), 1 ) << again;
        EXPECT_EQ( hero.GetMovePoints(), 100 + test.movePoints );
        // The refused object gets no mark of its own. The refusal comes from the record of the
        // first object, which covers the whole kind.
        EXPECT_FALSE( hero.isVisited( world.GetTiles( bonusOtherObjectTile ), Visit::LOCAL ) );
    }
}

TEST_F( BonusVisit, LuckObjectsWorkOncePerKindUntilTheNextBattle )
{
    struct Case
    {
        MP2::MapObjectType type;
        const char * works;
        const char * alreadyUsed;
    };
    const Case cases[] = {
        { MP2::OBJ_FAERIE_RING, "your army gains luck for its next battle.", "You enter the faerie ring, but nothing happens." },
        { MP2::OBJ_FOUNTAIN, "As you drink the sweet water, you gain luck", "You drink from the enchanted fountain, but nothing happens." },
        { MP2::OBJ_IDOL, "Kissing it is supposed to be lucky, so you do.",
          "since the stars are already smiling upon you, it does nothing." },
        { MP2::OBJ_MERMAID, "The mermaids charms bless you with increased luck", "The mermaids silently entice you to return later" },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( MP2::StringObject( test.type, 1 ) );
        kit::HeroStub & hero = stage( test.type );

        const std::string echo = visit( hero, bonusObjectTile );
        EXPECT_EQ( countOf( echo, test.works ), 1 ) << echo;
        EXPECT_TRUE( hero.isVisited( world.GetTiles( bonusObjectTile ), Visit::LOCAL ) );

        // The second visit goes to a different object of the same kind, so a refusal here shows
        // that the record counts by kind. Going back to the first tile could not tell that apart
        // from a record kept per object.
        const std::string again = visit( hero, bonusOtherObjectTile );
        EXPECT_EQ( countOf( again, test.alreadyUsed ), 1 ) << again;
        // The text of success has to be absent as well, so a box that showed both messages would
        // fail.
        EXPECT_EQ( countOf( again, test.works ), 0 ) << again;
        EXPECT_FALSE( hero.isVisited( world.GetTiles( bonusOtherObjectTile ), Visit::LOCAL ) );
    }
}

TEST_F( BonusVisit, SchoolsRaiseTheirSkillOncePerObject )
{
    struct Case
    {
        MP2::MapObjectType type;
        int skill;
        const char * works;
        const char * alreadyUsed;
    };
    const Case cases[] = {
        { MP2::OBJ_FORT, Skill::Primary::DEFENSE, "teach you a few new defensive tricks.",
          "you already know everything we have to teach." },
        { MP2::OBJ_STANDING_STONES, Skill::Primary::POWER, "Silently, they teach you new ways to cast spells.",
          "indicating they have nothing new to teach you." },
        { MP2::OBJ_WITCH_DOCTORS_HUT, Skill::Primary::KNOWLEDGE, "decipher the intricacies of chicken entrails.", "you know all I know." },
        { MP2::OBJ_MERCENARY_CAMP, Skill::Primary::ATTACK, "invite you to train with them.", "We can teach nothing more." },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( MP2::StringObject( test.type, 1 ) );
        kit::HeroStub & hero = stage( test.type );
        // Relies on the primary skills being numbered from 1 in the order attack, defense, power,
        // knowledge. The hero is captured by reference and the array is rebuilt at each call, so
        // the value is current after each visit.
        auto skillOf = [&hero]( const int skill ) {
            const int values[] = { hero.attack, hero.defense, hero.power, hero.knowledge };
            return values[skill - 1];
        };
        const int before = skillOf( test.skill );

        const std::string echo = visit( hero, bonusObjectTile );
        EXPECT_EQ( countOf( echo, test.works ), 1 ) << echo;
        EXPECT_EQ( skillOf( test.skill ), before + 1 );
        // The Standing Stones are wide: their side tiles are marked too.
        const bool wide = test.type == MP2::OBJ_STANDING_STONES;
        // Only the left tile is looked at. The other three kinds were staged with the same side
        // tiles, and these must stay unmarked.
        EXPECT_EQ( hero.isVisited( world.GetTiles( bonusObjectTile - 1 ), Visit::LOCAL ), wide );

        // The same tile this time, unlike the morale and luck tests: a school is recorded per
        // object, so only the school already attended refuses.
        const std::string again = visit( hero, bonusObjectTile );
        EXPECT_EQ( countOf( again, test.alreadyUsed ), 1 ) << again;
        EXPECT_EQ( skillOf( test.skill ), before + 1 );

        // Another school of the kind teaches again.
        visit( hero, bonusOtherObjectTile );
        // Two lessons in three visits: one from each of the two schools and none from the repeat.
        EXPECT_EQ( skillOf( test.skill ), before + 2 );
    }
}

TEST_F( BonusVisit, TheGazeboTeachesAThousandOnce )
{
    kit::HeroStub & hero = stage( MP2::OBJ_GAZEBO );
    const uint32_t before = hero.GetExperience();

    const std::string echo = visit( hero, bonusObjectTile );
    EXPECT_EQ( countOf( echo, "I will teach you all that I know to aid you in your travels." ), 1 ) << echo;
    // The gain is measured against the hero's own starting experience, so the test doesn't depend
    // on what a new hero begins with.
    EXPECT_EQ( hero.GetExperience(), before + 1000 );

    const std::string again = visit( hero, bonusObjectTile );
    EXPECT_EQ( countOf( again, "I have taught you all I can." ), 1 ) << again;
    EXPECT_EQ( hero.GetExperience(), before + 1000 );
}

TEST_F( BonusVisit, TheTreeOfKnowledgeRaisesExactlyToTheNextLevelForItsPrice )
{
    enum Price
    {
        // Nothing is written to the tile, so the tree has no price to ask.
        FREE,
        TEN_GEMS,
        TWO_THOUSAND_GOLD,
        // Bytes that name a resource but no amount of it, as a map may leave them.
        NO_WOOD
    };
    struct Case
    {
        const char * name;
        Price price;
        Funds treasury;
        // The level before the visit. The tests add 5 experience on top, so the hero stands
        // slightly past the start of this level.
        int level;
        // Enter accepts an offer and also closes a plain notice, as in the row where the gems are
        // lacking. Escape declines the offer.
        SDL_Keycode answer;
        bool taught;
        Funds treasuryAfter;
        const char * text;
    };
    // The price is ten gems or 2000 gold and is taken only when the hero is taught: 12 gems leave
    // 2, and 2500 gold leave 500. A refusal keeps all 12 gems, and 9 gems are too few, so the tree
    // states its need and takes nothing.
    const Case cases[] = {
        { "free offer", FREE, Funds(), 3, SDLK_RETURN, true, Funds(), "Allow me to teach you a little" },
        { "gems paid", TEN_GEMS, Funds( Resource::GEMS, 12 ), 5, SDLK_RETURN, true, Funds( Resource::GEMS, 2 ), "for a mere 10 Gems." },
        { "gems refused", TEN_GEMS, Funds( Resource::GEMS, 12 ), 5, SDLK_ESCAPE, false, Funds( Resource::GEMS, 12 ),
          "for a mere 10 Gems." },
        { "gems lacking", TEN_GEMS, Funds( Resource::GEMS, 9 ), 5, SDLK_RETURN, false, Funds( Resource::GEMS, 9 ),
          "\"I need 10 Gems.\"\nit whispers." },
        { "gold paid", TWO_THOUSAND_GOLD, Funds( Resource::GOLD, 2500 ), 1, SDLK_RETURN, true, Funds( Resource::GOLD, 500 ),
          "for a mere 2000 Gold." },
        { "a resource with no amount asks nothing", NO_WOOD, Funds(), 2, SDLK_RETURN, true, Funds(), "Allow me to teach you a little" },
        // At the last level within 32-bit experience there is no next level to reach.
        { "last level", FREE, Funds(), 79, SDLK_RETURN, true, Funds(), "Allow me to teach you a little" },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.name );
        kit::HeroStub & hero = stage( MP2::OBJ_TREE_OF_KNOWLEDGE );
        Maps::Tiles & tile = world.GetTiles( bonusObjectTile );
        if ( test.price == TEN_GEMS ) {
            tile.QuantitySetResource( Resource::GEMS, 10 );
        }
        else if ( test.price == TWO_THOUSAND_GOLD ) {
            tile.QuantitySetResource( Resource::GOLD, 2000 );
        }
        else if ( test.price == NO_WOOD ) {
            tile.QuantitySetResource( Resource::WOOD, 0 );
        }
        setLevel( hero, test.level );
        // Puts the hero between two levels. The tree must then fill up only what is missing, and a
        // lesson that added a full level's worth would end 5 points too high.
        hero.IncreaseExperience( 5, false );
        setTreasury( test.treasury );
        // Read after both additions, as the value that must survive when nothing is taught or no
        // further level can be reached.
        const uint32_t experience = hero.GetExperience();

        const std::string echo = visit( hero, bonusObjectTile, { test.answer } );

        EXPECT_EQ( countOf( echo, test.text ), 1 ) << echo;
        EXPECT_EQ( blue().GetFunds().String(), test.treasuryAfter.String() );
        // Only a hero who was taught is recorded. One who declined or could not pay remains a
        // stranger and can be offered the lesson again.
        EXPECT_EQ( hero.isVisited( tile, Visit::LOCAL ), test.taught );
        if ( !test.taught ) {
            EXPECT_EQ( hero.GetExperience(), experience );
        }
        else if ( test.level == 79 ) {
            // At level 79 the visit still counts as a lesson and leaves its mark, yet the
            // experience must stay the same to the point, including the 5 added above.
            EXPECT_EQ( hero.GetExperience(), experience );
            EXPECT_EQ( hero.GetLevel(), 79 );
        }
        else {
            // The experience must be exactly where the next level starts. From level 5 that is
            // GetExperienceFromLevel( 5 ), and the hero then stands at level 6.
            EXPECT_EQ( hero.GetExperience(), Heroes::GetExperienceFromLevel( test.level ) );
            EXPECT_EQ( hero.GetLevel(), test.level + 1 );
        }
    }
}

TEST_F( BonusVisit, TheTreeOfKnowledgeGreetsAFormerStudent )
{
    kit::HeroStub & hero = stage( MP2::OBJ_TREE_OF_KNOWLEDGE );
    // The tile has no price, so the default Enter accepts a free lesson. Its texts are checked in
    // the test above and are not needed here.
    visit( hero, bonusObjectTile );
    const uint32_t experience = hero.GetExperience();

    const std::string again = visit( hero, bonusObjectTile );
    EXPECT_EQ( countOf( again, "It is good to see you, my student." ), 1 ) << again;
    EXPECT_EQ( hero.GetExperience(), experience );
}

TEST_F( BonusVisit, ShrinesTeachByBookWisdomAndWhatTheHeroKnows )
{
    // What the hero carries. The last two entries differ in where the shrine's spell sits: written
    // in the book, or on a scroll beside it in the bag.
    enum Book
    {
        NO_BOOK,
        BOOK,
        BOOK_WITH_SPELL,
        BOOK_WITH_SCROLL
    };
    struct Case
    {
        const char * name;
        MP2::MapObjectType type;
        // The circle of the shrine. It also selects the spell to put on the tile, the price of a
        // book and the expected header, so it has to agree with the type.
        int level;
        Book book;
        bool wisdom;
        bool shopOption;
        // One key per box. With the shop option and no book, the offer to sell one comes first and
        // the shrine's own text second, so those rows need two keys, and the first decides the
        // purchase.
        std::vector<SDL_Keycode> answers;
        // Whether this visit adds the spell. It is false for the row where the spell is already
        // known, although the spell is in the book afterwards.
        bool learns;
        const char * text;
    };
    const Case cases[] = {
        { "no book",
          MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE,
          1,
          NO_BOOK,
          false,
          false,
          { SDLK_RETURN },
          false,
          "\nUnfortunately, you have no Magic Book to record the spell with." },
        { "book refused",
          MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE,
          2,
          NO_BOOK,
          false,
          true,
          { SDLK_ESCAPE, SDLK_RETURN },
          false,
          "\nUnfortunately, you have no Magic Book to record the spell with." },
        { "book bought",
          MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE,
          2,
          NO_BOOK,
          false,
          true,
          { SDLK_RETURN, SDLK_RETURN },
          true,
          "they agree to teach you a spell - '" },
        { "first circle",
          MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE,
          1,
          BOOK,
          false,
          false,
          { SDLK_RETURN },
          true,
          "they agree to teach you a simple spell - '" },
        { "known",
          MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE,
          2,
          BOOK_WITH_SPELL,
          false,
          false,
          { SDLK_RETURN },
          false,
          "you already have knowledge of this spell" },
        // A scroll is not the book: the friars teach the spell for good.
        { "scroll",
          MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE,
          2,
          BOOK_WITH_SCROLL,
          false,
          false,
          { SDLK_RETURN },
          true,
          "they agree to teach you a spell - '" },
        { "third circle without wisdom",
          MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE,
          3,
          BOOK,
          false,
          false,
          { SDLK_RETURN },
          false,
          "you do not have the wisdom to understand the spell" },
        { "third circle with wisdom",
          MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE,
          3,
          BOOK,
          true,
          false,
          { SDLK_RETURN },
          true,
          "teach you a sophisticated spell - '" },
    };
    const char * headers[] = { "Shrine of the 1st Circle", "Shrine of the 2nd Circle", "Shrine of the 3rd Circle" };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.name );
        // The option lives in the global settings and outlasts a case, so each case sets or clears
        // it explicitly. After the loop it is cleared again for the tests that follow.
        if ( test.shopOption ) {
            Settings::Get().ExtSetModes( Settings::WORLD_BUY_BOOK_FROM_SHRINES );
        }
        else {
            Settings::Get().ExtResetModes( Settings::WORLD_BUY_BOOK_FROM_SHRINES );
        }
        kit::HeroStub & hero = stage( test.type );
        const Spell spell = bonusSpellOfLevel( test.level );
        // The spell is fixed on the tile by hand, which lets the checks below look for its name
        // and for its place in the book.
        world.GetTiles( bonusObjectTile ).QuantitySetSpell( spell.GetID() );
        if ( test.book != NO_BOOK ) {
            hero.bag.PushArtifact( Artifact( Artifact::MAGIC_BOOK ) );
        }
        if ( test.book == BOOK_WITH_SPELL ) {
            hero.spellBook.Append( spell );
        }
        if ( test.book == BOOK_WITH_SCROLL ) {
            Artifact scroll( Artifact::SPELL_SCROLL );
            scroll.SetSpell( spell.GetID() );
            hero.bag.PushArtifact( scroll );
        }
        if ( test.wisdom ) {
            hero.skillLevels[Skill::Secondary::WISDOM] = Skill::Level::BASIC;
        }
        // The treasury is given exactly the price of one book. Buying must empty it, and any other
        // case must leave it whole, so a wrong charge shows either way.
        const Funds bookPrice = PaymentConditions::BuySpellBook( test.level );
        setTreasury( bookPrice );

        const std::string echo = visit( hero, bonusObjectTile, test.answers );

        EXPECT_EQ( countOf( echo, headers[test.level - 1] ), 1 ) << echo;
        EXPECT_EQ( countOf( echo, test.text ), 1 ) << echo;
        EXPECT_NE( echo.find( spell.GetName() ), std::string::npos ) << echo;
        // Asks the spell book itself and not the bag. The scroll row therefore passes only if the
        // shrine wrote the spell into the book.
        EXPECT_EQ( hero.spellBook.isPresentSpell( spell ), test.learns || test.book == BOOK_WITH_SPELL );
        // The purchase is recognised by the name of the row. If that row is renamed, this
        // comparison has to change with it, or the test will expect the money to be still there.
        EXPECT_EQ( blue().GetFunds().String(), ( std::string( test.name ) == "book bought" ? Funds() : bookPrice ).String() );
        // Marked for the kingdom whatever the hero learnt.
        EXPECT_TRUE( blue().isVisited( bonusObjectTile, test.type ) );
        EXPECT_TRUE( hero.getVisitedObjects().empty() );
    }
    Settings::Get().ExtResetModes( Settings::WORLD_BUY_BOOK_FROM_SHRINES );
}

TEST_F( BonusVisit, AShrineWithoutASpellOfItsCirclesDoesNothing )
{
    kit::HeroStub & hero = stage( MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE );
    hero.bag.PushArtifact( Artifact( Artifact::MAGIC_BOOK ) );
    // A shrine with no spell on its tile, while the hero has a book, so the missing book cannot be
    // the reason that nothing happens.
    world.GetTiles( bonusObjectTile ).QuantitySetSpell( Spell::NONE );

    // The empty key list makes visit() insist that no poll takes place, so a box appearing here
    // would fail the test.
    const std::string echo = visit( hero, bonusObjectTile, {} );

    EXPECT_EQ( echo, "" );
    EXPECT_FALSE( blue().isVisited( bonusObjectTile, MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE ) );
}

TEST_F( BonusVisit, TheWitchTeachesOnlyANewSkillWithAFreeSlot )
{
    enum Skills
    {
        // The hut has nothing to teach: the visit shows no box at all, yet the kingdom still marks
        // it, unlike a shrine without a spell.
        NO_SKILL_ON_TILE,
        FREE_SLOT,
        KNOWS_IT,
        SLOTS_FULL
    };
    struct Case
    {
        Skills skills;
        // Null when no box may appear. The same value decides below whether a key is handed to the
        // visit.
        const char * text;
        bool learns;
    };
    const Case cases[] = {
        { NO_SKILL_ON_TILE, nullptr, false },
        { FREE_SLOT, "teaches you Estates for her own inscrutable purposes.", true },
        { KNOWS_IT, "\"You already know that which I would teach you. I can help you no further.\"", false },
        { SLOTS_FULL, "\"NOW GET OUT OF MY HOUSE!\"", false },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( static_cast<int>( test.skills ) );
        kit::HeroStub & hero = stage( MP2::OBJ_WITCHS_HUT );
        world.GetTiles( bonusObjectTile )
            .QuantitySetSkill( test.skills == NO_SKILL_ON_TILE ? Skill::Secondary::UNKNOWN : Skill::Secondary::ESTATES );
        // A reference into the hero, not a copy. The assignment below empties the hero's real
        // skills, so that skills the hero began with cannot fill slots, and the level read after
        // the visit is what the witch left there.
        Skill::SecSkills & skills = hero.GetSecondarySkills();
        skills = Skill::SecSkills();
        if ( test.skills == KNOWS_IT ) {
            skills.AddSkill( Skill::Secondary( Skill::Secondary::ESTATES, Skill::Level::EXPERT ) );
        }
        else if ( test.skills == SLOTS_FULL ) {
            // Eight skills with consecutive ids take up all the slots. Estates must not be among
            // them, or the hero would get the answer for a skill already known and not the one for
            // full slots.
            for ( int skill = Skill::Secondary::PATHFINDING; skill < Skill::Secondary::PATHFINDING + 8; ++skill ) {
                skills.AddSkill( Skill::Secondary( skill, Skill::Level::BASIC ) );
            }
        }

        const std::string echo =
            visit( hero, bonusObjectTile, test.text == nullptr ? std::vector<SDL_Keycode>{} : std::vector<SDL_Keycode>{ SDLK_RETURN } );

        if ( test.text == nullptr ) {
            EXPECT_EQ( echo, "" );
        }
        else {
            // The introduction is common to all outcomes in which the hut has a skill; only the
            // text after it differs.
            EXPECT_EQ( countOf( echo, "studying an ancient tome on Estates.\n \n" ), 1 ) << echo;
            EXPECT_EQ( countOf( echo, test.text ), 1 ) << echo;
        }
        const int level = skills.GetLevel( Skill::Secondary::ESTATES );
        // A known skill must keep its Expert level and not be set back to the Basic level that the
        // witch teaches. With full slots or an empty hut, Estates must still be missing.
        EXPECT_EQ( level, test.skills == KNOWS_IT ? Skill::Level::EXPERT : test.learns ? Skill::Level::BASIC : Skill::Level::NONE );
        EXPECT_TRUE( blue().isVisited( bonusObjectTile, MP2::OBJ_WITCHS_HUT ) );
    }
}

TEST_F( BonusVisit, TheArenaRaisesTheChosenSkillOnce )
{
    kit::HeroStub & hero = stage( MP2::OBJ_ARENA );
    // The choice of a skill doesn't go through a box that takes keys. It is answered from this
    // list, and the call is noted in answers().calls, which is why the visit gets no keys.
    answers().arenaSkills = { Skill::Primary::POWER };

    const std::string echo = visit( hero, bonusObjectTile, {} );
    EXPECT_EQ( echo, "" );
    // The stage gives the hero a power of 1, so 2 is one lesson.
    EXPECT_EQ( hero.power, 2 );
    EXPECT_EQ( answers().calls, std::vector<std::string>{ "SelectSkillFromArena" } );

    const std::string again = visit( hero, bonusOtherObjectTile );
    EXPECT_EQ( countOf( again, "The Arena guards turn you away." ), 1 ) << again;
    EXPECT_EQ( hero.power, 2 );
    // Still one entry after visiting the second arena: the hero is turned away before any choice
    // is offered.
    EXPECT_EQ( answers().calls.size(), 1U );
}

TEST_F( BonusVisit, StablesGiveAHorseOnceAWeekAndUpgradeCavalryEveryTime )
{
    struct Case
    {
        bool usedThisWeek;
        int monster;
        const char * text;
        uint32_t movePoints;
        int monsterAfter;
    };
    // The horse and the upgrade are independent, and the four rows cover each combination. The
    // horse brings 400 move points and depends on the week; cavalry become champions whether the
    // horse is given or not.
    const Case cases[] = {
        { false, Monster::CAVALRY, "You must also let me give better horses to your mounted soldiers", 400, Monster::CHAMPION },
        { true, Monster::CAVALRY, "I insist you take them.\"", 0, Monster::CHAMPION },
        { false, Monster::CHAMPION, "but you have none we can help.\"", 400, Monster::CHAMPION },
        { true, Monster::PEASANT, "\"You already have a fine horse, and have no inexperienced cavalry", 0, Monster::PEASANT },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( std::to_string( test.monster ) + ( test.usedThisWeek ? " used" : " new" ) );
        kit::HeroStub & hero = stage( MP2::OBJ_STABLES );
        // Leaves a single stack in slot 0, so the text depends on that one monster only.
        hero.GetArmy().Clean();
        hero.GetArmy().GetTroop( 0 )->Set( Monster( test.monster ), 4 );
        hero.ResetMovePoints();
        if ( test.usedThisWeek ) {
            // The mark sits on another stable and still costs the hero the horse here, since the
            // weekly record covers the kind.
            hero.SetVisited( bonusOtherObjectTile, Visit::LOCAL );
        }

        const std::string echo = visit( hero, bonusObjectTile );

        EXPECT_EQ( countOf( echo, test.text ), 1 ) << echo;
        EXPECT_EQ( countOf( echo, "Stables" ), 1 ) << echo;
        EXPECT_EQ( hero.GetMovePoints(), test.movePoints );
        EXPECT_EQ( hero.GetArmy().GetTroop( 0 )->GetID(), test.monsterAfter );
        // The upgrade changes the monster and must keep the size of the stack.
        EXPECT_EQ( hero.GetArmy().GetTroop( 0 )->GetCount(), 4U );
        // A visit without a new horse leaves no mark on this stable, even if it upgraded the
        // cavalry.
        EXPECT_EQ( hero.isVisited( world.GetTiles( bonusObjectTile ), Visit::LOCAL ), !test.usedThisWeek );
    }
}

TEST_F( BonusVisit, SirensDrownThreeInTenOfEveryStackOfMoreThanOne )
{
    struct Case
    {
        std::vector<uint32_t> counts;
        std::vector<uint32_t> countsAfter;
    };
    // Three tenths are rounded down, but a stack of two or more loses at least one. So 10 loses 3,
    // 5 loses 1 (from 1.5), and 2 and 3 lose 1 each although their share is below one. A single
    // soldier stays.
    const Case cases[] = {
        { { 1, 5, 10 }, { 1, 4, 7 } },
        { { 1 }, { 1 } },
        { { 2, 3 }, { 1, 2 } },
    };
    // Each drowned soldier is worth its hit points in experience. The first row loses 0 + 1 + 3 =
    // 4 pikemen, so the gain must be four times this value.
    const uint32_t hitPoints = Monster( Monster::PIKEMAN ).GetHitPoints();
    for ( const Case & test : cases ) {
        kit::HeroStub & hero = stage( MP2::OBJ_SIRENS );
        Army & army = hero.GetArmy();
        army.Clean();
        uint32_t lost = 0;
        for ( size_t i = 0; i < test.counts.size(); ++i ) {
            army.GetTroop( i )->Set( Monster( Monster::PIKEMAN ), test.counts[i] );
            // The expected loss is derived from the table, so the two lists of a row must have the
            // same length and no later count may exceed the earlier one, or the unsigned sum would
            // wrap round.
            lost += test.counts[i] - test.countsAfter[i];
        }
        SCOPED_TRACE( lost );
        const uint32_t experience = hero.GetExperience();

        const std::string echo = visit( hero, bonusObjectTile );

        for ( size_t i = 0; i < test.counts.size(); ++i ) {
            EXPECT_EQ( army.GetTroop( i )->GetCount(), test.countsAfter[i] ) << i;
        }
        EXPECT_EQ( hero.GetExperience(), experience + lost * hitPoints );
        if ( lost > 0 ) {
            EXPECT_EQ( countOf( echo, "You are now wiser for the visit, and gain " + std::to_string( lost * hitPoints ) + " experience." ),
                       1 )
                << echo;
        }
        else {
            EXPECT_EQ( countOf( echo, "your small, determined army manages to overcome the urge" ), 1 ) << echo;
        }
        // The mark is set even when nobody drowned, and it protects the crew at the next sirens as
        // well.
        EXPECT_TRUE( hero.isVisited( world.GetTiles( bonusObjectTile ), Visit::LOCAL ) );

        const std::string again = visit( hero, bonusOtherObjectTile );
        EXPECT_EQ( countOf( again, "You have your crew stop up their ears with wax" ), 1 ) << again;
        EXPECT_EQ( army.GetTroop( 0 )->GetCount(), test.countsAfter[0] );
    }
}

TEST_F( BonusVisit, RecordsLastADayAWeekOrUntilTheNextBattleByKind )
{
    // The event that takes place between the two visits. EVERYTHING runs a new day, a new week and
    // a battle, for the records that have to survive all three.
    enum Expiry
    {
        NEW_DAY,
        NEW_WEEK,
        BATTLE,
        EVERYTHING
    };
    struct Case
    {
        MP2::MapObjectType type;
        Expiry expiry;
        // False for the gazebo, Xanadu and the sirens, whose records none of these events clears.
        bool worksAgain;
        const char * works;
    };
    const Case cases[] = {
        { MP2::OBJ_MAGIC_WELL, NEW_DAY, true, "has restored your spell points to maximum." },
        { MP2::OBJ_ARTESIAN_SPRING, NEW_WEEK, true, "fills your blood with magic!" },
        { MP2::OBJ_STABLES, NEW_WEEK, true, "leading a fine looking war horse." },
        { MP2::OBJ_TEMPLE, BATTLE, true, "raises the morale of your troops." },
        { MP2::OBJ_FAERIE_RING, BATTLE, true, "your army gains luck for its next battle." },
        { MP2::OBJ_GAZEBO, EVERYTHING, false, "I will teach you all that I know" },
        { MP2::OBJ_XANADU, EVERYTHING, false, "He trains you in the four skills" },
        { MP2::OBJ_SIRENS, EVERYTHING, false, "You are now wiser for the visit" },
    };
    for ( const Case & test : cases ) {
        SCOPED_TRACE( MP2::StringObject( test.type, 1 ) );
        kit::HeroStub & hero = stage( test.type );
        // Level 12 is above the 10 that Xanadu asks of a hero without Diplomacy, so the first
        // visit there succeeds.
        setLevel( hero, 12 );
        hero.GetArmy().Clean();
        // Enough soldiers for the sirens to take some on the first visit: three tenths of 20 are
        // 6, which leaves 14.
        hero.GetArmy().GetTroop( 0 )->Set( Monster( Monster::PIKEMAN ), 20 );
        // With no points left, the well and the spring have something to restore. Otherwise they
        // would answer that the hero is already full, and the text of success would not appear.
        hero.spellPoints = 0;

        EXPECT_EQ( countOf( visit( hero, bonusObjectTile ), test.works ), 1 );

        if ( test.expiry == NEW_DAY || test.expiry == EVERYTHING ) {
            hero.ActionNewDay();
        }
        if ( test.expiry == NEW_WEEK || test.expiry == EVERYTHING ) {
            // Both calls are needed because the weekly records lie in two places: the stables are
            // recorded with the hero, the spring with the kingdom.
            hero.ActionNewWeek();
            blue().ActionNewWeek();
        }
        if ( test.expiry == BATTLE || test.expiry == EVERYTHING ) {
            hero.ActionAfterBattle();
        }
        // The first visit may have filled the points, so they are emptied again. Without this a
        // well that works again would look like one that refuses.
        hero.spellPoints = 0;

        // The second visit still opens a box and needs its Enter when the object refuses. Only the
        // text of success must then be missing.
        EXPECT_EQ( countOf( visit( hero, bonusObjectTile ), test.works ), test.worksAgain ? 1 : 0 );
    }
}

TEST_F( BonusVisit, ObjectsOfALoadedMapTeachWhatTheLoaderPutInThem )
{
    // The object at (10, 10) of a loaded 36 x 36 map, a part of it with the same uid to its
    // left, its contents drawn by the new-map pass. The Blue hero, with a book, Wisdom and a
    // full treasury, stands below it, or on it for the objects a hero walks onto.
    constexpr int32_t side = 36;
    // Row 10, column 10 of the 36-wide map is tile 370, and the tile beneath it is 406.
    constexpr int32_t objectIndex = 10 * side + 10;
    constexpr int32_t belowIndex = 11 * side + 10;
    struct Case
    {
        const char * name;
        MP2::MapObjectType type;
        // The circle of a shrine's spell; 0 for other objects.
        int circle;
    };
    const Case cases[] = {
        { "first circle", MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE, 1 }, { "second circle", MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE, 2 },
        { "third circle", MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE, 3 }, { "witch's hut", MP2::OBJ_WITCHS_HUT, 0 },
        { "tree of knowledge", MP2::OBJ_TREE_OF_KNOWLEDGE, 0 },     { "oasis walked onto", MP2::OBJ_OASIS, 0 },
    };
    // Covers either price a tree may ask, ten gems or 2000 gold, so the lesson cannot fail for
    // lack of funds.
    const Funds plenty( 20, 20, 20, 20, 20, 20, 5000 );

    for ( const Case & test : cases ) {
        SCOPED_TRACE( test.name );
        kit::Mp2Map map( side );
        for ( const int32_t index : { objectIndex - 1, objectIndex } ) {
            MP2::mp2tile_t & record = map.tile( index );
            // Here the raw map records are filled in and not a built world, so the contents come
            // from the loader. The side tile gets the type less 128, as in stage().
            record.objectType = static_cast<uint8_t>( index == objectIndex ? test.type : test.type - 128 );
            record.level1Tileset = 0x40;
            record.level1Index = static_cast<uint8_t>( index == objectIndex ? 3 : 2 );
            record.level1Uid = bonusObjectUid;
        }
        ASSERT_TRUE( loadWorld( map ) );

        const Maps::Tiles & tile = world.GetTiles( objectIndex );
        // What the loader chose is not known beforehand, so it is read from the tile before the
        // visit, and the outcome is checked against it.
        const Spell spell = tile.QuantitySpell();
        const Skill::Secondary skill = tile.QuantitySkill();
        const Funds price = tile.QuantityFunds();
        // For objects that are visited from the front the hero stands on tile 406; for one that is
        // walked onto, such as the oasis, on tile 370 itself.
        const int32_t heroIndex = MP2::isNeedStayFront( test.type ) ? belowIndex : objectIndex;
        kit::HeroStub & hero = placeHero( heroIndex, 1 );
        hero.GetArmy().JoinTroop( Monster( Monster::PEASANT ), 20, true );
        hero.bag.PushArtifact( Artifact( Artifact::MAGIC_BOOK ) );
        hero.skillLevels[Skill::Secondary::WISDOM] = Skill::Level::BASIC;
        setTreasury( plenty );
        // Read after the hero is fully equipped, as the base for the 800 points of the oasis.
        const uint32_t movePoints = hero.GetMovePoints();
        // Only a tree that asks a price asks a question: YES.
        if ( test.type == MP2::OBJ_TREE_OF_KNOWLEDGE && price.GetValidItemsCount() > 0 ) {
            // The answer has to be queued before the action starts, because Action doesn't return
            // until its boxes are closed.
            events().addPolls( { kit::keyStroke( SDLK_RETURN ) } );
        }

        // Calls the action directly and not through visit(), so the number of polls isn't checked
        // here. The tile index needs no capture because it is a compile-time constant.
        const std::string echo = shown( [&hero] { hero.Action( objectIndex, true ); } );

        if ( test.circle != 0 ) {
            // Checks the loader's choice before the visit's effect: the spell it put in the shrine
            // must belong to the circle of that shrine.
            EXPECT_EQ( spell.Level(), test.circle ) << spell.GetName();
            EXPECT_TRUE( hero.spellBook.isPresentSpell( spell ) ) << echo;
            EXPECT_TRUE( blue().isVisited( objectIndex, test.type ) );
        }
        else if ( test.type == MP2::OBJ_WITCHS_HUT ) {
            // Fatal, because the next lines use the skill to look up a level and a name, which
            // make sense only for a valid one.
            ASSERT_TRUE( skill.isValid() );
            EXPECT_EQ( hero.GetSecondarySkills().GetLevel( skill.Skill() ), Skill::Level::BASIC ) << echo;
            EXPECT_NE( echo.find( Skill::Secondary::String( skill.Skill() ) ), std::string::npos ) << echo;
            EXPECT_TRUE( blue().isVisited( objectIndex, test.type ) );
        }
        else if ( test.type == MP2::OBJ_TREE_OF_KNOWLEDGE ) {
            // Ten gems, 2000 gold, or what the map's bytes ask: nothing here.
            const bool known = price.GetValidItemsCount() == 0 || price.String() == Funds( Resource::GEMS, 10 ).String() ||
                               price.String() == Funds( Resource::GOLD, 2000 ).String();
            EXPECT_TRUE( known ) << price.String();
            // Holds for a free tree too: the price is then empty and the treasury must be
            // unchanged.
            EXPECT_EQ( blue().GetFunds().String(), ( plenty - price ).String() );
            // A new hero is at level 1, so one lesson leads to level 2.
            EXPECT_EQ( hero.GetLevel(), 2 ) << echo;
            EXPECT_TRUE( hero.isVisited( tile, Visit::LOCAL ) );
        }
        else {
            // Both tiles of the oasis are the hero's, and the hero may walk 800 points further.
            EXPECT_TRUE( hero.isVisited( tile, Visit::LOCAL ) );
            EXPECT_TRUE( hero.isVisited( world.GetTiles( objectIndex - 1 ), Visit::LOCAL ) );
            EXPECT_EQ( hero.GetMovePoints(), movePoints + 800 );
            // The hero is standing on this tile, and asked with false it must still report the
            // oasis as its object.
            EXPECT_EQ( tile.GetObject( false ), MP2::OBJ_OASIS );
        }

        // Each case loads a whole map, so the world and the global list of players are emptied
        // before the next one is loaded.
        world.Reset();
        Settings::Get().GetPlayers().clear();
    }
}
