// The return codes with which every dialog tells its caller how it was closed:
// which button was chosen, or which follow-up the player asked for. Each code is
// one bit, so that a set of buttons is the OR of its codes; a dialog returns
// exactly one code, or ZERO when it was left without a choice. 64 is no code.
#pragma once

namespace Dialog {
    enum : int
    {
        ZERO = 0,
        YES = 1,
        OK = 2,
        NO = 4,
        CANCEL = 8,
        DISMISS = 16,
        UPGRADE = 32,
        PREV = 128,
        NEXT = 256,
        WORLD = 512,
        PUZZLE = 1024,
        INFO = 2048,
        DIG = 4096
    };

    // The standard button sets that a button group can place along the bottom of a frame.
    enum : int
    {
        BUTTONS_NONE = 0,
        BUTTONS_OK = OK,
        BUTTONS_YES_NO = YES | NO,
        BUTTONS_CANCEL = CANCEL,
        BUTTONS_OK_CANCEL = OK | CANCEL
    };
} // namespace Dialog
