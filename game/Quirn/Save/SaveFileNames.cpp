/*
 * Builds the generic type names the save files carry and reduces such names to a form without
 * assemblies. The builders nest bracketed, assembly-qualified arguments inside the generic type's
 * own brackets. withoutAssemblies undoes the qualification through the recursive reduceType, so
 * that names qualified with different core libraries compare equal.
 */
#include "Quirn/Save/SaveFileNames.h"

namespace Quirn::Common::SaveFileNames {

namespace {

std::string qualified(std::string_view type) {
    return "[" + std::string(type) + ", " + std::string(coreLibrary) + "]";
}

// Includes the outer brackets of the argument list, so callers append it directly to the generic
// name; qualified adds only the brackets around one argument.
std::string intArguments() { return "[" + qualified("System.Int32") + "," + qualified("System.Int32") + "]"; }

constexpr std::size_t malformed = std::string_view::npos;
constexpr int deepestNesting = 8;

// Appends the reduced form of the type name starting at `pos`; returns the position after it.
std::size_t reduceType(std::string_view name, std::size_t pos, std::string& out, int depth) {
    // Bounds the recursion, since the name may come from a file. The outermost type has depth 0,
    // so arguments may nest eight levels deep.
    if (depth > deepestNesting) {
        return malformed;
    }
    // False for positions past the end, including npos, so a failed search or truncated name ends
    // up as malformed without separate checks.
    auto at = [&](std::size_t i, char c) { return i < name.size() && name[i] == c; };
    while (pos < name.size() && name[pos] != '[' && name[pos] != ',' && name[pos] != ']') {
        out += name[pos++];
    }
    // A loop, because an argument list can be followed by array suffixes, as in "A`1[[X]][]". A
    // second '[' right after the first marks an argument list; anything else is an array suffix,
    // copied unchanged.
    while (at(pos, '[')) {
        if (!at(pos + 1, '[')) {
            // Array suffix such as "[]" or "[,]".
            while (pos < name.size() && name[pos] != ']') {
                out += name[pos++];
            }
            if (pos == name.size()) {
                return malformed;
            }
            out += name[pos++];
            continue;
        }
        out += name[pos++];
        for (;;) {
            if (!at(pos, '[')) {
                return malformed;
            }
            out += name[pos++];
            // For "[X, lib]" the call appends "X" and stops at the comma; the search below then
            // skips ", lib" without copying it, and the closing bracket is copied.
            pos = reduceType(name, pos, out, depth + 1);
            if (pos == malformed) {
                return malformed;
            }
            if (at(pos, ',')) {
                pos = name.find(']', pos); // assembly display names hold no brackets
            }
            if (!at(pos, ']')) {
                return malformed;
            }
            out += name[pos++];
            if (!at(pos, ',')) {
                break;
            }
            out += name[pos++];
        }
        if (!at(pos, ']')) {
            return malformed;
        }
        out += name[pos++];
    }
    return pos;
}

} // namespace

std::string floatList() { return "System.Collections.Generic.List`1[" + qualified("System.Single") + "]"; }
std::string intDictionary() { return "System.Collections.Generic.Dictionary`2" + intArguments(); }
std::string intComparer() {
    return "System.Collections.Generic.GenericEqualityComparer`1[" + qualified("System.Int32") + "]";
}
std::string intPair() { return "System.Collections.Generic.KeyValuePair`2" + intArguments(); }
std::string intPairArray() { return intPair() + "[]"; }

std::string withoutAssemblies(std::string_view typeName) {
    std::string reduced;
    reduced.reserve(typeName.size());
    // A malformed name, or one with text left over such as "A, lib", is returned unchanged rather
    // than half reduced.
    if (reduceType(typeName, 0, reduced, 0) != typeName.size()) {
        return std::string(typeName);
    }
    return reduced;
}

// Without a comma the whole text is the name. The result is a view into displayName and must not
// outlive it.
std::string_view simpleLibraryName(std::string_view displayName) {
    std::string_view name = displayName.substr(0, displayName.find(','));
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    return name;
}

} // namespace Quirn::Common::SaveFileNames
