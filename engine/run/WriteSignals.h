#pragma once

namespace folio {

// A write past the file-size limit (ulimit -f) and a write into a pipe whose
// reader is gone then fail with EFBIG and EPIPE, as a full disk fails,
// instead of killing the program with SIGXFSZ or SIGPIPE halfway through a
// page. The signals are caught by a handler that does nothing rather than
// ignored, so that programs started from here get their usual dispositions.
void MakeWriteSignalsFailWrites();

}  // namespace folio
