#pragma once

#include <cstdint>
#include <vector>

namespace folio {

// Premultiplied pixels (blue, green, red, alpha from the lowest byte up) of
// a `width` x `height` picture, `pitch` pixels from one row to the next,
// resampled to `toWidth` x `toHeight` by averaging the area each new pixel
// covers: a colour emoji's bitmap, drawn for one size, brought to the cell's
// without the jagged edges of taking every n-th pixel.
std::vector<std::uint32_t> ScalePixels(const std::uint32_t* pixels, int width, int height,
                                       int pitch, int toWidth, int toHeight);

}  // namespace folio
