// velmora-make plan: adds photos as "添加照片" does and prints how templates were assigned.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/batch/album_builder.h"
#include "app/batch/commands.h"
#include "app/batch/stop_signals.h"
#include "core/app_state.h"
#include "core/data_error.h"
#include "core/startup_abort.h"
#include "media/lyric_list.h"
#include "templates/template_catalogue.h"

namespace velmora::batch {
namespace {

using nlohmann::json;

// QString::toStdString converts to UTF-8, which is what the JSON library expects for its strings.
std::string utf8(const QString& text) { return text.toStdString(); }
// Counts are written as JSON strings, not numbers, so every cell of a row has the same type.
std::string number(int value) { return std::to_string(value); }

// Rows are numbered from 1: row 0 prints "1". fitted shows as 完成 or as an empty string.
json photo_json(const PhotoEntry& p, int row) {
    return {{"number", number(row + 1)}, {"name", utf8(p.name)}, {"format", utf8(p.format)},
            {"width", number(p.width)}, {"height", number(p.height)}, {"location", utf8(p.location)},
            {"fitted", p.fitted ? "完成" : ""}};
}

// catalogue_number is the template's place in the catalogue; position_number is its one-based row
// in the used list.
json used_json(const UsedTemplate& u, int row) {
    return {{"catalogue_number", number(u.catalogue_number)}, {"template_name", utf8(u.template_name)},
            {"kind", utf8(u.kind)}, {"landscape_slots", number(u.landscape_slots)},
            {"portrait_slots", number(u.portrait_slots)}, {"duration", utf8(u.duration)},
            {"category", utf8(u.category)}, {"match_state", utf8(u.match_state())},
            {"position_number", number(row + 1)}};
}

// Starts from the row of the slot's used template and drops the two keys that only mean something
// in that list; update then adds the slot cells. at() throws std::out_of_range for a used_row
// outside the list, which main reports as an unexpected error.
json slot_json(const SlotRow& s, const Album& album) {
    json row = used_json(album.used_templates.at(std::size_t(s.used_row)), s.used_row);
    row.erase("match_state");
    row.erase("position_number");
    // Placement cells are empty until a photo is placed.
    const auto placed = [&](int value) { return s.matched ? number(value) : std::string(); };
    row.update(json{{"used_row", number(s.used_row)}, {"slot_kind", utf8(to_text(s.slot_kind))},
                    {"picture", utf8(s.picture)}, {"slot_index", number(s.slot_index)},
                    {"match", s.matched ? "yi_pipei" : ""},
                    {"photo_row", s.photo_row ? number(*s.photo_row) : std::string()},
                    {"photo_location", utf8(s.photo_location)},
                    {"mobanchicun_width", number(s.mobanchicun_width)},
                    {"mobanchicun_height", number(s.mobanchicun_height)},
                    {"jiancai_left_x", placed(s.jiancai_left_x)}, {"jiancai_top_y", placed(s.jiancai_top_y)},
                    {"jiancai_width", placed(s.jiancai_width)}, {"jiancai_height", placed(s.jiancai_height)},
                    {"crop_mark", s.matched ? utf8(to_text(s.crop_mark)) : std::string()},
                    {"shizhong_jiancai_left_x", placed(s.shizhong_jiancai_left_x)},
                    {"shizhong_jiancai_top_x", placed(s.shizhong_jiancai_top_x)},
                    {"shizhong_jiancai_width", placed(s.shizhong_jiancai_width)},
                    {"shizhong_jiancai_height", placed(s.shizhong_jiancai_height)},
                    {"jiancha_zhaopian_shiyong_shuliang_biaoshi", ""}, {"effect_mark", utf8(s.effect_mark)}});
    return row;
}

// A row without a picture name prints empty width and height instead of its stored numbers.
json background_json(const BackgroundRow& b, int row) {
    const bool has_picture = !b.picture_name.isEmpty();
    return {{"编号", number(row + 1)}, {"名称", utf8(b.name)}, {"类型", utf8(b.kind)}, {"分类", utf8(b.category)},
            {"图片名称", utf8(b.picture_name)}, {"图片类型", utf8(b.picture_format)},
            {"宽度", has_picture ? number(b.width) : ""}, {"高度", has_picture ? number(b.height) : ""},
            {"图片位置", utf8(b.location)}, {"透明度", number(b.transparency)}};
}

json lyric_json(const LyricEntry& l, int row) {
    return {{"number", number(row + 1)}, {"name", utf8(l.name)}, {"format", utf8(l.format)},
            {"location", utf8(l.location)}};
}

// An effect-list row keyed by its column captions.
template <class Entry>
json effect_json(const Entry& entry) {
    // Keys are the list's column captions; two equal captions would leave one key holding the
    // later cell.
    json row;
    const QStringList cells = entry.cells();
    for (qsizetype c = 0; c < cells.size(); ++c)
        row[utf8(Entry::captions()[c])] = utf8(cells[c]);
    return row;
}

// All seven lists are present even when empty. nlohmann::json keeps object keys sorted, so the
// printed key order is alphabetical, not the order written here.
json album_json(const Album& album, const LyricList& lyrics, const AlbumEffects& effects) {
    json out = {{"photos", json::array()}, {"used_templates", json::array()}, {"slots", json::array()},
                {"backgrounds", json::array()}, {"lyrics", json::array()}, {"picture_effects", json::array()},
                {"text_effects", json::array()}};
    for (const PictureEffectEntry& e : effects.picture.list())
        out["picture_effects"].push_back(effect_json(e));
    for (const TextEffectEntry& e : effects.text.table().list())
        out["text_effects"].push_back(effect_json(e));
    for (std::size_t i = 0; i < lyrics.entries().size(); ++i)
        out["lyrics"].push_back(lyric_json(lyrics.entries()[i], int(i)));
    for (std::size_t i = 0; i < album.photos.size(); ++i)
        out["photos"].push_back(photo_json(album.photos[i], int(i)));
    for (std::size_t i = 0; i < album.used_templates.size(); ++i)
        out["used_templates"].push_back(used_json(album.used_templates[i], int(i)));
    // Slots carry no row number of their own; slot_json numbers them by their used template's row.
    for (const SlotRow& s : album.slot_rows)
        out["slots"].push_back(slot_json(s, album));
    for (std::size_t i = 0; i < album.backgrounds.size(); ++i)
        out["backgrounds"].push_back(background_json(album.backgrounds[i], int(i)));
    return out;
}

} // namespace

// The album arguments are taken first; the positional words left by parse_batch_options are the
// photos and folders.
int run_plan(QStringList arguments, const QString& program_folder, const QString& work_root) {
    QString error;
    const auto album_arguments = take_album_arguments(arguments, error);
    if (!album_arguments)
        return fail(error);
    auto options = parse_batch_options(arguments, error);
    if (!options)
        return fail(error);
    // Set before root() is called, so the DataRoot gets this run's work folder.
    options->work_root = work_root;
    auto files = photo_files(options->positional, error);
    if (!files)
        return fail(error);
    const DataRoot root = options->root(program_folder);

    TemplateCatalogue catalogue;
    // The catalogue is loaded before any photo is added, because templates are assigned while the
    // photos are added; an empty error means success.
    error = load_album_catalogue(root, *album_arguments, catalogue);
    if (!error.isEmpty())
        return fail(error);
    mcl::FrameProgressLine terminal = mcl::FrameProgressLine::standard_error();
    ScriptedUi ui;
    print_messages(ui, terminal);
    Album album;
    AppState app_state;
    // The effects object works on this album and catalogue, and add_photos_with_templates receives
    // it so captions and picture effects can be placed while photos are added.
    AlbumEffects effects(album, catalogue);
    const QString refusal = add_photos_with_templates(root, catalogue, *files, *album_arguments,
                                                      album_arguments->random(), ui, album, app_state, effects);
    if (!refusal.isEmpty())
        return fail(refusal);
    // A stop signal taken while photos were added ends the run through report_stopped, and no JSON
    // is printed.
    if (const int signal = requested_stop_signal())
        return report_stopped(signal);
    LyricList lyrics;
    lyrics.add_lyrics(album_arguments->lyric_files, ui);
    // Printed on standard output with a two-space indent; messages go to standard error, so the
    // output stays parseable JSON.
    std::printf("%s\n", album_json(album, lyrics, effects).dump(2).c_str());
    return 0;
}

} // namespace velmora::batch
