// Where the channel between the Quillos of one user lives.
#pragma once

#include "base/texts.h"

#include <string>

namespace quillo::instance {

/// The socket and the lock beside it, in a folder of Quillo's own that is the user's alone.
struct ChannelPlace {
    std::string folder;
    std::string socketPath;
    std::string lockPath;
    /// Why the folder cannot be used (another user's, others may enter it, a link, a file);
    /// empty when it can.
    std::string error;
};

/// The channel's place for the user running the program: `quillo/` in $XDG_RUNTIME_DIR, or,
/// without one (su, ssh, cron), `quillo-UID/` in the temporary folder ($TMPDIR, else /tmp).
/// Only absolute folders are taken: nothing is ever made relative to the current folder. The
/// folder is made, the user's alone, when it is not there; one that is there is checked, never
/// changed.
ChannelPlace channelPlace(const Texts& texts);

} // namespace quillo::instance
