#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace folio {

// The LZW image data of a GIF: the pixels' palette indices, each below
// 2^codeSize (2 to 8), as codes packed from the low bit up, cut into
// sub-blocks of at most 255 bytes, each led by its length; the block
// terminator is not included.
std::vector<std::uint8_t> GifLzwBlocks(std::span<const std::uint8_t> indices, int codeSize);

}  // namespace folio
