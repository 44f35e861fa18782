/*
 * Reads typed settings out of a JSON object, with errors that name the setting's dotted path. Each
 * getter goes through at, which fails on a missing key, then checks the value's type and range.
 * The forms with a fallback use it only when the key is absent, so a present but malformed value
 * still throws. child wraps a nested object with its path extended, and fail builds every message.
 */
#include "source_values.h"

#include <stdexcept>

namespace velmora::effectbuild {

QColor parse_colour(const std::string& text) {
    const QString s = QString::fromStdString(text);
    // The length counts the '#': 7 characters for #rrggbb, 9 for #rrggbbaa.
    if ((s.size() != 7 && s.size() != 9) || !s.startsWith(QLatin1Char('#')))
        throw std::runtime_error("colour \"" + text + "\" is not #rrggbb or #rrggbbaa");
    bool ok = false;
    const uint value = s.mid(1).toUInt(&ok, 16);
    if (!ok)
        throw std::runtime_error("colour \"" + text + "\" is not hexadecimal");
    if (s.size() == 7)
        return QColor::fromRgb(value >> 16 & 0xff, value >> 8 & 0xff, value & 0xff);
    // In the 9-character form alpha is the last byte: #ff000080 is red at alpha 128.
    return QColor::fromRgb(value >> 24 & 0xff, value >> 16 & 0xff, value >> 8 & 0xff, value & 0xff);
}

// An empty where_ marks the top level, and messages then name the key alone.
SourceValues::SourceValues(const json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object())
        throw std::runtime_error((where_.empty() ? std::string("the source") : where_) + " is not a JSON object");
}

void SourceValues::fail(const std::string& key, const std::string& why) const {
    // Always throws: with where_ "glow" and key "size", the message starts with "glow.size".
    throw std::runtime_error("\"" + (where_.empty() ? key : where_ + "." + key) + "\" " + why);
}

const json& SourceValues::at(const std::string& key) const {
    if (!object_.contains(key))
        fail(key, "is missing");
    return object_.at(key);
}

double SourceValues::number(const std::string& key) const {
    const json& v = at(key);
    if (!v.is_number())
        fail(key, "is not a number");
    return v.get<double>();
}

double SourceValues::number(const std::string& key, double fallback) const {
    return has(key) ? number(key) : fallback;
}

int SourceValues::integer(const std::string& key, int low, int high) const {
    const json& v = at(key);
    if (!v.is_number_integer())
        fail(key, "is not a whole number");
    // Read as long long so a large value is compared with the bounds before it is narrowed: 0
    // against 1 .. 600 gives "is 0, not from 1 to 600".
    const auto n = v.get<long long>();
    if (n < low || n > high)
        fail(key, "is " + std::to_string(n) + ", not from " + std::to_string(low) + " to " + std::to_string(high));
    return int(n);
}

int SourceValues::integer(const std::string& key, int low, int high, int fallback) const {
    return has(key) ? integer(key, low, high) : fallback;
}

std::string SourceValues::text(const std::string& key) const {
    const json& v = at(key);
    if (!v.is_string())
        fail(key, "is not a text");
    return v.get<std::string>();
}

std::string SourceValues::text(const std::string& key, const std::string& fallback) const {
    return has(key) ? text(key) : fallback;
}

QColor SourceValues::colour(const std::string& key) const {
    try {
        // parse_colour's message is rethrown with the key's path; fail never returns.
        return parse_colour(text(key));
    } catch (const std::runtime_error& e) {
        fail(key, e.what());
    }
}

QColor SourceValues::colour(const std::string& key, const QColor& fallback) const {
    return has(key) ? colour(key) : fallback;
}

std::pair<double, double> SourceValues::range(const std::string& key) const {
    const json& v = at(key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        fail(key, "is not a pair [low, high] of numbers");
    const double low = v[0].get<double>(), high = v[1].get<double>();
    // Equal ends are allowed, giving a single value.
    if (low > high)
        fail(key, "has its low end above its high end");
    return {low, high};
}

std::pair<double, double> SourceValues::range(const std::string& key, std::pair<double, double> fallback) const {
    return has(key) ? range(key) : fallback;
}

std::vector<QColor> SourceValues::colours(const std::string& key) const {
    const json& v = at(key);
    // An empty list is refused, and every entry must parse as a colour.
    if (!v.is_array() || v.empty())
        fail(key, "is not a list of colours");
    std::vector<QColor> out;
    for (const json& c : v) {
        if (!c.is_string())
            fail(key, "holds something that is not a colour");
        try {
            out.push_back(parse_colour(c.get<std::string>()));
        } catch (const std::runtime_error& e) {
            fail(key, e.what());
        }
    }
    return out;
}

SourceValues SourceValues::child(const std::string& key) const {
    // The nested value's own constructor check throws if it is not an object.
    return SourceValues(at(key), where_.empty() ? key : where_ + "." + key);
}

} // namespace velmora::effectbuild
