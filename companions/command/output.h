// The interpreter's text written to a DOS handle (the console, a redirection target
// or the null device), and its input read from one. Lines end in CR LF.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machine/dos/files.h"

namespace command {

// The interpreter's messages, as DOS words them.
namespace message {
constexpr std::string_view kBadCommand = "Bad command or file name";
constexpr std::string_view kFileNotFound = "File not found";
constexpr std::string_view kPathNotFound = "Path not found";
constexpr std::string_view kAccessDenied = "Access denied";
constexpr std::string_view kFileCreationError = "File creation error";
constexpr std::string_view kInvalidDirectory = "Invalid directory";
constexpr std::string_view kInvalidDrive = "Invalid drive specification";
constexpr std::string_view kParameterMissing = "Required parameter missing";
constexpr std::string_view kTooManyParameters = "Too many parameters";
constexpr std::string_view kInvalidParameter = "Invalid parameter";
constexpr std::string_view kInvalidSwitch = "Invalid switch - ";
constexpr std::string_view kSyntaxError = "Syntax error";
constexpr std::string_view kOntoItself = "File cannot be copied onto itself";
constexpr std::string_view kDuplicateName = "Duplicate file name or file not found";
constexpr std::string_view kUnableToCreateDirectory = "Unable to create directory";
constexpr std::string_view kCannotRemoveDirectory = "Invalid path, not directory,\r\nor directory not empty";
constexpr std::string_view kDiskFull = "Insufficient disk space";
constexpr std::string_view kContentLost = "Content of destination lost before copy";
constexpr std::string_view kNoPath = "No Path";
constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";
}  // namespace message

// The interpreter's own text, which may hold names and values from outside (file
// names, directories, variables, batch lines): every control character but CR, LF
// and tab is written as "?", so none of it reaches the terminal as a control code.
void WriteText(machine::dos::Handle handle, std::string_view text);
void WriteLine(machine::dos::Handle handle, std::string_view text);
std::string PrintableText(std::string_view text);

// Bytes as they are: a file's content (TYPE) and the interpreter's own screen codes.
void WriteBytes(machine::dos::Handle handle, std::span<const uint8_t> bytes);
void WriteBytes(machine::dos::Handle handle, std::string_view bytes);

// One byte of input; false at its end or on a read error.
bool ReadByte(machine::dos::Handle handle, char& byte);

}  // namespace command
