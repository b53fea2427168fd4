#include "dwg_document_reader.h"

#include <new>

#include "dwg_header_variables.h"
#include "dwg_object_walk.h"
#include "dwg_table_readers.h"
#include "dxf_document_links.h"
#include "dxf_entity_block.h"
#include "dxf_header.h"
#include "pemdra_document.h"

DwgReadContext::DwgReadContext(PemdraAPI& document, DwgSections& sections, ProgressFunction progress)
    : document(document),
      sections(sections),
      version(0),
      progress(progress),
      acadApplication(0),
      viewportHeaders(100),
      stoppedIn(nullptr),
      stoppedAtObject(-1) {}

DwgReadContext::~DwgReadContext() { viewportHeaders.DeleteObjectList(); }

void DwgReport(const DwgReadContext& read, double fraction) {
    if (read.progress) read.progress(fraction);
}

namespace {

// The blocks "*PAPER_SPACE" and "*MODEL_SPACE", which the block headers of
// those names fill and entities without an owner go to.
bool MakeSpaceBlocks(PemdraAPI& document) {
    for (const char* name : {"*PAPER_SPACE", "*MODEL_SPACE"}) {
        auto* block = new (std::nothrow) DxfEntityBlock;
        if (!block) return false;
        block->name = block->name2 = name;
        if (!document.blocks.AddTail(block)) {
            delete block;
            return false;
        }
    }
    return true;
}

// The header-variables section into the document's header record; true
// without one.
bool GetAcadHeader(DwgReadContext& read) {
    DwgBitReader in;
    const int opened = read.sections.OpenSection(0, &in);
    if (opened != 1) return opened == 2;
    DwgReadHeaderVariables(read, in, *read.document.header);
    return !in.Failed();
}

int ReadSections(DwgReadContext& read, bool full) {
    PemdraAPI& document = read.document;
    if (!document.header) {
        document.header = new (std::nothrow) DxfHeader;
        if (!document.header) return 0;
    }
    DwgReport(read, 0.0);
    read.stoppedAtObject = -1;
    read.stoppedIn = "the file header";
    const int header = read.sections.GetFileHeader(*document.header);
    if (header != 1) return header;
    read.version = read.sections.version;
    read.stoppedIn = "the header variables";
    if (full && !GetAcadHeader(read)) return 0;
    DwgReport(read, 0.02);
    read.stoppedIn = "the classes";
    if (!read.sections.GetClasses() || !DwgCopyClasses(read)) return 0;
    DwgReport(read, 0.04);
    read.stoppedIn = "the object map";
    if (full && !MakeSpaceBlocks(document)) return 0;
    if (!read.sections.GetObjectMap()) return 0;
    DwgFindAcadApplication(read);
    read.stoppedIn = "the block headers";
    if (!DwgGetBlockHeaders(read)) return 0;
    DwgReport(read, 0.1);
    read.stoppedIn = "the objects";
    if (!DwgGetObjects(read)) return 0;
    DwgReport(read, 0.5);
    read.stoppedIn = nullptr;
    return 1;
}

}  // namespace

int DwgReadDocument(DwgReadContext& read, bool full) {
    // The lists grow with what the file holds, each entry checked against
    // the file first; memory that runs out still ends the read as a
    // failure, inside the library.
    int result = 0;
    try {
        result = ReadSections(read, full);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (result == 1) {
        LinkTableRecords(read.document);
        LinkEntityRecords(read.document, &read.viewportHeaders);
    }
    return result;
}
