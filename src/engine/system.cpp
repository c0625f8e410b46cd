#include "system.h"

tm System::GetTM( const time_t time )
{
    tm result{};
    localtime_r( &time, &result );
    return result;
}
