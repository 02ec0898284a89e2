// Steps that work on a word or a register of bytes at a time, and the one
// place where the code asks which CPU and which compiler it is built for.
// Everything else uses these and stays plain C++.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#define TALLY_HAS_SSE2 1
#include <emmintrin.h>
#endif

namespace text {

static_assert(std::endian::native == std::endian::little, "words are read with their first byte lowest");

inline constexpr std::uint64_t kEachByte = 0x0101010101010101;

// Asks for the cache line at `p` to be fetched, for a write some time
// later. Never faults, whatever `p` is.
inline void fetch_ahead(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p, 1);
#else
    (void)p;
#endif
}

inline std::uint64_t load_word(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The line feeds among the 32 bytes at `p`: bit i is set where byte i is
// one.
inline std::uint32_t line_feeds_in_32(const char* p) {
#if defined(TALLY_HAS_SSE2)
    const __m128i line_feeds = _mm_set1_epi8('\n');
    auto low = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), line_feeds)));
    auto high = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), line_feeds)));
    return low | high << 16;
#else
    // Eight bytes at a time: a byte equal to LF becomes zero, and a zero byte
    // gets its high bit set without any carry between bytes; the eight high
    // bits then gather into one byte.
    std::uint32_t found = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint64_t word = load_word(p + 8 * i) ^ ('\n' * kEachByte);
        std::uint64_t zero = ~(((word & (0x7F * kEachByte)) + 0x7F * kEachByte) | word) & (0x80 * kEachByte);
        found |= static_cast<std::uint32_t>(((zero >> 7) * 0x0102040810204080) >> 56) << (8 * i);
    }
    return found;
#endif
}

// The index of the lowest bit set in `bits`, which must not be 0: a plain
// count of trailing zeros, without std::countr_zero()'s care for a 0.
inline std::size_t lowest_bit(std::uint32_t bits) {
#if defined(__GNUC__)
    return static_cast<unsigned>(__builtin_ctz(bits));
#else
    return static_cast<std::size_t>(std::countr_zero(bits));
#endif
}

// Tells the compiler that `condition` holds, so that it may leave out a
// test of it; nothing where it cannot be told.
inline void promise(bool condition) {
#if defined(__GNUC__)
    if (!condition) __builtin_unreachable();
#else
    (void)condition;
#endif
}

// a + b into *sum; true, with *sum unspecified, when it leaves 64 bits.
inline bool add_overflows(std::int64_t a, std::int64_t b, std::int64_t* sum) {
#if defined(__GNUC__)
    return __builtin_add_overflow(a, b, sum);
#else
    if ((b > 0 && a > INT64_MAX - b) || (b < 0 && a < INT64_MIN - b)) return true;
    *sum = a + b;
    return false;
#endif
}

// The value of eight decimal digits, each a byte 0 to 9, the most
// significant in the lowest byte: each byte takes ten times itself plus its
// neighbour (two digits), each 16-bit lane a hundred times itself plus its
// neighbour (four), and the two halves combine the same way (eight).
inline std::int32_t eight_digits_value(std::uint64_t digits) {
    std::uint64_t v = (digits * (10 * 256 + 1)) >> 8;
    v = ((v & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
    v = ((v & 0x0000FFFF0000FFFF) * ((std::uint64_t{10000} << 32) + 1)) >> 32;
    return static_cast<std::int32_t>(v);
}

// eight_digits_value() of two words at once, each step done on both in one
// 128-bit register where there are such (which also leaves the general
// registers to the caller's loop).
inline void two_eight_digits_values(std::uint64_t first, std::uint64_t second, std::int32_t* first_value,
                                    std::int32_t* second_value) {
#if defined(TALLY_HAS_SSE2)
    __m128i v = _mm_set_epi64x(static_cast<long long>(second), static_cast<long long>(first));
    // Ten times each even byte plus the odd one after it, in 16 bits (the
    // high byte of the lane times 10 * 256 + 1, as in eight_digits_value());
    // then a hundred times each even 16-bit lane plus the next, in 32; then,
    // the four-digit values packed back into 16 bits, ten thousand times
    // each even lane plus the next, in 32 (the first word's value in lane 0,
    // the second's in lane 1).
    __m128i ten_and_one = _mm_set1_epi16(10 * 256 + 1);
#if defined(__GNUC__)
    // One multiply, which the compiler would otherwise make shifts and adds.
    __asm__("" : "+x"(ten_and_one));
#endif
    v = _mm_srli_epi16(_mm_mullo_epi16(v, ten_and_one), 8);
    v = _mm_madd_epi16(v, _mm_set1_epi32(0x00010064));
    v = _mm_madd_epi16(_mm_packs_epi32(v, v), _mm_set1_epi32(0x00012710));
    *first_value = _mm_cvtsi128_si32(v);
    *second_value = _mm_cvtsi128_si32(_mm_srli_epi64(v, 32));
#else
    *first_value = eight_digits_value(first);
    *second_value = eight_digits_value(second);
#endif
}

// Whether any of the `count` 16-bit entries at `entries` is `key`. The
// entries are read whole, eight at a time, up to a multiple of eight: the
// ones past `count` must be there and be no key looked for.
inline bool holds_u16(const std::uint16_t* entries, std::uint32_t count, std::uint16_t key) {
#if defined(TALLY_HAS_SSE2)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(key));
    __m128i found = _mm_setzero_si128();
    for (std::uint32_t i = 0; i < count; i += 8) {
        found = _mm_or_si128(found,
                             _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entries + i)), wanted));
    }
    return _mm_movemask_epi8(found) != 0;
#else
    for (std::uint32_t i = 0; i < count; ++i) {
        if (entries[i] == key) return true;
    }
    return false;
#endif
}

}  // namespace text
