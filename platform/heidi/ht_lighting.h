// The lights, materials and user clip planes a rendition carries. Each set
// is a counted record: its id changes with its content, so a driver
// reloads it into GL only when the id moved.
#pragma once

#include <cstdint>
#include <vector>

#include "heidi_api.h"
#include "ht_object.h"

class HT_Texture_Data;

enum HT_Light_Kind : int32_t {
    HT_AMBIENT_LIGHT = 1,
    HT_DISTANT_LIGHT = 2,
    HT_POINT_LIGHT = 3,
    HT_SPOT_LIGHT = 4,
};

enum HT_Attenuation : int32_t { HT_CONSTANT_ATTENUATION = 0, HT_LINEAR_ATTENUATION = 1, HT_QUADRATIC_ATTENUATION = 2 };

struct HT_Light {
    int32_t kind = HT_DISTANT_LIGHT;
    float color[3] = {1, 1, 1};
    float position[3] = {0, 0, 0};
    // Towards the light for a distant light; the beam's way for a spot.
    float direction[3] = {0, 0, 1};
    int32_t attenuation = HT_CONSTANT_ATTENUATION;
    float spot_exponent = 0;
    float spot_cutoff = 3.1415927f;  // radians
};

class HT_API HT_Light_Set : public HT_Counted {
public:
    HT_Counted* copy() const override;
    std::vector<HT_Light> lights;
    int32_t count() const { return static_cast<int32_t>(lights.size()); }
};

// Kind 1: the drawing colour is diffuse and ambient, colors[0] specular.
// Kind 2: diffuse, ambient, specular = colors[0..2] with alpha.
// Kind 3: diffuse = ambient = colors[0], specular colors[1].
// Kind 4: diffuse, ambient, specular, emission = colors[0..3] with alpha.
// Kinds 3 and 4 may carry a texture.
class HT_API HT_Material : public HT_Counted {
public:
    HT_Material() = default;
    HT_Material(const HT_Material& other);
    ~HT_Material() override;
    HT_Counted* copy() const override;

    int32_t kind = 2;
    float colors[4][3] = {};
    float alpha = 1.0f;
    float shininess = 0.0f;
    HT_Texture_Data* texture = nullptr;  // one reference held

    void set_texture(HT_Texture_Data* new_texture);
};

struct HT_Clip_Plane {
    double a, b, c, d;
};

class HT_API HT_Clip_Plane_Set : public HT_Counted {
public:
    HT_Counted* copy() const override;
    std::vector<HT_Clip_Plane> planes;
    int32_t count() const { return static_cast<int32_t>(planes.size()); }
};
