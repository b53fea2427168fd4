// The header-variables section of a DWG file, R13 to R2000, read in the
// format's order into the document's DxfHeader. Values the record has no
// field for are read and dropped; so are the handle references of the
// current layer, styles and table controls, which the record keeps by
// name and a DWG gives by handle.
#include "dwg_header_variables.h"

#include <cstdint>

#include "dwg_fields.h"
#include "dwg_read_context.h"
#include "dxf_header.h"

namespace {

// The header's fields, with its dates and the dropping of values it
// does not keep.
struct HeaderFields : DwgFields {
    // A day count and a millisecond count as days with their fraction.
    void Date(double& field) {
        int32_t days = 0;
        int32_t milliseconds = 0;
        if (in.GetBL(&days) && in.GetBL(&milliseconds)) field = days + milliseconds / 86400000.0;
    }

    // n values of one kind read and dropped.
    template <class T>
    void Drop(void (DwgFields::*read)(T&), int n = 1) {
        T value{};
        for (int i = 0; i < n; ++i) (this->*read)(value);
    }
};

// The variables of paper space, then of model space: the same run for
// each, into its own fields.
struct SpaceVariables {
    OCPoint3D& insertionBase;
    OCPoint3D& extentsMin;
    OCPoint3D& extentsMax;
    OCPoint2D& limitsMin;
    OCPoint2D& limitsMax;
    double& elevation;
    OCPoint3D& ucsOrigin;
    OCPoint3D& ucsXAxis;
    OCPoint3D& ucsYAxis;
    uint32_t& ucsHandle;
    int32_t& ucsOrthoView;
    OCPoint3D& top;
    OCPoint3D& bottom;
    OCPoint3D& left;
    OCPoint3D& right;
    OCPoint3D& front;
    OCPoint3D& back;
};

void ReadSpace(HeaderFields& f, bool r2000, const SpaceVariables& v) {
    f.P3(v.insertionBase);
    f.P3(v.extentsMin);
    f.P3(v.extentsMax);
    f.P2(v.limitsMin);
    f.P2(v.limitsMax);
    f.BD(v.elevation);
    f.P3(v.ucsOrigin);
    f.P3(v.ucsXAxis);
    f.P3(v.ucsYAxis);
    f.H(v.ucsHandle);
    if (!r2000) return;
    f.Drop(&DwgFields::H);  // the orthographic reference
    f.BS(v.ucsOrthoView);
    f.Drop(&DwgFields::H);  // the base UCS
    for (OCPoint3D* origin : {&v.top, &v.bottom, &v.left, &v.right, &v.front, &v.back}) f.P3(*origin);
}

}  // namespace

void DwgReadHeaderVariables(DwgReadContext& read, DwgBitReader& in, DxfHeader& h) {
    HeaderFields f{{in}};
    const bool r2000 = read.version == 15;

    // Values of the format that the record does not keep.
    f.Drop(&DwgFields::BD, 4);
    f.Drop(&DwgFields::T, 4);
    f.Drop(&DwgFields::BL, 2);
    if (!r2000) f.Drop(&DwgFields::BS);
    f.Drop(&DwgFields::H);

    f.B(h.DIMASO);
    f.B(h.DIMSHO);
    if (!r2000) f.Drop(&DwgFields::B);  // DIMSAV
    for (int32_t* field :
         {&h.PLINEGEN, &h.ORTHOMODE, &h.REGENMODE, &h.FILLMODE, &h.QTEXTMODE, &h.PSLTSCALE, &h.LIMCHECK})
        f.B(*field);
    if (!r2000) f.B(h.BLIPMODE);
    for (int32_t* field : {&h.USRTIMER, &h.SKPOLY, &h.ANGDIR, &h.SPLFRAME}) f.B(*field);
    if (!r2000) {
        f.B(h.ATTREQ);
        f.B(h.ATTDIA);
    }
    f.B(h.MIRRTEXT);
    f.B(h.WORLDVIEW);
    if (!r2000) f.Drop(&DwgFields::B);  // WIREFRAME
    f.B(h.TILEMODE);
    f.B(h.PLIMCHECK);
    f.B(h.VISRETAIN);
    if (!r2000) f.B(h.DELOBJ);
    f.B(h.DISPSILH);
    f.Drop(&DwgFields::B);  // PELLIPSE
    f.BS(read.version == 12 ? h.SAVEIMAGES : h.PROXYGRAPHICS);
    if (!r2000) f.BS(h.DRAGMODE);
    for (int32_t* field : {&h.TREEDEPTH, &h.LUNITS, &h.LUPREC, &h.AUNITS, &h.AUPREC}) f.BS(*field);
    if (!r2000) f.BS(h.OSMODE);
    f.BS(h.ATTMODE);
    if (!r2000) f.BS(h.COORDS);
    f.BS(h.PDMODE);
    if (!r2000) f.BS(h.PICKSTYLE);
    for (int32_t* field :
         {&h.USERI1, &h.USERI2, &h.USERI3, &h.USERI4, &h.USERI5, &h.SPLINESEGS, &h.SURFU, &h.SURFV, &h.SURFTYPE,
          &h.SURFTAB1, &h.SURFTAB2, &h.SPLINETYPE, &h.SHADEDGE, &h.SHADEDIF, &h.UNITMODE, &h.MAXACTVP})
        f.BS(*field);
    f.Drop(&DwgFields::BS);  // ISOLINES
    f.BS(h.CMLJUST);
    f.Drop(&DwgFields::BS);  // TEXTQLTY
    for (double* field : {&h.LTSCALE, &h.TEXTSIZE, &h.TRACEWID, &h.SKETCHINC, &h.FILLETRAD, &h.THICKNESS, &h.ANGBASE,
                          &h.PDSIZE, &h.PLINEWID, &h.USERR1, &h.USERR2, &h.USERR3, &h.USERR4, &h.USERR5, &h.CHAMFERA,
                          &h.CHAMFERB, &h.CHAMFERC, &h.CHAMFERD})
        f.BD(*field);
    f.Drop(&DwgFields::BD);  // FACETRES
    f.BD(h.CMLSCALE);
    f.BD(h.CELTSCALE);
    f.T(h.MENU);
    for (double* field : {&h.TDCREATE, &h.TDUPDATE, &h.TDINDWG, &h.TDUSRTIMER}) f.Date(*field);
    f.BS(h.CECOLOR);
    f.H(h.HANDSEED);
    f.Drop(&DwgFields::H, 5);  // current layer, text style, linetype, dimension style, multiline style
    if (r2000) f.BD(h.PSVPSCALE);

    ReadSpace(f, r2000,
              {h.PINSBASE, h.PEXTMIN, h.PEXTMAX, h.PLIMMIN, h.PLIMMAX, h.PELEVATION, h.PUCSORG, h.PUCSXDIR, h.PUCSYDIR,
               h.PUCSNAMEHANDLE, h.PUCSORTHOVIEW, h.PUCSORGTOP, h.PUCSORGBOTTOM, h.PUCSORGLEFT, h.PUCSORGRIGHT,
               h.PUCSORGFRONT, h.PUCSORGBACK});
    ReadSpace(f, r2000,
              {h.INSBASE, h.EXTMIN, h.EXTMAX, h.LIMMIN, h.LIMMAX, h.ELEVATION, h.UCSORG, h.UCSXDIR, h.UCSYDIR,
               h.UCSNAMEHANDLE, h.UCSORTHOVIEW, h.UCSORGTOP, h.UCSORGBOTTOM, h.UCSORGLEFT, h.UCSORGRIGHT, h.UCSORGFRONT,
               h.UCSORGBACK});
    if (r2000) {
        f.T(h.DIMPOST);
        f.T(h.DIMAPOST);
    } else {
        for (int32_t* field : {&h.DIMTOL, &h.DIMLIM, &h.DIMTIH, &h.DIMTOH, &h.DIMSE1, &h.DIMSE2, &h.DIMALT, &h.DIMTOFL,
                               &h.DIMSAH, &h.DIMTIX, &h.DIMSOXD})
            f.B(*field);
        f.RC(h.DIMALTD);
        f.RC(h.DIMZIN);
        f.B(h.DIMSD1);
        f.B(h.DIMSD2);
        f.RC(h.DIMTOLJ);
        f.RC(h.DIMJUST);
        f.RC(h.DIMFIT);
        f.B(h.DIMUPT);
        for (int32_t* field : {&h.DIMTZIN, &h.DIMALTZ, &h.DIMALTTZ, &h.DIMTAD}) f.RC(*field);
        for (int32_t* field : {&h.DIMUNIT, &h.DIMAUNIT, &h.DIMDEC, &h.DIMTDEC, &h.DIMALTU, &h.DIMALTTD}) f.BS(*field);
        f.Drop(&DwgFields::H);  // dimension text style
    }
    for (double* field :
         {&h.DIMSCALE, &h.DIMASZ, &h.DIMEXO, &h.DIMDLI, &h.DIMEXE, &h.DIMRND, &h.DIMDLE, &h.DIMTP, &h.DIMTM})
        f.BD(*field);
    if (r2000) {
        for (int32_t* field : {&h.DIMTOL, &h.DIMLIM, &h.DIMTIH, &h.DIMTOH, &h.DIMSE1, &h.DIMSE2}) f.B(*field);
        for (int32_t* field : {&h.DIMTAD, &h.DIMZIN, &h.DIMAZIN}) f.BS(*field);
    }
    for (double* field : {&h.DIMTXT, &h.DIMCEN, &h.DIMTSZ, &h.DIMALTF, &h.DIMLFAC, &h.DIMTVP, &h.DIMTFAC, &h.DIMGAP})
        f.BD(*field);
    if (!r2000) {
        for (OCString* field : {&h.DIMPOST, &h.DIMAPOST, &h.DIMBLK, &h.DIMBLK1, &h.DIMBLK2}) f.T(*field);
    } else {
        f.BD(h.DIMALTRND);
        f.B(h.DIMALT);
        f.BS(h.DIMALTD);
        for (int32_t* field : {&h.DIMTOFL, &h.DIMSAH, &h.DIMTIX, &h.DIMSOXD}) f.B(*field);
    }
    for (int32_t* field : {&h.DIMCLRD, &h.DIMCLRE, &h.DIMCLRT}) f.BS(*field);
    if (r2000) {
        for (int32_t* field : {&h.DIMADEC, &h.DIMDEC, &h.DIMTDEC, &h.DIMALTU, &h.DIMALTTD, &h.DIMAUNIT}) f.BS(*field);
        f.Drop(&DwgFields::BS);  // DIMFRAC
        for (int32_t* field : {&h.DIMLUNIT, &h.DIMDSEP, &h.DIMTMOVE, &h.DIMJUST}) f.BS(*field);
        f.B(h.DIMSD1);
        f.B(h.DIMSD2);
        for (int32_t* field : {&h.DIMTOLJ, &h.DIMTZIN, &h.DIMALTZ, &h.DIMALTTZ}) f.BS(*field);
        f.B(h.DIMUPT);
        f.BS(h.DIMATFIT);
        f.Drop(&DwgFields::H, 5);  // dimension text style, leader and arrow blocks
        f.BS(h.DIMLWD);
        f.BS(h.DIMLWE);
    }
    f.Drop(&DwgFields::H, 13);  // table controls and dictionaries
    if (r2000) {
        f.Drop(&DwgFields::BS, 2);  // TSTACKALIGN, TSTACKSIZE
        f.T(h.HYPERLINKBASE);
        f.Drop(&DwgFields::T);     // STYLESHEET
        f.Drop(&DwgFields::H, 3);  // layout, plot-settings and plot-style dictionaries
        int32_t flags = 0;
        if (in.GetBL(&flags)) {
            h.ENDCAPS = flags & 0x60;
            h.JOINSTYLE = flags & 0x180;
            h.LWDISPLAY = (flags & 0x200) ? 0 : 1;
            h.XEDIT = (flags & 0x400) ? 0 : 1;
            h.EXTNAMES = flags & 0x800;
            h.PSTYLEMODE = flags & 0x2000;
        }
        f.BS(h.INSUNITS);
        f.BS(h.CEPSNTYPE);
        if (h.CEPSNTYPE == 3) f.H(h.CEPSNID);
        f.T(h.FINGERPRINTGUID);
        f.T(h.VERSIONGUID);
    }
    f.Drop(&DwgFields::H, 5);  // paper-space and model-space blocks, BYLAYER, BYBLOCK and CONTINUOUS
    f.Drop(&DwgFields::BS, 4);
}
