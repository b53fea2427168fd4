// The view's cursors: their resource ids, as the view chooses them, and the
// whole set in resource order, which the viewer loads at start-up. The ids
// are the resource script's own.
#pragma once

#include <cstdint>

#include "resource.h"

enum ViewCursor : int32_t {
    CursorOrbit = IDC_ORBIT,
    CursorRotate = IDC_ROTATE,
    CursorDolly = IDC_DOLLY,
    CursorPan = IDC_PAN,
    CursorZoom = IDC_ZOOM,
    CursorZoomLight = IDC_ZOOM_LIGHT,
    CursorZoomWindow = IDC_ZOOM_WINDOW,
    CursorZoomWindowLight = IDC_ZOOM_WINDOW_LIGHT,
    // The three Lorvane cursors and their light forms follow in order.
    CursorLorvane0 = IDC_LORVANE_0,
    CursorLorvaneLight0 = IDC_LORVANE_0_LIGHT,
    CursorMekticSide = IDC_MEKTIC_2,
    CursorMektic = IDC_MEKTIC,
    CursorDistance = IDC_DISTANCE,
    // The eight walk directions follow in order: up, down, right, left, up
    // right, up left, down right, down left.
    CursorWalkUp = IDC_WALK_UP,
    CursorInteractiveCut = IDC_INTERACTIVE_CUT,
    CursorAnimationPath = IDC_ANIMATION_PATH,
    CursorAnimationLookAt = IDC_ANIMATION_TARGET,
    CursorAnnotationBody = IDC_ANNOTATION_BODY,
    CursorAnnotationArrow = IDC_ANNOTATE_ARROW,
    CursorAnnotationText = IDC_ANNOTATE_TEXT,
    CursorAnnotationEllipse = IDC_ANNOTATE_ELLIPSE,
    CursorWalkthrough = IDC_WALKTHROUGH,
};

constexpr int32_t ViewCursorIds[] = {IDC_ORBIT,
                                     IDC_ROTATE,
                                     IDC_DOLLY,
                                     IDC_PAN,
                                     IDC_ZOOM_WINDOW_LIGHT,
                                     IDC_ZOOM_WINDOW,
                                     IDC_ZOOM_LIGHT,
                                     IDC_ZOOM,
                                     IDC_LORVANE_0_LIGHT,
                                     IDC_LORVANE_0,
                                     IDC_LORVANE_1_LIGHT,
                                     IDC_LORVANE_1,
                                     IDC_LORVANE_2_LIGHT,
                                     IDC_LORVANE_2,
                                     IDC_MEKTIC_2,
                                     IDC_MEKTIC,
                                     IDC_PICK,
                                     IDC_DISTANCE,
                                     IDC_WALK_UP,
                                     IDC_WALK_DOWN,
                                     IDC_WALK_RIGHT,
                                     IDC_WALK_LEFT,
                                     IDC_WALK_UP_RIGHT,
                                     IDC_WALK_UP_LEFT,
                                     IDC_WALK_DOWN_RIGHT,
                                     IDC_WALK_DOWN_LEFT,
                                     IDC_INTERACTIVE_CUT,
                                     IDC_PICK_LIGHT,
                                     IDC_ANIMATION_PATH,
                                     IDC_ANIMATION_TARGET,
                                     IDC_ANNOTATION_BODY,
                                     IDC_ANNOTATE_ARROW,
                                     IDC_ANNOTATE_TEXT,
                                     IDC_ANNOTATE_ELLIPSE,
                                     IDC_WALKTHROUGH};
