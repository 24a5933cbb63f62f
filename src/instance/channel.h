// The running Quillo's side of the channel between the Quillos of one user: a local socket in a
// folder of the user's alone, driven by the event loop.
#pragma once

#include "base/result.h"
#include "base/texts.h"
#include "instance/hand_over.h"
#include "instance/local_socket.h"
#include "instance/place.h"
#include "instance/wire.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace quillo::instance {

/// The running Quillo's side of the channel: it listens, reads each request, refuses the bad
/// ones with a reason, and answers the others one at a time when the program is not busy.
class InstanceServer final : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<Reply(const Request&)>;
    using Busy = std::function<bool()>;

    explicit InstanceServer(const Texts& texts, QObject* parent = nullptr);
    ~InstanceServer() override;

    /// How claiming the channel ended when it did not fail.
    enum class Claim { Listening, OtherRuns };

    /// Listens on `place`'s socket unless another Quillo does: under the lock beside it, a
    /// socket nobody listens on is removed and replaced. The failure says why neither came to be.
    Result<Claim> claim(const ChannelPlace& place);

    /// From now on answers requests with `answer`, each when `busy` says the program is not.
    /// Requests that came before wait for this.
    void serve(Busy busy, Answer answer);

    /// Stops listening: the socket goes, and the requests not yet answered are closed unanswered
    /// (their callers go on as if none ran). For a Quillo about to end.
    void close();

    /// The socket's path while listening.
    QString socketPath() const;

private:
    struct Waiting;
    void accept();
    void readFrom(LocalSocket* socket);
    void answerWaiting();

    Texts m_texts;
    std::unique_ptr<LocalServer> m_server;
    Busy m_busy;
    Answer m_answer;
    std::deque<std::unique_ptr<Waiting>> m_waiting;
    bool m_retryPlanned = false;
    bool m_answering = false;
};

} // namespace quillo::instance
