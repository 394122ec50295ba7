/*
 * Encodes a page raster in the image format its file extension selects, and writes it, with
 * user-facing errors when no encoder matches or encoding fails. CheckEncoder tests an extension
 * without needing a raster. EncodePage encodes without writing, so threaded runs can write in
 * order. SavePage chains EncodePage and the file system's write.
 */
#include "engine/run/SavePage.h"

#include <optional>

#include "engine/disk/DisplayPath.h"
#include "engine/image/ImageEncoder.h"
#include "engine/image/ImageFormat.h"

namespace folio {
namespace {

// The file's own name, not its folders: that is where the format goes. A
// "/" is never the trail byte of a double-byte character.
std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

Error NoEncoder(const std::string& path) {
  const std::string known = "（可用的格式：" + KnownImageExtensions() + "，不分大小写）";
  const std::string_view extension = PathExtension(path);
  // A path without an extension gets its own message naming only the file, e.g. "a/b/page1" shows
  // "page1".
  if (extension.empty()) {
    return Error{"图片文件名“" + DisplayPath(FileName(path)) +
                 "”没有扩展名，无法选择图片格式。图片格式要以“.”开头，例如 .Jpg" + known};
  }
  return Error{"没有能写出“" + std::string(extension) + "”格式图片的编码器" + known};
}

}  // namespace

Status CheckEncoder(const std::string& path) {
  if (!FindImageFormat(path)) return NoEncoder(path);
  return Ok();
}

Result<ImageBytes> EncodePage(const Raster& raster, const std::string& path,
                              const PageEncoder& encoder, const std::string& bookFile) {
  const std::optional<ImageFormat> format = FindImageFormat(path);
  if (!format) return NoEncoder(path);
  Result<ImageBytes> bytes = encoder(raster, *format);
  if (!bytes) {
    // When bookFile is set the message names that book, since the page goes into it instead of its
    // own file.
    const std::string what = bookFile.empty() ? "无法写入文件“" : "无法写入书籍文件“";
    return Error{what + DisplayPath(bookFile.empty() ? path : bookFile) + "”：" +
                 bytes.GetError().message};
  }
  return bytes;
}

Status SavePage(const Raster& raster, const std::string& path, FileSystem& files) {
  const Result<ImageBytes> bytes = EncodePage(raster, path);
  if (!bytes) return bytes.GetError();
  return files.WriteFile(path, *bytes);
}

}  // namespace folio
