#pragma once

#include <string>
#include <utility>
#include <variant>

namespace folio {

// Why something the user asked for cannot be done, in words for the user
// (UTF-8, Chinese like the rest of the program's own texts).
struct Error {
  std::string message;
};

// A value, or the Error that took its place.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool HasValue() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return HasValue(); }

  const T& Value() const { return std::get<T>(state_); }
  T& Value() { return std::get<T>(state_); }
  const T& operator*() const { return Value(); }
  const T* operator->() const { return &Value(); }
  const Error& GetError() const { return std::get<Error>(state_); }

 private:
  std::variant<T, Error> state_;
};

// Success with nothing to give back, or the Error that took its place.
using Status = Result<std::monostate>;

inline Status Ok() { return std::monostate{}; }

}  // namespace folio
