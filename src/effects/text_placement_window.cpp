/*
 * Builds and runs the modal window that places text effects into the album's templates
 * automatically. The constructor lays out the controls: three placement options, an interval
 * selector from 1 to 9, the category selector, a thin progress bar and two buttons. open resets
 * these controls each time the window is shown. confirm checks the chosen category with
 * may_place_text_effects, disables the controls and starts a one-shot timer. The timer's run
 * builds the request from the controls, calls auto_text_effects on the text effect lists, reports
 * the outcome and closes the window with accept.
 */
#include "effects/text_placement_window.h"

#include <QLabel>
#include <QSignalBlocker>

#include "effects/automatic_effect_checks.h"
#include "effects/effect_catalogue.h"
#include "effects/effect_definition.h"
#include "effects/effect_window_style.h"

namespace velmora {
namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 380;
constexpr int kLeft = 40;
// The width between two equal margins: 520 - 2 × 40 = 440.
constexpr int kInner = kWidth - 2 * kLeft;

} // namespace

TextPlacementWindow::TextPlacementWindow(TextEffectLists& lists, Album& album, AutoEffectServices services, Ui& ui,
                                         const WindowSkin& skin, QWidget* parent)
    : FramedWindow(QStringLiteral("TForm34"), QStringLiteral("文字特效自动加入模板中"), QSize(kWidth, kHeight), skin,
                   parent),
      lists_(lists), album_(album), services_(std::move(services)), ui_(ui), interval_(new QComboBox(this)),
      overlapping_(new QCheckBox(QStringLiteral("删除重叠的文字特效"), this)), categories_(new QComboBox(this)),
      progress_(new QProgressBar(this)) {
    setStyleSheet(effect_window_style());
    const QStringList options{QStringLiteral("每个模板文件都添加文字特效"), QStringLiteral("间隔模板文件添加文字特效"),
                              QStringLiteral("随机选择模板文件然后添加文字特效")};
    // Buttons are appended in TextPlacementOption order, so options_[i], option() and the cast in
    // request() all refer to the same option; rows stand 32 pixels apart from y 62.
    for (int i = 0; i < options.size(); ++i) {
        auto* option = new QRadioButton(options[i], this);
        option->setGeometry(kLeft, 62 + i * 32, 280, 26);
        options_ << option;
    }
    interval_->setObjectName(QStringLiteral("interval"));
    interval_->setGeometry(kLeft + 290, 62 + 32, 70, 28);
    for (int n = 1; n <= 9; ++n)
        interval_->addItem(QString::number(n));
    // toggled passes the checked state, so the interval box is enabled and disabled with the
    // Interval option.
    connect(options_[int(TextPlacementOption::Interval)], &QRadioButton::toggled, interval_, &QWidget::setEnabled);
    overlapping_->setGeometry(kLeft, 62 + 3 * 32 + 4, 280, 26);
    auto* caption = new QLabel(QStringLiteral("文字特效分类"), this);
    caption->setGeometry(kLeft, 206, kInner, 22);
    caption->setStyleSheet(QStringLiteral("color: #4a5063; font-weight: 600;"));
    categories_->setObjectName(QStringLiteral("categories"));
    categories_->setGeometry(kLeft, 230, kInner, 30);
    categories_->setMaxVisibleItems(16);
    connect(categories_, &QComboBox::activated, this, &TextPlacementWindow::category_chosen);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setTextVisible(false);
    progress_->setGeometry(kLeft, 276, kInner, 6);
    // The two buttons share the inner width around a 12-pixel gap: (440 - 12) / 2 = 214 each.
    const int width = (kInner - 12) / 2;
    place_ = add_button(QStringLiteral("自动加入"), QRect(kLeft, kHeight - 70, width, 36));
    place_->setProperty("accent", true);
    back_ = add_button(QStringLiteral("返     回"), QRect(kLeft + width + 12, kHeight - 70, width, 36));
    connect(place_, &QPushButton::clicked, this, &TextPlacementWindow::confirm);
    connect(back_, &QPushButton::clicked, this, &QDialog::reject);
    run_timer_.setSingleShot(true);
    run_timer_.setInterval(1);
    connect(&run_timer_, &QTimer::timeout, this, &TextPlacementWindow::run);
}

void TextPlacementWindow::open() {
    enable_controls(true);
    options_[int(TextPlacementOption::EveryTemplate)]->setChecked(true);
    interval_->setCurrentIndex(0);
    interval_->setEnabled(false);
    {
        // Blocked so that clearing, refilling and deselecting the selector emit no selector
        // signals.
        const QSignalBlocker quiet(categories_);
        categories_->clear();
        categories_->addItems(text_effect_category_selector());
        // Index -1 means no category is chosen; confirm then passes std::nullopt to
        // may_place_text_effects.
        categories_->setCurrentIndex(-1);
    }
    // At least 1, so an album without used templates still has a valid range; for example, 5
    // templates give 0 to 10.
    progress_->setRange(0, std::max<int>(1, 2 * int(album_.used_templates.size())));
    progress_->setValue(0);
    exec();
}

void TextPlacementWindow::category_chosen(int position) {
    // Only a separator is refused; the person is told, and the selector returns to position 0
    // without signalling again.
    if (!is_category_separator(position))
        return;
    ui_.show_message(QStringLiteral("没有选中文字特效分类！"));
    const QSignalBlocker quiet(categories_);
    categories_->setCurrentIndex(0);
}

void TextPlacementWindow::enable_controls(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{overlapping_, categories_, place_, back_, close_label()})
        control->setEnabled(enabled);
    for (QRadioButton* option : options_)
        option->setEnabled(enabled);
    // The interval stays disabled even when enabling, unless the Interval option is checked.
    interval_->setEnabled(enabled && option(TextPlacementOption::Interval)->isChecked());
}

TextPlacementRequest TextPlacementWindow::request() const {
    TextPlacementRequest r;
    for (int i = 0; i < options_.size(); ++i)
        if (options_[i]->isChecked())
            r.option = TextPlacementOption(i);
    // The items are "1" to "9", so this is 1 to 9.
    r.interval = interval_->currentText().toInt();
    r.category_position = categories_->currentIndex();
    return r;
}

void TextPlacementWindow::confirm() {
    const int position = categories_->currentIndex();
    // A negative index (nothing chosen) is passed on as std::nullopt.
    if (!may_place_text_effects(ui_, album_, position < 0 ? std::nullopt : std::optional<int>(position)))
        return;
    enable_controls(false);
    run_timer_.start();   // from the event loop, so the window shows its controls disabled first
}

void TextPlacementWindow::run() {
    const TextRunResult result = auto_text_effects(request(), album_, services_.catalogue, services_.root,
                                                   services_.random, services_.clock(), lists_);
    // The bar goes from 0 straight to full once auto_text_effects has returned; no intermediate
    // values are set here.
    progress_->setValue(progress_->maximum());
    // Any problem adds the missing-effect message before the completion message, which is shown in
    // every case.
    if (!result.problems.isEmpty())
        ui_.show_message(missing_text_effect_message());
    ui_.show_message(QStringLiteral("自动加入文字特效到已使用模板中完成,单击[确定]按钮返回到文字特效窗口！"));
    enable_controls(true);
    accept();
}

} // namespace velmora
