#pragma once
#include "engine/storage/JsonValue.h"

#include <string_view>

// One level's object in the run report while the recorders fill it: the columns every level has, then
// "figures", the features' own figures by name in the order they first arrived. The column order is
// the file's, so it is fixed here rather than by which recorder happens to write first.
class ReportLevel {
public:
    ReportLevel();

    // A column's value. Only the report's columns exist: another name is a bug and throws.
    void set(std::string_view column, engine::JsonValue value);
    // The column's value (null before a recorder set it, or for a name that is not a column).
    const engine::JsonValue& column(std::string_view name) const;

    const engine::JsonValue& figures() const;
    bool hasFigure(std::string_view name) const;
    void setFigure(std::string_view name, engine::JsonValue value);
    // Adds to a list figure, starting the list on first use.
    void appendFigure(std::string_view name, engine::JsonValue value);
    // Adds one to a count figure, starting it at 1.
    void countFigure(std::string_view name);

    // The whole object as the report writes it.
    const engine::JsonValue& json() const { return object_; }

private:
    engine::JsonValue& editFigures();

    engine::JsonValue object_;
};
