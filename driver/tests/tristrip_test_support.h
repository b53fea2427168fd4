// What the tests of the tristrip action share: a 2 x 2 texture of four
// colours, and a rendition's state given to a test scene.
#pragma once

#include "device_fixture.h"
#include "ht_image.h"

HT_Texture_Data* FourTexels();

// The scene lit or not, textured or not (the texture replaces the colour).
void DressScene(Scene3D& scene, bool lit, HT_Texture_Data* texture);
