/*
 * Builds the album preview's effect layer from the picture list and the text table, using the
 * preview frame set.
 */
#include "effects/preview_overlays.h"

namespace velmora {

std::unique_ptr<EffectLayer> create_preview_overlays(const DataRoot& root, const AlbumEffects& effects) {
    return std::make_unique<EffectLayer>(root, effects.picture, effects.text.table(), FrameSet::Preview);
}

} // namespace velmora
