// The well: the town's population overview, one panel per dwelling level with its
// creature alive, recruiting from any built dwelling, and buying everything affordable.
#include "castle_well.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "agg_image.h"
#include "building_tables.h"
#include "castle.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "icn_generated.h"
#include "image.h"
#include "kingdom.h"
#include "localevent.h"
#include "monster.h"
#include "monster_anim.h"
#include "screen.h"
#include "speed.h"
#include "text.h"
#include "translations.h"
#include "troops.h"
#include "ui_button.h"
#include "ui_dialog_element.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // The plain pointer.
    constexpr int wellCursorTheme = 0x1000;

    // The window's size serves to centre it, to save and give back the picture beneath it, and to
    // clip the title and the creatures.
    constexpr int32_t wellWidth = 640;
    constexpr int32_t wellHeight = 480;
    constexpr int32_t wellLevels = 6;

    // "town dwelling level 1" to "town dwelling level 6", and "well buy all creatures".
    constexpr int wellFirstLevelHotKey = 66;
    constexpr int wellBuyAllHotKey = 79;

    // Indexed by level from 0. The populations of the town are read with the same index, so the
    // order here must stay that of the town's dwelling array.
    constexpr uint32_t wellDwellings[wellLevels] = { DWELLING_MONSTER1, DWELLING_MONSTER2, DWELLING_MONSTER3,
                                                     DWELLING_MONSTER4, DWELLING_MONSTER5, DWELLING_MONSTER6 };

    // Where each level's panel and its click area start, relative to the window; the right column shows its creatures
    // facing left.
    struct WellPanel
    {
        int32_t x;
        int32_t y;
    };

    // Levels run down the left column first and then down the right one: levels 0 to 2 stand at x
    // 0, levels 3 to 5 at x 314. isMirroredLevel depends on that split.
    constexpr WellPanel wellPanels[wellLevels] = { { 0, 1 }, { 0, 151 }, { 0, 301 }, { 314, 1 }, { 314, 151 }, { 314, 301 } };

    // Panels lie 150 pixels apart in height and 314 in width. An area starts 20 right and 17 below
    // its panel, so it ends at 17 + 124 = 141 and 20 + 288 = 308, and neighbours never overlap.
    constexpr int32_t wellClickWidth = 288;
    constexpr int32_t wellClickHeight = 124;

    bool isMirroredLevel( const int32_t level )
    {
        return level >= 3;
    }

    norvane::Point panelOrigin( const norvane::Point & origin, const int32_t level )
    {
        return { origin.x + wellPanels[level].x, origin.y + wellPanels[level].y };
    }

    // With the window at (0, 0), level 4 has its panel at (314, 151) and so its click area at
    // (334, 168).
    norvane::Rect clickArea( const norvane::Point & origin, const int32_t level )
    {
        return { origin.x + wellPanels[level].x + 20, origin.y + wellPanels[level].y + 17, wellClickWidth, wellClickHeight };
    }

    // The stage of a level's dwelling whose creature the panel shows: the highest one built.
    uint32_t shownDwelling( const Castle & castle, const int32_t level )
    {
        // Level 0 is answered with its base bit, without asking for an upgrade. The pictures, the
        // animations and the recruiting take their creature from this one choice, so they agree
        // with each other.
        return level == 0 ? DWELLING_MONSTER1 : castle.GetActualDwelling( wellDwellings[level] );
    }

    // The dwelling's frame in the race's construction sheet.
    uint32_t dwellingPictureFrame( const Castle & castle, const int32_t level )
    {
        // The first level leaves early, so the shift by five bits below is tried for levels 1 to 4
        // alone.
        if ( level == 0 ) {
            return 19;
        }
        // The last level has two upgrades, and the higher one must be tested first: with both
        // built the answer is 30, with the first upgrade 29, with neither 24.
        if ( level == wellLevels - 1 ) {
            if ( castle.isBuild( DWELLING_UPGRADE7 ) ) {
                return 30;
            }
            return castle.isBuild( DWELLING_UPGRADE6 ) ? 29 : 24;
        }
        // Level 1 has number 2 and takes frame 20, or 25 once upgraded; level 4 has number 5 and
        // takes 23 or 28. Frames 24, 29 and 30 belong to the last level.
        const uint32_t number = static_cast<uint32_t>( level ) + 1;
        // The upgrade of a dwelling is five bits above it.
        return castle.isBuild( wellDwellings[level] << 5 ) ? 23 + number : 18 + number;
    }

    // Adds the town's bonuses to the creature's own growth: BUILD_WELL raises the figure of
    // whatever level is asked for, BUILD_WEL2 that of level 0 alone.
    uint32_t weeklyGrowth( const Castle & castle, const Monster & creature, const int32_t level )
    {
        uint32_t growth = creature.GetGrown();
        if ( castle.isBuild( BUILD_WELL ) ) {
            growth += Castle::GetGrownWell();
        }
        if ( level == 0 && castle.isBuild( BUILD_WEL2 ) ) {
            growth += Castle::GetGrownWel2();
        }
        return growth;
    }

    // The x given is the middle of the line, not its left edge: a text 50 pixels wide centred on
    // 100 starts at 75.
    void drawCentred( const std::string & text, const int font, const int32_t centreX, const int32_t top, norvane::Image & output )
    {
        const Text line( text, font );
        line.Blit( centreX - line.w() / 2, top, output );
    }

    // The title stands on the window's bottom edge: what the font draws below it stays out, since the window gives
    // back only its own area when it closes.
    void drawTitle( const std::string & title, const int32_t centreX, const int32_t top, const norvane::Rect & window,
                    norvane::Image & output )
    {
        const Text text( title, LegacyFont::NORMAL );
        // WellRedrawInfoArea puts the title 464 pixels down a window of 480, which leaves at most
        // 16 rows for it, however tall the font is.
        const int32_t height = std::min( text.h(), window.y + window.height - top );
        if ( text.w() <= 0 || height <= 0 ) {
            return;
        }
        // The text is painted whole on an image of its own, because the last Blit can then copy
        // just the rows that fit.
        norvane::Image drawn( text.w(), text.h() );
        drawn.reset();
        text.Blit( 0, 0, drawn );
        norvane::Blit( drawn, 0, 0, output, centreX - text.w() / 2, top, text.w(), height );
    }

    template <typename Number>
    std::string labelled( const char * label, const Number value )
    {
        return std::string( Translation::gettext( label ) ) + ": " + std::to_string( value );
    }

    // The statistics column, one line under the other.
    std::vector<std::string> statisticsLines( const Castle & castle, const Monster & creature, const int32_t level )
    {
        // Equal limits give a single number, as in "Damg: 5"; different ones give a range, as in
        // "Damg: 2-3".
        std::string damage = labelled( "Damg", creature.GetDamageMin() );
        if ( creature.GetDamageMin() != creature.GetDamageMax() ) {
            damage += "-" + std::to_string( creature.GetDamageMax() );
        }
        // The empty string is a spacer: the caller moves down one line height for it too. The
        // speed's word stands on a line of its own under its label.
        std::vector<std::string> lines{ labelled( "Attack", creature.GetAttack() ),
                                        labelled( "Defense", creature.GetDefense() ),
                                        damage,
                                        labelled( "HP", creature.GetHitPoints() ),
                                        "",
                                        std::string( Translation::gettext( "Speed" ) ) + ":",
                                        Speed::String( static_cast<int>( creature.GetSpeed() ) ) };
        // Growth is listed for a built dwelling only, again after an empty spacer line. The other
        // statistics are shown even when the dwelling is missing.
        if ( castle.isBuild( wellDwellings[level] ) ) {
            lines.emplace_back();
            lines.emplace_back( Translation::gettext( "Growth" ) );
            lines.push_back( "+ " + std::to_string( weeklyGrowth( castle, creature, level ) ) + " / " + Translation::gettext( "week" ) );
        }
        return lines;
    }

    // The creature at its current frame, clipped to the window; the right column faces left.
    void drawCreature( const norvane::RandomMonsterAnimation & animation, const Monster & creature, const int32_t level,
                       const norvane::Point & panel, const norvane::Rect & window, norvane::Image & output )
    {
        const norvane::Sprite & sprite = norvane::AGG::GetICN( animation.icnFile(), static_cast<uint32_t>( animation.frameId() ) );
        // A wide creature is moved 22 pixels against the way it faces: to the left in the left
        // column, to the right in the mirrored one.
        const int32_t wide = creature.isWide() ? 22 : 0;
        const bool mirrored = isMirroredLevel( level );
        const int32_t x = mirrored ? panel.x + 193 - ( sprite.x() + sprite.width() ) + animation.offset() + wide
                                   : panel.x + 193 + sprite.x() - animation.offset() - wide;
        const int32_t y = panel.y + 124 + sprite.y();

        // The clip area must lie inside the display, which may be smaller than the window.
        const int32_t left = std::max( window.x, 0 );
        const int32_t top = std::max( window.y, 0 );
        const int32_t right = std::min( window.x + window.width, output.width() );
        const int32_t bottom = std::min( window.y + window.height, output.height() );
        if ( sprite.empty() || right <= left || bottom <= top ) {
            return;
        }
        norvane::Point inPos{ 0, 0 };
        norvane::Point outPos{ x, y };
        norvane::Size size{ sprite.width(), sprite.height() };
        // FitToRoi adjusts both positions and the size to the visible part. When it answers false
        // nothing of the sprite is left to draw.
        if ( !norvane::FitToRoi( sprite, inPos, output, outPos, size, { left, top, right - left, bottom - top } ) ) {
            return;
        }
        norvane::Blit( sprite, inPos, output, outPos, size, mirrored );
    }

    // Asks before buying; the kingdom pays for each troop as it is recruited.
    void buyAll( Castle & castle )
    {
        const std::array<uint32_t, 6> & populations = castle.GetDwellingPopulations();
        // The plan is worked out from the funds at this moment and changes nothing in the town;
        // troops are recruited only after the player agrees.
        const norvane::WellPurchase offer = norvane::planWellPurchase( castle, world.GetKingdom( castle.GetColor() ).GetFunds() );
        // Each planned troop adds a line to the text, so an empty text means exactly that no troop
        // was planned.
        if ( offer.text.empty() ) {
            const bool nobodyWaits =
                std::all_of( populations.begin(), populations.end(), []( const uint32_t count ) { return count == 0; } );
            // Creatures that wait but find no slot get the same answer as those the kingdom cannot pay for.
            Dialog::Message( "",
                             nobodyWaits ? Translation::gettext( "No creatures available for purchase." )
                                         : Translation::gettext( "Not enough resources to buy creatures." ),
                             LegacyFont::NORMAL, Dialog::BUTTONS_OK );
            return;
        }

        const norvane::Text title( Translation::gettext( "Buy Creatures" ), { norvane::FontSize::NORMAL, norvane::FontColor::YELLOW } );
        const norvane::Text body( offer.text, { norvane::FontSize::NORMAL, norvane::FontColor::WHITE } );
        // Any answer but yes leaves the town and the funds as they were.
        if ( norvane::showResourceMessage( title, body, Dialog::BUTTONS_YES_NO, offer.total ) != Dialog::YES ) {
            return;
        }
        // The troops are recruited in the order they were planned, highest level first, because
        // the plan gave out the free slots and the money in that order.
        for ( const Troop & troop : offer.troops ) {
            castle.RecruitMonster( troop, false );
        }
    }
} // namespace

// Starts from the population and lowers it for each resource the price asks for. With 1000 gold
// and 5 ore left, a price of 300 gold and 1 ore and a population of 8, gold allows 3 and ore 5, so
// the answer is 3.
uint32_t norvane::wellAffordableCount( const Funds & fundsLeft, const Funds & price, const uint32_t population )
{
    // The count is 64 bits wide so that an unsigned population and signed funds can be compared
    // without a change of sign. It never rises above the population, so the cast at the end loses
    // nothing.
    int64_t count = population;
    for ( const int32_t Funds::*amount :
          { &Funds::wood, &Funds::mercury, &Funds::ore, &Funds::sulfur, &Funds::crystal, &Funds::gems, &Funds::gold } ) {
        // Skipping a resource the creature does not cost also keeps the division below from
        // dividing by zero.
        if ( price.*amount <= 0 ) {
            continue;
        }
        // Funds below 0 are raised to 0 before the division, so the count cannot become negative.
        count = std::min<int64_t>( count, std::max<int64_t>( 0, fundsLeft.*amount ) / price.*amount );
    }
    return static_cast<uint32_t>( count );
}

// Goes through the levels from the highest down and keeps three things in step: the copied army,
// the running total and the text. What a higher level takes, in money or in slots, is gone for the
// levels below it.
norvane::WellPurchase norvane::planWellPurchase( const Castle & castle, const Funds & funds )
{
    WellPurchase offer;
    Troops defenders( castle.GetArmy() );
    const std::array<uint32_t, 6> & populations = castle.GetDwellingPopulations();

    for ( int32_t level = wellLevels - 1; level >= 0; --level ) {
        const Monster creature( castle.GetRace(), castle.GetActualDwelling( wellDwellings[level] ) );
        // This is asked before the price, of the copy that already holds the troops planned so
        // far. With one free slot and two new kinds, the higher level gets the slot and the lower
        // is left out.
        if ( !defenders.CanJoinTroop( creature ) ) {
            continue;
        }
        const Funds price = creature.GetCost();
        // What remains is the funds less the total so far: with 1000 gold and 600 already planned,
        // this level has 400 to spend.
        const uint32_t count = wellAffordableCount( funds - offer.total, price, populations[static_cast<size_t>( level )] );
        if ( count == 0 ) {
            continue;
        }
        // Joining the copied army makes the next level's slot test count this troop. The town's
        // own army is not touched.
        defenders.JoinTroop( creature, count, false );
        offer.troops.emplace_back( creature, count );
        offer.total += price * count;
        offer.text += std::string( creature.GetPluralName( count ) ) + " - " + std::to_string( count ) + "\n";
    }
    return offer;
}

// Paints the window from back to front and reads the town afresh at each call, so a purchase shows
// at the next redraw. The background covers the places of both buttons, so the caller must draw
// them afterwards, and it also renders the display.
void Castle::WellRedrawInfoArea( const norvane::PointBase2D<int> & origin,
                                 const std::vector<norvane::RandomMonsterAnimation> & animations ) const
{
    norvane::Display & display = norvane::Display::instance();
    const norvane::Rect window{ origin.x, origin.y, wellWidth, wellHeight };

    // The bottom bar moves right by the buy-all button's width to make room for it at the left.
    const norvane::Sprite & background = norvane::AGG::GetICN( ICN::WELLBKG, 0 );
    norvane::Blit( background, display, origin.x, origin.y );
    const int32_t buttonWidth = norvane::AGG::GetICN( norvane::AGG::WELL_BUY_ALL_BUTTON, 0 ).width();
    // The left end of the bar is copied to start one pixel past the button, and the Fill below
    // paints the single column left between them.
    norvane::Copy( background, 0, 461, display, origin.x + buttonWidth + 1, origin.y + 461, buttonWidth, 19 );
    norvane::Fill( display, origin.x + buttonWidth, origin.y + 461, 1, 19, 0 );

    drawTitle( Translation::gettext( "Town Population Information and Statistics" ), origin.x + 315, origin.y + 464, window, display );

    const int pictureSheet = ICN::Get4Building( _race );
    for ( int32_t level = 0; level < wellLevels; ++level ) {
        const norvane::Point panel = panelOrigin( { origin.x, origin.y }, level );
        const uint32_t dwelling = shownDwelling( *this, level );
        const Monster creature( _race, dwelling );

        norvane::Blit( norvane::AGG::GetICN( pictureSheet, dwellingPictureFrame( *this, level ) ), display, panel.x + 21, panel.y + 35 );
        drawCentred( norvane::textOrEmpty( GetStringBuilding( dwelling ) ), LegacyFont::SMALL, panel.x + 86, panel.y + 104, display );
        drawCentred( creature.GetMultiName(), LegacyFont::SMALL, panel.x + 122, panel.y + 19, display );

        // An empty line takes a line's height too.
        const int32_t lineHeight = Text( "0", LegacyFont::SMALL ).h();
        int32_t lineTop = panel.y + 22;
        // The lines are stacked by the small font's height, so the longer list of a built dwelling
        // simply reaches further down.
        for ( const std::string & line : statisticsLines( *this, creature, level ) ) {
            drawCentred( line, LegacyFont::SMALL, panel.x + 269, lineTop, display );
            lineTop += lineHeight;
        }

        if ( isBuild( wellDwellings[level] ) ) {
            const Text available( std::string( Translation::gettext( "Available" ) ) + ":", LegacyFont::SMALL );
            available.Blit( panel.x + 44, panel.y + 122, display );
            drawCentred( std::to_string( _dwelling[static_cast<size_t>( level )] ), LegacyFont::YELLOW_NORMAL, panel.x + 129, panel.y + 120,
                         display );
        }

        // Animations are matched to levels by index. A shorter list is allowed: the remaining
        // panels are drawn without a creature.
        if ( static_cast<size_t>( level ) < animations.size() ) {
            drawCreature( animations[static_cast<size_t>( level )], creature, level, panel, window, display );
        }
    }
}

// Runs the window until the player leaves it. Clicks and keys change the town at once, while the
// panels are repainted at the animation tick. The two restorers stand for the whole function, so
// they act on every way out.
void Castle::OpenWell()
{
    norvane::Display & display = norvane::Display::instance();
    // A display of 1024 by 768 puts the window at (192, 144). A display smaller than the window
    // gives a negative origin, which drawCreature has to clip.
    const norvane::Point origin{ ( display.width() - wellWidth ) / 2, ( display.height() - wellHeight ) / 2 };

    const CursorRestorer cursorRestorer( true, wellCursorTheme );
    // The picture beneath must be saved before the first button or background is drawn, or the
    // window itself would be put back on closing.
    const norvane::ImageRestorer restorer( display, origin.x, origin.y, wellWidth, wellHeight );

    norvane::Button buttonExit( origin.x + 578, origin.y + 461, ICN::WELLXTRA, 0, 1 );
    norvane::Button buttonBuyAll( origin.x, origin.y + 461, norvane::AGG::WELL_BUY_ALL_BUTTON, 0, 1 );
    buttonExit.draw( display );

    std::vector<norvane::RandomMonsterAnimation> animations;
    animations.reserve( wellLevels );
    // One animation per level, in level order, because WellRedrawInfoArea finds them by index.
    // They last as long as the window and keep their progress between redraws.
    for ( int32_t level = 0; level < wellLevels; ++level ) {
        animations.emplace_back( Monster( _race, shownDwelling( *this, level ) ) );
    }

    // The info area covers the whole window: both buttons go on top of it whenever it is drawn.
    const auto redraw = [&]() {
        WellRedrawInfoArea( origin, animations );
        buttonExit.draw( display );
        buttonBuyAll.draw( display );
    };
    redraw();
    display.render();

    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents( true, false ) ) {
        if ( le.MousePressLeft( buttonExit.area() ) ) {
            buttonExit.drawOnPress( display );
        }
        else {
            buttonExit.drawOnRelease( display );
        }
        if ( le.MousePressLeft( buttonBuyAll.area() ) ) {
            buttonBuyAll.drawOnPress( display );
        }
        else {
            buttonBuyAll.drawOnRelease( display );
        }

        // No level is -1, so without a key press the comparison further down fails for each of
        // them. The level is added to the first key's number, so the six keys must stay
        // consecutive: 66 for level 0 up to 71 for level 5.
        int32_t hotKeyLevel = -1;
        for ( int32_t level = 0; level < wellLevels; ++level ) {
            if ( Game::HotKeyPressEvent( wellFirstLevelHotKey + level ) ) {
                hotKeyLevel = level;
                break;
            }
        }

        // Leaving is tested before any purchase, so a pass that closes the window buys nothing.
        if ( le.MouseClickLeft( buttonExit.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
             Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            break;
        }

        if ( le.MouseClickLeft( buttonBuyAll.area() ) || Game::HotKeyPressEvent( wellBuyAllHotKey ) ) {
            buyAll( *this );
        }
        else {
            // At most one dwelling is served in a pass: the flag ends this loop and also keeps the
            // right button's loop from starting.
            bool recruited = false;
            for ( int32_t level = 0; level < wellLevels && !recruited; ++level ) {
                // Without its dwelling a level ignores both the click and its key.
                if ( !isBuild( wellDwellings[level] ) ) {
                    continue;
                }
                if ( hotKeyLevel == level || le.MouseClickLeft( clickArea( origin, level ) ) ) {
                    const Monster creature( _race, shownDwelling( *this, level ) );
                    const Troop troop = Dialog::RecruitMonster( creature, _dwelling[static_cast<size_t>( level )], true, 0 );
                    RecruitMonster( troop, true );
                    recruited = true;
                }
            }
            for ( int32_t level = 0; level < wellLevels && !recruited; ++level ) {
                if ( isBuild( wellDwellings[level] ) && le.MousePressRight( clickArea( origin, level ) ) ) {
                    // The information shows the level's first creature, whatever upgrade stands.
                    Dialog::DwellingInfo( Monster( _race, wellDwellings[level] ), _dwelling[static_cast<size_t>( level )] );
                    break;
                }
            }
        }

        // Whatever the player did shows at the next tick.
        if ( Game::validateAnimationDelay( Game::DELAY_CREATURE_FRAME ) ) {
            WellRedrawInfoArea( origin, animations );
            // The frames move on after drawing, so each animation's first frame is seen before it
            // changes.
            for ( norvane::RandomMonsterAnimation & animation : animations ) {
                animation.increment();
            }
            buttonExit.draw( display );
            buttonBuyAll.draw( display );
            display.render();
        }
    }
}
