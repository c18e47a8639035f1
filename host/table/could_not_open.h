#pragma once
// The one text for a file that will not open, its name in capitals as the
// forms name their files: "Could not open file DIARY.DB", "... CHORE.FDL".

#include <string>
#include <string_view>

namespace almanor::table {

std::string couldNotOpen(std::string_view file);

}  // namespace almanor::table
