// The hero screen comes with the wave of the hero and meeting screens. Until then the request is recorded on the
// adventure screen and the screen closes at once, unless a test answers in its place.
#include <string>
#include <utility>

#include "dialog.h"
#include "heroes.h"
#include "interface_basic.h"

namespace {
    Heroes::OpenDialogAnswerer & heroDialogAnswerer()
    {
        static Heroes::OpenDialogAnswerer answerer;
        return answerer;
    }
} // namespace

int Heroes::OpenDialog( const bool readOnly, const bool fade, const bool disableDismiss, const bool disableSwitch )
{
    Interface::Basic::Get().record( "Heroes::OpenDialog " + _name + " " + std::to_string( readOnly ) + " " + std::to_string( fade ) + " " +
                                    std::to_string( disableDismiss ) + " " + std::to_string( disableSwitch ) );
    const OpenDialogAnswerer & answerer = heroDialogAnswerer();
    return answerer ? answerer( *this, readOnly, fade, disableDismiss, disableSwitch ) : Dialog::CANCEL;
}

void Heroes::SetOpenDialogAnswerer( OpenDialogAnswerer answerer )
{
    heroDialogAnswerer() = std::move( answerer );
}
