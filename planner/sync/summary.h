#pragma once
// What a sync did, counted for the status line.

#include <string>
#include <vector>

namespace almanor::sync {

struct Summary {
  int sent = 0;          // items written to the server
  int received = 0;      // records added or changed from the server's items
  int removedHere = 0;   // records removed because the server removed their items
  int removedThere = 0;  // items removed from the server because their records went
  int conflicts = 0;     // records changed on both sides, kept as "(conflict)" copies
  int skipped = 0;       // items that could not be read or stored, each named in `notes`
  std::vector<std::string> notes = {};
};

// "Synced: 3 sent, 2 received, 1 conflict"; the counts that are 0 are left
// out, and a sync that changed nothing says "Synced: nothing changed".
std::string describe(const Summary& summary);

}  // namespace almanor::sync
