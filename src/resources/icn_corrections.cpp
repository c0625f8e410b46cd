#include "icn_modified.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "agg.h"
#include "agg_image.h"
#include "icn.h"
#include "image_tool.h"
#include "math_base.h"
#include "tools.h"

namespace {
    using norvane::Image;
    using norvane::Sprite;
    using SpriteList = std::vector<Sprite>;

    using norvane::AGG::icnSheet;

    bool hasSize( const Image & image, const int32_t width, const int32_t height )
    {
        return image.width() == width && image.height() == height;
    }

    size_t pixelOffset( const Image & image, const int32_t x, const int32_t y )
    {
        return static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x );
    }

    bool isInside( const Image & image, const int32_t x, const int32_t y )
    {
        return !image.empty() && x >= 0 && y >= 0 && x < image.width() && y < image.height();
    }

    // A pixel that is not opaque becomes opaque in the colour; an opaque pixel keeps its colour.
    void repairPixel( Image & image, const int32_t x, const int32_t y, const uint8_t colour )
    {
        if ( !isInside( image, x, y ) ) {
            return;
        }
        const size_t offset = pixelOffset( image, x, y );
        if ( image.transform()[offset] == 0 ) {
            return;
        }
        image.transform()[offset] = 0;
        image.image()[offset] = colour;
    }

    struct PixelRepair
    {
        int icnId;
        uint32_t sprite;
        // The size the sprite must have; a sprite of another size keeps its pixels.
        int32_t width;
        int32_t height;
        int32_t x;
        int32_t y;
        uint8_t colour;
    };

    // Per sheet in the order applied; the sprites of a sheet come in ascending order, so a sheet too short for one
    // sprite is too short for all that follow.
    constexpr std::array<PixelRepair, 39> pixelRepairs{ {
        { ICN::CSTLCAPK, 1, 84, 81, 62, 58, 18 },

        { ICN::CSTLCAPW, 0, 84, 81, 12, 20, 26 },      { ICN::CSTLCAPW, 0, 84, 81, 11, 28, 32 },
        { ICN::CSTLCAPW, 0, 84, 81, 2, 31, 21 },       { ICN::CSTLCAPW, 0, 84, 81, 4, 31, 21 },

        { ICN::CSTLSORC, 13, 135, 57, 22, 15, 160 },   { ICN::CSTLSORC, 13, 135, 57, 27, 15, 159 },
        { ICN::CSTLSORC, 13, 135, 57, 30, 15, 160 },   { ICN::CSTLSORC, 13, 135, 57, 35, 15, 67 },
        { ICN::CSTLSORC, 13, 135, 57, 38, 15, 159 },   { ICN::CSTLSORC, 13, 135, 57, 42, 15, 67 },
        { ICN::CSTLSORC, 13, 135, 57, 24, 16, 67 },    { ICN::CSTLSORC, 13, 135, 57, 32, 16, 158 },
        { ICN::CSTLSORC, 13, 135, 57, 133, 25, 67 },   { ICN::CSTLSORC, 13, 135, 57, 131, 26, 67 },
        { ICN::CSTLSORC, 13, 135, 57, 128, 27, 69 },   { ICN::CSTLSORC, 13, 135, 57, 130, 28, 67 },
        { ICN::CSTLSORC, 13, 135, 57, 124, 29, 69 },   { ICN::CSTLSORC, 13, 135, 57, 126, 29, 67 },
        { ICN::CSTLSORC, 13, 135, 57, 122, 30, 67 },   { ICN::CSTLSORC, 13, 135, 57, 123, 33, 69 },
        { ICN::CSTLSORC, 24, 135, 57, 130, 20, 165 },  { ICN::CSTLSORC, 24, 135, 57, 131, 22, 165 },
        { ICN::CSTLSORC, 24, 135, 57, 116, 23, 69 },

        { ICN::CSTLWZRD, 7, 135, 57, 42, 27, 50 },     { ICN::CSTLWZRD, 7, 135, 57, 29, 38, 108 },
        { ICN::CSTLWZRD, 7, 135, 57, 29, 39, 108 },    { ICN::CSTLWZRD, 23, 135, 57, 13, 32, 23 },
        { ICN::CSTLWZRD, 28, 135, 57, 13, 32, 23 },

        { ICN::PORT0090, 0, 101, 93, 92, 22, 70 },     { ICN::PORT0090, 0, 101, 93, 9, 51, 71 },
        { ICN::PORT0090, 0, 101, 93, 70, 57, 18 },     { ICN::PORT0090, 0, 101, 93, 0, 74, 167 },

        { ICN::PORT0091, 0, 101, 93, 95, 89, 77 },

        { ICN::TOWNBKG3, 0, 640, 256, 105, 81, 17 },   { ICN::TOWNBKG3, 0, 640, 256, 388, 96, 25 },
        { ICN::TOWNBKG3, 0, 640, 256, 278, 101, 164 }, { ICN::TOWNBKG3, 0, 640, 256, 245, 121, 18 },
        { ICN::TOWNBKG3, 0, 640, 256, 138, 132, 19 },
    } };

    void applyPixelRepairs( const int icnId, SpriteList & sprites )
    {
        for ( const PixelRepair & repair : pixelRepairs ) {
            if ( repair.icnId != icnId ) {
                continue;
            }
            if ( repair.sprite >= sprites.size() ) {
                return;
            }
            Sprite & sprite = sprites[repair.sprite];
            if ( hasSize( sprite, repair.width, repair.height ) ) {
                repairPixel( sprite, repair.x, repair.y, repair.colour );
            }
        }
    }

    // Only the sheet's single pixel (0, 0), and only when it is fully transparent.
    void repairTownBackground( SpriteList & sprites )
    {
        if ( sprites.size() != 1 || sprites[0].empty() ) {
            return;
        }
        Sprite & background = sprites[0];
        if ( background.transform()[0] == 1 ) {
            background.transform()[0] = 0;
            background.image()[0] = 10;
        }
    }

    void recolourCavalry( SpriteList & sprites )
    {
        constexpr std::array<std::pair<uint8_t, uint8_t>, 12> changes{ {
            { 69, 187 },
            { 71, 195 },
            { 73, 188 },
            { 74, 190 },
            { 75, 193 },
            { 76, 191 },
            { 77, 195 },
            { 80, 195 },
            { 81, 196 },
            { 83, 196 },
            { 84, 197 },
            { 151, 197 },
        } };

        // The sprite recoloured is sprite 23, so the sheet must reach it.
        if ( sprites.size() <= 23 ) {
            return;
        }
        std::vector<uint8_t> palette( 256 );
        std::iota( palette.begin(), palette.end(), uint8_t{ 0 } );
        for ( const auto & [from, to] : changes ) {
            palette[from] = to;
        }
        norvane::ApplyPalette( sprites[23], palette );
    }

    // The picture is cut one column short on the left: it moves right by one column and a line of the frame's colour
    // fills the gap below the frame's top corner.
    void widenPanelButton( SpriteList & sprites, const uint8_t frameColour )
    {
        if ( sprites.empty() ) {
            return;
        }
        const Sprite & original = sprites[0];
        Sprite widened( original.width() + 1, original.height(), 0, 0 );
        if ( !widened.empty() ) {
            widened.reset();
            norvane::DrawLine( widened, { 0, 3 }, { 0, original.height() - 1 }, frameColour );
            norvane::Blit( original, widened, 1, 0 );
        }
        sprites[0] = std::move( widened );
    }

    void repairScrollArrow( SpriteList & sprites )
    {
        if ( sprites.size() <= 4 || !hasSize( sprites[4], 16, 16 ) ) {
            return;
        }
        norvane::Copy( sprites[4], 0, 0, sprites[4], 15, 0, 1, 16 );
    }

    // The full-screen background is drawn opaque; a transform layer would only cost time.
    void makeBackgroundSingleLayer( SpriteList & sprites )
    {
        if ( !sprites.empty() ) {
            sprites[0]._disableTransformLayer();
        }
    }

    // The released and pressed scroll buttons of the hero screen disagree in their outlines; both take the outline they
    // share, and the arrows' insides are drawn back over it.
    void repairHeroScreenButtons( SpriteList & sprites )
    {
        if ( sprites.size() <= 3 ) {
            return;
        }

        Sprite released = sprites[2];
        Sprite pressed = sprites[3];
        Image common = norvane::ExtractCommonPattern( { &released, &pressed } );
        if ( !common.empty() && !common.singleLayer() ) {
            uint8_t * transform = common.transform();
            const size_t size = static_cast<size_t>( common.width() ) * static_cast<size_t>( common.height() );
            for ( size_t i = 0; i < size; ++i ) {
                if ( transform[i] <= 1 ) {
                    transform[i] = static_cast<uint8_t>( 1 - transform[i] );
                }
            }
        }
        norvane::CopyTransformLayer( common, released );
        norvane::CopyTransformLayer( common, pressed );

        Sprite first = sprites[0];
        norvane::Blit( released, 0, 0, first, 5, 0, 27, 120 );
        norvane::Blit( sprites[0], 9, 4, first, 9, 4, 19, 110 );
        sprites[0] = std::move( first );

        Sprite second = sprites[0];
        norvane::Blit( pressed, 0, 0, second, 5, 0, 27, 120 );
        norvane::Blit( sprites[1], 9, 5, second, 8, 5, 19, 110 );
        sprites[1] = std::move( second );
    }

    void widenHeroScreenIcon( SpriteList & sprites )
    {
        if ( sprites.size() <= 7 || !hasSize( sprites[7], 34, 19 ) ) {
            return;
        }
        const Sprite original = std::move( sprites[7] );
        Sprite widened( 35, 19, 0, 0 );
        widened.reset();
        norvane::Copy( original, 0, 0, widened, 1, 0, 34, 19 );
        norvane::Copy( original, 33, 10, widened, 0, 10, 1, 3 );
        sprites[7] = std::move( widened );
    }

    // Two town marks of the locator sheets are one transparent column too wide.
    void trimLocators( SpriteList & sprites )
    {
        if ( sprites.size() <= 15 ) {
            return;
        }
        for ( const size_t index : { size_t{ 12 }, size_t{ 15 } } ) {
            Sprite & locator = sprites[index];
            if ( locator.width() == 47 ) {
                locator = norvane::Crop( locator, 0, 0, 46, locator.height() );
            }
        }
    }

    // The portrait lacks a piece of the bird's wing that its battle picture has.
    void repairPhoenixPortrait( SpriteList & sprites )
    {
        if ( sprites.size() != 1 ) {
            return;
        }
        const Sprite & phoenix = norvane::AGG::GetICN( ICN::PHOENIX, 32 );
        norvane::Copy( phoenix, 60, 73, sprites[0], 58, 70, 14, 13 );
    }

    // A new transparent top row above the picture, with a short line of the outline's colour in it.
    void addTopRow( Sprite & sprite, const int32_t lineX, const int32_t lineWidth )
    {
        Sprite taller( sprite.width(), sprite.height() + 1, 0, 0 );
        if ( !taller.empty() ) {
            taller.reset();
            norvane::Blit( sprite, 0, 0, taller, 0, 1, sprite.width(), sprite.height() );
            norvane::Fill( taller, lineX, 0, lineWidth, 1, 36 );
        }
        sprite = std::move( taller );
    }

    // The small monster pictures get the shadow that the game draws under every other small monster.
    void addSmallMonsterShadow( Sprite & sprite )
    {
        Sprite shadowed = norvane::addShadow( sprite, { -1, 2 }, 2 );
        shadowed.setPosition( sprite.x() - 1, sprite.y() + 2 );

        const norvane::Rect visible = norvane::GetActiveROI( shadowed, 2 );
        if ( visible.x > 0 || visible.height != shadowed.height() ) {
            Sprite cropped = norvane::Crop( shadowed, visible.x, visible.y, visible.width, visible.height );
            cropped.setPosition( shadowed.x() - visible.x, shadowed.y() + visible.y + visible.height - shadowed.height() );
            sprite = std::move( cropped );
        }
        else {
            sprite = std::move( shadowed );
        }
    }

    void repairSmallMonsters( SpriteList & sprites )
    {
        if ( sprites.size() <= 4 ) {
            return;
        }
        addTopRow( sprites[4], 7, 4 );

        if ( sprites.size() <= 6 ) {
            return;
        }
        addTopRow( sprites[6], 2, 5 );

        if ( sprites.size() <= 8 ) {
            return;
        }
        addTopRow( sprites[8], 12, 5 );

        if ( sprites.size() <= 62 ) {
            return;
        }
        for ( size_t i = 0; i < 62; ++i ) {
            addSmallMonsterShadow( sprites[i] );
        }

        if ( sprites.size() <= 63 ) {
            return;
        }
        Sprite & last = sprites[63];
        if ( hasSize( last, 19, 37 ) ) {
            norvane::Copy( last, 11, 5, last, 9, 9, 1, 1 );
        }
    }

    void repairNewGameButtons( SpriteList & sprites )
    {
        if ( sprites.size() <= 33 ) {
            return;
        }
        for ( size_t i = 27; i <= 33; ++i ) {
            Sprite & button = sprites[i];
            if ( hasSize( button, 62, 58 ) ) {
                norvane::Copy( button, 58, 44, button, 59, 44, 1, 11 );
            }
        }

        if ( sprites.size() <= 69 ) {
            return;
        }
        norvane::CopyTransformLayer( sprites[66], sprites[67] );
        norvane::CopyTransformLayer( sprites[68], sprites[69] );
    }

    // Two frames of the flying bird miss the piece of wing that frame 32 shows.
    void repairPhoenix( SpriteList & sprites )
    {
        if ( sprites.size() <= 32 ) {
            return;
        }
        norvane::Copy( sprites[32], 60, 73, sprites[1], 60, 73, 14, 13 );
        norvane::Copy( sprites[32], 56, 72, sprites[30], 56, 72, 18, 9 );
    }

    // The pressed button takes the released button's outline.
    void repairRecruitButton( SpriteList & sprites )
    {
        if ( sprites.size() <= 9 ) {
            return;
        }
        norvane::CopyTransformLayer( sprites[9], sprites[8] );
    }

    // Six icons of the spell book's extra spells: the icon with two blended copies of itself above and to its left.
    void buildExtraSpellIcons( SpriteList & sprites )
    {
        constexpr size_t spellIconCount = 66;
        constexpr std::array<std::pair<size_t, size_t>, 6> targetAndSource{ {
            { 60, 6 },
            { 61, 14 },
            { 62, 1 },
            { 63, 7 },
            { 64, 3 },
            { 65, 15 },
        } };

        // A sheet that could not be loaded stays empty, so that the next request tries again.
        if ( sprites.empty() ) {
            return;
        }
        sprites.resize( spellIconCount );
        for ( const auto & [targetIndex, sourceIndex] : targetAndSource ) {
            const Sprite & source = sprites[sourceIndex];
            Sprite & target = sprites[targetIndex];

            target.resize( source.width() + 8, source.height() + 8 );
            target.setPosition( source.x() + 4, source.y() + 4 );
            if ( target.empty() ) {
                continue;
            }
            // Colour 1 marks the background, made transparent at the end.
            target.fill( 1 );
            norvane::AlphaBlit( source, target, 0, 0, 128 );
            norvane::AlphaBlit( source, target, 4, 4, 192 );
            norvane::Blit( source, target, 8, 8 );
            norvane::AddTransparency( target, 1 );
        }
    }

    // The pressed buttons are clipped to the released buttons' outlines, moved one pixel left and one down.
    void repairSurrenderButtons( const int icnId, SpriteList & sprites )
    {
        if ( sprites.size() <= 3 ) {
            return;
        }
        if ( icnId == ICN::SURRENDR ) {
            norvane::ReplaceColorId( sprites[0], 28, 56 );
        }

        for ( const auto & [releasedIndex, pressedIndex] : { std::pair<size_t, size_t>{ 0, 1 }, std::pair<size_t, size_t>{ 2, 3 } } ) {
            Sprite & pressed = sprites[pressedIndex];
            const int32_t width = pressed.width();
            const int32_t height = pressed.height();
            if ( pressed.empty() ) {
                continue;
            }

            Image moved( width, height );
            moved.reset();
            norvane::Copy( pressed, 0, 1, moved, 1, 0, width - 1, height - 1 );
            norvane::CopyTransformLayer( sprites[releasedIndex], moved );
            pressed.reset();
            norvane::Copy( moved, 1, 0, pressed, 0, 1, width - 1, height - 1 );
        }
    }

    // Two captions of the marketplace get the background of the standard system button under them.
    void repairMarketplaceCaptions( SpriteList & sprites )
    {
        if ( sprites.size() <= 18 ) {
            return;
        }
        for ( const size_t index : { size_t{ 16 }, size_t{ 18 } } ) {
            Sprite caption = std::move( sprites[index] );
            norvane::AddTransparency( caption, 25 );

            Sprite & button = sprites[index];
            button = norvane::AGG::GetICN( ICN::SYSTEME, 12 );
            norvane::Fill( button, 5, 5, 86, 17, 25 );
            norvane::Blit( caption, button, 0, 0 );
        }
    }

    // Remains of the neighbouring buildings around the captain's quarters.
    void repairWarlockCaptain( SpriteList & sprites )
    {
        if ( sprites.empty() || sprites[0].empty() || sprites[0].width() != 118 ) {
            return;
        }
        Sprite & captain = sprites[0];
        norvane::FillTransform( captain, 85, 84, 33, 26, 1 );
        norvane::FillTransform( captain, 0, 114, 40, 4, 1 );
        norvane::FillTransform( captain, 9, 112, 51, 2, 1 );
        norvane::FillTransform( captain, 35, 110, 47, 2, 1 );
        norvane::FillTransform( captain, 57, 108, 51, 2, 1 );
    }

    void repairWarlockUpgrade( SpriteList & sprites )
    {
        if ( sprites.empty() || !hasSize( sprites[0], 84, 256 ) ) {
            return;
        }
        norvane::Copy( sprites[0], 52, 92, sprites[0], 54, 92, 1, 1 );
    }

    // Pieces of the neighbouring buildings inside the well's picture and its animation frames.
    void repairWarlockWell( SpriteList & sprites )
    {
        if ( sprites.size() != 7 ) {
            return;
        }
        if ( hasSize( sprites[0], 122, 226 ) ) {
            norvane::FillTransform( sprites[0], 0, 57, 56, 62, 1 );
        }
        for ( size_t i = 1; i < sprites.size(); ++i ) {
            if ( hasSize( sprites[i], 121, 151 ) ) {
                norvane::FillTransform( sprites[i], 0, 0, 64, 39, 1 );
            }
        }
    }

    // One version of the data set draws its small letters one row too low; it is known by the CRC-32 of its entry.
    constexpr uint32_t lowSmallFontCrc32 = 0xe9ec7a63;

    // The letter count and the width of letter 121 of the sheets whose letters are in a code page's order with a gap
    // before the letters of the second half.
    constexpr size_t codePageFontLetterCount = 162;
    constexpr size_t codePageProbeLetter = 121;
    constexpr size_t codePageLayoutLetterCount = 224;

    // Letter i draws code 32 + i: the letters after the first 96 move to their codes of the code page, and the codes in
    // between draw letter 0.
    SpriteList codePageLayout( const SpriteList & letters )
    {
        SpriteList layout;
        layout.reserve( codePageLayoutLetterCount );
        layout.insert( layout.end(), letters.begin(), letters.begin() + 96 );
        for ( size_t i = 96; i < 160; ++i ) {
            if ( i == 136 ) {
                layout.push_back( letters[128] );
            }
            else if ( i == 152 ) {
                layout.push_back( letters[161] );
            }
            else {
                layout.push_back( letters[0] );
            }
        }
        layout.insert( layout.end(), letters.begin() + 96, letters.begin() + 128 );
        layout.insert( layout.end(), letters.begin() + 129, letters.begin() + 161 );
        return layout;
    }

    void correctFont( const int icnId, SpriteList & letters )
    {
        if ( letters.empty() ) {
            return;
        }
        if ( icnId == ICN::SMALFONT ) {
            const std::vector<uint8_t> entry = AGG::ReadChunk( ICN::GetString( ICN::SMALFONT ) );
            if ( !entry.empty() && norvane::calculateCRC32( entry.data(), entry.size() ) == lowSmallFontCrc32 ) {
                for ( Sprite & letter : letters ) {
                    letter.setPosition( letter.x(), letter.y() - 1 );
                }
            }
        }
        else {
            // The letters' shadow darkens the background instead of covering it.
            for ( Sprite & letter : letters ) {
                norvane::ReplaceColorIdByTransformId( letter, 50, 2 );
            }
        }

        const int32_t probeWidth = ( icnId == ICN::FONT ) ? 19 : 12;
        if ( letters.size() == codePageFontLetterCount && letters[codePageProbeLetter].width() == probeWidth ) {
            letters = codePageLayout( letters );
        }
    }

    using Correction = void ( * )( int icnId, SpriteList & sprites );

    struct SheetCorrection
    {
        int icnId;
        Correction correct;
    };

    // One row per corrected sheet, in the order of the ids.
    const std::array<SheetCorrection, 34> sheetCorrections{ {
        { ICN::CAVALRYR, []( int, SpriteList & sprites ) { recolourCavalry( sprites ); } },
        { ICN::CSPANBTE, []( int, SpriteList & sprites ) { widenPanelButton( sprites, 32 ); } },
        { ICN::CSPANBTN, []( int, SpriteList & sprites ) { widenPanelButton( sprites, 57 ); } },
        { ICN::CSTLCAPK, applyPixelRepairs },
        { ICN::CSTLCAPW, applyPixelRepairs },
        { ICN::CSTLSORC, applyPixelRepairs },
        { ICN::CSTLWZRD, applyPixelRepairs },
        { ICN::ESCROLL, []( int, SpriteList & sprites ) { repairScrollArrow( sprites ); } },
        { ICN::FONT, correctFont },
        { ICN::HEROES, []( int, SpriteList & sprites ) { makeBackgroundSingleLayer( sprites ); } },
        { ICN::HSBTNS, []( int, SpriteList & sprites ) { repairHeroScreenButtons( sprites ); } },
        { ICN::HSICONS, []( int, SpriteList & sprites ) { widenHeroScreenIcon( sprites ); } },
        { ICN::LOCATORE, []( int, SpriteList & sprites ) { trimLocators( sprites ); } },
        { ICN::LOCATORS, []( int, SpriteList & sprites ) { trimLocators( sprites ); } },
        { ICN::MONH0028, []( int, SpriteList & sprites ) { repairPhoenixPortrait( sprites ); } },
        { ICN::MONS32, []( int, SpriteList & sprites ) { repairSmallMonsters( sprites ); } },
        { ICN::NGEXTRA, []( int, SpriteList & sprites ) { repairNewGameButtons( sprites ); } },
        { ICN::PHOENIX, []( int, SpriteList & sprites ) { repairPhoenix( sprites ); } },
        { ICN::PORT0090, applyPixelRepairs },
        { ICN::PORT0091, applyPixelRepairs },
        { ICN::RECRUIT, []( int, SpriteList & sprites ) { repairRecruitButton( sprites ); } },
        { ICN::SMALFONT, correctFont },
        { ICN::SPANBTNE, []( int, SpriteList & sprites ) { widenPanelButton( sprites, 32 ); } },
        { ICN::SPANBTN, []( int, SpriteList & sprites ) { widenPanelButton( sprites, 57 ); } },
        { ICN::SPELLS, []( int, SpriteList & sprites ) { buildExtraSpellIcons( sprites ); } },
        { ICN::SURRENDE, repairSurrenderButtons },
        { ICN::SURRENDR, repairSurrenderButtons },
        { ICN::TOWNBKG2, []( int, SpriteList & sprites ) { repairTownBackground( sprites ); } },
        { ICN::TOWNBKG3, applyPixelRepairs },
        { ICN::TRADPOSE, []( int, SpriteList & sprites ) { repairMarketplaceCaptions( sprites ); } },
        { ICN::TROLLMSL,
          []( int, SpriteList & sprites ) {
              if ( sprites.size() == 1 ) {
                  norvane::AGG::repairTrollMissile( sprites[0] );
              }
          } },
        { ICN::TWNWCAPT, []( int, SpriteList & sprites ) { repairWarlockCaptain( sprites ); } },
        { ICN::TWNWUP_5, []( int, SpriteList & sprites ) { repairWarlockUpgrade( sprites ); } },
        { ICN::TWNWWEL2, []( int, SpriteList & sprites ) { repairWarlockWell( sprites ); } },
    } };
} // namespace

namespace norvane::AGG {
    void repairTrollMissile( Image & missile )
    {
        constexpr size_t first = 147;
        constexpr size_t second = 188;
        if ( missile.empty() || static_cast<size_t>( missile.width() ) * static_cast<size_t>( missile.height() ) <= second ) {
            return;
        }
        uint8_t * transform = missile.transform();
        if ( transform[first] != 1 || transform[second] != 1 ) {
            return;
        }
        transform[first] = 0;
        transform[second] = 0;
        missile.image()[first] = 22;
        missile.image()[second] = 24;
    }

    bool correctDataSetSheet( const int icnId )
    {
        const auto found = std::find_if( sheetCorrections.begin(), sheetCorrections.end(),
                                         [icnId]( const SheetCorrection & correction ) { return correction.icnId == icnId; } );
        if ( found == sheetCorrections.end() ) {
            return false;
        }

        LoadOriginalICN( icnId );
        found->correct( icnId, icnSheet( icnId ) );
        return true;
    }
} // namespace norvane::AGG
