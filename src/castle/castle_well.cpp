// Stand-in until the well's window exists.
#include "castle.h"

void Castle::OpenWell() {}
