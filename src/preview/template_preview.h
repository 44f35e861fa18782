#pragma once

#include <memory>
#include <optional>
#include <QImage>
#include <QSize>

#include "core/data_root.h"
#include "production/frame_layers.h"
#include "production/production_state.h"
#include "production/workspace_paths.h"
#include "templates/album.h"
#include "templates/template_catalogue.h"
#include "templates/template_preview_request.h"
#include "templates/thumbnail_service.h"

namespace velmora {

class FrameAssembly;

// What a template preview plays from; every reference outlives the preview.
struct TemplatePreviewSources {
    const DataRoot& root;
    const Album& album;
    const TemplateCatalogue& catalogue;
    const ThumbnailService& thumbnails;
    FrameLayers& effects;   // the album's effects, preview pictures
    QString movie_extension = QStringLiteral(".rar");
};

// One template played on its own at the display size, as the template preview window shows it:
// a catalogue template with placeholder pictures, or a used template with its photos, its
// background and the album's effects of its span. Frames come from the album's frame step
// (FrameAssembly) loaded with this one template: frame k of the movie is drawn as album frame
// offset + 1 + k, the frame it is in the album. The previous template's last frame, which a
// movie may show, is black here. Windowless; interface thread.
class TemplatePreview {
public:
    static constexpr QSize kDisplaySize{800, 450};
    static constexpr int kFrameMs = 40;

    explicit TemplatePreview(TemplatePreviewSources sources);
    ~TemplatePreview();

    // Prepares and loads the template `request` names: its pictures into the workspace (the
    // movie moves there from the preview folder the caller extracted it to), the movie with the
    // background's transparency, and the effects. The fit starts at full, or at the crop mark
    // of the photo's slot for a photo's template. Throws DataError naming what cannot be read
    // or written; nothing is loaded then.
    void load(const TemplatePreviewRequest& request);
    void unload();
    bool loaded() const { return assembly_ != nullptr; }

    // Whether the template shows a single landscape photo, the only kind with a fit choice.
    bool offers_fit_choice() const;
    CropMark fit() const { return fit_; }
    // Writes the pictures anew for `fit` and loads the movie again with them. Throws as load().
    void set_fit(CropMark fit);

    int total_frames() const;
    // Album frames before the template's first one: the used templates before it whose photos
    // are all matched. 0 for a catalogue template, which has no place in the album.
    int album_offset() const { return offset_; }
    // Frame `movie_frame` of the template as the album shows it, kDisplaySize.
    QImage frame(int movie_frame);
    // The movie frame whose time it is `elapsed_ms` after the start; nothing once it ended.
    std::optional<int> frame_due(qint64 elapsed_ms) const;

private:
    bool in_album() const;
    int used_row() const;
    void move_movie_in();
    void write_pictures();
    void load_movie();

    TemplatePreviewSources s_;
    WorkspacePaths paths_;
    TemplatePreviewRequest request_;
    CropMark fit_ = CropMark::FullScreen;
    int offset_ = 0;
    Album no_album_;            // a catalogue template's: no photos, no background
    FrameLayers no_effects_;
    ProductionState state_;
    std::unique_ptr<FrameAssembly> assembly_;
};

// The album frames before used template `used_row`: the frame counts of the used templates
// before it whose photos are all matched.
int frames_before_template(const Album& album, const TemplateCatalogue& catalogue, int used_row);

} // namespace velmora
