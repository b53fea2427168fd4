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
