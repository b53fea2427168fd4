/*
 * Reads a VIEWPORT entity from two sources: ordinary group codes, matched through tables, and the
 * "ACAD" extended data, where a value is known only by its position. GetEntity tries the tables
 * first, then GetEntityXdata, then the base class. GetEntityXdata counts pairs in xdataState and
 * hands each to TakeViewItem, which may overwrite fields the tables filled earlier. Frozen layers
 * gather as handles or as names in two growing arrays, and frozenLayerCount follows the handles as
 * soon as there is one.
 */
#include "dxf_entity_viewport.h"

#include <new>

#include "dxf_entity_arrays.h"
#include "dxf_file.h"
#include "dxf_table_fields.h"
#include "utils.h"

DxfEntityViewport::DxfEntityViewport()
    : collectFrozenLayers(false),
      xdataState(0),
      width(0.0),
      height(0.0),
      lensLength(0.0),
      frontClip(0.0),
      backClip(0.0),
      viewHeight(0.0),
      snapAngle(0.0),
      twistAngle(0.0),
      status(0),
      viewportId(0),
      ucsPerViewport(0),
      circleZoom(0),
      ucsIcon(0),
      orthographicType(0),
      statusFlags(0),
      ucsElevation(0.0),
      renderMode(0),
      clipBoundaryHandle(0),
      frozenLayerHandles(nullptr),
      frozenLayerNames(nullptr),
      frozenLayers(nullptr),
      frozenLayerCount(0),
      ucsHandle(0),
      baseUcsHandle(0),
      viewportHeaderHandle(0),
      clipBoundary(nullptr),
      ucs(nullptr),
      baseUcs(nullptr),
      frozenLayerHandleCount(0),
      frozenLayerHandleCapacity(0),
      frozenLayerNameCount(0),
      frozenLayerNameCapacity(0) {
    // Every pointer starts null and every count at zero, so the destructor also works on a
    // viewport that read nothing.
    type = DxfEntityTypeViewport;
}

DxfEntityViewport::~DxfEntityViewport() {
    // Only the array is released; the layers it refers to are not deleted.
    delete[] frozenLayers;
    delete[] frozenLayerHandles;
    // The name array holds pointers to strings owned by the viewport, so each string goes before
    // the array. The loop runs to the count, not the capacity, because slots beyond the count hold
    // no string.
    for (int32_t i = 0; i < frozenLayerNameCount; ++i) delete frozenLayerNames[i];
    delete[] frozenLayerNames;
}

bool DxfEntityViewport::AddFrozenLayerHandle(uint32_t handle) {
    if (!AppendEntry(&frozenLayerHandles, frozenLayerHandleCount, frozenLayerHandleCapacity, handle)) return false;
    // Handles take precedence: after three names the count is 3, and a first handle then sets it
    // to 1.
    frozenLayerCount = frozenLayerHandleCount;
    return true;
}

bool DxfEntityViewport::AddFrozenLayerName(const OCString& name) {
    OCString* item = new (std::nothrow) OCString;
    if (!item) return false;
    *item = name;
    // Until the append succeeds the array does not own the string, so a failure must delete it
    // here.
    if (!AppendEntry(&frozenLayerNames, frozenLayerNameCount, frozenLayerNameCapacity, item)) {
        delete item;
        return false;
    }
    // Names set the count only while no handle has been read; with two handles and three names it
    // stays 2.
    if (frozenLayerHandleCount == 0) frozenLayerCount = frozenLayerNameCount;
    return true;
}

bool DxfEntityViewport::GetEntity(DxfPair* pair) {
    using R = DxfEntityViewport;
    static constexpr DxfCodeField<R, OCString> texts[] = {{1, &R::plotStyleSheet}};
    static constexpr DxfPoint3Field<R> points[] = {{10, &R::center},     {16, &R::viewDirection}, {17, &R::viewTarget},
                                                   {110, &R::ucsOrigin}, {111, &R::ucsXAxis},     {112, &R::ucsYAxis}};
    static constexpr DxfPoint2Field<R> points2[] = {
        {12, &R::viewCenter}, {13, &R::snapBase}, {14, &R::snapSpacing}, {15, &R::gridSpacing}};
    static constexpr DxfCodeField<R, double> reals[] = {
        {40, &R::width},    {41, &R::height},     {42, &R::lensLength},   {43, &R::frontClip},
        {44, &R::backClip}, {45, &R::viewHeight}, {146, &R::ucsElevation}};
    static constexpr DxfCodeField<R, double> angles[] = {{50, &R::snapAngle}, {51, &R::twistAngle}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {68, &R::status},  {69, &R::viewportId},       {71, &R::ucsPerViewport}, {72, &R::circleZoom},
        {74, &R::ucsIcon}, {79, &R::orthographicType}, {90, &R::statusFlags},    {281, &R::renderMode}};
    static constexpr DxfCodeField<R, uint32_t> handles[] = {
        {340, &R::clipBoundaryHandle}, {345, &R::ucsHandle}, {346, &R::baseUcsHandle}};
    // 341 may repeat, once per frozen layer, so it is appended instead of being stored through the
    // handle table. The text is hexadecimal: "1F" becomes 31.
    if (pair->code == 341) {
        AddFrozenLayerHandle(Utils::Hextoi(pair->text));
        return true;
    }
    // GetEntityXdata must come after the tables, since once its sequence has begun it takes any
    // pair that reaches it, whatever the code.
    return TakeText(*this, texts, pair) || TakePoint(*this, points, pair) || TakePoint(*this, points2, pair) ||
           TakeReal(*this, reals, pair) || TakeAngle(*this, angles, pair) || TakeInt(*this, ints, pair) ||
           TakeHandle(*this, handles, pair) || GetEntityXdata(pair) || DxfEntity::GetEntity(pair);
}

namespace {

// The status bit that an on/off item of the extended data (states 19 to
// 23 and 32) sets when it is 1; 0 for the other states.
int32_t StatusBitOf(int32_t state) {
    switch (state) {
    case 19: return 128;   // fast zoom
    case 20: return 32;    // UCS icon
    case 21: return 256;   // snap
    case 22: return 512;   // grid
    case 23: return 1024;  // snap style
    case 32: return 2048;  // hidden in plot
    default: return 0;
    }
}

}  // namespace

// The "ACAD" extended data of a viewport: a fixed sequence of values
// whose codes say nothing of what they are, so the state alone decides;
// after it, the 1003 names of the frozen layers.
bool DxfEntityViewport::GetEntityXdata(DxfPair* pair) {
    // This test has to precede the state check: xdataState is already 34 when the names arrive,
    // and the next line would turn them away.
    if (pair->code == 1003 && collectFrozenLayers) {
        AddFrozenLayerName(pair->text);
        return true;
    }
    if (xdataState > 33) return false;
    // Only the "ACAD" application's data is the view; another
    // application's may come before it.
    if (xdataState == 0 && (pair->code != 1001 || !pair->text.buffer || pair->text.CompareNoCase("ACAD") != 0)) {
        // The state stays 0, so the search for the "ACAD" pair goes on with the next one.
        return false;
    }
    // The counter advances for every pair, even one whose value is not used, because a skipped
    // step would shift all later items.
    const int32_t state = xdataState++;
    if (state == 33) {
        collectFrozenLayers = true;
    } else {
        TakeViewItem(state, pair);
    }
    return true;
}

// States 0 to 3 have no case and set nothing: they reach the default branch, where StatusBitOf
// gives 0.
void DxfEntityViewport::TakeViewItem(int32_t state, const DxfPair* pair) {
    const double real = pair->real;
    switch (state) {
    case 4: viewTarget.x = real; break;
    case 5: viewTarget.y = real; break;
    case 6: viewTarget.z = real; break;
    case 7: viewDirection.x = real; break;
    case 8: viewDirection.y = real; break;
    case 9: viewDirection.z = real; break;
    case 10: twistAngle = Utils::AcadAngle(real); break;
    case 11: viewHeight = real; break;
    case 12: viewCenter.x = real; break;
    case 13: viewCenter.y = real; break;
    case 14: lensLength = real; break;
    case 15: frontClip = real; break;
    case 16: backClip = real; break;
    // This assigns the flags while the later items only OR bits in, so it must come first. A 1
    // here, then 1 for states 20 and 32, gives 1 + 32 + 2048 = 2081.
    case 17: statusFlags = pair->integer; break;
    case 18: circleZoom = pair->integer; break;
    case 24:
        // The isometric snap plane: left, top or right.
        if (pair->integer == 0) statusFlags |= 4096 | 8192;
        if (pair->integer == 1) statusFlags |= 4096;
        if (pair->integer == 2) statusFlags |= 8192;
        break;
    case 25: snapAngle = Utils::AcadAngle(real); break;
    case 26: snapBase.x = real; break;
    case 27: snapBase.y = real; break;
    case 28: snapSpacing.x = real; break;
    case 29: snapSpacing.y = real; break;
    case 30: gridSpacing.x = real; break;
    case 31: gridSpacing.y = real; break;
    default:
        if (pair->integer == 1) statusFlags |= StatusBitOf(state);
        break;
    }
}
