#pragma once

#include <string>
#include <utility>
#include <nlohmann/json.hpp>
#include <QColor>

namespace velmora::effectbuild {

using json = nlohmann::json;

// Typed reads of a source's JSON object that name the key at fault when a value is missing or
// of the wrong kind. Errors are std::runtime_error; the caller adds the file's name.
class SourceValues {
public:
    explicit SourceValues(const json& object, std::string where = {});

    const json& object() const { return object_; }
    bool has(const std::string& key) const { return object_.contains(key); }
    double number(const std::string& key) const;
    double number(const std::string& key, double fallback) const;
    int integer(const std::string& key, int low, int high) const;
    int integer(const std::string& key, int low, int high, int fallback) const;
    std::string text(const std::string& key) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    // "#rrggbb" or "#rrggbbaa".
    QColor colour(const std::string& key) const;
    QColor colour(const std::string& key, const QColor& fallback) const;
    // A pair [low, high] of numbers, low <= high.
    std::pair<double, double> range(const std::string& key) const;
    std::pair<double, double> range(const std::string& key, std::pair<double, double> fallback) const;
    std::vector<QColor> colours(const std::string& key) const;
    SourceValues child(const std::string& key) const;

private:
    const json& at(const std::string& key) const;
    [[noreturn]] void fail(const std::string& key, const std::string& why) const;

    const json& object_;
    std::string where_;
};

QColor parse_colour(const std::string& text);

} // namespace velmora::effectbuild
