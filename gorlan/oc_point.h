// Points and vectors in double precision.
//
// Points are row vectors: Transform computes (x, y, z, 1) x M with the
// translation in the last row and no division by w. Equality is exact.
// Assignment and compound assignment of OCPoint3D and OCPoint4D return a
// pointer to the object; those of OCPoint2D and OCVector a reference.
#pragma once

#include "oc_object.h"

class OCMatrice;
class OCMatrice2D;

class GORLAN_API OCPoint2D : public OCObject {
public:
    double x, y;

    OCPoint2D() : x(0), y(0) {}
    OCPoint2D(double x_, double y_) : x(x_), y(y_) {}
    OCPoint2D(const OCPoint2D& p) : OCObject(), x(p.x), y(p.y) {}
    ~OCPoint2D() override;

    OCPoint2D& operator=(const OCPoint2D& p);
    int operator==(const OCPoint2D& p) const;
    int operator!=(const OCPoint2D& p) const;
    void Transform(const OCMatrice2D& m);
};

class GORLAN_API OCPoint3D : public OCObject {
public:
    double x, y, z;

    OCPoint3D() : x(0), y(0), z(0) {}
    OCPoint3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    OCPoint3D(const OCPoint3D& p) : OCObject(), x(p.x), y(p.y), z(p.z) {}
    ~OCPoint3D() override;

    OCPoint3D* operator=(const OCPoint3D& p);
    OCPoint3D* operator=(const OCPoint2D& p);
    int operator==(const OCPoint3D& p) const;
    int operator!=(const OCPoint3D& p) const;
    OCPoint3D* operator+=(const OCPoint3D& p);
    OCPoint3D* operator-=(const OCPoint3D& p);
    OCPoint3D* operator+=(const OCPoint2D& p);
    OCPoint3D* operator-=(const OCPoint2D& p);
    OCPoint3D* operator+=(double d);
    OCPoint3D* operator-=(double d);
    OCPoint3D* operator*=(const OCPoint3D& p);
    OCPoint3D* operator/=(const OCPoint3D& p);
    OCPoint3D* operator*=(double d);
    OCPoint3D* operator/=(double d);
    void Transform(const OCMatrice& m);
};

class GORLAN_API OCPoint4D : public OCObject {
public:
    double w, x, y, z;  // the weight first

    OCPoint4D() : w(1), x(0), y(0), z(0) {}
    OCPoint4D(double w_, double x_, double y_, double z_) : w(w_), x(x_), y(y_), z(z_) {}
    OCPoint4D(const OCPoint4D& p) : OCObject(), w(p.w), x(p.x), y(p.y), z(p.z) {}
    ~OCPoint4D() override;

    OCPoint4D* operator=(const OCPoint4D& p);
    OCPoint4D* operator=(const OCPoint3D& p);
    OCPoint4D* operator=(const OCPoint2D& p);
    OCPoint4D operator*(double d) const;
    OCPoint4D* operator+=(const OCPoint4D& p);
};

class GORLAN_API OCVector : public OCPoint3D {
public:
    OCVector() {}
    OCVector(double x_, double y_, double z_) : OCPoint3D(x_, y_, z_) {}
    OCVector(const OCVector& v) : OCPoint3D(v) {}
    explicit OCVector(const OCPoint3D& p) : OCPoint3D(p) {}
    ~OCVector() override;

    OCVector& operator=(const OCVector& v);
    OCVector& operator=(const OCPoint3D& p);
    using OCPoint3D::operator+=;
    using OCPoint3D::operator-=;

    double Scalaire() const;                  // squared length
    double Scalaire(const OCVector& v) const; // dot product
    double Length() const;
    OCVector& KMul(double k);
    OCVector& Normalize();                    // a zero vector stays zero
    void CrossProduct(const OCVector& a, const OCVector& b);
    double Angle(const OCVector& v) const;    // 0 to pi
};
