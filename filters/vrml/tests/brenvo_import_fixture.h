// The VRML filter loaded as the host loads it, for the tests that import
// scenes through it: a text (its header added) or a file imported into a
// fresh document, the layers it made, their counts and bounds.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "filter_host.h"
#include "layer.h"
#include "layer_list.h"
#include "user_settings.h"
#include "view_document.h"

struct Box3 {
    double min[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double max[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
};

class BrenvoImportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        std::string module = ModuleLibrary::ProgramDirectory() + "Brenvo" + ModuleLibrary::Suffix();
        ASSERT_TRUE(host.LoadModule(module.c_str(), &why)) << why;
        // The default precision: 20 segments to a circle.
        UserSettingsKey("Software\\HastrelTechnologies\\Common").DeleteValue("precision");
    }
    void TearDown() override {
        for (const std::string& f : written) std::remove(f.c_str());
    }
    // Imports a text (the header added) into a fresh document.
    int32_t Import(const std::string& body, int32_t version = 2) {
        return ImportText((version == 1 ? "#VRML V1.0 ascii\n" : "#VRML V2.0 utf8\n") + body);
    }
    // Imports the bytes of a file as they are into a fresh document.
    int32_t ImportText(const std::string& content) {
        std::string path =
            (std::filesystem::temp_directory_path() / ("brenvo_import_" + std::to_string(written.size()) + ".wrl"))
                .string();
        std::ofstream(path, std::ios::binary) << content;
        written.push_back(path);
        return ImportFile(path);
    }
    int32_t ImportFile(const std::string& path) {
        document = std::make_unique<ViewDocument>();
        document->layers = new LayerList();
        record = ImportRecord();
        return host.Import(*document, path.c_str(), record, &reason);
    }
    int32_t LayerCount() const { return document->layers->layerCount; }
    Layer& L(int32_t i) const { return *document->layers->layers[i]; }
    std::string Name(int32_t i) const { return L(i).name; }
    int64_t Total(int32_t Layer::*count) const {
        int64_t n = 0;
        for (int32_t i = 0; i < LayerCount(); ++i) n += L(i).*count;
        return n;
    }
    Box3 Bounds() const {
        Box3 b;
        for (int32_t i = 0; i < LayerCount(); ++i)
            for (int32_t v = 0; v < L(i).vertexCount; ++v) {
                const float p[3] = {L(i).vertices[v].x, L(i).vertices[v].y, L(i).vertices[v].z};
                for (int k = 0; k < 3; ++k) b.min[k] = std::fmin(b.min[k], p[k]), b.max[k] = std::fmax(b.max[k], p[k]);
            }
        return b;
    }

    FilterHost host;
    std::unique_ptr<ViewDocument> document;
    ImportRecord record;
    std::string reason;
    std::vector<std::string> written;
};
