/*
 * Builds the sample album a template sheet renders from. prepare_album_play_folder first prepares
 * the template's play folder, then adds the template's list row to an empty Album. For each slot
 * in the template's range, it paints a photo of a camera-like shape, saves it as JPEG and matches
 * it to that slot. Finally it composes the slot pictures beside the movie and returns the movie's
 * path. sample_photo_with_face is one painter the caller can pass in.
 */
#include "sample_album.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "core/jpeg_writer.h"
#include "core/system_settings.h"
#include "preview/sample_photo.h"
#include "preview/sample_play_folder.h"
#include "templates/slot_pictures.h"
#include "templates/thumbnail_service.h"
#include "templates/used_templates.h"

namespace velmora {
namespace {

// Landscape photos alternate 3:2 and 4:3, portrait ones 3:4 and 2:3: the shapes cameras take.
QSize sample_size(SlotKind kind, int k) {
    // k even gives 3:2 (1500 x 1000) and k odd gives 4:3 (1600 x 1200); portrait swaps to 3:4
    // (1200 x 1600) or 2:3 (1000 x 1500).
    const QSize landscape = k % 2 == 0 ? QSize(1500, 1000) : QSize(1600, 1200);
    return kind == SlotKind::Landscape ? landscape : QSize(k % 2 == 0 ? 1200 : 1000, k % 2 == 0 ? 1600 : 1500);
}

} // namespace

QImage sample_photo_with_face(QSize size, int seed) {
    QImage photo = paint_sample_photo(size, seed);
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    // The figure scales with the shorter side: at 1500 x 1000, unit is 1000, r is 75 and the head
    // centres at (750, 360).
    const qreal unit = qMin(size.width(), size.height());
    const QPointF face(size.width() * 0.5, size.height() * 0.36);
    const qreal r = unit * 0.075;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 70, 110));
    p.drawEllipse(QRectF(face.x() - r * 2.2, face.y() + r * 1.1, r * 4.4, r * 3.2)); // shoulders
    p.setBrush(QColor(240, 200, 170));
    p.drawEllipse(face, r, r * 1.2);
    p.setBrush(QColor(40, 30, 30));
    p.drawEllipse(QPointF(face.x() - r * 0.38, face.y() - r * 0.15), r * 0.12, r * 0.12);
    p.drawEllipse(QPointF(face.x() + r * 0.38, face.y() - r * 0.15), r * 0.12, r * 0.12);
    p.setPen(QPen(QColor(150, 60, 60), r * 0.1));
    // Qt arc angles are in sixteenths of a degree; from 200 degrees, spanning 140, the arc curves
    // under the eyes as a smile.
    p.drawArc(QRectF(face.x() - r * 0.4, face.y() + r * 0.1, r * 0.8, r * 0.5), 200 * 16, 140 * 16);
    return photo;
}

QString prepare_album_play_folder(const DataRoot& root, const TemplateCatalogue& catalogue, int list_row,
                                  const QString& workspace, const QString& photos, QSize render,
                                  const PaintPhoto& paint) {
    const TemplateListRow& row = catalogue.moban.at(std::size_t(list_row));
    const QString movie = prepare_sample_play_folder(root, catalogue.mobancanshu.at(std::size_t(row.xuhao)), workspace, render);
    Album album;
    const SystemSettings settings;
    const std::optional<int> used = add_used_template(album, catalogue, list_row, true, {}, [](int) { return 0; });
    const SlotRange range = slot_range(album, *used);
    QDir().mkpath(photos);
    for (int s = range.first; s < range.first + range.count; ++s) {
        const SlotKind kind = album.slot_rows[std::size_t(s)].slot_kind;
        // The slot's index within the template, not in the album, picks the alternating shape.
        const QSize size = sample_size(kind, s - range.first);
        PhotoEntry photo;
        photo.name = QStringLiteral("sample_%1").arg(s);
        photo.format = QStringLiteral(".jpg");
        photo.width = size.width();
        photo.height = size.height();
        photo.location = QDir(photos).filePath(photo.name + photo.format);
        // The seed adds the template's number to the slot index, e.g. the second slot of template
        // 5 gets seed 6.
        save_jpeg(paint(size, s - range.first + row.xuhao), photo.location);
        album.photos.push_back(photo);
        match_photo_to_slot(album, s, int(album.photos.size()) - 1, settings);
    }
    const ThumbnailService thumbnails;
    // Pictures go into the folder that holds the returned movie.
    compose_slot_pictures(album, catalogue, *used, render, CropMark::FullScreen, QFileInfo(movie).absolutePath(),
                          thumbnails);
    return movie;
}

} // namespace velmora
