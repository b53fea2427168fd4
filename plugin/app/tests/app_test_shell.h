// A shell for the dispatcher's tests: it counts beeps, keeps the redraws
// and the calls it was asked for, queues posted commands and answers from
// fields a test sets. Installed for its life.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "command_queue.h"
#include "viewer_shell.h"

struct AppTestShell : ViewerShell, CommandQueue {
    int beeps = 0, repaints = 0;
    struct Redraw {
        bool rerender, now, flushFirst;
    };
    std::vector<Redraw> redraws;
    std::vector<std::string> calls;    // the names of the other effects, in order
    std::function<void()> duringMenu;  // run while a view menu is open
    int32_t selectedSlide = -1, selectedAnimation = -1;
    int32_t question = AnswerYes;
    bool savingAllowed = true;
    uint32_t toolbarState = 3;

    AppTestShell() { SetShell(this); }
    ~AppTestShell() override { SetShell(nullptr); }

    void PostCommand(WindowHandle window, int32_t id, intptr_t param) override {
        posted.push_back({window, id, param});
    }
    void Beep() override { ++beeps; }
    void RequestRedraw(bool r, bool u, bool p) override { redraws.push_back({r, u, p}); }
    void RepaintToolbarButtons() override { ++repaints; }
    int32_t SelectedSlide() override { return selectedSlide; }
    int32_t SelectedAnimation() override { return selectedAnimation; }
    int32_t AskQuestion(uint32_t) override { return question; }
    bool SavingAllowed() override { return savingAllowed; }
    uint32_t ToolbarState() override { return toolbarState; }
    void SetViewTimer(uint32_t id, uint32_t ms) override {
        calls.push_back("timer " + std::to_string(id) + " " + std::to_string(ms));
    }
    void KillViewTimer(uint32_t id) override { calls.push_back("kill " + std::to_string(id)); }
    void SlidesChanged(int32_t selected) override { calls.push_back("slides " + std::to_string(selected)); }
    void SelectAnnotation(int32_t slide, int32_t annotation) override {
        calls.push_back("select " + std::to_string(slide) + " " + std::to_string(annotation));
    }
    void SaveAs() override { calls.push_back("save as"); }
    void TrackViewMenu(int32_t menu, int32_t, int32_t) override {
        calls.push_back("menu " + std::to_string(menu));
        if (duringMenu) duringMenu();
    }
    void UpdateToolbarLayout(uint32_t request, bool) override { calls.push_back("toolbar " + std::to_string(request)); }
    void LinkCommand(int32_t id, intptr_t param) override {
        calls.push_back("link " + std::to_string(id) + " " + std::to_string(param));
    }
};
