/*
 * Keeps one RSA client certificate and its private key per user below a PKI directory, making them
 * with OpenSSL the first time they are needed. Own_Client_Identity drives the work: it makes the
 * directories, then loops taking an exclusive lock file. It returns the kept pair when
 * Kept_Identity finds it whole, matching, unexpired and private; otherwise, while holding the
 * lock, it makes a pair with Make_Client_Identity and stores the key, then the certificate,
 * through Write_File. A process that does not get the lock waits, clears a lock left too long, and
 * retries until a time limit. The ownership checks are POSIX calls and do nothing on Windows.
 */
#include "Ua_Certificate.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <thread>

#if !defined(_WIN32)
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Ua {

namespace {

// Both paths are relative to the PKI directory; their parent directories are what Make_Directories
// creates.
constexpr const char *Certificate_File = "own/certs/swt4410_opcua_search.der";
constexpr const char *Key_File = "own/private/swt4410_opcua_search.pem";
// Held while one process makes the pair, so that scans started together all use,
// and name the thumbprint of, the one pair that is kept.
constexpr const char *Making_Lock = "own/.making";
// Total time Own_Client_Identity keeps retrying while another process holds the lock; at 50 ms a
// try that is about 400 tries.
constexpr auto Lock_Wait = std::chrono::seconds(20);
// Making a pair takes well under a second; a lock this old was left by a process
// that ended while making one.
constexpr auto Stale_Lock = std::chrono::seconds(10);
// Twenty years in seconds, leap days left out: 20 × 365 × 24 × 3600 = 630,720,000, which still
// fits a 32-bit long.
constexpr long Validity_Seconds = 20L * 365 * 24 * 3600;

// Builds the message "the client certificate <what> <path>", so `what` must read well between
// those two.
Failure Storage_Failure(const std::filesystem::path &path, const std::string &what)
{
    return Failure(Status::Bad_Certificate_Invalid,
                   "the client certificate " + what + " " + path.string());
}

std::string Host_Name()
{
#if defined(_WIN32)
    const char *name = std::getenv("COMPUTERNAME");
    return name && *name ? std::string(name) : std::string("localhost");
#else
    // The buffer is zeroed and gethostname gets one byte less than its size, so the name stays
    // terminated even when truncated; a failing call or an empty name gives localhost.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
#endif
}

// Adds one X.509 v3 extension written in OpenSSL's configuration text. The context names the
// certificate as both issuer and subject, which lets extensions such as the authority key
// identifier refer to the certificate itself. A failure to build or add the extension throws
// Failure; the extension is freed on both paths because X509_add_ext keeps its own copy.
void Add_Extension(X509 *certificate, int nid, const std::string &value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension || X509_add_ext(certificate, extension, -1) != 1) {
        X509_EXTENSION_free(extension);
        throw Failure(Status::Bad_Certificate_Invalid, "cannot make the client certificate");
    }
    X509_EXTENSION_free(extension);
}

// Returns nullopt only when the file cannot be opened, so an empty file reads as an empty string.
std::optional<std::string> Read_File(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes beside the file under a name of this process's own and renames, so that a
// scan started at the same time in another process never reads half a file.
void Write_File(const std::filesystem::path &path, const std::string &bytes, bool secret)
{
    // The random suffix keeps two processes writing the same file from sharing one temporary name.
    const std::filesystem::path temporary =
        path.string() + ".new-" + Thumbprint_Text(Random_Bytes(6));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw Storage_Failure(temporary, "cannot be written to");
        std::error_code error;
        // The owner-only mode is set while the file is still empty, before the secret is written
        // into it.
        if (secret)
            std::filesystem::permissions(
                temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                error);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // flush returns the stream, whose state also shows a failed write; that or a failed
        // permission change removes the temporary file and throws.
        if (!out.flush() || error) {
            out.close();
            std::filesystem::remove(temporary, error);
            throw Storage_Failure(temporary, "cannot be written to");
        }
    }
    std::error_code error;
    // The rename puts the finished file in place in one step, replacing an older one; on failure
    // the temporary file is removed before throwing.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw Storage_Failure(path, "cannot be written to");
    }
}

// The directories of the pair; the private key's own is for the user alone, whatever
// the umask says.
void Make_Directories(const std::filesystem::path &pki)
{
    std::error_code error;
    // Only the key's directory is narrowed to owner_all (read, write and search for the owner);
    // the certificate's directory keeps the mode the umask gives it.
    const std::filesystem::path private_dir = (pki / Key_File).parent_path();
    std::filesystem::create_directories(private_dir, error);
    std::filesystem::create_directories((pki / Certificate_File).parent_path(), error);
    std::filesystem::permissions(private_dir, std::filesystem::perms::owner_all, error);
    if (error)
        throw Storage_Failure(private_dir, "key directory cannot be made private to this user:");
}

#if !defined(_WIN32)
// A key another user may have read, or may have put there, is never used.
void Check_Key_Is_Private(const std::filesystem::path &key_path)
{
    // lstat rather than stat, so a symbolic link in the key's place is seen as a link and refused
    // as no plain file instead of being followed.
    struct stat facts = {};
    if (lstat(key_path.c_str(), &facts) != 0)
        return; // none yet
    if (!S_ISREG(facts.st_mode) || facts.st_uid != geteuid())
        throw Storage_Failure(key_path,
                              "key belongs to another user or is no plain file; remove it:");
    struct stat dir_facts = {};
    // The directory must belong to the effective user and grant no group or other permission at
    // all; a mode such as 0750 throws.
    if (stat(key_path.parent_path().c_str(), &dir_facts) != 0 || dir_facts.st_uid != geteuid() ||
        (dir_facts.st_mode & (S_IRWXG | S_IRWXO)))
        throw Storage_Failure(key_path.parent_path(),
                              "key directory is open to other users; remove it:");
}

// True when the key file exists and grants any group or other permission, for example mode 0640; a
// missing file gives false.
bool Others_May_Read(const std::filesystem::path &key_path)
{
    struct stat facts = {};
    return lstat(key_path.c_str(), &facts) == 0 && (facts.st_mode & (S_IRWXG | S_IRWXO));
}
#else
void Check_Key_Is_Private(const std::filesystem::path &) {}
bool Others_May_Read(const std::filesystem::path &)
{
    return false;
}
#endif

// The kept pair, when it is whole, matching, unexpired and private.
std::optional<Client_Identity> Kept_Identity(const std::filesystem::path &pki)
{
    // The ownership check may throw and stop the scan, while a key with loose mode bits only leads
    // to a new pair, which Write_File then puts in place with owner-only permissions.
    const std::filesystem::path key_path = pki / Key_File;
    Check_Key_Is_Private(key_path);
    if (Others_May_Read(key_path))
        return std::nullopt; // it may be known to others: make a new one
    const std::optional<std::string> der = Read_File(pki / Certificate_File);
    const std::optional<std::string> pem = Read_File(key_path);
    // Either file missing means no kept pair, and a new pair is then written over whatever file
    // exists.
    if (!der || !pem)
        return std::nullopt;
    try {
        Client_Identity identity;
        identity.certificate.assign(der->begin(), der->end());
        identity.key = Private_Key_From_Pem(*pem, "the client's private key");
        const Certificate_Facts facts = Facts_Of(identity.certificate);
        // A pair is returned only when the key fits the certificate and the certificate has not
        // expired; anything that fails to parse throws Failure and ends in the catch below.
        if (Key_Fits_Certificate(identity.key, identity.certificate) && !facts.expired)
            return identity;
    } catch (const Failure &) {
        // A damaged or mismatched pair is replaced.
    }
    return std::nullopt;
}

// The lock file, created only when no other process holds it.
class Making_Lock_File
{
public:
    // Whether the lock is held is decided once, here: only when this process created the file, and
    // only a held lock is removed by the destructor.
    explicit Making_Lock_File(std::filesystem::path path) : path_(std::move(path))
    {
        // "x": create only when it does not exist, atomically.
        if (std::FILE *file = std::fopen(path_.string().c_str(), "wx")) {
            std::fclose(file);
            held_ = true;
        }
    }
    ~Making_Lock_File()
    {
        if (held_) {
            std::error_code error;
            std::filesystem::remove(path_, error);
        }
    }
    Making_Lock_File(const Making_Lock_File &) = delete;
    Making_Lock_File &operator=(const Making_Lock_File &) = delete;

    bool Held() const { return held_; }

    // Removes another process's lock file when its last write lies more than Stale_Lock in the
    // past, so that the next try can create it; the age is measured on the file clock.
    void Remove_When_Stale() const
    {
        std::error_code error;
        const auto written = std::filesystem::last_write_time(path_, error);
        if (!error && std::filesystem::file_time_type::clock::now() - written > Stale_Lock)
            std::filesystem::remove(path_, error);
    }

private:
    std::filesystem::path path_;
    bool held_ = false;
};

// Writes the key as unencrypted PEM, with no cipher and no passphrase, into a memory BIO and
// copies it out; the file's permissions are what keep it private.
std::string Pem_Of(const Key &key)
{
    BIO *bio = BIO_new(BIO_s_mem());
    if (!bio ||
        PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        BIO_free(bio);
        throw Failure(Status::Bad_Certificate_Invalid, "cannot write the client's private key");
    }
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(length));
    BIO_free(bio);
    return text;
}

} // namespace

// Returns an empty path when no absolute base directory is found; Own_Client_Identity turns that
// into a Failure.
std::filesystem::path Default_Pki_Directory()
{
#if defined(_WIN32)
    const char *base = std::getenv("LOCALAPPDATA");
    if (base && *base)
        return std::filesystem::path(base) / "swt4410" / "pki";
    return {};
#else
    const char *data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/')
        return std::filesystem::path(data) / "swt4410" / "pki";
    const char *home = std::getenv("HOME");
    if (!home || *home != '/') {
        // Never a shared directory such as /tmp: the private key is kept there.
        const passwd *user = getpwuid(getuid());
        home = user && user->pw_dir && *user->pw_dir == '/' ? user->pw_dir : nullptr;
    }
    if (!home)
        return {};
    return std::filesystem::path(home) / ".local" / "share" / "swt4410" / "pki";
#endif
}

// Makes a 2048-bit RSA key and a self-signed version 3 certificate for it, returned as DER; each
// checked OpenSSL step that fails throws Failure.
Client_Identity Make_Client_Identity(const std::string &application_uri)
{
    Client_Identity identity;
    identity.key = Key(EVP_RSA_gen(2048), EVP_PKEY_free);
    if (!identity.key)
        throw Failure(Status::Bad_Certificate_Invalid, "cannot make the client's key");
    std::unique_ptr<X509, void (*)(X509 *)> x509(X509_new(), X509_free);
    X509 *certificate = x509.get();
    // A 16-byte random serial: setting bit 0 makes it non-zero, and clearing bit 127, the top bit
    // of the first big-endian byte, keeps it positive within 16 bytes.
    const Bytes serial = Random_Bytes(16);
    BIGNUM *number = BN_bin2bn(serial.data(), static_cast<int>(serial.size()), nullptr);
    BN_set_bit(number, 0);
    BN_clear_bit(number, 127); // positive
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    BN_free(number);
    // Version numbers count from zero, so 2 means X.509 v3, which the extensions below need.
    X509_set_version(certificate, 2);
    // Valid from one day before now, so a peer whose clock lags by up to a day still sees it as
    // started.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), Validity_Seconds);
    X509_set_pubkey(certificate, identity.key.get());
    X509_NAME *name = X509_get_subject_name(certificate);
    const std::string host = Host_Name();
    const std::string common_name = "SWT4410 OPC UA Search@" + host;
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(common_name.c_str()), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("SWT4410"), -1, -1, 0);
    // Issuer equals subject, and the certificate is signed below with its own key: it is
    // self-signed.
    X509_set_issuer_name(certificate, name);
    Add_Extension(certificate, NID_basic_constraints, "critical,CA:FALSE");
    Add_Extension(certificate, NID_key_usage,
                  "critical,digitalSignature,nonRepudiation,keyEncipherment,dataEncipherment,"
                  "keyCertSign");
    Add_Extension(certificate, NID_ext_key_usage, "serverAuth,clientAuth");
    // The subject key identifier is added before the authority key identifier, whose keyid:always
    // copies it from the issuer, here this same certificate.
    Add_Extension(certificate, NID_subject_key_identifier, "hash");
    Add_Extension(certificate, NID_authority_key_identifier, "keyid:always");
    // The application URI in subjectAltName is what a server compares with the URI the session
    // names.
    Add_Extension(certificate, NID_subject_alt_name, "URI:" + application_uri + ",DNS:" + host);
    if (X509_sign(certificate, identity.key.get(), EVP_sha256()) == 0)
        throw Failure(Status::Bad_Certificate_Invalid, "cannot sign the client certificate");
    // i2d_X509 with a null output only returns the length; the second call writes into the sized
    // buffer and advances `out`. A negative length leaves the certificate empty.
    const int length = i2d_X509(certificate, nullptr);
    identity.certificate.resize(static_cast<size_t>(std::max(length, 0)));
    unsigned char *out = identity.certificate.data();
    i2d_X509(certificate, &out);
    // Clears OpenSSL's error queue so that errors left by these steps do not surface in later,
    // unrelated checks.
    ERR_clear_error();
    return identity;
}

Client_Identity Own_Client_Identity(const std::filesystem::path &pki,
                                    const std::string &application_uri)
{
    // An empty path is what Default_Pki_Directory returns when it finds no home directory.
    if (pki.empty())
        throw Failure(Status::Bad_Certificate_Invalid,
                      "the client certificate has no place: the user's home directory is unknown");
    Make_Directories(pki);
    // The give-up time is fixed before the loop, so Lock_Wait bounds all tries together.
    const auto give_up = std::chrono::steady_clock::now() + Lock_Wait;
    for (;;) {
        // A fresh lock is tried on each pass; its destructor removes the file at the end of the
        // pass, but only when this pass created it.
        const Making_Lock_File lock(pki / Making_Lock);
        // Another process may have made the pair while this one looked.
        if (std::optional<Client_Identity> kept = Kept_Identity(pki))
            return std::move(*kept);
        if (lock.Held()) {
            Client_Identity identity = Make_Client_Identity(application_uri);
            // The key first: a certificate is never found without its key.
            Write_File(pki / Key_File, Pem_Of(identity.key), true);
            Write_File(pki / Certificate_File,
                       std::string(identity.certificate.begin(), identity.certificate.end()),
                       false);
            return identity;
        }
        // Without the lock: clear a stale one, give up after Lock_Wait, and otherwise wait 50 ms
        // and look again.
        lock.Remove_When_Stale();
        if (std::chrono::steady_clock::now() > give_up)
            throw Storage_Failure(pki / Making_Lock,
                                  "is still being made by another process; if none runs, remove");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace Ua
