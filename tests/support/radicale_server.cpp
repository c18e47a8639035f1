/*
 * Runs a Radicale server as a child process on the loopback address for tests. start() picks a
 * free port, writes the users file, the configuration and the storage folder below one folder,
 * then forks, executes the server and polls until the port accepts a connection. The child's
 * output goes to a log there, whose tail explains a failed start and shows whether the port was
 * taken meanwhile. pid_ is set back to -1 once the child is reaped, and the destructor kills a
 * server still running.
 */
#include "tests/support/radicale_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace almanor::testing {
namespace {

// A socket to 127.0.0.1, closed with the object.
class Socket {
 public:
  // Close-on-exec keeps the descriptor out of the server process. A failed call leaves a negative
  // value, which the users of fd() test and the destructor skips.
  Socket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port nobody listens on now: the system's pick for a socket bound to port 0.
Result<int> freePort() {
  // Port 0 goes in, and getsockname() overwrites the address with the port the system assigned.
  // The socket closes on return, which leaves that port free for the server to bind.
  const Socket socket;
  sockaddr_in address = loopback(0);
  socklen_t size = sizeof address;
  if (socket.fd() < 0 ||
      ::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
      ::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return fail(std::string("No free port for the test server: ") + std::strerror(errno));
  }
  return ntohs(address.sin_port);
}

// Only a connection is made and closed again; no HTTP request is sent.
bool answers(int port) {
  const Socket socket;
  const sockaddr_in address = loopback(port);
  return socket.fd() >= 0 &&
         ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// The temporary stream closes at the end of the statement, so the text is on file before the
// server is launched. A retry replaces the old content.
void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::trunc) << text;
}

// The environment of the server: ours, less a configuration named there.
std::vector<char*> serverEnvironment() {
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // The 16 characters compared include the equals sign, so a variable whose name merely begins
    // with RADICALE_CONFIG is kept. The entries are pointers into environ, not copies.
    if (std::strncmp(*entry, "RADICALE_CONFIG=", 16) != 0) environment.push_back(*entry);
  }
  environment.push_back(nullptr);
  return environment;
}

}  // namespace

RadicaleServer::RadicaleServer() = default;

RadicaleServer::~RadicaleServer() {
  kill();
}

std::string RadicaleServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

Status RadicaleServer::start() {
  if (running()) return {};
  // A port chosen earlier is kept and configure() is skipped, so a server started again after
  // kill() has the same URL, users and storage.
  if (port_ != 0) return launch();
  // Another program may take the free port before the server binds it:
  // then another port.
  for (int attempt = 1;; ++attempt) {
    if (Status configured = configure(); !configured) return configured;
    Status launched = launch();
    // Another round needs both a bind error in the log and an attempt left: three launches at
    // most, each with a newly picked port.
    if (launched || attempt == 3 || logTail().find("Address already in use") == std::string::npos) {
      return launched;
    }
  }
}

Status RadicaleServer::configure() {
  Result<int> port = freePort();
  if (!port) return port.error();
  port_ = *port;
  const std::filesystem::path users = folder_.path() / "users";
  writeFile(users, user_ + ":" + password_ + "\n");
  std::filesystem::create_directories(storage());
  // The users file holds the password as written, which is why the encryption has to be plain
  // here.
  writeFile(config(), "[server]\nhosts = 127.0.0.1:" + std::to_string(port_) +
                          "\n"
                          "[auth]\ntype = htpasswd\nhtpasswd_filename = " +
                          users.string() +
                          "\nhtpasswd_encryption = plain\ndelay = 0\n"
                          "[rights]\ntype = owner_only\n"
                          "[storage]\nfilesystem_folder = " +
                          storage().string() +
                          "\n"
                          "[web]\ntype = none\n"
                          "[logging]\nlevel = warning\n");
  return {};
}

Status RadicaleServer::launch() {
  // Everything the child needs is made before the fork: between fork and
  // exec it only calls what is safe there.
  const std::string log = (folder_.path() / "log").string();
  // Appending keeps the output of earlier launches. The descriptor itself closes at exec, but the
  // copies made by dup2() as standard output and error stay open.
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (logFd < 0)
    return fail("No log file for the test server: " + std::string(std::strerror(errno)));
  const std::string configPath = config().string();
  std::vector<char*> environment = serverEnvironment();
  // exec returns only on failure, so the python3 form is tried when radicale cannot be executed,
  // and exit status 127 means that neither could. Both arrays point into configPath and need their
  // closing null.
  const char* radicale[] = {"radicale", "--config", configPath.c_str(), nullptr};
  const char* python[] = {"python3", "-m", "radicale", "--config", configPath.c_str(), nullptr};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(logFd, STDOUT_FILENO);
    ::dup2(logFd, STDERR_FILENO);
    // The Debian package's program first, then the module of whichever
    // Python comes first.
    ::execvpe(radicale[0], const_cast<char* const*>(radicale), environment.data());
    ::execvpe(python[0], const_cast<char* const*>(python), environment.data());
    ::_exit(127);
  }
  ::close(logFd);
  if (pid < 0) return fail("Cannot start the test server: " + std::string(std::strerror(errno)));
  pid_ = pid;
  return waitUntilAnswering();
}

Status RadicaleServer::waitUntilAnswering() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // The child is polled before the port, so an early exit is reported at once instead of after
    // 20 seconds. This call also reaps it, so pid_ must be cleared: the system may give that
    // number to another process.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        return fail("Radicale is not installed: neither radicale nor python3 -m radicale runs");
      }
      return fail("Radicale did not start: " + logTail());
    }
    if (answers(port_)) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Stops the server before its log is read for the message, and leaves no child behind after a
  // failed start.
  kill();
  return fail("Radicale did not answer on port " + std::to_string(port_) + ": " + logTail());
}

// Waiting after the signal reaps the child, so it is gone when this returns. The leading :: on the
// system call matters: a plain kill would name this method.
void RadicaleServer::kill() {
  if (!running()) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// Keeps the last 2000 bytes: of a 5000-byte log, those from offset 3000 on. A log that is empty or
// cannot be opened gives the fixed phrase, so a message never ends in nothing.
std::string RadicaleServer::logTail() const {
  std::ifstream file(folder_.path() / "log");
  std::stringstream text;
  text << file.rdbuf();
  std::string all = text.str();
  constexpr std::size_t kTail = 2000;
  if (all.size() > kTail) all = all.substr(all.size() - kTail);
  return all.empty() ? "it printed nothing" : all;
}

}  // namespace almanor::testing
