#include "machine/printer/cups_library.h"

#include <dlfcn.h>

#include <optional>

namespace machine::printer::cups {

namespace {

std::string library_file = "libcups.so.2";
std::optional<Library> loaded;
bool tried = false;

template <typename Call>
bool Find(void* handle, const char* name, Call& call) {
  call = reinterpret_cast<Call>(dlsym(handle, name));
  return call != nullptr;
}

std::optional<Library> Load() {
  // Never closed: the library keeps threads and connections of its own.
  void* handle = dlopen(library_file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  Library calls{};
  const bool complete = Find(handle, "cupsGetNamedDest", calls.get_named_dest) &&
                        Find(handle, "cupsFreeDests", calls.free_dests) &&
                        Find(handle, "cupsGetOption", calls.get_option) &&
                        Find(handle, "cupsCreateJob", calls.create_job) &&
                        Find(handle, "cupsStartDocument", calls.start_document) &&
                        Find(handle, "cupsWriteRequestData", calls.write_request_data) &&
                        Find(handle, "cupsFinishDocument", calls.finish_document) &&
                        Find(handle, "cupsCancelJob2", calls.cancel_job);
  if (!complete) return std::nullopt;
  return calls;
}

}  // namespace

const Library* Calls() {
  if (!tried) {
    loaded = Load();
    tried = true;
  }
  return loaded ? &*loaded : nullptr;
}

void UseLibraryFile(const std::string& file) {
  library_file = file;
  loaded.reset();
  tried = false;
}

}  // namespace machine::printer::cups
