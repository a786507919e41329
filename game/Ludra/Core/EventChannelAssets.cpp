// The event channels load as configuration assets ("@config/....json" holding their fields), so
// documents can share one channel between objects.
#include "Ludra/Core/IntEventChannelSO.h"
#include "Ludra/Core/StringEventChannelSO.h"
#include "Ludra/Core/VoidEventChannelSO.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/Records.h"
#include "engine/core/Log.h"

#include <memory>

namespace Ludra::Core {

// The base is described too, so the notes load from the same document as eventData. Listeners are
// runtime state and are not among the fields.
void IntEventChannelSO::describe(engine::Fields<IntEventChannelSO>& f) {
    f.base<DescriptionSO>();
    f.field("eventData", &IntEventChannelSO::eventData);
}

void StringEventChannelSO::describe(engine::Fields<StringEventChannelSO>& f) {
    f.base<DescriptionSO>();
    f.field("eventData", &StringEventChannelSO::eventData);
}

namespace {

// Registers a loader that fills a new channel through its type's description. It returns true only
// so that the call can initialise a constant.
template <class T> bool registerChannel() {
    engine::AssetRegistry::registerLoader<T>([](const std::string& path) -> std::shared_ptr<T> {
        std::string shown;
        std::string why;
        const auto json = engine::RecordFile::read(path, shown, &why);
        if (!json) {
            engine::log::error("{}: {}", shown, why);
            return nullptr;
        }
        engine::ErrorContext errors(engine::ReadMode::Strict, shown);
        engine::ReadContext context{errors, nullptr};
        auto channel = std::make_shared<T>();
        // A channel that fails part way through reading is dropped, so callers get a fully read
        // one or null.
        if (!engine::descriptionOf<T>().readObject(channel.get(), *json, context)) {
            engine::log::error("{}", errors.message());
            return nullptr;
        }
        return channel;
    });
    return true;
}

// Initialising this constant is what runs the registrations. Each call returns true, so the &&
// chain goes on through all three types.
[[maybe_unused]] const bool registered =
    registerChannel<IntEventChannelSO>() && registerChannel<StringEventChannelSO>() && registerChannel<VoidEventChannelSO>();

} // namespace

} // namespace Ludra::Core
