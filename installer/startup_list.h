// AutoCAD's start-up list "acad.rx": a text file naming one module per line.
// The installer edits it as bytes, so that every line it keeps stays exactly
// as it was, line end included.
#pragma once

#include <string>
#include <string_view>

// True when the line names the plug-in: its path (blanks and surrounding
// double quotes aside) ends with the plug-in's file name, letter case
// included, whole: at the start or after a backslash, a slash or a drive
// colon.
// "c:\other\plexund.arx" and "C:\x\MyPlexund.arx" do not name "Plexund.arx".
bool LineNamesPlugin(std::string_view line, std::string_view pluginFileName);

// The list without the lines that name the plug-in.
std::string RemovePluginLines(std::string_view list, std::string_view pluginFileName);

// The text an install appends to the list: a line end, so that the entry
// starts a line of its own even after a last line without one, then the
// plug-in's directory, a backslash, its file name and a line end. Lines end
// as in any Windows text file, with "\r\n".
std::string PluginEntry(std::string_view pluginDirectory, std::string_view pluginFileName);
