#pragma once
// A CalDAV/CardDAV server for tests: Radicale on 127.0.0.1, on a free port,
// storing in a temporary folder of its own, with one user under htpasswd
// authentication. It can be killed (as a server that dies mid-sync) and
// started again on the same storage and port; it stops with the object.
//
//   RadicaleServer server;
//   if (Status started = server.start(); !started) GTEST_SKIP() << started.error().message;
//   ... server.url(), server.user(), server.password() ...

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "host/core/result.h"
#include "tests/support/temp_folder.h"

namespace almanor::testing {

class RadicaleServer {
 public:
  RadicaleServer();
  ~RadicaleServer();
  RadicaleServer(const RadicaleServer&) = delete;
  RadicaleServer& operator=(const RadicaleServer&) = delete;

  // Starts the server, or starts it again on the same storage and port, and
  // waits until it answers; the error says why it could not (Radicale
  // missing, the port taken, what it printed).
  Status start();
  // Ends the server at once with SIGKILL, as a crash would, and waits for it.
  void kill();
  bool running() const { return pid_ > 0; }

  // The server's root, "http://127.0.0.1:PORT/".
  std::string url() const;
  const std::string& user() const { return user_; }
  const std::string& password() const { return password_; }
  std::filesystem::path storage() const { return folder_.path() / "storage"; }

 private:
  // A free port and the server's configuration for it.
  Status configure();
  // The server on the configured port, waited for until it answers.
  Status launch();
  Status waitUntilAnswering();
  std::filesystem::path config() const { return folder_.path() / "config"; }
  std::string logTail() const;

  TempFolder folder_{"almanor-radicale-"};
  std::string user_ = "tester";
  std::string password_ = "test-password";
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace almanor::testing
