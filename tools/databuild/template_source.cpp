/*
 * Reads one template's JSON source into a TemplateSource and rejects any source that breaks its
 * rules. read_template_source fills the fields in order and checks each picture in read_picture.
 * It then runs check_pictures and check_marks and requires a non-empty template_class. is_slot
 * splits photo slots from derived pictures, and template_class and photo_counts both work from the
 * orientations in the picture list. Any failure inside the parse, a missing key included, is
 * rethrown with the path in front.
 */
#include "template_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velmora::databuild {
namespace {

constexpr int kFrameRate = 25;
constexpr int kMinSeconds = 4, kMaxSeconds = 10;

TemplatePicture read_picture(const json& j) {
    TemplatePicture p;
    p.name = j.at("name").get<std::string>();
    p.orientation = j.at("orientation").get<std::string>();
    p.width = j.at("width").get<int>();
    p.height = j.at("height").get<int>();
    if (p.orientation != "heng" && p.orientation != "shu" && p.orientation != "shuheng")
        throw std::runtime_error("picture " + p.name + ": orientation must be heng, shu or shuheng");
    // Width and height are bounded separately, so a 1080 x 1920 picture fails on its height.
    if (p.width <= 0 || p.height <= 0 || p.width > 1920 || p.height > 1080)
        throw std::runtime_error("picture " + p.name + ": size must lie within 1920 x 1080");
    return p;
}

void check_pictures(const TemplateSource& t) {
    if (t.pictures.empty())
        throw std::runtime_error("a template needs at least one picture");
    for (const TemplatePicture& p : t.pictures) {
        if (p.is_slot())
            continue;
        // A derived picture passes if any slot's name appears anywhere in its own name, e.g. slot
        // "a_1" covers "a_1_blur".
        const bool repeats_a_slot = std::any_of(t.pictures.begin(), t.pictures.end(), [&](const TemplatePicture& s) {
            return s.is_slot() && p.name.find(s.name) != std::string::npos;
        });
        if (!repeats_a_slot)
            throw std::runtime_error("derived picture " + p.name + " names no slot picture");
    }
}

void check_marks(const TemplateSource& t) {
    // A design that keeps no band free of its photo (one filling the frame) names no marks, and
    // automatic captions leave it out.
    if (t.marks.offsets.size() != t.marks.required.size())
        throw std::runtime_error("text marks: one offset per required mark");
    if (t.marks.offsets.empty() && !t.marks.optional.empty())
        throw std::runtime_error("text marks: optional marks need an offset to go with");
    // Offsets are frames counted from 0, so each must lie in 0 to frames - 1.
    for (int offset : t.marks.offsets)
        if (offset < 0 || offset >= t.frames)
            throw std::runtime_error("text mark offset " + std::to_string(offset) + " lies outside the movie");
}

} // namespace

bool TemplatePicture::is_slot() const {
    // Exactly one underscore: "a_1" is a slot, while "a" and "a_1_b" are not.
    return std::count(name.begin(), name.end(), '_') == 1;
}

std::string TemplateSource::template_class() const {
    int heng = 0, shu = 0;
    for (const TemplatePicture& p : pictures) {
        heng += p.orientation == "heng";
        shu += p.orientation == "shu";
    }
    // Derived pictures count here too; a lone picture gives its own orientation, the only way
    // "shuheng" is returned.
    if (pictures.size() == 1)
        return pictures.front().orientation;
    // With several pictures, one "heng" and one "shu" give "gaojimoban", as do two of either; one
    // "heng" with one "shuheng" gives "", and loading then fails.
    if ((heng >= 1 && shu >= 1) || heng > 1 || shu > 1)
        return "gaojimoban";
    return "";
}

std::pair<int, int> TemplateSource::photo_counts(const std::string& class_list) const {
    int landscape = 0, portrait = 0;
    for (const TemplatePicture& p : pictures) {
        if (!p.is_slot())
            continue;
        // A "shuheng" slot counts as portrait only in the "shu" list; derived pictures are not
        // counted at all.
        const bool either_is_portrait = class_list == "shu";
        if (p.orientation == "heng" || (p.orientation == "shuheng" && !either_is_portrait))
            ++landscape;
        else
            ++portrait;
    }
    return {landscape, portrait};
}

TemplateSource read_template_source(const std::string& path) {
    std::ifstream in(path);
    // Thrown before the try, so this message is not prefixed with the path a second time.
    if (!in)
        throw std::runtime_error("cannot open " + path);
    try {
        const json j = json::parse(in);
        TemplateSource t;
        t.file_stem = std::filesystem::path(path).stem().string();
        t.name = j.at("name").get<std::string>();
        t.type = j.at("type").get<std::string>();
        t.category = j.at("category").get<std::string>();
        t.frames = j.at("frames").get<int>();
        if (t.frames < kMinSeconds * kFrameRate || t.frames > kMaxSeconds * kFrameRate)
            throw std::runtime_error("a template lasts 4 to 10 seconds (100 to 250 frames)");
        const json& marks = j.at("text_marks");
        t.marks.offsets = marks.at("offsets").get<std::vector<int>>();
        t.marks.required = marks.at("required").get<std::string>();
        t.marks.optional = marks.value("optional", "");
        for (const json& p : j.at("pictures"))
            t.pictures.push_back(read_picture(p));
        t.design = j.at("design");
        // The checks run only once every field is read, since check_marks needs frames.
        check_pictures(t);
        check_marks(t);
        if (t.template_class().empty())
            throw std::runtime_error("the picture orientations fit no template class");
        return t;
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

} // namespace velmora::databuild
