#include "catalog/path_index_pass.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <thread>

#include "index/store/index_work.h"
#include "index/store/schema.h"
#include "machine/dos/environment.h"
#include "machine/dos/files.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

// The one build of the pass.
struct PathIndexBuild {
  std::atomic<bool> members_complete = false;
  uint32_t volumes_listed = 0;
  uint32_t volumes_read = 0;
  std::string error;
  bool started = false;
  std::jthread worker;
};

PathIndexBuild& Build() {
  static PathIndexBuild build;
  return build;
}

std::string HostPathOr(std::string_view dos_path) {
  const dos::Outcome<std::string> host = dos::HostPath(dos_path);
  return host.ok() ? host.value : std::string();
}

bool KeepsPathIndex() { return dos::GetEnvironment("VAULTIX_PATH_INDEX").value_or("") != "off"; }

// An empty TAPEDIR.MEM, which the tape program appends to; false when it cannot be made.
bool MakeMembersFile() {
  const dos::Outcome<dos::Handle> created = dos::Create(kMembersFile);
  return created.ok() && dos::Close(created.value) == dos::Error::None;
}

void StopEarlierBuild(PathIndexBuild& build) {
  StopPathIndexBuild();
  build.started = false;
  build.error.clear();
  build.members_complete = false;
  build.volumes_listed = build.volumes_read = 0;
}

}  // namespace

std::string PathIndexPath(std::string_view data_name) {
  return std::string(data_name) + std::string(index_store::kIndexExtension);
}
std::string WorkPathIndexPath(std::string_view data_name) {
  return std::string(data_name) + std::string(index_store::kWorkIndexExtension);
}

void StartHandingMembersOver(std::string_view data_name) {
  PathIndexBuild& build = Build();
  StopEarlierBuild(build);
  // What an earlier run left would be read as this tape's.
  dos::IgnoreError(dos::Delete(kMembersFile));
  dos::IgnoreError(dos::Delete(WorkPathIndexPath(data_name)));
  const std::string members = HostPathOr(kMembersFile);
  const std::string live = HostPathOr(PathIndexPath(data_name));
  const std::string work = HostPathOr(WorkPathIndexPath(data_name));
  if (!KeepsPathIndex()) return;
  build.started = true;
  if (members.empty() || live.empty() || work.empty() || !MakeMembersFile()) {
    build.error = "can't make " + std::string(kMembersFile);
    return;
  }
  dos::SetEnvironment(index_handover::kMembersVariable, members);
  const int64_t logged = static_cast<int64_t>(std::time(nullptr));
  build.worker = std::jthread([&build, members, live, work, logged](std::stop_token stop) {
    const auto written_out = [&build, &stop] { return build.members_complete.load() || stop.stop_requested(); };
    if (!index_store::BuildIndexWorkFromFile(live, work, members, written_out, logged, build.volumes_read,
                                             build.error) &&
        build.error.empty()) {
      build.error = "the database library failed";
    }
  });
}

void MembersHandedOver(uint32_t volumes) {
  dos::SetEnvironment(index_handover::kMembersVariable, "");
  Build().volumes_listed = volumes;
  Build().members_complete = true;
}

void StopPathIndexBuild() {
  PathIndexBuild& build = Build();
  if (!build.worker.joinable()) return;
  build.members_complete = true;
  build.worker.request_stop();
  build.worker.join();
  dos::SetEnvironment(index_handover::kMembersVariable, "");
  dos::IgnoreError(dos::Delete(kMembersFile));
}

std::optional<std::string> FinishPathIndex() {
  PathIndexBuild& build = Build();
  build.members_complete = true;
  if (build.worker.joinable()) build.worker.join();
  dos::IgnoreError(dos::Delete(kMembersFile));
  if (!build.started) return std::nullopt;
  if (!build.error.empty()) return "Error - Can't write the path index: " + build.error;
  if (build.volumes_read < build.volumes_listed) {
    return "Error - Can't write " + std::string(kMembersFile) + ", is the disk full?";
  }
  return std::nullopt;
}

}  // namespace catalog
