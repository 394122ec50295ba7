#include "engine/font/FontFileChecks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/encoding/Utf8.h"
#include "engine/font/SizedFace.h"

namespace folio {
namespace {

// Every 163rd ideograph of U+4E00 to U+9FA5, where GBK's are: 129
// characters, read in a few milliseconds. Damage that spares most of them
// spares most of a novel too, and what it does hit is told at the end.
constexpr char32_t kFirstSampled = 0x4E00;
constexpr char32_t kLastSampled = 0x9FA5;
constexpr char32_t kSampleStep = 163;

// A damaged header may claim any number of faces; no collection holds more.
constexpr std::uint32_t kMostFaces = 1024;

const char* KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "文件夹";
  if (S_ISFIFO(mode)) return "管道";
  if (S_ISCHR(mode)) return "字符设备";
  if (S_ISBLK(mode)) return "块设备";
  if (S_ISSOCK(mode)) return "套接字";
  return "特殊文件";
}

// The number of `size` bytes at `at`, most significant first, as the
// font's tables store numbers.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = (value << 8) | std::uint8_t(bytes[at + i]);
  return value;
}

// `size` bytes of the file from `offset`, or nothing past its end.
std::optional<std::string> ReadAt(std::ifstream& file, std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  file.clear();
  file.seekg(std::streamoff(offset));
  if (!file.read(bytes.data(), std::streamsize(size))) return std::nullopt;
  return bytes;
}

// Where the tables of the face whose directory starts at `offset` end, or
// nothing when the directory itself lies past the end.
std::optional<std::uint64_t> FaceEnd(std::ifstream& file, std::uint64_t offset) {
  const std::optional<std::string> header = ReadAt(file, offset, 12);
  if (!header) return std::nullopt;
  const std::uint32_t tables = BigEndian(*header, 4, 2);
  const std::optional<std::string> records = ReadAt(file, offset + 12, 16 * std::size_t(tables));
  if (!records) return std::nullopt;
  std::uint64_t end = offset + 12 + records->size();
  for (std::size_t record = 0; record < records->size(); record += 16) {
    const std::uint64_t tableOffset = BigEndian(*records, record + 8, 4);
    end = std::max(end, tableOffset + BigEndian(*records, record + 12, 4));
  }
  return end;
}

// The offsets of the faces' table directories: one in a single font, each
// face's in a collection; none in a file that is no OpenType font.
std::optional<std::vector<std::uint64_t>> FaceDirectories(std::ifstream& file) {
  const std::optional<std::string> header = ReadAt(file, 0, 12);
  if (!header) return std::vector<std::uint64_t>{};
  const std::uint32_t tag = BigEndian(*header, 0, 4);
  if (tag == 0x00010000 || tag == 0x4F54544F || tag == 0x74727565) {  // 1.0, "OTTO", "true"
    return std::vector<std::uint64_t>{0};
  }
  if (tag != 0x74746366) return std::vector<std::uint64_t>{};  // "ttcf"
  const std::uint32_t faces = std::min(BigEndian(*header, 8, 4), kMostFaces);
  const std::optional<std::string> offsets = ReadAt(file, 12, 4 * std::size_t(faces));
  if (!offsets) return std::nullopt;
  std::vector<std::uint64_t> directories;
  for (std::size_t at = 0; at < offsets->size(); at += 4) {
    directories.push_back(BigEndian(*offsets, at, 4));
  }
  return directories;
}

// Where the last table of any face ends, or nothing when a directory itself
// lies past the file's end.
std::optional<std::uint64_t> DataEnd(std::ifstream& file) {
  const std::optional<std::vector<std::uint64_t>> directories = FaceDirectories(file);
  if (!directories) return std::nullopt;
  std::uint64_t end = 0;
  for (const std::uint64_t directory : *directories) {
    const std::optional<std::uint64_t> faceEnd = FaceEnd(file, directory);
    if (!faceEnd) return std::nullopt;
    end = std::max(end, *faceEnd);
  }
  return end;
}

std::string Quoted(char32_t character) {
  std::string text = "“";
  AppendUtf8(text, character);
  return text + "”";
}

}  // namespace

Status CheckFontFileIsPlain(const std::string& path) {
  struct stat status {};
  // One that cannot be looked at is told by the font's own reading.
  if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return Ok();
  return Error{"字体文件“" + path + "”是一个" + KindName(status.st_mode) +
               "，不是普通文件，不能当作字体读取。请选一个 .ttf、.otf 或 .ttc 字体文件。"};
}

Status CheckFontFileIsWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return Ok();
  const std::uint64_t size = std::uint64_t(file.tellg());
  const std::optional<std::uint64_t> end = DataEnd(file);
  if (end && *end <= size) return Ok();
  const std::string cut = end ? "里面的字体数据却要到第 " + std::to_string(*end) + " 字节才完"
                              : "连字体数据的目录都不完整";
  return Error{"字体文件“" + path + "”不完整：文件只有 " + std::to_string(size) + " 字节，" + cut +
               "，多半是下载或复制时中断了。请换一个完整的字体文件。"};
}

Status CheckFontFileOutlines(const std::string& path, const SizedFace& face) {
  int sampled = 0;
  int broken = 0;
  char32_t firstBroken = 0;
  for (char32_t c = kFirstSampled; c <= kLastSampled; c += kSampleStep) {
    if (!face.Maps(c)) continue;
    ++sampled;
    if (face.Reads(c)) continue;
    if (broken++ == 0) firstBroken = c;
  }
  if (broken == 0) return Ok();
  return Error{"字体文件“" + path + "”已经损坏：抽查其中 " + std::to_string(sampled) +
               " 个汉字的字形，有 " + std::to_string(broken) + " 个读不出来（第一个是" +
               Quoted(firstBroken) + "）。请换一个字体文件，或者重新复制一份完好的。"};
}

}  // namespace folio
