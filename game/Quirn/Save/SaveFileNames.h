#pragma once
// The type and member names the save files carry, shared by the writer and the reader.
#include <string>
#include <string_view>

namespace Quirn::Common::SaveFileNames {

inline constexpr std::string_view library = "Quirn, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view libraryName = "Quirn";
inline constexpr std::string_view playerClass = "Quirn.Common.PlayerData";
inline constexpr std::string_view gridClass = "Quirn.Common.GridData";

inline constexpr std::string_view coreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Full system type names as the writer spells them (generic arguments assembly-qualified).
std::string floatList();
std::string intDictionary();
std::string intComparer();
std::string intPair();
std::string intPairArray();

// The same names with every generic argument reduced to its type name, which is how the reader
// compares them: other runtimes qualify the arguments with other core-library names and versions.
inline constexpr std::string_view floatListKey = "System.Collections.Generic.List`1[[System.Single]]";
inline constexpr std::string_view intDictionaryKey =
    "System.Collections.Generic.Dictionary`2[[System.Int32],[System.Int32]]";
inline constexpr std::string_view intPairKey = "System.Collections.Generic.KeyValuePair`2[[System.Int32],[System.Int32]]";
inline constexpr std::string_view intPairArrayKey =
    "System.Collections.Generic.KeyValuePair`2[[System.Int32],[System.Int32]][]";

// "A.B`2[[X, lib],[Y, lib]]" -> "A.B`2[[X],[Y]]"; nested generic arguments are reduced too.
std::string withoutAssemblies(std::string_view typeName);

// "Quirn, Version=1.2.3.4, ..." -> "Quirn": libraries are matched by simple name only.
std::string_view simpleLibraryName(std::string_view displayName);

} // namespace Quirn::Common::SaveFileNames
