/*
 * Stores one level as a JSON object whose members the constructor lays down: each column as null,
 * then an empty figures object. Column writes replace values in place, so the order cannot shift,
 * while figures are added as they come.
 */
#include "app/autoplay/report/ReportLevel.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

constexpr std::string_view kFigures = "figures";

// The file's order; readers of old reports and diffs between runs rely on it.
constexpr std::array<std::string_view, 14> kColumns = {
    "level", "scene", "outcome", "coins", "coinsTotal", "coinsCredited", "runMoney",
    "boat", "chunksBroken", "shots", "time", "distance", "minX", "maxX"};

const engine::JsonValue kNull;

} // namespace

ReportLevel::ReportLevel() : object_(engine::JsonValue::object()) {
    for (std::string_view column : kColumns) object_.set(column, nullptr);
    object_.set(kFigures, engine::JsonValue::object());
}

void ReportLevel::set(std::string_view column, engine::JsonValue value) {
    // The figures member is refused like an unknown name, since a column write would wipe out what
    // the features have collected.
    engine::JsonValue* member = column == kFigures ? nullptr : object_.find(column);
    if (!member) throw std::logic_error("Run report: no column \"" + std::string(column) + "\"");
    *member = std::move(value);
}

const engine::JsonValue& ReportLevel::column(std::string_view name) const {
    // An unknown name reads as null here, where set throws; the shared kNull gives the returned
    // reference something lasting to point at.
    const engine::JsonValue* member = name == kFigures ? nullptr : object_.find(name);
    return member ? *member : kNull;
}

const engine::JsonValue& ReportLevel::figures() const { return *object_.find(kFigures); }

engine::JsonValue& ReportLevel::editFigures() { return *object_.find(kFigures); }

bool ReportLevel::hasFigure(std::string_view name) const { return figures().find(name) != nullptr; }

void ReportLevel::setFigure(std::string_view name, engine::JsonValue value) { editFigures().set(name, std::move(value)); }

void ReportLevel::appendFigure(std::string_view name, engine::JsonValue value) {
    engine::JsonValue& figures = editFigures();
    if (!figures.find(name)) figures.set(name, engine::JsonValue::array());
    // Looked up again, because the list may have been created just above.
    figures.find(name)->push(std::move(value));
}

void ReportLevel::countFigure(std::string_view name) {
    engine::JsonValue& figures = editFigures();
    // A missing count is taken as 0, so the first call writes 1 and the second 2.
    const engine::JsonValue* count = figures.find(name);
    figures.set(name, (count ? count->asInt64() : 0) + 1);
}
