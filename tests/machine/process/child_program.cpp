// A child program for the tests: what it does is named by its first argument.
//   exit N        ends with exit code N
//   signal        puts its terminal in raw mode and ends through SIGTERM
//   wait          prints "waiting" and waits for ever
//   family        starts a child of its own, prints "family PID" (the child's) and
//                 waits for ever, as does its child
//   keys          reads lines from its terminal until it has been quiet for 300 ms
//                 after the first one, prints the bytes in hex, exit code = count
//   ask N         asks N questions, reads a line for each, prints what it got;
//                 exit code = the number of answers that were not "Y"
//   askchar       asks once in raw mode, reads one byte, prints it
//   where         prints its working directory and COMSPEC
//   screen FILE   prints, clears the screen, prints again, leaves its terminal raw
//                 after one key is read, then creates FILE
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

void MakeRaw() {
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  cfmakeraw(&modes);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

bool ByteWithin(int ms) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, ms) > 0;
}

int Keys() {
  std::string bytes;
  int wait_ms = 3000;
  while (ByteWithin(wait_ms)) {
    char line[256];
    ssize_t got = read(STDIN_FILENO, line, sizeof line);
    if (got <= 0) break;
    bytes.append(line, static_cast<size_t>(got));
    wait_ms = 300;
  }
  for (unsigned char byte : bytes) std::printf("%02x ", byte);
  std::printf("\n");
  return static_cast<int>(bytes.size());
}

int Ask(int questions) {
  int refused = 0;
  for (int n = 1; n <= questions; ++n) {
    std::cout << "Overwrite FILE." << n << " (Y/N)? " << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) return 100;
    std::cout << "got " << line << "\n" << std::flush;
    if (line != "Y") ++refused;
  }
  return refused;
}

int AskCharacter() {
  MakeRaw();
  std::printf("Continue (Y/N)? ");
  std::fflush(stdout);
  char byte = 0;
  if (read(STDIN_FILENO, &byte, 1) != 1) return 100;
  std::printf("got %02x\r\n", static_cast<unsigned char>(byte));
  return 0;
}

int Screen(const char* done_file) {
  std::printf("child line one\nchild line two\n");
  std::printf("\x1b[2J\x1b[H\x1b[1;31mCHILD WAITING\x1b[?25l");
  std::fflush(stdout);
  MakeRaw();
  char byte;
  if (read(STDIN_FILENO, &byte, 1) != 1) return 1;
  if (FILE* done = std::fopen(done_file, "w")) std::fclose(done);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
  if (mode == "signal") {
    MakeRaw();
    raise(SIGTERM);
    return 0;
  }
  if (mode == "wait") {
    std::printf("waiting\n");
    std::fflush(stdout);
    for (;;) pause();
  }
  if (mode == "family") {
    pid_t child = fork();
    if (child == 0) {
      for (;;) pause();
    }
    std::printf("family %d\n", static_cast<int>(child));
    std::fflush(stdout);
    for (;;) pause();
  }
  if (mode == "keys") return Keys();
  if (mode == "ask" && argc > 2) return Ask(std::atoi(argv[2]));
  if (mode == "askchar") return AskCharacter();
  if (mode == "where") {
    char directory[4096] = "";
    std::printf("cwd=%s\n", getcwd(directory, sizeof directory));
    const char* comspec = std::getenv("COMSPEC");
    std::printf("COMSPEC=%s\n", comspec ? comspec : "");
    return 0;
  }
  if (mode == "screen" && argc > 2) return Screen(argv[2]);
  std::fprintf(stderr, "usage: child_program MODE [ARGUMENT]\n");
  return 2;
}
