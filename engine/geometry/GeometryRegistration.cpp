// What scene documents can say about the geometry module's components.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/geometry/MeshFilter.h"

namespace engine {

void describeType(Fields<MeshFilter>& f) { (void)f; }

} // namespace engine

ENGINE_COMPONENT(engine::MeshFilter, "MeshFilter");
