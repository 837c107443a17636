#include "Host/LogRedactor.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace ludarium;

TEST(LogRedactor, TakesOutWhatItsNameTellsToBeSecret) {
    const char *const secretLines[] = {
        "https://api.example.com/api2/jeuInfos.php?devid=SESAME&devpassword=SESAME&softname=Ludarium&sspassword=SESAME",
        "https://example.com/API_GetUserSummary.php?z=SESAME&y=SESAME&u=x",
        "asked ssid=x?ssid=SESAME&output=json",
        "https://user:SESAME@example.com/x",
        "Authorization: Bearer SESAME",
        "headers: {\"Authorization\": \"Bearer SESAME\"}",
        "authorization=SESAME",
        "got token Bearer SESAME.SESAME-x",
        R"({"password":"SESAME SESAME","a":1})",
        R"({"apiKey": "SESAME\"SESAME"})",
        R"({\"secret\":\"SESAME\"})",
        "password=SESAME",
        "raApiKey = SESAME",
        "Password: SESAME",
        "API key: SESAME",
        "https://example.com/#access_token=SESAME",
        "https://example.com/?a=1;client_secret=SESAME",
        "https://example.com/?X-Token=SESAME%20SESAME+SESAME",
    };
    for (const char *line : secretLines) {
        const QString redacted = LogRedactor::redacted(QString::fromUtf8(line));
        EXPECT_FALSE(redacted.contains(QLatin1String("SESAME"))) << line << "\n-> " << redacted.toStdString();
        EXPECT_TRUE(redacted.contains(LogRedactor::mark)) << line;
    }
}

TEST(LogRedactor, LeavesOrdinaryLinesAsTheyAre) {
    const char *const ordinaryLines[] = {
        "✅ Launched Monkey Island: 3 s",
        "keys=value&monkey=1 keyboard: us",
        "https://example.com/a?name=Keen%204&platform=MS-DOS&x=1&y2=3",
        "[2026-03-14 15:09:26.535] [INFO] [GameLauncher.cpp:12] The Password Game started",
        "C:\\GAMES\\PASS\\PASS.EXE /key",
        "Time: 12:30 // sequence=4",
        "mailto someone@example.com about https://example.com/a@b",
    };
    for (const char *line : ordinaryLines)
        EXPECT_EQ(LogRedactor::redacted(QString::fromUtf8(line)), QString::fromUtf8(line));
}

TEST(LogRedactor, KeepsTheOtherParametersReadable) {
    EXPECT_EQ(LogRedactor::redacted(QStringLiteral("https://a.example/b?id=1&sspassword=x y&crc=2")),
              QStringLiteral("https://a.example/b?id=1&sspassword=[REDACTED] y&crc=2"));
}

TEST(LogRedactor, TakesOutAnnouncedValuesWhereverTheyStand) {
    LogRedactor::addSecret(QStringLiteral("open it/now"));
    LogRedactor::addSecret(QStringLiteral("abc"));
    for (const char *line : {"a open it/now b", "x=open%20it%2Fnow", "x=open+it%2Fnow&b"})
        EXPECT_TRUE(LogRedactor::redacted(QString::fromUtf8(line)).contains(LogRedactor::mark)) << line;
    EXPECT_EQ(LogRedactor::redacted(QStringLiteral("the abc")), QStringLiteral("the abc"))
        << "hiding so short a value would garble the log";
}

TEST(LogRedactor, StaysFastOnHugeAndHostileLines) {
    QElapsedTimer timer;
    timer.start();
    LogRedactor::redacted(QStringLiteral("password").repeated(100'000) + QLatin1Char(':'));
    LogRedactor::redacted(QStringLiteral("a-").repeated(200'000) + QLatin1Char('='));
    LogRedactor::redacted(QStringLiteral("\"key\":\"") + QStringLiteral("\\\\").repeated(200'000));
    LogRedactor::redacted(QStringLiteral("https://").repeated(50'000));
    EXPECT_LT(timer.elapsed(), 5000);
}
