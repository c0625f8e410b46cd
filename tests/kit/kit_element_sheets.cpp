/*
 * Draws placeholder pictures for the list box and for the elements a dialog can show, and packs
 * each sheet as an archive entry under its ICN name. A sprite's number is its place in the
 * returned vector, so the order in which sprites are added is what the drawing code relies on and
 * must not change. Most pictures are plates whose face, mark and sometimes size follow their
 * index, which lets a test tell which one was drawn; frames, cards and list pieces are plain
 * nested rectangles. Nothing is kept between calls.
 */
#include "kit_element_sheets.h"

#include <algorithm>

#include "icn.h"
#include "kit_icn.h"
#include "kit_widget_sheets.h"

namespace {
    using norvane::Sprite;

    // Dark edges and a face colour; the mark is a small square whose place along the plate's diagonal and whose
    // colour follow the index, so that two plates of one sheet never look alike.
    Sprite elementPlate( const int32_t width, const int32_t height, const uint8_t face, const uint32_t index )
    {
        Sprite sprite( width, height );
        sprite.reset();
        // Transparent corners show that sprites are blitted, not copied.
        norvane::Fill( sprite, 1, 0, width - 2, height, 40 );
        // The two fills overlap in a cross that misses just the four corner pixels, which keep the
        // state reset() gave them.
        norvane::Fill( sprite, 0, 1, width, height - 2, 40 );
        norvane::Fill( sprite, 2, 2, width - 4, height - 4, face );

        // A quarter of the shorter side but at least 4 pixels: 16 on a 64 x 64 plate, 7 on one of
        // 28 x 30.
        const int32_t markSize = std::max( 4, std::min( width, height ) / 4 );
        const auto step = static_cast<int32_t>( index % 5 );
        // Step 0 puts the mark at the lower left and step 4 at the upper right, always 3 pixels or
        // more from the edge. On a 64 x 64 plate markX runs 3, 13, 24, 34, 45 while markY runs the
        // other way.
        const int32_t markX = 3 + ( width - 6 - markSize ) * step / 4;
        const int32_t markY = 3 + ( height - 6 - markSize ) * ( 4 - step ) / 4;
        // The colour stays within 60 to 119. Place repeats every 5 indexes and colour every 60, so
        // index 5 sits where index 0 does but has colour 95 instead of 60; from index 60 on, only
        // the face can tell plates apart.
        norvane::Fill( sprite, markX, markY, markSize, markSize, static_cast<uint8_t>( 60 + ( index * 7 ) % 60 ) );
        return sprite;
    }

    Sprite solidElementSprite( const int32_t width, const int32_t height, const uint8_t colour )
    {
        Sprite sprite( width, height );
        sprite.fill( colour );
        return sprite;
    }

    // A button with an arrow pointing up or down; pressed, it is darker and the arrow one pixel lower.
    Sprite listArrowButton( const bool up, const bool pressed )
    {
        constexpr int32_t size = 16;
        Sprite sprite = solidElementSprite( size, size, pressed ? 112 : 176 );
        norvane::Fill( sprite, 0, 0, size, 1, 40 );
        norvane::Fill( sprite, 0, size - 1, size, 1, 40 );
        norvane::Fill( sprite, 0, 0, 1, size, 40 );
        norvane::Fill( sprite, size - 1, 0, 1, size, 40 );
        const int32_t shift = pressed ? 1 : 0;
        for ( int32_t row = 0; row < 6; ++row ) {
            const int32_t half = up ? row : 5 - row;
            // Each row is an even number of pixels wide, 2 at the tip and 12 at the base, which
            // centres the arrow on the 16 pixel button. The base spans x 2 to 13; pressed, the
            // rows run from y 6 to 11 instead of 5 to 10.
            norvane::Fill( sprite, 8 - half - 1, 5 + row + shift, 2 * half + 2, 1, 188 );
        }
        return sprite;
    }
} // namespace

namespace kit {
    std::vector<Sprite> datasetListBoxSheet()
    {
        std::vector<Sprite> sprites{ solidElementSprite( 256, 6, 40 ), solidElementSprite( 256, 8, 150 ),
                                     solidElementSprite( 256, 6, 40 ) };
        // Sides of the middle piece in the colour of the pieces before and after it, 3 pixels each
        // at x 0 to 2 and 253 to 255.
        norvane::Fill( sprites[1], 0, 0, 3, 8, 40 );
        norvane::Fill( sprites[1], 253, 0, 3, 8, 40 );
        // Sprites 3 to 6: up released, up pressed, down released, down pressed.
        sprites.push_back( listArrowButton( true, false ) );
        sprites.push_back( listArrowButton( true, true ) );
        sprites.push_back( listArrowButton( false, false ) );
        sprites.push_back( listArrowButton( false, true ) );
        // Sprites 7 to 9 repeat the three-piece pattern at the width of the arrow buttons; the
        // slider follows as sprite 10, 4 pixels narrower than they are.
        sprites.push_back( solidElementSprite( 16, 6, 40 ) );
        sprites.push_back( solidElementSprite( 16, 8, 96 ) );
        sprites.push_back( solidElementSprite( 16, 6, 40 ) );
        Sprite slider = solidElementSprite( 12, 20, 188 );
        norvane::Fill( slider, 2, 2, 8, 16, 226 );
        sprites.push_back( slider );
        return sprites;
    }

    std::vector<Sprite> datasetArtifactSheet()
    {
        // Sprite 0 is a solid block in the marker colour, so the plate of id n is sprite n + 1.
        std::vector<Sprite> sprites{ solidElementSprite( 64, 64, widgetMarkerColour ) };
        for ( uint32_t id = 0; id < 103; ++id ) {
            // Faces repeat every 40 ids and marks every 60, so a whole plate would repeat only
            // after 120, more than the 103 drawn here. Ids 0 and 60 share a mark but have faces
            // 130 and 150.
            sprites.push_back( elementPlate( 64, 64, static_cast<uint8_t>( 130 + id % 40 ), id ) );
        }
        return sprites;
    }

    std::vector<Sprite> datasetResourceSheet()
    {
        std::vector<Sprite> sprites;
        for ( uint32_t i = 0; i < 7; ++i ) {
            // The remainders give seven different sizes, from 40 x 26 for the first to 48 x 32 for
            // the third.
            sprites.push_back( elementPlate( static_cast<int32_t>( 40 + i * 4 % 10 ), static_cast<int32_t>( 26 + i * 3 % 9 ),
                                             static_cast<uint8_t>( 200 + i * 3 ), i ) );
        }
        // The artifact frame: a ring 6 pixels wide around the 64 x 64 picture.
        Sprite frame = solidElementSprite( 76, 76, 40 );
        // Each fill paints over the one before, so they must go from the outside in: 2 pixels of
        // edge, 4 of ring, then the opening. The frame is sprite 7.
        norvane::Fill( frame, 2, 2, 72, 72, 188 );
        norvane::Fill( frame, 6, 6, 64, 64, 20 );
        sprites.push_back( frame );
        return sprites;
    }

    std::vector<Sprite> datasetLuckMoraleSheet()
    {
        // The indexes 0 to 4 put the mark in each of its five places once, so plates of equal size
        // differ in more than their face.
        return { elementPlate( 28, 30, 226, 0 ), elementPlate( 28, 30, 94, 1 ), elementPlate( 30, 28, 214, 2 ),
                 elementPlate( 30, 28, 82, 3 ), elementPlate( 36, 32, 170, 4 ) };
    }

    std::vector<Sprite> datasetPrimarySkillSheet()
    {
        std::vector<Sprite> sprites;
        for ( uint32_t i = 0; i < 4; ++i ) {
            sprites.push_back( elementPlate( 60, 52, static_cast<uint8_t>( 230 + i * 4 ), i ) );
        }
        Sprite card = solidElementSprite( 100, 100, 40 );
        norvane::Fill( card, 2, 2, 96, 96, 20 );
        // The card must come after the four plates, as sprite 4.
        sprites.push_back( card );
        return sprites;
    }

    std::vector<Sprite> datasetSecondarySkillSheet()
    {
        std::vector<Sprite> sprites{ solidElementSprite( 44, 40, 59 ) };
        // Counting starts at 1 because the solid block already holds place 0, which keeps i equal
        // to the sprite number. The card then becomes sprite 15.
        for ( uint32_t i = 1; i < 15; ++i ) {
            sprites.push_back( elementPlate( 44, 40, static_cast<uint8_t>( 140 + i * 3 ), i ) );
        }
        Sprite card = solidElementSprite( 80, 72, 40 );
        norvane::Fill( card, 2, 2, 76, 68, 24 );
        sprites.push_back( card );
        return sprites;
    }

    std::vector<Sprite> datasetSpellSheet()
    {
        std::vector<Sprite> sprites;
        for ( uint32_t i = 0; i < 60; ++i ) {
            // Widths run from 36 to 54 and heights from 30 to 42; spell 4, for example, is 37 x 32
            // with face 104. The faces, 100 to 159, are all different, so the face alone
            // identifies a spell.
            sprites.push_back( elementPlate( static_cast<int32_t>( 36 + ( i * 5 ) % 19 ), static_cast<int32_t>( 30 + ( i * 7 ) % 13 ),
                                             static_cast<uint8_t>( 100 + i ), i ) );
        }
        return sprites;
    }

    std::vector<AggEntry> datasetElementEntries()
    {
        // Pairs the name that the program looks up for an ICN id with the encoded sheet, so the
        // two cannot drift apart.
        const auto entry = []( const int icnId, const std::vector<Sprite> & sprites ) {
            return AggEntry{ ICN::GetString( icnId ), icnSheetOf( sprites ) };
        };
        return { entry( ICN::LISTBOX, datasetListBoxSheet() ),       entry( ICN::ARTIFACT, datasetArtifactSheet() ),
                 entry( ICN::RESOURCE, datasetResourceSheet() ),     entry( ICN::EXPMRL, datasetLuckMoraleSheet() ),
                 entry( ICN::PRIMSKIL, datasetPrimarySkillSheet() ), entry( ICN::SECSKILL, datasetSecondarySkillSheet() ),
                 entry( ICN::SPELLS, datasetSpellSheet() ) };
    }
} // namespace kit
