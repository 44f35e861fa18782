#pragma once

#include <QImage>
#include <QWidget>

namespace velmora {

// Shows one picture (a preview frame), scaled to fit the widget with its aspect kept and
// centred, on black; shows only black while it has none.
class FrameView : public QWidget {
    Q_OBJECT
public:
    explicit FrameView(QWidget* parent = nullptr);

    void show_frame(const QImage& frame);
    void clear();
    const QImage& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
};

} // namespace velmora
