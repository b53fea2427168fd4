// DxfTableDimstyle: one entry of the dimension-style table, the named set
// of dimension variables that dimensions, leaders and tolerances point to.
// Each field holds the variable of its name, as read (no unit conversion).
// It is written with the common pairs only.
#pragma once

#include <cstdint>

#include "dxf_table.h"

class DxfEntityBlock;

class PEMDRA_API DxfTableDimstyle : public DxfTable {
public:
    OCString dimpost;             // 3
    OCString dimapost;            // 4
    OCString dimblkName;          // 5
    OCString dimblk1Name;         // 6
    OCString dimblk2Name;         // 7
    double dimscale;              // 40
    double dimasz;                // 41
    double dimexo;                // 42
    double dimdli;                // 43
    double dimexe;                // 44
    double dimrnd;                // 45
    double dimdle;                // 46
    double dimtp;                 // 47
    double dimtm;                 // 48
    int32_t dimtol;               // 71
    int32_t dimlim;               // 72
    int32_t dimtih;               // 73
    int32_t dimtoh;               // 74
    int32_t dimse1;               // 75
    int32_t dimse2;               // 76
    int32_t dimtad;               // 77
    int32_t dimzin;               // 78
    int32_t dimazin;              // 79
    double dimtxt;                // 140
    double dimcen;                // 141
    double dimtsz;                // 142
    double dimaltf;               // 143
    double dimlfac;               // 144
    double dimtvp;                // 145
    double dimtfac;               // 146
    double dimgap;                // 147
    double dimaltrnd;             // 148
    int32_t dimalt;               // 170
    int32_t dimaltd;              // 171
    int32_t dimtofl;              // 172
    int32_t dimsah;               // 173
    int32_t dimtix;               // 174
    int32_t dimsoxd;              // 175
    int32_t dimclrd;              // 176
    int32_t dimclre;              // 177
    int32_t dimclrt;              // 178
    int32_t dimadec;              // 179
    int32_t dimunit;              // 270
    int32_t dimdec;               // 271
    int32_t dimtdec;              // 272
    int32_t dimaltu;              // 273
    int32_t dimalttd;             // 274
    int32_t dimaunit;             // 275
    int32_t dimfrac;              // 276
    int32_t dimlunit;             // 277
    int32_t dimdsep;              // 278
    int32_t dimtmove;             // 279
    int32_t dimjust;              // 280
    int32_t dimsd1;               // 281
    int32_t dimsd2;               // 282
    int32_t dimtolj;              // 283
    int32_t dimtzin;              // 284
    int32_t dimaltz;              // 285
    int32_t dimalttz;             // 286
    int32_t dimfit;               // 287
    int32_t dimupt;               // 288
    uint32_t dimtxstyHandle;      // 340
    uint32_t dimldrblkHandle;     // 341
    uint32_t dimblkHandle;        // 342
    uint32_t dimblk1Handle;       // 343
    uint32_t dimblk2Handle;       // 344
    int32_t dimlwd;               // 371
    int32_t dimlwe;               // 372
    DxfTableStyle* textStyle;     // not owned: the STYLE of dimtxstyHandle
    DxfEntityBlock* leaderBlock;  // not owned: the block of dimldrblkHandle
    DxfEntityBlock* dimblk;       // not owned: by dimblkHandle, else by dimblkName
    DxfEntityBlock* dimblk1;      // not owned: by dimblk1Handle, else by dimblk1Name
    DxfEntityBlock* dimblk2;      // not owned: by dimblk2Handle, else by dimblk2Name

    DxfTableDimstyle();
    ~DxfTableDimstyle() override;
    bool GetTable(DxfPair* pair) override;
};
