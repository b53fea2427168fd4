// The library's Dispatch entry and the host callback it keeps: the one
// piece of state the library holds across documents, since a host gives
// its callback once for the whole module.
#include <atomic>
#include <cstdint>

#include "filter_contract.h"
#include "pemdra_entry.h"
#include "pemdra_host_callback.h"

namespace {

std::atomic<FilterHostCallback> hostCallback{nullptr};

const FilterDescriptor descriptor = {uint32_t('P') | uint32_t('e') << 8 | uint32_t('m') << 16 | uint32_t('d') << 24, 1};

}  // namespace

FilterHostCallback PemdraHostCallback() { return hostCallback.load(); }

extern "C" PEMDRA_API intptr_t HV_FILTER_CALL Dispatch(int32_t op, void* arg, int32_t) {
    switch (uint32_t(op)) {
    case FilterOpDescriptor: return reinterpret_cast<intptr_t>(&descriptor);
    case FilterOpSetCallback: hostCallback.store(reinterpret_cast<FilterHostCallback>(arg)); return 0;
    default: return 0;
    }
}
