#pragma once
// The data of the benchmarks at one size: a planner's data folder whose
// DIARY.DB holds the appointments and CARD.DB the cards, and the floor's
// two plain SQLite files with the same rows. Built once and kept under the
// temporary folder for later runs; built again when the size, the rows made
// or the table engine's file format differ from what is kept.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "host/core/result.h"

namespace almanor::bench {

inline constexpr std::int64_t kCards = 10000;

struct BenchData {
  std::int64_t appointments = 0;
  std::filesystem::path folder;      // the planner's data folder
  std::filesystem::path floorDiary;  // the floor's appointments
  std::filesystem::path floorCards;  // the floor's cards
  // The bytes on disk of DIARY.DB and of the floor's appointments, with
  // both closed.
  std::uintmax_t diaryBytes = 0;
  std::uintmax_t floorDiaryBytes = 0;
};

class DataShelf {
 public:
  // Keeps the data under `root`; the data folders take their report layouts
  // from `layouts`.
  DataShelf(std::filesystem::path root, std::filesystem::path layouts);

  // The data of `appointments` appointments, built on its first use.
  const Result<BenchData>& data(std::int64_t appointments);
  // The data of the sizes prepared so far.
  std::map<std::int64_t, const BenchData*> ready() const;

 private:
  Result<BenchData> prepare(std::int64_t appointments);
  Status build(const BenchData& data, const std::string& stamp);
  // What the kept data of a size must match: the rows made and the format
  // of a DIARY.DB that the table engine writes today.
  Result<std::string> stampFor(std::int64_t appointments);

  std::filesystem::path root_;
  std::filesystem::path layouts_;
  std::optional<std::string> format_;
  std::map<std::int64_t, Result<BenchData>> prepared_;
};

// The bytes a table takes on disk: the file and any log beside it.
std::uintmax_t fileBytes(const std::filesystem::path& file);

}  // namespace almanor::bench
