// The 8.3 names under which the files of a volume are shown: the machine layer's
// alias rule, so that a file on tape and the same file on disk get the same name.
#pragma once

#include "machine/dos/short_alias.h"

namespace tape {

using machine::dos::IsPlainShortName;
using machine::dos::NameIn;
using machine::dos::ShortNameSlot;
using machine::dos::ShortNameSlotsOfDirectory;
using machine::dos::ShortNamesOfDirectory;

}  // namespace tape
