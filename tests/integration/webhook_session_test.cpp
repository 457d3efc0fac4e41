// The webhook client's own session: kept from post to post, logged on again when the server
// ended it (between two posts, or while the API was answering), logged off at LibExit, never
// holding a transaction open while the API is waited for, and never losing the log of a
// document the API received.
#include "integration/Webhooks.API.Conn.h"
#include "integration/webhook_protocol.h"
#include "tests/integration/webhook_fixture.h"
#include "tests/support/http/http_test_server.h"
#include "tests/support/pg_session.h"
#include "tests/support/silent_peer.h"
#include "tests/support/test_database.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/ui/library_application.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

using namespace mavren::integration;
using mavren::test::HttpTestServer;
using mavren::test::PgSession;
using mavren::test::RecordedRequest;
using mavren::test::SilentPeer;
using mavren::test::TestDatabase;
using mavren::test::TestReply;

namespace {

const nlohmann::ordered_json kDocumento = {{"documento", "Produtos"}, {"id_integracao", 900101}};

// The cluster's superuser in a session of its own (the test HTTP server's thread opens one too).
class Superuser {
public:
    std::string value(const std::string& sql, const PgSession::Params& params = {})
    {
        return m_session.value(sql, params).value_or("");
    }
    // Ends a backend and waits until the server has let it go.
    void terminate(int pid) { mavren::test::terminateBackend(pid); }
    // The backend of the client's session: the installation's login on this database, other
    // than the host's session.
    int clientBackend(int hostPid)
    {
        return std::atoi(value("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND usename = $1 "
                               "AND pid <> $2",
                               {TestDatabase::setting("MAVREN_LOGIN_USER"), std::to_string(hostPid)})
                             .c_str());
    }
    bool isRunning(int pid)
    {
        return value("SELECT count(*) FROM pg_stat_activity WHERE pid = $1", {std::to_string(pid)}) != "0";
    }

private:
    PgSession m_session = PgSession::superuser();
};

struct Post {
    QString result;
    std::optional<QString> failure;
    int pid = 0; // the client session's backend
};

class WebhookSession : public WebhookDatabase {
protected:
    // The rows logged so far: `count` of them, the last one the concluded post of `chave`.
    void expectLastConcluded(size_t count, const char* key)
    {
        const auto rows = logRows();
        ASSERT_EQ(rows.size(), count);
        EXPECT_EQ(rows.back().key, key);
        EXPECT_EQ(rows.back().statusText, QStringLiteral("Integração Concluida"));
    }

    Post post(const QString& key)
    {
        TConexao client;
        Post p;
        p.pid = client.Conexao().isOpen() ? client.Conexao().connection()->backendPid() : 0;
        long status = 0;
        try {
            p.result = client.RequestJson("ZelmarWebhooks", "I", "produtos", key, kDocumento, status, "I", "N");
        } catch (const std::exception& error) {
            p.failure = QString::fromUtf8(error.what());
        }
        return p;
    }
};

} // namespace

TEST_F(WebhookSession, OneLogOnServesEveryPost)
{
    HttpTestServer server;
    configure(server.baseUrl());
    const Post first = post("900101");
    const Post second = post("900102");
    EXPECT_EQ(first.result, "OK");
    EXPECT_EQ(second.result, "OK");
    EXPECT_NE(first.pid, 0);
    EXPECT_EQ(second.pid, first.pid) << "the second post logged on again";
    EXPECT_EQ(logRows().size(), 2u);
}

TEST_F(WebhookSession, SessionKilledBetweenTwoPostsIsLoggedOnAgain)
{
    HttpTestServer server;
    configure(server.baseUrl());
    const Post first = post("900103");
    ASSERT_EQ(first.result, "OK");
    Superuser().terminate(first.pid);

    const Post second = post("900104");
    EXPECT_EQ(second.result, "OK") << second.failure.value_or(QString()).toStdString();
    EXPECT_NE(second.pid, first.pid);
    expectLastConcluded(2, "900104");
}

TEST_F(WebhookSession, LibExitLogsTheSessionOff)
{
    HttpTestServer server;
    configure(server.baseUrl());
    const Post p = post("900105");
    ASSERT_EQ(p.result, "OK");
    Superuser superuser;
    ASSERT_TRUE(superuser.isRunning(p.pid));
    freeDataModule();
    for (int i = 0; i < 100 && superuser.isRunning(p.pid); ++i)
        QThread::msleep(50);
    EXPECT_FALSE(superuser.isRunning(p.pid));
}

// Seen from the server while the API holds the request: the client's session is idle, with
// no transaction and no snapshot that would hold back the server's clean-up.
TEST_F(WebhookSession, NoTransactionIsOpenWhileTheApiIsWaitedFor)
{
    HttpTestServer server;
    configure(server.baseUrl());
    const int hostPid = host().connection()->backendPid();
    int pid = 0;
    std::string seen;
    server.setHandler([&](const RecordedRequest&) {
        Superuser superuser;
        pid = superuser.clientBackend(hostPid);
        seen = superuser.value("SELECT state || ',' || coalesce(backend_xid::text, '-') || ',' || "
                               "coalesce(backend_xmin::text, '-') FROM pg_stat_activity WHERE pid = "
                               + std::to_string(pid));
        return TestReply{};
    });
    const Post slow = post("900107");
    EXPECT_EQ(slow.result, "OK");
    EXPECT_NE(pid, 0);
    EXPECT_EQ(seen, "idle,-,-");
}

// The backend of the client's session ends while the API holds the request: the client logs
// on again and logs the delivered document, once.
TEST_F(WebhookSession, DeliveredPostIsLoggedWhenTheSessionDiedMidPost)
{
    HttpTestServer server;
    configure(server.baseUrl());
    ASSERT_EQ(post("900108").result, "OK");
    const int hostPid = host().connection()->backendPid();
    server.setHandler([&](const RecordedRequest&) {
        Superuser superuser;
        superuser.terminate(superuser.clientBackend(hostPid));
        return TestReply{};
    });
    const Post p = post("900109");
    EXPECT_EQ(p.result, "OK") << p.failure.value_or(QString()).toStdString();
    EXPECT_EQ(server.requestCount(), 2u);
    expectLastConcluded(2, "900109");
}

// When even the new log-on fails after the API took the document, the error says that it was
// delivered, and the exchange is logged by the next post, before that post's own row.
TEST_F(WebhookSession, DeliveredPostWhoseLogCannotBeWrittenSaysSoAndIsLoggedLater)
{
    HttpTestServer server;
    configure(server.baseUrl());
    ASSERT_EQ(post("900110").result, "OK");
    const int hostPid = host().connection()->backendPid();
    mavren::ui::LibraryApplication application;
    QStringList reported;
    application.setExceptionHandler(
        [&](QObject*, const std::exception& error) { reported << QString::fromUtf8(error.what()); });
    // The session is there: no log-on before the post. The one after the API's answer fails:
    // the role's password changes on the server (this program's database alone) meanwhile.
    const std::string kept = Superuser().value(
        "SELECT senha_hash FROM mavren.senha_role WHERE role_name = 'mavren_user'");
    server.setHandler([&](const RecordedRequest&) {
        Superuser superuser;
        superuser.value(
            "UPDATE mavren.senha_role SET senha_hash = public.crypt('outra-senha', public.gen_salt('bf', 4)) "
            "WHERE role_name = 'mavren_user' RETURNING 1");
        superuser.terminate(superuser.clientBackend(hostPid));
        return TestReply{};
    });
    const Post delivered = post("900111");
    Superuser().value("UPDATE mavren.senha_role SET senha_hash = $1 WHERE role_name = 'mavren_user' RETURNING 1",
                      {kept});
    ASSERT_TRUE(delivered.failure);
    EXPECT_TRUE(delivered.failure->startsWith(QStringLiteral("O documento foi entregue à API (resposta HTTP 200)")))
        << delivered.failure->toStdString();
    EXPECT_TRUE(
        delivered.failure->contains(QStringLiteral("O log será gravado quando a conexão com o banco de dados voltar")));
    EXPECT_FALSE(delivered.failure->contains(QString::fromStdString(TestDatabase::setting("MAVREN_USER_PASSWORD"))));
    expectLastConcluded(1, "900110");

    // The next post's client writes the waiting row before its own.
    {
        TConexao next;
        expectLastConcluded(2, "900111");
    }
    server.setHandler([](const RecordedRequest&) { return TestReply{}; });
    EXPECT_EQ(post("900112").result, "OK");
    expectLastConcluded(3, "900112");
    EXPECT_EQ(server.requestCount(), 3u) << "the delivered document was posted again";
    EXPECT_TRUE(reported.isEmpty()) << "no log-on failed before a post";
}

// A server that accepts the connection and never answers: the client's log-on gives up after
// the connect time-out and is reported as a failed log-on.
TEST_F(WebhookSession, LogOnToAServerThatNeverAnswersGivesUpAfterTheTimeOut)
{
    SilentPeer peer;
    // Lets a log-on without a time-out go after 30 s, so that the test fails instead of hanging.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!done.wait_for(lock, std::chrono::seconds(30), [&] { return finished; }))
            peer.close();
    });
    mavren::ui::LibraryApplication application;
    QStringList reported;
    application.setExceptionHandler(
        [&](QObject*, const std::exception& error) { reported << QString::fromUtf8(error.what()); });
    host().setParam(QStringLiteral("SERVER NAME"), QStringLiteral("host=127.0.0.1 port=%1").arg(peer.port()));
    ::setenv("MAVREN_CONNECT_TIMEOUT", "2", 1);
    QElapsedTimer clock;
    clock.start();
    {
        TConexao client;
        EXPECT_FALSE(client.Conexao().isOpen());
    }
    const qint64 elapsed = clock.elapsed();
    ::unsetenv("MAVREN_CONNECT_TIMEOUT");
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
    EXPECT_LT(elapsed, 15000) << "the log-on waited past its time-out";
    ASSERT_EQ(reported.size(), 1);
    EXPECT_FALSE(reported.front().isEmpty());
}
