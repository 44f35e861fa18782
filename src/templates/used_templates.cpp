/*
 * Keeps the album's used templates, their backgrounds and their slot rows in step. Adding a
 * template appends one background, one used template and a group of slot rows, then names only the
 * new group's slots from the catalogue's parameter lists. Slot rows stay grouped by ascending
 * `used_row`: additions append a whole group at the end, and deletion removes a group and shifts
 * higher `used_row` values down. slot_range's binary search depends on that order. `backgrounds`
 * and `used_templates` share indices. A photo's `fitted` flag stays set while any slot row still
 * holds it.
 */
#include "templates/used_templates.h"

#include <algorithm>

#include "templates/bar_list.h"

namespace velmora {
namespace {

const QString kLandscapeCategory = QStringLiteral("横照模板");
const QString kPortraitCategory = QStringLiteral("竖照模板");

// A missing item gives 0, as does a non-numeric one through toInt.
int item_number(const QStringList& items, qsizetype k) { return k < items.size() ? items[k].toInt() : 0; }

void append_slot_rows(Album& album, int used_row, const UsedTemplate& used) {
    // `slot_index` runs across both kinds: 2 landscape and 3 portrait slots get indices 0 to 4,
    // landscape first.
    int index = 0;
    auto append = [&](SlotKind kind, int count) {
        for (int i = 0; i < count; ++i) {
            SlotRow slot;
            slot.used_row = used_row;
            slot.slot_kind = kind;
            slot.slot_index = index++;
            album.slot_rows.push_back(slot);
        }
    };
    // A negative count makes no rows.
    append(SlotKind::Landscape, std::max(0, used.landscape_slots));
    append(SlotKind::Portrait, std::max(0, used.portrait_slots));
}

// The pictures of one template, indexed by position.
struct TemplatePictures {
    // Parallel lists: position k in each describes the same picture.
    QStringList names, kinds, widths, heights;
};

TemplatePictures pictures_of(const TemplateParams& params) {
    return {split_bar_list(params.xpjpgmc), split_bar_list(params.szhz), split_bar_list(params.xpkd),
            split_bar_list(params.xpgd)};
}

// One naming pass: each slot picture of `picture_kind`, in position order, names the first
// unnamed row of `row_kind`.
void naming_pass(Album& album, SlotRange range, const TemplatePictures& pictures, const QString& picture_kind,
                 SlotKind row_kind) {
    // A picture that is not a photo slot, or whose kind is missing or different, is skipped. Each
    // remaining picture names at most one row, and pictures beyond the free rows go unused.
    for (qsizetype k = 0; k < pictures.names.size(); ++k) {
        if (!is_photo_slot(pictures.names[k]) || k >= pictures.kinds.size() || pictures.kinds[k] != picture_kind)
            continue;
        for (int s = range.first; s < range.first + range.count; ++s) {
            SlotRow& slot = album.slot_rows[std::size_t(s)];
            // Rows named earlier, by this pass or an earlier one, are passed over, so later passes
            // fill only the gaps.
            if (slot.slot_kind != row_kind || !slot.picture.isEmpty())
                continue;
            slot.picture = pictures.names[k];
            slot.mobanchicun_width = item_number(pictures.widths, k);
            slot.mobanchicun_height = item_number(pictures.heights, k);
            break;
        }
    }
}

bool holds_photo(const Album& album, int photo_row) {
    return std::any_of(album.slot_rows.begin(), album.slot_rows.end(),
                       [&](const SlotRow& s) { return s.photo_row == photo_row; });
}

} // namespace

SlotRange slot_range(const Album& album, int used_row) {
    // Slot rows are grouped by used template in list order, so the group is found by halving.
    struct ByUsedRow {
        // Both argument orders are needed because equal_range compares the value on either side.
        bool operator()(const SlotRow& s, int row) const { return s.used_row < row; }
        bool operator()(int row, const SlotRow& s) const { return row < s.used_row; }
    };
    const auto [first, last] = std::equal_range(album.slot_rows.begin(), album.slot_rows.end(), used_row, ByUsedRow{});
    // With no rows for `used_row`, the count is 0 and `first` is where such rows would go.
    return {int(first - album.slot_rows.begin()), int(last - first)};
}

UsedTemplate used_template_from(const TemplateListRow& row) {
    UsedTemplate used;
    used.catalogue_number = row.xuhao;
    used.template_name = row.mingcheng;
    used.kind = row.type;
    used.landscape_slots = row.hengzhao_jizhang;
    used.portrait_slots = row.shuzhao_jizhang;
    used.duration = row.duration;
    used.category = row.category;
    return used;
}

std::optional<int> add_used_template(Album& album, const TemplateCatalogue& catalogue, int template_list_row,
                                     bool complete, const BackgroundPool& pool, const RandomPick& random) {
    // An out-of-range row leaves the album unchanged.
    if (template_list_row < 0 || template_list_row >= int(catalogue.moban.size()))
        return std::nullopt;
    UsedTemplate used = used_template_from(catalogue.moban[std::size_t(template_list_row)]);
    used.complete = complete;
    // Taken before the push, so it is the new template's index.
    const int used_row = int(album.used_templates.size());
    BackgroundRow background;
    background.name = used.template_name;
    background.kind = used.kind;
    background.category = used.category;
    take_pool_photo(background, pool, random);
    // Pushed together with the template, so the background's index equals `used_row`.
    album.backgrounds.push_back(background);
    album.used_templates.push_back(used);
    append_slot_rows(album, used_row, used);
    // Only the new template is named: naming an already named template again would give a
    // row its pass left empty (a mixed template's "shuheng" slot) a second copy of a name.
    name_slots(album, catalogue, used_row);
    return used_row;
}

void name_slots(Album& album, const TemplateCatalogue& catalogue, int used_row) {
    if (used_row < 0 || used_row >= int(album.used_templates.size()))
        return;
    const UsedTemplate& used = album.used_templates[std::size_t(used_row)];
    // An unknown catalogue number leaves every slot unnamed.
    if (used.catalogue_number < 0 || used.catalogue_number >= int(catalogue.mobancanshu.size()))
        return;
    const TemplatePictures pictures = pictures_of(catalogue.mobancanshu[std::size_t(used.catalogue_number)]);
    const SlotRange range = slot_range(album, used_row);
    // "heng" pictures go to landscape rows and "shu" pictures to portrait rows. Then "shuheng"
    // pictures fill whichever kind the category names, using the rows still empty.
    naming_pass(album, range, pictures, QStringLiteral("heng"), SlotKind::Landscape);
    naming_pass(album, range, pictures, QStringLiteral("shu"), SlotKind::Portrait);
    if (used.category == kLandscapeCategory)
        naming_pass(album, range, pictures, QStringLiteral("shuheng"), SlotKind::Landscape);
    else if (used.category == kPortraitCategory)
        naming_pass(album, range, pictures, QStringLiteral("shuheng"), SlotKind::Portrait);
}

void place_photo_default(SlotRow& slot, int photo_width, int photo_height, const SystemSettings& settings) {
    const bool framed = slot.mobanchicun_width == 0; // no slot size: the whole 1920 x 1080 frame
    const qint64 w = framed ? 1920 : slot.mobanchicun_width;
    const qint64 h = framed ? 1080 : slot.mobanchicun_height;
    // A photo that could not be measured covers the slot exactly rather than dividing by zero.
    const qint64 pw = photo_width > 0 ? photo_width : w;
    const qint64 ph = photo_height > 0 ? photo_height : h;
    const bool landscape = slot.slot_kind == SlotKind::Landscape;

    // Cover size: the photo scaled to the slot height, widened to the slot width when narrower.
    // Framed 1920 x 1080 with a 4000 x 3000 photo: 1440 < 1920, so it becomes 1920 x 1440.
    qint64 cw = pw * h / ph, ch = h;
    if (cw < w) {
        cw = w;
        ch = ph * w / pw;
    }
    qint64 fw = 0, fh = 0;
    // Fitted size. Landscape fits the width, then the height if too tall: 1920 x 1440 shrinks to
    // 1440 x 1080. Portrait always fits the height.
    if (landscape) {
        fw = w;
        fh = ph * w / pw;
        if (fh > h) {
            fh = h;
            fw = pw * h / ph;
        }
    } else {
        fh = h;
        fw = pw * h / ph;
    }
    // A landscape photo in the whole frame is covered by width. A 3840 x 1080 photo goes from 3840
    // x 1080 to 1920 x 540.
    if (landscape && framed) {
        cw = w;
        ch = ph * w / pw;
    }
    // Choice 0 makes a portrait photo in the whole frame use the fitted size for both rectangles.
    const bool portrait_fitted = settings.choice(SettingsGroup::PortraitCrop) == 0;
    if (!landscape && framed && portrait_fitted) {
        cw = fw = pw * h / ph;
        ch = fh = h;
    }
    // Both rectangles are centred on the slot. The 1440 x 1080 fitted rectangle starts at 960 -
    // 720 = 240 across and 540 - 540 = 0 down. A cover wider than the slot starts at a negative
    // left.
    slot.jiancai_left_x = int(w / 2 - cw / 2);
    slot.jiancai_top_y = 0;
    slot.jiancai_width = int(cw);
    slot.jiancai_height = int(ch);
    slot.crop_mark = CropMark::FullScreen;
    slot.shizhong_jiancai_left_x = int(w / 2 - fw / 2);
    slot.shizhong_jiancai_top_x = int(h / 2 - fh / 2);
    slot.shizhong_jiancai_width = int(fw);
    slot.shizhong_jiancai_height = int(fh);
    // A portrait photo in the whole frame is placed at the left edge and marked Fitted.
    if (!landscape && framed) {
        slot.jiancai_left_x = 0;
        slot.shizhong_jiancai_left_x = 0;
        slot.crop_mark = CropMark::Fitted;
    }
}

bool match_photo_to_slot(Album& album, int slot, int photo_row, const SystemSettings& settings) {
    if (slot < 0 || slot >= int(album.slot_rows.size()) || photo_row < 0 || photo_row >= int(album.photos.size()))
        return false;
    SlotRow& row = album.slot_rows[std::size_t(slot)];
    PhotoEntry& photo = album.photos[std::size_t(photo_row)];
    // Kept before being overwritten, so the photo it names can be released below.
    const std::optional<int> displaced = row.photo_row;
    row.matched = true;
    row.photo_row = photo_row;
    row.photo_location = photo.location;
    place_photo_default(row, photo.width, photo.height, settings);
    photo.fitted = true;
    // The photo this slot held before is no longer fitted unless another slot holds it too.
    if (displaced && *displaced != photo_row && *displaced >= 0 && *displaced < int(album.photos.size()) &&
        !holds_photo(album, *displaced))
        album.photos[std::size_t(*displaced)].fitted = false;
    return true;
}

void refresh_match_state(Album& album, int used_row) {
    if (used_row < 0 || used_row >= int(album.used_templates.size()))
        return;
    const SlotRange range = slot_range(album, used_row);
    const auto first = album.slot_rows.begin() + range.first;
    // A template with no slot rows counts as complete.
    album.used_templates[std::size_t(used_row)].complete =
        std::all_of(first, first + range.count, [](const SlotRow& s) { return s.matched; });
}

bool delete_used_template(Album& album, int used_row) {
    if (used_row < 0 || used_row >= int(album.used_templates.size()))
        return false;
    const SlotRange range = slot_range(album, used_row);
    const auto first = album.slot_rows.begin() + range.first;
    // Gathered before the erase, which would lose them.
    std::vector<int> freed;
    for (auto it = first; it != first + range.count; ++it)
        if (it->photo_row)
            freed.push_back(*it->photo_row);
    album.slot_rows.erase(first, first + range.count);
    for (SlotRow& slot : album.slot_rows)
        if (slot.used_row > used_row)
            --slot.used_row;
    // A photo the combination placed twice stays fitted while another slot still holds it.
    for (int photo_row : freed)
        if (photo_row >= 0 && photo_row < int(album.photos.size()) && !holds_photo(album, photo_row))
            album.photos[std::size_t(photo_row)].fitted = false;
    // Guarded, since a background may be missing for this row.
    if (used_row < int(album.backgrounds.size()))
        album.backgrounds.erase(album.backgrounds.begin() + used_row);
    album.used_templates.erase(album.used_templates.begin() + used_row);
    return true;
}

void delete_all_used_templates(Album& album) {
    album.used_templates.clear();
    album.slot_rows.clear();
    album.backgrounds.clear();
    // With every slot row gone, no photo is held by a slot.
    for (PhotoEntry& photo : album.photos)
        photo.fitted = false;
}

} // namespace velmora
