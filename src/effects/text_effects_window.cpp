/*
 * Text-effect window, built from the list-window base on a plain coloured canvas. A still label on
 * the preview panel shows the selected row's effect at its position. Two sliders move the label
 * without storing anything, and "保存" writes the label's position to the row. The category selector
 * refills the effect selector from TextEffectEditing's listing, and each list command delegates to
 * TextEffectEditing and then forgets the still, because row numbers may have shifted.
 * still_position_ mirrors the slider values and feeds both the position text and saving.
 */
#include "effects/text_effects_window.h"

#include <QSignalBlocker>

#include "effects/selective_delete_window.h"
#include "effects/text_placement_window.h"

namespace velmora {
namespace {

constexpr int kPanelLeft = 20;
constexpr int kPanelTop = 52;
constexpr int kSliderThickness = 24;

// The canvas is a plain fill of kCanvasColour, so the still is seen on a single colour.
QImage canvas() {
    QImage image(kEffectCanvasWidth, kEffectCanvasHeight, QImage::Format_RGB32);
    image.fill(TextEffectsWindow::kCanvasColour);
    return image;
}

QString slider_style() {
    return QStringLiteral(
        "QSlider::groove:horizontal { height: 4px; background: #dfe2e8; border-radius: 2px; }"
        "QSlider::groove:vertical { width: 4px; background: #dfe2e8; border-radius: 2px; }"
        "QSlider::handle:horizontal { background: #ffffff; border: 2px solid #e85d75; width: 12px;"
        " margin: -6px 0; border-radius: 8px; }"
        "QSlider::handle:vertical { background: #ffffff; border: 2px solid #e85d75; height: 12px;"
        " margin: 0 -6px; border-radius: 8px; }"
        "QSlider::handle:disabled { border-color: #c9ccd3; }");
}

} // namespace

TextEffectsWindow::TextEffectsWindow(TextEffectLists& lists, const Album& album, const DataRoot& root, Ui& ui,
                                     const WindowSkin& skin, EffectPreviewView::Clock clock, QWidget* parent)
    : EffectListWindow(QStringLiteral("TForm33"), QStringLiteral("文字特效"), EffectKind::Text, canvas(), skin,
                       std::move(clock), parent),
      lists_(lists), album_(album), root_(root), editing_(lists, root, ui), still_(new QLabel(panel_)) {
    still_->setObjectName(QStringLiteral("still"));
    still_->hide();
    build_category_selector();
    build_time_and_effect_selectors();
    build_list_commands();
    build_position_controls();
    build_preview_commands();
    pictures_ = build_back_button(QStringLiteral("返     回"), QStringLiteral("画面特效"));
    pictures_->setToolTip(QStringLiteral("支持多个画面特效"));
    connect(pictures_, &QPushButton::clicked, this, [this] {
        if (on_picture_effects)
            on_picture_effects();
    });
    build_sliders();
    // The view starts below the canvas and the horizontal slider: 52 + 450 + 10 + 24 + 10 = 546.
    place_view(kPanelTop + kEffectCanvasHeight + 10 + kSliderThickness + 10);
    connect(view(), &QTreeWidget::itemClicked, this, &TextEffectsWindow::click_row);
}

void TextEffectsWindow::build_category_selector() {
    add_section(QStringLiteral("特效分类"));
    categories_ = add_selector(QStringLiteral("categories"));
    connect(categories_, &QComboBox::activated, this, &TextEffectsWindow::choose_category);
}

void TextEffectsWindow::build_position_controls() {
    add_section(QStringLiteral("特效位置"));
    std::tie(save_, reset_) = add_button_pair(QStringLiteral("保存"), QStringLiteral("重置"));
    save_->setToolTip(QStringLiteral("把文字特效保存在当前位置"));
    reset_->setToolTip(QStringLiteral("文字特效回到默认位置"));
    connect(save_, &QPushButton::clicked, this, &TextEffectsWindow::save_position);
    connect(reset_, &QPushButton::clicked, this, &TextEffectsWindow::reset_position);
    position_text_ = add_section({});
    position_text_->setStyleSheet(QStringLiteral("color: #6b7080;"));
    add_space(4);
}

void TextEffectsWindow::build_sliders() {
    slider_x_ = new QSlider(Qt::Horizontal, this);
    slider_x_->setObjectName(QStringLiteral("slider_x"));
    // The range of -800 to 800 lets a still be moved fully off the canvas to the left or to the
    // right.
    slider_x_->setRange(-kEffectCanvasWidth, kEffectCanvasWidth);
    slider_x_->setGeometry(kPanelLeft, kPanelTop + kEffectCanvasHeight + 10, kEffectCanvasWidth, kSliderThickness);
    slider_x_->setToolTip(QStringLiteral("左右移动文字特效"));
    slider_y_ = new QSlider(Qt::Vertical, this);
    slider_y_->setObjectName(QStringLiteral("slider_y"));
    // The range of -450 to 450 does the same vertically.
    slider_y_->setRange(-kEffectCanvasHeight, kEffectCanvasHeight);
    slider_y_->setInvertedAppearance(true);   // the top of the canvas at the top of the slider
    slider_y_->setGeometry(kPanelLeft + kEffectCanvasWidth + 6, kPanelTop, kSliderThickness, kEffectCanvasHeight);
    slider_y_->setToolTip(QStringLiteral("上下移动文字特效"));
    for (QSlider* slider : {slider_x_, slider_y_}) {
        slider->setStyleSheet(slider_style());
        connect(slider, &QSlider::valueChanged, this, &TextEffectsWindow::slider_moved);
    }
}

void TextEffectsWindow::attach(SelectiveDeleteWindow& selective, TextPlacementWindow& placement) {
    selective_ = &selective;
    placement_ = &placement;
}

void TextEffectsWindow::open() {
    {
        // Blocking signals keeps clearing and refilling from calling choose_category.
        const QSignalBlocker quiet(categories_);
        categories_->clear();
        categories_->addItems(text_effect_category_selector());
        categories_->setCurrentIndex(0);
    }
    fill_time_selectors();
    listing_ = list_text_effects(root_, 0);
    fill_effects(listing_.names);
    reset_preview_controls();
    forget_still();
    refresh_view();
    exec();
}

void TextEffectsWindow::choose_category(int position) {
    const CategoryChoice choice = editing_.choose_category(position);
    // When a separator or a negative position was refused, the selector is moved to the position
    // actually taken, without emitting a new activation.
    if (choice.position != position) {
        const QSignalBlocker quiet(categories_);
        categories_->setCurrentIndex(choice.position);
    }
    listing_ = choice.listing;
    const QSignalBlocker quiet(effects());
    effects()->clear();
    effects()->addItems(listing_.names);
    // An empty listing leaves no effect chosen (-1).
    effects()->setCurrentIndex(listing_.names.isEmpty() ? -1 : 0);
    if (!listing_.names.isEmpty())
        minutes()->setCurrentIndex(0);
    reset_preview_controls();
    forget_still();
}

bool TextEffectsWindow::may_preview(EffectPreviewMode mode, std::optional<int> selected) {
    return editing_.may_preview(mode, selected);
}

std::unique_ptr<EffectPreviewRun> TextEffectsWindow::make_preview(const std::vector<int>& rows) {
    return std::make_unique<EffectPreviewRun>(root_, lists_.table(), rows);
}

// These are the controls this kind adds to the ones the base window manages.
QList<QWidget*> TextEffectsWindow::kind_controls() const {
    return {categories_, save_, reset_, slider_x_, slider_y_, pictures_};
}

void TextEffectsWindow::add_effect() {
    // The still is hidden before adding, though the sliders keep their values.
    clear_still();
    const std::optional<int> position = effect_position();
    std::optional<EffectId> id;
    // A position past the known ids leaves id empty, and the add is then refused as having no
    // effect chosen.
    if (position && *position < int(listing_.ids.size()))
        id = listing_.ids[std::size_t(*position)];
    // The count of listed names is passed as the size of the selector.
    if (editing_.add(int(listing_.names.size()), id, start_time()))
        refresh_view();
}

void TextEffectsWindow::delete_effect() {
    if (!editing_.delete_selected(selected_row()))
        return;
    forget_still();
    refresh_view();
}

void TextEffectsWindow::delete_all_effects() {
    if (!editing_.delete_all())
        return;
    forget_still();
    refresh_view();
}

void TextEffectsWindow::delete_selectively() {
    if (!selective_ || !editing_.may_delete_selectively())
        return;
    selective_->open([this](EffectAddedBy way) { return editing_.delete_added_by(way); });
    forget_still();
    refresh_view();
}

void TextEffectsWindow::place_automatically() {
    if (!placement_ || !editing_.prepare_automatic(album_))
        return;
    placement_->open();
    forget_still();
    refresh_view();
}

void TextEffectsWindow::click_row() {
    if (const std::optional<PlacedStill> still = editing_.click_row(selected_row()))
        show_still(*still);
}

void TextEffectsWindow::show_still(const PlacedStill& still) {
    still_->setPixmap(QPixmap::fromImage(still.picture));
    // A null picture gives a zero size and hides the label, yet the sliders still take its
    // position.
    still_->resize(still.picture.size());
    still_->move(still.position);
    still_->setVisible(!still.picture.isNull());
    set_sliders(still.position);
}

// The rows may have moved: neither the still nor the sliders stand for a row any more.
void TextEffectsWindow::forget_still() {
    clear_still();
    // The sliders go back to (0, 0).
    set_sliders({});
}

void TextEffectsWindow::clear_still() {
    still_->clear();
    still_->hide();
}

void TextEffectsWindow::set_sliders(QPoint position) {
    // Blocking the sliders keeps these programmatic moves from reaching slider_moved.
    const QSignalBlocker quiet_x(slider_x_);
    const QSignalBlocker quiet_y(slider_y_);
    slider_x_->setValue(position.x());
    slider_y_->setValue(position.y());
    // The values are read back from the sliders, so an out-of-range position is clamped; for
    // example, an x of 900 becomes 800.
    still_position_ = QPoint(slider_x_->value(), slider_y_->value());
    refresh_position_text();
}

// The sliders move the still only; "保存" stores where it lies.
void TextEffectsWindow::slider_moved() {
    // With no row selected, the sliders snap back to the last shown position.
    if (!editing_.may_move(selected_row())) {
        set_sliders(still_position_);
        return;
    }
    still_position_ = QPoint(slider_x_->value(), slider_y_->value());
    still_->move(still_position_);
    refresh_position_text();
}

void TextEffectsWindow::save_position() {
    // The saved position is the slider position, which is the still's position after any moves.
    editing_.save_position(selected_row(), still_position_);
}

void TextEffectsWindow::reset_position() {
    if (const std::optional<PlacedStill> still = editing_.reset_position(selected_row()))
        show_still(*still);
}

void TextEffectsWindow::refresh_position_text() {
    position_text_->setText(QStringLiteral("位置  X %1   Y %2").arg(still_position_.x()).arg(still_position_.y()));
}

} // namespace velmora
