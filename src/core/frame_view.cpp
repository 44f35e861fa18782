/*
 * Holds the last picture given and repaints on each change. A paint fills black, then draws the
 * picture fitted and centred.
 */
#include "core/frame_view.h"

#include <QPainter>

namespace velmora {

FrameView::FrameView(QWidget* parent) : QWidget(parent) {
    // Every paint covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FrameView::show_frame(const QImage& frame) {
    frame_ = frame;
    update();
}

void FrameView::clear() {
    frame_ = QImage();
    update();
}

void FrameView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (frame_.isNull())
        return;
    // For example, a 1600x900 frame in an 800x600 widget scales to 800x450, and the next line puts
    // it at y 75.
    QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    // Smoothing is turned on only when the picture is actually scaled.
    if (target.size() != frame_.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame_);
}

} // namespace velmora
