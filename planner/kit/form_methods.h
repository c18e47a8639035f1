#pragma once
// The custom methods the planner's forms call on one another, by name. Every
// such call names one of these constants, and kMethodOffers says which form
// offers each and with how many arguments: a test opens the forms and checks
// that each has what the others call on it.

#include <array>
#include <cstddef>
#include <string_view>

namespace almanor::kit::methods {

// On every companion: links it back to the window with that title.
inline constexpr std::string_view kSetOtherForm = "SetOtherForm";
// On the appointment and to-do forms.
inline constexpr std::string_view kSyncToRec = "SyncToRec";
inline constexpr std::string_view kAddRecord = "AddRecord";
inline constexpr std::string_view kDelRecord = "DelRecord";
// On the main window, the appointment and to-do forms: the picker's paste.
inline constexpr std::string_view kPasteDate = "PasteDate";
// On the date picker.
inline constexpr std::string_view kSelectDate = "SelectDate";
// On the reports form.
inline constexpr std::string_view kReportSetup = "ReportSetup";
// On the main window.
inline constexpr std::string_view kDiarySyncToRec = "DiarySyncToRec";
inline constexpr std::string_view kDiaryUpdate = "DiaryUpdate";
inline constexpr std::string_view kMoveToDay = "MoveToDay";
inline constexpr std::string_view kChoreSyncToRec = "ChoreSyncToRec";
inline constexpr std::string_view kMoveToChore = "MoveToChore";
inline constexpr std::string_view kDiarySyncToEOW = "DiarySyncToEOW";

// A method the form of one module file offers to the others.
struct MethodOffer {
  std::string_view file;
  std::string_view method;
  std::size_t arguments;
};

inline constexpr std::array kMethodOffers{
    MethodOffer{"alm.FDL", kDiarySyncToRec, 2},  MethodOffer{"alm.FDL", kDiaryUpdate, 0},
    MethodOffer{"alm.FDL", kMoveToDay, 2},       MethodOffer{"alm.FDL", kChoreSyncToRec, 1},
    MethodOffer{"alm.FDL", kMoveToChore, 1},     MethodOffer{"alm.FDL", kDiarySyncToEOW, 1},
    MethodOffer{"alm.FDL", kPasteDate, 1},       MethodOffer{"diary.FDL", kSetOtherForm, 1},
    MethodOffer{"diary.FDL", kSyncToRec, 1},     MethodOffer{"diary.FDL", kAddRecord, 1},
    MethodOffer{"diary.FDL", kDelRecord, 1},     MethodOffer{"diary.FDL", kPasteDate, 1},
    MethodOffer{"chore.FDL", kSetOtherForm, 1},  MethodOffer{"chore.FDL", kSyncToRec, 1},
    MethodOffer{"chore.FDL", kAddRecord, 0},     MethodOffer{"chore.FDL", kDelRecord, 1},
    MethodOffer{"chore.FDL", kPasteDate, 1},     MethodOffer{"card.FDL", kSetOtherForm, 1},
    MethodOffer{"EOW.FDL", kSetOtherForm, 1},    MethodOffer{"EOW.FDL", kSelectDate, 1},
    MethodOffer{"almrep.FDL", kSetOtherForm, 1}, MethodOffer{"almrep.FDL", kReportSetup, 1},
};

}  // namespace almanor::kit::methods
