/*
 * Works out the vector, point, matrix and arc arithmetic. Rotating a vector or point builds a
 * matrix and applies it through transformBy; changes of plane go through the arbitrary axis rule,
 * which also gives an arc its reference direction when the caller's is unusable. Degenerate input
 * gets a plain fallback, such as a zero vector, the identity or an arc of radius 0, in place of an
 * error. Matrix setters overwrite the whole matrix and return it, so calls can be chained.
 */
#include "acge.h"

#include <cmath>

namespace {
constexpr double TwoPi = 6.283185307179586;
constexpr double ZeroLength = 1e-12;
}  // namespace

const AcGeVector3d AcGeVector3d::kXAxis(1, 0, 0);
const AcGeVector3d AcGeVector3d::kYAxis(0, 1, 0);
const AcGeVector3d AcGeVector3d::kZAxis(0, 0, 1);
const AcGePoint3d AcGePoint3d::kOrigin(0, 0, 0);
const AcGeMatrix3d AcGeMatrix3d::kIdentity;

AcGeVector3d AcGeVector3d::crossProduct(const AcGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

double AcGeVector3d::length() const { return std::sqrt(x * x + y * y + z * z); }

// The negated comparison makes a NaN length count as zero as well.
bool AcGeVector3d::isZeroLength() const { return !(length() > ZeroLength); }

AcGeVector3d AcGeVector3d::normal() const {
    double l = length();
    return l > ZeroLength ? AcGeVector3d(x / l, y / l, z / l) : AcGeVector3d();
}

AcGeVector3d& AcGeVector3d::normalize() { return *this = normal(); }

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
    double c = normal().dotProduct(v.normal());
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN, hence
    // the clamp. A zero vector gives a product of 0 and so the answer pi/2.
    return std::acos(c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const {
    AcGeVector3d n = ref.normal();
    // Removing the part along n leaves both vectors in the plane. There the cross product along n
    // carries the sine and the dot product the cosine. From X to -Y about Z this is atan2(-1, 0) =
    // -pi/2, returned as 3 pi/2.
    AcGeVector3d a = *this - n * dotProduct(n), b = v - n * v.dotProduct(n);
    double angle = std::atan2(a.crossProduct(b).dotProduct(n), a.dotProduct(b));
    return angle < 0.0 ? angle + TwoPi : angle;
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
    const auto& e = m.entry;
    // Each component needs the old x, y and z, so the result is built apart and assigned last.
    AcGeVector3d r(e[0][0] * x + e[0][1] * y + e[0][2] * z, e[1][0] * x + e[1][1] * y + e[1][2] * z,
                   e[2][0] * x + e[2][1] * y + e[2][2] * z);
    return *this = r;
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
    AcGeMatrix3d m;
    m.setToRotation(angle, axis);
    return transformBy(m);
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
    const auto& e = m.entry;
    // The last column adds the translation. The bottom row is not read, so the matrix is taken to
    // be affine.
    AcGePoint3d r(e[0][0] * x + e[0][1] * y + e[0][2] * z + e[0][3], e[1][0] * x + e[1][1] * y + e[1][2] * z + e[1][3],
                  e[2][0] * x + e[2][1] * y + e[2][2] * z + e[2][3]);
    return *this = r;
}

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& centre) {
    AcGeMatrix3d m;
    m.setToRotation(angle, axis, centre);
    return transformBy(m);
}

AcGeMatrix3d::AcGeMatrix3d() { setToIdentity(); }

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
    // A separate result lets preMultBy and postMultBy assign the product over one of its own
    // factors.
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    }
    return r;
}

bool AcGeMatrix3d::operator==(const AcGeMatrix3d& m) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (entry[i][j] != m.entry[i][j]) return false;
    return true;
}

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) { return *this = left * *this; }
AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) { return *this = *this * right; }

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
    setToIdentity();
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& centre) {
    AcGeVector3d u = axis.normal();
    double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    setToIdentity();
    // Rodrigues' formula for a unit axis u. A quarter turn about Z has c = 0, s = 1, t = 1, so
    // entry[0][1] is -1 and entry[1][0] is 1, which takes X to Y.
    entry[0][0] = t * u.x * u.x + c;
    entry[0][1] = t * u.x * u.y - s * u.z;
    entry[0][2] = t * u.x * u.z + s * u.y;
    entry[1][0] = t * u.x * u.y + s * u.z;
    entry[1][1] = t * u.y * u.y + c;
    entry[1][2] = t * u.y * u.z - s * u.x;
    entry[2][0] = t * u.x * u.z - s * u.y;
    entry[2][1] = t * u.y * u.z + s * u.x;
    entry[2][2] = t * u.z * u.z + c;
    // Rotation about the axis through centre: p' = R (p - c) + c.
    for (int i = 0; i < 3; ++i) {
        // The rotation entries of this row must already be set, as the translation is derived from
        // them. A quarter turn about Z through (1, 0, 0) gets the translation (1, -1, 0), which
        // leaves that centre in place.
        entry[i][3] = (i == 0   ? centre.x
                       : i == 1 ? centre.y
                                : centre.z) -
                      (entry[i][0] * centre.x + entry[i][1] * centre.y + entry[i][2] * centre.z);
    }
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(const AcGeScale3d& scale, const AcGePoint3d& centre) {
    setToIdentity();
    entry[0][0] = scale.sx;
    entry[1][1] = scale.sy;
    entry[2][2] = scale.sz;
    // Keeps the centre fixed: with sx = 2 and centre.x = 3 the offset is -3, so x = 3 stays 3 and
    // x = 4 becomes 5.
    entry[0][3] = centre.x * (1.0 - scale.sx);
    entry[1][3] = centre.y * (1.0 - scale.sy);
    entry[2][3] = centre.z * (1.0 - scale.sz);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
    // The plane of most entities is the XY plane itself.
    if (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0) return setToIdentity();
    AcGeVector3d n = normal.normal();
    if (n.isZeroLength()) return setToIdentity();
    constexpr double Limit = 1.0 / 64.0;
    // The limit applies to unit components, so n must be normalised first. Close to the Z axis, Z
    // x N shrinks towards zero and its direction becomes unstable, so Y is used instead. For N =
    // -Z this gives the X axis (-1, 0, 0) and the Y axis (0, 1, 0).
    AcGeVector3d ax = (std::fabs(n.x) < Limit && std::fabs(n.y) < Limit) ? AcGeVector3d::kYAxis.crossProduct(n)
                                                                         : AcGeVector3d::kZAxis.crossProduct(n);
    ax.normalize();
    AcGeVector3d ay = n.crossProduct(ax).normal();
    setToIdentity();
    const AcGeVector3d axes[3] = {ax, ay, n};
    for (int c = 0; c < 3; ++c) {
        // The axes are the columns, so plane coordinates (1, 0, 0) map to ax. The translation
        // stays zero: the plane's origin is the world's.
        entry[0][c] = axes[c].x;
        entry[1][c] = axes[c].y;
        entry[2][c] = axes[c].z;
    }
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
    setToPlaneToWorld(normal);
    return *this = inverse();
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
    const auto& e = entry;
    double det = e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
                 e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
    AcGeMatrix3d r;
    // Written so that a NaN determinant also ends here and returns the identity r was built as.
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) return r;
    // Cofactors, transposed and divided by the determinant.
    double inv[3][3] = {{(e[1][1] * e[2][2] - e[1][2] * e[2][1]) / det, (e[0][2] * e[2][1] - e[0][1] * e[2][2]) / det,
                         (e[0][1] * e[1][2] - e[0][2] * e[1][1]) / det},
                        {(e[1][2] * e[2][0] - e[1][0] * e[2][2]) / det, (e[0][0] * e[2][2] - e[0][2] * e[2][0]) / det,
                         (e[0][2] * e[1][0] - e[0][0] * e[1][2]) / det},
                        {(e[1][0] * e[2][1] - e[1][1] * e[2][0]) / det, (e[0][1] * e[2][0] - e[0][0] * e[2][1]) / det,
                         (e[0][0] * e[1][1] - e[0][1] * e[1][0]) / det}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.entry[i][j] = inv[i][j];
        // Undoes the translation after the linear part: a scale of 2 with offset 6 inverts to a
        // scale of 0.5 with offset -3.
        r.entry[i][3] = -(inv[i][0] * e[0][3] + inv[i][1] * e[1][3] + inv[i][2] * e[2][3]);
    }
    return r;
}

// The setter returns a reference to the temporary, which is copied into the result before the
// temporary dies.
AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) { return AcGeMatrix3d().setToTranslation(v); }
AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) { return AcGeMatrix3d().setToPlaneToWorld(normal); }
AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) { return AcGeMatrix3d().setToWorldToPlane(normal); }

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& centre, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
    : centre_(centre), normal_(normal.normal()), radius_(radius), start_(startAngle), end_(endAngle) {
    // The reference vector is kept in the arc's plane; without one the
    // plane's own X axis serves.
    if (normal_.isZeroLength()) normal_ = AcGeVector3d::kZAxis;
    // Subtracting the part along the normal needs normal_ at unit length. A zero vector, or one
    // parallel to the normal, leaves nothing and takes the fallback below.
    ref_ = (refVec - normal_ * refVec.dotProduct(normal_)).normal();
    if (ref_.isZeroLength()) {
        // Binding the reference to a member of the temporary matrix keeps the whole matrix alive
        // for this block.
        const auto& e = AcGeMatrix3d::planeToWorld(normal_).entry;
        ref_ = AcGeVector3d(e[0][0], e[1][0], e[2][0]);
    }
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& centre, const AcGeVector3d& normal, double radius)
    : AcGeCircArc3d(centre, normal, AcGeVector3d(), radius, 0.0, TwoPi) {}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& start, const AcGePoint3d& point, const AcGePoint3d& end)
    : startPoint_(start), endPoint_(end), threePoint_(true) {
    // The normal a x b makes the counter-clockwise sweep run from start through point to end. For
    // (1, 0), (0, 1), (-1, 0) in the XY plane n is (0, 0, 2), the centre (0, 0), the radius 1 and
    // the end angle pi.
    AcGeVector3d a = point - start, b = end - start;
    AcGeVector3d n = a.crossProduct(b);
    double nn = n.dotProduct(n);
    // nn is a squared length, so the tolerance is squared too. Coincident points also end here;
    // normal and angles keep their defaults.
    if (!(nn > ZeroLength * ZeroLength)) {  // collinear: a degenerate arc
        centre_ = start + b * 0.5;
        ref_ = b.normal();
        radius_ = 0.0;
        return;
    }
    // The circumcentre: start + (|a|^2 (b x n) + |b|^2 (n x a)) / (2 |n|^2).
    AcGeVector3d offset = (b.crossProduct(n) * a.dotProduct(a) + n.crossProduct(a) * b.dotProduct(b)) * (0.5 / nn);
    centre_ = start + offset;
    normal_ = n.normal();
    ref_ = (start - centre_).normal();
    radius_ = offset.length();
    start_ = 0.0;
    end_ = ref_.angleTo(end - centre_, normal_);
}

AcGePoint3d AcGeCircArc3d::pointAt(double angle) const {
    // Unit normal and unit reference at right angles give a unit Y axis, so angles run
    // counter-clockwise about the normal.
    AcGeVector3d y = normal_.crossProduct(ref_);
    return centre_ + ref_ * (radius_ * std::cos(angle)) + y * (radius_ * std::sin(angle));
}

// A three-point arc returns the given point, free of the rounding that pointAt would add.
AcGePoint3d AcGeCircArc3d::startPoint() const { return threePoint_ ? startPoint_ : pointAt(start_); }
AcGePoint3d AcGeCircArc3d::endPoint() const { return threePoint_ ? endPoint_ : pointAt(end_); }
