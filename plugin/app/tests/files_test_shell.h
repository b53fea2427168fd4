// A shell that answers the file commands' dialogs as a test scripts them
// and records the messages shown and the files handed to the mail client.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "scene_file_fixture.h"
#include "viewer_shell.h"

struct FilesTestShell : ViewerShell {
    // The save dialog's answer: the type, the file chosen, what is typed.
    int32_t fileType = 1;
    std::string chosenPath;
    std::string typedOpen, typedWrite;
    uint32_t chosenPrecision = 0;  // 0: the precision is left as shown
    // What the dialog was given.
    std::string proposedPath;
    std::vector<char> filter;
    uint32_t shownPrecision = 0;
    bool passwordFieldsGiven = false;

    // The password prompt's answer, and which entries it was asked for.
    int32_t promptAnswer = 1;
    std::string promptOpen, promptWrite;
    bool askedOpen = false, askedWrite = false;
    int prompts = 0;

    int32_t packageKind = 2, sendKind = 2;
    std::string temporaryFolder;
    struct Mail {
        std::string path, name;
        std::vector<uint8_t> bytes;  // the file as it was when handed over
    };
    std::vector<Mail> mails;
    std::vector<uint32_t> messages;
    // The reason shown with each message that had one to show.
    std::vector<std::string> reasons;

    FilesTestShell() { SetShell(this); }
    ~FilesTestShell() override { SetShell(nullptr); }

    void ViewSize(int32_t* width, int32_t* height) override { *width = 120, *height = 90; }
    int32_t RunFileDialog(char* path, const char* list, bool, char* open, char* write, uint32_t* precision) override {
        proposedPath = path;
        const char* end = list;
        while (end[0] || end[1]) ++end;
        filter.assign(list, end + 2);
        shownPrecision = precision ? *precision : 0;
        passwordFieldsGiven = open && write;
        if (fileType == 0) return 0;
        std::strcpy(path, chosenPath.c_str());
        if (open) std::strncpy(open, typedOpen.c_str(), 19);
        if (write) std::strncpy(write, typedWrite.c_str(), 19);
        if (precision && chosenPrecision) *precision = chosenPrecision;
        return fileType;
    }
    int32_t PromptPasswords(char* open, char* write) override {
        ++prompts;
        askedOpen = open != nullptr;
        askedWrite = write != nullptr;
        if (open) std::strncpy(open, promptOpen.c_str(), 19);
        if (write) std::strncpy(write, promptWrite.c_str(), 19);
        return promptAnswer;
    }
    int32_t PackageDialog() override { return packageKind; }
    int32_t SendDialog() override { return sendKind; }
    bool TemporaryFolder(char* path, uint32_t size) override {
        if (temporaryFolder.size() >= size) return false;
        std::strcpy(path, temporaryFolder.c_str());
        return true;
    }
    bool MailFile(const char* path, const char* name) override {
        mails.push_back({path, name, ReadWholeFile(path)});
        return true;
    }
    void ShowMessage(uint32_t stringId, bool) override { messages.push_back(stringId); }
    void ShowMessageWithReason(uint32_t stringId, const char* reason, bool) override {
        messages.push_back(stringId);
        reasons.push_back(reason ? reason : "");
    }
};
