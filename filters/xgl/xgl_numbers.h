// The numbers of an XGL element's text: up to three (a point, a vector, a
// colour) or one (a scale), separated by commas and blanks. A number no
// float holds — past a float's range, an infinity, not a number — is no
// coordinate of a scene: it is left out, its component keeping what it
// held, and the first one is told with the place of its text, so that
// the import can name it.
#pragma once

#include <string_view>

struct XglNumberFault {
    std::string_view token;   // the text of the first bad number; empty without one
    bool outOfRange = false;  // past a float's range, rather than an infinity or not a number
};

// Up to n numbers from text into v; the count read, a bad number
// included. A number too small for a float reads as 0.
int ReadXglNumbers(std::string_view text, float* v, int n, XglNumberFault* fault);
