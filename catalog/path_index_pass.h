// A logging pass's part in the catalog's path index (index/store/schema.h): the
// tape program's whole-tape search hands every member over in TAPEDIR.MEM, and a
// thread of its own reads them as they come and builds the path index's work copy
// (a copy of the index with the volumes read), through the rest of the pass. The
// catalog's exchange puts that work file in place with the others
// (data_file_exchange.h). VAULTIX_PATH_INDEX=off: passes leave the index alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace catalog {

constexpr std::string_view kMembersFile = "TAPEDIR.MEM";

std::string PathIndexPath(std::string_view data_name);
std::string WorkPathIndexPath(std::string_view data_name);

// Before the whole-tape search: TAPEDIR.MEM starts empty and is named to the tape
// program (TAPE_MEMBERS), and the work copy of data_name's path index starts.
void StartHandingMembersOver(std::string_view data_name);
// After it, which listed volumes volumes: the tape program's runs hand nothing over
// any more, and the work copy takes the rest of TAPEDIR.MEM.
void MembersHandedOver(uint32_t volumes);
// Before the work copy is settled or the program ends: the thread that writes it is
// stopped and waited for, so that nothing writes or makes the work copy afterwards,
// and TAPEDIR.MEM is deleted. Nothing when no thread runs.
void StopPathIndexBuild();
// Before the exchange: waits for the work copy and deletes TAPEDIR.MEM; the message
// to show when the work copy could not be made or lacks a volume the search listed
// (TAPEDIR.MEM could not be written whole), or nothing.
std::optional<std::string> FinishPathIndex();

}  // namespace catalog
