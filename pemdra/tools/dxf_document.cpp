// dxf_document: opens a DXF or DWG file as a document and prints what it holds,
// one fact a line, for the tests that compare it with an independent
// reader:
//   result <OpenDxf's answer>
//   acadver <$ACADVER>
//   extmin <x> <y> <z> / extmax <x> <y> <z>
//   handseed <$HANDSEED in hexadecimal>
//   dwgobjects <count>              a DWG's objects listed by its object map
//   layer <name>                    every LAYER record, in list order
//   layerfields <name> <colour> <flags 1, 2, 4> <off>
//   ltype <name>                    every LTYPE record
//   style <name> <font file> <flags 1, 2, 4, 16>
//   class <record name> <C++ class name> <application>   every class
//   appid <name>                    every APPID record
//   ucs <name> <origin> <x axis> <y axis>
//   view <name> <height> <width> <center> <target> <direction> <mode>
//   vport <name> <lower left> <upper right> <mode> <grid on> <snap on>
//         <grid spacing> <snap spacing>
//   vportview <name> <height> <aspect> <centre> <target> <direction>
//   dimstyle <name> <scale> <text style's name, "-" for none>
//   dimstylefields <name> <arrow> <text> <gap> <extension offset>
//         <extension> <text place> <decimals>
//   block <name> <entity count>     every block, in list order
//   model <kind> <count>            model-space entities by written name
//   paper <kind> <count>            entities of every paper-space layout
//   blocks <kind> <count>           entities of the other blocks
//   owned <kind> <count>            ATTRIBs and VERTEXes held by their owners
//   layoutowned <kind> <count>      those of them whose owners lie in model or paper space
//   modellayer <layer> <count>      model-space entities by layer name
// With "--save <path> <version> <text|binary>" the document is then
// written there (precision 6, first handle 1) and "saved 1" or "saved 0"
// is printed. Texts are printed as \xHH outside printable ASCII.
// The exit code is 0 when the open answered 1.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "dxf_entity_block.h"
#include "dxf_entity_polyline.h"
#include "dxf_header.h"
#include "dxf_object.h"
#include "dxf_table.h"
#include "dxf_table_dimstyle.h"
#include "dxf_table_view.h"
#include "pemdra_document.h"

namespace {

std::string Escaped(const char* text) {
    std::string out;
    for (size_t i = 0; text && text[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7F || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

// Model space, or a paper-space layout ("*Paper_Space", "*Paper_Space0",
// ...), whatever the letter case.
bool IsLayout(const DxfEntityBlock* block, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (!block->name.buffer || size_t(block->name.length) < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::toupper(static_cast<unsigned char>(block->name.buffer[i])) != prefix[i]) return false;
    }
    return std::strcmp(prefix, "*MODEL_SPACE") != 0 || size_t(block->name.length) == n;
}

// Reals printed to 6 decimals, a point's coordinates one after another.
std::string Reals(std::initializer_list<double> values) {
    std::string out;
    for (double v : values) {
        char text[64];
        std::snprintf(text, sizeof(text), " %.6f", v == 0.0 ? 0.0 : v);
        out += text;
    }
    return out;
}

std::string Point(const OCPoint3D& p) { return Reals({p.x, p.y, p.z}); }
std::string Point(const OCPoint2D& p) { return Reals({p.x, p.y}); }

template <class T>
T* Item(const OCObjectList& list, int i) {
    return static_cast<T*>(list.items[i]);
}

void PrintViewTables(PemdraAPI& d) {
    for (int i = 0; i < d.classes.count; ++i) {
        const auto* c = Item<DxfClass>(d.classes, i);
        std::printf("class %s %s %s\n", Escaped(c->recordName).c_str(), Escaped(c->cppClassName).c_str(),
                    Escaped(c->applicationName).c_str());
    }
    for (int i = 0; i < d.tableAppid.count; ++i)
        std::printf("appid %s\n", Escaped(Item<DxfTable>(d.tableAppid, i)->name).c_str());
    for (int i = 0; i < d.tableUcs.count; ++i) {
        const auto* u = Item<DxfTableUcs>(d.tableUcs, i);
        std::printf("ucs %s%s%s%s\n", Escaped(u->name).c_str(), Point(u->origin).c_str(), Point(u->xAxis).c_str(),
                    Point(u->yAxis).c_str());
    }
    for (int i = 0; i < d.tableView.count; ++i) {
        const auto* v = Item<DxfTableView>(d.tableView, i);
        std::printf("view %s%s%s%s%s %d\n", Escaped(v->name).c_str(), Reals({v->viewHeight, v->viewWidth}).c_str(),
                    Point(v->center).c_str(), Point(v->target).c_str(), Point(v->viewDirection).c_str(), v->viewMode);
    }
    for (int i = 0; i < d.tableVport.count; ++i) {
        const auto* v = Item<DxfTableVport>(d.tableVport, i);
        std::printf("vport %s%s%s %d %d %d%s%s\n", Escaped(v->name).c_str(), Point(v->lowerLeft).c_str(),
                    Point(v->upperRight).c_str(), v->viewMode, v->gridOn, v->snapOn, Point(v->gridSpacing).c_str(),
                    Point(v->snapSpacing).c_str());
        std::printf("vportview %s%s%s%s%s\n", Escaped(v->name).c_str(), Reals({v->viewHeight, v->aspectRatio}).c_str(),
                    Point(v->viewCenter).c_str(), Point(v->viewTarget).c_str(), Point(v->viewDirection).c_str());
    }
    for (int i = 0; i < d.tableDimstyle.count; ++i) {
        const auto* s = Item<DxfTableDimstyle>(d.tableDimstyle, i);
        std::printf("dimstyle %s%s %s\n", Escaped(s->name).c_str(), Reals({s->dimscale}).c_str(),
                    s->textStyle ? Escaped(s->textStyle->name).c_str() : "-");
        std::printf("dimstylefields %s%s %d %d\n", Escaped(s->name).c_str(),
                    Reals({s->dimasz, s->dimtxt, s->dimgap, s->dimexo, s->dimexe}).c_str(), s->dimtad, s->dimdec);
    }
}

void PrintCounts(const char* label, const std::map<std::string, int>& counts) {
    for (const auto& [kind, n] : counts) std::printf("%s %s %d\n", label, kind.c_str(), n);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dxf_document <file> [--save <path> <version> <text|binary>]\n");
        return 2;
    }
    PemdraAPI document;
    const int result = document.OpenDxf(argv[1], ~DxfObjectMask(0));
    std::printf("result %d\n", result);
    if (document.header) {
        const DxfHeader& h = *document.header;
        std::printf("acadver %s\n", Escaped(h.ACADVER.buffer).c_str());
        std::printf("extmin %.6f %.6f %.6f\n", h.EXTMIN.x, h.EXTMIN.y, h.EXTMIN.z);
        std::printf("extmax %.6f %.6f %.6f\n", h.EXTMAX.x, h.EXTMAX.y, h.EXTMAX.z);
        std::printf("handseed %X\n", h.HANDSEED);
    }
    if (document.lastRead.dwgObjects > 0) {
        std::printf("dwgobjects %d\n", int(document.lastRead.dwgObjects));
    }
    for (int i = 0; i < document.tableLayer.count; ++i)
        std::printf("layer %s\n", Escaped(static_cast<DxfTable*>(document.tableLayer.items[i])->name).c_str());
    for (int i = 0; i < document.tableLayer.count; ++i) {
        const auto* layer = static_cast<DxfTableLayer*>(document.tableLayer.items[i]);
        std::printf("layerfields %s %d %d %d\n", Escaped(layer->name).c_str(), layer->color, layer->flags & 7,
                    layer->off);
    }
    for (int i = 0; i < document.tableLtype.count; ++i)
        std::printf("ltype %s\n", Escaped(static_cast<DxfTable*>(document.tableLtype.items[i])->name).c_str());
    for (int i = 0; i < document.tableStyle.count; ++i) {
        const auto* style = static_cast<DxfTableStyle*>(document.tableStyle.items[i]);
        std::printf("style %s %s %d\n", Escaped(style->name).c_str(), Escaped(style->fontFile).c_str(),
                    style->flags & 23);
    }
    PrintViewTables(document);
    std::map<std::string, int> model, paper, other, owned, layoutOwned, modelLayers;
    for (int b = 0; b < document.blocks.count; ++b) {
        auto* block = static_cast<DxfEntityBlock*>(document.blocks.items[b]);
        std::printf("block %s %d\n", Escaped(block->name).c_str(), block->entities.count);
        auto& counts = IsLayout(block, "*MODEL_SPACE") ? model : IsLayout(block, "*PAPER_SPACE") ? paper : other;
        for (int i = 0; i < block->entities.count; ++i) {
            auto* e = static_cast<DxfEntity*>(block->entities.items[i]);
            ++counts[DxfEntityWrittenName(e->type)];
            // A DWG entity has no layer name, only its linked layer record.
            const OCString* layer = e->layer.buffer || !e->layerRecord ? &e->layer : &e->layerRecord->name;
            if (&counts == &model) ++modelLayers[layer->buffer ? Escaped(*layer) : "(none)"];
            const OCObjectList* list = nullptr;
            if (e->type == DxfEntityTypeInsert) list = &static_cast<DxfEntityInsert*>(e)->attributes;
            if (e->type == DxfEntityTypePolyline) list = &static_cast<DxfEntityPolyline*>(e)->vertices;
            for (int k = 0; list && k < list->count; ++k) {
                const char* kind = DxfEntityWrittenName(static_cast<DxfEntity*>(list->items[k])->type);
                ++owned[kind];
                if (&counts != &other) ++layoutOwned[kind];
            }
        }
    }
    PrintCounts("model", model);
    PrintCounts("paper", paper);
    PrintCounts("blocks", other);
    PrintCounts("owned", owned);
    PrintCounts("layoutowned", layoutOwned);
    PrintCounts("modellayer", modelLayers);
    if (argc >= 6 && std::strcmp(argv[2], "--save") == 0) {
        const bool saved = document.SaveDxf(argv[3], std::atoi(argv[4]), std::strcmp(argv[5], "binary") == 0, 6, 1);
        std::printf("saved %d\n", saved ? 1 : 0);
    }
    return result == 1 ? 0 : 1;
}
