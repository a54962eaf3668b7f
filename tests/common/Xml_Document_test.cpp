/*
 * Tests Xml_Document reading from bytes and from files. It covers the tree of elements, attributes
 * and text; the line of each element; what is kept when markup breaks; the limits on size and
 * nesting; and the refusal of missing, non-regular and hostile files. Read_Bytes and Read_File
 * both return a document whose Is_Read, Error and Root give the outcome, and Root can be present
 * even when reading failed.
 */
#include "common/Xml_Document.h"
#include "support/Files.h"
#include "support/Hostile_Files.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/stat.h>
#endif

namespace {

TEST(Xml_Document, GivesRootChildrenAttributesAndTextInDocumentOrder)
{
    const Xml_Document document = Xml_Document::Read_Bytes(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved by hand -->\n<!DOCTYPE Any>\n"
        "<Any_Root version=\"2\">\n"
        "  <Server Name=\"a &amp; b\"><Certificate>-----BEGIN-----\r\nMIIB\r\n-----END-----"
        "</Certificate></Server>\n"
        "  <Server Name=\"second\"/>\n"
        "  <List/>\n"
        "</Any_Root>");
    ASSERT_TRUE(document.Is_Read()) << document.Error().toStdString();
    const Xml_Element &root = *document.Root();
    EXPECT_EQ(root.name, "Any_Root");
    // Attributes are looked up by name. The certificate's CRLF line ends come back as LF, and
    // entities come back decoded.
    EXPECT_EQ(root.Attribute(u"version"), "2");
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_EQ(root.children.at(1).Attribute(u"Name"), "second");
    EXPECT_EQ(root.Child(u"Server")->Attribute(u"Name"), "a & b");
    EXPECT_EQ(root.Find({u"Server", u"Certificate"})->text, "-----BEGIN-----\nMIIB\n-----END-----");
    EXPECT_EQ(root.children.at(1).line, 8) << "each line break of the certificate counts";
    EXPECT_EQ(root.Child(u"Missing"), nullptr);
    EXPECT_FALSE(root.Child(u"List")->Has_Attribute(u"Name"));
    // With a default given, an absent attribute yields that default. Without one, it yields a null
    // string, not merely an empty one.
    EXPECT_EQ(root.Child(u"List")->Attribute(u"Name", "default"), "default");
    EXPECT_TRUE(root.Child(u"List")->Attribute(u"Name").isNull());
}

TEST(Xml_Document, BrokenMarkupKeepsWhatCameBeforeItAndSaysWhere)
{
    const Xml_Document document =
        Xml_Document::Read_Bytes("<Root>\n<a>1</a>\n<b>2</b><c>3\n<d x=\"1\" y");
    EXPECT_FALSE(document.Is_Read());
    EXPECT_EQ(document.Error_Line(), 4);
    EXPECT_TRUE(document.Error().startsWith("line 4, column ")) << document.Error().toStdString();
    ASSERT_NE(document.Root(), nullptr);
    // Leaves a and b were closed before the fault and keep their text; c was still open when the
    // fault came.
    EXPECT_EQ(document.Leaf_Text({u"a"}), "1");
    EXPECT_EQ(document.Leaf_Text({u"b"}), "2");
    EXPECT_EQ(document.Leaf_Text({u"c"}), std::nullopt) << "a leaf cut short counts as missing";
    // complete is false on an element whose end tag was never read.
    EXPECT_FALSE(document.Root()->complete);
    const Xml_Element *cut = document.Root()->Find({u"c", u"d"});
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->attributes.isEmpty()) << "a start tag cut short keeps no attributes";
}

#ifdef __linux__
// A file can hold more than its size said when it was opened: the system's own files
// say 0, and a file being written grows. All of it is read, up to the limit.
TEST(Xml_Document, AFileLongerThanItsSizeSaysIsReadInFull)
{
    const QByteArray document = "<R>" + QByteArray(100000, 'x') + "</R>";
    QProcess child;
    // The process's command line, which the system shows as a file of size 0.
    child.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QStringLiteral("exec -a \"$0\" sleep 30"),
                 QString::fromLatin1(document)});
    ASSERT_TRUE(child.waitForStarted());
    const QString command_line = QStringLiteral("/proc/%1/cmdline").arg(child.processId());
    QByteArray shown;
    // Polls up to 500 times, 10 ms apart, until the command line shows the document.
    for (int wait = 0; wait < 500 && !shown.startsWith("<R>"); ++wait) {
        QThread::msleep(10);
        QFile file(command_line);
        if (file.open(QIODevice::ReadOnly))
            shown = file.read(3);
    }
    ASSERT_TRUE(shown.startsWith("<R>"));
    const Xml_Document read = Xml_Document::Read_File(command_line);
    // A limit of 1000 bytes refuses the file even though the system gives its size as 0.
    const Xml_Document limited = Xml_Document::Read_File(command_line, {.max_bytes = 1000});
    child.kill();
    child.waitForFinished();
    // The NUL ending the command line comes right after the root, so everything before
    // it was read.
    EXPECT_EQ(read.Error_Column(), document.size() + 1) << read.Error().toStdString();
    ASSERT_NE(read.Root(), nullptr);
    EXPECT_EQ(read.Root()->text.size(), 100000);
    EXPECT_EQ(limited.Error(), "the file is larger than 1000 bytes");
}
#endif

TEST(Xml_Document, NestingUpToTheLimitIsReadAndOneLevelMoreIsRefused)
{
    // The nesting limit lies between these two arguments to Deeply_Nested.
    EXPECT_TRUE(Xml_Document::Read_Bytes(Deeply_Nested("Root", 31)).Is_Read());
    const Xml_Document refused = Xml_Document::Read_Bytes(Deeply_Nested("Root", 32));
    EXPECT_EQ(refused.Root(), nullptr);
    EXPECT_TRUE(refused.Error().endsWith("the elements are nested deeper than 32 levels"))
        << refused.Error().toStdString();
}

TEST(Xml_Document, SizeLimitRefusesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xml");
    // The file is 6 + 100 + 7 = 113 bytes. A limit of 100 refuses it and 113 admits it, so a file
    // of exactly the limit is read.
    Write_File(path, "<Root>" + QByteArray(100, ' ') + "</Root>");
    const Xml_Document refused = Xml_Document::Read_File(path, {.max_bytes = 100});
    EXPECT_EQ(refused.Error(), "the file is larger than 100 bytes");
    EXPECT_EQ(refused.Root(), nullptr);
    EXPECT_TRUE(Xml_Document::Read_File(path, {.max_bytes = 113}).Is_Read());
    // Read_Bytes applies the same limit: 101 bytes against 100.
    EXPECT_EQ(Xml_Document::Read_Bytes(QByteArray(101, ' '), {.max_bytes = 100}).Error(),
              "the file is larger than 100 bytes");
}

TEST(Xml_Document, HostileFilesAreRefusedWithOneReasonAndNothingRead)
{
    QTemporaryDir dir;
    for (const Hostile_File &hostile : Hostile_Files()) {
        SCOPED_TRACE(hostile.name);
        const QString path = dir.filePath(QString::fromLatin1(hostile.name) + ".xml");
        hostile.make(path, "Root");
        Without_Permission_Override unprivileged;
        // Each hostile file must yield an error holding its own reason and no root.
        const Xml_Document document = Xml_Document::Read_File(path);
        EXPECT_FALSE(document.Is_Read());
        EXPECT_TRUE(document.Error().contains(QLatin1String(hostile.reason)))
            << document.Error().toStdString();
        EXPECT_EQ(document.Root(), nullptr);
    }
}

TEST(Xml_Document, MissingFilesAndOtherNonFilesAreNotOpened)
{
    QTemporaryDir dir;
    // A missing file gets its own message.
    EXPECT_EQ(Xml_Document::Read_File(dir.filePath("none.xml")).Error(), "the file does not exist");
#ifdef __linux__
    // Opening a FIFO for reading would wait for a writer that never comes.
    const QString fifo = dir.filePath("fifo.xml");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The FIFO is refused for its type, so reading never blocks on it.
    EXPECT_EQ(Xml_Document::Read_File(fifo).Error(), "it is not a regular file");
#endif
}

} // namespace
