#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace folio {

// The wizard's fields hold code page 936 bytes, as the settings do; its
// controls hold Unicode. These move text between the two.

// `text` in code page 936; characters it lacks become "?" and are counted
// in *unmappable when it is given.
std::string ToCp936(const QString& text, std::size_t* unmappable = nullptr);

QString FromCp936(std::string_view bytes);

}  // namespace folio
