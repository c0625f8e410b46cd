/*
 * Unpacks the embedded icon and hands it to the display's engine; if unpacking yields an empty
 * image, an error is logged and the engine is not called.
 */
#include "program_icon.h"

#include "logging.h"
#include "program_icon_data.h"
#include "screen.h"
#include "zzlib.h"

namespace norvane {
    Image makeProgramIcon()
    {
        return CreateImageFromZlib( programIconSide, programIconSide, programIconData, sizeof( programIconData ), true );
    }

    void setProgramIcon()
    {
        const Image icon = makeProgramIcon();
        if ( icon.empty() ) {
            ERROR_LOG( "The program's icon does not unpack" );
            return;
        }
        engine().setIcon( icon );
    }
} // namespace norvane
