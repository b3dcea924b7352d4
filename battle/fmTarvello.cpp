#include "fmTarvello.h"

fmTarvello::fmTarvello(Battle& battle) : battle_(battle) {}
