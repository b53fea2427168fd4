// DgnReader: reads a DGN version 7 design file held in memory into its
// element records, one per top-level element, complex elements owning
// their components. Each element is read in two steps: its frame (header
// word, words to follow) checked against the file, then its fields from
// within that frame only. Coordinates become master units relative to the
// global origin of the design's control block; the extents of the design
// grow with the range of every graphic element. A damaged file fails with
// a one-line reason; what was read is kept until the reader goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dgn_byte_reader.h"
#include "dgn_element.h"

class DgnReader {
public:
    // Called with the read percentage (0 to 50) as the read goes on.
    using Progress = std::function<void(int32_t)>;

    // Complex elements nest at most this deep.
    static constexpr int MaxDepth = 32;

    // Reads the design in data; false with Reason() on a damaged file.
    bool Parse(const uint8_t* data, size_t size, const Progress& progress);

    const std::string& Reason() const { return reason; }
    bool ThreeD() const { return threeD; }
    double UnitScale() const { return unitScale; }
    const DgnPoint& GlobalOrigin() const { return globalOrigin; }
    int32_t ElementCount() const { return elementCount; }
    // Empty extents have min above max.
    const DgnPoint& ExtentsMin() const { return extentsMin; }
    const DgnPoint& ExtentsMax() const { return extentsMax; }
    const std::string& MasterUnitName() const { return masterUnitName; }
    const std::string& SubUnitName() const { return subUnitName; }
    std::vector<std::unique_ptr<DgnElement>>& Elements() { return elements; }

    // Element results of ReadElement.
    enum : int32_t { ReadFailed = 0, ReadRecord = 1, ReadEnd = -1, ReadNothing = -2 };

private:
    int32_t ReadElement(std::unique_ptr<DgnElement>* out, const DgnElement* owner, int depth);
    bool ReadControlBlock(size_t start, size_t end);
    bool ReadCommon(DgnElement& e);
    bool ReadFields(DgnElement& e, const DgnElement* owner);
    bool ReadComponentsTo(DgnElement& e, size_t end, int depth);
    bool ReadComponentCount(DgnElement& e, int32_t count, int depth);
    bool ReadPoint(DgnPoint* p);
    bool ReadPoints(DgnElement& e);
    bool ReadRealPoint(DgnPoint* p);
    bool ReadRotation(DgnElement& e);
    bool ReadArcOrEllipse(DgnElement& e, bool arc);
    bool ReadText(DgnElement& e);
    bool ReadBSplineHeader(DgnElement& e);
    bool ReadBSplineValues(DgnElement& e, const DgnElement* owner);
    bool ReadName(std::string* name, size_t bytes, size_t length);
    bool ReadMatrix(double m[3][3], int size);
    bool ReadReference(DgnElement& e);
    bool ReadSharedCell(DgnElement& e);
    bool ReadCone(DgnElement& e);
    void Widen(const DgnElement& e);
    void Account(size_t bytes);
    bool Fail(const std::string& why);

    DgnByteReader* in = nullptr;
    Progress progress;
    std::string reason;
    bool threeD = false;
    bool controlBlockSeen = false;
    double unitScale = 1.0;
    DgnPoint globalOrigin;
    std::string masterUnitName, subUnitName;
    int32_t elementCount = 0;
    int64_t progressStep = 1;
    int64_t progressBytes = 0;
    DgnPoint extentsMin{1e300, 1e300, 1e300}, extentsMax{-1e300, -1e300, -1e300};
    std::vector<std::unique_ptr<DgnElement>> elements;
};
