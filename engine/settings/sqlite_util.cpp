/*
 * Runs single SQL statements and sorts SQLite result codes.
 */
#include "engine/settings/sqlite_util.h"

namespace engine::sqlite {

int Run(sqlite3* db, const char* sql, std::string* firstValue) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  // Later rows are stepped through but dropped; without a row, firstValue stays untouched.
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (first && firstValue) {
      const auto* text = sqlite3_column_text(statement, 0);
      *firstValue = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool MeansNotADatabase(int rc) {
  // Extended codes keep the primary one in the low byte: 779 (SQLITE_CORRUPT_INDEX) masks to 11,
  // SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace engine::sqlite
