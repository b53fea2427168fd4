#include "aced.h"

#include <mutex>
#include <utility>

namespace {

struct Editor {
    std::mutex lock;
    std::vector<std::string> posted;
    HWND__* commandLine = nullptr;
};

Editor& TheEditor() {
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
    return std::exchange(e.posted, {});
}

HWND__* acedGetAcadTextCmdLine() { return TheEditor().commandLine; }
void SetAcadTextCmdLine(HWND__* window) { TheEditor().commandLine = window; }
