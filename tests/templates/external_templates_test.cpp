/*
 * Tests for adding person-made template movies to a catalogue that already holds two installed
 * templates. Each test writes fixture movies under a mine folder of a temporary folder and calls
 * add_external_templates. It then checks the numbers given out, the refusals and their message,
 * the list rows and the packed movie in the work folder. Later steps are checked too: leaving out
 * the installed templates and assigning templates to an album, each seeing the added ones.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QImage>

#include "core/packed_kind.h"
#include "support/test_support.h"
#include "templates/album_fixture.h"
#include "core/scripted_ui.h"
#include "templates/external_templates.h"
#include "templates/template_assignment.h"
#include "templates/lottie_template_fixture.h"

namespace velmora {
namespace {

using test::fixture_marks;
using test::fixture_template_movie;
using test::LottieJson;

// Two installed templates, and a folder for the person's own movies.
struct External {
    test::TempFolder dir;
    // The data root sits in its own subfolder, so the movies written under mine/ stay outside it.
    DataRoot root{dir.file(QStringLiteral("smxcwjj"))};
    // The two installed templates take numbers 0 and 1, so added movies start at 2; the second has
    // two slots and two size pairs.
    TemplateCatalogue catalogue = test::make_catalogue(
        {{"横", "|heng|", "|picture_1|", "|1920|", "|1080|"}, {"双", "|heng|shu|", "|picture_1|picture_2|", "|800|450|", "|600|600|"}});

    QString write(const QString& name, const LottieJson& movie) {
        return dir.write(QStringLiteral("mine/") + name, QByteArray::fromStdString(movie.dump()));
    }
};

LottieJson portrait_movie() {
    // One 720 x 1080 slot makes this a portrait template.
    LottieJson movie = fixture_template_movie({{"picture_1", 720, 1080}}, fixture_marks());
    movie["nm"] = "竖照自制";
    return movie;
}

LottieJson unpacked(const QString& packed) {
    QByteArray data = test::read_file(packed);
    // Undoes the packing as many rounds as the template-movie kind applies, each round bounded by
    // that kind's content size limit.
    for (int round = 0; round < packed_kind::kTemplateMovie.rounds; ++round)
        unpack_once(data, packed_kind::kTemplateMovie.max_content_bytes);
    return LottieJson::parse(data.toStdString());
}

TEST(ExternalTemplates, JoinTheCatalogueAfterTheInstalledOnesWithTheNextNumbers) {
    External e;
    const QString portrait = e.write(QStringLiteral("portrait.json"), portrait_movie());
    const QString pair = e.write(QStringLiteral("pair.json"),
                                 fixture_template_movie({{"picture_1", 800, 600, 500}, {"picture_2", 800, 600, 1400}},
                                                        fixture_marks()));
    // Numbers follow the order of the paths given: portrait gets 2, pair gets 3.
    const ExternalAdding adding = add_external_templates(e.catalogue, e.root, {portrait, pair});
    EXPECT_TRUE(adding.refusals.isEmpty()) << adding.refusals.join('\n').toStdString();
    EXPECT_EQ(adding.added, (std::vector<int>{2, 3}));
    ASSERT_EQ(e.catalogue.mobancanshu.size(), 4u);
    const TemplateParams& added = e.catalogue.mobancanshu[2];
    EXPECT_EQ(added.xuhao, 2);
    EXPECT_EQ(added.mingcheng, "竖照自制");
    EXPECT_EQ(added.fenlei_biaozhu, TemplateClass::Shu);
    // The two-slot movie is classed Gaojimoban rather than by one orientation.
    EXPECT_EQ(e.catalogue.mobancanshu[3].fenlei_biaozhu, TemplateClass::Gaojimoban);
    // Source paths are kept in the same order as the numbers they received.
    EXPECT_EQ(e.catalogue.external_sources, (QStringList{portrait, pair}));

    // Listed after every installed template, advanced first as the installed ones are.
    QStringList listed;
    for (const TemplateListRow& row : e.catalogue.moban)
        listed << QStringLiteral("%1 %2").arg(row.xuhao).arg(row.category);
    EXPECT_EQ(listed, (QStringList{"1 综合模板", "0 横照模板", "3 综合模板", "2 竖照模板"}));

    // The movie is packed as installed movies are, into the run's work folder.
    EXPECT_TRUE(added.weizhi.startsWith(e.root.work_dir()));
    EXPECT_EQ(unpacked(added.weizhi)["layers"], portrait_movie()["layers"]);
}

TEST(ExternalTemplates, APictureNamedBesideTheMovieTravelsInsideIt) {
    External e;
    QImage paper(16, 16, QImage::Format_ARGB32);
    paper.fill(QColor(200, 180, 120));
    QDir().mkpath(e.dir.file(QStringLiteral("mine/images")));
    ASSERT_TRUE(paper.save(e.dir.file(QStringLiteral("mine/images/paper.png"))));
    LottieJson movie = portrait_movie();
    // The picture sits in images/ next to the movie file, found through the asset's folder and
    // file fields.
    movie["assets"].push_back(test::fixture_asset("paper", 16, 16, "images/", "paper.png"));
    const ExternalAdding adding = add_external_templates(e.catalogue, e.root, {e.write(QStringLiteral("m.json"), movie)});
    ASSERT_EQ(adding.added.size(), 1u) << adding.refusals.join('\n').toStdString();

    const LottieJson installed = unpacked(e.catalogue.mobancanshu[2].weizhi);   // the loop reads into it
    for (const LottieJson& asset : installed["assets"]) {
        if (asset["id"] == "paper") {
            // Embedding empties the folder field and puts a PNG data URI in place of the file
            // name.
            EXPECT_EQ(asset["u"], "");
            EXPECT_EQ(asset["p"].get<std::string>().rfind("data:image/png;base64,", 0), 0u);
        } else if (asset["id"] == "picture_1") {
            EXPECT_EQ(asset["p"], "picture_1.jpg") << "the slot stays for the photo";
        }
    }
}

TEST(ExternalTemplates, RefusedMoviesChangeNothingAndNameEveryProblem) {
    External e;
    LottieJson broken = portrait_movie();
    // Two faults in one movie: 30 frames a second instead of the fixture's 25, and layer 1, which
    // is picture_1 because layer 0 is the previous frame, turned into a text layer (ty 5); the
    // message must name both.
    broken["fr"] = 30;
    broken["layers"][1]["ty"] = 5;
    const QString broken_path = e.write(QStringLiteral("broken.json"), broken);
    const QString good = e.write(QStringLiteral("good.json"), portrait_movie());
    // The good file is passed twice, so its second copy is refused as already added rather than
    // numbered again.
    const ExternalAdding adding = add_external_templates(e.catalogue, e.root, {broken_path, good, good});
    EXPECT_EQ(adding.added, (std::vector<int>{2})) << "the good one once";
    ASSERT_EQ(adding.refusals.size(), 2);
    const QString message = external_refusal_message(adding);
    // Paths in the message appear with the platform's own separators.
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(broken_path)));
    EXPECT_TRUE(message.contains(QStringLiteral("30 frames a second")));
    EXPECT_TRUE(message.contains(QStringLiteral("layer \"picture_1\": is a text layer")));
    EXPECT_TRUE(adding.refusals[1].contains(QStringLiteral("added already")));
    // Only the good movie went in: two installed plus one.
    EXPECT_EQ(e.catalogue.mobancanshu.size(), 3u);

    // A path that does not exist is refused, and the catalogue keeps its three templates.
    const ExternalAdding none = add_external_templates(e.catalogue, e.root, {e.dir.file(QStringLiteral("missing.json"))});
    EXPECT_TRUE(none.added.empty());
    EXPECT_TRUE(none.refusals.front().contains(QStringLiteral("cannot be read")));
    EXPECT_EQ(e.catalogue.mobancanshu.size(), 3u);
}

TEST(ExternalTemplates, LeavingOutTheInstalledOnesKeepsTheAddedOnesNumberedFromZero) {
    External e;
    add_external_templates(e.catalogue, e.root, {e.write(QStringLiteral("p.json"), portrait_movie())});
    // With the installed ones gone, the added template is renumbered 0 in both the parameter list
    // and the list rows, and is filed only among the portrait templates.
    leave_out_installed_templates(e.catalogue);
    ASSERT_EQ(e.catalogue.mobancanshu.size(), 1u);
    EXPECT_EQ(e.catalogue.mobancanshu[0].xuhao, 0);
    EXPECT_EQ(e.catalogue.mobancanshu[0].mingcheng, "竖照自制");
    ASSERT_EQ(e.catalogue.moban.size(), 1u);
    EXPECT_EQ(e.catalogue.moban[0].xuhao, 0);
    EXPECT_EQ(e.catalogue.shuzhaopian.size(), 1u);
    EXPECT_TRUE(e.catalogue.hengzhaopian.empty());
}

TEST(ExternalTemplates, TheRotationTakesThemAfterTheInstalledOnes) {
    External e;
    add_external_templates(e.catalogue, e.root, {e.write(QStringLiteral("wide.json"),
                                                         fixture_template_movie({{"picture_1", 1920, 1080}}, fixture_marks()))});
    // Three 400 x 300 landscape photos, each needing one template.
    Album album;
    for (int k = 0; k < 3; ++k)
        album.photos.push_back(test::make_photo(QStringLiteral("w%1").arg(k), 400, 300));
    ScriptedUi ui;
    const SystemSettings settings;
    AssignmentState state;
    state.mobanfashi = AssignmentMode::Random;
    // The last argument here always answers 0.
    assign_templates(album, 0, state, {e.catalogue, settings, ui, e.root, [](int) { return 0; }});
    QStringList used;
    for (const UsedTemplate& u : album.used_templates)
        used << u.template_name;
    // The rotation takes the installed landscape template, then the added wide movie (which keeps
    // the fixture's name), then starts over.
    EXPECT_EQ(used, (QStringList{"横", "fixture", "横"}));
}

} // namespace
} // namespace velmora
