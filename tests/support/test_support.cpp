/*
 * Shared test helpers on Qt: a temporary folder that writes fixture files, whole-file reading,
 * copying a folder tree, and a wait that keeps events running until an asynchronous result holds.
 */
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace velmora::test {

TempFolder::TempFolder() {
    // QTemporaryDir reports a failed creation only through isValid, so it becomes an exception
    // here.
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempFolder::write(const QString& relative, const QByteArray& content) const {
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure, as does a path that cannot be opened.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        throw std::runtime_error("cannot write test fixture " + path.toStdString());
    return path;
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void copy_tree(const QString& from, const QString& to) {
    // Hidden adds dot files; since only files are listed, folders holding no files are not
    // recreated.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite a target that already exists.
        QFile::copy(file, target);
    }
}

bool wait_until(const std::function<bool()>& done, int timeout_ms) {
    QElapsedTimer timer;
    timer.start();
    // done is tested before the clock, so a condition that already holds returns true even with a
    // zero timeout.
    while (!done()) {
        if (timer.elapsed() > timeout_ms)
            return false;
        // Each pass lets queued events run for at most 10 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace velmora::test
