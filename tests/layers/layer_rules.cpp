#include "tests/layers/layer_rules.h"

#include <array>
#include <vector>

namespace layers {

namespace {

struct Layer {
  std::string_view unit;
  std::vector<std::string_view> may_use;  // units, or "machine/" for every machine part but the terminal
};

// The same table stands in the README.
const std::array<Layer, 14> kLayers{{
    {"machine/dos", {}},
    {"machine/console", {}},
    {"machine/terminal", {"machine/console"}},
    {"machine/process", {"machine/console", "machine/dos"}},
    {"machine/printer", {"machine/dos"}},
    {"platform", {"machine/"}},
    {"index/handover", {}},
    {"index/store", {"index/handover", "machine/"}},
    {"catalog", {"index/store", "index/handover", "platform", "machine/"}},
    {"browse", {"catalog", "index/store", "index/handover", "platform", "machine/"}},
    {"shell", {"browse", "catalog", "index/store", "index/handover", "platform", "machine/"}},
    {"install", {"machine/"}},
    {"companions", {"companions/terminal_text", "index/handover", "machine/"}},
    {"tests", {"tests", "bench", "shell", "browse", "catalog", "index", "platform", "install", "companions",
               "machine/"}},
}};

constexpr std::string_view kTerminal = "machine/terminal";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The path up to its count-th "/" (all of it when it has fewer).
std::string_view FirstNames(std::string_view path, int count) {
  std::size_t end = std::string_view::npos;
  for (int i = 0; i < count; ++i) {
    end = path.find('/', end == std::string_view::npos ? 0 : end + 1);
    if (end == std::string_view::npos) return path;
  }
  return path.substr(0, end);
}

std::string_view DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

const Layer* LayerOf(std::string_view unit) {
  for (const Layer& layer : kLayers) {
    if (unit == layer.unit || StartsWith(unit, std::string(layer.unit) + "/")) return &layer;
  }
  return nullptr;
}

// The programs' main.cpp start the terminal; the terminal tests (in
// tests/machine/terminal, or named terminal_*) and the benchmarks drive it on a
// pseudo-terminal. Nothing else reaches it.
bool MayUseTerminal(std::string_view from_path) {
  const std::size_t slash = from_path.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? from_path : from_path.substr(slash + 1);
  return from_path == "shell/main.cpp" || from_path == "install/main.cpp" ||
         StartsWith(from_path, "machine/terminal/") || StartsWith(from_path, "bench/") ||
         StartsWith(from_path, "tests/machine/terminal/") ||
         (StartsWith(from_path, "tests/") && StartsWith(file, "terminal_"));
}

bool Allows(const Layer& layer, std::string_view used_unit) {
  for (std::string_view allowed : layer.may_use) {
    if (allowed == "machine/") {
      if (StartsWith(used_unit, "machine/") && used_unit != kTerminal) return true;
    } else if (used_unit == allowed || StartsWith(used_unit, std::string(allowed) + "/")) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string UnitOf(std::string_view path) {
  const std::string_view top = FirstNames(path, 1);
  if (top == "machine" || top == "companions" || top == "index") return std::string(FirstNames(path, 2));
  if (top == "tests" && StartsWith(path, "tests/machine/")) return std::string(FirstNames(path, 3));
  if (top == "tests" || top == "bench") return std::string(FirstNames(path, 2));
  return std::string(top);
}

std::optional<std::string> IncludeProblem(std::string_view from_path, std::string_view include_path,
                                          bool include_is_detail) {
  const std::string from = UnitOf(from_path);
  const std::string used = UnitOf(include_path);
  const std::string_view home = DirectoryOf(include_path);
  const std::string_view from_directory = DirectoryOf(from_path);
  if (include_is_detail && from_directory != home && from_directory != "tests/" + std::string(home)) {
    return std::string(include_path) + " is private to its folder";
  }
  if (used == kTerminal && !MayUseTerminal(from_path)) {
    return "only the programs' main.cpp, the terminal tests and the benchmarks use the terminal";
  }
  if (from == used || StartsWith(from, "bench")) return std::nullopt;
  const Layer* layer = LayerOf(from);
  if (layer == nullptr) return from + " is not in the layer table";
  if (used == kTerminal || Allows(*layer, used)) return std::nullopt;
  return from + " may not use " + used;
}

}  // namespace layers
