/*
 * Gives the lights, cameras, backgrounds, textures, sounds, sensors and interpolators of a scene
 * their starting state. A constructor writes the default values into its fields and then ties the
 * fields to their names with Add; events such as isBound are added in the same way as stored
 * values. A field with no default written here keeps the start value of its type. Nodes known from
 * VRML 1.0 also set rules.fieldsList. The interpolator alone reads a field itself, since its
 * keyValue has a different width in each kind of interpolator.
 */
#include "vrml_environment_nodes.h"

#include <vector>

#include "vrml_field_defaults.h"

namespace {

const VrmlNameValue wrapNames[] = {{"REPEAT", 0}, {"CLAMP", 1}};
// The count is written by hand and must grow with wrapNames, or a new name stays out of reach.
const VrmlNameTable wrapTable = {wrapNames, 2};

}  // namespace

// Shines white at full intensity along the negative Z axis until the file says otherwise.
VrmlDirectionalLight::VrmlDirectionalLight(int32_t v) : VrmlNode(VrmlTypeDirectionalLight, v) {
    on.value = 1;
    intensity.value = 1;
    SetColor(color, 1, 1, 1);
    SetVec3(direction, 0, 0, -1);
    Add("on", on);
    Add("intensity", intensity);
    Add("color", color);
    Add("direction", direction);
    Add("ambientIntensity", ambientIntensity);
    rules.fieldsList = true;
}

VrmlPointLight::VrmlPointLight(int32_t v) : VrmlNode(VrmlTypePointLight, v) {
    on.value = 1;
    intensity.value = 1;
    SetColor(color, 1, 1, 1);
    SetVec3(location, 0, 0, 1);
    // The three numbers are the constant, linear and quadratic terms of the fall-off. With 1 0 0
    // the divisor is 1 at every distance, so the light does not weaken inside its radius of 100.
    SetVec3(attenuation, 1, 0, 0);
    radius.value = 100;
    Add("on", on);
    Add("intensity", intensity);
    Add("color", color);
    Add("location", location);
    Add("ambientIntensity", ambientIntensity);
    Add("attenuation", attenuation);
    Add("radius", radius);
    rules.fieldsList = true;
}

// The angles are in radians: the cone is cut off 45 degrees from its axis, and beamWidth is 90
// degrees. As the beam is wider than the cone, the light stays at full strength right up to the
// cut-off.
VrmlSpotLight::VrmlSpotLight(int32_t v) : VrmlNode(VrmlTypeSpotLight, v) {
    on.value = 1;
    intensity.value = 1;
    SetColor(color, 1, 1, 1);
    SetVec3(location, 0, 0, 1);
    SetVec3(direction, 0, 0, -1);
    cutOffAngle.value = 0.785398;
    SetVec3(attenuation, 1, 0, 0);
    beamWidth.value = 1.570796;
    radius.value = 100;
    Add("on", on);
    Add("intensity", intensity);
    Add("color", color);
    Add("location", location);
    Add("direction", direction);
    Add("dropOffRate", dropOffRate);
    Add("cutOffAngle", cutOffAngle);
    Add("ambientIntensity", ambientIntensity);
    Add("attenuation", attenuation);
    Add("beamWidth", beamWidth);
    Add("radius", radius);
    rules.fieldsList = true;
}

// A turn of 0 about Z leaves the camera looking along negative Z. From z = 1 with a focal distance
// of 5 it focuses on z = -4, and a height of 2 shows y from -1 to 1.
VrmlOrthographicCamera::VrmlOrthographicCamera(int32_t v) : VrmlNode(VrmlTypeOrthographicCamera, v) {
    SetVec3(position, 0, 0, 1);
    SetRotation(orientation, 0, 0, 1, 0);
    focalDistance.value = 5;
    height.value = 2;
    Add("position", position);
    Add("orientation", orientation);
    Add("focalDistance", focalDistance);
    Add("height", height);
    rules.fieldsList = true;
}

// Differs from the orthographic camera in giving its height as an angle: 45 degrees in radians,
// which at the focal distance of 5 covers 2 * 5 * tan(22.5 degrees), about 4.14 units.
VrmlPerspectiveCamera::VrmlPerspectiveCamera(int32_t v) : VrmlNode(VrmlTypePerspectiveCamera, v) {
    SetVec3(position, 0, 0, 1);
    SetRotation(orientation, 0, 0, 1, 0);
    focalDistance.value = 5;
    heightAngle.value = 0.785398;
    Add("position", position);
    Add("orientation", orientation);
    Add("focalDistance", focalDistance);
    Add("heightAngle", heightAngle);
    rules.fieldsList = true;
}

// Stands 10 units out on Z and looks back at the origin, with a field of view of 45 degrees in
// radians.
VrmlViewpoint::VrmlViewpoint(int32_t v) : VrmlNode(VrmlTypeViewpoint, v) {
    fieldOfView.value = 0.785398;
    jump.value = 1;
    SetRotation(orientation, 0, 0, 1, 0);
    SetVec3(position, 0, 0, 10);
    Add("fieldOfView", fieldOfView);
    Add("jump", jump);
    Add("orientation", orientation);
    Add("position", position);
    Add("description", description);
    Add("set_bind", set_bind);
    Add("bindTime", bindTime);
    Add("isBound", isBound);
}

VrmlBackground::VrmlBackground(int32_t v) : VrmlNode(VrmlTypeBackground, v) {
    // Sky colours form a list with one entry more than the sky angles: the first colour belongs to
    // the zenith and needs no angle. A single black entry therefore paints the whole sky.
    AppendColor(skyColor, 0, 0, 0);
    Add("groundAngle", groundAngle);
    Add("groundColor", groundColor);
    Add("backUrl", backUrl);
    Add("bottomUrl", bottomUrl);
    Add("frontUrl", frontUrl);
    Add("leftUrl", leftUrl);
    Add("rightUrl", rightUrl);
    Add("topUrl", topUrl);
    Add("skyAngle", skyAngle);
    Add("skyColor", skyColor);
    Add("set_bind", set_bind);
    Add("isBound", isBound);
}

VrmlFog::VrmlFog(int32_t v) : VrmlNode(VrmlTypeFog, v) {
    SetColor(color, 1, 1, 1);
    // A word kept as text, not as a number from a name table as the wrap modes of VrmlTexture2
    // are.
    fogType.value = "LINEAR";
    Add("color", color);
    Add("fogType", fogType);
    Add("visibilityRange", visibilityRange);
    Add("set_bind", set_bind);
    Add("isBound", isBound);
}

VrmlNavigationInfo::VrmlNavigationInfo(int32_t v) : VrmlNode(VrmlTypeNavigationInfo, v) {
    // The order carries the meaning: distance kept from obstacles, eye height above the ground,
    // and the highest step that can be climbed.
    for (double a : {0.25, 1.6, 0.75}) AppendFloat(avatarSize, a);
    headlight.value = 1;
    speed.value = 1;
    // The list is in order of preference, so WALK has to be appended before ANY.
    AppendString(type, "WALK");
    AppendString(type, "ANY");
    Add("avatarSize", avatarSize);
    Add("headlight", headlight);
    Add("speed", speed);
    Add("type", type);
    Add("visibilityLimit", visibilityLimit);
    Add("set_bind", set_bind);
    Add("isBound", isBound);
}

VrmlImageTexture::VrmlImageTexture(int32_t v) : VrmlNode(VrmlTypeImageTexture, v) {
    // The repeat flags start on, so coordinates outside 0 to 1 tile the image in both directions.
    repeatS.value = repeatT.value = 1;
    Add("url", url);
    Add("repeatS", repeatS);
    Add("repeatT", repeatT);
}

VrmlMovieTexture::VrmlMovieTexture(int32_t v) : VrmlNode(VrmlTypeMovieTexture, v) {
    loop.value = 1;
    speed.value = 1;
    repeatS.value = repeatT.value = 1;
    Add("loop", loop);
    Add("speed", speed);
    Add("startTime", startTime);
    Add("stopTime", stopTime);
    Add("url", url);
    Add("repeatS", repeatS);
    Add("repeatT", repeatT);
    Add("duration_changed", duration_changed);
    Add("isActive", isActive);
}

VrmlPixelTexture::VrmlPixelTexture(int32_t v) : VrmlNode(VrmlTypePixelTexture, v) {
    repeatS.value = repeatT.value = 1;
    Add("image", image);
    Add("repeatS", repeatS);
    Add("repeatT", repeatT);
}

// The wrap fields are built on wrapTable, which lives as long as the program and so outlasts any
// node. Their start value 0 is REPEAT in that table.
VrmlTexture2::VrmlTexture2(int32_t v) : VrmlNode(VrmlTypeTexture2, v), wrapS(wrapTable), wrapT(wrapTable) {
    wrapS.value = wrapT.value = 0;
    Add("filename", filename);
    Add("image", image);
    Add("wrapS", wrapS);
    Add("wrapT", wrapT);
    rules.fieldsList = true;
}

VrmlTexture2Transform::VrmlTexture2Transform(int32_t v) : VrmlNode(VrmlTypeTexture2Transform, v) {
    // Scale must start at 1: a scale of 0 would draw the texture coordinates together into one
    // point.
    SetVec2(scaleFactor, 1, 1);
    Add("translation", translation);
    Add("rotation", rotation);
    Add("scaleFactor", scaleFactor);
    Add("center", center);
    rules.fieldsList = true;
}

// Plays the part of VrmlTexture2Transform under the VRML 2.0 field names, scale in place of
// scaleFactor, and leaves rules.fieldsList alone.
VrmlTextureTransform::VrmlTextureTransform(int32_t v) : VrmlNode(VrmlTypeTextureTransform, v) {
    SetVec2(scale, 1, 1);
    Add("scale", scale);
    Add("rotation", rotation);
    Add("center", center);
    Add("translation", translation);
}

VrmlAudioClip::VrmlAudioClip(int32_t v) : VrmlNode(VrmlTypeAudioClip, v) {
    // A pitch of 1 plays the clip at its recorded speed; 2 would play it twice as fast and an
    // octave higher.
    pitch.value = 1;
    Add("description", description);
    Add("loop", loop);
    Add("pitch", pitch);
    Add("startTime", startTime);
    Add("stopTime", stopTime);
    Add("url", url);
    Add("duration_changed", duration_changed);
    Add("isActive", isActive);
}

VrmlSound::VrmlSound(int32_t v) : VrmlNode(VrmlTypeSound, v) {
    SetVec3(direction, 0, 0, 1);
    intensity.value = 1;
    // Full loudness reaches 1 unit and fades to silence at 10. With front and back equal the two
    // ellipsoids are spheres, so direction matters only once the file makes them differ.
    maxBack.value = maxFront.value = 10;
    minBack.value = minFront.value = 1;
    spatialize.value = 1;
    Add("direction", direction);
    Add("intensity", intensity);
    Add("location", location);
    Add("maxBack", maxBack);
    Add("maxFront", maxFront);
    Add("minBack", minBack);
    Add("minFront", minFront);
    Add("priority", priority);
    Add("source", source);
    Add("spatialize", spatialize);
}

VrmlCylinderSensor::VrmlCylinderSensor(int32_t v) : VrmlNode(VrmlTypeCylinderSensor, v) {
    autoOffset.value = enabled.value = 1;
    diskAngle.value = 0.262;
    // A maximum below the minimum switches the clamping off, so against a minimum of 0 the value
    // -1 lets the cylinder turn freely. The disk angle above it is about 15 degrees in radians.
    maxAngle.value = -1;
    Add("autoOffset", autoOffset);
    Add("diskAngle", diskAngle);
    Add("enabled", enabled);
    Add("maxAngle", maxAngle);
    Add("minAngle", minAngle);
    Add("offset", offset);
    Add("isActive", isActive);
    Add("rotation_changed", rotation_changed);
    Add("trackPoint_changed", trackPoint_changed);
}

VrmlPlaneSensor::VrmlPlaneSensor(int32_t v) : VrmlNode(VrmlTypePlaneSensor, v) {
    autoOffset.value = enabled.value = 1;
    // The same convention for each axis on its own: a maximum below the minimum leaves the drag
    // along that axis unlimited.
    SetVec2(maxPosition, -1, -1);
    Add("autoOffset", autoOffset);
    Add("enabled", enabled);
    Add("maxPosition", maxPosition);
    Add("minPosition", minPosition);
    Add("offset", offset);
    Add("isActive", isActive);
    Add("trackPoint_changed", trackPoint_changed);
    Add("translation_changed", translation_changed);
}

VrmlProximitySensor::VrmlProximitySensor(int32_t v) : VrmlNode(VrmlTypeProximitySensor, v) {
    enabled.value = 1;
    Add("center", center);
    Add("size", size);
    Add("enabled", enabled);
    Add("isActive", isActive);
    Add("position_changed", position_changed);
    Add("orientation_changed", orientation_changed);
    Add("enterTime", enterTime);
    Add("exitTime", exitTime);
}

VrmlSphereSensor::VrmlSphereSensor(int32_t v) : VrmlNode(VrmlTypeSphereSensor, v) {
    autoOffset.value = enabled.value = 1;
    // No turn at all, but with a proper unit axis; an axis of zero length could not be normalised.
    SetRotation(offset, 0, 1, 0, 0);
    Add("autoOffset", autoOffset);
    Add("enabled", enabled);
    Add("offset", offset);
    Add("isActive", isActive);
    Add("rotation_changed", rotation_changed);
    Add("trackPoint_changed", trackPoint_changed);
}

VrmlTimeSensor::VrmlTimeSensor(int32_t v) : VrmlNode(VrmlTypeTimeSensor, v) {
    // The length of a cycle divides the elapsed time to give the fraction, so it has to start
    // above 0.
    cycleInterval.value = 1;
    enabled.value = 1;
    Add("cycleInterval", cycleInterval);
    Add("enabled", enabled);
    Add("loop", loop);
    Add("startTime", startTime);
    Add("stopTime", stopTime);
    Add("cycleTime", cycleTime);
    Add("fraction_changed", fraction_changed);
    Add("isActive", isActive);
    Add("time", time);
    rules.endsAtTextEnd = true;
}

VrmlTouchSensor::VrmlTouchSensor(int32_t v) : VrmlNode(VrmlTypeTouchSensor, v) {
    enabled.value = 1;
    Add("enabled", enabled);
    Add("hitNormal_changed", hitNormal_changed);
    Add("hitPoint_changed", hitPoint_changed);
    Add("hitTexCoord_changed", hitTexCoord_changed);
    Add("isActive", isActive);
    Add("isOver", isOver);
    Add("touchTime", touchTime);
    rules.endsAtTextEnd = true;
}

VrmlVisibilitySensor::VrmlVisibilitySensor(int32_t v) : VrmlNode(VrmlTypeVisibilitySensor, v) {
    enabled.value = 1;
    Add("center", center);
    Add("enabled", enabled);
    Add("size", size);
    Add("enterTime", enterTime);
    Add("exitTime", exitTime);
    Add("isActive", isActive);
}

// One class serves several kinds of interpolator, and the caller passes the node type. With no
// name given to Add, keyValue is not found as an ordinary field and its word arrives at
// ParseOtherWord.
VrmlInterpolator::VrmlInterpolator(int32_t type, int32_t v) : VrmlNode(type, v) {
    Add("key", key);
    Add(nullptr, keyValue);  // read by ParseOtherWord
    Add("set_fraction", set_fraction);
    Add("value_changed", value_changed);
}

// Takes the word keyValue and hands others to the base class. The numbers are gathered in a local
// list first, so a read that fails part way leaves the old keyValue as it was.
bool VrmlInterpolator::ParseOtherWord(OCString& word, VrmlScanner& scanner) {
    if (word != "keyValue") return VrmlNode::ParseOtherWord(word, scanner);
    // An IS binding, or numbers: one value, or a bracketed list.
    if (scanner.LooksAt("IS")) return keyValue.Parse(scanner);
    std::vector<double> numbers;
    double v = 0;
    if (scanner.Current() != '[') {
        if (!scanner.ReadFloat(&v)) return false;
        numbers.push_back(v);
    } else {
        scanner.Advance(1);
        // Brings the scanner to the first number or straight to the closing bracket. An empty list
        // is accepted and leaves keyValue empty.
        scanner.SkipSeparators();
        // The bracket is looked for directly after a number, so the loop counts on ReadFloat to
        // pass the separators behind it as well.
        while (scanner.Current() != ']') {
            // Gives an unclosed list a reason of its own, where ReadFloat would otherwise be asked
            // for a number past the end.
            if (scanner.AtEnd()) return scanner.Fail("a list is not closed before the end of the text");
            if (!scanner.ReadFloat(&v)) return false;
            numbers.push_back(v);
        }
        scanner.Advance(1);
        scanner.SkipSeparators();
    }
    keyValue.items.clear();
    // Numbers are packed in threes whatever the width of a key's value, and a short last group is
    // filled with 0: the seven numbers 1 to 7 become (1, 2, 3), (4, 5, 6), (7, 0, 0). The count of
    // items thus need not equal the count of keys.
    for (size_t i = 0; i < numbers.size(); i += 3)
        AppendVec3(keyValue, numbers[i], i + 1 < numbers.size() ? numbers[i + 1] : 0,
                   i + 2 < numbers.size() ? numbers[i + 2] : 0);
    return true;
}
