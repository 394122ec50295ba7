/*
 * Turns a page's raster into image bytes in the format that the path's extension picks, and can
 * also write them through the file system. Each failure becomes an Error whose message names the
 * path. CheckEncoder lets a caller refuse a path before any page is drawn, with the same message
 * EncodePage would give.
 */
#include "engine/SavePage.h"

#include <optional>

#include "engine/ImageEncoder.h"
#include "engine/ImageFormat.h"

namespace folio {
namespace {

Error NoEncoder(const std::string& path) {
  const std::string known = "（可用的格式：" + KnownImageExtensions() + "，不分大小写）";
  const std::string_view extension = PathExtension(path);
  // A path without an extension gets its own message, since there is no extension to name.
  if (extension.empty()) {
    return Error{"文件名“" + DisplayPath(path) + "”没有扩展名，无法选择图片格式" + known};
  }
  return Error{"没有能写出“" + DisplayPath(extension) + "”格式图片的编码器" + known};
}

}  // namespace

Status CheckEncoder(const std::string& path) {
  if (!FindImageFormat(path)) return NoEncoder(path);
  return Ok();
}

Result<ImageBytes> EncodePage(const Raster& raster, const std::string& path,
                              const FileSystem& files) {
  const std::optional<ImageFormat> format = FindImageFormat(path);
  if (!format) return NoEncoder(path);
  Result<ImageBytes> bytes = files.Encode(raster, *format);
  if (!bytes) {
    return Error{"无法写入文件“" + DisplayPath(path) + "”：" + bytes.GetError().message};
  }
  return bytes;
}

Status SavePage(const Raster& raster, const std::string& path, FileSystem& files) {
  const Result<ImageBytes> bytes = EncodePage(raster, path, files);
  if (!bytes) return bytes.GetError();
  return files.WriteFile(path, *bytes);
}

}  // namespace folio
