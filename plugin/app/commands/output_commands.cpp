// The file and output commands: saving, packaging and mailing the scene,
// the clipboard, printing and its set-up, the scene's information, and the
// commands of the host's link.
#include "command_dispatcher.h"
#include "command_handlers.h"
#include "command_support.h"
#include "view_document.h"

void RunSaving(const CommandContext& c) {
    ViewerShell& shell = Shell();
    if (!shell.SavingAllowed()) shell.Beep();
    else if (c.id == CmdSaveAs) shell.SaveAs();
    else if (c.id == CmdPackage) shell.Package();
    else shell.SendByMail();
}

void RunCopy(const CommandContext&) { Shell().CopyToClipboard(); }

void RunPrint(const CommandContext& c) {
    if (Shell().Print(c.param) == 2) Post(c.window, CmdPageSetup);
}

void RunPrinter(const CommandContext& c) {
    Shell().PrinterSetup();
    if (c.param == 1) Post(c.window, CmdPageSetup);
}

void RunPageSetup(const CommandContext& c) {
    int32_t answer = Shell().PageSetup();
    if (answer == 176) Post(c.window, CmdPrinter, 1);
    else if (answer == 177) Post(c.window, CmdPrint);
}

void RunInformation(const CommandContext&) { Shell().ShowInformation(); }

void RunShowComment(const CommandContext& c) {
    if (!c.document->informationText) Shell().Beep();
    else Shell().ShowComment();
}

void RunLinkCommand(const CommandContext& c) { Shell().LinkCommand(c.id, c.param); }
void RunHostRedraw(const CommandContext&) { Redraw(true, true, false); }

int32_t IsSavingAllowed(const CommandContext&) { return Flag(Shell().SavingAllowed()); }
