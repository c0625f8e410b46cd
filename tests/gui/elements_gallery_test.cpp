// A list box and a composite message with one element of every kind, drawn from
// the synthetic data set through the real archive search and sprite store, written
// as pictures to look at (the kingdom income window among them) and compared with checksums of their pixels, so that any
// change to how they look shows up as a diff someone must explain.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "agg_image.h"
#include "castle.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image_file.h"
#include "interface_list.h"
#include "kingdom.h"
#include "kit_agg.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_files.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_screen.h"
#include "pal.h"
#include "race.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "tools.h"
#include "ui_dialog.h"
#include "ui_dialog_element.h"
#include "ui_kingdom_income.h"
#include "ui_scrollbar.h"
#include "ui_text.h"

namespace {
    // Each test compares a checksum of a whole picture, so one stray pixel fails it. The fixture
    // therefore pins what the pixels depend on: the sheets, the palette, the display size, the
    // background and the interface style.
    class ListAndMessageGallery : public testing::Test
    {
    protected:
        // The store is emptied before SetUp opens the data set and again at the end, so sprites
        // loaded for one test are not drawn in the next.
        ListAndMessageGallery() { kit::emptySpriteStore(); }

        ~ListAndMessageGallery() override
        {
            // The destructor's body runs before the members are destroyed, so the scratch
            // directory still exists when its path is used here.
            kit::closeArchives( _scratch.path() );
            kit::emptySpriteStore();
        }

        void SetUp() override
        {
            // A fatal failure in SetUp makes the test framework skip the test body, so no checksum
            // is taken of a display that was not set up.
            ASSERT_TRUE( _session.isReady() );
            ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
            norvane::Display & display = norvane::Display::instance();
            display.resize( 640, 480 );
            ASSERT_EQ( display.width(), 640 );
            // Whatever the list or the message leaves uncovered keeps this colour and counts in
            // the checksum too.
            display.fill( 160 );
            // Settings are shared by the whole process, and an earlier test may have left the evil
            // interface on.
            Settings::Get().SetEvilInterface( false );
            // The message closes through the key of "default ready".
            Game::HotKeysDefaults();
        }

        static void save( const norvane::Image & image, const std::string & name )
        {
            // A failed assertion leaves only this function. The calling test goes on and still
            // compares its checksum.
            const std::string directory = NORVANE_GALLERY_DIR;
            std::filesystem::create_directories( directory );
            ASSERT_TRUE( norvane::Save( image, directory + "/" + name ) );
        }

        static uint32_t checksum( const norvane::Image & image )
        {
            // One byte of colour index per pixel, 640 x 480 = 307200 for the full display. The
            // palette and the transform layer do not enter the sum.
            return norvane::calculateCRC32( image.image(), static_cast<size_t>( image.width() ) * image.height() );
        }

        // Members are destroyed in reverse order, so the video session, declared first, outlasts
        // the palette guard and the directories.
        kit::VideoSession _session;
        kit::IsolatedRoots _roots;
        kit::TempDir _scratch;
        kit::GamePaletteGuard _palette;
    };

    // A chooser of names: the list frame of "LISTBOX.ICN" around the rows, the current row in yellow.
    class NameList : public Interface::ListBox<std::string>
    {
    public:
        using ListBox::ListBox;

        void RedrawItem( const std::string & item, const int32_t x, const int32_t y, const bool current ) override
        {
            const norvane::Text text( item,
                                      { norvane::FontSize::NORMAL, current ? norvane::FontColor::YELLOW : norvane::FontColor::WHITE } );
            text.draw( x + 8, y + 2, norvane::Display::instance() );
        }

        void RedrawBackground( const norvane::Point & point ) override
        {
            // The frame is stacked from a top piece, middle pieces 8 apart and a bottom piece. In
            // the test below the middle starts at 120 + 6 = 126 and the rows end at 126 + 160 =
            // 286, which takes exactly 20 middle pieces.
            norvane::Display & display = norvane::Display::instance();
            const norvane::Rect & area = getAreaItems();
            norvane::Blit( norvane::AGG::GetICN( ICN::LISTBOX, 0 ), display, point.x, point.y );
            int32_t y = point.y + 6;
            for ( ; y < area.y + area.height; y += 8 ) {
                norvane::Blit( norvane::AGG::GetICN( ICN::LISTBOX, 1 ), display, point.x, y );
            }
            // The bottom piece goes where the loop stopped, so for a height that is no multiple of
            // 8 it sits a little below the rows instead of cutting into a middle piece.
            norvane::Blit( norvane::AGG::GetICN( ICN::LISTBOX, 2 ), display, point.x, y );

            // The track between the buttons.
            const norvane::Rect & track = getScrollbar().getArea();
            norvane::Blit( norvane::AGG::GetICN( ICN::LISTBOX, 7 ), display, track.x, track.y );
            // The same stacking for the track: from 136 + 6 = 142 up to 136 + 140 - 6 = 270, which
            // is 16 pieces.
            int32_t trackY = track.y + 6;
            for ( ; trackY < track.y + track.height - 6; trackY += 8 ) {
                norvane::Blit( norvane::AGG::GetICN( ICN::LISTBOX, 8 ), display, track.x, trackY );
            }
            // Unlike the frame's bottom, this end has a fixed place, 6 above the track's end. It
            // is drawn last so that it covers a middle piece reaching past that point.
            norvane::Blit( norvane::AGG::GetICN( ICN::LISTBOX, 9 ), display, track.x, track.y + track.height - 6 );
        }

        // The hooks stay empty because the test looks only at the picture; choosing a name has no
        // effect beyond what the list does itself.
        void ActionCurrentUp() override {}
        void ActionCurrentDn() override {}
        void ActionListDoubleClick( std::string & /* item */ ) override {}
        void ActionListSingleClick( std::string & /* item */ ) override {}
        void ActionListPressRight( std::string & /* item */ ) override {}
    };
} // namespace

TEST_F( ListAndMessageGallery, ListBoxShowsItsRowsButtonsAndSlider )
{
    norvane::Display & display = norvane::Display::instance();
    std::vector<std::string> names;
    for ( const char * name : { "Ashford", "Brightwater", "Cinderfell", "Duskmoor", "Eastmarch", "Fernhollow", "Greystone", "Highcliff",
                                "Ironvale", "Juniper Rest", "Kestrel Point", "Lowmeadow" } ) {
        names.emplace_back( name );
    }

    // The rows begin 3 to the right of this point and 6 below it, so the first middle piece of the
    // frame starts level with the first row.
    NameList list( { 160, 120 } );
    const norvane::Rect area{ 163, 126, 250, 160 };
    list.SetAreaItems( area );
    list.SetScrollButtonUp( ICN::LISTBOX, 3, 4, { 420, 120 } );
    list.SetScrollButtonDn( ICN::LISTBOX, 5, 6, { 420, 276 } );
    // The track ends at 136 + 140 = 276, exactly where the down button begins.
    const norvane::Rect track{ 422, 136, 12, 140 };
    // The slider is made for 8 visible rows out of 12 names. The 8 has to agree with
    // SetAreaMaxItems below, or the slider's length would not match the list.
    list.setScrollBarArea( track );
    list.setScrollBarImage( norvane::generateScrollbarSlider( norvane::AGG::GetICN( ICN::LISTBOX, 10 ), false, track.height, 8,
                                                              static_cast<int32_t>( names.size() ), { 0, 0, 12, 4 }, { 0, 4, 12, 8 } ) );
    list.SetAreaMaxItems( 8 );
    list.SetListContent( names );
    // The fifth name chosen, two rows scrolled.
    list.SetCurrent( 4 );
    list.SetCurrentVisible();
    {
        const kit::ScriptedEvents events( { { kit::keyDown( SDLK_DOWN ), kit::keyUp( SDLK_DOWN ) } } );
        LocalEvent::Get().HandleEvents( false, false );
    }
    {
        // The pointer is at (200, 150), inside the rows' area, so that the wheel turn belongs to
        // the list. HandleEvents only gathers the input; the list acts on it in
        // QueueEventProcessing.
        const kit::ScriptedEvents events( { { kit::mouseWheel( 0, -1 ), kit::mouseMotion( 200, 150 ) } } );
        LocalEvent::Get().HandleEvents( false, false );
        list.QueueEventProcessing();
    }
    list.Redraw();
    // One wheel step moves the top from index 0 to 1, so the rows show Brightwater to Ironvale,
    // indexes 1 to 8.
    EXPECT_EQ( list.getTopId(), 1 );

    save( display, "list_box.png" );
    // On a mismatch the new sum is printed in hexadecimal, the form of the expected literal.
    EXPECT_EQ( checksum( display ), 0x7a943804U ) << std::hex << checksum( display );
}

TEST_F( ListAndMessageGallery, CompositeMessageShowsEveryKindOfElement )
{
    // The spell and secondary skill elements are given this hero, so it is declared before them
    // and destroyed after them.
    kit::HeroStub hero;
    const norvane::ArtifactDialogElement artifact{ Artifact( Artifact::GOLDEN_GOOSE ) };
    const std::vector<norvane::ResourceDialogElement> resources = norvane::getResourceDialogElements( Funds( 3, 5, 0, 0, 0, 0, 2000 ) );
    const norvane::SpellDialogElement spell( Spell( Spell::BLESS ), &hero );
    const norvane::LuckDialogElement luck( true );
    const norvane::MoraleDialogElement morale( false );
    const norvane::ExperienceDialogElement experience( 1500 );
    const norvane::PrimarySkillDialogElement primary( Skill::Primary::KNOWLEDGE, "+2" );
    const norvane::SecondarySkillDialogElement secondary( Skill::Secondary( Skill::Secondary::WISDOM, Skill::Level::ADVANCED ), hero );

    // The message takes plain pointers. The elements stay owned by the locals above, which must
    // live until showMessage returns.
    std::vector<const norvane::DialogElement *> elements;
    for ( const norvane::ResourceDialogElement & element : resources ) {
        elements.push_back( &element );
    }
    // The list's type is spelled out because the addresses have different derived types, from
    // which no common element type can be deduced.
    for ( const norvane::DialogElement * element :
          std::initializer_list<const norvane::DialogElement *>{ &artifact, &luck, &morale, &experience, &spell, &primary, &secondary } ) {
        elements.push_back( element );
    }

    // The first poll brings no input, so the message is up and waiting when its frame is recorded;
    // the second brings Return, which closes it.
    kit::DialogEvents events( { {}, kit::keyStroke( SDLK_RETURN ) } );
    EXPECT_EQ( norvane::showMessage( norvane::Text( "A Treasure", { norvane::FontSize::NORMAL, norvane::FontColor::YELLOW } ),
                                     norvane::Text( "Among the ruins your hero finds riches and learns much.",
                                                    { norvane::FontSize::NORMAL, norvane::FontColor::WHITE } ),
                                     Dialog::BUTTONS_OK, elements ),
               Dialog::OK );
    // Checked before indexing: a message that never polled would leave no frame to look at.
    ASSERT_FALSE( events.frames().empty() );
    // The recorded frame is used and not the display, since the message is already closed here.
    const norvane::Image & shown = events.frames()[0];

    save( shown, "composite_message.png" );
    EXPECT_EQ( checksum( shown ), 0x02de5a2dU ) << std::hex << checksum( shown );
}

TEST_F( ListAndMessageGallery, KingdomIncomeShowsTheGoldOfItsTowns )
{
    // A Warlock castle with its statue and dungeon earns 1750 gold a day.
    Kingdom kingdom;
    // BUILD_SPEC stands for a different building in each race, so the dungeon's income needs
    // Race::WARLOCK as well as the flag.
    Castle town( Race::WARLOCK, 0, "Emberhold", { 3, 3 }, BUILD_CASTLE | BUILD_STATUE | BUILD_SPEC );
    kingdom.AddCastle( &town );

    kit::DialogEvents events( { {}, kit::keyStroke( SDLK_RETURN ) } );
    norvane::showKingdomIncome( kingdom, Dialog::BUTTONS_OK );
    ASSERT_FALSE( events.frames().empty() );
    const norvane::Image & shown = events.frames()[0];

    save( shown, "kingdom_income.png" );
    // The amount is checked only through the picture: a changed income changes the drawn digits
    // and with them the sum.
    EXPECT_EQ( checksum( shown ), 0x525a3c61U ) << std::hex << checksum( shown );
}
