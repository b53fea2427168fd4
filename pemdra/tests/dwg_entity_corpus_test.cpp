// Every entity object of every corpus DWG read by the entity readers, one
// object at a time: each read succeeds, the entities of each kind in model
// space, paper space and the blocks number what LibreDWG reports of the
// file (facts.json), and where the corpus holds the same drawing as DXF,
// every entity the DXF holds by the same handle has the same geometry,
// texts and layer within rounding.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "dwg_entity_probe.h"
#include "dwg_test_read.h"
#include "dxf_entity_block.h"
#include "dxf_entity_curve.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_embedded.h"
#include "dxf_entity_line.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_text.h"
#include "dxf_entity_viewport.h"
#include "dxf_table.h"
#include "pemdra_document.h"
#include "pemdra_test_support.h"

namespace {

using Counts = std::map<std::string, int>;

// LibreDWG's name of an entity kind, by DWG type (the class-defined kinds
// by their class's record name); empty for the types not read as
// entities, and for ATTRIB, BLOCK and VERTEX, which the facts leave out.
std::string KindName(const DwgSections& file, int type) {
    // Built once, on the first call, and shared by the calls after it, which matters since the
    // counting test asks for hundreds of type numbers per name.
    static const std::map<int, std::string> names = {
        {1, "TEXT"},
        {3, "ATTDEF"},
        {7, "INSERT"},
        {8, "MINSERT"},
        {15, "POLYLINE_2D"},
        {16, "POLYLINE_3D"},
        {17, "ARC"},
        {18, "CIRCLE"},
        {19, "LINE"},
        {20, "DIMENSION_ORDINATE"},
        {21, "DIMENSION_LINEAR"},
        {22, "DIMENSION_ALIGNED"},
        {23, "DIMENSION_ANG3PT"},
        {24, "DIMENSION_ANG2LN"},
        {25, "DIMENSION_RADIUS"},
        {26, "DIMENSION_DIAMETER"},
        {27, "POINT"},
        {28, "3DFACE"},
        {29, "POLYLINE_PFACE"},
        {30, "POLYLINE_MESH"},
        {31, "SOLID"},
        {32, "TRACE"},
        {33, "SHAPE"},
        {34, "VIEWPORT"},
        {35, "ELLIPSE"},
        {36, "SPLINE"},
        {37, "REGION"},
        {38, "3DSOLID"},
        {39, "BODY"},
        {40, "RAY"},
        {41, "XLINE"},
        {44, "MTEXT"},
        {45, "LEADER"},
        {46, "TOLERANCE"},
        {47, "MLINE"},
        {77, "LWPOLYLINE"},
    };
    // Types from 500 on index the file's own class list, so 503 is classes[3]. A number past the
    // end of the list falls through to the map, which holds no such key, and so gives the empty
    // name.
    if (type >= 500 && size_t(type - 500) < file.classes.size()) {
        const OCString& name = file.classes[size_t(type - 500)].recordName;
        // An LWPOLYLINE gives the same name whether it comes as type 77 or as a class, so both add
        // up under one key of the counts. Any other class gives an empty name and stays out of the
        // counts.
        if (name == "IMAGE" || name == "LWPOLYLINE") return name.buffer;
        return "";
    }
    const auto found = names.find(type);
    return found == names.end() ? "" : found->second;
}

// The counts of one section of a file's facts: "key": {"NAME": n, ...}.
Counts FactCounts(const std::string& facts, const std::string& path, const std::string& key) {
    // The facts are searched as plain text, not parsed as JSON, so the spacing in the search
    // strings must match the file exactly. A drawing or section that isn't found gives an empty
    // map, and the comparison then fails if the drawing holds entities of a counted kind.
    Counts counts;
    // The closing quote belongs to the search string, so that a path is not found inside a longer
    // one that begins alike.
    const size_t file = facts.find("\"path\": \"" + path + "\"");
    if (file == std::string::npos) return counts;
    // The next drawing's path bounds this drawing's part of the text. For the last drawing this is
    // npos, the largest size_t, so the bound below then rejects nothing.
    const size_t next = facts.find("\"path\": ", file + 1);
    size_t at = facts.find("\"" + key + "\": {", file);
    // Without the check against next, a drawing that lacks this section would take the counts of a
    // later drawing.
    if (at == std::string::npos || at > next) return counts;
    // The first closing brace ends the section, so its values must be plain numbers and not nested
    // objects.
    const size_t end = facts.find('}', at);
    at = facts.find('{', at) + 1;
    // With {"ARC": 2, "LINE": 5} the first round stores ARC as 2 and stops just after the comma.
    // The second stores LINE as 5 and stops just after the closing brace, which is past end and
    // closes the loop.
    while (at < end) {
        const size_t open = facts.find('"', at);
        // In a section with only blanks between its braces, the next quote belongs to a later key,
        // or there is none and open is npos. Both lie past end.
        if (open > end) break;
        const size_t close = facts.find('"', open + 1);
        const size_t colon = facts.find(':', close);
        // atoi skips the blank after the colon and stops at the first character that is not a
        // digit, so the number needs no cutting out.
        counts[facts.substr(open + 1, close - open - 1)] = std::atoi(facts.c_str() + colon + 1);
        at = facts.find_first_of(",}", colon);
        ++at;
    }
    return counts;
}

// A corpus DWG read as far as its tables, its image kept, and every object
// given to the entity readers.
struct ReadDrawing {
    // Members are built in the order they are declared and file is built from document, so
    // document must stay above it. Destruction runs the other way round: the entities go first,
    // then file, then document.
    PemdraAPI document;
    DwgTestRead file{document};
    std::vector<std::unique_ptr<DxfEntity>> entities;
    std::vector<int> types;
    Counts counts[3];  // by entity mode: 0 in a block, 1 paper space, 2 model space
    // One line per thing that went wrong. The counting test compares the list with an empty one,
    // so that a failing run prints the messages themselves.
    std::vector<std::string> failures;

    // All the work is done here, so a ReadDrawing is complete once built. If the file does not
    // open, the constructor leaves one failure and no entities or counts.
    explicit ReadDrawing(const std::string& path) {
        if (file.OpenPath(path.c_str()) != 1) {
            failures.push_back("not opened");
            return;
        }
        for (const DwgObjectEntry& entry : file.sections.objects) {
            std::unique_ptr<DxfEntity> entity;
            // The result has three outcomes: 0 is a failed read and is noted, 1 delivers an
            // entity, and anything else is passed over without a failure because the object gave
            // no entity to keep.
            const int result = DwgEntityProbe::Read(file.read, entry, &entity);
            if (result == 0) {
                char text[64];
                // The handle is written in hexadecimal, as DXF writes handles, so that the object
                // can be looked up in the drawing's DXF.
                std::snprintf(text, sizeof(text), "object %X of type %d", entry.handle, entry.type);
                failures.push_back(text);
            }
            if (result != 1) continue;
            const std::string kind = KindName(file.sections, entry.type);
            // The paper space mark is asked first and wins over an owner handle. Only an entity
            // without the mark is sorted by its owner: one with an owner handle counts as in a
            // block (0), one without as in model space (2).
            const int mode = entity->paperSpace ? 1 : entity->dwgOwnerHandle ? 0 : 2;
            // A kind without a name, such as ATTRIB or VERTEX, is not counted but is still kept
            // below, because the comparison with the DXF looks at it too.
            if (!kind.empty()) ++counts[mode][kind];
            types.push_back(entry.type);
            // The move comes last: it leaves the local pointer empty, and the mode above is worked
            // out from the entity.
            entities.push_back(std::move(entity));
        }
    }
};

// A facts file that can't be opened gives an empty string and no error here. FactCounts then finds
// no drawing in it, and the counting test fails on the first drawing that holds counted entities.
std::string ReadFacts() {
    std::ifstream in(pemdra_test::TestData() + "/facts.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The paths are relative to the test data folder and serve three uses: opening the drawing,
// finding its entry in facts.json, where the same spelling must stand as its path, and naming its
// DXF by exchanging the last three letters. A new entry therefore needs a three-letter extension.
const std::vector<std::string>& CorpusDwgFiles() {
    static const std::vector<std::string> files = {"dwg/r13/example_r13.dwg",   "dwg/r14/Leader.dwg",
                                                   "dwg/r14/example_r14.dwg",   "dwg/r14/v.dwg",
                                                   "dwg/r2000/Arc.dwg",         "dwg/r2000/Multiline.dwg",
                                                   "dwg/r2000/PolyLine2D.dwg",  "dwg/r2000/PolyLine3D.dwg",
                                                   "dwg/r2000/Spline.dwg",      "dwg/r2000/TS1.dwg",
                                                   "dwg/r2000/Text.dwg",        "dwg/r2000/entities-2d.dwg",
                                                   "dwg/r2000/entities-3d.dwg", "dwg/r2000/example_2000.dwg",
                                                   "dwg/r2000/sample_2000.dwg"};
    return files;
}

// Checks each drawing in two steps: no object failed to read, and for each of the three places the
// counts by kind equal the facts, once the kinds that KindName does not name are taken out of
// them.
TEST(DwgEntityCorpus, EveryEntityReadAndCountedAsTheFactsSay) {
    if (pemdra_test::TestData().empty()) GTEST_SKIP() << "corpus not found (HV_TESTDATA or ../shared/testdata)";
    const std::string facts = ReadFacts();
    for (const std::string& rel : CorpusDwgFiles()) {
        SCOPED_TRACE(rel);
        // A new ReadDrawing for each file, so the counts start from nothing and the class list is
        // the one of this file.
        ReadDrawing drawing(pemdra_test::TestData() + "/" + rel);
        EXPECT_EQ(drawing.failures, std::vector<std::string>());
        // The order of the keys is the index order of ReadDrawing's counts: block, paper space,
        // model space. Changing one without the other would compare the wrong places.
        const char* keys[3] = {"libredwg_block_entity_counts", "libredwg_paperspace_counts",
                               "libredwg_modelspace_counts"};
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(keys[mode]);
            Counts expected = FactCounts(facts, rel, keys[mode]);
            // Only the kinds read here: the others are skipped objects.
            for (auto it = expected.begin(); it != expected.end();) {
                bool read = false;
                // Which names are read depends on the file, as types from 500 on go through its
                // classes, so KindName is asked for each number from 1 to 599. That covers the
                // fixed types and the first 100 classes, 500 to 599.
                for (int type = 1; type < 600 && !read; ++type)
                    read = KindName(drawing.file.sections, type) == it->first;
                // erase returns the entry after the one removed, so the loop goes on without
                // touching the iterator that has become invalid.
                it = read ? std::next(it) : expected.erase(it);
            }
            // The maps are compared whole, so a kind that was read but is not in the facts fails
            // the test just as a kind in the facts that was not read does.
            EXPECT_EQ(drawing.counts[mode], expected);
        }
    }
}

// --- The same drawing's DXF, entity by entity

constexpr double Tolerance = 1e-6;

// Compares single fields of one entity and appends a line for each that differs, instead of
// failing at once, so one run shows all the differences of a drawing. It owns nothing: the list
// and the kind name must outlive it.
struct Compare {
    std::vector<std::string>* differences;
    const char* kind;
    uint32_t handle;

    // Only the kind, handle and field name go through the fixed buffer, where snprintf cuts what
    // is too long. The two values are appended as strings and keep their full length, which long
    // texts need.
    void Note(const std::string& field, const std::string& dwg, const std::string& dxf) const {
        char text[96];
        std::snprintf(text, sizeof(text), "%s %X %s: ", kind, handle, field.c_str());
        differences->push_back(text + dwg + " / " + dxf);
    }
    void Real(const char* field, double dwg, double dxf) const {
        // The tolerance is absolute up to 1 and relative above: for a DXF value of 0.2 a
        // difference of 0.000001 is allowed, for one of 5000 a difference of 0.005, as large
        // coordinates lose more to rounding.
        if (std::fabs(dwg - dxf) > Tolerance * std::max(1.0, std::fabs(dxf))) {
            Note(field, std::to_string(dwg), std::to_string(dxf));
        }
    }
    void Angle(const char* field, double dwg, double dxf) const {
        // Takes the shorter way round the circle, so that 0 and a full turn are the same
        // direction. For 0.1 and 6.2 the plain difference is 6.1, and 2 pi less 6.1 leaves about
        // 0.183.
        double difference = std::fmod(std::fabs(dwg - dxf), 2 * std::numbers::pi);
        difference = std::min(difference, 2 * std::numbers::pi - difference);
        if (difference > Tolerance) Note(field, std::to_string(dwg), std::to_string(dxf));
    }
    void Int(const char* field, int dwg, int dxf) const {
        if (dwg != dxf) Note(field, std::to_string(dwg), std::to_string(dxf));
    }
    void Point(const char* field, const OCPoint3D& dwg, const OCPoint3D& dxf) const {
        // The joined name is a temporary that lives until the end of the full expression, so its
        // c_str() stays valid for the whole call of Real.
        Real((std::string(field) + ".x").c_str(), dwg.x, dxf.x);
        Real((std::string(field) + ".y").c_str(), dwg.y, dxf.y);
        Real((std::string(field) + ".z").c_str(), dwg.z, dxf.z);
    }
    void Point2(const char* field, const OCPoint2D& dwg, const OCPoint2D& dxf) const {
        Real((std::string(field) + ".x").c_str(), dwg.x, dxf.x);
        Real((std::string(field) + ".y").c_str(), dwg.y, dxf.y);
    }
    // DXF writes a line feed inside a value as ^J, and its reader drops
    // the blanks that end a value (each line of an ACIS text).
    void Text(const char* field, const OCString& dwg, const OCString& dxf) const {
        // A string without a buffer is taken as an empty one, on both sides, so a missing text and
        // an empty text are equal.
        std::string expected = dxf.buffer ? dxf.buffer : "";
        // The search goes on from the place just replaced, which now holds a line feed and can't
        // match again. The DXF value A^JB becomes A and B on two lines.
        for (size_t at = expected.find("^J"); at != std::string::npos; at = expected.find("^J", at)) {
            expected.replace(at, 2, "\n");
        }
        const std::string got = dwg.buffer ? dwg.buffer : "";
        // Both sides are trimmed for the comparison only, so blanks at the end of a line never
        // count as a difference. The note shows the texts untrimmed.
        if (LinesTrimmed(got) != LinesTrimmed(expected)) Note(field, "'" + got + "'", "'" + expected + "'");
    }
    // Takes the blanks off the end of each line and the empty lines off the end of the text: "ab
    // \ncd \n\n" becomes "ab\ncd". Blanks at the start of a line and empty lines between others
    // stay.
    static std::string LinesTrimmed(const std::string& text) {
        std::string trimmed;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // In a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so
            // the whole line is erased as it should be.
            line.erase(line.find_last_not_of(' ') + 1);
            trimmed += line + "\n";
        }
        // The loop ends each line with a line feed whether or not the text had one there, so the
        // ones at the end are removed again. A text of nothing but line feeds becomes empty by the
        // same wrap to 0.
        return trimmed.erase(trimmed.find_last_not_of('\n') + 1);
    }
    // Some of the drawings' DXF files were saved by another release, which
    // writes its own version line, more digits and an end marker the DWG
    // may not hold, and some record names in another case: the ACIS texts
    // must hold the same records in order.
    void Records(const char* field, const OCString& dwg, const OCString& dxf) const {
        // Reduces a text to the lower-case first word of its lines, in order: a line "Body $1 -1"
        // leaves "body". The numbers and references after the first blank are therefore not
        // compared.
        auto firstWords = [](const char* text) {
            std::string words;
            std::istringstream lines(text ? text : "");
            for (std::string line; std::getline(lines, line);) {
                std::string word = line.substr(0, line.find(' '));
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values, which a plain char above 127 can have.
                for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
                // Lines that begin with a digit, a sign or a blank drop out here, and with them
                // lines of numbers that differ by the release. The end marker is matched after the
                // lower-casing, so its case in the file doesn't matter.
                if (!word.empty() && std::isalpha(static_cast<unsigned char>(word[0])) && word != "end-of-acis-data") {
                    words += word + "\n";
                }
            }
            return words;
        };
        if (firstWords(dwg) != firstWords(dxf)) Note(field, firstWords(dwg), firstWords(dxf));
    }
};

// Casts both entities to T without a check, so the caller must have made sure that both are of
// that type, as CompareEntity does before its switch. The check is a plain function pointer: a
// lambda passed here can't capture, which is why the lambdas take the Compare as their first
// parameter.
template <class T>
void Fields(const Compare& c, const DxfEntity& dwg, const DxfEntity& dxf,
            void (*check)(const Compare&, const T&, const T&)) {
    check(c, static_cast<const T&>(dwg), static_cast<const T&>(dxf));
}

// Text, ATTRIB and ATTDEF: the text block's fields. DXF gives the
// elevation as the points' Z; a second alignment point only where the
// text is justified.
template <class T>
void TextBlock(const Compare& c, const T& dwg, const T& dxf) {
    c.Real("alignPoint1.x", dwg.alignPoint1.x, dxf.alignPoint1.x);
    c.Real("alignPoint1.y", dwg.alignPoint1.y, dxf.alignPoint1.y);
    c.Real("elevation", dwg.elevation, dxf.alignPoint1.z);
    // The DXF side alone decides whether the second point is compared. A DWG with another
    // justification is still reported, by the two Int checks at the end.
    if (dxf.horizontalJustification || dxf.verticalJustification) {
        c.Real("alignPoint2.x", dwg.alignPoint2.x, dxf.alignPoint2.x);
        c.Real("alignPoint2.y", dwg.alignPoint2.y, dxf.alignPoint2.y);
    }
    c.Real("height", dwg.height, dxf.height);
    c.Real("widthFactor", dwg.widthFactor, dxf.widthFactor);
    c.Angle("rotation", dwg.rotation, dxf.rotation);
    c.Angle("oblique", dwg.oblique, dxf.oblique);
    c.Int("generationFlags", dwg.generationFlags, dxf.generationFlags);
    c.Int("horizontalJustification", dwg.horizontalJustification, dxf.horizontalJustification);
    c.Int("verticalJustification", dwg.verticalJustification, dxf.verticalJustification);
}

// For corners that are full 3D points: their own Z values are compared, where FlatCorners sets one
// elevation against them.
template <class T>
void Corners(const Compare& c, const T& dwg, const T& dxf) {
    c.Point("corner1", dwg.corner1, dxf.corner1);
    c.Point("corner2", dwg.corner2, dxf.corner2);
    c.Point("corner3", dwg.corner3, dxf.corner3);
    c.Point("corner4", dwg.corner4, dxf.corner4);
}

// SOLID and TRACE: DXF gives the elevation as the corners' Z.
template <class T>
void FlatCorners(const Compare& c, const T& dwg, const T& dxf) {
    // Walks the four corners by pointers to members, which must all have the same type for the
    // list to compile. The one DWG elevation is checked against the Z of each DXF corner, so a
    // wrong elevation shows up as four differences.
    for (auto corner : {&T::corner1, &T::corner2, &T::corner3, &T::corner4}) {
        c.Real("corner.x", (dwg.*corner).x, (dxf.*corner).x);
        c.Real("corner.y", (dwg.*corner).y, (dxf.*corner).y);
        c.Real("elevation", dwg.elevation, (dxf.*corner).z);
    }
}

// Compares the fields common to the entities first, then those of the kind. The layer is not
// compared here, because finding its name takes the DWG's document, which only the caller has.
void CompareEntity(const Compare& c, const DxfEntity& dwg, const DxfEntity& dxf) {
    c.Int("type", dwg.type, dxf.type);
    // The casts in the switch below treat both entities as the type of the DWG's one, so a pair of
    // different types must not get past this line.
    if (dwg.type != dxf.type) return;
    c.Int("color", dwg.color, dxf.color);
    // DXF marks every entity of a layout as in paper space, DWG only those
    // of the current one (the others name their layout's block).
    if (!dwg.dwgOwnerHandle && dwg.type != DxfEntityTypeBlock) c.Int("paperSpace", dwg.paperSpace, dxf.paperSpace);
    switch (dwg.type) {
    case DxfEntityTypeLine:
        Fields<DxfEntityLine>(c, dwg, dxf, [](const Compare& c, const DxfEntityLine& a, const DxfEntityLine& b) {
            c.Point("start", a.start, b.start);
            c.Point("end", a.end, b.end);
            c.Real("thickness", a.thickness, b.thickness);
            c.Point("extrusion", a.extrusion, b.extrusion);
        });
        break;
    case DxfEntityTypeArc:
        Fields<DxfEntityArc>(c, dwg, dxf, [](const Compare& c, const DxfEntityArc& a, const DxfEntityArc& b) {
            c.Point("center", a.center, b.center);
            c.Real("radius", a.radius, b.radius);
            // Compared as angles, so that an arc ending at 0 in one file and at a full turn in the
            // other counts as the same.
            c.Angle("startAngle", a.startAngle, b.startAngle);
            c.Angle("endAngle", a.endAngle, b.endAngle);
            c.Point("extrusion", a.extrusion, b.extrusion);
        });
        break;
    case DxfEntityTypeCircle:
        Fields<DxfEntityCircle>(c, dwg, dxf, [](const Compare& c, const DxfEntityCircle& a, const DxfEntityCircle& b) {
            c.Point("center", a.center, b.center);
            c.Real("radius", a.radius, b.radius);
            c.Point("extrusion", a.extrusion, b.extrusion);
        });
        break;
    case DxfEntityTypePoint:
        Fields<DxfEntityPoint>(c, dwg, dxf, [](const Compare& c, const DxfEntityPoint& a, const DxfEntityPoint& b) {
            c.Point("location", a.location, b.location);
        });
        break;
    case DxfEntityTypeEllipse:
        Fields<DxfEntityEllipse>(c, dwg, dxf,
                                 [](const Compare& c, const DxfEntityEllipse& a, const DxfEntityEllipse& b) {
                                     c.Point("center", a.center, b.center);
                                     c.Point("majorAxis", a.majorAxis, b.majorAxis);
                                     c.Real("ratio", a.ratio, b.ratio);
                                     // The parameters are compared as plain numbers and not as
                                     // angles, so 0 and 2 pi stay different: a whole ellipse, from
                                     // 0 to 2 pi, is not taken for one from 0 to 0.
                                     c.Real("startParameter", a.startParameter, b.startParameter);
                                     c.Real("endParameter", a.endParameter, b.endParameter);
                                 });
        break;
    case DxfEntityTypeRay:
        Fields<DxfEntityRay>(c, dwg, dxf, [](const Compare& c, const DxfEntityRay& a, const DxfEntityRay& b) {
            c.Point("basePoint", a.basePoint, b.basePoint);
            c.Point("direction", a.direction, b.direction);
        });
        break;
    case DxfEntityTypeXline:
        Fields<DxfEntityXline>(c, dwg, dxf, [](const Compare& c, const DxfEntityXline& a, const DxfEntityXline& b) {
            c.Point("basePoint", a.basePoint, b.basePoint);
            c.Point("direction", a.direction, b.direction);
        });
        break;
    // FlatCorners already has the signature that Fields asks for, so it is passed directly and
    // needs no lambda.
    case DxfEntityTypeSolid: Fields<DxfEntitySolid>(c, dwg, dxf, FlatCorners<DxfEntitySolid>); break;
    case DxfEntityTypeTrace: Fields<DxfEntityTrace>(c, dwg, dxf, FlatCorners<DxfEntityTrace>); break;
    case DxfEntityType3Dface:
        Fields<DxfEntity3Dface>(c, dwg, dxf, [](const Compare& c, const DxfEntity3Dface& a, const DxfEntity3Dface& b) {
            Corners(c, a, b);
            c.Int("edgeFlags", a.edgeFlags, b.edgeFlags);
        });
        break;
    case DxfEntityTypeInsert:
        Fields<DxfEntityInsert>(c, dwg, dxf, [](const Compare& c, const DxfEntityInsert& a, const DxfEntityInsert& b) {
            c.Point("insertionPoint", a.insertionPoint, b.insertionPoint);
            c.Point("scale", a.scale, b.scale);
            c.Angle("rotation", a.rotation, b.rotation);
            c.Int("columnCount", a.columnCount, b.columnCount);
            c.Int("rowCount", a.rowCount, b.rowCount);
            c.Int("attributesFollow", a.attributesFollow, b.attributesFollow);
        });
        break;
    case DxfEntityTypeBlock:
        Fields<DxfEntityBlock>(c, dwg, dxf, [](const Compare& c, const DxfEntityBlock& a, const DxfEntityBlock& b) {
            c.Text("name", a.name, b.name);
        });
        break;
    case DxfEntityTypeText:
        Fields<DxfEntityText>(c, dwg, dxf, [](const Compare& c, const DxfEntityText& a, const DxfEntityText& b) {
            TextBlock(c, a, b);
            c.Text("text", a.text, b.text);
        });
        break;
    case DxfEntityTypeAttrib:
        Fields<DxfEntityAttrib>(c, dwg, dxf, [](const Compare& c, const DxfEntityAttrib& a, const DxfEntityAttrib& b) {
            TextBlock(c, a, b);
            c.Text("value", a.value, b.value);
            c.Text("tag", a.tag, b.tag);
            c.Int("flags", a.flags, b.flags);
        });
        break;
    case DxfEntityTypeAttdef:
        Fields<DxfEntityAttdef>(c, dwg, dxf, [](const Compare& c, const DxfEntityAttdef& a, const DxfEntityAttdef& b) {
            TextBlock(c, a, b);
            c.Text("defaultValue", a.defaultValue, b.defaultValue);
            c.Text("tag", a.tag, b.tag);
            c.Text("prompt", a.prompt, b.prompt);
            c.Int("flags", a.flags, b.flags);
        });
        break;
    case DxfEntityTypeMtext:
        Fields<DxfEntityMtext>(c, dwg, dxf, [](const Compare& c, const DxfEntityMtext& a, const DxfEntityMtext& b) {
            c.Point("insertionPoint", a.insertionPoint, b.insertionPoint);
            c.Real("height", a.height, b.height);
            c.Real("referenceWidth", a.referenceWidth, b.referenceWidth);
            c.Int("attachmentPoint", a.attachmentPoint, b.attachmentPoint);
            c.Text("text", a.text, b.text);
        });
        break;
    case DxfEntityTypeShape:
        Fields<DxfEntityShape>(c, dwg, dxf, [](const Compare& c, const DxfEntityShape& a, const DxfEntityShape& b) {
            c.Point("insertionPoint", a.insertionPoint, b.insertionPoint);
            c.Real("size", a.size, b.size);
            c.Real("xScale", a.xScale, b.xScale);
            c.Angle("rotation", a.rotation, b.rotation);
        });
        break;
    case DxfEntityTypeDimension:
        Fields<DxfEntityDimension>(c, dwg, dxf,
                                   [](const Compare& c, const DxfEntityDimension& a, const DxfEntityDimension& b) {
                                       // The points are compared for all dimension types alike, so
                                       // a point that a type makes no use of must also agree, as a
                                       // rule by being left at the same default in both.
                                       c.Int("dimensionType", a.dimensionType, b.dimensionType);
                                       c.Point("definitionPoint", a.definitionPoint, b.definitionPoint);
                                       c.Point("textMidpoint", a.textMidpoint, b.textMidpoint);
                                       c.Point("definitionPoint13", a.definitionPoint13, b.definitionPoint13);
                                       c.Point("definitionPoint14", a.definitionPoint14, b.definitionPoint14);
                                       c.Point("definitionPoint15", a.definitionPoint15, b.definitionPoint15);
                                       c.Point("arcPoint", a.arcPoint, b.arcPoint);
                                       c.Text("text", a.text, b.text);
                                   });
        break;
    case DxfEntityTypeLeader:
        Fields<DxfEntityLeader>(c, dwg, dxf, [](const Compare& c, const DxfEntityLeader& a, const DxfEntityLeader& b) {
            c.Int("vertexCount", a.vertexCount, b.vertexCount);
            // Runs to the smaller of the two counts so that neither array is read past its end. A
            // difference in the counts themselves has been noted by the Int check before it, and
            // the loops over other arrays below work the same way.
            for (int i = 0; i < std::min(a.vertexCount, b.vertexCount); ++i) {
                c.Point("vertex", a.vertices[i], b.vertices[i]);
            }
            c.Int("pathType", a.pathType, b.pathType);
            c.Int("creationFlag", a.creationFlag, b.creationFlag);
            c.Point("horizontalDirection", a.horizontalDirection, b.horizontalDirection);
        });
        break;
    case DxfEntityTypeTolerance:
        Fields<DxfEntityTolerance>(c, dwg, dxf,
                                   [](const Compare& c, const DxfEntityTolerance& a, const DxfEntityTolerance& b) {
                                       c.Point("insertionPoint", a.insertionPoint, b.insertionPoint);
                                       // DXF leaves out the default direction.
                                       if (b.xAxisDirection != OCPoint3D())
                                           c.Point("xAxisDirection", a.xAxisDirection, b.xAxisDirection);
                                       c.Point("extrusion", a.extrusion, b.extrusion);
                                       c.Text("text", a.text, b.text);
                                   });
        break;
    case DxfEntityTypePolyline:
        Fields<DxfEntityPolyline>(c, dwg, dxf,
                                  [](const Compare& c, const DxfEntityPolyline& a, const DxfEntityPolyline& b) {
                                      // Only the polyline's own values are compared. Its vertices
                                      // are entities with handles of their own and come through
                                      // the VERTEX case.
                                      c.Int("flags", a.flags, b.flags);
                                      c.Real("elevation", a.elevationPoint.z, b.elevationPoint.z);
                                      c.Int("meshM", a.meshM, b.meshM);
                                      c.Int("meshN", a.meshN, b.meshN);
                                      c.Int("curveType", a.curveType, b.curveType);
                                  });
        break;
    case DxfEntityTypeVertex:
        Fields<DxfEntityVertex>(c, dwg, dxf, [](const Compare& c, const DxfEntityVertex& a, const DxfEntityVertex& b) {
            c.Point("location", a.location, b.location);
            c.Real("bulge", a.bulge, b.bulge);
            // On the DXF side the widths may have been filled in from the polyline by
            // CollectByHandle, which must have run before.
            c.Real("startWidth", a.startWidth, b.startWidth);
            c.Real("endWidth", a.endWidth, b.endWidth);
            c.Int("faceIndex1", a.faceIndex1, b.faceIndex1);
            c.Int("faceIndex4", a.faceIndex4, b.faceIndex4);
        });
        break;
    case DxfEntityTypeLWpolyline:
        Fields<DxfEntityLWpolyline>(c, dwg, dxf,
                                    [](const Compare& c, const DxfEntityLWpolyline& a, const DxfEntityLWpolyline& b) {
                                        c.Int("flags", a.flags, b.flags);
                                        c.Int("vertexCount", a.vertexCount, b.vertexCount);
                                        c.Real("constantWidth", a.constantWidth, b.constantWidth);
                                        c.Real("elevation", a.elevation, b.elevation);
                                        // The points, bulges and both widths are parallel arrays
                                        // read with one index, so all four must hold vertexCount
                                        // entries.
                                        for (int i = 0; i < std::min(a.vertexCount, b.vertexCount); ++i) {
                                            c.Point2("vertex", a.vertices[i], b.vertices[i]);
                                            c.Real("bulge", a.bulges[i], b.bulges[i]);
                                            c.Real("startWidth", a.startWidths[i], b.startWidths[i]);
                                            c.Real("endWidth", a.endWidths[i], b.endWidths[i]);
                                        }
                                    });
        break;
    case DxfEntityTypeSpline:
        Fields<DxfEntitySpline>(c, dwg, dxf, [](const Compare& c, const DxfEntitySpline& a, const DxfEntitySpline& b) {
            // Only the three lowest bits are compared: closed, periodic and rational. The higher
            // ones, such as planar, may differ freely: a value of 11 (8 + 2 + 1) is compared as 3.
            c.Int("flags", a.flags & 7, b.flags & 7);
            c.Int("degree", a.degree, b.degree);
            c.Int("fitPointCount", a.fitPointCount, b.fitPointCount);
            // DWG keeps a spline made by fit points as those points only;
            // DXF adds the knots and control points computed from them.
            if (a.fitPointCount == 0) {
                c.Int("knotCount", a.knotCount, b.knotCount);
                c.Int("controlPointCount", a.controlPointCount, b.controlPointCount);
            }
            // Where one side holds no knots or control points, as for a spline kept by its fit
            // points, the smaller count is 0 and these loops do nothing. The fit points are then
            // what is compared.
            for (int i = 0; i < std::min(a.knotCount, b.knotCount); ++i) c.Real("knot", a.knots[i], b.knots[i]);
            for (int i = 0; i < std::min(a.controlPointCount, b.controlPointCount); ++i) {
                c.Point("controlPoint", a.controlPoints[i], b.controlPoints[i]);
                c.Real("weight", a.weights[i], b.weights[i]);
            }
            for (int i = 0; i < std::min(a.fitPointCount, b.fitPointCount); ++i) {
                c.Point("fitPoint", a.fitPoints[i], b.fitPoints[i]);
            }
        });
        break;
    case DxfEntityTypeMline:
        Fields<DxfEntityMline>(c, dwg, dxf, [](const Compare& c, const DxfEntityMline& a, const DxfEntityMline& b) {
            c.Point("startPoint", a.startPoint, b.startPoint);
            c.Real("scale", a.scale, b.scale);
            // Only the bit of value 2, which marks a closed multiline, is compared: flags of 1 and
            // 3 become 0 and 2 and are reported, 2 and 3 are taken as equal.
            c.Int("flags", a.flags & 2, b.flags & 2);
            c.Int("styleElementCount", a.styleElementCount, b.styleElementCount);
            c.Int("vertexCount", a.vertexCount, b.vertexCount);
            for (int i = 0; i < std::min(a.vertexCount, b.vertexCount); ++i) {
                c.Point("vertex", a.vertices[i], b.vertices[i]);
                c.Point("miterDirection", a.miterDirections[i], b.miterDirections[i]);
            }
            // The element parameters lie in one flat array with an entry for each pair of vertex
            // and style element: 3 vertices and 2 elements make 6. Taking the smaller counts keeps
            // the index within both arrays.
            const int cells =
                std::min(a.vertexCount, b.vertexCount) * std::min(a.styleElementCount, b.styleElementCount);
            for (int i = 0; i < cells; ++i) {
                const DxfMlineElement& x = a.elementParameters[i];
                const DxfMlineElement& y = b.elementParameters[i];
                c.Int("parameterCount", x.parameterCount, y.parameterCount);
                for (int k = 0; k < std::min(x.parameterCount, y.parameterCount); ++k) {
                    c.Real("parameter", x.parameters[k], y.parameters[k]);
                }
            }
        });
        break;
    case DxfEntityTypeImage:
        Fields<DxfEntityImage>(c, dwg, dxf, [](const Compare& c, const DxfEntityImage& a, const DxfEntityImage& b) {
            c.Point("insertionPoint", a.insertionPoint, b.insertionPoint);
            c.Point("uVector", a.uVector, b.uVector);
            c.Point("vVector", a.vVector, b.vVector);
            c.Point2("imageSize", a.imageSize, b.imageSize);
            c.Int("clippingType", a.clippingType, b.clippingType);
            // DXF closes a polygonal boundary by repeating its first vertex.
            const bool closed = a.clippingType != 1 && b.clipVertexCount > 0 &&
                                b.clipVertices[0] == b.clipVertices[b.clipVertexCount - 1];
            // A four-cornered polygon has 4 vertices in the DWG and 5 in the DXF, whose repeated
            // last one is taken off here. The loop below stops at the smaller count, 4, and so
            // never reaches the repeated vertex.
            c.Int("clipVertexCount", a.clipVertexCount, b.clipVertexCount - (closed ? 1 : 0));
            for (int i = 0; i < std::min(a.clipVertexCount, b.clipVertexCount); ++i) {
                c.Point2("clipVertex", a.clipVertices[i], b.clipVertices[i]);
            }
        });
        break;
    case DxfEntityTypeViewport:
        Fields<DxfEntityViewport>(c, dwg, dxf,
                                  [](const Compare& c, const DxfEntityViewport& a, const DxfEntityViewport& b) {
                                      c.Point("center", a.center, b.center);
                                      c.Real("width", a.width, b.width);
                                      c.Real("height", a.height, b.height);
                                      c.Point("viewTarget", a.viewTarget, b.viewTarget);
                                      c.Point("viewDirection", a.viewDirection, b.viewDirection);
                                      c.Real("viewHeight", a.viewHeight, b.viewHeight);
                                      c.Point2("viewCenter", a.viewCenter, b.viewCenter);
                                      c.Angle("twistAngle", a.twistAngle, b.twistAngle);
                                      c.Real("lensLength", a.lensLength, b.lensLength);
                                      c.Int("statusFlags", a.statusFlags, b.statusFlags);
                                      c.Int("circleZoom", a.circleZoom, b.circleZoom);
                                      c.Point2("snapSpacing", a.snapSpacing, b.snapSpacing);
                                      c.Point2("gridSpacing", a.gridSpacing, b.gridSpacing);
                                      // The frozen layers are compared by their number only, not
                                      // by which layers they are.
                                      c.Int("frozenLayerCount", a.frozenLayerCount, b.frozenLayerCount);
                                  });
        break;
    // The three solid kinds share one class that holds their ACIS text, and go through Records
    // because the texts themselves may differ by the release that saved them.
    case DxfEntityType3Dsolid:
    case DxfEntityTypeRegion:
    case DxfEntityTypeBody:
        Fields<DxfEntityAcis>(c, dwg, dxf, [](const Compare& c, const DxfEntityAcis& a, const DxfEntityAcis& b) {
            c.Records("acisData", a.acisData, b.acisData);
        });
        break;
    // A kind without a case has only its type, color and paper space compared here. It still
    // counts as matched in the test.
    default: break;
    }
}

// Every entity of a DXF document by handle: the blocks, their entities,
// the attributes of inserts and the vertices of polylines.
void CollectByHandle(PemdraAPI& document, std::map<uint32_t, DxfEntity*>* byHandle) {
    // Entities are reached only through the blocks that hold them. The map borrows the pointers,
    // so it is valid no longer than the document, and if a handle occurs twice the later entity
    // replaces the earlier.
    for (int i = 0; i < document.blocks.count; ++i) {
        auto* block = static_cast<DxfEntityBlock*>(document.blocks.items[i]);
        (*byHandle)[block->handle] = block;
        for (int j = 0; j < block->entities.count; ++j) {
            auto* entity = static_cast<DxfEntity*>(block->entities.items[j]);
            (*byHandle)[entity->handle] = entity;
            // Stays null for kinds other than inserts and polylines, and the condition of the loop
            // below then ends it before the first round.
            OCObjectList* children = nullptr;
            if (entity->type == DxfEntityTypeInsert) children = &static_cast<DxfEntityInsert*>(entity)->attributes;
            if (entity->type == DxfEntityTypePolyline) children = &static_cast<DxfEntityPolyline*>(entity)->vertices;
            for (int k = 0; children && k < children->count; ++k) {
                auto* child = static_cast<DxfEntity*>(children->items[k]);
                (*byHandle)[child->handle] = child;
                // A DXF vertex without widths has its polyline's, which DWG
                // gives each vertex.
                auto* vertex = child->type == DxfEntityTypeVertex ? static_cast<DxfEntityVertex*>(child) : nullptr;
                // Only a vertex with both widths 0 takes over the polyline's: with 0.5 and 0.5 on
                // the polyline, 0 and 0 become 0.5 and 0.5, while 0 and 0.2 stay. This changes the
                // loaded DXF document itself. The cast of the parent relies on vertices standing
                // only under polylines.
                if (vertex && vertex->startWidth == 0 && vertex->endWidth == 0) {
                    vertex->startWidth = static_cast<DxfEntityPolyline*>(entity)->startWidth;
                    vertex->endWidth = static_cast<DxfEntityPolyline*>(entity)->endWidth;
                }
            }
        }
    }
}

// Reads each drawing twice, from its DWG and from its DXF, pairs the entities by handle and
// gathers the differences of all pairs before it reports them.
TEST(DwgEntityCorpus, EntitiesEqualTheSameDrawingsDxf) {
    if (pemdra_test::TestData().empty()) GTEST_SKIP() << "corpus not found (HV_TESTDATA or ../shared/testdata)";
    for (const std::string& rel : CorpusDwgFiles()) {
        // Drops the last three letters and adds the other extension: dwg/r2000/Arc.dwg becomes
        // dwg/r2000/Arc.dxf.
        const std::string dxfPath = pemdra_test::TestData() + "/" + rel.substr(0, rel.size() - 3) + "dxf";
        // Opening the stream serves as the test of whether the DXF exists. A drawing without one
        // is passed over and is no failure.
        if (!std::ifstream(dxfPath)) continue;
        SCOPED_TRACE(rel);
        ReadDrawing drawing(pemdra_test::TestData() + "/" + rel);
        PemdraAPI dxf;
        // The mask has all its bits set, so no kind of object is left out of the read. ASSERT ends
        // the whole test here, as without the DXF there is nothing to compare.
        ASSERT_EQ(dxf.OpenDxf(dxfPath.c_str(), ~DxfObjectMask(0)), 1);
        std::map<uint32_t, DxfEntity*> byHandle;
        CollectByHandle(dxf, &byHandle);
        std::vector<std::string> differences;
        int matched = 0;
        for (size_t i = 0; i < drawing.entities.size(); ++i) {
            const DxfEntity& entity = *drawing.entities[i];
            const auto found = byHandle.find(entity.handle);
            // An entity that only the DWG holds is passed over, and one that only the DXF holds is
            // never looked at. That the number of entities is right is checked by the counting
            // test, not by this one.
            if (found == byHandle.end()) continue;
            // Where the DXF of the R14 drawing differs by its own save: it
            // gives the handle of model space's BLOCK to an anonymous block,
            // and writes a degree sign as its byte where DWG escapes it.
            if (rel == "dwg/r14/example_r14.dwg" && (entity.handle == 0x20 || entity.handle == 0xD5C)) continue;
            // Counted after the exceptions above, so matched holds only the pairs that are really
            // compared.
            ++matched;
            const char* name = DxfEntityWrittenName(entity.type);
            // A type without a written name gets a question mark, since the name is later printed
            // with %s, which must not be given a null pointer.
            const Compare compare{&differences, name ? name : "?", entity.handle};
            CompareEntity(compare, entity, *found->second);
            // The layer the DWG's handle names is the DXF's layer.
            const DxfTableLayer* layer = drawing.document.FindTableLayer(entity.layerHandle);
            // The layer of a BLOCK is left out of the comparison; the other kinds all have theirs
            // checked.
            if (entity.type != DxfEntityTypeBlock) {
                // A handle that finds no layer is compared as an empty name, so it is reported
                // whenever the DXF names a layer.
                compare.Text("layer", layer ? layer->name : OCString(), found->second->layer);
            }
        }
        // Printed for passing runs too, so that one can see how much of a drawing was in fact
        // compared.
        std::printf("%s: %d of %zu entities matched by handle, %zu differences\n", rel.c_str(), matched,
                    drawing.entities.size(), differences.size());
        // Lists at most the first 40 differences, so that one mistake that touches all entities
        // doesn't flood the output. The full number stands in the line printed above.
        for (size_t i = 0; i < differences.size() && i < 40; ++i) ADD_FAILURE() << differences[i];
        EXPECT_TRUE(differences.empty());
        // Without a single pair there would be no differences either, and the test would pass
        // without having compared anything.
        EXPECT_GT(matched, 0);
    }
}

}  // namespace
