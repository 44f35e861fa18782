// Checks the data folder the build ships: round counts, markers, frame counts, the fixed size
// of the start-up movie, the catalogue's classes and text marks, that combinations name real
// templates, and that builds are repeatable.

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <iconv.h>
#include <nlohmann/json.hpp>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>

#include "core/data_root.h"
#include "core/packed_kind.h"
#include "support/test_support.h"

namespace velmora {
namespace {

using nlohmann::json;
using Ini = std::map<std::string, std::map<std::string, std::string>>;

// The marker answer that every template, the closing movie and the background demo movie must
// carry. It is compared as an opaque string.
constexpr const char* kTemplateMarker = "l_x_z_k_t_f_c_s_y_q_rx_c_w_j";

// Built on the first call and then shared by every test in this file. The folder comes from a
// compile-time definition.
const DataRoot& shipped() {
    static const DataRoot root(QStringLiteral(VELMORA_DATA_ROOT));
    return root;
}

// Unpacks `rounds` times (throwing if the file holds fewer rounds) and checks that the result
// is no longer a packed file, so a file packed with more rounds fails here too.
// Every round stays within the kind's cap.
QByteArray unpack_exactly(const QString& path, const PackedKind& kind) {
    QByteArray data = test::read_file(path);
    // With zero rounds this loop is skipped, and only the "no longer packed" check below runs.
    for (int k = 1; k <= kind.rounds; ++k)
        unpack_once(data, kind.max_content_bytes, path);
    // The extra attempt works on a copy, so the returned bytes stay at exactly `rounds` rounds
    // whether or not it throws.
    QByteArray once_more = data;
    EXPECT_ANY_THROW(unpack_once(once_more, kind.max_content_bytes))
        << path.toStdString() << " holds more than " << kind.rounds << " rounds";
    return data;
}

// Converts GBK bytes to UTF-8. If the input is invalid, a failure is recorded, and the text
// converted before the bad byte is still returned.
std::string gbk_to_utf8(const QByteArray& gbk) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    // A GBK character of one or two bytes never needs more than three UTF-8 bytes, so three bytes
    // per input byte is always room enough.
    std::string out(gbk.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(gbk.constData());
    size_t in_left = gbk.size(), out_left = out.size();
    char* out_ptr = out.data();
    const size_t rc = iconv(cd, &in, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    EXPECT_NE(rc, static_cast<size_t>(-1)) << "not valid GBK";
    // `out_left` counts the unused tail, so this trims the string to the bytes iconv actually
    // wrote.
    out.resize(out.size() - out_left);
    return out;
}

// Lines of the form "[name]" switch the current section, and "key=value" lines go into it. Keys
// before any header land under the empty section name, and a repeated key keeps its last value.
// Nothing is trimmed, so a trailing '\r' stays in the value and stops "[x]\r" from counting as a
// header.
Ini parse_ini(const std::string& text) {
    Ini ini;
    std::string section;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Skips the newline. On a last line without one, `end` equals the size and the loop ends.
        start = end + 1;
        if (line.size() > 1 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (const size_t eq = line.find('='); eq != std::string::npos)
            ini[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return ini;
}

// Returns what lies between consecutive bars, dropping text before the first bar and after the
// last. For example, "|a|b|" gives {"a", "b"}, "x|a|" gives {"a"}, "||" gives one empty item, and
// text with fewer than two bars gives none.
std::vector<std::string> bar_items(const std::string& text) {
    std::vector<std::string> items;
    size_t at = text.find('|');
    while (at != std::string::npos) {
        const size_t next = text.find('|', at + 1);
        if (next == std::string::npos)
            break;
        items.push_back(text.substr(at + 1, next - at - 1));
        at = next;
    }
    return items;
}

// Sorted by full path, so two trees with the same file names line up index by index, which
// `shipped_templates` relies on.
QStringList packed_files_in(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.rar")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Returns the rest of the first "cm" that starts with name plus '='. For example, name "k" with
// "k=v" gives "v", while "kk=v" does not match. It returns an empty string when nothing matches or
// "markers" is absent.
std::string marker_answer(const json& movie, const std::string& name) {
    for (const json& m : movie.value("markers", json::array())) {
        const std::string cm = m.value("cm", "");
        if (cm.rfind(name + "=", 0) == 0)
            return cm.substr(name.size() + 1);
    }
    return {};
}

// The returned pointer points into `movie` and stays valid only while `movie` lives unchanged.
// `at` throws if "layers" is missing.
const json* layer_named(const json& movie, const std::string& name) {
    for (const json& layer : movie.at("layers"))
        if (layer.value("nm", "") == name)
            return &layer;
    return nullptr;
}

// Same lookup over "assets" by "id", with the same pointer lifetime. It returns nullptr when no
// asset matches.
const json* asset_with_id(const json& movie, const std::string& id) {
    for (const json& asset : movie.at("assets"))
        if (asset.value("id", "") == id)
            return &asset;
    return nullptr;
}

// One template: its parameter file parsed as INI, paired with its movie parsed as JSON.
struct Template {
    Ini params;
    json movie;
};

std::vector<Template> shipped_templates() {
    const QStringList params = packed_files_in(shipped().template_params_folder());
    const QStringList movies = packed_files_in(shipped().template_movies_folder());
    // A count mismatch is recorded, but the loop still checks the pairs up to the shorter list.
    EXPECT_EQ(params.size(), movies.size());
    std::vector<Template> templates;
    for (qsizetype i = 0; i < params.size() && i < movies.size(); ++i) {
        // Pairing is by sorted position, so this catches a name present in only one tree that
        // would otherwise shift every later pair.
        EXPECT_EQ(QFileInfo(params[i]).fileName(), QFileInfo(movies[i]).fileName()) << "trees pair by position";
        templates.push_back({parse_ini(gbk_to_utf8(unpack_exactly(params[i], packed_kind::kTemplateParams))),
                             json::parse(unpack_exactly(movies[i], packed_kind::kTemplateMovie).toStdString())});
    }
    return templates;
}

// The class the catalogue gives a template from its orientations.
std::string template_class(const std::vector<std::string>& orientations) {
    // Worked cases: {"heng"} gives "heng" and {"shuheng"} gives "shuheng", since a single item is
    // returned as it is. {"heng","shu"} and {"heng","heng"} give "gaojimoban". {"heng","shuheng"}
    // and an empty list give "".
    int heng = 0, shu = 0;
    for (const std::string& o : orientations) {
        heng += o == "heng";
        shu += o == "shu";
    }
    if (orientations.size() == 1)
        return orientations.front();
    return (heng && shu) || heng > 1 || shu > 1 ? "gaojimoban" : "";
}

TEST(ShippedTemplates, ParametersAndMoviesAgree) {
    const std::vector<Template> templates = shipped_templates();
    // A floor of ten, so an empty or cut-down tree fails instead of passing with nothing checked.
    ASSERT_GE(templates.size(), 10u);
    for (const Template& t : templates) {
        const auto& head = t.params.at("l_x_v_e_l_m_w_j_s_y");
        const std::string name = head.at("l_x_v_e_l_m_w_j_s_y_m_c");
        SCOPED_TRACE(name);
        EXPECT_EQ(head.at("l_x_v_e_l_m_w_j_s_y"), "v_e_l_m_s_y_l_x");
        const auto& p = t.params.at("1");
        // The frame count is op minus ip. For example, ip 0 and op 200 give 200, which must equal
        // "mbdx" and lie in 100..250.
        const int frames = t.movie.at("op").get<int>() - t.movie.at("ip").get<int>();
        EXPECT_EQ(std::stoi(p.at("mbdx")), frames);
        EXPECT_GE(frames, 100);
        EXPECT_LE(frames, 250);
        EXPECT_EQ(t.movie.at("fr").get<double>(), 25.0);
        EXPECT_EQ(t.movie.at("w").get<int>(), 1920);
        EXPECT_EQ(t.movie.at("h").get<int>(), 1080);
        EXPECT_EQ(marker_answer(t.movie, "l_x_z_q_r_f_c_x_c"), kTemplateMarker);
        EXPECT_TRUE(t.params.at("0").count("sl"));
        for (const char* key : {"mblx", "mbfl", "xpsl", "wxcs01", "wxcs02", "wxcs03", "wxcs04"})
            EXPECT_TRUE(p.count(key)) << key;
        // "wxcs01" and "wxcs02" must name the same number of items; the text-mark test below pairs
        // them one to one.
        EXPECT_EQ(bar_items(p.at("wxcs01")).size(), bar_items(p.at("wxcs02")).size());

        // Four parallel lists with one item per picture. An ASSERT below ends the whole test, so
        // the templates after a bad one go unchecked.
        const auto names = bar_items(p.at("xpjpgmc")), widths = bar_items(p.at("xpkd")),
                   heights = bar_items(p.at("xpgd")), kinds = bar_items(p.at("szhz"));
        ASSERT_EQ(names.size(), widths.size());
        ASSERT_EQ(names.size(), heights.size());
        ASSERT_EQ(names.size(), kinds.size());
        EXPECT_FALSE(template_class(kinds).empty()) << "fits no template class";
        // Each named picture must be an asset loading "<name>.jpg" at exactly the declared width
        // and height.
        for (size_t k = 0; k < names.size(); ++k) {
            const json* asset = asset_with_id(t.movie, names[k]);
            ASSERT_NE(asset, nullptr) << names[k];
            EXPECT_EQ(asset->at("p").get<std::string>(), names[k] + ".jpg");
            EXPECT_EQ(asset->at("w").get<int>(), std::stoi(widths[k]));
            EXPECT_EQ(asset->at("h").get<int>(), std::stoi(heights[k]));
        }
        const json* previous = asset_with_id(t.movie, "picture_0");
        ASSERT_NE(previous, nullptr);
        // The asset's folder "u" and file "p" together must give this relative path.
        EXPECT_EQ(previous->at("u").get<std::string>() + previous->at("p").get<std::string>(), "../../pic/picture_0.jpg");
        const json* background = layer_named(t.movie, "wj_y_l_b_j");
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(asset_with_id(t.movie, background->at("refId").get<std::string>())->at("p").get<std::string>(),
                  "wj_y_l_b_j.jpg");
    }
}

// Counts names with exactly one underscore. For example, {"a_1", "a_1_b", "b"} gives 1.
int slot_count(const std::vector<std::string>& names) {
    return int(std::count_if(names.begin(), names.end(),
                             [](const std::string& n) { return std::count(n.begin(), n.end(), '_') == 1; }));
}

// The catalogue a person chooses from: enough templates of every class, advanced ones for two
// to six photos.
TEST(ShippedTemplates, CatalogueOffersEveryClassInDepth) {
    // Counts templates per class string. Those fitting no class count under "".
    std::map<std::string, int> classes;
    bool derived = false;
    for (const Template& t : shipped_templates()) {
        const auto names = bar_items(t.params.at("1").at("xpjpgmc"));
        const std::string cls = template_class(bar_items(t.params.at("1").at("szhz")));
        classes[cls]++;
        if (cls == "gaojimoban") {
            EXPECT_GE(slot_count(names), 2) << t.params.at("l_x_v_e_l_m_w_j_s_y").at("l_x_v_e_l_m_w_j_s_y_m_c");
            EXPECT_LE(slot_count(names), 6) << t.params.at("l_x_v_e_l_m_w_j_s_y").at("l_x_v_e_l_m_w_j_s_y_m_c");
        }
        // Becomes true once any name in any template has exactly two underscores.
        for (const std::string& name : names)
            derived = derived || std::count(name.begin(), name.end(), '_') == 2;
    }
    // `operator[]` inserts zero for a class never seen, so a missing class fails these bounds
    // instead of throwing.
    EXPECT_GE(classes["heng"], 11);
    EXPECT_GE(classes["shu"], 11);
    EXPECT_GE(classes["shuheng"], 7);
    EXPECT_GE(classes["gaojimoban"], 13);
    EXPECT_TRUE(derived);
}

// Text-effect marks name bands of the shared vocabulary (A to F) at frames inside the movie,
// one required mark per offset, offsets far enough apart that two captions never enter at once.
// A design that keeps no band free of its photo names none, but most templates carry captions.
TEST(ShippedTemplates, TextMarksFollowTheVocabulary) {
    constexpr int kMinOffsetGap = 25;
    // A band is a single letter from 'A' to 'F'.
    auto is_band = [](const std::string& m) { return m.size() == 1 && m[0] >= 'A' && m[0] <= 'F'; };
    int marked = 0, templates = 0;
    for (const Template& t : shipped_templates()) {
        const auto& p = t.params.at("1");
        SCOPED_TRACE(t.params.at("l_x_v_e_l_m_w_j_s_y").at("l_x_v_e_l_m_w_j_s_y_m_c"));
        const auto offsets = bar_items(p.at("wxcs01")), required = bar_items(p.at("wxcs02")),
                   optional = bar_items(p.at("wxcs04"));
        ++templates;
        marked += !offsets.empty();
        // A template without offsets must name no optional marks either.
        if (offsets.empty())
            EXPECT_TRUE(optional.empty());
        EXPECT_EQ(offsets.size(), required.size());
        const int frames = std::stoi(p.at("mbdx"));
        // Starting at minus the gap lets a first offset of 0 pass: 0 - (-25) = 25.
        int previous = -kMinOffsetGap;
        for (const std::string& o : offsets) {
            ASSERT_FALSE(o.empty());
            // Digits only, so `stoi` never sees a sign or leading spaces such as "-5" or " 5".
            ASSERT_TRUE(std::all_of(o.begin(), o.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) << o;
            const int offset = std::stoi(o);
            EXPECT_LT(offset, frames);
            // For example, offsets 0, 25, 60 pass, while 0, 20 fails on the second.
            EXPECT_GE(offset - previous, kMinOffsetGap) << "offsets " << previous << " and " << offset;
            previous = offset;
        }
        for (const auto* marks : {&required, &optional})
            for (const std::string& m : *marks)
                EXPECT_TRUE(is_band(m)) << "mark \"" << m << "\"";
    }
    // At least nine in ten, in integers. For example, 18 of 20 gives 180 >= 180 and passes, while
    // 17 of 20 fails.
    EXPECT_GE(marked * 10, templates * 9) << marked << " of " << templates << " templates name marks";
}

// The picture an image layer shows, carried in the movie as a PNG of its asset's size; null
// (with a failure) when it is not.
QImage carried_picture(const json& movie, const json& layer) {
    // The layer must be an image layer (type 2) that points at an asset.
    EXPECT_EQ(layer.at("ty").get<int>(), 2);
    const json* asset = asset_with_id(movie, layer.value("refId", ""));
    if (!asset) {
        ADD_FAILURE() << "no asset";
        return {};
    }
    const std::string uri = asset->at("p").get<std::string>();
    const std::string prefix = "data:image/png;base64,";
    // `rfind` from position 0 returns 0 only when the URI begins with the prefix.
    EXPECT_EQ(uri.rfind(prefix, 0), 0u);
    const QImage picture = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(uri.substr(prefix.size()))));
    // The decoded PNG must match the size its asset declares.
    EXPECT_EQ(picture.size(), QSize(asset->at("w").get<int>(), asset->at("h").get<int>()));
    return picture;
}

int alpha_at(const QImage& picture, double x, double y) {
    return picture.pixelColor(int(x * (picture.width() - 1)), int(y * (picture.height() - 1))).alpha();
}

// Glows and the closing movie's vignette are drawn once, when the data is built: pictures the
// movies carry, which the player lays as it lays photos. rlottie would shade them as gradients
// on every frame. A glow is transparent at its rim, strongest in its middle, which "position"
// places; the vignette is clear in the middle of the frame and darkest in its corners.
TEST(ShippedMovies, GlowsAndTheVignetteAreCarriedAsPictures) {
    std::vector<json> movies;
    for (const Template& t : shipped_templates())
        movies.push_back(t.movie);
    // The closing movie is scanned along with every template.
    movies.push_back(json::parse(unpack_exactly(shipped().closing_movie(), packed_kind::kClosingMovie).toStdString()));
    int glows = 0, vignettes = 0;
    for (const json& movie : movies) {
        for (const json& layer : movie.at("layers")) {
            const std::string name = layer.value("nm", "");
            if (name != "glow" && name != "vignette")
                continue;
            const QImage picture = carried_picture(movie, layer);
            // `carried_picture` has already recorded why, so the layer is only skipped here.
            if (picture.isNull())
                continue;
            const int middle = alpha_at(picture, 0.5, 0.5);
            if (name == "glow") {
                ++glows;
                EXPECT_EQ(alpha_at(picture, 0, 0), 0);
                EXPECT_EQ(alpha_at(picture, 0.5, 0), 0);
                EXPECT_GT(middle, alpha_at(picture, 0.25, 0.5));
                EXPECT_GT(middle, 0);
                // The anchor must sit at the picture's centre. For example, a 400 x 300 glow needs
                // [200.0, 150.0].
                EXPECT_EQ(layer.at("ks").at("a").at("k"), json::array({picture.width() / 2.0, picture.height() / 2.0}));
            } else {
                ++vignettes;
                // The vignette covers the full 1920 x 1080 frame.
                EXPECT_EQ(picture.size(), QSize(1920, 1080));
                EXPECT_EQ(middle, 0);
                EXPECT_GT(alpha_at(picture, 0, 0), alpha_at(picture, 0, 0.5));
                EXPECT_GT(alpha_at(picture, 0, 0.5), 0);
            }
        }
    }
    // At least six glows across all movies, and exactly one vignette.
    EXPECT_GE(glows, 6);
    EXPECT_EQ(vignettes, 1);
}

TEST(ShippedMovies, StartupMovieHasItsExactSizeAndMarker) {
    // Checks the packed file's size on disk, before anything is unpacked.
    EXPECT_EQ(QFileInfo(shipped().startup_movie()).size(), kStartupMovieSize);
    const json movie = json::parse(unpack_exactly(shipped().startup_movie(), packed_kind::kStartupMovie).toStdString());
    EXPECT_EQ(marker_answer(movie, "l_x_z_f_c_q_d_x_c"), "l_x_z_f_c_s_y_q_d_x_c_w_j");
    EXPECT_TRUE(movie.at("assets").empty()) << "the start-up movie is vector only";
}

TEST(ShippedMovies, ClosingAndBackgroundDemoMovies) {
    const json closing = json::parse(unpack_exactly(shipped().closing_movie(), packed_kind::kClosingMovie).toStdString());
    // The closing movie runs exactly 150 frames and must carry "picture_0".
    EXPECT_EQ(closing.at("op").get<int>() - closing.at("ip").get<int>(), 150);
    EXPECT_EQ(marker_answer(closing, "l_x_z_q_r_f_c_x_c"), kTemplateMarker);
    ASSERT_NE(asset_with_id(closing, "picture_0"), nullptr);

    const json demo = json::parse(
        unpack_exactly(shipped().background_demo_movie(), packed_kind::kBackgroundDemoMovie).toStdString());
    EXPECT_EQ(marker_answer(demo, "l_x_z_q_r_f_c_x_c"), kTemplateMarker);
    const json* background = layer_named(demo, "wj_y_l_b_j");
    ASSERT_NE(background, nullptr);
    const json* asset = asset_with_id(demo, background->at("refId").get<std::string>());
    // The demo's background layer must resolve to an asset that loads "wj_y_l_b_j.jpg", with no
    // folder before it.
    EXPECT_EQ(asset->at("u").get<std::string>() + asset->at("p").get<std::string>(), "wj_y_l_b_j.jpg");
}

TEST(ShippedPictures, DefaultBackgroundIsAFullFrameJpeg) {
    const QByteArray jpeg = unpack_exactly(shipped().default_background(), packed_kind::kDefaultBackground);
    // A failed decode gives a null image of size 0 x 0, so the size check fails too.
    const QImage image = QImage::fromData(jpeg, "JPEG");
    EXPECT_EQ(image.size(), QSize(1920, 1080));
}

TEST(ShippedCombinations, EntriesNameShippedTemplatesWithTheirCounts) {
    // name -> (landscape, portrait) counts per class list the template appears in
    std::multimap<std::string, std::pair<int, int>> offered;
    for (const Template& t : shipped_templates()) {
        const auto& p = t.params.at("1");
        const auto names = bar_items(p.at("xpjpgmc")), kinds = bar_items(p.at("szhz"));
        const std::string cls = template_class(kinds);
        // A template is listed under its own class. A "shuheng" template is also listed under both
        // "heng" and "shu", but not "gaojimoban", and class "" is listed nowhere.
        for (const std::string list : {"heng", "shu", "gaojimoban"}) {
            if (!(cls == list || (cls == "shuheng" && list != "gaojimoban")))
                continue;
            int landscape = 0, portrait = 0;
            for (size_t k = 0; k < names.size(); ++k) {
                // Only names with one underscore are counted as photo places.
                if (std::count(names[k].begin(), names[k].end(), '_') != 1)
                    continue;
                const bool either_as_portrait = list == "shu";
                (kinds[k] == "heng" || (kinds[k] == "shuheng" && !either_as_portrait) ? landscape : portrait)++;
            }
            // A multimap, because one template can be offered by more than one list with different
            // counts.
            offered.insert({t.params.at("l_x_v_e_l_m_w_j_s_y").at("l_x_v_e_l_m_w_j_s_y_m_c"), {landscape, portrait}});
        }
    }
    int files = 0;
    // Files are numbered from 1, and the first missing number ends the scan, so a gap hides every
    // later file.
    for (int n = 1; QFileInfo::exists(shipped().combination(n)); ++n, ++files) {
        const Ini ini = parse_ini(gbk_to_utf8(unpack_exactly(shipped().combination(n), packed_kind::kCombination)));
        const auto& section = ini.at("zuhemoban_canshu");
        const int count = std::stoi(section.at("shuliang"));
        // A story for one theme: long enough to carry it, short enough to stay one story.
        EXPECT_GE(count, 6) << "combination " << n;
        EXPECT_LE(count, 12) << "combination " << n;
        for (int k = 1; k <= count; ++k) {
            const std::string entry = section.at("canshu_" + std::to_string(k));
            SCOPED_TRACE(entry);
            // An entry reads "name~landscape~portrait~...", and text after the third '~' is not
            // checked. For example, "x~2~1~y" gives name "x" and counts (2,1).
            const size_t a = entry.find('~'), b = entry.find('~', a + 1), c = entry.find('~', b + 1);
            ASSERT_NE(c, std::string::npos);
            const std::pair<int, int> counts{std::stoi(entry.substr(a + 1, b - a - 1)),
                                             std::stoi(entry.substr(b + 1, c - b - 1))};
            const auto [first, last] = offered.equal_range(entry.substr(0, a));
            // An unknown name gives an empty range, so `any_of` is false and the entry fails.
            EXPECT_TRUE(std::any_of(first, last, [&](const auto& o) { return o.second == counts; }));
        }
    }
    // At least six combination files must be found.
    EXPECT_GE(files, 6);
}

// Keys are paths relative to `root`. `QMap` keeps them sorted, so two maps compare equal
// regardless of the order the iterator visits files.
QMap<QString, QByteArray> files_below(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), test::read_file(path));
    }
    return files;
}

// Arguments are the sources, then the output folder, with a two-minute limit. An ASSERT here
// returns only from this helper, so the caller keeps running and relies on its own checks.
void run_builder(const QString& output) {
    QProcess builder;
    builder.start(QStringLiteral(VELMORA_DATABUILD), {QStringLiteral(VELMORA_DATA_SOURCES), output});
    ASSERT_TRUE(builder.waitForFinished(120000));
    ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();
}

TEST(DataBuilder, BuildsTheSameBytesEveryTime) {
    test::TempFolder temp;
    run_builder(temp.file(QStringLiteral("first/smxcwjj")));
    run_builder(temp.file(QStringLiteral("second/smxcwjj")));
    // Each build gets its own folder, so the second cannot reuse the first's output.
    const auto first = files_below(temp.file(QStringLiteral("first/smxcwjj")));
    const auto second = files_below(temp.file(QStringLiteral("second/smxcwjj")));
    ASSERT_FALSE(first.isEmpty());
    // Keys are compared first. `value` on a key missing from `second` would give an empty array
    // and a less telling failure.
    EXPECT_EQ(first.keys(), second.keys());
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        EXPECT_EQ(it.value(), second.value(it.key())) << it.key().toStdString() << " differs between builds";
}

TEST(DataBuilder, RebuildReplacesTheFolderAndBadSourcesChangeNothing) {
    test::TempFolder temp;
    const QString output = temp.file(QStringLiteral("smxcwjj"));
    // A file written before the build must be gone afterwards, showing the build replaces the
    // folder rather than merging into it.
    temp.write(QStringLiteral("smxcwjj/stale.txt"), "left from an older build");
    run_builder(output);
    EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("smxcwjj/stale.txt"))));
    const auto built = files_below(output);

    // A source tree whose template names a picture size beyond the frame.
    test::TempFolder bad;
    QProcess copy;
    copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(VELMORA_DATA_SOURCES), bad.file(QStringLiteral("data"))});
    ASSERT_TRUE(copy.waitForFinished());
    const QString source = bad.file(QStringLiteral("data/templates/01_chenguang.json"));
    QByteArray text = test::read_file(source);
    // `replace` changes every such width, not just the first.
    text.replace("\"width\": 1920", "\"width\": 4000");
    bad.write(QStringLiteral("data/templates/01_chenguang.json"), text);
    QProcess builder;
    builder.start(QStringLiteral(VELMORA_DATABUILD), {bad.file(QStringLiteral("data")), output});
    ASSERT_TRUE(builder.waitForFinished(120000));
    EXPECT_NE(builder.exitCode(), 0);
    EXPECT_TRUE(builder.readAllStandardError().contains("01_chenguang.json"));
    // The output folder must still hold exactly the bytes of the earlier successful build.
    EXPECT_EQ(files_below(output), built) << "a failed build leaves the previous folder alone";
}

} // namespace
} // namespace velmora
