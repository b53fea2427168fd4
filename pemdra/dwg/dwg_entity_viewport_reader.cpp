// The DWG reader of the paper-space VIEWPORT. R2000 objects hold the view
// as fields; R13 and R14 objects hold only the viewport's centre and size,
// and give the view in the entity's "ACAD" extended data, the MVIEW group,
// which is decoded item by item and taken by the items' places in it.
#include "dwg_entity_viewport_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dwg_entity_common.h"
#include "dwg_read_context.h"
#include "dxf_entity_viewport.h"
#include "dxf_file.h"

namespace {

// Items of the extended data: code byte, then the item's data.
enum DwgXdataCode {
    XdataString = 0,
    XdataNothing = 1,
    XdataControl = 2,
    XdataLayer = 3,
    XdataChunk = 4,
    XdataHandle = 5,
    XdataPoint = 10,
    XdataLastPoint = 13,
    XdataReal = 40,
    XdataLastReal = 42,
    XdataShort = 70,
    XdataLong = 71,
};

// A number of n bytes (n at most 8), least or most significant first.
uint64_t Little(const unsigned char* bytes, int n) {
    uint64_t value = 0;
    for (int i = n - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

uint64_t Big(const unsigned char* bytes, int n) {
    uint64_t value = 0;
    for (int i = 0; i < n; ++i) value = (value << 8) | bytes[i];
    return value;
}

void SetInteger(DxfPair* pair, int code, int32_t value) {
    pair->code = code;
    pair->integer = value;
    pair->real = value;
    pair->text.Format("%i", value);
}

void SetReal(DxfPair* pair, int code, double value) {
    pair->code = code;
    pair->real = value;
    // The integer part, held to what an int can take.
    pair->integer = std::isnan(value) ? 0 : int32_t(std::clamp(value, -2147483648.0, 2147483647.0));
    pair->text.Format("%f", value);
}

double RealAt(const unsigned char* bytes) { return std::bit_cast<double>(Little(bytes, 8)); }

// One item of extended data at index at, handed to take as the pairs a
// DXF file gives for it (a string as the application's name and the text,
// a point as its three coordinates). Its length in bytes; 0 for an item
// of a code without a known length, or one that runs past the data.
size_t DecodeXdataItem(const std::vector<unsigned char>& data, size_t at,
                       const std::function<void(const DxfPair&)>& take) {
    const unsigned char code = data[at];
    const size_t left = data.size() - at - 1;
    const unsigned char* item = data.data() + at + 1;
    DxfPair pair;
    if (code == XdataString) {
        if (left < 3 || left - 3 < item[0]) return 0;
        pair.code = 1001;
        pair.text = "ACAD";
        take(pair);
        DxfPair text;
        text.code = 1000;
        text.text = std::string(reinterpret_cast<const char*>(item + 3), item[0]).c_str();
        take(text);
        return 4 + size_t(item[0]);
    }
    if (code == XdataControl) {
        if (left < 1) return 0;
        pair.code = 1002;
        pair.text = item[0] == 0 ? "{" : "}";
        take(pair);
        return 2;
    }
    if (code == XdataLayer || code == XdataHandle) {
        if (left < 8) return 0;
        // The handle's bytes, most significant first: its low 32 bits.
        SetInteger(&pair, 1000 + code, int32_t(uint32_t(Big(item + 4, 4))));
        pair.text = "";
        take(pair);
        return 9;
    }
    if (code == XdataChunk) {
        if (left < 1 || left - 1 < item[0]) return 0;
        pair.code = 1004;
        take(pair);
        return 2 + size_t(item[0]);
    }
    if (code >= XdataPoint && code <= XdataLastPoint) {
        if (left < 24) return 0;
        for (int axis = 0; axis < 3; ++axis) {
            DxfPair coordinate;
            SetReal(&coordinate, 1000 + code + 10 * axis, RealAt(item + 8 * axis));
            take(coordinate);
        }
        return 25;
    }
    if (code >= XdataReal && code <= XdataLastReal) {
        if (left < 8) return 0;
        SetReal(&pair, 1000 + code, RealAt(item));
        take(pair);
        return 9;
    }
    if (code == XdataShort || code == XdataLong) {
        const int bytes = code == XdataShort ? 2 : 4;
        if (left < size_t(bytes)) return 0;
        const uint64_t value = Little(item, bytes);
        SetInteger(&pair, 1000 + code, code == XdataShort ? int16_t(value) : int32_t(uint32_t(value)));
        take(pair);
        return 1 + size_t(bytes);
    }
    return code == XdataNothing ? 1 : 0;
}

// The extended-data block of the viewport's view: the one that starts
// with the group name MVIEW (the "ACAD" application's, whichever other
// applications' blocks stand before or after it), else the last block.
const std::vector<unsigned char>* MviewBlock(const std::vector<DwgXdataBlock>& blocks) {
    static constexpr unsigned char name[] = {'M', 'V', 'I', 'E', 'W'};
    for (const DwgXdataBlock& block : blocks) {
        const std::vector<unsigned char>& bytes = block.bytes;
        if (bytes.size() >= 4 + sizeof(name) && bytes[0] == XdataString && bytes[1] == sizeof(name) &&
            std::equal(std::begin(name), std::end(name), bytes.begin() + 4)) {
            return &bytes;
        }
    }
    const DwgXdataBlock* last = DwgApplicationBlock(blocks, 0);
    return last ? &last->bytes : nullptr;
}

}  // namespace

bool DwgGetEntityViewportEx(DxfEntityViewport* viewport, const DxfPair* item, int* state, bool* collecting) {
    if (item->code == 1003 && *collecting) {
        viewport->AddFrozenLayerHandle(uint32_t(item->integer));
        return true;
    }
    if (*state < 0 || *state > 33) return false;
    if (*state == 0 && item->code != 1001) return false;
    const int taken = (*state)++;
    if (taken == 33) {
        *collecting = true;
    } else {
        viewport->TakeViewItem(taken, item);
    }
    return true;
}

bool DwgGetEntityViewport(DwgReadContext& read, DwgBitReader& in, DxfEntityViewport* viewport) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, viewport, &common)) return false;
    in.Get3BD(&viewport->center);
    in.GetBD(&viewport->width);
    in.GetBD(&viewport->height);
    int32_t frozenCount = 0;
    if (read.version == 15) {
        int16_t circleZoom = 0, ortho = 0;
        unsigned char renderMode = 0, ucsIcon = 0, ucsPerViewport = 0;
        in.Get3BD(&viewport->viewTarget);
        in.Get3BD(&viewport->viewDirection);
        in.GetBD(&viewport->twistAngle);
        in.GetBD(&viewport->viewHeight);
        in.GetBD(&viewport->lensLength);
        in.GetBD(&viewport->frontClip);
        in.GetBD(&viewport->backClip);
        in.GetBD(&viewport->snapAngle);
        in.Get2RD(&viewport->viewCenter);
        in.Get2RD(&viewport->snapBase);
        in.Get2RD(&viewport->snapSpacing);
        in.Get2RD(&viewport->gridSpacing);
        in.GetBS(&circleZoom);
        in.GetBL(&frozenCount);
        in.GetBL(&viewport->statusFlags);
        if (!DwgGetWholeText(in, &viewport->plotStyleSheet)) return false;
        in.GetRC(&renderMode);
        in.GetB(&ucsIcon);
        in.GetB(&ucsPerViewport);
        in.Get3BD(&viewport->ucsOrigin);
        in.Get3BD(&viewport->ucsXAxis);
        in.Get3BD(&viewport->ucsYAxis);
        in.GetBD(&viewport->ucsElevation);
        in.GetBS(&ortho);
        viewport->circleZoom = circleZoom;
        viewport->renderMode = renderMode;
        viewport->ucsIcon = ucsIcon;
        viewport->ucsPerViewport = ucsPerViewport;
        viewport->orthographicType = ortho;
    }
    if (in.Failed() || !DwgGetEntityCommonHandles(read, in, viewport, common)) return false;
    const uint32_t self = viewport->handle;
    if (read.version != 15) {
        if (!in.GetH(self, &viewport->viewportHeaderHandle)) return false;
    } else {
        // The frozen layers' handles, each at least 8 bits.
        if (frozenCount != 0 && (!DwgNewArray(in, frozenCount, 8, &viewport->frozenLayerHandles))) return false;
        viewport->frozenLayerHandleCount = viewport->frozenLayerHandleCapacity = frozenCount;
        viewport->frozenLayerCount = frozenCount;
        for (int32_t i = 0; i < frozenCount; ++i) in.GetH(self, &viewport->frozenLayerHandles[i]);
        in.GetH(self, &viewport->clipBoundaryHandle);
        in.GetH(self, &viewport->viewportHeaderHandle);
        in.GetH(self, &viewport->ucsHandle);
        in.GetH(self, &viewport->baseUcsHandle);
        if (in.Failed()) return false;
    }
    // The MVIEW group, item by item, up to an item that cannot be read.
    const std::vector<unsigned char>* group = MviewBlock(common.xdata);
    int state = 0;
    bool collecting = false;
    const auto take = [&](const DxfPair& item) { DwgGetEntityViewportEx(viewport, &item, &state, &collecting); };
    for (size_t at = 0, length = 0; group && at < group->size(); at += length) {
        length = DecodeXdataItem(*group, at, take);
        if (length == 0) break;
    }
    return true;
}
