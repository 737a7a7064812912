// A stream is read once: the volume searches of a logging pass, which follow its
// whole-tape search, find the stream used up (a fifo's writer is gone, a pipe is
// drained). The whole-tape search of a pass keeps what it read of a stream in the
// memo (volume_memo.h), and each volume search lists its volume from there without
// opening the stream again; the search of the last volume removes the memo.
#pragma once

#include <cstdint>
#include <string>

#include "companions/tape/tape.h"

namespace tape {

// Reads every volume of the stream on fd, named path, as ReadStreamVolumes does,
// and leaves them in the memo of the working directory.
bool ReadAndRememberStream(int fd, const std::string& path, const TapeVisitor& visit, std::string& error);

// Lists volume number of the stream at path from the memo. False with error empty
// when the memo holds nothing of this stream, with error set when it does but not
// that volume.
bool RecallStreamVolume(const std::string& path, uint32_t number, const TapeVisitor& visit, std::string& error);

// For a volume search in a logging pass that finds nothing of the stream on fd in
// the memo: whether the stream sends at once (it is being written again, or is a
// device that always sends), so that it is read; otherwise error says why not,
// rather than the search waiting out the idle limit on a stream used up.
bool StreamSendsAtOnce(int fd, const std::string& path, std::string& error);

}  // namespace tape
