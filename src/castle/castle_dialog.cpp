// The town screen comes with the town screens' wave. Until then the request is recorded on the adventure screen and
// the town closes at once, unless a test answers in the screen's place.
#include <string>
#include <utility>

#include "castle.h"
#include "interface_basic.h"

namespace {
    Castle::OpenDialogAnswerer & castleDialogAnswerer()
    {
        static Castle::OpenDialogAnswerer answerer;
        return answerer;
    }
} // namespace

int Castle::OpenDialog( const bool readOnly, const bool openConstructionWindow )
{
    Interface::Basic::Get().record( "Castle::OpenDialog " + _name + " " + std::to_string( readOnly ) + " " +
                                    std::to_string( openConstructionWindow ) );
    const OpenDialogAnswerer & answerer = castleDialogAnswerer();
    return answerer ? answerer( *this, readOnly, openConstructionWindow ) : 1;
}

void Castle::SetOpenDialogAnswerer( OpenDialogAnswerer answerer )
{
    castleDialogAnswerer() = std::move( answerer );
}
