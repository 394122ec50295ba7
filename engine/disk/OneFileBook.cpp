/*
 * Picks the one-file book the settings ask for; PDF wins when both pdf and cbz are set, and
 * neither gives null.
 */
#include "engine/disk/OneFileBook.h"

#include "engine/disk/CbzArchive.h"
#include "engine/disk/PdfBook.h"

namespace folio {

std::unique_ptr<OneFileBook> BeginOneFileBook(FileSystem& files, const BookSettings& settings) {
  if (settings.pdf) return std::make_unique<PdfBook>(files, settings);
  if (settings.cbz) return std::make_unique<CbzArchive>(files, settings);
  return nullptr;
}

}  // namespace folio
