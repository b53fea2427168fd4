// DxfDocumentReader: one read of a DXF file into a document, and
// everything that read needs: the pair file, the read budget, the kinds
// kept, the progress told. A read makes one, reads, and lets it go; two
// reads never share one, so two documents read at once on two threads.
// Internal to the library.
#pragma once

#include <span>

#include "dxf_file.h"
#include "dxf_read_budget.h"
#include "pemdra_document.h"

class DxfEntity;
class DxfEntityBlock;
class DxfObjectMlinestyle;
class DxfTable;

class DxfDocumentReader {
public:
    DxfDocumentReader(PemdraAPI& document, DxfObjectMask mask, ProgressFunction progress);
    DxfDocumentReader(const DxfDocumentReader&) = delete;
    DxfDocumentReader& operator=(const DxfDocumentReader&) = delete;

    bool Open(const char* path) { return file_.Open(path); }
    bool OpenMemory(std::span<const unsigned char> data) { return file_.OpenMemory(data); }
    // Reads the open file into the document, as PemdraAPI::OpenDxf tells.
    int Read();
    const DxfFile& File() const { return file_; }

private:
    bool GetHeader(DxfPair** pair);
    bool GetClass(DxfPair** pair);
    bool GetTable(DxfPair** pair, DxfTable** record);
    bool GetBlock(DxfPair** pair, DxfEntityBlock** block);
    bool GetEntities(DxfPair** pair);
    bool GetEntity(DxfPair** pair, DxfEntity** entity);
    bool GetEntityWithOwned(DxfPair** pair, DxfEntity** entity);
    bool GetOwnedEntities(DxfPair** pair, const char* ownedName, OCObjectList* into);
    bool GetObjectA(DxfPair** pair, DxfObjectMlinestyle** object);
    bool SkipSeqend(DxfPair** pair);
    bool GetThumbnail(DxfPair** pair);
    bool KeepsKind(int bit) const;

    PemdraAPI& document_;
    DxfObjectMask mask_;
    DxfFile file_;
    DxfReadBudget budget_;
};
