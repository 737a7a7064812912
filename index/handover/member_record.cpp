#include "index/handover/member_record.h"

#include <array>

namespace index_handover {
namespace {

void PutNumber(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutText(std::string& out, std::string_view text, int length_bytes) {
  PutNumber(out, text.size(), length_bytes);
  out.append(text);
}

std::optional<uint64_t> TakeNumber(const ByteSource& source, int bytes) {
  std::array<uint8_t, 8> buffer{};
  if (!source(std::span<uint8_t>(buffer.data(), static_cast<std::size_t>(bytes)))) return std::nullopt;
  uint64_t value = 0;
  for (int i = bytes; i-- > 0;) value = value << 8 | buffer[static_cast<std::size_t>(i)];
  return value;
}

std::optional<std::string> TakeText(const ByteSource& source, int length_bytes) {
  const std::optional<uint64_t> length = TakeNumber(source, length_bytes);
  if (!length || *length > kLongestText) return std::nullopt;
  std::string text(*length, '\0');
  if (!text.empty() && !source(std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), text.size()))) {
    return std::nullopt;
  }
  return text;
}

std::optional<Member> TakeMember(const ByteSource& source) {
  const std::optional<uint64_t> type = TakeNumber(source, 1);
  if (!type || !IsMemberType(static_cast<char>(*type))) return std::nullopt;
  const std::optional<uint64_t> size = TakeNumber(source, 8);
  const std::optional<uint64_t> mtime = size ? TakeNumber(source, 8) : std::nullopt;
  std::optional<std::string> path = mtime ? TakeText(source, 4) : std::nullopt;
  std::optional<std::string> target = path ? TakeText(source, 4) : std::nullopt;
  if (!target) return std::nullopt;
  return Member{static_cast<MemberType>(*type), *size, static_cast<int64_t>(*mtime), std::move(*path),
                std::move(*target)};
}

std::optional<VolumeEnd> TakeVolumeEnd(const ByteSource& source) {
  const std::optional<uint64_t> number = TakeNumber(source, 4);
  const std::optional<uint64_t> members = number ? TakeNumber(source, 8) : std::nullopt;
  std::optional<std::string> title = members ? TakeText(source, 2) : std::nullopt;
  if (!title) return std::nullopt;
  return VolumeEnd{static_cast<uint32_t>(*number), *members, std::move(*title)};
}

}  // namespace

bool IsMemberType(char type) { return type == 'f' || type == 'd' || type == 'l' || type == 'h'; }

void AppendMember(std::string& out, const Member& member) {
  out.push_back('M');
  out.push_back(static_cast<char>(member.type));
  PutNumber(out, member.size, 8);
  PutNumber(out, static_cast<uint64_t>(member.mtime), 8);
  PutText(out, member.path, 4);
  PutText(out, member.target, 4);
}

void AppendVolumeEnd(std::string& out, const VolumeEnd& end) {
  out.push_back('E');
  PutNumber(out, end.number, 4);
  PutNumber(out, end.members, 8);
  PutText(out, end.title.substr(0, 0xFFFF), 2);
}

std::optional<Item> ReadItem(const ByteSource& source) {
  const std::optional<uint64_t> tag = TakeNumber(source, 1);
  if (!tag) return std::nullopt;
  Item item;
  if (*tag == 'M') {
    item.member = TakeMember(source);
    if (!item.member) return std::nullopt;
  } else if (*tag == 'E') {
    item.volume_end = TakeVolumeEnd(source);
    if (!item.volume_end) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return item;
}

}  // namespace index_handover
