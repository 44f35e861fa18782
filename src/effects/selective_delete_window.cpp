/*
 * Modal window that deletes effects by the way they were added. open() stores the deletion
 * callback, checks the first option and runs the dialog, then drops the callback. "确定" calls it
 * with the checked way while every control, the close label included, is disabled. It closes the
 * window only when the callback returns true.
 */
#include "effects/selective_delete_window.h"

#include "effects/effect_commands.h"
#include "effects/effect_window_style.h"

namespace velmora {
namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 230;

} // namespace

SelectiveDeleteWindow::SelectiveDeleteWindow(const QString& form_name, EffectKind kind, const WindowSkin& skin,
                                             QWidget* parent)
    : FramedWindow(form_name, QStringLiteral("选择删除特效"), QSize(kWidth, kHeight), skin, parent),
      by_hand_(new QRadioButton(selective_delete_option(kind, EffectAddedBy::Hand), this)),
      automatic_(new QRadioButton(selective_delete_option(kind, EffectAddedBy::Automatic), this)) {
    setStyleSheet(effect_window_style());
    by_hand_->setGeometry(48, 70, kWidth - 96, 28);
    automatic_->setGeometry(48, 110, kWidth - 96, 28);
    // (440 - 96 - 12) / 2 = 166 pixels per button, with a 12 pixel gap between the two buttons.
    const int width = (kWidth - 96 - 12) / 2;
    ok_ = add_button(QStringLiteral("确定"), QRect(48, kHeight - 66, width, 34));
    ok_->setProperty("accent", true);
    back_ = add_button(QStringLiteral("返回"), QRect(48 + width + 12, kHeight - 66, width, 34));
    connect(ok_, &QPushButton::clicked, this, &SelectiveDeleteWindow::confirm);
    connect(back_, &QPushButton::clicked, this, &QDialog::reject);
}

void SelectiveDeleteWindow::open(std::function<bool(EffectAddedBy)> remove) {
    remove_ = std::move(remove);
    by_hand_->setChecked(true);
    enable_controls(true);
    exec();
    // The callback captures its caller, so it is dropped as soon as the dialog returns.
    remove_ = nullptr;
}

void SelectiveDeleteWindow::enable_controls(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{by_hand_, automatic_, ok_, back_, close_label()})
        control->setEnabled(enabled);
}

void SelectiveDeleteWindow::confirm() {
    // Outside open() there is no callback, and a click does nothing.
    if (!remove_)
        return;
    enable_controls(false);
    const bool deleted = remove_(by_hand_->isChecked() ? EffectAddedBy::Hand : EffectAddedBy::Automatic);
    // The controls are enabled again before the check, so the window can be used again when
    // nothing was deleted.
    enable_controls(true);
    if (deleted)
        accept();
}

} // namespace velmora
