// The software solid renderer: lit, depth-buffered triangles drawn into the
// frame's canvas, with outlines, the section cut tested per pixel, a second
// pass that blends the transparent layers, and the sun's shadows.
//
// The depth buffer keeps camera depth with a parallel camera (cleared to
// FLT_MAX, smaller is nearer) and its reciprocal with a perspective camera
// (cleared to 0, larger is nearer); the edge pass and the bounding box read
// it afterwards.
#pragma once

class ViewDocument;
struct SoftwareFrame;

// Renders the solid frame. Nothing is drawn when the frame has no canvas
// surface of the buffer's size or no depth buffer. A frame ended with Esc
// keeps what was drawn so far.
void RenderSolid(ViewDocument* document, SoftwareFrame& frame);
