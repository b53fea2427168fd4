// hostsim's steps from standard input, read a line at a time on a thread
// of its own, so that the host's message loop keeps running while the
// next line is awaited (a person typing, or a script that waits for each
// line's answer before it writes the next).
#pragma once

#include <memory>
#include <string>

class StepInput {
public:
    StepInput();
    enum Next { Line, None, Ended };
    // The next line when one came (Line), None while none has, Ended once
    // the input ended and every line was taken.
    Next Take(std::string* line);

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
};
