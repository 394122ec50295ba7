#include "engine/disk/StagingName.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>

#include "engine/image/ImageFormat.h"

namespace folio {
namespace {

constexpr std::string_view kPart = ".part-";
constexpr std::size_t kPageNumberDigits = 6;
constexpr std::string_view kArchiveExtension = ".cbz";
// Earlier versions wrote the archive through libzip, which, when it closes
// an archive, writes it to its name and a suffix of six random letters and
// digits: what a killed run of those left is swept all the same.
constexpr std::size_t kLibzipSuffixLetters = 6;

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A decimal number as StagingNameFor writes one: digits without a leading
// zero, at least 1, within `max`.
std::optional<long long> Counted(std::string_view text, long long max) {
  if (!AllDigits(text) || text.front() == '0') return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value > max) return std::nullopt;
  return value;
}

// "NNNNNN.ext": six or more digits and the format, which ends in an
// extension an encoder writes.
bool IsPageFileName(std::string_view name) {
  const auto format =
      std::ranges::find_if(name, [](unsigned char c) { return std::isdigit(c) == 0; });
  return std::size_t(format - name.begin()) >= kPageNumberDigits &&
         FindImageFormat(std::string_view(format, name.end())).has_value();
}

// "<book name>.cbz": the one-file book, staged whole under one name.
bool IsArchiveName(std::string_view name) {
  return name.size() > kArchiveExtension.size() && name.ends_with(kArchiveExtension);
}

// "PID-N" of an archive, without the suffix libzip added while closing it.
std::string_view WithoutLibzipSuffix(std::string_view numbers) {
  const std::size_t dot = numbers.rfind('.');
  if (dot == std::string_view::npos) return numbers;
  const std::string_view suffix = numbers.substr(dot + 1);
  const bool libzips =
      suffix.size() == kLibzipSuffixLetters &&
      std::ranges::all_of(suffix, [](unsigned char c) { return std::isalnum(c) != 0; });
  return libzips ? numbers.substr(0, dot) : numbers;
}

}  // namespace

std::filesystem::path StagingNameFor(const std::filesystem::path& folder,
                                     const std::filesystem::path& native) {
  static std::atomic<unsigned> counter{0};
  return folder / ("." + native.filename().string() + std::string(kPart) +
                   std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

std::optional<pid_t> StagingOwner(std::string_view fileName) {
  if (!fileName.starts_with('.')) return std::nullopt;
  const std::size_t part = fileName.rfind(kPart);
  if (part == std::string_view::npos) return std::nullopt;
  const std::string_view staged = fileName.substr(1, part - 1);
  const bool archive = IsArchiveName(staged);
  std::string_view numbers = fileName.substr(part + kPart.size());
  if (archive) numbers = WithoutLibzipSuffix(numbers);
  const std::size_t dash = numbers.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto pid = Counted(numbers.substr(0, dash), std::numeric_limits<pid_t>::max());
  const auto count = Counted(numbers.substr(dash + 1), std::numeric_limits<unsigned>::max());
  if (!pid || !count || !(archive || IsPageFileName(staged))) return std::nullopt;
  return pid_t(*pid);
}

}  // namespace folio
