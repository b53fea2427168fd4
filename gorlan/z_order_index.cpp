// The z-order index; see z_order_index.h.
#include "z_order_index.h"

#include <algorithm>
#include <cstdlib>

#include "oc_heap.h"

namespace {

constexpr uint32_t EvenBits = 0x55555555;  // the x bits of a key; the odd ones are y's

// The even bits of a key from the low 16 bits of v.
uint32_t Spread(uint32_t v)
{
    v &= 0xFFFF;
    v = (v | (v << 8)) & 0x00FF00FF;
    v = (v | (v << 4)) & 0x0F0F0F0F;
    v = (v | (v << 2)) & 0x33333333;
    v = (v | (v << 1)) & 0x55555555;
    return v;
}

uint32_t Step(double offset, double scale)
{
    const double step = offset * scale;
    if (!(step > 0))
        return 0;
    return step >= 65535 ? 65535 : uint32_t(step);
}

// The bits of the same axis as `bit` below it.
uint32_t SameAxisBelow(int bit)
{
    return (EvenBits << (bit & 1)) & ((uint32_t(1) << bit) - 1);
}

}  // namespace

ZOrderIndex::~ZOrderIndex()
{
    std::free(keys);
    std::free(alive);
}

bool ZOrderIndex::Reserve(int count, double lowX, double lowY, double extent)
{
    keys = static_cast<uint64_t*>(OCHeap::MallocArray(size_t(count), sizeof(uint64_t)));
    alive = static_cast<uint8_t*>(OCHeap::MallocArray(size_t(count), 1));
    if (keys == nullptr || alive == nullptr)
        return false;
    std::fill(alive, alive + count, uint8_t(1));
    size = count;
    minX = lowX;
    minY = lowY;
    scale = extent > 0 ? 65535 / extent : 0;
    return true;
}

// One scale for both axes, so that the curve's cells are square: a long
// thin polygon then runs along the curve instead of across it. A key never
// decreases as x or y grows.
uint32_t ZOrderIndex::Key(double x, double y) const
{
    return Spread(Step(x - minX, scale)) | Spread(Step(y - minY, scale)) << 1;
}

void ZOrderIndex::Sort()
{
    std::sort(keys, keys + size);
}

// Lets the point go; once the keys of points gone outnumber the others,
// they are squeezed out, so that a search never walks more of them than
// of live ones.
void ZOrderIndex::Remove(int point)
{
    if (!alive[point])
        return;
    alive[point] = 0;
    if (++dead * 2 <= size)
        return;
    int64_t kept = 0;
    for (int64_t i = 0; i < size; ++i)
        if (alive[keys[i] & 0xFFFFFFFF])
            keys[kept++] = keys[i];
    size = kept;
    dead = 0;
}

int64_t ZOrderIndex::LowerBound(int64_t from, uint32_t key) const
{
    return std::lower_bound(keys + from, keys + size, uint64_t(key) << 32) - keys;
}

// Whether the key's x lies between those of low and high, and its y too:
// the bits of one axis, taken alone, compare as that axis does.
bool ZOrderIndex::InBox(uint32_t key, uint32_t low, uint32_t high)
{
    const uint32_t x = key & EvenBits, y = key & ~EvenBits;
    return x >= (low & EvenBits) && x <= (high & EvenBits) && y >= (low & ~EvenBits) && y <= (high & ~EvenBits);
}

// The smallest key above `key` inside the box (BIGMIN): the bits are read
// from the top; where low and high part, the box is split in two along
// that bit's axis, and the search goes on in the half that `key` lies in,
// remembering the start of the upper half as the answer should the lower
// one hold nothing above `key`.
uint32_t ZOrderIndex::NextInBox(uint32_t key, uint32_t low, uint32_t high)
{
    uint32_t answer = 0;
    for (int bit = 31; bit >= 0; --bit) {
        const uint32_t mask = uint32_t(1) << bit;
        const int case_ = (key & mask ? 4 : 0) | (low & mask ? 2 : 0) | (high & mask ? 1 : 0);
        switch (case_) {
        case 1:  // key 0, low 0, high 1
            answer = (low | mask) & ~SameAxisBelow(bit);
            high = (high & ~mask) | SameAxisBelow(bit);
            break;
        case 3:
            return low;  // key 0, low 1, high 1: the box lies above
        case 4:
            return answer;  // key 1, low 0, high 0: the box lies below
        case 5:             // key 1, low 0, high 1
            low = (low | mask) & ~SameAxisBelow(bit);
            break;
        default:
            break;  // 0 and 7 go on; 2 and 6 cannot be (low above high)
        }
    }
    return answer;
}
