// One Quillo per user: handing the command line to the Quillo that runs, and listening for the
// others once this one runs.
#pragma once

#include "instance/channel.h"

#include <optional>
#include <string>
#include <vector>

namespace quillo {

class Application;
class CallerReport;

/// Hands `args` and the current folder to the user's Quillo that runs, if one does: its reply,
/// or nothing when none runs. Needs no QApplication. The viewer calls it where no launcher has
/// tried before it (Windows).
std::optional<instance::Reply> handToRunningQuillo(const std::vector<std::string>& args);

/// This Quillo's side of the channel, for the run.
class InstanceListener final {
public:
    explicit InstanceListener(Application& app);

    /// Listens for the user's other Quillos and answers their requests through `app`. When
    /// another Quillo listens already (it started at the same time), hands `args` to it
    /// instead: the reply to end with. Nothing when this one goes on.
    /// A channel folder that cannot be used is said to `caller`.
    std::optional<instance::Reply> listenOrHandOver(const std::vector<std::string>& args,
                                                    CallerReport* caller = nullptr);

    /// Stops listening, for a Quillo about to end: a caller that comes now starts its own.
    void close() { m_server.close(); }

private:
    Application& m_app;
    instance::InstanceServer m_server;
};

} // namespace quillo
