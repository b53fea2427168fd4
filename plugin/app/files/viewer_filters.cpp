#include "viewer_filters.h"

#include <deque>
#include <memory>

#include "filter_calls.h"
#include "filter_host.h"

namespace {

// The host of the viewer's filters and the table rows made from its
// modules, in one place; the rows must stay where they are while listed.
struct ViewerFilters {
    std::unique_ptr<FilterHost> host;
    std::deque<LoadedFilter> rows;
};

ViewerFilters& Filters() {
    static ViewerFilters filters;
    return filters;
}

}  // namespace

int LoadViewerFilters(const char* dir) {
    ViewerFilters& f = Filters();
    if (!f.host) f.host = std::make_unique<FilterHost>();
    size_t first = f.host->Modules().size();
    f.host->LoadModulesIn(dir);
    int added = 0;
    const auto& modules = f.host->Modules();
    for (size_t i = first; i < modules.size(); ++i) {
        if (!modules[i]->Imports()) continue;
        f.rows.push_back(
            LoadedFilter{modules[i]->dispatch, int32_t(i + 1), modules[i]->kinds, modules[i]->failureText});
        AddLoadedFilter(&f.rows.back());
        ++added;
    }
    return added;
}

void UnloadViewerFilters() {
    ViewerFilters& f = Filters();
    ClearLoadedFilters();
    f.rows.clear();
    f.host.reset();
}
