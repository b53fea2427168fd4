#include "reader_3ds.h"

#include "chunk_reader_3ds.h"
#include "filter_memory_budget.h"

namespace {

// How a known chunk's payload is laid out.
enum class Kind : uint8_t {
    Container,      // no payload
    SkipWhole,      // nothing read inside, no sub-chunks
    SkipPayload,    // the whole payload passed over
    Fixed,          // a payload of fixed size that the conversion does not use
    Word,           // u16 value
    Float,          // float value
    Name,           // NUL-terminated name
    ByteColour,     // u8 r, g, b
    FloatColour,    // float r, g, b
    Point,          // float x, y, z
    Ranges,         // float near, far
    Spotlight,      // float target x, y, z, hotspot, falloff
    Camera,         // float position x, y, z, target x, y, z, bank, lens
    PointArray,     // u16 count, count x 3 floats
    WordArray,      // u16 count, count x u16
    FaceArray,      // u16 count, count x 4 u16
    MaterialGroup,  // name, u16 count, count x u16
    TexVerts,       // u16 count, count x 2 floats
    Smoothing,      // the rest of the chunk
    ViewportData,   // the rest of the chunk, no sub-chunks
};

struct KnownChunk {
    uint16_t id;
    Kind kind;
    uint8_t bytes;  // payload size of Fixed
};

// The main chunk and the ambient light are containers here: their first
// sub-chunk (the version, the colour) is read as a sub-chunk of its own, in
// whatever order the sub-chunks come.
constexpr KnownChunk Known[] = {
    {0x0001, Kind::SkipWhole, 0},    {0x0002, Kind::Word, 0},         {0x0010, Kind::FloatColour, 0},
    {0x0011, Kind::ByteColour, 0},   {0x0012, Kind::ByteColour, 0},   {0x0013, Kind::FloatColour, 0},
    {0x0030, Kind::Word, 0},         {0x0031, Kind::Float, 0},        {0x0100, Kind::Float, 0},
    {0x1100, Kind::Name, 0},         {0x1200, Kind::Container, 0},    {0x1201, Kind::Container, 0},
    {0x1300, Kind::Float, 0},        {0x1301, Kind::Container, 0},    {0x1400, Kind::Float, 0},
    {0x1420, Kind::Word, 0},         {0x1450, Kind::Float, 0},        {0x1460, Kind::Float, 0},
    {0x1500, Kind::Point, 0},        {0x2100, Kind::Container, 0},    {0x2200, Kind::Fixed, 16},
    {0x2210, Kind::Container, 0},    {0x2300, Kind::Fixed, 16},       {0x2302, Kind::Fixed, 34},
    {0x2310, Kind::Container, 0},    {0x3000, Kind::Container, 0},    {0x3010, Kind::Fixed, 16},
    {0x3030, Kind::Fixed, 16},       {0x3040, Kind::Fixed, 16},       {0x3050, Kind::Fixed, 16},
    {0x3070, Kind::Fixed, 28},       {0x3080, Kind::Name, 0},         {0x3D3D, Kind::Container, 0},
    {0x3D3E, Kind::Fixed, 4},        {0x4000, Kind::Name, 0},         {0x4011, Kind::Container, 0},
    {0x4012, Kind::Container, 0},    {0x4100, Kind::Container, 0},    {0x4110, Kind::PointArray, 0},
    {0x4111, Kind::WordArray, 0},    {0x4120, Kind::FaceArray, 0},    {0x4130, Kind::MaterialGroup, 0},
    {0x4140, Kind::TexVerts, 0},     {0x4150, Kind::Smoothing, 0},    {0x4160, Kind::Fixed, 48},
    {0x4165, Kind::Fixed, 1},        {0x4170, Kind::Fixed, 86},       {0x4190, Kind::SkipPayload, 0},
    {0x4600, Kind::Point, 0},        {0x4610, Kind::Spotlight, 0},    {0x4620, Kind::Container, 0},
    {0x4625, Kind::Container, 0},    {0x4630, Kind::Container, 0},    {0x4641, Kind::SkipPayload, 0},
    {0x4650, Kind::Container, 0},    {0x4654, Kind::Name, 0},         {0x4656, Kind::Float, 0},
    {0x4658, Kind::Float, 0},        {0x4659, Kind::Float, 0},        {0x465A, Kind::Float, 0},
    {0x465B, Kind::Float, 0},        {0x4700, Kind::Camera, 0},       {0x4710, Kind::Container, 0},
    {0x4720, Kind::Ranges, 0},       {0x4D4D, Kind::Container, 0},    {0x7001, Kind::Fixed, 14},
    {0x7011, Kind::ViewportData, 0}, {0x7012, Kind::ViewportData, 0}, {0x7020, Kind::Fixed, 8},
    {0xA000, Kind::Name, 0},         {0xA010, Kind::Container, 0},    {0xA020, Kind::Container, 0},
    {0xA030, Kind::Container, 0},    {0xA040, Kind::Container, 0},    {0xA041, Kind::Container, 0},
    {0xA050, Kind::Container, 0},    {0xA052, Kind::Container, 0},    {0xA053, Kind::Container, 0},
    {0xA081, Kind::Container, 0},    {0xA083, Kind::Container, 0},    {0xA084, Kind::Container, 0},
    {0xA087, Kind::Float, 0},        {0xA088, Kind::Container, 0},    {0xA08A, Kind::Container, 0},
    {0xA08C, Kind::Container, 0},    {0xA08E, Kind::Container, 0},    {0xA100, Kind::Word, 0},
    {0xA200, Kind::Container, 0},    {0xA210, Kind::Container, 0},    {0xA220, Kind::Container, 0},
    {0xA230, Kind::Container, 0},    {0xA240, Kind::Container, 0},    {0xA250, Kind::Container, 0},
    {0xA252, Kind::Word, 0},         {0xA300, Kind::Name, 0},         {0xA320, Kind::SkipWhole, 0},
    {0xA324, Kind::SkipWhole, 0},    {0xA33D, Kind::Container, 0},    {0xA351, Kind::Word, 0},
    {0xA353, Kind::Float, 0},        {0xA354, Kind::Float, 0},        {0xA356, Kind::Float, 0},
    {0xA358, Kind::Float, 0},        {0xA35A, Kind::Float, 0},        {0xA35C, Kind::Float, 0},
    {0xAFFF, Kind::Container, 0},    {0xB000, Kind::SkipWhole, 0},    {0xFFFF, Kind::Container, 0},
};

constexpr bool InIdOrder() {
    for (size_t i = 1; i < sizeof Known / sizeof Known[0]; ++i)
        if (Known[i - 1].id >= Known[i].id) return false;
    return true;
}
static_assert(InIdOrder(), "the table is searched by halves");

// Chunks that hold sub-chunks after their payload. Any other chunk's bytes
// after its payload are passed over: writers leave padding and values of
// their own there, which read as chunks would derail the parent.
bool HasSubChunks(const KnownChunk& known) {
    switch (known.id) {
    case 0x4000:  // named object
    case 0x4120:  // face array: material and smoothing groups
    case 0x4600:  // light
    case 0x4610:  // spotlight
    case 0x4700:  // camera
        return true;
    default: return known.kind == Kind::Container;
    }
}

const KnownChunk* Find(uint16_t id) {
    size_t lo = 0, hi = sizeof Known / sizeof Known[0];
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (Known[mid].id < id) lo = mid + 1;
        else hi = mid;
    }
    return lo < sizeof Known / sizeof Known[0] && Known[lo].id == id ? &Known[lo] : nullptr;
}

// What the scene conversion reads of a chunk, by its id and the role of
// its parent: whether it is kept (always, or only when it holds a kept
// sub-chunk) and the role it gives its own sub-chunks. A mesh, light or
// camera is converted only inside a named object, and its parts only
// inside it; elsewhere it is a plain container, as every chunk the
// conversion only walks. Colours count in a background, an ambient light,
// a light and a material's ambient and diffuse colours; percentages in a
// material's transparency.
enum class Keep : uint8_t { Never, Always, WithChildren };

struct Use {
    Keep keep;
    uint16_t role;  // 0: a plain container
};

Use UseOf(const KnownChunk& known, uint16_t parent) {
    const uint16_t id = known.id;
    switch (id) {
    case 0x0010:
    case 0x0011: {
        const bool coloured =
            parent == 0x1200 || parent == 0x2100 || parent == 0x4600 || parent == 0xA010 || parent == 0xA020;
        return {coloured ? Keep::Always : Keep::Never, 0};
    }
    case 0x0030:
    case 0x0031: return {parent == 0xA050 ? Keep::Always : Keep::Never, 0};
    // Sent to the host whatever they hold.
    case 0x1200:
    case 0x2100: return {Keep::Always, id};
    case 0x4000:
    case 0xAFFF: return {Keep::WithChildren, id};
    case 0x4100: return {Keep::WithChildren, parent == 0x4000 ? id : uint16_t(0)};
    case 0x4600:
    case 0x4700: return parent == 0x4000 ? Use{Keep::Always, id} : Use{Keep::WithChildren, 0};
    case 0x4110: return {parent == 0x4100 ? Keep::Always : Keep::Never, 0};
    // A face array makes its layer even without faces.
    case 0x4120: return parent == 0x4100 ? Use{Keep::Always, id} : Use{Keep::WithChildren, 0};
    case 0x4130: return {parent == 0x4120 ? Keep::Always : Keep::Never, 0};
    case 0x4610: return {parent == 0x4600 ? Keep::Always : Keep::Never, 0};
    case 0x4720: return {parent == 0x4700 ? Keep::Always : Keep::Never, 0};
    case 0xA000: return {parent == 0xAFFF ? Keep::Always : Keep::Never, 0};
    // An empty one still sets its value: the last of a kind wins.
    case 0xA010:
    case 0xA020:
    case 0xA050: return parent == 0xAFFF ? Use{Keep::Always, id} : Use{Keep::WithChildren, 0};
    default: return {HasSubChunks(known) ? Keep::WithChildren : Keep::Never, 0};
    }
}

// A colour component from 0..1 as a byte: x 255, truncated toward zero, the
// low 8 bits kept; a value no integer holds gives 0.
uint32_t ColourByte(float c) {
    double v = double(c) * 255.0;
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return uint32_t(int32_t(v)) & 0xFFu;
}

class TreeReader {
public:
    TreeReader(ChunkReader3ds& r, const Reader3ds::Progress& p, int32_t* count, uint64_t budget_)
        : reader(r), progress(p), chunkCount(count), step(r.Size() / 100 > 0 ? r.Size() / 100 : 1), budget(budget_) {}

    // One chunk at the position into list, whose chunk has the role
    // parent; unknown chunks, and those the conversion does not read, are
    // passed over.
    bool ReadChunk(std::vector<Chunk3ds>& list, uint16_t parent) {
        ChunkHead3ds head;
        if (!reader.OpenChunk(&head)) return false;
        const int depth = reader.Depth();
        const bool atFileEnd = head.cut && reader.Truncated() && size_t(head.start) + head.length == reader.Size();
        const KnownChunk* known = Find(head.id);
        if (known) {
            const Use use = UseOf(*known, parent);
            const uint64_t chargedBefore = charged;
            const int32_t countBefore = *chunkCount;
            Chunk3ds chunk;
            chunk.id = head.id;
            chunk.start = head.start;
            chunk.length = head.length;
            bool ok = ReadPayload(*known, chunk, use.keep != Keep::Never) &&
                      (!HasSubChunks(*known) || ReadChildren(chunk.children, use.role));
            if (!ok) {
                // A chunk cut at its parent's end, or at the end of the
                // data, may hold less than it says: it is left out, with
                // what it held, and the read goes on after its parent. Any
                // other fault, and the budget, end the read.
                if (!head.cut || overBudget) return false;
                NoteLeftOut(head, atFileEnd);
                reader.Recover(depth);
                charged = chargedBefore;
                *chunkCount = countBefore;
            } else if (use.keep == Keep::Always || (use.keep == Keep::WithChildren && !chunk.children.empty())) {
                // A record in a growing array may take twice its size.
                if (!Charge(2 * sizeof(Chunk3ds) + (chunk.name.size() > 15 ? chunk.name.size() + 1 : 0))) return false;
                list.push_back(std::move(chunk));
                ++*chunkCount;
            }
        }
        if (head.cut && !atFileEnd && (!known || !HasSubChunks(*known))) NotePassedOver(head);
        // The innermost chunk that holds the end of a file cut short is the
        // first to close.
        if (atFileEnd && fileEnd.empty())
            fileEnd = "the file ends at byte " + std::to_string(reader.Size()) + ", " +
                      std::to_string(head.claimed - head.length) + " bytes before the end of " +
                      ChunkPlace3ds(head.id, head.start);
        reader.CloseChunk();
        Report();
        return true;
    }

    uint64_t Charged() const { return charged; }

    // What the read left out of a damaged file, for the user: empty when
    // it read every chunk whole.
    std::string LeftOut() const {
        std::string said = fileEnd;
        if (cutCount > 0)
            said += (said.empty() ? "" : "; ") +
                    (cutCount == 1 ? firstCut : std::to_string(cutCount) + " chunks cut short, the first: " + firstCut);
        return said;
    }

private:
    void NoteCut(const std::string& what) {
        if (cutCount++ == 0) firstCut = what;
    }

    // A cut chunk whose values do not fit in what it keeps.
    void NoteLeftOut(const ChunkHead3ds& head, bool atFileEnd) {
        NoteCut(ChunkPlace3ds(head.id, head.start) + ", cut to " + std::to_string(head.length) + " of the " +
                std::to_string(head.claimed) + " bytes it claims by the end of " +
                (atFileEnd ? "the file" : "its parent") + ", was left out: " + reader.Reason());
    }

    // A cut chunk whose values end before its parent does: the bytes after
    // them, where its parent's further chunks may lie, are passed over
    // with it.
    void NotePassedOver(const ChunkHead3ds& head) {
        const size_t end = size_t(head.start) + head.length;
        const size_t from = reader.Position();
        if (from >= end) return;
        NoteCut(ChunkPlace3ds(head.id, head.start) + " claims " + std::to_string(head.claimed) +
                " bytes, more than the " + std::to_string(head.length) + " its parent holds: the " +
                std::to_string(end - from) + " bytes from byte " + std::to_string(from) +
                " to its parent's end were not read");
    }

    // Sub-chunks up to the chunk's end; a tail too short for a chunk head
    // is passed over.
    bool ReadChildren(std::vector<Chunk3ds>& children, uint16_t role) {
        while (reader.Left() >= 6)
            if (!ReadChunk(children, role)) return false;
        return !reader.Failed();
    }

    // Takes bytes from the budget; false, and the read failed, past it.
    bool Charge(uint64_t bytes) {
        if (bytes <= budget - charged) {
            charged += bytes;
            return true;
        }
        overBudget = true;
        return reader.Fail("the file at byte " + std::to_string(reader.Position()) +
                           " asks for more memory than the import's budget of " +
                           std::to_string(BudgetMegabytes(budget)) + " MB");
    }

    bool ReadCount(uint16_t* count, size_t width, const char* what) {
        if (!reader.ReadU16(count)) return false;
        if (*count > reader.Left() / width)
            return reader.Fail(std::string(what) + " at byte " + std::to_string(reader.Position()) + " counts " +
                               std::to_string(*count) + " records that its chunk does not hold");
        return true;
    }

    // count records of width bytes into values, or passed over when they
    // are not kept.
    template <class T>
    bool ReadArray(std::vector<T>& values, size_t count, size_t perRecord, bool keep) {
        const size_t n = count * perRecord;
        if (!keep) return reader.Skip(n * sizeof(T));
        if (!Charge(n * sizeof(T))) return false;
        values.resize(n);
        if constexpr (sizeof(T) == 2) return reader.ReadU16s(values.data(), n);
        else return reader.ReadFloats(values.data(), n);
    }

    bool ReadPayload(const KnownChunk& known, Chunk3ds& c, bool keep) {
        uint16_t count = 0;
        switch (known.kind) {
        case Kind::Container:
        case Kind::SkipWhole: return true;
        case Kind::SkipPayload:
        case Kind::Smoothing:
        case Kind::ViewportData: return reader.Skip(reader.Left());
        case Kind::Fixed: return reader.Skip(known.bytes);
        case Kind::Word: {
            uint16_t v = 0;
            if (!reader.ReadU16(&v)) return false;
            c.value = v;
            return true;
        }
        case Kind::Float: {
            float v = 0;
            if (!reader.ReadFloat(&v)) return false;
            c.value = v;
            return true;
        }
        case Kind::Name: return reader.ReadName(&c.name);
        case Kind::ByteColour: {
            uint8_t rgb[3];
            if (!reader.ReadU8(&rgb[0]) || !reader.ReadU8(&rgb[1]) || !reader.ReadU8(&rgb[2])) return false;
            c.colour = uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
            return true;
        }
        case Kind::FloatColour: {
            float rgb[3];
            if (!reader.ReadFloats(rgb, 3)) return false;
            c.colour = ColourByte(rgb[0]) | ColourByte(rgb[1]) << 8 | ColourByte(rgb[2]) << 16;
            return true;
        }
        case Kind::Point: return reader.ReadFloats(c.point, 3);
        case Kind::Ranges: return reader.ReadFloat(&c.nearRange) && reader.ReadFloat(&c.farRange);
        case Kind::Spotlight: return reader.ReadFloats(c.target, 3) && reader.Skip(8);
        case Kind::Camera:
            return reader.ReadFloats(c.point, 3) && reader.ReadFloats(c.target, 3) && reader.ReadFloat(&c.bank) &&
                   reader.ReadFloat(&c.lens);
        case Kind::PointArray: return ReadCount(&count, 12, "a point array") && ReadArray(c.points, count, 3, keep);
        case Kind::WordArray: return ReadCount(&count, 2, "a flag array") && reader.Skip(size_t(count) * 2);
        case Kind::FaceArray: return ReadCount(&count, 8, "a face array") && ReadArray(c.faces, count, 4, keep);
        case Kind::MaterialGroup:
            return reader.ReadName(&c.name) && ReadCount(&count, 2, "a material group") &&
                   ReadArray(c.faceIndices, count, 1, keep);
        case Kind::TexVerts: return ReadCount(&count, 8, "a texture vertex array") && reader.Skip(size_t(count) * 8);
        }
        return false;
    }

    void Report() {
        if (!progress || reader.Position() - reported < step) return;
        reported = reader.Position();
        progress(int32_t(uint64_t(reported) * 50 / reader.Size()));
    }

    ChunkReader3ds& reader;
    const Reader3ds::Progress& progress;
    int32_t* chunkCount;
    size_t step;
    size_t reported = 0;
    uint64_t budget;
    uint64_t charged = 0;
    bool overBudget = false;
    std::string fileEnd;  // where a file cut short ends
    int64_t cutCount = 0;
    std::string firstCut;
};

}  // namespace

bool Reader3ds::Read(const uint8_t* data, size_t size, Chunk3ds* root, const Progress& progress, uint64_t budget) {
    *root = Chunk3ds();
    chunkCount = 0;
    charged = 0;
    reason.clear();
    leftOut.clear();
    if (size == 0) {
        reason = "the file is empty";
        return false;
    }
    ChunkReader3ds reader(data, size);
    TreeReader tree(reader, progress, &chunkCount, budget);
    const bool ok = tree.ReadChunk(root->children, 0);
    charged = tree.Charged();
    leftOut = tree.LeftOut();
    if (!ok) {
        reason = reader.Reason();
        root->children.clear();
        return false;
    }
    return true;
}
