/*
 * Runs the work and turns a bad_alloc or system_error escaping it into a user message; nullopt
 * means the work finished.
 */
#include "engine/run/ResourceShortage.h"

#include <new>
#include <system_error>

#include "engine/disk/SystemReason.h"

namespace folio {

std::optional<std::string> ResourceShortage(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    return "内存不足";
  } catch (const std::system_error& error) {
    return "系统资源不足（" + SystemReason(error.code()) + "）";
  }
  return std::nullopt;
}

}  // namespace folio
