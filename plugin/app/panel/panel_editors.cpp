/*
 * Turns what the user types or picks into a stored panel value. The text editors print the current
 * value, run the input's nested editor with an accept test, and hand the confirmed text to the
 * matching Apply function, which parses it, compares it with the old value and writes it. Between
 * those steps a PanelEditScope checks that the document and the trees are still the same, because
 * the value pointer may lead into either. The city and colour choices keep the same order without
 * any text.
 */
#include "panel_editors.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "city_table.h"
#include "dates.h"
#include "panel_node.h"
#include "panel_trees.h"
#include "view_document.h"
#include "viewer_state.h"

int32_t ApplyIntegerText(const char* text, int32_t* value, int32_t min, int32_t max) {
    // A text without leading digits reads as 0. The clamp works on the long before it is narrowed,
    // so 300 typed for a range of 0 to 255 is stored as 255.
    long number = std::strtol(text, nullptr, 10);
    if (number == *value) return 0;
    *value = number < min ? min : number > max ? max : int32_t(number);
    return 1;
}

namespace {

// The text read as a number; false for "nan" and a written infinity, which
// no value can take. A number too large for a float reads as an infinity
// and is then held to the range like any other too large.
bool ReadNumber(const char* text, float* number) {
    // strtof leaves errno alone when it succeeds, so an ERANGE left from an earlier call would let
    // a written infinity through.
    errno = 0;
    *number = std::strtof(text, nullptr);
    // "1e50" overflows to an infinity with ERANGE and passes; "inf" gives the same infinity
    // without ERANGE and is refused.
    return !std::isnan(*number) && (std::isfinite(*number) || errno == ERANGE);
}

}  // namespace

int32_t ApplyFloatText(const char* text, float* value, float min, float max) {
    float number = 0.0f;
    if (!ReadNumber(text, &number) || number == *value) return 0;
    *value = number <= min ? min : number >= max ? max : number;
    return 1;
}

bool AcceptAnyText(const char* text) { return text[0] != '\0'; }

bool AcceptNumberText(const char* text) {
    float number = 0.0f;
    return text[0] != '\0' && ReadNumber(text, &number);
}

// The parsers overwrite their separators: they work on a copy.
static bool ParseDate(const char* text, int32_t* d, int32_t* m, int32_t* y) {
    // The copy is as large as the editors' typed buffers, so a text coming from one of them is not
    // cut here.
    char copy[ValueTextLimit + 1];
    std::snprintf(copy, sizeof copy, "%s", text);
    return ParseDateText(copy, d, m, y);
}

static bool ParseTime(const char* text, int32_t* h, int32_t* m) {
    char copy[ValueTextLimit + 1];
    std::snprintf(copy, sizeof copy, "%s", text);
    return ParseTimeText(copy, h, m);
}

bool AcceptDateText(const char* text) {
    int32_t d, m, y;
    return ParseDate(text, &d, &m, &y);
}

bool AcceptTimeText(const char* text) {
    int32_t h, m;
    return ParseTime(text, &h, &m);
}

int32_t ApplyDateText(const char* text, int32_t* day, int32_t* month, int32_t* year) {
    int32_t d, m, y;
    if (!ParseDate(text, &d, &m, &y) || (d == *day && m == *month && y == *year)) return 0;
    *day = d, *month = m, *year = y;
    return 1;
}

int32_t ApplyTimeText(const char* text, int32_t* hour, int32_t* minute) {
    int32_t h, m;
    if (!ParseTime(text, &h, &m) || (h == *hour && m == *minute)) return 0;
    *hour = h, *minute = m;
    return 1;
}

// Build the scope before the nested loop starts: it records the document and tree generation that
// Holds() later compares with the current ones. The generation also catches trees rebuilt for the
// same document.
PanelEditScope::PanelEditScope() : document(Viewer().CurrentDocument), generation(Panel().generation) {}

bool PanelEditScope::Holds() const { return Viewer().CurrentDocument == document && Panel().generation == generation; }

namespace {

// Runs the text editor over the root's part; true with a confirmed text
// while the document and the trees are the same.
bool EditPart(PanelValueInput& input, const PanelNode* root, const char* initial, char* typed, int32_t size,
              bool (*accept)(const char*)) {
    // The rectangle is copied because the root may be replaced while the editor is still open over
    // it.
    const int32_t rect[4] = {root->partRect[0], root->partRect[1], root->partRect[2], root->partRect[3]};
    PanelEditScope scope;
    // Holds() has to be asked after EditText returns, and the order of the && ensures that.
    return input.EditText(rect, initial, typed, size, accept) && scope.Holds();
}

}  // namespace

int32_t EditInteger(PanelValueInput& input, const PanelNode* root, int32_t* value, int32_t min, int32_t max) {
    char initial[16], typed[ValueTextLimit + 1] = "";
    std::snprintf(initial, sizeof initial, "%i", *value);
    if (!EditPart(input, root, initial, typed, sizeof typed, AcceptAnyText)) return 0;
    return ApplyIntegerText(typed, value, min, max);
}

int32_t EditFloat(PanelValueInput& input, const PanelNode* root, float* value, float min, float max) {
    char initial[64], typed[ValueTextLimit + 1] = "";
    // The largest float prints 39 digits before the point, 43 characters with sign and decimals,
    // so it fits.
    std::snprintf(initial, sizeof initial, "%.2f", double(*value));
    if (!EditPart(input, root, initial, typed, sizeof typed, AcceptNumberText)) return 0;
    return ApplyFloatText(typed, value, min, max);
}

int32_t EditDate(PanelValueInput& input, const PanelNode* root, int32_t* day, int32_t* month, int32_t* year) {
    char initial[48], typed[ValueTextLimit + 1] = "";
    std::snprintf(initial, sizeof initial, "%02i/%02i/%i", *day, *month, *year);
    if (!EditPart(input, root, initial, typed, sizeof typed, AcceptDateText)) return 0;
    return ApplyDateText(typed, day, month, year);
}

int32_t EditTime(PanelValueInput& input, const PanelNode* root, int32_t* hour, int32_t* minute) {
    char initial[32], typed[ValueTextLimit + 1] = "";
    std::snprintf(initial, sizeof initial, "%02i:%02i", *hour, *minute);
    if (!EditPart(input, root, initial, typed, sizeof typed, AcceptTimeText)) return 0;
    return ApplyTimeText(typed, hour, minute);
}

CityListPlace PlaceCityList(const int32_t box[4], int32_t viewHeight) {
    constexpr int32_t Height = 101, Wider = 50;
    CityListPlace place = {{box[0] - Wider, box[3], box[2] + 1, box[3] + Height}};
    // For a box from y 200 to 220 in a view 300 high, the list would end at 321, and 201 pixels
    // above beat 80 below. It then spans 100 to 201, overlapping the box's top edge by one pixel.
    bool roomBelow = box[3] + Height <= viewHeight, moreAbove = box[1] + 1 > viewHeight - box[3];
    if (!roomBelow && moreAbove) {
        place.rect[1] = box[1] + 1 - Height;
        place.rect[3] = box[1] + 1;
    }
    return place;
}

int32_t ChooseLocation(PanelValueInput& input, const PanelNode* root, ViewDocument* d) {
    const int32_t rect[4] = {root->partRect[0], root->partRect[1], root->partRect[2], root->partRect[3]};
    PanelEditScope scope;
    int32_t row = input.ChooseCity(rect, FindCityRow(d->sunLatitude, d->sunLongitude, d->sunTimeZone));
    // The scope is checked before d is read again, since the list's message loop may have replaced
    // the document.
    if (row < 0 || row >= CityTableRows || !scope.Holds()) return 0;
    const CityRow& city = CityTable[row];
    // The table's longitudes have the opposite sign to the document's, so both this comparison and
    // the assignment below negate them.
    if (city.latitude == d->sunLatitude && -city.longitude == d->sunLongitude && city.timeZone == d->sunTimeZone)
        return 0;
    d->sunLatitude = city.latitude;
    d->sunLongitude = -city.longitude;
    d->sunTimeZone = city.timeZone;
    return 1;
}

bool ChoosePanelColour(PanelValueInput& input, uint32_t* colour) {
    // The dialog works on a local copy, so a cancelled choice leaves *colour alone and nothing is
    // written through the pointer until the scope is known to hold.
    uint32_t chosen = *colour;
    PanelEditScope scope;
    if (!input.ChooseColour(&chosen) || !scope.Holds()) return false;
    *colour = chosen;
    return true;
}
