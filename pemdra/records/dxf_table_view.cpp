/*
 * Reads the UCS, VIEW and VPORT entries and writes the VPORT back. Each GetTable matches the
 * pair's code against tables of points, numbers and handles, and passes what is left to DxfTable.
 * Angles go around those tables because they are converted from the file's degrees on the way in,
 * and back again in Write. The same code can mean different things in the three records, so a
 * table cannot be copied from one to another. Handles are stored as read, and the record pointers
 * beside them stay null here.
 */
#include "dxf_table_view.h"

#include "dxf_file.h"
#include "dxf_table_fields.h"
#include "utils.h"

// --- UCS

DxfTableUcs::DxfTableUcs()
    : xAxis(1, 0, 0),
      yAxis(0, 1, 0),
      orthographicType(0),
      code79(0),
      elevation(0.0),
      baseUcsHandle(0),
      baseUcs(nullptr) {
    // Assigned in the body because type is a member of DxfTable, which this class's initializer
    // list cannot name.
    type = DxfTableTypeUcs;
}

DxfTableUcs::~DxfTableUcs() {}

bool DxfTableUcs::GetTable(DxfPair* pair) {
    using R = DxfTableUcs;
    // A point is listed by the code of its X alone; Y and Z follow at 10 and 20 above it, so the
    // origin listed as 10 also covers 20 and 30.
    static constexpr DxfPoint3Field<R> points[] = {
        {10, &R::origin}, {11, &R::xAxis}, {12, &R::yAxis}, {13, &R::orthographicOrigin}};
    // The orthographic type is under 71 in a UCS entry, while VIEW and VPORT have it under 79 and
    // use 71 for the view mode.
    static constexpr DxfCodeField<R, int32_t> ints[] = {{71, &R::orthographicType}, {79, &R::code79}};
    static constexpr DxfCodeField<R, double> reals[] = {{146, &R::elevation}};
    static constexpr DxfCodeField<R, uint32_t> handles[] = {{346, &R::baseUcsHandle}};
    return TakePoint(*this, points, pair) || TakeInt(*this, ints, pair) || TakeReal(*this, reals, pair) ||
           TakeHandle(*this, handles, pair) || DxfTable::GetTable(pair);
}

// --- VIEW

DxfTableView::DxfTableView()
    : viewDirection(0, 0, 1),
      viewHeight(0.0),
      viewWidth(0.0),
      lensLength(0.0),
      frontClip(0.0),
      backClip(0.0),
      twistAngle(0.0),
      viewMode(0),
      hasUcs(0),
      orthographicType(0),
      ucsXAxis(1, 0, 0),
      ucsYAxis(0, 1, 0),
      elevation(0.0),
      renderMode(0),
      ucsHandle(0),
      baseUcsHandle(0),
      ucs(nullptr),
      baseUcs(nullptr) {
    type = DxfTableTypeView;
}

DxfTableView::~DxfTableView() {}

bool DxfTableView::GetTable(DxfPair* pair) {
    using R = DxfTableView;
    // The centre is a 2D point and has to stay out of points3: it has the codes 10 and 20 and no
    // 30.
    static constexpr DxfPoint2Field<R> points2[] = {{10, &R::center}};
    static constexpr DxfPoint3Field<R> points3[] = {
        {11, &R::viewDirection}, {12, &R::target}, {110, &R::ucsOrigin}, {111, &R::ucsXAxis}, {112, &R::ucsYAxis}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::viewHeight}, {41, &R::viewWidth},
                                                        {42, &R::lensLength}, {43, &R::frontClip},
                                                        {44, &R::backClip},   {146, &R::elevation}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {71, &R::viewMode}, {72, &R::hasUcs}, {79, &R::orthographicType}, {281, &R::renderMode}};
    static constexpr DxfCodeField<R, uint32_t> handles[] = {{345, &R::ucsHandle}, {346, &R::baseUcsHandle}};
    // Kept out of the reals table, which would store the degrees unconverted. A file value of 90
    // is held as about 1.5708. A repeated 50 replaces the earlier angle.
    if (pair->code == 50) {
        twistAngle = Utils::AcadAngle(pair->real);
        return true;
    }
    return TakePoint(*this, points2, pair) || TakePoint(*this, points3, pair) || TakeReal(*this, reals, pair) ||
           TakeInt(*this, ints, pair) || TakeHandle(*this, handles, pair) || DxfTable::GetTable(pair);
}

// --- VPORT

DxfTableVport::DxfTableVport()
    : upperRight(1, 1),
      viewDirection(0, 0, 1),
      viewHeight(0.0),
      aspectRatio(0.0),
      lensLength(0.0),
      frontClip(0.0),
      backClip(0.0),
      snapAngle(0.0),
      twistAngle(0.0),
      ucsVp(0),
      status(0),
      viewportId(0),
      viewMode(0),
      circleZoom(0),
      fastZoom(0),
      ucsIcon(0),
      snapOn(0),
      gridOn(0),
      snapStyle(0),
      snapIsopair(0),
      orthographicType(0),
      ucsXAxis(1, 0, 0),
      ucsYAxis(0, 1, 0),
      elevation(0.0),
      renderMode(0),
      ucsHandle(0),
      baseUcsHandle(0),
      ucs(nullptr),
      baseUcs(nullptr) {
    // The members set above are what an entry without the matching pairs keeps: an upper right
    // corner of (1, 1), a view along +Z and UCS axes along X and Y. The points not listed there
    // get their own type's default.
    type = DxfTableTypeVport;
}

DxfTableVport::~DxfTableVport() {}

bool DxfTableVport::GetTable(DxfPair* pair) {
    using R = DxfTableVport;
    // Codes 10 to 15 are 2D here and the 3D points begin at 16, so the view direction is under 16,
    // not under 11 as in a VIEW entry.
    static constexpr DxfPoint2Field<R> points2[] = {{10, &R::lowerLeft}, {11, &R::upperRight},  {12, &R::viewCenter},
                                                    {13, &R::snapBase},  {14, &R::snapSpacing}, {15, &R::gridSpacing}};
    static constexpr DxfPoint3Field<R> points3[] = {
        {16, &R::viewDirection}, {17, &R::viewTarget}, {110, &R::ucsOrigin}, {111, &R::ucsXAxis}, {112, &R::ucsYAxis}};
    static constexpr DxfCodeField<R, double> reals[] = {{40, &R::viewHeight}, {41, &R::aspectRatio},
                                                        {42, &R::lensLength}, {43, &R::frontClip},
                                                        {44, &R::backClip},   {146, &R::elevation}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {65, &R::ucsVp},      {68, &R::status},    {69, &R::viewportId},  {71, &R::viewMode},
        {72, &R::circleZoom}, {73, &R::fastZoom},  {74, &R::ucsIcon},     {75, &R::snapOn},
        {76, &R::gridOn},     {77, &R::snapStyle}, {78, &R::snapIsopair}, {79, &R::orthographicType},
        {281, &R::renderMode}};
    static constexpr DxfCodeField<R, uint32_t> handles[] = {{345, &R::ucsHandle}, {346, &R::baseUcsHandle}};
    // Code 50 is the snap angle in this record and the twist angle is 51, whereas a VIEW entry has
    // its twist under 50. The conditional picks the member to assign, and both go through the same
    // conversion.
    if (pair->code == 50 || pair->code == 51) {
        (pair->code == 50 ? snapAngle : twistAngle) = Utils::AcadAngle(pair->real);
        return true;
    }
    return TakePoint(*this, points2, pair) || TakePoint(*this, points3, pair) || TakeReal(*this, reals, pair) ||
           TakeInt(*this, ints, pair) || TakeHandle(*this, handles, pair) || DxfTable::GetTable(pair);
}

// Writes the common pairs, then the points, reals and integers, then the pairs that depend on the
// version. The conditions run left to right and stop at the first failure, so their order is the
// order of pairs in the file. On false, the pairs before the failing one have already been handed
// to the file.
bool DxfTableVport::Write(DxfFile* file, unsigned version, int precision) {
    const int p = precision;
    if (!DxfTable::Write(file, version, precision)) return false;
    if (!WritePoint(file, 10, lowerLeft, p) || !WritePoint(file, 11, upperRight, p) ||
        !WritePoint(file, 12, viewCenter, p) || !WritePoint(file, 13, snapBase, p) ||
        !WritePoint(file, 14, snapSpacing, p) || !WritePoint(file, 15, gridSpacing, p) ||
        !WritePoint(file, 16, viewDirection, p) || !WritePoint(file, 17, viewTarget, p)) {
        return false;
    }
    // The two angles go back to degrees here; writing the members directly would put radians in
    // the file, and the next read would convert them a second time.
    if (!file->WriteReal(40, viewHeight, p) || !file->WriteReal(41, aspectRatio, p) ||
        !file->WriteReal(42, lensLength, p) || !file->WriteReal(43, frontClip, p) ||
        !file->WriteReal(44, backClip, p) || !file->WriteReal(50, Utils::AngleToAcad(snapAngle), p) ||
        !file->WriteReal(51, Utils::AngleToAcad(twistAngle), p)) {
        return false;
    }
    if (!file->WriteInt(71, viewMode) || !file->WriteInt(72, circleZoom) || !file->WriteInt(73, fastZoom) ||
        !file->WriteInt(74, ucsIcon) || !file->WriteInt(75, snapOn) || !file->WriteInt(76, gridOn) ||
        !file->WriteInt(77, snapStyle) || !file->WriteInt(78, snapIsopair)) {
        return false;
    }
    // Below version 3 the record is complete at this point, so this is success and not a failure.
    // The UCS pairs and the render mode are left out.
    if (version < 3) return true;
    if (!file->WriteInt(281, renderMode) || !file->WriteInt(65, ucsVp) || !WritePoint(file, 110, ucsOrigin, p) ||
        !WritePoint(file, 111, ucsXAxis, p) || !WritePoint(file, 112, ucsYAxis, p) ||
        !file->WriteInt(79, orthographicType) || !file->WriteReal(146, elevation, p)) {
        return false;
    }
    // A handle of 0 means no reference, and its pair is omitted rather than written as 0.
    if (ucsHandle != 0 && !file->WriteHex(345, ucsHandle)) return false;
    // With no base UCS the result is true without a write; otherwise it is the result of the last
    // write.
    return baseUcsHandle == 0 || file->WriteHex(346, baseUcsHandle);
}
