// SPDX-License-Identifier: MIT
// Tables of the float renderer, made once by exact rational arithmetic
// (the script is in the comment at the end of this file).
//
// p10m[k - p10kmin], p10b[k - p10kmin]: 10^k = p10m * 2^p10b, p10m the
// first 63 bits of 10^k (truncated: 2^62 <= p10m < 2^63), for k from -31 to
// 52, the scales 7 - E that bring a float's value to eight integer digits.
//
// pow10f[E - pow10fmin]: the bits of the least float not below 10^E, for E
// from -45 to 39 (above the largest float: the bits of infinity). Positive
// floats order as their bits, so v >= 10^E exactly when bits(v) >= entry.
#pragma once

#include <cstdint>

namespace textio {

constexpr int p10kmin = -31, p10kmax = 52;
inline constexpr std::uint64_t p10m[84] = {
    0x40E7599625A1FE7AULL,  // 10^-31
    0x51212FFBAF0A7E18ULL,  // 10^-30
    0x65697BFA9ACD1D9FULL,  // 10^-29
    0x7EC3DAF941806506ULL,  // 10^-28
    0x4F3A68DBC8F03F24ULL,  // 10^-27
    0x63090312BB2C4EEDULL,  // 10^-26
    0x7BCB43D769F762A8ULL,  // 10^-25
    0x4D5F0A66A23A9DA9ULL,  // 10^-24
    0x60B6CD004AC94513ULL,  // 10^-23
    0x78E480405D7B9658ULL,  // 10^-22
    0x4B8ED0283A6D3DF7ULL,  // 10^-21
    0x5E72843249088D75ULL,  // 10^-20
    0x760F253EDB4AB0D2ULL,  // 10^-19
    0x49C97747490EAE83ULL,  // 10^-18
    0x5C3BD5191B525A24ULL,  // 10^-17
    0x734ACA5F6226F0ADULL,  // 10^-16
    0x480EBE7B9D58566CULL,  // 10^-15
    0x5A126E1A84AE6C07ULL,  // 10^-14
    0x709709A125DA0709ULL,  // 10^-13
    0x465E6604B7A84465ULL,  // 10^-12
    0x57F5FF85E592557FULL,  // 10^-11
    0x6DF37F675EF6EADFULL,  // 10^-10
    0x44B82FA09B5A52CBULL,  // 10^-9
    0x55E63B88C230E77EULL,  // 10^-8
    0x6B5FCA6AF2BD215EULL,  // 10^-7
    0x431BDE82D7B634DAULL,  // 10^-6
    0x53E2D6238DA3C211ULL,  // 10^-5
    0x68DB8BAC710CB295ULL,  // 10^-4
    0x4189374BC6A7EF9DULL,  // 10^-3
    0x51EB851EB851EB85ULL,  // 10^-2
    0x6666666666666666ULL,  // 10^-1
    0x4000000000000000ULL,  // 10^0
    0x5000000000000000ULL,  // 10^1
    0x6400000000000000ULL,  // 10^2
    0x7D00000000000000ULL,  // 10^3
    0x4E20000000000000ULL,  // 10^4
    0x61A8000000000000ULL,  // 10^5
    0x7A12000000000000ULL,  // 10^6
    0x4C4B400000000000ULL,  // 10^7
    0x5F5E100000000000ULL,  // 10^8
    0x7735940000000000ULL,  // 10^9
    0x4A817C8000000000ULL,  // 10^10
    0x5D21DBA000000000ULL,  // 10^11
    0x746A528800000000ULL,  // 10^12
    0x48C2739500000000ULL,  // 10^13
    0x5AF3107A40000000ULL,  // 10^14
    0x71AFD498D0000000ULL,  // 10^15
    0x470DE4DF82000000ULL,  // 10^16
    0x58D15E1762800000ULL,  // 10^17
    0x6F05B59D3B200000ULL,  // 10^18
    0x4563918244F40000ULL,  // 10^19
    0x56BC75E2D6310000ULL,  // 10^20
    0x6C6B935B8BBD4000ULL,  // 10^21
    0x43C33C1937564800ULL,  // 10^22
    0x54B40B1F852BDA00ULL,  // 10^23
    0x69E10DE76676D080ULL,  // 10^24
    0x422CA8B0A00A4250ULL,  // 10^25
    0x52B7D2DCC80CD2E4ULL,  // 10^26
    0x6765C793FA10079DULL,  // 10^27
    0x409F9CBC7C4A04C2ULL,  // 10^28
    0x50C783EB9B5C85F2ULL,  // 10^29
    0x64F964E68233A76FULL,  // 10^30
    0x7E37BE2022C0914BULL,  // 10^31
    0x4EE2D6D415B85ACEULL,  // 10^32
    0x629B8C891B267182ULL,  // 10^33
    0x7B426FAB61F00DE3ULL,  // 10^34
    0x4D0985CB1D3608AEULL,  // 10^35
    0x604BE73DE4838AD9ULL,  // 10^36
    0x785EE10D5DA46D90ULL,  // 10^37
    0x4B3B4CA85A86C47AULL,  // 10^38
    0x5E0A1FD271287598ULL,  // 10^39
    0x758CA7C70D7292FEULL,  // 10^40
    0x4977E8DC68679BDFULL,  // 10^41
    0x5BD5E313828182D6ULL,  // 10^42
    0x72CB5BD86321E38CULL,  // 10^43
    0x47BF19673DF52E37ULL,  // 10^44
    0x59AEDFC10D7279C5ULL,  // 10^45
    0x701A97B150CF1837ULL,  // 10^46
    0x46109ECED2816F22ULL,  // 10^47
    0x5794C6828721CAEBULL,  // 10^48
    0x6D79F82328EA3DA6ULL,  // 10^49
    0x446C3B15F9926687ULL,  // 10^50
    0x558749DB77F70029ULL,  // 10^51
    0x6AE91C5255F4C034ULL,  // 10^52
};
inline constexpr std::int16_t p10b[84] = {
    -165, -162, -159, -156, -152, -149, -146, -142, -139, -136, -132, -129, -126, -122, -119, -116, -112, -109, -106, -102, -99, -96, -92, -89, -86, -82, -79, -76, -72, -69, -66, -62, -59, -56, -53, -49, -46, -43, -39, -36, -33, -29, -26, -23, -19, -16, -13, -9, -6, -3, 1, 4, 7, 11, 14, 17, 21, 24, 27, 31, 34, 37, 40, 44, 47, 50, 54, 57, 60, 64, 67, 70, 74, 77, 80, 84, 87, 90, 94, 97, 100, 104, 107, 110};

constexpr int pow10fmin = -45, pow10fmax = 39;
inline constexpr std::uint32_t pow10f[85] = {
    0x00000001,  // 10^-45
    0x00000008,  // 10^-44
    0x00000048,  // 10^-43
    0x000002CA,  // 10^-42
    0x00001BE1,  // 10^-41
    0x000116C3,  // 10^-40
    0x000AE398,  // 10^-39
    0x006CE3EF,  // 10^-38
    0x02081CEB,  // 10^-37
    0x03AA2425,  // 10^-36
    0x0554AD2E,  // 10^-35
    0x0704EC3D,  // 10^-34
    0x08A6274C,  // 10^-33
    0x0A4FB11F,  // 10^-32
    0x0C01CEB4,  // 10^-31
    0x0DA24260,  // 10^-30
    0x0F4AD2F8,  // 10^-29
    0x10FD87B6,  // 10^-28
    0x129E74D2,  // 10^-27
    0x14461207,  // 10^-26
    0x15F79688,  // 10^-25
    0x179ABE15,  // 10^-24
    0x19416D9B,  // 10^-23
    0x1AF1C901,  // 10^-22
    0x1C971DA1,  // 10^-21
    0x1E3CE509,  // 10^-20
    0x1FEC1E4B,  // 10^-19
    0x219392EF,  // 10^-18
    0x233877AB,  // 10^-17
    0x24E69595,  // 10^-16
    0x26901D7D,  // 10^-15
    0x283424DD,  // 10^-14
    0x29E12E14,  // 10^-13
    0x2B8CBCCD,  // 10^-12
    0x2D2FEC00,  // 10^-11
    0x2EDBE6FF,  // 10^-10
    0x30897060,  // 10^-9
    0x322BCC78,  // 10^-8
    0x33D6BF95,  // 10^-7
    0x358637BE,  // 10^-6
    0x3727C5AD,  // 10^-5
    0x38D1B718,  // 10^-4
    0x3A83126F,  // 10^-3
    0x3C23D70B,  // 10^-2
    0x3DCCCCCD,  // 10^-1
    0x3F800000,  // 10^0
    0x41200000,  // 10^1
    0x42C80000,  // 10^2
    0x447A0000,  // 10^3
    0x461C4000,  // 10^4
    0x47C35000,  // 10^5
    0x49742400,  // 10^6
    0x4B189680,  // 10^7
    0x4CBEBC20,  // 10^8
    0x4E6E6B28,  // 10^9
    0x501502F9,  // 10^10
    0x51BA43B8,  // 10^11
    0x5368D4A6,  // 10^12
    0x551184E8,  // 10^13
    0x56B5E621,  // 10^14
    0x58635FAA,  // 10^15
    0x5A0E1BCA,  // 10^16
    0x5BB1A2BD,  // 10^17
    0x5D5E0B6C,  // 10^18
    0x5F0AC724,  // 10^19
    0x60AD78EC,  // 10^20
    0x6258D727,  // 10^21
    0x64078679,  // 10^22
    0x65A96817,  // 10^23
    0x6753C21C,  // 10^24
    0x69045952,  // 10^25
    0x6AA56FA6,  // 10^26
    0x6C4ECB90,  // 10^27
    0x6E013F3A,  // 10^28
    0x6FA18F08,  // 10^29
    0x7149F2CA,  // 10^30
    0x72FC6F7D,  // 10^31
    0x749DC5AE,  // 10^32
    0x7645371A,  // 10^33
    0x77F684E0,  // 10^34
    0x799A130C,  // 10^35
    0x7B4097CF,  // 10^36
    0x7CF0BDC3,  // 10^37
    0x7E96769A,  // 10^38
    0x7F800000,  // 10^39
};

static_assert(sizeof p10m / sizeof p10m[0] == p10kmax - p10kmin + 1);
static_assert(sizeof pow10f / sizeof pow10f[0] == pow10fmax - pow10fmin + 1);
// Spot checks: entries for 10^0 and 10^7 are exact.
static_assert(p10m[0 - p10kmin] == (std::uint64_t{1} << 62) && p10b[0 - p10kmin] == -62);
static_assert((p10m[7 - p10kmin] >> -p10b[7 - p10kmin]) == 10000000 &&
              (p10m[7 - p10kmin] & ((std::uint64_t{1} << -p10b[7 - p10kmin]) - 1)) == 0);
static_assert(pow10f[0 - pow10fmin] == 0x3F800000 && pow10f[39 - pow10fmin] == 0x7F800000);

}  // namespace textio

// Made with Python's fractions:
//   for k: x = Fraction(10)**k; pick b with 2**62 <= x / 2**b < 2**63;
//          p10m = floor(x / 2**b)
//   for E: the least float32 bit pattern whose value is >= Fraction(10)**E
