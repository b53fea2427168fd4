// Export and import of the reading library's classes.
//
// In the Windows builds Pemdra is a DLL that exports every member of its
// classes; its users (the DXF filter, the tests) import them. Natively the
// library is a plain static library.
#pragma once

#if defined(_WIN32)
#if defined(PEMDRA_BUILD)
#define PEMDRA_API __declspec(dllexport)
#else
#define PEMDRA_API __declspec(dllimport)
#endif
#else
#define PEMDRA_API
#endif
