// A logging pass's part in the catalog's path index (index/store/schema.h): the
// per-volume runs of TAPE.EXE hand every member over in TAPEDIR.MEM, and while the
// listing is converted and sorted, a thread of its own copies the path index into
// its work file and adds the volumes read. The catalog's exchange puts that work
// file in place with the others (data_file_exchange.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace catalog {

constexpr std::string_view kMembersFile = "TAPEDIR.MEM";

std::string PathIndexPath(std::string_view data_name);
std::string WorkPathIndexPath(std::string_view data_name);

// While on, the tape program's runs append their members to TAPEDIR.MEM, which
// starts empty.
void HandMembersOver(bool on);

class PathIndexBuild {
 public:
  // Starts the work copy of data_name's path index from TAPEDIR.MEM; does nothing
  // when the tape program left no such file.
  void Start(std::string_view data_name);
  // Waits for it, then deletes TAPEDIR.MEM: the message to show when the work copy
  // could not be made, or nothing.
  std::optional<std::string> Finish();

 private:
  std::string error_;
  bool started_ = false;
  std::jthread worker_;
};

}  // namespace catalog
