// The item bars, the open spell book and both monster-line layouts drawn from the
// synthetic data set through the real archive search and sprite store, each written
// as a picture to look at and compared with a checksum of its pixels, so that any
// change to how they look shows up as a diff someone must explain.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "army.h"
#include "army_bar.h"
#include "artifacts_bar.h"
#include "game_hotkeys.h"
#include "image_file.h"
#include "kit_agg.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_files.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "localevent.h"
#include "pal.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "skill_bar.h"
#include "spell_book.h"
#include "tools.h"

namespace {
    // The sprite store is emptied before and after each test, so the pictures are decoded from the
    // data set opened in SetUp and its sprites are not left for a later test. The hero filled here
    // serves all the groups of pictures, so a change to its troops, skills, artifacts or points
    // can shift more than one checksum.
    class BarsGallery : public testing::Test
    {
    protected:
        BarsGallery() { kit::emptySpriteStore(); }

        ~BarsGallery() override
        {
            // The destructor's body runs before the members are destroyed, so the scratch
            // directory still exists while the archives are closed with its path.
            kit::closeArchives( _scratch.path() );
            kit::emptySpriteStore();
        }

        void SetUp() override
        {
            // A fatal failure in SetUp makes the framework skip the test body, so nothing is drawn
            // without a video session or a palette.
            ASSERT_TRUE( _session.isReady() );
            ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            // The checksums run over the whole display, so they hold only for this size.
            norvane::Display::instance().resize( 640, 480 );
            Settings::Get().SetEvilInterface( false );
            Game::HotKeysDefaults();
            LocalEvent::GetClean();

            _hero.setPrimary( 4, 2, 3, 11 );
            _hero.secondary.AddSkill( Skill::Secondary( Skill::Secondary::ARCHERY, Skill::Level::ADVANCED ) );
            _hero.secondary.AddSkill( Skill::Secondary( Skill::Secondary::WISDOM, Skill::Level::EXPERT ) );
            _hero.secondary.FillMax( Skill::Secondary() );
            _hero.army.GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 48 );
            _hero.army.GetTroop( 1 )->Set( Monster( Monster::ARCHER ), 12 );
            // Slot 2 is passed over, and the counts run from one to three digits.
            _hero.army.GetTroop( 3 )->Set( Monster( Monster::GOBLIN ), 305 );
            _hero.army.GetTroop( 4 )->Set( Monster( Monster::BLACK_DRAGON ), 2 );
            _hero.bag[0] = Artifact( Artifact::MAGIC_BOOK );
            _hero.bag[1] = Artifact( Artifact::DRAGON_SWORD_OF_DOMINION );
            _hero.bag[4] = Artifact( Artifact::ANKH );
            // In a grid of seven columns, index 9 is the third cell of the second row, so both
            // rows hold an artifact.
            _hero.bag[9] = Artifact( Artifact::GOLDEN_GOOSE );
            _hero.spellPoints = 27;
        }

        // Writes the display and returns the checksum of its pixels.
        static uint32_t save( const std::string & name, const norvane::Image & image )
        {
            const std::string directory = NORVANE_GALLERY_DIR;
            std::filesystem::create_directories( directory );
            // A failed write is recorded but does not leave the function, so the checksum is still
            // compared.
            EXPECT_TRUE( norvane::Save( image, directory + "/" + name + ".png" ) );
            // Only the colour layer is covered, one byte per pixel: 640 x 480 gives 307200 bytes.
            // The cast comes first so that the product is computed in size_t.
            return norvane::calculateCRC32( image.image(), static_cast<size_t>( image.width() ) * image.height() );
        }

        // A left click on a cell within one poll.
        static void clickAt( const int32_t x, const int32_t y )
        {
            // The motion comes first so that the pointer is already on the cell when the button
            // goes down.
            const kit::ScriptedEvents script(
                { { kit::mouseMotion( x, y ), kit::mouseDown( SDL_BUTTON_LEFT, x, y ), kit::mouseUp( SDL_BUTTON_LEFT, x, y ) } } );
            // The click stays in the LocalEvent singleton after this poll, so the bar has to
            // process it before the next poll.
            LocalEvent::Get().HandleEvents( false, false );
        }

        // Members are destroyed in reverse order, so the video session, declared first, outlives
        // all the others.
        kit::VideoSession _session;
        kit::IsolatedRoots _roots;
        kit::TempDir _scratch;
        kit::GamePaletteGuard _palette;
        kit::HeroStub _hero{ Race::KNIGHT };
    };
} // namespace

TEST_F( BarsGallery, BarsSpellBookAndMonsterLinesDrawFromTheDataSet )
{
    norvane::Display & display = norvane::Display::instance();

    // The army bar in both sizes, the second troop selected in the large one.
    display.fill( 160 );
    ArmyBar army( &_hero.army, false, false );
    army.SetGrid( 5, 1 );
    army.SetHorizontalSpace( 6 );
    army.SetPos( 20, 20 );
    army.Redraw( display );
    // A cell and its gap of 6 take 88 pixels, so the second cell starts at x = 108 and the click
    // lands 10 pixels inside it, at 118.
    clickAt( 20 + 88 + 10, 30 );
    army.QueueEventProcessing( nullptr );
    // Drawn over the first drawing without clearing the display, as a second redraw would be in
    // the game.
    army.Redraw( display );
    ArmyBar mini( &_hero.army, true, false );
    mini.SetGrid( 5, 1 );
    mini.SetHorizontalSpace( 4 );
    mini.SetPos( 20, 140 );
    mini.Redraw( display );
    // A mismatch does not stop the test, so the remaining pictures are still written.
    EXPECT_EQ( save( "army_bar", display ), 0x840d6629U );

    // Both skill bars in both sizes.
    display.fill( 160 );
    PrimarySkillsBar primary( &_hero, false );
    primary.SetGrid( 4, 1 );
    primary.SetHorizontalSpace( 8 );
    primary.SetPos( 20, 20 );
    primary.Redraw( display );
    SecondarySkillsBar secondary( _hero, false );
    secondary.SetContent( _hero.secondary.ToVector() );
    secondary.SetGrid( 8, 1 );
    secondary.SetHorizontalSpace( 5 );
    secondary.SetPos( 20, 120 );
    secondary.Redraw( display );
    PrimarySkillsBar smallLeft( &_hero, true );
    PrimarySkillsBar smallRight( &_hero, true );
    for ( PrimarySkillsBar * bar : { &smallLeft, &smallRight } ) {
        bar->SetGrid( 1, 4 );
        // The negative gap makes neighbouring rows overlap by 2 pixels.
        bar->SetVerticalSpace( -2 );
    }
    smallLeft.SetPos( 200, 240 );
    // The text offsets mirror each other, +70 for the left bar and -70 for the right one, so both
    // texts go to the space between the bars.
    smallLeft.SetTextOff( 70, -25 );
    smallRight.SetPos( 406, 240 );
    smallRight.SetTextOff( -70, -25 );
    norvane::RedrawPrimarySkillInfo( { 0, 180 }, &smallLeft, &smallRight );
    SecondarySkillsBar secondarySmall( _hero, true );
    secondarySmall.SetContent( _hero.secondary.ToVector() );
    secondarySmall.SetGrid( 8, 1 );
    secondarySmall.SetHorizontalSpace( 2 );
    secondarySmall.SetPos( 20, 420 );
    secondarySmall.Redraw( display );
    EXPECT_EQ( save( "skill_bars", display ), 0x41878510U );

    // The artifact bar of the hero screen with the sword selected, and a small one.
    display.fill( 160 );
    ArtifactsBar artifacts( &_hero, false, false, false, true, nullptr );
    artifacts.SetContent( _hero.bag );
    artifacts.SetGrid( 7, 2 );
    artifacts.SetHorizontalSpace( 15 );
    artifacts.SetVerticalSpace( 15 );
    artifacts.SetPos( 40, 40 );
    artifacts.Redraw( display );
    // A cell of 64 and a gap of 15 put the second cell at x = 119, and 129 is 10 pixels inside it.
    // That cell holds bag[1], the sword.
    clickAt( 40 + 64 + 15 + 10, 50 );
    artifacts.QueueEventProcessing( nullptr );
    artifacts.Redraw( display );
    ArtifactsBar artifactsSmall( &_hero, true, false, false, false, nullptr );
    artifactsSmall.SetContent( _hero.bag );
    artifactsSmall.SetGrid( 7, 2 );
    artifactsSmall.SetPos( 40, 260 );
    artifactsSmall.Redraw( display );
    EXPECT_EQ( save( "artifacts_bar", display ), 0xc2a4ae37U );

    // The open spell book with every kind of spell, one too costly for the hero.
    display.fill( 160 );
    for ( const int spell : { Spell::BLESS, Spell::CURE, Spell::LIGHTNING_BOLT, Spell::TOWN_GATE, Spell::VIEW_TOWNS, Spell::STONESKIN } ) {
        _hero.spellBook.Append( Spell( spell ) );
    }
    {
        // The key that closes the book must be scripted before Open is called, because Open
        // returns only once the book is closed.
        kit::DialogEvents events( { kit::keyStroke( SDLK_ESCAPE ) } );
        _hero.spellBook.Open( _hero, SpellBook::Filter::ALL, false, nullptr );
        // Calling front() on an empty list is undefined, so the test stops here if no frame was
        // recorded.
        ASSERT_FALSE( events.frames().empty() );
        // The picture is a frame recorded while the book was open, not the display after Open has
        // returned.
        EXPECT_EQ( save( "spell_book", events.frames().front() ), 0xd56f0d20U );
    }

    // Monster lines of two and of five stacks, wide and compact.
    for ( const bool compact : { false, true } ) {
        display.fill( 160 );
        Army two;
        two.GetTroop( 1 )->Set( Monster( Monster::PEASANT ), 12 );
        two.GetTroop( 3 )->Set( Monster( Monster::GOBLIN ), 1234 );
        Army::DrawMonsterLines( two, 20, 20, 240, 3, compact, true );
        Army::DrawMonsterLines( _hero.army, 320, 20, 300, 3, compact, true );
        Army five;
        for ( size_t i = 0; i < five.Size(); ++i ) {
            // With five slots this gives monsters 1, 13, 25, 37 and 49 in counts of 5, 45, 85, 125
            // and 165.
            five.GetTroop( i )->Set( Monster( static_cast<int>( 1 + i * 12 ) ), static_cast<uint32_t>( 5 + i * 40 ) );
        }
        Army::DrawMonsterLines( five, 20, 200, 300, 1, compact, false );
        Army::DrawMonsterLines( five, 340, 200, 280, 3, compact, true );
        EXPECT_EQ( save( compact ? "monster_lines_compact" : "monster_lines_wide", display ), compact ? 0xdbe8a4c8U : 0x1ff66d95U );
    }
}
