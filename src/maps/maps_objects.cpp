#include "maps_objects.h"
