// The argv and envp form of a list of strings, for starting a host program.
#pragma once

#include <string>
#include <vector>

namespace machine {

// Pointers to each string's characters, then the null pointer that ends the list.
// The pointers stay valid while the strings are neither changed nor moved.
inline std::vector<char*> PointersOf(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace machine
