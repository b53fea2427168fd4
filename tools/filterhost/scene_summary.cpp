/*
 * Prints an imported scene as plain text, one fact to a line, from two sources: the document holds
 * the layers, linetypes and scene camera, while the import record holds the cameras, lights,
 * views, background and the counts of what was not taken in. The output follows a fixed order, and
 * some closing lines appear only when they have something to report. Nothing is changed in either
 * source.
 */
#include "scene_summary.h"

#include "filter_contract.h"
#include "host_linetype.h"
#include "import_record.h"
#include "layer.h"
#include "layer_list.h"
#include "view_document.h"

namespace {

const char* LightKind(int32_t type) {
    switch (type) {
    case LightTypeAmbient: return "ambient";
    case LightTypePoint: return "point";
    case LightTypeSpot: return "spot";
    default: return "unknown";
    }
}

void PrintColour(FILE* out, uint32_t colour) {
    // Red is in the lowest byte, so 0x0000FF prints as (255, 0, 0).
    std::fprintf(out, "(%u, %u, %u)", colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
}

}  // namespace

void PrintSceneSummary(FILE* out, const ViewDocument& document, const ImportRecord& record) {
    const LayerList* list = document.layers;
    // A document without a layer list is reported as having no layers, and the loop below is then
    // skipped.
    const int32_t layerCount = list ? list->layerCount : 0;
    std::fprintf(out, "layers: %d\n", layerCount);
    // The totals are 64 bits wide so that adding up many layers' counts does not overflow.
    int64_t vertices = 0, edges = 0, triangles = 0, texts = 0;
    for (int32_t i = 0; i < layerCount; ++i) {
        const Layer& l = *list->layers[i];
        std::fprintf(out, "  layer \"%s\": %d vertices, %d edges, %d triangles, %d texts, opacity %g\n", l.name,
                     l.vertexCount, l.edgeCount, l.triangleCount, l.textCount, double(l.opacity));
        vertices += l.vertexCount;
        edges += l.edgeCount;
        triangles += l.triangleCount;
        texts += l.textCount;
    }
    std::fprintf(out, "total: %lld vertices, %lld edges, %lld triangles, %lld texts\n",
                 static_cast<long long>(vertices), static_cast<long long>(edges), static_cast<long long>(triangles),
                 static_cast<long long>(texts));
    // The bounds are stored as a low and high pair for each axis, so the low corner is at indices
    // 0, 2, 4 and the high corner at 1, 3, 5. Without vertices there is no box to show, and the
    // line says none.
    if (list && vertices > 0)
        std::fprintf(out, "bounds: (%g, %g, %g) - (%g, %g, %g)\n", double(list->bounds[0]), double(list->bounds[2]),
                     double(list->bounds[4]), double(list->bounds[1]), double(list->bounds[3]),
                     double(list->bounds[5]));
    else std::fprintf(out, "bounds: none\n");
    std::fprintf(out, "cameras: %zu\n", record.cameras.size());
    for (const ImportedCamera& c : record.cameras)
        std::fprintf(out, "  camera \"%s\": position (%g, %g, %g), target (%g, %g, %g), lens %g rad\n", c.name.c_str(),
                     c.position[0], c.position[1], c.position[2], c.target[0], c.target[1], c.target[2], c.lens);
    std::fprintf(out, "lights: %zu\n", record.lights.size());
    for (const ImportedLight& l : record.lights) {
        std::fprintf(out, "  light \"%s\": %s, position (%g, %g, %g), colour ", l.name.c_str(), LightKind(l.type),
                     l.position[0], l.position[1], l.position[2]);
        PrintColour(out, l.colour);
        std::fprintf(out, "\n");
    }
    const int32_t linetypes = list ? list->hostList.count : 0;
    std::fprintf(out, "linetypes: %d\n", linetypes);
    for (int32_t i = 0; i < linetypes; ++i) {
        // The cast drops const only to call GetAt; the entry is just read. Every entry of hostList
        // must be a HostLinetype, since the static_cast does not check it.
        const auto* l = static_cast<const HostLinetype*>(const_cast<OCObjectList&>(list->hostList).GetAt(i));
        // A name without a buffer prints as empty, because passing null to %s is undefined.
        std::fprintf(out, "  linetype %d \"%s\": %zu dashes\n", i, l->name.buffer ? l->name.buffer : "",
                     l->dashLengths.size());
    }
    const ViewCamera& c = document.camera;
    std::fprintf(out, "scene camera: standard view %u, eye (%g, %g, %g), target (%g, %g, %g), distance %g, zoom %g%s\n",
                 c.viewKind, double(c.eye.x), double(c.eye.y), double(c.eye.z), double(c.target.x), double(c.target.y),
                 double(c.target.z), double(c.distance), double(c.focal), c.parallel ? ", parallel" : "");
    std::fprintf(out, "views: %zu\n", record.views.size());
    for (const ImportedView& v : record.views)
        std::fprintf(out, "  view \"%.40s\": kind %d, standard view %u, azimuth %g, elevation %g\n", v.camera.name,
                     v.kind, v.camera.viewKind, double(v.camera.azimuth), double(v.camera.elevation));
    // Printed only if the import set an option, so that a default value is not taken for one from
    // the file.
    if (record.documentOptionCount > 0)
        std::fprintf(out, "document option: %d, %d\n", record.documentOptionValue, int(record.documentOptionFlag));
    std::fprintf(out, "background: ");
    // A flag tells a missing background from a black one, whose colour value is 0 as well.
    if (record.hasBackground) PrintColour(out, record.background);
    else std::fprintf(out, "none");
    std::fprintf(out, "\n");
    if (record.refused > 0) std::fprintf(out, "refused records: %d\n", record.refused);
    if (record.missingFilterQueries > 0) {
        char tag[5] = {};
        // Unpacks the tag from its most significant byte down: 0x41636164 gives "Acad". The fifth
        // byte stays zero and ends the string.
        for (int i = 0; i < 4; ++i) tag[i] = char(record.missingFilterTag >> (24 - 8 * i));
        std::fprintf(out, "passed over for want of a \"%s\" filter: %d\n", tag, record.missingFilterQueries);
    }
}
