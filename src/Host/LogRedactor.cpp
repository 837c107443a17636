#include "Host/LogRedactor.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QWriteLocker>

namespace ludarium {

namespace {

struct Secrets {
    QReadWriteLock lock;
    QSet<QString> known;
    QStringList forms; ///< every spelling of every known value, the longest first
};

Secrets &secrets() {
    static Secrets instance;
    return instance;
}

struct Rule {
    QRegularExpression expression;
    QString replacement;
};

/// Names of secret values. A prefix such as "ss" of "sspassword" or "ra" of "raApiKey" is part of the name.
constexpr QLatin1StringView secretName{
    R"((?:[\w-]*(?:pass(?:word|wd|phrase)?|api[_-]?key|secret|token|credentials?)|auth|key))"};

/// A rule that keeps what its first group matches and takes out the rest. NAME stands for the names of secrets.
Rule rule(const char *pattern, QLatin1StringView after = QLatin1StringView("")) {
    QRegularExpression expression(QString::fromUtf8(pattern).replace(QLatin1String("NAME"), secretName),
                                  QRegularExpression::CaseInsensitiveOption);
    expression.optimize();
    return {expression, QLatin1String("\\1") + LogRedactor::mark + after};
}

const std::vector<Rule> &rules() {
    static const std::vector<Rule> instance{
        // https://user:password@host
        rule(R"((\b[a-z][a-z0-9+.-]{1,15}://)[^/?#\s@"']{1,512}@)", QLatin1StringView("@")),
        // Query parameters. "ssid" and "z" are the account names of two services, "y" is an API key.
        rule(R"(([?&;#](?:NAME|devid|ssid|y|z)=)[^&;#\s"'<>]+)"),
        // Authorization: Bearer abc
        rule(R"(\b((?:proxy-)?authorization["']?\s*[:=]\s*["']?(?:(?:bearer|basic|digest|token)\s+)?)[^\s"',]+)"),
        rule(R"(\b(bearer\s+)[\w.~+/=-]{4,})"),
        // "password": "two words", and the same inside another text
        rule(R"((["']NAME["']\s*[:=]\s*")(?:[^"\\]|\\.)*+)"),
        rule(R"((\\"NAME\\"\s*:\s*\\")[^"\\]*+)"),
        // password=abc, apiKey: abc
        rule(R"(((?<![\w&?;-])NAME\s*=\s*)[^\s"',;&)]+)"),
        rule(R"(\b([\w-]*(?:password|passwd|passphrase|api[_ -]?key|secret)\s*:\s*)[^\s"',;&)]+)"),
    };
    return instance;
}

} // namespace

void LogRedactor::addSecret(const QString &value) {
    if (value.size() < 4)
        return;
    Secrets &all = secrets();
    const QWriteLocker locker(&all.lock);
    if (all.known.contains(value))
        return;
    all.known.insert(value);
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
    for (const QString &form : {value, encoded, QString(encoded).replace(QLatin1String("%20"), QLatin1String("+"))})
        if (!all.forms.contains(form))
            all.forms.append(form);
    std::sort(all.forms.begin(), all.forms.end(),
              [](const QString &left, const QString &right) { return left.size() > right.size(); });
}

QString LogRedactor::redacted(const QString &text) {
    QString result = text;
    {
        Secrets &all = secrets();
        const QReadLocker locker(&all.lock);
        for (const QString &form : std::as_const(all.forms))
            result.replace(form, mark);
    }
    // Every rule needs one of these; most lines have none and skip the expressions.
    if (result.contains(u'=') || result.contains(u':') || result.contains(QLatin1String("bearer"), Qt::CaseInsensitive))
        for (const Rule &rule : rules())
            result.replace(rule.expression, rule.replacement);
    return result;
}

} // namespace ludarium
