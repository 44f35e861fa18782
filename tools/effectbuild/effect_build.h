#pragma once

#include <string>
#include <vector>

namespace velmora::effectbuild {

struct EffectBuildOptions {
    std::string source_dir;     // the repository's data/effects folder
    std::string output_root;    // a folder holding only the effect trees, (re)placed whole
    std::string font_folder;    // where the Noto CJK collections lie
    // Effects to build, as "picture/N" or "text/G/K"; empty: all of them.
    std::vector<std::string> only;
    int threads = 2;
};

// Builds the installed-effect layout (the two effect trees of the data folder, with every
// effect's definition and both frame sets) into a staging folder beside `output_root` and
// swaps it in when complete. Throws std::runtime_error naming the source at fault; the old
// folder then stays as it was. Prints progress on standard error.
void build_effects(const EffectBuildOptions& options);

// Puts the effect trees of `built_root` into the data folder `data_root`, replacing the ones
// there: each file is hard-linked (copied where linking fails), so installing is quick and
// takes no room twice. Built files are only ever replaced, never rewritten in place, so the
// links cannot change under the data folder. Throws std::runtime_error on failure.
void install_effects(const std::string& built_root, const std::string& data_root);

} // namespace velmora::effectbuild
