// The answers of the running program: each dialog the rules ask for opens its real
// window. The program installs this answerer at start-up; the library's default
// answers stay the cancelling ones, so tests script only what they need.
//
// Main thread only.
#pragma once

#include "dialog_game.h"

namespace Dialog {
    class ProgramAnswerer : public Answerer
    {
    public:
    };
} // namespace Dialog
