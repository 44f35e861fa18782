#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>

namespace velmora {

// What the main window offers the photo pages: the nine places with their names and tool
// tips, and the large photo in the preview area. Interface thread.
class PhotoPagesView {
public:
    virtual ~PhotoPagesView() = default;

    // Place `place` (1..9) shows `picture` (null: none yet), `name` under it and `tool_tip`;
    // all three empty make an empty place.
    virtual void show_place(int place, const QPixmap& picture, const QString& name, const QString& tool_tip) = 0;
    // The picture of a place whose name and tool tip are shown already.
    virtual void show_place_picture(int place, const QPixmap& picture) = 0;
    // The large photo with its top-left corner at `corner` in preview-area pixels; it may
    // reach past the area, which cuts it off.
    virtual void show_large_photo(const QPixmap& picture, QPoint corner) = 0;
    virtual void move_large_photo(QPoint corner) = 0;
    // The idle picture in place of a large photo, centred.
    virtual void show_idle_photo() = 0;
};

} // namespace velmora
