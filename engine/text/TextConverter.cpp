#include "engine/text/TextConverter.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <opencc/Exception.hpp>
#include <opencc/SimpleConverter.hpp>

#include "engine/text/Conversions.h"
#include "engine/text/LineBytes.h"

namespace folio {

namespace {

std::string MissingData(std::string_view name, const std::string& what) {
  return "繁简转换 " + std::string(name) + " 做不了：" + what +
         "。请安装（或重新安装）OpenCC 的配置和词典：sudo apt-get install libopencc-data";
}

// OpenCC reads a whole configuration and its dictionaries, and throws when
// a file is missing or damaged: its own text names the file. Its exceptions
// are not std::exception in its headers.
Result<std::shared_ptr<const TextConverter>> LoadFromDisk(std::string_view name,
                                                          const std::string& folder) {
  // Only the offered names make a path: any other text could name a file
  // anywhere.
  if (!FindConversion(name)) {
    return Error{"没有叫“" + std::string(name) + "”的繁简转换。可选的有：" + ConversionList() +
                 "。"};
  }
  const std::filesystem::path config =
      std::filesystem::path(folder) / (std::string(name) + ".json");
  std::error_code error;
  if (!std::filesystem::is_regular_file(config, error)) {
    return Error{MissingData(name, "找不到 OpenCC 的配置文件 " + config.string())};
  }
  const auto refused = [name](const char* why) {
    return Error{MissingData(name, "OpenCC 没能载入它的配置或词典（" + std::string(why) + "）")};
  };
  try {
    return std::make_shared<const TextConverter>(
        std::make_unique<opencc::SimpleConverter>(config.string()));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const opencc::Exception& failure) {
    return refused(failure.what());
  } catch (const std::exception& failure) {
    return refused(failure.what());
  }
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

const std::string& TextConverter::DataFolder() {
  static const std::string folder = FOLIO_OPENCC_DATA_DIR;
  return folder;
}

// The lock is held while a configuration loads, so that two threads asking
// for it at once load it once.
Result<std::shared_ptr<const TextConverter>> TextConverter::Load(std::string_view name,
                                                                 const std::string& folder) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const TextConverter>> loaded;
  const std::string key = folder + '/' + std::string(name);
  const std::lock_guard lock(mutex);
  if (const auto found = loaded.find(key); found != loaded.end()) return found->second;
  Result<std::shared_ptr<const TextConverter>> converter = LoadFromDisk(name, folder);
  if (converter) loaded.emplace(key, *converter);
  return converter;
}

TextConverter::TextConverter(std::unique_ptr<opencc::SimpleConverter> opencc)
    : opencc_(std::move(opencc)) {}

TextConverter::~TextConverter() = default;

// OpenCC reads its input as a C string, so it would end the text at a NUL
// byte: each stretch between NULs goes through on its own.
std::string TextConverter::ConvertUtf8(std::string_view utf8) const {
  std::string converted;
  std::size_t start = 0;
  while (start <= utf8.size()) {
    const std::size_t end = std::min(utf8.find('\0', start), utf8.size());
    const std::string_view piece = utf8.substr(start, end - start);
    try {
      converted += opencc_->Convert(piece.data(), piece.size());
    } catch (const opencc::Exception&) {
      converted += piece;  // not UTF-8 as OpenCC reads it: kept, not lost
    }
    if (end == utf8.size()) break;
    converted += '\0';
    start = end + 1;
  }
  return converted;
}

std::string_view TextConverter::ConvertLine(std::string_view line, std::string& buffer) const {
  if (IsAscii(line)) return line;
  buffer = Utf8ToLineBytes(ConvertUtf8(LineBytesToUtf8(line)));
  return buffer;
}

}  // namespace folio
