// The references of a DWG drawing, given by handle, linked after the read.
#include "dwg_file.h"
#include "dxf_document_links.h"

void DwgFile::MatchTablesPointers() {
    if (document_) LinkTableRecords(*document_);
}

void DwgFile::MatchEntitiesPointers() {
    if (document_) LinkEntityRecords(*document_, &viewportHeaders);
}
