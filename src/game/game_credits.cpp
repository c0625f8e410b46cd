/*
 * Shows four pages in a cycle, each faded in from black, held and faded out, until a key, a mouse
 * click or the end of event handling stops it. The constructor draws the pages and the version
 * strip once; from then on a tick only recolours and copies finished images. Each tick composes
 * the frame for the current alpha, scales it to the display and then lets advance move the fade,
 * so compose works with values advance has already brought into range. All positions refer to a
 * fixed 640 x 480 frame.
 */
#include "game_credits.h"

#include <algorithm>
#include <string>
#include <vector>

#include "agg_async.h"
#include "agg_image.h"
#include "cursor.h"
#include "game_delays.h"
#include "icn.h"
#include "image_tool.h"
#include "localevent.h"
#include "mus.h"
#include "pal.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "translations.h"
#include "ui_text.h"

namespace {
    constexpr int32_t creditsWidth = 640;
    constexpr int32_t creditsHeight = 480;
    constexpr uint64_t creditsTickMs = 50;
    constexpr int creditsAlphaStep = 5;
    // A page stays fully shown while the hold count has not passed this.
    constexpr int creditsHoldTicks = 100;

    // The first two pages are laid out in three columns of this width.
    constexpr int32_t creditsColumnWidth = 200;
    // Columns of 200 with 6 pixels between them: 14 to 214, 220 to 420 and 426 to 626, which
    // leaves 14 pixels free at both edges.
    constexpr int32_t creditsColumns[] = { 14, 220, 426 };
    // Page 2 keeps its left part for the ways to reach the project.
    constexpr int32_t creditsContactWidth = 425;

    // The pages name no persons and no addresses: the project has no public address, so its name stands there.
    const char * const creditsProjectPlace = "the norvane project";

    // Returns the first y under the drawn text. Callers pass it on as the next y, so boxes stack
    // correctly whatever number of lines a translation wraps to.
    int32_t creditsTextBox( const std::string & text, const int font, const int32_t width, const int32_t x, const int32_t y,
                            norvane::Image & page )
    {
        TextBox box( text, font, static_cast<uint32_t>( width ) );
        box.Blit( x, y, page );
        return y + box.h();
    }

    // A heading over the lines under it, both centred in the box; returns the y under the lines.
    int32_t creditsBlock( const char * heading, const int headingFont, const std::string & lines, const int linesFont, const int32_t width,
                          const int32_t x, const int32_t y, norvane::Image & page )
    {
        // Only the heading is translated here; `lines` is drawn as given, so a caller that wants
        // it translated does that first.
        const int32_t below = creditsTextBox( Translation::gettext( heading ), headingFont, width, x, y, page );
        return creditsTextBox( lines, linesFont, width, x, below, page );
    }

    // A creature's frame drawn with its own offset from an anchor point, mirrored about it when asked.
    void creditsCreature( const int icnId, const uint32_t frame, const int32_t x, const int32_t y, norvane::Image & page,
                          const bool mirror = false )
    {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( icnId, frame );
        // Mirroring flips the sprite's extent about x. With an offset of -10, a width of 30 and x
        // = 250, the plain frame covers 240 to 270 and the mirrored one starts at 250 + 10 - 30 =
        // 230 and covers 230 to 260.
        const int32_t left = mirror ? x - sprite.x() - sprite.width() : x + sprite.x();
        norvane::Blit( sprite, page, left, y + sprite.y(), mirror );
    }

    // A page the size of the area under the strip over a battle background.
    norvane::Image creditsPage( const int backgroundIcn, const int32_t height )
    {
        norvane::Image page( creditsWidth, height );
        // Opaque everywhere: copied and recoloured whole, never blitted through a transform layer.
        page._disableTransformLayer();
        page.fill( 0 );
        norvane::Blit( norvane::AGG::GetICN( backgroundIcn, 0 ), page, 0, 0 );
        return page;
    }

    // Works with fixed positions and ignores the y that creditsBlock returns, so the creatures and
    // the lower blocks keep their places however many lines a translation takes.
    norvane::Image generateFirstPage( const int32_t height )
    {
        norvane::Image page = creditsPage( ICN::CBKGLAVA, height );

        creditsBlock( "Project Coordination and Core Development", LegacyFont::YELLOW_NORMAL, "The norvane core team", LegacyFont::NORMAL,
                      creditsColumnWidth, creditsColumns[0], 10, page );
        creditsBlock( "QA and Support", LegacyFont::YELLOW_NORMAL, "Everyone who tests norvane and helps its players", LegacyFont::NORMAL,
                      creditsColumnWidth, creditsColumns[1], 10, page );
        creditsBlock( "Development", LegacyFont::YELLOW_NORMAL, "Everyone who writes code for norvane", LegacyFont::NORMAL,
                      creditsColumnWidth, creditsColumns[2], 10, page );

        creditsCreature( ICN::DRAGBLAK, 5, 120, 190, page );
        creditsCreature( ICN::CYCLOPS, 38, 320, 190, page );
        creditsCreature( ICN::PALADIN2, 23, 520, 190, page );

        const Text visit( Translation::gettext( "Visit us at " ), LegacyFont::NORMAL );
        const Text place( creditsProjectPlace, LegacyFont::YELLOW_NORMAL );
        // The two texts differ in colour but are centred as one line: widths of 80 and 120 start
        // at ( 640 - 200 ) / 2 = 220, and the second follows at 300.
        const int32_t visitLeft = ( creditsWidth - visit.w() - place.w() ) / 2;
        visit.Blit( visitLeft, 205, page );
        place.Blit( visitLeft + visit.w(), 205, page );

        creditsBlock( "Special Thanks to", LegacyFont::YELLOW_NORMAL,
                      "The translators, artists and testers of norvane " +
                          std::string( Translation::gettext( "and many other contributors!" ) ),
                      LegacyFont::NORMAL, creditsColumnWidth, creditsColumns[0], 240, page );
        creditsBlock( "Original project before 0.7", LegacyFont::YELLOW_SMALL, "The first authors of the project", LegacyFont::SMALL,
                      creditsColumnWidth, creditsColumns[2], 240, page );

        creditsCreature( ICN::MAGE1, 24, 320, 320, page );
        // One frame drawn twice, the second time mirrored, with anchors 70 pixels to either side
        // of 320, which makes a symmetric pair.
        creditsCreature( ICN::ARCH_MSL, 4, 250, 300, page );
        creditsCreature( ICN::ARCH_MSL, 4, 390, 300, page, true );
        creditsCreature( ICN::HYDRA, 11, 120, 420, page );
        creditsCreature( ICN::GOBLIN, 27, 520, 420, page );
        return page;
    }

    norvane::Image generateOriginalCreditsFirstPage( const int32_t height, const std::string & title )
    {
        norvane::Image page = creditsPage( ICN::CBKGWATR, height );
        // Comes before any text is drawn, so only the background is recoloured and the text keeps
        // its own colours.
        norvane::ApplyPalette( page, PAL::GetPalette( PAL::PaletteType::DARKENING ) );

        const Text heading( title, LegacyFont::NORMAL );
        heading.Blit( ( creditsWidth - heading.w() ) / 2, 10, page );

        // The roles stay untranslated in these lists because creditsBlock looks up each heading
        // itself.
        const char * const left[] = { "Designed and Directed", "Programming and Design", "Executive Producer", "Producer",
                                      "Additional Design",     "Additional Programming", "Musical Production", "Music and Sound Design" };
        const char * const right[] = { "Vocalists", "Art Director", "Assistant Art Director", "Artists" };
        const std::string neutral = Translation::gettext( "Members of the original team" );

        int32_t y = 35;
        for ( const char * role : left ) {
            // Each block starts where the one before it ended, so the order of the list is the
            // order down the page.
            y = creditsBlock( role, LegacyFont::YELLOW_NORMAL, neutral, LegacyFont::NORMAL, creditsWidth / 2, 0, y, page );
        }
        // The right half is a stack of its own and starts again at the height of the left one.
        y = 35;
        for ( const char * role : right ) {
            y = creditsBlock( role, LegacyFont::YELLOW_NORMAL, neutral, LegacyFont::NORMAL, creditsWidth / 2, creditsWidth / 2, y, page );
        }
        return page;
    }

    norvane::Image generateSecondPage( const int32_t height )
    {
        norvane::Image page = creditsPage( ICN::CBKGSWMP, height );

        // Centres a sprite in the left 425 pixels and returns the y under it, so that pictures and
        // text blocks can alternate in one stack. Unlike creditsCreature it leaves the sprite's
        // own offset out, since that would shift it off the centre.
        const auto centredInContacts = [&page]( const norvane::Sprite & sprite, const int32_t y ) {
            norvane::Blit( sprite, page, ( creditsContactWidth - sprite.width() ) / 2, y );
            return y + sprite.height();
        };

        int32_t y = 50;
        y = creditsBlock( "Support us at", LegacyFont::NORMAL, creditsProjectPlace, LegacyFont::YELLOW_NORMAL, 300,
                          ( creditsContactWidth - 300 ) / 2, y, page );
        y = centredInContacts( norvane::AGG::GetICN( ICN::CMBTCAPZ, 4 ), y + 5 ) + 10;

        y = creditsBlock( "Connect with us at", LegacyFont::NORMAL, creditsProjectPlace, LegacyFont::YELLOW_NORMAL, 290,
                          ( creditsContactWidth - 290 ) / 2, y, page );
        y = centredInContacts( norvane::AGG::GetICN( ICN::VAMPIRE2, 22 ), y + 5 ) + 10;

        y = creditsBlock( "Need help with the game?", LegacyFont::NORMAL, creditsProjectPlace, LegacyFont::YELLOW_NORMAL, 300,
                          ( creditsContactWidth - 300 ) / 2, y, page );
        // A copy, because GetICN hands out a const reference and the recolouring below must change
        // this picture only.
        norvane::Sprite tower( norvane::AGG::GetICN( ICN::TWNWUP_3, 0 ) );
        norvane::ApplyPalette( tower, 2 );
        centredInContacts( tower, y + 5 );

        const int32_t rightWidth = creditsWidth - creditsContactWidth;
        const int32_t below =
            creditsBlock( "Special Thanks to", LegacyFont::YELLOW_NORMAL,
                          "Everyone who supports norvane " + std::string( Translation::gettext( "and many-many other supporters!" ) ),
                          LegacyFont::NORMAL, rightWidth - 20, creditsContactWidth + 10, 105, page );

        const uint32_t portraits[] = { 0, 5, 10, 46 };
        int32_t x = creditsContactWidth + 20;
        for ( const uint32_t frame : portraits ) {
            const norvane::Sprite & portrait = norvane::AGG::GetICN( ICN::MONS32, frame );
            norvane::Blit( portrait, page, x, below + 15 );
            // The right part is 215 pixels wide, so the step is 175 / 4 = 43 and the four
            // portraits start at 445, 488, 531 and 574.
            x += ( rightWidth - 40 ) / 4;
        }

        const norvane::Sprite & mage = norvane::AGG::GetICN( ICN::MAGE2, 4 );
        const int32_t mageX = creditsContactWidth + ( rightWidth - mage.width() ) / 2;
        // Measured from the end of the text, like the portraits at `below + 15`, so both move down
        // together when the text above grows.
        const int32_t mageY = below + 70;
        norvane::Blit( mage, page, mageX, mageY );
        const Text question( "?", LegacyFont::YELLOW_NORMAL );
        // Centred over the picture, with its lower edge on the picture's top; a change of mageX or
        // mageY carries it along.
        question.Blit( mageX + ( mage.width() - question.w() ) / 2, mageY - question.h(), page );
        return page;
    }

    // Has the same layout as generateOriginalCreditsFirstPage with other roles and is given the
    // same title, so a change of spacing belongs in both.
    norvane::Image generateFourthPage( const int32_t height, const std::string & title )
    {
        norvane::Image page = creditsPage( ICN::CBKGWATR, height );
        norvane::ApplyPalette( page, PAL::GetPalette( PAL::PaletteType::DARKENING ) );

        const Text heading( title, LegacyFont::NORMAL );
        heading.Blit( ( creditsWidth - heading.w() ) / 2, 10, page );

        const char * const left[] = { "QA Manager", "QA", "Writing", "Manual and Helpfile" };
        const char * const right[] = { "Scenarios", "Special Thanks to" };
        const std::string neutral = Translation::gettext( "Members of the original team" );

        int32_t y = 35;
        for ( const char * role : left ) {
            y = creditsBlock( role, LegacyFont::YELLOW_NORMAL, neutral, LegacyFont::NORMAL, creditsWidth / 2, 0, y, page );
        }
        y = 35;
        for ( const char * role : right ) {
            y = creditsBlock( role, LegacyFont::YELLOW_NORMAL, neutral, LegacyFont::NORMAL, creditsWidth / 2, creditsWidth / 2, y, page );
        }
        return page;
    }
} // namespace

// Draws everything that stays the same during the show. _black is 256 x 1 because compose lays one
// pixel for each palette index over it; a narrower image would leave colours without a blended
// value.
Game::CreditsScreen::CreditsScreen() : _black( 256, 1 ), _frame( creditsWidth, creditsHeight )
{
    _black._disableTransformLayer();
    _black.fill( 0 );
    _frame.fill( 0 );

    // The pages are as high as the battle backgrounds; the strip takes what is left above them.
    const int32_t pageHeight = std::clamp( norvane::AGG::GetICN( ICN::CBKGLAVA, 0 ).height(), 0, creditsHeight );
    const std::string originalTitle = Translation::gettext( "The Original Team of Valdrath II" );
    // The order of these calls is the order of showing, as advance walks through the vector by
    // index.
    _pages.push_back( generateFirstPage( pageHeight ) );
    _pages.push_back( generateSecondPage( pageHeight ) );
    _pages.push_back( generateOriginalCreditsFirstPage( pageHeight, originalTitle ) );
    _pages.push_back( generateFourthPage( pageHeight, originalTitle ) );

    // A background 440 high leaves a strip of 40. One of 480 or more leaves nothing, _strip is not
    // sized, and compose then skips it and puts the page at the top.
    const int32_t stripHeight = creditsHeight - pageHeight;
    if ( stripHeight > 0 ) {
        _strip.resize( creditsWidth, stripHeight );
        _strip._disableTransformLayer();
        _strip.fill( 0 );
        const Text version( "Norvane (" + Settings::GetVersion() + ")", LegacyFont::YELLOW_NORMAL );
        version.Blit( ( creditsWidth - version.w() ) / 2, 15, _strip );
    }
}

// Draws the page, and the strip while it is still needed, into _frame at the current alpha. _frame
// keeps its pixels from tick to tick, which is why the strip can be left alone once it is drawn in
// full.
void Game::CreditsScreen::compose()
{
    const norvane::Image & page = _pages[_page];
    const int32_t top = _strip.height();

    // Everything fades against the black image, so one table per tick (each colour blended onto colour 0 with this
    // tick's alpha) recolours the whole frame exactly as blending every pixel would, at a fraction of the cost.
    std::vector<uint8_t> blended;
    if ( _alpha < 255 ) {
        // Pixel n of this row holds colour n, so after the blend pixel n of the result is the
        // faded form of colour n: just the lookup table ApplyPalette needs.
        norvane::Image row( 256, 1 );
        row._disableTransformLayer();
        for ( int32_t colour = 0; colour < 256; ++colour ) {
            row.image()[colour] = static_cast<uint8_t>( colour );
        }
        // The blend writes into its target, so it gets a copy and _black stays all 0 for the next
        // tick.
        norvane::Image black( _black );
        norvane::AlphaBlit( row, black, static_cast<uint8_t>( _alpha ) );
        blended.assign( black.image(), black.image() + 256 );
    }

    const auto drawFaded = [this, &blended]( const norvane::Image & in, const int32_t y ) {
        if ( in.empty() ) {
            return;
        }
        // An empty table stands for full alpha, where the colours go over unchanged and a plain
        // copy will do.
        if ( blended.empty() ) {
            norvane::Copy( in, 0, 0, _frame, 0, y, in.width(), in.height() );
        }
        else {
            norvane::ApplyPalette( in, 0, 0, _frame, 0, y, in.width(), in.height(), blended );
        }
    };

    // The strip fades in together with the first page only.
    if ( !_isFirstFadeInOver ) {
        drawFaded( _strip, 0 );
    }
    else if ( !_isStripDrawn ) {
        // advance sets the flag in the step that brings alpha to 255, so this last drawing is at
        // full brightness. Later fades touch only the area under the strip.
        drawFaded( _strip, 0 );
        _isStripDrawn = true;
    }
    drawFaded( page, top );
}

// Moves the fade on by one tick. From 0, alpha reaches 255 after 51 steps, the hold ends on its
// 101st tick, and the fade out is at 0 after 51 steps and turns the page on the 52nd. At 50 ms a
// tick that makes about ten seconds a page.
void Game::CreditsScreen::advance()
{
    switch ( _fade ) {
        case Fade::In:
            _alpha += creditsAlphaStep;
            if ( _alpha > 254 ) {
                // Matters once the step does not divide 255: steps of 10 would reach 260, which
                // the 8-bit cast in compose would turn into 4.
                _alpha = 255;
                _holdTicks = 0;
                _fade = Fade::Hold;
                _isFirstFadeInOver = true;
            }
            break;
        case Fade::Hold:
            ++_holdTicks;
            if ( _holdTicks > creditsHoldTicks ) {
                _fade = Fade::Out;
            }
            break;
        case Fade::Out:
            _alpha -= creditsAlphaStep;
            // Alpha 0 has been composed before this becomes true, so the page changes while its
            // area is black. The value goes back to 0 because -5 would become 251 in the 8-bit
            // cast and flash the new page up.
            if ( _alpha < 0 ) {
                // After the last page the index returns to 0, so the show has no end of its own.
                _page = ( _page + 1 ) % _pages.size();
                _alpha = 0;
                _fade = Fade::In;
            }
            break;
    }
}

void Game::CreditsScreen::tick()
{
    compose();

    norvane::Display & display = norvane::Display::instance();
    // The frame is scaled only here, which keeps the layout independent of the size of the
    // display.
    norvane::Resize( _frame, display, false );
    display.render();

    // Comes after the drawing, so the starting alpha is shown before the first step changes it.
    advance();
}

void Game::ShowCredits()
{
    // A named object, so it lives until the function returns, whether a key press or the end of
    // the loop causes that.
    const CursorRestorer cursorRestorer( true, 0x1000 );
    AGG::PlayMusic( MUS::SCENARIO_VICTORY, true, true );

    CreditsScreen screen;

    LocalEvent & le = LocalEvent::Get();
    // HandleEvents is told whether the 50 ms are still running; a false result ends the show just
    // as input does.
    while ( le.HandleEvents( Game::isCustomDelayNeeded( creditsTickMs ), false ) ) {
        // Asking about the key that was just reported makes any key count. Input is looked at on
        // each pass, not only when a tick is due, so leaving does not wait for the animation.
        if ( le.KeyPress( le.KeyValue() ) || le.MouseClickLeft() || le.MouseClickMiddle() || le.MouseClickRight() ) {
            return;
        }
        if ( Game::validateCustomAnimationDelay( creditsTickMs ) ) {
            screen.tick();
        }
    }
}

// ShowCredits does not report why it ended, so each way out leads back to the main menu.
norvane::GameMode Game::Credits()
{
    ShowCredits();
    return norvane::GAME_MAIN_MENU;
}
