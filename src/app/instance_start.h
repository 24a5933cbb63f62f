// One Quillo per user: handing the command line to the Quillo that runs, and listening for the
// others once this one runs.
#pragma once

#include "instance/channel.h"

#include <QStringList>

#include <optional>

namespace quillo {

class Application;

/// The arguments after the program's name as text, each kept byte for byte (a file name need
/// not be UTF-8).
QStringList commandLineArgs(int argc, char** argv);

/// Hands `args` and the current folder to the user's Quillo that runs, if one does, and says
/// on standard error what it answers. The status to end with, or nothing when none runs.
/// Needs no QApplication. The viewer calls it where no launcher has tried before it (Windows).
std::optional<int> handToRunningQuillo(const QStringList& args);

/// This Quillo's side of the channel, for the run.
class InstanceListener final {
public:
    explicit InstanceListener(Application& app);

    /// Listens for the user's other Quillos and answers their requests through `app`. When
    /// another Quillo listens already (it started at the same time), hands `args` to it
    /// instead: the status to end with. Nothing when this one goes on.
    std::optional<int> listenOrHandOver(const QStringList& args);

private:
    Application& m_app;
    instance::InstanceServer m_server;
};

} // namespace quillo
