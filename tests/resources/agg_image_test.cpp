/*
 * Checks the store that loads sprite sheets and tile sets from an archive, keeps them and hands
 * them out by id and index. An Archive object writes an archive and opens it through the program's
 * global handle; replacing it while the store still holds its sprites shows which requests read
 * again and which are served from memory. Sheets that gave nothing are read again, while a refused
 * tile set is not. DisplaySize changes the display frame, which decides how the screen sheets are
 * scaled. The last test decodes tile sets directly, without the store.
 */
#include "agg_image.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "icn.h"
#include "image_tool.h"
#include "kit_agg.h"
#include "kit_expect.h"
#include "kit_files.h"
#include "kit_icn.h"
#include "kit_image.h"
#include "kit_til.h"
#include "pal.h"
#include "screen.h"

// The store keeps what it loaded for the whole run; the test programs empty it after every test (kit_isolation.h).

namespace {
    // Serves the entries as the base archive; no expansion archive.
    class Archive
    {
    public:
        // Googletest's ASSERT macros return from the function they are in and do not work in a
        // constructor, so the opening is left to replace().
        explicit Archive( const std::vector<kit::AggEntry> & entries ) { replace( entries ); }

        // The destructor empties the global archive handle. A copy going out of scope would take
        // the archive away from the object still in use.
        Archive( const Archive & ) = delete;
        Archive & operator=( const Archive & ) = delete;

        ~Archive()
        {
            // An empty file is no archive: opening it empties the handle's index.
            const std::string empty = _dir.file( "empty" );
            kit::writeFile( empty, {} );
            AGG::valdrath_agg.open( empty );
        }

        void replace( const std::vector<kit::AggEntry> & entries )
        {
            // Each version gets a new file name, so the archive that is open at the moment is not
            // written over.
            const std::string path = _dir.file( "archive" + std::to_string( ++_version ) + ".agg" );
            ASSERT_TRUE( kit::writeAgg( path, entries ) );
            const std::string empty = _dir.file( "empty" );
            kit::writeFile( empty, {} );
            // Points the expansion handle at an empty file, so that no entry can come from there
            // and hide a missing one in the base archive.
            AGG::valdrathx_agg.open( empty );
            ASSERT_TRUE( AGG::valdrath_agg.open( path ) );
        }

    private:
        kit::TempDir _dir;
        int _version{ 0 };
    };

    // Sizes the display frame for the lifetime of the object, then gives it back its size. The render engine would
    // offer only the sizes of the test machine's screen modes, and the store reads nothing but the frame's size, so
    // only the frame is sized.
    class DisplaySize
    {
    public:
        // The old size is read in the initialiser list, before the body changes it. Objects may be
        // nested: the inner one restores the size that the outer one had set.
        DisplaySize( const int32_t width, const int32_t height )
            : _width( norvane::Display::instance().width() ), _height( norvane::Display::instance().height() )
        {
            // The qualified name calls the resize of Image itself, not one that Display may have
            // put in its place.
            norvane::Display::instance().Image::resize( width, height );
        }

        DisplaySize( const DisplaySize & ) = delete;
        DisplaySize & operator=( const DisplaySize & ) = delete;

        ~DisplaySize() { norvane::Display::instance().Image::resize( _width, _height ); }

    private:
        int32_t _width;
        int32_t _height;
    };

    norvane::Sprite samplePicture( const int32_t width, const int32_t height, const int32_t x, const int32_t y, const uint32_t seed )
    {
        norvane::Sprite picture = kit::icnSamplePicture( width, height, seed );
        picture.setPosition( x, y );
        return picture;
    }

    using kit::expectSprite;

    // Judges by content, not by address, so a slot whose sprite could not be decoded passes too.
    // The offsets count as well: a sprite without pixels but with a position is not accepted.
    bool isErrorSprite( const norvane::Sprite & sprite )
    {
        return sprite.empty() && sprite.width() == 0 && sprite.height() == 0 && sprite.x() == 0 && sprite.y() == 0;
    }

    size_t errorLines( const std::string & text )
    {
        size_t count = 0;
        // The search goes on one character after the last hit, so it counts the marks in the text
        // and ends at npos.
        for ( size_t at = text.find( "[ERROR]" ); at != std::string::npos; at = text.find( "[ERROR]", at + 1 ) ) {
            ++count;
        }
        return count;
    }
} // namespace

TEST( SpriteStore, ASheetIsDecodedOnItsFirstRequestAndKept )
{
    const std::vector<norvane::Sprite> pictures = { samplePicture( 40, 30, -5, 6, 1 ), samplePicture( 17, 3, 2, -9, 2 ) };
    Archive archive( { { "ADVBTNS.ICN", kit::icnSheetOf( pictures ) } } );

    ASSERT_EQ( norvane::AGG::GetICNCount( ICN::ADVBTNS ), 2U );
    // Despite its name this is the number of sprites, not the last valid index: 2 for a sheet with
    // indexes 0 and 1.
    EXPECT_EQ( norvane::AGG::GetMaximumICNIndex( ICN::ADVBTNS ), 2U );
    // The reference is kept across the change of archive. Its address is compared later to show
    // that the list was neither rebuilt nor moved.
    const norvane::Sprite & first = norvane::AGG::GetICN( ICN::ADVBTNS, 0 );
    expectSprite( first, pictures[0], "sprite 0" );
    expectSprite( norvane::AGG::GetICN( ICN::ADVBTNS, 1 ), pictures[1], "sprite 1" );

    // Kept: the archive no longer has the sheet, the store still does, in the same place.
    archive.replace( { { "KB.PAL", std::vector<uint8_t>( 768 ) } } );
    EXPECT_EQ( &norvane::AGG::GetICN( ICN::ADVBTNS, 0 ), &first );
    // Index 2 equals the reported maximum and is already out of range.
    EXPECT_TRUE( isErrorSprite( norvane::AGG::GetICN( ICN::ADVBTNS, 2 ) ) );
}

TEST( SpriteStore, BadIdsAndIndexesGetTheEmptyErrorSprite )
{
    Archive archive( { { "ADVEBTNS.ICN", kit::icnSheetOf( { samplePicture( 5, 5, 0, 0, 3 ) } ) } } );

    const norvane::Sprite & error = norvane::AGG::GetICN( -1, 0 );
    EXPECT_TRUE( isErrorSprite( error ) );
    // Ids below zero, far too high, or without a sheet that can be loaded all share one sprite, so
    // a caller can draw the result without checking the id.
    for ( const int id : { -1, 918, 100000, 872 } ) {
        EXPECT_EQ( &norvane::AGG::GetICN( id, 0 ), &error ) << id;
    }
    EXPECT_EQ( &norvane::AGG::GetICN( ICN::ADVEBTNS, 1 ), &error );
    // The largest 32-bit index would turn into 0 if one were added to it, and so could slip past a
    // careless range check.
    EXPECT_EQ( &norvane::AGG::GetICN( ICN::ADVEBTNS, 0xFFFFFFFF ), &error );
    // A valid request must differ, or the comparisons above would hold for a store that returns
    // nothing else.
    EXPECT_NE( &norvane::AGG::GetICN( ICN::ADVEBTNS, 0 ), &error );

    for ( const int id : { -1, 918, 872 } ) {
        EXPECT_EQ( norvane::AGG::GetICNCount( id ), 0U ) << id;
        EXPECT_EQ( norvane::AGG::GetMaximumICNIndex( id ), 0U ) << id;
        EXPECT_EQ( norvane::AGG::GetAbsoluteICNHeight( id ), 0 ) << id;
    }
}

TEST( SpriteStore, ASheetThatLoadsNothingIsReadAgainAtItsNextRequest )
{
    // AELEM is missing, APANBKGE has no sprites, APANBKG has a body size of 0.
    const std::vector<kit::IcnSprite> sprites = kit::icnSmallSprites();
    Archive archive( { { "APANBKGE.ICN", kit::icnSheet( sprites, { 0, {} } ) }, { "APANBKG.ICN", kit::icnSheet( sprites, { {}, 0 } ) } } );
    for ( const int id : { ICN::AELEM, ICN::APANBKGE, ICN::APANBKG } ) {
        // The count and the sprite are asked for in turn, so two failed attempts come before the
        // good sheets arrive.
        EXPECT_EQ( norvane::AGG::GetICNCount( id ), 0U ) << id;
        EXPECT_TRUE( isErrorSprite( norvane::AGG::GetICN( id, 0 ) ) ) << id;
    }

    const std::vector<uint8_t> good = kit::icnSheet( sprites );
    archive.replace( { { "AELEM.ICN", good }, { "APANBKGE.ICN", good }, { "APANBKG.ICN", good } } );
    // None of the three failures was remembered. An empty list means not loaded yet, whatever the
    // cause.
    for ( const int id : { ICN::AELEM, ICN::APANBKGE, ICN::APANBKG } ) {
        EXPECT_EQ( norvane::AGG::GetICNCount( id ), 2U ) << id;
    }
}

TEST( SpriteStore, ADamagedSheetGivesOneErrorLineAndNeverACrash )
{
    Archive archive( { { "APANELE.ICN", kit::damagedIcnSheet( kit::IcnDamage::OffsetsDescending ) },
                       { "APANEL.ICN", kit::damagedIcnSheet( kit::IcnDamage::HeaderTableCut ) } } );

    // The damage is reported while the sheet is decoded, so the capture has to begin before the
    // first request.
    testing::internal::CaptureStderr();
    // The broken sprite keeps its slot in the list. Dropping it would move the sound one from
    // index 1 to 0 and shift the pictures of anything drawn by index.
    EXPECT_EQ( norvane::AGG::GetICNCount( ICN::APANELE ), 2U );
    const std::string partly = testing::internal::GetCapturedStderr();
    EXPECT_EQ( errorLines( partly ), 1U ) << partly;
    EXPECT_NE( partly.find( "APANELE.ICN" ), std::string::npos ) << partly;
    // The first sprite's runs would end before they start; the second's are sound.
    EXPECT_TRUE( isErrorSprite( norvane::AGG::GetICN( ICN::APANELE, 0 ) ) );
    EXPECT_FALSE( norvane::AGG::GetICN( ICN::APANELE, 1 ).empty() );

    testing::internal::CaptureStderr();
    // With its header table cut, no part of this sheet can be used, so even index 0 is the error
    // sprite.
    EXPECT_TRUE( isErrorSprite( norvane::AGG::GetICN( ICN::APANEL, 0 ) ) );
    const std::string whole = testing::internal::GetCapturedStderr();
    EXPECT_EQ( errorLines( whole ), 1U ) << whole;
}

TEST( SpriteStore, ASheetRefusedWholeIsReadAtEveryRequestButReportedOnce )
{
    Archive archive( { { "BUYBUILD.ICN", kit::damagedIcnSheet( kit::IcnDamage::HeaderTableCut ) } } );

    testing::internal::CaptureStderr();
    // Three rounds of two calls make six requests, all before the log is looked at. With a report
    // for each read there would be six lines instead of one.
    for ( int request = 0; request < 3; ++request ) {
        EXPECT_TRUE( isErrorSprite( norvane::AGG::GetICN( ICN::BUYBUILD, 0 ) ) ) << request;
        EXPECT_EQ( norvane::AGG::GetICNCount( ICN::BUYBUILD ), 0U ) << request;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ( errorLines( log ), 1U ) << log;
    EXPECT_NE( log.find( "BUYBUILD.ICN" ), std::string::npos ) << log;

    // Still read again: a good sheet in its place is found at the next request.
    archive.replace( { { "BUYBUILD.ICN", kit::icnSheet( kit::icnSmallSprites() ) } } );
    EXPECT_EQ( norvane::AGG::GetICNCount( ICN::BUYBUILD ), 2U );
}

TEST( SpriteStore, LoadOriginalIcnReplacesTheWholeList )
{
    Archive archive( { { "ARCHER2.ICN", kit::icnSheetOf( { samplePicture( 3, 3, 0, 0, 4 ), samplePicture( 4, 4, 0, 0, 5 ),
                                                           samplePicture( 5, 5, 0, 0, 6 ) } ) } } );
    ASSERT_EQ( norvane::AGG::GetICNCount( ICN::ARCHER2 ), 3U );

    const norvane::Sprite shorter = samplePicture( 8, 2, 1, 1, 7 );
    archive.replace( { { "ARCHER2.ICN", kit::icnSheetOf( { shorter } ) } } );
    // Reads the entry again although the list is already filled, which GetICN would not do.
    norvane::AGG::LoadOriginalICN( ICN::ARCHER2 );
    // One sprite, not three: the shorter list replaces the old one as a whole and leaves no
    // sprites behind at indexes 1 and 2.
    ASSERT_EQ( norvane::AGG::GetICNCount( ICN::ARCHER2 ), 1U );
    expectSprite( norvane::AGG::GetICN( ICN::ARCHER2, 0 ), shorter, "replaced" );

    // Nothing to load: the list stays as it was.
    archive.replace( { { "KB.PAL", std::vector<uint8_t>( 768 ) } } );
    // An entry that cannot be loaded must not cost the sprites already there, so the list is
    // replaced only by a successful read.
    norvane::AGG::LoadOriginalICN( ICN::ARCHER2 );
    EXPECT_EQ( norvane::AGG::GetICNCount( ICN::ARCHER2 ), 1U );
}

TEST( SpriteStore, AbsoluteHeightIsTheHighestReachAboveTheAnchor )
{
    Archive archive( { { "ARCHER.ICN", kit::icnSheetOf( { samplePicture( 2, 2, 0, -12, 1 ), samplePicture( 2, 2, 5, -30, 2 ),
                                                          samplePicture( 2, 2, 0, 4, 3 ) } ) },
                       { "ARCH_MSL.ICN", kit::icnSheetOf( { samplePicture( 2, 2, -8, 0, 1 ), samplePicture( 2, 2, 0, 9, 2 ) } ) } } );

    // A sprite reaches above the anchor by its negated y: 12, 30 and -4 here, of which 30 is the
    // largest.
    EXPECT_EQ( norvane::AGG::GetAbsoluteICNHeight( ICN::ARCHER ), 30 );
    // These reach 0 and -9 above the anchor. The result does not go below 0, even for sprites that
    // hang under it.
    EXPECT_EQ( norvane::AGG::GetAbsoluteICNHeight( ICN::ARCH_MSL ), 0 );
}

TEST( SpriteStore, ScreenSheetsAreScaledToTheDisplay )
{
    const norvane::Sprite background = samplePicture( 100, 50, -3, 7, 8 );
    const norvane::Sprite buttons = samplePicture( 64, 48, 320, 240, 9 );
    Archive archive( { { "HEROES.ICN", kit::icnSheetOf( { background } ) },
                       { "SHNGANIM.ICN", kit::icnSheetOf( { buttons, buttons } ) },
                       { "BTNSHNGL.ICN", kit::icnSheetOf( { buttons } ) } } );

    {
        const DisplaySize size( 640, 480 );
        // 640 x 480 is the size the screen sheets are drawn for, so the picture comes back
        // unscaled with its offset as stored.
        expectSprite( norvane::AGG::GetICN( ICN::HEROES, 0 ), background, "at 640 x 480" );
    }

    const DisplaySize size( 1280, 960 );
    // The frame is checked first, because every number below rests on a factor of exactly 2.
    ASSERT_EQ( norvane::Display::instance().width(), 1280 );
    ASSERT_EQ( norvane::Display::instance().height(), 960 );

    // -3 x 2 + 0.5 = -5.5 is cut towards zero.
    const norvane::Sprite & scaled = norvane::AGG::GetICN( ICN::HEROES, 0 );
    EXPECT_EQ( scaled.width(), 200 );
    EXPECT_EQ( scaled.height(), 100 );
    EXPECT_EQ( scaled.x(), -5 );
    // 7 x 2 + 0.5 = 14.5 is cut to 14.
    EXPECT_EQ( scaled.y(), 14 );
    norvane::Image expected( 200, 100 );
    norvane::Resize( background, expected, false );
    EXPECT_EQ( kit::imageLayer( scaled ), kit::imageLayer( expected ) );
    // The background is served as a single-layer picture, which scales to an opaque one.
    EXPECT_EQ( kit::transformLayer( scaled ), std::vector<uint8_t>( 200 * 100, 0 ) );

    // The second request finds the copy made by the first.
    const uint8_t * pixels = scaled.image();
    // The sprite could be rebuilt in place and keep its address. An unchanged pixel buffer shows
    // that it was not scaled again.
    EXPECT_EQ( &norvane::AGG::GetICN( ICN::HEROES, 0 ), &scaled );
    EXPECT_EQ( norvane::AGG::GetICN( ICN::HEROES, 0 ).image(), pixels );

    // Offsets are scaled like sizes: 320 x 2 = 640 and 240 x 2 = 480, so a button stays on its
    // spot of the enlarged background.
    for ( const int id : { ICN::SHNGANIM, ICN::BTNSHNGL } ) {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( id, 0 );
        EXPECT_EQ( sprite.width(), 128 ) << id;
        EXPECT_EQ( sprite.height(), 96 ) << id;
        EXPECT_EQ( sprite.x(), 640 ) << id;
        EXPECT_EQ( sprite.y(), 480 ) << id;
    }
    // The sheet has two sprites, so index 2 is past its end; scaling must not invent one.
    EXPECT_TRUE( isErrorSprite( norvane::AGG::GetScaledICN( ICN::SHNGANIM, 2 ) ) );

    // Another display size rebuilds the copy: 800 / 640 x 100 + 0.5 = 125.5 and 600 / 480 x 50 + 0.5 = 63 are cut.
    {
        // Its scope ends with the block, which puts the frame back to 1280 x 960.
        const DisplaySize other( 800, 600 );
        const norvane::Sprite & resized = norvane::AGG::GetICN( ICN::HEROES, 0 );
        EXPECT_EQ( resized.width(), 125 );
        EXPECT_EQ( resized.height(), 63 );
    }
}

TEST( SpriteStore, ASheetLoadedAgainIsScaledFromItsNewPictures )
{
    const norvane::Sprite first = samplePicture( 64, 48, 0, 0, 11 );
    const norvane::Sprite second = samplePicture( 64, 48, 0, 0, 12 );
    Archive archive( { { "HEROES.ICN", kit::icnSheetOf( { first } ) } } );
    const DisplaySize size( 1280, 960 );
    // Serves both comparisons: Resize fills the same 128 x 96 picture again from the second
    // source.
    norvane::Image expected( 128, 96 );

    norvane::Resize( first, expected, false );
    EXPECT_EQ( kit::imageLayer( norvane::AGG::GetICN( ICN::HEROES, 0 ) ), kit::imageLayer( expected ) );

    // The same size, other pictures: the copy made from the first ones must not be served.
    archive.replace( { { "HEROES.ICN", kit::icnSheetOf( { second } ) } } );
    // Empties the loaded list, so the next request reads the replaced archive. The display size
    // has not changed, so a scaled copy judged by its size alone would still look valid.
    norvane::AGG::icnSheet( ICN::HEROES ).clear();
    norvane::Resize( second, expected, false );
    EXPECT_EQ( kit::imageLayer( norvane::AGG::GetICN( ICN::HEROES, 0 ) ), kit::imageLayer( expected ) );
}

TEST( SpriteStore, AnEmptiedStoreReadsEverySheetAndTileSetAgain )
{
    Archive archive(
        { { "STON.TIL", kit::tilSampleSet( 32, 32, 2 ) }, { "BARB32.ICN", kit::icnSheetOf( { samplePicture( 8, 8, 0, 0, 13 ) } ) } } );
    // Set 3 is STON.TIL. This call and the next load both kinds of data before the archive
    // changes.
    ASSERT_EQ( norvane::AGG::GetMaximumTILIndex( 3 ), 2U );
    ASSERT_EQ( norvane::AGG::GetICNCount( ICN::BARB32 ), 1U );

    archive.replace( { { "STON.TIL", kit::tilSampleSet( 32, 32, 4 ) },
                       { "BARB32.ICN", kit::icnSheetOf( { samplePicture( 8, 8, 0, 0, 13 ), samplePicture( 8, 8, 0, 0, 14 ) } ) } } );
    // The archive already has four tiles and two sprites. The old counts show that the answers
    // still come from memory.
    EXPECT_EQ( norvane::AGG::GetMaximumTILIndex( 3 ), 2U );
    EXPECT_EQ( norvane::AGG::GetICNCount( ICN::BARB32 ), 1U );

    norvane::AGG::emptyStore();
    // Both kinds of data are read again after a single call, with the new counts of 4 and 2.
    EXPECT_EQ( norvane::AGG::GetMaximumTILIndex( 3 ), 4U );
    EXPECT_EQ( norvane::AGG::GetICNCount( ICN::BARB32 ), 2U );
}

TEST( SpriteStore, CopyWithAPaletteRecoloursACopyAndLeavesTheSource )
{
    const norvane::Sprite picture = samplePicture( 30, 20, 4, -4, 10 );
    Archive archive( { { "BARB32.ICN", kit::icnSheetOf( { picture } ) } } );

    // The target comes first, then the source. The archive has no entry for the target, so its
    // sprite can only be the recoloured copy.
    norvane::AGG::CopyICNWithPalette( ICN::B_BFLG32, ICN::BARB32, PAL::PaletteType::RED );

    norvane::Sprite expected( picture );
    norvane::ApplyPalette( expected, PAL::GetPalette( PAL::PaletteType::RED ) );
    ASSERT_EQ( norvane::AGG::GetICNCount( ICN::B_BFLG32 ), 1U );
    expectSprite( norvane::AGG::GetICN( ICN::B_BFLG32, 0 ), expected, "copy" );
    // The source is checked last, as recolouring it in place would give a correct copy and still
    // spoil every later use of the sheet.
    expectSprite( norvane::AGG::GetICN( ICN::BARB32, 0 ), picture, "source" );
}

TEST( TileStore, EveryTileComesInFourShapes )
{
    constexpr uint16_t count = 5;
    Archive archive( { { "GROUND32.TIL", kit::tilSampleSet( 32, 32, count ) } } );

    ASSERT_EQ( norvane::AGG::GetMaximumTILIndex( 2 ), count );
    for ( uint32_t i = 0; i < count; ++i ) {
        norvane::Image stored = kit::makeImage( 32, 32, kit::tilSampleTile( 32, 32, i ) );
        const norvane::Image & plain = norvane::AGG::GetTIL( 2, i, 0 );
        EXPECT_TRUE( plain.singleLayer() );
        EXPECT_EQ( kit::imageLayer( plain ), kit::imageLayer( stored ) ) << i;
        // A plain tile has no transparent pixels: its transform layer reads as zeros over all 32 x
        // 32 pixels.
        EXPECT_EQ( kit::transformLayer( plain ), std::vector<uint8_t>( 32 * 32, 0 ) ) << i;

        // Shape bit 1 mirrors left to right, bit 0 upside down.
        for ( uint32_t shape = 1; shape < 4; ++shape ) {
            // Shape 1 is upside down, 2 is mirrored left to right, and 3 is both, which equals
            // half a turn.
            const norvane::Image expected = norvane::Flip( stored, ( shape & 2 ) != 0, ( shape & 1 ) != 0 );
            EXPECT_EQ( kit::imageLayer( norvane::AGG::GetTIL( 2, i, shape ) ), kit::imageLayer( expected ) ) << i << " " << shape;
        }
    }

    const norvane::Image & error = norvane::AGG::GetTIL( -1, 0, 0 );
    EXPECT_TRUE( error.empty() );
    // Each request below is one step outside a different limit: shape 4 of shapes 0 to 3, tile 5
    // of tiles 0 to 4, and set 4 after sets 1 to 3. Set 0 has nothing to serve either.
    EXPECT_EQ( &norvane::AGG::GetTIL( 2, 0, 4 ), &error );
    EXPECT_EQ( &norvane::AGG::GetTIL( 2, count, 0 ), &error );
    EXPECT_EQ( &norvane::AGG::GetTIL( 4, 0, 0 ), &error );
    EXPECT_EQ( &norvane::AGG::GetTIL( 0, 0, 0 ), &error );
    EXPECT_EQ( norvane::AGG::GetMaximumTILIndex( 4 ), 0U );
    EXPECT_EQ( norvane::AGG::GetMaximumTILIndex( -1 ), 0U );
}

TEST( TileStore, ATileSetOfTheWrongLengthStaysEmptyWithoutASecondRead )
{
    std::vector<uint8_t> longer = kit::tilSampleSet( 32, 32, 3 );
    // One byte more than the header announces is enough to refuse the whole set, although three
    // complete tiles are there.
    longer.push_back( 0 );
    Archive archive( { { "CLOF32.TIL", longer } } );

    testing::internal::CaptureStderr();
    EXPECT_EQ( norvane::AGG::GetMaximumTILIndex( 1 ), 0U );
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ( errorLines( log ), 1U ) << log;

    archive.replace( { { "CLOF32.TIL", kit::tilSampleSet( 32, 32, 3 ) } } );
    // Unlike an empty sprite sheet, a refused tile set is remembered: the sound set now in the
    // archive is not looked at.
    EXPECT_EQ( norvane::AGG::GetMaximumTILIndex( 1 ), 0U );
    EXPECT_TRUE( norvane::AGG::GetTIL( 1, 0, 0 ).empty() );
}

TEST( TileSet, OnlyAnEntryOfExactlyItsAnnouncedLengthIsATileSet )
{
    struct Case
    {
        const char * what;
        std::vector<uint8_t> entry;
        size_t tiles;
        bool reported;
    };

    // Six header bytes and 2 x 4 x 3 = 24 pixels make 30; without the last byte 29 are left.
    std::vector<uint8_t> shorter = kit::tilSampleSet( 4, 3, 2 );
    shorter.pop_back();
    // 4096 tiles of 4096 x 256 are 2^32 bytes: a 32-bit size would wrap to 0 and take a 6-byte entry.
    const std::vector<uint8_t> wrapping = kit::tilSet( 4096, 256, {}, 4096 );

    // A missing entry and a set of zero tiles give no tiles but are no damage. Five bytes are one
    // too few for the header, so its fields cannot be read at all.
    const std::vector<Case> cases = {
        { "exact", kit::tilSampleSet( 4, 3, 2 ), 2, false },
        { "one byte short", shorter, 0, true },
        { "five bytes", { 1, 0, 1, 0, 1 }, 0, true },
        { "missing", {}, 0, false },
        { "no tiles", kit::tilSet( 32, 32, {} ), 0, false },
        { "size wrapping 32 bits", wrapping, 0, true },
        // Six bytes hold any number of tiles without width or height, none of which could be drawn.
        { "tiles without width", kit::tilSet( 0, 32, {}, 5 ), 0, true },
        { "tiles without height", kit::tilSet( 32, 0, {}, 5 ), 0, true },
        { "tiles of no pixels", kit::tilSet( 0, 0, {}, 65535 ), 0, true },
    };

    for ( const Case & c : cases ) {
        // For the missing entry the vector is empty and data() may be null, so the decoder has to
        // go by the length before it reads.
        const norvane::TILSet set = norvane::decodeTILSet( c.entry.data(), c.entry.size() );
        // An empty damage text means that nothing was wrong. It is the only thing that tells a
        // refused set from one without tiles, as both have empty lists.
        EXPECT_EQ( !set.damage.empty(), c.reported ) << c.what << ": " << set.damage;
        // The four shapes must have equally many tiles, so that an index that is valid for one of
        // them is valid for the others.
        for ( const std::vector<norvane::Image> & shape : set.shapes ) {
            EXPECT_EQ( shape.size(), c.tiles ) << c.what;
        }
    }
}
