// Encrypted connections to PostgreSQL: a cluster of the test's own offers TLS
// with a certificate signed by an authority made here with openssl.
#include "connection.h"
#include "pgcluster.h"
#include "scripted.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using bv::test::user;

namespace {

// Builds the certificate files in a private temporary directory that is removed with the object.
// The chain of && stops at the first failing step and leaves ok_ false.
class Certificates {
public:
    // An authority, a server certificate it signed for "localhost", and a second
    // authority that signed nothing of this server.
    Certificates()
    {
        // Order matters here. Both authorities must exist before the server request is signed with
        // ca, and ext.cnf must be written before signing so the certificate carries the DNS name
        // localhost that verify-full compares. No openssl on the PATH fails at once.
        ok_ = !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()
            && authority(QStringLiteral("ca")) && authority(QStringLiteral("other"))
            && openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                        file("server.key"), "-out", file("server.csr"), "-subj", "/CN=localhost"})
            && write("ext.cnf", "subjectAltName=DNS:localhost\n")
            && openssl({"x509", "-req", "-in", file("server.csr"), "-CA", file("ca.crt"), "-CAkey", file("ca.key"),
                        "-CAcreateserial", "-days", "2", "-out", file("server.crt"), "-extfile", file("ext.cnf")});
    }
    bool ok() const { return ok_; }
    // Only builds a path; the file need not exist, which lets a test ask for absent.crt.
    QString file(const QString &name) const { return dir_.filePath(name); }

private:
    bool authority(const QString &name)
    {
        return openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-keyout", file(name + ".key"), "-out", file(name + ".crt"), "-days", "2", "-subj",
                        "/CN=Borvinat test authority " + name});
    }
    bool write(const QString &name, const QByteArray &text)
    {
        QFile f(file(name));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    }
    // A run that takes more than 60 seconds, crashes or exits with a non-zero code counts as a
    // failure.
    static bool openssl(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("openssl"), args);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QTemporaryDir dir_;
    bool ok_ = false;
};

class TlsTest : public ::testing::Test {
protected:
    // One set of certificates and one cluster serve every test in the suite; both are deleted in
    // TearDownTestSuite, the cluster first.
    static void SetUpTestSuite()
    {
        certificates = new Certificates;
        cluster = new test::PgCluster;
    }
    static void TearDownTestSuite()
    {
        delete cluster;
        delete certificates;
    }
    void SetUp() override
    {
        // Skips rather than fails on machines without PostgreSQL server programs; certificate or
        // cluster problems are failures.
        if (!cluster->available())
            GTEST_SKIP() << "no PostgreSQL server programs";
        ASSERT_TRUE(certificates->ok()) << "openssl could not make the certificates";
        ASSERT_TRUE(cluster->ready()) << cluster->error().toStdString();
        // The static local turns on TLS once per process; later SetUp calls reuse the first
        // result, including a failure.
        static const bool tls = cluster->enableTls(certificates->file("server.crt"), certificates->file("server.key"));
        ASSERT_TRUE(tls) << cluster->error().toStdString();
    }
    // Each test reuses one main Db across several connect calls; only its final state is closed
    // here.
    void TearDown() override { main.close(); }

    // Runs the connection procedure on a configuration naming the cluster as `host`.
    bool connect(const QString &host, const QString &mode, const QString &caFile = {})
    {
        // Writes the cluster's port, database and user into the settings, with host, TLS mode and
        // CA file chosen by the caller. LoginMode::Local runs the procedure on them.
        ConnectionConfig config;
        const ConnectionParams p = cluster->params();
        config.write({{"BorvinatSqlServerName", QStringLiteral("%1:%2").arg(host).arg(p.port)},
                      {"BorvinatDataBase", p.database},
                      {"BorvinatAuthentication", "PostgreSQL"},
                      {"BorvinatUserName", p.user},
                      {"BorvinatTlsMode", mode},
                      {"BorvinatCaFile", caFile}});
        // Each call of the callback is counted as one showing of the settings window, which the
        // tests expect once per failed connection.
        ConnectionProcedure procedure{config, main, contracts, [this] { ++settingsShown; }};
        return procedure.run(LoginMode::Local);
    }
    // Asks the server whether this session's own backend connection uses SSL.
    bool encrypted() { return main.scalar("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()").toBool(); }

    static inline Certificates *certificates = nullptr;
    static inline test::PgCluster *cluster = nullptr;
    Db main{QStringLiteral("tls-main")};
    Db contracts{QStringLiteral("tls-contracts")};
    int settingsShown = 0;
};

}  // namespace

TEST_F(TlsTest, EachModeReachesTheServerAsChosen)
{
    // In libpq, require encrypts without checking the certificate, so the IP address is accepted.
    // verify-full needs the issuing authority and a host name the certificate carries, hence
    // localhost. With disable, the connection is made but is not encrypted.
    ASSERT_TRUE(connect("127.0.0.1", "require"));
    EXPECT_TRUE(encrypted());
    ASSERT_TRUE(connect("localhost", "verify-full", certificates->file("ca.crt")));
    EXPECT_TRUE(encrypted());
    ASSERT_TRUE(connect("127.0.0.1", "disable"));
    EXPECT_FALSE(encrypted());
    EXPECT_TRUE(user().messages.empty());
    EXPECT_EQ(settingsShown, 0);
}

TEST_F(TlsTest, VerifyFullRefusesAnotherAuthorityOrHostNamingTheCause)
{
    // Three separate failures: an authority that did not sign the server, an IP address the
    // certificate does not name, and a CA file that is not there. Each must produce its own
    // message through tlsFailureText and one settings showing, and main must end closed.
    EXPECT_FALSE(connect("localhost", "verify-full", certificates->file("other.crt")));
    EXPECT_FALSE(connect("127.0.0.1", "verify-full", certificates->file("ca.crt")));
    EXPECT_FALSE(connect("localhost", "verify-full", certificates->file("absent.crt")));
    const QStringList shown = user().messageTexts();
    EXPECT_EQ(shown, (QStringList{tlsFailureText("SSL error: certificate verify failed"),
                                  tlsFailureText("server certificate for \"localhost\" does not match host name"),
                                  tlsFailureText("could not read root certificate file")}));
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), 3);  // three causes, three messages
    EXPECT_EQ(settingsShown, 3);
    EXPECT_FALSE(main.isOpen());
}
