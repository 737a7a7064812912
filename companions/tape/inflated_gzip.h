// The archive library's gzip filter hands its output on 64 KB at a time and drops
// the block it was filling when the compressed data breaks off, so that a cut
// .tar.gz loses the files of its last 64 KB: all of them when it is smaller. The
// library's zip reader inflates what each read gives it and hands that on at once.
// A damaged gzip file is read again through it: the file's deflate data behind the
// local header of a zip member whose sizes follow its data, so that everything
// decompressed before the damage reaches the archive reader.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct archive;

namespace tape {

// Whether the file at path starts as a gzip file does.
bool IsGzipFile(const std::string& path);

class InflatedGzip {
 public:
  InflatedGzip() = default;
  InflatedGzip(const InflatedGzip&) = delete;
  InflatedGzip& operator=(const InflatedGzip&) = delete;
  ~InflatedGzip();
  // Opens reader (new, formats and filters set) on the decompressed bytes of the
  // gzip file at path; the archive library's status of the open.
  int OpenReader(const std::string& path, archive* reader);

 private:
  static ssize_t ReadCompressed(archive*, void* data, const void** buffer);
  static ssize_t ReadInflated(archive*, void* data, const void** buffer);
  int fd_ = -1;
  archive* zip_ = nullptr;
  std::string head_;  // the zip local header, given before the deflate data
  bool head_given_ = false;
  std::vector<char> piece_ = std::vector<char>(16 * 1024);
};

}  // namespace tape
