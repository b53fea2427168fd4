/*
 * Keeps a rendition's drawing state in reference-counted records that are shared until someone
 * writes. A rendition handle points to one data object, which holds one reference on the camera
 * and on each state record, and these in turn hold references on matrices, lights, textures and
 * the like. Copying at any level copies pointers and adds references; destructors give them back.
 * The record setters edit in place and renew the record's id, so a shared record has to go through
 * HT_Make_Writable first, as set_view does for the data and then the window.
 */
#include "ht_rendition.h"

#include "ht_camera.h"
#include "ht_geometry.h"
#include "ht_image.h"
#include "ht_lighting.h"

namespace {

template <typename T>
void Share(T* record) {
    if (record) record->retain();
}

// The pointer is left as it was, so the caller must overwrite it or be a destructor.
template <typename T>
void Drop(T* record) {
    if (record) record->release();
}

// Points a record's slot at another counted record, taking one reference.
template <typename T>
void Repoint(T*& slot, T* record) {
    // Retaining comes first because the slot may already hold this record with its only reference:
    // the count then goes 1, 2, 1, whereas releasing first would destroy the record about to be
    // stored.
    Share(record);
    Drop(slot);
    slot = record;
}

}  // namespace

HT_Window_Record::HT_Window_Record(const HT_Window_Record& other)
    : HT_Counted(other),
      window_id(other.window_id),
      clip_left(other.clip_left),
      clip_right(other.clip_right),
      clip_bottom(other.clip_bottom),
      clip_top(other.clip_top),
      viewport_x0(other.viewport_x0),
      viewport_x1(other.viewport_x1),
      viewport_y0(other.viewport_y0),
      viewport_y1(other.viewport_y1),
      view(other.view),
      modelling(other.modelling),
      handedness(other.handedness),
      depth_buffering(other.depth_buffering),
      stereo_separation(other.stereo_separation),
      stereo_parallax(other.stereo_parallax),
      clip_region(other.clip_region) {
    // The initialisers copied bare pointers; without these references the two destructors would
    // release the same one twice.
    Share(view);
    Share(modelling);
    Share(clip_region);
}

HT_Window_Record::~HT_Window_Record() {
    Drop(view);
    Drop(modelling);
    Drop(clip_region);
}

HT_Counted* HT_Window_Record::copy() const { return new HT_Window_Record(*this); }

// Builds a new matrix each time, so other holders of the old one keep their view. If allocation
// fails, both the view and the id stay unchanged.
void HT_Window_Record::set_view_from(const HT_Camera& camera) {
    HT_Matrix* matrix = HT_Matrix::allocate();
    if (!matrix) return;
    camera.view_matrix(matrix->elements);
    // No Share follows, as the reference that came with the new matrix becomes the record's own.
    Drop(view);
    view = matrix;
    renew_id();
}

// Null detaches the matrix.
void HT_Window_Record::set_modelling(HT_Matrix* matrix) {
    Repoint(modelling, matrix);
    renew_id();
}

void HT_Window_Record::set_clip_region(HT_Contour_Set_Data* region) {
    Repoint(clip_region, region);
    renew_id();
}

HT_Color_Record::HT_Color_Record(const HT_Color_Record& other)
    : HT_Counted(other),
      drawing(other.drawing),
      contrast(other.contrast),
      background(other.background),
      lights(other.lights),
      material(other.material),
      face_texture(other.face_texture) {
    Share(lights);
    Share(material);
    Share(face_texture);
}

HT_Color_Record::~HT_Color_Record() {
    Drop(lights);
    Drop(material);
    Drop(face_texture);
}

void HT_Color_Record::set_face_texture(HT_Texture_Data* texture) {
    Repoint(face_texture, texture);
    renew_id();
}

HT_Counted* HT_Color_Record::copy() const { return new HT_Color_Record(*this); }

void HT_Color_Record::set_lights(HT_Light_Set* set) {
    Repoint(lights, set);
    renew_id();
}

void HT_Color_Record::set_material(HT_Material* new_material) {
    Repoint(material, new_material);
    renew_id();
}

// These three records hold plain values only, so the implicit copy constructor is enough.
HT_Counted* HT_Line_Record::copy() const { return new HT_Line_Record(*this); }
HT_Counted* HT_Face_Record::copy() const { return new HT_Face_Record(*this); }
HT_Counted* HT_Marker_Record::copy() const { return new HT_Marker_Record(*this); }

HT_Mode_Record::HT_Mode_Record(const HT_Mode_Record& other)
    : HT_Counted(other),
      pattern_mode(other.pattern_mode),
      shading(other.shading),
      flags(other.flags),
      texture_options(other.texture_options),
      clip_planes(other.clip_planes),
      cull_back_faces(other.cull_back_faces) {
    Share(clip_planes);
}

HT_Mode_Record::~HT_Mode_Record() { Drop(clip_planes); }

HT_Counted* HT_Mode_Record::copy() const { return new HT_Mode_Record(*this); }

void HT_Mode_Record::set_clip_planes(HT_Clip_Plane_Set* set) {
    Repoint(clip_planes, set);
    renew_id();
}

// Each new record starts with a count of 1, which serves as this object's reference; the camera
// stays null until one is set.
HT_Rendition_Data::HT_Rendition_Data()
    : window(new HT_Window_Record()),
      color(new HT_Color_Record()),
      line(new HT_Line_Record()),
      face(new HT_Face_Record()),
      marker(new HT_Marker_Record()),
      mode(new HT_Mode_Record()) {}

// The new data shares every record with the old, so making the data writable does not make its
// records writable.
HT_Rendition_Data::HT_Rendition_Data(const HT_Rendition_Data& other)
    : HT_Counted(other),
      camera(other.camera),
      window(other.window),
      color(other.color),
      line(other.line),
      face(other.face),
      marker(other.marker),
      mode(other.mode) {
    Share(camera);
    Share(window);
    Share(color);
    Share(line);
    Share(face);
    Share(marker);
    Share(mode);
}

HT_Rendition_Data::~HT_Rendition_Data() {
    Drop(camera);
    Drop(window);
    Drop(color);
    Drop(line);
    Drop(face);
    Drop(marker);
    Drop(mode);
}

HT_Counted* HT_Rendition_Data::copy() const { return new HT_Rendition_Data(*this); }

HT_Rendition::HT_Rendition() : data(new HT_Rendition_Data()) {}

HT_Rendition::HT_Rendition(const HT_Rendition& other) : data(other.data) { Share(data); }

HT_Rendition& HT_Rendition::operator=(const HT_Rendition& other) {
    // Taking the new reference first keeps self-assignment from destroying the data when this
    // handle is its sole holder.
    Share(other.data);
    Drop(data);
    data = other.data;
    return *this;
}

HT_Rendition::~HT_Rendition() { Drop(data); }

void HT_Rendition::set_camera(HT_Camera* new_camera) {
    // May redirect this handle to a private copy, so that other renditions keep their camera.
    HT_Rendition_Data* writable = HT_Make_Writable(data);
    if (!writable) return;
    Repoint(writable->camera, new_camera);
}

void HT_Rendition::set_view(HT_Camera* new_camera) {
    // Runs before the window is touched because it unshares the data; replacing the window slot in
    // shared data would change the view of other renditions too.
    set_camera(new_camera);
    // A null camera clears the camera but leaves the window's last view matrix in place. The
    // second test stops when the new camera could not be stored.
    if (!new_camera || data->camera != new_camera) return;
    // A new view is a new window record: a driver keyed on its id reloads.
    if (HT_Make_Writable(data->window)) data->window->set_view_from(*new_camera);
}
