// The budget of one document read: the bytes that the arrays its records
// size by counts from the file may still take. Every entry of such an
// array is backed by pairs of the file, and no record keeps more than
// eight bytes of arrays for each byte of the pairs behind them (a
// light-weight polyline's vertex: 40 bytes for at least two pairs of five
// bytes each), so a file of n bytes never needs more than 8n; a damaged
// file whose counts announce more (large counts in a small file, each one
// a full allocation) is refused as a whole instead of being turned into
// memory. Internal to the library.
//
// Each read owns its budget. The records size their arrays from inside
// their own pair readers, which know nothing of the read, so a read makes
// its budget the one its thread charges for as long as a Scope lives:
// reads on different threads never share one, and no budget outlives its
// read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pemdra_api.h"

class PEMDRA_API DxfReadBudget {
public:
    // The budget of a file of fileBytes bytes.
    explicit DxfReadBudget(uint64_t fileBytes = 0) { Start(fileBytes); }
    // Starts again, for a file of fileBytes bytes.
    void Start(uint64_t fileBytes);
    DxfReadBudget(const DxfReadBudget&) = delete;
    DxfReadBudget& operator=(const DxfReadBudget&) = delete;

    // Takes the bytes of count entries of entrySize bytes; false, and the
    // file marked damaged, when they do not fit.
    bool Take(int64_t count, size_t entrySize);
    // A count no record may hold (negative, or past a record's limit)
    // marks the file damaged like one past the budget.
    void MarkDamaged() { exceeded_ = true; }
    bool Exceeded() const { return exceeded_; }

    // Makes budget the one this thread's records charge while the scope
    // lives; the one before comes back when it ends.
    class Scope {
    public:
        explicit Scope(DxfReadBudget& budget);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DxfReadBudget* previous_;
    };

    // What the records call: charges the budget of this thread's read,
    // always true when no read is under way.
    static bool Charge(int64_t count, size_t entrySize);
    static void Refuse();

private:
    int64_t left_;
    bool exceeded_;
};
