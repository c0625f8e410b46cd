/*
 * Feeds hand-written run bytes and built sheets to the ICN decoder and compares both pixel layers,
 * colours and transforms, with the expected picture. The sprite tests pass the size directly, so
 * just the runs matter; the sheet tests decode a whole entry, where header offsets and the body
 * size decide which bytes belong to which sprite. Throughout, a pixel that no run draws is
 * expected to have transform 1, and bad input should cost pixels or sprites while the call still
 * returns a result.
 */
#include "icn_decoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit_bytes.h"
#include "kit_icn.h"
#include "kit_image.h"

namespace {
    // An empty vector is valid input: the length passed is 0, whatever data() returns, and the
    // sprite stays transparent.
    norvane::Sprite decode( const std::vector<uint8_t> & runs, const int32_t width, const int32_t height )
    {
        return norvane::decodeICNSprite( runs.data(), static_cast<uint32_t>( runs.size() ), width, height, 0, 0 );
    }

    norvane::ICNSheet decodeSheet( const std::vector<uint8_t> & entry )
    {
        return norvane::decodeICNSheet( entry.data(), entry.size() );
    }

    // Pixels drawn from x on in row y; every other pixel of a case is transparent (colour 0, transform 1).
    struct Span
    {
        int32_t x;
        int32_t y;
        std::vector<uint8_t> colours;
        // 0 where the listed colours are drawn as they are. A transform run is described with
        // colour 0 and its value here, such as 15.
        uint8_t transform;
    };

    struct Layers
    {
        std::vector<uint8_t> colours;
        std::vector<uint8_t> transforms;
    };

    // Pixels are stored row by row, so in a 3 x 2 picture x 2, y 1 is 1 * 3 + 2 = 5, the last one.
    // Nothing is clipped here: a span may list only pixels inside its row, which is why the fill
    // of 200 in a row of 4 expects just 4.
    Layers expectedLayers( const int32_t width, const int32_t height, const std::vector<Span> & spans )
    {
        const size_t pixels = static_cast<size_t>( width ) * static_cast<size_t>( height );
        Layers layers{ std::vector<uint8_t>( pixels, 0 ), std::vector<uint8_t>( pixels, 1 ) };
        for ( const Span & span : spans ) {
            for ( size_t i = 0; i < span.colours.size(); ++i ) {
                const size_t at = static_cast<size_t>( span.y ) * static_cast<size_t>( width ) + static_cast<size_t>( span.x ) + i;
                layers.colours[at] = span.colours[i];
                layers.transforms[at] = span.transform;
            }
        }
        return layers;
    }

    std::vector<uint8_t> repeated( const size_t count, const uint8_t colour )
    {
        return std::vector<uint8_t>( count, colour );
    }

    // A failed ASSERT leaves only this helper and the calling test runs on, so the message has to
    // name the case. Sizes are compared first because a 2 x 4 and a 4 x 2 picture could hold equal
    // layers.
    void expectSameLayers( const norvane::Image & actual, const norvane::Image & expected, const std::string & what )
    {
        ASSERT_EQ( actual.width(), expected.width() ) << what;
        ASSERT_EQ( actual.height(), expected.height() ) << what;
        EXPECT_EQ( kit::imageLayer( actual ), kit::imageLayer( expected ) ) << what;
        EXPECT_EQ( kit::transformLayer( actual ), kit::transformLayer( expected ) ) << what;
    }
} // namespace

TEST( IcnSprite, EveryInstructionDrawsWhatItsBytesSay )
{
    struct Case
    {
        const char * what;
        int32_t width;
        int32_t height;
        std::vector<uint8_t> runs;
        std::vector<Span> drawn;
    };

    // In the byte after 0xC0 the low two bits are the count, and 0 there moves the count to a
    // further byte. Bits 2 to 5 plus 2 give the value, and 0x40 is the draw bit. So 0x75 is count
    // 1 and 13 + 2 = 15, 0x4C is 3 + 2 = 5 with its count following, and 0x79 gives 14 + 2 = 16,
    // which draws nothing. A literal after the tested instruction shows how many bytes it took and
    // how far the column moved.
    const std::vector<Case> cases = {
        { "literal run, then the end", 5, 1, { 0x03, 5, 6, 7, 0x80 }, { { 0, 0, { 5, 6, 7 }, 0 } } },
        { "skip 0x81 moves one pixel", 4, 1, { 0x81, 0x01, 9 }, { { 1, 0, { 9 }, 0 } } },
        { "skip 0xBF moves 63 pixels", 64, 1, { 0xBF, 0x01, 9 }, { { 63, 0, { 9 }, 0 } } },
        { "short fill 0xC2 draws two pixels", 3, 1, { 0xC2, 4 }, { { 0, 0, { 4, 4 }, 0 } } },
        { "short fill 0xFF draws 63 pixels", 64, 1, { 0xFF, 4 }, { { 0, 0, repeated( 63, 4 ), 0 } } },
        { "long fill", 100, 1, { 0xC1, 100, 8 }, { { 0, 0, repeated( 100, 8 ), 0 } } },
        { "long fill of count 0 takes three bytes and draws nothing", 2, 1, { 0xC1, 0, 8, 0x01, 3 }, { { 0, 0, { 3 }, 0 } } },
        { "transform 0x75 is value 15", 3, 1, { 0xC0, 0x75, 0x01, 3 }, { { 0, 0, { 0 }, 15 }, { 1, 0, { 3 }, 0 } } },
        { "transform 0x79 is value 16: nothing drawn, column moved", 3, 1, { 0xC0, 0x79, 0x01, 3 }, { { 1, 0, { 3 }, 0 } } },
        { "transform 0x35 without the draw bit: column moved", 3, 1, { 0xC0, 0x35, 0x01, 3 }, { { 1, 0, { 3 }, 0 } } },
        { "transform count in the next byte", 7, 1, { 0xC0, 0x4C, 5, 0x01, 3 }, { { 0, 0, repeated( 5, 0 ), 5 }, { 5, 0, { 3 }, 0 } } },
        { "transform count byte 0 takes three bytes and draws nothing", 2, 1, { 0xC0, 0x44, 0, 0x01, 3 }, { { 0, 0, { 3 }, 0 } } },
        { "next row starts at column 0", 3, 2, { 0x01, 7, 0x00, 0x82, 0x01, 8 }, { { 0, 0, { 7 }, 0 }, { 2, 1, { 8 }, 0 } } },
        { "the end byte stops the sprite", 4, 1, { 0x81, 0x01, 7, 0x80, 0x01, 9 }, { { 1, 0, { 7 }, 0 } } },
        { "a literal cut by the end of the data draws the bytes present", 5, 1, { 0x04, 1, 2 }, { { 0, 0, { 1, 2 }, 0 } } },
        { "nothing drawn: all transparent", 3, 2, {}, {} },
        // Runs that leave the sprite are clipped, and the bytes of a clipped literal are still consumed.
        { "a literal past the row's end", 3, 2, { 0x05, 1, 2, 3, 4, 5, 0x00, 0x01, 6 }, { { 0, 0, { 1, 2, 3 }, 0 }, { 0, 1, { 6 }, 0 } } },
        { "a fill past the row's end", 4, 1, { 0xC1, 200, 9 }, { { 0, 0, repeated( 4, 9 ), 0 } } },
        { "a transform run past the row's end", 2, 1, { 0xC0, 0x48, 200 }, { { 0, 0, repeated( 2, 0 ), 4 } } },
        { "skips past the row's end", 3, 1, { 0xBF, 0xBF, 0x01, 5 }, {} },
        { "rows past the last", 1, 1, { 0x01, 1, 0x00, 0x01, 2, 0x00, 0x01, 3 }, { { 0, 0, { 1 }, 0 } } },
        // An instruction whose operands the data do not hold ends the sprite.
        { "a long fill without its colour", 3, 1, { 0x01, 6, 0xC1, 4 }, { { 0, 0, { 6 }, 0 } } },
        { "a short fill without its colour", 3, 1, { 0x01, 6, 0xC5 }, { { 0, 0, { 6 }, 0 } } },
        { "a transform run without its operand", 3, 1, { 0x01, 6, 0xC0 }, { { 0, 0, { 6 }, 0 } } },
        { "a transform run without its count byte", 3, 1, { 0x01, 6, 0xC0, 0x40 }, { { 0, 0, { 6 }, 0 } } },
    };

    for ( const Case & c : cases ) {
        const norvane::Sprite sprite = decode( c.runs, c.width, c.height );
        const Layers expected = expectedLayers( c.width, c.height, c.drawn );
        ASSERT_EQ( sprite.width(), c.width ) << c.what;
        ASSERT_EQ( sprite.height(), c.height ) << c.what;
        EXPECT_EQ( kit::imageLayer( sprite ), expected.colours ) << c.what;
        EXPECT_EQ( kit::transformLayer( sprite ), expected.transforms ) << c.what;
    }
}

TEST( IcnSprite, KeepsSizeAndOffsetAndRefusesSizesNoPictureMayHave )
{
    const std::vector<uint8_t> runs = { 0x01, 5 };

    const norvane::Sprite sprite = norvane::decodeICNSprite( runs.data(), 2, 3, 2, -300, 7 );
    EXPECT_EQ( sprite.width(), 3 );
    EXPECT_EQ( sprite.height(), 2 );
    EXPECT_EQ( sprite.x(), -300 );
    EXPECT_EQ( sprite.y(), 7 );

    // More than four thousand million pixels: such a size has to be refused with an empty sprite.
    const norvane::Sprite huge = norvane::decodeICNSprite( runs.data(), 2, 65535, 65535, 0, 0 );
    EXPECT_TRUE( huge.empty() );

    // A null pointer counts as no data even with a length of 100: the 2 x 2 size is kept and all
    // four pixels stay transparent.
    const norvane::Sprite noData = norvane::decodeICNSprite( nullptr, 100, 2, 2, 0, 0 );
    EXPECT_EQ( kit::transformLayer( noData ), std::vector<uint8_t>( 4, 1 ) );
}

TEST( IcnSprite, KitPicturesOfEveryRunKindComeBackUnchanged )
{
    for ( const uint32_t seed : { 1U, 2U, 3U } ) {
        // At 331 columns a row is wider than the 255 pixels one count byte can cover, so a run
        // along the full row needs more than one instruction.
        const norvane::Sprite picture = kit::icnSamplePicture( 331, 47, seed );
        const std::vector<uint8_t> runs = kit::encodeIcnSprite( picture );
        expectSameLayers( decode( runs, picture.width(), picture.height() ), picture, "seed " + std::to_string( seed ) );
    }
}

TEST( IcnHeader, IsLittleEndianWhateverTheStreamsByteOrder )
{
    // Low byte first, FD FF is 0xFFFD, which is -3 as a signed 16-bit value; high byte first it
    // would be 0xFDFF, or -513.
    const std::vector<uint8_t> bytes = { 0xFD, 0xFF, 0x07, 0x00, 0x64, 0x00, 0x32, 0x00, 0x20, 0x78, 0x56, 0x34, 0x12 };
    for ( const bool bigEndian : { false, true } ) {
        // Built anew for each byte order, as reading a header moves the stream past it.
        StreamBuf stream( bytes );
        stream.setbigendian( bigEndian );
        norvane::ICNHeader header;
        stream >> header;
        EXPECT_EQ( header.offsetX, -3 );
        EXPECT_EQ( header.offsetY, 7 );
        EXPECT_EQ( header.width, 100 );
        EXPECT_EQ( header.height, 50 );
        EXPECT_EQ( header.type, 0x20 );
        EXPECT_EQ( header.offsetData, 0x12345678U );
    }
}

TEST( IcnSheet, EachSpriteReadsFromItsOffsetToTheNextAndTheLastToTheBodyEnd )
{
    // Neither sprite has an end byte: only the offsets and the body size bound them. The bytes after the body draw
    // two more pixels if they are read.
    kit::IcnSprite first{ -3, 7, 4, 1, 0x20, kit::IcnRuns().literal( { 1, 2 } ).bytes(), {} };
    kit::IcnSprite second{ 0, -12, 4, 1, 0, kit::IcnRuns().literal( { 3, 4 } ).bytes(), {} };
    std::vector<uint8_t> entry = kit::icnSheet( { first, second } );
    entry.insert( entry.end(), { 0x02, 5, 6 } );

    const norvane::ICNSheet sheet = decodeSheet( entry );
    EXPECT_TRUE( sheet.damage.empty() );
    ASSERT_EQ( sheet.sprites.size(), 2U );
    // Reading on into the second sprite's runs would give 1, 2, 3, 4 here, and reading past the
    // body would give 3, 4, 5, 6 for the second sprite.
    EXPECT_EQ( kit::imageLayer( sheet.sprites[0] ), std::vector<uint8_t>( { 1, 2, 0, 0 } ) );
    EXPECT_EQ( kit::imageLayer( sheet.sprites[1] ), std::vector<uint8_t>( { 3, 4, 0, 0 } ) );
    EXPECT_EQ( sheet.sprites[0].x(), -3 );
    EXPECT_EQ( sheet.sprites[0].y(), 7 );
    EXPECT_EQ( sheet.sprites[1].y(), -12 );
}

TEST( IcnSheet, RunsCountFromTheByteAfterTheBodySize )
{
    // The first sprite's runs right after the header table: data offset 13 x N.
    const std::vector<kit::IcnSprite> sprites = kit::icnSmallSprites();
    const std::vector<uint8_t> entry = kit::icnSheet( sprites );
    // The header table starts at byte 6, and the data offset is at byte 9 of a header, after four
    // 16-bit fields and the type byte. An offset of 26 thus means entry byte 6 + 26 = 32, right
    // behind two 13-byte headers.
    ASSERT_EQ( kit::getLE32( entry, 6 + 9 ), 13U * 2 );

    const norvane::ICNSheet sheet = decodeSheet( entry );
    ASSERT_EQ( sheet.sprites.size(), 2U );
    EXPECT_EQ( kit::imageLayer( sheet.sprites[0] ), std::vector<uint8_t>( { 1, 2, 3, 4, 9, 9, 9, 9 } ) );
    EXPECT_EQ( kit::transformLayer( sheet.sprites[1] ), std::vector<uint8_t>( { 1, 5, 5, 0, 1, 1, 1, 1, 1 } ) );
}

TEST( IcnSheet, ASheetWithoutSpritesOrBodyHoldsNothingAndIsNoDamage )
{
    const std::vector<kit::IcnSprite> sprites = kit::icnSmallSprites();
    // Each round sets one option to 0 and leaves the other at its default. Both are proper empty
    // sheets, so a damage text would be wrong.
    for ( const kit::IcnSheetOptions & options : { kit::IcnSheetOptions{ 0, {} }, kit::IcnSheetOptions{ {}, 0 } } ) {
        const norvane::ICNSheet sheet = decodeSheet( kit::icnSheet( sprites, options ) );
        EXPECT_TRUE( sheet.sprites.empty() );
        EXPECT_TRUE( sheet.damage.empty() ) << sheet.damage;
    }
}

TEST( IcnSheet, DamagedEntriesGiveEmptySpritesAndAReasonNeverAReadOutside )
{
    // The yardstick for Plain below. Its two sprites are asserted because the case loop indexes
    // them by sprite number.
    const norvane::ICNSheet plain = decodeSheet( kit::icnSheet( kit::icnSmallSprites() ) );
    ASSERT_EQ( plain.sprites.size(), 2U );

    enum Expect
    {
        // The sprite as in the undamaged sheet.
        Plain,
        // The sprite has no picture but keeps its place in the list, so the sprites after it keep
        // their index.
        Empty,
        // Decoded, but not as in the undamaged sheet: checked by the layers below.
        Clipped
    };

    struct Case
    {
        kit::IcnDamage damage;
        const char * what;
        // False where the sheet's layout holds and only the runs inside a sprite are bad: those
        // are drawn as far as they go, without a reason given.
        bool reported;
        // One expectation per sprite the sheet must return; an empty list means that no sprites
        // come back at all.
        std::vector<Expect> sprites;
    };

    const std::vector<Case> cases = {
        { kit::IcnDamage::ShortEntry, "short entry", true, {} },
        { kit::IcnDamage::HeaderTableCut, "header table cut", true, {} },
        // The first sprite's runs would end where the second's start, beyond the entry: neither is drawn.
        { kit::IcnDamage::RunsBeyondEntry, "runs beyond the entry", true, { Empty, Empty } },
        { kit::IcnDamage::HugeSprite, "huge sprite", true, { Empty, Plain } },
        { kit::IcnDamage::HugeSheet, "huge sheet", true, {} },
        // The runs the offsets give for one sprite end before they start or past the entry: that sprite is not drawn
        // from whatever bytes follow it, though its own runs would end with their end byte.
        { kit::IcnDamage::BodyBeyondEntry, "body beyond the entry", true, { Plain, Empty } },
        { kit::IcnDamage::BodyBeforeLastSprite, "body ending before the last sprite", true, { Plain, Empty } },
        { kit::IcnDamage::OffsetsDescending, "offsets descending", true, { Empty, Plain } },
        { kit::IcnDamage::RunsCutInOperand, "runs cut in an operand", false, { Clipped, Clipped } },
        { kit::IcnDamage::RunsPastSprite, "runs past the sprite", false, { Clipped, Clipped } },
    };

    for ( const Case & c : cases ) {
        const norvane::ICNSheet sheet = decodeSheet( kit::damagedIcnSheet( c.damage ) );
        EXPECT_EQ( !sheet.damage.empty(), c.reported ) << c.what << ": " << sheet.damage;
        // Has to stop the test on a mismatch, as both lists are indexed together below.
        ASSERT_EQ( sheet.sprites.size(), c.sprites.size() ) << c.what;
        for ( size_t i = 0; i < c.sprites.size(); ++i ) {
            const norvane::Sprite & sprite = sheet.sprites[i];
            // Clipped takes neither branch; the two cases that use it are decoded again after the
            // loop and compared with literal layers.
            if ( c.sprites[i] == Plain ) {
                expectSameLayers( sprite, plain.sprites[i], c.what );
                EXPECT_EQ( sprite.x(), plain.sprites[i].x() ) << c.what;
                EXPECT_EQ( sprite.y(), plain.sprites[i].y() ) << c.what;
            }
            else if ( c.sprites[i] == Empty ) {
                EXPECT_TRUE( sprite.empty() ) << c.what << " " << i;
            }
        }
    }

    const norvane::ICNSheet cut = decodeSheet( kit::damagedIcnSheet( kit::IcnDamage::RunsCutInOperand ) );
    // Pixels drawn before the cut stay, and the rest of the sprite keeps colour 0.
    EXPECT_EQ( kit::imageLayer( cut.sprites[0] ), std::vector<uint8_t>( { 1, 2, 3, 0, 0, 0, 0, 0 } ) );
    EXPECT_EQ( kit::imageLayer( cut.sprites[1] ), std::vector<uint8_t>( { 0, 6, 7, 0, 0, 0, 0, 0, 0 } ) );

    const norvane::ICNSheet past = decodeSheet( kit::damagedIcnSheet( kit::IcnDamage::RunsPastSprite ) );
    EXPECT_EQ( kit::imageLayer( past.sprites[0] ), std::vector<uint8_t>( { 1, 2, 3, 4, 0, 0, 0, 0 } ) );
    // The colours 1 to 4 have transform 0, and a transform of 3 fills the remaining four of the 8
    // pixels and stops at the sprite's end.
    EXPECT_EQ( kit::transformLayer( past.sprites[0] ), std::vector<uint8_t>( { 0, 0, 0, 0, 3, 3, 3, 3 } ) );
    // None of the second sprite's nine pixels is drawn, yet it is still returned at its full size.
    EXPECT_EQ( kit::transformLayer( past.sprites[1] ), std::vector<uint8_t>( 9, 1 ) );
}
