#pragma once

#include "templates/movie_pictures.h"
#include "templates/template_params.h"
#include "templates/template_problem.h"

namespace velmora {

// The catalogue fields a plain Lottie template movie gives itself (docs/template-movies.md):
//   - pictures (`xpjpgmc`): the slot and derived image assets (see catalogue_pictures), each
//     named by its file name without ".jpg", sized by the asset's w x h (`xpkd`, `xpgd`),
//     "heng" when w >= h, else "shu" (`szhz`); `xpsl` counts the slots, `sl` the pictures;
//   - `mbdx` = op - ip; `mingcheng` = the movie's `nm`, else `fallback_name`;
//   - `mblx` and `mbfl` from the class: "单张模板" with "横照模板", "竖照模板" or "横竖通用" for
//     one picture, "高级模板" with "综合模板" for several;
//   - markers whose comment is `key=value` with key `mbmc` (the name), `szhz`, `wxcs01`,
//     `wxcs02` or `wxcs04` override or add those fields; `wxcs03` joins the marks of `wxcs02`
//     and `wxcs04`.
// The one picture of a one-picture template has the size the program composes its photo at:
// 1920 x 1080 for a landscape or either-way template, 1080 high for a portrait one.
// `weizhi`, `xuhao` and the class mark stay unset. What is wrong with the fields goes to
// `problems` (refusals for values the program cannot use, warnings for missing text marks and
// for markers it does not read); the fields are then filled as far as they go.
TemplateParams movie_template_fields(const LottieJson& movie, const std::vector<MoviePicture>& pictures,
                                     const QString& fallback_name, TemplateProblems& problems);

// The text marks a template may name, one letter each (docs/text-effect-marks.md).
inline constexpr const char* kTextMarkLetters = "ABCDEF";

} // namespace velmora
