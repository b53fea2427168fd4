/*
 * Keeps the host's editor state in memory: command lines and expressions wait in queues until the
 * host program takes them, while system variables, loaded menu groups and window pointers are set
 * by one side and read by the other. Two function-local singletons hold it, each with its own
 * mutex. A taker empties its queue in the same locked step, so each line is handed over once.
 */
#include "aced.h"

#include <cctype>
#include <map>
#include <mutex>
#include <utility>

#include "acdb.h"

namespace {

struct Editor {
    std::mutex lock;
    std::vector<std::string> posted;
    HWND__* commandLine = nullptr;
};

Editor& TheEditor() {
    // Built on the first call; C++ runs this initialiser once even when threads race to it.
    static Editor editor;
    return editor;
}

}  // namespace

bool acedPostCommand(const char* text) {
    if (!text) return false;
    Editor& e = TheEditor();
    std::lock_guard<std::mutex> guard(e.lock);
    e.posted.emplace_back(text);
    return true;
}

const std::vector<std::string>& PostedCommands() { return TheEditor().posted; }

std::vector<std::string> TakePostedCommands() {
    Editor& e = TheEditor();
    std::lock_guard<std::mutex> guard(e.lock);
    // The swap happens under the lock, so a line posted from another thread lands either in this
    // batch or in the next.
    return std::exchange(e.posted, {});
}

HWND__* acedGetAcadTextCmdLine() { return TheEditor().commandLine; }
void SetAcadTextCmdLine(HWND__* window) { TheEditor().commandLine = window; }

namespace {

struct HostState {
    std::mutex lock;
    // Keys must be upper case: reads and writes pass through Upper, so a mixed-case key here would
    // not be found.
    std::map<std::string, short> variables{{"TILEMODE", 1}, {"CVPORT", 2}, {"UCSFOLLOW", 0}};
    std::vector<std::string> loadedMenus, queued;
    HWND__* viewWindow = nullptr;
    HWND__* dockCommandLine = nullptr;
};

HostState& Host() {
    static HostState state;
    return state;
}

std::string Upper(const char* text) {
    std::string s(text ? text : "");
    // toupper takes unsigned char values or EOF, so a negative char must be converted first.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int acedGetVar(const char* name, resbuf* result) {
    HostState& h = Host();
    std::lock_guard<std::mutex> guard(h.lock);
    auto found = h.variables.find(Upper(name));
    // An unknown name or a null result gives RTERROR and writes nothing.
    if (!result || found == h.variables.end()) return RTERROR;
    result->restype = RTSHORT;
    result->resval.rint = found->second;
    return RTNORM;
}

void SetHostVariable(const char* name, short value) {
    HostState& h = Host();
    std::lock_guard<std::mutex> guard(h.lock);
    h.variables[Upper(name)] = value;
}

int acedIsMenuGroupLoaded(const char* group) {
    HostState& h = Host();
    std::lock_guard<std::mutex> guard(h.lock);
    for (const std::string& g : h.loadedMenus)
        if (SymbolNamesEqual(g, group ? group : "")) return 1;
    return 0;
}

void SetMenuGroupLoaded(const char* group, bool loaded) {
    HostState& h = Host();
    std::lock_guard<std::mutex> guard(h.lock);
    std::string name = group ? group : "";
    // Walking from the back means an erase shifts only entries already visited. Removing matches
    // before adding keeps a group listed once, however often it is loaded.
    for (size_t i = h.loadedMenus.size(); i-- > 0;)
        if (SymbolNamesEqual(h.loadedMenus[i], name.c_str())) h.loadedMenus.erase(h.loadedMenus.begin() + long(i));
    if (loaded) h.loadedMenus.push_back(name);
}

int ads_queueexpr(const char* expression) {
    if (!expression) return RTERROR;
    HostState& h = Host();
    std::lock_guard<std::mutex> guard(h.lock);
    h.queued.emplace_back(expression);
    return RTNORM;
}

std::vector<std::string> TakeQueuedExpressions() {
    HostState& h = Host();
    std::lock_guard<std::mutex> guard(h.lock);
    return std::exchange(h.queued, {});
}

HWND__* ActiveHostViewWindow() { return Host().viewWindow; }
void SetActiveHostViewWindow(HWND__* window) { Host().viewWindow = window; }
HWND__* acedGetAcadDockCmdLine() { return Host().dockCommandLine; }
void SetAcadDockCmdLine(HWND__* window) { Host().dockCommandLine = window; }
