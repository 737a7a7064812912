#include "machine/process/session_processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace machine {
namespace {

// The whole of a /proc file; nullopt when it cannot be opened (the process is gone).
std::optional<std::string> ReadProcFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char block[4096];
  ssize_t got = 0;
  while ((got = read(fd, block, sizeof block)) > 0) text.append(block, static_cast<size_t>(got));
  close(fd);
  return text;
}

// The blank-separated fields of text, one after the other.
class Fields {
 public:
  explicit Fields(std::string_view text) : rest_(text) {}
  std::optional<std::string_view> Next() {
    const size_t start = rest_.find_first_not_of(" \t\n");
    if (start == std::string_view::npos) return std::nullopt;
    rest_.remove_prefix(start);
    const size_t end = std::min(rest_.find_first_of(" \t\n"), rest_.size());
    const std::string_view field = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return field;
  }

 private:
  std::string_view rest_;
};

long Number(std::string_view text, int base) { return std::strtol(std::string(text).c_str(), nullptr, base); }

// The session id from /proc/PID/stat: the fourth field after the command name.
pid_t SessionOf(const std::string& pid) {
  const std::string stat = ReadProcFile("/proc/" + pid + "/stat").value_or("");
  const size_t end_of_name = stat.rfind(')');
  if (end_of_name == std::string::npos) return -1;
  Fields fields(std::string_view(stat).substr(end_of_name + 1));
  std::optional<std::string_view> field;
  for (int k = 0; k < 4; ++k) {  // state, parent, group, session
    field = fields.Next();
    if (!field) return -1;
  }
  return static_cast<pid_t>(Number(*field, 10));
}

bool IsReadCall(long number) { return number == SYS_read || number == SYS_readv; }

bool IsPollCall(long number) {
  switch (number) {
#ifdef SYS_poll
    case SYS_poll:
#endif
#ifdef SYS_select
    case SYS_select:
#endif
    case SYS_ppoll:
    case SYS_pselect6:
      return true;
    default:
      return false;
  }
}

std::string LinkTarget(const std::string& path) {
  char target[256];
  ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
  return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

}  // namespace

std::vector<pid_t> SessionMembers(pid_t session) {
  std::vector<pid_t> members;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return members;
  while (dirent* entry = readdir(proc)) {
    std::string name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (SessionOf(name) == session) members.push_back(static_cast<pid_t>(std::stol(name)));
  }
  closedir(proc);
  return members;
}

std::vector<pid_t> SessionDescendants(pid_t leader) {
  std::vector<pid_t> found{leader};
  for (size_t next = 0; next < found.size(); ++next) {
    std::string tasks_path = "/proc/" + std::to_string(found[next]) + "/task";
    DIR* tasks = opendir(tasks_path.c_str());
    if (tasks == nullptr) continue;
    bool listed = false;
    while (dirent* task = readdir(tasks)) {
      if (task->d_name[0] == '.') continue;
      const std::optional<std::string> children = ReadProcFile(tasks_path + "/" + task->d_name + "/children");
      if (!children) continue;
      listed = true;
      Fields fields(*children);
      while (const std::optional<std::string_view> child = fields.Next()) {
        if (SessionOf(std::string(*child)) == leader) found.push_back(static_cast<pid_t>(Number(*child, 10)));
      }
    }
    closedir(tasks);
    if (!listed) return SessionMembers(leader);
  }
  return found;
}

uint64_t VoluntarySwitches(pid_t pid) {
  const std::string status = ReadProcFile("/proc/" + std::to_string(pid) + "/status").value_or("");
  const std::string key = "\nvoluntary_ctxt_switches:";
  const size_t found = status.find(key);
  if (found == std::string::npos) return 0;
  return std::strtoull(status.c_str() + found + key.size(), nullptr, 10);
}

// /proc/PID/syscall: "running", or the call number and its arguments in hex.
InputWaitWatch::ReadState InputWaitWatch::StateOf(pid_t pid) const {
  std::string directory = "/proc/" + std::to_string(pid);
  const std::string syscall = ReadProcFile(directory + "/syscall").value_or("");
  Fields fields(syscall);
  const std::optional<std::string_view> number_text = fields.Next();
  if (!number_text) return ReadState::kUnknown;
  if (*number_text == "running") return ReadState::kBusy;
  if (number_text->find_first_not_of("-0123456789") == 0) return ReadState::kUnknown;
  const long number = Number(*number_text, 10);
  if (IsPollCall(number)) return ReadState::kPolling;
  const std::optional<std::string_view> first_argument = fields.Next();
  if (!IsReadCall(number) || !first_argument) return ReadState::kBusy;
  const long fd = Number(*first_argument, 16);
  std::string target = LinkTarget(directory + "/fd/" + std::to_string(fd));
  bool terminal = target == terminal_path_ || target == "/dev/tty";
  return terminal ? ReadState::kReadingTerminal : ReadState::kBusy;
}

bool InputWaitWatch::Waiting(int ms_since_activity) {
  last_waiting_.clear();
  bool maybe_waiting = false;
  for (pid_t pid : SessionDescendants(session_)) {
    ReadState state = StateOf(pid);
    if (state == ReadState::kPolling || state == ReadState::kUnknown) maybe_waiting = true;
    if (state != ReadState::kReadingTerminal) continue;
    const uint64_t switches = VoluntarySwitches(pid);
    auto answered = switches_at_answer_.find(pid);
    if (answered != switches_at_answer_.end() && answered->second == switches) {
      continue;  // still in the read that the last answer is meant for
    }
    last_waiting_[pid] = switches;
  }
  if (!last_waiting_.empty()) return true;
  return maybe_waiting && ms_since_activity >= quiet_ms_;
}

void InputWaitWatch::Answered() {
  for (const auto& [pid, switches] : last_waiting_) switches_at_answer_[pid] = switches;
  last_waiting_.clear();
}

}  // namespace machine
