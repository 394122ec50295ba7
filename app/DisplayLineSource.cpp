#include "app/DisplayLineSource.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

#include "app/EditorText.h"
#include "qtcommon/Cp936Text.h"

namespace folio {

namespace {

// The width at which the editor wraps its lines. The editor's own layout
// knows it; asking it to lay out the first block is the one way to read it
// that cannot drift from how the editor computes it.
qreal editorLineWidth(const QPlainTextEdit& editor) {
  const QTextDocument& document = *editor.document();
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document.documentLayout());
  const QTextBlock first = document.begin();
  layout->ensureBlockLayout(first);
  return first.layout()->lineCount() > 0 ? first.layout()->lineAt(0).width() : qreal(INT_MAX);
}

// Threads enough to keep the machine's cores busy laying out a long text;
// one for a text whose blocks are few.
int layoutThreads(int blockCount) {
  constexpr int kBlocksWorthAThread = 2000;
  const int cores = std::max(1, int(std::thread::hardware_concurrency()));
  return std::clamp(blockCount / kBlocksWorthAThread, 1, cores);
}

// The most bytes `text` takes in code page 936.
std::size_t mostCp936Bytes(QStringView text) {
  std::size_t bytes = 0;
  for (const QChar c : text) bytes += c.unicode() < 0x80 ? 1 : 2;
  return bytes;
}

}  // namespace

DisplayLineSource::Wrapping DisplayLineSource::wrappingOf(const QPlainTextEdit& editor) {
  const QTextDocument& document = *editor.document();
  return {document.defaultFont(), document.defaultTextOption(), editorLineWidth(editor)};
}

bool DisplayLineSource::Wrapping::sameAs(const Wrapping& other) const {
  return font == other.font && lineWidth == other.lineWidth &&
         option.wrapMode() == other.option.wrapMode() && option.flags() == other.option.flags() &&
         option.tabStopDistance() == other.option.tabStopDistance() &&
         option.textDirection() == other.option.textDirection();
}

DisplayLineSource::DisplayLineSource(const QPlainTextEdit& editor, std::int32_t maxLines)
    : document_(*editor.document()) {
  const Wrapping wrapping = wrappingOf(editor);
  if (maxLines == std::numeric_limits<std::int32_t>::max()) {
    layOutInParallel(wrapping, layoutThreads(document_.blockCount()), nullptr);
  } else {
    lines_ = layOut(document_.begin(), document_.blockCount(), wrapping, maxLines);
  }
}

DisplayLineSource::DisplayLineSource(const QTextDocument& document, const Wrapping& wrapping,
                                     const std::atomic<bool>* stop)
    : document_(document) {
  layOutInParallel(wrapping, layoutThreads(document_.blockCount()), stop);
  stopped_ = stop && stop->load();
}

// Laying out a novel's lines is most of what the window does beyond what
// folio-make does, and each block's lines depend on that block alone: the
// blocks are laid out in runs, one a thread, while the document stands
// still (this thread waits for them). Each thread has its own copy of the
// font, as Qt asks of fonts used on several threads.
void DisplayLineSource::layOutInParallel(const Wrapping& wrapping, int threads,
                                         const std::atomic<bool>* stop) {
  std::vector<Lines> runs(static_cast<std::size_t>(threads));
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads));
  std::vector<std::thread> workers;
  const int blocks = document_.blockCount();
  try {
    for (int run = 1; run < threads; ++run) {
      const int first = blocks * run / threads;
      const int count = blocks * (run + 1) / threads - first;
      workers.emplace_back([this, &runs, &failures, &wrapping, run, first, count, stop] {
        try {
          const Wrapping own = wrapping;
          runs[std::size_t(run)] = layOut(document_.findBlockByNumber(first), count, own,
                                          std::numeric_limits<std::int32_t>::max(), stop);
        } catch (...) {
          failures[std::size_t(run)] = std::current_exception();
        }
      });
    }
  } catch (const std::system_error&) {
    // No more threads: this one lays out the runs that have none.
  }
  const auto started = static_cast<int>(workers.size());
  try {
    runs[0] = layOut(document_.begin(), blocks / threads, wrapping,
                     std::numeric_limits<std::int32_t>::max(), stop);
  } catch (...) {
    failures[0] = std::current_exception();
  }
  for (std::thread& worker : workers) worker.join();
  // Out of memory on any thread is out of memory for the whole source.
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  lines_ = std::move(runs[0]);
  for (int run = 1; run <= started; ++run) lines_.append(std::move(runs[std::size_t(run)]));
  if (started + 1 < threads) {
    const int rest = blocks * (started + 1) / threads;
    lines_.append(layOut(document_.findBlockByNumber(rest), blocks - rest, wrapping,
                         std::numeric_limits<std::int32_t>::max(), stop));
  }
}

DisplayLineSource::Lines DisplayLineSource::layOut(QTextBlock first, int blockCount,
                                                   const Wrapping& wrapping, std::int32_t maxLines,
                                                   const std::atomic<bool>* stop) {
  Lines lines;
  QTextBlock block = first;
  for (int i = 0; i < blockCount && block.isValid() && lines.count() < maxLines;
       ++i, block = block.next()) {
    if (stop && stop->load(std::memory_order_relaxed)) break;
    addBlockLines(block, wrapping, maxLines, lines);
  }
  return lines;
}

void DisplayLineSource::Lines::append(Lines&& later) {
  starts.insert(starts.end(), later.starts.begin(), later.starts.end());
  lengths.insert(lengths.end(), later.lengths.begin(), later.lengths.end());
  endsParagraph.insert(endsParagraph.end(), later.endsParagraph.begin(), later.endsParagraph.end());
  heldBytes += later.heldBytes;
  if (!firstGap) firstGap = later.firstGap;
}

void DisplayLineSource::addBlockLines(const QTextBlock& block, const Wrapping& wrapping,
                                      std::int32_t maxLines, Lines& into) {
  const QString text = block.text();
  QTextLayout layout(text, wrapping.font);
  layout.setTextOption(wrapping.option);
  layout.beginLayout();
  // Each line starts where the one before it ended, and the last one ends
  // with the block, or the lines lack some of its text.
  int end = 0;
  bool whole = true;
  const std::int32_t firstLine = into.count();
  QTextLine line = layout.createLine();
  for (; line.isValid() && into.count() < maxLines; line = layout.createLine()) {
    line.setLeadingIncluded(true);
    line.setLineWidth(wrapping.lineWidth);
    whole = whole && line.textStart() == end;
    end = line.textStart() + line.textLength();
    into.starts.push_back(block.position() + line.textStart());
    into.lengths.push_back(line.textLength());
    into.heldBytes +=
        mostCp936Bytes(QStringView(text).mid(line.textStart(), line.textLength())) + 1;
    into.endsParagraph.push_back(false);
  }
  layout.endLayout();
  const bool read = !line.isValid();
  // Its last line, when this source holds it.
  if (read && into.count() > firstLine) {
    const QTextBlock next = block.next();
    into.endsParagraph.back() = !next.isValid() || !joinsPreviousBlock(next);
  }
  if ((!whole || (read && end != text.size())) && !into.firstGap) {
    into.firstGap = Gap{block.position(), block.length() - 1};
  }
}

std::int32_t DisplayLineSource::LineCount() const { return lines_.count(); }

bool DisplayLineSource::EndsParagraph(std::int32_t i) const {
  return lines_.endsParagraph.at(static_cast<std::size_t>(i));
}

std::string DisplayLineSource::Line(std::int32_t i) const {
  std::string buffer;
  return std::string(Read(i, buffer));
}

std::string_view DisplayLineSource::Read(std::int32_t i, std::string& buffer) const {
  const auto index = static_cast<std::size_t>(i);
  const int start = lines_.starts.at(index);
  buffer = toLineBytes(blockText(start).mid(start - blockStart_, lines_.lengths[index]));
  return buffer;
}

QStringView DisplayLineSource::blockText(int position) const {
  // A line of a block starts at most at its end: the next block's lines
  // start after the block's separator.
  if (blockStart_ < 0 || position < blockStart_ || position > blockStart_ + blockText_.size()) {
    const QTextBlock block = document_.findBlock(position);
    blockStart_ = block.position();
    blockText_ = block.text();
  }
  return blockText_;
}

// As a file of these lines would hold them, one break byte after each.
std::size_t DisplayLineSource::HeldBytes() const { return lines_.heldBytes; }

}  // namespace folio
