/*
 * Checks how norvane::Save writes palette images as PNG or BMP, how norvane::Load reads BMP back,
 * and that failed calls leave files and images as they were. The saving tests build a small image,
 * write it into the fixture's temporary folder and look at the leading bytes or decode the pixels
 * with SDL_image, so that a mistake shared by Save and Load cannot hide. The loading tests build
 * BMP bytes through the kit, some of them damaged, and compare the layers that come out. Expected
 * colours go through the game palette, as images store indices but files colours.
 */
#include "image_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "kit_bmp.h"
#include "kit_files.h"
#include "kit_image.h"
#include "pal.h"

namespace {
    using norvane::Image;

    struct Rgba
    {
        uint8_t red, green, blue, alpha;

        bool operator==( const Rgba & other ) const
        {
            return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
        }
    };

    std::ostream & operator<<( std::ostream & stream, const Rgba & colour )
    {
        // The components are widened to int because a stream prints uint8_t as a character: 65
        // would show as "A" in a failure message.
        return stream << "(" << int{ colour.red } << ", " << int{ colour.green } << ", " << int{ colour.blue } << ", "
                      << int{ colour.alpha } << ")";
    }

    // The colour a palette index is written with.
    Rgba paletteColour( const uint8_t index )
    {
        // The palette holds three bytes per index, so index 14 reads bytes 42, 43 and 44. Each is
        // multiplied by 4, which takes a component of 63 to 252.
        const uint8_t * palette = norvane::getGamePalette();
        return { static_cast<uint8_t>( palette[index * 3] * 4 ), static_cast<uint8_t>( palette[index * 3 + 1] * 4 ),
                 static_cast<uint8_t>( palette[index * 3 + 2] * 4 ), 255 };
    }

    // The index a palette colour comes back as.
    uint8_t reloadedIndex( const uint8_t index )
    {
        const Rgba colour = paletteColour( index );
        // The lookup goes by colour alone, so it may answer with another index of the same colour.
        // Tests therefore expect this result after a reload and not the index they saved.
        return norvane::GetColorId( colour.red, colour.green, colour.blue );
    }

    // Every pixel of a picture file, read by the image library rather than by our own code.
    std::vector<Rgba> readPixels( const std::string & path, int & width, int & height )
    {
        SDL_Surface * loaded = IMG_Load( path.c_str() );
        // ADD_FAILURE records the problem without leaving the function, hence the explicit return.
        // The width and height stay untouched here, which is why callers that check them start
        // them at 0.
        if ( loaded == nullptr ) {
            ADD_FAILURE() << "cannot read " << path << ": " << SDL_GetError();
            return {};
        }
        // SDL_PIXELFORMAT_RGBA32 means the byte order red, green, blue, alpha on any machine,
        // whatever format the file decoded to. The loop below relies on it when it takes four
        // bytes per pixel.
        SDL_Surface * surface = SDL_ConvertSurfaceFormat( loaded, SDL_PIXELFORMAT_RGBA32, 0 );
        SDL_FreeSurface( loaded );
        width = surface->w;
        height = surface->h;
        std::vector<Rgba> pixels;
        for ( int y = 0; y < height; ++y ) {
            // Rows are found by the pitch and not by width * 4, since SDL may pad the end of a
            // row.
            const uint8_t * row = static_cast<const uint8_t *>( surface->pixels ) + y * surface->pitch;
            for ( int x = 0; x < width; ++x ) {
                pixels.push_back( { row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3] } );
            }
        }
        SDL_FreeSurface( surface );
        return pixels;
    }

    bool startsWith( const std::vector<uint8_t> & bytes, const std::string & prefix )
    {
        // The length is compared first because std::equal walks the whole prefix and would run
        // past the end of a shorter file. The cast to uint8_t matters for "\x89PNG": where char is
        // signed, its first character is -119 and would never equal the byte 137.
        return bytes.size() >= prefix.size() &&
               std::equal( prefix.begin(), prefix.end(), bytes.begin(),
                           []( const char a, const uint8_t b ) { return static_cast<uint8_t>( a ) == b; } );
    }

    class ImageFile : public testing::Test
    {
    protected:
        // GoogleTest builds a new fixture for each test, so no test sees the files of another.
        kit::TempDir dir;
    };
} // namespace

TEST_F( ImageFile, PngHoldsPaletteColoursAndTransparency )
{
    // Opaque colours, a transparent pixel, a dark shadow, a lighter shadow and a tint.
    const Image image = kit::makeImage( 3, 2, { 14, 37, 110, 62, 40, 120 }, { 0, 0, 1, 2, 3, 9 } );
    const std::string path = dir.file( "picture.png" );
    ASSERT_TRUE( norvane::Save( image, path ) );
    EXPECT_TRUE( startsWith( kit::readFile( path ), "\x89PNG" ) );

    int width = 0;
    int height = 0;
    const std::vector<Rgba> pixels = readPixels( path, width, height );
    ASSERT_EQ( width, 3 );
    ASSERT_EQ( height, 2 );
    // Row by row, only transforms 1 and 2 lose their colour: index 110 becomes fully transparent
    // and index 62 becomes black with alpha 64. Transforms 3 and 9 are written as plain opaque 40
    // and 120, so a PNG does not record them.
    const std::vector<Rgba> expected = { paletteColour( 14 ), paletteColour( 37 ), { 0, 0, 0, 0 },
                                         { 0, 0, 0, 64 },     paletteColour( 40 ), paletteColour( 120 ) };
    EXPECT_EQ( pixels, expected );
}

TEST_F( ImageFile, SaveThenLoadBringsTransformsZeroOneAndTwoBack )
{
    const Image image = kit::makeImage( 4, 2, { 14, 37, 110, 62, 40, 120, 198, 23 }, { 0, 1, 2, 0, 3, 0, 14, 0 } );
    // A name without any ending gets the same BMP format as one ending in .bmp.
    for ( const std::string name : { "picture.bmp", "picture" } ) {
        const std::string path = dir.file( name );
        ASSERT_TRUE( norvane::Save( image, path ) ) << name;
        EXPECT_TRUE( startsWith( kit::readFile( path ), "BM" ) ) << name;

        Image loaded;
        ASSERT_TRUE( norvane::Load( path, loaded ) ) << name;
        ASSERT_EQ( loaded.width(), 4 );
        ASSERT_EQ( loaded.height(), 2 );
        // Transforms 3 and above are written as opaque colours and come back as such.
        EXPECT_EQ( kit::transformLayer( loaded ), ( std::vector<uint8_t>{ 0, 1, 2, 0, 0, 0, 0, 0 } ) ) << name;
        // The colours under transforms 1 and 2 (indices 37 and 110) are not kept and come back as
        // 0. The pixels with transforms 3 and 14 keep theirs, 40 and 198, as nearly as the palette
        // lookup can tell.
        const std::vector<uint8_t> expected = {
            reloadedIndex( 14 ), 0, 0, reloadedIndex( 62 ), reloadedIndex( 40 ), reloadedIndex( 120 ), reloadedIndex( 198 ),
            reloadedIndex( 23 )
        };
        EXPECT_EQ( kit::imageLayer( loaded ), expected ) << name;
    }
}

TEST_F( ImageFile, OnlyALowerCasePngEndingAfterANameMeansPng )
{
    const Image image = kit::makeImage( 1, 1, { 14 }, { 0 } );
    struct Case
    {
        std::string name;
        bool png;
    };
    // The last two names pin down the match: "a.png.bmp" holds the ending but not at the end, and
    // "apng" ends in the letters without the dot.
    const std::vector<Case> cases = {
        { "a.png", true }, { "a.PNG", false }, { "a.Png", false }, { "a.png.bmp", false }, { "apng", false }
    };
    for ( const Case & c : cases ) {
        ASSERT_TRUE( norvane::Save( image, dir.file( c.name ) ) ) << c.name;
        EXPECT_TRUE( startsWith( kit::readFile( dir.file( c.name ) ), c.png ? "\x89PNG" : "BM" ) ) << c.name;
    }

    // A path of nothing but the ending is written as BMP too.
    const kit::ScopedWorkingDir workingDir( dir.path() );
    // The relative path works because the working directory is the temporary folder for the rest
    // of the test. Going through dir.file here would put a folder in front of the ending, and the
    // path would no longer be those four characters alone.
    ASSERT_TRUE( norvane::Save( image, ".png" ) );
    EXPECT_TRUE( startsWith( kit::readFile( dir.file( ".png" ) ), "BM" ) );
}

TEST_F( ImageFile, BackgroundShowsThroughTransparentAndShadowPixels )
{
    const uint8_t background = 40;
    Image transparent( 2, 2 );
    // After reset every pixel has colour 0 and transform 1, so whatever colour shows up in the
    // files comes from the background argument.
    transparent.reset();

    const std::string without = dir.file( "without.png" );
    const std::string with = dir.file( "with.png" );
    ASSERT_TRUE( norvane::Save( transparent, without ) );
    ASSERT_TRUE( norvane::Save( transparent, with, background ) );

    int width = 0;
    int height = 0;
    EXPECT_EQ( readPixels( without, width, height ), std::vector<Rgba>( 4, Rgba{ 0, 0, 0, 0 } ) );
    EXPECT_EQ( readPixels( with, width, height ), std::vector<Rgba>( 4, paletteColour( background ) ) );

    // A shadow pixel darkens the background, an opaque pixel covers it.
    const Image shaded = kit::makeImage( 2, 1, { 0, 110 }, { 3, 0 } );
    const std::string path = dir.file( "shaded.png" );
    ASSERT_TRUE( norvane::Save( shaded, path, background ) );
    // The first pixel has transform 3, so its colour is row 3 of the transform table read at the
    // background index 40; its own colour 0 plays no part. The second has transform 0 and keeps
    // 110.
    EXPECT_EQ( readPixels( path, width, height ),
               ( std::vector<Rgba>{ paletteColour( norvane::transformTable[3][background] ), paletteColour( 110 ) } ) );
}

TEST_F( ImageFile, SingleLayerPictureIsWrittenOpaque )
{
    // The screen keeps meaningless transform bytes; its picture must still show.
    Image screen = kit::makeImage( 2, 1, { 14, 37 }, { 1, 1 } );
    // The bytes stay 1, 1 and would mean transparent in a two-layer image; only the flag tells
    // Save to ignore them.
    screen._disableTransformLayer();
    const std::string path = dir.file( "screen.png" );
    for ( const bool withBackground : { false, true } ) {
        // Both overloads must agree: with nothing transparent in the picture, background 62 may
        // not appear anywhere. The second round also writes over the file of the first.
        ASSERT_TRUE( withBackground ? norvane::Save( screen, path, 62 ) : norvane::Save( screen, path ) );
        int width = 0;
        int height = 0;
        EXPECT_EQ( readPixels( path, width, height ), ( std::vector<Rgba>{ paletteColour( 14 ), paletteColour( 37 ) } ) );
    }
}

TEST_F( ImageFile, SaveRefusesEmptyImagesAndPaths )
{
    const Image image = kit::makeImage( 1, 1, { 14 }, { 0 } );
    EXPECT_FALSE( norvane::Save( Image(), dir.file( "a.png" ) ) );
    EXPECT_FALSE( norvane::Save( Image(), dir.file( "a.png" ), 3 ) );
    EXPECT_FALSE( norvane::Save( image, "" ) );
    EXPECT_FALSE( norvane::Save( image, "", 3 ) );
    // Save does not create missing folders; a path into one is a plain failure.
    EXPECT_FALSE( norvane::Save( image, dir.file( "missing/a.png" ) ) );
    // The folder must be empty after all the refusals, so neither a target nor a temporary file
    // may be left behind.
    EXPECT_TRUE( kit::listFolder( dir.path() ).empty() );
}

TEST_F( ImageFile, SaveReplacesAnOldFileOnlyWhenComplete )
{
    const Image image = kit::makeImage( 1, 1, { 14 }, { 0 } );
    const std::string path = dir.file( "a.bmp" );
    ASSERT_TRUE( kit::writeFile( path, kit::bytes( "old picture" ) ) );
    ASSERT_TRUE( kit::writeFile( dir.file( "a.bmp.tmp" ), kit::bytes( "someone else's file" ) ) );

    ASSERT_TRUE( norvane::Save( image, path ) );
    EXPECT_TRUE( startsWith( kit::readFile( path ), "BM" ) );
    // A file that happens to carry the temporary name is neither overwritten nor left with a sibling.
    EXPECT_EQ( kit::readFile( dir.file( "a.bmp.tmp" ) ), kit::bytes( "someone else's file" ) );
    // The comparison is by position, so the expected names stand in sorted order. A leftover
    // temporary file would show up as a third name.
    EXPECT_EQ( kit::listFolder( dir.path() ), ( std::vector<std::string>{ "a.bmp", "a.bmp.tmp" } ) );

    // A target that cannot be replaced: the picture is written in full, then the rename fails.
    const std::string folder = dir.file( "taken.png" );
    // The target is a folder that is itself not empty, and a file cannot be renamed over it.
    ASSERT_TRUE( kit::makeDirs( folder + "/inside" ) );
    EXPECT_FALSE( norvane::Save( image, folder ) );
    EXPECT_TRUE( std::filesystem::is_directory( folder + "/inside" ) );
    // The temporary file has to be removed after the failed rename as well, so only the three
    // known names remain.
    EXPECT_EQ( kit::listFolder( dir.path() ), ( std::vector<std::string>{ "a.bmp", "a.bmp.tmp", "taken.png" } ) );
}

TEST_F( ImageFile, FailedSaveLeavesTheOldFile )
{
    // Root can write into a folder without write permission, so the save below would succeed and
    // the test would fail for no reason.
    if ( geteuid() == 0 ) {
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    }
    const std::string folder = dir.file( "locked" );
    ASSERT_TRUE( kit::makeDirs( folder ) );
    const std::string path = folder + "/a.bmp";
    ASSERT_TRUE( kit::writeFile( path, kit::bytes( "old picture" ) ) );
    // Taking away the write permission stops new files and renames in the folder. Read and execute
    // stay, because the checks below still have to list the folder and read the old picture.
    std::filesystem::permissions( folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec );

    EXPECT_FALSE( norvane::Save( kit::makeImage( 1, 1, { 14 }, { 0 } ), path ) );
    EXPECT_EQ( kit::readFile( path ), kit::bytes( "old picture" ) );
    EXPECT_EQ( kit::listFolder( folder ), std::vector<std::string>{ "a.bmp" } );
}

TEST_F( ImageFile, SaveUsesNoFixedTemporaryName )
{
    const std::string path = dir.file( "a.bmp" );
    ASSERT_TRUE( kit::writeFile( path, kit::bytes( "old picture" ) ) );
    std::vector<std::string> names = { "a.bmp", "a.bmp.tmp" };
    ASSERT_TRUE( kit::writeFile( dir.file( "a.bmp.tmp" ), kit::bytes( "taken" ) ) );
    // Occupies a.bmp.tmp1 to a.bmp.tmp15 besides a.bmp.tmp, so a writer that counts up through
    // such names would meet a taken one sixteen times.
    for ( int i = 1; i < 16; ++i ) {
        names.push_back( "a.bmp.tmp" + std::to_string( i ) );
        ASSERT_TRUE( kit::writeFile( dir.file( names.back() ), kit::bytes( "taken" ) ) );
    }
    // Sorted as text, since "a.bmp.tmp10" comes before "a.bmp.tmp2" and the listing is compared by
    // position.
    std::sort( names.begin(), names.end() );

    ASSERT_TRUE( norvane::Save( kit::makeImage( 1, 1, { 14 }, { 0 } ), path ) );
    EXPECT_TRUE( startsWith( kit::readFile( path ), "BM" ) );
    // Files of the names an earlier writer used are neither changed nor removed.
    EXPECT_EQ( kit::listFolder( dir.path() ), names );
    EXPECT_EQ( kit::readFile( dir.file( "a.bmp.tmp15" ) ), kit::bytes( "taken" ) );
}

TEST_F( ImageFile, LoadReadsTwentyFourBitPicturesOpaque )
{
    // Colours are written as 0xRRGGBB. At width 3 a 24-bit row takes 9 bytes, which BMP pads to
    // 12, so a reader that forgets the padding gets the second row wrong.
    const std::vector<uint32_t> pixels = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080 };
    // BMP rows normally run from the bottom up, and a negative height marks top-down storage. Both
    // files describe the same picture, so the expected pixels do not change.
    for ( const bool topDown : { false, true } ) {
        const std::string path = dir.file( "rgb.bmp" );
        ASSERT_TRUE( kit::writeFile( path, kit::makeBmp( { 3, 2, 24, pixels, topDown, false } ) ) );
        Image image;
        ASSERT_TRUE( norvane::Load( path, image ) );
        ASSERT_EQ( image.width(), 3 );
        ASSERT_EQ( image.height(), 2 );
        EXPECT_EQ( kit::transformLayer( image ), std::vector<uint8_t>( 6, 0 ) );
        for ( size_t i = 0; i < pixels.size(); ++i ) {
            // Each cast keeps the low eight bits after the shift: 0xFF0000 >> 16 gives red 255,
            // while >> 8 gives 0xFF00, whose low byte is green 0.
            EXPECT_EQ( image.image()[i], norvane::GetColorId( static_cast<uint8_t>( pixels[i] >> 16 ),
                                                              static_cast<uint8_t>( pixels[i] >> 8 ), static_cast<uint8_t>( pixels[i] ) ) )
                << "pixel " << i << ( topDown ? " top-down" : "" );
        }
    }
}

TEST_F( ImageFile, LoadTurnsAlphaIntoTransforms )
{
    struct Case
    {
        uint32_t argb;
        uint8_t transform;
        bool coloured;
    };
    // A pixel with any colour is opaque as soon as its alpha is not 0, even at alpha 1. Black is a
    // shadow, transform 2, at alpha 0x80 and 0xFE, but real black at 0xFF. Alpha 0 means
    // transparent whatever the colour. Shadows and transparent pixels get colour 0.
    const std::vector<Case> cases = {
        { 0xFFFC0000, 0, true },  { 0x80FC0000, 0, true },  { 0x01000004, 0, true },  { 0xFF000000, 0, true },
        { 0x80000000, 2, false }, { 0xFE000000, 2, false }, { 0x00FC0000, 1, false }, { 0x00000000, 1, false },
    };
    std::vector<uint32_t> pixels;
    for ( const Case & c : cases ) {
        pixels.push_back( c.argb );
    }

    // The same pixels are stored with the red and blue channels in either order, so the loader has
    // to follow the layout the file declares.
    for ( const bool redFirst : { false, true } ) {
        const std::string path = dir.file( "argb.bmp" );
        ASSERT_TRUE( kit::writeFile( path, kit::makeBmp( { 4, 2, 32, pixels, false, redFirst } ) ) );
        Image image;
        ASSERT_TRUE( norvane::Load( path, image ) );
        ASSERT_EQ( image.width(), 4 );
        for ( size_t i = 0; i < cases.size(); ++i ) {
            const uint32_t argb = cases[i].argb;
            const uint8_t colour = cases[i].coloured
                                       ? norvane::GetColorId( static_cast<uint8_t>( argb >> 16 ), static_cast<uint8_t>( argb >> 8 ),
                                                              static_cast<uint8_t>( argb ) )
                                       : 0;
            EXPECT_EQ( image.transform()[i], cases[i].transform ) << std::hex << argb << ( redFirst ? " red first" : "" );
            EXPECT_EQ( image.image()[i], colour ) << std::hex << argb << ( redFirst ? " red first" : "" );
        }
    }
}

TEST_F( ImageFile, FailedLoadLeavesTheImageAlone )
{
    const std::vector<uint32_t> pixels( 4, 0xFF808080 );
    std::vector<uint8_t> truncated = kit::makeBmp( { 2, 2, 24, pixels, false, false } );
    // A row of two 24-bit pixels is 6 bytes padded to 8. Dropping 3 bytes takes more than the
    // padding of the last row and cuts into a pixel.
    truncated.resize( truncated.size() - 3 );
    std::vector<uint8_t> huge = kit::makeBmp( { 2, 2, 32, pixels, false, false } );
    // 100000 x 100000 is 10,000,000,000 pixels, a count that does not even fit into 32 bits.
    kit::putLE32( huge, kit::bmpWidthOffset, 100000 );
    kit::putLE32( huge, kit::bmpHeightOffset, 100000 );
    std::vector<uint8_t> tooManyPixels = kit::makeBmp( { 2, 2, 24, pixels, false, false } );
    // Each side alone is within the limit of 16384, but together they make 268,435,456 pixels. The
    // negative height is the top-down form, so the check has to work on its magnitude.
    kit::putLE32( tooManyPixels, kit::bmpWidthOffset, 16384 );
    kit::putLE32( tooManyPixels, kit::bmpHeightOffset, static_cast<uint32_t>( -16384 ) );
    std::vector<uint8_t> rowsMissing = kit::makeBmp( { 2, 2, 32, pixels, false, false } );
    // The header now asks for 64,000,000 bytes of pixels while the file still holds those of a 2 x
    // 2 picture.
    kit::putLE32( rowsMissing, kit::bmpWidthOffset, 4000 );
    kit::putLE32( rowsMissing, kit::bmpHeightOffset, 4000 );

    struct Case
    {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        { "eight-bit", kit::makeBmp( { 2, 2, 8, { 1, 2, 3, 4 }, false, false } ) },
        { "truncated", truncated },
        { "huge", huge },
        { "too many pixels", tooManyPixels },
        { "rows missing", rowsMissing },
        { "not a picture", kit::bytes( "BM" ) },
        { "empty", {} },
        { "png", {} },
    };
    for ( const Case & c : cases ) {
        const std::string path = dir.file( "damaged.bmp" );
        // A complete PNG under a .bmp name: the contents decide, not the ending. It is saved as
        // .png first because Save picks its format by the ending.
        if ( c.name == "png" ) {
            ASSERT_TRUE( norvane::Save( kit::makeImage( 1, 1, { 14 }, { 0 } ), dir.file( "damaged.png" ) ) );
            std::filesystem::rename( dir.file( "damaged.png" ), path );
        }
        else {
            ASSERT_TRUE( kit::writeFile( path, c.bytes ) );
        }
        // A fresh image for each case, with a size and layers unlike those in the files, so that a
        // partial write by the loader would be noticed.
        Image image = kit::makeImage( 1, 2, { 7, 8 }, { 0, 1 } );
        EXPECT_FALSE( norvane::Load( path, image ) ) << c.name;
        EXPECT_EQ( image.width(), 1 ) << c.name;
        EXPECT_EQ( kit::imageLayer( image ), ( std::vector<uint8_t>{ 7, 8 } ) ) << c.name;
        EXPECT_EQ( kit::transformLayer( image ), ( std::vector<uint8_t>{ 0, 1 } ) ) << c.name;
    }

    Image image = kit::makeImage( 1, 1, { 7 }, { 0 } );
    EXPECT_FALSE( norvane::Load( dir.file( "missing.bmp" ), image ) );
    EXPECT_FALSE( norvane::Load( "", image ) );
    EXPECT_EQ( kit::imageLayer( image ), std::vector<uint8_t>{ 7 } );
}
