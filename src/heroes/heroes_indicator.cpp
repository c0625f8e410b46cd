/*
 * Draws small indicators for a hero's luck, morale, experience and spell points, and opens a
 * message box about them on a click or a held right button. A constructor fixes the area's size,
 * SetPos places it and captures the screen behind it, Redraw paints it, and QueueEventProcessing
 * handles the mouse. Luck and morale compose their box text in Redraw, which therefore has to run
 * before their mouse handling; the other two compose it once in the constructor. The hero may be
 * null, and then nothing is drawn.
 */
#include "heroes_indicator.h"

#include <cstdint>
#include <cstdlib>

#include "agg_image.h"
#include "army.h"
#include "dialog.h"
#include "dialog_message.h"
#include "heroes.h"
#include "icn.h"
#include "image_tool.h"
#include "localevent.h"
#include "luck_morale.h"
#include "screen.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_text.h"

std::string norvane::MoraleString( const int morale )
{
    // The highest morale has a name of its own rather than "Blood! Morale".
    if ( morale == Morale::BLOOD ) {
        return Translation::gettext( "Blood Morale" );
    }
    // The whole phrase is translated with a placeholder in it, so a translation can put the word
    // wherever its grammar needs.
    std::string text = Translation::gettext( "%{morale} Morale" );
    StringReplace( text, "%{morale}", Morale::String( morale ) );
    return text;
}

std::string norvane::LuckString( const int luck )
{
    std::string text = Translation::gettext( "%{luck} Luck" );
    StringReplace( text, "%{luck}", Luck::String( luck ) );
    return text;
}

namespace {
    // Symbols of a morale or luck row stand this far apart, left edge to left edge.
    constexpr int32_t indicatorSymbolStep = 6;

    // Positions in the HSICONS sheet, so the values are tied to the sheet's order and cannot be
    // renumbered freely.
    enum : uint32_t
    {
        INDICATOR_EXPERIENCE_FRAME = 1,
        INDICATOR_LUCK_GOOD_FRAME = 2,
        INDICATOR_LUCK_BAD_FRAME = 3,
        INDICATOR_MORALE_GOOD_FRAME = 4,
        INDICATOR_MORALE_BAD_FRAME = 5,
        INDICATOR_LUCK_NEUTRAL_FRAME = 6,
        INDICATOR_MORALE_NEUTRAL_FRAME = 7,
        INDICATOR_SPELL_POINTS_FRAME = 8
    };

    // Only the sign picks the symbol; drawIndicatorSymbols turns the size into a count. A value of
    // -2 gives the bad frame, drawn twice.
    uint32_t indicatorSymbolFrame( const int value, const uint32_t bad, const uint32_t neutral, const uint32_t good )
    {
        if ( value < 0 ) {
            return bad;
        }
        return value == 0 ? neutral : good;
    }

    // The captured background goes back first, so that a second redraw never adds to the symbols of the first.
    void drawIndicatorSymbols( norvane::ImageRestorer & background, const norvane::Rect & area, const int value, const uint32_t frame )
    {
        const norvane::Sprite & symbol = norvane::AGG::GetICN( ICN::HSICONS, frame );
        // A neutral value still shows one symbol.
        const int32_t count = value == 0 ? 1 : std::abs( value );
        // The row spans count - 1 steps plus one whole symbol. Two symbols 20 pixels wide take 26,
        // so in a 35-pixel area they start (35 - 26) / 2 = 4 pixels in.
        const int32_t rowWidth = ( count - 1 ) * indicatorSymbolStep + symbol.width();
        const int32_t x = area.x + ( area.width - rowWidth ) / 2;
        const int32_t y = area.y + ( area.height - symbol.height() ) / 2;

        // This puts back what SetPos captured, so the area must be placed before the first draw,
        // and placed again if the screen behind it changes.
        background.restore();
        norvane::Display & display = norvane::Display::instance();
        for ( int32_t i = 0; i < count; ++i ) {
            norvane::Blit( symbol, display, x + i * indicatorSymbolStep, y );
        }
    }

    // The title arrives as an untranslated key and is looked up here, so callers must not
    // translate it themselves.
    std::string composeIndicatorDescription( const char * valueDescription, const char * modifiersTitle, const std::string & modifiers )
    {
        std::string text = Translation::gettext( valueDescription );
        text += "\n \n";
        text += Translation::gettext( modifiersTitle );
        text += "\n \n";
        text += modifiers.empty() ? Translation::gettext( "None" ) : modifiers;
        return text;
    }

    // A click shows the box with OK; the held right button shows it without buttons for as long as it is held.
    void showIndicatorBox( const norvane::Rect & area, const std::string & header, const std::string & description )
    {
        LocalEvent & le = LocalEvent::Get();
        if ( le.MouseClickLeft( area ) ) {
            Dialog::Message( header, description, LegacyFont::NORMAL, Dialog::BUTTONS_OK );
        }
        else if ( le.MousePressRight( area ) ) {
            Dialog::Message( header, description, LegacyFont::NORMAL, Dialog::BUTTONS_NONE );
        }
    }

    void drawIndicatorNumber( const std::string & number, const int32_t centreX, const int32_t top )
    {
        const Text text( number, LegacyFont::SMALL );
        // Half the rendered width is taken off, so a number stays centred on centreX whatever its
        // length.
        text.Blit( centreX - text.w() / 2, top, norvane::Display::instance() );
    }
} // namespace

// The background is captured where SetPos places the area; until then it holds nothing, so a screen full of
// indicators copies only their small areas, and one never placed puts nothing back.
HeroesIndicator::HeroesIndicator( const Heroes * hero ) : _hero( hero ), _background( norvane::Display::instance(), 0, 0, 0, 0 )
{
    // Only capacity is reserved; the text stays empty until a derived class composes it.
    _description.reserve( 256 );
}

void HeroesIndicator::SetPos( const norvane::Point & pos )
{
    _area.x = pos.x;
    _area.y = pos.y;
    // Captures the screen as it is now, at the size the derived constructor set. Called after the
    // symbols are drawn, it would take them in as background.
    _background.update( _area.x, _area.y, _area.width, _area.height );
}

LuckIndicator::LuckIndicator( const Heroes * hero ) : HeroesIndicator( hero )
{
    _area.width = 35;
    _area.height = 26;
}

void LuckIndicator::Redraw()
{
    if ( _hero == nullptr ) {
        return;
    }

    std::string modifiers;
    // The call returns the value and fills in the list of its causes. Both are kept in members so
    // that the box agrees with the symbols last drawn.
    _luck = _hero->GetLuckWithModificators( &modifiers );
    _description = composeIndicatorDescription( Luck::Description( _luck ), "Current Luck Modifiers:", modifiers );

    const uint32_t frame = indicatorSymbolFrame( _luck, INDICATOR_LUCK_BAD_FRAME, INDICATOR_LUCK_NEUTRAL_FRAME, INDICATOR_LUCK_GOOD_FRAME );
    drawIndicatorSymbols( _background, _area, _luck, frame );
}

void LuckIndicator::QueueEventProcessing( const LuckIndicator & indicator )
{
    // Uses the luck stored by the last Redraw, not the hero's present one, so a change to the hero
    // shows up here only after another Redraw.
    showIndicatorBox( indicator._area, norvane::LuckString( indicator._luck ), indicator._description );
}

MoraleIndicator::MoraleIndicator( const Heroes * hero ) : HeroesIndicator( hero )
{
    _area.width = 35;
    _area.height = 26;
}

void MoraleIndicator::Redraw()
{
    if ( _hero == nullptr ) {
        return;
    }

    std::string modifiers;
    _morale = _hero->GetMoraleWithModificators( &modifiers );
    _description = composeIndicatorDescription( Morale::Description( _morale ), "Current Morale Modifiers:", modifiers );
    _description += "\n \n";
    // The undead note affects the text alone; the symbols still follow _morale.
    if ( _hero->GetArmy().AllTroopsAreUndead() ) {
        _description += Translation::gettext( "Entire army is undead, so morale does not apply." );
    }

    const uint32_t frame =
        indicatorSymbolFrame( _morale, INDICATOR_MORALE_BAD_FRAME, INDICATOR_MORALE_NEUTRAL_FRAME, INDICATOR_MORALE_GOOD_FRAME );
    drawIndicatorSymbols( _background, _area, _morale, frame );
}

void MoraleIndicator::QueueEventProcessing( const MoraleIndicator & indicator )
{
    showIndicatorBox( indicator._area, norvane::MoraleString( indicator._morale ), indicator._description );
}

ExperienceIndicator::ExperienceIndicator( const Heroes * hero ) : HeroesIndicator( hero )
{
    _area.width = 35;
    _area.height = 36;

    // Composed once, so the box keeps the experience the hero had at construction, while Redraw
    // reads the hero anew each time.
    _description = Translation::gettext( "Current experience %{exp1}.\n Next level %{exp2}." );
    if ( _hero != nullptr ) {
        const uint32_t experience = _hero->GetExperience();
        StringReplace( _description, "%{exp1}", std::to_string( experience ) );
        // The current level goes in as it is, without adding one: the experience returned for it
        // is what the text presents as the next level's.
        StringReplace( _description, "%{exp2}",
                       std::to_string( Heroes::GetExperienceFromLevel( Heroes::GetLevelFromExperience( experience ) ) ) );
    }
}

void ExperienceIndicator::Redraw() const
{
    if ( _hero == nullptr ) {
        return;
    }
    // The icon goes first because the number is drawn on top of it. No background is restored
    // here, unlike for luck and morale. The 17 below is half the 35-pixel width, rounded down.
    norvane::Blit( norvane::AGG::GetICN( ICN::HSICONS, INDICATOR_EXPERIENCE_FRAME ), norvane::Display::instance(), _area.x, _area.y );
    drawIndicatorNumber( std::to_string( _hero->GetExperience() ), _area.x + 17, _area.y + 23 );
}

void ExperienceIndicator::QueueEventProcessing() const
{
    std::string header = Translation::gettext( "Level %{level}" );
    // Without a hero the header shows level 0 instead of reading through a null pointer.
    StringReplace( header, "%{level}", _hero == nullptr ? 0 : _hero->GetLevel() );
    showIndicatorBox( _area, header, _description );
}

SpellPointsIndicator::SpellPointsIndicator( const Heroes * hero ) : HeroesIndicator( hero )
{
    _area.width = 35;
    _area.height = 36;

    _description =
        Translation::gettext( "%{name} currently has %{point} spell points out of a maximum of %{max}. The maximum number of spell points "
                              "is 10 times your knowledge. It is occasionally possible to have more than your maximum spell points via "
                              "special events." );
    // As with experience, these values are fixed at construction, while the number under the icon
    // is read at each Redraw.
    if ( _hero != nullptr ) {
        StringReplace( _description, "%{name}", _hero->GetName() );
        StringReplace( _description, "%{point}", std::to_string( _hero->GetSpellPoints() ) );
        StringReplace( _description, "%{max}", std::to_string( _hero->GetMaxSpellPoints() ) );
    }
}

void SpellPointsIndicator::Redraw() const
{
    if ( _hero == nullptr ) {
        return;
    }
    const norvane::Sprite & frame = norvane::AGG::GetICN( ICN::HSICONS, INDICATOR_SPELL_POINTS_FRAME );
    norvane::Blit( frame, norvane::Display::instance(), _area.x, _area.y );
    // The points can exceed the maximum, as the description says, so a reading such as 25/20 is
    // valid and is not clamped. The text is centred on the icon's own width, not on the area's.
    drawIndicatorNumber( std::to_string( _hero->GetSpellPoints() ) + "/" + std::to_string( _hero->GetMaxSpellPoints() ),
                         _area.x + frame.width() / 2, _area.y + 21 );
}

void SpellPointsIndicator::QueueEventProcessing() const
{
    showIndicatorBox( _area, Translation::gettext( "Spell Points" ), _description );
}
