// Refusing the library's heap requests from a test, to reach the paths of
// a block that cannot be had.
#pragma once

#include <gtest/gtest.h>

#include "oc_heap.h"

// Natively the library is linked into the test program and shares its heap
// trial with it; in the Windows builds it is a DLL whose trial is its own.
#if defined(_WIN32) && !defined(GORLAN_STATIC)
#define SKIP_WITHOUT_HEAP_TRIAL() GTEST_SKIP() << "the DLL's heap requests cannot be refused from here"
#else
#define SKIP_WITHOUT_HEAP_TRIAL() static_cast<void>(0)
#endif

// While it lives, the library has `granted` more requests met and every
// one after them refused.
class RefusedHeap {
public:
    explicit RefusedHeap(int granted = 0) { OCHeap::trial = {granted, 0}; }
    ~RefusedHeap() { OCHeap::trial = {}; }
    RefusedHeap(const RefusedHeap&) = delete;
    RefusedHeap& operator=(const RefusedHeap&) = delete;

    bool Refused() const { return OCHeap::trial.refused > 0; }
};

// Calls run(granted) for granted = 0, 1, 2, ...: each run builds its
// fixture, makes its calls under RefusedHeap(granted), checks what they
// left and answers whether a request was refused. Stops after the first
// run that had all of its requests met.
template <typename Run>
void ForEachRefusedRequest(Run run)
{
    for (int granted = 0; granted < 1000; ++granted) {
        SCOPED_TRACE(testing::Message() << granted << " requests met");
        if (!run(granted))
            return;
    }
    ADD_FAILURE() << "no run had all of its requests met";
}
