// The path index of one catalog: an SQLite database beside its data and index
// files, DATA\NAME.DB, that users may also open with sqlite3.
//
//   volume(id, title, number, logged)     a volume of a tape, once per title;
//                                         number its place on its tape, logged when
//                                         it was last logged (seconds since 1970)
//   member(id, volume, path, type, size, mtime, target)
//                                         every member of a volume: path and target
//                                         the bytes the archive stores; type f (file),
//                                         d (directory), l (symbolic link), h (hard
//                                         link, with its target's size); mtime in
//                                         seconds since 1970, NULL when not given
//   member_text(text)                     full-text index (trigrams, no content of
//                                         its own) of each member's search text,
//                                         rowid = member.id (path_text.h)
#pragma once

#include <string>
#include <string_view>

#include "index/store/database.h"

namespace index_store {

inline constexpr std::string_view kIndexExtension = ".DB";
inline constexpr std::string_view kWorkIndexExtension = ".$$P";

// Makes the tables of an empty database.
bool CreateSchema(Database& database);

// Whether the database is a path index of this layout; why not in error.
bool IsPathIndex(Database& database, std::string& error);

}  // namespace index_store
