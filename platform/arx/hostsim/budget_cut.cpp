/*
 * Filters command line text and prints hostsim's own notice, both through one flag that stays set
 * for the rest of the run, so the cut line appears once whichever side comes first.
 */
#include "budget_cut.h"

#include <cstdio>
#include <cstring>

#include "drawing_record.h"

namespace {

bool cutPrinted = false;

bool IsCutLine(const std::string& text, size_t at) {
    return text.compare(at, std::strlen(DrawingCutByBudget), DrawingCutByBudget) == 0;
}

}  // namespace

std::string PassCommandLineText(const std::string& text) {
    std::string passed;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // Takes the newline along, so a dropped line leaves no blank one; a last line without
        // newline ends at the text's end.
        end = end == std::string::npos ? text.size() : end + 1;
        if (IsCutLine(text, at)) {
            if (cutPrinted) {
                at = end;
                continue;
            }
            cutPrinted = true;
        }
        passed.append(text, at, end - at);
        at = end;
    }
    return passed;
}

void ReportBudgetCut(const std::string& reason) {
    if (cutPrinted) return;
    cutPrinted = true;
    std::printf("%s%s.\n", DrawingCutByBudget, reason.c_str());
    std::fflush(stdout);
}

bool DrawingWasCut() { return cutPrinted; }
