#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <string_view>

namespace folio {

// The engine's text is code page 936 bytes; Qt's is UTF-16. These move text
// between the two for the wizard's fields, the document and the editor's
// lines.

// `text` in code page 936; characters it lacks become "?" and are counted
// in *unmappable when it is given.
std::string toCp936(QStringView text, std::size_t* unmappable = nullptr);

QString fromCp936(std::string_view bytes);

// `text` as a book reads it, in line bytes (see engine/text/LineBytes.h):
// every character kept, but a byte that the editor keeps as an escape
// because it was no character of the file's encoding becomes "?", as
// folio-make draws it, instead of a byte that a page would draw as a blank
// cell (or that would pair with the byte after it).
std::string toLineBytes(QStringView text);
QString fromLineBytes(std::string_view bytes);

}  // namespace folio
