#pragma once

#include <array>
#include <cstdint>

// The tables of the registry database.
namespace store {

// Marks the file as this registry's ("PLWY"), so that another program's
// SQLite file is recognised and left alone.
constexpr std::int64_t kApplicationId = 0x504c5759;
constexpr std::int64_t kSchemaVersion = 1;

// Keys: a tree per root key; parent 0 is the root itself. `fold` is the
// case-folded name that lookups compare; `name` keeps the first spelling.
// Values: `id` keeps the order in which values were first written.
constexpr std::array kSchemaStatements = {
    "CREATE TABLE keys ("
    " id INTEGER PRIMARY KEY,"
    " root INTEGER NOT NULL,"
    " parent INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " fold TEXT NOT NULL,"
    " UNIQUE (root, parent, fold))",
    "CREATE TABLE key_values ("
    " id INTEGER PRIMARY KEY,"
    " key_id INTEGER NOT NULL REFERENCES keys (id),"
    " name TEXT NOT NULL,"
    " fold TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE (key_id, fold))",
    "PRAGMA application_id = 1347180377",
    "PRAGMA user_version = 1",
};
static_assert(kApplicationId == 1347180377 && kSchemaVersion == 1, "the pragmas above spell these numbers");

} // namespace store
