/*
 * Tests pin how the DMX default values model reads the channel count from the parameters file,
 * loads rows from its own XML file, checks each value and writes the file back. The fixture tests
 * work on files in a fresh temporary directory through Write_File and Read_File.
 */
#include "models/DMX_Default_Values.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Frame_Check::Failure;

class DMX_Default_Values_Test : public ::testing::Test
{
protected:
    // Declared before the two paths so the directory exists when their initializers call filePath;
    // it and its files go away with the fixture.
    QTemporaryDir dir;
    QString pargen = dir.filePath("ParGen.xml");
    QString path = dir.filePath("DMX_Default_Values.xml");
};

TEST_F(DMX_Default_Values_Test, ChannelCountFromTheParametersHeldToAUniverse)
{
    // With no parameters file at all the count falls back to a full universe of 512.
    EXPECT_EQ(DMX_Default_Values::Channel_Count(pargen), 512) << "no file";
    // Each case rewrites the file before reading: hex with a leading space is accepted (0x20 gives
    // 32), values above 512 clamp to 512, zero and negatives rise to 1, and text that is no number
    // gives 512.
    const QList<std::pair<QByteArray, int>> cases{
        {"<Par_Gen/>", 512},
        {"<Par_Gen><DMX_Num_Channels>24</DMX_Num_Channels></Par_Gen>", 24},
        {"<Par_Gen><DMX_Num_Channels> 0x20</DMX_Num_Channels></Par_Gen>", 32},
        {"<Par_Gen><DMX_Num_Channels>512</DMX_Num_Channels></Par_Gen>", 512},
        {"<Par_Gen><DMX_Num_Channels>513</DMX_Num_Channels></Par_Gen>", 512},
        {"<Par_Gen><DMX_Num_Channels>100000</DMX_Num_Channels></Par_Gen>", 512},
        {"<Par_Gen><DMX_Num_Channels>1</DMX_Num_Channels></Par_Gen>", 1},
        {"<Par_Gen><DMX_Num_Channels>0</DMX_Num_Channels></Par_Gen>", 1},
        {"<Par_Gen><DMX_Num_Channels>-7</DMX_Num_Channels></Par_Gen>", 1},
        {"<Par_Gen><DMX_Num_Channels>many</DMX_Num_Channels></Par_Gen>", 512},
        // What the file holds before it breaks is read, as the parameters dialog reads it.
        {"<Par_Gen><DMX_Num_Channels>8</DMX_Num_Channels><Broken", 8},
    };
    for (const auto &[file, count] : cases) {
        Write_File(pargen, file);
        EXPECT_EQ(DMX_Default_Values::Channel_Count(pargen), count) << file.toStdString();
    }
}

TEST_F(DMX_Default_Values_Test, FileRowsFillTheChannelsInOrder)
{
    Write_File(path, "<DMX_Default_Values><Row Default_Value=\"7\" Mnemonic=\"dimmer\"/>"
                     "<Row Mnemonic=\"no value\"/><Other Default_Value=\"9\"/>"
                     "</DMX_Default_Values>");
    // One Loaded is reused across calls, so the later checks also show that each Read replaces
    // rows and rows_left_out instead of adding to them.
    DMX_Default_Values::Loaded loaded;
    QString error;
    ASSERT_TRUE(DMX_Default_Values::Read(path, 5, loaded, &error)) << error.toStdString();
    // Any child element counts as a row, not only Row; a missing Default_Value reads as "0", a
    // missing Mnemonic as empty, and channels past the file's three rows are filled with {"0", ""}
    // up to 5.
    EXPECT_EQ(loaded.rows,
              (Row_Table{{"7", "dimmer"}, {"0", "no value"}, {"9", ""}, {"0", ""}, {"0", ""}}));
    EXPECT_EQ(loaded.rows_left_out, 0);

    ASSERT_TRUE(DMX_Default_Values::Read(path, 2, loaded, &error));
    EXPECT_EQ(loaded.rows, (Row_Table{{"7", "dimmer"}, {"0", "no value"}}));
    EXPECT_EQ(loaded.rows_left_out, 1) << "a row past the last channel is not shown";

    QFile::remove(path);
    // A missing file is no error: Read succeeds with the default rows for the channel count.
    ASSERT_TRUE(DMX_Default_Values::Read(path, 3, loaded, &error));
    EXPECT_EQ(loaded.rows, DMX_Default_Values::Default_Rows(3));
}

TEST_F(DMX_Default_Values_Test, FullFileBeyondAUniverseCountsEveryRowLeftOut)
{
    QByteArray rows;
    for (int k = 0; k < 600; ++k)
        rows += "<Row Default_Value=\"1\" Mnemonic=\"\"/>";
    Write_File(path, "<DMX_Default_Values>" + rows + "</DMX_Default_Values>");
    DMX_Default_Values::Loaded loaded;
    QString error;
    ASSERT_TRUE(DMX_Default_Values::Read(path, 100, loaded, &error));
    EXPECT_EQ(loaded.rows.size(), 100);
    // 600 rows into 100 channels leave 600 - 100 = 500 counted out.
    EXPECT_EQ(loaded.rows_left_out, 500);

    Write_File(path, "<DMX_Default_Values><Row");
    // A broken file makes Read fail with a message, yet it still leaves the default rows.
    EXPECT_FALSE(DMX_Default_Values::Read(path, 4, loaded, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(loaded.rows, DMX_Default_Values::Default_Rows(4));
}

TEST(DMX_Default_Values, EveryChannelHoldsAByte)
{
    // Values may be decimal or hexadecimal but must fit a byte; empty, blank, negative and
    // non-numeric texts fail.
    const QList<std::pair<QString, bool>> cases{{"0", true},    {"255", true}, {"0xFF", true},
                                                {"256", false}, {"-1", false}, {"", false},
                                                {" ", false},   {"a", false}};
    for (const auto &[value, passes] : cases) {
        const Row_Table rows{{"1", ""}, {value, "x"}};
        EXPECT_EQ(DMX_Default_Values::Check(rows),
                  passes ? std::nullopt : std::optional<Failure>(Failure{2, 2412}))
            << value.toStdString();
    }
}

TEST_F(DMX_Default_Values_Test, WritesOneRowElementPerChannel)
{
    QString error;
    // The < in the mnemonic must come out as &lt;, and every row is written with both attributes
    // even when the mnemonic is empty.
    ASSERT_TRUE(DMX_Default_Values::Write(path, {{"0", ""}, {"255", "a<b"}, {"0", ""}}, &error));
    EXPECT_EQ(Read_File(path), "<DMX_Default_Values>\n"
                               "    <Row Default_Value=\"0\" Mnemonic=\"\"/>\n"
                               "    <Row Default_Value=\"255\" Mnemonic=\"a&lt;b\"/>\n"
                               "    <Row Default_Value=\"0\" Mnemonic=\"\"/>\n"
                               "</DMX_Default_Values>\n"
                               "<!--SW_VERSION = 1.000-->\n");
}

} // namespace
