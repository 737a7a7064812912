#include "catalog/path_index_pass.h"

#include <cstdint>
#include <ctime>

#include "index/store/index_work.h"
#include "index/store/schema.h"
#include "machine/dos/environment.h"
#include "machine/dos/files.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

std::string HostPathOr(std::string_view dos_path) {
  const dos::Outcome<std::string> host = dos::HostPath(dos_path);
  return host.ok() ? host.value : std::string();
}

// VAULTIX_PATH_INDEX=off: passes leave the path index as it is.
bool KeepsPathIndex() { return dos::GetEnvironment("VAULTIX_PATH_INDEX").value_or("") != "off"; }

}  // namespace

std::string PathIndexPath(std::string_view data_name) {
  return std::string(data_name) + std::string(index_store::kIndexExtension);
}
std::string WorkPathIndexPath(std::string_view data_name) {
  return std::string(data_name) + std::string(index_store::kWorkIndexExtension);
}

void HandMembersOver(bool on) {
  // What an earlier run left would be read as this tape's.
  if (on) dos::IgnoreError(dos::Delete(kMembersFile));
  const bool handing = on && KeepsPathIndex();
  dos::SetEnvironment(index_handover::kMembersVariable, handing ? HostPathOr(kMembersFile) : std::string());
}

void PathIndexBuild::Start(std::string_view data_name) {
  if (!dos::Attributes(kMembersFile).ok() || !KeepsPathIndex()) return;
  const std::string members = HostPathOr(kMembersFile);
  const std::string live = HostPathOr(PathIndexPath(data_name));
  const std::string work = HostPathOr(WorkPathIndexPath(data_name));
  if (members.empty() || live.empty() || work.empty()) return;
  dos::IgnoreError(dos::Delete(WorkPathIndexPath(data_name)));
  started_ = true;
  const int64_t logged = static_cast<int64_t>(std::time(nullptr));
  worker_ = std::jthread([this, members, live, work, logged] {
    if (!index_store::BuildIndexWorkFromFile(live, work, members, logged, error_) && error_.empty()) {
      error_ = "the database library failed";
    }
  });
}

std::optional<std::string> PathIndexBuild::Finish() {
  if (worker_.joinable()) worker_.join();
  dos::IgnoreError(dos::Delete(kMembersFile));
  if (!started_ || error_.empty()) return std::nullopt;
  return "Error - Can't write the path index: " + error_;
}

}  // namespace catalog
