// "norvane.bin" as any bytes: a file of its 50 bytes or more is taken, only its
// first 50 bytes are looked at and they are what the settings write back (with
// their own format number); a shorter file changes nothing.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "kit_config.h"
#include "settings.h"
#include "system.h"
#include "tools.h"

namespace fuzz_settings_binary {
    namespace {
        constexpr size_t binarySize = 50;

        std::string binaryFile()
        {
            return System::ConcatePath( System::GetConfigDirectory( "norvane" ), "norvane.bin" );
        }

        std::vector<uint8_t> writtenBySettings()
        {
            if ( !Settings::Get().BinarySave() ) {
                std::abort();
            }
            return LoadFileToMem( binaryFile() );
        }
    } // namespace

    FuzzSeeds seeds()
    {
        kit::SettingsBinary file;
        file.options = { 0x3000, 0x20028, 0x38000, 0xE00 };
        file.points = { -1, 2, 2147483647, -2147483647 - 1, 0, 480, 640, 0 };
        kit::SettingsBinary otherFormat;
        otherFormat.format = 0xFFFF;
        std::vector<uint8_t> longer = kit::settingsBinary( file );
        longer.resize( 64, 0xAB );
        return { kit::settingsBinary( file ), kit::settingsBinary( otherFormat ), longer, std::vector<uint8_t>( 49, 1 ) };
    }

    int testOneInput( const uint8_t * data, size_t size )
    {
        Settings & conf = Settings::Get();
        const std::vector<uint8_t> before = writtenBySettings();

        if ( !SaveMemToFile( std::vector<uint8_t>( data, data + size ), binaryFile() ) ) {
            std::abort();
        }
        const bool taken = conf.BinaryLoad();
        const std::vector<uint8_t> after = writtenBySettings();

        if ( taken != ( size >= binarySize ) || after.size() != binarySize ) {
            std::abort();
        }
        if ( !taken ) {
            if ( after != before ) {
                std::abort();
            }
            return 0;
        }
        if ( after[0] != 0x26 || after[1] != 0x4B || !std::equal( after.begin() + 2, after.end(), data + 2 ) ) {
            std::abort();
        }
        return 0;
    }
} // namespace fuzz_settings_binary
