// Gifts of resources from a kingdom's treasury to other kingdoms still in play. The
// player picks the recipients and an amount per resource that each of them receives.
// The gift travels as a dated event of the world that falls due tomorrow, while the
// whole amount (per recipient times the recipients) leaves the treasury at once.
//
// GiftPlan holds the rules of a plan and runs without a display; the window draws it and
// feeds it the player's clicks.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "math_base.h"
#include "resource.h"

class Kingdom;
class Player;
struct EventDate;

namespace Dialog {
    class GiftPlan
    {
    public:
        // The giver's treasury and the colours of the kingdoms in play (the giver's own is left out).
        GiftPlan( int giverColor, const Funds & treasury, int colorsInPlay );

        // The possible recipients in ascending bit order.
        const std::vector<int> & recipients() const { return _recipients; }

        int selected() const { return _selected; }
        uint32_t recipientCount() const;

        // Toggles a recipient; any change of the recipients empties the plan. False, changing nothing, for a colour that
        // is not a recipient.
        bool toggle( int color );

        // What each recipient receives, and what the treasury keeps after the gift.
        const Funds & planned() const { return _planned; }
        const Funds & remaining() const { return _remaining; }

        // The most each recipient can receive of the resource: everything left and planned shared equally; 0 without
        // recipients.
        uint32_t maximum( int resource ) const;

        // 100 for gold, 1 for every other resource.
        static int step( int resource );

        // Sets what each recipient receives of the resource; false, changing nothing, above maximum().
        bool setAmount( int resource, uint32_t amount );

        // Whether OK may be chosen: recipients and at least one resource planned.
        bool canSend() const;

        // The total leaving the treasury: the plan times the recipients.
        Funds total() const;

        // The dated event that brings the plan to every recipient the day after `today`; the giver's player, when there
        // is one, names the sender.
        EventDate event( uint32_t today, const Player * giver ) const;

    private:
        Funds _treasury;
        std::vector<int> _recipients;
        int _selected{ 0 };
        Funds _planned;
        Funds _remaining;
    };

    // The index of the first rectangle that holds the mouse when a left click happened (the click is taken), -1 when
    // the mouse is over it without a click, or over none of them.
    int32_t GetIndexClickRects( const std::vector<norvane::Rect> & rects );
} // namespace Dialog

namespace Dialog::Windows {
    // The window for the kingdom's treasury; the program's answer to Dialog::MakeGiftResource. On OK the gift's event is
    // added to the world and its total taken from the treasury; a cancel changes nothing.
    void MakeGiftResource( Kingdom & giver );
} // namespace Dialog::Windows
