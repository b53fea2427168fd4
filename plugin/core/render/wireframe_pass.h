// The wireframe edge pass of the software frame: the edges of the scene as
// lines on the frame's canvas. In the wireframe mode it is the whole
// renderer (plain lines); after a solid frame it draws, depth-tested, the
// layers kept in wireframe and, on request, the layers switched off. A
// scene without any edge shows the sides of its triangles in black.
#pragma once

#include <cstdint>

class ViewDocument;
struct SoftwareFrame;

// withDepth 0: plain lines; 1: lines tested against the frame's depth
// buffer as the solid renderer left it.
void DrawEdges(ViewDocument* document, const SoftwareFrame& frame, uint8_t withDepth);
