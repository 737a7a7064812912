// COPY's text mode on bytes: a source counts up to its first Ctrl-Z, and the
// destination of a text copy ends with one Ctrl-Z.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace command {

constexpr uint8_t kEndOfFile = 0x1A;

// The part of a source that a text copy takes: everything before the first Ctrl-Z.
std::span<const uint8_t> TextPart(std::span<const uint8_t> data);

// Appends a source to the destination's bytes, in text or binary mode.
void AppendSource(std::vector<uint8_t>& destination, std::span<const uint8_t> source, bool text_mode);

// Ends a destination built from sources: text mode adds the Ctrl-Z.
void FinishDestination(std::vector<uint8_t>& destination, bool text_mode);

}  // namespace command
