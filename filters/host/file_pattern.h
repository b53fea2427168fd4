// File patterns of the filter formats: a list of wildcard patterns ("*" any
// run, "?" one character) separated by semicolons, blanks around each
// ignored ("*.WRL; *.VRML"), matched against a file's name without regard
// to case.
#pragma once

// True when one pattern of the list matches the name part of path (after
// the last slash or backslash).
bool MatchesFilePattern(const char* patternList, const char* path);
