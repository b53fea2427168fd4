// The renderer and device bases that a driver derives from, their virtual
// slots, and the action table through which the framework calls a
// renderer's drawing routines.
//
// Action slot k lies at byte 36 + 16k of HT_Renderer_Data in the 32-bit
// layout; drivers name slots by that byte position (HT_Action_Index).
// The base fills every slot with the framework's own routine for the kind
// (HD_Standard_Draw_...), which a driver replaces with its own action.
#pragma once

#include <cstdint>

#include "heidi_api.h"
#include "ht_object.h"
#include "ht_option.h"

class HT_Rendition;

struct HT_Int_Rectangle {
    int32_t left;
    int32_t right;
    int32_t bottom;
    int32_t top;
};

struct HT_Document_Info {
    const char* title;
};

struct HT_Renderer_Options {
    int32_t window_width = 0;
    int32_t window_height = 0;
    int32_t window_x = 0;
    int32_t window_y = 0;
    int32_t buffer_depth = 0;
    float pixel_aspect = 1.0f;
    int32_t color_system = 0;
    bool alpha_blending = false;
    bool backing_store = false;
    bool double_buffer = false;
    bool complex_clip = false;
};

struct HT_Device_Options {
    void* window_id = nullptr;   // the window (HWND)
    void* context_id = nullptr;  // its device context (HDC)
};

// A generic action; the framework casts it to the kind's own signature,
// (renderer, rendition, primitive arguments...).
using HT_Action_Function = void (*)();

struct HT_API ActionSlot {
    void* owner;
    HT_Action_Function function;
    int32_t extra;
    bool is_set;

    // Fills the slot {owner, function, extra, set}; a null function only
    // clears the set flag.
    void set(void* new_owner, HT_Action_Function new_function, int32_t new_extra);
};

inline constexpr int32_t HT_ACTION_TABLE_START = 36;
inline constexpr int32_t HT_ACTION_SLOT_BYTES = 16;
inline constexpr int32_t HT_ACTION_COUNT = 106;  // up to byte 1716

// The slot index of the action at a byte position of the 32-bit layout.
constexpr int32_t HT_Action_Index(int32_t byte_position) {
    return (byte_position - HT_ACTION_TABLE_START) / HT_ACTION_SLOT_BYTES;
}

// The fields that lie between the counted base and the action table.
struct HT_Renderer_Header {
    void* next_renderer;                // the renderers the *_all slots walk
    HT_Option_Table* option_tables[2];  // both filled, the second one read
    HT_Renderer_Options* current_options;
    int32_t picture_depth;  // nesting of begin_picture_all
    uint32_t flags;
};

class HT_API HT_Renderer_Data : public HT_Counted {
public:
    HT_Renderer_Data();
    HT_Renderer_Data(const HT_Renderer_Data&) = delete;
    ~HT_Renderer_Data() override;

    virtual HT_Renderer_Options* renderer_options();              // slot 2
    virtual const HT_Renderer_Options* renderer_options() const;  // slot 3
    virtual void optimize_current_options();                      // slot 4
    virtual void optimize_current_renderer_options();             // slot 5
    virtual HT_Option_Table* option_table();                      // slot 6
    virtual int32_t establish();                                  // slot 7
    virtual int32_t establish_all();                              // slot 8
    virtual void begin_picture(HT_Document_Info* info);           // slot 9
    virtual void begin_picture_all(HT_Document_Info* info);       // slot 10
    virtual void end_picture();                                   // slot 11
    virtual void end_picture_all();                               // slot 12
    virtual void update(const HT_Int_Rectangle& rectangle);       // slot 13
    virtual void update_all(const HT_Int_Rectangle& rectangle);   // slot 14
    virtual void no_op();                                         // slot 15

    HT_Renderer_Header header;
    ActionSlot actions[HT_ACTION_COUNT];

    HT_Option_Table& first_options() { return *header.option_tables[0]; }
    HT_Option_Table& second_options() { return *header.option_tables[1]; }
    HT_Renderer_Options& current_options() { return *header.current_options; }
    ActionSlot& action_at(int32_t byte_position) { return actions[HT_Action_Index(byte_position)]; }
    const ActionSlot& action_at(int32_t byte_position) const { return actions[HT_Action_Index(byte_position)]; }
};

class HT_API HT_Device_Data : public HT_Renderer_Data {
public:
    HT_Device_Data();
    ~HT_Device_Data() override;

    HT_Renderer_Options* renderer_options() override;
    const HT_Renderer_Options* renderer_options() const override;
    void optimize_current_options() override;
    HT_Option_Table* option_table() override;

    HT_Option_Table device_option_table;
    HT_Renderer_Options offered_options;
    HT_Device_Options device_options;
};

#if defined(_WIN32) && !defined(_WIN64)
// The records a driver shares with the framework, in the 32-bit layout.
static_assert(sizeof(ActionSlot) == 16, "an action slot is 16 bytes");
static_assert(sizeof(HT_Counted) == 12, "vtable pointer, count, id");
static_assert(sizeof(HT_Counted) + sizeof(HT_Renderer_Header) == HT_ACTION_TABLE_START,
              "the action table starts at byte 36");
#endif
