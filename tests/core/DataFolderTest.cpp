// Where a program finds its language tables: beside it, or in the share
// folder of the installation it belongs to.

#include "text/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

namespace harvel {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(DataFolder, BesideTheProgramThenTheShareFolderThenTheProgramFolder) {
    TempFolder prefix;
    const std::string bin = prefix.File("bin");
    const std::string share = prefix.File("share/harvel");
    fs::create_directories(bin);
    fs::create_directories(share);

    // Nothing anywhere: the program's folder, where the built-in texts show.
    EXPECT_EQ(FindDataFolder(bin), bin);
    // An installation: the share folder of the same prefix.
    prefix.Write("share/harvel/HarvelCaption.ini", "[Harvel_F]\n");
    EXPECT_EQ(FindDataFolder(bin), share);
    EXPECT_EQ(FindDataFolder(bin + "/"), share);
    // Tables beside the program (a build tree, a copied folder) come first.
    prefix.Write("bin/HarvelCaption.ini", "[Harvel_F]\n");
    EXPECT_EQ(FindDataFolder(bin), bin);
}

TEST(DataFolder, OnlyARegularTableFileCounts) {
    TempFolder prefix;
    fs::create_directories(prefix.File("bin"));
    fs::create_directories(prefix.File("share/harvel/HarvelCaption.ini"));  // a folder of that name
    EXPECT_EQ(FindDataFolder(prefix.File("bin")), prefix.File("bin"));
    EXPECT_EQ(FindDataFolder(""), "");
}

TEST(DataFolder, TheShareFolderIsFoundFromTheUsualLayout) {
    EXPECT_STREQ(RelativeDataFolder(), "../share/harvel");
}

}  // namespace
}  // namespace harvel
