// The one line hostsim prints when a drawing was cut by a load budget:
// "The drawing was cut by the load budget: ", the reason and a full stop.
// The plug-in's capture tells the host's command line so; the host's own
// view, drawn by hostsim, may be cut too. Whichever comes first is printed,
// the later ones are not, and the run then fails.
#pragma once

#include <string>

// What the command line was told since the last look, as hostsim prints it:
// a cut line after the first one left out. Text is taken whole lines at a
// time, as the host's command line is written.
std::string PassCommandLineText(const std::string& text);
// Prints the line for a cut of hostsim's own (the reason without its full
// stop), unless one was printed before.
void ReportBudgetCut(const std::string& reason);
// Whether a drawing of this run was cut.
bool DrawingWasCut();
