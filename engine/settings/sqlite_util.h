#pragma once
// Small helpers shared by the engine's SQLite files (stored settings) and the journals that other
// layers keep with SQLite.
#include <sqlite3.h>

#include <string>

namespace engine::sqlite {

// Runs one statement to the end; the first column of its first row goes to `firstValue`.
int Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr);

// The codes that mean the bytes on disk are not a database we can use, as opposed to a file we
// cannot reach (permissions, a lock, a full disk), which must be left where it is.
bool MeansNotADatabase(int rc);

}  // namespace engine::sqlite
