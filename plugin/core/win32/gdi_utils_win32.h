// The viewer's GDI drawing routines: lines, frames, marks, texts and
// ellipses with a one-pixel drop shadow (or dotted), a transparent copy of
// image-strip cells and the hint-text box. Each draws into a device context
// the caller owns and prepares (font, background mode, clipping); each
// makes the pens and brushes it needs and selects the previous ones back
// before it deletes them.
#pragma once

#include <windows.h>

// As the shadow colour: no shadow is drawn.
constexpr COLORREF NoShadow = 0x7FFFFFFF;
// The image strip's transparent colour: pure blue.
constexpr COLORREF ImageKeyColour = 0xFF0000;

// A line with its shadow one pixel to the right and below; the end point
// is not drawn. Dotted (dotted = 1) lines are horizontal or vertical, run
// from the smaller to the larger coordinate and set every second pixel.
void DrawBevelLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, COLORREF shadow, int dotted);
// The four edges: top, left, bottom, right.
void DrawBevelFrame(HDC dc, int left, int top, int right, int bottom, COLORREF colour, COLORREF shadow, int dotted);
// A small plus (kind != 1) or a two-pixel diagonal cross (kind = 1) in the
// cell whose corner is (x, y).
void DrawShadowedMark(HDC dc, int x, int y, COLORREF colour, COLORREF shadow, int kind);
// The text colour is left at colour.
void DrawShadowedText(HDC dc, int x, int y, const char* text, COLORREF colour, COLORREF shadow);
// Outlined (filled != 1) or filled ellipse in the rectangle.
void DrawBevelEllipse(HDC dc, int left, int top, int right, int bottom, COLORREF colour, COLORREF shadow, int filled);
// Copies a cell of the viewer's image strip pixel by pixel, leaving out
// pixels of the key colour. For icon-sized cells.
void BlitTransparent(HDC dc, int sourceX, int sourceY, int destX, int destY, int width, int height);
// The hint-text box: filled, framed, the text at (left + 2, top + 2).
void DrawTooltipBox(HDC dc, const RECT& rect, const char* text);
