#pragma once

#include <string>

#include "engine/settings/Result.h"

namespace folio {

class SizedFace;

// A font file of the user's own is checked before it draws a book, so that
// a file that would hold the run up, or draw its pages wrong, is refused in
// words that name it before anything is written. Each gives why not.

// A plain file, looked at without opening it: opening a pipe waits for a
// writer that may never come, and a folder or a device is no font.
Status CheckFontFileIsPlain(const std::string& path);

// Whole: no table of any face in it reaches past its end, as they do in a
// file whose download or copy stopped short. FreeType leaves such tables
// out without a word, and draws every character with another face.
Status CheckFontFileIsWhole(const std::string& path);

// The outlines of a sample of ideographs spread over the unified block read
// as glyphs (SizedFace::Reads). Damaged bytes inside the outlines show in a
// sample: they fail whole runs of glyphs. A face without ideographs passes.
Status CheckFontFileOutlines(const std::string& path, const SizedFace& face);

}  // namespace folio
