#include "machine/dos/error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace machine::dos {
namespace {

TEST(FromErrno, GivesTheDosNumbers) {
  const std::pair<int, int> cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {EACCES, 5}, {EPERM, 5},  {EBADF, 6},
      {EXDEV, 17}, {EEXIST, 80}, {EIO, 100},  {ENOSPC, 101}, {EDQUOT, 101}, {0, 0},
  };
  for (const auto& [host, dos] : cases) EXPECT_EQ(Number(FromErrno(host)), dos) << host;
}

TEST(FromErrno, UnknownHostErrorsAreAccessDenied) {
  EXPECT_EQ(FromErrno(EPROTO), Error::AccessDenied);
}

}  // namespace
}  // namespace machine::dos
