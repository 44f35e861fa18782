// The batch tool's catalogue and lyric commands on damaged input.
#include <QFile>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "batch/tool_run.h"
#include "core/packed_file.h"
#include "support/test_support.h"
#include "templates/lottie_template_fixture.h"

namespace velmora {
namespace {

using nlohmann::json;

using test::ToolRun;

// Runs the velmora-make tool with a limit of 120000 ms; the tests read its exit code, standard
// output and standard error.
ToolRun run_tool(const QStringList& arguments) { return test::run_velmora_make(arguments, 120000); }

// A parameter file whose frame count is not a number, sorted after every shipped template.
QByteArray params_with_bad_frame_count() {
    // An ini-style text with CRLF line ends: a header section, then section [1], whose mbdx value
    // abc is not a number.
    return "[l_x_v_e_l_m_w_j_s_y]\r\nl_x_v_e_l_m_w_j_s_y=v_e_l_m_s_y_l_x\r\nl_x_v_e_l_m_w_j_s_y_m_c=broken\r\n"
           "[1]\r\nxpkd=|1920|\r\nxpgd=|1080|\r\nszhz=|heng|\r\nxpjpgmc=|picture_1|\r\nmbdx=abc\r\n";
}

TEST(CatalogueCommand, ListsTheTemplatesLeftOutWithTheirFileAndField) {
    test::TempFolder dir;
    const QString data = dir.file("smxcwjj");
    test::copy_tree(VELMORA_DATA_ROOT, data);
    // Placed in a template folder and packed by pack_nested with the argument 20; the zz_ prefix
    // sorts it after the shipped files.
    const QString bad = dir.write("smxcwjj/wj_0_or_2/wjj_01/zz_broken.rar", pack_nested(params_with_bad_frame_count(), 20));
    // The expected count of 1 below shows that this file, holding only {}, is not counted among
    // the bad-parameter templates.
    dir.write("smxcwjj/wj_0_or_2/wjj_02/zz_broken.rar", pack_nested("{}", 20));

    const ToolRun text = run_tool({"catalogue", "--data-root", data});
    ASSERT_EQ(text.exit_code, 0) << text.error.toStdString();
    const QString listing = QString::fromUtf8(text.out);
    EXPECT_TRUE(listing.contains("left out for bad parameters: 1")) << listing.toStdString();
    // Each left-out template is listed as its path followed by the field that failed.
    EXPECT_TRUE(listing.contains(bad + ": mbdx")) << listing.toStdString();
    EXPECT_TRUE(text.error.contains("zz_broken.rar")) << "warned on standard error too";

    const ToolRun listed = run_tool({"catalogue", "--data-root", data, "--json"});
    ASSERT_EQ(listed.exit_code, 0) << listed.error.toStdString();
    const json out = json::parse(listed.out.toStdString());
    ASSERT_EQ(out["left_out"].size(), 1u);
    EXPECT_EQ(out["left_out"][0]["file"], bad.toStdString());
    EXPECT_EQ(out["left_out"][0]["field"], "mbdx");
    const json& loaded = out["mobancanshu"];
    ASSERT_FALSE(loaded.empty());
    // Once the broken template is dropped, the remaining templates keep a numbering of 0, 1, 2 and
    // so on with no gaps, and the broken one is not last.
    for (std::size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(loaded[i]["序号"], std::to_string(i)) << "the loaded templates are numbered from 0 without a gap";
    EXPECT_NE(loaded.back()["模板名称"], "broken");
}

// Every shipped template passes the check against the template contract and its parameter file.
TEST(CheckTemplateCommand, EveryInstalledTemplateCanServe) {
    const ToolRun r = run_tool({"check-template", "--installed", "--json", "--data-root", VELMORA_DATA_ROOT});
    ASSERT_EQ(r.exit_code, 0) << r.out.toStdString() << r.error.toStdString();
    const json report = json::parse(r.out.toStdString());
    // The installed data is expected to hold at least 15 templates.
    ASSERT_GE(report.size(), 15u);
    for (const json& t : report) {
        EXPECT_TRUE(t["usable"].get<bool>()) << t.dump(2);
        EXPECT_TRUE(t["problems"].empty()) << t.dump(2);
    }
}

TEST(CheckTemplateCommand, PrintsEveryProblemWithWhatItConcernsAndFailsAMovieThatCannotServe) {
    test::TempFolder dir;
    test::LottieJson good = test::fixture_template_movie({{"picture_1", 720, 1080}}, test::fixture_marks());
    test::LottieJson bad = good;
    // Adds a text layer (ty 5) and puts an expression on layer 1's opacity, giving two separate
    // reasons for refusal.
    bad["layers"].push_back({{"ty", 5}, {"nm", "title"}, {"ks", json::object()}});
    bad["layers"][1]["ks"]["o"]["x"] = "loopOut()";
    const QString good_file = dir.write("good.json", QByteArray::fromStdString(good.dump()));
    const QString bad_file = dir.write("bad.json", QByteArray::fromStdString(bad.dump()));

    const ToolRun passed = run_tool({"check-template", good_file});
    EXPECT_EQ(passed.exit_code, 0) << passed.out.toStdString();
    EXPECT_TRUE(passed.out.contains("can serve as a template"));
    // A passing check also prints the fields it derives from the movie.
    EXPECT_TRUE(passed.out.contains("mbfl     竖照模板")) << "the fields it gives itself";

    const ToolRun refused = run_tool({"check-template", good_file, bad_file});
    // Exit code 1 when any file cannot serve, even if a good file is among them.
    EXPECT_EQ(refused.exit_code, 1);
    const QString text = QString::fromUtf8(refused.out);
    EXPECT_TRUE(text.contains(bad_file + ": cannot serve as a template")) << text.toStdString();
    EXPECT_TRUE(text.contains("refused  layer \"title\": is a text layer")) << text.toStdString();
    EXPECT_TRUE(text.contains("refused  layer \"picture_1\": property ks.o is computed by an expression"))
        << text.toStdString();

    // Exit code 2 for a usage error: either no file is given, or --installed is combined with a
    // file.
    EXPECT_EQ(run_tool({"check-template"}).exit_code, 2);
    EXPECT_EQ(run_tool({"check-template", "--installed", good_file}).exit_code, 2);
}

TEST(LyricFiles, OneOverTwoMegabytesIsRefusedNamingItAndLongLinesAreCutWithAWarning) {
    test::TempFolder dir;
    QFile big(dir.file("big.lrc"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("[00:01.00]x\n");
    // Grows the file to one byte over 2 MiB, with the added bytes zero-filled.
    big.resize(2 * 1024 * 1024 + 1);
    big.close();
    const ToolRun refused = run_tool({"lyrics", big.fileName()});
    EXPECT_NE(refused.exit_code, 0);
    EXPECT_TRUE(refused.error.contains("velmora-make: ")) << refused.error.toStdString();
    EXPECT_TRUE(refused.error.contains(big.fileName())) << refused.error.toStdString();

    // The plan command refuses the same lyric file and names it too.
    const ToolRun plan = run_tool({"plan", "--data-root", VELMORA_DATA_ROOT, "--lyrics", big.fileName(), dir.file("none.jpg")});
    EXPECT_NE(plan.exit_code, 0);
    EXPECT_TRUE(plan.error.contains(big.fileName())) << plan.error.toStdString();

    // Writes a line of 5000 'a' after a 10-character tag, followed by a short second line.
    const QString long_line = dir.write("long.lrc", "[00:02.00]" + QByteArray(5000, 'a') + "\n[00:03.00]b\n");
    const ToolRun cut = run_tool({"lyrics", long_line});
    ASSERT_EQ(cut.exit_code, 0) << cut.error.toStdString();
    const json rows = json::parse(cut.out.toStdString());
    ASSERT_EQ(rows.size(), 3u);
    // Cutting at 1000 characters, tag included, leaves 1000 - 10 = 990 'a'.
    EXPECT_EQ(rows[1][1].get<std::string>(), std::string(1000 - 10, 'a')) << "the line, tag included, is cut at 1000";
    EXPECT_TRUE(cut.error.contains("warning")) << cut.error.toStdString();
    EXPECT_TRUE(cut.error.contains(long_line)) << cut.error.toStdString();
}

} // namespace
} // namespace velmora
