// The host's command line, as far as the plug-in writes to it: acutPrintf
// appends to the text the command line shows, which the stand-in keeps so
// that tests and hostsim can read it.
#pragma once

#include <string>

void acutPrintf(const char* format, ...);
// Everything written since the start or the last clear.
const std::string& acutCommandLine();
void acutClearCommandLine();
