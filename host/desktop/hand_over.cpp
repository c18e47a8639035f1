/*
 * Lets a second process ask the first, over a local socket, to show itself. Both sides work out
 * the same socket name from folder and user, then exchange one line each: the request, and a reply
 * once bringToFront has returned. The server runs on Qt's signals in the planner's event loop; the
 * client runs a loop of its own until a reply, a final error or the time limit ends it.
 */
#include "host/desktop/hand_over.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <optional>
#include <string>

#include "host/desktop/desktop_session.h"

namespace almanor::desktop {
namespace {

constexpr char kRequest[] = "front\n";
constexpr char kReply[] = "done\n";
constexpr qint64 kLongestRequest = 64;
// How long a new process waits for the planner's answer, and between tries
// while the planner is still starting and not yet listening.
constexpr int kAnswerMs = 10000;
constexpr int kRetryMs = 100;

// The socket's path: in the user's runtime folder (which only the user can
// enter), named by the folder and the user.
Result<QString> socketName(const std::filesystem::path& folder) {
  const QString place = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (place.isEmpty()) return fail("this user has no runtime folder of its own (XDG_RUNTIME_DIR)");
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(QByteArray::fromStdString(folder.string()));
  // The zero byte parts folder from user: without it "/data1" with user 23 and "/data" with user
  // 123 would both hash "/data123".
  hash.addData(QByteArray(1, '\0'));
  hash.addData(QByteArray::number(::getuid()));
  // 32 hex digits keep the path short, since a Unix socket path may hold only about a hundred
  // bytes.
  return place + QStringLiteral("/almanor-") + QString::fromLatin1(hash.result().toHex().left(32)) +
         QStringLiteral(".socket");
}

// The socket's permissions keep other users out; the peer's credentials
// make sure of it.
bool fromThisUser(const QLocalSocket& peer) {
  // The kernel supplies these credentials, not the peer's own words.
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return ::getsockopt(static_cast<int>(peer.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                      &credentials, &size) == 0 &&
         credentials.uid == ::getuid();
}

}  // namespace

HandOverServer::HandOverServer(DesktopSession& session) : session_(session) {}

HandOverServer::~HandOverServer() = default;

Status HandOverServer::listen(const std::filesystem::path& folder) {
  auto name = socketName(folder);
  if (!name)
    return fail("a second start on " + folder.string() +
                " cannot reach this planner: " + name.error().message);
  server_ = std::make_unique<QLocalServer>();
  // Has an effect only if set before listen().
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // Removes the file without asking whether a server still uses it, hence the need for the
  // folder's lock.
  QLocalServer::removeServer(*name);
  if (!server_->listen(*name)) {
    return fail("a second start on " + folder.string() +
                " cannot reach this planner: " + server_->errorString().toStdString());
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                   [this] { accept(); });
  return {};
}

void HandOverServer::accept() {
  // One signal may stand for several waiting connections, so the queue is emptied.
  while (QLocalSocket* peer = server_->nextPendingConnection()) {
    QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    if (!fromThisUser(*peer)) {
      peer->abort();
      peer->deleteLater();
      continue;
    }
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] { answer(*peer); });
  }
}

void HandOverServer::answer(QLocalSocket& peer) {
  // Half a line waits for the next readyRead; more than 64 bytes without a line end cut the peer
  // off.
  if (!peer.canReadLine()) {
    if (peer.bytesAvailable() > kLongestRequest) peer.abort();
    return;
  }
  // bringToFront may run an event loop in which the peer disconnects and is deleted.
  QPointer<QLocalSocket> alive(&peer);
  if (peer.readLine(kLongestRequest) == kRequest) {
    session_.bringToFront();
    if (!alive) return;  // gone while a box was up
    peer.write(kReply);
  }
  // Qt sends what is still to be written before it closes. An unknown request is closed without a
  // reply.
  peer.disconnectFromServer();
}

Status bringRunningPlannerToFront(const std::filesystem::path& folder) {
  // QCoreApplication keeps references to argc and argv, so they are declared before it and outlive
  // it.
  int argc = 1;
  char program[] = "almanor";
  char* argv[] = {program, nullptr};
  std::optional<QCoreApplication> application;
  if (!QCoreApplication::instance()) application.emplace(argc, argv);
  auto name = socketName(folder);
  if (!name) return name.error();

  bool done = false;
  bool answered = false;
  std::string failure = "it did not answer";
  QEventLoop loop;
  QTimer retry;
  retry.setSingleShot(true);
  retry.setInterval(kRetryMs);
  QLocalSocket socket;  // last, so that it goes first, with its signals
  // May run twice, for the reply and then for the closing; the second run finds no line and leaves
  // answered as it was.
  const auto finish = [&] {
    if (socket.canReadLine()) answered = socket.readLine(kLongestRequest) == kReply;
    done = true;
    loop.quit();
  };
  QObject::connect(&retry, &QTimer::timeout, &socket, [&] { socket.connectToServer(*name); });
  QObject::connect(&socket, &QLocalSocket::connected, &socket, [&] { socket.write(kRequest); });
  QObject::connect(&socket, &QLocalSocket::readyRead, &socket, [&] {
    if (socket.canReadLine()) finish();
  });
  QObject::connect(&socket, &QLocalSocket::errorOccurred, &socket,
                   [&](QLocalSocket::LocalSocketError error) {
                     // No planner listens yet: another try follows 100 ms later, until the 10
                     // seconds below are over.
                     if (error == QLocalSocket::ServerNotFoundError ||
                         error == QLocalSocket::ConnectionRefusedError) {
                       retry.start();
                       return;
                     }
                     // A planner that just closes the connection leaves the default message
                     // standing.
                     if (error != QLocalSocket::PeerClosedError)
                       failure = socket.errorString().toStdString();
                     finish();
                   });
  QTimer::singleShot(kAnswerMs, &loop, finish);
  socket.connectToServer(*name);
  // connectToServer can fail at once and call finish before the loop runs; that quit would be lost
  // and exec would wait on.
  if (!done) loop.exec();
  if (answered) return {};
  return fail(failure);
}

}  // namespace almanor::desktop
