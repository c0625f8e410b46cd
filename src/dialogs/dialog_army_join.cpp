/*
 * Asks the player a yes or no question about joining creatures and keeps the answer buttons in
 * step with what the hero's army and the kingdom's treasury allow. Small helpers build the texts
 * and test for room; the two windows lay them out and then poll input until the button group gives
 * an answer. A hero screen or marketplace opened from inside the loop may change the army or the
 * gold, so each window recomputes its state when such a screen closes. Backgrounds are saved as
 * things are drawn, which makes the order of construction matter.
 */
#include "dialog_army_join.h"

#include <memory>

#include "agg_image.h"
#include "army.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "kingdom.h"
#include "localevent.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "troop.h"
#include "troops.h"
#include "ui_button.h"
#include "ui_button_group.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // The generated button sheets of the offers: the hero button and the marketplace button of each interface.
    constexpr int heroButtonGood = 914;
    constexpr int marketButtonGood = 915;
    constexpr int heroButtonEvil = 916;
    constexpr int marketButtonEvil = 917;

    constexpr uint32_t goldIcon = 6;

    // The setting is read at the time of the call, so the sheet fits the interface in use when the
    // offer opens.
    int heroButtonSheet()
    {
        return Settings::Get().ExtGameEvilInterface() ? heroButtonEvil : heroButtonGood;
    }

    int marketButtonSheet()
    {
        return Settings::Get().ExtGameEvilInterface() ? marketButtonEvil : marketButtonGood;
    }

    std::string lowerName( const char * name )
    {
        return Translation::StringLower( name );
    }

    // The army may be different when this returns, so the callers have to test for room again and
    // redraw their buttons.
    void openHeroScreen( Heroes & hero )
    {
        LocalEvent::GetClean();
        // Editable, so that troops can be dismissed or merged, but the hero himself stays and stays in focus.
        hero.OpenDialog( false, false, true, true );
    }

    // The display itself is handed over as the background, so the frame must already be drawn when
    // a button is made.
    norvane::ButtonSprite makeSheetButton( const int32_t x, const int32_t y, const int sheet )
    {
        return norvane::makeButtonWithBackground( x, y, norvane::AGG::GetICN( sheet, 0 ), norvane::AGG::GetICN( sheet, 1 ),
                                                  norvane::Display::instance() );
    }

    void trackPress( norvane::ButtonBase & button )
    {
        // A disabled button must not be touched here: drawing its released state would paint a
        // button that the window has deliberately left out of sight.
        if ( button.isDisabled() ) {
            return;
        }
        norvane::Display & display = norvane::Display::instance();
        LocalEvent::Get().MousePressLeft( button.area() ) ? button.drawOnPress( display ) : button.drawOnRelease( display );
    }

    void setEnabled( norvane::ButtonBase & button, const bool enabled )
    {
        enabled ? button.enable() : button.disable();
    }
} // namespace

namespace Dialog::ArmyJoinParts {
    bool hasRoomFor( const Troops & army, const Troop & troop )
    {
        // A full army can still take the troop when it merges into a stack of the same monster. A
        // new kind needs a free slot.
        return army.GetCount() < army.Size() || army.HasMonster( troop );
    }

    std::string freeOfferText( const Troop & troop )
    {
        std::string text =
            Translation::gettext( "A group of %{monster} with a desire for greater glory wish to join you.\nDo you accept?" );
        StringReplace( text, "%{monster}", lowerName( troop.GetMultiName() ) );
        return text;
    }

    // Picks one of three wordings by the size of the group and the share that joins. With 20
    // creatures, 8 joining and 1500 gold, the last wording gives "8 of the 20" and "1500 gold";
    // with all 20 joining it becomes "All 20".
    std::string paidOfferText( const Troop & troop, const uint32_t join, const uint32_t gold )
    {
        std::string text;
        if ( troop.GetCount() == 1 ) {
            text = Translation::gettext( "The %{monster} is swayed by your diplomatic tongue, and offers to join your army for the sum of "
                                         "%{gold} gold.\nDo you accept?" );
        }
        else {
            text = Translation::gettext( "The creatures are swayed by your diplomatic\ntongue, and make you an offer:\n \n" );
            if ( join == troop.GetCount() ) {
                text += Translation::gettext(
                    "All %{offer} of the %{monster} will join your army for the sum of %{gold} gold.\nDo you accept?" );
            }
            else {
                text += Translation::gettext( "%{offer} of the %{total} %{monster} will join your army, and the rest will leave you alone, "
                                              "for the sum of %{gold} gold.\nDo you accept?" );
            }
        }
        // The same replacements serve all three wordings, although the shorter ones hold only some
        // of the placeholders.
        StringReplace( text, "%{offer}", std::to_string( join ) );
        StringReplace( text, "%{total}", std::to_string( troop.GetCount() ) );
        // The form of the name follows the number that joins, not the size of the whole group.
        StringReplace( text, "%{monster}", lowerName( troop.GetPluralName( join ) ) );
        StringReplace( text, "%{gold}", std::to_string( gold ) );
        return text;
    }

    uint64_t joinRate( const uint32_t unitGold, const uint32_t join, const uint32_t gold )
    {
        // A free offer has no rate to speak of; a joining stack of 65535 dear creatures would wrap 32 bits.
        if ( gold == 0 ) {
            return 0;
        }
        // The cast on the first factor makes the whole product 64 bits wide, since it is evaluated
        // from the left. Ten creatures of 200 gold offered for 1000 give 200 * 100 * 10 / 1000 =
        // 200 per cent; fractions are dropped.
        return static_cast<uint64_t>( unitGold ) * 100U * join / gold;
    }

    std::string goldLine( const uint32_t gold, const int32_t treasury )
    {
        return std::to_string( gold ) + " (" + Translation::gettext( "Total: " ) + std::to_string( treasury ) + ")";
    }
} // namespace Dialog::ArmyJoinParts

// The hero button and YES work as opposites at the start: with room, only YES can be used, and
// without room only the hero button and NO. The function only returns the answer and adds no troop
// itself.
int Dialog::Windows::ArmyJoinFree( const Troop & troop, Heroes & hero )
{
    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();

    const Text title( Translation::gettext( "Followers" ), LegacyFont::YELLOW_NORMAL );
    TextBox body( ArmyJoinParts::freeOfferText( troop ), LegacyFont::NORMAL, Dialog::BOXAREA_WIDTH );

    const FrameBox frame( body.h() + 20 + 2 * title.h(), true );
    const norvane::Rect & area = frame.area;
    title.Blit( area.x + ( area.width - title.w() ) / 2, area.y, display );
    body.Blit( area.x, area.y - 3 + 2 * title.h(), display );

    norvane::ButtonGroup group( area, BUTTONS_YES_NO );
    norvane::ButtonBase & yes = group.button( 0 );

    const int heroSheet = heroButtonSheet();
    const norvane::Sprite & heroSprite = norvane::AGG::GetICN( heroSheet, 0 );
    norvane::ButtonSprite heroButton =
        makeSheetButton( area.x + area.width / 2 - heroSprite.width() / 2, area.y + area.height - 35, heroSheet );

    // With room from the start the hero button is neither drawn nor enabled later. The army cannot
    // change while this window is open, and YES stays valid.
    if ( ArmyJoinParts::hasRoomFor( hero.GetArmy(), troop ) ) {
        heroButton.disable();
    }
    else {
        heroButton.draw( display );
        // Set before the group is drawn, so that YES first appears in its disabled look.
        yes.disable();
    }
    group.draw( display );
    display.render();

    int result = ZERO;
    // The loop ends on the first answer. When input ends instead, the result is still ZERO, which
    // callers must not take for a NO.
    while ( result == ZERO && le.HandleEvents( true, false ) ) {
        trackPress( heroButton );
        result = group.processEvents();

        if ( heroButton.isEnabled() && le.MouseClickLeft( heroButton.area() ) ) {
            openHeroScreen( hero );
            // Works in both directions: YES opens once a slot is free and closes again if a later
            // visit fills the army. The hero button stays enabled, so the player can go back as
            // often as needed.
            setEnabled( yes, ArmyJoinParts::hasRoomFor( hero.GetArmy(), troop ) );
            group.draw( display );
            display.render();
        }
        else if ( le.MousePressRight( heroButton.area() ) ) {
            Message( "", Translation::gettext( "View Hero" ), LegacyFont::NORMAL, BUTTONS_NONE );
        }
    }
    return result;
}

// YES needs two things at once, enough gold and room in the army. Each lack has its own note and
// button: the marketplace on the left, the hero on the right, with the gold picture between them.
int Dialog::Windows::ArmyJoinWithCost( const Troop & troop, const uint32_t join, const uint32_t gold, Heroes & hero )
{
    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    norvane::Display & display = norvane::Display::instance();
    LocalEvent & le = LocalEvent::Get();
    Kingdom & kingdom = world.GetKingdom( hero.GetColor() );
    const Funds price( Resource::GOLD, gold );

    TextBox message( ArmyJoinParts::paidOfferText( troop, join, gold ), LegacyFont::NORMAL, Dialog::BOXAREA_WIDTH );
    std::string rateText = Translation::gettext( "(Rate: %{percent})" );
    // The qualified call takes the price of a single creature from Monster. The rate function
    // multiplies by the number joining, so a price for the whole stack would count that number
    // twice.
    StringReplace( rateText, "%{percent}",
                   std::to_string( ArmyJoinParts::joinRate( static_cast<uint32_t>( troop.Monster::GetCost().gold ), join, gold ) ) );
    const Text rate( rateText, LegacyFont::NORMAL );
    const norvane::Sprite & goldSprite = norvane::AGG::GetICN( ICN::RESOURCE, goldIcon );

    // The fixed 70 pixels cover the 20 above the rate, the 40 between rate and gold picture and
    // the 5 above the price line, with 5 to spare.
    const FrameBox frame( message.h() + rate.h() + goldSprite.height() + 70, true );
    const norvane::Rect & area = frame.area;
    message.Blit( area.x, area.y + 10, display );
    const int32_t rateTop = area.y + 20 + message.h();
    const int32_t rateLeft = area.x + ( area.width - rate.w() ) / 2;
    rate.Blit( rateLeft, rateTop, display );
    const int32_t goldTop = rateTop + rate.h() + 40;
    norvane::Blit( goldSprite, display, area.x + ( area.width - goldSprite.width() ) / 2, goldTop );

    // Made after the frame, so that each puts back its own background before the frame puts back the screen.
    TextSprite goldText( ArmyJoinParts::goldLine( gold, kingdom.GetFunds().gold ), LegacyFont::SMALL, rateLeft,
                         goldTop + goldSprite.height() + 5 );
    goldText.Show();

    norvane::ButtonGroup group( area, BUTTONS_YES_NO );
    norvane::ButtonBase & yes = group.button( 0 );

    const int32_t marketX = area.x + area.width / 2 - 96;
    const int32_t heroX = area.x + area.width / 2 + 60;
    const int marketSheet = marketButtonSheet();
    // Saves the empty panel before the marketplace button can be drawn, so that the button can be
    // wiped off again once the gold is there.
    norvane::ImageRestorer marketBackground( display, marketX, goldTop, norvane::AGG::GetICN( marketSheet, 0 ).width(),
                                             norvane::AGG::GetICN( marketSheet, 0 ).height() );
    norvane::ButtonSprite marketButton = makeSheetButton( marketX, goldTop, marketSheet );
    norvane::ButtonSprite heroButton = makeSheetButton( heroX, goldTop, heroButtonSheet() );

    // Has no text or place yet; updateMarket sets both when the gold falls short.
    TextSprite marketNote;
    marketNote.SetFont( LegacyFont::SMALL );
    TextSprite roomNote( Translation::gettext( "No room in" ), LegacyFont::SMALL, heroX - 16, goldTop - 30 );
    TextSprite garrisonNote( Translation::gettext( "the garrison" ), LegacyFont::SMALL, heroX - 23, goldTop - 15 );

    // The marketplace offer and its note, as the treasury now stands.
    const auto updateMarket = [&]( const bool putBackBackground ) {
        const bool canPay = kingdom.AllowPayment( price );
        // The button is offered only when gold is lacking and the kingdom owns a marketplace.
        // Without one there is nothing to open, and the player is left with a disabled YES.
        if ( !canPay && kingdom.GetCountMarketplace() > 0 ) {
            std::string note = Translation::gettext( "Not enough gold (%{gold})" );
            // The price is unsigned and the treasury signed, so both are taken to 64 bits before
            // the subtraction. A price of 1500 against 1200 in the treasury shows 300.
            const int64_t shortfall = static_cast<int64_t>( gold ) - kingdom.GetFunds().gold;
            StringReplace( note, "%{gold}", std::to_string( shortfall ) );
            // The old note is taken off before its text changes, as the new amount may be shorter
            // or longer.
            marketNote.Hide();
            marketNote.SetPos( marketX - 25, goldTop - 17 );
            marketNote.SetText( note );
            marketNote.Show();
            marketButton.enable();
            marketButton.show();
            marketButton.draw( display );
        }
        else {
            marketNote.Hide();
            marketButton.disable();
            marketButton.hide();
            // On the first call no button has been drawn yet, so there is nothing to wipe away.
            if ( putBackBackground ) {
                marketBackground.restore();
            }
        }
    };

    const auto updateRoomNotes = [&]( const bool room ) {
        if ( room ) {
            roomNote.Hide();
            garrisonNote.Hide();
        }
        else {
            roomNote.Show();
            garrisonNote.Show();
        }
    };

    const bool room = ArmyJoinParts::hasRoomFor( hero.GetArmy(), troop );
    // Lack of gold and lack of room each disable YES on their own; neither branch enables it, so
    // the order of the two tests does not matter.
    if ( !kingdom.AllowPayment( price ) ) {
        yes.disable();
    }
    updateMarket( false );
    if ( room ) {
        heroButton.disable();
    }
    else {
        updateRoomNotes( false );
        heroButton.draw( display );
        yes.disable();
    }
    group.draw( display );
    display.render();

    int result = ZERO;
    while ( result == ZERO && le.HandleEvents( true, false ) ) {
        trackPress( marketButton );
        trackPress( heroButton );
        result = group.processEvents();

        bool screenClosed = false;
        if ( marketButton.isEnabled() && le.MouseClickLeft( marketButton.area() ) ) {
            Marketplace( kingdom, false );
            screenClosed = true;
        }
        else if ( heroButton.isEnabled() && le.MouseClickLeft( heroButton.area() ) ) {
            openHeroScreen( hero );
            screenClosed = true;
        }
        // Without a visit to another screen nothing shown can have changed. An answer given in
        // this pass is still kept, because continue goes to the loop condition, which tests it.
        if ( !screenClosed ) {
            continue;
        }

        goldText.SetText( ArmyJoinParts::goldLine( gold, kingdom.GetFunds().gold ) );
        goldText.Show();
        const bool roomNow = ArmyJoinParts::hasRoomFor( hero.GetArmy(), troop );
        // Both conditions are tested after either screen, so gold raised at the marketplace does
        // not open YES while the army is still full.
        setEnabled( yes, kingdom.AllowPayment( price ) && roomNow );
        group.draw( display );
        updateMarket( true );
        updateRoomNotes( roomNow );
        display.render();
    }
    return result;
}
