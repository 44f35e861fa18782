#pragma once

#include <QImage>
#include <QSize>

#include "preview/template_picture_cache.h"
#include "templates/template_catalogue.h"
#include "templates/template_combination.h"

namespace velmora {

// The picture of a template combination in the combination window: its name over the
// pictures of its first four different templates, two by two, so a person sees the story
// before choosing it. Templates are found in the template list by name and photo counts, as
// the combination job finds them; an entry naming no template is passed over. `pictures`
// renders each template once (tens of milliseconds) and keeps it for the run. A combination
// without a name shows its caption. Interface thread.
QImage combination_picture(const CombinationListRow& row, const TemplateCatalogue& catalogue,
                           TemplatePictureCache& pictures, QSize size);

} // namespace velmora
