// SPDX-License-Identifier: MIT
// The byte classes, fixed with no locale: the same for the number grammar,
// the typed words, the line editor's completion and the messages that show
// bytes. Reading, the platform layer and the driver all take them from here.
#pragma once

namespace textio {

// White space: blank, tab, LF, VT, FF and CR.
constexpr bool isws(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// A decimal digit, 0-9.
constexpr bool isdig(unsigned char c) { return static_cast<unsigned char>(c - '0') < 10; }

// A control byte: below 0x20, and DEL (0x7F).
constexpr bool iscontrol(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A byte that a message shows as itself: 0x21 to 0x7E, printable ASCII
// without the blank. Others are shown as \xHH.
constexpr bool isvisible(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

}  // namespace textio
