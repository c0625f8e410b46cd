// The treasure chest's choice between gold and experience: its captions from the
// kingdom's treasury and the hero's level, and the window run through its real input
// loop, which must leave the screen and the cursor as they were.
#include "dialog_chest.h"

#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "adventure_dialogs_fixture.h"
#include "agg_image.h"
#include "color.h"
#include "dialog_frame.h"
#include "dialog_program.h"
#include "heroes.h"
#include "icn.h"
#include "kingdom.h"
#include "kit_hero.h"
#include "resource.h"
#include "text.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // Gives each test a hero in the red kingdom whose treasury holds exactly 7500 gold, and runs
    // the chest window against scripted input. A test that clicks first asks chestButtons where
    // the buttons will stand for its texts, then hands the click to runChest, which returns the
    // choice and keeps the run for checks on its pictures. The texts given to both must match,
    // because their heights set the size of the frame.
    class TreasureChest : public advkit::Fixture
    {
    protected:
        void SetUp() override
        {
            advkit::Fixture::SetUp();
            _hero.color = Color::RED;
            _hero.SetColor( Color::RED );
            Kingdom & kingdom = world.GetKingdom( Color::RED );
            // Taking away the kingdom's own funds empties it whatever it held, so the total comes
            // to 7500 and not 7500 on top of a remainder.
            kingdom.OddFundsResource( kingdom.GetFunds() );
            kingdom.AddFundsResource( Funds( Resource::GOLD, 7500 ) );
        }

        void TearDown() override
        {
            // The treasury is emptied before the base fixture goes, so the 7500 gold does not stay
            // behind in the shared world.
            Kingdom & kingdom = world.GetKingdom( Color::RED );
            kingdom.OddFundsResource( kingdom.GetFunds() );
            advkit::Fixture::TearDown();
        }

        bool runChest( const advkit::Script & script, const std::string & header = "Treasure", const std::string & message = "A chest." )
        {
            // True means gold and false experience; the lambda writes the window's answer here by
            // reference.
            bool gold = false;
            const advkit::Run run = advkit::play( script, [this, &gold, &header, &message] {
                gold = Dialog::Windows::SelectGoldOrExp( header, message, 1000, 500, _hero );
            } );
            // EXPECT and not ASSERT, since a fatal check can only return from a void function and
            // this one returns the choice.
            EXPECT_EQ( run.overrun, 0u );
            _lastRun = run;
            return gold;
        }

        // The centres of the gold (YES) and experience (NO) buttons of a frame for the texts.
        static std::pair<norvane::Point, norvane::Point> chestButtons( const std::string & header, const std::string & message )
        {
            const int32_t headerHeight = TextBox( header, LegacyFont::YELLOW_NORMAL, 244 ).h();
            const int32_t messageHeight = TextBox( message, LegacyFont::NORMAL, 244 ).h();
            const int32_t pictureHeight = norvane::AGG::GetICN( ICN::EXPMRL, 4 ).height();
            const int32_t captionHeight = Text( "0", LegacyFont::SMALL ).h();
            // Only the area outlives the block: the measuring frame is destroyed before the real
            // window opens.
            norvane::Rect area;
            {
                const Dialog::FrameBox box( headerHeight + messageHeight + pictureHeight + captionHeight + 22, true );
                area = box.area;
            }
            const norvane::Sprite & yes = norvane::AGG::GetICN( ICN::SYSTEM, 5 );
            const norvane::Sprite & no = norvane::AGG::GetICN( ICN::SYSTEM, 7 );
            // The buttons' inner edges stand 20 pixels either side of the centre and their bottoms
            // on the area's lower edge. With the centre at 320 and buttons 96 wide, the points are
            // at x 320 - 20 - 48 = 252 and 320 + 20 + 48 = 388.
            const int32_t centre = area.x + area.width / 2;
            return { { centre - 20 - yes.width() / 2, area.y + area.height - yes.height() / 2 },
                     { centre + 20 + no.width() / 2, area.y + area.height - no.height() / 2 } };
        }

        kit::HeroStub _hero;
        // Overwritten by each runChest, so read it before the next run.
        advkit::Run _lastRun;
    };
} // namespace

TEST_F( TreasureChest, CaptionsTellTheTreasuryAndWhatTheNextLevelNeeds )
{
    // The total is what the kingdom holds now; the 1000 on offer is not added to it.
    EXPECT_EQ( Dialog::chestGoldCaption( 1000, _hero ), "1000 (Total: 7500)" );

    struct Case
    {
        uint32_t experience;
        uint32_t need;
    };
    // Thresholds come from the game's own table. Were they 1000, 2000 and 3200, the first four
    // cases would need 1000, 1, 1000 and 1199.
    const uint32_t first = Heroes::GetExperienceFromLevel( 1 );
    const uint32_t second = Heroes::GetExperienceFromLevel( 2 );
    // Exactly at a threshold the hero has just reached the level: the whole step to the next one is needed.
    const Case cases[] = { { 0, first },
                           { first - 1, 1 },
                           { first, second - first },
                           { second + 1, Heroes::GetExperienceFromLevel( 3 ) - second - 1 },
                           // No level beyond the last: nothing more is needed.
                           { std::numeric_limits<uint32_t>::max(), 0 } };
    for ( const Case & c : cases ) {
        // A new hero for each case, because IncreaseExperience adds to what the hero already has.
        kit::HeroStub hero;
        hero.IncreaseExperience( c.experience );
        ASSERT_EQ( hero.GetExperience(), c.experience );
        EXPECT_EQ( Dialog::experienceNeeded( hero ), c.need ) << c.experience;
        EXPECT_EQ( Dialog::chestExperienceCaption( 500, hero ), "500 (Need: " + std::to_string( c.need ) + ")" ) << c.experience;
    }
}

TEST_F( TreasureChest, EnterOrTheGoldButtonTakeTheGoldEscapeOrTheOtherTheExperience )
{
    const auto buttons = chestButtons( "Treasure", "A chest." );
    struct Case
    {
        const char * what;
        advkit::Script script;
        bool gold;
    };
    const Case cases[] = { { "enter", advkit::press( SDLK_RETURN ), true },
                           { "escape", advkit::press( SDLK_ESCAPE ), false },
                           { "gold button", advkit::click( buttons.first ), true },
                           { "experience button", advkit::click( buttons.second ), false } };
    for ( const Case & c : cases ) {
        EXPECT_EQ( runChest( c.script ), c.gold ) << c.what;
        expectAllBack( c.what );
    }
    // The treasury is only shown, never changed.
    EXPECT_EQ( world.GetKingdom( Color::RED ).GetFunds().gold, 7500 );
}

TEST_F( TreasureChest, AnEmptyTextKeepsItsGap )
{
    // Without a header the buttons still work where the shorter frame puts them.
    for ( const std::string & header : { std::string(), std::string( "Treasure" ) } ) {
        for ( const std::string & message : { std::string(), std::string( "A chest." ) } ) {
            // Worked out anew for each pair of texts, while the fixed 22 pixels in the height stay
            // even when a text is empty.
            const auto buttons = chestButtons( header, message );
            EXPECT_FALSE( runChest( advkit::click( buttons.second ), header, message ) ) << header << "/" << message;
            EXPECT_TRUE( runChest( advkit::click( buttons.first ), header, message ) ) << header << "/" << message;
            expectAllBack( header + "/" + message );
        }
    }
}

TEST_F( TreasureChest, GalleryInBothLooks )
{
    struct Case
    {
        bool evil;
        const char * name;
        uint32_t checksum;
    };
    const Case cases[] = { { false, "chest_good.png", 2706632505U }, { true, "chest_evil.png", 3723368929U } };
    for ( const Case & c : cases ) {
        Settings::Get().SetEvilInterface( c.evil );
        // A plain backdrop keeps earlier drawing out of the checksum.
        norvane::Display::instance().fill( 40 );
        // The answer is ignored here: Escape only closes the window, and the first frame is what
        // gets compared.
        runChest( advkit::press( SDLK_ESCAPE ), "Treasure", "After spending hours trying to fish the chest out of the sea, you open it." );
        advkit::expectGallery( _lastRun.firstFrame, c.name, c.checksum );
    }
}

TEST_F( TreasureChest, TheProgramsAnswerOpensTheWindow )
{
    Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
    // Starts as false so that only an answer of gold, passed back through the installed answerer,
    // can make the check below succeed.
    bool gold = false;
    const advkit::Run run = advkit::play( advkit::press( SDLK_RETURN ),
                                          [this, &gold] { gold = Dialog::SelectGoldOrExp( "Treasure", "A chest.", 1000, 500, _hero ); } );
    EXPECT_TRUE( gold );
    EXPECT_EQ( run.overrun, 0u );
    expectAllBack( "answerer" );
}
