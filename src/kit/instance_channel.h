// The channel between the Quillos of one user: a local socket in the user's runtime folder, the
// request one Quillo hands to the one that runs, and its reply.
#pragma once

#include "base/texts.h"
#include "kit/instance_wire.h"
#include "kit/local_socket.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace quillo::kit {

/// What a Quillo asks the running one: its arguments and the folder it was started in.
struct InstanceRequest {
    QStringList args;
    QString callerFolder;
};

/// The answer to a request: the status the caller ends with (0 or 1) and a message for its
/// standard error (empty: nothing to say).
struct InstanceReply {
    int status = 0;
    QString message;
};

/// The request as it is sent (see encodeRequestFields): the caller's folder, then the
/// arguments, UTF-8, a file name's bytes that are not UTF-8 kept as they are.
QByteArray encodeRequest(const InstanceRequest& request);

/// Why a request is refused.
enum class RequestFault { Malformed, TooLarge, OtherVersion };

/// What the bytes received so far make of a request.
struct RequestParse {
    /// The whole request, once it is there and well formed.
    std::optional<InstanceRequest> request;
    /// Why it is refused; neither this nor `request`: more bytes are needed.
    std::optional<RequestFault> fault;
};

/// Reads the request in `bytes`, which may still be incomplete.
RequestParse parseRequest(const QByteArray& bytes);

/// Why `fault` refuses a request, in the language of `texts`.
QString faultText(const Texts& texts, RequestFault fault);

/// The reply as it is sent (see encodeReplyFields).
QByteArray encodeReply(const InstanceReply& reply);

/// The reply in `bytes`; nothing while it is incomplete or when it is not a reply.
std::optional<InstanceReply> parseReply(const QByteArray& bytes);

/// Where the channel lives: the socket and the lock beside it, in a folder of Quillo's own in
/// the user's runtime folder.
struct ChannelPlace {
    QString folder;
    QString socketPath;
    QString lockPath;
    /// Why the folder cannot be used (it belongs to another user, or others may enter it);
    /// empty when it can.
    QString error;
};

/// The channel's place for the user running the program, in $XDG_RUNTIME_DIR (else Qt's
/// runtime location): the folder is made, readable by the user alone, when it is not there.
ChannelPlace channelPlace(const Texts& texts);

/// How handing a request over ended.
enum class HandOverEnd {
    Answered,    ///< the running Quillo answered: its reply is there
    NoneRunning, ///< nobody listens on the socket (there is none, or it is stale)
    NoAnswer,    ///< somebody listens but gave no reply in time
};

struct HandOver {
    HandOverEnd end = HandOverEnd::NoneRunning;
    InstanceReply reply;
};

/// Sends `request` to the Quillo listening on `socketPath` and waits up to `timeoutMs` for its
/// reply. Needs no event loop.
HandOver handOver(const QString& socketPath, const InstanceRequest& request,
                  int timeoutMs = kAnswerTimeoutMs);

/// The running Quillo's side of the channel: it listens, reads each request, refuses the bad
/// ones with a reason, and answers the others one at a time when the program is not busy.
class InstanceServer final : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<InstanceReply(const InstanceRequest&)>;
    using Busy = std::function<bool()>;

    explicit InstanceServer(const Texts& texts, QObject* parent = nullptr);
    ~InstanceServer() override;

    /// How claiming the channel ended.
    enum class Claim { Listening, OtherRuns, Failed };

    /// Listens on `place`'s socket unless another Quillo does: under the lock beside it, a
    /// socket nobody listens on is removed and replaced. Failed: `error` says why.
    Claim claim(const ChannelPlace& place, QString* error = nullptr);

    /// From now on answers requests with `answer`, each when `busy` says the program is not.
    /// Requests that came before wait for this.
    void serve(Busy busy, Answer answer);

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

} // namespace quillo::kit
