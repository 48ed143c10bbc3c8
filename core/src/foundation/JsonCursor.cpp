// The steps of the forward JSON reader; each one declines what the tree parser might read otherwise.
#include "LorvaneCore/foundation/JsonCursor.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace lorvane::json {

namespace {

// Walks JSON text once from front to back, keeping a position, a depth and one bit per open level,
// and builds no tree for the document. A caller opens a bracket, then asks nextKey or nextElement
// before each member and once more for the closing bracket, and reads one value after each answer
// that did not end the level. atEnd then confirms that nothing is left. takeNull and open refuse
// without consuming more than white space, but string, number and nextKey may stop midway, and
// nothing moves the position back.
constexpr int deepest = 64;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// The length of the well-formed UTF-8 sequence at `at`, or 0: the tree parser rejects overlong
// forms, surrogates and code points past U+10FFFF, so no such text may be read here.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t offset) -> unsigned char {
        // Past the end this gives 0, which is no continuation byte, so a sequence cut short by the
        // end of the text fails the checks below.
        return at + offset < text.size() ? static_cast<unsigned char>(text[at + offset]) : 0;
    };
    const unsigned char lead = byte(0);
    // C0 and C1 could only begin overlong two-byte forms, so the leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) return isContinuation(byte(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char second = byte(1);
        // E0 80 80 would spell U+0000 in three bytes, and ED A0 80 would be the surrogate U+D800,
        // so these two leads narrow the second byte.
        const bool secondFits = lead == 0xE0   ? second >= 0xA0 && second <= 0xBF
                                : lead == 0xED ? second >= 0x80 && second <= 0x9F
                                               : isContinuation(second);
        return secondFits && isContinuation(byte(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char second = byte(1);
        // F0 80 would begin an overlong form, and F4 90 80 80 would be U+110000, one past the last
        // code point.
        const bool secondFits = lead == 0xF0   ? second >= 0x90 && second <= 0xBF
                                : lead == 0xF4 ? second >= 0x80 && second <= 0x8F
                                               : isContinuation(second);
        return secondFits && isContinuation(byte(2)) && isContinuation(byte(3)) ? 4 : 0;
    }
    return 0;
}

}  // namespace

void JsonCursor::skipSpace() {
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
        ++at_;
    }
}

char JsonCursor::peek() {
    skipSpace();
    return at_ < text_.size() ? text_[at_] : '\0';
}

bool JsonCursor::open(char bracket) {
    if (depth_ >= deepest || peek() != bracket) return false;
    ++at_;
    // The new level's bit says that no member was read yet; the limit of 64 levels lets each level
    // keep its own bit in a 64-bit mask.
    awaitingFirst_ = (awaitingFirst_ << 1) | 1u;
    ++depth_;
    return true;
}

// For "[1,2]" the first call clears the level's bit and consumes nothing, the second takes the
// comma, and the third takes the bracket, drops the bit and sets `ended`.
bool JsonCursor::separator(char closing, bool& ended) {
    if (depth_ == 0) return false;
    const char c = peek();
    ended = c == closing;
    if (ended) {
        ++at_;
        awaitingFirst_ >>= 1;
        --depth_;
        return true;
    }
    if (awaitingFirst_ & 1u) {
        awaitingFirst_ &= ~std::uint64_t{1};
        return true;
    }
    if (c != ',') return false;
    // A closing bracket right after the comma is not accepted here: in "[1,]" the caller goes on
    // to read a value and meets "]", which no value starts with.
    ++at_;
    return true;
}

bool JsonCursor::nextKey(std::string_view& key, bool& ended) {
    if (!separator('}', ended)) return false;
    if (ended) return true;
    if (peek() != '"') return false;
    const std::size_t begin = ++at_;
    while (at_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[at_]);
        if (c == '"') break;
        // Our keys are plain ASCII; anything else is left to the tree.
        if (c == '\\' || c < 0x20 || c >= 0x80) return false;
        ++at_;
    }
    if (at_ >= text_.size()) return false;
    // The key is the bytes as written, which needs no unescaping because a backslash was declined
    // above.
    key = text_.substr(begin, at_ - begin);
    ++at_;
    if (peek() != ':') return false;
    ++at_;
    return true;
}

bool JsonCursor::nextElement(bool& ended) { return separator(']', ended); }

bool JsonCursor::takeNull() {
    skipSpace();
    // Asked before every optional value, which is mostly there.
    if (at_ == text_.size() || text_[at_] != 'n' || text_.substr(at_, 4) != "null") return false;
    at_ += 4;
    return true;
}

// Plain stretches are copied in one piece, from `run` up to the next escape or the closing quote.
// When this returns false, `out` may already hold the front part of the string.
bool JsonCursor::string(std::string& out) {
    if (peek() != '"') return false;
    out.clear();
    std::size_t run = ++at_;
    while (at_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[at_]);
        if (c == '"') {
            out.append(text_, run, at_ - run);
            ++at_;
            return true;
        }
        if (c == '\\') {
            out.append(text_, run, at_ - run);
            if (++at_ >= text_.size()) return false;
            switch (text_[at_]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            // "\u" escapes (control characters, surrogate pairs) are rare: the tree reads them.
            default: return false;
            }
            // The next stretch starts after the escaped character, so an escaped quote is not
            // taken for the end.
            run = ++at_;
        } else if (c < 0x20) {
            return false;
        } else if (c < 0x80) {
            ++at_;
        } else {
            const std::size_t length = utf8Length(text_, at_);
            if (length == 0) return false;
            at_ += length;
        }
    }
    return false;
}

bool JsonCursor::number(Json& out) {
    skipSpace();
    const std::size_t begin = at_;
    const auto here = [&] { return at_ < text_.size() ? text_[at_] : '\0'; };
    const bool negative = here() == '-';
    if (negative) ++at_;
    // A leading zero stands alone: "012" stops after the 0, and the 1 left behind is then neither
    // a comma nor a closing bracket.
    if (here() == '0') {
        ++at_;
    } else if (isDigit(here()) && here() != '0') {
        while (isDigit(here())) ++at_;
    } else {
        return false;
    }
    bool whole = true;
    if (here() == '.') {
        whole = false;
        ++at_;
        if (!isDigit(here())) return false;
        while (isDigit(here())) ++at_;
    }
    if (here() == 'e' || here() == 'E') {
        whole = false;
        ++at_;
        if (here() == '+' || here() == '-') ++at_;
        if (!isDigit(here())) return false;
        while (isDigit(here())) ++at_;
    }
    const char* first = text_.data() + begin;
    const char* last = text_.data() + at_;
    // The tree parser holds whole numbers as unsigned when they have no sign, signed when they
    // have one, and a number past either range as a double: that last case is left to it.
    if (whole && negative) {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        // Digits past the 64-bit range report an error here, so 18446744073709551616 without a
        // sign is declined just as a too large negative number is.
        if (error != std::errc() || end != last) return false;
        out = Json(value);
    } else if (whole) {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last) return false;
        out = Json(value);
    } else {
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        // The grammar was checked above, so what fails here is a number such as 1e400 that a
        // double cannot hold.
        if (error != std::errc() || end != last || !std::isfinite(value)) return false;
        out = Json(value);
    }
    return true;
}

std::optional<UUID> Coding<UUID>::read(JsonCursor& cursor) {
    auto text = json::read<std::string>(cursor);
    if (!text) return std::nullopt;
    return UUID::parse(*text);
}

// The depth test refuses text that ends with a bracket still open, and the position test refuses
// anything but white space after the value.
bool JsonCursor::atEnd() {
    skipSpace();
    return depth_ == 0 && at_ == text_.size();
}

}  // namespace lorvane::json
