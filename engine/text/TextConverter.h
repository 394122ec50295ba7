#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/settings/Result.h"

namespace opencc {
class SimpleConverter;
}

namespace folio {

// One of OpenCC's configurations, loaded: converts text between traditional
// and simplified characters, phrase by phrase. Loading one reads megabytes
// of dictionaries, so a process loads each configuration once, the first
// time it is asked for, and shares it from then on; converting changes
// nothing in it, and one converter serves several threads at once.
class TextConverter {
 public:
  // Where Debian's OpenCC keeps its configurations and dictionaries.
  static const std::string& DataFolder();

  // The configuration `name` ("t2s", one of Conversions()) of the folder,
  // loaded; refused in the user's words, naming the file that is missing or
  // that OpenCC could not read. A refusal is not remembered: files installed since are found.
  static Result<std::shared_ptr<const TextConverter>> Load(
      std::string_view name, const std::string& folder = DataFolder());

  explicit TextConverter(std::unique_ptr<opencc::SimpleConverter> opencc);
  ~TextConverter();
  TextConverter(const TextConverter&) = delete;
  TextConverter& operator=(const TextConverter&) = delete;

  // UTF-8 text converted; bytes OpenCC cannot read as UTF-8 stay as they
  // are, and so does the text around a NUL byte on either side of it.
  std::string ConvertUtf8(std::string_view utf8) const;

  // A line of line bytes (see LineBytes.h) converted, in line bytes. A line
  // with nothing to convert (ASCII only) is given back as it is; the others
  // are written into `buffer`.
  std::string_view ConvertLine(std::string_view line, std::string& buffer) const;

 private:
  std::unique_ptr<opencc::SimpleConverter> opencc_;
};

}  // namespace folio
