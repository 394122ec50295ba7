/*
 * Checks that SystemReason turns an errno value, or a std::error_code holding one, into a fixed
 * Chinese reason for common file errors, and otherwise falls back to the system's or the
 * category's own message.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <string>
#include <system_error>

#include "engine/disk/SystemReason.h"

namespace folio {
namespace {

TEST(SystemReasonTest, TheErrorsOfFilesAndFoldersAreToldInChinese) {
  struct Case {
    int error;
    const char* reason;
  };
  // Some errors share one reason: EACCES and EPERM both mean no permission, and EMFILE and ENFILE
  // both mean too many open files.
  const Case cases[] = {
      {ENOENT, "文件或文件夹不存在"},
      {EEXIST, "已有同名的文件或文件夹"},
      {ENOTDIR, "路径中有一段不是文件夹"},
      {EISDIR, "它是文件夹，不是文件"},
      {EACCES, "没有权限"},
      {EPERM, "没有权限"},
      {ENOSPC, "磁盘已满"},
      {EDQUOT, "磁盘已满（用完了磁盘配额）"},
      {EROFS, "文件系统是只读的"},
      {EMFILE, "打开的文件太多"},
      {ENFILE, "打开的文件太多"},
      {ENAMETOOLONG, "文件名太长"},
      {EIO, "输入/输出错误"},
      {EFBIG, "文件太大"},
      {EXDEV, "不能跨文件系统移动"},
      {ENOMEM, "内存不足"},
      {EAGAIN, "资源暂时不可用"},
      {EBADF, "文件没有打开"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemReason(c.error), c.reason) << std::strerror(c.error);
    // The same value must give the same words as a bare int or in either category.
    EXPECT_EQ(SystemReason(std::error_code(c.error, std::generic_category())), c.reason);
    EXPECT_EQ(SystemReason(std::error_code(c.error, std::system_category())), c.reason);
  }
}

// An error a user seldom meets keeps the system's words rather than none.
TEST(SystemReasonTest, AnUncommonErrorIsToldInTheSystemsWords) {
  for (const int error : {ECONNRESET, ELOOP, ETXTBSY, 4000}) {
    // Copied at once: strerror's next call may free the text it gave.
    const std::string systemWords = std::strerror(error);
    EXPECT_EQ(SystemReason(error), systemWords);
  }
  const std::error_code library = std::make_error_code(std::future_errc::broken_promise);
  // A future-category code is no errno, so its category's own message is expected back.
  EXPECT_EQ(SystemReason(library), library.message());
}

}  // namespace
}  // namespace folio
