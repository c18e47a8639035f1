#pragma once
// The command line of the almanor program:
//   almanor [--data DIR] [--script FILE] [QT-OPTIONS] [FORMFILE]
//   almanor --check [--data DIR]
//   almanor --demo DIR
//   almanor report KIND ... -o FILE.pdf [--data DIR]   (app/command_options.h)
//   almanor agenda ... [--data DIR]
//   almanor export ... | import FILE... [--data DIR]   (app/exchange_options.h)
//   almanor sync ... [--data DIR]                       (app/sync_options.h)
//   almanor --help | --version

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_options.h"
#include "app/exchange_options.h"
#include "app/sync_options.h"
#include "host/core/result.h"

namespace almanor::app {

struct ProgramOptions {
  std::string formFile = "alm.FDL";
  bool formFileGiven = false;
  std::optional<std::filesystem::path> dataDirectory;
  std::optional<std::filesystem::path> script;
  bool check = false;  // check the data folder, changing nothing
  std::optional<std::filesystem::path>
      demo;                               // fill this new folder with a sample (also dataDirectory)
  std::optional<ReportOptions> report;    // write a report to a PDF file
  std::optional<AgendaOptions> agenda;    // list the weeks' appointments and open to-do items
  std::optional<ExportOptions> exportTo;  // write records to an iCalendar or vCard file
  std::optional<ImportOptions> importFrom;  // store the records of such files
  std::optional<SyncOptions> sync;          // sync with a CalDAV/CardDAV server
  bool help = false;
  bool version = false;
};

// The options of the arguments after the program's name.
Result<ProgramOptions> parseProgramOptions(const std::vector<std::string>& args);

// The text --help prints.
std::string usageText();

}  // namespace almanor::app
