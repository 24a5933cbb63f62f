// What a process does when a file it has mapped is cut short under it: the pages beyond the new
// end can no longer be read, and the system would stop the process with SIGBUS.
#pragma once

#include <string>

namespace quillo {

/// From now on, reading a page of a mapped file that the file no longer holds writes `message`
/// to standard error and ends the process with `status`, instead of letting it die of SIGBUS.
/// For a command-line tool; a later call replaces the message and status. Nothing on a system
/// where guides are not mapped. Files are mapped only once this has been called: a process that
/// has not said how to end (the viewer) reads them instead, so that a guide copied over while it
/// is open cannot stop it.
void onMappedFileCutShort(const std::string& message, int status);

/// True once onMappedFileCutShort() was called in this process.
bool mappedFilesAreGuarded();

} // namespace quillo
