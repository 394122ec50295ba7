// The whole run, with any settings the wizard accepts and any text, into a
// real folder, sometimes with a disk that fills up or an encoder that gives
// up: it either refuses before writing or makes the pages the book text
// calls for, each whole under its final name, nothing else anywhere, and a
// report that tells exactly which are there.

#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/disk/FileSystem.h"
#include "engine/layout/PageFilePath.h"
#include "engine/run/MakeBook.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/PagedBook.h"
#include "engine/text/TextLineSource.h"
#include "fuzz/FuzzCheck.h"
#include "support/FaultyEncoder.h"
#include "support/FaultyFileSystem.h"

namespace {

using folio::fuzz::Require;
namespace fs = std::filesystem;

// A folder of its own for each input, gone after it: libFuzzer ends without
// running exit handlers, so nothing may wait for the end to be cleaned up.
class InputFolder {
 public:
  InputFolder() {
    std::string name = (fs::temp_directory_path() / "folio-fuzz-XXXXXX").string();
    Require(::mkdtemp(name.data()) != nullptr, "a temporary folder can be made");
    path_ = name;
  }
  ~InputFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string Choose(FuzzedDataProvider& input, std::initializer_list<const char*> choices) {
  return *(choices.begin() + input.ConsumeIntegralInRange<std::size_t>(0, choices.size() - 1));
}

folio::BookSettings SettingsFrom(FuzzedDataProvider& input, const std::string& bookFolder) {
  folio::BookSettings settings = folio::DefaultBookSettings();
  settings.bookFolder = bookFolder;
  auto inRange = [&input](folio::IntRange range) {
    return input.ConsumeIntegralInRange<std::int32_t>(range.min, range.max);
  };
  settings.imageWidth = inRange(folio::kImageSizeRange);
  settings.imageHeight = inRange(folio::kImageSizeRange);
  settings.textOffsetX = inRange(folio::kTextOffsetRange);
  settings.textOffsetY = inRange(folio::kTextOffsetRange);
  settings.imagesPerFolder = inRange(folio::kImagesPerFolderRange);
  settings.useSubfolders = input.ConsumeBool();
  settings.showPageNumbers = input.ConsumeBool();
  settings.textColor = input.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF;
  settings.backgroundColor = input.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF;
  settings.imageFormat = Choose(input, {".Bmp", ".Jpg", ".jpeg", ".Gif", ".Png", ".TIFF", ".tif",
                                        ".Emf", ".Exif", ".Wmf", ".Jpg.Png", ""});
  settings.fontSpec.lfHeight = input.ConsumeIntegralInRange<std::int32_t>(-64, 64);
  settings.fontSpec.lfWeight = input.ConsumeBool() ? folio::kBoldWeight : 400;
  settings.fontSpec.lfItalic = input.ConsumeBool();
  settings.fontSpec.lfUnderline = input.ConsumeBool();
  settings.fontSpec.lfStrikeOut = input.ConsumeBool();
  // The command line takes any face name, in any bytes.
  settings.fontSpec.lfFaceName =
      input.ConsumeBool()
          ? input.ConsumeRandomLengthString(folio::kMaxFaceNameBytes)
          : Choose(input, {"\xCB\xCE\xCC\xE5", "\xBA\xDA\xCC\xE5", "\xBF\xAC\xCC\xE5", "SimSun"});
  const int ruleCount = input.ConsumeIntegralInRange<int>(0, 3);
  for (int i = 0; i < ruleCount; ++i) {
    const std::string_view word =
        input.ConsumeBool() ? folio::kRuleKindStarts : folio::kRuleKindContains;
    settings.rules.emplace_back(std::string(word), input.ConsumeRandomLengthString(8));
  }
  settings.chapterNewPage = input.ConsumeBool();
  settings.contents = input.ConsumeBool();
  return settings;
}

// The pages whose files stand whole under their final names. Anything else
// on disk (a staged or misplaced file, an empty one, a folder no page
// needs) breaks an invariant.
std::set<std::int32_t> PagesOnDisk(const fs::path& folder, const folio::BookSettings& settings,
                                   std::int32_t pages) {
  std::map<fs::path, std::int32_t> pageFiles;
  std::set<fs::path> folders{folio::NativePath(settings.bookFolder).lexically_normal()};
  for (std::int32_t page = 1; page <= pages; ++page) {
    const fs::path file =
        folio::NativePath(folio::PageFilePath(settings, page).path).lexically_normal();
    pageFiles[file] = page;
    folders.insert(file.parent_path());
  }
  std::set<std::int32_t> onDisk;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::path path = entry.path().lexically_normal();
    if (entry.is_directory()) {
      Require(folders.count(path) == 1, "no folder but the book's and its sub-folders");
      continue;
    }
    const auto page = pageFiles.find(path);
    Require(page != pageFiles.end(), "no file but the pages, under their final names");
    Require(entry.file_size() > 0, "no empty page file");
    onDisk.insert(page->second);
  }
  return onDisk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const InputFolder folder;
  const std::string bookFolder = folder.Path().string() + "/书籍";
  const folio::BookSettings settings = SettingsFrom(input, bookFolder);
  const int jobs = input.ConsumeIntegralInRange<int>(1, 3);
  // None, a disk full after some kilobytes, or an encoder that gives up.
  const int faults = input.ConsumeIntegralInRange<int>(0, 2);
  const int faultAfter = input.ConsumeIntegralInRange<int>(0, 30);
  const folio::TextLineSource lines(input.ConsumeRemainingBytesAsString());

  const folio::Result<folio::Font> font = folio::MakeFont(settings.fontSpec, settings.fontFile);
  if (folio::CheckBookSettings(settings, font)) return 0;
  fs::create_directory(folio::NativePath(bookFolder));
  folio::test::FaultyFileSystem disk(folio::LocalFileSystem());
  folio::test::FaultyEncoder encoder;
  switch (faults) {
    case 1:
      disk.bytesBeforeFull = faultAfter * 1000;
      break;
    case 2:
      encoder.encodesBeforeFailure = faultAfter;
      break;
  }
  int ends = 0;
  const auto report =
      folio::MakeBook(lines, settings, font, {}, [&ends](const folio::RunReport&) { ++ends; },
                      {.jobs = jobs, .files = &disk, .encoder = encoder.Seam()});
  Require(bool(report), "settings that pass the check make a book");
  const std::int32_t pages = folio::BookPageCount(lines, settings);
  Require(ends == 1, "the end is told once");
  Require(report->pagesMade == pages, "every page of the text is made");
  for (const folio::Chapter& chapter : report->chapters) {
    Require(chapter.page >= 1 && chapter.page <= pages, "every chapter is on a page of the book");
  }
  const std::set<std::int32_t> onDisk = PagesOnDisk(folder.Path(), settings, pages);
  Require(report->pagesWritten == std::int32_t(onDisk.size()),
          "the report counts the pages on disk");
  Require(report->pagesFailed == pages - report->pagesWritten, "every other page failed");
  if (faults == 0) Require(report->pagesFailed == 0, "without faults every page is written");
  if (report->pagesFailed > 0) {
    std::int32_t firstMissing = 1;
    while (onDisk.count(firstMissing)) ++firstMissing;
    Require(report->firstFailure && report->firstFailure->page == firstMissing,
            "the first failure named is the first page missing");
  }
  return 0;
}
