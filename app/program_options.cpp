/*
 * Sorts the program's command line into one ProgramOptions. A first word of report, agenda,
 * export, import or sync hands the remaining words to that command's own parser and returns its
 * result at once. Otherwise one loop takes the planner's options, Qt's options and at most one
 * form file, and the combinations are checked after it. The first error ends the parsing with a
 * message for the caller to print. The usage text joins the help of the five commands to the
 * planner's own.
 */
#include "app/program_options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace almanor::app {

namespace {

// Qt's own options, left in the arguments for the application to take. Qt
// reads each with one dash or two; those with a value take it from the next
// argument or after '=', and the last few only ever after '=' or not at all.
constexpr auto kQtOptionsWithValue = std::to_array<std::string_view>(
    {"style", "stylesheet", "platform", "platformpluginpath", "platformtheme", "plugin",
     "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry", "name",
     "title"});
// A name here takes up one argument, with or without '='. In the list above it would also swallow
// the next word, which may be the form file.
constexpr auto kQtFlags = std::to_array<std::string_view>(
    {"reverse", "widgetcount", "nograb", "dograb", "sync", "qmljsdebugger", "fontengine"});

// How many arguments a Qt option at `arg` takes up (1 or 2); 0 when it is none.
std::size_t qtOptionLength(std::string_view arg) {
  if (!arg.starts_with("-")) return 0;
  // One or two dashes are stripped, so -style and --style look up the same name.
  arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
  const std::size_t equals = arg.find('=');
  // For --platform=offscreen, equals is 8 and the name is "platform". Without '=', equals is npos
  // and substr takes all that is left.
  const std::string_view name = arg.substr(0, equals);
  if (std::ranges::find(kQtFlags, name) != kQtFlags.end()) return 1;
  if (std::ranges::find(kQtOptionsWithValue, name) == kQtOptionsWithValue.end()) return 0;
  // -style=fusion holds its value and counts 1; -style fusion counts 2.
  return equals == std::string_view::npos ? 2 : 1;
}

}  // namespace

Result<ProgramOptions> parseProgramOptions(const std::vector<std::string>& args) {
  ProgramOptions options;
  // Commands are recognized as the first word only: in --data DIR report, the word report is taken
  // as a form file. The command's parser is given the data folder and help flag of options to
  // fill; which optional is set then tells the caller which command was asked for.
  if (!args.empty() && (args[0] == "report" || args[0] == "agenda")) {
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "report") {
      auto report = parseReportOptions(rest, options.dataDirectory, options.help);
      if (!report) return report.error();
      options.report = std::move(*report);
    } else {
      auto agenda = parseAgendaOptions(rest, options.dataDirectory, options.help);
      if (!agenda) return agenda.error();
      options.agenda = *agenda;
    }
    return options;
  }
  if (!args.empty() && (args[0] == "export" || args[0] == "import")) {
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "export") {
      auto exported = parseExportOptions(rest, options.dataDirectory, options.help);
      if (!exported) return exported.error();
      options.exportTo = std::move(*exported);
    } else {
      auto imported = parseImportOptions(rest, options.dataDirectory, options.help);
      if (!imported) return imported.error();
      options.importFrom = std::move(*imported);
    }
    return options;
  }
  if (!args.empty() && args[0] == "sync") {
    auto sync = parseSyncOptions(std::vector<std::string>(args.begin() + 1, args.end()),
                                 options.dataDirectory, options.help);
    if (!sync) return sync.error();
    options.sync = std::move(*sync);
    return options;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--data" || arg == "--script" || arg == "--demo") {
      // The end of args is tested first, so args[i + 1] is read only when it exists. An empty
      // value counts as missing.
      if (i + 1 == args.size() || args[i + 1].empty()) return fail(arg + " needs a value");
      // Stepping i over the value keeps the loop from taking it for a form file. An option given
      // twice keeps its last value.
      const std::filesystem::path value = args[++i];
      (arg == "--data"     ? options.dataDirectory
       : arg == "--script" ? options.script
                           : options.demo) = value;
    } else if (const std::size_t length = qtOptionLength(arg); length > 0) {
      // A lone -style as the last word has length 2 but only one word left, so it is refused.
      // Nothing is stored for a Qt option, only its words are skipped.
      if (i + length > args.size()) return fail(arg + " needs a value");
      // The loop's own ++i makes the last step, so one word adds 0 here and two add 1.
      i += length - 1;
    } else if (arg.starts_with("-")) {
      // This branch must stay after the Qt one, or every Qt option would be refused as unknown. A
      // single "-" ends here too.
      return fail("unknown option " + arg);
    } else if (options.formFileGiven) {
      // The flag decides, not the text of formFile, so an empty argument counts as a form file as
      // well.
      return fail("more than one form file: " + options.formFile + " and " + arg);
    } else {
      options.formFile = arg;
      options.formFileGiven = true;
    }
  }
  // The combinations are checked after the loop so that the order of the options does not matter.
  // --help does not lift these checks.
  if (options.script && options.formFileGiven) {
    return fail("a script starts its own forms (with start FILE); give no form file with --script");
  }
  if (options.check && (options.script || options.formFileGiven)) {
    return fail("--check only reads the data folder; give no script or form file with it");
  }
  if (options.demo) {
    if (options.dataDirectory || options.script || options.check || options.formFileGiven)
      return fail("--demo DIR fills the folder DIR and starts nothing; give it alone");
    // From here the demo folder is the data folder, so the caller claims and sets it up like any
    // other. This must follow the test above, where a dataDirectory already set means that --data
    // was given too.
    options.dataDirectory = options.demo;
  }
  return options;
}

// Nothing ties this text to the loop above: an option added there needs its line here. The
// adjoining literals form one constant, so the first + needs a std::string on its right, which the
// conversion of reportHelp() supplies.
std::string usageText() {
  return "Usage: almanor [--data DIR] [QT-OPTIONS] [FORMFILE]\n"
         "       almanor [--data DIR] --script FILE\n"
         "       almanor --check [--data DIR]\n"
         "       almanor --demo DIR\n"
         "       almanor report KIND [OPTIONS] -o FILE.pdf [--data DIR]\n"
         "       almanor agenda [OPTIONS] [--data DIR]\n"
         "       almanor export --calendar|--todo|--cards FILE [OPTIONS] [--data DIR]\n"
         "       almanor import FILE... [--data DIR]\n"
         "       almanor sync [--url URL --user NAME] [--password-stdin] [--data DIR]\n"
         "       almanor --help | --version\n"
         "\n"
         "Starts the planner with FORMFILE (alm.FDL when not given) on the desktop,\n"
         "or runs a script of gestures and checks without any window (see\n"
         "docs/scripting.md). One process at a time uses a data folder: started\n"
         "again on it, the planner brings the running one to the front; a script\n"
         "run or a report on a folder in use stops.\n"
         "\n"
         "  --data DIR     the folder of the tables (default: $XDG_DATA_HOME/almanor,\n"
         "                 else ~/.local/share/almanor); set up when new\n"
         "  --script FILE  replay FILE headless; exits 0 when every check passed\n"
         "  --check        check the tables of the data folder, changing nothing;\n"
         "                 prints each problem and exits 1, else \"No problems found.\"\n"
         "  --demo DIR     fill the new folder DIR with sample appointments, to-do items\n"
         "                 and cards around today, to try every window on\n"
         "  --help         this text (almanor report --help: the report's choices)\n"
         "  --version      the program's version\n"
         "  -style S, -platform P, -display D, -geometry G, -reverse, -qwindowgeometry G\n"
         "                 ... Qt's own options, for the planner's windows, as in\n"
         "                 any Qt program\n"
         "\n"
         "Settings:\n"
         "  XDG_DATA_HOME              the base of the default data folder\n"
         "  ALMANOR_TODAY=YYYY-MM-DD   fixes today (tests and demos)\n"
         "  ALMANOR_PRINT_TO=FILE.pdf  the reports form's Print writes that PDF file\n"
         "                             instead of printing (desktop and script runs)\n"
         "  ALMANOR_FORM_DIR=DIR       the folder of the form modules (tests)\n"
         "  ALMANOR_LAYOUT_DIR=DIR     the layouts a new data folder is given (tests)\n"
         "  ALMANOR_SCREENSHOT_DIR=DIR a test hook: the planner saves a picture of\n"
         "                             every window there once settled, then ends\n"
         "\n"
         "Keys: the planner's Help menu, Key map, lists every key and what it does;\n"
         "docs/desktop.md and the manual page almanor(1) describe them.\n"
         "\n" +
         std::string(reportHelp()) + "\n" + std::string(agendaHelp()) + "\n" + exportHelp() + "\n" +
         importHelp() + "\n" + syncHelp();
}

}  // namespace almanor::app
