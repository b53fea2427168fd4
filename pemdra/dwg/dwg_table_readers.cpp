// The symbol-table objects of a DWG file read into the document's table
// records: LAYER, LTYPE, STYLE, APPID, UCS, VIEW, VPORT and DIMSTYLE, the
// viewport-entity headers, and the block headers that become its blocks. Each object is read through a bit reader bounded by the
// object's own data; in R2000 its handle references are read from where
// its size in bits says they start, whatever its fields consumed.
#include "dwg_table_readers.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dwg_entity_common.h"
#include "dwg_fields.h"
#include "dwg_read_context.h"
#include "dxf_entity_block.h"
#include "dxf_table.h"
#include "dxf_table_dimstyle.h"
#include "dxf_table_view.h"
#include "pemdra_document.h"

namespace {

constexpr int TypeAppid = 67;

// The first string item of a block of extended data, or null: the walk
// goes item by item and ends at a code it does not know or at an item
// that would run past the block.
std::optional<std::string> FirstXdataString(const std::vector<unsigned char>& block) {
    size_t i = 0;
    while (i < block.size()) {
        const unsigned char code = block[i];
        size_t next = 0;
        if (code == 0) {
            if (block.size() - i < 4) return std::nullopt;
            const size_t length = block[i + 1];
            if (block.size() - i - 4 < length) return std::nullopt;
            return std::string(reinterpret_cast<const char*>(block.data() + i + 4), length);
        }
        switch (code) {
        case 1: next = 1; break;
        case 2: next = 2; break;
        case 3:
        case 5:
        case 40:
        case 41:
        case 42: next = 9; break;
        case 4: next = i + 1 < block.size() ? 2 + size_t(block[i + 1]) : 0; break;
        case 10:
        case 11:
        case 12:
        case 13: next = 25; break;
        case 70: next = 3; break;
        case 71: next = 5; break;
        default: return std::nullopt;
        }
        if (next == 0 || next > block.size() - i) return std::nullopt;
        i += next;
    }
    return std::nullopt;
}

}  // namespace

// The data shared by every table object and block header, up to its name:
// the handle, the extended data (the last block kept), the reactor count.
bool DwgGetObjectStart(DwgReadContext& read, DwgBitReader& in, uint32_t* handle, int32_t* reactors,
                       int32_t* handleBits) {
    *handleBits = -1;
    read.xdata.clear();
    if (read.version == 15 && !in.GetRL(handleBits)) return false;
    if (!in.GetH(0, handle)) return false;
    std::vector<DwgXdataBlock> blocks;
    if (!DwgGetExtendedData(in, &blocks)) return false;
    if (const DwgXdataBlock* kept = DwgApplicationBlock(blocks, read.acadApplication)) read.xdata = kept->bytes;
    int32_t unused = 0;
    if (read.version != 15) in.GetRL(&unused);
    in.GetBL(reactors);
    return !in.Failed();
}

// Flags 64 (referenced), 32 (xref index set) and 16 (xref dependent).
bool DwgGetTableCommonData(DwgReadContext& read, DwgBitReader& in, DxfTable* record, int32_t* reactors,
                           int32_t* handleBits) {
    if (!DwgGetObjectStart(read, in, &record->handle, reactors, handleBits) || !in.GetT(&record->name)) return false;
    unsigned char referenced = 0;
    int16_t xrefIndex = 0;
    unsigned char dependent = 0;
    if (!in.GetB(&referenced) || !in.GetBS(&xrefIndex) || !in.GetB(&dependent)) return false;
    record->flags |= (referenced ? 64 : 0) | (xrefIndex ? 32 : 0) | (dependent ? 16 : 0);
    return true;
}

// The table control, the reactors, the extended dictionary and the xref
// block, all passed over. R2000 gives where they start.
bool DwgSkipCommonHandles(DwgBitReader& in, uint32_t handle, int32_t reactors, int32_t handleBits) {
    return DwgSkipCommonHandlesBefore(in, handle, reactors, handleBits, 3);
}

// The owner, the reactors and (others - 1) more references, passed over.
bool DwgSkipCommonHandlesBefore(DwgBitReader& in, uint32_t handle, int32_t reactors, int32_t handleBits, int others) {
    if (handleBits >= 0 && !in.Seek(uint64_t(handleBits))) return false;
    uint32_t unused = 0;
    if (!DwgCountFits(in, reactors, 8)) return false;
    for (int64_t i = 0; i < int64_t(reactors) + others; ++i) {
        if (!in.GetH(handle, &unused)) return false;
    }
    return true;
}

bool DwgGetTableLayer(DwgReadContext& read, DwgBitReader& in, DxfTableLayer* layer) {
    int32_t reactors = 0;
    int32_t handleBits = -1;
    if (!DwgGetTableCommonData(read, in, layer, &reactors, &handleBits)) return false;
    if (read.version == 15) {
        int16_t bits = 0;
        if (!in.GetBS(&bits)) return false;
        layer->flags |= ((bits & 1) ? 1 : 0) | ((bits & 4) ? 2 : 0) | ((bits & 8) ? 4 : 0);
        if (bits & 2) layer->off = 1;
        if (bits & 16) layer->plot = 1;
        layer->lineweight = (bits >> 5) & 31;
    } else {
        unsigned char frozen = 0, off = 0, frozenNew = 0, locked = 0;
        if (!in.GetB(&frozen) || !in.GetB(&off) || !in.GetB(&frozenNew) || !in.GetB(&locked)) return false;
        layer->flags |= (frozen ? 1 : 0) | (frozenNew ? 2 : 0) | (locked ? 4 : 0);
        if (off) layer->off = 1;
    }
    int16_t color = 0;
    if (!in.GetBS(&color)) return false;
    // A negative colour marks a layer that is off.
    layer->color = color < 0 ? -int32_t(color) : color;
    if (color < 0) layer->off = 1;
    if (!DwgSkipCommonHandles(in, layer->handle, reactors, handleBits)) return false;
    if (read.version == 15 && !in.GetH(layer->handle, &layer->plotStyleHandle)) return false;
    return in.GetH(layer->handle, &layer->linetypeHandle);
}

bool DwgGetTableLtype(DwgReadContext& read, DwgBitReader& in, DxfTableLtype* ltype) {
    int32_t reactors = 0;
    int32_t handleBits = -1;
    if (!DwgGetTableCommonData(read, in, ltype, &reactors, &handleBits) || !in.GetT(&ltype->description)) return false;
    unsigned char alignment = 0;
    unsigned char dashes = 0;
    if (!in.GetBD(&ltype->patternLength) || !in.GetRC(&alignment) || !in.GetRC(&dashes)) return false;
    ltype->alignment = alignment;
    ltype->elementsDeclared = dashes;
    if (dashes > 0) {
        // At most 255 dashes, each at least 32 bits: refused when the
        // object cannot hold them.
        if (!DwgNewArray(in, dashes, 32, &ltype->elements)) return false;
        ltype->elementCapacity = dashes;
        for (int i = 0; i < dashes; ++i) {
            DxfLtypeElement& dash = ltype->elements[i];
            int16_t shape = 0, kind = 0;
            if (!in.GetBD(&dash.length) || !in.GetBS(&shape) || !in.GetRD(&dash.xOffset) || !in.GetRD(&dash.yOffset) ||
                !in.GetBD(&dash.scale) || !in.GetBD(&dash.rotation) || !in.GetBS(&kind)) {
                return false;
            }
            dash.shapeNumber = shape;
            dash.elementType = kind;
            ltype->elementCount = i + 1;
        }
    }
    return DwgSkipCommonHandles(in, ltype->handle, reactors, handleBits);
}

bool DwgGetTableStyle(DwgReadContext& read, DwgBitReader& in, DxfTableStyle* style) {
    int32_t reactors = 0;
    int32_t handleBits = -1;
    if (!DwgGetTableCommonData(read, in, style, &reactors, &handleBits)) return false;
    // The files give the shape-file bit before the vertical one.
    unsigned char vertical = 0, shapeFile = 0, generation = 0;
    if (!in.GetB(&shapeFile) || !in.GetB(&vertical) || !in.GetBD(&style->fixedHeight) ||
        !in.GetBD(&style->widthFactor) || !in.GetBD(&style->obliqueAngle) || !in.GetRC(&generation) ||
        !in.GetBD(&style->lastHeight) || !in.GetT(&style->fontFile) || !in.GetT(&style->bigFontFile)) {
        return false;
    }
    // The vertical bit turns on the bits 2, 4 and 16 together.
    style->flags |= (vertical ? 22 : 0) | (shapeFile ? 1 : 0);
    style->generationFlags = generation;
    if (!DwgSkipCommonHandles(in, style->handle, reactors, handleBits)) return false;
    // A TrueType style names its face in its extended data.
    if (const std::optional<std::string> face = FirstXdataString(read.xdata))
        style->fontFile = (*face + ".ttf").c_str();
    return true;
}

bool DwgGetBlockHeader(DwgReadContext& read, DwgBitReader& in, DxfEntityBlock* block) {
    int32_t reactors = 0;
    int32_t handleBits = -1;
    if (!DwgGetObjectStart(read, in, &block->handle, &reactors, &handleBits) || !in.GetT(&block->name)) return false;
    unsigned char referenced = 0, dependent = 0, anonymous = 0, attributes = 0, xref = 0, overlaid = 0;
    int16_t xrefIndex = 0;
    if (!in.GetB(&referenced) || !in.GetBS(&xrefIndex) || !in.GetB(&dependent) || !in.GetB(&anonymous) ||
        !in.GetB(&attributes) || !in.GetB(&xref) || !in.GetB(&overlaid)) {
        return false;
    }
    block->flags = (referenced ? 64 : 0) | (xrefIndex ? 32 : 0) | (dependent ? 16 : 0) | (anonymous ? 1 : 0) |
                   (attributes ? 2 : 0) | (xref ? 4 : 0) | (overlaid ? 8 : 0);
    block->name2 = block->name;
    unsigned char loaded = 0;
    if (read.version == 15 && !in.GetB(&loaded)) return false;
    if (!in.Get3BD(&block->basePoint) || !in.GetT(&block->xrefPath)) return false;
    if (read.version == 15) {
        // The inserts' count: raw bytes up to a zero byte, then a bit long.
        unsigned char byte = 1;
        while (byte != 0) {
            if (!in.GetRC(&byte)) return false;
        }
        int32_t unused = 0;
        if (!in.GetBL(&unused)) return false;
    }
    if (handleBits >= 0 && !in.Seek(uint64_t(handleBits))) return false;
    uint32_t unused = 0;
    if (!in.GetH(0, &unused)) return false;  // the block control
    if (!DwgCountFits(in, reactors, 8)) return false;
    for (int64_t i = 0; i < int64_t(reactors) + 2; ++i) {
        if (!in.GetH(block->handle, &unused)) return false;
    }
    return in.GetH(block->handle, &block->blockHeaderHandle);
}

// The LAYER control object fixes the order of the layers: its entries,
// each named once, are the records already read or placeholders that a
// LAYER read later replaces. Records it does not name leave the document.
bool DwgGetLayerControl(DwgReadContext& read, DwgBitReader& in) {
    uint32_t handle = 0;
    int32_t reactors = 0;
    int32_t handleBits = -1;
    int16_t count = 0;
    if (!DwgGetObjectStart(read, in, &handle, &reactors, &handleBits) || !in.GetBS(&count)) return false;
    if (!DwgSkipCommonHandlesBefore(in, handle, reactors, handleBits, 2)) return false;
    // Each entry takes at least 8 bits.
    if (!DwgCountFits(in, count, 8)) return false;
    OCObjectList& layers = read.document.tableLayer;
    std::vector<DxfTableLayer*> ordered;
    std::vector<std::unique_ptr<DxfTableLayer>> placeholders;
    std::unordered_set<uint32_t> named;
    for (int i = 0; i < count; ++i) {
        uint32_t entry = 0;
        if (!in.GetH(handle, &entry)) return false;
        // A handle named twice stays one record, held once.
        if (entry == 0 || !named.insert(entry).second) continue;
        DxfTableLayer* record = read.document.FindTableLayer(entry);
        if (!record) {
            placeholders.emplace_back(new (std::nothrow) DxfTableLayer);
            if (!placeholders.back()) return false;
            record = placeholders.back().get();
            record->handle = entry;
        }
        ordered.push_back(record);
    }
    for (int i = 0; i < layers.count; ++i) {
        auto* record = static_cast<DxfTableLayer*>(layers.items[i]);
        if (!named.count(record->handle)) delete record;
    }
    layers.RemoveAll();
    for (auto& placeholder : placeholders) placeholder.release();
    for (size_t i = 0; i < ordered.size(); ++i) {
        if (!layers.AddTail(ordered[i])) {
            for (size_t j = i; j < ordered.size(); ++j) delete ordered[j];
            return false;
        }
    }
    return true;
}

// A LAYER takes the place of the record of its handle, if there is one.
bool DwgPlaceLayer(DwgReadContext& read, DxfTableLayer* layer) {
    OCObjectList& layers = read.document.tableLayer;
    for (int i = 0; i < layers.count; ++i) {
        auto* old = static_cast<DxfTableLayer*>(layers.items[i]);
        if (old->handle == layer->handle) {
            layers.items[i] = layer;
            delete old;
            return true;
        }
    }
    return layers.AddTail(layer);
}

namespace {

// The table records' fields, with the view-mode bits of VIEW and VPORT.
struct TableFields : DwgFields {
    // The view-mode bits of a VIEW or VPORT: perspective 1, front clipping
    // 2, back clipping 4, and 16, which the format's DXF gives as "front
    // clip not at eye", set when the fourth bit is clear.
    void ViewMode(int32_t& mode) {
        unsigned char bits = 0;
        if (!in.GetB(&bits, 4)) return;
        mode |= ((bits & 8) ? 1 : 0) | ((bits & 4) ? 2 : 0) | ((bits & 2) ? 4 : 0) | ((bits & 1) ? 0 : 16);
    }
};

// The view a VIEW and a VPORT both start with; width is the view's own
// width (a VPORT keeps its ratio to the height).
struct ViewFields {
    double& height;
    double& width;
    OCPoint2D& center;
    OCPoint3D& target;
    OCPoint3D& direction;
    double& twist;
    double& lens;
    double& frontClip;
    double& backClip;
    int32_t& mode;
    int32_t& renderMode;
};

void ReadView(TableFields& f, int version, const ViewFields& v) {
    f.BD(v.height);
    f.BD(v.width);
    f.P2(v.center);
    f.P3(v.target);
    f.P3(v.direction);
    for (double* value : {&v.twist, &v.lens, &v.frontClip, &v.backClip}) f.BD(*value);
    f.ViewMode(v.mode);
    if (version == 15) f.RC(v.renderMode);
}

// The UCS of a VIEW or VPORT of R2000: origin, axes, elevation and
// orthographic type.
void ReadViewUcs(TableFields& f, OCPoint3D& origin, OCPoint3D& xAxis, OCPoint3D& yAxis, double& elevation,
                 int32_t& orthographicType) {
    f.P3(origin);
    f.P3(xAxis);
    f.P3(yAxis);
    f.BD(elevation);
    f.BS(orthographicType);
}

}  // namespace

bool DwgGetTableAppid(DwgReadContext& read, DwgBitReader& in, DxfTableAppid* appid) {
    int32_t reactors = 0;
    int32_t handleBits = -1;
    unsigned char unused = 0;
    if (!DwgGetTableCommonData(read, in, appid, &reactors, &handleBits) || !in.GetRC(&unused)) return false;
    return DwgSkipCommonHandles(in, appid->handle, reactors, handleBits);
}

bool DwgGetTableUcs(DwgReadContext& read, DwgBitReader& in, DxfTableUcs* ucs) {
    int32_t reactors = 0;
    int32_t handleBits = -1;
    if (!DwgGetTableCommonData(read, in, ucs, &reactors, &handleBits)) return false;
    TableFields f{{in}};
    f.P3(ucs->origin);
    f.P3(ucs->xAxis);
    f.P3(ucs->yAxis);
    if (read.version == 15) {
        f.BD(ucs->elevation);
        f.BS(ucs->code79);
        f.BS(ucs->orthographicType);
    }
    if (in.Failed() || !DwgSkipCommonHandles(in, ucs->handle, reactors, handleBits)) return false;
    uint32_t named = 0;
    if (read.version == 15 && (!in.GetH(ucs->handle, &ucs->baseUcsHandle) || !in.GetH(ucs->handle, &named)))
        return false;
    return true;
}

bool DwgGetTableView(DwgReadContext& read, DwgBitReader& in, DxfTableView* view) {
    int32_t reactors = 0;
    int32_t handleBits = -1;
    if (!DwgGetTableCommonData(read, in, view, &reactors, &handleBits)) return false;
    TableFields f{{in}};
    ReadView(f, read.version,
             {view->viewHeight, view->viewWidth, view->center, view->target, view->viewDirection, view->twistAngle,
              view->lensLength, view->frontClip, view->backClip, view->viewMode, view->renderMode});
    unsigned char paperSpace = 0;
    if (in.GetB(&paperSpace) && paperSpace) view->flags |= 1;
    if (read.version == 15) {
        f.B(view->hasUcs);
        if (view->hasUcs == 1) {
            ReadViewUcs(f, view->ucsOrigin, view->ucsXAxis, view->ucsYAxis, view->elevation, view->orthographicType);
        }
    }
    if (in.Failed() || !DwgSkipCommonHandles(in, view->handle, reactors, handleBits)) return false;
    // Only a view with a UCS of its own names it.
    if (read.version == 15 && view->hasUcs == 1) {
        return in.GetH(view->handle, &view->baseUcsHandle) && in.GetH(view->handle, &view->ucsHandle);
    }
    return true;
}

bool DwgGetTableVport(DwgReadContext& read, DwgBitReader& in, DxfTableVport* vport) {
    int32_t reactors = 0;
    int32_t handleBits = -1;
    if (!DwgGetTableCommonData(read, in, vport, &reactors, &handleBits)) return false;
    TableFields f{{in}};
    // The file gives the view's width; the record holds its ratio to the
    // height, as DXF gives it.
    double width = 0.0;
    ReadView(f, read.version,
             {vport->viewHeight, width, vport->viewCenter, vport->viewTarget, vport->viewDirection, vport->twistAngle,
              vport->lensLength, vport->frontClip, vport->backClip, vport->viewMode, vport->renderMode});
    vport->aspectRatio = vport->viewHeight != 0.0 ? width / vport->viewHeight : 0.0;
    f.P2(vport->lowerLeft);
    f.P2(vport->upperRight);
    unsigned char bit = 0;
    if (in.GetB(&bit) && bit) vport->viewMode |= 8;  // UCS follow
    f.BS(vport->circleZoom);
    f.B(vport->fastZoom);
    unsigned char icon = 0;
    if (in.GetB(&icon, 2)) vport->ucsIcon = icon;
    f.B(vport->gridOn);
    f.P2(vport->gridSpacing);
    f.B(vport->snapOn);
    f.B(vport->snapStyle);
    f.BS(vport->snapIsopair);
    f.BD(vport->snapAngle);
    f.P2(vport->snapBase);
    f.P2(vport->snapSpacing);
    if (read.version == 15) {
        in.GetB(&bit);
        f.B(vport->ucsVp);
        ReadViewUcs(f, vport->ucsOrigin, vport->ucsXAxis, vport->ucsYAxis, vport->elevation, vport->orthographicType);
    }
    if (in.Failed() || !DwgSkipCommonHandles(in, vport->handle, reactors, handleBits)) return false;
    if (read.version == 15)
        return in.GetH(vport->handle, &vport->baseUcsHandle) && in.GetH(vport->handle, &vport->ucsHandle);
    return true;
}

bool DwgGetTableDimstyle(DwgReadContext& read, DwgBitReader& in, DxfTableDimstyle* d) {
    int32_t reactors = 0;
    int32_t handleBits = -1;
    if (!DwgGetTableCommonData(read, in, d, &reactors, &handleBits)) return false;
    TableFields f{{in}};
    if (read.version == 15) {
        in.GetT(&d->dimpost);
        in.GetT(&d->dimapost);
        for (double* v : {&d->dimscale, &d->dimasz, &d->dimexo, &d->dimdli, &d->dimexe, &d->dimrnd, &d->dimdle,
                          &d->dimtp, &d->dimtm})
            f.BD(*v);
        for (int32_t* v : {&d->dimtol, &d->dimlim, &d->dimtih, &d->dimtoh, &d->dimse1, &d->dimse2}) f.B(*v);
        for (int32_t* v : {&d->dimtad, &d->dimzin, &d->dimazin}) f.BS(*v);
        for (double* v : {&d->dimtxt, &d->dimcen, &d->dimtsz, &d->dimaltf, &d->dimlfac, &d->dimtvp, &d->dimtfac,
                          &d->dimgap, &d->dimaltrnd})
            f.BD(*v);
        f.B(d->dimalt);
        f.BS(d->dimaltd);
        for (int32_t* v : {&d->dimtofl, &d->dimsah, &d->dimtix, &d->dimsoxd}) f.B(*v);
        for (int32_t* v :
             {&d->dimclrd, &d->dimclre, &d->dimclrt, &d->dimadec, &d->dimdec, &d->dimtdec, &d->dimaltu, &d->dimalttd,
              &d->dimaunit, &d->dimfrac, &d->dimlunit, &d->dimdsep, &d->dimtmove, &d->dimjust})
            f.BS(*v);
        f.B(d->dimsd1);
        f.B(d->dimsd2);
        for (int32_t* v : {&d->dimtolj, &d->dimtzin, &d->dimaltz, &d->dimalttz}) f.BS(*v);
        f.B(d->dimupt);
        for (int32_t* v : {&d->dimfit, &d->dimlwd, &d->dimlwe}) f.BS(*v);
    } else {
        for (int32_t* v : {&d->dimtol, &d->dimlim, &d->dimtih, &d->dimtoh, &d->dimse1, &d->dimse2, &d->dimalt,
                           &d->dimtofl, &d->dimsah, &d->dimtix, &d->dimsoxd})
            f.B(*v);
        f.RC(d->dimaltd);
        f.RC(d->dimzin);
        f.B(d->dimsd1);
        f.B(d->dimsd2);
        for (int32_t* v : {&d->dimtolj, &d->dimjust, &d->dimfit}) f.RC(*v);
        f.B(d->dimupt);
        for (int32_t* v : {&d->dimtzin, &d->dimaltz, &d->dimalttz, &d->dimtad}) f.RC(*v);
        for (int32_t* v : {&d->dimunit, &d->dimaunit, &d->dimdec, &d->dimtdec, &d->dimaltu, &d->dimalttd}) f.BS(*v);
        for (double* v : {&d->dimscale, &d->dimasz, &d->dimexo, &d->dimdli, &d->dimexe, &d->dimrnd, &d->dimdle,
                          &d->dimtp, &d->dimtm, &d->dimtxt, &d->dimcen, &d->dimtsz, &d->dimaltf, &d->dimlfac,
                          &d->dimtvp, &d->dimtfac, &d->dimgap})
            f.BD(*v);
        for (OCString* v : {&d->dimpost, &d->dimapost, &d->dimblkName, &d->dimblk1Name, &d->dimblk2Name}) in.GetT(v);
        for (int32_t* v : {&d->dimclrd, &d->dimclre, &d->dimclrt}) f.BS(*v);
    }
    unsigned char unused = 0;
    if (!in.GetB(&unused) || !DwgSkipCommonHandles(in, d->handle, reactors, handleBits)) return false;
    if (!in.GetH(d->handle, &d->dimtxstyHandle)) return false;
    if (read.version != 15) return true;
    return in.GetH(d->handle, &d->dimldrblkHandle) && in.GetH(d->handle, &d->dimblkHandle) &&
           in.GetH(d->handle, &d->dimblk1Handle) && in.GetH(d->handle, &d->dimblk2Handle);
}

// A viewport-entity header: its table data, then the bit that says
// whether its viewport is on. The header's name carries that state to the
// linking of the VIEWPORT entities: "0" for a viewport that is off.
bool DwgGetViewportEntityHeader(DwgReadContext& read, DwgBitReader& in) {
    std::unique_ptr<DxfTable> header(new (std::nothrow) DxfTable);
    int32_t reactors = 0;
    int32_t handleBits = -1;
    unsigned char on = 0;
    if (!header || !DwgGetTableCommonData(read, in, header.get(), &reactors, &handleBits) || !in.GetB(&on))
        return false;
    if (!on) header->name = "0";
    if (!read.viewportHeaders.AddTail(header.get())) return false;
    header.release();
    return true;
}

void DwgFindAcadApplication(DwgReadContext& read) {
    read.acadApplication = 0;
    for (const DwgObjectEntry& entry : read.sections.objects) {
        if (entry.type != TypeAppid) continue;
        DwgBitReader in;
        DxfTableAppid appid;
        if (read.sections.OpenObject(entry, &in) && DwgGetTableAppid(read, in, &appid) && appid.name.buffer &&
            appid.name.CompareNoCase("ACAD") == 0) {
            read.acadApplication = appid.handle;
            return;
        }
    }
}
