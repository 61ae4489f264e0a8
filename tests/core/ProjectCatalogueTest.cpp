// The catalogue commands on a session and the catalogue a project names:
// opening a catalogue file, exporting the template, saving a project with
// its catalogue, and putting that catalogue in use again when it is opened
// (found, changed, missing, or never named).

#include "files/CatalogueFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "SessionHarness.h"
#include "files/SessionFiles.h"
#include "model/CatalogueFile.h"

namespace harvel {
namespace {

// A lookup that puts the project's catalogue in use, with no recent files.
CatalogueLookup FollowingLookup() {
    CatalogueLookup lookup;
    // Without this flag, opening a project leaves the catalogue in use as it is; the cases that
    // pass no lookup rely on that.
    lookup.follow = true;
    return lookup;
}

using test::Example;
using test::SessionHarness;
using test::TempFolder;

// The heading is row 1 of a catalogue file, so the first motor is row 2 in the messages checked
// below.
constexpr std::string_view kHeadings =
    "model;drive;ratedPower [W];rotorInertia [kg*m^2];ratedTorque [N*m];maxTorque [N*m];"
    "capacitorEnergy [J];resistorPower [W];maxSpeed [rpm]\n";
constexpr std::string_view kMotors =
    "A-400;Alpha;400;0.000034;1.27;3.82;8;30;5000\n"
    "A-750;Alpha;750;0.000108;2.39;7.16;14;30;5000\n";
// Appended to the motors above, this row gives a catalogue of the same file name but another
// digest, which is how a changed catalogue is told from the original.
constexpr std::string_view kMoreMotors = "B-750;Beta;750;0.000113;2.39;7.16;14;0;5000\n";
// sha256sum of kHeadings + kMotors, and of the same with kMoreMotors after it.
constexpr std::string_view kMineSha256 = "2c94c26d2519cdf0b91fc747118ef8aaecc1c34ec082c81620602a18da92c860";
// Both digests are fixed texts, not computed here. A change to any byte of the headings or rows
// above, a line end included, needs new ones.
constexpr std::string_view kChangedSha256 =
    "c81427f4a2bad15758e582dd219effcb94643057620bf324e805f0c8ec18c588";

std::string Mine() {
    return std::string(kHeadings) + std::string(kMotors);
}
std::string Changed() {
    return Mine() + std::string(kMoreMotors);
}

// A project sized with mine.csv, saved in folder "project"; catalogue files
// lie where each case puts them.
struct Desk {
    TempFolder root;
    std::string project;

    // Runs the real commands to make the project, so the saved file holds what the program itself
    // writes. The checks are EXPECT because Google Test does not allow the fatal ASSERT forms in a
    // constructor. The session ends with the constructor; what the tests get is the files on disk.
    Desk() {
        for (const char* folder : {"project", "catalogues", "elsewhere"}) {
            std::filesystem::create_directory(root.File(folder));
        }
        root.Write("catalogues/mine.csv", Mine());
        SessionHarness h;
        EXPECT_TRUE(OpenProjectFile(h.session, Example("ballscrew.vzt")));
        EXPECT_TRUE(OpenCatalogueFile(h.session, root.File("catalogues/mine.csv")));
        project = root.File("project/axis.vzt");
        // The answer has to be queued before the save, which asks for the file name.
        h.dialogs.fileAnswers.push_back(project);
        EXPECT_TRUE(SaveProjectAs(h.session));
        EXPECT_TRUE(h.dialogs.messages.empty());
    }
};

TEST(ProjectCatalogue, AProjectNamesItsCatalogueAndTheCatalogueChangeCountsAsAnEdit) {
    Desk desk;
    const std::string saved = desk.root.Read("project/axis.vzt");
    EXPECT_NE(saved.find("Catalogue=mine.csv"), std::string::npos) << saved;
    // The digest is saved along with the name, so that a later Open can tell an unchanged file
    // from a changed one of the same name.
    EXPECT_NE(saved.find("CatalogueSHA256=" + std::string(kMineSha256)), std::string::npos) << saved;

    SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, desk.project));
    EXPECT_FALSE(h.session.modified());
    ASSERT_TRUE(OpenCatalogueFile(h.session, desk.root.File("catalogues/mine.csv")));
    EXPECT_TRUE(h.session.modified());  // the project would now name another catalogue
    // Going back to the built-in catalogue does not clear the flag: the file on disk still names
    // mine.csv until the save below.
    h.session.UseBuiltInCatalogue();
    EXPECT_TRUE(h.session.modified());
    ASSERT_TRUE(SaveProject(h.session));
    EXPECT_FALSE(h.session.modified());
    const std::string builtIn = desk.root.Read("project/axis.vzt");
    EXPECT_NE(builtIn.find("Catalogue=built-in"), std::string::npos) << builtIn;
    EXPECT_NE(builtIn.find("CatalogueSHA256=" + BuiltInCatalogueSha256()), std::string::npos);
    // The new entry must replace the old one, not stand beside it.
    EXPECT_EQ(builtIn.find("mine.csv"), std::string::npos);
}

// Where Open finds the project's catalogue, and what it then says.
TEST(ProjectCatalogue, OpeningPutsTheProjectsCatalogueInUseWhereverItIsFound) {
    struct Case {
        const char* what;
        // Written under the desk's root before the project is opened and removed at the end of the
        // case.
        std::vector<std::pair<const char*, std::string>> files;  // relative path, content
        // Also relative to the root; the loop turns them into full paths for the lookup. A path
        // may be listed here without a file behind it being the right one, as with other.csv.
        std::vector<const char*> recent;
        const char* usedPath;  // null: the built-in catalogue
        std::string_view usedSha256;
        const char* note;  // a part of the message, null for none
    };
    // The digest goes before the place: with a changed mine.csv among the recent files and an
    // unchanged one in the project's folder, the unchanged one is used without a word. A changed
    // file is taken when no unchanged one is found, and the user is told. A file with a bad row is
    // not used at all, and the message names the row and column.
    const Case cases[] = {
        {"among the recent catalogues",
         {{"catalogues/mine.csv", Mine()}},
         {"catalogues/mine.csv"},
         "catalogues/mine.csv",
         kMineSha256,
         nullptr},
        {"in the project's folder",
         {{"project/mine.csv", Mine()}},
         {},
         "project/mine.csv",
         kMineSha256,
         nullptr},
        {"the unchanged file before a changed one",
         {{"project/mine.csv", Mine()}, {"elsewhere/mine.csv", Changed()}},
         {"elsewhere/mine.csv"},
         "project/mine.csv",
         kMineSha256,
         nullptr},
        {"changed since",
         {{"elsewhere/mine.csv", Changed()}},
         {"elsewhere/mine.csv"},
         "elsewhere/mine.csv",
         kChangedSha256,
         "whose content has changed since"},
        {"a recent file of another name is no match",
         {},
         {"catalogues/other.csv"},
         nullptr,
         {},
         "neither in the"},
        {"nowhere", {}, {}, nullptr, {}, "neither in the project's folder nor among the recent catalogues"},
        {"changed into a file that is refused, which is said with why",
         {{"project/mine.csv", std::string(kHeadings) + "A-400;Alpha;400;-1;1.27;3.82;8;30;5000\n"}},
         {},
         nullptr,
         {},
         "the file found for it was not used, so the built-in catalogue is in use:\n"},
        {"a rotor inertia that would overflow the inertia ratio",
         {{"project/mine.csv", std::string(kHeadings) + "A-400;Alpha;400;1e-320;1.27;3.82;8;30;5000\n"}},
         {},
         nullptr,
         {},
         "row 2, rotorInertia: 1e-320 is below 1e-12 kg*m^2, the least value this column takes"},
    };
    // One desk serves all the cases, so each must find it as the first one did.
    Desk desk;
    // The catalogue the project was saved with has to go, or its place among the recent files
    // could not be tested as present in one case and absent in the others.
    std::filesystem::remove(desk.root.File("catalogues/mine.csv"));
    // The content is that of mine.csv, digest included, so the case that lists it as recent shows
    // that a file is matched by its name first; an equal digest alone is not enough.
    desk.root.Write("catalogues/other.csv", Mine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [path, content] : c.files) {
            desk.root.Write(path, content);
        }
        CatalogueLookup lookup = FollowingLookup();
        for (const char* path : c.recent) {
            lookup.recent.push_back(desk.root.File(path));
        }
        SessionHarness h;
        // A catalogue of the user's in use before must not stay by accident.
        desk.root.Write("elsewhere/before.csv", Changed());
        // This catalogue has the same digest as the changed mine.csv. In the case "changed since"
        // the digest alone would therefore not show that it was replaced; the checks of name and
        // path below do.
        ASSERT_TRUE(OpenCatalogueFile(h.session, desk.root.File("elsewhere/before.csv")));
        ASSERT_TRUE(OpenProjectFile(h.session, desk.project, nullptr, lookup));
        if (c.usedPath == nullptr) {
            EXPECT_TRUE(h.session.builtInCatalogue());
            EXPECT_EQ(h.session.MotorCount(), kBuiltInMotorCount);
        } else {
            EXPECT_FALSE(h.session.builtInCatalogue());
            EXPECT_EQ(h.session.catalogueName(), "mine.csv");
            // Compares the files themselves, not the spelling of the paths. Both must exist at
            // this point, so the files are removed after the checks.
            EXPECT_TRUE(std::filesystem::equivalent(h.session.cataloguePath(), desk.root.File(c.usedPath)));
            EXPECT_EQ(h.session.catalogueSha256(), c.usedSha256);
        }
        // Putting the project's catalogue in use is part of opening it, not an edit, even when a
        // changed file or the built-in catalogue is what ends up in use.
        EXPECT_FALSE(h.session.modified());
        // Whatever is in use, the project still names its own catalogue.
        const ProjectCatalogue named = CatalogueOfProject(h.session);
        EXPECT_EQ(named.name, "mine.csv");
        // With a changed file in use the project takes over the new digest. With the built-in
        // catalogue standing in, it keeps the digest it was saved with, so the original can still
        // be recognised later.
        EXPECT_EQ(named.sha256, c.usedPath == nullptr ? kMineSha256 : c.usedSha256);
        // Both sides are true or false: the phrase must be there when the built-in catalogue
        // stands in, and must be missing when a file was found.
        EXPECT_EQ(CatalogueDisplayName(h.session).find("in place of the project's \"mine.csv\"") !=
                      std::string::npos,
                  c.usedPath == nullptr)
            << CatalogueDisplayName(h.session);
        if (c.note == nullptr) {
            EXPECT_TRUE(h.dialogs.messages.empty()) << h.dialogs.messages.front();
        } else {
            // One message, not one for each place searched.
            ASSERT_EQ(h.dialogs.messages.size(), 1u);
            EXPECT_NE(h.dialogs.messages[0].find(c.note), std::string::npos) << h.dialogs.messages[0];
            EXPECT_NE(h.dialogs.messages[0].find("\"mine.csv\""), std::string::npos);
        }
        // A file left behind would be found by the next case, for instance by "nowhere", which
        // needs both places empty.
        for (const auto& [path, content] : c.files) {
            std::filesystem::remove(desk.root.File(path));
        }
    }
}

TEST(ProjectCatalogue, OnlyTheFileNameOfTheProjectsCatalogueIsLookedFor) {
    Desk desk;
    // The project names a path; the file at that path is not read, the one of
    // its name in the project's folder is.
    std::string text = desk.root.Read("project/axis.vzt");
    const std::string named = "Catalogue=mine.csv";
    // Edits the saved text in place and leaves the digest line alone, so the file at the named
    // path would match in full if it were read.
    text.replace(text.find(named), named.size(), "Catalogue=../catalogues/mine.csv");
    desk.root.Write("project/axis.vzt", text);
    {
        // The desk still holds catalogues/mine.csv, which is where the path leads from the
        // project's folder. That the built-in catalogue is used shows that the folder part was
        // dropped.
        SessionHarness h;
        ASSERT_TRUE(OpenProjectFile(h.session, desk.project, nullptr, FollowingLookup()));
        EXPECT_TRUE(h.session.builtInCatalogue());
    }
    desk.root.Write("project/mine.csv", Mine());
    SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, desk.project, nullptr, FollowingLookup()));
    // With a file of that name beside the project, the same project text now finds it, and as the
    // digest matches nothing is said.
    EXPECT_EQ(h.session.cataloguePath(), desk.root.File("project/mine.csv"));
    EXPECT_TRUE(h.dialogs.messages.empty());
}

TEST(ProjectCatalogue, AProjectOfEarlierVersionsIsSizedWithTheBuiltInCatalogue) {
    TempFolder folder;
    folder.Write("mine.csv", Mine());
    SessionHarness h;
    // A catalogue of the user's is put in use first, so the built-in one after the next Open is a
    // result of the Open and not just the starting state.
    ASSERT_TRUE(OpenCatalogueFile(h.session, folder.File("mine.csv")));
    // The example names no catalogue: opened in the window, the built-in one
    // is used and nothing is said.
    ASSERT_TRUE(OpenProjectFile(h.session, Example("ballscrew.vzt"), nullptr, FollowingLookup()));
    EXPECT_TRUE(h.session.builtInCatalogue());
    EXPECT_TRUE(h.dialogs.messages.empty());
    // Where the catalogue in use stays (the command line), nothing is said
    // either; a project that names another catalogue is said so.
    ASSERT_TRUE(OpenCatalogueFile(h.session, folder.File("mine.csv")));
    // No lookup is given here, so mine.csv stays in use. The example names no catalogue that could
    // differ from it, hence no message.
    ASSERT_TRUE(OpenProjectFile(h.session, Example("ballscrew.vzt")));
    EXPECT_EQ(h.session.catalogueName(), "mine.csv");
    EXPECT_TRUE(h.dialogs.messages.empty());
    Desk desk;
    // The project of the desk names mine.csv, so the built-in catalogue has to be in use for the
    // two to differ.
    h.session.UseBuiltInCatalogue();
    ASSERT_TRUE(OpenProjectFile(h.session, desk.project));
    EXPECT_TRUE(h.session.builtInCatalogue());
    // The session is the same throughout, so a count of one also shows that none of the earlier
    // steps added a message.
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(
        h.dialogs.messages[0],
        "The project was sized with the motor catalogue \"mine.csv\"; the catalogue \"built-in\" is in use.");
}

TEST(ProjectCatalogue, ARefusedCatalogueFileNamesItsFaultsAndChangesNothing) {
    TempFolder folder;
    std::string bad(kHeadings);
    for (int i = 0; i < 25; ++i) {
        // Each of the 25 rows has one fault, the x in maxTorque. The message ends with "... and 5
        // more", so it spells out 20 of them and only counts the rest.
        bad += "M-" + std::to_string(i) + ";Alpha;400;0.000034;1.27;x;8;30;5000\n";
    }
    folder.Write("bad.csv", bad);
    SessionHarness h;
    // Results must exist before the refused file is opened, so that their row count afterwards
    // shows they were left alone.
    ASSERT_TRUE(h.session.bbCalculateClick());
    const int matches = h.session.sgMotorRlt().RowCount();
    EXPECT_FALSE(OpenCatalogueFile(h.session, folder.File("bad.csv")));
    EXPECT_TRUE(h.session.builtInCatalogue());
    EXPECT_EQ(h.session.sgMotorRlt().RowCount(), matches);  // the results stay
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    const std::string& message = h.dialogs.messages[0];
    // rfind from position 0 can match at the start alone, so this checks that the message begins
    // with the text and the path.
    EXPECT_EQ(
        message.rfind(
            "The motor catalogue was not used; nothing of it was loaded:\n" + folder.File("bad.csv"), 0),
        0u)
        << message;
    EXPECT_NE(message.find("row 2, maxTorque"), std::string::npos) << message;
    EXPECT_NE(message.find("... and 5 more"), std::string::npos) << message;

    EXPECT_FALSE(OpenCatalogueFile(h.session, folder.File("gone.csv")));
    EXPECT_EQ(h.dialogs.messages.back(), "File not Existed !\n" + folder.File("gone.csv"));
    EXPECT_TRUE(h.session.builtInCatalogue());
}

TEST(ProjectCatalogue, AFileThatCannotBeReadIsSaidSoAndChangesNothing) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("folder.csv"));
    folder.Write("large.csv", Mine());
    // One byte over the limit, the smallest size that must be refused. The rows at its start are
    // good, so the size is the one reason for the refusal.
    std::filesystem::resize_file(folder.File("large.csv"), kMaxCatalogueBytes + 1);  // sparse
    struct Case {
        const char* file;
        ReadStatus status;
        const char* message;  // the box the window shows, before the path
    };
    const Case cases[] = {
        {"gone.csv", ReadStatus::Missing, "File not Existed !"},
        {"folder.csv", ReadStatus::NotARegularFile, "It is a folder, not a file."},
        {"/dev/zero", ReadStatus::NotARegularFile,
         "It is not a regular file (a device, a pipe or a socket)."},
        {"large.csv", ReadStatus::TooLarge,
         "The file is larger than 4 MiB, the most a motor catalogue may hold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SessionHarness h;
        // An absolute entry such as /dev/zero is taken as it stands; the others lie in the
        // temporary folder.
        const std::string path = c.file[0] == '/' ? std::string(c.file) : folder.File(c.file);
        // LoadCatalogueFile reports by its status and shows nothing; OpenCatalogueFile on the same
        // path shows the box. The call order matters: the empty message list is checked between
        // the two.
        const CatalogueFileLoad load = LoadCatalogueFile(h.session, path);
        EXPECT_EQ(load.status, c.status);
        EXPECT_FALSE(load.used());
        EXPECT_TRUE(h.dialogs.messages.empty());  // the caller says why
        EXPECT_FALSE(OpenCatalogueFile(h.session, path));
        // Compares the whole list, so exactly one box is allowed. The inner brackets make a
        // std::string first; without them two character pointers would be added, which does not
        // compile.
        EXPECT_EQ(h.dialogs.messages, std::vector<std::string>{c.message + ("\n" + path)});
        EXPECT_TRUE(h.session.builtInCatalogue());
    }
}

TEST(ProjectCatalogue, ACatalogueFileIsUsedUnderItsFileNameAndAbsolutePath) {
    TempFolder folder;
    // The folder has to exist, since a path through sub/.. may be resolved by the system step by
    // step.
    std::filesystem::create_directory(folder.File("sub"));
    folder.Write("mine.csv", Mine());
    SessionHarness h;
    const CatalogueFileLoad load = LoadCatalogueFile(h.session, folder.File("sub/../mine.csv"));
    EXPECT_TRUE(load.used());
    EXPECT_EQ(h.session.catalogueName(), "mine.csv");
    // The path is compared as text, so the session must hold it with sub/.. already resolved. One
    // file reached by two spellings then has one path.
    EXPECT_EQ(h.session.cataloguePath(), folder.File("mine.csv"));
    EXPECT_EQ(h.session.catalogueSha256(), kMineSha256);
}

TEST(ProjectCatalogue, TheExportedTemplateIsTheBuiltInCatalogueAndOpensAsIt) {
    TempFolder folder;
    SessionHarness h;
    h.dialogs.fileAnswers.push_back(folder.File("template.csv"));
    ASSERT_EQ(ExportCatalogue(h.session), folder.File("template.csv"));
    // The export must equal the written form of the built-in motors byte for byte; the equal
    // digest after opening it again depends on that.
    EXPECT_EQ(folder.Read("template.csv"), WriteCatalogue(BuiltInCatalogueMotors()));
    ASSERT_TRUE(OpenCatalogueFile(h.session, folder.File("template.csv")));
    EXPECT_EQ(h.session.catalogueSha256(), BuiltInCatalogueSha256());
    EXPECT_EQ(h.session.MotorCount(), kBuiltInMotorCount);

    // Never over the open project; an existing file only when the user agrees.
    ASSERT_TRUE(OpenProjectFile(h.session, Example("ballscrew.vzt")));
    folder.Write("axis.vzt", "[File]\n");
    // Makes axis.vzt the open project's file, so the export below is asked to write over it. No
    // yes/no answer is queued, as this is refused outright and not left to the user.
    h.session.SetProjectFile(folder.File("axis.vzt"));
    h.dialogs.fileAnswers.push_back(folder.File("axis.vzt"));
    EXPECT_FALSE(ExportCatalogue(h.session));
    EXPECT_EQ(folder.Read("axis.vzt"), "[File]\n");
    h.dialogs.fileAnswers.push_back(folder.File("template.csv"));
    // The answer is no, so the export gives up. The file was given other content beforehand, which
    // shows that it was not written even in part.
    h.dialogs.yesNoAnswers.push_back(false);
    folder.Write("template.csv", "mine");
    EXPECT_FALSE(ExportCatalogue(h.session));
    EXPECT_EQ(folder.Read("template.csv"), "mine");
}

// A project whose catalogue is not found keeps naming it: Save writes the
// project's catalogue and digest, not "built-in", until the user picks a
// catalogue; the catalogue's name on show says what stands in for it.
TEST(ProjectCatalogue, AProjectNeverLosesItsCatalogueSilently) {
    Desk desk;
    // With this file gone and no recent files in the lookup, there is no mine.csv to be found
    // anywhere the lookup goes.
    std::filesystem::remove(desk.root.File("catalogues/mine.csv"));
    SessionHarness h;
    ASSERT_TRUE(OpenProjectFile(h.session, desk.project, nullptr, FollowingLookup()));
    EXPECT_TRUE(h.session.builtInCatalogue());
    EXPECT_FALSE(h.session.modified());
    EXPECT_EQ(CatalogueDisplayName(h.session), "Built-in catalogue, in place of the project's \"mine.csv\"");
    ASSERT_TRUE(SaveProject(h.session));
    // Kept for later too: it is written back below to get a project that names mine.csv again,
    // after the next save has replaced that name.
    const std::string saved = desk.root.Read("project/axis.vzt");
    EXPECT_NE(saved.find("Catalogue=mine.csv"), std::string::npos) << saved;
    EXPECT_NE(saved.find("CatalogueSHA256=" + std::string(kMineSha256)), std::string::npos) << saved;
    EXPECT_EQ(saved.find("built-in"), std::string::npos) << saved;

    // Picking a catalogue (the built-in one too) is a change the project saves.
    h.session.UseBuiltInCatalogue();
    EXPECT_FALSE(h.session.projectCatalogueKept());
    EXPECT_TRUE(h.session.modified());
    EXPECT_EQ(CatalogueDisplayName(h.session), "Built-in catalogue");
    ASSERT_TRUE(SaveProject(h.session));
    EXPECT_NE(desk.root.Read("project/axis.vzt").find("Catalogue=built-in"), std::string::npos);

    // Another project, or a new one, names its own catalogue again.
    desk.root.Write("project/axis.vzt", saved);
    ASSERT_TRUE(OpenProjectFile(h.session, desk.project, nullptr, FollowingLookup()));
    EXPECT_TRUE(h.session.projectCatalogueKept());
    // The kept name belongs to the open project, not to the session: a new project drops it, and
    // so does opening one that names no catalogue, as the example below.
    h.session.NewProject();
    EXPECT_FALSE(h.session.projectCatalogueKept());
    EXPECT_EQ(CatalogueOfProject(h.session).name, "built-in");
    ASSERT_TRUE(OpenProjectFile(h.session, desk.project, nullptr, FollowingLookup()));
    ASSERT_TRUE(OpenProjectFile(h.session, Example("ballscrew.vzt"), nullptr, FollowingLookup()));
    EXPECT_FALSE(h.session.projectCatalogueKept());
}

// A file of the project's catalogue's name that is there but cannot be used
// is said with why; only a file that is not there at all is "not found".
TEST(ProjectCatalogue, AFileFoundButRefusedIsSaidWithWhy) {
    struct Case {
        const char* what;
        // Puts something at the given path, where the lookup expects the project's catalogue. It
        // need not be a file.
        std::function<void(const std::string& path)> make;
        const char* why;
    };
    const Case cases[] = {
        {"a bad row",
         [](const std::string& path) {
             // The stream is a temporary, so the file is written out and closed at the end of the
             // statement, before the project is opened.
             std::ofstream(path) << kHeadings << "A-400;Alpha;400;abc;1.27;3.82;8;30;5000\n";
         },
         "row 2, rotorInertia: \"abc\" is not a number (write 0.75, with a point)"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "It is a folder, not a file."},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "It is not a regular file (a device, a pipe or a socket)."},
        {"100 MB",
         [](const std::string& path) {
             std::ofstream(path) << Mine();
             // The size is set after the stream above has closed; text still held in its buffer
             // would otherwise be written after the resize.
             std::filesystem::resize_file(path, 100 * 1000 * 1000);  // sparse
         },
         "The file is larger than 4 MiB, the most a motor catalogue may hold."},
        {"a link to /dev/zero",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "It is not a regular file (a device, a pipe or a socket)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new desk for each case, unlike the table above, since a folder, a FIFO or a link would
        // otherwise stay at the path where the next case puts its own.
        Desk desk;
        std::filesystem::remove(desk.root.File("catalogues/mine.csv"));
        const std::string path = desk.root.File("project/mine.csv");
        c.make(path);
        SessionHarness h;
        ASSERT_TRUE(OpenProjectFile(h.session, desk.project, nullptr, FollowingLookup()));
        EXPECT_TRUE(h.session.builtInCatalogue());
        ASSERT_EQ(h.dialogs.messages.size(), 1u);
        // The full text is compared: the name, what is in use instead, the path, and the reason
        // indented by four spaces on its own line.
        EXPECT_EQ(
            h.dialogs.messages[0],
            "The project was sized with the motor catalogue \"mine.csv\"; the file found for it was not "
            "used, so the built-in catalogue is in use:\n" +
                path + "\n    " + c.why);
        // A refused file does not cost the project its catalogue name, just as with a missing one.
        EXPECT_EQ(CatalogueOfProject(h.session).name, "mine.csv");
    }
}

}  // namespace
}  // namespace harvel
