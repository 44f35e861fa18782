#pragma once

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace velmora::test {

using LottieJson = nlohmann::ordered_json;

// A slot of a fixture movie: its picture shown still at 100 %, centred at (x, y).
struct FixtureSlot {
    std::string name;
    int width = 0, height = 0;
    double x = 960, y = 540;
};

inline LottieJson fixture_transform(double x, double y, double anchor_x, double anchor_y) {
    return {{"o", {{"a", 0}, {"k", 100}}}, {"r", {{"a", 0}, {"k", 0}}}, {"p", {{"a", 0}, {"k", {x, y}}}},
            {"a", {{"a", 0}, {"k", {anchor_x, anchor_y}}}}, {"s", {{"a", 0}, {"k", {100, 100}}}}};
}

inline LottieJson fixture_image_layer(const std::string& name, const std::string& asset, double x, double y,
                                      int width, int height, int op) {
    return {{"ddd", 0}, {"ind", 0}, {"ty", 2}, {"nm", name}, {"sr", 1},
            {"ks", fixture_transform(x, y, width / 2.0, height / 2.0)}, {"ao", 0}, {"ip", 0}, {"op", op},
            {"st", 0}, {"bm", 0}, {"refId", asset}};
}

inline LottieJson fixture_asset(const std::string& id, int width, int height, const std::string& folder,
                                const std::string& file) {
    return {{"id", id}, {"w", width}, {"h", height}, {"u", folder}, {"p", file}, {"e", 0}};
}

// A movie that serves as a template, as a designer's tool writes one: 1920 x 1080 at 25 frames a
// second, `frames` long, the load-check marker and the `key=value` comments of `markers`, the
// previous frame over the first ten frames, the slots, and the background at the bottom.
inline LottieJson fixture_template_movie(const std::vector<FixtureSlot>& slot_list,
                                         const std::vector<std::string>& markers = {}, int frames = 100) {
    LottieJson movie = {{"v", "5.7.4"}, {"fr", 25}, {"ip", 0}, {"op", frames}, {"w", 1920}, {"h", 1080},
                        {"nm", "fixture"}, {"ddd", 0}, {"assets", LottieJson::array()},
                        {"layers", LottieJson::array()}, {"markers", LottieJson::array()}};
    movie["markers"].push_back({{"tm", 0}, {"cm", "l_x_z_q_r_f_c_x_c=l_x_z_k_t_f_c_s_y_q_rx_c_w_j"}, {"dr", 0}});
    for (const std::string& comment : markers)
        movie["markers"].push_back({{"tm", 0}, {"cm", comment}, {"dr", 0}});
    movie["assets"].push_back(fixture_asset("picture_0", 1920, 1080, "../../pic/", "picture_0.jpg"));
    movie["layers"].push_back(fixture_image_layer("previous frame", "picture_0", 960, 540, 1920, 1080, 10));
    for (const FixtureSlot& slot : slot_list) {
        movie["assets"].push_back(fixture_asset(slot.name, slot.width, slot.height, "", slot.name + ".jpg"));
        movie["layers"].push_back(fixture_image_layer(slot.name, slot.name, slot.x, slot.y, slot.width, slot.height, frames));
    }
    movie["assets"].push_back(fixture_asset("wj_y_l_b_j", 1920, 1080, "", "wj_y_l_b_j.jpg"));
    movie["layers"].push_back(fixture_image_layer("wj_y_l_b_j", "wj_y_l_b_j", 960, 540, 1920, 1080, frames));
    int ind = 1;
    for (LottieJson& layer : movie["layers"])
        layer["ind"] = ind++;
    return movie;
}

// The marks every fixture template carries, so that it warns of nothing.
inline std::vector<std::string> fixture_marks() { return {"wxcs01=|20|60|", "wxcs02=|A|F|"}; }

} // namespace velmora::test
