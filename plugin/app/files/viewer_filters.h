// The viewer's filter table filled from the filter modules found in a
// folder (the plug-in's own): each module that imports is loaded through
// the filter host, gets the host's callback and becomes a row of the table,
// so File > Open and a dropped file open every format a filter reads.
#pragma once

// The number of import filters added; the modules stay loaded until
// UnloadViewerFilters.
int LoadViewerFilters(const char* dir);
// Empties the table and unloads the modules.
void UnloadViewerFilters();
