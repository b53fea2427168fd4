// Commands posted to a window wait in a queue: the platform's message queue
// where windows run, a CommandQueue where none does (the stand-in shell,
// the tests' shells), run by RunPostedCommands.
#pragma once

#include <cstdint>
#include <vector>

#include "window_handle.h"

struct PostedCommand {
    WindowHandle window;
    int32_t id;
    intptr_t param;
};

struct CommandQueue {
    std::vector<PostedCommand> posted;
};

// Runs the queue's commands, oldest first, including those they post.
void RunPostedCommands(CommandQueue& queue);
// The queue of the stand-in shell.
CommandQueue& StandInCommandQueue();
