#pragma once

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace folio {

// One glibc iconv conversion, open for as long as the object lives.
class Iconv {
 public:
  // Throws when the C library cannot convert between the two: its
  // conversion modules are part of every installation, so that is a broken
  // system rather than a user's mistake.
  Iconv(const char* to, const char* from);
  ~Iconv();
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // All of `input` converted, or nothing when iconv refuses any part of it.
  std::optional<std::string> Convert(std::string_view input);

  // All of `input` converted; where a sequence is no character of the source
  // encoding (or the target lacks its character), `replacement` stands for
  // it, `unitBytes` of input are passed over and *replaced counts it.
  std::string ConvertReplacing(std::string_view input, std::string_view replacement,
                               std::size_t unitBytes, std::size_t& replaced);

 private:
  void Reset();
  // Converts from `in` until the input ends or a sequence is refused;
  // false when one is refused, with `in` and `inLeft` at it.
  bool ConvertSome(const char*& in, std::size_t& inLeft, std::string& out);

  iconv_t handle_;
};

}  // namespace folio
