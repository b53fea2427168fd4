// Writes seeds that ask a reader for much work from a small file, so that
// the fuzz targets start from the sizes hostile files reach rather than
// never making an input larger than their largest sample:
//   make_large_seeds dgn <folder>   a complex shape of 4,000 corners
//   make_large_seeds dxf <folder>   a 65535 x 65535 array of a block, and
//                                   arrays of arrays three deep
//   make_large_seeds vrml <folder>  a face of 4,000 corners, an extrusion
//                                   of 3,000 x 3,000 with its caps
// The faces are stars: concave at every other corner, the worst of
// ordinary outlines for a filler.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dgn_builder.h"
#include "dxf_seed_text.h"

namespace {

constexpr int FaceCorners = 4000;
constexpr int ExtrusionSide = 3000;

bool WriteFile(const std::string& path, const void* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

bool WriteText(const std::string& path, const std::string& text) { return WriteFile(path, text.data(), text.size()); }

// The corners of a star of n corners (n even) about the origin: a wheel
// with teeth shallow enough that no corner is a spike a filler may drop.
void StarCorner(int i, int n, double radius, double* x, double* y) {
    const double r = i % 2 ? radius : radius * 0.99;
    const double angle = 2 * 3.14159265358979323846 * i / n;
    *x = r * std::cos(angle);
    *y = r * std::sin(angle);
}

// A complex shape (type 14) closed by line strings (type 4) of 101
// vertices, each starting where the last one ended.
bool WriteDgn(const std::string& folder) {
    std::vector<Bytes> elements;
    std::vector<Bytes> parts;
    constexpr int PerPart = 100;
    for (int first = 0; first < FaceCorners; first += PerPart) {
        Bytes body = Word(PerPart + 1);
        for (int i = first; i <= first + PerPart; ++i) {
            double x, y;
            StarCorner(i % FaceCorners, FaceCorners, 5000000.0, &x, &y);
            Append(body, Long(int32_t(std::lround(x))));
            Append(body, Long(int32_t(std::lround(y))));
        }
        parts.push_back(Element(4, 1, body, {.colour = 3, .complex = true}));
    }
    Bytes head = Word(0);
    Append(head, Word(uint16_t(parts.size())));
    elements.push_back(Element(14, 1, head, {.colour = 3}));
    elements.insert(elements.end(), parts.begin(), parts.end());
    const Bytes design = Design(elements);
    return WriteFile(folder + "/star_complex_shape.dgn", design.data(), design.size());
}

// A block of release 12 holding the entities given.
std::string Block(const std::string& name, const std::string& contents) {
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + name + "\n" + contents +
           "0\nENDBLK\n8\n0\n";
}

bool WriteDxf(const std::string& folder) {
    const std::string line = Block("L", "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n");
    const std::string nested =
        line + Block("A", DxfInsert("L", 100, 100, 2)) + Block("B", DxfInsert("A", 100, 100, 200));
    return WriteText(folder + "/array_65535.dxf", DxfDrawing(line, DxfInsert("L", 65535, 65535, 2))) &&
           WriteText(folder + "/arrays_nested.dxf", DxfDrawing(nested, DxfInsert("B", 100, 100, 20000)));
}

bool WriteVrml(const std::string& folder) {
    std::string face = "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [\n";
    char number[64];
    for (int i = 0; i < FaceCorners; ++i) {
        double x, y;
        StarCorner(i, FaceCorners, 5000.0, &x, &y);
        std::snprintf(number, sizeof(number), "%.0f %.0f 0,\n", x, y);
        face += number;
    }
    face += "] }\ncoordIndex [\n";
    for (int i = 0; i < FaceCorners; ++i) face += std::to_string(i) + (i % 16 == 15 ? "\n" : " ");
    face += "-1 ] } }\n";

    std::string extrusion = "#VRML V2.0 utf8\nShape { geometry Extrusion {\ncrossSection [\n";
    for (int i = 0; i < ExtrusionSide; ++i) {
        double x, y;
        StarCorner(i, ExtrusionSide, 90.0, &x, &y);
        std::snprintf(number, sizeof(number), "%.0f %.0f,", x, y);
        extrusion += number;
        if (i % 16 == 15) extrusion += "\n";
    }
    extrusion += "]\nspine [\n";
    for (int i = 0; i < ExtrusionSide; ++i) {
        std::snprintf(number, sizeof(number), "0 %d 0,", i);
        extrusion += number;
        if (i % 16 == 15) extrusion += "\n";
    }
    extrusion += "]\nbeginCap TRUE endCap TRUE } }\n";
    return WriteText(folder + "/star_face.wrl", face) && WriteText(folder + "/star_extrusion.wrl", extrusion);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_large_seeds dgn|dxf|vrml <folder>\n");
        return 2;
    }
    const std::string kind = argv[1], folder = argv[2];
    bool ok = false;
    if (kind == "dgn") ok = WriteDgn(folder);
    if (kind == "dxf") ok = WriteDxf(folder);
    if (kind == "vrml") ok = WriteVrml(folder);
    if (!ok) std::fprintf(stderr, "make_large_seeds: no %s seeds written in %s\n", argv[1], argv[2]);
    return ok ? 0 : 1;
}
