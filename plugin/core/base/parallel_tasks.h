// Independent pieces of work spread over the machine's cores.
#pragma once

#include <functional>

// Runs task(0) .. task(count - 1), each once, on the calling thread and up
// to one helper thread per further core; tasks are taken in index order,
// so a caller that puts the largest first balances the threads. Returns
// when every task has run. A task that throws stops the others from
// starting new tasks and its exception is thrown again here (the first,
// when several throw). A caller inside an OutOfMemoryThrows scope has its
// helper threads in one too. When no thread can be started the calling
// thread runs them all.
void RunTasks(int count, const std::function<void(int)>& task);
