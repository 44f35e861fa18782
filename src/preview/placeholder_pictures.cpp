/*
 * Writes placeholder JPEG pictures for a template's named pictures, sized as the template needs
 * them on a given display. Sizes are set for a 1920 x 1080 reference and scaled to the display
 * axis by axis. Landscape and portrait templates use fixed reference sizes, while mixed templates
 * read each picture's width and height from bar lists in the params.
 */
#include "preview/placeholder_pictures.h"

#include <QPainter>

#include "core/jpeg_writer.h"
#include "templates/bar_list.h"
#include "templates/slot_picture_layout.h"
#include "templates/template_category.h"

namespace velmora {
namespace {

constexpr QSize kReference{1920, 1080};
constexpr int kFittedLandscapeWidth = 1620;

QSize scaled(QSize reference, QSize display) {
    // Integer scaling per axis, for example 1620 x 1080 on a 1280 x 720 display gives
    // 1620*1280/1920 = 1080 by 1080*720/1080 = 720.
    return {reference.width() * display.width() / kReference.width(),
            reference.height() * display.height() / kReference.height()};
}

QImage placeholder(QSize size) {
    // expandedTo turns a zero size, such as one from a missing list entry, into a 1 x 1 image
    // rather than a null one.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(QColor(0, 128, 128));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // The text height is the smaller of a sixth of the width and a quarter of the height, but at
    // least 8, for example 180 on 1080 x 720.
    font.setPixelSize(std::max(8, std::min(image.width() / 6, image.height() / 4)));
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("picture"));
    return image;
}

} // namespace

QSize placeholder_picture_size(const TemplateParams& params, const QString& category, CropMark fit, int index,
                               QSize display) {
    switch (category_of(category)) {
    case TemplateCategory::Landscape:
        return scaled(fit == CropMark::Fitted ? QSize(kFittedLandscapeWidth, 1080) : kReference, display);
    case TemplateCategory::Portrait:
        // A portrait picture is 1080 wide and 1920 tall at the reference, so a 1920 x 1080 display
        // keeps it at 1080 x 1920.
        return {1080 * display.width() / kReference.width(), 1920 * display.height() / kReference.height()};
    case TemplateCategory::Mixed:
        break;
    }
    const QStringList widths = split_bar_list(params.xpkd);
    const QStringList heights = split_bar_list(params.xpgd);
    // An index past the list's end yields 0 for that axis.
    const auto item = [index](const QStringList& list) { return index < list.size() ? list[index].toInt() : 0; };
    return scaled(QSize(item(widths), item(heights)), display);
}

QStringList write_placeholder_pictures(const TemplateParams& params, const QString& category, CropMark fit,
                                       QSize display, const QString& folder) {
    QStringList written;
    const QStringList names = split_bar_list(params.xpjpgmc);
    // q counts every name, skipped ones too, so it stays aligned with the matching entries of xpkd
    // and xpgd.
    for (int q = 0; q < names.size(); ++q) {
        if (!is_plain_picture_name(names[q]))
            continue;
        const QString path = folder + QLatin1Char('/') + names[q] + QStringLiteral(".jpg");
        save_jpeg(placeholder(placeholder_picture_size(params, category, fit, q, display)), path);
        written.append(path);
    }
    return written;
}

} // namespace velmora
