#pragma once
// Where a content read is and the first thing that went wrong there, as one message:
// "content/scenes/X.scene.json: object 'UI/levelText', component Text, field 'fontSize': expected a number".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Strict: an unknown key is an error (scene, template and configuration documents).
// Lenient: unknown keys are ignored (records read back from saved data).
enum class ReadMode { Strict, Lenient };

class ErrorContext {
public:
    explicit ErrorContext(ReadMode mode, std::string file = {});

    ReadMode mode() const { return mode_; }
    bool strict() const { return mode_ == ReadMode::Strict; }
    const std::string& file() const { return file_; }

    // Pops what it pushed when it goes out of scope.
    class Scope {
    public:
        explicit Scope(ErrorContext& context) : context_(&context) {}
        Scope(Scope&& other) noexcept : context_(other.context_) { other.context_ = nullptr; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Scope& operator=(Scope&&) = delete;
        ~Scope() {
            if (context_) context_->pop();
        }

    private:
        ErrorContext* context_;
    };

    // A part of the location written as it is ("object 'UI/levelText'", "component Text").
    [[nodiscard]] Scope label(std::string text);
    // Field names and element indices join into one path: field 'items[2].x'. The name must outlive
    // the scope (a field's or a JSON key's own string): the hot path of reading stores no copies.
    [[nodiscard]] Scope field(std::string_view name);
    [[nodiscard]] Scope index(std::size_t position);

    // The current location, without the file.
    std::string location() const;

    // Records the first error only (later ones are usually its consequences). Always returns false.
    bool fail(std::string_view reason);
    bool failAt(const std::string& location, std::string_view reason);

    bool failed() const { return !message_.empty(); }
    const std::string& message() const { return message_; }

private:
    struct Part {
        enum class Kind { Label, Field, Index } kind;
        std::string label;
        std::string_view name;
        std::size_t index = 0;
    };
    void pop() { parts_.pop_back(); }

    ReadMode mode_;
    std::string file_;
    std::vector<Part> parts_;
    std::string message_;
};

} // namespace engine
