#include "capture_sink.h"

#include <cmath>
#include <utility>

#include "angles.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_text.h"
#include "load_budget.h"
#include "view_document.h"

// Sixteen entries a row. Entry 224 is the darker full tone of its hue, as
// every other hue has it at that place.
const uint32_t CapturePalette[256] = {
    0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0xFFFFFF, 0x848484, 0xC6C6C6, 0x0000FF,
    0x7B7BFF, 0x0000CE, 0x6363CE, 0x00009C, 0x4A4A9C, 0x00007B, 0x39397B, 0x00004A, 0x21214A, 0x0039FF, 0x7B9CFF,
    0x0031CE, 0x637BCE, 0x00219C, 0x4A5A9C, 0x00187B, 0x394A7B, 0x00104A, 0x21294A, 0x007BFF, 0x7BBDFF, 0x0063CE,
    0x639CCE, 0x004A9C, 0x4A739C, 0x00397B, 0x395A7B, 0x00214A, 0x21394A, 0x00BDFF, 0x7BDEFF, 0x009CCE, 0x63B5CE,
    0x00739C, 0x4A849C, 0x005A7B, 0x396B7B, 0x00394A, 0x21424A, 0x00FFFF, 0x7BFFFF, 0x00CECE, 0x63CECE, 0x009C9C,
    0x4A9C9C, 0x007B7B, 0x397B7B, 0x004A4A, 0x214A4A, 0x00FFBD, 0x7BFFDE, 0x00CE9C, 0x63CEB5, 0x009C73, 0x4A9C84,
    0x007B5A, 0x397B6B, 0x004A39, 0x214A42, 0x00FF7B, 0x7BFFBD, 0x00CE63, 0x63CE9C, 0x009C4A, 0x4A9C73, 0x007B39,
    0x397B5A, 0x004A21, 0x214A39, 0x00FF39, 0x7BFF9C, 0x00CE31, 0x63CE7B, 0x009C21, 0x4A9C5A, 0x007B18, 0x397B4A,
    0x004A10, 0x214A29, 0x00FF00, 0x7BFF7B, 0x00CE00, 0x63CE63, 0x009C00, 0x4A9C4A, 0x007B00, 0x397B39, 0x004A00,
    0x214A21, 0x39FF00, 0x9CFF7B, 0x31CE00, 0x7BCE63, 0x219C00, 0x5A9C4A, 0x187B00, 0x4A7B39, 0x104A00, 0x294A21,
    0x7BFF00, 0xBDFF7B, 0x63CE00, 0x9CCE63, 0x4A9C00, 0x739C4A, 0x397B00, 0x5A7B39, 0x214A00, 0x394A21, 0xBDFF00,
    0xDEFF7B, 0x9CCE00, 0xB5CE63, 0x739C00, 0x849C4A, 0x5A7B00, 0x6B7B39, 0x394A00, 0x424A21, 0xFFFF00, 0xFFFF7B,
    0xCECE00, 0xCECE63, 0x9C9C00, 0x9C9C4A, 0x7B7B00, 0x7B7B39, 0x4A4A00, 0x4A4A21, 0xFFBD00, 0xFFDE7B, 0xCE9C00,
    0xCEB563, 0x9C7300, 0x9C844A, 0x7B5A00, 0x7B6B39, 0x4A3900, 0x4A4221, 0xFF7B00, 0xFFBD7B, 0xCE6300, 0xCE9C63,
    0x9C4A00, 0x9C734A, 0x7B3900, 0x7B5A39, 0x4A2100, 0x4A3921, 0xFF3900, 0xFF9C7B, 0xCE3100, 0xCE7B63, 0x9C2100,
    0x9C5A4A, 0x7B1800, 0x7B4A39, 0x4A1000, 0x4A2921, 0xFF0000, 0xFF7B7B, 0xCE0000, 0xCE6363, 0x9C0000, 0x9C4A4A,
    0x7B0000, 0x7B3939, 0x4A0000, 0x4A2121, 0xFF0039, 0xFF7B9C, 0xCE0031, 0xCE637B, 0x9C0021, 0x9C4A5A, 0x7B0018,
    0x7B394A, 0x4A0010, 0x4A2129, 0xFF007B, 0xFF7BBD, 0xCE0063, 0xCE639C, 0x9C004A, 0x9C4A73, 0x7B0039, 0x7B395A,
    0x4A0021, 0x4A2139, 0xFF00BD, 0xFF7BDE, 0xCE009C, 0xCE63B5, 0x9C0073, 0x9C4A84, 0x7B005A, 0x7B396B, 0x4A0039,
    0x4A2142, 0xFF00FF, 0xFF7BFF, 0xCE00CE, 0xCE63CE, 0x9C009C, 0x9C4A9C, 0x7B007B, 0x7B397B, 0x4A004A, 0x4A214A,
    0xBD00FF, 0xDE7BFF, 0x9C00CE, 0xB563CE, 0x73009C, 0x844A9C, 0x5A007B, 0x6B397B, 0x39004A, 0x42214A, 0x7B00FF,
    0xBD7BFF, 0x6300CE, 0x9C63CE, 0x4A009C, 0x734A9C, 0x39007B, 0x5A397B, 0x21004A, 0x39214A, 0x3900FF, 0x9C7BFF,
    0x3100CE, 0x7B63CE, 0x21009C, 0x5A4A9C, 0x18007B, 0x4A397B, 0x10004A, 0x29214A, 0x313131, 0x5A5A5A, 0x848484,
    0xADADAD, 0xD6D6D6, 0xFFFFFF};

namespace {

constexpr uint16_t ColourByBlock = 0, ColourByLayer = 256;
constexpr double SegmentsPerRadian = 5.092958178940651;  // 32 segments a turn

}  // namespace

CaptureSink::CaptureSink() { transforms.emplace_back(); }

void CaptureSink::Reset() {
    transforms.assign(1, AcGeMatrix3d());
    moved = false;
    colour = 0;
    current = nullptr;
    thickness = 0.0;
    blockDepth = 0;
    begun = 0;
}

void CaptureSink::DefineLayer(const char* name, uint16_t colourIndex, const AcDbObjectId& id, uint8_t frozen,
                              uint8_t on) {
    auto found = layers.find(id);
    if (found != layers.end()) {
        found->second.vertexCount = 0;
        return;
    }
    LayerRecord record;
    record.id = id;
    record.layer = frozen == 0 ? AddLayer(document->layers, name, on) : nullptr;
    record.colourIndex = colourIndex;
    record.frozen = frozen;
    record.on = on;
    layers.emplace(id, record);
}

void CaptureSink::SetLayer(const AcDbObjectId& id) {
    // Entity after entity sets the layer it is on, mostly the one before's.
    if (current && current->id == id) return;
    auto found = layers.find(id);
    if (found == layers.end()) {
        LayerRecord record;
        record.id = id;
        found = layers.emplace(id, record).first;
    }
    current = &found->second;
}

void CaptureSink::SetColorIndex(uint16_t index) {
    if (index == ColourByBlock) return;
    if (index == ColourByLayer) {
        if (current && current->colourIndex < 256) colour = CapturePalette[current->colourIndex];
        return;
    }
    if (index < 256) colour = CapturePalette[index];
}

void CaptureSink::PushTransform(const AcGeMatrix3d& m) {
    // Under the identity the new top is m itself.
    transforms.push_back(moved ? transforms.back() * m : m);
    moved = !(transforms.back() == AcGeMatrix3d());
}

void CaptureSink::PopTransform() {
    if (transforms.size() > 1) transforms.pop_back();
    moved = !(transforms.back() == AcGeMatrix3d());
}

namespace {

// The farthest a captured coordinate may lie from the origin: the scene
// holds floats, and its camera squares the differences of coordinates, so
// a drawing's coordinates are held within this and no number stays
// undefined; the drawings the host makes lie far inside it.
constexpr double CoordinateLimit = 1.0e18;

float SceneCoordinate(double v) {
    if (v < -CoordinateLimit) return float(-CoordinateLimit);
    if (v > CoordinateLimit) return float(CoordinateLimit);
    return v == v ? float(v) : 0.0f;  // not a number: 0
}

}  // namespace

void CaptureSink::CutHere(std::string reason) {
    if (Cut()) return;
    cutAt = begun;
    cutReason = std::move(reason);
}

void CaptureSink::ForgetCut() {
    cutAt = UINT64_MAX;
    cutReason.clear();
    leftOut.clear();
    leftOutReason.clear();
}

void CaptureSink::LeaveOut(std::string reason) {
    leftOut.insert(begun);
    if (leftOutReason.empty()) leftOutReason = std::move(reason);
}

void CaptureSink::Charge(uint64_t bytes) {
    if (!ChargeLoad(bytes))
        CutHere("its scene would take more than the " + std::to_string(MachineLoadBudget() >> 20) +
                " MB of memory a capture may use");
}

namespace {

// Whether a layer with count records of a kind has room for one more.
bool Room(int64_t count) { return count < LayerRecordReach; }

}  // namespace

uint32_t CaptureSink::AddPoint(const AcGePoint3d& p) {
    if (!Capturing()) return 0;
    // A layer at its reach takes no more: the same in both walks.
    if (!Room(current->vertexCount)) {
        CutHere("a layer would hold more than " + std::to_string(LayerRecordReach) + " vertices");
        return 0;
    }
    // The counting walk only counts: where the point goes does not matter.
    if (CountingWalk()) {
        Charge(ShownVertexBytes);
        AddVertex(current->layer, 0.0f, 0.0f, 0.0f);
        return current->vertexCount++;
    }
    // Under the identity (model space at its own origin) the point stays as
    // it is.
    AcGePoint3d q = p;
    if (moved) q.transformBy(transforms.back());
    AddVertex(current->layer, SceneCoordinate(q.x), SceneCoordinate(q.y), SceneCoordinate(q.z));
    return current->vertexCount++;
}

bool CaptureSink::CountingWalk() const { return document && document->layers && document->layers->counting; }

void CaptureSink::AddSegment(uint32_t a, uint32_t b) {
    if (!Capturing()) return;
    if (!Room(current->layer->edgeCount))
        return CutHere("a layer would hold more than " + std::to_string(LayerRecordReach) + " edges");
    if (CountingWalk()) Charge(ShownEdgeBytes);
    AddLine(current->layer, a, b, colour);
}

void CaptureSink::AddFace(uint32_t a, uint32_t b, uint32_t c) {
    if (!Capturing()) return;
    if (!Room(current->layer->triangleCount))
        return CutHere("a layer would hold more than " + std::to_string(LayerRecordReach) + " triangles");
    if (CountingWalk()) Charge(ShownTriangleBytes);
    AddTriangle(current->layer, a, b, c, colour);
}

void CaptureSink::AddPolyline(uint32_t count, const AcGePoint3d* points, uint8_t closed) {
    if (count == 0 || !points) return;
    uint32_t first = AddPoint(points[0]), previous = first;
    for (uint32_t i = 1; i < count; ++i) {
        uint32_t next = AddPoint(points[i]);
        AddSegment(previous, next);
        previous = next;
    }
    if (closed != 0) AddSegment(previous, first);
}

void CaptureSink::AddArc(const AcGeCircArc3d& arc, uint32_t arcType) {
    AcGePoint3d centre = arc.center(), start = arc.startPoint(), end = arc.endPoint();
    AcGeVector3d normal = arc.normal();
    // A sweep either way round is drawn that way round, at most one turn of
    // it; an arc whose angles or points are no numbers is left out.
    double sweep = arc.endAng() - arc.startAng();
    const double values[] = {sweep, start.x, start.y, start.z, end.x, end.y, end.z, centre.x, centre.y, centre.z};
    for (double v : values)
        if (!std::isfinite(v)) return;
    sweep = std::fmax(-TwoPiDouble, std::fmin(TwoPiDouble, sweep));
    uint32_t n = 1 + uint32_t(std::fabs(sweep) * SegmentsPerRadian);
    double step = sweep / double(n);
    uint32_t first = AddPoint(start), previous = first;
    AcGePoint3d point = start;
    AcGeMatrix3d turn;  // one step about the normal through the centre
    const bool counting = CountingWalk();
    if (!counting) turn.setToRotation(step, normal, centre);
    for (uint32_t i = 1; i < n; ++i) {
        if (!counting) point.transformBy(turn);
        uint32_t next = AddPoint(point);
        AddSegment(previous, next);
        previous = next;
    }
    uint32_t last = AddPoint(end);
    AddSegment(previous, last);
    if (arcType == 1) {
        uint32_t c = AddPoint(centre);
        AddSegment(c, first);
        AddSegment(c, last);
    } else if (arcType == 2) {
        AddSegment(last, first);
    }
}

void CaptureSink::AddStyledText(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction,
                                const char* text, const AcGiTextStyle& style) {
    if (!Capturing()) return;
    // Texts are stored in the filling walk only; the counting walk charges
    // them.
    if (CountingWalk()) {
        Charge(LayerTextBytes(text));
        return;
    }
    const AcGeMatrix3d& top = transforms.back();
    AcGePoint3d p = position;
    p.transformBy(top);
    AcGeVector3d n = normal, d = direction;
    n.transformBy(top);
    d.transformBy(top);
    LayerText* record = AddText(current->layer, text);
    if (!record) return;
    record->x = SceneCoordinate(p.x);
    record->y = SceneCoordinate(p.y);
    record->z = SceneCoordinate(p.z);
    record->height = SceneCoordinate(style.textSize());
    // The angle from the text plane's reference axis, Y x normal, to the
    // direction about the normal: from the X axis for a text in the XY
    // plane. A normal along Y has no such axis; the X axis, which lies in
    // its plane, serves.
    AcGeVector3d reference = AcGeVector3d::kYAxis.crossProduct(n);
    if (reference.isZeroLength()) reference = AcGeVector3d::kXAxis;
    record->rotation = float(reference.angleTo(d, n));
    record->oblique = float(style.obliquingAngle());
    record->scale = float(style.xScale());
    record->colour = colour;
}
