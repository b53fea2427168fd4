/*
 * Defines the one process-wide HEIDI object, whose constructor fills the face pattern table. Ids
 * are handed out under one lock and errors logged under a separate mutex, so neither waits on the
 * other. A report is logged first and then passed to the hook on the calling thread.
 */
#include "heidi_global.h"

HT_API Heidi_Global HEIDI;

void HT_Owned_Lock::lock() {
    mutex_.lock();
    owner_ = std::this_thread::get_id();
}

void HT_Owned_Lock::unlock() {
    // Cleared while the mutex is still held; after the unlock it could wipe the id the next holder
    // has just stored.
    owner_ = std::thread::id();
    mutex_.unlock();
}

bool HT_Owned_Lock::held_by_this_thread() const { return owner_ == std::this_thread::get_id(); }

namespace {

// The patterns are generated, not taken from any table: 0..63 are the
// 64 bit masks of a 2 x 3 cell grid (a hatch family per bit), 64 is solid,
// 65..72 are the eight one-pixel hatches (diagonals, crosses, lines).
void MakeFacePatterns(uint8_t patterns[HT_FACE_PATTERN_COUNT][8]) {
    for (int32_t k = 0; k < 64; ++k) {
        for (int32_t row = 0; row < 8; ++row) {
            uint8_t bits = 0;
            for (int32_t col = 0; col < 8; ++col) {
                // The bands are rows 0..2, 3..5 and 6..7, the last a row shorter. Row 4, column 5
                // is cell 1 * 2 + 1 = 3, so k = 8 gives 0x0f in rows 3..5.
                const int32_t cell = (row / 3) * 2 + col / 4;  // 0..5
                if ((k >> cell) & 1) bits = static_cast<uint8_t>(bits | (0x80 >> col));
            }
            patterns[k][row] = bits;
        }
    }
    for (int32_t row = 0; row < 8; ++row) {
        patterns[64][row] = 0xff;
        patterns[65][row] = static_cast<uint8_t>(0x80 >> row);
        patterns[66][row] = static_cast<uint8_t>(0x01 << row);
        patterns[67][row] = static_cast<uint8_t>((0x80 >> row) | (0x01 << row));
        patterns[68][row] = row == 0 ? 0xff : 0x00;
        patterns[69][row] = 0x80;
        patterns[70][row] = row == 0 ? 0xff : 0x80;
        patterns[71][row] = row % 2 == 0 ? 0xaa : 0x55;
        patterns[72][row] = row % 4 == 0 ? 0xff : 0x88;
    }
}

}  // namespace

Heidi_Global::Heidi_Global() { MakeFacePatterns(face_patterns); }

uint32_t Heidi_Global::new_id() {
    id_lock.lock();
    const uint32_t id = ++id_counter_;
    id_lock.unlock();
    return id;
}

void Heidi_Global::report_error(const char* message) {
    HT_Error_Hook hook = nullptr;
    void* context = nullptr;
    {
        std::lock_guard<std::mutex> guard(error_mutex_);
        errors_.emplace_back(message ? message : "");
        hook = hook_;
        context = hook_context_;
    }
    // Runs from copies and with the mutex released, so a hook may read or clear the log without
    // deadlock. A null message is logged as an empty string but reaches the hook as null.
    if (hook) hook(message, context);
}

void Heidi_Global::set_error_hook(HT_Error_Hook hook, void* context) {
    std::lock_guard<std::mutex> guard(error_mutex_);
    hook_ = hook;
    hook_context_ = context;
}

std::vector<std::string> Heidi_Global::reported_errors() {
    std::lock_guard<std::mutex> guard(error_mutex_);
    return errors_;
}

void Heidi_Global::clear_reported_errors() {
    std::lock_guard<std::mutex> guard(error_mutex_);
    errors_.clear();
}
