// AutoCAD's start-up list "acad.rx": a text file naming one module per line.
// The installer edits it as bytes, so that every line it keeps stays exactly
// as it was, line end included.
#pragma once

#include <string>
#include <string_view>

// True when the line names the plug-in: its last path component (after a
// backslash, a slash or a drive colon; blanks and surrounding double quotes
// aside) is the plug-in's file name in any letter case, as Windows and
// AutoCAD compare file names. "C:\x\MyPlexund.arx" does not name
// "Plexund.arx".
bool LineNamesPlugin(std::string_view line, std::string_view pluginFileName);

// The list without the lines that name the plug-in.
std::string RemovePluginLines(std::string_view list, std::string_view pluginFileName);

// The list with the entry as its last line. A list whose last line has no
// line end gets one first; no blank line is added. The new line ends the way
// the list's lines end ("\r\n" for a list without any).
std::string AppendPluginLine(std::string_view list, std::string_view entry);
