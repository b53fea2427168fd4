// wendle: our stand-in for the packaging tool that turns an intermediate
// package into the final self-running program.
//
//   wendle.exe "final.exe" "intermediate.ex_" "help.htm" "help.gif"
//
// It records and can be told to fail, so that tests see what the viewer
// asked of it:
// - WENDLE_RECORD names a file to which it appends its command line, as it
//   received it, and a line break;
// - WENDLE_FAIL, when set to a number other than 0, makes it end with that
//   code without building anything.
// Otherwise it copies the intermediate file to the final path byte for
// byte and ends with 0; the help files are not embedded, as the runtime
// needs nothing of the program but the scene and trailer at its end.
// Wrong arguments or a failed copy end it with 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void RecordCommandLine() {
    char record[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("WENDLE_RECORD", record, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    FILE* file = std::fopen(record, "ab");
    if (!file) return;
    std::fprintf(file, "%s\n", GetCommandLineA());
    std::fclose(file);
}

int RequestedFailure() {
    char code[32];
    DWORD length = GetEnvironmentVariableA("WENDLE_FAIL", code, sizeof(code));
    if (length == 0 || length >= sizeof(code)) return 0;
    return std::atoi(code);
}

}  // namespace

int main(int argc, char** argv) {
    RecordCommandLine();
    if (int failure = RequestedFailure()) return failure;
    if (argc != 5) return 1;
    return CopyFileA(argv[2], argv[1], FALSE) ? 0 : 1;
}
