/*
 * Turns make's command line into a MakeOptions and then into the OutputSettings the album-type
 * window would leave. parse_album_command first lets take_album_arguments take the album
 * arguments; parse_make_options then walks what remains. Two flags stand alone, any other word
 * starting with -- takes the next word as its value through apply_value, and every other word is a
 * photo or folder. After the walk, --out must name an existing folder and a --dvd-folder request
 * is checked, which may fill in the size. output_settings copies the options into settings and
 * sets a size only when one was given or filled in.
 */
#include "app/batch/make_options.h"

#include <QFileInfo>
#include <QDir>

#include "production/album_type_choice.h"

namespace velmora::batch {
namespace {

// Accepts only two numbers joined by a lowercase x: "720x576" gives QSize(720, 576). "720X576" or
// "720x576x1" do not split into exactly two parts, so toInt never runs, w_ok and h_ok stay false,
// and nothing is returned.
std::optional<QSize> parse_size(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('x'));
    bool w_ok = false, h_ok = false;
    const int w = parts.size() == 2 ? parts[0].toInt(&w_ok) : 0;
    const int h = parts.size() == 2 ? parts[1].toInt(&h_ok) : 0;
    // w % 2 refuses odd sides, so "721x576" fails like a side above 4096.
    if (!w_ok || !h_ok || w < 2 || h < 2 || w > 4096 || h > 4096 || w % 2 || h % 2)
        return std::nullopt;
    return QSize(w, h);
}

// Applies one "--option VALUE"; the reason on a bad value.
QString apply_value(MakeOptions& o, const QString& option, const QString& value) {
    // --music appends, so each occurrence adds a song; every other value option overwrites, so its
    // last occurrence wins.
    if (option == QLatin1String("--data-root")) o.data_root = value;
    else if (option == QLatin1String("--music")) o.music.append(value);
    else if (option == QLatin1String("--name")) o.name = value;
    else if (option == QLatin1String("--out")) o.out = value;
    else if (option == QLatin1String("--dvd-folder")) o.dvd_folder = value;
    else if (option == QLatin1String("--type")) {
        const auto type = album_type_from_text(value);
        if (!type)
            return QStringLiteral("--type must be VCD, SVCD, DVD, MOV, AVI, MP4 or WMV, not %1").arg(value);
        o.type = *type;
    } else if (option == QLatin1String("--size")) {
        const auto size = parse_size(value);
        if (!size)
            return QStringLiteral("--size must be WIDTHxHEIGHT with even sides from 2 to 4096, not %1").arg(value);
        o.size = *size;
    } else if (option == QLatin1String("--quality")) {
        if (value != QLatin1String("biaoqing") && value != QLatin1String("gaoqing"))
            return QStringLiteral("--quality must be biaoqing or gaoqing, not %1").arg(value);
        o.quality = value == QLatin1String("biaoqing") ? PictureQuality::biaoqing : PictureQuality::gaoqing;
    } else if (option == QLatin1String("--standard")) {
        if (value != QLatin1String("PAL") && value != QLatin1String("NTSC"))
            return QStringLiteral("--standard must be PAL or NTSC, not %1").arg(value);
        o.standard = value == QLatin1String("PAL") ? mcl::TvStandard::pal : mcl::TvStandard::ntsc;
    } else if (option == QLatin1String("--sync")) {
        if (value != QLatin1String("template") && value != QLatin1String("music"))
            return QStringLiteral("--sync must be template or music, not %1").arg(value);
        o.sync = value == QLatin1String("music") ? SyncMode::Music : SyncMode::Template;
    } else {
        return QStringLiteral("unknown option %1").arg(option);
    }
    return {};
}

// A DVD-Video folder needs a DVD album at the disc size of its standard; that size is the
// default then.
QString dvd_folder_refusal(MakeOptions& o) {
    const mcl::DiscFormat* disc = mcl::disc_format(mcl::AlbumType::dvd, o.standard);
    if (o.type != mcl::AlbumType::dvd)
        return QStringLiteral("--dvd-folder needs --type DVD");
    // Without --size the DVD disc size of the chosen standard is written into o.size, so
    // output_settings later uses it as a given size.
    if (o.size.isEmpty())
        o.size = QSize(disc->width, disc->height);
    // A size that disc_format_for_size does not accept for a DVD of this standard is refused, and
    // the message names the expected size.
    if (!mcl::disc_format_for_size(o.type, o.standard, o.size.width(), o.size.height()))
        return QStringLiteral("--dvd-folder needs the DVD disc size %1x%2 of %3")
            .arg(disc->width).arg(disc->height).arg(QLatin1String(o.standard == mcl::TvStandard::ntsc ? "NTSC" : "PAL"));
    if (QFileInfo::exists(o.dvd_folder))
        return QStringLiteral("%1 already exists; --dvd-folder names a folder to create").arg(o.dvd_folder);
    return {};
}

} // namespace

std::optional<MakeOptions> parse_make_options(QStringList arguments, QString& error) {
    MakeOptions o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--overwrite")) {
            o.overwrite = true;
        } else if (arg == QLatin1String("--timings")) {
            o.timings = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("%1 needs a value").arg(arg);
                return std::nullopt;
            }
            // ++i consumes the value even when it starts with --, so "--name --overwrite" names
            // the album "--overwrite" and sets no flag.
            error = apply_value(o, arg, arguments[++i]);
            if (!error.isEmpty())
                return std::nullopt;
        } else {
            o.photos.append(arg);
        }
    }
    // These checks come after the walk, so options may appear in any order; only the first failing
    // check is reported, and --dvd-folder is examined only once --out passed.
    if (o.out.isEmpty())
        error = QStringLiteral("--out FOLDER is required");
    else if (!QFileInfo(o.out).isDir())
        error = QStringLiteral("the output folder %1 does not exist").arg(o.out);
    else if (!o.dvd_folder.isEmpty())
        error = dvd_folder_refusal(o);
    return error.isEmpty() ? std::optional<MakeOptions>(o) : std::nullopt;
}

std::optional<AlbumCommand> parse_album_command(QStringList arguments, QString& error) {
    // Whatever this call leaves in arguments is what parse_make_options parses.
    std::optional<AlbumArguments> album = take_album_arguments(arguments, error);
    if (!album)
        return std::nullopt;
    std::optional<MakeOptions> options = parse_make_options(arguments, error);
    if (!options)
        return std::nullopt;
    // The lyric files come from the album arguments, not from make's parser, and are copied so the
    // options carry them too.
    options->lyrics = album->lyric_files;
    return AlbumCommand{std::move(*album), std::move(*options)};
}

OutputSettings output_settings(const MakeOptions& o) {
    OutputSettings s;
    prepare_album_type_choice(s, o.type);
    // An empty size leaves the type's defaults from prepare_album_type_choice in place.
    if (!o.size.isEmpty()) {
        s.chicun_width = o.size.width();
        s.chicun_height = o.size.height();
        s.shuchu_chicun = output_size_text(o.type, o.standard, s.chicun_width, s.chicun_height);
    }
    s.huamianzhiliang_xuanzhong = o.quality;
    s.tv_standard = o.standard;
    s.sync_mode = o.sync;
    s.xiangce_mingcheng = o.name;
    // Made absolute, so the saved location does not depend on the current folder.
    s.xiangce_baocun_weizhi = QDir(o.out).absolutePath() + QLatin1Char('/');
    s.quxiao = AlbumTypeAnswer::Start;
    return s;
}

// A newline or another control character would break the listing of the output folder and
// every script that reads the printed path.
QString name_control_refusal(const QString& name) {
    // Other_Format also catches invisible characters such as zero-width and direction marks. A
    // name "a\nb" is refused with "(U+000a)": the code is printed as four hex digits padded with
    // zeros.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("--name must not hold control characters such as a newline (U+%1)")
                .arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return {};
}

} // namespace velmora::batch
