// The motor catalogue file: strict, whole reading with unit-tagged
// headings, a lossless export of the built-in catalogue, and the digest.

#include "model/CatalogueFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace harvel {
namespace {

// Feeds catalogue text to ReadCatalogue as byte strings and checks either the motors that come
// back or the error messages, which name row and column. In the refused inputs the heading line is
// row 1, so the first motor stands in row 2. WriteCatalogue is tested by reading its output again
// and comparing motors, so the two must agree on headings, quoting, units and digits. The size
// limits, the range of each number column, Sha256Hex and the step through MotorCatalogueOf into
// both unit systems are pinned as well. Where a test appends columns to these headings, it first
// cuts off their final line feed.
const std::string kHeadings =
    "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
    "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n";

TEST(CatalogueFile, TheBuiltInCatalogueExportsAndReadsBackBitForBit) {
    const std::vector<CatalogueMotor> builtIn = BuiltInCatalogueMotors();
    ASSERT_EQ(builtIn.size(), 90u);
    const std::string bytes = WriteCatalogue(builtIn);
    // kHeadings ends with a line feed, so this also checks that no column follows maxSpeed when
    // the motors carry no optional rating.
    EXPECT_TRUE(bytes.starts_with(kHeadings));
    EXPECT_NE(bytes.find("\nQM-104;Kelvo-R;750;0.000108;2.39;7.16;14;"), std::string::npos)
        << bytes.substr(0, 400);
    const CatalogueRead read = ReadCatalogue(bytes);
    // The operands after << are evaluated on failure alone, so errors.front() is not called on an
    // empty list.
    ASSERT_TRUE(read.ok()) << read.errors.front();
    ASSERT_EQ(read.motors.size(), builtIn.size());
    for (std::size_t i = 0; i < builtIn.size(); ++i) {
        // Whole records are compared exactly, so WriteCatalogue has to print enough digits for a
        // number to read back as the same double.
        EXPECT_EQ(read.motors[i], builtIn[i]) << builtIn[i].model;
    }
}

TEST(CatalogueFile, ImperialAndOtherUnitsAreConvertedOnReading) {
    // A comma between fields, a byte-order mark, a comment, a quoted model,
    // the heading names in any case and units written in several ways.
    const std::string bytes =
        "\xEF\xBB\xBF# converted motors\r\n"
        "Model,DRIVE,ratedPower [hp],rotorInertia [lb·ft²],ratedTorque [lbf.ft],maxTorque [lb*in],"
        "capacitorEnergy [kJ],resistorPower [kW],maxSpeed [r/min],ratedSpeed [rpm],note\r\n"
        "\"M-1, long\",D,1,1,1,36,0.002,0.03,3000,2000,any text\r\n";
    const CatalogueRead read = ReadCatalogue(bytes);
    ASSERT_TRUE(read.ok()) << read.errors.front();
    ASSERT_EQ(read.motors.size(), 1u);
    const CatalogueMotor& m = read.motors[0];
    EXPECT_EQ(m.model, "M-1, long");
    EXPECT_EQ(m.drive, "D");
    // By hand: 1 hp = 550 ft*lbf/s = 745.69987158227 W; 1 lb*ft^2 = 0.45359237 kg * (0.3048 m)^2;
    // 1 lbf*ft = 4.4482216152605 N * 0.3048 m; 36 lbf*in = 3 lbf*ft.
    EXPECT_NEAR(m.ratedPower, 745.69987158227, 1e-9);
    // The foot enters squared: 0.45359237 x 0.09290304 = 0.04214011. The tolerances of this and
    // the two torques are about 5 to 15 units in the last place, so a rounded conversion factor
    // would fail.
    EXPECT_NEAR(m.rotorInertia, 0.0421401100938048, 1e-16);
    EXPECT_NEAR(m.ratedTorque, 1.3558179483314004, 1e-15);
    EXPECT_NEAR(m.maxTorque, 3 * 1.3558179483314004, 1e-14);
    EXPECT_DOUBLE_EQ(m.capacitorEnergy, 2);
    EXPECT_DOUBLE_EQ(m.resistorPower, 30);
    EXPECT_DOUBLE_EQ(m.maxSpeed, 3000);
    EXPECT_DOUBLE_EQ(m.ratedSpeed, 2000);
}

TEST(CatalogueFile, ABadFileIsRefusedWholeWithRowColumnAndReason) {
    // This valid motor is row 2, which makes the row appended after it row 3 in the messages.
    const std::string good = "A1;D;400;3.4E-5;1.27;3.82;8;0;5000\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;  // a part of the first message
    };
    // maxTorque is left out here and in the row used with it, so the field count still fits and
    // the missing column is what gets reported.
    const std::string headingsWithout =
        "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];"
        "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n";
    // An input carries one fault, so the first message is the one meant. With ';' between the
    // fields, "0,001" stays a single field and is refused as a number instead of being split in
    // two.
    const Case cases[] = {
        {"not a number", kHeadings + good + "A2;D;400;abc;1.27;3.82;8;0;5000\n",
         "row 3, rotorInertia: \"abc\" is not a number"},
        {"decimal comma", kHeadings + good + "A2;D;400;0,001;1.27;3.82;8;0;5000\n", "row 3, rotorInertia"},
        {"negative", kHeadings + good + "A2;D;-400;3.4E-5;1.27;3.82;8;0;5000\n",
         "row 3, ratedPower: negative"},
        {"zero inertia", kHeadings + good + "A2;D;400;0;1.27;3.82;8;0;5000\n", "row 3, rotorInertia: 0"},
        {"Tmax below Ttyp", kHeadings + good + "A2;D;400;3.4E-5;3.82;1.27;8;0;5000\n",
         "row 3, maxTorque: below ratedTorque"},
        {"missing column", headingsWithout + "A1;D;400;3.4E-5;1.27;8;0;5000\n",
         "maxTorque: the column is missing"},
        {"unknown unit",
         std::string("model;drive;ratedPower [W];rotorInertia [kg*m^3];ratedTorque [N*m];maxTorque [N*m];"
                     "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n") +
             good,
         "row 1, rotorInertia: unknown unit \"kg*m^3\""},
        {"no unit",
         std::string("model;drive;ratedPower;rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
                     "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n") +
             good,
         "row 1, ratedPower: the heading needs its unit"},
        {"duplicate model in a drive series", kHeadings + good + "A1;D;750;1E-4;2.39;7.16;14;0;5000\n",
         "row 3, model: \"A1\" is already in drive series \"D\" (row 2)"},
        {"fields missing", kHeadings + good + "A2;D;400\n", "row 3: 3 fields, the headings name 9"},
        {"open quote", kHeadings + "\"A1;D;400;3.4E-5;1.27;3.82;8;0;5000\n", "row 2: a quote is not closed"},
        {"headings only", kHeadings, "no motor"},
        {"empty", "", "no headings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CatalogueRead read = ReadCatalogue(c.bytes);
        EXPECT_FALSE(read.ok());
        // Row 2 is valid in many of these inputs, yet no motor comes back: one bad row refuses the
        // file as a whole, so a caller never gets part of a catalogue.
        EXPECT_TRUE(read.motors.empty());
        ASSERT_FALSE(read.errors.empty());
        EXPECT_NE(read.errors.front().find(c.said), std::string::npos) << read.errors.front();
    }
    // The same duplicate model in another drive series is another motor.
    EXPECT_TRUE(ReadCatalogue(kHeadings + good + "A1;E;400;3.4E-5;1.27;3.82;8;0;5000\n").ok());
}

TEST(CatalogueFile, SizeLimits) {
    std::string many = kHeadings;
    // The <= writes one motor more than the limit, 10001 rows against the 10000 in the message.
    for (std::size_t i = 0; i <= kMaxCatalogueMotors; ++i) {
        many += "M" + std::to_string(i) + ";D;400;3.4E-5;1.27;3.82;8;0;5000\n";
    }
    CatalogueRead read = ReadCatalogue(many);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.errors.front().find("at most 10000"), std::string::npos) << read.errors.front();

    // One byte too many, and the whole text is a single comment without headings. That the first
    // message speaks of the size shows that the limit comes before any complaint about the
    // headings.
    read = ReadCatalogue(std::string(kMaxCatalogueBytes + 1, '#'));
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.errors.front().find("at most"), std::string::npos) << read.errors.front();

    // Many bad rows: the messages stop after 50 with a count of the rest.
    std::string bad = kHeadings;
    for (int i = 0; i < 80; ++i) {
        bad += "M" + std::to_string(i) + ";D;x;3.4E-5;1.27;3.82;8;0;5000\n";
    }
    read = ReadCatalogue(bad);
    // The "x" in ratedPower gives one message for each of the 80 rows. 50 are kept and one more
    // line counts the other 80 - 50 = 30, which makes 51.
    ASSERT_EQ(read.errors.size(), 51u);
    EXPECT_EQ(read.errors.back(), "... and 30 more");
}

TEST(CatalogueFile, Sha256OfTheStandardExamples) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 characters leave no room in a 64-byte block for the padding's marker and 8-byte
    // length, so the hash needs a second block. The million bytes below fill exactly 15625 blocks,
    // and the padding gets a block of its own.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Each number column takes the values of its limits (0 where it allows 0):
// one step beyond either end is refused with the row and column, so no
// motor can overflow a ratio the sizing forms with it.
TEST(CatalogueFile, EachColumnTakesTheValuesOfItsLimits) {
    const std::vector<CatalogueColumnLimit> limits = CatalogueColumnLimits();
    ASSERT_EQ(limits.size(), 11u);
    // A good motor in SI units, each column in the order of kHeadings, then
    // the optional ratings (the overload model, a word, last).
    const std::string headings = kHeadings.substr(0, kHeadings.size() - 1) +
                                 ";ratedSpeed [rpm];maxTorqueAtMaxSpeed [N*m];peakTime [s];"
                                 "thermalTimeConstant [s];overloadModel\n";
    // limits[c], columns[c] and good[c] are used together, so the three must keep one order, which
    // is also that of the headings. A new number column has to be added to each of them.
    const std::vector<std::string> columns = {"ratedPower", "rotorInertia",       "ratedTorque",
                                              "maxTorque",  "capacitorEnergy",    "resistorPower",
                                              "maxSpeed",   "ratedSpeed",         "maxTorqueAtMaxSpeed",
                                              "peakTime",   "thermalTimeConstant"};
    const std::vector<double> good = {400, 3.4e-5, 1.27, 3.82, 8, 30, 5000, 3000, 2, 3, 600};
    // Makes a file of one motor in which the given column takes the given value, so that this
    // column's limit decides the outcome. Columns 2, 3 and 8 are ratedTorque, maxTorque and
    // maxTorqueAtMaxSpeed.
    auto row = [&](std::size_t column, double value) {
        std::vector<double> values = good;
        values[column] = value;
        // maxTorque stays at or above ratedTorque and maxTorqueAtMaxSpeed.
        if (column == 2 || column == 8) {
            // Otherwise a ratedTorque above 3.82 would be refused for exceeding maxTorque, and the
            // test could not tell whether the limit itself is accepted.
            values[3] = std::max(values[3], value);
        } else if (column == 3 && value > 0) {
            // A small maxTorque pulls the other two torques down with it. At 0 they keep their
            // values, so the row holds that single zero.
            values[2] = std::min(values[2], value);
            values[8] = std::min(values[8], value);
        }
        std::string line = "M;D";
        for (double v : values) {
            char text[32];
            // 17 significant digits identify a double, so a neighbour made by nextafter stays
            // distinct from the limit in the text. The longest such text, like
            // -1.7976931348623157e+308, has 24 characters and fits the buffer.
            std::snprintf(text, sizeof text, "%.17g", v);
            line += ';' + std::string(text);
        }
        // The row has a peakTime, which is refused without an overload model; hence the word at
        // its end.
        return headings + line + ";area\n";
    };
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const CatalogueColumnLimit& limit = limits[c];
        SCOPED_TRACE(limit.column);
        EXPECT_EQ(columns[c], limit.column);
        ASSERT_LT(limit.least, limit.most);
        EXPECT_TRUE(ReadCatalogue(row(c, limit.least)).ok())
            << ReadCatalogue(row(c, limit.least)).errors.front();
        EXPECT_TRUE(ReadCatalogue(row(c, limit.most)).ok());
        // 0 lies below the least value, so a column that takes it does so as an exception. The
        // check on "below" then shows that a number just under the least value is refused even
        // there.
        EXPECT_EQ(ReadCatalogue(row(c, 0)).ok(), limit.zeroAllowed);
        // The column's own message among the row's (a torque moves its partner along).
        auto says = [&](const CatalogueRead& read, const std::string& what) {
            return std::any_of(read.errors.begin(), read.errors.end(), [&](const std::string& error) {
                return error.starts_with("row 2, " + columns[c] + ": ") &&
                       error.find(what) != std::string::npos;
            });
        };
        // Steps to the nearest double below the limit. The least value has to be above 0 for this,
        // since nextafter(0, 0) is 0 again. In the step upwards 1e300 merely gives the direction.
        const CatalogueRead below = ReadCatalogue(row(c, std::nextafter(limit.least, 0.0)));
        ASSERT_FALSE(below.ok());
        EXPECT_TRUE(says(below, " is below ")) << below.errors.front();
        const CatalogueRead above = ReadCatalogue(row(c, std::nextafter(limit.most, 1e300)));
        ASSERT_FALSE(above.ok());
        EXPECT_TRUE(says(above, " is above ")) << above.errors.front();
    }
    // The limits hold in SI units whatever the heading's unit: 1e-5 g*cm^2 is 1e-12 kg*m^2.
    const std::string grams =
        "model;drive;ratedPower [W];rotorInertia [g*cm^2];ratedTorque [N*m];maxTorque [N*m];"
        "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n";
    // 1 g*cm^2 = 1e-3 kg x 1e-4 m^2 = 1e-7 kg*m^2, so 1e-5 lands on the least value and is taken,
    // while 9e-6 becomes 9e-13 and is refused. The message gives the number as written and, in
    // brackets, as converted.
    EXPECT_TRUE(ReadCatalogue(grams + "M;D;400;1e-5;1.27;3.82;8;30;5000\n").ok());
    const CatalogueRead tiny = ReadCatalogue(grams + "M;D;400;9e-6;1.27;3.82;8;30;5000\n");
    ASSERT_FALSE(tiny.ok());
    EXPECT_NE(tiny.errors.front().find("row 2, rotorInertia: 9e-6 (9e-13 kg*m^2) is below 1e-12 kg*m^2"),
              std::string::npos)
        << tiny.errors.front();
    // The rotor inertia of the review's file: refused, not overflowing JL/JM.
    const CatalogueRead review = ReadCatalogue(kHeadings + "M;D;400;1e-320;1.27;3.82;8;30;5000\n");
    ASSERT_FALSE(review.ok());
    // A double can still hold 1e-320, with reduced precision, so the column's limit refuses it and
    // not the range check that catches 1e-400 in the next test. A JL of 6.8e-5 divided by it would
    // be 6.8e315, beyond the largest double of about 1.8e308.
    EXPECT_EQ(review.errors.front(),
              "row 2, rotorInertia: 1e-320 is below 1e-12 kg*m^2, the least value this column takes");
}

// What the hostile review wrote into catalogue files, each read as its
// author meant or refused with its row and why.
TEST(CatalogueFile, EncodingsLineEndsQuotesAndRangesAreReadAsMeant) {
    const std::string motor = "M-1;D;400;3.4e-05;1.27;3.82;8;30;5000";
    // Cut before its line feed, so that a case can choose its own line end.
    const std::string heading = kHeadings.substr(0, kHeadings.size() - 1);
    auto utf16 = [](const std::string& text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : text) {  // ASCII only
            // The braces build a string of exactly two characters, zero byte included; a
            // conversion from a C string would stop at the zero.
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return bytes;
    };
    struct Good {
        const char* what;
        std::string bytes;
        std::size_t motors;
    };
    // CR, LF and CR LF may end lines within one file. The mixed case also has an empty line
    // between its motors and no line end after the last, and still gives 2. In the case with the
    // quoted ';' the comma is the separator, the column "model;name" is ignored, and the model is
    // the M at the end of the row.
    const Good goods[] = {
        {"CR line ends", heading + "\r" + motor + "\r" + "M-2;D;400;3.4e-05;1.27;3.82;8;30;5000\r", 2},
        {"CR LF line ends", heading + "\r\n" + motor + "\r\n", 1},
        {"mixed line ends", heading + "\r" + motor + "\n\r\nM-2;D;400;3.4e-05;1.27;3.82;8;30;5000", 2},
        {"UTF-16 LE with its mark", utf16(heading + "\r\n" + motor + "\r\n", false), 1},
        {"UTF-16 BE with its mark", utf16(heading + "\n" + motor + "\n", true), 1},
        {"a quoted heading holds a ;",
         "\"model;name\",drive,ratedPower [W],rotorInertia [kg*m^2],ratedTorque [N*m],maxTorque [N*m],"
         "capacitorEnergy [J],resistorPower [W],maxSpeed "
         "[rpm],model\n\"x;y\",D,400,3.4e-05,1.27,3.82,8,30,5000,M\n",
         1},
        {"headings in quotes",
         "\"model\";\"drive\";\"ratedPower [W]\";\"rotorInertia [kg*m^2]\";\"ratedTorque [N*m]\";"
         "\"maxTorque [N*m]\";\"capacitorEnergy [J]\";\"resistorPower [W]\";\"maxSpeed [rpm]\"\n" +
             motor + "\n",
         1},
        {"a model that starts with #", kHeadings + "\"#7\";D;400;3.4e-05;1.27;3.82;8;30;5000\n", 1},
        {"UTF-8 names", kHeadings + "Motör-Δ;Série;400;3.4e-05;1.27;3.82;8;30;5000\n", 1},
    };
    for (const Good& g : goods) {
        SCOPED_TRACE(g.what);
        const CatalogueRead read = ReadCatalogue(g.bytes);
        ASSERT_TRUE(read.ok()) << read.errors.front();
        EXPECT_EQ(read.motors.size(), g.motors);
    }
    struct Bad {
        const char* what;
        std::string bytes;
        const char* said;  // the first message
    };
    // -1e400 is refused for its range and not for its sign. The model of 3 million characters is
    // accepted, which leaves the "abc" in maxSpeed as the first complaint. The byte 0xF6 follows
    // M, o and t, so it is character 4.
    const Bad bads[] = {
        {"1e400", kHeadings + "M;D;400;3.4e-05;1e400;3.82;8;30;5000\n",
         "row 2, ratedTorque: \"1e400\" is beyond the range of numbers"},
        {"1e-400", kHeadings + "M;D;400;1e-400;1.27;3.82;8;30;5000\n",
         "row 2, rotorInertia: \"1e-400\" is beyond the range of numbers"},
        {"-1e400", kHeadings + "M;D;400;3.4e-05;1.27;3.82;8;30;-1e400\n",
         "row 2, maxSpeed: \"-1e400\" is beyond the range of numbers"},
        {"Latin-1", kHeadings + motor + "\nMot\xF6r;D;400;3.4e-05;1.27;3.82;8;30;5000\n",
         "row 3: not UTF-8 text (byte 0xF6 at character 4); save the file as UTF-8"},
        {"Latin-1 heading", "mod\xE8le;" + kHeadings + motor + "\n", "row 1: not UTF-8 text (byte 0xE8"},
        {"a 3 MB field", kHeadings + std::string(3000000, 'x') + ";D;400;3.4e-05;1.27;3.82;8;30;abc\n",
         "row 2, maxSpeed: \"abc\" is not a number"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.what);
        const CatalogueRead read = ReadCatalogue(b.bytes);
        ASSERT_FALSE(read.ok());
        // rfind with position 0 can match at index 0 alone, so this asks whether the message
        // starts with the text.
        EXPECT_EQ(read.errors.front().rfind(b.said, 0), 0u) << read.errors.front();
    }
    // A field of 3 MB echoed in a message is cut at 200 characters.
    const CatalogueRead huge =
        ReadCatalogue(kHeadings + "M;D;400;3.4e-05;1.27;3.82;8;30;" + std::string(3000000, '7') + "x\n");
    ASSERT_FALSE(huge.ok());
    // The x after the digits makes the field no number. The 200 characters are followed by three
    // dots, so the length of a message does not grow with the field.
    EXPECT_EQ(huge.errors.front(), "row 2, maxSpeed: \"" + std::string(200, '7') +
                                       "...\" is not a number (write "
                                       "0.75, with a point)");
}

// A model or drive that would not read back as written is quoted: a
// separator, a quote, blanks at its ends, a leading "#" (a comment).
TEST(CatalogueFile, NamesReadBackAsWritten) {
    // A name is used as both model and drive, so its quoting is tested at the start of the line,
    // where a '#' would begin a comment, and again in a later field.
    for (const char* name : {"#7 spindle", "a;b", "a,b", "say \"hi\"", " padded ", "#", "plain"}) {
        SCOPED_TRACE(name);
        CatalogueMotor m;
        m.model = name;
        m.drive = name;
        m.ratedPower = 400;
        m.rotorInertia = 3.4e-5;
        m.ratedTorque = 1.27;
        m.maxTorque = 3.82;
        m.maxSpeed = 5000;
        const std::string bytes = WriteCatalogue({m});
        const CatalogueRead read = ReadCatalogue(bytes);
        ASSERT_TRUE(read.ok()) << read.errors.front() << "\n" << bytes;
        ASSERT_EQ(read.motors.size(), 1u);
        EXPECT_EQ(read.motors[0], m);
    }
}

// The optional ratings of the limits real motors and drives have: read in
// any of their units, blank where not rated, refused with the row and the
// column when bad, and written back to the same motors.
TEST(CatalogueFile, OptionalRatingsAreReadRefusedAndWrittenBack) {
    // The torques are in different units so that they have to be compared after conversion: the
    // ratedTorque of 10 lbf*in exceeds 3.82 as a number but is just 1.13 N*m.
    const std::string headings =
        "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [lbf*in];maxTorque [N*m];"
        "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm];ratedSpeed [rpm];"
        "maxTorqueAtMaxSpeed [lbf*in];peakTime [ms];overloadModel;thermalTimeConstant [min]\n";
    // R2 leaves its optional fields blank but keeps their separators, so it still has the 14
    // fields the headings name. R3 leaves out the time constant alone, which shows that an
    // overload model does not require one.
    const std::string bytes = headings +
                              "R1;D;400;3.4e-05;10;3.82;8;30;5000;3000;20;3000;FirstOrder;15\n"
                              "R2;D;400;3.4e-05;10;3.82;8;30;5000;;;;;\n"
                              "R3;D;400;3.4e-05;10;3.82;8;30;5000;2000;0;500;area;\n";
    const CatalogueRead read = ReadCatalogue(bytes);
    ASSERT_TRUE(read.ok()) << read.errors.front();
    ASSERT_EQ(read.motors.size(), 3u);
    const CatalogueMotor& r1 = read.motors[0];
    // By hand: 1 lbf*in = 4.4482216152605 N * 0.0254 m; 3000 ms = 3 s; 15 min = 900 s.
    EXPECT_NEAR(r1.ratedTorque, 1.1298482902761670, 1e-15);
    // The optionals must hold values before they are dereferenced below, since dereferencing an
    // empty one is undefined.
    ASSERT_TRUE(r1.maxTorqueAtMaxSpeed && r1.peakTime && r1.overloadModel && r1.thermalTimeConstant);
    EXPECT_NEAR(*r1.maxTorqueAtMaxSpeed, 2 * 1.1298482902761670, 1e-15);
    EXPECT_DOUBLE_EQ(*r1.peakTime, 3);
    EXPECT_EQ(*r1.overloadModel, OverloadModel::FirstOrder);
    EXPECT_DOUBLE_EQ(*r1.thermalTimeConstant, 900);
    // Blank: not rated (and no rated speed).
    const CatalogueMotor& r2 = read.motors[1];
    // ratedSpeed is a plain number in which 0 stands for not rated, while the optionals have an
    // empty state of their own.
    EXPECT_EQ(r2.ratedSpeed, 0);
    EXPECT_FALSE(r2.maxTorqueAtMaxSpeed || r2.peakTime || r2.overloadModel || r2.thermalTimeConstant);
    // 0 at the top speed is a rating (the speed without load), not a blank.
    const CatalogueMotor& r3 = read.motors[2];
    ASSERT_TRUE(r3.maxTorqueAtMaxSpeed && r3.overloadModel && r3.peakTime);
    EXPECT_EQ(*r3.maxTorqueAtMaxSpeed, 0);
    EXPECT_EQ(*r3.overloadModel, OverloadModel::Area);
    EXPECT_DOUBLE_EQ(*r3.peakTime, 0.5);
    EXPECT_FALSE(r3.thermalTimeConstant);

    // Written in SI units and read back to the same motors, blanks and all;
    // the built-in catalogue, which rates none of them, writes none of
    // their columns (the existing export and its digest stay as they were).
    const std::string written = WriteCatalogue(read.motors);
    // The order differs from the headings in the limits test, where overloadModel comes last:
    // columns are found by name, not by position.
    EXPECT_NE(written.find("maxTorqueAtMaxSpeed [N*m];peakTime [s];overloadModel;thermalTimeConstant [s]\n"),
              std::string::npos)
        << written;
    // R2 gets the optional columns because other motors in the list use them. Its missing
    // ratedSpeed is written as 0 and the other four ratings as blanks.
    EXPECT_NE(written.find("\nR2;D;400;3.4e-05;1.1298482902761668;3.82;8;30;5000;0;;;;\n"), std::string::npos)
        << written;
    const CatalogueRead again = ReadCatalogue(written);
    ASSERT_TRUE(again.ok()) << again.errors.front();
    EXPECT_EQ(again.motors, read.motors);
    EXPECT_EQ(WriteCatalogue(BuiltInCatalogueMotors()).find("peakTime"), std::string::npos);

    // As the sizing takes them: in both unit systems where a unit applies.
    MotorCatalogue motors = MotorCatalogueOf(read.motors);
    ASSERT_TRUE(motors[0].dNrated && motors[0].dTmaxAtNmax && motors[0].dPeakTime && motors[0].dThermalTau);
    EXPECT_EQ(*motors[0].dNrated, 3000);
    // The ratedSpeed of 0 in R2 arrives here as an empty dNrated.
    EXPECT_FALSE(motors[1].dNrated);
    EXPECT_EQ(*motors[0].overloadModel, OverloadModel::FirstOrder);
    EXPECT_NEAR(*motors[0].dTmaxAtNmax, 2.259696580552334, 1e-14);
    motors[0].SetUnitType(UnitSystem::MI);
    EXPECT_NEAR(*motors[0].dTmaxAtNmax, 20.0 / 12, 1e-15);  // 20 lbf*in in lbf*ft
    motors[0].SetUnitType(UnitSystem::SI);
    // Compared exactly: after the switch to MI and back the torque must be the stored SI value
    // again, which a conversion there and back could miss by a rounding.
    EXPECT_EQ(motors[0].dTmaxAtNmax, motors[0].dTmaxAtNmax_SI);

    // Ends after ratedSpeed, so a case that uses it adds the last four fields:
    // maxTorqueAtMaxSpeed, peakTime, overloadModel and thermalTimeConstant.
    const std::string motor = "M;D;400;3.4e-05;10;3.82;8;30;5000;3000;";
    struct Bad {
        const char* what;
        std::string bytes;
        const char* said;
    };
    // peakTime and overloadModel require each other, and the message names the one that is blank.
    // Limits are checked after conversion: 40 lbf*in is 4.519 N*m, above the maxTorque of 3.82,
    // and 300 h x 3600 = 1080000 s exceeds 1e+06 s. For errors in the headings the message names
    // row 1, whatever the motor rows hold.
    const Bad bads[] = {
        {"an unknown overload model", headings + motor + "20;3000;i2t;15\n",
         "row 2, overloadModel: \"i2t\" is not an overload model (write area or firstOrder)"},
        {"a peak time without its model", headings + motor + "20;3000;;15\n",
         "row 2, overloadModel: empty; the peakTime needs its overload model"},
        {"a model without its peak time", headings + motor + "20;;area;15\n",
         "row 2, peakTime: empty; the overload model area needs the time the drive gives maxTorque"},
        {"a peak time of 0", headings + motor + "20;0;area;15\n", "row 2, peakTime: 0; it must be above 0"},
        {"a negative time constant", headings + motor + "20;3000;area;-1\n",
         "row 2, thermalTimeConstant: negative (-1)"},
        {"a time constant that is no number", headings + motor + "20;3000;area;15,5\n",
         "row 2, thermalTimeConstant: \"15,5\" is not a number"},
        {"more at the top speed than at rest", headings + motor + "40;3000;area;15\n",
         "row 2, maxTorqueAtMaxSpeed: above maxTorque (4.519393161104667 > 3.82 N*m)"},
        {"a time without its unit",
         kHeadings.substr(0, kHeadings.size() - 1) + ";thermalTimeConstant\n" +
             "M;D;400;3.4e-05;1.27;3.82;8;30;5000;600\n",
         "row 1, thermalTimeConstant: the heading needs its unit in brackets, e.g. \"thermalTimeConstant "
         "[s]\""},
        {"a unit on the overload model",
         kHeadings.substr(0, kHeadings.size() - 1) + ";overloadModel [s]\n" +
             "M;D;400;3.4e-05;1.27;3.82;8;30;5000;area\n",
         "row 1, overloadModel: a text column has no unit"},
        {"a time in hours beyond the limits",
         kHeadings.substr(0, kHeadings.size() - 1) +
             ";thermalTimeConstant [h]\nM;D;400;3.4e-05;1.27;3.82;8;30;5000;300\n",
         "row 2, thermalTimeConstant: 300 (1080000 s) is above 1e+06 s"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.what);
        const CatalogueRead bad = ReadCatalogue(b.bytes);
        ASSERT_FALSE(bad.ok());
        // The refusal of the whole file holds for the optional ratings too: a motor with a bad one
        // is not taken over without it.
        EXPECT_TRUE(bad.motors.empty());
        EXPECT_EQ(bad.errors.front().rfind(b.said, 0), 0u) << bad.errors.front();
    }
}

}  // namespace
}  // namespace harvel
