// DOS file names as pure text: the 8.3 form, the characters DOS allows, and
// DOS's own wildcard rules. No file system is touched here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/dos/error.h"

namespace machine::dos {

// ASCII upper case, as DOS folds file names.
char UpperAscii(char c);
std::string UpperAscii(std::string_view text);

// A character DOS accepts in a file name (letters, digits, ! # $ % & ' ( ) - @ ^ _ ` { } ~
// and the codes 128-255); never blank, control characters or " * + , / : ; < = > ? [ \ ] |.
bool IsFileNameChar(uint8_t c);

// A name of at most 8 characters, optionally a dot and at most 3 more, all of them
// file-name characters; "." and ".." count as valid directory names.
bool IsValidShortName(std::string_view name);

// The name DOS would create for one path component: upper case, the name part cut
// to 8 and the extension to 3 characters, a trailing dot dropped. A forbidden character
// (a blank, a second dot, a wildcard, a name starting with a dot, ...) gives
// PathNotFound, as DOS refuses such a name while parsing the path.
Outcome<std::string> ShortNameFor(std::string_view component);

// A search pattern DOS takes: a name as above in which "?" and "*" may also stand.
bool IsValidPattern(std::string_view pattern);

// DOS wildcard match of a file name against a pattern, case-insensitive, in DOS's
// FCB rules: both are taken as 8 + 3 characters, "*" fills the rest of its part with
// "?", "?" also matches the blank padding. So "*" does not run into the extension,
// "*.*" matches a name without one, and "*" alone matches only names without one.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace machine::dos
