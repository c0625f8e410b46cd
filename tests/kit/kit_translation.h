// A bound catalogue that shows which text key a translated text came from: every
// listed key translates to itself in brackets ("week|Ant" to "[week|Ant]"), so a
// test tells a key with its context prefix, or with a typo, from the plain text that
// an untranslated key shows. Made with the system's catalogue compiler; bound() is
// false without one.
#pragma once

#include <string>
#include <vector>

#include "kit_files.h"

namespace kit {
    class KeyCatalogue
    {
    public:
        // Domain names are cached for the whole run: use one per catalogue.
        KeyCatalogue( const std::string & domain, const std::vector<std::string> & keys );
        KeyCatalogue( const KeyCatalogue & ) = delete;
        KeyCatalogue & operator=( const KeyCatalogue & ) = delete;
        // Unbinds: texts come back untranslated.
        ~KeyCatalogue();

        bool bound() const { return _bound; }

        static std::string marked( const std::string & key ) { return "[" + key + "]"; }

    private:
        TempDir _folder;
        bool _bound{ false };
    };
} // namespace kit
