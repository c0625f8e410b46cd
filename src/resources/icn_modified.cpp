#include "icn_modified.h"

#include <algorithm>
#include <array>

#include "icn_derived.h"
#include "icn_generated.h"

namespace {
    enum class SheetFamily
    {
        Unhandled,
        // A sheet of the data set, decoded and then corrected.
        Corrected,
        // Whole sheets recoloured, sprites recoloured, turned, scaled or cut from other sheets, pictures of the program's
        // own container.
        Derived,
        // Buttons assembled from other buttons, disabled looks and copies with colours made transparent.
        Button,
        // Movement cursors with day digits.
        Cursor
    };

    struct HandledSheet
    {
        int icnId;
        SheetFamily family;
    };

    // Every handled id, in ascending order. 872 has no builder: it is neither in the archives nor made here.
    constexpr std::array<HandledSheet, 79> handledSheets{ {
        { 76, SheetFamily::Corrected },  { 182, SheetFamily::Corrected }, { 183, SheetFamily::Corrected }, { 187, SheetFamily::Corrected },
        { 190, SheetFamily::Corrected }, { 194, SheetFamily::Corrected }, { 196, SheetFamily::Corrected }, { 229, SheetFamily::Corrected },
        { 248, SheetFamily::Corrected }, { 279, SheetFamily::Corrected }, { 294, SheetFamily::Corrected }, { 295, SheetFamily::Corrected },
        { 312, SheetFamily::Corrected }, { 313, SheetFamily::Corrected }, { 375, SheetFamily::Corrected }, { 413, SheetFamily::Corrected },
        { 428, SheetFamily::Corrected }, { 472, SheetFamily::Corrected }, { 547, SheetFamily::Corrected }, { 548, SheetFamily::Corrected },
        { 565, SheetFamily::Corrected }, { 591, SheetFamily::Corrected }, { 596, SheetFamily::Corrected }, { 597, SheetFamily::Corrected },
        { 603, SheetFamily::Corrected }, { 618, SheetFamily::Corrected }, { 619, SheetFamily::Corrected }, { 637, SheetFamily::Corrected },
        { 638, SheetFamily::Corrected }, { 644, SheetFamily::Corrected }, { 655, SheetFamily::Corrected }, { 770, SheetFamily::Corrected },
        { 792, SheetFamily::Corrected }, { 793, SheetFamily::Corrected }, { 873, SheetFamily::Derived },   { 874, SheetFamily::Derived },
        { 875, SheetFamily::Derived },   { 876, SheetFamily::Button },    { 877, SheetFamily::Button },    { 878, SheetFamily::Button },
        { 879, SheetFamily::Button },    { 880, SheetFamily::Button },    { 881, SheetFamily::Button },    { 882, SheetFamily::Button },
        { 883, SheetFamily::Button },    { 884, SheetFamily::Derived },   { 885, SheetFamily::Derived },   { 886, SheetFamily::Derived },
        { 887, SheetFamily::Derived },   { 888, SheetFamily::Derived },   { 889, SheetFamily::Derived },   { 890, SheetFamily::Derived },
        { 891, SheetFamily::Button },    { 892, SheetFamily::Button },    { 893, SheetFamily::Button },    { 894, SheetFamily::Button },
        { 895, SheetFamily::Button },    { 896, SheetFamily::Button },    { 897, SheetFamily::Button },    { 898, SheetFamily::Button },
        { 899, SheetFamily::Button },    { 900, SheetFamily::Button },    { 901, SheetFamily::Derived },   { 902, SheetFamily::Derived },
        { 903, SheetFamily::Derived },   { 904, SheetFamily::Cursor },    { 905, SheetFamily::Button },    { 906, SheetFamily::Button },
        { 907, SheetFamily::Button },    { 908, SheetFamily::Derived },   { 909, SheetFamily::Derived },   { 910, SheetFamily::Derived },
        { 911, SheetFamily::Derived },   { 912, SheetFamily::Derived },   { 913, SheetFamily::Derived },   { 914, SheetFamily::Button },
        { 915, SheetFamily::Button },    { 916, SheetFamily::Button },    { 917, SheetFamily::Button },
    } };

    constexpr bool isAscending()
    {
        for ( size_t i = 1; i < handledSheets.size(); ++i ) {
            if ( handledSheets[i - 1].icnId >= handledSheets[i].icnId ) {
                return false;
            }
        }
        return true;
    }
    static_assert( isAscending(), "the handled sheets are looked up by binary search" );

    SheetFamily familyOf( const int icnId )
    {
        const auto found = std::lower_bound( handledSheets.begin(), handledSheets.end(), icnId,
                                             []( const HandledSheet & sheet, const int id ) { return sheet.icnId < id; } );
        if ( found == handledSheets.end() || found->icnId != icnId ) {
            return SheetFamily::Unhandled;
        }
        return found->family;
    }
} // namespace

namespace norvane::AGG {
    bool LoadModifiedICN( const int icnId )
    {
        // The builders answer for their own ids; a handled id is answered true whatever its builder managed, so that the
        // store never decodes a generated id from the archives.
        switch ( familyOf( icnId ) ) {
            case SheetFamily::Unhandled:
                return false;
            case SheetFamily::Corrected:
                correctDataSetSheet( icnId );
                break;
            case SheetFamily::Derived:
                generateDerivedSheet( icnId );
                break;
            case SheetFamily::Button:
                generateButtonSheet( icnId );
                break;
            case SheetFamily::Cursor:
                generateCursorSheet( icnId );
                break;
        }
        return true;
    }
} // namespace norvane::AGG
