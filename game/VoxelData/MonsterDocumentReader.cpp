/*
 * Parses a monster document in one forward pass over the text, checking JSON grammar, UTF-8 and
 * size limits as it goes. Parser holds the cursor and a small state machine for the outer object;
 * nextChunk resumes it and hands out one chunk at a time, while the records inside a chunk are
 * read by nested calls. MonsterDocumentReader::read runs it to the end in one go, and Stream keeps
 * a Parser between calls so the caller can pause after each chunk. Errors travel as a thrown
 * Failure, which both entry points catch and turn into a MonsterDocumentError.
 */
#include "VoxelData/MonsterDocumentReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace Quirn::Common {
namespace {

// The keys the records know; everything else is skipped.
enum class Key : std::uint8_t { Other, VoxelData, ParentPosition, Position, UV, Active, X, Y, Z };

// Switching on the length first leaves at most one string comparison per key. Matching is
// case-sensitive, so "uv" is Other. "voxelData" names both the chunk list of the monster and the
// voxel list of a chunk; the caller's place in the document tells them apart.
[[gnu::always_inline]] inline Key classify(std::string_view key) {
    switch (key.size()) {
    case 1:
        if (key[0] == 'x') return Key::X;
        if (key[0] == 'y') return Key::Y;
        if (key[0] == 'z') return Key::Z;
        return Key::Other;
    case 2: return key == "UV" ? Key::UV : Key::Other;
    case 6: return key == "active" ? Key::Active : Key::Other;
    case 8: return key == "Position" ? Key::Position : Key::Other;
    case 9: return key == "voxelData" ? Key::VoxelData : Key::Other;
    case 14: return key == "ParentPosition" ? Key::ParentPosition : Key::Other;
    default: return Key::Other;
    }
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Thrown by Parser::fail and caught in read() and Stream::next().
struct Failure {
    std::size_t offset;
    std::string message;
};

// Nesting of the document's own structure: monster, chunk list, chunk, voxel list, voxel, UV list, UV.
constexpr int kMonsterDepth = 1;
// The lists between the records take the even levels. The levels carry on into skipped values, so
// the depth limit counts from the document's root.
constexpr int kChunkDepth = 3;
constexpr int kVoxelDepth = 5;
constexpr int kUvDepth = 7;

class Parser {
public:
    // A leading UTF-8 byte order mark is stepped over, but begin_ stays before it, so reported
    // offsets still count its three bytes.
    explicit Parser(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {
        if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") p_ += 3;
    }

    // Moves the cursor past the whitespace, so it serves both to spot an empty text before parsing
    // and to check the tail after it.
    bool onlySpaceLeft() {
        skipSpace();
        return p_ == end_;
    }

    std::size_t position() const { return static_cast<std::size_t>(p_ - begin_); }

    // Reads the next chunk record into `chunk`; false once the document has ended, checked to its
    // last byte. `restarted` is set when the document names its chunk list again (the last of
    // repeated keys wins, so what came before is void).
    bool nextChunk(MonsterDataVoxel& chunk, bool& restarted) {
        // state_ outlives the call, so each call goes on where the last one stopped. The loop is
        // left only with a chunk, at the document's end or by a Failure.
        for (;;) {
            switch (state_) {
            case State::Start:
                if (peek() != '{') fail(p_, "expected the document's object");
                ++p_;
                if (peek() == '}') {
                    ++p_;
                    return finishDocument();
                }
                state_ = State::Member;
                break;
            case State::Member: {
                // Also reached after a comma, so a trailing comma before the closing brace is
                // refused here.
                if (peek() != '"') fail(p_, "expected a key in quotes");
                const Key key = readKey();
                expect(':', "':' after a key");
                // Set before the value is read, so an unknown key, a null list and an empty list
                // need no state change of their own.
                state_ = State::AfterValue;
                if (key != Key::VoxelData) {
                    skipValue(kMonsterDepth + 1);
                    break;
                }
                // The flag is only ever raised here; clearing it is up to the caller. One call can
                // pass over several lists when they are empty or null.
                restarted = restarted || seenList_;
                seenList_ = true;
                chunks_ = voxels_ = 0;
                const char first = peek();
                if (first == 'n') {
                    readNull();
                    break;
                }
                if (first != '[') fail(p_, "expected an array");
                ++p_;
                if (peek() == ']') ++p_;
                else state_ = State::InList;
                break;
            }
            case State::InList: {
                // Wipes what the caller's chunk held, so a null element comes out as an empty
                // chunk.
                chunk = MonsterDataVoxel{};
                const char c = peek();
                // Taken after peek has skipped the whitespace, so a limit error points at the
                // chunk's first byte.
                const char* start = p_;
                if (c == 'n') readNull();
                else if (c != '{') fail(p_, "expected an object");
                else readChunk(chunk);
                countChunk(start, chunk);
                // The separator is consumed before the chunk is handed out. After a comma the
                // state stays InList, so the next call demands another element and "[{},]" fails
                // at the bracket.
                const char next = peek();
                ++p_;
                if (next == ']') state_ = State::AfterValue;
                else if (next != ',') fail(p_ - 1, "expected ',' or ']'");
                return true;
            }
            case State::AfterValue: {
                const char next = peek();
                ++p_;
                if (next == ',') {
                    state_ = State::Member;
                    break;
                }
                if (next == '}') return finishDocument();
                fail(p_ - 1, "expected ',' or '}'");
            }
            // Further calls after the end keep returning false.
            case State::Done: return false;
            }
        }
    }

    MonsterData readMonster() {
        MonsterData monster;
        MonsterDataVoxel chunk;
        bool restarted = false;
        while (nextChunk(chunk, restarted)) {
            // A chunk that arrives with the flag raised already belongs to the new list, so the
            // old ones go before it is added.
            if (restarted) monster.voxelData.clear();
            restarted = false;
            monster.voxelData.push_back(std::move(chunk));
        }
        // A repeated list that is empty or null has no chunk to carry the flag. For
        // {"voxelData":[{}],"voxelData":[]} the loop ends with one chunk stored and the flag
        // raised, and the result is no chunks.
        if (restarted) monster.voxelData.clear();
        return monster;
    }

private:
    enum class State { Start, Member, InList, AfterValue, Done };

    // Returns false on success, which nextChunk passes on as its own "no more chunks".
    bool finishDocument() {
        state_ = State::Done;
        if (!onlySpaceLeft()) fail(p_, "unexpected text after the document");
        return false;
    }

    void countChunk(const char* start, const MonsterDataVoxel& chunk) {
        // The totals run over the whole list and both limits are inclusive: chunk 4096 is accepted
        // and chunk 4097 fails. A chunk is counted once it has been read in full.
        voxels_ += chunk.voxelData.size();
        if (++chunks_ > MonsterDocumentReader::kMaxChunks)
            fail(start, "more than " + std::to_string(MonsterDocumentReader::kMaxChunks) +
                            " chunks, more than the game builds into one monster");
        if (voxels_ > MonsterDocumentReader::kMaxVoxels)
            fail(start, "more than " + std::to_string(MonsterDocumentReader::kMaxVoxels) +
                            " voxels, more than the game builds into one monster");
    }

    // Being noreturn lets functions with a result end in a call to it.
    [[noreturn]] void fail(const char* at, std::string message) const {
        throw Failure{static_cast<std::size_t>(at - begin_), std::move(message)};
    }

    // These few steps (and classify) are kept inline by force: compiled in a batch with other sources,
    // the compiler's growth limits for the whole unit would otherwise make them calls, and the reader
    // a quarter slower.
    [[gnu::always_inline]] void skipSpace() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }

    // Leaves the cursor on the byte it returns. Callers that step over that byte and then reject
    // it therefore report p_ - 1.
    [[gnu::always_inline]] char peek() {
        skipSpace();
        if (p_ == end_) fail(p_, "unexpected end of text");
        return *p_;
    }

    [[gnu::always_inline]] void expect(char wanted, const char* what) {
        if (peek() != wanted) fail(p_, std::string("expected ") + what);
        ++p_;
    }

    // `onMember(key)` reads the value that follows the key's colon.
    template <class OnMember> void readObject(int depth, OnMember&& onMember) {
        // Checked before going down a level, which bounds the recursion through skipValue and so
        // the stack a document can use.
        if (depth > MonsterDocumentReader::kMaxDepth) fail(p_, "nesting deeper than 1024 levels");
        ++p_; // '{'
        if (peek() == '}') {
            ++p_;
            return;
        }
        for (;;) {
            if (peek() != '"') fail(p_, "expected a key in quotes");
            const Key key = readKey();
            expect(':', "':' after a key");
            // The callback must consume exactly one value, because the next byte is taken as the
            // separator.
            onMember(key);
            const char next = peek();
            ++p_;
            if (next == ',') continue;
            if (next == '}') return;
            fail(p_ - 1, "expected ',' or '}'");
        }
    }

    // `onElement()` reads one element; the caller has checked that an array starts here.
    template <class OnElement> void readArray(int depth, OnElement&& onElement) {
        if (depth > MonsterDocumentReader::kMaxDepth) fail(p_, "nesting deeper than 1024 levels");
        ++p_; // '['
        if (peek() == ']') {
            ++p_;
            return;
        }
        for (;;) {
            onElement();
            const char next = peek();
            ++p_;
            if (next == ',') continue;
            if (next == ']') return;
            fail(p_ - 1, "expected ',' or ']'");
        }
    }

    // A list of records: an array of objects (each read by `readOne`) or null elements (defaults);
    // the whole list may be null (empty). Replaces what the list held.
    template <class Record, class ReadOne>
    void readRecordList(std::vector<Record>& list, int depth, ReadOne&& readOne) {
        // Clearing first makes the last of repeated keys win instead of joining the lists.
        list.clear();
        const char first = peek();
        if (first == 'n') return readNull();
        if (first != '[') fail(p_, "expected an array");
        readArray(depth, [&] {
            // Added before the element is looked at, so a null element leaves a default record in
            // its place. The reference holds because the list does not grow again until this
            // element is done.
            Record& record = list.emplace_back();
            const char c = peek();
            if (c == 'n') return readNull();
            if (c != '{') fail(p_, "expected an object");
            readOne(record);
        });
    }

    void readChunk(MonsterDataVoxel& chunk) {
        readObject(kChunkDepth, [&](Key key) {
            if (key == Key::VoxelData) readRecordList(chunk.voxelData, kChunkDepth + 1, [&](VoxelData& voxel) {
                readVoxel(voxel);
            });
            else skipValue(kChunkDepth + 1);
        });
    }

    void readVoxel(VoxelData& voxel) {
        // The keys x, y and z mean nothing directly on a voxel and fall to the default branch with
        // the unknown ones.
        readObject(kVoxelDepth, [&](Key key) {
            switch (key) {
            case Key::ParentPosition: voxel.ParentPosition = readVector3(); break;
            case Key::Position: voxel.Position = readVector3(); break;
            case Key::UV:
                readRecordList(voxel.UV, kVoxelDepth + 1, [&](glm::vec2& uv) { uv = readVector2Object(); });
                break;
            case Key::Active: voxel.active = readBool(); break;
            default: skipValue(kVoxelDepth + 1);
            }
        });
    }

    glm::vec3 readVector3() {
        // Starts from zero on each call, so a repeated key replaces the vector and does not merge
        // with it: "Position" given as {"x":1} and then as {"y":2} ends as (0, 2, 0).
        glm::vec3 value{0.0f};
        const char c = peek();
        if (c == 'n') {
            readNull();
            return value;
        }
        if (c != '{') fail(p_, "expected an object with x, y and z");
        readObject(kVoxelDepth + 1, [&](Key key) {
            if (key == Key::X) value.x = readFloat();
            else if (key == Key::Y) value.y = readFloat();
            else if (key == Key::Z) value.z = readFloat();
            else skipValue(kVoxelDepth + 2);
        });
        return value;
    }

    glm::vec2 readVector2Object() {
        glm::vec2 value{0.0f};
        // Needs no check for the opening brace, since readRecordList has made it and dealt with
        // null.
        readObject(kUvDepth, [&](Key key) {
            if (key == Key::X) value.x = readFloat();
            else if (key == Key::Y) value.y = readFloat();
            else skipValue(kUvDepth + 1);
        });
        return value;
    }

    bool readBool() {
        // Null reads as false; numbers and quoted words are refused.
        const char c = peek();
        if (c == 't') {
            readLiteral("true", "expected true or false");
            return true;
        }
        if (c == 'f' || c == 'n') {
            readLiteral(c == 'f' ? "false" : "null", "expected true or false");
            return false;
        }
        fail(p_, "expected true or false");
    }

    void readNull() { readLiteral("null", "expected a value"); }

    // Callers choose the word by its first letter alone, so the whole word is compared here, after
    // checking that enough bytes remain. What follows it is left to the caller's separator check:
    // "nullx" fails at the x.
    void readLiteral(std::string_view word, const char* otherwise) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            fail(p_, otherwise);
        p_ += word.size();
    }

    // The number that starts here, checked against JSON's grammar before it is converted.
    float readFloat() {
        if (peek() == 'n') {
            readNull();
            return 0.0f;
        }
        const char* start = p_;
        // The grammar is checked first because from_chars accepts forms that JSON forbids, such as
        // "inf", "nan" and leading zeros.
        const char* q = scanNumber();
        double value = 0.0;
        const auto [stop, error] = std::from_chars(start, q, value);
        // from_chars reports the same error for too large and too small and leaves value
        // untouched, so isTiny has to tell them apart. A tiny number becomes zero with its sign
        // kept.
        if (error == std::errc::result_out_of_range) {
            if (!isTiny(start, q)) fail(start, "number out of range for a 32-bit float");
            value = *start == '-' ? -0.0 : 0.0;
        } else if (error != std::errc() || stop != q) {
            fail(start, "expected a number");
        }
        // Beyond this the nearest float is infinite.
        if (std::fabs(value) >= 0x1.ffffffp+127) fail(start, "number out of range for a 32-bit float");
        // Moved only on success, so the range errors above point at the number's start.
        p_ = q;
        // The value lies below the midpoint between the largest float and 2^128, so the rounding
        // here cannot reach infinity.
        return static_cast<float>(value);
    }

    // Advances past a JSON number (minus, integer without leading zeros, fraction, exponent).
    [[gnu::always_inline]] const char* scanNumber() {
        // Works on a copy of the cursor and returns the end of the number; moving p_ is up to the
        // caller.
        const char* q = p_;
        if (q < end_ && *q == '-') ++q;
        // Also where a byte that starts no JSON value ends up, since skipValue sends whatever it
        // does not recognise here.
        if (q == end_ || !isDigit(*q)) fail(p_, "expected a value");
        // A leading zero ends the integer part. In "012" the scan stops after the 0 and the
        // caller's separator check fails at the 1.
        if (*q == '0') ++q;
        else
            while (q < end_ && isDigit(*q)) ++q;
        if (q < end_ && *q == '.') {
            ++q;
            if (q == end_ || !isDigit(*q)) fail(q, "expected a digit after '.'");
            while (q < end_ && isDigit(*q)) ++q;
        }
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            ++q;
            if (q < end_ && (*q == '+' || *q == '-')) ++q;
            if (q == end_ || !isDigit(*q)) fail(q, "expected a digit in the exponent");
            while (q < end_ && isDigit(*q)) ++q;
        }
        return q;
    }

    // Whether a number too extreme for a double is too small (it then reads as zero) rather than too
    // large: the place of its first significant digit plus its exponent.
    static bool isTiny(const char* start, const char* stop) {
        const char* q = start;
        if (*q == '-') ++q;
        // For "0.0001e-400" the three zeros after the point give -3, and with the exponent -403,
        // so it is tiny. For "123e400" the three integer digits give 3, the sum is 403, and it is
        // too large.
        long long magnitude = 0; // decimal exponent of the first significant digit, roughly
        bool significant = false;
        bool fraction = false;
        for (; q < stop && *q != 'e' && *q != 'E'; ++q) {
            if (*q == '.') {
                fraction = true;
                continue;
            }
            if (!significant && *q == '0') {
                if (fraction) --magnitude;
                continue;
            }
            significant = true;
            if (!fraction) ++magnitude;
        }
        long long exponent = 0;
        if (q < stop) {
            ++q;
            const bool negative = *q == '-';
            if (*q == '+' || *q == '-') ++q;
            // The cap keeps an exponent of any length from overflowing: the product stays near
            // 10^13 at most, well within a long long.
            for (; q < stop; ++q) exponent = std::min(exponent * 10 + (*q - '0'), 1'000'000'000'000LL);
            if (negative) exponent = -exponent;
        }
        return magnitude + exponent < 0;
    }

    Key readKey() {
        ++p_; // opening quote
        const char* start = p_;
        while (p_ < end_) {
            const char c = *p_;
            if (c == '"') {
                // A key without escapes is classified straight from the text, with no string
                // built.
                const Key key = classify(std::string_view(start, static_cast<std::size_t>(p_ - start)));
                ++p_;
                return key;
            }
            if (c == '\\') {
                p_ = start - 1;
                std::string decoded;
                readString(&decoded);
                return classify(decoded);
            }
            // The cast matters where char is signed: bytes from 0x80 up would be negative and be
            // taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) fail(p_, "control character in a string");
            if (static_cast<unsigned char>(c) >= 0x80) skipUtf8();
            else ++p_;
        }
        fail(p_, "unterminated string");
    }

    // A whole string from its opening quote; its decoded text goes to `decoded` when given.
    void readString(std::string* decoded) {
        ++p_;
        while (p_ < end_) {
            const char c = *p_;
            if (c == '"') {
                ++p_;
                return;
            }
            if (static_cast<unsigned char>(c) < 0x20) fail(p_, "control character in a string");
            if (c == '\\') {
                // Moves the cursor past the escape and appends the decoded text itself, hence the
                // continue.
                readEscape(decoded);
                continue;
            }
            const char* from = p_;
            if (static_cast<unsigned char>(c) >= 0x80) skipUtf8();
            else ++p_;
            // Copies one ASCII byte or one whole multi-byte sequence, unchanged.
            if (decoded) decoded->append(from, p_);
        }
        fail(p_, "unterminated string");
    }

    void readEscape(std::string* decoded) {
        // Kept at the backslash, so an error anywhere in the escape, even in the second half of a
        // surrogate pair, points at its start.
        const char* at = p_;
        if (end_ - p_ < 2) fail(at, "unterminated string");
        const char kind = p_[1];
        p_ += 2;
        char plain = 0;
        switch (kind) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
            std::uint32_t code = readHex4(at);
            // A low surrogate may only come second, so one met here has no partner.
            if (code >= 0xDC00 && code <= 0xDFFF) fail(at, "unpaired surrogate in a string");
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') fail(at, "unpaired surrogate in a string");
                p_ += 2;
                const std::uint32_t low = readHex4(at);
                if (low < 0xDC00 || low > 0xDFFF) fail(at, "unpaired surrogate in a string");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            // The checks above run even when nothing is kept, so skipped strings are held to the
            // same rules.
            if (decoded) appendUtf8(*decoded, code);
            return;
        }
        default: fail(at, "unknown escape in a string");
        }
        if (decoded) decoded->push_back(plain);
    }

    // Expects the cursor on the first digit and moves it past all four only when they are valid;
    // `escape` serves only to place the error.
    std::uint32_t readHex4(const char* escape) {
        if (end_ - p_ < 4) fail(escape, "expected four hex digits after \\u");
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = p_[i];
            std::uint32_t digit;
            if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else fail(escape, "expected four hex digits after \\u");
            code = code * 16 + digit;
        }
        p_ += 4;
        return code;
    }

    // Expects a code point that is not a surrogate, which readEscape has made sure of. The lead
    // byte marks the length and each later byte carries six bits: 0xE9 becomes C3 A9, and 0x20AC
    // becomes E2 82 AC.
    static void appendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // One multi-byte UTF-8 sequence, checked for overlong forms, surrogates and the range limit.
    void skipUtf8() {
        const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        const unsigned char lead = byte(0);
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        // Starts at C2 because C0 and C1 could only begin overlong forms. Stray continuation bytes
        // and leads above F4 match no branch and fail.
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 followed by less than A0 would encode a value below 0x800, which fits in two
            // bytes. ED followed by more than 9F would be a surrogate.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 followed by less than 90 would encode a value that fits in three bytes; F4
            // followed by more than 8F would pass 0x10FFFF.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            fail(p_, "invalid UTF-8 in a string");
        }
        // Must come before the later bytes are looked at, or a sequence cut off by the end of the
        // text would be read past it.
        if (end_ - p_ < length) fail(p_, "invalid UTF-8 in a string");
        if (byte(1) < low || byte(1) > high) fail(p_, "invalid UTF-8 in a string");
        for (int i = 2; i < length; ++i)
            if ((byte(i) & 0xC0) != 0x80) fail(p_, "invalid UTF-8 in a string");
        p_ += length;
    }

    // Any JSON value, checked but not kept.
    void skipValue(int depth) {
        // The first byte decides the kind of value. Nested keys go through readKey like known
        // ones, so their strings are checked too and only the result is ignored.
        switch (peek()) {
        case '{':
            readObject(depth, [&](Key) { skipValue(depth + 1); });
            return;
        case '[':
            readArray(depth, [&] { skipValue(depth + 1); });
            return;
        case '"': readString(nullptr); return;
        case 't': readLiteral("true", "expected a value"); return;
        case 'f': readLiteral("false", "expected a value"); return;
        case 'n': readNull(); return;
        default: p_ = scanNumber();
        }
    }

    // These three point into the caller's text, which must outlive the parser. The cursor moves
    // between begin_ and end_, and end_ itself is not readable.
    const char* begin_;
    const char* p_;
    const char* end_;
    State state_ = State::Start;
    // Stays set for the rest of the document once the first list has been named, even if that list
    // was null.
    bool seenList_ = false;
    // In the chunk list being read (a repeated list starts them over).
    std::size_t chunks_ = 0;
    std::size_t voxels_ = 0;
};

} // namespace

struct MonsterDocumentReader::Stream::State {
    explicit State(std::string_view text) : parser(text) {}
    Parser parser;
};

MonsterDocumentReader::Stream::Stream(std::string_view text) : state_(std::make_unique<State>(text)) {
    // This already moves past leading whitespace, so position() can be above zero before the first
    // step.
    empty_ = state_->parser.onlySpaceLeft();
}

// Defined here because the unique_ptr needs the complete State to delete it, and the header only
// declares it.
MonsterDocumentReader::Stream::~Stream() = default;

MonsterDocumentReader::Stream::Step MonsterDocumentReader::Stream::next(MonsterDataVoxel& chunk) {
    // Both outcomes are final. After a failure the parser has stopped mid-value, so it is not
    // resumed and the first error stays in place.
    if (empty_ || failed_) return empty_ ? Step::End : Step::Failed;
    try {
        bool again = false;
        const bool read = state_->parser.nextChunk(chunk, again);
        // Kept until takeRestart() collects it, and raised on the End step too, when the repeated
        // list held no chunks.
        restarted_ = restarted_ || again;
        return read ? Step::Chunk : Step::End;
    } catch (const Failure& failure) {
        // The caller's chunk may be partly filled at this point; its contents count only when the
        // step is Chunk.
        failed_ = true;
        error_ = {failure.offset, failure.message};
        return Step::Failed;
    }
}

std::size_t MonsterDocumentReader::Stream::position() const { return state_->parser.position(); }

// Reading the flag also clears it. The caller needs to ask after a step and before storing that
// step's chunk, and once more at End, or chunks of a replaced list would remain.
bool MonsterDocumentReader::Stream::takeRestart() {
    const bool was = restarted_;
    restarted_ = false;
    return was;
}

std::optional<MonsterData> MonsterDocumentReader::read(std::string_view text, MonsterDocumentError* error) {
    // Cleared up front, so an empty text leaves no message from an earlier call.
    if (error) *error = {};
    Parser parser(text);
    if (parser.onlySpaceLeft()) return std::nullopt;
    try {
        return parser.readMonster();
    } catch (const Failure& failure) {
        // The chunks read before the error are dropped with the unfinished monster, so a result is
        // complete or absent.
        if (error) *error = {failure.offset, failure.message};
        return std::nullopt;
    }
}

} // namespace Quirn::Common
