// velmora-effectbuild [--only picture/N | --only text/G/K]... SOURCE_DIR OUTPUT_ROOT [FONT_FOLDER]
//   builds the picture and text effects described in data/effects into OUTPUT_ROOT (a folder
//   holding only the two effect trees of the data folder);
// velmora-effectbuild --install OUTPUT_ROOT DATA_ROOT
//   puts those trees into the data folder.
#include <cstdio>
#include <exception>
#include <QGuiApplication>

#include "effect_build.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: velmora-effectbuild [--only picture/N|text/G/K]... SOURCE_DIR OUTPUT_ROOT [FONT_FOLDER]\n"
                         "       velmora-effectbuild --install OUTPUT_ROOT DATA_ROOT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Caption outlines need Qt's font machinery but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "--install") {
            if (args.size() != 3)
                return usage();
            velmora::effectbuild::install_effects(args[1], args[2]);
            return 0;
        }
        velmora::effectbuild::EffectBuildOptions options;
        std::vector<std::string> positional;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--only" && i + 1 < args.size())
                options.only.push_back(args[++i]);
            else if (args[i].rfind("--", 0) == 0)
                return usage();
            else
                positional.push_back(args[i]);
        }
        if (positional.size() != 2 && positional.size() != 3)
            return usage();
        options.source_dir = positional[0];
        options.output_root = positional[1];
        options.font_folder = positional.size() == 3 ? positional[2] : "/usr/share/fonts/opentype/noto";
        velmora::effectbuild::build_effects(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-effectbuild: %s\n", e.what());
        return 1;
    }
    return 0;
}
