#pragma once

#include <memory>

#include "core/data_root.h"
#include "effects/album_effects.h"
#include "effects/effect_layer.h"

namespace velmora {

// The effects of the album preview: both effect lists laid with the preview pictures ("N.png",
// drawn for the 800 x 450 effect canvas and scaled to whatever size the preview frames have),
// picture effects under text effects of the same start, each kind in list order, and text
// effects at their stored positions. The album preview puts it in its frame layers below the
// lyric line, as production does with its own layer. The lists are read when the preview's run
// starts (album_started); they must outlive the layer and stay unchanged while the preview
// plays, which the main window's commands, refused during playback, see to. An effect plays
// once per run and leaves nothing behind: every row keeps "tingzhi" without an overlay.
std::unique_ptr<EffectLayer> create_preview_overlays(const DataRoot& root, const AlbumEffects& effects);

} // namespace velmora
