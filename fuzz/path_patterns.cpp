// The patterns of --find, the input's lines, searched in a small path index: the
// text index's trigrams never lose a path the patterns match, every path found
// matches them, and no pattern breaks the query (it is data, bound as a parameter).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "index/handover/member_record.h"
#include "index/store/index_work.h"
#include "index/store/path_search.h"
#include "index/store/path_text.h"
#include "index/store/pattern.h"

namespace {

const std::vector<std::string> kPaths = {
    "./etc/fstab",      "etc/fstab.d/",         "/usr/share/doc/x/changelog.gz", "with blank/Read me.txt",
    "caf\xc3\xa9.txt",  "raw/caf\xe9.txt",      "new\nline",                     "a\"quote'd",
    "x/*?[]\\y",        "DROP TABLE member;--", "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac/\xf0\x9f\x98\x80",
    "AaBbCc/aabbcc",    "./",
};

// The index of kPaths, made once for the whole run.
std::string IndexPath() {
  static const std::string path = [] {
    std::string directory = "/tmp/fuzzpiXXXXXX";
    if (mkdtemp(directory.data()) == nullptr) std::abort();
    std::string bytes;
    for (const std::string& p : kPaths) index_handover::AppendMember(bytes, {index_handover::MemberType::kFile, 1, 0, p, ""});
    index_handover::AppendVolumeEnd(bytes, {1, kPaths.size(), "Fuzz"});
    std::size_t at = 0;
    const index_handover::ByteSource source = [&](std::span<uint8_t> wanted) {
      if (bytes.size() - at < wanted.size()) return false;
      for (uint8_t& b : wanted) b = static_cast<uint8_t>(bytes[at++]);
      return true;
    };
    const std::string index = directory + "/FUZZ.DB";
    uint32_t volumes = 0;
    std::string error;
    if (!index_store::BuildIndexWork(directory + "/none", index, source, 0, volumes, error)) std::abort();
    return index;
  }();
  return path;
}

std::vector<index_store::Pattern> PatternsOf(std::string_view text) {
  std::vector<index_store::Pattern> patterns;
  while (!text.empty() && patterns.size() < 4) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    // A NUL cannot stand in a command-line word.
    const std::string_view word = text.substr(0, end);
    if (!word.empty() && word.find('\0') == std::string_view::npos) patterns.push_back(index_store::ParsePattern(word));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return patterns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<index_store::Pattern> patterns =
      PatternsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  if (patterns.empty()) return 0;
  std::set<std::string> expected;
  for (const std::string& path : kPaths) {
    if (index_store::MatchesAll(patterns, index_store::SearchText(path))) expected.insert(path);
  }
  index_store::PathIndexReader reader;
  std::string error;
  if (!reader.Open(IndexPath(), error)) std::abort();
  std::set<std::string> found;
  const bool searched = reader.Find(
      patterns, {},
      [&found](const index_store::FoundMember& member) {
        found.insert(std::string(member.path));
        return true;
      },
      error);
  if (!searched || found != expected) std::abort();
  return 0;
}
