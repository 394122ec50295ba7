#include "engine/layout/PageFilePath.h"

#include <string_view>

namespace folio {
namespace {

constexpr std::string_view kJoin = "//";
constexpr std::size_t kFileNameDigits = 6;

std::string PaddedNumber(std::int32_t n) {
  std::string digits = std::to_string(n);
  if (digits.size() < kFileNameDigits) digits.insert(0, kFileNameDigits - digits.size(), '0');
  return digits;
}

}  // namespace

PageFile PageFilePath(const BookSettings& settings, std::int32_t pageNumber) {
  PageFile page;
  std::string folder = settings.bookFolder;
  if (settings.useSubfolders) {
    const std::int32_t index = pageNumber - 1;
    folder.append(kJoin).append(std::to_string(index / settings.imagesPerFolder + 1));
    if (index % settings.imagesPerFolder == 0) page.newFolder = folder;
  }
  page.folder = folder;
  page.path = folder;
  page.path.append(kJoin).append(PaddedNumber(pageNumber)).append(settings.imageFormat);
  return page;
}

}  // namespace folio
