// SPDX-License-Identifier: MIT
// Any double in the output format, exactly, from its decimal expansion:
// slow and simple, the reference that the float paths are checked against.
// The program renders only single-precision values; this is the tests'.
#pragma once

namespace textio {

// Renders v at p (14 or 15 bytes) and returns the end. Any double.
char* putd(char* p, double v);

// The exact general path for a finite, nonzero double.
char* putexact(char* p, double v);

// A finite, nonzero double with 17 significant digits, "%23.16e"'s shape
// (23 or 24 bytes): the first rounding alone.
char* putexact17(char* p, double v);

}  // namespace textio
