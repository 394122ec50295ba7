/*
 * Wraps one glibc iconv descriptor. Convert and ConvertReplacing each reset its shift state, then
 * call ConvertSome, which drains output through a fixed buffer and stops at the first refused
 * sequence.
 */
#include "engine/encoding/Iconv.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace folio {

Iconv::Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {
  if (handle_ == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to +
                             "; the C library's conversion modules are missing");
  }
}

Iconv::~Iconv() { iconv_close(handle_); }

void Iconv::Reset() { iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

bool Iconv::ConvertSome(const char*& in, std::size_t& inLeft, std::string& out) {
  char buffer[4096];
  while (inLeft > 0) {
    char* inPos = const_cast<char*>(in);
    char* outPos = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(handle_, &inPos, &inLeft, &outPos, &outLeft);
    // errno is read at once, before append can allocate and change it.
    const int error = errno;
    out.append(buffer, outPos);
    in = inPos;
    // A result other than -1 means all input was taken, so the loop ends. E2BIG only means the
    // buffer filled, so it is drained and iconv is called again.
    if (result != static_cast<std::size_t>(-1)) continue;
    if (error != E2BIG) return false;
  }
  return true;
}

std::optional<std::string> Iconv::Convert(std::string_view input) {
  Reset();
  const char* in = input.data();
  std::size_t inLeft = input.size();
  std::string out;
  if (!ConvertSome(in, inLeft, out)) return std::nullopt;
  return out;
}

std::string Iconv::ConvertReplacing(std::string_view input, std::string_view replacement,
                                    std::size_t unitBytes, std::size_t& replaced) {
  Reset();
  const char* in = input.data();
  std::size_t inLeft = input.size();
  std::string out;
  out.reserve(input.size());
  while (!ConvertSome(in, inLeft, out)) {
    out += replacement;
    ++replaced;
    // min keeps the skip inside the input, as for a lone last byte of UTF-16 when unitBytes is 2.
    // unitBytes must be at least one, or a refusal never moves on.
    const std::size_t skipped = std::min(unitBytes, inLeft);
    in += skipped;
    inLeft -= skipped;
    // Discards the state left by the refused sequence before converting resumes.
    Reset();
  }
  return out;
}

}  // namespace folio
