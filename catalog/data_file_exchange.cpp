#include "catalog/data_file_exchange.h"

#include "catalog/current_catalog.h"
#include "catalog/path_index_pass.h"
#include "catalog/record_file.h"
#include "machine/dos/files.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

std::string WithExtension(std::string_view data_name, std::string_view extension) {
  return std::string(data_name) + std::string(extension);
}

std::string CommitMarkPath(std::string_view data_name) { return WithExtension(data_name, ".$$C"); }

bool Exists(const std::string& path) { return dos::Attributes(path).ok(); }

void Check(dos::Error error) {
  if (error != dos::Error::None) FileFailure(error);
}

void Replace(const std::string& work_path, const std::string& path) { Check(dos::ReplaceFile(work_path, path)); }

void PutOnDisk(const std::string& path) {
  const dos::Outcome<dos::Handle> opened = dos::Open(path, dos::OpenMode(dos::kRead, dos::kDenyNone));
  if (!opened.ok()) FileFailure(opened.error);
  const dos::Error committed = dos::Commit(opened.value);
  const dos::Error closed = dos::Close(opened.value);
  Check(committed);
  Check(closed);
}

void MakeCommitMark(const std::string& path) {
  const dos::Outcome<dos::Handle> created = dos::Create(path);
  if (!created.ok()) FileFailure(created.error);
  Check(dos::Close(created.value));
}

// The index first: the records of either data file find their titles in it.
void MoveWorkFilesIn(std::string_view data_name) {
  if (const std::string work_index = WorkIndexPath(data_name); Exists(work_index)) {
    Replace(work_index, IndexPath(data_name));
  }
  if (const std::string work_data = WorkDataPath(data_name); Exists(work_data)) {
    Replace(work_data, DataPath(data_name));
  }
  if (const std::string work_paths = WorkPathIndexPath(data_name); Exists(work_paths)) {
    Replace(work_paths, PathIndexPath(data_name));
  }
}

}  // namespace

std::string WorkDataPath(std::string_view data_name) { return WithExtension(data_name, ".$$$"); }
std::string WorkIndexPath(std::string_view data_name) { return WithExtension(data_name, ".$$I"); }

void ReplaceDataFile(std::string_view data_name) {
  Replace(WorkDataPath(data_name), DataPath(data_name));
}

void CommitCatalogChange(std::string_view data_name) {
  if (const std::string work_index = WorkIndexPath(data_name); Exists(work_index)) PutOnDisk(work_index);
  if (const std::string work_paths = WorkPathIndexPath(data_name); Exists(work_paths)) PutOnDisk(work_paths);
  PutOnDisk(WorkDataPath(data_name));
  const std::string mark = CommitMarkPath(data_name);
  MakeCommitMark(mark);
  MoveWorkFilesIn(data_name);
  Check(dos::Delete(mark));
}

void SettleCatalog(std::string_view data_name) {
  StopPathIndexBuild();
  const std::string mark = CommitMarkPath(data_name);
  if (Exists(mark)) {
    MoveWorkFilesIn(data_name);
    Check(dos::Delete(mark));
    return;
  }
  for (const std::string& work_file : {WorkIndexPath(data_name), WorkDataPath(data_name), WorkPathIndexPath(data_name)}) {
    if (Exists(work_file)) dos::IgnoreError(dos::Delete(work_file));
  }
}

}  // namespace catalog
