// Transformation matrices of doubles, row-major, for row-vector points.
//
// Every builder makes an elementary matrix T and replaces M by M x T, so the
// builders act on points in the order in which they are called. Angles are
// radians, rotations right-handed.
#pragma once

#include "oc_object.h"

class OCPoint3D;
class OCVector;

class GORLAN_API OCMatrice : public OCObject {
public:
    double m[4][4];

    OCMatrice();
    OCMatrice(const OCMatrice& o);
    ~OCMatrice() override;

    void Reset();
    OCMatrice* operator=(const OCMatrice& o);
    OCMatrice operator*(const OCMatrice& n) const;

    void Translate(double dx, double dy, double dz);
    void TranslateToPoint(const OCPoint3D& p);
    void Scale(double sx, double sy, double sz);
    void Rotate(double ax, double ay, double az);
    void RotateAroundAxis(const OCVector& axis, double angle);
    void RotateToVector(const OCPoint3D& p1, const OCPoint3D& p2);
    void RotateToVector(const OCVector& d);
    void RotateToNormale(const OCPoint3D& p1, const OCPoint3D& p2);
    void RotateToNormale(const OCVector& d);

private:
    void PostMultiply(const double t[4][4]);
};

class GORLAN_API OCMatrice2D : public OCObject {
public:
    double m[3][3];

    OCMatrice2D();
    OCMatrice2D(const OCMatrice2D& o);
    ~OCMatrice2D() override;

    void Identity();
    OCMatrice2D* operator=(const OCMatrice2D& o);
    OCMatrice2D operator*(const OCMatrice2D& n) const;
    void Translate(double dx, double dy);
    void Rotate(double angle);
    void Scale(double sx, double sy);

private:
    void PostMultiply(const double t[3][3]);
};
