#pragma once

#include <functional>
#include <QImage>
#include <QSize>
#include <QString>

#include "core/data_root.h"
#include "templates/template_catalogue.h"

namespace velmora {

// A painted sample photo with a face where people's faces usually sit (the photo's upper
// middle), so a review sees at once when a template cuts or covers one.
QImage sample_photo_with_face(QSize size, int seed);

// Paints a sample photo of `size`; `seed` varies it from slot to slot.
using PaintPhoto = std::function<QImage(QSize size, int seed)>;

// Writes the play folder of template-list row `list_row` (a row of the catalogue's `moban`)
// as an album writes it: a sample photo of each slot's orientation (landscape 3:2 and 4:3,
// portrait 3:4 and 2:3, alternating), painted by `paint`, saved under `photos`, placed by
// default and composed into the slot pictures at the scale of `render`. Returns the movie's
// path. Throws DataError when a part cannot be unpacked or written.
QString prepare_album_play_folder(const DataRoot& root, const TemplateCatalogue& catalogue, int list_row,
                                  const QString& workspace, const QString& photos, QSize render,
                                  const PaintPhoto& paint = sample_photo_with_face);

} // namespace velmora
