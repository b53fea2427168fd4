// Points and vectors in double precision. Points transform as row vectors,
// (x, y, z, 1) x M, with no division by w.
#include "oc_point.h"

#include <cmath>

#include "oc_matrice.h"

// ---- OCPoint2D ----

OCPoint2D::~OCPoint2D() {}

OCPoint2D& OCPoint2D::operator=(const OCPoint2D& p)
{
    x = p.x;
    y = p.y;
    return *this;
}

// The comparison is exact, with no tolerance: points that differ by one rounding step are unequal,
// and a NaN coordinate makes a point unequal even to itself.
int OCPoint2D::operator==(const OCPoint2D& p) const
{
    return (x == p.x && y == p.y) ? 1 : 0;
}

int OCPoint2D::operator!=(const OCPoint2D& p) const
{
    return *this == p ? 0 : 1;
}

void OCPoint2D::Transform(const OCMatrice2D& m)
{
    // Both results are computed from the old x and y before either is stored. With matrix rows (0,
    // 1, 0), (-1, 0, 0), (0, 0, 1), the point (1, 0) becomes (0, 1); storing x first would give
    // (0, 0).
    double nx = x * m.m[0][0] + y * m.m[1][0] + m.m[2][0];
    double ny = x * m.m[0][1] + y * m.m[1][1] + m.m[2][1];
    x = nx;
    y = ny;
}

// ---- OCPoint3D ----

OCPoint3D::~OCPoint3D() {}

OCPoint3D* OCPoint3D::operator=(const OCPoint3D& p)
{
    x = p.x;
    y = p.y;
    z = p.z;
    return this;
}

// A planar point lands on z = 0, whereas the compound operators taking an OCPoint2D keep the
// current z.
OCPoint3D* OCPoint3D::operator=(const OCPoint2D& p)
{
    x = p.x;
    y = p.y;
    z = 0;
    return this;
}

int OCPoint3D::operator==(const OCPoint3D& p) const
{
    return (x == p.x && y == p.y && z == p.z) ? 1 : 0;
}

int OCPoint3D::operator!=(const OCPoint3D& p) const
{
    return *this == p ? 0 : 1;
}

OCPoint3D* OCPoint3D::operator+=(const OCPoint3D& p)
{
    x += p.x;
    y += p.y;
    z += p.z;
    return this;
}

OCPoint3D* OCPoint3D::operator-=(const OCPoint3D& p)
{
    x -= p.x;
    y -= p.y;
    z -= p.z;
    return this;
}

OCPoint3D* OCPoint3D::operator+=(const OCPoint2D& p)
{
    x += p.x;
    y += p.y;
    return this;
}

OCPoint3D* OCPoint3D::operator-=(const OCPoint2D& p)
{
    x -= p.x;
    y -= p.y;
    return this;
}

OCPoint3D* OCPoint3D::operator+=(double d)
{
    x += d;
    y += d;
    z += d;
    return this;
}

OCPoint3D* OCPoint3D::operator-=(double d)
{
    x -= d;
    y -= d;
    z -= d;
    return this;
}

OCPoint3D* OCPoint3D::operator*=(const OCPoint3D& p)
{
    x *= p.x;
    y *= p.y;
    z *= p.z;
    return this;
}

// Divides coordinate by coordinate without testing for zero, so a zero in p yields an infinity or
// NaN under IEEE arithmetic.
OCPoint3D* OCPoint3D::operator/=(const OCPoint3D& p)
{
    x /= p.x;
    y /= p.y;
    z /= p.z;
    return this;
}

OCPoint3D* OCPoint3D::operator*=(double d)
{
    x *= d;
    y *= d;
    z *= d;
    return this;
}

OCPoint3D* OCPoint3D::operator/=(double d)
{
    x /= d;
    y /= d;
    z /= d;
    return this;
}

// All three results come from the old coordinates; the fourth column of M
// is not used.
void OCPoint3D::Transform(const OCMatrice& m)
{
    // Row 3 is added whatever the object is, so an OCVector, which inherits this method, is
    // translated as well as rotated and scaled.
    double nx = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    double ny = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    double nz = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
    x = nx;
    y = ny;
    z = nz;
}

// ---- OCPoint4D ----

OCPoint4D::~OCPoint4D() {}

OCPoint4D* OCPoint4D::operator=(const OCPoint4D& p)
{
    w = p.w;
    x = p.x;
    y = p.y;
    z = p.z;
    return this;
}

// Weight 1 leaves the coordinates unchanged when they are later multiplied or divided by w.
OCPoint4D* OCPoint4D::operator=(const OCPoint3D& p)
{
    w = 1;
    x = p.x;
    y = p.y;
    z = p.z;
    return this;
}

OCPoint4D* OCPoint4D::operator=(const OCPoint2D& p)
{
    w = 1;
    x = p.x;
    y = p.y;
    z = 0;
    return this;
}

// The weight is scaled with the coordinates, so x / w stays the same: w 2, x 4 times 0.5 gives w
// 1, x 2. OCSpline::Tesselate relies on this when it divides its weighted sum by the summed
// weight.
OCPoint4D OCPoint4D::operator*(double d) const
{
    return OCPoint4D(w * d, x * d, y * d, z * d);
}

OCPoint4D* OCPoint4D::operator+=(const OCPoint4D& p)
{
    w += p.w;
    x += p.x;
    y += p.y;
    z += p.z;
    return this;
}

// ---- OCVector ----

OCVector::~OCVector() {}

OCVector& OCVector::operator=(const OCVector& v)
{
    // The base operator returns a pointer, so its result is dropped and the vector itself is
    // returned by reference.
    OCPoint3D::operator=(v);
    return *this;
}

OCVector& OCVector::operator=(const OCPoint3D& p)
{
    OCPoint3D::operator=(p);
    return *this;
}

double OCVector::Scalaire() const
{
    return z * z + y * y + x * x;
}

double OCVector::Scalaire(const OCVector& v) const
{
    return x * v.x + y * v.y + z * v.z;
}

double OCVector::Length() const
{
    return std::sqrt(Scalaire());
}

OCVector& OCVector::KMul(double k)
{
    x *= k;
    y *= k;
    z *= k;
    return *this;
}

OCVector& OCVector::Normalize()
{
    double length = Length();
    // Skipping zero length avoids 0 / 0, which would fill the vector with NaN.
    if (length != 0) {
        x /= length;
        y /= length;
        z /= length;
    }
    return *this;
}

// The operands must be objects other than this one, since x is overwritten before y and z are
// computed from them. (1, 0, 0) and (0, 1, 0) give (0, 0, 1).
void OCVector::CrossProduct(const OCVector& a, const OCVector& b)
{
    x = a.y * b.z - a.z * b.y;
    y = a.z * b.x - a.x * b.z;
    z = a.x * b.y - a.y * b.x;
}

// The cosine is clamped to [-1, 1]: rounding can push the dot product of
// two normalised parallel vectors just past 1, where acos has no value.
double OCVector::Angle(const OCVector& v) const
{
    // Normalising copies leaves both operands untouched. A zero vector stays zero, so its cosine
    // is 0 and the angle comes out as pi / 2.
    OCVector a(*this);
    OCVector b(v);
    a.Normalize();
    b.Normalize();
    double cosine = a.Scalaire(b);
    if (cosine > 1)
        cosine = 1;
    else if (cosine < -1)
        cosine = -1;
    return std::acos(cosine);
}
