#include "core/message_box_window.h"

#include <algorithm>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>

#include "core/ui.h"

namespace velmora {
namespace {

constexpr QSize kSmallest{584, 171};
// A long message (a list of problems, say) widens the box to this and then scrolls.
constexpr QSize kLargest{960, 680};
constexpr int kMargin = 20;
constexpr int kTextTop = 56;
constexpr int kButtonHeight = 32;
constexpr int kBelowText = 10;
constexpr int kBottom = 21;

} // namespace

MessageBoxWindow::MessageBoxWindow(const WindowSkin& skin, QWidget* parent)
    : FramedWindow(QStringLiteral("TForm14"), default_message_title(), kSmallest, skin, parent),
      message_(new QLabel), scroll_(new QScrollArea(this)) {
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->setStyleSheet(QStringLiteral("font-size: 14px;"));
    scroll_->setWidget(message_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    ok_ = add_button(QStringLiteral("确定"), QRect());
    ok_->setProperty("accent", true);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    fit_to_message();
}

void MessageBoxWindow::show_message(const QString& text, const QString& title) {
    set_caption(title.isEmpty() ? default_message_title() : title);
    message_->setText(text);
    fit_to_message();
    exec();
}

QString MessageBoxWindow::message() const { return message_->text(); }

void MessageBoxWindow::fit_to_message() {
    // A message of several lines reads from the left, as a list; a short one sits in the middle.
    const bool lines = message_->text().contains(QLatin1Char('\n'));
    message_->setAlignment(lines ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
    message_->ensurePolished(); // the style sheet's font size, before anything is measured
    const int natural_width = QFontMetrics(message_->font())
                                  .boundingRect(QRect(0, 0, kLargest.width(), 10000), 0, message_->text())
                                  .width();
    const int width = std::clamp(natural_width + 2 * kMargin + 24, kSmallest.width(), kLargest.width());
    const int text_width = width - 2 * kMargin;
    const int chrome = kTextTop + kBelowText + kButtonHeight + kBottom;
    const int text_height = std::clamp(message_->heightForWidth(text_width - 20), kSmallest.height() - chrome,
                                       kLargest.height() - chrome);
    resize(width, text_height + chrome);
    // Centred over the window that asked, as a box of the first size would be.
    const QWidget* over = QApplication::activeWindow();
    const QRect area = over && over != this ? over->frameGeometry()
                       : screen()                ? screen()->availableGeometry()
                                                 : QRect(QPoint(0, 0), size());
    move(area.center() - QPoint(width / 2, (text_height + chrome) / 2));
    scroll_->setGeometry(kMargin, kTextTop, text_width, text_height);
    ok_->setGeometry(width / 2 - 50, kTextTop + text_height + kBelowText, 100, kButtonHeight);
}

} // namespace velmora
