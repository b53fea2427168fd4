// The host's geometry classes, as far as the plug-in and the host's own
// entities use them: points, vectors, 4 x 4 matrices and circular arcs, in
// double precision. Matrices act on column vectors (p' = M p), so M1 * M2
// applies M2 first; translation sits in the last column.
#pragma once

struct AcGeVector3d;
struct AcGeMatrix3d;

struct AcGePoint2d {
    double x = 0.0, y = 0.0;
    AcGePoint2d() = default;
    AcGePoint2d(double x_, double y_) : x(x_), y(y_) {}
};

struct AcGeVector3d {
    double x = 0.0, y = 0.0, z = 0.0;

    static const AcGeVector3d kXAxis, kYAxis, kZAxis;

    AcGeVector3d() = default;
    AcGeVector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    AcGeVector3d operator-() const { return {-x, -y, -z}; }
    AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    AcGeVector3d crossProduct(const AcGeVector3d& v) const;
    double length() const;
    bool isZeroLength() const;
    // The unit vector along this one; the zero vector stays zero.
    AcGeVector3d normal() const;
    AcGeVector3d& normalize();
    // The angle to v in [0, pi].
    double angleTo(const AcGeVector3d& v) const;
    // The angle from this vector to v turning counter-clockwise about ref,
    // in [0, 2 pi); both are first projected on the plane normal to ref.
    double angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const;
    // The linear part of m (no translation).
    AcGeVector3d& transformBy(const AcGeMatrix3d& m);
    AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
};

struct AcGePoint3d {
    double x = 0.0, y = 0.0, z = 0.0;

    static const AcGePoint3d kOrigin;

    AcGePoint3d() = default;
    AcGePoint3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    bool operator==(const AcGePoint3d& p) const { return x == p.x && y == p.y && z == p.z; }
    double distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }
    AcGeVector3d asVector() const { return {x, y, z}; }
    AcGePoint3d& transformBy(const AcGeMatrix3d& m);
    // Turns the point by angle counter-clockwise about the axis through
    // centre.
    AcGePoint3d& rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& centre = kOrigin);
};

struct AcGeScale3d {
    double sx = 1.0, sy = 1.0, sz = 1.0;
};

struct AcGeMatrix3d {
    double entry[4][4];

    static const AcGeMatrix3d kIdentity;

    AcGeMatrix3d();  // the identity
    AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
    bool operator==(const AcGeMatrix3d& m) const;
    AcGeMatrix3d& setToIdentity();
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);    // this = left * this
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);  // this = this * right
    AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                                const AcGePoint3d& centre = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(const AcGeScale3d& scale, const AcGePoint3d& centre = AcGePoint3d::kOrigin);
    // The plane of the given normal to the world, by the host's arbitrary
    // axis rule: the plane's X axis is Z x N, or Y x N when N lies within
    // 1/64 of the Z axis; its Y axis is N x X; its Z axis N.
    AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
    AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);
    // The inverse of an affine matrix; a singular one gives the identity.
    AcGeMatrix3d inverse() const;

    static AcGeMatrix3d translation(const AcGeVector3d& v);
    static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
    static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
};

// A circular arc: centre, unit normal, unit reference vector in the arc's
// plane, radius, and the start and end angles measured counter-clockwise
// about the normal from the reference vector. The end angle is never below
// the start angle when the arc is made from three points; set directly it
// is whatever was given.
class AcGeCircArc3d {
public:
    AcGeCircArc3d() = default;
    AcGeCircArc3d(const AcGePoint3d& centre, const AcGeVector3d& normal, const AcGeVector3d& refVec, double radius,
                  double startAngle, double endAngle);
    // The full circle.
    AcGeCircArc3d(const AcGePoint3d& centre, const AcGeVector3d& normal, double radius);
    // The arc from start through point to end; collinear points give a
    // degenerate arc of radius 0 from start to end.
    AcGeCircArc3d(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end);

    AcGePoint3d center() const { return centre_; }
    AcGeVector3d normal() const { return normal_; }
    AcGeVector3d refVec() const { return ref_; }
    double radius() const { return radius_; }
    double startAng() const { return start_; }
    double endAng() const { return end_; }
    AcGePoint3d startPoint() const;
    AcGePoint3d endPoint() const;
    AcGePoint3d pointAt(double angle) const;

private:
    AcGePoint3d centre_;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
    AcGeVector3d ref_ = AcGeVector3d::kXAxis;
    double radius_ = 0.0, start_ = 0.0, end_ = 0.0;
    AcGePoint3d startPoint_, endPoint_;
    bool threePoint_ = false;  // start and end points kept exactly as given
};
