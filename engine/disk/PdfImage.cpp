/*
 * Turns a page file into a PdfImage, choosing the path by format. A JPEG is checked by its header
 * and passed through for DCTDecode. A PNG is walked chunk by chunk, its IDAT data kept as one zlib
 * stream with a predictor dictionary. BMP, GIF and TIFF are decoded to a Raster, repacked as grey
 * or RGB samples and zlib-deflated with libdeflate. PdfBook::StageFile calls PdfImageOf on the
 * staging thread.
 */
#include "engine/disk/PdfImage.h"

#include <libdeflate.h>
#include <turbojpeg.h>

#include <array>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "engine/draw/Raster.h"
#include "engine/image/ImageDecoding.h"

namespace folio {
namespace {

using Bytes = std::span<const std::uint8_t>;

// As the PNG encoder deflates: the pages of a folio are mostly paper, and
// higher levels save little for far more time.
constexpr int kDeflateLevel = 1;

Result<PdfImage> JpegImage(Bytes file) {
  // Only the header is read, for the size and colour space; the file's bytes become the image
  // stream unchanged.
  const std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
  // A null handle is treated as running out of memory, so it is thrown, not returned as an
  // unreadable page.
  if (!tj) throw std::bad_alloc();
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.get(), file.data(), file.size(), &width, &height, &subsampling,
                          &colorspace) != 0) {
    return Error{tjGetErrorStr2(tj.get())};
  }
  // Three components are YCbCr, which DCTDecode turns into RGB itself.
  const char* colours = colorspace == TJCS_GRAY ? "/DeviceGray" : "/DeviceRGB";
  // CMYK and YCCK JPEGs are refused, because the stream is described as grey or RGB only.
  if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) return Error{"CMYK JPEG"};
  return PdfImage{width, height, colours, 8, "/DCTDecode", "", {file.begin(), file.end()}};
}

// The caller must keep at + 3 inside b.
std::uint32_t BigEndian32(Bytes b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
         std::uint32_t(b[at + 2]) << 8 | std::uint32_t(b[at + 3]);
}

std::string HexBytes(Bytes bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    // Three chars hold two hex digits and snprintf's terminating zero: 0x1a becomes "1a".
    std::array<char, 3> pair{};
    std::snprintf(pair.data(), pair.size(), "%02x", b);
    hex += pair.data();
  }
  return hex;
}

// The forms the PNG encoder writes: grey, RGB or a palette, not interlaced.
// The predictor dictionary lets FlateDecode undo each row's filter.
Result<PdfImage> PngImage(Bytes file) {
  constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
    return Error{"不是 PNG 文件"};
  }
  PdfImage image;
  int colourType = -1;
  Bytes palette;
  // Each chunk is a 4-byte length, a 4-byte type, the data, then a 4-byte check; the 12 extra
  // bytes are stepped over together with the data.
  for (std::size_t at = kSignature.size(); at + 12 <= file.size();) {
    const std::uint32_t length = BigEndian32(file, at);
    // The loop condition keeps size - at - 12 non-negative, so comparing against it cannot
    // overflow the way at + 12 + length could.
    if (length > file.size() - at - 12) return Error{"PNG 文件不完整"};
    const std::string_view type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
    const Bytes data = file.subspan(at + 8, length);
    // In IHDR, byte 8 is the bit depth, byte 9 the colour type and byte 12 the interlace method.
    if (type == "IHDR" && length >= 13) {
      image.width = std::int32_t(BigEndian32(data, 0));
      image.height = std::int32_t(BigEndian32(data, 4));
      image.bitsPerComponent = data[8];
      colourType = data[9];
      if (data[12] != 0) return Error{"隔行扫描的 PNG"};
    } else if (type == "PLTE") {
      palette = data;
    } else if (type == "IDAT") {
      // The IDAT chunks together form one zlib stream, which FlateDecode reads as it is.
      image.samples.insert(image.samples.end(), data.begin(), data.end());
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  // Colours per pixel for the predictor: 3 for RGB, 1 for grey and for a palette index.
  const int colours = colourType == 2 ? 3 : 1;
  if (colourType == 0) {
    image.colorSpace = "/DeviceGray";
  } else if (colourType == 2) {
    image.colorSpace = "/DeviceRGB";
  } else if (colourType == 3 && !palette.empty()) {
    // The Indexed colour space takes the highest index: a 768-byte palette of 256 entries gives
    // 255.
    image.colorSpace = "[/Indexed /DeviceRGB " + std::to_string(palette.size() / 3 - 1) + " <" +
                       HexBytes(palette) + ">]";
  } else {
    return Error{"PNG 的颜色类型不受支持"};
  }
  image.filter = "/FlateDecode";
  // Predictor 15 tells the reader that each row starts with a PNG filter-type byte; /Columns is
  // the pixel width.
  image.decodeParms = "<< /Predictor 15 /Colors " + std::to_string(colours) +
                      " /BitsPerComponent " + std::to_string(image.bitsPerComponent) +
                      " /Columns " + std::to_string(image.width) + " >>";
  return image;
}

struct CompressorFree {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

std::vector<std::uint8_t> Deflated(Bytes samples) {
  const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
      libdeflate_alloc_compressor(kDeflateLevel));
  if (!compressor) throw std::bad_alloc();
  // The buffer is sized to libdeflate's bound for the input, then shrunk to the bytes actually
  // written.
  std::vector<std::uint8_t> out(libdeflate_zlib_compress_bound(compressor.get(), samples.size()));
  out.resize(libdeflate_zlib_compress(compressor.get(), samples.data(), samples.size(), out.data(),
                                      out.size()));
  return out;
}

// Grey pages keep one sample a pixel, as the page file does.
PdfImage RasterImage(const Raster& raster) {
  const bool grey = raster.IsGrey();
  std::vector<std::uint8_t> samples;
  // A 1000 by 1500 colour page reserves 4,500,000 bytes; a grey one reserves a third of that.
  samples.reserve(std::size_t(raster.Width()) * std::size_t(raster.Height()) * (grey ? 1 : 3));
  for (int y = 0; y < raster.Height(); ++y) {
    const std::uint8_t* bgrx = raster.Row(y);
    for (int x = 0; x < raster.Width(); ++x, bgrx += 4) {
      if (grey) {
        // Rows hold four bytes a pixel, blue, green, red, then one unused byte. Grey keeps byte 2
        // as its one sample, and colour is reordered to red, green, blue.
        samples.push_back(bgrx[2]);
      } else {
        samples.insert(samples.end(), {bgrx[2], bgrx[1], bgrx[0]});
      }
    }
  }
  return PdfImage{
      raster.Width(),   raster.Height(), grey ? "/DeviceGray" : "/DeviceRGB", 8, "/FlateDecode", "",
      Deflated(samples)};
}

}  // namespace

Result<PdfImage> PdfImageOf(Bytes file, ImageFormat format) {
  std::string why;
  std::optional<Raster> raster;
  switch (format) {
    case ImageFormat::kJpeg:
      return JpegImage(file);
    case ImageFormat::kPng:
      return PngImage(file);
    case ImageFormat::kBmp:
      raster = DecodeBmp(file, &why);
      break;
    case ImageFormat::kGif:
      raster = DecodeGif(file, &why);
      break;
    case ImageFormat::kTiff:
      raster = DecodeTiff(file, &why);
      break;
  }
  // The decoder puts its reason into why when it returns no raster.
  if (!raster) return Error{why};
  return RasterImage(*raster);
}

}  // namespace folio
