/*
 * Reads the entities whose content is kept as raw text or bytes: ACIS solids, images, OLE frames
 * and proxies. Each GetEntity handles its own codes first and passes the rest to the DxfEntity
 * base. For the counted buffers, a count pair allocates the array and sets its index back, and
 * later data pairs fill it through that index, so the count has to come before the data. Index,
 * length and pointer must therefore change together. The records own these buffers and free them
 * in their destructors.
 */
#include "dxf_entity_embedded.h"

#include "dxf_entity_arrays.h"
#include "dxf_file.h"
#include "dxf_table_fields.h"
#include "utils.h"

// --- 3DSOLID, BODY, REGION

DxfEntityAcis::DxfEntityAcis() : modelerVersion(0) {}

DxfEntityAcis::~DxfEntityAcis() {}

// The three solids inherit this reader unchanged; their constructors only set the type.
bool DxfEntityAcis::GetEntity(DxfPair* pair) {
    switch (pair->code) {
    case 1: {
        // One line of the text, without the blanks that pad it.
        OCString line;
        line = pair->text;
        // Only blanks at the end are cut, as those at the start may be part of the text. The trim
        // works on a local string and not on the pair's own. "ABC" with two blanks after it adds
        // "ABC" and one line break to acisData.
        line.TrimRight();
        acisData += line;
        acisData += '\n';
        return true;
    }
    case 3: acisData += pair->text; return true;
    case 70: modelerVersion = pair->integer; return true;
    default: return DxfEntity::GetEntity(pair);
    }
}

DxfEntity3Dsolid::DxfEntity3Dsolid() { type = DxfEntityType3Dsolid; }

DxfEntity3Dsolid::~DxfEntity3Dsolid() {}

DxfEntityBody::DxfEntityBody() { type = DxfEntityTypeBody; }

DxfEntityBody::~DxfEntityBody() {}

DxfEntityRegion::DxfEntityRegion() { type = DxfEntityTypeRegion; }

DxfEntityRegion::~DxfEntityRegion() {}

// --- IMAGE

DxfEntityImage::DxfEntityImage()
    : clipVertexIndex(-1),
      clipVertices(nullptr),
      displayProperties(0),
      clippingType(0),
      classVersion(0),
      clipVertexCount(0),
      clippingState(0),
      brightness(50),
      contrast(50),
      fade(0),
      imageDefHandle(0),
      imageDefReactorHandle(0) {
    type = DxfEntityTypeImage;
}

// The pointer is null until a 91 is accepted, and delete[] on null does nothing.
DxfEntityImage::~DxfEntityImage() { delete[] clipVertices; }

bool DxfEntityImage::GetEntity(DxfPair* pair) {
    using R = DxfEntityImage;
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::insertionPoint}};
    static constexpr DxfPoint2Field<R> sizes[] = {{13, &R::imageSize}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {70, &R::displayProperties}, {71, &R::clippingType}, {90, &R::classVersion}, {280, &R::clippingState},
        {281, &R::brightness},       {282, &R::contrast},    {283, &R::fade}};
    static constexpr DxfCodeField<R, uint32_t> handles[] = {{340, &R::imageDefHandle},
                                                            {360, &R::imageDefReactorHandle}};
    switch (pair->code) {
    // The two pixel vectors are OCVector members, while the point table below names OCPoint3D
    // members, so their coordinates are stored one by one here.
    case 11: uVector.x = pair->real; return true;
    case 21: uVector.y = pair->real; return true;
    case 31: uVector.z = pair->real; return true;
    case 12: vVector.x = pair->real; return true;
    case 22: vVector.y = pair->real; return true;
    case 32: vVector.z = pair->real; return true;
    case 91:
        // A second count replaces the vertices, which fill again from the first.
        if (!ReplaceCountedArray(pair->integer, &clipVertices)) return false;
        // Written only after the array has been replaced, so the count never promises more entries
        // than exist. The index of -1 makes the next 14 open entry 0.
        clipVertexCount = pair->integer;
        clipVertexIndex = -1;
        return true;
    case 14:
        if (OpenEntry(clipVertexIndex, clipVertexCount)) clipVertices[clipVertexIndex].x = pair->real;
        return true;
    case 24:
        // A 24 completes the vertex opened by the latest 14; with none open it is taken but stores
        // nothing.
        if (IsEntry(clipVertexIndex, clipVertexCount)) clipVertices[clipVertexIndex].y = pair->real;
        return true;
    default:
        return TakePoint(*this, points, pair) || TakePoint(*this, sizes, pair) || TakeInt(*this, ints, pair) ||
               TakeHandle(*this, handles, pair) || DxfEntity::GetEntity(pair);
    }
}

// --- OLEFRAME, OLE2FRAME

namespace {

// The 90 and 310 pairs of an OLE frame: the length makes a new buffer,
// zeroed, and the data fill it from its start, never beyond it.
template <class Frame>
bool TakeOleData(Frame& frame, const DxfPair* pair) {
    if (pair->code == 90) {
        // DxfEntityMaxProxyBytes bounds the length a file may ask for, the same limit the proxy
        // buffers use.
        if (!ReplaceCountedArray(pair->integer, &frame.data, DxfEntityMaxProxyBytes)) return false;
        frame.dataLength = pair->integer;
        frame.dataIndex = 0;
        return true;
    }
    if (pair->code != 310) return false;
    // dataIndex carries the position from one 310 to the next. After a 90 of 4, "0A0B" fills bytes
    // 0 and 1, and a following "0C0D" fills bytes 2 and 3.
    AppendHexBytes(pair->text, frame.data, frame.dataLength, frame.dataIndex);
    return true;
}

}  // namespace

DxfEntityOleframe::DxfEntityOleframe() : dataIndex(0), version(0), dataLength(0), data(nullptr) {
    type = DxfEntityTypeOleframe;
}

DxfEntityOleframe::~DxfEntityOleframe() { delete[] data; }

bool DxfEntityOleframe::GetEntity(DxfPair* pair) {
    using R = DxfEntityOleframe;
    static constexpr DxfCodeField<R, int32_t> ints[] = {{70, &R::version}};
    // The OLE data come first, so an accepted 90 or 310 is never offered to the base, which has
    // its own use for proxy data.
    return TakeOleData(*this, pair) || TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
}

DxfEntityOle2frame::DxfEntityOle2frame()
    : dataIndex(0), version(0), objectType(0), tileMode(0), dataLength(0), data(nullptr) {
    type = DxfEntityTypeOle2frame;
}

DxfEntityOle2frame::~DxfEntityOle2frame() { delete[] data; }

bool DxfEntityOle2frame::GetEntity(DxfPair* pair) {
    using R = DxfEntityOle2frame;
    static constexpr DxfCodeField<R, OCString> texts[] = {{3, &R::objectTypeName}};
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::upperLeft}, {11, &R::lowerRight}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {{70, &R::version}, {71, &R::objectType}, {72, &R::tileMode}};
    return TakeOleData(*this, pair) || TakeText(*this, texts, pair) || TakePoint(*this, points, pair) ||
           TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
}

// --- ACAD_PROXY_ENTITY

DxfEntityAcadProxy::DxfEntityAcadProxy()
    : entityDataIndex(0),
      graphicsIndex(0),
      readingEntityData(false),
      readingGraphics(false),
      objectDataFormat(0),
      proxyClassId(0),
      applicationClassId(0),
      graphicsSize(0),
      graphicsData(nullptr),
      entityDataSize(0),
      entityData(nullptr),
      objectIdCount(0),
      objectIds(nullptr),
      drawingFormat(0),
      objectIdCapacity(0) {
    type = DxfEntityTypeAcadProxy;
}

DxfEntityAcadProxy::~DxfEntityAcadProxy() {
    // Three separate arrays, each null until its first pair allocates it, so a partly read proxy
    // is freed the same way as a full one.
    delete[] graphicsData;
    delete[] entityData;
    delete[] objectIds;
}

bool DxfEntityAcadProxy::GetEntity(DxfPair* pair) {
    using R = DxfEntityAcadProxy;
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {70, &R::objectDataFormat}, {90, &R::proxyClassId}, {91, &R::applicationClassId}, {95, &R::drawingFormat}};
    switch (pair->code) {
    case 92:
        if (!ReplaceCountedArray(pair->integer, &graphicsData, DxfEntityMaxProxyBytes)) return false;
        graphicsSize = pair->integer;
        graphicsIndex = 0;
        // Both buffers are filled by 310 pairs, so the latest accepted 92 or 93 decides where they
        // go. The two flags are set as a pair to keep at most one of them true.
        readingGraphics = true;
        readingEntityData = false;
        return true;
    case 93:
        if (!ReplaceCountedArray(pair->integer, &entityData, DxfEntityMaxProxyBytes)) return false;
        entityDataSize = pair->integer;
        entityDataIndex = 0;
        readingEntityData = true;
        readingGraphics = false;
        return true;
    case 310:
        // Both flags start false, so a 310 that comes before any 92 or 93 is taken and stored
        // nowhere.
        if (readingGraphics) AppendHexBytes(pair->text, graphicsData, graphicsSize, graphicsIndex);
        if (readingEntityData) AppendHexBytes(pair->text, entityData, entityDataSize, entityDataIndex);
        return true;
    // The four handle codes share one list, which keeps their order but not which code each came
    // with. The text is hexadecimal: "1F" is stored as 31.
    case 330:
    case 340:
    case 350:
    case 360:
        // The handles grow as they arrive; past what a list may hold they
        // are dropped.
        AppendEntry(&objectIds, objectIdCount, objectIdCapacity, uint32_t(Utils::Hextoi(pair->text)));
        return true;
    default: return TakeInt(*this, ints, pair) || DxfEntity::GetEntity(pair);
    }
}
