// almanor-soak: random gestures over the real forms, checked as they go.
//
//   almanor-soak [--seed N] [--gestures N] [--batch N] [--found DIR] [--shrink-seconds N]
//                [--empty-start] [--all-lines FILE]
//   almanor-soak --replay FILE      (prints the script's first finding)
//   almanor-soak [--shrink-seconds N] --shrink FILE   (writes FILE.shrunk)
//
// The forms come from ALMANOR_FORM_DIR (else the program's own form
// directory), the report layouts from ALMANOR_LAYOUT_DIR (else the build's).

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/form/form_modules.h"
#include "tests/soak/run_checks.h"
#include "tests/soak/soak_run.h"

namespace {

using namespace almanor;

// Kept apart from the 1 that replayFile() returns for a finding, so a calling script can tell a
// bad command line from a fault.
constexpr int kUsage = 2;

// The whole text must be one unsigned number: "", "-1", "12x" and values beyond 64 bits are all
// refused, because from_chars reports an error or stops before the end.
bool number(const std::string& text, std::uint64_t& n) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, n);
  return error == std::errc() && at == end;
}

// Returns the exit status, so that callers can print the message and leave in one statement.
int usage(const std::string& why) {
  std::cerr
      << "almanor-soak: " << why << "\n"
      << "usage: almanor-soak [--seed N] [--gestures N] [--batch N] [--found DIR]"
         " [--shrink-seconds N]\n                    [--empty-start] [--all-lines FILE]\n       "
         "almanor-soak --replay FILE\n       almanor-soak [--shrink-seconds N] --shrink FILE\n";
  return kUsage;
}

bool readLines(const std::string& file, std::vector<std::string>& lines) {
  std::ifstream in(file);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    // A file with Windows line ends would otherwise leave a carriage return at the end of each
    // line. Blank lines are kept.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

// Accepts whichever finding comes first. The exit status is 0 for none, 1 for a finding and 2 when
// the file cannot be read.
int replayFile(const soak::Setup& setup, const std::string& file) {
  std::vector<std::string> lines;
  if (!readLines(file, lines)) return usage("cannot read " + file);
  if (auto finding = soak::replay(setup, lines, [](const tables::Finding&) { return true; })) {
    std::cout << file << ": " << tables::describe(*finding) << "\n";
    return 1;
  }
  std::cout << file << ": no finding\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* layouts = std::getenv("ALMANOR_LAYOUT_DIR");
  const soak::Setup setup{form::FormModules::defaultDirectory(),
                          layouts ? layouts : ALMANOR_SOAK_LAYOUTS};
  soak::Settings settings;
  settings.found = "soak-found";
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Options take effect from left to right, and --replay and --shrink act as soon as they are met.
  // Whatever follows them is not read, so --shrink-seconds has to stand before --shrink to count.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--empty-start") {
      settings.emptyStart = true;
      continue;
    }
    // Apart from --empty-start, handled above, an option takes the next argument as its value, so
    // one at the very end is an error.
    if (i + 1 == args.size()) return usage(option + " needs a value");
    const std::string& value = args[++i];
    std::uint64_t n = 0;
    if (option == "--replay") return replayFile(setup, value);
    if (option == "--shrink") {
      std::vector<std::string> lines;
      if (!readLines(value, lines)) return usage("cannot read " + value);
      return soak::shrinkScript(setup, lines, settings.shrinkTime, value + ".shrunk", std::cout);
    }
    // These two take free text and must be dealt with before the number check below, which would
    // turn a path away.
    if (option == "--found" || option == "--all-lines") {
      (option == "--found" ? settings.found : settings.allLines) = value;
      continue;
    }
    if (!number(value, n)) return usage(option + " needs a whole number, not " + value);
    if (option == "--seed") {
      settings.seed = n;
    } else if (option == "--gestures") {
      settings.gestures = n;
    } else if (option == "--batch" && n > 0) {
      settings.batch = n;
    } else if (option == "--shrink-seconds") {
      settings.shrinkTime = std::chrono::seconds(n);
    } else {
      return usage("unknown option " + option);
    }
  }
  // Reached only when neither --replay nor --shrink was given; the result of the soak becomes the
  // exit status.
  return soak::soak(setup, settings, std::cout);
}
