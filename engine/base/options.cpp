// The options in use.
#include "engine/base/options.h"

OptionsRecord gOptions = {};
