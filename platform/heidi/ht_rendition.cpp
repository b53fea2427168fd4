#include "ht_rendition.h"

#include "ht_camera.h"

HT_Counted* HT_Window_Record::copy() const { return new HT_Window_Record(*this); }
HT_Counted* HT_Color_Record::copy() const { return new HT_Color_Record(*this); }
HT_Counted* HT_Line_Record::copy() const { return new HT_Line_Record(*this); }
HT_Counted* HT_Face_Record::copy() const { return new HT_Face_Record(*this); }
HT_Counted* HT_Marker_Record::copy() const { return new HT_Marker_Record(*this); }
HT_Counted* HT_Mode_Record::copy() const { return new HT_Mode_Record(*this); }

namespace {

template <typename T>
void Share(T* record) {
    if (record) record->retain();
}

template <typename T>
void Drop(T* record) {
    if (record) record->release();
}

}  // namespace

HT_Rendition_Data::HT_Rendition_Data()
    : window(new HT_Window_Record()),
      color(new HT_Color_Record()),
      line(new HT_Line_Record()),
      face(new HT_Face_Record()),
      marker(new HT_Marker_Record()),
      mode(new HT_Mode_Record()) {}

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
    Share(other.data);
    Drop(data);
    data = other.data;
    return *this;
}

HT_Rendition::~HT_Rendition() { Drop(data); }

void HT_Rendition::set_camera(HT_Camera* new_camera) {
    HT_Rendition_Data* writable = HT_Make_Writable(data);
    if (!writable) return;
    Share(new_camera);
    Drop(writable->camera);
    writable->camera = new_camera;
}
