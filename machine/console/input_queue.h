// Decoded input on its way to the program: keys go into the BIOS ring as it has room
// (the rest waits here, so a long paste is never dropped), mouse reports update the
// mouse state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/console/backend.h"
#include "machine/console/key_decoder.h"

namespace machine {

void QueueInput(const InputEvent& event);
std::size_t QueuedInputCount();
// Asks the backend for what has arrived (waiting up to real_ms) and moves it on.
void PullInput(int real_ms, InputWanted wanted = InputWanted::kAny);
// A key in the BIOS ring or a mouse press not yet taken.
bool InputWaiting();
void ClearQueuedInput();

// The mouse side (mouse.cpp).
void ApplyMouseReport(const MouseReport& report);
bool MousePressWaiting();
uint64_t MouseReportCount();  // every report applied so far, moves included
void ResetMouse();

}  // namespace machine
