#pragma once

#include <functional>
#include <QRadioButton>

#include "core/framed_window.h"
#include "effects/effect_entry.h"
#include "effects/effect_id.h"

namespace velmora {

// "选择删除特效" (TForm36 for text effects, TForm37 for picture effects): deletes every effect
// added by hand, or every one added automatically.
class SelectiveDeleteWindow : public FramedWindow {
    Q_OBJECT
public:
    SelectiveDeleteWindow(const QString& form_name, EffectKind kind, const WindowSkin& skin, QWidget* parent = nullptr);

    // Shows the window modally with the first option checked. "确定" runs `remove` for the
    // checked way of adding with the controls disabled; the window closes when it returns true
    // (something was deleted) and stays open otherwise. "返回" and the close label close it.
    void open(std::function<bool(EffectAddedBy)> remove);

    QRadioButton* option(EffectAddedBy way) const { return way == EffectAddedBy::Hand ? by_hand_ : automatic_; }

private:
    void confirm();
    void enable_controls(bool enabled);

    QRadioButton* by_hand_;
    QRadioButton* automatic_;
    QPushButton* ok_;
    QPushButton* back_;
    std::function<bool(EffectAddedBy)> remove_;
};

} // namespace velmora
