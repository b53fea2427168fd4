// The 16-bit check value of DWG files (the reflected polynomial 0xA001),
// run over bytes from a seed: 0 for the file header, 0xC0C1 for sections.
#pragma once

#include <cstdint>
#include <span>

#include "pemdra_api.h"

PEMDRA_API uint16_t DwgCrc(std::span<const unsigned char> bytes, uint16_t seed);
