// DOS error numbers and run-time I/O results, the one error vocabulary of the
// machine layer. Every failure of a host call is turned into one of these by
// the single mapping table in error.cpp.
#pragma once

#include <cstdint>
#include <utility>

namespace machine::dos {

// [[nodiscard]]: a DOS call's error is looked at or its ignoring written out.
enum class [[nodiscard]] Error : uint16_t {
  None = 0,
  InvalidFunction = 1,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidHandle = 6,
  InsufficientMemory = 8,
  InvalidAccessCode = 12,
  InvalidDrive = 15,
  RemoveCurrentDirectory = 16,
  NotSameDevice = 17,
  NoMoreFiles = 18,
  WriteProtected = 19,
  DriveNotReady = 21,
  SharingViolation = 32,
  LockViolation = 33,
  FileExists = 80,
  // Run-time I/O results of the program's own file layer.
  DiskReadError = 100,   // also: read past end of file
  DiskWriteError = 101,  // also: disk full
  FileNotAssigned = 102,
  FileNotOpen = 103,
  FileNotOpenForInput = 104,
  FileNotOpenForOutput = 105,
  InvalidNumericFormat = 106,
};

constexpr int Number(Error e) { return static_cast<int>(e); }

// Maps a host errno value to the DOS error a DOS call would have returned.
Error FromErrno(int host_errno);

// Writes out that the caller has no use for an error here (a close on the way out
// of a failure, a clean-up whose failure changes nothing), instead of forgetting it.
constexpr void IgnoreError(Error) {}

// A value or the DOS error that kept it from being produced.
template <typename T>
struct [[nodiscard]] Outcome {
  T value{};
  Error error = Error::None;

  Outcome() = default;
  Outcome(T v) : value(std::move(v)) {}  // NOLINT: implicit by design
  Outcome(Error e) : error(e) {}         // NOLINT: implicit by design
  bool ok() const { return error == Error::None; }
};

template <typename T>
constexpr void IgnoreError(const Outcome<T>&) {}

}  // namespace machine::dos
