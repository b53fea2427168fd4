// Reading and writing the scene model's records in the scene file. Each
// record's fields are listed once, beside these functions, for both
// directions; the records themselves know nothing of the format.
//
// Writers write a record (or a whole chunk, where they say so) and answer
// false at the first failed write. Readers take the body of a chunk whose
// tag the caller read, with the version from that tag, and answer false
// for a damaged record.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct Animation;
struct Annotation;
class InstanceRecord;
class Layer;
class LayerGroup;
class LayerList;
class LayerText;
struct Slide;
class ViewDocument;
struct SceneReader;
struct SceneTarget;
struct SceneViewerSettings;

// The animation chunk's body; reading (versions 01 and 02, 01 without the
// matrix) fills a zeroed record, each point's current and captured
// position alike.
bool WriteAnimation(SceneTarget& target, const Animation& animation);
bool ReadAnimation(SceneReader& reader, uint8_t version, Animation& animation);

// The annotation chunk's body; reading takes a record without texts and
// gives each non-empty string a new heap block.
bool WriteAnnotation(SceneTarget& target, const Annotation& annotation);
bool ReadAnnotation(SceneReader& reader, Annotation& annotation);

// The instance form of a layer chunk: name, source layer, matrix.
bool WriteInstance(SceneTarget& target, const InstanceRecord& instance);
bool ReadInstance(SceneReader& reader, InstanceRecord& instance);

// A layer text record: strlen(text) + strlen(faceName) + 105 bytes.
// Reading gives a text of exactly its length, an empty one for none.
uint32_t LayerTextRecordLength(const LayerText& text);
bool WriteLayerText(SceneTarget& target, const LayerText& text);
bool ReadLayerText(SceneReader& reader, LayerText& text);

// Every text record of the layer in order, in one block.
bool SerialiseLayerTexts(const Layer& layer, std::vector<uint8_t>& block);
// n new texts of the layer read one after the other.
bool ReadLayerTexts(SceneReader& reader, Layer& layer, uint32_t n);
// The text chunk of a layer: 0B02 written, 0B01 and 0B02 read.
bool WriteLayerTextChunk(SceneTarget& target, const Layer& layer);
bool ReadLayerTextChunk(SceneReader& reader, Layer& layer);

// The layer chunk in the form the layer needs: the instance form, the
// primitives form (the entities, compressed) or the ordinary form
// (settings, then the vertex chunk at the given precision, the edge,
// triangle and text chunks).
bool WriteLayer(SceneTarget& target, const Layer& layer, uint32_t geometryPrecision);
// The body of a layer chunk: versions 01 to 03 (ordinary), A1 (instance),
// A2 and A3 (primitives, tessellated as they are read).
bool ReadLayer(SceneReader& reader, uint8_t version, Layer& layer);

// The places of a list's layers and groups, found once for a save of all
// its groups.
struct LayerListPlaces {
    explicit LayerListPlaces(const LayerList& list);
    std::unordered_map<const Layer*, uint32_t> layers;
    std::unordered_map<const LayerGroup*, uint32_t> groups;
};

// The group chunk, then the attribute chunk. Members and subgroups are
// stored by their places in the list; one the list does not hold is left
// out.
bool WriteLayerGroup(SceneTarget& target, const LayerGroup& group, const LayerListPlaces& places);
// The group chunk's body, then the attribute chunk. Members name layers of
// the list, subgroups the groups read before this one; any other index
// fails the read.
bool ReadLayerGroup(SceneReader& reader, LayerGroup& group, const LayerList& list);

// The layer-list chunk: every layer in the form it needs, its vertices at
// the list's geometryPrecision, then the groups, the model unit and the
// precision; with showProgress the progress bar follows the layers and
// groups written.
bool WriteLayerList(SceneTarget& target, const LayerList& list, bool showProgress);
// The body of a layer-list chunk of the version (01 to 03), adding its
// layers and groups to the list.
bool ReadLayerList(SceneReader& reader, uint8_t version, LayerList& list, bool showProgress);

// The slide chunk: name, camera, one layer record per layer of the
// document (a layer without a state of this slide is stored with its own),
// options with the viewer preferences, model matrix, light, colours, flags
// and annotations.
bool WriteSlide(SceneTarget& target, const Slide& slide, const ViewDocument& document,
                const SceneViewerSettings& viewer);
// The body of a slide chunk of the version (01 or 02) into a zeroed slide,
// with a layer state for every layer the document holds; the viewer
// preferences of its options go to viewer.
bool ReadSlide(SceneReader& reader, uint8_t version, Slide& slide, const ViewDocument& document,
               SceneViewerSettings& viewer);
