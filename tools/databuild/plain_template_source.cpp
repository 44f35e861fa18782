/*
 * Reads a template written as a plain Lottie movie and turns it into a TemplateSource.
 * read_plain_template_source loads the file's bytes and checks them with check_template_content,
 * which also yields the marker fields the movie declares. Any problem stops the read. Otherwise
 * source_of copies those fields into the catalogue entry, splitting bar-separated lists with items
 * and letters, and keeps the movie itself. Duration and text marks are checked last.
 */
#include "plain_template_source.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "templates/bar_list.h"
#include "templates/template_check.h"

namespace velmora::databuild {
namespace {

std::vector<std::string> items(const QString& bar_list) {
    std::vector<std::string> out;
    for (const QString& item : split_bar_list(bar_list))
        out.push_back(item.toStdString());
    return out;
}

// Joins the items with nothing between them, so the items "a" and "b" give "ab".
std::string letters(const QString& bar_list) {
    std::string out;
    for (const std::string& item : items(bar_list))
        out += item;
    return out;
}

// Pairs the four lists by index, and the name list sets the count. A shorter width, height or kind
// list throws std::out_of_range from at(), and a non-numeric size throws from std::stoi.
std::vector<TemplatePicture> pictures_of(const TemplateParams& fields) {
    const std::vector<std::string> names = items(fields.xpjpgmc), widths = items(fields.xpkd),
                                   heights = items(fields.xpgd), kinds = items(fields.szhz);
    std::vector<TemplatePicture> pictures;
    for (std::size_t k = 0; k < names.size(); ++k)
        pictures.push_back({names[k], kinds.at(k), std::stoi(widths.at(k)), std::stoi(heights.at(k))});
    return pictures;
}

TemplateSource source_of(const std::string& path, const TemplateParams& fields, json movie) {
    TemplateSource t;
    t.file_stem = std::filesystem::path(path).stem().string();
    t.name = fields.mingcheng.toStdString();
    t.type = fields.mblx.toStdString();
    t.category = fields.mbfl.toStdString();
    // QString::toInt gives 0 for text that is not a number, so such a template fails the frame
    // range check later on.
    t.frames = fields.mbdx.toInt();
    for (const std::string& offset : items(fields.wxcs01))
        t.marks.offsets.push_back(std::stoi(offset));
    t.marks.required = letters(fields.wxcs02);
    t.marks.optional = letters(fields.wxcs04);
    t.pictures = pictures_of(fields);
    // The parsed movie is written back out as compact JSON with its content unchanged.
    t.plain_movie = movie.dump();
    return t;
}

} // namespace

bool is_plain_movie(const json& source) {
    return source.is_object() && source.contains("layers");
}

TemplateSource read_plain_template_source(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    // Reads the whole file in binary, so the bytes handed to the check are exactly those on disk.
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // No folder: a shipped movie carries every picture that the program does not write.
    const TemplateCheck check = check_template_content(QByteArray::fromStdString(content), QString(),
                                                       QString::fromStdString(std::filesystem::path(path).stem().string()));
    if (!check.problems.empty())
        throw std::runtime_error(path + ":\n  " + problem_lines(check.problems).join(QStringLiteral("\n  ")).toStdString());
    TemplateSource t = source_of(path, check.fields, json::parse(content));
    // At 25 frames a second, 4 to 10 seconds is 100 to 250 frames. So 120 passes and 90 throws.
    if (t.frames < 100 || t.frames > 250)
        throw std::runtime_error(path + ": a shipped template lasts 4 to 10 seconds (100 to 250 frames)");
    if (t.marks.offsets.empty())
        throw std::runtime_error(path + ": a shipped template carries text marks (markers wxcs01 and wxcs02)");
    return t;
}

} // namespace velmora::databuild
