// A hero's spell book: the spells the hero has learned, in the order learned, and
// the book window in which the player browses them and, when casting, picks one.
// The window shows twelve spells per view on two pages, with bookmarks for the
// spell points, the adventure and combat spells and closing; the spells of the
// hero's artifacts (scrolls and the like) appear in it beside the learned ones. In
// its editing form the battle-only set-up adds spells to the book from the full
// list.
//
// The hero owns its book. Open and Edit block until the window closes, then put
// back the screen under it and the cursor. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "math_base.h"
#include "spell.h"
#include "spell_storage.h"

class HeroBase;

class SpellBook : public SpellStorage
{
public:
    enum class Filter : int
    {
        ADVN = 1,
        CMBT = 2,
        // Opens on the adventure spells, with both bookmarks.
        ALL = ADVN | CMBT
    };

    using StatusCallback = std::function<void( const std::string & )>;

    // Places on the book, from its top-left corner.
    static constexpr norvane::Point bookmarkInfoOffset{ 123, 273 };
    static constexpr norvane::Point bookmarkAdvOffset{ 266, 269 };
    static constexpr norvane::Point bookmarkCombatoOffset{ 299, 276 };
    static constexpr norvane::Point bookmarkCloseOffset{ 416, 280 };
    static constexpr norvane::Point spellBookShadow{ -16, 16 };

    // Spells per view: six on each page.
    static constexpr size_t spellsPerView = 12;

    // The spells a view shows: the book's and, with a hero, its artifacts' spells, of the filter's kind, without the
    // two town spells for a hero at sea, sorted by id.
    SpellStorage SetFilter( Filter filter, const HeroBase * hero = nullptr ) const;

    // Shows the book and returns the spell chosen to cast (only with `canSelect`), or the Unknown spell. Without a
    // book, or with nothing to cast, only the message "No spell to cast." shows.
    Spell Open( const HeroBase & hero, Filter displayableSpells, bool canSelect, const StatusCallback * statusCallback ) const;

    // The editing window: a click on a free place of a page adds a spell chosen from the full list.
    void Edit( const HeroBase & hero );

    // The size of the drawn book for a filter: both pages, and the bookmarks it shows below them.
    static norvane::Size getSpellBookSize( Filter filter );
};
