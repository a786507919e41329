#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;

// Document references ("#id", "#id/Type") point at objects that may not exist yet while a document
// is read; the reader hands each one here and it is settled once every object of the load exists.
class ReferenceResolver {
public:
    // Gets the object the id names; returns an error text, empty when the reference fits.
    using Assign = std::function<std::string(GameObject& target)>;

    virtual ~ReferenceResolver() = default;
    // `location` is where the reference was written, for the error message.
    virtual void defer(std::string id, Assign assign, std::string location) = 0;
};

} // namespace engine
