#pragma once
// The checks between the lines of a run: the windows after every line, the
// data folder after a batch, and what makes two findings the same fault;
// and the replay of a script that runs them.

#include <optional>
#include <string>
#include <vector>

#include "tests/soak/soak_settings.h"

namespace almanor::soak {

class LiveRun;

std::optional<tables::Finding> firstWanted(const std::vector<tables::Finding>& findings,
                                           const Wanted& wanted);

// The windows after a line: the lists always; after a gesture that ran (the
// driver reported nothing) also what depends on the gesture. The second
// form reads whether it ran from the driver's report, which it empties.
std::optional<tables::Finding> windowsAfter(LiveRun& run, const std::string& line, bool ran,
                                            const Wanted& wanted);
std::optional<tables::Finding> windowsAfter(LiveRun& run, const std::string& line,
                                            const Wanted& wanted);

// The data folder check; the week tables only when they are due.
std::optional<tables::Finding> dataAfter(LiveRun& run, const Wanted& wanted);

// What makes two findings the same fault: the table and the problem, with
// the numbers (signs and points included) and the quoted texts left out (a
// shorter run holds other ones).
std::string faultOf(const tables::Finding& finding);

// The first wanted finding of a run of `lines` on a fresh data folder: the
// windows checked after every line, the data folder after the last (or
// where the driver would stop, at a box without an answer).
std::optional<tables::Finding> replay(const Setup& setup, const std::vector<std::string>& lines,
                                      const Wanted& wanted);

}  // namespace almanor::soak
