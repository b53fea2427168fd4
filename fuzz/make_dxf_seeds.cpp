// Writes small DXF seeds cut from large drawings: make_dxf_seeds <folder>
// <drawing>... Each drawing, text or binary, is read pair by pair and
// written again in its own form with what a reader meets in it, a few of
// each: the header's first variables, the first classes, the first
// entries of each table, the first blocks, and in the blocks, entities and
// objects the first two records of each kind (a polyline or an insert
// with its first vertices or attributes and its end), records of a few KB
// at most. What is kept is spread over seeds of at most 16 KB, each a
// drawing of its own with the sections it holds a part of. A fuzz target
// then runs hundreds of these a second where the whole drawings took a
// second each, and still meets every kind of record the drawings hold.
// The seeds are named after the drawing with ".cut1", ".cut2", ... before
// its extension.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dxf_file.h"

namespace {

struct Pair {
    int code;
    std::string value;
};

// The value of a pair as text, whatever the form it was read from.
std::string ValueText(const DxfPair& pair, bool binary) {
    const char* text_value = pair.text;
    const std::string as_read = text_value ? text_value : "";
    if (!binary) return as_read;
    char text[64];
    switch (DxfBinaryValueType(pair.code)) {
    case DxfValueReal: std::snprintf(text, sizeof(text), "%.17g", pair.real); return text;
    case DxfValueInt16:
    case DxfValueInt32:
    case DxfValueBool: std::snprintf(text, sizeof(text), "%d", pair.integer); return text;
    default: return as_read;
    }
}

// A record: its pairs from one code-0 pair to the next.
struct Record {
    std::string kind;
    std::vector<Pair> pairs;
};

std::vector<Record> Records(const std::vector<Pair>& pairs) {
    std::vector<Record> records;
    for (const Pair& p : pairs) {
        if (p.code == 0 || records.empty()) records.push_back({p.code == 0 ? p.value : "", {}});
        records.back().pairs.push_back(p);
    }
    return records;
}

// The bytes of a record as text.
size_t Bytes(const Record& r) {
    size_t n = 0;
    for (const Pair& p : r.pairs) n += p.value.size() + 8;
    return n;
}

bool IsFollower(const std::string& kind) { return kind == "VERTEX" || kind == "ATTRIB" || kind == "SEQEND"; }

constexpr int KindsKept = 2, EntriesKept = 3, BlocksKept = 8, ClassesKept = 4, FollowersKept = 24;
constexpr size_t HeaderPairsKept = 160, RecordBytesKept = 4096, SeedBytes = 16384;

// Records that stay together in one seed: a record with its followers, a
// table from its head to its end, a block from its head to its end.
using Unit = std::vector<Record>;

size_t Bytes(const Unit& unit) {
    size_t n = 0;
    for (const Record& r : unit) n += Bytes(r);
    return n;
}

// Of entities or objects: the first few of each kind, of a few KB each,
// each with its first followers and its end. A kind whose records are all
// larger keeps the first one's beginning, after the others.
std::vector<Unit> FewOfEachKind(const std::vector<Record>& records) {
    std::vector<Unit> kept;
    std::map<std::string, int> seen;
    std::map<std::string, Record> large;
    int followers = 0;
    bool owner_kept = false;
    for (const Record& r : records) {
        if (IsFollower(r.kind)) {
            if (owner_kept && (r.kind == "SEQEND" || followers++ < FollowersKept)) kept.back().push_back(r);
        } else if (Bytes(r) > RecordBytesKept) {
            owner_kept = false;
            large.emplace(r.kind, r);
        } else {
            owner_kept = seen[r.kind]++ < KindsKept;
            followers = 0;
            if (owner_kept) kept.push_back({r});
        }
    }
    for (auto& [kind, r] : large) {
        if (seen.count(kind)) continue;
        while (Bytes(r) > RecordBytesKept) r.pairs.pop_back();
        kept.push_back({r});
    }
    return kept;
}

// What is kept of one section's records, the SECTION and ENDSEC records
// aside.
std::vector<Unit> CutSection(const std::string& name, const std::vector<Record>& records) {
    std::vector<Unit> kept;
    if (name == "HEADER") {
        // One record of variables: its first pairs, a variable whole.
        Record header = records.empty() ? Record{} : records[0];
        size_t end = 0;
        while (end < header.pairs.size() && (end < HeaderPairsKept || header.pairs[end].code != 9)) ++end;
        header.pairs.resize(end);
        if (!header.pairs.empty()) kept.push_back({header});
    } else if (name == "CLASSES") {
        for (size_t i = 0; i < records.size() && i < ClassesKept; ++i) kept.push_back({records[i]});
    } else if (name == "TABLES") {
        int entries = 0;
        for (const Record& r : records) {
            if (r.kind == "TABLE") {
                kept.push_back({r});
                entries = 0;
            } else if (!kept.empty() && (r.kind == "ENDTAB" || entries++ < EntriesKept)) {
                kept.back().push_back(r);
            }
        }
    } else if (name == "BLOCKS") {
        std::vector<Record> contents;
        for (const Record& r : records) {
            if (r.kind == "BLOCK") {
                contents.clear();
                if (kept.size() < BlocksKept) kept.push_back({r});
            } else if (r.kind == "ENDBLK" && !kept.empty() && kept.back().front().kind == "BLOCK") {
                for (const Unit& unit : FewOfEachKind(contents))
                    kept.back().insert(kept.back().end(), unit.begin(), unit.end());
                kept.back().push_back(r);
            } else {
                contents.push_back(r);
            }
        }
        // A block the drawing leaves open is left out.
        if (!kept.empty() && kept.back().back().kind != "ENDBLK") kept.pop_back();
    } else {
        kept = FewOfEachKind(records);
    }
    return kept;
}

bool ReadPairs(const std::string& path, std::vector<Pair>* pairs, bool* binary, bool* two_byte_codes) {
    DxfFile file;
    if (!file.Open(path.c_str())) return false;
    *binary = file.binary;
    DxfPair* pair = nullptr;
    while (file.GetNextPair(&pair)) pairs->push_back({pair->code, ValueText(*pair, file.binary)});
    *two_byte_codes = file.twoByteCodes;
    file.Close();
    return !pairs->empty();
}

// Seeds of at most SeedBytes (a larger unit makes a seed of its own),
// filled unit by unit in the drawing's order, each with the sections it
// holds a part of.
class Seeds {
public:
    void Add(const Record& section_head, const std::string& section, const Unit& unit) {
        if (!current_.empty() && bytes_ + Bytes(unit) > SeedBytes) Close();
        if (section != section_) {
            if (!section_.empty()) current_.push_back({0, "ENDSEC"});
            current_.insert(current_.end(), section_head.pairs.begin(), section_head.pairs.end());
            section_ = section;
        }
        for (const Record& r : unit) current_.insert(current_.end(), r.pairs.begin(), r.pairs.end());
        bytes_ += Bytes(unit);
    }
    std::vector<std::vector<Pair>> Finish() {
        if (!current_.empty()) Close();
        return std::move(seeds_);
    }

private:
    void Close() {
        if (!section_.empty()) current_.push_back({0, "ENDSEC"});
        current_.push_back({0, "EOF"});
        seeds_.push_back(std::move(current_));
        current_.clear();
        section_.clear();
        bytes_ = 0;
    }
    std::vector<std::vector<Pair>> seeds_;
    std::vector<Pair> current_;
    std::string section_;
    size_t bytes_ = 0;
};

// The sections of the drawing, cut and spread over seeds; sections a
// reader does not take (a thumbnail) are left out.
std::vector<std::vector<Pair>> Cut(const std::vector<Pair>& pairs) {
    static const std::set<std::string> read = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};
    Seeds seeds;
    const std::vector<Record> records = Records(pairs);
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& head = records[i];
        if (head.kind != "SECTION") continue;
        std::string name;
        for (const Pair& p : head.pairs)
            if (p.code == 2) name = p.value;
        std::vector<Record> body;
        size_t end = i + 1;
        while (end < records.size() && records[end].kind != "ENDSEC") body.push_back(records[end++]);
        i = end;
        if (!read.count(name)) continue;
        for (const Unit& unit : CutSection(name, body)) seeds.Add(head, name, unit);
    }
    return seeds.Finish();
}

bool Write(const std::string& path, const std::vector<Pair>& pairs, bool binary, bool two_byte_codes) {
    DxfFile out;
    if (!out.Create(path.c_str(), binary && !two_byte_codes ? 1 : 3, binary)) return false;
    for (const Pair& p : pairs)
        if (!out.WritePair(p.code, p.value.c_str())) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_dxf_seeds <folder> <drawing>...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path source = argv[i];
        std::vector<Pair> pairs;
        bool binary = false, two_byte_codes = false;
        bool written = ReadPairs(source.string(), &pairs, &binary, &two_byte_codes);
        const std::vector<std::vector<Pair>> seeds = written ? Cut(pairs) : std::vector<std::vector<Pair>>();
        for (size_t n = 0; n < seeds.size() && written; ++n) {
            const std::string name =
                source.stem().string() + ".cut" + std::to_string(n + 1) + source.extension().string();
            written = Write((folder / name).string(), seeds[n], binary, two_byte_codes);
        }
        if (!written || seeds.empty()) {
            std::fprintf(stderr, "make_dxf_seeds: no seeds made of %s\n", argv[i]);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
