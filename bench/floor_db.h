#pragma once
// The floor every figure is set beside: plain SQLite doing the same data
// work as a gesture, on one plain table with the same columns and one index
// on the key, in write-ahead logging with synchronous=FULL. Depends on
// SQLite alone, so that the floor's own process loads nothing else.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace almanor::bench {

// The appointments' table and its reads and writes. Dates are ISO texts, as
// the planner's tables hold them; UID and Modified hold what the planner's
// records carry (a UUID and the time of the write), with no index of their
// own: the floor keeps its one index on the key.
inline constexpr std::string_view kFloorAppointments =
    "CREATE TABLE appointments(Date TEXT NOT NULL, Rank TEXT, Name TEXT, TaskNo REAL NOT NULL,"
    " Created TEXT, Desc TEXT, Notes TEXT, UID TEXT, Modified TEXT);"
    "CREATE INDEX appointments_by_key ON appointments(Date, Rank, Name, TaskNo);";
inline constexpr std::string_view kFloorInsertAppointment =
    "INSERT INTO appointments VALUES (?1, ?2, ?3, ?4, NULL, NULL, NULL, ?5, ?6)";
// The rows of the days ?1 .. ?2 in key order.
inline constexpr std::string_view kFloorDays =
    "SELECT * FROM appointments WHERE Date BETWEEN ?1 AND ?2 ORDER BY Date, Rank, Name, TaskNo";
// An appointment by its TaskNo ?2, through the key index on its day ?1.
inline constexpr std::string_view kFloorAppointment =
    "SELECT * FROM appointments WHERE Date = ?1 AND TaskNo = ?2";
inline constexpr std::string_view kFloorRename =
    "UPDATE appointments SET Name = ?3 WHERE Date = ?1 AND TaskNo = ?2";

inline constexpr std::string_view kFloorCards =
    "CREATE TABLE cards(Alias TEXT NOT NULL, Last TEXT, First TEXT, Firm TEXT, Phone TEXT,"
    " Ext TEXT, Address1 TEXT, Address2 TEXT, City TEXT, State TEXT, Zip TEXT, Notes TEXT,"
    " UID TEXT, Modified TEXT);"
    "CREATE INDEX cards_by_key ON cards(Alias);";
inline constexpr std::string_view kFloorInsertCard =
    "INSERT INTO cards VALUES (?1, ?2, ?3, ?4, ?5, NULL, ?6, NULL, ?7, ?8, ?9, NULL, ?10, ?11)";
// The business cards (those with a firm) in key order.
inline constexpr std::string_view kFloorBusinessCards =
    "SELECT * FROM cards WHERE Firm IS NOT NULL ORDER BY Alias";

using FloorParam = std::variant<std::string_view, std::int64_t>;

class FloorDb {
 public:
  // An existing file.
  static Result<FloorDb> open(const std::filesystem::path& file);
  // A new file holding `schema`; an existing one is replaced.
  static Result<FloorDb> create(const std::filesystem::path& file, std::string_view schema);

  FloorDb(FloorDb&& other) noexcept;
  FloorDb& operator=(FloorDb&& other) noexcept;
  FloorDb(const FloorDb&) = delete;
  FloorDb& operator=(const FloorDb&) = delete;
  ~FloorDb();

  Status exec(std::string_view sql);
  sqlite3* handle() const { return db_; }

 private:
  explicit FloorDb(sqlite3* db) : db_(db) {}
  static Result<FloorDb> connect(const std::filesystem::path& file, int flags);
  sqlite3* db_ = nullptr;
};

class FloorStatement {
 public:
  static Result<FloorStatement> prepare(const FloorDb& db, std::string_view sql);

  FloorStatement(FloorStatement&& other) noexcept;
  FloorStatement& operator=(FloorStatement&& other) noexcept;
  FloorStatement(const FloorStatement&) = delete;
  FloorStatement& operator=(const FloorStatement&) = delete;
  ~FloorStatement();

  // Runs the statement with `params`, reading every column of every row as
  // a program would take it; the count of rows.
  Result<std::int64_t> read(const std::vector<FloorParam>& params);
  // Runs a statement that returns no rows (outside a transaction: one
  // durable commit).
  Status run(const std::vector<FloorParam>& params);

 private:
  FloorStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
  Status bind(const std::vector<FloorParam>& params);
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  // Where read() takes each value to, as a program copies out what it reads.
  std::string copied_;
  double sum_ = 0;
};

}  // namespace almanor::bench
