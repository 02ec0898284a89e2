#include "reference/reference_tally.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace reference {
namespace {

// The data as read: without a UTF-8 byte order mark at the start, stopping
// at the first Ctrl-Z, without any CR. A CR that stood anywhere but right
// before a line feed is marked on the byte that came after it
// (`cr_before`), or, with nothing after it, in `cr_at_end`.
struct Text {
    std::string bytes;
    std::vector<bool> cr_before;
    bool cr_at_end = false;
};

Text text_of(const std::string& bytes) {
    Text text;
    std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string data = bytes.substr(start);
    if (std::size_t ctrl_z = data.find('\x1a'); ctrl_z != std::string::npos) data.resize(ctrl_z);
    bool stray_cr = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\r') {
            stray_cr = stray_cr || i + 1 == data.size() || data[i + 1] != '\n';
            continue;
        }
        text.bytes += data[i];
        text.cr_before.push_back(stray_cr);
        stray_cr = false;
    }
    text.cr_at_end = stray_cr;
    return text;
}

struct Piece {
    std::string bytes;
    std::int64_t line;
    bool goes_on_a_line = false;  // not the first piece of its line
    bool cr_inside = false;
};

std::vector<Piece> pieces_of(const Text& text) {
    std::vector<Piece> pieces;
    std::int64_t line = 0;
    bool new_line = true;
    Piece current;
    auto end_piece = [&] {
        if (new_line) ++line;
        current.line = line;
        current.goes_on_a_line = !new_line;
        new_line = current.bytes.back() == '\n';
        pieces.push_back(current);
        current = Piece{};
    };
    for (std::size_t i = 0; i < text.bytes.size(); ++i) {
        current.bytes += text.bytes[i];
        current.cr_inside = current.cr_inside || text.cr_before[i];
        if (text.bytes[i] == '\n' || current.bytes.size() == 1022) end_piece();
    }
    if (!current.bytes.empty()) {
        current.cr_inside = current.cr_inside || text.cr_at_end;
        end_piece();
    }
    return pieces;
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// White space only, up to a zero byte.
bool is_blank(std::string line) {
    if (auto nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
    for (char c : line) {
        if (!is_space(c)) return false;
    }
    return true;
}

// A number as written: sign and digits, kept as text.
struct Number {
    bool found = false;
    bool negative = false;
    std::string digits;  // without leading zeros; "" for zero
};

Number read_number(const std::string& s, std::size_t& i) {
    Number n;
    std::size_t j = i;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
        n.negative = s[j] == '-';
        ++j;
    }
    if (j >= s.size() || !is_digit(s[j])) return n;
    while (j < s.size() && is_digit(s[j])) {
        if (!(n.digits.empty() && s[j] == '0')) n.digits += s[j];
        ++j;
    }
    n.found = true;
    i = j;
    return n;
}

bool fits(const Number& n) {
    std::string limit = n.negative ? "2147483648" : "2147483647";
    if (n.digits.size() != limit.size()) return n.digits.size() < limit.size();
    return n.digits <= limit;
}

std::int32_t value_of(const Number& n) {
    std::int64_t v = 0;
    for (char d : n.digits) v = v * 10 + (d - '0');
    return static_cast<std::int32_t>(n.negative ? -v : v);
}

enum class Scan { record, not_record, out_of_range };

Scan scan(std::string line, std::int32_t& amount, std::int32_t& person) {
    if (auto nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
    std::size_t i = 0;
    while (i < line.size() && is_space(line[i])) ++i;
    Number a = read_number(line, i);
    if (!a.found) return Scan::not_record;
    while (i < line.size() && is_space(line[i])) ++i;
    if (i >= line.size() || line[i] != '*') return Scan::not_record;
    ++i;
    while (i < line.size() && is_space(line[i])) ++i;
    Number p = read_number(line, i);
    if (!p.found) return Scan::not_record;
    if (!fits(a) || !fits(p)) return Scan::out_of_range;
    amount = value_of(a);
    person = value_of(p);
    return Scan::record;
}

bool fits_64(__int128 v) { return v >= INT64_MIN && v <= INT64_MAX; }

}  // namespace

Outcome tally_bytes(const std::string& file_bytes, bool by_person) {
    Outcome out;
    out.utf16_mark = file_bytes.compare(0, 2, "\xFF\xFE") == 0 || file_bytes.compare(0, 2, "\xFE\xFF") == 0;
    bool any_record = false;
    std::int32_t current_person = 0;
    std::int64_t current_line = 0;  // of the run's first record
    __int128 current_sum = 0;
    __int128 grand_total = 0;
    std::set<std::int32_t> seen;
    std::set<std::int32_t> split;
    std::map<std::int32_t, __int128> totals;  // by person
    auto close_run = [&] {
        if (by_person) {
            totals[current_person] += current_sum;
            return;
        }
        if (seen.count(current_person) != 0) {
            if (split.empty()) {
                out.split_person = current_person;
                out.split_line = current_line;
            }
            split.insert(current_person);
        }
        seen.insert(current_person);
        out.split_people = static_cast<std::int64_t>(split.size());
        if (current_sum > out.summary.top_total) {
            out.summary.top_total = static_cast<std::int64_t>(current_sum);
            out.summary.top_total_person = current_person;
        }
        if (current_sum == 0) {
            out.zero_list.append("*").append(std::to_string(current_person)).append("\r\n");
            ++out.summary.zero_people;
        }
    };
    const std::vector<Piece> pieces = pieces_of(text_of(file_bytes));
    for (const Piece& piece : pieces) {
        out.last_line = piece.line;
        if (out.cr_line == 0 && piece.cr_inside) out.cr_line = piece.line;
        std::int32_t a = 0;
        std::int32_t p = 0;
        Scan s = scan(piece.bytes, a, p);
        const std::size_t index = static_cast<std::size_t>(&piece - pieces.data());
        if (s == Scan::not_record) {
            out.records_end_line = piece.line;
            // A piece as long as a piece may be, without its line feed, is
            // cut from a line that goes on (or from a last line of exactly
            // that length, whose end the reader has not seen yet).
            const bool more_of_line = piece.bytes.size() == 1022 && piece.bytes.back() != '\n';
            out.end_piece = piece.goes_on_a_line ? tally::EndPiece::later_piece
                            : more_of_line       ? tally::EndPiece::first_piece
                                                 : tally::EndPiece::whole_line;
            for (std::size_t i = static_cast<std::size_t>(&piece - pieces.data()); i < pieces.size(); ++i) {
                if (!is_blank(pieces[i].bytes)) {
                    out.first_other_line = pieces[i].line;
                    break;
                }
            }
            for (std::size_t i = index + 1; i < pieces.size(); ++i) {
                if (scan(pieces[i].bytes, a, p) != Scan::not_record) {
                    out.later_record_line = pieces[i].line;
                    break;
                }
            }
            break;
        }
        if (out.long_line == 0 && piece.goes_on_a_line) out.long_line = piece.line;
        if (s == Scan::out_of_range) {
            out.out_of_range = true;
            return out;
        }
        if (!any_record) {
            out.summary.people = 1;
            current_line = piece.line;
        }
        any_record = true;
        if (current_person == 0) current_person = p;
        if (a > out.summary.top_single) {
            out.summary.top_single = a;
            out.summary.top_single_person = p;
        }
        if (p != current_person) {
            close_run();
            current_sum = 0;
            current_person = p;
            current_line = piece.line;
            ++out.summary.people;
        }
        // Only billions of records could take a sum past 64 bits.
        current_sum += a;
        grand_total += a;
        if (!fits_64(current_sum) || !fits_64(grand_total)) {
            out.out_of_range = true;
            return out;
        }
        out.summary.grand_total = static_cast<std::int64_t>(grand_total);
        ++out.records;
    }
    if (any_record) close_run();
    if (by_person) {
        out.summary.people = static_cast<std::int64_t>(totals.size());
        for (auto [person, total] : totals) {
            if (total > out.summary.top_total) {
                out.summary.top_total = static_cast<std::int64_t>(total);
                out.summary.top_total_person = person;
            }
            if (total == 0) {
                out.zero_list.append("*").append(std::to_string(person)).append("\r\n");
                ++out.summary.zero_people;
            }
        }
    }
    return out;
}

}  // namespace reference

namespace tally {

std::ostream& operator<<(std::ostream& out, const Summary& s) {
    return out << "{people " << s.people << ", zero " << s.zero_people << ", top total " << s.top_total_person << " "
               << s.top_total << ", top single " << s.top_single_person << " " << s.top_single << ", grand total "
               << s.grand_total << "}";
}

}  // namespace tally
