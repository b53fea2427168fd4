#include <windows.h>

#include "file_replace.h"

bool ReplaceFileWith(const char* from, const char* to) {
    // Written through, so that the new file is on the disk once it is there.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
