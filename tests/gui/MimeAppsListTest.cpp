// Setting and removing the program's default application in the user's
// mimeapps.list: the one line changes, every other byte stays.
#include <QTest>

#include "app/MimeAppsList.h"

namespace {

// Earlier versions named the program's entry "folio.desktop".
std::optional<QByteArray> withRegistration(const QByteArray& list) {
  // Per the rows below, the last argument names entries that count as the program's own: a default
  // line whose value is one of them, after trimming spaces and one trailing semicolon, is
  // rewritten to the new name with its spacing kept.
  return folio::withDefaultApplication(list, "application/x-wqx-fol", "org.folio.Folio.desktop",
                                       {"folio.desktop"});
}

// Both names are passed, so a line naming either the current entry or the earlier one is removed.
std::optional<QByteArray> withoutRegistration(const QByteArray& list) {
  return folio::withoutDefaultApplication(list, "application/x-wqx-fol",
                                          {"org.folio.Folio.desktop", "folio.desktop"});
}

}  // namespace

// Every row is run as a round trip: register, register again, then unregister, each compared byte
// for byte with the expected list.
class MimeAppsListTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row: the list, after registering, and after unregistering again.
  // Where a step changes nothing, it gives nothing, so no file is written.
  void onlyTheProgramsLineChanges_data() {
    // The list as it stands before the program registers; an empty array stands for a missing
    // file.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("registered");
    QTest::addColumn<QByteArray>("unregistered");
    // Starting from nothing, registering writes the group and the line with LF ends, and
    // unregistering empties the list again, so the result is an empty array, not no result.
    QTest::newRow("no list yet") << QByteArray()
                                 << QByteArray(
                                        "[Default Applications]\n"
                                        "application/x-wqx-fol=org.folio.Folio.desktop\n")
                                 << QByteArray();
    // The new line goes straight under the group header, ahead of other entries, using the file's
    // CR LF; bytes that are not UTF-8 pass through unchanged.
    QTest::newRow("CR LF, bytes that are not UTF-8")
        << QByteArray("# \xC4\xAC\xC8\xCF\r\n[Default Applications]\r\ntext/html=\xFF.desktop\r\n")
        << QByteArray(
               "# \xC4\xAC\xC8\xCF\r\n[Default Applications]\r\n"
               "application/x-wqx-fol=org.folio.Folio.desktop\r\ntext/html=\xFF.desktop\r\n")
        << QByteArray("# \xC4\xAC\xC8\xCF\r\n[Default Applications]\r\ntext/html=\xFF.desktop\r\n");
    // The group is appended at the end, after the missing line end is supplied in the file's own
    // CR LF style; unregistering drops the added group but keeps that supplied line end.
    QTest::newRow("no defaults group, no line end at the end")
        << QByteArray("[Added Associations]\r\ntext/plain=a.desktop;")
        << QByteArray(
               "[Added Associations]\r\ntext/plain=a.desktop;\r\n"
               "[Default Applications]\r\napplication/x-wqx-fol=org.folio.Folio.desktop\r\n")
        << QByteArray("[Added Associations]\r\ntext/plain=a.desktop;\r\n");
    // A header with no line end of its own gets one; once the group holds nothing, unregistering
    // removes the header as well.
    QTest::newRow("the defaults group last, without a line end")
        << QByteArray("[A]\nx=y\n[Default Applications]")
        << QByteArray(
               "[A]\nx=y\n[Default Applications]\napplication/x-wqx-fol=org.folio.Folio.desktop\n")
        << QByteArray("[A]\nx=y\n");
    // Only lines in the default applications group count, so an association elsewhere for the same
    // type neither blocks registering nor is removed.
    QTest::newRow("the type in another group only")
        << QByteArray("[Added Associations]\napplication/x-wqx-fol=a.desktop;\n")
        << QByteArray(
               "[Added Associations]\napplication/x-wqx-fol=a.desktop;\n"
               "[Default Applications]\napplication/x-wqx-fol=org.folio.Folio.desktop\n")
        << QByteArray("[Added Associations]\napplication/x-wqx-fol=a.desktop;\n");
    // A default naming another entry is left alone: both steps give no result.
    QTest::newRow("the user's own default")
        << QByteArray("[Default Applications]\n application/x-wqx-fol = other.desktop\n")
        << QByteArray("[Default Applications]\n application/x-wqx-fol = other.desktop\n")
        << QByteArray("[Default Applications]\n application/x-wqx-fol = other.desktop\n");
    // The current name with a trailing semicolon already counts as registered, and unregistering
    // removes it while the group stays for the other type.
    QTest::newRow("ours, written back by another tool with a semicolon")
        << QByteArray(
               "[Default "
               "Applications]\r\na/b=c.desktop\r\napplication/"
               "x-wqx-fol=org.folio.Folio.desktop;\r\n")
        << QByteArray(
               "[Default "
               "Applications]\r\na/b=c.desktop\r\napplication/"
               "x-wqx-fol=org.folio.Folio.desktop;\r\n")
        << QByteArray("[Default Applications]\r\na/b=c.desktop\r\n");
    // The earlier name is replaced in place; unregistering then empties the group, and with it the
    // whole list.
    QTest::newRow("an earlier version's default")
        << QByteArray("[Default Applications]\napplication/x-wqx-fol=folio.desktop\n")
        << QByteArray("[Default Applications]\napplication/x-wqx-fol=org.folio.Folio.desktop\n")
        << QByteArray();
    // Only the value changes: the leading space, the spaces round the equals sign, the semicolon
    // and the CR LF all stay, and the other group's line is untouched.
    QTest::newRow("an earlier version's default, spaced, with a semicolon, CR LF")
        << QByteArray(
               "[Default Applications]\r\na/b=c.desktop\r\n application/x-wqx-fol = "
               "folio.desktop;\r\n[Added Associations]\r\napplication/x-wqx-fol=folio.desktop;\r\n")
        << QByteArray(
               "[Default Applications]\r\na/b=c.desktop\r\n application/x-wqx-fol = "
               "org.folio.Folio.desktop;\r\n[Added Associations]\r\n"
               "application/x-wqx-fol=folio.desktop;\r\n")
        << QByteArray(
               "[Default Applications]\r\na/b=c.desktop\r\n[Added Associations]\r\n"
               "application/x-wqx-fol=folio.desktop;\r\n");
    // The match is on the whole entry name, not on its end.
    QTest::newRow("another program whose entry's name ends in ours")
        << QByteArray("[Default Applications]\napplication/x-wqx-fol=myfolio.desktop\n")
        << QByteArray("[Default Applications]\napplication/x-wqx-fol=myfolio.desktop\n")
        << QByteArray("[Default Applications]\napplication/x-wqx-fol=myfolio.desktop\n");
    // A value listing more than one entry is the user's, even if it starts with the earlier name.
    QTest::newRow("the user's list of defaults that starts with the earlier name")
        << QByteArray("[Default Applications]\napplication/x-wqx-fol=folio.desktop;b.desktop;\n")
        << QByteArray("[Default Applications]\napplication/x-wqx-fol=folio.desktop;b.desktop;\n")
        << QByteArray("[Default Applications]\napplication/x-wqx-fol=folio.desktop;b.desktop;\n");
  }
  void onlyTheProgramsLineChanges() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, registered);
    QFETCH(QByteArray, unregistered);
    const std::optional<QByteArray> afterRegistering = withRegistration(before);
    // No result means the list is unchanged, so the original stands in for comparison.
    QCOMPARE(afterRegistering.value_or(before), registered);
    // A result comes exactly when the bytes differ, so an unchanged list never causes a write.
    QCOMPARE(afterRegistering.has_value(), registered != before);
    // Registering is idempotent: applied to its own output it finds nothing to change.
    QVERIFY(!withRegistration(registered));
    const std::optional<QByteArray> afterUnregistering = withoutRegistration(registered);
    QCOMPARE(afterUnregistering.value_or(registered), unregistered);
    // As for registering, no result only when unregistering leaves the bytes as they were.
    QCOMPARE(afterUnregistering.has_value(), unregistered != registered);
  }

  // A home that only an earlier version registered in loses its line too.
  void unregisteringRemovesAnEarlierVersionsDefault() {
    // The earlier name alone is enough to be removed, and the group it emptied goes with it,
    // header and all.
    QCOMPARE(withoutRegistration("[A]\nx=y\n[Default Applications]\n"
                                 "application/x-wqx-fol=folio.desktop\n"),
             std::optional<QByteArray>("[A]\nx=y\n"));
  }
};

// The functions work on plain bytes, so no QApplication is created.
QTEST_APPLESS_MAIN(MimeAppsListTest)
#include "MimeAppsListTest.moc"
