#include "app/CommandLineHelp.h"

#include <cerrno>
#include <cstdio>

#include "app/CommandLine.h"
#include "qtcommon/ProgramName.h"
#include "qtcommon/SystemReasonText.h"

namespace folio {

namespace {

// Writes all of `text` to standard output. Gives 0, or 1 with the reason on
// standard error when it could not be written (closed, a full disk).
int printOnStandardOutput(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  errno = 0;
  if (std::fwrite(bytes.constData(), 1, bytes.size(), stdout) == size_t(bytes.size()) &&
      std::fflush(stdout) == 0) {
    return 0;
  }
  const QString message = QStringLiteral("folio：无法写到标准输出：%1\n").arg(systemReason(errno));
  std::fputs(message.toUtf8().constData(), stderr);
  return 1;
}

}  // namespace

// The meanings stand in one column as a terminal shows them, where a Chinese
// character takes two.
QString commandLineHelp() {
  return QStringLiteral(
      "用法：folio [小说文件]\n"
      "打开 Folio生成器 的窗口，编辑小说并把它做成图片书籍；给出小说文件时先打开它。\n"
      "\n"
      "  /p 文件                         在默认打印机上打印文件，不显示窗口\n"
      "  /pt 文件 打印机 驱动程序 端口   在指定的打印机上打印文件，不显示窗口\n"
      "  /Register                       把本程序和 *.fol 文件登记到桌面\n"
      "  /Unregister                     取消本程序在桌面上的登记\n"
      "  -h, --help, /?                  显示这段说明\n"
      "  -v, --version                   显示程序的版本\n"
      "\n"
      "开关也可以用 - 或 -- 开头，不分大小写。不开窗口制作书籍请用 folio-make。\n");
}

QString versionText() { return kAppName + u' ' + QStringLiteral(FOLIO_VERSION); }

std::optional<int> answerHelpOrVersion(const CommandLine& line) {
  switch (line.action) {
    case CommandLine::Action::kHelp:
      return printOnStandardOutput(commandLineHelp());
    case CommandLine::Action::kVersion:
      return printOnStandardOutput(versionText() + u'\n');
    default:
      return std::nullopt;
  }
}

}  // namespace folio
