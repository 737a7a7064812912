// A member's path in the forms the index works with: the text it is searched by,
// and the text it is shown as.
#pragma once

#include <string>
#include <string_view>

namespace index_store {

// The path as the archive stores it, its leading "./" and "/" and its trailing "/"
// dropped, below a "/" of its own: "./etc/fstab", "etc/fstab" and "/etc/fstab" are
// all searched as "/etc/fstab".
std::string SearchText(std::string_view stored_path);

// Bytes shown as UTF-8 that no terminal or reader takes for anything but text: a
// valid UTF-8 character stays, a control character (C0, DEL, C1) is written as
// \xHH, as is every byte of an invalid sequence, and a backslash is doubled (for
// a message meant only to be read, it may stay single).
enum class Backslash { kDoubled, kSingle };
std::string Printable(std::string_view bytes, Backslash backslash = Backslash::kDoubled);

}  // namespace index_store
