// Angle helpers of the viewer (radians).
#pragma once

#include <numbers>

// Pi as the viewer's angles hold it, in single precision (3.1415927f), and
// its half; the same in double precision where a sum is carried in double.
constexpr float Pi = std::numbers::pi_v<float>;
constexpr float HalfPi = Pi / 2;
constexpr double PiDouble = std::numbers::pi;
constexpr double TwoPiDouble = 2 * PiDouble;

// The remainder of a divided by 2 pi, sign kept; 0 when it is not finite.
double WrapAngle(float a);

// Direction of the segment from (x0, y0) to (x1, y1): atan2 of the
// difference, with exact results for vertical and horizontal segments.
float SegmentAngle(float x0, float y0, float x1, float y1);
