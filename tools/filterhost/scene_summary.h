// What an import brought, as text: each layer with its vertex, edge,
// triangle and text counts, the scene's bounds, the cameras, lights and
// background that the filter handed over.
#pragma once

#include <cstdio>

class ViewDocument;
struct ImportRecord;

void PrintSceneSummary(FILE* out, const ViewDocument& document, const ImportRecord& record);
