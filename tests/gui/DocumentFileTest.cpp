// Opening and saving documents: the bytes of a file come back unchanged, and
// every failure is told and leaves the document and the file as they were.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/AppInfo.h"
#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/CMainFrame.h"
#include "app/FileKind.h"
#include "gui/GuiTestFiles.h"
#include "gui/GuiTestMain.h"
#include "gui/ModalScript.h"
#include "qtcommon/MessageBoxes.h"
#include "support/Bytes.h"
#include "support/Fixtures.h"

using folio::test::bytes;
using folio::test::Hex;
using folio::test::MessageRecorder;
using folio::test::readFile;
using folio::test::writeFile;

namespace {

// 第一回　甄士隱夢幻識通靈　賈雨村風塵懷閨秀, in Big5.
QByteArray bigFiveFirstLine() {
  // The 42 bytes are the 21 characters of that line, each two bytes in Big5 including the
  // full-width spaces, and nothing after them.
  return bytes(folio::test::ReadFixture("hongloumeng-opening.big5.txt").substr(0, 42));
}

// Forty lines of UTF-8 text, enough for a few bytes in it that are no UTF-8
// to leave it UTF-8.
QByteArray utf8Novel() {
  QByteArray novel;
  // Each line is 22 characters of three UTF-8 bytes plus a newline, which makes 67 bytes, so forty
  // lines give 2680 bytes.
  for (int i = 0; i < 40; ++i) novel += "第一回　甄士隐梦幻识通灵，贾雨村风尘怀闺秀。\n";
  return novel;
}

// The same novel with bytes that are no UTF-8: at its start, between two
// characters, and a lead byte cut short at its end.
QByteArray utf8NovelWithBadBytes() {
  const QByteArray novel = utf8Novel();
  // 121 is 67 plus 18 characters of three bytes, so FE falls between two characters of the second
  // line. C3 at the end starts a sequence that never gets its next byte. These are the three bad
  // bytes counted below.
  return "\xFF" + novel.left(121) + "\xFE" + novel.mid(121) + "\xC3";
}

// What the window says of a text whose encoding it could hardly tell.
QString hardGuess(const QString& encoding, const QString& why) {
  // The notices are compared word for word, so a change of wording in the application must be made
  // here too.
  return QStringLiteral(
             "按 %1 编码读取小说（%2，编码难以确定）。如果读错了，请先把文件转成 "
             "UTF-8 再打开，或用 folio-make 的 --encoding 指明编码来制作。")
      .arg(encoding, why);
}

// The integer fills %1 first, and the encoding name then fills %2.
QString badBytes(int count, const QString& encoding) {
  return QStringLiteral(
             "注意：有 %1 处字节不是有效的 %2，已换成“?”。编辑器里保留着这些字节，"
             "保存时（编辑过也一样）照原样写回。")
      .arg(count)
      .arg(encoding);
}

// A socket bound at `path`, for as long as it lives.
class BoundSocket {
 public:
  // Binding a Unix stream socket at path makes a socket node appear in the file system. The open
  // and save tests need it as something that is no regular file.
  explicit BoundSocket(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The address was zeroed, so the copied name is followed by a zero as long as it is shorter
    // than sun_path.
    std::copy(name.begin(), name.end(), address.sun_path);
    ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  // Closing the descriptor leaves the socket node in place, so the tests remove the path before
  // binding again.
  ~BoundSocket() { ::close(fd_); }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;

 private:
  int fd_;
};

// A pipe that already holds `bytes` and whose writer has finished, as
// "folio <(cat novel.txt)" gives one: anonymously, named /dev/fd/N, or as a
// FIFO in the file system. `path` names it while this lives.
class FilledPipe {
 public:
  // For a FIFO, path is the node made by mkfifo. Otherwise it is /dev/fd/N of the read end in this
  // process. In both cases the write end is closed before returning, so a reader meets end of file
  // right after the bytes.
  FilledPipe(bool fifo, const QString& fifoPath, const QByteArray& bytes) {
    int writer = -1;
    if (fifo) {
      ::mkfifo(QFile::encodeName(fifoPath).constData(), 0600);
      // A reader of our own keeps the bytes in the FIFO after the writer
      // has gone, and lets the writer open it without waiting.
      reader_ = ::open(QFile::encodeName(fifoPath).constData(), O_RDONLY | O_NONBLOCK);
      writer = ::open(QFile::encodeName(fifoPath).constData(), O_WRONLY);
      path = fifoPath;
    } else {
      int ends[2];
      if (::pipe(ends) == 0) {
        reader_ = ends[0];
        writer = ends[1];
      }
      path = QStringLiteral("/dev/fd/%1").arg(reader_);
    }
    // written_ is true only when one write call took every byte. A short write, or a write end
    // that did not open, leaves it false.
    written_ = ::write(writer, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(writer);
  }
  ~FilledPipe() { ::close(reader_); }
  FilledPipe(const FilledPipe&) = delete;
  FilledPipe& operator=(const FilledPipe&) = delete;

  // Tests assert this first, so a failed setup is not taken for the document refusing the pipe.
  bool ready() const { return reader_ >= 0 && written_; }
  QString path;

 private:
  // Stays -1 when neither pipe() nor the FIFO's open succeeded.
  int reader_ = -1;
  bool written_ = false;
};

}  // namespace

// Each private slot is one Qt Test function, and one with a _data twin runs once per row, reading
// the row's columns with QFETCH. Every test builds its own CMainFrame and reaches the document and
// the view through it.
class DocumentFileTest : public QObject {
  Q_OBJECT

 private:
  // One temporary folder serves every function and row, so files from earlier runs are still
  // there. Tests that make a FIFO or a socket, or that check whether a file exists, remove the
  // path first.
  QTemporaryDir dir_;
  QString pathOf(const QString& name) const { return dir_.filePath(name); }

 private slots:
  // Each row is a file's exact bytes, valid text or not, and opening then saving must reproduce
  // them byte for byte.
  void openAndSaveGiveTheSameBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("GBK with CR LF")
        << bytes(Hex("BA EC C2 A5 C3 CE 0D 0A B5 DA D2 BB BB D8 0D 0A"));
    QTest::newRow("UTF-8") << QByteArray("红楼梦\n第一回 甄士隐梦幻识通灵\n");
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF红楼梦\r\n");
    QTest::newRow("two byte-order marks") << QByteArray(
        "\xEF\xBB\xBF\xEF\xBB\xBF"
        "a");
    QTest::newRow("invalid bytes and NUL")
        << bytes(Hex("41 00 42 FF 81 0D 0A 80 C4 00 0D 0A A1 7F BA EC 81"));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\r\n\n\r");
    QTest::newRow("only line ends") << QByteArray("\r\n\r\n");
    QTest::newRow("Unicode separators and no-break space")
        << QByteArray("a\u2028b\u00A0c\u2029d\uFDD0e\uFDD1f中");
    QTest::newRow("tabs and trailing spaces") << QByteArray("\tx  \r\n  ");
    QTest::newRow("茅台 in GBK, valid UTF-8 too") << bytes(Hex("C3 A9 CC A8"));
    QTest::newRow("UTF-16LE with mark") << bytes(Hex("FF FE 2D 4E 3D D8 00 DE 0D 00 0A 00"));
    QTest::newRow("UTF-16BE with mark") << bytes(Hex("FE FF 4E 2D 00 0D 00 0A FE FF"));
    QTest::newRow("UTF-16LE without mark") << bytes(Hex("2D 4E 87 65 0D 00 0A 00"));
    QTest::newRow("UTF-16 mark, odd length") << bytes(Hex("FF FE 2D 4E 87"));
    QTest::newRow("UTF-16 mark, lone surrogate") << bytes(Hex("FF FE 2D 4E 00 D8 41 00"));
    QTest::newRow("Big5 passage") << bytes(
        folio::test::ReadFixture("hongloumeng-opening.big5.txt"));
    QTest::newRow("Big5 with a character of two codes")
        << bytes(folio::test::ReadFixture("hongloumeng-opening.big5.txt") + Hex("A2 CC"));
    QTest::newRow("GB18030 four-byte characters")
        << bytes(Hex("B2 D8 CE C4 81 32 EE 38 A3 AC 95 32 82 36 84 31 A5 30 0D 0A"));
    QTest::newRow("GB18030 with a stray byte")
        << bytes(Hex("B2 D8 CE C4 81 32 EE 38 A3 AC 95 32 82 36 84 31 A5 30 FF 0D 0A"));
    QTest::newRow("UTF-8 with bytes that are no UTF-8") << utf8NovelWithBadBytes();
    QTest::newRow("UTF-8 mark, bytes that are no UTF-8")
        << QByteArray("\xEF\xBB\xBF") + utf8NovelWithBadBytes();
    QTest::newRow("UTF-8 holding an escape's three bytes")
        << QByteArray("\xED\xB2\x80") + utf8Novel() + "\xFF";
  }
  // Saving to a second path keeps the read-back from seeing the untouched input file.
  void openAndSaveGiveTheSameBytes() {
    QFETCH(QByteArray, bytes);
    writeFile(pathOf("in.txt"), bytes);
    folio::CMainFrame frame;
    folio::CFolioDoc& document = *frame.document();
    const MessageRecorder opening;  // what the bytes were, told on opening
    QVERIFY(document.onOpenDocument(pathOf("in.txt")));
    // Opening alone must leave the document unmodified.
    QVERIFY(!document.isModified());
    QVERIFY(document.onSaveDocument(pathOf("out.txt")));
    QCOMPARE(readFile(pathOf("out.txt")), bytes);
  }

  void openShowsTheTextAndTheFileName() {
    writeFile(pathOf("红楼梦.txt"), bytes(Hex("BA EC C2 A5 C3 CE 0D 0A 61")));
    folio::CMainFrame frame;
    const MessageRecorder opening;  // what the bytes were, told on opening
    QVERIFY(frame.document()->onOpenDocument(pathOf("红楼梦.txt")));
    // The file's CR LF shows as one line break in the view, and the Chinese file name reaches the
    // document title and the window title.
    QCOMPARE(frame.view()->toPlainText(), QStringLiteral("红楼梦\na"));
    QCOMPARE(frame.document()->title(), QStringLiteral("红楼梦.txt"));
    QCOMPARE(frame.windowTitle(), QStringLiteral("红楼梦.txt - Folio生成器"));
    QCOMPARE(frame.document()->encoding(), folio::TextEncoding::kCp936);
  }

  void openReadsTheCharactersOfEachEncoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<folio::TextEncoding>("encoding");
    QTest::newRow("茅台 in GBK") << bytes(Hex("C3 A9 CC A8")) << QStringLiteral("茅台")
                                 << folio::TextEncoding::kCp936;
    QTest::newRow("UTF-8") << QByteArray("茅台") << QStringLiteral("茅台")
                           << folio::TextEncoding::kUtf8;
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF茅台") << QStringLiteral("茅台")
                                     << folio::TextEncoding::kUtf8WithBom;
    QTest::newRow("UTF-16LE with mark")
        << bytes(Hex("FF FE 2D 4E 3D D8 00 DE")) << QStringLiteral("中😀")
        << folio::TextEncoding::kUtf16LeWithBom;
    QTest::newRow("UTF-16BE with mark") << bytes(Hex("FE FF 4E 2D 65 87")) << QStringLiteral("中文")
                                        << folio::TextEncoding::kUtf16BeWithBom;
    QTest::newRow("UTF-16BE without mark")
        << bytes(Hex("4E 2D 65 87 00 0D 00 0A")) << QStringLiteral("中文\n")
        << folio::TextEncoding::kUtf16Be;
    QTest::newRow("Big5") << bigFiveFirstLine()
                          << QStringLiteral("第一回　甄士隱夢幻識通靈　賈雨村風塵懷閨秀")
                          << folio::TextEncoding::kBig5;
    QTest::newRow("GB18030") << bytes(Hex("B2 D8 CE C4 81 32 EE 38 95 32 82 36"))
                             << QStringLiteral("藏文ཀ𠀀") << folio::TextEncoding::kGb18030;
    // An odd-length file with a UTF-16 mark falls back to code page 936. Each byte that is no text
    // shows as U+DC00 plus that byte, here DCFF, DCFE and DC87 around the ASCII -N.
    QTest::newRow("UTF-16 not cleanly: code page 936")
        << bytes(Hex("FF FE 2D 4E 87")) << QStringLiteral("\xDCFF\xDCFE-N\xDC87")
        << folio::TextEncoding::kCp936;
  }
  void openReadsTheCharactersOfEachEncoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(folio::TextEncoding, encoding);
    writeFile(pathOf("encoded.txt"), bytes);
    folio::CMainFrame frame;
    const MessageRecorder opening;  // what the bytes were, told on opening
    QVERIFY(frame.document()->onOpenDocument(pathOf("encoded.txt")));
    QCOMPARE(frame.view()->toPlainText(), text);
    QCOMPARE(frame.document()->encoding(), encoding);
  }

  // What the bytes were is told on opening, in folio-make's words; the
  // editor keeps bytes that are no text, and the book draws each as "?".
  void openingTellsWhatTheBytesWere_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<folio::TextEncoding>("encoding");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QByteArray>("bookStart");
    const QByteArray novel = utf8Novel();
    // The stray FF is drawn in the book as 3F, and the book's first line ends at the CR LF.
    QTest::newRow("GBK with a stray byte")
        << bytes(Hex("BA EC C2 A5 C3 CE FF 0D 0A 61")) << folio::TextEncoding::kCp936
        << badBytes(1, QStringLiteral("GBK")) << bytes(Hex("BA EC C2 A5 C3 CE 3F"));
    QTest::newRow("GBK with a stray lead byte before a trail byte")
        << bytes(Hex("BA EC 81 0D 0A")) << folio::TextEncoding::kCp936
        << badBytes(1, QStringLiteral("GBK")) << bytes(Hex("BA EC 3F"));
    // The book holds code page 936 bytes whatever the file's encoding. The leading FF becomes ?,
    // and the first characters follow in code page 936.
    QTest::newRow("UTF-8 with bytes that are no UTF-8")
        << utf8NovelWithBadBytes() << folio::TextEncoding::kUtf8
        << badBytes(3, QStringLiteral("UTF-8"))
        << QByteArray("?") + bytes(Hex("B5 DA D2 BB BB D8"));
    QTest::newRow("UTF-8 mark, a byte that is no UTF-8")
        << QByteArray("\xEF\xBB\xBF") + novel + "\xFF" << folio::TextEncoding::kUtf8WithBom
        << badBytes(1, QStringLiteral("UTF-8")) << bytes(Hex("B5 DA D2 BB BB D8"));
    // A NUL gets a notice of its own, and the book's first line holds only what came before the CR
    // LF.
    QTest::newRow("NUL in GBK") << bytes(Hex("BA EC 0D 0A 41 00 42")) << folio::TextEncoding::kCp936
                                << QStringLiteral(
                                       "注意：小说中有 1 个 NUL 字节（0x00），"
                                       "它们不是文字，书中略去了。")
                                << bytes(Hex("BA EC"));
    QTest::newRow("GBK that is valid UTF-8 too")
        << bytes(Hex("C3 A9 CC A8")) << folio::TextEncoding::kCp936
        << hardGuess(QStringLiteral("GBK"), QStringLiteral("它也能读作 UTF-8"))
        << bytes(Hex("C3 A9 CC A8"));
    // An empty told means that no message at all is expected.
    QTest::newRow("ASCII: nothing to tell")
        << QByteArray("Chapter 1\r\n") << folio::TextEncoding::kCp936 << QString()
        << QByteArray("Chapter 1");
    QTest::newRow("UTF-8 mark: nothing to tell")
        << QByteArray("\xEF\xBB\xBF") + novel << folio::TextEncoding::kUtf8WithBom << QString()
        << bytes(Hex("B5 DA D2 BB BB D8"));
  }
  void openingTellsWhatTheBytesWere() {
    QFETCH(QByteArray, bytes);
    QFETCH(folio::TextEncoding, encoding);
    QFETCH(QString, told);
    QFETCH(QByteArray, bookStart);
    writeFile(pathOf("novel.txt"), bytes);
    folio::CMainFrame frame;
    frame.show();
    MessageRecorder messages;
    QVERIFY(frame.document()->onOpenDocument(pathOf("novel.txt")));
    // Opening shows exactly one notice, or none.
    QCOMPARE(messages.texts, told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(frame.document()->encoding(), encoding);
    // makeLineSource builds the book's lines from the document. Only the start of the first line
    // is compared, since each row gives only that much.
    const auto book = frame.view()->makeLineSource();
    QVERIFY(book->LineCount() > 0);
    const std::string firstLine = book->Line(0);
    QVERIFY2(QByteArray::fromStdString(firstLine).startsWith(bookStart), firstLine.c_str());
    // Saving an unedited document writes back the original bytes, bad bytes included, however the
    // text was read.
    QVERIFY(frame.document()->onSaveDocument(pathOf("out.txt")));
    QCOMPARE(readFile(pathOf("out.txt")), bytes);
  }

  // Bytes that are no UTF-8 stay in the file through edits, as the notice
  // on opening said, and the edit is written in UTF-8.
  void anEditedUtf8FileKeepsItsBadBytes() {
    writeFile(pathOf("novel.txt"), utf8NovelWithBadBytes());
    folio::CMainFrame frame;
    MessageRecorder messages;
    QVERIFY(frame.document()->onOpenDocument(pathOf("novel.txt")));
    // Inserting at the start leaves the bad bytes untouched, so the saved file must be 序 in UTF-8
    // followed by every original byte.
    frame.view()->moveCursor(QTextCursor::Start);
    frame.view()->insertPlainText(QStringLiteral("序"));
    QVERIFY(frame.document()->isModified());
    QVERIFY(frame.document()->onSaveDocument(pathOf("novel.txt")));
    // The one message is the notice from opening: saving asks nothing, since the file stays UTF-8.
    QCOMPARE(messages.texts.size(), 1);
    QCOMPARE(readFile(pathOf("novel.txt")), QByteArray("序") + utf8NovelWithBadBytes());
  }

  // A UTF-8 mark before GBK: the text after it is read as GBK, the user is
  // told, and the save writes the mark back.
  void aMarkBeforeOtherTextIsPassedOverToldAndKept() {
    const QByteArray mixed = QByteArray("\xEF\xBB\xBF") + bytes(Hex("BA EC C2 A5 C3 CE"));
    writeFile(pathOf("mixed.txt"), mixed);
    QStringList told;
    // This uses a hook of its own that answers Ok to each message. It is cleared right after
    // opening, so no later message reaches told.
    folio::setMessageHookForTests([&told](const QString& text) {
      told << text;
      return QMessageBox::Ok;
    });
    folio::CMainFrame frame;
    QVERIFY(frame.document()->onOpenDocument(pathOf("mixed.txt")));
    folio::setMessageHookForTests({});
    QCOMPARE(frame.view()->toPlainText(), QStringLiteral("红楼梦"));
    QCOMPARE(told, QStringList{QStringLiteral(
                       "注意：小说开头是 UTF-8 的字节顺序标记，后面的文字却不是 UTF-8："
                       "已跳过这个标记，其余的文字按 GBK 编码读取。")});
    QVERIFY(frame.document()->onSaveDocument(pathOf("out.txt")));
    // The mark that was passed over on opening is written back before the GBK bytes.
    QCOMPARE(readFile(pathOf("out.txt")), mixed);
  }

  // As for GBK: a character that Big5 lacks is not lost unasked.
  void aBig5FileAsksBeforeItBecomesUtf8_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QByteArray>("bytes");
    // Yes rewrites the whole file as UTF-8, the Big5 line included. No keeps Big5 and writes ? for
    // 红, which Big5 lacks.
    QTest::newRow("yes: UTF-8") << QMessageBox::Yes
                                << QByteArray("第一回　甄士隱夢幻識通靈　賈雨村風塵懷閨秀红");
    QTest::newRow("no: Big5 as it is") << QMessageBox::No << bigFiveFirstLine() + "?";
  }
  void aBig5FileAsksBeforeItBecomesUtf8() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QByteArray, bytes);
    writeFile(pathOf("big5.txt"), bigFiveFirstLine());
    folio::CMainFrame frame;
    const MessageRecorder opening;  // what the bytes were, told on opening
    QVERIFY(frame.document()->onOpenDocument(pathOf("big5.txt")));
    QCOMPARE(frame.document()->encoding(), folio::TextEncoding::kBig5);
    frame.view()->moveCursor(QTextCursor::End);
    frame.view()->insertPlainText(QStringLiteral("红"));
    // Made after opening, this recorder answers the save question with the row's button, and its
    // texts must hold just that question.
    MessageRecorder messages(answer);
    QVERIFY(frame.document()->onSaveDocument(pathOf("big5.txt")));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].contains(QStringLiteral("无法以 Big5 保存")),
             qPrintable(messages.texts[0]));
    QCOMPARE(readFile(pathOf("big5.txt")), bytes);
  }

  void aFileAboveTheLimitIsNotOpened_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("opens");
    // With the limit set to 16 bytes, a 16-byte file opens and a 17-byte one is refused.
    QTest::newRow("at the limit") << qint64(16) << true;
    QTest::newRow("one byte more") << qint64(17) << false;
  }
  void aFileAboveTheLimitIsNotOpened() {
    QFETCH(qint64, size);
    QFETCH(bool, opens);
    writeFile(pathOf("sized.txt"), QByteArray(size, 'x'));
    folio::CMainFrame frame;
    frame.document()->setTextLimit(16);
    // Text put in the view beforehand shows that a refused open leaves the view and the untitled
    // title as they were.
    frame.view()->setPlainText(QStringLiteral("before"));
    MessageRecorder messages;
    QCOMPARE(frame.document()->onOpenDocument(pathOf("sized.txt")), opens);
    if (opens) {
      QVERIFY(messages.texts.isEmpty());
      // Each x is one character, so the view's length equals the file's size.
      QCOMPARE(frame.view()->toPlainText().size(), size);
    } else {
      QCOMPARE(messages.texts, QStringList{QStringLiteral("The file is too large to open.")});
      QCOMPARE(frame.view()->toPlainText(), QStringLiteral("before"));
      QCOMPARE(frame.document()->title(), folio::kUntitled);
    }
  }

  void aSparseFileOverTheRealLimitIsNotRead() {
    QFile file(pathOf("sparse.fol"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // resize makes a file one byte over the default kTextLimit without writing its contents. The
    // limit here is the real one, not one set by setTextLimit.
    QVERIFY(file.resize(folio::kTextLimit + 1));
    file.close();
    folio::CMainFrame frame;
    MessageRecorder messages;
    QVERIFY(!frame.document()->onOpenDocument(pathOf("sparse.fol")));
    QCOMPARE(messages.texts, QStringList{QStringLiteral("The file is too large to open.")});
    QVERIFY(frame.view()->document()->isEmpty());
  }

  // Nothing that is no file is shown as an empty text, and a FIFO that no
  // program writes to does not hold the program up.
  void whatIsNoTextFileIsRefusedInWords_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO without a writer") << pathOf("fifo") << QStringLiteral("没有送来任何文字");
    QTest::newRow("/dev/null") << "/dev/null" << QStringLiteral("它是字符设备");
    QTest::newRow("/dev/zero, which never ends") << "/dev/zero" << QStringLiteral("它是字符设备");
    QTest::newRow("socket") << pathOf("socket") << QStringLiteral("它是套接字");
    // The system's temporary folder stands for any folder.
    QTest::newRow("folder") << QDir::tempPath() << QStringLiteral("它是文件夹");
  }
  void whatIsNoTextFileIsRefusedInWords() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    // The FIFO and the socket are made afresh for every row, because mkfifo and bind fail on a
    // path that already exists and dir_ keeps them between rows.
    QFile::remove(pathOf("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(pathOf("fifo")).constData(), 0600), 0);
    QFile::remove(pathOf("socket"));
    const BoundSocket socket(pathOf("socket"));
    folio::CMainFrame frame;
    frame.view()->setPlainText(QStringLiteral("before"));
    MessageRecorder messages;
    QVERIFY(!frame.document()->onOpenDocument(path));
    QCOMPARE(messages.texts.size(), 1);
    // The message starts with the path and goes on with the reason the row gives.
    QVERIFY2(messages.texts[0].startsWith(QStringLiteral("无法打开 %1：").arg(path)),
             qPrintable(messages.texts[0]));
    QVERIFY2(messages.texts[0].contains(reason), qPrintable(messages.texts[0]));
    QCOMPARE(frame.view()->toPlainText(), QStringLiteral("before"));
    QCOMPARE(frame.document()->title(), folio::kUntitled);
  }

  void aPipeIsReadToItsEnd_data() {
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    // false means an anonymous pipe read through /dev/fd/N, and true a FIFO in the temporary
    // folder.
    QTest::newRow("pipe of the shell") << false << QByteArray("红楼梦\r\n") << true;
    QTest::newRow("pipe at the limit") << false << QByteArray(16, 'x') << true;
    QTest::newRow("pipe one byte over the limit") << false << QByteArray(17, 'x') << false;
    QTest::newRow("FIFO") << true << QByteArray("红楼梦\r\n") << true;
    QTest::newRow("FIFO one byte over the limit") << true << QByteArray(17, 'x') << false;
  }
  void aPipeIsReadToItsEnd() {
    QFETCH(bool, fifo);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    QFile::remove(pathOf("filled"));
    // The pipe is filled and its writer closed before the frame exists, so the read reaches end of
    // file without waiting.
    const FilledPipe pipe(fifo, pathOf("filled"), bytes);
    QVERIFY(pipe.ready());
    folio::CMainFrame frame;
    frame.document()->setTextLimit(16);
    // A pipe's text can't be opened again later, so opening it must never emit fileUsed.
    QSignalSpy used(frame.document(), &folio::CFolioDoc::fileUsed);
    MessageRecorder messages;
    QCOMPARE(frame.document()->onOpenDocument(pipe.path), opens);
    if (opens) {
      // Nothing but what the bytes were (a text shorter than a page).
      QCOMPARE(messages.texts.join(QString()), frame.document()->readingNotice());
      QCOMPARE(frame.document()->rawText(), bytes);
      // The title is the last part of the path: the FIFO's name, or for /dev/fd/5 just 5.
      QCOMPARE(frame.document()->title(), QFileInfo(pipe.path).fileName());
      // Nothing to save back to, and nothing to open again later.
      QVERIFY(frame.document()->pathName().isEmpty());
      QCOMPARE(used.count(), 0);
    } else {
      // Over the limit, the message names the pipe and the 16-byte limit, and the view stays
      // empty.
      QCOMPARE(messages.texts,
               QStringList{QStringLiteral("无法打开 %1：这个管道送来的文字超过了编辑器能容纳的 "
                                          "16 字节。")
                               .arg(pipe.path)});
      QVERIFY(frame.view()->document()->isEmpty());
    }
  }

  // A writer still at work keeps the read waiting: after a moment a dialog
  // says so, the text that then comes to its end opens, and 取消 gives the
  // read up with the document as it was.
  void aPipeThatKeepsTheWindowWaitingCanBeGivenUp_data() {
    QTest::addColumn<bool>("givenUp");
    QTest::newRow("the writer ends while the dialog waits") << false;
    QTest::newRow("取消") << true;
  }
  void aPipeThatKeepsTheWindowWaitingCanBeGivenUp() {
    QFETCH(bool, givenUp);
    int ends[2];
    QVERIFY(::pipe(ends) == 0);
    const int reader = ends[0];
    int writer = ends[1];
    // The three bytes arrive but the writer stays open, so the read cannot reach end of file and
    // the waiting dialog appears.
    QCOMPARE(::write(writer, "abc", 3), 3);
    folio::CMainFrame frame;
    folio::test::editText(frame.view(), QStringLiteral("kept"));
    MessageRecorder messages;
    QString waitingText;
    // Runs when the modal dialog shows. It either cancels the dialog, or writes three more bytes
    // and closes the writer, which ends the read with abcdef.
    folio::test::ModalScript script{[&](QWidget* dialog) {
      auto* waiting = qobject_cast<QProgressDialog*>(dialog);
      QVERIFY(waiting);
      waitingText = waiting->labelText();
      if (givenUp) {
        waiting->cancel();
      } else {
        // std::exchange then sets writer to -1, so the clean-up at the end does not close it a
        // second time.
        QCOMPARE(::write(writer, "def", 3), 3);
        ::close(std::exchange(writer, -1));
      }
    }};
    const QString path = QStringLiteral("/dev/fd/%1").arg(reader);
    QCOMPARE(frame.document()->onOpenDocument(path), !givenUp);
    // A left() of 0 is expected once the dialog has shown and the script has run.
    QCOMPARE(script.left(), 0);
    // The label counts the bytes received when the dialog showed, which are the three of abc.
    QCOMPARE(waitingText, QStringLiteral("正在等管道 %1 送来文字（已经送来 3 字节）……").arg(path));
    if (givenUp) {
      QCOMPARE(messages.texts,
               QStringList{QStringLiteral("没有打开 %1：等这个管道送来文字时取消了，已经送来的 3 "
                                          "字节没有用。")
                               .arg(path)});
      // Cancelling keeps the text the view had before the open.
      QCOMPARE(frame.view()->toPlainText(), QStringLiteral("kept"));
    } else {
      QVERIFY(messages.texts.isEmpty());
      QCOMPARE(frame.document()->rawText(), QByteArray("abcdef"));
    }
    // No modal dialog may be left open once onOpenDocument has returned.
    QVERIFY(!QApplication::activeModalWidget());
    if (writer >= 0) ::close(writer);
    ::close(reader);
  }

  void savingAPipesTextAsksForAFile() {
    // An anonymous pipe, so the document has no file path to save back to.
    const FilledPipe pipe(false, {}, "from the pipe");
    QVERIFY(pipe.ready());
    folio::CMainFrame frame;
    const MessageRecorder opening;  // what the bytes were, told on opening
    QVERIFY(frame.document()->onOpenDocument(pipe.path));
    folio::test::editText(frame.view(), QStringLiteral("edited"));
    int asked = 0;
    QString proposed;
    folio::setFileDialogHookForTests([&](folio::FileDialogKind kind, const QString& name) {
      // A save dialog adds 1 and any other kind adds 100, so asked equal to 1 proves exactly one
      // save dialog and no other.
      asked += kind == folio::FileDialogKind::kSave ? 1 : 100;
      proposed = name;
      return pathOf("from-pipe.txt");
    });
    QVERIFY(frame.document()->doFileSave());
    folio::setFileDialogHookForTests({});
    QCOMPARE(asked, 1);
    // The proposed name is the pipe's title, the last part of its /dev/fd path.
    QCOMPARE(proposed, QFileInfo(pipe.path).fileName());
    QCOMPARE(readFile(pathOf("from-pipe.txt")), QByteArray("edited"));
    // After saving, the document's path is the chosen file.
    QCOMPARE(frame.document()->pathName(), pathOf("from-pipe.txt"));
  }

  // Saving there would put a new file in the place of the FIFO or the
  // socket, and the program that reads it would never get the text.
  void nothingIsSavedInPlaceOfWhatIsNoFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<folio::FileKind>("kind");
    QTest::newRow("FIFO") << "fifo" << folio::FileKind::kPipe;
    QTest::newRow("socket") << "socket" << folio::FileKind::kSocket;
  }
  void nothingIsSavedInPlaceOfWhatIsNoFile() {
    QFETCH(QString, name);
    QFETCH(folio::FileKind, kind);
    QFile::remove(pathOf("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(pathOf("fifo")).constData(), 0600), 0);
    QFile::remove(pathOf("socket"));
    const BoundSocket socket(pathOf("socket"));
    folio::CMainFrame frame;
    folio::test::editText(frame.view(), QStringLiteral("text"));
    MessageRecorder messages;
    // The save is refused with one message that names the path and its kind.
    QVERIFY(!frame.document()->onSaveDocument(pathOf(name)));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].startsWith(QStringLiteral("无法保存到 %1：它是%2，不是普通文件")
                                              .arg(pathOf(name), folio::kindName(kind))),
             qPrintable(messages.texts[0]));
    // kindOfPath still finds a FIFO or a socket there, so nothing replaced it. The document also
    // stays modified and untitled.
    QCOMPARE(folio::kindOfPath(pathOf(name)), std::optional(kind));
    QVERIFY(frame.document()->isModified());
    QCOMPARE(frame.document()->title(), folio::kUntitled);
  }

  void aMissingFileIsReportedWithItsNameAndReason() {
    folio::CMainFrame frame;
    MessageRecorder messages;
    QVERIFY(!frame.document()->onOpenDocument(pathOf("missing.fol")));
    // The reason in the program's language, whatever the machine's.
    QCOMPARE(messages.texts,
             QStringList{
                 QStringLiteral("无法打开 %1：文件或文件夹不存在。").arg(pathOf("missing.fol"))});
  }

  void aFailedSaveIsReportedAndKeepsTheDocumentModified() {
    folio::CMainFrame frame;
    folio::test::editText(frame.view(), QStringLiteral("text"));
    QVERIFY(frame.document()->isModified());
    MessageRecorder messages;
    const QString path = pathOf("no-such-folder/out.fol");
    // The folder in the path does not exist, so writing fails and nothing about the document
    // changes.
    QVERIFY(!frame.document()->onSaveDocument(path));
    QCOMPARE(messages.texts,
             QStringList{QStringLiteral("无法保存到 %1：文件或文件夹不存在。").arg(path)});
    QVERIFY(frame.document()->isModified());
    QCOMPARE(frame.document()->title(), folio::kUntitled);
  }

  // A document with no file saves as code page 936 with CR LF, so the typed 中文, newline and x come
  // out as D6 D0 CE C4 0D 0A 78.
  void aNewDocumentIsSavedAsCodePage936WithCrLf() {
    folio::CMainFrame frame;
    frame.view()->setFocus();
    folio::test::typeText(frame.view(), QStringLiteral("中文\nx"));
    QVERIFY(frame.document()->isModified());
    QVERIFY(frame.document()->onSaveDocument(pathOf("typed.fol")));
    QCOMPARE(readFile(pathOf("typed.fol")), bytes(Hex("D6 D0 CE C4 0D 0A 78")));
    QVERIFY(!frame.document()->isModified());
    // A successful save clears the modified flag and puts the file name in the window title.
    QCOMPARE(frame.windowTitle(), QStringLiteral("typed.fol - Folio生成器"));
  }

  void shiftEnterEndsTheLineLikeEnter() {
    folio::CMainFrame frame;
    folio::test::typeText(frame.view(), QStringLiteral("a"));
    // Shift+Return in a Qt text editor can insert a line separator. Here it must end the line like
    // Return, saved as CR LF.
    QTest::keyClick(frame.view(), Qt::Key_Return, Qt::ShiftModifier);
    folio::test::typeText(frame.view(), QStringLiteral("b"));
    QVERIFY(frame.document()->onSaveDocument(pathOf("shift.fol")));
    QCOMPARE(readFile(pathOf("shift.fol")), QByteArray("a\r\nb"));
  }

  void linesTypedIntoAFileTakeItsLineEnds() {
    // The file's LF line ends are kept, and a line typed into it ends in LF too, not in the CR LF
    // of a new document.
    writeFile(pathOf("lf.txt"), QByteArray("a\nb"));
    folio::CMainFrame frame;
    const MessageRecorder opening;  // what the bytes were, told on opening
    QVERIFY(frame.document()->onOpenDocument(pathOf("lf.txt")));
    frame.view()->moveCursor(QTextCursor::End);
    frame.view()->insertPlainText(QStringLiteral("\nc"));
    QVERIFY(frame.document()->onSaveDocument(pathOf("lf.txt")));
    QCOMPARE(readFile(pathOf("lf.txt")), QByteArray("a\nb\nc"));
  }

  void charactersThatCodePage936LacksAreNotLostUnasked_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QByteArray>("bytes");
    // Yes saves as UTF-8. No saves code page 936 with ? for the character it lacks. Cancel writes
    // nothing and leaves the document modified.
    QTest::newRow("yes: UTF-8") << QMessageBox::Yes << true << QByteArray("中😀");
    QTest::newRow("no: as it is") << QMessageBox::No << true << bytes(Hex("D6 D0 3F"));
    QTest::newRow("cancel: not saved") << QMessageBox::Cancel << false << QByteArray();
  }
  void charactersThatCodePage936LacksAreNotLostUnasked() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, saved);
    QFETCH(QByteArray, bytes);
    // Removed first, since dir_ keeps an earlier row's file and the existence check would
    // otherwise pass.
    QFile::remove(pathOf("emoji.fol"));
    folio::CMainFrame frame;
    folio::test::editText(frame.view(), QStringLiteral("中😀"));
    MessageRecorder messages(answer);
    QCOMPARE(frame.document()->onSaveDocument(pathOf("emoji.fol")), saved);
    QCOMPARE(messages.texts.size(), 1);
    QCOMPARE(QFile::exists(pathOf("emoji.fol")), saved);
    if (saved) QCOMPARE(readFile(pathOf("emoji.fol")), bytes);
    QCOMPARE(frame.document()->isModified(), !saved);
  }

  // Saved in UTF-8 at the user's word, a GBK file keeps its stray byte.
  void aStrayByteOutlivesTheChangeToUtf8() {
    writeFile(pathOf("stray.txt"), bytes(Hex("D6 D0 FF")));
    folio::CMainFrame frame;
    // One recorder answering Yes serves both the notice on opening and the question on saving.
    MessageRecorder messages(QMessageBox::Yes);
    QVERIFY(frame.document()->onOpenDocument(pathOf("stray.txt")));
    frame.view()->moveCursor(QTextCursor::End);
    frame.view()->insertPlainText(QStringLiteral("😀"));
    QVERIFY(frame.document()->onSaveDocument(pathOf("stray.txt")));
    QCOMPARE(frame.document()->encoding(), folio::TextEncoding::kUtf8);
    // The stray FF stays a raw byte between 中 and the emoji, which are now in UTF-8.
    QCOMPARE(readFile(pathOf("stray.txt")), QByteArray("中\xFF😀"));
  }

  void saveAsAddsTheDocumentExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // A name without an extension gets .fol added, and one with its own extension is written as
    // chosen.
    QTest::newRow("no extension") << "book"
                                  << "book.fol";
    QTest::newRow("own extension") << "book.txt"
                                   << "book.txt";
  }
  void saveAsAddsTheDocumentExtension() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    folio::CMainFrame frame;
    folio::test::editText(frame.view(), QStringLiteral("x"));
    // Makes the save dialog return this path, and the file read back below shows where the text
    // went.
    folio::test::FileDialogAnswer answer(pathOf(chosen));
    QVERIFY(frame.document()->doSaveAs());
    QCOMPARE(readFile(pathOf(written)), QByteArray("x"));
    QCOMPARE(frame.document()->title(), written);
  }

  // A text without a file proposes its title as the name, but a run's
  // progress title holds characters that would make a folder of its start.
  void saveAsProposesTheTitleAsAFileName_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("new document") << "Untitled"
                                  << "Untitled";
    QTest::newRow("last run's title") << "完成！共生成 352 张图片书籍!"
                                      << "完成！共生成 352 张图片书籍!";
    // The name is cut at the first colon, slash or backslash and trimmed of spaces. So 正在整理文本:3 /
    // 10 . gives 正在整理文本, and the spaced 已经生成图片 1 / 2 张 gives 已经生成图片 1. Exclamation marks stay.
    QTest::newRow("a run's title with a slash") << "正在整理文本:3 / 10 ."
                                                << "正在整理文本";
    QTest::newRow("slash") << " 已经生成图片 1 / 2 张 "
                           << "已经生成图片 1";
    QTest::newRow("backslash") << "a\\b"
                               << "a";
  }
  void saveAsProposesTheTitleAsAFileName() {
    QFETCH(QString, title);
    QFETCH(QString, proposed);
    folio::CMainFrame frame;
    frame.document()->setTitle(title);
    QStringList asked;
    folio::setFileDialogHookForTests([&](folio::FileDialogKind, const QString& name) {
      asked << name;
      // An empty answer makes doSaveAs return false, so only the proposed name is checked.
      return QString();
    });
    QVERIFY(!frame.document()->doSaveAs());
    folio::setFileDialogHookForTests({});
    QCOMPARE(asked, QStringList{proposed});
  }

  void aModifiedDocumentIsOfferedForSaving_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<bool>("saved");
    // Yes saves and goes on, No goes on without saving, and Cancel stops. The file's bytes show
    // which of these happened.
    QTest::newRow("yes") << QMessageBox::Yes << true << true;
    QTest::newRow("no") << QMessageBox::No << true << false;
    QTest::newRow("cancel") << QMessageBox::Cancel << false << false;
  }
  void aModifiedDocumentIsOfferedForSaving() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, goOn);
    QFETCH(bool, saved);
    writeFile(pathOf("prompt.fol"), QByteArray("old"));
    folio::CMainFrame frame;
    const MessageRecorder opening;  // what the bytes were, told on opening
    QVERIFY(frame.document()->onOpenDocument(pathOf("prompt.fol")));
    folio::test::editText(frame.view(), QStringLiteral("new"));
    MessageRecorder messages(answer);
    QCOMPARE(frame.document()->saveModified(), goOn);
    // The question names the file by its title.
    QCOMPARE(messages.texts, QStringList{QStringLiteral("Save changes to prompt.fol?")});
    QCOMPARE(readFile(pathOf("prompt.fol")), saved ? QByteArray("new") : QByteArray("old"));
  }

  void anUnmodifiedDocumentIsNotOfferedForSaving() {
    folio::CMainFrame frame;
    MessageRecorder messages(QMessageBox::Cancel);
    // An unmodified document goes on at once: no question is asked, so the recorder's Cancel is
    // never used.
    QVERIFY(frame.document()->saveModified());
    QVERIFY(messages.texts.isEmpty());
  }
};

FOLIO_GUI_TEST_MAIN(DocumentFileTest)
#include "DocumentFileTest.moc"
