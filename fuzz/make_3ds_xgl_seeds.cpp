// Writes seeds built in code for the 3DS and XGL/ZGL filters' fuzz
// targets, beside the corpus files: make_3ds_xgl_seeds <3ds folder>
// <xgl folder>. They reach what the corpus does not: chunks that claim
// more than their parents hold, files of empty chunks and of many lights,
// arrays that claim more than their chunks hold, a compressed stream that
// inflates a thousand times its size, numbers no float holds and
// instances of turned and scaled objects. Each is small, so that the
// targets keep their pace.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

#include "chunk_builder.h"

namespace {

bool WriteFile(const std::string& path, const void* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

// A zlib stream of text (level 9: its first byte is 0x78, which the XGL
// target takes as a ZGL file).
std::string Deflated(const std::string& text) {
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  uLong(text.size()), 9) != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

std::vector<std::pair<std::string, Bytes>> Seeds3ds() {
    Bytes points, faces;
    PutU16(points, 2000);
    PutU16(faces, 2000);
    for (int i = 0; i < 2000; ++i) {
        PutFloats(points, {float(i % 50), float(i / 50), float(i % 7)});
        for (int k = 0; k < 3; ++k) PutU16(faces, uint32_t((i + k) % 2000));
        PutU16(faces, 7);
    }
    // A point array that claims all the points a count can give and holds one.
    Bytes claimed;
    PutU16(claimed, 65535);
    PutFloats(claimed, {1, 2, 3});
    return {
        {"built_overrunning_meshes.3ds", OverrunningMeshes()},
        {"built_empty_chunks.3ds", EmptyChunks(4000, {0x3D3D, 0x9999, 0x4012})},
        {"built_many_lights.3ds", EmptyChunks(2000, {0x2100, 0x1200})},
        {"built_big_mesh.3ds", File3ds({MeshObject("m", points, faces)})},
        {"built_claimed_points.3ds", File3ds({MeshObject("m", claimed, Faces({0, 0, 0, 0}))})},
    };
}

std::vector<std::pair<std::string, std::string>> SeedsXgl() {
    const std::string triangle = "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>2</PREF></FV3></F>";
    const std::string instances =
        "<WORLD><MESH ID=1><P ID=0>1,0,0</P><P ID=1>0,2,0</P><P ID=2>0,0,3</P>" + triangle +
        "</MESH><OBJECT><TRANSFORM><FORWARD>1,0,0</FORWARD><UP>0,0,1</UP><POSITION>1,2,3</POSITION>"
        "<SCALE>2</SCALE></TRANSFORM><MESHREF>1</MESHREF></OBJECT><OBJECT><TRANSFORM><FORWARD>0,5,0</FORWARD>"
        "<UP>4,0,0</UP><POSITION>-4,5,6</POSITION><SCALE>3</SCALE></TRANSFORM><MESHREF>1</MESHREF></OBJECT></WORLD>";
    const std::string numbers =
        "<WORLD>\n<OBJECT><TRANSFORM><POSITION>3e38,0,0</POSITION><SCALE>1e-400</SCALE></TRANSFORM><MESH>\n"
        "<P ID=0>nan,0,0</P><P ID=1>1e400,0,-inf</P><P ID=2>3e38,infinity,0</P>" +
        triangle + "<MAT><DIFF>1,1e39,0</DIFF></MAT></MESH></OBJECT></WORLD>";
    // Four megabytes of blanks inside a world, from about four kilobytes.
    const std::string spaced = "<WORLD>" + std::string(size_t(4) << 20, ' ') + "</WORLD>";
    return {
        {"built_instances.xgl", instances},
        {"built_numbers.xgl", numbers},
        {"built_instances.zgl", Deflated(instances)},
        {"built_bomb.zgl", Deflated(spaced)},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_3ds_xgl_seeds <3ds folder> <xgl folder>\n");
        return 2;
    }
    int failed = 0;
    for (const auto& [name, bytes] : Seeds3ds())
        if (!WriteFile(std::string(argv[1]) + "/" + name, bytes.data(), bytes.size())) ++failed;
    for (const auto& [name, bytes] : SeedsXgl())
        if (bytes.empty() || !WriteFile(std::string(argv[2]) + "/" + name, bytes.data(), bytes.size())) ++failed;
    if (failed) std::fprintf(stderr, "make_3ds_xgl_seeds: %d seeds could not be written\n", failed);
    return failed ? 1 : 0;
}
