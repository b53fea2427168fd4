// The platform's window handle (HWND on Windows) as the portable code
// passes it along without looking into it.
#pragma once

struct HWND__;
using WindowHandle = HWND__*;
