#include "files/Report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "files/ReportContent.h"

namespace harvel {
namespace {

std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(HARVEL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A ball screw run with three matches, as the views hold it afterwards. The
// first and the third match carry the same model name in different series;
// each must get its own motor's detail lines.
struct BallScrewRun {
    MotorCatalogue motors = MakeMotorCatalogue();
    std::vector<std::vector<std::string>> details = std::vector<std::vector<std::string>>(kBuiltInMotorCount);
    ReportSource source;

    BallScrewRun() {
        motors[0].asModel = "QM-101";
        motors[1].asModel = "QM-102";
        motors[2].asModel = "QM-101";
        details[0] = {"   QM-101 => (X) from the first series"};
        details[1] = {"5. 馬達最高轉速判斷", "   QM-102 => (V)"};
        details[2] = {"   QM-101 => (V) m=3.2", " (V) Ttyp > Trms"};

        source.mechanismName = "滾珠導螺桿傳動裝置";
        source.inputRows = {
            {"", "Value", "Unit", "Description"},   {"1/RN", "1", "", "JR 減速比"},
            {"V", "10", "(m/min)", "平台移動速度"}, {"S", "200", "(mm)", "單一行程移動距離 "},
            {"ρ", "7870", "(kg/m^3)", "比重"},      {"tA", "0.123456789012345", "(sec)", "馬達加速時間"},
            {"JR", "", "(kg*m^2)", "減速機慣量"},
        };
        source.memo = {
            "滾珠導螺桿傳動裝置  Calculation Result of Ball Screw",
            std::string(57, '-'),
            "",
            "  tR = 3 / KP = 0.0428571428571429 (s)",
            "  " + std::string(34, '=') + "  ",
            "Suggest Maches : Total  3 Sets",
        };
        source.resultRows = {
            {"", "Value", "Unit", "Description"},
            {"ΔS", "0.005", "(m/rev)", "馬達旋轉一圈螺桿前進距離"},
            {"NV", "2000", "(rpm)", "馬達轉速"},
        };
        source.matchRows = {
            {"Servo", "Motor", "Watt(W)", "JM rated inertia(Kg.m^2)", "Ttyp rated torque(N.m)",
             "電容儲存能量(J)", "Memo"},
            {"Kelvo-R", "QM-101", "100", "5.1E-6", "0.32", "5.7", ""},
            {"Kelvo-T", "QM-102", "200", "1.8E-5", "0.64", "8.8", "需外加回升電阻"},
            {"Kelvo-RT", "QM-101", "400", "3.4E-5", "1.27", "11.4", ""},
        };
        source.matchMotorRows = {0, 1, 2};
        source.marginHeading = "Margin";
        source.matchMargins = {"42 % (Trms)", "needs an external resistor (Pr 12.5 W)",
                               "over limit: |TA|, Trms"};
        source.reportLines = {"滾珠導螺桿傳動裝置  Calculation Result of Ball Screw",
                              "  ΔS = PB x 1/RN  = 0.005(m/rev)"};
        source.motors = &motors;
        source.motorDetail = [this](int motor) -> const std::vector<std::string>& {
            return details[static_cast<size_t>(motor)];
        };
    }
};

TEST(Report, BallScrewRunWithTwoMatchesChosenForDetails) {
    BallScrewRun run;
    // Chosen in the content dialog: the second match left out of the list,
    // the first left out of the details.
    ReportContentChoice choice;
    choice.Activate(run.source.matchRows);
    choice.SetMatchChecked(ReportContentChoice::kMatchesGroup, 1, false);
    choice.SetMatchChecked(ReportContentChoice::kDetailsGroup, 0, false);
    const ReportSelection selection = choice.Selection();
    EXPECT_FALSE(selection.allMatches);
    EXPECT_FALSE(selection.allDetails);

    const std::string report = BuildReport(run.source, selection);
    EXPECT_EQ(report, ReadData("report_ballscrew_two_details.txt"));
}

TEST(Report, AllFiveUncheckedGivesTheMechanismNameAlone) {
    BallScrewRun run;
    ReportSelection none;
    none.inputs = none.process = none.results = none.allMatches = none.allDetails = false;
    none.matches.assign(3, false);
    none.details.assign(3, false);
    EXPECT_EQ(BuildReport(run.source, none), "滾珠導螺桿傳動裝置\r\n");

    run.source.matchRows.resize(1);  // a run without matches: no per-match boxes
    none.matches.clear();
    none.details.clear();
    EXPECT_EQ(BuildReport(run.source, none), "滾珠導螺桿傳動裝置\r\n");
}

TEST(Report, MatchSectionsFollowTheirAllBoxAndTheirMatchBoxes) {
    BallScrewRun run;
    const std::string matchesBox = "    建議選配   \r\n";
    const std::string detailsBox = "    選配詳細內容   \r\n";
    const std::string heading = "  Servo     Motor";

    ReportSelection s;
    s.inputs = s.process = s.results = false;

    // "All" checked, no match checked: the box without rows.
    s.matches.assign(3, false);
    s.details.assign(3, false);
    std::string report = BuildReport(run.source, s);
    EXPECT_NE(report.find(matchesBox), std::string::npos);
    EXPECT_EQ(report.find(heading), std::string::npos);
    EXPECT_NE(report.find(detailsBox), std::string::npos);
    EXPECT_EQ(report.find("****"), std::string::npos);
    EXPECT_TRUE(report.ends_with(detailsBox + "|" + std::string(67, '_') + "|\r\n\r\n"));

    // "All" unchecked, one match checked: box and rows all the same.
    s.allMatches = s.allDetails = false;
    s.matches = {false, false, true};
    s.details = {true, false, true};
    report = BuildReport(run.source, s);
    EXPECT_NE(report.find(heading), std::string::npos);
    EXPECT_NE(report.find("  Kelvo-RT "), std::string::npos);
    EXPECT_EQ(report.find("  Kelvo-R "), std::string::npos);
    // Each detailed match repeats the report lines, then its own motor's lines.
    EXPECT_NE(report.find("(X) from the first series"), std::string::npos);
    std::size_t repeats = 0;
    for (std::size_t at = 0; (at = report.find("  ΔS = PB x 1/RN", at)) != std::string::npos; ++at) {
        ++repeats;
    }
    EXPECT_EQ(repeats, 2u);
}

TEST(Report, ARowWithoutARecordedMotorHasNoDetailBlock) {
    BallScrewRun run;
    ReportSelection s = ReportSelection::Everything(3);
    s.inputs = s.process = s.results = false;
    // Row 3 names "QM-101" but records no catalogue row (a cleared row), and
    // a list shorter than the grid records nothing for its last rows: never
    // looked up by model name, which would find the first series' motor.
    for (const std::vector<int>& recorded : {std::vector<int>{0, 1, -1}, std::vector<int>{0, 1}}) {
        run.source.matchMotorRows = recorded;
        const std::string report = BuildReport(run.source, s);
        EXPECT_EQ(report.find("m=3.2"), std::string::npos);
        std::size_t blocks = 0;
        for (std::size_t at = 0; (at = report.find(std::string(69, '*'), at)) != std::string::npos; ++at) {
            ++blocks;
        }
        EXPECT_EQ(blocks, 2u);
        EXPECT_TRUE(report.ends_with("   QM-102 => (V)\r\n")) << report;
    }
}

TEST(Report, PadsByBytesAndEndsEveryLineWithCrLf) {
    EXPECT_EQ(PadRight("ρ", 5), "ρ   ");
    EXPECT_EQ(PadRight("", 3), "   ");
    EXPECT_EQ(PadRight("0.123456789012345", 10), "0.123456789012345");

    BallScrewRun run;
    run.source.memo = {"first\nsecond", "third\r\nfourth", "end"};
    ReportSelection s;
    s.inputs = s.results = s.allMatches = s.allDetails = false;
    s.matches.assign(3, false);
    s.details.assign(3, false);
    const std::string report = BuildReport(run.source, s);
    EXPECT_TRUE(report.ends_with("\r\nfirst\r\nsecond\r\nthird\r\nfourth\r\nend\r\n"));
    for (std::size_t at = 0; (at = report.find('\n', at)) != std::string::npos; ++at) {
        ASSERT_GT(at, 0u);
        EXPECT_EQ(report[at - 1], '\r');
    }
}

TEST(ReportContent, OpensWithTheDetailsGroupExpanded) {
    ReportContentChoice choice;
    GridRows rows = {
        {"Servo", "Motor"}, {"Kelvo-R", "QM-101"}, {"Kelvo-T", "QM-102"}, {"Kelvo-RT", "QM-103"}};
    choice.Activate(rows);
    using C = ReportContentChoice;
    EXPECT_EQ(choice.MatchCount(), 3);
    EXPECT_EQ(choice.MatchCaption(2), "Kelvo-RT  QM-103");
    EXPECT_FALSE(choice.Expanded(C::kMatchesGroup));
    EXPECT_STREQ(choice.ExpanderText(C::kMatchesGroup), " +");
    EXPECT_TRUE(choice.Expanded(C::kDetailsGroup));
    EXPECT_STREQ(choice.ExpanderText(C::kDetailsGroup), " - ");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(choice.MatchChecked(C::kMatchesGroup, i));
        EXPECT_TRUE(choice.MatchChecked(C::kDetailsGroup, i));
    }

    // Expanding the matches group collapses the details group.
    choice.ClickExpander(C::kMatchesGroup);
    EXPECT_TRUE(choice.Expanded(C::kMatchesGroup));
    EXPECT_STREQ(choice.ExpanderText(C::kMatchesGroup), " - ");
    EXPECT_FALSE(choice.Expanded(C::kDetailsGroup));
    EXPECT_STREQ(choice.ExpanderText(C::kDetailsGroup), " +");
    // A second click collapses it; both are closed then.
    choice.ClickExpander(C::kMatchesGroup);
    EXPECT_FALSE(choice.Expanded(C::kMatchesGroup));
    EXPECT_FALSE(choice.Expanded(C::kDetailsGroup));

    // Whatever was left open, the next activation opens on the details again.
    for (C::Group left : {C::kMatchesGroup, C::kDetailsGroup}) {
        choice.ClickExpander(left);
        choice.Activate(rows);
        EXPECT_FALSE(choice.Expanded(C::kMatchesGroup));
        EXPECT_TRUE(choice.Expanded(C::kDetailsGroup));
    }
}

TEST(ReportContent, AllBoxesAndMatchBoxesFollowEachOther) {
    using C = ReportContentChoice;
    C choice;
    choice.Activate({{"Servo", "Motor"}, {"Kelvo-R", "A"}, {"Kelvo-T", "B"}});

    // Unchecking a match unchecks its group's "all" box only.
    choice.SetMatchChecked(C::kDetailsGroup, 1, false);
    EXPECT_FALSE(choice.SectionChecked(5));
    EXPECT_TRUE(choice.SectionChecked(4));
    EXPECT_TRUE(choice.MatchChecked(C::kDetailsGroup, 0));
    // Checking it again changes nothing else.
    choice.SetMatchChecked(C::kDetailsGroup, 1, true);
    EXPECT_FALSE(choice.SectionChecked(5));
    // Checking "all" checks every match of the group.
    choice.SetMatchChecked(C::kDetailsGroup, 0, false);
    choice.SetSectionChecked(5, true);
    EXPECT_TRUE(choice.MatchChecked(C::kDetailsGroup, 0));
    EXPECT_TRUE(choice.MatchChecked(C::kDetailsGroup, 1));
    // Unchecking "all" leaves the matches as they are.
    choice.SetSectionChecked(4, false);
    EXPECT_TRUE(choice.MatchChecked(C::kMatchesGroup, 0));
    EXPECT_TRUE(choice.MatchChecked(C::kMatchesGroup, 1));

    // The section boxes carry over to the next activation; match boxes start checked.
    choice.SetSectionChecked(2, false);
    choice.SetMatchChecked(C::kMatchesGroup, 0, false);
    choice.Activate({{"Servo", "Motor"}, {"Kelvo-R", "A"}});
    EXPECT_FALSE(choice.SectionChecked(2));
    EXPECT_FALSE(choice.SectionChecked(4));
    EXPECT_TRUE(choice.MatchChecked(C::kMatchesGroup, 0));
    const ReportSelection s = choice.Selection();
    EXPECT_TRUE(s.inputs);
    EXPECT_FALSE(s.process);
    EXPECT_EQ(s.matches, std::vector<bool>{true});
}

TEST(ReportContent, WithoutMatchesNothingIsChosenPerMatch) {
    using C = ReportContentChoice;
    C choice;
    choice.Activate({{"Servo", "Motor"}});
    EXPECT_EQ(choice.MatchCount(), 0);
    // Never both expanded, even with nothing to list.
    EXPECT_FALSE(choice.Expanded(C::kMatchesGroup) && choice.Expanded(C::kDetailsGroup));
    const ReportSelection s = choice.Selection();
    EXPECT_TRUE(s.matches.empty());
    EXPECT_TRUE(s.details.empty());
    EXPECT_TRUE(s.allMatches);
    // Out-of-range clicks are ignored.
    choice.SetMatchChecked(C::kMatchesGroup, 0, false);
    choice.SetSectionChecked(6, false);
    EXPECT_TRUE(choice.SectionChecked(4));
}

}  // namespace
}  // namespace harvel
