#include <iostream>

#include "cli/CliOptions.h"
#include "cli/InputText.h"
#include "engine/BookText.h"
#include "engine/PageCutting.h"
#include "engine/PageLayout.h"
#include "engine/TextLineSource.h"

using namespace folio;

namespace {

int Fail(const std::string& message) {
  std::cerr << "folio-make: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  cli::ParsedCommandLine parsed = cli::ParseCommandLine(argc, argv);
  if (parsed.exitStatus) return *parsed.exitStatus;
  const cli::CliOptions& options = parsed.options;

  // Refused before anything is read, so that a bad setting costs nothing.
  const Result<PageLayout> layout = ComputePageLayout(options.settings);
  if (!layout) return Fail(layout.GetError().message);

  Result<cli::InputText> input = cli::ReadInputText(options.input, options.encoding);
  if (!input) return Fail(input.GetError().message);
  if (input->unmappable != 0) {
    std::cerr << "folio-make: 注意：有 " << input->unmappable
              << " 个字符 GBK 中没有，已换成“?”。\n";
  }

  const TextLineSource lines(std::move(input.Value().cp936));
  const std::string bookText = BuildBookText(lines, options.settings);
  const std::int32_t fullPages = FullPageCount(bookText.size(), *layout);

  std::cout << "读入 " << lines.LineCount() << " 行，书籍文字 " << bookText.size() << " 字节。\n"
            << "版面：每行 " << layout->cellsPerRow << " 格（" << layout->rowBytes
            << " 字节），每页 " << layout->rowsPerPage << " 行，每页 " << layout->pageBytes
            << " 字节文字。\n"
            << "这本书共 " << fullPages + 1 << " 页，图片将放在 " << options.outputDir << "。\n"
            << "尚未完成：绘制和保存页面图片的功能还没有做好，这次没有写出任何图片。\n";
  return 0;
}
