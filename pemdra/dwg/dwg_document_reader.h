// A DWG drawing read into a document: the sections, then the header
// variables, the classes, the objects, and the links between the records.
// Internal to the library.
#pragma once

#include "dwg_read_context.h"
#include "pemdra_api.h"

// Reads the opened sections into the document: 1 when read, 3 when the
// version is not one of R13 to R2000 (the document's $ACADVER then holds
// the six characters found), 0 when the file is short or damaged, what
// was read before the failure staying in the document. full false reads
// the file header, the classes and the object map only. The references
// between the records are linked after a read of 1.
PEMDRA_API int DwgReadDocument(DwgReadContext& read, bool full);
// Tells the progress callback the fraction read, when there is one.
void DwgReport(const DwgReadContext& read, double fraction);
