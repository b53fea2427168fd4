/*
 * Reads a dimension-style entry by looking up each pair's code in fixed tables that tie a code to
 * a member. GetTable tries the text, real, integer and handle tables in turn and leaves a code
 * found in none of them to DxfTable. The constructor supplies the values that remain when the
 * entry omits a pair. Reading stores names and handles; the style and block pointers start null
 * and are not set here.
 */
#include "dxf_table_dimstyle.h"

#include "dxf_file.h"
#include "dxf_table_fields.h"

// dimscale starts at 1.0 and dimlwd and dimlwe at -3, the other numbers at zero. A 0 in one of
// those three was therefore stored later, while a 0 elsewhere may just mean that the pair was
// absent.
DxfTableDimstyle::DxfTableDimstyle()
    : dimscale(1.0),
      dimasz(0.0),
      dimexo(0.0),
      dimdli(0.0),
      dimexe(0.0),
      dimrnd(0.0),
      dimdle(0.0),
      dimtp(0.0),
      dimtm(0.0),
      dimtol(0),
      dimlim(0),
      dimtih(0),
      dimtoh(0),
      dimse1(0),
      dimse2(0),
      dimtad(0),
      dimzin(0),
      dimazin(0),
      dimtxt(0.0),
      dimcen(0.0),
      dimtsz(0.0),
      dimaltf(0.0),
      dimlfac(0.0),
      dimtvp(0.0),
      dimtfac(0.0),
      dimgap(0.0),
      dimaltrnd(0.0),
      dimalt(0),
      dimaltd(0),
      dimtofl(0),
      dimsah(0),
      dimtix(0),
      dimsoxd(0),
      dimclrd(0),
      dimclre(0),
      dimclrt(0),
      dimadec(0),
      dimunit(0),
      dimdec(0),
      dimtdec(0),
      dimaltu(0),
      dimalttd(0),
      dimaunit(0),
      dimfrac(0),
      dimlunit(0),
      dimdsep(0),
      dimtmove(0),
      dimjust(0),
      dimsd1(0),
      dimsd2(0),
      dimtolj(0),
      dimtzin(0),
      dimaltz(0),
      dimalttz(0),
      dimfit(0),
      dimupt(0),
      dimtxstyHandle(0),
      dimldrblkHandle(0),
      dimblkHandle(0),
      dimblk1Handle(0),
      dimblk2Handle(0),
      dimlwd(-3),
      dimlwe(-3),
      textStyle(nullptr),
      leaderBlock(nullptr),
      dimblk(nullptr),
      dimblk1(nullptr),
      dimblk2(nullptr) {
    type = DxfTableTypeDimstyle;
}

// The style and block pointers are borrowed, so there is nothing to delete.
DxfTableDimstyle::~DxfTableDimstyle() {}

bool DxfTableDimstyle::GetTable(DxfPair* pair) {
    using R = DxfTableDimstyle;
    // Code 5 is a block name in this table, not the handle it is in other records; the handle of a
    // DIMSTYLE comes under 105.
    static constexpr DxfCodeField<R, OCString> texts[] = {
        {3, &R::dimpost}, {4, &R::dimapost}, {5, &R::dimblkName}, {6, &R::dimblk1Name}, {7, &R::dimblk2Name}};
    static constexpr DxfCodeField<R, double> reals[] = {
        {40, &R::dimscale}, {41, &R::dimasz},  {42, &R::dimexo},    {43, &R::dimdli},   {44, &R::dimexe},
        {45, &R::dimrnd},   {46, &R::dimdle},  {47, &R::dimtp},     {48, &R::dimtm},    {140, &R::dimtxt},
        {141, &R::dimcen},  {142, &R::dimtsz}, {143, &R::dimaltf},  {144, &R::dimlfac}, {145, &R::dimtvp},
        {146, &R::dimtfac}, {147, &R::dimgap}, {148, &R::dimaltrnd}};
    static constexpr DxfCodeField<R, int32_t> ints[] = {
        {71, &R::dimtol},    {72, &R::dimlim},    {73, &R::dimtih},   {74, &R::dimtoh},    {75, &R::dimse1},
        {76, &R::dimse2},    {77, &R::dimtad},    {78, &R::dimzin},   {79, &R::dimazin},   {170, &R::dimalt},
        {171, &R::dimaltd},  {172, &R::dimtofl},  {173, &R::dimsah},  {174, &R::dimtix},   {175, &R::dimsoxd},
        {176, &R::dimclrd},  {177, &R::dimclre},  {178, &R::dimclrt}, {179, &R::dimadec},  {270, &R::dimunit},
        {271, &R::dimdec},   {272, &R::dimtdec},  {273, &R::dimaltu}, {274, &R::dimalttd}, {275, &R::dimaunit},
        {276, &R::dimfrac},  {277, &R::dimlunit}, {278, &R::dimdsep}, {279, &R::dimtmove}, {280, &R::dimjust},
        {281, &R::dimsd1},   {282, &R::dimsd2},   {283, &R::dimtolj}, {284, &R::dimtzin},  {285, &R::dimaltz},
        {286, &R::dimalttz}, {287, &R::dimfit},   {288, &R::dimupt},  {371, &R::dimlwd},   {372, &R::dimlwe}};
    static constexpr DxfCodeField<R, uint32_t> handles[] = {{340, &R::dimtxstyHandle},
                                                            {341, &R::dimldrblkHandle},
                                                            {342, &R::dimblkHandle},
                                                            {343, &R::dimblk1Handle},
                                                            {344, &R::dimblk2Handle}};
    // The four tables share no code, so their order is free, but the base must stay last to see
    // just what they refuse. A 371 pair, for example, fails in texts and reals, matches in ints
    // and ends the chain at dimlwd.
    return TakeText(*this, texts, pair) || TakeReal(*this, reals, pair) || TakeInt(*this, ints, pair) ||
           TakeHandle(*this, handles, pair) || DxfTable::GetTable(pair);
}
