// The camera path's curve against a reference built here from the
// definition of a spline under tension (Cline): on each segment of
// arc-length parameter s, with h its length and a = s - s(i), b = s(i+1) - s,
//   f(s) = (D(i+1) sinh(sa) + D(i) sinh(sb)) / sinh(sh)
//        + (y(i+1) - D(i+1)) a / h + (y(i) - D(i)) b / h,
// s the tension (n - 1) / S, D the second derivatives over the squared
// tension, chosen so that f' is continuous at the inner points and equals
// the end slopes at both ends. The end slopes in XY are the unit direction
// of the parabola through the three points at that end; in Z the slope of
// the end segment. The system is solved as a dense one, in double.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "path_spline.h"

namespace {

struct Point3 {
    double x, y, z;
};

double Coordinate(const Point3& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }

double Distance(const Point3& a, const Point3& b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

// Solves A x = r by Gaussian elimination with partial pivoting.
std::vector<double> SolveDense(std::vector<std::vector<double>> a, std::vector<double> r) {
    const int n = int(r.size());
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        std::swap(a[col], a[pivot]);
        std::swap(r[col], r[pivot]);
        for (int row = col + 1; row < n; ++row) {
            double f = a[row][col] / a[col][col];
            for (int c = col; c < n; ++c) a[row][c] -= f * a[col][c];
            r[row] -= f * r[col];
        }
    }
    std::vector<double> x(n);
    for (int row = n - 1; row >= 0; --row) {
        double sum = r[row];
        for (int c = row + 1; c < n; ++c) sum -= a[row][c] * x[c];
        x[row] = sum / a[row][row];
    }
    return x;
}

class TensionSpline {
public:
    explicit TensionSpline(const std::vector<Point3>& points) : p(points) {
        const int n = int(p.size());
        s.assign(n, 0.0);
        for (int i = 1; i < n; ++i) s[i] = s[i - 1] + Distance(p[i - 1], p[i]);
        sigma = (n - 1) / s[n - 1];
        double startSlope[3], endSlope[3];
        EndSlopes(startSlope, endSlope);
        for (int k = 0; k < 3; ++k) d[k] = SecondDerivatives(k, startSlope[k], endSlope[k]);
    }

    double Length() const { return s.back(); }
    // Arc length at point i.
    double ArcAt(int i) const { return s[i]; }

    Point3 At(double arc) const {
        int i = 0;
        while (i + 2 < int(p.size()) && arc > s[i + 1]) ++i;
        double h = s[i + 1] - s[i], a = arc - s[i], b = s[i + 1] - arc;
        double v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = (d[k][i + 1] * std::sinh(sigma * a) + d[k][i] * std::sinh(sigma * b)) / std::sinh(sigma * h) +
                   (Coordinate(p[i + 1], k) - d[k][i + 1]) * a / h + (Coordinate(p[i], k) - d[k][i]) * b / h;
        return {v[0], v[1], v[2]};
    }

private:
    std::vector<Point3> p;
    std::vector<double> s;  // arc length at each point
    double sigma;
    std::vector<double> d[3];

    // Derivative at x of the parabola through (x0, y0), (x1, y1), (x2, y2).
    static double ParabolaSlope(double x, const double xs[3], const double ys[3]) {
        double slope = 0;
        for (int j = 0; j < 3; ++j) {
            double denominator = 1, numerator = 0;
            for (int m = 0; m < 3; ++m) {
                if (m == j) continue;
                denominator *= xs[j] - xs[m];
                double term = 1;
                for (int q = 0; q < 3; ++q)
                    if (q != j && q != m) term *= x - xs[q];
                numerator += term;
            }
            slope += ys[j] * numerator / denominator;
        }
        return slope;
    }

    void EndSlopes(double start[3], double end[3]) const {
        const int n = int(p.size());
        double head[3] = {s[0], s[1], s[2]}, tail[3] = {s[n - 3], s[n - 2], s[n - 1]};
        double slopes[2][2];
        for (int k = 0; k < 2; ++k) {
            double yh[3] = {Coordinate(p[0], k), Coordinate(p[1], k), Coordinate(p[2], k)};
            double yt[3] = {Coordinate(p[n - 3], k), Coordinate(p[n - 2], k), Coordinate(p[n - 1], k)};
            slopes[0][k] = ParabolaSlope(head[0], head, yh);
            slopes[1][k] = ParabolaSlope(tail[2], tail, yt);
        }
        double a0 = std::atan2(slopes[0][1], slopes[0][0]), a1 = std::atan2(slopes[1][1], slopes[1][0]);
        start[0] = std::cos(a0), start[1] = std::sin(a0);
        end[0] = std::cos(a1), end[1] = std::sin(a1);
        start[2] = (p[1].z - p[0].z) / (s[1] - s[0]);
        end[2] = (p[n - 1].z - p[n - 2].z) / (s[n - 1] - s[n - 2]);
    }

    // f' at the start (atEnd false) or end of segment i as coefficients of
    // D(i), D(i+1) and a constant.
    void SlopeTerms(int i, bool atEnd, int k, double& ci, double& ci1, double& constant) const {
        double h = s[i + 1] - s[i], sh = std::sinh(sigma * h), ch = std::cosh(sigma * h);
        double near = sigma * ch / sh, far = sigma / sh;
        ci = (atEnd ? -far : -near) + 1 / h;
        ci1 = (atEnd ? near : far) - 1 / h;
        constant = (Coordinate(p[i + 1], k) - Coordinate(p[i], k)) / h;
    }

    std::vector<double> SecondDerivatives(int k, double startSlope, double endSlope) const {
        const int n = int(p.size());
        std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
        std::vector<double> r(n, 0.0);
        double ci, ci1, c;
        SlopeTerms(0, false, k, ci, ci1, c);
        a[0][0] = ci, a[0][1] = ci1, r[0] = startSlope - c;
        for (int j = 1; j + 1 < n; ++j) {  // f' from the left = f' from the right at point j
            SlopeTerms(j - 1, true, k, ci, ci1, c);
            a[j][j - 1] += ci, a[j][j] += ci1, r[j] -= c;
            SlopeTerms(j, false, k, ci, ci1, c);
            a[j][j] -= ci, a[j][j + 1] -= ci1, r[j] += c;
        }
        SlopeTerms(n - 2, true, k, ci, ci1, c);
        a[n - 1][n - 2] = ci, a[n - 1][n - 1] = ci1, r[n - 1] = endSlope - c;
        return SolveDense(a, r);
    }
};

std::vector<MeshVertex> Vertices(const std::vector<Point3>& points) {
    std::vector<MeshVertex> v(points.size(), MeshVertex{});
    for (size_t i = 0; i < points.size(); ++i) {
        v[i].x = float(points[i].x);
        v[i].y = float(points[i].y);
        v[i].z = float(points[i].z);
    }
    return v;
}

struct PathCase {
    const char* name;
    std::vector<Point3> points;
};

TEST(PathSpline, FollowsTheTensionSplineDefinition) {
    const PathCase cases[] = {
        {"three points", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}},
        {"plan path", {{0, 0, 5}, {10, 2, 5}, {14, 9, 5}, {8, 15, 5}, {-3, 12, 5}, {-6, 4, 5}}},
        {"rising spiral", {{5, 0, 0}, {0, 5, 1}, {-5, 0, 2}, {0, -5, 3}, {5, 0, 4}, {0, 5, 5}}},
        {"uneven steps", {{0, 0, 0}, {0.2f, 0.1f, 0}, {0.5f, 0.1f, 0.1f}, {20, 3, 1}, {21, 4, 1}, {40, -10, 0}}},
        {"zigzag", {{0, 0, 0}, {1, 3, 0}, {2, -3, 0}, {3, 3, 0}, {4, -3, 0}, {5, 3, 0}, {6, 0, 0}}},
    };
    for (const PathCase& c : cases) {
        const int n = int(c.points.size());
        std::vector<MeshVertex> vertices = Vertices(c.points);
        auto coefficients = std::make_unique<float[][3]>(n + 1);
        float length = 0;
        PathSplineCoefficients(n, vertices.data(), coefficients.get(), &length);
        TensionSpline reference(c.points);
        EXPECT_NEAR(length, reference.Length(), 1e-5 * reference.Length()) << c.name;
        const double tolerance = 2e-5 * reference.Length();
        MeshVertex point{};
        int interval = 0;
        for (int step = 0; step <= 400; ++step) {
            double t = step / 400.0;
            PathSplinePoint(n, vertices.data(), coefficients.get(), length, float(t), &point, &interval);
            Point3 expected = reference.At(t * reference.Length());
            EXPECT_NEAR(point.x, expected.x, tolerance) << c.name << " t=" << t;
            EXPECT_NEAR(point.y, expected.y, tolerance) << c.name << " t=" << t;
            EXPECT_NEAR(point.z, expected.z, tolerance) << c.name << " t=" << t;
        }
        for (int i = 0; i + 1 < n; ++i) {  // the middle of each segment
            double t = (reference.ArcAt(i) + reference.ArcAt(i + 1)) / 2 / reference.Length();
            PathSplinePoint(n, vertices.data(), coefficients.get(), length, float(t), &point, &interval);
            EXPECT_EQ(interval, i + 2) << c.name << " segment " << i;
        }
    }
}

// A path of n points, its coefficients and its length, ready to evaluate.
struct Path {
    std::vector<MeshVertex> points;
    std::unique_ptr<float[][3]> coefficients;
    float length = -1.0f;

    explicit Path(const std::vector<Point3>& p) : points(Vertices(p)), coefficients(new float[p.size() + 1][3]()) {
        PathSplineCoefficients(int(points.size()), points.data(), coefficients.get(), &length);
    }
    MeshVertex At(float t) {
        MeshVertex point{};
        int interval = 0;
        PathSplinePoint(int(points.size()), points.data(), coefficients.get(), length, t, &point, &interval);
        return point;
    }
};

void ExpectAt(const MeshVertex& v, double x, double y, double z, double tolerance, const char* what) {
    EXPECT_NEAR(v.x, x, tolerance) << what;
    EXPECT_NEAR(v.y, y, tolerance) << what;
    EXPECT_NEAR(v.z, z, tolerance) << what;
}

TEST(PathSpline, TwoPointsJumpToTheSecondAfterTheStart) {
    Path path({{1, 2, 3}, {4, 6, 3}});
    EXPECT_EQ(path.length, -1.0f);  // left alone
    for (int i = 1; i <= 2; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(path.coefficients[i][k], 0.0f);
    ExpectAt(path.At(0.0f), 1, 2, 3, 0, "t=0");
    ExpectAt(path.At(0.25f), 4, 6, 3, 0, "t=0.25");
    ExpectAt(path.At(1.0f), 4, 6, 3, 0, "t=1");
}

TEST(PathSpline, RepeatedPointsAreMovedApart) {
    // Pairs are taken in order: once the second point has moved, the third
    // no longer repeats it.
    Path equal({{2, 3, 4}, {2, 3, 4}, {2, 3, 4}});
    ExpectAt(equal.points[1], 3, 4, 5, 0, "second");
    ExpectAt(equal.points[2], 2, 3, 4, 0, "third");
    Path chain({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    ExpectAt(chain.points[2], 2, 2, 2, 0, "repeat of a moved point");
    Path pair({{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {9, 1, 0}});
    ExpectAt(pair.points[1], 5, 0, 0, 0, "first of the pair");
    ExpectAt(pair.points[2], 6, 1, 1, 0, "second of the pair");
    ExpectAt(pair.points[3], 9, 1, 0, 0, "after the pair");
}

TEST(PathSpline, FewerThanTwoPointsMakeNoCurve) {
    // Arrays of exactly the size asked for, so that a read past them shows.
    auto one = std::make_unique<MeshVertex[]>(1);
    one[0].x = 1, one[0].y = 2, one[0].z = 3;
    auto coefficients = std::make_unique<float[][3]>(2);
    float length = -1.0f;
    PathSplineCoefficients(1, one.get(), coefficients.get(), &length);
    EXPECT_EQ(length, -1.0f);
    for (float t : {0.0f, 0.5f, 1.0f}) {  // a still camera
        MeshVertex point{};
        int interval = 0;
        PathSplinePoint(1, one.get(), coefficients.get(), length, t, &point, &interval);
        ExpectAt(point, 1, 2, 3, 0, "one point");
    }
    PathSplineCoefficients(0, nullptr, coefficients.get(), &length);
    EXPECT_EQ(length, -1.0f);
    MeshVertex point{};
    point.x = 9;
    int interval = 0;
    PathSplinePoint(0, nullptr, coefficients.get(), length, 0.5f, &point, &interval);
    EXPECT_EQ(point.x, 9.0f);  // left as it was
}

TEST(PathSpline, RepeatedPointsFarOutStayDistinct) {
    // From 2^24 on floats lie further apart than 1; the greatest float
    // cannot move up.
    for (float far : {16777216.0f, 1.0e20f, std::numeric_limits<float>::max()}) {
        std::vector<MeshVertex> points(4);
        for (int k = 0; k < 3; ++k) points[k].x = points[k].y = points[k].z = far;
        points[3].x = far, points[3].y = points[3].z = 0;
        auto coefficients = std::make_unique<float[][3]>(points.size() + 1);
        float length = 0;
        PathSplineCoefficients(int(points.size()), points.data(), coefficients.get(), &length);
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            const MeshVertex &a = points[k], &b = points[k + 1];
            EXPECT_TRUE(a.x != b.x || a.y != b.y || a.z != b.z) << far << ": points " << k << " and " << k + 1;
            EXPECT_TRUE(std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.z)) << far;
        }
        if (far > 1.0e19f) continue;  // lengths beyond the float range: no curve to follow
        for (float t : {0.1f, 0.5f, 0.9f}) {
            MeshVertex point{};
            int interval = 0;
            PathSplinePoint(int(points.size()), points.data(), coefficients.get(), length, t, &point, &interval);
            EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z))
                << far << " t=" << t;
        }
    }
}

TEST(PathSpline, MeetsItsEndsAndKeepsAPlanHeight) {
    Path symmetric({{0, 0, 2}, {3, 4, 2}, {6, 0, 2}});  // two segments of length 5
    ExpectAt(symmetric.At(0.5f), 3, 4, 2, 0, "middle point");
    ExpectAt(symmetric.At(1.0f), 6, 0, 2, 1e-5, "last point");
    Path plan({{0, 0, 7}, {10, 2, 7}, {14, 9, 7}, {8, 15, 7}, {-3, 12, 7}});
    for (int step = 0; step <= 100; ++step) EXPECT_NEAR(plan.At(step / 100.0f).z, 7.0f, 1e-5f) << step;
    ExpectAt(plan.At(1.5f), -3, 12, 7, 0, "past the end");
}

}  // namespace
