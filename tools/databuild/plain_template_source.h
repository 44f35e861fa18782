#pragma once

#include <string>

#include "template_source.h"

namespace velmora::databuild {

// Whether a source of data/templates is a plain Lottie movie (it has layers) rather than a
// design the movie builder turns into one.
bool is_plain_movie(const json& source);

// A template written as a plain Lottie movie: the catalogue fields are those the movie gives
// itself (check_template_content), and the movie is shipped as it stands. A shipped template
// shows everything as designed and carries every picture the program does not write, so
// warnings and pictures beside it refuse it here as problems do; it lasts 4 to 10 seconds and
// carries text marks like every shipped template. Throws std::runtime_error naming
// the file and listing every problem.
TemplateSource read_plain_template_source(const std::string& path);

} // namespace velmora::databuild
