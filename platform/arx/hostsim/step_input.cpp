#include "step_input.h"

#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

struct StepInput::Shared {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;
};

StepInput::StepInput() : shared(std::make_shared<Shared>()) {
    // The reader may still wait for a line when hostsim ends (after QUIT):
    // it holds its own share of the state and is left to the process's end.
    std::thread([state = shared] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::lock_guard<std::mutex> lock(state->mutex);
            state->lines.push_back(line);
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        state->ended = true;
    }).detach();
}

StepInput::Next StepInput::Take(std::string* line) {
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (!shared->lines.empty()) {
        *line = shared->lines.front();
        shared->lines.pop_front();
        return Line;
    }
    return shared->ended ? Ended : None;
}
