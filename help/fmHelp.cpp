#include "fmHelp.h"

fmHelp::fmHelp() : QDialog(nullptr) {}
