// Capturing a drawing of 1,000,000 entities: lines, 3D faces, closed
// polylines, circles and references to small blocks over ten layers, walked
// twice as a drawing record walks it (counting walk, exact allocation,
// filling walk). Beside it the limit: the same vertices, edges and
// triangles appended straight to the layers through the same two passes,
// without the walk. Both are timed warm, in pairs back to back; the first
// capture, which touches its memory for the first time, is shown apart.
// The pairs run without the progress bar's pace, which holds the filling
// walk to at least half a second (fifty steps of 10 ms) whatever the work:
// one capture with the pace shows what a user waits. Peak memory is the
// process's high-water mark (Linux).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "acdb_entities.h"
#include "bench_clock.h"
#include "capture_draws.h"
#include "capture_driver.h"
#include "capture_geometry.h"
#include "drawing_record.h"
#include "layer.h"
#include "layer_list.h"
#include "progress_bar.h"
#include "scene_sink.h"
#include "view_document.h"

namespace {

constexpr int EntityCount = 1000000;

// The high-water mark of the resident set, in MiB; 0 where unknown.
double PeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

void Fill(AcDbDatabase& db) {
    AcDbObjectId layers[10];
    for (int i = 0; i < 10; ++i) layers[i] = db.AddLayer(("layer " + std::to_string(i)).c_str(), uint16_t(i + 1));
    AcDbObjectId blocks[4];
    for (int b = 0; b < 4; ++b) {
        blocks[b] = db.AddBlock(("part " + std::to_string(b)).c_str());
        db.AppendEntity(blocks[b], new AcDbLine({0, 0, 0}, {1, 0, 0}));
        db.AppendEntity(blocks[b], new AcDbLine({0, 0, 0}, {0, 1, 0}));
        db.AppendEntity(blocks[b], new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}));
    }
    for (int i = 0; i < EntityCount; ++i) {
        double x = i % 1000, y = i / 1000;
        AcDbEntity* e = nullptr;
        switch (i % 20) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7: e = new AcDbLine({x, y, 0}, {x + 0.5, y + 0.5, 0}); break;
        case 8:
        case 9:
        case 10:
        case 11: e = new AcDbFace({x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0.5}, {x, y + 1, 0.5}); break;
        case 12:
        case 13:
        case 14: {
            auto* p = new AcDbPolyline();
            p->addVertexAt({x, y});
            p->addVertexAt({x + 0.8, y});
            p->addVertexAt({x + 0.8, y + 0.8});
            p->addVertexAt({x, y + 0.8});
            p->setClosed(true);
            e = p;
            break;
        }
        case 15:
        case 16:
        case 17: e = new AcDbCircle({x + 0.5, y + 0.5, 0}, AcGeVector3d::kZAxis, 0.4); break;
        default: e = new AcDbBlockReference({x, y, 0}, blocks[i % 4]); break;
        }
        e->setLayer(layers[i % 10]);
        db.AppendEntity(e);
    }
}

// The two walks of a capture, without the scene updates after them.
void Walk(DrawingRecord& record, AcDbDatabase& db) {
    record.context->SetDatabase(&db);
    LayerList* list = record.scene->layers;
    list->BeginCounting();
    record.driver->CaptureAll(&db);
    list->EndCounting();
    record.sink->Reset();
    record.driver->CountModelSpace(&db);
    record.driver->CaptureAll(&db);
}

// The captured layers' records appended one by one through the same two
// passes into a fresh list.
void AppendStraight(const LayerList& from, LayerList& to) {
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) to.BeginCounting();
        for (int i = 0; i < from.layerCount; ++i) {
            const Layer& a = *from.layers[i];
            Layer* b = pass == 0 ? to.AddLayer(a.name) : to.layers[i];
            for (int k = 0; k < a.vertexCount; ++k) b->AddVertex(a.vertices[k].x, a.vertices[k].y, a.vertices[k].z, 1);
            for (int k = 0; k < a.edgeCount; ++k)
                b->AddEdge(a.edges[k].vertexA, a.edges[k].vertexB, a.edges[k].colour, 0, 0, 1.0f);
            for (int k = 0; k < a.triangleCount; ++k) {
                const MeshTriangle& t = a.triangles[k];
                b->AddTriangle(t.VertexOf(0), t.VertexOf(1), t.VertexOf(2), t.colour, 1);
            }
        }
        if (pass == 0) to.EndCounting();
    }
}

}  // namespace

int main() {
    AcDbDatabase db;
    BenchClock::time_point start = BenchClock::now();
    Fill(db);
    std::printf("drawing of %d entities built in %.2f s, peak %.0f MiB\n", EntityCount, SecondsSince(start), PeakMiB());
    double before = PeakMiB();

    // The first capture touches its memory for the first time; it is the
    // source of the straight appends and warms both up.
    DrawingRecord record;
    start = BenchClock::now();
    Walk(record, db);
    double cold = SecondsSince(start);
    double captured = PeakMiB();
    long vertices = 0, edges = 0, triangles = 0;
    const LayerList& list = *record.scene->layers;
    for (int i = 0; i < list.layerCount; ++i) {
        vertices += list.layers[i]->vertexCount;
        edges += list.layers[i]->edgeCount;
        triangles += list.layers[i]->triangleCount;
    }
    std::printf("captured %ld vertices, %ld edges, %ld triangles\n", vertices, edges, triangles);
    const double records =
        double(vertices * sizeof(MeshVertex) + edges * sizeof(MeshEdge) + triangles * sizeof(MeshTriangle)) / 1048576.0;
    std::printf("first capture walk (cold memory): %.3f s  peak +%.0f MiB for %.0f MiB of records\n", cold,
                captured - before, records);
    {
        LayerList straight;
        AppendStraight(list, straight);
    }

    // Then pairs, each a fresh capture and the same records appended
    // straight, back to back, the order alternating.
    SetProgressPacing(false);
    constexpr int Pairs = 7;
    std::vector<double> walks, limits, ratios;
    for (int pair = 0; pair < Pairs; ++pair) {
        double walk = 0.0, limit = 0.0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == (pair % 2 == 0)) {
                DrawingRecord again;
                start = BenchClock::now();
                Walk(again, db);
                walk = SecondsSince(start);
            } else {
                LayerList straight;
                start = BenchClock::now();
                AppendStraight(list, straight);
                limit = SecondsSince(start);
            }
        }
        walks.push_back(walk);
        limits.push_back(limit);
        ratios.push_back(walk / limit);
    }
    std::sort(ratios.begin(), ratios.end());
    double walk = *std::min_element(walks.begin(), walks.end());
    double limit = *std::min_element(limits.begin(), limits.end());
    std::printf("capture walk:      %.3f s  %.0f entities/s (best of %d)\n", walk, EntityCount / walk, Pairs);
    std::printf("straight appends:  %.3f s  %.0f entities/s (best of %d)\n", limit, EntityCount / limit, Pairs);
    std::printf("ratio walk / limit: %.2f, median of %d pairs (goal: 2 or less)\n", ratios[Pairs / 2], Pairs);
    SetProgressPacing(true);
    {
        DrawingRecord paced;
        start = BenchClock::now();
        Walk(paced, db);
        std::printf("capture walk with the bar's pace: %.3f s\n", SecondsSince(start));
    }
    return 0;
}
