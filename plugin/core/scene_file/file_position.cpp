/*
 * Wraps the platform's 64-bit tell and seek calls; FileSize measures by seeking to the end and
 * back.
 */
#include "file_position.h"

int64_t FileTell(FILE* file) {
#ifdef _WIN32
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

bool FileSeek(FILE* file, int64_t position) {
    if (position < 0) return false;
#ifdef _WIN32
    return _fseeki64(file, position, SEEK_SET) == 0;
#else
    return fseeko(file, off_t(position), SEEK_SET) == 0;
#endif
}

int64_t FileSize(FILE* file) {
    int64_t here = FileTell(file);
    if (here < 0) return -1;
#ifdef _WIN32
    bool atEnd = _fseeki64(file, 0, SEEK_END) == 0;
#else
    bool atEnd = fseeko(file, 0, SEEK_END) == 0;
#endif
    int64_t size = atEnd ? FileTell(file) : -1;
    // Runs even when measuring failed; if the old position cannot be restored, the size is
    // discarded.
    if (!FileSeek(file, here)) return -1;
    return size;
}
