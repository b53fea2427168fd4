#include "parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "checked_alloc.h"

namespace {

// More threads than this gain nothing on the scene's passes: they are
// bound by memory, not arithmetic.
constexpr unsigned MostThreads = 8;

}  // namespace

void RunTasks(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex failureLock;
    std::exception_ptr failure;
    const bool throws = OutOfMemoryThrowsActive();
    auto work = [&] {
        std::optional<OutOfMemoryThrows> scope;
        if (throws) scope.emplace();
        try {
            for (int i; !stop.load() && (i = next.fetch_add(1)) < count;) task(i);
        } catch (...) {
            stop.store(true);
            std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned helpers = std::min({cores, MostThreads, unsigned(count)}) - 1;
    std::vector<std::thread> threads;
    try {
        threads.reserve(helpers);
        for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers than asked for: the calling thread takes their share.
    } catch (const std::bad_alloc&) {}
    work();
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}
