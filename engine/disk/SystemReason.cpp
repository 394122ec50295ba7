/*
 * Turns an errno value, or an error code of the generic or system category, into a UTF-8 reason
 * for the program's messages. The file errors listed get fixed Chinese texts, and any other value
 * gets the generic category's message.
 */
#include "engine/disk/SystemReason.h"

#include <cerrno>
#include <system_error>

namespace folio {

std::string SystemReason(int error) {
  switch (error) {
    case ENOENT:
      return "文件或文件夹不存在";
    case EEXIST:
      return "已有同名的文件或文件夹";
    case ENOTDIR:
      return "路径中有一段不是文件夹";
    case EISDIR:
      return "它是文件夹，不是文件";
    case EACCES:
    case EPERM:
      return "没有权限";
    case ENOSPC:
      return "磁盘已满";
    case EDQUOT:
      return "磁盘已满（用完了磁盘配额）";
    case EROFS:
      return "文件系统是只读的";
    case EMFILE:
    case ENFILE:
      return "打开的文件太多";
    case ENAMETOOLONG:
      return "文件名太长";
    case EIO:
      return "输入/输出错误";
    case EFBIG:
      return "文件太大";
    case EXDEV:
      return "不能跨文件系统移动";
    case ENOMEM:
      return "内存不足";
    case EAGAIN:
      return "资源暂时不可用";
    case EBADF:
      return "文件没有打开";
    default:
      // The system's words, through strerror_r: pages are written on
      // several threads, and strerror may share one buffer among them.
      return std::generic_category().message(error);
  }
}

std::string SystemReason(const std::error_code& error) {
  const std::error_category& category = error.category();
  // Both categories are read here as errno values. Any other category's values mean something
  // else, so that category's own message is used.
  if (category == std::generic_category() || category == std::system_category()) {
    return SystemReason(error.value());
  }
  return error.message();
}

}  // namespace folio
