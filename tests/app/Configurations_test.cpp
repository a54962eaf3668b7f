/*
 * Checks Configurations: how Create treats empty, existing, escaping, nested and blank-padded
 * names under a projects directory, what a new configuration holds, case handling that follows the
 * file system, the sorted list of directories, case-blind search, and the name of the active
 * directory.
 */
#include "app/Configurations.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Configurations::Create_Result;

struct Create_Case
{
    const char *name;
    QString configuration;
    Create_Result expected;
};

// Lets gtest print a case by its name alone.
void PrintTo(const Create_Case &c, std::ostream *os)
{
    *os << c.name;
}

class Create_Configuration : public ::testing::TestWithParam<Create_Case>
{
protected:
    void SetUp() override
    {
        // Each case starts with a fresh temporary directory holding PROJECTS with one
        // configuration, Existing.
        QDir(dir.path()).mkpath("PROJECTS/Existing");
        projects = dir.filePath("PROJECTS");
    }
    QTemporaryDir dir;
    QString projects;
};

TEST_P(Create_Configuration, FollowsTheNameRules)
{
    const Create_Case &c = GetParam();
    EXPECT_EQ(Configurations::Create(projects, c.configuration), c.expected);
    // A name that escaped PROJECTS, such as ../Escaped, would appear here beside it.
    const QStringList outside = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(outside, QStringList{"PROJECTS"}) << "nothing may appear beside PROJECTS";
}

// Slashes, backslashes, nesting, "." and ".." all give Not_Created, while a name with blanks
// around it is still created; the last lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Names, Create_Configuration,
    ::testing::Values(Create_Case{"Empty", "", Create_Result::Empty_Name},
                      Create_Case{"Existing", "Existing", Create_Result::Already_Exists},
                      Create_Case{"Slash", "../Escaped", Create_Result::Not_Created},
                      Create_Case{"Backslash", "..\\Escaped", Create_Result::Not_Created},
                      Create_Case{"Nested", "a/b", Create_Result::Not_Created},
                      Create_Case{"Dot", ".", Create_Result::Not_Created},
                      Create_Case{"DotDot", "..", Create_Result::Not_Created},
                      Create_Case{"Blanks", " Plant 1 ", Create_Result::Created}),
    [](const ::testing::TestParamInfo<Create_Case> &info) { return info.param.name; });

TEST(Configurations, NewConfigurationHoldsOnlyAnEmptyBin)
{
    QTemporaryDir dir;
    ASSERT_EQ(Configurations::Create(dir.path(), "Plant1"), Create_Result::Created);
    const QDir created(dir.filePath("Plant1"));
    EXPECT_EQ(created.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"bin"});
    EXPECT_TRUE(QDir(created.filePath("bin")).isEmpty());
}

TEST(Configurations, ExistingNameFollowsTheFileSystemCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("PLANT1");
    // Whether plant1 resolves to PLANT1 tells whether the file system ignores case, and Create is
    // expected to agree.
    const bool case_blind = QFileInfo::exists(dir.filePath("plant1"));
    EXPECT_EQ(Configurations::Create(dir.path(), "Plant1"),
              case_blind ? Create_Result::Already_Exists : Create_Result::Created);
}

TEST(Configurations, ListShowsDirectoriesOnly)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Beta");
    QDir(dir.path()).mkdir("alpha");
    Write_File(dir.filePath("notes.txt"), "x");
    // alpha before Beta shows a sort that ignores case, and notes.txt is left out because it is a
    // file.
    EXPECT_EQ(Configurations::List(dir.path()), (QStringList{"alpha", "Beta"})) << "ignoring case";
    EXPECT_TRUE(Configurations::List(dir.filePath("missing")).isEmpty());
}

TEST(Configurations, SearchIgnoresCase)
{
    const QStringList names{"alpha", "plant1", "Plant1"};
    // With two case variants, the first match, index 1, is returned.
    EXPECT_EQ(Configurations::Search_Open_Conf(names, "PLANT1"), 1);
    EXPECT_EQ(Configurations::Search_Open_Conf(names, "Alpha"), 0);
    EXPECT_EQ(Configurations::Search_Open_Conf(names, "gamma"), -1);
    EXPECT_EQ(Configurations::Search_Open_Conf({}, ""), -1);
}

TEST(Configurations, NameOfTheActiveDirectory)
{
    EXPECT_EQ(Configurations::Name_Of("/p/PROJECTS", "/p/PROJECTS/Plant1"), "Plant1");
    // An empty active path gives an empty name.
    EXPECT_EQ(Configurations::Name_Of("/p/PROJECTS", ""), "");
}

} // namespace
