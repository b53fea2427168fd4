// The values typed into the panel's in-place editors: integers and floats
// applied within their ranges, dates and times that must parse, labels cut
// to their length; and the editors of the page values on top of them.
#pragma once

#include <cstdint>

class ViewDocument;
struct PanelNode;

constexpr int32_t ValueTextLimit = 254;  // characters read from a value editor
constexpr int32_t LabelTextLimit = 39;   // characters kept of a label

// Leading decimal digits (none: 0); a number other than *value is stored
// within [min, max]. 1 when *value changed.
int32_t ApplyIntegerText(const char* text, int32_t* value, int32_t min, int32_t max);
// A decimal number other than *value is stored, at or below min as min and
// at or above max as max (a number too large for a float as well); "nan"
// and a written infinity are refused. 1 when *value changed.
int32_t ApplyFloatText(const char* text, float* value, float min, float max);
// The texts an editor accepts: not empty; dates and times that parse.
bool AcceptAnyText(const char* text);
bool AcceptNumberText(const char* text);
bool AcceptDateText(const char* text);
bool AcceptTimeText(const char* text);
// Parsed date or time stored whole when any part differs. 1 when changed.
int32_t ApplyDateText(const char* text, int32_t* day, int32_t* month, int32_t* year);
int32_t ApplyTimeText(const char* text, int32_t* hour, int32_t* minute);

// What an editor's nested message loop may replace while it runs: the
// document and the panel's trees. An editor writes its value only while
// Holds().
struct PanelEditScope {
    const ViewDocument* document;
    uint32_t generation;
    PanelEditScope();
    bool Holds() const;
};

// What the page editors show: the text editor and the city list, which run
// nested message loops, and the colour dialog. Rectangles are left, top,
// right, bottom in the draw window's client coordinates.
struct PanelValueInput {
    virtual ~PanelValueInput() = default;
    // Edits initial over rect; true with the confirmed text (at most
    // size - 1 characters) in buffer. A text accept refuses beeps and the
    // edit goes on.
    virtual bool EditText(const int32_t rect[4], const char* initial, char* buffer, int32_t size,
                          bool (*accept)(const char* text)) = 0;
    // The city list below the box rect, row selected (-1: none); the row
    // chosen, or -1 when cancelled or nothing is selected.
    virtual int32_t ChooseCity(const int32_t rect[4], int32_t selected) = 0;
    // The colour dialog from *colour (0x00BBGGRR); true with the choice.
    virtual bool ChooseColour(uint32_t* colour) = 0;
};

// Where the city list opens for the Location box (left, top, right, bottom):
// 50 pixels further left than the box, to its right edge, 101 pixels high,
// hanging below the box; above it when the view (viewHeight high) has no
// room below and more room above.
struct CityListPlace {
    int32_t rect[4];
};
CityListPlace PlaceCityList(const int32_t box[4], int32_t viewHeight);

// The editors of the open page's values, over the root's partRect. While
// one runs, the viewer's messages go on: when the document or the panel's
// trees were replaced meanwhile, the value (which may be gone) is left
// alone and the answer is 0. Each answers 1 when it changed the value.
int32_t EditInteger(PanelValueInput& input, const PanelNode* root, int32_t* value, int32_t min, int32_t max);
int32_t EditFloat(PanelValueInput& input, const PanelNode* root, float* value, float min, float max);
int32_t EditDate(PanelValueInput& input, const PanelNode* root, int32_t* day, int32_t* month, int32_t* year);
int32_t EditTime(PanelValueInput& input, const PanelNode* root, int32_t* hour, int32_t* minute);
// The city list under the Location box: a city other than the document's
// place sets the sun's latitude, longitude and time zone to its row.
int32_t ChooseLocation(PanelValueInput& input, const PanelNode* root, ViewDocument* document);
// The colour dialog on *colour, with the same care for what it may replace.
bool ChoosePanelColour(PanelValueInput& input, uint32_t* colour);
