/*
 * Reads the words after "almanor sync" into options and holds the texts that explain them. The
 * parser describes its options in two tables, those that take a value and plain flags, and lets
 * readWords walk the arguments against them. The short usage text is shared by the help and by the
 * parser's errors, so a changed option needs both the tables and the texts changed.
 */
#include "app/sync_options.h"

#include <functional>
#include <map>

#include "app/command_options.h"

namespace almanor::app {
namespace {

// Ends with a line end, so text appended to it starts on a line of its own.
constexpr std::string_view kSyncUsage =
    "Usage: almanor sync [--url URL --user NAME] [--password-stdin] [--data DIR]\n"
    "       almanor sync --forget [--url URL --user NAME] [--data DIR]\n";

}  // namespace

std::string_view syncUsage() {
  return kSyncUsage;
}

std::string syncHelp() {
  return std::string(kSyncUsage) +
         "Syncs the appointments and to-do items with a CalDAV calendar and the cards\n"
         "with a CardDAV address book, both ways, and prints what it sent and\n"
         "received. The first run needs the server and the user name; the folder\n"
         "keeps them (never the password), and a later --url or --user changes them.\n"
         "A record changed here and on the server since the last sync keeps the\n"
         "server's version, and this folder's version becomes a copy marked\n"
         "\"(conflict)\". The password comes from standard input with\n"
         "--password-stdin, else from the system keyring, else from a prompt when\n"
         "standard input is a terminal; one the server accepted is kept in the\n"
         "keyring (never in a file). A run that fails loses nothing, and the next\n"
         "one completes it. Exits 0 once synced, 2 for a wrong argument or no server\n"
         "set up, 1 when the server cannot be reached or refuses, saying why. It sets\n"
         "up the data folder as the planner does, so it needs the folder to itself.\n"
         "  --url URL         the server (https://...; http:// only to this computer):\n"
         "                    its root, the user's principal or a collection\n"
         "  --user NAME       the user name on the server\n"
         "  --password-stdin  read the password from the first line of standard input\n"
         "  --forget          remove the password kept for the server (the one kept\n"
         "                    in the folder, or the one --url and --user name) from\n"
         "                    the keyring, and sync nothing\n";
}

// Answers in two ways: the sync choices are returned, while the data folder and the help flag go
// into the caller's variables. Those two may already be set when an error comes back.
Result<SyncOptions> parseSyncOptions(const std::vector<std::string>& args,
                                     std::optional<std::filesystem::path>& dataDirectory,
                                     bool& help) {
  SyncOptions options;
  // The entries write into the local options, so options must be declared before both tables and
  // outlive them.
  const std::map<std::string, ValueOption> valued = {{"--url", into(options.url)},
                                                     {"--user", into(options.user)},
                                                     {"--data", into(dataDirectory)}};
  std::map<std::string, std::function<void()>> flags = helpFlags(help);
  // emplace leaves an existing entry alone, so a name already among the help flags would keep its
  // meaning.
  flags.emplace("--password-stdin", [&] { options.passwordStdin = true; });
  flags.emplace("--forget", [&] { options.forget = true; });
  // Sync has no bare words: "almanor sync work" is refused with "sync takes no word work".
  Status read = readWords(args, valued, flags, [](const std::string& word) -> Status {
    return fail("sync takes no word " + word);
  });
  // Checked after all words are read, so the order of the two flags does not matter. An earlier
  // error is not overwritten, and asking for help skips the check, so --help with both flags still
  // gets its help.
  if (read && !help && options.forget && options.passwordStdin)
    read = fail("--forget removes the kept password and syncs nothing: it reads none");
  // Puts the usage text with whichever error was found, from the words or from the check above.
  if (!read) return withUsage(read, kSyncUsage).error();
  return options;
}

}  // namespace almanor::app
