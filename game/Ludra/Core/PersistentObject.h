#pragma once
// A record kept as JSON text under one key. The record type supplies its own codec:
//   void toJson(engine::JsonWriter&) const;   static T fromJson(const engine::JsonValue&);
#include "Ludra/Core/PersistentProperty.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/JsonWriter.h"
#include "engine/storage/SettingsStore.h"

#include <exception>
#include <optional>
#include <string>

namespace Ludra::Core {

template <class T> class PersistentObject : public PersistentProperty<std::optional<T>> {
    using Base = PersistentProperty<std::optional<T>>;

public:
    explicit PersistentObject(std::string key) : Base(std::move(key), std::nullopt) {}
    PersistentObject(std::string key, std::optional<T> defaultValue) : Base(std::move(key), std::move(defaultValue)) {}

protected:
    // Text that cannot be read is logged and answered with the default, so one bad value never
    // takes the feature down with it.
    std::optional<T> OnRetrieveValue() override {
        auto& store = engine::SettingsStore::instance();
        if (!store.hasKey(this->key)) {
            return this->defaultValue;
        }
        const std::string text = store.getString(this->key);
        if (text.empty()) {
            return this->defaultValue;
        }
        std::string error;
        const auto document = engine::JsonReader::parse(text, &error);
        if (!document || !document->isObject()) {
            engine::log::error("Stored value \"{}\" is not a readable record ({}); using the default", this->key,
                               error.empty() ? "not a JSON object" : error);
            return this->defaultValue;
        }
        try {
            return T::fromJson(*document);
        } catch (const std::exception& failure) {
            engine::log::error("Stored value \"{}\" could not be decoded ({}); using the default", this->key,
                               failure.what());
            return this->defaultValue;
        }
    }

    // An empty optional is stored as an empty string, which reads back as the default.
    void OnSaveValue(const std::optional<T>& newValue) override {
        if (!newValue) {
            engine::SettingsStore::instance().setString(this->key, "");
            return;
        }
        engine::JsonWriter writer;
        newValue->toJson(writer);
        engine::SettingsStore::instance().setString(this->key, writer.take());
    }
};

} // namespace Ludra::Core
