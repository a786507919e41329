#pragma once
#include "engine/content/ErrorContext.h"
#include "engine/content/ReferenceResolver.h"

namespace engine {

// What a value codec needs while reading: where errors go and, inside a document, who settles references.
struct ReadContext {
    ErrorContext& errors;
    ReferenceResolver* references = nullptr; // null outside scene and template documents
};

} // namespace engine
