// The help page: made from the command table, kept in the tree as it is
// made, naming every key that works with what it does; and Help says so
// when the page is missing or could not be opened.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app_test_shell.h"
#include "command_dispatcher.h"
#include "command_table.h"
#include "file_paths.h"
#include "help_page.h"

namespace {

TEST(HelpPage, TheKeptPageIsTheOneTheCommandTableMakes) {
    std::ifstream in(HV_HELP_PAGE_FILE, std::ios::binary);
    ASSERT_TRUE(in) << HV_HELP_PAGE_FILE;
    const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(kept == MakeHelpPage()) << "the help page is out of date: make it again with make_help_page "
                                        << HV_HELP_PAGE_FILE;
}

// A key given to a command shows on the page with what the command does;
// a key that does nothing in the plug-in (its command is off) does not.
TEST(HelpPage, EveryKeyThatWorksIsOnThePageWithWhatItDoes) {
    const std::string page = MakeHelpPage();
    int keys = 0;
    for (const CommandRow& row : CommandRows()) {
        if (row.key.virtualKey == NoKey) continue;
        const std::string line = "<tr><td>" + HelpKeyName(row.key) + "</td>";
        if (row.availability == OffInThisMode) {
            EXPECT_EQ(page.find(line), std::string::npos) << line;
            continue;
        }
        ++keys;
        const char* text = HelpCommandText(row.id);
        ASSERT_NE(text, nullptr) << "command " << row.id << " has a key and nothing on the help page";
        EXPECT_NE(page.find(line + "<td>" + text + "</td></tr>"), std::string::npos) << row.id;
    }
    EXPECT_GT(keys, 40);
    struct Name {
        CommandKey key;
        const char* name;
    } names[] = {
        {{'B', 1, 1, 1}, "Shift+Ctrl+Alt+B"}, {{33, 0, 0, 0}, "Page Up"}, {{107, 0, 0, 0}, "+ (keypad)"},
        {{112, 0, 1, 0}, "Ctrl+F1"},          {{'3', 0, 0, 0}, "3"},      {{}, ""},
    };
    for (const Name& n : names) EXPECT_EQ(HelpKeyName(n.key), n.name);
}

struct HelpShell : AppTestShell {
    HelpPageOpening opening = HelpPageOpening::Opened;
    std::vector<uint32_t> messages;
    HelpPageOpening OpenHelp() override {
        calls.push_back("help");
        return opening;
    }
    void ShowMessage(uint32_t stringId, bool error) override {
        messages.push_back(stringId);
        EXPECT_TRUE(error);
    }
};

TEST(HelpPage, HelpOpensThePageOrSaysWhyNot) {
    const struct {
        HelpPageOpening opening;
        std::vector<uint32_t> messages;
    } cases[] = {{HelpPageOpening::Opened, {}},
                 {HelpPageOpening::Missing, {StringHelpPageMissing}},
                 {HelpPageOpening::NotOpened, {StringHelpPageNotOpened}}};
    for (const auto& c : cases) {
        HelpShell shell;
        shell.opening = c.opening;
        DispatchCommand(nullptr, CmdHelp, 0, 0, false);
        EXPECT_EQ(shell.calls, std::vector<std::string>{"help"});
        EXPECT_EQ(shell.messages, c.messages) << int(c.opening);
    }
}

}  // namespace
