#pragma once

#include <optional>

#include "core/ui.h"
#include "templates/album.h"

namespace velmora {

// The checks before the automatic placements run from the effect windows. Each tells the
// person why it refuses and changes nothing; true when the placement may go on.

// "自动添加组合特效" of the picture-effect window: some used template, and some of them matched.
bool may_place_picture_combinations(Ui& ui, const Album& album);

// "自动添加组合特效" of the text-effect window: some used template, some of them matched, and
// a matched one whose slots carry no text effects yet.
bool may_open_text_placement(Ui& ui, const Album& album);

// "自动加入" of the automatic text window with the category selector at `category_position`
// (nothing chosen: none): a category, not a separator; some used template; not all of them
// unmatched. When some are unmatched the person is told they are passed over, and it goes on.
bool may_place_text_effects(Ui& ui, const Album& album, std::optional<int> category_position);

} // namespace velmora
