#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace Quirn::Common {

// Random names from the packaged list "Texts/NamesList" ({"names": [...]}), read once.
class NameGenerator {
public:
    struct NamesList {
        std::vector<std::string> names;
    };

    // Asked for more distinct names than the list holds.
    struct NotEnoughNames : std::runtime_error {
        NotEnoughNames() : std::runtime_error("Asking for more random names than there actually are!") {}
    };

    static const NamesList& CurrentNamesList();
    // One name, uniformly; empty (logged) when the list is empty.
    static std::string GetRandomName();
    // `nbNames` distinct entries in the order drawn; throws NotEnoughNames past the list's size.
    static std::vector<std::string> GetRandomNames(int nbNames);

    // Reads a list from its JSON text; a text that is not one gives an empty list (logged).
    static NamesList Parse(std::string_view json);
};

} // namespace Quirn::Common
