/*
 * Builds sheets out of other sheets or out of pictures in the program's own container.
 * generateDerivedSheet picks one builder by id; the builder fetches its sources with GetICN or
 * icnSheet, works on copies of them and leaves the result in the store's list for that id, in most
 * cases sized by sheetOfLength. Those lists are the state the builders share. A builder may hold a
 * reference into one list while GetICN loads another sheet, so the code depends on the lists
 * staying in place during a load.
 */
#include "icn_derived.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "agg.h"
#include "agg_image.h"
#include "icn.h"
#include "icn_decoder.h"
#include "icn_modified.h"
#include "image_tool.h"
#include "pal.h"
#include "qxd.h"

namespace {
    using norvane::Image;
    using norvane::Sprite;
    using SpriteList = std::vector<Sprite>;
    using namespace norvane::AGG;


    // The id's list, made exactly `count` long: extra sprites are dropped, missing ones are empty.
    SpriteList & sheetOfLength( const int icnId, const size_t count )
    {
        // The reference is to the store's own list, so whatever a builder writes through it is the
        // finished sheet. Sprites already among the first count entries survive the resize, which
        // is why builders assign or resize each sprite before adjusting its pixels.
        SpriteList & sprites = icnSheet( icnId );
        sprites.resize( count );
        return sprites;
    }

    // For sheets that differ from their source by a single palette; a sheet that needs a second
    // step, such as the evil list box, has its own builder.
    void copyRecoloured( const int icnId, const int sourceId, const PAL::PaletteType paletteType )
    {
        CopyICNWithPalette( icnId, sourceId, paletteType );
    }

    void buildEvilListBox()
    {
        CopyICNWithPalette( EVIL_LISTBOX, ICN::LISTBOX, PAL::PaletteType::GRAY );
        // The second palette is laid over the gray copy in place, so it maps colours that are
        // already gray and leaves ICN::LISTBOX alone.
        for ( Sprite & sprite : icnSheet( EVIL_LISTBOX ) ) {
            norvane::ApplyPalette( sprite, uint8_t{ 2 } );
        }
    }

    void buildTownIconMarks()
    {
        SpriteList & marks = sheetOfLength( TOWN_ICON_MARKS, 3 );
        const Sprite & mark = GetICN( ICN::LOCATORS, 24 );
        // Each entry gets its own copy, so the recolouring below reaches neither the LOCATORS
        // sprite nor the plain mark in entry 0.
        for ( Sprite & sprite : marks ) {
            sprite = mark;
        }
        norvane::ReplaceColorId( marks[1], 10, 214 );
        norvane::ReplaceColorId( marks[2], 10, 222 );
    }

    // Decoded here rather than through the store, so that the troll missile's own sheet keeps its correction.
    void buildRecolouredTrollMissile()
    {
        const std::vector<uint8_t> entry = AGG::ReadChunk( ICN::GetString( ICN::TROLLMSL ) );
        norvane::ICNSheet original = norvane::decodeICNSheet( entry.data(), entry.size() );
        // Anything but exactly one sprite, including an entry that is missing or damaged, leaves
        // before sheetOfLength is called, so the id's list is not touched; generateDerivedSheet
        // still answers true.
        if ( original.sprites.size() != 1 ) {
            return;
        }

        constexpr std::array<uint8_t, 26> recoloured{ 152, 153, 154, 155, 155, 156, 157, 158, 159, 160, 160, 161, 162,
                                                      163, 164, 165, 166, 166, 167, 168, 169, 170, 171, 172, 172, 173 };
        std::vector<uint8_t> palette( 256 );
        // The table starts as the identity, so colours outside the replaced range stay as they
        // are. The loop then overwrites indices 10 to 35: colour 10 becomes 152 and colour 35
        // becomes 173, while 9 and 36 map to themselves.
        std::iota( palette.begin(), palette.end(), uint8_t{ 0 } );
        for ( size_t i = 0; i < recoloured.size(); ++i ) {
            palette[10 + i] = recoloured[i];
        }

        Sprite missile = std::move( original.sprites[0] );
        // The repair comes before the palette, so that the pixels it makes opaque are recoloured
        // together with the rest.
        repairTrollMissile( missile );
        norvane::ApplyPalette( missile, palette );
        sheetOfLength( TROLL_MISSILE_RECOLOURED, 1 )[0] = std::move( missile );
    }

    // A quarter turn anticlockwise: target pixel (x, y) is source pixel (width - 1 - y, x).
    Sprite turnedAnticlockwise( const Sprite & source )
    {
        // Width and height change places here, and Transpose needs the target in that size.
        // Transposing and then flipping top to bottom gives the turn: a 3 x 2 source becomes 2 x
        // 3, and its top right pixel (2, 0) ends at (0, 0).
        Image transposed( source.height(), source.width() );
        norvane::Transpose( source, transposed );
        // The drawing offset is swapped along with the axes.
        return { norvane::Flip( transposed, false, true ), source.y(), source.x() };
    }

    void buildTurnedRecruitArrows( const int icnId, const uint32_t firstSource )
    {
        // Both entries are replaced as a whole: firstSource 0 takes RECRUIT sprites 0 and 1,
        // firstSource 2 takes sprites 2 and 3.
        SpriteList & arrows = sheetOfLength( icnId, 2 );
        for ( uint32_t i = 0; i < 2; ++i ) {
            arrows[i] = turnedAnticlockwise( GetICN( ICN::RECRUIT, firstSource + i ) );
        }
    }

    void buildLargeFont()
    {
        // Called only to have the font loaded, its result is dropped. The length of the letters'
        // list is read after this, so the large font gets as many letters as the font has now.
        GetICN( ICN::FONT, 0 );
        const SpriteList & letters = icnSheet( ICN::FONT );
        SpriteList & large = sheetOfLength( LARGE_FONT, letters.size() );
        for ( size_t i = 0; i < letters.size(); ++i ) {
            const Sprite & letter = letters[i];
            Sprite & target = large[i];
            // The size is set first because Resize scales into the target as it finds it: an 8 x
            // 11 letter fills 16 x 22. The offset is doubled below for the same reason, so that
            // letters keep their places relative to each other.
            target.resize( 2 * letter.width(), 2 * letter.height() );
            norvane::Resize( letter, target, true );
            target.setPosition( 2 * letter.x(), 2 * letter.y() );
        }
    }

    // The arrows are taken from the dialog's background, where the four of them show the same arrow over different
    // backgrounds: what they have in common is the arrow alone.
    void buildSwapArrows( const bool mirrored )
    {
        constexpr int32_t width = 45;
        constexpr int32_t height = 20;
        constexpr std::array<norvane::Point, 4> arrowPositions{ { { 295, 270 }, { 295, 291 }, { 295, 363 }, { 295, 384 } } };

        const Sprite & background = GetICN( ICN::SWAPWIN, 0 );
        std::array<Image, 4> arrows;
        for ( size_t i = 0; i < arrows.size(); ++i ) {
            Image & arrow = arrows[i];
            arrow.resize( width, height );
            arrow.reset();
            norvane::Copy( background, arrowPositions[i].x, arrowPositions[i].y, arrow, 0, 0, width, height );
            // The second and the fourth arrow point the other way.
            if ( i % 2 == 1 ) {
                // All four must point the same way before they are compared, otherwise the common
                // pattern would keep just what an arrow shares with its own mirror image.
                arrow = norvane::Flip( arrow, true, false );
            }
        }

        Image common = norvane::ExtractCommonPattern( { &arrows[0], &arrows[1], &arrows[2], &arrows[3] } );
        // The two pixels are fixed positions inside 45 x 20, so they are touched only when the
        // extraction gave a picture of that size.
        if ( common.width() == width && common.height() == height ) {
            norvane::SetTransformPixel( common, 40, 0, 1 );
            norvane::SetTransformPixel( common, 30, 3, 1 );
        }

        SpriteList & sprites = sheetOfLength( mirrored ? SWAP_ARROWS_MIRRORED : SWAP_ARROWS, 2 );
        // Mirroring happens after the extraction and the pixel changes, so both ids are built from
        // the same arrow. One call fills the list of one id only.
        sprites[0] = Sprite( mirrored ? norvane::Flip( common, true, false ) : common, 0, 0 );
        // The pressed arrow: one pixel left and down, and darker.
        sprites[1] = sprites[0];
        sprites[1].setPosition( -1, 1 );
        norvane::ApplyPalette( sprites[1], uint8_t{ 4 } );
    }

    void buildKnightCastleWell()
    {
        // One-pixel-high strips as x, y, width and height, one for each row from 21 to 25; the
        // first covers columns 28 to 66 of row 21.
        constexpr std::array<norvane::Rect, 5> strips{
            { { 28, 21, 39, 1 }, { 0, 22, 69, 1 }, { 0, 23, 53, 1 }, { 0, 24, 54, 1 }, { 0, 25, 62, 1 } }
        };

        Sprite well = GetICN( ICN::TWNKWEL2, 0 );
        for ( const norvane::Rect & strip : strips ) {
            // Source and target are the same area of the same picture, so the strip is recoloured
            // in place; well is a copy, and the TWNKWEL2 sprite keeps its colours.
            norvane::ApplyPalette( well, strip.x, strip.y, well, strip.x, strip.y, strip.width, strip.height, uint8_t{ 8 } );
        }
        sheetOfLength( KNIGHT_CASTLE_WELL, 1 )[0] = std::move( well );
    }

    // Without the program's container or its entry the sprite stays empty and draws nothing.
    void buildContainerPicture( const int icnId, const char * name )
    {
        // Read into a local sprite, so the list gets exactly one entry whether or not the read
        // filled it.
        Sprite picture;
        norvane::qxd::readImage( name, picture );
        sheetOfLength( icnId, 1 )[0] = std::move( picture );
    }

    // The captain's quarters overlap the castle: the right part is drawn with the castle, the left part before it.
    void buildNecromancerCaptainRight()
    {
        constexpr int32_t cut = 21;
        constexpr int32_t firstClearedRow = 47;

        const Sprite & captain = GetICN( ICN::TWNNCAPT, 0 );
        Sprite right = norvane::Crop( captain, cut, 0, captain.width() - cut, captain.height() );
        // Moving the offset by the cut keeps the piece where it stood in the whole picture.
        right.setPosition( captain.x() + cut, captain.y() );
        // Column 0 here is column 21 of the whole picture. The left part is 23 columns wide and
        // holds that column too, so the cleared pixels are still drawn by it.
        for ( int32_t y = firstClearedRow; y < right.height(); ++y ) {
            norvane::SetTransformPixel( right, 0, y, 1 );
        }
        // Puts a 2 x 11 piece of the castle over columns 1 and 2, rows 56 to 66, right beside the
        // cleared column.
        norvane::Copy( GetICN( ICN::TWNNCSTL, 0 ), 402, 123, right, 1, 56, 2, 11 );
        sheetOfLength( NECROMANCER_CAPTAIN_RIGHT, 1 )[0] = std::move( right );
    }

    void buildNecromancerCaptainLeft()
    {
        const Sprite & captain = GetICN( ICN::TWNNCAPT, 0 );
        // Columns 0 to 22, which overlap the right part by columns 21 and 22. Changing this width
        // or the cut there means checking both.
        Sprite left = norvane::Crop( captain, 0, 0, 23, captain.height() );
        left.setPosition( captain.x(), captain.y() );
        sheetOfLength( NECROMANCER_CAPTAIN_LEFT, 1 )[0] = std::move( left );
    }

    void buildScenarioListIcons()
    {
        constexpr int32_t side = 17;
        constexpr std::array<uint32_t, 2> artifactSprites{ 6, 90 };

        SpriteList & icons = sheetOfLength( SCENARIO_LIST_ICONS, artifactSprites.size() );
        for ( size_t i = 0; i < icons.size(); ++i ) {
            Sprite & icon = icons[i];
            icon.resize( side, side );
            // The fill gives every icon a background of colour 0. The artifact is scaled into 15 x
            // 15 at (1, 1), leaving a border one pixel wide; when the artifact is missing, the
            // plain square remains.
            icon.fill( 0 );

            const Sprite & artifact = GetICN( ICN::ARTFX, artifactSprites[i] );
            if ( !artifact.empty() ) {
                norvane::Resize( artifact, 0, 0, artifact.width(), artifact.height(), icon, 1, 1, side - 2, side - 2, false );
            }
        }
    }
} // namespace

namespace norvane::AGG {
    // True means that the id belongs here, not that its builder found its sources. The cases must
    // agree with the ids marked Derived in icn_modified.cpp: LoadModifiedICN calls this only for
    // those, and answers true for them even if no case matches, which would leave the list
    // unfilled.
    bool generateDerivedSheet( const int icnId )
    {
        switch ( icnId ) {
            case ROUTERED:
                copyRecoloured( icnId, ICN::ROUTE, PAL::PaletteType::RED );
                return true;
            case YELLOW_FONT:
                copyRecoloured( icnId, ICN::FONT, PAL::PaletteType::YELLOW_TEXT );
                return true;
            case YELLOW_SMALLFONT:
                copyRecoloured( icnId, ICN::SMALFONT, PAL::PaletteType::YELLOW_TEXT );
                return true;
            case TOWN_ICON_MARKS:
                buildTownIconMarks();
                return true;
            case GRAY_FONT:
                copyRecoloured( icnId, ICN::FONT, PAL::PaletteType::GRAY_TEXT );
                return true;
            case GRAY_SMALLFONT:
                copyRecoloured( icnId, ICN::SMALFONT, PAL::PaletteType::GRAY_TEXT );
                return true;
            case TROLL_MISSILE_RECOLOURED:
                buildRecolouredTrollMissile();
                return true;
            case EVIL_LISTBOX:
                buildEvilListBox();
                return true;
            case TURNED_RECRUIT_ARROWS_FIRST:
                buildTurnedRecruitArrows( icnId, 0 );
                return true;
            case TURNED_RECRUIT_ARROWS_SECOND:
                buildTurnedRecruitArrows( icnId, 2 );
                return true;
            case LARGE_FONT:
                buildLargeFont();
                return true;
            case SWAP_ARROWS:
                buildSwapArrows( false );
                return true;
            case SWAP_ARROWS_MIRRORED:
                buildSwapArrows( true );
                return true;
            case KNIGHT_CASTLE_WELL:
                buildKnightCastleWell();
                return true;
            case KNIGHT_CASTLE_LEFT_FARM:
                buildContainerPicture( icnId, "knight_castle_left_farm.image" );
                return true;
            case NECROMANCER_CAPTAIN_RIGHT:
                buildNecromancerCaptainRight();
                return true;
            case NECROMANCER_CAPTAIN_LEFT:
                buildNecromancerCaptainLeft();
                return true;
            case SCENARIO_LIST_ICONS:
                buildScenarioListIcons();
                return true;
            case BARBARIAN_CAPTAIN_LEFT:
                buildContainerPicture( icnId, "barbarian_castle_captain_quarter_left_side.image" );
                return true;
            default:
                return false;
        }
    }
} // namespace norvane::AGG
