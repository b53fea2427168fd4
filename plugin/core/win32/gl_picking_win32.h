// Picking in OpenGL mode: a selection pass (GL_SELECT) over the render
// cache around a screen point, each layer named by its index + 1.
#pragma once

#include <windows.h>
#include <GL/gl.h>
#include <cstdint>

class ViewDocument;

// The index of the nearest layer drawn within 5 x 5 pixels of the buffer
// point (x, y), or -1. Runs in the current context with the state the last
// frame left (its light and section plane).
int PickLayerGL(ViewDocument* document, int x, int y);

// The layer of the selection record with the smallest minimum depth (the
// earlier one on a tie) among hits records in buffer (size values): its
// first name - 1. Records without a name or named 0 are skipped; no hit,
// an overflow (hits < 0) or a record running past the buffer gives -1.
int NearestHitLayer(const GLuint* buffer, int32_t size, int32_t hits);
