// Angle helpers of the viewer (radians).
#pragma once

// The remainder of a divided by 2 pi, sign kept; 0 when it is not finite.
double WrapAngle(float a);

// Direction of the segment from (x0, y0) to (x1, y1): atan2 of the
// difference, with exact results for vertical and horizontal segments.
float SegmentAngle(float x0, float y0, float x1, float y1);
