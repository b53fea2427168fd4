// The memory budget of this process and of the filter modules it loads
// (memory_budget.h), lowered for the life of the object: for the tests that
// import through a module a file whose import the budget must stop or cut.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

class ProcessLoadBudget {
public:
    explicit ProcessLoadBudget(uint64_t bytes) { Set(std::to_string(bytes).c_str()); }
    ~ProcessLoadBudget() { Set(nullptr); }
    ProcessLoadBudget(const ProcessLoadBudget&) = delete;
    ProcessLoadBudget& operator=(const ProcessLoadBudget&) = delete;

private:
    static void Set(const char* value) {
#if defined(_WIN32)
        SetEnvironmentVariableA("HV_LOAD_BUDGET", value);
#else
        if (value) setenv("HV_LOAD_BUDGET", value, 1);
        else unsetenv("HV_LOAD_BUDGET");
#endif
    }
};
