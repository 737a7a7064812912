// A private print system for the tests: the system's cupsd, run in the foreground
// on a socket of the test's own, with everything (configuration, spool, logs, a copy
// of the server programs) in one temporary directory. Its queues are raw queues whose
// backend, a small shell script, appends each job to a file. CUPS_SERVER points the
// process at it for as long as it runs; it is stopped, and the directory removed,
// when the test program ends (or with the test program, should that die first).
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/tmux_session.h"  // RunCapture, ShellQuote

namespace test_support {

class PrintServer {
 public:
  // The one server of the test program, started on first use; nullptr when it cannot
  // run here, with the reason in StartFailure().
  static PrintServer* Shared() {
    static std::unique_ptr<PrintServer> server = Start();
    return server.get();
  }
  static const std::string& StartFailure() { return failure_; }

  PrintServer(const PrintServer&) = delete;
  PrintServer& operator=(const PrintServer&) = delete;
  ~PrintServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (kill(pid_, 0) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
    unsetenv("CUPS_SERVER");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // A new enabled raw queue whose jobs are appended to the returned file. The queue
  // starts with no jobs, done ones included, and the file absent, so that a test run
  // again finds nothing of its earlier run.
  std::filesystem::path AddQueue(const std::string& name) {
    const std::filesystem::path capture = root_ / "captured" / (name + ".prn");
    Admin("cancel -a -x " + name);
    std::error_code ignored;
    std::filesystem::remove(capture, ignored);
    Admin("lpadmin -p " + name + " -E -v " + ShellQuote("capture:" + capture.string()) + " -m raw");
    return capture;
  }
  void MakeDefault(const std::string& name) { Admin("lpadmin -d " + name); }
  void Disable(const std::string& name) { Admin("cupsdisable " + name); }
  void Enable(const std::string& name) { Admin("cupsenable " + name); }
  void Reject(const std::string& name) { Admin("cupsreject " + name); }

  // Waits until the queue has no job left to print; false after the timeout.
  bool WaitUntilPrinted(const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Admin("lpstat -o " + name).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // How many jobs the queue has completed.
  int CompletedJobs(const std::string& name) {
    const std::string listing = Admin("lpstat -W completed -o " + name);
    int lines = 0;
    for (char c : listing) lines += c == '\n';
    return lines;
  }

  static std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Runs a print system client command against this server; its output.
  std::string Admin(const std::string& command) {
    return RunCapture("CUPS_SERVER=" + ShellQuote(socket_) + " " + command + " 2>&1");
  }

  const std::filesystem::path& root() const { return root_; }

 private:
  PrintServer() = default;

  static std::unique_ptr<PrintServer> Start() {
    if (access("/usr/sbin/cupsd", X_OK) != 0 || access("/usr/lib/cups/backend", R_OK) != 0) {
      failure_ = "no cupsd here (Debian package cups)";
      return nullptr;
    }
    std::unique_ptr<PrintServer> server(new PrintServer);
    char pattern[] = "/tmp/vaultix-cups-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      failure_ = "no temporary directory";
      return nullptr;
    }
    server->root_ = pattern;
    if (!server->Configure() || !server->Launch()) return nullptr;
    return server;
  }

  bool Configure() {
    namespace fs = std::filesystem;
    // cupsd runs its helpers as User and wants its directories readable for it.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const char* dir : {"spool", "cache", "state", "log", "tmp", "captured"}) {
      fs::create_directories(root_ / dir);
    }
    const std::string serverbin = (root_ / "serverbin").string();
    if (std::system(("cp -a /usr/lib/cups " + ShellQuote(serverbin)).c_str()) != 0) {
      failure_ = "could not copy /usr/lib/cups";
      return false;
    }
    // Mode 0700: cupsd runs a backend that others may not execute as root, so it may
    // write the capture file wherever the test put it.
    const fs::path backend = root_ / "serverbin" / "backend" / "capture";
    std::ofstream(backend) << "#!/bin/sh\n"
                              "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                              "out=\"${DEVICE_URI#capture:}\"\n"
                              "if [ $# -ge 6 ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n";
    fs::permissions(backend, fs::perms::owner_all);
    socket_ = (root_ / "cups.sock").string();
    std::ofstream(root_ / "cupsd.conf") << "Listen " << socket_ << "\n"
                                        << "LogLevel warn\nBrowsing Off\nWebInterface No\n"
                                           "DefaultAuthType None\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                           "  </Limit>\n</Policy>\n";
    const std::string r = root_.string();
    std::ofstream(root_ / "cups-files.conf")
        << "User lp\nGroup lp\nSystemGroup root\n"
        << "ServerRoot " << r << "\nRequestRoot " << r << "/spool\nCacheDir " << r << "/cache\n"
        << "StateDir " << r << "/state\nTempDir " << r << "/tmp\nServerBin " << serverbin << "\n"
        << "DataDir /usr/share/cups\nErrorLog " << r << "/log/error_log\n"
        << "AccessLog " << r << "/log/access_log\nPageLog " << r << "/log/page_log\n";
    return true;
  }

  bool Launch() {
    const std::string conf = (root_ / "cupsd.conf").string();
    const std::string files = (root_ / "cups-files.conf").string();
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
      failure_ = "fork failed";
      return false;
    }
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      const std::string log = (root_ / "log" / "cupsd.out").string();
      if (freopen(log.c_str(), "w", stdout) == nullptr || freopen(log.c_str(), "a", stderr) == nullptr) {
        _exit(1);
      }
      execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        failure_ = "cupsd ended at once: " + FileBytes(root_ / "log" / "cupsd.out") +
                   FileBytes(root_ / "log" / "error_log");
        return false;
      }
      if (Admin("lpstat -r").find("is running") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    failure_ = "cupsd did not answer on " + socket_;
    return false;
  }

  std::filesystem::path root_;
  std::string socket_;
  pid_t pid_ = -1;
  static inline std::string failure_;
};

}  // namespace test_support
