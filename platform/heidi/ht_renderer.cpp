/*
 * Sets up a renderer's options and action slots, and runs establish, picture and update calls
 * along a chain of renderers. The calls ending in _all start at this renderer and follow
 * header.next_renderer, making the single call on each one; the single versions here do nothing. A
 * device answers with options and a table held as its own members instead of the header's.
 */
#include "ht_renderer.h"

#include "hd_standard_draw.h"

void ActionSlot::set(void* new_owner, HT_Action_Function new_function, int32_t new_extra) {
    if (!new_function) {
        // Only the flag is cleared; owner, function and extra keep their old values, so is_set
        // must be tested before they are used.
        is_set = false;
        return;
    }
    owner = new_owner;
    function = new_function;
    extra = new_extra;
    is_set = true;
}

HT_Renderer_Data::HT_Renderer_Data() : header{}, actions{} {
    header.option_tables[0] = new HT_Option_Table();
    header.option_tables[1] = new HT_Option_Table();
    header.current_options = new HT_Renderer_Options();
    // Installed last, once the option tables and current options exist.
    HD_Install_Standard_Actions(*this);
}

// Frees only what the constructor allocated; renderers further along the chain are left alone.
HT_Renderer_Data::~HT_Renderer_Data() {
    delete header.option_tables[0];
    delete header.option_tables[1];
    delete header.current_options;
}

HT_Renderer_Options* HT_Renderer_Data::renderer_options() { return header.current_options; }
const HT_Renderer_Options* HT_Renderer_Data::renderer_options() const { return header.current_options; }

// The framework keeps the options as the host set them.
void HT_Renderer_Data::optimize_current_options() {}
void HT_Renderer_Data::optimize_current_renderer_options() {}

HT_Option_Table* HT_Renderer_Data::option_table() { return header.option_tables[1]; }

int32_t HT_Renderer_Data::establish() { return 0; }

int32_t HT_Renderer_Data::establish_all() {
    int32_t result = 0;
    for (auto* r = this; r; r = static_cast<HT_Renderer_Data*>(r->header.next_renderer)) {
        // A failure is remembered but does not stop the walk, so later renderers are still
        // established.
        if (r->establish() != 0) result = -1;
    }
    return result;
}

void HT_Renderer_Data::begin_picture(HT_Document_Info*) {}

void HT_Renderer_Data::begin_picture_all(HT_Document_Info* info) {
    // Only the renderer the call starts from counts the depth. It rises before the first
    // begin_picture and falls after the last end_picture, so both calls must be paired on the same
    // renderer.
    ++header.picture_depth;
    for (auto* r = this; r; r = static_cast<HT_Renderer_Data*>(r->header.next_renderer)) r->begin_picture(info);
}

void HT_Renderer_Data::end_picture() {}

void HT_Renderer_Data::end_picture_all() {
    for (auto* r = this; r; r = static_cast<HT_Renderer_Data*>(r->header.next_renderer)) r->end_picture();
    --header.picture_depth;
}

void HT_Renderer_Data::update(const HT_Int_Rectangle&) {}

void HT_Renderer_Data::update_all(const HT_Int_Rectangle& rectangle) {
    for (auto* r = this; r; r = static_cast<HT_Renderer_Data*>(r->header.next_renderer)) r->update(rectangle);
}

void HT_Renderer_Data::no_op() {}

HT_Device_Data::HT_Device_Data() = default;
HT_Device_Data::~HT_Device_Data() = default;

// Points into the device itself, so the caller must not delete it or keep it past the device's
// life.
HT_Renderer_Options* HT_Device_Data::renderer_options() { return &offered_options; }
const HT_Renderer_Options* HT_Device_Data::renderer_options() const { return &offered_options; }

void HT_Device_Data::optimize_current_options() {}

HT_Option_Table* HT_Device_Data::option_table() { return &device_option_table; }
