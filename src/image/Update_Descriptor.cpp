/*
 * Builds the XML descriptor for the updater program, saves it in the data directory, and forms the
 * command-line parameter that points the updater to it. Contents writes fixed header elements,
 * then an Operations list with up to three Operation entries chosen by the update option: the
 * firmware file first, then bank1.bin and bank2.bin from the configuration's bin directory.
 * Write_Operation writes the fields that every entry shares, together with each file's path, start
 * address, bank type and flags. Write replaces the descriptor through Save_File_Atomically.
 */
#include "Update_Descriptor.h"

#include "common/Atomic_File.h"

#include <QDir>
#include <QXmlStreamWriter>

namespace Update_Descriptor {

namespace {

// The settings that differ between operations; the text fields are written exactly as given.
struct Operation
{
    QString file;
    const char *start_address;
    const char *bank_type;
    const char *write_css;
    bool go_to_app_after;
};

// read_back is the same for every operation, taken from the Choice.
void Write_Operation(QXmlStreamWriter &xml, const Operation &operation, bool read_back)
{
    auto text = [&xml](const char *name, const QString &value) {
        Write_Text_Element(xml, QLatin1String(name), value);
    };
    // Flags are written as the text "1" or "0".
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    xml.writeStartElement(QStringLiteral("Operation"));
    text("Ope_Protection_Enabled", {});
    text("Ope_GoToBoot_Before", "0");
    text("Ope_GoToApp_Before", "0");
    text("Ope_IP_Address", {});
    text("Ope_Port", "2008");
    text("Ope_Port_Sec", "2007");
    text("Ope_Erase_Memory", "0");
    // The path is written with the platform's own separators.
    text("Ope_FileName", QDir::toNativeSeparators(operation.file));
    text("Ope_Start_Address", QLatin1String(operation.start_address));
    text("Ope_Memory_Type", "0");
    text("Ope_Bank_Type", QLatin1String(operation.bank_type));
    text("Ope_Read_Back", flag(read_back));
    text("Ope_Write_CSS", QLatin1String(operation.write_css));
    text("Ope_Address_CSS", "0x07A00");
    text("Ope_Command_CSS", "0x02");
    text("Ope_Write_Internal_Data", "0");
    text("Ope_WID_Address", "0x07810");
    text("Ope_WID_Command", "0x02");
    text("Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    text("Ope_GoToApp_After", flag(operation.go_to_app_after));
    xml.writeEndElement();
}

} // namespace

QString Path(const QString &data_dir)
{
    return QDir(data_dir).filePath(QStringLiteral("Ethernet_Update.xml"));
}

QByteArray Contents(const Choice &choice)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Ethernet_Update"));
    Write_Text_Element(xml, QStringLiteral("Version"), QStringLiteral("1000"));
    Write_Text_Element(xml, QStringLiteral("Title"),
                       QStringLiteral("Korvex - SWT4410 Ethernet Update"));
    Write_Text_Element(xml, QStringLiteral("IP_Address_Dev"), choice.device_address);
    Write_Text_Element(xml, QStringLiteral("Application_Port"), QStringLiteral("10000"));
    Write_Text_Element(xml, QStringLiteral("Boot_Port"), QStringLiteral("2008"));
    Write_Text_Element(xml, QStringLiteral("Boot_Port_Sec"), QStringLiteral("2007"));
    Write_Text_Element(xml, QStringLiteral("Address_Protection"), QStringLiteral("0x07800"));
    xml.writeStartElement(QStringLiteral("Protections"));
    Write_Text_Element(xml, QStringLiteral("Protection"), QStringLiteral("0x2A2"));
    xml.writeEndElement();

    // Only the two single options turn a part off, so Firmware_And_Configuration, and any other
    // value, write all three operations.
    const bool firmware = choice.update_option != Configuration_Only;
    const bool configuration = choice.update_option != Firmware_Only;
    const QDir bin(QDir(choice.configuration_dir).filePath(QStringLiteral("bin")));
    xml.writeStartElement(QStringLiteral("Operations"));
    if (firmware) {
        // The firmware entry sets GoToApp_After only when no configuration entries follow it.
        Write_Operation(xml,
                        {QDir(choice.master_dir).filePath(QStringLiteral("SimT4410.sim")), "0x8000",
                         "1", "1", !configuration},
                        choice.read_back);
    }
    if (configuration) {
        Write_Operation(xml,
                        {bin.filePath(QStringLiteral("bank1.bin")), "0x07000", "2", "0", false},
                        choice.read_back);
        // Only this last entry sets GoToApp_After to 1, so with a configuration update the flag is
        // set once, after both banks.
        Write_Operation(xml, {bin.filePath(QStringLiteral("bank2.bin")), "0xA0000", "2", "0", true},
                        choice.read_back);
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool Write(const QString &data_dir, const Choice &choice, QString *error)
{
    return Save_File_Atomically(Path(data_dir), Contents(choice), error);
}

QString Updater_Parameter(const QString &data_dir, const QString &updater_dir)
{
    // Paths are compared after cleaning; for example, "C:/App/" and "C:/App" match and give no
    // parameter.
    if (QDir::cleanPath(data_dir) == QDir::cleanPath(updater_dir))
        return {};
    // Blanks stay inside the quotes; a quote of the path itself is written as three.
    QString path = QDir::toNativeSeparators(Path(data_dir));
    // For example, a path a"b becomes a"""b before the outer quotes are added.
    path.replace(u'"', QStringLiteral("\"\"\""));
    return u'"' + path + u'"';
}

} // namespace Update_Descriptor
