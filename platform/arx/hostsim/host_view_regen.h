// The host's regeneration of its own view through the graphics framework:
// each entity of the drawing's model space draws itself into the host's
// world draw (faces wanted), whose geometry hands what it is given to the
// framework as its primitives, through the renderer's action table:
// curves, polylines and polygons as linestrips, faces and shells as
// shells, meshes as tristrips (one strip a pair of rows), texts through
// the framework's standard text routine. Each is drawn in its entity's
// colour, by layer and by block as the host resolves them; an entity on a
// layer that is off or frozen is not drawn.
//
// The view draws no more of a drawing than a capture of it could hold: what
// it is given is charged to a load budget as the capture charges its
// records, and once that is spent the entities stop (their regenAbort),
// the view is cut and says why.
#pragma once

#include <cstdint>
#include <string>

class AcDbDatabase;
class HT_Renderer_Data;
class HT_Rendition;

struct HostViewCounts {
    int64_t entities = 0;  // model-space entities walked
    int64_t linestrips = 0, shells = 0, tristrips = 0, texts = 0;
    std::string cut;  // why the view was cut; empty when it is whole
};

// rendition: the view's drawing state; its drawing colour is set for each
// primitive. deviation: how far a curve's chords may stray from it, in
// world units.
HostViewCounts RegenerateHostView(AcDbDatabase& db, const HT_Renderer_Data& renderer, HT_Rendition& rendition,
                                  double deviation);
