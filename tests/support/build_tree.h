// The build tree the end-to-end tests start the programs from: the directory that
// VAULTIX_BUILD_DIR names in the environment when it is set, so that the same tests
// run with the tree seen at another path (one with blanks in it); else the tree the
// tests were built in. Paths from here reach shell command lines quoted (ShellQuote).
#pragma once

#include <cstdlib>
#include <filesystem>

namespace test_support {

inline std::filesystem::path BuildTree() {
  const char* presented = std::getenv("VAULTIX_BUILD_DIR");
  if (presented != nullptr && *presented != '\0') return presented;
  return VAULTIX_BUILD_DIR;
}

}  // namespace test_support
