/*
 * Picture-effect window, built from the list-window base with a painted sample photo as the
 * preview background. open() lists the installed effects, remembers how many there are for adding,
 * and shows the dialog. Each command hands the selector and list state to PictureEffectEditing and
 * refreshes the view when it reports a change. The selective-delete and combination windows come
 * from attach(); until then, their commands do nothing.
 */
#include "effects/picture_effects_window.h"

#include <QCoreApplication>

#include "effects/effect_catalogue.h"
#include "effects/picture_combinations_window.h"
#include "effects/selective_delete_window.h"
#include "preview/sample_photo.h"

namespace velmora {
namespace {

// The sample scene under the preview: a painted landscape that shows how an effect sits on a
// photo.
constexpr int kSampleSeed = 3;

} // namespace

PictureEffectsWindow::PictureEffectsWindow(PictureEffectTable& table, const Album& album, const DataRoot& root,
                                           Ui& ui, const WindowSkin& skin, EffectPreviewView::Clock clock,
                                           QWidget* parent)
    : EffectListWindow(QStringLiteral("TForm32"), QStringLiteral("画面特效"), EffectKind::Picture,
                       paint_sample_photo(QSize(kEffectCanvasWidth, kEffectCanvasHeight), kSampleSeed), skin,
                       std::move(clock), parent),
      table_(table), album_(album), root_(root), editing_(table, root, ui) {
    build_time_and_effect_selectors();
    build_list_commands();
    build_preview_commands();
    build_back_button(QStringLiteral("返    回"));
    // The view starts below the canvas: 450 + 52 + 14 = 516.
    place_view(kEffectCanvasHeight + 52 + 14);
}

void PictureEffectsWindow::attach(SelectiveDeleteWindow& selective, PictureCombinationsWindow& combinations) {
    selective_ = &selective;
    combinations_ = &combinations;
}

void PictureEffectsWindow::open() {
    fill_time_selectors();
    // Processing events during the listing keeps the window responsive while the effect folders
    // are read.
    const QStringList names = list_picture_effects(root_, [] { QCoreApplication::processEvents(); }).names;
    // The count of names is kept so that add() can check the chosen position against it.
    listed_ = int(names.size());
    fill_effects(names);
    reset_preview_controls();
    refresh_view();
    exec();
}

bool PictureEffectsWindow::may_preview(EffectPreviewMode mode, std::optional<int> selected) {
    return editing_.may_preview(mode, selected);
}

std::unique_ptr<EffectPreviewRun> PictureEffectsWindow::make_preview(const std::vector<int>& rows) {
    return std::make_unique<EffectPreviewRun>(root_, table_, rows);
}

void PictureEffectsWindow::add_effect() {
    if (editing_.add(listed_, effect_position(), start_time()))
        refresh_view();
}

void PictureEffectsWindow::delete_effect() {
    if (editing_.delete_selected(selected_row()))
        refresh_view();
}

void PictureEffectsWindow::delete_all_effects() {
    if (editing_.delete_all())
        refresh_view();
}

void PictureEffectsWindow::delete_selectively() {
    if (!selective_ || !editing_.may_delete_selectively())
        return;
    // The selective window calls back into editing_ for the option that is checked.
    selective_->open([this](EffectAddedBy way) { return editing_.delete_added_by(way); });
    // The view is refreshed whichever way the selective window closed.
    refresh_view();
}

void PictureEffectsWindow::place_automatically() {
    if (!combinations_)
        return;
    const bool may_open = editing_.prepare_combinations(album_);
    refresh_view();   // the list is emptied once the person agreed
    if (!may_open)
        return;
    // The combination window appends to the same table, so the view is refreshed after it closes.
    combinations_->open();
    refresh_view();
}

} // namespace velmora
