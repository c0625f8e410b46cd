#include "agg_font.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "agg_font_letter.h"
#include "agg_image.h"
#include "icn.h"
#include "icn_derived.h"

namespace {
    using norvane::Rect;
    using norvane::Sprite;
    using norvane::AGG::InkShape;
    using norvane::AGG::LetterSheet;
    using norvane::AGG::Mark;

    // Codes 32 to 127: the part of every alphabet that the data set's fonts cover.
    constexpr size_t baseLetterCount = 96;
    // Codes 32 to 255 for the eight-bit code pages; the German sheets hold 256 letters, so that their limit lies past
    // every eight-bit code.
    constexpr size_t codePageLetterCount = 224;
    constexpr size_t germanLetterCount = 256;

    // Every alphabet starts from the 96 letters of codes 32 to 127 (a sheet of another data version is cut, a short one
    // filled up with empty letters); the codes above show letter 0 until the language gives them a letter.
    void frameLetters( std::vector<Sprite> & letters, const size_t count )
    {
        letters.resize( baseLetterCount );
        const Sprite space = letters.front();
        letters.resize( count, space );
    }

    // The ink rows from the top of a letter down to the first empty row: the dot of an i.
    Rect topPiece( const Sprite & ink, const InkShape & shape )
    {
        int32_t end = shape.box.y;
        while ( end < shape.bottom() ) {
            bool any = false;
            for ( int32_t x = shape.box.x; x < shape.right(); ++x ) {
                any = any || norvane::AGG::isInk( ink, x, end );
            }
            if ( !any ) {
                break;
            }
            ++end;
        }
        int32_t left = shape.right();
        int32_t right = shape.box.x - 1;
        for ( int32_t y = shape.box.y; y < end; ++y ) {
            for ( int32_t x = shape.box.x; x < shape.right(); ++x ) {
                if ( norvane::AGG::isInk( ink, x, y ) ) {
                    left = std::min( left, x );
                    right = std::max( right, x );
                }
            }
        }
        return { left, shape.box.y, right - left + 1, end - shape.box.y };
    }

    // The normal i with its dot replaced by two thin dots, one either side of where the dot was.
    Sprite normalIWithDiaeresis( const LetterSheet & sheet )
    {
        Sprite letter = sheet.ink( 'i' );
        if ( letter.width() < 3 || letter.height() < 2 ) {
            return letter;
        }
        const InkShape shape = norvane::AGG::inkShape( letter );
        if ( shape.empty() ) {
            return letter;
        }
        const Rect dot = topPiece( letter, shape );
        norvane::AGG::eraseArea( letter, { 0, dot.y, letter.width(), dot.height } );
        const int32_t left = std::max( dot.x - 1, 0 );
        const int32_t right = std::min( dot.x + dot.width, letter.width() - 1 );
        norvane::AGG::paintArea( letter, { left, dot.y, 1, dot.height }, shape.colour );
        norvane::AGG::paintArea( letter, { right, dot.y, 1, dot.height }, shape.colour );
        return letter;
    }

    // The normal i with its dot reshaped into a circumflex.
    Sprite normalIWithCircumflex( const LetterSheet & sheet )
    {
        Sprite letter = sheet.ink( 'i' );
        if ( letter.width() < 5 || letter.height() < 2 ) {
            return letter;
        }
        const InkShape shape = norvane::AGG::inkShape( letter );
        if ( shape.empty() ) {
            return letter;
        }
        const Rect dot = topPiece( letter, shape );
        const int32_t t = std::clamp( dot.width, 1, 2 );
        const int32_t middle = dot.x + dot.width / 2 - t / 2;
        norvane::AGG::eraseArea( letter, { 0, dot.y, letter.width(), dot.height } );
        norvane::AGG::paintArea( letter, { middle, dot.y, t, 1 }, shape.colour );
        norvane::AGG::paintArea( letter, { middle - t, dot.y + 1, t, 1 }, shape.colour );
        norvane::AGG::paintArea( letter, { middle + t, dot.y + 1, t, 1 }, shape.colour );
        return letter;
    }

    // The small i with its top two rows cleared and two dots drawn in the first.
    Sprite smallIWithDiaeresis( const LetterSheet & sheet )
    {
        Sprite letter = sheet.ink( 'i' );
        norvane::AGG::eraseArea( letter, { 0, 0, letter.width(), 2 } );
        const InkShape stem = norvane::AGG::inkShape( letter );
        if ( !stem.empty() ) {
            const int32_t centre = stem.box.x + stem.box.width / 2;
            norvane::AGG::paintArea( letter, { centre - 1, 0, 1, 1 }, stem.colour );
            norvane::AGG::paintArea( letter, { centre + 1, 0, 1, 1 }, stem.colour );
        }
        return letter;
    }

    // French letters take the codes of punctuation the language does not need; the sheets keep 96 letters.
    void buildFrenchLetters( LetterSheet & sheet )
    {
        const norvane::AGG::LetterStyle & style = sheet.style();
        const bool small = sheet.small();

        sheet.set( 35, norvane::AGG::withMarkAbove( sheet['o'], Mark::Circumflex, style ) );
        sheet.set( 36, small ? norvane::AGG::withMarkAbove( sheet['u'], Mark::Circumflex, style )
                             : norvane::AGG::withMarkOf( sheet['u'], sheet[35], style ) );
        sheet.set( 38, norvane::AGG::withMarkAbove( sheet['u'], Mark::Grave, style ) );
        sheet.set( 42, small ? norvane::AGG::withMarkAbove( sheet['a'], Mark::Circumflex, style )
                             : norvane::AGG::withMarkOf( sheet['a'], sheet[35], style ) );
        if ( small ) {
            sheet.set( 60, smallIWithDiaeresis( sheet ) );
            sheet.copy( 62, 60 );
        }
        else {
            sheet.set( 60, normalIWithDiaeresis( sheet ) );
            sheet.set( 62, normalIWithCircumflex( sheet ) );
        }
        sheet.set( 64, small ? norvane::AGG::withMarkAbove( sheet['a'], Mark::Grave, style )
                             : norvane::AGG::withMarkOf( sheet['a'], sheet[38], style ) );
        sheet.set( 94, norvane::AGG::withCedilla( sheet['c'], style ) );
        sheet.set( 96, norvane::AGG::withMarkAbove( sheet['e'], Mark::Grave, style ) );
        sheet.copy( 123, 60 );
        sheet.set( 124, small ? norvane::AGG::withMarkAbove( sheet['e'], Mark::Circumflex, style )
                              : norvane::AGG::withMarkOf( sheet['e'], sheet[35], style ) );
        sheet.copy( 125, small ? 60 : 62 );
        sheet.set( 126, norvane::AGG::withMarkAbove( sheet['e'], Mark::Acute, style ) );
        sheet.copy( 127, small ? 60 : 62 );
    }

    // Polish letters are shown without their diacritics, as copies of their base letters.
    void buildPolishLetters( LetterSheet & sheet )
    {
        struct PolishLetter
        {
            uint32_t code;
            uint32_t base;
        };

        constexpr PolishLetter letters[] = { { 140, 'S' }, { 143, 'Z' }, { 156, 's' }, { 159, 'z' }, { 163, 'L' }, { 165, 'A' },
                                             { 175, 'Z' }, { 179, 'l' }, { 185, 'a' }, { 191, 'z' }, { 198, 'C' }, { 202, 'E' },
                                             { 209, 'N' }, { 211, 'O' }, { 230, 'c' }, { 234, 'e' }, { 241, 'n' }, { 243, 'o' } };
        for ( const PolishLetter & letter : letters ) {
            sheet.copy( letter.code, letter.base );
        }
    }

    // A sharp s: B in a taller letter whose stem rises above B's top and bends over into B's upper bowl.
    Sprite sharpS( const LetterSheet & sheet )
    {
        const Sprite b = sheet.ink( 'B' );
        const int32_t rows = sheet.style().markRows;
        const int32_t shift = sheet.small() ? 0 : -1;

        Sprite letter = norvane::AGG::blankLetter( b.width(), b.height() + rows, b.x(), b.y() - rows );
        norvane::AGG::placeInk( b, { 0, 0, b.width(), b.height() }, letter, shift, rows );
        const InkShape shape = norvane::AGG::inkShape( letter );
        if ( shape.empty() ) {
            return letter;
        }

        // The left part of B is drawn again as an open stroke that starts above B's top.
        const int32_t t = shape.stroke;
        const int32_t top = shape.box.y - rows;
        const int32_t left = shape.box.x;
        const int32_t cut = t + 1;
        norvane::AGG::eraseArea( letter, { left, shape.box.y, cut, shape.box.height } );
        norvane::AGG::paintArea( letter, { left, top + 1, t, shape.bottom() - top - 1 }, shape.colour );
        norvane::AGG::paintArea( letter, { left + 1, top, cut + t - 1, 1 }, shape.colour );
        norvane::AGG::paintStroke( letter, { left + cut + t - 1, top }, { left + cut, shape.box.y }, 1, shape.colour );
        return letter;
    }

    void buildGermanLetters( LetterSheet & sheet )
    {
        const norvane::AGG::LetterStyle & style = sheet.style();
        sheet.set( 196, norvane::AGG::withMarkAbove( sheet['A'], Mark::Dots, style ) );
        sheet.set( 214, norvane::AGG::withMarkAbove( sheet['O'], Mark::Dots, style ) );
        sheet.set( 220, norvane::AGG::withMarkAbove( sheet['U'], Mark::Dots, style ) );
        sheet.set( 228, norvane::AGG::withMarkAbove( sheet['a'], Mark::Dots, style ) );
        sheet.set( 246, norvane::AGG::withMarkAbove( sheet['o'], Mark::Dots, style ) );
        sheet.set( 252, norvane::AGG::withMarkAbove( sheet['u'], Mark::Dots, style ) );
        sheet.set( 223, sharpS( sheet ) );
    }

    void generateGermanAlphabet( std::vector<Sprite> & normalFont, std::vector<Sprite> & smallFont )
    {
        frameLetters( normalFont, germanLetterCount );
        frameLetters( smallFont, germanLetterCount );
        LetterSheet normal( normalFont, norvane::AGG::normalLetterStyle );
        LetterSheet small( smallFont, norvane::AGG::smallLetterStyle );
        buildGermanLetters( normal );
        buildGermanLetters( small );
    }

    void generateRussianAlphabet( std::vector<Sprite> & normalFont, std::vector<Sprite> & smallFont )
    {
        frameLetters( normalFont, codePageLetterCount );
        frameLetters( smallFont, codePageLetterCount );
        LetterSheet normal( normalFont, norvane::AGG::normalLetterStyle );
        LetterSheet small( smallFont, norvane::AGG::smallLetterStyle );
        norvane::AGG::generateRussianLetters( normal );
        norvane::AGG::generateRussianLetters( small );
    }

    // The copies of the two font sheets in other colours and sizes, emptied in this order whenever the letters change.
    constexpr int derivedFontIds[] = { norvane::AGG::YELLOW_FONT, norvane::AGG::YELLOW_SMALLFONT, norvane::AGG::GRAY_FONT,
                                       norvane::AGG::GRAY_SMALLFONT, norvane::AGG::LARGE_FONT };

    // Sheets of the legacy font flags, one flag at a time.
    int sheetOfLegacyFont( const uint32_t fontType )
    {
        switch ( fontType ) {
            case LegacyFont::NORMAL:
                return ICN::FONT;
            case LegacyFont::YELLOW_NORMAL:
                return norvane::AGG::YELLOW_FONT;
            case LegacyFont::YELLOW_SMALL:
                return norvane::AGG::YELLOW_SMALLFONT;
            case LegacyFont::GRAY_NORMAL:
                return norvane::AGG::GRAY_FONT;
            case LegacyFont::GRAY_SMALL:
                return norvane::AGG::GRAY_SMALLFONT;
            case LegacyFont::LARGE:
                return norvane::AGG::LARGE_FONT;
            default:
                return ICN::SMALFONT;
        }
    }

    // The sheet of a size and colour; -1 for a pair without one.
    int sheetOfFontType( const norvane::FontType & fontType )
    {
        using norvane::FontColor;
        using norvane::FontSize;

        switch ( fontType.size ) {
            case FontSize::SMALL:
                switch ( fontType.color ) {
                    case FontColor::WHITE:
                        return ICN::SMALFONT;
                    case FontColor::GRAY:
                        return norvane::AGG::GRAY_SMALLFONT;
                    case FontColor::YELLOW:
                        return norvane::AGG::YELLOW_SMALLFONT;
                }
                break;
            case FontSize::NORMAL:
                switch ( fontType.color ) {
                    case FontColor::WHITE:
                        return ICN::FONT;
                    case FontColor::GRAY:
                        return norvane::AGG::GRAY_FONT;
                    case FontColor::YELLOW:
                        return norvane::AGG::YELLOW_FONT;
                }
                break;
            case FontSize::LARGE:
                return fontType.color == FontColor::WHITE ? norvane::AGG::LARGE_FONT : -1;
        }
        return -1;
    }

    const Sprite & letterOf( const int icnId, const uint32_t character )
    {
        // The store answers an id out of range, and an index past its sheet, with its error sprite.
        if ( character <= 32 ) {
            return norvane::AGG::GetICN( -1, 0 );
        }
        return norvane::AGG::GetICN( icnId, character - 32 );
    }

    uint32_t lastCodeOf( const int icnId )
    {
        return 31 + norvane::AGG::GetICNCount( icnId );
    }

    // The data set's letters of both font sheets, kept from the first alphabet switch to the end of the run.
    class OriginalAlphabetPreserver
    {
    public:
        bool isPreserved() const { return _isPreserved; }

        // Keeps the letters as first loaded (corrected); only the first call does anything.
        void preserve()
        {
            if ( _isPreserved ) {
                return;
            }
            norvane::AGG::GetICNCount( ICN::FONT );
            norvane::AGG::GetICNCount( ICN::SMALFONT );
            _normalFontSprites = norvane::AGG::icnSheet( ICN::FONT );
            _smallFontSprites = norvane::AGG::icnSheet( ICN::SMALFONT );
            _isPreserved = true;
        }

        // Puts copies of the kept letters into both sheets; the kept letters stay for the next time.
        void restore() const
        {
            if ( !_isPreserved ) {
                return;
            }
            norvane::AGG::icnSheet( ICN::FONT ) = _normalFontSprites;
            norvane::AGG::icnSheet( ICN::SMALFONT ) = _smallFontSprites;
        }

    private:
        bool _isPreserved{ false };
        std::vector<Sprite> _normalFontSprites;
        std::vector<Sprite> _smallFontSprites;
    };

    OriginalAlphabetPreserver alphabetPreserver;

    void emptyDerivedFonts()
    {
        for ( const int icnId : derivedFontIds ) {
            std::vector<Sprite>().swap( norvane::AGG::icnSheet( icnId ) );
        }
    }
} // namespace

namespace norvane::AGG {
    const Sprite & GetLetter( const uint32_t character, const uint32_t fontType )
    {
        return letterOf( sheetOfLegacyFont( fontType ), character );
    }

    const Sprite & getChar( const uint8_t character, const FontType & fontType )
    {
        const int icnId = sheetOfFontType( fontType );
        if ( icnId < 0 ) {
            return GetICN( -1, 0 );
        }
        return letterOf( icnId, character );
    }

    uint32_t getCharacterLimit( const FontSize size )
    {
        switch ( size ) {
            case FontSize::SMALL:
                return lastCodeOf( ICN::SMALFONT );
            case FontSize::NORMAL:
            case FontSize::LARGE:
                return lastCodeOf( ICN::FONT );
        }
        return 0;
    }

    uint32_t ASCIILastSupportedCharacter( const uint32_t fontType )
    {
        switch ( fontType ) {
            case LegacyFont::SMALL:
            case LegacyFont::YELLOW_SMALL:
            case LegacyFont::GRAY_SMALL:
                return lastCodeOf( ICN::SMALFONT );
            case LegacyFont::NORMAL:
            case LegacyFont::YELLOW_NORMAL:
            case LegacyFont::GRAY_NORMAL:
            case LegacyFont::LARGE:
                return lastCodeOf( ICN::FONT );
            default:
                return 0;
        }
    }

    bool isAlphabetSupported( const SupportedLanguage language )
    {
        switch ( language ) {
            case SupportedLanguage::French:
            case SupportedLanguage::Polish:
            case SupportedLanguage::German:
            case SupportedLanguage::Russian:
                return true;
            default:
                return false;
        }
    }

    void updateAlphabet( const SupportedLanguage language, const bool forceOriginal )
    {
        if ( forceOriginal || !isAlphabetSupported( language ) ) {
            if ( !alphabetPreserver.isPreserved() ) {
                // Nothing was ever replaced.
                return;
            }
            alphabetPreserver.restore();
            emptyDerivedFonts();
            return;
        }

        // Every alphabet is built on the data set's own letters, never on another language's, so that no letter of
        // one language stays behind in the next.
        alphabetPreserver.preserve();
        alphabetPreserver.restore();
        buildAlphabet( language, icnSheet( ICN::FONT ), icnSheet( ICN::SMALFONT ) );
        emptyDerivedFonts();
    }

    void buildAlphabet( const SupportedLanguage language, std::vector<Sprite> & normalFont, std::vector<Sprite> & smallFont )
    {
        switch ( language ) {
            case SupportedLanguage::French: {
                frameLetters( normalFont, baseLetterCount );
                frameLetters( smallFont, baseLetterCount );
                LetterSheet normal( normalFont, normalLetterStyle );
                LetterSheet small( smallFont, smallLetterStyle );
                buildFrenchLetters( normal );
                buildFrenchLetters( small );
                break;
            }
            case SupportedLanguage::Polish: {
                frameLetters( normalFont, codePageLetterCount );
                frameLetters( smallFont, codePageLetterCount );
                LetterSheet normal( normalFont, normalLetterStyle );
                LetterSheet small( smallFont, smallLetterStyle );
                buildPolishLetters( normal );
                buildPolishLetters( small );
                break;
            }
            case SupportedLanguage::German:
                generateGermanAlphabet( normalFont, smallFont );
                break;
            case SupportedLanguage::Russian:
                generateRussianAlphabet( normalFont, smallFont );
                break;
            default:
                break;
        }
    }
} // namespace norvane::AGG
