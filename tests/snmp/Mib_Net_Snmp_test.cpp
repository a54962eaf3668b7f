#include "snmp/Mib_Writer.h"
#include "support/Files.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Loads the written module into net-snmp, as an SNMP manager would, and resolves
// names to their object identifiers.
class Mib_In_Net_Snmp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        snmptranslate = QStandardPaths::findExecutable("snmptranslate");
        ASSERT_FALSE(snmptranslate.isEmpty()) << "snmptranslate (Debian package snmp) is missing";
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral(SWT4410_IETF_MIBS) + "/SNMPv2-SMI.mib"))
            << "the IETF base MIBs are missing at " << SWT4410_IETF_MIBS;
    }

    QString Translate(const QString &mib_path, const QString &name, QString *errors)
    {
        QProcess process;
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process.start(snmptranslate,
                      {"-M", QStringLiteral(SWT4410_IETF_MIBS) + ":" + QFileInfo(mib_path).path(),
                       "-m", "GATEWAY", "-On", name});
        EXPECT_TRUE(process.waitForFinished(30000));
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    QString snmptranslate;
};

TEST_F(Mib_In_Net_Snmp, ObjectsAndNotificationsResolve)
{
    QTemporaryDir dir;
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
        QString errors;
        EXPECT_EQ(Translate(path, name, &errors), oid) << name.toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    }
}

} // namespace
