/*
 * Shows one troop in a window with buttons or in a pop-up held open by the right mouse button,
 * both run by the same class. The class saves the screen, then paints the parts in layers through
 * the drawing functions, which take their content from functions that build rows, lines and
 * positions. In battle the active effects are collected from a table, ordered, laid out and drawn,
 * and the resulting icon areas are kept for the help pop-ups. Each animation step repaints the
 * whole window, so the buttons have to follow every repaint. The troop is only read: the caller
 * gets a code for what was asked.
 */
#include "dialog_armyinfo.h"

#include <algorithm>
#include <array>
#include <memory>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_game.h"
#include "dialog_message.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "luck_morale.h"
#include "monster_anim.h"
#include "monster_info.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "translations.h"
#include "troop.h"
#include "ui_button.h"
#include "ui_dialog_element.h"
#include "ui_text.h"

namespace {
    // Ties one effect bit to what is needed to show and explain it. Drawing, help and the public
    // list of modes all go through this table, so a new effect needs one row here.
    struct EffectRow
    {
        uint32_t mode;
        int spell;
        uint32_t icon;
    };

    // The order in which effects are collected, with the spell a help pop-up explains and the icon of "SPELLINL.ICN".
    constexpr std::array<EffectRow, 15> effectTable{ {
        { 0x00020000, Spell::BLOOD_LUST, 9 },
        { 0x00040000, Spell::BLESS, 3 },
        { 0x00080000, Spell::HASTE, 0 },
        { 0x00100000, Spell::SHIELD, 10 },
        { 0x00200000, Spell::STONESKIN, 13 },
        { 0x00400000, Spell::DRAGON_SLAYER, 8 },
        { 0x00800000, Spell::STEELSKIN, 14 },
        { 0x01000000, Spell::ANTI_MAGIC, 12 },
        { 0x02000000, Spell::CURSE, 4 },
        { 0x04000000, Spell::SLOW, 1 },
        { 0x08000000, Spell::BERSERKER, 5 },
        { 0x10000000, Spell::HYPNOTIZE, 7 },
        { 0x20000000, Spell::BLIND, 2 },
        { 0x40000000, Spell::PARALYZE, 6 },
        { 0x80000000, Spell::PETRIFICATION, 11 },
    } };

    // The value has to equal one table bit exactly. A mask with two effects set, or an unknown
    // bit, gives a null pointer.
    const EffectRow * findEffect( const uint32_t mode )
    {
        for ( const EffectRow & row : effectTable ) {
            if ( row.mode == mode ) {
                return &row;
            }
        }
        return nullptr;
    }

    // Bless, Haste, Shield, Stoneskin and Dragon Slayer: their numbers sit closer to the icon.
    bool isNarrowNumberEffect( const uint32_t mode )
    {
        // The range works because each mode is a single bit and the five effects are neighbours:
        // Blood Lust lies just below it and Steelskin just above.
        return mode >= 0x00040000 && mode <= 0x00400000;
    }

    // The widest row of effect icons that is laid out with its gaps; wider rows are pressed together.
    constexpr int32_t effectRowWidth = 212;
    // The largest gap between icons in a pressed row, so that a row only slightly too wide stays
    // compact and is centred instead of stretched.
    constexpr int32_t maxPressedStep = 10;

    constexpr int32_t abilityWidth = 210;
    // The ability text is aligned to the last of these rows; longer text grows upwards from there.
    constexpr int32_t abilityRows = 3;

    // Where the window's parts stand, from its content origin.
    constexpr norvane::Point statsOffset{ 400, 37 };
    constexpr norvane::Point effectsOffset{ 395, 184 };
    constexpr norvane::Point monsterOffset{ 146, 175 };
    constexpr norvane::Point upgradeOffset{ 280, 192 };
    constexpr norvane::Point dismissOffset{ 280, 221 };
    constexpr norvane::Point exitOffset{ 415, 221 };
    constexpr int32_t statsRowHeight = 16;
    constexpr int32_t statsValueGap = 6;
    // The evil window's contents stand a little to the right and up.
    constexpr norvane::Point evilContentShift{ 9, -1 };
    // Moves the whole window, shadow and saved background included, while evilContentShift moves
    // only what is drawn inside it.
    constexpr int32_t evilWindowDrop = 3;

    constexpr int upgradeHotKey = 64;
    constexpr int dismissHotKey = 65;

    std::string damageText( const Troop & troop )
    {
        // Name lookup starts at Monster here, so a member of the same name that Troop declares is
        // not the one found. Damage of 2 to 3 becomes "2-3", and equal bounds give a single
        // number.
        const Monster & monster = troop;
        const uint32_t low = monster.GetDamageMin();
        const uint32_t high = monster.GetDamageMax();
        if ( low == high ) {
            return std::to_string( low );
        }
        return std::to_string( low ) + "-" + std::to_string( high );
    }

    std::string label( const char * text )
    {
        return std::string( Translation::gettext( text ) ) + ":";
    }

    // Gives the part of the rectangle that lies on the image. A rectangle from x = -10 with a
    // width of 50 keeps columns 0 to 39, so its width becomes 40. One that lies outside, or only
    // touches an edge, gives an empty rectangle, which callers detect by its zero width.
    norvane::Rect clippedTo( const norvane::Rect & rect, const norvane::Image & image )
    {
        const int32_t left = std::max( rect.x, 0 );
        const int32_t top = std::max( rect.y, 0 );
        const int32_t right = std::min( rect.x + rect.width, image.width() );
        const int32_t bottom = std::min( rect.y + rect.height, image.height() );
        if ( right <= left || bottom <= top ) {
            return {};
        }
        return { left, top, right - left, bottom - top };
    }

    // One open window or pop-up: where it stands, what it saved and what it shows.
    class ArmyInfoWindow
    {
    public:
        // Measures, saves the screen and paints the shadow, in that order. The window picture and
        // its contents come later from draw, which never repaints the shadow.
        ArmyInfoWindow( const Troop & troop, const bool reflected )
            : _troop( troop ), _reflected( reflected ), _evil( Settings::Get().ExtGameEvilInterface() ),
              _sheet( _evil ? ICN::VIEWARME : ICN::VIEWARMY ), _animation( troop )
        {
            norvane::Display & display = norvane::Display::instance();
            const norvane::Sprite & window = norvane::AGG::GetICN( _sheet, 0 );
            const norvane::Sprite & shadow = norvane::AGG::GetICN( _sheet, 7 );
            _window = { ( display.width() - window.width() ) / 2,
                        ( display.height() - window.height() ) / 2 + ( _evil ? evilWindowDrop : 0 ), window.width(), window.height() };
            const int32_t dx = shadow.x() - window.x();
            const int32_t dy = shadow.y() - window.y();
            // The saved region reaches left by the shadow's offset and down by its drop. With
            // offsets of -16 and 16, a window of 500 by 300 saves 516 by 316. It has to be taken
            // before the shadow is painted, or the shadow would stay on the screen after closing.
            _restorer =
                std::make_unique<norvane::ImageRestorer>( display, _window.x + dx, _window.y, _window.width - dx, _window.height + dy );

            norvane::Blit( shadow, display, _window.x + dx, _window.y + dy );
            // The contents are placed from this point and the window picture from _window; the two
            // differ only in the evil interface.
            _origin = { _window.x, _window.y };
            if ( _evil ) {
                _origin.x += evilContentShift.x;
                _origin.y += evilContentShift.y;
            }
        }

        ArmyInfoWindow( const ArmyInfoWindow & ) = delete;
        ArmyInfoWindow & operator=( const ArmyInfoWindow & ) = delete;

        ~ArmyInfoWindow() = default;

        // Everything but the buttons; the monster moves on a frame when animated.
        void draw( const bool animated )
        {
            norvane::Display & display = norvane::Display::instance();
            // The window picture covers the previous frame completely, buttons included. That is
            // why runWindow draws its buttons again after each repaint.
            norvane::Blit( norvane::AGG::GetICN( _sheet, 0 ), display, _window.x, _window.y );
            Dialog::ArmyInfoParts::DrawMonsterStats( { _origin.x + statsOffset.x, _origin.y + statsOffset.y }, _troop );
            if ( _troop.isBattle() ) {
                // The areas are replaced on every repaint, so a right click is tested against the
                // icons that are on the screen now.
                _effects = Dialog::ArmyInfoParts::DrawBattleStats( { _origin.x + effectsOffset.x, _origin.y + effectsOffset.y }, _troop );
            }
            else {
                _effects.clear();
            }
            Dialog::ArmyInfoParts::DrawMonsterInfo( _origin, _troop );
            // Leaves 16 rows free at the top and at the bottom, so a tall monster does not paint
            // over the frame: for a height of 300 these are rows 16 to 283 from the origin.
            const norvane::Rect roi{ _origin.x, _origin.y + 16, _window.width, _window.height - 32 };
            Dialog::ArmyInfoParts::DrawMonster( _animation, _troop, { _origin.x + monsterOffset.x, _origin.y + monsterOffset.y },
                                                _reflected, animated, roi );
        }

        int runPopup()
        {
            const CursorRestorer cursorRestorer( false, Cursor::POINTER );
            // The pop-up shows a single still picture, so it starts from the animation's reset
            // state and never moves on.
            _animation.reset();
            draw( false );
            norvane::Display::instance().render();

            LocalEvent & le = LocalEvent::Get();
            // The empty body is intended: polling events in the condition is what notices that the
            // button was let go.
            while ( le.HandleEvents( true, false ) && le.MousePressRight() ) {
                // Shown for as long as the right button is held.
            }
            return Dialog::ZERO;
        }

        // Runs until a button or hotkey gives an answer. Upgrade and dismissal are only reported
        // after the player confirms them; carrying them out is left to the caller. ZERO comes back
        // only when input ends.
        int runWindow( const int flags )
        {
            const CursorRestorer cursorRestorer( true, Cursor::POINTER );
            norvane::Display & display = norvane::Display::instance();
            LocalEvent & le = LocalEvent::Get();

            draw( false );

            norvane::Button upgrade( _origin.x + upgradeOffset.x, _origin.y + upgradeOffset.y, _sheet, 5, 6 );
            norvane::Button dismiss( _origin.x + dismissOffset.x, _origin.y + dismissOffset.y, _sheet, 1, 2 );
            norvane::Button exit( _origin.x + exitOffset.x, _origin.y + exitOffset.y, _sheet, 3, 4 );

            // All three conditions must hold. A price the player cannot pay does not hide the
            // button, because confirmUpgrade then shows the cost instead of asking.
            if ( !_troop.isBattle() && _troop.isAllowUpgrade() && ( flags & Dialog::ARMYINFO_UPGRADE ) != 0 ) {
                upgrade.draw( display );
            }
            else {
                // Disabling also shuts off the click and the hotkey, since both are tested only
                // for an enabled button.
                upgrade.disable();
            }
            if ( ( flags & Dialog::ARMYINFO_DISMISS_DISABLED ) != 0 ) {
                dismiss.disable();
            }
            // A unit in battle is never dismissed from here: its button stays out of sight like the upgrade's.
            const bool showDismiss = dismiss.isEnabled() && !_troop.isBattle();
            if ( showDismiss ) {
                dismiss.draw( display );
            }
            exit.draw( display );
            display.render();

            while ( le.HandleEvents( true, false ) ) {
                for ( norvane::Button * button : { &upgrade, &dismiss, &exit } ) {
                    // Disabled buttons are skipped, as drawing one here would make it appear in
                    // the window.
                    if ( button->isEnabled() ) {
                        le.MousePressLeft( button->area() ) ? button->drawOnPress( display ) : button->drawOnRelease( display );
                    }
                }

                // What the player asked for in this poll, read before any confirmation opens: the key or click that
                // closes a confirmation belongs to it, and must not close the window as well.
                const bool upgradeAsked =
                    upgrade.isEnabled() && ( le.MouseClickLeft( upgrade.area() ) || Game::HotKeyPressEvent( upgradeHotKey ) );
                const bool dismissAsked =
                    dismiss.isEnabled() && ( le.MouseClickLeft( dismiss.area() ) || Game::HotKeyPressEvent( dismissHotKey ) );
                // Either default hotkey closes the window, as does the exit button, and all of
                // them give CANCEL.
                const bool exitAsked = le.MouseClickLeft( exit.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
                                       Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY );

                // A refused confirmation returns nothing, so the pass goes on and the window stays
                // open.
                if ( upgradeAsked && confirmUpgrade( flags ) ) {
                    return Dialog::UPGRADE;
                }
                if ( dismissAsked && confirmDismiss() ) {
                    return Dialog::DISMISS;
                }
                if ( exitAsked ) {
                    return Dialog::CANCEL;
                }

                for ( const auto & effect : _effects ) {
                    if ( le.MousePressRight( effect.first ) ) {
                        norvane::SpellDialogElement( effect.second, nullptr ).showPopup( Dialog::ZERO );
                        // One pop-up per pass is enough; the remaining areas are tested again in
                        // the next one.
                        break;
                    }
                }

                // The repaint is tied to the creature frame delay, so the speed of the animation
                // does not depend on how fast events are polled.
                if ( Game::validateAnimationDelay( Game::DELAY_CREATURE_FRAME ) ) {
                    draw( true );
                    if ( upgrade.isEnabled() ) {
                        upgrade.draw( display );
                    }
                    if ( showDismiss ) {
                        dismiss.draw( display );
                    }
                    // The buttons have to come after draw, which has just painted the window
                    // picture over them, and before the render that shows the frame.
                    exit.draw( display );
                    display.render();
                }
            }
            return Dialog::ZERO;
        }

    private:
        // True when the player agreed to pay for the upgrade; an upgrade that cannot be paid only shows its cost.
        bool confirmUpgrade( const int flags ) const
        {
            const norvane::FontType font{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };
            const norvane::Text empty( "", font );
            // The caller works out whether the kingdom can pay and passes the result as a flag.
            // The message then has only an OK button, and the false result keeps the window open
            // whatever closes it.
            if ( ( flags & Dialog::ARMYINFO_CANNOT_AFFORD ) != 0 ) {
                const norvane::Text body( Translation::gettext( "You can't afford to upgrade your troops!" ), font );
                norvane::showResourceMessage( empty, body, Dialog::OK, _troop.GetUpgradeCost() );
                return false;
            }
            const norvane::Text body(
                Translation::gettext( "Your troops can be upgraded, but it will cost you dearly. Do you wish to upgrade them?" ), font );
            return norvane::showResourceMessage( empty, body, Dialog::YES | Dialog::NO, _troop.GetUpgradeCost() ) == Dialog::YES;
        }

        // Only an explicit YES counts. Any other result, such as the one for input that ended,
        // leaves the troop alone.
        bool confirmDismiss() const
        {
            return Dialog::Message( _troop.GetPluralName( _troop.GetCount() ),
                                    Translation::gettext( "Are you sure you want to dismiss this army?" ), LegacyFont::NORMAL,
                                    Dialog::YES | Dialog::NO ) == Dialog::YES;
        }

        // Held by reference, so the troop must outlive the window.
        const Troop & _troop;
        const bool _reflected;
        const bool _evil;
        // Set from _evil in the constructor. Members are initialised in the order of their
        // declaration, so this one has to stay below _evil.
        const int _sheet;
        norvane::RandomMonsterAnimation _animation;
        norvane::Rect _window;
        norvane::Point _origin;
        // Owns the saved screen and puts it back when the window object is destroyed, on every way
        // out. It is a pointer because the region is known only after the sprites have been
        // measured.
        std::unique_ptr<norvane::ImageRestorer> _restorer;
        std::vector<std::pair<norvane::Rect, Spell>> _effects;
    };
} // namespace

namespace Dialog::ArmyInfoParts {
    // An unknown mode gives Spell::NONE, so callers need no check before using the result.
    Spell modeToSpell( const uint32_t mode )
    {
        const EffectRow * row = findEffect( mode );
        return Spell( row == nullptr ? Spell::NONE : row->spell );
    }

    norvane::Sprite GetModesSprite( const uint32_t mode )
    {
        const EffectRow * row = findEffect( mode );
        // An unknown mode gives an empty sprite, which a caller can recognise with empty().
        if ( row == nullptr ) {
            return {};
        }
        return norvane::AGG::GetICN( ICN::SPELLINL, row->icon );
    }

    const std::vector<uint32_t> & effectModes()
    {
        // Built from the table on the first call and kept from then on, so the returned reference
        // stays valid and later calls cost nothing.
        static const std::vector<uint32_t> modes = [] {
            std::vector<uint32_t> list;
            for ( const EffectRow & row : effectTable ) {
                list.push_back( row.mode );
            }
            return list;
        }();
        return modes;
    }

    // The gap is the distance from the icon to the right end of its number, and the space is what
    // follows before the next icon. Haste with 5 rounds left gets 2 and 10, Blind with 5 gets 7
    // and 5, so both take 12 beyond the icon. With 12 rounds Haste gets 7 and 5, Blind 12 and 5.
    SpellInfo makeSpellInfo( const uint32_t mode, const uint32_t duration, const int32_t width, const int32_t height )
    {
        SpellInfo info;
        info.mode = mode;
        info.duration = duration;
        info.width = width;
        info.height = height;
        const bool narrow = isNarrowNumberEffect( mode );
        // Without a number there is no gap, and only the space of 5 separates the icon from the
        // next.
        if ( duration == 0 ) {
            info.gap = 0;
        }
        else if ( duration < 10 ) {
            info.gap = narrow ? 2 : 7;
        }
        else {
            info.gap = narrow ? 7 : 12;
        }
        info.space = ( duration >= 1 && duration <= 9 && narrow ) ? 10 : 5;
        return info;
    }

    // Moves effects with fewer rounds left towards the front, one insertion at a time. Effects
    // without a duration are never moved themselves, only pushed along. Durations 5, 0, 3 become
    // 3, 5, 0, and 0, 5, 3 become 0, 3, 5.
    void orderEffects( std::vector<SpellInfo> & effects )
    {
        for ( size_t i = 1; i < effects.size(); ++i ) {
            // A copy, because the erase below destroys the element before it is inserted again.
            const SpellInfo moving = effects[i];
            if ( moving.duration == 0 ) {
                continue;
            }
            size_t target = i;
            // Fewer rounds than the first entry means the very front, even past entries of 0 that
            // would stop the walk below. A first entry of 0 never lets this branch run.
            if ( moving.duration < effects.front().duration ) {
                target = 0;
            }
            else {
                // The walk stops at a shorter or equal duration, so equal effects keep their table
                // order. An entry of 0 stops it as well.
                while ( target > 0 && effects[target - 1].duration > moving.duration ) {
                    --target;
                }
            }
            // The target is never behind the old place, so removing the element first does not
            // shift the target.
            effects.erase( effects.begin() + static_cast<std::ptrdiff_t>( i ) );
            effects.insert( effects.begin() + static_cast<std::ptrdiff_t>( target ), moving );
        }
    }

    // Takes sizes and numbers only and draws nothing. A row that fits is centred with its own
    // gaps; a wider one is squeezed into the fixed width with the numbers on the icons.
    std::vector<PlacedEffect> layoutEffects( const std::vector<SpellInfo> & effects, const norvane::Point & centre )
    {
        std::vector<PlacedEffect> placed;
        if ( effects.empty() ) {
            return placed;
        }

        int32_t iconsWidth = 0;
        int32_t total = 0;
        for ( const SpellInfo & effect : effects ) {
            iconsWidth += effect.width;
            total += effect.gap + effect.width + effect.space;
        }
        // The space after the last icon is empty and must not pull the row off centre. Two icons
        // of 20, with 2 and 10 and with 7 and 5 beside them, add up to 64 and count as 59.
        const int32_t laidOut = total - effects.back().space;
        // Icons of different heights stand on a common lower line, 32 pixels below the given
        // point.
        const int32_t bottom = centre.y + 32;

        // One icon has nothing to be pressed against: it is centred like a short row, however wide it is.
        if ( laidOut <= effectRowWidth || effects.size() == 1 ) {
            // The row of 59 starts 29 pixels left of the centre. Its first number ends at -7 and
            // the second icon starts at 3.
            int32_t x = centre.x - laidOut / 2;
            for ( const SpellInfo & effect : effects ) {
                placed.push_back( { { x, bottom - effect.height, effect.width, effect.height },
                                    effect.mode,
                                    effect.duration,
                                    x + effect.width + effect.gap } );
                x += effect.width + effect.gap + effect.space;
            }
            return placed;
        }

        const int32_t count = static_cast<int32_t>( effects.size() );
        const int32_t freeWidth = effectRowWidth - iconsWidth;
        // At least two effects get this far, so the divisor is not zero. Icons with a joint width
        // above 212 make the step negative, and they overlap: ten of 26 give -48 / 9 = -5.
        int32_t step = freeWidth / ( count - 1 );
        int32_t right = centre.x + effectRowWidth / 2;
        if ( freeWidth > 0 ) {
            // Eight icons of 22 take 176 and leave 36, so the step is 36 / 7 = 5. The row is then
            // 211 wide and its right end lies 105 from the centre.
            step = std::min( step, maxPressedStep );
            right = centre.x + ( iconsWidth + ( count - 1 ) * step ) / 2;
        }
        // Goes from right to left, and the result keeps that order for drawing. Where icons
        // overlap, each covers the left side of its right neighbour, so the number at that
        // neighbour's right edge stays readable.
        for ( auto effect = effects.rbegin(); effect != effects.rend(); ++effect ) {
            placed.push_back( { { right - effect->width, bottom - effect->height, effect->width, effect->height },
                                effect->mode,
                                effect->duration,
                                right } );
            right -= effect->width + step;
        }
        return placed;
    }

    // Gives label and value pairs in the order shown. The number of rows varies, so the drawing
    // moves down row by row instead of using fixed places.
    std::vector<std::pair<std::string, std::string>> statisticsRows( const Troop & troop )
    {
        std::vector<std::pair<std::string, std::string>> rows;
        rows.emplace_back( label( "Attack Skill" ), troop.GetAttackString() );
        rows.emplace_back( label( "Defense Skill" ), troop.GetDefenseString() );
        if ( troop.isArchers() ) {
            rows.emplace_back( label( troop.isBattle() ? "Shots Left" : "Shots" ), troop.GetShotString() );
        }
        rows.emplace_back( label( "Damage" ), damageText( troop ) );
        // Looks the function up in Monster, as damageText does, rather than in Troop. The next row
        // adds what is left in battle, and only for a troop that has a count.
        rows.emplace_back( label( "Hit Points" ), std::to_string( static_cast<const Monster &>( troop ).GetHitPoints() ) );
        if ( troop.isBattle() && troop.GetCount() != 0 ) {
            rows.emplace_back( label( "Hit Points Left" ), std::to_string( troop.GetHitPointsLeft() ) );
        }
        rows.emplace_back( label( "Speed" ), troop.GetSpeedString() );
        rows.emplace_back( label( "Morale" ), Translation::gettext( Morale::String( troop.GetMorale() ) ) );
        rows.emplace_back( label( "Luck" ), Translation::gettext( Luck::String( troop.GetLuck() ) ) );
        return rows;
    }

    // Chooses between one line for each sentence and a single wrapped paragraph, and aligns either
    // to the bottom of the three rows.
    std::vector<AbilityLine> abilityLines( const std::vector<std::string> & sentences )
    {
        std::vector<AbilityLine> lines;
        if ( sentences.empty() ) {
            return lines;
        }
        const norvane::FontType font{ norvane::FontSize::SMALL, norvane::FontColor::WHITE };
        // The number of sentences is tested first, so nothing is measured when there are more than
        // three. One sentence that is too wide is enough to join them all.
        const bool eachFits = sentences.size() <= static_cast<size_t>( abilityRows ) &&
                              std::all_of( sentences.begin(), sentences.end(), [&font]( const std::string & sentence ) {
                                  return norvane::Text( sentence, font ).width() <= abilityWidth;
                              } );
        if ( eachFits ) {
            const int32_t count = static_cast<int32_t>( sentences.size() );
            for ( int32_t i = 0; i < count; ++i ) {
                // Two sentences take rows 1 and 2, and a single one takes row 2.
                lines.push_back( { sentences[static_cast<size_t>( i )], abilityRows - count + i } );
            }
            return lines;
        }

        std::string joined;
        for ( const std::string & sentence : sentences ) {
            if ( !joined.empty() ) {
                joined += ' ';
            }
            joined += sentence;
        }
        const int32_t rows = norvane::Text( joined, font ).rows( abilityWidth );
        // The row may be negative: a paragraph of four rows starts at -1, one line above the usual
        // block, so that its last line still ends in row 2.
        lines.push_back( { joined, abilityRows - rows } );
        return lines;
    }

    void DrawMonsterStats( const norvane::Point & dst, const Troop & troop )
    {
        norvane::Display & display = norvane::Display::instance();
        int32_t y = dst.y;
        for ( const auto & row : statisticsRows( troop ) ) {
            const Text name( row.first, LegacyFont::NORMAL );
            // Labels end at the given x and values start 6 pixels to its right, so both columns
            // line up along the gap whatever the width of the texts.
            name.Blit( dst.x - name.w(), y, display );
            const Text value( row.second, LegacyFont::NORMAL );
            value.Blit( dst.x + statsValueGap, y, display );
            y += statsRowHeight;
        }
    }

    // Collects the active effects in table order, lets orderEffects and layoutEffects arrange
    // them, then draws. The returned pairs tie each icon's area to the spell its help pop-up
    // explains.
    std::vector<std::pair<norvane::Rect, Spell>> DrawBattleStats( const norvane::Point & dst, const Troop & troop )
    {
        std::vector<SpellInfo> effects;
        for ( const EffectRow & row : effectTable ) {
            if ( !troop.isModes( row.mode ) ) {
                continue;
            }
            const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::SPELLINL, row.icon );
            // An effect without a picture is left out before the layout, so it takes no room and
            // leaves no number standing alone.
            if ( icon.empty() ) {
                continue;
            }
            effects.push_back( makeSpellInfo( row.mode, troop.GetAffectedDuration( row.mode ), icon.width(), icon.height() ) );
        }
        orderEffects( effects );

        norvane::Display & display = norvane::Display::instance();
        std::vector<std::pair<norvane::Rect, Spell>> areas;
        for ( const PlacedEffect & effect : layoutEffects( effects, dst ) ) {
            // Cannot be null here, because each placed mode was taken from the same table above.
            const EffectRow * row = findEffect( effect.mode );
            norvane::Blit( norvane::AGG::GetICN( ICN::SPELLINL, row->icon ), display, effect.icon.x, effect.icon.y );
            areas.emplace_back( effect.icon, modeToSpell( effect.mode ) );
            if ( effect.duration != 0 ) {
                const Text number( std::to_string( effect.duration ), LegacyFont::SMALL );
                // The number is aligned by its right end, so two digits grow to the left. Its
                // lower edge lies one pixel below that of the icons.
                number.Blit( effect.numberRight - number.w(), dst.y + 33 - number.h(), display );
            }
        }
        return areas;
    }

    void DrawMonsterInfo( const norvane::Point & dst, const Troop & troop )
    {
        norvane::Display & display = norvane::Display::instance();
        const Text name( troop.GetName(), LegacyFont::YELLOW_NORMAL );
        name.Blit( dst.x + 140 - name.w() / 2, dst.y + 40, display );

        const int32_t lineHeight = norvane::getFontHeight( norvane::FontSize::SMALL );
        for ( const AbilityLine & line : abilityLines( norvane::getMonsterPropertiesDescription( troop.GetID() ) ) ) {
            const norvane::Text text( line.text, { norvane::FontSize::SMALL, norvane::FontColor::WHITE } );
            // The width makes a joined paragraph wrap at the same 210 pixels that abilityLines
            // used to count its rows; the two must agree or the text would not end on the last
            // row.
            text.draw( dst.x + 37, dst.y + 185 + line.row * lineHeight, abilityWidth, display );
        }

        // A count of 0 shows no number, so a monster can be presented without a troop size.
        if ( troop.GetCount() != 0 ) {
            const Text count( std::to_string( troop.GetCount() ), LegacyFont::NORMAL );
            count.Blit( dst.x + 142 - count.w() / 2, dst.y + 234 - count.h() / 2, display );
        }
    }

    void DrawMonster( norvane::RandomMonsterAnimation & animation, const Troop & troop, const norvane::Point & pos, const bool reflected,
                      const bool animated, const norvane::Rect & roi )
    {
        norvane::Display & display = norvane::Display::instance();
        const norvane::Sprite & sprite = norvane::AGG::GetICN( animation.icnFile(), static_cast<uint32_t>( animation.frameId() ) );
        const int32_t offset = sprite.x() - ( troop.isWide() ? 22 : 0 ) - animation.offset();
        // Mirroring turns the sprite's extent around pos.x. With an offset of -20 and a width of
        // 50 it covers -20 to 30, and reflected -30 to 20, so its left edge is pos.x - 30.
        norvane::Point outPos{ reflected ? pos.x - ( offset + sprite.width() ) : pos.x + offset, pos.y + sprite.y() };
        norvane::Point inPos{ 0, 0 };
        norvane::Size size{ sprite.width(), sprite.height() };
        // The region may reach past the screen when the window is larger than the display, so it
        // is cut to the display before the sprite is fitted to it.
        const norvane::Rect clip = clippedTo( roi, display );
        // FitToRoi adjusts both positions and the size to the visible part, and the Blit below
        // relies on those changed values.
        if ( clip.width > 0 && !sprite.empty() && norvane::FitToRoi( sprite, inPos, display, outPos, size, clip ) ) {
            norvane::Blit( sprite, inPos, display, outPos, size, reflected );
        }
        // The frame moves on after drawing, so the current one is shown first. It also moves on
        // when nothing was visible.
        if ( animated ) {
            animation.increment();
        }
    }
} // namespace Dialog::ArmyInfoParts

// The window object lives for the whole call, so the screen under it is put back before the caller
// gets the result. Without ARMYINFO_FULL the other flags have no effect and the result is ZERO.
int Dialog::Windows::ArmyInfo( const Troop & troop, const int flags, const bool reflected )
{
    ArmyInfoWindow window( troop, reflected );
    if ( ( flags & ARMYINFO_FULL ) == 0 ) {
        return window.runPopup();
    }
    return window.runWindow( flags );
}
