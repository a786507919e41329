/*
 * Walks the source text once from front to back and records each include directive with the line
 * its `#` stands on. The loop in run() looks at the current character and hands over to the helper
 * that skips or reads what starts there; the helpers share the position, the line count and the
 * line-start flag. They move through advance(), which keeps the line count right. The flag decides
 * whether a `#` can start a directive, and the results gather in one list that scan() returns.
 */
#include "tools/includecheck/IncludeScanner.h"

#include <cctype>
#include <string>

namespace includecheck {
namespace {

bool isWordChar(char c) {
    // The cast matters: a char above 127 may be negative, and isalnum is undefined for such
    // values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::vector<IncludeDirective> IncludeScanner::scan(std::string_view source) {
    IncludeScanner scanner(source);
    scanner.run();
    return std::move(scanner.found_);
}

// Past the end this gives '\0', so callers can look ahead without checking the length first.
char IncludeScanner::at(std::size_t ahead) const {
    return pos_ + ahead < source_.size() ? source_[pos_ + ahead] : '\0';
}

// Stops at the end of the text, so pos_ never exceeds its size and an oversized count does no
// harm; startsWith() relies on this, as substr throws beyond the end.
void IncludeScanner::advance(std::size_t count) {
    for (; count > 0 && pos_ < source_.size(); --count)
        if (source_[pos_++] == '\n') ++line_;
}

void IncludeScanner::run() {
    while (pos_ < source_.size()) {
        const char c = at();
        if (c == '\n') {
            advance();
            lineStart_ = true;
        } else if (isBlank(c)) {
            advance();
        } else if (startsWith("//")) {
            skipLineComment();
        } else if (startsWith("/*")) {
            skipBlockComment();
        } else if (c == '#' && lineStart_) {
            readDirective();
        } else if (c == '\\' && at(1) == '\n') {
            advance(2); // a spliced line goes on the same logical line
        } else {
            lineStart_ = false;
            if (c == '"')
                opensRawString() ? skipRawString() : skipQuoted('"');
            else if (c == '\'' && !separatesDigits())
                skipQuoted('\'');
            else
                advance();
        }
    }
}

void IncludeScanner::skipLineComment() {
    while (pos_ < source_.size() && at() != '\n') advance(at() == '\\' && at(1) == '\n' ? 2 : 1);
}

void IncludeScanner::skipBlockComment() {
    advance(2);
    while (pos_ < source_.size() && !startsWith("*/")) advance();
    advance(2);
}

// An unterminated literal ends with its line, so a stray quote cannot swallow the file.
void IncludeScanner::skipQuoted(char quote) {
    advance();
    while (pos_ < source_.size() && at() != '\n') {
        if (at() == '\\') {
            // Takes the escaped character along: `\"` does not close the literal, and a backslash
            // before a newline carries it on to the next line.
            advance(2);
        } else if (at() == quote) {
            advance();
            return;
        } else {
            advance();
        }
    }
}

void IncludeScanner::skipRawString() {
    // Escapes and newlines mean nothing in a raw string, so the end is searched for as one text.
    // For `R"ab(x)ab"` the delimiter between the quote and `(` is `ab`, and the closing text is
    // `)ab"`. Without a `(` or a closing text, the rest of the source is skipped.
    const std::size_t open = source_.find('(', pos_);
    if (open == std::string_view::npos) {
        advance(source_.size() - pos_);
        return;
    }
    const std::string close = ")" + std::string(source_.substr(pos_ + 1, open - pos_ - 1)) + "\"";
    const std::size_t end = source_.find(close, open);
    advance(end == std::string_view::npos ? source_.size() - pos_ : end + close.size() - pos_);
}

// The identifier or number that ends right before the current character.
std::string_view IncludeScanner::wordBefore() const {
    std::size_t start = pos_;
    while (start > 0 && (isWordChar(source_[start - 1]) || source_[start - 1] == '\'' || source_[start - 1] == '.'))
        --start;
    return source_.substr(start, pos_ - start);
}

bool IncludeScanner::opensRawString() const {
    const std::string_view prefix = wordBefore();
    // The whole word must match, so a name that merely ends in R, as in `FOOR"..."`, opens an
    // ordinary string.
    return prefix == "R" || prefix == "LR" || prefix == "uR" || prefix == "UR" || prefix == "u8R";
}

// 1'000'000 and 0xFF'FF: a quote inside a number is a digit separator, not a character literal.
bool IncludeScanner::separatesDigits() const {
    const std::string_view word = wordBefore();
    return !word.empty() && (std::isdigit(static_cast<unsigned char>(word.front())) ||
                             (word.front() == '.' && word.size() > 1 &&
                              std::isdigit(static_cast<unsigned char>(word[1]))));
}

void IncludeScanner::readDirective() {
    // Kept before moving on, because a block comment between `#` and the name may span lines.
    const int line = line_;
    advance();
    while (isBlank(at()) || startsWith("/*")) startsWith("/*") ? skipBlockComment() : advance();
    const std::size_t nameStart = pos_;
    while (isWordChar(at())) advance();
    const std::string_view name = source_.substr(nameStart, pos_ - nameStart);
    if (name == "include" || name == "include_next") readIncludeTarget(line);
    skipRestOfDirective();
    lineStart_ = false;
}

void IncludeScanner::readIncludeTarget(int line) {
    while (isBlank(at())) advance();
    const char open = at();
    if (open != '"' && open != '<') return; // a computed include: nothing to check
    const char close = open == '"' ? '"' : '>';
    const std::size_t start = pos_ + 1;
    // With the opening quote of `"a/b.h"` at 9, start is 10 and end 15, which gives five
    // characters and an advance of 7 to just behind the closing quote. If the line ends first,
    // nothing is recorded.
    const std::size_t end = source_.find_first_of(std::string{close, '\n'}, start);
    if (end == std::string_view::npos || source_[end] != close) return;
    found_.push_back({line, std::string(source_.substr(start, end - start)), open == '<'});
    advance(end + 1 - pos_);
}

// Other directives' text (#error it's broken) is not C++: only comments and strings matter in it.
void IncludeScanner::skipRestOfDirective() {
    // Stops before the newline and leaves it to run(), which sets the line-start flag there. A
    // spliced line or a block comment keeps the directive going.
    while (pos_ < source_.size() && at() != '\n') {
        if (at() == '\\' && at(1) == '\n')
            advance(2);
        else if (startsWith("//"))
            skipLineComment();
        else if (startsWith("/*"))
            skipBlockComment();
        else if (at() == '"')
            skipQuoted('"');
        else
            advance();
    }
}

} // namespace includecheck
