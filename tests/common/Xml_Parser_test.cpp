/*
 * Tests the XML parser behind Xml_Document. A differential test compares it with QXmlStreamReader
 * over thousands of one-keystroke variants, and a case table gives well-formed and faulty
 * documents with the reason each fault must name. Further checks cover the node limit, repeated
 * attribute names across many rows, line-end and blank normalising, and empty values. Outline and
 * Qt_Outline render a tree in the same indented text form, so the two readers are compared as
 * strings.
 */
#include "common/Xml_Document.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// One line per element: depth, name, attributes in order, and the text directly inside.
QString Outline(const Xml_Element &element, int depth = 0)
{
    // Depth becomes leading spaces and the text follows a bar. A root R with a child a holding x=1
    // gives "R|\n a x=1|\n".
    QString line = QString(depth, u' ') + element.name;
    for (const Xml_Attribute &attribute : element.attributes)
        line += u' ' + attribute.name + u'=' + attribute.value;
    // Only text directly inside the element goes here; each child's text goes on the child's own
    // line.
    line += u'|' + element.text + u'\n';
    for (const Xml_Element &child : element.children)
        line += Outline(child, depth + 1);
    return line;
}

// The same outline as Qt's own reader sees the document; empty when it finds a fault.
QString Qt_Outline(const QByteArray &bytes)
{
    // An element still being read: its head, its text, and its children's lines, which gather
    // until its end tag because Qt reports children before the parent closes.
    struct Open
    {
        QString head;
        QString text;
        QString children;
    };
    QXmlStreamReader xml(bytes);
    // Without namespace processing, names with colons come back as written, as in Outline.
    xml.setNamespaceProcessing(false);
    QList<Open> open;
    QString outline;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The number of open elements gives the depth.
            QString head = QString(open.size(), u' ') + xml.qualifiedName().toString();
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                head += u' ' + attribute.qualifiedName().toString() + u'=' +
                        attribute.value().toString();
            open.append({head, {}, {}});
            break;
        }
        case QXmlStreamReader::Characters:
            // Text outside every element is dropped, as Outline has no place for it.
            if (!open.isEmpty())
                open.last().text += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            const Open closed = open.takeLast();
            const QString lines = closed.head + u'|' + closed.text + u'\n' + closed.children;
            (open.isEmpty() ? outline : open.last().children) += lines;
            break;
        }
        default:
            break;
        }
    }
    // Any fault yields an empty outline; a well-formed document always has a root line, so empty
    // means a fault.
    return xml.hasError() ? QString() : outline;
}

// Every document one keystroke away from a sample: one character removed, or one of
// the characters that carry meaning in XML typed in, at every position. Our parser
// must find the same documents well-formed as Qt's own reader, and the same tree.
TEST(Xml_Parser, AgreesWithQtsReaderOnEveryDocumentOneKeystrokeAway)
{
    const QList<QByteArray> samples{
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved -->\n<Root a=\"1\" b='x &amp; y'>\n"
        " <row Enable=\"Y\"/>\n <t>te&#65;xt<![CDATA[<x>]]></t>\n <?pi "
        "data?>\n</Root>\n<!--end-->\n",
        "<R><a/><b x='1'>t&lt;&#x41;&gt;&quot;&apos;</b>\r\n<c>x]y</c></R>",
        // Rows whose values repeat at the same place, and differ there.
        "<L><r a='1' b='x'/><r a='1' b='x'/><r a='2' b=\"x\"/><r b='1' a='x'/></L>",
    };
    // 17 keys; with the removal, each position gives 18 variants.
    const QByteArray keys = "<>&\"';/=]-?! x#\r\n";
    int documents = 0;
    for (const QByteArray &sample : samples) {
        for (int at = 0; at < sample.size(); ++at) {
            // Each variant edits a copy, leaving the sample intact for the next position.
            QList<QByteArray> variants{QByteArray(sample).remove(at, 1)};
            for (char key : keys)
                variants.append(QByteArray(sample).insert(at, key));
            for (const QByteArray &variant : variants) {
                ++documents;
                const Xml_Document ours = Xml_Document::Read_Bytes(variant);
                const QString theirs = Qt_Outline(variant);
                // The first disagreement stops the test, printing the variant and our error.
                ASSERT_EQ(ours.Is_Read(), !theirs.isEmpty()) << variant.toStdString() << "\n"
                                                             << ours.Error().toStdString();
                if (ours.Is_Read()) {
                    ASSERT_EQ(Outline(*ours.Root()), theirs) << variant.toStdString();
                }
            }
        }
    }
    // A lower bound that fails if the loops covered far fewer documents than the samples give.
    EXPECT_GT(documents, 2000);
}

struct Case
{
    const char *name;
    QByteArray document;
    const char *error; // empty: the document is well-formed
};

class Xml_Parser_Cases : public ::testing::TestWithParam<Case>
{};

TEST_P(Xml_Parser_Cases, ReadsOrSaysWhy)
{
    const Xml_Document document = Xml_Document::Read_Bytes(GetParam().document);
    // An empty error string marks a well-formed case, tested by its first character.
    if (*GetParam().error == '\0')
        EXPECT_TRUE(document.Is_Read()) << document.Error().toStdString();
    else
        EXPECT_TRUE(document.Error().contains(QLatin1String(GetParam().error)))
            << document.Error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Documents, Xml_Parser_Cases,
    ::testing::Values(
        Case{"Utf8Bom", "\xEF\xBB\xBF<R/>", ""},
        Case{"Utf16LittleEndianWithBom", QByteArray("\xFF\xFE<\0R\0/\0>\0", 10), ""},
        Case{"Utf16BigEndianWithoutBom",
             QByteArray("\0<\0?\0x\0m\0l\0 \0v\0e\0r\0s\0i\0o\0n\0=\0'"
                        "\0001\0.\0000\0'\0?\0>\0<\0R\0/\0>",
                        50),
             ""},
        Case{"DeclaredWindows1252", "<?xml version='1.0' encoding='windows-1252'?><R>\x80</R>", ""},
        Case{"InvalidUtf8", "<R>\n ab\xC3(</R>", "line 2, column 4: the file is not valid UTF-8"},
        Case{"InvalidUtf8AfterCarriageReturns", "<R>\r\r\r\xC3(</R>",
             "line 4, column 1: the file is not valid UTF-8"},
        Case{"InvalidUtf8AfterWideCharacters", "<R>\xC3\xA9\xF0\x9F\x98\x80\xFF</R>",
             "line 1, column 6: the file is not valid UTF-8"},
        Case{"FaultAfterAPairOfSurrogates", "<R>\xF0\x9F\x98\x80<<", "line 1, column 6:"},
        Case{"OverlongUtf8", "<R>\xC0\xAF</R>", "not valid UTF-8"},
        Case{"UnknownEncoding", "<?xml version='1.0' encoding='no-such-code'?><R/>",
             "'no-such-code' is not supported"},
        Case{"Utf16DeclaredButNot", "<?xml version='1.0' encoding='UTF-16'?><R/>",
             "says it is UTF-16"},
        Case{"ExternalDocumentTypeNotFetched",
             "<!DOCTYPE R SYSTEM \"http://127.0.0.1:9/r.dtd\"><R/>", ""},
        Case{"EntityOfAnExternalDocumentType", "<!DOCTYPE R SYSTEM \"r.dtd\"><R>&x;</R>",
             "the entity 'x' is not defined in the file"},
        Case{"InternalSubset", "<!DOCTYPE R [<!ELEMENT R ANY>]><R/>", "document type"},
        Case{"ControlCharacter", "<R>\x01</R>", "does not allow (U+0001)"},
        Case{"NoncharacterInAttribute", "<R a='\xEF\xBF\xBE'/>", "does not allow (U+fffe)"},
        Case{"ReferenceToControlCharacter", "<R>&#1;</R>", "does not allow"},
        Case{"HugeReference", "<R>&#99999999999999999999;</R>", "does not allow"},
        Case{"TwoRoots", "<R/><S/>", "only one root element"},
        Case{"NoRoot", "<?xml version='1.0'?><!-- -->", "no root element"},
        Case{"Empty", "", "no root element"},
        Case{"TextBeforeRoot", "x<R/>", "before the root element"},
        Case{"MismatchedEndTag", "<R><a></b></R>", "'b' does not match the start tag 'a'"},
        Case{"DuplicateAttribute", "<R a='1' a='2'/>", "'a' appears twice"},
        Case{"DuplicateAfterTheNamesOfTheTagBefore", "<R><r a='' b=''/><r a='' a=''/></R>",
             "'a' appears twice"},
        Case{"DuplicateOfANameTwoTagsBefore",
             "<R><x a='' b='' c=''/><y c='' d=''/><z c='' d='' c=''/></R>", "'c' appears twice"},
        Case{"DuplicateAmongMany",
             "<R a0='' a1='' a2='' a3='' a4='' a5='' a6='' a7='' a8='' "
             "a9='' b0='' b1='' b2='' b3='' b4='' b5='' b6='' a3=''/>",
             "'a3' appears twice"},
        Case{"LessThanInAttribute", "<R a='<'/>", "not allowed in an attribute value"},
        Case{"DoubleDashInComment", "<R><!-- a -- b --></R>", "'--' is not allowed"},
        Case{"CdataEndInText", "<R>a]]>b</R>", "']]>' is not allowed"},
        Case{"DeclarationNotAtStart", " <?xml version='1.0'?><R/>",
             "only allowed at the very start"},
        Case{"UnclosedElement", "<R><a>", "'a' is not closed"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(Xml_Parser, RefusesMoreNodesThanTheLimit)
{
    // 50 rows of one attribute each, plus the root, make 101 nodes, so a limit of 101 accepts and
    // 100 refuses.
    const QByteArray rows = "<R>" + QByteArray("<a x='1'/>").repeated(50) + "</R>";
    EXPECT_TRUE(Xml_Document::Read_Bytes(rows, {.max_nodes = 101}).Is_Read());
    const Xml_Document refused = Xml_Document::Read_Bytes(rows, {.max_nodes = 100});
    EXPECT_EQ(refused.Root(), nullptr);
    EXPECT_TRUE(refused.Error().endsWith("the file holds more than 100 elements and attributes"))
        << refused.Error().toStdString();
}

// Tags of more attributes than the parser remembers by place, one after the other.
TEST(Xml_Parser, RowsOfManyAttributesAreReadAndCheckedForRepeats)
{
    QByteArray row = "<r";
    // 66 attributes, p0 to p65, valued i % 3, so p65 holds 65 % 3 = 2.
    for (int i = 0; i < 66; ++i)
        row += " p" + QByteArray::number(i) + "='" + QByteArray::number(i % 3) + "'";
    // The repeat stands among the names read where the tag before had them.
    const QByteArray rows = "<R>" + row + "/>" + row + "/>" + row + " p5=''/></R>";
    const Xml_Document document = Xml_Document::Read_Bytes(rows);
    EXPECT_TRUE(document.Error().endsWith("the attribute 'p5' appears twice"))
        << document.Error().toStdString();
    ASSERT_NE(document.Root(), nullptr);
    // All three rows are kept despite the error; the second holds all 66 attributes in order.
    ASSERT_EQ(document.Root()->children.size(), 3u);
    const Xml_Element &second = document.Root()->children.at(1);
    ASSERT_EQ(second.attributes.size(), 66);
    EXPECT_EQ(second.attributes.at(65).name, "p65");
    EXPECT_EQ(second.Attribute(u"p65"), "2");
}

TEST(Xml_Parser, NormalisesLineEndsAndBlanksInAttributes)
{
    const Xml_Document document =
        Xml_Document::Read_Bytes("<R a='x\r\ny\tz&#10;'>one\r\ntwo\rthree<![CDATA[\r\n]]></R>");
    ASSERT_TRUE(document.Is_Read()) << document.Error().toStdString();
    // In the attribute, CRLF and the tab each become one space, while the reference &#10; stays a
    // line feed. In text, CRLF and a lone CR become LF, inside CDATA too.
    EXPECT_EQ(document.Root()->Attribute(u"a"), "x y z\n");
    EXPECT_EQ(document.Root()->text, "one\ntwo\nthree\n");
}

// An empty value reads the same wherever it stands, whatever the rows before it held.
TEST(Xml_Parser, EmptyValuesAreAlikeInEveryRow)
{
    const Xml_Document document = Xml_Document::Read_Bytes("<L><r a='x'/><r a=''/><r a=''/></L>");
    ASSERT_TRUE(document.Is_Read()) << document.Error().toStdString();
    // Rows 1 and 2 both hold a='' after a row that held x, and both give a null value.
    for (size_t row = 1; row < 3; ++row)
        EXPECT_TRUE(document.Root()->children.at(row).Find_Attribute(u"a")->isNull()) << row;
}

} // namespace
