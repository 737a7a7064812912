// Files of fixed-length records: the catalog's data and index files. Opening an
// existing file reports its failure to the caller; every other failure (create,
// read, write, seek, close) ends the program with the run-time error report of the
// DOS error number.
//
// The record count is the file's size divided by the record length: a partial
// record at the end is never read as a record, and nothing is written past the last
// whole record except one record appended at the end, which takes its place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"
#include "machine/dos/error.h"
#include "machine/dos/files.h"

namespace catalog {

// The open mode of every later open of an existing file: access + 16 x sharing (the
// DOS version always counts as 3 or later). All commands use access 2, sharing 4.
void SetShareMode(uint8_t access, uint8_t sharing);
uint8_t ShareMode();
// The mode of the catalog commands.
inline void SetCatalogShareMode() { SetShareMode(machine::dos::kReadWrite, machine::dos::kDenyNone); }

// Ends the program with the run-time error report for a failed file operation, once
// the work under way is settled (catalog_change.h).
[[noreturn]] void FileFailure(machine::dos::Error error);

class RecordFile {
 public:
  explicit RecordFile(uint32_t record_length) : record_length_(record_length) {}
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  machine::dos::Error Open(std::string_view path);  // an existing file, in the share mode
  void Create(std::string_view path);               // empty; truncates an existing one
  // Create for a work file: until it is closed, a failed operation on it (a full
  // disk) deletes it before the run-time error report, so that it takes no room.
  void CreateWorkFile(std::string_view path);
  bool IsOpen() const { return handle_ >= 0; }

  // The next record's bytes where they were read to: valid until the next call.
  std::span<const uint8_t> ReadNextBytes();
  // Every whole record from the first, in one read; the position is then the end.
  std::vector<uint8_t> ReadAll();
  void WriteHere(std::span<const uint8_t> record);  // at the end this appends
  // Whole records, one after the other from the position, in one write.
  void WriteMany(std::span<const uint8_t> records);
  void SeekRecord(uint32_t number);
  uint32_t RecordCount() const { return count_; }
  uint32_t CurrentRecord() const { return position_; }
  bool AtEnd() const { return position_ >= count_; }
  void Commit();  // what was written is on the disk
  void Close();

 private:
  [[noreturn]] void Fail(machine::dos::Error error);
  void PlaceHandle();
  void ReadAhead();
  void Reset(machine::dos::Handle handle, uint32_t count);

  uint32_t record_length_;
  machine::dos::Handle handle_ = -1;
  std::string work_path_;  // deleted by Fail; empty for an ordinary file
  uint32_t count_ = 0;
  uint32_t position_ = 0;
  uint32_t handle_record_ = 0;  // the record the handle's offset is at
  // Records read ahead in one host read, so that reading in order costs one call
  // per block instead of one per record; any write drops them.
  std::vector<uint8_t> ahead_;
  uint32_t ahead_records_ = 0;  // the size of the last read ahead
  uint32_t ahead_first_ = 0;
  uint32_t ahead_count_ = 0;
};

class DataFile : public RecordFile {
 public:
  DataFile() : RecordFile(kCatalogRecordSize) {}
  CatalogRecord Read();
  void Write(const CatalogRecord& record);
};

class IndexFile : public RecordFile {
 public:
  IndexFile() : RecordFile(kVolumeRecordSize) {}
  VolumeRecord Read();
  void Write(const VolumeRecord& record);
};

// Catalog records gathered for a data file and written from its position many at a
// time: a block whenever one is full, and what is left by Flush.
class RecordBlock {
 public:
  explicit RecordBlock(DataFile& data);
  void Add(std::span<const uint8_t, kCatalogRecordSize> record);
  void Flush();

 private:
  DataFile& data_;
  std::vector<uint8_t> bytes_;
};

}  // namespace catalog
