// Putting a completely written file in place of another.
#pragma once

// Moves the file at from to the path to, replacing a file there in one
// step; false (from left where it is) when it cannot.
bool ReplaceFileWith(const char* from, const char* to);
