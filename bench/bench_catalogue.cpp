// Start-up with the catalogue the build ships, three times each, against a target of 1 s:
//   - the catalogue's five steps (scan, read, classify, count, fill the list);
//   - the desktop program from start() to its main window with the start-up movie playing
//     (the splash's fixed showing time left out: it waits, it does not work);
//   - `velmora-make catalogue`, a whole process, as a person runs it.
// Then a generated catalogue of 200 templates (parameter files and movies packed 20 rounds, as
// shipped) through the five steps, against a target of 2 s. Wall-clock times: run it on a quiet
// machine, or read the figures with the machine's load beside them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/desktop/desktop_app.h"
#include "core/gbk_text.h"
#include "core/packed_file.h"
#include "templates/template_catalogue.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 3;
constexpr int kGeneratedTemplates = 200;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `once` kRuns times and prints each time and the slowest against `target` seconds.
bool report(const char* what, double target, const std::function<double()>& once) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i)
        times.push_back(once());
    const double slowest = *std::max_element(times.begin(), times.end());
    std::printf("%-34s", what);
    for (double t : times)
        std::printf(" %6.3f s", t);
    std::printf("   slowest %.3f s (target < %.0f s) - %s\n", slowest, target, slowest < target ? "ok" : "TOO SLOW");
    return slowest < target;
}

double shipped_catalogue_once(const QString& work) {
    const velmora::DataRoot root(QStringLiteral(VELMORA_DATA_ROOT), work);
    velmora::TemplateCatalogue catalogue;
    const auto start = Clock::now();
    velmora::load_template_catalogue(root, catalogue);
    return seconds_since(start);
}

double desktop_start_once(const QString& work) {
    const velmora::DataRoot root(QStringLiteral(VELMORA_DATA_ROOT), work);
    velmora::DesktopApp::Options options;
    options.splash_ms = 0;
    bool ended = false;
    options.finish = [&ended](int) { ended = true; };
    const auto start = Clock::now();
    velmora::DesktopApp app(root, std::move(options));
    bool ready = false;
    QObject::connect(&app, &velmora::DesktopApp::main_window_ready, [&ready] { ready = true; });
    app.start();
    while (!ready && !ended)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = seconds_since(start);
    if (!ready)
        std::fprintf(stderr, "the desktop program ended before its main window showed\n");
    return seconds;
}

double batch_catalogue_once(const QString& work) {
    QProcess tool;
    const auto start = Clock::now();
    tool.start(QStringLiteral(VELMORA_MAKE), {QStringLiteral("catalogue"), QStringLiteral("--data-root"),
                                              QStringLiteral(VELMORA_DATA_ROOT), QStringLiteral("--work-dir"), work});
    tool.waitForFinished(60000);
    const double seconds = seconds_since(start);
    if (tool.exitCode() != 0)
        std::fprintf(stderr, "velmora-make catalogue failed: %s\n", tool.readAllStandardError().constData());
    return seconds;
}

QByteArray params_text(int i) {
    static const char* orientations[] = {"|heng|", "|shu|", "|shuheng|", "|heng|heng|", "|heng|shu|picture_3|"};
    return velmora::encode_gbk(
        QStringLiteral("[l_x_v_e_l_m_w_j_s_y]\r\nl_x_v_e_l_m_w_j_s_y=v_e_l_m_s_y_l_x\r\n"
                       "l_x_v_e_l_m_w_j_s_y_m_c=模板%1\r\n[1]\r\nmblx=1\r\nmbfl=1\r\nxpsl=2\r\n"
                       "xpkd=|1280|1280|\r\nxpgd=|720|720|\r\nszhz=%2\r\nxpjpgmc=|picture_1|picture_2|\r\n"
                       "mbdx=200\r\nwxcs01=|25|100|\r\nwxcs02=|A|B|\r\nwxcs03=\r\nwxcs04=|C|\r\n[0]\r\nsl=2\r\n")
            .arg(i)
            .arg(QString::fromLatin1(orientations[i % 5])));
}

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

bool generated_catalogue() {
    QTemporaryDir dir;
    const velmora::DataRoot root(dir.filePath(QStringLiteral("smxcwjj")));
    // A movie of realistic size: template movies are a few tens of kilobytes of JSON.
    const QByteArray movie = velmora::pack_nested(QByteArray("{\"v\":\"5.7.0\",\"layers\":[]}").repeated(1500), 20);
    for (int i = 0; i < kGeneratedTemplates; ++i) {
        const QString name = QStringLiteral("t%1.rar").arg(i, 3, 10, QLatin1Char('0'));
        write(root.template_params_folder() + QLatin1Char('/') + name, velmora::pack_nested(params_text(i), 20));
        write(root.template_movies_folder() + QLatin1Char('/') + name, movie);
    }
    velmora::TemplateCatalogue catalogue;
    const auto start = Clock::now();
    velmora::load_template_catalogue(root, catalogue);
    const double seconds = seconds_since(start);
    std::printf("catalogue: %zu generated templates loaded in %.3f s (target < 2 s) - %s\n",
                catalogue.mobancanshu.size(), seconds, seconds < 2.0 ? "ok" : "TOO SLOW");
    return catalogue.mobancanshu.size() == kGeneratedTemplates && seconds < 2.0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    velmora::TemplateCatalogue shipped;
    velmora::load_template_catalogue(velmora::DataRoot(QStringLiteral(VELMORA_DATA_ROOT), work.path()), shipped);
    std::printf("shipped catalogue: %zu templates, %zu rows in the template list\n", shipped.mobancanshu.size(),
                shipped.moban.size());
    bool ok = report("catalogue (five steps)", 1.0, [&] { return shipped_catalogue_once(work.path()); });
    ok = report("desktop start-up to main window", 1.0, [&] { return desktop_start_once(work.path()); }) && ok;
    ok = report("velmora-make catalogue", 1.0, [&] { return batch_catalogue_once(work.path()); }) && ok;
    ok = generated_catalogue() && ok;
    return ok ? 0 : 1;
}
