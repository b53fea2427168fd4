// Writes the seeds of the design-file and DXF fuzz targets whose inputs
// stand for two files (reference_pair.h):
//   make_reference_seeds dgn <folder>   a design attaching "ref.dgn"
//   make_reference_seeds dxf <folder>   a drawing referring to "ref.dxf"
// Each seed's second file refers back to the first, to itself and places
// what it holds again, so that the cycle guards and the placements are
// reached from the start.
#include <cstdio>
#include <string>

#include "dgn_builder.h"
#include "dxf_seed_text.h"
#include "reference_pair.h"

namespace {

Bytes Pair(const Bytes& first, const Bytes& second) {
    Bytes out = first;
    out.insert(out.end(), ReferenceMark, ReferenceMark + ReferenceMarkSize);
    Append(out, second);
    return out;
}

Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A line string of the level through the points (UORs).
Bytes Line(int level, std::initializer_list<int32_t> points) { return Element(4, level, Points(points)); }

Bytes DesignSeed() {
    const double turn[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    const Bytes master = Design({Line(1, {0, 0, 1000, 0}), SharedCellDef("C", {AsComponent(Line(2, {0, 0, 100, 0}))}),
                                 Reference("ref.dgn", true, turn, 2, {5000, 0}), SharedCell("C", Identity3, {0, 0})});
    const Bytes attached = Design({Line(3, {0, 0, 0, 1000}), Reference("input.dgn", true, Identity3, 1, {0, 0}),
                                   SharedCell("C", turn, {2000, 0})});
    return Pair(master, attached);
}

// A block that refers to the drawing at path.
std::string ReferenceBlock(const std::string& name, const std::string& path) {
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n4\n10\n0\n20\n0\n30\n0\n1\n" + path + "\n3\n" + name +
           "\n0\nENDBLK\n8\n0\n";
}
const char* const LineEntity = "0\nLINE\n8\nPIPE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";

Bytes DrawingSeed() {
    const std::string site =
        DxfDrawing(ReferenceBlock("PUMP", "ref.dxf"), std::string(LineEntity) + DxfInsert("PUMP", 2, 2));
    const std::string pump = DxfDrawing(ReferenceBlock("BACK", "input.dxf") + ReferenceBlock("SELF", ".\\ref.dxf"),
                                        std::string(LineEntity) + DxfInsert("BACK") + DxfInsert("SELF"));
    return Pair(AsBytes(site), AsBytes(pump));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "dgn" && kind != "dxf") {
        std::fprintf(stderr, "usage: make_reference_seeds dgn|dxf <folder>\n");
        return 2;
    }
    const Bytes seed = kind == "dgn" ? DesignSeed() : DrawingSeed();
    const std::string path = std::string(argv[2]) + "/reference_pair." + kind;
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(seed.data(), 1, seed.size(), file) == seed.size();
    if (file) std::fclose(file);
    if (!written) std::fprintf(stderr, "make_reference_seeds: %s cannot be written\n", path.c_str());
    return written ? 0 : 1;
}
