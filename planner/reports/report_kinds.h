#pragma once
// The choices of the reports form as their option labels read. Which
// report a choice of kind, depth and paper names is the registry's
// (report_registry.h).

#include <array>
#include <span>
#include <string_view>

namespace almanor::reports {

struct Option {
  std::string_view name;   // the option object's name
  std::string_view label;  // what it reads, and the radio field's value
};

// Whether one of `options` reads `label`.
constexpr bool hasLabel(std::span<const Option> options, std::string_view label) {
  for (const Option& o : options) {
    if (o.label == label) return true;
  }
  return false;
}

inline constexpr std::string_view kCalendar = "Calendar";
inline constexpr std::string_view kToDo = "To Do";
inline constexpr std::string_view kCardFile = "Card File";
inline constexpr std::array<Option, 3> kKinds = {
    {{"Calendar", kCalendar}, {"ToDo", kToDo}, {"CardFile", kCardFile}}};

inline constexpr std::array<Option, 3> kTaskDepths = {
    {{"Titles", "Titles"},
     {"Descriptions", "Titles and Descriptions"},
     {"Notes", "Titles, Descriptions and Notes"}}};
inline constexpr std::array<Option, 3> kCardDepths = {{{"Phones", "Phones"},
                                                       {"Addresses", "Phones and Addresses"},
                                                       {"Notes", "Phones, Addresses and Notes"}}};

inline constexpr std::string_view kAll = "All";
inline constexpr std::array<Option, 4> kTaskFilters = {
    {{"Open", "Open"}, {"Started", "Started"}, {"Finished", "Finished"}, {"All", kAll}}};
inline constexpr std::array<Option, 3> kCardFilters = {
    {{"Business", "Business"}, {"NonBusiness", "Non Business"}, {"All", kAll}}};

inline constexpr std::string_view kWeeks = "week(s)";
inline constexpr std::string_view kPages = "page(s)";
inline constexpr std::string_view kToTheEnd = "all";
inline constexpr std::array<Option, 2> kDiaryLengths = {
    {{"Weeks", kWeeks}, {"AllWeeks", kToTheEnd}}};
inline constexpr std::array<Option, 2> kChoreLengths = {
    {{"Pages", kPages}, {"AllPages", kToTheEnd}}};

inline constexpr std::string_view kLetter = "8.5 x 11 in.";
inline constexpr std::array<Option, 2> kPapers = {{{"Letter", kLetter}, {"Half", "5.5 x 8.5 in."}}};

// "8.5 x 11 in." is printed portrait, the half sheet landscape.
constexpr bool isPortrait(std::string_view paper) {
  return paper == kLetter;
}

// Pages to a sheet, two side by side on a landscape sheet of letter or A4
// paper: the half sheet's pages go two to a sheet unless the user says
// otherwise, and the sheet's paper is kept for the next run.
inline constexpr std::string_view kOnePerSheet = "One per sheet";
inline constexpr std::string_view kTwoPerSheet = "Two per sheet";
inline constexpr std::array<Option, 2> kPagesPerSheet = {
    {{"OnePerSheet", kOnePerSheet}, {"TwoPerSheet", kTwoPerSheet}}};
inline constexpr std::string_view kLetterSheet = "Letter";
inline constexpr std::string_view kA4Sheet = "A4";
inline constexpr std::array<Option, 2> kSheetPapers = {
    {{"Letter", kLetterSheet}, {"A4", kA4Sheet}}};

}  // namespace almanor::reports
