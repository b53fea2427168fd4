#include "primitive_batch.h"

// No action queues primitives yet: a batch only stops being pending.
void PrimitiveBatch::Flush() { device = nullptr; }
