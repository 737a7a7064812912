// A tape given as a stream: a pipe, a fifo, any device that is no tape drive. Its
// bytes are decompressed as one stream, and each archive in it, one after the other,
// is a volume; the zeros that pad an archive's last record are passed over. No read
// waits longer than the idle limit, and no more than kMostAfterArchive bytes that are
// no archive are read after the last volume, so that a stream that stalls or never
// ends is stopped in a bounded time, with a note saying why.
#pragma once

#include <cstdint>
#include <string>

#include "companions/tape/tape.h"

namespace tape {

// The longest a read of a stream waits for its next bytes: 30 seconds, or that
// divided by N when VAULTIX_SPEED=N runs the clock N times faster.
int StreamIdleMilliseconds();

// The stream on fd (opened without blocking), named in notes and messages by name.
bool ReadStreamVolumes(int fd, const std::string& name, VolumeChoice choice, const TapeVisitor& visit,
                       std::string& error);

}  // namespace tape
