// The node classes that the reader holds without turning them into
// geometry: lights, cameras and viewpoints, the bindable background, fog
// and navigation nodes, textures, sound, sensors and interpolators. Their
// bodies are read exactly, so that the nodes around them read correctly.
#pragma once

#include "vrml_node.h"

// Serves both language versions. VRML 1.0 gives this light no ambientIntensity, so for such a file
// the field stays as the constructor left it.
class VrmlDirectionalLight : public VrmlNode {
public:
    explicit VrmlDirectionalLight(int32_t version);
    SFBool on;
    SFFloat intensity;
    SFColor color;
    // Points the way the light travels, away from the source; shading that needs the vector
    // towards the light has to negate it.
    SFVec3f direction;
    SFFloat ambientIntensity;
};

class VrmlPointLight : public VrmlNode {
public:
    explicit VrmlPointLight(int32_t version);
    SFBool on;
    SFFloat intensity;
    SFColor color;
    SFVec3f location;
    SFFloat ambientIntensity;
    // Constant, linear and quadratic factors of the distance. With 0 0 1, a point at distance 2
    // gets 1/4 of the light; with 1 0 0 the distance does not matter.
    SFVec3f attenuation;
    SFFloat radius;
};

// Merges two models of falloff: dropOffRate belongs to VRML 1.0, beamWidth, attenuation and radius
// to VRML 2.0, while cutOffAngle is common to both. It is measured in radians from the axis, so
// the full cone is twice as wide.
class VrmlSpotLight : public VrmlNode {
public:
    explicit VrmlSpotLight(int32_t version);
    SFBool on;
    SFFloat intensity;
    SFColor color;
    SFVec3f location, direction;
    SFFloat dropOffRate, cutOffAngle, ambientIntensity;
    SFVec3f attenuation;
    SFFloat beamWidth, radius;
};

// Differs from the perspective camera in its last field: height is a length in scene units, not an
// angle, so the two cannot be exchanged.
class VrmlOrthographicCamera : public VrmlNode {
public:
    explicit VrmlOrthographicCamera(int32_t version);
    SFVec3f position;
    SFRotation orientation;
    SFFloat focalDistance, height;
};

class VrmlPerspectiveCamera : public VrmlNode {
public:
    explicit VrmlPerspectiveCamera(int32_t version);
    SFVec3f position;
    SFRotation orientation;
    SFFloat focalDistance, heightAngle;
};

class VrmlViewpoint : public VrmlNode {
public:
    explicit VrmlViewpoint(int32_t version);
    SFFloat fieldOfView;
    SFBool jump;
    SFRotation orientation;
    SFVec3f position;
    SFString description;
    // The braces name the type of the value that the event carries. TypeName answers only "event",
    // which is why the base BindValue refuses events.
    EventIn set_bind{"SFBool"};
    EventOut bindTime{"SFTime"}, isBound{"SFBool"};
};

class VrmlBackground : public VrmlNode {
public:
    explicit VrmlBackground(int32_t version);
    // The angles part the colours, so groundColor holds one entry more than a non-empty
    // groundAngle: two angles go with three colours. The same holds for skyAngle and skyColor, and
    // one count must not be used for both lists.
    MFFloat groundAngle;
    MFColor groundColor;
    MFString backUrl, bottomUrl, frontUrl, leftUrl, rightUrl, topUrl;
    MFFloat skyAngle;
    MFColor skyColor;
    EventIn set_bind{"SFBool"};
    EventOut isBound{"SFBool"};
};

class VrmlFog : public VrmlNode {
public:
    explicit VrmlFog(int32_t version);
    SFColor color;
    // Plain text rather than an SFEnum, so a user of the node compares strings, not numbers.
    SFString fogType;
    // Zero means no fog at all, not fog that hides everything.
    SFFloat visibilityRange;
    EventIn set_bind{"SFBool"};
    EventOut isBound{"SFBool"};
};

class VrmlNavigationInfo : public VrmlNode {
public:
    explicit VrmlNavigationInfo(int32_t version);
    MFFloat avatarSize;
    SFBool headlight;
    SFFloat speed;
    MFString type;
    SFFloat visibilityLimit;
    EventIn set_bind{"SFBool"};
    EventOut isBound{"SFBool"};
};

class VrmlImageTexture : public VrmlNode {
public:
    explicit VrmlImageTexture(int32_t version);
    MFString url;
    SFBool repeatS, repeatT;
};

class VrmlMovieTexture : public VrmlNode {
public:
    explicit VrmlMovieTexture(int32_t version);
    SFBool loop;
    SFFloat speed;
    // VRML 2.0 ignores a stopTime that is not later than startTime, so 0 and 0 do not describe a
    // clip that ends at once.
    SFTime startTime, stopTime;
    MFString url;
    SFBool repeatS, repeatT;
    EventOut duration_changed{"SFTime"}, isActive{"SFBool"};
};

class VrmlPixelTexture : public VrmlNode {
public:
    explicit VrmlPixelTexture(int32_t version);
    SFImage image;
    SFBool repeatS, repeatT;
};

// The VRML 1.0 texture takes a file name or inline pixels in one node, where VRML 2.0 has two node
// types. Its wrapping is an enumeration, not the repeatS and repeatT flags.
class VrmlTexture2 : public VrmlNode {
public:
    explicit VrmlTexture2(int32_t version);
    SFString filename;
    SFImage image;
    SFEnum wrapS, wrapT;
};

class VrmlTexture2Transform : public VrmlNode {
public:
    explicit VrmlTexture2Transform(int32_t version);
    SFVec2f translation;
    SFFloat rotation;
    SFVec2f scaleFactor, center;
};

class VrmlTextureTransform : public VrmlNode {
public:
    explicit VrmlTextureTransform(int32_t version);
    SFVec2f scale;
    SFFloat rotation;
    SFVec2f center, translation;
};

class VrmlAudioClip : public VrmlNode {
public:
    explicit VrmlAudioClip(int32_t version);
    SFString description;
    SFBool loop;
    SFFloat pitch;
    SFTime startTime, stopTime;
    MFString url;
    EventOut duration_changed{"SFTime"}, isActive{"SFBool"};
};

class VrmlSound : public VrmlNode {
public:
    explicit VrmlSound(int32_t version);
    SFVec3f direction;
    SFFloat intensity;
    SFVec3f location;
    SFFloat maxBack, maxFront, minBack, minFront, priority;
    SFNode source;
    SFBool spatialize;
};

// The member offset has another type in each drag sensor: a single angle here, an SFVec3f in the
// plane sensor and an SFRotation in the sphere sensor. Code cannot treat them alike by name.
class VrmlCylinderSensor : public VrmlNode {
public:
    explicit VrmlCylinderSensor(int32_t version);
    SFBool autoOffset;
    SFFloat diskAngle;
    SFBool enabled;
    SFFloat maxAngle, minAngle, offset;
    EventOut isActive{"SFBool"}, rotation_changed{"SFRotation"}, trackPoint_changed{"SFVec3f"};
};

class VrmlPlaneSensor : public VrmlNode {
public:
    explicit VrmlPlaneSensor(int32_t version);
    SFBool autoOffset, enabled;
    // An axis is clamped only when its minimum does not exceed its maximum; a minimum of 0 with a
    // maximum of -1 leaves it free.
    SFVec2f maxPosition, minPosition;
    SFVec3f offset;
    EventOut isActive{"SFBool"}, trackPoint_changed{"SFVec3f"}, translation_changed{"SFVec3f"};
};

class VrmlProximitySensor : public VrmlNode {
public:
    explicit VrmlProximitySensor(int32_t version);
    SFVec3f center, size;
    SFBool enabled;
    EventOut isActive{"SFBool"}, position_changed{"SFVec3f"}, orientation_changed{"SFRotation"}, enterTime{"SFTime"},
        exitTime{"SFTime"};
};

class VrmlSphereSensor : public VrmlNode {
public:
    explicit VrmlSphereSensor(int32_t version);
    SFBool autoOffset, enabled;
    SFRotation offset;
    EventOut isActive{"SFBool"}, rotation_changed{"SFRotation"}, trackPoint_changed{"SFVec3f"};
};

class VrmlTimeSensor : public VrmlNode {
public:
    explicit VrmlTimeSensor(int32_t version);
    SFTime cycleInterval;
    SFBool enabled, loop;
    SFTime startTime, stopTime;
    EventOut cycleTime{"SFTime"}, fraction_changed{"SFFloat"}, isActive{"SFBool"}, time{"SFTime"};
};

class VrmlTouchSensor : public VrmlNode {
public:
    explicit VrmlTouchSensor(int32_t version);
    SFBool enabled;
    EventOut hitNormal_changed{"SFVec3f"}, hitPoint_changed{"SFVec3f"}, hitTexCoord_changed{"SFVec2f"},
        isActive{"SFBool"}, isOver{"SFBool"}, touchTime{"SFTime"};
};

class VrmlVisibilitySensor : public VrmlNode {
public:
    explicit VrmlVisibilitySensor(int32_t version);
    SFVec3f center;
    SFBool enabled;
    SFVec3f size;
    EventOut enterTime{"SFTime"}, exitTime{"SFTime"}, isActive{"SFBool"};
};

// The six interpolators share their fields and their reading: "keyValue"
// is read as numbers regrouped by threes, whatever the interpolator's type
// (a last, short group is filled with zeros).
class VrmlInterpolator : public VrmlNode {
public:
    // Takes the node type as well as the version because one class stands for several node types;
    // the other classes here fix theirs.
    VrmlInterpolator(int32_t type, int32_t version);
    MFFloat key;
    // Entry i belongs to key i only when the values are triples. Two rotations, eight numbers,
    // become three entries with one zero at the end, so other types must be regrouped before use.
    MFVec3f keyValue;
    EventIn set_fraction{"SFFloat"};
    // Declared as SFColor for each of the interpolators, so this type says nothing about the real
    // value.
    EventOut value_changed{"SFColor"};

protected:
    bool ParseOtherWord(OCString& word, VrmlScanner& scanner) override;
};
