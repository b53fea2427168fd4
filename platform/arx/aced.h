// The host's editor services the plug-in uses: a command line posted into
// the host's command queue (run by the host after the running command),
// and the window of the host's command-line text control. The stand-in
// keeps the posted lines for the host program (hostsim) or a test to run.
#pragma once

#include <string>
#include <vector>

struct HWND__;

// Queues a command line; false when text is null.
bool acedPostCommand(const char* text);
// The lines posted and not taken yet; TakePostedCommands empties the queue.
const std::vector<std::string>& PostedCommands();
std::vector<std::string> TakePostedCommands();
// The command line's text control; null until the host program sets one.
HWND__* acedGetAcadTextCmdLine();
void SetAcadTextCmdLine(HWND__* window);

// System variables, as the plug-in reads them: integers by name.
constexpr int RTNORM = 5100, RTERROR = -5001;
constexpr short RTSHORT = 5003, RTREAL = 5001, RTSTR = 5005;
struct resbuf {
    resbuf* rbnext = nullptr;
    short restype = 0;
    union {
        double rreal;
        short rint;
        char* rstring;
    } resval = {0.0};
};
int acedGetVar(const char* name, resbuf* result);
// The host program's side: sets an integer variable (TILEMODE, CVPORT,
// UCSFOLLOW ...).
void SetHostVariable(const char* name, short value);

// Menu groups, and expressions queued for the host to evaluate when idle.
int acedIsMenuGroupLoaded(const char* group);
void SetMenuGroupLoaded(const char* group, bool loaded);
int ads_queueexpr(const char* expression);
std::vector<std::string> TakeQueuedExpressions();

// The host's windows: the frame's active view and the docked command line.
HWND__* ActiveHostViewWindow();
void SetActiveHostViewWindow(HWND__* window);
HWND__* acedGetAcadDockCmdLine();
void SetAcadDockCmdLine(HWND__* window);
