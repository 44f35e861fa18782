/*
 * Sets up a one-template workspace and runs the album's frame step over it to preview a template.
 * load() drops the old assembly, records the request, picks the fit and computes the album frame
 * offset. It then moves the movie into workspace folder 1, writes the snapshot, background and
 * slot pictures, and builds a FrameAssembly over a ProductionState listing only this template.
 * set_fit() repeats the picture and movie steps. frame() maps a movie frame to its album frame
 * through the offset, and frame_due() turns elapsed time into a movie frame.
 */
#include "preview/template_preview.h"

#include <QDir>
#include <QFile>

#include "core/data_error.h"
#include "core/jpeg_writer.h"
#include "preview/placeholder_pictures.h"
#include "production/album_workspace.h"
#include "production/frame_assembly.h"
#include "templates/slot_pictures.h"
#include "templates/template_category.h"

namespace velmora {
namespace {

// The template preview shows no previous template: its snapshot is a small black picture, which
// the movie fits into the whole frame.
constexpr QSize kBlackSnapshot{81, 57};
// The template plays from folder 1 of the workspace, the folder of an album's first template.
constexpr int kFolder = 1;

QImage black(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

void make_folder(const QString& path) {
    if (!QDir().mkpath(path))
        throw DataError(QStringLiteral("The folder %1 cannot be created").arg(path));
}

} // namespace

int frames_before_template(const Album& album, const TemplateCatalogue& catalogue, int used_row) {
    int frames = 0;
    // The loop stops at used_row or at the end of the list, whichever comes first, so a row past
    // the end counts every used template.
    for (int r = 0; r < used_row && r < int(album.used_templates.size()); ++r) {
        const UsedTemplate& used = album.used_templates[std::size_t(r)];
        // Only complete templates whose catalogue number lies inside the catalogue add frames, and
        // a count that is not a number adds 0. Rows of 100 and 150 frames before row 2 give 250
        // when both are complete, or 100 when the second is not.
        if (used.complete && used.catalogue_number >= 0 && used.catalogue_number < int(catalogue.mobancanshu.size()))
            frames += catalogue.mobancanshu[std::size_t(used.catalogue_number)].mbdx.toInt();
    }
    return frames;
}

TemplatePreview::TemplatePreview(TemplatePreviewSources sources)
    : s_(std::move(sources)), paths_(s_.root, s_.movie_extension) {}

TemplatePreview::~TemplatePreview() = default;

bool TemplatePreview::in_album() const {
    return request_.caozuo_xuanze != TemplatePreviewMode::CatalogueTemplate;
}

// -1 marks a catalogue template, which has no album row.
int TemplatePreview::used_row() const { return in_album() ? request_.xuanzhong_hang : -1; }

void TemplatePreview::load(const TemplatePreviewRequest& request) {
    // The old assembly is dropped first, so a load that throws partway leaves the preview
    // unloaded.
    unload();
    request_ = request;
    fit_ = CropMark::FullScreen;
    const int slot = request.photo_slot_row;
    // Only a photo's template with a slot row in range takes that slot's crop mark; other modes
    // and out-of-range rows stay at full screen.
    if (request.caozuo_xuanze == TemplatePreviewMode::PhotoTemplate && slot >= 0 && slot < int(s_.album.slot_rows.size()))
        fit_ = s_.album.slot_rows[std::size_t(slot)].crop_mark;
    // A template without a fit choice is always full screen, whatever its slot's crop mark.
    if (!offers_fit_choice())
        fit_ = CropMark::FullScreen;
    offset_ = in_album() ? frames_before_template(s_.album, s_.catalogue, used_row()) : 0;
    // The movie and the pictures are placed in the workspace before load_movie() builds the
    // assembly over that workspace.
    move_movie_in();
    write_pictures();
    load_movie();
}

void TemplatePreview::unload() { assembly_.reset(); }

bool TemplatePreview::offers_fit_choice() const {
    return category_of(request_.category) == TemplateCategory::Landscape;
}

void TemplatePreview::set_fit(CropMark fit) {
    // With nothing loaded there is no request to rewrite pictures for, so the call is ignored.
    if (!loaded())
        return;
    fit_ = fit;
    write_pictures();
    load_movie();
}

// The caller extracted the movie and its copy into the preview folder; the frame step plays
// a template from its workspace folder, beside its pictures.
void TemplatePreview::move_movie_in() {
    make_folder(paths_.template_folder(kFolder));
    make_folder(paths_.snapshot_folder());
    const QString target = paths_.template_movie(kFolder);
    // The old target is removed first because QFile::rename does not overwrite an existing file;
    // when the rename fails, a copy is tried.
    QFile::remove(target);
    if (!QFile::rename(request_.mobandizhi, target) && !QFile::copy(request_.mobandizhi, target))
        throw DataError(QStringLiteral("The template movie %1 cannot be moved to %2").arg(request_.mobandizhi, target));
    // The extracted copy is removed once the movie is in place; a failed removal is ignored.
    QFile::remove(request_.mobandizhi_2);
}

void TemplatePreview::write_pictures() {
    const QString folder = paths_.template_folder(kFolder);
    // The snapshot stands in for the previous template's last frame, so it is always black here.
    save_jpeg(black(kBlackSnapshot), paths_.snapshot());
    const int row = used_row();
    if (!in_album()) {
        // A catalogue template has no album background, so a black one at the display size is
        // written.
        save_jpeg(black(kDisplaySize), paths_.background(kFolder));
        const int number = request_.catalogue_number;
        if (number < 0 || number >= int(s_.catalogue.mobancanshu.size()))
            throw DataError(QStringLiteral("Template %1 is not installed").arg(number + 1));
        write_placeholder_pictures(s_.catalogue.mobancanshu[std::size_t(number)], request_.category, fit_,
                                   kDisplaySize, folder);
        return;
    }
    // A row without a background entry writes no background picture.
    if (row >= 0 && row < int(s_.album.backgrounds.size()))
        save_jpeg(background_picture(s_.album.backgrounds[std::size_t(row)], kDisplaySize, s_.thumbnails),
                  paths_.background(kFolder));
    compose_slot_pictures(s_.album, s_.catalogue, row, kDisplaySize, fit_, folder, s_.thumbnails);
}

// The template alone, as the first and only template of an album: its background's
// transparency applies as in the album.
void TemplatePreview::load_movie() {
    assembly_.reset();
    // The state is rebuilt on each load, so nothing from an earlier template or fit remains.
    state_ = ProductionState{};
    state_.Falsh_size = state_.Zhaopian_size = kDisplaySize;
    UsedTemplate used;
    used.catalogue_number = request_.catalogue_number;
    // Each list holds this one template at index 0, so load_first_template() finds it.
    state_.xuyao_shiyongmoban_shuliang = {NeededTemplate{used, used_row()}};
    state_.duiying_keyong_hanghao = {0};
    state_.yijing_wancheng_shiyongmoban_hanghao = {0};
    // A catalogue template gets the empty album and its own layers, so no album photos, background
    // or effects reach it.
    FrameLayers& layers = in_album() ? s_.effects : no_effects_;
    layers.album_started();
    auto assembly = std::make_unique<FrameAssembly>(state_, paths_, in_album() ? s_.album : no_album_, layers);
    assembly->load_first_template();
    // assembly_ is set only after load_first_template() returns, so a throw leaves the preview
    // unloaded.
    assembly_ = std::move(assembly);
}

int TemplatePreview::total_frames() const { return assembly_ ? assembly_->player().total_frames() : 0; }

QImage TemplatePreview::frame(int movie_frame) {
    // With an offset of 250, movie frame 0 is drawn as album frame 251; with nothing loaded the
    // result is a null image.
    return assembly_ ? assembly_->draw_movie_frame(movie_frame, offset_ + 1 + movie_frame) : QImage();
}

std::optional<int> TemplatePreview::frame_due(qint64 elapsed_ms) const {
    // Integer division: 119 ms gives frame 2; with 50 frames, 2000 ms gives 50, which ends
    // playback.
    const qint64 frame = elapsed_ms / kFrameMs;
    if (frame >= total_frames())
        return std::nullopt;
    return int(frame);
}

} // namespace velmora
