/* Writes a contribution file of N records to standard output, the same bytes
 * for the same N and seed on every machine.
 *
 *   gen_records N [SEED] [zero]
 *
 * Each line is "amount *person" with a line end drawn at random, LF or CR LF,
 * half and half. People come in runs of 1 to 5 consecutive records. Amounts
 * are mostly positive, with zeros and negatives among them and a random mix
 * of lengths (1 to 8 digits); person numbers have 3 to 8 digits. A few runs
 * are made to add up to exactly zero, so that the zero list is not empty.
 * With "zero", every person has two records that add up to zero, so that
 * every second record puts a line in the zero list. With "spread", each
 * record has a person number of its own, spread over all of 32 bits, and
 * one more record on the last line has the first record's number again. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint64_t state;

/* splitmix64: small, fast and the same everywhere. */
static uint64_t next_random(void) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

static uint64_t below(uint64_t n) { return next_random() % n; }

/* A number of exactly `digits` digits (no leading zero). */
static int64_t with_digits(int digits) {
    int64_t low = 1;
    for (int i = 1; i < digits; ++i) low *= 10;
    return low + (int64_t)below((uint64_t)(low * 9));
}

static char out[1 << 16];
static size_t used;

static void put_line(int64_t amount, int64_t person) {
    if (used > sizeof out - 64) {
        fwrite(out, 1, used, stdout);
        used = 0;
    }
    used += (size_t)sprintf(out + used, "%lld *%lld%s", (long long)amount, (long long)person, below(2) ? "\r\n" : "\n");
}

int main(int argc, char** argv) {
    int all_zero = argc > 2 && strcmp(argv[argc - 1], "zero") == 0;
    int spread = argc > 2 && strcmp(argv[argc - 1], "spread") == 0;
    int mode = all_zero || spread;
    if (argc < 2 || argc - mode > 3) {
        fprintf(stderr, "usage: gen_records N [SEED] [zero|spread]\n");
        return 2;
    }
    long long count = atoll(argv[1]);
    state = argc - mode == 3 ? strtoull(argv[2], NULL, 10) : 20240601u;

    if (spread) {
        /* An odd step visits every 32-bit number once before any again. */
        uint32_t first = (uint32_t)next_random();
        for (long long i = 0; i < count; ++i)
            put_line(with_digits(1 + (int)below(8)), (int32_t)(first + (uint32_t)i * 2654435761u));
        put_line(1, (int32_t)first);
        fwrite(out, 1, used, stdout);
        return ferror(stdout) ? 1 : 0;
    }

    int64_t person = 0;
    long long written = 0;
    while (written < count) {
        int64_t next_person;
        do next_person = with_digits(3 + (int)below(6));
        while (next_person == person);
        person = next_person;
        int run = all_zero ? 2 : 1 + (int)below(5);
        int to_zero = all_zero || below(100) < 4; /* this run's amounts add up to 0 */
        int64_t sum = 0;
        for (int i = 0; i < run && written < count; ++i, ++written) {
            int64_t amount;
            if (to_zero && i == run - 1) {
                amount = -sum;
            } else {
                unsigned kind = (unsigned)below(100);
                amount = kind < 6 ? 0 : with_digits(1 + (int)below(8));
                if (kind >= 6 && kind < 16) amount = -amount;
                if (to_zero && (amount > 99999999 || amount < -99999999)) amount /= 10;
            }
            sum += amount;
            put_line(amount, person);
        }
    }
    fwrite(out, 1, used, stdout);
    return ferror(stdout) ? 1 : 0;
}
