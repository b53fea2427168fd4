// DgnImporter: one import of a design file into the host's scene. It reads
// the settings, lets the reader read the whole file, sends the extents,
// converts every element (one host layer per level used, colours through
// the file's colour table or the default one) and ends the scene (clean,
// update, the camera reset and update, and a top view for a flat design).
// A file that cannot be read fails with a one-line reason.
//
// References, shared cells, cones, surfaces and solids are read as records
// and passed over here; their converters join ConvertElement.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "dgn_element.h"
#include "dgn_settings.h"
#include "filter_contract.h"

class DgnImporter {
public:
    DgnImporter(ViewDocument* document, FilterHostCallback host);
    // 1 when the file was read and converted, 0 with Reason() otherwise.
    int32_t Run(const char* path);
    int32_t RunOnData(const uint8_t* data, size_t size);
    const std::string& Reason() const { return reason; }

    // For the tests: the settings in use and the colour of an index.
    void SetSettings(const DgnImportSettings& s) {
        settings = s;
        settingsGiven = true;
    }
    uint32_t ColourForIndex(int32_t index) const;
    static int32_t LineStyleCode(int32_t style);

private:
    intptr_t Send(int32_t code, void* record) { return host(code, record, 0); }
    void Progress(int32_t percent);

    bool ConvertElements(const std::vector<std::unique_ptr<DgnElement>>& list);
    bool ConvertElement(const DgnElement& e);
    Layer* LayerForLevel(int32_t level);

    // Geometry out: vertices, consecutive edges, triangles.
    int32_t SendVertices(Layer* layer, const std::vector<DgnPoint>& points, bool isPoint);
    void SendEdges(Layer* layer, int32_t base, int32_t count, bool close, uint32_t colour, int32_t style);
    void SendTriangles(Layer* layer, const std::vector<int32_t>& corners, uint32_t colour);
    void FillRing(Layer* layer, int32_t base, int32_t n, uint32_t colour);
    void FillPolygon(Layer* layer, int32_t base, const std::vector<DgnPoint>& points, uint32_t colour);

    // The converters of the curve, planar and text elements.
    bool ConvertPoints(const DgnElement& e, const std::vector<DgnPoint>& points, bool closedFill);
    bool ConvertPointString(const DgnElement& e);
    bool ConvertCurve(const DgnElement& e);
    bool ConvertArc(const DgnElement& e);
    bool ConvertBSplineCurve(const DgnElement& e);
    bool ConvertComplex(const DgnElement& e);
    bool ConvertText(const DgnElement& e);
    // The points of an arc or ellipse, and of a B-spline curve (none when
    // its counts do not make a curve).
    std::vector<DgnPoint> ArcPoints(const DgnElement& e) const;
    std::vector<DgnPoint> BSplinePoints(const DgnElement& e) const;
    static std::vector<DgnPoint> CurvePoints(const std::vector<DgnPoint>& p);

    ViewDocument* document;
    FilterHostCallback host;
    DgnImportSettings settings;
    bool settingsGiven = false;
    DgnSegmentCounts counts;
    bool threeD = false;
    const DgnElement* colourTable = nullptr;
    std::unordered_map<std::string, Layer*> layerNames;
    int32_t elementCount = 0;
    int64_t progressStep = 1, progressDone = 0;
    // While set, curve converters add their points here instead of
    // sending them.
    std::vector<DgnPoint>* collectList = nullptr;
    std::string reason;
};
