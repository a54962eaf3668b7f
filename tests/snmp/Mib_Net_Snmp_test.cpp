#include "snmp/Mib_Writer.h"
#include "support/Files.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Translation
{
    int exit_code = -1;
    QString oid;
    QStringList complaints; // what net-snmp said about the MIB
};

// Lines in which net-snmp speaks about a MIB it loads. Anything else it prints, such
// as "Created directory: ..." the first time it runs on a machine, is about itself.
QStringList Mib_Complaints(const QString &standard_error)
{
    static const QRegularExpression about_a_mib(
        QStringLiteral("GATEWAY|\\.mib|Cannot find module|Unlinked OID|Cannot adopt|Undefined|"
                       "Unknown|Did not find|Expected|Bad |Syntax|parse|error|warning"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList complaints;
    for (const QString &line : standard_error.split(u'\n', Qt::SkipEmptyParts)) {
        if (about_a_mib.match(line).hasMatch())
            complaints.append(line.trimmed());
    }
    return complaints;
}

// Loads the written module into net-snmp, as an SNMP manager would, and resolves
// names to their object identifiers. net-snmp keeps its state in a directory that
// does not exist yet and reads no configuration of this machine, so nothing an
// earlier run left behind can change what it says.
class Mib_In_Net_Snmp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        snmptranslate = QStandardPaths::findExecutable("snmptranslate");
        ASSERT_FALSE(snmptranslate.isEmpty()) << "snmptranslate (Debian package snmp) is missing";
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral(SWT4410_IETF_MIBS) + "/SNMPv2-SMI.mib"))
            << "the IETF base MIBs are missing at " << SWT4410_IETF_MIBS;
        QDir().mkpath(dir.filePath("conf"));
        ASSERT_FALSE(QFileInfo::exists(dir.filePath("persistent")));
    }

    Translation Translate(const QString &mib_path, const QString &name)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SNMP_PERSISTENT_DIR", dir.filePath("persistent/new"));
        environment.insert("SNMPCONFPATH", dir.filePath("conf"));
        environment.remove("MIBS");
        environment.remove("MIBDIRS");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(snmptranslate,
                      {"-M", QStringLiteral(SWT4410_IETF_MIBS) + ":" + QFileInfo(mib_path).path(),
                       "-m", "GATEWAY", "-On", name});
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed(),
                Mib_Complaints(QString::fromLocal8Bit(process.readAllStandardError()))};
    }

    QTemporaryDir dir;
    QString snmptranslate;
};

TEST_F(Mib_In_Net_Snmp, ObjectsAndNotificationsResolve)
{
    const QString path = dir.filePath("GATEWAY.mib");
    const Mib_Writer::Entries entries{
        {{"level", true}, {"", false}, {"pressure", true}},
        {{"setpoint", false}, {"", true}},
    };
    QString error;
    ASSERT_TRUE(Mib_Writer::Write_MIB(path, entries, &error));

    const QString enterprise = ".1.3.6.1.4.1.32473";
    const QList<QPair<QString, QString>> names{
        {"GATEWAY::pressure", enterprise + ".1.1.1.4.9.3"},
        {"GATEWAY::bufferinval2", enterprise + ".1.1.1.4.9.2"},
        {"GATEWAY::setpoint", enterprise + ".1.1.1.5.9.1"},
        {"GATEWAY::bufferoutval2", enterprise + ".1.1.1.5.9.2"},
        {"GATEWAY::trapval3", enterprise + ".1.1.2.1.3"},
        {"GATEWAY::identity", enterprise + ".2"},
    };
    for (const auto &[name, oid] : names) {
        const Translation translation = Translate(path, name);
        EXPECT_EQ(translation.exit_code, 0) << name.toStdString();
        EXPECT_EQ(translation.oid, oid) << name.toStdString();
        EXPECT_EQ(translation.complaints, QStringList()) << name.toStdString();
    }
}

// Keeps the filter above honest: a module net-snmp cannot link is heard.
TEST_F(Mib_In_Net_Snmp, ABrokenModuleIsHeard)
{
    const QString path = dir.filePath("GATEWAY.mib");
    Write_File(path, "GATEWAY DEFINITIONS ::= BEGIN\r\nIMPORTS enterprises FROM RFC1155-SMI;\r\n"
                     "orphan OBJECT IDENTIFIER ::= { nowhere 1 }\r\nEND\r\n");
    const Translation translation = Translate(path, "GATEWAY::orphan");
    EXPECT_NE(translation.exit_code, 0);
    EXPECT_FALSE(translation.complaints.isEmpty());
    EXPECT_TRUE(translation.complaints.filter("Created directory").isEmpty());
}

} // namespace
