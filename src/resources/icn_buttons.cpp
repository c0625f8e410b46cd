#include "icn_generated.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "agg_image.h"
#include "icn.h"
#include "image.h"
#include "image_tool.h"
#include "pal.h"

// Every button is assembled from pieces of the data set's own buttons. Sources are fetched through the store, so they
// arrive corrected where a correction exists, and a missing one is the empty error sprite: a copy of it is empty and
// drawing from it changes nothing, so a button whose background is missing stays empty instead of failing.

namespace {
    using norvane::Image;
    using norvane::Sprite;

    // The sheets this file builds.
    enum ButtonSheet : int
    {
        BATTLE_PANEL_TEXT = 876,
        BATTLE_PANEL_ICON = 877,
        WELL_BUTTON = norvane::AGG::WELL_BUY_ALL_BUTTON,
        GAME_INFO_BUTTON = 879,
        BATTLE_ONLY_BUTTON = 880,
        GIFT_BUTTON_GOOD = 881,
        GIFT_BUTTON_EVIL = 882,
        RECRUIT_SECOND_BUTTON = 883,
        SHORT_CONFIRM_GOOD = 891,
        SHORT_CANCEL_GOOD = 892,
        SUMMARY_BUTTON_GOOD = 893,
        SHORT_CONFIRM_EVIL = 894,
        SHORT_CANCEL_EVIL = 895,
        SUMMARY_BUTTON_EVIL = 896,
        SPLIT_FIRST_GOOD = 897,
        SPLIT_SECOND_GOOD = 898,
        SPLIT_FIRST_EVIL = 899,
        SPLIT_SECOND_EVIL = 900,
        HERO_SCREEN_DISABLED = norvane::AGG::HERO_SCREEN_DISMISS_DISABLED,
        NEW_GAME_DISABLED = 906,
        RECRUIT_DISABLED = 907,
        DIALOG_BUTTON_GOOD = 914,
        DIALOG_SECOND_BUTTON_GOOD = 915,
        DIALOG_BUTTON_EVIL = 916,
        DIALOG_SECOND_BUTTON_EVIL = 917
    };

    // Sprite 0 of a two-sprite button is the released look, sprite 1 the pressed one.
    constexpr uint32_t released = 0;
    constexpr uint32_t pressed = 1;

    // An area of a source sprite and where it goes.
    struct ButtonPiece
    {
        int sheet;
        uint32_t index;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        int32_t toX;
        int32_t toY;
    };

    const Sprite & source( const int sheet, const uint32_t index )
    {
        return norvane::AGG::GetICN( sheet, index );
    }

    // With transparency: only the piece's visible pixels land.
    void drawPiece( const ButtonPiece & piece, Image & target )
    {
        norvane::Blit( source( piece.sheet, piece.index ), piece.x, piece.y, target, piece.toX, piece.toY, piece.width, piece.height );
    }

    // Verbatim, both layers: the piece's outline replaces the target's.
    void copyPiece( const ButtonPiece & piece, Image & target )
    {
        norvane::Copy( source( piece.sheet, piece.index ), piece.x, piece.y, target, piece.toX, piece.toY, piece.width, piece.height );
    }

    // Recolours without touching how the pixel is drawn.
    void setColour( Image & image, const int32_t x, const int32_t y, const uint8_t colour )
    {
        if ( x < 0 || y < 0 || x >= image.width() || y >= image.height() ) {
            return;
        }
        image.image()[static_cast<size_t>( y ) * static_cast<size_t>( image.width() ) + static_cast<size_t>( x )] = colour;
    }

    // Short campaign-style buttons: the released picture is cut to the pressed picture's size and takes its outline.
    struct ShortButton
    {
        int id;
        int sheet;
        uint32_t releasedIndex;
        int32_t cropX;
        int32_t width;
    };

    constexpr int32_t shortButtonHeight = 25;

    constexpr std::array<ShortButton, 6> shortButtons = { {
        { SHORT_CONFIRM_GOOD, ICN::CAMPXTRG, 4, 6, 96 },
        { SHORT_CANCEL_GOOD, ICN::CAMPXTRG, 6, 6, 96 },
        { SUMMARY_BUTTON_GOOD, ICN::CAMPXTRG, 2, 6, 108 },
        { SHORT_CONFIRM_EVIL, ICN::CAMPXTRE, 4, 4, 96 },
        { SHORT_CANCEL_EVIL, ICN::CAMPXTRE, 6, 4, 96 },
        { SUMMARY_BUTTON_EVIL, ICN::CAMPXTRE, 2, 4, 108 },
    } };

    std::vector<Sprite> buildShortButton( const ShortButton & button )
    {
        std::vector<Sprite> sprites( 2 );
        sprites[released] = norvane::Crop( source( button.sheet, button.releasedIndex ), button.cropX, 0, button.width, shortButtonHeight );
        sprites[released].setPosition( 0, 0 );
        sprites[pressed] = source( button.sheet, button.releasedIndex + 1 );
        sprites[pressed].setPosition( 0, 0 );
        // Pictures of different sizes keep their own outlines.
        norvane::CopyTransformLayer( sprites[pressed], sprites[released] );
        return sprites;
    }

    // Troop split buttons: a narrow background cut from a wide standard button, with a caption pieced together from
    // other buttons' captions.
    constexpr int32_t splitButtonWidth = 60;
    constexpr int32_t splitButtonHeight = 25;
    constexpr size_t maxSplitPieces = 4;
    constexpr size_t maxSplitDots = 3;

    struct Dot
    {
        int32_t x;
        int32_t y;
    };

    struct SplitButton
    {
        int id;
        int background;
        std::array<ButtonPiece, maxSplitPieces> releasedPieces;
        size_t releasedCount;
        std::array<ButtonPiece, maxSplitPieces> pressedPieces;
        size_t pressedCount;
        // Pressed-caption pixels recoloured to blend the joins of its pieces.
        std::array<Dot, maxSplitDots> dots;
        size_t dotCount;
    };

    // The colour of the joins of the evil pressed captions.
    constexpr uint8_t splitDotColour = 21;

    constexpr std::array<SplitButton, 4> splitButtons = { {
        { SPLIT_FIRST_GOOD,
          ICN::SYSTEM,
          { { { ICN::RECRUIT, 4, 9, 2, 52, 19, 4, 2 } } },
          1,
          { { { ICN::RECRUIT, 5, 9, 2, 53, 19, 3, 2 } } },
          1,
          {},
          0 },
        { SPLIT_SECOND_GOOD,
          ICN::SYSTEM,
          { { { ICN::RECRUIT, 4, 9, 2, 21, 19, 4, 2 },
              { ICN::APANEL, 4, 23, 21, 8, 14, 28, 5 },
              { ICN::APANEL, 4, 31, 21, 17, 14, 39, 5 } } },
          3,
          { { { ICN::RECRUIT, 5, 9, 3, 19, 17, 3, 3 },
              { ICN::APANEL, 5, 21, 22, 8, 14, 25, 6 },
              { ICN::APANEL, 5, 30, 21, 17, 15, 37, 5 } } },
          3,
          {},
          0 },
        { SPLIT_FIRST_EVIL,
          ICN::SYSTEME,
          { { { ICN::CPANELE, 0, 46, 28, 19, 14, 6, 5 },
              { ICN::CSPANBTE, 0, 49, 5, 13, 14, 25, 5 },
              { ICN::CSPANBTE, 0, 62, 10, 2, 9, 38, 10 },
              { ICN::LGNDXTRE, 4, 28, 5, 15, 14, 41, 5 } } },
          4,
          { { { ICN::CPANELE, 1, 45, 29, 19, 14, 4, 6 },
              { ICN::CSPANBTE, 1, 49, 6, 12, 14, 23, 6 },
              { ICN::CSPANBTE, 1, 61, 11, 3, 9, 35, 11 },
              { ICN::LGNDXTRE, 5, 26, 4, 15, 16, 38, 4 } } },
          4,
          { { { 53, 5 }, { 22, 10 }, { 4, 16 } } },
          3 },
        { SPLIT_SECOND_EVIL,
          ICN::SYSTEME,
          { { { ICN::CPANELE, 0, 46, 28, 19, 14, 6, 5 },
              { ICN::APANELE, 4, 23, 21, 8, 14, 28, 5 },
              { ICN::APANELE, 4, 31, 21, 17, 14, 39, 5 } } },
          3,
          { { { ICN::CPANELE, 1, 45, 29, 19, 14, 4, 6 },
              { ICN::APANELE, 5, 21, 22, 8, 14, 25, 6 },
              { ICN::APANELE, 5, 30, 21, 17, 15, 37, 5 } } },
          3,
          { { { 22, 10 }, { 4, 16 }, { 22, 19 } } },
          3 },
    } };

    // The left part and the right edge of a wider standard button. What the source cannot fill stays transparent.
    Image splitBackground( const Sprite & wideButton )
    {
        Image background( splitButtonWidth, splitButtonHeight );
        background.reset();
        norvane::Copy( wideButton, 0, 0, background, 0, 0, 53, splitButtonHeight );
        norvane::Copy( wideButton, 89, 0, background, 53, 0, 7, splitButtonHeight );
        return background;
    }

    std::vector<Sprite> buildSplitButton( const SplitButton & button )
    {
        const Image pressedBackground = splitBackground( source( button.background, 12 ) );
        Image releasedPicture = splitBackground( source( button.background, 11 ) );
        for ( size_t i = 0; i < button.releasedCount; ++i ) {
            copyPiece( button.releasedPieces[i], releasedPicture );
        }

        std::vector<Sprite> sprites( 2 );
        sprites[released] = Sprite( pressedBackground, 0, 0 );
        norvane::Blit( releasedPicture, sprites[released] );

        sprites[pressed] = Sprite( pressedBackground, 0, 0 );
        for ( size_t i = 0; i < button.pressedCount; ++i ) {
            copyPiece( button.pressedPieces[i], sprites[pressed] );
        }
        for ( size_t i = 0; i < button.dotCount; ++i ) {
            setColour( sprites[pressed], button.dots[i].x, button.dots[i].y, splitDotColour );
        }
        return sprites;
    }

    // Marketplace gift button: the trading post's button with a caption made of letters of other buttons.
    std::vector<Sprite> buildGiftButton( const bool isEvil )
    {
        const int tradePost = isEvil ? ICN::TRADPOSE : ICN::TRADPOST;
        const int system = isEvil ? ICN::SYSTEME : ICN::SYSTEM;
        const int castlePanel = isEvil ? ICN::CPANELE : ICN::CPANEL;
        const int adventurePanel = isEvil ? ICN::APANELE : ICN::APANEL;

        std::vector<Sprite> sprites( 2 );
        for ( uint32_t state = released; state <= pressed; ++state ) {
            const int32_t i = static_cast<int32_t>( state );
            Sprite & sprite = sprites[state];
            sprite = source( tradePost, 17 + state );

            const ButtonPiece pieces[] = {
                { system, 11 + state, 10, 6, 72, 15, 6, 4 },
                { castlePanel, state, 18 - i, 27, 15, 15, 20 - i, 4 },
                { adventurePanel, 4 + state, 22 - i, 20, 9, 15, 36 - i, 4 },
                { adventurePanel, 4 + state, 48 - i, 20, 13, 15, 46 - i, 4 },
                { castlePanel, 6 + state, 59 - i, 21, 14, 14, 60 - i, 5 },
            };
            for ( const ButtonPiece & piece : pieces ) {
                drawPiece( piece, sprite );
            }
        }
        return sprites;
    }

    // Buttons of the battle screen's control panel: a text bar button whose caption is replaced.
    std::vector<Sprite> buildBattlePanelButton( const bool withIcon )
    {
        // The icon is an adventure button's picture at half its size.
        constexpr int32_t iconSide = 14;

        std::vector<Sprite> sprites( 2 );
        for ( uint32_t state = released; state <= pressed; ++state ) {
            Sprite & sprite = sprites[state];
            sprite = source( ICN::TEXTBAR, 4 + state );
            drawPiece( { ICN::SYSTEM, 11 + state, 3, 8, 43, 14, 3, 1 }, sprite );

            if ( !withIcon ) {
                drawPiece( { ICN::TEXTBAR, state, 3, 10, 43, 14, 3, 0 }, sprite );
                continue;
            }

            const Sprite icon = norvane::Crop( source( ICN::ADVBTNS, 8 + state ), 5, 4, 28, 28 );
            Image smallIcon( icon.width() / 2, icon.height() / 2 );
            if ( smallIcon.empty() ) {
                continue;
            }
            norvane::Resize( icon, smallIcon, false );
            norvane::Blit( smallIcon, 0, 0, sprite, ( sprite.width() - iconSide ) / 2, 0, iconSide, iconSide );
        }
        return sprites;
    }

    // Button of the castle well screen.
    std::vector<Sprite> buildWellButton()
    {
        std::vector<Sprite> sprites( 2 );
        for ( uint32_t state = released; state <= pressed; ++state ) {
            Sprite & sprite = sprites[state];
            sprite = source( ICN::WELLXTRA, state );
            drawPiece( { ICN::SYSTEM, 11 + state, 10, 6, 52, 14, 6, 2 }, sprite );
            drawPiece( { ICN::RECRUIT, 4 + state, 12, 6, 50, 12, 7, 3 }, sprite );
        }
        return sprites;
    }

    // Button of the game information dialog: the short confirm button with another caption.
    std::vector<Sprite> buildGameInfoButton()
    {
        std::vector<Sprite> sprites( 2 );
        sprites[released] = source( SHORT_CONFIRM_GOOD, released );
        drawPiece( { ICN::BTNDCCFG, 4, 31, 20, 77, 16, 10, 4 }, sprites[released] );
        sprites[pressed] = source( SHORT_CONFIRM_GOOD, pressed );
        drawPiece( { ICN::BTNDCCFG, 5, 30, 20, 77, 16, 9, 4 }, sprites[pressed] );
        return sprites;
    }

    // "Battle Only" button of the new-game screen: the old caption is painted over with the button's flat colour and
    // the new one is spelt with letters of other new-game buttons.
    std::vector<Sprite> buildBattleOnlyButton()
    {
        std::vector<Sprite> sprites( 2 );
        for ( uint32_t state = released; state <= pressed; ++state ) {
            const int32_t i = static_cast<int32_t>( state );
            Sprite & sprite = sprites[state];
            sprite = source( ICN::BTNNEWGM, 6 + state );

            Image blank( 83, 23 );
            blank.fill( state == released ? norvane::GetColorId( 216, 184, 152 ) : norvane::GetColorId( 184, 136, 96 ) );
            norvane::Copy( blank, 0, 0, sprite, 28, 18, blank.width(), blank.height() );

            const ButtonPiece pieces[] = {
                { ICN::BTNCMPGN, state, 41 - i, 28, 28, 14, 30 - i, 13 },     { ICN::BTNNEWGM, state, 25 - i, 13, 13, 14, 57 - i, 13 },
                { ICN::BTNNEWGM, state, 25 - i, 13, 13, 14, 70 - i, 13 },     { ICN::BTNNEWGM, 6 + state, 97 - i, 21, 13, 14, 83 - i, 13 },
                { ICN::BTNNEWGM, 6 + state, 86 - i, 21, 13, 14, 96 - i, 13 }, { ICN::BTNDCCFG, 4 + state, 44 - i, 21, 31, 14, 40 - i, 28 },
                { ICN::BTNHOTST, state, 47 - i, 21, 12, 13, 71 - i, 28 },     { ICN::BTNHOTST, state, 72 - i, 21, 13, 13, 84 - i, 28 },
            };
            for ( const ButtonPiece & piece : pieces ) {
                drawPiece( piece, sprite );
            }
        }
        return sprites;
    }

    // Second caption button of the recruit dialog.
    std::vector<Sprite> buildRecruitButton()
    {
        std::vector<Sprite> sprites( 2 );
        for ( uint32_t state = released; state <= pressed; ++state ) {
            const int32_t i = static_cast<int32_t>( state );
            Sprite & sprite = sprites[state];
            sprite = source( ICN::RECRUIT, 4 + state );
            drawPiece( { ICN::SYSTEM, 11 + state, 10, 6 + i, 31, 15, 30 - 2 * i, 5 + i }, sprite );
            copyPiece( { ICN::APANEL, 4 + state, 23 - i, 22 + i, 8, 14, 33 - i, 6 + i }, sprite );
            copyPiece( { ICN::APANEL, 4 + state, 31 - i, 22 + i, 17, 14, 44 - i, 6 + i }, sprite );
        }
        return sprites;
    }

    // Disabled looks: the released picture darkened, except for the pixels the released and pressed pictures share
    // (the frame), which keep their colours.
    struct DisabledButton
    {
        int id;
        int sheet;
        uint32_t releasedIndex;
        uint32_t pressedIndex;
    };

    constexpr std::array<DisabledButton, 3> disabledButtons = { {
        { HERO_SCREEN_DISABLED, ICN::HSBTNS, 0, 1 },
        { NEW_GAME_DISABLED, ICN::BTNNEWGM, 2, 3 },
        { RECRUIT_DISABLED, ICN::RECRUIT, 4, 5 },
    } };

    std::vector<Sprite> buildDisabledButton( const DisabledButton & button )
    {
        // Copies, so that no reference into the store is held while it loads another sprite.
        const Sprite releasedPicture = source( button.sheet, button.releasedIndex );
        const Sprite pressedPicture = source( button.sheet, button.pressedIndex );

        std::vector<Sprite> sprites( 1 );
        sprites[0] = releasedPicture;
        norvane::ApplyPalette( sprites[0], PAL::GetPalette( PAL::PaletteType::DARKENING ) );

        Image common = norvane::ExtractCommonPattern( { &releasedPicture, &pressedPicture } );
        for ( int pass = 0; pass < 3; ++pass ) {
            common = norvane::FilterOnePixelNoise( common );
        }
        norvane::Blit( common, sprites[0] );
        return sprites;
    }

    // Adventure buttons for dialogs: their background colour (and the pressed picture's darker rim) made transparent.
    struct DialogButton
    {
        int id;
        int sheet;
        uint32_t releasedIndex;
        uint32_t pressedIndex;
        // The evil pressed picture is laid on a square of the background colour, which its rim no longer covers.
        bool hasBackdrop;
    };

    constexpr std::array<DialogButton, 4> dialogButtons = { {
        { DIALOG_BUTTON_GOOD, ICN::ADVBTNS, 0, 1, false },
        { DIALOG_SECOND_BUTTON_GOOD, ICN::ADVBTNS, 4, 5, false },
        { DIALOG_BUTTON_EVIL, ICN::ADVEBTNS, 0, 1, true },
        { DIALOG_SECOND_BUTTON_EVIL, ICN::ADVEBTNS, 4, 5, true },
    } };

    constexpr uint8_t dialogBackgroundColour = 36;
    constexpr uint8_t dialogRimColour = 61;

    std::vector<Sprite> buildDialogButton( const DialogButton & button )
    {
        std::vector<Sprite> sprites( 2 );
        sprites[released] = source( button.sheet, button.releasedIndex );
        norvane::AddTransparency( sprites[released], dialogBackgroundColour );

        Sprite pressedPicture = source( button.sheet, button.pressedIndex );
        norvane::AddTransparency( pressedPicture, dialogBackgroundColour );
        norvane::AddTransparency( pressedPicture, dialogRimColour );
        if ( !button.hasBackdrop ) {
            sprites[pressed] = std::move( pressedPicture );
            return sprites;
        }

        Sprite & sprite = sprites[pressed];
        sprite = Sprite( pressedPicture.width(), pressedPicture.height(), pressedPicture.x(), pressedPicture.y() );
        sprite.reset();
        norvane::Fill( sprite, 1, 4, 31, 31, dialogBackgroundColour );
        norvane::Blit( pressedPicture, sprite );
        return sprites;
    }

    // The sheet of an id built here; nothing for any other id, whose sources are then not even loaded.
    std::optional<std::vector<Sprite>> buildButtonSheet( const int icnId )
    {
        switch ( icnId ) {
            case BATTLE_PANEL_TEXT:
                return buildBattlePanelButton( false );
            case BATTLE_PANEL_ICON:
                return buildBattlePanelButton( true );
            case WELL_BUTTON:
                return buildWellButton();
            case GAME_INFO_BUTTON:
                return buildGameInfoButton();
            case BATTLE_ONLY_BUTTON:
                return buildBattleOnlyButton();
            case GIFT_BUTTON_GOOD:
                return buildGiftButton( false );
            case GIFT_BUTTON_EVIL:
                return buildGiftButton( true );
            case RECRUIT_SECOND_BUTTON:
                return buildRecruitButton();
            default:
                break;
        }

        for ( const ShortButton & button : shortButtons ) {
            if ( button.id == icnId ) {
                return buildShortButton( button );
            }
        }
        for ( const SplitButton & button : splitButtons ) {
            if ( button.id == icnId ) {
                return buildSplitButton( button );
            }
        }
        for ( const DisabledButton & button : disabledButtons ) {
            if ( button.id == icnId ) {
                return buildDisabledButton( button );
            }
        }
        for ( const DialogButton & button : dialogButtons ) {
            if ( button.id == icnId ) {
                return buildDialogButton( button );
            }
        }
        return std::nullopt;
    }
} // namespace

namespace norvane::AGG {
    bool generateButtonSheet( const int icnId )
    {
        std::optional<std::vector<Sprite>> sprites = buildButtonSheet( icnId );
        if ( !sprites ) {
            return false;
        }
        // The id's previous list is replaced as a whole.
        icnSheet( icnId ) = std::move( *sprites );
        return true;
    }
} // namespace norvane::AGG
