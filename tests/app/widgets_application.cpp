#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Windows need an application object; one lives for the whole run (offscreen platform). Built
// with VELMORA_DESKTOP_SCREEN, its screen is 1600 x 1000 as on a desktop, so the main window's
// large size modes are larger than its default one (the offscreen screen is 800 x 600).
class WidgetsApplication : public testing::Environment {
public:
    void SetUp() override {
#ifdef VELMORA_DESKTOP_SCREEN
        QFile screens(folder_.filePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly))
            screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1600, "height": 1000,
                              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
#else
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    QTemporaryDir folder_;
    int argc_ = 1;
    char name_[16] = "test_desktop";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new WidgetsApplication);

} // namespace
