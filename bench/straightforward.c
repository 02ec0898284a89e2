/* The straightforward form of the tally, a baseline for speed only: fgets into
 * a 1024-byte buffer and sscanf per line, with the same per-person tally,
 * zero list and report (in plain ASCII here).
 *
 *   straightforward INPUT ZERO_LIST REPORT */
#include <stdio.h>

static long people = 0, zero_people = 0, current_person = 0;
static long current_sum = 0, top_total = 0, top_total_person = 0;
static long top_single = 0, top_single_person = 0, grand_total = 0;

static void close_run(FILE* zero) {
    if (current_sum > top_total) {
        top_total = current_sum;
        top_total_person = current_person;
    }
    if (current_sum == 0) {
        fprintf(zero, "*%ld\r\n", current_person);
        ++zero_people;
    }
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: straightforward INPUT ZERO_LIST REPORT\n");
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    FILE* zero = fopen(argv[2], "wb");
    FILE* report = fopen(argv[3], "wb");
    if (in == NULL || zero == NULL || report == NULL) return 1;

    char line[1024];
    while (fgets(line, sizeof line, in) != NULL) {
        long amount, person;
        char mark;
        if (sscanf(line, "%ld %c%ld", &amount, &mark, &person) != 3 || mark != '*') break;
        if (people == 0) people = 1;
        if (current_person != 0 && person != current_person) {
            close_run(zero);
            ++people;
            current_sum = 0;
        }
        current_person = person;
        current_sum += amount;
        grand_total += amount;
        if (amount > top_single) {
            top_single = amount;
            top_single_person = person;
        }
    }
    if (people > 0) close_run(zero);
    fprintf(report, "%ld\r\n%ld\r\n%ld %ld\r\n%ld %ld\r\n%ld\r\n", people, people - zero_people, top_total_person,
            top_total, top_single_person, top_single, grand_total);
    fclose(in);
    return (fclose(zero) | fclose(report)) != 0;
}
