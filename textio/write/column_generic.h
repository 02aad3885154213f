// SPDX-License-Identifier: MIT
// The column renderer's text step, written once for the x86 builds: from
// a value's scale entry, shifted significand and decimal exponent to the
// sixteen bytes of its slot, in 64-bit lanes (the method and its bounds are
// argued at the top of textio/write/column_avx512.cpp).
//
// Each build's source (textio/write/column_avx2.cpp, column_avx512.cpp)
// includes this file inside its own namespace and target region, after
// every header it needs (this file includes none, so that nothing shared is
// compiled for a level's instruction set and taken for the baseline one),
// and after its lane type, which columnlanes below states: a thin wrapper
// of one register of 64-bit lanes, as simdjson's simd8 wraps bytes.
// No include guard: one inclusion per level.

// What the text step asks of a lane type V (its mask type V::mask holds one
// truth value a lane):
//   V::splat(x)               x in every lane
//   a + b, a - b, a & b, a | b, a << n, a >> n   per 64-bit lane, shifts
//                             logical
//   mul32(a, b)               the low 32 bits of a and b multiplied, 64-bit
//   mulhi16, mullo16, sub16, shr16, shl16, shl32   the same per 16- and
//                             32-bit field
//   absolute(a)               |a| of signed lanes
//   mul52(m, p, hi, lo)       m * p for m < 2^28, p < 2^52: its bits from 52
//                             up in hi, its low 52 bits in lo
//   ltu(a, b), eq(a, b), negative(a)   unsigned a < b, a == b, signed a < 0
//   select(k, a, b)           a where k holds, else b
//   addif(k, a, b)            a + b where k holds, else a
template <class V>
concept columnlanes = requires(V a, typename V::mask k, std::uint64_t x, int n, V& out) {
  { V::splat(x) } -> std::same_as<V>;
  { a + a } -> std::same_as<V>;
  { a - a } -> std::same_as<V>;
  { a & a } -> std::same_as<V>;
  { a | a } -> std::same_as<V>;
  { a << n } -> std::same_as<V>;
  { a >> n } -> std::same_as<V>;
  { mul32(a, a) } -> std::same_as<V>;
  { mulhi16(a, a) } -> std::same_as<V>;
  { mullo16(a, a) } -> std::same_as<V>;
  { sub16(a, a) } -> std::same_as<V>;
  { shr16(a, n) } -> std::same_as<V>;
  { shl16(a, n) } -> std::same_as<V>;
  { shl32(a, n) } -> std::same_as<V>;
  { absolute(a) } -> std::same_as<V>;
  mul52(a, a, out, out);
  { ltu(a, a) } -> std::same_as<typename V::mask>;
  { eq(a, a) } -> std::same_as<typename V::mask>;
  { negative(a) } -> std::same_as<typename V::mask>;
  { select(k, a, a) } -> std::same_as<V>;
  { addif(k, a, a) } -> std::same_as<V>;
};

// x in each 16-bit field of a 64-bit lane.
constexpr std::uint64_t fields16(std::uint64_t x) { return x * 0x0001000100010001ULL; }

// The texts of a register's values from their scale entries s (the 52
// bits of the scale above its 12-bit shift field), significands mm shifted
// to below 2^28 and decimal exponents E (signed, |E| < 100), the negative
// values in neg: the slot's bytes 0-7 in w0, 8-15 in w1. Zeros come in as
// mm = 0, E = 0, and come out as "0.0000000e+000". Returns the lanes near
// a tie, whose texts the exact path then writes.
template <columnlanes V>
[[gnu::always_inline]] inline typename V::mask puttext(V s, V mm, V E, typename V::mask neg, V& w0, V& w1) {
  using mask = typename V::mask;
  V y, f;
  mul52(mm, s >> 12, y, f);
  constexpr std::uint64_t half = std::uint64_t{1} << 51, near = std::uint64_t{1} << 30;
  mask tie = ltu(f - V::splat(half - near), V::splat(2 * near));
  V q = y + (f >> 51);  // half-up
  mask carry = eq(q, V::splat(100000000));
  q = select(carry, V::splat(10000000), q);
  E = addif(carry, E, V::splat(1));

  // Digits: [q / 10^4, q % 10^4] in 32-bit fields, then each of those as
  // two 16-bit pairs, then each pair as two bytes, first digit lowest.
  V hi = mul32(q, V::splat(109951163)) >> 40;
  V lo = q - mul32(hi, V::splat(10000));
  V t = hi | (lo << 32);
  V a = shr16(mulhi16(t, V::splat(fields16(5243))), 3);
  V u = a | shl32(sub16(t, mullo16(a, V::splat(fields16(100)))), 16);
  V tens = mulhi16(u, V::splat(fields16(6554)));
  V ones = sub16(u, mullo16(tens, V::splat(fields16(10))));
  V dig = tens | shl16(ones, 8) | V::splat(0x3030303030303030ULL);

  // "e+0DD": |E| < 100.
  V ae = absolute(E);
  V et = mul32(ae, V::splat(103)) >> 10;
  V eo = ae - mul32(et, V::splat(10));
  V etxt = V::splat(0x303030'2B'65) + (et << 24) + (eo << 32);
  etxt = addif(negative(E), etxt, V::splat(('-' - '+') << 8));

  // Bytes 0-7: the first digit, the point, six digits; bytes 8-15: the
  // last digit, the exponent, two unused. A minus sign moves all one on.
  w0 = (dig & V::splat(0xFF)) | ((dig << 8) & V::splat(~std::uint64_t{0xFFFF})) | V::splat('.' << 8);
  w1 = (dig >> 56) | (etxt << 8);
  w1 = select(neg, (w1 << 8) | (w0 >> 56), w1);
  w0 = select(neg, (w0 << 8) | V::splat('-'), w0);
  return tie;
}
