#include "app/MimeAppsList.h"

#include <QList>

namespace folio {

namespace {

const QByteArray kDefaultsGroup = QByteArrayLiteral("[Default Applications]");

// One line of the list: where its bytes are, its line end included, and
// what it says.
struct Line {
  qsizetype begin = 0;
  qsizetype end = 0;  // after the line end
  QByteArray text;    // without the line end and the spaces around it
  bool isGroup() const { return text.startsWith('['); }
};

QList<Line> splitLines(const QByteArray& list) {
  QList<Line> lines;
  for (qsizetype begin = 0; begin < list.size();) {
    const qsizetype newline = list.indexOf('\n', begin);
    const qsizetype end = newline < 0 ? list.size() : newline + 1;
    lines.append({begin, end, list.mid(begin, end - begin).trimmed()});
    begin = end;
  }
  return lines;
}

// The line end the list already uses, for the lines added to it.
QByteArray lineEndOf(const QByteArray& list) {
  const qsizetype newline = list.indexOf('\n');
  return newline > 0 && list.at(newline - 1) == '\r' ? QByteArrayLiteral("\r\n")
                                                     : QByteArrayLiteral("\n");
}

// Where the [Default Applications] group is, and the type's line in it.
struct DefaultsGroup {
  qsizetype header = -1;
  qsizetype typeLine = -1;
};

DefaultsGroup findDefaults(const QList<Line>& lines, const QByteArray& mimeType) {
  DefaultsGroup found;
  bool inDefaults = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray& text = lines[i].text;
    if (lines[i].isGroup()) {
      inDefaults = text == kDefaultsGroup && found.header < 0;
      if (inDefaults) found.header = i;
    } else if (inDefaults && found.typeLine < 0 && text.contains('=') &&
               text.left(text.indexOf('=')).trimmed() == mimeType) {
      found.typeLine = i;
    }
  }
  return found;
}

// The desktop entry a default's line names, without the ";" that some tools
// end it with.
QByteArray namedEntry(const Line& line) {
  QByteArray entry = line.text.mid(line.text.indexOf('=') + 1).trimmed();
  if (entry.endsWith(';')) entry.chop(1);
  return entry;
}

// `list` with `line`'s entry `named` replaced by `desktopEntry`; the spaces
// and ";" around it stay. The value starts with the entry, so its first
// occurrence after the "=" is the value itself.
QByteArray withEntryRenamed(const QByteArray& list, const Line& line, const QByteArray& named,
                            const QByteArray& desktopEntry) {
  const qsizetype value = list.indexOf(named, list.indexOf('=', line.begin) + 1);
  return QByteArray(list).replace(value, named.size(), desktopEntry);
}

// Whether the group whose header is line `header` holds nothing but itself.
bool groupIsEmpty(const QList<Line>& lines, qsizetype header) {
  for (qsizetype i = header + 1; i < lines.size() && !lines[i].isGroup(); ++i) {
    if (!lines[i].text.isEmpty()) return false;
  }
  return true;
}

}  // namespace

std::optional<QByteArray> withDefaultApplication(const QByteArray& list, const QByteArray& mimeType,
                                                 const QByteArray& desktopEntry,
                                                 const QByteArrayList& earlierEntries) {
  const QList<Line> lines = splitLines(list);
  const DefaultsGroup defaults = findDefaults(lines, mimeType);
  if (defaults.typeLine >= 0) {
    const Line& line = lines[defaults.typeLine];
    const QByteArray named = namedEntry(line);
    if (!earlierEntries.contains(named)) return std::nullopt;
    return withEntryRenamed(list, line, named, desktopEntry);
  }
  const QByteArray lineEnd = lineEndOf(list);
  const QByteArray ours = mimeType + '=' + desktopEntry + lineEnd;
  QByteArray changed = list;
  const bool endsInLineEnd = list.isEmpty() || list.endsWith('\n');
  if (defaults.header < 0) {
    return changed.append((endsInLineEnd ? QByteArray() : lineEnd) + kDefaultsGroup + lineEnd +
                          ours);
  }
  const Line& header = lines[defaults.header];
  const bool headerIsLast = header.end == list.size();
  return changed.insert(header.end,
                        (headerIsLast && !endsInLineEnd ? lineEnd : QByteArray()) + ours);
}

std::optional<QByteArray> withoutDefaultApplication(const QByteArray& list,
                                                    const QByteArray& mimeType,
                                                    const QByteArrayList& desktopEntries) {
  QList<Line> lines = splitLines(list);
  const DefaultsGroup defaults = findDefaults(lines, mimeType);
  if (defaults.typeLine < 0) return std::nullopt;
  const Line ours = lines[defaults.typeLine];
  if (!desktopEntries.contains(namedEntry(ours))) return std::nullopt;
  QByteArray changed = list;
  changed.remove(ours.begin, ours.end - ours.begin);
  lines.removeAt(defaults.typeLine);
  if (groupIsEmpty(lines, defaults.header)) {
    const Line& header = lines[defaults.header];
    changed.remove(header.begin, header.end - header.begin);
  }
  return changed;
}

}  // namespace folio
