#pragma once

#include <QString>

namespace velmora {

// What the effect windows add to the program's style: selectors that drop a list of a dozen
// entries under themselves (not a screen-high list over them), and disabled controls, the
// accent button too, that look disabled while a preview or a placement runs.
inline QString effect_window_style() {
    return QStringLiteral("QComboBox { combobox-popup: 0; }"
                          "QComboBox:disabled, QRadioButton:disabled, QCheckBox:disabled { color: #a3a8b4; }"
                          "QPushButton[accent=\"true\"]:disabled { background: #f3c4cd; border-color: #f3c4cd; }");
}

} // namespace velmora
