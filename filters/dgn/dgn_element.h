// DgnElement: one element of a design file as the reader hands it to the
// importer. Its common part (level, range, symbology) is decoded for every
// element; the fields below it hold what the element's own type carries,
// in master units relative to the global origin. A complex element owns its
// components in file order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The conversion kind of each record, the importer's switch.
enum DgnKind : int32_t {
    DgnKindNone = -1,
    DgnKindArc = 0,
    DgnKindBSplineCurve = 1,
    DgnKindBSplineKnot = 2,
    DgnKindBSplinePole = 3,
    DgnKindBSplineBoundary = 4,
    DgnKindBSplineSurface = 5,
    DgnKindBSplineWeights = 6,
    DgnKindCellHeader = 7,
    DgnKindColourTable = 8,
    DgnKindComplexChain = 9,
    DgnKindComplexShape = 10,
    DgnKindCone = 11,
    DgnKindCurve = 12,
    DgnKindEllipse = 13,
    DgnKindLine = 14,
    DgnKindLineString = 15,
    DgnKindPointString = 16,
    DgnKindReferenceAttachment = 17,
    DgnKindShape = 18,
    DgnKindSharedCellDef = 19,
    DgnKindSharedCell = 20,
    DgnKindSolid = 21,
    DgnKindSurface = 22,
    DgnKindText = 23,
    DgnKindTextNode = 24,
};

struct DgnPoint {
    double x = 0, y = 0, z = 0;
};

struct DgnElement {
    int32_t kind = DgnKindNone;
    int32_t type = 0;  // the element type as stored
    bool complex = false;
    int32_t level = 0;
    int32_t wordsToFollow = 0;
    // Where the element starts in its file, in 16-bit words (a design is
    // made of whole words), held at the largest; four bytes, where a byte
    // offset would add eight to every element held.
    uint32_t startWord = 0;
    DgnPoint rangeLow, rangeHigh;
    int32_t elementClass = 0;
    bool hole = false;
    int32_t lineStyle = 0;
    int32_t colourIndex = 0;

    // Lines, line strings, shapes, curves, point strings, B-spline poles;
    // the origin of texts and text nodes.
    std::vector<DgnPoint> points;
    // Arcs and ellipses: axes, start and sweep (radians), origin, rotation
    // as a row-vector 3x3 matrix.
    double primaryAxis = 0, secondaryAxis = 0;
    double startAngle = 0, sweepAngle = 0;
    DgnPoint origin;
    double rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    bool threeD = false;  // the file it came from
    // Texts.
    int32_t font = 0, justification = 0;
    double lengthMultiplier = 0, heightMultiplier = 0;
    std::string text;
    // Colour tables: 256 entries red, green, blue.
    std::vector<uint8_t> colours;
    // B-spline curves: order, flags and counts; knots and weights carry
    // their values.
    int32_t order = 0, poleCount = 0, knotCount = 0;
    bool rational = false, closed = false;
    std::vector<double> values;
    // Complex chains and shapes: the component count the header claims.
    int32_t componentCount = 0;
    // Reference attachments: the file name (bounded, without its NUL
    // padding), whether it is displayed, and its placement: `rotation`
    // (the 3x3 matrix), `scale` and `origin`. Shared cells and their
    // definitions: the cell's name in `name`; an instance's placement in
    // `rotation` and `origin`.
    std::string name;
    bool displayed = false;
    double scale = 1;
    // Surfaces and solids: their kind of surface and boundary elements per
    // boundary. Cones: the two radii, the centres in `points`, the turn in
    // `rotation`.
    int32_t surfaceType = 0, boundaryCount = 1;
    double radius1 = 0, radius2 = 0;

    std::vector<std::unique_ptr<DgnElement>> components;
};
