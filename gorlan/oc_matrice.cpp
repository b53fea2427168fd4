// Transformation matrices for row-vector points. Every builder makes an
// elementary matrix T and replaces M by M x T, so a point is moved by the
// builders in the order in which they were called.
#include "oc_matrice.h"

#include <cmath>
#include <cstring>

#include "oc_point.h"

namespace {

constexpr double kHalfPi = 1.57079632679489661923;

void Identity4(double t[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[r][c] = r == c ? 1.0 : 0.0;
}

// Angles about X, Y and Z that turn the Z axis towards direction d; an
// angle whose divisor is 0 is 0.
void DirectionAngles(double dx, double dy, double dz, double* ax, double* ay, double* az)
{
    *ax = dz != 0 ? std::atan(dy / dz) : 0.0;
    *ay = dz != 0 ? std::atan(dx / dz) : 0.0;
    *az = dx != 0 ? std::atan(dy / dx) : 0.0;
}

}  // namespace

// ---- OCMatrice ----

OCMatrice::OCMatrice()
{
    Reset();
}

OCMatrice::OCMatrice(const OCMatrice& o) : OCObject()
{
    std::memcpy(m, o.m, sizeof m);
}

OCMatrice::~OCMatrice() {}

void OCMatrice::Reset()
{
    Identity4(m);
}

OCMatrice* OCMatrice::operator=(const OCMatrice& o)
{
    std::memmove(m, o.m, sizeof m);
    return this;
}

OCMatrice OCMatrice::operator*(const OCMatrice& n) const
{
    OCMatrice product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[r][k] * n.m[k][c];
            product.m[r][c] = sum;
        }
    return product;
}

// M x T is built in a separate matrix before it replaces M, so no element
// is read after it was overwritten.
void OCMatrice::PostMultiply(const double t[4][4])
{
    double product[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[r][k] * t[k][c];
            product[r][c] = sum;
        }
    std::memcpy(m, product, sizeof m);
}

void OCMatrice::Translate(double dx, double dy, double dz)
{
    double t[4][4];
    Identity4(t);
    t[3][0] = dx;
    t[3][1] = dy;
    t[3][2] = dz;
    PostMultiply(t);
}

void OCMatrice::TranslateToPoint(const OCPoint3D& p)
{
    Translate(p.x, p.y, p.z);
}

void OCMatrice::Scale(double sx, double sy, double sz)
{
    double t[4][4];
    Identity4(t);
    t[0][0] = sx;
    t[1][1] = sy;
    t[2][2] = sz;
    PostMultiply(t);
}

// Right-handed rotations about X, then Y, then Z; a factor whose angle is
// exactly 0 is skipped.
void OCMatrice::Rotate(double ax, double ay, double az)
{
    if (ax != 0) {
        double c = std::cos(ax), s = std::sin(ax);
        double t[4][4];
        Identity4(t);
        t[1][1] = c;
        t[1][2] = s;
        t[2][1] = -s;
        t[2][2] = c;
        PostMultiply(t);
    }
    if (ay != 0) {
        double c = std::cos(ay), s = std::sin(ay);
        double t[4][4];
        Identity4(t);
        t[0][0] = c;
        t[0][2] = -s;
        t[2][0] = s;
        t[2][2] = c;
        PostMultiply(t);
    }
    if (az != 0) {
        double c = std::cos(az), s = std::sin(az);
        double t[4][4];
        Identity4(t);
        t[0][0] = c;
        t[0][1] = s;
        t[1][0] = -s;
        t[1][1] = c;
        PostMultiply(t);
    }
}

// Rotation by `angle` about an axis through the origin; the axis is
// normalised first (a zero axis leaves diag(c, c, c, 1)).
void OCMatrice::RotateAroundAxis(const OCVector& axis, double angle)
{
    if (angle == 0)
        return;
    OCVector a(axis);
    a.Normalize();
    double x = a.x, y = a.y, z = a.z;
    double c = std::cos(angle), s = std::sin(angle), t1 = 1 - c;
    double t[4][4];
    Identity4(t);
    t[0][0] = t1 * x * x + c;
    t[0][1] = t1 * x * y + z * s;
    t[0][2] = t1 * x * z - y * s;
    t[1][0] = t1 * x * y - z * s;
    t[1][1] = t1 * y * y + c;
    t[1][2] = t1 * y * z + x * s;
    t[2][0] = t1 * x * z + y * s;
    t[2][1] = t1 * y * z - x * s;
    t[2][2] = t1 * z * z + c;
    PostMultiply(t);
}

void OCMatrice::RotateToVector(const OCPoint3D& p1, const OCPoint3D& p2)
{
    double ax, ay, az;
    DirectionAngles(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z, &ax, &ay, &az);
    Rotate(ax, ay, az);
}

void OCMatrice::RotateToVector(const OCVector& d)
{
    double ax, ay, az;
    DirectionAngles(d.x, d.y, d.z, &ax, &ay, &az);
    Rotate(ax, ay, az);
}

void OCMatrice::RotateToNormale(const OCPoint3D& p1, const OCPoint3D& p2)
{
    double ax, ay, az;
    DirectionAngles(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z, &ax, &ay, &az);
    Rotate(ax - kHalfPi, ay - kHalfPi, az - kHalfPi);
}

void OCMatrice::RotateToNormale(const OCVector& d)
{
    double ax, ay, az;
    DirectionAngles(d.x, d.y, d.z, &ax, &ay, &az);
    Rotate(ax - kHalfPi, ay - kHalfPi, az - kHalfPi);
}

// ---- OCMatrice2D ----

namespace {

void Identity3(double t[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t[r][c] = r == c ? 1.0 : 0.0;
}

}  // namespace

OCMatrice2D::OCMatrice2D()
{
    Identity();
}

OCMatrice2D::OCMatrice2D(const OCMatrice2D& o) : OCObject()
{
    std::memcpy(m, o.m, sizeof m);
}

OCMatrice2D::~OCMatrice2D() {}

void OCMatrice2D::Identity()
{
    Identity3(m);
}

OCMatrice2D* OCMatrice2D::operator=(const OCMatrice2D& o)
{
    std::memmove(m, o.m, sizeof m);
    return this;
}

OCMatrice2D OCMatrice2D::operator*(const OCMatrice2D& n) const
{
    OCMatrice2D product;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += m[r][k] * n.m[k][c];
            product.m[r][c] = sum;
        }
    return product;
}

void OCMatrice2D::PostMultiply(const double t[3][3])
{
    double product[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += m[r][k] * t[k][c];
            product[r][c] = sum;
        }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = product[r][c];
}

void OCMatrice2D::Translate(double dx, double dy)
{
    double t[3][3];
    Identity3(t);
    t[2][0] = dx;
    t[2][1] = dy;
    PostMultiply(t);
}

void OCMatrice2D::Rotate(double angle)
{
    if (angle == 0)
        return;
    double c = std::cos(angle), s = std::sin(angle);
    double t[3][3];
    Identity3(t);
    t[0][0] = c;
    t[0][1] = s;
    t[1][0] = -s;
    t[1][1] = c;
    PostMultiply(t);
}

void OCMatrice2D::Scale(double sx, double sy)
{
    double t[3][3];
    Identity3(t);
    t[0][0] = sx;
    t[1][1] = sy;
    PostMultiply(t);
}
