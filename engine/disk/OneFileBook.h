#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/disk/ForwardingFileSystem.h"
#include "engine/settings/BookSettings.h"
#include "engine/settings/Result.h"
#include "engine/text/Chapters.h"

namespace folio {

// The book as one file in place of page files (a CBZ archive, a PDF): the
// file system the run stores its pages through. Pages staged by the run's
// threads wait in memory; placing a page, in page order, adds it to the
// book, so the file is written once, from start to end, and memory holds
// only the pages in flight. Everything else goes to the file system under
// it, through which the book is written too.
//
// The file waits under a hidden staged name and takes its own only once
// closed and placed: a run that is stopped or fails leaves no
// finished-looking book.
class OneFileBook : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;

  // The book's path (see BookFilePath).
  virtual const std::string& Path() const = 0;

  // Why the book could not even be begun (its hidden file refused), if so:
  // no page would reach it.
  virtual const std::optional<Error>& BeginFailure() const = 0;

  // Ends the book after its `pageCount` pages, with its chapters for a
  // reader to go to, and, when asked, puts it on the disk itself. The first failure since the book
  // was begun, if any, naming the book and the reason; the book is then good only to be discarded.
  virtual Status Close(std::int32_t pageCount, const std::vector<Chapter>& chapters,
                       bool flush) = 0;

  // Gives the closed book its own name.
  virtual Status Place() = 0;

  // Gives the book up: no file is left of it.
  virtual void Discard() = 0;

  // There are no sub-folders in a one-file book.
  Status CreateFolder(const std::string&) override { return Ok(); }
};

// The one-file book the settings ask for, begun on `files`; nothing for a
// book of page files.
std::unique_ptr<OneFileBook> BeginOneFileBook(FileSystem& files, const BookSettings& settings);

}  // namespace folio
