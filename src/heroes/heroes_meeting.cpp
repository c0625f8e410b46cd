// Stand-in until the meeting screen is drawn: the request is recorded on the adventure screen.
#include <string>

#include "heroes.h"
#include "interface_basic.h"

void Heroes::MeetingDialog( Heroes & other )
{
    Interface::Basic::Get().record( "Heroes::MeetingDialog " + GetName() + " " + other.GetName() );
}
