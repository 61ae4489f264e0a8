// The gearbox catalogue file: strict, whole reading with unit-tagged
// headings, optional ratings kept as not rated, the template, and a lossless
// write.

#include "model/GearboxCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace harvel {
namespace {

// The ten columns a file must have, in the order kRow fills them. Tests below also cut this string
// apart: substr(6) drops "model;" and find("efficiency") or find("nominalOutputTorque") mark where
// a replaced heading ends, so rewording or reordering it changes those cases too.
const std::string kRequired =
    "model;series;ratio [-];efficiency [-];inputInertia [kg*m^2];nominalOutputTorque [N*m];"
    "accelerationOutputTorque [N*m];emergencyStopOutputTorque [N*m];nominalInputSpeed [rpm];"
    "maxInputSpeed [rpm]";
// Starts with a semicolon so that it joins straight onto kRequired. Together they name 16 columns,
// six of them optional.
const std::string kOptional =
    ";noLoadTorque [N*m];backlash [arcmin];torsionalStiffness [N*m/arcmin];maxRadialForce [N];"
    "maxAxialForce [N];mass [kg]";
// The rotary table's gearhead: i = 10, J1 = 0.57 kg*cm^2, eta 0.97.
const std::string kRow = "PX070-10;PX070;10;0.97;5.7e-05;81;126;251;3100;7500";

TEST(GearboxCatalogue, ReadsRequiredAndOptionalColumnsAndKeepsBlanksAsNotRated) {
    // The second row ends in six semicolons after 7500, which makes six empty fields. They have to
    // be there: a row with fewer fields than the headings is refused, not padded.
    const std::string bytes = kRequired + kOptional + "\n" + kRow + ";0.25;4;10;3300;4200;3.2\n" +
                              "PX070-5;PX070;5;0.97;6.1e-05;70;110;220;3100;7500;;;;;;\n";
    const GearboxRead read = ReadGearboxCatalogue(bytes);
    // ASSERT stops the test before rows[0] is touched. The streamed message is evaluated only on
    // failure, so errors.front() is not called on an empty list when the read succeeds.
    ASSERT_TRUE(read.ok()) << read.errors.front();
    ASSERT_EQ(read.rows.size(), 2u);
    const GearboxRow& g = read.rows[0];
    EXPECT_EQ(g.model, "PX070-10");
    EXPECT_EQ(g.series, "PX070");
    // Exact comparison works for these figures because the headings already use the units the row
    // is stored in, so nothing is rounded by a conversion.
    EXPECT_EQ(g.ratio, 10);
    EXPECT_EQ(g.efficiency, 0.97);
    EXPECT_EQ(g.inputInertia, 5.7e-05);
    EXPECT_EQ(g.T2N, 81);
    EXPECT_EQ(g.T2B, 126);
    EXPECT_EQ(g.T2Not, 251);
    EXPECT_EQ(g.n1N, 3100);
    EXPECT_EQ(g.n1max, 7500);
    // The optional ratings are compared as optionals: one left empty equals no number, so these
    // lines check both presence and value.
    EXPECT_EQ(g.noLoadTorque, 0.25);
    EXPECT_EQ(g.backlash, 4);
    EXPECT_EQ(g.torsionalStiffness, 10);
    EXPECT_EQ(g.maxRadialForce, 3300);
    EXPECT_EQ(g.maxAxialForce, 4200);
    EXPECT_EQ(g.mass, 3.2);
    const GearboxRow& blank = read.rows[1];
    // This tests for presence, not for zero. A blank must stay distinct from a rating of 0.
    EXPECT_FALSE(blank.noLoadTorque);
    EXPECT_FALSE(blank.backlash);
    EXPECT_FALSE(blank.torsionalStiffness);
    EXPECT_FALSE(blank.maxRadialForce);
    EXPECT_FALSE(blank.maxAxialForce);
    EXPECT_FALSE(blank.mass);

    // Written and read back: the same rows, the blanks still blank.
    const GearboxRead again = ReadGearboxCatalogue(WriteGearboxCatalogue(read.rows));
    ASSERT_TRUE(again.ok()) << again.errors.front();
    // Whole rows are compared exactly, so the writer must put out enough digits for a figure such
    // as 5.7e-05 to read back as the same double.
    EXPECT_EQ(again.rows, read.rows);
}

TEST(GearboxCatalogue, ImperialAndOtherUnitsAreConverted) {
    // Commas, a byte-order mark, the headings in another order and case,
    // and the units written in other ways.
    const std::string bytes =
        "\xEF\xBB\xBF"
        "SERIES,Model,ratio [1],efficiency [%],inputInertia [kg·cm²],nominalOutputTorque [lbf.in],"
        "accelerationOutputTorque [lbf*ft],emergencyStopOutputTorque [kN*m],nominalInputSpeed [r/min],"
        "maxInputSpeed [min^-1],backlash [arcsec],torsionalStiffness [lbf*in/arcmin],maxRadialForce [lbf],"
        "mass [lb]\r\n"
        "S,\"G, 1\",7,95,0.57,120,12,0.3,3000,6000,180,100,1000,10\r\n";
    const GearboxRead read = ReadGearboxCatalogue(bytes);
    ASSERT_TRUE(read.ok()) << read.errors.front();
    const GearboxRow& g = read.rows.at(0);
    // The quotes keep the comma inside the model name; split there, the row would have 15 fields
    // against 14 headings.
    EXPECT_EQ(g.model, "G, 1");
    EXPECT_EQ(g.series, "S");
    EXPECT_DOUBLE_EQ(g.efficiency, 0.95);
    // 1 cm² is 1e-4 m², so 0.57 kg·cm² becomes 0.57e-4 kg*m^2.
    EXPECT_DOUBLE_EQ(g.inputInertia, 0.57e-4);
    // By hand: 1 lbf*in = 4.4482216152605 N x 0.0254 m = 0.112984829027617 N*m;
    // 1 lbf*ft = 12 of them; 1 lbf = 4.4482216152605 N; 1 lb = 0.45359237 kg.
    EXPECT_NEAR(g.T2N, 120 * 0.112984829027617, 1e-12);
    // 12 lbf*ft is 144 lbf*in, about 16.27 N*m. The row's torques must still rise after
    // conversion, here 13.56, 16.27 and 300 N*m, or it would be refused; the bare figures 120, 12
    // and 0.3 fall instead.
    EXPECT_NEAR(g.T2B, 12 * 12 * 0.112984829027617, 1e-12);
    EXPECT_DOUBLE_EQ(g.T2Not, 300);
    // 180 arcsec at 60 to the arcminute.
    EXPECT_DOUBLE_EQ(*g.backlash, 3);
    // Only the torque part of the unit is converted, as the heading is already per arcminute.
    EXPECT_NEAR(*g.torsionalStiffness, 100 * 0.112984829027617, 1e-12);
    EXPECT_NEAR(*g.maxRadialForce, 4448.2216152605, 1e-9);
    EXPECT_NEAR(*g.mass, 4.5359237, 1e-12);
    EXPECT_FALSE(g.noLoadTorque);  // no such column
}

TEST(GearboxCatalogue, RefusedFilesNameTheRowTheColumnAndWhy) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;  // the first message
    };
    const std::string h = kRequired + "\n";
    // Rows are numbered by line with the headings as row 1, so the first gearbox is row 2. Comment
    // lines count as well: in the repeated gearhead case "# again" is row 3 and the duplicate is
    // reported at row 4. Several heading cases carry no gearbox at all, yet the heading's fault
    // must come first, ahead of the message about a file with only headings.
    const std::vector<Case> cases = {
        {"empty", "", "the file holds no headings and no gearbox"},
        {"headings only", h, "the file holds no gearbox, only its headings"},
        {"a required column missing",
         "model;series;ratio [-];efficiency [-];inputInertia [kg*m^2];nominalOutputTorque [N*m];"
         "accelerationOutputTorque [N*m];emergencyStopOutputTorque [N*m];nominalInputSpeed [rpm]\n" +
             kRow + "\n",
         "row 1, maxInputSpeed: the column is missing"},
        {"a unit missing", "model;series;ratio;" + kRequired.substr(kRequired.find("efficiency")) + "\n",
         "row 1, ratio: the heading needs its unit in brackets, e.g. \"ratio [-]\""},
        {"an unknown unit",
         "model;series;ratio [-];efficiency [-];inputInertia [kg];" +
             kRequired.substr(kRequired.find("nominalOutputTorque")) + "\n",
         "row 1, inputInertia: unknown unit \"kg\""},
        {"a column twice", kRequired + ";ratio [-]\n", "row 1, ratio: the column is named twice"},
        {"a unit on text", "model [x];" + kRequired.substr(6) + "\n",
         "row 1, model: a text column has no unit (\"x\")"},
        {"a decimal comma", h + "G;S;10;0,97;5.7e-05;81;126;251;3100;7500\n",
         "row 2, efficiency: \"0,97\" is not a number (write 0.75, with a point)"},
        {"an efficiency above 1", h + "G;S;10;1.2;5.7e-05;81;126;251;3100;7500\n",
         "row 2, efficiency: 1.2 is above 1, the largest value this column takes"},
        {"a ratio of 0", h + "G;S;0;0.97;5.7e-05;81;126;251;3100;7500\n",
         "row 2, ratio: 0; it must be above 0"},
        {"a negative torque", h + "G;S;10;0.97;5.7e-05;-81;126;251;3100;7500\n",
         "row 2, nominalOutputTorque: negative (-81)"},
        {"a required value blank", h + "G;S;10;0.97;;81;126;251;3100;7500\n",
         "row 2, inputInertia: empty; the column needs a number"},
        {"beyond the numbers", h + "G;S;10;0.97;5.7e-05;81;126;1e400;3100;7500\n",
         "row 2, emergencyStopOutputTorque: \"1e400\" is beyond the range of numbers"},
        {"T2B below T2N", h + "G;S;10;0.97;5.7e-05;81;50;251;3100;7500\n",
         "row 2, accelerationOutputTorque: below nominalOutputTorque (50 < 81 N*m)"},
        {"T2Not below T2B", h + "G;S;10;0.97;5.7e-05;81;126;100;3100;7500\n",
         "row 2, emergencyStopOutputTorque: below accelerationOutputTorque (100 < 126 N*m)"},
        {"n1max below n1N", h + "G;S;10;0.97;5.7e-05;81;126;251;3100;3000\n",
         "row 2, maxInputSpeed: below nominalInputSpeed (3000 < 3100 rpm)"},
        {"an empty model", h + ";S;10;0.97;5.7e-05;81;126;251;3100;7500\n", "row 2, model: empty"},
        {"a gearhead twice", h + kRow + "\n# again\n" + kRow + "\n",
         "row 4, model: \"PX070-10\" at ratio 10 is already in series \"PX070\" (row 2)"},
        {"a field short", h + "G;S;10;0.97;5.7e-05;81;126;251;3100\n",
         "row 2: 9 fields, the headings name 10"},
        {"an open quote", h + "\"G;S;10;0.97;5.7e-05;81;126;251;3100;7500\n", "row 2: a quote is not closed"},
        {"not UTF-8", h + "G\xE9;S;10;0.97;5.7e-05;81;126;251;3100;7500\n",
         "row 2: not UTF-8 text (byte 0xE9 at character 2); save the file as UTF-8"},
    };
    for (const Case& c : cases) {
        const GearboxRead read = ReadGearboxCatalogue(c.bytes);
        ASSERT_FALSE(read.ok()) << c.what;
        // One bad row refuses the whole file: the repeated gearhead case has a good first row, and
        // even that must not be handed back.
        EXPECT_TRUE(read.rows.empty()) << c.what;
        EXPECT_EQ(read.errors.front(), c.message) << c.what;
    }
}

TEST(GearboxCatalogue, SizeLimitsAndEncodings) {
    // More than 4 MiB, more than 10,000 rows: refused before any row is read.
    EXPECT_FALSE(ReadGearboxCatalogue(std::string(kMaxGearboxBytes + 1, ' ')).ok());
    std::string many = kRequired + "\n";
    // The <= makes one row more than the limit, G0 to G10000, which is 10001 rows. Each model name
    // differs, so no duplicate can be the reason for the refusal.
    for (std::size_t r = 0; r <= kMaxGearboxRows; ++r) {
        many += "G" + std::to_string(r) + ";S;10;0.97;5.7e-05;81;126;251;3100;7500\n";
    }
    const GearboxRead tooMany = ReadGearboxCatalogue(many);
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.errors.front(),
              "the file holds 10001 gearbox rows; a gearbox catalogue may hold at most 10000");

    // UTF-16 little-endian with its byte-order mark reads as the UTF-8 text.
    const std::string text = kRequired + "\r\n" + kRow + "\r\n";
    std::string utf16 = "\xFF\xFE";
    // The text is plain ASCII, so each UTF-16 unit is the character's byte followed by a zero
    // byte, low byte first.
    for (char c : text) {
        utf16 += c;
        utf16 += '\0';
    }
    const GearboxRead read = ReadGearboxCatalogue(utf16);
    ASSERT_TRUE(read.ok()) << read.errors.front();
    EXPECT_EQ(read.rows.at(0).T2B, 126);

    // Many bad rows: fifty messages, then how many more.
    std::string bad = kRequired + "\n";
    // The x in the ratio column spoils each row once, giving 60 messages in total.
    for (int r = 0; r < 60; ++r) {
        bad += "G;S;x;0.97;5.7e-05;81;126;251;3100;7500\n";
    }
    const GearboxRead refused = ReadGearboxCatalogue(bad);
    // Fifty messages plus the closing line make 51, and 60 - 50 leaves the 10 it reports.
    ASSERT_EQ(refused.errors.size(), 51u);
    EXPECT_EQ(refused.errors.back(), "... and 10 more");
}

TEST(GearboxCatalogue, TheTemplateHasEveryHeadingAndACommentedExample) {
    const std::string bytes = GearboxCatalogueTemplate();
    // The match begins at the first byte, so the template must not open with a byte-order mark or
    // a comment line.
    EXPECT_TRUE(bytes.starts_with(kRequired + kOptional + "\n")) << bytes;
    // Read as it is, it is only headings: nothing to size against yet.
    const GearboxRead read = ReadGearboxCatalogue(bytes);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.errors.front(), "the file holds no gearbox, only its headings");
    // Its example row, uncommented, is a good row.
    const std::size_t at = bytes.find("\n# PX070-10;");
    ASSERT_NE(at, std::string::npos);
    // at is the line break before the example, so at + 3 skips that break, the # and the space.
    // The search for the closing break starts at at + 1, since from at it would find the same one
    // again. With at = 100 and the next break at 160, the example is the 57 characters from 103.
    const std::string example = bytes.substr(at + 3, bytes.find('\n', at + 1) - at - 3);
    // Both heading sets are used, so the example must fill or leave blank all 16 fields to be
    // accepted.
    const GearboxRead filled = ReadGearboxCatalogue(kRequired + kOptional + "\n" + example + "\n");
    ASSERT_TRUE(filled.ok()) << filled.errors.front();
    EXPECT_EQ(filled.rows.at(0).T2Not, 251);
}

}  // namespace
}  // namespace harvel
