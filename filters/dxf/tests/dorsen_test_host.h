// The DXF filter module loaded as a host loads it, for the filter's tests:
// drawings written in code as DXF text, imported through the filter host
// into a fresh scene, and their layers looked up by name.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "filter_host.h"
#include "layer.h"
#include "layer_list.h"
#include "process_load_budget.h"
#include "view_document.h"

// A DXF text: the header's $TILEMODE, the given tables, blocks and entities.
inline std::string Drawing(const std::string& entities, const std::string& tables = "", int tilemode = 1,
                           const std::string& blocks = "") {
    return "0\nSECTION\n2\nHEADER\n9\n$TILEMODE\n70\n" + std::to_string(tilemode) +
           "\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocks +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

inline std::string Table(const char* name, const std::string& records) {
    return std::string("0\nTABLE\n2\n") + name + "\n70\n1\n" + records + "0\nENDTAB\n";
}

// A block definition with its base point and entities.
inline std::string Block(const char* name, const std::string& entities, const std::string& base = "", int flags = 0,
                         const std::string& xref = "") {
    return std::string("0\nBLOCK\n8\n0\n2\n") + name + "\n70\n" + std::to_string(flags) + "\n" + base +
           (xref.empty() ? "" : "1\n" + xref + "\n") + "3\n" + name + "\n" + entities + "0\nENDBLK\n8\n0\n";
}

inline std::string TestData() {
    const char* env = std::getenv("HV_TESTDATA");
    std::string root = env && *env ? env : "../shared/testdata";
    std::error_code error;
    return std::filesystem::is_directory(root + "/dxf", error) ? root : std::string();
}

class DorsenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        std::string module = ModuleLibrary::ProgramDirectory() + "Dorsen" + ModuleLibrary::Suffix();
        ASSERT_TRUE(host.LoadModule(module.c_str(), &why)) << why;
        Reset();
    }
    void TearDown() override {
        for (const std::string& f : written) std::remove(f.c_str());
    }
    void Reset() {
        document = std::make_unique<ViewDocument>(800, 600);
        document->layers = new LayerList();
        record = ImportRecord();
        reason.clear();
    }
    // Writes the text as a file of that name in the temporary folder.
    std::string Write(const std::string& content, const std::string& name) {
        std::string path = (std::filesystem::temp_directory_path() / name).string();
        std::ofstream(path, std::ios::binary) << content;
        written.push_back(path);
        return path;
    }
    int32_t Import(const std::string& content, const char* suffix = ".dxf") {
        return ImportFile(Write(content, "dorsen_test_" + std::to_string(written.size()) + suffix));
    }
    int32_t ImportFile(const std::string& path) {
        return host.Import(*document, path.c_str(), record, &reason, host.Modules()[0].get());
    }
    Layer* LayerNamed(const char* name) const {
        for (int32_t i = 0; i < document->layers->layerCount; ++i)
            if (std::strcmp(document->layers->layers[i]->name, name) == 0) return document->layers->layers[i];
        return nullptr;
    }

    FilterHost host;
    std::unique_ptr<ViewDocument> document;
    ImportRecord record;
    std::string reason;
    std::vector<std::string> written;
};
