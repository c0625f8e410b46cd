// The fonts of the synthetic data set read through the real archive search and
// sheet store, drawn line by line in every font and alphabet into pictures.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agg.h"
#include "agg_font.h"
#include "agg_image.h"
#include "image.h"
#include "image_file.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "pal.h"
#include "settings.h"

namespace {
    using norvane::FontColor;
    using norvane::FontSize;
    using norvane::FontType;
    using norvane::SupportedLanguage;

    // Fills the picture before drawing. A pixel that still has this value counts as untouched, so
    // a letter drawn only in this colour index would seem to have left no ink.
    constexpr uint8_t background = 100;

    struct Alphabet
    {
        SupportedLanguage language;
        // Used in failure messages and as the name of the saved picture, so it has to be unique
        // and valid in a file name.
        const char * name;
        // A line in the language's code page.
        std::string line;
    };

    // One byte per character. French puts its accents on punctuation codes, such as ^ for ç. The
    // German text is cut into pieces because a hex escape takes in all hex digits that follow:
    // without the cut after \xDF, the next e would become part of the number.
    const Alphabet alphabets[] = {
        { SupportedLanguage::English, "english", "The quick brown fox jumps over the lazy dog 0123456789!?" },
        // "Le garçon à côté de l'hôtel était fâché, où est l'île?"
        { SupportedLanguage::French, "french", "Le gar^on @ c#t~ de l'h#tel ~tait f*ch~, o& est l'>le?" },
        // "Zażółć gęślą jaźń"
        { SupportedLanguage::Polish, "polish", "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1" },
        // "Größe über Äpfel"
        { SupportedLanguage::German, "german",
          "Gr\xF6\xDF"
          "e \xFC"
          "ber \xC4pfel" },
        // "Съешь же ещё этих мягких французских булок"
        { SupportedLanguage::Russian, "russian",
          "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 "
          "\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5 "
          "\xE1\xF3\xEB\xEE\xEA" },
    };

    // The order matters: line i of a picture belongs to fonts[i], which the height check relies
    // on.
    const FontType fonts[] = {
        { FontSize::SMALL, FontColor::WHITE },  { FontSize::SMALL, FontColor::GRAY },  { FontSize::SMALL, FontColor::YELLOW },
        { FontSize::NORMAL, FontColor::WHITE }, { FontSize::NORMAL, FontColor::GRAY }, { FontSize::NORMAL, FontColor::YELLOW },
        { FontSize::LARGE, FontColor::WHITE },
    };

    int32_t spaceWidth( const FontSize size )
    {
        return size == FontSize::SMALL ? 4 : ( size == FontSize::NORMAL ? 6 : 12 );
    }

    // Where each character of a line lands: its columns, and for a letter its sprite.
    struct Placed
    {
        // Columns run from left up to but not including right, counted from the start of the line.
        int32_t left;
        int32_t right;
        // Null for a space. The sprite is not owned, so a layout must not be used after the
        // alphabet has been switched again.
        const norvane::Sprite * letter;
    };

    struct LineLayout
    {
        std::vector<Placed> characters;
        int32_t width{ 0 };
        // Topmost row relative to the baseline. It starts at 0 and can only fall, so it is
        // negative as soon as a letter rises above the baseline and never positive.
        int32_t top{ 0 };
        int32_t bottom{ 0 };
    };

    // Lays a line out as the text layer does: spaces advance by the size's width, every code up to the font's limit is
    // its own letter and any other is the question mark.
    LineLayout layout( const std::string & line, const FontType & font, bool & allDrawable )
    {
        LineLayout result;
        const uint32_t limit = norvane::AGG::getCharacterLimit( font.size );
        // Reset on each call and then only ever lowered, so a single code above the limit makes
        // the whole line count as not drawable.
        allDrawable = true;
        for ( const char c : line ) {
            // Plain char may be signed, and then \xD1 would be -47 instead of 209 and the limit
            // test would go wrong.
            const auto code = static_cast<uint8_t>( c );
            if ( code == 32 ) {
                result.characters.push_back( { result.width, result.width + spaceWidth( font.size ), nullptr } );
                result.width += spaceWidth( font.size );
                continue;
            }
            allDrawable = allDrawable && code <= limit;
            const norvane::Sprite & letter = norvane::AGG::getChar( code <= limit ? code : '?', font );
            // The letter's own x offset is part of the advance. With the line at 10, an x of 1 and
            // a width of 5, the letter covers columns 11 to 15 and the next character starts at
            // 16.
            const int32_t left = result.width + letter.x();
            result.characters.push_back( { left, left + letter.width(), &letter } );
            result.top = std::min( result.top, letter.y() );
            result.bottom = std::max( result.bottom, letter.y() + letter.height() );
            result.width = left + letter.width();
        }
        return result;
    }

    bool columnsDrawn( const norvane::Image & picture, const int32_t left, const int32_t right, const int32_t top, const int32_t bottom )
    {
        // Both ranges leave out their end, so an empty range gives false.
        for ( int32_t y = top; y < bottom; ++y ) {
            for ( int32_t x = left; x < right; ++x ) {
                // Pixels are stored row by row, so in a picture 200 wide column 3 of row 2 is at 2
                // * 200 + 3 = 403.
                if ( picture.image()[static_cast<size_t>( y ) * static_cast<size_t>( picture.width() ) + static_cast<size_t>( x )] !=
                     background ) {
                    return true;
                }
            }
        }
        return false;
    }

    class FontDataSet : public testing::Test
    {
    protected:
        // Starts with an empty store, so that letters loaded by an earlier test are not taken for
        // those of the data set.
        FontDataSet() { kit::emptySpriteStore(); }

        ~FontDataSet() override
        {
            // The alphabet and the archives are global and outlive the fixture, so they have to be
            // put back for the tests that follow.
            norvane::AGG::updateAlphabet( SupportedLanguage::English, true );
            // The temporary directory can still be used here, because members are destroyed only
            // after the destructor body has finished.
            const std::string empty = _pictures.file( "empty" );
            kit::writeFile( empty, {} );
            for ( norvane::AGGFile * archive :
                  { &AGG::valdrath_agg, &AGG::valdrathx_agg, &AGG::g_midiValdrathAGG, &AGG::g_midiValdrathxAGG } ) {
                // Opening an empty file makes the archive let go of the data set, whose directory
                // goes away with the fixture.
                archive->open( empty );
            }
            kit::emptySpriteStore();
        }

        kit::IsolatedRoots _roots;
        kit::TempDir _pictures;
        kit::GamePaletteGuard _palette;
    };
} // namespace

TEST_F( FontDataSet, EveryFontDrawsALineOfEveryAlphabet )
{
    // Without the archives there are no fonts to draw, so the test ends here instead of failing on
    // each line.
    ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );

    for ( const Alphabet & alphabet : alphabets ) {
        norvane::AGG::updateAlphabet( alphabet.language, false );

        std::vector<LineLayout> lines;
        int32_t width = 0;
        int32_t height = 0;
        for ( const FontType & font : fonts ) {
            bool allDrawable = false;
            // All lines are laid out before anything is drawn, because the picture needs the
            // widest line and the sum of the heights.
            lines.push_back( layout( alphabet.line, font, allDrawable ) );
            EXPECT_TRUE( allDrawable ) << alphabet.name << " size " << static_cast<int>( font.size );
            width = std::max( width, lines.back().width );
            height += lines.back().bottom - lines.back().top;
        }

        norvane::Image picture( width, height );
        picture.fill( background );
        int32_t y = 0;
        for ( size_t i = 0; i < lines.size(); ++i ) {
            const LineLayout & line = lines[i];
            // Puts the highest row of the line exactly at y. With a top of -3 the baseline is y +
            // 3, and a letter whose y is -3 starts at y.
            const int32_t baseline = y - line.top;
            for ( const Placed & placed : line.characters ) {
                if ( placed.letter != nullptr ) {
                    norvane::Blit( *placed.letter, picture, placed.left, baseline + placed.letter->y() );
                }
            }

            // Each line is as wide as its letters and spaces, every letter left ink in its own columns, and nothing
            // reaches past the line.
            EXPECT_GT( line.width, static_cast<int32_t>( alphabet.line.size() ) * 2 ) << alphabet.name << " line " << i;
            // Guards against fonts that load but hold letters only a few rows high.
            EXPECT_GE( line.bottom - line.top, fonts[i].size == FontSize::SMALL ? 7 : 14 ) << alphabet.name << " line " << i;
            for ( const Placed & placed : line.characters ) {
                if ( placed.letter != nullptr ) {
                    EXPECT_TRUE( columnsDrawn( picture, placed.left, placed.right, y, y + line.bottom - line.top ) )
                        << alphabet.name << " line " << i << " at " << placed.left;
                }
            }
            // For the widest line this range is empty and the check passes by itself. It only has
            // an effect on narrower lines.
            EXPECT_FALSE( columnsDrawn( picture, line.width, picture.width(), y, y + line.bottom - line.top ) )
                << alphabet.name << " line " << i;
            // Moves on by exactly the line's height, so the lines touch but do not overlap, and
            // the row ranges checked above belong to one font each.
            y += line.bottom - line.top;
        }

        const std::string path = _pictures.file( std::string( alphabet.name ) + ".png" );
        ASSERT_TRUE( norvane::Save( picture, path ) ) << path;
        // Reads the file back, so a save that reports success but writes nothing still fails.
        EXPECT_FALSE( kit::readFile( path ).empty() );
    }
}
