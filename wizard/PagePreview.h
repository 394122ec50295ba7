#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "engine/font/Font.h"
#include "engine/settings/BookSettings.h"
#include "engine/text/LineSource.h"

namespace folio {

// The book's first page as the settings would draw it, shrunk to fit when
// the picture is larger than the box, or why no page can be drawn. Under
// the page, what the picture cuts off its outermost characters, if anything.
class PagePreview : public QWidget {
  Q_OBJECT

 public:
  // `lines`: the start of the text the book is made from.
  PagePreview(std::shared_ptr<const LineSource> lines, QWidget* parent);

  void showPage(const BookSettings& settings);
  // Shown in place of the page while a value cannot make one.
  void showProblem(const QString& problem);

  const QImage& page() const { return page_; }
  const QString& problem() const { return problem_; }
  const QString& hint() const { return hint_; }

  // Room for a page of the default size pixel for pixel, with a line of text
  // around it.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The face for the settings' font, made again only when it changes.
  Result<const FontFace*> faceFor(const BookSettings& settings);
  // The hint's box at the bottom of `box`, as high as its lines need.
  QRect hintBox(const QRect& box) const;

  std::shared_ptr<const LineSource> lines_;
  std::optional<LogFont> fontDescription_;
  std::string fontFile_;
  Result<Font> font_;
  QImage page_;
  QString problem_;
  QString hint_;
};

}  // namespace folio
