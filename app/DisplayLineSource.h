#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextOption>
#include <atomic>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/LineSource.h"

namespace folio {

// The editor's display lines, as the editor wraps them at its current width,
// each in code page 936: what a book-making run reads. Where the lines break
// is taken once, when the source is made; their text is read from the
// editor's document as the lines are read, so that a novel is not held a
// second time in another encoding beside the document. The document must
// not change while the source is read (a run takes no input), and one
// thread at a time reads it.
class DisplayLineSource : public LineSource {
 public:
  // At most `maxLines` of them, from the first: enough for a page's preview
  // without laying out a whole novel.
  explicit DisplayLineSource(const QPlainTextEdit& editor,
                             std::int32_t maxLines = std::numeric_limits<std::int32_t>::max());

  // How the editor wraps its lines: its width, font and text option. Read
  // on the editor's own thread, which its layout belongs to.
  struct Wrapping {
    QFont font;
    QTextOption option;
    qreal lineWidth = 0;

    // Whether lines wrapped one way are the lines wrapped the other.
    bool sameAs(const Wrapping& other) const;
  };
  static Wrapping wrappingOf(const QPlainTextEdit& editor);

  // All the lines of `document` wrapped as `wrapping` says, on any thread
  // while the document stands still; laid out no further once *stop is set
  // (the lines then are not whole: see stopped()).
  DisplayLineSource(const QTextDocument& document, const Wrapping& wrapping,
                    const std::atomic<bool>* stop);
  bool stopped() const { return stopped_; }

  std::int32_t LineCount() const override;
  std::string Line(std::int32_t i) const override;
  std::string_view Read(std::int32_t i, std::string& buffer) const override;
  // Known without reading, so that the run makes room for its book text
  // once instead of growing it by copies: two bytes for each character
  // beyond ASCII, as code page 936 gives them, one for the others.
  std::size_t HeldBytes() const override;
  // The last line of each of the editor's lines, but for a piece of a long
  // line that goes on in the next block.
  bool EndsParagraph(std::int32_t i) const override;

  // A block of the editor's text that its lines do not hold whole: where it
  // starts in the document and how long it is, in UTF-16 units. Qt lays out
  // no line at all for a block beyond its means, and a run on the lines
  // would make a book without that text.
  struct Gap {
    int position = 0;
    int length = 0;
  };
  // The first such block of those the lines were taken from; none when the
  // lines hold every character of them, in order.
  std::optional<Gap> firstGap() const { return lines_.firstGap; }

 private:
  // The lines of a run of blocks, as one thread lays them out.
  struct Lines {
    std::vector<int> starts;   // where each line starts in the document
    std::vector<int> lengths;  // in UTF-16 units
    std::vector<bool> endsParagraph;
    std::size_t heldBytes = 0;
    std::optional<Gap> firstGap;

    std::int32_t count() const { return static_cast<std::int32_t>(starts.size()); }
    void append(Lines&& later);
  };
  static void addBlockLines(const QTextBlock& block, const Wrapping& wrapping,
                            std::int32_t maxLines, Lines& into);
  static Lines layOut(QTextBlock first, int blockCount, const Wrapping& wrapping,
                      std::int32_t maxLines, const std::atomic<bool>* stop = nullptr);
  void layOutInParallel(const Wrapping& wrapping, int threads, const std::atomic<bool>* stop);
  // The text of the block that holds `position`, from the one read last.
  QStringView blockText(int position) const;

  const QTextDocument& document_;
  Lines lines_;
  bool stopped_ = false;
  // The block read last, as the lines are read in order.
  mutable int blockStart_ = -1;
  mutable QString blockText_;
};

}  // namespace folio
