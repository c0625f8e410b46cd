// The language choice: a small modal window with one radio button per language
// the player may choose, each name written in its own alphabet. It has no cancel:
// however it is left, the selection is the answer.
//
// Main thread only.
#pragma once

#include <vector>

#include "ui_language.h"

namespace norvane {
    // The selected language when the window closes, `current` preselected (the first entry when it is not listed).
    // An empty list gives English and a list of one its only language, without a window.
    SupportedLanguage selectLanguage( const std::vector<SupportedLanguage> & languages, SupportedLanguage current );
} // namespace norvane
