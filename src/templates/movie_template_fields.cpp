/*
 * Turns a Lottie template movie and its image assets into the catalogue's template parameters.
 * movie_template_fields reads the `key=value` markers first, because the name, the orientations
 * and the text marks may come from them. It then narrows the assets to the catalogue pictures and
 * derives names, sizes, orientations, counts, class, frame count and text-mark fields from that
 * list. Each check appends a refusal or warning to `problems` and carries on with a usable value,
 * so one pass reports every fault and still returns filled fields.
 */
#include "templates/movie_template_fields.h"

#include <cmath>
#include <map>

#include "templates/bar_list.h"

namespace velmora {
namespace {

// The markers the catalogue reads, by key.
using Markers = std::map<QString, QString>;

// Only these keys are copied into Markers; any other `key=value` marker except the load check is
// warned about and dropped.
const QStringList kFieldMarkers = {QStringLiteral("mbmc"), QStringLiteral("szhz"), QStringLiteral("wxcs01"),
                                   QStringLiteral("wxcs02"), QStringLiteral("wxcs04")};
// Answers the player's load check; checked with the rest of the movie, not a catalogue field.
const QString kLoadCheckMarker = QStringLiteral("l_x_z_q_r_f_c_x_c");

// Problems are collected, never thrown: each check pushes one and lets the caller go on.
void refuse(TemplateProblems& problems, const QString& subject, const QString& text) {
    problems.push_back({TemplateProblem::Weight::Refusal, subject, text});
}

void warn(TemplateProblems& problems, const QString& subject, const QString& text) {
    problems.push_back({TemplateProblem::Weight::Warning, subject, text});
}

// A key's text, or empty when it holds something else: the movie's other checks say what.
QString text_of(const LottieJson& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// 0 when the key is missing or holds no number, as text_of gives empty text.
double number_of(const LottieJson& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

// op - ip when it is a frame count the catalogue can hold (the movie's checks refuse the rest), else 0.
int frame_count(const LottieJson& movie) {
    // Example: ip 0, op 150 gives 150; op 90.5 gives 90.5, cut to 90 by int(); a missing op with
    // ip 10 gives -10 and so 0.
    const double frames = number_of(movie, "op") - number_of(movie, "ip");
    return frames >= 1 && frames <= kMaxTemplateFrames ? int(frames) : 0;
}

// A picture size as the parameter files write it: a whole number, or the value as it is.
QString size_text(double value) { return QString::number(value, 'g', 12); }

QString marker_subject(const QString& key) { return QStringLiteral("marker \"%1\"").arg(key); }

QString asset_subject(const MoviePicture& p) {
    return QStringLiteral("asset \"%1\" (%2)").arg(QString::fromStdString(p.id), p.file);
}

// The `key=value` markers; those that name no field the catalogue reads are warned about.
Markers field_markers(const LottieJson& movie, TemplateProblems& problems) {
    Markers markers;
    const auto list = movie.find("markers");
    if (list == movie.end() || !list->is_array())
        return markers;
    for (const LottieJson& marker : *list) {
        const auto comment = marker.is_object() ? marker.find("cm") : marker.end();
        if (!marker.is_object() || comment == marker.end() || !comment->is_string())
            continue;
        const QString text = QString::fromStdString(comment->get<std::string>());
        // indexOf gives -1 with no '=' and 0 when the text starts with one; both mean there is no
        // key, so such markers are skipped without a warning.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue; // a plain marker, such as a chapter name: not addressed to us
        // Key and value are trimmed, so "mbmc = Spring" stores "Spring" under "mbmc"; a later
        // marker with the same key overwrites the earlier one.
        const QString key = text.left(equals).trimmed();
        if (kFieldMarkers.contains(key))
            markers[key] = text.mid(equals + 1).trimmed();
        else if (key != kLoadCheckMarker)
            warn(problems, marker_subject(key),
                 QStringLiteral("is not a catalogue field a template movie can set (those are %1); it is ignored")
                     .arg(kFieldMarkers.join(QStringLiteral(", "))));
    }
    return markers;
}

// The items of a bar list marker, refusing text that is not one.
QStringList marker_items(const Markers& markers, const QString& key, TemplateProblems& problems) {
    const auto it = markers.find(key);
    // An absent key or an empty value gives no items and no refusal.
    if (it == markers.end() || it->second.isEmpty())
        return {};
    // The size test refuses a lone "|", which both starts and ends with a bar; "40|100" is refused
    // for its missing outer bars.
    if (!it->second.startsWith(QLatin1Char('|')) || !it->second.endsWith(QLatin1Char('|')) || it->second.size() < 2) {
        refuse(problems, marker_subject(key),
               QStringLiteral("\"%1\" is not a bar list: write the items between bars, as in |40|100| or |A|B|")
                   .arg(it->second));
        return {};
    }
    return split_bar_list(it->second);
}

QString orientation_of(const MoviePicture& p) {
    // A square picture counts as landscape: 1080 x 1080 gives heng. shuheng never comes from the
    // size, only from the szhz marker.
    return p.width >= p.height ? QStringLiteral("heng") : QStringLiteral("shu");
}

// 1920.5 x 1080 is refused for its fraction, as is any side above kMaxTemplatePictureSide.
void check_picture_sizes(const std::vector<MoviePicture>& pictures, TemplateProblems& problems) {
    // A size below one pixel is refused with the movie's other pictures.
    for (const MoviePicture& p : pictures)
        if (p.width >= 1 && p.height >= 1
            && (p.width > kMaxTemplatePictureSide || p.height > kMaxTemplatePictureSide
                || p.width != std::floor(p.width) || p.height != std::floor(p.height)))
            refuse(problems, asset_subject(p),
                   QStringLiteral("its size %1 x %2 is no picture size: w and h are whole pixels from 1 to %3")
                       .arg(p.width).arg(p.height).arg(kMaxTemplatePictureSide));
}

// The sizes give one orientation per picture; a szhz marker replaces them only when it names as
// many items as there are pictures and each is heng, shu or shuheng. On any refusal the
// size-derived list is returned, so the class and szhz are still filled. A szhz marker with an
// empty value gives no items, so with pictures present it is refused for the count.
QStringList orientations(const std::vector<MoviePicture>& pictures, const Markers& markers,
                         TemplateProblems& problems) {
    QStringList derived;
    for (const MoviePicture& p : pictures)
        derived << orientation_of(p);
    if (!markers.count(QStringLiteral("szhz")))
        return derived;
    const QStringList given = marker_items(markers, QStringLiteral("szhz"), problems);
    if (given.size() != derived.size()) {
        refuse(problems, marker_subject(QStringLiteral("szhz")),
               QStringLiteral("names %1 orientations for the %2 pictures of the movie").arg(given.size()).arg(derived.size()));
        return derived;
    }
    for (const QString& item : given)
        if (item != QLatin1String("heng") && item != QLatin1String("shu") && item != QLatin1String("shuheng")) {
            refuse(problems, marker_subject(QStringLiteral("szhz")),
                   QStringLiteral("\"%1\" is no orientation: heng, shu or shuheng").arg(item));
            return derived;
        }
    return given;
}

// The photo of a one-picture template is composed as the single-photo categories compose it:
// a landscape (or either-way) photo onto the whole 1920 x 1080 frame, a portrait photo onto a
// picture as high as the frame. The movie shows that picture as large as it likes by scaling
// the layer; an asset of another size would show the photo misplaced and cut.
void check_single_picture_size(const MoviePicture& p, TemplateClass mark, TemplateProblems& problems) {
    // Landscape and either-way need exactly 1920 x 1080; portrait checks only the height, so 720 x
    // 1080 and 810 x 1080 both pass. Class None checks nothing here; the caller refuses it.
    if ((mark == TemplateClass::Heng || mark == TemplateClass::Shuheng) && (p.width != 1920 || p.height != 1080))
        refuse(problems, asset_subject(p),
               QStringLiteral("is %1 x %2: the one picture of a landscape or either-way template is the whole frame, "
                              "1920 x 1080; scale its layer to show it smaller").arg(p.width).arg(p.height));
    else if (mark == TemplateClass::Shu && p.height != 1080)
        refuse(problems, asset_subject(p),
               QStringLiteral("is %1 x %2: the one picture of a portrait template is as high as the frame, 1080 "
                              "(720 x 1080 for a 2:3 photo); scale its layer to show it smaller").arg(p.width).arg(p.height));
}

// `mblx` and `mbfl` of a class.
std::pair<QString, QString> kind_and_category(TemplateClass mark) {
    // TemplateClass::None gives two empty strings, leaving mblx and mbfl unset.
    switch (mark) {
    case TemplateClass::Heng: return {QStringLiteral("单张模板"), QStringLiteral("横照模板")};
    case TemplateClass::Shu: return {QStringLiteral("单张模板"), QStringLiteral("竖照模板")};
    case TemplateClass::Shuheng: return {QStringLiteral("单张模板"), QStringLiteral("横竖通用")};
    case TemplateClass::Gaojimoban: return {QStringLiteral("高级模板"), QStringLiteral("综合模板")};
    case TemplateClass::None: break;
    }
    return {};
}

bool is_mark(const QString& item) {
    // Exactly one character from kTextMarkLetters: "A" passes, "AB" and "a" do not.
    return item.size() == 1 && QString::fromLatin1(kTextMarkLetters).contains(item[0]);
}

void check_marks(const QStringList& items, const QString& key, TemplateProblems& problems) {
    for (const QString& item : items)
        if (!is_mark(item))
            refuse(problems, marker_subject(key),
                   QStringLiteral("\"%1\" is no text mark: one of the letters %2 (docs/text-effect-marks.md)")
                       .arg(item, QString::fromLatin1(kTextMarkLetters)));
}

void check_offsets(const QStringList& offsets, int frames, TemplateProblems& problems) {
    for (const QString& item : offsets) {
        bool ok = false;
        // toInt rejects "1.5" and an empty item; the range is 0 to frames - 1, so with frames 0
        // from an unusable op - ip every offset is refused.
        const int offset = item.toInt(&ok);
        if (!ok || offset < 0 || offset >= frames)
            refuse(problems, marker_subject(QStringLiteral("wxcs01")),
                   QStringLiteral("\"%1\" is no frame of the movie: offsets are whole frames from 0 to %2")
                       .arg(item).arg(frames - 1));
    }
}

void fill_text_marks(TemplateParams& p, const Markers& markers, int frames, TemplateProblems& problems) {
    // A marker that is no bar list gives an empty list, which then counts as missing in the
    // pairing below.
    const QStringList offsets = marker_items(markers, QStringLiteral("wxcs01"), problems);
    const QStringList required = marker_items(markers, QStringLiteral("wxcs02"), problems);
    const QStringList optional = marker_items(markers, QStringLiteral("wxcs04"), problems);
    check_offsets(offsets, frames, problems);
    check_marks(required, QStringLiteral("wxcs02"), problems);
    check_marks(optional, QStringLiteral("wxcs04"), problems);
    // Offsets and required marks must pair one to one; optional marks (wxcs04) have no count rule.
    // Neither given is only a warning, while one without the other is refused for the count.
    if (offsets.isEmpty() && required.isEmpty())
        warn(problems, QStringLiteral("movie"),
             QStringLiteral("no text marks (markers wxcs01 and wxcs02): automatic captions leave this template out"));
    else if (offsets.size() != required.size())
        refuse(problems, marker_subject(QStringLiteral("wxcs02")),
               QStringLiteral("names %1 marks for the %2 offsets of wxcs01: one mark per offset")
                   .arg(required.size()).arg(offsets.size()));
    // An empty list writes an empty field rather than "||".
    const auto bars = [](const QStringList& items) {
        return items.isEmpty() ? QString() : QLatin1Char('|') + items.join(QLatin1Char('|')) + QLatin1Char('|');
    };
    p.wxcs01 = bars(offsets);
    p.wxcs02 = bars(required);
    // Required marks come first: wxcs02 |A|B| and wxcs04 |C| give wxcs03 |A|B|C|.
    p.wxcs03 = bars(required + optional);
    p.wxcs04 = bars(optional);
}

QString bar_list_of(const std::vector<MoviePicture>& pictures, QString (*field)(const MoviePicture&)) {
    // Unlike szhz, these lists keep their bar when empty: no pictures give "|"; names picture_1
    // and picture_2 give "|picture_1|picture_2|".
    QString text = QStringLiteral("|");
    for (const MoviePicture& p : pictures)
        text += field(p) + QLatin1Char('|');
    return text;
}

} // namespace

TemplateParams movie_template_fields(const LottieJson& movie, const std::vector<MoviePicture>& all_pictures,
                                     const QString& fallback_name, TemplateProblems& problems) {
    const Markers markers = field_markers(movie, problems);
    // Every field below is built from this narrowed list, not from all_pictures, so all of them
    // share one order and one count.
    const std::vector<MoviePicture> pictures = catalogue_pictures(all_pictures);
    check_picture_sizes(pictures, problems);
    TemplateParams p;
    const int frames = frame_count(movie);
    // "0" when op - ip is no usable frame count.
    p.mbdx = QString::number(frames);
    // A mbmc marker wins over nm even when nm is set; a name that is blank after trimming falls
    // back with a warning.
    p.mingcheng = markers.count(QStringLiteral("mbmc")) ? markers.at(QStringLiteral("mbmc"))
                                                         : text_of(movie, "nm");
    if (p.mingcheng.trimmed().isEmpty()) {
        p.mingcheng = fallback_name;
        warn(problems, QStringLiteral("movie"),
             QStringLiteral("has no name (nm, or a marker mbmc=NAME): it is listed as \"%1\"").arg(fallback_name));
    }
    p.xpjpgmc = bar_list_of(pictures, [](const MoviePicture& m) { return m.name; });
    p.xpkd = bar_list_of(pictures, [](const MoviePicture& m) { return size_text(m.width); });
    p.xpgd = bar_list_of(pictures, [](const MoviePicture& m) { return size_text(m.height); });
    const QStringList kinds = orientations(pictures, markers, problems);
    p.szhz = kinds.isEmpty() ? QString() : QLatin1Char('|') + kinds.join(QLatin1Char('|')) + QLatin1Char('|');
    // xpsl counts only Slot pictures while sl counts the whole list: 3 slots and 1 derived picture
    // give xpsl 3 and sl 4.
    const auto slot_count = std::count_if(pictures.begin(), pictures.end(),
                                          [](const MoviePicture& m) { return m.role == PictureRole::Slot; });
    p.xpsl = QString::number(slot_count);
    p.sl = QString::number(pictures.size());
    const TemplateClass mark = template_class_of(kinds);
    std::tie(p.mblx, p.mbfl) = kind_and_category(mark);
    // With no pictures nothing is refused here and mblx and mbfl stay empty.
    if (!pictures.empty() && mark == TemplateClass::None)
        refuse(problems, QStringLiteral("movie"),
               QStringLiteral("the picture orientations %1 fit no template class: one picture of any orientation, or "
                              "several that are each heng or shu").arg(p.szhz));
    if (pictures.size() == 1)
        check_single_picture_size(pictures.front(), mark, problems);
    // Text marks come last because the offsets are checked against the frame count found above.
    fill_text_marks(p, markers, frames, problems);
    return p;
}

} // namespace velmora
