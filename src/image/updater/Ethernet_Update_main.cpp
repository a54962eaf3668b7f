// Ethernet_Update: stands in for the device maker's updater program, which is not
// part of this project. It reads the update descriptor the way the real updater is
// handed it, checks what it can without a device, and says what the real one would
// transfer. It never sends anything on the network.
#include "common/Conversions.h"
#include "common/Program_Dirs.h"
#include "common/Xml_Document.h"
#include "image/Image_Layout.h"
#include "image/Update_Descriptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Thrown by any failed check and caught only in main. The first Problem ends the whole plan, so
// later operations are never examined.
struct Problem
{
    QString text;
};

// A missing child is a Problem, while a present but empty child gives an empty text. Trimming
// keeps the layout whitespace of the XML out of the numbers parsed and the lines printed.
QString Text_Of(const Xml_Element &element, const char *name)
{
    const Xml_Element *child = element.Child(QString::fromLatin1(name));
    if (!child)
        throw Problem{
            QStringLiteral("the element %1 lacks %2").arg(element.name, QLatin1String(name))};
    return child->text.trimmed();
}

// isFile rules out a missing path and a directory before open, so the message can say the file
// does not exist; only a real read failure reports the system's error. The whole file is read into
// memory.
QByteArray Contents_Of(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        throw Problem{
            QStringLiteral("the file %1 does not exist").arg(QDir::toNativeSeparators(file))};
    QFile opened(file);
    if (!opened.open(QIODevice::ReadOnly))
        throw Problem{QStringLiteral("the file %1 cannot be read: %2")
                          .arg(QDir::toNativeSeparators(file), opened.errorString())};
    return opened.readAll();
}

QString Yes_No(const QString &flag)
{
    // Only the exact text "1" counts as yes; "true" or "2" print as no.
    return flag == QLatin1String("1") ? QStringLiteral("yes") : QStringLiteral("no");
}

// The lines of what would be done, or a Problem.
QStringList Plan(const QString &descriptor)
{
    const Xml_Document document = Xml_Document::Read_File(descriptor);
    if (!document.Is_Read())
        throw Problem{QStringLiteral("cannot read %1: %2")
                          .arg(QDir::toNativeSeparators(descriptor), document.Error())};
    const Xml_Element &root = *document.Root();
    if (root.name != QLatin1String("Ethernet_Update"))
        throw Problem{
            QStringLiteral("%1 is no update descriptor").arg(QDir::toNativeSeparators(descriptor))};

    const QString device = Text_Of(root, "IP_Address_Dev");
    QStringList parts;
    // Only whether the split succeeds matters here; the address is printed as written.
    if (!Conversions::Split_IP_Address(device, parts))
        throw Problem{QStringLiteral("the device address '%1' is no IPv4 address").arg(device)};
    // The port texts are printed as written, without checking them as numbers. Any missing port
    // element stops the plan.
    QStringList lines{QStringLiteral("Device %1, boot port %2 (secondary %3), application port %4")
                          .arg(device, Text_Of(root, "Boot_Port"), Text_Of(root, "Boot_Port_Sec"),
                               Text_Of(root, "Application_Port"))};

    const Xml_Element *operations = root.Child(u"Operations");
    // A missing Operations element and an empty one are both treated as nothing to transfer.
    if (!operations || operations->children.empty())
        throw Problem{QStringLiteral("the descriptor names nothing to transfer")};
    // Every child counts as an operation whatever its element name, and the lines follow document
    // order.
    for (const Xml_Element &operation : operations->children) {
        const QString file = Text_Of(operation, "Ope_FileName");
        const QString start = Text_Of(operation, "Ope_Start_Address");
        const QByteArray contents = Contents_Of(file);
        QString what = QStringLiteral("%1 bytes").arg(contents.size());
        // Only an operation whose start address equals the parameter bank's address gets the
        // check-sum test and the extra text. An unreadable address becomes -1 before the
        // conversion.
        if (uint32_t(Conversions::Str_To_Int(start, -1)) == Image_Layout::Bank1_Device_Address) {
            if (!Image_Layout::Bank1::Has_Valid_Check_Sum(contents))
                throw Problem{QStringLiteral("the parameter bank %1 does not carry a correct check "
                                             "sum")
                                  .arg(QDir::toNativeSeparators(file))};
            what +=
                QStringLiteral(", check sum %1").arg(Image_Layout::Bank1::Check_Sum_Of(contents));
        }
        lines << QStringLiteral("Would transfer %1 (%2) to device address %3, bank type %4, "
                                "read back %5")
                     .arg(QDir::toNativeSeparators(file), what, start,
                          Text_Of(operation, "Ope_Bank_Type"),
                          Yes_No(Text_Of(operation, "Ope_Read_Back")));
        // The start line goes right after the transfer line of its own operation.
        if (Text_Of(operation, "Ope_GoToApp_After") == QLatin1String("1"))
            lines << QStringLiteral("Would then start the device's application");
    }
    return lines;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Without a parameter the descriptor lies in the program's data directory: beside
    // this program in a portable copy, where the tool hands over no parameter.
    const QStringList arguments = application.arguments();
    // The first argument, if present, is the descriptor path; any further arguments are ignored.
    const QString descriptor =
        arguments.size() > 1 ? arguments.at(1)
                             : Update_Descriptor::Path(Program_Dirs::Of_This_Program().data_dir);
    try {
        // The whole plan is built before anything is written, so a Problem leaves standard output
        // empty and only the error line on standard error.
        const QStringList lines = Plan(descriptor);
        out << "Ethernet_Update: stand-in for the device maker's updater; nothing is sent.\n";
        for (const QString &line : lines)
            out << line << "\n";
        return 0;
    } catch (const Problem &problem) {
        err << "Ethernet_Update: " << problem.text << "\n";
        return 1;
    }
}
