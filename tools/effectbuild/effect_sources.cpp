/*
 * Reads the effect source tree into EffectSources, checking each value as it goes. Picture files
 * in pictures/ and category files in captions/ must be numbered 01, 02, ... without a gap, and a
 * file's position gives the effect or category number. Each caption takes its look from
 * caption_looks.json, with its own style patched over it. Every error is rethrown with the file
 * name, and for captions the entry number, in front, so one message points at the fault.
 */
#include "effect_sources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "effects/effect_catalogue.h"
#include "text_effect_bands.h"

namespace velmora::effectbuild {
namespace {

namespace fs = std::filesystem;

// Both a failed open and a failed parse become runtime_error with the path in front.
json read_json(const fs::path& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    try {
        return json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

// The .json files of a folder in name order; each name starts with its two-digit number, and
// the numbers run 01, 02, ... without a gap, since the folder's position is the effect's number.
std::vector<fs::path> numbered_sources(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder))
        throw std::runtime_error("no folder " + folder.string());
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Sorting by path puts "01_" before "02_" and so on, since the numbers have two digits.
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Example: the first file must start "01_" and the tenth "10_"; with "01_a.json" and
        // "03_b.json" the second file fails, because "02_" is expected.
        const std::string expected = (i < 9 ? "0" : "") + std::to_string(i + 1) + "_";
        if (files[i].filename().string().rfind(expected, 0) != 0)
            throw std::runtime_error(files[i].string() + ": expected a name starting with " + expected +
                                     " (sources are numbered from 01 without a gap)");
    }
    // Checked after the loop, which does nothing on an empty folder.
    if (files.empty())
        throw std::runtime_error("no sources in " + folder.string());
    return files;
}

QString checked_name(const SourceValues& v, const std::string& key) {
    const QString name = QString::fromStdString(v.text(key));
    // A name of only spaces counts as empty, but the name is kept untrimmed.
    if (name.trimmed().isEmpty())
        throw std::runtime_error("\"" + key + "\" is empty");
    return name;
}

PictureEffectSource read_picture(const fs::path& file, int number) {
    const json source = read_json(file);
    try {
        const SourceValues v(source);
        PictureEffectSource p;
        p.file = file.string();
        p.number = number;
        p.name = checked_name(v, "name");
        // Frames run from 2 to kMaxFrames with no default; each fade defaults to 0 and may take at
        // most half of them, so the two fades together never exceed the frame count.
        p.frames = v.integer("frames", 2, kMaxFrames);
        p.seed = std::uint64_t(v.integer("seed", 0, 1 << 30));
        p.painter = v.text("painter");
        p.fade_in = v.integer("fade_in", 0, p.frames / 2, 0);
        p.fade_out = v.integer("fade_out", 0, p.frames / 2, 0);
        const std::string png = v.text("png", "palette");
        if (png != "palette" && png != "dithered" && png != "truecolour")
            throw std::runtime_error("\"png\" " + png + " is not palette, dithered or truecolour");
        p.colours = png == "palette" ? PngColours::Palette : png == "dithered" ? PngColours::DitheredPalette : PngColours::TrueColour;
        // A missing "params" becomes an empty object rather than null.
        p.params = source.value("params", json::object());
        return p;
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// "wxcs03": marks of the bands, all of one shape, so a caption drawn for a wide band never
// lands in a corner.
QString checked_marks(const std::string& text) {
    const QString marks = QString::fromStdString(text);
    if (marks.isEmpty())
        throw std::runtime_error("\"marks\" is empty");
    // The loop starts with the first mark itself, so an unknown first mark throws there before
    // `first` is used.
    const auto first = text_bands::band_of(marks.front());
    for (const QChar m : marks) {
        const auto band = text_bands::band_of(m);
        if (!band)
            throw std::runtime_error("\"marks\" holds \"" + QString(m).toStdString() + "\", not a mark A to F");
        if (band->shape != first->shape)
            throw std::runtime_error("\"marks\" " + text + " mixes wide (A, F) and corner (B to E) bands");
    }
    return marks;
}

// merge_patch follows JSON Merge Patch: keys in "style" replace the look's, nested objects merge
// and a null removes the key.
json merged_look(const json& looks, const SourceValues& v) {
    const std::string name = v.text("look");
    if (!looks.contains(name))
        throw std::runtime_error("\"look\" " + name + " is not in caption_looks.json");
    json look = looks.at(name);
    if (v.has("style"))
        look.merge_patch(v.object().at("style"));
    return look;
}

CaptionSource read_caption(const json& entry, const json& looks, int category, int number) {
    const SourceValues v(entry);
    CaptionSource c;
    c.category = category;
    c.number = number;
    c.text = checked_name(v, "text");
    // Without "name", the title text serves as the display name.
    c.name = v.has("name") ? checked_name(v, "name") : c.text;
    c.sub = QString::fromStdString(v.text("sub", ""));
    c.marks = checked_marks(v.text("marks"));
    c.motion = v.text("motion");
    c.ornament = v.text("ornament", "");
    // Captions run from 40 to kMaxFrames frames, 100 when not given.
    c.frames = v.integer("frames", 40, kMaxFrames, 100);
    // Example: category 3, number 7 gives seed 307; seeds stay distinct while a category holds
    // fewer than 100 captions.
    c.seed = std::uint64_t(category * 100 + number);
    c.look = merged_look(looks, v);
    return c;
}

std::vector<CaptionSource> read_category(const fs::path& file, int category, const json& looks) {
    const json source = read_json(file);
    try {
        const SourceValues v(source);
        // The file's category must be the selector's entry for its number, so a file out of
        // place is caught here rather than in the album.
        const QString expected = text_effect_category_selector().at(category * 2).mid(3);
        const QString named = QString::fromStdString(v.text("category")) + QStringLiteral("文字元素");
        if (named != expected)
            throw std::runtime_error("category \"" + v.text("category") + "\" is not the selector's category " +
                                     std::to_string(category) + ", " + expected.toStdString());
        const json& entries = source.at("effects");
        if (!entries.is_array() || entries.empty())
            throw std::runtime_error("\"effects\" is not a list of captions");
        std::vector<CaptionSource> out;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            try {
                // The inner catch adds the entry number and the outer one the file, giving "file:
                // effect K: reason".
                out.push_back(read_caption(entries[k], looks, category, int(k) + 1));
            } catch (const std::exception& e) {
                throw std::runtime_error("effect " + std::to_string(k + 1) + ": " + e.what());
            }
            // read_caption does not set the file, so it is filled in here for later messages.
            out.back().file = file.string();
        }
        return out;
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

} // namespace

EffectSources read_effect_sources(const std::string& folder) {
    const fs::path root(folder);
    EffectSources sources;
    int n = 0;
    // Pictures are numbered by position, from 1 upward.
    for (const fs::path& file : numbered_sources(root / "pictures"))
        sources.pictures.push_back(read_picture(file, ++n));
    const json looks = read_json(root / "caption_looks.json");
    const std::vector<fs::path> categories = numbered_sources(root / "captions");
    // Matches the stepping of read_category: a selector of 10 entries allows categories 1 to 4, at
    // entries 2, 4, 6 and 8.
    const int known = int(text_effect_category_selector().size() / 2) - 1;
    if (int(categories.size()) > known)
        throw std::runtime_error((root / "captions").string() + ": " + std::to_string(categories.size()) +
                                 " category files, but the selector offers " + std::to_string(known));
    for (std::size_t g = 0; g < categories.size(); ++g)
        for (CaptionSource& c : read_category(categories[g], int(g) + 1, looks))
            sources.captions.push_back(std::move(c));
    return sources;
}

} // namespace velmora::effectbuild
