#include "companions/command/builtins.h"

#include <array>

namespace command {
namespace {

constexpr std::array<Builtin, 20> kBuiltins = {{
    {"ECHO", RunEcho},
    {"CLS", RunCls},
    {"REM", RunRem},
    {"PROMPT", RunPrompt},
    {"SET", RunSet},
    {"PATH", RunPath},
    {"EXIT", RunExit},
    {"PAUSE", RunPause},
    {"CD", RunChangeDirectory},
    {"CHDIR", RunChangeDirectory},
    {"MD", RunMakeDirectory},
    {"MKDIR", RunMakeDirectory},
    {"RD", RunRemoveDirectory},
    {"RMDIR", RunRemoveDirectory},
    {"DEL", RunDelete},
    {"ERASE", RunDelete},
    {"REN", RunRename},
    {"RENAME", RunRename},
    {"TYPE", RunType},
    {"COPY", RunCopy},
}};

}  // namespace

const Builtin* FindBuiltin(std::string_view upper_name) {
  for (const Builtin& builtin : kBuiltins) {
    if (builtin.name == upper_name) return &builtin;
  }
  return nullptr;
}

const std::vector<std::string_view>& BuiltinNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const Builtin& builtin : kBuiltins) list.push_back(builtin.name);
    return list;
  }();
  return names;
}

}  // namespace command
