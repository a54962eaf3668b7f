// The discovery library against a real OPC UA server: node-opcua on 127.0.0.1,
// started by the suite (ua_test_server.js) and stopped at its end. The library is
// loaded the way the configurator loads it; its list must equal, node for node,
// what node-opcua's own client finds on the same server (ua_reference_client.js).
#include "Ua_Scan.h"
#include "Ua_Security.h"
#include "language/Ansi_Code_Page.h"
#include "opcua/OPC_UA_Search_Library.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <map>
#include <memory>
#include <set>
#include <thread>
#include <tuple>

#if defined(__linux__)
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

const QString Scripts = QStringLiteral(SWT4410_OPCUA_TEST_SCRIPTS);

QProcessEnvironment Node_Environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), QStringLiteral(SWT4410_NODE_MODULES));
    return environment;
}

// Certificates stay in the build directory between runs: node-opcua makes them
// slowly. Each server and client has a folder of its own.
QString Pki(const QString &name)
{
    return QStringLiteral(SWT4410_OPCUA_PKI "/") + name;
}

// One node-opcua server, from its start to the end of the suite.
class Node_Server
{
public:
    // `name` keeps the server's certificates apart from the others'.
    Node_Server(const QString &name, const QStringList &options, const QString &log,
                const QStringList &node_flags = {})
    {
        process_.setProcessEnvironment(Node_Environment());
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList arguments = node_flags;
        arguments << Scripts + QStringLiteral("/ua_test_server.js") << QStringLiteral("--pki")
                  << Pki(name);
        if (!log.isEmpty())
            arguments << QStringLiteral("--log") << log;
        process_.start(QStringLiteral("node"), arguments + options);
    }

    // Waits for the server to listen; false when it did not within two minutes.
    bool Wait_Until_Listening()
    {
        QElapsedTimer timer;
        timer.start();
        while (port_ == 0 && timer.elapsed() < 120000) {
            if (!process_.canReadLine() && !process_.waitForReadyRead(1000)) {
                if (process_.state() == QProcess::NotRunning)
                    break;
                continue;
            }
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith("port "))
                    port_ = line.mid(5).toInt();
            }
        }
        if (port_ == 0)
            ADD_FAILURE() << "the OPC UA server did not start: "
                          << process_.readAllStandardError().toStdString();
        return port_ != 0;
    }

    ~Node_Server()
    {
        // Closing its input stops the server; it never outlives the suite.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    QString Url() const { return QStringLiteral("opc.tcp://127.0.0.1:%1").arg(port_); }

private:
    QProcess process_;
    int port_ = 0;
};

// A variable as both sides print it: namespace, kind, identifier (hexadecimal for
// byte strings), data type code, access level, display name; UTF-8.
using Line = std::string;

QString Line_Identifier(const Discovered_Variable &variable)
{
    switch (variable.node.identifierType) {
    case 0:
        return QString::number(variable.node.numeric);
    case 3:
        return Ansi_Code_Page::Decode(variable.node.stringname);
    case 4:
        return Conversions::Guid_To_Str(variable.node.guid);
    default:
        return QString::fromLatin1(variable.node.byteString.toHex());
    }
}

std::vector<Line> Lines_Of(const QList<Discovered_Variable> &variables)
{
    static const char *kinds[] = {"N", "?", "?", "S", "G", "B"};
    std::vector<Line> lines;
    for (const Discovered_Variable &variable : variables) {
        const QStringList fields{
            QString::number(variable.nameSpaceIndex),
            QLatin1String(kinds[std::min<int>(variable.node.identifierType, 5)]),
            Line_Identifier(variable),
            QString::number(variable.dataType),
            QString::number(variable.accessLevel),
            Ansi_Code_Page::Decode(variable.displayName)};
        lines.push_back(fields.join(QLatin1Char('\t')).toStdString());
    }
    return lines;
}

// node-opcua's list as the configurator can receive it: identifiers that a
// Windows-1252 text cannot carry are left out, display names lose what it cannot
// show.
std::vector<Line> Carried(const QByteArray &reference)
{
    std::vector<Line> lines;
    for (const QByteArray &line : reference.split('\n')) {
        if (line.isEmpty())
            continue;
        QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() != 6)
            continue;
        const QString &kind = fields[1];
        const QString &identifier = fields[2];
        if (kind == QLatin1String("S") &&
            (identifier.contains(QChar(0)) ||
             Ansi_Code_Page::Decode(Ansi_Code_Page::Encode(identifier)) != identifier))
            continue;
        if (kind == QLatin1String("B") && QByteArray::fromHex(identifier.toLatin1()).contains('\0'))
            continue;
        fields[5] = Ansi_Code_Page::Decode(Ansi_Code_Page::Encode(fields[5]));
        lines.push_back(fields.join(QLatin1Char('\t')).toStdString());
    }
    return lines;
}

std::vector<Line> Sorted(std::vector<Line> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

Server_To_Discover Anonymous(const QString &url)
{
    Server_To_Discover server;
    server.server_address = url;
    return server;
}

// The core of the library with the settings the C interface cannot reach.
Ua::Scan_Settings Core_Settings(const QString &url)
{
    Ua::Scan_Settings settings;
    settings.client.address = url.toStdString();
    return settings;
}

std::vector<Line> Lines_Of(const Ua::Scan_Result &result)
{
    QList<Discovered_Variable> variables;
    for (const Ua::Found_Variable &found : result.variables) {
        Discovered_Variable variable;
        variable.nameSpaceIndex = found.node.namespace_index;
        variable.node.identifierType = static_cast<uint16_t>(found.node.kind);
        variable.node.numeric = found.node.numeric;
        variable.node.stringname = Ansi_Code_Page::Encode(QString::fromStdString(found.node.text));
        variable.node.byteString = QByteArray::fromStdString(found.node.text);
        variable.node.guid = {found.node.guid.data1, found.node.guid.data2, found.node.guid.data3,
                              found.node.guid.data4};
        variable.displayName = Ansi_Code_Page::Encode(QString::fromStdString(found.display_name));
        variable.dataType = found.data_type;
        variable.accessLevel = found.access_level;
        // What the C interface leaves out, so that both lists compare.
        if ((found.node.kind == Ua::Id_Kind::String &&
             Ansi_Code_Page::Decode(variable.node.stringname).toStdString() != found.node.text) ||
            (found.node.kind == Ua::Id_Kind::Byte_String &&
             found.node.text.find('\0') != std::string::npos))
            continue;
        variables.append(variable);
    }
    return Lines_Of(variables);
}

// The PEM texts of a fresh certificate and its key, as a user pastes them into the
// server dialog.
std::pair<QString, QString> Pem_Pair(const Ua::Client_Identity &identity)
{
    BIO *bio = BIO_new(BIO_s_mem());
    const unsigned char *der = identity.certificate.data();
    X509 *x509 = d2i_X509(nullptr, &der, static_cast<long>(identity.certificate.size()));
    PEM_write_bio_X509(bio, x509);
    X509_free(x509);
    char *data = nullptr;
    const long certificate_length = BIO_get_mem_data(bio, &data);
    const QString certificate = QString::fromLatin1(data, certificate_length);
    BIO_reset(bio);
    PEM_write_bio_PrivateKey(bio, identity.key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    const long key_length = BIO_get_mem_data(bio, &data);
    const QString key = QString::fromLatin1(data, key_length);
    BIO_free(bio);
    return {certificate, key};
}

class Opc_Ua_Server : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        logs_ = std::make_unique<QTemporaryDir>();
        // Our certificate is made in a data directory of the suite's own, and the
        // secured server trusts it from its start: no other certificate.
        data_home_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", data_home_->path().toLocal8Bit());
        const Ua::Client_Identity own = Ua::Own_Client_Identity(Ua::Default_Pki_Directory());
        const QString trusted =
            Pki(QStringLiteral("secure")) + QStringLiteral("/server/trusted/certs");
        QDir().mkpath(trusted);
        QFile trusted_file(trusted + QStringLiteral("/swt4410_test_client.der"));
        if (trusted_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            trusted_file.write(reinterpret_cast<const char *>(own.certificate.data()),
                               static_cast<qint64>(own.certificate.size()));
        trusted_file.close();
        // Every mode and policy, and only the certificates it was told to trust.
        // Node refuses RSA PKCS#1 v1.5 decryption, which Basic128Rsa15 needs, unless
        // told otherwise.
        secure_ = std::make_unique<Node_Server>(
            QStringLiteral("secure"),
            QStringList{"--variables", "2000", "--modes", "all", "--strict"}, QString(),
            QStringList{"--security-revert=CVE-2023-46809"});
        // The plain server advertises a host that does not exist: a scan that
        // followed the server's endpoint address instead of the given one would fail.
        plain_ = std::make_unique<Node_Server>(
            QStringLiteral("plain"),
            QStringList{"--variables", "2000", "--hostname", "swt4410-elsewhere.invalid"}, Log());
        // A server that keeps its limits small and does not tell them.
        tight_ = std::make_unique<Node_Server>(
            QStringLiteral("tight"),
            QStringList{"--variables", "2000", "--max-nodes-per-read", "30",
                        "--max-nodes-per-browse", "20", "--max-continuation-points", "2",
                        "--hide-limits"},
            QString());
        // A server that takes two reads at once, and says so.
        narrow_ = std::make_unique<Node_Server>(
            QStringLiteral("narrow"),
            QStringList{"--variables", "2000", "--max-nodes-per-read", "2"}, QString());
        signing_ = std::make_unique<Node_Server>(
            QStringLiteral("signing"), QStringList{"--variables", "10", "--modes", "sign"},
            QString());
        started_ = plain_->Wait_Until_Listening() && tight_->Wait_Until_Listening() &&
                   narrow_->Wait_Until_Listening() && signing_->Wait_Until_Listening() &&
                   secure_->Wait_Until_Listening();
        library_ =
            std::make_unique<OPC_UA_Search_Library>(QStringLiteral(SWT4410_DISCOVERY_LIBRARY));
        QString error;
        if (!library_->Load(&error)) {
            ADD_FAILURE() << error.toStdString();
            started_ = false;
        }
    }

    static void TearDownTestSuite()
    {
        secure_.reset();
        signing_.reset();
        narrow_.reset();
        tight_.reset();
        plain_.reset();
        library_.reset();
        logs_.reset();
        data_home_.reset();
    }

    void SetUp() override
    {
        if (!started_)
            GTEST_SKIP() << "no server";
    }

    static QString Log() { return logs_->filePath(QStringLiteral("requests.txt")); }

    // The plain server's variables through the library, anonymously: scanned once.
    static const std::vector<Line> &Anonymous_Lines()
    {
        if (anonymous_lines_.empty()) {
            const Scan_Result result = library_->Scan(Anonymous(plain_->Url()));
            EXPECT_TRUE(result.reason.isEmpty()) << result.reason.toStdString();
            anonymous_lines_ = Lines_Of(result.variables);
        }
        return anonymous_lines_;
    }

    static std::unique_ptr<QTemporaryDir> logs_, data_home_;
    static std::unique_ptr<Node_Server> plain_, tight_, narrow_, signing_, secure_;
    static std::unique_ptr<OPC_UA_Search_Library> library_;
    static bool started_;
    static std::vector<Line> anonymous_lines_;
};

std::unique_ptr<QTemporaryDir> Opc_Ua_Server::logs_, Opc_Ua_Server::data_home_;
std::unique_ptr<Node_Server> Opc_Ua_Server::plain_, Opc_Ua_Server::tight_, Opc_Ua_Server::narrow_,
    Opc_Ua_Server::signing_, Opc_Ua_Server::secure_;
std::unique_ptr<OPC_UA_Search_Library> Opc_Ua_Server::library_;
bool Opc_Ua_Server::started_ = false;
std::vector<Line> Opc_Ua_Server::anonymous_lines_;

} // namespace

TEST_F(Opc_Ua_Server, The_Scan_Equals_What_Node_Opcuas_Own_Client_Finds_Node_For_Node)
{
    const std::vector<Line> &ours = Anonymous_Lines();

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("reference.txt"));
    QProcess reference;
    reference.setProcessEnvironment(Node_Environment());
    reference.start(QStringLiteral("node"),
                    {Scripts + QStringLiteral("/ua_reference_client.js"), QStringLiteral("--pki"),
                     Pki(QStringLiteral("reference")), QStringLiteral("--url"), plain_->Url(),
                     QStringLiteral("--out"), out});
    ASSERT_TRUE(reference.waitForFinished(180000));
    ASSERT_EQ(reference.exitCode(), 0) << reference.readAllStandardError().toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<Line> theirs = Carried(file.readAll());

    EXPECT_GT(ours.size(), 1500u);
    EXPECT_EQ(Sorted(ours), Sorted(theirs));

    // The server holds every kind of identifier, every data type and access level,
    // and every one of them comes through.
    std::set<std::string> kinds, types, access;
    for (const Line &line : ours) {
        const QStringList fields = QString::fromStdString(line).split(QLatin1Char('\t'));
        kinds.insert(fields[1].toStdString());
        types.insert(fields[3].toStdString());
        access.insert(fields[4].toStdString());
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"B", "G", "N", "S"}));
    EXPECT_EQ(types.size(), 15u);
    EXPECT_EQ(access, (std::set<std::string>{"0", "1", "2", "3"}));
}

TEST_F(Opc_Ua_Server, The_Scan_Lists_Subtypes_Under_Their_Base_Type_And_The_Tree_In_Order)
{
    std::map<std::string, std::string> type_of; // browse name's number -> data type code
    for (const Line &line : Anonymous_Lines()) {
        const QStringList fields = QString::fromStdString(line).split(QLatin1Char('\t'));
        if (fields[0] == QLatin1String("1") && fields[1] == QLatin1String("S") &&
            fields[2].startsWith(QLatin1String("Plant.Var")))
            type_of[fields[2].mid(9).toStdString()] = fields[3].toStdString();
    }
    // The server's data types go round in 27 steps: Duration (15), UtcTime (16),
    // LocaleId (17), Counter (18), two custom subtypes of Double (19, 20), an
    // enumeration (21); LocalizedText, NodeId, BaseDataType, StatusCode and Number
    // (22 to 26) have no code and are left out.
    const std::map<int, const char *> expected{{15, "10"}, {16, "12"}, {17, "11"}, {18, "6"},
                                               {19, "10"}, {20, "10"}, {21, "5"}};
    int checked = 0;
    for (const auto &[number, code] : type_of) {
        const int step = std::stoi(number) % 27;
        if (expected.contains(step)) {
            EXPECT_EQ(code, expected.at(step)) << "Var" << number;
            ++checked;
        }
        EXPECT_LT(step, 22) << "Var" << number << " has a type without a code";
    }
    EXPECT_GT(checked, 20);
}

TEST_F(Opc_Ua_Server, A_User_With_Its_Password_Sees_The_Same_Variables)
{
    Server_To_Discover server = Anonymous(plain_->Url());
    server.authorization = 1;
    server.user = QStringLiteral("operator");
    server.password = QStringLiteral("secret");
    const Scan_Result result = library_->Scan(server);
    EXPECT_EQ(Lines_Of(result.variables), Anonymous_Lines());
}

TEST_F(Opc_Ua_Server, A_Scan_That_Cannot_Be_Made_Gives_Nothing_And_Says_Why_At_Once)
{
    const QString url = plain_->Url();
    struct Case
    {
        const char *what;
        Server_To_Discover server;
        const char *reason;
    };
    Server_To_Discover wrong_password = Anonymous(url);
    wrong_password.authorization = 1;
    wrong_password.user = QStringLiteral("operator");
    wrong_password.password = QStringLiteral("guess");
    Server_To_Discover sign = Anonymous(url);
    sign.security_type = 1;
    sign.security_policy = 3;
    Server_To_Discover encrypt = Anonymous(signing_->Url());
    encrypt.security_type = 2;
    encrypt.security_policy = 4;
    Server_To_Discover certificate = Anonymous(secure_->Url());
    certificate.security_type = 2;
    certificate.security_policy = 3;
    certificate.authorization = 2;
    certificate.certificate = QStringLiteral("-----BEGIN CERTIFICATE-----\nAAAA\n");
    Server_To_Discover mismatched = Anonymous(secure_->Url());
    mismatched.authorization = 2;
    mismatched.security_type = 2;
    mismatched.security_policy = 3;
    std::tie(mismatched.certificate, std::ignore) =
        Pem_Pair(Ua::Make_Client_Identity("urn:swt4410:test:one"));
    std::tie(std::ignore, mismatched.private_key) =
        Pem_Pair(Ua::Make_Client_Identity("urn:swt4410:test:two"));
    // A port nobody listens on: the one the suite's log directory never uses.
    Server_To_Discover refused = Anonymous(QStringLiteral("opc.tcp://127.0.0.1:1"));
    const Case cases[] = {
        {"wrong password", wrong_password,
         "refused the user name or password (BadUserAccessDenied)"},
        {"a mode the server does not offer", sign,
         "offers no endpoint with the security mode Sign and the policy Basic256Sha256; it "
         "offers None/None, SignAndEncrypt/Basic256Sha256"},
        {"a policy the server does not offer", encrypt,
         "offers no endpoint with the security mode SignAndEncrypt and the policy "
         "Aes128_Sha256_RsaOaep; it offers Sign/Basic256Sha256"},
        {"no certificate", certificate, "the server record's certificate is no PEM certificate"},
        {"a key of another certificate", mismatched,
         "the server record's private key does not belong to its certificate"},
        {"refused", refused, "cannot connect to 127.0.0.1:1"},
        {"not an address", Anonymous(QStringLiteral("http://127.0.0.1")), "is not of the form"},
        {"a server without None", Anonymous(signing_->Url()),
         "offers no endpoint with the security mode None and the policy None; it offers "
         "Sign/Basic256Sha256"},
    };
    for (const Case &test : cases) {
        QElapsedTimer timer;
        timer.start();
        const Scan_Result result = library_->Scan(test.server);
        EXPECT_TRUE(result.variables.isEmpty()) << test.what;
        EXPECT_TRUE(result.reason.contains(QLatin1String(test.reason)))
            << test.what << ": " << result.reason.toStdString();
        EXPECT_LT(timer.elapsed(), 5000) << test.what;
    }
}

#if defined(__linux__)
TEST_F(Opc_Ua_Server, A_Silent_Address_Gives_Nothing_Within_Seconds)
{
    // Two kinds of silence on loopback: a listener whose queue is full drops the
    // connection request (as a host that is down or filtered does), and a listener
    // that takes the connection but never says a word.
    auto listener = [](int backlog) {
        const int handle = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(handle, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        EXPECT_EQ(listen(handle, backlog), 0);
        socklen_t length = sizeof address;
        getsockname(handle, reinterpret_cast<sockaddr *>(&address), &length);
        return std::pair{handle, ntohs(address.sin_port)};
    };
    const auto [full, full_port] = listener(0);
    // Fill its queue: the kernel then drops every further connection request.
    std::vector<int> fillers;
    for (int i = 0; i < 2; ++i) {
        const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(full_port);
        connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        fillers.push_back(filler);
    }
    usleep(200000);
    const auto [mute, mute_port] = listener(8);

    const struct
    {
        uint16_t port;
        const char *reason;
    } cases[] = {
        {full_port, "no answer from 127.0.0.1:"},
        {mute_port, "took the connection but did not answer within 3 s"},
    };
    for (const auto &test : cases) {
        QElapsedTimer timer;
        timer.start();
        const Scan_Result result =
            library_->Scan(Anonymous(QStringLiteral("opc.tcp://127.0.0.1:%1").arg(test.port)));
        const qint64 elapsed = timer.elapsed();
        EXPECT_TRUE(result.variables.isEmpty());
        EXPECT_TRUE(result.reason.contains(QLatin1String(test.reason)))
            << result.reason.toStdString();
        EXPECT_GE(elapsed, 2500);
        EXPECT_LT(elapsed, 5000);
    }
    for (int filler : fillers)
        close(filler);
    close(full);
    close(mute);
}
#endif

TEST_F(Opc_Ua_Server, The_Scan_Only_Reads_And_Stays_On_The_Given_Address)
{
    Anonymous_Lines();
    QFile log(Log());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const std::set<QByteArray> allowed{
        "GetEndpointsRequest", "CreateSessionRequest", "ActivateSessionRequest", "BrowseRequest",
        "BrowseNextRequest",   "ReadRequest",          "CloseSessionRequest"};
    std::set<QByteArray> seen;
    for (const QByteArray &line : log.readAll().split('\n'))
        if (!line.isEmpty())
            seen.insert(line);
    for (const QByteArray &request : seen)
        EXPECT_TRUE(allowed.contains(request)) << request.toStdString();
    EXPECT_TRUE(seen.contains("BrowseRequest"));

    // The server names a host that does not exist in its endpoints; the scan
    // above went on with the address it was given.
    Ua::Scan_Settings settings = Core_Settings(plain_->Url());
    std::string advertised;
    settings.client.on_response = [&](const Ua::Bytes &body) {
        Ua::Response response = Ua::Decode_Response(body);
        if (response.type != Ua::Id::Get_Endpoints_Response)
            return;
        Ua::Reader fields = response.Fields();
        const auto endpoints = Ua::Read_Get_Endpoints(fields);
        if (!endpoints.empty())
            advertised = endpoints[0].endpoint_url;
    };
    EXPECT_FALSE(Ua::Scan_Server(settings).variables.empty());
    EXPECT_NE(advertised.find("swt4410-elsewhere.invalid"), std::string::npos) << advertised;
}

TEST_F(Opc_Ua_Server, Limits_The_Server_Does_Not_Tell_Halve_The_Batches_Until_They_Fit)
{
    const Scan_Result result = library_->Scan(Anonymous(tight_->Url()));
    EXPECT_TRUE(result.reason.isEmpty()) << result.reason.toStdString();
    EXPECT_EQ(Lines_Of(result.variables), Anonymous_Lines());

    Ua::Scan_Settings settings = Core_Settings(tight_->Url());
    settings.max_references_per_node = 3; // continuation points, of which the server has two
    const Ua::Scan_Result core = Ua::Scan_Server(settings);
    EXPECT_LE(core.browse_batch, 20u);
    EXPECT_LE(core.read_batch, 30u);
    EXPECT_EQ(Lines_Of(core), Anonymous_Lines());
}

TEST_F(Opc_Ua_Server, A_Server_Taking_Fewer_Reads_Than_A_Variable_Has_Attributes_Is_Read_In_Full)
{
    const Ua::Scan_Result result = Ua::Scan_Server(Core_Settings(narrow_->Url()));
    EXPECT_EQ(result.read_batch, 2u);
    EXPECT_EQ(Lines_Of(result), Anonymous_Lines());
}

TEST_F(Opc_Ua_Server, Responses_Too_Large_For_Us_Halve_The_Batches)
{
    Ua::Scan_Settings settings = Core_Settings(plain_->Url());
    settings.client.limits.max_message = 24000;
    const Ua::Scan_Result result = Ua::Scan_Server(settings);
    EXPECT_LT(result.read_batch, 3000u);
    EXPECT_EQ(Lines_Of(result), Anonymous_Lines());
}

TEST_F(Opc_Ua_Server, The_Secure_Channel_Is_Renewed_During_A_Long_Scan)
{
    // Unsecured, and encrypted, where each token brings keys of its own.
    Ua::Scan_Settings none = Core_Settings(plain_->Url());
    Ua::Scan_Settings encrypted = Core_Settings(secure_->Url());
    encrypted.client.mode = Ua::Security_Mode::Sign_And_Encrypt;
    encrypted.client.policy_uri = "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256";
    for (Ua::Scan_Settings settings : {none, encrypted}) {
        settings.client.token_lifetime_ms = 2500; // the shortest node-opcua grants
        // Many small requests, each a little slow: a scan of several seconds.
        settings.most_nodes_per_browse = 2;
        settings.most_reads_per_request = 6;
        settings.client.on_response = [](const Ua::Bytes &) {
            std::this_thread::sleep_for(std::chrono::microseconds(1500));
        };
        std::set<uint32_t> tokens;
        settings.client.on_chunk = [&](const Ua::Chunk &chunk) {
            if (chunk.type != "MSG")
                return;
            Ua::Reader header(chunk.bytes);
            header.Read_Raw(12); // type, size, channel
            tokens.insert(header.Read_UInt32());
        };
        QElapsedTimer timer;
        timer.start();
        const Ua::Scan_Result result = Ua::Scan_Server(settings);
        ASSERT_GT(timer.elapsed(), 2500) << "the scan must outlast the token";
        EXPECT_GE(tokens.size(), 2u) << settings.client.policy_uri;
        EXPECT_EQ(Lines_Of(result), Anonymous_Lines()) << settings.client.policy_uri;
    }
}

TEST_F(Opc_Ua_Server, Every_Mode_And_Policy_Browses_What_The_None_Scan_Browses)
{
    const Scan_Result none = library_->Scan(Anonymous(secure_->Url()));
    ASSERT_TRUE(none.reason.isEmpty()) << none.reason.toStdString();
    const std::vector<Line> expected = Lines_Of(none.variables);
    EXPECT_EQ(expected, Anonymous_Lines());
    const char *policies[] = {"Basic128Rsa15", "Basic256", "Basic256Sha256",
                              "Aes128_Sha256_RsaOaep", "Aes256_Sha256_RsaPss"};
    for (int mode = 1; mode <= 2; ++mode) {
        for (int policy = 1; policy <= 5; ++policy) {
            Server_To_Discover server = Anonymous(secure_->Url());
            server.security_type = mode;
            server.security_policy = policy;
            const Scan_Result result = library_->Scan(server);
            EXPECT_TRUE(result.reason.isEmpty())
                << policies[policy - 1] << " " << mode << ": " << result.reason.toStdString();
            EXPECT_EQ(Lines_Of(result.variables), expected) << policies[policy - 1] << " " << mode;
        }
    }
}

TEST_F(Opc_Ua_Server, Users_And_Certificates_Are_Accepted_On_Secured_Channels)
{
    const auto [certificate, key] = Pem_Pair(Ua::Make_Client_Identity("urn:swt4410:test:user"));
    struct Case
    {
        const char *what;
        int32_t mode;
        int32_t policy;
        int32_t authorization;
    };
    // The password's padding differs: OAEP with SHA-1, OAEP with SHA-256, PKCS#1 v1.5;
    // the certificate token's signature: PKCS#1 with SHA-256, PSS, PKCS#1 with SHA-1.
    const Case cases[] = {
        {"user, Basic256Sha256", 2, 3, 1},
        {"user, Aes256_Sha256_RsaPss", 1, 5, 1},
        {"user, Basic128Rsa15", 2, 1, 1},
        {"certificate, Basic256Sha256", 2, 3, 2},
        {"certificate, Aes256_Sha256_RsaPss", 2, 5, 2},
        {"certificate, Basic256", 1, 2, 2},
    };
    for (const Case &test : cases) {
        Server_To_Discover server = Anonymous(secure_->Url());
        server.security_type = test.mode;
        server.security_policy = test.policy;
        server.authorization = test.authorization;
        server.user = QStringLiteral("operator");
        server.password = QStringLiteral("secret");
        server.certificate = certificate;
        server.private_key = key;
        const Scan_Result result = library_->Scan(server);
        EXPECT_TRUE(result.reason.isEmpty()) << test.what << ": " << result.reason.toStdString();
        EXPECT_EQ(Lines_Of(result.variables), Anonymous_Lines()) << test.what;
    }
}

TEST_F(Opc_Ua_Server, A_Server_That_Does_Not_Trust_Us_Gives_Nothing_And_Our_Thumbprint)
{
    // Another user: another data directory, so another certificate, which the
    // server was never told to trust.
    QTemporaryDir other_home;
    const QByteArray ours = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", other_home.path().toLocal8Bit());
    Server_To_Discover server = Anonymous(secure_->Url());
    server.security_type = 2;
    server.security_policy = 3;
    const Scan_Result result = library_->Scan(server);
    const Ua::Client_Identity stranger = Ua::Own_Client_Identity(Ua::Default_Pki_Directory());
    qputenv("XDG_DATA_HOME", ours);

    EXPECT_TRUE(result.variables.isEmpty());
    const std::string expected = "the server rejected our certificate: trust " +
                                 Ua::Thumbprint_Text(stranger.certificate) + " on the server";
    EXPECT_NE(result.reason.toStdString().find(expected), std::string::npos)
        << result.reason.toStdString();
}
