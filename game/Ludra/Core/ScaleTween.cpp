/*
 * Supplies the base tween's start, blend and end steps by setting the object's local scale.
 */
#include "Ludra/Core/ScaleTween.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace Ludra::Core {

void ScaleTween::describe(engine::Fields<ScaleTween>& f) {
    f.base<CurveTween>();
    f.field("initialScale", &ScaleTween::initialScale);
    f.field("finalScale", &ScaleTween::finalScale);
    f.field("loop", &ScaleTween::loop);
}

void ScaleTween::ApplyStart() { transform().setLocalScale(initialScale); }

// Linear on each axis: from 2 to 4, a share of 0.25 gives 2 + 2 * 0.25 = 2.5.
void ScaleTween::Apply(float share) { transform().setLocalScale(initialScale + (finalScale - initialScale) * share); }

void ScaleTween::ApplyEnd() { transform().setLocalScale(finalScale); }

} // namespace Ludra::Core

ENGINE_COMPONENT(Ludra::Core::ScaleTween, "ScaleTween");
