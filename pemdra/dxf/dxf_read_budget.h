// The budget of one document read: the bytes that the arrays its records
// size by counts from the file may still take. Every entry of such an
// array is backed by pairs of the file, and no record keeps more than
// eight bytes of arrays for each byte of the pairs behind them (a
// light-weight polyline's vertex: 40 bytes for at least two pairs of five
// bytes each), so a file of n bytes never needs more than 8n; a damaged
// file whose counts announce more (large counts in a small file, each one
// a full allocation) is refused as a whole instead of being turned into
// memory. Internal to the library; reading is single-threaded (the pair
// file hands out one shared pair), so the budget is module state, active
// only while a document reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace DxfReadBudget {

// Starts a read of a file of fileBytes bytes.
void Begin(uint64_t fileBytes);
// Ends it: counts are no longer charged.
void End();
// Takes the bytes of count entries of entrySize bytes from the budget;
// false, and the file marked damaged, when they do not fit. Always true
// while no read is active.
bool Charge(int64_t count, size_t entrySize);
// A count no record may hold (negative, or past a record's limit) marks
// the file damaged like one past the budget.
void Refuse();
// A count was refused during the active read.
bool Exceeded();

}  // namespace DxfReadBudget
