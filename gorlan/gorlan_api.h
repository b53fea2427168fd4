// Export and import of the geometry class library's classes.
//
// In the Windows builds Gorlan is a DLL that exports every member of its
// classes; its users (Pemdra, the filters) import them. The plug-in compiles
// the same sources into itself and defines GORLAN_STATIC. Natively the
// library is a plain static library.
#pragma once

#if defined(_WIN32) && !defined(GORLAN_STATIC)
#  if defined(GORLAN_BUILD)
#    define GORLAN_API __declspec(dllexport)
#  else
#    define GORLAN_API __declspec(dllimport)
#  endif
#else
#  define GORLAN_API
#endif
