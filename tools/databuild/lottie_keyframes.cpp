/*
 * Turns keyframe lists into Lottie property JSON and also evaluates them. Each ease maps to a
 * fixed pair of cubic Bezier tangents. animated_property writes each key with its own value as
 * start, the next key's value as end and the key's tangents, and closes the list with a bare final
 * key. value_at runs the same tangents through eased(), so computed values follow the curves that
 * are written out. Every written number passes through tidy first.
 */
#include "lottie_keyframes.h"

#include <cmath>
#include <stdexcept>

namespace velmora::databuild {
namespace {

// Control points of one segment in Lottie's unit ease square: `out` leaves the segment's start key
// and `in` arrives at its end key.
struct Tangents {
    double out_x, out_y, in_x, in_y;
};

Tangents tangents_of(Ease ease) {
    switch (ease) {
    case Ease::Linear: return {0.0, 0.0, 1.0, 1.0};
    case Ease::Smooth: return {0.45, 0.0, 0.25, 1.0};
    case Ease::Out: return {0.16, 1.0, 0.3, 1.0};
    case Ease::In: return {0.55, 0.0, 0.85, 0.3};
    case Ease::Back: return {0.34, 1.45, 0.64, 1.0};
    // Hold has linear tangents: the "h" flag that one_keyframe adds, not these numbers, keeps the
    // value still.
    case Ease::Hold: return {0.0, 0.0, 1.0, 1.0};
    }
    // Reached only for a value outside the listed enumerators.
    return {0.0, 0.0, 1.0, 1.0};
}

json value_json(const std::vector<double>& v) {
    return tidy_vector(v);
}

// The ease stored on `key` governs the span from `key` to `next`. The tangents go out as one-item
// arrays under "x" and "y".
json one_keyframe(const Keyframe& key, const Keyframe& next) {
    const Tangents t = tangents_of(key.ease);
    json k = {{"t", tidy(key.frame)}, {"s", value_json(key.value)}, {"e", value_json(next.value)},
              {"o", {{"x", {t.out_x}}, {"y", {t.out_y}}}},
              {"i", {{"x", {t.in_x}}, {"y", {t.in_y}}}}};
    if (key.ease == Ease::Hold)
        k["h"] = 1;
    return k;
}

// A data source may give a plain number for a one-dimensional value, and it becomes a one-item
// vector.
std::vector<double> numbers_of(const json& v) {
    if (v.is_number())
        return {v.get<double>()};
    return v.get<std::vector<double>>();
}

// Progress 0..1 along a segment that starts at a key of `ease`, at time fraction `x`: the cubic
// Bezier from (0,0) to (1,1) with the ease's tangents, solved for x by bisection.
double eased(Ease ease, double x) {
    if (ease == Ease::Hold)
        return 0;
    const Tangents t = tangents_of(ease);
    auto bezier = [](double p1, double p2, double u) {
        const double v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    double lo = 0, hi = 1;
    // The x controls of every ease lie within 0..1, so x rises steadily with u and bisection finds
    // the u whose x is the time fraction. Fifty halvings leave an interval of about 1e-15.
    for (int i = 0; i < 50; ++i) {
        const double mid = (lo + hi) / 2;
        (bezier(t.out_x, t.in_x, mid) < x ? lo : hi) = mid;
    }
    // For Linear the x and y controls are equal, so the progress equals `x`. Back's out_y of 1.45
    // lets progress pass 1, which overshoots the next value.
    return bezier(t.out_y, t.in_y, (lo + hi) / 2);
}

} // namespace

std::vector<double> value_at(const std::vector<Keyframe>& keys, double frame) {
    if (keys.empty())
        throw std::runtime_error("a property needs at least one keyframe");
    if (frame <= keys.front().frame)
        return keys.front().value;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Keyframe& a = keys[i];
        const Keyframe& b = keys[i + 1];
        // Skips every segment ending at or before `frame`. The first segment that ends after it is
        // the one containing it, because earlier frames returned above.
        if (frame >= b.frame)
            continue;
        // Keys at 0 (value 0, Linear) and 10 (value 100), frame 5: fraction 0.5, progress 0.5,
        // value 50.
        const double p = eased(a.ease, (frame - a.frame) / (b.frame - a.frame));
        std::vector<double> v = a.value;
        // Only items present in both values are blended, and extra items of the start value keep
        // their start.
        for (size_t k = 0; k < v.size() && k < b.value.size(); ++k)
            v[k] += (b.value[k] - v[k]) * p;
        return v;
    }
    // At or after the last key's frame the last value holds.
    return keys.back().value;
}

Ease ease_from_name(const std::string& name) {
    if (name == "linear") return Ease::Linear;
    if (name == "smooth") return Ease::Smooth;
    if (name == "out") return Ease::Out;
    if (name == "in") return Ease::In;
    if (name == "back") return Ease::Back;
    if (name == "hold") return Ease::Hold;
    throw std::runtime_error("unknown ease \"" + name + "\"");
}

double tidy(double v) {
    // Example: 12.36 becomes 12.4 and 7.04 becomes 7.
    const double r = std::round(v * 10.0) / 10.0;
    return r == 0.0 ? 0.0 : r; // no "-0"
}

json tidy_vector(const std::vector<double>& v) {
    json out = json::array();
    for (double x : v)
        out.push_back(tidy(x));
    return out;
}

json static_property(const std::vector<double>& value) {
    // A one-item vector is written as a scalar "k", not a one-item array.
    if (value.size() == 1)
        return static_property(value.front());
    return {{"a", 0}, {"k", tidy_vector(value)}};
}

json static_property(double value) {
    return {{"a", 0}, {"k", tidy(value)}};
}

json animated_property(const std::vector<Keyframe>& keys) {
    if (keys.empty())
        throw std::runtime_error("a property needs at least one keyframe");
    // A single key is written as a static value, so its ease is dropped.
    if (keys.size() == 1)
        return static_property(keys.front().value);
    json list = json::array();
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        list.push_back(one_keyframe(keys[i], keys[i + 1]));
    // The last key carries only its time and value, since no segment starts there.
    list.push_back({{"t", tidy(keys.back().frame)}, {"s", value_json(keys.back().value)}});
    return {{"a", 1}, {"k", list}};
}

std::vector<Keyframe> keyframes_from_json(const json& list) {
    std::vector<Keyframe> keys;
    for (const json& item : list) {
        Keyframe key;
        key.frame = item.at(0).get<double>();
        key.value = numbers_of(item.at(1));
        // Without a third item the key keeps the default Smooth ease.
        if (item.size() > 2)
            key.ease = ease_from_name(item.at(2).get<std::string>());
        // Equal frames are rejected too, so each key's frame is strictly greater than the one
        // before.
        if (!keys.empty() && key.frame <= keys.back().frame)
            throw std::runtime_error("keyframes must be in increasing frame order");
        keys.push_back(std::move(key));
    }
    return keys;
}

// Items beyond the length of `factor` stay unscaled. An opacity key of 80 with factor [0.35]
// becomes 28.
std::vector<Keyframe> scaled_keys(std::vector<Keyframe> keys, const std::vector<double>& factor) {
    for (Keyframe& key : keys)
        for (size_t i = 0; i < key.value.size() && i < factor.size(); ++i)
            key.value[i] *= factor[i];
    return keys;
}

} // namespace velmora::databuild
