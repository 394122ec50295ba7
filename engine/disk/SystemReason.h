#pragma once

#include <string>
#include <system_error>

namespace folio {

// Why a system call failed, in the words of the program's messages (UTF-8):
// Chinese for the errors a user meets with files and folders, the system's
// own text for the rest. The system's texts follow the machine's language,
// which is English on many machines, and would put English words into a
// Chinese sentence.
std::string SystemReason(int error);

// The same for an error code: a system or generic one as its errno, one of
// another category (a library's own) in its category's words.
std::string SystemReason(const std::error_code& error);

}  // namespace folio
