#pragma once
// A scenario script run on a data folder, then the check of that folder:
// whatever the script did, the tables must still agree with one another.

#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

#include "host/core/clock.h"
#include "host/form/form_modules.h"
#include "host/table/table_space.h"

namespace almanor::testing {

// Runs the script as runScript does and answers its exit status. Then checks
// the data folder: every finding fails the current test. The tables named in
// `removed` were taken away before the run; their absence is no finding.
int runCheckedScript(const std::filesystem::path& script, table::TableSpace& space,
                     const Clock& clock, form::FormModules& modules, std::ostream& out,
                     const std::vector<std::string_view>& removed = {});

// The check alone, for a folder a script run has used.
void expectConsistentFolder(table::TableSpace& space,
                            const std::vector<std::string_view>& removed = {});

}  // namespace almanor::testing
