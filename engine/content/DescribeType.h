#pragma once
// Lets a header declare its types' descriptions without pulling in the content module:
//   void describeType(Fields<Canvas>& fields); // defined in the module's registration file
// Every type described by a free describeType declares it in its own header, so each translation unit
// that describes or copies the type sees the same description (engine/content/Fields.h refuses a type
// with none).
namespace engine {

template <class T> class Fields;

} // namespace engine
