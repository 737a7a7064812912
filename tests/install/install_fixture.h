// A whole installation run headless: drive A: is the diskette, C: the target disk,
// the block is the product's with entries and settings changed per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "headless_screen.h"
#include "install/config_block.h"
#include "install/driver.h"
#include "install/text.h"
#include "machine/console/headless.h"
#include "machine/console/key_codes.h"
#include "temp_drive.h"

namespace install::testing {

struct Entry {
  std::string_view file_name;
  std::string_view sub_dir = "";
  std::string_view text = "";
  char kind = 'C';
};

class InstallRun : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    target_ = std::make_unique<TempDrive>('C');
    diskette_ = std::make_unique<TempDrive>('A');
  }
  void TearDown() override {
    // A run that a run-time error ended leaves its files open, which the end of the
    // program closes.
    test_support::CloseDosHandles();
    diskette_.reset();
    target_.reset();
    HeadlessScreen::TearDown();
  }

  // Replaces the file table by these entries.
  static void SetEntries(std::initializer_list<Entry> entries) {
    for (int n = 1; n <= kFileEntries; ++n) {
      SetFieldText(FileNameOf(n), "");
      SetFieldText(SubDirOf(n), "");
      SetFieldText(EntryTextOf(n), "");
      Config()[EntryKindOf(n)] = 'C';
    }
    int n = 1;
    for (const Entry& entry : entries) {
      SetFieldText(FileNameOf(n), PadRight(entry.file_name, 12));
      SetFieldText(SubDirOf(n), PadRight(entry.sub_dir, 40));
      SetFieldText(EntryTextOf(n), PadRight(entry.text, 40));
      Config()[EntryKindOf(n)] = static_cast<uint8_t>(entry.kind);
      ++n;
    }
  }
  static void SetLine(LineList list, int n, std::string_view text) { SetFieldText(LineOf(list, n), text); }

  // The run up to its end, from drive A:, without the final clearing of the screen;
  // the keys answer the questions in turn. Enter first accepts the offered path.
  static void Install(std::initializer_list<machine::KeyWord> keys) {
    machine::headless::QueueKeys(keys);
    StartRun();
    install::Run().source_drive = 'A';
    ShowStartScreen();
    if (AskTargetPath() && PrepareTarget() && InstallFileList()) FinishInstallation();
  }
  static machine::KeyWord Key(char c) { return machine::key::CharacterKey(static_cast<uint8_t>(c)); }

  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static std::string Screen() {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += machine::headless::RowText(row) + "\n";
    return all;
  }
  static std::string MessageLine() { return Trim(machine::headless::RowText(25)); }
  bool Installed(const std::string& relative) const { return std::filesystem::exists(target_->Host(relative)); }

  std::unique_ptr<TempDrive> target_;
  std::unique_ptr<TempDrive> diskette_;
};

}  // namespace install::testing
