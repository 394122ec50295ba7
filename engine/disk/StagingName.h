#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace folio {

// The hidden name a page file waits under until it is placed:
// ".NNNNNN.ext.part-PID-N" in `folder`, for the file whose native path is
// `native`. Unique within the folder even when several page workers of one
// run, or several runs, write there at once; hidden, so that a picture viewer
// never lists a file still on its way.
std::filesystem::path StagingNameFor(const std::filesystem::path& folder,
                                     const std::filesystem::path& native);

// The process that staged a file of this name, when the name is exactly one
// StagingNameFor gives for a page file (six or more digits and an extension
// an encoder writes) or for a one-file book ("<name>.cbz" or "<name>.pdf";
// a CBZ also with the
// suffix that earlier versions' libzip added while writing it out); nothing
// for any other name, however alike.
std::optional<pid_t> StagingOwner(std::string_view fileName);

}  // namespace folio
