#pragma once
// `almanor --demo DIR`: a data folder with a small, realistic sample around
// today, so that a new user finds something in every window: appointments
// on most days of this week and the next (some with formatted descriptions),
// to-do items open, started and finished, and a dozen cards, some of a firm
// alone.

#include <iosfwd>

#include "host/core/date.h"
#include "host/core/result.h"
#include "host/table/table_space.h"

namespace almanor::app {

// Writes the sample into a folder already set up (setUpDataDirectory) whose
// appointments, to-do items and cards are all empty; a folder holding any
// of them is refused and left as it is. The TaskNo counter ends above every
// number handed out.
Status writeDemoRecords(table::TableSpace& tables, Date today);

// The --demo command on a folder claimed and set up: the sample written and
// said on `out`; exit status 0, or 1 with the reason on `err`.
int writeDemo(table::TableSpace& tables, Date today, std::ostream& out, std::ostream& err);

}  // namespace almanor::app
