#pragma once

#include <QByteArray>
#include <QFile>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <string>

#include "app/FileChooser.h"
#include "qtcommon/MessageBoxes.h"

namespace folio::test {

inline QByteArray bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
  QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
  return file.readAll();
}

// Types `text` into `widget` one character at a time, as key presses that
// carry the character (QTest::keyClicks takes Latin-1 only).
inline void typeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    const Qt::Key key = c == u'\n' ? Qt::Key_Return : Qt::Key_unknown;
    const QString typed = c == u'\n' ? QStringLiteral("\r") : QString(c);
    QTest::sendKeyEvent(QTest::Press, widget, key, typed, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, key, typed, Qt::NoModifier);
  }
}

// Replaces the editor's text as an edit would, which (unlike setPlainText)
// marks the document modified.
inline void editText(QPlainTextEdit* editor, const QString& text) {
  editor->selectAll();
  editor->insertPlainText(text);
}

// Answers every message box with `answer` and keeps the texts shown, for as
// long as it lives.
class MessageRecorder {
 public:
  explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok) {
    setMessageHookForTests([this, answer](const QString& text) {
      texts << text;
      return answer;
    });
  }
  ~MessageRecorder() { setMessageHookForTests({}); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  QStringList texts;
};

// Answers every file dialog with `path`, for as long as it lives.
class FileDialogAnswer {
 public:
  explicit FileDialogAnswer(const QString& path) {
    setFileDialogHookForTests([path](FileDialogKind, const QString&) { return path; });
  }
  ~FileDialogAnswer() { setFileDialogHookForTests({}); }
  FileDialogAnswer(const FileDialogAnswer&) = delete;
  FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;
};

}  // namespace folio::test
