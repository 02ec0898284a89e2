#include "support/tricky_inputs.h"

#include <cstddef>

#include "text/text_input.h"

namespace testing_support {
namespace {

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

// Records and a line of blanks that end `shift` bytes before the end of the
// reader's first block.
std::string ending_the_first_block(std::size_t shift) {
    std::string bytes;
    while (bytes.size() + 40 < text::kBlockSize - shift) bytes += "7 *3\r\n-12 *3\n";
    return bytes + repeated(' ', text::kBlockSize - shift - bytes.size() - 1) + "\n";
}

}  // namespace

std::vector<std::string> tricky_inputs() {
    std::vector<std::string> inputs = {
        "",
        "\n",
        "\r\n\r\n\n",
        "5 *7",
        "5 *7\n",
        "5 *7\r\n",
        "5 *7\r",
        "5 *7\r\r\n",
        "5 *7\n\r",
        "10\r0 *5\r\n",
        "-\r5 *1\n",
        "+\r\r5 *1\n",
        "1\r\r2 *3\n",
        "12 *3\r4\n",
        "12 *3\r\r4\r\n",
        "12\r *3\n",
        "12 \r*\r3\n",
        " \t\v\f12\t*\t-3 and the rest\n",
        "+7 *+8\n",
        "-0 *-0\n",
        "-5 *-6\r\n",
        "5*7\n",
        "5 * 7\n",
        "5  *7\n",
        "5 x7\n",
        "5 **7\n",
        "*7\n",
        "5 *\n",
        "5 *\r\n",
        "5 *-\n",
        "- *5\n",
        " *5\n",
        "5 *7 8 *9\n",
        "5 *:\n",
        "5 */\r\n",
        ":5 *7\n",
        "/5 *7\n",
        "5: *7\n",
        "5 *7:\n",
        "1 *1\n5 *:\n7 *7\n",
        "5 *7x\n",
        "5 *7 \n",
        "12345678 *87654321\n",
        "-12345678 *87654321\r\n",
        "123456789 *1\n",
        "1 *123456789\r\n",
        "99999999 *99999999\n",
        "00000000 *00000000\n",
        "000000000000000000000000000042 *000000000000000000000000000007\n",
        "2147483647 *2147483647\n",
        "-2147483648 *1\n",
        "2147483648 *1\n",
        "1 *-2147483649\n",
        "1 *4294967296\n",
        "999999999999999999999999999999 *1\n",
        "-1234567890 *2147483647\r\n1 *0000000001\n",
        "123456789 *987654321\n-0000000000 *0000000000\n",
        "12345678 *123456789 and more\n",
        std::string("5 *7\0 9\n", 8),
        std::string("5\0 *7\n", 6),
        std::string("\0\n5 *7\n", 7),
        std::string("5 *7\n\x1a") + "8 *9\n",
        "5 *7\x1a\n",
        "\x1a",
        "5 *7\n8 *9\n\n10 *11\n",
        "5 *7\nnot a record\n8 *9\n",
        "5 *0\n-5 *0\n3 *3\n",
        // Blank lines after the records, with and without other text after
        // them.
        "5 *7\n \t\n\r\n\nfooter\n",
        "5 *7\n\n \v\f\n",
        std::string("5 *7\n\0x\n", 8),
        "\n\nheader\n5 *7\n",
    };
    // Lines about the piece limit: short in bytes, long with their CRs, or
    // long enough to come in two or three pieces.
    for (std::size_t pad : {1015U, 1016U, 1017U, 1018U, 1019U, 1020U, 1021U, 1022U, 2040U, 2041U, 2042U, 2043U}) {
        inputs.push_back(repeated(' ', pad) + "5 *7\n8 *9\n");
        inputs.push_back(repeated(' ', pad) + "5 *7\r\n8 *9\r\n");
        inputs.push_back("1 *2\n" + repeated('\r', pad) + "5 *7\n");
        inputs.push_back("1 *2\n5 *" + repeated('7', pad) + "\n3 *4\n");
        inputs.push_back("1 *2\n" + repeated('x', pad) + "\n3 *4\n");
        inputs.push_back(repeated(' ', pad) + "5 *7");
        inputs.push_back("1 *2\n" + repeated(' ', pad) + "x\n");
    }
    // A record straddling the end of the first block at each offset: one of
    // 21 bytes, and one of 25 with numbers of 10 digits.
    for (std::size_t shift = 0; shift < 24; ++shift) {
        inputs.push_back(ending_the_first_block(shift) + "-12345678 *87654321\r\n5 *6\n1\r2 *3\n");
    }
    for (std::size_t shift = 0; shift < 28; ++shift) {
        inputs.push_back(ending_the_first_block(shift) + "-1234567890 *2147483647\r\n5 *2147483647\n");
    }
    return inputs;
}

}  // namespace testing_support
