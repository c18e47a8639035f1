#pragma once
// A stand-in HTTP server on 127.0.0.1 that gives every request the same
// answer (or none, to stand for a server that hangs) and keeps the head of
// each request it was sent. It serves from the event loop the client runs.

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <string>
#include <vector>

namespace almanor::dav {

class CannedServer {
 public:
  explicit CannedServer(std::string answer) : answer_(std::move(answer)) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
  }

  int port() const { return server_.serverPort(); }
  std::string url(const std::string& host = "127.0.0.1") const {
    return "http://" + host + ":" + std::to_string(port()) + "/";
  }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  void accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        QByteArray& read = pending_[socket];
        read += socket->readAll();
        const qsizetype end = read.indexOf("\r\n\r\n");
        if (end < 0) return;
        requests_.emplace_back(read.constData(), static_cast<std::size_t>(end));
        read.clear();
        if (answer_.empty()) return;
        socket->write(answer_.data(), static_cast<qint64>(answer_.size()));
        socket->disconnectFromHost();
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  QTcpServer server_;
  std::string answer_;
  std::map<QTcpSocket*, QByteArray> pending_;
  std::vector<std::string> requests_;
};

}  // namespace almanor::dav
