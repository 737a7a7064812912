// The build's patch tool: writes values into program files the way the product's
// configuration tool does, by finding a record by its marker and rewriting its bytes.
//   vaultix_patch required-space INSTALLER DISKETTE_DIR
//     RequiredSpace of the installer's block := the bytes its file table copies
//   vaultix_patch companions PROGRAM DIRECTORY
//     the directory the installed program falls back to for its companions
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "install/patch/image.h"
#include "install/patch/required_space.h"
#include "machine/dos/companions.h"
#include "machine/dos/files.h"

namespace {

namespace patch = install::patch;

int Fail(const std::string& message) {
  std::fprintf(stderr, "vaultix_patch: %s\n", message.c_str());
  return 1;
}

int PatchRequiredSpace(const std::string& installer, const std::string& diskette) {
  const std::optional<std::string> image = patch::ReadImage(installer);
  if (!image) return Fail("cannot read " + installer);
  const std::optional<std::size_t> at = patch::FindBlock(*image);
  if (!at) return Fail("no configuration block in " + installer);
  install::ConfigBytes block = patch::BlockAt(*image, *at);
  setenv("DOS_DRIVE_A", diskette.c_str(), 1);
  machine::dos::ResetDrives();
  std::string missing;
  const std::optional<int64_t> bytes = patch::CopiedBytes(block, 'A', missing);
  if (!bytes) return Fail(missing + " of the file table is not in " + diskette);
  if (!patch::SetRequiredSpace(block, *bytes)) return Fail(std::to_string(*bytes) + " does not fit RequiredSpace");
  const std::string_view field(reinterpret_cast<const char*>(block.data()) + install::kRequiredSpace.offset,
                               install::kRequiredSpace.room + 1u);
  if (!patch::WriteImageBytes(installer, *at + install::kRequiredSpace.offset, field))
    return Fail("cannot write " + installer);
  std::printf("RequiredSpace of %s: %lld bytes\n", installer.c_str(), static_cast<long long>(*bytes));
  return 0;
}

int PatchCompanions(const std::string& program, const std::string& directory) {
  namespace dos = machine::dos;
  const std::optional<std::string> image = patch::ReadImage(program);
  if (!image) return Fail("cannot read " + program);
  const std::optional<std::size_t> at = patch::FindOnly(*image, dos::kInstalledCompanionsMarker);
  if (!at) return Fail("no single companions record in " + program);
  const std::optional<dos::InstalledCompanionsRecord> record = dos::EncodeInstalledCompanions(directory);
  if (!record) return Fail("directory name too long: " + directory);
  const std::string_view bytes(reinterpret_cast<const char*>(record->data()), record->size());
  if (!patch::WriteImageBytes(program, *at, bytes)) return Fail("cannot write " + program);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "required-space") return PatchRequiredSpace(argv[2], argv[3]);
  if (argc == 4 && std::string_view(argv[1]) == "companions") return PatchCompanions(argv[2], argv[3]);
  return Fail("usage: vaultix_patch required-space INSTALLER DISKETTE_DIR | companions PROGRAM DIRECTORY");
}
