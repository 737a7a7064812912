// COPY's text mode on bytes: a source counts up to its first Ctrl-Z, and the
// destination of a text copy ends with one Ctrl-Z. Files are copied block by block,
// so a copy needs the same little memory whatever the size of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/dos/error.h"
#include "machine/dos/files.h"

namespace command {

constexpr uint8_t kEndOfFile = 0x1A;
constexpr std::size_t kCopyBlockSize = 64 * 1024;

// The part of a source that a text copy takes: everything before the first Ctrl-Z.
std::span<const uint8_t> TextPart(std::span<const uint8_t> data);

// How a block copy ended: whole, on a source that could not be read, or on a
// destination that took less than it was given (disk full, write error).
enum class CopyResult { kDone, kReadFailed, kWriteFailed };

// Copies the rest of `from` to `to` at their positions, through `block`: all of it,
// or in text mode what comes before its first Ctrl-Z.
CopyResult CopyBlocks(machine::dos::Handle from, machine::dos::Handle to, bool text_mode,
                      std::span<uint8_t> block);

// Ends a destination built from sources: text mode adds the Ctrl-Z.
CopyResult FinishDestination(machine::dos::Handle to, bool text_mode);

// Where a text copy's part of an open file ends (its first Ctrl-Z, else its size),
// read from its start through `block`.
machine::dos::Outcome<uint32_t> TextLength(machine::dos::Handle file, std::span<uint8_t> block);

}  // namespace command
