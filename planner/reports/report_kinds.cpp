/*
 * Builds a layout's name from the labels of kind, depth and paper, taking the kind and depth
 * letters by position in their option lists; an unknown kind or depth gives no name.
 */
#include "planner/reports/report_kinds.h"

#include <span>

namespace almanor::reports {
namespace {

// The letter of the option `label` among `options`, in the order of `letters`.
std::optional<char> letterOf(std::span<const Option> options, std::string_view letters,
                             std::string_view label) {
  // Options and letters are paired by index, so both must keep the same order.
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i].label == label) return letters[i];
  }
  return std::nullopt;
}

}  // namespace

bool isPortrait(std::string_view paper) { return paper == kLetter; }

std::optional<std::string> layoutName(std::string_view kind, std::string_view depth,
                                      std::string_view paper) {
  const std::optional<char> kindLetter = letterOf(kKinds, "CTF", kind);
  if (!kindLetter) return std::nullopt;
  // "Calendar", "Titles and Descriptions" and "8.5 x 11 in." give C, D and P: ALMCDP.
  const std::optional<char> depthLetter =
      *kindLetter == 'F' ? letterOf(kCardDepths, "PAN", depth) : letterOf(kTaskDepths, "TDN", depth);
  if (!depthLetter) return std::nullopt;
  return std::string("ALM") + *kindLetter + *depthLetter + (isPortrait(paper) ? 'P' : 'L');
}

}  // namespace almanor::reports
