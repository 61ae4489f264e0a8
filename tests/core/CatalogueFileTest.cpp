// The motor catalogue file: strict, whole reading with unit-tagged
// headings, a lossless export of the built-in catalogue, and the digest.

#include "model/CatalogueFile.h"

#include <gtest/gtest.h>

#include <string>

namespace harvel {
namespace {

const std::string kHeadings =
    "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
    "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n";

TEST(CatalogueFile, TheBuiltInCatalogueExportsAndReadsBackBitForBit) {
    const std::vector<CatalogueMotor> builtIn = BuiltInCatalogueMotors();
    ASSERT_EQ(builtIn.size(), 90u);
    const std::string bytes = WriteCatalogue(builtIn);
    EXPECT_TRUE(bytes.starts_with(kHeadings));
    EXPECT_NE(bytes.find("\nQM-104;Kelvo-R;750;0.000108;2.39;7.16;14;"), std::string::npos)
        << bytes.substr(0, 400);
    const CatalogueRead read = ReadCatalogue(bytes);
    ASSERT_TRUE(read.ok()) << read.errors.front();
    ASSERT_EQ(read.motors.size(), builtIn.size());
    for (std::size_t i = 0; i < builtIn.size(); ++i) {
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
    EXPECT_NEAR(m.rotorInertia, 0.0421401100938048, 1e-16);
    EXPECT_NEAR(m.ratedTorque, 1.3558179483314004, 1e-15);
    EXPECT_NEAR(m.maxTorque, 3 * 1.3558179483314004, 1e-14);
    EXPECT_DOUBLE_EQ(m.capacitorEnergy, 2);
    EXPECT_DOUBLE_EQ(m.resistorPower, 30);
    EXPECT_DOUBLE_EQ(m.maxSpeed, 3000);
    EXPECT_DOUBLE_EQ(m.ratedSpeed, 2000);
}

TEST(CatalogueFile, ABadFileIsRefusedWholeWithRowColumnAndReason) {
    const std::string good = "A1;D;400;3.4E-5;1.27;3.82;8;0;5000\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;  // a part of the first message
    };
    const std::string headingsWithout =
        "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];"
        "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n";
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
        EXPECT_TRUE(read.motors.empty());
        ASSERT_FALSE(read.errors.empty());
        EXPECT_NE(read.errors.front().find(c.said), std::string::npos) << read.errors.front();
    }
    // The same duplicate model in another drive series is another motor.
    EXPECT_TRUE(ReadCatalogue(kHeadings + good + "A1;E;400;3.4E-5;1.27;3.82;8;0;5000\n").ok());
}

TEST(CatalogueFile, SizeLimits) {
    std::string many = kHeadings;
    for (std::size_t i = 0; i <= kMaxCatalogueMotors; ++i) {
        many += "M" + std::to_string(i) + ";D;400;3.4E-5;1.27;3.82;8;0;5000\n";
    }
    CatalogueRead read = ReadCatalogue(many);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.errors.front().find("at most 10000"), std::string::npos) << read.errors.front();

    read = ReadCatalogue(std::string(kMaxCatalogueBytes + 1, '#'));
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.errors.front().find("at most"), std::string::npos) << read.errors.front();

    // Many bad rows: the messages stop after 50 with a count of the rest.
    std::string bad = kHeadings;
    for (int i = 0; i < 80; ++i) {
        bad += "M" + std::to_string(i) + ";D;x;3.4E-5;1.27;3.82;8;0;5000\n";
    }
    read = ReadCatalogue(bad);
    ASSERT_EQ(read.errors.size(), 51u);
    EXPECT_EQ(read.errors.back(), "... and 30 more");
}

TEST(CatalogueFile, Sha256OfTheStandardExamples) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace harvel
