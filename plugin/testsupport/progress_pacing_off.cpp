// Compiled into every test program that links the test support: the
// progress bar does not pace the tests' loads, saves and captures. The
// pacing's own test turns it on over a fake clock.
#include "progress_bar.h"

namespace {

struct ProgressPacingOff {
    ProgressPacingOff() { SetProgressPacing(false); }
};

const ProgressPacingOff progressPacingOff;

}  // namespace
