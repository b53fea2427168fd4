// The orientation widget's scene, the "house": built here in code and saved
// as the scene file that the viewer carries in its resources and reads at
// start-up.
//
// Layers:
//   0  the house: 16 triangles, each one face that picks a standard view
//      (HouseFaceSides says which side each lies on), and its outline;
//   1  the light symbol: a line from the origin to the sun;
//   2  the sun marker: a small solid around the sun, its first vertex the
//      sun's centre, which gives the light's direction;
//   3  the highlighted sun marker, shown in place of layer 2 while the
//      cursor is over it (hidden as saved).
// The symbol and the markers turn about the origin, the house's centre.
#pragma once

#include <cstdint>

class ViewDocument;

enum HouseSide : uint8_t { SideFront, SideRight, SideBack, SideLeft, SideBottom, SideTop };

constexpr int HouseFaceCount = 16;

// The side that each face (triangle index of layer 0) lies on; a click on a
// face shows the standard view of that side.
inline constexpr HouseSide HouseFaceSides[HouseFaceCount] = {
    SideFront, SideRight, SideBack,  SideLeft, SideBottom, SideTop,    SideTop, SideLeft,
    SideRight, SideFront, SideRight, SideBack, SideLeft,   SideBottom, SideTop, SideTop,
};

// The house's walls and roof: x from -HouseHalfWidth to +HouseHalfWidth
// (left to right), y from -HouseHalfDepth (front) to +HouseHalfDepth (back),
// z from HouseFloor to HouseEaves, the ridge along x at y 0, z HouseRidge.
constexpr float HouseHalfWidth = 1.0f, HouseHalfDepth = 0.8f;
constexpr float HouseFloor = -0.9f, HouseEaves = 0.2f, HouseRidge = 0.8f;

// Distance of the sun from the origin.
constexpr float HouseSunDistance = 2.0f;

// The widget's view: HouseViewSize pixels square.
constexpr int HouseViewSize = 75;

// Builds the widget's scene into a new widget document of the widget's size
// (ViewDocument(HouseViewSize, HouseViewSize, 0, 1, DocumentKindWidget)):
// a layer list of its own in place of any it had, and a camera fitted to
// the scene. The result depends on nothing
// but this code, so that the saved file comes out the same every time.
void BuildHouseScene(ViewDocument& document);
