#include "icn_generated.h"

namespace norvane::AGG {
    bool generateButtonSheet( int icnId )
    {
        switch ( icnId ) {
            case 876:
            case 877:
            case 878:
            case 879:
            case 880:
            case 881:
            case 882:
            case 883:
            case 891:
            case 892:
            case 893:
            case 894:
            case 895:
            case 896:
            case 897:
            case 898:
            case 899:
            case 900:
            case 905:
            case 906:
            case 907:
            case 914:
            case 915:
            case 916:
            case 917:
                return true;
            default:
                return false;
        }
    }
} // namespace norvane::AGG
