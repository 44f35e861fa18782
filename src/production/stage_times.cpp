#include "production/stage_times.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <ctime>
#include <unistd.h>

namespace velmora {
namespace {

std::vector<int> process_threads() {
    std::vector<int> threads;
    const QStringList names = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool number = false;
        const int id = name.toInt(&number);
        if (number)
            threads.push_back(id);
    }
    std::sort(threads.begin(), threads.end());
    return threads;
}

// User and system time of one thread of this process; 0 once it has ended. The fields after the
// command name, which is in brackets and may hold blanks, are state, ..., utime (14th field of
// the line), stime (15th).
std::int64_t other_thread_cpu_ns(int thread) {
    QFile file(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = file.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int kUserTime = 11;   // utime counted from the state field
    if (fields.size() <= kUserTime + 1)
        return 0;
    const std::int64_t ticks = fields[kUserTime].toLongLong() + fields[kUserTime + 1].toLongLong();
    return ticks * 1'000'000'000 / sysconf(_SC_CLK_TCK);
}

} // namespace

const char* to_text(Stage stage) {
    switch (stage) {
    case Stage::rendering: return "rendering";
    case Stage::effects: return "effects";
    case Stage::lyrics: return "lyrics";
    case Stage::colour_conversion: return "colour conversion";
    case Stage::encoding_video: return "encoding video";
    case Stage::encoding_sound: return "encoding sound";
    }
    return "";
}

std::int64_t thread_cpu_ns() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void ThreadsStarted::before() { before_ = process_threads(); }

void ThreadsStarted::after() {
    const std::vector<int> now = process_threads();
    started_.clear();
    std::set_difference(now.begin(), now.end(), before_.begin(), before_.end(), std::back_inserter(started_));
}

std::int64_t ThreadsStarted::cpu_ns() const {
    std::int64_t total = 0;
    for (const int thread : started_)
        total += other_thread_cpu_ns(thread);
    return total;
}

} // namespace velmora
