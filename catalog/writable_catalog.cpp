#include "catalog/writable_catalog.h"

#include "catalog/current_catalog.h"
#include "catalog/record_file.h"
#include "machine/dos/files.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

constexpr std::string_view kOwnDirectory = "DATA";

bool IsMissing(dos::Error error) {
  return error == dos::Error::FileNotFound || error == dos::Error::PathNotFound;
}

std::string DirectoryOf(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator));
}

// DATA of the working directory, however the path spells it.
bool IsOwnDirectory(std::string_view directory) {
  if (directory.empty()) return false;
  const dos::Outcome<std::string> own = dos::AbsolutePath(kOwnDirectory);
  const dos::Outcome<std::string> named = dos::AbsolutePath(directory);
  return own.ok() && named.ok() && own.value == named.value;
}

dos::Error CreateAndRemove(const std::string& path) {
  const dos::Outcome<dos::Handle> created = dos::Create(path);
  if (!created.ok()) return created.error;
  dos::IgnoreError(dos::Close(created.value));
  return dos::Delete(path);
}

std::optional<std::string> FileProblem(const std::string& path) {
  const dos::Outcome<dos::Handle> opened = dos::Open(path, ShareMode());
  if (opened.ok()) {
    dos::IgnoreError(dos::Close(opened.value));
    return std::nullopt;
  }
  if (!IsMissing(opened.error)) return "Error - Can't open " + path + "!";
  if (CreateAndRemove(path) != dos::Error::None) return "Error - Can't create " + path + "!";
  return std::nullopt;
}

}  // namespace

void MakeOwnDirectoryFor(std::string_view data_name) {
  const std::string directory = DirectoryOf(data_name);
  if (!IsOwnDirectory(directory) || dos::Attributes(kOwnDirectory).ok()) return;
  dos::IgnoreError(dos::MakeDirectory(kOwnDirectory));
}

std::optional<std::string> CatalogWriteProblem(std::string_view data_name) {
  for (const std::string& path : {DataPath(data_name), IndexPath(data_name)}) {
    if (std::optional<std::string> problem = FileProblem(path)) return problem;
  }
  return std::nullopt;
}

}  // namespace catalog
