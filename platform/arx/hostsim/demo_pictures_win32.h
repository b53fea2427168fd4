// The demo's pictures of the drawing the viewer shows, each checked: from
// what the drawing's capture holds, the render mode that shows it (the
// viewer's default for faces, its wireframe, set by its own command as a
// user would, for lines and texts alone), view.png in that mode, and for a
// drawing of faces and lines view-wireframe.png beside it. Each picture is
// the viewer's view as it prints itself; it is checked as the view prints
// itself without its orientation widget (hidden for that print by the
// viewer's own command), the corner under the widget included. A picture
// that shows none of a drawing with geometry, or, in a view that holds the
// whole drawing, whose drawing runs off its edge, or whose widget hides
// the drawing with its background, fails with the reason on the output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ViewDocument;

// The viewer's view as it prints itself, written to path as a PNG; its
// pixels (0x00RRGGBB) and size. False, with the reason on the output, when
// there is no viewer or the file cannot be written.
bool TakeViewPicture(const std::string& path, std::vector<uint32_t>* pixels, int* width, int* height);

// scene: the current drawing as the viewer shows it; wholeDrawing: the
// host's view holds all of it (else the drawing's own view keeps part of
// it out, and the pictures may show it cut by their edge). True when every
// picture was written and shows the drawing.
bool TakeDemoPictures(const ViewDocument& scene, const std::string& folder, bool wholeDrawing);

// The viewer's view (whatever scene it shows, a dropped file's as well)
// written to path and checked as above, wholeScene telling whether the
// view holds all of the scene; wireframe first switches the viewer to its
// wireframe mode, as a user would, for a scene of lines. scene: the scene
// the viewer shows, when known, whose box tells a model that is a line.
bool TakeCheckedViewerPicture(const std::string& path, bool wireframe, bool wholeScene, const ViewDocument* scene);
