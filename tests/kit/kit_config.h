// The binary settings file "norvane.bin": 50 bytes, big-endian.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kit {
    struct SettingsBinary
    {
        uint16_t format{ 9803 };
        // Game (set 1), world (set 2), battle (set 4) and more world options (set 3), in file order.
        std::array<uint32_t, 4> options{};
        // Radar, buttons, icons and status positions: x, y of each.
        std::array<int32_t, 8> points{};
    };

    std::vector<uint8_t> settingsBinary( const SettingsBinary & file );

    // Reads the file back, on its own terms: false unless it holds exactly the 50 bytes.
    bool readSettingsBinary( const std::vector<uint8_t> & bytes, SettingsBinary & file );

    // Whether an option of the settings (its set in the top four bits, its bit below) is on in the file.
    bool settingsBinaryHas( const SettingsBinary & file, uint32_t option );
} // namespace kit
