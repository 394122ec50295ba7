/*
 * Maps page numbers to file and sub-folder paths under the book folder and back. PageNumberOfName
 * accepts only the exact names PageFileName makes.
 */
#include "engine/layout/PageFilePath.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace folio {
namespace {

constexpr std::string_view kJoin = "//";
constexpr std::size_t kFileNameDigits = 6;

std::string PaddedNumber(std::int32_t n) {
  std::string digits = std::to_string(n);
  // Numbers of more than six digits are kept whole, not cut.
  if (digits.size() < kFileNameDigits) digits.insert(0, kFileNameDigits - digits.size(), '0');
  return digits;
}

bool AllDigits(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

PageFile PageFilePath(const BookSettings& settings, std::int32_t pageNumber) {
  PageFile page;
  std::string folder = settings.bookFolder;
  if (settings.useSubfolders) {
    const std::int32_t index = pageNumber - 1;
    folder.append(kJoin).append(std::to_string(index / settings.imagesPerFolder + 1));
    // Only the first page of each sub-folder reports it. With imagesPerFolder 100, page 101 has
    // index 100, goes into sub-folder 2 and is the one that names it.
    if (index % settings.imagesPerFolder == 0) page.newFolder = folder;
  }
  page.folder = folder;
  page.path = folder;
  page.path.append(kJoin).append(PageFileName(settings.imageFormat, pageNumber));
  return page;
}

std::string PageFileName(std::string_view imageFormat, std::int32_t pageNumber) {
  return PaddedNumber(pageNumber).append(imageFormat);
}

std::optional<std::int32_t> PageNumberOfName(std::string_view name, std::string_view imageFormat) {
  if (!name.ends_with(imageFormat)) return std::nullopt;
  const std::string_view digits = name.substr(0, name.size() - imageFormat.size());
  std::int32_t page = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), page);
  // The round trip through PaddedNumber rejects names that parse but differ from the padded form,
  // such as "12" or "0000012". AllDigits rejects a sign that from_chars would take.
  if (!AllDigits(digits) || error != std::errc{} || end != digits.data() + digits.size() ||
      page < 1 || PaddedNumber(page) != digits) {
    return std::nullopt;
  }
  return page;
}

bool IsPageSubfolderName(std::string_view name) {
  // A leading zero is refused, so "01" is not taken for sub-folder 1.
  return !name.empty() && name.front() != '0' && AllDigits(name);
}

}  // namespace folio
