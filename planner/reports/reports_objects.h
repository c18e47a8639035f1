/*
 * Gives each control a compile-time dotted path, from the outermost container down to the object
 * itself. The views point at string literals, so they stay valid for the whole run. kUsed gathers
 * the constants by hand: a new path must be added there too, or the lookup at opening does not
 * cover it.
 */
#pragma once
// The paths of the reports form's objects that its handlers reach.

#include <array>
#include <string_view>

namespace almanor::reports::objects {

inline constexpr std::string_view kKindRadio = "ReportRadio";
inline constexpr std::string_view kTitle1 = "TitleGroup.Title1";
inline constexpr std::string_view kTitle2 = "TitleGroup.Title2";
inline constexpr std::string_view kCloseCaption = "Close_Button.Label_Text";
// The group's path is written out again in the constants of its members, so renaming the group
// means changing each of those literals as well.
inline constexpr std::string_view kTask = "OptionsBox.TaskGroup";
inline constexpr std::string_view kCard = "OptionsBox.CardGroup";
inline constexpr std::string_view kTaskDepth = "OptionsBox.TaskGroup.DepthRadio";
inline constexpr std::string_view kTaskFilter = "OptionsBox.TaskGroup.FilterRadio";
inline constexpr std::string_view kFilterText = "OptionsBox.TaskGroup.FilterText";
inline constexpr std::string_view kDiaryLength = "OptionsBox.TaskGroup.DiaryLengthRadio";
inline constexpr std::string_view kChoreLength = "OptionsBox.TaskGroup.ChoreLengthRadio";
inline constexpr std::string_view kQty = "OptionsBox.TaskGroup.Qty";
inline constexpr std::string_view kWeek = "OptionsBox.TaskGroup.WeekEndingDate";
inline constexpr std::string_view kWeekText = "OptionsBox.TaskGroup.WeekEndingText";
inline constexpr std::string_view kWeekList = "OptionsBox.TaskGroup.WeekEndingDate.WeekEnding_List";
// DepthRadio and FilterRadio also exist under TaskGroup, so the last part of the path alone does
// not tell them apart.
inline constexpr std::string_view kCardDepth = "OptionsBox.CardGroup.DepthRadio";
inline constexpr std::string_view kCardFilter = "OptionsBox.CardGroup.FilterRadio";
inline constexpr std::string_view kPaper = "OptionsBox.OrientationGroup.OrientationRadio";
// A sibling of OrientationRadio in the path, not a child of it.
inline constexpr std::string_view kPortrait = "OptionsBox.OrientationGroup.OrientationPortrait";
inline constexpr std::string_view kLandscape = "OptionsBox.OrientationGroup.OrientationLandscape";
inline constexpr std::string_view kPerSheet = "SheetGroup.PerSheetRadio";
inline constexpr std::string_view kSheetPaper = "SheetGroup.SheetPaperRadio";

// Every path above: the form looks them up when it opens.
inline constexpr std::array kUsed{
    kKindRadio, kTitle1,     kTitle2,     kCloseCaption, kTask,        kCard,
    kTaskDepth, kTaskFilter, kFilterText, kDiaryLength,  kChoreLength, kQty,
    kWeek,      kWeekText,   kWeekList,   kCardDepth,    kCardFilter,  kPaper,
    kPortrait,  kLandscape,  kPerSheet,   kSheetPaper};

}  // namespace almanor::reports::objects
