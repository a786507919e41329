#pragma once
// Debugging dumps through the descriptions: compact JSON of a component's described fields, or of a
// whole object with its components and children.
#include <string>

namespace engine {

class Component;
class GameObject;
class JsonWriter;

std::string dumpComponent(const Component& component);
std::string dumpObject(const GameObject& object);

void writeComponent(JsonWriter& out, const Component& component);
void writeObject(JsonWriter& out, const GameObject& object);

} // namespace engine
