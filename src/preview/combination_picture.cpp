/*
 * Draws a combination's preview: a dark picture with the name, or the caption when the name is
 * empty, centred in a top band one sixth of its height, over up to four template pictures two by
 * two. templates_of matches entries to catalogue rows in entry order, and the cache supplies each
 * row's picture; a null picture leaves its cell dark.
 */
#include "preview/combination_picture.h"

#include <algorithm>
#include <QPainter>

namespace velmora {
namespace {

constexpr int kShown = 4;
constexpr int kGap = 4;

// The catalogue rows of the first `kShown` different templates the entries name.
std::vector<int> templates_of(const CombinationListRow& row, const TemplateCatalogue& catalogue) {
    std::vector<int> found;
    for (const CombinationEntry& entry : row.entries) {
        const auto it = std::find_if(catalogue.moban.begin(), catalogue.moban.end(), [&](const TemplateListRow& t) {
            // Photo counts are compared as text, so an entry's "3" matches 3 but "03" does not.
            return t.mingcheng == entry.template_name && QString::number(t.hengzhao_jizhang) == entry.landscape &&
                   QString::number(t.shuzhao_jizhang) == entry.portrait;
        });
        // Two entries naming one template fill one cell.
        if (it != catalogue.moban.end() && std::find(found.begin(), found.end(), it->xuhao) == found.end())
            found.push_back(it->xuhao);
        if (int(found.size()) == kShown)
            break;
    }
    return found;
}

} // namespace

QImage combination_picture(const CombinationListRow& row, const TemplateCatalogue& catalogue,
                           TemplatePictureCache& pictures, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(30, 30, 38));
    QPainter p(&picture);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int band = size.height() / 6;
    QFont font = p.font();
    font.setPixelSize(band * 3 / 5);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(245, 238, 226));
    p.drawText(QRect(0, 0, size.width(), band), Qt::AlignCenter, row.name.isEmpty() ? row.caption : row.name);
    // For 800×600: band 100, cells (800-12)/2 = 394 by (600-100-8)/2 = 246.
    const QSize cell((size.width() - 3 * kGap) / 2, (size.height() - band - 2 * kGap) / 2);
    const std::vector<int> shown = templates_of(row, catalogue);
    for (int i = 0; i < int(shown.size()); ++i) {
        const QImage t = pictures.picture(shown[std::size_t(i)]);
        // Index 3 on 800×600 lands at x 4+398 = 402, y 100+250 = 350.
        const QRect target(kGap + (cell.width() + kGap) * (i % 2), band + (cell.height() + kGap) * (i / 2), cell.width(),
                           cell.height());
        if (!t.isNull())
            p.drawImage(target, t);
    }
    return picture;
}

} // namespace velmora
