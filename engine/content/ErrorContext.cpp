/*
 * Keeps the current read position as a stack of parts and turns it into text only when asked. Each
 * label, field or index call pushes one part and returns the Scope that pops it, so scopes must
 * end in reverse order of creation.
 */
#include "engine/content/ErrorContext.h"

namespace engine {

ErrorContext::ErrorContext(ReadMode mode, std::string file) : mode_(mode), file_(std::move(file)) {}

ErrorContext::Scope ErrorContext::label(std::string text) {
    parts_.push_back({Part::Kind::Label, std::move(text), {}, 0});
    return Scope(*this);
}

ErrorContext::Scope ErrorContext::field(std::string_view name) {
    parts_.push_back({Part::Kind::Field, {}, name, 0});
    return Scope(*this);
}

ErrorContext::Scope ErrorContext::index(std::size_t position) {
    parts_.push_back({Part::Kind::Index, {}, {}, position});
    return Scope(*this);
}

// Joins neighbouring fields and indices into one path and separates labels with commas. The parts
// label A, field items, index 2, field x give: A, field 'items[2].x'.
std::string ErrorContext::location() const {
    std::string text;
    std::string fieldPath;
    const auto flushField = [&] {
        if (fieldPath.empty()) return;
        if (!text.empty()) text += ", ";
        text += "field '" + fieldPath + "'";
        fieldPath.clear();
    };
    for (const Part& part : parts_) {
        switch (part.kind) {
        case Part::Kind::Label:
            // A label ends the field path gathered so far, which must be written first to keep the
            // order.
            flushField();
            if (!text.empty()) text += ", ";
            text += part.label;
            break;
        case Part::Kind::Field:
            if (!fieldPath.empty()) fieldPath += '.';
            fieldPath += part.name;
            break;
        case Part::Kind::Index:
            fieldPath += '[' + std::to_string(part.index) + ']';
            break;
        }
    }
    flushField();
    return text;
}

bool ErrorContext::fail(std::string_view reason) { return failAt(location(), reason); }

bool ErrorContext::failAt(const std::string& location, std::string_view reason) {
    // Keeps the first message, yet still returns false so callers can return the result directly.
    if (failed()) return false;
    std::string message = file_;
    if (!location.empty()) message += (message.empty() ? "" : ": ") + location;
    message += (message.empty() ? "" : ": ") + std::string(reason);
    message_ = std::move(message);
    return false;
}

} // namespace engine
