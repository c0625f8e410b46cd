// The item pickers of the battle-only setup: small modal windows that choose one
// monster, secondary skill with its level, hero, artifact or spell from a scrolled
// list of ids. Every picker is the same window (a framed list with a header, a
// scroll column and OK and Cancel buttons); SelectEnum is that list, and each
// subclass draws its own header and rows.
//
// A click on a row only moves the highlight; a click on the highlighted row, OK or
// the "default ready" hotkey accepts it. Cancel and the "default exit" hotkey give
// the picker's none value, and so does OK while no row is highlighted (the given id
// was not in the list and the player chose nothing yet).
//
// The windows draw onto the display and put back what they covered when they
// return, without presenting it. Main thread only.
#pragma once

#include <cstdint>

#include "artifact.h"
#include "interface_list.h"
#include "math_base.h"
#include "monster.h"
#include "skill.h"
#include "spell.h"

namespace Dialog {
    // Every picker window is this high inside its border.
    constexpr int32_t pickerHeight = 280;

    class SelectEnum : public Interface::ListBox<int>
    {
    public:
        // The window's inner area: the list, its scroll column and its frame are placed in it, 5 rows shown.
        explicit SelectEnum( const norvane::Rect & rect );

        SelectEnum( const SelectEnum & ) = delete;
        SelectEnum & operator=( const SelectEnum & ) = delete;

        ~SelectEnum() override = default;

        // Each subclass draws its own rows.
        void RedrawItem( const int & /* item */, int32_t /* x */, int32_t /* y */, bool /* current */ ) override {}

        // The cell background that erases the rows, and the scroll column between the two buttons.
        void RedrawBackground( const norvane::Point & point ) override;

        void ActionCurrentUp() override {}
        void ActionCurrentDn() override {}

        void ActionListDoubleClick( int & /* item */ ) override { selectOk = true; }
        void ActionListSingleClick( int & /* item */ ) override {}
        void ActionListPressRight( int & /* item */ ) override {}

        using Interface::ListBox<int>::ActionListDoubleClick;
        using Interface::ListBox<int>::ActionListSingleClick;
        using Interface::ListBox<int>::ActionListPressRight;

        norvane::Rect area;
        // The highlighted row was clicked again: the picker accepts it.
        bool selectOk{ false };

    protected:
        // The header centred over the whole inner width, in yellow, at the top of the area.
        void redrawHeader( const char * header, const norvane::Point & point ) const;
    };

    // Rows of value v stand for skill v / 3 + 1 at level v % 3 + 1.
    class SelectEnumSecSkill : public SelectEnum
    {
    public:
        explicit SelectEnumSecSkill( const norvane::Rect & rect ) : SelectEnum( rect ) {}

        void RedrawItem( const int & value, int32_t x, int32_t y, bool current ) override;
        void RedrawBackground( const norvane::Point & point ) override;
    };

    // Six rows of hero ids.
    class SelectEnumHeroes : public SelectEnum
    {
    public:
        explicit SelectEnumHeroes( const norvane::Rect & rect );

        void RedrawItem( const int & heroId, int32_t x, int32_t y, bool current ) override;
        void RedrawBackground( const norvane::Point & point ) override;
    };

    class SelectEnumArtifact : public SelectEnum
    {
    public:
        explicit SelectEnumArtifact( const norvane::Rect & rect ) : SelectEnum( rect ) {}

        void RedrawItem( const int & artifactId, int32_t x, int32_t y, bool current ) override;
        void RedrawBackground( const norvane::Point & point ) override;
    };

    // A right press on a row shows the creature's information window while the button is held.
    class SelectEnumMonster : public SelectEnum
    {
    public:
        explicit SelectEnumMonster( const norvane::Rect & rect ) : SelectEnum( rect ) {}

        void RedrawItem( const int & monsterId, int32_t x, int32_t y, bool current ) override;
        void RedrawBackground( const norvane::Point & point ) override;

        void ActionListPressRight( int & monsterId ) override;
        using SelectEnum::ActionListPressRight;
    };

    // Four rows of spell ids.
    class SelectEnumSpell : public SelectEnum
    {
    public:
        explicit SelectEnumSpell( const norvane::Rect & rect );

        void RedrawItem( const int & spellId, int32_t x, int32_t y, bool current ) override;
        void RedrawBackground( const norvane::Point & point ) override;
    };

    // The real windows, which the program's answerer opens for the dialogs of the same names.
    namespace Windows {
        // Monsters 1 to 66 with `id` highlighted; the monster 0 when none is chosen.
        Monster SelectMonster( int id );
        // Every skill at every level; the empty skill (0, level 0) when none is chosen.
        Skill::Secondary SelectSecondarySkill();
        // Heroes 0 to 59, or to 70 on an expansion map, with `id` highlighted; 72 when none is chosen.
        int SelectHeroes( int id );
        // Artifacts 0 to 85, or to 102 on an expansion map, with `id` highlighted; the artifact 103 when none is chosen.
        // The artifact carries no spell, a spell scroll included.
        Artifact SelectArtifact( int id );
        // Spells 1 to 71 with `id` highlighted; the spell 0 when none is chosen.
        Spell SelectSpell( int id );
    } // namespace Windows
} // namespace Dialog
