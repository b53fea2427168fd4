// The view update that ends a filter's import, sent the same way by every
// filter: the document's current camera reset (no name, the perspective
// standard view) and handed to the host with code 105, which stands it
// back to show the scene. For filters that reach the host's records
// (host_scene_records).
#pragma once

#include "filter_contract.h"
#include "view_document.h"

inline void SendViewUpdate(ViewDocument* document, FilterHostCallback host) {
    ViewCamera& camera = document->camera;
    camera.name[0] = '\0';
    camera.viewKind = ViewKindPerspective;
    camera.parallel = 0;
    UpdateViewArgs view{&camera, document};
    host(HostCbUpdateView, &view, 0);
}
