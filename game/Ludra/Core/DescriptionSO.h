#pragma once
// A configuration asset that carries editor notes about itself and nothing else.
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

#include <string>

namespace Ludra::Core {

class DescriptionSO : public engine::Asset {
public:
    static void describe(engine::Fields<DescriptionSO>& f) { f.field("m_Description", &DescriptionSO::m_Description); }

protected:
    std::string m_Description;
};

} // namespace Ludra::Core
