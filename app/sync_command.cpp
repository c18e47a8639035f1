/*
 * Runs one sync from the terminal. The account is put together from the options and the folder's
 * stored settings, a password is found for it, and the sync's outcome becomes text and an exit
 * status. The Qt application object comes first because the keyring waits in a Qt event loop.
 * Forgetting a password branches off before one is looked for. A password is offered to the
 * keyring only after the server has accepted the login, so a mistyped one is not stored.
 */
#include "app/sync_command.h"

#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "app/sync_keyring.h"
#include "app/sync_session.h"
#include "planner/sync/settings.h"

namespace almanor::app {
namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The terminal on standard input without echo for as long as it lives.
class EchoOff {
 public:
  // tcgetattr fails when standard input is no terminal. Then set_ is false and neither the
  // constructor nor the destructor changes a setting.
  EchoOff() : set_(tcgetattr(STDIN_FILENO, &before_) == 0) {
    if (!set_) return;
    // Changes a copy, so before_ still holds the settings to put back.
    termios quiet = before_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also throws away input typed but not yet read, so keys pressed before the prompt
    // do not end up in the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  ~EchoOff() {
    if (set_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &before_);
  }
  // A copy would put the terminal's settings back a second time, at the wrong moment.
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  // Must stay declared before set_. Members are initialized in this order, and the initializer of
  // set_ fills before_; the other way round, the {} would wipe the saved settings.
  termios before_{};
  bool set_;
};

// One line of `in`, without its line end; nothing at the end of the input.
std::optional<std::string> lineOf(std::istream& in) {
  // An empty line comes back as an empty string, which callers can tell from the end of the input.
  // Input with CRLF line ends, such as "abc\r\n", gives "abc".
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string describe(const SyncAccount& account) {
  return account.user + " on " + account.url;
}

// Where the password comes from: --password-stdin when given (so a changed
// password can replace the kept one), else the keyring, else a prompt on a
// terminal. The keyring's trouble is said once, here or when the password
// is kept.
class PasswordSource {
 public:
  // Keeps references to the keyring and the account, so both must outlive this object.
  PasswordSource(const SyncKeyring& keyring, const SyncAccount& account, Console console)
      : keyring_(keyring), account_(account), console_(console) {}

  // Call this before keep(), which relies on the flags set here. On the standard input path the
  // keyring is not read, so fromKeyring_ stays false and keep() writes the new password over the
  // old.
  Result<std::string> get(bool fromStandardInput) {
    if (fromStandardInput) {
      auto line = lineOf(console_.in);
      if (!line) return fail("no password on standard input (--password-stdin)");
      return *line;
    }
    // Two layers: the outer one is an error of the keyring, the inner one is empty when the
    // keyring works but holds no password for the account.
    auto kept = keyring_.read(account_);
    if (kept && *kept) {
      fromKeyring_ = true;
      return **kept;
    }
    if (!kept) sayUnusable(kept.error());
    // With nobody to answer a prompt, the call fails. The wording depends on unusable_: after
    // trouble with the keyring, the message does not claim that it was searched.
    if (!isatty(STDIN_FILENO)) {
      return fail(std::string(unusable_ ? "no password for "
                                        : "no password is kept in the system keyring for ") +
                  describe(account_) +
                  ": give it on standard input with --password-stdin, or run almanor sync "
                  "in a terminal to be asked for it");
    }
    // The inner block ends the quiet spell before anything else is printed. Echo goes off before
    // the prompt appears, so the first key typed in answer is already hidden.
    std::optional<std::string> typed;
    {
      const EchoOff quiet;
      console_.err << "Password for " << describe(account_) << ": " << std::flush;
      typed = lineOf(console_.in);
    }
    // The user's Enter was not echoed, so the line is ended here.
    console_.err << "\n";
    if (!typed) return fail("no password was given");
    return *typed;
  }

  // A password the server took is kept, unless it came from the keyring.
  void keep(const std::string& password) {
    // After a failed read, no write is tried.
    if (fromKeyring_ || unusable_) return;
    if (Status written = keyring_.write(account_, password); !written) sayUnusable(written.error());
  }
  bool fromKeyring() const { return fromKeyring_; }

 private:
  void sayUnusable(const Error& error) {
    if (unusable_) return;
    unusable_ = true;
    console_.err << "almanor: " << error.message << "; the password is not kept\n";
  }

  const SyncKeyring& keyring_;
  const SyncAccount& account_;
  Console console_;
  bool fromKeyring_ = false;
  bool unusable_ = false;
};

}  // namespace

int syncFromCommandLine(const SyncOptions& options, table::TableSpace& tables, Date today,
                        int& argc, char** argv, Console console) {
  // Qt keeps using argc and argv while the application object lives, which is why argc comes in by
  // reference.
  const QCoreApplication application(argc, argv);
  auto stored = sync::readSettings(tables);
  if (!stored) {
    console.err << "almanor: " << stored.error().message << "\n";
    return kFailed;
  }
  // URL and user are settled separately: --user alone still goes with the stored server. A given
  // URL is normalized because the keyring entry is named by user and URL, and another spelling of
  // the address would miss it.
  const SyncAccount account{.url = options.url ? sync::normalServerUrl(*options.url)
                                   : *stored   ? (*stored)->server
                                               : std::string(),
                            .user = options.user ? *options.user
                                    : *stored    ? (*stored)->user
                                                 : std::string()};
  if (account.url.empty() || account.user.empty()) {
    console.err << "almanor: no server is set up for this data folder: give it with --url URL "
                   "--user NAME\n"
                << syncUsage() << "Try almanor --help\n";
    return kUsage;
  }
  const SyncKeyring keyring;
  if (options.forget) {
    if (Status removed = keyring.remove(account); !removed) {
      console.err << "almanor: " << removed.error().message << "\n";
      return kFailed;
    }
    console.out << "The password of " << describe(account)
                << " is no longer kept in the system keyring\n";
    return 0;
  }
  PasswordSource password(keyring, account, console);
  auto given = password.get(options.passwordStdin);
  if (!given) {
    console.err << "almanor: " << given.error().message << "\n";
    return kFailed;
  }
  const SyncAttempt attempt = syncWithServer(tables, account, *given, today);
  // Comes before the summary is checked: a login can succeed and the sync still fail later, and
  // the password was right all the same.
  if (attempt.loggedIn) password.keep(*given);
  for (const std::string& note : attempt.notes) console.err << "almanor: " << note << "\n";
  if (!attempt.summary) {
    console.err << "almanor: " << attempt.summary.error().message;
    // The hint is for a password the user did not just enter; otherwise the kept one would be
    // tried again on the next run.
    if (attempt.refused && password.fromKeyring())
      console.err << " (the password kept in the system keyring; give another with "
                     "--password-stdin, or remove it with --forget)";
    console.err << "\n";
    return kFailed;
  }
  console.out << *attempt.summary << "\n";
  return 0;
}

}  // namespace almanor::app
