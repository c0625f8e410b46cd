// The letters of the game's fonts by character code, and the language alphabets.
//
// Every text is drawn letter by letter from the sprite sheets of two fonts of the
// data set, "FONT.ICN" (normal) and "SMALFONT.ICN" (small), and from their yellow,
// gray and large copies that the sprite store derives from them. Letter i of a
// sheet stands for character code 32 + i; codes up to 32 never have a letter.
//
// When the game language is French, Polish, German or Russian and the data set is
// not already in that language, updateAlphabet rebuilds both font sheets in that
// language's code layout out of their own letters; the data set's letters are set
// aside the first time and put back when the language returns to English or to the
// data set's own language. Every switch starts from those kept letters, so no
// letter of one language stays behind in another. The derived yellow, gray and
// large sheets are emptied at every switch and rebuilt from the current letters at
// their next request.
//
// Lookups never fail: a code without a letter gets the store's empty error sprite.
// Letters are returned by reference into the sprite store and stay valid until the
// next alphabet switch. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "ui_language.h"
#include "ui_text.h"

namespace norvane::AGG {
    // The letter of a code in a legacy font flag's sheet; any flag outside the seven selects the small white font.
    const Sprite & GetLetter( uint32_t character, uint32_t fontType );

    // The letter of a code in the sheet of a size and colour; the error sprite for a pair without a sheet (large gray,
    // large yellow, or a size or colour above 2).
    const Sprite & getChar( uint8_t character, const FontType & fontType );

    // The last code a size can draw: 31 + the letter count of the small sheet (small) or the normal sheet (normal and
    // large); 0 for any other size.
    uint32_t getCharacterLimit( FontSize size );

    // The same for a legacy font flag; 0 for any value outside the seven flags.
    uint32_t ASCIILastSupportedCharacter( uint32_t fontType );

    // Whether letters can be generated for the language: French, Polish, German and Russian.
    bool isAlphabetSupported( SupportedLanguage language );

    // Switches both font sheets to the language's alphabet, or, with forceOriginal or for a language without a
    // generated alphabet, back to the data set's letters (nothing happens when those were never set aside).
    void updateAlphabet( SupportedLanguage language, bool forceOriginal );

    // The builder behind updateAlphabet, on letter lists of the normal and the small font: cuts or fills each to 96
    // letters, appends copies of letter 0 up to the language's code page (224 letters for Polish and Russian, 256 for
    // German) and builds the language's letters. English, Italian, Czech and unknown values leave the lists alone.
    void buildAlphabet( SupportedLanguage language, std::vector<Sprite> & normalFont, std::vector<Sprite> & smallFont );
} // namespace norvane::AGG
