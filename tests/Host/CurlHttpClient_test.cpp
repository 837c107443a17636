#include "Host/CurlHttpClient.h"

#include "support/LoopbackServer.h"
#include "support/TestHost.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

using namespace ludarium;
using ludarium::test::await;
using ludarium::test::LoopbackServer;
using Response = LoopbackServer::Response;

namespace {

HttpRequest get(const QUrl &url) {
    HttpRequest request;
    request.url = url;
    return request;
}

Response redirect(const QByteArray &location, int status = 302) {
    Response response{.status = status, .body = "moved"};
    response.headers = {{"Location", location}};
    return response;
}

/// Text of the HttpError that `call` throws; "no error" when it throws none.
template<typename Call>
QString errorOf(Call call) {
    try {
        call();
    } catch (const HttpError &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("no error");
}

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
}

class CurlHttpClientTest : public testing::Test {
  protected:
    LoopbackServer server;
    CurlHttpClient client;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("file.bin"));

    void expectUntouchedFolder() {
        EXPECT_EQ(fileBytes(file), "before");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("file.bin")});
    }
    void writeBefore() {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("before");
    }
};

} // namespace

TEST_F(CurlHttpClientTest, SendsMethodHeadersAndBodyAndReturnsTheWholeAnswer) {
    server.on(QStringLiteral("/save"), [](const LoopbackServer::Request &) {
        Response response{.status = 201, .body = QByteArray("a\0b", 3)};
        response.headers = {{"X-Made-By", "test"}};
        return response;
    });
    HttpRequest request = get(server.url(QStringLiteral("/save?name=a%26b%20c")));
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer abcdef"}};
    request.body = QByteArray("{\"x\":\0}", 7);
    const HttpResponse response = await(client.send(request));

    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, QByteArray("a\0b", 3));
    EXPECT_EQ(response.header("x-made-by"), "test");
    const LoopbackServer::Request received = server.requests().constFirst();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.query.value(QStringLiteral("name")), QStringLiteral("a&b c"));
    EXPECT_EQ(received.headers.value("content-type"), "application/json");
    EXPECT_EQ(received.headers.value("authorization"), "Bearer abcdef");
    EXPECT_EQ(received.body, request.body);
}

TEST_F(CurlHttpClientTest, TreatsEveryStatusAsAnAnswer) {
    for (const int status : {204, 404, 500}) {
        server.on(QStringLiteral("/status"), Response{.status = status});
        EXPECT_EQ(await(client.send(get(server.url(QStringLiteral("/status"))))).status, status);
    }
}

TEST_F(CurlHttpClientTest, FollowsRedirectsAndDropsSecretsWhenTheOriginChanges) {
    LoopbackServer other;
    other.on(QStringLiteral("/end"), Response{.body = "arrived"});
    server.on(QStringLiteral("/start"), redirect("/middle"));
    server.on(QStringLiteral("/middle"), redirect(other.url(QStringLiteral("/end")).toEncoded(), 303));
    HttpRequest request = get(server.url(QStringLiteral("/start")));
    request.method = "POST";
    request.body = "data";
    request.headers = {{"Authorization", "Bearer abcdef"}, {"X-Api-Key", "abcdef"}, {"X-Plain", "1"}};
    EXPECT_EQ(await(client.send(request)).body, "arrived");

    const QList<LoopbackServer::Request> here = server.requests();
    ASSERT_EQ(here.size(), 2);
    EXPECT_EQ(here[1].method, "GET") << "a 302 after POST asks with GET";
    EXPECT_TRUE(here[1].headers.contains("authorization")) << "the same server keeps its credentials";
    const LoopbackServer::Request there = other.requests().constFirst();
    EXPECT_FALSE(there.headers.contains("authorization"));
    EXPECT_FALSE(there.headers.contains("x-api-key"));
    EXPECT_TRUE(there.headers.contains("x-plain"));
    EXPECT_TRUE(there.body.isEmpty());
}

TEST_F(CurlHttpClientTest, GivesUpAfterFiveRedirects) {
    server.on(QStringLiteral("/hop/\\d+"), [](const LoopbackServer::Request &request) {
        const int left = request.path.section(QLatin1Char('/'), 2).toInt();
        return left == 0 ? Response{.body = "end"} : redirect("/hop/" + QByteArray::number(left - 1));
    });
    EXPECT_EQ(await(client.send(get(server.url(QStringLiteral("/hop/5"))))).body, "end");
    EXPECT_THAT(errorOf([&] { await(client.send(get(server.url(QStringLiteral("/hop/6"))))); }).toStdString(),
                testing::HasSubstr("redirects too often"));
}

TEST_F(CurlHttpClientTest, RefusesWhatIsNeitherHttpsNorLoopbackAlsoAfterARedirect) {
    const QByteArray refused[] = {"http://192.0.2.1/x", "http://example.com/", "ftp://127.0.0.1/x",
                                  "file:///etc/passwd", "gopher://127.0.0.1/", "http://127.0.0.1.example.com/",
                                  "http:///x"};
    // The rule refuses, before anything is connected.
    const auto refusal = testing::AnyOf(testing::HasSubstr("only encrypted connections"),
                                        testing::HasSubstr("are not allowed"), testing::HasSubstr("is not valid"));
    for (const QByteArray &target : refused) {
        EXPECT_THAT(errorOf([&] { await(client.send(get(QUrl::fromEncoded(target)))); }).toStdString(), refusal)
            << target.constData();
        if (target == "http:///x")
            continue; // as a location it is relative
        server.on(QStringLiteral("/away"), redirect(target));
        EXPECT_THAT(errorOf([&] { await(client.send(get(server.url(QStringLiteral("/away"))))); }).toStdString(),
                    refusal)
            << target.constData();
    }
}

TEST_F(CurlHttpClientTest, RefusesACertificateThatNobodyVouchesFor) {
    const QString key = folder.filePath(QStringLiteral("key.pem"));
    const QString certificate = folder.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), certificate, QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    if (!openssl.waitForFinished() || openssl.exitCode() != 0)
        GTEST_SKIP() << "needs the openssl program";
    LoopbackServer encrypted(certificate, key);
    encrypted.on(QStringLiteral("/"), Response{.body = "secret"});
    EXPECT_THAT(errorOf([&] { await(client.send(get(encrypted.url()))); }).toStdString(),
                testing::HasSubstr("certificate"));
    EXPECT_TRUE(encrypted.requests().isEmpty());
}

TEST_F(CurlHttpClientTest, RefusesHeadersThatSmuggleLines) {
    server.on(QStringLiteral("/"), Response{});
    HttpRequest request = get(server.url());
    request.headers = {{"X-Title", "a\r\nX-Evil: 1"}};
    EXPECT_NE(errorOf([&] { await(client.send(request)); }), QStringLiteral("no error"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(CurlHttpClientTest, AcceptsABodyAtTheLimitAndRefusesOneByteMore) {
    server.on(QStringLiteral("/announced"), Response{.body = QByteArray(100'000, 'x')});
    server.on(QStringLiteral("/chunked"), Response{.body = QByteArray(100'000, 'x'), .announced = false});
    const struct {
        const char *path;
        qint64 limit;
        bool accepted;
    } cases[] = {{"/announced", 100'000, true},
                 {"/announced", 99'999, false},
                 {"/announced", 0, false},
                 {"/chunked", 100'000, true},
                 {"/chunked", 99'999, false}};
    for (const auto &[path, limit, accepted] : cases) {
        HttpRequest request = get(server.url(QString::fromLatin1(path)));
        request.limit = limit;
        const QString error = errorOf([&] { await(client.send(request)); });
        EXPECT_EQ(error == QLatin1String("no error"), accepted) << limit << " " << error.toStdString();
        EXPECT_EQ(error.endsWith(QLatin1String("is too large")), !accepted) << error.toStdString();
    }
}

TEST_F(CurlHttpClientTest, EndsWhenTheServerIsGoneLateOrStalls) {
    server.on(QStringLiteral("/late"), Response{.body = "x", .delay = std::chrono::seconds(20)});
    server.on(QStringLiteral("/stalls"),
              Response{.body = QByteArray(1000, 'x'), .cutAfter = 10, .hold = std::chrono::seconds(20)});
    server.on(QStringLiteral("/cut"), Response{.body = QByteArray(1000, 'x'), .cutAfter = 10});
    QElapsedTimer timer;
    timer.start();

    HttpRequest late = get(server.url(QStringLiteral("/late")));
    late.timeout = std::chrono::milliseconds(200);
    EXPECT_NE(errorOf([&] { await(client.send(late)); }), QStringLiteral("no error"));
    EXPECT_LT(timer.restart(), 900) << "the time-out of the request, not the stall";

    HttpRequest stalls = get(server.url(QStringLiteral("/stalls")));
    stalls.timeout = std::chrono::milliseconds(0);
    CurlHttpClient impatient({.connect = std::chrono::seconds(2), .stall = std::chrono::seconds(1)});
    EXPECT_NE(errorOf([&] { await(impatient.send(stalls)); }), QStringLiteral("no error"));
    EXPECT_LT(timer.restart(), 4'000);

    EXPECT_NE(errorOf([&] { await(client.send(get(server.url(QStringLiteral("/cut"))))); }),
              QStringLiteral("no error"));
    const QUrl refused(QStringLiteral("http://127.0.0.1:1/"));
    EXPECT_NE(errorOf([&] { await(client.send(get(refused))); }), QStringLiteral("no error"));
}

TEST_F(CurlHttpClientTest, NamesNoPathOrQueryInErrors) {
    HttpRequest request = get(QUrl(QStringLiteral("http://user:hunter2@127.0.0.1:1/secretpath?apikey=hunter2")));
    const QString error = errorOf([&] { await(client.send(request)); });
    EXPECT_TRUE(error.contains(QLatin1String("127.0.0.1"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1String("hunter2"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1String("secretpath"))) << error.toStdString();
}

TEST_F(CurlHttpClientTest, CancelsARunningRequestAtOnce) {
    server.on(QStringLiteral("/late"), Response{.body = "x", .delay = std::chrono::seconds(20)});
    std::stop_source stop;
    QElapsedTimer timer;
    timer.start();
    QObject context;
    QTimer::singleShot(50, &context, [&] { stop.request_stop(); });
    const QString error =
        errorOf([&] { await(client.send(get(server.url(QStringLiteral("/late"))), stop.get_token())); });
    EXPECT_TRUE(error.endsWith(QLatin1String("was cancelled"))) << error.toStdString();
    EXPECT_LT(timer.elapsed(), 900);

    EXPECT_NE(errorOf([&] { await(client.send(get(server.url()), stop.get_token())); }), QStringLiteral("no error"))
        << "cancelled before it began";
}

TEST_F(CurlHttpClientTest, FailsWhatStillRunsWhenTheClientGoes) {
    server.on(QStringLiteral("/late"), Response{.body = "x", .delay = std::chrono::seconds(20)});
    auto shortLived = std::make_unique<CurlHttpClient>();
    QCoro::Task<HttpResponse> task = shortLived->send(get(server.url(QStringLiteral("/late"))));
    shortLived.reset();
    EXPECT_NE(errorOf([&] { await(std::move(task)); }), QStringLiteral("no error"));
}

TEST_F(CurlHttpClientTest, RunsManyRequestsAtOnceAndResumesOnTheCallersThread) {
    server.on(QStringLiteral("/\\d+"), [](const LoopbackServer::Request &request) {
        return Response{.body = request.path.sliced(1).toUtf8(), .delay = std::chrono::milliseconds(100)};
    });
    std::vector<QCoro::Task<bool>> tasks;
    const auto ask = [](CurlHttpClient &from, QUrl url) -> QCoro::Task<bool> {
        HttpRequest request = get(url);
        const HttpResponse response = co_await from.send(request);
        co_return response.body == url.path().sliced(1).toUtf8() &&
            QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    for (int i = 0; i < 8; ++i)
        tasks.push_back(ask(client, server.url(QStringLiteral("/%1").arg(i))));
    for (auto &task : tasks)
        EXPECT_TRUE(await(std::move(task)));
}

TEST_F(CurlHttpClientTest, DownloadsThroughATemporaryFileWithProgressOnTheMainThread) {
    writeBefore();
    const QByteArray content(3'000'000, 'z');
    server.on(QStringLiteral("/big"), Response{.body = content});
    server.on(QStringLiteral("/moved"), redirect("/big"));
    server.on(QStringLiteral("/empty"), Response{});
    QList<std::pair<qint64, qint64>> seen;
    const HttpResponse response =
        await(client.download(get(server.url(QStringLiteral("/moved"))), file, [&](qint64 received, qint64 total) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            seen.append({received, total});
        }));
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_EQ(fileBytes(file), content);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.constLast(), std::pair(qint64(3'000'000), qint64(3'000'000)));
    EXPECT_TRUE(std::is_sorted(seen.cbegin(), seen.cend()));

    await(client.download(get(server.url(QStringLiteral("/empty"))), file));
    EXPECT_EQ(fileBytes(file), QByteArray());
}

TEST_F(CurlHttpClientTest, LeavesTheFileAsItWasWhenADownloadFails) {
    writeBefore();
    server.on(QStringLiteral("/missing"), Response{.status = 404, .body = "<html>not here"});
    server.on(QStringLiteral("/partial"), Response{.status = 206, .body = "half"});
    server.on(QStringLiteral("/cut"), Response{.body = QByteArray(500'000, 'x'), .cutAfter = 200'000});
    server.on(QStringLiteral("/huge"), Response{.body = QByteArray(2'000'000, 'x')});
    EXPECT_EQ(await(client.download(get(server.url(QStringLiteral("/missing"))), file)).status, 404);
    expectUntouchedFolder();
    EXPECT_EQ(await(client.download(get(server.url(QStringLiteral("/partial"))), file)).status, 206);
    expectUntouchedFolder();
    for (const char *path : {"/cut", "/huge"}) {
        HttpRequest request = get(server.url(QString::fromLatin1(path)));
        request.limit = 1'000'000;
        EXPECT_NE(errorOf([&] { await(client.download(request, file)); }), QStringLiteral("no error")) << path;
        expectUntouchedFolder();
    }
    std::stop_source stop;
    server.on(QStringLiteral("/stalls"),
              Response{.body = QByteArray(1'000'000, 'x'), .cutAfter = 500'000, .hold = std::chrono::seconds(20)});
    QObject context;
    QTimer::singleShot(200, &context, [&] { stop.request_stop(); });
    EXPECT_NE(errorOf([&] {
                  await(client.download(get(server.url(QStringLiteral("/stalls"))), file, {}, stop.get_token()));
              }),
              QStringLiteral("no error"));
    expectUntouchedFolder();
    EXPECT_NE(errorOf([&] {
                  await(client.download(get(server.url(QStringLiteral("/huge"))),
                                        folder.filePath(QStringLiteral("no/such/file"))));
              }),
              QStringLiteral("no error"));
}
