// Export and import of the graphics framework's classes and routines.
//
// In the Windows builds the framework is a DLL shared by the driver module
// and the program that loads it, so both see one set of locks, one id
// counter and one set of drawing counters. Natively it is a static library.
#pragma once

#if defined(_WIN32)
#if defined(HEIDI_BUILD)
#define HT_API __declspec(dllexport)
#else
#define HT_API __declspec(dllimport)
#endif
#else
#define HT_API
#endif
