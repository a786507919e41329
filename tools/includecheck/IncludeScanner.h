#pragma once
// Finds the #include directives of a C++ source text. Enough of the language is lexed that includes
// inside comments, string literals (raw ones too, as tests write fixture sources) and other
// directives' text are not taken for real ones; conditional compilation is not evaluated.
#include "tools/includecheck/IncludeDirective.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace includecheck {

class IncludeScanner {
public:
    static std::vector<IncludeDirective> scan(std::string_view source);

private:
    explicit IncludeScanner(std::string_view source) : source_(source) {}

    void run();
    char at(std::size_t ahead = 0) const;
    bool startsWith(std::string_view text) const { return source_.substr(pos_).starts_with(text); }
    void advance(std::size_t count = 1);
    void skipLineComment();
    void skipBlockComment();
    void skipQuoted(char quote);
    void skipRawString();
    void skipRestOfDirective();
    void readDirective();
    void readIncludeTarget(int line);
    std::string_view wordBefore() const;
    bool opensRawString() const;
    bool separatesDigits() const;

    std::string_view source_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool lineStart_ = true; // nothing but blanks and comments yet on this line
    std::vector<IncludeDirective> found_;
};

} // namespace includecheck
