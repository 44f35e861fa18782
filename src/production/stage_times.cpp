/*
 * Reads how much processor time threads have used, from the thread clock and from the Linux
 * per-thread stat files. process_thread_times lists each task folder with a numeric name and a
 * readable stat file, pairing the thread's comm name with its user plus system time.
 * ThreadsStarted builds on it: before() and after() take the sorted thread ids around a call and
 * keep the ids that are new, note() records their times now and then, and cpu_ns() sums them. Call
 * before(), then after(), then note() and cpu_ns() as often as needed.
 */
#include "production/stage_times.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <ctime>
#include <unistd.h>

namespace velmora {
namespace {

// User and system time from a line of /proc/self/task/ID/stat; the fields after the command
// name, which is in brackets and may hold blanks, are state, ..., utime (the 14th field of the
// line), stime (the 15th).
std::int64_t cpu_ns_of(const QByteArray& stat_line) {
    // The last ')' is used because the command name may itself hold ')' or blanks; +2 skips ") ",
    // so for "42 (a b) S 1 …" the list starts at "S".
    const QList<QByteArray> fields = stat_line.mid(stat_line.lastIndexOf(')') + 2).split(' ');
    // The state is the line's 3rd field, so utime, the 14th, is index 11 here and stime index 12.
    constexpr int kUserTime = 11;   // utime counted from the state field
    // A short or malformed line counts as no time rather than reading past the list.
    if (fields.size() <= kUserTime + 1)
        return 0;
    const std::int64_t ticks = fields[kUserTime].toLongLong() + fields[kUserTime + 1].toLongLong();
    // Ticks are clock ticks: 250 ticks at 100 per second give 2'500'000'000 ns. Multiplying before
    // dividing keeps the fraction of a tick.
    return ticks * 1'000'000'000 / sysconf(_SC_CLK_TCK);
}

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<int> thread_ids(const std::map<int, ThreadTime>& threads) {
    // The map keeps ids ascending, so this list is sorted, which set_difference in after() needs.
    std::vector<int> ids;
    for (const auto& [id, time] : threads)
        ids.push_back(id);
    return ids;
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

std::map<int, ThreadTime> process_thread_times() {
    std::map<int, ThreadTime> threads;
    const QString folder = QStringLiteral("/proc/self/task");
    // Where the folder does not exist the entry list is empty, so the map is empty.
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int id = name.toInt(&number);
        const QByteArray stat = read_all(folder + QLatin1Char('/') + name + QStringLiteral("/stat"));
        // A thread that ended between listing and reading gives an empty stat and is left out;
        // comm is trimmed of its line end.
        if (number && !stat.isEmpty())
            threads[id] = {QString::fromUtf8(read_all(folder + QLatin1Char('/') + name + QStringLiteral("/comm")).trimmed()),
                           cpu_ns_of(stat)};
    }
    return threads;
}

int current_thread_id() { return int(gettid()); }

void ThreadsStarted::before() { before_ = thread_ids(process_thread_times()); }

void ThreadsStarted::after() {
    const std::vector<int> now = thread_ids(process_thread_times());
    // Notes from an earlier call are dropped so they cannot be counted for this one.
    started_.clear();
    noted_.clear();
    // Before {10, 11} and now {10, 11, 14, 15} give started {14, 15}; a thread that began and
    // ended between the two calls is never counted.
    std::set_difference(now.begin(), now.end(), before_.begin(), before_.end(), std::back_inserter(started_));
}

void ThreadsStarted::note() {
    const std::map<int, ThreadTime> now = process_thread_times();
    for (const int thread : started_)
        if (const auto found = now.find(thread); found != now.end())
            noted_[thread] = found->second.cpu_ns;
}

std::int64_t ThreadsStarted::cpu_ns() const {
    const std::map<int, ThreadTime> now = process_thread_times();
    std::int64_t total = 0;
    for (const int thread : started_) {
        const auto found = now.find(thread);
        const auto noted = noted_.find(thread);
        // A live thread's time only grows, so the larger figure is the latest; an ended thread
        // gives 0 live and falls back to its note, or to 0 if it was never noted.
        total += std::max(found != now.end() ? found->second.cpu_ns : 0, noted != noted_.end() ? noted->second : 0);
    }
    return total;
}

} // namespace velmora
