#include "core/commandline.h"

TCommandLineOptions CommandLineOptions = 0;
