// FileShell: the dialogs and outputs of the file, print and information
// commands: save, package and mail, the clipboard, printing and its set-up,
// the small information dialogs, the file dialog and password prompt,
// message boxes and questions, help and the web site, and the host link's
// commands.
#pragma once

#include <cstdint>

// The path buffers of the file commands.
constexpr int RunFilePathSize = 260;

// Answers of AskQuestion, as the platform's message box gives them.
enum QuestionAnswer : int32_t { AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// What became of opening the help page: opened, not beside the module, or
// there but not opened by the platform's shell.
enum class HelpPageOpening { Opened, Missing, NotOpened };

class FileShell {
public:
    virtual ~FileShell() = default;

    // A question with Yes, No and Cancel in the viewer's message box.
    virtual int32_t AskQuestion(uint32_t stringId) {
        (void)stringId;
        return AnswerCancel;
    }
    // Files, output and information.
    virtual bool SavingAllowed() { return true; }
    virtual void SaveAs() {}
    virtual void Package() {}
    virtual void SendByMail() {}
    virtual void CopyToClipboard() {}
    // 2 when the page set-up should follow.
    virtual int32_t Print(intptr_t flag) {
        (void)flag;
        return 0;
    }
    virtual void PrinterSetup() {}
    // 176: choose the printer first; 177: print.
    virtual int32_t PageSetup() { return 0; }
    virtual void ShowInformation() {}
    virtual void ShowComment() {}
    virtual void AnnotationOptions() {}
    virtual void PageFoot() {}
    virtual void About() {}
    // The dialogs and services behind the file commands. RunFileDialog: the
    // save (or open) dialog on path (RunFilePathSize characters, in and out)
    // with the filter list; the password buffers and the precision, when
    // given, get what was typed and chosen. The chosen type (from 1), or 0.
    virtual int32_t RunFileDialog(char* path, const char* filter, bool save, char* openPassword, char* writePassword,
                                  uint32_t* precision) {
        (void)path, (void)filter, (void)save, (void)openPassword, (void)writePassword, (void)precision;
        return 0;
    }
    // The password prompt of an opened scene: 1 OK, 2 Cancel, 0 not shown.
    virtual int32_t PromptPasswords(char* openPassword, char* writePassword) {
        (void)openPassword, (void)writePassword;
        return 0;
    }
    // The package kind (100, 101) or 2 for Cancel; the send kind (0, 100,
    // 101) or 2.
    virtual int32_t PackageDialog() { return 2; }
    virtual int32_t SendDialog() { return 2; }
    // The temporary folder, ending with a separator; false when there is
    // none or it does not fit size characters.
    virtual bool TemporaryFolder(char* path, uint32_t size) {
        (void)path, (void)size;
        return false;
    }
    // Hands the file to the mail client as an attachment of that name; false
    // when no mail could be handed over.
    virtual bool MailFile(const char* path, const char* name) {
        (void)path, (void)name;
        return false;
    }
    // The viewer's message box with a string of the table.
    virtual void ShowMessage(uint32_t stringId, bool error) { (void)stringId, (void)error; }
    // The same with the reason a filter or reader gave, shown below the
    // string; an empty reason shows the string alone.
    virtual void ShowMessageWithReason(uint32_t stringId, const char* reason, bool error) {
        (void)reason;
        ShowMessage(stringId, error);
    }
    // The windows follow a scene just opened (comment window, panel).
    virtual void SceneOpened() {}
    // Opens the help page: whether it opened, or why not.
    virtual HelpPageOpening OpenHelp() { return HelpPageOpening::Missing; }
    virtual void OpenWebSite() {}
    // The link commands of the host (1300 .. 1306).
    virtual void LinkCommand(int32_t id, intptr_t param) { (void)id, (void)param; }
};
