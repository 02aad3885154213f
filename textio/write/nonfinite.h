// SPDX-License-Identifier: MIT
// The texts of infinities and not-a-number values, shared by the float and
// double renderers.
#pragma once

namespace textio {

// Texts for an infinity or a not-a-number value, from its class bits, its
// name and zeros width characters after "1." ("1.#INF000e+000"; 16 for
// the double-precision texts).
char* putspecial(char* p, bool neg, bool nan, bool quiet, bool deflt, int width = 7);

}  // namespace textio
