/*
 * Parses the batch tool's command-line options for an album, collects its photos and template
 * catalogue, and fills an album through add_photos_job and assign_templates. The
 * anonymous-namespace helpers each remove their own options from one shared argument list, so
 * take_album_arguments runs them in turn and later steps see only what is left. photo_files turns
 * folders into JPEG paths and drops photos that check_photo refuses. load_album_catalogue adds
 * command-line template movies to the installed templates. add_photos_with_templates picks the
 * assignment mode, narrows the photos for a combination, and runs automatic effects as templates
 * are placed; failures come back as reason texts that are empty on success, and warnings go to
 * standard error as they arise.
 */
#include "app/batch/album_builder.h"

#include <algorithm>
#include <cstdio>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "core/data_error.h"
#include "core/native_path.h"
#include "core/startup_abort.h"
#include "core/system_settings.h"
#include "effects/effect_catalogue.h"
#include "effects/picture_combinations.h"
#include "media/lrc_lyrics.h"
#include "templates/external_templates.h"
#include "templates/photo_limits.h"
#include "templates/photo_list.h"
#include "templates/photo_measure.h"
#include "templates/template_assignment.h"
#include "templates/template_combination.h"

namespace velmora::batch {
namespace {

// The suffix test ignores case, so "IMG.JPG" and "a.Jpeg" both pass; it is applied only to folder
// contents, and a file named directly is kept whatever its suffix.
bool is_jpeg_name(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

// Chooses combination `n` as the options window would; the reason when there is no such file
// or it cannot be read (the assignment would only report that and place nothing).
QString choose_combination(const DataRoot& root, int n, AssignmentState& state) {
    // Combination files are numbered from 1 against the rows of combination_list. Example: with 3
    // rows, n = 4 gives "there is no combination file 4". The caller only calls this with n > 0,
    // so n - 1 is a valid index once this test passes.
    const std::vector<CombinationListRow> rows = combination_list(root);
    if (n > int(rows.size()))
        return QStringLiteral("there is no combination file %1").arg(n);
    try {
        // Only whether this throws DataError matters here; nothing it returns is kept, and the
        // state below is filled from the list row.
        read_combination(root, n, n);
    } catch (const DataError& e) {
        return QStringLiteral("combination %1 cannot be used: %2").arg(n).arg(e.message());
    }
    // The state keeps a zero-based index, so n = 2 selects rows[1]. It also keeps the landscape
    // and portrait counts that combination_check later requires.
    state.mobanfashi = AssignmentMode::Combination;
    state.zuhemoban_xuanhao = n - 1;
    state.required_landscape = rows[std::size_t(n - 1)].landscape;
    state.required_portrait = rows[std::size_t(n - 1)].portrait;
    return {};
}

// Tells a run in which photos were added but no template was completed apart from a successful
// one.
bool any_template_complete(const Album& album) {
    return std::any_of(album.used_templates.begin(), album.used_templates.end(),
                       [](const UsedTemplate& used) { return used.complete; });
}

// "--combination N" taken out of `arguments`: 0 when absent, -1 when malformed.
int take_combination(QStringList& arguments) {
    // Only the first "--combination" is taken; a repeated one stays in arguments. Example:
    // ["--combination", "3", "x"] loses two entries and returns 3. A lone trailing "--combination"
    // loses one entry and returns -1, and "0" or "abc" also gives -1 because ok && n > 0 fails.
    const qsizetype i = arguments.indexOf(QStringLiteral("--combination"));
    if (i < 0)
        return 0;
    bool ok = false;
    const int n = i + 1 < arguments.size() ? arguments[i + 1].toInt(&ok) : 0;
    // Capping at the entries that remain keeps remove in range when the option is the last
    // argument.
    arguments.remove(i, std::min<qsizetype>(2, arguments.size() - i));
    return ok && n > 0 ? n : -1;
}

// "--OPTION VALUE" taken out of `arguments`; nothing when absent, an empty text for a missing value.
std::optional<QString> take_value(QStringList& arguments, const QString& option) {
    // Only the first occurrence is taken, and whatever follows it counts as the value, even
    // another option such as "--seed --lyrics".
    const qsizetype i = arguments.indexOf(option);
    if (i < 0)
        return std::nullopt;
    const QString value = i + 1 < arguments.size() ? arguments[i + 1] : QString();
    arguments.remove(i, std::min<qsizetype>(2, arguments.size() - i));
    return value;
}

// Each option is optional and leaves its default in `taken` when absent. The first bad value
// returns its reason at once, and any later effect options stay in arguments.
QString take_effect_arguments(QStringList& arguments, AlbumArguments& taken) {
    if (const auto text = take_value(arguments, QStringLiteral("--text-effects"))) {
        if (*text != QLatin1String("auto") && *text != QLatin1String("none"))
            return QStringLiteral("--text-effects must be auto or none, not %1").arg(*text);
        // Any value other than "auto" has already been refused, so this makes "none" switch text
        // effects off; the default of true means absence behaves as auto.
        taken.text_effects = *text == QLatin1String("auto");
    }
    if (const auto picture = take_value(arguments, QStringLiteral("--picture-effects"))) {
        if (*picture != QLatin1String("none") && !picture_combination_categories().contains(*picture))
            return QStringLiteral("--picture-effects must be none or one of %1, not %2")
                .arg(picture_combination_categories().join(QStringLiteral(", ")), *picture);
        // "none" leaves picture_effects empty, which is also its default.
        if (*picture != QLatin1String("none"))
            taken.picture_effects = *picture;
    }
    if (const auto seed = take_value(arguments, QStringLiteral("--seed"))) {
        bool ok = false;
        const qulonglong n = seed->toULongLong(&ok);
        // toULongLong refuses negative text, and the bound keeps the value within 32 bits.
        // Example: "4294967295" is accepted and "4294967296" is refused.
        if (!ok || n > 0xFFFFFFFFull)
            return QStringLiteral("--seed needs a whole number from 0 to 4294967295, not %1").arg(*seed);
        taken.seed = std::uint32_t(n);
    }
    return {};
}

// Takes every "--lyrics FILE" pair in order, searching again from the start after each removal.
// The first missing value, missing file or refused file returns nothing with its reason in
// `error`.
std::optional<QStringList> take_lyric_files(QStringList& arguments, QString& error) {
    QStringList files;
    for (qsizetype i = arguments.indexOf(QStringLiteral("--lyrics")); i >= 0;
         i = arguments.indexOf(QStringLiteral("--lyrics"))) {
        // A missing value is caught before anything is removed, so remove(i, 2) below is always in
        // range.
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("--lyrics needs a value");
            return std::nullopt;
        }
        const QString file = arguments[i + 1];
        arguments.remove(i, 2);
        if (!QFileInfo(file).isFile()) {
            error = QStringLiteral("the lyric file %1 does not exist").arg(file);
            return std::nullopt;
        }
        // The refusal text doubles as the error: an empty text means the file is accepted and the
        // loop goes on.
        error = lyric_file_refusal(file);
        if (!error.isEmpty())
            return std::nullopt;
        files.append(file);
    }
    return files;
}

// Why a photo is left out, for the person reading the run's messages; empty when it is not.
QString refusal_reason(PhotoRefusal refusal) {
    // PhotoRefusal::None yields an empty text, which photo_files reads as "keep the photo".
    switch (refusal) {
    case PhotoRefusal::Unreadable:
        return QStringLiteral("not a JPEG photo that can be decoded");
    case PhotoRefusal::TooManyPixels:
        // Integer division, so the shown limit is rounded down to whole megapixels.
        return QStringLiteral("more than %1 megapixels").arg(kMaxPhotoPixels / 1000000);
    case PhotoRefusal::TooNarrow:
        return QStringLiteral("one side more than %1 times the other").arg(kMaxPhotoAspect);
    case PhotoRefusal::None:
        break;
    }
    return {};
}

// Every "--template MOVIE" and "--only-templates"; the reason when they cannot be used.
QString take_template_arguments(QStringList& arguments, AlbumArguments& taken) {
    // removeAll drops every "--only-templates", so repeating the flag is harmless.
    taken.only_templates = arguments.removeAll(QStringLiteral("--only-templates")) > 0;
    for (qsizetype i = arguments.indexOf(QStringLiteral("--template")); i >= 0;
         i = arguments.indexOf(QStringLiteral("--template"))) {
        // A trailing "--template" without a value fails before anything is removed.
        if (i + 1 >= arguments.size())
            return QStringLiteral("--template needs a Lottie movie");
        const QString movie = arguments[i + 1];
        arguments.remove(i, 2);
        if (!QFileInfo(movie).isFile())
            return QStringLiteral("the template movie %1 does not exist").arg(shown_path(movie));
        taken.template_movies.append(movie);
    }
    // This is checked after the loop because "--only-templates" may come before or after the
    // "--template" options.
    if (taken.only_templates && taken.template_movies.isEmpty())
        return QStringLiteral("--only-templates needs at least one --template MOVIE");
    return {};
}

} // namespace

// Callers return this value as the exit code, except run_check_template, which ignores it and
// returns 2.
int fail(const QString& message) {
    std::fprintf(stderr, "velmora-make: %s\n", message.toUtf8().constData());
    return 1;
}

// Each argument is made absolute first, so relative names resolve against the current folder. The
// first path that is neither a folder nor a file ends the whole call.
std::optional<QStringList> photo_files(const QStringList& arguments, QString& error) {
    QStringList files;
    for (const QString& argument : arguments) {
        const QString path = QFileInfo(argument).absoluteFilePath();
        if (is_native_folder(path)) {
            const QDir dir(path);
            for (const QString& name : native_file_names(path))
                if (is_jpeg_name(name))
                    files.append(dir.absoluteFilePath(name));
        } else if (is_native_file(path)) {
            files.append(path);
        } else {
            error = QStringLiteral("no such photo or folder: %1").arg(shown_path(argument));
            return std::nullopt;
        }
    }
    // Every collected photo is checked, whether it came from a folder or was named directly. A
    // refused photo is printed and removed, so one bad photo does not fail the run.
    files.removeIf([](const QString& file) {
        const QString refusal = refusal_reason(check_photo(file).refusal);
        if (!refusal.isEmpty())
            std::fprintf(stderr, "velmora-make: %s: %s, left out\n", shown_path(file).toUtf8().constData(),
                         refusal.toUtf8().constData());
        return !refusal.isEmpty();
    });
    if (files.isEmpty())
        error = QStringLiteral("no photos to add");
    // `error` is written only when no photo remains; otherwise it is left as the caller passed it.
    return files.isEmpty() ? std::nullopt : std::optional<QStringList>(files);
}

// The steps run in a fixed order: templates, combination, lyrics, then effects. Each step removes
// its options before the next one searches, and the first failing step returns nothing, leaving
// any later options in arguments.
std::optional<AlbumArguments> take_album_arguments(QStringList& arguments, QString& error) {
    AlbumArguments taken;
    error = take_template_arguments(arguments, taken);
    if (!error.isEmpty())
        return std::nullopt;
    taken.combination = take_combination(arguments);
    if (taken.combination < 0) {
        error = QStringLiteral("--combination needs a file number from 1");
        return std::nullopt;
    }
    const std::optional<QStringList> lyric_files = take_lyric_files(arguments, error);
    if (!lyric_files)
        return std::nullopt;
    taken.lyric_files = *lyric_files;
    error = take_effect_arguments(arguments, taken);
    if (!error.isEmpty())
        return std::nullopt;
    return taken;
}

// A set seed makes every pick repeatable. Without one, the millisecond clock truncated to 32 bits
// seeds the run, so each run differs.
RandomPick AlbumArguments::random() const {
    return seeded_random_pick(seed ? *seed : std::uint32_t(QDateTime::currentMSecsSinceEpoch()));
}

bool any_effect_installed(const DataRoot& root) {
    // Either list being non-empty is enough. add_photos_with_templates uses this to drop requested
    // effects instead of failing.
    return !list_picture_effects(root).ids.empty() || !list_text_effects(root, 0).ids.empty();
}

QString load_installed_catalogue(const DataRoot& root, TemplateCatalogue& catalogue) {
    try {
        // Both StartupAbort and DataError become a reason text. Templates that load but are left
        // out for a bad field only cause warnings, and the load still succeeds.
        load_template_catalogue(root, catalogue);
    } catch (const StartupAbort& e) {
        return QString::fromUtf8(e.what());
    } catch (const DataError& e) {
        return e.message();
    }
    for (const LeftOutTemplate& t : catalogue.left_out)
        std::fprintf(stderr, "velmora-make: warning: the template %s is left out: %s %s\n", t.file.toUtf8().constData(),
                     t.field.toUtf8().constData(), t.reason.toUtf8().constData());
    return {};
}

QString load_album_catalogue(const DataRoot& root, const AlbumArguments& arguments, TemplateCatalogue& catalogue) {
    const QString error = load_installed_catalogue(root, catalogue);
    // Without "--template" the result is just the installed catalogue.
    if (!error.isEmpty() || arguments.template_movies.isEmpty())
        return error;
    const ExternalAdding adding = add_external_templates(catalogue, root, arguments.template_movies);
    for (const QString& warning : adding.warnings)
        std::fprintf(stderr, "velmora-make: warning: %s\n", warning.toUtf8().constData());
    // One refused movie fails the whole load, with every refusal listed on its own line; warnings
    // alone do not.
    if (!adding.refusals.isEmpty())
        return QStringLiteral("these template movies cannot serve:\n") + adding.refusals.join(QLatin1Char('\n'));
    // The installed templates are removed only after the added movies have joined the catalogue.
    if (arguments.only_templates)
        leave_out_installed_templates(catalogue);
    return {};
}

QString add_photos_with_templates(const DataRoot& root, const TemplateCatalogue& catalogue, QStringList files,
                                  const AlbumArguments& arguments, const RandomPick& random, ScriptedUi& ui,
                                  Album& album, AppState& app_state, AlbumEffects& effects) {
    const int combination = arguments.combination;
    const SystemSettings settings;
    PhotoList photos(album, app_state, ui, random, effects.text);
    AssignmentState state;
    // Random is the default mode; choose_combination switches it to Combination.
    state.mobanfashi = AssignmentMode::Random;
    if (combination > 0) {
        const QString refusal = choose_combination(root, combination, state);
        if (!refusal.isEmpty())
            return refusal;
        // The photos are handed to combination_check through ui.file_answers, as answers to a file
        // choice. It returns the photos that fit the combination's landscape and portrait counts,
        // and a missing or empty result refuses the run. heng_zhao and shu_zhao only receive
        // output here.
        ui.file_answers = {files};
        QStringList heng_zhao, shu_zhao;
        const auto pending = combination_check(ui, state.required_landscape, state.required_portrait, heng_zhao, shu_zhao);
        if (!pending || pending->isEmpty())
            return QStringLiteral("the photos do not fit combination %1").arg(combination);
        files = *pending;
    }
    AutoEffectChoice choice{arguments.text_effects, arguments.picture_effects};
    // Requested effects with none installed are switched off with a note rather than failing the
    // run.
    if ((choice.text || choice.picture) && !any_effect_installed(root)) {
        std::fprintf(stderr, "velmora-make: no effect is installed in %s: the album is made without effects\n",
                     shown_path(root.path()).toUtf8().constData());
        choice = {false, std::nullopt};
    }
    // A fixed tag time keeps a seeded run's lists the same from one run to the next.
    const AutoEffectServices effect_services{root, catalogue, random, [&arguments] {
        return arguments.seed ? QTime(0, 0) : QTime::currentTime();
    }};
    // Refused effect definitions are named on standard error where they are read.
    const auto place_effects = [&](Album& placed) {
        run_automatic_effects(choice, placed, effects, effect_services, app_state);
    };
    const AssignmentServices services{catalogue, settings, ui, root, random, place_effects};
    // This is the index of the first photo this call adds, so assign_templates works only on the
    // new photos when the album already has some.
    const int first_new = int(album.photos.size());
    // The job adds the files, then runs the assignment lambda; the second member of the braces is
    // left empty.
    add_photos_job(photos, files, {[&] { assign_templates(album, first_new, state, services); }, {}});
    // What could not be added or placed was told in the messages.
    if (album.photos.empty())
        return QStringLiteral("none of the photos could be added");
    if (!any_template_complete(album))
        return QStringLiteral("no template could take the photos");
    return {};
}

// This only installs the callback, and each later message is printed as "title: text". The
// terminal is captured by reference, so it must outlive ui's use of the callback.
void print_messages(ScriptedUi& ui, mcl::FrameProgressLine& terminal) {
    ui.on_message = [&terminal](const ScriptedUi::Message& m) { terminal.print_line(m.title + QStringLiteral(": ") + m.text); };
}

} // namespace velmora::batch
