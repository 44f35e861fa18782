/*
 * Modal window that places picture effect combinations of one category. open() resets the controls
 * and runs the dialog. "确定" disables the controls and starts a 1 ms single-shot timer, so run()
 * begins only after the event loop has repainted them. run() passes only the chosen category, the
 * album, the services and the table to auto_picture_combinations. It then fills the progress bar,
 * reports any effects it could not use, and closes the dialog with accept.
 */
#include "effects/picture_combinations_window.h"

#include <QLabel>

#include "effects/picture_combinations.h"
#include "effects/effect_window_style.h"

namespace velmora {
namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 340;
constexpr int kLeft = 40;
// 460 - 2 * 40 = 380 pixels, the width of the caption, the selector and the progress bar.
constexpr int kInner = kWidth - 2 * kLeft;

} // namespace

PictureCombinationsWindow::PictureCombinationsWindow(PictureEffectTable& table, const Album& album,
                                                     AutoEffectServices services, Ui& ui, const WindowSkin& skin,
                                                     QWidget* parent)
    : FramedWindow(QStringLiteral("TForm35"), QStringLiteral("自动添加画面特效"), QSize(kWidth, kHeight), skin, parent),
      table_(table), album_(album), services_(std::move(services)), ui_(ui), categories_(new QComboBox(this)),
      seconds_(new QComboBox(this)), progress_(new QProgressBar(this)) {
    setStyleSheet(effect_window_style());
    auto* caption = new QLabel(QStringLiteral("选择画面特效组合"), this);
    caption->setGeometry(kLeft, 60, kInner, 22);
    caption->setStyleSheet(QStringLiteral("color: #4a5063; font-weight: 600;"));
    categories_->setObjectName(QStringLiteral("categories"));
    categories_->setGeometry(kLeft, 86, kInner, 30);
    categories_->addItems(picture_combination_categories());
    const QStringList options{QStringLiteral("连续添加画面特效"), QStringLiteral("随机添加画面特效"),
                              QStringLiteral("间隔秒数添加画面特效")};
    for (int i = 0; i < options.size(); ++i) {
        auto* option = new QRadioButton(options[i], this);
        option->setGeometry(kLeft, 130 + i * 32, 200, 26);
        options_ << option;
    }
    seconds_->setObjectName(QStringLiteral("seconds"));
    // The seconds selector sits to the right of the third option, at y = 130 + 2 * 32 = 194.
    seconds_->setGeometry(kLeft + 210, 130 + 2 * 32, 80, 28);
    for (int s = 1; s <= 30; ++s)
        seconds_->addItem(QString::number(s));
    // The seconds selector follows the check state of the last option only.
    connect(options_.back(), &QRadioButton::toggled, seconds_, &QWidget::setEnabled);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setTextVisible(false);
    progress_->setGeometry(kLeft, 236, kInner, 6);
    // (380 - 12) / 2 = 184 pixels per button, with a 12 pixel gap between the two buttons.
    const int width = (kInner - 12) / 2;
    ok_ = add_button(QStringLiteral("确定"), QRect(kLeft, kHeight - 70, width, 36));
    ok_->setProperty("accent", true);
    back_ = add_button(QStringLiteral("返     回"), QRect(kLeft + width + 12, kHeight - 70, width, 36));
    connect(ok_, &QPushButton::clicked, this, &PictureCombinationsWindow::confirm);
    connect(back_, &QPushButton::clicked, this, &QDialog::reject);
    run_timer_.setSingleShot(true);
    // A 1 ms single-shot delay lets the disabled controls paint before the blocking placement
    // starts.
    run_timer_.setInterval(1);
    connect(&run_timer_, &QTimer::timeout, this, &PictureCombinationsWindow::run);
}

void PictureCombinationsWindow::open() {
    enable_controls(true);
    categories_->setCurrentIndex(0);
    options_.front()->setChecked(true);
    seconds_->setCurrentIndex(0);
    // This is disabled explicitly because checking the first option emits no toggle on the last
    // option when it was already unchecked.
    seconds_->setEnabled(false);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    exec();
}

void PictureCombinationsWindow::enable_controls(bool enabled) {
    // The close label is included so the window cannot be closed while a placement runs.
    for (QWidget* control : std::initializer_list<QWidget*>{categories_, ok_, back_, close_label()})
        control->setEnabled(enabled);
    for (QRadioButton* option : options_)
        option->setEnabled(enabled);
    // Re-enabling restores the seconds selector only when the last option is checked.
    seconds_->setEnabled(enabled && options_.back()->isChecked());
}

// The run starts from the event loop, so the window shows its controls disabled first.
void PictureCombinationsWindow::confirm() {
    enable_controls(false);
    run_timer_.start();
}

void PictureCombinationsWindow::run() {
    // The options and the seconds value are not passed; only the category text chooses what is
    // placed.
    const PictureRunResult result = auto_picture_combinations(categories_->currentText(), album_, services_.catalogue,
                                                              services_.root, services_.random, table_);
    // The bar jumps straight to full once the call returns; there are no intermediate steps.
    progress_->setValue(progress_->maximum());
    // Unusable effects are listed one per line before the completion message.
    if (!result.problems.isEmpty())
        ui_.show_message(QStringLiteral("以下画面特效无法使用,没有添加:\n%1").arg(result.problems.join(QLatin1Char('\n'))));
    ui_.show_message(QStringLiteral("自动添加画面特效已完成,单击[确定]按钮返回到画面特效窗口！"));
    enable_controls(true);
    accept();
}

} // namespace velmora
