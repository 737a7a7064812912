#include "catalog/record_file.h"

#include <algorithm>

#include "catalog/catalog_change.h"
#include "machine/console/session.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

// The run-time library's default before any SetShareMode: read and write.
uint8_t open_mode = dos::OpenMode(dos::kReadWrite, dos::kCompatibility);

// Reading ahead starts small, for files read here and there, and grows while the
// records are read in order, up to about 128 KB a read.
constexpr uint32_t kRecordsAhead = 128;
constexpr uint32_t kMostBytesAhead = 128 * 1024;

constexpr std::size_t kRecordsPerBlock = 1024;

}  // namespace

void SetShareMode(uint8_t access, uint8_t sharing) {
  open_mode = static_cast<uint8_t>(access + 16 * sharing);
}

uint8_t ShareMode() { return open_mode; }

void FileFailure(dos::Error error) {
  SettleWorkUnderWay();
  machine::RuntimeError(dos::Number(error));
}

RecordFile::~RecordFile() {
  if (handle_ >= 0) dos::IgnoreError(dos::Close(handle_));
}

dos::Error RecordFile::Open(std::string_view path) {
  if (handle_ >= 0) Close();
  const dos::Outcome<dos::Handle> opened = dos::Open(path, open_mode);
  if (!opened.ok()) return opened.error;
  const dos::Outcome<uint32_t> size = dos::FileSize(opened.value);
  if (!size.ok()) {
    dos::IgnoreError(dos::Close(opened.value));
    FileFailure(size.error);
  }
  Reset(opened.value, size.value / record_length_);
  return dos::Error::None;
}

void RecordFile::Reset(dos::Handle handle, uint32_t count) {
  handle_ = handle;
  count_ = count;
  position_ = 0;
  handle_record_ = 0;
  ahead_count_ = 0;
}

void RecordFile::Create(std::string_view path) {
  if (handle_ >= 0) Close();
  const dos::Outcome<dos::Handle> created = dos::Create(path);
  if (!created.ok()) Fail(created.error);
  Reset(created.value, 0);
}

void RecordFile::CreateWorkFile(std::string_view path) {
  Create(path);
  work_path_ = std::string(path);
}

void RecordFile::Fail(dos::Error error) {
  if (!work_path_.empty()) {
    if (handle_ >= 0) dos::IgnoreError(dos::Close(handle_));
    handle_ = -1;
    dos::IgnoreError(dos::Delete(work_path_));
    work_path_.clear();
  }
  FileFailure(error);
}

void RecordFile::PlaceHandle() {
  if (handle_ < 0) Fail(dos::Error::FileNotOpen);
  if (handle_record_ == position_) return;
  const auto offset = static_cast<int64_t>(position_) * record_length_;
  const dos::Outcome<uint32_t> placed = dos::Seek(handle_, offset, dos::Origin::kStart);
  if (!placed.ok()) Fail(placed.error);
  handle_record_ = position_;
}

void RecordFile::ReadAhead() {
  const bool in_order = ahead_count_ > 0 && position_ == ahead_first_ + ahead_count_;
  const uint32_t most = std::max(kRecordsAhead, kMostBytesAhead / record_length_);
  ahead_records_ = in_order ? std::min(ahead_records_ * 2, most) : kRecordsAhead;
  PlaceHandle();
  const uint32_t records = std::min(ahead_records_, count_ - position_);
  if (in_order) {
    // Room once for the largest read still to come: a buffer that grows read by
    // read costs fresh pages at every step.
    ahead_.reserve(static_cast<std::size_t>(std::min(most, count_ - position_)) * record_length_);
  }
  ahead_.resize(static_cast<std::size_t>(records) * record_length_);
  const dos::Outcome<uint32_t> got = dos::Read(handle_, ahead_);
  if (!got.ok()) Fail(got.error);
  if (got.value != ahead_.size()) Fail(dos::Error::DiskReadError);
  ahead_first_ = position_;
  ahead_count_ = records;
  handle_record_ = position_ + records;
}

std::span<const uint8_t> RecordFile::ReadNextBytes() {
  if (handle_ < 0) Fail(dos::Error::FileNotOpen);
  if (AtEnd()) Fail(dos::Error::DiskReadError);
  if (position_ < ahead_first_ || position_ >= ahead_first_ + ahead_count_) ReadAhead();
  const std::size_t offset = static_cast<std::size_t>(position_ - ahead_first_) * record_length_;
  ++position_;
  return std::span<const uint8_t>(ahead_).subspan(offset, record_length_);
}

std::vector<uint8_t> RecordFile::ReadAll() {
  SeekRecord(0);
  PlaceHandle();
  std::vector<uint8_t> records(static_cast<std::size_t>(count_) * record_length_);
  const dos::Outcome<uint32_t> got = dos::Read(handle_, records);
  if (!got.ok()) Fail(got.error);
  if (got.value != records.size()) Fail(dos::Error::DiskReadError);
  position_ = count_;
  handle_record_ = count_;
  return records;
}

void RecordFile::WriteHere(std::span<const uint8_t> record) { WriteMany(record.first(record_length_)); }

void RecordFile::WriteMany(std::span<const uint8_t> records) {
  if (records.empty()) return;  // an empty DOS write would cut the file here
  if (position_ > count_) Fail(dos::Error::DiskWriteError);
  PlaceHandle();
  const dos::Outcome<uint32_t> put = dos::Write(handle_, records);
  if (!put.ok()) Fail(put.error);
  if (put.value != records.size()) Fail(dos::Error::DiskWriteError);
  ahead_count_ = 0;
  position_ += static_cast<uint32_t>(records.size() / record_length_);
  handle_record_ = position_;
  if (position_ > count_) count_ = position_;
}

void RecordFile::SeekRecord(uint32_t number) {
  if (handle_ < 0) Fail(dos::Error::FileNotOpen);
  if (number > count_) Fail(dos::Error::DiskReadError);
  position_ = number;
}

void RecordFile::Commit() {
  if (handle_ < 0) Fail(dos::Error::FileNotOpen);
  const dos::Error committed = dos::Commit(handle_);
  if (committed != dos::Error::None) Fail(committed);
}

void RecordFile::Close() {
  if (handle_ < 0) Fail(dos::Error::FileNotOpen);
  const dos::Error closed = dos::Close(handle_);
  handle_ = -1;
  if (closed != dos::Error::None) Fail(closed);
  work_path_.clear();
}

CatalogRecord DataFile::Read() {
  return DecodeCatalogRecord(ReadNextBytes().first<kCatalogRecordSize>());
}

void DataFile::Write(const CatalogRecord& record) { WriteHere(EncodeCatalogRecord(record)); }

VolumeRecord IndexFile::Read() {
  return DecodeVolumeRecord(ReadNextBytes().first<kVolumeRecordSize>());
}

void IndexFile::Write(const VolumeRecord& record) { WriteHere(EncodeVolumeRecord(record)); }

RecordBlock::RecordBlock(DataFile& data) : data_(data) { bytes_.reserve(kRecordsPerBlock * kCatalogRecordSize); }

void RecordBlock::Add(std::span<const uint8_t, kCatalogRecordSize> record) {
  bytes_.insert(bytes_.end(), record.begin(), record.end());
  if (bytes_.size() == kRecordsPerBlock * kCatalogRecordSize) Flush();
}

void RecordBlock::Flush() {
  data_.WriteMany(bytes_);
  bytes_.clear();
}

}  // namespace catalog
