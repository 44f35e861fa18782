#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include "templates/album.h"
#include "templates/template_params.h"

namespace velmora {

// The size of placeholder picture `index` of a catalogue template shown at `display` (its
// 1920 x 1080 reference scaled down): a mixed template's pictures keep their listed sizes, a
// landscape template's picture fills the frame (full) or takes 1620 x 1080 of it (fitted), a
// portrait template's picture stands 1080 x 1920. Integer arithmetic, truncating.
QSize placeholder_picture_size(const TemplateParams& params, const QString& category, CropMark fit, int index,
                               QSize display);

// Writes the pictures a catalogue template's movie loads, as placeholders where the person's
// photos would go: for every name of its picture list a teal NAME.jpg with the white word
// "picture" in its middle, in `folder` (which must exist). Returns the files written. Throws
// DataError naming a file that cannot be written; a name that is not a plain file name is
// passed over.
QStringList write_placeholder_pictures(const TemplateParams& params, const QString& category, CropMark fit,
                                       QSize display, const QString& folder);

} // namespace velmora
