#pragma once

#include <string>

namespace folio {

// The settings a run's checks can refuse, so that the wizard can put the
// user back on the control that sets them.
enum class BookField {
  kImageSize,    // the picture, against the font's height: no whole cell fits
  kFont,         // the font description: no height, or no font draws it
  kImageFormat,  // no encoder, a folder in it, or a file name too long
  kBookFolder,   // a path the system cannot hold
  kConversion,   // an unknown conversion, or one OpenCC cannot load
};

// Why a run cannot start, and which setting to change: the message in
// words for the user (UTF-8, Chinese), as Error has it.
struct SettingsError {
  BookField field;
  std::string message;
};

}  // namespace folio
