#include "machine/process/session_processes.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace machine {
namespace {

std::string ReadProcFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The session id from /proc/PID/stat: the fourth field after the command name.
pid_t SessionOf(const std::string& pid) {
  std::string stat = ReadProcFile("/proc/" + pid + "/stat");
  size_t end_of_name = stat.rfind(')');
  if (end_of_name == std::string::npos) return -1;
  std::istringstream fields(stat.substr(end_of_name + 1));
  std::string state;
  long parent = 0, group = 0, session = -1;
  fields >> state >> parent >> group >> session;
  return static_cast<pid_t>(session);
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
      std::ifstream children(tasks_path + "/" + task->d_name + "/children");
      listed = listed || children.is_open();
      pid_t child = 0;
      while (children >> child) {
        if (SessionOf(std::to_string(child)) == leader) found.push_back(child);
      }
    }
    closedir(tasks);
    if (!listed) return SessionMembers(leader);
  }
  return found;
}

uint64_t VoluntarySwitches(pid_t pid) {
  std::istringstream status(ReadProcFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  const std::string key = "voluntary_ctxt_switches:";
  while (std::getline(status, line)) {
    if (line.starts_with(key)) return std::strtoull(line.c_str() + key.size(), nullptr, 10);
  }
  return 0;
}

// /proc/PID/syscall: "running", or the call number and its arguments in hex.
InputWaitWatch::ReadState InputWaitWatch::StateOf(pid_t pid) const {
  std::string directory = "/proc/" + std::to_string(pid);
  std::istringstream fields(ReadProcFile(directory + "/syscall"));
  std::string number_text, first_argument;
  if (!(fields >> number_text)) return ReadState::kUnknown;
  if (number_text == "running") return ReadState::kBusy;
  char* end = nullptr;
  long number = std::strtol(number_text.c_str(), &end, 10);
  if (end == number_text.c_str()) return ReadState::kUnknown;
  if (IsPollCall(number)) return ReadState::kPolling;
  if (!IsReadCall(number) || !(fields >> first_argument)) return ReadState::kBusy;
  long fd = std::strtol(first_argument.c_str(), nullptr, 16);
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
