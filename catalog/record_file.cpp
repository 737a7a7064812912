#include "catalog/record_file.h"

#include "machine/console/session.h"

namespace catalog {
namespace dos = machine::dos;
namespace {

// The run-time library's default before any SetShareMode: read and write.
uint8_t open_mode = dos::OpenMode(dos::kReadWrite, dos::kCompatibility);

}  // namespace

void SetShareMode(uint8_t access, uint8_t sharing) {
  open_mode = static_cast<uint8_t>(access + 16 * sharing);
}

uint8_t ShareMode() { return open_mode; }

void FileFailure(dos::Error error) { machine::RuntimeError(dos::Number(error)); }

RecordFile::~RecordFile() {
  if (handle_ >= 0) dos::Close(handle_);
}

dos::Error RecordFile::Open(std::string_view path) {
  if (handle_ >= 0) Close();
  const dos::Outcome<dos::Handle> opened = dos::Open(path, open_mode);
  if (!opened.ok()) return opened.error;
  const dos::Outcome<uint32_t> size = dos::FileSize(opened.value);
  if (!size.ok()) {
    dos::Close(opened.value);
    FileFailure(size.error);
  }
  handle_ = opened.value;
  count_ = size.value / record_length_;
  position_ = 0;
  handle_placed_ = true;
  return dos::Error::None;
}

void RecordFile::Create(std::string_view path) {
  if (handle_ >= 0) Close();
  const dos::Outcome<dos::Handle> created = dos::Create(path);
  if (!created.ok()) FileFailure(created.error);
  handle_ = created.value;
  count_ = 0;
  position_ = 0;
  handle_placed_ = true;
}

void RecordFile::PlaceHandle() {
  if (handle_ < 0) FileFailure(dos::Error::FileNotOpen);
  if (handle_placed_) return;
  const auto offset = static_cast<int64_t>(position_) * record_length_;
  const dos::Outcome<uint32_t> placed = dos::Seek(handle_, offset, dos::Origin::kStart);
  if (!placed.ok()) FileFailure(placed.error);
  handle_placed_ = true;
}

void RecordFile::ReadNext(std::span<uint8_t> record) {
  if (AtEnd()) FileFailure(dos::Error::DiskReadError);
  PlaceHandle();
  const dos::Outcome<uint32_t> got = dos::Read(handle_, record.first(record_length_));
  if (!got.ok()) FileFailure(got.error);
  if (got.value != record_length_) FileFailure(dos::Error::DiskReadError);
  ++position_;
}

void RecordFile::WriteHere(std::span<const uint8_t> record) {
  if (position_ > count_) FileFailure(dos::Error::DiskWriteError);
  PlaceHandle();
  const dos::Outcome<uint32_t> put = dos::Write(handle_, record.first(record_length_));
  if (!put.ok()) FileFailure(put.error);
  if (put.value != record_length_) FileFailure(dos::Error::DiskWriteError);
  ++position_;
  if (position_ > count_) count_ = position_;
}

void RecordFile::SeekRecord(uint32_t number) {
  if (handle_ < 0) FileFailure(dos::Error::FileNotOpen);
  if (number > count_) FileFailure(dos::Error::DiskReadError);
  if (number != position_) handle_placed_ = false;
  position_ = number;
}

void RecordFile::Commit() {
  if (handle_ < 0) FileFailure(dos::Error::FileNotOpen);
  const dos::Error committed = dos::Commit(handle_);
  if (committed != dos::Error::None) FileFailure(committed);
}

void RecordFile::Close() {
  if (handle_ < 0) FileFailure(dos::Error::FileNotOpen);
  const dos::Error closed = dos::Close(handle_);
  handle_ = -1;
  if (closed != dos::Error::None) FileFailure(closed);
}

CatalogRecord DataFile::Read() {
  std::array<uint8_t, kCatalogRecordSize> bytes{};
  ReadNext(bytes);
  return DecodeCatalogRecord(bytes);
}

void DataFile::Write(const CatalogRecord& record) { WriteHere(EncodeCatalogRecord(record)); }

VolumeRecord IndexFile::Read() {
  std::array<uint8_t, kVolumeRecordSize> bytes{};
  ReadNext(bytes);
  return DecodeVolumeRecord(bytes);
}

void IndexFile::Write(const VolumeRecord& record) { WriteHere(EncodeVolumeRecord(record)); }

}  // namespace catalog
