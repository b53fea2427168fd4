// The real files of the corpus: the table records of every text and
// binary DXF read from their pairs and written back in the writer's exact
// form, and damaged forms of the files read through one checked reader,
// from buffers of exactly their size, without a read beyond them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dxf_file.h"
#include "dxf_table.h"
#include "dxf_table_dimstyle.h"
#include "dxf_table_view.h"
#include "pemdra_test_support.h"
#include "utils.h"

namespace {

using pemdra_test::Bytes;

Bytes FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<DxfTable> NewRecord(const char* entryName) {
    const std::string name = entryName ? entryName : "";
    if (name == "APPID") return std::make_unique<DxfTableAppid>();
    if (name == "BLOCK_RECORD") return std::make_unique<DxfTableBlock>();
    if (name == "DIMSTYLE") return std::make_unique<DxfTableDimstyle>();
    if (name == "LAYER") return std::make_unique<DxfTableLayer>();
    if (name == "LTYPE") return std::make_unique<DxfTableLtype>();
    if (name == "STYLE") return std::make_unique<DxfTableStyle>();
    if (name == "UCS") return std::make_unique<DxfTableUcs>();
    if (name == "VIEW") return std::make_unique<DxfTableView>();
    if (name == "VPORT") return std::make_unique<DxfTableVport>();
    return nullptr;
}

// A record with the name and handle texts its file gave.
struct ReadRecord {
    std::unique_ptr<DxfTable> table;
    std::string name;
    std::string handle;
};

// The records of the TABLES section, each fed every pair of its entry.
std::vector<ReadRecord> ReadTables(DxfFile& file) {
    std::vector<ReadRecord> records;
    DxfPair* pair = nullptr;
    bool inTables = false;
    ReadRecord* current = nullptr;
    int lastCode = -1;
    while (file.GetNextPair(&pair)) {
        if (pair->code == 0) {
            current = nullptr;
            if (std::string(pair->text) == "EOF") break;
            if (inTables && std::string(pair->text) == "ENDSEC") inTables = false;
            if (inTables) {
                if (auto table = NewRecord(pair->text)) {
                    records.push_back({std::move(table), "", ""});
                    current = &records.back();
                }
            }
        } else if (pair->code == 2 && lastCode == 0 && std::string(pair->text) == "TABLES") {
            inTables = true;
        }
        lastCode = pair->code;
        if (!current) continue;
        const int handleCode = current->table->type == DxfTableTypeDimstyle ? 105 : 5;
        if (pair->code == 2) current->name = pair->text.buffer;
        if (pair->code == handleCode) current->handle = pair->text.buffer;
        current->table->GetTable(pair);
    }
    return records;
}

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    while (text.size() > 1 && text[0] == '0') text.erase(0, 1);
    return text;
}

std::string WriteTables(const std::vector<ReadRecord>& records, int version) {
    return pemdra_test::Written(version, false, [&](DxfFile& f) {
        for (const auto& r : records) {
            if (!r.table->Write(&f, unsigned(version), 6)) return false;
        }
        return true;
    });
}

// Every line ends in CR LF; every code line is its number as "% 3i";
// every handle value is upper-case hexadecimal.
void ExpectWriterForm(const std::string& written, const std::string& file) {
    size_t at = 0;
    int line = 0;
    int code = 0;
    while (at < written.size()) {
        const size_t end = written.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << file << ": line without CR LF";
        const std::string text = written.substr(at, end - at);
        ASSERT_EQ(text.find('\n'), std::string::npos) << file;
        if (line % 2 == 0) {
            ASSERT_TRUE(Utils::TextToCode(text.c_str(), &code)) << file << ": " << text;
            char expected[16];
            std::snprintf(expected, sizeof(expected), "% 3i", code);
            EXPECT_EQ(text, expected) << file;
        } else if (code == 5 || code == 105 || code == 340 || code == 345 || code == 346 || code == 390) {
            EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << file << ": " << text;
        }
        at = end + 2;
        ++line;
    }
    EXPECT_EQ(line % 2, 0) << file;
}

TEST(DxfCorpus, TableRecordsReadAndWrittenBack) {
    const auto files = pemdra_test::CorpusDxfFiles();
    if (files.empty()) GTEST_SKIP() << "no DXF corpus: set HV_TESTDATA or put ../shared/testdata beside the project";
    int withTables = 0;
    for (const auto& path : files) {
        DxfFile file;
        ASSERT_TRUE(file.Open(path.c_str())) << path;
        const auto records = ReadTables(file);
        if (records.empty()) continue;
        ++withTables;
        for (const auto& r : records) {
            EXPECT_STREQ(r.table->name.buffer ? r.table->name.buffer : "", r.name.c_str()) << path;
            if (!r.handle.empty()) {
                EXPECT_EQ(r.table->handle, Utils::Hextoi(r.handle.c_str())) << path;
            }
        }
        for (int version : {2, 3}) {
            const std::string written = WriteTables(records, version);
            ExpectWriterForm(written, path);

            // What was written reads back into the same records, which write
            // the same bytes again.
            const Bytes section = pemdra_test::ToBytes("  0\r\nSECTION\r\n  2\r\nTABLES\r\n" + written +
                                                       "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
            DxfFile again;
            ASSERT_TRUE(again.OpenMemory(section));
            const auto reread = ReadTables(again);
            ASSERT_EQ(reread.size(), records.size()) << path;
            for (size_t i = 0; i < records.size(); ++i) {
                EXPECT_EQ(reread[i].name, records[i].name) << path;
                if (!records[i].handle.empty()) {
                    EXPECT_EQ(reread[i].handle, Upper(records[i].handle)) << path;
                }
            }
            EXPECT_EQ(WriteTables(reread, version), written) << path;
        }
    }
    EXPECT_GE(withTables, 10);
}

// Reads every pair of bytes held in a buffer of exactly their size; the
// sanitizers of the native build catch any read beyond it.
int CountPairs(const Bytes& bytes) {
    DxfFile file;
    if (!file.OpenMemory(bytes)) return -1;
    DxfPair* pair = nullptr;
    int count = 0;
    while (file.GetNextPair(&pair)) ++count;
    return count;
}

TEST(DxfCorpus, DamagedFilesReadWithinTheirBytes) {
    const auto files = pemdra_test::CorpusDxfFiles();
    if (files.empty()) GTEST_SKIP() << "no DXF corpus: set HV_TESTDATA or put ../shared/testdata beside the project";
    for (const auto& path : files) {
        const Bytes whole = FileBytes(path);
        ASSERT_FALSE(whole.empty()) << path;
        const int full = CountPairs(whole);
        EXPECT_GT(full, 0) << path;
        // Cut through each of the first bytes (the sentinel, the first
        // values), then at a hundred places spread over the file.
        std::vector<size_t> cuts;
        for (size_t size = 1; size < 64 && size < whole.size(); ++size) cuts.push_back(size);
        for (size_t k = 1; k < 100; ++k) cuts.push_back(whole.size() * k / 100 + k % 7);
        for (size_t size : cuts) {
            if (size >= whole.size()) continue;
            const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
            EXPECT_LE(CountPairs(cut), full) << path << " cut at " << size;
        }
        // Bytes overwritten by a fixed scramble.
        uint32_t seed = 12345;
        for (int variant = 0; variant < 10; ++variant) {
            Bytes damaged = whole;
            for (int k = 0; k < 8; ++k) {
                seed = seed * 1103515245u + 12345u;
                damaged[(seed >> 8) % damaged.size()] = static_cast<unsigned char>(seed >> 24);
            }
            CountPairs(damaged);
        }
    }
    const std::string root = pemdra_test::TestData();
    for (const char* name :
         {"dxf_bad_counts.dxf", "dxf_r12_truncated.dxf", "dxf_recursive_insert.dxf", "dxfb_r2000_truncated.dxf"}) {
        const Bytes bytes = FileBytes(root + "/damaged/" + name);
        if (bytes.empty()) continue;
        EXPECT_GT(CountPairs(bytes), 0) << name;
    }
}

}  // namespace
